#pragma once
// The controller's OBD status block (reply to read request 62) and the OBD link display: the status
// word, the values of the OBD rows from the block's slots, the driver and bus labels, the search
// indicator, the correction factors (factor label, gauges, legend items 5 and 6), the hold of OBD
// correction while auto-calibration runs, the link change and the trim source of row 1.
// The block itself as it is held between replies: diagnostics/obd_status_image.h.

#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_status_image.h"
#include "diagnostics/obd_trim_source.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// ---- Texts -------------------------------------------------------------------------------------------
// (b × 100 − 12800) / 128 with two decimals ("-100.00" .. "99.22"), the link's signed percent.
QString OBD_Signed_Percent_Text(std::uint8_t b);
// The idle-run factor: (|b − 128| × 8) div 10 hundredths, "-" in front below 128 ("0.00" at 128).
QString OBD_Idle_Run_Text(std::uint8_t b);
// b / 128 with two decimals and "." (rounded).
QString OBD_Ratio_Text(std::uint8_t b);
// "OBD Driver : connected" or "OBD Driver : searching..." (or ": Disabled" when OBD is off).
QString OBD_Driver_Label_Text(bool obd_on, const OBD_Status_Image_Class &image);
// "OBD Bus : connected" and " QV-R7" with the module or a line break and the protocol name;
// "OBD Bus : searching..." while no row is valid; ": Disabled" when OBD is off.
QString OBD_Bus_Label_Text(bool obd_on, const OBD_Status_Image_Class &image, bool module);
// The label text when OBD is shown disabled: "OBD ", the name text, " : ", "Disabled".
QString OBD_Disabled_Label_Text(const QString &name_key);

// ---- Factors -----------------------------------------------------------------------------------------
struct OBD_Factor_Texts
{
    QString PW, IR, PW_Avr, IR_Avr;
};
// The factor texts of a connected status block other than the DIC one (step of the status update):
// PW and PW average signed percent; IR and IR average the idle-run text with the DIC power flag.
OBD_Factor_Texts OBD_Factors_From(const OBD_Status_Image_Class &image, bool dic_power);
// The factor label of the "Factors" group; `diagnostic` adds the two averages.
QString OBD_Factors_Label_Lines(const OBD_Factor_Texts &f, bool dic_power, bool diagnostic);
// Legend lines 5 (PW) and 6 (IR) in gas mode outside DIC.
QString OBD_Legend_Line(bool idle_run, const QString &value, bool module, bool dic_power);
// Legend lines with DIC on (level 78): "- DIC power mode = 1.00" / "- DIC idle run = 0.50 ms".
QString OBD_Legend_DIC_Line(bool idle_run, const QString &value);
// With the module, both legend items are hidden when the lambda type is not "QV-R7" and bytes 7 and 8
// are both 128, or byte 7 is 255 and byte 8 is 255 or 0.
bool OBD_Module_Legend_Hidden(const OBD_Status_Image_Class &image, const QString &lambda_type);

// ---- Hold and resume -----------------------------------------------------------------------------
// 0: OBD correction put aside and cleared (auto-calibration runs); 1: restored. A resume without a
// hold changes nothing.
struct OBD_Hold_State_Class
{
    bool Held = false;
    bool Saved_Corr_ON = false;
};
extern OBD_Hold_State_Class OBD_Hold_State;

// ---- The routines the link and the page call (through the diagnostics' interfaces) --------------
// The status reply just received (command 62; anything else decodes nothing) into the model, then
// the display from it.
void OBD_Status_Update(std::span<const std::uint8_t> reply);
void OBD_Link_State_Show(bool enabled);
void OBD_Trim_Row_Setup(bool module);
// The two OBD switches of page 5 and their labels follow `enabled`.
void OBD_Controls_Enable(bool enabled);
void OBD_Page_Start();
// One row's state and text in the model from its value (the valid bits of OBD_Model().Status_Word;
// playback shows the recorded values), its trace on, and the page told.
void OBD_Row_Show(int row);
// Step of the search indicator (with OBD on).
void OBD_Search_Step();
