// The holding modulation's frequency of page 5 and the injector timing's paints: the arrows store
// the period, show its frequency and send it with the duty cycle; the arrow keys in the text run
// that again; the fill shows a period without storing it; the start, the duty cycle and the
// frequency are painted against their family's defaults while the modulation's caption is enabled
// and keep their colour while it is greyed; the language pass gives the arrows their hint.

#include "config/cfg_imp_freq.h"

#include "config/cfg_control_table.h"
#include "config/cfg_fill.h"
#include "config/cfg_handlers.h"
#include "config/cfg_handlers_connect.h"
#include "config/cfg_highlight.h"
#include "config/cfg_page_controls.h"
#include "config/config_types.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "link/model_test_util.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

class CfgImpFreq : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        // The temperature table of the stored sensor types: without it nothing is sent.
        tables.Write(0, {});
        Settings.Skin_On = false;
        Settings.Send_Immediately = true;
        Link_Connected = true;
        FW_Ident = FW_Ident_Class{};
        Injector_Types_Build();
        Open_Main_Window();
        CFG_Handlers_Connect();
        Free_Type(false);
    }
    void TearDown() override
    {
        CFG_Timer_Transmit()->stop();
        CFG_Timer_Enabled()->stop();
        CFG_Transfer = CFG_Transfer_State_Class{};
        Link_Connected = false;
        Settings.Send_Immediately = false;
        Close_Main_Window();
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Fakes_Reset();
    }

    // The free type with its family's factory timing, shown on the page, nothing pending.
    void Free_Type(bool big)
    {
        FW_Ident.FW_Byte_Order_Flag = big;
        Config_Object = Config_Class{};
        CFG_Defaults();
        Config_Object.Inject_Type = QStringLiteral("ANOTHER");
        CFG_Inject_Defaults();
        CFG_Injector_Timing_Show();
        CFG_Transfer.Pending_Count = 0;
    }

    QList<int> Pending() const
    {
        QList<int> ids;
        for (int i = 0; i < CFG_Transfer.Pending_Count; ++i)
            ids << CFG_Transfer.Pending_IDs[i];
        return ids;
    }

    static QColor Colour(const QWidget *w) { return w->palette().color(QPalette::Window); }

    CFG_Page_Controls &Pages() const { return *CFG_Pages(); }

    model_test::Temp_Tables tables;
};

struct Family_Case
{
    const char *name;
    bool big;
    int step, period, duty;
};

const Family_Case Families[] = {
    {"small family", false, 1, CFG_Default::Inject_Period_Small, CFG_Default::Inject_Duty_Small},
    {"big family", true, 10, CFG_Default::Inject_Period_Big, CFG_Default::Inject_Duty_Big},
};

TEST_F(CfgImpFreq, TheArrowsStoreThePeriodShowItsFrequencyAndSendItWithTheDutyCycle)
{
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    const QColor window = Color_To_QColor(Color_Window_System);
    for (const Family_Case &c : Families) {
        SCOPED_TRACE(c.name);
        Free_Type(c.big);
        QScrollBar *arrows = Pages().UpDown_CFG_GI_ImpFreq;
        QLineEdit *text = Pages().Edit_CFG_GI_ImpFreq;
        EXPECT_EQ(arrows->singleStep(), c.step);
        EXPECT_EQ(arrows->value(), c.period);
        EXPECT_EQ(text->text(), DATA_Inject_Freq_Text(c.period));
        EXPECT_EQ(Pages().EditFloat_CFG_GI_ImpDC->Position(), 50) << "the duty cycle shows its percentage";

        arrows->setValue(2 * c.period);
        EXPECT_EQ(Config_Object.Inject_Period, 2 * c.period);
        EXPECT_EQ(text->text(), DATA_Inject_Freq_Text(2 * c.period));
        EXPECT_EQ(Config_Object.Inject_Duty, 2 * c.duty) << "the shown percentage of the new period";
        EXPECT_EQ(DATA_Inject_Duty_Percent(), 50);
        EXPECT_EQ(Pending(), QList<int>{73});
        EXPECT_EQ(Colour(text), highlight) << "the pages repainted";

        arrows->setValue(c.period);
        EXPECT_EQ(Config_Object.Inject_Duty, c.duty);
        EXPECT_EQ(Colour(text), window) << "back at the family's default";
    }
}

TEST_F(CfgImpFreq, TheArrowKeysInTheTextRunTheArrowsChangeAgain)
{
    struct Key_Case
    {
        const char *name;
        int key;
        bool runs;
    };
    const Key_Case cases[] = {{"up", Qt::Key_Up, true}, {"down", Qt::Key_Down, true}, {"a digit", Qt::Key_5, false}};
    for (const Key_Case &c : cases) {
        SCOPED_TRACE(c.name);
        Free_Type(false);
        // A period stored behind the arrows' back: the change stores the arrows' again.
        Config_Object.Inject_Period = 999;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(Pages().Edit_CFG_GI_ImpFreq, &press);
        EXPECT_EQ(Config_Object.Inject_Period, c.runs ? CFG_Default::Inject_Period_Small : 999);
        EXPECT_EQ(Pending().contains(73), c.runs);
    }
}

