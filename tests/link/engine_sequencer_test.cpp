// The action queue and the script sequencer: word classes, control words, conditions, the idle
// word and the script error.
#include "link/engine_test_util.h"
#include "support/fake_subsystems.h"
#include "support/wait_until.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine_test;

namespace {

// Drives the action queue and the script sequencer with small hand-written programs and checks
// which words ran, in which order, and what state a pass leaves behind. Program writes the words
// from position 1, Record swaps a word's routine for one that logs its number, and Script_Step
// runs one pass, which a word recorded with builds brings to its end. Queue, program and log are
// global, so the fixture resets the engine around each test, while the plain tests of the queue
// and of connecting and disconnecting clear what they need themselves.
class SequencerTest : public ::testing::Test
{
protected:
    void SetUp() override { Engine_Reset(); }
    void TearDown() override { Engine_Reset(); }

    // Action word w records its number; with builds it finishes a frame (ends the pass).
    void Record(int w, bool builds = false) { Word_Record_Set(w, builds); }
    // Script_Emit advances Script_PC and writes there, so the position is set to 0 before the
    // first word and again after the last. Words of an earlier, longer program stay behind the new
    // one.
    void Program(std::initializer_list<int32_t> program)
    {
        Script_State.Script_PC = 0;
        for (int32_t w : program)
            Script_Emit(w);
        Script_State.Script_PC = 0;
    }

    // A reference to the shared log, not a copy: it sees what later passes append, and a test that
    // steps again must clear it to see the new words alone.
    std::vector<int> &ran = Word_Log();
};

} // namespace

TEST(ActionQueue, RepeatedCodeQueuesOnceAndTakesInOrder)
{
    Action_Queue_Clear();
    Action_Queue_Add(3);
    Action_Queue_Add(5);
    Action_Queue_Add(3);
    EXPECT_EQ(Action_Queue.Count, 2);
    EXPECT_EQ(Action_Queue_Take(), 3);
    EXPECT_EQ(Action_Queue_Take(), 5);
    // An empty queue answers 0, so 0 means that no code is waiting.
    EXPECT_EQ(Action_Queue_Take(), 0);
}

TEST(ActionQueue, FullQueueKeepsTheFirstTwenty)
{
    Action_Queue_Clear();
    // The codes differ because a repeated one would be merged. The twenty-first is refused and
    // pushes no older code out.
    for (int code = 1; code <= 21; ++code)
        Action_Queue_Add(uint8_t(code));
    EXPECT_EQ(Action_Queue.Count, 20);
    for (int code = 1; code <= 20; ++code)
        EXPECT_EQ(Action_Queue_Take(), code);
    EXPECT_EQ(Action_Queue_Take(), 0);
}

TEST(ActionQueue, LinkLossEmptiesTheQueue)
{
    Engine_Reset();
    Action_Queue_Add(13);
    RxTx_On_Disconnected();
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_EQ(Action_Queue_Take(), 0);
}

TEST(LinkRuns, ConnectionStopsTheCalibrationRunsAndALostLinkReleasesThem)
{
    Engine_Reset();
    QStringList calls;
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, ACB_Start_Stop).WillByDefault([&calls] { calls << QStringLiteral("ACB_Start_Stop"); });
    ON_CALL(Fake_Calibration().Calibration_Link_Events, ADJ_Start_Stop).WillByDefault([&calls] { calls << QStringLiteral("ADJ_Start_Stop"); });
    ON_CALL(Fake_Calibration().Calibration_Link_Events, Runs_Link_Lost).WillByDefault([&calls] { calls << QStringLiteral("Runs_Link_Lost"); });
    RxTx_On_Connected();
    // The whole list is compared, so a call of ACB_Start_Stop or Runs_Link_Lost on connecting
    // would fail here too.
    EXPECT_EQ(calls, QStringList{QStringLiteral("ADJ_Start_Stop")}) << "a connection never starts or rebuilds an auto-calibration";
    calls.clear();
    RxTx_On_Disconnected();
    EXPECT_EQ(calls, QStringList{QStringLiteral("Runs_Link_Lost")});
    // The lambdas above hold a reference to the local list, so the fakes are reset before it goes
    // out of scope.
    Fakes_Reset();
    Engine_Reset();
}

