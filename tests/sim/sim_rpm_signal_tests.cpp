// The simulated engine's RPM signal: the speed the controller reads by divider, timer range and
// input sensitivity, and the period word its status block carries.

#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_engine.h"
#include "controller-sim/sim_protocol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

Sim_Engine Engine_With_Divider(int divider)
{
    Sim_Engine e;
    e.moving = false;
    e.rpm = 800;
    e.rpm_divider = divider;
    return e;
}

TEST(SimRpmSignal, TheReadingFollowsTheDividerAroundTheTrueOne)
{
    const Sim_Engine e = Engine_With_Divider(3);
    struct Row
    {
        Rpm_Formula formula;
        int divider;
        double reading;
    } rows[] = {{Rpm_Formula::Big, 3, 800},         {Rpm_Formula::Big, 1, 2400},        {Rpm_Formula::Big, 6, 400},
                {Rpm_Formula::Small_Dated, 3, 800}, {Rpm_Formula::Small_Dated, 4, 1600}, {Rpm_Formula::Small_Dated, 1, 200},
                {Rpm_Formula::Small_Older, 3, 800}, {Rpm_Formula::Small_Older, 4, 400}, {Rpm_Formula::Small_Older, 1, 3200}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "formula " << int(r.formula) << " divider " << r.divider);
        EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 800, r.formula, r.divider, false, 250, 1.0), r.reading);
    }
    // The other timer range: half the speed in the low range, twice in the high one.
    EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 3, true, 250, 1.0), 400);
    Sim_Engine low = e;
    low.rpm_range_low = true;
    EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(low, 800, Rpm_Formula::Big, 3, false, 250, 1.0), 1600);
    EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(low, 800, Rpm_Formula::Big, 3, true, 250, 1.0), 800);
    // Without a true divider the reading is the speed at every divider; a stopped engine reads 0.
    EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(Engine_With_Divider(0), 800, Rpm_Formula::Big, 7, true, 250, 1.0), 800);
    EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 0, Rpm_Formula::Big, 1, false, 250, 1.0), 0);
}

TEST(SimRpmSignal, OnlyTheBandOfSensitivityLevelsReadsSteadily)
{
    Sim_Engine e = Engine_With_Divider(0);
    e.sense_low = 150;
    e.sense_high = 900;
    for (double t = 0; t < 5; t += 0.13) {
        SCOPED_TRACE(testing::Message() << "t " << t);
        EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 150, t), 800);
        EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 900, t), 800);
        EXPECT_GT(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 100, t), 880);   // noise counted
        EXPECT_LT(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 1000, t), 650);  // pulses missed
        // A virtual source has no threshold.
        EXPECT_DOUBLE_EQ(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 0, t), 800);
    }
    // Outside the band the reading moves from reply to reply.
    EXPECT_NE(Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 100, 0.1),
              Rpm_Signal_Reading(e, 800, Rpm_Formula::Big, 1, false, 100, 0.3));
}

TEST(SimRpmSignal, PeriodWordsStayWithinTheirRange)
{
    EXPECT_EQ(Rpm_Signal_Period(0), 0);
    EXPECT_EQ(Rpm_Signal_Period(800), 37500);
    EXPECT_EQ(Rpm_Signal_Period(100), 65534);   // slower than a word holds: the slowest reading
    EXPECT_EQ(Rpm_Signal_Period(20000), 3750);
    EXPECT_EQ(Rpm_Formula_Of(687, QStringLiteral("2015.01.01")), Rpm_Formula::Big);
    EXPECT_EQ(Rpm_Formula_Of(381, QStringLiteral("2017.05.25")), Rpm_Formula::Small_Dated);
    EXPECT_EQ(Rpm_Formula_Of(381, QStringLiteral("2017.05.24")), Rpm_Formula::Small_Older);
    EXPECT_EQ(Rpm_Formula_Of(385, QStringLiteral("2010.01.01")), Rpm_Formula::Small_Dated);
    EXPECT_EQ(Rpm_Formula_Of(377, QStringLiteral("2020.01.01")), Rpm_Formula::Small_Older);
}

quint16 Status_Period(Sim_Controller &c, double t)
{
    const QByteArray s = c.status_frame(t);
    const quint8 b2 = quint8(s[2]), b3 = quint8(s[3]);
    return c.big_family() ? quint16(b3 << 8 | b2) : quint16(b2 << 8 | b3);
}

TEST(SimRpmSignal, TheStatusBlockCarriesTheReadingOfTheConfiguredDivider)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Sim_Firmware fw;
        fw.version = version;
        Sim_Controller c(fw);
        c.engine = Engine_With_Divider(0);
        // As before: the engine's speed whatever the configuration says.
        EXPECT_EQ(Status_Period(c, 1.0), Rpm_To_Period(800));
        c.engine.rpm_divider = 3;
        c.set_param(69, quint16((c.param(69) & 0xFF00) | 3));
        EXPECT_EQ(Status_Period(c, 1.0), 37500);
        c.set_param(69, quint16((c.param(69) & 0xFF00) | 1));
        EXPECT_EQ(Status_Period(c, 1.0), version < 400 ? 65534 /* 800 / 4 = 200 rpm */ : 12500);
        // The timer range: bit 15 of parameter 86.
        c.set_param(69, quint16((c.param(69) & 0xFF00) | 3));
        c.set_param(86, quint16(c.param(86) | 0x8000));
        EXPECT_EQ(Status_Period(c, 1.0), 75000 > 65534 ? 65534 : 75000);
        c.set_param(86, quint16(c.param(86) & 0x7FFF));
        // A sensitivity outside the band: the period moves.
        c.engine.sense_low = 150;
        c.engine.sense_high = 900;
        c.set_param(128, quint16(1000 * 1023 / 2500)); // 10 V
        EXPECT_GT(Status_Period(c, 1.0), 37500 * 1.2);
        c.set_param(128, quint16(250 * 1023 / 2500 + 1) | 0x8000); // 2.5 V, while sweeping
        EXPECT_EQ(Status_Period(c, 1.0), 37500);
        c.set_param(128, quint16(1000 * 1023 / 2500) | 0x4000); // the pressure source: no threshold
        EXPECT_EQ(Status_Period(c, 1.0), 37500);
    }
}

} // namespace
