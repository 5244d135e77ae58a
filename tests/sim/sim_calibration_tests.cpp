// The calibration a simulated controller starts from: the curve of --curve in its configuration
// image, the factors of --factors in its status block.

#include "controller-sim/sim_calibration.h"
#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_options.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

// Nine petrol:gas pairs with petrol rising; the pair with index 7 is 20000:15880.
const char *Curve = "0:2000,2000:3840,4000:5680,6000:7520,9000:10280,12000:13040,16000:14440,20000:15880,25000:17680";

TEST(SimCalibration, CurveAndFactorsFromTheCommandLine)
{
    // One version on each side of 400, so that both controller families are covered.
    for (int version : {387, 687}) {
        Sim_Options o;
        QString error;
        ASSERT_EQ(Sim_Options_Parse({QStringLiteral("--curve"), QLatin1String(Curve), QStringLiteral("--factors"),
                                     QStringLiteral("128,130,120,140,128")},
                                    o, error),
                  Sim_Parse_Result::Run)
            << qPrintable(error);
        // The version must be set before the controller is built from the firmware; the parsed
        // options are applied to the finished controller afterwards.
        o.firmware.version = version;
        Sim_Controller c(o.firmware);
        Sim_Options_Apply(o, c);
        EXPECT_EQ(c.param(Sim_Curve_Gas_Id(7)), 15880);
        EXPECT_EQ(c.param(Sim_Curve_Petrol_Id(7)), 20000);
        EXPECT_EQ(c.param(Sim_Curve_Gas_Id(0)), 2000);
        EXPECT_EQ(c.param(Sim_Curve_Petrol_Id(8)), 25000);
        EXPECT_EQ(Sim_Curve_Gas_Id(6), 119);
        if (version < 400) { // the small family's block as it goes on the wire: bytes 56..60
            const QByteArray s = c.status_frame(0);
            ASSERT_GT(s.size(), 60);
            // The cast matters where char is signed: 130 would otherwise compare as -126.
            EXPECT_EQ(quint8(s[56]), 128);
            EXPECT_EQ(quint8(s[57]), 130);
            EXPECT_EQ(quint8(s[59]), 140);
        }
    }
}

TEST(SimCalibration, BadValuesAreRefused)
{
    // In turn: too few pairs, a last petrol value that is no number, petrol stepping back from 5
    // to 4, and a last value of 40000.
    for (const char *bad : {"0:1,2:3", "0:2000,2000:3840,4000:5680,6000:7520,9000:10280,12000:13040,16000:14440,20000:15880,x:1",
                            "5:1,4:1,6:1,7:1,8:1,9:1,10:1,11:1,12:1", "0:1,1:1,2:1,3:1,4:1,5:1,6:1,7:1,40000:1"}) {
        Sim_Options o;
        QString error;
        EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--curve"), QLatin1String(bad)}, o, error), Sim_Parse_Result::Error) << bad;
    }
    // There must be exactly five numbers, each fitting a byte, so 256 is refused.
    for (const char *bad : {"1,2,3", "1,2,3,4,256", "a,b,c,d,e"}) {
        Sim_Options o;
        QString error;
        EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--factors"), QLatin1String(bad)}, o, error), Sim_Parse_Result::Error) << bad;
    }
    Sim_Options o;
    QString error;
    EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--curve")}, o, error), Sim_Parse_Result::Error);
}

// Each pair fills one column in the order given. The second number goes to tables 39 and 41, the
// first to 40 and 42, both in steps of 128 rounded to the nearest: 4480 / 128 = 35, and 6000 / 128
// = 46.9 is stored as 47.
TEST(SimCalibration, LearnedMapFromTheCommandLine)
{
    Sim_Options o;
    QString error;
    ASSERT_EQ(Sim_Options_Parse({QStringLiteral("--map"), QStringLiteral("2560:2560,3840:4480,0:0,6400:6000")}, o, error),
              Sim_Parse_Result::Run)
        << qPrintable(error);
    Sim_Controller c(o.firmware);
    Sim_Options_Apply(o, c);
    for (int command : {39, 41}) {
        const QByteArray gas = c.map_table(command);
        ASSERT_EQ(gas.size(), 32);
        EXPECT_EQ(quint8(gas[0]), 20);
        EXPECT_EQ(quint8(gas[1]), 35);
        EXPECT_EQ(quint8(gas[2]), 0);
        EXPECT_EQ(quint8(gas[3]), 47);
        EXPECT_EQ(quint8(gas[4]), 0) << "a column not given is not learned";
    }
    EXPECT_EQ(quint8(c.map_table(40)[1]), 30);
    EXPECT_EQ(quint8(c.map_table(42)[3]), 50);
    // The limits are tighter than for the curve: 9000 is refused here as a first number, while
    // --curve takes petrol values up to 25000.
    for (const char *bad : {"x:1", "9000:100", "100:100,40000:1", "1:2:3"}) {
        Sim_Options b;
        EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--map"), QLatin1String(bad)}, b, error), Sim_Parse_Result::Error) << bad;
    }
}

} // namespace
