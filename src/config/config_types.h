#pragma once

// The configuration editor's type tables: gas injectors, level sensors, MAP sensors, lambda
// sensors, temperature sensors and the yellow-wire functions, with their lookups. No widgets: the
// pages fill their lists from these tables and store a choice through these routines.

#include "core/color_items.h"
#include "core/variant_slot.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// ---- Gas injector types ---------------------------------------------------------------------------
// Numbered 1..32 as in Injector_Type_Names; entry 32 ("ANOTHER") is the free type.
inline constexpr int Injector_Type_Count = 32;

struct Injector_Type_Record
{
    const char *Name;
    bool Timings;                   // the type sets the four timing fields (and the accelerator)
    std::int32_t Start, Start_2;    // microseconds
    std::int32_t Duty, Period;      // the controller's raw units
    bool Window;                    // the type has a gas-time window
    std::int32_t Window_Min, Window_Max; // microseconds
    bool Offset;                    // the type sets the default curve's offset
    double Curve_Offset;            // milliseconds
};

// The record of type n (1..32), nullptr for any other number.
const Injector_Type_Record *Injector_Type_Of(int n);
// Fills Injector_Type_Names ("32" and the 32 names).
void Injector_Types_Build();
// The timing defaults of type n into Config_Object; types 1..5, 32 and any other number change
// nothing.
void Injector_Type_Defaults(int n);
// Whether the configuration holds the free type ("ANOTHER"): the technician sets its timing.
bool Injector_Type_Free();
// Type n's gas-time window (microseconds); false, outputs untouched, for 0, 32 and any other
// number (callers preset 4000 and 5500).
bool Injector_Type_RPM_Range(int n, std::int32_t &lo, std::int32_t &hi);
// Slope 23.0 and the type's curve offset; false, outputs untouched, for 0, 29..31 and any number
// outside the list (the caller presets 23.0 and 2.0).
bool Injector_Type_Curve_Factors(int n, double &slope, double &offset);

// ---- Gas-level sensor types -------------------------------------------------------------------
// Fills GLS_Types with the eleven types (index 0 "DISABLED" .. 10 "ANOTHER").
void GLS_Types_Build();
// The name when it is one of the types, else the current Config_Object.Level_Type.
QString GLS_Type_Resolve(const QString &name);

// ---- MAP sensor types ---------------------------------------------------------------------------
// All four types.
void MAP_Types_Build();
// All four with firmware level 84, else types 1, 2 and 4 only.
void MAP_Types_Build_For_Model(bool level_84);
// How the MAP type list is made and a type applied. Build 5.12 had its own short list of types
// that carry only a name and a one-bar value.
class MAP_Type_Listing
{
public:
    virtual ~MAP_Type_Listing() = default;
    virtual void MAP_Types_Build_For_Model(bool level_84) = 0;
    virtual int MAP_Type_Select(const QString &name) = 0;
};
extern Variant_Slot<MAP_Type_Listing> MAP_Type_List;
// Record number (1..count) of a name in MAP_Types, 0 when absent.
int MAP_Type_Number(const QString &name);
// Applies the named type to Config_Object (type code, offset, one-bar value) and returns its
// record number; 0, nothing changed, when the name is not in MAP_Types.
int MAP_Type_Select(const QString &name);

// What the MAP type box shows for the stored configuration.
struct MAP_Type_View
{
    QString Name;          // the record's name, or "ERROR" for a stored type code outside 1..4
    QString Picture_Key;   // "Map10" for a 10-bar-picture type, else empty
    bool Scale_Set = false; // the MAP sensor scale is set to 0.8479 (old firmware path)
};
// by_one_bar_value: connected to a controller without firmware level 84; the type is then found
// from Pressure_1_Bar (the last record is never matched, a value of exactly 1316 gives the record
// after the match and the 10-bar picture); otherwise from PS_Press_Type.
MAP_Type_View MAP_Type_View_Of(bool by_one_bar_value);
// The view for the current link state; sets MAP_Sensor_Scale on the old firmware path.
MAP_Type_View MAP_Type_Show();

