/*
 * Enables and greys the configuration controls that depend on another setting, on the sensors or
 * on the identified firmware. CFG_Enable_Preheating is the broad pass: it switches whole row
 * groups, then calls narrower routines, several of which test Config_Object.Sensor_OFF, the
 * variant or the firmware level again. A true argument is therefore a request that can be refused,
 * while false greys. Config_Object and FW_Ident are read at the moment of the call, so both must
 * be current beforehand, and a later change needs another call.
 */
#include "config/cfg_dependencies.h"

#include "config/cfg_control_ops.h"
#include "config/cfg_control_table.h"
#include "config/cfg_row_refresh.h"
#include "config/cfg_imp_freq.h"

#include "config/cfg_page_controls.h"
#include "core/lng.h"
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
#include <QSignalBlocker>

namespace {

bool Variant()
{
    return FW_Ident.FW_Variant_Flag;
}

bool Big_Family()
{
    return FW_Ident.FW_Byte_Order_Flag;
}

// A null widget counts as greyed. Qt's isEnabled() is also false while a parent is disabled, so
// this is the effective state, not just the widget's own flag.
bool Enabled(QWidget *w)
{
    return w && w->isEnabled();
}

} // namespace

// The whole sensor-dependent set; a is true while the sensors are in use.
void CFG_Enable_Preheating(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    // The preheating by time and the pressures (rows of the sensors, never with the variant) are
    // enabled with b below; the time shows its field again.
    if (a)
        EditFloat_CFG_PrechTimePGFill();
    CFG_Rows_Enable(CFG_Enabling::Sensors, a);
    // The Sensors rows above took the plain a; what follows excludes the variant. With sensors in
    // use on the variant, a is true and b false: the Sensors rows are usable, the Season and
    // With_Sensors rows grey.
    const bool b = a && !Variant();
    // The season switch with its caption (its temperature by CFG_Enable_Season below).
    CFG_Rows_Enable(CFG_Enabling::Season, b);
    CFG_Enable_List({f.Pressure_High_Controls()[0]}, b);
    CFG_Rows_Enable(CFG_Enabling::With_Sensors, b);
    CFG_Enable_Blow_Off(b);
    // From here on the variant is treated like sensors out of use, so the calls below all receive
    // false on it.
    if (Variant())
        a = false;
    CFG_Enable_Preheating_Time(a);
    CFG_Enable_DiffPress_High(a);
    // Must follow the enabling of the Season rows above: with Sensor_OFF set it greys them again,
    // otherwise it touches the temperature alone.
    CFG_Enable_Season(a);
    CFG_Enable_DiffPress_Factor(a);
    CFG_Enable_Turbo_Factor(a);
    CFG_Enable_Named({"EditFloat_CFG_Fac_ND_TempGasS", "EditFloat_CFG_Fac_ND_TempGasB", "Label_CFG_Fac_ND_TempGasSupp",
                      "EditFloat_CFG_Fac_ND_TempGasSupp"},
                     a);
    CFG_Enable_Enrich_Press_Flag(a);
    CFG_Enable_Enrich_Press(a);
    CFG_Enable_TempVapBreak(a);
}

void CFG_Enable_DiffPress_Factor(bool a)
{
    // The flag and the firmware can only withdraw the request: true with Sensor_OFF set becomes
    // false, but false is never raised to true.
    if (Config_Object.Sensor_OFF || Variant())
        a = false;
    CFG_Enable_Named({"GroupBox_CFG_Fac_ND_DiffPress", "EditFloat_CFG_Fac_ND_DiffPressS", "EditFloat_CFG_Fac_ND_DiffPressB",
                      "Label_CFG_Fac_ND_DiffPressSupp", "EditFloat_CFG_Fac_ND_DiffPressSupp"},
                     a);
}

void CFG_Enable_Turbo_Factor(bool a)
{
    if (Config_Object.Sensor_OFF || Variant() || !FW_Level_64())
        a = false;
    CFG_Enable_Named({"GroupBox_CFG_Fac_ND_Turbo", "EditFloat_CFG_Fac_ND_Turbo", "Label_CFG_Fac_ND_Turbo"}, a);
}

void CFG_Enable_Diagnostics_RPM(bool a)
{
    if (Form_Orvix)
        CFG_Enable_List({CFG_Pages()->RPM_Signal_Tool_Button()}, a);
}

