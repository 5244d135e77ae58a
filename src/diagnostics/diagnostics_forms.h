#pragma once

// Windows of the diagnostics.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/form_obd_err_set.h"
#include "diagnostics/form_obd_set.h"

// test drive
class TForm_Bv_Drive : public TForm_Base
{
public:
    explicit TForm_Bv_Drive(QWidget *parent = nullptr);
};
extern TForm_Bv_Drive *Form_Bv_Drive;

// injection-type detection; closing it makes the next activation of the main window read the controller's
// parameters again (Inject_Detect_Closed).
class TForm_Inject_Detect : public TForm_Base
{
public:
    explicit TForm_Inject_Detect(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};
extern TForm_Inject_Detect *Form_Inject_Detect;

// min/max statistics
class TForm_Min_Max : public TForm_Base
{
public:
    explicit TForm_Min_Max(QWidget *parent = nullptr);
};
extern TForm_Min_Max *Form_Min_Max;

// raw frame monitor
class TForm_RxTx_Data : public TForm_Base
{
public:
    explicit TForm_RxTx_Data(QWidget *parent = nullptr);
};
extern TForm_RxTx_Data *Form_RxTx_Data;

// petrol-time to vacuum ratio
class TForm_PV : public TForm_Base
{
public:
    explicit TForm_PV(QWidget *parent = nullptr);
};
extern TForm_PV *Form_PV;

// trouble-code texts
class TForm_OBD_Err_Show : public TForm_Base
{
public:
    explicit TForm_OBD_Err_Show(QWidget *parent = nullptr);
};
extern TForm_OBD_Err_Show *Form_OBD_Err_Show;
