// The OBD status block and the OBD link display (see obd_status.h).

#include "diagnostics/obd_status.h"
#include "diagnostics/diagnostics_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/clb_page.h"
#include "calibration/dic_display.h"
#include "config/cfg_page_controls.h"
#include "diagnostics/diagnostics_implementation.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_recording.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "core_ui/named_widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdlib>

OBD_Status_Image_Class OBD_Status_Image;
OBD_Hold_State_Class OBD_Hold_State;
std::array<bool, 9> OBD_Row_Valid{};

std::uint16_t OBD_Status_Row_Bit(int row)
{
    return row >= 1 && row <= 8 ? std::uint16_t(0x0020u << (row - 1)) : 0;
}

void OBD_Status_Image_Class::Take(const std::uint8_t *reply, int length, bool big_family)
{
    if (!reply || length <= 0)
        return;
    const int last = std::min(length, OBD_Status_Last_Position);
    for (int p = 1; p <= last; ++p)
        Byte[size_t(p)] = reply[p - 1];
    if (last >= 4)
        Word = big_family ? std::uint16_t(Byte[4] << 8 | Byte[3]) : std::uint16_t(Byte[3] << 8 | Byte[4]);
}

void OBD_Status_Image_Class::Clear()
{
    std::fill(Byte.begin() + 3, Byte.end(), std::uint8_t(0));
    Word = 0;
}

