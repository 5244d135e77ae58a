// The change handlers of the configuration pages: each control's value into its configuration
// field, the parameter ID handed to the link, the default highlight and the hint; the ordering
// rules; the highlight table; the hints; the conversions.

#include "config/cfg_fill.h"
#include "config/cfg_handlers.h"
#include "config/cfg_handlers_connect.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_highlight.h"
#include "config/cfg_hints.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_store.h"
#include "config/config_types.h"
#include "config/master_captures_interface.h"

#include "core/globals.h"
#include "core/msg.h"
#include "core_ui/general_ui.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/sound_alerts.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/qt_print.h"
#include "support/main_window_test.h"
#include "support/mock_obd_page.h"
#include "link/config_editor_data.h"
#include "link/model_test_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <functional>
#include <memory>

namespace {

// Drives the real handlers through the controls of a real main window. Reset() gives a known
// configuration with nothing pending; a test then changes a control and looks at three results:
// the field in Config_Object, the IDs queued in CFG_Transfer and the look of the page.
class CfgHandlers : public Main_Window_Test<>
{
protected:
    // The type tables are built before the combo boxes are filled from them, and the handlers are
    // connected after that, so filling the lists cannot run a handler. Reset() comes last because
    // it needs the window as well as the lists.
    void SetUp() override
    {
        Fakes_Reset();
        // The temperature table of the stored sensor types: without it nothing is sent.
        tables.Write(0, {});
        Settings.Skin_On = false;
        // With this and Link_Connected set, a change is put on the pending list at once, and the
        // tests read that list through Pending().
        Settings.Send_Immediately = true;
        Link_Connected = true;
        FW_Ident = FW_Ident_Class{};
        Injector_Types_Build();
        MAP_Types_Build();
        Open_Main_Window();
        // The type lists as the editor's start-up fills them.
        QStringList prescaler;
        // Gives "1:1" to "1:10", so the combo box index is one less than the divider: index 2 is
        // "1:3".
        for (int k = 1; k <= 10; ++k)
            prescaler << QStringLiteral("1:%1").arg(k);
        CFG_Pages()->ComboBox_CFG_DividerRPM->addItems(prescaler);
        // Entry 0 of the type names is left out of the list, so combo box index n stands for name
        // n + 1. The row that chooses index 3 therefore expects Injector_Type_Names.value(4).
        CFG_Pages()->ComboBox_CFG_GI_Type->addItems(Injector_Type_Names.mid(1));
        CFG_Pages()->ComboBox_CFG_LS_Type->addItems(LS_Type_Names.mid(1));
        for (const auto &type : MAP_Types)
            CFG_Pages()->ComboBox_CFG_Map_Type->addItem(type.Name);
        CFG_Handlers_Connect();
        // Each hint label shows its own name as its hint.
        for (QLabel *label : form->findChildren<QLabel *>())
            if (label->objectName().startsWith(QLatin1String("Label_")))
                label->setToolTip(QStringLiteral("hint:") + label->objectName());
        Reset();
    }
    void TearDown() override
    {
        // Timers, pending list and queue are global and outlast the window. They are stopped and
        // emptied before it closes, so no transfer started by one test runs into the next.
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        CFG_Transfer = CFG_Transfer_State_Class{};
        Action_Queue_Clear();
        Link_Connected = false;
        Settings.Send_Immediately = false;
        Close_Main_Window();
        Fakes_Reset();
    }

    // Factory defaults in Config_Object and the controls showing them, nothing pending.
    void Reset()
    {
        // Marks the page as being filled, so a handler that runs during the reset neither sends
        // nor changes other fields. It is set back to true only after the controls show the new
        // values.
        CFG_Transfer.CFG_Controls_Ready = false;
        Config_Object = Config_Class{};
        CFG_Defaults();
        // These values replace or complete the defaults, because the tests count on them: four
        // cylinders, and the first real entry of each type list as the stored type.
        Config_Object.Inject_Num = 4;
        Config_Object.Inject_Type = Injector_Type_Names.value(1);
        Config_Object.PS_Press_Type = 1;
        Config_Object.Pressure_1_Bar = MAP_Types.first().Raw_1_Bar;
        Config_Object.Liambda_Type = LS_Type_Names.value(1);
        Config_Object.Inject_Period = 140;
        auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
        // The table is counted from 1. Its thresholds become 2500, 3000, 3500 and so on up to
        // 6000, 500 apart, which leaves room for a test to push one without reaching the next.
        for (int k = 1; k <= 8; ++k)
            table.RPM[k] = 2000 + 500 * k;
        const int cycles[8] = {7, 6, 5, 4, 3, 2, 2, 1};
        // The cycles array is counted from 0 and the table from 1, hence k - 1. The cycle counts
        // are 7, 6, 5, 4, 3, 2, 2, 1.
        for (int k = 1; k <= 8; ++k)
            table.Cyc[k] = cycles[k - 1];
        Fill();
        // An earlier row may have greyed controls. click() on a disabled button does nothing in
        // Qt, so a later row would fail for the wrong reason.
        for (QWidget *w : form->findChildren<QWidget *>())
            w->setEnabled(true);
        CFG_Transfer.CFG_Controls_Ready = true;
        // Emptied after the fill, so whatever a test finds on the list comes from its own action.
        CFG_Transfer.Pending_Count = 0;
        CFG_Timer_Transmit()->stop();
        Config_Editor_Data.CFG_Page_Lock = false;
        // The rows that expect no hint check that no text starting with "hint:" stands here; one
        // left from the row before would fail them.
        CFG_Pages()->Label_CFG_Hint->clear();
    }

