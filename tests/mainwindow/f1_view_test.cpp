// The interactive view on the main window: a design file in a temporary program folder loaded onto a
// real main window, its boxes, shapes, conditions, live refresh, quick list, and saving it again.

#include "core/f1_design.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_edit.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation_class.h"
#include "mainwindow/menu_handlers.h"
#include "mainwindow/range_check.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/work_mode.h"
#include "core_ui/general_ui.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "link/config_editor_data.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Expected colours go through the application's own conversion, so a comparison with a palette or
// pixel colour does not depend on how a TColor orders its channels.
QColor Colour(TColor c)
{
    return Color_Value_To_QColor(c);
}

// Builds the expected text of a value held in hundredths: 80 becomes "0.80" and 450 becomes
// "4.50".
QString Fixed_Text(int hundredths)
{
    return QString::number(hundredths / 100.0, 'f', 2);
}

// Entries 1..count of a counted string array.
QStringList Counted_Array_Tail(const QStringList &counted)
{
    // Entry 0 holds the count as text, so {"2", "Rail", "Free"} gives mid(1, 2), which is Rail and
    // Free. An empty list has no entry 0 to read and gives an empty list.
    return counted.mid(1, counted.isEmpty() ? 0 : counted.at(0).toInt());
}

// Runs each test on a real main window while the program's global state points at a temporary
// folder. SetUp saves the globals it replaces, resets the rest and opens the window; TearDown
// undoes this in reverse dependency order. Tests write a design file with Write_Design or
// Write_Raw, load it with F1_Design_Load(), and then look at the controls through Controls().
class F1_View_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // These five globals are copied before the first one is overwritten, because TearDown puts
        // exactly these copies back. A test that changes another global has to restore it itself,
        // unless TearDown resets it to a default.
        saved_program_dir = Program_Dir;
        saved_f1_dir = Config_F1_Dir;
        saved_config = Config_Object;
        saved_model = FW_Ident.FW_Model_Code;
        saved_ranges = ERR_Range_Row;
        Program_Dir = dir.path();
        // The trailing slash matters: the picture tests append a bare file name to this folder, as
        // in Config_F1_Dir + "tank.jpg".
        Config_F1_Dir = dir.path() + QStringLiteral("/Config_F1/");
        QDir().mkpath(Config_F1_Dir);
        // The model code is part of the design's file name, so it has to agree with the KB spelled
        // out in Design_File(). Otherwise F1_Design_Load() looks for another file than the one a
        // test wrote.
        FW_Ident.FW_Model_Code = QStringLiteral("KB");
        Settings = Settings_Class{};
        // Set after the Settings record is replaced. With this flag false a load leaves the view
        // hidden, and most tests expect to see it.
        Settings.F1_Design = true;
        Window_Fakes_Reset();
        Fakes_Reset();
        Color_Defaults();
        Live = Live_Values_Record{};
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        Work_Mode_Display = Work_Mode_State{};
        // Starts with empty tables and no controls, before the window opens and F1_Page_Init sets
        // up the view on it.
        F1_View = F1_View_State{};
        // The pixel sizes the tests expect, such as the view of 800 by 496, hold at 100 percent,
        // so this is fixed before the window is built.
        Scale_Percent = 100;
        Open_Main_Window();
        Page_Controls_Make();
        Main_Window_Implementation::Instance().F1_Page_Init();
        // Kept as a shortcut to the frame the view is drawn on; it is the parent of the box
        // panels.
        gen = form->Panel_GEN;
    }
    // The configuration pages' boxes that the view reaches by name, empty as the pages make them;
    // the pages themselves are not built with the window in these tests.
    void Page_Controls_Make()
    {
        // Parented to the configuration panel, so this holder and the controls in it are freed
        // with the window and need no clean-up of their own.
        auto *box = new QWidget(form->Panel_CFG);
        for (const char *name : {"ComboBox_CFG_DividerRPM", "ComboBox_CFG_Map_Type"})
            new_named<QComboBox>(box, name);
        for (const char *name : {"RadioButton_CFG_GI_LPG", "RadioButton_CFG_GI_CNG"})
            new_named<QRadioButton>(box, name);
    }
    // The parent owns the new widget. The object name is what findChild matches later, so it has
    // to be spelled as the view and Page_Control() ask for it.
    template <class W>
    static W *new_named(QWidget *parent, const char *name)
    {
        auto *w = new W(parent);
        w->setObjectName(QLatin1String(name));
        return w;
    }
    // The search is recursive, so it finds the controls inside the nameless holder that
    // Page_Controls_Make puts between them and Panel_CFG. It returns null when the name or the
    // widget type does not match.
    template <class W>
    W *Page_Control(const char *name) const
    {
        return form->Panel_CFG->findChild<W *>(QLatin1String(name));
    }
    void TearDown() override
    {
        // The view state refers to widgets of the main window, so it is emptied before the window
        // is closed and they are gone.
        F1_View = F1_View_State{};
        Close_Main_Window();
        // Controls released with deleteLater wait for an event loop, and none runs between tests.
        // Delivering the pending deletions here keeps them from happening in the middle of the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Program_Dir = saved_program_dir;
        Config_F1_Dir = saved_f1_dir;
        Config_Object = saved_config;
        FW_Ident.FW_Model_Code = saved_model;
        ERR_Range_Row = saved_ranges;
        Live = Live_Values_Record{};
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        Settings = Settings_Class{};
        // Several tests assign the scale factors directly, so they are reset along with the other
        // globals.
        F1_Scale_Factors = F1_Scale{};
        Fakes_Reset();
        Window_Fakes_Reset();
    }

    // Spells out the path instead of asking F1_Design_Path(), so a test that writes here and then
    // loads through the view also checks that both arrive at the same file.
    QString Design_File() const { return dir.path() + QStringLiteral("/Design/F1_Design_KB.ini"); }

    // Writes a design with the boxes given (box properties per box) through the design model.
    void Write_Design(const std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> &boxes,
                      std::initializer_list<int> widgets = {})
    {
        F1_Design_Model model;
        // Widget numbers count from 1 and the arrays from 0. The place follows from the number,
        // which lets a test predict it: widget 8 goes to Top 80 and Left 160.
        for (const int n : widgets) {
            model.F1_Widget_Present[n - 1] = true;
            model.Widget_Place[n - 1].Top = 10 * n;
            model.Widget_Place[n - 1].Left = 20 * n;
        }
        for (const auto &[kind, box] : boxes) {
            // F1_New_Box takes the properties of the new box from model.Box, so they are put there
            // first. Boxes are numbered per kind in the order given.
            model.Box = box;
            // A failed ASSERT in a helper leaves the helper and not the test, which then runs on
            // with whatever design file there is. The first message in the output is therefore the
            // one to look at.
            ASSERT_TRUE(model.F1_New_Box(kind));
        }
        QString error;
        // The fixture creates only the Config_F1 folder, so the first save in a test also depends
        // on F1_Design_Save making the Design folder.
        ASSERT_TRUE(F1_Design_Save(Design_File(), model, &error)) << error.toStdString();
    }

    // Writes key/value pairs as they stand.
    void Write_Raw(const std::vector<std::pair<QString, QString>> &keys)
    {
        // A test may write raw keys before any design has been saved, when the Design folder does
        // not exist yet.
        QDir().mkpath(dir.path() + QStringLiteral("/Design"));
        // Starts from the file already there, if any, so keys can be added to a design that
        // Write_Design has just written, or single values in it replaced.
        PRM_Load_Or_New(Design_File());
        for (const auto &[key, value] : keys)
            PRM_Set_Text(key, value);
        ASSERT_TRUE(PRM_Save(Design_File()));
        // The PRM calls take no handle and work on one shared current file, so it is released
        // before the code under test loads its own.
        PRM_Free();
    }

    // Takes left, top, width, height in design units, the order of a QRect. F1_Place_Panel takes
    // top, left, height, width instead.
    static F1_Design_Page_Class Box(int left, int top, int width, int height)
    {
        F1_Design_Page_Class box;
        box.Left = left;
        box.Top = top;
        box.Width = width;
        box.Height = height;
        return box;
    }

    // Navy on yellow are the box's own colours that the warning tests expect back. Transparent
    // keeps its default, with which the label does not fill its background.
    static F1_Design_Page_Class Data_Box(int item, int dimension = 0)
    {
        F1_Design_Page_Class box = Box(10, 10, 80, 24);
        box.Data_GEN = item;
        box.Dimension = quint8(dimension);
        box.Color_Font = clNavy;
        box.Color_Ground = clYellow;
        return box;
    }

    // Numbers count from 1 as in the design file, and n is not checked, so it has to be 1 to 100.
    // The reference is to the slot: after a load or a removal the same slot may hold other
    // widgets, so widget pointers have to be fetched again.
    static F1_Box_Controls &Controls(F1_Box_Kind kind, int n) { return F1_View.Controls[F1_Kind_Index(kind)][n - 1]; }

    // sendEvent delivers the press synchronously, so the click handler has finished when this
    // returns and expectations can follow at once. There is no release event; the view acts on the
    // press alone.
    static void Press(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
    }

    // A label without a pixmap gives a null image, so tests check for that before they read
    // pixels.
    static QImage Picture(const QLabel *image) { return image->pixmap().toImage(); }

    // The folder and everything written into it are deleted with the fixture object, after
    // TearDown has run.
    QTemporaryDir dir;
    // Owned by the main window, so it is valid from the end of SetUp until TearDown closes the
    // window.
    QFrame *gen = nullptr;
    QString saved_program_dir, saved_f1_dir, saved_model;
    Config_Class saved_config;
    std::array<ERR_Range_Row_Record, ERR_Range_Rows> saved_ranges;
};

// ---- Page and scale -------------------------------------------------------------------------------

TEST_F(F1_View_Test, PageInitPlacesTheViewAboveThePageBarAndTakesTheScaleFromIt)
{
    // 540 - 20 - 24 leaves a height of 496. The design area is 772 by 450 units, so the factors
    // below are 800 / 772, about 1.036, across and 496 / 450, about 1.102, down. The two
    // directions scale separately.
    EXPECT_EQ(GEN_Design_Rect(gen), QRect(0, 0, 800, 540 - 20 - 24));
    EXPECT_FLOAT_EQ(F1_Scale_Factors.X, 800.0f / 772.0f);
    EXPECT_FLOAT_EQ(F1_Scale_Factors.Y, 496.0f / 450.0f);
    EXPECT_FLOAT_EQ(F1_View.Start_Scale.X, F1_Scale_Factors.X);
    EXPECT_FLOAT_EQ(F1_View.Start_Scale.Y, F1_Scale_Factors.Y);
    auto *list_panel = gen->findChild<QFrame *>(QStringLiteral("Panel_Gen_F1_CFG"));
    ASSERT_NE(list_panel, nullptr);
    // The quick list is built together with the page and stays hidden until a click on a data box
    // opens it.
    EXPECT_TRUE(list_panel->isHidden());
    EXPECT_NE(list_panel->findChild<QListWidget *>(QStringLiteral("ListBox_Gen_F1_CFG")), nullptr);
    for (const F1_Box_Kind kind : F1_Box_Kinds)
        EXPECT_EQ(F1_View.Design.Table(kind).Count, 0);

    // A rescale: the factors follow the view's new size; the start-up pair stays.
    gen->resize(1544, 900);
    // 1544 / 772 and 900 / 450 are both 2. The factors are computed from the current size of the
    // view only when this is called; the resize itself is not expected to change them.
    F1_Scale_Update();
    EXPECT_FLOAT_EQ(F1_Scale_Factors.X, 2.0f);
    EXPECT_FLOAT_EQ(F1_Scale_Factors.Y, 2.0f);
    EXPECT_FLOAT_EQ(F1_View.Start_Scale.X, 800.0f / 772.0f);
}

