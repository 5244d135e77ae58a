// What filling the configuration pages shows beyond the page controls: the learned-map factor
// lines, the OBD switches and link state, the car file's OBD texts and program caption without a
// controller, the map-sample row of the diagnostic mode, the RPM signal tools window while open,
// the trouble-code window's refresh, and the MAP edit's colour for every stored type.

#include "config/car_files_ui.h"
#include "config/cfg_fill.h"
#include "config/cfg_highlight.h"
#include "config/cfg_obd_fill.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_store.h"
#include "config/cfg_types_ui.h"
#include "config/config_types.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "support/fake_link_window.h"
#include "support/mock_obd_page.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "link/diagnostics_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Expected captions go through the same language lookup as the pages, so a comparison holds
// whichever language is loaded. The key is wrapped as Latin-1 without conversion, so it must be
// plain ASCII or Latin-1.
QString T(const char *key)
{
    return LNG_Text(QLatin1String(key));
}

// The tests share one pattern: they write global state (Config_Object, Car_Files,
// Diagnostics_Data, Settings, Link_Connected), run a fill such as CFG_To_Controls, then read the
// real widgets or what the mocks were told. Those globals outlive a test, so SetUp gives each test
// a known start and TearDown puts back what the tests changed.
class CfgObdFill : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        // A default configuration means that a value seen in a control was put there by this
        // fixture or by the test itself.
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        FW_Ident.FW_Version_Number = 385;
        // Together with the empty car file, Link_Connected = false makes offline the starting
        // state; tests of the connected case must set the flag themselves before they fill.
        Car_Files.Data = Car_File_Data();
        Link_Connected = false;
        Injector_Types_Build();
        Open_Main_Window();
        // CFG_Pages() is used only after Open_Main_Window. mid(1) leaves out the entry at index 0,
        // so row 0 of the box holds entry 1 of the name list; the divider box below is filled the
        // same way.
        CFG_Pages()->ComboBox_CFG_GI_Type->addItems(Injector_Type_Names.mid(1));
        CFG_Pages()->ComboBox_CFG_DividerRPM->addItems(RPM_Divider_Names.mid(1));
        Config_Object.Inject_Type = QStringLiteral("ANOTHER");
        Config_Object.Inject_Num = 4;
        // The OBD page's factor lines, as its builder is told.
        ON_CALL(obd_page, Factors_Text_Show).WillByDefault([this](const QString &text) { factors = text; });
    }
    void TearDown() override
    {
        rpm_window.reset();
        Close_Main_Window();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        Car_Files.Data = Car_File_Data();
        Link_Connected = false;
        // SetUp does not touch these settings, so a test that changes them relies on this place to
        // give the next one the usual values.
        Settings.Service_Mode = false;
        Settings.Fault_Trace = false;
        Settings.ERR_Indic_GEN = true;
        CFG_Transfer.CFG_Controls_Ready = true;
        Fakes_Reset();
    }

    ::testing::NiceMock<Mock_OBD_Page> obd_page;
    // Tests seed it with "before" and fill; finding "before" afterwards proves that the page was
    // not told any new factors.
    QString factors; // what the OBD page's factor lines show

    // A stand-in of the RPM signal tools window with the controls the pages mirror into.
    void Make_RPM_Window()
    {
        // Nothing hands these pointers to the page code. The window and its controls can only be
        // found by their object names, so the names must stay exactly as they are.
        rpm_window = std::make_unique<QWidget>();
        rpm_window->setObjectName(QStringLiteral("Form_RPM"));
        rpm_source = new QComboBox(rpm_window.get());
        rpm_source->setObjectName(QStringLiteral("ComboBox_RPM_Source"));
        rpm_sensitivity = new TSpinEditFloat(rpm_window.get());
        rpm_sensitivity->setObjectName(QStringLiteral("UpDown_RPM_Sensitiv"));
        // The limits must leave room for the values the tests mirror: 350 and 8 for the
        // sensitivity, and 40, 27 and 12 for the filter below.
        rpm_sensitivity->MinValue = 1;
        rpm_sensitivity->MaxValue = 2000;
        rpm_filter = new TSpinEditFloat(rpm_window.get());
        rpm_filter->setObjectName(QStringLiteral("UpDown_RPM_Filter"));
        rpm_filter->MinValue = 1;
        rpm_filter->MaxValue = 100;
        rpm_filter_label = new QLabel(rpm_window.get());
        rpm_filter_label->setObjectName(QStringLiteral("Label_RPM_Filter"));
        rpm_auto_filter = new QCheckBox(rpm_window.get());
        rpm_auto_filter->setObjectName(QStringLiteral("CheckBox_RPM_AutoFilter"));
        // Shown for real, because one test checks that the fill hides it again.
        rpm_window->show();
    }
    // The only owner. The pointers below are its children and stay null in tests that never call
    // Make_RPM_Window.
    std::unique_ptr<QWidget> rpm_window;
    QComboBox *rpm_source = nullptr;
    TSpinEditFloat *rpm_sensitivity = nullptr, *rpm_filter = nullptr;
    QLabel *rpm_filter_label = nullptr;
    QCheckBox *rpm_auto_filter = nullptr;
};

