#pragma once
// The routines of the program's earlier builds (5.17, 5.14 of 2019.12.04 and 2019.05.29, 5.12)
// that differ from 5.20. Each one takes the place of the stock routine through that routine's
// Variant_Slot; Variants_Register puts in place those of one build and the stock ones elsewhere.

#include "core/program_version.h"
#include "mainwindow/f1_view.h"
#include "config/cfg_types_ui.h"
#include "config/config_types.h"
#include "calibration/fac_curves.h"
#include "link/wire_format.h"

#include <QString>

#include <vector>

// Registers the routines of `build` (5.20: the stock ones everywhere).
void Variants_Register(Program_Build build);
// The identity and the routines of `build` together (start-up, and tests that switch builds).
void Variants_Select(Program_Build build);

// ---- 5.14: parameter 87 whole ---------------------------------------------------------------
// The level is the whole 16-bit word; no flag is read from it.
class Level4_Whole_Word final : public Level4_Decoding
{
public:
    void Level4_Decode(quint16 word, Config_Class &c) override;
};

// ---- 5.12 to 5.17: the remote control's LEDs in two passes ------------------------------------
class F1_Pult_Leds_Two_Pass final : public F1_Pult_Leds_Drawing
{
public:
    void Leds_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on) override;
};
// Shows each "off" picture exactly when its LED is off (0 red, 1..5 green, 6 yellow), then the
// "on" pictures.
void F1_Pult_Leds_Off_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on);
// Shows each "on" picture exactly when its "off" picture is hidden.
void F1_Pult_Leds_On_Draw(const F1_Led_Pictures &off, const F1_Led_Pictures &on);

// ---- 5.12: the MAP sensor list ----------------------------------------------------------------
struct MAP_Sensor_Box_Class
{
    QString Name;
    int One_Bar = 0;
};
// "MAP 4 Bar" 1315, "MAP 4 Bar + Tgas" 1316, "ANOTHER" 2000, in this order.
std::vector<MAP_Sensor_Box_Class> MAP_Sensor_List_Build();
// The list as MAP_Types (the type box is filled from it); choosing a type sets only the one-bar
// value.
class MAP_Sensor_List final : public MAP_Type_Listing
{
public:
    void MAP_Types_Build_For_Model(bool level_84) override;
    int MAP_Type_Select(const QString &name) override;
};

// ---- 5.12 to 5.17: one temperature table --------------------------------------------------------
// Enables or greys the vaporiser-temperature limit and its caption and shows or hides the
// temperature panel (hidden in any case for the variant controllers).
void TMP_Vap_Controls_Enable(bool enabled);
class TMP_Vap_Controls final : public TMP_Controls_Enabling
{
public:
    void TMP_Table_Checked(int sensor, bool found) override;
};

// ---- 5.12: four curve kinds --------------------------------------------------------------------
// Kinds 1 and 4 (pressure) and 3 (engine speed) raise the byte while its value stays below the
// stored one (at most 255 steps); kind 2 (temperature, through the type-0 table) lowers it, down to
// 0 at the lowest. The result is 0..255; the stored value is left as it is.
class FAC_Axis_Quantise_Four_Kinds final : public FAC_Axis_Quantising
{
public:
    std::uint8_t FAC_Quantise_Point(int c, int p) override;
};
