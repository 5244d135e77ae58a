#include "config/cfg_blow_off.h"

#include "config/cfg_control_table.h"
#include "config/cfg_highlight.h"
#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"

#include <algorithm>

namespace {

using CFG_Control_Values::V;

struct Range
{
    int Lo = 0;
    int Hi = 0;
};

// The blow-off values the pages were filled with (read from the controller or opened), and the
// period last set.
struct Held_Values
{
    int Press_High = 0;
    int Press_Low = 0;
    int Pulse = 0;
    // The period held and what it rests on: the pulse, the group switch and the cylinder count.
    int Period = 0;
    int Period_Pulse = 0;
    bool Group = false;
    int Cylinders = 0;
    // The period last set: the one held, or the user's.
    int Period_Set = 0;
};

Held_Values Held;

// The range the user may set on the edit named `name`, as its row builds it.
Range Built(const char *name)
{
    const CFG_Control_Row *row = CFG_Control_Row_Find(name);
    return row ? Range{row->Min, row->Max} : Range{};
}

// A pressure of the range `built` the user may set: its top lowered to the highest pressure that
// reads back as itself with the MAP setting held (the 10-bit reading saturates: with a high one-bar
// value 4.4 bar goes out as the full-scale reading, which reads as less).
Range Pressure_Range(const char *name)
{
    const Range built = Built(name);
    const qint32 one_bar = Config_Object.Pressure_1_Bar;
    const auto reads_back = [one_bar](int tenths) {
        const qint32 raw = DATA_MAP_To_Raw(10, tenths, one_bar);
        return DATA_MAP_From_Bytes(quint8(raw >> 8), quint8(raw), one_bar) / 10 == tenths;
    };
    for (int top = built.Hi; top >= built.Lo; --top)
        if (reads_back(top))
            return {built.Lo, top};
    return built;
}

// The pulse goes as its half: the user sets even pulses of its range.
Range Pulse_Range()
{
    return Built("EditFloat_CFG_GPG_BO_Pulse");
}

// The edit shows `value` within `range`, reaching `held` beyond it as a step of its own; its handler
// quiet.
void Show(TSpinEditFloat *edit, const Range &range, int held, int value)
{
    if (!edit)
        return;
    edit->SPF_Range_Reaching_Held(range.Lo, range.Hi, held);
    const bool muted = edit->blockSignals(true);
    edit->Set_Position(value);
    edit->blockSignals(muted);
}

// The edit's value as the user set it: the value held as it is, another one within `range` (an
// odd one lowered to even where `even`), shown as it is kept.
int Bounded(TSpinEditFloat *edit, const Range &range, int held, bool even = false)
{
    if (!edit)
        return held;
    int n = V(edit);
    if (n == held)
        return n;
    n = std::clamp(n, range.Lo, range.Hi);
    if (even && n % 2 != 0)
        n = n - 1 >= range.Lo ? n - 1 : n + 1;
    if (n != V(edit))
        Show(edit, range, held, n);
    return n;
}

// ---- The period ------------------------------------------------------------------------------------

// What one step of the period's byte is worth: the cylinder count, or 1 with the full group.
int Period_Grid()
{
    const Config_Class &c = Config_Object;
    return c.Blow_Off_Full_Group_ON || c.Inject_Num <= 0 ? 1 : c.Inject_Num;
}

// The periods the user may set: from the pulse's tenth plus two per cylinder (a whole number of
// cylinders) to the row's top on the byte's grid; the byte's capacity first where the two cross.
Range Period_Range()
{
    const Config_Class &c = Config_Object;
    const Range built = Built("EditFloat_CFG_GPG_BO_Period");
    const int n = c.Inject_Num;
    const int grid = Period_Grid();
    int lo = built.Lo;
    if (n > 0) {
        lo = c.Blow_Off_Gas_Pulse / 10 + 2 * n;
        if (lo % n != 0)
            lo += n - lo % n;
    }
    const int hi = std::max(grid, built.Hi - built.Hi % grid);
    return {std::min(lo, hi), hi};
}

// Whether the pulse, the group switch and the cylinder count are those the period held came with.
bool Period_As_Held()
{
    const Config_Class &c = Config_Object;
    return c.Blow_Off_Gas_Pulse == Held.Period_Pulse && c.Blow_Off_Full_Group_ON == Held.Group
           && c.Inject_Num == Held.Cylinders;
}

// The period that goes out for the period wanted: the one held while all it rests on is as it came,
// else within the limits, on the byte's grid.
int Period_For(int wanted)
{
    if (wanted == Held.Period && Period_As_Held())
        return Held.Period;
    const Range range = Period_Range();
    const int v = std::clamp(wanted, range.Lo, range.Hi);
    return v - v % Period_Grid();
}

// The period shown: the edit stepping by the cylinder count within the limits, reaching the period
// held while it stands.
void Period_Show(int value)
{
    TSpinEditFloat *e = CFG_Pages() ? CFG_Pages()->EditFloat_CFG_GPG_BO_Period : nullptr;
    if (!e)
        return;
    if (Config_Object.Inject_Num > 0)
        e->Increment = Config_Object.Inject_Num;
    const Range range = Period_Range();
    Show(e, range, Period_As_Held() ? Held.Period : range.Lo, value);
}

void Send_170()
{
    CFG_Param_Changed(170);
    CFG_Defaults_Highlight();
}

} // namespace