namespace {

int Hex_Digit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of two hex digits at positions p and p + 1; 0 when they are not hex digits.
std::uint8_t Hex_Byte(const OBD_Status_Image_Class &image, int p)
{
    const int high = Hex_Digit(image.Byte[size_t(p)]), low = Hex_Digit(image.Byte[size_t(p + 1)]);
    return high < 0 || low < 0 ? 0 : std::uint8_t(high << 4 | low);
}

QString Two_Decimals(int hundredths)
{
    const int a = std::abs(hundredths);
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Ms_Unit() { return LNG_Text(QStringLiteral("Dim_MS_Short")); }

} // namespace

OBD_Data_Bytes OBD_Status_Row_Bytes(const OBD_Status_Image_Class &image, int row, int command)
{
    OBD_Data_Bytes bytes;
    if (row == 1 || row == 2) {
        bytes.A = image.Byte[size_t(10 + row)];
    } else if (row >= 3 && row <= 8) {
        const int slot = 13 + (row - 3) * 4;
        if (OBD_Command(command).Answer_Bytes == 1) {
            bytes.A = Hex_Byte(image, slot + 2);
        } else {
            bytes.A = Hex_Byte(image, slot);
            bytes.B = Hex_Byte(image, slot + 2);
        }
    }
    return bytes;
}

bool OBD_Status_Row_Has_Value(const OBD_Status_Image_Class &image, int row, int command)
{
    return image.Row_Valid(row) && OBD_Command(command).Answer_Bytes != 4;
}

QString OBD_Signed_Percent_Text(std::uint8_t b) { return DATA_Text_Signed_Percent(b); }

QString OBD_Idle_Run_Text(std::uint8_t b)
{
    const int hundredths = (std::abs(int(b) - 128) * 8) / 10;
    return (b < 128 ? QStringLiteral("-") : QString()) + Two_Decimals(hundredths);
}

QString OBD_Ratio_Text(std::uint8_t b) { return QString::number(b / 128.0, 'f', 2); }

QString OBD_Disabled_Label_Text(const QString &name_key)
{
    return QStringLiteral("OBD ") + LNG_Text(name_key) + QStringLiteral(" : ") + LNG_Text(QStringLiteral("OBD_Disabled"));
}

QString OBD_Driver_Label_Text(bool obd_on, const OBD_Status_Image_Class &image)
{
    if (!obd_on)
        return OBD_Disabled_Label_Text(QStringLiteral("OBD_Driver"));
    const QString head = QStringLiteral("OBD ") + LNG_Text(QStringLiteral("OBD_Driver")) + QStringLiteral(" : ");
    return image.Driver_Connected() ? head + LNG_Text(QStringLiteral("OBD_Connected"))
                                    : head + LNG_Text(QStringLiteral("OBD_Searching")) + QStringLiteral("...");
}

QString OBD_Bus_Label_Text(bool obd_on, const OBD_Status_Image_Class &image, bool module)
{
    if (!obd_on)
        return OBD_Disabled_Label_Text(QStringLiteral("OBD_Bus"));
    const QString head = QStringLiteral("OBD ") + LNG_Text(QStringLiteral("OBD_Bus")) + QStringLiteral(" : ");
    if (!image.Any_Row_Valid())
        return head + LNG_Text(QStringLiteral("OBD_Searching")) + QStringLiteral("...");
    const QString connected = head + LNG_Text(QStringLiteral("OBD_Connected"));
    if (module)
        return connected + QStringLiteral(" QV-R7");
    return connected + QLatin1Char('\n') + OBD_Protocol_Name(QChar(image.Byte[9]));
}

OBD_Factor_Texts OBD_Factors_From(const OBD_Status_Image_Class &image, bool dic_power)
{
    OBD_Factor_Texts f;
    f.PW = OBD_Signed_Percent_Text(image.Byte[8]);
    f.IR = dic_power ? OBD_Idle_Run_Text(image.Byte[7]) : OBD_Signed_Percent_Text(image.Byte[7]);
    f.PW_Avr = OBD_Signed_Percent_Text(image.Byte[6]);
    f.IR_Avr = dic_power ? OBD_Idle_Run_Text(image.Byte[5]) : OBD_Signed_Percent_Text(image.Byte[5]);
    return f;
}

QString OBD_Factors_Label_Lines(const OBD_Factor_Texts &f, bool dic_power, bool diagnostic)
{
    const QString pw = LNG_Text(QStringLiteral("OBD_Factor_PW")), ir = LNG_Text(QStringLiteral("OBD_Factor_IR"));
    const auto line = [&](const QString &name, const QString &kind, const QString &value, bool idle_run) {
        return name + QLatin1Char(' ') + LNG_Text(kind) + QStringLiteral(" : ") + value
               + (idle_run && dic_power ? QStringLiteral(" ") + Ms_Unit() : QStringLiteral("%"));
    };
    QString text = line(pw, QStringLiteral("OBD_Fac"), f.PW, false) + QLatin1Char('\n')
                   + line(ir, QStringLiteral("OBD_Fac"), f.IR, true);
    if (diagnostic)
        text += QLatin1Char('\n') + line(pw, QStringLiteral("OBD_Avr"), f.PW_Avr, false) + QLatin1Char('\n')
                + line(ir, QStringLiteral("OBD_Avr"), f.IR_Avr, true);
    return text;
}

QString OBD_Legend_Line(bool idle_run, const QString &value, bool module, bool dic_power)
{
    const QString head = module ? QStringLiteral("- QV-R7 ") : QStringLiteral("- OBD ");
    const QString name = LNG_Text(idle_run ? QStringLiteral("OBD_Factor_IR") : QStringLiteral("OBD_Factor_PW"));
    const QString tail = idle_run && dic_power ? QStringLiteral(" ") + Ms_Unit() : QStringLiteral("%");
    return head + name + QStringLiteral(" = ") + value + tail;
}

QString OBD_Legend_DIC_Line(bool idle_run, const QString &value)
{
    const QString name = LNG_Text(idle_run ? QStringLiteral("OBD_Factor_IR") : QStringLiteral("OBD_Factor_PW"));
    return QStringLiteral("- ") + LNG_Text(QStringLiteral("Label_CLB_DIC_Map")) + QLatin1Char(' ') + name
           + QStringLiteral(" = ") + value + (idle_run ? QStringLiteral(" ") + Ms_Unit() : QString());
}

bool OBD_Module_Legend_Hidden(const OBD_Status_Image_Class &image, const QString &lambda_type)
{
    const std::uint8_t ir = image.Byte[7], pw = image.Byte[8];
    return (lambda_type != QLatin1String(OBD_Module_Lambda_Type) && ir == 128 && pw == 128)
           || (ir == 255 && (pw == 255 || pw == 0));
}

OBD_Trim_Captions OBD_Trim_Source_Captions(bool module, const QString &lambda_type, const QString &row_1_unit)
{
    OBD_Trim_Captions c;
    if (module) {
        c.Lambda_Label = QStringLiteral("OBD QV-R7, %");
        c.Row_1_Group = LNG_Text(QStringLiteral("Correction")) + QStringLiteral(" : OBD QV-R7, %");
    } else {
        c.Lambda_Label = LNG_Text(QStringLiteral("Label_GEN_Liambda")) + QStringLiteral(", ")
                         + LNG_Text(QStringLiteral("Dim_Volt_Short"));
        c.Row_1_Group = LNG_Text(QStringLiteral("OBD_Command_06")) + QStringLiteral(", ") + row_1_unit;
    }
    if (lambda_type == QLatin1String(OBD_Manual_Lambda_Type))
        c.Lambda_Label = LNG_Text(QStringLiteral("CLB_Manual_Correction")) + QStringLiteral(", %");
    return c;
}

// ---- The page ------------------------------------------------------------------------------------------

namespace {

template <class T> T *Child(const char *name)
{
    return Form_Orvix ? Named_Widget<T>(Form_Orvix, name) : nullptr;
}

void Set_Text(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void Set_Visible(QWidget *w, bool v)
{
    if (w)
        w->setVisible(v);
}

void Set_Enabled(QWidget *w, bool v)
{
    if (w)
        w->setEnabled(v);
}

bool Gas() { return Live.Live_Work_Mode == 4; }
bool Big() { return FW_Ident.FW_Byte_Order_Flag; }

bool Calibration_Running()
{
    if (Form_Orvix && ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked())
        return true;
    return Script_Displays().ADJ_Running();
}

void Legend_Item(int item, bool shown, const QString &text = {})
{
    // The text only while the legend belongs to the living main window.
    if (shown && item >= 1 && item <= 7 && Form_Orvix && CLB_Page.Legend_Form
        && CLB_Page.Legend_Form.data() == static_cast<QObject *>(Form_Orvix))
        Set_Text(CLB_Page.Legend.Text[size_t(item)], text);
    CLB_Legend_Item_Show(item, shown);
}

void Factor_Gauges(bool shown)
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    for (auto [gauge, value] : {std::pair{f.sGauge_OBD_Factors_AVR_PW, OBD_Status_Image.PW_Gauge(Big())},
                                std::pair{f.sGauge_OBD_Factors_AVR_IR, OBD_Status_Image.IR_Gauge(Big())}}) {
        if (!gauge)
            continue;
        gauge->setRange(0, 16);
        gauge->setValue(std::clamp(16 - int(value), 0, 16));
        gauge->setVisible(shown);
    }
}

void Factor_Label(const OBD_Factor_Texts &f)
{
    Set_Text(Form_Orvix ? Form_Orvix->Label_OBD_Factors : nullptr,
             OBD_Factors_Label_Lines(f, FW_Ident.FW_DIC_Power_Flag, Settings.Service_Mode));
    Factor_Gauges(Config_Object.OBD_Corr_ON && FW_Ident.FW_DIC_Power_Flag);
}

void Value_Labels_Red() { OBD_Value_Labels_Red(); }

void Rows_Show()
{
    // A played-back file keeps its samples in the rows: the live block must not replace them.
    if (Diagnostics_Data.OBD_Playback)
        return;
    OBD_Status_Texts_Class &texts = Diagnostics_Data.OBD_Status_Texts;
    OBD_Page.Status_Word = OBD_Status_Shown_Word();
    if (FW_Ident.FW_OBD_Module_Flag && Config_Object.OBD_ON) {
        OBD_Row_Data[1] = OBD_Data_Bytes{};
        OBD_Row_Data[1].A = std::uint8_t(std::clamp(Live.Live_Lambda_Percent, 0, 255));
        OBD_Row_Valid.fill(false);
        OBD_Row_Valid[1] = true;
        OBD_Row_Show(1);
        texts.Short_Trim = OBD_PID_Value_Text(1);
        return;
    }
    const int rows = std::clamp(Settings.OBD_Max_Types, 0, 8);
    for (int row = 1; row <= rows; ++row) {
        const int command = OBD_Scan_Rows[size_t(row)].Num;
        OBD_Row_Data[size_t(row)] = OBD_Status_Row_Bytes(OBD_Status_Image, row, command);
        OBD_Row_Valid[size_t(row)] = OBD_Status_Row_Has_Value(OBD_Status_Image, row, command);
        OBD_Row_Show(row);
    }
    texts.Short_Trim = OBD_PID_Value_Text(1);
    texts.Long_Trim = OBD_PID_Value_Text(2);
}

} // namespace

std::uint16_t OBD_Status_Shown_Word()
{
    std::uint16_t word = OBD_Status_Image.Word;
    for (int row = 1; row <= 8; ++row)
        if (!OBD_Row_Valid[size_t(row)])
            word &= std::uint16_t(~OBD_Status_Row_Bit(row));
    return word;
}

void OBD_Search_Step()
{
    auto *bar = Form_Orvix ? Form_Orvix->ProgressBar_OBD_Search : nullptr;
    auto *info = Form_Orvix ? Form_Orvix->Label_OBD_Info : nullptr;
    if (OBD_Status_Image.Any_Row_Valid()) {
        Set_Visible(bar, false);
        Set_Visible(info, true);
        return;
    }
    if (!bar)
        return;
    if (!bar->isHidden()) { // shown on its page (the page itself may be out of sight)
        bar->setMaximum(100);
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
        return;
    }
    Set_Visible(info, false);
    bar->setMaximum(100);
    bar->setValue(0);
    bar->show();
    const QList<QLabel *> labels = OBD_Value_Labels();
    for (int row = 1; row <= labels.size(); ++row) {
        auto *selector = Child<QAbstractButton>(QStringLiteral("SpeedButton_OBD_Type_%1").arg(row).toLatin1().constData());
        if (labels[row - 1] && !(selector && selector->isChecked()))
            OBD_Value_Colour(labels[row - 1], OBD_Value_State::Red);
    }
}

namespace {

// The status display from the image; `reply` and `length` are the status reply just received (length
// 0 when there is none).
void OBD_Status_Show(const std::uint8_t *reply, int length)
{
    if (Calibration_Running()) {
        CLB_Legend_Show(false);
        return;
    }
    const Config_Class &c = Config_Object;
    const OBD_Status_Image_Class &s = OBD_Status_Image;
    OBD_Status_Texts_Class &texts = Diagnostics_Data.OBD_Status_Texts;
    const bool connected = s.Driver_Connected();
    const bool dic_power = FW_Ident.FW_DIC_Power_Flag;

    if (c.Liambda_Type == QLatin1String(OBD_Manual_Lambda_Type)) {
        Factor_Gauges(false);
        CLB_Legend_Item_Show(6, false);
        if (connected) {
            texts.Power_Factor = OBD_Signed_Percent_Text(s.Byte[8]);
            texts.Power_Average = OBD_Signed_Percent_Text(s.Byte[6]);
            if (Gas())
                Legend_Item(5, true, LNG_Text(QStringLiteral("CLB_Manual_Correction")) + QStringLiteral(" = ")
                                         + texts.Power_Factor + QStringLiteral("%"));
        }
        return;
    }

    if (!Diagnostics_Data.OBD_Playback) {
        OBD_Page_Controls *page = OBD_Page_Controls_Get();
        QLabel *driver = page ? page->Label_OBD_Connect_Driver : nullptr;
        QLabel *bus = page ? page->Label_OBD_Connect_Bus : nullptr;
        if (c.OBD_ON) {
            OBD_Search_Step();
            Set_Text(driver, OBD_Driver_Label_Text(true, s));
            Set_Text(bus, OBD_Bus_Label_Text(true, s, FW_Ident.FW_OBD_Module_Flag));
            if (bus) // a long protocol name may not fit the line
                bus->setToolTip(bus->text());
            if (s.Any_Row_Valid() && !FW_Ident.FW_OBD_Module_Flag)
                texts.Protocol = OBD_Protocol_Name(QChar(s.Byte[9]));
        } else {
            Set_Text(driver, OBD_Driver_Label_Text(false, s));
            Set_Text(bus, OBD_Bus_Label_Text(false, s, false));
            Set_Visible(Form_Orvix ? Form_Orvix->ProgressBar_OBD_Search : nullptr, false);
        }
    }

    if (QLabel *first_value = OBD_Page.Rows[1].Value; first_value && !Diagnostics_Data.OBD_Playback)
        first_value->clear();
    DIC_Counters_Update(reply, length);

    const bool dic = FW_Level_78() && c.Auto_Corr_MAP;
    if (connected) {
        if (dic) {
            texts.Power_Factor = OBD_Ratio_Text(s.Byte[8]);
            texts.IdleRun_Factor = OBD_Idle_Run_Text(c.DIC_Idle_Run_ON ? s.Byte[7] : std::uint8_t(128));
            CFG_Page_Controls *pages = CFG_Pages();
            Set_Text(pages ? pages->Label_DIC_Power_Mode_Data : nullptr,
                     LNG_Text(QStringLiteral("OBD_Factor_PW")) + QStringLiteral(" = ") + texts.Power_Factor);
            Set_Text(pages ? pages->Label_DIC_Idle_Run_Data : nullptr, LNG_Text(QStringLiteral("OBD_Factor_IR"))
                                                                   + QStringLiteral(" = ") + texts.IdleRun_Factor
                                                                   + QStringLiteral(" ") + Ms_Unit());
        } else {
            const OBD_Factor_Texts f = OBD_Factors_From(s, dic_power);
            texts.Power_Factor = f.PW;
            texts.IdleRun_Factor = f.IR;
            texts.Power_Average = f.PW_Avr;
            texts.IdleRun_Average = f.IR_Avr;
        }
        const OBD_Factor_Texts shown{texts.Power_Factor, texts.IdleRun_Factor, texts.Power_Average,
                                     texts.IdleRun_Average};
        if (Gas()) {
            if (dic) {
                Legend_Item(5, true, OBD_Legend_DIC_Line(false, texts.Power_Factor));
                Legend_Item(6, true, OBD_Legend_DIC_Line(true, texts.IdleRun_Factor));
            } else {
                const bool module = FW_Ident.FW_OBD_Module_Flag;
                const QString pw = c.OBD_Corr_PW_ON ? texts.Power_Factor : QStringLiteral("0.00");
                const QString ir = c.OBD_Corr_IR_ON ? texts.IdleRun_Factor : QStringLiteral("0.00");
                const bool hidden = module && OBD_Module_Legend_Hidden(s, c.Liambda_Type);
                Legend_Item(5, !hidden, OBD_Legend_Line(false, pw, module, dic_power));
                Legend_Item(6, !hidden, OBD_Legend_Line(true, ir, module, dic_power));
            }
        } else {
            CLB_Legend_Item_Show(5, false);
            CLB_Legend_Item_Show(6, false);
        }
        if (!c.Auto_Corr_MAP)
            Factor_Label(shown);
    } else {
        CLB_Legend_Item_Show(5, false);
        CLB_Legend_Item_Show(6, false);
        Factor_Gauges(false);
    }

    Rows_Show();
    if (Settings.OBD_Write_File)
        OBD_Scan_File_Append();
}

} // namespace

void Diagnostics_Implementation::OBD_Status_Update()
{
    const Link_Frames_Class &frames = Link_Frames;
    const bool status_reply = frames.Link_Rx_Frame[1] == 62;
    const int length = status_reply ? frames.Link_Rx_Expected : 0;
    if (status_reply) {
        OBD_Status_Image.Take(frames.Link_Rx_Frame, length, Big());
        // The details window shows the reply as read; the six scan slots start at position 13.
        const QByteArray status(reinterpret_cast<const char *>(frames.Link_Rx_Frame), std::max(0, length));
        QList<QByteArray> scan_slots;
        for (int k = 0; k < 6; ++k)
            scan_slots << status.mid(12 + 4 * k, 4);
        OBD_Details_Status_View(OBD_Status_Image.Word, status, scan_slots);
    }
    // The answer the controller holds is read whatever the page shows (also while calibrating).
    OBD_Answer_Ready_Check();
    OBD_Status_Show(frames.Link_Rx_Frame, length);
}

void OBD_Status_Update() { Diagnostics_Implementation::Instance().OBD_Status_Update(); }

void Diagnostics_Implementation::OBD_Hold_Resume(bool resume)
{
    Config_Class &c = Config_Object;
    auto *box = Child<QCheckBox>("CheckBox_OBD_Corr_On");
    auto *label = Child<QLabel>("Label_OBD_Corr_On");
    if (!resume) {
        if (!OBD_Hold_State.Held)
            OBD_Hold_State.Saved_Corr_ON = c.OBD_Corr_ON;
        OBD_Hold_State.Held = true;
        c.OBD_Corr_ON = false;
        Set_Enabled(box, false);
        Set_Enabled(label, false);
        OBD_Link_State_Show(false);
        return;
    }
    if (!OBD_Hold_State.Held)
        return;
    OBD_Hold_State.Held = false;
    c.OBD_Corr_ON = OBD_Hold_State.Saved_Corr_ON;
    Set_Enabled(box, true);
    Set_Enabled(label, true);
    OBD_Link_State_Show(c.OBD_ON);
}

void Diagnostics_Implementation::OBD_Link_Changed(bool connected)
{
    OBD_Link_State_Show(connected && Config_Object.OBD_ON);
    OBD_Status_Image.Clear();
    OBD_Status_Show(nullptr, 0); // every row shows its invalid state
    Set_Enabled(Child<QCheckBox>("CheckBox_OBD_Corr_On"), connected);
    Set_Enabled(Child<QLabel>("Label_OBD_Corr_On"), connected);
    if (!connected)
        Value_Labels_Red();
}

void Diagnostics_Implementation::OBD_Link_State_Show(bool enabled)
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    if (!Link_Is_Connected() && !enabled) {
        for (const char *name : {"CheckBox_OBD_On", "CheckBox_OBD_Corr_On"})
            if (auto *box = Child<QCheckBox>(name))
                box->setChecked(false);
    }
    auto *driver = Child<QLabel>("Label_OBD_Connect_Driver");
    auto *bus = Child<QLabel>("Label_OBD_Connect_Bus");
    Set_Text(driver, OBD_Disabled_Label_Text(QStringLiteral("OBD_Driver")));
    Set_Text(bus, OBD_Disabled_Label_Text(QStringLiteral("OBD_Bus")));
    Set_Visible(f.ProgressBar_OBD_Search, false);
    for (QWidget *w : std::initializer_list<QWidget *>{Child<QCheckBox>("CheckBox_OBD_Corr_On"), Child<QLabel>("Label_OBD_Corr_On"),
                                                       driver, bus, f.Button_OBD_Setting})
        Set_Enabled(w, enabled);
    Set_Visible(f.Label_OBD_Info, enabled);
    const bool module = FW_Ident.FW_OBD_Module_Flag;
    Set_Enabled(f.ComboBox_OBD_Composite, enabled && !module);
    Set_Enabled(f.Button_OBD_Show_Composite, enabled && !module);
    // The rows: group box, value label, check box (rows 2..n) and trace follow the flag; row 2's
    // check box stays disabled (rows 1 and 2 are always scanned).
    for (int row = 1; row <= 8; ++row)
        for (const char *kind : {"GroupBox_OBD_Type_%1", "Label_OBD_Type_%1", "CheckBox_OBD_Type_%1", "Image_OBD_Type_%1"})
            if (row > 1 || QLatin1String(kind) != QLatin1String("CheckBox_OBD_Type_%1"))
                Set_Enabled(Child<QWidget>(QString::fromLatin1(kind).arg(row).toLatin1().constData()), enabled);
    if (enabled)
        Set_Enabled(Child<QWidget>("CheckBox_OBD_Type_2"), false);
    for (QLabel *label : OBD_Value_Labels())
        Set_Enabled(label, enabled);
    if (!enabled)
        Value_Labels_Red();
    Set_Enabled(Child<QPushButton>("Button_OBD_Errors_Clear"), enabled);
    Set_Enabled(Child<QPushButton>("Button_OBD_Errors_Read"), enabled);
    if (!Diagnostics_Data.OBD_Playback) {
        Set_Enabled(f.TrackBar_OBD_OSC, false);
        Set_Enabled(f.Button_OBD_File_Save, enabled);
    }
}