TEST_F(F1_View_Test, PlacingTruncatesOnTheViewTakesPixelsElsewhereAndNeverGoesNegative)
{
    // Two different factors show a mix-up of the axes, and products with a fraction show whether
    // the result is truncated or rounded.
    F1_Scale_Factors = {1.3f, 1.5f};
    QFrame on_view(gen);
    // The arguments are top, left, height, width. Left 411 * 1.3 = 534.3 gives 534, top 11 * 1.5 =
    // 16.5 gives 16, width 101 * 1.3 = 131.3 gives 131 and height 21 * 1.5 = 31.5 gives 31.
    F1_Place_Panel(&on_view, 11, 411, 21, 101);
    EXPECT_EQ(on_view.geometry(), QRect(534, 16, 131, 31));
    // The parent decides about scaling: on another panel than the view the same four numbers are
    // taken as pixels.
    QFrame elsewhere(form->Panel_Orvix);
    F1_Place_Panel(&elsewhere, 11, 411, 21, 101);
    EXPECT_EQ(elsewhere.geometry(), QRect(411, 11, 101, 21));
    // Nonsense sizes: nothing negative, nothing beyond any screen.
    F1_Place_Panel(&on_view, -2000000000, 2000000000, -30, 2000000000);
    // A height of -30 becomes 0. The other values reach 2000000000 * 1.3, which is more than an
    // int can hold, so they have to be limited to 16384 either way before they are converted to
    // pixels.
    EXPECT_EQ(on_view.height(), 0);
    EXPECT_LE(on_view.width(), 16384);
    EXPECT_LE(on_view.x(), 16384);
    EXPECT_GE(on_view.y(), -16384);

    // Fitting: margin in design units; a label's margin is unsigned, a picture's may be negative.
    F1_Scale_Factors = {2.0f, 2.0f};
    on_view.setGeometry(0, 0, 100, 60);
    // Both labels are declared after their parent, so they are destroyed before it. The other way
    // round the parent would delete two stack objects.
    QLabel picture(&on_view), label(&on_view);
    // A margin of -2 units at factor 2 is -4 pixels, so the picture starts at -4 and is 8 pixels
    // larger than its 100 by 60 box in both directions.
    F1_Fit_Image(&picture, &on_view, -2);
    EXPECT_EQ(picture.geometry(), QRect(-4, -4, 108, 68));
    // A margin of 3 units is 6 pixels on each side: 100 - 12 = 88 and 60 - 12 = 48.
    F1_Fit_Label(&label, &on_view, 3);
    EXPECT_EQ(label.geometry(), QRect(6, 6, 88, 48));
    F1_Fit_Label(&label, &on_view, -1); // taken as 65535: no room left
    EXPECT_EQ(label.width(), 0);
    EXPECT_EQ(label.height(), 0);
}

// ---- Texts ----------------------------------------------------------------------------------------

TEST_F(F1_View_Test, UnitTextsAndSampleTexts)
{
    // The texts are looked up in the language table, so the expectations hold in whatever language
    // is loaded. A dimension without a unit gives an empty text, without even the leading blank.
    const struct
    {
        int dimension;
        QString text;
    } units[] = {{0, QString()},
                 {1, QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_RPM_Short"))},
                 {2, QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_MS_Short"))},
                 {3, QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_Volt_Short"))},
                 {4, QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_Bar_Long"))},
                 {5, QStringLiteral(" \u00B0C")},
                 {6, QString()},
                 {255, QString()}};
    for (const auto &u : units)
        EXPECT_EQ(F1_Unit_Text(u.dimension), u.text) << u.dimension;
    // Character 0 is the blank, so the degree sign has to be the single character 1. This catches
    // a sign that was broken up by a wrong source encoding.
    EXPECT_EQ(F1_Unit_Text(5).at(1).unicode(), 0x00B0);

    // Items 1 to 12 are the measured values, and these are the only ones with a sample.
    const struct
    {
        int item;
        const char *sample;
    } samples[] = {{1, "8000"}, {2, "32.00"}, {3, "25.00"}, {4, "20.00"}, {5, "5.00"},  {6, "5.00"},
                   {7, "155.0"}, {8, "155.0"}, {9, "155.0"}, {10, "4.00"}, {11, "4.00"}, {12, "4.00"}};
    for (const auto &s : samples) {
        QString text;
        EXPECT_TRUE(F1_Sample_Text(s.item, text));
        EXPECT_EQ(text, QLatin1String(s.sample)) << s.item;
    }
    // For an item without a sample the function returns false and must not touch the caller's
    // text. Items 13 and 19 do have a value text in F1_Item_Text, so having a value does not imply
    // having a sample.
    for (const int item : {0, 13, 19, 25, 26, -1}) {
        QString text = QStringLiteral("kept");
        EXPECT_FALSE(F1_Sample_Text(item, text));
        EXPECT_EQ(text, QStringLiteral("kept")) << item;
    }
}

TEST_F(F1_View_Test, ValueTextsOfTheDataItems)
{
    // The raw integers have different scales: 4560 shows as 4.56 (thousandths), 1385 as 13.85
    // (hundredths), 853 as 85.3 (tenths). Level is a proportion of 1023, so the full 1023 shows as
    // 5.00. Temperature -45 checks that the sign survives as "-4.5".
    Live.Live_RPM = 2350;
    Live.Live_Gas_Avg = 4560;
    Live.Live_Petrol_Avg = 3210;
    Live.Live_Power = 1385;
    Live.Live_Lambda = 45;
    Live.Live_Level = 1023;
    Live.Live_Temp[1] = 853;
    Live.Live_Temp[2] = 251;
    Live.Live_Temp[3] = -45;
    Live.Live_Press_Vap = 120;
    Live.Live_Press_Coll = 35;
    Live.Live_Press_Diff = 85;
    Settings.Port_Name = QStringLiteral("/dev/ttyUSB1");
    Config_Object.Program_Name = QStringLiteral("Flux KB");
    Config_Object.Program_Version = QStringLiteral("1.84");
    Config_Object.Program_Date = QStringLiteral("2026.05.01");
    // Both working times are divided by 60 and rounded to two places: 150 gives 2.50, and 61 gives
    // 1.0166..., shown as 1.02.
    Config_Object.Work_Gas = 150;
    Config_Object.Work_Petrol = 61;
    Config_Object.Inject_Type = QStringLiteral("Rail Horizon");
    Config_Object.Level_Type = QStringLiteral("SOFTWARE");
    Config_Object.LPG_on = false;
    Config_Object.Liambda_Type = QStringLiteral("0 - 1 V");
    Config_Object.RPM_Source = QStringLiteral("1:2");
    Config_Object.Sensor_OFF = true;
    const struct
    {
        int item;
        QString text;
    } cases[] = {{1, "2350"},          {2, "4.56"},          {3, "3.21"},         {4, "13.85"},
                 {5, "0.45"},          {6, "5.00"},          {7, "85.3"},         {8, "25.1"},
                 {9, "-4.5"},          {10, "1.20"},         {11, "0.35"},        {12, "0.85"},
                 {13, "/dev/ttyUSB1"}, {14, "Flux KB"},      {15, "1.84"},        {16, "2026.05.01"},
                 {17, "2.50"},         {18, "1.02"},         {19, "Rail Horizon"}, {20, "SOFTWARE"},
                 {21, "CNG"},          {22, "0 - 1 V"},      {23, "1:2"},
                 {24, LNG_Text(QStringLiteral("F1_DSG_Sensor_OFF"))}};
    for (const auto &c : cases)
        EXPECT_EQ(F1_Item_Text(c.item), c.text) << c.item;
    // Turns both switches over, so that each of the two texts of items 21 and 24 is seen once.
    Config_Object.LPG_on = true;
    Config_Object.Sensor_OFF = false;
    EXPECT_EQ(F1_Item_Text(21), QStringLiteral("LPG"));
    EXPECT_EQ(F1_Item_Text(24), LNG_Text(QStringLiteral("F1_DSG_Sensor_ON")));
    // The divider the configuration page shows stands before the stored one.
    ON_CALL(Config_Fakes().Interactive_View_Config, RPM_Divider_Shown).WillByDefault([] { return QStringLiteral("1:7"); });
    // The same item gave the stored "1:2" in the table above, when the configuration page had no
    // divider to show.
    EXPECT_EQ(F1_Item_Text(23), QStringLiteral("1:7"));
}

// ---- Boxes from a design --------------------------------------------------------------------------

TEST_F(F1_View_Test, CaptionBoxShowsTheKeysTextTwoBlanksAndTheUnit)
{
    // The caption is a key of the language table, not the text itself. Opaque with a ground colour
    // of its own, the box also shows that the colours of the design reach the label.
    F1_Design_Page_Class caption = Box(100, 50, 120, 30);
    caption.Caption = QStringLiteral("F1_DSG_Gas");
    caption.Dimension = 2;
    caption.Color_Font = clMaroon;
    caption.Transparent = false;
    caption.Color_Ground = clAqua;
    Write_Design({{F1_Box_Kind::Caption, caption}});
    F1_Design_Load();

    ASSERT_EQ(F1_View.Design.Caption_Boxes.Count, 1);
    QLabel *label = Controls(F1_Box_Kind::Caption, 1).Label;
    ASSERT_NE(label, nullptr);
    // Two blanks separate the caption from its unit, one more than F1_Unit_Text puts before the
    // same unit.
    EXPECT_EQ(label->text(), LNG_Text(QStringLiteral("F1_DSG_Gas")) + QStringLiteral("  ") +
                                 LNG_Text(QStringLiteral("Dim_MS_Short")));
    // The label's hint holds the key and not the translated text. A save writes that key back, so
    // the design stays independent of the language.
    EXPECT_EQ(F1_Hint(label), QStringLiteral("F1_DSG_Gas"));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::Window), Colour(clAqua));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Colour(clMaroon));
    // pointSize() is -1 for a font set in pixels, so this also requires the label's font to have a
    // size in points.
    EXPECT_GE(label->font().pointSize(), 6);
    // Every control of the box carries its number; the panel sits at the scaled place.
    QFrame *panel = Controls(F1_Box_Kind::Caption, 1).Panel;
    // The tag is how a click on any control of the box leads back to its number, so panel, label
    // and image have to agree.
    EXPECT_EQ(F1_Tag(panel), 1);
    EXPECT_EQ(F1_Tag(label), 1);
    EXPECT_EQ(F1_Tag(Controls(F1_Box_Kind::Caption, 1).Image), 1);
    EXPECT_EQ(panel->parentWidget(), gen);
    // At the view's own scale 100 units are 103.6 pixels, truncated to 103, and 120 units are
    // 124.3, truncated to 124.
    EXPECT_EQ(panel->x(), F1_To_Pixels(100, F1_Scale_Factors.X));
    EXPECT_EQ(panel->width(), F1_To_Pixels(120, F1_Scale_Factors.X));
    // The view is shown (interactive view on, page 0) and the work mode repaints in full.
    EXPECT_FALSE(gen->isHidden());
    EXPECT_EQ(Work_Mode_Display.Last_Shown_Mode, 0);
}

TEST_F(F1_View_Test, PortNameBoxIsRedWithThePortClosedAndInItsOwnColoursWithItOpen)
{
    Write_Design({{F1_Box_Kind::Data, Data_Box(13)}});
    F1_Design_Load();
    QLabel *label = Controls(F1_Box_Kind::Data, 1).Label;
    ASSERT_NE(label, nullptr);
    // Set after the load, so the new name can only appear through the refresh below.
    Settings.Port_Name = QStringLiteral("COM7");

    F1_Refresh_Data();
    EXPECT_EQ(label->text(), QStringLiteral("COM7"));
    EXPECT_EQ(label->palette().color(QPalette::Window), Colour(clRed));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Colour(clWhite));
    EXPECT_TRUE(label->autoFillBackground());

    // Nothing but the port state changes here, so the return to the box's own colours is due to it
    // alone.
    Link_Engine.Link_Port_Open = true;
    F1_Refresh_Data();
    // The yellow ground is in the palette although the transparent label does not paint it.
    // Palette and autoFillBackground are separate settings, and both have to return from the red
    // state.
    EXPECT_EQ(label->palette().color(QPalette::Window), Colour(clYellow));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Colour(clNavy));
    EXPECT_FALSE(label->autoFillBackground()); // its own transparency
}