// ---- Learned-map factor lines ---------------------------------------------------------------------

TEST(CfgObdText, FactorLine)
{
    // The unit follows the factor after a space, and only if there is one. An empty factor becomes
    // the neutral value, which depends on the unit: 1.00 without a unit, as for a multiplier, and
    // 0.00 with one, as for an offset in ms.
    struct Case { const char *caption, *factor, *unit, *line; };
    for (const Case c : {Case{"power mode", "1.12", "", "power mode = 1.12"},
                         Case{"idle run", "-0.24", "ms", "idle run = -0.24 ms"},
                         Case{"power mode", "", "", "power mode = 1.00"},
                         Case{"idle run", "", "ms", "idle run = 0.00 ms"}})
        EXPECT_EQ(DIC_Factor_Line(QLatin1String(c.caption), QLatin1String(c.factor), QLatin1String(c.unit)),
                  QLatin1String(c.line));
}

// With the link up and Auto_Corr_MAP on, the lines take their numbers from
// Diagnostics_Data.OBD_Status_Texts, not from the car file. The power line has no unit, while the
// idle line ends in the short ms text.
TEST_F(CfgObdFill, LearnedMapOnShowsTheStatusFactors)
{
    Link_Connected = true;
    Config_Object.Auto_Corr_MAP = true;
    Diagnostics_Data.OBD_Status_Texts.Power_Factor = QStringLiteral("1.12");
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Factor = QStringLiteral("-0.24");
    CFG_To_Controls();
    EXPECT_EQ(CFG_Pages()->Label_DIC_Power_Mode_Data->text(), T("OBD_Factor_PW") + QStringLiteral(" = 1.12"));
    EXPECT_EQ(CFG_Pages()->Label_DIC_Idle_Run_Data->text(), T("OBD_Factor_IR") + QStringLiteral(" = -0.24 ") + T("Dim_MS_Short"));
}

// The status text 1.12 is set on purpose: with Auto_Corr_MAP off it must not appear, and both
// lines show the same neutral values an empty factor gives.
TEST_F(CfgObdFill, LearnedMapOffKeepsTheNeutralFactors)
{
    Link_Connected = true;
    Config_Object.Auto_Corr_MAP = false;
    Diagnostics_Data.OBD_Status_Texts.Power_Factor = QStringLiteral("1.12");
    CFG_To_Controls();
    EXPECT_EQ(CFG_Pages()->Label_DIC_Power_Mode_Data->text(), T("OBD_Factor_PW") + QStringLiteral(" = 1.00"));
    EXPECT_EQ(CFG_Pages()->Label_DIC_Idle_Run_Data->text(), T("OBD_Factor_IR") + QStringLiteral(" = 0.00 ") + T("Dim_MS_Short"));
}

