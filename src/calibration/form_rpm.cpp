/*
 * Runs a sweep over the sensitivity levels and plots the speed held for each level's bin, so that
 * the user can pick a level from the curve. RPM_Sweep decides the steps and calls back into this
 * window to show and store levels, report parameters and lock controls; incoming replies move it
 * on through RPM_Diagnostics_Reply. The bins live in Calibration_Data, and RPM_Histogram_Draw
 * rebuilds the whole picture from them and from the cursor and selection fields. The mouse
 * handlers change those fields and then redraw. Edits made here go to Config_Object and are
 * mirrored on the settings page.
 */
#include "calibration/form_rpm.h"
#include "calibration/clb_page_controls.h"

#include "calibration/form_div.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_rpm_source.h"
#include "core/counted_arrays.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/menu_handlers.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

TForm_RPM *Form_RPM = nullptr;

namespace {

constexpr int Plot_W = 776, Plot_H = 296;
constexpr int Margin = 8;
// Works out as 8 + 296 + 8 = 312, so the rows of controls start at 312, 340, 368 and so on.
constexpr int Below = Margin + Plot_H + 8; // first row under the plot
constexpr int Pitch = 28;
const QColor Curve_Colour(0, 0, 255); // blue: the pointer finds the curve by it

using Fixed_Controls::Make;

QLabel *Text(QWidget *parent, const char *name, int x, int y, int w, Qt::Alignment a = Qt::AlignLeft)
{
    QLabel *l = Make<QLabel>(parent, name, x, y, w, 22);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

QLineEdit *Value(QWidget *parent, const char *name, int x, int y, int w)
{
    QLineEdit *e = Make<QLineEdit>(parent, name, x, y, w, 22);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A reference to the shared calibration data, not a copy: clearing the plot clears the histogram
// there too. Bin numbers start at 1, so bin n is in slot n - 1.
RPM_Bin_Values &Bins()
{
    return Calibration_Data.RPM_Histogram;
}

// Null is accepted, so the lists of widgets below may contain a control that has not been created.
void Enable(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

} // namespace

TForm_RPM::TForm_RPM(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_RPM"), QStringLiteral("Form_RPM"), QString(), parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Image_RPM = Make<QLabel>(this, "Image_RPM", Margin, Margin, Plot_W, Plot_H);
    // QLabel has no mouse signals, so presses, moves and releases are picked up in eventFilter.
    // With tracking on, moves arrive without a button held too; Image_RPMMouseMove ignores them
    // unless a drag is under way.
    Image_RPM->installEventFilter(this);
    Image_RPM->setMouseTracking(true);

    // Left column: the mirrored settings in their rows, then the test time.
    Create_RPM_Form_Controls(*this, *this);
    // The shared routine places these controls from the top of the window. Moving them by Below -
    // Margin = 304 puts a row at y = 8 onto 312, just under the plot.
    for (QWidget *w : {static_cast<QWidget *>(Label_RPM_Prescaler), static_cast<QWidget *>(ComboBox_RPM_Source),
                       static_cast<QWidget *>(Label_RPM_Sensitiv), static_cast<QWidget *>(UpDown_RPM_Sensitiv),
                       static_cast<QWidget *>(Label_RPM_Filter), static_cast<QWidget *>(UpDown_RPM_Filter),
                       static_cast<QWidget *>(Label_RPM_AutoFilter), static_cast<QWidget *>(CheckBox_RPM_AutoFilter)})
        w->move(w->x(), w->y() + Below - Margin);
    Label_RPM_Time = Text(this, "Label_RPM_Time", Margin, Below + 4 * Pitch, 160);
    UpDown_RPM_Timer = Make<TSpinEditFloat>(this, "UpDown_RPM_Timer", Margin + 164, Below + 4 * Pitch, 66, 22);
    UpDown_RPM_Timer->MinValue = 1;
    UpDown_RPM_Timer->MaxValue = 60000;
    UpDown_RPM_Timer->Precision = 0;
    UpDown_RPM_Timer->Set_Position(960);
    Label_RPM_Time_ms = Text(this, "Label_RPM_Time_ms", Margin + 234, Below + 4 * Pitch, 30);

    // Middle column: the current speed, the cursor and the chosen range.
    const int mx = 290;
    Label_RPM_Current = Text(this, "Label_RPM_Current", mx, Below, 130);
    Edit_RPM_Current = Value(this, "Edit_RPM_Current", mx + 134, Below, 64);
    Label_RPM_RPM = Text(this, "Label_RPM_RPM", mx + 202, Below, 56);
    Label_RPM_Selected = Text(this, "Label_RPM_Selected", mx, Below + Pitch, 130);
    Edit_RPM_Cursor = Value(this, "Edit_RPM_Cursor", mx + 134, Below + Pitch, 64);
    Edit_RPM_Sensitiv_Cursor = Value(this, "Edit_RPM_Sensitiv_Cursor", mx + 202, Below + Pitch, 56);
    Label_RPM_Level_From = Text(this, "Label_RPM_Level_From", mx, Below + 2 * Pitch, 130);
    Label_RPM_New_Sensitiv_Min = Text(this, "Label_RPM_New_Sensitiv_Min", mx + 134, Below + 2 * Pitch, 64, Qt::AlignRight);
    Label_RPM_Level_To = Text(this, "Label_RPM_Level_To", mx + 202, Below + 2 * Pitch, 24, Qt::AlignRight);
    Label_RPM_New_Sensitiv_Max = Text(this, "Label_RPM_New_Sensitiv_Max", mx + 228, Below + 2 * Pitch, 40, Qt::AlignRight);
    for (QLabel *l : {Label_RPM_New_Sensitiv_Min, Label_RPM_New_Sensitiv_Max})
        l->setText(QStringLiteral("0"));

    // Right column: the buttons and the gauge.
    const int rx = 568;
    Button_RPM_StartStop = Make<QPushButton>(this, "Button_RPM_StartStop", rx, Below - 2, 104, 26);
    // The checked state is the start switch: the click handler branches on it and the sweep reads
    // it through Start_Down.
    Button_RPM_StartStop->setCheckable(true);
    Button_RPM_Clear = Make<QPushButton>(this, "Button_RPM_Clear", rx + 112, Below - 2, 104, 26);
    Button_RPM_Scaler = Make<QPushButton>(this, "Button_RPM_Scaler", rx, Below + Pitch - 2, 104, 26);
    Button_RPM_Transmitt = Make<QPushButton>(this, "Button_RPM_Transmitt", rx + 112, Below + Pitch - 2, 104, 26);
    Gauge_RPM_Diagnistics = Make<QProgressBar>(this, "Gauge_RPM_Diagnistics", rx, Below + 2 * Pitch + 2, 160, 18);
    Gauge_RPM_Diagnistics->setTextVisible(false);
    Edit_RPM_Gauge_Cnt = Value(this, "Edit_RPM_Gauge_Cnt", rx + 166, Below + 2 * Pitch, 50);

    Label_RPM_Prompt = Make<QLabel>(this, "Label_RPM_Prompt", mx, Below + 3 * Pitch, Plot_W + Margin - mx, 2 * Pitch - 6);
    Label_RPM_Prompt->setWordWrap(true);
    Label_RPM_Prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The automatic selection, hidden at design.
    Panel_RPM_Auto = Make<QWidget>(this, "Panel_RPM_Auto", rx, Below + 3 * Pitch, 216, 2 * Pitch);
    Button_RPM_AutoSelect = Make<QPushButton>(Panel_RPM_Auto, "Button_RPM_AutoSelect", 0, 0, 60, 24);
    UpDown_RPM_Proc = Make<TSpinEditFloat>(Panel_RPM_Auto, "UpDown_RPM_Proc", 64, 0, 50, 24);
    UpDown_RPM_Proc->MinValue = 1;
    UpDown_RPM_Proc->MaxValue = 50;
    UpDown_RPM_Proc->Precision = 0;
    UpDown_RPM_Proc->Set_Position(5);
    RadioButton_RPM_Min_Point = Make<QRadioButton>(Panel_RPM_Auto, "RadioButton_RPM_Min_Point", 118, 0, 98, 24);
    RadioButton_RPM_Min_Point->setChecked(true);
    RadioButton_RPM_Min_Diff = Make<QRadioButton>(Panel_RPM_Auto, "RadioButton_RPM_Min_Diff", 118, 26, 98, 24);
    // The panel's values count even while it is hidden: RPM_Range_Select reads UpDown_RPM_Proc and
    // RadioButton_RPM_Min_Diff for a range dragged on the plot as well.
    Panel_RPM_Auto->setVisible(false);

    resize(Plot_W + 2 * Margin, Below + 5 * Pitch + Margin);

    QObject::connect(Button_RPM_StartStop, &QPushButton::clicked, this, [this] { Button_RPM_StartStopClick(); });
    QObject::connect(Button_RPM_Clear, &QPushButton::clicked, this, [this] { Button_RPM_ClearClick(); });
    QObject::connect(Button_RPM_AutoSelect, &QPushButton::clicked, this, [this] { Button_RPM_AutoSelectClick(); });
    QObject::connect(Button_RPM_Transmitt, &QPushButton::clicked, this, [this] { Button_RPM_TransmittClick(); });
    QObject::connect(Button_RPM_Scaler, &QPushButton::clicked, this, [this] { Button_RPM_ScalerClick(); });
    QObject::connect(UpDown_RPM_Sensitiv, &TSpinEditFloat::OnChange, this, [this] { UpDown_RPM_SensitivChange(); });
    QObject::connect(UpDown_RPM_Timer, &TSpinEditFloat::OnChange, this, [this] { UpDown_RPM_TimerChange(); });
    QObject::connect(UpDown_RPM_Filter, &TSpinEditFloat::OnChange, this, [this] { UpDown_RPM_FilterChange(); });
    // clicked and activated come from the user, not from setChecked or setCurrentIndex. Code that
    // sets the box and wants the full effect therefore has to call CheckBox_RPM_AutoFilterClick
    // itself.
    QObject::connect(CheckBox_RPM_AutoFilter, &QCheckBox::clicked, this, [this] { CheckBox_RPM_AutoFilterClick(); });
    QObject::connect(ComboBox_RPM_Source, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { ComboBox_RPM_SourceChange(); });
    Label_RPM_AutoFilter->installEventFilter(this);

    // Kept as an image because Image_RPMMouseDown reads its pixels back to tell whether a click
    // hit the curve.
    Plot = QImage(Plot_W, Plot_H, QImage::Format_RGB32);
    RPM_Form_Translate();
}

// ---- Texts and start ---------------------------------------------------------------------------------

void TForm_RPM::RPM_Form_Prepare()
{
    Apply_User_Font(this, UF_All);
    RPM_Form_Translate();
}

void TForm_RPM::RPM_Form_Translate()
{
    Apply_Caption();
    RPM_Form_Controls_Translate(*this);
    // Here the object name doubles as the language key, so renaming a control also changes the
    // text it looks up.
    for (QLabel *l : {Label_RPM_Current, Label_RPM_Selected, Label_RPM_RPM, Label_RPM_Level_From, Label_RPM_Level_To,
                      Label_RPM_Time, Label_RPM_Time_ms})
        l->setText(LNG_Text_Or_Key(l->objectName()));
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(Button_RPM_Transmitt), static_cast<QAbstractButton *>(Button_RPM_Scaler),
                               static_cast<QAbstractButton *>(Button_RPM_Clear), static_cast<QAbstractButton *>(Button_RPM_AutoSelect),
                               static_cast<QAbstractButton *>(RadioButton_RPM_Min_Point),
                               static_cast<QAbstractButton *>(RadioButton_RPM_Min_Diff)})
        b->setText(LNG_Text_Or_Key(b->objectName()));
    Button_RPM_StartStop->setText(
        LNG_Text_Or_Key(Button_RPM_StartStop->isChecked() ? QStringLiteral("Button_RPM_Stop") : QStringLiteral("Button_RPM_Start")));
}

// Works out the sweep's timing from the answer delay and the time per level. The edit supplies
// that time only in diagnostics mode; otherwise 4000 is used. The resulting Change_Time may differ
// from what was entered, so it is written back to both Settings and the edit.
void TForm_RPM::RPM_Diag_Timing()
{
    const int T = Settings.Delay_Answer + Settings.Delay_Offset;
    const int level_ms = Diagnostics_Mode ? UpDown_RPM_Timer->Position() : 4000;
    Timing = ::RPM_Diag_Timing(T, level_ms);
    Settings.RPM_Change_Time = Timing.Change_Time;
    {
        // Without the blocker a changed position would run UpDown_RPM_TimerChange, which calls
        // this method again.
        const QSignalBlocker quiet(UpDown_RPM_Timer);
        UpDown_RPM_Timer->Increment = std::max(1, T);
        UpDown_RPM_Timer->Set_Position(Settings.RPM_Change_Time);
    }
    Gauge(Timing.Gauge_Max, 0);
}

void TForm_RPM::RPM_Diagnostics_Start()
{
    {
        const QSignalBlocker quiet(UpDown_RPM_Timer);
        UpDown_RPM_Timer->Set_Position(960);
    }
    RPM_Diag_Timing();
    const int W = Image_RPM->width(), H = Image_RPM->height();
    // Margins in percent of the image, in whole numbers. For 776 by 296 this gives Left 54, Right
    // 753, Top 20 and Bottom 276. X_Step stays a double so that rounding does not add up across
    // the bins.
    Left = W * 7 / 100;
    Right = W - W * 3 / 100;
    Top = H * 7 / 100;
    Bottom = H - H * 7 / 100;
    X_Step = double(Right - Left) / RPM_Plot_Bins;
    // If the page gives no sensitivity, the edit keeps what it has. The blocker stops the loading
    // from being written back to Config_Object.
    if (int position = 0, step = 0; RPM_Page_Sensitivity(position, step)) {
        const QSignalBlocker quiet(UpDown_RPM_Sensitiv);
        UpDown_RPM_Sensitiv->Increment = step;
        UpDown_RPM_Sensitiv->Set_Position(position);
    }
    // Cleared before the drawing, or the frame and cursor of the last session would appear again.
    Selection_Shown = Dragging = Cursor_Shown = false;
    RPM_Histogram_Draw();
    {
        const QSignalBlocker a(CheckBox_RPM_AutoFilter), b(UpDown_RPM_Filter), c(ComboBox_RPM_Source);
        CheckBox_RPM_AutoFilter->setChecked(Config_Object.RPM_AutoFilter);
        UpDown_RPM_Filter->Set_Position(Config_Object.RPM_Filter);
        ComboBox_RPM_Source->clear();
        // The first divider name is skipped, so an index in this box is one lower than in
        // RPM_Divider_Names. The current source is therefore looked up by its text; if it is not
        // in the list, nothing is selected.
        ComboBox_RPM_Source->addItems(RPM_Divider_Names.mid(1));
        ComboBox_RPM_Source->setCurrentIndex(ComboBox_RPM_Source->findText(Config_Object.RPM_Source));
    }
    // The manual filter can be set only while the automatic one is off.
    Enable(Label_RPM_Filter, !Config_Object.RPM_AutoFilter);
    Enable(UpDown_RPM_Filter, !Config_Object.RPM_AutoFilter);
}

// ---- The sweep -------------------------------------------------------------------------------------

void TForm_RPM::Button_RPM_StartStopClick()
{
    // The click arrives after the button has toggled, so checked means that a start is wanted.
    if (Button_RPM_StartStop->isChecked()) {
        if (Sweep.Running) { // still restoring after a stop
            const QSignalBlocker quiet(Button_RPM_StartStop);
            Button_RPM_StartStop->setChecked(false);
            return;
        }
        RPM_Diagnostics_Start();
        RPM_Diagnostics_Start();
        Button_RPM_StartStop->setText(LNG_Text_Or_Key(QStringLiteral("Button_RPM_Stop")));
        // Old bins are emptied before the first reply can add to them, so two sweeps do not mix in
        // one curve.
        Button_RPM_ClearClick();
        // The sensitivity and auto filter are handed over as they are now, before the sweep
        // changes them, because it has to restore them at the end.
        Sweep.Start(*this, Timing, Config_Object.RPM_Sensitiv, Config_Object.RPM_AutoFilter);
        return;
    }
    Button_RPM_StartStop->setText(LNG_Text_Or_Key(QStringLiteral("Button_RPM_Start")));
    if (Sweep.Running) {
        // This only asks for the stop. The sweep stays Running while further replies carry out the
        // restoring.
        Sweep.Stop();
        // Only the edit moves to the maximum. With its signal blocked, Config_Object.RPM_Sensitiv
        // is not touched by this step.
        const QSignalBlocker quiet(UpDown_RPM_Sensitiv);
        UpDown_RPM_Sensitiv->Set_Position(RPM_Sweep::Maximum);
    }
}

// Replies are what moves the sweep on, so it stands still while the link is down.
void TForm_RPM::RPM_Diagnostics_Reply()
{
    if (Sweep.Running && Link_Connected)
        Sweep.Reply(*this);
}

// Display only: the blocked signal keeps UpDown_RPM_SensitivChange from storing the level. The
// sweep stores it separately through Sensitivity_Store.
void TForm_RPM::Sensitivity_Show(int position, int step)
{
    {
        const QSignalBlocker quiet(UpDown_RPM_Sensitiv);
        UpDown_RPM_Sensitiv->Increment = step;
        UpDown_RPM_Sensitiv->Set_Position(position);
    }
    RPM_Page_Sensitivity_Show(position, step);
}

void TForm_RPM::Sensitivity_Store(int level)
{
    Config_Object.RPM_Sensitiv = level;
}

// With by_click the change takes the user's path, which also reports parameter 92. Otherwise only
// the flag, the filter controls and the page are updated. The box is set first in both cases, as
// the click handler reads the new state from it.
void TForm_RPM::Auto_Filter(bool on, bool by_click)
{
    {
        const QSignalBlocker quiet(CheckBox_RPM_AutoFilter);
        CheckBox_RPM_AutoFilter->setChecked(on);
    }
    if (by_click) {
        CheckBox_RPM_AutoFilterClick();
        return;
    }
    Config_Object.RPM_AutoFilter = on;
    Enable(Label_RPM_Filter, !on);
    Enable(UpDown_RPM_Filter, !on);
    RPM_Page_Auto_Filter_Show();
}

// The id is cut to one byte, as is the code in Action, so both must lie in 0 to 255; 256 would
// turn into 0.
void TForm_RPM::Param_Group(int id)
{
    CFG_Param_Changed_Group(std::uint8_t(id));
}

void TForm_RPM::Action(int code)
{
    Action_Queue_Add(std::uint8_t(code));
}

void TForm_RPM::Controls_Enable(bool on)
{
    RPM_Controls_Enable(on);
}

// Locks or frees what could disturb a sweep, including three buttons of the main window when that
// exists. The start/stop button is not in the list, so that the user can still stop.
void TForm_RPM::RPM_Controls_Enable(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(UpDown_RPM_Timer), static_cast<QWidget *>(UpDown_RPM_Sensitiv),
                       static_cast<QWidget *>(Label_RPM_AutoFilter), static_cast<QWidget *>(CheckBox_RPM_AutoFilter),
                       static_cast<QWidget *>(UpDown_RPM_Filter), static_cast<QWidget *>(Button_RPM_Transmitt)})
        Enable(w, on);
    if (Form_Orvix)
        for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().Button_ACB_Begin), static_cast<QWidget *>(Form_Orvix->Button_GEN_Status),
                           static_cast<QWidget *>(Form_Orvix->Button_GEN_GI)})
            Enable(w, on);
}

