// The oscilloscope page of builds 5.12 to 5.14: seven view boxes of fixed quantities without a pick
// list or companion file, the lambda axis labels and the lambda trace's scale, the recordings'
// folder from the settings.
#include "variants/variants.h"
#include "diagnostics/osc_page_controls.h"

#include "config/cfg_handlers_connect.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "config/cfg_features.h"
#include "config/cfg_fill.h"
#include "config/cfg_handlers.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_page_init.h"
#include "support/fake_diagnostics.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OlderOscilloscope, LambdaAxisLabelsBySensorType)
{
    const QString v = QStringLiteral("V");
    struct Row { const char *type; const char *bottom, *top; };
    const Row rows[] = {
        {"0 - 1 V", "0 V", "1 V"}, {"0 - 5 V +", "0 V", "5 V"}, {"0,8 - 1,6 V", "0.8 V", "1.6 V"},
        {"QV-R7", "0 V", "5 V"},   {"QV-N5", "0 V", "5 V"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        // Full scale 500, ten rows of 11 pixels: x = 10.5, row 5 is the last below 55.
        const OSC_Lambda_Axis axis = OSC_Lambda_Axis_Of(QString::fromLatin1(row.type), 500, 10, 11, v);
        EXPECT_EQ(axis.Texts[0], QString::fromLatin1(row.bottom));
        EXPECT_EQ(axis.Top_Row, 5);
        EXPECT_EQ(axis.Texts[5], QString::fromLatin1(row.top));
        for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10})
            EXPECT_TRUE(axis.Texts[size_t(k)].isEmpty()) << k;
        EXPECT_DOUBLE_EQ(axis.Trace_Scale, 55.0 / 500.0);
    }
    // The row of the top value follows the full scale: x = 25.5 puts it at row 2, x = 5.51 at row 9.
    EXPECT_EQ(OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 2000, 10, 11, v).Top_Row, 2);
    EXPECT_DOUBLE_EQ(OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 2000, 10, 11, v).Trace_Scale, 22.0 / 500.0);
    EXPECT_EQ(OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 1, 10, 11, v).Top_Row, 9);
    // Five rows: x = 21, row 2.
    EXPECT_EQ(OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 500, 5, 22, v).Top_Row, 2);
    // No grid rows: no labels and no division; a type outside the table: none either.
    for (const OSC_Lambda_Axis &none : {OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 500, 0, 11, v),
                                        OSC_Lambda_Axis_Of(QStringLiteral("0 - 1 V"), 500, -3, 11, v),
                                        OSC_Lambda_Axis_Of(QStringLiteral("NONE"), 500, 10, 11, v)}) {
        EXPECT_EQ(none.Top_Row, -1);
        EXPECT_TRUE(none.Texts[0].isEmpty());
        EXPECT_EQ(none.Trace_Scale, 0.0);
    }
}

class OlderOscilloscopePage : public Main_Window_Test<>
{
protected:
    // The oscilloscope page of the window.
    static OSC_Page_Controls *page() { return OSC_Window_Page(); }

    QTemporaryDir dir;
    QString saved_dir;
    OSC_Page_Hooks_Class saved_hooks;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Live = Live_Values_Record{};
        Color_Defaults();
        Settings.CFG_File_Name = QStringLiteral("ABC.cfg");
        saved_dir = Oscilloscope_Dir;
        Oscilloscope_Dir = dir.filePath(QStringLiteral("stock/"));
        saved_hooks = OSC_Page_Hooks;
        OSC_Page_Hooks.Clock = [] { return QDateTime(QDate(2018, 3, 22), QTime(14, 30, 12)); };
        OSC_Page_Hooks.Open_File = [](const QString &) { return QString(); };
    }
    void TearDown() override
    {
        if (form && OSC_Page.Recording)
            page()->Button_OSC_Begin->setChecked(false);
        Close_Main_Window();
        Variants_Select(Program_Build::B5_20);
        Oscilloscope_Dir = saved_dir;
        OSC_Page_Hooks = saved_hooks;
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }
    // The page as the build made it: the build's routines are in place before the window is.
    void Open_As(Program_Build build)
    {
        Variants_Select(build);
        Open_Main_Window();
        form->resize(1000, 700);
        form->show();
        OSC_Page_Init();
    }
    QCheckBox *Box(const char *name) { return form->findChild<QCheckBox *>(QStringLiteral("CheckBox_OSC_View_") + name); }
    QLabel *View_Label(const char *name) { return form->findChild<QLabel *>(QStringLiteral("Label_OSC_View_") + name); }
    QLabel *Scale(int column, int row)
    {
        return form->findChild<QLabel *>(QStringLiteral("Label_OSC_Scale_%1_%2").arg(column).arg(row));
    }
    QComboBox *Pick() { return form->findChild<QComboBox *>(QStringLiteral("ComboBox_OSC_Pick")); }
};

} // namespace

