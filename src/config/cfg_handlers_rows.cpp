// The handlers of the configuration controls of pages 1..8, in page order.

#include "config/cfg_handlers_rows.h"
#include "config/cfg_blow_off.h"
#include "config/calibration_car_file_interface.h"
#include "config/cfg_control_ops.h"
#include "config/config_implementation_class.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"

#include "config/cfg_control_table.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_handlers.h"
#include "config/cfg_highlight.h"
#include "config/cfg_imp_freq.h"
#include "config/cfg_hints.h"
#include "config/cfg_store.h"
#include "config/config_types.h"
#include "config/diagnostics_config_interface.h"
#include "link/calibration_link_interface.h"
#include "link/config_defaults.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/counted_arrays.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "config/cfg_obd_fill.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/page_builders.h"
#include "link/config_editor_data.h"
#include "config/cfg_injection_changes.h"
#include "config/cfg_types_ui.h"
#include "config/cfg_variant.h"
#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <array>
#include <cstdint>

namespace {

TForm_Orvix &Main_Form()
{
    return *Form_Orvix;
}

bool Ready()
{
    return CFG_Transfer.CFG_Controls_Ready;
}

using CFG_Control_Values::V;
using CFG_Control_Values::V_Order;
using CFG_Control_Values::Ticked;
using CFG_Control_Values::V_Held;
using CFG_Control_Values::V_Sent;

bool Enabled(const QWidget *w)
{
    return w && w->isEnabled();
}

// Steps 5 to 7 of a handler: the ID to the link (0: none), the highlight, the label's hint.
void Finish(std::uint8_t id, QLabel *hint = nullptr, bool highlight = true)
{
    if (id)
        CFG_Param_Changed(id);
    if (highlight)
        CFG_Defaults_Highlight();
    if (hint)
        Hint_Show_Label(hint);
}

// Sets a check box; its toggled handler runs when the state changes.
void Tick(QCheckBox *b, bool on)
{
    if (b)
        b->setChecked(on);
}

QWidget *Named(const char *name)
{
    return Form_Orvix ? Named_Widget<QWidget>(Form_Orvix, name) : nullptr;
}

void Set(TSpinEditFloat *e, int value)
{
    if (e)
        e->Set_Position(value);
}

void Send_And_Highlight(std::uint8_t id)
{
    CFG_Param_Changed(id);
    CFG_Defaults_Highlight();
}

} // namespace

// ---- The switching edits' stores, shared by their handlers ------------------------------------

void CFG_GPG_PW_Store()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GP_RPM_Petrol
        = V_Sent(f.EditFloat_CFG_GPG_RPM_PW_Petrol, Config_Object.GP_RPM_Petrol, 130, &Config_Class::GP_RPM_Petrol);
    Config_Object.GP_RPM_Gas = V_Sent(f.EditFloat_CFG_GPG_RPM_PW_Gas, Config_Object.GP_RPM_Gas, 131, &Config_Class::GP_RPM_Gas);
    Send_And_Highlight(130);
}

void CFG_PG_RPM_Store()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.PG_RPM = V_Sent(f.EditFloat_CFG_RpmPG, Config_Object.PG_RPM, 67, &Config_Class::PG_RPM);
    Config_Object.GP_RPM_Petrol_Idle = V_Sent(f.EditFloat_CFG_GPG_RPM_IR_Petrol, Config_Object.GP_RPM_Petrol_Idle, 166,
                                              &Config_Class::GP_RPM_Petrol_Idle);
    const bool idle = Config_Object.GP_RPM_Petrol_Idle_ON && f.CheckBox_CFG_GPG_RPM_IR_On
                      && f.CheckBox_CFG_GPG_RPM_IR_On->isEnabled();
    Send_And_Highlight(idle ? 159 : 67);
}

void CFG_GP_Pressure_Store()
{
    if (!Form_Orvix)
        return;
    Config_Object.GP_Pressure = CFG_Row_Store_Value(*CFG_Control_Row_Of(&Config_Class::GP_Pressure));
    if (Config_Object.PG_Pressure - 1 < Config_Object.GP_Pressure) {
        // The petrol-to-gas edit's own handler stores it (its change event runs it).
        Set(CFG_Pages()->EditFloat_CFG_PDiffPG, Config_Object.GP_Pressure + 1);
        if (V_Held(CFG_Pages()->EditFloat_CFG_PDiffPG, Config_Object.PG_Pressure) != Config_Object.PG_Pressure)
            CFG_PG_Pressure_Store();
    }
    Send_And_Highlight(66);
}

void CFG_PG_Pressure_Store()
{
    if (!Form_Orvix)
        return;
    Config_Editor_Data.CFG_Page_Lock = true;
    Config_Object.PG_Pressure = CFG_Row_Store_Value(*CFG_Control_Row_Of(&Config_Class::PG_Pressure));
    if (Config_Object.PG_Pressure - 1 < Config_Object.GP_Pressure) {
        Set(CFG_Pages()->EditFloat_CFG_PDiffLowGP, Config_Object.PG_Pressure - 1);
        if (V_Held(CFG_Pages()->EditFloat_CFG_PDiffLowGP, Config_Object.GP_Pressure) != Config_Object.GP_Pressure)
            CFG_GP_Pressure_Store();
    }
    Send_And_Highlight(66);
}

namespace {

// ---- Page 2: petrol to gas --------------------------------------------------------------------------

void EditFloat_CFG_TVapPGChange()
{
    Config_Editor_Data.CFG_Page_Lock = true;
    if (!Ready())
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    const int v = V(f.EditFloat_CFG_TVapPG);
    if (V(f.EditFloat_CFG_TVapGP) >= v && f.EditFloat_CFG_TVapGP)
        f.EditFloat_CFG_TVapGP->Set_Position(v - f.EditFloat_CFG_TVapGP->Increment);
    Config_Object.PG_Temper = V_Sent(f.EditFloat_CFG_TVapPG, Config_Object.PG_Temper, 65, &Config_Class::PG_Temper);
    Config_Object.GP_TempVap = V_Sent(f.EditFloat_CFG_TVapGP, Config_Object.GP_TempVap, 156, &Config_Class::GP_TempVap);
    CFG_Variant_Preheating_Label();
    Finish(65, f.Label_CFG_TVapPG);
}

void EditFloat_CFG_RpmPGChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const int v = V(f.EditFloat_CFG_RpmPG);
    if (Config_Object.GP_RPM_Petrol_Idle_ON && f.EditFloat_CFG_GPG_RPM_IR_Petrol && V_Order(f.EditFloat_CFG_GPG_RPM_IR_Petrol) >= V_Order(f.EditFloat_CFG_RpmPG)) {
        // The idle edit's own handler would push this edit back: it is set without its event.
        const bool muted = f.EditFloat_CFG_GPG_RPM_IR_Petrol->blockSignals(true);
        f.EditFloat_CFG_GPG_RPM_IR_Petrol->Set_Position(v - 100);
        f.EditFloat_CFG_GPG_RPM_IR_Petrol->blockSignals(muted);
    }
    CFG_PG_RPM_Store();
    Hint_Show_Label(f.Label_CFG_RpmPG);
}

void EditFloat_CFG_PrechTimePGChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.PG_Preheating_ms
        = V_Sent(f.EditFloat_CFG_PrechTimePG, Config_Object.PG_Preheating_ms, 155, &Config_Class::PG_Preheating_ms);
    Finish(155);
    CFG_Hint_Mark_Text(f.Label_CFG_PrechTimePG ? f.Label_CFG_PrechTimePG->toolTip() : QString(), f.Label_CFG_PrechTimePG,
                       f.Label_CFG_PrechTempPG);
}

void EditFloat_CFG_PrechTempPGChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.PG_Preheating_Temp
        = V_Sent(f.EditFloat_CFG_PrechTempPG, Config_Object.PG_Preheating_Temp, 173, &Config_Class::PG_Preheating_Temp);
    Finish(173);
    CFG_Hint_Mark_Text(f.Label_CFG_PrechTimePG ? f.Label_CFG_PrechTimePG->toolTip() : QString(), f.Label_CFG_PrechTimePG,
                       f.Label_CFG_PrechTempPG);
}

// The emergency count's edit and caption: usable while the emergency switch is on and its counter shown.
void EmerGas_Count_Enable()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const bool on = Config_Object.PG_GAS_Accident && Enabled(f.Label_CFG_EmerGasCntPG);
    for (QWidget *w : {static_cast<QWidget *>(f.Label_CFG_EmerGasNumPG), static_cast<QWidget *>(f.EditFloat_CFG_EmerGasNumPG)})
        if (w)
            w->setEnabled(on);
}

void CheckBox_CFG_EmerGasOnPGClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.PG_GAS_Accident = Ticked(f.CheckBox_CFG_EmerGasOnPG);
    EmerGas_Count_Enable();
    if (Ready())
        Finish(159);
}

void EditFloat_CFG_EmerGasNumPGChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GAS_Accident_Count = V(f.EditFloat_CFG_EmerGasNumPG);
    // The count travels with the Mazda factor's parameter, which every list holds: a count set goes
    // out also while the Mazda box is greyed (group or mono injection), or the edit would show a
    // count the controller never got.
    Finish(164, f.Label_CFG_EmerGasNumPG);
}

void Button_CFG_EmerGasCntClearPGClick()
{
    if (!Link_Connected)
        return;
    if (CFG_Pages()->Edit_CFG_EmerGasCntPG)
        CFG_Pages()->Edit_CFG_EmerGasCntPG->setText(QStringLiteral("0"));
    Link_Frames.Link_Control_Word = 2;
    Action_Queue_Add(33);
}

