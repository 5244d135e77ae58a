// The DIC display on the calibration page: the bars and counters, the legend gauges of items 5 and
// 6, the message area and Label_CLB_DIC_On_Off, the MAP wait.

#include "calibration/clb_page.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"
#include "calibration/dic_display.h"
#include "calibration/form_dic.h"

#include "core/color_items.h"
#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/color_scheme.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>


namespace {

constexpr int Map_Wait_Tick_Ms = 100; // a tick of Timer_MAP_Wait

// Filled by DIC_Texts_Load and empty until then. Text 0 is the caption of Label_CLB_DIC_On_Off,
// texts 1 and 2 are the mode lines, and DIC_Message_Text receives the whole array.
std::array<QString, 26> DIC_Texts;
// The pointer turns null when its window is destroyed, so a later window gets connected even if it
// comes to lie at the same address.
QPointer<QObject> Connected_Form; // the main window whose timer and bars are connected

bool Gas_Mode() { return Live.Live_Work_Mode == 4; }

// The legend's widgets belong to the current main window (a legend of an earlier one is gone).
bool Legend_Ready()
{
    return Form_Orvix && CLB_Page.Legend.Message && CLB_Page.Legend_Form
           && CLB_Page.Legend_Form.data() == static_cast<QObject *>(Form_Orvix);
}

QColor Item_Colour(Color_Item_Id item)
{
    return TColor_To_QColor(::Color_Get(item));
}

void Colours(QLabel *label, const QColor &background, const QColor &text)
{
    if (!label)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    // Without this flag the label would not paint the background colour set in its palette.
    label->setAutoFillBackground(true);
}

// A mouse press on a bar opens the DIC window for that bar.
class Bar_Press final : public QObject
{
public:
    // Connect passes the bar itself as parent, so the filter is deleted together with the bar it
    // watches.
    Bar_Press(QObject *parent, bool gas) : QObject(parent), gas_(gas) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window is opened before the drawing because DIC_Bar_Draw hands its picture to a
        // visible window, provided the pressed bar belongs to the current work mode.
        if (event->type() == QEvent::MouseButtonPress) {
            DIC_Window_Open(gas_);
            DIC_Bar_Draw(gas_);
        }
        // False lets the press travel on to the bar's own handling.
        return false;
    }

private:
    bool gas_;
};

// Runs on each counter update and each arming of the wait, so it must do its work once per main
// window: a second round would put another filter on the bars and one press would be handled
// twice.
void Connect()
{
    if (!Form_Orvix || Connected_Form == static_cast<QObject *>(Form_Orvix))
        return;
    Connected_Form = Form_Orvix;
    TForm_Orvix &f = *Form_Orvix;
    if (f.Timer_MAP_Wait)
        QObject::connect(f.Timer_MAP_Wait, &QTimer::timeout, f.Timer_MAP_Wait, &DIC_Wait_End);
    if (CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt)
        CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->installEventFilter(new Bar_Press(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt, false));
    if (CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt)
        CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->installEventFilter(new Bar_Press(CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt, true));
}

// The value is limited to 0..15 and the colour turns from cyan to green at 15. The caller passes
// 16 minus the learn counter: a counter of 10 gives 6 in cyan, 1 gives 15 in green, and 0 gives
// 16, drawn as 15 in green.
void Legend_Gauge(int item, bool shown, int value)
{
    if (!Legend_Ready())
        return;
    CLB_Legend_Record &g = CLB_Page.Legend;
    QProgressBar *gauge = g.Gauge[size_t(item)];
    QLabel *text = g.Text[size_t(item)];
    if (!gauge || !text)
        return;
    gauge->setVisible(shown);
    if (!shown) {
        // With the gauge gone the label has to paint its own background again, which the shown
        // state switches off below.
        text->setAutoFillBackground(true);
        return;
    }
    // QProgressBar ignores a value outside its range and would leave the previous one standing.
    gauge->setValue(std::clamp(value, 0, 15));
    // The gauge lies over its label's text: its colour lets the text show through.
    gauge->setStyleSheet(QStringLiteral("QProgressBar{border:0;background:transparent}QProgressBar::chunk{background:%1}")
                             .arg(value >= 15 ? QStringLiteral("rgba(0,255,0,120)") : QStringLiteral("rgba(0,255,255,120)")));
    text->setAutoFillBackground(false);
}

} // namespace

