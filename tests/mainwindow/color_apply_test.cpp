// Recolouring the main window: the indicator column, the status line and connection label, the
// work-mode label, the calibration page, the oscilloscope page, the auto-calibration gauge and
// prompt and the transparency of the labels with a background, in colour mode, plain mode and
// skinned; and the skin manager's text colour.

#include "core/globals.h"
#include "core/settings.h"
#include "link/link_engine.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/work_mode.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/skin_manager.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/mock_calibration_pages.h"
#include "support/mock_osc_page.h"
#include "support/named_pipe.h"
#include "link/calibration_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The two differ from each other as well, so a label that took its colour from the wrong source
// gives itself away.
constexpr TColor Font = 0x123456;      // a user font colour no table value has
constexpr TColor Skin_Text = 0x654321; // a skin text colour no table value has

// TColor keeps red in the low byte and blue in the high one, so 0x0000FF is pure red; the tests
// compare the resolved QColor.
QColor Q(TColor value) { return Color_To_QColor(value); }
QColor Text(const QWidget *w) { return w->palette().color(QPalette::WindowText); }
QColor Button_Text(const QWidget *w) { return w->palette().color(QPalette::ButtonText); }
QColor Back(const QWidget *w) { return w->palette().color(QPalette::Window); }

// Recolouring reads its choices from globals: the mode switches in Settings, the colour table, the
// link state and the last work mode shown. The fixture gives these a known start with no
// controller connected, then opens the window; the tests change them, call Color_Apply_Main and
// read the palettes back.
class Color_Apply : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Font_Color = Font;
        Skin_Text_Color = clBlack;
        Color_Defaults();
        Window_Fakes_Reset();
        Fakes_Reset();
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        Work_Mode_Display = Work_Mode_State{};
        Open_Main_Window();
    }
    void TearDown() override
    {
        // These globals are shared with whatever test runs next in the same program, so they are
        // put back once the window is gone.
        Close_Main_Window();
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        Work_Mode_Display = Work_Mode_State{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        Skin_Text_Color = clBlack;
        Color_Defaults();
    }

    // The skin's text colour is set even with skins off, so that the unskinned cases also prove
    // that it is ignored there.
    void Mode(bool colors_on, bool skin_on, bool colors_off)
    {
        Settings.Colors_ON = colors_on;
        Settings.Skin_On = skin_on;
        Settings.Colors_OFF = colors_off;
        Skin_Text_Color = Skin_Text;
    }
};

// ---- Indicator column, status line, work mode, per mode ---------------------------------------

