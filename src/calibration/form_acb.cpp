/*
 * Builds the comparison window and carries one timed measurement from start to result.
 * ACB_Compare_Measure_Start hands the chosen time to c.Compare and starts Timer_Delay; each tick
 * then goes through IC_Measure_Tick, whose outcome decides whether the window keeps counting,
 * stops quietly or shows Pc, Pa and the offset step. Between ticks, ACB_Compare_Live_Show feeds
 * the same record from the live data. Create_ACB_Compare_Controls must run first, because the
 * other routines use the control pointers without a null test.
 */
#include "calibration/form_acb.h"

#include "calibration/calibration_windows.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>

namespace {

using Fixed_Controls::Make;

QLabel *Caption(QWidget *parent, const char *name, int x, int y, int w, const QString &text)
{
    auto *l = Make<QLabel>(parent, name, x, y, w, 20);
    l->setText(text);
    return l;
}

QLabel *Data(QWidget *parent, const char *name, int x, int y)
{
    auto *l = Make<QLabel>(parent, name, x, y, 80, 20);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

IC_Values_Record &IC() { return Calibration_Data.IC_Values; }

// The step is read from the direct-control window's spin box, found by its object name, so
// renaming that control would silently switch this to the fallback. IC_Offset_Increment applies
// while the window or the control does not exist.
std::int32_t Offset_Increment()
{
    if (QWidget *ctrl = CTRL_Window())
        if (auto *s = ctrl->findChild<QSpinBox *>(QStringLiteral("UpDown_CTRL_Gas_Offset")))
            return s->singleStep();
    return IC_Offset_Increment;
}

// The spin box counts tenths of a second: 30 is shown as 3.0 and gives the gauge 30 steps, one per
// 100 ms tick. The maximum stays at least 1, since a QProgressBar with the range 0 to 0 turns into
// a busy indicator.
void Timer_Text(ACB_Compare_Controls &c)
{
    c.Edit_ACB_Timer->setText(QString::number(c.UpDown_ACB_Timer->value() / 10.0, 'f', 1));
    c.Gauge_ACB_Delay->setMaximum(std::max(1, c.UpDown_ACB_Timer->value()));
}

} // namespace

void Create_ACB_Compare_Controls(QWidget &window, ACB_Compare_Controls &c)
{
    window.resize(330, 300);
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("autocalibration"));
    c.Label_ACB_Info = Caption(&window, "Label_ACB_Info", 8, 8, 314, QStringLiteral("Timer is off"));
    c.Gauge_ACB_Delay = Make<QProgressBar>(&window, "Gauge_ACB_Delay", 8, 30, 314, 14);
    c.Gauge_ACB_Delay->setTextVisible(false);
    c.Gauge_ACB_Delay->setMaximum(30);
    c.Label_ACB_Timer = Caption(&window, "Label_ACB_Timer", 8, 52, 150, QStringLiteral("Time, sec"));
    c.Edit_ACB_Timer = Make<QLineEdit>(&window, "Edit_ACB_Timer", 162, 50, 60, 24);
    c.Edit_ACB_Timer->setReadOnly(true);
    c.UpDown_ACB_Timer = Make<QSpinBox>(&window, "UpDown_ACB_Timer", 226, 50, 60, 24);
    c.UpDown_ACB_Timer->setRange(1, 600);
    c.UpDown_ACB_Timer->setValue(30);
    c.Label_ACB_Pet_Avr = Caption(&window, "Label_ACB_Pet_Avr", 8, 84, 200, QStringLiteral("Petrol average, ms"));
    c.Label_ACB_Pet_Avr_Data = Data(&window, "Label_ACB_Pet_Avr_Data", 242, 84);
    c.Label_ACB_Pet_Curr = Caption(&window, "Label_ACB_Pet_Curr", 8, 108, 200, QStringLiteral("Petrol current, ms"));
    c.Label_ACB_Pet_Curr_Data = Data(&window, "Label_ACB_Pet_Curr_Data", 242, 108);
    c.Label_ACB_Gas_Curr = Caption(&window, "Label_ACB_Gas_Curr", 8, 132, 200, QStringLiteral("Gas current, ms"));
    c.Label_ACB_Gas_Curr_Data = Data(&window, "Label_ACB_Gas_Curr_Data", 242, 132);
    c.Label_ACB_Pet_Percent = Caption(&window, "Label_ACB_Pet_Percent", 8, 156, 200, QStringLiteral("Petrol 50%, ms"));
    c.Label_ACB_Pet_Percent_Data = Data(&window, "Label_ACB_Pet_Percent_Data", 242, 156);
    c.Label_ACB_Pa = Caption(&window, "Label_ACB_Pa", 8, 188, 150, QString());
    c.Label_ACB_Pc = Caption(&window, "Label_ACB_Pc", 8, 210, 150, QString());
    c.Label_ACB_Compar = Caption(&window, "Label_ACB_Compar", 166, 188, 80, QString());
    c.Label_ACB_Ga = Caption(&window, "Label_ACB_Ga", 250, 188, 72, QString());
    QFont f = c.Label_ACB_Ga->font();
    f.setBold(true);
    c.Label_ACB_Ga->setFont(f);
    c.Label_ACB_Gas_Offset = Caption(&window, "Label_ACB_Gas_Offset", 8, 240, 200, QStringLiteral("Gas offset, us"));
    c.Label_ACB_Gas_Offset_Data = Data(&window, "Label_ACB_Gas_Offset_Data", 242, 240);
    c.Timer_Delay = new QTimer(&window);
    c.Timer_Delay->setObjectName(QStringLiteral("Timer_Delay"));
    c.Timer_Delay->setInterval(100);
    // The handlers keep the address of c, so c must stay in place for as long as the window
    // exists. The window is their context object, and its destruction drops the connections.
    ACB_Compare_Controls *cp = &c;
    QObject::connect(c.Timer_Delay, &QTimer::timeout, &window, [cp] { ACB_Compare_Timer_Tick(*cp); });
    QObject::connect(c.UpDown_ACB_Timer, &QSpinBox::valueChanged, &window, [cp] { Timer_Text(*cp); });
    // The value 30 was set before valueChanged was connected, so the edit is still empty and is
    // filled here.
    Timer_Text(c);
}

