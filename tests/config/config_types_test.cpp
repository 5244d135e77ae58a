// The configuration editor's type tables: injector, level-sensor, MAP, lambda, temperature and
// yellow-wire types, as start-up fills them and as their lookups answer.
#include "config/cfg_page_init.h"
#include "config/config_implementation.h"
#include "config/config_types.h"

#include "core/general.h"
#include "core/globals.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"

#include <gtest/gtest.h>

namespace {

// Puts back the link state and the lists a test changed.
class ConfigTypes : public ::testing::Test
{
protected:
    // The globals are saved before anything is changed. The link state and the firmware number are
    // then set before CFG_Page_Init, so the start-up fill runs as it would with no controller
    // attached, whatever an earlier test left behind.
    void SetUp() override
    {
        saved_connected = Link_Connected;
        saved_version = FW_Ident.FW_Version_Number;
        saved_scale = MAP_Sensor_Scale;
        Link_Connected = false;
        FW_Ident.FW_Version_Number = 0;
        CFG_Page_Init();
    }
    void TearDown() override
    {
        Link_Connected = saved_connected;
        FW_Ident.FW_Version_Number = saved_version;
        MAP_Sensor_Scale = saved_scale;
        // Some tests narrow the global MAP list to three types, so it is built again here; putting
        // back the saved values alone would leave the short list in place for later tests.
        MAP_Types_Build();
    }

private:
    bool saved_connected = false;
    qint32 saved_version = 0;
    double saved_scale = 0;
};

// ---- Injector types -------------------------------------------------------------------------------

TEST_F(ConfigTypes, StartUpFillsTheThirtyTwoInjectorTypes)
{
    // Entry 0 holds the number of types as text, so the size is 32 + 1 and a type's number is
    // directly its index in the list.
    ASSERT_EQ(Injector_Type_Names.size(), 33);
    EXPECT_EQ(Injector_Type_Names[0], QStringLiteral("32"));
    const std::pair<int, const char *> names[] = {
        {1, "VALTEK 3 Om"}, {5, "ZAVOLI"}, {7, "PLANIjet"}, {10, "RAIL IG3 2.8 Om"}, {11, "Tartarini EVO 07"},
        {14, "A.E.B."}, {19, "HANA 1.9 Om"}, {26, "GR250 260"}, {27, "GR2050 2060"}, {31, "WPC3"}, {32, "ANOTHER"}};
    for (const auto &[n, name] : names) {
        EXPECT_EQ(Array_Item(n, Injector_Type_Names), QString::fromLatin1(name)) << n;
        // The lookup must be the exact inverse of Array_Item, because the configuration stores the
        // type by name while the type tables are asked by number.
        EXPECT_EQ(Array_Index_Of(QString::fromLatin1(name), Injector_Type_Names), n) << name;
    }
    // 0 means not found. It can't be mistaken for a type, since the types start at 1.
    EXPECT_EQ(Array_Index_Of(QStringLiteral("Valtek 3 Om"), Injector_Type_Names), 0);   // exact names only
    // The car defaults take the first type instead of the lookup's error text.
    EXPECT_EQ(Config_Object.Inject_Type, QStringLiteral("VALTEK 3 Om"));
}

TEST_F(ConfigTypes, InjectorTypeDefaultsWriteTheTimingsOfTypesSixToThirtyOne)
{
    struct Case
    {
        int type, start, start_2, duty, period;
    };
    // The rows include both ends of the range that has timings, 6 and 31. For types 26 and 27 the
    // two start values are equal, so a row with equal starts is intended.
    const Case cases[] = {{6, 2000, 4000, 120, 100}, {7, 3000, 4000, 168, 140}, {9, 2500, 3500, 80, 66},
                          {16, 2800, 4000, 80, 66},  {26, 5000, 5000, 280, 140}, {27, 6000, 6000, 280, 140},
                          {31, 4000, 6000, 280, 140}};
    for (const Case &c : cases) {
        // 1 is not an expected value in any row, so a field that the call fails to write shows up
        // as a mismatch instead of passing on the previous row's result.
        Config_Object.Inject_Start = Config_Object.Inject_Start_2 = Config_Object.Inject_Duty = 1;
        Config_Object.Inject_Period = Config_Object.Inject_Accelerator = 1;
        Injector_Type_Defaults(c.type);
        EXPECT_EQ(Config_Object.Inject_Start, c.start) << c.type;
        EXPECT_EQ(Config_Object.Inject_Start_2, c.start_2) << c.type;
        EXPECT_EQ(Config_Object.Inject_Duty, c.duty) << c.type;
        EXPECT_EQ(Config_Object.Inject_Period, c.period) << c.type;
        EXPECT_EQ(Config_Object.Inject_Accelerator, 10) << c.type;
    }
    // The first five types, the free type and numbers outside the list change nothing.
    for (int type : {0, 1, 5, 32, 33, -1}) {
        // Five different values, so that a write to any one field, or a mix-up between two of
        // them, is caught.
        Config_Object.Inject_Start = 11;
        Config_Object.Inject_Start_2 = 12;
        Config_Object.Inject_Duty = 13;
        Config_Object.Inject_Period = 14;
        Config_Object.Inject_Accelerator = 15;
        Injector_Type_Defaults(type);
        EXPECT_EQ(Config_Object.Inject_Start, 11) << type;
        EXPECT_EQ(Config_Object.Inject_Start_2, 12) << type;
        EXPECT_EQ(Config_Object.Inject_Duty, 13) << type;
        EXPECT_EQ(Config_Object.Inject_Period, 14) << type;
        EXPECT_EQ(Config_Object.Inject_Accelerator, 15) << type;
    }
}

TEST_F(ConfigTypes, JetIndicatorFindsTheWindowOfTheStoredInjectorType)
{
    // As the jet indicator asks: the stored name's number, then the editor's window.
    const struct
    {
        const char *name;
        std::int32_t lo, hi;
    } cases[] = {{"VALTEK 3 Om", 4500, 5500}, {"RAIL IG3 2.8 Om", 4000, 5000}, {"LOVATO K", 4000, 6000},
                 {"WPC2", 4500, 5500}};
    for (const auto &c : cases) {
        Config_Object.Inject_Type = QString::fromLatin1(c.name);
        // The window starts with preset limits, which the lookup overwrites when the type has a
        // window of its own. "WPC2" must replace both presets correctly even though its upper
        // limit equals the preset 5500.
        std::int32_t lo = 4000, hi = 5500;
        const int type = Array_Index_Of(Config_Object.Inject_Type, Injector_Type_Names);
        // The test for type > 0 comes first, so a name missing from the list never reaches the
        // window lookup in this expression.
        EXPECT_TRUE(type > 0 && Config_Indicators_Instance().Injector_Type_RPM_Range(type, lo, hi)) << c.name;
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }
    // "ANOTHER" is in the list as type 32 but has no window; the other two names are not in the
    // list and give 0. In both situations the call returns false and the preset 4000 to 5500
    // remains in force.
    for (const char *name : {"ANOTHER", "Error", ""}) {
        std::int32_t lo = 4000, hi = 5500;
        const int type = Array_Index_Of(QString::fromLatin1(name), Injector_Type_Names);
        EXPECT_FALSE(Config_Indicators_Instance().Injector_Type_RPM_Range(type, lo, hi)) << name;
        EXPECT_EQ(lo, 4000);
        EXPECT_EQ(hi, 5500);
    }
}

TEST_F(ConfigTypes, CurveFactorsGiveSlopeAndTheTypesOffset)
{
    // The slope is 23.0 throughout and just the offset depends on the type. The rows show that it
    // does not rise with the number: 2.0 for type 5, 1.0 for type 6, 1.5 for type 10 and 2.0 again
    // for type 24.
    const std::pair<int, double> cases[] = {{1, 2.0}, {5, 2.0}, {6, 1.0}, {9, 1.0}, {10, 1.5},
                                            {17, 1.5}, {24, 2.0}, {28, 1.5}, {32, 2.0}};
    for (const auto &[type, offset] : cases) {
        // Zero is not a valid result for either factor here, so both values must come from the
        // call.
        double slope = 0, off = 0;
        EXPECT_TRUE(Injector_Type_Curve_Factors(type, slope, off)) << type;
        EXPECT_DOUBLE_EQ(slope, 23.0) << type;
        EXPECT_DOUBLE_EQ(off, offset) << type;
    }
    // The WPC types and numbers outside the list keep the caller's preset.
    for (int type : {0, 29, 30, 31, 33, -1}) {
        double slope = 23.0, off = 2.0;
        EXPECT_FALSE(Injector_Type_Curve_Factors(type, slope, off)) << type;
        EXPECT_DOUBLE_EQ(slope, 23.0);
        EXPECT_DOUBLE_EQ(off, 2.0);
    }
}

// ---- Level-sensor types -------------------------------------------------------------------------

TEST_F(ConfigTypes, LevelSensorNamesResolveOrKeepTheCurrentType)
{
    // The fallback is whatever type the configuration holds at the time of the call, so it has to
    // be set before the names are resolved.
    Config_Object.Level_Type = QStringLiteral("HANA");
    const std::pair<const char *, const char *> cases[] = {
        {"AEB 806 KC KA", "AEB 806 KC KA"}, {"DISABLED", "DISABLED"}, {"ANOTHER", "ANOTHER"},
        {"aeb 806", "HANA"}, {"", "HANA"}, {"Error", "HANA"}};
    for (const auto &[name, resolved] : cases)
        EXPECT_EQ(GLS_Type_Resolve(QString::fromLatin1(name)), QString::fromLatin1(resolved)) << name;
    // An index outside the list gives the text "Error". As that is not a type name, passing it on
    // to GLS_Type_Resolve keeps the current type, as the last row above shows.
    for (int index : {-1, 11, 100})
        EXPECT_EQ(GLS_Type_Name(index), QStringLiteral("Error")) << index;
    EXPECT_EQ(GLS_Type_Index(QStringLiteral("WPGH-1")), 9);
}

// ---- MAP sensor types ---------------------------------------------------------------------------

TEST_F(ConfigTypes, StartUpBuildsTheFourMapTypesAndStoresTheFirst)
{
    ASSERT_EQ(MAP_Types.size(), 4);
    // The fields are name, code, raw value at one bar and offset. The raw values of the first two
    // types differ by just 1, which matters where a type is recognised by that value alone.
    const MAP_Type_Record expected[] = {{QStringLiteral("MAP 4 pin"), 1, 1315, 41},
                                        {QStringLiteral("MAP 5 pin"), 2, 1316, 41},
                                        {QStringLiteral("APS-12/22"), 3, 1300, 8},
                                        {QStringLiteral("ANOTHER"), 4, 2000, 41}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MAP_Types[i].Name, expected[i].Name);
        EXPECT_EQ(MAP_Types[i].Code, expected[i].Code);
        EXPECT_EQ(MAP_Types[i].Raw_1_Bar, expected[i].Raw_1_Bar);
        EXPECT_EQ(MAP_Types[i].Offset, expected[i].Offset);
    }
    EXPECT_EQ(Config_Object.PS_Press_Type, 1);
}

