/*
 * Checks how a status reply from the link is turned into driver and bus states, eight value rows,
 * correction factors and page texts. The early tests build a reply in memory, feed it to a local
 * status image with Take and check the functions that read that image. Later ones place the reply
 * in the link's receive buffer and run OBD_Status_Update, so the shared model, the diagnostics
 * data and finally a real main window are checked as well. The model, settings, configuration and
 * firmware identity are globals shared by the tests, so the fixture resets them before a test body
 * runs. Positions in a reply are counted from 1, as in the image's Byte array.
 */
#include "diagnostics/obd_status.h"

#include "config/diagnostics_config_interface.h"
#include "link/diagnostics_link_interface.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A status reply of `length` bytes: address, 62, the word (in the family's order), then the bytes
// 5..length as given in `rest` (missing ones zero).
std::vector<std::uint8_t> Status_Reply(std::uint16_t word, bool big, int length,
                                       std::initializer_list<std::pair<int, std::uint8_t>> at = {})
{
    // At least four bytes are allocated so the header writes below stay in range even when a
    // shorter reply is asked for; the final resize then cuts it to the requested length.
    std::vector<std::uint8_t> r(size_t(std::max(length, 4)), 0);
    r[0] = 0x55;
    r[1] = 62;
    // The big family sends the low byte of the word first, the small family the high byte first.
    // Word 0x0024 therefore goes out as 24 00 for big and as 00 24 for small.
    r[2] = big ? std::uint8_t(word) : std::uint8_t(word >> 8);
    r[3] = big ? std::uint8_t(word >> 8) : std::uint8_t(word);
    // Positions count from 1, so position 11 lands in r[10]. A position past the end is dropped
    // silently, which lets a test pass the same list for replies of different lengths.
    for (auto [position, value] : at)
        if (position >= 1 && position <= int(r.size()))
            r[size_t(position - 1)] = value;
    r.resize(size_t(length));
    return r;
}

// Writes four characters into a slot of rows 3..8.
void Slot(std::vector<std::uint8_t> &r, int row, const char *digits)
{
    // Row 3 takes positions 13 to 16 and row 8 positions 33 to 36, four characters per row. The
    // write has no bounds check, so the reply must already be 36 bytes long before row 8 is
    // filled. Rows 1 and 2 have no slot: their values are the raw bytes 11 and 12.
    const int first = 13 + (row - 3) * 4;
    for (int i = 0; i < 4; ++i)
        r[size_t(first - 1 + i)] = std::uint8_t(digits[i]);
}

// Puts a reply into the link's receive buffer as the status poll leaves it.
void Receive(const std::vector<std::uint8_t> &r)
{
    // Clearing the whole frame first removes the previous reply. After a short reply, an old slot
    // value that still shows up must then come from the model and not from leftovers in this
    // buffer.
    std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
    std::memcpy(Link_Frames.Link_Rx_Frame, r.data(), r.size());
    // The expected length is stored in one byte, so a reply passed here must be no longer than 255
    // bytes, and it must also fit the frame it is copied into.
    Link_Frames.Link_Rx_Expected = std::uint8_t(r.size());
}

// Tests that replace a scan row's command, switch playback on or set a firmware flag rely on this
// fixture to undo it for the next test.
class OBD_Status_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh image matters because Take keeps old bytes when a reply is short; without it,
        // values from an earlier test could pass for new ones.
        OBD_Model().Image = OBD_Status_Image_Class();
        OBD_Hold_State = OBD_Hold_State_Class();
        Diagnostics_Data.OBD_Answer_Ready = false;
        Diagnostics_Data.OBD_Playback = false;
        Diagnostics_Data.OBD_Status_Texts = OBD_Status_Texts_Class();
        // Row numbers run from 1 to 8 and index the arrays directly. The defaults restored here
        // include command 6 for row 1, 7 for row 2 and 12 for row 3, which later tests depend on.
        for (int n = 1; n <= 8; ++n)
            OBD_Scan_Rows[size_t(n)] = OBD_Scan_Row{true, OBD_Row_Default_Commands[size_t(n)]};
        Settings.OBD_Max_Types = 8;
        Settings.OBD_Write_File = false;
        Config_Object.OBD_ON = true;
        Config_Object.OBD_Corr_ON = false;
        Config_Object.Liambda_Type = QStringLiteral("0 - 1 V");
        FW_Ident = FW_Ident_Class();
        FW_Ident.FW_Version_Number = 380;
    }
    // The firmware identity is put back after the test too, since the page test turns on its DIC
    // power flag.
    void TearDown() override { FW_Ident = FW_Ident_Class(); }
};

