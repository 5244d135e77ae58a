#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/lng_apply.h"
#include "core_ui/up_down_scale.h"
#include "diagnostics/diagnostics_implementation.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link_ui/live_actions.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/qt_print.h"
#include "support/wait_until.h"
#include "core/diagnostics_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>

#include <set>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OSC_Page_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Live = Live_Values_Record{};
        Color_Defaults();
        Settings.CFG_File_Name = QStringLiteral("ABC.cfg");
        Saved_Dir = Oscilloscope_Dir;
        Oscilloscope_Dir = dir.path() + u'/';
        Saved_Hooks = OSC_Page_Hooks;
        OSC_Page_Hooks.Clock = [] { return QDateTime(QDate(2020, 5, 25), QTime(14, 30, 12)); };
        OSC_Page_Hooks.Open_File = [](const QString &) { return QString(); };
        Open_Main_Window();
        form->resize(1000, 700);
        OSC_Page_Init();
        MSG_Kind = MSG_Kinds::None;
    }
    void TearDown() override
    {
        Close_Main_Window();
        Oscilloscope_Dir = Saved_Dir;
        OSC_Page_Hooks = Saved_Hooks;
        MSG_Kind = MSG_Kinds::None;
    }
    // One decoded status reply while recording: the decoder's sample, then the page's.
    void Reply(std::int32_t rpm, std::int32_t gas_us = 0)
    {
        Live.Live_RPM = rpm;
        Live.Live_Gas_Avg = gas_us;
        OSC_Sample_Take();
        Diagnostics_Link_Events().OSC_Sample_Append();
        Diagnostics_Link_Events().OSC_Image_Redraw();
    }
    QCheckBox *Box(const char *name) { return form->findChild<QCheckBox *>(QStringLiteral("CheckBox_OSC_View_") + name); }
    QLabel *View_Label(const char *name) { return form->findChild<QLabel *>(QStringLiteral("Label_OSC_View_") + name); }

    // The oscilloscope page of the window.
    static OSC_Page_Controls *page() { return OSC_Window_Page(); }

    QTemporaryDir dir;
    QString Saved_Dir;
    OSC_Page_Hooks_Class Saved_Hooks;
};

} // namespace

// The scale labels read at every scale of the window as at design size, whether the page was built
// before the window was scaled or after: their rectangles grow with their fonts, so every digit and
// minus sign of the values and every header that fits at design size fits at any scale.
TEST_F(OSC_Page_Test, ScaleLabelsHoldTheirTextsAtEveryScale)
{
    Settings.OSC_Max_RPM = 8000;
    Settings.OSC_Max_Deg = 1000;
    QHash<QString, double> design_fill; // text width over label width at design size
    for (const int built_at : {100, 135, 170}) {
        Close_Main_Window();
        Open_Main_Window();
        form->resize(1000, 700);
        GEN_Scale_Panel(form->Panel_Orvix, built_at);
        OSC_Page_Init();
        for (const int shown_at : {100, built_at, 135, 170, 240}) {
            SCOPED_TRACE(testing::Message() << "built at " << built_at << ", shown at " << shown_at);
            GEN_Scale_Panel(form->Panel_Orvix, shown_at);
            OSC_Scale_Labels_Place(0, 0);
            EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_2_10"))->text(), QStringLiteral("8000"));
            EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_4_0"))->text(), QStringLiteral("-55"));
            for (int c = 1; c <= 5; ++c)
                for (int k = -1; k <= 10; ++k) {
                    const QString name = k < 0 ? QStringLiteral("Label_OSC_Scale_%1").arg(c)
                                               : QStringLiteral("Label_OSC_Scale_%1_%2").arg(c).arg(k);
                    const QLabel *label = form->findChild<QLabel *>(name);
                    ASSERT_NE(label, nullptr) << name.toStdString();
                    ASSERT_GT(label->width(), 0);
                    const QFontMetrics metrics(label->font());
                    const double fill = double(metrics.horizontalAdvance(label->text())) / label->width();
                    EXPECT_NEAR(label->height(), GEN_Scaled(16, shown_at), 1) << name.toStdString();
                    if (built_at == 100 && shown_at == 100)
                        design_fill[name] = fill;
                    else
                        EXPECT_LE(fill, design_fill.value(name) * 1.12 + 0.05)
                            << name.toStdString() << " \"" << label->text().toStdString() << "\"";
                }
        }
    }
    GEN_Scale_Panel(form->Panel_Orvix, 100);
}

