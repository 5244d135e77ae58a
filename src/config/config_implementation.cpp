// The configuration editor as the layers below it see it: its part of the start-up, the page
// switching, the gas buttons of the indicator column, the temperature-table check and the level
// sensor types.

#include "config/config_implementation.h"
#include "config/cfg_control_table.h"
#include "config/cfg_handlers_rows.h"

#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_features.h"
#include "config/cfg_fill.h"
#include "config/cfg_polarity.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_types_ui.h"
#include "config/cfg_variant.h"
#include "config/cfg_group.h"
#include "config/cfg_highlight.h"
#include "config/cfg_live.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_page_init.h"
#include "config/config_routines.h"
#include "config/gls_group.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/general_ui.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "config/config_forms.h"
#include "config/gas_buttons.h"
#include "config/injector_panels.h"
#include "config/lambda_trace_ui.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/config_editor_data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !Form_Orvix || !Form_Orvix->isAncestorOf(focus))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(focus);
    if (!edit)
        return false;
    return edit->objectName() != QLatin1String("Edit_CLB_Key") && edit->objectName() != QLatin1String("Edit_FAC_Key");
}

} // namespace

int CFG_Page_Resolve(int requested, int current)
{
    if (requested < 1)
        return requested;
    const int target = std::min(requested, 10);
    const int step = target >= current ? 1 : -1;
    for (int p = target; p >= 1 && p <= 10; p += step)
        if (Config_Editor_Data.CFG_Page_Enabled[p])
            return p;
    for (int p = target; p >= 1 && p <= 10; p -= step)
        if (Config_Editor_Data.CFG_Page_Enabled[p])
            return p;
    return 0;
}

