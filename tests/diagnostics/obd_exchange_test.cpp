/*
 * Drives the OBD command exchange without a link: a test sets the shared globals, writes a reply
 * straight into the receive buffer, calls the send or decode step and reads the globals back. A
 * command goes from the queue into a request frame, and the decoder then checks the reply, takes
 * the data, drops the command and decides what is asked next. Because queue, flags, frames,
 * settings, supported table and timer are shared by the whole process, the fixture resets them
 * before each of its tests. The two tests at the end need no frames and check the limits put on
 * settings, directly and through the parameter file.
 */
#include "diagnostics/diagnostics_implementation_class.h"
#include "diagnostics/obd_exchange.h"

#include "core/diagnostics_interface.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/dtc_text.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "support/wait_until.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Hands out a reference, so a test can assign a whole queue. Such an assignment bypasses
// OBD_Command_Queue_Push, with its duplicate and range checks, and leaves OBD_Send_Pending as it
// was.
QList<std::int32_t> &Queue() { return Diagnostics_Data.OBD_Command_Queue; }

// A clean exchange: empty queue, both flags down, every command supported, the rows at their
// defaults, loop and clearing off, a big-family controller of level 87.
class OBD_Exchange_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Queue().clear();
        Diagnostics_Data.OBD_Send_Pending = false;
        Diagnostics_Data.OBD_Answer_Ready = false;
        OBD_Exchange = OBD_Exchange_State();
        // Rows are numbered from 1, so the first array element is left alone here.
        for (int n = 1; n <= 8; ++n)
            OBD_Scan_Rows[std::size_t(n)] = OBD_Scan_Row{true, OBD_Row_Default_Commands[std::size_t(n)]};
        Settings.OBD_Complex_Loop = false;
        Settings.OBD_Complex_Data = 3;
        Settings.OBD_Max_Types = 8;
        Config_Object.OBD_ERR_Clear_ON = false;
        FW_Ident.FW_Version_Number = 687;
        FW_Ident.FW_Byte_Order_Flag = true;
        std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
        // The transmit frame is filled with a value other than zero so that a zero expected in it,
        // such as the two bytes after the request "03", must really have been written by the
        // builder.
        std::memset(Link_Frames.Link_Tx_Frame, 0xEE, sizeof Link_Frames.Link_Tx_Frame);
        Link_Frames.Link_Sent_Frame[0] = Link_Address_App;
        // These lengths count only the data. Address, command and sum add three bytes, so a
        // command 64 reply takes 35 bytes and a command 62 reply 39.
        Link_Frames.Reply_Length_64 = 32;
        Link_Frames.Reply_Length_62 = 36;
        OBD_Composite_Timer()->stop();
        DTC_Records_Clear();
    }
    void TearDown() override
    {
        // A timer left running could fire in the event loop of a later test and put a command into
        // its queue.
        OBD_Composite_Timer()->stop();
        Queue().clear();
        FW_Ident = FW_Ident_Class();
    }

    // Puts the answer text into a command 64 reply as the controller sends it: the text padded
    // with zeros to the announced length, then the sum.
    static void Answer(const QByteArray &text)
    {
        std::uint8_t *r = Link_Frames.Link_Rx_Frame;
        r[0] = Link_Address_App;
        r[1] = 64;
        // The length is read at the time of the call, so a test that needs a longer reply must
        // raise Reply_Length_64 first; text beyond the length is cut off without notice.
        const int length = Link_Frames.Reply_Length_64;
        for (int i = 0; i < length; ++i)
            r[2 + i] = i < text.size() ? std::uint8_t(text[i]) : 0;
        // With a length of 32 the text fills bytes 2 to 33, the sum covers bytes 0 to 33 and
        // stands in byte 34, and 35 bytes count as received.
        r[2 + length] = Link_Sum(r, 2 + length);
        Link_Frames.Link_Rx_Expected = std::uint8_t(length + 3);
    }

    // Gives a braced list a type. The comparison macros cannot deduce one from bare braces, and
    // commas inside bare braces would split the macro's arguments.
    static QList<std::int32_t> Queued(std::initializer_list<std::int32_t> list) { return QList<std::int32_t>(list); }
};

