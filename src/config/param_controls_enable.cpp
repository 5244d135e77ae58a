/*
 * Turns a parameter ID and a state into enabled or greyed controls. Param_Controls_Enable first
 * hands both to the control table, then runs the switch's row for that ID, which sets widgets
 * directly, ties them to a guard label or passes the state to a Follow function. The two walks
 * call it once per ID in rising order. Nothing is remembered here: the result lives in the
 * widgets, so a guard is read as earlier calls left it.
 */
#include "config/param_controls_enable.h"

#include "config/cfg_control_table.h"
#include "config/cfg_imp_freq.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractButton>

#include <initializer_list>

namespace {

// A control of the main window by name: the controls of the other page units (level sensor,
// numeric factors).
QWidget *Named(const char *name)
{
    // Null while there is no main window; Plain_Named and Follows both test for null before they
    // touch the control.
    return Form_Orvix ? Named_Widget<QWidget>(Form_Orvix, name) : nullptr;
}

void Plain(std::initializer_list<QWidget *> controls, bool on)
{
    for (QWidget *w : controls)
        if (w)
            w->setEnabled(on);
}

void Plain_Named(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        if (QWidget *w = Named(name))
            w->setEnabled(on);
}

// The control takes the state while the guard is enabled, and is disabled when it is not.
void Follows(QWidget *control, QWidget *guard, bool on)
{
    // A missing guard counts as a disabled one. Qt's isEnabled is also false when a parent of the
    // guard is disabled, so greying a whole panel greys its followers the next time their rows
    // run.
    if (control)
        control->setEnabled(guard && guard->isEnabled() ? on : false);
}

} // namespace

void Param_Controls_Enable(int id, bool on)
{
    // Without the configuration pages nothing happens at all, not even for the controls that are
    // looked up by name in the main window.
    if (!CFG_Pages())
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    // The control table's rows greyed with this parameter first.
    CFG_Rows_Enable_With_Parameter(id, on);
    switch (id) {
    case 34: CFG_GPG_Table_Follow_Parameter(on); break;
    case 69: ComboBox_CFG_DividerRPMFollow(on); break;
    case 73: UpDown_CFG_GI_ImpFreqFollow(on); break;
    case 82:
        CheckBox_CFG_Map_Record_OnFollow(on);
        RadioButton_CFG_PI_Inj_MonoFollow(on);
        CheckBox_CFG_PI_PairGas_OnFollow(on);
        CheckBox_CFG_PI_Filter_OnFollow(on);
        break;
    case 84:
        Plain_Named({"TrackBar_CFG_GLS_Pos1", "CheckBox_CFG_GLS_Invert_On", "CheckBox_CFG_GLS_Low_On",
                     "CheckBox_CFG_GLS_Sound_On"},
                    on);
        break;
    case 85: Plain_Named({"TrackBar_CFG_GLS_Pos2"}, on); break;
    case 86: Plain_Named({"TrackBar_CFG_GLS_Pos3"}, on); break;
    case 87: Plain_Named({"TrackBar_CFG_GLS_Pos4"}, on); break;
    case 88: Plain_Named({"TrackBar_CFG_GLS_Pos5"}, on); break;
    case 89: EditFloat_CFG_PI_Filter_FacFollow(on); break;
    case 92:
        CheckBox_CFG_GPG_RPM_PW_OnFollow(on);
        CheckBox_CFG_AFilterRPMFollow(on);
        CheckBox_CFG_GI_Season_OnFollow(on);
        CheckBox_CFG_DIC_TurnOnFollow(on);
        break;
    case 128: RPM_Source_Follow(on); break;
    case 129: EditFloat_CFG_FilterRPMFollow(on); break;
    case 130: EditFloat_CFG_GPG_RPM_PW_GasFollow(on); break;
    case 146:
        // The Label_CFG_Fac_ND labels in rows 146 to 153 are only read as guards; no row of this
        // switch sets them. With the label greyed, on = true still leaves the edit disabled.
        Follows(Named("EditFloat_CFG_Fac_ND_DiffPressSupp"), Named("Label_CFG_Fac_ND_DiffPressSupp"), on);
        break;
    case 147: Follows(Named("EditFloat_CFG_Fac_ND_DiffPressS"), Named("Label_CFG_Fac_ND_DiffPressSupp"), on); break;
    case 148: Follows(Named("EditFloat_CFG_Fac_ND_DiffPressB"), Named("Label_CFG_Fac_ND_DiffPressSupp"), on); break;
    case 149: Follows(Named("EditFloat_CFG_Fac_ND_TempGasSupp"), Named("Label_CFG_Fac_ND_TempGasSupp"), on); break;
    case 150: Follows(Named("EditFloat_CFG_Fac_ND_TempGasS"), Named("Label_CFG_Fac_ND_TempGasSupp"), on); break;
    case 151: Follows(Named("EditFloat_CFG_Fac_ND_TempGasB"), Named("Label_CFG_Fac_ND_TempGasSupp"), on); break;
    case 152: Follows(Named("EditFloat_CFG_Fac_ND_PowerSupp"), Named("Label_CFG_Fac_ND_PowerSupp"), on); break;
    case 153: Follows(Named("EditFloat_CFG_Fac_ND_Power"), Named("Label_CFG_Fac_ND_PowerSupp"), on); break;
    case 154: Plain_Named({"Button_CFG_GLS_SW_Clear", "Button_CFG_GLS_SW_Stand"}, on); break;
    case 174:
        // Below this level the row leaves its controls as they are instead of greying them. The
        // second test sits inside the first, so the label needs both conditions.
        if (FW_Level_64()) {
            Plain_Named({"EditFloat_CFG_Fac_ND_Turbo"}, on);
            if (FW_Level_71_Small())
                Plain({f.Label_CFG_GPG_PI_ON}, on);
        }
        break;
    default: break;
    }
}

void Param_Controls_Enable_All(bool on)
{
    for (int id = 65; id <= 182; ++id)
        Param_Controls_Enable(id, on);
    // Row 34 lies outside the loop's range and needs its own call.
    Param_Controls_Enable(34, on);
}

void Param_Controls_Enable_Only(int id, bool on_id, bool on_others)
{
    // With id 92, on_id true and on_others false, row 91 is greyed, row 92 enabled and rows 93 to
    // 182 greyed. An id outside 65..182, such as 34, matches no step, so every row walked gets
    // on_others.
    for (int i = 65; i <= 182; ++i)
        Param_Controls_Enable(i, i == id ? on_id : on_others);
}
