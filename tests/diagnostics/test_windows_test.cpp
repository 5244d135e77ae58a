// The test windows' behaviour without widgets: the acceleration timer, the petrol-time to vacuum
// ratio, the temperature-correction rows, the memory dump and the injection-type detection.

#include "diagnostics/form_bv_drive.h"
#include "diagnostics/form_map_temper.h"
#include "diagnostics/form_pv.h"
#include "diagnostics/form_rxtx_data.h"
#include "diagnostics/inject_detect.h"
#include "link/action_queue.h"
#include "link/frames.h"
#include "link/ident.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// ---- Acceleration timer -------------------------------------------------------------------------

struct Drive_Step
{
    int rpm;
    int ticks_after;             // timer ticks (tenths) after the reply
    bool timer_on;
    // Expected right after the row's reply, before the row's own ticks_after, so the ticks of one
    // row show up in the counter of the next.
    int counter;
    TColor panel;
    // Green goes with a zero display and no run, red with a running timer or the kept result of an
    // earlier run, aqua with a run that has just stopped.
    TColor time_colour;
    const char *text;
};

// One model goes through all the rows, so their order matters. The 7 ticks after 2100 rpm read as
// counter 7 and "0.7" at 3000, 5 more make 12 and "1.2" at 4100. The 3 ticks after the stop add
// nothing because the timer is off by then.
TEST(DriveTest, RpmModeRunFromReadyToStartToStopThenKeepsTheResult)
{
    Drive_Test_Model m;
    m.Activate(); // just opened: armed, so the first run waits for the engine to drop below "from"
    const Drive_Step steps[] = {
        {1700, 0, false, 0, Drive_Panel_Ready, clGreen, "0.0"},   // ready: 1700 + 200 < 2000
        {2100, 7, true, 0, Drive_Panel_Running, clRed, "0.0"},    // started
        {3000, 5, true, 7, Drive_Panel_Running, clRed, "0.7"},    // running
        {4100, 3, false, 12, Drive_Panel_Stopped, clAqua, "1.2"}, // stopped: the result stays
        {1750, 0, false, 12, Drive_Panel_Ready, clRed, "1.2"},    // dropped: the result turns red
    };
    for (const Drive_Step &s : steps) {
        SCOPED_TRACE(s.rpm);
        m.Update(s.rpm);
        EXPECT_EQ(m.Timer_On, s.timer_on);
        EXPECT_EQ(m.Counter, s.counter);
        EXPECT_EQ(m.Panel_Colour, s.panel);
        EXPECT_EQ(m.Time_Colour, s.time_colour);
        EXPECT_EQ(m.Time_Text, QString::fromLatin1(s.text));
        EXPECT_EQ(m.RPM_Shown, s.rpm);
        for (int t = 0; t < s.ticks_after; ++t)
            m.Timer_Tick();
    }
}

// The nine ticks would have read 0.9, but a run that never reached "to" leaves no result: falling
// to 1790 (1790 + 200 < 2000) stops the timer and clears the counter. A finished run differs, as
// its time stays on show in red after the drop.
TEST(DriveTest, RunAbortedBelowTheStartShowsZeroInGreen)
{
    Drive_Test_Model m;
    m.Activate();
    m.Update(1700);
    m.Update(2500);
    for (int t = 0; t < 9; ++t)
        m.Timer_Tick();
    m.Update(1790); // below 1800 before reaching 4000
    EXPECT_FALSE(m.Timer_On);
    EXPECT_EQ(m.Counter, 0);
    EXPECT_EQ(m.Time_Colour, clGreen);
    EXPECT_EQ(m.Time_Text, QStringLiteral("0.0"));
}

