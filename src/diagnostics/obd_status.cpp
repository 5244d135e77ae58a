// The OBD status block and the OBD link display (see obd_status.h).

#include "diagnostics/obd_status.h"
#include "diagnostics/diagnostics_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/clb_page.h"
#include "calibration/dic_display.h"
#include "config/cfg_page_controls.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_scan_rows.h"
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

// Turns the controller's status replies into the texts, gauges, legend lines and row values held
// by the OBD page's model. OBD_Status_Update filters a reply and lets the model's image take it
// in; OBD_Status_Show then works from that image, so a call with an empty reply redraws the last
// known state. The text functions at the top work on bytes or an image passed in, while the
// helpers below them write to OBD_Model(), to Diagnostics_Data.OBD_Status_Texts and to the
// calibration page's legend. Model fields are set before the matching Changed call, so the page
// paints finished values. The hold and link functions change the correction flag and the link
// display on the same shared state.
OBD_Hold_State_Class OBD_Hold_State;

namespace {

// The sign is written separately because integer division drops it for small values: -5 gives 0
// whole units, and the text must still read "-0.05".
QString Two_Decimals(int hundredths)
{
    const int a = std::abs(hundredths);
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Ms_Unit() { return LNG_Text(QStringLiteral("Dim_MS_Short")); }

} // namespace

QString OBD_Signed_Percent_Text(std::uint8_t b) { return DATA_Text_Signed_Percent(b); }

// Byte 128 is the zero point and one step is 0.8 hundredths, cut to a whole hundredth: 138 gives
// 10 * 8 / 10 = 8, "0.08"; 255 gives 101, "1.01"; 0 gives 102, "-1.02". The magnitude goes to
// Two_Decimals without its sign, so the minus is added here.
QString OBD_Idle_Run_Text(std::uint8_t b)
{
    const int hundredths = (std::abs(int(b) - 128) * 8) / 10;
    return (b < 128 ? QStringLiteral("-") : QString()) + Two_Decimals(hundredths);
}

// A factor around 1 rather than a deviation: 128 gives "1.00", 64 gives "0.50", 255 gives "1.99".
QString OBD_Ratio_Text(std::uint8_t b) { return QString::number(b / 128.0, 'f', 2); }

QString OBD_Disabled_Label_Text(const QString &name_key)
{
    return QStringLiteral("OBD ") + LNG_Text(name_key) + QStringLiteral(" : ") + LNG_Text(QStringLiteral("OBD_Disabled"));
}

// The switch is tested before the image, so a connection flag left over from an earlier reply
// cannot show while OBD is off.
QString OBD_Driver_Label_Text(bool obd_on, const OBD_Status_Image_Class &image)
{
    if (!obd_on)
        return OBD_Disabled_Label_Text(QStringLiteral("OBD_Driver"));
    const QString head = QStringLiteral("OBD ") + LNG_Text(QStringLiteral("OBD_Driver")) + QStringLiteral(" : ");
    return image.Driver_Connected() ? head + LNG_Text(QStringLiteral("OBD_Connected"))
                                    : head + LNG_Text(QStringLiteral("OBD_Searching")) + QStringLiteral("...");
}

// One valid row is enough to count as connected. Byte 9 is read as the protocol character when
// there is no module; with the module a fixed name follows instead.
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

// The current factors are in bytes 8 and 7, their averages in bytes 6 and 5. dic_power changes how
// the two IR bytes are read, a time instead of a signed percentage, so callers must pass the same
// flag to OBD_Factors_Label_Lines or OBD_Legend_Line, which pick the unit from it.
OBD_Factor_Texts OBD_Factors_From(const OBD_Status_Image_Class &image, bool dic_power)
{
    OBD_Factor_Texts f;
    f.PW = OBD_Signed_Percent_Text(image.Byte[8]);
    f.IR = dic_power ? OBD_Idle_Run_Text(image.Byte[7]) : OBD_Signed_Percent_Text(image.Byte[7]);
    f.PW_Avr = OBD_Signed_Percent_Text(image.Byte[6]);
    f.IR_Avr = dic_power ? OBD_Idle_Run_Text(image.Byte[5]) : OBD_Signed_Percent_Text(image.Byte[5]);
    return f;
}

// Gives two lines, or four with the averages when diagnostic is set. Lines are joined by newlines
// with none at the end.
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

// The PW value has no unit here because it is a ratio from OBD_Ratio_Text; the IR value is a time.
QString OBD_Legend_DIC_Line(bool idle_run, const QString &value)
{
    const QString name = LNG_Text(idle_run ? QStringLiteral("OBD_Factor_IR") : QStringLiteral("OBD_Factor_PW"));
    return QStringLiteral("- ") + LNG_Text(QStringLiteral("Label_CLB_DIC_Map")) + QLatin1Char(' ') + name
           + QStringLiteral(" = ") + value + (idle_run ? QStringLiteral(" ") + Ms_Unit() : QString());
}

// Two byte patterns hide the legend. Both factors at 128, the zero point, hide it unless the
// module's own lambda type is chosen; IR at 255 with PW at 255 or 0 hides it for any type. IR 255
// with PW 128 is still shown.
bool OBD_Module_Legend_Hidden(const OBD_Status_Image_Class &image, const QString &lambda_type)
{
    const std::uint8_t ir = image.Byte[7], pw = image.Byte[8];
    return (lambda_type != QLatin1String(OBD_Module_Lambda_Type) && ir == 128 && pw == 128)
           || (ir == 255 && (pw == 255 || pw == 0));
}

// ---- The status into the model ---------------------------------------------------------------------

namespace {

bool Gas() { return Live.Live_Work_Mode == 4; }
bool Big() { return FW_Ident.FW_Byte_Order_Flag; }

// True while the calibration button is down or a script adjustment runs. The form and button
// pointers are tested first, as this can be asked before they exist.
bool Calibration_Running()
{
    if (Form_Orvix && ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked())
        return true;
    return Script_Displays().ADJ_Running();
}

// Sets the line in the model and its visibility on the calibration page together. A hidden line
// also loses its text, so an old value cannot reappear with it.
void Legend_Item(int item, bool shown, const QString &text = {})
{
    OBD_Page_Model &m = OBD_Model();
    OBD_Legend_Line_Model &line = m.Legend[size_t(item)];
    line.Shown = shown;
    line.Has_Text = shown;
    line.Text = shown ? text : QString();
    m.Legend_Changed();
    CLB_Legend_Item_Show(item, shown);
}

// The gauge positions run opposite to the image's readings: a reading of 5 gives 11, and 20 gives
// -4, which is clamped to 0. They are refreshed even when the gauges are hidden.
void Factor_Gauges(bool shown)
{
    OBD_Page_Model &m = OBD_Model();
    m.Gauges_Shown = shown;
    m.Gauge_PW = std::clamp(16 - int(m.Image.PW_Gauge(Big())), 0, 16);
    m.Gauge_IR = std::clamp(16 - int(m.Image.IR_Gauge(Big())), 0, 16);
    m.Factors_Changed();
}

// Service mode adds the two average lines to the label. The gauges need both the correction switch
// and the DIC power flag.
void Factor_Label(const OBD_Factor_Texts &f)
{
    OBD_Model().Factors_Text = OBD_Factors_Label_Lines(f, FW_Ident.FW_DIC_Power_Flag, Settings.Service_Mode);
    Factor_Gauges(Config_Object.OBD_Corr_ON && FW_Ident.FW_DIC_Power_Flag);
}

void Rows_Show()
{
    // A played-back file keeps its samples in the rows: the live block must not replace them.
    if (Diagnostics_Data.OBD_Playback)
        return;
    OBD_Page_Model &m = OBD_Model();
    OBD_Status_Texts_Class &texts = Diagnostics_Data.OBD_Status_Texts;
    // With the module there is a single live value, the lambda percentage. All rows are made
    // invalid first so that values from an earlier mode do not linger, then row 1 gets the
    // percentage, clamped to fit its one data byte: 300 becomes 255.
    if (FW_Ident.FW_OBD_Module_Flag && Config_Object.OBD_ON) {
        for (OBD_Row_Model &r : m.Rows)
            r.Value.Valid = false;
        m.Rows[1].Value = {OBD_Data_Bytes{std::uint8_t(std::clamp(Live.Live_Lambda_Percent, 0, 255))}, true};
        m.Status_Word = m.Shown_Word();
        OBD_Row_Show(1);
        texts.Short_Trim = OBD_PID_Value_Text(1);
        return;
    }
    // The setting is clamped because it indexes rows 1..8; 0 shows none.
    const int rows = std::clamp(Settings.OBD_Max_Types, 0, 8);
    m.Rows_From_Image(rows);
    m.Status_Word = m.Shown_Word();
    for (int row = 1; row <= rows; ++row)
        OBD_Row_Show(row);
    // By default rows 1 and 2 carry commands 6 and 7, the short and long trim, so their texts
    // serve as the trims. They are read after the rows have been updated from the image.
    texts.Short_Trim = OBD_PID_Value_Text(1);
    texts.Long_Trim = OBD_PID_Value_Text(2);
}

} // namespace

// The trace gains a point when Row_Update returns true, and before Row_Changed, so the repaint
// already includes it. Row_Changed is sent in both cases, since a row that turned invalid must be
// repainted too.
void OBD_Row_Show(int row)
{
    OBD_Page_Model &m = OBD_Model();
    if (m.Row_Update(row))
        OBD_Trace_Add(row);
    m.Row_Changed(row);
}

// Called once per status pass while OBD is on, which is what moves the search bar. A valid row
// ends the search; a running search advances by one and wraps, 99, 100, 0; otherwise a new search
// starts at 0. The rows turn red at that start and not on later steps.
void OBD_Search_Step()
{
    OBD_Page_Model &m = OBD_Model();
    if (m.Image.Any_Row_Valid()) {
        m.Search_Shown = false;
        m.Info_Shown = true;
        m.Link_Changed();
        return;
    }
    if (m.Search_Shown) {
        m.Search_Value = m.Search_Value >= 100 ? 0 : m.Search_Value + 1;
        m.Link_Changed();
        return;
    }
    m.Info_Shown = false;
    m.Search_Value = 0;
    m.Search_Shown = true;
    m.Rows_Red(true);
    m.Link_Changed();
    m.Rows_Changed();
}

namespace {

// The status display from the model; `reply`: the status reply just received (empty when there is
// none).
void OBD_Status_Show(std::span<const std::uint8_t> reply)
{
    // Calibration takes over the legend, and the return also skips the link texts, the rows and
    // the recording for this pass.
    if (Calibration_Running()) {
        CLB_Legend_Show(false);
        return;
    }
    const Config_Class &c = Config_Object;
    OBD_Page_Model &m = OBD_Model();
    const OBD_Status_Image_Class &s = m.Image;
    OBD_Status_Texts_Class &texts = Diagnostics_Data.OBD_Status_Texts;
    const bool connected = s.Driver_Connected();
    const bool dic_power = FW_Ident.FW_DIC_Power_Flag;

    // With the manual type the PW bytes serve as a manual correction. The return leaves the link
    // texts, rows and working file untouched.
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

    // During playback the info text and rows belong to the opened file, so the live link texts and
    // search are held back.
    if (!Diagnostics_Data.OBD_Playback) {
        if (c.OBD_ON) {
            OBD_Search_Step();
            m.Driver_Text = OBD_Driver_Label_Text(true, s);
            m.Bus_Text = OBD_Bus_Label_Text(true, s, FW_Ident.FW_OBD_Module_Flag);
            if (s.Any_Row_Valid() && !FW_Ident.FW_OBD_Module_Flag)
                texts.Protocol = OBD_Protocol_Name(QChar(s.Byte[9]));
        } else {
            m.Driver_Text = OBD_Driver_Label_Text(false, s);
            m.Bus_Text = OBD_Bus_Label_Text(false, s, false);
            m.Search_Shown = false;
        }
        m.Link_Changed();
    }

    // Row 1's text is cleared here and filled again by Rows_Show further down.
    if (!Diagnostics_Data.OBD_Playback) {
        m.Row_Text_Clear(1);
        m.Row_Changed(1);
    }
    // Without a status reply this gets a length of 0.
    DIC_Counters_Update(reply.data(), int(reply.size()));

    // Selects how the factors are read: with dic, PW is a ratio and IR a time; otherwise
    // OBD_Factors_From decodes them.
    const bool dic = FW_Level_78() && c.Auto_Corr_MAP;
    if (connected) {
        if (dic) {
            texts.Power_Factor = OBD_Ratio_Text(s.Byte[8]);
            // With the idle-run correction off, the zero point 128 stands in for the byte and the
            // text reads "0.00". The averages are not written in this branch and keep their
            // earlier texts.
            texts.IdleRun_Factor = OBD_Idle_Run_Text(c.DIC_Idle_Run_ON ? s.Byte[7] : std::uint8_t(128));
            m.DIC_Power_Text = LNG_Text(QStringLiteral("OBD_Factor_PW")) + QStringLiteral(" = ") + texts.Power_Factor;
            m.DIC_Idle_Run_Text = LNG_Text(QStringLiteral("OBD_Factor_IR")) + QStringLiteral(" = ")
                                  + texts.IdleRun_Factor + QStringLiteral(" ") + Ms_Unit();
            m.Legend_Changed();
        } else {
            const OBD_Factor_Texts f = OBD_Factors_From(s, dic_power);
            texts.Power_Factor = f.PW;
            texts.IdleRun_Factor = f.IR;
            texts.Power_Average = f.PW_Avr;
            texts.IdleRun_Average = f.IR_Avr;
        }
        // Filled by position, so the order must match the fields of OBD_Factor_Texts; all are
        // strings and a swap would still compile.
        const OBD_Factor_Texts shown{texts.Power_Factor, texts.IdleRun_Factor, texts.Power_Average,
                                     texts.IdleRun_Average};
        if (Gas()) {
            if (dic) {
                Legend_Item(5, true, OBD_Legend_DIC_Line(false, texts.Power_Factor));
                Legend_Item(6, true, OBD_Legend_DIC_Line(true, texts.IdleRun_Factor));
            } else {
                const bool module = FW_Ident.FW_OBD_Module_Flag;
                // A correction that is switched off is shown as "0.00", while the texts in
                // Diagnostics_Data keep the received factor.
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
        // Tests the setting itself and not dic, so with Auto_Corr_MAP set the label stays
        // unwritten even when the firmware level rules dic out.
        if (!c.Auto_Corr_MAP)
            Factor_Label(shown);
    } else {
        CLB_Legend_Item_Show(5, false);
        CLB_Legend_Item_Show(6, false);
        Factor_Gauges(false);
    }

    // The rows are brought up to date before the append, which reads their raw values for the
    // sample.
    Rows_Show();
    if (Settings.OBD_Write_File)
        OBD_Scan_File_Append();
}

// The length is tested first, so the second byte is read only when it exists.
bool Is_Status_Reply(std::span<const std::uint8_t> reply) { return reply.size() >= 2 && reply[1] == 62; }

} // namespace

// Anything but a status reply is treated as no reply: the image keeps its contents and the display
// is drawn again from it. A status reply is taken into the image before anything is shown.
void Diagnostics_Implementation::OBD_Status_Update(std::span<const std::uint8_t> reply)
{
    if (!Is_Status_Reply(reply))
        reply = {};
    if (!reply.empty()) {
        OBD_Model().Image.Take(reply, Big());
        // The details window shows the reply as read; the six scan slots start at position 13.
        const QByteArray status(reinterpret_cast<const char *>(reply.data()), qsizetype(reply.size()));
        QList<QByteArray> scan_slots;
        // Slot k begins at byte offset 12 + 4 * k, so the six cover offsets 12 to 35.
        // QByteArray::mid shortens or empties a slot that reaches past the end of a short reply.
        for (int k = 0; k < 6; ++k)
            scan_slots << status.mid(12 + 4 * k, 4);
        OBD_Details_Status_View(OBD_Model().Image.Word, status, scan_slots);
        // The answer the controller holds is read whatever the page shows (also while calibrating).
        OBD_Answer_Ready_Check(reply);
    }
    OBD_Status_Show(reply);
}

void OBD_Status_Update(std::span<const std::uint8_t> reply) { Diagnostics_Implementation::Instance().OBD_Status_Update(reply); }

// Suspends the correction and later gives back its earlier setting. The flag is saved on the first
// hold alone: a second hold would otherwise save the false set by the first, and resuming would
// leave the correction off. A resume without a hold does nothing. A change made to OBD_Corr_ON
// during the hold is overwritten on resume.
void Diagnostics_Implementation::OBD_Hold_Resume(bool resume)
{
    Config_Class &c = Config_Object;
    if (!resume) {
        if (!OBD_Hold_State.Held)
            OBD_Hold_State.Saved_Corr_ON = c.OBD_Corr_ON;
        OBD_Hold_State.Held = true;
        c.OBD_Corr_ON = false;
        OBD_Correction_Switch_Enable(false);
        OBD_Link_State_Show(false);
        return;
    }
    if (!OBD_Hold_State.Held)
        return;
    OBD_Hold_State.Held = false;
    c.OBD_Corr_ON = OBD_Hold_State.Saved_Corr_ON;
    OBD_Correction_Switch_Enable(true);
    OBD_Link_State_Show(c.OBD_ON);
}

// The image is cleared before the status is shown, so values from the previous connection are not
// drawn again. On a disconnect the rows are turned red last, after the status pass has updated
// them.
void Diagnostics_Implementation::OBD_Link_Changed(bool connected)
{
    OBD_Link_State_Show(connected && Config_Object.OBD_ON);
    OBD_Model().Image.Clear();
    OBD_Status_Show({}); // every row shows its invalid state
    OBD_Correction_Switch_Enable(connected);
    if (!connected) {
        OBD_Model().Rows_Red();
        OBD_Model().Rows_Changed();
    }
}

// Both labels start as disabled even when enabled is true; the next status pass that handles the
// link texts replaces them with the searching or connected state.
void Diagnostics_Implementation::OBD_Link_State_Show(bool enabled)
{
    OBD_Page_Model &m = OBD_Model();
    m.Driver_Text = OBD_Disabled_Label_Text(QStringLiteral("OBD_Driver"));
    m.Bus_Text = OBD_Disabled_Label_Text(QStringLiteral("OBD_Bus"));
    m.Search_Shown = false;
    m.Info_Shown = enabled;
    m.Link_Changed();
    OBD_Page_Link_Enable(enabled);
    if (!enabled) {
        m.Rows_Red();
        m.Rows_Changed();
    }
}

void OBD_Link_State_Show(bool enabled) { Diagnostics_Implementation::Instance().OBD_Link_State_Show(enabled); }

// The model's flag is set before the captions are shown. Without the module the switches are
// unticked before they are disabled, so none stays ticked where it cannot be changed.
void Diagnostics_Implementation::OBD_Trim_Row_Setup(bool module)
{
    OBD_Model().Trim_Module = module;
    OBD_Trim_Captions_Show(module);
    if (!module)
        OBD_Switches_Untick();
    OBD_Controls_Enable(module);
}

void OBD_Trim_Row_Setup(bool module) { Diagnostics_Implementation::Instance().OBD_Trim_Row_Setup(module); }

void Diagnostics_Implementation::OBD_Controls_Enable(bool enabled)
{
    OBD_Switches_Enable(enabled);
}

void OBD_Controls_Enable(bool enabled) { Diagnostics_Implementation::Instance().OBD_Controls_Enable(enabled); }

// Paints the traces already collected, then shows the status with an empty reply, which draws from
// the image as it stands.
void OBD_Page_Start()
{
    for (int row = 1; row <= 8; ++row)
        OBD_Trace_Paint(row);
    // The page shows what the model holds; no reply is decoded again.
    OBD_Status_Show({});
}