TEST_F(OlderOscilloscopePage, EachViewBoxSwitchesItsFixedQuantity)
{
    // A settings file of a later build may hold reassigned slots: these builds draw slot n as n.
    Settings.OSC_Tag[4] = 9;
    Settings.OSC_Tag[7] = 11;
    Open_As(Program_Build::B5_12);
    struct Row { const char *name; int slot; bool Settings_Class::*key; };
    const Row rows[] = {
        {"Gas", 2, &Settings_Class::OSC_View_Gas},           {"Petrol", 3, &Settings_Class::OSC_View_Petrol},
        {"TempGas", 5, &Settings_Class::OSC_View_DegGas},    {"TempVap", 4, &Settings_Class::OSC_View_DegVap},
        {"PressDiff", 6, &Settings_Class::OSC_View_PressDiff}, {"PressColl", 8, &Settings_Class::OSC_View_PressColl},
        {"Lambda", 7, &Settings_Class::OSC_View_Liamb},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OSC_Slot_Map_Code(row.slot), row.slot);
        QCheckBox *box = Box(row.name);
        ASSERT_NE(box, nullptr);
        const bool before = box->isChecked();
        box->click();
        EXPECT_NE(OSC_Page.View.Flags[1][size_t(row.slot)], before);
        EXPECT_NE(Settings.*row.key, before);
        // The label switches the box too; no pick list comes up.
        OSC_Page_Former().View_Label_Click(row.slot);
        EXPECT_EQ(box->isChecked(), before);
        EXPECT_EQ(OSC_Page.View.Flags[1][size_t(row.slot)], before);
        EXPECT_EQ(Pick(), nullptr);
    }
    EXPECT_EQ(View_Label("Lambda")->text(), OSC_Slot_Caption(7));
    EXPECT_EQ(Settings.OSC_Tag[4], 9) << "what the file held stays for the file";
}

TEST_F(OlderOscilloscopePage, StockBuildStillOffersThePickList)
{
    Open_As(Program_Build::B5_20);
    OSC_Page_Former().View_Label_Click(4);
    EXPECT_NE(Pick(), nullptr);
    OSC_Channel_Pick_Close();
}

TEST_F(OlderOscilloscopePage, RecordingsGoIntoTheSettingsFolderWithoutACompanionFile)
{
    const QString chosen = dir.filePath(QStringLiteral("recordings"));
    QDir().mkpath(chosen);
    Settings.OSC_File_Path = chosen;
    Open_As(Program_Build::B5_14);
    page()->Button_OSC_Begin->setChecked(true);
    ASSERT_TRUE(OSC_Page.Recording);
    const QString name = Settings.OSC_File_Name;
    page()->Button_OSC_Begin->setChecked(false);
    EXPECT_TRUE(QFileInfo::exists(chosen + u'/' + name));
    EXPECT_FALSE(QFileInfo::exists(chosen + u'/' + OSC_Base_Of(name) + QStringLiteral(".cp")));
    EXPECT_FALSE(QFileInfo::exists(Oscilloscope_Dir + name));
    EXPECT_EQ(OSC_Page.Folder[1], chosen + u'/');

    // A folder that is not there: the stock folder.
    Settings.OSC_File_Path = dir.filePath(QStringLiteral("not_there"));
    page()->Button_OSC_Begin->setChecked(true);
    const QString second = Settings.OSC_File_Name;
    page()->Button_OSC_Begin->setChecked(false);
    EXPECT_TRUE(QFileInfo::exists(Oscilloscope_Dir + second));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("not_there"))));

    // The stock build ignores the key and writes the companion file.
    Close_Main_Window();
    Settings.OSC_File_Path = chosen;
    Open_As(Program_Build::B5_20);
    page()->Button_OSC_Begin->setChecked(true);
    const QString third = Settings.OSC_File_Name;
    page()->Button_OSC_Begin->setChecked(false);
    EXPECT_TRUE(QFileInfo::exists(Oscilloscope_Dir + third));
    EXPECT_TRUE(QFileInfo::exists(Oscilloscope_Dir + OSC_Base_Of(third) + QStringLiteral(".cp")));
}

