/*
 * Builds a small always-on-top window whose spin boxes and percent box write into the shared
 * record Calibration_Data.IC_Values. Editing a control changes only that record; the queued action
 * 25 goes out from CTRL_Send, called by the button and once by CTRL_Show. Create_CTRL_Controls has
 * to run first, since the other functions that take the struct use its pointers unchecked. The
 * open flag kept here also feeds IC_Forced_Gas, which it shares with the record's Direct flag.
 */
#include "calibration/form_ctrl.h"

#include "calibration/calibration_windows.h"
#include "calibration/ic_control.h"
#include "link/action_queue.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

using Fixed_Controls::Make;

// The range goes in before the value: a new QSpinBox allows 0..99, so setting 4000 first would
// leave 99. The boxes get their values before any handler is connected, so these defaults do not
// reach the record from here.
QSpinBox *Spin(QWidget *parent, const char *name, int x, int y, int lo, int hi, int value, int step)
{
    auto *s = Make<QSpinBox>(parent, name, x, y, 80, 24);
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QLabel *Caption(QWidget *parent, const char *name, int x, int y, int w, const QString &text)
{
    auto *l = Make<QLabel>(parent, name, x, y, w, 24);
    l->setText(text);
    return l;
}

IC_Values_Record &IC() { return Calibration_Data.IC_Values; }

// Derived from two flags, so it must be called after either changes. With Direct set, closing this
// window leaves the forced gas on.
void Forced_Gas_Update() { Calibration_Data.IC_Forced_Gas = IC().CTRL_Open || IC().Direct; }

} // namespace

void Create_CTRL_Controls(QWidget &window, CTRL_Controls &c)
{
    window.resize(360, 210);
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("Direct injection control"));
    c.Label_CTRL_Gas = Caption(&window, "Label_CTRL_Gas", 8, 8, 70, QStringLiteral("Gas, us"));
    c.UpDown_CTRL_Gas = Spin(&window, "UpDown_CTRL_Gas", 80, 8, 0, IC_Time_Max, 4000, 10);
    // The "Step 10" captions are written by hand to match the initial step of 10, as the handler
    // that rewrites them runs only on a later change. Change the default step and the caption
    // together.
    c.Label_CTRL_Gas_Step = Caption(&window, "Label_CTRL_Gas_Step", 170, 8, 90, QStringLiteral("Step 10"));
    c.UpDown_CTRL_Gas_Step = Spin(&window, "UpDown_CTRL_Gas_Step", 264, 8, 10, 5000, 10, 10);
    c.Label_CTRL_Pet = Caption(&window, "Label_CTRL_Pet", 8, 38, 70, QStringLiteral("Petrol, us"));
    c.UpDown_CTRL_Pet = Spin(&window, "UpDown_CTRL_Pet", 80, 38, 0, IC_Time_Max, 3000, 10);
    c.Label_CTRL_Pet_Step = Caption(&window, "Label_CTRL_Pet_Step", 170, 38, 90, QStringLiteral("Step 10"));
    c.UpDown_CTRL_Pet_Step = Spin(&window, "UpDown_CTRL_Pet_Step", 264, 38, 10, 5000, 10, 10);
    c.CheckBox_CTRL_PerCent = Make<QCheckBox>(&window, "CheckBox_CTRL_PerCent", 8, 72, 344, 22);
    c.CheckBox_CTRL_PerCent->setText(QStringLiteral("Percent of the petrol"));
    c.Label_CTRL_PerCent = Caption(&window, "Label_CTRL_PerCent", 8, 100, 70, QStringLiteral("Petrol, %"));
    c.UpDown_CTRL_PerCent = Spin(&window, "UpDown_CTRL_PerCent", 80, 100, 1, 100, 50, 1);
    c.Label_CTRL_Gas_Offset = Caption(&window, "Label_CTRL_Gas_Offset", 170, 100, 90, QStringLiteral("Offset, us"));
    c.UpDown_CTRL_Gas_Offset = Spin(&window, "UpDown_CTRL_Gas_Offset", 264, 100, IC_Offset_Min, IC_Offset_Max, 2000,
                                    IC_Offset_Increment);
    c.Label_CTRL_Pet_Percent = Caption(&window, "Label_CTRL_Pet_Percent", 8, 130, 344, QString());
    c.Label_CTRL_Pet_Percent_100 = Caption(&window, "Label_CTRL_Pet_Percent_100", 8, 152, 344, QString());
    c.Button_WorkMode = Make<QPushButton>(&window, "Button_WorkMode", 264, 180, 88, 24);
    c.Button_WorkMode->setText(QStringLiteral("Send"));

    // The handlers keep this pointer, so the struct must live as long as the window. The window is
    // the context object of each connection, so the connections end with it.
    CTRL_Controls *cp = &c;
    // Changes only how far one arrow click moves the time, not the time itself: with step 250 the
    // next click takes 4000 to 4250, up to IC_Time_Max.
    QObject::connect(c.UpDown_CTRL_Gas_Step, &QSpinBox::valueChanged, &window, [cp](int v) {
        cp->UpDown_CTRL_Gas->setSingleStep(v);
        cp->Label_CTRL_Gas_Step->setText(QStringLiteral("Step ") + QString::number(v));
    });
    QObject::connect(c.UpDown_CTRL_Pet_Step, &QSpinBox::valueChanged, &window, [cp](int v) {
        cp->UpDown_CTRL_Pet->setSingleStep(v);
        cp->Label_CTRL_Pet_Step->setText(QStringLiteral("Step ") + QString::number(v));
    });
    QObject::connect(c.UpDown_CTRL_Gas, &QSpinBox::valueChanged, &window, [](int v) { IC().Gas = v; });
    QObject::connect(c.UpDown_CTRL_Pet, &QSpinBox::valueChanged, &window, [](int v) { IC().Petrol = v; });
    QObject::connect(c.UpDown_CTRL_Gas_Offset, &QSpinBox::valueChanged, &window, [](int v) { IC().Offset = v; });
    // Also updates a caption in the compare window, found by its object name. If that window or
    // label is absent the caption is skipped, so renaming the label would silently stop the
    // update.
    QObject::connect(c.UpDown_CTRL_PerCent, &QSpinBox::valueChanged, &window, [](int v) {
        IC().Percent = IC_Percent_Byte(v);
        if (QWidget *compare = ACB_Compare_Window())
            if (auto *l = compare->findChild<QLabel *>(QStringLiteral("Label_ACB_Pet_Percent")))
                l->setText(QStringLiteral("Petrol ") + QString::number(v) + QStringLiteral("%, ms"));
    });
    QObject::connect(c.CheckBox_CTRL_PerCent, &QCheckBox::toggled, &window, [cp] { CTRL_Percent_Mode_Apply(*cp); });
    QObject::connect(c.Button_WorkMode, &QPushButton::clicked, &window, [] { CTRL_Send(); });
    // The box starts unticked and has sent no toggled signal, so the fixed-time state is applied
    // by hand: percent inputs disabled, percent labels hidden.
    CTRL_Percent_Mode_Apply(c);
}