TEST_F(Color_Apply, LabelsTakeTheirItemsInEachMode)
{
    struct Case
    {
        const char *name;
        bool colors_on, skin_on, colors_off;
        TColor rpm;          // item 0, a text item
        TColor vaporizer;    // item 5, a text item
        TColor gas_time;     // item 22
        TColor gas_button;   // item 53, a text item
        TColor mode_back;    // item 12 (gas mode), kept when skinned
        TColor mode_text;    // item 13, a text item
        TColor error_back;   // item 51 (no controller)
        TColor error_text;   // item 52, a text item
        bool transparent;
    };
    // Colour mode wins over skins, as the last row shows. Colors_OFF turns only the text items to
    // the font colour: item 22 stays 0x008000 while the button's item 53 becomes Font. In the
    // skinned row Colors_OFF is on as well, yet the skin's text colour prevails, and it also
    // replaces items 22 and 51, which are not text items; of the colours listed, only the mode
    // background stays at its plain value 0x808080.
    const Case cases[] = {
        {"colour mode", true, false, false, 0xFF0000, 0x808000, 0x008000, 0x008000, 0x00FF00, 0x000000, 0x0000FF,
         0xFFFFFF, false},
        {"colour mode, text in the font colour", true, false, true, Font, Font, 0x008000, Font, 0x00FF00, Font,
         0x0000FF, Font, false},
        {"plain mode", false, false, false, 0x000000, 0x000000, 0x808080, 0x000000, 0x808080, 0x000000, 0x000000,
         0xFFFFFF, false},
        {"plain mode, text in the font colour", false, false, true, Font, Font, 0x808080, Font, 0x808080, Font,
         0x000000, Font, false},
        {"skinned", false, true, true, Skin_Text, Skin_Text, Skin_Text, Skin_Text, 0x808080, Skin_Text, Skin_Text,
         Skin_Text, true},
        {"skins on in colour mode", true, true, false, 0xFF0000, 0x808000, 0x008000, 0x008000, 0x00FF00, 0x000000,
         0x0000FF, 0xFFFFFF, false},
    };
    // Work mode 4 selects items 12 and 13. With mode 0 the label would keep its colours and the
    // two mode columns could not be checked.
    Work_Mode_Display.Last_Shown_Mode = 4;
    // The rows share one window, so the last one also shows that leaving the skinned state brings
    // the filled backgrounds back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.colors_on, c.skin_on, c.colors_off);
        Color_Apply_Main();
        EXPECT_EQ(Text(form->Label_GEN_RPM), Q(c.rpm));
        EXPECT_EQ(Text(form->Data_GEN_RPM), Q(c.rpm));
        EXPECT_EQ(Text(form->Label_GEN_PVap), Q(c.vaporizer));
        EXPECT_EQ(Text(form->Data_GEN_PVap), Q(c.vaporizer));
        EXPECT_EQ(Text(form->Label_GEN_GI), Q(c.gas_time));
        EXPECT_EQ(Text(form->Data_GEN_GI), Q(c.gas_time));
        EXPECT_EQ(Button_Text(form->Button_GEN_GI), Q(c.gas_button));
        EXPECT_EQ(Back(form->Label_GEN_Status), Q(c.mode_back));
        EXPECT_EQ(Text(form->Label_GEN_Status), Q(c.mode_text));
        EXPECT_EQ(Back(form->Label_INF_Error), Q(c.error_back));
        EXPECT_EQ(Text(form->Label_INF_Error), Q(c.error_text));
        EXPECT_EQ(Back(form->Label_INF_Connect), Q(c.error_back));
        EXPECT_EQ(Text(form->Label_INF_Connect), Q(c.error_text));
        for (QWidget *w : {static_cast<QWidget *>(form->Label_INF_Connect), static_cast<QWidget *>(form->Label_GEN_Status),
                           static_cast<QWidget *>(form->Label_INF_Error)}) {
            SCOPED_TRACE(w->objectName().toStdString());
            // The palette holds a background colour even in the skinned row; whether it is painted
            // depends on this flag, so the flag is checked apart.
            EXPECT_EQ(w->autoFillBackground(), !c.transparent);
        }
    }
}

