/*
 * Builds and paints the injector adjustment window and its settings window. User actions go into
 * the shared ADJ state, into Settings or to the adjustment functions; the run answers with the
 * Changed signal of ADJ_Run_Notifier, on which Paint and Set_Paint refresh their windows from that
 * state while they are shown. Painting blocks signals where a control's handler would take the new
 * value for a user's edit. The two Create functions have to run before the show functions.
 * ADJ_Window_Show then rebuilds the cylinder panels for the present injector count before it fits
 * the fonts and paints.
 */
#include "calibration/form_adj.h"

#include "calibration/adj_run.h"
#include "calibration/calibration_windows.h"
#include "calibration/calibration_implementation_class.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "mainwindow/control_make.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

using Fixed_Controls::Make;

// Size and weight are set together, so a call without the last argument also takes bold away. A
// null widget is skipped.
void Font_Size(QWidget *w, int points, bool bold = false)
{
    if (!w)
        return;
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

// The start button: the settings window closes; Start goes on at once when released or on the
// stand, otherwise the start message asks first (its OK runs ADJ_Begin).
void Start_Clicked(bool down)
{
    // The settings window may be open here because its own Show button also comes through this
    // function.
    if (QWidget *set = ADJ_Set_Window(); set && set->isVisible())
        set->close();
    Settings.ACB_Active = false;
    // The argument is the button's state after the click, so false means a stop. Start_Down has to
    // hold the new state before ADJ_Start_Stop is called.
    if (!down || Settings.ADJ_Script_Index == 2) {
        ADJ.Start_Down = down;
        ADJ_Start_Stop();
        return;
    }
    // The click has already pressed the checkable button although the run still waits for the
    // answer to the message, so the start state is first put back to false.
    ADJ_Start_Set(false);
    MSG_Show(MSG_Kinds::ACB_Prompt, QString(), 0);
}

// Passes on the key that ADJ_Script_List_Build stored as item data. The visible name can vary, and
// an entry's position shifts when programs are left out of the list.
void Type_Chosen(QComboBox *box, int index)
{
    if (index >= 0 && box)
        ADJ_Program_Choose(box->itemData(index).toString());
}

// Two fixed decimals, so 1.5 gives "1.50".
QString Two(double v) { return QString::number(v, 'f', 2); }

// Shows a value without having it taken for an edit: with signals blocked, the valueChanged
// handler does not run. This matters where the box cannot show the value exactly. A pause of 1500
// ms appears as 1 second, and an unblocked signal would store it back as 1000.
void Box_Value(QSpinBox *box, int value)
{
    if (!box || box->value() == value)
        return;
    const QSignalBlocker block(box);
    box->setValue(value);
}

// A value label's text colour (olive petrol, green gas), on an opaque background while marked.
void Mark_Style(QLabel *l, bool gas, bool on)
{
    if (!l)
        return;
    l->setAutoFillBackground(on);
    // setStyleSheet replaces the whole sheet, so the text colour has to be given again together
    // with the background.
    l->setStyleSheet(QLatin1String(gas ? "color: #008000;" : "color: #808000;")
                     + (on ? QStringLiteral(" background-color: #FFFF80;") : QString()));
}

// The largest size up to `points` at which `text` fits the label, bold.
int Fitting_Points(const QLabel &l, const QString &text, int points)
{
    QFont f = l.font();
    f.setBold(true);
    // Goes down one point at a time until the text fits with 4 pixels to spare. Size 6 is the
    // floor and is returned even if the text is still too wide, so the loop ends for any text.
    for (;; --points) {
        f.setPointSize(points);
        if (points <= 6 || QFontMetrics(f).horizontalAdvance(text) <= l.width() - 4)
            return points;
    }
}

// Leaves a matching font alone, since Paint calls this for each petrol label on every repaint.
void Points_Set(QLabel *l, int points)
{
    if (!l || (l->font().pointSize() == points && l->font().bold()))
        return;
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(points);
    l->setFont(f);
}

// The value labels' fonts: the size for the cylinder count, smaller where the program's widest
// value would not fit.
void Value_Fonts_Fit(ADJ_Form_Controls &c)
{
    const int n = c.Panel_Count;
    const int mode = std::clamp(Settings.ADJ_Script_Index, 0, 2);
    // Remembered so that Paint can tell when the program or the panel count has changed and the
    // fonts need fitting again.
    c.Fitted_Mode = mode;
    c.Fitted_Count = n;
    // The upper limit before fitting. With 7 cylinders it is 24 again, and the width test in
    // Fitting_Points brings the size down where the narrower columns need it.
    const int size = n <= 4 || n == 7 ? 24 : n == 5 ? 22 : n == 6 ? 20 : 18;
    // The widest value each row shows in the selected program: the stand's gas row holds the
    // measurement in milliseconds.
    const bool stand = mode != 0;
    const QString widest[] = {stand ? QStringLiteral("0.00") : QStringLiteral("00.00"),
                              stand ? QStringLiteral("0000.00") : QStringLiteral("00.00"), QStringLiteral("0.00")};
    for (int k = 1; k <= n; ++k) {
        const ADJ_Cylinder_Panel &p = c.Cylinders[std::size_t(k)];
        QLabel *const labels[] = {p.Petrol, p.Gas, p.Factor};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!labels[i])
                continue;
            // The height sets a second limit: two thirds of the label's pixels, turned into points
            // at 96 pixels per inch. A 48-pixel label gives 32 pixels or 24 points, a 25-pixel
            // label 16 pixels or 12 points. The search starts at 8 or more, and the width test may
            // take it down to 6.
            const int points = Fitting_Points(*labels[i], widest[i], std::min(size, std::max(8, labels[i]->height() * 2 / 3 * 72 / 96)));
            // The labels of one row are equally large, so the last cylinder's result stands for
            // the row. Paint goes back to Value_Points[0] after a petrol label has shown its
            // longer sampling text.
            c.Value_Points[i] = points;
            Points_Set(labels[i], points);
        }
    }
}