    // The page controls from Config_Object, without their change events.
    void Fill()
    {
        // Reads Config_Object and never writes it. Controls missing from the tables below, such as
        // EditFloat_CFG_FilterRPM or CheckBox_CFG_PI_PairGas_On, are not touched and keep what
        // they showed.
        const Config_Class &c = Config_Object;
        // While muted, Set_Position() moves an edit without its change event. Otherwise the
        // ordering rules would push neighbouring values around halfway through the fill.
        Spin_Edits_Mute(form.get(), true);
        const std::pair<TSpinEditFloat *, int> edits[] = {
            {CFG_Pages()->EditFloat_CFG_TVapPG, c.PG_Temper},        {CFG_Pages()->EditFloat_CFG_PDiffPG, c.PG_Pressure},
            {CFG_Pages()->EditFloat_CFG_RpmPG, c.PG_RPM},            {CFG_Pages()->EditFloat_CFG_TimerPG, c.PG_Time},
            {CFG_Pages()->EditFloat_CFG_IgnDelPG, c.PG_Delay},       {CFG_Pages()->EditFloat_CFG_PrechTimePG, c.PG_Preheating_ms},
            {CFG_Pages()->EditFloat_CFG_PrechTempPG, c.PG_Preheating_Temp}, {CFG_Pages()->EditFloat_CFG_EmerGasNumPG, c.GAS_Accident_Count},
            {CFG_Pages()->EditFloat_CFG_PDiffLowGP, c.GP_Pressure},  {CFG_Pages()->EditFloat_CFG_TVapGP, c.GP_TempVap},
            {CFG_Pages()->EditFloat_CFG_TimerGP, c.GP_Time},         {CFG_Pages()->EditFloat_CFG_PDiffHighGP, c.GP_Pressure_High},
            {CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Petrol, c.GP_RPM_Petrol}, {CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Gas, c.GP_RPM_Gas},
            {CFG_Pages()->EditFloat_CFG_GPG_RPM_IR_Petrol, c.GP_RPM_Petrol_Idle}, {CFG_Pages()->EditFloat_CFG_GPG_CutOff_Petrol, c.GP_Cut_Off_Mode_Time},
            {CFG_Pages()->EditFloat_CFG_GPG_BO_PressH, c.Blow_Off_Press_High}, {CFG_Pages()->EditFloat_CFG_GPG_BO_PressL, c.Blow_Off_Press_Low},
            {CFG_Pages()->EditFloat_CFG_GPG_BO_Pulse, c.Blow_Off_Gas_Pulse}, {CFG_Pages()->EditFloat_CFG_GPG_BO_Period, c.Blow_Off_Gas_Period},
            {CFG_Pages()->EditFloat_CFG_Map_TVapRec, c.SaveMap_TempVap}, {CFG_Pages()->EditFloat_CFG_Map_RPM_From, c.SaveMap_RPM_From},
            {CFG_Pages()->EditFloat_CFG_Map_RPM_To, c.SaveMap_RPM_To}, {CFG_Pages()->EditFloat_CFG_GI_Range, c.Inject_Range},
            {CFG_Pages()->EditFloat_CFG_GI_Number, c.Inject_Num},    {CFG_Pages()->EditFloat_CFG_GI_CorrFac, c.Inject_Corr_Count},
            {CFG_Pages()->EditFloat_CFG_PI_ML_Fac, c.MAZDA_Factor_Inject}, {CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM, c.Enrichment_Petrol_RPM},
            {CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop, 90},   {CFG_Pages()->EditFloat_CFG_Map_PressAdj, c.Pressure_1_Bar},
        };
        for (const auto &[edit, value] : edits)
            edit->Set_Position(value);
        const auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
        TSpinEditFloat *rpm[] = {CFG_Pages()->UpDown_CFG_GPG_RPM_1, CFG_Pages()->UpDown_CFG_GPG_RPM_2, CFG_Pages()->UpDown_CFG_GPG_RPM_3, CFG_Pages()->UpDown_CFG_GPG_RPM_4,
                                 CFG_Pages()->UpDown_CFG_GPG_RPM_5, CFG_Pages()->UpDown_CFG_GPG_RPM_6, CFG_Pages()->UpDown_CFG_GPG_RPM_7, CFG_Pages()->UpDown_CFG_GPG_RPM_8};
        // There are seven cycle edits for eight table entries: the eighth entry has no control
        // here and stays at the 1 that Reset() stores.
        TSpinEditFloat *pi[] = {CFG_Pages()->UpDown_CFG_GPG_PI_1, CFG_Pages()->UpDown_CFG_GPG_PI_2, CFG_Pages()->UpDown_CFG_GPG_PI_3, CFG_Pages()->UpDown_CFG_GPG_PI_4,
                                CFG_Pages()->UpDown_CFG_GPG_PI_5, CFG_Pages()->UpDown_CFG_GPG_PI_6, CFG_Pages()->UpDown_CFG_GPG_PI_7};
        // The edit arrays are counted from 0, the table from 1.
        for (int k = 0; k < 8; ++k)
            rpm[k]->Set_Position(table.RPM[k + 1]);
        for (int k = 0; k < 7; ++k)
            pi[k]->Set_Position(table.Cyc[k + 1]);
        Spin_Edits_Mute(form.get(), false);
        // Two pairs come from one field each: the polarity boxes from Polarity_Pulse and the gas
        // kind buttons from LPG_on, so exactly one of each pair is ticked.
        const std::pair<QAbstractButton *, bool> boxes[] = {
            {CFG_Pages()->CheckBox_CFG_PrechOnPG, c.PG_Preheating},     {CFG_Pages()->CheckBox_CFG_EmerGasOnPG, c.PG_GAS_Accident},
            {CFG_Pages()->CheckBox_CFG_HotGasOnPG, c.PG_GAS_Hot_Engine}, {CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG, c.PG_TempVapBreak_ON},
            {CFG_Pages()->CheckBox_CFG_SoundOnGP, c.GP_Buzzer},        {CFG_Pages()->CheckBox_CFG_OpenInjOnGP, c.GP_Link},
            {CFG_Pages()->CheckBox_CFG_PDiffHighOnGP, c.GP_Pressure_High_ON}, {CFG_Pages()->CheckBox_CFG_SoundPetOnGP, c.Buzzer_Petrol_Mode_ON},
            {CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On, c.GP_RPM_Temp},  {CFG_Pages()->CheckBox_CFG_GPG_RPM_IR_On, c.GP_RPM_Petrol_Idle_ON},
            {CFG_Pages()->CheckBox_CFG_GPG_CutOff_On, c.GP_Cut_Off_Mode_Time_ON}, {CFG_Pages()->CheckBox_CFG_GPG_BO_On, c.Blow_Off_Mode_ON},
            {CFG_Pages()->CheckBox_CFG_GPG_PI, c.GPG_PET_RPM_On},      {CFG_Pages()->CheckBox_CFG_AFilterRPM, c.RPM_AutoFilter},
            {CFG_Pages()->CheckBox_CFG_GI_Season_On, c.Inject_Auto},   {CFG_Pages()->CheckBox_CFG_PI_Filter_On, c.Petrol_Filter_ON},
            {CFG_Pages()->CheckBox_CFG_PI_Mazda_On, c.MAZDA_ON_Inject}, {CFG_Pages()->CheckBox_CFG_PI_Lanos_On, c.LANOS_ON_Inject},
            {CFG_Pages()->CheckBox_CFG_Map_Record_On, c.Save_Map},     {CFG_Pages()->CheckBox_CFG_DIC_TurnOn, c.Auto_Corr_MAP},
            {CFG_Pages()->CheckBox_CFG_LS_On, c.Liambda_Sensor},       {CFG_Pages()->CheckBox_CFG_CS_TurnOff_On, c.Sensor_OFF},
            {CFG_Pages()->CheckBox_CFG_PI_Polar_Pos, c.Polarity_Pulse}, {CFG_Pages()->CheckBox_CFG_PI_Polar_Neg, !c.Polarity_Pulse},
            {CFG_Pages()->CheckBox_CFG_PI_Enrich_Power_On, c.Enrichment_Petrol_ON}, {CFG_Pages()->CheckBox_CFG_PI_Enrich_Press_On, c.CFG_PI_Extra_ON},
            {CFG_Pages()->RadioButton_CFG_GI_LPG, c.LPG_on},           {CFG_Pages()->RadioButton_CFG_GI_CNG, !c.LPG_on},
            {CFG_Pages()->RadioButton_CFG_CS_On, c.Check_Sensors},
        };
        for (const auto &[box, on] : boxes) {
            // blockSignals() returns the former state, and that is what gets restored, so a box
            // that was already blocked stays blocked.
            const bool muted = box->blockSignals(true);
            box->setChecked(on);
            box->blockSignals(muted);
        }
    }

    // Copies only the first Pending_Count entries, in the order they were queued; whatever stands
    // behind them in the array is stale.
    QList<int> Pending() const
    {
        QList<int> ids;
        for (int i = 0; i < CFG_Transfer.Pending_Count; ++i)
            ids << CFG_Transfer.Pending_IDs[i];
        return ids;
    }

    // An unknown name gives an invalid QColor, which equals no valid colour, so a misspelt control
    // fails a highlight check instead of passing it.
    QColor Background(const char *name) const
    {
        auto *w = form->findChild<QWidget *>(QLatin1String(name));
        return w ? w->palette().color(QPalette::Window) : QColor();
    }

