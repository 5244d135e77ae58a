// What a technician tells the simulator: command-line options and orders by signal, each seen in
// the bytes of the status reply the program decodes.

#include "controller-sim/sim_options.h"
#include "sim_port.h"
#include "support/sim_program.h"
#include "support/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>

using namespace sim;

namespace {

// The status block as the program reads it: the big family's pairs exchanged back.
QByteArray Status_As_Read(int live_length, bool big, QByteArray frame)
{
    if (big) {
        // Bytes 0 and 1 are the header and stay put, so the pairs start at 2/3. With 98 live bytes
        // the frame has 101: the last pair is 98/99, and the bound on the frame size keeps the
        // closing sum at 100 out of the exchange and stops early on a short frame.
        for (int i = 3; i <= live_length + 1 && i < frame.size() - 1; i += 2)
            std::swap(frame[i - 1], frame[i]);
    }
    return frame;
}

QByteArray Status_As_Read(Sim_Controller &c, double t)
{
    // Takes a new frame from the controller for time t, so two calls give two frames; the caller
    // only sees them agree when the readings are held still or t is the same.
    return Status_As_Read(c.lengths().live, c.big_family(), c.status_frame(t));
}

int Word(const QByteArray &b, int at)
{
    // The quint8 casts matter: a plain char of 0x80 or more may be negative and would spread its
    // sign over the high bits. 0x0C, 0x80 gives 3200. Both bytes must lie inside the array.
    return quint8(b[at]) << 8 | quint8(b[at + 1]);
}

quint32 Long(const QByteArray &b, int at)
{
    // Widened to 32 bits before the shift, as a high word from 0x8000 up would overflow an int.
    // Words 0x0002 and 0x49F0 give 150000, the cycle in microseconds at 800 rpm.
    return quint32(Word(b, at)) << 16 | quint32(Word(b, at + 2));
}

quint32 Long24(const QByteArray &b, int at)
{
    // Three bytes, highest first: 02 49 F0 is again 150000. The first byte stands alone and the
    // other two are read as a word.
    return quint32(quint8(b[at])) << 16 | quint32(Word(b, at + 1));
}

// Vaporizer pressure in hundredths of a bar, from bytes 10 and 11.
double Press_Vap(const QByteArray &s, int pressure_1_bar)
{
    // Only the low ten bits are the reading; the upper six are masked off before the conversion.
    // One kPa is a hundredth of a bar, so the result needs no scaling.
    return Raw_To_Kpa(Word(s, 10) & 1023, pressure_1_bar);
}

bool Bit(const QByteArray &s, int at, int mask)
{
    // True when at least one bit of the mask is set, so pass a single bit when the answer must be
    // about that bit alone.
    return (quint8(s[at]) & mask) != 0;
}

// A controller of that firmware version set up by the options, readings on their targets.
Sim_Controller With_Options(int version, const QStringList &args)
{
    Sim_Options o;
    QString error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a controller. After a failed parse the test is marked failed but goes
    // on with whatever the options hold.
    EXPECT_EQ(Sim_Options_Parse(args, o, error), Sim_Parse_Result::Run) << qPrintable(error);
    // Set after the parse and before the controller is built, so the test's version wins over one
    // given in the arguments and the constructor sees it.
    o.firmware.version = version;
    Sim_Controller c(o.firmware);
    c.engine.moving = false;
    Sim_Options_Apply(o, c);
    return c;
}

QStringList Args(const char *text)
{
    // Skipping empty parts turns "" into an empty list, not a list with one empty argument. There
    // is no quoting, so a value with a blank in it cannot be passed this way.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(SimOptions, EachOptionChangesItsBytesOfTheStatusReply)
{
    struct Case
    {
        const char *args;
        // With --press-low the dropped value is reported instead of the --press-vap one: 95 unless
        // --press-drop gives another, so drop 115 with vap 150 reads 115.
        int press_vap;      // hundredths of a bar; -1: not looked at
        bool pressure_ok;   // byte 6 bit 6
        bool running;       // byte 6 bit 7
        int fault_36, fault_37;
        // 0x10 is petrol, 0x20 automatic and 0x40 gas; gas is what a controller starts with when
        // no --mode is given.
        int mode_bits;      // byte 4 bits 4..6
    };
    const Case cases[] = {
        {"", 133, true, true, 0, 0, 0x40},
        {"--press-vap 100", 100, true, true, 0, 0, 0x40},
        {"--press-drop 115", 133, true, true, 0, 0, 0x40},          // only while dropped
        {"--press-low", 95, false, true, 0, 0, 0x40},
        {"--press-low --press-drop 115 --press-vap 150", 115, false, true, 0, 0, 0x40},
        {"--fault temp-vap", 133, true, true, 0x01, 0, 0x40},
        {"--fault temp-gas", 133, true, true, 0x10, 0, 0x40},
        {"--fault press-vap", 133, true, true, 0, 0x01, 0x40},
        {"--fault press-coll", 133, true, true, 0, 0x10, 0x40},
        {"--fault check-engine", 133, true, true, 0x40, 0, 0x40},
        {"--fault temp-vap --fault press-coll --fault gas-leak --fault injector-link --fault short-circuit", 133, true,
         true, 0x01, 0x10 | 0x04 | 0x02 | 0x08, 0x40},
        {"--engine-off", -1, true, false, 0, 0, 0x40},
        {"--mode petrol", 133, true, true, 0, 0, 0x10},
        {"--mode auto --press-vap 115", 115, true, true, 0, 0, 0x20},
    };
    for (int version : {387, 687}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(testing::Message() << version << " " << k.args);
            // A new controller for each row, so that a fault or mode of one row cannot leak into
            // the next.
            Sim_Controller c = With_Options(version, Args(k.args));
            const QByteArray s = Status_As_Read(c, 1.0);
            // The sum is checked on the frame as sent, not on the copy whose pairs were exchanged
            // for reading.
            ASSERT_TRUE(Frame_Sum_Ok(c.status_frame(1.0)));
            if (k.press_vap >= 0) {
                // The pressure travels as a ten-bit whole number, so it comes back close to the
                // option's value and not exactly on it; parameter 90 supplies the reading at 1 bar
                // that the conversion needs.
                EXPECT_NEAR(Press_Vap(s, c.param(90)), k.press_vap, 0.6);
            }
            EXPECT_EQ(Bit(s, 6, 0x40), k.pressure_ok);
            EXPECT_EQ(Bit(s, 6, 0x80), k.running);
            EXPECT_EQ(quint8(s[36]), k.fault_36);
            EXPECT_EQ(quint8(s[37]), k.fault_37);
            EXPECT_EQ(quint8(s[4]) & 0x70, k.mode_bits);
            // A stopped engine: no speed, no injection; a running one idles with both times.
            EXPECT_EQ(Word(s, 2) != 0, k.running);
            EXPECT_EQ(Word(s, 20) != 0, k.running);
            // Word 20 is the petrol time and word 28 the gas time. Petrol mode clears only the gas
            // time; automatic mode keeps both, and a stopped engine clears both.
            EXPECT_EQ(Word(s, 28) != 0, k.running && k.mode_bits != 0x10);
            const quint32 cycle = c.big_family() ? Long(s, 52) : Long24(s, 44);   // timing of cylinder 1
            EXPECT_EQ(cycle != 0, k.running);
        }
    }
}

TEST(SimOptions, DroppedPressureFallsBelowTheLpgWarningBandWhileMoving)
{
    // The vaporizer row's LPG thresholds are 110/120/140/160: the dropped reading must stay at
    // or below 110 while it wobbles, the normal one inside 120..140.
    Sim_Controller dropped = With_Options(687, Args("--press-low"));
    Sim_Controller normal = With_Options(687, {});
    // With_Options holds the readings still, so movement has to be switched on again here;
    // otherwise 400 equal samples would prove nothing about the wobble.
    dropped.engine.moving = normal.engine.moving = true;
    // Start values lie outside the expected readings, so the first sample replaces each of them.
    double low_max = 0, normal_min = 1000, normal_max = 0;
    for (int step = 0; step < 400; ++step) {
        // Time is handed to the controller, not waited for: the loop covers 0 to 99.75 seconds of
        // simulated time at once.
        const double t = step * 0.25;
        low_max = std::max(low_max, Press_Vap(Status_As_Read(dropped, t), dropped.param(90)));
        const double p = Press_Vap(Status_As_Read(normal, t), normal.param(90));
        normal_min = std::min(normal_min, p);
        normal_max = std::max(normal_max, p);
    }
    EXPECT_LT(low_max, 110.0);
    EXPECT_GE(normal_min, 120.0);
    EXPECT_LE(normal_max, 140.0);
}

TEST(SimOptions, BadValuesAreRefusedWithTheOptionNamed)
{
    // The rows cover values out of range, a word where a number belongs, options with their value
    // left out, unknown names, and a stray word after a switch that takes no value.
    const char *bad[] = {
        "--press-vap 0", "--press-vap 441", "--press-vap x", "--press-vap", "--press-drop -1", "--fault",
        "--fault oil-pressure", "--mode diesel", "--rpm -5", "--press-low extra",
    };
    for (const char *args : bad) {
        SCOPED_TRACE(args);
        Sim_Options o;
        QString error;
        EXPECT_EQ(Sim_Options_Parse(Args(args), o, error), Sim_Parse_Result::Error);
        EXPECT_FALSE(error.isEmpty());
    }
    Sim_Options o;
    QString error;
    EXPECT_EQ(Sim_Options_Parse(Args("--press-vap 441"), o, error), Sim_Parse_Result::Error);
    EXPECT_TRUE(error.contains(QLatin1String("--press-vap"))) << qPrintable(error);
    // Help is a result of its own, neither Run nor Error, and it wins even when a valid option
    // stands before it.
    EXPECT_EQ(Sim_Options_Parse(Args("--rpm 900 --help"), o, error), Sim_Parse_Result::Help);
}

TEST(SimOptions, ParamSetsAWholeParameterOrSomeOfItsBits)
{
    Sim_Options o;
    QString error;
    ASSERT_EQ(Sim_Options_Parse(Args("--param 86=0x1234 --param 85|=0xC000"), o, error), Sim_Parse_Result::Run)
        << qPrintable(error);
    Sim_Firmware fw;
    fw.version = 585;
    Sim_Controller c(fw);
    // Read before the options are applied, since the |= form is checked against the bits the
    // controller had by itself. 0xC000 must add the top two bits and leave the other fourteen
    // alone, while = replaces the whole value.
    const quint16 factory_85 = c.param(85);
    Sim_Options_Apply(o, c);
    EXPECT_EQ(c.param(86), 0x1234);
    EXPECT_EQ(c.param(85), quint16(factory_85 | 0xC000));
    // In turn: no operator, no value, a parameter number that is refused, a value one past 16
    // bits, and a number that is not one.
    for (const char *bad : {"--param 85", "--param 85=", "--param 300=1", "--param 85=0x10000", "--param x=1"}) {
        SCOPED_TRACE(bad);
        Sim_Options refused;
        EXPECT_EQ(Sim_Options_Parse(Args(bad), refused, error), Sim_Parse_Result::Error);
    }
}

TEST(SimOptions, UsageListsEveryOptionFaultAndSignal)
{
    const QString usage = Sim_Usage();
    // The blank after "RTMIN " is deliberate: without it the longer names RTMIN+1 to RTMIN+4 would
    // satisfy the search even if the plain signal were not listed.
    for (const char *word : {"--press-vap", "--press-drop", "--press-low", "--fault", "--engine-off", "--mode", "--param",
                             "USR1", "USR2", "RTMIN ", "RTMIN+1", "RTMIN+2", "RTMIN+3", "RTMIN+4"})
        EXPECT_TRUE(usage.contains(QLatin1String(word))) << word;
    // Names come from the simulator's own table, so a fault added there must also appear in the
    // usage text.
    for (const Sim_Fault &f : Sim_Faults())
        EXPECT_TRUE(usage.contains(QLatin1String(f.name))) << f.name;
    EXPECT_TRUE(usage.contains(QLatin1String("temp-vap      (byte 36 bit 0)")));
    EXPECT_TRUE(usage.contains(QLatin1String("press-coll    (byte 37 bit 4)")));
}

TEST(SimOptions, TimingBlockSpacesTheCylindersEvenlyOverTheCycle)
{
    struct Case
    {
        int version, cylinders, rpm;
    };
    for (const Case &k : {Case{387, 4, 800}, Case{687, 4, 1000}, Case{687, 6, 750}, Case{687, 8, 800}}) {
        SCOPED_TRACE(testing::Message() << k.version << " " << k.cylinders << " cylinders");
        Sim_Firmware fw;
        fw.version = k.version;
        fw.cylinders = k.cylinders;
        Sim_Controller c(fw);
        ASSERT_EQ(c.cylinders(), k.cylinders);
        c.engine.moving = false;
        c.engine.rpm = k.rpm;
        const QByteArray s = Status_As_Read(c, 2.0);
        // Cylinders 7 and 8 do not follow on from 6: after 72 the block jumps to 86 and 90, so
        // their places must be looked up and cannot be computed from the cylinder number.
        static const int big_at[8] = {52, 56, 60, 64, 68, 72, 86, 90};
        const quint32 cycle = quint32(std::lround(120000000.0 / k.rpm));   // two turns, microseconds
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            quint32 t = 0;
            if (c.big_family())
                t = Long(s, big_at[n - 1]);
            else if (n <= 4)
                t = Long24(s, 44 + 3 * (n - 1));
            // The first slot holds the length of the whole cycle, the others the delay after
            // cylinder 1, and slots past the last cylinder are zero. Four cylinders at 800 rpm:
            // 150000, 37500, 75000, 112500. The division is rounded once at the end: six at 750
            // rpm put cylinder 2 at 26667.
            const quint32 expected = n > k.cylinders ? 0
                : n == 1                             ? cycle
                                                     : quint32(std::lround(120000000.0 / k.rpm * (n - 1) / k.cylinders));
            // The small family has room for four cylinders only, so there is nothing to compare
            // for 5 to 8.
            if (c.big_family() || n <= 4) {
                EXPECT_EQ(t, expected);
            }
        }
    }
}

