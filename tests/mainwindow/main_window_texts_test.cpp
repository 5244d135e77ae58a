// The language texts in the program's own main window: the errors page's fixed texts, the
// range-check row captions and the indicator column, written by one text pass through the main
// window's routines.

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/lng_apply.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/range_check_page.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class Main_Window_Texts : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        saved_language_dir = Language_Dir;
        Page_Test_State_Reset();
        form = Laid_Out_Main_Window();
        ASSERT_TRUE(dir.isValid());
        Language_Dir = dir.path();
    }
    void TearDown() override
    {
        LNG_Free();
        Close_Main_Window();
        Window_Fakes_Reset();
        Fakes_Reset();
        Live_Data_Reset();
        Config_Object = Config_Class{};
        Settings = Settings_Class{};
        ERR_Range_Defaults();
        Language_Dir = saved_language_dir;
    }
    // A language whose text of each key given is "T:" and the key.
    void Test_Language(std::initializer_list<const char *> keys)
    {
        QByteArray file = "Test\r\n";
        for (const char *k : keys)
            file += QByteArray(k) + " T:" + k + "\r\n";
        QFile out(dir.filePath(QStringLiteral("Test.lng")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        Settings.Language = QStringLiteral("Test");
    }

    QTemporaryDir dir;
    QString saved_language_dir;
};

} // namespace

TEST_F(Main_Window_Texts, ErrorsPageFixedTextsAndRangeRowsFollowTheLanguage)
{
    Test_Language({"TabSheet_Errors", "Label_ERR_Current", "Label_ERR_CPU_Freq", "Label_ERR_CPU_Freq_Dim",
                   "Label_ERR_Quartz_Freq_Err", "Label_ERR_Indic_GEN", "Label_ERR_Parameters_Name",
                   "Label_ERR_Parameters_Control", "Default_ERR_Range", "Button_ERR_Clear", "Errors",
                   "Label_GEN_Temp", "Label_GEN_TempVap", "Instability_IR", "Value_Injectors"});
    LNG_Apply_All();
    const TForm_Orvix &f = *form;
    const struct
    {
        QWidget *control;
        const char *text;
    } expected[] = {
        {f.Button_ERR, "T:TabSheet_Errors"},
        {f.Label_ERR_Status, "T:Label_ERR_Current"},
        {f.Label_ERR_FrequencyCPU, "T:Label_ERR_CPU_Freq"},
        {f.Label_ERR_FrequencyCPU_Name, "T:Label_ERR_CPU_Freq_Dim"},
        {f.Label_ERR_FrequencyCPU_Err, "T:Label_ERR_Quartz_Freq_Err"},
        {f.Label_ERR_Indic_GEN, "T:Label_ERR_Indic_GEN"},
        {f.Label_ERR_Parameters_Name, "T:Label_ERR_Parameters_Name"},
        {f.Label_ERR_Parameters_Control, "T:Label_ERR_Parameters_Control"},
        {f.Button_ERR_Default, "T:Default_ERR_Range"},
        {f.Button_ERR_Erase, "T:Button_ERR_Clear T:Errors"},
        {f.Label_GEN_Range, "T:Instability_IR"},
        {f.Label_GEN_Load, "T:Value_Injectors"},
    };
    for (const auto &e : expected) {
        ASSERT_NE(e.control, nullptr);
        const QString shown = qobject_cast<QLabel *>(e.control) ? qobject_cast<QLabel *>(e.control)->text()
                                                                 : qobject_cast<QPushButton *>(e.control)->text();
        EXPECT_EQ(shown, QLatin1String(e.text)) << e.control->objectName().toStdString();
    }
    // The range-check rows are re-texted by the same pass.
    QLabel *row_1 = ERR_Range_Page.Rows[0].Row_Label;
    ASSERT_NE(row_1, nullptr);
    EXPECT_EQ(row_1->text(), QStringLiteral("T:Label_GEN_Temp T:Label_GEN_TempVap, \u00B0C"));
}

TEST_F(Main_Window_Texts, EnglishIndicatorColumnAndRangeGauge)
{
    Settings.Language = QStringLiteral("English");
    // The configuration pages are not built with the window here: the pass finds their transmit
    // button by name.
    auto *transmit = new QPushButton(form->Panel_CFG);
    transmit->setObjectName(QStringLiteral("Button_CFG_Transmit"));
    LNG_Apply_All();
    EXPECT_EQ(form->Label_GEN_Range->text(), QStringLiteral("Idle run instability"));
    EXPECT_EQ(form->Label_GEN_Load->text(), QStringLiteral("Injector load"));
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Disconnect"));
    EXPECT_EQ(transmit->text(), QStringLiteral("\"T\" - ") + LNG_English(QStringLiteral("Button_CFG_Transmitt")));
    EXPECT_EQ(ERR_Range_Page.Rows[5].Row_Label->text(),
              LNG_English(QStringLiteral("Label_GEN_Battery")) + QStringLiteral(", ") + LNG_English(QStringLiteral("Dim_Volt_Short")));
}