    model_test::Temp_Tables tables;
};

// Returns nullptr when the name is missing or belongs to a control of another class; Set() checks
// for that before using it.
TSpinEditFloat *Spin(TForm_Orvix &f, const char *name)
{
    return f.findChild<TSpinEditFloat *>(QLatin1String(name));
}

// One row of the handler table: what the technician does, the field it must give, the ID the link
// gets first (0: none), whether the control is then highlighted, and the label whose hint shows.
struct Row
{
    // Names the control whose background is checked and labels the failure messages; the action
    // itself carries its own copy of the name.
    const char *control;
    std::function<void(TForm_Orvix &)> act;
    std::function<bool(const Config_Class &)> field;
    // Compared with the first pending ID only. Some actions queue more than one, because a handler
    // may change a second control whose own handler sends as well.
    int id;
    // False means "not checked", not "must be plain": the test looks at the background only when
    // this is true.
    bool highlighted;
    // With nullptr the hint line must not show any label's hint.
    const char *hint;
};

// Builds the action now and runs it later against the form passed in, so the table can be set up
// before any window exists. The name is kept as a pointer, which is sound for the string literals
// used here. A failed ASSERT_NE ends only the lambda.
std::function<void(TForm_Orvix &)> Set(const char *name, int value)
{
    return [name, value](TForm_Orvix &f) {
        TSpinEditFloat *e = Spin(f, name);
        ASSERT_NE(e, nullptr) << name;
        e->Set_Position(value);
    };
}

// click() goes the way of a user's click, signals included. It flips a check box, so such a row
// expects the opposite of the default; a radio button it ticks.
std::function<void(TForm_Orvix &)> Toggle(const char *name)
{
    return [name](TForm_Orvix &f) {
        auto *b = f.findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
}

// Qt emits textActivated only for a choice made by the user, not for setCurrentIndex(), so the
// signal is emitted by hand to run the handler.
std::function<void(TForm_Orvix &)> Choose(const char *name, int index)
{
    return [name, index](TForm_Orvix &f) {
        auto *c = f.findChild<QComboBox *>(QLatin1String(name));
        ASSERT_NE(c, nullptr) << name;
        c->setCurrentIndex(index);
        emit c->textActivated(c->currentText());
    };
}

// Wraps an expression over c into a predicate. It is evaluated when the test calls it, after the
// action, so it may use type lists that are still empty when the table itself is built.
#define FIELD(expr) [](const Config_Class &c) { return (expr); }

// The rows do not depend on each other, as the page is reset before each one. A toggle row expects
// the opposite of the value after Reset(), so a changed default needs its row changed too. Some
// fields hold more than the typed number: UpDown_CFG_SaveMap_Num keeps its value above the lowest
// four bits of Period_Save_Map, so 10 is stored as 160 plus whatever those bits hold.
const Row Rows[] = {
    // Petrol to gas.
    {"EditFloat_CFG_TVapPG", Set("EditFloat_CFG_TVapPG", 45), FIELD(c.PG_Temper == 45), 65, true, "Label_CFG_TVapPG"},
    {"EditFloat_CFG_PDiffPG", Set("EditFloat_CFG_PDiffPG", 9), FIELD(c.PG_Pressure == 9), 66, true, "Label_CFG_PDiffPG"},
    {"EditFloat_CFG_RpmPG", Set("EditFloat_CFG_RpmPG", 1500), FIELD(c.PG_RPM == 1500), 67, true, "Label_CFG_RpmPG"},
    {"EditFloat_CFG_TimerPG", Set("EditFloat_CFG_TimerPG", 30), FIELD(c.PG_Time == 30), 82, true, "Label_CFG_TimerPG"},
    {"EditFloat_CFG_IgnDelPG", Set("EditFloat_CFG_IgnDelPG", 12), FIELD(c.PG_Delay == 12), 92, true, "Label_CFG_IgnDelPG"},
    {"CheckBox_CFG_PrechOnPG", Toggle("CheckBox_CFG_PrechOnPG"), FIELD(!c.PG_Preheating), 82, true, nullptr},
    {"EditFloat_CFG_PrechTimePG", Set("EditFloat_CFG_PrechTimePG", 20), FIELD(c.PG_Preheating_ms == 20), 155, true,
     "Label_CFG_PrechTimePG"},
    {"EditFloat_CFG_PrechTempPG", Set("EditFloat_CFG_PrechTempPG", 40), FIELD(c.PG_Preheating_Temp == 40), 173, true,
     "Label_CFG_PrechTimePG"},
    {"CheckBox_CFG_EmerGasOnPG", Toggle("CheckBox_CFG_EmerGasOnPG"), FIELD(!c.PG_GAS_Accident), 159, true, nullptr},
    {"EditFloat_CFG_EmerGasNumPG", Set("EditFloat_CFG_EmerGasNumPG", 3), FIELD(c.GAS_Accident_Count == 3), 164, true,
     "Label_CFG_EmerGasNumPG"},
    {"CheckBox_CFG_HotGasOnPG", Toggle("CheckBox_CFG_HotGasOnPG"), FIELD(c.PG_GAS_Hot_Engine), 159, true, nullptr},
    {"CheckBox_CFG_TempVapBreakOnPG", Toggle("CheckBox_CFG_TempVapBreakOnPG"),
     FIELD(c.PG_TempVapBreak_ON && c.Check_Sensors && !c.Sensor_OFF), 82, true, nullptr},
    {"EditFloat_CFG_YWfuncDelPG", Set("EditFloat_CFG_YWfuncDelPG", 50), FIELD(c.PG_YW_Delay == 50), 135, false,
     "Label_CFG_YWfuncDelPG"},
    {"EditFloat_CFG_YWfuncImpPG", Set("EditFloat_CFG_YWfuncImpPG", 60), FIELD(c.PG_YW_Impulse == 60), 135, false,
     "Label_CFG_YWfuncImpPG"},
    // Gas to petrol.
    {"EditFloat_CFG_PDiffLowGP", Set("EditFloat_CFG_PDiffLowGP", 4), FIELD(c.GP_Pressure == 4), 66, true, "Label_CFG_PDiffLowGP"},
    {"EditFloat_CFG_TVapGP", Set("EditFloat_CFG_TVapGP", 10), FIELD(c.GP_TempVap == 10), 156, true, "Label_CFG_TVapGP"},
    {"EditFloat_CFG_TimerGP", Set("EditFloat_CFG_TimerGP", 20), FIELD(c.GP_Time == 20), 69, true, "Label_CFG_TimerGP"},
    {"CheckBox_CFG_SoundOnGP", Toggle("CheckBox_CFG_SoundOnGP"), FIELD(!c.GP_Buzzer), 84, true, nullptr},
    {"CheckBox_CFG_OpenInjOnGP", Toggle("CheckBox_CFG_OpenInjOnGP"), FIELD(c.GP_Link), 159, true, nullptr},
    {"CheckBox_CFG_PDiffHighOnGP", Toggle("CheckBox_CFG_PDiffHighOnGP"), FIELD(!c.GP_Pressure_High_ON), 159, false, nullptr},
    {"EditFloat_CFG_PDiffHighGP", Set("EditFloat_CFG_PDiffHighGP", 40), FIELD(c.GP_Pressure_High == 40), 165, true,
     "Label_CFG_PDiffHighGP"},
    {"CheckBox_CFG_SoundPetOnGP", Toggle("CheckBox_CFG_SoundPetOnGP"), FIELD(!c.Buzzer_Petrol_Mode_ON), 85, false, nullptr},
    // Gas, petrol, gas.
    {"CheckBox_CFG_GPG_RPM_PW_On", Toggle("CheckBox_CFG_GPG_RPM_PW_On"), FIELD(c.GP_RPM_Temp), 92, true, nullptr},
    {"EditFloat_CFG_GPG_RPM_PW_Petrol", Set("EditFloat_CFG_GPG_RPM_PW_Petrol", 6000), FIELD(c.GP_RPM_Petrol == 6000), 130,
     false, "Label_CFG_GPG_RPM_PW_Petrol"},
    {"EditFloat_CFG_GPG_RPM_PW_Gas", Set("EditFloat_CFG_GPG_RPM_PW_Gas", 3000), FIELD(c.GP_RPM_Gas == 3000), 130, false,
     "Label_CFG_GPG_RPM_PW_Gas"},
    {"CheckBox_CFG_GPG_RPM_IR_On", Toggle("CheckBox_CFG_GPG_RPM_IR_On"), FIELD(c.GP_RPM_Petrol_Idle_ON), 159, true, nullptr},
    {"EditFloat_CFG_GPG_RPM_IR_Petrol", Set("EditFloat_CFG_GPG_RPM_IR_Petrol", 900), FIELD(c.GP_RPM_Petrol_Idle == 900), 67,
     false, "Label_CFG_GPG_RPM_IR_Petrol"},
    {"CheckBox_CFG_GPG_CutOff_On", Toggle("CheckBox_CFG_GPG_CutOff_On"), FIELD(c.GP_Cut_Off_Mode_Time_ON), 159, true, nullptr},
    {"EditFloat_CFG_GPG_CutOff_Petrol", Set("EditFloat_CFG_GPG_CutOff_Petrol", 30), FIELD(c.GP_Cut_Off_Mode_Time == 30), 167,
     false, "Label_CFG_GPG_CutOff_Petrol"},
    {"CheckBox_CFG_GPG_BO_On", Toggle("CheckBox_CFG_GPG_BO_On"), FIELD(c.Blow_Off_Mode_ON), 170, true, nullptr},
    {"CheckBox_CFG_GPG_BO_Group_On", Toggle("CheckBox_CFG_GPG_BO_Group_On"), FIELD(c.Blow_Off_Full_Group_ON), 170, false, nullptr},
    {"CheckBox_CFG_GPG_BO_Valve_On", Toggle("CheckBox_CFG_GPG_BO_Valve_On"), FIELD(c.Blow_Off_Valve_ON), 170, false, nullptr},
    {"EditFloat_CFG_GPG_BO_PressH", Set("EditFloat_CFG_GPG_BO_PressH", 40), FIELD(c.Blow_Off_Press_High == 40), 170, false,
     "Label_CFG_GPG_BO_PressH"},
    {"EditFloat_CFG_GPG_BO_PressL", Set("EditFloat_CFG_GPG_BO_PressL", 15), FIELD(c.Blow_Off_Press_Low == 15), 170, false,
     "Label_CFG_GPG_BO_PressL"},
    {"EditFloat_CFG_GPG_BO_Pulse", Set("EditFloat_CFG_GPG_BO_Pulse", 120), FIELD(c.Blow_Off_Gas_Pulse == 120), 170, false,
     "Label_CFG_GPG_BO_Pulse"},
    {"EditFloat_CFG_GPG_BO_Period", Set("EditFloat_CFG_GPG_BO_Period", 160), FIELD(c.Blow_Off_Gas_Period == 160), 170, false,
     "Label_CFG_GPG_BO_Period"},
    {"CheckBox_CFG_GPG_PI", Toggle("CheckBox_CFG_GPG_PI"), FIELD(c.GPG_PET_RPM_On), 174, false, nullptr},
    // RPM signal.
    {"EditFloat_CFG_SourceRPM", Set("EditFloat_CFG_SourceRPM", 40), FIELD(c.RPM_Sensitiv == 40), 128, false, nullptr},
    {"CheckBox_CFG_AFilterRPM", Toggle("CheckBox_CFG_AFilterRPM"), FIELD(!c.RPM_AutoFilter), 92, true, nullptr},
    {"EditFloat_CFG_FilterRPM", Set("EditFloat_CFG_FilterRPM", 20), FIELD(c.RPM_Filter == 20), 129, false, "Label_CFG_FilterRPM"},
    {"ComboBox_CFG_DividerRPM", Choose("ComboBox_CFG_DividerRPM", 2), FIELD(c.RPM_Source == QLatin1String("1:3")), 69, false,
     nullptr},
    // Gas injectors.
    {"ComboBox_CFG_GI_Type", Choose("ComboBox_CFG_GI_Type", 3), FIELD(c.Inject_Type == Injector_Type_Names.value(4)), 70, false,
     nullptr},
    {"EditFloat_CFG_GI_Number", Set("EditFloat_CFG_GI_Number", 6), FIELD(c.Inject_Num == 6), 70, false, "Label_CFG_GI_Number"},
    {"EditFloat_CFG_GI_Range", Set("EditFloat_CFG_GI_Range", 25), FIELD(c.Inject_Range == 25), 71, true, "Label_CFG_GI_Range"},
    {"EditFloat_CFG_GI_MinInj", Set("EditFloat_CFG_GI_MinInj", 3000), FIELD(c.Inject_Min == 3000), 177, false,
     "Label_CFG_GI_MinInj"},
    {"EditFloat_CFG_GI_ImpStart", Set("EditFloat_CFG_GI_ImpStart", 6000),
     FIELD(c.Inject_Start == 6000 && c.Inject_Start_2 == 6000), 72, true, "Label_CFG_GI_ImpStart"},
    {"EditFloat_CFG_GI_ImpDC", Set("EditFloat_CFG_GI_ImpDC", 50), FIELD(c.Inject_Duty > 0), 73, false, "Label_CFG_GI_ImpPWM"},
    {"CheckBox_CFG_GI_PCM_On", Toggle("CheckBox_CFG_GI_PCM_On"), FIELD(c.Inject_PMC), 159, true, nullptr},
    {"EditFloat_CFG_GI_PCM_Fac", Set("EditFloat_CFG_GI_PCM_Fac", 20), FIELD(c.Inject_Accelerator == 20), 0, false,
     "Label_CFG_GI_PCM_Fac"},
    {"CheckBox_CFG_GI_SC_On", Toggle("CheckBox_CFG_GI_SC_On"), FIELD(c.Inject_SC), 159, true, nullptr},
    {"CheckBox_CFG_GI_Corr_On", Toggle("CheckBox_CFG_GI_Corr_On"), FIELD(c.Inject_Corr), 159, true, nullptr},
    {"EditFloat_CFG_GI_CorrFac", Set("EditFloat_CFG_GI_CorrFac", 3000), FIELD(c.Inject_Corr_Count == 3000), 163, false,
     "Label_CFG_GI_CorrFac"},
    {"CheckBox_CFG_GI_Season_On", Toggle("CheckBox_CFG_GI_Season_On"), FIELD(!c.Inject_Auto), 92, true, nullptr},
    {"EditFloat_CFG_GI_Season", Set("EditFloat_CFG_GI_Season", 30), FIELD(c.Inject_AutoTempGas == 30), 158, true,
     "Label_CFG_GI_Season"},
    {"RadioButton_CFG_GI_CNG", Toggle("RadioButton_CFG_GI_CNG"), FIELD(!c.LPG_on), 92, false, nullptr},
    // Petrol injection.
    {"CheckBox_CFG_PI_Polar_Pos", Toggle("CheckBox_CFG_PI_Polar_Pos"), FIELD(c.Polarity_Pulse), 82, false, nullptr},
    {"CheckBox_CFG_PI_PairGas_On", Toggle("CheckBox_CFG_PI_PairGas_On"), FIELD(c.Petrol_Pass_ON), 92, false, nullptr},
    {"CheckBox_CFG_PI_Filter_On", Toggle("CheckBox_CFG_PI_Filter_On"), FIELD(!c.Petrol_Filter_ON), 92, true, nullptr},
    {"EditFloat_CFG_PI_Filter", Set("EditFloat_CFG_PI_Filter", 1500), FIELD(c.Petrol_Filter == 1500), 89, false,
     "Label_CFG_PI_Filter"},
    {"EditFloat_CFG_PI_Filter_Fac", Set("EditFloat_CFG_PI_Filter_Fac", 60), FIELD(c.Petrol_Filter_Factor == 60), 167, true,
     "Label_CFG_PI_Filter_Fac"},
    {"CheckBox_CFG_PI_Mazda_On", Toggle("CheckBox_CFG_PI_Mazda_On"), FIELD(c.MAZDA_ON_Inject), 159, true, nullptr},
    {"CheckBox_CFG_PI_Lanos_On", Toggle("CheckBox_CFG_PI_Lanos_On"), FIELD(c.LANOS_ON_Inject), 84, true, nullptr},
    {"EditFloat_CFG_PI_ML_Fac", Set("EditFloat_CFG_PI_ML_Fac", 120), FIELD(c.MAZDA_Factor_Inject == 120), 164, true,
     "Label_CFG_PI_Mazda"},
    {"CheckBox_CFG_PI_Start_Stop_Engine_ON", Toggle("CheckBox_CFG_PI_Start_Stop_Engine_ON"), FIELD(c.CFG_PI_Start_Stop_ON), 86,
     false, nullptr},
    {"CheckBox_CFG_PI_RPM_GI_Close_ON", Toggle("CheckBox_CFG_PI_RPM_GI_Close_ON"), FIELD(c.CFG_GI_Closed_ON), 86, false, nullptr},
    {"CheckBox_CFG_PI_Enrich_Power_On", Toggle("CheckBox_CFG_PI_Enrich_Power_On"),
     FIELD(c.Enrichment_Petrol_ON && c.Enrichment_Petrol_RPM == 1000), 169, true, nullptr},
    {"EditFloat_CFG_PI_Enrich_Power_RPM", Set("EditFloat_CFG_PI_Enrich_Power_RPM", 2000), FIELD(c.Enrichment_Petrol_RPM == 2000),
     168, false, "Label_CFG_PI_Enrich_Power_RPM"},
    {"EditFloat_CFG_PI_Enrich_Power_Time", Set("EditFloat_CFG_PI_Enrich_Power_Time", 150), FIELD(c.Enrichment_Petrol_mls == 150),
     169, false, "Label_CFG_PI_Enrich_Power_Time"},
    {"CheckBox_CFG_PI_Enrich_Press_On", Toggle("CheckBox_CFG_PI_Enrich_Press_On"),
     FIELD(c.CFG_PI_Extra_ON && c.Enrichment_Petrol_RPM == 90), 169, false, nullptr},
    {"EditFloat_CFG_PI_Enrich_Press_Drop", Set("EditFloat_CFG_PI_Enrich_Press_Drop", 100), FIELD(c.Enrichment_Petrol_RPM == 100),
     168, false, "Label_CFG_PI_Enrich_Press"},
    // Map recording and adaptation. Unticked with the adaptation off, the cleared flag still goes out.
    {"CheckBox_CFG_Map_Record_On", Toggle("CheckBox_CFG_Map_Record_On"), FIELD(!c.Save_Map), 82, true, nullptr},
    {"EditFloat_CFG_Map_TVapRec", Set("EditFloat_CFG_Map_TVapRec", 60), FIELD(c.SaveMap_TempVap == 60), 91, true,
     "Label_CFG_Map_TVapRec"},
    {"EditFloat_CFG_Map_RPM_From", Set("EditFloat_CFG_Map_RPM_From", 2000), FIELD(c.SaveMap_RPM_From == 2000), 132, true,
     "Label_CFG_Map_RPM_From"},
    {"EditFloat_CFG_Map_RPM_To", Set("EditFloat_CFG_Map_RPM_To", 3000), FIELD(c.SaveMap_RPM_To == 3000), 132, true,
     "Label_CFG_Map_RPM_To"},
    {"UpDown_CFG_SaveMap_Num", Set("UpDown_CFG_SaveMap_Num", 10), FIELD((c.Period_Save_Map >> 4) == 10), 0, false, nullptr},
    {"CheckBox_CFG_Map_Fixed_Petrol_ON", Toggle("CheckBox_CFG_Map_Fixed_Petrol_ON"), FIELD(c.CFG_Map_Fixed_Petrol_ON), 86, false,
     nullptr},
    {"CheckBox_CFG_DIC_TurnOn", Toggle("CheckBox_CFG_DIC_TurnOn"), FIELD(c.Auto_Corr_MAP && c.Save_Map), 92, false, nullptr},
    {"EditFloat_DIC_Vacuum", Set("EditFloat_DIC_Vacuum", 40), FIELD(c.OBD_Vacuum == 40), 178, false, "Label_DIC_Vacuum"},
    {"EditFloat_DIC_Range", Set("EditFloat_DIC_Range", 20), FIELD(c.OBD_Range == 20), 174, false, "Label_DIC_Range"},
    {"EditFloat_DIC_Sensitivity", Set("EditFloat_DIC_Sensitivity", 15), FIELD(c.OBD_Sensitiv == 15), 174, false,
     "Label_DIC_Sensitivity"},
    {"EditFloat_DIC_Idle_Run", Set("EditFloat_DIC_Idle_Run", 35), FIELD(c.OBD_Idle_Run == 35), 176, false,
     "Label_DIC_Idle_Run"},
    // Without the power-mode firmware the adaptation switches travel in 85 (both on by default).
    {"CheckBox_DIC_Adaptation_ON", Toggle("CheckBox_DIC_Adaptation_ON"), FIELD(!c.DIC_Adaptation_ON), 85, false, nullptr},
    {"CheckBox_DIC_Idle_Run_ON", Toggle("CheckBox_DIC_Idle_Run_ON"), FIELD(!c.DIC_Idle_Run_ON), 85, false, nullptr},
    {"CheckBox_DIC_Power_ON", Toggle("CheckBox_DIC_Power_ON"), FIELD(c.DIC_Power_ON), 174, false, nullptr},
    // Sensors.
    {"ComboBox_CFG_Map_Type", Choose("ComboBox_CFG_Map_Type", 1), FIELD(c.PS_Press_Type == 2 && c.Pressure_1_Bar == 1316), 90,
     false, "Label_CFG_Map_Type"},
    {"EditFloat_CFG_Map_PressAdj", Set("EditFloat_CFG_Map_PressAdj", 1400), FIELD(c.Pressure_1_Bar == 1400), 90, true,
     "Label_CFG_Map_PressAdj"},
    {"CheckBox_CFG_LS_On", Toggle("CheckBox_CFG_LS_On"), FIELD(c.Liambda_Sensor), 82, false, nullptr},
    {"ComboBox_CFG_LS_Type", Choose("ComboBox_CFG_LS_Type", 2), FIELD(c.Liambda_Type == LS_Type_Names.value(3)), 79, false,
     nullptr},
    {"CheckBox_CFG_CS_TurnOff_On", Toggle("CheckBox_CFG_CS_TurnOff_On"), FIELD(c.Sensor_OFF && !c.PG_TempVapBreak_ON), 82, true,
     nullptr},
};

TEST_F(CfgHandlers, EveryRowStoresSendsHighlightsAndHints)
{
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    for (const Row &row : Rows) {
        SCOPED_TRACE(row.control);
        // Needed before each row, since a handler can move neighbouring values, grey controls and
        // leave a hint behind.
        Reset();
        row.act(*form);
        EXPECT_TRUE(row.field(Config_Object));
        const QList<int> ids = Pending();
        // Id 0 means the change is stored but must queue nothing at all.
        if (row.id == 0) {
            EXPECT_TRUE(ids.isEmpty()) << ids.value(0);
        } else {
            // value(0) gives 0 for an empty list. No row reaching this point expects 0, so an
            // action that sent nothing fails here without an index error.
            EXPECT_EQ(ids.value(0), row.id);
        }
        if (row.highlighted) {
            EXPECT_EQ(Background(row.control), highlight);
        }
        if (row.hint) {
            EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:") + QLatin1String(row.hint));
        } else {
            EXPECT_FALSE(CFG_Pages()->Label_CFG_Hint->text().startsWith(QLatin1String("hint:"))) << CFG_Pages()->Label_CFG_Hint->text().toStdString();
        }
    }
}

// The Valvetronic box picks the virtual RPM source that goes with it (by voltage when ticked, by
// pressure when not) and stores it; the big family's physical signal is left as it is.
TEST_F(CfgHandlers, TheValvetronicBoxPicksItsRPMSource)
{
    // The firmware identity has to be set before the source list is built, because the list
    // depends on it; the three entries asserted below are the kinds the cases use.
    FW_Ident.FW_Version_Number = 687;
    FW_Ident.FW_Byte_Order_Flag = true;
    RPM_Source_List_Build();
    QComboBox *source = CFG_Pages()->ComboBox_CFG_SourceRPM;
    ASSERT_EQ(source->count(), 3);
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_PI_Valvetronic_ON;
    struct Case
    {
        int shown;   // the source kind shown before
        bool tick;
        // Kind 1 is the physical signal, 2 the virtual one by pressure and 3 the virtual one by
        // voltage. The first two cases switch between the virtual kinds, the last two show that
        // the physical one stays whatever the box does.
        int picked;  // the kind shown and stored after
    } cases[] = {{2, true, 3}, {3, false, 2}, {1, true, 1}, {1, false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + (c.tick ? " ticked" : " unticked"));
        Reset();
        {
            // The opposite state is set with the signals off. The later setChecked(c.tick) is then
            // a real change and runs the handler; setting a state the box already has would emit
            // nothing.
            const QSignalBlocker quiet(box);
            box->setChecked(!c.tick);
        }
        // Looked up by the kind stored as item data, not by position, so the order of the list
        // does not matter.
        source->setCurrentIndex(source->findData(c.shown));
        box->setChecked(c.tick);
        EXPECT_EQ(source->currentData().toInt(), c.picked);
        EXPECT_EQ(Config_Object.RPM_Virtual, c.picked != 1);
        EXPECT_EQ(Config_Object.RPM_Engine_OFF_VOLT, c.picked == 3);
        EXPECT_EQ(Config_Object.RPM_Engine_OFF_VAC, c.picked == 2);
        // Holds for the physical signal too: its kind does not change, but the parameter still
        // goes out.
        EXPECT_TRUE(Pending().contains(128));
    }
    FW_Ident = FW_Ident_Class{};
}

// The Valvetronic box sets the auto-calibration's program: the progressive program by its display
// name when ticked, the choice the program box shows when unticked.
TEST_F(CfgHandlers, TheValvetronicBoxChoosesTheCalibrationProgram)
{
    using ::testing::Return;
    auto &acb = Fake_Calibration().Calibration_Program_Choice;
    // The added "shown:" tells a translated name from the raw key, so passing "Progressive" on
    // directly would not satisfy the expectation.
    ON_CALL(acb, ACB_Script_Name).WillByDefault([](const QString &key) { return QStringLiteral("shown:") + key; });
    ON_CALL(acb, ACB_Type_Shown).WillByDefault(Return(QStringLiteral("Fast calibration")));
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_PI_Valvetronic_ON;
    {
        // Starts from an unticked box without running the handler, which would otherwise call the
        // mock before the expectations are set.
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    {
        ::testing::InSequence order;
        // The sequence fixes the order: the progressive program on ticking, then the text reported
        // by ACB_Type_Shown() on unticking.
        EXPECT_CALL(acb, ACB_Type_Select(QStringLiteral("shown:Progressive")));
        EXPECT_CALL(acb, ACB_Type_Select(QStringLiteral("Fast calibration")));
    }
    box->setChecked(true);
    EXPECT_TRUE(Config_Object.CFG_PI_Valvetronic_ON);
    box->setChecked(false);
    EXPECT_FALSE(Config_Object.CFG_PI_Valvetronic_ON);
    ::testing::Mock::VerifyAndClearExpectations(&acb);
}

// While the page is being filled a box handler keeps its own flag and sends nothing.
TEST_F(CfgHandlers, FillingSendsNothingAndChangesNoOtherField)
{
    // The state during a fill. setChecked() still emits its signal, so the handlers run and have
    // to hold back by themselves.
    CFG_Transfer.CFG_Controls_Ready = false;
    CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG->setChecked(true);
    CFG_Pages()->CheckBox_CFG_PI_Mazda_On->setChecked(true);
    EXPECT_TRUE(Config_Object.PG_TempVapBreak_ON);
    EXPECT_TRUE(Config_Object.MAZDA_ON_Inject);
    Config_Object.Sensor_OFF = true;
    // Unticked first and then ticked, so the handler is certain to run with the box ticked
    // whatever state it had before.
    CFG_Pages()->CheckBox_CFG_CS_TurnOff_On->setChecked(false);
    CFG_Pages()->CheckBox_CFG_CS_TurnOff_On->setChecked(true);
    // Outside a fill, ticking this box clears the flag, as its row in the table expects.
    EXPECT_TRUE(Config_Object.PG_TempVapBreak_ON) << "no cascade while filling";
    EXPECT_TRUE(Pending().isEmpty());
    EXPECT_FALSE(CFG_Timer_Transmit()->isActive());
}

// The ordering rules, with the examples of the handlers' description.
TEST_F(CfgHandlers, SwitchingPressuresAndTemperaturesKeepTheirOrder)
{
    // Lowering the petrol-to-gas pressure to 0.5 bar with the gas-to-petrol one at 0.6 bar.
    Config_Object.GP_Pressure = 6;
    // The starting values are set muted, so the rule under test is triggered by the single change
    // that follows and not by the preparation.
    Spin_Edits_Mute(form.get(), true);
    CFG_Pages()->EditFloat_CFG_PDiffLowGP->Set_Position(6);
    CFG_Pages()->EditFloat_CFG_PDiffPG->Set_Position(8);
    Spin_Edits_Mute(form.get(), false);
    // Pressures count in tenths of a bar. 5 is below the stored 6, so the other one must drop to 5
    // - 1 = 4, both in the configuration and in its control.
    CFG_Pages()->EditFloat_CFG_PDiffPG->Set_Position(5);
    EXPECT_EQ(Config_Object.PG_Pressure, 5);
    EXPECT_EQ(Config_Object.GP_Pressure, 4);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffLowGP->Position(), 4);
    EXPECT_TRUE(Config_Editor_Data.CFG_Page_Lock) << "the petrol-to-gas pressure locks the paging";
    // Raising the gas-to-petrol pressure to 0.8 bar with the petrol-to-gas one at 0.8 bar.
    Reset();
    Config_Object.PG_Pressure = 8;
    Spin_Edits_Mute(form.get(), true);
    CFG_Pages()->EditFloat_CFG_PDiffPG->Set_Position(8);
    Spin_Edits_Mute(form.get(), false);
    // Equality already breaks the rule: with both at 8 the petrol-to-gas pressure moves up to 9.
    CFG_Pages()->EditFloat_CFG_PDiffLowGP->Set_Position(8);
    EXPECT_EQ(Config_Object.GP_Pressure, 8);
    EXPECT_EQ(Config_Object.PG_Pressure, 9);
    // The gas-to-petrol temperature at the petrol-to-gas one raises the latter by one degree.
    Reset();
    // Each of the two temperatures gives way to the one just typed: 30 here pushes the other up to
    // 31, and 15 typed into the other edit below pushes this one down to 14.
    CFG_Pages()->EditFloat_CFG_TVapGP->Set_Position(30);
    EXPECT_EQ(Config_Object.GP_TempVap, 30);
    EXPECT_EQ(Config_Object.PG_Temper, 31);
    // The petrol-to-gas temperature at or below the gas-to-petrol one lowers the latter below it.
    Reset();
    CFG_Pages()->EditFloat_CFG_TVapPG->Set_Position(15);
    EXPECT_EQ(Config_Object.PG_Temper, 15);
    EXPECT_EQ(Config_Object.GP_TempVap, 14);
    // Equal map-recording bounds move the other bound one step away.
    Reset();
    // The step is 100 rpm. "From" lands on the stored 3500, so "to" moves up to 3600; in the
    // mirrored case "to" at 1500 moves "from" down to 1400.
    CFG_Pages()->EditFloat_CFG_Map_RPM_From->Set_Position(3500);
    EXPECT_EQ(Config_Object.SaveMap_RPM_To, 3600);
    Reset();
    CFG_Pages()->EditFloat_CFG_Map_RPM_To->Set_Position(1500);
    EXPECT_EQ(Config_Object.SaveMap_RPM_From, 1400);
    // "To" lowered onto "from" at the lowest RPM both allow: "from" cannot go lower, so "to" stays a
    // step above it (an empty range would record nothing).
    Reset();
    Spin_Edits_Mute(form.get(), true);
    CFG_Pages()->EditFloat_CFG_Map_RPM_From->Set_Position(1100);
    CFG_Pages()->EditFloat_CFG_Map_RPM_To->Set_Position(1200);
    Spin_Edits_Mute(form.get(), false);
    CFG_Pages()->EditFloat_CFG_Map_RPM_To->Set_Position(1100);
    EXPECT_EQ(Config_Object.SaveMap_RPM_From, 1100);
    EXPECT_EQ(Config_Object.SaveMap_RPM_To, 1200);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_Map_RPM_To->Position(), 1200);
    // A "from" above "to" is accepted.
    Reset();
    // For this pair only equal bounds are corrected: 4000 to 3500 stays as typed. A stricter check
    // in the handler would break this case.
    CFG_Pages()->EditFloat_CFG_Map_RPM_From->Set_Position(4000);
    EXPECT_EQ(Config_Object.SaveMap_RPM_From, 4000);
    EXPECT_EQ(Config_Object.SaveMap_RPM_To, 3500);
    // Blow-off pressures: equal bounds push the other one a step.
    Reset();
    // The step is 1 here: with the high pressure at 20 the low one becomes 19.
    CFG_Pages()->EditFloat_CFG_GPG_BO_PressH->Set_Position(20);
    EXPECT_EQ(Config_Object.Blow_Off_Press_Low, 19);
    // Petrol-by-RPM switch points: the gas point stays below the petrol point.
    Reset();
    // 5000 reaches the stored petrol point, which moves on by one step of 100.
    CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Gas->Set_Position(5000);
    EXPECT_EQ(Config_Object.GP_RPM_Petrol, 5100);
}

TEST_F(CfgHandlers, TableThresholdsPushEachOtherAlongTheRow)
{
    // A reference to the live table, so the checks below see what the handler stored.
    auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
    // Thresholds 3500 and 4000 at 3 and 4, 4100 at 5: raising 3 to 4000 pushes 4 to 4100 and 5 on.
    table.RPM[5] = 4100;
    Spin_Edits_Mute(form.get(), true);
    CFG_Pages()->UpDown_CFG_GPG_RPM_5->Set_Position(4100);
    Spin_Edits_Mute(form.get(), false);
    // Traced: point 4 also stands at 4000 and goes to 4100; that meets point 5 at 4100, which goes
    // to 4200; point 6 at 5000 is far enough away and ends the chain.
    CFG_Pages()->UpDown_CFG_GPG_RPM_3->Set_Position(4000);
    EXPECT_EQ(table.RPM[3], 4000);
    EXPECT_EQ(table.RPM[4], 4100);
    EXPECT_EQ(table.RPM[5], 4200);
    EXPECT_EQ(table.RPM[6], 5000);
    EXPECT_EQ(table.Cyc[8], 1) << "the sixteenth entry is always 1";
    // The table travels as a whole under one ID, so three moved points still leave a single entry.
    EXPECT_EQ(Pending(), (QList<int>{34}));
    // The long hint of pair 3.
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), CFG_GPG_Hint_Long(3));
    // The threshold in the hint is the new one, so the text has to be composed after the value is
    // stored.
    EXPECT_TRUE(CFG_GPG_Hint_Long(3).contains(QStringLiteral(" 4000. ")));
    // Lowering point 6 to point 5 lowers point 5 and the ones before it as needed.
    CFG_Pages()->UpDown_CFG_GPG_RPM_6->Set_Position(4200);
    // Continues from the values left above and runs the chain downwards: 6 at 4200 meets 5, which
    // goes to 4100, then 4 to 4000 and 3 to 3900; point 2 at 3000 is not reached.
    EXPECT_EQ(table.RPM[6], 4200);
    EXPECT_EQ(table.RPM[5], 4100);
    EXPECT_EQ(table.RPM[4], 4000);
    EXPECT_EQ(table.RPM[3], 3900);
    EXPECT_EQ(table.RPM[2], 3000);
    // A cycle count: store and the short hint.
    CFG_Pages()->UpDown_CFG_GPG_PI_2->Set_Position(9);
    EXPECT_EQ(table.Cyc[2], 9);
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), CFG_GPG_Hint_Short(2));
}

