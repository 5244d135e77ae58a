#pragma once

// Secondary windows of the main window and live display.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_sound.h"
#include "mainwindow/form_tools.h"

// sound alert settings (form_sound.h)

// floating indicator window (template)
class TForm_ICO : public TForm_Base
{
public:
    explicit TForm_ICO(QWidget *parent = nullptr);
};
extern TForm_ICO *Form_ICO;

// seasonal greeting picture
class TForm_NY : public TForm_Base
{
public:
    explicit TForm_NY(QWidget *parent = nullptr);
};
extern TForm_NY *Form_NY;

// colour-scheme editor (form_color.h)

// interactive-view box editor (form_edit.h)

// tool window (form_tools.h)

// start-up splash
class TForm_Logo : public TForm_Base
{
public:
    explicit TForm_Logo(QWidget *parent = nullptr);
};
extern TForm_Logo *Form_Logo;

// dashboard
class TForm_DIC_MAP : public TForm_Base
{
public:
    explicit TForm_DIC_MAP(QWidget *parent = nullptr);
};
extern TForm_DIC_MAP *Form_DIC_MAP;
