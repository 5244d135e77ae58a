#pragma once
// The service-time window without its widgets: the hours from a mileage and an average speed, the
// mileage shown for the hours, the remaining-time text and when the time has run out.

#include <QString>

#include <cstdint>

struct Config_Class;

// Edit ranges of the window.
constexpr int TS_Mileage_Max = 32000;
constexpr int TS_Mileage_Step = 100;
constexpr int TS_Mileage_Preset = 10000;
constexpr int TS_Speed_Min_Design = 5;
constexpr int TS_Speed_Max = 200;
constexpr int TS_Speed_Preset = 20;
constexpr int TS_Hours_Max = 32000;
constexpr int TS_Hours_Preset = 200;

// Whole hours for a mileage at an average speed (the division truncates). A speed of 0 (or below)
// gives no hours of its own: the hours stay as they are.
int TS_Hours_From_Mileage(int mileage, int speed, int hours_now);
// The mileage the hours stand for at the speed, not beyond what the mileage edit can show.
int TS_Mileage_Of(int speed, int hours);
// "<label> <hours left>" with the minutes left shown as hours with two decimals.
QString TS_Remains_Text(const QString &label, std::int32_t minutes);
// A service interval is set and nothing of it remains.
bool TS_Time_Run_Out(const Config_Class &config);
