// The serial-number block: decoding, the running time as shown, and the request that reads it.
#include "link/action_queue.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/serial_number.h"

#include <gtest/gtest.h>

namespace {

// Checks how a 16-byte block becomes the serial, date and running-time texts, how that time is
// displayed, and how the read that fetches the block is set up. Blocks are built as ten date
// characters, four serial bytes and two time bytes, both numbers high byte first. Results land in
// globals, so the tests seed or clear them where old contents could mislead a check.
QByteArray Block(const char *date, std::initializer_list<int> serial_and_time)
{
    // Exactly ten bytes are copied, so date must hold at least ten characters; the serial then
    // starts at offset 10 and the time at 14.
    QByteArray block(date, 10);
    for (int b : serial_and_time)
        block.append(char(b));
    return block;
}

} // namespace

TEST(SerialNumber, BlocksDecodeIntoSerialDateAndRunningTime)
{
    struct Case
    {
        const char *what;
        QByteArray block;
        bool found;
        const char *serial, *date, *time_text, *shown_time;
    };
    // 00 01 86 A1 is 100001, and 00 5A is 90 minutes, shown as 01:30:00. 05 DC is 1500 minutes,
    // more than a day, so the display stops at 23:59:59. All FF in the time empties only that
    // text; in the serial it rejects the whole block.
    const Case cases[] = {
        {"the controller's own", Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0x00, 0x5A}), true, "100001", "2019.05.14", "90", "01:30:00"},
        {"no running time", Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0xFF, 0xFF}), true, "100001", "2019.05.14", "", "00:00:00"},
        {"a day or more", Block("2021.11.30", {0x00, 0x00, 0x00, 0x07, 0x05, 0xDC}), true, "7", "2021.11.30", "1500", "23:59:59"},
        {"the largest serial", Block("2021.11.30", {0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00}), true, "4294967294", "2021.11.30", "0", "00:00:00"},
        {"no serial number", Block("2019.05.14", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x5A}), false, "", "", "", "00:00:00"},
        {"an erased block", QByteArray(16, char(0xFF)), false, "", "", "", "00:00:00"},
        {"a short block", Block("2019.05.14", {0x00, 0x01, 0x86, 0xA1, 0x00}), false, "", "", "", "00:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Texts of an earlier controller must not survive a block without a serial number.
        NUM_State.NUM_Serial_Text = QStringLiteral("1");
        NUM_State.NUM_Date_Text = QStringLiteral("2000.01.01");
        NUM_State.NUM_Time_Text = QStringLiteral("12");
        EXPECT_EQ(NUM_Block_Decode(c.block), c.found);
        EXPECT_EQ(NUM_State.NUM_Serial_Text, QLatin1String(c.serial));
        EXPECT_EQ(NUM_State.NUM_Date_Text, QLatin1String(c.date));
        EXPECT_EQ(NUM_State.NUM_Time_Text, QLatin1String(c.time_text));
        EXPECT_EQ(NUM_Time_Display(NUM_State.NUM_Time_Text), QLatin1String(c.shown_time));
    }
}

TEST(SerialNumber, ControlCharactersOfTheDateShowAsReplacement)
{
    QByteArray block = Block("2019.05.14", {0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    // Offset 4 is the date's first dot; the block is still accepted and only this character is
    // replaced.
    block[4] = '\n';
    ASSERT_TRUE(NUM_Block_Decode(block));
    EXPECT_EQ(NUM_State.NUM_Date_Text, QStringLiteral("2019\uFFFD05.14"));
}

TEST(SerialNumber, OpeningTheWindowQueuesTheReadOfTheFamilysBlock)
{
    for (bool byte_order : {false, true}) {
        SCOPED_TRACE(byte_order);
        Action_Queue_Clear();
        FW_Ident.FW_Byte_Order_Flag = byte_order;
        NUM_State = NUM_State_Class{};
        // A leftover serial proves that starting a read empties the old text.
        NUM_State.NUM_Serial_Text = QStringLiteral("100001");
        NUM_Read_Start();
        EXPECT_TRUE(NUM_State.NUM_Shown);
        EXPECT_TRUE(NUM_State.NUM_Serial_Text.isEmpty());
        EXPECT_EQ(Link_Frames.Memory_Address, byte_order ? 64608 : 64);
        EXPECT_EQ(Link_Frames.Memory_Count, 16);
        ASSERT_EQ(Action_Queue.Count, 1);
        // With one action queued, the entry sits in slot 1, not slot 0.
        EXPECT_EQ(Action_Queue.Slot[1], NUM_Read_Action);
    }
    // The loop ends with the byte order flag true, and these globals outlive the test, so defaults
    // are put back.
    Action_Queue_Clear();
    FW_Ident.FW_Byte_Order_Flag = false;
    NUM_State = NUM_State_Class{};
}