bool TForm_RPM::Start_Down()
{
    return Button_RPM_StartStop->isChecked();
}

// Released and locked together: a new start is impossible until Ended enables the button again.
void TForm_RPM::Start_Release()
{
    const QSignalBlocker quiet(Button_RPM_StartStop);
    Button_RPM_StartStop->setChecked(false);
    Button_RPM_StartStop->setEnabled(false);
}

void TForm_RPM::Ended()
{
    Edit_RPM_Gauge_Cnt->setText(QStringLiteral("0"));
    Button_RPM_StartStop->setEnabled(true);
    Button_RPM_StartStop->setText(LNG_Text_Or_Key(QStringLiteral("Button_RPM_Start")));
}

// The bar shows the progress and the field what is left: Gauge(120, 30) sets the bar to 30 and the
// field to 90. The maximum is at least 1, since a bar from 0 to 0 would show a busy animation.
void TForm_RPM::Gauge(int maximum, int progress)
{
    Gauge_RPM_Diagnistics->setMaximum(std::max(1, maximum));
    Gauge_RPM_Diagnistics->setValue(std::clamp(progress, 0, std::max(1, maximum)));
    Edit_RPM_Gauge_Cnt->setText(QString::number(maximum - progress));
}

void TForm_RPM::RPM_Live_Show()
{
    const QString text = QString::number(Live.Live_RPM);
    // Setting an equal text again would still drop a selection the user has made in the field.
    if (Edit_RPM_Current->text() != text)
        Edit_RPM_Current->setText(text);
}

