// The two lambda traces on their pictures: the general page's and the interactive view's scope.

#include "config/config_implementation_class.h"
#include "injector_test_form.h"

#include "config/lambda_trace_ui.h"

#include "core_ui/on_screen_refresh.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QWindow>

namespace {

using Lambda_Traces_Test = Injector_Form_Test;

// Counts a widget's paint events.
class Paint_Count : public QObject
{
public:
    explicit Paint_Count(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(Lambda_Traces_Test, TheGeneralTraceDrawsTheReadingsOnItsPicture)
{
    form->Image_GEN_LS->resize(160, 14);
    Config_Object.Liambda_Scale = 0; // not a scale: taken as 1
    LS_Trace_Reset();
    EXPECT_EQ(Config_Object.Liambda_Scale, 1);
    EXPECT_EQ(Lambda_Traces.General.Newest, -1);
    for (int lambda : {0, 250, 500}) {
        Live.Live_Lambda = lambda;
        Config_Editor_Implementation::Instance().LS_Trace_Add();
    }
    // H - Real_To_Int(lambda (H - 4) / 500) - 2 with H = 14.
    EXPECT_EQ(Lambda_Traces.General.Samples[0], 12);
    EXPECT_EQ(Lambda_Traces.General.Samples[1], 7);
    EXPECT_EQ(Lambda_Traces.General.Samples[2], 2);
    LS_Trace_Draw();
    const QPixmap picture = form->Image_GEN_LS->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(160, 14));
    // Samples: sample 0 at x 0, sample k at (k + 1) steps; with 3 samples the line ends near x 5.
    const QImage image = picture.toImage();
    EXPECT_NE(image.pixel(0, 12), image.pixel(100, 12));
}

// The interactive view lies over the column's trace: the trace is not drawn while the view shows,
// and it is drawn with every sample it got when the view goes.
TEST_F(Lambda_Traces_Test, TheGeneralTraceWaitsWhileTheViewCoversIt)
{
    QLabel *image = form->Image_GEN_LS;
    for (QWidget *w = image; w && w != form.get(); w = w->parentWidget())
        w->show();
    form->Panel_GEN->show();
    form->Panel_GEN->raise();
    ASSERT_EQ(Cover_Over(image, form->Panel_GEN), form->Panel_GEN);
    form->show();
    LS_Trace_Reset();
    Live.Live_Lambda = 250;
    Config_Editor_Implementation::Instance().LS_Trace_Add();
    LS_Trace_Draw();
    const qint64 before = image->pixmap().cacheKey();
    for (int lambda : {100, 400}) {
        Live.Live_Lambda = lambda;
        Config_Editor_Implementation::Instance().LS_Trace_Add();
        LS_Trace_Draw();
    }
    EXPECT_EQ(image->pixmap().cacheKey(), before);
    form->Panel_GEN->hide();
    EXPECT_NE(image->pixmap().cacheKey(), before);
    const QImage now = image->pixmap().toImage();
    QImage drawn = Lambda_Traces.General.Image(form->Panel_GEN_LS->palette().color(QPalette::Window),
                                               TColor_To_QColor(Color_Get(Color_Lambda)), 2);
    EXPECT_EQ(now.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Lambda_Traces_Test, TheViewsTraceLiesOverTheScope)
{
    Settings.F1_Design = true;
    F1_Widgets_Create();
    QLabel *scope = form->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_OSC"));
    ASSERT_TRUE(scope);
    // The trace is drawn while the view and its scope show.
    for (QWidget *w = scope; w && w != form.get(); w = w->parentWidget())
        w->show();
    scope->resize(80, 40);
    F1_View.Lambda_Trace_Size = QSize(80, 40);
    Config_Object.Liambda_Scale = 5; // 0 - 1 V: full scale 100
    LS_F1_Trace_Reset();
    EXPECT_EQ(Lambda_Traces.View.Capacity(), 80);
    Live.Live_Lambda = 100;
    Config_Editor_Implementation::Instance().LS_F1_Trace_Add();
    Live.Live_Lambda = 50;
    Config_Editor_Implementation::Instance().LS_F1_Trace_Add();
    EXPECT_EQ(Lambda_Traces.View.Samples[0], 1);  // 40 - 38 - 1
    EXPECT_EQ(Lambda_Traces.View.Samples[1], 20); // 40 - 19 - 1
    Config_Editor_Implementation::Instance().LS_F1_Trace_Draw();
    auto *trace = scope->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_Trace"));
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->geometry(), QRect(0, 0, 80, 40));
    EXPECT_FALSE(trace->pixmap().isNull());
}

// The trace is drawn after every reply; its picture is opaque (a black screen, the line in white)
// and covers the scope, so a new sample repaints the trace alone: the scope's art under it, the
// widget's panel and the view are not painted again.
TEST_F(Lambda_Traces_Test, ANewSampleRepaintsTheTraceAloneNotTheScopeUnderIt)
{
    Settings.F1_Design = true;
    F1_Widgets_Create();
    QLabel *scope = form->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_OSC"));
    ASSERT_TRUE(scope);
    QWidget *panel = scope->parentWidget();
    for (QWidget *w = scope; w && w != form.get(); w = w->parentWidget())
        w->show();
    panel->setGeometry(10, 10, 80, 40);
    scope->setGeometry(0, 0, 80, 40);
    F1_View.Lambda_Trace_Size = QSize(80, 40);
    Config_Object.Liambda_Scale = 5;
    LS_F1_Trace_Reset();
    form->show();
    // A shown window fits itself to the screen a moment later (99 % here: the screen is no larger
    // than the window's frame). The scope and its trace are placed by hand above, at 100 %: the fit
    // is left out, or on a busy machine it lands among the samples below and repaints everything.
    form->Timer_Scale->stop();
    ASSERT_TRUE(Wait_Until([&] { return form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed(); },
                           Event_Timeout, "the window shown"));
    form->Timer_Scale->stop();
    Live.Live_Lambda = 100;
    Config_Editor_Implementation::Instance().LS_F1_Trace_Add();
    Config_Editor_Implementation::Instance().LS_F1_Trace_Draw();
    auto *trace = scope->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_Trace"));
    ASSERT_TRUE(trace);
    Paint_Count trace_paints(trace), scope_paints(scope), panel_paints(panel), view_paints(form->Panel_GEN);
    ASSERT_TRUE(Wait_Until([&] { return trace_paints.paints > 0; }, Event_Timeout, "the first trace painted"));
    QCoreApplication::processEvents();

    for (int lambda : {50, 80, 20}) {
        SCOPED_TRACE(lambda);
        trace_paints.paints = scope_paints.paints = panel_paints.paints = view_paints.paints = 0;
        Live.Live_Lambda = lambda;
        Config_Editor_Implementation::Instance().LS_F1_Trace_Add();
        Config_Editor_Implementation::Instance().LS_F1_Trace_Draw();
        ASSERT_TRUE(Wait_Until([&] { return trace_paints.paints > 0; }, Event_Timeout, "the trace repainted"));
        QCoreApplication::processEvents();
        EXPECT_EQ(scope_paints.paints, 0);
        EXPECT_EQ(panel_paints.paints, 0);
        EXPECT_EQ(view_paints.paints, 0);
    }
    // What the trace shows: the line in white on black, over the whole scope.
    const QImage image = trace->pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(80, 40));
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixelColor(0, Lambda_Traces.View.Samples[0]), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(79, 39), QColor(Qt::black));
    EXPECT_EQ(Scale_Percent, 100);
}

} // namespace