void CheckBox_CFG_TempVapBreakOnPGClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.PG_TempVapBreak_ON = Ticked(f.CheckBox_CFG_TempVapBreakOnPG);
    if (!Ready())
        return;
    if (Config_Object.PG_TempVapBreak_ON) {
        if (f.RadioButton_CFG_CS_On)
            f.RadioButton_CFG_CS_On->setChecked(true);
        Config_Object.Check_Sensors = true;
        Tick(f.CheckBox_CFG_CS_TurnOff_On, false);
        Config_Object.Sensor_OFF = false;
    }
    Finish(82);
}

void ComboBox_CFG_YWfuncPGChange()
{
    if (!Ready())
        return;
    // The function routine stores the code, sends 159 and shows the function's hint.
    YW_Function_Changed();
    CFG_Defaults_Highlight();
}

// ---- Page 3: gas to petrol ----------------------------------------------------------------------

void EditFloat_CFG_TVapGPChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const int v = V(f.EditFloat_CFG_TVapGP);
    if (f.EditFloat_CFG_TVapPG && v >= V(f.EditFloat_CFG_TVapPG))
        f.EditFloat_CFG_TVapPG->Set_Position(v + f.EditFloat_CFG_TVapPG->Increment);
    Config_Object.GP_TempVap = V_Sent(f.EditFloat_CFG_TVapGP, Config_Object.GP_TempVap, 156, &Config_Class::GP_TempVap);
    Config_Object.PG_Temper = V_Sent(f.EditFloat_CFG_TVapPG, Config_Object.PG_Temper, 65, &Config_Class::PG_Temper);
    CFG_Variant_Preheating_Label();
    Finish(156, f.Label_CFG_TVapGP);
}

// ---- Page 4: gas, petrol, gas --------------------------------------------------------------------

// The cyclic petrol injection is there to untick: its firmware has it and its group is shown.
bool CFG_GPG_PI_Offered()
{
    const CFG_Page_Controls &f = *CFG_Pages();
    return FW_Level_71_Small() && f.GroupBox_CFG_GPG_PI && !f.GroupBox_CFG_GPG_PI->isHidden();
}

void CheckBox_CFG_GPG_RPM_PW_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GP_RPM_Temp = Ticked(f.CheckBox_CFG_GPG_RPM_PW_On);
    CFG_Enable_GPG_PW(Config_Object.GP_RPM_Temp);
    if (!Ready())
        return;
    Finish(92);
    // The cyclic petrol injection is unticked only where the firmware has it and its group shows:
    // elsewhere its bit goes back as read.
    if (Config_Object.GP_RPM_Temp && CFG_GPG_PI_Offered())
        Tick(f.CheckBox_CFG_GPG_PI, false);
}

// The idle petrol RPM stays below the switch RPM: the switch RPM is raised above it. True when
// it was.
bool Idle_RPM_Order()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (Config_Object.GP_RPM_Petrol_Idle_ON && f.EditFloat_CFG_RpmPG
        && V_Order(f.EditFloat_CFG_GPG_RPM_IR_Petrol) >= V_Order(f.EditFloat_CFG_RpmPG)) {
        const bool muted = f.EditFloat_CFG_RpmPG->blockSignals(true);
        f.EditFloat_CFG_RpmPG->Set_Position(V(f.EditFloat_CFG_GPG_RPM_IR_Petrol) + 100);
        f.EditFloat_CFG_RpmPG->blockSignals(muted);
        return true;
    }
    return false;
}

// The box changes its flag, which travels in 159 ticked or not (with the switch and idle RPMs
// while the box is enabled); the RPMs stay as held unless the order raised the switch RPM.
void CheckBox_CFG_GPG_RPM_IR_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GP_RPM_Petrol_Idle_ON = Ticked(f.CheckBox_CFG_GPG_RPM_IR_On);
    CFG_Enable_GPG_IR(Config_Object.GP_RPM_Petrol_Idle_ON);
    if (!Ready())
        return;
    // (The switch RPM raised goes as its parameter carries it, shown.)
    if (Idle_RPM_Order())
        Config_Object.PG_RPM = V_Sent(f.EditFloat_CFG_RpmPG, Config_Object.PG_RPM, 67, &Config_Class::PG_RPM);
    Send_And_Highlight(159);
}

void EditFloat_CFG_GPG_RPM_IR_PetrolChange()
{
    Idle_RPM_Order();
    CFG_PG_RPM_Store();
    Hint_Show_Label(CFG_Pages()->Label_CFG_GPG_RPM_IR_Petrol);
}

void EditFloat_CFG_GPG_CutOff_PetrolChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GP_Cut_Off_Mode_Time = V(f.EditFloat_CFG_GPG_CutOff_Petrol);
    Finish(Enabled(f.CheckBox_CFG_GPG_CutOff_On) ? 167 : 0, f.Label_CFG_GPG_CutOff_Petrol);
}

void CheckBox_CFG_GPG_BO_Group_OnClick()
{
    Config_Object.Blow_Off_Full_Group_ON = Ticked(CFG_Pages()->CheckBox_CFG_GPG_BO_Group_On);
    if (!Ready())
        return;
    CFG_Blow_Off_Period_Follow();
}

void CheckBox_CFG_GPG_BO_Valve_OnClick()
{
    Config_Object.Blow_Off_Valve_ON = Ticked(CFG_Pages()->CheckBox_CFG_GPG_BO_Valve_On);
    if (!Ready())
        return;
    CFG_Blow_Off_Period_Follow();
}

void CheckBox_CFG_GPG_PIClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.GPG_PET_RPM_On = Ticked(f.CheckBox_CFG_GPG_PI);
    CFG_Enable_GPG_Table(Config_Object.GPG_PET_RPM_On);
    if (!Ready())
        return;
    Finish(174);
    if (Config_Object.GPG_PET_RPM_On)
        Tick(f.CheckBox_CFG_GPG_RPM_PW_On, false);
}

std::array<TSpinEditFloat *, 9> RPM_Edits()
{
    return CFG_Pages()->GPG_RPM_Edits();
}

// A table RPM point k changed: the later points are pushed up or the earlier ones down.
void GPG_RPM_Change(int k)
{
    const int value = V(RPM_Edits()[k]);
    if (value > Config_Editor_Data.GPG_PET_RPM_Table.RPM[k])
        GPG_RPM_Points_Raise(k);
    else
        GPG_RPM_Points_Lower(k);
    if (k == 8)
        Hint_Show_Text(CFG_GPG_Hint_RPM_8());
    else
        Hint_Show_Text(CFG_GPG_Hint_Long(k));
}

void GPG_PI_Change(int k)
{
    GPG_Table_Store();
    Hint_Show_Text(k == 1 ? CFG_GPG_Hint_Long(1) : CFG_GPG_Hint_Short(k));
}

// ---- Page 5: gas injectors -----------------------------------------------------------------------

void ComboBox_CFG_GI_TypeChange()
{
    // The type's period moves the accelerator's bytes (75): they go out with the type.
    const CFG_Moved_Params_Send moved;
    // The list's row stores the type picked; a text that is none of the types shows the stored one.
    const QString before = Config_Object.Inject_Type;
    if (!CFG_Row_List_Store(*CFG_Control_Row_Of(&Config_Class::Inject_Type)))
        return;
    if (Config_Object.Inject_Type != before && !before.isEmpty() && Main_Shown && Ready())
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_MSG_Run_ACB"), 255);
    CFG_Inject_Defaults();
    // A listed type brings its own timings; the type the controller gave, picked again, brings back
    // the timings it gave with it.
    const qint32 read_70 = Config_Object.Wire_Read.Param[70];
    const bool type_read = read_70 != CFG_Wire_Bytes::None
                           && Array_Index_Of(Config_Object.Inject_Type, Injector_Type_Names) == ((read_70 >> 8) & 0xFF);
    if (type_read) {
        const Config_Class read = Param_Values_As_Read({72, 73, 74, 157, 75});
        Config_Class &c = Config_Object;
        c.Inject_Start = read.Inject_Start;
        c.Inject_Duty = read.Inject_Duty;
        c.Inject_Period = read.Inject_Period;
        c.Inject_Start_2 = read.Inject_Start_2;
        c.Inject_Accelerator = read.Inject_Accelerator;
    }
    // Showing the timing may untick the season switch (the free type), its box's own send quiet
    // while the timing is shown: the switch goes in its parameter beside the type.
    const bool season = Config_Object.Inject_Auto;
    CFG_Injector_Timing_Show(!type_read);
    if (Config_Object.Inject_Auto != season)
        CFG_Param_Changed(92);
    Finish(70);
}

void EditFloat_CFG_GI_NumberChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const int typed = V(f.EditFloat_CFG_GI_Number);
    const int n = CFG_Cylinders_Typed(typed, Config_Object.Inject_Num);
    if (n != typed) {
        const bool muted = f.EditFloat_CFG_GI_Number->blockSignals(true);
        f.EditFloat_CFG_GI_Number->Set_Position(n);
        f.EditFloat_CFG_GI_Number->blockSignals(muted);
    }
    Config_Object.Inject_Num = V(f.EditFloat_CFG_GI_Number);
    CFG_Cylinders_Changed();
    // The blow-off period goes per cylinder: it follows the count (172 travels with 70).
    if (Ready())
        CFG_Blow_Off_Period_Follow(false);
    Finish(70, f.Label_CFG_GI_Number, false);
}

void EditFloat_CFG_GI_ImpStartChange()
{
    // The second start word (157), which no control shows, takes the start with it and goes out
    // beside it; the start set back to the one read, both go back as read.
    Config_Class &c = Config_Object;
    const qint32 second = c.Inject_Start_2;
    c.Inject_Start = V(CFG_Pages()->EditFloat_CFG_GI_ImpStart);
    const Config_Class read = Param_Values_As_Read({72, 157});
    c.Inject_Start_2 = Params_Read({72, 157}) && read.Inject_Start == c.Inject_Start ? read.Inject_Start_2 : c.Inject_Start;
    Finish(72, CFG_Pages()->Label_CFG_GI_ImpStart);
    if (c.Inject_Start_2 != second)
        CFG_Param_Changed(157);
}

