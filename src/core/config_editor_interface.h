#pragma once

// What the core, the link and the main window ask of the configuration editor and car files: its
// routines (one virtual function each); the editor's state that they read is Config_Editor_Data
// (link/config_editor_data.h). The editor registers its implementation in `Config_Editor` at start-up.

#include "core/interface_slot.h"
#include "core/settings.h" // TColor

#include <QString>

#include <array>
#include <cstdint>

class QObject;
class QWidget;

class Config_Editor_Interface
{
public:
    virtual ~Config_Editor_Interface() = default;

    virtual void CFG_Page_Init() = 0; // start-up: Config_Object, reply lengths, type lists, defaults
    virtual void CFG_Page_Show(std::int16_t) = 0;
    virtual void CFG_Apply() = 0; // loaded car file -> Config_Object and the window (action 9)
    virtual void CFG_Save() = 0; // current configuration -> car file (action 10)
    virtual void CFG_Open_Dialog() = 0;
    virtual void CFG_Save_Dialog() = 0;
    virtual void CFG_To_Controls() = 0; // every configuration control from Config_Object, nothing sent
    // The answer to the restore-defaults question: the configuration's defaults, and the transfer
    // of the restored part to the controller.
    virtual void CFG_Reset_Defaults() = 0;
    virtual void CFG_Transmit(int code) = 0;
    virtual void CFG_Defaults_Highlight() = 0;
    virtual bool CFG_Edit_Focused() = 0; // an edit field of the main window has the focus
    virtual void CFG_Group_Show(std::uint8_t) = 0; // quick-configuration pop-up for a group
    virtual void CFG_Group_Live_RPM_Show() = 0; // the pop-up's RPM edit after a status reply
    virtual void Config_Live_Show() = 0; // the configuration pages' live edits after a status reply
    virtual void CFG_Group_Close() = 0; // closes the pop-up (disconnect)
    virtual void CFG_Log_Update() = 0;
    virtual void CFG_LS_Type_Apply() = 0;
    virtual void CFG_Navigator_Build() = 0;
    virtual void CFG_Navigator_Frame_Place() = 0;
    virtual void CFG_Navigator_Hints() = 0;
    virtual bool CFG_Number_Changed() = 0;
    virtual void CFG_Car_ID_New() = 0;
    virtual void CFG_Car_Owner_Read(const QString &) = 0;
    virtual void CFG_Variant_Apply() = 0;
    virtual void CFG_Variant_Preheating_Label() = 0;
    virtual void Car_Data_To_Controls() = 0;
    virtual void CNP_Live_Show() = 0;
    virtual void CNP_Show_Level_Mode(bool) = 0;
    virtual void CNP_Show_Level_Start() = 0;
    virtual void CNP_Close() = 0; // consumption window closed (firmware below level 87)
    virtual void Injector_Widgets_Recolor() = 0; // per-cylinder labels and bars, in the colour scheme
    virtual void ComboBox_CFG_GI_TypeChange() = 0;
    virtual void ComboBox_CFG_GLS_TypeChange() = 0;
    virtual void ComboBox_CFG_LS_TypeChange() = 0;
    virtual void RadioButton_CFG_GI_LPGClick() = 0;
    virtual void RadioButton_CFG_GI_CNGClick() = 0;
    virtual bool Cylinder_Gas_Button_Down(int cylinder) = 0; // 1..8; false without a button
    virtual void Cylinder_Gas_Button_Set(int cylinder, bool down) = 0;
    virtual bool Cylinder_Gas_Button_Enabled(int cylinder) = 0; // 1..8; the button exists and is enabled
    virtual QString IRC_Label_Text(int row, int cylinder) = 0; // row 1 or 2, cylinder 1..8
    virtual void IRC_Label_Set_Text(int row, int cylinder, const QString &) = 0;
    virtual void IRC_Labels_Transparent() = 0;
    virtual void F1_Gas_Injectors_Build() = 0;
    virtual void F1_Gas_Injectors_Free() = 0;
    virtual void F1_Petrol_Injectors_Build() = 0;
    virtual void F1_Petrol_Injectors_Free() = 0;
    virtual void Gas_Button_Master_Click() = 0;
    virtual bool Gas_Buttons_Any_Down() = 0;
    virtual void Gas_Buttons_Commit() = 0;
    virtual void Gas_Buttons_Enable(bool) = 0;
    virtual void Gas_Buttons_Set_Down(bool) = 0;
    virtual void Gas_Buttons_Visibility_Refresh() = 0;
    virtual void GLS_Calibration_Step() = 0;
    virtual void GLS_Controls_Fill() = 0;
    virtual void GLS_Leds_Refresh() = 0;
    virtual void GLS_Leds_Set(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow) = 0;
    virtual void GLS_Leds_Cache_Clear() = 0;
    virtual void GLS_Types_Build() = 0;
    virtual void GLS_Voltage_Marker_Draw(int full_scale) = 0;
    virtual void Inject_Set_Panel_Build() = 0;
    virtual void Injector_Gauges_Update(bool alarm) = 0;
    virtual void Injector_Panels_Rebuild() = 0;
    virtual void Injector_Picture_Show() = 0;
    virtual void Injector_Timing_Bars_Update() = 0;
    virtual void Injector_Type_Defaults(int type) = 0;
    // Time window (microseconds) of an injector type (index in Injector_Type_Names) for the jet
    // indicator; false, outputs untouched, for a type without one.
    virtual bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi) = 0;
    virtual void LS_Trace_Add() = 0;
    virtual void LS_Trace_Draw() = 0;
    virtual void LS_Trace_Reset() = 0;
    virtual void LS_F1_Trace_Add() = 0;
    virtual void LS_F1_Trace_Draw() = 0;
    virtual void LS_F1_Trace_Reset() = 0;
    virtual int MAP_Type_Select(const QString &name) = 0;
    virtual void MAP_Types_Build_For_Model() = 0;
    virtual void PI_Polarity_Pos_Draw(TColor) = 0;
    virtual void RPM_Source_List_Build() = 0;
    virtual void RPM_Source_Ranges_Apply() = 0;
    virtual void ST_Reminder_Messages() = 0;
    virtual void TS_Form_Fill() = 0;
    virtual void TS_Show() = 0;  // the service-time window
    virtual void GLS_Show() = 0; // the gas-level sensor calibration window
    virtual void YW_Functions_Build() = 0;
    // False (after the one warning) when a temperature table of the program is missing.
    virtual bool TMP_Table_Files_Check_All() = 0;
    virtual bool TMP_Table_File_Check(int sensor) = 0;
    // Main-window handlers that belong to the configuration editor.
    virtual void Button_GEN_IDClick() = 0;
    virtual void Menu_File_Prn_ManualClick() = 0;
    // The ten small navigator icons in Panel_CFG_Small_ICO, nullptr for a disabled sub-page.
    virtual std::array<QWidget *, 10> CFG_Navigator_Icons() = 0;
    // The per-cylinder rows and widgets freed (a new identification).
    virtual void Injector_Panels_Free() = 0;
    // The gas mark of cylinder c (1..8) that the last commit of the gas buttons left, which the
    // gas-on request sends; the request then clears the marks.
    virtual bool Gas_Buttons_State_Get(int cylinder) = 0;
    virtual void Gas_Buttons_State_Clear() = 0;
    // The level-sensor group of the sensors page: the handlers of its controls (threshold bar n is
    // 1..5; the mode label's click is the mode button's).
    virtual void TrackBar_CFG_GLS_PosChange(int n) = 0;
    virtual void CheckBox_CFG_GLS_Invert_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_Low_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_Sound_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_DIN_OnClick() = 0;
    virtual void EditFloat_CFG_GLS_SW_StandChange() = 0;
    virtual void Button_CFG_GLS_SW_StandClick() = 0;
    virtual void Button_CFG_GLS_SW_ClearClick() = 0;
    virtual void Button_CFG_GLS_SW_ModeClick() = 0;
    virtual void Button_CFG_GLS_CNPClick() = 0;
    // The season switch's enabling (link side, after the injector type defaults).
    virtual void CFG_Enable_Season_Auto(bool) {}
    // Consequences of a new cylinder count (settings, per-cylinder panels, gas buttons).
    virtual void CFG_Cylinders_Changed() {}
    // The configuration pages' part of the feature switches, after every identification.
    virtual void CFG_Features_Apply() {}
};

extern Interface_Slot<Config_Editor_Interface> Config_Editor;
