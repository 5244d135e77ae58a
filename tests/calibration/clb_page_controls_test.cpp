// The calibration's pages on the main window: page 0, the RPM table, page 9's diagram view and the
// auto-calibration bar are page objects of the calibration on the panels the window holds; what the
// window and the libraries below ask of them acts on their controls; the colour pass colours them.

#include "calibration/clb_page_controls.h"

#include "calibration/acb_run.h"
#include "calibration/clb_page.h"
#include "calibration/fac_nd_controls.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/calibration_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "support/main_window_test.h"
#include "calibration_page_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each test gets a newly opened main window with default colours. The tests write to shared
// globals (Settings, the calibration state, the colour table), so what one of them changes has to
// be undone here or it would colour the next one's results.
class CalibrationPagesControls : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // The state and the colours are reset before the window opens, so that whatever it reads
        // while it is built comes from the defaults and not from the test before.
        Calibration_Page_State_Reset();
        Color_Defaults();
        Open_Main_Window();
    }
    void TearDown() override
    {
        // The window closes first, so it is gone by the time the colours and Settings under it are
        // replaced. Settings is overwritten whole because the colour tests assign its fields
        // directly.
        Close_Main_Window();
        Color_Defaults();
        Settings = Settings_Class{};
    }
    // Dereferences without a check, so the builder must be registered. It hangs on Page_Builders
    // and not on the window, which is why a test can still use it after Close_Main_Window.
    Calibration_Pages_Builder &Pages() { return *Page_Builders.CLB_Pages; }
};

TEST_F(CalibrationPagesControls, EachPageLivesOnItsPanelWithItsControlsNamed)
{
    // An ASSERT, because Pages() in the other tests follows this pointer unchecked.
    ASSERT_NE(Page_Builders.CLB_Pages, nullptr);
    // Page 9 with its numeric view too, as in the program.
    FAC_ND_Page_Register();
    // SetUp opened its window before the numeric page was registered, so the window is opened
    // again to get that page onto its panel.
    Close_Main_Window();
    Open_Main_Window();
    // The rows copy raw pointers to panels and controls, so the table must stand after the
    // reopening: taken earlier, they would point into the closed window.
    const struct Row
    {
        const char *page;
        QObject *object;
        QWidget *panel;
        QWidget *control;
        const char *name;
    } rows[] = {
        {"page 0", &CLB_Diagram_Page(), form->Panel_CLB, CLB_Diagram_Page().Image_CLB, "Image_CLB"},
        {"page 0 tool bar", &CLB_Diagram_Page(), form->Panel_CLB, CLB_Diagram_Page().Button_CLB_Transmit, "Button_CLB_Transmit"},
        {"page 0 key catcher", &CLB_Diagram_Page(), form->Panel_CLB, CLB_Diagram_Page().Edit_CLB_Key, "Edit_CLB_Key"},
        {"RPM table", &TAB_RPM_Page(), form->Panel_TAB, TAB_RPM_Page().EditFloat_TAB_RPM_Rows, "EditFloat_TAB_RPM_Rows"},
        {"page 9", &FAC_Diagram_Page(), form->Panel_CFG_Fac, FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram, "CheckBox_CFG_Fac_Diagram"},
        {"page 9 picture", &FAC_Diagram_Page(), form->Panel_CFG_Fac, FAC_Diagram_Page().Image_FAC, "Image_FAC"},
        {"bar", &ACB_Bar(), form->Panel_GEN_ACB, ACB_Bar().Button_ACB_Begin, "Button_ACB_Begin"},
        {"bar notice", &ACB_Bar(), form->Panel_GEN_ACB, ACB_Bar().Panel_ACB_Error, "Panel_ACB_Error"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.page);
        ASSERT_NE(r.panel, nullptr);
        // A QObject parent deletes its children, so having the panel as parent ties the page
        // object's lifetime to the window's.
        EXPECT_EQ(r.object->parent(), r.panel) << "the page goes with its panel";
        ASSERT_NE(r.control, nullptr);
        EXPECT_EQ(r.control->objectName(), QLatin1String(r.name));
        // findChild searches nested children too, so a control inside a tool bar or a sub-panel is
        // found. It returns one match by name, so the name must lead to this very control.
        EXPECT_EQ(r.panel->findChild<QWidget *>(QLatin1String(r.name)), r.control);
    }
    // The numeric view of page 9 lies over the curves.
    FAC_ND_Controls *numeric = FAC_ND_Page();
    ASSERT_NE(numeric, nullptr);
    const QObjectList children = form->Panel_CFG_Fac->children();
    // Qt keeps sibling widgets in stacking order in children(): a later index is drawn on top. A
    // numeric panel that is not a direct child would give -1 and fail.
    EXPECT_GT(children.indexOf(numeric->Panel_CFG_Fac_Numeric), children.indexOf(FAC_Diagram_Page().Image_FAC));
}

