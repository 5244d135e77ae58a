// The configuration editor as the layers below it see it: its part of the start-up, the page
// switching, the gas buttons of the indicator column, the temperature-table check and the level
// sensor types; every other routine of the editor is a stand-in that does nothing.

#include "config/config_standins.h"

#include "config/car_registry.h"
#include "config/cfg_highlight.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_init.h"
#include "config/config_routines.h"

#include "core/lng.h"
#include "core/msg.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "config/config_forms.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

// An edit field of the main window (other than the two key-catching edits of the diagrams) has the
// input focus; a float spin edit is an edit field.
bool CFG_Edit_Focused()
{
    // `isAncestorOf` also needs both widgets in the same window, so an edit in a separate dialog
    // does not count. With no focus, or before the main window exists, the answer is false.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !Form_Orvix || !Form_Orvix->isAncestorOf(focus))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(focus);
    if (!edit)
        return false;
    // The two excluded edits are recognised by object name, so renaming either one in the form
    // makes it count as an ordinary edit field here.
    return edit->objectName() != QLatin1String("Edit_CLB_Key") && edit->objectName() != QLatin1String("Edit_FAC_Key");
}

// The buttons are looked up afresh on each call, so the result follows buttons added to or deleted
// from the panel. `findChildren` searches every depth, which makes a button placed anywhere inside
// `Panel_GEN_GI` part of the group. Without the form or the panel the list is empty and the
// callers' loops do nothing.
QList<QAbstractButton *> Cylinder_Gas_Buttons()
{
    if (!Form_Orvix || !Form_Orvix->Panel_GEN_GI)
        return {};
    return Form_Orvix->Panel_GEN_GI->findChildren<QAbstractButton *>();
}

// Switches `Button_GEN_GI` and the panel's buttons together. Checked states are left alone, so a
// column that is disabled and enabled again shows the same buttons down.
void Gas_Buttons_Enable(bool on)
{
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setEnabled(on);
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        b->setEnabled(on);
}

// Not a pure query: it also brings `Button_GEN_GI` in line with the panel, down when at least one
// panel button is down, released when none is or the panel is empty. With buttons up, down, up the
// result is true and `Button_GEN_GI` goes down. `setChecked` emits `toggled` on a change but not
// `clicked`.
bool Gas_Buttons_Any_Down()
{
    bool any = false;
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        any = any || b->isChecked();
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setChecked(any);
    return any;
}

// The opposite direction to Gas_Buttons_Any_Down: one state is imposed on `Button_GEN_GI` and on
// each panel button, whatever they showed before.
void Gas_Buttons_Set_Down(bool down)
{
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setChecked(down);
    for (QAbstractButton *b : Cylinder_Gas_Buttons())
        b->setChecked(down);
}

// The three temperature tables: a missing one is named with the message that blocks every
// configuration write.
bool TMP_Table_Files_Check_All()
{
    // All three sensors are checked before anything is shown, so one message lists each missing
    // table instead of stopping at the first.
    QStringList missing;
    for (int sensor = 1; sensor <= 3; ++sensor) {
        const QString path = DATA_Temp_Table_Path(TMP_Sensor_Type_Get(sensor));
        // Sensors set to the same type share one table path; the `contains` test keeps it from
        // being listed twice. If sensors 1 and 3 both use a missing table, its path appears once.
        if (!QFileInfo::exists(path) && !missing.contains(path))
            missing << path;
    }
    if (missing.isEmpty())
        return true;
    MSG_Show(1,
             missing.join(QLatin1Char('\n')) + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_File_not_found"))
                 + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_Temperature")) + QLatin1Char('\n')
                 + LNG_Text(QStringLiteral("Error_Data_Transmitt")),
             clRed);
    return false;
}

} // namespace