// Stands for the remote view: counts the captures and keeps the points each one saw.
class Recorded_Captures final : public Master_Captures_Interface
{
public:
    // Copies the table at the moment of the call, which shows whether the capture comes after the
    // store. The list is cleared first, so after several calls it holds the points of the last
    // one.
    void Viewer_Capture_RPM() override
    {
        ++Captures;
        const auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
        Points.clear();
        for (int k = 1; k <= 8; ++k)
            Points << table.RPM[k];
    }
    int Captures = 0;
    QList<int> Points;
};

TEST_F(CfgHandlers, StoredRPMPointsAreCapturedForTheClientOnlyInMasterMode)
{
    Recorded_Captures captures;
    // Register() hands back the object registered before. It is put back at the end of the test,
    // as the global would otherwise keep pointing at a local that no longer exists.
    Master_Captures_Interface *const previous = Master_Captures.Register(&captures);
    for (const bool master : {false, true}) {
        SCOPED_TRACE(master ? "master" : "installer");
        Reset();
        Action_Queue_Clear();
        // Assigning a fresh object resets the counter and the points while the registered address
        // stays the same.
        captures = Recorded_Captures();
        // Switched on only around the two changes, so the next round's reset does not run in
        // master mode.
        Master_Mode = master;
        CFG_Pages()->UpDown_CFG_GPG_RPM_3->Set_Position(4000); // pushes 4 to 4100
        CFG_Pages()->UpDown_CFG_GPG_PI_2->Set_Position(9);
        Master_Mode = false;
        if (master) {
            // One capture for the threshold and one for the cycle count at least. Pushing point 4
            // may add another, so the exact number is left open.
            EXPECT_GE(captures.Captures, 2) << "every store of the points is captured";
            // The values from Reset() with point 3 at 4000 and point 4 pushed to 4100; point 5 at
            // 4500 is not reached.
            EXPECT_EQ(captures.Points, (QList<int>{2500, 3000, 4000, 4100, 4500, 5000, 5500, 6000}))
                << "the capture sees the points just stored";
        } else {
            EXPECT_EQ(captures.Captures, 0);
        }
        EXPECT_EQ(Pending(), (QList<int>{34})) << "the change goes its usual way as well";
        EXPECT_EQ(Action_Queue.Count, 0);
    }
    Master_Captures.Register(previous);
}