TEST_F(OBD_Exchange_Test, QueueTakesEachCommandOnceAndAtMostTwenty)
{
    OBD_Command_Queue_Push(5);
    EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);
    OBD_Command_Queue_Push(5);
    EXPECT_EQ(Queue(), Queued({5}));
    // Command 5 already holds one place, so 10 to 28 take the other nineteen and 29 is the first
    // one turned away.
    for (int c = 10; c < 40; ++c)
        OBD_Command_Queue_Push(c);
    ASSERT_EQ(Queue().size(), OBD_Queue_Max);
    EXPECT_EQ(Queue().last(), 28); // the 21st distinct command and those after it were dropped
    EXPECT_FALSE(Queue().contains(29));
    // Numbers outside the table are not commands.
    Queue().clear();
    // Both ends are tried: the numbers run from 0 to 98, so -1 and 99 are the nearest values
    // outside.
    OBD_Command_Queue_Push(-1);
    OBD_Command_Queue_Push(99);
    EXPECT_TRUE(Queue().isEmpty());
}

// A typed request takes precedence over the head of the queue, unless it holds only blanks. A PID
// goes out as two lower-case hex digits after the service, so command 12 becomes "010c"; commands
// 97 and 98 have no PID and leave the last two bytes zero.
TEST_F(OBD_Exchange_Test, RequestFramesCarryTheHeadOrTheTypedRequest)
{
    const struct
    {
        const char *name;
        int head;                 // -1: nothing queued
        const char *typed;        // nullptr: no typed request
        std::array<std::uint8_t, 4> request;
    } rows[] = {
        {"service 01 PID 0C", 12, nullptr, {'0', '1', '0', 'c'}},
        {"service 03", 97, nullptr, {'0', '3', 0, 0}},
        {"service 04", 98, nullptr, {'0', '4', 0, 0}},
        {"typed request", 12, "0902", {'0', '9', '0', '2'}},
        {"typed request of two", 12, "03", {'0', '3', 0, 0}},
        {"typed blanks send the head", 12, "    ", {'0', '1', '0', 'c'}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Queue().clear();
        if (row.head >= 0)
            OBD_Command_Queue_Push(row.head);
        OBD_Exchange.Manual_Request = row.typed != nullptr;
        OBD_Exchange.Manual_Bytes = row.typed ? QByteArray(row.typed) : QByteArray();
        // Raised beforehand so that the check below proves the send lowers it. OBD_Send_Pending is
        // up already, from the push.
        Diagnostics_Data.OBD_Answer_Ready = true;
        Diagnostics_Implementation::Instance().OBD_Request_Send();
        const std::uint8_t *f = Link_Frames.Link_Tx_Frame;
        // Seven bytes are the address, the command, four request characters and the sum over the
        // first six.
        EXPECT_EQ(Link_Frames.Link_Tx_Length, 7);
        EXPECT_EQ(f[0], Link_Address_App);
        EXPECT_EQ(f[1], 63);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f[2 + i], row.request[std::size_t(i)]) << "byte " << i;
        EXPECT_EQ(f[6], Link_Sum(f, 6));
        // Three bytes are just address, command and sum: the reply to the request carries no data,
        // and the answer text has to be fetched with command 64.
        EXPECT_EQ(Link_Frames.Link_Rx_Expected, 3);
        EXPECT_FALSE(Diagnostics_Data.OBD_Send_Pending);
        EXPECT_FALSE(Diagnostics_Data.OBD_Answer_Ready);
    }

    // The announcement of the next write and the two read requests.
    Link_Frames.Link_Next_Length = 7;
    // The length of the frame to come is announced high byte first, so 7 is sent as 0 and 7.
    Diagnostics_Implementation::Instance().OBD_Request_Announce();
    EXPECT_EQ(Link_Frames.Link_Tx_Length, 5);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 49);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[2], 0);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[3], 7);
    // The expected size follows the announced reply length plus three. The number 64 is looked for
    // in bytes 1 and 2 of this request, but 62 in bytes 1 and 3 of the status request.
    Diagnostics_Implementation::Instance().OBD_Answer_Read();
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 64);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[2], 64);
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, 32 + 3);
    Diagnostics_Implementation::Instance().OBD_Status_Read();
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 62);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[3], 62);
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, 36 + 3);
}

