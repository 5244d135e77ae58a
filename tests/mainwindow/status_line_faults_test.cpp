// The controller fault messages of the status line: the table of fault bits with their guards,
// the two forms of the vaporizer-temperature message, the errors-page switch that takes them away,
// the texts of the language, and the errors-page highlight.

#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/status_line.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Returns a set, so the order of the messages and any repeats are lost in the comparison. Where
// the number of messages matters, check Count() as well.
std::set<std::string> On_Line(const QvIND_Class &line)
{
    std::set<std::string> texts;
    for (const QvIND_Class::Message &m : line.Message_List())
        texts.insert(m.Text.toStdString());
    return texts;
}

// Short stand-in texts, so that a case reads as the messages it leaves on the line.
IND_Fault_Texts Short_Texts()
{
    // The vaporizer message has two forms: TempVap alone, or TempVap and TempVap_Break joined by a
    // space. With these texts they read "TV" and "TV BRK".
    IND_Fault_Texts t;
    t.TempVap = QStringLiteral("TV");
    t.TempVap_Break = QStringLiteral("BRK");
    t.TempGas = QStringLiteral("TG");
    t.PressVap = QStringLiteral("PV");
    t.PressCol = QStringLiteral("PC");
    t.Link_Inject = QStringLiteral("LI");
    t.Leakage = QStringLiteral("LK");
    t.Short_Circuit = QStringLiteral("SC");
    t.Check_Engine = QStringLiteral("CE");
    return t;
}

// Runs the fault update on a line of its own, without the program's window: inputs and texts are
// passed in as arguments. Settings and IND_Flags are still globals that the update reads and
// changes, so they are reset before and after a test.
class Fault_Messages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Color_Defaults();
        IND_Flags = IND_Flags_Record{};
    }
    void TearDown() override
    {
        Settings = Settings_Class{};
        IND_Flags = IND_Flags_Record{};
    }

    QLabel label;
    QTimer timer;
    // Declared after label and timer because it is built from their addresses; members are
    // constructed in this order and destroyed in reverse, so the line goes first.
    QvIND_Class line{&label, &timer, [] {}};
    const IND_Fault_Texts texts = Short_Texts();
};

