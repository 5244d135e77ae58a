// The serial-number window: opening reads the block, the memory-block reply fills it, the usage
// log gets the serial number, and the Number menu follows the firmware level.
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/serial_number.h"
#include "link_ui/form_serial.h"
#include "link_ui/link_window.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds the 16 bytes of a reply: ten date characters, then four bytes of serial number and two of
// running time in minutes, high byte first. 00 01 86 A1 is 100001, and 00 5A is 90 minutes, shown
// as 01:30:00. Exactly ten bytes are read from date, so a shorter text must not be passed.
QByteArray Block(const char *date, std::initializer_list<int> serial_and_time)
{
    QByteArray block(date, 10);
    for (int b : serial_and_time)
        block.append(char(b));
    return block;
}

// The window's state lives in globals (NUM_State, Decoders, the action queue, FW_Ident), so both
// SetUp and TearDown put them back to their defaults. Otherwise a queued read or an old block
// would reach the next test.
class SerialWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        // Keeps the type and text of each log entry, so the tests can check both what was logged
        // and how often.
        ON_CALL(Service_Fakes().Connection_Services, Log_Event).WillByDefault([this](std::uint8_t type, const QString &text) {
            events.emplace_back(type, text);
            return true;
        });
        Settings = Settings_Class{};
        NUM_State = NUM_State_Class{};
        Action_Queue_Clear();
        FW_Ident = FW_Ident_Class{};
        form = std::make_unique<TForm_NUM>();
        // The fixture owns the window. The global is only a view of it for the program's code, so
        // TearDown has to clear it.
        Form_NUM = form.get();
    }
    void TearDown() override
    {
        form.reset();
        Form_NUM = nullptr;
        NUM_State = NUM_State_Class{};
        Decoders.NUM_Block_Bytes.clear();
        Action_Queue_Clear();
        FW_Ident = FW_Ident_Class{};
    }
    // Stands in for the arrival of the memory block: the bytes go where the decoder would leave
    // them, then the window's routine is called. The block must be stored first, as that routine
    // takes no argument.
    static void Reply(const QByteArray &block)
    {
        Decoders.NUM_Block_Bytes = block;
        Link_Window_Implementation().NUM_Block_Received();
    }
    // The order is serial number, date, running time, and the expected lists in the tests rely on
    // it.
    QStringList Shown() const
    {
        return {form->Label_NUM_Serial_Data->text(), form->Label_NUM_Date_Data->text(), form->Label_NUM_Time_Data->text()};
    }

    std::unique_ptr<TForm_NUM> form;
    std::vector<std::pair<std::uint8_t, QString>> events;
};

} // namespace

TEST_F(SerialWindow, OpeningReadsTheBlockAndShowsNothingUntilItComes)
{
    FW_Ident.FW_Byte_Order_Flag = true;
    Link_Window_Implementation().NUM_Show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(NUM_State.NUM_Shown);
    EXPECT_EQ(Link_Frames.Memory_Address, 64608);
    // Sixteen bytes are the whole block: 10 for the date, 4 for the serial number, 2 for the
    // running time.
    EXPECT_EQ(Link_Frames.Memory_Count, 16);
    ASSERT_EQ(Action_Queue.Count, 1);
    // The queue's slots count from 1, so the only action is in slot 1.
    EXPECT_EQ(Action_Queue.Slot[1], NUM_Read_Action);
    EXPECT_EQ(Shown(), QStringList({"", "", ""}));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Serial number"));
    EXPECT_EQ(form->Label_NUM_Serial->text(), QStringLiteral("Serial number"));
    EXPECT_EQ(form->Label_NUM_Date->text(), QStringLiteral("Production date"));
    EXPECT_EQ(form->Label_NUM_Time->text(), QStringLiteral("Running time"));
}

TEST_F(SerialWindow, TheReplyFillsTheWindowAndTheUsageLog)
{
    struct Case
    {
        const char *what;
        QByteArray block;
        QStringList shown;
        bool logged;
    };
    // Running time FF FF means none and shows as 00:00:00. 05 DC is 1500 minutes, or 25 hours,
    // more than the display holds, so it stops at 23:59:59. A serial number of four FF bytes
    // blanks all three texts and keeps the log silent, even with a valid date and time beside it.
    const Case cases[] = {
        {"the controller's own", Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0x00, 0x5A}), {"100001", "2019.05.14", "01:30:00"}, true},
        {"no running time", Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0xFF, 0xFF}), {"100001", "2019.05.14", "00:00:00"}, true},
        {"1500 minutes", Block("2020.02.29", {0x00, 0x00, 0x30, 0x39, 0x05, 0xDC}), {"12345", "2020.02.29", "23:59:59"}, true},
        // No serial number: nothing at all, not even a running time.
        {"no serial number", Block("2019.05.14", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x5A}), {"", "", ""}, false},
        {"an erased block", QByteArray(16, char(0xFF)), {"", "", ""}, false},
    };
    Link_Window_Implementation().NUM_Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One window and one log serve all cases. Without this the entries would add up, and the
        // blank cases would see those of the cases before.
        events.clear();
        Reply(c.block);
        EXPECT_EQ(Shown(), c.shown);
        ASSERT_EQ(events.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(events[0].first, 10);
            EXPECT_EQ(events[0].second, c.shown[0]);
        }
    }
}

// The labels depend on NUM_Shown, while the stored serial text and the log entry do not. A reply
// that comes after the window was closed is therefore still recorded.
TEST_F(SerialWindow, AClosedWindowIsNotFilledButTheSerialIsStillLogged)
{
    Link_Window_Implementation().NUM_Show();
    form->close();
    EXPECT_FALSE(NUM_State.NUM_Shown);
    Reply(Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0x00, 0x5A}));
    EXPECT_EQ(Shown(), QStringList({"", "", ""}));
    EXPECT_EQ(NUM_State.NUM_Serial_Text, QStringLiteral("100001"));
    EXPECT_EQ(events.size(), 1u);

    // Opened again: the texts of the earlier reply are cleared until the block comes again.
    Link_Window_Implementation().NUM_Show();
    EXPECT_EQ(Shown(), QStringList({"", "", ""}));
    // Another number than before, 100002, so a text left over from the first reply cannot pass.
    Reply(Block("2019.05.14", {0x00, 0x01, 0x86, 0xA2, 0x00, 0x5A}));
    EXPECT_EQ(Shown()[0], QStringLiteral("100002"));
}

// The level is the last two digits of the version: 575 gives 75 and hides the item, while 576 and
// 376 give 76 and 699 gives 99, which show it. The hundreds play no part.
TEST_F(SerialWindow, NumberMenuFollowsFirmwareLevel76)
{
    auto main_form = Main_Window_Open();
    Link_Window_Attach(main_form.get());
    for (int version : {575, 576, 376, 699}) {
        SCOPED_TRACE(version);
        FW_Ident.FW_Version_Number = version;
        Link_Window_Implementation().Menu_Number_Visible();
        EXPECT_EQ(main_form->Menu_Number->isVisible(), version % 100 >= 76);
    }
    // Detached before the window is closed, so the last call finds no main window and must return
    // without touching a menu.
    Link_Window_Attach(nullptr);
    Main_Window_Close(main_form);
    Link_Window_Implementation().Menu_Number_Visible(); // no main window: nothing to do
}
