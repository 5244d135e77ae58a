#pragma once

// The calibration's data as the link sends and receives it: the curve, the learned map, the
// correction curves, the injector factors, the RPM table and the flags of the auto-calibration
// and adjustment runs. One instance, Calibration_Data; the calibration pages show and edit it.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The injector-adjustment scripts: key, English name, translated name, timing values.
struct ADJ_SCR_Record
{
    const char *Key;
    const char *English;
    QString Name;
    std::int32_t Pause = 0, Stabil = 0, Compar = 0, Period = 0, Time = 0;
    bool Enabled = true;
};

// The nine-point calibration curve (microseconds).
struct CLB_Points_Class
{
    std::array<std::int32_t, 9> Petrol{};
    std::array<std::int32_t, 9> Gas{};
};

// The learned map: per column 1..32 a petrol and a gas value (0 none).
struct DIC_Map_Cells_Class
{
    std::array<std::int32_t, 33> Petrol{};
    std::array<std::int32_t, 33> Gas{};
};

// One of the five correction curves: eight axis points and corrections [1..8].
struct FAC_Curve_Record
{
    std::array<std::int32_t, 9> Axis{};
    std::array<std::int32_t, 9> Correction{}; // 0 .. 19900
};

// The values of direct injection control that command 60 carries (times in microseconds, each
// a 16-bit value).
struct IC_Values_Record
{
    std::int32_t Gas = 4000;
    std::int32_t Petrol = 3000;
    std::int32_t Percent = 50;   // the percent byte: 100 - the petrol percentage, or a stage percentage
    bool Percent_Mode = false;   // flag bit 0
    bool Work = false;           // flag bit 1: set by the innovational run, cleared by "Send"
    std::int32_t Offset = 2000;
    bool Stand = false;          // set by the injector adjustment
    bool Direct = false;         // the innovational run drives the gas injectors directly
    bool CTRL_Open = false;      // the direct-control window is open
};

// The calibration data that the link sends and receives and the calibration pages show.
struct Calibration_State
{
    bool ACB_Compare_Open = false;      // the comparison window is open
    bool ACB_Monitor_Open = false;      // the auto-calibration monitor is open
    std::uint8_t ACB_Prompt_State = 0;  // the prompt's colouring: 0 normal, 1 failure, 2 success
    // Flags and sums of the auto-calibration that the link reads and sets.
    bool ACB_Continue_Flag = false;     // set by CFG_Write_Done and word 138, cleared by 139
    bool ACB_Stage_Flag = false;        // words 140, 141
    std::int32_t ACB_Avg_Sum[2] = {0, 0}; // cleared by word 142, fed by the status decoder
    std::int32_t ACB_Avg_Count[2] = {0, 0};
    bool ACB_Measure_Armed = false;     // command 53 builder
    bool ACB_Compare_Stop[2] = {false, false}; // stop the petrol-time comparison while a run measures
    bool IC_Forced_Gas = false;         // direct injection control: forced gas
    IC_Values_Record IC_Values;
    std::array<std::uint8_t, 10> ADJ_Sample_Buffer{}; // copied from the command-194 reply
    std::array<ADJ_SCR_Record, 3> ADJ_SCR_Table = {{
        {"By_Lambda", "By lambda", QString()},
        {"By_Consumption", "By consumption", QString()},
        {"By_Stand", "By Stand", QString()},
    }};
    CLB_Points_Class CLB_Points;
    std::int32_t CLB_Point_Maximum = 32000;
    bool CLB_Last_Point_Flag = false;
    std::int32_t CLB_Map_Point_Selected = -1; // -1 none
    std::int32_t CLB_Point_Selected = -1;     // -1 none
    bool CLB_Point_Marked = false, CLB_Left_Action = false, CLB_Right_Action = false, CLB_Knik_On = false,
         CLB_Knik_Pick = false;
    std::int32_t CLB_Knik_Number = 0; // 1..7, 0 none
    DIC_Map_Cells_Class DIC_Map_Cells;
    std::array<FAC_Curve_Record, 6> FAC_Curve_Table{}; // [1..5]
    bool FAC_Point_Picked = false;
    std::array<std::int32_t, 5> FAC_Reported_Factors{}; // x 10000: pressure, gas temp, supply, vacuum, vaporizer
    std::array<std::int32_t, 9> Inject_Factors = {0, 128, 128, 128, 128, 128, 128, 128, 128}; // [1..8], 128 = 1.00
    std::array<std::uint16_t, 73> RPM_Histogram{};
    QByteArray RPM_Table_Packed; // packed RPM correction table
    std::int32_t RPM_Table_Offset = 0;
    std::int32_t RPM_Table_Total = 0;
};

extern Calibration_State Calibration_Data;
