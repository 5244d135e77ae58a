// The OBD page's model: a status reply in, the rows' values, texts and colour states out, without a
// main window or any widget; and the page's view of it, built on a panel of its own.

#include "diagnostics/obd_page_model.h"

#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_status.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A status reply of the small family: address, 62, the word high byte first, rows 1 and 2 raw at
// positions 11 and 12, the slots of rows 3..8 from position 13 (four characters each).
std::vector<std::uint8_t> Status_Reply(std::uint16_t word, std::uint8_t row_1, const char *slot_3)
{
    std::vector<std::uint8_t> r(36, std::uint8_t('0'));
    r[0] = 0x55;
    r[1] = 62;
    r[2] = std::uint8_t(word >> 8);
    r[3] = std::uint8_t(word);
    for (int p = 5; p <= 10; ++p)
        r[size_t(p - 1)] = 128;
    r[10] = row_1;
    r[11] = 0x80;
    std::memcpy(&r[12], slot_3, 4);
    return r;
}

class OBD_Page_Model_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Form_Orvix, nullptr); // no main window
        Settings = Settings_Class{};
        Settings.OBD_Max_Types = 4;
        Settings.OBD_Write_File = false;
        Config_Object = Config_Class{};
        Config_Object.OBD_ON = true;
        Config_Object.Liambda_Type = QStringLiteral("0 - 1 V");
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = 380;
        Diagnostics_Data = Diagnostics_State{};
        OBD_Exchange = OBD_Exchange_State{};
        for (int n = 1; n <= 8; ++n)
            OBD_Scan_Rows[size_t(n)] = OBD_Scan_Row{true, OBD_Row_Default_Commands[size_t(n)]};
        OBD_Scan_Rows[4].On = false; // row 4 unticked
        OBD_Scan_Mask_Update();
        OBD_Model().Image = OBD_Status_Image_Class{};
        OBD_Model().Rows_Reset(4);
    }
    void TearDown() override
    {
        OBD_Model().Rows_Reset(0);
        FW_Ident = FW_Ident_Class{};
        Diagnostics_Data = Diagnostics_State{};
    }
    static const OBD_Row_Model &Row(int row) { return OBD_Model().Rows[size_t(row)]; }
};

TEST_F(OBD_Page_Model_Test, AStatusReplyGivesEachRowItsValueTextAndState)
{
    // Rows 1 and 3 valid (engine speed 0x1AF8: 1726 rpm), row 2 not, row 4 unticked.
    const auto reply = Status_Reply(0x0004 | 0x0020 | 0x0080, 0x85, "1AF8");
    // Whatever the link's buffer holds, the reply handed over is what is decoded.
    std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
    Link_Frames.Link_Rx_Expected = 0;
    int told = 0;
    QObject context;
    QObject::connect(&OBD_Model(), &OBD_Page_Model::Changed, &context, [&told] { ++told; });
    OBD_Status_Update(reply);

    EXPECT_EQ(OBD_Model().Image.Word, 0x00A4);
    struct Case
    {
        int row;
        OBD_Value_State state;
        bool valid;
        QString text;
    };
    const Case cases[] = {
        {1, OBD_Value_State::Lime, true, OBD_Value_Text(6, OBD_Data_Bytes{0x85})},
        {2, OBD_Value_State::Red, false, QString()},
        {3, OBD_Value_State::Lime, true, QStringLiteral("1726")},
        {4, OBD_Value_State::Grey, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Row(c.row).State, c.state);
        EXPECT_EQ(Row(c.row).Value.Valid, c.valid);
        EXPECT_EQ(Row(c.row).Text, c.text);
    }
    EXPECT_FALSE(Row(1).Text.isEmpty());
    EXPECT_EQ(Row(3).Value.Bytes.A, 0x1A);
    EXPECT_EQ(Row(3).Value.Bytes.B, 0xF8);
    EXPECT_EQ(OBD_Model().Bus_Text, OBD_Bus_Label_Text(true, OBD_Model().Image, false));
    EXPECT_FALSE(OBD_Model().Search_Shown);
    EXPECT_GT(told, 0); // the view is told
}

