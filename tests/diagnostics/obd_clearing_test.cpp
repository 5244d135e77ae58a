/*
 * Exercises the handling of a list of trouble codes to be cleared: stepping a code in the editor,
 * adding and deleting list entries, and passing changes on after a delay. Codes and their count
 * live in global structures that the list functions and the window share, with slot 1 as the first
 * entry. An edit restarts a single-shot timer, and its timeout puts an action into the queue where
 * the tests look for it. The fixtures therefore reset that shared state, and the window fixture
 * adds an identified controller and a window on top.
 */
#include "diagnostics/diagnostics_implementation_class.h"
#include "diagnostics/obd_clearing.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "diagnostics/dtc_text.h"
#include "diagnostics/form_obd_err_set.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/model_test_util.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Writes the slots directly, past the checks in OBD_Err_List_Add, so callers must give distinct
// codes and no more than 25. Slot 0 stays 0 because n is raised before each write.
void List_Set(std::initializer_list<std::uint16_t> codes)
{
    std::fill(std::begin(Decoders.OBD_ERR_Codes), std::end(Decoders.OBD_ERR_Codes), std::uint16_t(0));
    int n = 0;
    for (std::uint16_t code : codes)
        Decoders.OBD_ERR_Codes[++n] = code;
    Config_Object.OBD_ERR_Error = n;
}

// Queued entries start at Slot[1], so the search runs from Slot + 1 over Count elements; starting
// at Slot[0] would look at a place outside them and miss the last one.
bool Queued(std::uint8_t code)
{
    return std::count(Action_Queue.Slot + 1, Action_Queue.Slot + 1 + Action_Queue.Count, code) > 0;
}

int Queued_Count(std::uint8_t code)
{
    return int(std::count(Action_Queue.Slot + 1, Action_Queue.Slot + 1 + Action_Queue.Count, code));
}

// A controller of the big family with its own OBD link.
bool Identify_OBD_Model(const char *version = "5.85")
{
    // The version decides the outcome of the family checks: 5.85 counts as the big family, while
    // 3.75 is used further down for a controller without the clearing functions.
    model_test::Ident_Fields f;
    f.name = "BVflux6OBD";
    f.version = version;
    return model_test::Identify(f);
}

class OBD_Clearing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fresh configuration has to come before List_Set, which writes the code count into it
        // and would lose that to a later assignment.
        Config_Object = Config_Class{};
        Diagnostics_Implementation::Instance().OBD_Err_Clear_Defaults();
        List_Set({});
        Action_Queue_Clear();
        Diagnostics_Data.OBD_Command_Queue.clear();
        OBD_Err_State = OBD_Err_State_Class{};
        // The tests share one timer; a delay still running from an earlier test would look like a
        // new send.
        OBD_Err_Tx_Timer()->stop();
        Link_Connected = true;
        Link_Frames.Link_Control_Word = 0;
        DTC_Records_Clear();
    }
    void TearDown() override
    {
        OBD_Err_Tx_Timer()->stop();
        Link_Connected = false;
        OBD_Err_State = OBD_Err_State_Class{};
    }
};

// ---- Editor -----------------------------------------------------------------------------------------

