// The engine calibration runs calibrate: a true gas demand per cylinder that the engine
// computer's petrol time on gas answers, by the curve or by direct control, and the stand
// measurement of command 60 reported in reply 194.

#include "controller-sim/sim_calibration.h"
#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_options.h"
#include "controller-sim/sim_stand.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

// The curve of the demand line 1200 + 1.15 p, scaled by `scale`.
Sim_Curve Demand_Curve(double scale)
{
    Sim_Curve c{};
    const int petrol[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    for (int i = 0; i < 9; ++i)
        c[size_t(i)] = {petrol[i], int(std::lround(scale * (1200 + 1.15 * petrol[i])))};
    return c;
}

TEST(SimStand, TheCurveReadsBothWays)
{
    const Sim_Curve c = Demand_Curve(1.0);
    struct Row
    {
        double petrol, gas;
    } rows[] = {{0, 1200}, {1000, 2350}, {3000, 4650}, {25000, 29950}, {26000, 31100}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.petrol);
        EXPECT_NEAR(Curve_Gas(c, r.petrol), r.gas, 1);
        EXPECT_NEAR(Curve_Petrol(c, r.gas), r.petrol, 1);
    }
    Sim_Curve flat = c;
    flat[4].second = flat[3].second;
    EXPECT_EQ(Curve_Petrol(flat, 5000), -1);
}

TEST(SimStand, TheComputerOnGasAnswersTheGasDelivered)
{
    Sim_Gas_Demand d;
    const Sim_Direct_Control none;
    struct Row
    {
        const char *name;
        double curve_scale, flow, petrol;
    } rows[] = {
        {"the curve meets the demand", 1.0, 1.0, 3000},
        // 10 % less gas by the curve: the computer lengthens its time until the gas meets the need.
        {"a lean curve", 0.9, 1.0, 3000 * 1.0 + (4650 / 0.9 - 4650) / 1.15},
        // A larger injector needs less time: a rich mixture, a shorter petrol time.
        {"a larger injector", 1.0, 1.2, (4650 / 1.2 - 1200) / 1.15},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const auto [petrol, gas] = Ecu_On_Gas(d, 3000, r.flow, Demand_Curve(r.curve_scale), none);
        EXPECT_NEAR(petrol, r.petrol, 2);
        EXPECT_NEAR(gas * r.flow, 4650, 2); // the delivery meets the need
    }
    // Direct control: 50 % of the petrol time plus 2000 us.
    const Sim_Direct_Control percent = Direct_Control_From(QByteArray::fromHex("0132 0FA0 0BB8 07D0"));
    EXPECT_EQ(percent.percent, 50);
    EXPECT_EQ(percent.offset_us, 2000);
    EXPECT_EQ(percent.gas_us, 4000);
    EXPECT_EQ(percent.petrol_us, 3000);
    const auto [p_percent, g_percent] = Ecu_On_Gas(d, 3000, 1.0, Demand_Curve(1.0), percent);
    EXPECT_NEAR(p_percent, 5300, 1);
    EXPECT_NEAR(g_percent, 4650, 1);
    // A fixed gas time: the shortfall scales the computer's time, within its limits.
    const Sim_Direct_Control fixed = Direct_Control_From(QByteArray::fromHex("0232 0FA0 0BB8 07D0"));
    EXPECT_NEAR(Ecu_On_Gas(d, 3000, 1.0, Demand_Curve(1.0), fixed).first, 3000 * 4650 / 4000.0, 1);
    const Sim_Direct_Control tiny = Direct_Control_From(QByteArray::fromHex("0232 0001 0BB8 07D0"));
    EXPECT_NEAR(Ecu_On_Gas(d, 3000, 1.0, Demand_Curve(1.0), tiny).first, 9000, 1);
    // A short command 60 is no direct control.
    EXPECT_FALSE(Direct_Control_From(QByteArray::fromHex("0132")).Delivers());
}

QByteArray Request(quint8 command, const QByteArray &data = {})
{
    return Frame_Finish(QByteArray(1, char(Address_App)) + QByteArray(1, char(command)) + data);
}