// Returns the bin of a level, counted from 1, or 0 when it has none on the plot; Current_Bin then
// keeps its last value. A valid bin becomes Current_Bin, which is where RPM_Histogram_Draw ends
// the curve.
int TForm_RPM::RPM_Level_Index(int level)
{
    RPM_Live_Show();
    const int bin = RPM_Level_Bin(level, Current_Bin);
    // A level past the plot (the page's edit still takes one during the sweep) is neither stored
    // nor drawn.
    if (bin < 1 || bin > RPM_Plot_Bins)
        return 0;
    Current_Bin = bin;
    return bin;
}

// ---- Other controls ----------------------------------------------------------------------------------

void TForm_RPM::Button_RPM_ClearClick()
{
    Bins().fill(0);
    // With the highest bin as the current one, the emptied plot shows a flat line over the full
    // width.
    Current_Bin = RPM_Plot_Bins;
    RPM_Histogram_Draw();
}

void TForm_RPM::UpDown_RPM_SensitivChange()
{
    const int position = UpDown_RPM_Sensitiv->Position();
    // The step grows with the level: 9 is followed in steps of 1, 10 to 299 in steps of 10, and
    // from 300 on in steps of 50.
    UpDown_RPM_Sensitiv->Increment = position < 10 ? 1 : position <= 299 ? 10 : 50;
    Config_Object.RPM_Sensitiv = position;
    RPM_Page_Sensitivity_Show(position, UpDown_RPM_Sensitiv->Increment);
}