TEST_F(OBD_Page_Model_Test, TheTickedStateIsTheModelsNotABoxs)
{
    const auto reply = Status_Reply(0x0004 | 0x0020 | 0x0100, 0x80, "0000"); // rows 1 and 4 valid
    OBD_Status_Update(reply);
    EXPECT_EQ(Row(4).State, OBD_Value_State::Grey);
    OBD_Scan_Rows[4].On = true; // ticked by the page's handler
    OBD_Scan_Mask_Update();
    OBD_Status_Update(reply);
    EXPECT_EQ(Row(4).State, OBD_Value_State::Lime);
}

TEST_F(OBD_Page_Model_Test, PlayedBackRowsAreAquaAndANonStatusReplyDecodesNothing)
{
    OBD_Status_Update(Status_Reply(0x0004 | 0x0020, 0x90, "0000"));
    const std::uint8_t other[] = {0x55, 35, 0, 0, 0, 0};
    OBD_Status_Update(other);
    EXPECT_EQ(OBD_Model().Image.Byte[11], 0x90);
    Diagnostics_Data.OBD_Playback = true;
    OBD_PID_Raw_Store(2, 0x42);
    OBD_Row_Show(2);
    EXPECT_EQ(Row(2).State, OBD_Value_State::Aqua);
    EXPECT_EQ(Row(2).Text, OBD_Value_Text(7, OBD_Data_Bytes{0x42}));
}

// The colour a row's value label shows: a pixel of its background, as drawn.
QColor Shown_Colour(QLabel *label)
{
    return label->grab().toImage().pixelColor(1, 1);
}

TEST_F(OBD_Page_Model_Test, ThePageBuiltWithoutAMainWindowShowsTheRowsOfAStatusReply)
{
    QWidget panel;
    GEN_Set_Design_Rect(&panel, 168, 0, 632, 496);
    OBD_Page_Controls *page = OBD_Page_Make(&panel); // goes with the panel
    ASSERT_EQ(OBD_Page_Controls_Get(), page);
    OBD_Page_Layout(*page); // the rows are built in the rows' panel (four of them)
    ASSERT_EQ(OBD_Page.Row_Count, 4);
    EXPECT_EQ(OBD_Page.Rows[1].Box->parentWidget(), page->Panel_OBD_Types);
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OBD_Types), QRect(2, 2, 446, 461));

    // Rows 1 and 3 valid, row 2 not, row 4 unticked.
    OBD_Status_Update(Status_Reply(0x0004 | 0x0020 | 0x0080, 0x85, "1AF8"));
    const QColor lime(0, 255, 0), red(255, 0, 0), grey(192, 192, 192), aqua(0, 255, 255);
    struct Case
    {
        int row;
        QColor colour;
        QString text;
    };
    const Case cases[] = {
        {1, lime, OBD_Value_Text(6, OBD_Data_Bytes{0x85})},
        {2, red, QString()},
        {3, lime, QStringLiteral("1726")},
        {4, grey, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QLabel *value = OBD_Page.Rows[size_t(c.row)].Value;
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), c.text);
        EXPECT_EQ(Shown_Colour(value), c.colour);
    }
    // The link lines and the search indicator follow the same reply.
    EXPECT_EQ(page->Label_OBD_Connect_Bus->text(), OBD_Model().Bus_Text);
    EXPECT_TRUE(page->ProgressBar_OBD_Search->isHidden());

    // A played-back value shows in aqua.
    Diagnostics_Data.OBD_Playback = true;
    OBD_PID_Raw_Store(2, 0x42);
    OBD_Row_Show(2);
    EXPECT_EQ(OBD_Page.Rows[2].Value->text(), OBD_Value_Text(7, OBD_Data_Bytes{0x42}));
    EXPECT_EQ(Shown_Colour(OBD_Page.Rows[2].Value), aqua);
}

} // namespace