TEST(SimOptions, TimingBlockJittersAroundItsSlotsWhileMoving)
{
    Sim_Firmware fw;
    fw.version = 687;
    fw.cylinders = 4;
    Sim_Controller c(fw);
    std::array<int, 4> lowest{}, highest{};
    // Opposite extremes, so the first offset sets both ends. Entry 0 stays unused because cylinder
    // 1 carries the cycle and has no slot to drift from.
    lowest.fill(1 << 30);
    highest.fill(-(1 << 30));
    int rpm_max = 0;
    for (int step = 0; step < 300; ++step) {
        const QByteArray s = Status_As_Read(c, step * 0.13);
        const double cycle = Long(s, 52);
        // The speed word is a period: 37500 means 800 rpm. The engine must be running, since a
        // stopped one sends 0 here and the division would fail.
        const int rpm = 30000000 / Word(s, 2);
        rpm_max = std::max(rpm_max, rpm);
        EXPECT_NEAR(cycle, 120000000.0 / rpm, 120000000.0 / rpm * 0.01);
        for (int n = 2; n <= 4; ++n) {
            // Measured against the cycle of the same frame, so a change of engine speed does not
            // count as jitter. At a cycle of 150000 a cylinder 2 time of 37520 is an offset of 20
            // microseconds.
            const int off = int(std::lround(Long(s, 52 + 4 * (n - 1)) - cycle * (n - 1) / 4));
            lowest[size_t(n - 1)] = std::min(lowest[size_t(n - 1)], off);
            highest[size_t(n - 1)] = std::max(highest[size_t(n - 1)], off);
        }
        EXPECT_GT(Word(s, 20), 2000);   // petrol and gas times at idle
        EXPECT_GT(Word(s, 28), 2000);
    }
    EXPECT_LT(rpm_max, 1200);   // idle: the jet indicator shows
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_GE(lowest[size_t(n - 1)], -45);
        EXPECT_LE(highest[size_t(n - 1)], 45);
        // The limits above would also pass with no movement at all; this spread is what shows that
        // the jitter is there.
        EXPECT_GT(highest[size_t(n - 1)] - lowest[size_t(n - 1)], 10);   // it does move
    }
}

