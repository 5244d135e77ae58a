#pragma once

// Windows of the calibration.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "calibration/form_acb.h"
#include "calibration/form_acb_monitor.h"
#include "calibration/form_acb_set.h"
#include "calibration/form_ctrl.h"
#include "calibration/form_dc.h"
#include "calibration/form_adj.h"
#include "calibration/form_dic.h"
#include "calibration/form_div.h"
#include "calibration/form_rpm.h"
#include "core_ui/form_base.h"

// RPM signal sensitivity calibration: calibration/form_rpm.h

// direct injection control
class TForm_CTRL : public TForm_Base, public CTRL_Controls
{
public:
    explicit TForm_CTRL(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_CTRL *Form_CTRL;

// auto-calibration
class TForm_ACB : public TForm_Base, public ACB_Compare_Controls
{
public:
    explicit TForm_ACB(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_ACB *Form_ACB;

// diagram control
class TForm_DC : public TForm_Base, public DC_Controls
{
public:
    explicit TForm_DC(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
extern TForm_DC *Form_DC;

// auto-calibration settings
class TForm_ACB_Set : public TForm_Base, public ACB_Set_Controls
{
public:
    explicit TForm_ACB_Set(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
extern TForm_ACB_Set *Form_ACB_Set;

// injector adjustment
class TForm_ADJ : public TForm_Base, public ADJ_Form_Controls
{
public:
    explicit TForm_ADJ(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
extern TForm_ADJ *Form_ADJ;

// auto-calibration monitor
class TForm_ACB_Monitor : public TForm_Base, public ACB_Monitor_Controls
{
public:
    explicit TForm_ACB_Monitor(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_ACB_Monitor *Form_ACB_Monitor;

// injector adjustment settings
class TForm_ADJ_Set : public TForm_Base, public ADJ_Set_Controls
{
public:
    explicit TForm_ADJ_Set(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_ADJ_Set *Form_ADJ_Set;

// DIC learned-map window: calibration/form_dic.h

// RPM divider detection: calibration/form_div.h
