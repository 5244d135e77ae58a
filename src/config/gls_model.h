#pragma once

// The gas-level sensor without widgets: the thresholds from an empty and a full tank, the
// measuring program of the calibration window driven by the status replies, the lamp rules of the
// sensors page and the texts and numbers its group shows. The window and the group (gls_group.h,
// form_gls.h) draw what these routines decide; everything here runs headless.

#include "link/config_class.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// ---- Calibration window state ---------------------------------------------------------------------

// The observed range of one input (10-bit readings); empty: minimum 1024, maximum -1.
struct GLS_Range_Class
{
    qint32 Min = 1024;
    qint32 Max = -1;
    bool Is_Set() const { return Min <= Max; }
    void Reset() { Min = 1024; Max = -1; }
    // Widens the range with a reading; values outside 0..1023 (the unset marks) are left out.
    void Widen(qint32 reading);
};

enum class GLS_Target { Empty, Full };

struct GLS_Calibration_Class
{
    // The step program: codes at 1..7, index 0 holds no step; Cursor is the running step.
    std::array<std::uint8_t, 8> Program{};
    int Cursor = 0;
    qint32 Reference = 0;        // the reading at the end of the previous step
    GLS_Range_Class Low;         // the 90-ohm input
    GLS_Range_Class High;        // the high-resistance input
    GLS_Target Target = GLS_Target::Empty;
    bool Window_Open = false;
    bool Plotting = false;       // the bars follow the reading
    // The step gauge: a step lasts until Progress reaches Max; one per status reply.
    int Gauge_Max = 1;
    int Gauge_Progress = 0;
    bool Gauge_Visible = false;
    // The three buttons of the window.
    bool Empty_Enabled = false;
    bool Full_Enabled = false;
    bool Start_Enabled = false;
    // Language keys of the message (joined by a blank) and of the hints of Empty and Full.
    QStringList Message_Keys;
    QString Empty_Hint_Key;
    QString Full_Hint_Key;
};
extern GLS_Calibration_Class GLS_Calibration;

// What a routine of the program asks of the link and the window besides its own state.
struct GLS_Step_Effects
{
    QList<std::uint8_t> Reported;  // parameter IDs handed to the link, in order (84 per mode flip, 83)
    bool Read_Back = false;        // the configuration is read back from the controller (request 12)
    bool Type_Labels = false;      // the input in use changed: the type labels follow
    bool Program_Started = false;  // GLS_Thresholds_Compute started the sending program
};

// Plotting off, both ranges reset, both tank states unmeasured with the reset readings.
void GLS_Calibration_Clear(GLS_Calibration_Class &s, Config_Class &c);
// Widens the ranges with the stored readings and, while not both tank states are measured, with
// the current reading of the input in use.
void GLS_Ranges_Update(GLS_Calibration_Class &s, const Config_Class &c, qint32 reading);
// Message and hints by the measured tank states.
void GLS_Texts_State(GLS_Calibration_Class &s, const Config_Class &c);
// The Start button (and a type change) without its save: Empty and Full enabled, cleared, ranges
// updated, plotting on, texts.
void GLS_Calibration_Reset_State(GLS_Calibration_Class &s, Config_Class &c, qint32 reading);
// The Empty or Full button: the reading stored, the measuring program [3, 1, 2, 3, 1, 2, 4] started
// and its first step run at once.
GLS_Step_Effects GLS_Measure_Start(GLS_Calibration_Class &s, Config_Class &c, GLS_Target target, qint32 reading);
// One status reply while the window is open; nothing while the gauge is hidden.
GLS_Step_Effects GLS_Calibration_Step_State(GLS_Calibration_Class &s, Config_Class &c, qint32 reading);
// The five thresholds from both tank states (only when both are measured), then the texts.
GLS_Step_Effects GLS_Thresholds_Compute(GLS_Calibration_Class &s, Config_Class &c);

// Replies a step code waits at most (0 for the codes that end the program).
int GLS_Step_Replies(std::uint8_t code);
// A reading jumped (more than 50 away from the reference) / settled (less than 50 away).
bool GLS_Jumped(qint32 reference, qint32 reading);
bool GLS_Settled(qint32 reference, qint32 reading);

// ---- Lamps ---------------------------------------------------------------------------------------

struct GLS_Lamp_States
{
    bool Red = false;
    std::array<bool, 5> Green{};   // green 1..5
};
// The red and green lamps for a reading r and the five threshold bars: DISABLED lights only
// green 1 (inverted) or green 5; inverted: green k when r < Pk, red above all five; not inverted:
// green k when r >= Pk, red below all five.
GLS_Lamp_States GLS_Lamps_Of(bool disabled, bool inverted, qint32 reading, const std::array<qint32, 5> &thresholds);

// ---- Texts and numbers of the group --------------------------------------------------------------

// The reference edit's position (hundredths of an hour) of a reference: the fraction dropped.
int GLS_Etalon_Hours(quint16 etalon);
// The full-cylinder conversion of the reference edit's position (hundredths of an hour).
quint16 GLS_Etalon_Of_Hours(int hundredths);
// The five threshold texts of work mode 8: the reference hours / 12, 15, 20, 30, 60.
QStringList GLS_Software_Threshold_Texts(int hundredths);
// The top of the scale in work mode 8: the reference hours / 10.
QString GLS_Software_Max_Text(int hundredths);
// The counter as hours: counter / 3.6e9, 5 decimals.
QString GLS_Software_Hours_Text(quint64 counter);
// The marker's line: y = height x reading / full scale, the reading clipped to 0 .. full scale;
// -1 for a full scale of 0 or less.
int GLS_Marker_Y(int height, qint32 reading, qint32 full_scale);