// ---- OBD switches, link state, trouble-code window ------------------------------------------------

TEST_F(CfgObdFill, OBDSwitchesIntoTheirBoxesQuietlyAndTheLinkStateFollows)
{
    // The OBD page's switches, as its builder is told (it ticks them quietly); nothing unticks them.
    QList<std::pair<bool, bool>> shown;
    // Each call is appended, so comparing the list with a single pair also proves that one fill
    // tells the page once. That is why the list is cleared before every case.
    ON_CALL(obd_page, Switches_Show).WillByDefault([&](bool on, bool correction) { shown << std::pair{on, correction}; });
    // Set before the first fill, because an expectation must exist before the calls it counts; it
    // is checked when the mock is destroyed.
    EXPECT_CALL(obd_page, Switches_Untick).Times(0);
    QList<bool> states;
    ON_CALL(Fake_Diagnostics().Diagnostics_Reply_Views, OBD_Link_State_Show).WillByDefault([&](bool on) { states << on; });
    struct Case { bool on, correction; };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        Config_Object.OBD_ON = c.on;
        Config_Object.OBD_Corr_ON = c.correction;
        shown.clear();
        CFG_To_Controls();
        EXPECT_EQ(shown, (QList<std::pair<bool, bool>>{{c.on, c.correction}}));
    }
    // This list is not cleared between cases, so it holds one state per fill. The second case has
    // OBD_ON false and the correction true and yields false, which shows that the state follows
    // OBD_ON alone.
    EXPECT_EQ(states, (QList<bool>{true, false, true}));
}

// Three fills trace the flag: not set gives 0 window fills, set gives 1 and clears the flag, and
// the last fill leaves the count at 1. A flag left standing would refill the window on each
// configuration fill.
TEST_F(CfgObdFill, TroubleCodeWindowRefilledOnlyWhenItAsked)
{
    int fills = 0;
    ON_CALL(Fake_Diagnostics().Diagnostics_Reply_Views, OBD_Err_Clear_Form_Fill).WillByDefault([&] { ++fills; });
    CFG_To_Controls();
    EXPECT_EQ(fills, 0);
    Diagnostics_Data.OBD_Err_Clear_Refresh = true;
    CFG_To_Controls();
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(Diagnostics_Data.OBD_Err_Clear_Refresh);
    CFG_To_Controls();
    EXPECT_EQ(fills, 1) << "the flag is used once";
}

// Trying true and then false shows that the fill both ticks and unticks the box, which sits on the
// main form and not on the configuration pages.
TEST_F(CfgObdFill, RangePanelShownAgain)
{
    for (const bool on : {true, false}) {
        Settings.ERR_Indic_GEN = on;
        CFG_To_Controls();
        EXPECT_EQ(form->CheckBox_ERR_Indic_GEN->isChecked(), on);
    }
}

// ---- Off line: the file's OBD texts and program -----------------------------------------------------

TEST(CfgObdText, FileCaption)
{
    // The caption starts with four spaces because it is appended to the window title. A missing
    // version or date takes its label away with it, and an empty program name empties the whole
    // caption, so the title gets no dangling "CFG:".
    struct Case { const char *name, *version, *date, *caption; };
    for (const Case c : {Case{"ORVIX 5", "5.20", "2020.05.25", "    CFG: ORVIX 5 Version 5.20 Date 2020.05.25"},
                         Case{"ORVIX 5", "", "2020.05.25", "    CFG: ORVIX 5 Date 2020.05.25"},
                         Case{"ORVIX 5", "5.20", "", "    CFG: ORVIX 5 Version 5.20"},
                         Case{"ORVIX 5", "", "", "    CFG: ORVIX 5"},
                         Case{"", "", "", ""}})
        EXPECT_EQ(CFG_File_Caption(QLatin1String(c.name), QStringLiteral("Version"), QLatin1String(c.version),
                                   QStringLiteral("Date"), QLatin1String(c.date)),
                  QLatin1String(c.caption));
}

