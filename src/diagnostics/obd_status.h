#pragma once
// The controller's OBD status block (reply to read request 62) and the OBD link display: the status
// word, the values of the OBD rows from the block's slots, the driver and bus labels, the search
// indicator, the correction factors (factor label, gauges, legend items 5 and 6), the hold of OBD
// correction while auto-calibration runs, the link change and the trim source of row 1.
//
// Positions in the status reply count from 1 at the address byte:
//   1 address, 2 command 62, 3-4 status word (high byte first; low byte first for the big family),
//   5 IR average, 6 PW average, 7 IR factor, 8 PW factor, 9 protocol character (also the IR gauge),
//   10 PW gauge, 11 row 1 raw byte, 12 row 2 raw byte, 13-36 rows 3..8 as four hex digits each,
//   37-38 the gauges of the big family, 39 DIC.
// Only positions the reply really holds are taken; the others keep their last values.

#include "diagnostics/obd_commands.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// ---- Status word bits ------------------------------------------------------------------------------
constexpr std::uint16_t OBD_Status_Driver_Connected = 0x0004;
constexpr std::uint16_t OBD_Status_Row_Bits = 0x1FE0;      // rows 1..8: 0x0020 .. 0x1000
constexpr std::uint16_t OBD_Status_Answer_Ready = 0x2000;
constexpr int OBD_Status_Last_Position = 39;

// The bit of row 1..8 (0 for any other row).
std::uint16_t OBD_Status_Row_Bit(int row);

struct OBD_Status_Image_Class
{
    std::array<std::uint8_t, OBD_Status_Last_Position + 1> Byte{}; // [1..39]
    std::uint16_t Word = 0;                                       // OBD_Status_Word
    // Takes the positions 1..39 a reply holds; positions beyond the reply keep their last values.
    // Forms the status word when the reply holds it.
    void Take(std::span<const std::uint8_t> reply, bool big_family);
    // Bytes 3 to 39 and the word cleared (the link is lost).
    void Clear();
    bool Driver_Connected() const { return Word & OBD_Status_Driver_Connected; }
    bool Any_Row_Valid() const { return Word & OBD_Status_Row_Bits; }
    bool Row_Valid(int row) const { return Word & OBD_Status_Row_Bit(row); }
    // The factor gauge bytes: PW 10 (38 for the big family), IR 9 (37).
    std::uint8_t PW_Gauge(bool big_family) const { return Byte[big_family ? 38 : 10]; }
    std::uint8_t IR_Gauge(bool big_family) const { return Byte[big_family ? 37 : 9]; }
};

// The data bytes of a row (1..8) from the image: rows 1 and 2 the raw byte as A; rows 3..8 from their
// slot's four hex digits, A the last two for a one-byte PID, else A the first two and B the last two.
// A slot whose characters are not hex digits gives zeros.
OBD_Data_Bytes OBD_Status_Row_Bytes(const OBD_Status_Image_Class &image, int row, int command);
// Whether a row shows a value: its valid bit is set and its PID fits in a slot (PIDs answering four
// bytes do not: the slot carries only two of them).
bool OBD_Status_Row_Has_Value(const OBD_Status_Image_Class &image, int row, int command);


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

// ---- Trim source -------------------------------------------------------------------------------------
constexpr const char *OBD_Module_Lambda_Type = "QV-R7";
constexpr const char *OBD_Manual_Lambda_Type = "QV-N5";
struct OBD_Trim_Captions
{
    QString Lambda_Label; // the indicator column's lambda caption
    QString Row_1_Group;  // row 1's group box
};
OBD_Trim_Captions OBD_Trim_Source_Captions(bool module, const QString &lambda_type, const QString &row_1_unit);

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
// The trim source's captions: the indicator column's lambda label, row 1's caption (outside
// playback) and an open floating lambda indicator.
void OBD_Trim_Captions_Show(bool module);
// The two OBD switches of page 5 and their labels follow `enabled`.
void OBD_Controls_Enable(bool enabled);
void OBD_Page_Start();
// One row's state and text in the model from its value (the valid bits of OBD_Model().Status_Word;
// playback shows the recorded values), its trace on, and the page told.
void OBD_Row_Show(int row);
// Step of the search indicator (with OBD on).
void OBD_Search_Step();