// The window's texts for the selected program.
void Translate(QWidget &window, ADJ_Form_Controls &c)
{
    window.setWindowTitle(LNG_Text_Or_Key("TabSheet_ACB_Adjustment"));
    // Paint calls this function on each change of the run, so this caption follows Start_Down and
    // the loop count further down stays current.
    c.Button_ADJ_StartStop->setText(LNG_Text_Or_Key(ADJ.Start_Down ? "Button_ACB_Stop" : "Button_ACB_Start"));
    // Programs 1 and 2 use the same two rows for a pressure difference and a gas time in
    // milliseconds, so the captions have to change along with what Paint writes there.
    if (std::clamp(Settings.ADJ_Script_Index, 0, 2) == 0) {
        c.Label_ACB_Test_Petrol->setText(LNG_Text_Or_Key("Label_ACB_Test_Petrol"));
        c.Label_ACB_Test_Gas->setText(LNG_Text_Or_Key("Label_ACB_Test_Gas"));
    } else {
        c.Label_ACB_Test_Petrol->setText(LNG_Text_Or_Key("Press_Diff") + QStringLiteral(", ") + LNG_Text_Or_Key("Dim_Bar_Long"));
        c.Label_ACB_Test_Gas->setText(LNG_Text_Or_Key("Label_ADJ_Summ_Gas") + QStringLiteral(", ") + LNG_Text_Or_Key("Dim_MS_Short"));
    }
    c.Label_ADJ_Stand_Loop->setText(LNG_Text_Or_Key("Label_ADJ_Loop") + QLatin1Char(' ') + QString::number(ADJ.Loop_Count));
    c.Label_ACB_Test_Inject_Factor->setText(LNG_Text_Or_Key("Label_ACB_Test_Inject_Factor"));
    c.Button_ACB_Test_Clear->setText(LNG_Text_Or_Key("Button_ACB_Test_Clear"));
    c.Button_ACB_Test_Receiv->setText(LNG_Text_Or_Key("Button_ACB_Test_Receiv"));
    c.Button_ACB_Test_Transmitt->setText(LNG_Text_Or_Key("Button_ACB_Test_Transmitt"));
    c.Button_ADJ_Setting->setText(LNG_Text_Or_Key("Settings"));
    c.Label_ADJ_Script_Mode->setText(LNG_Text_Or_Key("Label_ADJ_Script_Mode"));
    c.Button_ADJ_Injector_Loop->setText(LNG_Text_Or_Key("Button_ADJ_Injector_Loop"));
}

void Set_Translate(QWidget &window, ADJ_Set_Controls &s)
{
    // The pause and stabilization captions say seconds because the boxes show seconds, although
    // Settings keeps these times in milliseconds.
    const QString seconds = LNG_Text_Or_Key("Dim_Sec_Long");
    window.setWindowTitle(LNG_Text_Or_Key("TabSheet_ACB_Adjustment") + QStringLiteral(" - ") + LNG_Text_Or_Key("Settings"));
    s.Label_ADJ_Pause->setText(LNG_Text_Or_Key("Label_ACB_Pause") + QStringLiteral(", ") + seconds);
    s.Label_ADJ_Stabil->setText(LNG_Text_Or_Key("Label_ACB_StabilizationTime") + QStringLiteral(", ") + seconds);
    s.Label_ADJ_Compar->setText(LNG_Text_Or_Key("Label_ADJ_Compare") + QStringLiteral(" <, %"));
    s.Label_ADJ_Period->setText(LNG_Text_Or_Key("Label_ADJ_Period") + QStringLiteral(", ") + LNG_Text_Or_Key("Dim_MS_Short"));
    s.Label_ADJ_Time->setText(LNG_Text_Or_Key("Label_ADJ_Time") + QStringLiteral(", ") + LNG_Text_Or_Key("Dim_MKS_Short"));
    s.Button_ADJ_Default->setText(LNG_Text_Or_Key("Button_ACB_Default"));
    s.Button_ADJ_Load->setText(LNG_Text_Or_Key("Button_ACB_Load"));
    s.Button_ADJ_Save->setText(LNG_Text_Or_Key("Button_ACB_Save"));
    s.Button_ADJ_Show->setText(LNG_Text_Or_Key("Button_ADJ_Show"));
}