TEST(LinkRuns, ANewerFirmwareIsLookedForOnlyWhenThePasswordLetIn)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        Engine_Reset();
        ON_CALL(Fake_Link_Window().Config_Transfer_Window, Controller_Locked).WillByDefault([locked] { return locked; });
        EXPECT_CALL(Service_Fakes().Loader_Link, LDR_Update_Check).Times(locked ? 0 : 1);
        RxTx_On_Connected();
        // Verified inside the loop, so that a wrong count is reported under its own row and the
        // next row starts counting afresh.
        testing::Mock::VerifyAndClearExpectations(&Service_Fakes().Loader_Link);
        RxTx_On_Disconnected();
        Fakes_Reset();
    }
    Engine_Reset();
}

TEST_F(SequencerTest, PollSendsOneRequestPerPassAndJumpsBack)
{
    Record(28);
    Record(29, true);
    Record(30);
    Program({28, 29, 30, 200, 0, 1});
    Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{28, 29}));
    EXPECT_FALSE(Link_Frames.Script_Stop_Flag);
    ran.clear();
    Script_Step();
    // The second pass resumes at 30, finds the queue empty at the idle word 200, jumps through 0,
    // 1 to position 1 and runs until 29 finishes a frame.
    EXPECT_EQ(ran, (std::vector<int>{30, 28, 29}));
}

TEST_F(SequencerTest, FalseConditionSkipsExactlyItsGuardedWords)
{
    Record(40);
    Record(41);
    Record(42, true);
    Script_Condition_Set(226, [] { return false; });
    // The operand counts itself: 3 guards the two words 40 and 41, and a false condition goes from
    // position 2 to 2 + 3 = 5, where 42 stands.
    Program({226, 3, 40, 41, 42});
    Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{42}));

    Script_Condition_Set(226, [] { return true; });
    ran.clear();
    Program({226, 3, 40, 41, 42});
    Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{40, 41, 42}));
}

// The injector adjustment's conditions as its cylinder loops read them: 222 holds when a further
// group (cylinder) was taken, 223 while the cylinder's sample is not in, 224 while the injector
// loop is off.
TEST_F(SequencerTest, AdjustmentConditionsHoldAsTheCylinderLoopsReadThem)
{
    Link_Words_Register();
    Record(40);
    Record(42, true);
    // Conditions 223 and 224 turn the routine's answer round, so 40 runs for them when the answer
    // is false. Operand 2 guards that one word.
    const struct
    {
        int condition;
        bool answer; // of the calibration's routine
        std::vector<int> ran;
    } rows[] = {{222, true, {40, 42}}, {222, false, {42}}, {223, false, {40, 42}},
                {223, true, {42}},     {224, false, {40, 42}}, {224, true, {42}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.condition << (r.answer ? " true" : " false"));
        const bool answer = r.answer;
        ON_CALL(Fake_Calibration().Calibration_Script_Conditions, ACB_Group_Next).WillByDefault([answer] { return answer; });
        ON_CALL(Fake_Calibration().Calibration_Script_Conditions, ADJ_Cylinder_Sample).WillByDefault([answer] { return answer; });
        ON_CALL(Fake_Calibration().Calibration_Script_Conditions, ADJ_Loop_Active).WillByDefault([answer] { return answer; });
        ran.clear();
        Program({r.condition, 2, 40, 42});
        Script_Step();
        EXPECT_EQ(ran, r.ran);
    }
}

TEST_F(SequencerTest, NegativeOperandTestsAgainAfterTheWordsBeforeIt)
{
    // Static, so that the lambda can count without a capture; it is set to 0 by hand because it
    // outlives the test.
    static int passes;
    passes = 0;
    Record(57, true);
    Record(58);
    Record(59, true);
    Script_Condition_Set(208, [] { return ++passes >= 3; });
    // While 208 is false the program goes from the operand at position 4 to 4 - 3 = 1, back to 57.
    // The third test holds, and the fourth step goes on to 59.
    Program({57, 58, 208, -3, 59});
    for (int i = 0; i < 4; ++i)
        Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{57, 58, 57, 58, 57, 58, 59}));
}

