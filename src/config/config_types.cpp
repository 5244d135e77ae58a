/*
 * Turns a chosen type name, number or code into fields of the shared `Config_Object`, and stored
 * fields back into names, texts and picture keys, using fixed tables. The build routines copy
 * tables into the global lists `Injector_Type_Names`, `GLS_Types` and `MAP_Types`; the last two
 * must be built before names are looked up in them, because an empty list matches nothing.
 * Injector, lambda and yellow-wire lookups read their tables directly and need no such step. The
 * lambda trace stands apart: it keeps its own samples and needs a reset with the image size before
 * samples are added.
 */
#include "config/config_types.h"
#include "link/wire_format.h"
#include "config/config_implementation_class.h"

#include "core/general.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "core/globals.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

// ---- Gas injector types ---------------------------------------------------------------------------

namespace {

// A row's position is its type number, so a row inserted in the middle renumbers those after it.
// The three flags say which columns hold values: zeros beside a false flag are fillers, not
// settings. With fewer rows than `Injector_Type_Count` the code still compiles, and the rest are
// zero-filled records with a null name.
constexpr Injector_Type_Record Injector_Table[Injector_Type_Count] = {
    // name, timings, start, second start, duty, period, window, min, max, offset, curve offset
    {"VALTEK 3 Om", false, 0, 0, 0, 0, true, 4500, 5500, true, 2.0},
    {"MATRIX", false, 0, 0, 0, 0, true, 3500, 5000, true, 2.0},
    {"REG", false, 0, 0, 0, 0, true, 4000, 5500, true, 2.0},
    {"MEMBRANE", false, 0, 0, 0, 0, true, 4000, 5500, true, 2.0},
    {"ZAVOLI", false, 0, 0, 0, 0, true, 4000, 5500, true, 2.0},
    {"VALTEK 1 Om", true, 2000, 4000, 120, 100, true, 4000, 5000, true, 1.0},
    {"PLANIjet", true, 3000, 4000, 168, 140, true, 3500, 5000, true, 1.0},
    {"RAIL IG1 3 Om", true, 4000, 6000, 280, 140, true, 4500, 5500, true, 2.0},
    {"KEIHIN", true, 2500, 3500, 80, 66, true, 3000, 4500, true, 1.0},
    {"RAIL IG3 2.8 Om", true, 4000, 5000, 280, 140, true, 4000, 5000, true, 1.5},
    {"Tartarini EVO 07", true, 3500, 5000, 280, 140, true, 4000, 5500, true, 2.0},
    {"VALTEK 34", true, 3000, 4000, 120, 100, true, 4000, 5500, true, 2.0},
    {"CGS", true, 3000, 5000, 120, 100, true, 4000, 5500, true, 1.5},
    {"A.E.B.", true, 3000, 4000, 200, 100, true, 4000, 5500, true, 2.0},
    {"RAIL IG5 3 Om", true, 4000, 6000, 280, 140, true, 4500, 5500, true, 2.0},
    {"DYMCO", true, 2800, 4000, 80, 66, true, 4000, 5500, true, 1.5},
    {"OMVL 3 Om", true, 4000, 6000, 280, 140, true, 4500, 5500, true, 1.5},
    {"HANA 3 Om", true, 3000, 3500, 280, 140, true, 3500, 4500, true, 1.5},
    {"HANA 1.9 Om", true, 2500, 3000, 120, 100, true, 3500, 4500, true, 1.5},
    {"RAIL IG7", true, 3000, 4000, 120, 100, true, 4000, 5500, true, 1.5},
    {"LOVATO J", true, 3000, 4000, 280, 140, true, 5000, 6000, true, 1.5},
    {"LOVATO K", true, 2500, 3000, 200, 100, true, 4000, 6000, true, 1.5},
    {"BARRACUDA", true, 2500, 3000, 120, 100, true, 4000, 5500, true, 1.5},
    {"TOMASETTO 2 Om", true, 2800, 4000, 220, 140, true, 4000, 5500, true, 2.0},
    {"TOMASETTO 3 Om", true, 2500, 3000, 220, 140, true, 4000, 5500, true, 2.0},
    {"GR250 260", true, 5000, 5000, 280, 140, true, 4500, 6500, true, 2.0},
    {"GR2050 2060", true, 6000, 6000, 280, 140, true, 3500, 6000, true, 2.0},
    {"CONCORD", true, 2500, 3000, 120, 100, true, 4000, 5500, true, 1.5},
    {"WPC1", true, 4000, 6000, 280, 140, true, 4500, 5500, false, 0.0},
    {"WPC2", true, 4000, 6000, 280, 140, true, 4500, 5500, false, 0.0},
    {"WPC3", true, 4000, 6000, 280, 140, true, 4500, 5500, false, 0.0},
    {"ANOTHER", false, 0, 0, 0, 0, false, 0, 0, true, 2.0},
};

} // namespace