void EditFloat_CFG_GI_ImpDCChange()
{
    CFG_Inject_Duty_Store(V(CFG_Pages()->EditFloat_CFG_GI_ImpDC));
    Finish(73, CFG_Pages()->Label_CFG_GI_ImpPWM);
}

void CheckBox_CFG_GI_PCM_OnClick()
{
    Config_Object.Inject_PMC = Ticked(CFG_Pages()->CheckBox_CFG_GI_PCM_On);
    if (!Ready())
        return;
    Finish(159);
    if (Main_Shown && Ready()) {
        Calibration_Reply_Views().CLB_Diagram_Draw();
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_MSG_Run_ACB"), 255);
    }
}

// The gas-kind rule; lpg_button: the handler of the LPG button (else of the CNG button).
void Gas_Kind_Click(bool lpg_button)
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (Ready()) {
        Config_Object.LPG_on = lpg_button ? Ticked(f.RadioButton_CFG_GI_LPG) : !Ticked(f.RadioButton_CFG_GI_CNG);
        if (Ticked(lpg_button ? f.RadioButton_CFG_GI_LPG : f.RadioButton_CFG_GI_CNG)) {
            // Another gas brings its factors of the gas temperature; the gas the controller gave,
            // ticked again, brings back the factors it gave with it.
            const qint32 read_92 = Config_Object.Wire_Read.Param[92];
            if (read_92 != CFG_Wire_Bytes::None && Config_Object.LPG_on == !(read_92 & 0x04)) {
                const Config_Class read = Param_Values_As_Read({150, 151});
                Config_Object.Infl_TempGas_S = read.Infl_TempGas_S;
                Config_Object.Infl_TempGas_B = read.Infl_TempGas_B;
                // Shown as held, each edit reaching its factor.
                Calibration_Config_Fill().FAC_Supports_To_Controls();
            } else {
                for (const char *name : {"EditFloat_CFG_Fac_ND_TempGasS", "EditFloat_CFG_Fac_ND_TempGasB"})
                    if (auto *e = qobject_cast<TSpinEditFloat *>(Named(name)))
                        e->Set_Position(10);
                Config_Object.Infl_TempGas_S = 10;
                Config_Object.Infl_TempGas_B = 10;
            }
            Sound.Sound_Param[Sound_Low_DiffPress_Event] = Config_Object.LPG_on ? 70 : 100;
            Sound.Sound_Param[Sound_High_DiffPress_Event] = Config_Object.LPG_on ? 200 : 300;
        }
        CFG_Param_Changed(92);
    }
    CFG_Defaults_Highlight();
    ERR_Range_Show();
}

// ---- Page 6: petrol injection ----------------------------------------------------------------------

// The polarity rule: exactly one of the two boxes stays ticked.
void Polarity_Click(bool positive)
{
    CFG_Page_Controls &f = *CFG_Pages();
    QCheckBox *self = positive ? f.CheckBox_CFG_PI_Polar_Pos : f.CheckBox_CFG_PI_Polar_Neg;
    QCheckBox *other = positive ? f.CheckBox_CFG_PI_Polar_Neg : f.CheckBox_CFG_PI_Polar_Pos;
    if (!self || !other)
        return;
    if (self->isChecked()) {
        const bool muted = other->blockSignals(true);
        other->setChecked(false);
        other->blockSignals(muted);
        Config_Object.Polarity_Pulse = positive;
    } else if (!other->isChecked()) {
        const bool muted = self->blockSignals(true);
        self->setChecked(true);
        self->blockSignals(muted);
    }
    if (Ready())
        CFG_Param_Changed(82);
}

void CheckBox_CFG_PI_PairGas_OnClick()
{
    TForm_Orvix &f = Main_Form();
    CFG_Page_Controls &pg = *CFG_Pages();
    Config_Object.Petrol_Pass_ON = Ticked(pg.CheckBox_CFG_PI_PairGas_On);
    auto *avr = Top_Window_Control<QCheckBox>("CheckBox_AVR_Inject_On");
    if (avr)
        avr->setEnabled(!Config_Object.Petrol_Pass_ON);
    if (pg.EditFloat_CFG_GI_Number)
        pg.EditFloat_CFG_GI_Number->Increment = Config_Object.Petrol_Pass_ON ? 2 : 1;
    if (!Ready())
        return;
    if (Config_Object.Petrol_Pass_ON) {
        if (avr)
            avr->setChecked(false);
        if (f.Button_GEN_AVR)
            f.Button_GEN_AVR->setChecked(false);
    }
    CFG_Param_Changed(92);
    // The per-cylinder lock boxes are usable only without paired gas.
    if (pg.GroupBox_CFG_GI_Block)
        for (QWidget *w : pg.GroupBox_CFG_GI_Block->findChildren<QWidget *>())
            if (w != pg.Label_CFG_GI_Block && w->objectName().startsWith(QLatin1String("CheckBox_")))
                w->setEnabled(!Config_Object.Petrol_Pass_ON);
}

void EditFloat_CFG_PI_Filter_FacChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.Petrol_Filter_Factor = V(f.EditFloat_CFG_PI_Filter_Fac);
    Finish(Enabled(f.CheckBox_CFG_PI_Filter_On) ? 167 : 0, f.Label_CFG_PI_Filter_Fac);
}

void ML_Factor_Enable(bool on)
{
    CFG_Page_Controls &f = *CFG_Pages();
    for (QWidget *w : {static_cast<QWidget *>(f.Label_CFG_PI_ML_Fac), static_cast<QWidget *>(f.EditFloat_CFG_PI_ML_Fac)})
        if (w)
            w->setEnabled(on);
}

bool ML_Boxes_Enabled()
{
    CFG_Page_Controls &f = *CFG_Pages();
    return Enabled(f.CheckBox_CFG_PI_Mazda_On) || Enabled(f.CheckBox_CFG_PI_Lanos_On);
}

void CheckBox_CFG_PI_Mazda_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.MAZDA_ON_Inject = Ticked(f.CheckBox_CFG_PI_Mazda_On);
    if (!Ready())
        return;
    if (Config_Object.MAZDA_ON_Inject)
        Tick(f.CheckBox_CFG_PI_Lanos_On, false);
    ML_Factor_Enable(Config_Object.MAZDA_ON_Inject || Config_Object.LANOS_ON_Inject);
    Finish(159);
}

void CheckBox_CFG_PI_Lanos_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.LANOS_ON_Inject = Ticked(f.CheckBox_CFG_PI_Lanos_On);
    if (!Ready())
        return;
    if (Config_Object.LANOS_ON_Inject)
        Tick(f.CheckBox_CFG_PI_Mazda_On, false);
    ML_Factor_Enable(Config_Object.MAZDA_ON_Inject || Config_Object.LANOS_ON_Inject);
    Finish(84);
}

void EditFloat_CFG_PI_ML_FacChange()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.MAZDA_Factor_Inject = V(f.EditFloat_CFG_PI_ML_Fac);
    // Sent also while the Mazda box is greyed: the edit shows what the controller holds.
    Finish(164, f.Label_CFG_PI_Mazda);
}

void CheckBox_CFG_DIC_TurnOnClick();

void CheckBox_CFG_PI_Valvetronic_ONClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.CFG_PI_Valvetronic_ON = Ticked(f.CheckBox_CFG_PI_Valvetronic_ON);
    if (!Ready())
        return;
    // The auto-calibration follows: a Valvetronic engine calibrates by the progressive program
    // without pressure-difference correction; switched back, the program box's choice stands.
    Calibration_Program_Choice_Interface &acb = Calibration_Program_Choice();
    acb.ACB_Type_Select(Config_Object.CFG_PI_Valvetronic_ON ? acb.ACB_Script_Name(QStringLiteral("Progressive"))
                                                            : acb.ACB_Type_Shown());
    // Set back to what the controller held, the adaptation and the RPM signal are as read too.
    const Config_Class read = Param_Values_As_Read({86, 92, 159, 128});
    const bool as_read = Params_Read({86}) && read.CFG_PI_Valvetronic_ON == Config_Object.CFG_PI_Valvetronic_ON;
    if (f.CheckBox_CFG_DIC_TurnOn && (Config_Object.CFG_PI_Valvetronic_ON || as_read)) {
        // Its handler runs once below.
        const bool muted = f.CheckBox_CFG_DIC_TurnOn->blockSignals(true);
        f.CheckBox_CFG_DIC_TurnOn->setChecked(as_read && read.Auto_Corr_MAP);
        f.CheckBox_CFG_DIC_TurnOn->blockSignals(muted);
    }
    CheckBox_CFG_DIC_TurnOnClick();
    if (!as_read) {
        RPM_Source_Valvetronic_Pick(Config_Object.CFG_PI_Valvetronic_ON);
        ComboBox_CFG_SourceRPMChange();
        return;
    }
    Config_Class &c = Config_Object;
    c.RPM_Virtual = read.RPM_Virtual;
    c.RPM_Engine_OFF_VAC = read.RPM_Engine_OFF_VAC;
    c.RPM_Engine_OFF_VOLT = read.RPM_Engine_OFF_VOLT;
    c.RPM_Sensitiv = read.RPM_Sensitiv;
    RPM_Source_Ranges_Apply();
    CFG_Param_Changed(128);
}