TEST(SimOrders, SignalsNameTheirOrders)
{
    struct Case
    {
        int sig;
        Sim_Order order;
    };
    // The stop signals and the first real-time signal past the last order are listed too, and must
    // give no order.
    const Case cases[] = {
        {SIGUSR1, Sim_Order::Silence},           {SIGUSR2, Sim_Order::Bad_Sum},
        {SIGRTMIN, Sim_Order::Cut_Reply},        {SIGRTMIN + 1, Sim_Order::Pressure_Drop},
        {SIGRTMIN + 2, Sim_Order::Vap_Temp_Fault}, {SIGRTMIN + 3, Sim_Order::Work_Mode_Step},
        {SIGRTMIN + 4, Sim_Order::Engine_Stop_Start}, {SIGTERM, Sim_Order::None},
        {SIGINT, Sim_Order::None},               {SIGRTMIN + 5, Sim_Order::None},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Sim_Order_Of_Signal(k.sig), k.order) << k.sig;
    // The list and the mapping are kept in step from both sides: seven signals are expected, and
    // each listed one must lead to an order.
    const std::vector<int> orders = Sim_Order_Signals();
    EXPECT_EQ(orders.size(), 7u);
    for (int sig : orders)
        EXPECT_NE(Sim_Order_Of_Signal(sig), Sim_Order::None) << sig;
}