// A window opened with the engine already fast must not time a run from the middle. 1850 + 200 =
// 2050 is not below 2000, so the model stays armed; 1799 + 200 = 1999 is, so the next reply above
// 2000 starts the timer.
TEST(DriveTest, OpenedAboveTheStartSpeedWaitsForTheEngineToDropFirst)
{
    Drive_Test_Model m;
    m.Activate();
    for (int rpm : {2500, 3000, 1850}) { // 1850 is not more than 200 below "from"
        SCOPED_TRACE(rpm);
        m.Update(rpm);
        EXPECT_FALSE(m.Timer_On);
    }
    m.Update(1799);
    m.Update(2001);
    EXPECT_TRUE(m.Timer_On);
    // A reply already above both thresholds while not armed starts and at once stops a run.
    m.Update(1000);
    // The 1000 before it ends the run in progress and makes the model ready. Without that drop
    // this reply would only stop the earlier run and would not test a start and stop within one
    // update.
    m.Update(4500);
    EXPECT_FALSE(m.Timer_On);
    // Stopping arms the model again, so the next run needs a new drop below "from" first.
    EXPECT_TRUE(m.Armed);
    EXPECT_EQ(m.Time_Text, QStringLiteral("0.0"));
    EXPECT_EQ(m.Time_Colour, clAqua);
}

// Until Set_Click links a speed to an engine speed there are no thresholds to time against. The
// replies 1000 and 3000 would start a run in RPM mode; here they change the shown RPM only, and
// the panel colour stays without a value.
TEST(DriveTest, SpeedModeBeforeSetOnlyShowsTheRpm)
{
    Drive_Test_Model m;
    m.Activate();
    m.Mode_Click(true);
    EXPECT_FALSE(m.Time_Enabled);
    EXPECT_FALSE(m.Speed_To_Enabled);
    EXPECT_TRUE(m.Speed_From_Enabled);
    EXPECT_TRUE(m.Set_Enabled);
    EXPECT_FALSE(m.RPM_Edits_Enabled);
    m.Update(1000);
    m.Update(3000);
    EXPECT_EQ(m.RPM_Shown, 3000);
    EXPECT_FALSE(m.Timer_On);
    EXPECT_FALSE(m.Panel_Colour.has_value());
}

// Set_Click pairs the last reply with the "from" speed: 2400 rpm at 60 km/h makes 40 rpm per km/h.
// The RPM edits then follow the speed edits at that scale, so 120 gives 4800 and 50 gives 2000.
TEST(DriveTest, SpeedCalibrationScalesTheRpmEdits)
{
    Drive_Test_Model m;
    m.Activate();
    m.Mode_Click(true);
    m.Update(2400); // driving steadily at 60 km/h
    // The RPM comes from the latest Update, so a reply has to arrive before this call.
    m.Set_Click();
    EXPECT_TRUE(m.Calibrated);
    EXPECT_TRUE(m.Time_Enabled);
    EXPECT_TRUE(m.Speed_To_Enabled);
    EXPECT_EQ(m.Panel_Colour, Drive_Panel_Stopped);
    EXPECT_EQ(m.Time_Colour, clAqua);
    EXPECT_EQ(m.Set_RPM, 2400);
    EXPECT_EQ(m.Set_Speed, 60);
    EXPECT_EQ(m.RPM_From.Value, 2400);
    EXPECT_EQ(m.RPM_To.Value, 4000); // 100 km/h
    m.Set_Speed_To(120);
    EXPECT_EQ(m.RPM_To.Value, 4800);
    m.Set_Speed_From(50);
    EXPECT_EQ(m.RPM_From.Value, 2000);
}

// When an edit comes closer than 10 to the other, both give way in turn. With "from" at 95 and
// "to" at 100 the gap lacks 5: "to" gains 3 and "from" loses 2, giving 93 and 103. At a limit of
// 20 or 200 the edit there cannot move, so the changed one takes the whole correction: 195 against
// 200 falls back to 190.
TEST(DriveTest, SpeedEditsKeepTenApart)
{
    struct Row
    {
        const char *name;
        int from, to;        // start (from 60/100, calibrated at 2400 rpm)
        bool set_from;       // which edit the user changes
        int value;
        int want_from, want_to;
    } rows[] = {
        // Each handler's one step calls the other handler, so the two meet at a gap of 10.
        {"from raised near to", 60, 100, true, 95, 93, 103},
        {"to lowered near from", 60, 100, false, 65, 57, 67},
        {"from raised at the maximum", 60, 200, true, 195, 190, 200},
        {"to lowered at the minimum", 20, 100, false, 25, 20, 30},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Drive_Test_Model m;
        m.Activate();
        m.Mode_Click(true);
        m.Update(2400);
        m.Set_Click();
        // The starting pairs are at least 40 apart, also between these two calls, so the coupling
        // stays idle and each row begins at exactly its own numbers.
        m.Set_Speed_From(r.from);
        m.Set_Speed_To(r.to);
        if (r.set_from)
            m.Set_Speed_From(r.value);
        else
            m.Set_Speed_To(r.value);
        EXPECT_EQ(m.Speed_From.Value, r.want_from);
        EXPECT_EQ(m.Speed_To.Value, r.want_to);
        EXPECT_GE(m.Speed_To.Value - m.Speed_From.Value, 10);
    }
}

