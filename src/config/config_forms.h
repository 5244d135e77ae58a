#pragma once

// Windows of the configuration editor.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"

// clients database
#include "config/form_dtb.h"

// quick-configuration pop-up
class TForm_CFG_Group : public TForm_Base
{
public:
    explicit TForm_CFG_Group(QWidget *parent = nullptr);
};
extern TForm_CFG_Group *Form_CFG_Group;

// service time
#include "config/form_ts.h"

// gas-level sensor calibration
#include "config/form_gls.h"

// gas consumption settings
#include "config/form_cnp.h"