TEST_F(OBD_Status_Test, StatusWordInBothByteOrders)
{
    // Bit 0x0004 reports the driver, and row n is valid when bit 0x10 shifted left by n is set:
    // row 1 is 0x0020, row 5 is 0x0200, row 8 is 0x1000. A valid_row of 0 means that no row is
    // expected to be valid. The answer bit 0x2000 sits directly above row 8 and must not be
    // counted as a row.
    struct Row { const char *name; bool big; std::uint16_t word; bool driver; bool any_row; int valid_row; };
    const Row rows[] = {
        {"small family, driver only", false, 0x0004, true, false, 0},
        {"big family, driver only", true, 0x0004, true, false, 0},
        {"small family, row 1", false, 0x0024, true, true, 1},
        {"big family, row 8", true, 0x1004, true, true, 8},
        {"answer ready only", false, 0x2000, false, false, 0},
        {"row 5 without driver", true, 0x0200, false, true, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OBD_Status_Image_Class image;
        const auto r = Status_Reply(row.word, row.big, 36);
        image.Take(r, row.big);
        EXPECT_EQ(image.Word, row.word);
        EXPECT_EQ(image.Driver_Connected(), row.driver);
        EXPECT_EQ(image.Any_Row_Valid(), row.any_row);
        // Checking the other rows as well catches a bit that is shifted by one or a word whose
        // bytes were swapped.
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(image.Row_Valid(n), n == row.valid_row) << "row " << n;
    }
}

TEST_F(OBD_Status_Test, DriverAndBusLabels)
{
    struct Row { const char *name; std::uint16_t word; bool on; bool module; QString driver, bus; };
    const QString protocol = OBD_Protocol_Name(QLatin1Char('6'));
    // An empty protocol name would let the "connected" case pass without proving that the name was
    // looked up.
    ASSERT_FALSE(protocol.isEmpty());
    const Row rows[] = {
        {"0x0004 alone: bus searching", 0x0004, true, false, "OBD Driver : connected", "OBD Bus : searching..."},
        {"nothing: both searching", 0x0000, true, false, "OBD Driver : searching...", "OBD Bus : searching..."},
        {"row 1 valid: protocol", 0x0024, true, false, "OBD Driver : connected", "OBD Bus : connected\n" + protocol},
        {"module", 0x0024, true, true, "OBD Driver : connected", "OBD Bus : connected QV-R7"},
        {"OBD off", 0x0024, false, false, "OBD Driver : Disabled", "OBD Bus : Disabled"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OBD_Status_Image_Class image;
        // Position 9 carries the protocol as a character. It is filled in for the searching and
        // disabled cases too, so those show that the protocol stays out of the label until a row
        // is valid and OBD is on.
        const auto r = Status_Reply(row.word, false, 36, {{9, '6'}});
        image.Take(r, false);
        EXPECT_EQ(OBD_Driver_Label_Text(row.on, image), row.driver);
        EXPECT_EQ(OBD_Bus_Label_Text(row.on, image, row.module), row.bus);
    }
}

TEST_F(OBD_Status_Test, RowsFromSlots)
{
    // 0x1FE4 is the driver bit 0x0004 plus the eight row bits 0x0020 to 0x1000, so a missing value
    // here cannot be blamed on the valid bits.
    auto r = Status_Reply(0x1FE4, false, 36, {{11, 0x85}, {12, 0x7A}});
    Slot(r, 3, "1AF8"); // engine speed, two bytes
    Slot(r, 4, "00C0"); // load, one byte: the last two digits
    Slot(r, 5, "zz7B"); // coolant: not hex in front, the byte read is the last two
    Slot(r, 6, "5A3F"); // oxygen sensor: two bytes
    Slot(r, 7, "G123"); // garbled first digit of a two-byte slot: A zero
    Slot(r, 8, "0aff"); // lower case
    OBD_Status_Image_Class image;
    image.Take(r, false);

    struct Row { int row; int command; std::uint8_t a, b; };
    const Row rows[] = {
        {1, 6, 0x85, 0}, {2, 7, 0x7A, 0}, {3, 12, 0x1A, 0xF8}, {4, 4, 0xC0, 0},
        {5, 5, 0x7B, 0}, {6, 20, 0x5A, 0x3F}, {7, 0x0C, 0x00, 0x23}, {8, 0x0C, 0x0A, 0xFF},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.row));
        // The command decides how a slot is read. For a two-byte command "1AF8" gives A = 0x1A and
        // B = 0xF8; for a one-byte command "00C0" gives A = 0xC0 from the last pair and leaves B
        // zero. A pair that is not hex gives zero without spoiling the other pair, so "G123"
        // becomes 0x00 and 0x23.
        const OBD_Data_Bytes bytes = OBD_Status_Row_Bytes(image, row.row, row.command);
        EXPECT_EQ(bytes.A, row.a);
        EXPECT_EQ(bytes.B, row.b);
        EXPECT_EQ(bytes.C, 0);
        EXPECT_EQ(bytes.D, 0);
        EXPECT_TRUE(OBD_Status_Row_Has_Value(image, row.row, row.command));
    }
    // 0x1AF8 is 6904, and engine speed is sent in quarter turns per minute, so the text is 6904 /
    // 4 = 1726.
    EXPECT_EQ(OBD_Value_Text(12, OBD_Status_Row_Bytes(image, 3, 12)), QStringLiteral("1726"));
}

