// The diagnostics' settings and the few of their routines that the layers above need now. The OBD
// scanner, the oscilloscope and the test windows come with the diagnostics themselves; until then
// their hooks stay empty (they do nothing).

#include "diagnostics/diagnostics_services.h"

#include "core/general.h"
#include "core/prm_file.h"
#include "core/services.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>

#include <algorithm>

// The row number is the index: the loops below reach row 8, so nine elements are needed.
std::array<OBD_Scan_Row, 9> OBD_Scan_Rows{};

namespace {

// Callers put the default into the field before the read, so the order of assignment and read in
// the loader must be kept.
void Read_Int(const char *key, std::int32_t &field) { Settings_Key_Read(QLatin1String(key), field); }
void Read_Bool(const QString &key, bool &field) { Settings_Key_Read(key, field); }
// The argument's type picks the overload: flags go to the bool form, numbers to the 32-bit one.
void Write(const QString &key, bool value) { Settings_Key_Write(key, value); }
void Write(const QString &key, std::int32_t value) { Settings_Key_Write(key, value); }

void OBD_Settings_Load()
{
    Settings_Class &s = Settings;
    s.OBD_Max_Types = 8;
    Read_Int("OBD_Max_Types", s.OBD_Max_Types);
    // Only a lower bound is set: a stored 1 becomes 2, while a stored 12 stays 12. Code that uses
    // the value as a row index has to cap it itself.
    s.OBD_Max_Types = std::max(s.OBD_Max_Types, 2);
    // The value arrives in the global PRM_Integer, so it must be used before the next PRM read. A
    // stored 3 becomes 5 and 120 becomes 80; when the read fails, the present percentage stays, as
    // no default is assigned first.
    if (PRM_Get_Integer(QStringLiteral("OBD_Data_Percent")))
        s.OBD_Data_Percent = std::uint8_t(std::clamp(PRM_Integer, 5, 80));
    // The cap comes before the narrowing to eight bits: 300 is passed on as 255, where a bare cast
    // would give 44.
    Services.OBD_Types_Build(std::uint8_t(std::min(s.OBD_Max_Types, 255)));
    s.OBD_Font_Size = 10;
    Read_Int("OBD_Font_Size", s.OBD_Font_Size);
    s.OBD_Complex_Loop = true;
    std::int32_t complex = 3;
    Read_Bool(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Read_Int("OBD_Complex_Data", complex);
    // Read into a 32-bit variable first because the field has only eight bits. The mask keeps the
    // low byte, so 259 is stored as 3.
    s.OBD_Complex_Data = std::uint8_t(complex & 0xFF);
    s.OBD_Write_File = false;
    Read_Bool(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    // Rows 1 and 2 keep what they hold, although the save routine writes their keys too. Rows 3 to
    // 8 are read whatever OBD_Max_Types says.
    for (int n = 3; n <= 8; ++n) {
        Read_Bool(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        // Only a command the scanner knows is taken; anything else keeps the row's default.
        if (PRM_Get_Integer(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n)) && PRM_Integer > 0
            && PRM_Integer <= OBD_Command_Last)
            OBD_Scan_Rows[n].Num = PRM_Integer;
    }
}

void OBD_Settings_Save()
{
    if (OBD_Playback)
        return; // the settings of a played-back scanner file are not the technician's
    const Settings_Class &s = Settings;
    Write(QStringLiteral("OBD_Max_Types"), s.OBD_Max_Types);
    Write(QStringLiteral("OBD_Data_Percent"), std::int32_t(s.OBD_Data_Percent));
    Write(QStringLiteral("OBD_Font_Size"), s.OBD_Font_Size);
    Write(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Write(QStringLiteral("OBD_Complex_Data"), std::int32_t(s.OBD_Complex_Data));
    Write(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    // The rows that exist: as many as the page shows.
    const int rows = std::clamp(s.OBD_Max_Types, 0, 8);
    // The clamp above keeps the index inside the array, as the loader sets no upper bound. With
    // OBD_Max_Types at 4, rows 1 to 4 are written and the keys of rows 5 to 8 are not touched.
    for (int n = 1; n <= rows; ++n) {
        Write(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        Write(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n), OBD_Scan_Rows[n].Num);
    }
}

void OSC_Settings_Save()
{
    // There is no playback test here, unlike in the OBD routine: these keys are written during
    // playback as well.
    const Settings_Class &s = Settings;
    Write(QStringLiteral("OSC_Max_mls"), s.OSC_Max_mls);
    Write(QStringLiteral("OSC_Max_RPM"), s.OSC_Max_RPM);
    Write(QStringLiteral("OSC_Max_Deg"), s.OSC_Max_Deg);
    Write(QStringLiteral("OSC_Max_Bar"), s.OSC_Max_Bar);
    Write(QStringLiteral("OSC_Max_Volt"), s.OSC_Max_Volt);
    Write(QStringLiteral("OSC_View_RPM"), s.OSC_View_RPM);
    Write(QStringLiteral("OSC_View_Gas"), s.OSC_View_Gas);
    Write(QStringLiteral("OSC_View_Petrol"), s.OSC_View_Petrol);
    Write(QStringLiteral("OSC_View_DegVap"), s.OSC_View_DegVap);
    Write(QStringLiteral("OSC_View_DegGas"), s.OSC_View_DegGas);
    Write(QStringLiteral("OSC_View_PressDiff"), s.OSC_View_PressDiff);
    Write(QStringLiteral("OSC_View_PressColl"), s.OSC_View_PressColl);
    Write(QStringLiteral("OSC_View_Liamb"), s.OSC_View_Liamb);
    Write(QStringLiteral("OSC_View_Grid"), s.OSC_View_Grid);
    Write(QStringLiteral("OSC_Step_Grid"), s.OSC_Step_Grid);
    Write(QStringLiteral("OSC_Measure"), s.OSC_Measure);
}

} // namespace

void Diagnostics_Services_Register()
{
    // The identity map: channel n gets tag n, and element 0 is left alone.
    Services.OSC_Channel_Map_Default = [] {
        for (int n = 1; n <= 8; ++n)
            Settings.OSC_Tag[n] = std::uint8_t(n);
    };
    // Switches all eight rows on, each with the default command of its own number. Only the rows
    // in memory change; no key is written here.
    Services.OBD_Page_Reset = [] {
        for (int n = 1; n <= 8; ++n)
            OBD_Scan_Rows[n] = OBD_Scan_Row{true, OBD_Row_Default_Commands[n]};
    };
    Services.OBD_Settings_Load = OBD_Settings_Load;
    Services.OBD_Settings_Save = OBD_Settings_Save;
    Services.OSC_Settings_Save = OSC_Settings_Save;
    Services.OBD_On_Checked = [] {
        // The box is looked up by name on each call, so no pointer to it is held; a missing window
        // or box answers false.
        auto *box = Form_Orvix ? Form_Orvix->findChild<QCheckBox *>(QStringLiteral("CheckBox_OBD_On")) : nullptr;
        return box && box->isChecked();
    };
    Services.OSC_Measure_Uncheck = [] {
        // Qt emits the toggled signal only if the box was checked, so a repeated call does not
        // trigger it again.
        if (Form_Orvix && Form_Orvix->CheckBox_OSC_Measure)
            Form_Orvix->CheckBox_OSC_Measure->setChecked(false);
    };
}