// A refused answer leaves its command at the head, so it is asked again; a taken one removes it
// even when the data is unusable. Among these rows only the texts without a carriage return are
// refused. NO DATA, garbled digits, a missing prompt and a text too short are taken with four zero
// bytes, so one unanswerable command cannot hold up the rest.
TEST_F(OBD_Exchange_Test, AnswersAreCheckedAndTheirDataTaken)
{
    const struct
    {
        const char *name;
        int head;
        QByteArray text;
        bool popped;
        OBD_Data_Bytes bytes;
    } rows[] = {
        {"two-byte PID", 12, "010C\r41 0C 1A F8 \r\r>", true, {0x1A, 0xF8, 0, 0}},
        {"one-byte PID", 5, "0105\r41 05 7B \r\r>", true, {0x7B, 0, 0, 0}},
        {"four-byte PID", 0x24, "0124\r41 24 01 02 03 04 \r\r>", true, {1, 2, 3, 4}},
        {"lower-case digits", 12, "010c\r41 0c 0b b8 \r\r>", true, {0x0B, 0xB8, 0, 0}},
        {"no carriage return", 12, "010C 41 0C 1A F8 >", false, {}},
        {"nothing at all", 12, "", false, {}},
        {"NO DATA", 12, "010C\rNO DATA\r\r>", true, {}},
        {"garbled bytes", 12, "010C\r41 0C 1G ZZ \r\r>", true, {}},
        {"no prompt", 12, "010C\r41 0C 1A F8 \r\r", true, {}},
        {"too short for the data", 12, "\r>", true, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Queue().clear();
        OBD_Command_Queue_Push(row.head);
        // The second command shows that at most one entry is removed per answer, and it keeps the
        // queue from running empty, which would bring in the refill rules.
        OBD_Command_Queue_Push(33);
        // Nonzero leftovers make the zero rows meaningful: a taken answer without data must clear
        // the bytes of the previous one.
        OBD_Exchange.Answer_Bytes = {9, 9, 9, 9};
        Diagnostics_Data.OBD_Answer_Ready = true;
        Answer(row.text);
        Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
        EXPECT_FALSE(Diagnostics_Data.OBD_Answer_Ready);
        EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);
        EXPECT_EQ(Queue(), row.popped ? Queued({33}) : Queued({row.head, 33}));
        EXPECT_EQ(OBD_Exchange.Last_Answer_Refused, !row.popped);
        if (row.popped) {
            EXPECT_EQ(OBD_Exchange.Answer_Bytes.A, row.bytes.A);
            EXPECT_EQ(OBD_Exchange.Answer_Bytes.B, row.bytes.B);
            EXPECT_EQ(OBD_Exchange.Answer_Bytes.C, row.bytes.C);
            EXPECT_EQ(OBD_Exchange.Answer_Bytes.D, row.bytes.D);
        }
    }
}

TEST_F(OBD_Exchange_Test, ParserReadsOnlyTheBytesReceived)
{
    // The carriage return and the prompt lie beyond the bytes received: refused, nothing read there.
    Answer("010C\r41 0C 1A F8 \r\r>");
    std::uint8_t *r = Link_Frames.Link_Rx_Frame;
    // Thirty bytes cover the whole 20-character answer, so its carriage returns and prompt are
    // gone and the only ones left are those placed at 120 and 121.
    std::memset(r + 2, 'x', 30);
    r[120] = '\r';
    r[121] = '>';
    OBD_Command_Queue_Push(12);
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Last_Answer_Refused);
    EXPECT_EQ(Queue(), Queued({12}));
    // An announced length beyond the received bytes does not widen the search either.
    Link_Frames.Reply_Length_64 = 200;
    // The announced 200 bytes would reach past index 121, but only 35 bytes count as received, and
    // that smaller number has to bound the search.
    Link_Frames.Link_Rx_Expected = 35;
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Last_Answer_Refused);
    // The result is the position just after the prompt, or 0 when there is none in the span: with
    // the prompt at index 121 the longer span gives 122.
    EXPECT_EQ(OBD_Answer_End(std::span<const std::uint8_t>(r, 35)), 0);
    EXPECT_EQ(OBD_Answer_End(std::span<const std::uint8_t>(r, 122)), 122);
}