TEST_F(F1_View_Test, VaporiserPressureInTheWarningOrErrorBandTurnsOpaqueAndReturns)
{
    // Chooses which set of limits of the range row applies; the test fills in the LPG set.
    Config_Object.LPG_on = true;
    ERR_Range_Row[2].Enabled = true;
    // From 100 to 300 the pressure is good, from 50 to 100 and from 300 to 400 it is a warning,
    // and beyond 400 an error. The case of 300 shows that this limit itself still counts as good.
    ERR_Range_Row[2].LPG = {50, 100, 300, 400};
    Write_Design({{F1_Box_Kind::Data, Data_Box(10, 4)}});
    F1_Design_Load();
    QLabel *label = Controls(F1_Box_Kind::Data, 1).Label;
    ASSERT_NE(label, nullptr);

    // The cases run on one box in this order, so each refresh also has to undo the colours of the
    // one before: 200 after a warning, 350 after an error, 300 after a warning.
    const struct
    {
        int pressure;
        bool opaque;
        TColor ground, font;
    } cases[] = {{80, true, Color_Get(Color_Range_Medium_BG), Color_Get(Color_Range_Medium_TXT)},
                 {200, false, clYellow, clNavy},
                 {450, true, Color_Get(Color_Range_Bad_BG), Color_Get(Color_Range_Bad_TXT)},
                 {350, true, Color_Get(Color_Range_Medium_BG), Color_Get(Color_Range_Medium_TXT)},
                 {300, false, clYellow, clNavy}};
    for (const auto &c : cases) {
        Live.Live_Press_Vap = c.pressure;
        F1_Refresh_Data();
        // The value text with its unit is the same in every band; only the colours and the filling
        // tell them apart.
        EXPECT_EQ(label->text(), Fixed_Text(c.pressure) + F1_Unit_Text(4)) << c.pressure;
        EXPECT_EQ(label->autoFillBackground(), c.opaque) << c.pressure;
        EXPECT_EQ(label->palette().color(QPalette::Window), Colour(c.ground)) << c.pressure;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), Colour(c.font)) << c.pressure;
    }
}

// While the view is off its boxes are left as they are after each reply; when it comes up they show
// the values of the last reply at once.
TEST_F(F1_View_Test, WhileTheViewIsOffItsBoxesWaitAndShowTheLastValuesWhenItComesUp)
{
    Write_Design({{F1_Box_Kind::Data, Data_Box(1)}});
    F1_Design_Load();
    QLabel *label = Controls(F1_Box_Kind::Data, 1).Label;
    ASSERT_NE(label, nullptr);
    // isVisible() is true only when the parents are shown too, so this test shows the window.
    // Other tests leave the window closed and ask isHidden(), which looks at the widget's own
    // state.
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(gen->isVisible());
    // Dimension 0 has no unit, so 900 is expected as plain "900".
    const auto shown = [](int rpm) { return QString::number(rpm) + F1_Unit_Text(0); };
    Live.Live_RPM = 900;
    F1_Refresh_Data();
    EXPECT_EQ(label->text(), shown(900));

    // Two replies arrive while the view is hidden. The label has to keep 900 through both and then
    // go directly to 3100, with 2500 not seen on the way.
    gen->hide();
    Live.Live_RPM = 2500;
    F1_Refresh_Data();
    Live.Live_RPM = 3100;
    F1_Refresh_Data();
    EXPECT_EQ(label->text(), shown(900));
    // show() handles the show event before it returns, so the text below changes with neither a
    // further refresh nor the event loop.
    gen->show();
    EXPECT_EQ(label->text(), shown(3100));
}

TEST_F(F1_View_Test, RefreshLeavesItemsOutsideTheListAsTheyAre)
{
    // 26 and 0 lie just beyond either end of the items. The refresh must not write even an empty
    // text into such a box.
    Write_Design({{F1_Box_Kind::Data, Data_Box(26)}, {F1_Box_Kind::Data, Data_Box(0)}});
    F1_Design_Load();
    Controls(F1_Box_Kind::Data, 1).Label->setText(QStringLiteral("mine"));
    Controls(F1_Box_Kind::Data, 2).Label->setText(QStringLiteral("also mine"));
    F1_Refresh_Data();
    EXPECT_EQ(Controls(F1_Box_Kind::Data, 1).Label->text(), QStringLiteral("mine"));
    EXPECT_EQ(Controls(F1_Box_Kind::Data, 2).Label->text(), QStringLiteral("also mine"));
}

TEST_F(F1_View_Test, AnOpenBoxEditorShowsTheLiveValueInItsExample)
{
    // The global points at an editor on the stack, so it has to be set back to null before this
    // function ends.
    TForm_Edit editor;
    Form_Edit = &editor;
    editor.Panel_EDT_Example->setGeometry(0, 0, 120, 40);
    QLabel *example = editor.Label_EDT_Example;
    ASSERT_EQ(example->parentWidget(), editor.Panel_EDT_Example);
    // With factors of 1 a margin in design units equals the same number of pixels, which makes the
    // geometry at the end easy to follow.
    F1_Scale_Factors = {1.0f, 1.0f};
    F1_View.Design.Box.Dimension = 1;
    F1_View.Design.Box.Frame = 3;
    Live.Live_RPM = 900;
    gen->show(); // the box editor works on the shown view
    // The example's tag holds the item it stands for. Item 1 with the editor open takes the live
    // value; item 13 has no sample text and is left alone, as are tag 0 and a closed editor.
    const struct
    {
        bool open;
        int tag;
        QString text;
    } cases[] = {{true, 1, QStringLiteral("900") + F1_Unit_Text(1)},
                 {true, 13, QStringLiteral("before")},
                 {true, 0, QStringLiteral("before")},
                 {false, 1, QStringLiteral("before")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        example->setText(QStringLiteral("before"));
        F1_Set_Tag(example, c.tag);
        F1_View.F1_Editor_Open = c.open;
        F1_Refresh_Data();
        EXPECT_EQ(example->text(), c.text);
    }
    // The margin of 3 from the box being edited is applied on each side: 120 - 6 = 114 and 40 - 6
    // = 34.
    EXPECT_EQ(example->geometry(), QRect(3, 3, 114, 34));
    F1_View.F1_Editor_Open = false;
    Form_Edit = nullptr;
}

// ---- Conditions -------------------------------------------------------------------------------------

TEST_F(F1_View_Test, EachConditionShowsTheBoxWhenItsValueMatchesTheLogic)
{
    Config_Class &c = Config_Object;
    // Indexed by the condition number, so entry 0 is a placeholder that the loops below do not
    // call. The order is the numbering used in design files and must not be rearranged.
    const std::function<void(bool)> setters[17] = {
        nullptr,
        [&](bool v) { c.RPM_Virtual = v; },        [&](bool v) { c.Liambda_Sensor = v; },
        [&](bool v) { c.Sensor_OFF = v; },         [&](bool v) { c.LPG_on = v; },
        [&](bool v) { c.Level_90 = v; },           [&](bool v) { c.Level_Low = v; },
        [&](bool v) { c.GP_Buzzer = v; },          [&](bool v) { c.PG_GAS_Accident = v; },
        [&](bool v) { c.LANOS_ON_Inject = v; },    [&](bool v) { c.MAZDA_ON_Inject = v; },
        [&](bool v) { c.PG_GAS_Hot_Engine = v; },  [&](bool v) { c.Level_DIN1 = v; },
        [&](bool v) { c.GP_Pressure_High_ON = v; }, [&](bool v) { c.Petrol_Filter_ON = v; },
        [&](bool v) { Link_Engine.Link_Port_Open = v; }, [&](bool v) { Link_Connected = v; }};
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    // Boxes 1..16 with Logic False on picture boxes, 17..32 with Logic True on draw boxes.
    for (int a = 1; a <= 16; ++a) {
        // Each kind numbers its own boxes, so condition a ends up on picture box a and on draw box
        // a, although the two are added in turn.
        F1_Design_Page_Class box = Box(a * 10, 10, 8, 8);
        box.Assign_CFG = quint8(a);
        box.Logic_CFG = false;
        boxes.push_back({F1_Box_Kind::Picture, box});
        // push_back copied the box, so changing it now for the draw box leaves the picture box
        // with Logic False. For a draw box Data_GEN is the number of the shape.
        box.Logic_CFG = true;
        box.Data_GEN = 2;
        boxes.push_back({F1_Box_Kind::Draw, box});
    }
    Write_Design(boxes);
    F1_Design_Load();
    ASSERT_EQ(F1_View.Design.Picture_Boxes.Count, 16);
    for (int a = 1; a <= 16; ++a) {
        SCOPED_TRACE(a);
        // Of the two boxes with the same condition exactly one shows at a time: with value false
        // the picture box, with value true the draw box.
        for (const bool value : {false, true}) {
            setters[a](value);
            F1_Apply_Conditions();
            EXPECT_EQ(F1_Condition_Value(a), value ? 1 : 0);
            EXPECT_EQ(Controls(F1_Box_Kind::Picture, a).Panel->isHidden(), value);
            EXPECT_EQ(Controls(F1_Box_Kind::Draw, a).Panel->isHidden(), !value);
            // Switches the value off again, so the next condition is tried with this one no longer
            // set.
            setters[a](false);
        }
    }
}

TEST_F(F1_View_Test, BoxesOfTheConnectionConditionFollowTheLinkAsItComesAndGoes)
{
    F1_Design_Page_Class box = Box(10, 10, 8, 8);
    box.Assign_CFG = 16;
    box.Logic_CFG = true;
    Write_Design({{F1_Box_Kind::Picture, box}});
    Settings.F1_Design = true;
    // The link is down when the design loads, so the load itself has to evaluate the condition and
    // hide the box.
    Link_Connected = false;
    F1_Design_Load();
    ASSERT_EQ(F1_View.Design.Picture_Boxes.Count, 1);
    EXPECT_TRUE(Controls(F1_Box_Kind::Picture, 1).Panel->isHidden());

    // The flag is set before the signal, because the condition reads Link_Connected when the
    // signal arrives. The test does not call F1_Apply_Conditions; the view has to react to the
    // signal by itself.
    Link_Connected = true;
    emit Link_Connection().Connected();
    EXPECT_FALSE(Controls(F1_Box_Kind::Picture, 1).Panel->isHidden());

    Link_Connected = false;
    emit Link_Connection().Disconnected();
    EXPECT_TRUE(Controls(F1_Box_Kind::Picture, 1).Panel->isHidden());
}

TEST_F(F1_View_Test, NoConditionAndConditionsAbove16LeaveTheVisibilityAlone)
{
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    // 17 is the first number after the known conditions and 255 the largest an 8-bit field holds.
    for (const int a : {0, 17, 255}) {
        F1_Design_Page_Class box = Box(10, 10, 20, 20);
        box.Assign_CFG = quint8(a);
        box.Logic_CFG = true; // would hide it for any value 0
        boxes.push_back({F1_Box_Kind::Caption, box});
    }
    Write_Design(boxes);
    F1_Design_Load();
    ASSERT_EQ(F1_View.Design.Caption_Boxes.Count, 3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Controls(F1_Box_Kind::Caption, i).Panel->isHidden());
        // A box hidden by hand has to stay hidden. Together with the check above this shows that
        // such a box is neither hidden nor shown by the conditions.
        Controls(F1_Box_Kind::Caption, i).Panel->hide();
        F1_Apply_Conditions();
        EXPECT_TRUE(Controls(F1_Box_Kind::Caption, i).Panel->isHidden());
    }
    // -1 marks a number without a condition and differs from 0, which means a condition that is
    // not met.
    for (const int a : {0, 17, 100, 255})
        EXPECT_EQ(F1_Condition_Value(a), -1) << a;
    // The arguments are the box's logic and the value. The 2 shows that any value other than 0
    // counts as true, not just 1.
    EXPECT_TRUE(F1_Condition_Visible(false, 0));
    EXPECT_FALSE(F1_Condition_Visible(false, 1));
    EXPECT_TRUE(F1_Condition_Visible(true, 2));
    EXPECT_FALSE(F1_Condition_Visible(true, 0));
}