namespace {

// The box set without running its handler.
void Tick_Quiet(QCheckBox *b, bool on)
{
    if (!b)
        return;
    const QSignalBlocker quiet(b);
    b->setChecked(on);
}

// Whether the level offers the enrichment by RPM (its box's feature).
bool Enrich_Power_Offered()
{
    const CFG_Control_Row *power = CFG_Control_Row_Of(&Config_Class::Enrichment_Petrol_ON);
    return power && (!power->Feature || power->Feature());
}

// The value an edit of the shared enrichment word shows, as the word carries it: as it stands where
// the word carries it as itself (a value held beyond the range too), else brought within the range
// the user may set (a value of the other enrichment shown there), shown as it goes out.
int Enrich_Value_Shown(TSpinEditFloat *e)
{
    if (!e)
        return Config_Object.Enrichment_Petrol_RPM;
    const auto carried = [](int v) { return Param_Field_As_Carried(168, &Config_Class::Enrichment_Petrol_RPM, v); };
    int value = e->Position();
    if (carried(value) != value) {
        value = e->SPF_Clamp_To_Set(value);
        if (const int c = carried(value); e->SPF_Clamp_To_Set(c) == c)
            value = c;
    }
    const QSignalBlocker quiet(e);
    e->Set_Position(value);
    return value;
}

// The enrichments by RPM (159) and by pressure drop (86) share the word 168. What a box's rule last
// wrote into the word, over which value and which bytes read: a set back that finds the word as the
// rule left it gives the word back.
struct Enrich_Word_Move
{
    bool made = false;
    qint32 before = 0;
    qint32 written = 0;
    qint32 read = CFG_Wire_Bytes::None;
};
Enrich_Word_Move Enrich_Moved;

// The word a box's rule sets, as the rule leaves it.
void Enrich_Word_Set(qint32 value)
{
    Config_Class &c = Config_Object;
    if (value == c.Enrichment_Petrol_RPM)
        return;
    Enrich_Moved = {true, c.Enrichment_Petrol_RPM, value, c.Wire_Read.Param[168]};
    c.Enrichment_Petrol_RPM = value;
}

// A box set back to what the controller held brings back the other box as read, where the level
// offers it, and the word where only a box's rule changed it since (then true, shown by the edit the
// word serves). `back` tells whether the box was set back.
bool Enrich_Set_Back(bool Config_Class::*own, bool &back)
{
    Config_Class &c = Config_Object;
    back = false;
    if (!Params_Read({86, 159, 168}))
        return false;
    const Config_Class read = Param_Values_As_Read({86, 159, 168});
    if (read.*own != c.*own)
        return false;
    back = true;
    CFG_Page_Controls &f = *CFG_Pages();
    if (CFG_Enrich_Press_Offered()) {
        c.CFG_PI_Extra_ON = read.CFG_PI_Extra_ON;
        Tick_Quiet(f.CheckBox_CFG_PI_Enrich_Press_On, c.CFG_PI_Extra_ON);
    }
    if (Enrich_Power_Offered()) {
        c.Enrichment_Petrol_ON = read.Enrichment_Petrol_ON;
        Tick_Quiet(f.CheckBox_CFG_PI_Enrich_Power_On, c.Enrichment_Petrol_ON);
    }
    if (!Enrich_Moved.made || Enrich_Moved.written != c.Enrichment_Petrol_RPM || Enrich_Moved.read != c.Wire_Read.Param[168])
        return false;
    c.Enrichment_Petrol_RPM = Enrich_Moved.before;
    Enrich_Moved = {};
    const bool drop = FW_Level_80() && c.CFG_PI_Extra_ON;
    TSpinEditFloat *serves = drop                                               ? f.EditFloat_CFG_PI_Enrich_Press_Drop
                             : c.Enrichment_Petrol_ON && Enrich_Power_Offered() ? f.EditFloat_CFG_PI_Enrich_Power_RPM
                                                                                : nullptr;
    if (serves) {
        const QSignalBlocker quiet(serves);
        serves->SPF_Show_Held_Value(c.Enrichment_Petrol_RPM);
    }
    return true;
}

// The enablings of both enrichments' settings as their boxes stand.
void Enrich_Enable()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (Enabled(f.CheckBox_CFG_PI_Enrich_Press_On))
        CFG_Enable_Enrich_Press(Config_Object.CFG_PI_Extra_ON);
    CFG_Enable_Enrich_Power(Enrich_Power_Offered() && Config_Object.Enrichment_Petrol_ON);
}

} // namespace

void CheckBox_CFG_PI_Enrich_Power_OnClick()
{
    // The shared enrichment word the box fills (168) goes out with it.
    const CFG_Moved_Params_Send moved;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    c.Enrichment_Petrol_ON = Ticked(f.CheckBox_CFG_PI_Enrich_Power_On);
    CFG_Enable_Enrich_Power(c.Enrichment_Petrol_ON);
    if (!Ready())
        return;
    const bool drop_held = FW_Level_80() && c.CFG_PI_Extra_ON;
    bool back = false;
    if (!Enrich_Set_Back(&Config_Class::Enrichment_Petrol_ON, back) && c.Enrichment_Petrol_ON) {
        // Ticked, it unticks the enrichment by pressure where the level offers it; elsewhere a drop
        // the word carries stays, and the RPM, greyed, has no place on the wire.
        if (!back && drop_held && CFG_Enrich_Press_Offered()) {
            c.CFG_PI_Extra_ON = false;
            Tick_Quiet(f.CheckBox_CFG_PI_Enrich_Press_On, false);
        }
        // The RPM its edit shows: an RPM the word holds beyond the edit's range, shown at the
        // range's end, stays as held; over a drop, the RPM shown as the word carries it.
        if (!(FW_Level_80() && c.CFG_PI_Extra_ON))
            Enrich_Word_Set(drop_held ? Enrich_Value_Shown(f.EditFloat_CFG_PI_Enrich_Power_RPM)
                                      : V_Held(f.EditFloat_CFG_PI_Enrich_Power_RPM, c.Enrichment_Petrol_RPM));
    }
    Enrich_Enable();
    Finish(169);
}

// The pressure drop its edit shows, as it goes out in 168 with the enrichment by pressure drop on: a
// drop held beyond the range the technician may set stays as held until it is changed.
int Pressure_Drop_Sent()
{
    return V_Sent(CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop, Config_Object.Enrichment_Petrol_RPM, 168,
                  &Config_Class::Enrichment_Petrol_RPM);
}

void CheckBox_CFG_PI_Enrich_Press_OnClick()
{
    // The shared enrichment word the box fills or reads otherwise (168) goes out with it.
    const CFG_Moved_Params_Send moved;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    c.CFG_PI_Extra_ON = Ticked(f.CheckBox_CFG_PI_Enrich_Press_On);
    CFG_Enable_Enrich_Press(c.CFG_PI_Extra_ON);
    if (!Ready())
        return;
    const bool power_on = c.Enrichment_Petrol_ON;
    bool back = false;
    if (Enrich_Set_Back(&Config_Class::CFG_PI_Extra_ON, back)) {
        // (The word as read, shown.)
    } else if (c.CFG_PI_Extra_ON) {
        // Ticked, it unticks the enrichment by RPM where the level offers it, and the word takes the
        // drop its edit shows.
        if (!back && Enrich_Power_Offered()) {
            c.Enrichment_Petrol_ON = false;
            Tick_Quiet(f.CheckBox_CFG_PI_Enrich_Power_On, false);
        }
        Enrich_Word_Set(Enrich_Value_Shown(f.EditFloat_CFG_PI_Enrich_Press_Drop));
    } else if (c.Enrichment_Petrol_ON && Enrich_Power_Offered() && FW_Level_80()) {
        // Unticked beside the enrichment by RPM: the word now carries the RPM its edit shows.
        Enrich_Word_Set(Enrich_Value_Shown(f.EditFloat_CFG_PI_Enrich_Power_RPM));
    }
    Enrich_Enable();
    Finish(169, nullptr, c.Enrichment_Petrol_ON != power_on);
}

void EditFloat_CFG_PI_Enrich_Press_DropChange()
{
    Config_Object.Enrichment_Petrol_RPM = Pressure_Drop_Sent();
    Finish(168, CFG_Pages()->Label_CFG_PI_Enrich_Press);
}

// ---- Page 7: map recording and adaptation ----------------------------------------------------------

void CheckBox_CFG_Map_Record_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.Save_Map = Ticked(f.CheckBox_CFG_Map_Record_On);
    if (!Ready())
        return;
    // The adaptation goes off with the recording. Set back to what the controller held, the
    // recording leaves the adaptation as read beside it, or brings it back as read.
    const Config_Class read = Param_Values_As_Read({82, 92});
    const bool back = Params_Read({82, 92}) && read.Save_Map == Config_Object.Save_Map;
    if (!Config_Object.Save_Map && !(back && read.Auto_Corr_MAP == Config_Object.Auto_Corr_MAP))
        Tick(f.CheckBox_CFG_DIC_TurnOn, false);
    else if (Config_Object.Save_Map && back && read.Auto_Corr_MAP && !Config_Object.Auto_Corr_MAP)
        Tick(f.CheckBox_CFG_DIC_TurnOn, true);
    // The flag goes out both ways, also when the adaptation was off already.
    CFG_Param_Changed(82);
    CFG_Defaults_Highlight();
}

void SaveMap_Store()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const int num = std::clamp(V(f.UpDown_CFG_SaveMap_Num), 0, 15);
    const int period = std::clamp(V(f.UpDown_CFG_SaveMap_Period) / 100, 0, 15);
    Config_Object.Period_Save_Map = (num << 4) | period;
}

// Set while the DIC turn-on sets the adaptation switches: they are then stored, not sent.
bool DIC_Switches_Following = false;