TEST(SimOrders, EachOrderTogglesItsBitsAndComesBack)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Controller_Sim server;
        // The firmware is built in a lambda called on the spot, so reset gets a finished value
        // with just the version changed.
        server.reset([&] {
            Sim_Firmware fw;
            fw.version = version;
            return fw;
        }());
        server.with_controller([](Sim_Controller &c) {
            // Held still so that the exact comparisons below, such as the speed word after a
            // restart, do not depend on the wobble.
            c.engine.moving = false;
            c.engine.fault_37 = 0x10;   // a collector sensor fault from the start stays
        });
        auto status = [&server] {
            QByteArray s;
            // Reads straight from the controller under the server's access function, not over the
            // serial line, and always for the same time, so only the orders can change the bytes.
            server.with_controller([&s](Sim_Controller &c) { s = Status_As_Read(c, 1.0); });
            return s;
        };
        int p1 = 0;
        server.with_controller([&p1](Sim_Controller &c) { p1 = c.param(90); });

        // Pressure: dropped to 0.95 bar with the low-pressure status, then back.
        EXPECT_FALSE(Sim_Order_Run(server, Sim_Order::Pressure_Drop).isEmpty());
        QByteArray s = status();
        EXPECT_NEAR(Press_Vap(s, p1), 95, 0.6);
        EXPECT_FALSE(Bit(s, 6, 0x40));
        EXPECT_TRUE(Bit(s, 6, 0x80));
        Sim_Order_Run(server, Sim_Order::Pressure_Drop);
        s = status();
        EXPECT_NEAR(Press_Vap(s, p1), 133, 0.6);
        EXPECT_TRUE(Bit(s, 6, 0x40));

        // The vaporizer temperature sensor: fault byte 36 bit 0, the other faults untouched.
        Sim_Order_Run(server, Sim_Order::Vap_Temp_Fault);
        s = status();
        EXPECT_EQ(quint8(s[36]), 0x01);
        EXPECT_EQ(quint8(s[37]), 0x10);
        Sim_Order_Run(server, Sim_Order::Vap_Temp_Fault);
        s = status();
        EXPECT_EQ(quint8(s[36]), 0x00);
        EXPECT_EQ(quint8(s[37]), 0x10);

        // Work mode: gas -> petrol -> automatic -> gas -> petrol.
        for (int bits : {0x10, 0x20, 0x40, 0x10}) {
            SCOPED_TRACE(bits);
            EXPECT_TRUE(Sim_Order_Run(server, Sim_Order::Work_Mode_Step).startsWith(QLatin1String("work mode")));
            s = status();
            EXPECT_EQ(quint8(s[4]) & 0x70, bits);
            EXPECT_EQ(Word(s, 28) != 0, bits != 0x10);   // gas times only on gas
        }
        EXPECT_EQ(server.work_mode(), 1);

        // Engine: stopped (no speed, engine bit clear), then running again.
        Sim_Order_Run(server, Sim_Order::Engine_Stop_Start);
        s = status();
        EXPECT_FALSE(Bit(s, 6, 0x80));
        EXPECT_EQ(Word(s, 2), 0);
        Sim_Order_Run(server, Sim_Order::Engine_Stop_Start);
        s = status();
        EXPECT_TRUE(Bit(s, 6, 0x80));
        // The word returns to 37500, the period of the 800 rpm idle, so the stop did not lose the
        // speed the engine had before.
        EXPECT_EQ(Word(s, 2), 30000000 / 800);

        // Silence, and answering again.
        EXPECT_EQ(Sim_Order_Run(server, Sim_Order::Silence), QStringLiteral("silent"));
        // Silence belongs to the server and not to the controller, so it is asked of the server
        // and would not show in the status bytes.
        EXPECT_TRUE(server.silent());
        Sim_Order_Run(server, Sim_Order::Silence);
        EXPECT_FALSE(server.silent());
        EXPECT_TRUE(Sim_Order_Run(server, Sim_Order::None).isEmpty());
    }
}