// Collects settings, firmware properties, live values, the running wait and the last decoded
// status into one record for DIC_Status_Compute. A further condition for the display has to be
// copied in here.
DIC_Inputs DIC_Inputs_Now()
{
    const Config_Class &c = Config_Object;
    DIC_Inputs in;
    in.Auto_Corr_MAP = c.Auto_Corr_MAP;
    in.DIC_Adaptation_ON = c.DIC_Adaptation_ON;
    in.DIC_Idle_Run_ON = c.DIC_Idle_Run_ON;
    in.DIC_Power_ON = c.DIC_Power_ON;
    in.OBD_ON = c.OBD_ON;
    in.OBD_Corr_ON = c.OBD_Corr_ON;
    in.OBD_Corr_IR_ON = c.OBD_Corr_IR_ON;
    in.OBD_Corr_PW_ON = c.OBD_Corr_PW_ON;
    in.Save_Map = c.Save_Map;
    in.CFG_Map_Fixed_Petrol_ON = c.CFG_Map_Fixed_Petrol_ON;
    in.Sensor_OFF = c.Sensor_OFF;
    in.OBD_Sensitiv = c.OBD_Sensitiv;
    in.OBD_Idle_Run = c.OBD_Idle_Run;
    in.OBD_Vacuum = c.OBD_Vacuum;
    in.SaveMap_TempVap = c.SaveMap_TempVap;
    in.SaveMap_RPM_From = c.SaveMap_RPM_From;
    in.SaveMap_RPM_To = c.SaveMap_RPM_To;
    in.Power_Feature = FW_Ident.FW_DIC_Power_Flag;
    in.Dated_2016_11_16 = FW_Level_80_Date(QStringLiteral("2016.11.16"));
    in.Gas_Mode = Gas_Mode();
    in.RPM = Live.Live_RPM;
    in.Press_Coll = Live.Live_Press_Coll;
    in.Temp_Vap = Live.Live_Temp[1];
    in.Petrol_Avg = Live.Live_Petrol_Avg;
    in.Vacuum_Sensor_Error = Live.Fault_Byte_37 & 0x10;
    in.Map_Points = Settings.CLB_Map_Points;
    in.Map_Wait = DIC_Map_Wait_Left();
    in.Status = DIC_Status;
    return in;
}

int Calibration_Implementation::DIC_First_Column()
{
    return DIC_First_Column_For(Config_Object.OBD_Vacuum, FW_Level_80_Date(QStringLiteral("2016.11.16")));
}

int DIC_First_Column() { return Calibration_Implementation::Instance().DIC_First_Column(); }

// kind 0 petrol, 1 gas
bool Calibration_Implementation::DIC_Cell_Learned(int kind, int column)
{
    // Columns count from 1 to 32 and the decoder arrays from 0. A column outside that range counts
    // as not learned and is turned away before an array is touched.
    if (column < 1 || column > 32)
        return false;
    const std::int32_t value = kind ? Decoders.CLB_Map_Gas[column - 1] : Decoders.CLB_Map_Petrol[column - 1];
    return DIC_Cell_Value_Learned(value, column, DIC_First_Column(), Config_Object.OBD_Idle_Run);
}

