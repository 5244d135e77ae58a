// The simulated controller without a line: its protocol tables and its answers frame by frame.

#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_password.h"
#include "sim_port.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sim;

namespace {

// A controller whose readings stay on their targets.
Sim_Controller Steady(int version)
{
    Sim_Firmware fw;
    fw.version = version;
    Sim_Controller c(fw);
    c.engine.moving = false;
    return c;
}

// The status block as the program reads it: the big family's pairs exchanged back.
QByteArray Logical_Status(const Sim_Controller &c, QByteArray frame)
{
    if (c.big_family()) {
        for (int i = 3; i <= c.lengths().live + 1; i += 2)
            std::swap(frame[i - 1], frame[i]);
    }
    return frame;
}

int Word(const QByteArray &b, int at)
{
    return quint8(b[at]) << 8 | quint8(b[at + 1]);
}

} // namespace

TEST(SimProtocol, SumOfStatusRequestIs0x83)
{
    // 0x1A + 3 x 0x23 = 26 + 105 = 131 = 0x83; the 0x89 sometimes quoted for this frame is miscounted.
    EXPECT_EQ(Sum8(QByteArray::fromHex("1A232323"), 4), 0x83);
    EXPECT_EQ(Read_Request(35), QByteArray::fromHex("1A23232383"));
    EXPECT_TRUE(Frame_Sum_Ok(QByteArray::fromHex("1A23232383")));
    EXPECT_FALSE(Frame_Sum_Ok(QByteArray::fromHex("1A23232389")));
    EXPECT_EQ(Sum8(QByteArray::fromHex("FFFF02"), 3), 0x00);   // modulo 256
}

TEST(SimProtocol, ParameterListsFollowFamilyAndLevel)
{
    struct Case
    {
        int version;
        const char *date;
        int count;
        int reply_byte_of_180;   // 0: not in the list
    };
    const Case cases[] = {
        {185, "2020.01.01", 61, 122},  // list S and the appended IDs
        {585, "2020.01.01", 75, 150},  // list B and the appended IDs
        {587, "2020.01.01", 58, 112},  // B87
        {387, "2020.01.01", 56, 108},  // S87
        {580, "2016.11.15", 72, 0},    // before the date of parameter 178, and below level 84
        {450, "2020.01.01", 0, 0},
        {555, "2020.01.01", 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.version);
        const QVector<quint8> list = Param_List(k.version, QString::fromLatin1(k.date));
        EXPECT_EQ(list.size(), k.count);
        const int at = int(list.indexOf(180));
        EXPECT_EQ(at < 0 ? 0 : 2 + 2 * at, k.reply_byte_of_180);
        if (!list.isEmpty()) {
            EXPECT_EQ(list.first(), 95);
        }
        for (quint8 id : list)
            EXPECT_TRUE(Param_Exists(id)) << int(id);
    }
    EXPECT_FALSE(Param_List(580, QStringLiteral("2016.11.15")).contains(178));
    EXPECT_TRUE(Param_List(580, QStringLiteral("2016.11.16")).contains(178));
}

TEST(SimProtocol, LevelNeedsOneOfTheFiveFamilies)
{
    EXPECT_TRUE(Level(187, 87));
    EXPECT_FALSE(Level(186, 87));
    EXPECT_FALSE(Level(487, 87));
    EXPECT_TRUE(Level(899, 63));
    EXPECT_FALSE(Level(262, 63));
}

TEST(SimProtocol, PairOrWordDependsOnParameterAndLevel)
{
    EXPECT_TRUE(Param_Is_Pair(69, 387));
    EXPECT_FALSE(Param_Is_Pair(72, 387));
    EXPECT_TRUE(Param_Is_Pair(146, 587));    // the ratio bytes from level 87
    EXPECT_FALSE(Param_Is_Pair(146, 586));
    EXPECT_FALSE(Param_Is_Pair(163, 563));   // a word from level 63
    EXPECT_TRUE(Param_Is_Pair(163, 562));
}

TEST(SimProtocol, SpeedTravelsAsPeriod)
{
    EXPECT_EQ(Rpm_To_Period(1000), 30000);
    EXPECT_EQ(Rpm_To_Period(8000), 3750);
    EXPECT_EQ(Rpm_To_Period(0), 0);
}

TEST(SimProtocol, ThermistorReadingFallsAsTemperatureRises)
{
    Temperature_Model m;
    EXPECT_GT(m.raw(0), m.raw(25));
    EXPECT_GT(m.raw(25), m.raw(90));
    EXPECT_NEAR(m.raw(25), 512, 1);
    // With a table the reading is the entry nearest to the temperature.
    QVector<qint16> table(1024);
    for (int i = 0; i < 1024; ++i)
        table[i] = qint16(1500 - i * 2);   // 150.0 C falling by 0.2 C a step
    m.set_table(table);
    EXPECT_EQ(m.raw(60.0), 450);
}