TEST_F(Fault_Messages, EachRowFollowsItsBitBehindItsGuard)
{
    // One row: the messages already on the line, the two fault bytes, the guards, and the texts
    // expected afterwards.
    struct Case
    {
        const char *name;
        std::vector<const char *> before; // on the line before the update
        quint8 f1, f2;
        bool variant, open_check, level_82, vap_break;
        std::set<std::string> after;
    };
    const std::set<std::string> all = {"TV", "TG", "PV", "PC", "LI", "LK", "SC", "CE"};
    // Byte 1 carries TV in 0x01, TG in 0x10 and CE in 0x40, together 0x51. Byte 2 carries PV in
    // 0x01, LI in 0x02, LK in 0x04, SC in 0x08 and PC in 0x10, together 0x1F. The row of no fault
    // uses the complements, 0xAE and 0xE0. The variant flag holds back TG, PV and PC, a false
    // open_check LI, LK and SC, and a false level_82 CE. TV has no guard, so in the last row it is
    // the one message that cleared bits take away.
    const Case cases[] = {
        {"every fault, every guard open", {}, 0x51, 0x1F, false, true, true, false, all},
        {"vaporizer temperature alone", {}, 0x01, 0x00, false, true, true, false, {"TV"}},
        {"gas temperature alone", {}, 0x10, 0x00, false, true, true, false, {"TG"}},
        {"vaporizer pressure alone", {}, 0x00, 0x01, false, true, true, false, {"PV"}},
        {"collector pressure alone", {}, 0x00, 0x10, false, true, true, false, {"PC"}},
        {"injector link alone", {}, 0x00, 0x02, false, true, true, false, {"LI"}},
        {"leakage alone", {}, 0x00, 0x04, false, true, true, false, {"LK"}},
        {"short circuit alone", {}, 0x00, 0x08, false, true, true, false, {"SC"}},
        {"check engine alone", {}, 0x40, 0x00, false, true, true, false, {"CE"}},
        {"bits of no fault raise nothing", {}, 0xAE, 0xE0, false, true, true, false, {}},
        {"the variant firmware has no gas temperature or pressure sensors", {}, 0x51, 0x1F, true, true, true, false,
         {"TV", "LI", "LK", "SC", "CE"}},
        {"without the injector link check", {}, 0x51, 0x1F, false, false, true, false, {"TV", "TG", "PV", "PC", "CE"}},
        {"without the check-engine report", {}, 0x51, 0x1F, false, true, false, false,
         {"TV", "TG", "PV", "PC", "LI", "LK", "SC"}},
        {"with the prohibition the vaporizer message says so", {}, 0x01, 0x00, false, true, true, true, {"TV BRK"}},
        {"cleared bits take the messages away", {"TV", "TG", "PV", "PC", "LI", "LK", "SC", "CE", "Engine off"},
         0x00, 0x00, false, true, true, false, {"Engine off"}},
        {"a closed guard leaves its message as it stands",
         {"TV", "TG", "PV", "PC", "LI", "LK", "SC", "CE"}, 0x00, 0x00, true, false, false, false,
         {"TG", "PV", "PC", "LI", "LK", "SC", "CE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QvIND_Class fresh(&label, &timer, [] {});
        // The earlier messages carry the same item as real faults. "Engine off" still survives the
        // update, because a fault message is recognised by its text and not by its item.
        for (const char *text : c.before)
            fresh.IND_Add_Message(QString::fromLatin1(text), IND_Fault_Item);
        IND_Fault_Inputs in;
        in.Fault_Byte_1 = c.f1;
        in.Fault_Byte_2 = c.f2;
        in.FW_Variant_Flag = c.variant;
        in.Open_Injector_Check = c.open_check;
        in.FW_Level_82_Big = c.level_82;
        in.PG_TempVapBreak_ON = c.vap_break;
        IND_Update_Error_Messages(fresh, in, texts);
        EXPECT_EQ(On_Line(fresh), c.after);
        // Every reply tests the bits again: nothing stacks.
        IND_Update_Error_Messages(fresh, in, texts);
        EXPECT_EQ(On_Line(fresh), c.after);
    }
}

TEST_F(Fault_Messages, FaultMessagesTakeTheFaultColours)
{
    IND_Fault_Inputs in;
    in.Fault_Byte_1 = 0x10;
    IND_Update_Error_Messages(line, in, texts);
    ASSERT_EQ(line.Count(), 1);
    EXPECT_EQ(line.Message_List().first().Color_Item, Color_MSG_Error_BG);
    EXPECT_EQ(label.text(), QStringLiteral("TG"));
    EXPECT_EQ(label.palette().color(QPalette::Window), TColor_To_QColor(Color_Get(Color_MSG_Error_BG)));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_MSG_Error_TXT)));
}

// Walks the prohibition flag through off, on, on, off, on, so that both changes of form and a
// repeated form are met. The old form has to go when the new one comes, and the label has to show
// the new one.
TEST_F(Fault_Messages, TheVaporizerMessageChangesFormWithoutADuplicate)
{
    line.IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    IND_Fault_Inputs in;
    in.Fault_Byte_1 = 0x01;
    const bool forms[] = {false, true, true, false, true};
    for (const bool vap_break : forms) {
        in.PG_TempVapBreak_ON = vap_break;
        IND_Update_Error_Messages(line, in, texts);
        const std::string shown = vap_break ? "TV BRK" : "TV";
        EXPECT_EQ(On_Line(line), (std::set<std::string>{"Engine off", shown})) << vap_break;
        EXPECT_EQ(label.text(), QString::fromStdString(shown));
    }
    // The flag is still on from the last pass, so it is the joined form "TV BRK" that the cleared
    // bit must remove.
    in.Fault_Byte_1 = 0x00;
    IND_Update_Error_Messages(line, in, texts);
    EXPECT_EQ(On_Line(line), (std::set<std::string>{"Engine off"}));
}

