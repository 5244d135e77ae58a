// The two lambda traces on their pictures: the general page's and the interactive view's scope.

#include "config/config_implementation_class.h"
#include "injector_test_form.h"

#include "config/lambda_trace_ui.h"

#include <QLabel>
#include <QPixmap>

namespace {

using Lambda_Traces_Test = Injector_Form_Test;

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

} // namespace
