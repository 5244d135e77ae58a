// Live-data decoding of the status reply: values, cylinders, family byte order, status bits and
// their messages, the injection stop watch, the fault list.
#include "core/settings.h"
#include "link/averaging.h"
#include "link/codec.h"
#include "link/engine_test_util.h"
#include "link/diagnostics_data.h"
#include "support/fake_subsystems.h"
#include "support/fake_link_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

using namespace engine_test;

namespace {

// Fixture for decoding one status reply at a time. A test builds a block with Block and Put_Word,
// places it in the receive buffer with Reply_Set, calls DATA_Live_Decode and reads the global Live
// record. Live keeps its values between decodes within a test, while Live.Found tells what the
// latest decode noticed.
class LiveTest : public ::testing::Test
{
protected:
    // The reset comes first because the settings after it must survive it. The stop watch is
    // halted so that a test starts with it off and can see a decode start it.
    void SetUp() override
    {
        Engine_Reset();
        Config_Object.Inject_Num = 4;
        Link_Frames.Live_Length = 98;
        Link_Connected = true;
        Link_Timer_CutOff()->stop();
    }
    void TearDown() override { Engine_Reset(); }

    // A status block of the small family (high byte first), data bytes 2 .. 99.
    static QByteArray Block()
    {
        // Index i of the array is byte i + 2 of the reply, so 98 data bytes cover bytes 2 to 99.
        // Bytes not set here are zero, which means no faults and no injection times.
        QByteArray d(98, '\0');
        d[2] = char(0x40);       // byte 4: gas mode
        d[4] = char(0xC0);       // byte 6: engine running, pressure normal
        return d;
    }
    // Takes the reply's byte number, not the array index, and writes the high byte there and the
    // low byte after it. Put_Word(d, 10, 300) puts 0x01 in d[8] and 0x2C in d[9].
    static void Put_Word(QByteArray &d, int byte, int value)
    {
        d[byte - 2] = char(value >> 8);
        d[byte - 1] = char(value & 0xFF);
    }
};

} // namespace

// With the collector at 500 and the vaporizer at 300 the difference would be negative, and it is
// held at 0 instead. The raw collector word must still come through unchanged.
TEST_F(LiveTest, CollectorAboveVaporizerGivesNoPressureDifference)
{
    Config_Object.Pressure_1_Bar = 1316;
    QByteArray d = Block();
    Put_Word(d, 10, 300); // vaporizer
    Put_Word(d, 12, 500); // collector
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_GT(Live.Live_Press_Coll, Live.Live_Press_Vap);
    EXPECT_EQ(Live.Live_Press_Diff, 0);
    EXPECT_EQ(Live.Live_Press_Coll_Raw, 500);
}

TEST_F(LiveTest, FourCylinderCarLeavesCylindersFiveToEightAtZero)
{
    QByteArray d = Block();
    // Each cylinder gets its own value, so a swapped or shifted position shows up. Petrol words
    // sit at bytes 20 to 27 and gas words at 28 to 35, just before the fault bytes 36 and 37.
    for (int c = 0; c < 4; ++c) {
        Put_Word(d, 20 + 2 * c, 2000 + c);
        Put_Word(d, 28 + 2 * c, 3000 + c);
    }
    // Nonzero words outside the first four cylinders' positions. With Inject_Num at 4 they must
    // not reach cylinders 5 to 8 or the averages.
    Put_Word(d, 38, 2222);
    Put_Word(d, 40, 2223);
    Put_Word(d, 42, 3333);
    Reply_Set(35, d);
    DATA_Live_Decode();
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(Live.Live_Petrol_Inject[c], 2000 + c - 1);
        EXPECT_EQ(Live.Live_Gas_Inject[c], 3000 + c - 1);
    }
    for (int c = 5; c <= 8; ++c) {
        EXPECT_EQ(Live.Live_Petrol_Inject[c], 0);
        EXPECT_EQ(Live.Live_Gas_Inject[c], 0);
    }
    // The average is an integer division over the four fitted cylinders: 8006 / 4 gives 2001 for
    // petrol and 12006 / 4 gives 3001 for gas. Dividing by eight would roughly halve both.
    EXPECT_EQ(Live.Live_Petrol_Avg, (2000 + 2001 + 2002 + 2003) / 4);
    EXPECT_EQ(Live.Live_Gas_Avg, (3000 + 3001 + 3002 + 3003) / 4);
    EXPECT_EQ(Live.Live_Work_Mode, 4);
}