// The record is refilled from the controls because valueChanged fires only on a change: untouched
// defaults such as 4000 and 3000 would otherwise never get there. Sending comes last, so the
// action is queued with the record complete.
void CTRL_Show(CTRL_Controls &c)
{
    // Set before Forced_Gas_Update, which reads it.
    IC().CTRL_Open = true;
    Forced_Gas_Update();
    c.UpDown_CTRL_Gas_Offset->setSingleStep(IC_Offset_Increment);
    IC().Gas = c.UpDown_CTRL_Gas->value();
    IC().Petrol = c.UpDown_CTRL_Pet->value();
    IC().Percent = IC_Percent_Byte(c.UpDown_CTRL_PerCent->value());
    IC().Offset = c.UpDown_CTRL_Gas_Offset->value();
    CTRL_Percent_Mode_Apply(c);
    CTRL_Send();
}

// Only the open flag and the forced gas derived from it change; the times, percent and offset stay
// in the record and no action is queued.
void CTRL_Close(CTRL_Controls &)
{
    IC().CTRL_Open = false;
    Forced_Gas_Update();
}

// Disabled boxes keep their numbers, so unticking brings the fixed times back as they were. The
// new mode is only recorded here; it is queued by the next CTRL_Send.
void CTRL_Percent_Mode_Apply(CTRL_Controls &c)
{
    const bool percent = c.CheckBox_CTRL_PerCent->isChecked();
    IC().Percent_Mode = percent;
    // The casts give the list one element type, which a mix of spin boxes and labels would not
    // have. The next list holds spin boxes alone and needs none.
    for (QWidget *w : {static_cast<QWidget *>(c.UpDown_CTRL_Gas), static_cast<QWidget *>(c.UpDown_CTRL_Pet),
                       static_cast<QWidget *>(c.UpDown_CTRL_Gas_Step), static_cast<QWidget *>(c.UpDown_CTRL_Pet_Step),
                       static_cast<QWidget *>(c.Label_CTRL_Gas_Step), static_cast<QWidget *>(c.Label_CTRL_Pet_Step)})
        w->setEnabled(!percent);
    for (QWidget *w : {c.UpDown_CTRL_PerCent, c.UpDown_CTRL_Gas_Offset})
        w->setEnabled(percent);
    c.Label_CTRL_Pet_Percent->setVisible(percent);
    c.Label_CTRL_Pet_Percent_100->setVisible(percent);
}

// The work flag is cleared before the action is queued, so it is already off when action 25 is
// taken up.
void CTRL_Send()
{
    IC().Work = false;
    Action_Queue_Add(25);
}

void CTRL_Percent_Show(CTRL_Controls &c)
{
    // Read once, so both labels describe the same petrol time.
    const std::int32_t petrol = Live.Live_Petrol_Avg20.Mean;
    c.Label_CTRL_Pet_Percent->setText(IC_Percent_Text(IC(), petrol));
    c.Label_CTRL_Pet_Percent_100->setText(IC_Percent_100_Text(petrol));
}