// ---- Lambda sensor types ----------------------------------------------------------------------
struct LS_Type_Record
{
    const char *Name;
    std::int32_t Scale_Code;     // full scale of the trace: 500 div code
    const char *Quantity;        // language key, or a literal text when Quantity_Literal
    bool Quantity_Literal;
    const char *Unit;            // language key, or a literal text when Unit_Literal
    bool Unit_Literal;
};
inline constexpr int LS_Type_Count = 5;
// Number 1..5 of a lambda type name, 0 when absent.
int LS_Type_Number(const QString &type);
// The scale code of a type, 0 for a name that is not a type.
std::int32_t LS_Type_Scale_Code(const QString &type);
// A scale code as the traces use it: 0 or above 10 becomes 1.
std::int32_t LS_Scale_Code_Valid(std::int32_t code);
// Quantity and unit texts of a type; empty for a name that is not a type.
QString LS_Quantity_Text(const QString &type);
QString LS_Unit_Text(const QString &type);
// "CFG_Lambda_Type_Hint_<n>", n = 0 for a name that is not a type.
QString LS_Type_Hint_Key(const QString &type);

// A lambda trace: up to Capacity samples (image rows), the newest at Newest (-1 when empty).
class LS_Trace_Class
{
public:
    // The general page's trace: 100 samples, margins 4 and 2; the interactive view's: 80, 2 and 1.
    LS_Trace_Class(int capacity, int height_margin, int bottom_margin);

    void Reset(std::int32_t scale_code, int width, int height);
    void Add(std::int32_t live_lambda);
    // The polyline: (0, sample 0), then sample k at x = (k + 1) steps, the x summed step by step.
    QList<QPoint> Points() const;
    // The trace on a width x height image.
    QImage Image(QColor background, QColor pen, int pen_width) const;

    int Capacity() const { return int(Samples.size()); }
    std::vector<std::int32_t> Samples;
    int Newest = -1;
    double Vertical_Factor = 0;
    double Step = 0;
    int Width = 0;
    int Height = 0;

private:
    int Height_Margin;
    int Bottom_Margin;
};

// ---- Temperature sensor types -----------------------------------------------------------------
// "4,7 kOm", "2.2 kOm", "10 kOm" (types 0, 1, 2).
extern const QStringList TMP_Type_Names;
// Stores type (0..2) of sensor (1 gas, 2 vaporizer, 3 inside) into its two bits of TS_Type, the
// other bits unchanged; false, nothing changed, for any other sensor or type.
bool TMP_Sensor_Type_Set(int sensor, int type);
// Colour item of a temperature type box: 55 (not the default) for types 1 and 2, 56 for type 0.
Color_Item_Id TMP_Combo_Color_Item(int type);

// ---- Yellow-wire functions --------------------------------------------------------------------
struct YW_Function_Record
{
    std::int32_t Code;
    const char *Text_Key;
    const char *Hint_Key;
    bool Timing;   // the delay and impulse edits are shown
};
// The record of a code (1, 2, 4, 8), nullptr for any other.
const YW_Function_Record *YW_Function_Of(std::int32_t code);
// Start-up list 1, 2, 4, 8 and PG_Yellow_Wire := 1.
void YW_Codes_Init();
// The texts of the codes of the list in order; codes outside the table add nothing.
QStringList YW_Function_Texts(const QList<qint32> &codes);
// The text of a code, "Error" for any other value.
QString YW_Function_Text(std::int32_t code);
// The hint of a code, empty for any other value.
QString YW_Function_Hint(std::int32_t code);
// The function at position item of the list: PG_Yellow_Wire and PG_Petrol_Valve (code 2, or as read
// while the choice stays on the side of the function read); false, nothing changed, for a position
// outside the list.
bool YW_Function_Choose(const QList<qint32> &codes, int item);
