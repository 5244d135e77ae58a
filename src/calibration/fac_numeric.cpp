#include "calibration/fac_numeric.h"
#include "calibration/calibration_implementation_class.h"

#include "config/cfg_highlight.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "core_ui/spin_edit_float.h"
#include "calibration/fac_nd_controls.h"
#include "mainwindow/form_orvix.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

FAC_Numeric_State_Record FAC_Numeric_State;

namespace {

// Moves f by 5 toward 0 (never past it) while too_big(|f|) holds.
template <class Too_Big>
void Toward_Zero(std::int32_t &f, Too_Big too_big)
{
    while (f != 0 && too_big(std::int64_t(std::abs(f))))
        f = f > 0 ? std::max(f - 5, 0) : std::min(f + 5, 0);
}

void Symmetric(FAC_Range &range, std::int64_t product, std::int64_t divisor, std::int64_t limit)
{
    range.Max = product > limit ? 95 : std::int32_t(product / divisor);
    range.Min = std::max(-range.Max, -95);
}

} // namespace

std::int32_t FAC_Dead_Band_Step(std::int32_t n, std::int32_t v, std::int32_t lo, std::int32_t hi)
{
    if (n <= lo || n >= hi)
        return n;
    if (v == 0 && n == 1)
        return 5;
    if (v == 0 && n == -1)
        return -5;
    if (v == 5 && n == 4)
        return 0;
    if (v == -5 && n == -4)
        return 0;
    return n;
}

void FAC_Pressure_Limits_Of(std::int32_t &f, FAC_Range &range, bool percent_encoding, std::int32_t r,
                            std::int32_t support, std::int32_t pressure_1_bar)
{
    if (percent_encoding) {
        // The control's own range: one narrowed for the older encoding of a previous controller
        // would otherwise cut the factor.
        if (range.Max < 95 || range.Min > -95)
            range = {-95, 95};
        if (f > 0 && pressure_1_bar > 0) {
            std::int32_t b = std::int32_t(std::nearbyint(std::min(f, 1000) * 1.28));
            while (b < 128 && std::int32_t(std::nearbyint(b / 1.28)) < f)
                ++b;
            if (b >= 128) {
                f = 99;
                range = {-99, 99};
            } else {
                f = std::int32_t(std::nearbyint(b / 1.28));
            }
        }
        return;
    }
    if (support > 0 && pressure_1_bar > 0 && r > 0)
        Toward_Zero(f, [r](std::int64_t m) { return m * 32768 > std::int64_t(255) * r * 100; });
    Symmetric(range, std::int64_t(std::max(r, 0)) * 25500, 32768, 3145727);
}

void FAC_Temperature_Limits_Of(std::int32_t &f, FAC_Range &range, std::int32_t t)
{
    if (t == 0)
        return;
    const std::int64_t tt = std::abs(t);
    Toward_Zero(f, [tt](std::int64_t m) { return m * 4096 > std::int64_t(255) * tt * 100; });
    Symmetric(range, tt * 25500, 4096, 393215);
}

void FAC_Power_Limits_Of(std::int32_t &f, FAC_Range &range, std::int32_t supp_power)
{
    if (supp_power == 0)
        return;
    // A support of 1 halves to 0: no factor fits, and nothing is divided by it.
    const std::int64_t r = std::max(supp_power / 2, 0);
    while (f > 0 && std::int64_t(f) * 32768 > 255 * r * 100)
        f = std::max(f - 5, 0);
    range.Max = r * 25500 > 3145727 ? 95 : std::int32_t(r * 25500 / 32768);
    range.Min = 0;
    if (f < 0)
        f = 0;
}

// ---- Routines on Config_Object and the controls -----------------------------------------------------