TEST_F(CfgHandlers, CylinderCountSevenIsNeverKept)
{
    struct Case { int previous, typed, kept; };
    // A 7 turns into 8 when the count was 6 and into 6 when it was 8, so stepping through the
    // control passes over it in both directions. Typed over a 4 it becomes 6 as well. Other counts
    // such as 5 are taken as they are.
    for (const Case c : {Case{6, 7, 8}, Case{8, 7, 6}, Case{4, 7, 6}, Case{4, 5, 5}}) {
        // Mind the argument order: the typed count comes first here, while the struct lists the
        // previous one first.
        EXPECT_EQ(CFG_Cylinders_Typed(c.typed, c.previous), c.kept) << c.previous << " " << c.typed;
        Reset();
        // The handler takes the previous count from the configuration, so it has to be stored
        // before the edit is changed.
        Config_Object.Inject_Num = c.previous;
        CFG_Pages()->EditFloat_CFG_GI_Number->Set_Position(c.typed);
        EXPECT_EQ(Config_Object.Inject_Num, c.kept);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Number->Position(), c.kept);
    }
}

TEST(CfgConversions, FullCylinderTimeToCount)
{
    struct Case { int hundredths, etalon; };
    // The expected counts fit about 0.5365 per hundredth, rounded to the nearest: 100 gives 53.65
    // and so 54, while 12000 gives 6438. A negative time counts as 0.
    for (const Case c : {Case{0, 0}, Case{100, 54}, Case{1000, 537}, Case{12000, 6438}, Case{-5, 0}})
        EXPECT_EQ(GLS_Full_Cylinder_Etalon(c.hundredths), c.etalon) << c.hundredths;
}