void Calibration_Implementation::DIC_Texts_Load()
{
    // The count must match the size of DIC_Texts; the keys run from DIC_Msg_0 to DIC_Msg_25.
    for (int n = 0; n < 26; ++n)
        DIC_Texts[size_t(n)] = LNG_Text_Or_Key(QStringLiteral("DIC_Msg_%1").arg(n));
    if (CLB_Diagram_Page().Label_CLB_DIC_On_Off) {
        QLabel *label = CLB_Diagram_Page().Label_CLB_DIC_On_Off;
        // DIC_Message_Fit takes the label's width from this text, so the texts have to be loaded
        // before the label is placed.
        label->setText(DIC_Texts[0]);
        Colours(label, Item_Colour(Color_MSG_Error_BG), Item_Colour(Color_MSG_Error_TXT));
    }
}

// The label appears when the caller wants it and the legend button is both visible and pressed.
// Otherwise, also with a legend of an earlier window, it is hidden.
void Calibration_Implementation::DIC_Message_Place(bool on)
{
    if (!CLB_Diagram_Page().Label_CLB_DIC_On_Off)
        return;
    QLabel *label = CLB_Diagram_Page().Label_CLB_DIC_On_Off;
    const CLB_Legend_Record &g = CLB_Page.Legend;
    const bool shown = on && Legend_Ready() && g.Message_Button && g.Message_Button->isVisible() && g.Message_Button->isChecked();
    if (!shown) {
        label->hide();
        return;
    }
    // Fitted before it is shown, so that it does not appear for a moment at its old place.
    DIC_Message_Fit();
    label->show();
    label->raise();
}

// Sets the label right-aligned above the mode line, or above the message when the mode line is
// hidden. It changes place and size but not visibility.
void DIC_Message_Fit()
{
    QLabel *label = CLB_Diagram_Page().Label_CLB_DIC_On_Off;
    if (!label || !Legend_Ready())
        return;
    const CLB_Legend_Record &g = CLB_Page.Legend;
    // Hidden or not is asked of the controls themselves: the page may be off the screen.
    const QWidget *below = g.Small && !g.Small->isHidden() ? static_cast<QWidget *>(g.Small) : g.Message;
    if (!below)
        return;
    label->resize(label->fontMetrics().horizontalAdvance(label->text()) + 8, label->height());
    int right = below->x() + below->width();
    // A DIC button that starts higher than the line below may stand in the label's row, so the
    // label then ends 4 pixels before it.
    if (const QWidget *map = CLB_Diagram_Page().Button_CLB_DIC; map && !map->isHidden() && map->y() < below->y())
        right = std::min(right, map->x() - 4);
    // A line below at x 300, y 500 and 200 wide puts a label of 120 by 16 at x 380, y 482. With
    // the button at x 450 the right edge becomes 446 and x 326. The lower limit of 0 keeps the
    // start of the text inside the parent.
    label->move(std::max(right - label->width(), 0), below->y() - label->height() - 2);
}

void DIC_Message_Place(bool on) { Calibration_Implementation::Instance().DIC_Message_Place(on); }

void DIC_Counters_Show(bool on) { CLB_DIC_Counters_Show(on); }

// The legend button and the two bars follow the argument directly, while the mode line and the
// message also need the button to be pressed.
void DIC_Display_Show(bool on)
{
    const CLB_Legend_Record &g = CLB_Page.Legend;
    if (Legend_Ready())
        for (QWidget *w : {static_cast<QWidget *>(g.Small), static_cast<QWidget *>(g.Message),
                       static_cast<QWidget *>(g.Message_Button)})
        if (w)
            w->setVisible(on && (w == g.Message_Button || (g.Message_Button && g.Message_Button->isChecked())));
    if (Form_Orvix)
        for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt),
                           static_cast<QWidget *>(CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt)})
            if (w)
                w->setVisible(on);
}

void DIC_Counters_Update(const std::uint8_t *status_reply, int length)
{
    // A reply too short to hold the DIC bytes leaves the last ones standing.
    if (const auto s = DIC_Status_From_Reply(status_reply, length, FW_Ident.FW_Byte_Order_Flag))
        DIC_Status = *s;
    // The overload without arguments reads DIC_Status, so a newly decoded status has to be stored
    // before this call.
    DIC_Counters_Update();
}