#ifdef CONTROLLER_SIM_PROGRAM
namespace {

// The built controller-sim, started from outside without pacing or a frame log.
struct Quiet_Sim : Sim_Program
{
    explicit Quiet_Sim(const QStringList &args)
        : Sim_Program(QStringList{QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--quiet")} + args)
    {
    }
};

} // namespace

TEST(SimLine, ProgramTakesOrdersBySignal)
{
    Quiet_Sim sim({"--fault", "temp-gas", "--press-vap", "128"});
    ASSERT_TRUE(sim.device.startsWith(QLatin1String("/dev/"))) << qPrintable(sim.device);
    Sim_Port port(sim.device);
    ASSERT_TRUE(port.ok());
    const int length = 98;   // big family by default
    QByteArray s;
    auto poll = [&] {
        // Three bytes come on top of the live data: two of header and the closing sum, 101 in all.
        const QByteArray frame = port.exchange(Read_Request(35), length + 3, int(Reply_Timeout.count()));
        // A missing or damaged reply leaves the last good status in s and returns false, so the
        // waits below simply poll again.
        if (!Reply_Ok(frame, 0x1A, 35) || frame.size() != length + 3)
            return false;
        s = Status_As_Read(length, true, frame);
        return true;
    };
    ASSERT_TRUE(poll());
    EXPECT_TRUE(Bit(s, 6, 0x40));
    EXPECT_EQ(quint8(s[36]), 0x10);
    const int p1 = 1316;   // the factory MAP sensor's reading at 1 bar
    // Wider than the 0.6 used elsewhere, because the readings of the separate program are not held
    // still.
    EXPECT_NEAR(Press_Vap(s, p1), 128, 3.0);

    sim.send(SIGRTMIN + 1);
    // A signal is handled at some moment after it is sent, so the test polls until the effect
    // shows. Poll must come first in the condition: it refreshes the status that is then looked
    // at.
    EXPECT_TRUE(Wait_Until([&] { return poll() && !Bit(s, 6, 0x40); }, Reply_Timeout, "the pressure drop"));
    EXPECT_NEAR(Press_Vap(s, p1), 95, 3.0);
    sim.send(SIGRTMIN + 2);
    // 0x11 is the gas temperature fault given at the start (0x10) with the vaporizer fault added
    // (0x01); a value of 0x01 would mean the first was lost.
    EXPECT_TRUE(Wait_Until([&] { return poll() && quint8(s[36]) == 0x11; }, Reply_Timeout, "the sensor fault"));
    sim.send(SIGRTMIN + 3);
    EXPECT_TRUE(Wait_Until([&] { return poll() && (quint8(s[4]) & 0x70) == 0x10; }, Reply_Timeout, "petrol mode"));
    sim.send(SIGRTMIN + 4);
    EXPECT_TRUE(Wait_Until([&] { return poll() && !Bit(s, 6, 0x80); }, Reply_Timeout, "the engine stopping"));
    sim.send(SIGRTMIN + 1);
    // The pressure comes back while the engine is still stopped, which shows that the two bits of
    // byte 6 are independent.
    EXPECT_TRUE(Wait_Until([&] { return poll() && Bit(s, 6, 0x40); }, Reply_Timeout, "the pressure back"));

    sim.send(SIGTERM);
    ASSERT_TRUE(sim.process.waitForFinished(int(Process_Timeout.count())));
    // A process killed by the signal would count as a crash exit; a normal exit with code 0 shows
    // that the program handled SIGTERM and ended by itself.
    EXPECT_EQ(sim.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process.exitCode(), 0);
}

// A controller swapped under one port name: the simulator started second puts its link in place
// of the first one's, and the first, stopped then, leaves that link standing; a simulator that ends
// with its own link in place takes it away.
TEST(SimProgram, LinkOfTheNextSimulatorStaysWhenTheOneBeforeEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("ttyController"));
    Quiet_Sim first({"--link", link});
    ASSERT_TRUE(first.device.startsWith(QLatin1String("/dev/"))) << qPrintable(first.device);
    EXPECT_EQ(QFile::symLinkTarget(link).toStdString(), first.device.toStdString());
    Quiet_Sim second({"--link", link, "--family", "small"});
    ASSERT_TRUE(second.device.startsWith(QLatin1String("/dev/"))) << qPrintable(second.device);
    // If both had the same device, the comparisons of the link's target could not tell which
    // simulator it belongs to.
    ASSERT_NE(second.device, first.device);
    EXPECT_EQ(QFile::symLinkTarget(link).toStdString(), second.device.toStdString()) << "the newer simulator's link";

