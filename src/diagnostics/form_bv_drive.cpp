/*
 * Times how long the engine takes to climb from one speed to another on a test drive. The user's
 * edits enter the model through clamping setters, whose change handlers keep the two limits apart
 * and, once speed mode is calibrated, derive the RPM limits from the road speeds. Status replies
 * come in through Drive_Test_Update and start or end the run, while a 100 ms timer only counts
 * tenths. Show_Model copies the model onto the controls with their signals blocked and starts or
 * stops that timer, so it must follow a model change that is to be seen.
 */
#include "diagnostics/form_bv_drive.h"

#include "core/lng.h"
#include "core/prm_file.h"
#include "core_ui/user_font.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"

#include <QEvent>
#include <QHideEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

TForm_Bv_Drive *Form_Bv_Drive = nullptr;

// ---- Model --------------------------------------------------------------------------------------

Drive_Test_Model::Drive_Test_Model()
{
    Mode_Apply();
}

// The new value is stored before the handler runs, because the handlers read the edits and may
// call setters again, also for the same edit. The return on an unchanged value ends such chains
// and keeps a value clamped back to the current one from having side effects.
void Drive_Test_Model::Set(Drive_Edit &edit, int value, void (Drive_Test_Model::*handler)())
{
    value = std::clamp(value, edit.Min, edit.Max);
    if (value == edit.Value)
        return;
    edit.Value = value;
    (this->*handler)();
}

void Drive_Test_Model::Set_Speed_From(int value) { Set(Speed_From, value, &Drive_Test_Model::Speed_From_Change); }
void Drive_Test_Model::Set_Speed_To(int value) { Set(Speed_To, value, &Drive_Test_Model::Speed_To_Change); }
void Drive_Test_Model::Set_RPM_From(int value) { Set(RPM_From, value, &Drive_Test_Model::RPM_From_Change); }
void Drive_Test_Model::Set_RPM_To(int value) { Set(RPM_To, value, &Drive_Test_Model::RPM_To_Change); }

// Derives the enabling from Speed_Mode and Calibrated alone, so it has to be called after either
// of them changes. Speed mode without a calibration has no usable RPM limits, hence no timing and
// no "to" speed until "Set" is pressed.
void Drive_Test_Model::Mode_Apply()
{
    Speed_From_Enabled = Speed_Mode;
    Set_Enabled = Speed_Mode;
    Speed_To_Enabled = Speed_Mode && Calibrated;
    RPM_Edits_Enabled = !Speed_Mode;
    Time_Enabled = !Speed_Mode || Calibrated;
}

// Armed = true holds a start back: Update begins a run only after the engine has first dropped
// below the start speed. Opening the window at high revs therefore does not start the clock.
void Drive_Test_Model::Activate()
{
    Armed = true;
    Active = true;
    Mode_Apply();
}

// Counter, limits and calibration survive, so a reopened window still has the last result and
// needs no new "Set".
void Drive_Test_Model::Close()
{
    Active = false;
    Timer_On = false;
}

// The mode is stored first because the RPM handlers return at once in speed mode. Going to speed
// mode, the speeds themselves have not changed, so the setters would do nothing and the handlers
// are called directly to derive the RPM limits again.
void Drive_Test_Model::Mode_Click(bool speed_mode)
{
    Speed_Mode = speed_mode;
    Mode_Apply();
    if (Speed_Mode) {
        Speed_From_Change();
        Speed_To_Change();
    } else {
        // Limits derived from speeds are rarely on the 100 RPM grid of the edits, so they are
        // rounded to the nearest hundred: 2541 becomes 2500 and 4166 becomes 4200.
        Set_RPM_From((RPM_From.Value + 50) / 100 * 100);
        Set_RPM_To((RPM_To.Value + 50) / 100 * 100);
    }
}