class SimFamily : public ::testing::TestWithParam<int>
{
};

TEST_P(SimFamily, IdentificationAnnouncesTheLengthsOfTheFamily)
{
    Sim_Controller c = Steady(GetParam());
    const bool big = GetParam() >= 400;
    const QByteArray id = c.handle(Read_Request(33), 0);
    ASSERT_TRUE(Reply_Ok(id, 0x1A, 33));
    ASSERT_EQ(id.size(), 5);
    const int ident_length = quint8(id[2]);
    const QByteArray block = c.handle(Read_Request(48), 0);
    ASSERT_TRUE(Reply_Ok(block, 0x1A, 48));
    ASSERT_EQ(block.size(), ident_length + 3);
    const QByteArray text = block.mid(3, 30);
    EXPECT_EQ(text.mid(26, 4), big ? QByteArray("6.87") : QByteArray("3.87"));
    EXPECT_EQ(text.mid(16, 10), QByteArray("2020.01.15"));
    EXPECT_EQ(quint8(block[39]), big ? 98 : 60);                        // status block
    EXPECT_EQ(quint8(block[40]), 2 * Param_List(GetParam(), c.firmware().date).size());
    EXPECT_EQ(quint8(block[41]), 56);                                    // calibration curve from level 80
    EXPECT_EQ(quint8(block[42]), big ? 8 : 4);                           // cylinder data
    EXPECT_EQ(quint8(block[43]), 32);                                    // map tables
}

TEST_P(SimFamily, StatusBlockCarriesSteadyReadings)
{
    Sim_Controller c = Steady(GetParam());
    c.engine.rpm = 1000;
    c.engine.petrol_us = 3000;
    c.engine.gas_us = 3600;
    c.engine.supply_v = 13.8;
    c.engine.fault_36 = 0x11;
    const QByteArray frame = c.handle(Read_Request(35), 1.0);
    ASSERT_TRUE(Reply_Ok(frame, 0x1A, 35));
    ASSERT_EQ(frame.size(), c.lengths().live + 3);
    const QByteArray s = Logical_Status(c, frame);
    EXPECT_EQ(Word(s, 2), 30000);                    // 30,000,000 / 1000 rpm
    EXPECT_EQ(quint8(s[4]) & 0x70, 0x40);            // gas mode
    EXPECT_EQ(quint8(s[6]) & 0xC0, 0xC0);            // engine running, pressure normal
    EXPECT_EQ(Word(s, 18) & 1023, 690);              // 13.8 V: the reading times 2 is hundredths
    EXPECT_EQ(Word(s, 20), 3000);                    // petrol, cylinder 1
    EXPECT_EQ(Word(s, 28), 3600);                    // gas, cylinder 1
    EXPECT_EQ(quint8(s[36]), 0x11);
    EXPECT_EQ(quint8(s[8]) & 0xF0, 0xF0);            // cylinders 1 to 4 on gas
    // Collector pressure: the reading scaled by the sensor's reading at 1 bar (parameter 90).
    const double kpa = (Word(s, 12) & 1023) * 100.0 / (c.param(90) * 0.2046 * 0.8479);
    EXPECT_NEAR(kpa, 33.0, 0.5);
    if (c.big_family()) {
        EXPECT_EQ(quint8(s[50]), 8);                 // software level sensor working
        EXPECT_EQ(quint8(s[99]), 42);
    } else {
        EXPECT_EQ(quint8(s[39]), 8);
        EXPECT_EQ(quint8(s[61]), 42);
    }
}

TEST_P(SimFamily, WorkModeFollowsTheModeCommand)
{
    Sim_Controller c = Steady(GetParam());
    struct Step
    {
        int byte3;
        int mode_bits;
        bool gas;
    };
    for (const Step &k : {Step{0x01, 0x10, false}, Step{0x02, 0x20, true}, Step{0x04, 0x40, true}}) {
        SCOPED_TRACE(k.byte3);
        const QByteArray ack = c.handle(Frame({0x1A, 34, 0, k.byte3}), 0);
        EXPECT_EQ(ack, Frame({0x1A, 34}));
        const QByteArray s = Logical_Status(c, c.handle(Read_Request(35), 0));
        EXPECT_EQ(quint8(s[4]) & 0x70, k.mode_bits);
        EXPECT_EQ(Word(s, 28) != 0, k.gas);
        EXPECT_EQ(Word(s, 20), 2800);                // petrol times in every mode
    }
}