TEST_F(CfgHandlers, MazdaAndLanosExcludeEachOtherAndBothReachTheLink)
{
    // Ticked through its handler, which queues an ID; the list is emptied afterwards so that just
    // the effect of the Mazda click is counted.
    CFG_Pages()->CheckBox_CFG_PI_Lanos_On->setChecked(true);
    CFG_Transfer.Pending_Count = 0;
    CFG_Pages()->CheckBox_CFG_PI_Mazda_On->click();
    EXPECT_TRUE(Config_Object.MAZDA_ON_Inject);
    EXPECT_FALSE(Config_Object.LANOS_ON_Inject);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Lanos_On->isChecked());
    // Both boxes use this factor edit, so unticking Lanos in the cascade must not leave it greyed.
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_PI_ML_Fac->isEnabled());
    // The order shows the sequence inside the click: the unticked Lanos box sends its 84 first,
    // then the Mazda box its own 159.
    EXPECT_EQ(Pending(), (QList<int>{84, 159})) << "the cascade sends both parameters";
}

// The season switch greys its temperature while it is unticked; its caption stays as it is. (Off
// the line: a change sent looks for the temperature tables, which give the gas sensor's controls
// back.)
TEST_F(CfgHandlers, SeasonSwitchGreysItsTemperatureWhileUnticked)
{
    Link_Connected = false;
    QCheckBox *box = CFG_Pages()->CheckBox_CFG_GI_Season_On;
    // Unticked without its handler, so the first round of the loop is a real change to ticked.
    const bool muted = box->blockSignals(true);
    box->setChecked(false);
    box->blockSignals(muted);
    // The third round checks that the temperature edit comes back after it has been greyed.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "ticked" : "unticked");
        box->setChecked(on);
        EXPECT_EQ(Config_Object.Inject_Auto, on);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled(), on);
        EXPECT_TRUE(CFG_Pages()->Label_CFG_GI_Season->isEnabled());
    }
}