// Ties the current engine speed to the road speed in the "from" edit; their ratio then converts
// both speeds to RPM. Calibrated must be set before Mode_Apply and Speed_To_Change, which both
// test it.
void Drive_Test_Model::Set_Click()
{
    Counter = 0;
    Armed = true;
    Timer_On = false;
    Panel_Colour = Drive_Panel_Stopped;
    Time_Colour = clAqua;
    Calibrated = true;
    Mode_Apply();
    Set_RPM_From(RPM_Shown);
    // Taken from the edit and not from RPM_Shown, so the ratio uses the clamped value: at 650 RPM
    // the edit, and with it Set_RPM, holds 800.
    Set_RPM = RPM_From.Value;
    Set_Speed = Speed_From.Value;
    // Derives the upper RPM limit from the new ratio and also enforces the speed gap, which was
    // not checked while "from" was moved before the calibration.
    Speed_To_Change();
}

// Keeps "to" at least 10 above "from" by moving the edits in turn: the setter called here runs
// Speed_To_Change, which may call back. With 60 and 100 set, entering 95 as "from" goes through
// 101, 94, 102, 93 and 103 and settles at 93 and 103. With "to" at its maximum, "from" steps down
// instead.
void Drive_Test_Model::Speed_From_Change()
{
    // The second test also guards the division below, as Set_Speed is 0 until "Set" has been
    // pressed.
    if (!Calibrated || Set_Speed <= 0)
        return;
    // Multiplying before dividing keeps the precision of the integer arithmetic: calibrated at
    // 2500 RPM for 60, a speed of 61 gives 152500 / 60 = 2541. The setter still clamps the result
    // to the range of the RPM edit.
    Set_RPM_From(Speed_From.Value * Set_RPM / Set_Speed);
    if (Speed_To.Value - 10 < Speed_From.Value) {
        if (Speed_To.Value + Speed_To.Step <= Speed_To.Max)
            Set_Speed_To(Speed_To.Value + Speed_To.Step);
        else
            Set_Speed_From(Speed_From.Value - Speed_From.Step);
    }
}

// Mirror of Speed_From_Change: here "from" gives way first, and "to" moves up only when "from" is
// already at its minimum.
void Drive_Test_Model::Speed_To_Change()
{
    if (!Calibrated || Set_Speed <= 0)
        return;
    Set_RPM_To(Speed_To.Value * Set_RPM / Set_Speed);
    if (Speed_To.Value - 10 < Speed_From.Value) {
        if (Speed_From.Value - Speed_From.Step >= Speed_From.Min)
            Set_Speed_From(Speed_From.Value - Speed_From.Step);
        else
            Set_Speed_To(Speed_To.Value + Speed_To.Step);
    }
}

// In speed mode the RPM limits follow the speeds and must not push each other, hence the early
// return. In RPM mode "to" moves up one step at a time: entering 3900 as "from" against 4000 gives
// 4100. At the top of the range "from" drops back, so 7900 against 8000 becomes 7800.
void Drive_Test_Model::RPM_From_Change()
{
    if (Speed_Mode)
        return;
    if (RPM_To.Value - 200 < RPM_From.Value) {
        if (RPM_To.Value + RPM_To.Step <= RPM_To.Max)
            Set_RPM_To(RPM_To.Value + RPM_To.Step);
        else
            Set_RPM_From(RPM_From.Value - RPM_From.Step);
    }
}

// Lowers "from" first when the upper limit comes too close; the gap tested here is 10, against 200
// in RPM_From_Change.
void Drive_Test_Model::RPM_To_Change()
{
    if (Speed_Mode)
        return;
    if (RPM_To.Value - 10 < RPM_From.Value) {
        if (RPM_From.Value - RPM_From.Step >= RPM_From.Min)
            Set_RPM_From(RPM_From.Value - RPM_From.Step);
        else
            Set_RPM_To(RPM_To.Value + RPM_To.Step);
    }
}

// The test freezes the result once a run has ended, even if a further timeout still arrives.
void Drive_Test_Model::Timer_Tick()
{
    if (Timer_On)
        ++Counter;
}