// Makes two passes from the target: first onward in the direction of travel, then the opposite
// way. With `current` 3 and `requested` 5, pages 5 and 6 disabled and 7 enabled, the first pass
// gives 7; if 5 to 10 are all disabled and 4 is enabled, the second gives 4. With no page enabled
// the result is 0.
int CFG_Page_Resolve(int requested, int current)
{
    if (requested < 1)
        return requested;
    // The cap turns a request such as 12 into 10. Coming from page 4, the first pass then tests
    // page 10 alone and the second walks down from it, which yields the last enabled page.
    const int target = std::min(requested, 10);
    const int step = target >= current ? 1 : -1;
    for (int p = target; p >= 1 && p <= 10; p += step)
        if (Config_Editor().State.CFG_Page_Enabled[p])
            return p;
    for (int p = target; p >= 1 && p <= 10; p -= step)
        if (Config_Editor().State.CFG_Page_Enabled[p])
            return p;
    return 0;
}

namespace {

// The implementation registered at start-up. Routines that are not built yet are the small
// stand-ins below: they do nothing and answer the neutral value.

class Config_Editor_Standins final : public Config_Editor_Interface
{
public:
    // The leading `::` is essential in these overrides: the method has the same name as the free
    // function, and without it the call would find the method itself and recurse without end.
    void CFG_Page_Init() override { ::CFG_Page_Init(); }
    void CFG_Page_Show(std::int16_t a1) override { ::CFG_Page_Show(a1); }
    void CFG_Apply() override {}
    void CFG_Save() override {}
    void CFG_Open_Dialog() override {}
    void CFG_Save_Dialog() override {}
    void CFG_To_Controls() override {}
    // The restore-defaults answer changes nothing and sends nothing.
    void CFG_Reset_Defaults() override { ::CFG_Reset_Defaults(); }
    // The cast keeps the low eight bits of `code`: 255 passes unchanged, 256 arrives as 0.
    void CFG_Transmit(int code) override { ::CFG_Transmit(std::uint8_t(code)); }
    void CFG_Defaults_Highlight() override { ::CFG_Defaults_Highlight(); }
    bool CFG_Edit_Focused() override { return ::CFG_Edit_Focused(); }
    void CFG_Group_Show(std::uint8_t) override {}
    void CFG_Group_Live_RPM_Show() override {}
    void CFG_Group_Close() override {}
    void CFG_Log_Update() override { ::CFG_Log_Update(QDateTime::currentDateTime()); }
    void CFG_LS_Type_Apply() override {}
    void CFG_Navigator_Build() override { ::CFG_Navigator_Build(); }
    void CFG_Navigator_Frame_Place() override { ::CFG_Navigator_Frame_Place(); }
    std::array<QWidget *, 10> CFG_Navigator_Icons() override { return ::CFG_Navigator_Icons(); }
    void CFG_Navigator_Hints() override { ::CFG_Navigator_Hints(); }
    bool CFG_Number_Changed() override { return false; }
    void CFG_Car_ID_New() override {}
    void CFG_Car_Owner_Read(const QString &) override {}
    void CFG_Variant_Apply() override {}
    void CFG_Variant_Preheating_Label() override {}
    void Car_Data_To_Controls() override {}
    void CNP_Live_Show() override {}
    void CNP_Show_Level_Mode(bool) override {}
    void CNP_Show_Level_Start() override {}
    void CNP_Close() override {}
    void Injector_Widgets_Recolor() override {}
    void ComboBox_CFG_GI_TypeDropDown() override {}
    void ComboBox_CFG_GI_TypeCloseUp() override {}
    void ComboBox_CFG_GI_TypeChange() override {}
    void ComboBox_CFG_GLS_TypeChange() override {}
    void ComboBox_CFG_LS_TypeChange() override {}
    void RadioButton_CFG_GI_LPGClick() override {}
    void RadioButton_CFG_GI_CNGClick() override {}
    bool Cylinder_Gas_Button_Down(int) override { return false; }
    void Cylinder_Gas_Button_Set(int, bool) override {}
    bool Cylinder_Gas_Button_Enabled(int) override { return false; }
    QString IRC_Label_Text(int, int) override { return {}; }
    void IRC_Label_Set_Text(int, int, const QString &) override {}
    void IRC_Labels_Transparent() override {}
    void F1_Gas_Injectors_Build() override {}
    void F1_Gas_Injectors_Free() override {}
    void F1_Petrol_Injectors_Build() override {}
    void F1_Petrol_Injectors_Free() override {}
    void Gas_Button_Master_Click() override {}
    bool Gas_Buttons_Any_Down() override { return ::Gas_Buttons_Any_Down(); }
    void Gas_Buttons_Commit() override {}
    void Gas_Buttons_Enable(bool a1) override { ::Gas_Buttons_Enable(a1); }
    void Gas_Buttons_Set_Down(bool a1) override { ::Gas_Buttons_Set_Down(a1); }
    void Gas_Buttons_Visibility_Refresh() override {}
    void Gas_Cylinder_Controls_Refresh() override {}
    void GLS_Calibration_Step() override {}
    void GLS_Controls_Fill() override {}
    void GLS_Led_Draw(QObject *, TColor, int) override {}
    void GLS_Leds_Refresh() override {}
    void GLS_Leds_Set(bool, bool, bool, bool, bool, bool, bool) override {}
    void GLS_Leds_Cache_Clear() override {}
    void GLS_Types_Build() override { ::GLS_Types_Build(); }
    void GLS_Voltage_Marker_Draw(int) override {}
    void Inject_Set_Panel_Build() override {}
    void Injector_Gauges_Layout() override {}
    void Injector_Gauges_Update(bool) override {}
    void Injector_Panels_Rebuild() override {}
    void Injector_Picture_Show() override {}
    void Injector_Timing_Bars_Update() override {}
    void Injector_Type_Defaults(int type) override { ::Injector_Type_Defaults(type); }
    bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi) override
    {
        // `lo` and `hi` are handed through by reference, so the caller's preset values survive
        // when the answer is false.
        return ::Injector_Type_RPM_Range(type, lo, hi);
    }
    void LS_Trace_Add() override {}
    void LS_Trace_Draw() override {}
    void LS_Trace_Reset() override {}
    void LS_F1_Trace_Add() override {}
    void LS_F1_Trace_Draw() override {}
    void LS_F1_Trace_Reset() override {}
    int MAP_Type_Select(const QString &name) override { return ::MAP_Type_Select(name); }
    // The firmware level is asked at the moment of the call, so the list has to be built again
    // after the level changes.
    void MAP_Types_Build_For_Model() override { ::MAP_Types_Build_For_Model(FW_Level(84)); }
    void PI_Polarity_Pos_Draw(TColor) override {}
    void RPM_Source_List_Build() override {}
    void RPM_Source_Ranges_Apply() override {}
    void ST_Reminder_Messages() override {}
    void TS_Form_Fill() override {}
    void TS_Show() override { Show_Centred(Form_TS); }
    void GLS_Show() override { Show_Centred(Form_GLS); }
    void YW_Functions_Build() override {}
    bool TMP_Table_Files_Check_All() override { return ::TMP_Table_Files_Check_All(); }
    bool TMP_Table_File_Check(int sensor) override
    { return DATA_Temp_Table_Exists(sensor); }
    void Button_GEN_IDClick() override {}
    void Button_GEN_MTClick() override {}
    void SpeedButton_GEN_LS_FacClick() override {}
    void Data_GEN_LoadMouseDown() override {}
    void Data_GEN_RangeMouseDown() override {}
    void Menu_File_Prn_ManualClick() override {}
    void Timer_TransmitCFGTimer() override {}
    void Timer_EnabledCFGTimer() override {}
    void Timer_WaitGENTimer() override {}
    void Timer_WatchTTTimer() override {}
    void Timer_MAP_WaitTimer() override {}
    void CFG_Injection_Type_Changed() override {}
    void CFG_Cylinders_Changed() override {}
    void CFG_Injector_Timing_Show() override {}
    void YW_Function_Changed() override {}
    void TMP_Type_Changed(int) override {}
    void RPM_Source_Changed() override {}
    void RPM_Sensitivity_Changed() override {}
};

} // namespace

Config_Editor_Interface &Config_Editor_Implementation()
{
    // A function-local static is created on the first call and lives until the program ends, so
    // the reference stays valid and each caller gets the same object.
    static Config_Editor_Standins implementation;
    return implementation;
}

