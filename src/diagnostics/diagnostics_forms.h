#pragma once

// Windows of the diagnostics.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "diagnostics/form_bv_drive.h"
#include "diagnostics/form_map_temper.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/form_obd_err_set.h"
#include "diagnostics/form_obd_set.h"
#include "diagnostics/form_pv.h"
#include "diagnostics/form_rxtx_data.h"
#include "diagnostics/inject_detect.h"

// min/max statistics
class TForm_Min_Max : public TForm_Base
{
public:
    explicit TForm_Min_Max(QWidget *parent = nullptr);
};
extern TForm_Min_Max *Form_Min_Max;

// trouble-code texts
class TForm_OBD_Err_Show : public TForm_Base
{
public:
    explicit TForm_OBD_Err_Show(QWidget *parent = nullptr);
};
extern TForm_OBD_Err_Show *Form_OBD_Err_Show;