void CFG_Enable_Preheating_Time(bool a)
{
    if (!Form_Orvix)
        return;
    if (Config_Object.Sensor_OFF)
        a = false;
    for (QWidget *w : CFG_Pages()->Preheating_Time_Controls())
        if (w)
            w->setEnabled(a);
}

void CFG_Enable_GPG_PW(bool a)
{
    if (!Form_Orvix)
        return;
    // Two groups because only the gas point's caption follows the box; the false argument leaves
    // the petrol point's caption as it is.
    CFG_Rows_Enable(CFG_Enabling::GPG_Petrol_By_RPM, a, false);
    CFG_Rows_Enable(CFG_Enabling::GPG_Gas_By_RPM, a);
}

void CFG_Enable_GPG_IR(bool a)
{
    if (Form_Orvix)
        CFG_Rows_Enable(CFG_Enabling::GPG_Idle_RPM, a, false);
}

void CFG_Enable_GPG_CutOff(bool a)
{
    if (Form_Orvix)
        CFG_Rows_Enable(CFG_Enabling::GPG_Cut_Off, a, false);
}

void CFG_Enable_Petrol_Filter(bool a)
{
    if (!Form_Orvix)
        return;
    // Unticking comes before the factor is decided below, which reads the tick: with a false the
    // box is already clear and the factor greys; with a true the factor follows whatever the box
    // shows.
    if (!a)
        CFG_Rows_Untick(CFG_Enabling::Petrol_Filter);
    CFG_Rows_Enable(CFG_Enabling::Petrol_Filter, a);
    CFG_Enable_Petrol_Filter_Factor(CFG_Rows_Ticked(CFG_Enabling::Petrol_Filter));
}

void CFG_Enable_Petrol_Filter_Factor(bool a)
{
    if (Form_Orvix)
        CFG_Rows_Enable(CFG_Enabling::Petrol_Filter_Factor, a);
}

void CFG_Enable_Pair_Gas(bool a)
{
    if (!Form_Orvix)
        return;
    if (!a)
        CFG_Rows_Untick(CFG_Enabling::Pair_Gas);
    CFG_Rows_Enable(CFG_Enabling::Pair_Gas, a);
}

void CFG_Enable_Enrich_Power(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Rows_Enable(CFG_Enabling::Enrich_Power, a);
    // While parameter 168 carries the pressure drop (the enrichment by pressure on, from level 80)
    // the RPM has no place on the wire: its edit is greyed.
    const CFG_Control_Row *rpm = CFG_Control_Row_Of(&Config_Class::Enrichment_Petrol_RPM);
    // Has to come after the group call, which would otherwise enable the RPM edit again. With a
    // false the group is greyed already.
    if (a && rpm && FW_Level_80() && Config_Object.CFG_PI_Extra_ON)
        CFG_Enable_List({CFG_Row_Widget(*rpm), CFG_Row_Caption(*rpm)}, false);
}

void CFG_Enable_GPG_Table(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Enable_List({f.Label_CFG_GPG_RPM, f.Label_CFG_GPG_PI, f.Label_CFG_GPG_only_Gas, f.Label_CFG_GPG_only_Petrol}, a);
    for (TSpinEditFloat *e : f.GPG_RPM_Edits())
        CFG_Enable_List({e}, a);
    for (TSpinEditFloat *e : f.GPG_PI_Edits())
        CFG_Enable_List({e}, a);
}

void CFG_Enable_DIC(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Enable_List({f.Label_DIC_Power_Mode_Data, f.Label_DIC_Idle_Run_Data}, a);
    CFG_DIC_Factors_Clear_Enable(a);
    // The adaptation's rows: with it, where their firmware allows (the power-mode switch, the
    // vacuum of a late level 80 while the sensors are in use).
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == CFG_Enabling::Map_Adaptation)
            CFG_Enable_List({CFG_Row_Widget(row), CFG_Row_Caption(row)}, a && (!row.Feature || row.Feature()));
    // These captions also serve as readouts, so switching off resets them to 1.00 and 0.00 and no
    // earlier figure stays in the greyed text.
    if (!a) {
        CFG_Map_Adaptation_Off();
        if (f.Label_DIC_Power_Mode_Data)
            f.Label_DIC_Power_Mode_Data->setText(LNG_Text(QStringLiteral("OBD_Factor_PW")) + QStringLiteral(" = 1.00"));
        if (f.Label_DIC_Idle_Run_Data)
            f.Label_DIC_Idle_Run_Data->setText(LNG_Text(QStringLiteral("OBD_Factor_IR")) + QStringLiteral(" = 0.00 ")
                                               + LNG_Text(QStringLiteral("Dim_MS_Short")));
    }
}