TEST_F(OlderOscilloscopePage, LambdaColumnShowsTheSensorsLabelsAndScalesTheTrace)
{
    Config_Object.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Open_As(Program_Build::B5_12);
    const QString volt = LNG_Text(QStringLiteral("Dim_Volt_Short"));
    OSC_Rescale();
    EXPECT_EQ(Scale(5, 0)->text(), QStringLiteral("0.8 ") + volt);
    EXPECT_EQ(Scale(5, 5)->text(), QStringLiteral("1.6 ") + volt);
    for (int k : {1, 2, 3, 4, 6, 10})
        EXPECT_TRUE(Scale(5, k)->text().isEmpty()) << k;
    Color_Mode mode;
    mode.Colors_ON = true;
    mode.Skin_On = false;
    EXPECT_EQ(Scale(5, 5)->palette().color(QPalette::WindowText), Color_To_QColor(Color_Get(Color_Item_Id(3), mode)));
    const OSC_Geometry &g = OSC_Page.Geometry;
    EXPECT_DOUBLE_EQ(OSC_Page.Traces.Set[1][7].Scale, 5.0 * g.Row / 500.0);
    EXPECT_DOUBLE_EQ(OSC_Page.Traces.Set[2][7].Scale, 5.0 * g.Row / 500.0);
    // The other traces keep the common scales.
    EXPECT_DOUBLE_EQ(OSC_Page.Traces.Set[1][6].Scale, OSC_Scale_Of(g, OSC_Scales{}, 6));

    // Another type: the labels follow at the next rescale.
    Config_Object.Liambda_Type = QStringLiteral("0 - 5 V +");
    OSC_Rescale();
    EXPECT_EQ(Scale(5, 5)->text(), QStringLiteral("5 ") + volt);
}

TEST_F(OlderOscilloscopePage, StockBuildKeepsTheCommonVoltAxis)
{
    Config_Object.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Open_As(Program_Build::B5_20);
    OSC_Rescale();
    const auto texts = OSC_Scale_Texts(OSC_Scales{}, OSC_Column::Volt);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(Scale(5, k)->text(), texts[size_t(k)]) << k;
    EXPECT_DOUBLE_EQ(OSC_Page.Traces.Set[1][7].Scale, OSC_Scale_Of(OSC_Page.Geometry, OSC_Scales{}, 7));
}

// The lambda labels follow the controller's lambda type when the configuration is filled in (read
// from the controller or a car file) and when the type is picked, with no touch of the volt scale.
TEST_F(OlderOscilloscopePage, LambdaLabelsFollowTheTypeReadOrPicked)
{
    // The configuration pages hand the change to the oscilloscope, as the program's wiring does.
    ON_CALL(Fake_Diagnostics().Diagnostics_Config_Page, OSC_Lambda_Type_Follow).WillByDefault([] { OSC_Lambda_Type_Follow(); });
    Config_Object.Liambda_Type = QStringLiteral("0 - 1 V");
    Variants_Select(Program_Build::B5_12);
    CFG_Page_Init();
    Open_As(Program_Build::B5_12);
    ASSERT_NE(CFG_Pages(), nullptr);
    const QString volt = LNG_Text(QStringLiteral("Dim_Volt_Short"));
    EXPECT_EQ(Scale(5, 5)->text(), QStringLiteral("1 ") + volt);

    // Read: the configuration filled in with another type.
    Config_Object.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    CFG_To_Controls();
    EXPECT_EQ(Scale(5, 0)->text(), QStringLiteral("0.8 ") + volt);
    EXPECT_EQ(Scale(5, 5)->text(), QStringLiteral("1.6 ") + volt);

    // Picked in the type list of the configuration page (the types the firmware offers).
    CFG_Features_Apply();
    CFG_Handlers_Connect();
    QComboBox *types = CFG_Pages()->ComboBox_CFG_LS_Type;
    types->setCurrentIndex(types->findText(QStringLiteral("0 - 5 V +")));
    emit types->textActivated(types->currentText());
    ASSERT_EQ(Config_Object.Liambda_Type, QStringLiteral("0 - 5 V +"));
    EXPECT_EQ(Scale(5, 0)->text(), QStringLiteral("0 ") + volt);
    EXPECT_EQ(Scale(5, 5)->text(), QStringLiteral("5 ") + volt);
    ::testing::Mock::VerifyAndClear(&Fake_Diagnostics().Diagnostics_Config_Page);
}
