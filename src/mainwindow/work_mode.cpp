/*
 * Brings the mode label, the gas buttons, the level LEDs and the calibration measurement in line
 * with the live work mode, and works out the readout of the active corrections. The mode update
 * acts when the live mode differs from the one remembered in Work_Mode_Display; in an unchanged
 * mode it follows just the level mode of a reserve sensor. The corrections are computed into a
 * fresh record from the live data, the configuration and the calibration curve, then carried line
 * by line to the legend and to Corrections_Shown.
 */
#include "mainwindow/work_mode.h"
#include "mainwindow/main_window_implementation_class.h"

#include "mainwindow/config_indicators_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "link/calibration_data.h"
#include "mainwindow/link_forms_interface.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <cmath>

Work_Mode_State Work_Mode_Display;
Corrections_Record Corrections_Shown;

// ---- Work mode ----------------------------------------------------------------------------------

std::optional<Work_Mode_View> Work_Mode_View_Of(int mode)
{
    // A new mode case in GEN_Update_Work_Mode needs its view here first, because the result is
    // dereferenced there without a test.
    switch (mode) {
    case 1: return Work_Mode_View{"Panel_WorkMode_Petrol", Color_Pet_Background, Color_Pet_Text};
    case 2: return Work_Mode_View{"Panel_WorkMode_Automat", Color_Auto_Background, Color_Auto_Text};
    case 4: return Work_Mode_View{"Panel_WorkMode_Gas", Color_Gas_Background, Color_Gas_Text};
    default: return std::nullopt;
    }
}

std::optional<Level_LED_Pattern> Level_LEDs_Of(int work_mode, bool reserve_sensor, int level_mode)
{
    switch (work_mode) {
    case 1:
    case 2: return Level_LED_Pattern{false, false, false, false, false, false, true};
    case 4: break;
    default: return std::nullopt;
    }
    // A level mode without a pattern of its own, such as 0 or 1, leaves the inner switch and gets
    // the common gas pattern below, the same as without a reserve sensor: the middle five set, the
    // first and last not.
    if (reserve_sensor) {
        switch (level_mode) {
        case 2: return Level_LED_Pattern{true, true, true, true, true, true, false};
        case 4: return Level_LED_Pattern{true, false, false, false, false, false, false};
        case 8: return Level_LED_Pattern{false, true, true, true, true, true, true};
        default: break;
        }
    }
    return Level_LED_Pattern{false, true, true, true, true, true, false};
}

bool Level_Sensor_Is_Reserve()
{
    return Config_Object.Level_Type == QLatin1String("RESERVE");
}

