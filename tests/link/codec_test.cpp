#include "model_test_util.h"
#include "support/fake_subsystems.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

using namespace model_test;

namespace {

class Codec : public ::testing::Test {
protected:
    void SetUp() override { Model_Reset(); }
    void TearDown() override { Model_Reset(); }
};

QString Sys(const char *text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

qint32 Word(quint8 hi, quint8 lo)
{
    return hi * 256 + lo;
}

}   // namespace

TEST_F(Codec, FixedTextKeepsFiveSignificantDigitsWithPoint)
{
    struct Case { qint32 a, b; int d; const char *text; };
    const Case cases[] = {
        {12345, 1, 2, "123.45"},    {5, 1, 7, "0.0005"},        {2345678, 1, 2, "23457.00"},
        {-250, 1, 2, "-2.50"},      {7, 1, 0, "7"},             {12345, 10, 2, "12.34"},
        {1234550, 1, 2, "12346.00"}, {5, 1, -3, "5"},           {0, 1, 2, "0.00"},
        {1999999, 1, 2, "20000.00"}, {123456789, 1, 2, "1.2346E+06"}, {5, 0, 2, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DATA_Fixed_Text(c.a, c.b, c.d), QString::fromLatin1(c.text)) << c.a << "/" << c.b << " d" << c.d;
}

TEST_F(Codec, DisplayTextsOfTheirUnits)
{
    EXPECT_EQ(DATA_Text_Ms_From_Us(4567), QStringLiteral("4.56"));
    EXPECT_EQ(DATA_Text_Hundredths(1234), QStringLiteral("12.34"));
    EXPECT_EQ(DATA_Text_Hundredths_2(5), QStringLiteral("0.05"));
    EXPECT_EQ(DATA_Text_Hundredths_3(-5), QStringLiteral("-0.05"));
    EXPECT_EQ(DATA_Text_Tenths(123), QStringLiteral("12.3"));
    EXPECT_EQ(DATA_Text_Volts(1023), QStringLiteral("5.00"));
    EXPECT_EQ(DATA_Text_Volts(511), QStringLiteral("2.50"));
    EXPECT_EQ(DATA_Text_Volts(0), QStringLiteral("0.00"));
}

TEST_F(Codec, SignedPercentTextRoundsHalvesAway)
{
    EXPECT_EQ(DATA_Text_Signed_Percent(0), Sys("-100.00"));
    EXPECT_EQ(DATA_Text_Signed_Percent(128), Sys("0.00"));
    EXPECT_EQ(DATA_Text_Signed_Percent(255), Sys("99.22"));
    EXPECT_EQ(DATA_Text_Signed_Percent(132), Sys("3.13"));   // 3.125 exactly
}

TEST_F(Codec, InjectorFrequencyTextByFamily)
{
    FW_Ident.FW_Byte_Order_Flag = false;
    EXPECT_EQ(DATA_Inject_Freq_Text(140), Sys("14.29"));
    EXPECT_EQ(DATA_Inject_Freq_Text(100), QStringLiteral("20"));
    EXPECT_EQ(DATA_Inject_Freq_Text(0), QStringLiteral("0"));
    EXPECT_EQ(DATA_Inject_Freq_Text(3), Sys("666.7"));
    FW_Ident.FW_Byte_Order_Flag = true;
    EXPECT_EQ(DATA_Inject_Freq_Text(1120), Sys("14.29"));
    EXPECT_EQ(DATA_Inject_Freq_Text(7), QStringLiteral("2286"));
}

TEST_F(Codec, RpmFromPeriodEdges)
{
    struct Case { qint32 period, rpm; };
    const Case cases[] = {{0, 0}, {65535, 0}, {3749, 8000}, {3750, 8000}, {3751, 7997}, {30000, 1000}, {65534, 457}};
    for (const Case &c : cases)
        EXPECT_EQ(DATA_RPM_From_Period(quint8(c.period >> 8), quint8(c.period)), c.rpm) << c.period;
}

TEST_F(Codec, RpmToPeriodStopsAtTheLongestPeriod)
{
    quint8 hi = 9, lo = 9;
    DATA_RPM_To_Period(0, hi, lo);
    EXPECT_EQ(Word(hi, lo), 0);
    DATA_RPM_To_Period(1000, hi, lo);
    EXPECT_EQ(hi, 117);
    EXPECT_EQ(lo, 48);
    // 75000 does not fit 16 bits: its low bits would read as 8000 rpm. The longest period that
    // reads as an RPM goes instead (65535 reads as none).
    DATA_RPM_To_Period(400, hi, lo);
    EXPECT_EQ(Word(hi, lo), 65534);
    EXPECT_EQ(DATA_RPM_From_Period(hi, lo), 457);
    DATA_RPM_To_Period(1, hi, lo);
    EXPECT_EQ(Word(hi, lo), 65534);
    // Round trip over the working range
    for (int rpm = 500; rpm <= 8000; rpm += 100) {
        DATA_RPM_To_Period(rpm, hi, lo);
        const qint32 back = DATA_RPM_From_Period(hi, lo);
        EXPECT_LE(std::abs(back - rpm), rpm / 200 + 1) << rpm;
    }
}

TEST_F(Codec, MapPressureBothDirections)
{
    Config_Object.Pressure_1_Bar = 1316;
    EXPECT_EQ(DATA_MAP_From_Raw(1023), 448);
    EXPECT_EQ(DATA_MAP_From_Raw(0), 0);
    EXPECT_EQ(DATA_MAP_From_Raw(1024 + 205), DATA_MAP_From_Raw(205));   // 10 bits only
    EXPECT_EQ(DATA_MAP_From_Bytes(0, 0), 0);
    EXPECT_EQ(DATA_MAP_From_Bytes(3, 255), 448);
    // The inverse is the first raw from the estimate upward that reaches the value; every whole
    // kPa has its own reading (about 0.44 kPa per step).
    for (int kpa = 0; kpa <= 448; ++kpa)
        EXPECT_EQ(DATA_MAP_From_Raw(DATA_MAP_To_Raw(1, kpa)), kpa) << kpa;
    for (int tenths = 0; tenths <= 44; ++tenths) {
        quint8 hi = 0, lo = 0;
        DATA_MAP_To_Bytes(10, tenths, hi, lo);
        EXPECT_EQ(DATA_MAP_From_Bytes(hi, lo) / 10, tenths) << tenths;
    }
    EXPECT_EQ(DATA_MAP_To_Raw(1, 5000), 1023);   // unreachable: the largest reading
    EXPECT_EQ(DATA_MAP_To_Raw(1, -5), 0);
}

TEST_F(Codec, MapWithoutCalibrationIsZero)
{
    Config_Object.Pressure_1_Bar = 0;
    EXPECT_EQ(DATA_MAP_From_Raw(1023), 0);
    EXPECT_EQ(DATA_MAP_To_Raw(1, 100), 0);
    Config_Object.Pressure_1_Bar = 1316;
    MAP_Sensor_Scale = 0.0;
    EXPECT_EQ(DATA_MAP_From_Raw(1023), 0);
}

TEST_F(Codec, SensitivityAndFilter)
{
    EXPECT_EQ(DATA_Sens_From_Bytes(0, 0), 0);
    EXPECT_EQ(DATA_Sens_From_Bytes(3, 255), 2500);
    EXPECT_EQ(DATA_Sens_From_Bytes(0, 1), 2);
    for (int v : {0, 1, 2, 250, 1000, 2499, 2500}) {
        quint8 hi = 0, lo = 0;
        DATA_Sens_To_Bytes(v, hi, lo);
        EXPECT_GE(DATA_Sens_From_Bytes(hi, lo), v) << v;
        EXPECT_LE(Word(hi, lo), 1023);
    }
    quint8 hi = 0, lo = 0;
    DATA_Sens_To_Bytes(9999, hi, lo);   // unreachable: stops at 1023
    EXPECT_EQ(Word(hi, lo), 1023);

    EXPECT_EQ(DATA_Filter_From_Bytes(0, 250), 10);
    DATA_Filter_To_Bytes(10, hi, lo);
    EXPECT_EQ(Word(hi, lo), 250);
}

TEST_F(Codec, SmallConversions)
{
    EXPECT_EQ(DATA_Raw10_Double(660), 1320);
    EXPECT_EQ(DATA_Raw10_Double(1024 + 1), 2);
    EXPECT_EQ(DATA_Raw10_Double_Bytes(2, 0x94), 1320);
    EXPECT_EQ(DATA_Half(7), 3);
    EXPECT_EQ(DATA_Half(-7), -3);
    quint8 hi = 0, lo = 0;
    DATA_Half_To_Bytes(1400, hi, lo);
    EXPECT_EQ(Word(hi, lo), 700);
    EXPECT_EQ(DATA_Volts100_From_Bytes(0, 0), 0);
    EXPECT_EQ(DATA_Volts100_From_Bytes(3, 255), 500);
    EXPECT_EQ(DATA_Volts100_From_Bytes(2, 0), 250);
    EXPECT_EQ(DATA_Scale_6400(6400), 1024);
    EXPECT_EQ(DATA_Scale_6400(100), 16);
}

TEST_F(Codec, AcceleratorRoundsHalvesToEven)
{
    Config_Object.Inject_Period = 0;
    EXPECT_EQ(DATA_Accel_From_Bytes(0, 50), 0);
    Config_Object.Inject_Period = 200;
    EXPECT_EQ(DATA_Accel_From_Bytes(0, 25), 12);   // 12.5 -> 12
    EXPECT_EQ(DATA_Accel_From_Bytes(0, 27), 14);   // 13.5 -> 14
    EXPECT_EQ(DATA_Accel_From_Bytes(0, 20), 10);
    quint8 hi = 0, lo = 0;
    DATA_Accel_To_Bytes(10, hi, lo);
    EXPECT_EQ(Word(hi, lo), 20);
    // FF FF of a period of 19447 reads as 337 %, which goes back as FF FF, not wrapped past the word.
    EXPECT_EQ(DATA_Accel_From_Bytes(0xFF, 0xFF, 19447), 337);
    DATA_Accel_To_Bytes(337, 19447, hi, lo);
    EXPECT_EQ(Word(hi, lo), 0xFFFF);
    DATA_Accel_To_Bytes(-5, 19447, hi, lo);
    EXPECT_EQ(Word(hi, lo), 0);
}

// Every word of the accelerator under periods short and long (below 100 the words lie more than a
// percent apart, from 100 to 200 a share rounded down could read a percent less, above 200 several
// words read alike): the percent a word reads as goes out as a word that reads as that percent, so a
// value read, filed and opened, or set back, reads again as itself; below 100, where no two words
// read alike, as the word read.
TEST_F(Codec, AcceleratorReadGoesOutAsAWordReadingAsIt)
{
    for (const qint32 period : {1, 7, 30, 50, 99, 100, 101, 140, 150, 199, 200, 201, 1120, 19447, 65535}) {
        int faults = 0;
        for (qint32 w = 0; w <= 0xFFFF && faults < 3; ++w) {
            const qint32 percent = DATA_Accel_From_Bytes(quint8(w >> 8), quint8(w & 0xFF), period);
            quint8 hi = 0, lo = 0;
            DATA_Accel_To_Bytes(percent, period, hi, lo);
            const qint32 again = DATA_Accel_From_Bytes(hi, lo, period);
            const bool fault = again != percent || (period <= 100 && Word(hi, lo) != w);
            faults += fault;
            EXPECT_FALSE(fault) << "period " << period << ": word " << w << " reads " << percent << " %, goes out as "
                                << Word(hi, lo) << ", which reads " << again << " %";
        }
    }
    // The edit's percents under the periods from 100 go out as words that read as them.
    for (const qint32 period : {100, 101, 137, 140, 199, 1120}) {
        QStringList read_otherwise;
        for (qint32 percent = 1; percent <= 100; ++percent) {
            quint8 hi = 0, lo = 0;
            DATA_Accel_To_Bytes(percent, period, hi, lo);
            if (const qint32 again = DATA_Accel_From_Bytes(hi, lo, period); again != percent)
                read_otherwise << QStringLiteral("%1 % as %2 %").arg(percent).arg(again);
        }
        EXPECT_TRUE(read_otherwise.isEmpty()) << "period " << period << ": " << qPrintable(read_otherwise.join(", "));
    }
}

TEST_F(Codec, DutyPercentByFamily)
{
    Config_Object.Inject_Period = 140;
    FW_Ident.FW_Byte_Order_Flag = false;
    DATA_Inject_Duty_Store(50);
    EXPECT_EQ(Config_Object.Inject_Duty, 280);
    EXPECT_EQ(DATA_Inject_Duty_Percent(), 50);
    FW_Ident.FW_Byte_Order_Flag = true;
    Config_Object.Inject_Period = 1120;
    DATA_Inject_Duty_Store(50);
    EXPECT_EQ(Config_Object.Inject_Duty, 560);
    EXPECT_EQ(DATA_Inject_Duty_Percent(), 50);
    Config_Object.Inject_Period = 0;
    EXPECT_EQ(DATA_Inject_Duty_Percent(), 0);
}

TEST_F(Codec, FactorFromRawCapsAt19900)
{
    EXPECT_EQ(DATA_Factor_From_Raw(128), 10000);
    EXPECT_EQ(DATA_Factor_From_Raw(254), 19843);
    EXPECT_EQ(DATA_Factor_From_Raw(255), 19900);
    EXPECT_EQ(DATA_Factor_From_Raw(0), 0);
    EXPECT_EQ(DATA_Factor_To_Raw(10000), 128);
    EXPECT_EQ(DATA_Factor_To_Raw(19843), 254);
    EXPECT_EQ(DATA_Factor_To_Raw(19900), 255);
    EXPECT_EQ(DATA_Factor_To_Raw(25000), 255);   // unreachable: stops at 255
    for (int raw = 0; raw <= 255; ++raw)
        EXPECT_EQ(DATA_Factor_To_Raw(DATA_Factor_From_Raw(raw)), raw) << raw;
}

TEST_F(Codec, TemperatureTablePerSensorType)
{
    Temp_Tables tables;
    tables.Write_Linear(0, 1500);
    tables.Write_Linear(1, 900);
    EXPECT_EQ(DATA_Temp_Table_Path(0), Program_Dir + QStringLiteral("/ORVIX 5.dat"));
    EXPECT_EQ(DATA_Temp_Table_Path(1), Program_Dir + QStringLiteral("/ORVIX 5.dat1"));

    // Below level 85 every sensor uses the table without a digit, and TS_Type is cleared.
    Config_Object.TS_Type = 0x01;
    EXPECT_EQ(DATA_Temp_From_Table(1, 100), 1400);
    EXPECT_EQ(Config_Object.TS_Type, 0);

    ASSERT_TRUE(Identify_Version(585));
    Config_Object.TS_Type = 0x01 | (2 << 2);   // gas: type 1, vaporizer: type 2 (missing)
    EXPECT_EQ(TMP_Sensor_Type_Get(1), 1);
    EXPECT_EQ(TMP_Sensor_Type_Get(2), 2);
    EXPECT_EQ(TMP_Sensor_Type_Get(3), 0);
    EXPECT_EQ(DATA_Temp_From_Table(1, 100), 800);
    EXPECT_EQ(DATA_Temp_From_Bytes(1, 0, 100), 800);
    EXPECT_EQ(DATA_Temp_From_Table(1, 1024 + 100), 800);   // 10 bits
    EXPECT_EQ(DATA_Temp_From_Table(3, 100), 1400);
    // A missing table reads as 0 both ways.
    EXPECT_FALSE(DATA_Temp_Table_Exists(2));
    EXPECT_TRUE(DATA_Temp_Table_Exists(1));
    EXPECT_EQ(DATA_Temp_From_Table(2, 100), 0);
    EXPECT_EQ(DATA_Temp_To_Raw(2, 50), 0);
}

TEST_F(Codec, TemperatureTableSignedAndShort)
{
    Temp_Tables tables;
    tables.Write(0, {-400, -300, 1234});
    EXPECT_EQ(DATA_Temp_From_Table(2, 0), -400);
    EXPECT_EQ(DATA_Temp_From_Table(2, 2), 1234);
    EXPECT_EQ(DATA_Temp_From_Table(2, 3), 0);   // beyond a short table
    EXPECT_EQ(DATA_Temp_To_Raw(2, 123), 2);
}

TEST_F(Codec, TemperatureToRawFindsClosestEntry)
{
    Temp_Tables tables;
    tables.Write_Linear(0, 1500);   // entry i = 1500 - i tenths
    EXPECT_EQ(DATA_Temp_To_Raw(1, 50), 1000);   // 500 tenths
    EXPECT_EQ(DATA_Temp_To_Raw(1, 150), 0);
    quint8 hi = 0, lo = 0;
    DATA_Temp_To_Bytes(1, 100, hi, lo);
    EXPECT_EQ(Word(hi, lo), 500);
    for (int deg = 60; deg <= 140; deg += 10)
        EXPECT_EQ(DATA_Temp_From_Table(1, DATA_Temp_To_Raw(1, deg)) / 10, deg) << deg;
    // Below every entry: the end of the falling run (the 1023 entries read).
    EXPECT_EQ(DATA_Temp_To_Raw(1, -100), 1022);
    // Equal neighbours: the later index wins; a rise after the minimum stops the scan.
    tables.Write(0, {100, 50, 50, 80, 10});
    DATA_Temp_Tables_Check_Now();
    EXPECT_EQ(DATA_Temp_To_Raw(1, 5), 2);
}

TEST_F(Codec, MissingTablesAreNamedAndReported)
{
    Temp_Tables tables;
    tables.Write_Linear(0);
    ASSERT_TRUE(Identify_Version(585));
    Config_Object.TS_Type = 0x01 | (1 << 2) | (2 << 4);   // gas 1, vaporizer 1, inside 2
    EXPECT_EQ(DATA_Temp_Tables_Missing(), (QStringList{QStringLiteral("ORVIX 5.dat1"), QStringLiteral("ORVIX 5.dat2")}));
    QCoreApplication::processEvents(); // checks that tests before this one left waiting
    std::vector<int> checked;
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_File_Check).WillByDefault([&](int sensor) {
        checked.push_back(sensor);
        return false;
    });
    // Decoding asks for the configuration editor's check (and its warning) but does not run it:
    // it runs once the event being handled is done, once however often the sensor was read.
    EXPECT_EQ(DATA_Temp_From_Table(3, 5), 0);
    EXPECT_EQ(DATA_Temp_From_Table(3, 7), 0);
    EXPECT_TRUE(checked.empty());
    for (int i = 0; i < 100 && checked.empty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(checked, std::vector<int>{3});
    // Read again after the check ran: asked again.
    EXPECT_EQ(DATA_Temp_From_Table(3, 5), 0);
    for (int i = 0; i < 100 && checked.size() < 2; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(checked, (std::vector<int>{3, 3}));
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_File_Check).WillByDefault(testing::Return(bool{}));
    tables.Write_Linear(1);
    tables.Write_Linear(2);
    EXPECT_TRUE(DATA_Temp_Tables_Missing().isEmpty());
}

TEST_F(Codec, TemperatureTableIsReadOnceUntilItsFileChanges)
{
    Temp_Tables tables;
    tables.Write_Linear(0, 1500);
    const int reads = DATA_Temp_Table_Reads();
    for (int raw = 0; raw < 200; ++raw) {
        EXPECT_EQ(DATA_Temp_From_Table(1, raw), 1500 - raw);
        EXPECT_EQ(DATA_Temp_To_Raw(1, 100), 500);
    }
    EXPECT_EQ(DATA_Temp_Table_Reads(), reads + 1);

    // Looked at again while unchanged: not read again.
    DATA_Temp_Tables_Check_Now();
    EXPECT_EQ(DATA_Temp_From_Table(1, 10), 1490);
    EXPECT_EQ(DATA_Temp_Table_Reads(), reads + 1);

    // The file changes: read again once it is looked at.
    tables.Write(0, {-400, -300, 1234});
    DATA_Temp_Tables_Check_Now();
    EXPECT_EQ(DATA_Temp_From_Table(1, 2), 1234);
    EXPECT_EQ(DATA_Temp_From_Table(1, 10), 0);
    EXPECT_EQ(DATA_Temp_Table_Reads(), reads + 2);
}

TEST_F(Codec, TemperatureTableThatIsANamedPipeReadsAsMissingAtOnce)
{
    Temp_Tables tables;
    const QString path = DATA_Temp_Table_Path(0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCoreApplication::processEvents(); // checks that tests before this one left waiting
    int checked = 0;
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_File_Check).WillByDefault([&](int sensor) {
        checked = sensor;
        return false;
    });
    // A pipe without a writer would keep a blocking open waiting for ever; the test would hang.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DATA_Temp_From_Table(1, 5), 0);
    EXPECT_EQ(DATA_Temp_To_Raw(1, 50), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    for (int i = 0; i < 100 && checked == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(DATA_Temp_Table_Exists(1));
    EXPECT_EQ(DATA_Temp_Tables_Missing(), QStringList{QStringLiteral("ORVIX 5.dat")});
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_File_Check).WillByDefault(testing::Return(bool{}));
}
