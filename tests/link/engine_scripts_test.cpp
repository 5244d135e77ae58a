// The link's scripts as the sequencer runs them: the status poll by firmware, the send of one
// changed parameter, and the words of the action codes.
#include "link/engine_test_util.h"
#include "link/diagnostics_data.h"
#include "link/sequencer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine_test;

namespace {

// Checks the word programs that the link's script builders leave in Script_State.Script_Program,
// and runs some of them through Script_Step to see which words are reached. The program is global
// and counted from 1, so this helper copies it from word 1 up to and including the closing pair 8,
// 4 or 0, 1; words that a longer script left behind that pair stay out of the comparison. The
// fixture resets the engine before and after each test, because the builders, the action queue and
// the word log share global state.
std::vector<int32_t> Program_Words()
{
    std::vector<int32_t> words;
    for (int i = 1; i <= Script_Size; ++i) {
        words.push_back(Script_State.Script_Program[i]);
        // Every script of the link ends with a call of the poll or a jump back.
        if (i >= 2 && ((Script_State.Script_Program[i - 1] == 8 && Script_State.Script_Program[i] == 4)
                       || (Script_State.Script_Program[i - 1] == 0 && Script_State.Script_Program[i] == 1)))
            break;
    }
    return words;
}

class ScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override { Engine_Reset(); }
    void TearDown() override { Engine_Reset(); }
};

} // namespace

TEST_F(ScriptsTest, PollOfALevel70ControllerWithTheOBDModuleSkipsTheMapReads)
{
    ASSERT_TRUE(model_test::Identify_Version(570));
    ASSERT_TRUE(FW_Level_70());
    ASSERT_TRUE(FW_Ident.FW_OBD_Module_Flag);
    Script_Status_Polling();
    EXPECT_EQ(Script_State.Script_PC, 1);
    // Operand 4 of condition 230 counts itself, so it guards three words: 10, its value 128, and
    // 113. The second 28, ahead of 206, does not appear in the lists expected below level 70.
    EXPECT_EQ(Program_Words(), (std::vector<int32_t>{28, 29, 30, 230, 4, 10, 128, 113, 90, 91, 28, 206, 3, 41, 42,
                                                     204, 3, 77, 78, 200, 0, 1}));
}

TEST_F(ScriptsTest, PollBelowLevel70ReadsTheOBDStatusOnlyForTheFifthLambdaType)
{
    ASSERT_TRUE(model_test::Identify_Version(365));
    Config_Object.Liambda_Type = LS_Type_Names.value(5);
    Script_Status_Polling();
    EXPECT_EQ(Program_Words(), (std::vector<int32_t>{28, 29, 30, 230, 4, 10, 128, 113, 90, 91, 206, 3, 41, 42, 204, 3,
                                                     77, 78, 200, 0, 1}));
    Config_Object.Liambda_Type = LS_Type_Names.value(1);
    // The second build starts again at word 1 and comes out two words shorter, without 90 and 91.
    Script_Status_Polling();
    EXPECT_EQ(Program_Words(), (std::vector<int32_t>{28, 29, 30, 230, 4, 10, 128, 113, 206, 3, 41, 42, 204, 3, 77, 78,
                                                     200, 0, 1}));
}

TEST_F(ScriptsTest, ChangedParameterIsAnnouncedAndSentWithItsFollowUps)
{
    CFG_Pending_ID = 66;
    Script_Send_Params();
    EXPECT_EQ(Program_Words(), (std::vector<int32_t>{23, 36, 20, 8, 4}));
    EXPECT_EQ(Param_ID_List.Count, 3); // 66, its follow-up 68 and the car ID 95
    EXPECT_EQ(Link_Frames.Link_Next_Length, 12);
}