void CheckBox_CFG_DIC_TurnOnClick()
{
    if (!Ready())
        return;
    CFG_Page_Controls &pg = *CFG_Pages();
    // 1, 2: the adaptation switches follow (stored by their handlers; this change is sent below).
    // Set back to what the controller held, they and the OBD switches are as read.
    Config_Object.Auto_Corr_MAP = Ticked(pg.CheckBox_CFG_DIC_TurnOn);
    const Config_Class read = Param_Values_As_Read({85, 92, 174});
    const bool as_read = Params_Read({92}) && read.Auto_Corr_MAP == Config_Object.Auto_Corr_MAP;
    DIC_Switches_Following = true;
    Tick(pg.CheckBox_DIC_Adaptation_ON, as_read ? read.DIC_Adaptation_ON : Config_Object.Auto_Corr_MAP);
    Tick(pg.CheckBox_DIC_Idle_Run_ON, as_read ? read.DIC_Idle_Run_ON : Config_Object.Auto_Corr_MAP);
    if (FW_Ident.FW_DIC_Power_Flag)
        Tick(pg.CheckBox_DIC_Power_ON, as_read ? read.DIC_Power_ON : Config_Object.Auto_Corr_MAP);
    DIC_Switches_Following = false;
    if (as_read) {
        Config_Class &c = Config_Object;
        c.OBD_ON = read.OBD_ON;
        c.OBD_Corr_ON = read.OBD_Corr_ON;
        c.OBD_Corr_IR_ON = read.OBD_Corr_IR_ON;
        c.OBD_Corr_PW_ON = read.OBD_Corr_PW_ON;
        CFG_OBD_Switches_Show();
    }
    // 3: map recording on, OBD correction off (not when set back to what was read).
    if (Config_Object.Auto_Corr_MAP && !as_read) {
        Tick(pg.CheckBox_CFG_Map_Record_On, true);
        if (OBD_Page_Builder *obd = Page_Builders.OBD)
            obd->Switches_Untick();
        Config_Object.OBD_ON = false;
        Config_Object.OBD_Corr_ON = false;
    }
    // 4: the OBD factor clearing only without the adaptation.
    if (OBD_Page_Builder *obd = Page_Builders.OBD)
        obd->Factors_Clear_Enable(!Config_Object.Auto_Corr_MAP);
    if (!FW_Ident.FW_OBD_Module_Flag)
        Diagnostics_Config_Page().OBD_Controls_Enable(!Config_Object.Auto_Corr_MAP);
    // 5.
    CFG_Enable_DIC(Config_Object.Auto_Corr_MAP);
    CFG_Param_Changed(92);
    CFG_Defaults_Highlight();
    // 6: the DIC map window closes without the adaptation.
    if (!Config_Object.Auto_Corr_MAP)
        if (QWidget *dic = Top_Window_Control<QWidget>("Form_DIC"))
            dic->close();
}

void EditFloat_DIC_RangeChange()
{
    Config_Object.OBD_Range = CFG_Row_Store_Value(*CFG_Control_Row_Of(&Config_Class::OBD_Range));
    Finish(174, CFG_Pages()->Label_DIC_Range, false);
}

void EditFloat_DIC_SensitivityChange()
{
    Config_Object.OBD_Sensitiv = CFG_Row_Store_Value(*CFG_Control_Row_Of(&Config_Class::OBD_Sensitiv));
    Finish(174, CFG_Pages()->Label_DIC_Sensitivity, false);
}

// The adaptation switches travel in parameter 174 with the power-mode firmware, else in 85.
std::uint8_t DIC_Switch_Parameter()
{
    return FW_Ident.FW_DIC_Power_Flag ? 174 : 85;
}

void CheckBox_DIC_Adaptation_ONClick()
{
    Config_Object.DIC_Adaptation_ON = Ticked(CFG_Pages()->CheckBox_DIC_Adaptation_ON);
    if (Ready() && !DIC_Switches_Following)
        CFG_Param_Changed(DIC_Switch_Parameter());
}

void CheckBox_DIC_Idle_Run_ONClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.DIC_Idle_Run_ON = Ticked(f.CheckBox_DIC_Idle_Run_ON);
    if (f.Label_DIC_Idle_Run_Data)
        f.Label_DIC_Idle_Run_Data->setEnabled(Config_Object.DIC_Idle_Run_ON);
    if (Ready() && !DIC_Switches_Following)
        CFG_Param_Changed(DIC_Switch_Parameter());
}

void CheckBox_DIC_Power_ONClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.DIC_Power_ON = Ticked(f.CheckBox_DIC_Power_ON);
    if (f.Label_DIC_Power_Mode_Data)
        f.Label_DIC_Power_Mode_Data->setEnabled(Config_Object.DIC_Power_ON);
    if (Ready() && !DIC_Switches_Following)
        CFG_Param_Changed(174);
}

// The factors are cleared as the OBD page's button does it.
void Button_DIC_Factors_ClearClick()
{
    if (OBD_Page_Builder *obd = Page_Builders.OBD)
        obd->Factors_Clear_Click();
}

// ---- Page 8: sensors ---------------------------------------------------------------------------------

void ComboBox_CFG_Map_TypeChange()
{
    if (!Ready())
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    if (CFG_MAP_Type_Choose(f.ComboBox_CFG_Map_Type->currentText()) == 0) {
        // Not a type: the stored one is shown again.
        f.ComboBox_CFG_Map_Type->setCurrentText(MAP_Type_Show().Name);
        return;
    }
    // The one-bar value into its edit: the edit's handler stores it and sends 90.
    if (f.EditFloat_CFG_Map_PressAdj && V(f.EditFloat_CFG_Map_PressAdj) != Config_Object.Pressure_1_Bar)
        f.EditFloat_CFG_Map_PressAdj->Set_Position(Config_Object.Pressure_1_Bar);
    else
        CFG_Pressure_1_Bar_Store();
    CFG_Param_Changed(179);
    Hint_Show_Label(f.Label_CFG_Map_Type);
}

void CheckBox_CFG_LS_OnClick()
{
    TForm_Orvix &f = Main_Form();
    CFG_Page_Controls &pg = *CFG_Pages();
    Config_Object.Liambda_Sensor = Ticked(pg.CheckBox_CFG_LS_On);
    for (QWidget *w : {static_cast<QWidget *>(f.Image_GEN_LS), static_cast<QWidget *>(f.Panel_GEN_LS)})
        if (w)
            w->setVisible(Config_Object.Liambda_Sensor);
    if (Ready())
        Finish(82);
}

void CheckBox_CFG_CS_TurnOff_OnClick()
{
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Object.Sensor_OFF = Ticked(f.CheckBox_CFG_CS_TurnOff_On);
    CFG_Enable_Preheating(!Config_Object.Sensor_OFF);
    if (!Ready())
        return;
    if (Config_Object.Sensor_OFF) {
        Tick(f.CheckBox_CFG_TempVapBreakOnPG, false);
        Config_Object.PG_TempVapBreak_ON = false;
    }
    Finish(82);
}

// ---- Connection helpers ---------------------------------------------------------------------------

void Edit(TSpinEditFloat *e, void (*handler)())
{
    if (e)
        QObject::connect(e, &TSpinEditFloat::OnChange, e, handler);
}

void Box(QCheckBox *b, void (*handler)())
{
    if (b)
        QObject::connect(b, &QCheckBox::toggled, b, handler);
}

void Combo(QComboBox *c, void (*handler)())
{
    if (c)
        QObject::connect(c, &QComboBox::textActivated, c, handler);
}

void Button(QPushButton *b, void (*handler)())
{
    if (b)
        QObject::connect(b, &QPushButton::clicked, b, handler);
}

} // namespace

void CheckBox_CFG_GPG_BO_OnFill()
{
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_GPG_BO_On;
    Tick(box, Config_Object.Blow_Off_Mode_ON);
    if (Enabled(box))
        CFG_Enable_Blow_Off(Config_Object.Blow_Off_Mode_ON);
}

// The petrol filter shows its field also while its caption is greyed: the edit stays usable, and
// a value of an earlier configuration would be taken for this one's. A filter held beyond the range
// the user may set is shown as it is held (the range reaching it), since the tick that turns the
// filter on sends it as held.
void EditFloat_CFG_PI_FilterFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    TSpinEditFloat *edit = f.EditFloat_CFG_PI_Filter;
    if (!edit)
        return;
    // The filter held, also beyond the range the user may set, which stays the row's: a step from a
    // value held beyond it lands within it.
    edit->SPF_Show_Held_Value(Config_Object.Petrol_Filter);
}

void CFG_DIC_Factors_Clear_Enable(bool on)
{
    if (CFG_Pages() && CFG_Pages()->Button_DIC_Factors_Clear)
        CFG_Pages()->Button_DIC_Factors_Clear->setEnabled(on);
}

void CFG_Emergency_Count_Show()
{
    if (CFG_Pages() && CFG_Pages()->Edit_CFG_EmerGasCntPG)
        CFG_Pages()->Edit_CFG_EmerGasCntPG->setText(QString::number(FW_Ident.Ident_Emergency_Count));
}

void CheckBox_CFG_GPG_PIFill()
{
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_GPG_PI;
    Tick(box, Config_Object.GPG_PET_RPM_On);
    if (Enabled(box))
        CFG_Enable_GPG_Table(Config_Object.GPG_PET_RPM_On);
}

void CFG_GPG_Table_Follow_Parameter(bool on)
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (!Ticked(f.CheckBox_CFG_GPG_PI))
        return;
    for (TSpinEditFloat *e : f.GPG_RPM_Edits())
        if (e)
            e->setEnabled(on);
    for (TSpinEditFloat *e : f.GPG_PI_Edits())
        if (e)
            e->setEnabled(on);
}

// Greyed with the filter's parameter only while it is enabled (once greyed it stays so until its
// box enables it again).
bool CFG_Injection_Mono_Ticked()
{
    return CFG_Pages() && Ticked(CFG_Pages()->RadioButton_CFG_PI_Inj_Mono);
}

