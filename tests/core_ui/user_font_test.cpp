/*
 * Checks how the user's font settings reach labels, buttons, gauges and the main window, and how
 * colour numbers become Qt colours. The fixture fills the global Settings with known values; a
 * test then calls a font routine and reads back the widget's font or palette. Where a routine gets
 * its widgets or colours from elsewhere in the program, the test first sets the answer on a fake.
 * Settings and the fakes are shared, so both are put back after each fixture test.
 */
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class User_Font : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before any field is changed, because TearDown writes it back
        // whole; otherwise Tahoma at 14 points in red would carry over into later tests.
        saved = Settings;
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings.Font_Name = QStringLiteral("Tahoma");
        Settings.Font_Size = 14;
        Settings.Font_Style = fsBold | fsItalic;
        Settings.Font_Color = clRed;
        Settings.Colors_ON = true;
    }
    void TearDown() override
    {
        Settings = saved;
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    Settings_Class saved;
};

QColor Text_Colour(const QWidget &w)
{
    return w.palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(User_Font, ControlTakesOnlyTheAskedParts)
{
    QLabel label;
    const QFont before = label.font();
    // Only family and style are asked for here, so the size must stay as it was and the text must
    // not turn red; the second call, with UF_All, then brings 14 points and red.
    Apply_User_Font(&label, UF_Face_Style);
    EXPECT_EQ(label.font().family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().italic());
    EXPECT_EQ(label.font().pointSize(), before.pointSize());
    EXPECT_NE(Text_Colour(label), QColor(Qt::red));

    Apply_User_Font(&label, UF_All);
    EXPECT_EQ(label.font().pointSize(), 14);
    EXPECT_EQ(Text_Colour(label), QColor(Qt::red));
    // The Windows name is drawn with the font that stands in for it.
    EXPECT_TRUE(QFontInfo(label.font()).family().startsWith(QStringLiteral("DejaVu"))) << qPrintable(QFontInfo(label.font()).family());
}

TEST_F(User_Font, ColourModeOffCopiesTheColourAnyway)
{
    Settings.Colors_ON = false;
    QLabel label;
    Apply_User_Font(&label, true, true, false, true, false);
    EXPECT_EQ(Text_Colour(label), QColor(Qt::red));
}

TEST_F(User_Font, FreshInstallationUsesTheDefaultSize)
{
    // A stored size of 0 counts as not set. The label starts at 5 points so that taking the
    // application's size can be told from leaving the label alone.
    Settings.Font_Size = 0;
    QLabel label;
    QFont small = label.font();
    small.setPointSize(5);
    label.setFont(small);
    Apply_User_Font(&label, UF_Face_Style_Size);
    EXPECT_EQ(label.font().pointSize(), QApplication::font().pointSize());
}

TEST_F(User_Font, SpeedButtonTakesTheGivenFont)
{
    QPushButton button;
    // Size, style and colour come from the arguments and not from Settings: bold is set there, yet
    // the button must not become bold.
    Speed_Button_Font(&button, 6, fsUnderline, clBlue);
    EXPECT_EQ(button.font().pointSize(), 6);
    EXPECT_TRUE(button.font().underline());
    EXPECT_FALSE(button.font().bold());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

TEST_F(User_Font, MainWindowControlsAreFoundByName)
{
    QWidget main;
    main.setObjectName(QStringLiteral("Form_Orvix"));
    auto *rpm = new QLabel(&main);
    rpm->setObjectName(QStringLiteral("Label_GEN_RPM"));
    auto *avr = new QPushButton(&main);
    avr->setObjectName(QStringLiteral("Button_GEN_AVR"));
    auto *info = new QLabel(&main);
    info->setObjectName(QStringLiteral("Label_INF_Error"));
    // Five points differs from the 14 in Settings, so a control still at 5 after the refresh shows
    // that its size was left alone, even where its style changed.
    QFont small = avr->font();
    small.setPointSize(5);
    avr->setFont(small);
    info->setFont(small);
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([&]() -> QWidget * { return &main; });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([&]() -> QWidget * { return &main; });
    bool legend = false;
    ON_CALL(Fake_Calibration().Calibration_Fonts, CLB_Legend_Fonts).WillByDefault([&] { legend = true; });
    Main_Fonts_Refresh();
    EXPECT_EQ(rpm->font().pointSize(), 14);
    EXPECT_EQ(rpm->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(avr->font().pointSize(), 5);   // name, character set and style only
    EXPECT_TRUE(avr->font().bold());
    EXPECT_EQ(info->font().pointSize(), 5);
    EXPECT_TRUE(legend);
}

TEST_F(User_Font, ObdLabelsTakeTheirOwnSize)
{
    Settings.OBD_Font_Size = 18;
    QLabel a, b, c;
    ON_CALL(Fake_Diagnostics().Diagnostics_Fonts, OBD_Value_Labels).WillByDefault([&] { return QList<QLabel *>{&a, &b, &c}; });
    const int before = c.font().pointSize();
    // The argument limits how many labels of the list are changed: with 2, a and b go to 18 points
    // and c keeps its size.
    OBD_Labels_Font(2);
    EXPECT_EQ(a.font().pointSize(), 18);
    EXPECT_EQ(b.font().pointSize(), 18);
    EXPECT_EQ(a.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(c.font().pointSize(), before);
}

TEST_F(User_Font, InjectorGaugesTakeTheirSchemeColours)
{
    QWidget gauge;
    QLabel first, second;
    first.resize(60, 20);
    second.resize(60, 20);
    ON_CALL(Window_Fakes().Window_Fonts, Injector_Gauges).WillByDefault([&](int set) {
        Injector_Gauge_Set s;
        // Only set 2 has widgets; other numbers give empty lists, which the fitting must get
        // through. The foreground of set 2 is expected from colour item 24, the one item the fake
        // answers with something other than 0.
        if (set == 2) {
            s.Gauges = {&gauge};
            s.First_Labels = {&first};
            s.Second_Labels = {&second};
        }
        return s;
    });
    ON_CALL(Window_Fakes().Window_Fonts, Color_Get).WillByDefault([](int item) { return item == 24 ? TColor(0x00AA00) : TColor(0); });
    TColor fore = 0;
    ON_CALL(Window_Fakes().Window_Fonts, Gauge_Colours).WillByDefault([&](QWidget *, TColor f, TColor) { fore = f; });
    Injector_Labels_Fit();
    EXPECT_EQ(fore, TColor(0x00AA00));
    EXPECT_EQ(first.font().family(), QStringLiteral("Tahoma"));
    EXPECT_GE(first.font().pointSize(), 8);
}

// A system colour is the palette's colour of that element, never the text colour for every one
// (a button-face background would otherwise paint black).
TEST(TColor_Conversion, SystemColoursAreThePalettesElements)
{
    // Values with 0xFF in the top byte are looked up in the palette, so the expected colours are
    // read from it and not written out. In a plain colour the lowest byte is red, so 0x0000FF
    // becomes QColor(255, 0, 0).
    const QPalette palette = QApplication::palette();
    struct Case
    {
        TColor colour;
        QColor expected;
    } const cases[] = {
        {0xFF00000F, palette.color(QPalette::Button)},
        {0xFF000005, palette.color(QPalette::Base)},
        {0xFF00000D, palette.color(QPalette::Highlight)},
        {0xFF000008, palette.color(QPalette::WindowText)},
        {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TColor_To_QColor(c.colour), c.expected) << std::hex << c.colour;
    EXPECT_NE(TColor_To_QColor(0xFF00000F), palette.color(QPalette::WindowText));
}