TEST_F(LiveTest, ByteOrderFamilyRepliesReadLowByteFirst)
{
    ASSERT_TRUE(model_test::Identify_Version(585));
    // Set again after the identification, so the expected length fits the 98-byte block whatever
    // the identification left there.
    Link_Frames.Live_Length = 98;
    QByteArray d = Block();
    d[0] = char(0x30);       // period 0x7530 = 30000 (1000 rpm), low byte first
    d[1] = char(0x75);
    d[16] = char(0xE8);      // supply word 0x0003E8 low byte first: bytes 18, 19
    d[17] = char(0x02);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Live.Live_RPM, 1000);
    // The helper takes the high byte first, so the expected value is built from byte 19 and then
    // byte 18, the reverse of their order in the reply.
    EXPECT_EQ(Live.Live_Power, DATA_Raw10_Double_Bytes(0x02, 0xE8));
    EXPECT_EQ(Live.Live_CPU_MHz, QStringLiteral("64"));
}

// Pattern 0x10 first sets mode 1, which differs from the mode 4 that Block gives by default. The
// unknown pattern 0x30 must then leave that 1 in place, so a fallback to a fixed mode such as 0 or
// 4 would fail.
TEST_F(LiveTest, UnknownWorkModePatternKeepsThePreviousMode)
{
    QByteArray d = Block();
    d[2] = char(0x10);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Live.Live_Work_Mode, 1);
    d[2] = char(0x30);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Live.Live_Work_Mode, 1);
}

// Stopping is handled as a change of state, not as a condition that repeats. The first reply with
// bit 7 of byte 6 clear switches the calibration off and adds the message; a second identical
// reply finds no change.
TEST_F(LiveTest, EngineStopWhileCalibrationRunsStopsItAndRaisesEngineOff)
{
    Live_Input.ACB_Begin_Down = true;
    QByteArray d = Block();
    d[4] = char(0x40); // engine stopped, pressure normal
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Tools_Stop);
    EXPECT_EQ(Live.Found.ACB_Begin, Live_Switch::Off);
    EXPECT_EQ(Live.Found.Gas_Buttons, Live_Switch::Off) << "not in stroke mode";
    EXPECT_EQ(Live.Found.Messages, (std::vector<Live_Message>{{Live_Message_Kind::Add, LNG_Text(QStringLiteral("Error_Engine_off"))}}));
    // The next reply with the engine still stopped changes nothing more.
    Live_Input.ACB_Begin_Down = true;
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_FALSE(Live.Found.Tools_Stop);
    // Live_Switch has a state for "leave it alone" besides Off, so a decode without an engine stop
    // does not touch the button even though the calibration input is down again.
    EXPECT_EQ(Live.Found.ACB_Begin, Live_Switch::Unchanged);
    EXPECT_TRUE(Live.Found.Messages.empty());
}