TEST_F(CfgImpFreq, TheFillShowsAPeriodWithoutStoringOrSendingIt)
{
    UpDown_CFG_GI_ImpFreqShow(700);
    EXPECT_EQ(Pages().UpDown_CFG_GI_ImpFreq->value(), 700);
    EXPECT_EQ(Pages().Edit_CFG_GI_ImpFreq->text(), DATA_Inject_Freq_Text(700));
    EXPECT_EQ(Config_Object.Inject_Period, CFG_Default::Inject_Period_Small);
    EXPECT_TRUE(Pending().isEmpty());
    UpDown_CFG_GI_ImpFreqShow(0);
    EXPECT_EQ(Pages().Edit_CFG_GI_ImpFreq->text(), QStringLiteral("0"));
}

// Each timing control away from its default is painted while the modulation's caption is enabled;
// while it is greyed the control keeps its colour, even once the field is back at its default.
TEST_F(CfgImpFreq, TheTimingIsPaintedOnlyWhileTheModulationsCaptionIsEnabled)
{
    struct Paint_Case
    {
        const char *name;
        QWidget *(*control)(CFG_Page_Controls &);
        qint32 Config_Class::*field;
    };
    const Paint_Case cases[] = {
        {"start", [](CFG_Page_Controls &p) -> QWidget * { return p.EditFloat_CFG_GI_ImpStart; }, &Config_Class::Inject_Start},
        {"duty cycle", [](CFG_Page_Controls &p) -> QWidget * { return p.EditFloat_CFG_GI_ImpDC; }, &Config_Class::Inject_Duty},
        {"frequency", [](CFG_Page_Controls &p) -> QWidget * { return p.Edit_CFG_GI_ImpFreq; }, &Config_Class::Inject_Period},
    };
    const QColor highlight = Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG));
    const QColor window = Color_To_QColor(Color_Window_System);
    for (const Family_Case &family : Families) {
        for (const Paint_Case &c : cases) {
            SCOPED_TRACE(std::string(family.name) + ", " + c.name);
            Free_Type(family.big);
            QWidget *w = c.control(Pages());
            QLabel *caption = Pages().Label_CFG_GI_ImpPWM;
            CFG_Defaults_Highlight();
            EXPECT_EQ(Colour(w), window) << "at its default";
            const qint32 factory = Config_Object.*c.field;
            Config_Object.*c.field = factory + 1;
            CFG_Defaults_Highlight();
            EXPECT_EQ(Colour(w), highlight);
            caption->setEnabled(false);
            Config_Object.*c.field = factory;
            CFG_Defaults_Highlight();
            EXPECT_EQ(Colour(w), highlight) << "left as it was while the caption is greyed";
            caption->setEnabled(true);
            CFG_Defaults_Highlight();
            EXPECT_EQ(Colour(w), window);
        }
    }
}

TEST_F(CfgImpFreq, TheLanguagePassGivesTheArrowsAndTheirCaptionThePeriodsHint)
{
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return static_cast<QWidget *>(form.get()); });
    CFG_Control_Table_Register();
    LNG_Apply_CFG_Hints();
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault(testing::Return(nullptr));
    const QString text = LNG_Text_Or_Key(QStringLiteral("Inject_Period_Hint"));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(Pages().UpDown_CFG_GI_ImpFreq->toolTip(), text);
    EXPECT_EQ(Pages().Label_CFG_GI_ImpFreq->toolTip(), text);
    EXPECT_NE(Pages().Edit_CFG_GI_ImpFreq->toolTip(), text) << "the text has no hint of its own";
}

TEST_F(CfgImpFreq, ThePointerOverTheTextShowsTheModulationsHint)
{
    Pages().Label_CFG_GI_ImpPWM->setToolTip(QStringLiteral("modulation hint"));
    Pages().Label_CFG_Hint->clear();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(Pages().Edit_CFG_GI_ImpFreq, &enter);
    EXPECT_EQ(Pages().Label_CFG_Hint->text(), QStringLiteral("modulation hint"));
}

} // namespace

namespace {

// An injector type with timings of its own, read from a controller or opened from a car file with
// other timings: the fill keeps them (they go back as they were read); the type chosen by the user
// brings its own.
TEST_F(CfgImpFreq, TheFillKeepsTheTimingsATypeCameWithAndTheTypeChosenBringsItsOwn)
{
    Config_Class &c = Config_Object;
    c.Inject_Type = QStringLiteral("VALTEK 1 Om");
    for (const qint32 accelerator : {50, 5000}) {
        c.Inject_Accelerator = accelerator;
        c.Inject_Start = 2222;
        c.Inject_Start_2 = 3333;
        c.Inject_Duty = 111;
        c.Inject_Period = 99;
        CFG_Injector_Timing_Show();
        EXPECT_EQ(c.Inject_Accelerator, accelerator);
        EXPECT_EQ(c.Inject_Start, 2222);
        EXPECT_EQ(c.Inject_Start_2, 3333);
        EXPECT_EQ(c.Inject_Duty, 111);
        EXPECT_EQ(c.Inject_Period, 99);
    }
    CFG_Injector_Timing_Show(true);
    EXPECT_EQ(c.Inject_Accelerator, 10);
    EXPECT_EQ(c.Inject_Start, 2000);
    EXPECT_EQ(c.Inject_Duty, 120);
    EXPECT_EQ(c.Inject_Period, 100);
}

} // namespace