TEST_F(Main_Window_Texts, TheClockCaptionOfTheErrorsPageShowsWhole)
{
    Settings.Language = QStringLiteral("English");
    LNG_Apply_All();
    GEN_Layout_ERR_Page();
    QLabel *caption = form->Label_ERR_FrequencyCPU;
    ASSERT_EQ(caption->text(), QStringLiteral("Unit clock frequency"));
    const QRect needed = caption->fontMetrics().boundingRect(caption->contentsRect(), Qt::TextWordWrap, caption->text());
    EXPECT_LE(needed.width(), caption->contentsRect().width());
    EXPECT_LE(needed.height(), caption->contentsRect().height());
    // The value and its unit stand under it, the quartz fault line under them.
    EXPECT_GE(form->Label_ERR_FrequencyCPU_Data->y(), caption->geometry().bottom());
    EXPECT_GE(form->Label_ERR_FrequencyCPU_Err->y(), form->Label_ERR_FrequencyCPU_Data->geometry().bottom());
    EXPECT_LT(form->Label_ERR_FrequencyCPU_Err->geometry().bottom(), form->CheckBox_ERR_Indic_GEN->y());
    // A picture of the page for a look, where one is asked for.
    if (const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR"); !out.isEmpty()) {
        QDir().mkpath(out);
        form->Label_ERR_FrequencyCPU_Data->setText(QStringLiteral("16.00"));
        form->Label_ERR_FrequencyCPU_Name->setText(QStringLiteral("MHz"));
        EXPECT_TRUE(form->Panel_ERR->grab().save(out + QStringLiteral("/errors_page.png")));
    }
}

// The switch that shows the unit's faults in the indicator column reads whole beside its box at
// the design size and at the scales of a maximised window, between the quartz notice above and the
// erase button below.
TEST_F(Main_Window_Texts, TheIndicatorSwitchCaptionShowsWholeAtEveryScale)
{
    Settings.Language = QStringLiteral("English");
    LNG_Apply_All();
    GEN_Layout_ERR_Page();
    QLabel *caption = form->Label_ERR_Indic_GEN;
    QCheckBox *box = form->CheckBox_ERR_Indic_GEN;
    ASSERT_EQ(caption->text(), QStringLiteral("Show unit errors in the indicator column"));
    for (const int percent : {100, 135, 190}) {
        SCOPED_TRACE(percent);
        GEN_Scale_Panel(form->Panel_Orvix, percent);
        const QRect room = caption->contentsRect();
        const QRect needed = caption->fontMetrics().boundingRect(room, Qt::TextWordWrap, caption->text());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        // The box beside the caption's first line, neither of them on a neighbour.
        EXPECT_LE(box->geometry().right(), caption->x());
        EXPECT_LE(std::abs(box->geometry().center().y() - (caption->y() + caption->fontMetrics().height() / 2)), 3);
        for (const QWidget *neighbour : {static_cast<QWidget *>(form->Label_ERR_FrequencyCPU_Err),
                                         static_cast<QWidget *>(form->Button_ERR_Erase)}) {
            EXPECT_FALSE(caption->geometry().intersects(neighbour->geometry())) << neighbour->objectName().toStdString();
            EXPECT_FALSE(box->geometry().intersects(neighbour->geometry())) << neighbour->objectName().toStdString();
        }
        EXPECT_LE(caption->geometry().right(), form->Panel_ERR->width() - 1);
        // A picture of the page at each scale for a look, where one is asked for.
        if (const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR"); !out.isEmpty()) {
            QDir().mkpath(out);
            EXPECT_TRUE(form->Panel_ERR->grab().save(out + QStringLiteral("/errors_page_%1.png").arg(percent)));
        }
    }
    GEN_Scale_Panel(form->Panel_Orvix, 100);
}

// The caption written by every text pass reads the owner's name from the password window; a
// window that is gone leaves no pointer behind for the next start.
TEST_F(Main_Window_Texts, CaptionAfterThePasswordWindowIsGone)
{
    auto *psw = new TForm_PSW();
    TForm_PSW *const saved = Form_PSW;
    Form_PSW = psw;
    delete psw;
    EXPECT_EQ(Form_PSW, nullptr);
    Settings.Language = QStringLiteral("English");
    LNG_Apply_All();   // the caption is written without the window
    EXPECT_FALSE(form->windowTitle().isEmpty());
    Form_PSW = saved;
}
