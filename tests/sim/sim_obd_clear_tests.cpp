// The simulated controller's automatic trouble-code clearing: settings written and read back, the
// counter and its reset by the control word.

#include "controller-sim/sim_controller.h"
#include "sim_port.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

// Sets the version before construction, because the controller takes its firmware there, and stops
// the engine's movement before handing the controller out.
Sim_Controller Steady(int version)
{
    Sim_Firmware fw;
    fw.version = version;
    Sim_Controller c(fw);
    c.engine.moving = false;
    return c;
}

} // namespace

TEST(SimOBDClear, SettingsStartAsTheFactoryLeavesThemAndAreReadBackAsWritten)
{
    Sim_Controller c = Steady(585);
    QByteArray defaults(64, char(0));
    defaults[0] = char(0x0C);
    defaults[2] = char(0xA8);
    defaults[3] = char(0x61);
    defaults[4] = char(60);
    EXPECT_EQ(c.handle(Read_Request(202), 0), Frame(QByteArray::fromHex("1ACA") + defaults));

    QByteArray settings(64, char(0));
    settings[0] = char(0x0D);
    settings[1] = char(3);
    settings[5] = char(1);
    settings[14] = char(0x33);
    settings[15] = char(0x01);
    // Announces the length of the coming block: 64 settings bytes plus address, command and
    // checksum make 67.
    c.handle(Frame({0x1A, 49, 0, 67}), 0);
    EXPECT_EQ(c.handle(Frame(QByteArray::fromHex("1AC9") + settings), 0), Frame({0x1A, 201}));
    EXPECT_TRUE(c.obd_clear.clearing_on());
    EXPECT_EQ(c.obd_clear.codes_listed(), 1);
    // Bytes 14 and 15 hold the code with its low byte first: 0x33, 0x01 reads as 0x0133.
    EXPECT_EQ(c.obd_clear.code(1), 0x0133);
    EXPECT_EQ(c.handle(Read_Request(202), 0), Frame(QByteArray::fromHex("1ACA") + settings));
}

TEST(SimOBDClear, CounterIsReadAndControlWord256ResetsIt)
{
    Sim_Controller c = Steady(585);
    c.obd_clear.counter = 0x01020304;
    // The high word goes first, but each word is sent low byte first: 0x0102 then 0x0304 become 02
    // 01 04 03.
    EXPECT_EQ(c.handle(Read_Request(203), 0), Frame({0x1A, 203, 0x02, 0x01, 0x04, 0x03}));
    c.handle(Frame({0x1A, 53, 0x00, 0x04}), 0); // another bit: kept
    EXPECT_EQ(c.obd_clear.counter, 0x01020304u);
    // The control word in a request is high byte first, so 0x01, 0x00 is 256.
    c.handle(Frame({0x1A, 53, 0x01, 0x00}), 0);
    EXPECT_EQ(c.obd_clear.counter, 0u);
}
