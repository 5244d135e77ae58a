// The Options dialog on the offscreen platform: every control writes its setting at once, values
// off their default are coloured, and the switches that reach further do so.

#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/decoders.h"
#include "link/wire_format.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/layout.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the options form against a fake environment, drives its controls and checks both the
// global Settings and what the controls then show. SetUp resets the shared globals, builds the
// form and calls FormShow, which copies the settings into the controls; a test that changes
// Settings afterwards has to call FormShow again. From there a click or a typed text runs the
// form's handler, which writes Settings and may go on to the main window, the tool window or the
// UI action queue. Because all of that is global, TearDown puts it back before the next test.
void Click_Label(QLabel *label)
{
    // The press lists the left button as held and the release lists none, since Qt reports the
    // buttons still down after the event.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the label's handler has finished when this helper
    // returns and callers can check the result at once.
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
}

// Gives each test a freshly shown form over default settings. The global Form_SET points at the
// same object that the unique_ptr owns, so the two must be set and cleared together.
class Options_Dialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings, fakes and colours are reset before the form is made, because FormShow fills
        // the controls and their colours from them.
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Color_Defaults();
        Controller_Car_ID = 0;
        form = std::make_unique<TForm_SET>();
        // Other code reaches the dialog through this global, so it is set before the form's own
        // handlers run.
        Form_SET = form.get();
        form->FormShow();
        form->FormActivate();
    }
    void TearDown() override
    {
        // Cleared before the form is destroyed, so the global does not point at a dead object in
        // between.
        Form_SET = nullptr;
        form.reset();
        // A test may leave actions queued, as the skin switch does; they must not reach the next
        // test.
        UI_Action_Clear();
        Options_State = Options_State_Class{};
        Controller_Car_ID = 0;
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
    }
    // Types a text as the technician does: the text changes, then the change handler runs.
    void Type_Car_ID(const QString &text)
    {
        form->Edit_CFG_Car_Dynamic_ID->setText(text);
        // Calling the handler directly keeps the car ID cases independent of the signal it is
        // connected to.
        form->Edit_CFG_Car_Dynamic_IDChange();
    }
    // The edits show an off-default value through the Base role of their palette, which is the
    // background of a text field.
    QColor Base(QWidget *w) const { return w->palette().color(QPalette::Base); }

    std::unique_ptr<TForm_SET> form;
};

// One row of the check box table. The controls are found by object name and the setting by a
// member pointer, so a single loop can serve all the switches.
struct Flag_Case
{
    const char *control;
    const char *label;
    // Applied as Settings.*(field), which reads the live global each time and not a copy taken
    // when the table was built.
    bool Settings_Class::*field;
};

// The check boxes whose handler sets their field (and whatever else the table of the dialog says).
const Flag_Case Flag_Cases[] = {
    {"CheckBox_CFG_Togetheer", "Label_CFG_Togetheer", &Settings_Class::All_Togetheer},
    {"CheckBox_CFG_Send_Immediately", "Label_CFG_Send_Immediately", &Settings_Class::Send_Immediately},
    {"CheckBox_English_Menu", "Label_English_Menu", &Settings_Class::English_Menu},
    {"CheckBox_CheckPassword", "Label_checkPassword", &Settings_Class::CheckPassword},
    {"CheckBox_Show_Tools", "Label_Show_Tools", &Settings_Class::GEN_Tools_Show},
    {"CheckBox_Check_ID", "Label_check_ID", &Settings_Class::Check_ID},
    {"CheckBox_CFG_Car_Dynamic_ID", "Label_CFG_Car_Dynamic_ID", &Settings_Class::Dynamic_ID},
    {"CheckBox_Receive_News", "Label_Receive_News", &Settings_Class::Receive_News},
    {"CheckBox_Receive_UpDate", "Label_Receive_Update", &Settings_Class::Receive_UpDate},
    {"CheckBox_Internet", "Label_Internet", &Settings_Class::Internet_On},
    {"CheckBox_Colors", "Label_Colors", &Settings_Class::Colors_ON},
    {"CheckBox_Colors_Font", "Label_Colors_Font", &Settings_Class::Colors_OFF},
    {"CheckBox_AVR_Inject_On", "Label_AVR_Inject_On", &Settings_Class::AVR_Inject_On},
    {"CheckBox_Logo", "Label_Logo", &Settings_Class::Logo_ON},
    {"CheckBox_ICO_AutoFormat", "Label_ICO_AutoFormat", &Settings_Class::ICO_AutoFormat_On},
    {"CheckBox_BLE_All_Ports", "Label_BLE_All_Ports", &Settings_Class::BLE_All_Ports},
};

} // namespace