// Messages and sounds depend on the difference between the previous and the new byte 6. For
// example 0xC0 to 0x80 drops bit 6 and adds the low pressure message, while 0xC0 to 0xC4 raises
// bit 2 and gives the blow-off message with sound 23. When that bit falls again the message is
// removed without a raised sound.
TEST_F(LiveTest, StatusBitChangesGiveTheirMessagesAndSoundsInOrder)
{
    struct Case
    {
        const char *name;
        quint8 before, byte6; // status byte 6 of the reply before and of this one
        std::vector<Live_Message> messages;
        std::vector<Live_Sound> sounds; // raised, besides the live events and the lambda watch
    };
    using K = Live_Message_Kind;
    const Case cases[] = {
        {"engine starts", 0x40, 0xC0, {{K::Remove, LNG_Text(QStringLiteral("Error_Engine_off"))}, {K::Show, LNG_Text(QStringLiteral("Error_Engine_on"))}}, {}},
        {"low pressure", 0xC0, 0x80, {{K::Add, LNG_Text(QStringLiteral("Error_Low_pressure"))}}, {}},
        {"MAZDA mode", 0xC0, 0xC8, {{K::Add, LNG_Text(QStringLiteral("Error_Mode_MAZDA"))}}, {{Live_Sound_Kind::Raise, 13}}},
        {"blow-off", 0xC0, 0xC4, {{K::Add, LNG_Text(QStringLiteral("Error_Blow_Off"))}}, {{Live_Sound_Kind::Raise, 23}}},
        {"blow-off ends", 0xC4, 0xC0, {{K::Remove, LNG_Text(QStringLiteral("Error_Blow_Off"))}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears what the previous case left, so the fixture's preparation is repeated
        // here before the case's own state is set.
        Engine_Reset();
        Config_Object.Inject_Num = 4;
        Link_Frames.Live_Length = 98;
        Link_Connected = true;
        Link_Timer_CutOff()->stop();
        // Seeds the status byte the decoder compares with, which stands in for decoding an earlier
        // reply.
        Live.Status_Flags = c.before;
        Settings.Sound_ON = true;
        QByteArray d = Block();
        d[4] = char(c.byte6);
        Reply_Set(35, d);
        DATA_Live_Decode();
        EXPECT_EQ(Live.Found.Messages, c.messages);
        std::vector<Live_Sound> sounds;
        // Only raised sounds are compared with the table, since the list also holds entries of
        // other kinds, such as the live events checked below.
        for (const Live_Sound &s : Live.Found.Sounds)
            if (s.Kind == Live_Sound_Kind::Raise)
                sounds.push_back(s);
        EXPECT_EQ(sounds, c.sounds);
        const auto live = std::find(Live.Found.Sounds.begin(), Live.Found.Sounds.end(), Live_Sound{Live_Sound_Kind::Live_Events, 0});
        EXPECT_NE(live, Live.Found.Sounds.end()) << "the live sound events are due on every reply";
    }
    Engine_Reset();
    Settings.Sound_ON = false;
    Link_Connected = true;
    Link_Timer_CutOff()->stop();
    QByteArray d = Block();
    // Raises the blow-off bit, which gives sound 23 while sound is on, so the empty list results
    // from the switch and not from a lack of events.
    d[4] = char(0xC4);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Sounds.empty()) << "no sound work with the sound switched off";
}

TEST_F(LiveTest, ControllerSavedItsDataSavesTheCarFileOnce)
{
    QByteArray d = Block();
    // 0xD0 is the normal 0xC0 with bit 4 added, the bit by which the controller reports that it
    // saved its data.
    d[4] = char(0xD0);
    Reply_Set(35, d);
    Diagnostics_Data.Inject_Detect_Flag = false;
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Controller_Saved);
    EXPECT_TRUE(Diagnostics_Data.Inject_Detect_Flag) << "the rising bit also ends an injection-type detection";
    // Cleared by hand so that the second reply, with the bit still set, would reveal a decoder
    // that reacts to the level instead of the rise.
    Diagnostics_Data.Inject_Detect_Flag = false;
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_FALSE(Live.Found.Controller_Saved);
    EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Flag) << "only a rising bit sets it";
    // Unlike Controller_Saved, which lasts for one decode, this flag is still set after the second
    // reply.
    EXPECT_TRUE(Live.New_Map_Waiting);
}

// Stroke_Flag holds the current state and Found.Stroke_Changed marks the decode in which it
// changed, in either direction. Bit 3 of byte 4 carries it: 0x48 is gas mode 0x40 plus 0x08.
TEST_F(LiveTest, StrokeModeChangeIsFoundOnceAndTheFlagFollows)
{
    QByteArray d = Block();
    d[2] = char(0x48); // gas mode, stroke
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Stroke_Flag);
    EXPECT_TRUE(Live.Found.Stroke_Changed);
    // Decodes the same buffered reply once more without a new Reply_Set; the unchanged bit must
    // not count as another change.
    DATA_Live_Decode();
    EXPECT_FALSE(Live.Found.Stroke_Changed);
    d[2] = char(0x40);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_FALSE(Live.Stroke_Flag);
    EXPECT_TRUE(Live.Found.Stroke_Changed);
}