// The one range check for the injector routines below, which test the pointer instead of the
// number. Type 6 reads index 5, "VALTEK 1 Om".
const Injector_Type_Record *Injector_Type_Of(int n)
{
    if (n < 1 || n > Injector_Type_Count)
        return nullptr;
    return &Injector_Table[n - 1];
}

void Injector_Types_Build()
{
    QStringList names;
    names.reserve(Injector_Type_Count + 1);
    // The count takes slot 0 so that the name of type n sits at index n: index 1 is "VALTEK 3 Om",
    // index 32 is "ANOTHER".
    names.append(QString::number(Injector_Type_Count));
    for (const Injector_Type_Record &t : Injector_Table)
        names.append(QLatin1String(t.Name));
    Injector_Type_Names = names;
}

bool Injector_Type_Free()
{
    return Config_Object.Inject_Type == QLatin1String("ANOTHER");
}

// Type 9 ("KEIHIN") stores 2500, 3500, 80 and 66. For a type without timings the fields keep what
// the previous choice left there. `Inject_Type` is not written here; the caller stores the name.
void Injector_Type_Defaults(int n)
{
    const Injector_Type_Record *t = Injector_Type_Of(n);
    if (!t || !t->Timings)
        return;
    Config_Class &c = Config_Object;
    c.Inject_Start = t->Start;
    c.Inject_Start_2 = t->Start_2;
    c.Inject_Duty = t->Duty;
    c.Inject_Period = t->Period;
    // The same for each type with timings, which is why the table has no column for it.
    c.Inject_Accelerator = 10;
}

bool Config_Editor_Implementation::Injector_Type_RPM_Range(int n, std::int32_t &lo, std::int32_t &hi)
{
    const Injector_Type_Record *t = Injector_Type_Of(n);
    if (!t || !t->Window)
        return false;
    lo = t->Window_Min;
    hi = t->Window_Max;
    return true;
}

// Free-function entry to the lookup above, which does the work on the shared instance.
bool Injector_Type_RPM_Range(int n, std::int32_t &lo, std::int32_t &hi) { return Config_Editor_Implementation::Instance().Injector_Type_RPM_Range(n, lo, hi); }

bool Injector_Type_Curve_Factors(int n, double &slope, double &offset)
{
    const Injector_Type_Record *t = Injector_Type_Of(n);
    if (!t || !t->Offset)
        return false;
    // The slope does not depend on the type; only the offset comes from the table, 1.5 for type
    // 10.
    slope = 23.0;
    offset = t->Curve_Offset;
    return true;
}

// ---- Gas-level sensor types -------------------------------------------------------------------

