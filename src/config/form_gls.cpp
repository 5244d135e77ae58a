/*
 * Shows the gas-level calibration and passes clicks and status replies on to it. The state lives
 * in the shared GLS_Calibration and Config_Object; handlers change it through the model's
 * functions, and GLS_Window_Update then copies it into the widgets. While the window is open,
 * GLS_Calibration_Step advances a running measurement or, with none running, lets the display
 * follow the live reading. Starting and stepping a measurement both return effects, which
 * Effects_Apply turns into parameter reports and a controller command.
 */
#include "config/form_gls.h"
#include "config/config_implementation_class.h"
#include "config/gls_group_controls.h"

#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TForm_GLS *Form_GLS = nullptr;

namespace {

// The bars start at x = 8 and are 404 wide, ending at 412, which leaves the same margin of 8 on
// the right; the last button, 284 + 128, ends there too.
constexpr int Window_Width = 420;
constexpr int Window_Height = 212;
constexpr int Bar_Width = 404;
constexpr int Bar_Height = 20;

using Fixed_Controls::Make;
using Fixed_Controls::Label;

QString Joined(const QStringList &keys)
{
    QStringList texts;
    for (const QString &key : keys)
        texts << LNG_Text(key);
    return texts.join(u' ');
}

// The type label of the input in use is opaque in colour item 55, the other transparent.
void Type_Label_Show(QLabel *label, bool in_use)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    // The colour is set in both cases but is painted only with autoFillBackground on, so that flag
    // alone switches the mark.
    palette.setColor(QPalette::Window, TColor_To_QColor(Color_Get(Color_MSG_NotDefault_CFG)));
    label->setPalette(palette);
    label->setAutoFillBackground(in_use);
}

// Carries out what a model step asked for: first the changed parameters are reported one by one,
// then the read-back is requested if wanted.
void Effects_Apply(const GLS_Step_Effects &e)
{
    for (std::uint8_t id : e.Reported)
        CFG_Param_Changed_Group(id);
    if (e.Read_Back)
        Controller_Command_Request(12);
}

} // namespace