TEST_F(OBD_Status_Test, ValidBitsAndFourBytePids)
{
    // The word is 0x0084: the driver and row 3.
    auto r = Status_Reply(0x0004 | OBD_Status_Row_Bit(3), false, 36);
    Slot(r, 3, "1234");
    OBD_Status_Image_Class image;
    image.Take(r, false);
    // A slot has four hex digits, which is room for two bytes. A four-byte command therefore
    // yields no value even though its row is marked valid.
    struct Row { const char *name; int row; int command; bool value; };
    const Row rows[] = {
        {"valid, two-byte PID", 3, 0x0C, true},
        {"valid, four-byte PID 0x24", 3, 0x24, false},
        {"valid, four-byte PID 0x3B", 3, 0x3B, false},
        {"not valid", 4, 0x0C, false},
        {"row 1 not valid", 1, 6, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OBD_Status_Row_Has_Value(image, row.row, row.command), row.value);
    }
}

TEST_F(OBD_Status_Test, ShortBlockKeepsLastValues)
{
    bool big = false;
    // Byte 11, the slot of row 8 and byte 39 get distinctive values here, so the loop below can
    // tell a kept byte from an overwritten one.
    auto full = Status_Reply(0x1FE4, big, 39, {{7, 0x90}, {8, 0x70}, {11, 0x85}, {39, 0x11}});
    Slot(full, 8, "ABCD");
    OBD_Status_Image_Class image;
    image.Take(full, big);

    struct Row { const char *name; int length; std::uint16_t word; std::uint8_t byte_11; };
    const Row rows[] = {
        {"nothing", 0, 0x1FE4, 0x85},
        {"three bytes: no word", 3, 0x1FE4, 0x85},
        {"word only", 4, 0x0004, 0x85},
        {"twelve bytes", 12, 0x0024, 0x40},
    };
    // The cases share one image and build on each other, so their order matters. The word changes
    // once four bytes arrive, while byte 11 stays 0x85 until the twelve-byte reply brings 0x40.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = Status_Reply(row.word, big, std::max(row.length, 4), {{11, 0x40}});
        // The builder's reply is at least four bytes long, so the span is cut here to get the
        // lengths 0 and 3.
        image.Take(std::span<const std::uint8_t>(r).first(size_t(row.length)), big);
        EXPECT_EQ(image.Word, row.word);
        EXPECT_EQ(image.Byte[11], row.byte_11);
        // Slots past the reply keep the last values.
        EXPECT_EQ(OBD_Status_Row_Bytes(image, 8, 0x0C).A, 0xAB);
        // Row 8's bit is already clear in the last two words, yet its bytes can still be read:
        // validity and stored bytes are separate things.
        EXPECT_EQ(OBD_Status_Row_Bytes(image, 8, 0x0C).B, 0xCD);
        EXPECT_EQ(image.Byte[39], 0x11);
    }
    // A longer reply than the block takes positions up to 39 only.
    std::vector<std::uint8_t> long_reply(200, 0x33);
    // 200 bytes is far more than the image holds, so this shows that the copy is limited by the
    // image and not by the reply.
    image.Take(long_reply, big);
    EXPECT_EQ(image.Byte[39], 0x33);
}