// The sample is the average petrol time for an auto-calibration or an adjustment in mode 0, and
// the pressure difference for modes 1 and 2 in the petrol phase. A pause gives no sample, and
// neither does the gas phase in mode 2.
TEST_F(LiveTest, MeasuringRunSamplesThePetrolTimeOrThePressureDifferenceByPhase)
{
    QByteArray d = Block();
    for (int c = 0; c < 4; ++c) {
        Put_Word(d, 20 + 2 * c, 2500); // petrol times that keep the stop watch from clearing
        Put_Word(d, 28 + 2 * c, 3000); // gas times: never what a run sums
    }
    Config_Object.Pressure_1_Bar = 1316;
    Put_Word(d, 10, 3000); // vaporizer pressure above the collector pressure
    Put_Word(d, 12, 1316);
    Reply_Set(35, d);
    DATA_Live_Decode();
    const int petrol = Live.Live_Petrol_Avg, diff = Live.Live_Press_Diff;
    ASSERT_EQ(petrol, 2500);
    ASSERT_GT(diff, 0);
    // The two candidates must differ, or the table could not tell which one was sampled.
    ASSERT_NE(diff, petrol);
    enum Value { None, Petrol, Diff };
    const struct
    {
        const char *name;
        bool acb, adj;
        int mode;
        bool pause, petrol_phase;
        Value value;
    } rows[] = {
        {"nothing runs", false, false, 0, false, true, None},
        {"auto-calibration, pause", true, false, 0, true, true, None},
        {"auto-calibration, petrol phase", true, false, 0, false, true, Petrol},
        {"auto-calibration, gas phase", true, false, 0, false, false, Petrol},
        {"by lambda, gas phase", false, true, 0, false, false, Petrol},
        {"by consumption, petrol phase", false, true, 1, false, true, Diff},
        {"on the stand, petrol phase", false, true, 2, false, true, Diff},
        {"on the stand, gas phase", false, true, 2, false, false, None},
        {"on the stand, pause", false, true, 2, true, true, None},
    };
    // The reply stays the same throughout; only the window states change. The petrol times stay
    // valid because the first decode started the stop watch.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Live_Input.ACB_Begin_Down = r.acb;
        Live_Input.ADJ_Running = r.adj;
        Live_Input.ADJ_Mode = r.mode;
        Live_Input.ACB_Pause_Phase = r.pause;
        Live_Input.ACB_Petrol_Phase = r.petrol_phase;
        DATA_Live_Decode();
        EXPECT_EQ(Live.Found.Measure_Due, r.value != None);
        if (r.value == None)
            continue;
        EXPECT_EQ(Live.Found.Measure_Value, r.value == Petrol ? petrol : diff);
        EXPECT_EQ(Live.Found.Measure_Petrol_Phase, r.petrol_phase);
        // The load belonging to a sample is the 20-value mean of the collector pressure, not the
        // latest single reading.
        EXPECT_EQ(Live.Found.Measure_Load, Live.Live_Press_Coll_Avg20.Mean);
    }
    // These are globals that outlive the fixture object, so they are put back to neutral values
    // here.
    Live_Input = Live_Input_Record{};
    Config_Object.Pressure_1_Bar = 0;
}

// An unchanged petrol time is taken as a sign of stopped injection once the stop watch is no
// longer running. The second 2500 then clears the shown times, the averages and both histories,
// while Petrol_Received keeps what the reply said.
TEST_F(LiveTest, SamePetrolTimeTwiceWhileTheStopWatchIsOffClearsAllTimes)
{
    QByteArray d = Block();
    Put_Word(d, 20, 2500);
    Put_Word(d, 28, 3100);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Live.Live_Petrol_Inject[1], 2500);
    EXPECT_EQ(Live.Found.Petrol_Received[1], 2500);
    EXPECT_TRUE(Link_Timer_CutOff()->isActive()) << "the time is remembered and the watch started";
    // Stopping the timer by hand puts it in the state it has after running out, so the test need
    // not wait.
    Link_Timer_CutOff()->stop();
    // Nonzero counts are planted so that the later zeros prove the histories were emptied.
    Averaging.Petrol_History[1].Count = 3;
    Averaging.Gas_History[1].Count = 3;
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 0);
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0);
    EXPECT_EQ(Live.Live_Petrol_Inject[1], 0);
    EXPECT_EQ(Live.Found.Petrol_Received[1], 2500) << "the short-pulse check sees the time received";
    EXPECT_EQ(Live.Live_Gas_Shown[1], 0);
    EXPECT_EQ(Live.Live_Petrol_Avg, 0);
}