TEST(CfgObdText, FactorLabel)
{
    // The last argument chooses the unit of the idle factor only: false gives "-1.2%", true gives
    // "-1.2 " and the short ms text. The power factor is in percent both times, and a line break
    // separates the two.
    const QString fac = QLatin1Char(' ') + T("OBD_Fac") + QStringLiteral(" : ");
    EXPECT_EQ(OBD_Factor_Label_Text(QStringLiteral("3.5"), QStringLiteral("-1.2"), false),
              T("OBD_Factor_PW") + fac + QStringLiteral("3.5%\n") + T("OBD_Factor_IR") + fac + QStringLiteral("-1.2%"));
    EXPECT_EQ(OBD_Factor_Label_Text(QStringLiteral("3.5"), QStringLiteral("-1.2"), true),
              T("OBD_Factor_PW") + fac + QStringLiteral("3.5%\n") + T("OBD_Factor_IR") + fac + QStringLiteral("-1.2 ")
                  + T("Dim_MS_Short"));
}

// One situation for OBDTextsAndCaption; what is printed with a failed check, since the generated
// test names carry only an index.
struct File_Case
{
    const char *what;
    bool connected;
    bool auto_corr_map;
};

// Adds the case parameter to the fixture above, so each case runs with its SetUp and TearDown and
// a fresh main window.
class CfgObdFillFile : public CfgObdFill, public ::testing::WithParamInterface<File_Case>
{
};

TEST_P(CfgObdFillFile, OBDTextsAndCaption)
{
    const File_Case k = GetParam();
    // These two labels play the OBD page's value rows. Their "live" texts stand for what
    // diagnostics last showed, so a kept text can be told from one replaced by the file.
    QLabel row1, row2;
    row1.setText(QStringLiteral("live 1"));
    row2.setText(QStringLiteral("live 2"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Fonts, OBD_Value_Labels).WillByDefault([&] { return QList<QLabel *>{&row1, &row2}; });
    // Row i takes text i of the car file, so only the first two texts matter for the two labels
    // returned above.
    Car_Files.Data.GEN_OBD_Texts[0] = QStringLiteral("-3.1");
    Car_Files.Data.GEN_OBD_Texts[1] = QStringLiteral("4.7");
    Car_Files.Data.OBD_Factor_PW_K = QStringLiteral("1.05");
    Car_Files.Data.OBD_Factor_IR_K = QStringLiteral("0.16");
    Config_Object.APP_Name = QStringLiteral("ORVIX 5");
    Config_Object.APP_Version = QStringLiteral("5.20");
    Config_Object.APP_Date = QStringLiteral("2020.05.25");
    Config_Object.Auto_Corr_MAP = k.auto_corr_map;
    Link_Connected = k.connected;
    // Marks the title just before the fill; if it is still there afterwards, the fill has not
    // written the caption.
    form->setWindowTitle(QStringLiteral("before"));
    factors = QStringLiteral("before");
    CFG_To_Controls();

    // While connected, the controller owns the display. The file holds texts and factors here too,
    // yet the title, the value rows, the factor label and the status texts must all stay
    // untouched, and the offline checks below do not apply.
    if (k.connected) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("before")) << k.what;
        EXPECT_EQ(row1.text(), QStringLiteral("live 1")) << k.what;
        EXPECT_EQ(factors, QStringLiteral("before")) << k.what;
        EXPECT_TRUE(Diagnostics_Data.OBD_Status_Texts.Power_Factor.isEmpty()) << "the file's texts stay in the file";
        return;
    }
    // The expected title is the plain caption followed by the same text the FileCaption test
    // checks; the words for version and date are looked up in the language table here.
    EXPECT_EQ(form->windowTitle(), GEN_Caption_Text() + QStringLiteral("    CFG: ORVIX 5 ") + LNG_Text_Or_Key(QStringLiteral("Version"))
                                       + QStringLiteral(" 5.20 ") + LNG_Text_Or_Key(QStringLiteral("Date"))
                                       + QStringLiteral(" 2020.05.25"))
        << k.what;
    EXPECT_EQ(row1.text(), QStringLiteral("-3.1")) << k.what;
    EXPECT_EQ(row2.text(), QStringLiteral("4.7")) << k.what;
    // Offline, the file's factors are copied into the status texts, the same place the learned-map
    // lines read while connected.
    EXPECT_EQ(Diagnostics_Data.OBD_Status_Texts.Power_Factor, QStringLiteral("1.05"));
    EXPECT_EQ(Diagnostics_Data.OBD_Status_Texts.IdleRun_Factor, QStringLiteral("0.16"));
    // Auto_Corr_MAP decides where the factors appear: on, in the DIC lines as "= 1.05" and "=
    // 0.16" with the ms text; off, in the OBD page's label.
    if (k.auto_corr_map) {
        // The DIC group shows the file's factors; the OBD page's factor label is left alone.
        EXPECT_EQ(CFG_Pages()->Label_DIC_Power_Mode_Data->text(), T("OBD_Factor_PW") + QStringLiteral(" = 1.05")) << k.what;
        EXPECT_EQ(CFG_Pages()->Label_DIC_Idle_Run_Data->text(), T("OBD_Factor_IR") + QStringLiteral(" = 0.16 ") + T("Dim_MS_Short"))
            << k.what;
        EXPECT_EQ(factors, QStringLiteral("before")) << k.what;
    } else {
        // The false argument makes the expected idle factor a percentage, here "0.16%", and not a
        // time.
        EXPECT_EQ(factors, OBD_Factor_Label_Text(QStringLiteral("1.05"), QStringLiteral("0.16"), false))
            << k.what;
    }
}