TEST(SimStand, TheStatusCarriesThePetrolTimeOnGasOfEachCylinder)
{
    Sim_Firmware fw;
    fw.version = 687;
    Sim_Controller c(fw);
    c.engine.moving = false;
    c.engine.petrol_us = 3000;
    c.demand.on = true;
    c.demand.flow = {1.0, 1.2, 1.0, 0.8, 1, 1, 1, 1};
    const Sim_Curve curve = Demand_Curve(1.0);
    for (int i = 0; i < 9; ++i) {
        c.set_param(Sim_Curve_Petrol_Id(i), quint16(curve[size_t(i)].first));
        c.set_param(Sim_Curve_Gas_Id(i), quint16(curve[size_t(i)].second));
    }
    EXPECT_EQ(c.curve()[8].first, 25000);
    c.set_gas_cylinders(0x07); // cylinders 1..3 on gas, 4 on petrol
    c.set_work_mode(4);
    c.status_frame(1.0);
    const Sim_Readings r = c.last_readings();
    EXPECT_NEAR(r.petrol_us[0], 3000, 1);
    EXPECT_LT(r.petrol_us[1], 2900);          // the larger injector runs rich
    EXPECT_NEAR(r.petrol_us[3], 3000, 1);     // on petrol: the engine's own time
    EXPECT_NEAR(r.gas_us[0], 4650, 1);

    // Direct control moves the computer's time; clearing it gives the curve back.
    c.handle(Request(60, QByteArray::fromHex("0132 0FA0 0BB8 07D0")), 2.0);
    c.status_frame(2.0);
    EXPECT_NEAR(c.last_readings().petrol_us[0], 5300, 1);
    c.handle(Request(60, QByteArray::fromHex("0032 0FA0 0BB8 07D0")), 3.0);
    c.status_frame(3.0);
    EXPECT_NEAR(c.last_readings().petrol_us[0], 3000, 1);
}

TEST(SimStand, StandModeMeasuresTheCylinderOnGasAndReportsItIn194)
{
    for (int version : {387, 687}) {
        for (quint8 flags : {quint8(0x80), quint8(0xC0)}) {
            SCOPED_TRACE(testing::Message() << version << " flags " << int(flags));
            Sim_Firmware fw;
            fw.version = version;
            Sim_Controller c(fw);
            c.demand.on = true;
            c.demand.flow[2] = 1.25;
            c.set_gas_cylinders(0x04); // cylinder 3
            c.set_work_mode(4);
            QByteArray data = QByteArray::fromHex("0032 0FA0 0BB8 07D0");
            data[0] = char(flags);
            ASSERT_FALSE(c.handle(Request(60, data), 10.0).isEmpty());
            EXPECT_EQ(c.stand_cylinder(), 3);
            const QByteArray measuring = c.handle(Request(194), 10.5);
            ASSERT_EQ(measuring.size(), 13);
            EXPECT_TRUE(quint8(measuring[2]) & 0x80);
            EXPECT_EQ(quint8(measuring[7]), 3);
            // The 32-bit value, 125000: most significant first, or 7, 6, 9, 8 for the byte-order family.
            const QByteArray s = measuring.mid(2, 10);
            const int o[4] = {6, 7, 8, 9};
            const int big[4] = {7, 6, 9, 8};
            const int *order = version < 400 ? o : big;
            quint32 value = 0;
            for (int i = 0; i < 4; ++i)
                value = value << 8 | quint8(s[order[i]]);
            EXPECT_EQ(value, 125000u);
            const QByteArray done = c.handle(Request(194), 10.0 + c.demand.stand_s + 0.1);
            EXPECT_FALSE(quint8(done[2]) & 0x80);
        }
    }
}

TEST(SimStand, TheEngineFromTheCommandLine)
{
    Sim_Options o;
    QString error;
    ASSERT_EQ(Sim_Options_Parse({QStringLiteral("--rpm-divider"), QStringLiteral("3"), QStringLiteral("--rpm-band"),
                                 QStringLiteral("150:900"), QStringLiteral("--flows"), QStringLiteral("1,1.1,0.9")},
                                o, error),
              Sim_Parse_Result::Run)
        << qPrintable(error);
    Sim_Controller c(o.firmware);
    Sim_Options_Apply(o, c);
    EXPECT_EQ(c.engine.rpm_divider, 3);
    EXPECT_EQ(c.engine.sense_low, 150);
    EXPECT_EQ(c.engine.sense_high, 900);
    EXPECT_TRUE(c.demand.on);
    EXPECT_DOUBLE_EQ(c.demand.flow[1], 1.1);
    EXPECT_DOUBLE_EQ(c.demand.flow[3], 1.0);
    for (const QStringList &bad : {QStringList{"--rpm-divider", "11"}, QStringList{"--rpm-band", "900:150"},
                                   QStringList{"--gas-demand", "x:1"}, QStringList{"--flows", "1,9"},
                                   QStringList{"--rpm-divider"}}) {
        SCOPED_TRACE(qPrintable(bad.join(u' ')));
        Sim_Options b;
        EXPECT_EQ(Sim_Options_Parse(bad, b, error), Sim_Parse_Result::Error);
    }
}

} // namespace