// The three conditions are checked in this order on each reply. If one reply jumps from below the
// start speed to above the end speed, the run is started and ended in the same call and shows 0.0.
void Drive_Test_Model::Update(int rpm)
{
    // Stored even when timing is disabled, because Set_Click needs the current engine speed to
    // make the first calibration.
    RPM_Shown = rpm;
    if (!Time_Enabled)
        return;
    // The engine has dropped well below the start speed: ready for a new run.
    if (rpm + 200 < RPM_From.Value) {
        // A run still being timed here never reached the upper limit, so its count is dropped and
        // the time turns green. A finished run has Timer_On false and keeps its result, shown in
        // red. With a start speed of 2000 this branch needs 1799 RPM or less; from 1800 to 2000
        // nothing changes, so small swings do not rearm the start.
        if (Timer_On)
            Counter = 0;
        Time_Colour = Counter != 0 ? clRed : clGreen;
        Armed = false;
        Timer_On = false;
        Panel_Colour = Drive_Panel_Ready;
    }
    // The run starts.
    if (RPM_From.Value < rpm && !Armed) {
        Counter = 0;
        Armed = true;
        Timer_On = true;
        Panel_Colour = Drive_Panel_Running;
        Time_Colour = clRed;
    }
    // The run ends; the counter keeps the result.
    if (RPM_To.Value < rpm) {
        Timer_On = false;
        Panel_Colour = Drive_Panel_Stopped;
        Time_Colour = clAqua;
    }
    // Counter holds whole tenths, so 87 is shown as "8.7".
    Time_Text = QString::number(Counter / 10.0, 'f', 1);
}

// ---- Window -------------------------------------------------------------------------------------

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

QSpinBox *Spin(QWidget *parent, const char *name, int left, int top, const Drive_Edit &edit)
{
    // The range has to be set before the value: a new QSpinBox ends at 99 and would cut an RPM
    // value down to that.
    auto *spin = Make<QSpinBox>(parent, name, left, top, 76, 24);
    spin->setRange(edit.Min, edit.Max);
    spin->setSingleStep(edit.Step);
    spin->setValue(edit.Value);
    return spin;
}

// Without the blocker, writing the model back would emit valueChanged and lead through
// Edit_Changed into Show_Model again.
void Set_Value(QSpinBox *spin, int value)
{
    const QSignalBlocker block(spin);
    spin->setValue(value);
}

// The object name in the selector limits the background to the panel itself, so the labels inside
// do not take it over. No colour clears the style sheet.
void Panel_Colour(QWidget *panel, const std::optional<TColor> &colour)
{
    panel->setStyleSheet(colour ? QStringLiteral("#%1 { background: %2; }")
                                      .arg(panel->objectName(), TColor_To_QColor(*colour).name())
                                : QString());
}

void Text_Colour(QLabel *label, const std::optional<TColor> &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour ? TColor_To_QColor(*colour) : QPalette().color(QPalette::WindowText));
    label->setPalette(p);
}

} // namespace