void TForm_RPM::UpDown_RPM_TimerChange()
{
    // Stored only for a moment: RPM_Diag_Timing replaces it with the time it works out and shows
    // that in the edit.
    Settings.RPM_Change_Time = UpDown_RPM_Timer->Position();
    RPM_Diag_Timing();
}

void TForm_RPM::UpDown_RPM_FilterChange()
{
    Config_Object.RPM_Filter = UpDown_RPM_Filter->Position();
    RPM_Page_Filter_Show();
}

// Takes the new state from the box, so callers must set the box first, as Auto_Filter and
// Label_RPM_AutoFilterClick do.
void TForm_RPM::CheckBox_RPM_AutoFilterClick()
{
    Config_Object.RPM_AutoFilter = CheckBox_RPM_AutoFilter->isChecked();
    CFG_Param_Changed(92);
    Enable(Label_RPM_Filter, !Config_Object.RPM_AutoFilter);
    Enable(UpDown_RPM_Filter, !Config_Object.RPM_AutoFilter);
    RPM_Page_Auto_Filter_Show();
}

// Makes the label act as part of the box, and a locked box also ignores clicks on its label.
// setChecked does not emit clicked, hence the direct call.
void TForm_RPM::Label_RPM_AutoFilterClick()
{
    if (!CheckBox_RPM_AutoFilter->isEnabled())
        return;
    CheckBox_RPM_AutoFilter->setChecked(!CheckBox_RPM_AutoFilter->isChecked());
    CheckBox_RPM_AutoFilterClick();
}

