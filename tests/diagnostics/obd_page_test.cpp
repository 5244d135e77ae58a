/*
 * These tests drive the OBD page, its detail window and its settings window from the real main
 * form, mostly by clicking widgets or calling the page's functions, then read the result from
 * shared state. That state is global: the action queue, the OBD command queue, the exchange, the
 * page's model and the configuration. The fixture therefore clears it before building the form,
 * then fills the command lists and the rows. A firmware identification, where a test needs one,
 * decides which switches are usable. The settings window has a fixture of its own on top of the
 * page's, since filling that window can write the configuration.
 */
#include "diagnostics/diagnostics_implementation_class.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"

#include "config/cfg_types_ui.h"
#include "config/diagnostics_config_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/form_obd_set.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_status.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/live_data.h"
#include "link/model_test_util.h"
#include "link/wire_format.h"
#include "link/config_defaults.h"
#include "support/firmware_levels.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "core/diagnostics_interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The queue's entries lie in Slot[1] to Slot[Count], so the search starts one past the array's
// beginning: with Count 2 it looks at Slot[1] and Slot[2]. An empty queue gives an empty range and
// so false.
bool Queued(std::uint8_t code)
{
    return std::count(Action_Queue.Slot + 1, Action_Queue.Slot + 1 + Action_Queue.Count, code) > 0;
}

// Runs a model name, version and date through the identification helper, on which the
// level-dependent switches then rest. Version "5.85" stands for level 85. The result must be
// asserted, because a failed identification would leave the test running on some other firmware
// state. The default date lies after 2016.11.16, the day that matters for the vacuum setting at
// level 80.
bool Identify_Model(const char *name, const char *version, const char *date = "2017.03.01")
{
    model_test::Ident_Fields f;
    f.name = name;
    f.version = version;
    f.date = date;
    return model_test::Identify(f);
}

// A row shown as after a status reply whose valid bits are `status_word`.
void OBD_Row_Show_With(int row, std::uint16_t status_word)
{
    // The word has to be in the model before the row is shown, as the row's state is worked out
    // from it in that call. Row n is valid when bit n + 4 is set: 0x0020 is row 1, 0x0080 is row
    // 3.
    OBD_Model().Status_Word = status_word;
    OBD_Row_Show(row);
}

// Each test gets a new main form with eight rows, no link and empty queues. The tests read
// globals, so anything they change outside the state reset here has to be put back by the test
// itself.
class OBD_Page_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resets come before the form is built, so that the form and its rows start from
        // default settings and not from what the previous test left.
        model_test::Model_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Action_Queue_Clear();
        Diagnostics_Data = Diagnostics_State{};
        OBD_Exchange = OBD_Exchange_State{};
        Link_Frames.Link_Control_Word = 0;
        Diagnostics_Settings().OBD_Page_Reset();
        // The page's builder is registered before the form is constructed, and TearDown takes it
        // out again after the form has gone.
        OBD_Page_Register();
        form = std::make_unique<TForm_Orvix>();
        OBD_Command_Lists_Build(); // the combo boxes of this window
        OBD_Types_Build(8);
        // Cleared a second time because the building above may queue actions of its own. Tests
        // that expect a count of 0, or one certain code, rely on starting from an empty queue.
        Action_Queue_Clear();
    }
    void TearDown() override
    {
        // The form goes first, while the builder, the link flag and the firmware identity it was
        // used with are still in place.
        form.reset();
        Page_Builders.OBD = nullptr;
        Link_Connected = false;
        FW_Ident = FW_Ident_Class{};
        Fakes_Reset();
    }
    // Rows are numbered from 1 as on the page, and the number is the index into the array without
    // an offset.
    OBD_Row_Widgets &Row(int i) { return OBD_Page.Rows[size_t(i)]; }
    std::unique_ptr<TForm_Orvix> form;
};

// Checks the geometry, the parents and the captions of the eight rows, then the two ends of the
// row range: an image asked for past the last row and a row count that is too large.
TEST_F(OBD_Page_Test, RowsAreBuiltInsideThePanelWithTheirCommandsCaptions)
{
    ASSERT_EQ(OBD_Page.Row_Count, 8);
    OBD_Captions_Write();
    QWidget *panel = OBD_Page_Controls_Get()->Panel_OBD_Types;
    // Starts at -1 so that a first box at the very top, 0, passes the strict comparison. After
    // that each box must begin below the last pixel row of the one before, so two boxes never
    // overlap.
    int last_bottom = -1;
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        QGroupBox *box = Row(i).Box;
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget(), panel);
        EXPECT_GT(box->geometry().top(), last_bottom);
        EXPECT_LE(box->geometry().bottom(), panel->height());
        last_bottom = box->geometry().bottom();
        EXPECT_EQ(Row(i).Enable->isHidden(), i <= 2); // the trim rows have no enable box
        // The label is a child of the row's button and covers it, which is why a press on the
        // label has to select the row as well.
        EXPECT_EQ(Row(i).Value->parentWidget(), Row(i).Selector);
    }
    // The caption's key carries the command in hexadecimal while the unit is asked for by number:
    // 0C is 12 here, and 14 in the next line is 20.
    EXPECT_EQ(Row(3).Box->title(), LNG_Text(QStringLiteral("OBD_Command_0C")) + QStringLiteral(", ") + OBD_Unit_Text(12));
    EXPECT_EQ(Row(6).Box->title(), LNG_Text(QStringLiteral("OBD_Command_14")) + QStringLiteral(", ") + OBD_Unit_Text(20));
    // The scanner recording draws into the rows' trace images.
    EXPECT_EQ(OBD_Row_Image(3), Row(3).Trace.data());
    // There is no ninth row, so the recording gets a null image for it and has to expect one.
    EXPECT_EQ(OBD_Row_Image(9), nullptr);
    // A count beyond the page's eight rows is cut to eight, not refused.
    OBD_Types_Build(30);
    EXPECT_EQ(OBD_Page.Row_Count, 8);
}

// The rows at a scale of the window, made before it was scaled or after: each value label fills
// its button with the font of the settings at that scale, and the caption keeps its room above the
// button as at design size.
TEST_F(OBD_Page_Test, RowsMadeAtAnyScaleShowTheirValuesAndCaptionsAtTheWindowsScale)
{
    QWidget *root = form->Panel_Orvix;
    Settings.OBD_Font_Size = 10; // 13 pixels at design size
    // The pairs cover rows made before the window grows (100, 170), rows made in an already
    // enlarged window (170, 170), a window shrunk back (135, 100) and a smaller enlargement (100,
    // 135).
    struct Case { int made_at, shown_at; } cases[] = {{100, 170}, {170, 170}, {135, 100}, {100, 135}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "made at " << c.made_at << ", shown at " << c.shown_at);
        // Each case returns to design size and builds its rows anew, so the rectangles taken next
        // are not rounded by the previous case's scale.
        GEN_Scale_Panel(root, 100);
        OBD_Types_Build(3);
        // Both rectangles are taken at design size as the reference. After the rows are rebuilt at
        // one scale and shown at another, their geometry must equal these rectangles scaled once,
        // with no rounding piled up on the way.
        const QRect design_box = GEN_Design_Rect(Row(3).Box);
        const QRect design_button = GEN_Design_Rect(Row(3).Selector);
        GEN_Scale_Panel(root, c.made_at);
        OBD_Types_Build(3);
        GEN_Scale_Panel(root, c.shown_at);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            QToolButton *button = Row(i).Selector;
            QLabel *value = Row(i).Value;
            // The label leaves a border of 2 pixels inside its button: a button of 100 by 40 gives
            // an inner rectangle at 2, 2 of 96 by 36.
            const QRect inner = button->rect().adjusted(2, 2, -2, -2);
            // The offsets in x and y are added, so rounding may cost 2 pixels in all: a label at
            // 3, 3 passes, one at 4, 3 fails. The size below has 4 pixels of room in the same way.
            EXPECT_LE(std::abs(value->x() - inner.x()) + std::abs(value->y() - inner.y()), 2);
            EXPECT_LE(std::abs(value->width() - inner.width()) + std::abs(value->height() - inner.height()), 4);
            // The font is scaled from the 13 pixels of design size straight to the shown scale,
            // whatever scale the row was made at.
            EXPECT_EQ(value->font().pixelSize(), GEN_Scaled(13, c.shown_at));
        }
        EXPECT_EQ(Row(3).Box->geometry(), GEN_Scaled_Rect(design_box, c.shown_at));
        EXPECT_EQ(Row(3).Selector->geometry(), GEN_Scaled_Rect(design_button, c.shown_at));
    }
    GEN_Scale_Panel(root, 100);
}