TEST_F(ConfigTypes, ChoosingAMapTypeStoresItsCodeOffsetAndOneBarValue)
{
    // The result is the 1-based position in the list, with 0 for a name that is not offered. In
    // the full list the position of this type happens to equal its code.
    EXPECT_EQ(Interactive_View_Config_Instance().MAP_Type_Select(QStringLiteral("APS-12/22")), 3);
    EXPECT_EQ(Config_Object.PS_Press_Type, 3);
    EXPECT_EQ(Config_Object.PS_PressOffset, 8);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1300);

    // A name that is not offered changes nothing.
    EXPECT_EQ(Interactive_View_Config_Instance().MAP_Type_Select(QStringLiteral("MAP 6 pin")), 0);
    EXPECT_EQ(Config_Object.PS_Press_Type, 3);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1300);

    // Below firmware level 84 the list is types 1, 2 and 4.
    FW_Ident.FW_Version_Number = 170;
    Identification_Views_Instance().MAP_Types_Build_For_Model();
    ASSERT_EQ(MAP_Types.size(), 3);
    EXPECT_EQ(MAP_Types[2].Name, QStringLiteral("ANOTHER"));
    EXPECT_EQ(MAP_Type_Select(QStringLiteral("APS-12/22")), 0);
    // Position and code part here: "ANOTHER" is third in the short list, so the call returns 3,
    // yet the code stored is 4. Using the return value as a type code would pick the wrong type.
    EXPECT_EQ(MAP_Type_Select(QStringLiteral("ANOTHER")), 3);
    EXPECT_EQ(Config_Object.PS_Press_Type, 4);
    EXPECT_EQ(Config_Object.PS_PressOffset, 41);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 2000);

    FW_Ident.FW_Version_Number = 184;
    Identification_Views_Instance().MAP_Types_Build_For_Model();
    EXPECT_EQ(MAP_Types.size(), 4);
}