void CFG_Enable_DiffPress_High(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    const auto [box, edit] = f.Pressure_High_Controls();
    // The box is only ever greyed here; CFG_Enable_Preheating enables it before calling. With
    // sensors in use and no variant, a false greys the edit alone and the caption stays enabled.
    if (Config_Object.Sensor_OFF || Variant()) {
        CFG_Enable_List({box, f.Label_CFG_PDiffHighGP}, false);
        a = false;
    } else {
        CFG_Enable_List({f.Label_CFG_PDiffHighGP}, true);
    }
    CFG_Enable_List({edit}, a);
    // The switch shows its flag while its box is enabled (greyed, it shows none): a box enabled
    // again shows the flag that goes out.
    if (auto *shown = qobject_cast<QCheckBox *>(box)) {
        // Display only: without the blocker setChecked would signal a change as if the user had
        // made it. A set flag with a greyed box shows unticked while the flag itself stays set.
        const QSignalBlocker quiet(shown);
        shown->setChecked(Config_Object.GP_Pressure_High_ON && shown->isEnabled());
    }
}

void CFG_Enable_Blow_Off(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Rows_Enable(CFG_Enabling::Blow_Off, a);
}

bool CFG_Enrich_Press_Offered()
{
    return FW_Level_80() && !Variant() && !Big_Family();
}

void CFG_Enable_Enrich_Press_Flag(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Rows_Enable(CFG_Enabling::Enrich_Press_Flag, a && CFG_Enrich_Press_Offered());
}

void CFG_Enable_Enrich_Press(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Enable_List({CFG_Pages()->Label_CFG_PI_Enrich_Press_Drop, CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop},
                    a && CFG_Enrich_Press_Offered());
    // The enrichment RPM's edit follows what 168 carries.
    const QWidget *power = CFG_Field_Control(&Config_Class::Enrichment_Petrol_ON);
    // Runs whatever a is, since the RPM edit depends on the pressure flag too. A control that was
    // found proves its row exists, so the row is dereferenced only after that test.
    if (power && power->isEnabled() && CFG_Row_Control_Value(*CFG_Control_Row_Of(&Config_Class::Enrichment_Petrol_ON)))
        CFG_Enable_Enrich_Power(true);
}

void CFG_Enable_Season(bool a)
{
    if (!Form_Orvix)
        return;
    if (Config_Object.Sensor_OFF) {
        CFG_Rows_Enable(CFG_Enabling::Season, false);
        a = false;
    }
    // Only the temperature follows a; the switch stays usable unless the sensors are off, so it
    // can be ticked again.
    CFG_Rows_Enable(CFG_Enabling::Season_Temperature, a, false);
}

void CFG_Enable_Season_Auto(bool a)
{
    if (!Form_Orvix)
        return;
    if (Variant())
        a = false;
    CFG_Enable_Season(a);
    // The Sensor_OFF test inside CFG_Enable_Season changes its own copy of a. With a true and the
    // sensors off, the switch is greyed here but keeps its tick.
    if (!a)
        CFG_Rows_Untick(CFG_Enabling::Season);
}

void CFG_Enable_TempVapBreak(bool a)
{
    if (!Form_Orvix)
        return;
    // Sensor_OFF is not read here, so the caller has to pass the sensor state in a.
    if (!FW_Level_84_Date(QStringLiteral("2019.11.06")) || Variant())
        a = false;
    CFG_Rows_Enable(CFG_Enabling::Temp_Break, a);
}

void CFG_Enable_Injector_Timing(bool a)
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Rows_Enable(CFG_Enabling::Injector_Timing, a);
    CFG_Enable_List({f.Label_CFG_GI_ImpPWM}, a);
    UpDown_CFG_GI_ImpFreqEnable(a);
    // Reads the modulation caption as it stands now, so call again after that caption changes.
    // With a true and the caption greyed, the timing rows are enabled and the accelerator stays
    // greyed.
    CFG_Rows_Enable(CFG_Enabling::Injector_Accelerator, a && Enabled(f.Label_CFG_GI_PCM));
}

void CFG_Enable_Rich_Count(bool a)
{
    if (Form_Orvix)
        CFG_Rows_Enable(CFG_Enabling::Rich_Count, a);
}