TEST_P(SimFamily, ParameterWriteIsReadBackInTheFamilysOrder)
{
    Sim_Controller c = Steady(GetParam());
    EXPECT_EQ(c.handle(Frame({0x1A, 72, 0x12, 0x34}), 0), Frame({0x1A, 72}));   // a word
    EXPECT_EQ(c.handle(Frame({0x1A, 69, 7, 3}), 0), Frame({0x1A, 69}));         // a pair
    EXPECT_EQ(c.param(72), 0x1234);
    const QByteArray block = c.handle(Read_Request(36), 0);
    ASSERT_TRUE(Reply_Ok(block, 0x1A, 36));
    const QVector<quint8> list = c.param_list();
    ASSERT_EQ(block.size(), 2 * list.size() + 3);
    const int w = 2 + 2 * int(list.indexOf(72)), p = 2 + 2 * int(list.indexOf(69));
    EXPECT_EQ(block.mid(w, 2), QByteArray::fromHex(c.big_family() ? "3412" : "1234"));
    EXPECT_EQ(block.mid(p, 2), QByteArray::fromHex("0703"));
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, SimFamily, ::testing::Values(387, 687));

TEST(SimController, CylinderSwitchingPutsOnlyMarkedCylindersOnGas)
{
    Sim_Controller c = Steady(687);
    // Byte 3: gas (4) with cylinders 1 (0x10) and 3 (0x40); byte 2: cylinder 6 (0x20).
    c.handle(Frame({0x1A, 34, 0x04 | 0x20, 0x04 | 0x10 | 0x40}), 0);
    EXPECT_EQ(c.gas_mask(), 0x01 | 0x04 | 0x20);
    const QByteArray s = Logical_Status(c, c.handle(Read_Request(35), 0));
    EXPECT_EQ(quint8(s[8]) & 0xFC, 0x10 | 0x40 | 0x08);   // cylinder 6 is bit 3 of byte 8
    EXPECT_NE(Word(s, 28), 0);
    EXPECT_EQ(Word(s, 30), 0);
}

TEST(SimController, IdlingReadingsMoveSmoothly)
{
    Sim_Controller c(Sim_Firmware{});
    int previous = -1, lowest = 100000, highest = 0;
    for (int step = 0; step <= 200; ++step) {
        const QByteArray s = Logical_Status(c, c.handle(Read_Request(35), step * 0.05));
        const int rpm = 30000000 / Word(s, 2);
        lowest = std::min(lowest, rpm);
        highest = std::max(highest, rpm);
        if (previous >= 0) {
            EXPECT_LE(std::abs(rpm - previous), 15) << "at step " << step;
        }
        previous = rpm;
    }
    EXPECT_GE(lowest, 760);
    EXPECT_LE(highest, 840);
    EXPECT_GT(highest - lowest, 10);   // it does move
}

TEST(SimController, StoppedEngineReportsNoSpeedAndNoInjection)
{
    Sim_Controller c = Steady(387);
    c.engine.running = false;
    const QByteArray s = c.handle(Read_Request(35), 0);
    EXPECT_EQ(Word(s, 2), 0);
    EXPECT_EQ(quint8(s[6]) & 0x80, 0);
    EXPECT_EQ(Word(s, 20), 0);
    EXPECT_EQ(Word(s, 28), 0);
}

TEST(SimController, ServiceTimerIsReadBackInTheLayoutOfItsWrite)
{
    // Small family: [speed] T(16) count(32, bit 31 = block), high byte first.
    Sim_Controller small = Steady(387);
    small.handle(Frame({0x1A, 49, 0, 10}), 0);
    EXPECT_EQ(small.frame_length(QByteArray::fromHex("1A3A")), 10);
    small.handle(Frame({0x1A, 58, 20, 0x01, 0xF4, 0x80, 0x00, 0x75, 0x30}), 0);
    EXPECT_EQ(small.service_timer().hours, 500);
    EXPECT_EQ(small.service_timer().minutes_left, 30000u);
    EXPECT_TRUE(small.service_timer().block);
    EXPECT_EQ(small.handle(Read_Request(59), 0), Frame({0x1A, 59, 20, 0x01, 0xF4, 0x80, 0x00, 0x75, 0x30}));

    // Big family: a byte that carries nothing, then the same, written high byte first and
    // read back in words low byte first.
    Sim_Controller big = Steady(687);
    big.handle(Frame({0x1A, 49, 0, 11}), 0);
    big.handle(Frame({0x1A, 58, 0, 20, 0x01, 0xF4, 0x80, 0x00, 0x75, 0x30}), 0);
    EXPECT_EQ(big.handle(Read_Request(59), 0), Frame({0x1A, 59, 0, 20, 0xF4, 0x01, 0x00, 0x80, 0x30, 0x75}));
}