void ACB_Compare_Show(ACB_Compare_Controls &c)
{
    Calibration_Data.ACB_Compare_Open = true;
    Calibration_Data.ACB_Measure_Armed = true;
    Apply_User_Font(c.Label_ACB_Ga, UF_Charset);
    c.Gauge_ACB_Delay->setMaximum(30);
    c.UpDown_ACB_Timer->setValue(30);
    // setValue emits nothing when the box already holds 30, so the text and the gauge are
    // refreshed explicitly.
    Timer_Text(c);
    if (QWidget *ctrl = CTRL_Window())
        if (auto *box = ctrl->findChild<QCheckBox *>(QStringLiteral("CheckBox_CTRL_PerCent")))
            box->setChecked(true);
    c.Label_ACB_Gas_Offset_Data->setText(QString::number(IC().Offset));
    // The caption uses the same 100 - Percent as the value in ACB_Compare_Live_Show: a Percent of
    // 40 gives "Petrol 60%, ms".
    c.Label_ACB_Pet_Percent->setText(QStringLiteral("Petrol ") + QString::number(100 - IC().Percent) + QStringLiteral("%, ms"));
    ACB_Compare_Measure_Stop(c);
    Action_Queue_Add(25);
}

void ACB_Compare_Close(ACB_Compare_Controls &c)
{
    Calibration_Data.ACB_Compare_Open = false;
    Calibration_Data.ACB_Measure_Armed = false;
    c.Timer_Delay->stop();
    IC_Measure_Stop(c.Compare);
}