// The list is rebuilt when the fault bytes change, not on every reply. Lines follow byte order, so
// the fault from byte 36 comes before the one from byte 37, and a change to no faults gives the
// single OK line.
TEST_F(LiveTest, FaultListNamesEachFaultOrSaysOK)
{
    QByteArray d = Block();
    d[34] = char(0x01); // byte 36 bit 0: vaporizer temperature sensor
    d[35] = char(0x10); // byte 37 bit 4: collector pressure sensor
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Fault_List_Filled);
    EXPECT_EQ(Live.DATA_Error_Lines, (QStringList{LNG_Text(QStringLiteral("Memo_ERR_TempVap_Current_1")),
                                                  LNG_Text(QStringLiteral("Memo_ERR_PressCol_Current_1"))}));
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_FALSE(Live.Found.Fault_List_Filled) << "unchanged: not filled again";
    d[34] = d[35] = 0;
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Fault_List_Filled);
    EXPECT_EQ(Live.DATA_Error_Lines, QStringList{LNG_Text(QStringLiteral("Memo_ERR_OK"))});
}

TEST_F(LiveTest, MonitorFrameOnlyWhileADiagnosticSwitchIsOn)
{
    QByteArray d = Block();
    Put_Word(d, 10, 0x0123);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_TRUE(Live.Found.Monitor_Frame.isEmpty());
    Settings.Fault_Trace = true;
    // The switch is on just for this decode of the same reply, so the frame's appearance depends
    // on the switch alone.
    DATA_Live_Decode();
    Settings.Fault_Trace = false;
    ASSERT_EQ(Live.Found.Monitor_Frame.size(), Live_Monitor_Frame_Size);
    // The frame is indexed by the reply's byte number, so the word put at byte 10 is found at 10
    // and 11, high byte first.
    EXPECT_EQ(quint8(Live.Found.Monitor_Frame[10]), 0x01);
    EXPECT_EQ(quint8(Live.Found.Monitor_Frame[11]), 0x23);
}

// The calibration state is set nowhere but in the filler. Measure_Due can therefore be true only
// if the filler ran before this decode used the inputs, and the counter shows it ran once.
TEST_F(LiveTest, TheWindowStatesComeFromTheFillerBeforeEachDecoding)
{
    static int fills = 0;
    // The static keeps its value when the test is repeated in one process, so it is zeroed at each
    // start. Being static also lets the lambda use it without a capture.
    fills = 0;
    Live_Input_Fill = [](Live_Input_Record &input) {
        ++fills;
        input.ACB_Begin_Down = true;
    };
    QByteArray d = Block();
    Reply_Set(35, d);
    DATA_Live_Decode();
    Live_Input_Fill = nullptr;
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(Live.Found.Measure_Due);
}

// The block carries 30000, the period that the byte order test reads as 1000 rpm, so the zero
// speed comes from the missing connection and not from an empty reply.
TEST_F(LiveTest, WithoutAControllerARefreshShowsZeros)
{
    Link_Connected = false;
    QByteArray d = Block();
    Put_Word(d, 2, 30000);
    Reply_Set(35, d);
    DATA_Live_Decode();
    EXPECT_EQ(Live.Live_RPM, 0);
}

namespace {

// What the subscribers below saw, in the order they ran.
std::vector<std::string> seen;
// The subscribers are plain functions without arguments, so they read the global Live record and
// log to the shared list. Logging the value with the name shows both the order of the calls and
// whether the record was already filled.
void Note_Speed() { seen.push_back("speed " + std::to_string(Live.Live_RPM)); }
void Note_Mode() { seen.push_back("mode " + std::to_string(Live.Live_Work_Mode)); }
void Note_Collector() { seen.push_back("collector " + std::to_string(Live.Live_Press_Coll_Raw)); }

} // namespace

