#pragma once

// Secondary windows of the main window and live display.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name. Each has a header of its own: sound alerts,
// floating indicators, seasonal greeting and splash, colour-scheme editor, box editor of the
// interactive view, tool window, dashboard.

#include "core_ui/form_base.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_sound.h"
#include "mainwindow/form_tools.h"