// The selected program's name in a program box.
void Program_Select(QComboBox *box)
{
    if (!box)
        return;
    // Uses the same fallback from Name to English as ADJ_Script_List_Build, because the entry is
    // looked up by its visible text. A program that is not in the list gives -1, which clears the
    // selection.
    const ADJ_SCR_Record &row = Calibration_Data.ADJ_SCR_Table[std::size_t(std::clamp(Settings.ADJ_Script_Index, 0, 2))];
    const int index = box->findText(row.Name.isEmpty() ? QLatin1String(row.English) : row.Name);
    if (box->currentIndex() == index)
        return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

// The adjustment window as the run's state says.
void Paint(QWidget &window, ADJ_Form_Controls &c)
{
    // Changed is connected when the controls are created, so it can arrive before the first show,
    // when no cylinder panels exist yet.
    if (!ADJ.Window_Shown)
        return;
    const int mode = std::clamp(Settings.ADJ_Script_Index, 0, 2);
    {
        // A click toggles the button by itself. Here it is put back to the state the run has, for
        // example while a start still waits for its message.
        const QSignalBlocker block(c.Button_ADJ_StartStop);
        c.Button_ADJ_StartStop->setChecked(ADJ.Start_Down);
    }
    Translate(window, c);
    Program_Select(c.ComboBox_ADJ_Script);
    static const char *const colours[] = {"color: #000080;", "color: #C00000;", "color: #008000;"};
    // Colour 0 is blue, 1 red and 2 green; the clamp keeps other numbers inside the table.
    c.Label_ADJ_Prompt->setStyleSheet(QLatin1String(colours[std::clamp(ADJ.Prompt_Colour, 0, 2)]));
    c.Label_ADJ_Prompt->setText(QString(ADJ.Prompt).remove(QLatin1Char('\r'))); // lines break at "\n" alone
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 turns into a busy
    // indicator. The maximum is set before the value, since setValue ignores a value outside the
    // present range.
    const int max = std::max(1, ADJ.Gauge_Max);
    c.Gauge_ADJ_Process->setMaximum(max);
    c.Gauge_ADJ_Process->setValue(std::clamp(ADJ.Gauge_Progress, 0, max));
    const bool free = !ADJ.Controls_Locked;
    c.ComboBox_ADJ_Script->setEnabled(free);
    c.Button_ADJ_Setting->setEnabled(free);
    c.Button_ACB_Test_Clear->setEnabled(free);
    // Receiving and transmitting need the link as well as an unlocked window, while clearing the
    // factors does not.
    c.Button_ACB_Test_Receiv->setEnabled(free && Link_Connected);
    c.Button_ACB_Test_Transmitt->setEnabled(free && Link_Connected);
    for (QWidget *w : {static_cast<QWidget *>(c.CheckBox_ADJ_Stand_Loop), static_cast<QWidget *>(c.Label_ADJ_Stand_Loop),
                       static_cast<QWidget *>(c.Button_ADJ_Injector_Loop)})
        w->setEnabled(mode == 2);
    {
        // toggled fires on setChecked too, and its handler writes ADJ.Injector_Loop, so the signal
        // is blocked while painting. The same holds for the check box below.
        const QSignalBlocker block(c.Button_ADJ_Injector_Loop);
        c.Button_ADJ_Injector_Loop->setChecked(ADJ.Injector_Loop);
    }
    {
        const QSignalBlocker block(c.CheckBox_ADJ_Stand_Loop);
        c.CheckBox_ADJ_Stand_Loop->setChecked(ADJ.Stand_Loop);
    }
    const bool valves = mode == 2 && (Settings.Service_Mode || Settings.Fault_Trace);
    c.Button_ADJ_Valve_ON->setVisible(valves);
    c.Button_ADJ_Valve_OFF->setVisible(valves);
    // Measuring text is left to the moments when the program or the cylinder count has changed,
    // instead of being repeated on each paint.
    if (c.Fitted_Mode != mode || c.Fitted_Count != c.Panel_Count)
        Value_Fonts_Fit(c);
    for (int k = 1; k <= c.Panel_Count; ++k) {
        const std::size_t i = std::size_t(k);
        const ADJ_Cylinder_Panel &p = c.Cylinders[i];
        const ADJ_Pressure_Gauge &g = ADJ.Pressure[i];
        // While the stand measures the cylinder its petrol label shows the live difference too.
        if (g.Sampling) {
            // The live difference and the stored value are both in hundredths: 12 and 34 show as
            // "0.12..0.34". This is wider than the usual text, so the font may shrink from the
            // row's size; the other branch restores it when sampling ends.
            const QString text = Two(g.Diff / 100.0) + QStringLiteral("..") + Two(ADJ.Values.Petrol[i] / 100.0);
            Points_Set(p.Petrol, Fitting_Points(*p.Petrol, text, c.Value_Points[0]));
            p.Petrol->setText(text);
        } else {
            Points_Set(p.Petrol, c.Value_Points[0]);
            p.Petrol->setText(Two(ADJ.Values.Petrol[i] / 100.0));
        }
        // A Gas value counts hundredths, so 250 shows as "2.50". A Sample counts thousandths:
        // 12340 is first divided to 1234 and then shows as "12.34".
        p.Gas->setText(mode == 0 ? Two(ADJ.Values.Gas[i] / 100.0) : Two((ADJ.Values.Sample[i] / 10) / 100.0));
        const std::int32_t factor = Calibration_Data.Inject_Factors[i];
        // 128 stands for a factor of 1, so 160 shows as "1.25".
        p.Factor->setText(Two(factor / 128.0));
        // The box shows the same factor as a percentage. Box_Value blocks the signal, so a repaint
        // does not send that percentage back through ADJ_Factor_Set.
        Box_Value(p.UpDown, ADJ_Percent_From_Factor(factor));
        p.UpDown->setEnabled(free);
        p.Clear->setEnabled(free);
        Mark_Style(p.Gas, true, ADJ.Gas_Mark[i]);
        Mark_Style(p.Petrol, false, ADJ.Petrol_Mark[i]);
        if (p.Pressure) {
            // The lower limit of 1 and the order of maximum before value have the same reasons as
            // for the process gauge above.
            p.Pressure->setMaximum(std::max(1, g.Max));
            p.Pressure->setValue(std::clamp(g.Value, 0, std::max(1, g.Max)));
            p.Pressure->setVisible(g.Shown);
        }
    }
}

// The settings window as the selected program's settings say.
void Set_Paint(ADJ_Set_Controls &s)
{
    // Runs on each Changed signal and does nothing until ADJ_Set_Window_Show has set the flag.
    if (!ADJ.Set_Shown)
        return;
    const int mode = std::clamp(Settings.ADJ_Script_Index, 0, 2);
    Program_Select(s.ComboBox_ADJ_Script);
    Box_Value(s.UpDown_ADJ_Pause, Settings.ADJ_Pause / 1000);
    Box_Value(s.UpDown_ADJ_Stabil, Settings.ADJ_Stabil / 1000);
    Box_Value(s.UpDown_ADJ_Compar, Settings.ADJ_Compar);
    Box_Value(s.UpDown_ADJ_Period, Settings.ADJ_Period);
    Box_Value(s.UpDown_ADJ_Time, Settings.ADJ_Time);
    // Locked controls stop the user from changing the program and the two times. The other boxes
    // depend on the program alone: the comparison limit is open in programs 1 and 2, period and
    // time in program 2.
    for (QWidget *w : {static_cast<QWidget *>(s.UpDown_ADJ_Pause), static_cast<QWidget *>(s.UpDown_ADJ_Stabil),
                       static_cast<QWidget *>(s.ComboBox_ADJ_Script)})
        w->setEnabled(!ADJ.Controls_Locked);
    s.UpDown_ADJ_Compar->setEnabled(mode != 0);
    s.UpDown_ADJ_Period->setEnabled(mode == 2);
    s.UpDown_ADJ_Time->setEnabled(mode == 2);
}

// Without a link nothing is stored or queued. The word is put into Link_Frames before action 33 is
// queued, so that it is in place when the action's turn comes.
void Valve(int word)
{
    if (!Link_Connected)
        return;
    Link_Frames.Link_Control_Word = word;
    Action_Queue_Add(33);
}

} // namespace