TForm_GLS::TForm_GLS(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_GLS"), QString(), QString(), parent)
{
    setWindowFlag(Qt::Window);
    setFixedSize(Window_Width, Window_Height);
    const Qt::Alignment centre = Qt::AlignCenter;
    Label_GLS_Min = Label(this, "Label_GLS_Min", 150, 6, 80, 16, centre);
    Label_GLS_Current = Label(this, "Label_GLS_Current", 240, 6, 80, 16, centre);
    Label_GLS_Max = Label(this, "Label_GLS_Max", 330, 6, 80, 16, centre);
    Label_GLS_Type_Low = Label(this, "Label_GLS_Type_Low", 8, 24, 136, 18, Qt::AlignLeft | Qt::AlignVCenter);
    Label_GLS_Low_Min = Label(this, "Label_GLS_Low_Min", 150, 24, 80, 18, centre);
    Label_GLS_Low_Current = Label(this, "Label_GLS_Low_Current", 240, 24, 80, 18, centre);
    Label_GLS_Low_Max = Label(this, "Label_GLS_Low_Max", 330, 24, 80, 18, centre);
    Image_GLS_Low = Make<QLabel>(this, "Image_GLS_Low", 8, 44, Bar_Width, Bar_Height);
    Label_GLS_Type_High = Label(this, "Label_GLS_Type_High", 8, 70, 136, 18, Qt::AlignLeft | Qt::AlignVCenter);
    Label_GLS_High_Min = Label(this, "Label_GLS_High_Min", 150, 70, 80, 18, centre);
    Label_GLS_High_Current = Label(this, "Label_GLS_High_Current", 240, 70, 80, 18, centre);
    Label_GLS_High_Max = Label(this, "Label_GLS_High_Max", 330, 70, 80, 18, centre);
    Image_GLS_High = Make<QLabel>(this, "Image_GLS_High", 8, 90, Bar_Width, Bar_Height);
    for (QLabel *type : {Label_GLS_Type_Low, Label_GLS_Type_High})
        type->setContentsMargins(4, 0, 4, 0);
    Label_GLS_Msg = Label(this, "Label_GLS_Msg", 8, 116, Bar_Width, 40, Qt::AlignCenter);
    Label_GLS_Msg->setWordWrap(true);
    Gauge_GLS_Timer = Make<QProgressBar>(this, "Gauge_GLS_Timer", 8, 160, Bar_Width, 10);
    Gauge_GLS_Timer->setTextVisible(false);
    Gauge_GLS_Timer->setStyleSheet(QStringLiteral("QProgressBar { background: palette(window); border: 1px solid gray; }"
                                                  "QProgressBar::chunk { background: blue; }"));
    Gauge_GLS_Timer->hide();
    Button_GLS_Empty = Make<QPushButton>(this, "Button_GLS_Empty", 8, 176, 128, 28);
    Button_GLS_Full = Make<QPushButton>(this, "Button_GLS_Full", 146, 176, 128, 28);
    Button_GLS_Start = Make<QPushButton>(this, "Button_GLS_Start", 284, 176, 128, 28);
    // Off until showEvent works out which of them the calibration state allows.
    for (QPushButton *b : {Button_GLS_Empty, Button_GLS_Full, Button_GLS_Start})
        b->setEnabled(false);
    connect(Button_GLS_Empty, &QPushButton::clicked, this, [] { Button_GLS_EmptyClick(); });
    connect(Button_GLS_Full, &QPushButton::clicked, this, [] { Button_GLS_FullClick(); });
    connect(Button_GLS_Start, &QPushButton::clicked, this, [] { GLS_Calibration_Reset(); });
    // Spreads readings 0 to 1023 over the bar, about 0.39 pixels each: reading 512 lands at pixel
    // 202. GLS_Bar_Picture is given this scale along with the size of the label.
    Bar_Scale = double(Bar_Width) / 1024;
    GLS_Calibration_Clear(GLS_Calibration, Config_Object);
}

void TForm_GLS::Texts_Apply()
{
    Apply_User_Font(this, true, true, true, true, true);
    setWindowTitle(LNG_Text("GroupBox_CFG_Gas_Level_Set"));
    Label_GLS_Min->setText(LNG_Text("ACB_Prompt_Point5_Min"));
    Label_GLS_Max->setText(LNG_Text("ACB_Prompt_Point5_Max"));
    Label_GLS_Current->setText(LNG_Text("Current"));
    Label_GLS_Type_Low->setText(LNG_Text("Low_Resistance"));
    Label_GLS_Type_High->setText(LNG_Text("High_Resistance"));
    Button_GLS_Empty->setText(LNG_Text("Empty"));
    Button_GLS_Full->setText(LNG_Text("Full"));
    Button_GLS_Start->setText(LNG_Text("Start"));
}

void TForm_GLS::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    Texts_Apply();
    GLS_Calibration_Class &s = GLS_Calibration;
    s.Window_Open = true;
    s.Plotting = true;
    s.Start_Enabled = true;
    // A tank state already measured keeps its button off; Start stays available, as it clears both
    // and lets the measuring begin again.
    s.Empty_Enabled = !Config_Object.GLS_Set_Empty_On;
    s.Full_Enabled = !Config_Object.GLS_Set_Full_On;
    // Gauge_Visible doubles as the sign that a measurement is running. This has to follow the
    // assignments above, which would otherwise switch the buttons on again.
    if (s.Gauge_Visible)   // a program stopped by closing goes on: its buttons stay off
        s.Empty_Enabled = s.Full_Enabled = s.Start_Enabled = false;
    GLS_Texts_State(s, Config_Object);
    GLS_Window_Update(true);
}