// Rows 1 and 2 are the trim rows, which carry no command to choose, and row 3 does not exist with
// a count of two. All three selections must therefore be ignored.
TEST_F(OBD_Page_Test, WithTwoRowsNoRowCanBeSelectedAndTheMaskStaysEmpty)
{
    OBD_Types_Build(2);
    ASSERT_EQ(OBD_Page.Row_Count, 2);
    OBD_Type_Select(1);
    OBD_Type_Select(2);
    OBD_Type_Select(3);
    EXPECT_EQ(OBD_Model().Selected_Row, 0);
    EXPECT_TRUE(OBD_Page_Controls_Get()->Panel_OBD_Commands->isHidden());
    OBD_Command_Mask_Update();
    // The mask's bits begin at row 3, so two rows leave it at 0. The configuration is queued all
    // the same, which tells the controller to scan none of them.
    EXPECT_EQ(OBD_Exchange.Scan_Mask, 0);
    EXPECT_TRUE(Queued(40));
}

TEST_F(OBD_Page_Test, TickedRowsMakeTheScanMask)
{
    OBD_Command_Mask_Update();
    // Row n has bit n - 3 of the mask. Rows 3 to 8 ticked give 0x3F, and unticking row 4 takes out
    // 0x02, which leaves 0x3D.
    EXPECT_EQ(OBD_Exchange.Scan_Mask, 0x3F);
    Row(4).Enable->click(); // unticked
    EXPECT_EQ(OBD_Exchange.Scan_Mask, 0x3D);
    EXPECT_FALSE(OBD_Scan_Rows[4].On);
    EXPECT_TRUE(Queued(40));
    // An unticked row cannot be selected.
    OBD_Type_Select(4);
    EXPECT_EQ(OBD_Model().Selected_Row, 0);
}

// Selecting is a toggle: the same call that selects a row releases it when that row is already
// selected, and the command panel is shown and hidden along with it.
TEST_F(OBD_Page_Test, ClickingASelectedRowAgainReleasesIt)
{
    OBD_Type_Select(5);
    EXPECT_EQ(OBD_Model().Selected_Row, 5);
    EXPECT_FALSE(OBD_Page_Controls_Get()->Panel_OBD_Commands->isHidden());
    EXPECT_TRUE(Row(5).Selector->isChecked());
    // While a row is being chosen, another row's button and the chosen row's own enable box are
    // locked. This keeps the selection from moving and the row from being unticked under the open
    // command panel.
    EXPECT_FALSE(Row(3).Selector->isEnabled());
    EXPECT_FALSE(Row(5).Enable->isEnabled());
    OBD_Type_Select(5);
    EXPECT_EQ(OBD_Model().Selected_Row, 0);
    EXPECT_TRUE(OBD_Page_Controls_Get()->Panel_OBD_Commands->isHidden());
    EXPECT_TRUE(Row(3).Selector->isEnabled());
    EXPECT_TRUE(Row(5).Enable->isEnabled());
}

TEST_F(OBD_Page_Test, PressingAValueLabelSelectsItsRowExceptDuringPlayback)
{
    // The event is sent straight to the label, as a mouse press on it would arrive. sendEvent
    // returns after the handlers have run, so the selection can be checked in the next line.
    const auto press = [](QLabel *label) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
    };
    // In playback the rows belong to the recorded file, so a press must leave the selection at 0.
    // The same press works again once the flag is down.
    Diagnostics_Data.OBD_Playback = true;
    press(Row(4).Value);
    EXPECT_EQ(OBD_Model().Selected_Row, 0);
    Diagnostics_Data.OBD_Playback = false;
    press(Row(4).Value);
    EXPECT_EQ(OBD_Model().Selected_Row, 4);
    press(Row(4).Value);
    EXPECT_EQ(OBD_Model().Selected_Row, 0);
}

TEST_F(OBD_Page_Test, ChoosingACommandForRowFiveRewritesItsCaptionAndQueuesTheScanConfiguration)
{
    OBD_Type_Select(5);
    // Cleared after the selection, so that the scan configuration found later can come from the
    // choice of the command and from nothing before it.
    Action_Queue_Clear();
    OBD_Command_Choose(13);
    EXPECT_EQ(OBD_Scan_Rows[5].Num, 13);
    EXPECT_EQ(Row(5).Box->title(), LNG_Text(QStringLiteral("OBD_Command_0D")) + QStringLiteral(", ") + OBD_Unit_Text(13));
    EXPECT_TRUE(Queued(40));
    EXPECT_EQ(OBD_Model().Selected_Row, 0); // released again
    // Beyond the table: nothing.
    OBD_Type_Select(5);
    // The row is selected again first, since the choice before released it. Without a selected row
    // the unchanged 13 would prove nothing about the table's limit.
    OBD_Command_Choose(99);
    EXPECT_EQ(OBD_Scan_Rows[5].Num, 13);
}

TEST_F(OBD_Page_Test, ClearingTroubleCodesQueuesTheClearBeforeTheRead)
{
    OBD_Errors_Clear_Confirmed();
    // The order counts: 98 clears the codes and 97 reads them. With the read in front, the list
    // would show the codes as they were before the clearing.
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, (QList<std::int32_t>{98, 97}));
    Diagnostics_Data.OBD_Command_Queue.clear();
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    ASSERT_TRUE(p);
    p->Button_OBD_Errors_Read->click();
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, (QList<std::int32_t>{97}));
}

TEST_F(OBD_Page_Test, ClearAsksFirstAndNoLeavesTheCodes)
{
    // The local struct hides the fixture's Row() inside this test, so no page row can be reached
    // by that name here.
    struct Row
    {
        const char *name;
        QMessageBox::StandardButton answer;
        QList<std::int32_t> queued;
    };
    const Row rows[] = {{"No", QMessageBox::No, {}}, {"Yes", QMessageBox::Yes, {98, 97}}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Diagnostics_Data.OBD_Command_Queue.clear();
        QString asked;
        // Answers the question as soon as it shows.
        QTimer answer;
        // The click on the clear button does not return until the question is answered, because
        // the message box runs its own event loop. The answer therefore has to come from a timer
        // that fires inside that loop.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // The active modal widget is null until the box is up. The timer repeats each
            // millisecond, so a tick that comes too early does nothing and a later one finds the
            // box.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(row.answer)->click();
            }
        });
        answer.start(1);
        OBD_Page_Controls_Get()->Button_OBD_Errors_Clear->click();
        answer.stop();
        // The text proves that the question was shown. For the answer No this tells a refusal from
        // a click that did nothing, as the queue is empty in both cases.
        EXPECT_EQ(asked, LNG_Text(QStringLiteral("Error_Sure")) + QLatin1Char('?'));
        EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, row.queued);
    }
}