TEST_F(ConfigTypes, OldFirmwareFindsTheMapTypeByItsOneBarValue)
{
    // Passing false builds the short list of types 1, 2 and 4, without APS-12/22.
    MAP_Types_Build_For_Model(false);
    struct Case
    {
        int one_bar;
        const char *name;
        const char *key;
        bool scale;
    };
    // 1316 lies in the first type's band, yet shows the next type with the 10-bar picture.
    const Case cases[] = {{1330, "MAP 4 pin", "", true},  {1285, "MAP 4 pin", "", true},
                          {1316, "MAP 5 pin", "Map10", true}, {1346, "MAP 5 pin", "", true},
                          {1347, "ANOTHER", "", false},   {1500, "ANOTHER", "", false},
                          {2000, "ANOTHER", "", false},   {0, "ANOTHER", "", false}};
    for (const Case &c : cases) {
        Config_Object.Pressure_1_Bar = c.one_bar;
        // True selects the search by one-bar value; false, used in the next test, selects the
        // search by type code.
        const MAP_Type_View view = MAP_Type_View_Of(true);
        EXPECT_EQ(view.Name, QString::fromLatin1(c.name)) << c.one_bar;
        EXPECT_EQ(view.Picture_Key, QString::fromLatin1(c.key)) << c.one_bar;
        EXPECT_EQ(view.Scale_Set, c.scale) << c.one_bar;
    }
}