TEST(SimController, RpmTableWrittenInChunksIsReadBack)
{
    Sim_Controller c = Steady(387);
    c.handle(Frame({0x1A, 46, 2, 3}), 0);   // 2 columns, 3 rows: 2*3 + 2*2 + 3 = 13 bytes
    QByteArray image = QByteArray::fromHex("0203") + QByteArray::fromHex("75307530") + QByteArray::fromHex("0A1420")
        + QByteArray::fromHex("808182838485");
    c.handle(Frame({0x1A, 49, 0, 3 + 9}), 0);
    c.handle(Frame(QByteArray::fromHex("1A36") + image.left(9)), 0);
    c.handle(Frame({0x1A, 49, 0, 3 + 6}), 0);
    c.handle(Frame(QByteArray::fromHex("1A36") + image.mid(9)), 0);
    EXPECT_EQ(c.handle(Read_Request(47), 0), Frame({0x1A, 47, 2, 3}));
    EXPECT_EQ(c.handle(Frame({0x1A, 55, 13, 13}), 0), Frame(QByteArray::fromHex("1A37") + image.mid(2)));
}

TEST(SimController, BootloaderAnswersConnectHeaderAndData)
{
    Sim_Controller c = Steady(687);
    EXPECT_EQ(c.handle(Frame({0xF1, 0x81, 0x81, 0x81}), 0), Frame({0xF1, 0x81, 12, 'B'}));
    EXPECT_EQ(c.handle(Frame({0xF1, 0x83, 0x40 | 0x02, 7}), 0), Frame({0xF1, 0x83}));
    EXPECT_EQ(c.frame_length(QByteArray::fromHex("F186")), 7);
    EXPECT_EQ(c.handle(Frame({0xF1, 0x86, 1, 2, 3, 4}), 0), Frame({0xF1, 0x86}));
    EXPECT_EQ(c.boot_state().records, 1);
    EXPECT_EQ(c.boot_state().data_bytes, 4);
    EXPECT_EQ(c.boot_state().last_kind, 0x40);
}

TEST(SimController, UnknownCommandsAndBadSumsGetNoReply)
{
    Sim_Controller c = Steady(687);
    QString note;
    EXPECT_TRUE(c.handle(QByteArray::fromHex("1A23232384"), 0, &note).isEmpty());
    EXPECT_TRUE(note.contains(QLatin1String("bad sum")));
    EXPECT_TRUE(c.handle(Read_Request(198), 0).isEmpty());
    EXPECT_TRUE(c.handle(Frame({0x17, 0x21, 0x21, 0x21}), 0).isEmpty());   // wake: not answered
    EXPECT_EQ(c.wake_count(), 1);
}

TEST(SimProtocol, HeldPasswordAndOwnerAreWhatCommand57AnswersAndCommand56Replaces)
{
    Sim_Controller c = Steady(687);
    Password_Apply(c, QStringLiteral("Secret1"), QStringLiteral("Ivan//+370 600///brakes"), c.firmware().date);
    const QByteArray reply = c.handle(Read_Request(57), 0);
    ASSERT_TRUE(Reply_Ok(reply, 0x1A, 57));
    ASSERT_EQ(reply.size(), 67);
    const QByteArray block = reply.mid(2, 64);
    EXPECT_EQ(block.left(8), QByteArray("Secret1\xFF"));
    EXPECT_EQ(Password_Of_Block(block), QByteArray("Secret1"));
    EXPECT_EQ(Owner_Of_Block(block), c.firmware().date.toLatin1() + "/Ivan//+370 600///brakes");

    // A whole dated record stands as given; a longer password keeps its first 8 characters.
    EXPECT_EQ(Owner_Record(QStringLiteral("2021.02.03/Anna"), QStringLiteral("2024.01.01")), QByteArray("2021.02.03/Anna"));
    EXPECT_EQ(Password_Of_Block(Password_Block("123456789", "2021.02.03")), QByteArray("12345678"));

    // The program's write of a new block (command 56) is what the next read gives.
    const QByteArray written = Password_Block("", "2024.05.06");
    EXPECT_TRUE(Reply_Ok(c.handle(Frame(QByteArray::fromHex("1A38") + written), 0), 0x1A, 56));
    const QByteArray again = c.handle(Read_Request(57), 0);
    EXPECT_EQ(again.mid(2, 64), written);
    EXPECT_TRUE(Password_Of_Block(again.mid(2, 64)).isEmpty());
}