TEST_F(CalibrationPagesControls, WithoutAWindowThePagesAreBlankAndRequestsDoNothing)
{
    // The page accessors must stay callable with no window; they then give a page whose control
    // pointers are null.
    Close_Main_Window();
    EXPECT_EQ(CLB_Diagram_Page().Image_CLB, nullptr);
    EXPECT_EQ(TAB_RPM_Page().Panel_TAB_RPM, nullptr);
    EXPECT_EQ(FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram, nullptr);
    EXPECT_EQ(ACB_Bar().Gauge_ACB_Indic, nullptr);
    Calibration_Pages_Builder &p = Pages();
    // These five requests have no expectation of their own: they pass by returning without
    // touching the null controls. The queries after them must answer null or false.
    p.Key_Code_Show(65);
    p.Sound_Button_Set(true);
    p.ACB_Gauge_Start(10);
    p.ACB_Message_Show(QStringLiteral("x"));
    p.ACB_Begin_Enable(true);
    EXPECT_EQ(p.Dashboard_Button(), nullptr);
    EXPECT_FALSE(p.FAC_Diagram_Exists());
    EXPECT_FALSE(p.FAC_Diagram_Checked());
}

TEST_F(CalibrationPagesControls, RequestsFromBelowActOnTheControls)
{
    Calibration_Pages_Builder &p = Pages();
    CLB_Page_Controls &c = CLB_Diagram_Page();
    FAC_Diagram_Controls &d = FAC_Diagram_Page();
    ACB_Bar_Controls &a = ACB_Bar();

    p.Key_Code_Show(113);
    EXPECT_EQ(c.Edit_CLB_Key->text(), QStringLiteral("113"));
    // Both values are run, so a control that already happened to stand in the expected state is
    // still caught by the other pass.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        p.Sound_Button_Set(on);
        EXPECT_EQ(c.Button_CLB_Sound->isChecked(), on);
        p.Idle_Run_Check(on);
        EXPECT_EQ(c.CheckBox_CLB_IdleRun->isChecked(), on);
        p.Connected_Controls_Enable(on);
        EXPECT_EQ(c.CheckBox_CLB_IdleRun->isEnabled(), on);
        EXPECT_EQ(c.Label_CLB_IdleRun->isEnabled(), on);
        EXPECT_EQ(a.Button_ACB_Begin->isEnabled(), on);
        // Given the opposite value on purpose. With on = true the button ends disabled while the
        // idle-run check box stays enabled, which shows that this request reaches the button
        // alone.
        p.ACB_Begin_Enable(!on);
        EXPECT_EQ(a.Button_ACB_Begin->isEnabled(), !on) << "the engine started or stopped";
        EXPECT_EQ(c.CheckBox_CLB_IdleRun->isEnabled(), on) << "only the run's button";
        p.FAC_Diagram_Check(on);
        EXPECT_EQ(d.CheckBox_CFG_Fac_Diagram->isChecked(), on);
        EXPECT_EQ(p.FAC_Diagram_Checked(), on);
        p.FAC_Diagram_Enable(on);
        EXPECT_EQ(d.CheckBox_CFG_Fac_Diagram->isEnabled(), on);
        p.ACB_Error_Show(on);
        // isVisibleTo asks whether the notice would show if its panel did, so the result does not
        // depend on the bar itself being on screen.
        EXPECT_EQ(a.Panel_ACB_Error->isVisibleTo(form->Panel_GEN_ACB), on);
    }
    EXPECT_EQ(p.Dashboard_Button(), c.Button_CLB_DIC);
    EXPECT_TRUE(c.Button_CLB_DIC->isCheckable());
    EXPECT_TRUE(p.FAC_Diagram_Exists());

    // The run's button goes up without its click (which would start the run again).
    a.Button_ACB_Begin->setEnabled(true);
    a.Button_ACB_Begin->setChecked(true);
    // The spy is attached after setChecked(true), so it counts only what the release emits. A
    // plain setChecked(false) would emit toggled once; a count of 0 with the button up means the
    // change was made silently.
    QSignalSpy toggled(a.Button_ACB_Begin, &QPushButton::toggled);
    p.ACB_Begin_Release();
    EXPECT_FALSE(a.Button_ACB_Begin->isChecked());
    EXPECT_EQ(toggled.count(), 0);

    p.ACB_Message_Show(QStringLiteral("Warm the engine up"));
    EXPECT_EQ(a.Label_ACB_Message->text(), QStringLiteral("Warm the engine up"));
    // The gauge: empty over the count, then full but for what remains (never below empty).
    const struct { int start, rest, value; } gauges[] = {{50, 20, 30}, {50, 0, 50}, {50, 80, 0}, {0, 0, 1}};
    // Value = start - rest, held at 0 or above: 50 less 20 gives 30, and 50 less 80 gives 0
    // instead of -30. A start of 0 uses a maximum of 1, so with nothing remaining the gauge reads
    // 1, which is full.
    for (const auto &g : gauges) {
        SCOPED_TRACE(testing::Message() << g.start << " less " << g.rest);
        p.ACB_Gauge_Start(g.start);
        EXPECT_EQ(a.Gauge_ACB_Indic->value(), 0);
        // The maximum is kept at 1 or more because a QProgressBar whose minimum and maximum are
        // both 0 turns into a busy indicator.
        EXPECT_EQ(a.Gauge_ACB_Indic->maximum(), std::max(1, g.start));
        p.ACB_Gauge_Rest(g.rest);
        EXPECT_EQ(a.Gauge_ACB_Indic->value(), g.value);
    }
}