// The two handlers do not mirror each other. Raising "from" keeps "to" 200 above it, so 3900 moves
// 4000 to 4100, and at the 8000 limit "from" itself falls back to 7800. Lowering "to" may leave a
// gap of only 90, but 2900 under a "from" of 3000 pulls "from" down to 2900 and sets "to" to 3000.
TEST(DriveTest, RpmEditsCoupling)
{
    struct Row
    {
        const char *name;
        int from, to;
        bool set_from;
        int value;
        int want_from, want_to;
    } rows[] = {
        {"from 3900 pushes to", 2000, 4000, true, 3900, 3900, 4100},
        {"to 3990 leaves both", 3900, 4100, false, 3990, 3900, 3990},
        {"to below from lowers from", 3000, 4000, false, 2900, 2900, 3000},
        {"from at the top lowers itself", 2000, 8000, true, 7900, 7800, 8000},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Drive_Test_Model m;
        m.Activate();
        // The fields are written directly, past the handlers, so no coupling runs before the call
        // under test.
        m.RPM_From.Value = r.from;
        m.RPM_To.Value = r.to;
        if (r.set_from)
            m.Set_RPM_From(r.value);
        else
            m.Set_RPM_To(r.value);
        EXPECT_EQ(m.RPM_From.Value, r.want_from);
        EXPECT_EQ(m.RPM_To.Value, r.want_to);
    }
}

// A calibration can give uneven thresholds, and returning to RPM mode brings them to whole
// hundreds: 2450 becomes 2500 and 4083 becomes 4100.
TEST(DriveTest, BackToRpmModeRoundsTheEditsAndCloseStopsTheTimer)
{
    Drive_Test_Model m;
    m.Activate();
    m.Mode_Click(true);
    m.Update(2450);
    m.Set_Click();            // RPM "from" 2450, "to" 100 * 2450 / 60 = 4083
    EXPECT_EQ(m.RPM_To.Value, 4083);
    m.Mode_Click(false);
    EXPECT_EQ(m.RPM_From.Value, 2500);
    EXPECT_EQ(m.RPM_To.Value, 4100);
    EXPECT_TRUE(m.Time_Enabled);
    // 1000 is more than 200 below the new "from" of 2500 and makes the model ready; 3000 lies
    // between 2500 and 4100, so the run starts and is still going when Close is called.
    m.Update(1000);
    m.Update(3000);
    EXPECT_TRUE(m.Timer_On);
    m.Close();
    EXPECT_FALSE(m.Active);
    EXPECT_FALSE(m.Timer_On);
    // A tick that arrives after Close must not count.
    m.Timer_Tick();
    EXPECT_EQ(m.Counter, 0);
}

// ---- Petrol-time to vacuum ratio -----------------------------------------------------------------