TEST_F(OBD_Clearing, EditorStepsOneCharacterWithWrap)
{
    struct Row
    {
        const char *name;
        std::uint16_t word;
        OBD_Err_Char character;
        int step;
        const char *text;
    };
    // A step changes one character and carries nothing over: C0302 with its fourth character
    // stepped down becomes C03F2, the 3 staying as it is. Area and first digit turn within four
    // values, the other three characters within sixteen.
    const Row rows[] = {
        {"AreaUpFromUWrapsToP", 0xC000, OBD_Err_Char::Block, +1, "P0000"},
        {"AreaUpFromP", 0x0133, OBD_Err_Char::Block, +1, "C0133"},
        {"AreaDownFromPWrapsToU", 0x0133, OBD_Err_Char::Block, -1, "U0133"},
        {"FirstDigitUpFrom3WrapsTo0", 0x3ABC, OBD_Err_Char::Type, +1, "P0ABC"},
        {"FirstDigitDownFrom0WrapsTo3", 0x8123, OBD_Err_Char::Type, -1, "B3123"},
        {"ThirdUpFromFWrapsTo0", 0x0F21, OBD_Err_Char::Code_U, +1, "P0021"},
        {"FourthDownFrom0WrapsToF", 0x4302, OBD_Err_Char::Code_H, -1, "C03F2"},
        {"LastUp", 0x0139, OBD_Err_Char::Code_L, +1, "P013A"},
        {"LastUpFromFWrapsTo0", 0x013F, OBD_Err_Char::Code_L, +1, "P0130"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DTC_Text_Format(OBD_Err_Code_Step(row.word, row.character, row.step)), QString::fromLatin1(row.text));
    }
}

// ---- List -------------------------------------------------------------------------------------------

TEST_F(OBD_Clearing, AddingAListedCodeOrATwentySixthChangesNothing)
{
    List_Set({0x0133, 0x0300});
    EXPECT_FALSE(OBD_Err_List_Add(0x0300));
    EXPECT_FALSE(OBD_Err_List_Add(0x0000)); // a free slot holds 0: P0000 counts as listed
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 2);
    EXPECT_TRUE(OBD_Err_List_Add(0x0171));
    EXPECT_EQ(Decoders.OBD_ERR_Codes[3], 0x0171);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 3);

    List_Set({});
    // Fills the list to its limit with 0x0101 to 0x0119, 25 being 0x19. The new code 0x0200 is
    // then refused for lack of room, not as a duplicate.
    for (int n = 1; n <= 25; ++n)
        ASSERT_TRUE(OBD_Err_List_Add(std::uint16_t(0x0100 + n))) << n;
    EXPECT_FALSE(OBD_Err_List_Add(0x0200));
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 25);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[25], 0x0119);
}

TEST_F(OBD_Clearing, DeletingTheFirstOfThreeMovesTheOthersUp)
{
    List_Set({0x0133, 0x0300, 0x0171});
    EXPECT_FALSE(OBD_Err_List_Delete(4));
    EXPECT_FALSE(OBD_Err_List_Delete(0));
    EXPECT_TRUE(OBD_Err_List_Delete(1));
    EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x0300);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[2], 0x0171);
    // The slot freed at the end goes back to 0; a leftover 0x0171 would break the rule that free
    // slots hold 0.
    EXPECT_EQ(Decoders.OBD_ERR_Codes[3], 0);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 2);

    EXPECT_TRUE(OBD_Err_List_Clear());
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 0);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0);
    EXPECT_FALSE(OBD_Err_List_Clear()); // nothing listed
}

TEST_F(OBD_Clearing, CodesReadFromTheCarGoIntoTheListOnce)
{
    DTC_Record_Add(0x01, 0x33); // P0133
    DTC_Record_Add(0x43, 0x00); // C0300
    DTC_Record_Add(0x01, 0x33); // twice in the answer
    List_Set({0x4300});
    // Returns the number added, not the number read: of three records, C0300 is already listed and
    // the second P0133 repeats the first, which leaves one.
    EXPECT_EQ(OBD_Err_List_Add_Read(), 1);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 2);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[2], 0x0133);
}

// ---- Sending later ------------------------------------------------------------------------------------

TEST_F(OBD_Clearing, ARunOfEditsIsSentOnce700MsAfterTheLast)
{
    OBD_Err_State.Set_Filled = true;
    QTimer *timer = OBD_Err_Tx_Timer();
    EXPECT_TRUE(timer->isSingleShot());
    for (int edit = 0; edit < 3; ++edit) {
        OBD_Err_Send_Later();
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 700);
        EXPECT_FALSE(Queued(51)); // nothing goes while edits keep coming
    }
    // Called directly instead of waiting 700 ms, so the timer is still running at this point and
    // the handler itself must stop it.
    OBD_Err_Tx_Timeout(); // the timer runs out
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Queued_Count(51), 1);
}

