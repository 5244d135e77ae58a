/*
 * Starts an injection-type detection when the window is shown, animates it while the controller
 * works, lights the detected type and closes the window after a count-down. The state sits in
 * Inject_Detect_Model; Show_Model copies it to the widgets, the timer and
 * Diagnostics_Data.Inject_Detect_Running, so a change to the model takes effect on screen once
 * Show_Model has run. FormActivate starts a run, Inject_Detect_Animate and Inject_Detect_Result
 * carry it on, and the timer ends it through close(). hideEvent then resets the model and releases
 * the page's button.
 */
#include "diagnostics/inject_detect.h"

#include "config/cfg_handlers.h"
#include "config/cfg_handlers_rows.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

TForm_Inject_Detect *Form_Inject_Detect = nullptr;

// ---- Model --------------------------------------------------------------------------------------

void Inject_Detect_Model::Activate()
{
    Running = false;
    Highlight = -1;
    Timer_Interval = 1000;
    Panels.fill(Detect_Panel_Colour::Face);
    // The detection starts at once.
    Running = true;
    // FormActivate can run again while a count-down is still going, so the old count-down is
    // switched off here.
    Timer_On = false;
    Countdown = 0;
    Countdown_Visible = false;
    Waiting_Visible = true;
}

void Inject_Detect_Model::Animate()
{
    // A further reply during the count-down would otherwise paint over the lime panel of the
    // result.
    if (Timer_On)
        return;
    // Wraps before the step: 3 becomes 0 and then 1, so the all-yellow state 0 comes up once per
    // activation, on the step from -1.
    if (Highlight > 2)
        Highlight = 0;
    ++Highlight;
    Panels.fill(Detect_Panel_Colour::Yellow);
    if (Highlight >= 1 && Highlight <= 3)
        Panels[size_t(Highlight - 1)] = Detect_Panel_Colour::Red;
}

void Inject_Detect_Model::Result(Inject_Type type)
{
    Panels.fill(Detect_Panel_Colour::Face);
    // Inject_Type starts at 1 and Panels at 0: Mono (3) lights Panels[2].
    Panels[size_t(int(type) - 1)] = Detect_Panel_Colour::Lime;
    Countdown_Visible = true;
    // With ticks of 1000 ms the digit goes 3, 2, 1, 0; the 0 stays for 500 ms, so the window
    // closes about 3.5 seconds after the result.
    Countdown = 3;
    Timer_Interval = 1000;
    Timer_On = true;
}

bool Inject_Detect_Model::Timer_Tick()
{
    if (!Timer_On)
        return false;
    // The 500 ms interval doubles as the mark of the last phase: a tick that finds it means the 0
    // has been shown long enough.
    if (Timer_Interval == 500)
        return true;
    --Countdown;
    if (Countdown < 1)
        Timer_Interval = 500;
    return false;
}

void Inject_Detect_Model::Close()
{
    // The highlight and the panel colours stay as they are; the next Activate sets them back.
    Running = false;
    Timer_On = false;
    Countdown_Visible = false;
}

// ---- Window -------------------------------------------------------------------------------------

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

// Show_Model takes Face from the palette and calls this for the other colours, so the 0 at the end
// does not reach the screen.
TColor Colour_Of(Detect_Panel_Colour c)
{
    switch (c) {
    case Detect_Panel_Colour::Yellow: return clYellow;
    case Detect_Panel_Colour::Red: return clRed;
    case Detect_Panel_Colour::Lime: return clLime;
    case Detect_Panel_Colour::Face: break;
    }
    return 0;
}

// The type the configuration page shows (after the detection read the parameters back); without
// the page, the configuration it is filled from.
Inject_Type Type_Shown()
{
    switch (CFG_Injection_Kind_Shown()) {
    case CFG_Injection_Kind::Sequential: return Inject_Type::Sequential;
    case CFG_Injection_Kind::Group: return Inject_Type::Group;
    case CFG_Injection_Kind::Other: return Inject_Type::Mono;
    case CFG_Injection_Kind::Unknown: break;
    }
    // The mono flag is tested first and wins over NoSequentInject when both are set.
    if (Config_Object.MonoInject)
        return Inject_Type::Mono;
    return Config_Object.NoSequentInject ? Inject_Type::Group : Inject_Type::Sequential;
}