    first.send(SIGTERM);
    ASSERT_TRUE(first.process.waitForFinished(int(Process_Timeout.count())));
    EXPECT_EQ(first.process.exitCode(), 0);
    EXPECT_EQ(QFile::symLinkTarget(link).toStdString(), second.device.toStdString()) << "the link of the simulator started later stays";
    // Opened through the link and not the device path, so this proves that the name still leads to
    // a working controller after the first simulator has gone.
    Sim_Port port(link);
    ASSERT_TRUE(port.ok());
    EXPECT_TRUE(Reply_Ok(port.exchange(Read_Request(33), 5, int(Reply_Timeout.count())), 0x1A, 33))
        << "the controller behind the name answers";

    second.send(SIGTERM);
    ASSERT_TRUE(second.process.waitForFinished(int(Process_Timeout.count())));
    // Asks for the link itself: exists() follows a link and would also be false for one left
    // behind pointing at nothing.
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "its own link goes with the last simulator";
}

TEST(SimProgram, HelpAndBadOptionsFromOutside)
{
    QProcess help;
    help.start(QStringLiteral(CONTROLLER_SIM_PROGRAM), {"--help"});
    ASSERT_TRUE(help.waitForFinished(int(Process_Timeout.count())));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(help.readAllStandardOutput()), Sim_Usage());

    QProcess bad;
    bad.start(QStringLiteral(CONTROLLER_SIM_PROGRAM), {"--fault", "oil-pressure"});
    ASSERT_TRUE(bad.waitForFinished(int(Process_Timeout.count())));
    // Bad options have their own exit code, 2, with the reason on standard error, while help goes
    // to standard output with 0.
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("--fault"));
}
#endif

