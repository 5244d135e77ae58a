// The level-sensor group of the sensors page and the calibration window, on the real main window:
// the type box, the bars, the options, the SOFTWARE panel, the lamps, the marker, and the window's
// buttons, gauge and bars as the status replies drive them.
#include "config/cfg_page_controls.h"
#include "config/config_implementation_class.h"
#include "config/gls_group_controls.h"
#include "config/config_forms.h"
#include "config/config_implementation.h"
#include "config/form_gls.h"
#include "config/gls_group.h"
#include "config/gls_model.h"
#include "config/cfg_page_link.h"
#include "link/codec.h"
#include "link_ui/cfg_page_link_interface.h"
#include "link_ui/live_actions.h"

#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "config/car_files_ui.h"
#include "link/scripts.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Exercises the level-sensor group on the real main window together with a real calibration
// window, while the rest of the editor and the link are test doubles. The doubles forward the
// level-sensor calls to the real routines, so a call through the editor takes its normal path.
// Tests play the controller by writing Live and then calling the step or refresh routine; results
// are read from the widgets, Config_Object, the action queue and Sent. SetUp must register the
// doubles before it opens the windows, fill the type box and then the controls; TearDown stops the
// timers before the windows go.
class GLS_Group_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Editor_As_The_Group_Sees_It();
        Old_Config_Dir = Config_Dir;
        // The group saves the car file for real when a type is chosen, so the folder is turned to
        // one that disappears with the test.
        Config_Dir = Car_Dir.path();
        Settings.CFG_File_Name = QStringLiteral("QV000001.cfg");
        // Records each parameter number handed to the link, in order. Tests compare the whole
        // list, so one number too many fails as well as a missing one.
        ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([this](int id) { Sent << id; });
        Scale_Percent = 100;
        Color_Defaults();
        Settings.Send_Immediately = true;
        CFG_Transfer.CFG_Controls_Ready = true;
        Link_Connected = false;
        FW_Ident.FW_Version_Number = 0;
        // Live, Config_Object and the two GLS states below are globals shared by all tests, so
        // each test gets them with their default values.
        Live = Live_Values_Record{};
        Config_Object = Config_Class{};
        Action_Queue_Clear();
        Open_Main_Window();
        Window = std::make_unique<TForm_GLS>();
        Form_GLS = Window.get();
        GLS_Group = GLS_Group_State{};
        GLS_Calibration = GLS_Calibration_Class{};
        ::GLS_Types_Build_Box();
        // Set after the box has its entries and before the controls are filled, so that every test
        // starts from a type the box knows.
        Config_Object.Level_Type = QStringLiteral("DISABLED");
        ::GLS_Controls_Fill();
    }
    void TearDown() override
    {
        // A changed control can leave a send waiting on these timers. They are stopped while the
        // windows still exist, so that a late tick does not run into the closing.
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        Form_GLS = nullptr;
        Window.reset();
        Close_Main_Window();
        Link_Connected = false;
        // Takes back Config_Read_Running, which would make the saves of a later test wait.
        Scripts_State = Scripts_State_Class{};
        FW_Ident.FW_Version_Number = 0;
        Action_Queue_Clear();
        // SetUp put the test double in the editor's place; this registers the editor again for the
        // tests that follow.
        Config_Editor_Register();
        Fakes_Reset();
        Config_Dir = Old_Config_Dir;
        Settings.CFG_File_Name.clear();
    }
    // The editor as the group sees it: the level-sensor routines are the real ones and the temperature
    // tables are present; the rest are test doubles. The car file is saved for real, into a folder
    // of the test's own.
    static void Editor_As_The_Group_Sees_It()
    {
        Config_Fakes_Register();
        Fake_Config_Editor &e = Config_Fakes();
        ON_CALL(e.Interactive_View_Config, ComboBox_CFG_GLS_TypeChange).WillByDefault([] { ::ComboBox_CFG_GLS_TypeChange(); });
        ON_CALL(e.Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault(testing::Return(true));
        // Goes to the real step, so replies that reach it through the double move the same
        // calibration program as the tests' direct calls.
        ON_CALL(e.Live_Config_Views, GLS_Calibration_Step).WillByDefault([] { Config_Editor_Implementation::Instance().GLS_Calibration_Step(); });
        ON_CALL(e.Live_Config_Views, GLS_Leds_Refresh).WillByDefault([] { ::GLS_Leds_Refresh(); });
        ON_CALL(e.Live_Config_Views, GLS_Voltage_Marker_Draw).WillByDefault([](int f) { ::GLS_Voltage_Marker_Draw(f); });
        ON_CALL(e.Config_Indicators, GLS_Controls_Fill).WillByDefault([] { ::GLS_Controls_Fill(); });
        ON_CALL(e.Config_Indicators, GLS_Leds_Set)
            .WillByDefault([](bool r, bool a, bool b, bool c, bool d, bool f, bool y) { ::GLS_Leds_Set(r, a, b, c, d, f, y); });
        ON_CALL(e.Config_Indicators, GLS_Leds_Cache_Clear).WillByDefault([] { ::GLS_Leds_Cache_Clear(); });
        ON_CALL(e.Identification_Views, GLS_Types_Build).WillByDefault([] { ::GLS_Types_Build_Box(); });
        ON_CALL(e.Config_Commands, GLS_Show).WillByDefault([] { ::GLS_Window_Show(); });
    }
    // The car file as saved, empty when nothing was saved.
    QByteArray Saved_Car_File() const
    {
        // The name is the one SetUp put into CFG_File_Name. A missing file and an empty one give
        // the same result, so tests can only ask whether something was saved.
        QFile file(Car_Dir.filePath(QStringLiteral("QV000001.cfg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Choose(const QString &type)
    {
        QComboBox *box = GLS_Group_Page()->ComboBox_CFG_GLS_Type;
        box->setCurrentIndex(box->findText(type));
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice. It is
        // emitted here so that the choice is handled like one made by hand.
        emit box->activated(box->currentIndex());
    }
    void Connect_Level_87()
    {
        Link_Connected = true;
        // The level is in the last two digits: 187 is level 87, and the 170 used further down is
        // level 70.
        FW_Ident.FW_Version_Number = 187;
    }

    QTemporaryDir Car_Dir;
    QString Old_Config_Dir;
    QList<int> Sent;
    std::unique_ptr<TForm_GLS> Window;
};

TEST_F(GLS_Group_Test, ChoosingATypeCopiesItsFlagsAndThresholdsClearsTheTankAndSaves)
{
    Connect_Level_87();
    // Leftovers of an earlier tank measurement, which a new sensor type has to throw away.
    Config_Object.GLS_Set_Empty_On = Config_Object.GLS_Set_Full_On = true;
    Config_Object.GLS_Set_Empty_Low = 300;
    Choose(QStringLiteral("HANA"));
    EXPECT_EQ(Config_Object.Level_Type, QStringLiteral("HANA"));
    EXPECT_TRUE(Config_Object.Level_Invert);
    EXPECT_TRUE(Config_Object.Level_90);
    EXPECT_EQ(Config_Object.Level1, 295);
    EXPECT_EQ(Config_Object.Level5, 42);
    EXPECT_FALSE(Config_Object.GLS_Set_Empty_On || Config_Object.GLS_Set_Full_On);
    // 1024 lies one above the top of the 1023 scale, so it cannot be taken for a measured low; the
    // 300 from above is gone.
    EXPECT_EQ(Config_Object.GLS_Set_Empty_Low, 1024);
    const QByteArray saved = Saved_Car_File();
    EXPECT_TRUE(saved.contains("HANA")) << "the car file is saved with the chosen type";
    EXPECT_EQ(Sent, QList<int>{83});
    // After the quiet time the link queues the send of 83 with the thresholds that travel with it.
    EXPECT_EQ(CFG_Pending_ID, 83);
    // Emptied so that the action taken below can come from the timer routine alone, not from the
    // choice itself.
    Action_Queue_Clear();
    ::Timer_TransmitCFGTimer();
    EXPECT_EQ(Action_Queue_Take(), 36);
    // The group shows the type: boxes, bars, voltages.
    EXPECT_TRUE(GLS_Group_Page()->CheckBox_CFG_GLS_Invert_On->isChecked());
    EXPECT_TRUE(GLS_Group_Page()->CheckBox_CFG_GLS_Low_On->isChecked());
    EXPECT_EQ(GLS_Group_Page()->TrackBar_CFG_GLS_Pos1->value(), 295);
    // The voltage is reading × 5 / 1023: 295 × 5 / 1023 = 1.44.
    EXPECT_EQ(GLS_Group_Page()->Edit_CFG_GLS_Pos1->text(), QStringLiteral("1.44"));
    EXPECT_TRUE(GLS_Group_Page()->TrackBar_CFG_GLS_Pos3->isEnabled());
    // isVisibleTo asks whether the panel would show if the group did. Plain isVisible would be
    // false here in any case, since the page is not on the screen.
    EXPECT_FALSE(GLS_Group_Page()->Panel_CFG_GLS_SoftWare->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    EXPECT_TRUE(GLS_Group_Page()->Panel_CFG_GLS_Option->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    EXPECT_EQ(GLS_Group_Page()->Label_CFG_GLS_Level_Max->text(), QStringLiteral("5.0"));
}

// The window's Start and a type chosen in the group save the car file. While the configuration is
// read (the connect script, R and the other read-again scripts) the save waits for the read's end,
// as action 10 (the script has read the temperature curves, not yet the sensor types that decode
// them); with no read running it is saved at once.
TEST_F(GLS_Group_Test, ASaveWaitsForTheConnectScriptAndIsAtOnceWithout)
{
    Connect_Level_87();
    // The two ways to a save that are compared. Each is a function because it runs twice, once
    // with a read going on and once without.
    const struct
    {
        const char *name;
        std::function<void()> act;
    } rows[] = {
        {"the window's Start", [this] { emit Window->Button_GLS_Start->clicked(); }},
        {"a type chosen", [this] { Choose(QStringLiteral("HANA")); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool connecting : {true, false}) {
            SCOPED_TRACE(connecting ? "the configuration is read" : "no read");
            // Without the removal the file from the pass before would answer for this one, and
            // both checks on it would mean nothing.
            QFile::remove(Car_Dir.filePath(QStringLiteral("QV000001.cfg")));
            // Set back so that choosing HANA is a real change on the second pass too.
            Config_Object.Level_Type = QStringLiteral("DISABLED");
            Action_Queue_Clear();
            Scripts_State.Config_Read_Running = connecting;
            row.act();
            if (connecting) {
                EXPECT_TRUE(Saved_Car_File().isEmpty()) << "saved before the read ended";
                // The save is not lost: it stands in the queue as action 10 until the read is
                // over.
                EXPECT_TRUE(Action_Queue_Holds(10));
                // The read ends; the poll's idle word takes action 10.
                Scripts_State.Config_Read_Running = false;
                ::CFG_Save_Waited();
            } else {
                // With no read running nothing may be left in the queue, or the file would be
                // saved a second time later.
                EXPECT_FALSE(Action_Queue_Holds(10));
            }
            EXPECT_FALSE(Saved_Car_File().isEmpty()) << "the car file is saved";
        }
    }
}

TEST_F(GLS_Group_Test, TheEditorsTypeBuildFillsTheBoxWithTheElevenTypes)
{
    // The routine the page initialisation and every identification call through the editor.
    QComboBox *box = GLS_Group_Page()->ComboBox_CFG_GLS_Type;
    // Emptied and given another type, so the entries and the selection found below must come from
    // the build and not from SetUp.
    box->clear();
    Config_Object.Level_Type = QStringLiteral("WPGH-1");
    Identification_Views_Instance().GLS_Types_Build();
    const QStringList names = {"DISABLED", "RESERVE", "AEB 1050", "HANA", "90 - 0 Om", "SOFTWARE",
                               "AEB 806", "0 - 90 Om", "AEB 806 KC KA", "WPGH-1", "ANOTHER"};
    // Stops the test on a wrong count, because the loop below uses the box's index to reach into
    // names.
    ASSERT_EQ(box->count(), names.size());
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->itemText(i), names[i]) << i;
    EXPECT_EQ(box->currentText(), QStringLiteral("WPGH-1"));
    // Built again after the next identification: still eleven.
    Identification_Views_Instance().GLS_Types_Build();
    // A build that appended to the old entries instead of replacing them would give 22.
    EXPECT_EQ(box->count(), 11);
}

TEST_F(GLS_Group_Test, ControlsShowTheHintOfTheirRowsLabel)
{
    // also is a second label that is marked together with the first; of these rows, the voltage
    // reading alone has one.
    struct Row { QWidget *control; QLabel *label; QLabel *also; };
    const Row rows[] = {
        {GLS_Group_Page()->CheckBox_CFG_GLS_Invert_On, GLS_Group_Page()->Label_CFG_GLS_Invert, nullptr},
        {GLS_Group_Page()->CheckBox_CFG_GLS_Low_On, GLS_Group_Page()->Label_CFG_GLS_Low, nullptr},
        {GLS_Group_Page()->CheckBox_CFG_GLS_Sound_On, GLS_Group_Page()->Label_CFG_GLS_Sound, nullptr},
        {GLS_Group_Page()->CheckBox_CFG_GLS_DIN_On, GLS_Group_Page()->Label_CFG_GLS_DIN, nullptr},
        {GLS_Group_Page()->Edit_CFG_GLS_CurrVolt, GLS_Group_Page()->Label_CFG_GLS_CurrVolt, GLS_Group_Page()->Label_CFG_GLS_CurrFon},
        {GLS_Group_Page()->Button_CFG_GLS_SW_Mode, GLS_Group_Page()->Label_CFG_GLS_SW_Mode, nullptr},
        {GLS_Group_Page()->EditFloat_CFG_GLS_SW_Stand, GLS_Group_Page()->Label_CFG_GLS_SW_Stand, nullptr},
    };
    // The DIN row works the other way round: its box has the hint and the label copies it during
    // the fill. The loop below leaves that label out so that the copy can be checked.
    GLS_Group_Page()->CheckBox_CFG_GLS_DIN_On->setToolTip(QStringLiteral("hint:DIN"));
    for (const Row &r : rows)
        if (r.label != GLS_Group_Page()->Label_CFG_GLS_DIN)
            r.label->setToolTip(QStringLiteral("hint:") + r.label->objectName());
    // The DIN label takes the hint of its box with the fill.
    ::GLS_Controls_Fill();
    EXPECT_EQ(GLS_Group_Page()->Label_CFG_GLS_DIN->toolTip(), QStringLiteral("hint:DIN"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        CFG_Pages()->Label_CFG_Hint->clear();
        for (const Row &o : rows) {
            // All labels of the table are made transparent before each event, so an opaque one
            // afterwards was marked by this event and not by the row before.
            Color_Transparent_Set(o.label, true);
            if (o.also)
                Color_Transparent_Set(o.also, true);
        }
        // The event is sent straight to the control, so the test needs no mouse pointer and no
        // shown window.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(r.control, &enter);
        EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), r.label->toolTip());
        EXPECT_FALSE(CFG_Pages()->Label_CFG_Hint->text().isEmpty());
        EXPECT_TRUE(r.label->autoFillBackground());   // marked
        if (r.also) {
            EXPECT_TRUE(r.also->autoFillBackground());
        }
    }
    // A bar shows no hint.
    CFG_Pages()->Label_CFG_Hint->clear();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(GLS_Group_Page()->TrackBar_CFG_GLS_Pos1, &enter);
    EXPECT_TRUE(CFG_Pages()->Label_CFG_Hint->text().isEmpty());
    // The reference edit's change shows its label's hint too.
    Config_Object.Level_Type = QStringLiteral("SOFTWARE");
    ::GLS_Controls_Fill();
    // Cleared because the fill may have written a hint; what is found below must come from the
    // change of the text.
    CFG_Pages()->Label_CFG_Hint->clear();
    GLS_Group_Page()->EditFloat_CFG_GLS_SW_Stand->setText(QStringLiteral("10.00"));
    EXPECT_EQ(CFG_Pages()->Label_CFG_Hint->text(), QStringLiteral("hint:Label_CFG_GLS_SW_Stand"));
}

TEST_F(GLS_Group_Test, TheConsumptionButtonLooksGreyedWhileDisabledWhateverTheTextColour)
{
    // The user font's colour and a colour-scheme font colour are the enabled text only.
    QPushButton *cnp = GLS_Group_Page()->Button_CFG_GLS_CNP;
    // Taken from a fresh button, so the expected grey is the style's own and does not depend on
    // the colours set on the button under test.
    const QColor greyed = QPushButton().palette().color(QPalette::Disabled, QPalette::ButtonText);
    Apply_User_Font(cnp, false, false, false, false, true);
    // The colour has red in its low byte, so 0x0000FF is QColor(255, 0, 0) and not blue.
    Color_Font_Set(cnp, 0x0000FF);   // red
    EXPECT_EQ(cnp->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(cnp->palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(cnp->palette().color(QPalette::Disabled, QPalette::ButtonText), greyed);
    // Below the SOFTWARE type the button is disabled.
    Connect_Level_87();
    // Any type other than SOFTWARE would do here; the choice must leave the button disabled
    // whatever colours it was given.
    Choose(QStringLiteral("HANA"));
    EXPECT_FALSE(cnp->isEnabled());
}

TEST_F(GLS_Group_Test, TheSettingsButtonOpensTheWindowBelowItThroughTheEditor)
{
    // The page with the group on the screen, the main window at the top left.
    form->setGeometry(0, 0, 816, 598);
    form->show();
    // Qt calls a widget visible when all its parents are shown too, so each one from the button up
    // to the main window is shown.
    for (QWidget *w = GLS_Group_Page()->Button_CFG_GLS_Set; w && w != form.get(); w = w->parentWidget())
        w->show();
    QPushButton *set = GLS_Group_Page()->Button_CFG_GLS_Set;
    ASSERT_TRUE(set->isVisible());
    // Goes through the editor's command interface, which the double forwards to GLS_Window_Show,
    // and not to that routine directly.
    Config_Commands_Instance().GLS_Show();
    ASSERT_TRUE(Window->isVisible());
    // Centred 8 pixels right of the button's centre and 60 below it, kept on the screen.
    const QPoint centre = set->mapToGlobal(set->rect().center()) + QPoint(8, 60);
    QRect expected(QPoint(0, 0), Window->size());
    expected.moveCenter(centre);
    const QRect work = Window->screen()->availableGeometry();
    // The inner max keeps the upper limit from falling below the lower one when the window is
    // wider than the screen; std::clamp must not be called with crossed limits.
    expected.moveLeft(std::clamp(expected.left(), work.left(), std::max(work.left(), work.right() - expected.width())));
    expected.moveTop(std::clamp(expected.top(), work.top(), std::max(work.top(), work.bottom() - expected.height())));
    EXPECT_EQ(Window->pos(), expected.topLeft());
    EXPECT_TRUE(GLS_Calibration.Window_Open);
    Window->hide();
}

TEST_F(GLS_Group_Test, AnIdleWindowFollowsTheReading)
{
    Live.Live_Level = 300;
    // HANA uses the low-ohm input, so the Low labels are the ones that must move. The reading of
    // 300, which is 1.47 V, becomes both ends of the range.
    Choose(QStringLiteral("HANA"));   // the 90-ohm input; the range starts at the reading
    ::GLS_Window_Show();
    // A hidden gauge means that no measurement is running, which is the state this test is about.
    ASSERT_FALSE(GLS_Calibration.Gauge_Visible);
    struct Reply { qint32 reading; const char *current; const char *min; const char *max; };
    // The range grows and does not shrink: 400 lifts the top to 1.96, 200 lowers the bottom to
    // 0.98, and 250 lies between them and moves the current value alone.
    const Reply replies[] = {{400, "1.96", "1.47", "1.96"}, {200, "0.98", "0.98", "1.96"}, {250, "1.22", "0.98", "1.96"}};
    for (const Reply &r : replies) {
        Live.Live_Level = r.reading;
        Config_Editor_Implementation::Instance().GLS_Calibration_Step();
        EXPECT_EQ(Window->Label_GLS_Low_Current->text(), QLatin1String(r.current)) << r.reading;
        EXPECT_EQ(Window->Label_GLS_Low_Min->text(), QLatin1String(r.min)) << r.reading;
        EXPECT_EQ(Window->Label_GLS_Low_Max->text(), QLatin1String(r.max)) << r.reading;
        // The other input is not in use, so its label has to stay empty.
        EXPECT_TRUE(Window->Label_GLS_High_Current->text().isEmpty());
    }
    // Nothing was measured or sent meanwhile.
    EXPECT_FALSE(Config_Object.GLS_Set_Empty_On || Config_Object.GLS_Set_Full_On);
    // A closed window is left alone.
    Window->hide();
    Live.Live_Level = 900;
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();
    // Still the 250 of the last reply before the window was hidden; a reading of 900 would show
    // about 4.40.
    EXPECT_EQ(Window->Label_GLS_Low_Current->text(), QStringLiteral("1.22"));
}

TEST_F(GLS_Group_Test, AnUnknownTypeIsRefusedAndChangesNothing)
{
    Config_Object.Level_Type = QStringLiteral("AEB 806");
    Config_Object.Level1 = 777;
    Config_Object.GLS_Set_Empty_On = true;
    QComboBox *box = GLS_Group_Page()->ComboBox_CFG_GLS_Type;
    // Index -1 leaves the box with an empty text, which is not in the table of types.
    box->setCurrentIndex(-1);   // a text that is no type
    ::ComboBox_CFG_GLS_TypeChange();
    EXPECT_EQ(box->currentText(), QStringLiteral("AEB 806"));
    EXPECT_EQ(Config_Object.Level_Type, QStringLiteral("AEB 806"));
    // An accepted type would have overwritten this threshold and cleared the measured tank, so
    // both values show that the refusal came before any change.
    EXPECT_EQ(Config_Object.Level1, 777);
    EXPECT_TRUE(Config_Object.GLS_Set_Empty_On);
    EXPECT_TRUE(Saved_Car_File().isEmpty()) << "a refused type saves nothing";
}

TEST_F(GLS_Group_Test, SoftwareTypeShowsItsPanelAndMakesTheBarsInert)
{
    Connect_Level_87();
    // A reference from earlier, so that the zero expected after the choice is a change and not the
    // default.
    Config_Object.Software_ETALON = 537;
    Choose(QStringLiteral("SOFTWARE"));
    EXPECT_EQ(Live.Live_Level_Mode, 255);
    EXPECT_EQ(Config_Object.Software_ETALON, 0);
    EXPECT_EQ(GLS_Group_Page()->EditFloat_CFG_GLS_SW_Stand->Position(), 0);
    EXPECT_TRUE(GLS_Group_Page()->Panel_CFG_GLS_SoftWare->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    EXPECT_FALSE(GLS_Group_Page()->Panel_CFG_GLS_Option->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    EXPECT_TRUE(GLS_Group_Page()->Button_CFG_GLS_CNP->isEnabled());
    EXPECT_FALSE(GLS_Group_Page()->TrackBar_CFG_GLS_Pos1->isEnabled());
    EXPECT_TRUE(GLS_Group_Page()->Edit_CFG_GLS_Pos1->text().isEmpty());
    // A bar moved anyway stores nothing.
    const qint32 before = Config_Object.Level2;
    Sent.clear();
    // Qt lets setValue move a disabled slider and still reports the change, so the handler itself
    // has to ignore it for this type.
    GLS_Group_Page()->TrackBar_CFG_GLS_Pos2->setValue(10);
    EXPECT_EQ(Config_Object.Level2, before);
    EXPECT_TRUE(Sent.isEmpty());
}

TEST_F(GLS_Group_Test, SoftwareWorkModeShowsTheReferenceInHours)
{
    Config_Object.Level_Type = QStringLiteral("SOFTWARE");
    // One unit is about 67.1 seconds: 537 × 67.1 s is 10.01 hours.
    Config_Object.Software_ETALON = 537;   // 10.01 h
    Live.Live_Level_Mode = 8;
    // The counted value is in microseconds, so 3,600,000,000 is one hour, shown below as 1.00000.
    Live.Live_Soft_Level_Value = 3600000000ULL;
    ::GLS_Controls_Fill();
    EXPECT_EQ(GLS_Group_Page()->EditFloat_CFG_GLS_SW_Stand->text(), QStringLiteral("10.01"));
    // The bars stand at five to one sixths of the scale's top. The top is the counted hour, 1.00,
    // not the reference of 10.01, so the first bar is 5/6 = 0.83.
    const QStringList expected = {"0.83", "0.67", "0.50", "0.33", "0.17"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(GLS_Group_Page()->GLS_Bar_Edit(n)->text(), expected[n - 1]) << n;
    EXPECT_EQ(GLS_Group_Page()->Label_CFG_GLS_Level_Half->text(), QStringLiteral("0.50"));
    EXPECT_EQ(GLS_Group_Page()->Label_CFG_GLS_Level_Max->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(GLS_Group_Page()->Label_CFG_GLS_Level_Min->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    EXPECT_TRUE(GLS_Group_Page()->Label_CFG_GLS_SW_Curr->text().contains(QStringLiteral(" 1.00000 ")));
    // Another mode: the scale's zero goes.
    Live.Live_Level_Mode = 1;
    ::GLS_Controls_Fill();
    EXPECT_FALSE(GLS_Group_Page()->Label_CFG_GLS_Level_Min->isVisibleTo(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor));
    // The reference typed in hours becomes the controller's reference; nothing is sent for it.
    Sent.clear();
    GLS_Group_Page()->EditFloat_CFG_GLS_SW_Stand->setText(QStringLiteral("120.00"));
    // The same unit read backwards: 6438 × 67.1 s is about 120 hours.
    EXPECT_EQ(Config_Object.Software_ETALON, 6438);
    EXPECT_TRUE(Sent.isEmpty());
}

TEST_F(GLS_Group_Test, BarsAndOptionsStoreAndSendTheirParameters)
{
    Connect_Level_87();
    Choose(QStringLiteral("ANOTHER"));
    // Drops the 83 that the choice of the type has sent, leaving the list to the controls below.
    Sent.clear();
    GLS_Group_Page()->TrackBar_CFG_GLS_Pos2->setValue(600);
    EXPECT_EQ(Config_Object.Level2, 600);
    EXPECT_EQ(GLS_Group_Page()->Edit_CFG_GLS_Pos2->text(), QStringLiteral("2.93"));
    GLS_Group_Page()->CheckBox_CFG_GLS_Sound_On->click();
    EXPECT_TRUE(Config_Object.Level_Low);
    GLS_Group_Page()->CheckBox_CFG_GLS_Invert_On->click();
    EXPECT_TRUE(Config_Object.Level_Invert);
    GLS_Group_Page()->CheckBox_CFG_GLS_Low_On->click();
    EXPECT_TRUE(Config_Object.Level_90);
    GLS_Group_Page()->CheckBox_CFG_GLS_DIN_On->click();
    EXPECT_TRUE(Config_Object.Level_DIN1);
    // 85 comes from the second bar, and the sound, invert and low-ohm boxes send 84 each. A fifth
    // entry would mean that DIN was sent as well.
    EXPECT_EQ(Sent, (QList<int>{85, 84, 84, 84}));   // DIN: stored only
}

TEST_F(GLS_Group_Test, ModeAndClearButtonsOnlyWhileConnected)
{
    Config_Object.Level_Type = QStringLiteral("SOFTWARE");
    Live.Live_Level_Mode = 1;
    ::Button_CFG_GLS_SW_ModeClick();
    ::Button_CFG_GLS_SW_ClearClick();
    // Taking from an empty queue gives 0, so neither button queued anything without a connection.
    EXPECT_EQ(Action_Queue_Take(), 0);
    Connect_Level_87();
    struct Case { int mode; bool queued; };
    // Modes 1 and 4 let the button ask for a change; in 2 and 8 it must leave both the queue and
    // the control word alone.
    for (const Case k : {Case{1, true}, Case{4, true}, Case{2, false}, Case{8, false}}) {
        // Set to zero for each case, because the 32 of mode 1 would otherwise still be there when
        // mode 2 is checked.
        Link_Frames.Link_Control_Word = 0;
        Live.Live_Level_Mode = std::uint8_t(k.mode);
        ::Button_CFG_GLS_SW_ModeClick();
        EXPECT_EQ(Action_Queue_Take(), k.queued ? 33 : 0) << k.mode;
        EXPECT_EQ(Link_Frames.Link_Control_Word, k.queued ? 32 : 0) << k.mode;
    }
    ::Button_CFG_GLS_SW_ClearClick();
    EXPECT_EQ(Action_Queue_Take(), 33);
    // Both buttons use action 33, and the control word tells them apart: 32 for the mode, 64 for
    // the clear.
    EXPECT_EQ(Link_Frames.Link_Control_Word, 64);
    EXPECT_TRUE(GLS_Group_Page()->Label_CFG_GLS_SW_Curr->text().contains(QStringLiteral(" 0 ")));
    // Below level 73 the clear empties the reference and sends it with the type.
    FW_Ident.FW_Version_Number = 170;
    // Not zero, so that the clearing can be seen; Sent is emptied as well, to show that 83 comes
    // from this click.
    Config_Object.Software_ETALON = 99;
    Sent.clear();
    ::Button_CFG_GLS_SW_ClearClick();
    EXPECT_EQ(Config_Object.Software_ETALON, 0);
    EXPECT_EQ(Sent, QList<int>{83});
}

TEST_F(GLS_Group_Test, LampsRepaintOnlyOnChangeAndRefreshOnlyInGasMode)
{
    Config_Object.Level_Type = QStringLiteral("ANOTHER");
    ::GLS_Controls_Fill();
    QLabel *red = GLS_Group_Page()->Image_CFG_GLS_Led_Red, *yellow = GLS_Group_Page()->Image_CFG_GLS_Led_Yellow;
    ::GLS_Leds_Set(true, false, false, false, false, false, true);
    // The scheme's lamp colours differ, so the pictures below tell them apart.
    ASSERT_NE(Color_Get(Color_CFG_Level_Reserve), Color_Get(Color_CFG_Level_Led_Off));
    ASSERT_NE(Color_Get(Color_CFG_Level_Led_Gas), Color_Get(Color_CFG_Level_Led_Off));
    // A pixmap gets a new cache key when it is replaced or painted on, so comparing keys shows
    // whether a lamp was drawn again even when the picture looks the same.
    const qint64 red_key = red->pixmap().cacheKey();
    const QImage lit = red->pixmap().toImage();
    ::GLS_Leds_Set(true, false, false, false, false, false, true);
    EXPECT_EQ(red->pixmap().cacheKey(), red_key);   // same colour: not repainted
    EXPECT_EQ(lit.pixelColor(lit.width() / 2, lit.height() / 2), TColor_To_QColor(Color_Get(Color_CFG_Level_Reserve)));
    ::GLS_Leds_Cache_Clear();
    ::GLS_Leds_Set(true, false, false, false, false, false, true);
    EXPECT_NE(red->pixmap().cacheKey(), red_key);   // the cache emptied: repainted
    // Mirrored to the interactive view, painted or not.
    F1_View.F1_Led_State.fill(false);
    ::GLS_Leds_Set(true, false, false, false, false, false, true);
    // The array follows the order of the arguments: red is entry 0 and yellow entry 6, the two
    // passed as true. It was filled with false first, so an unchanged lamp is copied too.
    EXPECT_TRUE(F1_View.F1_Led_State[0]);
    EXPECT_FALSE(F1_View.F1_Led_State[1]);
    EXPECT_TRUE(F1_View.F1_Led_State[6]);

    // Bars at 100 .. 500, reading 50: not inverted, below all: red only. Yellow stays lit.
    for (int n = 1; n <= 5; ++n)
        GLS_Group_Page()->GLS_Bar(n)->setValue(100 * n);
    // 50 lies under the lowest bar at 100, so a sensor that is not inverted must light red and
    // switch the greens off.
    Live.Live_Level = 50;
    Live.Live_Work_Mode = 1;
    const qint64 yellow_key = yellow->pixmap().cacheKey();
    ::GLS_Leds_Set(false, true, true, true, true, true, true);
    // Taken after all greens were lit, so a refresh that did act in petrol mode would have to
    // repaint this lamp.
    const qint64 green_key = GLS_Group_Page()->Image_CFG_GLS_Led_Green1->pixmap().cacheKey();
    ::GLS_Leds_Refresh();   // petrol mode: nothing
    EXPECT_EQ(GLS_Group_Page()->Image_CFG_GLS_Led_Green1->pixmap().cacheKey(), green_key);
    // Work mode 4 is gas mode, where the same call does act.
    Live.Live_Work_Mode = 4;
    ::GLS_Leds_Refresh();
    const QImage g1 = GLS_Group_Page()->Image_CFG_GLS_Led_Green1->pixmap().toImage();
    EXPECT_EQ(g1.pixelColor(g1.width() / 2, g1.height() / 2), TColor_To_QColor(Color_Get(Color_CFG_Level_Led_Off)));
    const QImage r = red->pixmap().toImage();
    EXPECT_EQ(r.pixelColor(r.width() / 2, r.height() / 2), TColor_To_QColor(Color_Get(Color_CFG_Level_Reserve)));
    EXPECT_EQ(yellow->pixmap().cacheKey(), yellow_key);   // the yellow lamp is not the refresh's
    const QImage y = yellow->pixmap().toImage();
    // The lit yellow lamp has the petrol colour, not the gas colour of the green ones.
    EXPECT_EQ(y.pixelColor(y.width() / 2, y.height() / 2), TColor_To_QColor(Color_Get(Color_CFG_Level_Led_Pet)));
}

// After every status reply the group's reading and marker are drawn while the sensors page shows;
// when the page comes up again they show the last reply at once.
TEST_F(GLS_Group_Test, TheReadingFollowsTheRepliesWhileItsPageShowsAndCatchesUpWhenItComesBack)
{
    // Puts the real page link in place for this test. The earlier one is registered again in the
    // destructor, so that also happens when an ASSERT leaves the test early.
    struct Link_Registered
    {
        CFG_Page_Link_Interface *before = CFG_Page_Link.Register(&CFG_Page_Link_Instance());
        ~Link_Registered() { CFG_Page_Link.Register(before); }
    } registered;
    Config_Object.Level_Type = QStringLiteral("ANOTHER");
    ::GLS_Controls_Fill();
    // The sensors page counts as visible when its panel and the configuration panel are shown; the
    // other panel is hidden to make room for them.
    form->Panel_CLB->hide();
    form->Panel_CFG->show();
    form->Panel_CFG_Sensor->show();
    form->show();
    QApplication::processEvents();
    QLineEdit *volts = GLS_Group_Page()->Edit_CFG_GLS_CurrVolt;
    QLabel *marker = GLS_Group_Page()->Image_CFG_GLS_CurrVolt;
    ASSERT_TRUE(volts->isVisible());
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Full_Scale = 1023;
    Live.Live_Level = 300;
    Gas_Level_Show();
    EXPECT_EQ(volts->text(), DATA_Text_Volts(300));
    // The key of the marker as drawn for 300, against which the hidden and the shown page are
    // compared.
    const qint64 drawn = marker->pixmap().cacheKey();

    // Two replies arrive while the page is hidden. Neither may be drawn, and on the return the
    // later one, 700, has to appear and not the 500.
    form->Panel_CFG_Sensor->hide();
    Live.Live_Level = 500;
    Gas_Level_Show();
    Live.Live_Level = 700;
    Gas_Level_Show();
    EXPECT_EQ(volts->text(), DATA_Text_Volts(300));
    EXPECT_EQ(marker->pixmap().cacheKey(), drawn);
    form->Panel_CFG_Sensor->show();
    // No events are processed after show(), so the catching up has to happen within that call.
    EXPECT_EQ(volts->text(), DATA_Text_Volts(700));
    EXPECT_NE(marker->pixmap().cacheKey(), drawn);
}

TEST_F(GLS_Group_Test, MarkerIsALimeLineAtTheReading)
{
    Live.Live_Level = 512;
    ::GLS_Voltage_Marker_Draw(1023);
    const QImage marker = GLS_Group_Page()->Image_CFG_GLS_CurrVolt->pixmap().toImage();
    ASSERT_FALSE(marker.isNull());
    // The picture counts from its top edge, so a greater reading lies lower. 512 of 1023 is about
    // the middle; row 2 near the top must stay free of the line.
    const int y = marker.height() * 512 / 1023;
    EXPECT_EQ(marker.pixelColor(marker.width() - 1, y), QColor(0, 255, 0));
    EXPECT_NE(marker.pixelColor(marker.width() - 1, 2), QColor(0, 255, 0));
}

TEST_F(GLS_Group_Test, CalibrationWindowFollowsTheReplies)
{
    Connect_Level_87();
    Config_Object.Level_Type = QStringLiteral("AEB 806");
    // Starts on the low-ohm input, so the first step of the program has something to flip.
    Config_Object.Level_90 = true;
    ::GLS_Controls_Fill();
    form->show();
    ::GLS_Window_Show();
    TForm_GLS *w = Window.get();
    ASSERT_TRUE(GLS_Calibration.Window_Open);
    EXPECT_TRUE(w->Button_GLS_Start->isEnabled());
    EXPECT_TRUE(w->Button_GLS_Empty->isEnabled());
    EXPECT_FALSE(w->Gauge_GLS_Timer->isVisible());
    // Set before the click, because the click itself already shows the reading: 300 × 5 / 1023 =
    // 1.47.
    Live.Live_Level = 300;
    w->Button_GLS_Empty->click();
    EXPECT_TRUE(w->Gauge_GLS_Timer->isVisible());
    // Start stays locked while a measurement runs, so that a second one cannot begin in the middle
    // of it.
    EXPECT_FALSE(w->Button_GLS_Start->isEnabled());
    EXPECT_EQ(w->Label_GLS_Low_Current->text(), QStringLiteral("1.47"));
    Sent.clear();
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();   // the stored step ends: the input flips, 84 goes to the link
    EXPECT_FALSE(Config_Object.Level_90);
    // 84 is the number that the invert and low-ohm boxes send too, so the flipped input travels
    // like a change made by hand.
    EXPECT_EQ(Sent, QList<int>{84});
    // The type labels: the input in use is opaque.
    EXPECT_TRUE(w->Label_GLS_Type_High->autoFillBackground());
    EXPECT_FALSE(w->Label_GLS_Type_Low->autoFillBackground());
    // Closed mid-program: the replies do nothing until it is shown again.
    w->close();
    // The place in the program and the gauge are kept to show that a step on a closed window moves
    // neither.
    const int cursor = GLS_Calibration.Cursor, progress = GLS_Calibration.Gauge_Progress;
    Live.Live_Level = 900;
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();
    EXPECT_EQ(GLS_Calibration.Cursor, cursor);
    EXPECT_EQ(GLS_Calibration.Gauge_Progress, progress);
    ::GLS_Window_Show();
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();   // the jump: the settling wait begins
    // The program went on from where it stood when the window was closed; the entry under the
    // cursor is now 2, the wait.
    EXPECT_EQ(GLS_Calibration.Program[size_t(GLS_Calibration.Cursor)], 2);
    EXPECT_FALSE(w->Button_GLS_Start->isEnabled());
    // The bar of the input in use carries the red reading line.
    const QImage bar = w->Image_GLS_High->pixmap().toImage();
    if (!bar.isNull()) {
        // The line stands at the reading times the bar's own scale, here for the 900 set while the
        // window was closed.
        const int x = int(900 * w->Bar_Scale);
        EXPECT_EQ(bar.pixelColor(x, bar.height() / 2), QColor(255, 0, 0));
    }
}

TEST_F(GLS_Group_Test, BarPictureFrameRangeAndReading)
{
    GLS_Range_Class range;
    // The first value makes the range 100..100 and the second widens it to 100..500.
    range.Widen(100);
    range.Widen(500);
    // About 0.39 pixels to a count, so the range covers columns 39 to 197. Column 20 lies before
    // it, and the reading of 300 falls on column 118, inside it.
    const double scale = 404.0 / 1024;
    const QImage bar = GLS_Bar_Picture(QSize(404, 20), range, true, 5000, scale);
    EXPECT_EQ(bar.pixelColor(0, 10), QColor(0, 0, 0));           // frame
    EXPECT_EQ(bar.pixelColor(20, 10), QColor(128, 128, 128));    // outside the range
    EXPECT_EQ(bar.pixelColor(int(300 * scale), 10), QColor(0, 255, 0));
    // 5000 would fall on column 1972. The line is held at 401, just inside the frame of the 404
    // pixel wide bar.
    EXPECT_EQ(bar.pixelColor(401, 10), QColor(255, 0, 0));       // a reading beyond the bar: clipped
    // An empty range with the reading switched off: the column of 300, green above, must have the
    // plain background.
    const QImage idle = GLS_Bar_Picture(QSize(404, 20), GLS_Range_Class{}, false, 300, scale);
    EXPECT_EQ(idle.pixelColor(int(300 * scale), 10), QColor(128, 128, 128));
}

} // namespace

namespace {

// Pictures of the sensors page with the group and of the calibration window on an X server
// (Config.XvfbLevelSensor runs this under xvfb-run; the pictures land in xvfb_level_sensor/).
TEST_F(GLS_Group_Test, XvfbPageAndWindowPictures)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    // The two doubles name the real main window just for the call of LNG_Apply_All, which needs it
    // to find the widgets; right after it they give null again.
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    LNG_Apply_All();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    // A fixed work area makes the layout independent of the size of the screen the test runs on.
    // The empty rectangle at the end of the test takes it off.
    Main_Work_Area_Fix(QRect(0, 0, 1280, 1024));
    GEN_Layout_Main_Window(false);
    form->setGeometry(40, 40, 816, 598);
    form->show();
    ASSERT_TRUE(Wait_Until([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }, std::chrono::milliseconds(5000),
                           "the main window on the screen"));
    // The page is shown at its design size.
    ASSERT_TRUE(Wait_Until([&] { return !form->Timer_Scale->isActive(); }, std::chrono::milliseconds(5000),
                           "the window scaled"));
    // Done after the scale timer has come to rest; a tick still to come would change the size
    // again.
    GEN_Scale_Panel(form->Panel_Orvix, 100);
    for (QWidget *w : form->Panel_Orvix->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(w == form->Panel_CFG);
    // Hides the other pages and shows the sensors page. The help and button panels have names of
    // the same kind but are not pages, so they are left as they are.
    for (QWidget *w : form->Panel_CFG->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("Panel_CFG_")) && w != CFG_Pages()->Panel_CFG_Help
            && w != CFG_Pages()->Panel_CFG_Buttons)
            w->setVisible(w == form->Panel_CFG_Sensor);

    // A voltage sensor in gas mode: bars, lamps, the marker and the reading.
    Connect_Level_87();
    Choose(QStringLiteral("AEB 806"));
    Live.Live_Work_Mode = 4;
    Live.Live_Level = 540;
    ::GLS_Leds_Set(false, false, false, false, false, false, false);
    ::GLS_Leds_Refresh();
    ::GLS_Voltage_Marker_Draw(1023);
    // No reply is decoded in this test, so the text is put in by hand: 540 × 5 / 1023 = 2.64.
    GLS_Group_Page()->Edit_CFG_GLS_CurrVolt->setText(QStringLiteral("2.64"));
    QCoreApplication::processEvents();
    const QImage page = form->Panel_CFG->grab().toImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_GE(page.width(), 600) << "the page at its design size";
    EXPECT_TRUE(page.save(out + QStringLiteral("/page8_level_group.png")));
    EXPECT_TRUE(CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor->isVisible());
    // Every control of the group lies inside it.
    const QRect inside = CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor->rect();
    // Direct children alone are checked, because their geometry is relative to the group box and
    // can be compared with its rect.
    for (QWidget *w : CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) {
            EXPECT_TRUE(inside.contains(w->geometry())) << qPrintable(w->objectName());
        }

    // The SOFTWARE type at work.
    Choose(QStringLiteral("SOFTWARE"));
    // Set after the choice, since choosing SOFTWARE clears the reference to 0.
    Config_Object.Software_ETALON = 537;
    Live.Live_Level_Mode = 8;
    // Half an hour in microseconds, so the bars and the reading in the picture have a scale above
    // zero.
    Live.Live_Soft_Level_Value = 1800000000ULL;
    ::GLS_Controls_Fill();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Panel_CFG->grab().toImage().save(out + QStringLiteral("/page8_level_software.png")));

    // The calibration window in the middle of an empty-tank measurement.
    Choose(QStringLiteral("HANA"));
    ::GLS_Window_Show();
    Live.Live_Level = 300;
    Window->Button_GLS_Empty->click();
    // The first step flips the input, the next two run with the new reading of 760, so the picture
    // shows a measurement on its way with both inputs used.
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();
    Live.Live_Level = 760;
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();
    Config_Editor_Implementation::Instance().GLS_Calibration_Step();
    ASSERT_TRUE(Wait_Until([&] { return Window->windowHandle() && Window->windowHandle()->isExposed(); }, std::chrono::milliseconds(5000),
                           "the calibration window on the screen"));
    QCoreApplication::processEvents();
    const QImage window = Window->grab().toImage();
    EXPECT_TRUE(window.save(out + QStringLiteral("/form_gls.png")));
    // The window has to keep its design size; a layout that grew with the translated texts or the
    // font would show here.
    EXPECT_EQ(window.size(), QSize(420, 212));
    Main_Work_Area_Fix(QRect());
}

} // namespace