TEST_F(SequencerTest, LoopRepeatsTwoWordsEightTimesThenGoesOnFourWordsAfterIt)
{
    Record(26);
    Record(29, true);
    Record(112, true);
    // After the loop word 2 at position 3 come the distance back (2), the number of repeats (7)
    // and the running counter (0). Seven repeats after the first run make eight rounds, one per
    // step, and the ninth step reaches 112 at position 3 + 4 = 7.
    Program({26, 29, 2, 2, 7, 0, 112});
    for (int i = 0; i < 9; ++i)
        Script_Step();
    // The loop goes back to the word two before it and runs on from there.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 26), 8);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 29), 8);
    EXPECT_EQ(ran.back(), 112);
    EXPECT_EQ(Script_State.Script_Program[6], 0) << "the loop counter starts again at 0";
}

TEST_F(SequencerTest, ActionWord12ShowsTheScriptErrorOnce)
{
    Record(29, true);
    // Two error words in one pass: the first shows the message, the second must not stop the way
    // to 29.
    Program({12, 12, 29});
    Script_Step();
    EXPECT_TRUE(Script_State.Script_Error_Shown);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    EXPECT_TRUE(MSG_Text.startsWith(QStringLiteral("Error In Script\n\rScript number : 1\n\rScript : 12")))
        << MSG_Text.toStdString();
    EXPECT_EQ(ran, (std::vector<int>{29})) << "stepping goes on after the error";
    // With the message closed and the same words run again, a kind of None proves that no new
    // message came up.
    MSG_Close();
    Script_State.Script_PC = 0;
    Script_Step();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None) << "later errors are silent";
}

TEST_F(SequencerTest, CountDownOf3000msStartsAt30Tenths)
{
    Record(29, true);
    Program({7, 3000, 29});
    Script_Step();
    // The counter runs in tenths of a second: 3000 ms / 100 = 30.
    EXPECT_EQ(Script_State.Script_Counter, 30);
    EXPECT_FALSE(Script_State.Script_Count_Up);
    EXPECT_TRUE(Script_Counter_Running());
    Script_Counter_Stop();
}

// The wait of control word 5 and the count-down of control word 7 never run out early (a coarse
// timer may fire up to 5 % before its time).
TEST_F(SequencerTest, WaitAndCountDownNeverRunOutEarly)
{
    struct Case
    {
        int32_t word;
        int32_t ms;
    };
    const Case cases[] = {{5, 700}, {7, 700}, {5, 300}, {7, 300}};
    Record(29, true);
    for (const Case &c : cases) {
        Program({c.word, c.ms, 29});
        QElapsedTimer clock;
        // Started before the step, so the measured time covers the whole wait and cannot come out
        // shorter than it was.
        clock.start();
        Script_Step();
        const auto over = [&c] {
            return c.word == 5 ? !Script_Wait_Running() : Script_State.Script_Counter == 0;
        };
        ASSERT_TRUE(Wait_Until(over, std::chrono::milliseconds(c.ms) + Event_Timeout, "wait over"));
        // Taken in nanoseconds because whole milliseconds would round down: a full wait of 300 ms
        // has to reach 300,000,000 ns. The upper limit leaves 500 ms for a late timer.
        const qint64 ns = clock.nsecsElapsed();
        EXPECT_GE(ns, qint64(c.ms) * 1'000'000) << "word " << c.word << ", " << c.ms << " ms: over early";
        EXPECT_LE(ns, qint64(c.ms + 500) * 1'000'000) << "word " << c.word << ", " << c.ms << " ms";
        Script_Counter_Stop();
    }
}

TEST_F(SequencerTest, ProgramThatNeverFinishesAFrameEndsAsAScriptError)
{
    // An empty queue at the idle word and a jump back to it: nothing would ever stop the pass.
    Program({200, 0, 1});
    // The step returns because the sequencer itself gives up on a pass that finishes no frame.
    Script_Step();
    EXPECT_TRUE(Script_State.Script_Error_Shown);
}