namespace {

void Leds_Set(const Level_LED_Pattern &p)
{
    Config_Indicators().GLS_Leds_Set(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

// The label in a mode's colours: ground and text from the colour scheme; a skin keeps its own ground.
void Work_Mode_Label_Show(const Work_Mode_View &view)
{
    QLabel *label = Form_Orvix ? Form_Orvix->Label_GEN_Status : nullptr;
    if (!label)
        return;
    const TColor ground = Color_Get(view.Background_Item);
    QPalette palette = label->palette();
    // A ground with 0xFF in its top byte is not converted as a plain colour; the application's
    // window colour takes its place.
    palette.setColor(QPalette::Window, (ground >> 24) == 0xFF ? QApplication::palette().color(QPalette::Window)
                                                             : Color_Value_To_QColor(ground));
    palette.setColor(QPalette::WindowText, TColor_To_QColor(Color_Get(view.Font_Item)));
    label->setPalette(palette);
    label->setAutoFillBackground(!Color_Is_Skinned());
    label->setText(LNG_Text_Or_Key(QString::fromLatin1(view.Key)));
}

// A new run of the averaging of the shown injection times: the petrol histories, in gas mode also
// the gas histories, are emptied and the averaging timer runs again.
void Averaging_Restart(int mode)
{
    if (!Settings.AVR_Inject_On)
        return;
    Injector_Averaging().DATA_Avg_Clear_Petrol();
    if (mode == 4)
        Injector_Averaging().DATA_Avg_Clear_Gas();
    if (Form_Orvix && Form_Orvix->Timer_AVR)
        Form_Orvix->Timer_AVR->start();
}

} // namespace

void GEN_Update_Work_Mode()
{
    const int mode = Live.Live_Work_Mode;
    Work_Mode_State &s = Work_Mode_Display;
    if (mode == s.Last_Shown_Mode) {
        if (Level_Sensor_Is_Reserve() && Live.Live_Level_Mode != s.Last_Shown_Level_Mode)
            GEN_Update_Level_Mode();
        return;
    }

    Averaging_Restart(mode);
    switch (mode) {
    case 1:
        Calibration_Work_Mode().DIC_Wait_Arm();
        if (Calibration_Data.ACB_Compare_Open)
            Calibration_Work_Mode().ACB_Measure_Stop();
        Work_Mode_Label_Show(*Work_Mode_View_Of(mode));
        Gas_Button_Column().Gas_Buttons_Set_Down(false);
        Config_Indicators().CNP_Show_Level_Mode(true);   // acts on the consumption window when it is open
        break;
    case 2:
        Work_Mode_Label_Show(*Work_Mode_View_Of(mode));
        Gas_Button_Column().Gas_Buttons_Set_Down(false);
        Config_Indicators().CNP_Show_Level_Mode(true);
        break;
    case 4:
        Calibration_Work_Mode().DIC_Wait_Arm();
        if (Calibration_Data.ACB_Compare_Open)
            Calibration_Frame_Inputs().ACB_Measure_Start();
        Work_Mode_Label_Show(*Work_Mode_View_Of(mode));
        if (Config_Object.GLS_Consumption_On)
            Config_Indicators().CNP_Show_Level_Start();
        break;
    // An unknown mode leaves the label and the buttons as they are, yet it is remembered below. A
    // return to the former mode therefore counts as a change and runs its case again.
    default:
        break;
    }
    // Stored before the LED update, which takes its mode from here and not from Live.
    s.Last_Shown_Mode = mode;
    GEN_Update_Level_LEDs();
}

void GEN_Update_Level_LEDs()
{
    const int mode = Work_Mode_Display.Last_Shown_Mode;
    Config_Indicators().GLS_Leds_Cache_Clear();
    QTimer *blink = Form_Orvix ? Form_Orvix->Timer_BlinkLedAuto : nullptr;
    const std::optional<Level_LED_Pattern> pattern = Level_LEDs_Of(mode, Level_Sensor_Is_Reserve(), Live.Live_Level_Mode);
    // For an unknown mode the LEDs and the blink timer are left alone, though the cache is already
    // cleared.
    if (!pattern)
        return;
    // Modes 1 and 2 share one pattern; the running blink timer is what sets them apart. The phase
    // is reset first, so blinking starts from the same state each time.
    if (mode == 2) {
        Work_Mode_Display.Auto_Blink_Phase = false;
        Leds_Set(*pattern);
        if (blink)
            blink->start(500);
    } else {
        if (blink)
            blink->stop();
        Leds_Set(*pattern);
    }
}

void Main_Window_Implementation::GEN_Update_Level_Mode()
{
    const int level_mode = Live.Live_Level_Mode;
    Work_Mode_Display.Last_Shown_Level_Mode = level_mode;
    if (Live.Live_Work_Mode == 4)
        Leds_Set(*Level_LEDs_Of(4, Level_Sensor_Is_Reserve(), level_mode));

    // The mode label of the level-sensor group (built with the configuration pages).
    if (QLabel *label = Form_Orvix ? Form_Orvix->findChild<QLabel *>(QStringLiteral("Label_CFG_GLS_SW_Mode")) : nullptr) {
        const char *text = nullptr, *hint = nullptr;
        switch (level_mode) {
        // An empty string clears the label and its hint, while a null pointer leaves them: level
        // mode 0 empties both, level mode 3 keeps what was there.
        case 0: text = ""; hint = ""; break;
        case 1: text = "Mode_Level_Wait"; hint = "Level_Mode_Wait_Hint"; break;
        case 2: text = "Mode_Level_Etalon"; hint = "Level_Mode_Etalon_Hint"; break;
        case 4: text = "Mode_Level_Pause"; hint = "Level_Mode_Pause_Hint"; break;
        case 8: text = "Mode_Level_Work"; hint = "Level_Mode_Work_Hint"; break;
        default: break;
        }
        if (text) {
            label->setText(*text ? LNG_Text_Or_Key(QString::fromLatin1(text)) : QString());
            label->setToolTip(*hint ? LNG_Text_Or_Key(QString::fromLatin1(hint)) : QString());
        }
    }
    Config_Indicators().GLS_Controls_Fill();
}

void GEN_Update_Level_Mode() { Main_Window_Implementation::Instance().GEN_Update_Level_Mode(); }

// The work mode the indicator column shows.
int Main_Window_Implementation::Work_Mode() { return Work_Mode_Display.Last_Shown_Mode; }

// ---- Active-corrections readout -----------------------------------------------------------------

std::int32_t Curve_Gas_At_Petrol(std::int32_t a, const std::array<std::int32_t, 9> &x,
                                 const std::array<std::int32_t, 9> &y)
{
    // Interpolates linearly between the two curve points around `a`; past the ninth point the last
    // segment is extended. With petrol points 200 and 400 and gas points 300 and 500 the slope is
    // 1, so a petrol time of 250 gives 350. The petrol points are expected in rising order, since
    // the search stops at the first one not below `a`.
    if (a <= 0)
        return 0;
    int i = 0;
    while (i < 8 && x[i] < a)
        ++i;
    // At or below the first point the first segment is extended.
    if (i == 0)
        i = 1;
    // Equal petrol points would divide by zero. The search lets this happen just at the ends: with
    // the first two points equal and `a` not above them the first gas value is returned, with the
    // last two equal and `a` beyond them the last.
    if (x[i] == x[i - 1])
        return a > x[i] ? y[i] : y[i - 1];
    const double slope = double(y[i] - y[i - 1]) / double(x[i] - x[i - 1]);
    return Real_To_Int(slope * (double(a) - x[i - 1]) + y[i - 1]);
}

std::int32_t Curve_Gas_At_Petrol()
{
    const CLB_Points_Class &curve = Calibration_Data.CLB_Points;
    return Curve_Gas_At_Petrol(Live.Live_Petrol_Avg20.Mean, curve.Petrol, curve.Gas);
}

namespace {

std::int32_t Joined(quint8 hi, quint8 lo)
{
    return (std::int32_t(hi) << 8) | lo;
}

std::int32_t MAP_Raw(std::int32_t kpa)
{
    quint8 hi = 0, lo = 0;
    DATA_MAP_To_Bytes(1, kpa, hi, lo);
    return Joined(hi, lo);
}

std::int32_t Half_Raw(std::int32_t x)
{
    quint8 hi = 0, lo = 0;
    DATA_Half_To_Bytes(x, hi, lo);
    return Joined(hi, lo);
}

QString Percent_Text(float p)
{
    return QString::number(double(p), 'f', 2) + u'%';
}

// p = Trim_Base * h * 100 / Trim_Base - 100, in single precision.
float Percent_Of_Factor(std::int32_t base, float h)
{
    // The base cancels out apart from rounding, so a factor of 1.05 gives about 5. It must not be
    // 0, which Corrections_Compute ensures by returning early when the base is not positive.
    const float b = float(base);
    return b * h * 100.0f / b - 100.0f;
}

const char *const Line_Names[8] = {nullptr, "Trim_TempGas", "Trim_PressDiff", "Trim_Power", "Trim_Vacuum",
                                   nullptr, nullptr, "Trim_TempVap"};

void Line_Set(Corrections_Record &r, int line, bool enabled, const QString &value = QString())
{
    Corrections_Line &l = r.Line[line];
    // Marks that this computation decided on the line, even when it switches it off; the readout
    // passes over untouched lines. An enabled line needs an entry in Line_Names, so 5 and 6 cannot
    // be enabled.
    l.Touched = true;
    l.Enabled = enabled;
    l.Value = enabled ? value : QString();
    l.Text = enabled ? QStringLiteral("- ") + LNG_Text(QString::fromLatin1(Line_Names[line])) + QStringLiteral(" = ") + value
                     : QString();
}

} // namespace

Corrections_Record Corrections_Compute()
{
    Corrections_Record r;
    if (!FW_Ident.FW_Factor_Direct_Flag || Live.Live_Work_Mode != 4 || Calibration_Run_State().ACB_Begin_Down())
        return r;

    const Config_Class &c = Config_Object;
    const bool variant = FW_Ident.FW_Variant_Flag;
    const std::uint8_t fault_1 = Live.Fault_Byte_36, fault_2 = Live.Fault_Byte_37;
    // These are the same bits that raise the TempGas, PressVap and PressCol messages on the status
    // line, so a correction goes off together with the sensor it rests on.
    const bool gas_temp_ok = !(c.Sensor_OFF || (fault_1 & 0x10) || variant);
    const bool pressure_ok = !(c.Sensor_OFF || variant || (fault_2 & 0x01) || (fault_2 & 0x10));

    // With the diagram on, the reported factors are shown as they come; nothing is computed from
    // the curve and Trim_Base keeps its former value.
    if (c.FAC_Diagram_ON) {
        const auto &f = Calibration_Data.FAC_Reported_Factors; // pressure, gas temp, supply, vacuum, vaporizer
        const auto factor = [](std::int32_t v) { return DATA_Fixed_Text(v, 100, 2); };
        r.Shown = true;
        Line_Set(r, 1, gas_temp_ok, factor(f[1]));
        if (FW_Level_86())
            Line_Set(r, 7, !(c.Sensor_OFF || (fault_1 & 0x01)), factor(f[4]));
        const bool pressure_line = pressure_ok && !c.CFG_PI_Valvetronic_ON;
        Line_Set(r, 2, pressure_line, factor(f[0]));
        Line_Set(r, 3, true, factor(f[2]));
        Line_Set(r, 4, pressure_line, factor(f[3]));
        return r;
    }

    const std::int32_t base = Curve_Gas_At_Petrol();
    Work_Mode_Display.Trim_Base = base;
    if (base <= 0)
        return r;
    r.Shown = true;

    // Gas temperature: the influence above or below the support temperature.
    if (gas_temp_ok) {
        // Integer division drops the fraction: 456 becomes 45. At 20 above the support temperature
        // with an influence of 50, the step is 50 * 1.31072 / 8192 = 0.008, so h is 1.16 and the
        // line reads 16.00%.
        const std::int32_t t = Live.Live_Temp[2] / 10;
        const std::int32_t i = t > c.Supp_TempGas ? c.Infl_TempGas_B : c.Infl_TempGas_S;
        const float h = float(t - c.Supp_TempGas) * (float(i) * 1.31072f / 8192.0f) + 1.0f;
        Line_Set(r, 1, true, Percent_Text(Percent_Of_Factor(base, h)));
    } else {
        Line_Set(r, 1, false);
    }

    // Differential pressure: the influence above or below the support pressure. The later formula
    // divides by the pressure itself, so it needs a pressure above 0.
    const std::int32_t p = Live.Live_Press_Diff;
    bool pressure_line = pressure_ok && c.Pressure_1_Bar > 0 && MAP_Sensor_Scale > 0;
    if (pressure_line && FW_Level_75() && p <= 0)
        pressure_line = false;
    if (pressure_line) {
        const std::int32_t s_raw = MAP_Raw(c.Supp_DiffPress), d_raw = MAP_Raw(p);
        const std::int32_t i = s_raw < d_raw ? c.Infl_DiffPress_B : c.Infl_DiffPress_S;
        const float k = float(i) * 1.28f / 128.0f;
        float h;
        // k is the influence divided by 100. The first formula reduces to 1 - 4k(p - support) / p:
        // for p = 125, support 100 and influence 25 this is 1 - 25 / 125 = 0.8, shown as -20.00%.
        // The second works on the difference of the raw values and has no division by p.
        if (FW_Level_75())
            h = 1.0f - float(p - c.Supp_DiffPress) / 100.0f * 4.0f * k * (100.0f / float(p));
        else
            h = float(s_raw - d_raw) * k / 128.0f + 1.0f;
        Line_Set(r, 2, true, Percent_Text(Percent_Of_Factor(base, h)));
    } else {
        Line_Set(r, 2, false);
    }

    // Supply voltage: the correction weighs the curve's first gas time against the base.
    {
        const std::int32_t a = Half_Raw(c.Supp_Power), b = Half_Raw(Live.Live_Power);
        const float k = float(c.Infl_Power) * 1.28f;
        const float h = float(a - b) * k / 32768.0f + 1.0f;
        const float y0 = float(Calibration_Data.CLB_Points.Gas[0]);
        // Only the share of y0 is scaled by h: with y0 = 1000, a base of 4000 and h = 1.1, the sum
        // grows from 5000 to 5100, which is 2.00%.
        const float total = y0 + float(base);
        if (total > 0)
            Line_Set(r, 3, true, Percent_Text((y0 * h + float(base)) * 100.0f / total - 100.0f));
        else
            Line_Set(r, 3, false);
    }
    // No vacuum value is computed on this path; switching the line off explicitly removes a factor
    // shown earlier with the diagram on.
    Line_Set(r, 4, false);
    return r;
}

void Corrections_Readout()
{
    Corrections_Record r = Corrections_Compute();
    if (!r.Shown) {
        Calibration_Work_Mode().CLB_Legend_Show(false);
        Corrections_Shown.Shown = false;
        return;
    }
    Calibration_Work_Mode().CLB_Legend_Show(true);
    Corrections_Shown.Shown = true;
    for (int line = 1; line <= 7; ++line) {
        // An untouched line keeps its former legend state and its former entry in
        // Corrections_Shown.
        if (!r.Line[line].Touched)
            continue;
        Calibration_Work_Mode().CLB_Legend_Item_Text(line, r.Line[line].Enabled);
        Corrections_Shown.Line[line] = r.Line[line];
    }
}