void ACB_Compare_Live_Show(ACB_Compare_Controls &c)
{
    IC_Compare_Live(c.Compare, Live.Live_Work_Mode, Live.Live_Petrol_Avg);
    const std::int32_t petrol = Live.Live_Petrol_Avg20.Mean;
    // Outside mode 4 the petrol mean goes to the average field alone. In mode 4 that field keeps
    // its last value while the current fields update, so both petrol times can be read side by
    // side.
    if (Live.Live_Work_Mode != 4) {
        c.Label_ACB_Pet_Avr_Data->setText(IC_Ms(petrol));
        return;
    }
    c.Label_ACB_Pet_Curr_Data->setText(IC_Ms(petrol));
    c.Label_ACB_Gas_Curr_Data->setText(IC_Ms(Live.Live_Gas_Avg20.Mean));
    // The product is formed in 64 bits so that it cannot overflow before the division. With
    // Percent 40 and petrol 5000 it gives 60 * 5000 / 100 = 3000; a remainder is dropped.
    c.Label_ACB_Pet_Percent_Data->setText(IC_Ms(std::int32_t(std::int64_t(100 - IC().Percent) * petrol / 100)));
}

void ACB_Compare_Measure_Start(ACB_Compare_Controls &c)
{
    c.Label_ACB_Info->setText(QStringLiteral("Measurement"));
    c.Gauge_ACB_Delay->setValue(0);
    c.Gauge_ACB_Delay->show();
    // The length is copied once, in tenths of a second. Editing the spin box during a measurement
    // changes the gauge's maximum through Timer_Text, but not this copy.
    c.Compare.Timer = c.UpDown_ACB_Timer->value();
    IC_Measure_Start(c.Compare);
    c.Timer_Delay->start();
}

// The Pa, Pc and step labels are left alone, so the last comparison stays readable after a stop.
void ACB_Compare_Measure_Stop(ACB_Compare_Controls &c)
{
    c.Label_ACB_Info->setText(QStringLiteral("Timer is off"));
    c.Gauge_ACB_Delay->hide();
    c.Timer_Delay->stop();
    IC_Measure_Stop(c.Compare);
}

void ACB_Compare_Timer_Tick(ACB_Compare_Controls &c)
{
    const IC_Tick_Outcome outcome = IC_Measure_Tick(c.Compare, IC(), Offset_Increment());
    if (outcome == IC_Tick_Outcome::Idle) {
        c.Timer_Delay->stop();
        return;
    }
    if (outcome == IC_Tick_Outcome::Counting) {
        c.Label_ACB_Info->setText(IC_Measure_Text(c.Compare.Count, c.Timer_Delay->interval()));
        // The gauge advances by one per tick and is capped, because QProgressBar ignores a value
        // above its maximum.
        c.Gauge_ACB_Delay->setValue(std::min(c.Gauge_ACB_Delay->value() + 1, c.Gauge_ACB_Delay->maximum()));
        return;
    }
    // Any outcome that gets here ends the measurement. The timer stops, so another comparison
    // needs a new ACB_Compare_Measure_Start.
    c.Timer_Delay->stop();
    c.Gauge_ACB_Delay->setValue(c.Gauge_ACB_Delay->maximum());
    c.Label_ACB_Info->setText(QStringLiteral("Comparison"));
    c.Label_ACB_Pc->setText(QStringLiteral("Pc = ") + IC_Ms(c.Compare.Pc));
    c.Label_ACB_Pa->setText(QStringLiteral("Pa = ") + IC_Ms(c.Compare.Pa));
    const bool up = outcome == IC_Tick_Outcome::Up;
    c.Label_ACB_Compar->setText(up ? QStringLiteral("Pc > Pa") : QStringLiteral("Pc < Pa"));
    c.Label_ACB_Ga->setText((up ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(Offset_Increment()));
    c.Label_ACB_Ga->setStyleSheet(up ? QStringLiteral("color: #008000;") : QStringLiteral("color: #C00000;"));
    if (QWidget *ctrl = CTRL_Window())
        if (auto *s = ctrl->findChild<QSpinBox *>(QStringLiteral("UpDown_CTRL_Gas_Offset")))
            s->setValue(IC().Offset); // the control keeps the offset within its range
    // The offset is read again after the spin box was set, so a change made by that control's
    // handlers shows here too.
    c.Label_ACB_Gas_Offset_Data->setText(QString::number(IC().Offset));
    Action_Queue_Add(25);
}
