#pragma once

// Windows of the configuration editor.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"

// clients database
class TForm_DTB : public TForm_Base
{
public:
    explicit TForm_DTB(QWidget *parent = nullptr);
};
extern TForm_DTB *Form_DTB;

// quick-configuration pop-up: config/form_cfg_group.h
#include "config/form_cfg_group.h"

// service time
class TForm_TS : public TForm_Base
{
public:
    explicit TForm_TS(QWidget *parent = nullptr);
};
extern TForm_TS *Form_TS;

// gas-level sensor calibration
class TForm_GLS : public TForm_Base
{
public:
    explicit TForm_GLS(QWidget *parent = nullptr);
};
extern TForm_GLS *Form_GLS;

// gas consumption settings
class TForm_CNP : public TForm_Base
{
public:
    explicit TForm_CNP(QWidget *parent = nullptr);
};
extern TForm_CNP *Form_CNP;
