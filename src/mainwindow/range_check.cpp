// The range check of six live values: thresholds, classification, factory values, settings keys.

#include "mainwindow/range_check.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/settings.h"
#include "link/config_class.h"

// Until ERR_Range_Defaults or a load fills it, each row is enabled with all thresholds zero, and
// against four zeros any value classifies as an error.
std::array<ERR_Range_Row_Record, ERR_Range_Rows> ERR_Range_Row{};

// Index i describes row i + 1, so the order must match the cases of ERR_Range_Value and the label
// list of ERR_Range_Color_Indicators. Numbers are whole units of the last decimal: 1550 with
// precision 1 reads 155.0 degrees, 400 with precision 2 reads 4.00 bar.
const std::array<ERR_Range_Row_Info, ERR_Range_Rows> ERR_Range_Row_Infos = {{
    // vaporizer temperature, tenths of a degree
    {{500, 700, 1000, 1200}, {500, 700, 1000, 1200}, -500, 1550, 1, "Data_GEN_TVap", Color_TempVap},
    // gas temperature, tenths of a degree
    {{100, 200, 500, 700}, {100, 200, 500, 700}, -500, 1550, 1, "Data_GEN_TGas", Color_TempGas},
    // vaporizer pressure, hundredths of a bar
    {{110, 120, 140, 160}, {150, 160, 180, 200}, 10, 400, 2, "Data_GEN_PVap", Color_PressVap},
    // collector pressure, hundredths of a bar
    {{10, 20, 40, 60}, {10, 20, 40, 60}, 10, 400, 2, "Data_GEN_PColl", Color_PressColl},
    // differential pressure, hundredths of a bar
    {{80, 100, 120, 140}, {120, 140, 160, 180}, 10, 400, 2, "Data_GEN_PDiff", Color_PressDiff},
    // supply voltage, hundredths of a volt
    {{1200, 1320, 1420, 1460}, {1200, 1320, 1420, 1460}, 10, 2000, 2, "Data_GEN_Power", Color_Power},
}};

std::int32_t ERR_Range_Value(int row, const Live_Values_Record &live)
{
    switch (row) {
    case 1: return live.Live_Temp[1];
    case 2: return live.Live_Temp[2];
    case 3: return live.Live_Press_Vap;
    case 4: return live.Live_Press_Coll;
    case 5: return live.Live_Press_Diff;
    case 6: return live.Live_Power;
    default: return 0;
    }
}

// Each test relies on the ones before it having failed, so their order matters. With 500, 700,
// 1000, 1200: 500 is an error, 501 and 699 warn, 700 and 1000 are normal, 1001 and 1200 warn, 1201
// is an error.
ERR_Range_Class ERR_Range_Classify(const ERR_Range_Set &t, std::int32_t v)
{
    if (v <= t[0])
        return ERR_Range_Error;
    if (v < t[1])
        return ERR_Range_Warning;
    if (v <= t[2])
        return ERR_Range_Normal;
    if (v <= t[3])
        return ERR_Range_Warning;
    return ERR_Range_Error;
}

ERR_Range_Class ERR_Range_Classify(const ERR_Range_Row_Record &row, bool lpg, std::int32_t v)
{
    if (!row.Enabled)
        return ERR_Range_Normal;
    return ERR_Range_Classify(lpg ? row.LPG : row.CNG, v);
}

ERR_Range_Class ERR_Range_Classify(int row, std::int32_t v)
{
    // Checked before the index is formed: row 0 would turn into a huge unsigned index.
    if (row < 1 || row > ERR_Range_Rows)
        return ERR_Range_Normal;
    return ERR_Range_Classify(ERR_Range_Row[std::size_t(row - 1)], Config_Object.LPG_on, v);
}

// The reference points into the row itself, so a write through it changes the set of the current
// gas kind and leaves the other alone. Fetch it again after LPG_on changes.
ERR_Range_Set &ERR_Range_Active_Set(ERR_Range_Row_Record &row)
{
    return Config_Object.LPG_on ? row.LPG : row.CNG;
}

void Main_Window_Implementation::ERR_Range_Defaults()
{
    // Both gas sets are replaced, whichever is active. The editors are not touched, so a caller
    // with the page open follows with ERR_Range_Show, as ERR_Range_Default does.
    for (std::size_t i = 0; i < ERR_Range_Row.size(); ++i) {
        ERR_Range_Row[i].Enabled = true;
        ERR_Range_Row[i].LPG = ERR_Range_Row_Infos[i].LPG;
        ERR_Range_Row[i].CNG = ERR_Range_Row_Infos[i].CNG;
    }
}

void ERR_Range_Defaults() { Main_Window_Implementation::Instance().ERR_Range_Defaults(); }

namespace {

const QString Indic_Key = QStringLiteral("ERR_Indic_GEN");

QString Check_Key(int n)
{
    return QStringLiteral("Diagnostics_Check_%1").arg(n);
}

// For example, n = 2, gas "CNG" and m = 3 give "Diagnostics_2_Range_CNG_3".
QString Threshold_Key(int n, const char *gas, int m)
{
    return QStringLiteral("Diagnostics_%1_Range_%2_%3").arg(n).arg(QLatin1String(gas)).arg(m);
}

} // namespace

// Gives 6 * (1 + 4 * 2) + 1 = 55 keys. The loops here, in ERR_Range_Load and in ERR_Range_Save
// mirror one another and have to change together.
QStringList ERR_Range_Keys()
{
    QStringList keys;
    for (int n = 1; n <= ERR_Range_Rows; ++n) {
        keys << Check_Key(n);
        for (int m = 1; m <= ERR_Range_Thresholds; ++m)
            keys << Threshold_Key(n, "LPG", m) << Threshold_Key(n, "CNG", m);
    }
    keys << Indic_Key;
    return keys;
}

// Read the keys present in the held settings file; missing or unreadable keys keep their values.
void Main_Window_Implementation::ERR_Range_Load()
{
    // Since an absent key leaves its value standing, the factory values have to be in place before
    // the first load, or such a threshold stays zero.
    for (int n = 1; n <= ERR_Range_Rows; ++n) {
        ERR_Range_Row_Record &row = ERR_Range_Row[std::size_t(n - 1)];
        Settings_Key_Read(Check_Key(n), row.Enabled);
        for (int m = 1; m <= ERR_Range_Thresholds; ++m) {
            Settings_Key_Read(Threshold_Key(n, "LPG", m), row.LPG[std::size_t(m - 1)]);
            Settings_Key_Read(Threshold_Key(n, "CNG", m), row.CNG[std::size_t(m - 1)]);
        }
    }
    Settings_Key_Read(Indic_Key, Settings.ERR_Indic_GEN);
}

// Write every key in the order of ERR_Range_Keys into the held settings file.
void Main_Window_Implementation::ERR_Range_Save()
{
    // Both gas sets are written, not just the active one, so a change of gas kind loses no
    // thresholds.
    for (int n = 1; n <= ERR_Range_Rows; ++n) {
        const ERR_Range_Row_Record &row = ERR_Range_Row[std::size_t(n - 1)];
        Settings_Key_Write(Check_Key(n), row.Enabled);
        for (int m = 1; m <= ERR_Range_Thresholds; ++m) {
            Settings_Key_Write(Threshold_Key(n, "LPG", m), row.LPG[std::size_t(m - 1)]);
            Settings_Key_Write(Threshold_Key(n, "CNG", m), row.CNG[std::size_t(m - 1)]);
        }
    }
    Settings_Key_Write(Indic_Key, Settings.ERR_Indic_GEN);
}
