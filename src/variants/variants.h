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
#include "config/car_files_ui.h"
#include "core/globals.h"
#include "core/settings.h"
#include "diagnostics/osc_page.h"

#include <QString>

#include <array>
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
// The sensor whose table decides (1 gas, 2 vaporiser, 3 inside).
constexpr int TMP_Vaporiser_Sensor = 2;
class TMP_Vap_Controls final : public TMP_Controls_Enabling
{
public:
    void TMP_Table_Checked(int sensor, bool found) override;
};

// ---- 5.12: four curve kinds --------------------------------------------------------------------
// Kinds 1 and 4 (pressure) and 3 (engine speed) raise the byte while its value stays below the
// stored one (at most 255 steps); kind 2 (temperature, through the gas sensor's table, the one its
// bytes are read with) lowers it, down to 0 at the lowest. The result is 0..255; the stored value
// is left as it is. A fifth curve, which the build did not know, travels with the bytes 5.20 gives
// its axis. A point that still reads as the byte the controller gave travels as that byte.
class FAC_Axis_Quantise_Four_Kinds final : public FAC_Axis_Quantising
{
public:
    std::uint8_t FAC_Quantise_Point(int c, int p) override;
};

// ---- 5.12 and 5.14: the settings file named at each call -----------------------------------------
// The settings file's path from the data folder and the program name, formed anew at each call.
QString Settings_File_Path_Now();
class Settings_File_Named_Each_Call final : public Settings_File_Access
{
public:
    bool Settings_File_Open() override;
    bool Settings_File_Close() override;
};

// ---- 5.12 and 5.14: "Scan.tmp" in the data folder's "Oscilloscope" ---------------------------------
class OBD_Scan_File_In_Data_Folder final : public OBD_Scan_File_Naming
{
public:
    QString OBD_Scan_File() override;
};

// ---- 5.12 to 5.14: the car file into the folder of the settings --------------------------------------
// A folder the car file can go into: not empty, existing, a folder, writable.
bool CFG_Path_Folder_Usable(const QString &folder);
// The folder these builds save the car files into and read them from: "CFG_File_Path" (without
// trailing separators) when usable, else the data folder's "Config". Nothing is made or stored.
QString CFG_Path_Folder();
// "CFG_File_Path" when usable, else the data folder's "Config" (made when missing), which then
// becomes "CFG_File_Path" and goes into the settings file at once. Then the stock sequence into that
// folder: registration, register line, file, history copy. The car file is never written elsewhere.
// (The earlier builds also marked the History folder for the archive: files on Linux carry no such
// attribute, so that step is left out.)
void CFG_Save_In_Path_Folder(const CFG_Save_Step &step);
class CFG_Save_In_Path final : public CFG_Saving
{
public:
    void CFG_Save(const CFG_Save_Step &step) override;
};
// Every reader of car files (dialogs, car list, clients database, register, the loader's restore)
// takes the same folder as the save.
class CFG_Path_Folder_Reading final : public Car_File_Folder_Naming
{
public:
    QString Car_File_Dir() override { return CFG_Path_Folder(); }
};

// ---- 5.12 to 5.14: the oscilloscope with fixed quantities ---------------------------------------------
// The view boxes' handlers: each stores the boxes into the selected screen's flags and redraws grid
// and traces. The box of each switches one fixed quantity.
void CheckBox_OSC_View_GasClick();
void CheckBox_OSC_View_PetrolClick();
void CheckBox_OSC_View_TempGasClick();
void CheckBox_OSC_View_TempVapClick();
void CheckBox_OSC_View_PressDiffClick();
void CheckBox_OSC_View_PressCollClick();
void CheckBox_OSC_View_LambdaClick();

// The lambda axis: the texts of the grid rows' labels 0..rows (row 0 at the bottom), the row that
// holds the top value (-1: none) and the lambda trace's scale (0: unchanged).
struct OSC_Lambda_Axis
{
    std::array<QString, 11> Texts{};
    int Top_Row = -1;
    double Trace_Scale = 0;
};
// Row step x = (full_scale + 550) / (10 rows); row 0 shows the bottom value, the last row i with
// i x below 55 while (i + 1) x reaches it the top value, both followed by `volt`; the trace's scale
// is then i rows of row_height over 500. A sensor type outside the table, or no rows, gives none.
OSC_Lambda_Axis OSC_Lambda_Axis_Of(const QString &sensor_type, std::int32_t full_scale, int rows, int row_height,
                                   const QString &volt);
// Puts the labels onto the page's lambda column (colour item 3) and the scale into both lambda traces.
// False when the page is not built (nothing was labelled).
bool OSC_Lambda_Axis_Labels();

class OSC_Page_Fixed_Quantities final : public OSC_Page_Forms
{
public:
    int Slot_Code(int slot) override;
    void View_Box_Click(int slot) override;
    void View_Label_Click(int slot) override;
    void Channel_Map_Load(const QString &base) override;
    void Channel_Map_Save() override;
    void Scale_Labels_Done() override;
    // A lambda type other than the one the axis is labelled for: the page is scaled anew (as after
    // a change of its volt scale), which labels the axis for the type.
    void Lambda_Type_Follow() override;
    QString Record_Folder() override;

private:
    QString Labelled_Type; // the lambda type the axis was last labelled for
    bool Labelled = false;
};