TEST_F(Color_Apply, EveryQuantityOfTheIndicatorColumnHasItsItem)
{
    struct Row
    {
        QLabel *TForm_Orvix::*caption;
        QLabel *TForm_Orvix::*value; // nullptr: a heading without value
        TColor colour;
    };
    // The two headings share a colour with one of their values: Label_GEN_Press with PVap
    // (0x808000), Label_GEN_Temp with TIn (0x000080).
    const Row rows[] = {
        {&TForm_Orvix::Label_GEN_RPM, &TForm_Orvix::Data_GEN_RPM, 0xFF0000},
        {&TForm_Orvix::Label_GEN_Power, &TForm_Orvix::Data_GEN_Power, 0x800000},
        {&TForm_Orvix::Label_GEN_LS, &TForm_Orvix::Data_GEN_LS, 0x800080},
        {&TForm_Orvix::Label_GEN_Press, nullptr, 0x808000},
        {&TForm_Orvix::Label_GEN_PVap, &TForm_Orvix::Data_GEN_PVap, 0x808000},
        {&TForm_Orvix::Label_GEN_PColl, &TForm_Orvix::Data_GEN_PColl, 0x805900},
        {&TForm_Orvix::Label_GEN_PDiff, &TForm_Orvix::Data_GEN_PDiff, 0x3A5900},
        {&TForm_Orvix::Label_GEN_Temp, nullptr, 0x000080},
        {&TForm_Orvix::Label_GEN_TVap, &TForm_Orvix::Data_GEN_TVap, 0x0036A6},
        {&TForm_Orvix::Label_GEN_TGas, &TForm_Orvix::Data_GEN_TGas, 0x0080FF},
        {&TForm_Orvix::Label_GEN_TIn, &TForm_Orvix::Data_GEN_TIn, 0x000080},
        {&TForm_Orvix::Label_GEN_GI, &TForm_Orvix::Data_GEN_GI, 0x008000},
        {&TForm_Orvix::Label_GEN_PI, &TForm_Orvix::Data_GEN_PI, 0x008080},
    };
    // Plain mode gives several items the same black, which would hide a mix-up, so the table is
    // checked in colour mode.
    Mode(true, false, false);
    Color_Apply_Main();
    for (const Row &row : rows) {
        SCOPED_TRACE((form.get()->*row.caption)->objectName().toStdString());
        EXPECT_EQ(Text(form.get()->*row.caption), Q(row.colour));
        if (row.value) {
            EXPECT_EQ(Text(form.get()->*row.value), Q(row.colour));
        }
    }
}

TEST_F(Color_Apply, StatusLineFollowsTheLinkAndTheConnectionLabelKeepsItsBackground)
{
    Mode(true, false, false);
    // Connected: the status line in items 39/40; the connection label's background is left to the
    // connection indicator.
    QPalette marked = form->Label_INF_Connect->palette();
    // A background set by hand stands for the one the connection indicator gives; it must survive
    // the recolouring while connected.
    marked.setColor(QPalette::Window, QColor(1, 2, 3));
    form->Label_INF_Connect->setPalette(marked);
    Link_Engine.Link_Port_Open = true;
    Link_Connected = true;
    Color_Apply_Main();
    EXPECT_EQ(Back(form->Label_INF_Error), Q(0x00FF00));
    EXPECT_EQ(Text(form->Label_INF_Error), Q(0xFF0000));
    EXPECT_EQ(Back(form->Label_INF_Connect), QColor(1, 2, 3));
    EXPECT_EQ(Text(form->Label_INF_Connect), Q(0xFFFFFF));
    // An open port without an identified controller, or a closed port, counts as not connected.
    for (bool port_open : {true, false}) {
        // Each pass leaves just one of the two conditions true: first the port is open but no
        // controller is known, then the controller is flagged with the port closed.
        SCOPED_TRACE(port_open ? "port open, no controller" : "port closed");
        Link_Engine.Link_Port_Open = port_open;
        Link_Connected = !port_open;
        // Marked anew on each pass; otherwise the second would find the red left by the first and
        // prove nothing.
        form->Label_INF_Connect->setPalette(marked);
        Color_Apply_Main();
        EXPECT_EQ(Back(form->Label_INF_Error), Q(0x0000FF));
        EXPECT_EQ(Text(form->Label_INF_Error), Q(0xFFFFFF));
        EXPECT_EQ(Back(form->Label_INF_Connect), Q(0x0000FF));
    }
}