TEST(PVRatio, AverageAfterTwentyFiveRepliesIsTheMeanOfTheLastTwenty)
{
    PV_Ratio_Model m;
    m.Reset();
    std::vector<float> ratios;
    for (int n = 1; n <= 25; ++n) {
        // Different ratios make a wrong window visible: with equal ones, an average over the wrong
        // twenty replies would still match.
        const int petrol = 2000 + 100 * n, press = 40 + n; // every ratio different
        m.Update(petrol, press);
        ratios.push_back(float(petrol) / float(press));
    }
    // The count stops at the twenty places held, although 25 replies came in.
    EXPECT_EQ(m.Count, 20);
    const float want = std::accumulate(ratios.end() - 20, ratios.end(), 0.0f) / 20.0f;
    // A tolerance is used because float sums depend on the order of adding, and the model holds
    // its ratios in the reverse order of this vector.
    EXPECT_NEAR(m.Average(), want, 1e-4);
    EXPECT_FLOAT_EQ(m.Ratios[0], ratios.back()); // newest first
    // The oldest ratio still held is the sixth one, index 25 - 20 = 5; the first five have dropped
    // out.
    EXPECT_FLOAT_EQ(m.Ratios[19], ratios[5]);
    EXPECT_EQ(m.Average_Text, QStringLiteral("Average ") + QString::number(want, 'f', 2));
    EXPECT_EQ(m.Current_Text, QStringLiteral("Current ") + QString::number(ratios.back(), 'f', 2));
}

// The time is cut, not rounded: 3456 shows as 3.45. With fewer than twenty replies the average
// divides by the number held: (76.80 + 80.00) / 2 = 78.40.
TEST(PVRatio, TextsAndAFewReplies)
{
    PV_Ratio_Model m;
    m.Reset();
    m.Update(3456, 45);
    EXPECT_EQ(m.Petrol_Text, QStringLiteral("Petrol 3.45 mc"));
    EXPECT_EQ(m.Vacuum_Text, QStringLiteral("Vacuum 0.45 bar"));
    EXPECT_EQ(m.Current_Text, QStringLiteral("Current 76.80"));
    m.Update(4000, 50);
    EXPECT_EQ(m.Count, 2);
    EXPECT_EQ(m.Average_Text, QStringLiteral("Average 78.40"));
}

// A pressure of 0 cannot be divided by, so the reply updates the petrol and vacuum texts but
// leaves the held ratios, and with them the current and average texts, at 80.00.
TEST(PVRatio, ZeroCollectorPressureAddsNoRatio)
{
    PV_Ratio_Model m;
    m.Reset();
    m.Update(4000, 50);
    m.Update(5000, 0);
    EXPECT_EQ(m.Count, 1);
    EXPECT_EQ(m.Petrol_Text, QStringLiteral("Petrol 5.00 mc"));
    EXPECT_EQ(m.Vacuum_Text, QStringLiteral("Vacuum 0.00 bar"));
    EXPECT_EQ(m.Current_Text, QStringLiteral("Current 80.00"));
    EXPECT_EQ(m.Average_Text, QStringLiteral("Average 80.00"));
    m.Reset();
    m.Update(5000, 0); // nothing held yet: still nothing
    EXPECT_EQ(m.Count, 0);
    EXPECT_TRUE(m.Average_Text.isEmpty());
}

// ---- Temperature-correction list ------------------------------------------------------------------

TEST(MapTemper, RowsOfPvAndIdleRunBytes)
{
    struct Row
    {
        // In tenths of a degree, so -55 prints as -5.5.
        qint32 temp;
        // The idle byte is centred on 128 with 8 us a step, cut to hundredths of a millisecond:
        // 0x8A is 10 steps up, 80 us, shown as 0.08; 1 is 127 steps down, -1016 us, shown as
        // -1.01. The rows with both bytes 255 or both 0 print 0.00 instead of the 1.01 or -1.02
        // this would give.
        quint8 pv, idle;
        const char *line;
    } rows[] = {
        {215, 255, 255, "Tgas, \u00B0C =  21.5  P/V = 255  Idle run, ms =  0.00"},
        {-55, 7, 0x8A, "Tgas, \u00B0C =  -5.5  P/V =   7  Idle run, ms =  0.08"},
        {1200, 40, 0x76, "Tgas, \u00B0C = 120.0  P/V =  40  Idle run, ms = -0.08"},
        {0, 0, 0, "Tgas, \u00B0C =   0.0  P/V =   0  Idle run, ms =  0.00"},
        {0, 128, 1, "Tgas, \u00B0C =   0.0  P/V = 128  Idle run, ms = -1.01"},
        {0, 128, 254, "Tgas, \u00B0C =   0.0  P/V = 128  Idle run, ms =  1.00"},
        {0, 128, 129, "Tgas, \u00B0C =   0.0  P/V = 128  Idle run, ms =  0.00"}, // 8 us: below 10 us
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(MAP_Temper_Line(r.temp, r.pv, r.idle), QString::fromUtf8(r.line));
    }
}