TEST_F(Options_Dialog, EachCheckBoxAndItsLabelWriteTheSettingAtOnce)
{
    for (const Flag_Case &c : Flag_Cases) {
        SCOPED_TRACE(c.control);
        auto *box = form->findChild<QCheckBox *>(QString::fromLatin1(c.control));
        auto *label = form->findChild<QLabel *>(QString::fromLatin1(c.label));
        // Stops the test on a misspelt object name, because the lines below dereference both
        // pointers.
        ASSERT_TRUE(box && label);
        // The defaults differ from field to field, so the expected values are relative to the
        // starting one: a field that is true must go false and then true again.
        const bool before = Settings.*(c.field);
        EXPECT_EQ(box->isChecked(), before) << "showing fills the box from the setting";
        // click() emits clicked as a user's click does, whereas setChecked would change the box
        // without that signal.
        box->click();
        EXPECT_EQ(Settings.*(c.field), !before);
        EXPECT_EQ(box->isChecked(), !before);
        // The second toggle goes through the label and brings the setting back to where this row
        // found it.
        Click_Label(label);
        EXPECT_EQ(Settings.*(c.field), before) << "the label toggles its box";
        EXPECT_EQ(box->isChecked(), before);
    }
}

TEST_F(Options_Dialog, DesignerSwitchNeedsServiceMode)
{
    // With the default settings service mode is off, so both the box and its label are disabled
    // and a click on the label must change nothing.
    EXPECT_FALSE(form->CheckBox_F1_Design_Editor->isEnabled());
    EXPECT_FALSE(form->Label_F1_Design_Editor->isEnabled());
    Click_Label(form->Label_F1_Design_Editor);
    EXPECT_FALSE(Settings.F1_Designer_On);

    Settings.Service_Mode = true;
    // The mode was changed behind the dialog, so it is shown again to bring the box's enabled
    // state up to date.
    form->FormShow();
    ASSERT_TRUE(form->CheckBox_F1_Design_Editor->isEnabled());
    form->CheckBox_F1_Design_Editor->click();
    EXPECT_TRUE(Settings.F1_Designer_On);
}

TEST_F(Options_Dialog, InternetSwitchGoesWithNewsAndUpdates)
{
    // Internet is on by default, so this click turns it off and must take the two dependent
    // switches along, in the settings and in their boxes.
    form->CheckBox_Internet->click();
    EXPECT_FALSE(Settings.Internet_On);
    EXPECT_FALSE(Settings.Receive_News);
    EXPECT_FALSE(Settings.Receive_UpDate);
    EXPECT_FALSE(form->CheckBox_Receive_News->isChecked());
    EXPECT_FALSE(form->CheckBox_Receive_UpDate->isChecked());

    // The dependency also works upwards: turning news on turns Internet on, but leaves the updates
    // switch off.
    form->CheckBox_Receive_News->click();
    EXPECT_TRUE(Settings.Receive_News);
    EXPECT_TRUE(Settings.Internet_On);
    EXPECT_TRUE(form->CheckBox_Internet->isChecked());
    EXPECT_FALSE(Settings.Receive_UpDate);

    // Starts again from everything off, so that the updates switch is seen to raise Internet by
    // itself without bringing news back.
    form->CheckBox_Internet->click();
    form->CheckBox_Receive_UpDate->click();
    EXPECT_TRUE(Settings.Receive_UpDate);
    EXPECT_TRUE(Settings.Internet_On);
    EXPECT_FALSE(Settings.Receive_News);
}