TEST_F(SequencerTest, IdleWordStartsTheScriptOfAQueuedCode)
{
    Record(29, true);
    Record(114, true);
    Program({28, 29, 30, 200, 0, 1});
    // Empty routines for 28 and 30 keep the link's own ones from building frames, so 29 ends the
    // first pass and the second one gets through 30 to the idle word.
    Script_Word_Set(28, [] {});
    Script_Word_Set(30, [] {});
    Action_Queue_Add(15); // clear the error memory: 114, then the poll
    Script_Step();
    Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{29, 114}));
    // The script for code 15 was written over the poll from position 1, and its first word already
    // ran in the same pass that took the code.
    EXPECT_EQ(Script_State.Script_Program[1], 114);
}

TEST_F(SequencerTest, InnovationalCalibrationDropsOtherCodesAtTheIdleWord)
{
    Record(29, true);
    // Recorded as well, so that a script built for code 13 would show in the log if it reached
    // this word.
    Record(39, true);
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
    Settings.ACB_SCR_Type = QStringLiteral("Innovational");
    Program({29, 200, 0, 1});
    Action_Queue_Add(13);
    Script_Step();
    Script_Step();
    EXPECT_EQ(Action_Queue.Count, 0) << "13 was taken";
    EXPECT_EQ(ran, (std::vector<int>{29, 29})) << "and dropped: the poll went on";
}

TEST_F(SequencerTest, InnovationalCalibrationStillSavesAtTheIdleWord)
{
    Record(29, true);
    int saves = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Save_Waited).WillByDefault([&saves] { ++saves; });
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
    Settings.ACB_SCR_Type = QStringLiteral("Innovational");
    Program({29, 200, 0, 1});
    Action_Queue_Add(10);
    Script_Step();
    Script_Step();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ran, (std::vector<int>{29, 29})) << "saving builds no script: the poll goes on";
}

TEST_F(SequencerTest, ControlWordsJumpingInACircleAreAScriptError)
{
    Record(29, true);
    // The jump 0, 4 passes over the 29 at position 3, which would have ended the pass. Control
    // words that finish no frame must end in the script error and not hold the step for good.
    Program({0, 4, 29, 1, 0, 29});
    Script_Step();
    EXPECT_TRUE(Script_State.Script_Error_Shown);
}

TEST_F(SequencerTest, JumpOntoAControlWordRunsIt)
{
    // A restart at a script's first word, which sets the control word.
    Record(29, true);
    Program({0, 4, 29, 10, 77, 29});
    Script_Step();
    EXPECT_FALSE(Script_State.Script_Error_Shown);
    EXPECT_EQ(Link_Frames.Link_Control_Word, 77);
    EXPECT_EQ(ran, (std::vector<int>{29}));
    // Both 29s log the same number; the position tells that the one at 6 ran and the one at 3 was
    // jumped over.
    EXPECT_EQ(Script_State.Script_PC, 6);
}

TEST_F(SequencerTest, WordsPastTheEndOfTheProgramAreDroppedAndRunningOffItIsAScriptError)
{
    Script_State.Script_PC = 0;
    // The last place gets 120 and the five words after it are 121, so an overwritten last place
    // would be noticed.
    for (int i = 1; i <= Script_Size + 5; ++i)
        Script_Emit(i == Script_Size ? 120 : 121);
    EXPECT_EQ(Script_State.Script_PC, Script_Size);
    EXPECT_EQ(Script_State.Script_Program[Script_Size], 120) << "the words after the last place were dropped";
    // Two hundred words none of which finishes a frame: the pass ends at the program's end.
    Record(120);
    Record(121);
    Script_State.Script_PC = 0;
    Script_Step();
    // Each place ran exactly once: the pass neither wrapped round to the start nor read beyond the
    // last word.
    EXPECT_EQ(ran.size(), size_t(Script_Size));
    EXPECT_TRUE(Script_State.Script_Error_Shown);
}

TEST_F(SequencerTest, JumpBeforeTheFirstWordEndsThePassAsAScriptError)
{
    Record(29, true);
    // A jump takes its operand as a position counted from 1, so -3 lies before the program and the
    // 29 at position 3 is not reached.
    Program({0, -3, 29});
    Script_Step();
    EXPECT_TRUE(Script_State.Script_Error_Shown);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(Link_Frames.Script_Stop_Flag);
}