TEST_F(CfgHandlers, EnrichmentModesShareOneWord)
{
    // (A level that offers both: elsewhere the enrichment by pressure stays as it is.)
    FW_Ident.FW_Version_Number = 384;
    Spin_Edits_Mute(form.get(), true);
    // Each mode's edit keeps its own number, 2500 and 120, while Enrichment_Petrol_RPM holds just
    // the value of the active mode. Switching modes must load the word again from the right edit.
    CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM->Set_Position(2500);
    CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop->Set_Position(120);
    Spin_Edits_Mute(form.get(), false);
    // The pressure mode is on beforehand, so the click on the power box also has to switch it off.
    CFG_Pages()->CheckBox_CFG_PI_Enrich_Press_On->setChecked(true);
    CFG_Pages()->CheckBox_CFG_PI_Enrich_Power_On->click();
    EXPECT_TRUE(Config_Object.Enrichment_Petrol_ON);
    EXPECT_FALSE(Config_Object.CFG_PI_Extra_ON);
    EXPECT_EQ(Config_Object.Enrichment_Petrol_RPM, 2500);
    CFG_Pages()->CheckBox_CFG_PI_Enrich_Press_On->click();
    EXPECT_TRUE(Config_Object.CFG_PI_Extra_ON);
    EXPECT_FALSE(Config_Object.Enrichment_Petrol_ON);
    EXPECT_EQ(Config_Object.Enrichment_Petrol_RPM, 120);
}

TEST_F(CfgHandlers, GasKindSetsFactorsAndSoundThresholds)
{
    CFG_Pages()->RadioButton_CFG_GI_CNG->click();
    EXPECT_FALSE(Config_Object.LPG_on);
    // The gas kind carries its own alarm limits for the differential pressure: 100 and 300 for
    // CNG, 70 and 200 for LPG. Switching back must restore the LPG pair.
    EXPECT_EQ(Sound.Sound_Param[Sound_Low_DiffPress_Event], 100);
    EXPECT_EQ(Sound.Sound_Param[Sound_High_DiffPress_Event], 300);
    EXPECT_EQ(Config_Object.Infl_TempGas_S, 10);
    CFG_Pages()->RadioButton_CFG_GI_LPG->click();
    EXPECT_TRUE(Config_Object.LPG_on);
    EXPECT_EQ(Sound.Sound_Param[Sound_Low_DiffPress_Event], 70);
    EXPECT_EQ(Sound.Sound_Param[Sound_High_DiffPress_Event], 200);
    // Two clicks leave one entry: an ID that is already waiting is not queued again.
    EXPECT_EQ(Pending(), (QList<int>{92}));
}

// Another window (the interactive view's quick list) choosing the gas kind ticks the page's button of
// that kind and runs its handler, as a click on it does.
TEST_F(CfgHandlers, GasKindChosenElsewhereTicksItsButtonAndRunsItsHandler)
{
    // The argument follows LPG_on: false chooses CNG, true LPG.
    CFG_Handler_Gas_Kind(false);
    EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_GI_CNG->isChecked());
    EXPECT_FALSE(CFG_Pages()->RadioButton_CFG_GI_LPG->isChecked());
    EXPECT_FALSE(Config_Object.LPG_on);
    EXPECT_EQ(Sound.Sound_Param[Sound_High_DiffPress_Event], 300);
    CFG_Handler_Gas_Kind(true);
    EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_GI_LPG->isChecked());
    EXPECT_TRUE(Config_Object.LPG_on);
    EXPECT_EQ(Sound.Sound_Param[Sound_High_DiffPress_Event], 200);
    EXPECT_EQ(Pending(), (QList<int>{92}));
}

// The injection kind other windows read is the one the page's buttons show, whatever the
// configuration holds; the fill ticks the buttons as the configuration says.
TEST_F(CfgHandlers, InjectionKindShownIsThePagesButtons)
{
    struct Case
    {
        const char *name;
        bool no_sequent, mono;
        CFG_Injection_Kind shown;
    };
    const Case cases[] = {
        {"sequential", false, false, CFG_Injection_Kind::Sequential},
        {"group", true, false, CFG_Injection_Kind::Group},
        {"mono", false, true, CFG_Injection_Kind::Other},
        {"mono over group", true, true, CFG_Injection_Kind::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Config_Object.NoSequentInject = c.no_sequent;
        Config_Object.MonoInject = c.mono;
        // Ticks the buttons from the two fields. Mono wins when both are set, as the last case
        // shows.
        CFG_To_Controls();
        EXPECT_EQ(CFG_Injection_Kind_Shown(), c.shown);
        // The buttons, not the fields, are what counts.
        Config_Object.NoSequentInject = !c.no_sequent;
        // The field has just been inverted without a new fill, so an answer read from the
        // configuration would differ from c.shown.
        EXPECT_EQ(CFG_Injection_Kind_Shown(), c.shown);
    }
    // Without the page there are no buttons to read and the answer is Unknown. TearDown() closes
    // the window a second time, so closing has to allow that.
    Close_Main_Window();
    EXPECT_EQ(CFG_Injection_Kind_Shown(), CFG_Injection_Kind::Unknown);
}

// Turning the learned-map adaptation on greys the OBD switches of a controller without the OBD
// module, turning it off enables them; with the module they are left alone.
TEST_F(CfgHandlers, AdaptationSwitchGreysTheOBDSwitchesWithoutTheModule)
{
    std::vector<bool> enabled;
    // The action refers to a local vector, so it has to be removed from the mock before the test
    // returns; the last statement of the test does that.
    ON_CALL(Fake_Diagnostics().Diagnostics_Config_Page, OBD_Controls_Enable).WillByDefault([&](bool on) { enabled.push_back(on); });
    for (bool module : {false, true}) {
        SCOPED_TRACE(module ? "module" : "no module");
        enabled.clear();
        FW_Ident.FW_OBD_Module_Flag = module;
        CFG_Pages()->CheckBox_CFG_DIC_TurnOn->setEnabled(true);
        // Unticked to begin with, so the first click switches the adaptation on and the second
        // off. That gives the expected calls false, then true, or none at all with the module.
        CFG_Pages()->CheckBox_CFG_DIC_TurnOn->setChecked(false);
        CFG_Pages()->CheckBox_CFG_DIC_TurnOn->click();
        CFG_Pages()->CheckBox_CFG_DIC_TurnOn->click();
        EXPECT_EQ(enabled, module ? std::vector<bool>{} : (std::vector<bool>{false, true}));
    }
    ::testing::Mock::VerifyAndClear(&Fake_Diagnostics().Diagnostics_Config_Page);
}

// Turning the adaptation on switches the OBD correction off: both switches of the OBD page unticked
// and both fields cleared; turning it off leaves them.
TEST_F(CfgHandlers, AdaptationOnSwitchesTheOBDPageOff)
{
    ::testing::NiceMock<Mock_OBD_Page> page;
    int unticks = 0;
    ON_CALL(page, Switches_Untick).WillByDefault([&] { ++unticks; });
    CFG_Pages()->CheckBox_CFG_DIC_TurnOn->setEnabled(true);
    CFG_Pages()->CheckBox_CFG_DIC_TurnOn->setChecked(false);
    // Both fields are set by hand, so the click has something to clear.
    Config_Object.OBD_ON = Config_Object.OBD_Corr_ON = true;
    CFG_Pages()->CheckBox_CFG_DIC_TurnOn->click();
    EXPECT_EQ(unticks, 1);
    EXPECT_FALSE(Config_Object.OBD_ON);
    EXPECT_FALSE(Config_Object.OBD_Corr_ON);
    // Set once more after the first click cleared them; otherwise "left as they are" could not be
    // told from "cleared again".
    Config_Object.OBD_ON = Config_Object.OBD_Corr_ON = true;
    CFG_Pages()->CheckBox_CFG_DIC_TurnOn->click();
    EXPECT_EQ(unticks, 1) << "turning it off leaves the switches";
    EXPECT_TRUE(Config_Object.OBD_ON && Config_Object.OBD_Corr_ON);
}

TEST_F(CfgHandlers, PolarityKeepsExactlyOneBoxTicked)
{
    // The negative box is ticked at the start, since Reset() gives it the opposite of
    // Polarity_Pulse. Ticking the positive one has to untick it.
    CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->click();
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->isChecked());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Polar_Neg->isChecked());
    EXPECT_TRUE(Config_Object.Polarity_Pulse);
    CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->click(); // unticking the only ticked box ticks it again
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->isChecked());
    EXPECT_TRUE(Config_Object.Polarity_Pulse);
    CFG_Pages()->CheckBox_CFG_PI_Polar_Neg->click();
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->isChecked());
    EXPECT_FALSE(Config_Object.Polarity_Pulse);
    // Three clicks on two boxes share one parameter, so it waits in the list only once.
    EXPECT_EQ(Pending(), (QList<int>{82}));
}

TEST_F(CfgHandlers, RefusedTypeTextShowsTheStoredType)
{
    // On a combo box that is not editable, setCurrentText() can only select an existing entry, so
    // an unknown text would never reach the handler.
    CFG_Pages()->ComboBox_CFG_LS_Type->setEditable(true);
    CFG_Pages()->ComboBox_CFG_LS_Type->setCurrentText(QStringLiteral("no such type"));
    emit CFG_Pages()->ComboBox_CFG_LS_Type->textActivated(CFG_Pages()->ComboBox_CFG_LS_Type->currentText());
    EXPECT_EQ(Config_Object.Liambda_Type, LS_Type_Names.value(1));
    // The refused text must not stay visible, or the page would show a type that is not the stored
    // one.
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_LS_Type->currentText(), LS_Type_Names.value(1));
    EXPECT_TRUE(Pending().isEmpty());
}

