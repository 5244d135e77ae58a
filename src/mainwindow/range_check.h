#pragma once
// The range check of six live values: per row a switch and four thresholds for LPG cars and four
// for CNG cars, the classification of a value against them, the factory values and the settings
// keys.

#include "core/color_items.h"
#include "link/live_data.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

constexpr int ERR_Range_Rows = 6;       // rows 1..6
constexpr int ERR_Range_Thresholds = 4; // thresholds t1..t4

// Classes of a value: inside the normal band, in a warning band, at or beyond an outer limit.
enum ERR_Range_Class : int {
    ERR_Range_Normal = 0,
    ERR_Range_Warning = 1,
    ERR_Range_Error = 2,
};

using ERR_Range_Set = std::array<std::int32_t, ERR_Range_Thresholds>;

// One watched row: its switch and its two threshold sets, t1..t4 at indexes 0..3, in the units
// of the watched value (tenths of a degree, hundredths of a bar, hundredths of a volt).
struct ERR_Range_Row_Record
{
    bool Enabled = true;
    ERR_Range_Set LPG{};
    ERR_Range_Set CNG{};
};

// The six rows; row n is at index n - 1.
extern std::array<ERR_Range_Row_Record, ERR_Range_Rows> ERR_Range_Row;

// The fixed description of a row: its factory thresholds, its editor's limits and precision,
// its indicator label and that label's colour item.
struct ERR_Range_Row_Info
{
    ERR_Range_Set LPG;
    ERR_Range_Set CNG;
    std::int32_t Edit_Min;
    std::int32_t Edit_Max;
    int Precision;
    const char *Indicator; // name of the indicator label
    Color_Item_Id Color_Item; // colour item of the indicator's own colour
};
extern const std::array<ERR_Range_Row_Info, ERR_Range_Rows> ERR_Range_Row_Infos;

// The watched value of row 1..6 in a live record: vaporizer temperature, gas temperature,
// vaporizer, collector and differential pressure, supply voltage; 0 for another row.
std::int32_t ERR_Range_Value(int row, const Live_Values_Record &live);

// The class of value v against t1..t4: v <= t1 error, t1 < v < t2 warning, t2 <= v <= t3 normal,
// t3 < v <= t4 warning, v > t4 error. Comparisons only; no ordering of t1..t4 is required.
ERR_Range_Class ERR_Range_Classify(const ERR_Range_Set &t, std::int32_t v);
// The class of v for a row record: normal when the row is switched off, else against the LPG set
// when lpg is true and the CNG set otherwise.
ERR_Range_Class ERR_Range_Classify(const ERR_Range_Row_Record &row, bool lpg, std::int32_t v);
// The class of v for row 1..6 of ERR_Range_Row with the gas kind of Config_Object; normal for
// another row number.
ERR_Range_Class ERR_Range_Classify(int row, std::int32_t v);

// The active threshold set of a row for the current gas kind (LPG_on of Config_Object).
ERR_Range_Set &ERR_Range_Active_Set(ERR_Range_Row_Record &row);

// The factory values: every row enabled, thresholds as in ERR_Range_Row_Infos.
void ERR_Range_Defaults();

// The settings keys in the order the writer writes them: per row "Diagnostics_Check_" + n, then
// for each m "Diagnostics_" + n + "_Range_LPG_" + m and "Diagnostics_" + n + "_Range_CNG_" + m;
// "ERR_Indic_GEN" last.
QStringList ERR_Range_Keys();