TEST_F(Fault_Messages, AClearRequestTakesEveryFaultAwayAndSwitchesThemOff)
{
    line.IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    line.IND_Add_Message(QStringLiteral("TV BRK"), IND_Fault_Item); // the other form, from before
    IND_Fault_Inputs in;
    in.Fault_Byte_1 = 0x51;
    in.Fault_Byte_2 = 0x1F;
    in.Open_Injector_Check = true;
    in.FW_Level_82_Big = true;
    IND_Update_Error_Messages(line, in, texts);
    // The line held two messages. The update replaces the old "TV BRK" by "TV" and adds the other
    // seven faults: "Engine off" and eight faults make 9. Had the old form stayed, there would be
    // 10.
    EXPECT_EQ(line.Count(), 9);
    // The fault bits stay set in the inputs. The request outranks them: the update removes the
    // faults instead of raising them, then drops the request and turns the setting off.
    IND_Flags.IND_Clear_Request = true;
    IND_Update_Error_Messages(line, in, texts);
    EXPECT_EQ(On_Line(line), (std::set<std::string>{"Engine off"}));
    EXPECT_FALSE(IND_Flags.IND_Clear_Request);
    EXPECT_FALSE(Settings.ERR_Indic_GEN);
}

TEST_F(Fault_Messages, TextsAreTheLanguageTextsAndFollowALanguageChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Faultish.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line is the language's name, then one key and its text per line. Just two texts
    // are given, so the others show what happens to a missing key.
    file.write("Faultish\r\nMemo_ERR_TempVap_Current_1 Verdampfer kaputt\r\nMSG_ERR_TempVap_Break Gas gesperrt\r\n");
    file.close();
    const QString saved_dir = Language_Dir;
    Language_Dir = dir.path();

    // The folder now in use holds no English file, so the English texts expected here do not
    // depend on one.
    Settings.Language = QStringLiteral("English");
    const IND_Fault_Texts english = IND_Fault_Texts_Current(&line);
    EXPECT_EQ(english.TempVap, QStringLiteral("Vaporizer temperature sensor - fatal error."));
    EXPECT_EQ(english.Link_Inject,
              QStringLiteral("Insufficient productivity of atomizers. It is necessary to increase diameters of jets."));
    EXPECT_EQ(english.Check_Engine, QStringLiteral("Error \"Check engine\" For more details go to the page OBD"));

    // 0x11 sets the vaporizer and gas temperature bits. With "Engine off" that makes three
    // messages, the vaporizer one in its joined form.
    IND_Fault_Inputs in;
    in.Fault_Byte_1 = 0x11;
    in.PG_TempVapBreak_ON = true;
    IND_Update_Error_Messages(line, in, english);
    line.IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    ASSERT_EQ(line.Count(), 3);

    // Another language: the messages of the former one leave the line, the next update brings
    // them in the new one.
    Settings.Language = QStringLiteral("Faultish");
    const IND_Fault_Texts faultish = IND_Fault_Texts_Current(&line);
    EXPECT_EQ(faultish.TempVap, QStringLiteral("Verdampfer kaputt"));
    EXPECT_EQ(faultish.TempGas, english.TempGas); // not in the file: the English text
    // Just the message whose text differs between the languages has left. The gas temperature text
    // is the same in both, so its message stays and the next update does not double it.
    EXPECT_EQ(On_Line(line), (std::set<std::string>{"Engine off", english.TempGas.toStdString()}));
    IND_Update_Error_Messages(line, in, faultish);
    EXPECT_EQ(On_Line(line),
              (std::set<std::string>{"Engine off", english.TempGas.toStdString(), "Verdampfer kaputt Gas gesperrt"}));

    // Folder and language are put back before the last call, so that it reads the texts of the
    // restored language and later tests do not start with those of Faultish.
    Language_Dir = saved_dir;
    Settings.Language.clear();
    IND_Fault_Texts_Current(nullptr);
}