// When the last command leaves, the decoder refills the queue: first the composite command if the
// loop is on, then 97 if clearing is on. The order matters to the comparison.
TEST_F(OBD_Exchange_Test, EmptyQueueRequeuesTheCompositeCommandAndTheCodes)
{
    Settings.OBD_Complex_Loop = true;
    Settings.OBD_Complex_Data = 0x1C;
    Config_Object.OBD_ERR_Clear_ON = true;
    OBD_Command_Queue_Push(12);
    Answer("010C\r41 0C 1A F8 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_EQ(Queue(), Queued({0x1C, 97}));
    EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);

    // Loop and clearing off: the queue runs empty and nothing is pending.
    Settings.OBD_Complex_Loop = false;
    Config_Object.OBD_ERR_Clear_ON = false;
    // The reply from the first half is still in the receive buffer and is decoded again. The
    // pending flag is still up from before, so finding it down shows that the decoder lowered it.
    Queue() = Queued({12});
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(Queue().isEmpty());
    EXPECT_FALSE(Diagnostics_Data.OBD_Send_Pending);
}

// Bits count from the top of byte A, which stands for the PID after the one asked. 0xBE is 1011
// 1110, giving 1 and 3 to 7; 0x18 in byte B gives 12 and 13; the lowest bit of D gives 32. That
// last bit is itself the next bitmap PID, so it decides whether the scan goes on.
TEST_F(OBD_Exchange_Test, SupportedPidBitmapsLeadThroughTheScan)
{
    // PID 0x00: 0x01, 0x03-0x07, 0x0C, 0x0D and 0x20 (D bit 0) supported.
    OBD_Command_Queue_Push(0);
    Answer("0100\r41 00 BE 18 00 01 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Supported[1]);
    EXPECT_FALSE(OBD_Exchange.Supported[2]);
    EXPECT_TRUE(OBD_Exchange.Supported[7]);
    EXPECT_FALSE(OBD_Exchange.Supported[8]);
    EXPECT_TRUE(OBD_Exchange.Supported[12]);
    EXPECT_TRUE(OBD_Exchange.Supported[13]);
    EXPECT_FALSE(OBD_Exchange.Supported[14]);
    EXPECT_TRUE(OBD_Exchange.Supported[32]);
    // Queued by the decoder, not by the test: the next answer is decoded with this entry as its
    // head.
    EXPECT_EQ(Queue(), Queued({32}));
    EXPECT_FALSE(OBD_Composite_Timer()->isActive());

    // PID 0x20: 0x21 and 0x40 supported: 64 comes next.
    Answer("0120\r41 20 80 00 00 01 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Supported[33]);
    EXPECT_FALSE(OBD_Exchange.Supported[34]);
    EXPECT_EQ(Queue(), Queued({64}));

    // PID 0x40: 0x42 and 0x51 supported; the scan ends with the lists, the codes and the timer.
    Answer("0140\r41 40 40 00 80 00 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Supported[0x42]);
    EXPECT_TRUE(OBD_Exchange.Supported[0x51]);
    EXPECT_FALSE(OBD_Exchange.Supported[0x41]);
    EXPECT_EQ(Queue(), Queued({97}));
    EXPECT_TRUE(OBD_Composite_Timer()->isActive());
    // Supported PIDs 0x01, 0x03 and 0x51 go to the composite list instead, and 0x20 appears in
    // neither, as it only leads to the next bitmap.
    EXPECT_EQ(OBD_Exchange.Command_List, QList<int>({4, 5, 6, 7, 12, 13, 0x21, 0x42, 97}));
    EXPECT_EQ(OBD_Exchange.Composite_List, QList<int>({0x01, 0x03, 0x51}));
}

// Same bitmap as the first one in the scan test except for the last bit, so a single answer must
// finish the scan: codes queued, timer started.
TEST_F(OBD_Exchange_Test, WithoutTheNextBlockTheScanEndsAtOnce)
{
    OBD_Command_Queue_Push(0);
    Answer("0100\r41 00 BE 18 00 00 \r\r>"); // D bit 0 clear: 0x20 not supported
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_EQ(Queue(), Queued({97}));
    EXPECT_TRUE(OBD_Composite_Timer()->isActive());
    EXPECT_FALSE(OBD_Exchange.Supported[32]);
    EXPECT_FALSE(OBD_Exchange.Command_List.contains(32));
}

TEST_F(OBD_Exchange_Test, CommandListsLeaveOutTheBitCodedAndServicePids)
{
    OBD_Supported_Reset();
    OBD_Command_Lists_Build();
    // Of the numbers 1 to 98, sixteen are missing: the fifteen tried in the loop below and 98,
    // which leaves 82.
    EXPECT_EQ(OBD_Exchange.Command_List.size(), 98 - 16); // 17 left out, 0 is never listed
    EXPECT_TRUE(OBD_Exchange.Command_List.contains(97));
    EXPECT_FALSE(OBD_Exchange.Command_List.contains(98));
    for (int n : {0x01, 0x02, 0x03, 0x12, 0x13, 0x1C, 0x1D, 0x1E, 0x20, 0x40, 0x41, 0x4F, 0x51, 0x5F, 0x60}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(OBD_Exchange.Command_List.contains(n));
    }
    EXPECT_EQ(OBD_Exchange.Composite_List, QList<int>({0x01, 0x03, 0x12, 0x1C, 0x41, 0x51}));
}

TEST_F(OBD_Exchange_Test, CompositeTimerQueuesTheChosenCommandOnce)
{
    QTimer *timer = OBD_Composite_Timer();
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), OBD_Composite_Interval_Ms);
    Settings.OBD_Complex_Loop = true;
    Settings.OBD_Complex_Data = 0x03;
    timer->start();
    // Called directly while the timer runs, to show that the handler stops it by itself, without
    // relying on the single-shot setting.
    OBD_Composite_Timer_Fire();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Queue(), Queued({0x03}));
    Queue().clear();
    Settings.OBD_Complex_Loop = false;
    OBD_Composite_Timer_Fire();
    EXPECT_TRUE(Queue().isEmpty());

    // Run by the event loop: it fires once.
    Settings.OBD_Complex_Loop = true;
    // Shortened so the event loop gets there at once. The timer object is shared and SetUp does
    // not restore its interval, so it must be put back before the test ends.
    timer->setInterval(1);
    timer->start();
    EXPECT_TRUE(Wait_Until([] { return !Queue().isEmpty(); }, Event_Timeout, "composite timer fired"));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Queue(), Queued({0x03}));
    timer->setInterval(OBD_Composite_Interval_Ms);
    Queue().clear();

    // A decoded text stops the timer while it writes and starts it again.
    OBD_Supported_Reset();
    // The name in front of a text is looked up through the composite list, and the fixture's fresh
    // state has not had its lists built.
    OBD_Command_Lists_Build();
    Queue() = Queued({0x03});
    Answer("0103\r41 03 02 00 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    // It was found stopped after firing above, so a running timer here can only have been started
    // by the decoder.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(OBD_Exchange.Info_Text, LNG_Text_Or_Key(QStringLiteral("OBD_Command_03")) + QStringLiteral(" : \n\r")
                                          + LNG_Text_Or_Key(QStringLiteral("OBD_Command_03_02")));
    Queue() = Queued({0x1C});
    // 0x16 has no text of its own, so the reserved text is expected.
    Answer("011C\r41 1C 16 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Info_Text.endsWith(LNG_Text_Or_Key(QStringLiteral("MSG_Reserved"))));
    Queue() = Queued({0x01});
    // The four bytes are read as one word with A on top, and the text keys carry the masks. 0x83
    // has the top bit set, which selects the text ending in _1, and its lower seven bits give the
    // number 3.
    Answer("0101\r41 01 83 07 65 00 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_TRUE(OBD_Exchange.Info_Text.startsWith(LNG_Text_Or_Key(QStringLiteral("OBD_Command_01")) + QStringLiteral(" : \n\r")
                                                  + LNG_Text_Or_Key(QStringLiteral("OBD_Command_01_80000000_1"))))
        << qPrintable(OBD_Exchange.Info_Text);
    EXPECT_TRUE(OBD_Exchange.Info_Text.contains(LNG_Text_Or_Key(QStringLiteral("OBD_Command_01_7F000000")) + QStringLiteral(" : 3\n\r")));
    // A command outside the composite list shows its text without a name.
    Queue() = Queued({0x41});
    OBD_Exchange.Composite_List.removeAll(0x41);
    // The word is 0x00010000. Under the mask 00110000 only the lower bit is set, which reads as
    // available, and no other line may appear.
    Answer("0141\r41 41 00 01 00 00 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_Exchange.Info_Text, QStringLiteral(" : \n\r") + LNG_Text_Or_Key(QStringLiteral("OBD_Command_41_00110000"))
                                          + QStringLiteral(" : ") + LNG_Text_Or_Key(QStringLiteral("MSG_Available"))
                                          + QStringLiteral("\n\r"));
}