// ---- Shapes -----------------------------------------------------------------------------------------

TEST_F(F1_View_Test, EachShapeDrawsItsFigure)
{
    // qRgb sets full alpha, and so does pixel() for an RGB32 image, so the values can be compared
    // directly.
    const QRgb ink = qRgb(0, 0, 0), paper = qRgb(255, 255, 255);
    // Each figure is probed at a few points instead of being compared with a stored picture. Shape
    // 1 fills up to the corners, 2 is a filled ellipse and 3 only its rim, with a blank centre. 4
    // to 7 are triangles pointing up, down, left and right: shape 4 has ink at the tip (20, 5) and
    // at both ends of its base, but not beside the tip.
    const struct
    {
        int shape;
        std::vector<QPoint> inked, blank;
    } cases[] = {
        {1, {{0, 0}, {39, 39}, {20, 20}, {39, 0}}, {}},
        {2, {{20, 20}, {6, 20}, {33, 20}, {20, 6}}, {{1, 1}, {20, 2}, {38, 38}, {6, 6}}},
        {3, {{4, 20}, {35, 20}, {20, 4}, {20, 35}}, {{20, 20}, {2, 20}, {37, 20}, {10, 10}}},
        {4, {{20, 5}, {5, 37}, {35, 37}}, {{2, 5}, {37, 5}}},
        {5, {{2, 1}, {37, 1}, {20, 35}}, {{5, 35}, {35, 35}}},
        {6, {{5, 20}, {38, 3}, {38, 37}}, {{2, 2}, {2, 37}}},
        {7, {{2, 2}, {35, 20}, {2, 37}}, {{38, 2}, {38, 37}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(paper);
        F1_Draw_Shape(picture, c.shape, QColor(ink));
        for (const QPoint &p : c.inked)
            EXPECT_EQ(picture.pixel(p), ink) << p.x() << "," << p.y();
        for (const QPoint &p : c.blank)
            EXPECT_EQ(picture.pixel(p), paper) << p.x() << "," << p.y();
    }
    // Numbers outside 1 to 7 must leave the picture exactly as it was, which is checked over the
    // whole image.
    for (const int shape : {0, 8, -1}) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(paper);
        F1_Draw_Shape(picture, shape, QColor(ink));
        const QImage untouched = [&] {
            QImage i(40, 40, QImage::Format_RGB32);
            i.fill(paper);
            return i;
        }();
        EXPECT_EQ(picture, untouched) << shape;
    }
}

TEST_F(F1_View_Test, ThinLineBoxIsASolidBarInItsLineColour)
{
    F1_Scale_Factors = {1.0f, 1.0f};
    F1_Design_Page_Class box = Box(30, 40, 5, 30);
    // Shape 1 fills its whole area, so neither the white ground nor the picture file named below
    // may show.
    box.Data_GEN = 1;
    box.Color_Font = clGreen;
    box.Color_Ground = clWhite;
    box.Image = QStringLiteral("ignored.jpg");
    // Created directly from the box properties, as the editor does.
    F1_View.Design.Box = box;
    // The count is raised by hand, because the creating functions refuse a number beyond the count
    // of their table.
    F1_View.Design.Draw_Boxes.Count = 1;
    F1_New_Draw_Box(1);
    const F1_Box_Controls &controls = Controls(F1_Box_Kind::Draw, 1);
    ASSERT_NE(controls.Panel, nullptr);
    EXPECT_EQ(controls.Panel->size(), QSize(5, 30));
    // A draw box does not take over the file name; an entry here could later be read as a picture
    // to load.
    EXPECT_TRUE(F1_Hint(controls.Image).isEmpty());
    const QImage picture = Picture(controls.Image);
    ASSERT_FALSE(picture.isNull());
    // Every pixel has to have the line colour. The ASSERT stops at the first wrong one instead of
    // reporting up to 150.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(QColor(picture.pixel(x, y)), Colour(clGreen)) << x << "," << y;
}

// ---- Removal ------------------------------------------------------------------------------------

TEST_F(F1_View_Test, RemovingABoxFreesItsControlsAndRenumbersTheRest)
{
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    for (int i = 1; i <= 3; ++i) {
        F1_Design_Page_Class box = Box(10 * i, 10, 30, 20);
        box.Caption = QStringLiteral("F1_DSG_RPM");
        // The frame marks each record with its first number, so it can be recognised after the
        // others have moved up.
        box.Frame = i;
        boxes.push_back({F1_Box_Kind::Caption, box});
    }
    Write_Design(boxes);
    F1_Design_Load();
    // A QPointer turns null when its widget is deleted, which is how the test sees the release.
    // The third panel is held as a plain pointer, because it has to survive.
    QPointer<QFrame> second = Controls(F1_Box_Kind::Caption, 2).Panel;
    QPointer<QLabel> second_label = Controls(F1_Box_Kind::Caption, 2).Label;
    QFrame *third = Controls(F1_Box_Kind::Caption, 3).Panel;

    // Box 3 moves into slot 2 with its widgets and its record; they are not built anew. Slot 3 is
    // emptied, so it does not refer to the same widgets a second time.
    F1_Remove_Caption_Box(2);
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 2);
    EXPECT_EQ(Controls(F1_Box_Kind::Caption, 2).Panel, third);
    EXPECT_EQ(Controls(F1_Box_Kind::Caption, 3).Panel, nullptr);
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Records[1].Frame, 3);
    // The tags have to follow the new number, or a click on the former box 3 would select a number
    // that no longer exists. The casts give the list one common element type.
    for (QWidget *w : {static_cast<QWidget *>(third), static_cast<QWidget *>(Controls(F1_Box_Kind::Caption, 2).Image),
                       static_cast<QWidget *>(Controls(F1_Box_Kind::Caption, 2).Label)})
        EXPECT_EQ(F1_Tag(w), 2);
    // The controls are released with a deferred deletion, so the pointers turn null only once it
    // is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(second_label.isNull());

    // Numbers outside the table change nothing.
    F1_Remove_Caption_Box(0);
    // 3 was a valid number before the removal and is now one beyond the count.
    F1_Remove_Caption_Box(3);
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 2);
}

TEST_F(F1_View_Test, CreatorsRefuseNumbersOutsideTheTable)
{
    F1_View.Design.Box = Box(1, 1, 10, 10);
    // QLabel is itself a QFrame, so a recursive search would also count the labels inside the box
    // panels. Only direct children of the view are wanted.
    const qsizetype before = gen->findChildren<QFrame *>(Qt::FindDirectChildrenOnly).size();
    // One number below the first, a negative one and one above the table size of 100. All four
    // creating functions have to refuse them without leaving a stray panel on the view.
    for (const int n : {0, -1, 101}) {
        F1_New_Caption_Box(n);
        F1_New_Data_Box(n);
        F1_New_Picture_Box(n);
        F1_New_Draw_Box(n);
    }
    EXPECT_EQ(gen->findChildren<QFrame *>(Qt::FindDirectChildrenOnly).size(), before);
    for (const F1_Box_Kind kind : F1_Box_Kinds)
        EXPECT_EQ(F1_View.Design.Table(kind).Count, 0);
    // Number 100 is the last one there is.
    F1_View.Design.Picture_Boxes.Count = 100;
    // Records 1 to 99 are only counted and have no controls. Creating number 100 must not depend
    // on them, and adds exactly one panel.
    F1_New_Picture_Box(100);
    EXPECT_EQ(gen->findChildren<QFrame *>(Qt::FindDirectChildrenOnly).size(), before + 1);
    EXPECT_NE(Controls(F1_Box_Kind::Picture, 100).Panel, nullptr);
}

// ---- Clicks and the quick list ---------------------------------------------------------------------

TEST_F(F1_View_Test, GasTypeBoxOpensAndClosesTheListAndADoubleClickChoosesCng)
{
    Config_Object.LPG_on = true;
    int cng_clicks = 0;
    // The editor ticks its CNG button and stores the gas kind.
    ON_CALL(Config_Fakes().Interactive_View_Config, RadioButton_CFG_GI_CNGClick).WillByDefault([&] {
        ++cng_clicks;
        Config_Object.LPG_on = false;
    });
    // The range check shows the rows of the new gas kind; its switch on the page follows the settings.
    Settings.ERR_Indic_GEN = true;
    ASSERT_TRUE(form->CheckBox_ERR_Indic_GEN);
    // Starts opposite to the setting, so the tick found later proves that the range check was
    // shown again after the choice.
    form->CheckBox_ERR_Indic_GEN->setChecked(false);
    Write_Design({{F1_Box_Kind::Data, Data_Box(21)}});
    F1_Design_Load();
    QLabel *label = Controls(F1_Box_Kind::Data, 1).Label;
    auto *list_panel = gen->findChild<QFrame *>(QStringLiteral("Panel_Gen_F1_CFG"));
    auto *list = gen->findChild<QListWidget *>(QStringLiteral("ListBox_Gen_F1_CFG"));
    ASSERT_TRUE(label && list_panel && list);

    // The first press opens the list and records the item it belongs to; a second press on the
    // same box closes it and sets the item back to 0.
    Press(label);
    EXPECT_EQ(F1_View.F1_Quick_Item, 21);
    EXPECT_FALSE(list_panel->isHidden());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("LPG"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("CNG"));
    // Beside the box, inside the view.
    const QRect box = Controls(F1_Box_Kind::Data, 1).Panel->geometry();
    // QRect::right() is the last pixel inside the rectangle, so + 1 is the first one beside it.
    // The box at 10, 10 of 80 units starts at pixel 10 and is 82 wide, so the list begins at x =
    // 92.
    EXPECT_EQ(list_panel->pos(), QPoint(box.right() + 1, box.top()));
    EXPECT_TRUE(gen->rect().contains(list_panel->geometry()));

    Press(label);
    EXPECT_EQ(F1_View.F1_Quick_Item, 0);
    EXPECT_TRUE(list_panel->isHidden());

    Press(label);
    ASSERT_FALSE(list_panel->isHidden());
    // Emits the list's signal directly, so this covers the connection to the handler and not Qt's
    // recognition of a double click.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(cng_clicks, 1);
    EXPECT_TRUE(form->CheckBox_ERR_Indic_GEN->isChecked()) << "the range check was not shown again";
    EXPECT_FALSE(Config_Object.LPG_on);
    EXPECT_TRUE(list_panel->isHidden());
    EXPECT_EQ(F1_View.F1_Quick_Item, 0);
    // The label follows the stored gas kind without a refresh called by the test; the handler does
    // that.
    EXPECT_EQ(label->text(), QStringLiteral("CNG")); // shown at once

    // After a choice one press has to open the list again. A leftover item number would make this
    // press count as the closing one.
    Press(label);
    EXPECT_FALSE(list_panel->isHidden());
    EXPECT_EQ(F1_View.F1_Quick_Item, 21);
}