void TForm_GLS::hideEvent(QHideEvent *event)
{
    // From here on GLS_Calibration_Step returns at once, so a running measurement pauses. Its
    // state is left alone, which lets it go on when the window is shown again.
    GLS_Calibration.Window_Open = false;
    TForm_Base::hideEvent(event);
}

void Config_Editor_Implementation::GLS_Show()
{
    TForm_GLS *w = Form_GLS;
    if (!w)
        return;
    GLS_Group_Controls *group = GLS_Group_Page();
    QPushButton *set = group ? group->Button_CFG_GLS_Set : nullptr;
    // With the button absent or hidden there is nothing to align to, and the window keeps its
    // position.
    if (set && set->isVisible()) {
        const QPoint centre = set->mapToGlobal(set->rect().center()) + QPoint(8, 60);
        QRect frame(QPoint(0, 0), w->size());
        frame.moveCenter(centre);
        if (const QScreen *screen = QGuiApplication::screenAt(centre)) {
            const QRect work = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one on a screen
            // smaller than the window, which std::clamp does not allow. On a work area from 0 to
            // 1919 the left edge is at most 1919 - 420 = 1499, so a window centred at x = 1800
            // moves left to 1499.
            frame.moveLeft(std::clamp(frame.left(), work.left(), std::max(work.left(), work.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), work.top(), std::max(work.top(), work.bottom() - frame.height())));
        }
        w->move(frame.topLeft());
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void GLS_Window_Show() { Config_Editor_Implementation::Instance().GLS_Show(); }

// Painted from back to front: grey, range, reading, frame, so the red line stays visible over the
// green. The size must be at least 3 pixels wide, or the clamp bounds 1 and w - 2 would cross.
QImage GLS_Bar_Picture(QSize size, const GLS_Range_Class &range, bool in_use, qint32 reading, double scale)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    QPainter p(&picture);
    const int w = size.width(), h = size.height();
    constexpr int pen = 1;
    if (range.Is_Set()) {
        // The rectangle includes both corner points, so the limit w - 2 keeps it inside the frame.
        // At 404 pixels a range of 256 to 768 fills columns 101 to 303; a range too narrow for the
        // scale still gets one column.
        const int left = std::clamp(int(range.Min * scale), pen, w - 1 - pen);
        const int right = std::clamp(int(range.Max * scale), pen, w - 1 - pen);
        p.fillRect(QRect(QPoint(left, pen), QPoint(std::max(left, right), h - 1 - pen)), QColor(0, 255, 0));
    }
    if (in_use) {
        // The line covers columns x - 1 and x. Reading 1023 gives 403, clamped to 402, so columns
        // 401 and 402 turn red; reading 0 gives x = 1, and the frame then covers column 0.
        const int x = std::clamp(int(std::clamp<qint32>(reading, 0, 1023) * scale), 1, w - 2);
        p.fillRect(QRect(x - 1, pen, 2, h - 2 * pen), QColor(255, 0, 0));
    }
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return picture;
}

void GLS_Window_Update(bool bars)
{
    TForm_GLS *w = Form_GLS;
    if (!w)
        return;
    const GLS_Calibration_Class &s = GLS_Calibration;
    const Config_Class &c = Config_Object;
    w->Button_GLS_Empty->setEnabled(s.Empty_Enabled);
    w->Button_GLS_Full->setEnabled(s.Full_Enabled);
    w->Button_GLS_Start->setEnabled(s.Start_Enabled);
    w->Button_GLS_Start->setToolTip(Text_Wrap_Hint(LNG_Text("MSG_GLS_Start"), Settings.Hint_Length));
    w->Button_GLS_Empty->setToolTip(LNG_Text(s.Empty_Hint_Key));
    w->Button_GLS_Full->setToolTip(LNG_Text(s.Full_Hint_Key));
    w->Label_GLS_Msg->setText(Joined(s.Message_Keys));
    // A maximum of 0 would turn the progress bar into a busy indicator, hence at least 1. The
    // range is set before the value because QProgressBar ignores a value outside its current
    // range.
    w->Gauge_GLS_Timer->setRange(0, std::max(1, s.Gauge_Max));
    w->Gauge_GLS_Timer->setValue(std::clamp(s.Gauge_Progress, 0, std::max(1, s.Gauge_Max)));
    w->Gauge_GLS_Timer->setVisible(s.Gauge_Visible);
    // Level_90 chooses the input: true for the low-resistance one, false for the high. The same
    // flag decides below which row shows the current value and the red line.
    Type_Label_Show(w->Label_GLS_Type_Low, c.Level_90);
    Type_Label_Show(w->Label_GLS_Type_High, !c.Level_90);
    if (!bars)
        return;
    const qint32 r = Live.Live_Level;
    // A range not yet set shows empty texts, matching the bar, which then has no green part.
    const auto range_texts = [](const GLS_Range_Class &range, QLabel *min, QLabel *max) {
        min->setText(range.Is_Set() ? DATA_Text_Volts(range.Min) : QString());
        max->setText(range.Is_Set() ? DATA_Text_Volts(range.Max) : QString());
    };
    range_texts(s.Low, w->Label_GLS_Low_Min, w->Label_GLS_Low_Max);
    range_texts(s.High, w->Label_GLS_High_Min, w->Label_GLS_High_Max);
    w->Label_GLS_Low_Current->setText(c.Level_90 ? DATA_Text_Volts(r) : QString());
    w->Label_GLS_High_Current->setText(c.Level_90 ? QString() : DATA_Text_Volts(r));
    w->Image_GLS_Low->setPixmap(QPixmap::fromImage(GLS_Bar_Picture(w->Image_GLS_Low->size(), s.Low, c.Level_90, r, w->Bar_Scale)));
    w->Image_GLS_High->setPixmap(QPixmap::fromImage(GLS_Bar_Picture(w->Image_GLS_High->size(), s.High, !c.Level_90, r, w->Bar_Scale)));
}

void GLS_Calibration_Reset()
{
    // The state is reset before the save, so that the car file is written from the configuration
    // as it stands afterwards.
    GLS_Calibration_Reset_State(GLS_Calibration, Config_Object, Live.Live_Level);
    Config_Editor_Implementation::Instance().CFG_Save(); // while the configuration is read, after it
    GLS_Window_Update(true);
}

// One status reply while the window is open.
void Config_Editor_Implementation::GLS_Calibration_Step()
{
    GLS_Calibration_Class &s = GLS_Calibration;
    if (!s.Window_Open)
        return;
    if (!s.Gauge_Visible) {
        // No measurement runs: while plotting, the bars and the current value still follow the
        // reading, so that the open window never stands still.
        if (s.Plotting) {
            GLS_Ranges_Update(s, Config_Object, Live.Live_Level);
            GLS_Window_Update(true);
        }
        return;
    }
    // The step may change Plotting, and s refers to the shared state, so the value passed on below
    // is the one after the step. With plotting off, the buttons, gauge and message still follow,
    // while bars and voltages stay as last drawn.
    const GLS_Step_Effects e = GLS_Calibration_Step_State(s, Config_Object, Live.Live_Level);
    Effects_Apply(e);
    GLS_Window_Update(s.Plotting);
}

void Button_GLS_EmptyClick()
{
    // The live level at the moment of the click goes in as the first reading handed to the
    // measurement; later ones come with the status replies through GLS_Calibration_Step.
    Effects_Apply(GLS_Measure_Start(GLS_Calibration, Config_Object, GLS_Target::Empty, Live.Live_Level));
    GLS_Window_Update(true);
}

void Button_GLS_FullClick()
{
    Effects_Apply(GLS_Measure_Start(GLS_Calibration, Config_Object, GLS_Target::Full, Live.Live_Level));
    GLS_Window_Update(true);
}
