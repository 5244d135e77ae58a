// The calibration's part of the start-up and settings, and the few of its routines that the layers
// above need now. The diagram, the auto-calibration and adjustment runs and the RPM tools come with
// the calibration itself; until then their hooks stay empty (they do nothing).

#include "calibration/calibration_services.h"

#include "core/general.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/services.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"

#include <QPushButton>

std::array<ACB_Innov_Point, 3> ACB_Innov_Points{};

namespace {

QString Key(const char *prefix, const char *script) { return QLatin1String(prefix) + QLatin1String(script); }

void Factors_Reset()
{
    for (int c = 1; c <= 8; ++c)
        Inject_Factors[c] = 128; // 1.00
}

void ACB_Settings_Save()
{
    const Settings_Class &s = Settings;
    Settings_Key_Write(QStringLiteral("ACB_Lambda"), s.ACB_Lambda);
    Settings_Key_Write(QStringLiteral("ACB_Animate"), s.ACB_Animate);
    Settings_Key_Write(QStringLiteral("ACB_Default_CLB"), s.ACB_Default_CLB);
    Settings_Key_Write(QStringLiteral("ACB_SCR_Type"), s.ACB_SCR_Type);
    switch (s.ACB_Cylinders) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        Settings_Key_Write(QStringLiteral("ACB_Script_") + QString::number(s.ACB_Cylinders), s.ACB_Script);
        break;
    default:
        break;
    }
    for (int n = 1; n <= 6; ++n) {
        const ACB_Step_Record &step = s.ACB_Steps[n];
        Settings_Key_Write(QStringLiteral("ACB_Pause_Step_") + QString::number(n), step.Pause / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Stabil_Step_") + QString::number(n), step.Stabil / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Compar_Step_") + QString::number(n), step.Compar);
    }
    Settings_Key_Write(QStringLiteral("ACB_Vacuum_Ctrl"), s.ACB_Vacuum_Ctrl);
    Settings_Key_Write(QStringLiteral("ACB_Vacuum_Diff"), s.ACB_Vacuum_Diff);
    Settings_Key_Write(QStringLiteral("ACB_Load"), s.ACB_Load);
}

// The adjustment scripts' timing keys ("ADJ_Pause_" + script key, ...); the current script's values
// are the ADJ_* fields of the settings.
void ADJ_Settings_Load()
{
    Settings_Class &s = Settings;
    Settings_Key_Read(QStringLiteral("ADJ_SCR_Type"), s.ADJ_SCR_Type);
    s.ADJ_Script_Index = -1;
    for (int i = 0; i < int(ADJ_SCR_Table.size()); ++i) {
        ADJ_SCR_Record &row = ADJ_SCR_Table[i];
        const std::pair<const char *, std::int32_t *> keys[] = {{"ADJ_Pause_", &row.Pause},   {"ADJ_Stabil_", &row.Stabil},
                                                                {"ADJ_Compar_", &row.Compar}, {"ADJ_Period_", &row.Period},
                                                                {"ADJ_Time_", &row.Time}};
        for (const auto &[prefix, field] : keys)
            Settings_Key_Read(Key(prefix, row.Key), *field);
        if (s.ADJ_SCR_Type == QLatin1String(row.Key)) {
            s.ADJ_Script_Index = i;
            s.ADJ_Pause = row.Pause;
            s.ADJ_Stabil = row.Stabil;
            s.ADJ_Compar = row.Compar;
            s.ADJ_Period = row.Period;
            s.ADJ_Time = row.Time;
        }
    }
}

void ADJ_Settings_Save()
{
    const Settings_Class &s = Settings;
    Settings_Key_Write(QStringLiteral("ADJ_SCR_Type"), s.ADJ_SCR_Type);
    for (int i = 0; i < int(ADJ_SCR_Table.size()); ++i) {
        ADJ_SCR_Record &row = ADJ_SCR_Table[i];
        if (i == s.ADJ_Script_Index) {
            row.Pause = s.ADJ_Pause;
            row.Stabil = s.ADJ_Stabil;
            row.Compar = s.ADJ_Compar;
            row.Period = s.ADJ_Period;
            row.Time = s.ADJ_Time;
        }
        Settings_Key_Write(Key("ADJ_Pause_", row.Key), row.Pause);
        Settings_Key_Write(Key("ADJ_Stabil_", row.Key), row.Stabil);
        Settings_Key_Write(Key("ADJ_Compar_", row.Key), row.Compar);
        Settings_Key_Write(Key("ADJ_Period_", row.Key), row.Period);
        Settings_Key_Write(Key("ADJ_Time_", row.Key), row.Time);
    }
}

} // namespace

void Calibration_Services_Register()
{
    // Start-up: the injector factors at 1.00. The calibration controls and RPM lists come with the
    // calibration pages.
    Services.ACB_Init = Factors_Reset;
    Services.ADJ_Factors_Reset = Factors_Reset;
    Services.ACB_Innov_Set_3 = [] { ACB_Innov_Points = {{{30, 100}, {50, 50}, {99, 50}}}; };
    Services.ACB_Settings_Save = ACB_Settings_Save;
    Services.ADJ_Settings_Load = ADJ_Settings_Load;
    Services.ADJ_Settings_Save = ADJ_Settings_Save;
    Services.ADJ_Script_Names_Load = [] {
        for (ADJ_SCR_Record &row : ADJ_SCR_Table)
            row.Name = LNG_Text(QLatin1String("ADJ_SCR_") + QLatin1String(row.Key));
    };
    // Without a diagram image of known size a design distance is used as it is.
    Services.CLB_Scale_X = [](std::int32_t d) { return d; };
    Services.CLB_Scale_Y = [](std::int32_t d) { return d; };
    Services.ACB_Begin_Down = [] {
        return Form_Orvix && Form_Orvix->Button_ACB_Begin && Form_Orvix->Button_ACB_Begin->isChecked();
    };
}
