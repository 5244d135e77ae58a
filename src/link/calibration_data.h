#pragma once

// The calibration's data as the link sends and receives it: the curve, the learned map, the
// correction curves, the injector factors, the RPM table and the flags of the auto-calibration
// and adjustment runs. One instance, Calibration_Data; the calibration pages show and edit it.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The injector-adjustment scripts: key, English name, translated name, default timing (pause and
// stabilisation in s, compare in %, stand period in ms, stand gas time in us).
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

// One of the five correction curves: the axis values and corrections of its eight points 0..7, in
// the order they travel to the controller and stand in the car file (FAC_<c>_X_<i>, FAC_<c>_Y_<i>).
struct FAC_Curve_Record
{
    std::array<std::int32_t, 8> Axis{};
    std::array<std::int32_t, 8> Correction{}; // 0 .. 19900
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
    // The phase of a sequencer-driven run: no sampling while the pause phase is on (set by
    // CFG_Write_Done and word 139, cleared by 138); the petrol phase (141 on, 140 off) or the gas
    // phase takes the status decoder's samples.
    bool ACB_Pause_Phase = false;
    bool ACB_Petrol_Phase = false;
    // Per phase ([0] petrol, [1] gas): the sum and count of the samples and the last load (the
    // smoothed collector pressure); cleared by word 142. The sums run in 64 bits.
    std::int64_t ACB_Avg_Sum[2] = {0, 0};
    std::int32_t ACB_Avg_Count[2] = {0, 0};
    std::int32_t ACB_Avg_Load[2] = {0, 0};
    bool ACB_Measure_Armed = false;     // command 53 builder
    bool ACB_Compare_Stop[2] = {false, false}; // stop the petrol-time comparison while a run measures
    bool IC_Forced_Gas = false;         // direct injection control: forced gas
    IC_Values_Record IC_Values;
    bool ADJ_Active = false;            // the adjustment's Start is down while its window is shown
    std::array<std::uint8_t, 10> ADJ_Sample_Buffer{}; // copied from the command-194 reply
    // The stand mode of command 60 while the adjustment's Start is down and its stand flag is set:
    // flags 0x80 (By_Consumption) or 0xC0 (By_Stand), the pulse period, the gas time, the raw
    // pressure code of the lower end of the compare window.
    struct ADJ_Stand_Record
    {
        bool On = false;
        int Mode = 0; // 1 or 2
        std::uint8_t Period = 0;
        std::int32_t Time = 0;
        std::int32_t Petrol_Raw = 0;
    } ADJ_Stand;
    std::array<ADJ_SCR_Record, 3> ADJ_SCR_Table = {{
        {"By_Lambda", "By lambda", QString(), 10, 10, 0, 0, 0},
        {"By_Consumption", "By consumption", QString(), 3, 3, 20, 0, 0},
        {"By_Stand", "By Stand", QString(), 3, 3, 20, 100, 5000},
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