TEST_F(OBD_Status_Test, FactorTexts)
{
    // 128 is the neutral value. Percent fits (b - 128) * 100 / 128, so 138 gives 7.81, and the
    // ratio fits b / 128, so 64 gives 0.50. The idle run texts fit 0.008 per step with further
    // digits cut off: 255 is 127 steps or 1.016, shown as 1.01, and 129 is shown as 0.00.
    struct Row { std::uint8_t b; const char *percent, *idle_run, *ratio; };
    const Row rows[] = {
        {128, "0.00", "0.00", "1.00"},  {0, "-100.00", "-1.02", "0.00"}, {255, "99.22", "1.01", "1.99"},
        {64, "-50.00", "-0.51", "0.50"}, {129, "0.78", "0.00", "1.01"},  {138, "7.81", "0.08", "1.08"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.b));
        EXPECT_EQ(OBD_Signed_Percent_Text(row.b), QLatin1String(row.percent));
        EXPECT_EQ(OBD_Idle_Run_Text(row.b), QLatin1String(row.idle_run));
        EXPECT_EQ(OBD_Ratio_Text(row.b), QLatin1String(row.ratio));
    }
    OBD_Status_Image_Class image;
    // Byte 8 holds the power mode factor (255 gives 99.22) and byte 6 its average (64 gives
    // -50.00). The two zero bytes stand for the idle run factor and its average.
    const auto r = Status_Reply(0x0004, false, 36, {{5, 0}, {6, 64}, {7, 0}, {8, 255}});
    image.Take(r, false);
    const OBD_Factor_Texts plain = OBD_Factors_From(image, false);
    EXPECT_EQ(plain.PW, QStringLiteral("99.22"));
    EXPECT_EQ(plain.IR, QStringLiteral("-100.00"));
    EXPECT_EQ(plain.PW_Avr, QStringLiteral("-50.00"));
    // The flag changes the scale of the idle run pair from percent to milliseconds, so the same
    // zero byte reads -1.02 instead of -100.00. The power mode factor stays in percent.
    const OBD_Factor_Texts power = OBD_Factors_From(image, true);
    EXPECT_EQ(power.IR, QStringLiteral("-1.02"));
    EXPECT_EQ(power.IR_Avr, QStringLiteral("-1.02"));
    // The second argument picks the idle run unit and must match the flag the texts were made
    // with; the third adds the two average lines.
    EXPECT_EQ(OBD_Factors_Label_Lines(power, true, false),
              QStringLiteral("power mode factor : 99.22%\nidle run factor : -1.02 ms"));
    EXPECT_EQ(OBD_Factors_Label_Lines(plain, false, true),
              QStringLiteral("power mode factor : 99.22%\nidle run factor : -100.00%\n"
                             "power mode average : -50.00%\nidle run average : -100.00%"));
    EXPECT_EQ(OBD_Legend_Line(false, QStringLiteral("1.56"), false, false), QStringLiteral("- OBD power mode = 1.56%"));
    EXPECT_EQ(OBD_Legend_Line(true, QStringLiteral("0.50"), true, true), QStringLiteral("- QV-R7 idle run = 0.50 ms"));
    // On the DIC line the power mode is a plain ratio without a unit, while the idle run keeps its
    // milliseconds.
    EXPECT_EQ(OBD_Legend_DIC_Line(true, QStringLiteral("0.50")), QStringLiteral("- DIC idle run = 0.50 ms"));
    EXPECT_EQ(OBD_Legend_DIC_Line(false, QStringLiteral("1.00")), QStringLiteral("- DIC power mode = 1.00"));
}