TEST_F(OBD_Page_Test, FactorClearNeedsTheLink)
{
    OBD_Page_Controls_Get()->Button_OBD_Factors_Clear->click();
    // SetUp left the queue empty, so a count of 0 means that the click without a link queued
    // nothing at all.
    EXPECT_EQ(Action_Queue.Count, 0);
    Link_Connected = true;
    OBD_Page_Controls_Get()->Button_OBD_Factors_Clear->click();
    // With the link up the same click both sets the control word and queues action 33. The two are
    // checked together, since the action alone would not show what it is to carry.
    EXPECT_EQ(Link_Frames.Link_Control_Word, 4);
    EXPECT_TRUE(Queued(33));
}

TEST_F(OBD_Page_Test, SwitchingOBDOnAsksForTheScanConfigurationAndTheSupportedPIDs)
{
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    // This model has an OBD link of its own, and level 85 is above the 70 that the switch needs,
    // so the link flag set next is enough to make the switch usable.
    ASSERT_TRUE(Identify_Model("BVflux6OBD", "5.85"));
    Link_Connected = true;
    CFG_Transfer = CFG_Transfer_State_Class{};
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    ASSERT_TRUE(p);
    OBD_Page_Enable();
    ASSERT_TRUE(p->CheckBox_OBD_On->isEnabled());
    // The correction cannot be switched on while OBD itself is off; it becomes usable through the
    // click below.
    EXPECT_FALSE(p->CheckBox_OBD_Corr_On->isEnabled());
    p->CheckBox_OBD_On->click();
    EXPECT_TRUE(Config_Object.OBD_ON);
    EXPECT_TRUE(Queued(41));
    // Command 0 is the request for the supported PIDs. It goes into the OBD command queue, while
    // 41 goes into the action queue, so one click feeds both.
    EXPECT_TRUE(Diagnostics_Data.OBD_Command_Queue.contains(0));
    EXPECT_TRUE(Config_Object.OBD_Corr_IR_ON && Config_Object.OBD_Corr_PW_ON);
    EXPECT_TRUE(p->CheckBox_OBD_Corr_On->isEnabled());

    // Off again: correction off too, sent as parameter 174.
    Config_Object.OBD_Corr_ON = true;
    p->CheckBox_OBD_On->click();
    EXPECT_FALSE(Config_Object.OBD_ON);
    EXPECT_FALSE(Config_Object.OBD_Corr_ON);
    EXPECT_FALSE(p->CheckBox_OBD_Corr_On->isChecked());
    // The pending parameter numbers start at index 0 of their array, unlike the action queue's
    // slots, so this search begins at the array itself.
    EXPECT_TRUE(std::count(CFG_Transfer.Pending_IDs, CFG_Transfer.Pending_IDs + CFG_Transfer.Pending_Count, 174) > 0);
    // The change of a parameter leaves the transmit timer to do the sending. It is stopped here so
    // that it cannot fire during a later test.
    CFG_Timer_Transmit()->stop();
}

TEST_F(OBD_Page_Test, RowColoursFollowTheValidBitsAndTheScanMask)
{
    // Sets the scan bits of rows 3 to 8 first, so that a row shown grey afterwards is grey because
    // of its box and not because the mask was still empty.
    OBD_Command_Mask_Update();
    Row(4).Enable->click(); // row 4 not scanned
    OBD_Type_Select(5);     // row 5 being chosen
    const std::uint16_t status = 0x0020 | 0x0080; // rows 1 and 3 valid
    for (int i = 1; i <= 8; ++i)
        OBD_Row_Show_With(i, status);
    struct Row_Case
    {
        int row;
        OBD_Value_State state;
    };
    // Rows 1 and 2 have no scan bit and follow their valid bits alone. Row 4 is not scanned and so
    // grey, row 5 is blue because it is being chosen although its valid bit is clear, and row 6 is
    // scanned without a valid value and so red.
    const Row_Case rows[] = {
        {1, OBD_Value_State::Lime}, {2, OBD_Value_State::Red}, {3, OBD_Value_State::Lime},
        {4, OBD_Value_State::Grey}, {5, OBD_Value_State::Blue}, {6, OBD_Value_State::Red},
    };
    for (const Row_Case &c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(OBD_Value_State_Of(Row(c.row).Value), c.state);
    }
    // Played back: aqua whatever the bits say.
    Diagnostics_Data.OBD_Playback = true;
    // The status word is 0, so by its bits row 2 would be red. Aqua shows that playback is
    // considered before the bits.
    OBD_Row_Show_With(2, 0);
    EXPECT_EQ(OBD_Value_State_Of(Row(2).Value), OBD_Value_State::Aqua);
    Diagnostics_Data.OBD_Playback = false;
}

// What a value label shows on the screen: its background and whether its text is drawn in red.
struct Shown_Colours
{
    QColor background;
    bool red_text = false, dark_text = false;
};