TEST_F(OSC_Page_Test, InitShowsTheSettings)
{
    for (const char *name : {"RPM", "Gas", "Petrol", "TempVap", "TempGas", "PressDiff", "Lambda", "PressColl"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Box(name), nullptr);
        ASSERT_NE(View_Label(name), nullptr);
    }
    EXPECT_EQ(View_Label("Lambda")->property("Tag").toInt(), 7);
    EXPECT_EQ(View_Label("PressColl")->property("Tag").toInt(), 8);
    EXPECT_FALSE(Box("RPM")->isChecked());  // the defaults of the view keys
    EXPECT_TRUE(Box("Gas")->isChecked());
    EXPECT_TRUE(Box("Lambda")->isChecked());
    EXPECT_EQ(View_Label("TempVap")->text(), LNG_Text(QStringLiteral("Temp_Vap")));
    struct Row { QScrollBar *bar; int min, max, value; } rows[] = {
        {page()->UpDown_OSC_Scale_Left_Time, 1, 32, 32}, {page()->UpDown_OSC_Scale_Left_RPM, 500, 8000, 8000},
        {page()->UpDown_OSC_Scale_Right_Temp, 1, 1540, 1000}, {page()->UpDown_OSC_Scale_Right_Press, 1, 400, 200},
        {page()->UpDown_OSC_Scale_Right_Volt, 1, 2000, 500},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bar->objectName().toStdString());
        EXPECT_EQ(row.bar->minimum(), row.min);
        EXPECT_EQ(row.bar->maximum(), row.max);
        EXPECT_EQ(row.bar->value(), row.value);
    }
    EXPECT_EQ(page()->Label_OSC_Scan_Step->text(), QStringLiteral("1 ") + LNG_Text(QStringLiteral("Dim_Sec_Long")));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_1_3"))->text(), QStringLiteral("10"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_4_0"))->text(), QStringLiteral("-55"));
    // A scale change goes into the settings and the labels.
    page()->UpDown_OSC_Scale_Left_RPM->setValue(4000);
    EXPECT_EQ(Settings.OSC_Max_RPM, 4000);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_2_10"))->text(), QStringLiteral("4000"));
    page()->TrackBar_OSC_Scan_Step->setValue(1);
    EXPECT_EQ(Settings.OSC_Step_Grid, 1);
    EXPECT_EQ(OSC_Page.Traces.Capacity, 10);
    EXPECT_EQ(Diagnostics_Fonts().OSC_Scale_Label_Groups().size(), 12);
}

TEST_F(OSC_Page_Test, RecordingWritesBlocksAndOpensOnScreenOne)
{
    Box("RPM")->click();
    ASSERT_TRUE(Settings.OSC_View_RPM);
    page()->Button_OSC_Begin->click();
    ASSERT_TRUE(page()->Button_OSC_Begin->isChecked());
    const QString osc = dir.filePath(QStringLiteral("ABC_20200525_1430.osc"));
    const QString cp = dir.filePath(QStringLiteral("ABC_20200525_1430.cp"));
    EXPECT_EQ(Settings.OSC_File_Name, QStringLiteral("ABC_20200525_1430.osc"));
    EXPECT_TRUE(QFile::exists(osc));
    EXPECT_EQ(Read_All(cp), QByteArray("[Tag]\r\n1=1\r\n2=2\r\n3=3\r\n4=4\r\n5=5\r\n6=6\r\n7=7\r\n8=8\r\n"));
    EXPECT_EQ(page()->Button_OSC_Begin->text(), LNG_Text(QStringLiteral("Button_OSC_Stop")));
    EXPECT_FALSE(page()->Button_OSC_File_Load_1->isEnabled());
    EXPECT_FALSE(page()->CheckBox_OSC_Measure->isEnabled());

    for (int i = 0; i < 150; ++i)
        Reply(1000 + i, 2500);
    EXPECT_EQ(OSC_Page.Traces.Count, 100); // time base 4: 101 points, scrolling
    EXPECT_EQ(Read_All(osc).size(), 1600);  // one block written while recording
    page()->Button_OSC_Begin->click();
    EXPECT_FALSE(page()->Button_OSC_Begin->isChecked());

    const QByteArray bytes = Read_All(osc);
    ASSERT_EQ(bytes.size(), 3200);
    for (int s = 0; s < 200; ++s) {
        const auto word = [&](int w) { return qint16(quint8(bytes[s * 16 + 2 * w]) | (quint8(bytes[s * 16 + 2 * w + 1]) << 8)); };
        ASSERT_EQ(word(0), s < 150 ? 1000 + s : 0) << "sample " << s;
        ASSERT_EQ(word(1), s < 150 ? 250 : 0) << "sample " << s;
    }
    // Opened on screen 1: the rewind bar holds every sample, the first goes into the indicators.
    EXPECT_TRUE(page()->TrackBar_OSC_File_Rewind_1->isEnabled());
    EXPECT_EQ(page()->TrackBar_OSC_File_Rewind_1->maximum(), 200);
    EXPECT_EQ(page()->Button_OSC_File_Load_1->toolTip(), QStringLiteral("ABC_20200525_1430"));
    EXPECT_EQ(form->Data_GEN_RPM->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->Data_GEN_GI->text(), QStringLiteral("2.50"));
    EXPECT_EQ(OSC_Page.Traces.Count, 100);
    EXPECT_TRUE(page()->Button_OSC_File_Load_1->isEnabled());
    EXPECT_TRUE(page()->CheckBox_OSC_Measure->isEnabled());
    // Rewound to the last samples: the traces end where the file ends.
    page()->TrackBar_OSC_File_Rewind_1->setValue(190);
    EXPECT_EQ(OSC_Page.Traces.Count, 8);
    page()->TrackBar_OSC_File_Rewind_1->setValue(200);
    EXPECT_EQ(OSC_Page.Traces.Count, -1);

    // The same minute again: a new pair of files with a suffix, the first recording untouched.
    page()->Button_OSC_Begin->click();
    page()->Button_OSC_Begin->click();
    EXPECT_EQ(Settings.OSC_File_Name, QStringLiteral("ABC_20200525_1430_2.osc"));
    EXPECT_EQ(Read_All(dir.filePath(QStringLiteral("ABC_20200525_1430_2.osc"))), QByteArray(1600, '\0'));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ABC_20200525_1430_2.cp"))));
    EXPECT_EQ(Read_All(osc), bytes);
}