TEST_F(OBD_Status_Test, ModuleLegendHidden)
{
    // Neutral factors (128 and 128) hide the legend unless the lambda type is the module itself.
    // An idle run byte of 255 together with 255 or 0 for power mode hides it even then.
    struct Row { const char *name; std::uint8_t ir, pw; const char *lambda; bool hidden; };
    const Row rows[] = {
        {"neutral factors, other lambda", 128, 128, "0 - 1 V", true},
        {"neutral factors, module lambda", 128, 128, "QV-R7", false},
        {"255 and 255", 255, 255, "QV-R7", true},
        {"255 and 0", 255, 0, "QV-R7", true},
        {"working factors", 130, 120, "0 - 1 V", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        OBD_Status_Image_Class image;
        const auto r = Status_Reply(0x0004, false, 36, {{7, row.ir}, {8, row.pw}});
        image.Take(r, false);
        EXPECT_EQ(OBD_Module_Legend_Hidden(image, QLatin1String(row.lambda)), row.hidden);
    }
}

TEST_F(OBD_Status_Test, TrimSourcePerLambdaType)
{
    // The two captions follow different inputs. The group title depends on the module flag, while
    // the manual lambda type fixes the column label whether or not the module is present.
    struct Row { const char *name; bool module; const char *lambda; QString label, group; };
    const QString unit = QStringLiteral("%");
    const Row rows[] = {
        {"module, wide band", true, "QV-R7", "OBD QV-R7, %", "Correction : OBD QV-R7, %"},
        {"car trims, narrow band", false, "0 - 1 V", "Lambda, v", "Short term fuel trim\u2014Bank 1, %"},
        {"module, manual correction", true, "QV-N5", "Manual correction, %", "Correction : OBD QV-R7, %"},
        {"car trims, manual correction", false, "QV-N5", "Manual correction, %", "Short term fuel trim\u2014Bank 1, %"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const OBD_Trim_Captions c = OBD_Trim_Source_Captions(row.module, QLatin1String(row.lambda), unit);
        EXPECT_EQ(c.Lambda_Label, row.label);
        EXPECT_EQ(c.Row_1_Group, row.group);
    }
}

TEST_F(OBD_Status_Test, HoldAndResume)
{
    // In words, false is a hold and true a resume, applied from left to right. A hold saves the
    // correction flag and clears it. A second hold must not save again: it would store the cleared
    // flag, and the resume would then leave correction off instead of restoring true.
    struct Row { const char *name; bool corr; std::vector<bool> words; bool after; bool held; };
    const Row rows[] = {
        {"hold clears", true, {false}, false, true},
        {"hold then resume restores", true, {false, true}, true, false},
        {"two holds keep the first value", true, {false, false, true}, true, false},
        {"resume without hold changes nothing", false, {true}, false, false},
        {"hold of a cleared flag", false, {false, true}, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The cases share the global hold state, so a case that ends while held would otherwise
        // pass its saved flag to the next one.
        OBD_Hold_State = OBD_Hold_State_Class();
        Config_Object.OBD_Corr_ON = row.corr;
        for (bool resume : row.words)
            Diagnostics_Script_Steps().OBD_Hold_Resume(resume);
        EXPECT_EQ(Config_Object.OBD_Corr_ON, row.after);
        EXPECT_EQ(OBD_Hold_State.Held, row.held);
    }
}

TEST_F(OBD_Status_Test, StatusUpdateFromTheLinkBuffer)
{
    // The bits add up to 0x20E4: the driver, rows 1 to 3 and the answer bit 0x2000, which the
    // update turns into OBD_Answer_Ready.
    auto r = Status_Reply(0x0004 | 0x0020 | 0x0040 | 0x0080 | 0x2000, false, 36, {{8, 138}, {11, 0x85}, {12, 0x7A}});
    Slot(r, 3, "1AF8");
    Receive(r);
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_TRUE(Diagnostics_Data.OBD_Answer_Ready);
    EXPECT_EQ(OBD_Model().Image.Word, 0x20E4);
    EXPECT_TRUE(OBD_Model().Rows[1].Value.Valid);
    EXPECT_TRUE(OBD_Model().Rows[3].Value.Valid);
    EXPECT_FALSE(OBD_Model().Rows[4].Value.Valid);
    EXPECT_EQ(OBD_Model().Shown_Word(), 0x20E4);
    // A four-byte PID in row 3's slot: the row shows no value.
    OBD_Scan_Rows[3].Num = 0x24;
    // The buffer is unchanged, so the difference comes from the row's command alone. The shown
    // word drops bit 0x0080 of row 3, and 0x20E4 becomes 0x2064, while the image keeps the word as
    // received.
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_FALSE(OBD_Model().Rows[3].Value.Valid);
    EXPECT_EQ(OBD_Model().Shown_Word(), 0x2064);
    OBD_Scan_Rows[3].Num = 12;
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_Model().Rows[3].Value.Bytes.A, 0x1A);
    EXPECT_EQ(OBD_Model().Rows[3].Value.Bytes.B, 0xF8);
    const OBD_Status_Texts_Class &texts = Diagnostics_Data.OBD_Status_Texts;
    EXPECT_EQ(texts.Short_Trim, OBD_Value_Text(6, OBD_Data_Bytes{0x85, 0, 0, 0}));
    EXPECT_EQ(texts.Long_Trim, OBD_Value_Text(7, OBD_Data_Bytes{0x7A, 0, 0, 0}));
    // Byte 8 is 138, and (138 - 128) * 100 / 128 = 7.81.
    EXPECT_EQ(texts.Power_Factor, QStringLiteral("7.81"));

    // A short block of the next poll: the word is new, the slots keep their values, no crash.
    Diagnostics_Data.OBD_Answer_Ready = false;
    // The new word is 0x0084, so row 1 loses its valid bit and row 3 keeps it. Six bytes end well
    // before row 3's slot at position 13, and its 1A F8 therefore has to come from the image.
    Receive(Status_Reply(0x0004 | 0x0080, false, 6));
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_FALSE(Diagnostics_Data.OBD_Answer_Ready);
    EXPECT_FALSE(OBD_Model().Rows[1].Value.Valid);
    EXPECT_TRUE(OBD_Model().Rows[3].Value.Valid);
    EXPECT_EQ(OBD_Model().Rows[3].Value.Bytes.A, 0x1A);
    EXPECT_EQ(OBD_Model().Rows[3].Value.Bytes.B, 0xF8);

    // A reply of another command leaves the image alone.
    Receive(std::vector<std::uint8_t>{0x55, 64, 0x20, 0xFF, 0xFF});
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_Model().Image.Word, 0x0084);
}

TEST_F(OBD_Status_Test, APlayedBackFileKeepsItsValuesWhileTheLinkPolls)
{
    // Row 2 normally shows a trim, so its command is changed to match the recording, as the stored
    // number is turned into text by the row's command.
    OBD_Scan_Rows[2].Num = 12; // a recording of engine speed in row 2
    Diagnostics_Data.OBD_Playback = true;
    // 3200 is 0x0C80, which is split into A = 0x0C and B = 0x80 when the text is made.
    OBD_PID_Raw_Store(2, 3200);
    // Word 0x0064 marks rows 1 and 2 valid and byte 12 offers 0x82 for row 2, so the update would
    // replace the recording if playback did not hold it back.
    Receive(Status_Reply(0x0064, false, 36, {{11, 0x80}, {12, 0x82}}));
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_PID_Raw_Value(2), 3200);
    EXPECT_EQ(OBD_PID_Value_Text(2), OBD_Value_Text(12, OBD_Data_Bytes{0x0C, 0x80, 0, 0}));
    // Live again: the status block gives the rows their values.
    Diagnostics_Data.OBD_Playback = false;
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_Model().Rows[2].Value.Bytes.A, 0x82);
}