// The same on the program's window: the line on Label_INF_Error, the switch on the errors page.
class Fault_Switch : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Language.clear();
        Color_Defaults();
        IND_Flags = IND_Flags_Record{};
        Live_Data_Reset();
        Window_Fakes_Reset();
        Fakes_Reset();
        // Lets the injector link, leakage and short circuit bits through. With this check closed,
        // the bytes 0x11 and 0x1F used below would give four faults instead of seven.
        ON_CALL(Fake_Link_Window().Fault_Check_Inputs, Open_Injector_Check).WillByDefault([] { return true; });
        Open_Main_Window();
        Status_Line_Create(form.get());
        ERR_Range_Create_Rows();
        Link_Connected = true;
    }
    void TearDown() override
    {
        Link_Connected = false;
        Close_Main_Window();
        Live_Data_Reset();
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        IND_Flags = IND_Flags_Record{};
    }

    // One status reply as the decoder ends it: the fault update while the switch is on.
    void Reply()
    {
        // The form without arguments takes the fault bytes from Live and works on the program's
        // line, QvIND(). Once a clear request has turned the setting off, further replies skip the
        // update altogether.
        if (Settings.ERR_Indic_GEN)
            IND_Update_Error_Messages();
    }
    int Faults_On_Line() const
    {
        // Counts messages, not distinct texts, so a doubled fault would raise the number. Messages
        // outside the fault texts, such as "Engine off", add nothing. No line is passed, since
        // counting must not change one.
        int n = 0;
        const QStringList faults = IND_Fault_Texts_Current(nullptr).All();
        for (const QvIND_Class::Message &m : QvIND()->Message_List())
            n += faults.contains(m.Text);
        return n;
    }
};

TEST_F(Fault_Switch, UntickingRemovesEveryFaultAtTheNextReplyAndTheSwitchStaysOff)
{
    // 0x11 gives two faults and 0x1F five, seven in all; the check engine bit, 0x40, is not set.
    Live.Fault_Byte_36 = 0x11;
    Live.Fault_Byte_37 = 0x1F;
    QvIND()->IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    Reply();
    EXPECT_EQ(Faults_On_Line(), 7);
    ERR_Range_Show();
    QCheckBox *check = form->CheckBox_ERR_Indic_GEN;
    ASSERT_TRUE(check->isChecked());

    check->click();
    // Unticking just leaves a request while connected. If it turned the setting off at once, Reply
    // would skip the update and the seven messages would remain on the line with nothing to remove
    // them.
    EXPECT_TRUE(IND_Flags.IND_Clear_Request);
    EXPECT_TRUE(Settings.ERR_Indic_GEN); // until the next reply
    EXPECT_EQ(Faults_On_Line(), 7);
    ERR_Range_Show(); // a refill meanwhile shows the setting as it still stands

    Reply();
    EXPECT_EQ(Faults_On_Line(), 0);
    EXPECT_EQ(QvIND()->Count(), 1); // the engine message is no fault message
    EXPECT_FALSE(Settings.ERR_Indic_GEN);
    EXPECT_FALSE(IND_Flags.IND_Clear_Request);
    // The refill above had ticked the box again from the setting, so it is the reply that unticks
    // it here, not the earlier click.
    EXPECT_FALSE(check->isChecked());
    // The fault bits in Live are still set; further replies must not bring the messages back while
    // the switch is off.
    for (int k = 0; k < 3; ++k)
        Reply();
    EXPECT_EQ(Faults_On_Line(), 0);
    ERR_Range_Show();
    EXPECT_FALSE(check->isChecked());

    // Ticking brings them back at once with the next reply.
    check->click();
    EXPECT_TRUE(Settings.ERR_Indic_GEN);
    EXPECT_FALSE(IND_Flags.IND_Clear_Request);
    Reply();
    EXPECT_EQ(Faults_On_Line(), 7);
}

TEST_F(Fault_Switch, TickingAgainBeforeTheNextReplyKeepsTheFaults)
{
    Live.Fault_Byte_36 = 0x01;
    Reply();
    QCheckBox *check = form->CheckBox_ERR_Indic_GEN;
    ERR_Range_Show();
    check->click();
    // The second click withdraws the request of the first before a reply could act on it. The
    // setting was on all the while, so the reply updates the line as usual.
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(IND_Flags.IND_Clear_Request);
    Reply();
    EXPECT_EQ(Faults_On_Line(), 1);
    EXPECT_TRUE(Settings.ERR_Indic_GEN);
}