TEST_F(ConfigTypes, MapTypeShownByTypeCodeOrErrorForAnUnknownCode)
{
    const std::tuple<int, const char *, const char *> cases[] = {
        {1, "MAP 4 pin", ""}, {2, "MAP 5 pin", "Map10"}, {3, "APS-12/22", "Map10"}, {4, "ANOTHER", ""},
        {0, "ERROR", ""},     {5, "ERROR", ""},          {-1, "ERROR", ""}};
    for (const auto &[code, name, key] : cases) {
        Config_Object.PS_Press_Type = code;
        const MAP_Type_View view = MAP_Type_View_Of(false);
        EXPECT_EQ(view.Name, QString::fromLatin1(name)) << code;
        EXPECT_EQ(view.Picture_Key, QString::fromLatin1(key)) << code;
        EXPECT_FALSE(view.Scale_Set);
    }
    // A narrowed list never reads past its end: code 3 is not offered there.
    MAP_Types_Build_For_Model(false);
    Config_Object.PS_Press_Type = 3;
    EXPECT_EQ(MAP_Type_View_Of(false).Name, QStringLiteral("ERROR"));
    // Code 4 is still found although the list has three entries, so the search has to compare the
    // stored codes; using the code as a position would miss it.
    Config_Object.PS_Press_Type = 4;
    EXPECT_EQ(MAP_Type_View_Of(false).Name, QStringLiteral("ANOTHER"));
}

TEST_F(ConfigTypes, MapTypeShowFollowsTheLinkState)
{
    // The type code and the one-bar value point to different types on purpose: code 3 is APS-12/22
    // and 1316 is MAP 5 pin. The name shown thus reveals which of the two was used. The picture
    // key can't, since both types give "Map10".
    Config_Object.PS_Press_Type = 3;
    Config_Object.Pressure_1_Bar = 1316;
    MAP_Sensor_Scale = 1.0;

    // Not connected: by type code.
    MAP_Type_View view = MAP_Type_Show();
    EXPECT_EQ(view.Name, QStringLiteral("APS-12/22"));
    EXPECT_EQ(view.Picture_Key, QStringLiteral("Map10"));
    // Showing by type code leaves the sensor scale alone; 1.0 is the value set above.
    EXPECT_DOUBLE_EQ(MAP_Sensor_Scale, 1.0);

    // Connected from level 84: by type code as well.
    Link_Connected = true;
    FW_Ident.FW_Version_Number = 184;
    EXPECT_EQ(MAP_Type_Show().Name, QStringLiteral("APS-12/22"));

    // Connected below level 84: by the one-bar value, and the sensor scale is set.
    FW_Ident.FW_Version_Number = 170;
    MAP_Types_Build_For_Model(false);
    view = MAP_Type_Show();
    EXPECT_EQ(view.Name, QStringLiteral("MAP 5 pin"));
    EXPECT_EQ(view.Picture_Key, QStringLiteral("Map10"));
    // Showing the type also writes this global, so the call is more than a query. TearDown puts
    // the old scale back.
    EXPECT_DOUBLE_EQ(MAP_Sensor_Scale, 0.8479);
}