void RadioButton_CFG_PI_Inj_MonoFollow(bool on)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (f && f->RadioButton_CFG_PI_Inj_Mono && Enabled(f->Label_CFG_PI_Inj_Mono))
        f->RadioButton_CFG_PI_Inj_Mono->setEnabled(on);
}

void CheckBox_CFG_Map_Record_OnFollow(bool on)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (f && f->CheckBox_CFG_Map_Record_On && !Config_Object.NoSequentInject && !Config_Object.MonoInject)
        f->CheckBox_CFG_Map_Record_On->setEnabled(on);
}

void CheckBox_CFG_PI_Filter_OnFollow(bool on)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (f && f->CheckBox_CFG_PI_Filter_On)
        f->CheckBox_CFG_PI_Filter_On->setEnabled(Enabled(f->Label_CFG_PI_Filter) ? on : false);
}

void EditFloat_CFG_PI_Filter_FacFollow(bool on)
{
    // Greyed while a parameter is sent and back after it; greyed by the filter's box, it stays greyed.
    CFG_Self_Guarded_Follow(CFG_Pages() ? CFG_Pages()->EditFloat_CFG_PI_Filter_Fac : nullptr, on);
}

// The box with its field; its drop shows the field while on, else nine tenths of the pressure
// support, and is usable with the box.
void CheckBox_CFG_PI_Enrich_Press_OnFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const Config_Class &c = Config_Object;
    Tick(f.CheckBox_CFG_PI_Enrich_Press_On, c.CFG_PI_Extra_ON);
    if (TSpinEditFloat *drop = f.EditFloat_CFG_PI_Enrich_Press_Drop) {
        // The drop held, also beyond the edit's range; while off, the one the supports give.
        if (c.CFG_PI_Extra_ON)
            drop->SPF_Show_Held_Value(c.Enrichment_Petrol_RPM);
        else
            drop->Set_Position(c.Supp_DiffPress - c.Supp_DiffPress / 10);
    }
    if (Enabled(f.CheckBox_CFG_PI_Enrich_Press_On))
        CFG_Enable_Enrich_Press(c.CFG_PI_Extra_ON);
}

// The box is painted as away from its default while ticked; its drop against its default while the
// box is ticked.
void CheckBox_CFG_PI_Enrich_Press_OnPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const bool ticked = Ticked(f.CheckBox_CFG_PI_Enrich_Press_On);
    CFG_Paint_Box(f.CheckBox_CFG_PI_Enrich_Press_On, !ticked);
    if (ticked)
        CFG_Paint_Edit(f.EditFloat_CFG_PI_Enrich_Press_Drop, Config_Object.Enrichment_Petrol_RPM == CFG_PI_Extra_Vacuum_Default);
    else
        CFG_Paint_Window(f.EditFloat_CFG_PI_Enrich_Press_Drop);
}

void CFG_PI_ML_Factor_Follow()
{
    CFG_Page_Controls &f = *CFG_Pages();
    ML_Factor_Enable(Ticked(f.CheckBox_CFG_PI_Mazda_On) || Ticked(f.CheckBox_CFG_PI_Lanos_On));
}

// The Mazda and Lanos boxes are painted while either is usable (the Lanos box is left as it is
// otherwise); their factor too, in the button face while neither box is ticked.
// The timing's start and duty cycle are painted against their defaults (the duty cycle's by the
// family) while the modulation's caption is enabled, and left as they are while it is greyed.
void EditFloat_CFG_GI_ImpStartPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (Enabled(f.Label_CFG_GI_ImpPWM))
        CFG_Paint_Edit(f.EditFloat_CFG_GI_ImpStart, Config_Object.Inject_Start == CFG_Default::Inject_Start);
}

void EditFloat_CFG_GI_ImpDCPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    if (Enabled(f.Label_CFG_GI_ImpPWM))
        CFG_Paint_Edit(f.EditFloat_CFG_GI_ImpDC, Config_Object.Inject_Duty
                                                     == (big ? CFG_Default::Inject_Duty_Big : CFG_Default::Inject_Duty_Small));
}

void CheckBox_CFG_PI_Mazda_OnPaint()
{
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_PI_Mazda_On;
    if (ML_Boxes_Enabled())
        CFG_Paint_Box(box, Config_Object.MAZDA_ON_Inject == CFG_Default::MAZDA_ON_Inject);
    else
        CFG_Paint_Face(box);
}

void CheckBox_CFG_PI_Lanos_OnPaint()
{
    if (ML_Boxes_Enabled())
        CFG_Paint_Box(CFG_Pages()->CheckBox_CFG_PI_Lanos_On, Config_Object.LANOS_ON_Inject == CFG_Default::LANOS_ON_Inject);
}

void CheckBox_CFG_GPG_RPM_PW_OnFill()
{
    // A box the firmware greys keeps its feature off.
    CFG_Page_Controls &f = *CFG_Pages();
    if (!Enabled(f.CheckBox_CFG_GPG_RPM_PW_On))
        Config_Object.GP_RPM_Temp = false;
    if (f.CheckBox_CFG_GPG_RPM_PW_On)
        f.CheckBox_CFG_GPG_RPM_PW_On->setChecked(Config_Object.GP_RPM_Temp);
    CFG_Enable_GPG_PW(Config_Object.GP_RPM_Temp);
}

void CheckBox_CFG_GPG_RPM_PW_OnFollow(bool on)
{
    // Greyed with parameter 92 only while its petrol point is usable.
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_GPG_RPM_PW_On && Enabled(f.EditFloat_CFG_GPG_RPM_PW_Petrol))
        f.CheckBox_CFG_GPG_RPM_PW_On->setEnabled(on);
}

void CheckBox_CFG_GI_Season_OnFollow(bool on)
{
    // Greyed with parameter 92, with its caption, only while its temperature is usable.
    const CFG_Control_Row *temperature = CFG_Control_Row_Of(&Config_Class::Inject_AutoTempGas);
    if (temperature && Enabled(CFG_Row_Widget(*temperature)))
        CFG_Rows_Enable(CFG_Enabling::Season, on);
}

void EditFloat_CFG_GPG_RPM_PW_GasFollow(bool on)
{
    // The gas point goes with the petrol point's parameter while their box is ticked.
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.EditFloat_CFG_GPG_RPM_PW_Gas && Ticked(f.CheckBox_CFG_GPG_RPM_PW_On))
        f.EditFloat_CFG_GPG_RPM_PW_Gas->setEnabled(on);
}

void CheckBox_CFG_GPG_RPM_IR_OnFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_GPG_RPM_IR_On)
        f.CheckBox_CFG_GPG_RPM_IR_On->setChecked(Config_Object.GP_RPM_Petrol_Idle_ON);
    CFG_Enable_GPG_IR(Config_Object.GP_RPM_Petrol_Idle_ON);
}

void CheckBox_CFG_PI_PairGas_OnFill()
{
    // Only with group injection: a box its caption leaves greyed is unticked and its field cleared.
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    bool shown = false;
    if (Enabled(f.Label_CFG_PI_PairGas)) {
        CFG_Enable_Pair_Gas(c.NoSequentInject && !c.MonoInject);
        shown = Enabled(f.Label_CFG_PI_PairGas);
    }
    if (!shown)
        c.Petrol_Pass_ON = false;
    if (f.CheckBox_CFG_PI_PairGas_On)
        f.CheckBox_CFG_PI_PairGas_On->setChecked(c.Petrol_Pass_ON);
}

void CheckBox_CFG_PI_PairGas_OnFollow(bool on)
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_PI_PairGas_On)
        f.CheckBox_CFG_PI_PairGas_On->setEnabled(Enabled(f.Label_CFG_PI_PairGas) ? on : false);
}

bool CFG_Pair_Gas_Ticked()
{
    // Controls that wait answer from the configuration, as their fill would tick the box.
    if (!CFG_Pages_Built() && Form_Orvix && Form_Orvix->CFG_Controls_Later) {
        const Config_Class &c = Config_Object;
        return c.Petrol_Pass_ON && c.NoSequentInject && !c.MonoInject;
    }
    CFG_Page_Controls *f = CFG_Pages();
    return f && Ticked(f->CheckBox_CFG_PI_PairGas_On);
}

void CheckBox_CFG_PI_Enrich_Power_OnFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_PI_Enrich_Power_On)
        f.CheckBox_CFG_PI_Enrich_Power_On->setChecked(Config_Object.Enrichment_Petrol_ON);
    CFG_Enable_Enrich_Power(Config_Object.Enrichment_Petrol_ON);
}

void EditFloat_CFG_PI_Enrich_Power_RPMFill()
{
    const Config_Class &c = Config_Object;
    if (TSpinEditFloat *rpm = CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM)
        rpm->Set_Position(c.Enrichment_Petrol_ON ? c.Enrichment_Petrol_RPM : 1000);
}

void CheckBox_CFG_PI_Enrich_Power_OnFollow()
{
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_PI_Enrich_Power_On;
    CFG_Enable_Enrich_Power(Enabled(box) && Ticked(box));
}

void CheckBox_CFG_DIC_TurnOnFeature(bool on)
{
    // A firmware without the adaptation unticks it and clears its field.
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Enable_List({f.CheckBox_CFG_DIC_TurnOn, f.Label_CFG_DIC_TurnOn}, on);
    if (!Enabled(f.Label_CFG_DIC_TurnOn)) {
        CFG_Untick(f.CheckBox_CFG_DIC_TurnOn);
        Config_Object.Auto_Corr_MAP = false;
    }
}

void CheckBox_CFG_DIC_TurnOnEnable(bool on)
{
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Enable_List({f.CheckBox_CFG_DIC_TurnOn, f.Label_CFG_DIC_TurnOn}, on);
}

void CheckBox_CFG_DIC_TurnOnFollow(bool on)
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_DIC_TurnOn)
        f.CheckBox_CFG_DIC_TurnOn->setEnabled(Enabled(f.Label_CFG_DIC_TurnOn) ? on : false);
}