void Create_ADJ_Form_Controls(QWidget &window, ADJ_Form_Controls &c)
{
    window.resize(640, 420);
    c.Label_ADJ_Script_Mode = Make<QLabel>(&window, "Label_ADJ_Script_Mode", 8, 10, 150, 24);
    c.ComboBox_ADJ_Script = Make<QComboBox>(&window, "ComboBox_ADJ_Script", 160, 10, 180, 24);
    c.Button_ADJ_Setting = Make<QPushButton>(&window, "Button_ADJ_Setting", 346, 10, 100, 26);
    c.Button_ADJ_StartStop = Make<QPushButton>(&window, "Button_ADJ_StartStop", 452, 10, 178, 26);
    // Being checkable makes clicked carry the new state, which Start_Clicked needs to tell a start
    // from a stop.
    c.Button_ADJ_StartStop->setCheckable(true);
    c.Label_ADJ_Prompt = Make<QLabel>(&window, "Label_ADJ_Prompt", 8, 42, 622, 40);
    c.Label_ADJ_Prompt->setFrameShape(QFrame::Panel);
    c.Label_ADJ_Prompt->setFrameShadow(QFrame::Sunken);
    c.Label_ADJ_Prompt->setAlignment(Qt::AlignCenter);
    c.Label_ADJ_Prompt->setWordWrap(true);
    c.Gauge_ADJ_Process = Make<QProgressBar>(&window, "Gauge_ADJ_Process", 8, 88, 622, 14);
    c.Gauge_ADJ_Process->setTextVisible(false);
    // The row captions stand left of the cylinder panels: petrol row, gas row, factor row.
    c.Panel_ADJ = Make<QFrame>(&window, "Panel_ADJ", 88, 110, 542, 232);
    static_cast<QFrame *>(c.Panel_ADJ)->setFrameShape(QFrame::StyledPanel);
    c.Label_ACB_Test_Petrol = Make<QLabel>(&window, "Label_ACB_Test_Petrol", 4, 132, 82, 56);
    c.Label_ACB_Test_Gas = Make<QLabel>(&window, "Label_ACB_Test_Gas", 4, 207, 82, 56);
    c.Label_ACB_Test_Inject_Factor = Make<QLabel>(&window, "Label_ACB_Test_Inject_Factor", 4, 266, 82, 72);
    for (QLabel *l : {c.Label_ACB_Test_Petrol, c.Label_ACB_Test_Gas, c.Label_ACB_Test_Inject_Factor}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    c.Button_ACB_Test_Clear = Make<QPushButton>(&window, "Button_ACB_Test_Clear", 8, 370, 150, 26);
    c.Button_ACB_Test_Receiv = Make<QPushButton>(&window, "Button_ACB_Test_Receiv", 162, 370, 150, 26);
    c.Button_ACB_Test_Transmitt = Make<QPushButton>(&window, "Button_ACB_Test_Transmitt", 316, 370, 150, 26);
    c.CheckBox_ADJ_Stand_Loop = Make<QCheckBox>(&window, "CheckBox_ADJ_Stand_Loop", 476, 348, 20, 20);
    c.Label_ADJ_Stand_Loop = Make<QLabel>(&window, "Label_ADJ_Stand_Loop", 498, 348, 132, 20);
    c.Button_ADJ_Injector_Loop = Make<QPushButton>(&window, "Button_ADJ_Injector_Loop", 476, 370, 154, 26);
    c.Button_ADJ_Injector_Loop->setCheckable(true);
    c.Button_ADJ_Valve_ON = Make<QPushButton>(&window, "Button_ADJ_Valve_ON", 8, 398, 70, 20);
    c.Button_ADJ_Valve_OFF = Make<QPushButton>(&window, "Button_ADJ_Valve_OFF", 82, 398, 70, 20);
    c.Button_ADJ_Valve_ON->setText(QStringLiteral("On"));
    c.Button_ADJ_Valve_OFF->setText(QStringLiteral("Off"));
    c.Button_ADJ_Valve_ON->hide();
    c.Button_ADJ_Valve_OFF->hide();

    QObject::connect(c.Button_ADJ_StartStop, &QPushButton::clicked, &window, Start_Clicked);
    QComboBox *type = c.ComboBox_ADJ_Script;
    // activated reports a choice made by the user, so a selection set by Program_Select does not
    // lead to another program change.
    QObject::connect(type, qOverload<int>(&QComboBox::activated), &window, [type](int i) { Type_Chosen(type, i); });
    QObject::connect(c.Button_ADJ_Setting, &QPushButton::clicked, &window, [] {
        if (QWidget *set = ADJ_Set_Window())
            set->show();
    });
    QObject::connect(c.Button_ACB_Test_Receiv, &QPushButton::clicked, &window, [] { Controller_Command_Request(17); });
    QObject::connect(c.Button_ACB_Test_Transmitt, &QPushButton::clicked, &window, [] { CFG_Transmit(16); });
    QObject::connect(c.Button_ACB_Test_Clear, &QPushButton::clicked, &window, [] { ADJ_Factors_Reset(); });
    QObject::connect(c.Button_ADJ_Valve_ON, &QPushButton::clicked, &window, [] { Valve(8); });
    QObject::connect(c.Button_ADJ_Valve_OFF, &QPushButton::clicked, &window, [] { Valve(16); });
    QObject::connect(c.CheckBox_ADJ_Stand_Loop, &QCheckBox::toggled, &window, [](bool on) { ADJ.Stand_Loop = on; });
    QObject::connect(c.Button_ADJ_Injector_Loop, &QPushButton::toggled, &window, [](bool on) { ADJ.Injector_Loop = on; });
    // A QLabel has no clicked signal, so the label's events are sent through the window's event
    // filter.
    c.Label_ADJ_Stand_Loop->installEventFilter(&window);
    // The handler keeps references, so the controls structure must live as long as the window;
    // destroying the window ends the connection.
    QObject::connect(&ADJ_Run_Notifier(), &ADJ_Run_Events::Changed, &window, [&window, &c] { Paint(window, c); });
}

void Create_ADJ_Set_Controls(QWidget &window, ADJ_Set_Controls &c)
{
    window.resize(360, 250);
    c.ComboBox_ADJ_Script = Make<QComboBox>(&window, "ComboBox_ADJ_Script", 8, 8, 344, 24);
    // One row for each setting: where to put the two new controls, their names, then the lowest
    // value, the highest value and the step. The rows are 30 pixels apart, from 42 to 162, and end
    // at 186. A sixth row would start at 192 and run into the buttons at 200.
    const struct
    {
        QLabel **label;
        QSpinBox **box;
        const char *label_name, *box_name;
        int lo, hi, step;
    } rows[] = {{&c.Label_ADJ_Pause, &c.UpDown_ADJ_Pause, "Label_ADJ_Pause", "UpDown_ADJ_Pause", 1, 100, 1},
                {&c.Label_ADJ_Stabil, &c.UpDown_ADJ_Stabil, "Label_ADJ_Stabil", "UpDown_ADJ_Stabil", 1, 100, 1},
                {&c.Label_ADJ_Compar, &c.UpDown_ADJ_Compar, "Label_ADJ_Compar", "UpDown_ADJ_Compar", 1, 99, 1},
                {&c.Label_ADJ_Period, &c.UpDown_ADJ_Period, "Label_ADJ_Period", "UpDown_ADJ_Period", 1, 255, 1},
                {&c.Label_ADJ_Time, &c.UpDown_ADJ_Time, "Label_ADJ_Time", "UpDown_ADJ_Time", 100, 32000, 100}};
    int y = 42;
    for (const auto &r : rows) {
        *r.label = Make<QLabel>(&window, r.label_name, 8, y, 240, 24);
        *r.box = Make<QSpinBox>(&window, r.box_name, 252, y, 100, 24);
        (*r.box)->setRange(r.lo, r.hi);
        (*r.box)->setSingleStep(r.step);
        y += 30;
    }
    c.Button_ADJ_Default = Make<QPushButton>(&window, "Button_ADJ_Default", 8, 200, 82, 28);
    c.Button_ADJ_Load = Make<QPushButton>(&window, "Button_ADJ_Load", 94, 200, 82, 28);
    c.Button_ADJ_Save = Make<QPushButton>(&window, "Button_ADJ_Save", 180, 200, 82, 28);
    c.Button_ADJ_Show = Make<QPushButton>(&window, "Button_ADJ_Show", 266, 200, 86, 28);

    QComboBox *type = c.ComboBox_ADJ_Script;
    QObject::connect(type, qOverload<int>(&QComboBox::activated), &window, [type](int i) { Type_Chosen(type, i); });
    // Makes a valueChanged handler for one integer field of Settings. The factor turns seconds
    // into milliseconds, 5 into 5000. The gauge flag has ADJ_Gauge_Init called after the change,
    // as is done for the pause and stabilization times.
    const auto store = [](std::int32_t Settings_Class::*field, int factor, bool gauge) {
        return [field, factor, gauge](int v) {
            Settings.*field = v * factor;
            if (gauge)
                ADJ_Gauge_Init();
        };
    };
    // Connected after the ranges are set. Raising a new spin box from 0 to its minimum emits
    // valueChanged, and these handlers would then replace the stored settings with the minimums.
    QObject::connect(c.UpDown_ADJ_Pause, qOverload<int>(&QSpinBox::valueChanged), &window, store(&Settings_Class::ADJ_Pause, 1000, true));
    QObject::connect(c.UpDown_ADJ_Stabil, qOverload<int>(&QSpinBox::valueChanged), &window, store(&Settings_Class::ADJ_Stabil, 1000, true));
    QObject::connect(c.UpDown_ADJ_Compar, qOverload<int>(&QSpinBox::valueChanged), &window, store(&Settings_Class::ADJ_Compar, 1, false));
    QObject::connect(c.UpDown_ADJ_Period, qOverload<int>(&QSpinBox::valueChanged), &window, store(&Settings_Class::ADJ_Period, 1, false));
    QObject::connect(c.UpDown_ADJ_Time, qOverload<int>(&QSpinBox::valueChanged), &window, store(&Settings_Class::ADJ_Time, 1, false));
    QObject::connect(c.Button_ADJ_Default, &QPushButton::clicked, &window, [] {
        ADJ_Row_Defaults();
        ADJ_Gauge_Init();
    });
    // If the file does not open, ADJ_Settings_Load is skipped, while the other three calls still
    // follow.
    QObject::connect(c.Button_ADJ_Load, &QPushButton::clicked, &window, [] {
        if (Settings_File_Open())
            ADJ_Settings_Load();
        PRM_Free();
        ADJ_Changed();
        ADJ_Gauge_Init();
    });
    QObject::connect(c.Button_ADJ_Save, &QPushButton::clicked, &window, [] {
        Settings_File_Open();
        ADJ_Settings_Save();
        Settings_File_Close();
    });
    QObject::connect(c.Button_ADJ_Show, &QPushButton::clicked, &window, [&window] {
        QWidget *adjustment = ADJ_Window();
        if (!adjustment)
            return;
        // The adjustment window is shown before the start, because Paint ignores changes until
        // that window counts as shown. Start_Clicked(true) then takes the same path as the start
        // button, including the message for programs 0 and 1.
        adjustment->show();
        Start_Clicked(true);
        window.close();
    });
    QObject::connect(&ADJ_Run_Notifier(), &ADJ_Run_Events::Changed, &window, [&c] { Set_Paint(c); });
}

// ---- The per-cylinder panels ----------------------------------------------------------------------

namespace {

void Panels_Build(ADJ_Form_Controls &c)
{
    if (!c.Panel_ADJ)
        return;
    // The old controls go first, as the injector count may have changed since the last show. The
    // value labels and the pressure bar are children of the frames and are deleted with them, so
    // they are not listed here. Unused slots hold null, which delete accepts.
    for (int k = 1; k <= 8; ++k) {
        ADJ_Cylinder_Panel &p = c.Cylinders[std::size_t(k)];
        for (QWidget *w : {static_cast<QWidget *>(p.Number_Petrol), static_cast<QWidget *>(p.Number_Gas), p.Petrol_Panel, p.Gas_Panel,
                           p.Factor_Panel, static_cast<QWidget *>(p.UpDown), static_cast<QWidget *>(p.Clear)})
            delete w;
        // Also clears the pointers to the labels and the bar that went with their frames.
        p = {};
    }
    c.Panel_Count = 0;
    // Limited to the 8 panel slots. With 0 the panel stays empty and Panel_Count stays 0, so the
    // loops over the cylinders do nothing.
    const int n = std::clamp(int(Config_Object.Inject_Num), 0, 8);
    if (n == 0)
        return;
    QWidget *panel = c.Panel_ADJ;
    const int width = panel->width(), height = panel->height();
    // Columns are 3 pixels apart and centred as a block. For 4 cylinders in a panel 542 wide, w is
    // 523 / 4 = 130 and left is (545 - 532) / 2 = 6.
    const int w = (width - 3 * n - 7) / n;
    const int left = (width + 3 - n * (w + 3)) / 2;
    // Three rows, also 3 pixels apart and centred. A panel height of 232 gives h = 72 and top = 5,
    // so the rows begin at 5, 80 and 155.
    const int h = (height - 16) / 3;
    const int top = (height - 3 * h - 6) / 2;
    const int number_h = 16;
    // Makes a sunken frame with a centred value label inside. The label stops short of the frame's
    // lower edge, which leaves room for the pressure bar in the petrol cell. The cylinder number
    // is added to both object names so that they differ between columns.
    const auto cell = [&](const char *name, int k, int x, int y, int cw, int ch, const char *colour) {
        auto *frame = Make<QFrame>(panel, name, x, y, cw, ch);
        frame->setObjectName(QLatin1String(name) + QString::number(k));
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        auto *label = new QLabel(frame);
        label->setObjectName(QLatin1String(name) + QStringLiteral("_Label") + QString::number(k));
        label->setGeometry(2, 2, cw - 4, ch - 8);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QLatin1String(colour));
        return std::pair<QFrame *, QLabel *>(frame, label);
    };
    for (int k = 1; k <= n; ++k) {
        ADJ_Cylinder_Panel &p = c.Cylinders[std::size_t(k)];
        const int x = left + (k - 1) * (w + 3);
        p.Number_Petrol = Make<QLabel>(panel, "Label_ADJ_Number_Petrol", x, top, w, number_h);
        p.Number_Petrol->setText(QString::number(k));
        p.Number_Petrol->setAlignment(Qt::AlignCenter);
        auto [pf, pl] = cell("Panel_ADJ_Petrol", k, x, top + number_h, w, h - number_h, "color: #808000;");
        p.Petrol_Panel = pf;
        p.Petrol = pl;
        // A thin bar at the foot of the petrol cell. It stays hidden until Paint finds Shown set
        // in the cylinder's gauge, and Paint also replaces the maximum of 100 with the gauge's
        // own.
        p.Pressure = new QProgressBar(pf);
        p.Pressure->setGeometry(2, pf->height() - 7, w - 4, 5);
        p.Pressure->setTextVisible(false);
        p.Pressure->setRange(0, 100);
        p.Pressure->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #FF0000; }"));
        p.Pressure->hide();
        const int y2 = top + h + 3;
        p.Number_Gas = Make<QLabel>(panel, "Label_ADJ_Number_Gas", x, y2, w, number_h);
        p.Number_Gas->setText(QString::number(k));
        p.Number_Gas->setAlignment(Qt::AlignCenter);
        auto [gf, gl] = cell("Panel_ADJ_Gas", k, x, y2 + number_h, w, h - number_h, "color: #008000;");
        p.Gas_Panel = gf;
        p.Gas = gl;
        const int y3 = top + 2 * (h + 3);
        // The factor row shares its height between the value and the controls below it. With h =
        // 72 the label gets 28 - 3 = 25 pixels, and in a panel 232 high the controls run from 190
        // to 214.
        const int label_h = std::max(18, h * 40 / 100 - 3);
        auto [ff, fl] = cell("Panel_ADJ_Factor", k, x, y3, w, label_h + 8, "color: rgb(226, 29, 191);");
        p.Factor_Panel = ff;
        p.Factor = fl;
        // The spin box takes about 70 percent of the column and the clear button the rest. A
        // column of 130 gives 88 and 39 with a gap of 3. With 8 cylinders the column is 63 and the
        // box 41, and the button is held at its minimum of 20.
        const int ud_w = std::max(40, w * 70 / 100 - 3);
        p.UpDown = Make<QSpinBox>(panel, "UpDown_ADJ_Factor", x, y3 + label_h + 10, ud_w, 24);
        p.UpDown->setObjectName(QStringLiteral("UpDown_ADJ_Factor") + QString::number(k));
        p.UpDown->setRange(80, 120);
        p.UpDown->setProperty("Tag", k);
        p.Clear = Make<QPushButton>(panel, "Button_ADJ_Factor_Clear", x + ud_w + 3, y3 + label_h + 10, std::max(20, w - ud_w - 3), 24);
        p.Clear->setObjectName(QStringLiteral("Button_ADJ_Factor_Clear") + QString::number(k));
        p.Clear->setText(QStringLiteral("C"));
        p.Clear->setProperty("Tag", k);
        Font_Size(p.Clear, 10, true);
        // Connected after setRange, which lifts the new box from 0 to 80. With the handler already
        // in place, building the panels would call ADJ_Factor_Set with 80 for each cylinder.
        QObject::connect(p.UpDown, qOverload<int>(&QSpinBox::valueChanged), panel, [k](int v) { ADJ_Factor_Set(k, v); });
        QObject::connect(p.Clear, &QPushButton::clicked, panel, [k] { ADJ_Factor_Clear(k); });
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        for (QWidget *wd : {static_cast<QWidget *>(p.Number_Petrol), static_cast<QWidget *>(p.Number_Gas), p.Petrol_Panel, p.Gas_Panel,
                            p.Factor_Panel, static_cast<QWidget *>(p.UpDown), static_cast<QWidget *>(p.Clear)})
            wd->show();
        // Raised once the column is complete, so loops that run up to Panel_Count find its
        // controls in place.
        c.Panel_Count = k;
    }
}

} // namespace