TEST_F(OBD_Clearing, NothingIsSentUnconnectedOrBeforeTheWindowIsFilled)
{
    struct Row
    {
        const char *name;
        bool connected, filled;
    };
    for (const Row &row : {Row{"NotConnected", false, true}, Row{"NotFilled", true, false}}) {
        SCOPED_TRACE(row.name);
        Link_Connected = row.connected;
        OBD_Err_State.Set_Filled = row.filled;
        OBD_Err_Send_Later();
        EXPECT_FALSE(OBD_Err_Tx_Timer()->isActive());
    }
}

TEST_F(OBD_Clearing, CounterClearSendsControlWord256WhileConnected)
{
    Link_Connected = false;
    OBD_Err_Counter_Clear();
    EXPECT_EQ(Action_Queue.Count, 0);
    Link_Connected = true;
    OBD_Err_Counter_Clear();
    EXPECT_EQ(Link_Frames.Link_Control_Word, 256);
    EXPECT_TRUE(Queued(33));
}

// ---- The window ----------------------------------------------------------------------------------------

class OBD_Err_Set_Window : public OBD_Clearing
{
protected:
    void SetUp() override
    {
        OBD_Clearing::SetUp();
        // Identification comes after the base reset, which replaces the whole configuration, and
        // before the window is built. If it fails, the fatal check ends SetUp and the test body is
        // skipped, while TearDown still runs with an empty window pointer.
        ASSERT_TRUE(Identify_OBD_Model());
        Link_Connected = true;
        window = std::make_unique<TForm_OBD_Err_Set>();
        Form_OBD_Err_Set = window.get();
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the global doesn't point to a deleted form in
        // between.
        Form_OBD_Err_Set = nullptr;
        window.reset();
        OBD_Clearing::TearDown();
    }
    std::unique_ptr<TForm_OBD_Err_Set> window;
};

TEST_F(OBD_Err_Set_Window, ShowingFillsFromTheConfigurationAndSendsNothing)
{
    Config_Object.OBD_ERR_Clear_ON = true;
    Config_Object.OBD_ERR_Timer = 90;
    List_Set({0x0133, 0x0300});
    window->show();
    EXPECT_TRUE(OBD_Err_State.Set_Filled);
    EXPECT_TRUE(window->CheckBox_OBD_Err_Clr_On->isEnabled());
    EXPECT_TRUE(window->CheckBox_OBD_Err_Clr_On->isChecked());
    EXPECT_TRUE(window->RadioButton_OBD_Err_Sel->isChecked());
    EXPECT_EQ(window->SpinEditFloat_OBD_Err_TMR->Position(), 90);
    EXPECT_EQ(window->SpinEditFloat_OBD_Err_RPM->Position(), 1200);
    ASSERT_EQ(window->ListBox_OBD_Err_List->count(), 2);
    // List box rows count from 0 while code slots count from 1: row 1 shows slot 2.
    EXPECT_EQ(window->ListBox_OBD_Err_List->item(1)->text(), QStringLiteral("P0300"));
    EXPECT_EQ(window->Code_Panels[0]->text() + window->Code_Panels[4]->text(), QStringLiteral("P0"));
    // Filling the controls must not count as an edit, or opening the window would already schedule
    // a send.
    EXPECT_FALSE(OBD_Err_Tx_Timer()->isActive());
    window->hide();
    EXPECT_FALSE(OBD_Err_State.Set_Filled);
}