void CFG_Map_Adaptation_Off()
{
    if (CFG_Page_Controls *f = CFG_Pages())
        CFG_Untick(f->CheckBox_CFG_DIC_TurnOn);
}

void CFG_Map_Adaptation_Tick(bool on)
{
    if (CFG_Page_Controls *f = CFG_Pages())
        Tick(f->CheckBox_CFG_DIC_TurnOn, on);
}

bool CFG_Map_Adaptation_Ticked()
{
    CFG_Page_Controls *f = CFG_Pages();
    return f && Ticked(f->CheckBox_CFG_DIC_TurnOn);
}

void CheckBox_CFG_PDiffHighOnGPFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (QCheckBox *box = f.CheckBox_CFG_PDiffHighOnGP)
        box->setChecked(Config_Object.GP_Pressure_High_ON && box->isEnabled());
    CFG_Enable_DiffPress_High(Ticked(f.CheckBox_CFG_PDiffHighOnGP));
}

void CheckBox_CFG_PDiffHighOnGPPointer(void (*on_click)(QWidget *, std::function<void()>))
{
    // Its caption toggles it only while it is enabled.
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.Label_CFG_PDiffHighGP && f.CheckBox_CFG_PDiffHighOnGP) {
        QCheckBox *box = f.CheckBox_CFG_PDiffHighOnGP;
        on_click(f.Label_CFG_PDiffHighGP, [box] {
            if (box->isEnabled())
                box->setChecked(!box->isChecked());
        });
    }
}

// The high differential pressure is painted while its box is ticked, or while the box alone is
// greyed (the sensors allow it), else in the window colour.
void EditFloat_CFG_PDiffHighGPPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    QCheckBox *box = f.CheckBox_CFG_PDiffHighOnGP;
    if ((Enabled(box) && Ticked(box)) || (Enabled(f.Label_CFG_PDiffHighGP) && box && !box->isEnabled()))
        CFG_Paint_Edit(f.EditFloat_CFG_PDiffHighGP, Config_Object.GP_Pressure_High == CFG_Default::GP_Pressure_High);
    else
        CFG_Paint_Window(f.EditFloat_CFG_PDiffHighGP);
}

void CheckBox_CFG_PrechOnPGFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.CheckBox_CFG_PrechOnPG)
        f.CheckBox_CFG_PrechOnPG->setChecked(Config_Object.PG_Preheating);
    CFG_Enable_Preheating_Time(Config_Object.PG_Preheating && Enabled(f.CheckBox_CFG_PrechOnPG));
}

void EditFloat_CFG_PrechTimePGFill()
{
    if (TSpinEditFloat *time = CFG_Pages()->EditFloat_CFG_PrechTimePG)
        time->Set_Position(Config_Object.PG_Preheating_ms);
}

void EditFloat_CFG_PrechTempPGFill()
{
    if (TSpinEditFloat *temp = CFG_Pages()->EditFloat_CFG_PrechTempPG) {
        const QSignalBlocker quiet(temp);
        temp->Set_Position(Config_Object.PG_Preheating_Temp);
    }
}

void CheckBox_CFG_PrechOnPGPointer(void (*on_over)(QWidget *, std::function<void()>))
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.Label_CFG_PrechTimePG) {
        QLabel *time = f.Label_CFG_PrechTimePG, *temp = f.Label_CFG_PrechTempPG;
        const auto show = [time, temp] { CFG_Hint_Mark_Text(time->toolTip(), time, temp); };
        for (QWidget *w : {static_cast<QWidget *>(time), static_cast<QWidget *>(temp),
                           static_cast<QWidget *>(f.EditFloat_CFG_PrechTimePG),
                           static_cast<QWidget *>(f.EditFloat_CFG_PrechTempPG)})
            if (w)
                on_over(w, show);
    }
    // Entering the preheating box shows the preheating time label.
    if (f.CheckBox_CFG_PrechOnPG && f.Label_CFG_PrechTimePG) {
        QLabel *time = f.Label_CFG_PrechTimePG;
        on_over(f.CheckBox_CFG_PrechOnPG, [time] { time->setVisible(true); });
    }
}

// The preheating temperature is painted while the time is enabled and it is, in the window colour
// while the time is greyed, and left as it is otherwise.
void EditFloat_CFG_PrechTempPGPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (!Enabled(f.EditFloat_CFG_PrechTimePG))
        CFG_Paint_Window(f.EditFloat_CFG_PrechTempPG);
    else if (Enabled(f.EditFloat_CFG_PrechTempPG))
        CFG_Paint_Edit(f.EditFloat_CFG_PrechTempPG, Config_Object.PG_Preheating_Temp == CFG_Default::PG_Preheating_Temp);
}

// The one-bar reading against the stored MAP type's, looked up by its code (the list is narrowed
// for some controllers); a type outside the records has none to compare and takes the window colour.
void EditFloat_CFG_Map_PressAdjPaint()
{
    const MAP_Type_Record *map_type = nullptr;
    for (const MAP_Type_Record &record : MAP_Types)
        if (record.Code == Config_Object.PS_Press_Type)
            map_type = &record;
    if (map_type)
        CFG_Paint_Edit(CFG_Pages()->EditFloat_CFG_Map_PressAdj, Config_Object.Pressure_1_Bar == map_type->Raw_1_Bar);
    else
        CFG_Paint_Window(CFG_Pages()->EditFloat_CFG_Map_PressAdj);
}

void EditFloat_CFG_PI_ML_FacPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (!ML_Boxes_Enabled())
        CFG_Paint_Window(f.EditFloat_CFG_PI_ML_Fac);
    else if (Enabled(f.Label_CFG_PI_ML_Fac))
        CFG_Paint_Edit(f.EditFloat_CFG_PI_ML_Fac, Config_Object.MAZDA_Factor_Inject == CFG_Default::MAZDA_Factor_Inject);
    else
        CFG_Paint_Face(f.EditFloat_CFG_PI_ML_Fac);
}

// The emergency count is painted while both its caption and the emergency switch's are enabled.
void EditFloat_CFG_EmerGasNumPGPaint()
{
    CFG_Page_Controls &f = *CFG_Pages();
    if (Enabled(f.Label_CFG_EmerGasNumPG) && Enabled(f.Label_CFG_EmerGasPG))
        CFG_Paint_Edit(f.EditFloat_CFG_EmerGasNumPG, Config_Object.GAS_Accident_Count == CFG_Default::GAS_Accident_Count);
    else
        CFG_Paint_Window(f.EditFloat_CFG_EmerGasNumPG);
}

void Button_CFG_TransmitClick()
{
    if (CFG_TMP_Table_Files_Check_All())
        CFG_Transmit(11);
}

void Button_CFG_ReceiveClick()
{
    Controller_Command_Request(12);
}