// Row i takes its P/V from byte i and its idle run from byte 32 + i, while the callback turns the
// row's raw index into a temperature. The raw indexes start at 60 and go up by 32, so the last is
// 60 + 23 * 32 = 796.
TEST(MapTemper, TwentyFourRowsFromTheReplyBytesAtTheirRawIndexes)
{
    QByteArray data(64, char(0));
    for (int i = 0; i < 24; ++i) {
        data[i] = char(10 + i);
        data[32 + i] = char(128 + 5 * i);
    }
    data[24] = char(99); // bytes 24..31 and 56..63 are not read
    std::vector<int> raws;
    const QStringList lines = MAP_Temper_Lines(data, [&raws](int raw) {
        raws.push_back(raw);
        return raw; // tenths = the raw index
    });
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(raws.front(), 60);
    EXPECT_EQ(raws[1], 92);
    EXPECT_EQ(raws.back(), 796);
    EXPECT_EQ(lines[0], QString::fromUtf8("Tgas, \u00B0C =   6.0  P/V =  10  Idle run, ms =  0.00"));
    // P/V is 10 + 23 = 33; the idle byte is 128 + 5 * 23 = 243, which is 115 steps of 8 us, or
    // 0.92 ms.
    EXPECT_EQ(lines[23], QString::fromUtf8("Tgas, \u00B0C =  79.6  P/V =  33  Idle run, ms =  0.92"));
    // A short reply reads its missing bytes as 0.
    EXPECT_EQ(MAP_Temper_Lines(QByteArray(3, char(1)), [](int) { return 0; }).size(), 24);
}

// ---- Memory monitor -----------------------------------------------------------------------------

TEST(RxTxMonitor, MemoryBytesAsHexAndCharacters)
{
    // The length is given because the second byte is 0 and would otherwise end the string there.
    const QByteArray bytes("\x41\x00\xFF\x7A\x0A", 5);
    EXPECT_EQ(RxTx_Memory_Hex(bytes), QStringLiteral(" 41 00 FF 7A 0A"));
    // The control bytes 00 and 0A become dots, while FF is kept as its Latin-1 character.
    EXPECT_EQ(RxTx_Memory_Chars(bytes), QStringLiteral(" A . \u00FF z ."));
    EXPECT_TRUE(RxTx_Memory_Hex({}).isEmpty());
}

TEST(RxTxMonitor, MemoryReadsAskForTheFamilysAddresses)
{
    struct Row
    {
        bool big;
        bool eeprom;
        quint16 address;
        quint8 count;
    } rows[] = {{true, true, 0xFC20, 32}, {false, true, 0x00E0, 32}, {true, false, 64608, 16}, {false, false, 64, 16}};
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::number(r.address).toStdString());
        Action_Queue_Clear();
        FW_Ident.FW_Byte_Order_Flag = r.big;
        // Values that no row expects, so a request that fails to set the address or the count is
        // noticed.
        Link_Frames.Memory_Address = 1;
        Link_Frames.Memory_Count = 1;
        r.eeprom ? RxTx_Eeprom_Request() : RxTx_Serial_Request();
        EXPECT_EQ(Link_Frames.Memory_Address, r.address);
        EXPECT_EQ(Link_Frames.Memory_Count, r.count);
        EXPECT_EQ(Action_Queue_Take(), 27);
    }
    // The identification and the queue are globals, so they are put back for the tests that run
    // after this one.
    FW_Ident.FW_Byte_Order_Flag = false;
    Action_Queue_Clear();
}

// ---- Injection-type detection ---------------------------------------------------------------------

using P = Detect_Panel_Colour;

