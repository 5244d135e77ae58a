// The status line: adding, showing once, removing and clearing messages, and the rotation the
// timer's tick drives, with its blank turn that writes the default info line.

#include "core/settings.h"
#include "core_ui/user_font.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/status_line.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// No test here runs an event loop, so the timer never fires by itself: a tick is a direct call of
// IND_Next_Message, and the timer is only asked whether it is active.
class Status_Line : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings and the colour table are globals, so they are put back both before and after
        // each test; a skin flag left set would change the label's fill in the next one.
        Settings = Settings_Class{};
        Color_Defaults();
        timer.setInterval(2000);
    }
    void TearDown() override
    {
        Settings = Settings_Class{};
        Color_Defaults();
    }

    QLabel label;
    QTimer timer;
    int info_lines = 0;
    // Declared last because it holds pointers to the label and the timer: members are destroyed in
    // reverse order, so both outlive it. The callback stands in for writing the info line and just
    // counts.
    QvIND_Class line{&label, &timer, [this] { ++info_lines; }};
};

// One step: an operation on the line, then what the label, the timer and the info line show.
struct Step
{
    char op; // 'A' add, 'S' show once, 'R' remove, 'T' tick, 'C' clear
    const char *text;
    // The label's whole text after the step; an empty string means the blank turn or an empty
    // line.
    const char *caption;
    bool timer_on;
    // A running total since the start of the case, not the calls made by this step alone.
    int info_lines;
};

struct Case
{
    const char *name;
    std::vector<Step> steps;
};

TEST_F(Status_Line, TickTurnsMessagesOverWithABlankTurn)
{
    // The steps of a case share one line, so each row builds on the one before. With two messages
    // added the second is showing, so the ticks give blank, first, second, blank. Removing the
    // last message stops the timer at once, whereas clearing writes the info line but leaves the
    // timer running; the next tick finds nothing to show, stops it and writes the info line a
    // second time.
    const Case cases[] = {
        {"one message alternates with the info line",
         {{'A', "Engine off", "Engine off", true, 0},
          {'T', "", "", true, 1},
          {'T', "", "Engine off", true, 1},
          {'T', "", "", true, 2},
          {'T', "", "Engine off", true, 2}}},
        {"a message added while another shows comes at once, then the blank turn",
         {{'A', "Engine off", "Engine off", true, 0},
          {'A', "Low pressure", "Low pressure", true, 0},
          {'T', "", "", true, 1},
          {'T', "", "Engine off", true, 1},
          {'T', "", "Low pressure", true, 1},
          {'T', "", "", true, 2}}},
        {"a text already on the line is not added twice",
         {{'A', "Engine off", "Engine off", true, 0},
          {'T', "", "", true, 1},
          {'A', "Engine off", "", true, 1},
          {'T', "", "Engine off", true, 1},
          {'T', "", "", true, 2}}},
        {"removing the only message writes the info line and stops the timer",
         {{'A', "Engine off", "Engine off", true, 0},
          {'R', "Not on the line", "Engine off", true, 0},
          {'R', "Engine off", "", false, 1}}},
        {"removing a message turns over at once",
         {{'A', "Engine off", "Engine off", true, 0},
          {'A', "Low pressure", "Low pressure", true, 0},
          {'T', "", "", true, 1},
          {'R', "Low pressure", "Engine off", true, 1},
          {'T', "", "", true, 2}}},
        {"a confirmation on an empty line stays until the next tick",
         {{'S', "Engine on", "Engine on", true, 0},
          {'T', "", "", false, 1},
          {'T', "", "", false, 2}}},
        {"a confirmation is not kept in the rotation",
         {{'A', "Engine off", "Engine off", true, 0},
          {'T', "", "", true, 1},
          {'S', "Data saved", "Data saved", true, 1},
          {'T', "", "Engine off", true, 1},
          {'T', "", "", true, 2}}},
        {"clearing empties the line",
         {{'A', "Engine off", "Engine off", true, 0},
          {'A', "Low pressure", "Low pressure", true, 0},
          {'C', "", "", true, 1},
          {'T', "", "", false, 2},
          {'A', "Transmission", "Transmission", true, 2},
          {'T', "", "", true, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own line on the shared label and timer. The three resets come after
        // the construction, so the case starts from a stopped timer, an empty label and a zero
        // count whatever happened before.
        QvIND_Class fresh(&label, &timer, [this] { ++info_lines; });
        timer.stop();
        label.clear();
        info_lines = 0;
        int n = 0;
        for (const Step &s : c.steps) {
            // Steps are numbered from 0 in the failure output. A wrong step can make the later
            // ones fail too, so read the first failure.
            SCOPED_TRACE(n++);
            const QString text = QString::fromUtf8(s.text);
            switch (s.op) {
            case 'A': fresh.IND_Add_Message(text, Color_MSG_Error_BG); break;
            case 'S': fresh.IND_Show_Message(text, IND_Confirmation_Item); break;
            case 'R': fresh.IND_Remove_Message(text); break;
            case 'T': fresh.IND_Next_Message(); break;
            case 'C': fresh.IND_Clear_Messages(); break;
            }
            EXPECT_EQ(label.text(), QString::fromUtf8(s.caption));
            EXPECT_EQ(timer.isActive(), s.timer_on);
            EXPECT_EQ(info_lines, s.info_lines);
        }
    }
}

TEST_F(Status_Line, MessagesTakeTheColoursOfTheirItem)
{
    // With equal colours the checks below could not tell one item from another, or the background
    // from the text, so the test stops here.
    ASSERT_NE(Color_Get(Color_MSG_Error_BG), Color_Get(Color_MSG_Complete_BG));
    ASSERT_NE(Color_Get(Color_MSG_Error_BG), Color_Get(Color_MSG_Error_TXT));
    struct Row
    {
        // True sends the row through IND_Show_Message, false through IND_Add_Message; both must
        // colour the label alike.
        bool once;
        Color_Item_Id item;
    };
    for (const Row r : {Row{false, Color_MSG_Error_BG}, Row{true, Color_MSG_Complete_BG},
                        Row{false, Color_MSG_Transmit_BG}, Row{false, Color_MSG_Service_BG}}) {
        SCOPED_TRACE(r.item);
        // The item's number makes each text different. A text already on the line is not added
        // again, so a repeated one would leave the label as it was.
        const QString text = QStringLiteral("Message %1").arg(r.item);
        if (r.once)
            line.IND_Show_Message(text, r.item);
        else
            line.IND_Add_Message(text, r.item);
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label.palette().color(QPalette::Window), TColor_To_QColor(Color_Get(r.item)));
        // The text colour is the item directly after the background in Color_Item_Id, so the order
        // of that enum matters.
        EXPECT_EQ(label.palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_Item_Id(r.item + 1))));
        EXPECT_TRUE(label.autoFillBackground());
    }
}

