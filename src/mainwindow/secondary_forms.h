#pragma once

// Secondary windows of the main window and live display.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_sound.h"
#include "mainwindow/form_tools.h"

// sound alert settings (form_sound.h)

// floating indicator window (form_ico.h)

// seasonal greeting picture (form_logo.h)

// colour-scheme editor (form_color.h)

// interactive-view box editor (form_edit.h)

// tool window (form_tools.h)

// start-up splash (form_logo.h)

// dashboard (form_dic_map.h)