// Refreshes the counter gauges and the two learning gauges, then the message area. It is also the
// place where a new main window gets connected.
void DIC_Counters_Update()
{
    Connect();
    const Config_Class &c = Config_Object;
    TForm_Orvix *f = Form_Orvix;
    const bool power = FW_Ident.FW_DIC_Power_Flag;
    bool gauges = false;
    if (f && FW_Level_78() && power && (c.Auto_Corr_MAP || c.OBD_ON)) {
        if (c.Auto_Corr_MAP) {
            if (CLB_Diagram_Page().sGauge_CLB_DIC_Pet_Cnt) {
                CLB_Diagram_Page().sGauge_CLB_DIC_Pet_Cnt->setRange(0, DIC_Petrol_Needed);
                // A count beyond the needed number shows as a full gauge.
                CLB_Diagram_Page().sGauge_CLB_DIC_Pet_Cnt->setValue(std::min(DIC_Status.Petrol_Count(), DIC_Petrol_Needed));
            }
            if (CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt) {
                CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt->setRange(0, DIC_Gas_Needed);
                CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt->setValue(std::min(DIC_Status.Gas_Count(), DIC_Gas_Needed));
            }
        }
        const CLB_Legend_Record &g = CLB_Page.Legend;
        const bool corr = Legend_Ready() && (c.OBD_Corr_ON || c.DIC_Adaptation_ON);
        for (const auto &[item, learn] : {std::pair{6, DIC_Status.IR_Learn}, std::pair{5, DIC_Status.PW_Learn}}) {
            QLabel *text = g.Text[size_t(item)];
            QToolButton *button = g.Button[size_t(item)];
            // The order of the conditions matters: with a legend of an earlier window corr is
            // false, and the evaluation stops before the label and button pointers are followed.
            const bool shown = Gas_Mode() && corr && text && text->isVisible() && button && button->isEnabled();
            Legend_Gauge(item, shown, 16 - int(learn));
            gauges = gauges || shown;
        }
    }
    // Reached with no gauge shown, also when the whole block above was skipped; hiding them gives
    // the labels their background back.
    if (!gauges)
        for (int item : {5, 6})
            Legend_Gauge(item, false, 0);
    DIC_Status_Update();
}

// Turns the computed view into widget states. Legend_Ready has already checked the message label,
// so the mode line and the button are the remaining pointers to test.
void DIC_Status_Update()
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    if (!Legend_Ready() || !g.Small || !g.Message_Button)
        return;
    const DIC_View v = DIC_Status_Compute(DIC_Inputs_Now(), LNG_Text_Or_Key(QStringLiteral("Label_CLB_DIC_Map")),
                                          LNG_Text_Or_Key(QStringLiteral("Dim_Sec_Long")));
    if (v.Hide_All) {
        DIC_Display_Show(false);
        return;
    }
    if (!v.Button_Caption.isEmpty())
        g.Message_Button->setText(v.Button_Caption);
    // Keep leaves the bars as they are; the same holds for the area below, where neither branch
    // then runs.
    if (v.Bars != DIC_Show::Keep)
        CLB_DIC_Counters_Show(v.Bars == DIC_Show::Show);
    const bool down = g.Message_Button->isChecked();
    if (v.Area == DIC_Show::Hide) {
        g.Small->hide();
        g.Message->hide();
        g.Message_Button->hide();
    } else if (v.Area == DIC_Show::Show) {
        g.Message_Button->show();
        g.Message->setVisible(down);
    }
    if (!v.Message)
        return;
    // The mode line shows only while the legend button is down.
    const bool mode_line = down && (v.Mode == 1 || v.Mode == 2);
    g.Small->setText(mode_line ? DIC_Texts[size_t(v.Mode)] : QString());
    // Asked after the area step, which may just have hidden the button; the mode line must not
    // stay behind alone.
    g.Small->setVisible(mode_line && g.Message_Button->isVisible());
    g.Message->setText(DIC_Message_Text(v, DIC_Texts));
    // Light blue with black text serves for the tones that are neither yellow nor red.
    QColor background(0xCE, 0xF9, 0xFF), text(Qt::black);
    if (v.Tone == DIC_Tone::Yellow)
        background = Qt::yellow;
    else if (v.Tone == DIC_Tone::Red) {
        background = Qt::red;
        text = Qt::white;
    }
    Colours(g.Message, background, text);
}