// ---- Window events ----------------------------------------------------------------------------------

void ADJ_Window_Show(QWidget &window, ADJ_Form_Controls &c)
{
    // The panels come first, because the font steps and Paint below walk over them.
    Panels_Build(c);
    // Clearing the factors works without a link, the other three buttons need one. Paint decides
    // again for clear, receive and transmit, while the start button keeps the state given here.
    for (QWidget *w : {static_cast<QWidget *>(c.Button_ACB_Test_Clear), static_cast<QWidget *>(c.Button_ACB_Test_Receiv),
                       static_cast<QWidget *>(c.Button_ACB_Test_Transmitt), static_cast<QWidget *>(c.Button_ADJ_StartStop)})
        w->setEnabled(Link_Connected || w == c.Button_ACB_Test_Clear);
    for (QLabel *l : {c.Label_ACB_Test_Petrol, c.Label_ACB_Test_Gas, c.Label_ACB_Test_Inject_Factor})
        Font_Size(l, 9);
    for (int k = 1; k <= c.Panel_Count; ++k) {
        const ADJ_Cylinder_Panel &p = c.Cylinders[std::size_t(k)];
        Font_Size(p.Number_Petrol, 10, true);
        Font_Size(p.Number_Gas, 10, true);
    }
    // Called directly because the labels are new. With an unchanged program and cylinder count,
    // the test in Paint would see no difference and leave the gas and factor labels in their
    // default font.
    Value_Fonts_Fit(c);
    // The list build and Paint both pass over the window while ADJ.Window_Shown is false, so the
    // opening call comes before them.
    ADJ_Window_Opened();
    Translate(window, c);
    ADJ_Script_List_Build();
    ADJ_Gauge_Init();
    Paint(window, c);
}