QFrame *Type_Panel(QWidget *parent, const char *name, const char *label_name, QLabel *&label, int top)
{
    auto *panel = Make<QFrame>(parent, name, 132, top, 220, 33);
    panel->setFrameShape(QFrame::StyledPanel);
    // Show_Model colours the panel through its Window palette role, which a child widget paints
    // only with this setting on.
    panel->setAutoFillBackground(true);
    label = Label(panel, label_name, 4, 2, 212, 29, Qt::AlignCenter);
    return panel;
}

} // namespace

TForm_Inject_Detect::TForm_Inject_Detect(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Inject_Detect"), QStringLiteral("Form_Inject_Detect"), QString(), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(362, 129);
    Image_Wait_Inject_Detect = Make<QLabel>(this, "Image_Wait_Inject_Detect", 8, 8, 113, 113);
    Panel_WID_Sequent = Type_Panel(this, "Panel_WID_Sequent", "Label_WID_Sequent", Label_WID_Sequent, 8);
    Panel_WID_NoSequent = Type_Panel(this, "Panel_WID_NoSequent", "Label_WID_NoSequent", Label_WID_NoSequent, 48);
    Panel_WID_Mono = Type_Panel(this, "Panel_WID_Mono", "Label_WID_Mono", Label_WID_Mono, 88);
    Label_Wait_Inject_Detect = Label(this, "Label_Wait_Inject_Detect", 8, 8, 24, 28, Qt::AlignCenter);
    QFont digit = Label_Wait_Inject_Detect->font();
    digit.setPixelSize(22);
    digit.setBold(true);
    Label_Wait_Inject_Detect->setFont(digit);
    QPalette red = Label_Wait_Inject_Detect->palette();
    red.setColor(QPalette::WindowText, TColor_To_QColor(clRed));
    Label_Wait_Inject_Detect->setPalette(red);
    Label_Wait_Inject_Detect->hide();
    Label_Inject_Detect = Label(this, "Label_Inject_Detect", 8, 8, 346, 113, Qt::AlignCenter);
    Label_Inject_Detect->setWordWrap(true);
    Label_Inject_Detect->setPalette(red);
    Label_Inject_Detect->hide();
    Timer_Inject_Detect = new QTimer(this);
    Timer_Inject_Detect->setObjectName(QStringLiteral("Timer_Inject_Detect"));
    Timer_Inject_Detect->setInterval(1000);
    // The timer is connected but not started here; Show_Model starts and stops it to follow
    // Model.Timer_On.
    connect(Timer_Inject_Detect, &QTimer::timeout, this, [this] { Timer_Inject_DetectTimer(); });
}

void TForm_Inject_Detect::Show_Model()
{
    const Inject_Detect_Model &m = Model;
    Diagnostics_Data.Inject_Detect_Running = m.Running;
    // Same order as Model.Panels, since the index joins the two: sequential, group, mono.
    const std::array<QFrame *, 3> panels{Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono};
    for (size_t i = 0; i < panels.size(); ++i) {
        QPalette p = panels[i]->palette();
        // Face is read from a default palette, because the panel's own palette still holds the
        // colour of the previous step.
        p.setColor(QPalette::Window, m.Panels[i] == Detect_Panel_Colour::Face ? QPalette().color(QPalette::Button)
                                                                               : TColor_To_QColor(Colour_Of(m.Panels[i])));
        panels[i]->setPalette(p);
        panels[i]->setVisible(m.Waiting_Visible);
    }
    Image_Wait_Inject_Detect->setVisible(m.Waiting_Visible);
    Label_Wait_Inject_Detect->setVisible(m.Countdown_Visible);
    Label_Wait_Inject_Detect->setText(QString::number(m.Countdown));
    // The digit shares the top left corner with the spinner image and has to lie above it.
    Label_Wait_Inject_Detect->raise();
    // Setting the interval restarts a running timer: only when it changes, or the replies would
    // hold the count-down back.
    if (Timer_Inject_Detect->interval() != m.Timer_Interval)
        Timer_Inject_Detect->setInterval(m.Timer_Interval);
    // Started only when idle: start() on a running timer would begin its interval again at each
    // call of Show_Model.
    if (m.Timer_On && !Timer_Inject_Detect->isActive())
        Timer_Inject_Detect->start();
    else if (!m.Timer_On)
        Timer_Inject_Detect->stop();
}