TEST_F(CalibrationPagesControls, AxesFollowTheDiagramKind)
{
    struct Case
    {
        const char *name;
        bool map_points, alternative;
        TColor left, right;
    };
    // Map points decide the left axis alone: with them it is 0x808000 whichever diagram is chosen.
    // The right axis follows the alternative diagram, and without map points the left one does the
    // same.
    const Case cases[] = {
        {"map points and alternative diagram", true, true, 0x808000, 0xBDFC69},
        {"map points", true, false, 0x808000, 0x008000},
        {"alternative diagram", false, true, 0xBDFC69, 0xBDFC69},
        {"neither", false, false, 0x008000, 0x008000},
    };
    const auto text = [](const QWidget *w) { return w->palette().color(QPalette::WindowText); };
    Settings.Colors_ON = true;
    Settings.Skin_On = false;
    Settings.Colors_OFF = false;
    CLB_Page_Controls &c = CLB_Diagram_Page();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Settings.CLB_Map_Points = k.map_points;
        Settings.CLB_Diagram = k.alternative;
        // Changing Settings does not recolour anything here by itself; the colour pass has to run
        // before the palettes are read.
        Color_Apply_Main();
        EXPECT_EQ(text(c.Label_CLB_Y_Left), Color_To_QColor(k.left));
        EXPECT_EQ(text(c.Label_CLB_Y_Right), Color_To_QColor(k.right));
        EXPECT_EQ(text(c.Label_CLB_X_Down), Color_To_QColor(0x000000));
        const CLB_Scale_Label_Set scale = CLB_Page_Scale_Labels();
        for (QWidget *w : scale.Gas_32_Left)
            EXPECT_EQ(text(w), Color_To_QColor(k.left)) << w->objectName().toStdString();
        for (QWidget *w : scale.Gas_32_Right)
            EXPECT_EQ(text(w), Color_To_QColor(k.right)) << w->objectName().toStdString();
    }
}

TEST_F(CalibrationPagesControls, ThePromptTakesTheColoursOfItsState)
{
    Settings.Colors_ON = true;
    Settings.Skin_On = false;
    Settings.Colors_OFF = false;
    // Only the background item is listed for each state. Its text colour is taken as the item
    // right after it, so the two must stay neighbours in Color_Item_Id.
    const struct { std::uint8_t state; Color_Item_Id back; } cases[] = {
        {0, Color_MSG_Info_BG}, {1, Color_MSG_Error_BG}, {2, Color_MSG_Complete_BG}};
    QLabel *prompt = ACB_Bar().Label_ACB_Message;
    for (const auto &k : cases) {
        SCOPED_TRACE(int(k.state));
        Calibration_Data.ACB_Prompt_State = k.state;
        Color_Apply_Main();
        EXPECT_EQ(prompt->palette().color(QPalette::Window), Color_To_QColor(Color_Get(k.back)));
        EXPECT_EQ(prompt->palette().color(QPalette::WindowText), Color_To_QColor(Color_Get(Color_Item_Id(int(k.back) + 1))));
        EXPECT_EQ(ACB_Bar().Gauge_ACB_Indic->palette().color(QPalette::Highlight),
                  Color_To_QColor(Color_Get(Color_ACB_Process)));
    }
    // If these two colours were equal, the loop could pass with the state ignored.
    EXPECT_NE(Color_Get(Color_MSG_Info_BG), Color_Get(Color_MSG_Error_BG)) << "the states must be told apart";
    // Put back by hand, since TearDown restores the colours and Settings but not Calibration_Data.
    Calibration_Data.ACB_Prompt_State = 0;
}