TEST_F(ScriptsTest, SendingTheRPMTableWithNoChunkReadySendsOnlyTheEnding)
{
    // The idle word 200 at position 1 takes code 18 from the queue, and its script is built over
    // this three-word program. Word 20 gets an empty routine so that it finishes no frame of its
    // own.
    Action_Queue_Add(18);
    Script_State.Script_Program[1] = 200;
    Script_State.Script_Program[2] = 0;
    Script_State.Script_Program[3] = 1;
    Script_Word_Set(20, [] {});
    // After the ending the poll's first request is the only frame built.
    Script_State.Script_PC = 0;
    Script_Step();
    EXPECT_TRUE(Link_Frames.Link_Frame_Ready);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 35);
    EXPECT_EQ(Script_State.Script_Program[1], 28) << "the poll was built again";
}

TEST_F(ScriptsTest, ConnectScriptBelowLevel76SkipsTheSerialNumberReads)
{
    Connect_Script_Build();
    EXPECT_TRUE(Scripts_State.Connect_Script_Running);
    EXPECT_EQ(Script_State.Script_Program[11], 226);
    EXPECT_EQ(Script_State.Script_Program[12], 4);
    EXPECT_EQ(Script_State.Script_Program[16], 108);
    EXPECT_EQ(Script_State.Script_Program[70], 8);
    EXPECT_EQ(Script_State.Script_Program[71], 4);
    // Condition 226 false (no controller yet): the pass goes from position 11 straight to 16.
    const std::vector<int> &ran = Word_Log();
    // Of these words 49 alone ends the pass. 105 to 107 are recorded too, so the log would show
    // them if the condition let them run.
    for (int w : {105, 106, 107, 108, 49})
        Word_Record_Set(w, w == 49);
    // A step moves on before it reads, so 10 starts the pass at position 11. The false condition
    // then goes to 12 + 4 = 16, counted from its operand.
    Script_State.Script_PC = 10;
    Script_Step();
    EXPECT_EQ(ran, (std::vector<int>{108, 49}));
}

TEST_F(ScriptsTest, PollOfAnOBDModelSendsWhileARequestIsPendingAndReadsWhileAnAnswerIsReady)
{
    model_test::Ident_Fields f;
    f.name = "BVflux6OBD";
    f.version = "6.87";
    ASSERT_TRUE(model_test::Identify(f));
    ASSERT_FALSE(FW_Ident.FW_OBD_Module_Flag);
    Script_Status_Polling();
    EXPECT_EQ(Program_Words(), (std::vector<int32_t>{28, 29, 30, 230, 4, 10, 128, 113, 90, 91, 217, 4, 84, 83, 85, 218,
                                                     3, 86, 87, 28, 206, 3, 41, 42, 204, 3, 77, 78, 220, 3, 99, 100,
                                                     200, 0, 1}));

    // The two guarded groups on the link's own conditions, one flag each.
    const struct
    {
        const char *name;
        bool pending, ready;
        std::vector<int> ran;
    } rows[] = {
        {"neither", false, false, {42}},
        {"request pending", true, false, {84, 83, 85, 42}},
        {"answer ready", false, true, {86, 87, 42}},
        {"both", true, true, {84, 83, 85, 86, 87, 42}},
    };
    for (int w : {83, 84, 85, 86, 87})
        Word_Record_Set(w);
    // Word 42 closes the short program below and finishes the frame. With both flags clear, 217
    // goes to position 2 + 4 = 6 and 218 to 7 + 3 = 10, where 42 stands.
    Word_Record_Set(42, true);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Diagnostics_Data.OBD_Send_Pending = row.pending;
        Diagnostics_Data.OBD_Answer_Ready = row.ready;
        Word_Log().clear();
        Script_State.Script_PC = 0;
        for (int32_t w : {217, 4, 84, 83, 85, 218, 3, 86, 87, 42})
            Script_Emit(w);
        // Script_Emit left the position at 10, the last word written; back at 0, the pass begins
        // at word 1.
        Script_State.Script_PC = 0;
        Script_Step();
        EXPECT_EQ(Word_Log(), row.ran);
    }
    Diagnostics_Data.OBD_Send_Pending = false;
    Diagnostics_Data.OBD_Answer_Ready = false;
}
