#pragma once

// The diagnostics as the lower libraries call them: one class for all the small interfaces they
// declare. Each routine is defined in the unit that owns it (the OBD exchange, status and page with
// the page's settings, the trouble-code clearing, the oscilloscope page with its settings, the
// settings windows); what belongs to no single unit (a window shown, a routine of a window guarded
// by its being there, a box read) is defined in diagnostics_implementation.cpp, which also registers
// the class.

#include "config/diagnostics_config_interface.h"
#include "core/diagnostics_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/diagnostics_window_interface.h"

class Diagnostics_Implementation final : public Diagnostics_Settings_Interface,
                                         public Diagnostics_UI_Actions_Interface,
                                         public Diagnostics_Script_Steps_Interface,
                                         public Diagnostics_Link_Events_Interface,
                                         public Diagnostics_Reply_Views_Interface,
                                         public Diagnostics_Language_Interface,
                                         public Diagnostics_Fonts_Interface,
                                         public Diagnostics_Windows_Interface,
                                         public Diagnostics_Layout_Interface,
                                         public Diagnostics_Live_Interface,
                                         public Diagnostics_Frame_Monitor_Interface,
                                         public Diagnostics_Config_Page_Interface
{
public:
    static Diagnostics_Implementation &Instance();

    // ---- Settings -----------------------------------------------------------------------------------
    void OBD_Settings_Load() override;
    void OBD_Settings_Save() override;
    void OSC_Settings_Save() override;
    // ---- OBD scanner --------------------------------------------------------------------------------
    bool OBD_On_Checked() override;
    void OBD_Page_Reset() override;
    void OBD_Page_Refresh() override;
    void OBD_Page_Translate() override;
    void OBD_Types_Build(std::uint8_t rows) override;
    QList<QLabel *> OBD_Value_Labels() override;
    // ---- Trouble-code clearing ----------------------------------------------------------------------
    void OBD_Err_Clear_Defaults() override;
    // Refills the "Error set" window while it is filled.
    void OBD_Err_Clear_Form_Fill() override;
    // The OBD exchange's action words.
    void OBD_Request_Announce() override;
    void OBD_Request_Send() override;
    void OBD_Answer_Read() override;
    void OBD_Answer_Decode(std::span<const std::uint8_t> reply) override;
    void OBD_Scan_Config_Send() override;
    void OBD_Status_Read() override;
    // The status block and the link display.
    void OBD_Status_Update(std::span<const std::uint8_t> reply) override;
    void OBD_Hold_Resume(bool resume) override;
    void OBD_Link_Changed(bool connected) override;
    void OBD_Link_State_Show(bool on) override;
    void OBD_Trim_Row_Setup(bool module) override;
    void OBD_Controls_Enable(bool enabled) override;
    void OBD_Settings_Form_Fill() override;
    void OSC_Lambda_Type_Follow() override;
    // ---- Oscilloscope -------------------------------------------------------------------------------
    void OSC_Measure_Uncheck() override;
    void OSC_Channel_Map_Default() override;
    // The range of the oscilloscope page's up-down of that name; false while the window has none.
    bool OSC_Scale_Range(const QString &control_name, int &min, int &max) override;
    void OSC_Channel_Pick_Apply() override;
    void OSC_Image_Redraw() override;
    void OSC_Sample_Append() override;
    void OSC_Measure_Enable(bool on) override;
    void OSC_Record_Append() override;
    std::int32_t OSC_Slot_Value_TempVap() override;
    std::int32_t OSC_Slot_Value_TempGas() override;
    std::int32_t OSC_Slot_Value_PressDiff() override;
    std::int32_t OSC_Slot_Value_Lambda() override;
    std::int32_t OSC_Slot_Value_PressColl() override;
    QString OSC_Slot_Caption_TempVap() override;
    QString OSC_Slot_Caption_TempGas() override;
    QString OSC_Slot_Caption_PressDiff() override;
    QString OSC_Slot_Caption_Lambda() override;
    QString OSC_Slot_Caption_PressColl() override;
    void OSC_Scale_Labels_Text() override;
    QList<std::array<QLabel *, 4>> OSC_Scale_Label_Groups() override;
    // ---- Windows ------------------------------------------------------------------------------------
    void Drive_Test_Show() override;
    void RxTx_Data_Show() override;
    void PV_Show() override;
    void MAP_Temper_Show() override;
    void OBD_Err_Counter_Show() override;
    // ---- Test windows -------------------------------------------------------------------------------
    void Drive_Test_Update() override;
    void PV_Ratio_Update() override;
    void RxTx_Data_Add_Line(const QString &line) override;
    void RxTx_Eeprom_Show() override;
    void RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes) override;
    bool MapT_Refresh_Checked() override;
    void MAP_Temper_List_Fill() override;
    // ---- Injection-type detection -------------------------------------------------------------------
    void Inject_Detect_Button(bool down) override;
    void Inject_Detect_Animate() override;
    void Inject_Detect_Result() override;
};