TEST(SimProgram, SimulateScriptHelpListsTheNewOptionsAndSignals)
{
    QProcess script;
    // Run through bash, so the script need not be marked executable. The test stands outside the
    // #ifdef because it does not need the built simulator's path.
    script.start(QStringLiteral("bash"), {QStringLiteral(ORVIX_SOURCE_DIR "/tools/simulate"), QStringLiteral("--help")});
    ASSERT_TRUE(script.waitForFinished(int(Process_Timeout.count())));
    EXPECT_EQ(script.exitCode(), 0);
    const QString text = QString::fromLocal8Bit(script.readAllStandardOutput());
    for (const char *word : {"--press-vap", "--press-drop", "--press-low", "--fault", "--engine-off", "RTMIN+1",
                             "RTMIN+2", "RTMIN+3", "RTMIN+4", "USR1", "USR2", "controller-sim --help"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("set -euo")));   // only the header comment
}

TEST(SimOptions, SerialBlockOptionsAreReadBackFromTheControllerMemory)
{
    struct Case
    {
        int version;
        const char *args;
        // Ten characters of date, four bytes of serial number and two of run time, highest byte
        // first: 4000000000 is EE6B2800 and 1500 is 05DC. The value none fills its field with FF.
        const char *block_hex; // the 16 bytes the memory read answers
    };
    const Case cases[] = {
        {387, "", "323031392E30352E3134000186A1005A"},                                // factory block at 64
        {687, "--serial 4000000000 --run-time 1500", "323031392E30352E3134EE6B280005DC"}, // at 64608
        {687, "--serial none --run-time none --serial-date 2020.01.02", "323032302E30312E3032FFFFFFFFFFFF"},
        {387, "--serial-date 21.3", "32312E33202020202020000186A1005A"},              // short dates padded with blanks
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        Sim_Controller controller = With_Options(c.version, Args(c.args));
        // The block's place depends on the version, with 400 as the border; 64608 is sent as the
        // bytes FC 60.
        const int address = c.version >= 400 ? 64608 : 64;
        // Reading memory takes two requests in this order: 196 sets the address and is answered
        // with the bare command, then 197 asks for 16 bytes from there.
        EXPECT_EQ(controller.handle(Frame({0x1A, 196, address >> 8, address & 0xFF}), 0), Frame({0x1A, 196}));
        EXPECT_EQ(controller.handle(Frame({0x1A, 197, 0, 16}), 0),
                  Frame(QByteArray::fromHex("1AC5") + QByteArray::fromHex(c.block_hex)));
    }
    // 4294967296 and 65536 are one past what four and two bytes hold, and the date is twelve
    // characters where ten fit.
    for (const char *bad : {"--serial 4294967296", "--serial -1", "--serial x", "--run-time 65536", "--run-time",
                            "--serial-date 2020.01.02.3"}) {
        SCOPED_TRACE(bad);
        Sim_Options o;
        QString error;
        EXPECT_EQ(Sim_Options_Parse(Args(bad), o, error), Sim_Parse_Result::Error);
    }
    const QString usage = Sim_Usage();
    for (const char *word : {"--serial ", "--serial-date", "--run-time"})
        EXPECT_TRUE(usage.contains(QLatin1String(word))) << word;
}

namespace {

// A firmware file of its own making: family byte, information record (kind 64, first byte 0,
// version "5.80" at its place), a kind-128 record, a kind-192 record (key, bytes as stored).
QByteArray Boot_File()
{
    QByteArray info(2, 0);
    info[1] = char(0x5A);
    info += QByteArray("BVflux6").leftJustified(15, ' ') + ' ' + "2021.02.03" + "  " + "5.80";
    QByteArray file(1, char(0xCB));
    // The length byte counts the information without its first two bytes: 34 bytes in all, so 32
    // is written. The data then starts at offset 2 of the file, which is where Boot_Frames cuts it
    // out.
    file += char(info.size() - 2) + info + char(Sum8(info, int(info.size())));
    const QByteArray s = QByteArray::fromHex("010203");
    file += char(0xF3) + s + char(Sum8(s, 3));
    file += char(0x82) + QByteArray::fromHex("77a1a2a3a4");
    return file;
}

// The frames a loader sends for the file (its data as stored).
QList<QByteArray> Boot_Frames(const QByteArray &file)
{
    auto f = [](const QByteArray &body) { return Frame_Finish(body); };
    const QByteArray info = file.mid(2, 34);
    // Frames go in pairs, an f183 announcement and its f186 data. The announcement's last byte is
    // the full length of the data frame: 0x25 is 37, two header bytes, 34 of data and the sum. In
    // the last pair the key 77, first in the file, is sent after the data.
    return {f(QByteArray::fromHex("f1834b25")), f(QByteArray::fromHex("f186") + info),
            f(QByteArray::fromHex("f1838b06")), f(QByteArray::fromHex("f186010203")),
            f(QByteArray::fromHex("f183cb08")), f(QByteArray::fromHex("f186a1a2a3a477"))};
}

} // namespace