// Draws the label and reads its colours from the picture, so that the test sees what the style
// sheet and palette give together. It replaces the label's text, size and font on the way; the
// label is not put back.
Shown_Colours Shown(QLabel *label)
{
    // Large bold figures give strokes with fully covered pixels. With a small font, smoothing
    // could leave no pixel near the pure text colour and the search below would find nothing.
    label->setText(QStringLiteral("8888"));
    label->resize(120, 40);
    QFont font = label->font();
    font.setPixelSize(28);
    font.setBold(true);
    label->setFont(font);
    const QImage image = label->grab().toImage();
    Shown_Colours shown;
    // The pixel at 1, 1 lies in the corner, away from the figures, and so gives the background.
    shown.background = image.pixelColor(1, 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel equal to the background is left out, or a red label would count as red text
            // all over. Blended pixels at the edges of figures on red can still pass as red text,
            // which is why callers leave this flag unchecked for a red background.
            shown.red_text |= c.red() > 200 && c.green() < 80 && c.blue() < 80 && c != shown.background;
            shown.dark_text |= c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    return shown;
}

// Rows are driven red by two different paths, the bus search and the lost link, before values are
// shown. A colour left behind by either path would show up in the drawn label, though the stored
// state might look right.
TEST_F(OBD_Page_Test, RowsShowTheirStateColoursOnTheScreenAfterTheBusSearchAndTheLinkLoss)
{
    // The search marks every row red, then values arrive: the rows show lime with dark text.
    OBD_Page_Controls_Get()->ProgressBar_OBD_Search->hide();
    OBD_Model().Image.Clear();
    OBD_Search_Step();
    // A row counts as marked with either red text or a red background. This is asserted because
    // the colours checked later mean little unless the row was red before.
    ASSERT_TRUE(Shown(Row(1).Value).red_text || Shown(Row(1).Value).background == QColor(255, 0, 0));
    OBD_Value_Labels_Red(); // as after a lost link
    OBD_Command_Mask_Update();
    Row(4).Enable->click(); // row 4 not scanned
    const std::uint16_t status = 0x0020 | 0x0080; // rows 1 and 3 valid
    for (int i = 1; i <= 4; ++i)
        OBD_Row_Show_With(i, status);
    struct Case
    {
        int row;
        QColor background;
    };
    const Case cases[] = {{1, QColor(0, 255, 0)}, {2, QColor(255, 0, 0)}, {3, QColor(0, 255, 0)}, {4, QColor(192, 192, 192)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const Shown_Colours shown = Shown(Row(c.row).Value);
        EXPECT_EQ(shown.background, c.background);
        EXPECT_TRUE(shown.dark_text);
        // On the red row the smoothed edges of the dark figures may themselves look like red text,
        // so the check is made for the other backgrounds.
        if (c.background != QColor(255, 0, 0)) {
            EXPECT_FALSE(shown.red_text);
        }
    }
    // Played back: aqua whatever the bits say.
    Diagnostics_Data.OBD_Playback = true;
    // Marked red once more, so that the aqua and the dark text below must come from showing the
    // played-back row and not from the pass before.
    OBD_Value_Labels_Red();
    OBD_Row_Show_With(2, 0);
    const Shown_Colours played = Shown(Row(2).Value);
    EXPECT_EQ(played.background, QColor(0, 255, 255));
    EXPECT_TRUE(played.dark_text);
    EXPECT_FALSE(played.red_text);
    Diagnostics_Data.OBD_Playback = false;
}

// A recorded file brings its own set of commands. The page must take its row count and captions
// from that file, even for rows 1 and 2, which otherwise are the trims.
TEST_F(OBD_Page_Test, PlayedBackRowsAreCaptionedWithTheirCommands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Drive.obd"));
    QByteArray bytes;
    // The file is made of 16-bit words, low byte first: the number of channels 3, the commands 12,
    // 13 and 5, then one sample of three values. 900 is 0x0384 and is written as 84 03. The comma
    // keeps both appends inside the loop.
    for (int record : {3, 12, 13, 5, 900, 40, 90})
        bytes += char(record & 0xFF), bytes += char(record >> 8);
    {
        // The inner block closes the file at its end, so the bytes are on the disk before the scan
        // file is opened by its path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString saved_dir = Oscilloscope_Dir;
    // The slash is added because this global is held with its trailing separator. The folder is
    // changed for the test's temporary one so that working files do not land in the user's own,
    // and the saved value is set again at the end.
    Oscilloscope_Dir = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(OBD_Scan_File_Open(path));
    // Three channels in the file replace the eight rows that SetUp built.
    ASSERT_EQ(OBD_Page.Row_Count, 3);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Row(row).Box->title(), OBD_Row_Caption(row));
        EXPECT_NE(Row(row).Box->title(), QStringLiteral("Short Trim"));
        EXPECT_EQ(OBD_Value_State_Of(Row(row).Value), OBD_Value_State::Aqua);
    }
    EXPECT_EQ(Row(1).Box->title(), LNG_Text(QStringLiteral("OBD_Command_0C")) + QStringLiteral(", ") + OBD_Unit_Text(12));
    // Playback is left while the temporary folder is still the current one; the saved folder is
    // restored after that.
    OBD_Playback_Mode(false);
    Oscilloscope_Dir = saved_dir;
}

TEST_F(OBD_Page_Test, EveryEntryOfTheRowSelectorHasItsText)
{
    QComboBox *box = OBD_Page_Controls_Get()->ComboBox_OBD_Commands;
    ASSERT_GT(box->count(), 0);
    // The last entry is 97, reading the trouble codes, which is no PID of the car. It makes sure
    // that the loop below also covers an entry from outside the PID table.
    ASSERT_EQ(OBD_Exchange.Command_List.last(), 97);
    for (int i = 0; i < box->count(); ++i) {
        SCOPED_TRACE(box->itemText(i).toStdString());
        // An entry that still begins with this prefix shows a language key instead of its text.
        EXPECT_FALSE(box->itemText(i).startsWith(QStringLiteral("OBD_Command_")));
    }
}

TEST_F(OBD_Page_Test, WithTheModuleRowOneAndTheLambdaCaptionNameTheModuleTogether)
{
    // The same level with a model name without the OBD ending gives the module: the lambda caption
    // and row 1 then both speak of the module, and the two must change together.
    ASSERT_TRUE(Identify_Model("BVflux6", "5.85"));
    ASSERT_TRUE(FW_Ident.FW_OBD_Module_Flag);
    OBD_Trim_Row_Setup(true);
    EXPECT_EQ(form->Label_GEN_LS->text(), QStringLiteral("OBD QV-R7, %"));
    const QString module_caption = LNG_Text(QStringLiteral("Correction")) + QStringLiteral(" : OBD QV-R7, %");
    EXPECT_EQ(Row(1).Box->title(), module_caption);
    // Rewriting the captions (a page refresh, the language) keeps both on the module.
    form->Label_GEN_LS->setText(QStringLiteral("Lambda, V"));
    // The lambda label was overwritten just before, so its module text can come back only through
    // this call. Row 1 must not fall back to the short trim in the same pass.
    OBD_Captions_Write();
    EXPECT_EQ(Row(1).Box->title(), module_caption);
    EXPECT_EQ(form->Label_GEN_LS->text(), QStringLiteral("OBD QV-R7, %"));
    // Without the module both name the lambda and the car's short trim again.
    FW_Ident.FW_OBD_Module_Flag = false;
    // The flag is cleared as well as the argument being false, so that the firmware state and the
    // chosen source agree while the captions are written.
    OBD_Trim_Row_Setup(false);
    EXPECT_EQ(form->Label_GEN_LS->text(),
              LNG_Text(QStringLiteral("Label_GEN_Liambda")) + QStringLiteral(", ") + LNG_Text(QStringLiteral("Dim_Volt_Short")));
    // The unit is asked for with 1, the row's number, and not with 6, the command that the
    // caption's key names.
    EXPECT_EQ(Row(1).Box->title(), LNG_Text(QStringLiteral("OBD_Command_06")) + QStringLiteral(", ") + OBD_PID_Unit_Text(1));
}

TEST_F(OBD_Page_Test, TheLambdaTypeChoosesTheTrimSourceOnModuleFirmware)
{
    ASSERT_TRUE(Identify_Model("BVflux6", "5.85"));
    ASSERT_TRUE(FW_Ident.FW_OBD_Module_Flag);
    const QString module_caption = LNG_Text(QStringLiteral("Correction")) + QStringLiteral(" : OBD QV-R7, %");
    const QString lambda_caption =
        LNG_Text(QStringLiteral("Label_GEN_Liambda")) + QStringLiteral(", ") + LNG_Text(QStringLiteral("Dim_Volt_Short"));
    struct Case
    {
        const char *type;
        QString lambda, row_1;
    };
    // The module comes first and the plain lambda second, so the second case also shows that the
    // module's captions are taken back.
    const Case cases[] = {
        {"QV-R7", QStringLiteral("OBD QV-R7, %"), module_caption},
        {"0 - 1 V", lambda_caption, LNG_Text(QStringLiteral("OBD_Command_06")) + QStringLiteral(", ") + OBD_PID_Unit_Text(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        Config_Object.Liambda_Type = QString::fromLatin1(c.type);
        // The module flag stays set in both cases, so the lambda type alone makes the difference
        // between the two captions.
        CFG_LS_Type_Apply();
        EXPECT_EQ(form->Label_GEN_LS->text(), c.lambda);
        EXPECT_EQ(Row(1).Box->title(), c.row_1);
        OBD_Captions_Write(); // a page refresh keeps them
        EXPECT_EQ(Row(1).Box->title(), c.row_1);
    }
    OBD_Trim_Row_Setup(false);
}

TEST_F(OBD_Page_Test, ErrorsPageClearAsksTheControllerWhenConnectedAndAlwaysRefreshesTheList)
{
    // Lowered first so that the click itself must raise it. Without a link the list is refreshed
    // but no request is queued, and with a link both happen.
    Live.Fault_List_Refresh = false;
    form->Button_ERR_Erase->click();
    EXPECT_FALSE(Queued(15));
    EXPECT_TRUE(Live.Fault_List_Refresh);
    Link_Connected = true;
    form->Button_ERR_Erase->click();
    EXPECT_TRUE(Queued(15));
    Live.Fault_List_Refresh = false;
}

TEST_F(OBD_Page_Test, TheChosenCompositeEntryIsQueued)
{
    // An index of -1 means that nothing is chosen in the box. The handler has to stop there,
    // before it looks up a command by that index.
    OBD_Page_Controls_Get()->ComboBox_OBD_Composite->setCurrentIndex(-1);
    OBD_Page_Controls_Get()->Button_OBD_Show_Composite->click(); // nothing chosen: nothing queued
    EXPECT_TRUE(Diagnostics_Data.OBD_Command_Queue.isEmpty());
    // The box and the composite list have the same order, so the position of 28 in the list is
    // also its index in the box. What gets queued is the command 28, not that position.
    const int index = int(OBD_Exchange.Composite_List.indexOf(28));
    ASSERT_GE(index, 0);
    OBD_Page_Controls_Get()->ComboBox_OBD_Composite->setCurrentIndex(index);
    OBD_Page_Controls_Get()->Button_OBD_Show_Composite->click();
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, (QList<std::int32_t>{28}));
}

TEST_F(OBD_Page_Test, TheOBDSwitchNeedsLevel70)
{
    // Level 69 is the last one below the limit. The link is up, so the level is what keeps the
    // switch disabled.
    ASSERT_TRUE(Identify_Model("BVflux6", "5.69"));
    Link_Connected = true;
    OBD_Page_Enable();
    EXPECT_FALSE(OBD_Page_Controls_Get()->CheckBox_OBD_On->isEnabled());
}

// What the configuration asks of the page's switches through its builder: the OBD switch and its
// caption enabled, one or both boxes unticked, both shown as stored without running a handler.
TEST_F(OBD_Page_Test, TheBuilderSwitchesTheBoxesAsTheConfigurationAsks)
{
    OBD_Page_Controls *p = OBD_Page_Controls_Get();
    ASSERT_TRUE(p && Page_Builders.OBD);
    // The configuration reaches the page through this interface and not through the widgets, so
    // the test uses the same way in.
    OBD_Page_Builder &builder = *Page_Builders.OBD;
    for (const bool on : {false, true}) {
        builder.Switch_Enable(on);
        EXPECT_EQ(p->CheckBox_OBD_On->isEnabled(), on);
        EXPECT_EQ(p->Label_OBD_On->isEnabled(), on);
    }
    // Shown as stored: the handlers would write the fields and queue requests.
    Link_Connected = true;
    struct Case { bool on, correction; };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        // Both stored fields are set to the opposite of what will be shown. If ticking a box ran
        // its handler, the field would change to the shown value and the checks below would catch
        // it.
        Config_Object.OBD_ON = !c.on;
        Config_Object.OBD_Corr_ON = !c.correction;
        builder.Switches_Show(c.on, c.correction);
        EXPECT_EQ(p->CheckBox_OBD_On->isChecked(), c.on);
        EXPECT_EQ(p->CheckBox_OBD_Corr_On->isChecked(), c.correction);
        EXPECT_EQ(Config_Object.OBD_ON, !c.on) << "no handler ran";
        EXPECT_EQ(Config_Object.OBD_Corr_ON, !c.correction) << "no handler ran";
    }
    // The link has been up all along, so a handler that ran would have been free to queue its
    // requests. A count of 0 rules that out for all three cases.
    EXPECT_EQ(Action_Queue.Count, 0);
    // After the last case both boxes are ticked. This call takes out the OBD tick alone, while
    // Switches_Untick further down takes out both and needs them ticked again first.
    builder.Switch_Untick();
    EXPECT_FALSE(p->CheckBox_OBD_On->isChecked());
    EXPECT_TRUE(p->CheckBox_OBD_Corr_On->isChecked()) << "the correction as it was";
    builder.Switches_Show(true, true);
    builder.Switches_Untick();
    EXPECT_FALSE(p->CheckBox_OBD_On->isChecked());
    EXPECT_FALSE(p->CheckBox_OBD_Corr_On->isChecked());
}

// ---- Detail window -------------------------------------------------------------------------------------

TEST(OBD_Details, TypedRequestOfBlanksSendsNothing)
{
    // The queue is filled in advance so that a refused request can be told from an accepted one:
    // blanks leave both entries as they are, while a real request replaces them.
    Diagnostics_Data.OBD_Command_Queue = {12, 97};
    EXPECT_FALSE(OBD_Manual_Request_Enter(QStringLiteral("   ")));
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, (QList<std::int32_t>{12, 97}));
    // Blanks are dropped and the rest is cut to four characters: "01 0C 55" becomes "010C55" and
    // then "010C".
    EXPECT_EQ(OBD_Manual_Request_Bytes(QStringLiteral("01 0C 55")), QByteArray("010C"));
    EXPECT_FALSE(OBD_Exchange.Manual_Request);
    EXPECT_TRUE(OBD_Manual_Request_Enter(QStringLiteral(" 01 0C")));
    // An accepted request drops what was waiting and leaves the single entry 0. The flag and
    // Manual_Bytes tell that the text to send is the typed one and not that of command 0.
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue, (QList<std::int32_t>{0}));
    EXPECT_TRUE(OBD_Exchange.Manual_Request);
    EXPECT_EQ(OBD_Exchange.Manual_Bytes, QByteArray("010C"));
    EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);
    // No fixture runs for this test, so it puts the exchange and the queue back itself.
    OBD_Exchange = OBD_Exchange_State{};
    Diagnostics_Data.OBD_Command_Queue.clear();
}

