#pragma once
// The work-mode display and the active-corrections readout, refreshed after every status reply.
//
// The work-mode label Label_GEN_Status says petrol, automatic or gas in the mode's colours; a
// change of mode restarts the averaging of the injection times and tells the calibration, the gas
// buttons and the consumption window; the seven gas-level LEDs and the level-sensor mode text
// follow it. The readout writes into the legend lines of the calibration diagram how much each
// correction changes the gas injection now: the factors the controller reports, or percentages
// computed here from the configuration's support points and influence coefficients.
//
// The pure parts (what a mode shows, the LED pattern, the readout's lines, the curve lookup) are
// plain functions so they run without a window; the routines that write act on Form_Orvix and on
// the configuration editor and calibration interfaces.

#include "core/color_items.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct Work_Mode_State
{
    int Last_Shown_Mode = 0;       // the mode last shown (0: the next reply repaints)
    int Last_Shown_Level_Mode = 0; // the level-sensor mode last shown
    bool Auto_Blink_Phase = false; // blink phase of the automatic-mode LED
    std::int32_t Trim_Base = 0;    // gas time of the calibration curve at the mean petrol time
};
extern Work_Mode_State Work_Mode_Display;

// ---- Work mode ----------------------------------------------------------------------------------
// What the label shows for a mode: the language key of its text and its colour items.
struct Work_Mode_View
{
    const char *Key;
    Color_Item_Id Background_Item;
    Color_Item_Id Font_Item;
};
// Petrol (1), automatic (2) and gas (4); none for any other value.
std::optional<Work_Mode_View> Work_Mode_View_Of(int mode);

// The seven level LEDs in the order red, green 1..5, yellow (true: lit).
using Level_LED_Pattern = std::array<bool, 7>;
// The LEDs of a work mode: petrol and automatic light the yellow LED, gas the five green ones;
// with the "RESERVE" sensor in gas mode the level-sensor mode decides (2 reference: red and the
// greens, 4 pause: red alone, 8 work: the greens and yellow). None for any other work mode.
std::optional<Level_LED_Pattern> Level_LEDs_Of(int work_mode, bool reserve_sensor, int level_mode);
// The configuration's level sensor is the type named "RESERVE".
bool Level_Sensor_Is_Reserve();

// After every decoded status reply and once at start: on a change of Live_Work_Mode the label, the
// side effects of the new mode and the LEDs; with an unchanged mode only a new level-sensor mode
// of the "RESERVE" sensor is shown.
void GEN_Update_Work_Mode();
// Repaints the LEDs for the shown mode; the automatic mode blinks through Timer_BlinkLedAuto.
void GEN_Update_Level_LEDs();
// The level-sensor mode text and hint of Label_CFG_GLS_SW_Mode, the LEDs in gas mode, and the
// level-sensor group refilled from the configuration.
void GEN_Update_Level_Mode();

// ---- Active-corrections readout -----------------------------------------------------------------
// The gas time (microseconds) that the calibration curve (petrol x0..x8, gas y0..y8) gives for the
// petrol time a: 0 when a is 0 or less; linear between the two points around a, the first and
// last segments extended beyond the curve. A segment whose two points share their petrol time
// gives the gas time of the point on a's side.
std::int32_t Curve_Gas_At_Petrol(std::int32_t a, const std::array<std::int32_t, 9> &x,
                                 const std::array<std::int32_t, 9> &y);
// The same for Live_Petrol_Avg20 on the calibration's curve.
std::int32_t Curve_Gas_At_Petrol();

// Lines 1..7 of the calibration diagram's legend as the readout leaves them.
struct Corrections_Line
{
    bool Touched = false;  // the readout sets this line (else it is left as it is)
    bool Enabled = false;  // shown with its value (else the legend's neutral text)
    QString Value;         // "1.00" or "16.00%"
    QString Text;          // "- " + name + " = " + value for an enabled line
};
struct Corrections_Record
{
    bool Shown = false;
    std::array<Corrections_Line, 8> Line{}; // [1..7]
};
// The readout for the current live values, configuration, firmware and calibration.
Corrections_Record Corrections_Compute();
// The last readout written (the legend's lines read their value texts from it).
extern Corrections_Record Corrections_Shown;
// Computes the readout and writes it into the legend (shown or hidden, each line enabled or not).
void Corrections_Readout();