TEST_F(OSC_Page_Test, AFailingFileStopsTheRecordingWithOneMessage)
{
    // The recordings' folder is a file: nothing can be created.
    {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Oscilloscope_Dir = dir.filePath(QStringLiteral("blocker")) + u'/';
    page()->Button_OSC_Begin->click();
    EXPECT_FALSE(page()->Button_OSC_Begin->isChecked());
    EXPECT_FALSE(OSC_Page.Recording);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    EXPECT_TRUE(MSG_Text.contains(QStringLiteral("ABC_20200525_1430.osc"))) << MSG_Text.toStdString();

    // A recording whose file vanishes: one message, the recording stops, the buffer stays 800 words.
    Oscilloscope_Dir = dir.path() + u'/';
    MSG_Kind = MSG_Kinds::None;
    page()->Button_OSC_Begin->click();
    ASSERT_TRUE(OSC_Page.Recording);
    ASSERT_TRUE(QFile::remove(dir.filePath(Settings.OSC_File_Name)));
    for (int i = 0; i < 250; ++i) {
        Reply(900);
        ASSERT_LE(Live.OSC_Sample_Count, 800);
    }
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    EXPECT_FALSE(page()->Button_OSC_Begin->isChecked());
    EXPECT_FALSE(OSC_Page.Recording);
    MSG_Kind = MSG_Kinds::None;
    Diagnostics_Live().OSC_Record_Append();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None);
    EXPECT_FALSE(QFile::exists(dir.filePath(Settings.OSC_File_Name)));
}

// The settings reader asks the page for a scale's range by the up-down's name.
TEST_F(OSC_Page_Test, AScaleRangeIsTheUpDownsOwn)
{
    int min = 0, max = 0;
    ASSERT_TRUE(Diagnostics_Settings().OSC_Scale_Range(QStringLiteral("UpDown_OSC_Scale_Left_RPM"), min, max));
    EXPECT_EQ(min, 500);
    EXPECT_EQ(max, 8000);
    ASSERT_TRUE(Diagnostics_Settings().OSC_Scale_Range(QStringLiteral("UpDown_OSC_Scale_Right_Volt"), min, max));
    EXPECT_EQ(max, 2000);
    EXPECT_FALSE(Diagnostics_Settings().OSC_Scale_Range(QStringLiteral("TrackBar_OSC_Scan_Step"), min, max));
}

// Each quantity's indicator label is the window's label its table names.
TEST_F(OSC_Page_Test, EachQuantityHasTheIndicatorLabelItsTableNames)
{
    EXPECT_EQ(OSC_Indicators[0], nullptr);
    for (int code = 1; code <= OSC_Quantity_Count; ++code) {
        SCOPED_TRACE(code);
        const QLabel *label = form.get()->*OSC_Indicators[size_t(code)];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->objectName(), QLatin1String(OSC_Quantity_Of(code)->Indicator));
    }
}

TEST_F(OSC_Page_Test, ViewFlagsBothAndIndicators)
{
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 20; ++i)
        Reply(2000);
    page()->Button_OSC_Begin->click();
    const QString first = Settings.OSC_File_Name;
    OSC_Page_Hooks.Clock = [] { return QDateTime(QDate(2020, 5, 25), QTime(14, 31)); };
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 10; ++i)
        Reply(3000);
    page()->Button_OSC_Begin->click();
    const QString second = Settings.OSC_File_Name;
    // The first on screen 2 beside the second on screen 1.
    OSC_Page_Hooks.Open_File = [&](const QString &) { return dir.filePath(first); };
    page()->Button_OSC_File_Load_2->click();
    EXPECT_TRUE(OSC_Page.Open[1] && OSC_Page.Open[2]);
    EXPECT_TRUE(page()->CheckBox_OSC_Both->isEnabled());
    EXPECT_FALSE(page()->CheckBox_OSC_Measure->isEnabled());
    EXPECT_EQ(page()->Button_OSC_File_Load_2->toolTip(), first.left(first.size() - 4));
    EXPECT_EQ(OSC_Page.Screen, 2);

    // Unchecking a box on screen 2 empties its indicator and leaves screen 1's flags.
    form->Data_GEN_GI->setText(QStringLiteral("x"));
    Box("Gas")->click();
    EXPECT_TRUE(form->Data_GEN_GI->text().isEmpty());
    EXPECT_FALSE(OSC_Page.View.Flags[2][2]);
    EXPECT_TRUE(Settings.OSC_View_Gas);
    // With Both the flags of screen 2 become screen 1's settings keys.
    page()->CheckBox_OSC_Both->click();
    Box("Petrol")->click();
    EXPECT_FALSE(Settings.OSC_View_Gas);
    EXPECT_FALSE(Settings.OSC_View_Petrol);
    EXPECT_EQ(OSC_Page.View.Flags[1], OSC_Page.View.Flags[2]);
    // Screen 1's rewind bar selects it and shows its flags.
    page()->TrackBar_OSC_File_Rewind_1->setValue(1);
    EXPECT_EQ(OSC_Page.Screen, 1);
    EXPECT_FALSE(Box("Gas")->isChecked());

    // Closing both: no screen selected, measure enabled again.
    page()->Button_OSC_File_Close_2->click();
    EXPECT_FALSE(page()->CheckBox_OSC_Both->isEnabled());
    page()->Button_OSC_File_Close_1->click();
    EXPECT_EQ(OSC_Page.Screen, 0);
    EXPECT_TRUE(page()->CheckBox_OSC_Measure->isEnabled());
    EXPECT_EQ(page()->Button_OSC_File_Load_1->text(), LNG_Text(QStringLiteral("Button_OSC_FromFile")) + QStringLiteral(" 1"));
    (void)second;
}