void GLS_Types_Build()
{
    struct Type
    {
        const char *name;
        bool invert, low_ohm;
        qint32 level[5];
    };
    // The order here is the index in `GLS_Types`. The five levels are positional: "90 - 0 Om" and
    // "0 - 90 Om" hold the same numbers in reverse order.
    static constexpr Type types[] = {
        {"DISABLED", false, false, {0, 0, 0, 0, 0}},
        {"RESERVE", false, false, {100, 100, 100, 100, 100}},
        {"AEB 1050", true, false, {806, 512, 306, 213, 47}},
        {"HANA", true, true, {295, 238, 183, 148, 42}},
        {"90 - 0 Om", false, true, {248, 184, 147, 104, 55}},
        {"SOFTWARE", true, false, {850, 680, 510, 340, 170}},
        {"AEB 806", true, false, {930, 773, 634, 429, 235}},
        {"0 - 90 Om", false, true, {55, 104, 147, 184, 248}},
        {"AEB 806 KC KA", true, false, {1000, 986, 976, 920, 900}},
        {"WPGH-1", false, false, {828, 844, 863, 875, 920}},
        {"ANOTHER", false, false, {512, 512, 512, 512, 512}},
    };
    // Clearing first lets the routine run again without doubling the entries; references into the
    // old list are no longer valid afterwards.
    GLS_Types.clear();
    for (const Type &t : types) {
        GLS_Type_Record r;
        r.Name = QLatin1String(t.name);
        r.Invert = t.invert;
        r.Low_Ohm = t.low_ohm;
        std::copy(std::begin(t.level), std::end(t.level), r.Level);
        GLS_Types.append(r);
    }
}

// The match is exact. While `GLS_Types` is empty each name falls back to the stored type, and the
// stored type is returned without being checked against the list.
QString GLS_Type_Resolve(const QString &name)
{
    for (const GLS_Type_Record &t : GLS_Types)
        if (t.Name == name)
            return name;
    return Config_Object.Level_Type;
}

// ---- MAP sensor types ---------------------------------------------------------------------------

namespace {

// The code equals the row number only in the full list. Without type 3, "ANOTHER" becomes record 3
// but keeps code 4, so record number and code must not be interchanged.
const MAP_Type_Record MAP_Table[4] = {
    {QStringLiteral("MAP 4 pin"), 1, 1315, 41},
    {QStringLiteral("MAP 5 pin"), 2, 1316, 41},
    {QStringLiteral("APS-12/22"), 3, 1300, 8},
    {QStringLiteral("ANOTHER"), 4, 2000, 41},
};

const QString Map10_Key = QStringLiteral("Map10");

} // namespace

void MAP_Types_Build()
{
    MAP_Types_Build_For_Model(true);
}

namespace {

class MAP_Type_Listing_Standard final : public MAP_Type_Listing
{
public:
    void MAP_Types_Build_For_Model(bool level_84) override
    {
        MAP_Types.clear();
        for (const MAP_Type_Record &r : MAP_Table)
            if (level_84 || r.Code != 3)
                MAP_Types.append(r);
    }
    int MAP_Type_Select(const QString &name) override
    {
        // The number indexes `MAP_Types` while the stored code comes from the record: in the
        // narrowed list "ANOTHER" returns 3 and stores 4. Zero has to be caught before the index
        // is formed.
        const int n = MAP_Type_Number(name);
        if (n == 0)
            return 0;
        const MAP_Type_Record &r = MAP_Types[n - 1];
        Config_Object.PS_Press_Type = r.Code;
        Config_Object.PS_PressOffset = r.Offset;
        Config_Object.Pressure_1_Bar = r.Raw_1_Bar;
        return n;
    }
};
MAP_Type_Listing_Standard MAP_Type_Listing_Standard_Form;

} // namespace

// Both free functions below go through this slot, so the object it yields decides how the list is
// built and how a type is applied.
Variant_Slot<MAP_Type_Listing> MAP_Type_List(&MAP_Type_Listing_Standard_Form);

void MAP_Types_Build_For_Model(bool level_84)
{
    MAP_Type_List().MAP_Types_Build_For_Model(level_84);
}

// Searches the list as currently built: "APS-12/22" is 3 in the full list and 0 in the narrowed
// one.
int MAP_Type_Number(const QString &name)
{
    for (int r = 0; r < MAP_Types.size(); ++r)
        if (MAP_Types[r].Name == name)
            return r + 1;
    return 0;
}

int MAP_Type_Select(const QString &name)
{
    return MAP_Type_List().MAP_Type_Select(name);
}

