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

// quick-configuration pop-up
class TForm_CFG_Group : public TForm_Base
{
public:
    explicit TForm_CFG_Group(QWidget *parent = nullptr);
};
extern TForm_CFG_Group *Form_CFG_Group;

// service time
class TForm_TS : public TForm_Base
{
public:
    explicit TForm_TS(QWidget *parent = nullptr);
};
extern TForm_TS *Form_TS;

// gas-level sensor calibration
#include "config/form_gls.h"

// gas consumption settings
class TForm_CNP : public TForm_Base
{
public:
    explicit TForm_CNP(QWidget *parent = nullptr);
};
extern TForm_CNP *Form_CNP;