void CFG_Rows_Connect(CFG_Page_Controls &f)
{
    // The ordinary rows of the control table.
    CFG_Rows_Connect_Table();
    // Page 2.
    Edit(f.EditFloat_CFG_TVapPG, EditFloat_CFG_TVapPGChange);
    Edit(f.EditFloat_CFG_RpmPG, EditFloat_CFG_RpmPGChange);
    Edit(f.EditFloat_CFG_PrechTimePG, EditFloat_CFG_PrechTimePGChange);
    Edit(f.EditFloat_CFG_PrechTempPG, EditFloat_CFG_PrechTempPGChange);
    Box(f.CheckBox_CFG_EmerGasOnPG, CheckBox_CFG_EmerGasOnPGClick);
    Edit(f.EditFloat_CFG_EmerGasNumPG, EditFloat_CFG_EmerGasNumPGChange);
    Button(f.Button_CFG_EmerGasCntClearPG, Button_CFG_EmerGasCntClearPGClick);
    CFG_Over_Label(f.Label_CFG_EmerGasCntPG, {f.Edit_CFG_EmerGasCntPG});
    CFG_Over_Own_Hint(f.Button_CFG_EmerGasCntClearPG);
    // The injection kind's captions give their buttons the focus.
    for (const auto &[label, button] : {std::pair{f.Label_CFG_PI_Inj_Seq, f.RadioButton_CFG_PI_Inj_Seq},
                                        std::pair{f.Label_CFG_PI_Inj_Group, f.RadioButton_CFG_PI_Inj_Group},
                                        std::pair{f.Label_CFG_PI_Inj_Mono, f.RadioButton_CFG_PI_Inj_Mono}})
        if (QRadioButton *b = button)
            CFG_On_Click(label, [b] { b->setFocus(Qt::MouseFocusReason); });
    // The polarity pictures tick a box.
    if (f.CheckBox_CFG_PI_Polar_Pos && f.CheckBox_CFG_PI_Polar_Neg) {
        QCheckBox *pos = f.CheckBox_CFG_PI_Polar_Pos, *neg = f.CheckBox_CFG_PI_Polar_Neg;
        CFG_On_Click(f.Image_CFG_PI_Polarity, [pos, neg] { (pos->isChecked() ? neg : pos)->setChecked(true); });
        CFG_On_Click(f.Image_CFG_PI_Polar_Pos, [pos] { pos->setChecked(true); });
        CFG_On_Click(f.Image_CFG_PI_Polar_Neg, [neg] { neg->setChecked(true); });
    }
    CFG_Over_Label(f.Label_CFG_PI_Enrich_Press, {f.EditFloat_CFG_PI_Enrich_Press_Drop});
    Box(f.CheckBox_CFG_TempVapBreakOnPG, CheckBox_CFG_TempVapBreakOnPGClick);
    Combo(f.ComboBox_CFG_YWfuncPG, ComboBox_CFG_YWfuncPGChange);
    // Page 3.
    Edit(f.EditFloat_CFG_TVapGP, EditFloat_CFG_TVapGPChange);
    // Page 4.
    Box(f.CheckBox_CFG_GPG_RPM_PW_On, CheckBox_CFG_GPG_RPM_PW_OnClick);
    Box(f.CheckBox_CFG_GPG_RPM_IR_On, CheckBox_CFG_GPG_RPM_IR_OnClick);
    Edit(f.EditFloat_CFG_GPG_RPM_IR_Petrol, EditFloat_CFG_GPG_RPM_IR_PetrolChange);
    Edit(f.EditFloat_CFG_GPG_CutOff_Petrol, EditFloat_CFG_GPG_CutOff_PetrolChange);
    Box(f.CheckBox_CFG_GPG_BO_Group_On, CheckBox_CFG_GPG_BO_Group_OnClick);
    Box(f.CheckBox_CFG_GPG_BO_Valve_On, CheckBox_CFG_GPG_BO_Valve_OnClick);
    Box(f.CheckBox_CFG_GPG_PI, CheckBox_CFG_GPG_PIClick);
    const auto rpm = RPM_Edits();
    for (int k = 1; k <= 8; ++k)
        if (rpm[k])
            QObject::connect(rpm[k], &TSpinEditFloat::OnChange, rpm[k], [k] { GPG_RPM_Change(k); });
    const auto pi = f.GPG_PI_Edits();
    for (int k = 1; k <= 7; ++k)
        if (pi[k])
            QObject::connect(pi[k], &TSpinEditFloat::OnChange, pi[k], [k] { GPG_PI_Change(k); });
    // Page 5.
    Combo(f.ComboBox_CFG_GI_Type, ComboBox_CFG_GI_TypeChange);
    Edit(f.EditFloat_CFG_GI_Number, EditFloat_CFG_GI_NumberChange);
    Edit(f.EditFloat_CFG_GI_ImpStart, EditFloat_CFG_GI_ImpStartChange);
    Edit(f.EditFloat_CFG_GI_ImpDC, EditFloat_CFG_GI_ImpDCChange);
    UpDown_CFG_GI_ImpFreqConnect(f);
    Box(f.CheckBox_CFG_GI_PCM_On, CheckBox_CFG_GI_PCM_OnClick);
    if (f.RadioButton_CFG_GI_LPG)
        QObject::connect(f.RadioButton_CFG_GI_LPG, &QRadioButton::clicked, f.RadioButton_CFG_GI_LPG, [] { Gas_Kind_Click(true); });
    if (f.RadioButton_CFG_GI_CNG)
        QObject::connect(f.RadioButton_CFG_GI_CNG, &QRadioButton::clicked, f.RadioButton_CFG_GI_CNG, [] { Gas_Kind_Click(false); });
    // Page 6.
    if (f.CheckBox_CFG_PI_Polar_Pos)
        QObject::connect(f.CheckBox_CFG_PI_Polar_Pos, &QCheckBox::toggled, f.CheckBox_CFG_PI_Polar_Pos, [] { Polarity_Click(true); });
    if (f.CheckBox_CFG_PI_Polar_Neg)
        QObject::connect(f.CheckBox_CFG_PI_Polar_Neg, &QCheckBox::toggled, f.CheckBox_CFG_PI_Polar_Neg, [] { Polarity_Click(false); });
    for (QRadioButton *b : {f.RadioButton_CFG_PI_Inj_Seq, f.RadioButton_CFG_PI_Inj_Group, f.RadioButton_CFG_PI_Inj_Mono})
        if (b)
            QObject::connect(b, &QRadioButton::clicked, b, [] {
                if (Ready())
                    CFG_Injection_Type_Changed();
            });
    Box(f.CheckBox_CFG_PI_PairGas_On, CheckBox_CFG_PI_PairGas_OnClick);
    Edit(f.EditFloat_CFG_PI_Filter_Fac, EditFloat_CFG_PI_Filter_FacChange);
    Box(f.CheckBox_CFG_PI_Mazda_On, CheckBox_CFG_PI_Mazda_OnClick);
    Box(f.CheckBox_CFG_PI_Lanos_On, CheckBox_CFG_PI_Lanos_OnClick);
    Edit(f.EditFloat_CFG_PI_ML_Fac, EditFloat_CFG_PI_ML_FacChange);
    Box(f.CheckBox_CFG_PI_Valvetronic_ON, CheckBox_CFG_PI_Valvetronic_ONClick);
    Box(f.CheckBox_CFG_PI_Enrich_Power_On, CheckBox_CFG_PI_Enrich_Power_OnClick);
    Box(f.CheckBox_CFG_PI_Enrich_Press_On, CheckBox_CFG_PI_Enrich_Press_OnClick);
    Edit(f.EditFloat_CFG_PI_Enrich_Press_Drop, EditFloat_CFG_PI_Enrich_Press_DropChange);
    // Page 7.
    Box(f.CheckBox_CFG_Map_Record_On, CheckBox_CFG_Map_Record_OnClick);
    Edit(f.UpDown_CFG_SaveMap_Num, SaveMap_Store);
    Edit(f.UpDown_CFG_SaveMap_Period, SaveMap_Store);
    Box(f.CheckBox_CFG_DIC_TurnOn, CheckBox_CFG_DIC_TurnOnClick);
    Edit(f.EditFloat_DIC_Range, EditFloat_DIC_RangeChange);
    Edit(f.EditFloat_DIC_Sensitivity, EditFloat_DIC_SensitivityChange);
    Box(f.CheckBox_DIC_Adaptation_ON, CheckBox_DIC_Adaptation_ONClick);
    Box(f.CheckBox_DIC_Idle_Run_ON, CheckBox_DIC_Idle_Run_ONClick);
    Box(f.CheckBox_DIC_Power_ON, CheckBox_DIC_Power_ONClick);
    Button(f.Button_DIC_Factors_Clear, Button_DIC_Factors_ClearClick);
    // Page 8.
    Combo(f.ComboBox_CFG_Map_Type, ComboBox_CFG_Map_TypeChange);
    Box(f.CheckBox_CFG_LS_On, CheckBox_CFG_LS_OnClick);
    Box(f.CheckBox_CFG_CS_TurnOff_On, CheckBox_CFG_CS_TurnOff_OnClick);
    // Frame.
    Button(f.Button_CFG_Transmit, Button_CFG_TransmitClick);
    Button(f.Button_CFG_Receive, Button_CFG_ReceiveClick);
}

// The handlers that other windows run after they set the page's controls themselves (the
// interactive view's quick lists).
void Config_Editor_Implementation::ComboBox_CFG_GI_TypeChange() { ::ComboBox_CFG_GI_TypeChange(); }
void CFG_Handler_Gas_Kind(bool lpg_button)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (QRadioButton *button = f ? (lpg_button ? f->RadioButton_CFG_GI_LPG : f->RadioButton_CFG_GI_CNG) : nullptr)
        button->setChecked(true);
    else
        Config_Object.LPG_on = lpg_button;
    Gas_Kind_Click(lpg_button);
}

void Config_Editor_Implementation::RadioButton_CFG_GI_LPGClick() { CFG_Handler_Gas_Kind(true); }

void Config_Editor_Implementation::RadioButton_CFG_GI_CNGClick() { CFG_Handler_Gas_Kind(false); }

void CheckBox_CFG_EmerGasOnPGFill()
{
    if (QCheckBox *box = CFG_Pages()->CheckBox_CFG_EmerGasOnPG)
        box->setChecked(Config_Object.PG_GAS_Accident);
    EmerGas_Count_Enable();
}

void CheckBox_CFG_GI_Corr_OnFill()
{
    if (QCheckBox *box = CFG_Pages()->CheckBox_CFG_GI_Corr_On)
        box->setChecked(Config_Object.Inject_Corr);
    CFG_Enable_Rich_Count(Config_Object.Inject_Corr);
}

CFG_Injection_Kind CFG_Injection_Kind_Shown()
{
    // Controls that wait answer from the configuration, as their fill would tick the buttons.
    if (!CFG_Pages_Built() && Form_Orvix && Form_Orvix->CFG_Controls_Later) {
        const Config_Class &c = Config_Object;
        if (c.MonoInject)
            return CFG_Injection_Kind::Other;
        return c.NoSequentInject ? CFG_Injection_Kind::Group : CFG_Injection_Kind::Sequential;
    }
    CFG_Page_Controls *f = CFG_Pages();
    if (!f || !f->RadioButton_CFG_PI_Inj_Seq)
        return CFG_Injection_Kind::Unknown;
    if (Ticked(f->RadioButton_CFG_PI_Inj_Seq))
        return CFG_Injection_Kind::Sequential;
    if (Ticked(f->RadioButton_CFG_PI_Inj_Group))
        return CFG_Injection_Kind::Group;
    return CFG_Injection_Kind::Other;
}

void RadioButton_CFG_PI_Inj_GroupFill()
{
    if (QRadioButton *b = CFG_Pages()->RadioButton_CFG_PI_Inj_Group)
        b->setChecked(Config_Object.NoSequentInject && !Config_Object.MonoInject);
}

void RadioButton_CFG_PI_Inj_SeqFill()
{
    if (QRadioButton *b = CFG_Pages()->RadioButton_CFG_PI_Inj_Seq)
        b->setChecked(!Config_Object.NoSequentInject && !Config_Object.MonoInject);
}

void RadioButton_CFG_GI_LPGFill()
{
    CFG_Page_Controls &f = *CFG_Pages();
    // A firmware without natural gas greys its button: liquefied gas then.
    if (!(f.RadioButton_CFG_GI_CNG && f.RadioButton_CFG_GI_CNG->isEnabled()))
        Config_Object.LPG_on = true;
    if (f.RadioButton_CFG_GI_LPG)
        f.RadioButton_CFG_GI_LPG->setChecked(Config_Object.LPG_on);
}