void OBD_Link_State_Show(bool enabled) { Diagnostics_Implementation::Instance().OBD_Link_State_Show(enabled); }

void OBD_Trim_Captions_Show(bool module)
{
    const OBD_Trim_Captions c = OBD_Trim_Source_Captions(module, Config_Object.Liambda_Type,
                                                         OBD_PID_Unit_Text(1));
    // The indicator column's lambda caption and row 1's caption name the same trim source.
    Set_Text(Form_Orvix ? Form_Orvix->Label_GEN_LS : nullptr, c.Lambda_Label);
    if (QGroupBox *group = OBD_Page.Rows[1].Box; group && !Diagnostics_Data.OBD_Playback)
        group->setTitle(c.Row_1_Group);
    // An open floating lambda indicator shows the same name and unit as the column's label.
    const int comma = c.Lambda_Label.indexOf(QStringLiteral(", "));
    ICO_Captions_Set(ICO_Lambda_Quantity, comma > 0 ? c.Lambda_Label.left(comma) : c.Lambda_Label, c.Lambda_Label);
}

void Diagnostics_Implementation::OBD_Trim_Row_Setup(bool module)
{
    OBD_Page.Trim_Module = module;
    OBD_Trim_Captions_Show(module);
    if (!module)
        for (const char *name : {"CheckBox_OBD_On", "CheckBox_OBD_Corr_On"})
            if (auto *box = Child<QCheckBox>(name))
                box->setChecked(false);
    OBD_Controls_Enable(module);
}

void OBD_Trim_Row_Setup(bool module) { Diagnostics_Implementation::Instance().OBD_Trim_Row_Setup(module); }

void Diagnostics_Implementation::OBD_Controls_Enable(bool enabled)
{
    if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
        for (QWidget *w : std::initializer_list<QWidget *>{page->CheckBox_OBD_On, page->CheckBox_OBD_Corr_On,
                                                           page->Label_OBD_On, page->Label_OBD_Corr_On})
            Set_Enabled(w, enabled);
}

void OBD_Controls_Enable(bool enabled) { Diagnostics_Implementation::Instance().OBD_Controls_Enable(enabled); }

void OBD_Page_Start()
{
    for (int row = 1; row <= 8; ++row)
        OBD_Trace_Draw(row);
    OBD_Status_Update();
}
