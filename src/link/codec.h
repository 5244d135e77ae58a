#pragma once
// The value codec: the one set of conversions between the controller's raw numbers (10-bit
// readings, timer periods, byte-scaled percentages) and the units the program shows and keeps in
// Config_Object, plus the fixed-decimal display texts. Two-byte raw values are passed as a high
// and a low byte (the caller sorts out the family's byte order). Integer divisions truncate toward
// zero.

#include "link/ident.h"   // MAP_Sensor_Scale, set with the firmware features

#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---- Texts ------------------------------------------------------------------------------------
QString DATA_Fixed_Text(qint32 a, qint32 b, int d);   // (a div b) / 10^d, d clamped to 0..4, "." point
QString DATA_Text_Ms_From_Us(qint32 us);              // ms with 2 decimals
QString DATA_Text_Hundredths(qint32 x);
QString DATA_Text_Hundredths_2(qint32 x);
QString DATA_Text_Hundredths_3(qint32 x);
QString DATA_Text_Tenths(qint32 x);
QString DATA_Text_Volts(qint32 raw);                  // raw * 5 / 1023 V, 2 decimals, "."
QString DATA_Text_Signed_Percent(quint8 b);           // (b * 100 - 12800) / 128, 2 decimals, system separator
QString DATA_Inject_Freq_Text(qint32 inject_period);  // holding-PWM frequency in kHz

// ---- Temperatures -----------------------------------------------------------------------------
// Sensors: 1 gas, 2 vaporizer, 3 inside. The conversion table of sensor type t is the file
// Program_Dir + "/" + Dat_File_Name, with the digit t appended for t = 1..3 ("ORVIX 5.dat1"):
// 16-bit signed little-endian entries, entry i the temperature in tenths of a degree for the raw
// reading i (1024 entries; shorter files are accepted). Only a regular file counts; a table is kept
// in memory and read again when its file's size or modification time changed (looked at at most
// once a second).
// How many times a table file was read (tests and measurements).
int DATA_Temp_Table_Reads();
// The table files are looked at again at the next conversion, without waiting for their second.
void DATA_Temp_Tables_Check_Now();
// Type of a sensor from Config_Object.TS_Type (two bits each); TS_Type is cleared first below level 85.
int TMP_Sensor_Type_Get(int sensor);
// Path of the table file of a sensor type (0..3).
QString DATA_Temp_Table_Path(int type);
// True when the table file of the sensor's type exists, as the tables in memory last looked at it
// (at most a second ago; DATA_Temp_Tables_Check_Now looks again at the next use).
bool DATA_Temp_Table_Exists(int sensor);
// True when the table file of a sensor type (0..3) exists, looked at as above.
bool DATA_Temp_Type_Table_Exists(int type);
// File names (without folder) of the tables the three sensors need that do not exist, each once,
// in sensor order; empty when all exist. Configuration writes are refused while it is not empty.
QStringList DATA_Temp_Tables_Missing();
// A missing table reads as 0 and converts to raw 0. DATA_Temp_From_Table also has the configuration
// editor's TMP_Table_File_Check (which warns once and disables the sensor's controls) run once the
// event being handled is done (queued; once per sensor until it ran), so that no window opens in the
// middle of decoding a reply.
qint32 DATA_Temp_From_Table(int sensor, qint32 raw);             // tenths of a degree; 0 without table
qint32 DATA_Temp_From_Bytes(int sensor, quint8 hi, quint8 lo);
qint32 DATA_Temp_To_Raw(int sensor, qint32 degrees);             // nearest table index; 0 without table
void DATA_Temp_To_Bytes(int sensor, qint32 degrees, quint8 &hi, quint8 &lo);
// The same by table type (0..3) instead of sensor, without the missing-table check.
qint32 DATA_Temp_Type_From_Table(int type, qint32 raw);  // tenths of a degree; 0 without table
qint32 DATA_Temp_Type_To_Raw(int type, qint32 degrees);  // nearest table index; 0 without table
// The coldest and the hottest entry of the table of a sensor type (0..3), tenths of a degree: what
// that sensor's readings can carry. False without the table, or with one shorter than 1024 entries.
bool DATA_Temp_Type_Span(int type, qint32 &coldest, qint32 &hottest);
// The type (0..3) of a sensor (1 gas, 2 vaporizer, 3 inside) in a types byte of parameter 180.
int TMP_Sensor_Type_Of(quint8 types, int sensor);