// Only reads the configuration; the scale is merely flagged in the view, and MAP_Type_Show applies
// it.
MAP_Type_View MAP_Type_View_Of(bool by_one_bar_value)
{
    MAP_Type_View view;
    const Config_Class &c = Config_Object;
    if (by_one_bar_value) {
        // The last record ("ANOTHER") is what remains when nothing matches.
        const int count = int(MAP_Types.size());
        if (count > 0)
            view.Name = MAP_Types[count - 1].Name;
        for (int r = 1; r <= count - 1; ++r) {
            const MAP_Type_Record &t = MAP_Types[r - 1];
            // The tolerance is 30 either way, inclusive, and the first record within it wins: 1285
            // to 1345 all match a one-bar value of 1315.
            if (t.Name.isEmpty() || std::abs(c.Pressure_1_Bar - t.Raw_1_Bar) > 30)
                continue;
            view.Scale_Set = true;
            view.Name = t.Name;
            // The one-bar values 1315 and 1316 lie within one tolerance, so the search stops at
            // the first record even for 1316. The exact value therefore moves on one record:
            // `MAP_Types[r]` is record r + 1 because the index starts at 0.
            if (c.Pressure_1_Bar == 1316 && r + 1 <= count) {
                view.Name = MAP_Types[r].Name;
                view.Picture_Key = Map10_Key;
            }
            break;
        }
        return view;
    }
    if (c.PS_Press_Type < 1 || c.PS_Press_Type > 4) {
        view.Name = QStringLiteral("ERROR");
        return view;
    }
    // Record numbers follow the type codes when all four are built; a narrowed list is searched by
    // code so that a stored code never reads past it.
    for (const MAP_Type_Record &t : MAP_Types)
        if (t.Code == c.PS_Press_Type)
            view.Name = t.Name;
    // Reached by code 3 when the list was built without that type: the name becomes "ERROR" and
    // the picture key stays empty.
    if (view.Name.isEmpty())
        view.Name = QStringLiteral("ERROR");
    else if (c.PS_Press_Type == 2 || c.PS_Press_Type == 3)
        view.Picture_Key = Map10_Key;
    return view;
}

MAP_Type_View MAP_Type_Show()
{
    // Without a connection the stored type code decides, whatever the firmware level. When no
    // record matches on the one-bar path, `MAP_Sensor_Scale` keeps its previous value.
    const MAP_Type_View view = MAP_Type_View_Of(Link_Connected && !FW_Level(84));
    if (view.Scale_Set)
        MAP_Sensor_Scale = 0.8479;
    return view;
}

// ---- Lambda sensor types ----------------------------------------------------------------------

namespace {

constexpr LS_Type_Record LS_Table[LS_Type_Count] = {
    {"0 - 1 V", 5, "Label_GEN_Liambda", false, "Dim_Volt_Short", false},
    {"0 - 5 V +", 1, "Label_GEN_Liambda", false, "Dim_Volt_Short", false},
    {"0,8 - 1,6 V", 3, "Label_GEN_Liambda", false, "Dim_Volt_Short", false},
    {"QV-R7", 1, "OBD QV-R7", true, "%", true},
    {"QV-N5", 1, "CLB_Manual_Correction", false, "%", true},
};

const LS_Type_Record *LS_Type_Of(const QString &type)
{
    const int n = LS_Type_Number(type);
    return n > 0 ? &LS_Table[n - 1] : nullptr;
}

} // namespace

// The text must match exactly, including the decimal commas in "0,8 - 1,6 V".
int LS_Type_Number(const QString &type)
{
    for (int i = 0; i < LS_Type_Count; ++i)
        if (type == QLatin1String(LS_Table[i].Name))
            return i + 1;
    return 0;
}

std::int32_t LS_Type_Scale_Code(const QString &type)
{
    const LS_Type_Record *t = LS_Type_Of(type);
    return t ? t->Scale_Code : 0;
}

// A code above 10 falls back to 1, not to 10. Excluding 0 matters to the trace, which divides by
// the result.
std::int32_t LS_Scale_Code_Valid(std::int32_t code)
{
    return (code < 1 || code > 10) ? 1 : code;
}