TEST_F(Status_Line, TheLabelIsTransparentExactlyWhenSkinned)
{
    struct Row
    {
        bool skin_on, colors_on, filled;
    };
    // All four combinations: the fill goes away only with the skin on and the colours off. The
    // text stays the same from row to row, so showing it again must still set the fill anew.
    for (const Row r : {Row{false, true, true}, Row{false, false, true}, Row{true, true, true}, Row{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << r.skin_on << r.colors_on);
        Settings.Skin_On = r.skin_on;
        Settings.Colors_ON = r.colors_on;
        line.IND_Show_Message(QStringLiteral("Engine on"), IND_Confirmation_Item);
        EXPECT_EQ(label.autoFillBackground(), r.filled);
    }
}

TEST_F(Status_Line, MoreThanTenMessagesAllKeepRotating)
{
    const int n = 13;
    for (int k = 1; k <= n; ++k)
        line.IND_Add_Message(QStringLiteral("Message %1").arg(k), Color_MSG_Error_BG);
    ASSERT_EQ(line.Count(), n);
    EXPECT_EQ(label.text(), QStringLiteral("Message %1").arg(n));
    // The last message added is showing, so each pass opens with the blank turn and then runs
    // through slots 1 to 13. Index counts from 1 and equals the number in the message.
    for (int pass = 1; pass <= 2; ++pass) {
        line.IND_Next_Message();
        EXPECT_EQ(label.text(), QString());
        EXPECT_EQ(info_lines, pass);
        for (int k = 1; k <= n; ++k) {
            line.IND_Next_Message();
            EXPECT_EQ(label.text(), QStringLiteral("Message %1").arg(k));
            EXPECT_EQ(line.Index, k);
        }
    }
    // Index stands at 13 when the first message goes and 12 remain, so there is no next slot to
    // turn to. Message 2 has moved into the first slot and comes after the blank.
    line.IND_Remove_Message(QStringLiteral("Message 1"));
    EXPECT_EQ(line.Count(), n - 1);
    EXPECT_EQ(label.text(), QString()); // the shown slot was the last: the blank turn follows
    line.IND_Next_Message();
    EXPECT_EQ(label.text(), QStringLiteral("Message 2"));
}

TEST_F(Status_Line, ClearingResetsTheFlagsAndTheIndex)
{
    EXPECT_EQ(line.Status_Flags, IND_Status_Flags_Initial);
    line.IND_Add_Message(QStringLiteral("Engine off"), Color_MSG_Error_BG);
    line.IND_Clear_Messages();
    // Clearing leaves the flags at 0; it is not checked against the initial constant a new line
    // starts with.
    EXPECT_EQ(line.Status_Flags, 0);
    EXPECT_EQ(line.Index, 0);
    EXPECT_EQ(line.Count(), 0);
}

} // namespace