// ---- Lambda types -------------------------------------------------------------------------------

TEST_F(ConfigTypes, LambdaTypesGiveScaleQuantityUnitAndHint)
{
    struct Case
    {
        const char *name;
        int number, code;
        const char *quantity, *unit;
    };
    // Number and scale code are separate things: the first type uses code 5 and the second uses
    // code 1. An unknown name gives 0 for both and empty texts, but still a hint key, ending in 0.
    const Case cases[] = {{"0 - 1 V", 1, 5, "Lambda", "v"},
                          {"0 - 5 V +", 2, 1, "Lambda", "v"},
                          {"0,8 - 1,6 V", 3, 3, "Lambda", "v"},
                          {"QV-R7", 4, 1, "OBD QV-R7", "%"},
                          {"QV-N5", 5, 1, "Manual correction", "%"},
                          {"0 - 10 V", 0, 0, "", ""},
                          {"", 0, 0, "", ""}};
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(LS_Type_Number(name), c.number) << c.name;
        EXPECT_EQ(LS_Type_Scale_Code(name), c.code) << c.name;
        EXPECT_EQ(LS_Quantity_Text(name), QString::fromLatin1(c.quantity)) << c.name;
        EXPECT_EQ(LS_Unit_Text(name), QString::fromLatin1(c.unit)) << c.name;
        EXPECT_EQ(LS_Type_Hint_Key(name), QStringLiteral("CFG_Lambda_Type_Hint_") + QString::number(c.number));
        if (c.number > 0) {
            EXPECT_EQ(Array_Item(c.number, LS_Type_Names), name);
        }
    }
    // Valid codes run from 1 to 10; anything outside becomes 1. That includes the 0 which
    // LS_Type_Scale_Code returns for an unknown name, so a division by the checked code can't be a
    // division by zero.
    const std::pair<int, int> codes[] = {{0, 1}, {-3, 1}, {11, 1}, {1, 1}, {3, 3}, {10, 10}};
    for (const auto &[code, used] : codes)
        EXPECT_EQ(LS_Scale_Code_Valid(code), used) << code;
}