// A controller without the MAP type codes knows its sensor by the one-bar reading: a reading typed
// into its edit shows the type it belongs to at once (the last type when none is near), and sends it.
TEST_F(CfgHandlers, OneBarReadingShowsItsMapTypeAgain)
{
    // States the precondition: with the empty firmware identity from SetUp() the level is not
    // reached, so the type is found by the reading.
    ASSERT_FALSE(FW_Level(84));
    const struct
    {
        int reading;
        // 1316 is the exact reading of the second list entry, the same value the table's row for
        // that combo box expects. 1320 is only 4 away from it and already belongs to another type,
        // so the match has to pick the nearer one. 1500 is near none and falls to the last entry.
        const char *shown;
    } cases[] = {{1500, "ANOTHER"}, {1316, "MAP 5 pin"}, {1320, "MAP 4 pin"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reading);
        // Emptied in each round, so the 90 found below was sent by this reading and not by an
        // earlier one.
        CFG_Transfer.Pending_Count = 0;
        CFG_Pages()->EditFloat_CFG_Map_PressAdj->Set_Position(c.reading);
        EXPECT_EQ(Config_Object.Pressure_1_Bar, c.reading);
        EXPECT_EQ(CFG_Pages()->ComboBox_CFG_Map_Type->currentText(), QLatin1String(c.shown));
        EXPECT_TRUE(Pending().contains(90));
    }
}

TEST_F(CfgHandlers, TransmitAsksTheTableCheckFirst)
{
    Settings.All_Togetheer = false;
    Button_CFG_TransmitClick();
    // The car-ID write goes first when the car file changed since the controller got it.
    std::uint8_t first = Action_Queue_Take();
    // Takes the next entry when the optional car-ID write comes first, so the check holds in both
    // situations.
    if (first == 7)
        first = Action_Queue_Take();
    EXPECT_EQ(first, 11);
    // Removes the temperature table file; the second click must then queue nothing and name the
    // file in its message.
    QFile::remove(Program_Dir + QLatin1Char('/') + Dat_File_Name);
    Button_CFG_TransmitClick();
    EXPECT_EQ(Action_Queue.Count, 0) << "nothing is written while a temperature table is missing";
    EXPECT_TRUE(MSG_Text.contains(Dat_File_Name)) << MSG_Text.toStdString();
    // Closes the message the refused click opened, so it does not stay up for later tests.
    MSG_Close();
}

// ---- Highlighting -----------------------------------------------------------------------------------

TEST_F(CfgHandlers, HighlightFollowsTheDefaultsAndTheFirmware)
{
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    const QColor window = Color_To_QColor(Color_Window_System);
    CFG_Defaults_Highlight();
    EXPECT_EQ(Background("EditFloat_CFG_TVapPG"), window);
    // The resting colour depends on the kind of control: check boxes go back to the button face,
    // edits to the window colour.
    EXPECT_EQ(Background("CheckBox_CFG_GI_Corr_On"), Color_To_QColor(Color_Button_Face));
    // Duty 560 is the default of the big family and a change on the small one.
    struct Case { bool big; int duty; bool changed; };
    // The default duty depends on the family: 560 with the byte order flag and 280 without it. The
    // same number is therefore plain in one case and highlighted in the other, and all four
    // combinations are tried.
    for (const Case c : {Case{true, 560, false}, Case{false, 560, true}, Case{false, 280, false}, Case{true, 280, true}}) {
        FW_Ident.FW_Byte_Order_Flag = c.big;
        Config_Object.Inject_Duty = c.duty;
        CFG_Defaults_Highlight();
        EXPECT_EQ(Background("EditFloat_CFG_GI_ImpDC"), c.changed ? highlight : window) << c.big << " " << c.duty;
    }
    // The acceleration cycles are compared with 2000, and only while their box is ticked.
    Config_Object.Inject_Corr_Count = 5;
    // With its signals blocked the box changes without its handler, so the colour seen is the work
    // of CFG_Defaults_Highlight() alone.
    CFG_Pages()->CheckBox_CFG_GI_Corr_On->blockSignals(true);
    CFG_Pages()->CheckBox_CFG_GI_Corr_On->setChecked(false);
    CFG_Defaults_Highlight();
    // 5 differs from 2000, but with the box unticked the value has no effect and must stay plain.
    EXPECT_EQ(Background("EditFloat_CFG_GI_CorrFac"), window);
    CFG_Pages()->CheckBox_CFG_GI_Corr_On->setChecked(true);
    CFG_Defaults_Highlight();
    EXPECT_EQ(Background("EditFloat_CFG_GI_CorrFac"), highlight);
    Config_Object.Inject_Corr_Count = 2000;
    CFG_Defaults_Highlight();
    EXPECT_EQ(Background("EditFloat_CFG_GI_CorrFac"), window);
}

TEST_F(CfgHandlers, SkinPaintsTheControlsSoNothingIsRepainted)
{
    const QColor before = Background("EditFloat_CFG_TVapPG");
    Settings.Skin_On = true;
    // Differs from the default, so without a skin the edit would be highlighted; the last check,
    // with the skin off again, confirms it.
    Config_Object.PG_Temper = 99;
    CFG_Defaults_Highlight();
    EXPECT_EQ(Background("EditFloat_CFG_TVapPG"), before);
    Settings.Skin_On = false;
    CFG_Defaults_Highlight();
    EXPECT_EQ(Background("EditFloat_CFG_TVapPG"), Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG)));
}

// ---- Hints --------------------------------------------------------------------------------------------

TEST_F(CfgHandlers, HintLeavesExactlyThatLabelOpaque)
{
    Hint_Show_Label(CFG_Pages()->Label_CFG_TVapPG);
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:Label_CFG_TVapPG"));
    // Counts over the whole list of hint labels, so a label left opaque by an earlier hint makes
    // the sum exceed 1. Names not found on the form are passed over.
    int opaque = 0;
    for (const char *name : CFG_Hint_Label_Names())
        if (auto *label = form->findChild<QLabel *>(QLatin1String(name)))
            opaque += label->autoFillBackground() ? 1 : 0;
    EXPECT_EQ(opaque, 1);
    EXPECT_TRUE(CFG_Pages()->Label_CFG_TVapPG->autoFillBackground());
    // A free text belongs to no label, so the label marked before has to lose its opaque
    // background.
    Hint_Show_Text(QStringLiteral("free text"));
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("free text"));
    EXPECT_FALSE(CFG_Pages()->Label_CFG_TVapPG->autoFillBackground());
    // Pins the length of the list; adding or removing a hint label means changing this number as
    // well.
    EXPECT_EQ(CFG_Hint_Label_Names().size(), 130u);
    // The hint labels take colour item 57.
    CFG_Labels_Colour();
    EXPECT_EQ(CFG_Pages()->Label_CFG_RpmPG->palette().color(QPalette::Window), Color_To_QColor(Color_Get(Color_MSG_Selected_CFG)));
}

TEST_F(CfgHandlers, CaptionClicksAndMouseOverHints)
{
    form->show();
    // A caption toggles its check box (the handler runs).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once and does not take over the event, so the one press on the stack
    // can be sent to several labels.
    QCoreApplication::sendEvent(CFG_Pages()->Label_CFG_HotGasOnPG, &press);
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_HotGasOnPG->isChecked());
    EXPECT_TRUE(Config_Object.PG_GAS_Hot_Engine);
    // The high differential pressure caption does nothing while its box is disabled.
    CFG_Pages()->CheckBox_CFG_PDiffHighOnGP->setEnabled(false);
    // The state is remembered instead of assumed, as the check is that the press changes nothing.
    const bool high = CFG_Pages()->CheckBox_CFG_PDiffHighOnGP->isChecked();
    QCoreApplication::sendEvent(CFG_Pages()->Label_CFG_PDiffHighGP, &press);
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_PDiffHighOnGP->isChecked(), high);
    // A radio caption ticks its button.
    QCoreApplication::sendEvent(CFG_Pages()->Label_CFG_GI_CNG, &press);
    EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_GI_CNG->isChecked());
    EXPECT_FALSE(Config_Object.LPG_on);
    // The mouse over an edit shows its label's hint; the preheating edits share one.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(CFG_Pages()->EditFloat_CFG_RpmPG, &enter);
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:Label_CFG_RpmPG"));
    QCoreApplication::sendEvent(CFG_Pages()->EditFloat_CFG_PrechTempPG, &enter);
    // The temperature edit shows the hint of the time label. This is the exception to the one
    // opaque label: both preheating captions are marked.
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:Label_CFG_PrechTimePG"));
    EXPECT_TRUE(CFG_Pages()->Label_CFG_PrechTimePG->autoFillBackground());
    EXPECT_TRUE(CFG_Pages()->Label_CFG_PrechTempPG->autoFillBackground());
    // Composed hints of the petrol-by-RPM table.
    QCoreApplication::sendEvent(CFG_Pages()->UpDown_CFG_GPG_RPM_8, &enter);
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), CFG_GPG_Hint_RPM_8());
    // 5500 is the seventh threshold from Reset(), not the eighth: the hint of the last point names
    // the one before it.
    EXPECT_TRUE(CFG_GPG_Hint_RPM_8().endsWith(QStringLiteral(" 5500")));
    QCoreApplication::sendEvent(CFG_Pages()->UpDown_CFG_GPG_PI_4, &enter);
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), CFG_GPG_Hint_Short(4));
    // The hints are put together from label hints and table values; the 4000 is the fourth
    // threshold, 2000 + 500 * 4.
    EXPECT_EQ(CFG_GPG_Hint_Short(4), QStringLiteral("hint:Label_CFG_GPG_PI_Hint 4 hint:Label_CFG_GPG_GI_Hint 4000"));
    QCoreApplication::sendEvent(CFG_Pages()->Label_CFG_GPG_only_Gas, &enter);
    // The range that runs on gas alone is described by the first threshold, 2500 after Reset().
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:Label_CFG_GPG_RPM_1 2500"));
    EXPECT_TRUE(CFG_Pages()->Label_CFG_GPG_only_Gas->autoFillBackground());
}

} // namespace