TEST_F(OSC_Page_Test, PickListsWithAndWithoutLambda)
{
    struct Row { const char *name; bool lambda; QStringList items; } rows[] = {
        {"no lambda sensor", false, {LNG_Text(QStringLiteral("Power"))}},
        {"lambda sensor", true, {LNG_Text(QStringLiteral("Label_GEN_Liambda")), LNG_Text(QStringLiteral("Power"))}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Config_Object.Liambda_Sensor = row.lambda;
        Config_Object.Liambda_Type = row.lambda ? QStringLiteral("0 - 1 V") : QString();
        OSC_Channel_Pick_Show(7);
        QComboBox *combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox_OSC_Pick"));
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, row.items);
        EXPECT_TRUE(Box("Lambda")->isHidden());
        combo->setCurrentIndex(combo->count() - 1);
        Diagnostics_UI_Actions().OSC_Channel_Pick_Apply();
        EXPECT_EQ(Settings.OSC_Tag[7], 11);
        EXPECT_EQ(View_Label("Lambda")->text(), LNG_Text(QStringLiteral("Power")));
        EXPECT_FALSE(Box("Lambda")->isHidden());
        Settings.OSC_Tag[7] = 7;
    }
}

namespace {

// The page's picture saved for a look when ORVIX_SHOT_DIR names a folder.
void Save_Shot(QWidget *widget, const char *name)
{
    const QByteArray folder = qgetenv("ORVIX_SHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// The pixels of a colour in a column range of the page's picture (design pixels).
int Pixels_Of(const QColor &colour, int x0, int x1)
{
    int n = 0;
    const QImage &picture = OSC_Page.Picture;
    for (int x = x0; x <= x1; ++x)
        for (int y = 0; y <= OSC_Page.Geometry.Ht; ++y)
            n += (picture.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF);
    return n;
}

} // namespace

TEST_F(OSC_Page_Test, PicturesReadOutAndMeasure)
{
    GEN_Select_Page(3);
    form->show();
    Box("RPM")->click();
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 80; ++i) {
        Live.Live_Temp[1] = std::int32_t(300 + 5 * i);
        Live.Live_Press_Diff = 100;
        Reply(2000 + 40 * i, 300 + 20 * i);
    }
    const QColor rpm = OSC_Slot_Colour(1), gas = OSC_Slot_Colour(2);
    EXPECT_GT(Pixels_Of(rpm, 60, 460), 300); // solid, 2 px wide
    Save_Shot(form->Panel_OSC, "osc_recording");
    page()->Button_OSC_Begin->click();
    const QString first = Settings.OSC_File_Name;
    OSC_Page_Hooks.Clock = [] { return QDateTime(QDate(2020, 5, 25), QTime(14, 35)); };
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 80; ++i)
        Reply(5000 - 30 * i, 1800 - 10 * i);
    page()->Button_OSC_Begin->click();

    // Screen 1 solid, screen 2 dash-dot and 1 px: far fewer pixels of its colour on its own.
    const int solid = Pixels_Of(gas, 60, 460);
    OSC_Page_Hooks.Open_File = [&](const QString &) { return dir.filePath(first); };
    page()->Button_OSC_File_Load_2->click();
    ASSERT_TRUE(OSC_Page.Open[2]);
    const int both = Pixels_Of(gas, 60, 460);
    EXPECT_GT(both, solid);
    EXPECT_LT(both - solid, solid / 2 + 40);
    Save_Shot(form->Panel_OSC, "osc_two_recordings");

    // The pointer over the RPM trace of screen 1 names it with its value.
    page()->Button_OSC_File_Close_2->click();
    const OSC_Geometry &g = OSC_Page.Geometry;
    const int x = g.Left + 200;
    int y = -1;
    for (int r = 0; r <= g.Ht && y < 0; ++r)
        if ((OSC_Page.Picture.pixel(x, r) & 0xFFFFFF) == (rpm.rgb() & 0xFFFFFF))
            y = r;
    ASSERT_GE(y, 0);
    const int w = page()->Image_OSC->width(), h = page()->Image_OSC->height();
    // An image pixel that maps onto design pixel (x, y).
    const int ix = (x * w + g.W - 1) / g.W, iy = (y * h + g.H - 1) / g.H;
    OSC_Cursor_Move(ix, iy);
    QLabel *current = form->findChild<QLabel *>(QStringLiteral("Label_OSC_Current"));
    ASSERT_TRUE(current && current->isVisible());
    const QString value = QString::number(qint64(OSC_Value_At(g, OSC_Page.Traces.Set[1][1].Scale, y)));
    EXPECT_EQ(current->text(), LNG_Text(QStringLiteral("Label_GEN_RPM")) + u' ' + value + u' '
                                   + LNG_Text(QStringLiteral("Dim_RPM_Short")));
    Save_Shot(form->Panel_OSC, "osc_read_out");
    // Outside the trace area: no label.
    OSC_Cursor_Move(2, iy);
    EXPECT_FALSE(current->isVisible());