void Calibration_Implementation::DIC_Wait_Arm()
{
    // The timeout has to be connected before the start, or DIC_Wait_End would not restore the
    // interval.
    Connect();
    QTimer *timer = Form_Orvix ? Form_Orvix->Timer_MAP_Wait : nullptr;
    if (!timer)
        return;
    // One shot for the whole wait; at its end the interval is a tick's again, as designed.
    // Precise: a coarse timer of 25 s may end a second early, and its time left shows the count.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Starting a running timer begins the whole wait anew.
    timer->start(DIC_Map_Wait_Ticks * Map_Wait_Tick_Ms);
}

int DIC_Map_Wait_Left()
{
    const QTimer *timer = Form_Orvix ? Form_Orvix->Timer_MAP_Wait : nullptr;
    if (!timer || !timer->isActive())
        return 0;
    const int left_ms = std::max(0, timer->remainingTime());
    // Rounded up, so a started tick still counts: 1250 ms left give 13 ticks and 1 ms gives 1.
    return std::min(DIC_Map_Wait_Ticks, (left_ms + Map_Wait_Tick_Ms - 1) / Map_Wait_Tick_Ms);
}

void DIC_Wait_End()
{
    if (QTimer *timer = Form_Orvix ? Form_Orvix->Timer_MAP_Wait : nullptr) {
        // Stopped first, because a new interval on a running timer would set it going again with
        // that interval.
        timer->stop();
        timer->setInterval(Map_Wait_Tick_Ms);
    }
}

// Paints the petrol or gas bar from the learned map and the live values, and passes the picture on
// to the DIC window. Nothing is drawn while Auto_Corr_MAP is off.
void DIC_Bar_Draw(bool gas)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !Config_Object.Auto_Corr_MAP)
        return;
    QLabel *image = gas ? CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt : CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt;
    if (!image)
        return;
    if (Master_Mode) // the viewer shows the bars whatever the status says
        image->show();
    if (image->height() <= 0)
        return;
    DIC_Bar_Input in;
    in.Gas = gas;
    in.Width = image->width();
    in.Height = image->height();
    in.OBD_Vacuum = Config_Object.OBD_Vacuum;
    in.OBD_Idle_Run = Config_Object.OBD_Idle_Run;
    in.First_Column = DIC_First_Column();
    // The cells are numbered from 1 like the columns, so cell n takes array element n - 1.
    for (int n = 1; n <= 32; ++n)
        in.Cells[size_t(n)] = gas ? Decoders.CLB_Map_Gas[n - 1] : Decoders.CLB_Map_Petrol[n - 1];
    in.Petrol_Avg = Live.Live_Petrol_Avg;
    in.Press_Coll_Raw = Live.Live_Press_Coll_Raw;
    const QImage bar = DIC_Bar_Image(in);
    // Without a picture the bar keeps the one it has.
    if (bar.isNull())
        return;
    image->setPixmap(QPixmap::fromImage(bar));
    // The window shows the bar of the current mode; it opens again when the settings ask for it.
    if (gas != Gas_Mode())
        return;
    if (Form_DIC && Form_DIC->isVisible()) {
        DIC_Window_Draw(gas, bar);
    } else if (Settings.DIC_Display_On) {
        DIC_Window_Open(gas);
        DIC_Window_Draw(gas, bar);
    }
}