// Reversing the registration must reverse the calls without changing the values, which shows that
// even the first subscriber sees the finished record. A function registered twice is called twice.
TEST_F(LiveTest, SubscribersRunInTheirRegisteredOrderOnTheCompleteRecord)
{
    struct Case
    {
        std::vector<Live_Subscriber> registered;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{Note_Mode, Note_Speed, Note_Collector}, {"mode 4", "speed 3000", "collector 500"}},
        {{Note_Collector, Note_Speed, Note_Mode}, {"collector 500", "speed 3000", "mode 4"}},
        {{Note_Speed, Note_Speed}, {"speed 3000", "speed 3000"}},
    };
    for (const Case &c : cases) {
        Engine_Reset();
        Config_Object.Inject_Num = 4;
        Link_Frames.Live_Length = 98;
        Link_Connected = true;
        Link_Timer_CutOff()->stop();
        // Starts from an empty list, so subscribers of the previous case do not run again.
        Live_Subscribers = Live_Subscriber_List{};
        for (Live_Subscriber s : c.registered)
            Live_Subscribers.Add(s);
        seen.clear();
        QByteArray d = Block();
        quint8 hi = 0, lo = 0;
        DATA_RPM_To_Period(3000, hi, lo);
        // The conversion returns the period as two bytes; they are joined here because Put_Word
        // splits the value again.
        Put_Word(d, 2, (hi << 8) | lo);
        Put_Word(d, 12, 500);
        Reply_Set(35, d);
        DATA_Live_Decode();
        EXPECT_EQ(seen, c.expected);
    }
}

// Other tests decode one reply several times, which works only if decoding does not alter it. The
// byte order flag is on because swapping word bytes inside the buffer would show here, and the
// whole buffer is compared, including what lies past the reply.
TEST_F(LiveTest, DecodingLeavesTheReceiveBufferAsItCame)
{
    FW_Ident.FW_Byte_Order_Flag = true;
    QByteArray d = Block();
    Put_Word(d, 10, 0x0102);
    Reply_Set(35, d);
    quint8 before[Link_Buffer_Size];
    std::memcpy(before, Link_Frames.Link_Rx_Frame, sizeof before);
    DATA_Live_Decode();
    EXPECT_EQ(std::memcmp(before, Link_Frames.Link_Rx_Frame, sizeof before), 0);
    FW_Ident.FW_Byte_Order_Flag = false;
}

TEST(Avg20, FirstValueFillsAllSlotsThenTheOldestDropsOut)
{
    Avg20_Class a;
    a.Take(50);
    EXPECT_EQ(a.Mean, 50);
    a.Take(70);
    // One of the twenty slots now holds 70 and nineteen hold 50: 1020 / 20 = 51.
    EXPECT_EQ(a.Mean, (19 * 50 + 70) / 20);
    a.Restart();
    a.Take(10);
    // After a restart the next value fills every slot again. Without it the mean would be (18 * 50
    // + 70 + 10) / 20 = 49.
    EXPECT_EQ(a.Mean, 10);
}

// A status block shorter than the full one (the small family without the second lambda, or one cut
// at any position): what lies past its data reads as absent, whatever the buffer held before.
TEST_F(LiveTest, PositionsPastAShortStatusBlockReadAsZero)
{
    QByteArray full = Block();
    Put_Word(full, 76, 0x0155);
    Put_Word(full, 14, 0x0123);
    Reply_Set(35, full);
    DATA_Live_Decode();
    ASSERT_NE(Live.Live_Lambda_2, 0) << "the full block carries the second lambda";
    const int lambda_1 = Live.Live_Lambda;
    // The second lambda starts at byte 76. A block of 74 data bytes ends at byte 75, just short of
    // it, and one of 60 ends at byte 61; the first lambda at byte 14 lies inside both.
    for (int data_length : {60, 74}) {
        Reply_Set(35, full.left(data_length));
        // Behind the shorter block and its sum the buffer still holds bytes of an older one.
        const int n = data_length + 3;
        // The reply takes two bytes before the data and one sum byte after it, so filling starts
        // at index 63 or 77. A decoder that read past the data would pick up nonzero values.
        std::memset(Link_Frames.Link_Rx_Frame + n, 0x55, Link_Buffer_Size - size_t(n));
        // Removes the value left by the earlier decode, so a nonzero result can come only from
        // reading past the short block.
        Live.Live_Lambda_2 = 0;
        DATA_Live_Decode();
        EXPECT_EQ(Live.Live_Lambda_2, 0) << data_length << " data bytes";
        EXPECT_EQ(Live.Live_Lambda, lambda_1) << data_length << " data bytes";
    }
}