TEST(OBD_Details, TextsOfTheViews)
{
    EXPECT_EQ(OBD_Details_Mask_Text(0x3F, 0), QStringLiteral("Command : On/Off = 3F Disabled = 00"));
    // The text is shown twice: in pairs of characters, and as the hexadecimal code of each
    // character, where 0 is 30, C is 43 and 4 is 34.
    EXPECT_EQ(OBD_Details_Scan_Lines("0C04"),
              (QStringList{QStringLiteral("Transmit : 0C 04 "), QStringLiteral("Code = 30 43 30 34 ")}));
    // The queue's numbers are shown with two hexadecimal digits: 12 is 0C and 97 is 61.
    EXPECT_EQ(OBD_Details_Event_Text({12, 97}), QStringLiteral("Event countner = 2  0C 61"));
    EXPECT_EQ(OBD_Details_Request_Lines(false, "010C"),
              (QStringList{QStringLiteral("Transmit :"), QStringLiteral("Event = 0 1 0 C Code = 30 31 30 43")}));
    EXPECT_EQ(OBD_Details_Request_Lines(true, "0100"),
              (QStringList{QStringLiteral("Transmit :"), QStringLiteral("Manual = 0100 Code = 30 31 30 30")}));
    // The first two bytes belong to the frame and are not counted. The six that remain are 4, 1, a
    // blank, 0, C and the prompt. In the last line a blank separates the characters, so the blank
    // in the answer shows up as three.
    const QByteArray answer = QByteArray::fromHex("1A3F") + "41 0C>";
    EXPECT_EQ(OBD_Details_Answer_Lines(answer),
              (QStringList{QStringLiteral("Receive : 6 byte"), QStringLiteral("34 31 20 30 43 3E"),
                           QStringLiteral("4 1   0 C >")}));
    // Seven characters that do not begin like a reply count as no bytes at all, not as seven.
    EXPECT_EQ(OBD_Details_Answer_Lines("garbled").first(), QStringLiteral("Receive : 0 byte"));
    // A short status block shows what it holds.
    const QByteArray status = QByteArray::fromHex("1A23000000050607080000") ;
    // The block has eleven bytes. The four factors are read from index 5 on, as 05 to 08, and the
    // two trims, for which the block is too short, appear as dashes. The slot is given both as
    // codes and as text.
    EXPECT_EQ(OBD_Details_Status_Lines(status, {QByteArray::fromHex("30433030")}),
              (QStringList{QStringLiteral("Receive :"), QStringLiteral("IR avr = 05 PW avr = 06 IR = 07 PW = 08"),
                           QStringLiteral("Short = -- Long = --"), QStringLiteral("Command 1 = 30 43 30 30 Text = 0C00")}));
}