TForm_Bv_Drive::TForm_Bv_Drive(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Bv_Drive"), QStringLiteral("Form_Drive"), QString(), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(332, 236);

    Panel_Bv_Drive = Make<QFrame>(this, "Panel_Bv_Drive", 6, 6, 320, 118);
    Panel_Bv_Drive->setFrameShape(QFrame::StyledPanel);
    QFrame *p = Panel_Bv_Drive;
    Label_Drive_From = Label(p, "Label_Drive_From", 120, 4, 76, 18, Qt::AlignCenter);
    Label_Drive_To = Label(p, "Label_Drive_To", 236, 4, 76, 18, Qt::AlignCenter);
    RadioButton_Drive_Speed = Make<QRadioButton>(p, "RadioButton_Drive_Speed", 8, 28, 18, 20);
    Label_Drive_Speed = Label(p, "Label_Drive_Speed", 28, 28, 88, 20);
    SpinEdit_Drive_Speed_From = Spin(p, "SpinEdit_Drive_Speed_From", 120, 26, Model.Speed_From);
    Label_Drive_Set_Right = Label(p, "Label_Drive_Set_Right", 200, 26, 32, 24, Qt::AlignCenter);
    SpinEdit_Drive_Speed_To = Spin(p, "SpinEdit_Drive_Speed_To", 236, 26, Model.Speed_To);
    RadioButton_Drive_RPM = Make<QRadioButton>(p, "RadioButton_Drive_RPM", 8, 58, 18, 20);
    Label_Drive_RPM = Label(p, "Label_Drive_RPM", 28, 58, 88, 20);
    SpinEdit_Drive_RPM_From = Spin(p, "SpinEdit_Drive_RPM_From", 120, 56, Model.RPM_From);
    SpinEdit_Drive_RPM_To = Spin(p, "SpinEdit_Drive_RPM_To", 236, 56, Model.RPM_To);
    Label_Drive_Set_Up1 = Label(p, "Label_Drive_Set_Up1", 120, 82, 76, 12, Qt::AlignCenter);
    Label_Drive_Set_Up2 = Label(p, "Label_Drive_Set_Up2", 236, 82, 76, 12, Qt::AlignCenter);
    Button_Drive_Set = Make<QPushButton>(p, "Button_Drive_Set", 120, 92, 76, 22);
    Label_Drive_RPM_Current = Label(p, "Label_Drive_RPM_Current", 8, 92, 104, 22);
    Label_Drive_Set_Right->setText(QStringLiteral("\u2192"));
    Label_Drive_Set_Up1->setText(QStringLiteral("\u2191"));
    Label_Drive_Set_Up2->setText(QStringLiteral("\u2191"));

    Panel_Drive_Time = Make<QFrame>(this, "Panel_Drive_Time", 6, 130, 320, 100);
    Panel_Drive_Time->setFrameShape(QFrame::StyledPanel);
    Label_Drive_Time = Label(Panel_Drive_Time, "Label_Drive_Time", 8, 4, 304, 20);
    Label_Drive_Current_Time = Label(Panel_Drive_Time, "Label_Drive_Current_Time", 8, 24, 304, 72, Qt::AlignCenter);
    QFont big = Label_Drive_Current_Time->font();
    big.setPixelSize(48);
    big.setBold(true);
    Label_Drive_Current_Time->setFont(big);

    // Matches the model's initial RPM mode and is done before the signals are connected.
    RadioButton_Drive_RPM->setChecked(true);
    Timer_Bv_Drive = new QTimer(this);
    Timer_Bv_Drive->setObjectName(QStringLiteral("Timer_Bv_Drive"));
    Timer_Bv_Drive->setInterval(100);

    connect(Timer_Bv_Drive, &QTimer::timeout, this, [this] { Timer_Bv_DriveTimer(); });
    for (QRadioButton *r : {RadioButton_Drive_Speed, RadioButton_Drive_RPM})
        connect(r, &QRadioButton::clicked, this, [this] {
            Model.Mode_Click(RadioButton_Drive_Speed->isChecked());
            Show_Model();
        });
    connect(Button_Drive_Set, &QPushButton::clicked, this, [this] {
        Model.Set_Click();
        Show_Model();
    });
    for (QSpinBox *s : {SpinEdit_Drive_Speed_From, SpinEdit_Drive_Speed_To, SpinEdit_Drive_RPM_From, SpinEdit_Drive_RPM_To})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { Edit_Changed(s); });
    Show_Model();
}

// The model may correct the entered value or move the other edits, so everything is shown again
// afterwards. The last branch takes whatever is not one of the first three, so another spin box
// connected here needs its own test.
void TForm_Bv_Drive::Edit_Changed(QSpinBox *edit)
{
    const int v = edit->value();
    if (edit == SpinEdit_Drive_Speed_From)
        Model.Set_Speed_From(v);
    else if (edit == SpinEdit_Drive_Speed_To)
        Model.Set_Speed_To(v);
    else if (edit == SpinEdit_Drive_RPM_From)
        Model.Set_RPM_From(v);
    else
        Model.Set_RPM_To(v);
    Show_Model();
}

