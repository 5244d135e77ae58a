/*
 * Hosts a divider detection run: RPM_Div_Run decides the steps, and this window lends it a timer,
 * a gauge, a remark line and the means to change divider and range. Inputs_Refresh copies
 * settings, configuration and link state into Run.In before a start, a range click or a timer
 * tick. RPM_Div_Live adds the period word from the status reply and renews the readings, but only
 * while Live_On is set between show and hide. A divider found by the run goes through
 * Apply_Divider, which then follows the same path as a change of the page's divider box.
 */
#include "calibration/form_div.h"
#include "calibration/calibration_implementation_class.h"

#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_rpm_source.h"
#include "core/counted_arrays.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

TForm_DIV *Form_DIV = nullptr;

namespace {

const QString Range_Date = QStringLiteral("2017.11.20");
const QString Level_81_Date_Text = QStringLiteral("2017.05.25");
// Limits for the colour of the live speed. Both ends count as normal: 460 keeps the user's colour,
// 459 turns red.
constexpr int Speed_Low = 460;
constexpr int Speed_High = 7980;

using Fixed_Controls::Make;

QLabel *Label(QWidget *parent, const char *name, int x, int y, int w, Qt::Alignment align = Qt::AlignLeft)
{
    QLabel *l = Make<QLabel>(parent, name, x, y, w, 22);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// The start value is set before the constructor connects OnChange, so it does not reach the
// settings.
TSpinEditFloat *Idle_Edit(QWidget *parent, const char *name, int x, int y, int lo, int hi)
{
    auto *e = Make<TSpinEditFloat>(parent, name, x, y, 70, 22);
    e->MinValue = lo;
    e->MaxValue = hi;
    e->Increment = 10;
    e->Precision = 0;
    e->Set_Position(lo);
    return e;
}

// One test serves the range controls, Finish and the run's own input, so the three cannot
// disagree.
bool Range_Allowed()
{
    return FW_Level_82_Date(Range_Date);
}

} // namespace

TForm_DIV::TForm_DIV(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DIV"), QStringLiteral("Button_CFG_RPM_Scaler_V"), QString(), parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label_DIV_IR = Label(this, "Label_DIV_IR", 8, 8, 92);
    Label_DIV_IR_From = Label(this, "Label_DIV_IR_From", 104, 8, 40, Qt::AlignRight);
    SpinEditFloat_Div_MinIR = Idle_Edit(this, "SpinEditFloat_Div_MinIR", 148, 8, 460, 990);
    Label_DIV_IR_To = Label(this, "Label_DIV_IR_To", 222, 8, 30, Qt::AlignRight);
    SpinEditFloat_Div_MaxIR = Idle_Edit(this, "SpinEditFloat_Div_MaxIR", 256, 8, 700, 1500);
    Panel_DIV_RPM_IR = Make<QLabel>(this, "Panel_DIV_RPM_IR", 332, 8, 60, 22);
    Panel_DIV_RPM_IR->setAlignment(Qt::AlignCenter);
    Panel_DIV_RPM_IR->setFrameShape(QFrame::Panel);
    Panel_DIV_RPM_IR->setFrameShadow(QFrame::Sunken);

    Label_DIV_Current = Label(this, "Label_DIV_Current", 8, 40, 92);
    Label_DIV_RPM = Label(this, "Label_DIV_RPM", 104, 40, 56, Qt::AlignRight);
    Label_DIV_RPM_Curr = Label(this, "Label_DIV_RPM_Curr", 164, 40, 56);
    QFont bold = Label_DIV_RPM_Curr->font();
    bold.setBold(true);
    Label_DIV_RPM_Curr->setFont(bold);
    Label_DIV_Div = Label(this, "Label_DIV_Div", 222, 40, 80, Qt::AlignRight);
    Label_DIV_Div_Curr = Label(this, "Label_DIV_Div_Curr", 306, 40, 60);
    Label_DIV_Div_Curr->setFont(bold);

    Label_DIV_Range = Label(this, "Label_DIV_Range", 8, 72, 92);
    Button_DIV_Range = Make<QPushButton>(this, "Button_DIV_Range", 104, 70, 116, 26);
    Button_DIV_Start = Make<QPushButton>(this, "Button_DIV_Start", 276, 70, 116, 26);

    Label_DIV_Rem = Make<QLabel>(this, "Label_DIV_Rem", 8, 104, 384, 40);
    Label_DIV_Rem->setWordWrap(true);
    Label_DIV_Rem->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Gauge_DIV_Timer_Cnt = Make<QProgressBar>(this, "Gauge_DIV_Timer_Cnt", 8, 148, 384, 16);
    Gauge_DIV_Timer_Cnt->setTextVisible(false);
    Gauge_DIV_Timer_Cnt->setVisible(false);
    // Owned by the window and left stopped here. The run starts and stops it through Timer().
    Timer_DIV = new QTimer(this);
    Timer_DIV->setObjectName(QStringLiteral("Timer_DIV"));
    Timer_DIV->setInterval(100);
    resize(400, 172);

    QObject::connect(Timer_DIV, &QTimer::timeout, this, [this] { Timer_DIVTimer(); });
    QObject::connect(Button_DIV_Start, &QPushButton::clicked, this, [this] { Button_DIV_StartClick(); });
    QObject::connect(Button_DIV_Range, &QPushButton::clicked, this, [this] { Button_DIV_RangeClick(); });
    QObject::connect(SpinEditFloat_Div_MinIR, &TSpinEditFloat::OnChange, this, [this] { SpinEditFloat_Div_MinIRChange(); });
    QObject::connect(SpinEditFloat_Div_MaxIR, &TSpinEditFloat::OnChange, this, [this] { SpinEditFloat_Div_MaxIRChange(); });
}

// Values are filled in first, then font and texts. This happens at each show, so a changed
// language or font is picked up the next time the window opens.
void TForm_DIV::showEvent(QShowEvent *event)
{
    FormShow();
    FormActivate();
    TForm_Base::showEvent(event);
}

void TForm_DIV::closeEvent(QCloseEvent *event)
{
    TForm_Base::closeEvent(event);
}

void TForm_DIV::hideEvent(QHideEvent *event)
{
    // Closing stops the timer and the run.
    Run.Stop(*this);
    // A status reply that arrives while the window is hidden then leaves the labels and Run.In
    // alone.
    Live_On = false;
    TForm_Base::hideEvent(event);
}

void TForm_DIV::FormShow()
{
    // Set first, because RPM_Div_Live at the end of this method returns at once without it.
    Live_On = true;
    Inputs_Refresh();
    Run.Show();
    // Just below the page's RPM group, right-aligned with it, inside the screen.
    if (Form_Orvix && CFG_Pages()->GroupBox_CFG_SetRPM && CFG_Pages()->GroupBox_CFG_SetRPM->isVisible()) {
        const QWidget *group = CFG_Pages()->GroupBox_CFG_SetRPM;
        QPoint at = group->mapToGlobal(QPoint(group->width() - width(), group->height()));
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Keeps the whole window on the screen. On an area from 0 to 1919 a window 400 wide
            // gets an x from 0 to 1519. The inner max matters when the window is larger than the
            // area: std::clamp must not be given an upper bound below the lower one.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(at);
    }
    {
        // Loading the stored limits is not a user edit. Without the blockers OnChange could run
        // the two handlers, which write Settings.
        const QSignalBlocker a(SpinEditFloat_Div_MinIR), b(SpinEditFloat_Div_MaxIR);
        SpinEditFloat_Div_MinIR->Set_Position(Settings.RPM_MinIR);
        SpinEditFloat_Div_MaxIR->Set_Position(Settings.RPM_MaxIR);
    }
    Target_Show();
    const bool range = Range_Allowed();
    Label_DIV_Range->setEnabled(range);
    Button_DIV_Range->setEnabled(range);
    Button_DIV_Start->setEnabled(true);
    Gauge_DIV_Timer_Cnt->setVisible(false);
    Label_DIV_Rem->clear();
    // Fills the readings now instead of leaving them blank until the next status reply.
    RPM_Div_Live();
}

void TForm_DIV::FormActivate()
{
    Apply_User_Font(this, UF_All);
    Apply_Caption();
    // Button_DIV_Range is left out on purpose of this table: its text depends on the current range
    // and is set by RPM_Div_Live.
    const std::pair<QWidget *, const char *> texts[] = {
        {Label_DIV_IR, "Idle_Run"},           {Label_DIV_IR_From, "From"},   {Label_DIV_IR_To, "To"},
        {Label_DIV_Current, "Label_ERR_Current"}, {Label_DIV_RPM, "RPM"},    {Label_DIV_Div, "Scaler"},
        {Label_DIV_Range, "Range"},           {Button_DIV_Start, "Start"}};
    for (const auto &[w, key] : texts) {
        const QString text = LNG_Text_Or_Key(QLatin1String(key));
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(text);
    }
    // Bold is put back after the user font has been applied. Starting from the label's own font
    // keeps its family and size.
    Label_DIV_RPM_Curr->setFont([this] {
        QFont f = Label_DIV_RPM_Curr->font();
        f.setBold(true);
        return f;
    }());
}

// Callers refresh Run.In beforehand, so the run already has the new limits when it is asked for
// the target.
void TForm_DIV::Target_Show()
{
    Panel_DIV_RPM_IR->setText(QString::number(Run.Target()));
}

// The order matters: Inputs_Refresh reads the limit from Settings, not from the edit, so the new
// value has to be stored first.
void TForm_DIV::SpinEditFloat_Div_MinIRChange()
{
    Settings.RPM_MinIR = SpinEditFloat_Div_MinIR->Position();
    Inputs_Refresh();
    Target_Show();
}

void TForm_DIV::SpinEditFloat_Div_MaxIRChange()
{
    Settings.RPM_MaxIR = SpinEditFloat_Div_MaxIR->Position();
    Inputs_Refresh();
    Target_Show();
}

// Period is not set here, since it comes from the status frame and is taken in RPM_Div_Live.
void TForm_DIV::Inputs_Refresh()
{
    RPM_Div_Inputs &in = Run.In;
    in.Live_RPM = Live.Live_RPM;
    in.Source_Index = Array_Index_Of(Config_Object.RPM_Source, RPM_Divider_Names);
    in.Min_IR = Settings.RPM_MinIR;
    in.Max_IR = Settings.RPM_MaxIR;
    in.Byte_Order = FW_Ident.FW_Byte_Order_Flag;
    in.Level_81_Date = FW_Level_81_Date(Level_81_Date_Text);
    in.Level_82_Date = Range_Allowed();
    in.Connected = Link_Connected;
}

void TForm_DIV::RPM_Div_Live()
{
    if (!Live_On)
        return;
    Run.Live();
    const int rpm = Live.Live_RPM;
    Label_DIV_RPM_Curr->setText(QString::number(rpm));
    QPalette p = Label_DIV_RPM_Curr->palette();
    p.setColor(QPalette::WindowText, rpm > Speed_High || rpm < Speed_Low ? QColor(Qt::red) : User_Font_Color());
    Label_DIV_RPM_Curr->setPalette(p);
    // The period word of the status reply, high byte first once the family's order is undone.
    const quint8 *f = Link_Frames.Link_Rx_Frame;
    // The buffer may hold another kind of reply, so only a frame with 35 in byte 1 updates the
    // period; otherwise the last one stays. With bytes 0x12 and 0x34 at 2 and 3 the result is
    // 0x1234 (4660), or 0x3412 (13330) when the byte order flag is set.
    if (Link_Frames.Link_Rx_Frame[1] == 35)
        Run.In.Period = FW_Ident.FW_Byte_Order_Flag ? (f[3] << 8 | f[2]) : (f[2] << 8 | f[3]);
    // Firmware that passes the level 81 test shows the low range whatever the stored flag says.
    const bool low = Config_Object.RPM_TMR_Div_64 || FW_Level_81_Date(Level_81_Date_Text);
    Button_DIV_Range->setText(LNG_Text_Or_Key(low ? QStringLiteral("MSG_Range_Low") : QStringLiteral("MSG_Range_High")));
    Label_DIV_Div_Curr->setText(Config_Object.RPM_Source);
    Inputs_Refresh();
}

void TForm_DIV::Button_DIV_StartClick()
{
    Inputs_Refresh();
    // Without a link the button stays enabled, so the user can try again after connecting.
    if (!Run.In.Connected)
        return;
    Button_DIV_Start->setEnabled(false);
    Run.Start(*this);
}

void TForm_DIV::Button_DIV_RangeClick()
{
    Inputs_Refresh();
    Run.Range_Click(*this);
}

void TForm_DIV::Timer_DIVTimer()
{
    Inputs_Refresh();
    Run.Tick(*this);
}

// ---- What the run changes ------------------------------------------------------------------------

void TForm_DIV::Busy()
{
    Label_DIV_Rem->setVisible(true);
    Gauge_DIV_Timer_Cnt->setVisible(true);
    // Neither button can interfere with a run in progress. Finish turns them on again.
    Button_DIV_Start->setEnabled(false);
    Button_DIV_Range->setEnabled(false);
}

// An empty key clears the remark. The range button comes back only if the firmware allows a range
// change.
void TForm_DIV::Finish(const QString &key)
{
    Label_DIV_Rem->setText(key.isEmpty() ? QString() : LNG_Text_Or_Key(key));
    Gauge_DIV_Timer_Cnt->setVisible(false);
    Button_DIV_Start->setEnabled(true);
    Button_DIV_Range->setEnabled(Range_Allowed());
}

void TForm_DIV::Remark(const QString &text)
{
    Label_DIV_Rem->setText(text);
}

// A progress bar from 0 to 0 would show a busy animation, so the maximum is at least 1. Gauge(0,
// 5) gives maximum 1 and value 1.
void TForm_DIV::Gauge(int maximum, int progress)
{
    Gauge_DIV_Timer_Cnt->setMaximum(std::max(1, maximum));
    Gauge_DIV_Timer_Cnt->setValue(std::clamp(progress, 0, std::max(1, maximum)));
}

void TForm_DIV::Timer(bool on)
{
    if (on)
        Timer_DIV->start();
    else
        Timer_DIV->stop();
}

// RPM_Divider_Changed takes RPM_Source from the text of the page's box, so the box must show the
// new divider before that call, or the old text would be stored again. For n = 4 and count = 2 the
// source becomes "1:4" and the remark ends in "1:4 (2)".
void TForm_DIV::Apply_Divider(int n, int count)
{
    Label_DIV_Rem->setText(LNG_Text_Or_Key(QStringLiteral("Label_RPM_Comment_Set_Scaler")) + QStringLiteral(" 1:")
                           + QString::number(n) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    const QString text = QStringLiteral("1:") + QString::number(n);
    Config_Object.RPM_Source = text;
    RPM_Divider_Show();
    ::RPM_Divider_Changed();
    Inputs_Refresh();
}

void TForm_DIV::Range_Set(bool low)
{
    Config_Object.RPM_TMR_Div_64 = low;
    CFG_Param_Changed_Group(86);
}

bool TForm_DIV::Range_Low()
{
    return Config_Object.RPM_TMR_Div_64;
}

// ---- The page's divider box ------------------------------------------------------------------------

void Calibration_Implementation::RPM_Divider_Changed()
{
    // Stored first, so that the parameter report and the mirror both work from the resulting
    // RPM_Source.
    RPM_Divider_Store();
    CFG_Param_Changed_Group(69);
    RPM_Form_Mirror();
}

void RPM_Divider_Changed() { Calibration_Implementation::Instance().RPM_Divider_Changed(); }