    // The measure cursor (screen 1 selected again by its rewind bar): a red line in the middle and the values of that column in the indicators.
    page()->TrackBar_OSC_File_Rewind_1->setValue(1);
    ASSERT_EQ(OSC_Page.Screen, 1);
    form->Data_GEN_RPM->clear();
    page()->CheckBox_OSC_Measure->click();
    EXPECT_EQ(OSC_Page.Measure_X, g.Left + g.Wt / 2);
    EXPECT_GT(Pixels_Of(Qt::red, g.Left + g.Wt / 2, g.Left + g.Wt / 2), 50);
    EXPECT_FALSE(form->Data_GEN_RPM->text().isEmpty());
    Save_Shot(form->Panel_OSC, "osc_measure");
    page()->CheckBox_OSC_Measure->click();
    EXPECT_EQ(Pixels_Of(Qt::red, 60, 460), 0);
}

namespace {

// A recording of whole samples (eight words each, little-endian).
void Write_Recording(const QString &path, const std::vector<std::array<qint16, 8>> &samples)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const auto &sample : samples)
        for (qint16 word : sample) {
            const char bytes[2] = {char(word & 0xFF), char((word >> 8) & 0xFF)};
            file.write(bytes, 2);
        }
}

} // namespace

TEST_F(OSC_Page_Test, TheIndicatorsShowTheSampleAtTheBarOrNothing)
{
    const QString drive = dir.filePath(QStringLiteral("Drive.osc"));
    // RPM, gas, petrol, slots 4 .. 8 (slot 6 the differential pressure, slot 8 the collector's).
    Write_Recording(drive, {{900, 250, 300, 400, 210, 120, 45, 60},
                            {950, 260, 310, 410, 220, 130, 46, 61},
                            {990, 270, 320, 420, 230, 140, 47, 62}});
    OSC_Page_Hooks.Open_File = [&](const QString &) { return drive; };
    page()->Button_OSC_File_Load_1->click();
    ASSERT_TRUE(OSC_Page.Open[1]);
    EXPECT_EQ(form->Data_GEN_GI->text(), QStringLiteral("2.50"));
    EXPECT_EQ(form->Data_GEN_PDiff->text(), QStringLiteral("1.20"));
    // The bar moved: every indicator shows the sample there, the slots' too.
    page()->TrackBar_OSC_File_Rewind_1->setValue(1);
    EXPECT_EQ(form->Data_GEN_GI->text(), QStringLiteral("2.60"));
    EXPECT_EQ(form->Data_GEN_PDiff->text(), QStringLiteral("1.30"));
    EXPECT_EQ(form->Data_GEN_PColl->text(), QStringLiteral("0.61"));
    EXPECT_EQ(form->Data_GEN_LS->text(), QStringLiteral("0.46"));
    // At the end there is no sample: nothing is shown.
    page()->TrackBar_OSC_File_Rewind_1->setValue(3);
    EXPECT_TRUE(form->Data_GEN_GI->text().isEmpty());
    EXPECT_TRUE(form->Data_GEN_PDiff->text().isEmpty());
    page()->TrackBar_OSC_File_Rewind_1->setValue(2);
    EXPECT_EQ(form->Data_GEN_PDiff->text(), QStringLiteral("1.40"));
    // An empty recording opened after it: none of the previous file's values stay.
    const QString empty = dir.filePath(QStringLiteral("Empty.osc"));
    Write_Recording(empty, {});
    OSC_Page_Hooks.Open_File = [&](const QString &) { return empty; };
    page()->Button_OSC_File_Load_1->click();
    ASSERT_EQ(OSC_Page.Name[1], QStringLiteral("Empty.osc"));
    for (QLabel *indicator : {form->Data_GEN_GI, form->Data_GEN_PI, form->Data_GEN_PDiff, form->Data_GEN_PColl,
                              form->Data_GEN_LS}) {
        SCOPED_TRACE(indicator->objectName().toStdString());
        EXPECT_TRUE(indicator->text().isEmpty()) << indicator->text().toStdString();
    }
}