TEST(SimOptions, BootModeComparesTheFileAndRunsItsFirmwareAfterACompleteLoad)
{
    const QByteArray file = Boot_File();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile out(dir.filePath("fw.hex"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closed before the parse, which reads the file's content; unwritten buffered bytes would be
    // missing from it.
    out.close();
    Sim_Options o;
    QString error;
    ASSERT_EQ(Sim_Options_Parse(Args(qPrintable("--version 578 --boot-mode --boot-family K --boot-file " + out.fileName()
                                                 + " --boot-withhold 2 --boot-power-loss 5 --boot-power-off 1")),
                                o, error),
              Sim_Parse_Result::Run)
        << qPrintable(error);
    EXPECT_EQ(o.firmware.boot_file, file);
    EXPECT_EQ(o.firmware.boot_withhold, QList<int>({2}));
    Sim_Controller c(o.firmware);
    const QByteArray status = Frame_Finish(QByteArray::fromHex("1a232323"));
    EXPECT_TRUE(c.handle(status, 0).isEmpty()) << "the application is silent in the bootloader";
    const QByteArray connect = Frame_Finish(QByteArray::fromHex("f1818181"));
    EXPECT_EQ(c.handle(connect, 0), Frame_Finish(QByteArray::fromHex("f1810c4b")));
    const QList<QByteArray> frames = Boot_Frames(file);
    // The second data frame's reply is withheld; the record still arrived.
    QList<bool> answered;
    for (const QByteArray &frame : frames) {
        // The first two bytes of a data frame do not tell its size; the controller knows it from
        // the announcement it has just handled. Asking before each handle, in the loader's order,
        // is therefore part of the check.
        ASSERT_EQ(c.frame_length(frame.left(2)), frame.size());
        answered << !c.handle(frame, 0).isEmpty();
    }
    EXPECT_EQ(answered, QList<bool>({true, true, true, false, true, true}));
    Sim_Boot_State boot = c.boot_state();
    EXPECT_EQ(boot.mismatches, 0);
    EXPECT_EQ(boot.loads_complete, 1);
    EXPECT_EQ(boot.image, file);
    // The version comes from the loaded information record, "5.80" as 580, and replaces the 578
    // given on the command line. The name comes back without its padding blanks.
    EXPECT_EQ(c.firmware().version, 580);
    EXPECT_EQ(c.firmware().name, QStringLiteral("BVflux6"));
    EXPECT_EQ(c.firmware().date, QStringLiteral("2021.02.03"));
    EXPECT_FALSE(c.handle(status, 0).isEmpty()) << "the new firmware answers";

    // A record that is not the file's is counted; power lost at the fifth data frame: nothing
    // answered while off, records ignored until a connect, the image starts again.
    c.handle(connect, 0);
    c.handle(frames[0], 0);
    QByteArray wrong = frames[1];
    wrong[5] = char(wrong[5] + 1);
    // The old sum is cut off and a new one added, so the frame itself is valid and only its
    // content differs from the file. This is the fourth data frame: the count runs on from the
    // three of the first load.
    c.handle(Frame_Finish(wrong.left(wrong.size() - 1)), 0);
    EXPECT_EQ(c.boot_state().mismatches, 1);
    EXPECT_TRUE(c.handle(frames[2], 0).isEmpty() == false);
    // The fifth data frame, where --boot-power-loss 5 strikes.
    EXPECT_TRUE(c.handle(frames[3], 0).isEmpty()) << "power lost";
    EXPECT_EQ(c.boot_state().power_losses, 1);
    // The time passed stays 0, so it is not elapsed time that brings the power back.
    EXPECT_TRUE(c.handle(connect, 0).isEmpty()) << "power still off";
    EXPECT_TRUE(c.handle(frames[0], 0).isEmpty()) << "a record before a connect";
    EXPECT_FALSE(c.handle(connect, 0).isEmpty());
    // Only the family byte is left, the file's first: what was received before the power loss is
    // not kept.
    EXPECT_EQ(c.boot_state().image, file.left(1));
}

TEST(SimOptions, BootOptionsRefuseBadValues)
{
    // Withheld replies are counted from 1, so 0 names no frame; a file that cannot be read is
    // refused at the parse, before a controller exists.
    for (const char *args : {"--boot-withhold 0", "--boot-power-loss x", "--boot-power-off -1", "--boot-file /nonexistent/fw.hex"}) {
        SCOPED_TRACE(args);
        Sim_Options o;
        QString error;
        EXPECT_EQ(Sim_Options_Parse(Args(args), o, error), Sim_Parse_Result::Error);
    }
}