namespace {

FAC_ND_Controls *Page()
{
    return FAC_ND_Page();
}

TSpinEditFloat *Edit(TSpinEditFloat *FAC_ND_Controls::*member)
{
    FAC_ND_Controls *p = Page();
    return p ? p->*member : nullptr;
}

// A value read or opened into its control as it is held: the control's range, kept from when it was
// built, reaches the value where the value lies beyond it.
void Show_Held(TSpinEditFloat *edit, std::int32_t value)
{
    if (!edit)
        return;
    if (!edit->property("FAC_Min").isValid()) {
        edit->setProperty("FAC_Min", edit->MinValue);
        edit->setProperty("FAC_Max", edit->MaxValue);
    }
    edit->SPF_Range_Reaching(edit->property("FAC_Min").toInt(), edit->property("FAC_Max").toInt(), value);
    edit->Set_Position(value);
}

// The range the user may set on `edit`: the one it was built with.
FAC_Range Built_Range(TSpinEditFloat *edit)
{
    if (!edit->property("FAC_Min").isValid())
        return {edit->MinValue, edit->MaxValue};
    return {edit->property("FAC_Min").toInt(), edit->property("FAC_Max").toInt()};
}

void Show(TSpinEditFloat *edit, const FAC_Range &range, std::int32_t value)
{
    if (!edit)
        return;
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false; // the control is being filled, not edited
    edit->MinValue = range.Min;
    edit->MaxValue = range.Max;
    edit->Set_Position(value);
    CFG_Transfer.CFG_Controls_Ready = ready;
}

// The stored factor within its control range: a value from a car file beyond the range would
// otherwise reach the sign bit of its byte.
void Clamp(std::int32_t &f, const FAC_Range &range)
{
    f = std::clamp(f, range.Min, range.Max);
}

void Highlight()
{
    CFG_Defaults_Highlight();
}

// What a limit routine does with the factor held: brings it within the range the rule gives (the
// user set it, or its support), or leaves it as it was read or opened, the control then reaching it
// so that it shows what is sent. The range the rule gives is kept for the user's next change.
enum class Held { Bounded, Kept };

void Limits_Apply(std::int32_t &f, std::int32_t limited, const FAC_Range &range, TSpinEditFloat *edit, Held held)
{
    Clamp(limited, range);
    if (held == Held::Bounded)
        f = limited;
    Show(edit, {std::min(range.Min, f), std::max(range.Max, f)}, f);
    Highlight();
}

void Pressure_Limits(std::int32_t &f, FAC_Range &range, TSpinEditFloat *edit, Held held)
{
    const Config_Class &c = Config_Object;
    const std::int32_t raw = c.Supp_DiffPress > 0 ? DATA_MAP_To_Raw(1, c.Supp_DiffPress) : 0;
    std::int32_t limited = f;
    FAC_Pressure_Limits_Of(limited, range, FW_Ident.FW_Factor_Direct_Flag, raw, c.Supp_DiffPress, c.Pressure_1_Bar);
    Limits_Apply(f, limited, range, edit, held);
}

void Temperature_Limits(std::int32_t &f, FAC_Range &range, TSpinEditFloat *edit, Held held)
{
    std::int32_t limited = f;
    FAC_Temperature_Limits_Of(limited, range, Config_Object.Supp_TempGas);
    Limits_Apply(f, limited, range, edit, held);
}

void Power_Limits(Held held)
{
    std::int32_t &f = Config_Object.Infl_Power;
    std::int32_t limited = f;
    FAC_Power_Limits_Of(limited, FAC_Numeric_State.Power, Config_Object.Supp_Power);
    Limits_Apply(f, limited, FAC_Numeric_State.Power, Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_Power), held);
}

void DiffPressS_Limits(Held held)
{
    Pressure_Limits(Config_Object.Infl_DiffPress_S, FAC_Numeric_State.DiffPress_S,
                    Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_DiffPressS), held);
}

void DiffPressB_Limits(Held held)
{
    Pressure_Limits(Config_Object.Infl_DiffPress_B, FAC_Numeric_State.DiffPress_B,
                    Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_DiffPressB), held);
}

void TempGasS_Limits(Held held)
{
    Temperature_Limits(Config_Object.Infl_TempGas_S, FAC_Numeric_State.TempGas_S,
                       Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_TempGasS), held);
}

void TempGasB_Limits(Held held)
{
    Temperature_Limits(Config_Object.Infl_TempGas_B, FAC_Numeric_State.TempGas_B,
                       Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_TempGasB), held);
}

// A changed position within `range` where the control reaches further for a value held (what the
// user sets is bounded by it; the value read stays while the user leaves it).
void Bound_Change(TSpinEditFloat *edit, std::int32_t held, std::int32_t &n, const FAC_Range &range)
{
    if (n == held || (n >= range.Min && n <= range.Max))
        return;
    n = std::clamp(n, range.Min, range.Max);
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false;
    edit->Set_Position(n);
    CFG_Transfer.CFG_Controls_Ready = ready;
}