TEST_F(OSC_Page_Test, TheScaleUpDownsShowTheirValueBetweenTheirArrows)
{
    form->show();
    auto *up_down = dynamic_cast<TUpDown_Scale *>(page()->UpDown_OSC_Scale_Left_RPM);
    ASSERT_NE(up_down, nullptr);
    up_down->resize(61, 44);
    EXPECT_EQ(up_down->Value_Text(), QStringLiteral("8000"));
    ASSERT_FALSE(up_down->Value_Rect().isEmpty());
    EXPECT_LT(up_down->Up_Rect().bottom(), up_down->Value_Rect().top());
    EXPECT_GT(up_down->Down_Rect().top(), up_down->Value_Rect().bottom());
    // The number is drawn between the arrows: the middle differs with the value.
    const auto middle = [&] { return up_down->grab(up_down->Value_Rect()).toImage(); };
    const QImage at_8000 = middle();
    const QColor base = at_8000.pixelColor(2, 2);
    bool drawn = false;
    for (int y = 0; y < at_8000.height() && !drawn; ++y)
        for (int x = 0; x < at_8000.width() && !drawn; ++x)
            drawn = at_8000.pixelColor(x, y) != base && x > 2 && y > 2 && x < at_8000.width() - 3 && y < at_8000.height() - 3;
    EXPECT_TRUE(drawn);
    // The lower arrow steps down, the upper one up, each by its step.
    const auto press = [&](const QRect &rect) {
        const QPointF at = rect.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, up_down->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(up_down, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, up_down->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(up_down, &release);
    };
    press(up_down->Down_Rect());
    EXPECT_EQ(Settings.OSC_Max_RPM, 7900);
    EXPECT_EQ(up_down->Value_Text(), QStringLiteral("7900"));
    EXPECT_NE(middle(), at_8000);
    press(up_down->Up_Rect());
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
    press(up_down->Value_Rect());
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
}

TEST_F(OSC_Page_Test, TheViewLabelsShowTheirCaptionsWholeWithoutOverlapping)
{
    // The view bar at its design size, the captions in a large user font.
    page()->Panel_OSC_View->resize(300, 48);
    OSC_Scale_Labels_Place(11, 110);
    std::vector<QRect> taken;
    for (const char *name : {"RPM", "Gas", "Petrol", "TempVap", "TempGas", "PressDiff", "Lambda", "PressColl"}) {
        SCOPED_TRACE(name);
        QLabel *label = View_Label(name);
        QFont big = label->font();
        big.setPointSize(14);
        label->setFont(big);
        const QFontMetrics drawn(OSC_View_Label_Font(label));
        EXPECT_LE(drawn.horizontalAdvance(label->text()), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(drawn.height(), label->contentsRect().height() + 1);
        // The box's square shows whole in its row.
        Box(name)->ensurePolished();
        EXPECT_LE(Box(name)->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, Box(name)), Box(name)->height());
        EXPECT_LE(Box(name)->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Box(name)), Box(name)->width());
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(Box(name))}) {
            EXPECT_TRUE(page()->Panel_OSC_View->rect().contains(w->geometry())) << w->objectName().toStdString();
            for (const QRect &other : taken)
                EXPECT_FALSE(other.intersects(w->geometry())) << w->objectName().toStdString();
            taken.push_back(w->geometry());
        }
    }
    EXPECT_EQ(View_Label("TempVap")->text(), LNG_Text(QStringLiteral("Temp_Vap")));
}

// While recording, the picture is redrawn after every reply without scaling the whole picture
// again: its axes are scaled once for each size of the image. It is drawn at the image's size, and
// not at all while the page is not on the screen (it is shown when the page comes back).
TEST_F(OSC_Page_Test, WhileRecordingThePictureIsScaledOncePerSizeAndDrawnWhileItShows)
{
    GEN_Select_Page(3);
    form->show();
    QApplication::processEvents();
    Box("RPM")->click();
    page()->Button_OSC_Begin->click();
    Reply(2000, 300);
    const int scalings = OSC_Axes_Scalings();
    for (int i = 0; i < 40; ++i)
        Reply(2000 + 40 * i, 300 + 20 * i);
    EXPECT_EQ(OSC_Axes_Scalings(), scalings);
    EXPECT_EQ(page()->Image_OSC->pixmap().size(), page()->Image_OSC->size());

    const QSize before = page()->Image_OSC->size();
    page()->Image_OSC->resize(before + QSize(120, 60));
    ASSERT_NE(page()->Image_OSC->size(), before);
    Reply(3000, 500);
    const int resized = OSC_Axes_Scalings();
    EXPECT_GT(resized, scalings);
    for (int i = 0; i < 10; ++i)
        Reply(3000 + 40 * i, 500);
    EXPECT_EQ(OSC_Axes_Scalings(), resized);
    EXPECT_EQ(page()->Image_OSC->pixmap().size(), page()->Image_OSC->size());

    GEN_Select_Page(0);
    const qint64 shown = page()->Image_OSC->pixmap().cacheKey();
    for (int i = 0; i < 10; ++i)
        Reply(4000 + 40 * i, 700);
    EXPECT_EQ(page()->Image_OSC->pixmap().cacheKey(), shown);
    GEN_Select_Page(3);
    EXPECT_NE(page()->Image_OSC->pixmap().cacheKey(), shown);
    page()->Button_OSC_Begin->click();
}

// While recording, a reply draws only the strip of its sample onto the kept pictures (and, once the
// traces scroll, moves them and draws their two ends): after every reply both pictures are what a
// whole drawing of the traces gives, pixel for pixel, and the painter gets a few points per trace,
// not every point again.
TEST_F(OSC_Page_Test, WhileRecordingAReplyDrawsOnlyItsStripAndThePicturesStayWhole)
{
    struct Case { int position; bool grid; int replies; } cases[] = {
        {4, true, 112},   // 4 pixels a sample, 100 samples: grows, then scrolls
        {1, false, 25},   // 40 pixels a sample, 10 samples: scrolls by wide steps
        {5, true, 40},    // 2 pixels a sample
        {7, true, 120},   // 0.4 pixels a sample: several samples in one pixel column
    };
    GEN_Select_Page(3);
    form->show();
    QApplication::processEvents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        page()->TrackBar_OSC_Scan_Step->setValue(c.position);
        page()->CheckBox_OSC_Grid->setChecked(c.grid);
        if (!Box("RPM")->isChecked())
            Box("RPM")->click();
        page()->Button_OSC_Begin->click();
        ASSERT_TRUE(OSC_Page.Recording);
        const int traces = int(std::count_if(OSC_Slot_Order.begin(), OSC_Slot_Order.end(),
                                             [](int slot) { return OSC_Page.View.Flags[1][size_t(slot)]; }));
        ASSERT_GE(traces, 2);
        Reply(2000, 300);
        for (int i = 0; i < c.replies; ++i) {
            const std::int64_t points = OSC_Trace_Points_Drawn();
            Live.Live_Temp[1] = std::int32_t(300 + 37 * (i % 11));
            Reply(1000 + (i * 977) % 6000, 100 + (i * 331) % 2500);
            const std::int64_t drawn = OSC_Trace_Points_Drawn() - points;
            // Two pictures, at most two strips each, the points a few pixels around each strip.
            const int around = 6 + int(std::ceil(8 / OSC_Page.Traces.Pixels_Per_Sample));
            EXPECT_LE(drawn, 2 * 2 * traces * around) << "reply " << i;
            ASSERT_EQ(OSC_Page.Picture, OSC_Picture_Drawn_Whole(false)) << "reply " << i;
            ASSERT_EQ(page()->Image_OSC->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                      OSC_Picture_Drawn_Whole(true)) << "reply " << i;
        }
        EXPECT_EQ(OSC_Page.Traces.Count, std::min(OSC_Page.Traces.Capacity, c.replies));
        EXPECT_EQ(page()->Image_OSC->pixmap().size(), page()->Image_OSC->size());
        Save_Shot(form->Panel_OSC, qPrintable(QStringLiteral("osc_recording_step%1").arg(c.position)));
        page()->Button_OSC_Begin->click();
        ASSERT_FALSE(OSC_Page.Recording);
    }
}