TEST_F(F1_View_Test, QuickListsHoldTheTypeNamesAndAChoiceGoesToTheConfiguration)
{
    const QStringList saved_injectors = Injector_Type_Names;
    // A short counted list with known names. Entry 0 is the count and must not appear as a choice.
    Injector_Type_Names = {QStringLiteral("2"), QStringLiteral("Rail"), QStringLiteral("Free")};
    QString selected_map;
    int divider_changes = 0;
    ON_CALL(Config_Fakes().Interactive_View_Config, MAP_Type_Select).WillByDefault([&](const QString &name) {
        selected_map = name;
        return 1;
    });
    // The page's lists of the type fields, asked by their field: they show what the view sets, and
    // the handlers store what they show.
    QString type_shown, lambda_shown, other_shown;
    // The explicit reference as return type is needed: the fake list writes through it, and a
    // deduced type would return a copy and lose the entry. A field that is neither of the two
    // known ones lands in other_shown, which has to stay empty.
    const auto shown = [&](QString Config_Class::*field) -> QString & {
        return field == &Config_Class::Inject_Type ? type_shown : field == &Config_Class::Liambda_Type ? lambda_shown : other_shown;
    };
    ON_CALL(Config_Fakes().Interactive_View_Config, Field_List_Show)
        .WillByDefault([&](QString Config_Class::*field, const QString &entry) {
            shown(field) = entry;
            return true;
        });
    ON_CALL(Config_Fakes().Interactive_View_Config, Field_List_Text).WillByDefault([&](QString Config_Class::*field) {
        return shown(field);
    });
    // The quick list for the divider is taken from the entries of this box on the page, so the box
    // is filled with 1:1 to 1:10.
    Page_Control<QComboBox>("ComboBox_CFG_DividerRPM")->clear();
    for (int i = 1; i <= 10; ++i)
        Page_Control<QComboBox>("ComboBox_CFG_DividerRPM")->addItem(QStringLiteral("1:%1").arg(i));
    ON_CALL(Config_Fakes().Interactive_View_Config, ComboBox_CFG_GI_TypeChange).WillByDefault([&] {
        Config_Object.Inject_Type = type_shown;
    });
    ON_CALL(Config_Fakes().Interactive_View_Config, ComboBox_CFG_LS_TypeChange).WillByDefault([&] {
        Config_Object.Liambda_Type = lambda_shown;
    });
    // The editor shows a chosen divider in its box, whose change stores it.
    QStringList selected_dividers;
    // Choosing an entry on the view only has to select it in the page's box. The divider is stored
    // by the change handler faked below, from what that box then shows.
    ON_CALL(Config_Fakes().Interactive_View_Config, RPM_Divider_Select).WillByDefault([&](const QString &entry) {
        selected_dividers << entry;
        auto *box = Page_Control<QComboBox>("ComboBox_CFG_DividerRPM");
        box->setCurrentIndex(box->findText(entry));
    });
    ON_CALL(Fake_Calibration().Calibration_Main_Window, RPM_Divider_Changed).WillByDefault([&] {
        ++divider_changes;
        Config_Object.RPM_Source = Page_Control<QComboBox>("ComboBox_CFG_DividerRPM")->currentText();
    });
    // These become data boxes 1 to 4, which is how they are addressed below: injector type,
    // divider, lambda type and map type.
    Write_Design({{F1_Box_Kind::Data, Data_Box(19)}, {F1_Box_Kind::Data, Data_Box(23)}, {F1_Box_Kind::Data, Data_Box(22)},
                  {F1_Box_Kind::Data, Data_Box(25)}});
    F1_Design_Load();
    auto *list = gen->findChild<QListWidget *>(QStringLiteral("ListBox_Gen_F1_CFG"));
    ASSERT_NE(list, nullptr);
    const auto texts = [&] {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    };

    Press(Controls(F1_Box_Kind::Data, 1).Label);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("Rail"), QStringLiteral("Free")}));
    // Rows of the list count from 0 and do not include the count entry, so row 1 is "Free".
    ListBox_Gen_F1_CFGDblClick(1);
    EXPECT_EQ(Config_Object.Inject_Type, QStringLiteral("Free"));
    EXPECT_EQ(F1_Item_Text(19), QStringLiteral("Free")) << "the box shows the page's choice";

    Press(Controls(F1_Box_Kind::Data, 2).Label);
    EXPECT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(9)->text(), QStringLiteral("1:10"));
    // Row 3 is "1:4". The choice has to arrive once in the page's box and once in the change
    // handler; a second call would store it twice.
    ListBox_Gen_F1_CFGDblClick(3);
    EXPECT_EQ(Config_Object.RPM_Source, QStringLiteral("1:4"));
    EXPECT_EQ(selected_dividers, QStringList{QStringLiteral("1:4")});
    EXPECT_EQ(divider_changes, 1);

    Press(Controls(F1_Box_Kind::Data, 3).Label);
    EXPECT_EQ(texts(), Counted_Array_Tail(LS_Type_Names));
    ListBox_Gen_F1_CFGDblClick(1);
    // Row 1 of the list is entry 2 of the counted array, because entry 0 holds the count.
    EXPECT_EQ(Config_Object.Liambda_Type, LS_Type_Names.at(2));
    EXPECT_EQ(F1_Item_Text(22), LS_Type_Names.at(2));

    Press(Controls(F1_Box_Kind::Data, 4).Label);
    ListBox_Gen_F1_CFGDblClick(0); // an empty list: nothing to choose
    EXPECT_TRUE(selected_map.isEmpty());
    EXPECT_TRUE(other_shown.isEmpty()) << "no other list asked";
    // The name list is a program-wide global that TearDown does not restore.
    Injector_Type_Names = saved_injectors;
}

TEST_F(F1_View_Test, DataBoxClicksGoToTheIndicatorHandlersAndSomeItemsTakeNone)
{
    // Records every group the click handlers ask for, so an unwanted or repeated call shows up as
    // well as a missing one.
    std::vector<int> groups;
    ON_CALL(Config_Fakes().Config_Indicators, CFG_Group_Show).WillByDefault([&](std::uint8_t g) { groups.push_back(g); });
    Write_Design({{F1_Box_Kind::Data, Data_Box(1)},
                  {F1_Box_Kind::Data, Data_Box(4)},
                  {F1_Box_Kind::Data, Data_Box(6)},
                  {F1_Box_Kind::Data, Data_Box(15)},
                  {F1_Box_Kind::Data, Data_Box(2)}});
    F1_Design_Load();
    // The first number is the box, not the item: box 5 carries item 2 and leads to group 19. Boxes
    // 3 and 4 carry items 6 and 15, for which no group is shown.
    const struct
    {
        int box;
        std::vector<int> groups; // right click
    } cases[] = {{1, {11}}, {2, {16}}, {3, {}}, {4, {}}, {5, {19}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        groups.clear();
        Press(Controls(F1_Box_Kind::Data, c.box).Label, Qt::RightButton);
        EXPECT_EQ(groups, c.groups);
        // The click is noted as the selected box even when its item has no handler.
        EXPECT_EQ(F1_View.F1_Selected_Index, c.box);
        EXPECT_EQ(F1_View.F1_Quick_Item, 0);
    }

    // In the designer's mode a data box's click belongs to the designer.
    Settings.F1_Designer_On = true;
    // Cleared after the earlier clicks, so the designer's mode starts without a selection.
    F1_View.F1_Selected_Index = 0;
    groups.clear();
    Press(Controls(F1_Box_Kind::Data, 1).Label, Qt::RightButton);
    EXPECT_TRUE(groups.empty());
}

// ---- Design on the window: load and save ---------------------------------------------------------

TEST_F(F1_View_Test, DesignPathFollowsTheModelAndTheMapSuffix)
{
    EXPECT_EQ(F1_Design_Path(), dir.path() + QStringLiteral("/Design/F1_Design_KB.ini"));
    // The suffix is joined with an underscore, and without a suffix the underscore is left out
    // too. An empty model code still gives a complete name, F1_Design_.ini.
    Config_Editor_Data.F1_Map_Suffix = QStringLiteral("Map10");
    EXPECT_EQ(F1_Design_Path(), dir.path() + QStringLiteral("/Design/F1_Design_KB_Map10.ini"));
    // This fixture does not reset Config_Editor_Data, so the suffix is cleared here; the model
    // code below is restored by TearDown.
    Config_Editor_Data.F1_Map_Suffix.clear();
    FW_Ident.FW_Model_Code.clear();
    EXPECT_EQ(F1_Design_Path(), dir.path() + QStringLiteral("/Design/F1_Design_.ini"));
}

TEST_F(F1_View_Test, PositionsSurviveALoadAndASaveWithinOneDesignUnit)
{
    F1_Design_Page_Class caption = Box(411, 100, 200, 40);
    caption.Caption = QStringLiteral("F1_DSG_Gas");
    F1_Design_Page_Class data = Data_Box(5);
    data.Caption = QStringLiteral("F1_DSG_Lambda");
    Write_Design({{F1_Box_Kind::Caption, caption}, {F1_Box_Kind::Data, data}});
    // Added after the design was written. The view does not know this key, and the save further
    // down has to leave it in the file.
    Write_Raw({{QStringLiteral("My_Own_Key"), QStringLiteral("stays")}});
    // Replaces the scale of the view before the load, since the boxes are placed with the factors
    // valid at that moment: 411 * 1.3 = 534.3 gives 534, and 100 * 1.3 gives 130.
    F1_Scale_Factors = {1.3f, 1.3f};
    F1_Design_Load();
    QFrame *panel = Controls(F1_Box_Kind::Caption, 1).Panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->x(), 534);
    EXPECT_EQ(panel->y(), 130);

    // The designer moved the box by a pixel; the rest keeps its place.
    panel->move(535, 130);
    // Design.Box is the working copy that the editor also uses, so a save must leave it as it was.
    const F1_Design_Page_Class before = F1_View.Design.Box;
    QString error;
    ASSERT_TRUE(F1_Design_Save(&error)) << error.toStdString();
    EXPECT_EQ(F1_View.Design.Box, before);

    F1_Design_Model saved;
    ASSERT_TRUE(F1_Design_Load(Design_File(), saved));
    // 535 / 1.3 = 411.5, and with 0.5 added and the fraction cut off this is 412. Top and width
    // were not changed and keep their values.
    EXPECT_EQ(saved.Caption_Boxes.Records[0].Left, 412); // 535 / 1.3 + 0.5
    EXPECT_EQ(saved.Caption_Boxes.Records[0].Top, 100);
    EXPECT_EQ(saved.Caption_Boxes.Records[0].Width, 200);
    EXPECT_EQ(saved.Caption_Boxes.Records[0].Caption_Hint, QStringLiteral("F1_DSG_Gas"));
    EXPECT_EQ(saved.Data_Boxes.Records[0].Data_GEN, 5);
    ASSERT_TRUE(PRM_Load(Design_File()));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("My_Own_Key")).value_or(QString()), QStringLiteral("stays"));
    PRM_Free();

    // Back at the first pixel: 534 / 1.3 = 410.8, which rounds to 411 again.
    panel->move(534, 130);
    ASSERT_TRUE(F1_Design_Save(&error));
    ASSERT_TRUE(F1_Design_Load(Design_File(), saved));
    EXPECT_EQ(saved.Caption_Boxes.Records[0].Left, 411);
}