namespace {

// A pressure changed (the high one, or the low one): stored with the other within their ranges. The
// high stays above the low: one set onto the other moves the other a step away, or where the other
// cannot go, goes back a step itself; the two as they came (equal ones too) stay as they are.
void Press_Changed(bool high)
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    const char *const names[] = {"EditFloat_CFG_GPG_BO_PressL", "EditFloat_CFG_GPG_BO_PressH"};
    TSpinEditFloat *const edits[] = {f.EditFloat_CFG_GPG_BO_PressL, f.EditFloat_CFG_GPG_BO_PressH};
    const int held[] = {Held.Press_Low, Held.Press_High};
    const int me = high ? 1 : 0, other = 1 - me;
    if (!edits[0] || !edits[1])
        return;
    const Range range[] = {Pressure_Range(names[0]), Pressure_Range(names[1])};
    const int n = Bounded(edits[me], range[me], held[me]);
    const int beside = V(edits[other]);
    if (n == beside && !(n == held[me] && beside == held[other])) {
        const int away = high ? -1 : 1;
        const int place = n + away * edits[other]->Increment;
        if (place >= range[other].Lo && place <= range[other].Hi)
            Show(edits[other], range[other], held[other], place);
        else
            Show(edits[me], range[me], held[me], beside - away * edits[me]->Increment);
    }
    Config_Object.Blow_Off_Press_High = V(edits[1]);
    Config_Object.Blow_Off_Press_Low = V(edits[0]);
    Send_170();
}

} // namespace

void CFG_Blow_Off_Press_High_Store()
{
    Press_Changed(true);
}

void CFG_Blow_Off_Press_Low_Store()
{
    Press_Changed(false);
}

void CFG_Blow_Off_Pulse_Store()
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    Config_Object.Blow_Off_Gas_Pulse =
        Bounded(CFG_Pages()->EditFloat_CFG_GPG_BO_Pulse, Pulse_Range(), Held.Pulse, true);
    CFG_Blow_Off_Period_Follow();
}

void CFG_Blow_Off_Period_Store()
{
    if (!Form_Orvix || !CFG_Pages() || !CFG_Pages()->EditFloat_CFG_GPG_BO_Period)
        return;
    const int period = Period_For(V(CFG_Pages()->EditFloat_CFG_GPG_BO_Period));
    Held.Period_Set = period;
    Config_Object.Blow_Off_Gas_Period = period;
    Period_Show(period);
    Send_170();
}

void CFG_Blow_Off_Period_Follow(bool send)
{
    if (!Form_Orvix || !CFG_Pages())
        return;
    const int period = Period_For(Held.Period_Set);
    Config_Object.Blow_Off_Gas_Period = period;
    Period_Show(period);
    if (send)
        Send_170();
}

void EditFloat_CFG_GPG_BO_PressHFill()
{
    Held.Press_High = Config_Object.Blow_Off_Press_High;
    Show(CFG_Pages()->EditFloat_CFG_GPG_BO_PressH, Pressure_Range("EditFloat_CFG_GPG_BO_PressH"), Held.Press_High,
         Held.Press_High);
}

void EditFloat_CFG_GPG_BO_PressLFill()
{
    Held.Press_Low = Config_Object.Blow_Off_Press_Low;
    Show(CFG_Pages()->EditFloat_CFG_GPG_BO_PressL, Pressure_Range("EditFloat_CFG_GPG_BO_PressL"), Held.Press_Low,
         Held.Press_Low);
}

void EditFloat_CFG_GPG_BO_PulseFill()
{
    Held.Pulse = Config_Object.Blow_Off_Gas_Pulse;
    Show(CFG_Pages()->EditFloat_CFG_GPG_BO_Pulse, Pulse_Range(), Held.Pulse, Held.Pulse);
}

void EditFloat_CFG_GPG_BO_PeriodFill()
{
    const Config_Class &c = Config_Object;
    Held.Period_Pulse = c.Blow_Off_Gas_Pulse;
    Held.Group = c.Blow_Off_Full_Group_ON;
    Held.Cylinders = c.Inject_Num;
    // Shown as it goes out: within the byte's capacity, on its grid (a period read is so already).
    const int grid = Period_Grid();
    const int period = std::clamp(c.Blow_Off_Gas_Period, 0, 255 * grid);
    Held.Period = period - period % grid;
    Held.Period_Set = Held.Period;
    Period_Show(Held.Period);
}