TEST_F(OBD_Status_Test, LinkLossClearsTheBlock)
{
    auto r = Status_Reply(0x1FE4, false, 36, {{11, 0x85}});
    Slot(r, 3, "1AF8");
    Receive(r);
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    // The rows must hold a value before the loss, otherwise the zero checks below would prove
    // nothing.
    ASSERT_TRUE(OBD_Model().Rows[3].Value.Valid);
    // Losing the link clears the word and the row values, unlike a short reply, which leaves old
    // slots in place.
    Diagnostics_Link_Events().OBD_Link_Changed(false);
    EXPECT_EQ(OBD_Model().Image.Word, 0);
    for (int row = 1; row <= 8; ++row)
        EXPECT_FALSE(OBD_Model().Rows[size_t(row)].Value.Valid) << "row " << row;
    EXPECT_EQ(OBD_Model().Rows[3].Value.Bytes.A, 0);
    EXPECT_EQ(OBD_Model().Rows[1].Value.Bytes.A, 0);
    EXPECT_EQ(OBD_Model().Image.Byte[1], 0x55); // address and command stay
}

// The page: link labels, the search indicator and the factor label on a main window.
TEST_F(OBD_Status_Test, ThePageFollowsTheStatus)
{
    OBD_Page_Register();   // the page's own link labels
    auto *form = new TForm_Orvix;
    // The global is set before the first update, and the controls are fetched after the window has
    // been built.
    Form_Orvix = form;
    form->resize(816, 598);
    ASSERT_NE(OBD_Page_Controls_Get(), nullptr);
    QLabel *driver = OBD_Page_Controls_Get()->Label_OBD_Connect_Driver;
    QLabel *bus = OBD_Page_Controls_Get()->Label_OBD_Connect_Bus;
    ASSERT_TRUE(driver && bus);
    QProgressBar *bar = OBD_Page_Controls_Get()->ProgressBar_OBD_Search;
    Config_Object.OBD_Corr_ON = true;
    Config_Object.Auto_Corr_MAP = false;
    // The fixture does not reset the work mode, so the end of this test sets it back to 0.
    Live.Live_Work_Mode = 1;

    // The driver connected, no row valid: the bar runs and wraps.
    Receive(Status_Reply(0x0004, false, 36, {{7, 138}, {8, 64}}));
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(driver->text(), QStringLiteral("OBD Driver : connected"));
    EXPECT_EQ(bus->text(), QStringLiteral("OBD Bus : searching..."));
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(OBD_Page_Controls_Get()->Label_OBD_Info->isHidden());
    EXPECT_EQ(bar->value(), 0);
    // Repeating the same reply moves the bar by one step per update while the driver is connected
    // and no row is valid.
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(bar->value(), 1);
    // Setting the counter directly avoids a hundred updates; the next one must go back to 0 and
    // not to 101.
    OBD_Model().Search_Value = 100; // the bar at its end
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(OBD_Page_Controls_Get()->Label_OBD_Factors->text(),
              QStringLiteral("power mode factor : -50.00%\nidle run factor : 7.81%"));

    // A row valid: the bar gives way to the info label; the bus names the protocol.
    Receive(Status_Reply(0x0024, false, 36, {{9, '6'}, {11, 0x80}}));
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(OBD_Page_Controls_Get()->Label_OBD_Info->isHidden());
    EXPECT_EQ(bus->text(), QStringLiteral("OBD Bus : connected\n") + OBD_Protocol_Name(QLatin1Char('6')));
    EXPECT_EQ(Diagnostics_Data.OBD_Status_Texts.Protocol, OBD_Protocol_Name(QLatin1Char('6')));

    // With the DIC power flag the idle-run factor is in milliseconds and the average gauges show
    // 16 minus bytes 10 and 9.
    FW_Ident.FW_DIC_Power_Flag = true;
    // Byte 10 is 4, so the power mode gauge shows 16 - 4 = 12. Byte 9 is also the protocol
    // character '6', which is 54, and 16 - 54 would be negative, so the idle run gauge shows 0.
    // The idle run factor 138 is 10 steps above neutral, or 0.08 ms.
    Receive(Status_Reply(0x0024, false, 36, {{7, 138}, {8, 64}, {9, '6'}, {10, 4}, {11, 0x80}}));
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(OBD_Page_Controls_Get()->Label_OBD_Factors->text(), QStringLiteral("power mode factor : -50.00%\nidle run factor : 0.08 ms"));
    EXPECT_FALSE(OBD_Page_Controls_Get()->sGauge_OBD_Factors_AVR_PW->isHidden());
    EXPECT_EQ(OBD_Page_Controls_Get()->sGauge_OBD_Factors_AVR_PW->value(), 12);
    EXPECT_EQ(OBD_Page_Controls_Get()->sGauge_OBD_Factors_AVR_IR->value(), 0); // byte 9 '6' is above 16

    // The screenshot is optional: it is taken when the environment variable names a folder, which
    // is created if needed. Otherwise the window is not shown by this step.
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (!out.isEmpty()) {
        form->show();
        QDir().mkpath(out);
        EXPECT_TRUE(form->Panel_OBD->grab().save(out + QStringLiteral("/obd_status.png")));
    }

    // OBD off: both labels disabled, the bar hidden.
    Config_Object.OBD_ON = false;
    Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
    EXPECT_EQ(driver->text(), QStringLiteral("OBD Driver : Disabled"));
    EXPECT_EQ(bus->text(), QStringLiteral("OBD Bus : Disabled"));
    EXPECT_TRUE(bar->isHidden());

    // The link state shown disabled: the settings and save buttons go grey; enabled: back.
    Diagnostics_Reply_Views().OBD_Link_State_Show(false);
    EXPECT_FALSE(OBD_Page_Controls_Get()->Button_OBD_Setting->isEnabled());
    EXPECT_FALSE(OBD_Page_Controls_Get()->Button_OBD_File_Save->isEnabled());
    EXPECT_TRUE(OBD_Page_Controls_Get()->Label_OBD_Info->isHidden());
    Diagnostics_Reply_Views().OBD_Link_State_Show(true);
    EXPECT_TRUE(OBD_Page_Controls_Get()->Button_OBD_Setting->isEnabled());
    EXPECT_TRUE(OBD_Page_Controls_Get()->Button_OBD_File_Save->isEnabled());
    EXPECT_FALSE(OBD_Page_Controls_Get()->Label_OBD_Info->isHidden());
    // Enabling the link state does not bring the track bar back with the buttons.
    EXPECT_FALSE(OBD_Page_Controls_Get()->TrackBar_OBD_OSC->isEnabled());

    // The trim source: without the module the OBD switches are unticked and grey; with it they
    // are enabled again, and an open floating lambda indicator takes the column label's texts.
    OBD_Page_Controls &page = *OBD_Page_Controls_Get();
    // The box is ticked first so that the call has something to clear.
    page.CheckBox_OBD_On->setChecked(true);
    Diagnostics_Reply_Views().OBD_Trim_Row_Setup(false);
    EXPECT_FALSE(page.CheckBox_OBD_On->isChecked());
    // The element type is spelled out because check boxes and labels have no common pointer type
    // that the compiler could deduce from the list.
    for (QWidget *w : std::initializer_list<QWidget *>{page.CheckBox_OBD_On, page.CheckBox_OBD_Corr_On, page.Label_OBD_On, page.Label_OBD_Corr_On})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The floating indicator has to be open before the next setup call, since that call is what
    // passes the new caption to it.
    ICO_Show(ICO_Lambda_Quantity);
    ASSERT_TRUE(ICO_State.ICO_Open_Flags[ICO_Lambda_Quantity]);
    TForm_ICO *lambda = ICO_State.ICO_Windows[ICO_Lambda_Quantity];
    ASSERT_NE(lambda, nullptr);
    Config_Object.Liambda_Type = QStringLiteral("QV-R7");
    Diagnostics_Reply_Views().OBD_Trim_Row_Setup(true);
    for (QWidget *w : std::initializer_list<QWidget *>{page.CheckBox_OBD_On, page.CheckBox_OBD_Corr_On, page.Label_OBD_On, page.Label_OBD_Corr_On})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The window title leaves out the unit, while the panel inside shows the full caption with it.
    EXPECT_EQ(lambda->windowTitle(), QStringLiteral("OBD QV-R7"));
    EXPECT_EQ(lambda->Panel_ICO_Dim->text(), QStringLiteral("OBD QV-R7, %"));
    Diagnostics_Config_Page().OBD_Controls_Enable(false);
    EXPECT_FALSE(page.CheckBox_OBD_Corr_On->isEnabled());
    // The floating windows are reset while the main window still exists, and the lambda pointer is
    // not used afterwards.
    ICO_Reset();

    // Clearing the global before the delete keeps it from pointing at a destroyed window.
    Form_Orvix = nullptr;
    delete form;
    Live.Live_Work_Mode = 0;
}

} // namespace