// At the view's own scale (800 / 772 across) a design value goes to pixels truncated and a pixel
// back to design rounded: read back from the pixels, most places would lose a unit at every save.
TEST_F(F1_View_Test, UntouchedObjectsKeepTheirDesignUnitsThroughSavesAndRescales)
{
    // Five boxes of each kind with uneven places and sizes, so that many of them have a fraction
    // to lose. For example 411 * 800 / 772 = 425.9 is shown at 425, and 425 * 772 / 800 = 410.1
    // would come back as 410.
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    for (const F1_Box_Kind kind : F1_Box_Kinds)
        for (int i = 0; i < 5; ++i)
            boxes.push_back({kind, Box(411 + 37 * i, 101 + 23 * i, 153 + 11 * i, 27 + 7 * i)});
    Write_Design(boxes, {1, 3, 8});
    // The reference is read back from the file rather than kept from memory, so both sides of the
    // comparison have gone through the same reading.
    F1_Design_Model written;
    ASSERT_TRUE(F1_Design_Load(Design_File(), written));
    F1_Design_Load();

    const auto expect_as_written = [&](const char *when) {
        SCOPED_TRACE(when);
        F1_Design_Model saved;
        ASSERT_TRUE(F1_Design_Load(Design_File(), saved));
        for (const F1_Box_Kind kind : F1_Box_Kinds)
            for (int i = 0; i < written.Table(kind).Count; ++i) {
                SCOPED_TRACE(F1_Box_Prefix(kind).toStdString() + std::to_string(i + 1));
                // Compares whole records, so a save that changes a colour, caption or condition
                // fails here as well as one that shifts a place.
                EXPECT_EQ(saved.Table(kind).Records[i], written.Table(kind).Records[i]);
            }
        for (int n = 1; n <= F1_Widget_Count; ++n) {
            SCOPED_TRACE(n);
            const F1_Design_Page_Class &a = saved.Widget_Place[n - 1], &b = written.Widget_Place[n - 1];
            EXPECT_EQ(QRect(a.Left, a.Top, a.Width, a.Height), QRect(b.Left, b.Top, b.Width, b.Height));
        }
    };
    QString error;
    // Two saves in a row, because a loss by rounding adds up from one save to the next.
    for (const char *when : {"first save", "second save"}) {
        ASSERT_TRUE(F1_Design_Save(&error)) << error.toStdString();
        expect_as_written(when);
    }
    // The window is rescaled (the boxes go with the main window's panel) and back again.
    for (const int percent : {130, 77, 100}) {
        GEN_Scale_Panel(form->Panel_Orvix, percent);
        F1_Scale_Update();
        ASSERT_TRUE(F1_Design_Save(&error)) << error.toStdString();
        expect_as_written(percent == 130 ? "at 130 %" : percent == 77 ? "at 77 %" : "back at 100 %");
    }
}

// A moved or resized object is stored as the design values that show at its new pixels, and stays
// there at the next save.
TEST_F(F1_View_Test, AMovedObjectIsStoredAtTheDesignValueOfItsPixels)
{
    Write_Design({{F1_Box_Kind::Picture, Box(411, 101, 153, 27)}}, {8});
    F1_Design_Load();
    QFrame *panel = Controls(F1_Box_Kind::Picture, 1).Panel;
    ASSERT_NE(panel, nullptr);
    // Moves and widens the panel but leaves its height, so one record holds both values to be
    // recomputed and one to be kept.
    panel->setGeometry(panel->x() + 7, panel->y() - 3, panel->width() + 5, panel->height());
    const QRect moved = panel->geometry();
    QWidget *widget = F1_Widget_Panel(8);
    ASSERT_NE(widget, nullptr);
    widget->move(widget->x() + 9, widget->y());
    const QPoint widget_at = widget->pos();
    QString error;
    // The second save follows without another move. It has to take the stored values as they are
    // and not derive them once more.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(F1_Design_Save(&error)) << error.toStdString();
        F1_Design_Model saved;
        ASSERT_TRUE(F1_Design_Load(Design_File(), saved));
        const F1_Box_Record &r = saved.Picture_Boxes.Records[0];
        // Compared in pixels and not in units: the stored value has to show the box exactly where
        // it was dropped, whichever unit that takes.
        EXPECT_EQ(F1_To_Pixels(r.Left, F1_Scale_Factors.X), moved.x());
        EXPECT_EQ(F1_To_Pixels(r.Top, F1_Scale_Factors.Y), moved.y());
        EXPECT_EQ(F1_To_Pixels(r.Width, F1_Scale_Factors.X), moved.width());
        // 27 units are 29.8 pixels, shown as 29, and 29 pixels alone would round back to 26. The
        // 27 can only come from the design that was loaded.
        EXPECT_EQ(r.Height, 27); // not resized that way
        const F1_Design_Page_Class &w = saved.Widget_Place[7];
        EXPECT_EQ(F1_To_Pixels(w.Left, F1_Scale_Factors.X), widget_at.x());
        // Widget 8 was written with Top 80 and moved sideways only.
        EXPECT_EQ(w.Top, 80);
    }
}

TEST_F(F1_View_Test, ADesignWithoutStandardWidgetKeysHasNoWidgets)
{
    Write_Design({}, {3, 8});
    F1_Design_Load();
    EXPECT_TRUE(F1_View.Design.F1_Widget_Present[2]);
    EXPECT_TRUE(F1_View.Design.F1_Widget_Present[7]);
    // Written over the same file. The keys of widgets 3 and 8 have to disappear from it, or the
    // second load would still find them.
    Write_Design({{F1_Box_Kind::Caption, Box(1, 1, 10, 10)}});
    F1_Design_Load();
    for (int n = 1; n <= F1_Widget_Count; ++n)
        EXPECT_FALSE(F1_View.Design.F1_Widget_Present[n - 1]) << n;
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 1);
}

TEST_F(F1_View_Test, ANewDesignReplacesTheBoxesOfTheOldOne)
{
    Write_Design({{F1_Box_Kind::Caption, Box(1, 1, 10, 10)}, {F1_Box_Kind::Picture, Box(5, 5, 10, 10)}});
    F1_Design_Load();
    // Held as a QPointer, so it can be seen that the old panel was really deleted and not just
    // dropped from the table.
    QPointer<QFrame> old_panel = Controls(F1_Box_Kind::Picture, 1).Panel;
    // The new design has a single box of another kind, so anything left of the caption and picture
    // boxes belongs to the old one.
    Write_Design({{F1_Box_Kind::Draw, Box(1, 1, 10, 10)}});
    F1_Design_Load();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old_panel.isNull());
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 0);
    EXPECT_EQ(F1_View.Design.Picture_Boxes.Count, 0);
    EXPECT_EQ(F1_View.Design.Draw_Boxes.Count, 1);
    EXPECT_EQ(Controls(F1_Box_Kind::Picture, 1).Panel, nullptr);
}

// A controller without a design of its own: the view says so in place of the design of the one
// before, and the user's choice of the view is kept (and stored so at shutdown).
TEST_F(F1_View_Test, AMissingDesignIsNamedOnTheViewAndTheViewStaysChosen)
{
    Write_Design({{F1_Box_Kind::Caption, Box(1, 1, 10, 10)}}, {8});
    F1_Design_Load();
    ASSERT_FALSE(gen->isHidden());
    QPointer<QFrame> panel = Controls(F1_Box_Kind::Caption, 1).Panel;
    // Looked up afresh each time, because the label may not exist before a design is missing for
    // the first time.
    const auto note = [this] { return gen->findChild<QLabel *>(QStringLiteral("Label_Gen_F1_Missing")); };
    EXPECT_TRUE(note() == nullptr || note()->isHidden());

    // Only the file for KB was written, so the path for KD leads nowhere.
    FW_Ident.FW_Model_Code = QStringLiteral("KD"); // no design for this one
    F1_Design_Load();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Settings.F1_Design);
    EXPECT_FALSE(gen->isHidden());
    ASSERT_NE(note(), nullptr);
    EXPECT_FALSE(note()->isHidden());
    EXPECT_TRUE(note()->text().contains(QStringLiteral("F1_Design_KD.ini")));
    EXPECT_TRUE(note()->text().startsWith(LNG_English(QStringLiteral("F1_MSG_Design_Missing"))));
    // Any text starts with an empty one, so the check above means something only if the message
    // exists.
    EXPECT_FALSE(LNG_English(QStringLiteral("F1_MSG_Design_Missing")).isEmpty());
    EXPECT_TRUE(gen->rect().contains(note()->geometry()));
    // The height the wrapped text needs at the label's width has to fit into the label, since the
    // file path can make the note several lines long.
    EXPECT_LE(note()->heightForWidth(note()->width()), note()->height()) << "the whole note shows";
    if (const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR"); !out.isEmpty()) {
        QDir().mkpath(out);
        EXPECT_TRUE(gen->grab().save(out + QStringLiteral("/design_missing.png")));
    }
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 0);
    // The panel of a standard widget stays in existence and is only hidden, unlike the boxes,
    // which are deleted.
    EXPECT_TRUE(F1_Widget_Panel(8)->isHidden());

    // A controller with a design again: the design, no note.
    FW_Ident.FW_Model_Code = QStringLiteral("KB");
    // The same path back: the note has to go, and the box and widget 8 have to return from the
    // file.
    F1_Design_Load();
    EXPECT_TRUE(note()->isHidden());
    EXPECT_EQ(F1_View.Design.Caption_Boxes.Count, 1);
    EXPECT_FALSE(F1_Widget_Panel(8)->isHidden());
}

TEST_F(F1_View_Test, AViewThatIsOffOrOnAnotherPageStaysHiddenAfterALoad)
{
    Write_Design({});
    // One case for each reason to stay hidden: the view switched off while on page 0, and the view
    // switched on but another page chosen.
    for (const auto &[on, page] : {std::pair{false, 0}, std::pair{true, 2}}) {
        Settings.F1_Design = on;
        Settings.Page_Number = page;
        // Shown first, so that the load itself has to hide the view.
        gen->show();
        F1_Design_Load();
        EXPECT_TRUE(gen->isHidden()) << on << page;
    }
}