template <class Apply>
void Changed(TSpinEditFloat *edit, std::int32_t &field, std::int32_t lo, std::int32_t hi, int id, Apply limits,
             const FAC_Range *range = nullptr)
{
    if (!CFG_Transfer.CFG_Controls_Ready || !edit)
        return;
    std::int32_t n = edit->Position();
    if (range)
        Bound_Change(edit, field, n, *range);
    if (FAC_Numeric_State.Spin_Step && lo != hi) {
        const std::int32_t stepped = FAC_Dead_Band_Step(n, field, lo, hi);
        if (stepped != n) {
            n = stepped;
            CFG_Transfer.CFG_Controls_Ready = false;
            edit->Set_Position(n);
            CFG_Transfer.CFG_Controls_Ready = true;
        }
    }
    field = n;
    limits();
    CFG_Param_Changed(std::uint8_t(id));
    Highlight();
}

// The position set as the user would: the control's change handler stores and sends it. While the
// page is being filled the handlers stand still, so the field is set here.
void Set_Through(TSpinEditFloat *edit, std::int32_t &field, std::int32_t value)
{
    if (!edit)
        return;
    edit->Set_Position(value);
    if (!CFG_Transfer.CFG_Controls_Ready)
        field = edit->Position();
}

void Numeric_Set(std::int32_t pressure_temp, std::int32_t power, std::int32_t turbo)
{
    Config_Class &c = Config_Object;
    FAC_ND_Controls *p = Page();
    if (!p || !p->EditFloat_CFG_Fac_ND_DiffPressS) {
        c.Infl_DiffPress_S = c.Infl_DiffPress_B = c.Infl_TempGas_S = c.Infl_TempGas_B = pressure_temp;
        c.Infl_Power = power;
        if (FW_Level_64())
            c.Infl_Turbo = turbo;
        FAC_DiffPressS_Limits();
        FAC_DiffPressB_Limits();
        FAC_TempGasS_Limits();
        FAC_TempGasB_Limits();
        FAC_Power_Limits();
        Highlight();
        return;
    }
    Set_Through(p->EditFloat_CFG_Fac_ND_DiffPressS, c.Infl_DiffPress_S, pressure_temp);
    Set_Through(p->EditFloat_CFG_Fac_ND_DiffPressB, c.Infl_DiffPress_B, pressure_temp);
    Set_Through(p->EditFloat_CFG_Fac_ND_TempGasS, c.Infl_TempGas_S, pressure_temp);
    Set_Through(p->EditFloat_CFG_Fac_ND_TempGasB, c.Infl_TempGas_B, pressure_temp);
    Set_Through(p->EditFloat_CFG_Fac_ND_Power, c.Infl_Power, power);
    if (FW_Level_64())
        Set_Through(p->EditFloat_CFG_Fac_ND_Turbo, c.Infl_Turbo, turbo);
    Highlight();
}

} // namespace

void FAC_DiffPressS_Limits() { DiffPressS_Limits(Held::Bounded); }
void FAC_DiffPressB_Limits() { DiffPressB_Limits(Held::Bounded); }
void FAC_TempGasS_Limits() { TempGasS_Limits(Held::Bounded); }
void FAC_TempGasB_Limits() { TempGasB_Limits(Held::Bounded); }
void FAC_Power_Limits() { Power_Limits(Held::Bounded); }

void FAC_Numeric_Clear()
{
    Numeric_Set(0, 0, 0);
}

void FAC_Numeric_Default()
{
    Numeric_Set(10, 35, -22);
}

void FAC_DiffPressSupp_Changed()
{
    TSpinEditFloat *edit = Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_DiffPressSupp);
    if (!CFG_Transfer.CFG_Controls_Ready || !edit)
        return;
    std::int32_t n = edit->Position();
    Bound_Change(edit, Config_Object.Supp_DiffPress, n, Built_Range(edit));
    Config_Object.Supp_DiffPress = n;
    FAC_DiffPressS_Limits();
    FAC_DiffPressB_Limits();
    CFG_Param_Changed(146);
    Highlight();
}