// While recording, a reply shows the picture again only where its strip changed it: the scale
// labels over the picture, beside the trace area, are not painted again (unless the panel under
// them or the whole picture is, for reasons of their own: the window's layout settling).
TEST_F(OSC_Page_Test, WhileRecordingTheScaleLabelsBesideTheTracesAreNotPaintedAgain)
{
    struct Paint_Watch : QObject
    {
        QWidget *image = nullptr, *panel = nullptr;
        int reply = -1;
        QRegion image_painted;
        std::set<int> panel_painted;                    // replies after which the panel or the whole picture was painted
        std::vector<std::pair<int, std::string>> labels; // reply, label
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() != QEvent::Paint)
                return false;
            if (watched == image) {
                image_painted += static_cast<QPaintEvent *>(e)->region();
                if (static_cast<QPaintEvent *>(e)->rect() == image->rect())
                    panel_painted.insert(reply);
            } else if (watched == panel)
                panel_painted.insert(reply);
            else
                labels.emplace_back(reply, watched->objectName().toStdString());
            return false;
        }
    } watch;
    GEN_Select_Page(3);
    form->show();
    page()->TrackBar_OSC_Scan_Step->setValue(4);
    if (!Box("RPM")->isChecked())
        Box("RPM")->click();
    page()->Button_OSC_Begin->click();
    ASSERT_TRUE(OSC_Page.Recording);
    watch.image = page()->Image_OSC;
    watch.panel = page()->Panel_OSC_Display;
    const auto labels = watch.panel->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label_OSC_Scale_")));
    ASSERT_EQ(labels.size(), 60);
    for (QWidget *w : labels)
        w->installEventFilter(&watch);
    watch.image->installEventFilter(&watch);
    watch.panel->installEventFilter(&watch);
    // Growing, then scrolling by one sample a reply.
    for (int i = 0; i < 110; ++i) {
        Reply(1000 + (i * 977) % 6000, 100 + (i * 331) % 2500);
        watch.reply = i;
        watch.image_painted = QRegion();
        ASSERT_TRUE(Wait_Until([&] { return !watch.image_painted.isEmpty(); }, Event_Timeout, "picture paint")) << "reply " << i;
    }
    EXPECT_LE(watch.panel_painted.size(), 3u);
    std::vector<std::pair<int, std::string>> over_the_picture;
    for (const auto &painted : watch.labels)
        if (!watch.panel_painted.count(painted.first))
            over_the_picture.push_back(painted);
    EXPECT_EQ(over_the_picture, (std::vector<std::pair<int, std::string>>{}));
    page()->Button_OSC_Begin->click();
}

TEST_F(OSC_Page_Test, ScalesOutOfRangeGiveTheirDefaults)
{
    struct Row { std::int32_t Settings_Class::*field; std::int32_t stored, shown; } rows[] = {
        {&Settings_Class::OSC_Max_mls, 0, 32},     {&Settings_Class::OSC_Max_mls, 1, 1},
        {&Settings_Class::OSC_Max_mls, 33, 32},    {&Settings_Class::OSC_Max_RPM, 400, 8000},
        {&Settings_Class::OSC_Max_RPM, 500, 500},  {&Settings_Class::OSC_Max_Deg, 1541, 1000},
        {&Settings_Class::OSC_Max_Bar, -1, 200},   {&Settings_Class::OSC_Max_Bar, 400, 400},
        {&Settings_Class::OSC_Max_Volt, 0, 500},   {&Settings_Class::OSC_Max_Volt, 2001, 500},
        {&Settings_Class::OSC_Max_Volt, 2000, 2000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.stored));
        Settings = Settings_Class{};
        Settings.*row.field = row.stored;
        OSC_View_Init();
        EXPECT_EQ(Settings.*row.field, row.shown);
    }
}