void ADJ_Window_Close() { ADJ_Window_Closed(); }

void ADJ_Set_Window_Show(QWidget &window, ADJ_Set_Controls &c)
{
    // Has to be true before the list build and Set_Paint below, which skip this window otherwise.
    ADJ.Set_Shown = true;
    Set_Translate(window, c);
    ADJ_Script_List_Build();
    Set_Paint(c);
}

// The programs the controller offers in both program boxes.
void Calibration_Implementation::ADJ_Script_List_Build()
{
    ADJ_Form_Controls *adjustment = ADJ_Window_Controls();
    ADJ_Set_Controls *set = ADJ_Set_Window_Controls();
    // A window that is not shown gives null here and is skipped; its list is built when it is next
    // shown.
    for (QComboBox *box : {adjustment && ADJ.Window_Shown ? adjustment->ComboBox_ADJ_Script : nullptr,
                           set && ADJ.Set_Shown ? set->ComboBox_ADJ_Script : nullptr}) {
        if (!box)
            continue;
        const QSignalBlocker block(box);
        box->clear();
        // Programs that are not enabled are left out, so an entry's position can differ from its
        // row in the table. The key goes along as item data for Type_Chosen.
        for (const ADJ_SCR_Record &row : Calibration_Data.ADJ_SCR_Table)
            if (row.Enabled)
                box->addItem(row.Name.isEmpty() ? QLatin1String(row.English) : row.Name, QLatin1String(row.Key));
    }
    // Clearing and refilling has lost the current entry, so the selected program is chosen again
    // once the lists are complete.
    ADJ_Script_Select();
}
