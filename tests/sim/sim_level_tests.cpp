// The simulated level sensor: the status reply carries the reading of the input the configuration
// chose (the 90-ohm input or the high-resistance one), so a calibration sees the jump between them.

#include "controller-sim/sim_level.h"
#include "controller-sim/sim_options.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

// The 10-bit level of bytes 8 and 9 as the program reads them (the big family's pairs swapped).
int Level_Read(Sim_Controller &c)
{
    QByteArray s = c.status_frame(1.0);
    if (c.big_family())
        for (int i = 3; i <= c.lengths().live + 1 && i < s.size() - 1; i += 2)
            std::swap(s[i - 1], s[i]);
    return (quint8(s[8]) & 3) << 8 | quint8(s[9]);
}

TEST(SimLevel, TheStatusCarriesTheReadingOfTheConfiguredInput)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Sim_Options o;
        QString error;
        ASSERT_EQ(Sim_Options_Parse({"--level", "800", "--level-low", "300"}, o, error), Sim_Parse_Result::Run);
        o.firmware.version = version;
        Sim_Controller c(o.firmware);
        c.engine.moving = false;
        Sim_Options_Apply(o, c);
        c.set_param(84, quint16(c.param(84) & ~0x2000));
        EXPECT_EQ(Level_Read(c), 800);
        c.set_param(84, quint16(c.param(84) | 0x2000));   // the 90-ohm input
        EXPECT_EQ(Level_Read(c), 300);
    }
}

TEST(SimLevel, ReadingsOutsideTenBitsAreRefused)
{
    Sim_Options o;
    QString error;
    EXPECT_EQ(Sim_Options_Parse({"--level", "1024"}, o, error), Sim_Parse_Result::Error);
    EXPECT_EQ(Sim_Options_Parse({"--level-low", "-1"}, o, error), Sim_Parse_Result::Error);
}

} // namespace
