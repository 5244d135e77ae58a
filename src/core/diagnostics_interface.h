#pragma once

// What the core, the link and the main window ask of the diagnostics (OBD scanner, oscilloscope,
// test windows): their routines (one virtual function each). The diagnostics' state that the link
// reads and sets is Diagnostics_Data (link/diagnostics_data.h). The diagnostics register their
// implementation in `Diagnostics` at start-up.

#include "core/interface_slot.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QByteArray;
class QLabel;

// The frames the raw frame monitor shows while the communication trace is on.
enum class RxTx_Frame_Kind { Sent, Received, Faulty };

// The OBD scanner's working file: Oscilloscope_Dir + "Scan.tmp".
QString OBD_Scan_File();

class Diagnostics_Interface
{
public:
    virtual ~Diagnostics_Interface() = default;

    virtual bool OBD_On_Checked() = 0; // CheckBox_OBD_On ticked
    virtual void OSC_Measure_Uncheck() = 0; // unticks CheckBox_OSC_Measure (ends measure mode)
    virtual void Drive_Test_Update() = 0;
    virtual void Drive_Test_Show() = 0; // the test-drive window
    virtual void RxTx_Data_Show() = 0;  // the raw frame monitor
    virtual void PV_Show() = 0;         // the petrol-time to vacuum ratio (SpeedButton_GEN_LS_Fac)
    virtual void MAP_Temper_Show() = 0; // the temperature-correction list (Button_GEN_MT)
    // The detection button of the configuration page went down (shows the detection window) or up (closes it).
    virtual void Inject_Detect_Button(bool down) = 0;
    virtual bool MapT_Refresh_Checked() = 0; // CheckBox_MapT_Refresh ticked
    virtual void MAP_Temper_List_Fill() = 0;
    virtual void Inject_Detect_Animate() = 0;
    virtual void Inject_Detect_Result() = 0;
    virtual void OBD_Err_Clear_Defaults() = 0;
    virtual void OBD_Err_Clear_Form_Fill() = 0;
    virtual void OBD_Hold_Resume(bool resume) = 0;
    virtual void OBD_Link_State_Show(bool on) = 0;
    virtual void OBD_Link_Changed(bool connected) = 0;
    virtual void OBD_Page_Refresh() = 0;
    virtual void OBD_Page_Reset() = 0;
    virtual void OBD_Page_Start() = 0;
    virtual void OBD_Page_Translate() = 0;
    // Action words 84 .. 91 of the OBD exchange.
    virtual void OBD_Request_Announce() = 0;
    virtual void OBD_Request_Send() = 0;
    virtual void OBD_Answer_Read() = 0;
    virtual void OBD_Answer_Decode() = 0;
    virtual void OBD_Scan_Config_Send() = 0;
    virtual void OBD_Status_Read() = 0;
    virtual void OBD_Status_Update() = 0;
    virtual void OBD_Settings_Load() = 0; // OBD_* keys from the held settings file
    virtual void OBD_Settings_Save() = 0; // OBD_* keys into the held settings file
    virtual void OBD_Trace_Size_Init() = 0;
    virtual void OBD_Trim_Row_Setup(bool) = 0;
    virtual void OBD_Controls_Enable(bool enabled) = 0; // the OBD switches of page 5 and their labels
    virtual void OBD_Settings_Form_Fill() = 0;          // the OBD settings window, when it exists
    virtual void OBD_Types_Build(std::uint8_t rows) = 0;
    virtual void OSC_Channel_Map_Default() = 0;
    virtual void OSC_Channel_Pick_Apply() = 0;
    virtual void OSC_Image_Redraw() = 0;
    virtual void OSC_Page_Init() = 0;
    virtual void OSC_Sample_Append() = 0;
    virtual void OSC_Measure_Enable(bool) = 0;
    virtual void OSC_Record_Append() = 0;
    virtual std::int32_t OSC_Slot_Value_TempVap() = 0;
    virtual std::int32_t OSC_Slot_Value_TempGas() = 0;
    virtual std::int32_t OSC_Slot_Value_PressDiff() = 0;
    virtual std::int32_t OSC_Slot_Value_Lambda() = 0;
    virtual std::int32_t OSC_Slot_Value_PressColl() = 0;
    virtual QString OSC_Slot_Caption_TempVap() = 0;
    virtual QString OSC_Slot_Caption_TempGas() = 0;
    virtual QString OSC_Slot_Caption_PressDiff() = 0;
    virtual QString OSC_Slot_Caption_Lambda() = 0;
    virtual QString OSC_Slot_Caption_PressColl() = 0;
    virtual void OSC_Scale_Labels_Place(int row_height, int full_height) = 0;
    virtual void OSC_Scale_Labels_Text() = 0;
    virtual void OSC_Settings_Save() = 0; // OSC_* keys into the held settings file
    // Range of the oscilloscope scale control of that name (UpDown_OSC_Scale_Left_Time, ..._Left_RPM,
    // ..._Right_Temp, ..._Right_Press); false while the oscilloscope page has not set it (the
    // stored maximum is then kept).
    virtual bool OSC_Scale_Range(const QString &control_name, int &min, int &max) = 0;
    virtual void PV_Ratio_Update() = 0;
    virtual void RxTx_Data_Add_Line(const QString &line) = 0; // frame monitor: a diagnostic line
    virtual void RxTx_Eeprom_Show() = 0;
    virtual void RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes) = 0; // frame monitor: a frame
    // Oscilloscope scale labels in groups of four (fitted to "32", "8000", "2.4", "153").
    virtual QList<std::array<QLabel *, 4>> OSC_Scale_Label_Groups() = 0;
    // The OBD page's value labels in row order.
    virtual QList<QLabel *> OBD_Value_Labels() = 0;
};

extern Interface_Slot<Diagnostics_Interface> Diagnostics;