TEST_F(Fault_Switch, UntickingWithoutAControllerSwitchesOffAtOnce)
{
    // No status reply would follow to carry the request out, and the choice would be lost.
    Link_Connected = false;
    // Fills the box from the setting, so that the click below unticks it.
    ERR_Range_Show();
    form->CheckBox_ERR_Indic_GEN->click();
    EXPECT_FALSE(Settings.ERR_Indic_GEN);
    EXPECT_FALSE(IND_Flags.IND_Clear_Request);
}

TEST_F(Fault_Switch, AClickOnTheLabelTogglesTheSwitch)
{
    ERR_Range_Show();
    QLabel *label = form->Label_ERR_Indic_GEN;
    // The point lies inside the label for both events, so that press and release make one click on
    // it.
    const QPointF at(2, 2);
    for (const bool expected : {false, true}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
        QApplication::sendEvent(label, &release);
        EXPECT_EQ(form->CheckBox_ERR_Indic_GEN->isChecked(), expected);
        // The link is up, so unticking in the first pass raises the request and ticking in the
        // second withdraws it.
        EXPECT_EQ(IND_Flags.IND_Clear_Request, !expected);
    }
}

TEST_F(Fault_Switch, ThePointerOverTheLabelHighlightsTheFaults)
{
    QLabel *status = form->Label_INF_Error, *label = form->Label_ERR_Indic_GEN;
    QCheckBox *check = form->CheckBox_ERR_Indic_GEN;
    // The highlight lasts only while the errors page is shown, so the panel must be shown before
    // the pointer enters.
    form->Panel_ERR->show();
    QvIND()->IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    const QColor selected = TColor_To_QColor(Color_Selected);
    // If the two colours were equal, the checks below could not tell a highlighted line from an
    // ordinary one.
    ASSERT_NE(selected, TColor_To_QColor(Color_Get(Color_MSG_Error_BG)));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(IND_Flags.IND_Highlight_On);
    EXPECT_EQ(status->palette().color(QPalette::Window), selected);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(status->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::Window), selected);
    EXPECT_EQ(check->palette().color(QPalette::Window), selected);

    // The turn of the line repaints the status label: the highlight is laid on again.
    QvIND()->IND_Next_Message();
    EXPECT_EQ(status->text(), QString());
    QvIND()->IND_Next_Message();
    EXPECT_EQ(status->text(), QStringLiteral("Engine off"));
    EXPECT_EQ(status->palette().color(QPalette::Window), selected);

    // Leaving: the page's controls in the button face, the line turns over in its own colours.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(IND_Flags.IND_Highlight_On);
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(label->palette().color(QPalette::Window), face);
    EXPECT_EQ(check->palette().color(QPalette::Window), face);
    EXPECT_EQ(status->text(), QString()); // the blank turn came next
    QvIND()->IND_Next_Message();
    EXPECT_EQ(status->text(), QStringLiteral("Engine off"));
    EXPECT_EQ(status->palette().color(QPalette::Window), TColor_To_QColor(Color_Get(Color_MSG_Error_BG)));

    // A second leave does nothing; a move while on does not highlight again.
    const int index = QvIND()->Index;
    Label_ERR_Indic_GEN_Mouse_Leave();
    EXPECT_EQ(QvIND()->Index, index);
    IND_Highlight_Errors();
    QvIND()->IND_Next_Message();
    const QColor before = status->palette().color(QPalette::Window);
    Label_ERR_Indic_GEN_Mouse_Move();
    EXPECT_EQ(status->palette().color(QPalette::Window), before);
}

// The page is hidden with no leave event sent, so the turn of the line has to notice it. The first
// turn drops the highlight, and the second shows the message in its own colours again.
TEST_F(Fault_Switch, TheHighlightEndsWhenTheErrorsPageIsNotShown)
{
    form->Panel_ERR->show();
    QvIND()->IND_Add_Message(QStringLiteral("Engine off"), IND_Fault_Item);
    IND_Highlight_Errors();
    form->Panel_ERR->hide();
    QvIND()->IND_Next_Message(); // blank turn
    EXPECT_FALSE(IND_Flags.IND_Highlight_On);
    QvIND()->IND_Next_Message();
    EXPECT_EQ(form->Label_INF_Error->palette().color(QPalette::Window), TColor_To_QColor(Color_Get(Color_MSG_Error_BG)));
}

} // namespace
