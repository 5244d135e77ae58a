#include "config/lambda_trace_ui.h"
#include "config/config_implementation_class.h"

#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

Lambda_Traces_Class Lambda_Traces;

namespace {

void Scale_Valid()
{
    if (Config_Object.Liambda_Scale <= 0 || Config_Object.Liambda_Scale > 10)
        Config_Object.Liambda_Scale = 1;
}

// The view's lambda scope, found once (the trace is drawn after every status reply).
QLabel *View_Picture()
{
    static QPointer<QLabel> picture;
    if (!Form_Orvix)
        return nullptr;
    if (!picture || !Form_Orvix->isAncestorOf(picture))
        picture = Form_Orvix->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_OSC"));
    return picture;
}

// The view's trace: its picture (a black screen with the white line) covers the scope's picture
// from its top left corner. The picture is opaque, so a new sample repaints the part of the trace
// that changed and nothing under it (the scope's art, its panel, the view).
QLabel *View_Trace_Label()
{
    QLabel *picture = View_Picture();
    if (!picture)
        return nullptr;
    static QPointer<QLabel> trace;
    if (!trace || trace->parentWidget() != picture)
        trace = picture->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Lambda_Trace"), Qt::FindDirectChildrenOnly);
    if (!trace) {
        trace = new QLabel(picture);
        trace->setObjectName(QStringLiteral("Image_Gen_F1_Lambda_Trace"));
        trace->setAttribute(Qt::WA_TransparentForMouseEvents);
        trace->show();
    }
    trace->setGeometry(0, 0, picture->width(), picture->height());
    return trace;
}

} // namespace

void LS_Trace_Reset()
{
    Scale_Valid();
    const QLabel *image = Form_Orvix ? Form_Orvix->Image_GEN_LS : nullptr;
    Lambda_Traces.General.Reset(Config_Object.Liambda_Scale, image ? image->width() : 0, image ? image->height() : 0);
}

void Config_Editor_Implementation::LS_Trace_Add()
{
    Lambda_Traces.General.Add(Live.Live_Lambda);
}

void Config_Editor_Implementation::LS_Trace_Draw()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Image_GEN_LS)
        return;
    // Drawn while it shows, and when it comes up again: also when the interactive view, which
    // lies over the column's upper part, is switched off.
    static auto *refresh = new On_Screen_Refresh(&::LS_Trace_Draw);
    if (!refresh->Due(f->Image_GEN_LS, Cover_Over(f->Image_GEN_LS, f->Panel_GEN)))
        return;
    const QColor background = f->Panel_GEN_LS ? f->Panel_GEN_LS->palette().color(QPalette::Window) : QColor(Qt::white);
    Label_Picture_Set(f->Image_GEN_LS, Lambda_Traces.General.Image(background, TColor_To_QColor(Color_Get(Color_Lambda)), 2));
}

void LS_Trace_Draw() { Config_Editor_Implementation::Instance().LS_Trace_Draw(); }

void Config_Editor_Implementation::LS_F1_Trace_Reset()
{
    Scale_Valid();
    const QSize size = F1_View.Lambda_Trace_Size;
    Lambda_Traces.View.Reset(Config_Object.Liambda_Scale, size.width(), size.height());
}

void LS_F1_Trace_Reset() { Config_Editor_Implementation::Instance().LS_F1_Trace_Reset(); }

void Config_Editor_Implementation::LS_F1_Trace_Add()
{
    Lambda_Traces.View.Add(Live.Live_Lambda);
}

void Config_Editor_Implementation::LS_F1_Trace_Draw()
{
    // The view's trace is drawn while the view shows, and when it comes up again.
    static auto *refresh = new On_Screen_Refresh(+[] { Config_Editor_Implementation::Instance().LS_F1_Trace_Draw(); });
    if (!refresh->Due(View_Picture()))
        return;
    QLabel *trace = View_Trace_Label();
    if (!trace)
        return;
    Label_Picture_Set(trace, Lambda_Traces.View.Image(Qt::black, Qt::white, 1));
}