// The leading 43 of each frame is dropped, the remaining bytes are joined and then paired. The top
// two bits of a pair choose the letter: 01 33 is P0133, 43 00 is C0300 and C1 00 is U0100. Zero
// pairs are padding and give no code, a lone last byte is completed with 00, and a pair with a bad
// digit is skipped whole.
TEST_F(OBD_Exchange_Test, TroubleCodeFrames)
{
    const QString header = LNG_Text(QStringLiteral("ERR_Code_Error")) + QStringLiteral(" :\n\r");
    const QString none = QStringLiteral("DTC : ") + LNG_Text(QStringLiteral("MSG_Not_Error"));
    // The two-frame text has 49 characters and would be cut at the usual 32. Must precede the
    // calls to Answer.
    Link_Frames.Reply_Length_64 = 80; // room for two frames
    const struct
    {
        const char *name;
        QByteArray text;
        QStringList codes;
    } rows[] = {
        {"one code", "03\r43 01 33 00 00 00 00 \r\r>", {"P0133"}},
        {"no code", "03\r43 00 00 00 00 00 00 \r\r>", {}},
        {"odd byte at the end", "03\r43 01 \r\r>", {"P0100"}},
        {"two frames", "03\r43 01 33 43 00 00 01 \r43 C1 00 00 00 00 00 \r\r>", {"P0133", "C0300", "P0001", "U0100"}},
        {"byte pairing across frames", "03\r43 01 33 02 \r43 01 00 00 \r\r>", {"P0133", "P0201"}},
        {"NO DATA", "03\rNO DATA\r\r>", {}},
        {"garbled pair skipped", "03\r43 01 33 Z9 00 00 \r\r>", {"P0133"}},
        {"too short to hold codes", "03\r\r>", {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Queue() = Queued({97});
        Answer(row.text);
        Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
        EXPECT_TRUE(Queue().isEmpty());
        // The count belongs to this answer alone: rows without codes follow rows with some and
        // must come back to zero.
        EXPECT_EQ(DTC_Record_Count, row.codes.size());
        QString expected = none;
        if (!row.codes.isEmpty()) {
            expected = header;
            for (const QString &code : row.codes)
                expected += LNG_Text(QStringLiteral("ERR_Code_Error")) + QStringLiteral(" : ") + code + QStringLiteral("\n\r");
        }
        EXPECT_EQ(OBD_Exchange.Info_Text, expected);
        EXPECT_TRUE(OBD_Composite_Timer()->isActive());
    }
    // The records behind the lines.
    Queue() = Queued({97});
    Answer("03\r43 01 33 43 00 \r\r>");
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
    ASSERT_EQ(DTC_Record_Count, 2);
    // Records count from 1. The second pair, 43 00, begins with the bits 01, which is Area 1.
    EXPECT_EQ(DTC_Record_List[1].Code, 0x0133);
    EXPECT_EQ(DTC_Record_List[2].Area, 1);
}

// Rows 3 to 8 map to mask bits 0 to 5, so rows 4 and 8 give 0x02 + 0x20 = 0x22. The PIDs of rows
// switched off are sent as well. Below level 72 row 3 goes out as 0d instead of 0c, and although
// the frame carries mask 0, Scan_Mask reads 0x01 afterwards.
TEST_F(OBD_Exchange_Test, ScanConfigurationFrame)
{
    const struct
    {
        const char *name;
        int version;
        std::array<bool, 6> on; // rows 3..8
        std::uint8_t frame_mask, mask_after;
        const char *pids;       // 12 characters, rows 3..8
    } rows[] = {
        {"every row", 687, {true, true, true, true, true, true}, 0x3F, 0x3F, "0c0405140b0a"},
        {"rows 4 and 8", 687, {false, true, false, false, false, true}, 0x22, 0x22, "0c0405140b0a"},
        {"none at level 72", 672, {false, false, false, false, false, false}, 0x00, 0x00, "0c0405140b0a"},
        {"none below level 72", 671, {false, false, false, false, false, false}, 0x00, 0x01, "0d0405140b0a"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FW_Ident.FW_Version_Number = row.version;
        for (int n = 3; n <= 8; ++n)
            OBD_Scan_Rows[std::size_t(n)].On = row.on[std::size_t(n - 3)];
        // Changing the On flags does not touch the mask, so it has to be rebuilt before the frame
        // is sent.
        OBD_Scan_Mask_Update();
        Diagnostics_Implementation::Instance().OBD_Scan_Config_Send();
        const std::uint8_t *f = Link_Frames.Link_Tx_Frame;
        // Address, command, mask, a zero, twelve PID characters, two zeros and the sum make 19.
        ASSERT_EQ(Link_Frames.Link_Tx_Length, 19);
        EXPECT_EQ(f[0], Link_Address_App);
        EXPECT_EQ(f[1], 61);
        EXPECT_EQ(f[2], row.frame_mask);
        EXPECT_EQ(f[3], 0);
        const QByteArray sent(reinterpret_cast<const char *>(f + 4), 12);
        EXPECT_EQ(sent, QByteArray(row.pids)) << sent.constData();
        EXPECT_EQ(f[16], 0);
        EXPECT_EQ(f[17], 0);
        EXPECT_EQ(f[18], Link_Sum(f, 18));
        EXPECT_EQ(OBD_Exchange.Scan_Mask, row.mask_after);
    }
}

// Byte order decides the word: the ready rows read as 0x2024 and 0x2004, the others as 0x0420 and
// 0x0024. Bit 0x2000 is what separates them, so reading the bytes the wrong way round would give a
// false answer.
TEST_F(OBD_Exchange_Test, AnswerReadyComesFromTheStatusWord)
{
    const struct
    {
        const char *name;
        bool big;
        std::uint8_t b2, b3;
        bool ready;
    } rows[] = {
        {"big family, low byte first", true, 0x24, 0x20, true},
        {"big family, bit in the other byte", true, 0x20, 0x04, false},
        {"small family, high byte first", false, 0x20, 0x04, true},
        {"small family, no answer", false, 0x00, 0x24, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        FW_Ident.FW_Byte_Order_Flag = row.big;
        // Lowered for each row, so a true value can only come from this check.
        Diagnostics_Data.OBD_Answer_Ready = false;
        Link_Frames.Link_Rx_Frame[1] = 62;
        Link_Frames.Link_Rx_Frame[2] = row.b2;
        Link_Frames.Link_Rx_Frame[3] = row.b3;
        Link_Frames.Link_Rx_Expected = 39;
        OBD_Answer_Ready_Check(Link_Frames.Rx_Reply());
        EXPECT_EQ(Diagnostics_Data.OBD_Answer_Ready, row.ready);
    }
    // A reply too short to hold the word changes nothing.
    Diagnostics_Data.OBD_Answer_Ready = false;
    // Three bytes hold only address, command and sum, while the status word would stand in bytes 2
    // and 3.
    Link_Frames.Link_Rx_Expected = 3;
    OBD_Answer_Ready_Check(Link_Frames.Rx_Reply());
    EXPECT_FALSE(Diagnostics_Data.OBD_Answer_Ready);
}

TEST_F(OBD_Exchange_Test, GarbledAnswersNeverStopTheQueue)
{
    // Answers of random bytes, with carriage returns, prompts, blanks and hex digits mixed in, at
    // random announced and received lengths: each is taken or refused, and a taken one leaves.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the upper ones are used;
        // the result lies between 0 and 32767.
        return int((seed >> 16) & 0x7FFF);
    };
    static const char alphabet[] = "0123456789ABCDEF43 \r>NODATA\x00\xFF";
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const int head = next() % 99;
        // With 99 behind the head the queue never runs empty, so the refill stays out of play and
        // the first entry tells directly whether the head was removed.
        Queue() = Queued({head, 99}); // 99: a mark behind the head, never asked for here
        std::uint8_t *r = Link_Frames.Link_Rx_Frame;
        // Subtracting one leaves out only the terminator; the zero byte inside the alphabet is
        // still drawn.
        for (int k = 0; k < Link_Buffer_Size; ++k)
            r[k] = std::uint8_t(alphabet[next() % (sizeof alphabet - 1)]);
        // The two lengths are drawn independently, so the announced one may be larger or smaller
        // than the received one.
        Link_Frames.Reply_Length_64 = std::uint8_t(next() % 256);
        Link_Frames.Link_Rx_Expected = std::uint8_t(next() % 256);
        Diagnostics_Implementation::Instance().OBD_Answer_Decode(Link_Frames.Rx_Reply());
        // Asserted, not just expected, because first() must not be called on an empty list.
        ASSERT_FALSE(Queue().isEmpty());
        EXPECT_LE(Queue().size(), OBD_Queue_Max);
        EXPECT_EQ(Queue().first(), OBD_Exchange.Last_Answer_Refused ? head : 99);
        EXPECT_LE(DTC_Record_Count, DTC_Record_Max);
    }
}

// Row counts are moved to the nearer end of 2 to 8. A command outside 0 to 98 is instead replaced
// by the second argument, so 99 becomes 3 and not 98.
TEST(OBD_Exchange_Settings, LimitsOfRowsAndCommands)
{
    const struct
    {
        int value, rows;
    } rows[] = {{1, 2}, {2, 2}, {5, 5}, {8, 8}, {9, 8}, {-3, 2}, {1000, 8}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(OBD_Max_Types_Limit(row.value), row.rows);
    }
    EXPECT_EQ(OBD_Command_Limit(0, 3), 0);
    EXPECT_EQ(OBD_Command_Limit(98, 3), 98);
    EXPECT_EQ(OBD_Command_Limit(99, 3), 3);
    EXPECT_EQ(OBD_Command_Limit(-1, 3), 3);
}

TEST(OBD_Exchange_Settings, AbsurdValuesFromTheFileAreLimited)
{
    const struct
    {
        const char *name;
        const char *max_types, *complex, *percent;
        int rows, command, percent_after;
    } rows[] = {
        {"usual", "6", "28", "20", 6, 28, 20},
        {"one row, small percent", "1", "3", "3", 2, 3, 5},
        {"nine rows, command 99", "9", "99", "95", 8, 3, 80},
        {"negative", "-5", "-1", "-7", 2, 3, 5},
        {"huge", "100000", "4096", "100000", 8, 3, 80},
    };
    QTemporaryDir dir;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Settings = Settings_Class{};
        // Starts each case from the default rows, so the switched-off row 3 of one case does not
        // carry over into the next.
        Diagnostics_Settings().OBD_Page_Reset();
        PRM_Load_Or_New(dir.filePath(QStringLiteral("settings.ini")));
        PRM_Set_Text(QStringLiteral("OBD_Max_Types"), QLatin1String(row.max_types));
        PRM_Set_Text(QStringLiteral("OBD_Complex_Data"), QLatin1String(row.complex));
        PRM_Set_Text(QStringLiteral("OBD_Data_Percent"), QLatin1String(row.percent));
        PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_On_1"), QStringLiteral("False")); // rows 1 and 2 stay on
        PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_On_3"), QStringLiteral("False"));
        // Loading limits the values and also works out the scan mask checked below. The percentage
        // is held between 5 and 80, so 3 becomes 5 and 95 becomes 80.
        Diagnostics_Settings().OBD_Settings_Load();
        EXPECT_EQ(Settings.OBD_Max_Types, row.rows);
        EXPECT_EQ(Settings.OBD_Complex_Data, row.command);
        EXPECT_EQ(Settings.OBD_Data_Percent, row.percent_after);
        EXPECT_TRUE(OBD_Scan_Rows[1].On);
        EXPECT_EQ(OBD_Scan_Rows[1].Num, 6);
        EXPECT_EQ(OBD_Scan_Rows[2].Num, 7);
        // The scan mask: rows 4 .. the last row shown, row 3 unticked.
        EXPECT_EQ(OBD_Exchange.Scan_Mask, std::uint8_t(((1 << (row.rows - 2)) - 1) & ~1));
        PRM_Free();
    }
    // Back to the defaults, so the values of the last case do not reach tests that run later in
    // the same process.
    Settings = Settings_Class{};
}

} // namespace