TEST_F(Color_Apply, WorkModeLabelTakesTheColoursOfItsMode)
{
    struct Case
    {
        int mode;
        TColor back, text;
    };
    // Plain mode: the automatic background is the button face.
    const Case cases[] = {{1, 0xC0C0C0, 0x000000}, {2, Color_Button_Face, 0x000000}, {4, 0x808080, 0x000000}};
    int &mode = Work_Mode_Display.Last_Shown_Mode;
    Mode(false, false, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        mode = c.mode;
        Color_Apply_Main();
        EXPECT_EQ(Back(form->Label_GEN_Status), Q(c.back));
        EXPECT_EQ(Text(form->Label_GEN_Status), Q(c.text));
    }
    // Color_Button_Face is no fixed value but resolves to the application's palette, which ties
    // the mode 2 row above to the real button colour.
    EXPECT_EQ(Q(Color_Button_Face), QApplication::palette().color(QPalette::Button));
    // No mode reported yet: the label keeps its colours.
    mode = 0;
    // Colour mode would give mode 4 a background of 0x00FF00; the label still holding 0x808080
    // from the last row shows that it was left alone.
    Mode(true, false, false);
    Color_Apply_Main();
    EXPECT_EQ(Back(form->Label_GEN_Status), Q(0x808080));
}

TEST_F(Color_Apply, NeighboursRecolourTheirPartsInOrder)
{
    // The injector widgets, the calibration's pages (their axes, the prompt, the gauge), then the
    // diagram drawn anew in the new colours.
    std::vector<std::string> calls;
    // Builds an action that accepts whatever parameters the mocked method has. The inner function
    // copies what, since it runs after note has returned, but refers to calls, which is still
    // alive during the recolouring below.
    auto note = [&](const char *what) { return [&calls, what](auto &&...) { calls.push_back(what); }; };
    ::testing::NiceMock<Mock_Calibration_Pages> pages;
    ON_CALL(Config_Fakes().Config_Indicators, Injector_Widgets_Recolor).WillByDefault(note("injectors"));
    ON_CALL(pages, Colors_Apply).WillByDefault(note("calibration pages"));
    ON_CALL(Fake_Calibration().Calibration_Reply_Views, CLB_Diagram_Draw).WillByDefault(note("diagram"));
    Color_Apply_Main();
    EXPECT_EQ(calls, (std::vector<std::string>{"injectors", "calibration pages", "diagram"}));
}

TEST_F(Color_Apply, CachedColoursAreRefreshed)
{
    Mode(true, false, false);
    Color_Table.ON[55] = 0x010101;
    Color_Table.ON[56] = 0x020202;
    Color_Table.ON[57] = 0x030303;
    Color_Apply_Main();
    EXPECT_EQ(Color_Not_Default, 0x010101u);
    EXPECT_EQ(Color_Without_Default, 0x020202u);
    EXPECT_EQ(Color_Selected, 0x030303u);
    // Without a main window only the cache is refreshed.
    Close_Main_Window();
    // A value other than 0x030303 proves that the cache was read anew, and the call must get by
    // without a form.
    Color_Table.ON[57] = 0x040404;
    Color_Apply_Main();
    EXPECT_EQ(Color_Selected, 0x040404u);
}

// ---- Oscilloscope legend ------------------------------------------------------------------------

TEST_F(Color_Apply, TheOscilloscopeRecoloursItsOwnPage)
{
    // The legend and the picture belong to the page; the window hands the recolouring to it once.
    ::testing::StrictMock<Mock_OSC_Page> osc_page;
    // A strict mock fails on any call not expected, and Ref compares addresses, so only this very
    // form passes.
    EXPECT_CALL(osc_page, Colors_Apply(::testing::Ref(*form))).Times(1);
    Color_Apply_Main();
}

// ---- Colour values ------------------------------------------------------------------------------

