/*
 * Gathers eleven interfaces in one final class, so that a single object can stand behind every
 * slot of the lower layers. Config_Editor_Register stores that object once for each interface, and
 * a call through a slot then arrives at the override here, which in many cases passes it to a free
 * routine of the same name. Some overrides that refresh page controls do nothing while those
 * controls wait for the main window's first paint, because CFG_Pages_Build sets them up afterwards
 * from the state of that time. The class has no data members; what the routines share lies outside
 * it, as in Form_Orvix and Config_Editor_Data.
 */
#pragma once

// The configuration editor's routines as the layers below it call them: one class for all the small
// interfaces they declare. Each routine is defined in the unit that owns it (car files, the fill of
// the pages, the type lists, the gas buttons, the injector panels, the level sensor, the windows);
// what belongs to no single unit (a routine of the pages guarded by their being built, a list or
// the focus read, a call passed to the link's transfer) is defined in config_implementation.cpp,
// which also registers the class.

#include "core/config_answers_interface.h"
#include "core/config_texts_interface.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/identification_views_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "link/temp_table_check_interface.h"
#include "link_ui/live_config_views_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "mainwindow/interactive_view_config_interface.h"

// Each base has its own part of the object, so a pointer to one interface must be converted by the
// compiler and not reinterpreted as another. A signature changed here has to change in its
// interface as well, or `override` stops the build.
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
    // A local static, built at the first call and kept until the program ends, so the pointers
    // registered in the slots stay valid for the whole run.
    static Config_Editor_Implementation &Instance();

    // CFG_Page_Resolve holds the rule for a request: with pages 1, 2 and 5 enabled and page 2
    // current, a request for 3 gives 5, and so does one for 12, which is first cut to 10 and then
    // searched downwards.
    void CFG_Page_Show(std::int16_t a1) override;
    void CFG_Apply() override;
    void CFG_Save() override;
    void CFG_Save_Waited() override;
    void CFG_Save_Waiting_End(bool whole) override;
    void CFG_Open_Dialog() override;
    void CFG_Save_Dialog() override;
    void CFG_To_Controls() override;
    // The restore-defaults answer changes nothing and sends nothing.
    void CFG_Reset_Defaults() override;
    // The code is narrowed to eight bits on its way to the transfer, so it must lie within 0..255;
    // 256 would arrive as 0.
    void CFG_Transmit(int code) override;
    void CFG_Defaults_Highlight() override;
    // Asks for the focus widget at each call, so the answer holds only for that moment; it is
    // false when nothing has the focus or the main window does not exist.
    bool CFG_Edit_Focused() override;
    void CFG_Group_Show(std::uint8_t a1) override;
    void CFG_Group_Live_RPM_Show() override;
    void Config_Live_Show() override;
    void CFG_Group_Close() override;
    void CFG_Log_Update() override;
    void CFG_LS_Type_Apply() override;
    void CFG_Navigator_Hints() override;
    bool CFG_Number_Changed() override;
    void CFG_Car_ID_New() override;
    void CFG_Car_Owner_Read(const QString &name) override;
    void CFG_Variant_Apply() override;
    void CFG_Variant_Preheating_Label() override;
    void Car_Data_To_Controls() override;
    void CNP_Live_Show() override;
    void CNP_Show_Level_Mode(bool a1) override;
    void CNP_Show_Level_Start() override;
    void CNP_Close() override;
    void Injector_Widgets_Recolor() override;
    void ComboBox_CFG_GI_TypeChange() override;
    void ComboBox_CFG_GLS_TypeChange() override;
    void ComboBox_CFG_LS_TypeChange() override;
    void RadioButton_CFG_GI_LPGClick() override;
    void RadioButton_CFG_GI_CNGClick() override;
    bool Cylinder_Gas_Button_Down(int c) override;
    void Cylinder_Gas_Button_Set(int c, bool down) override;
    bool Cylinder_Gas_Button_Enabled(int c) override;
    QString IRC_Label_Text(int row, int c) override;
    void IRC_Label_Set_Text(int row, int c, const QString &text) override;
    void IRC_Labels_Transparent() override;
    void F1_Gas_Injectors_Build() override;
    void F1_Gas_Injectors_Free() override;
    void F1_Petrol_Injectors_Build() override;
    void F1_Petrol_Injectors_Free() override;
    void Gas_Button_Master_Click() override;
    bool Gas_Buttons_Any_Down() override;
    void Gas_Buttons_Commit() override;
    void Gas_Buttons_Enable(bool a1) override;
    void Gas_Buttons_Set_Down(bool a1) override;
    void Gas_Buttons_Visibility_Refresh() override;
    void Gas_Cylinder_Controls_Follow() override;
    void GLS_Calibration_Step() override;
    void GLS_Controls_Fill() override;
    void GLS_Leds_Refresh() override;
    void GLS_Leds_Set(bool r, bool g1, bool g2, bool g3, bool g4, bool g5, bool y) override;
    void GLS_Leds_Cache_Clear() override;
    // Unlike the refreshing routines this one also works while the controls wait: it then calls
    // the free GLS_Types_Build, and GLS_Types_Build_Box once the wait is over.
    void GLS_Types_Build() override;
    void GLS_Voltage_Marker_Draw(int full_scale) override;
    void Inject_Set_Panel_Build() override;
    void Injector_Gauges_Update(bool preheat) override;
    void Injector_Panels_Rebuild() override;
    void Injector_Picture_Show() override;
    void Injector_Timing_Bars_Update() override;
    bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi) override;
    void LS_Trace_Add() override;
    void LS_Trace_Draw() override;
    void LS_F1_Trace_Add() override;
    void LS_F1_Trace_Draw() override;
    void LS_F1_Trace_Reset() override;
    int MAP_Type_Select(const QString &name) override;
    // Gives an empty string while the controls wait or when the field has no list.
    QString MAP_Type_Shown() override;
    QString RPM_Divider_Shown() override;
    void RPM_Divider_Select(const QString &entry) override;
    // The field is named by a pointer to member, such as &Config_Class::PS_Press_Type, and
    // CFG_Field_List finds the list that belongs to it. Before the pages are built the answer is
    // an empty string, the same as for a list with no text.
    QString Field_List_Text(QString Config_Class::*field) override;
    // False means that the pages are not built or the field has no list. True says only that the
    // entry was handed to Combo_Entry_Pick, not that the list contains it.
    bool Field_List_Show(QString Config_Class::*field, const QString &entry) override;
    void MAP_Types_Build_For_Model() override;
    void PI_Polarity_Pos_Draw(TColor colour) override;
    void RPM_Source_List_Build() override;
    void RPM_Source_Ranges_Apply() override;
    void TS_Form_Fill() override;
    void TS_Show() override;
    void GLS_Show() override;
    void YW_Functions_Build() override;
    bool TMP_Table_Files_Check_All() override;
    bool TMP_Table_File_Check(int sensor) override;
    void Button_GEN_IDClick() override;
    void Menu_File_Prn_ManualClick() override;
    void Injector_Panels_Free() override;
    bool Gas_Buttons_State_Get(int c) override;
    void Gas_Buttons_State_Clear() override;
    // While the controls wait the call is dropped and `a` is not kept for later.
    void CFG_Enable_Season_Auto(bool a) override;
    void CFG_Cylinders_Changed() override;
    void CFG_Features_Apply() override;
};