void FAC_DiffPressS_Changed()
{
    Changed(Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_DiffPressS), Config_Object.Infl_DiffPress_S, -5, 5, 147,
            FAC_DiffPressS_Limits);
}

void FAC_DiffPressB_Changed()
{
    Changed(Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_DiffPressB), Config_Object.Infl_DiffPress_B, -5, 5, 148,
            FAC_DiffPressB_Limits);
}

void FAC_TempGasSupp_Changed()
{
    TSpinEditFloat *edit = Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_TempGasSupp);
    if (!CFG_Transfer.CFG_Controls_Ready || !edit)
        return;
    std::int32_t n = edit->Position();
    Bound_Change(edit, Config_Object.Supp_TempGas, n, Built_Range(edit));
    Config_Object.Supp_TempGas = n;
    FAC_TempGasS_Limits();
    FAC_TempGasB_Limits();
    CFG_Param_Changed(149);
    Highlight();
}

void FAC_TempGasS_Changed()
{
    Changed(Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_TempGasS), Config_Object.Infl_TempGas_S, -5, 5, 150, [] {},
            &FAC_Numeric_State.TempGas_S);
}

void FAC_TempGasB_Changed()
{
    Changed(Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_TempGasB), Config_Object.Infl_TempGas_B, -5, 5, 151, [] {},
            &FAC_Numeric_State.TempGas_B);
}

void FAC_PowerSupp_Changed()
{
    TSpinEditFloat *edit = Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_PowerSupp);
    if (!CFG_Transfer.CFG_Controls_Ready || !edit)
        return;
    std::int32_t n = edit->Position();
    Bound_Change(edit, Config_Object.Supp_Power, n, Built_Range(edit));
    // The support goes halved: a value set between two the controller reads is the one it reads,
    // shown so (what the edit shows is what goes out, and what a car file of it holds).
    if (const std::int32_t carried = Param_Field_As_Carried(152, &Config_Class::Supp_Power, n);
        n != Config_Object.Supp_Power && carried != n && carried >= edit->MinValue) {
        n = carried;
        const bool ready = CFG_Transfer.CFG_Controls_Ready;
        CFG_Transfer.CFG_Controls_Ready = false;
        edit->Set_Position(n);
        CFG_Transfer.CFG_Controls_Ready = ready;
    }
    Config_Object.Supp_Power = n;
    FAC_Power_Limits();
    CFG_Param_Changed(152);
    Highlight();
}

void FAC_Power_Changed()
{
    Changed(Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_Power), Config_Object.Infl_Power, 0, 5, 153,
            FAC_Power_Limits);
}

void FAC_Turbo_Step()
{
    TSpinEditFloat *edit = Edit(&FAC_ND_Controls::EditFloat_CFG_Fac_ND_Turbo);
    if (edit)
        FAC_Numeric_State.Turbo = Built_Range(edit);
    Changed(edit, Config_Object.Infl_Turbo, -5, 5, 174, [] {}, &FAC_Numeric_State.Turbo);
}

void FAC_Clear_Click()
{
    // In diagram mode the button belongs to the correction curves.
    if (Config_Object.FAC_Diagram_ON)
        return;
    FAC_Numeric_Clear();
}