TEST(Color_Values, ValuesAndSystemColoursBecomeQColors)
{
    EXPECT_EQ(Color_To_QColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(Color_To_QColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(Color_To_QColor(0x3A5900), QColor(0x00, 0x59, 0x3A));
    EXPECT_EQ(Color_To_QColor(Color_Button_Face), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(Color_To_QColor(Color_Window_System), QApplication::palette().color(QPalette::Base));
    // System colours are left out of the round trip: a QColor does not record which of them it
    // came from.
    for (TColor value : {TColor(0x000000), TColor(0xFFFFFF), TColor(0x0036A6), TColor(0xDD2280)})
        EXPECT_EQ(Color_From_QColor(Color_To_QColor(value)), value);
}

// ---- Skin text colour ---------------------------------------------------------------------------

class Skin_Text_Colour : public ::testing::Test
{
protected:
    void SetUp() override { Skin_Text_Color = clBlack; }
    void TearDown() override
    {
        manager.Set_Active(false);
        Skin_Text_Color = clBlack;
    }

    // The file name is the skin name plus .qss, which is how the manager finds it in
    // SkinDirectory. QFile closes and flushes when it goes out of scope, so the sheet is complete
    // for the reader. A failed ASSERT_TRUE returns from Write only, not from the calling test.
    void Write(const QString &name, const QByteArray &sheet)
    {
        QFile file(QDir(dir.path()).filePath(name + QLatin1String(".qss")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sheet);
    }

    // Members are destroyed in reverse order: the manager goes first, while its owner and the
    // folder of its sheets still exist.
    QTemporaryDir dir;
    QObject owner;
    TSkinManager manager{&owner, QStringLiteral("sSkinManager")};
};

TEST_F(Skin_Text_Colour, EachSkinGivesTheTextColourOfTheRPMValue)
{
    manager.SkinDirectory = dir.path();
    // Sheets write red first, TColor blue first: #102030 becomes 0x302010.
    Write(QStringLiteral("Ocean"), "QLabel { color: #102030; }");
    // Two rules match the RPM value here; the one with the object names is the more specific and
    // wins, so #C04010 gives 0x1040C0.
    Write(QStringLiteral("Ember"), "QLabel { color: #000000; } #Panel_GEN_RPM QLabel#Data_GEN_RPM { color: #C04010; }");
    // No rule here sets a label's colour, so the platform's text colour applies, as it does for
    // Air (internal), for which no sheet is written.
    Write(QStringLiteral("Plain"), "QPushButton { color: #00FF00; }");
    struct Case
    {
        const char *skin;
        TColor text;
    };
    const TColor platform = Color_From_QColor(QApplication::palette().color(QPalette::WindowText));
    const Case cases[] = {
        {"Ocean", 0x302010}, {"Ember", 0x1040C0}, {"Plain", platform}, {"Air (internal)", platform}};
    // Chosen while the manager is off, the name takes effect on Set_Active(true).
    manager.Set_SkinName(QStringLiteral("Ocean"));
    manager.Set_Active(true);
    EXPECT_EQ(Skin_Text_Color, 0x302010u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.skin);
        manager.Set_SkinName(QString::fromLatin1(c.skin));
        EXPECT_EQ(Skin_Text_Color, c.text);
    }
    // Switched off, the last skin's colour stays; another name chosen while off changes nothing.
    manager.Set_SkinName(QStringLiteral("Ember"));
    manager.Set_Active(false);
    manager.Set_SkinName(QStringLiteral("Ocean"));
    EXPECT_EQ(Skin_Text_Color, 0x1040C0u);
    manager.Set_Active(true);
    EXPECT_EQ(Skin_Text_Color, 0x302010u);
}

// A style sheet that is a named pipe is no sheet: the skin shows without one, at once.
TEST_F(Skin_Text_Colour, ASheetThatIsANamedPipeIsNotWaitedOn)
{
    manager.SkinDirectory = dir.path();
    const QString pipe = QDir(dir.path()).filePath(QStringLiteral("Pipe.qss"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    const TColor platform = Color_From_QColor(QApplication::palette().color(QPalette::WindowText));
    // Switched on first: while off, choosing a name changes nothing, so the pipe would not be put
    // to the test.
    manager.Set_Active(true);
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open could hang
    // here.
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { manager.Set_SkinName(QStringLiteral("Pipe")); }));
    EXPECT_TRUE(manager.Style_Sheet().isEmpty());
    EXPECT_EQ(Skin_Text_Color, platform);
}

} // namespace