QString LS_Quantity_Text(const QString &type)
{
    const LS_Type_Record *t = LS_Type_Of(type);
    if (!t)
        return {};
    return t->Quantity_Literal ? QString::fromLatin1(t->Quantity) : LNG_Text(QLatin1String(t->Quantity));
}

QString LS_Unit_Text(const QString &type)
{
    const LS_Type_Record *t = LS_Type_Of(type);
    if (!t)
        return {};
    return t->Unit_Literal ? QString::fromLatin1(t->Unit) : LNG_Text(QLatin1String(t->Unit));
}

QString LS_Type_Hint_Key(const QString &type)
{
    return QStringLiteral("CFG_Lambda_Type_Hint_") + QString::number(LS_Type_Number(type));
}

// At least one sample is allocated, so Capacity() is never 0: Reset divides by it and Add uses it
// minus one as an index.
LS_Trace_Class::LS_Trace_Class(int capacity, int height_margin, int bottom_margin)
    : Samples(std::size_t(std::max(capacity, 1)), 0), Height_Margin(height_margin), Bottom_Margin(bottom_margin)
{
}

void LS_Trace_Class::Reset(std::int32_t scale_code, int width, int height)
{
    const std::int32_t code = LS_Scale_Code_Valid(scale_code);
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    // `500 / code` is an integer division, so code 3 gives 166. With height 104, margins 4 and 2
    // and code 5 the factor is 100 / 100 = 1.0: a value of 0 lands on row 102 and 100 on row 2.
    Vertical_Factor = double(Height - Height_Margin) / double(500 / code);
    Step = double(Width) / double(Capacity());
    // Stored rows depend on the old height and scale, so they are dropped rather than converted.
    std::fill(Samples.begin(), Samples.end(), 0);
    Newest = -1;
}

void LS_Trace_Class::Add(std::int32_t live_lambda)
{
    ++Newest;
    // When full, the samples shift left by one: the oldest moves to the last slot and is
    // overwritten below. What is stored is the image row, counted from the top, so larger values
    // give smaller rows. Values are not clamped and may lie outside the image.
    if (Newest >= Capacity()) {
        Newest = Capacity() - 1;
        std::rotate(Samples.begin(), Samples.begin() + 1, Samples.end());
    }
    Samples[std::size_t(Newest)] = Height - Real_To_Int(live_lambda * Vertical_Factor) - Bottom_Margin;
}

QList<QPoint> LS_Trace_Class::Points() const
{
    QList<QPoint> points;
    if (Newest < 0)
        return points;
    points.append(QPoint(0, Samples[0]));
    // `x` already holds one step when the loop adds another, so sample 1 lies two steps from the
    // left edge. Rounding is applied to each point and not to the running sum, so fractional steps
    // do not drift.
    double x = Step;
    for (int k = 1; k <= Newest; ++k) {
        x += Step;
        points.append(QPoint(Real_To_Int(x), Samples[std::size_t(k)]));
    }
    return points;
}

QImage LS_Trace_Class::Image(QColor background, QColor pen, int pen_width) const
{
    // A zero width or height would give a null image that cannot be painted on, hence the minimum
    // of one pixel.
    QImage image(std::max(Width, 1), std::max(Height, 1), QImage::Format_RGB32);
    image.fill(background);
    const QList<QPoint> points = Points();
    // A line needs two points, so a single sample leaves plain background. The inner block ends
    // the painter before the image is returned.
    if (points.size() > 1) {
        QPainter painter(&image);
        painter.setPen(QPen(pen, pen_width, Qt::SolidLine));
        painter.drawPolyline(points.constData(), int(points.size()));
    }
    return image;
}

// ---- Temperature sensor types -----------------------------------------------------------------

const QStringList TMP_Type_Names = {QStringLiteral("4,7 kOm"), QStringLiteral("2.2 kOm"), QStringLiteral("10 kOm")};