// The readable descriptions contain spaces, which GoogleTest does not allow in test names, so the
// names are built from the index: Case0 to Case2.
INSTANTIATE_TEST_SUITE_P(Cases, CfgObdFillFile,
                         ::testing::Values(File_Case{"offline", false, false}, File_Case{"offline with DIC", false, true},
                                           File_Case{"connected", true, false}),
                         [](const ::testing::TestParamInfo<File_Case> &info) { return "Case" + std::to_string(info.index); });

// Still offline, but with the default car file from SetUp: nothing in it may overwrite the live
// row or the factor label. The title is rewritten all the same, which removes an earlier file's
// program name.
TEST_F(CfgObdFill, AFileWithoutOBDTextsKeepsTheShownOnes)
{
    QLabel row1;
    row1.setText(QStringLiteral("live 1"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Fonts, OBD_Value_Labels).WillByDefault([&] { return QList<QLabel *>{&row1}; });
    factors = QStringLiteral("before");
    Config_Object.APP_Name.clear();
    form->setWindowTitle(QStringLiteral("before"));
    CFG_To_Controls();
    EXPECT_EQ(row1.text(), QStringLiteral("live 1"));
    EXPECT_EQ(factors, QStringLiteral("before"));
    EXPECT_EQ(form->windowTitle(), GEN_Caption_Text()) << "no file program: the plain caption";
}

// ---- Map samples: the hidden diagnostic mode ----------------------------------------------------------

TEST_F(CfgObdFill, MapSamplesRowOnlyInTheDiagnosticMode)
{
    // Either setting alone is enough to show the row, and with both off it must be hidden.
    struct Case { bool service, trace, shown; };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        Settings.Service_Mode = c.service;
        Settings.Fault_Trace = c.trace;
        CFG_To_Controls();
        // isHidden reads the widget's own flag. isVisible would also be false whenever the page
        // around it is not the one on screen.
        for (QWidget *w : {static_cast<QWidget *>(CFG_Pages()->Label_CFG_SaveMap_Num), static_cast<QWidget *>(CFG_Pages()->UpDown_CFG_SaveMap_Num),
                           static_cast<QWidget *>(CFG_Pages()->Label_CFG_SaveMap_Period),
                           static_cast<QWidget *>(CFG_Pages()->UpDown_CFG_SaveMap_Period)})
            EXPECT_EQ(!w->isHidden(), c.shown) << w->objectName().toStdString() << " " << c.service << c.trace;
    }
}