void TForm_RPM::ComboBox_RPM_SourceChange()
{
    // The choice is taken over first, so that the report of parameter 69 and the page's box both
    // follow the new divider.
    RPM_Divider_Take(ComboBox_RPM_Source);
    CFG_Param_Changed_Group(69);
    RPM_Divider_Show();
}

void TForm_RPM::Button_RPM_TransmittClick()
{
    Menu_File_Transmit_CFGClick();
}

void TForm_RPM::Button_RPM_ScalerClick()
{
    if (Form_DIV)
        Form_DIV->show();
    // Closing leads to hideEvent, which asks a running sweep to stop and ends diagnostics mode
    // before the divider tool is used.
    close();
}

void TForm_RPM::closeEvent(QCloseEvent *event)
{
    TForm_Base::closeEvent(event);
}

// Closed or hidden (the page hides it when the source is no longer the signal): diagnostics mode
// ends. A sweep stopped this way still restores the saved settings as its replies run out.
void TForm_RPM::hideEvent(QHideEvent *event)
{
    if (Button_RPM_StartStop->isChecked()) {
        {
            const QSignalBlocker quiet(Button_RPM_StartStop);
            Button_RPM_StartStop->setChecked(false);
        }
        // Releasing the button in code emits no clicked, so the handler is called directly. It
        // finds the button up and takes its stop branch.
        Button_RPM_StartStopClick();
    }
    RPM_Page_Set_Release();
    // From here on RPM_Diag_Timing uses the fixed 4000 again instead of the edit.
    Diagnostics_Mode = false;
    TForm_Base::hideEvent(event);
}