namespace {

// While the pages' controls wait for the main window's first paint, what only refreshes them is
// left to their build (CFG_Pages_Build), which gives them the lists, switches and texts as they are then.
bool Pages_Wait()
{
    return Form_Orvix && Form_Orvix->CFG_Controls_Later;
}

// The implementation registered at start-up.
class Config_Editor_Implementation final : public Config_Answers_Interface,
                                           public Config_Texts_Interface,
                                           public Config_Hooks_Interface,
                                           public Temp_Table_Check_Interface,
                                           public Identification_Views_Interface,
                                           public Lambda_Trace_Views_Interface,
                                           public Gas_Button_Column_Interface,
                                           public Config_Commands_Interface,
                                           public Config_Indicators_Interface,
                                           public Interactive_View_Config_Interface,
                                           public Live_Config_Views_Interface
{
public:
    void CFG_Page_Show(std::int16_t a1) override { ::CFG_Page_Show(a1); }
    void CFG_Apply() override { ::CFG_Apply(); }
    void CFG_Save() override { ::CFG_Save(); }
    void CFG_Open_Dialog() override { ::CFG_Open_Dialog(); }
    void CFG_Save_Dialog() override { ::CFG_Save_Dialog(); }
    void CFG_To_Controls() override { ::CFG_To_Controls(); }
    // The restore-defaults answer changes nothing and sends nothing.
    void CFG_Reset_Defaults() override { ::CFG_Reset_Defaults(); }
    void CFG_Transmit(int code) override { ::CFG_Transmit(std::uint8_t(code)); }
    void CFG_Defaults_Highlight() override { if (!Pages_Wait()) ::CFG_Defaults_Highlight(); }
    bool CFG_Edit_Focused() override { return ::CFG_Edit_Focused(); }
    void CFG_Group_Show(std::uint8_t a1) override { ::CFG_Group_Show(a1); }
    void CFG_Group_Live_RPM_Show() override { ::CFG_Group_Live_RPM_Show(); }
    void Config_Live_Show() override { ::CFG_Live_Show(); }
    void CFG_Group_Close() override { ::CFG_Group_Close(); }
    void CFG_Log_Update() override { ::CFG_Log_Update(Car_Files_Now()); }
    void CFG_LS_Type_Apply() override { ::CFG_LS_Type_Apply(); }
    void CFG_Navigator_Hints() override { if (!Pages_Wait()) ::CFG_Navigator_Hints(); }
    bool CFG_Number_Changed() override { return ::CFG_Number_Changed_Shown(); }
    void CFG_Car_ID_New() override { ::CFG_Car_ID_New(); }
    void CFG_Car_Owner_Read(const QString &name) override { ::CFG_Car_Owner_Read(name); }
    void CFG_Variant_Apply() override { ::CFG_Variant_Apply(); }
    void CFG_Variant_Preheating_Label() override { if (!Pages_Wait()) ::CFG_Variant_Preheating_Label(); }
    void Car_Data_To_Controls() override { ::Car_Data_To_Controls(); }
    void CNP_Live_Show() override { ::CNP_Live_Show(); }
    void CNP_Show_Level_Mode(bool a1) override { ::CNP_Show_Level_Mode(a1); }
    void CNP_Show_Level_Start() override { ::CNP_Show_Level_Start(); }
    void CNP_Close() override { ::CNP_Close(); }
    void Injector_Widgets_Recolor() override { ::Injector_Widgets_Recolor(); }
    void ComboBox_CFG_GI_TypeChange() override { ::CFG_Handler_GI_Type(); }
    void ComboBox_CFG_GLS_TypeChange() override { ::ComboBox_CFG_GLS_TypeChange(); }
    void ComboBox_CFG_LS_TypeChange() override { ::ComboBox_CFG_LS_TypeChange(); }
    void RadioButton_CFG_GI_LPGClick() override { ::CFG_Handler_Gas_Kind(true); }
    void RadioButton_CFG_GI_CNGClick() override { ::CFG_Handler_Gas_Kind(false); }
    bool Cylinder_Gas_Button_Down(int c) override { return ::Cylinder_Gas_Button_Down(c); }
    void Cylinder_Gas_Button_Set(int c, bool down) override { ::Cylinder_Gas_Button_Set(c, down); }
    bool Cylinder_Gas_Button_Enabled(int c) override { return ::Cylinder_Gas_Button_Enabled(c); }
    QString IRC_Label_Text(int row, int c) override { return ::IRC_Label_Text(row, c); }
    void IRC_Label_Set_Text(int row, int c, const QString &text) override { ::IRC_Label_Set_Text(row, c, text); }
    void IRC_Labels_Transparent() override { ::IRC_Labels_Transparent(); }
    void F1_Gas_Injectors_Build() override { ::F1_Gas_Injectors_Build(); }
    void F1_Gas_Injectors_Free() override { ::F1_Gas_Injectors_Free(); }
    void F1_Petrol_Injectors_Build() override { ::F1_Petrol_Injectors_Build(); }
    void F1_Petrol_Injectors_Free() override { ::F1_Petrol_Injectors_Free(); }
    void Gas_Button_Master_Click() override { ::Gas_Button_Master_Click(); }
    bool Gas_Buttons_Any_Down() override { return ::Gas_Buttons_Any_Down(); }
    void Gas_Buttons_Commit() override { ::Gas_Buttons_Commit(); }
    void Gas_Buttons_Enable(bool a1) override { ::Gas_Buttons_Enable(a1); }
    void Gas_Buttons_Set_Down(bool a1) override { ::Gas_Buttons_Set_Down(a1); }
    void Gas_Buttons_Visibility_Refresh() override { ::Gas_Buttons_Visibility_Refresh(); }
    void Gas_Cylinder_Controls_Follow() override { ::Gas_Cylinder_Controls_Follow(); }
    void GLS_Calibration_Step() override { ::GLS_Calibration_Step(); }
    void GLS_Controls_Fill() override { ::GLS_Controls_Fill(); }
    void GLS_Leds_Refresh() override { ::GLS_Leds_Refresh(); }
    void GLS_Leds_Set(bool r, bool g1, bool g2, bool g3, bool g4, bool g5, bool y) override { ::GLS_Leds_Set(r, g1, g2, g3, g4, g5, y); }
    void GLS_Leds_Cache_Clear() override { ::GLS_Leds_Cache_Clear(); }
    void GLS_Types_Build() override { Pages_Wait() ? ::GLS_Types_Build() : ::GLS_Types_Build_Box(); }
    void GLS_Voltage_Marker_Draw(int full_scale) override { ::GLS_Voltage_Marker_Draw(full_scale); }
    void Inject_Set_Panel_Build() override { ::Inject_Set_Panel_Build(); }
    void Injector_Gauges_Update(bool preheat) override { ::Injector_Gauges_Update(preheat); }
    void Injector_Panels_Rebuild() override { ::Injector_Panels_Rebuild(); }
    void Injector_Picture_Show() override { ::Injector_Picture_Show(); }
    void Injector_Timing_Bars_Update() override { ::Injector_Timing_Bars_Update(); }
    bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi) override
    {
        return ::Injector_Type_RPM_Range(type, lo, hi);
    }
    void LS_Trace_Add() override { ::LS_Trace_Add(); }
    void LS_Trace_Draw() override { ::LS_Trace_Draw(); }
    void LS_F1_Trace_Add() override { ::LS_F1_Trace_Add(); }
    void LS_F1_Trace_Draw() override { ::LS_F1_Trace_Draw(); }
    void LS_F1_Trace_Reset() override { ::LS_F1_Trace_Reset(); }
    int MAP_Type_Select(const QString &name) override { return ::CFG_MAP_Type_Choose(name); }
    QString MAP_Type_Shown() override
    {
        if (Pages_Wait())
            return {};
        QComboBox *types = CFG_Field_List(&Config_Class::PS_Press_Type);
        return types ? types->currentText() : QString();
    }
    QString RPM_Divider_Shown() override { return ::RPM_Divider_Shown(); }
    void RPM_Divider_Select(const QString &entry) override { ::RPM_Divider_Select(entry); }
    QString Field_List_Text(QString Config_Class::*field) override
    {
        QComboBox *list = CFG_Pages_Built() ? CFG_Field_List(field) : nullptr;
        return list ? list->currentText() : QString();
    }
    bool Field_List_Show(QString Config_Class::*field, const QString &entry) override
    {
        QComboBox *list = CFG_Pages_Built() ? CFG_Field_List(field) : nullptr;
        if (!list)
            return false;
        Combo_Entry_Pick(list, entry);
        return true;
    }
    void MAP_Types_Build_For_Model() override { ::CFG_MAP_Types_Build_For_Model(); }
    void PI_Polarity_Pos_Draw(TColor colour) override { ::PI_Polarity_Pos_Draw(colour); }
    void RPM_Source_List_Build() override { if (!Pages_Wait()) ::RPM_Source_List_Build(); }
    void RPM_Source_Ranges_Apply() override { if (!Pages_Wait()) ::RPM_Source_Ranges_Apply(); }
    void TS_Form_Fill() override { ::TS_Form_Fill(); }
    void TS_Show() override { ::TS_Show(); }
    void GLS_Show() override { ::GLS_Window_Show(); }
    void YW_Functions_Build() override { if (!Pages_Wait()) ::YW_Functions_Build(); }
    bool TMP_Table_Files_Check_All() override { return ::CFG_TMP_Table_Files_Check_All(); }
    bool TMP_Table_File_Check(int sensor) override { QString path; return ::CFG_TMP_Table_File_Check(true, sensor, path); }
    void Button_GEN_IDClick() override { ::Button_GEN_IDClick(); }
    void Menu_File_Prn_ManualClick() override { ::CFG_Manual_Open(); }
    void Injector_Panels_Free() override { ::Injector_Panels_Free(); }
    bool Gas_Buttons_State_Get(int c) override { return ::Gas_Buttons_State_Get(c); }
    void Gas_Buttons_State_Clear() override { ::Gas_Buttons_State_Clear(); }
    void CFG_Enable_Season_Auto(bool a) override { if (!Pages_Wait()) ::CFG_Enable_Season_Auto(a); }
    void CFG_Cylinders_Changed() override { ::CFG_Cylinders_Changed(); }
    void CFG_Features_Apply() override { if (!Pages_Wait()) ::CFG_Features_Apply(); }
};

} // namespace