TEST_F(CalibrationPagesControls, TheWindowsLayoutPlacesTheBarAndTheTable)
{
    GEN_Layout_Main_Window(false);
    // Rectangles are x, y, width, height within the parent. The type list and the begin button
    // share a right edge (410 + 220 = 565 + 65 = 630), and the table's control bar starts 2 below
    // the grid's panel (2 + 457 + 2 = 461).
    const struct { QWidget *control; QRect at; } rows[] = {
        // The auto-calibration bar: the type list at the right, the prompt and the gauge at the left.
        {ACB_Bar().Label_ACB_Type, QRect(410, 2, 220, 16)},
        {ACB_Bar().ComboBox_ACB_Type, QRect(410, 18, 220, 24)},
        {ACB_Bar().Button_ACB_Begin, QRect(565, 44, 65, 20)},
        {ACB_Bar().Gauge_ACB_Indic, QRect(2, 44, 372, 20)},
        {ACB_Bar().Label_ACB_Message, QRect(2, 2, 372, 42)},
        // The RPM table's page: the grid's panel and the control bar under it.
        {TAB_RPM_Page().Panel_TAB_RPM, QRect(2, 2, 628, 457)},
        {TAB_RPM_Page().Panel_TAB_Control, QRect(2, 461, 628, 33)},
        {TAB_RPM_Page().Button_TAB_RPM_Transmit, QRect(535, 4, 89, 25)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        // The design rectangle and the real geometry are both compared: at this layout they must
        // agree, with no scaling between them.
        EXPECT_EQ(GEN_Design_Rect(r.control), r.at);
        EXPECT_EQ(r.control->geometry(), r.at);
    }
    // The bar stands on the page bar.
    EXPECT_EQ(GEN_Design_Rect(form->Panel_GEN_ACB).bottom() + 1, GEN_Design_Rect(form->Panel_GEN_Pages).top());
}

TEST_F(CalibrationPagesControls, TableCountEditsAreWholeNumberSpinEdits)
{
    // Columns run from 2 to 13 in steps of 1, rows from 2 to 24 in steps of 2.
    const struct { TSpinEditFloat *edit; int max, step; } table[] = {{TAB_RPM_Page().EditFloat_TAB_RPM_Cols, 13, 1},
                                                                     {TAB_RPM_Page().EditFloat_TAB_RPM_Rows, 24, 2}};
    for (const auto &t : table) {
        SCOPED_TRACE(t.edit->objectName().toStdString());
        EXPECT_EQ(t.edit->Precision, 0);
        EXPECT_EQ(t.edit->MinValue, 2);
        EXPECT_EQ(t.edit->MaxValue, t.max);
        EXPECT_EQ(t.edit->Increment, t.step);
        // 99 lies above both maxima, so the edit has to clamp it: 13 for the columns, 24 for the
        // rows.
        t.edit->Set_Position(99);
        EXPECT_EQ(t.edit->Position(), t.max);
    }
}

TEST_F(CalibrationPagesControls, CaptionsGaugeAndSkinFollowTheColourMode)
{
    const struct
    {
        const char *name;
        bool colors_on, skin_on;
        TColor alternative, gauge; // items 80 and 100
        bool transparent;
    } cases[] = {
        {"colour mode", true, false, 0x0000FF, 0x0000FF, false},
        {"plain mode", false, false, 0x000000, 0x000000, false},
        {"skinned", false, true, 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Settings.Colors_ON = c.colors_on;
        Settings.Skin_On = c.skin_on;
        Settings.Colors_OFF = false;
        Color_Apply_Main();
        // The skinned row's two colours are only fillers and are not compared.
        if (!c.skin_on) {
            EXPECT_EQ(CLB_Diagram_Page().Label_CLB_AltDiagram->palette().color(QPalette::WindowText),
                      Color_To_QColor(c.alternative));
            EXPECT_EQ(ACB_Bar().Gauge_ACB_Indic->palette().color(QPalette::Highlight), Color_To_QColor(c.gauge));
        }
        // The diagram picture and the prompt show the skin through them.
        EXPECT_EQ(CLB_Diagram_Page().Image_CLB->autoFillBackground(), !c.transparent);
        // With autoFillBackground off, Qt does not paint the widget's own background first, so
        // what lies behind it stays visible.
        EXPECT_EQ(ACB_Bar().Label_ACB_Message->autoFillBackground(), !c.transparent);
    }
}

} // namespace