TEST_F(OBD_Page_Test, TheDetailWindowShowsTheScanFrameAndTheRequestsWhileOpen)
{
    TForm_OBD_Detals details;
    // The global points to a window on this test's stack, so it is set back to null before the
    // window goes out of scope.
    Form_OBD_Detals = &details;
    OBD_Exchange.Scan_Mask = 0x3F;
    Diagnostics_Implementation::Instance().OBD_Scan_Config_Send(); // closed: nothing shown
    EXPECT_TRUE(details.Label_OBD_Command->text().isEmpty());
    details.show();
    // The senders look at this flag, which follows showing and hiding. That is why the same call
    // before left the label empty and fills it now.
    ASSERT_TRUE(OBD_Details_Open);
    Diagnostics_Implementation::Instance().OBD_Scan_Config_Send();
    EXPECT_EQ(details.Label_OBD_Command->text(), QStringLiteral("Command : On/Off = 3F Disabled = 00"));
    // The commands of rows 3 to 8 appear in the order of the rows and in small letters, as they
    // stand in the frame.
    EXPECT_EQ(details.Memo_OBD_Detals_Command->toPlainText().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Transmit : 0c 04 05 14 0b 0a "));
    OBD_Command_Queue_Push(12);
    EXPECT_EQ(details.Label_OBD_Event->text(), QStringLiteral("Event countner = 1  0C"));
    Diagnostics_Implementation::Instance().OBD_Request_Send();
    // The request for command 12 is the mode 01 followed by the command in small hexadecimal
    // letters, so the last character is c with the code 63.
    EXPECT_TRUE(details.Memo_OBD_Detals_Event->toPlainText().contains(QStringLiteral("Event = 0 1 0 c Code = 30 31 30 63")));
    details.hide();
    EXPECT_FALSE(OBD_Details_Open);
    Form_OBD_Detals = nullptr;
}

// The details window shows the answer the exchange was handed, whatever the link's buffer holds.
TEST_F(OBD_Page_Test, TheDetailWindowShowsTheAnswerDecodedNotTheLinksBuffer)
{
    // The test overwrites the link's receive buffer and lengths, so the whole object is copied
    // here and put back at the end.
    const Link_Frames_Class saved = Link_Frames;
    TForm_OBD_Detals details;
    Form_OBD_Detals = &details;
    details.show();
    ASSERT_TRUE(OBD_Details_Open);
    // The buffer is filled with x and given a different length. If the window or the decoding read
    // from it, the text and the byte count would differ from the answer handed over.
    std::memset(Link_Frames.Link_Rx_Frame, 'x', sizeof Link_Frames.Link_Rx_Frame);
    Link_Frames.Link_Rx_Expected = 40;
    // The literal is split after the two frame bytes, because a hexadecimal escape takes in all
    // the hexadecimal digits that follow and would swallow the 010C. The length 2 keeps the first
    // part to these bytes.
    const QByteArray answer = QByteArray("\x1A\x40", 2) + QByteArray("010C\r41 0C 1A F8 \r\r>");
    Link_Frames.Reply_Length_64 = std::uint8_t(answer.size());
    const std::vector<std::uint8_t> reply(answer.begin(), answer.end());
    // Command 12 is queued first, as the request that this answer belongs to.
    OBD_Command_Queue_Push(12);
    Diagnostics_Implementation::Instance().OBD_Answer_Decode(reply);
    // The answer repeats the request, then gives 41 and 0C, and the data after them. 1A is the
    // first data byte, so the repeated request and the two leading values were skipped.
    EXPECT_EQ(OBD_Exchange.Answer_Bytes.A, 0x1A);
    const QString shown = details.Memo_OBD_Detals_Event->toPlainText();
    const QStringList lines = OBD_Details_Answer_Lines(answer);
    // 5 characters of the repeated request with its line end, 12 of the data line and 3 for the
    // two line ends and the prompt make 20. The two frame bytes are not among them.
    ASSERT_EQ(lines.first(), QStringLiteral("Receive : 20 byte"));
    for (const QString &line : lines)
        EXPECT_TRUE(shown.contains(line)) << shown.toStdString();
    details.hide();
    Form_OBD_Detals = nullptr;
    Link_Frames = saved;
}

// ---- Settings window --------------------------------------------------------------------------------------

class OBD_Set_Window : public OBD_Page_Test
{
protected:
    void SetUp() override
    {
        // The page's setup runs first, since the settings window shares its command lists and
        // rebuilds its rows.
        OBD_Page_Test::SetUp();
        window = std::make_unique<TForm_OBD_SET>();
        Form_OBD_SET = window.get();
    }
    void TearDown() override
    {
        // The global is set to null before the window is destroyed, so that no fill asked for in
        // between reaches a deleted window. The page's own teardown comes last, in the reverse
        // order of the setup.
        Form_OBD_SET = nullptr;
        window.reset();
        OBD_Page_Test::TearDown();
    }
    std::unique_ptr<TForm_OBD_SET> window;
};

TEST_F(OBD_Set_Window, BelowLevel75BothFactorsAreStoredOnAndTheModeAdaptive)
{
    // Level 74 is the last one below the limit. The mode is set to on beforehand, so that the
    // false checked after showing must have been stored by the window's fill.
    ASSERT_TRUE(Identify_Model("BVflux6", "5.74"));
    Config_Object.OBD_Corr_Mode_ON = true;
    window->show();
    EXPECT_TRUE(Config_Object.OBD_Corr_IR_ON);
    EXPECT_TRUE(Config_Object.OBD_Corr_PW_ON);
    EXPECT_FALSE(Config_Object.OBD_Corr_Mode_ON);
    EXPECT_FALSE(window->GroupBox_OBD_SET_Mode->isEnabled());
    EXPECT_TRUE(window->RadioButton_OBD_Mode_Adaptive->isChecked());
    // Below 76 the inversion is off and cleared.
    EXPECT_FALSE(window->CheckBox_OBD_Invert_Short_ON->isEnabled());
}

// Below level 75 the window's fill stores the adaptive mode and both factors, which the window then
// shows. A fill the configuration pages ask for while the window is closed (after every read) leaves
// 174 as read, on a version of each class of levels 70 to 74, with random bytes, the ends of its
// wire form and the defaults; opened, the window shows what 174 then carries, and closed again, the
// next read's fill leaves it as read.
TEST_F(OBD_Set_Window, ClosedBelowLevel75TheFillLeaves174AsRead)
{
    static constexpr quint8 Ends[][2] = {{0x05, 0x00}, {0x00, 0x80}, {0xFE, 0xFE}, {0x00, 0x00}, {0xFF, 0xFF}, {0x80, 0x7F}};
    // The seed comes from the shared helper, and from it both the version of each class and the
    // random bytes are drawn.
    std::mt19937 random(firmware_levels::Draw_Seed());
    int walked = 0;
    for (const std::vector<firmware_levels::Firmware> &versions : firmware_levels::Classes()) {
        std::vector<firmware_levels::Firmware> below_75;
        // The level is the version's last two digits: 574 % 100 is 74, which is inside the range,
        // while 575 is not.
        for (const firmware_levels::Firmware &v : versions)
            if (v % 100 >= 70 && v % 100 <= 74)
                below_75.push_back(v);
        // A class without a version in these levels is passed over; the count at the end makes
        // sure that not all of them were.
        if (below_75.empty())
            continue;
        const firmware_levels::Firmware version = below_75[random() % below_75.size()];
        ASSERT_TRUE(model_test::Identify_Version(version, version.date.c_str(), version.name.c_str()));
        // Eleven passes for each version: n = 0 takes the defaults, 1 to 6 the pairs of Ends by
        // index n - 1, and 7 to 10 random bytes.
        for (int n = 0; n < 1 + int(std::size(Ends)) + 4; ++n) {
            // The pass before left the window open. It is hidden before the new values are
            // decoded, because an open window's fill is allowed to change them.
            window->hide();
            Config_Object = Config_Class{};
            CFG_Defaults();
            quint8 r1 = 0, r2 = 0;
            std::string what = "defaults";
            if (n > 0) {
                const bool end = n <= int(std::size(Ends));
                r1 = end ? Ends[n - 1][0] : quint8(random());
                r2 = end ? Ends[n - 1][1] : quint8(random());
                ASSERT_TRUE(Param_Decode_Bytes_Into(Config_Object, 174, r1, r2));
                char text[16];
                std::snprintf(text, sizeof text, "read %02X %02X", r1, r2);
                what = text;
            }
            SCOPED_TRACE("version " + std::to_string(version) + ", " + what);
            ++walked;
            quint8 b1 = 0, b2 = 0, a1 = 0, a2 = 0;
            Config_Class before = Config_Object;
            // The reference is 174 as encoded before the fill, not the bytes r1 and r2. Bits that
            // decoding does not keep thus play no part, and a difference afterwards comes from the
            // fill.
            ASSERT_TRUE(Param_Encode_Bytes_Of(before, 174, b1, b2));
            // As the configuration pages fill after a read, the window closed.
            Diagnostics_Config_Page().OBD_Settings_Form_Fill();
            Config_Class after = Config_Object;
            ASSERT_TRUE(Param_Encode_Bytes_Of(after, 174, a1, a2));
            EXPECT_EQ(a1, b1) << "the closed window's fill changed 174's first byte";
            EXPECT_EQ(a2, b2) << "the closed window's fill changed 174's second byte";
            // Opened: the mode and factors it shows are what 174 carries.
            window->show();
            EXPECT_TRUE(window->RadioButton_OBD_Mode_Adaptive->isChecked());
            EXPECT_TRUE(window->CheckBox_OBD_Mode_Factor_IR->isChecked());
            EXPECT_TRUE(window->CheckBox_OBD_Mode_Factor_PW->isChecked());
            Config_Class shown = Config_Object;
            ASSERT_TRUE(Param_Encode_Bytes_Of(shown, 174, a1, a2));
            EXPECT_EQ(a1, b1);
            // Opening keeps the low five bits of the second byte and sets the top three to 011,
            // for both factors on and the adaptive mode: 0xFF becomes 0x7F and 0x80 becomes 0x60.
            // The first byte stays as it was.
            EXPECT_EQ(a2, quint8((b2 & 0x1F) | 0x60)) << "174 carries other than the window shows";
        }
    }
    // Without this check the test would pass with no pass made at all, if no class had a version
    // of levels 70 to 74.
    EXPECT_GT(walked, 0);
}

TEST_F(OBD_Set_Window, LongTrimDisablesTheShortInversion)
{
    ASSERT_TRUE(Identify_Model("BVflux6OBD", "5.85"));
    // Short and long trim together are shown by the third button, and both inversions are usable
    // then. Choosing the long trim alone clears the short flag and leaves its inversion nothing to
    // act on.
    Config_Object.OBD_Short_Trim_ON = true;
    Config_Object.OBD_Long_Trim_ON = true;
    window->show();
    EXPECT_TRUE(window->RadioButton_OBD_Short_Long_ON->isChecked());
    EXPECT_TRUE(window->CheckBox_OBD_Invert_Short_ON->isEnabled());
    window->RadioButton_OBD_Long_ON->click();
    EXPECT_FALSE(window->CheckBox_OBD_Invert_Short_ON->isEnabled());
    EXPECT_TRUE(window->CheckBox_OBD_Invert_Long_ON->isEnabled());
    EXPECT_FALSE(Config_Object.OBD_Short_Trim_ON);
    EXPECT_TRUE(Config_Object.OBD_Long_Trim_ON);
}

// The adaptation's settings read beyond the range a technician may set in this window: each edit
// shows the value read, a value set lies within the range, and set back, its parameter carries the
// bytes read; what an edit shows is what its parameter carries. Random and end bytes of each
// parameter, on both families.
TEST_F(OBD_Set_Window, ASettingReadBeyondItsRangeIsShownAndSetBackCarriesTheBytesRead)
{
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    struct Setting
    {
        const char *name;
        // The edit and the configuration field are held as pointers to members, so that one loop
        // can serve all four settings on whichever window and configuration object it is given.
        TSpinEditFloat *TForm_OBD_SET::*edit;
        int id;
        qint32 Config_Class::*field;
    };
    // 175 stands here twice, because one of its bytes is the range and the other the sensitivity.
    const Setting settings[] = {
        {"UpDown_OBD_Range", &TForm_OBD_SET::UpDown_OBD_Range, 175, &Config_Class::OBD_Range},
        {"UpDown_OBD_Sensitivity", &TForm_OBD_SET::UpDown_OBD_Sensitivity, 175, &Config_Class::OBD_Sensitiv},
        {"UpDown_OBD_Idle_Run", &TForm_OBD_SET::UpDown_OBD_Idle_Run, 176, &Config_Class::OBD_Idle_Run},
        {"UpDown_OBD_Vacuum", &TForm_OBD_SET::UpDown_OBD_Vacuum, 178, &Config_Class::OBD_Vacuum},
    };
    static constexpr quint8 Ends[][2] = {{0x00, 0x00}, {0xFF, 0xFF}, {0x00, 0x01}, {0x7F, 0xFF}, {0x80, 0x00}, {0xFF, 0x00}};
    // A fixed seed, so the same bytes are drawn in each run and a failure can be repeated.
    std::mt19937 random(0x0B5E7u);
    int beyond = 0;
    for (const auto &[model, version] : {std::pair{"BVflux6OBD", "5.85"}, std::pair{"BVfluxKC", "3.85"}}) {
        ASSERT_TRUE(Identify_Model(model, version));
        Link_Connected = true;
        // The first MAP sensor's one-bar reading: the vacuum has a form on the wire.
        Config_Object.Pressure_1_Bar = 1316;
        for (const Setting &setting : settings)
            for (int n = 0; n < 12; ++n) {
                quint8 b1 = quint8(random()), b2 = quint8(random());
                // Odd passes take a pair from Ends, even passes keep the random bytes drawn above.
                if (n % 2) {
                    b1 = Ends[n % std::size(Ends)][0];
                    b2 = Ends[n % std::size(Ends)][1];
                }
                // The parameter as the reply brings it.
                const bool swapped = Param_Wire_Kind(setting.id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
                ASSERT_TRUE(Param_Decode_Bytes_Into(Config_Object, setting.id, swapped ? b2 : b1, swapped ? b1 : b2));
                const int held = Config_Object.*setting.field;
                CFG_Transfer = CFG_Transfer_State_Class{};
                CFG_Transfer.CFG_Controls_Ready = true;
                // Hiding and showing again makes the window fill itself from the value just
                // decoded.
                window->hide();
                window->show();
                TSpinEditFloat *edit = window.get()->*setting.edit;
                const std::string where = std::string(version) + ", " + setting.name + ", " + std::to_string(setting.id)
                                          + " read " + std::to_string(b1) + " " + std::to_string(b2) + " ("
                                          + std::to_string(held) + ")";
                // Usable or greyed, the window's fill leaves the parameter as read.
                const auto carries_read = [&](const std::string &what) {
                    quint8 s1 = 0, s2 = 0;
                    ASSERT_TRUE(Param_Encode_Bytes_Of(Config_Object, setting.id, s1, s2));
                    // The other byte of 175 belongs to the neighbouring setting, which this pass
                    // does not judge, so each setting compares its own byte: the first for the
                    // range, the second for the sensitivity.
                    if (setting.id == 175) {
                        // 175 carries the range and the sensitivity: the byte of this setting.
                        const bool first = setting.field == &Config_Class::OBD_Range;
                        EXPECT_EQ(first ? s1 : s2, first ? b1 : b2) << where << ": " << what;
                    } else {
                        EXPECT_EQ(s1, b1) << where << ": " << what;
                        EXPECT_EQ(s2, b2) << where << ": " << what;
                    }
                };
                carries_read("after the fill");
                // A greyed edit cannot be set by the technician. For it the test ends with the
                // check that the fill left the parameter alone.
                if (!edit->isEnabled())
                    continue;
                // Clamping the smallest and the largest integer gives the two ends of the range
                // that may be set, without the test having to know them.
                const int lo = edit->SPF_Clamp_To_Set(INT_MIN), hi = edit->SPF_Clamp_To_Set(INT_MAX);
                // Counts the values read that lie outside the range. The check after the loops
                // needs at least one, or the case this test is named for would never have been
                // tried.
                beyond += held < lo || held > hi;
                EXPECT_EQ(edit->Position(), held) << where << ": the edit shows the value read";
                const auto carried = [&](const std::string &what) {
                    // The value makes the whole round trip: encoded from one copy and decoded into
                    // another. The configuration under test stays untouched, and a value that is
                    // lost or rounded on the wire differs from the edit.
                    Config_Class c = Config_Object;
                    quint8 s1 = 0, s2 = 0;
                    ASSERT_TRUE(Param_Encode_Bytes_Of(c, setting.id, s1, s2));
                    Config_Class read = Config_Object;
                    ASSERT_TRUE(Param_Decode_Bytes_Into(read, setting.id, swapped ? s2 : s1, swapped ? s1 : s2));
                    EXPECT_EQ(read.*setting.field, edit->Position()) << where << ": " << what << ", the value carried is the one shown";
                };
                // A step toward the range lands within it.
                held > hi ? edit->SPF_Step_Down() : edit->SPF_Step_Up();
                // Clamping a value that is already within the range gives the same value back, so
                // equality means that the step landed inside, even from far beyond an end.
                EXPECT_EQ(edit->SPF_Clamp_To_Set(edit->Position()), edit->Position()) << where << ": a step toward the range";
                carried("a step toward the range");
                // The value read is accepted again although it may lie outside the range. Were it
                // clamped, a technician who steps away and back would silently change the
                // parameter.
                edit->Set_Position(held);
                carried("set back");
                EXPECT_EQ(Config_Object.*setting.field, held) << where << ": set back";
                carries_read("set back");
            }
    }
    EXPECT_GT(beyond, 0);
}

TEST_F(OBD_Set_Window, FillingKeepsBothInversionFlagsAndEachBoxStoresOnlyItsOwn)
{
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    ASSERT_TRUE(Identify_Model("BVflux6OBD", "5.85"));
    Link_Connected = true;
    CFG_Transfer = CFG_Transfer_State_Class{};
    const auto sent_85 = [] {
        // Looks for parameter 85, which carries the inversion flags, among those waiting to be
        // sent.
        return std::count(CFG_Transfer.Pending_IDs, CFG_Transfer.Pending_IDs + CFG_Transfer.Pending_Count, 85) > 0;
    };
    Config_Object.OBD_Short_Trim_ON = true;
    Config_Object.OBD_Long_Trim_ON = true;
    Config_Object.OBD_Invert_Short_ON = true;
    Config_Object.OBD_Invert_Long_ON = true;
    window->show();
    // The second fill happens with the boxes already ticked. Setting them must not run their
    // handlers, as each would store a flag and queue 85.
    window->Form_Fill(); // filled again while shown (the configuration image changed)
    EXPECT_TRUE(Config_Object.OBD_Invert_Short_ON);
    EXPECT_TRUE(Config_Object.OBD_Invert_Long_ON);
    EXPECT_TRUE(window->CheckBox_OBD_Invert_Short_ON->isChecked());
    EXPECT_TRUE(window->CheckBox_OBD_Invert_Long_ON->isChecked());
    EXPECT_FALSE(sent_85());
    // A click changes its own flag only, and sends it.
    window->CheckBox_OBD_Invert_Long_ON->click();
    EXPECT_TRUE(Config_Object.OBD_Invert_Short_ON);
    EXPECT_FALSE(Config_Object.OBD_Invert_Long_ON);
    EXPECT_TRUE(sent_85());
    // Emptied so that the next check sees what the second click alone has queued.
    CFG_Transfer.Pending_Count = 0;
    window->CheckBox_OBD_Invert_Short_ON->click();
    EXPECT_FALSE(Config_Object.OBD_Invert_Short_ON);
    EXPECT_FALSE(Config_Object.OBD_Invert_Long_ON);
    EXPECT_TRUE(sent_85());
    // Changed while the window is closed: the next fill shows them and sends nothing.
    window->hide();
    CFG_Transfer.Pending_Count = 0;
    // The flags are set in the configuration with the window hidden, so the boxes still show the
    // old state until the window is shown and filled again.
    Config_Object.OBD_Invert_Short_ON = true;
    Config_Object.OBD_Invert_Long_ON = true;
    window->show();
    EXPECT_TRUE(Config_Object.OBD_Invert_Long_ON);
    EXPECT_TRUE(window->CheckBox_OBD_Invert_Long_ON->isChecked());
    EXPECT_FALSE(sent_85());
    CFG_Timer_Transmit()->stop();
}

TEST_F(OBD_Set_Window, VacuumNeedsLevel80DatedNovember16)
{
    struct Row
    {
        const char *name, *version, *date;
        bool enabled;
    };
    // The date decides at level 80 alone. Level 79 stays off with a later date, level 85 is on
    // with an earlier one, and at 80 the limit runs between the 15th and the 16th, the 16th
    // included.
    const Row rows[] = {
        {"Level79", "5.79", "2018.01.01", false},
        {"Level80Before", "5.80", "2016.11.15", false},
        {"Level80OnTheDay", "5.80", "2016.11.16", true},
        {"Level85", "5.85", "2015.01.01", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Identify_Model("BVflux6OBD", row.version, row.date));
        // The fill is called directly, without showing the window, so each row is judged by the
        // identification made just before it.
        window->Form_Fill();
        EXPECT_EQ(window->UpDown_OBD_Vacuum->isEnabled(), row.enabled);
    }
}

TEST_F(OBD_Set_Window, WithoutCompositeEntriesTheComplexChoiceIsOff)
{
    // The lists are built from the supported flags, so they have to be rebuilt after each change
    // of the flags. With none set, the composite list is empty and the box has nothing to offer.
    OBD_Exchange.Supported.fill(false); // the car supports none of them
    OBD_Command_Lists_Build();
    window->show();
    EXPECT_FALSE(window->ComboBox_OBD_SET_Complex->isEnabled());
    OBD_Supported_Reset();
    OBD_Command_Lists_Build();
    ASSERT_GE(OBD_Exchange.Composite_List.size(), 2);
    // A stored command that is not in the list cannot be shown. The fill then takes the first
    // entry and also writes it into the settings, so that the box and the setting agree.
    Settings.OBD_Complex_Data = 50; // none of them: the first is taken
    window->Form_Fill();
    EXPECT_TRUE(window->ComboBox_OBD_SET_Complex->isEnabled());
    EXPECT_EQ(window->ComboBox_OBD_SET_Complex->count(), OBD_Exchange.Composite_List.size());
    EXPECT_EQ(Settings.OBD_Complex_Data, OBD_Exchange.Composite_List.first());
    // The settings window and the page list the same composite commands, and the first entry must
    // have the same text in both.
    EXPECT_EQ(window->ComboBox_OBD_SET_Complex->itemText(0), OBD_Page_Controls_Get()->ComboBox_OBD_Composite->itemText(0));
}

TEST_F(OBD_Set_Window, ChangingTheRowCountToThreeRebuildsThePage)
{
    window->show();
    // Changing the text alone is enough: the setting is stored and the page's rows are rebuilt at
    // once, with the window still open.
    window->UpDown_OBD_Max_Types->setText(QStringLiteral("3"));
    EXPECT_EQ(Settings.OBD_Max_Types, 3);
    EXPECT_EQ(OBD_Page.Row_Count, 3);
    window->UpDown_OBD_Max_Types->setText(QStringLiteral("12"));
    // A count of 12 typed here ends at the page's limit of eight rows.
    EXPECT_EQ(OBD_Page.Row_Count, 8);
}

} // namespace