// ---- The RPM signal tools window --------------------------------------------------------------------

TEST_F(CfgObdFill, OpenRPMWindowMirrorsPageOne)
{
    Make_RPM_Window();
    // The checked button is what marks the window as open; the window merely existing is not
    // enough, as ClosedRPMWindowIsLeftAlone shows.
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setChecked(true);
    int changes = 0;
    // Connected before the fill while the box is still empty, so putting in the divider list is
    // counted too, not only the choice of "1:3".
    QObject::connect(rpm_source, &QComboBox::currentIndexChanged, [&] { ++changes; });
    QObject::connect(rpm_auto_filter, &QCheckBox::toggled, [&] { ++changes; });
    QObject::connect(rpm_filter, &TSpinEditFloat::OnChange, [&] { ++changes; });
    Config_Object.RPM_Source = QStringLiteral("1:3");
    Config_Object.RPM_Virtual = false;
    Config_Object.RPM_Sensitiv = 350;
    Config_Object.RPM_Filter = 40;
    Config_Object.RPM_AutoFilter = true;
    CFG_To_Controls();
    EXPECT_EQ(rpm_source->currentText(), QStringLiteral("1:3")) << "the divider list is put in when the box is empty";
    EXPECT_EQ(rpm_sensitivity->Position(), 350);
    // The step depends on the value: 50 at 350 here, and 1 at 8 in the second fill below. The
    // mirror must therefore copy the step along with the position.
    EXPECT_EQ(rpm_sensitivity->Increment, 50) << "the step of the page's edit";
    EXPECT_EQ(rpm_filter->Position(), 40);
    EXPECT_TRUE(rpm_auto_filter->isChecked());
    // With the automatic filter on, the manual value is still mirrored, but its edit and label are
    // disabled.
    EXPECT_FALSE(rpm_filter->isEnabled());
    EXPECT_FALSE(rpm_filter_label->isEnabled());
    EXPECT_EQ(changes, 0) << "the window's own handlers do not run";
    EXPECT_TRUE(rpm_window->isVisible());

    // A second fill of the same window: the filter must be enabled again and the step must drop
    // from 50 to 1, so neither may stick from the first fill.
    Config_Object.RPM_AutoFilter = false;
    Config_Object.RPM_Sensitiv = 8;
    CFG_To_Controls();
    EXPECT_TRUE(rpm_filter->isEnabled());
    EXPECT_EQ(rpm_sensitivity->Increment, 1);
    EXPECT_EQ(rpm_sensitivity->Position(), 8);
}

TEST_F(CfgObdFill, FilterStoreReachesTheOpenRPMWindow)
{
    Make_RPM_Window();
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setChecked(true);
    // The value travels from the page's edit into Config_Object and on to the open window, without
    // a full CFG_To_Controls.
    CFG_Pages()->EditFloat_CFG_FilterRPM->Set_Position(27);
    CFG_RPM_Filter_Store();
    EXPECT_EQ(Config_Object.RPM_Filter, 27);
    EXPECT_EQ(rpm_filter->Position(), 27);
}

TEST_F(CfgObdFill, ClosedRPMWindowIsLeftAlone)
{
    Make_RPM_Window();
    // The window is on screen, but the unchecked button makes it count as closed, so its 12
    // survives a configuration that says 40.
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setChecked(false);
    rpm_filter->Set_Position(12);
    Config_Object.RPM_Filter = 40;
    CFG_To_Controls();
    EXPECT_EQ(rpm_filter->Position(), 12);
}