TEST_F(OSC_Page_Test, AQuantityChosenWhileRecordingGoesIntoANewFile)
{
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 30; ++i)
        Reply(1500);
    const QString first = Settings.OSC_File_Name;
    OSC_Page_Hooks.Clock = [] { return QDateTime(QDate(2020, 5, 25), QTime(14, 32)); };
    OSC_Channel_Pick_Show(4);
    QComboBox *combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox_OSC_Pick"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(2); // inside temperature
    Diagnostics_UI_Actions().OSC_Channel_Pick_Apply();
    EXPECT_EQ(Settings.OSC_Tag[4], 9);
    EXPECT_TRUE(OSC_Page.Recording);
    EXPECT_EQ(Settings.OSC_File_Name, QStringLiteral("ABC_20200525_1432.osc"));
    // The first file keeps the samples recorded before the change, its map the old assignment.
    const QByteArray old = Read_All(dir.filePath(first));
    ASSERT_EQ(old.size(), 1600);
    EXPECT_EQ(old.mid(29 * 16, 2), QByteArray("\xDC\x05", 2));
    EXPECT_EQ(old.mid(30 * 16, 16), QByteArray(16, '\0'));
    EXPECT_TRUE(Read_All(dir.filePath(QStringLiteral("ABC_20200525_1430.cp"))).contains("4=4\r\n"));
    EXPECT_TRUE(Read_All(dir.filePath(QStringLiteral("ABC_20200525_1432.cp"))).contains("4=9\r\n"));
    // Slot 4 now records the inside temperature, and shows it in that quantity's indicator.
    Box("TempVap")->click();
    Live.Live_Temp[3] = 215;
    Reply(1600);
    page()->Button_OSC_Begin->click();
    const QByteArray now = Read_All(dir.filePath(QStringLiteral("ABC_20200525_1432.osc")));
    ASSERT_EQ(now.size(), 1600);
    EXPECT_EQ(now.mid(6, 2), QByteArray("\xD7\x00", 2));
    EXPECT_EQ(form->Data_GEN_TIn->text(), QStringLiteral("21.5"));

    // With a recording open and none being made, a slot's label toggles its box instead.
    const bool shown = Box("TempGas")->isChecked();
    OSC_Channel_Pick_Show(5);
    EXPECT_EQ(form->findChild<QComboBox *>(QStringLiteral("ComboBox_OSC_Pick")), nullptr);
    EXPECT_NE(Box("TempGas")->isChecked(), shown);
}

TEST_F(OSC_Page_Test, ARecordingThatVanishesDuringPlaybackIsTold)
{
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 30; ++i)
        Reply(1500);
    page()->Button_OSC_Begin->click();
    ASSERT_TRUE(OSC_Page.Open[1]);
    ASSERT_EQ(OSC_Page.Traces.Count, 98);
    ASSERT_TRUE(QFile::remove(dir.filePath(Settings.OSC_File_Name)));
    MSG_Kind = MSG_Kinds::None;
    page()->TrackBar_OSC_File_Rewind_1->setValue(3);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    EXPECT_TRUE(MSG_Text.contains(Settings.OSC_File_Name)) << MSG_Text.toStdString();
    EXPECT_EQ(OSC_Page.Traces.Count, -1);
    // The page goes on: closing the screen works as ever.
    page()->Button_OSC_File_Close_1->click();
    EXPECT_FALSE(OSC_Page.Open[1]);
}

TEST_F(OSC_Page_Test, TheLanguageSwitchNamesTheSlotsByTheirQuantities)
{
    Settings.OSC_Tag[4] = 9;
    Settings.OSC_Tag[6] = 10;
    Settings.OSC_Tag[7] = 11;
    Settings.OSC_Tag[8] = 4; // not a pressure: the slot keeps its own quantity's name
    View_Label("TempVap")->clear();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    LNG_Apply_Main();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    struct Row { const char *label, *key; } rows[] = {
        {"TempVap", "Temp_Inside"}, {"TempGas", "Temp_Gas"}, {"PressDiff", "Press_Vap"},
        {"Lambda", "Power"}, {"PressColl", "Press_Coll"}, {"RPM", "CheckBox_OSC_RPM"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(View_Label(row.label)->text(), LNG_Text(QLatin1String(row.key)));
    }
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_1"))->text(),
              LNG_Text(QStringLiteral("Dim_MS_Short")));
}

TEST_F(OSC_Page_Test, ARecordingAtTheSizeLimitStopsWithTheFullFileMessage)
{
    OSC_Page_Hooks.File_Max_Words = 1600; // two blocks
    page()->Button_OSC_Begin->click();
    for (int i = 0; i < 200; ++i)
        Reply(1000 + i);
    ASSERT_TRUE(OSC_Page.Recording);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None);
    Reply(2000);
    for (int i = 0; i < 99; ++i)
        Reply(2001);
    // The third block finds the file full: told once, the recording stops and opens as it stands.
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_EQ(MSG_Text, QStringLiteral("Text_Full_File"));
    EXPECT_FALSE(OSC_Page.Recording);
    EXPECT_FALSE(page()->Button_OSC_Begin->isChecked());
    EXPECT_EQ(Live.OSC_Sample_Count, 0);
    const QByteArray bytes = Read_All(dir.filePath(Settings.OSC_File_Name));
    EXPECT_EQ(bytes.size(), 3200);
    EXPECT_EQ(bytes.right(16).left(2), QByteArray("\xAF\x04", 2)); // sample 199: 1199
    EXPECT_TRUE(OSC_Page.Open[1]);
    EXPECT_EQ(page()->TrackBar_OSC_File_Rewind_1->maximum(), 200);
}
