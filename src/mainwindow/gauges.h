#pragma once
// The three small bar gauges of the indicator column, redrawn after every controller reply:
//
// - injector load: how much of the engine cycle the gas injectors are open (mean gas time against
//   the cycle time T(1)), with a peak marker that holds 5 s and then falls 1 % per 50 ms;
// - cylinder spread: how unevenly the injections of the cylinders are spaced, as moving means of
//   the last 50 replies;
// - jet indicator: where the mean gas time at idle lies against the window of the selected
//   injector type.
//
// Every gauge is drawn into an off-screen image of the target's design size and then copied onto
// the main window's picture in one step. The computations are plain functions on `Gauges` so they
// run without a window; the routines that draw act on Form_Orvix and do nothing without it.

#include "mainwindow/gauge_values.h"

#include <QImage>

#include <array>
#include <cstdint>

class QTimer;

// ---- Injector load --------------------------------------------------------------------------------
// The timer of the peak: hold (5000 ms) and decay (50 ms). Timer_INJ_Load in the program; tests
// drive a plain record.
class Load_Timer_Interface
{
public:
    virtual ~Load_Timer_Interface() = default;
    virtual bool Running() const = 0;
    virtual int Interval() const = 0;
    virtual void Start(int interval_ms) = 0; // (re)starts the count with this interval
    virtual void Stop(int interval_ms) = 0;  // stops; the next start keeps this interval
};

constexpr int Load_Hold_Ms = 5000;
constexpr int Load_Decay_Ms = 50;

// The peak after a drawing with this load: a higher load becomes the peak and (re)starts the hold;
// a lower load starts the decay when the timer is off. The peak is then capped at 100.
void Load_Peak_Update(std::int32_t load, Load_Timer_Interface &timer);
// One tick of the peak timer before the redraw: the end of the hold switches to the decay interval
// and stops; during the decay the peak falls by 1 while the load is lower, else the timer stops.
void Load_Peak_Tick(std::int32_t load, Load_Timer_Interface &timer);
// The load bar: white ground, a blue frame, a blue fill to load percent and a red block of 3 %
// ending at peak percent.
QImage Load_Bar_Image(int width, int height, std::int32_t load, std::int32_t peak);
// Draws the bar onto Image_GEN_Load, runs the peak logic on Timer_INJ_Load and shows the peak in
// Data_GEN_Load ("60%").
void Load_Gauge_Draw();
// Handler body of Timer_INJ_Load: Load_Peak_Tick, then Load_Gauge_Draw.
void Load_Gauge_Tick();

// ---- Cylinder spread ------------------------------------------------------------------------------
// Both histories and spreads back to empty (also the first step of the first update).
void Spread_Clear();
// Takes one set of timing values T[1..cylinders]: T(1) the whole cycle, T(c) the time from the
// injection of cylinder 1 to that of cylinder c. Works only for 3, 4, 5, 6 or 8 cylinders with
// every value in 1 .. 2999999; stores the spread (P - N of the deviation means) as Spread_Gas in gas
// mode (4), else as Spread_Petrol. Returns whether a spread was computed.
bool Spread_Compute(const std::int32_t *timing, int cylinders, int work_mode);
// The spread bar: lime, yellow and red bands (0..150..300..400 spread units over the width) and
// the markers of both spreads, the current mode's last.
QImage Range_Bar_Image(int width, int height, std::int32_t spread_gas, std::int32_t spread_petrol, bool gas_mode);
// Spread_Compute from Live and the configuration's cylinder count, then Range_Gauge_Draw.
void Range_Gauge_Update();
// Draws the bar onto Image_GEN_Range and writes the current mode's spread into Data_GEN_Range.
void Range_Gauge_Draw();

// ---- Jet indicator -------------------------------------------------------------------------------
// The jet bar for the window lo..hi (microseconds) and the mean gas time gas_avg; the scale is
// left in Gauges.Jet_Scale. A null image when the window is unusable (hi below lo, or no width).
QImage Jet_Bar_Image(int width, int height, std::int32_t lo, std::int32_t hi, std::int32_t gas_avg);
// Shows or hides and draws the jet indicator of the column and of the interactive view. Below
// 1200 rpm it shows the bar for the configured injector type; a type without a window keeps the
// indicator hidden.
void GEN_Update_Jets();