TEST(LambdaTrace, GeneralPageTraceScalesAndDropsTheOldestOfHundred)
{
    LS_Trace_Class trace(100, 4, 2);
    EXPECT_EQ(trace.Capacity(), 100);
    // Full scale is 500 div the code, here 500 / 5 = 100. The drawing height is 104 less the
    // margin of 4, which gives the factor 100 / 100 = 1.0, and the step is 200 px / 100 samples =
    // 2.0.
    trace.Reset(5, 200, 104);   // full scale 100: factor 1.0, step 2.0
    // Newest is the index of the last sample, so -1 stands for an empty trace.
    EXPECT_EQ(trace.Newest, -1);
    EXPECT_DOUBLE_EQ(trace.Vertical_Factor, 1.0);
    EXPECT_DOUBLE_EQ(trace.Step, 2.0);
    EXPECT_TRUE(trace.Points().isEmpty());

    trace.Add(50);
    EXPECT_EQ(trace.Newest, 0);
    // Samples holds y positions, not readings. They are counted from the bottom edge, less the
    // offset of 2: 104 - 50 - 2 = 52, so a higher reading gives a smaller number.
    EXPECT_EQ(trace.Samples[0], 104 - 50 - 2);
    for (int k = 1; k < 100; ++k)
        trace.Add(k % 100);
    EXPECT_EQ(trace.Newest, 99);
    EXPECT_EQ(trace.Samples[99], 104 - 99 - 2);
    trace.Add(7);   // the 101st reading drops the first
    EXPECT_EQ(trace.Newest, 99);
    // The samples moved down by one place, so index 0 now holds the second reading, which was 1.
    EXPECT_EQ(trace.Samples[0], 104 - 1 - 2);
    EXPECT_EQ(trace.Samples[99], 104 - 7 - 2);

    // The first point at x 0, sample k at (k + 1) steps.
    const QList<QPoint> points = trace.Points();
    ASSERT_EQ(points.size(), 100);
    EXPECT_EQ(points[0], QPoint(0, trace.Samples[0]));
    // Sample 1 lies at (1 + 1) * 2 = 4, and no point lies at x = 2. In return the last sample, at
    // 100 * 2 = 200, reaches the full width.
    EXPECT_EQ(points[1], QPoint(4, trace.Samples[1]));
    EXPECT_EQ(points[99], QPoint(200, trace.Samples[99]));

    // A reset empties it; scale code 0 is used as 1 (full scale 500).
    trace.Reset(0, 200, 104);
    EXPECT_EQ(trace.Newest, -1);
    EXPECT_DOUBLE_EQ(trace.Vertical_Factor, 100.0 / 500.0);
    EXPECT_EQ(trace.Samples[99], 0);
    // The division is a whole-number one, so full scale is 166 and not 166.67; the factor has to
    // be worked out from the cut value.
    trace.Reset(3, 200, 104);   // 500 div 3 = 166
    EXPECT_DOUBLE_EQ(trace.Vertical_Factor, 100.0 / 166.0);
}

TEST(LambdaTrace, InteractiveViewTraceKeepsEightySamples)
{
    LS_Trace_Class trace(80, 2, 1);
    trace.Reset(1, 160, 102);   // factor 100 / 500, step 2
    EXPECT_DOUBLE_EQ(trace.Step, 2.0);
    trace.Add(250);
    // 250 * 100 / 500 = 50, and with this trace's offset of 1 the sample is 102 - 50 - 1 = 51.
    EXPECT_EQ(trace.Samples[0], 102 - 50 - 1);
    for (int k = 0; k < 80; ++k)
        trace.Add(500);
    EXPECT_EQ(trace.Newest, 79);
    // Eighty more readings have pushed out the 250. A full-scale 500 gives 102 - 100 - 1 = 1,
    // which is still inside the picture.
    EXPECT_EQ(trace.Samples[0], 102 - 100 - 1);
}

TEST(LambdaTrace, ImageDrawsThePolylineOnTheBackground)
{
    LS_Trace_Class trace(100, 4, 2);
    trace.Reset(5, 200, 104);
    const QImage empty = trace.Image(Qt::black, Qt::white, 2);
    EXPECT_EQ(empty.size(), QSize(200, 104));
    EXPECT_EQ(empty.pixelColor(100, 52), QColor(Qt::black));
    trace.Add(50);
    trace.Add(50);   // a level line from (0, 52) to (4, 52)
    const QImage image = trace.Image(Qt::black, Qt::white, 2);
    // x = 2 lies between the two points, so white here shows that they are joined by a line and
    // not drawn as single dots.
    EXPECT_EQ(image.pixelColor(2, 52), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 52), QColor(Qt::black));
}

// ---- Temperature sensor types -------------------------------------------------------------------

TEST(TemperatureTypes, EachSensorKeepsItsTwoBits)
{
    EXPECT_EQ(TMP_Type_Names, (QStringList{"4,7 kOm", "2.2 kOm", "10 kOm"}));
    struct Case
    {
        quint8 before;
        int sensor, type;
        bool ok;
        quint8 after;
    };
    // Sensor n uses bits 2(n - 1) and 2(n - 1) + 1. In the first row, type 2 for sensor 2 becomes
    // 2 << 2 = 0x08, and 0x11 turns into 0x19. Type 3 would fit into two bits but has no name in
    // the list, so it is refused, and a refused call leaves the byte as it was.
    const Case cases[] = {
        {0x11, 2, 2, true, 0x19},    // "10 kOm" for the vaporizer, the others kept
        {0x3F, 1, 0, true, 0x3C},    {0x00, 3, 1, true, 0x10}, {0xC0, 1, 1, true, 0xC1},   // bits 6-7 are not the types': kept
        {0x15, 0, 1, false, 0x15},   {0x15, 4, 1, false, 0x15}, {0x15, 1, 3, false, 0x15},
        {0x15, 2, -1, false, 0x15}};
    for (const Case &c : cases) {
        Config_Object.TS_Type = c.before;
        EXPECT_EQ(TMP_Sensor_Type_Set(c.sensor, c.type), c.ok) << c.sensor << " " << c.type;
        EXPECT_EQ(Config_Object.TS_Type, c.after) << c.sensor << " " << c.type;
    }
    // The last row leaves 0x15 behind, which is type 1 for all three sensors, so the byte is
    // cleared before the colours are asked for.
    Config_Object.TS_Type = 0;
    EXPECT_EQ(TMP_Combo_Color_Item(0), 56);
    EXPECT_EQ(TMP_Combo_Color_Item(1), 55);
    EXPECT_EQ(TMP_Combo_Color_Item(2), 55);
}