bool TMP_Sensor_Type_Set(int sensor, int type)
{
    if (sensor < 1 || sensor > 3 || type < 0 || type > 2)
        return false;
    // Sensor 2 uses bits 2 and 3: with `TS_Type` 0xC1 and type 2, clearing 0x0C and adding 0x08
    // gives 0xC9. Type 3 would fit the two bits but is refused above, as it has no name.
    const int shift = 2 * (sensor - 1);
    // Only the sensor's two bits change: the byte's top bits are the controller's, not the types'.
    Config_Object.TS_Type = quint8((Config_Object.TS_Type & ~(3 << shift)) | (type << shift));
    return true;
}

Color_Item_Id TMP_Combo_Color_Item(int type)
{
    return type != 0 ? Color_MSG_NotDefault_CFG : Color_MSG_WithoutDef_CFG;
}

// ---- Yellow-wire functions --------------------------------------------------------------------

namespace {

// Codes are compared as whole values, not as bit sets, so 3 matches no row.
constexpr YW_Function_Record YW_Table[] = {
    {1, "YW_Petrol_Valve_OFF", "YW_Petrol_Valve_OFF_Hint", false},
    {2, "YW_Dublication_Gas_Valve", "YW_Dublication_Gas_Valve_Hint", false},
    {4, "YW_Clear_Petrol_Sensor", "YW_Clear_Petrol_Sensor_Hint", true},
    {8, "YW_Petrol_Valve_OFF_Now", "YW_Petrol_Valve_OFF_Now_Hint", false},
};

} // namespace

const YW_Function_Record *YW_Function_Of(std::int32_t code)
{
    for (const YW_Function_Record &r : YW_Table)
        if (r.Code == code)
            return &r;
    return nullptr;
}

void YW_Codes_Init()
{
    FW_Ident.YW_Codes = {1, 2, 4, 8};
    Config_Object.PG_Yellow_Wire = 1;
}

// Skipped codes make the result shorter than `codes`. A position in these texts is valid for
// YW_Function_Choose, which indexes `codes`, as long as each code is in the table.
QStringList YW_Function_Texts(const QList<qint32> &codes)
{
    QStringList texts;
    for (qint32 code : codes)
        if (const YW_Function_Record *r = YW_Function_Of(code))
            texts.append(LNG_Text_Or_Key(QLatin1String(r->Text_Key)));
    return texts;
}

QString YW_Function_Text(std::int32_t code)
{
    const YW_Function_Record *r = YW_Function_Of(code);
    return r ? LNG_Text_Or_Key(QLatin1String(r->Text_Key)) : QStringLiteral("Error");
}

QString YW_Function_Hint(std::int32_t code)
{
    const YW_Function_Record *r = YW_Function_Of(code);
    return r ? LNG_Text_Or_Key(QLatin1String(r->Hint_Key)) : QString();
}

bool YW_Function_Choose(const QList<qint32> &codes, int item)
{
    if (item < 0 || item >= codes.size())
        return false;
    const qint32 code = codes[item];
    Config_Object.PG_Yellow_Wire = code;
    Config_Object.PG_Petrol_Valve = code == 2;
    // The petrol valve's flag follows a choice to or from the valve's function. A controller that
    // names the function in a byte of its own (134) may hold the flag apart from it: set beside
    // another function, or clear beside the valve's. A choice that stays on the side of the function
    // read (two others, or the valve's function picked back) leaves the flag as read, so the
    // function set back sends 159 as read.
    if (Params_Read({159})) {
        const Config_Class read = Param_Values_As_Read({134, 159});
        // Which side was read comes from the function if 134 was read, otherwise from the flag
        // itself. If function 1 was read with the flag set, choosing 4 first clears the flag; both
        // are on the non-valve side, so it is set again. Choosing 2 changes sides and leaves it
        // set by the line above. Without 134, the restored value equals the one already assigned.
        const bool valve_read = Params_Read({134}) ? read.PG_Yellow_Wire == 2 : read.PG_Petrol_Valve;
        if ((code == 2) == valve_read)
            Config_Object.PG_Petrol_Valve = read.PG_Petrol_Valve;
    }
    return true;
}