TEST_F(F1_View_Test, ASaveThatCannotWriteSaysSoAndWhy)
{
    // A file where the Design folder should be.
    QFile blocker(dir.path() + QStringLiteral("/Design"));
    // Opening for writing creates an empty file. A folder of the same name can then not be made,
    // so the save has no place to write to.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    F1_View.Design.Box = Box(1, 1, 10, 10);
    F1_View.Design.Caption_Boxes.Count = 1;
    // Gives the save a box with real controls, so the failure comes from writing and not from an
    // empty design.
    F1_New_Caption_Box(1);
    QString error;
    EXPECT_FALSE(F1_Design_Save(&error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- Pictures and nonsense in the file -------------------------------------------------------------

TEST_F(F1_View_Test, APictureIsTakenOnlyAsAPlainFileOfThePictureFolder)
{
    // An uneven size of 32 by 16 lets the test tell the picture from a fill, which would have the
    // size of the box.
    QImage jpeg(32, 16, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    ASSERT_TRUE(jpeg.save(Config_F1_Dir + QStringLiteral("tank.jpg"), "JPG"));
    ASSERT_TRUE(jpeg.save(dir.path() + QStringLiteral("/outside.jpg"), "JPG"));
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    // A valid name, a path out of the folder, a missing file and no name. The file behind
    // ../outside.jpg does exist, so it is refused for its path and not because it cannot be found.
    for (const char *name : {"tank.jpg", "../outside.jpg", "missing.jpg", ""}) {
        F1_Design_Page_Class box = Box(10, 10, 50, 50);
        box.Image = QLatin1String(name);
        boxes.push_back({F1_Box_Kind::Picture, box});
    }
    Write_Raw({{QStringLiteral("Design_Panel_Color"), QStringLiteral("$00C0FFEE")}});
    Write_Design(boxes);
    // Written after the boxes, so this is the panel colour the load finds, and the one the three
    // boxes without a picture are filled with.
    Write_Raw({{QStringLiteral("Design_Panel_Color"), QStringLiteral("$0000C3F8")}});
    F1_Design_Load();
    ASSERT_EQ(F1_View.Design.Picture_Boxes.Count, 4);
    EXPECT_EQ(Controls(F1_Box_Kind::Picture, 1).Image->pixmap().size(), QSize(32, 16));
    for (int i = 2; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const QImage filled = Picture(Controls(F1_Box_Kind::Picture, i).Image);
        EXPECT_EQ(QColor(filled.pixel(filled.width() / 2, filled.height() / 2)), Colour(0x0000C3F8));
    }
    // The name from the design stays on the control although the picture was not read.
    EXPECT_EQ(F1_Hint(Controls(F1_Box_Kind::Picture, 2).Image), QStringLiteral("../outside.jpg"));
    EXPECT_EQ(gen->palette().color(QPalette::Window), Colour(0x0000C3F8));
}

// While the program starts, the view's pictures are read after the main window's first paint, as
// they would have been read at once; a box given another bitmap meanwhile (a draw box) keeps it.
TEST_F(F1_View_Test, PicturesReadWhileStartingComeAfterTheFirstPaintAsReadAtOnce)
{
    QImage jpeg(32, 16, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    ASSERT_TRUE(jpeg.save(Config_F1_Dir + QStringLiteral("tank.jpg"), "JPG"));
    F1_Design_Page_Class picture = Box(10, 10, 50, 50);
    picture.Image = QStringLiteral("tank.jpg");
    F1_Design_Page_Class broken = Box(70, 10, 50, 50);
    broken.Image = QStringLiteral("broken.jpg");
    // An existing but empty file. It passes a check for existence and fails only when it is
    // decoded, so it takes another path than a missing one.
    ASSERT_TRUE(QFile(Config_F1_Dir + QStringLiteral("broken.jpg")).open(QIODevice::WriteOnly));
    Write_Raw({{QStringLiteral("Design_Panel_Color"), QStringLiteral("$0000C3F8")}});
    Write_Design({{F1_Box_Kind::Picture, picture}, {F1_Box_Kind::Picture, broken}});
    // The first load runs without any waiting and gives the pictures that the deferred load is
    // compared with later.
    F1_Design_Load();
    const QImage at_once = Picture(Controls(F1_Box_Kind::Picture, 1).Image);
    const QImage broken_at_once = Picture(Controls(F1_Box_Kind::Picture, 2).Image);
    ASSERT_EQ(at_once.size(), QSize(32, 16));

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    // From here on reading pictures is put off until the first paint, so the boxes of the next
    // load have no pixmap yet.
    deferral.Begin();
    F1_Design_Load();
    QLabel *image = Controls(F1_Box_Kind::Picture, 1).Image;
    QLabel *broken_image = Controls(F1_Box_Kind::Picture, 2).Image;
    EXPECT_TRUE(image->pixmap().isNull()) << "read before the first paint";
    EXPECT_TRUE(broken_image->pixmap().isNull());
    // A bitmap given meanwhile stays.
    QLabel *drawn = new QLabel(gen);
    // F1_Load_Picture gets only the label and takes the file name from its hint, so the hint has
    // to be set first. The fill that follows arrives while this read is still waiting.
    F1_Set_Hint(drawn, QStringLiteral("tank.jpg"));
    F1_Load_Picture(drawn);
    F1_Fill_Picture(drawn, 0x000000FF);
    // The cache key changes when a label gets another pixmap, so an equal key later shows that the
    // waiting read did not replace this one.
    const qint64 drawn_key = drawn->pixmap().cacheKey();

    // With no window to watch there is no paint to wait for, and the waiting work runs within this
    // call.
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(Picture(image), at_once);
    EXPECT_EQ(Picture(broken_image), broken_at_once);
    EXPECT_EQ(drawn->pixmap().cacheKey(), drawn_key);
}

// While the program starts with the view off, its design is not read before the main window's
// first paint, nor after it while the view stays off: it is read once (for several requests) when
// the view is first switched on, with the injector rows of the design's injector widgets, which the
// injector panels built meanwhile did not get; with the view on it is read at once.
TEST_F(F1_View_Test, WhileStartingWithTheViewOffTheDesignIsReadWhenTheViewIsSwitchedOn)
{
    Write_Design({{F1_Box_Kind::Data, Data_Box(13)}}, {1, 2});
    Settings.Port_Name = QStringLiteral("COM7");
    auto &view_config = Config_Fakes().Interactive_View_Config;
    Startup_Deferral &deferral = Startup_Deferral::Instance();

    // The setting and the menu entry are both switched off, so they agree as they would after a
    // real start.
    Settings.F1_Design = false;
    form->Menu_View_Interactive->setChecked(false);
    deferral.Begin();
    EXPECT_CALL(view_config, F1_Gas_Injectors_Build()).Times(0);
    EXPECT_CALL(view_config, F1_Petrol_Injectors_Build()).Times(0);
    // Requested twice on purpose: the two requests have to lead to a single read later.
    F1_Design_Load();
    F1_Design_Load();
    EXPECT_EQ(F1_View.Design.Data_Boxes.Count, 0) << "read before the first paint";
    EXPECT_FALSE(F1_View.Design.F1_Widget_Present[0]);
    // Ends the waiting with the view still off. The design must not be read now either, so the
    // tables stay empty.
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(F1_View.Design.Data_Boxes.Count, 0) << "read with the view off";
    EXPECT_FALSE(F1_View.Design.F1_Widget_Present[0]);
    // Closes the phase in which no call is allowed; the expectation of one call each that follows
    // would otherwise overlap with it.
    testing::Mock::VerifyAndClearExpectations(&view_config);

    EXPECT_CALL(view_config, F1_Gas_Injectors_Build()).Times(1);
    EXPECT_CALL(view_config, F1_Petrol_Injectors_Build()).Times(1);
    // A click on a checkable menu entry changes its state before the handler runs, so the test
    // does the same before it calls the handler.
    form->Menu_View_Interactive->setChecked(true);
    Menu_View_InteractiveClick();
    EXPECT_FALSE(gen->isHidden());
    EXPECT_EQ(F1_View.Design.Data_Boxes.Count, 1);
    // Its boxes show what they show, without waiting for a status reply.
    ASSERT_NE(Controls(F1_Box_Kind::Data, 1).Label, nullptr);
    // The refresh has not been called in this test, so the text has to come from switching the
    // view on.
    EXPECT_EQ(Controls(F1_Box_Kind::Data, 1).Label->text(), QStringLiteral("COM7"));
    EXPECT_TRUE(F1_View.Design.F1_Widget_Present[0]);
    EXPECT_TRUE(F1_View.Design.F1_Widget_Present[1]);
    testing::Mock::VerifyAndClearExpectations(&view_config);

    // The view on: what shows first is read before the first paint.
    Write_Design({{F1_Box_Kind::Data, Data_Box(1)}, {F1_Box_Kind::Data, Data_Box(2)}});
    Settings.F1_Design = true;
    deferral.Begin();
    F1_Design_Load();
    // Checked before the release: with the view on, the load has to be complete while the start is
    // still going on.
    EXPECT_EQ(F1_View.Design.Data_Boxes.Count, 2);
    // The deferral is a single object shared by all tests, so it must not be left waiting.
    deferral.Release();
}

// A box's text is fitted from the view's font size in points, also once the window's rescale has
// given the view its font in pixels: a design read after the rescale (the view switched on later,
// a controller identified) looks as one read before it.
TEST_F(F1_View_Test, BoxesReadAfterTheRescaleLookAsThoseReadBefore)
{
    // Several heights, because the font is chosen to fit the box, and a difference between the two
    // ways may show at some sizes only.
    for (const int height : {14, 16, 18, 20, 24}) {
        SCOPED_TRACE(height);
        F1_Design_Page_Class box = Data_Box(1);
        box.Height = height;
        Write_Design({{F1_Box_Kind::Data, box}});
        QFont points = gen->font();
        // The previous round left the view's font in pixels, so each round first gives it back a
        // size in points.
        points.setPointSize(9);
        gen->setFont(points);
        F1_Design_Load();
        ASSERT_NE(Controls(F1_Box_Kind::Data, 1).Label, nullptr);
        const int before = Controls(F1_Box_Kind::Data, 1).Label->font().pointSize();
        // A font without a size in points reports -1, and two labels that both report -1 would
        // compare as equal below.
        ASSERT_GT(before, 0);

        QFont pixels = gen->font();
        // The same size expressed in pixels: at 96 dots per inch, 9 points are 9 * 96 / 72 = 12
        // pixels.
        pixels.setPixelSize(qRound(9 * gen->logicalDpiY() / 72.0));
        gen->setFont(pixels);
        F1_Design_Load();
        ASSERT_NE(Controls(F1_Box_Kind::Data, 1).Label, nullptr);
        EXPECT_EQ(Controls(F1_Box_Kind::Data, 1).Label->font().pointSize(), before);
    }
}

// The view's "D" key shows the column's button as it is, also when the button is set without a
// click (as the start and the controller's switches set it).
TEST_F(F1_View_Test, DiagramKeyFollowsTheColumnButtonHoweverItIsSet)
{
    Write_Design({}, {5});
    // Set before the load, so the load itself has to show the key in the state the button already
    // has.
    form->Button_GEN_ID->setChecked(false);
    F1_Design_Load();
    QWidget *down = gen->findChild<QWidget *>(QStringLiteral("Image_Gen_F1_Btn_D_Down"));
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->isHidden());
    // setChecked emits toggled but not clicked, so a view connected to the click alone would miss
    // this change.
    form->Button_GEN_ID->setChecked(true);
    EXPECT_FALSE(down->isHidden());
    form->Button_GEN_ID->setChecked(false);
    EXPECT_TRUE(down->isHidden());
}

TEST_F(F1_View_Test, NonsenseInTheFileNeitherCrashesNorDrawsOutsideTheView)
{
    Write_Raw({{QStringLiteral("Data_Box_Number"), QStringLiteral("500")},
               {QStringLiteral("Draw_Box_Number"), QStringLiteral("2")},
               {QStringLiteral("Draw_1_Width"), QStringLiteral("-40")},
               {QStringLiteral("Draw_1_Height"), QStringLiteral("2000000000")},
               {QStringLiteral("Draw_1_Top"), QStringLiteral("-2000000000")},
               {QStringLiteral("Draw_1_Data_GEN"), QStringLiteral("3")},
               {QStringLiteral("Draw_2_Data_GEN"), QStringLiteral("99")},
               {QStringLiteral("Draw_2_Frame"), QStringLiteral("-7")},
               {QStringLiteral("Data_1_Frame"), QStringLiteral("-3")},
               {QStringLiteral("Data_1_Data_GEN"), QStringLiteral("-5")}});
    F1_Design_Load();
    // The file asks for 500 boxes and the table holds 100. The last one has controls although the
    // file holds no keys for it.
    EXPECT_EQ(F1_View.Design.Data_Boxes.Count, 100);
    EXPECT_NE(Controls(F1_Box_Kind::Data, 100).Panel, nullptr);
    const F1_Box_Controls &draw = Controls(F1_Box_Kind::Draw, 1);
    ASSERT_NE(draw.Panel, nullptr);
    // A negative width becomes 0. The height of 2000000000 is cut down, and the bitmap, which
    // takes memory for each pixel, stays within the size of the view.
    EXPECT_EQ(draw.Panel->width(), 0);
    EXPECT_LE(draw.Panel->height(), 16384);
    const QSize bitmap = draw.Image->pixmap().size();
    EXPECT_LE(bitmap.width(), gen->width());
    EXPECT_LE(bitmap.height(), gen->height());
    // The margin is taken as an unsigned 16-bit number, so -3 counts as 65533 and uses up the
    // whole box.
    EXPECT_EQ(Controls(F1_Box_Kind::Data, 1).Label->width(), 0); // a negative margin leaves no room
    // Refresh, conditions and save each walk over all the boxes, including those with unknown
    // items and shapes, and have to get through them.
    F1_Refresh_Data();
    F1_Apply_Conditions();
    QString error;
    EXPECT_TRUE(F1_Design_Save(&error)) << error.toStdString();
}

// A design that asks for thousands of boxes of a thousand million units, each with a large picture:
// the tables hold 100 boxes, and no box, picture or bitmap on the view is larger than the view.
TEST_F(F1_View_Test, AHostileDesignMakesNothingLargerThanTheView)
{
    // 3000 by 2000 pixels is larger than the view in both directions, so reading it at full size
    // would break the limits checked below.
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    ASSERT_TRUE(large.save(Config_F1_Dir + QStringLiteral("large.jpg"), "JPG"));
    std::vector<std::pair<QString, QString>> keys;
    for (const char *prefix : {"Caption_", "Data_", "Image_", "Draw_"}) {
        const QString p = QLatin1String(prefix);
        // Asks for 5000 boxes of every kind, while only the first three of each get sizes and a
        // picture; the others are built from defaults.
        keys.push_back({p + QStringLiteral("Box_Number"), QStringLiteral("5000")});
        for (int i = 1; i <= 3; ++i) {
            const QString n = p + QString::number(i);
            keys.push_back({n + QStringLiteral("_Width"), QStringLiteral("1000000000")});
            keys.push_back({n + QStringLiteral("_Height"), QStringLiteral("1000000000")});
            keys.push_back({n + QStringLiteral("_Image"), QStringLiteral("large.jpg")});
            // The same number means the elliptical shape for a draw box and item 2 for a data box,
            // so both kinds have something to show.
            keys.push_back({n + QStringLiteral("_Data_GEN"), QStringLiteral("2")});
        }
    }
    Write_Raw(keys);
    F1_Design_Load();
    // The view itself is the limit for every box, so the check also holds if the size of the
    // window changes.
    const QSize view = gen->size();
    ASSERT_GT(view.width(), 0);
    for (const F1_Box_Kind kind : F1_Box_Kinds) {
        EXPECT_EQ(F1_View.Design.Table(kind).Count, 100);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(F1_Box_Prefix(kind).toStdString() + std::to_string(i));
            const F1_Box_Controls &box = Controls(kind, i);
            ASSERT_NE(box.Panel, nullptr);
            EXPECT_LE(box.Panel->width(), view.width());
            EXPECT_LE(box.Panel->height(), view.height());
            ASSERT_NE(box.Image, nullptr);
            // The picture itself is 2 units larger than its box on each side, no more.
            EXPECT_LE(box.Image->width(), view.width() + 8);
            // Two units on both sides are 4 units, about 4.4 pixels at the larger of the two
            // factors, so 8 leaves room for rounding.
            EXPECT_LE(box.Image->height(), view.height() + 8);
            const QSize bitmap = box.Image->pixmap().size();
            EXPECT_LE(bitmap.width(), view.width());
            EXPECT_LE(bitmap.height(), view.height());
        }
    }
    // The picture of a box that fits is read at its own size.
    F1_Design_Page_Class small = Box(10, 10, 50, 50);
    small.Image = QStringLiteral("large.jpg");
    Write_Design({{F1_Box_Kind::Picture, small}});
    F1_Design_Load();
    const QSize read = Controls(F1_Box_Kind::Picture, 1).Image->pixmap().size();
    // The 3000 by 2000 picture has to come out no larger than the view and still in its proportion
    // of 3 to 2: a width of 744, for example, goes with a height of 496. The tolerance of 1 covers
    // the whole-number division.
    EXPECT_LE(read.width(), view.width());
    EXPECT_NEAR(read.width() * 2000 / 3000, read.height(), 1);
}

// Every controller model, also with a Map10 sensor, finds its design in the program folder; with
// ORVIX_XVFB_SHOT_DIR set, a picture of each (map10_<model>.png).
TEST_F(F1_View_Test, EveryModelWithAMap10SensorHasAStockDesign)
{
    // Leaves the temporary folder for the program folder named by the build, since this test is
    // about the designs delivered there. It only reads them, and TearDown restores both paths.
    Program_Dir = QStringLiteral(ORVIX_PROGRAM_DIR);
    Config_F1_Dir = Program_Dir + QStringLiteral("/Config_F1/");
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        // Fixes the size of the work area before the window is shown, so the pictures do not
        // depend on the screen of the machine.
        Main_Work_Area_Fix(QRect(0, 0, 1280, 1000));
        form->show();
    }
    Config_Editor_Data.F1_Map_Suffix = QStringLiteral("Map10");
    for (const char *model : {"KA", "KB", "KC", "KD", "BVf4", "BVf6", "BVf8"}) {
        SCOPED_TRACE(model);
        FW_Ident.FW_Model_Code = QLatin1String(model);
        // A missing file ends the test here with its path. Without this check the load would show
        // the note for a missing design and the later checks would fail less clearly.
        ASSERT_TRUE(QFileInfo::exists(F1_Design_Path())) << F1_Design_Path().toStdString();
        F1_Design_Load();
        EXPECT_TRUE(Settings.F1_Design);
        const auto *note = gen->findChild<QLabel *>(QStringLiteral("Label_Gen_F1_Missing"));
        EXPECT_TRUE(note == nullptr || note->isHidden());
        EXPECT_GE(F1_View.Design.Data_Boxes.Count, 25);
        // Looks for a data box with item 25, the map type. Records count from 0 here, unlike the
        // box numbers.
        bool map_type = false;
        for (int i = 0; i < F1_View.Design.Data_Boxes.Count; ++i)
            map_type = map_type || F1_View.Design.Data_Boxes.Records[i].Data_GEN == 25;
        EXPECT_TRUE(map_type) << "the Map10 sensor's type is named on the view";
        if (!out.isEmpty()) {
            // Puts the current values into the boxes and lets pending layout and paint events run,
            // so the picture shows the finished view.
            F1_Refresh_Data();
            QCoreApplication::processEvents();
            const QImage picture = form->grab().toImage();
            EXPECT_TRUE(picture.save(out + QStringLiteral("/map10_%1.png").arg(QLatin1String(model))));
        }
    }
    // Not reset by this fixture, so the suffix would otherwise carry over into the design path of
    // the next test.
    Config_Editor_Data.F1_Map_Suffix.clear();
}

// ---- A picture of the view --------------------------------------------------------------------------

// The main window with a small design on an X server (ORVIX_XVFB_SHOT_DIR/f1_view.png).
TEST_F(F1_View_Test, XvfbPictureOfASmallDesign)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    // Both conditions are needed: a folder for the picture and a platform with real windows, since
    // the test waits for the window to be exposed.
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    std::vector<std::pair<F1_Box_Kind, F1_Design_Page_Class>> boxes;
    // The three helpers append to one list. Their order in the list is the numbering within each
    // kind, so the first caption call makes caption box 1.
    auto caption = [&](const char *key, int left, int top, int width, int height, int dimension = 0) {
        F1_Design_Page_Class box = Box(left, top, width, height);
        box.Caption = QLatin1String(key);
        box.Dimension = quint8(dimension);
        box.Color_Font = 0x00374737;
        boxes.push_back({F1_Box_Kind::Caption, box});
    };
    auto data = [&](int item, int left, int top, int dimension, int width = 150) {
        F1_Design_Page_Class box = Box(left, top, width, 34);
        box.Data_GEN = item;
        box.Dimension = quint8(dimension);
        box.Transparent = false;
        box.Color_Ground = 0x00FFFFFF;
        box.Color_Font = 0x004F4737;
        boxes.push_back({F1_Box_Kind::Data, box});
    };
    // For a draw box the item field holds the shape, and the font colour is the colour the figure
    // is drawn in.
    auto draw = [&](int shape, int left, int top, int width, int height, TColor colour) {
        F1_Design_Page_Class box = Box(left, top, width, height);
        box.Data_GEN = shape;
        box.Color_Font = colour;
        box.Color_Ground = 0x00F0F0F0;
        boxes.push_back({F1_Box_Kind::Draw, box});
    };
    caption("F1_DSG_RPM", 40, 30, 150, 26);
    data(1, 40, 60, 1);
    caption("F1_DSG_Gas", 220, 30, 150, 26);
    data(2, 220, 60, 2);
    caption("F1_DSG_TempVap", 400, 30, 150, 26);
    data(7, 400, 60, 5);
    caption("F1_DSG_PressVap", 580, 30, 150, 26);
    data(10, 580, 60, 4);
    caption("F1_DSG_GasType", 40, 140, 150, 26);
    data(21, 40, 170, 0);
    caption("F1_DSG_ComPort", 220, 140, 190, 26);
    data(13, 220, 170, 0, 190);
    draw(1, 60, 260, 600, 6, 0x0000B3FF);      // gas pipe
    draw(2, 40, 240, 46, 46, 0x0000B3FF);      // tank
    draw(7, 660, 245, 40, 36, 0x0000B3FF);     // flow
    draw(3, 380, 230, 140, 66, 0x004F4737);    // frame of the reducer
    draw(4, 120, 320, 30, 40, 0x00F5A542);     // petrol arrows
    draw(5, 170, 320, 30, 40, 0x00F5A542);
    draw(6, 220, 330, 40, 24, 0x005053EF);
    Write_Design(boxes);
    // Fills the range rows with their defaults, so the pressure box is judged by the program's own
    // limits and not by those an earlier test left.
    ERR_Range_Defaults();
    Live.Live_RPM = 2350;
    Live.Live_Gas_Avg = 4560;
    Live.Live_Temp[1] = 853;
    Live.Live_Press_Vap = 121;
    Config_Object.LPG_on = true;
    Settings.Port_Name = QStringLiteral("/dev/ttyUSB0");

    Main_Work_Area_Fix(QRect(0, 0, 1280, 1000));
    form->show();
    F1_Design_Load();
    F1_Refresh_Data();
    // On an X server show() returns before the window is on the screen, so the test waits until it
    // is exposed before it takes a picture.
    ASSERT_TRUE(Wait_Until([&] { return form->windowHandle() && form->windowHandle()->isExposed(); },
                           Event_Timeout, "the window on the screen"));
    // The window counts as still when two pictures in a row are equal. The first round has nothing
    // to compare with and returns false, so at least two are taken.
    QImage last;
    const bool still = Wait_Until(
        [&] {
            QCoreApplication::processEvents();
            const QImage now = form->grab().toImage();
            const bool same = !last.isNull() && now == last;
            last = now;
            return same;
        },
        Event_Timeout, "a still picture of the window");
    // Only an EXPECT, so the last picture is still saved and can be looked at when the window did
    // not come to rest.
    EXPECT_TRUE(still);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last.save(out + QStringLiteral("/f1_view.png")));
    // Every box lies on the view and its text fits its label.
    for (const F1_Box_Kind kind : {F1_Box_Kind::Caption, F1_Box_Kind::Data}) {
        for (int i = 1; i <= F1_View.Design.Table(kind).Count; ++i) {
            QLabel *label = Controls(kind, i).Label;
            EXPECT_TRUE(gen->rect().contains(Controls(kind, i).Panel->geometry())) << i;
            // Measures the text in the label's own font, which was fitted when the box was made.
            // One pixel of tolerance allows for rounding.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width() + 1)
                << label->text().toStdString();
        }
    }
}

} // namespace