// ---- Yellow wire ----------------------------------------------------------------------------------

TEST(YellowWire, CodesTextsHintsAndTheChoice)
{
    // 8 is a valid code but not the start value, so the 1 expected below shows that YW_Codes_Init
    // resets the choice as well as filling the list.
    Config_Object.PG_Yellow_Wire = 8;
    YW_Codes_Init();
    EXPECT_EQ(FW_Ident.YW_Codes, (QList<qint32>{1, 2, 4, 8}));
    EXPECT_EQ(Config_Object.PG_Yellow_Wire, 1);

    // The unknown code 3 is left out of the list, whereas YW_Function_Text answers "Error" for it.
    // A list with unknown codes is therefore shorter than its code list, and positions after the
    // gap no longer match.
    EXPECT_EQ(YW_Function_Texts({1, 2, 4, 8, 3}),
              (QStringList{"Turn off petrol pump after switching to gas", "Dublication of the gas valve petrol valve",
                           "Resetting the petrol fuel level sensor",
                           "Turn off petrol pump after switching first gas injector"}));
    EXPECT_EQ(YW_Function_Text(4), QStringLiteral("Resetting the petrol fuel level sensor"));
    EXPECT_EQ(YW_Function_Hint(1),
              QStringLiteral("A full switch to gas (turned on all gas injectors) petrol pump is turned off (on a wire high level)"));
    // The codes are single bits but are not combined: 3 is not read as 1 and 2 together.
    // YW_Function_Of gives a null pointer for an unknown code, so its result may be dereferenced
    // just for known ones, as below.
    for (int code : {0, 3, 16, -1}) {
        EXPECT_EQ(YW_Function_Text(code), QStringLiteral("Error")) << code;
        EXPECT_TRUE(YW_Function_Hint(code).isEmpty()) << code;
        EXPECT_EQ(YW_Function_Of(code), nullptr) << code;
    }
    for (int code : {1, 2, 8})
        EXPECT_FALSE(YW_Function_Of(code)->Timing) << code;
    EXPECT_TRUE(YW_Function_Of(4)->Timing);

    const QList<qint32> codes = {1, 2, 4};
    // The item is a 0-based position in the codes passed in, so item 1 is code 2, the one choice
    // here that sets the petrol valve flag. Items 3 and -1 lie outside the list, return false and
    // leave code 1 in place.
    const std::tuple<int, bool, int, bool> cases[] = {
        {1, true, 2, true}, {2, true, 4, false}, {0, true, 1, false}, {3, false, 1, false}, {-1, false, 1, false}};
    for (const auto &[item, ok, code, valve] : cases) {
        Config_Object.PG_Yellow_Wire = 1;
        Config_Object.PG_Petrol_Valve = false;
        EXPECT_EQ(YW_Function_Choose(codes, item), ok) << item;
        EXPECT_EQ(Config_Object.PG_Yellow_Wire, code) << item;
        EXPECT_EQ(Config_Object.PG_Petrol_Valve, valve) << item;
    }
    // The loop started each row with the flag off; this checks the other direction, that choosing
    // a function other than code 2 clears a flag already set.
    Config_Object.PG_Petrol_Valve = true;
    YW_Function_Choose(codes, 0);
    EXPECT_FALSE(Config_Object.PG_Petrol_Valve);
}

} // namespace