TEST_F(Options_Dialog, ReplyValuesOffTheirDefaultShowTheNotDefaultColour)
{
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor changed = TColor_To_QColor(Color_Not_Default);
    // If the two colours were equal, the comparisons below would pass whether or not an edit was
    // coloured.
    ASSERT_NE(window, changed);
    // Each case names its edit and its setting by member pointers, so the delay and the reply
    // number go through the same loop.
    struct Case
    {
        TSpinEditFloat *TForm_SET::*control;
        std::int32_t Settings_Class::*field;
        QString text;
        int expected;
        bool coloured;
    };
    // The order matters: each edit goes off its default, back to it and off again, so the colour
    // has to be taken away as well as set. For the delay this is 65 coloured, 60 plain, 1000
    // coloured.
    const Case cases[] = {
        {&TForm_SET::UpDown_Delay_Answer, &Settings_Class::Delay_Answer, QStringLiteral("65"), 65, true},
        {&TForm_SET::UpDown_Delay_Answer, &Settings_Class::Delay_Answer, QStringLiteral("60"), 60, false},
        {&TForm_SET::UpDown_Delay_Answer, &Settings_Class::Delay_Answer, QStringLiteral("1000"), 1000, true},
        {&TForm_SET::UpDown_Reply_Number, &Settings_Class::Reply_Number, QStringLiteral("6"), 6, true},
        {&TForm_SET::UpDown_Reply_Number, &Settings_Class::Reply_Number, QStringLiteral("5"), 5, false},
        {&TForm_SET::UpDown_Reply_Number, &Settings_Class::Reply_Number, QStringLiteral("50"), 50, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TSpinEditFloat *spin = (*form).*(c.control);
        // Changing the text is enough to store the value; no Enter key or loss of focus is needed.
        spin->setText(c.text);
        EXPECT_EQ(Settings.*(c.field), c.expected);
        EXPECT_EQ(Base(spin), c.coloured ? changed : window);
    }
}

TEST_F(Options_Dialog, EmptyDelayTextIsIgnoredAndOutOfRangeNeverReachesTheSetting)
{
    form->UpDown_Delay_Answer->setText(QStringLiteral("65"));
    // An empty edit is a normal moment while typing a new number, so the last valid value, 65, has
    // to stay in the setting.
    form->UpDown_Delay_Answer->setText(QString());
    EXPECT_EQ(Settings.Delay_Answer, 65);
    // 5000 lies above the range 1..1000. The test asks only that the setting stays inside it and
    // leaves open which value is stored.
    form->UpDown_Delay_Answer->setText(QStringLiteral("5000"));
    EXPECT_GE(Settings.Delay_Answer, 1);
    EXPECT_LE(Settings.Delay_Answer, 1000);
    // The reply number has a lower bound of 2, so a typed 1 must not arrive in the setting.
    form->UpDown_Reply_Number->setText(QStringLiteral("1"));
    EXPECT_GE(Settings.Reply_Number, 2);
}

TEST_F(Options_Dialog, ShowingTakesTheColoursOfTheStoredValues)
{
    // The value is stored without touching the edit, so the colour checked below can come only
    // from showing the dialog.
    Settings.Delay_Answer = 65;
    form->FormShow();
    EXPECT_EQ(form->UpDown_Delay_Answer->Position(), 65);
    EXPECT_EQ(Base(form->UpDown_Delay_Answer), TColor_To_QColor(Color_Not_Default));
    // The reply number is still at its default, which shows that the edits are coloured one by
    // one.
    EXPECT_EQ(Base(form->UpDown_Reply_Number), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(Settings.Delay_Answer, 65) << "filling the edits writes nothing back";
}

TEST_F(Options_Dialog, AveragingSpinEditFollowsTheSwitchAndWritesTheMaximum)
{
    EXPECT_TRUE(form->UpDown_AVR_Inject_On->isEnabled());
    EXPECT_EQ(form->UpDown_AVR_Inject_On->MaxValue, 100);
    form->UpDown_AVR_Inject_On->setText(QStringLiteral("35"));
    EXPECT_EQ(Settings.AVR_Inject_Max, 35);
    // Averaging is on by default, so the click turns it off, and the edit for its maximum is
    // disabled with it.
    form->CheckBox_AVR_Inject_On->click();
    EXPECT_FALSE(form->UpDown_AVR_Inject_On->isEnabled());
}

// The car ID edit: 1..65535 is taken; another number puts the previous ID back; a text that is no
// number gives 2222 unless the controller's car ID is the current one.
TEST_F(Options_Dialog, CarIdEdit)
{
    // One typed text with the state before it and the result. The stored ID and the text shown are
    // checked apart, because a refused number must be replaced in the edit too.
    struct Case
    {
        const char *text;
        int word_id_before;
        int controller_car_id;
        int word_id_after;
        const char *shown;
    };
    // Both ends of the range are tried with their neighbours: 1 and 65535 are stored, while 0 and
    // 65536 bring 77 back. A minus sign makes the text no number, so "-5" gives 2222 and not the
    // previous 77. For "x" the controller's ID equals the current 77, so 77 stays.
    const Case cases[] = {
        {"1234", 77, 0, 1234, "1234"},
        {"65535", 77, 0, 65535, "65535"},
        {"1", 77, 0, 1, "1"},
        {"0", 77, 0, 77, "77"},
        {"65536", 77, 0, 77, "77"},
        {"99999", 77, 0, 77, "77"},
        {"12a", 77, 0, 2222, "2222"},
        {"", 77, 0, 2222, "2222"},
        {"x", 77, 77, 77, "77"},
        {"-5", 77, 0, 2222, "2222"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The state is rebuilt for each case, since the one before has changed Word_ID. Checking
        // on with a dynamic ID off is the combination that enables the edit.
        Settings.Check_ID = true;
        Settings.Dynamic_ID = false;
        Settings.Word_ID = c.word_id_before;
        Controller_Car_ID = c.controller_car_id;
        form->FormShow();
        // With the edit disabled its handler leaves Word_ID alone, and the cases would not test
        // the parsing.
        ASSERT_TRUE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
        Type_Car_ID(QString::fromLatin1(c.text));
        EXPECT_EQ(Settings.Word_ID, c.word_id_after);
        EXPECT_EQ(form->Edit_CFG_Car_Dynamic_ID->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(Options_Dialog, CarIdEditOnlyCountsWhileTheIdIsFixedAndChecked)
{
    Settings.Word_ID = 77;
    // These are the three combinations that disable the edit; the fourth, checked and fixed, is
    // the one CarIdEdit uses.
    for (const auto &[check, dynamic] : {std::pair{false, false}, std::pair{true, true}, std::pair{false, true}}) {
        Settings.Check_ID = check;
        Settings.Dynamic_ID = dynamic;
        form->FormShow();
        EXPECT_FALSE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
        EXPECT_FALSE(form->Label_CFG_Car_ID_xxxx->isEnabled());
        // The dynamic ID box depends on the check switch alone, so it stays usable in the middle
        // case, where it is what keeps the edit off.
        EXPECT_EQ(form->CheckBox_CFG_Car_Dynamic_ID->isEnabled(), check);
        // A text that is no number would turn 77 into 2222 if the handler acted on it, because the
        // controller's ID is 0 here.
        Type_Car_ID(QStringLiteral("x"));
        EXPECT_EQ(Settings.Word_ID, 77);
    }
}

TEST_F(Options_Dialog, ShowingKeepsTheFixedCarId)
{
    // Opening the dialog with a fixed ID shows it; it is not replaced while no controller told
    // another one.
    Settings.Check_ID = true;
    Settings.Dynamic_ID = false;
    Settings.Word_ID = 4321;
    form->FormShow();
    EXPECT_EQ(form->Edit_CFG_Car_Dynamic_ID->text(), QStringLiteral("4321"));
    EXPECT_EQ(Settings.Word_ID, 4321);

    // With a dynamic ID the edit is emptied and disabled, but the stored number must survive that.
    Settings.Dynamic_ID = true;
    form->FormShow();
    EXPECT_TRUE(form->Edit_CFG_Car_Dynamic_ID->text().isEmpty());
    EXPECT_FALSE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
    // Turning the dynamic ID off brings 4321 back, so emptying the edit did not pass through the
    // change handler into Word_ID.
    form->CheckBox_CFG_Car_Dynamic_ID->click();
    EXPECT_FALSE(Settings.Dynamic_ID);
    EXPECT_TRUE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
    EXPECT_EQ(form->Edit_CFG_Car_Dynamic_ID->text(), QStringLiteral("4321"));
}

TEST_F(Options_Dialog, CarIdCheckOfTheLinkSetsTheEdit)
{
    Car_ID_Check_State state;
    state.Edit_Enabled = true;
    state.Edit_Set = true;
    state.Edit_Text = QStringLiteral("555");
    // A value other than 555 makes it visible that applying the state changes the edit and not the
    // stored ID.
    Settings.Word_ID = 9;
    form->Car_ID_Check_Apply(state);
    EXPECT_TRUE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
    EXPECT_EQ(form->Edit_CFG_Car_Dynamic_ID->text(), QStringLiteral("555"));
    EXPECT_EQ(Settings.Word_ID, 9);
    // The enabled state is applied even when no text is to be set; the edit goes off and still
    // shows 555.
    state.Edit_Enabled = false;
    state.Edit_Set = false;
    form->Car_ID_Check_Apply(state);
    EXPECT_FALSE(form->Edit_CFG_Car_Dynamic_ID->isEnabled());
    EXPECT_EQ(form->Edit_CFG_Car_Dynamic_ID->text(), QStringLiteral("555"));
}

TEST_F(Options_Dialog, ColourSwitchesRecolourTheMainWindow)
{
    // The main window's colours applied: its injector widgets are recoloured.
    int applied = 0;
    // Counts the recolourings. The total is 1 after the first click, so opening the main window
    // must not add to it.
    ON_CALL(Config_Fakes().Config_Indicators, Injector_Widgets_Recolor).WillByDefault([&] { ++applied; });
    auto main = Main_Window_Open();
    form->CheckBox_Colors->click();
    EXPECT_FALSE(Settings.Colors_ON);
    EXPECT_EQ(applied, 1);
    form->CheckBox_Colors_Font->click();
    EXPECT_FALSE(Settings.Colors_OFF);
    EXPECT_EQ(applied, 2);

    // The colour editor's own check box goes through the same switch.
    Options_Colors_Switch(true);
    EXPECT_TRUE(Settings.Colors_ON);
    EXPECT_TRUE(form->CheckBox_Colors->isChecked());
    // Exactly one more recolouring: bringing the box in line with the setting must not run the
    // switch a second time.
    EXPECT_EQ(applied, 3);
    Main_Window_Close(main);
}

TEST_F(Options_Dialog, EnglishMenuReappliesMenusAndCaption)
{
    // The menus are re-texted (in English), and the caption is written again.
    int menus = 0;
    // The check sits inside the callback because the order matters: the menus are translated from
    // the setting, so it has to be changed before they are.
    ON_CALL(Window_Fakes().Window_Texts, Menu_Translate).WillByDefault([&] {
        EXPECT_TRUE(Settings.English_Menu) << "the field is set first";
        ++menus;
    });
    auto main = Main_Window_Open();
    // The caption is emptied first, so the comparison below fails unless the switch writes it
    // again.
    main->setWindowTitle(QString());
    form->CheckBox_English_Menu->click();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(main->windowTitle(), GEN_Caption_Text());
    // Guards against a match between two empty texts.
    EXPECT_FALSE(main->windowTitle().isEmpty());
    Main_Window_Close(main);
}

TEST_F(Options_Dialog, ToolWindowSwitchShowsIt)
{
    TForm_Tools tools;
    // The tool window lives on the stack of this test, so the global pointer to it is cleared
    // again before the test returns.
    Form_Tools = &tools;
    Settings.GEN_Tools_Show = false;
    // Shown again so that the box starts unchecked and the next click means on.
    form->FormShow();
    form->CheckBox_Show_Tools->click();
    EXPECT_TRUE(Settings.GEN_Tools_Show);
    EXPECT_TRUE(tools.isVisible());
    // Hidden by hand, so that a handler which shows the window on each click, and not just on
    // turning on, would be noticed.
    tools.hide();
    form->CheckBox_Show_Tools->click();
    EXPECT_FALSE(Settings.GEN_Tools_Show);
    EXPECT_FALSE(tools.isVisible()) << "switched off, the window is not shown again";
    Form_Tools = nullptr;
    // This flag is shared too and TearDown does not reset it, so the test does.
    Tools_Window_Open = false;
}

TEST_F(Options_Dialog, SendImmediatelyRelaysTheShowingToolWindowAtOnce)
{
    TForm_Tools tools;
    Form_Tools = &tools;
    Settings.Send_Immediately = false;
    form->FormShow();
    // A child reports isVisible only while its window is on screen, so the window is shown before
    // its buttons are examined.
    tools.show();
    ASSERT_TRUE(tools.Button_TLS_Transmit->isVisible());
    // The height with both buttons is kept: sending at once must make the window lower, and
    // switching back must restore this exact height.
    const int by_hand_height = tools.height();
    form->CheckBox_CFG_Send_Immediately->click();
    ASSERT_TRUE(Settings.Send_Immediately);
    EXPECT_FALSE(tools.Button_TLS_Transmit->isVisible());
    EXPECT_FALSE(tools.Button_TLS_Receive->isVisible());
    EXPECT_LT(tools.height(), by_hand_height);
    form->CheckBox_CFG_Send_Immediately->click();
    EXPECT_TRUE(tools.Button_TLS_Transmit->isVisible());
    EXPECT_EQ(tools.height(), by_hand_height);
    tools.close();
    Form_Tools = nullptr;
}

TEST_F(Options_Dialog, IndicatorColumnSideFromTheRadioButtonsAndTheirLabels)
{
    EXPECT_TRUE(form->RadioButton_IND_Left->isChecked());
    Click_Label(form->Label_IND_Right);
    // In this setting true stands for the right side and false for the left.
    EXPECT_TRUE(Settings.IND_Location);
    EXPECT_TRUE(form->RadioButton_IND_Right->isChecked());
    Click_Label(form->Label_IND_Right);
    EXPECT_TRUE(Settings.IND_Location) << "a checked radio button stays checked";
    form->RadioButton_IND_Left->click();
    EXPECT_FALSE(Settings.IND_Location);
}

TEST_F(Options_Dialog, ShowingMakesAutoCalibrationActiveAndMarksTheDialogOpen)
{
    // SetUp has already shown the form once, so both flags are put to the opposite of what is
    // expected.
    Settings.ACB_Active = false;
    Options_State.Options_Open = false;
    form->FormShow();
    EXPECT_TRUE(Settings.ACB_Active);
    EXPECT_TRUE(Options_State.Options_Open);
    form->show();
    // Hiding is what drops the open flag, so it follows the dialog's time on the screen.
    form->hide();
    EXPECT_FALSE(Options_State.Options_Open);
}

TEST_F(Options_Dialog, BluetoothAllPortsOnlyShownWhileOn)
{
    // isHidden tells the control's own state; isVisible would depend on the dialog being on screen
    // as well.
    EXPECT_TRUE(form->CheckBox_BLE_All_Ports->isHidden());
    EXPECT_TRUE(form->Label_BLE_All_Ports->isHidden());
    Settings.BLE_All_Ports = true;
    form->FormShow();
    EXPECT_FALSE(form->CheckBox_BLE_All_Ports->isHidden());
    EXPECT_FALSE(form->Label_BLE_All_Ports->isHidden());
}

TEST_F(Options_Dialog, SkinSwitchWaitsForTheSwitchToEnd)
{
    EXPECT_TRUE(form->GroupBox_Skins->isHidden());
    EXPECT_FALSE(form->GroupBox_Skins->isEnabled());
    // click() has no effect on a disabled button, so the setting must stay off until the group is
    // enabled below.
    form->CheckBox_Skinned->click();
    EXPECT_FALSE(Settings.Skin_On) << "the group is off at design";
    form->GroupBox_Skins->setEnabled(true);
    bool active = false;
    ON_CALL(Window_Fakes().UI_Action_Window, Skin_Manager_Active).WillByDefault([&](bool on) { active = on; });
    form->CheckBox_Skinned->click();
    EXPECT_TRUE(Settings.Skin_On);
    EXPECT_TRUE(active) << "the switch starts at once";
    // The box and its label are locked while the switch is under way, so a second click cannot
    // start another one.
    EXPECT_FALSE(form->CheckBox_Skinned->isEnabled());
    EXPECT_FALSE(form->Label_Skinned->isEnabled());
    // One action of kind 2 is left in the queue for later, although the skin manager was already
    // told to start.
    EXPECT_TRUE(UI_Action_Count == 1 && UI_Action_Kinds[0] == 2);
    // The test ends the switch itself, and this call alone has to give both controls back.
    form->Options_Skin_Enable();
    EXPECT_TRUE(form->CheckBox_Skinned->isEnabled());
    EXPECT_TRUE(form->Label_Skinned->isEnabled());
}

TEST_F(Options_Dialog, TextsComeFromTheLanguage)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(form->Label_AVR_Inject_On->text(), QStringLiteral("Petrol, Gas"));
    EXPECT_EQ(form->GroupBox_Reply_Delay->title(), QStringLiteral("Ports-Reply delay"));
    EXPECT_EQ(form->Label_BLE_All_Ports->text(), QStringLiteral("All ports Bluetooth"));
    EXPECT_EQ(form->Label_CFG_Car_ID_xxxx->text(), QStringLiteral("1..65535"));
    EXPECT_EQ(form->size(), QSize(561, 401));
    // Every English text fits its control, and every control lies inside the dialog.
    for (const QLabel *label : form->findChildren<QLabel *>())
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
    // Labels may fill their width exactly, but a button must have at least one pixel to spare.
    for (const QPushButton *button : form->findChildren<QPushButton *>())
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
            << button->objectName().toStdString();
    for (const QGroupBox *group : form->findChildren<QGroupBox *>())
        EXPECT_TRUE(form->rect().contains(group->geometry())) << group->objectName().toStdString();
}

// With the main window: the averaging button, the designer's save button and the column side.
TEST(Options_Dialog_With_Main_Window, SwitchesReachTheMainWindow)
{
    // A plain TEST has no SetUp, so the shared state is prepared here and put back at the end.
    Settings = Settings_Class{};
    Settings.Full_Screen = false;
    // Needed for the designer box used below, which is disabled outside service mode.
    Settings.Service_Mode = true;
    Window_Fakes_Reset();
    Fakes_Reset();
    Color_Defaults();
    {
        // The inner block ends before the clean-up, so the local dialog is gone when the settings
        // and fakes are reset.
        auto main = Main_Window_Open();
        // The test hands the dialog no pointer to this button, so the designer switch has to find
        // it by its object name. The panel is its parent and deletes it.
        auto *save = new QPushButton(main->Panel_Orvix);
        save->setObjectName(QStringLiteral("Button_F1_Save"));
        // Starts hidden, so that its appearance can be put down to the switch.
        save->hide();
        auto *edit = new QFrame(main->Panel_Orvix);
        edit->setObjectName(QStringLiteral("Panel_Gen_F1_Edit"));
        TForm_SET form;
        form.FormShow();

        // setChecked does nothing on a button that is not checkable, so this has to come first.
        main->Button_GEN_AVR->setCheckable(true);
        main->Button_GEN_AVR->setChecked(true);
        Click_Label(form.Label_AVR_Inject_On);
        EXPECT_FALSE(Settings.AVR_Inject_On);
        EXPECT_FALSE(main->Button_GEN_AVR->isChecked());
        form.CheckBox_AVR_Inject_On->click();
        EXPECT_TRUE(main->Button_GEN_AVR->isChecked());

        form.CheckBox_F1_Design_Editor->click();
        EXPECT_TRUE(Settings.F1_Designer_On);
        EXPECT_FALSE(save->isHidden());
        EXPECT_TRUE(save->isEnabled());
        EXPECT_TRUE(edit->isHidden());

        // Moving the column to the right must give its panel a larger left edge than this one,
        // without a restart.
        const int left_before = main->Panel_GEN_Ind->geometry().left();
        form.RadioButton_IND_Right->click();
        EXPECT_TRUE(Settings.IND_Location);
        EXPECT_GT(main->Panel_GEN_Ind->geometry().left(), left_before) << "the column moved at once";

        // The menu item opens the dialog.
        Form_SET = &form;
        // Hidden first, so that being visible afterwards is the work of the menu item, which
        // reaches the dialog through Form_SET.
        form.hide();
        main->Menu_Tools_Options->trigger();
        EXPECT_TRUE(form.isVisible());
        form.hide();
        // The dialog is destroyed at the end of this block, so the global is cleared while it
        // still exists.
        Form_SET = nullptr;
    }
    UI_Action_Clear();
    Settings = Settings_Class{};
    Window_Fakes_Reset();
    Fakes_Reset();
}