// ---- The plot ----------------------------------------------------------------------------------------

void TForm_RPM::RPM_Histogram_Draw()
{
    const int W = Image_RPM->width(), H = Image_RPM->height();
    if (Plot.size() != QSize(W, H))
        Plot = QImage(W, H, QImage::Format_RGB32);
    // Covers a drawing made before RPM_Diagnostics_Start has set the limits. The formulas are the
    // same as there, and a change must be made in both places.
    if (Right <= Left) {
        Left = W * 7 / 100;
        Right = W - W * 3 / 100;
        Top = H * 7 / 100;
        Bottom = H - H * 7 / 100;
        X_Step = double(Right - Left) / RPM_Plot_Bins;
    }
    Plot.fill(Qt::white);
    QPainter p(&Plot);
    p.setFont(font());
    const QFontMetrics fm(p.font());

    // Drawn before the curve, so that the red frame cannot cover the blue pixels by which a click
    // finds the curve. While a drag runs leftwards X2 is below X1, hence the min and max.
    if (Selection_Shown) {
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(std::min(Selection_X1, Selection_X2), Top - 6),
                         QPoint(std::max(Selection_X1, Selection_X2), Bottom - 6)));
    }

    const int drawn = std::clamp(Current_Bin, 0, RPM_Plot_Bins);
    int largest = 0;
    // 0 means that no curve is drawn, and Image_RPMMouseDown then refuses to start a drag.
    First_Drawn = drawn > 0 ? 1 : 0;
    Last_Nonzero = Largest_Bin = Smallest_Bin = 0;
    // Empty bins do not count as the smallest, and the first of equal bins wins. With the values
    // 0, 40, 25, 40 the last nonzero bin is 4, the largest 2 and the smallest 3.
    for (int bin = 1; bin <= drawn; ++bin) {
        const int v = Bins()[size_t(bin - 1)];
        if (v != 0)
            Last_Nonzero = bin;
        if (v > largest) {
            largest = v;
            Largest_Bin = bin;
        }
        if (v != 0 && (Smallest_Bin == 0 || v < Bins()[size_t(Smallest_Bin - 1)]))
            Smallest_Bin = bin;
    }
    // The largest value fills the full height. With Top 20, Bottom 276 and a largest speed of 1280
    // the scale is 0.2, so 640 lands at y = 276 - 128 = 148. If all bins are empty the scale is 0,
    // which avoids a division by zero and puts the points on the axis.
    Y_Scale = largest != 0 ? double(Bottom - Top) / largest : 0;
    auto point = [this](int bin) {
        return QPoint(Left + int(bin * X_Step), Bottom - int(Bins()[size_t(bin - 1)] * Y_Scale));
    };

    // The curve, its points and the crosshairs.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (drawn > 0) {
        // The line must keep this exact colour. Smoothed edges would blend it with the background
        // and fail the comparison in Image_RPMMouseDown.
        p.setPen(QPen(Curve_Colour, 2));
        QPolygon line;
        for (int bin = 1; bin <= drawn; ++bin)
            line << point(bin);
        p.drawPolyline(line);
        p.setBrush(Qt::NoBrush);
        for (int bin = 1; bin <= drawn; ++bin)
            p.drawEllipse(point(bin), 4, 4);
        auto crosshair = [&](int bin) {
            const QPoint at = point(bin);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawLine(at.x(), Bottom, at.x(), at.y());
            p.drawLine(at.x(), at.y(), Left, at.y());
        };
        // The first crosshair marks the bin the sweep has reached, the second the bin chosen with
        // the mouse or by a range.
        crosshair(drawn);
        if (Cursor_Shown && Cursor_Bin >= 1 && Cursor_Bin <= RPM_Plot_Bins)
            crosshair(Cursor_Bin);
    }

    // The speed scale.
    p.setPen(QPen(Qt::black, 1));
    // Ten equal parts of the largest speed: for 1280 the labels are 128, 256 and so on up to 1280.
    // An empty plot gets no labels, as they would all read 0.
    if (largest != 0) {
        const double step = largest / 10.0;
        for (int i = 1; i <= 10; ++i) {
            const int y = Bottom - int(i * Y_Scale * step);
            p.drawLine(Left - 6, y, Left, y);
            const QString label = QString::number(int(i * step));
            p.drawText(QRect(0, y - fm.height() / 2, Left - 8, fm.height()), Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }
    p.drawText(QRect(Left - 20, 0, 120, Top), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R.P.M."));
    p.drawText(QRect(0, Bottom + 2, Left - 2, fm.height()), Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    p.drawText(QRect(Right + 4, Bottom - fm.height() / 2, W - Right - 4, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("V"));
    // The level scale: a tick at every bin, longer ones with labels.
    static const std::pair<int, const char *> marks[] = {{10, "0.1"}, {19, "1"},  {29, "2"},  {39, "3"},
                                                         {43, "5"},   {53, "10"}, {63, "15"}, {73, "20"}};
    // The bins are evenly spaced but the values are not: bins 10 to 19 span 0.1 to 1, bins 63 to
    // 73 span 15 to 20. The marks are fixed, so a change in how levels map to bins has to be
    // repeated in the table.
    for (int bin = 1; bin <= RPM_Plot_Bins; ++bin) {
        const int x = Left + int(bin * X_Step);
        const auto mark = std::find_if(std::begin(marks), std::end(marks), [bin](const auto &m) { return m.first == bin; });
        const bool labelled = mark != std::end(marks);
        p.drawLine(x, Bottom, x, Bottom + (labelled ? 12 : 6));
        if (labelled)
            p.drawText(QRect(x - 20, Bottom + 12, 40, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                       QLatin1String(mark->second));
    }
    // The axes.
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(Left, Top, Left, Bottom);
    p.drawLine(Left, Bottom, Right, Bottom);
    p.end();
    Image_RPM->setPixmap(QPixmap::fromImage(Plot));
}

// The inverse of the x calculation in the drawing, rounded to the nearest bin. With Left 54 and a
// step of 9, x = 85 gives 31 / 9 = 3.4, so bin 3. The result is not limited to the plot: x = 40
// gives -2. Before the step is known it is 0.
int TForm_RPM::Bin_At(int x) const
{
    return X_Step > 0 ? int(std::lround((x - Left) / X_Step)) : 0;
}

// A left press places or removes the cursor; a right press starts dragging a range.
void TForm_RPM::Image_RPMMouseDown(int x, int y, bool right)
{
    const int bin = Bin_At(x);
    if (!right) {
        // The coordinates are checked first, because reading a pixel outside the image is not
        // allowed.
        const bool on_curve = Plot.valid(x, y) && QColor(Plot.pixel(x, y)) == Curve_Colour;
        if (on_curve && bin >= 1 && bin <= RPM_Plot_Bins) {
            Cursor_Shown = true;
            Cursor_Bin = bin;
            Edit_RPM_Cursor->setText(QString::number(Bins()[size_t(bin - 1)]));
            Edit_RPM_Sensitiv_Cursor->setText(RPM_Bin_Volts_Text(bin));
            // The bins on either side serve as the limits shown, so at the ends of the plot
            // RPM_Bin_Volts_Text is asked for bin 0 or RPM_Plot_Bins + 1.
            Label_RPM_New_Sensitiv_Min->setText(RPM_Bin_Volts_Text(bin - 1));
            Label_RPM_New_Sensitiv_Max->setText(RPM_Bin_Volts_Text(bin + 1));
        } else {
            Cursor_Shown = false;
        }
        RPM_Histogram_Draw();
        return;
    }
    // A drag has to begin between the axes' limits and over the part of the curve that holds
    // values. On an empty histogram Last_Nonzero is 0, so no bin passes.
    if (bin >= First_Drawn && bin <= Last_Nonzero && First_Drawn > 0 && y > Top && y < Bottom) {
        Dragging = true;
        Selection_X1 = Selection_X2 = x;
    }
}

void TForm_RPM::Image_RPMMouseMove(int x, int)
{
    if (!Dragging)
        return;
    Selection_X2 = x;
    // The frame appears with the first movement, not with the press, and follows the pointer from
    // then on.
    Selection_Shown = true;
    RPM_Histogram_Draw();
}

void TForm_RPM::Image_RPMMouseUp(int x, int, bool right)
{
    // Releasing the left button during a right drag changes nothing; the drag goes on.
    if (!right || !Dragging)
        return;
    Dragging = false;
    Selection_X2 = x;
    // A drag may run in either direction. From x = 300 back to 120 it becomes 120 to 300, so the
    // range is passed on in ascending order.
    if (Selection_X1 > Selection_X2)
        std::swap(Selection_X1, Selection_X2);
    RPM_Range_Select(Bin_At(Selection_X1), Bin_At(Selection_X2));
}

void TForm_RPM::Button_RPM_AutoSelectClick()
{
    RPM_Range_Select(1, RPM_Plot_Bins);
}

void TForm_RPM::RPM_Range_Select(int a, int b)
{
    const RPM_Range_Result r = ::RPM_Range_Select(Bins(), a, b, UpDown_RPM_Proc->Position(),
                                                  RadioButton_RPM_Min_Diff->isChecked());
    Label_RPM_Prompt->setText(r.Prompt);
    // A First of 0 stands for no result. The fields go back to 0 and the method ends before Middle
    // is used to pick a slot.
    if (r.First == 0) {
        for (QLabel *l : {Label_RPM_New_Sensitiv_Min, Label_RPM_New_Sensitiv_Max})
            l->setText(QStringLiteral("0"));
        Edit_RPM_Cursor->setText(QStringLiteral("0"));
        Edit_RPM_Sensitiv_Cursor->setText(QStringLiteral("0"));
        RPM_Histogram_Draw();
        return;
    }
    Cursor_Bin = r.Middle;
    Cursor_Shown = true;
    Edit_RPM_Cursor->setText(QString::number(Bins()[size_t(r.Middle - 1)]));
    Label_RPM_New_Sensitiv_Min->setText(RPM_Bin_Volts_Text(r.First));
    Edit_RPM_Sensitiv_Cursor->setText(RPM_Bin_Volts_Text(r.Middle));
    Label_RPM_New_Sensitiv_Max->setText(RPM_Bin_Volts_Text(r.Last));
    // Replaces the dragged frame with one around the bins actually chosen, 2 pixels wider on each
    // side. With Left 54, a step of 9 and bins 10 to 20 it runs from 142 to 236.
    Selection_X1 = Left + int(r.First * X_Step) - 2;
    Selection_X2 = Left + int(r.Last * X_Step) + 2;
    Selection_Shown = true;
    RPM_Histogram_Draw();
}

// Returning true ends the handling of the event here. The positions are in the label's own
// coordinates, which match the pixels of Plot because the image is made in the label's size.
bool TForm_RPM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image_RPM) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(event);
            Image_RPMMouseDown(m->position().toPoint().x(), m->position().toPoint().y(), m->button() == Qt::RightButton);
            return true;
        }
        case QEvent::MouseMove: {
            const auto *m = static_cast<QMouseEvent *>(event);
            Image_RPMMouseMove(m->position().toPoint().x(), m->position().toPoint().y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto *m = static_cast<QMouseEvent *>(event);
            Image_RPMMouseUp(m->position().toPoint().x(), m->position().toPoint().y(), m->button() == Qt::RightButton);
            return true;
        }
        default: break;
        }
    } else if (watched == Label_RPM_AutoFilter && event->type() == QEvent::MouseButtonRelease) {
        Label_RPM_AutoFilterClick();
        return true;
    }
    return TForm_Base::eventFilter(watched, event);
}

// ---- The page's "Set" button -------------------------------------------------------------------------

void Button_CFG_DiagnosticsRPMClick()
{
    if (!Form_RPM || !Form_Orvix || !CFG_Pages()->RPM_Signal_Tool_Button())
        return;
    if (RPM_Form_Open()) {
        // Set before RPM_Diagnostics_Start, as the timing takes the edit's value only in this
        // mode. The font is applied before that call too, because the plot is drawn with the
        // window's font. The window is shown last, when its contents are ready.
        Form_RPM->Diagnostics_Mode = true;
        Form_RPM->RPM_Form_Prepare();
        Form_RPM->RPM_Diagnostics_Start();
        Show_Centred(Form_RPM);
    } else {
        Form_RPM->close();
    }
}