// ---- RPM ----------------------------------------------------------------------------------------
qint32 DATA_RPM_From_Period(quint8 hi, quint8 lo);    // 0 for 0 / 65535, 8000 below 3750
void DATA_RPM_To_Period(qint32 rpm, quint8 &hi, quint8 &lo);   // 30,000,000 div rpm, at most 65534; 0 -> 0, 0

// ---- RPM signal threshold, filter ---------------------------------------------------------------
qint32 DATA_Sens_From_Bytes(quint8 hi, quint8 lo);
void DATA_Sens_To_Bytes(qint32 value, quint8 &hi, quint8 &lo);
qint32 DATA_Filter_From_Bytes(quint8 hi, quint8 lo);  // word * 4 div 100
void DATA_Filter_To_Bytes(qint32 value, quint8 &hi, quint8 &lo);

// ---- Pressure (kPa) -------------------------------------------------------------------------------
qint32 DATA_MAP_From_Bytes(quint8 hi, quint8 lo);
qint32 DATA_MAP_From_Raw(qint32 raw);
qint32 DATA_MAP_To_Raw(int unit, qint32 value);       // unit 1 (kPa) or 10 (tenths of a bar)
// The same with the 1-bar reading of another configuration than the program's (a copy of a check).
qint32 DATA_MAP_From_Bytes(quint8 hi, quint8 lo, qint32 pressure_1_bar);
qint32 DATA_MAP_From_Raw(qint32 raw, qint32 pressure_1_bar);
qint32 DATA_MAP_To_Raw(int unit, qint32 value, qint32 pressure_1_bar);
void DATA_MAP_To_Bytes(int unit, qint32 value, quint8 &hi, quint8 &lo);
// The RPM signal's threshold a manifold pressure stands for, as 128 carries it. Below level 72, where
// 128 carries the threshold in the sensitivity's form, whose last reading is 2500 (03 FF), a pressure
// beyond it (by a one-bar reading so small that the 10-bit reading reads as more) is that last
// reading: what goes out, and what is shown and filed. From level 72 the pressure itself.
qint32 RPM_Threshold_Of_Pressure(qint32 pressure);
// The threshold of a virtual source by manifold pressure the program puts in: the pressure of the
// 10-bit reading 205 by the one-bar reading in force, as 128 carries it (RPM_Threshold_Of_Pressure).
qint32 RPM_Threshold_By_Pressure();

// ---- Others -------------------------------------------------------------------------------------
qint32 DATA_Raw10_Double(qint32 raw);                 // (raw and 1023) * 2
qint32 DATA_Raw10_Double_Bytes(quint8 hi, quint8 lo);
qint32 DATA_Half(qint32 x);                           // x div 2 toward zero
void DATA_Half_To_Bytes(qint32 x, quint8 &hi, quint8 &lo);
qint32 DATA_Volts100_From_Bytes(quint8 hi, quint8 lo);
qint32 DATA_Accel_From_Bytes(quint8 hi, quint8 lo);   // percent of Inject_Period, halves to even
// The word of percent times Inject_Period div 100, or the next one up where that reads nearer the
// percent: a percent a word reads as goes as a word reading as it.
void DATA_Accel_To_Bytes(qint32 percent, quint8 &hi, quint8 &lo);
// The same with the injection period of another configuration than the program's.
qint32 DATA_Accel_From_Bytes(quint8 hi, quint8 lo, qint32 period);
void DATA_Accel_To_Bytes(qint32 percent, qint32 period, quint8 &hi, quint8 &lo);   // within 00 00 .. FF FF
void DATA_Inject_Duty_Store(qint32 percent);          // Inject_Duty from the duty-cycle percent
qint32 DATA_Inject_Duty_Percent();
qint32 DATA_Factor_From_Raw(qint32 raw);              // 1/10000, raw 128 = 10000, capped at 19900
qint32 DATA_Factor_To_Raw(qint32 factor);             // smallest raw that reaches it, at most 255
qint32 DATA_Scale_6400(qint32 x);                     // x * 1024 div 6400