void FAC_Numeric_Connect()
{
    FAC_ND_Controls *p = Page();
    if (!p || !p->EditFloat_CFG_Fac_ND_DiffPressS || p->EditFloat_CFG_Fac_ND_DiffPressS->property("FAC_Connected").toBool())
        return;
    const std::pair<TSpinEditFloat *, void (*)()> edits[] = {
        {p->EditFloat_CFG_Fac_ND_DiffPressSupp, FAC_DiffPressSupp_Changed},
        {p->EditFloat_CFG_Fac_ND_DiffPressS, FAC_DiffPressS_Changed},
        {p->EditFloat_CFG_Fac_ND_DiffPressB, FAC_DiffPressB_Changed},
        {p->EditFloat_CFG_Fac_ND_TempGasSupp, FAC_TempGasSupp_Changed},
        {p->EditFloat_CFG_Fac_ND_TempGasS, FAC_TempGasS_Changed},
        {p->EditFloat_CFG_Fac_ND_TempGasB, FAC_TempGasB_Changed},
        {p->EditFloat_CFG_Fac_ND_PowerSupp, FAC_PowerSupp_Changed},
        {p->EditFloat_CFG_Fac_ND_Power, FAC_Power_Changed},
        {p->EditFloat_CFG_Fac_ND_Turbo, FAC_Turbo_Step},
    };
    for (const auto &[edit, handler] : edits) {
        if (!edit)
            continue;
        edit->setProperty("FAC_Connected", true);
        QObject::connect(edit, &TSpinEditFloat::OnChange, edit, handler);
        // The spin buttons step with the dead band; a typed value stays as typed.
        TSpinButton *spin = edit->Spin_Button();
        if (!spin)
            continue;
        QObject::disconnect(spin, &TSpinButton::OnUpClick, edit, nullptr);
        QObject::disconnect(spin, &TSpinButton::OnDownClick, edit, nullptr);
        QObject::connect(spin, &TSpinButton::OnUpClick, edit, [edit = edit] {
            FAC_Numeric_State.Spin_Step = true;
            edit->SPF_Step_Up();
            FAC_Numeric_State.Spin_Step = false;
        });
        QObject::connect(spin, &TSpinButton::OnDownClick, edit, [edit = edit] {
            FAC_Numeric_State.Spin_Step = true;
            edit->SPF_Step_Down();
            FAC_Numeric_State.Spin_Step = false;
        });
    }
    if (p->Button_CFG_Fac_Clear)
        QObject::connect(p->Button_CFG_Fac_Clear, &QPushButton::clicked, p->Button_CFG_Fac_Clear, FAC_Clear_Click);
}

void Calibration_Implementation::FAC_Supports_To_Controls()
{
    FAC_ND_Controls *p = Page();
    const Config_Class &c = Config_Object;
    if (p) {
        const bool ready = CFG_Transfer.CFG_Controls_Ready;
        CFG_Transfer.CFG_Controls_Ready = false;
        const std::pair<TSpinEditFloat *, std::int32_t> supports[] = {{p->EditFloat_CFG_Fac_ND_DiffPressSupp, c.Supp_DiffPress},
                                                                      {p->EditFloat_CFG_Fac_ND_TempGasSupp, c.Supp_TempGas},
                                                                      {p->EditFloat_CFG_Fac_ND_PowerSupp, c.Supp_Power}};
        for (const auto &[edit, value] : supports)
            Show_Held(edit, value);
        Show_Held(p->EditFloat_CFG_Fac_ND_Turbo, c.Infl_Turbo);
        CFG_Transfer.CFG_Controls_Ready = ready;
    }
    // The factors as they were read or opened: their ranges follow the supports, but no value held
    // changes that nobody set.
    DiffPressS_Limits(Held::Kept);
    DiffPressB_Limits(Held::Kept);
    TempGasS_Limits(Held::Kept);
    TempGasB_Limits(Held::Kept);
    Power_Limits(Held::Kept);
}

void FAC_Numeric_Fill() { Calibration_Implementation::Instance().FAC_Supports_To_Controls(); }

void Calibration_Implementation::FAC_Factors_To_Controls()
{
    FAC_ND_Controls *p = Page();
    if (!p)
        return;
    const Config_Class &c = Config_Object;
    // Shown, not sent: the edits' change handlers wait while the controls are filled.
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false;
    const std::pair<TSpinEditFloat *, std::int32_t> factors[] = {{p->EditFloat_CFG_Fac_ND_DiffPressB, c.Infl_DiffPress_B},
                                                                 {p->EditFloat_CFG_Fac_ND_DiffPressS, c.Infl_DiffPress_S},
                                                                 {p->EditFloat_CFG_Fac_ND_TempGasB, c.Infl_TempGas_B},
                                                                 {p->EditFloat_CFG_Fac_ND_TempGasS, c.Infl_TempGas_S},
                                                                 {p->EditFloat_CFG_Fac_ND_Power, c.Infl_Power}};
    for (const auto &[edit, value] : factors)
        if (edit)
            edit->Set_Position(value);
    CFG_Transfer.CFG_Controls_Ready = ready;
}

void FAC_Factors_Fill() { Calibration_Implementation::Instance().FAC_Factors_To_Controls(); }