void TForm_Bv_Drive::Show_Model()
{
    const Drive_Test_Model &m = Model;
    Set_Value(SpinEdit_Drive_Speed_From, m.Speed_From.Value);
    Set_Value(SpinEdit_Drive_Speed_To, m.Speed_To.Value);
    Set_Value(SpinEdit_Drive_RPM_From, m.RPM_From.Value);
    Set_Value(SpinEdit_Drive_RPM_To, m.RPM_To.Value);
    {
        const QSignalBlocker a(RadioButton_Drive_Speed), b(RadioButton_Drive_RPM);
        (m.Speed_Mode ? RadioButton_Drive_Speed : RadioButton_Drive_RPM)->setChecked(true);
    }
    SpinEdit_Drive_Speed_From->setEnabled(m.Speed_From_Enabled);
    SpinEdit_Drive_Speed_To->setEnabled(m.Speed_To_Enabled);
    SpinEdit_Drive_RPM_From->setEnabled(m.RPM_Edits_Enabled);
    SpinEdit_Drive_RPM_To->setEnabled(m.RPM_Edits_Enabled);
    for (QWidget *w : {static_cast<QWidget *>(Button_Drive_Set), static_cast<QWidget *>(Label_Drive_Set_Right),
                       static_cast<QWidget *>(Label_Drive_Set_Up1), static_cast<QWidget *>(Label_Drive_Set_Up2)})
        w->setEnabled(m.Set_Enabled);
    for (QWidget *w : {static_cast<QWidget *>(Panel_Drive_Time), static_cast<QWidget *>(Label_Drive_Time),
                       static_cast<QWidget *>(Label_Drive_Current_Time)})
        w->setEnabled(m.Time_Enabled);
    Panel_Colour(Panel_Drive_Time, m.Panel_Colour);
    Text_Colour(Label_Drive_Current_Time, m.Time_Colour);
    Label_Drive_Current_Time->setText(m.Time_Text);
    Label_Drive_RPM_Current->setText(QString::number(m.RPM_Shown));
    // start() on a running QTimer restarts its interval. As this runs on each status reply,
    // replies closer together than 100 ms would otherwise keep the timer from ever firing.
    if (m.Timer_On && !Timer_Bv_Drive->isActive())
        Timer_Bv_Drive->start();
    else if (!m.Timer_On)
        Timer_Bv_Drive->stop();
}

// Runs on each show, so the texts follow a language changed while the window was hidden.
void TForm_Bv_Drive::FormActivate()
{
    Model.Activate();
    Apply_User_Font(this, UF_All);
    Apply_User_Font(Panel_Bv_Drive, UF_All);
    Apply_User_Font(Label_Drive_Set_Right, UF_All);
    Apply_User_Font(Label_Drive_Current_Time, UF_Face_Style);
    Apply_User_Font(Label_Drive_RPM_Current, UF_Face_Style);
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Form_Drive")));
    Label_Drive_Time->setText(LNG_Text_Or_Key("Label_Drive_Time"));
    Label_Drive_Speed->setText(LNG_Text_Or_Key("Label_Drive_Speed"));
    Label_Drive_RPM->setText(LNG_Text_Or_Key("Label_Drive_RPM"));
    Label_Drive_From->setText(LNG_Text_Or_Key("Label_Drive_From"));
    Label_Drive_To->setText(LNG_Text_Or_Key("Label_Drive_To"));
    Button_Drive_Set->setText(LNG_Text_Or_Key("Button_Drive_Set"));
    Button_Drive_Set->setToolTip(Settings.Show_Hint ? Text_Wrap_Hint(LNG_Text(QStringLiteral("Button_Drive_Set_Hint")), Settings.Hint_Length)
                                                    : QString());
    Show_Model();
}

// Only counts; the displayed time changes with the next status reply.
void TForm_Bv_Drive::Timer_Bv_DriveTimer()
{
    Model.Timer_Tick();
}

void TForm_Bv_Drive::Drive_Test_Update()
{
    if (!Model.Active)
        return;
    Model.Update(Live.Live_RPM);
    Show_Model();
}

void TForm_Bv_Drive::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormActivate();
}

// ActivationChange arrives on losing the focus as well, so isActiveWindow picks out the gain.
// Model.Active leaves out the time before the first FormActivate and after a close.
void TForm_Bv_Drive::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // Switching back to the window arms it again, as showing it does.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() && Model.Active)
        Model.Activate();
}

void TForm_Bv_Drive::hideEvent(QHideEvent *event)
{
    TForm_Base::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not closed
    // Show_Model is not called on this path, so the timer has to be stopped here as well as in the
    // model.
    Model.Close();
    Timer_Bv_Drive->stop();
}