// Six frames are needed to see the wrap: after the third panel the red returns to the first one,
// not to the all-yellow opening frame.
TEST(InjectDetect, HighlightRunsAllYellowThenOneTwoThree)
{
    Inject_Detect_Model m;
    m.Activate();
    EXPECT_TRUE(m.Running);
    EXPECT_EQ(m.Panels, (std::array<P, 3>{P::Face, P::Face, P::Face}));
    const std::array<P, 3> want[] = {
        {P::Yellow, P::Yellow, P::Yellow}, {P::Red, P::Yellow, P::Yellow}, {P::Yellow, P::Red, P::Yellow},
        {P::Yellow, P::Yellow, P::Red},    {P::Red, P::Yellow, P::Yellow}, {P::Yellow, P::Red, P::Yellow},
    };
    int frame = 0;
    for (const auto &w : want) {
        SCOPED_TRACE(frame++);
        m.Animate();
        EXPECT_EQ(m.Panels, w);
    }
}

// A fake clock: the model's timer fires whenever its interval has passed.
struct Detect_Clock
{
    Inject_Detect_Model &m;
    // due is the time of the next firing, with -1 meaning that none is set.
    int now = 0, due = -1;
    bool closed = false;
    void run_to(int t)
    {
        while (!closed) {
            if (m.Timer_On && due < 0)
                due = now + m.Timer_Interval;
            // A firing later than t stays in due, so the next run_to continues the same interval
            // instead of beginning a new one.
            if (!m.Timer_On || due > t)
                break;
            now = due;
            // Cleared before the tick, so that the next pass sets the following firing from
            // whatever interval the tick leaves behind.
            due = -1;
            closed = m.Timer_Tick();
        }
        // After closing, now stays at the moment the window closed.
        if (!closed)
            now = t;
    }
};

// Ticks a second apart take the countdown from 3 to 0, and the last wait is half a second, so the
// window closes at 3500. The marks sit on both sides of the first and last steps and must ascend,
// since the clock runs only forward.
TEST(InjectDetect, ResultLightsTheTypeCountsDownAndClosesAfterThreeAndAHalfSeconds)
{
    for (Inject_Type type : {Inject_Type::Sequential, Inject_Type::Group, Inject_Type::Mono}) {
        SCOPED_TRACE(int(type));
        Inject_Detect_Model m;
        m.Activate();
        m.Animate();
        m.Animate();
        m.Result(type);
        std::array<P, 3> lit{P::Face, P::Face, P::Face};
        // The types are numbered from 1 and the panels from 0.
        lit[size_t(int(type) - 1)] = P::Lime;
        EXPECT_EQ(m.Panels, lit);
        EXPECT_TRUE(m.Countdown_Visible);
        EXPECT_EQ(m.Countdown, 3);
        // Replies during the count-down leave the panels alone.
        m.Animate();
        EXPECT_EQ(m.Panels, lit);

        Detect_Clock clock{m};
        const struct
        {
            int t, countdown;
            bool closed;
        } marks[] = {{999, 3, false}, {1000, 2, false}, {2000, 1, false}, {3000, 0, false}, {3499, 0, false}, {3500, 0, true}};
        for (const auto &k : marks) {
            SCOPED_TRACE(k.t);
            clock.run_to(k.t);
            EXPECT_EQ(m.Countdown, k.countdown);
            EXPECT_EQ(clock.closed, k.closed);
        }
    }
}

TEST(InjectDetect, NoTimeOutWithoutAResultAndReactivationStartsAgain)
{
    Inject_Detect_Model m;
    m.Activate();
    Detect_Clock clock{m};
    for (int i = 0; i < 500; ++i)
        m.Animate();
    // Activate leaves the timer off, so nothing fires however much time passes; the countdown
    // needs a result first.
    clock.run_to(600000); // ten minutes: still detecting
    EXPECT_FALSE(clock.closed);
    EXPECT_TRUE(m.Running);
    m.Result(Inject_Type::Group);
    m.Activate(); // switched back to the window while the result shows
    EXPECT_FALSE(m.Timer_On);
    EXPECT_FALSE(m.Countdown_Visible);
    // Back before the first frame, so the highlight begins with all panels yellow again.
    EXPECT_EQ(m.Highlight, -1);
    EXPECT_EQ(m.Panels, (std::array<P, 3>{P::Face, P::Face, P::Face}));
    m.Close();
    EXPECT_FALSE(m.Running);
}

} // namespace