void TForm_Inject_Detect::FormActivate()
{
    if (Opened_From_Button && Form_Orvix)
        Centre_On_Main_Window(this);
    // A result flag left from an earlier run must not count for the detection that begins now.
    Diagnostics_Data.Inject_Detect_Flag = false;
    Spinner_Index = -1;
    Apply_User_Font(this, UF_All);
    for (QWidget *w : {static_cast<QWidget *>(Panel_WID_Sequent), static_cast<QWidget *>(Panel_WID_NoSequent),
                       static_cast<QWidget *>(Panel_WID_Mono), static_cast<QWidget *>(Label_WID_Sequent),
                       static_cast<QWidget *>(Label_WID_NoSequent), static_cast<QWidget *>(Label_WID_Mono)})
        Apply_User_Font(w, UF_All);
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Inject_Detect")));
    Label_WID_Sequent->setText(LNG_Text_Or_Key(QStringLiteral("Label_CFG_SequentInjection")));
    Label_WID_NoSequent->setText(LNG_Text_Or_Key(QStringLiteral("Label_CFG_NoSequentInjection")));
    Label_WID_Mono->setText(LNG_Text_Or_Key(QStringLiteral("Label_CFG_MonoInjection")));
    // Inject_Detect_Start.
    Model.Activate();
    Label_Inject_Detect->hide();
    // The control word is set before action 22 is queued, so it is in place when the queue gets to
    // that action.
    Link_Frames.Link_Control_Word = 1;
    Action_Queue_Add(22);
    Show_Model();
}

void TForm_Inject_Detect::Inject_Detect_Animate()
{
    const QColor highlight = TColor_To_QColor(Settings.Skin_On ? clWhite : clGreen);
    const QColor base = TColor_To_QColor(Settings.Skin_On ? clBlack : clLime);
    const QSize size = Image_Wait_Inject_Detect->size();
    // The returned index is kept and passed to the next call, which is how the spinner advances;
    // FormActivate puts it back to -1.
    Spinner_Index = Spinner_Frame_Draw(0, 0, 360, highlight, base, Spinner_Index, size.height(), size.width(), 2, 25);
    Image_Wait_Inject_Detect->setPixmap(QPixmap::fromImage(Spinner_Bitmap));
    Model.Animate();
    Show_Model();
}

void TForm_Inject_Detect::Inject_Detect_Result()
{
    // Cleared before the early return, so the flag does not stay set when the window was closed in
    // the meantime.
    Diagnostics_Data.Inject_Detect_Flag = false;
    if (!isVisible() || !Model.Running)
        return; // closed while the controller finished: nothing to show
    Model.Result(Type_Shown());
    Show_Model();
}

void TForm_Inject_Detect::Timer_Inject_DetectTimer()
{
    // close() leads to hideEvent, which resets and shows the model itself; the other ticks need
    // Show_Model for the new digit and interval.
    if (Model.Timer_Tick())
        close();
    else
        Show_Model();
}

void TForm_Inject_Detect::Button_Click(bool down)
{
    TForm_Inject_Detect *f = Form_Inject_Detect;
    if (!f)
        return;
    // Set before show(), because showEvent runs FormActivate, which reads the flag to centre the
    // window.
    f->Opened_From_Button = true;
    if (down) {
        f->show();
        f->raise();
        f->activateWindow();
    } else {
        f->close();
    }
}

void TForm_Inject_Detect::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    // The activation that follows showing the window must not count as a return to it, or a second
    // detection would start at once.
    deactivated_ = false;
    FormActivate();
}

void TForm_Inject_Detect::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Switching back to the window starts a new detection.
    if (!isActiveWindow())
        deactivated_ = true;
    else if (deactivated_) {
        // Cleared so that one return to the window starts one detection; the next needs another
        // loss of activation first.
        deactivated_ = false;
        FormActivate();
    }
}

void TForm_Inject_Detect::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not closed
    // FormClose: the controller's parameters are read again when the main window is next activated.
    Inject_Detect_Closed = true;
    // Close and Show_Model together stop the timer and take back Inject_Detect_Running, on which
    // the link's animation depends.
    Model.Close();
    Show_Model();
    if (Opened_From_Button) {
        // Cleared before the release, so the flag is already false while that call runs.
        Opened_From_Button = false;
        CFG_PI_Detected_Release();
    }
}