// A counter reply shows the clearings counted in the window while it is open, and only then.
TEST_F(OBD_Err_Set_Window, TheCounterShowsInTheOpenWindowOnly)
{
    window->Label_OBD_Err_CNT_Data->setText(QStringLiteral("-"));
    Config_Object.OBD_ERR_Counter = 7;
    Diagnostics_Implementation::Instance().OBD_Err_Counter_Show();
    EXPECT_EQ(window->Label_OBD_Err_CNT_Data->text(), QStringLiteral("-")) << "the closed window was written";
    window->show();
    // A new number, since showing the window may already have put 7 into the label; 12 can only
    // come from the second call.
    Config_Object.OBD_ERR_Counter = 12;
    Diagnostics_Implementation::Instance().OBD_Err_Counter_Show();
    EXPECT_EQ(window->Label_OBD_Err_CNT_Data->text(), QStringLiteral("12"));
}

TEST_F(OBD_Err_Set_Window, TheClearingSwitchStoresSendsLaterAndReadsTheCodes)
{
    window->show();
    window->CheckBox_OBD_Err_Clr_On->click();
    EXPECT_TRUE(Config_Object.OBD_ERR_Clear_ON);
    EXPECT_TRUE(window->SpinEditFloat_OBD_Err_TMR->isEnabled());
    EXPECT_TRUE(OBD_Err_Tx_Timer()->isActive());
    EXPECT_TRUE(Diagnostics_Data.OBD_Command_Queue.contains(97));
}

TEST_F(OBD_Err_Set_Window, TheTimerEditHoldsWhatOneByteCarries)
{
    window->show();
    // The stored value is held within 1 to 255 as the text changes: 600 becomes 255 and 0 becomes
    // 1, with no further confirmation by the user.
    window->SpinEditFloat_OBD_Err_TMR->setText(QStringLiteral("600"));
    EXPECT_EQ(Config_Object.OBD_ERR_Timer, 255);
    window->SpinEditFloat_OBD_Err_TMR->setText(QStringLiteral("0"));
    EXPECT_EQ(Config_Object.OBD_ERR_Timer, 1);
}

TEST_F(OBD_Err_Set_Window, EditorAddDescriptionAndAddToList)
{
    window->show();
    window->Code_Up[3]->click(); // P0010
    window->Code_Up[2]->click(); // P0110
    window->Code_Up[3]->click(); // P0120
    window->Code_Up[4]->click(); // P0121
    QString text;
    for (QLabel *panel : window->Code_Panels)
        text += panel->text();
    EXPECT_EQ(text, QStringLiteral("P0121"));
    EXPECT_EQ(window->Memo_OBD_Err_Description->toPlainText(), DTC_Description(0x0121));
    window->Button_OBD_Err_Add->click();
    window->Button_OBD_Err_Add->click();
    ASSERT_EQ(window->ListBox_OBD_Err_List->count(), 1);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x0121);

    DTC_Record_Add(0x03, 0x00); // P0300 read from the car
    window->Button_List_Errors->click();
    ASSERT_EQ(window->ListBox_OBD_Err_List->count(), 2);
    EXPECT_EQ(window->ListBox_OBD_Err_List->item(1)->text(), QStringLiteral("P0300"));
    EXPECT_TRUE(OBD_Err_Tx_Timer()->isActive());

    // A U code has no description.
    window->Code_Down[0]->click();
    // P steps down to U, giving U0121; the memo then shows a message in place of the empty
    // description.
    EXPECT_EQ(window->Memo_OBD_Err_Description->toPlainText(), LNG_Text(QStringLiteral("Label_OBD_Err_No_Found")));
}

TEST_F(OBD_Err_Set_Window, WithoutTheBigFamilyTheClearingAndListStayOff)
{
    // The fixture built the window for version 5.85, so the controls have to follow the model
    // identified by the time the window is shown.
    ASSERT_TRUE(Identify_OBD_Model("3.75"));
    window->show();
    EXPECT_FALSE(window->CheckBox_OBD_Err_Clr_On->isEnabled());
    EXPECT_FALSE(window->GroupBox_OBD_Err_Clr->isEnabled());
}

} // namespace