TEST_F(CfgObdFill, AVirtualSourceClosesTheRPMWindow)
{
    // This test needs a different firmware identity from the 385 of SetUp; it is set before the
    // fill reads it.
    FW_Ident.FW_Version_Number = 687;
    FW_Ident.FW_Byte_Order_Flag = true;
    Make_RPM_Window();
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setChecked(true);
    // Connected after the button was checked, so the count holds only what the fill does. It must
    // stay 0: the button is released quietly and its toggled handlers do not run.
    int clicks = 0;
    QObject::connect(CFG_Pages()->Button_CFG_DiagnosticsRPM, &QPushButton::toggled, [&] { ++clicks; });
    Config_Object.RPM_Virtual = true;
    Config_Object.RPM_Engine_OFF_VAC = true;
    Config_Object.RPM_Sensitiv = 50;
    CFG_To_Controls();
    EXPECT_FALSE(rpm_window->isVisible());
    EXPECT_FALSE(CFG_Pages()->Button_CFG_DiagnosticsRPM->isChecked());
    EXPECT_FALSE(RPM_Form_Open());
    EXPECT_EQ(clicks, 0);
}

// ---- MAP one-bar edit colour ------------------------------------------------------------------------

TEST_F(CfgObdFill, MapEditColourForEveryStoredType)
{
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    const QColor window = Color_To_QColor(Color_Window_System);
    // Reads the palette at each call, so every case sees the colour left by its own repaint.
    const auto colour = [&] { return CFG_Pages()->EditFloat_CFG_Map_PressAdj->palette().color(QPalette::Window); };
    // level_84 chooses which type list is built, one_bar is the stored pressure, and changed says
    // whether the highlight is expected. Type 1 at 1315 stays plain and at 1330 is marked. A type
    // without a record in the current list has no value to compare with, so it stays plain
    // whatever is stored, as type 3 does in the narrowed list.
    struct Case { const char *what; bool level_84; int type, one_bar; bool changed; };
    for (const Case c : {Case{"MAP 4 pin at its value", true, 1, 1315, false},
                         Case{"MAP 4 pin changed", true, 1, 1330, true},
                         Case{"APS-12/22 at its value", true, 3, 1300, false},
                         Case{"ANOTHER in the narrowed list at its value", false, 4, 2000, false},
                         Case{"ANOTHER in the narrowed list changed", false, 4, 1300, true},
                         Case{"APS-12/22 outside the narrowed list", false, 3, 1316, false},
                         Case{"type 0", true, 0, 1316, false},
                         Case{"type 9", true, 9, 1316, false}}) {
        // The list is rebuilt for each case, because the same type number can be present in one
        // list and absent from the other.
        MAP_Types_Build_For_Model(c.level_84);
        Config_Object.PS_Press_Type = c.type;
        Config_Object.Pressure_1_Bar = c.one_bar;
        // Paint it first in the other colour, so that the test sees the repaint.
        Color_Back_Set(CFG_Pages()->EditFloat_CFG_Map_PressAdj, c.changed ? Color_Window_System : Color_Get(Color_MSG_NotDefault_CFG));
        // Only the highlight step runs here, so the colour cannot come from another part of the
        // fill.
        CFG_Defaults_Highlight();
        EXPECT_EQ(colour(), c.changed ? highlight : window) << c.what;
    }
    // The type list is global and TearDown does not rebuild it, so the list of the last case must
    // not remain for later tests.
    MAP_Types_Build();
}

TEST_F(CfgObdFill, MapTypeOutsideTheRecordsShowsErrorWithTheFourPinPicture)
{
    MAP_Types_Build();
    Config_Object.PS_Press_Type = 0;
    CFG_MAP_Type_Show();
    // An index of -1 means no row is selected, and in that state a QComboBox shows its placeholder
    // text, which is how "ERROR" becomes visible without being a choice in the list.
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_Map_Type->currentIndex(), -1);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_Map_Type->placeholderText(), QStringLiteral("ERROR"));
    EXPECT_FALSE(CFG_Pages()->Image_CFG_Map4Bar->isHidden());
    EXPECT_TRUE(CFG_Pages()->Image_CFG_Map10->isHidden());
}

} // namespace