namespace {

Config_Editor_Implementation &Implementation()
{
    static Config_Editor_Implementation implementation;
    return implementation;
}

} // namespace

Config_Answers_Interface &Config_Answers_Instance() { return Implementation(); }
Config_Texts_Interface &Config_Texts_Instance() { return Implementation(); }
Config_Hooks_Interface &Config_Hooks_Instance() { return Implementation(); }
Temp_Table_Check_Interface &Temp_Table_Check_Instance() { return Implementation(); }
Identification_Views_Interface &Identification_Views_Instance() { return Implementation(); }
Lambda_Trace_Views_Interface &Lambda_Trace_Views_Instance() { return Implementation(); }
Gas_Button_Column_Interface &Gas_Button_Column_Instance() { return Implementation(); }
Config_Commands_Interface &Config_Commands_Instance() { return Implementation(); }
Config_Indicators_Interface &Config_Indicators_Instance() { return Implementation(); }
Interactive_View_Config_Interface &Interactive_View_Config_Instance() { return Implementation(); }
Live_Config_Views_Interface &Live_Config_Views_Instance() { return Implementation(); }

void Config_Editor_Register()
{
    Config_Answers.Register(&Config_Answers_Instance());
    Config_Texts.Register(&Config_Texts_Instance());
    Config_Hooks.Register(&Config_Hooks_Instance());
    Temp_Table_Check.Register(&Temp_Table_Check_Instance());
    Identification_Views.Register(&Identification_Views_Instance());
    Lambda_Trace_Views.Register(&Lambda_Trace_Views_Instance());
    Gas_Button_Column.Register(&Gas_Button_Column_Instance());
    Config_Commands.Register(&Config_Commands_Instance());
    Config_Indicators.Register(&Config_Indicators_Instance());
    Interactive_View_Config.Register(&Interactive_View_Config_Instance());
    Live_Config_Views.Register(&Live_Config_Views_Instance());
}
