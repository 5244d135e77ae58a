/*
 * Keeps the nine-point petrol-to-gas curve of the calibration diagram and carries out what
 * reshapes it: defaults, pointer drags, arrow keys, enrichment, the car file and a proposal worked
 * out from the learned map. The functions share one CLB_Model, in which petrol and gas are the
 * curve and a factor is gas x 10000 / petrol, derived from it and turned back into gas after a
 * factor drag. A pointer drag runs CLB_Drag_Begin, CLB_Drag_To as often as the pointer moves, then
 * CLB_Drag_End; keys call the same drag steps directly. Gas drags end in CLB_Curve_Accept, which
 * either saves the new gas or puts the saved one back. Factor drags restart from the copies made
 * by CLB_Save_Copies, so those must be fresh before the first step.
 */
#include "calibration/clb_model.h"

#include "core/curves.h"
#include "core/number_routines.h"
#include "core/prm_file.h"
#include "link/calibration_data.h"
#include "link/frame_fields.h"
#include "link/wire_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Half away from zero.
std::int32_t Round_Away(double v)
{
    // An infinity goes to the limit of its own sign; a NaN fails v < 0 and so gives the largest
    // value.
    if (!std::isfinite(v))
        return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    // 2.4 becomes 2.9 and gives 2, while -2.5 becomes -3.0 and gives -3.
    return Real_To_Int(v < 0 ? v - 0.5 : v + 0.5);
}

// Int(x + 0.5): 0.5 added whatever the sign, then truncated.
std::int32_t Int_Half_Up(double v)
{
    // Differs from Round_Away below zero: -2.6 becomes -2.1 and gives -2, where Round_Away gives
    // -3.
    return Real_To_Int(v + 0.5);
}

// True lifts the rule that a dragged inner point's gas must lie between its neighbours' gas, and
// lets CLB_Factor_Respread move an end point's factor past the pivot's.
bool Newer_Neighbours(const CLB_Model &m)
{
    return m.Env.FW_Version_Number > 204 || m.Env.FW_Variant_Flag;
}

// True means the factors need not rise from point to point, so the first and the last cannot be
// taken for the smallest and the largest.
bool Free_Factors(const CLB_Model &m)
{
    return m.Env.FW_Version_Number >= 360 || m.Env.FW_Variant_Flag;
}

// std::clamp needs its lower bound not above its upper one, so Scale.Max must not be negative;
// CLB_Scale_Set keeps to that by ignoring such values.
std::int32_t Clamp_Scale(const CLB_Model &m, std::int32_t v)
{
    return std::clamp(v, 0, m.Scale.Max);
}

// Petrol values p+1..8 stretched or compressed about point p so that point 8 lands on a.
void Petrol_Stretch(CLB_Model &m, int p, std::int32_t a)
{
    CLB_Nine &petrol = m.Points.Petrol;
    const double span = double(petrol[p]) - petrol[8];
    // Points p and 8 at the same petrol time, p = 8 included, give no length to scale by, so
    // nothing moves.
    if (span == 0)
        return;
    // With p at 5000, point 8 at 25000 and a = 15000 the ratio is 0.5, so a point at 15000 goes to
    // 5000 + 0.5 x 10000 = 10000.
    for (int i = p + 1; i < 8; ++i)
        petrol[i] = petrol[p] + Real_To_Int((double(petrol[p]) - a) / span * (double(petrol[i]) - petrol[p]));
    // Set directly, not through the ratio, so rounding cannot keep it off a.
    petrol[8] = a;
}

// The point that stays put while point 8 moves; the points between the two follow. While the idle
// run is checked it is the later of the fixed point and the idle points, so the idle part is not
// bent.
int Pivot_Of_Last(const CLB_Model &m)
{
    const CLB_Diagram_State_Record &d = m.Diagram;
    if (m.Env.Idle_Run_Checked)
        return std::max<int>(d.Fixed_Point, d.Idle_Points);
    return d.Fixed_Point;
}

} // namespace

// The model is built over Calibration_Data on the first call. The language makes that construction
// happen once even when threads race for it, but gives no protection to later changes made through
// the reference.
CLB_Model &CLB()
{
    static CLB_Model model(Calibration_Data);
    return model;
}

// ---- Curve and scale ------------------------------------------------------------------------------

std::int32_t CLB_Default_Offset(int p)
{
    // The offset is the microseconds of gas added at the default points. A position in neither
    // list, negative or above 28 as well, falls through to 2000.
    if (p == 6 || p == 7 || p == 9)
        return 1000;
    if (p == 10 || p == 13 || (p >= 16 && p <= 23) || p == 28)
        return 1500;
    return 2000;
}

// Replaces the whole curve by a straight line, with a flatter part on the last three points when
// lpg_on is false. The saved gas follows, so a drag refused later falls back to this curve and not
// to the one before it.
void CLB_Default_Points(CLB_Model &m, int type_position, bool lpg_on, bool inject_pmc)
{
    m.Diagram.Idle_Points = 2;
    m.Diagram.Last_Point_On_Right = true;
    const std::int32_t c = CLB_Default_Offset(type_position);
    // Slope 23/25 ms per ms and 9/25 above point 5, in whole microseconds: no rounding on the way.
    for (int i = 0; i < 9; ++i) {
        const std::int32_t t = CLB_Default_Petrol_Table[size_t(i)];
        m.Points.Petrol[size_t(i)] = t * 1000;
        // For t = 10 and c = 2000: petrol 10000, gas 23 x 10 x 40 + 2000 = 11200.
        m.Points.Gas[size_t(i)] = 23 * t * 40 + c;
    }
    // Runs after the loop because it builds on the finished gas of point 5, cut to whole
    // thousands. With 13040 there and t = 15 the gas is 9 x 3 x 40 + 13000 = 14080.
    if (!lpg_on)
        for (int i = 6; i < 9; ++i)
            m.Points.Gas[size_t(i)] = 9 * (CLB_Default_Petrol_Table[size_t(i)] - 12) * 40 + m.Points.Gas[5] / 1000 * 1000;
    if (inject_pmc)
        for (std::int32_t &g : m.Points.Gas)
            g -= 1000;
    m.Points.Saved_Gas = m.Points.Gas;
    if (m.Env.Factor_View)
        CLB_Factors_From_Gas(m);
}

namespace {

// factor[i] := gas x 10000 div petrol (0 for petrol 0), factor[0] := factor[1].
CLB_Nine Factors_Of(const CLB_Nine &petrol, const CLB_Nine &gas)
{
    CLB_Nine factor{};
    for (size_t i = 0; i < 9; ++i) {
        const std::int64_t p = petrol[i];
        // 64 bits are needed here, as gas x 10000 passes the 32-bit range from a gas of 214749 on.
        // The quotient is cut towards zero.
        const std::int64_t f = p == 0 ? 0 : std::int64_t(gas[i]) * 10000 / p;
        // A tiny petrol time can still push the quotient out of range: gas 300000 over petrol 1
        // gives 3000000000.
        factor[i] = std::int32_t(std::clamp<std::int64_t>(f, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
    }
    // Point 0's own quotient is dropped, so a change of point 1's factor shows at point 0 as well.
    factor[0] = factor[1];
    return factor;
}

} // namespace

// Brings the factors up to date with the curve and returns the largest quotient, negative ones
// counted as 0. The result takes in point 0's own quotient, which the stored factors do not keep,
// so it can be greater than every factor shown.
std::int32_t CLB_Factors_From_Gas(CLB_Model &m)
{
    std::int32_t largest = 0;
    for (size_t i = 0; i < 9; ++i) {
        const std::int64_t p = m.Points.Petrol[i];
        const std::int64_t f = p == 0 ? 0 : std::int64_t(m.Points.Gas[i]) * 10000 / p;
        largest = std::max(largest, std::int32_t(std::clamp<std::int64_t>(f, 0, std::numeric_limits<std::int32_t>::max())));
    }
    m.Points.Factor = Factors_Of(m.Points.Petrol, m.Points.Gas);
    return largest;
}

// Turns moved factors back into gas. A point counts as moved when its factor differs from the one
// its present gas gives, so the gas array must still hold the values from before the factor edit.
void CLB_Gas_From_Factors(CLB_Model &m)
{
    // Without this comparison unmoved points would lose gas to rounding: gas 10001 at petrol 3000
    // has factor 33336, and 3000 x 33336 / 10000 gives back 10000.
    const CLB_Nine held = Factors_Of(m.Points.Petrol, m.Points.Gas);
    for (size_t i = 0; i < 9; ++i) {
        const std::int64_t p = m.Points.Petrol[i];
        // Unmoved, or at petrol 0 where a factor gives no gas: the gas stays as it is.
        if (m.Points.Factor[i] == held[i] || p == 0)
            continue;
        std::int64_t g = p * m.Points.Factor[i] / 10000;
        if (g > CLB_Gas_Scale) {
            g = CLB_Gas_Scale;
            // The factor is worked out again from the capped gas, so that the two still describe
            // the same point.
            m.Points.Factor[i] = std::int32_t(std::int64_t(CLB_Gas_Scale) * 10000 / p);
        }
        m.Points.Gas[i] = std::int32_t(g);
    }
    m.Points.Saved_Gas = m.Points.Gas;
}

// Values of 0 or less leave the old scale standing, as the conversions to and from pixels and
// CLB_Pick work with this number.
void CLB_Scale_Set(CLB_Model &m, std::int32_t max)
{
    if (max <= 0)
        return;
    m.Scale.Max = max;
    // A top of 25000 gives steps of 2000.
    m.Scale.Step = max * 2 / 25;
}

std::int32_t CLB_Factor_Scale_For(std::int32_t largest)
{
    // Leaves 2000 of headroom above a factor past 25000: 26000 gives a scale of 28000.
    // CLB_Factor_Release_Scale leaves 1000.
    return largest < 25001 ? CLB_Factor_Scale : largest + 2000;
}

// Returns a reference to the selection of the view now shown, so an assignment changes that view's
// selection and leaves the other's alone; -1 stands for no point.
std::int32_t &CLB_Selected(CLB_Model &m)
{
    return m.Env.Factor_View ? m.Diagram.Factor_Selected : m.Diagram.Gas_Selected;
}

// Saved_Gas is what a refused gas edit goes back to; the other two are what each factor drag step
// starts from. The factors must be current when this is called, or a drag would start from stale
// ones.
void CLB_Save_Copies(CLB_Model &m)
{
    m.Points.Saved_Gas = m.Points.Gas;
    m.Points.Saved_Factor = m.Points.Factor;
    m.Points.Saved_Factor_Gas = m.Points.Gas;
}

// Closes a gas edit: one bad value brings back the whole saved gas array, otherwise the new gas
// becomes the saved one. Petrol is not part of the check or of the return, so a petrol time moved
// in the same step stays moved.
bool CLB_Curve_Accept(CLB_Model &m)
{
    bool ok = true;
    for (size_t i = 0; i < 9; ++i) {
        if (m.Points.Gas[i] < 0)
            ok = false;
        // Point 8 may lie on the top, since it can slide along that edge; for the others the top
        // value itself is already too much.
        if (i < 8 && m.Points.Gas[i] >= m.Scale.Max)
            ok = false;
    }
    if (ok)
        m.Points.Saved_Gas = m.Points.Gas;
    else
        m.Points.Gas = m.Points.Saved_Gas;
    return ok;
}

// ---- Coordinates ----------------------------------------------------------------------------------

std::int32_t CLB_Petrol_To_X(const CLB_Model &m, std::int32_t petrol)
{
    // Multiplied as a double before dividing, which avoids a 32-bit overflow and leaves one loss
    // of the fraction, at the end.
    return Real_To_Int(double(petrol) * m.Scale.Plot_Width / CLB_Petrol_Limit);
}

std::int32_t CLB_Value_To_Y(const CLB_Model &m, std::int32_t value)
{
    // Without a scale the values sit on the bottom line, which spares the division by zero.
    if (m.Scale.Max <= 0)
        return m.Scale.Plot_Height;
    // Pixels count downwards: in a plot 400 high with a scale of 25000, the value 0 gives y 400,
    // 12500 gives 200 and 25000 gives 0.
    return m.Scale.Plot_Height - Real_To_Int(double(value) * m.Scale.Plot_Height / m.Scale.Max);
}

std::int32_t CLB_Pressure_To_Y(const CLB_Model &m, std::int32_t kpa)
{
    // Pressure has a fixed scale of its own, 200 kPa over the full height, and does not follow
    // Scale.Max.
    return m.Scale.Plot_Height - Real_To_Int(double(kpa) * m.Scale.Plot_Height / 200);
}

std::int32_t CLB_X_To_Petrol(const CLB_Model &m, std::int32_t x)
{
    if (m.Scale.Plot_Width <= 0)
        return 0;
    return Real_To_Int(double(x) * CLB_Petrol_Limit / m.Scale.Plot_Width);
}

std::int32_t CLB_Y_To_Value(const CLB_Model &m, std::int32_t y)
{
    if (m.Scale.Plot_Height <= 0)
        return 0;
    // Undoes CLB_Value_To_Y up to rounding: y 200 in a plot 400 high with a scale of 25000 gives
    // 12500.
    return Real_To_Int(double(m.Scale.Plot_Height - y) * m.Scale.Max / m.Scale.Plot_Height);
}

// Finds the point near a place given in curve units, not pixels, in the values of the view shown.
// Where two points are both in reach the lower index wins; -1 means none.
int CLB_Pick(const CLB_Model &m, std::int32_t petrol, std::int32_t value)
{
    if (petrol < 0 || petrol > CLB_Petrol_Limit || value < 0 || value > m.Scale.Max)
        return -1;
    if (m.Scale.Plot_Width <= 0 || m.Scale.Plot_Height <= 0)
        return -1;
    // Six pixels turned into curve units, so the reach on the screen stays the same at any plot
    // size: with a width of 600 and a limit of 25000 it is 250.
    const std::int32_t dx = Real_To_Int(6.0 * CLB_Petrol_Limit / m.Scale.Plot_Width);
    const std::int32_t dy = Real_To_Int(6.0 * m.Scale.Max / m.Scale.Plot_Height);
    const CLB_Nine &values = m.Env.Factor_View ? m.Points.Factor : m.Points.Gas;
    const int idle = m.Diagram.Idle_Points;
    for (int i = 0; i < 9; ++i) {
        // These two serve as pivots when the first or the last point is moved during an idle run,
        // so they cannot be picked themselves.
        if (m.Env.Idle_Run_Checked && idle > 0 && (i == idle || i == idle - 1))
            continue;
        if (std::abs(m.Points.Petrol[size_t(i)] - petrol) <= dx && std::abs(values[size_t(i)] - value) <= dy)
            return i;
    }
    return -1;
}

// ---- Gas view -------------------------------------------------------------------------------------

std::int32_t CLB_Snap(std::int32_t v)
{
    // Whole hundreds stay, anything between goes to the fifty in the middle: 12301 and 12399 both
    // give 12350. The remainder has the sign of v, so -30 gives -50.
    const std::int32_t r = v % 100;
    return r == 0 ? v : v - r + (v < 0 ? -50 : 50);
}

namespace {

// A target coordinate of the gas view: snapped, unless it is the drag origin's own, which a point
// keeps as it is along the axis it was not moved on.
std::int32_t Snap_Target(std::int32_t v, std::int32_t origin)
{
    // A point at 12340 dragged only upwards keeps petrol 12340, where snapping would shift it to
    // 12350.
    return v == origin ? v : CLB_Snap(v);
}

} // namespace

// Moves the gas of points from..to so that point end heads for a while the pivot p stays where it
// is. The points keep their share of the gas distance to p; when p and end are almost level there
// are no useful shares, and the points are laid on a straight line over petrol instead. The caller
// still has to run CLB_Curve_Accept.
void CLB_Gas_Respread(CLB_Model &m, std::int32_t a, int end, int p, int from, int to)
{
    CLB_Nine &gas = m.Points.Gas;
    const CLB_Nine &petrol = m.Points.Petrol;
    // A pivot at the very end gives an empty range, for example p = 8 with from = 9, and then
    // nothing moves.
    if (p < 0 || p > 8 || from < 0 || to > 8 || from > to)
        return;
    std::int32_t d = gas[size_t(p)] - gas[size_t(end)];
    // A difference under 40 counts as level: dividing by it would blow small differences up into
    // large jumps.
    if (std::abs(d) < 40)
        d = 0;
    const std::int32_t gp = gas[size_t(p)];
    if (d != 0) {
        // With p at 5000, end at 15000 and a = 20000 the ratio is -15000 / -10000 = 1.5, so a
        // point at 9000 goes to 5000 + 1.5 x 4000 = 11000.
        const double ratio = (double(gp) - a) / d;
        for (int i = from; i <= to; ++i)
            gas[size_t(i)] = Clamp_Scale(m, gp - Round_Away(ratio * (double(gp) - gas[size_t(i)])));
        return;
    }
    // The slope is measured to the end point's place in the default table, not to the petrol time
    // it has now.
    const double run = double(CLB_Default_Petrol_Table[size_t(end)]) * 1000 - petrol[size_t(p)];
    if (run == 0)
        return;
    const double s = (double(a) - gp) / run;
    for (int i = from; i <= to; ++i) {
        std::int32_t v;
        // For the first point a counts as the gas at petrol 0 and the line rises from there; point
        // 0 itself takes a exactly.
        if (end == 0)
            v = i == 0 ? a : a + Int_Half_Up(s * petrol[size_t(i)]);
        else
            v = gp + Int_Half_Up(s * (double(petrol[size_t(i)]) - petrol[size_t(p)]));
        gas[size_t(i)] = Clamp_Scale(m, v);
    }
}

// Slides point 8 along the top and right edges with one coordinate. Below CLB_Petrol_Limit, a is a
// petrol time on the top edge; beyond it, the excess is how far the gas lies under the top on the
// right edge. With limit and scale at 25000, a = 24000 is petrol 24000 at the top and a = 26000 is
// gas 24000 at the right.
void CLB_Last_Point_Move(CLB_Model &m, std::int32_t a, int p)
{
    CLB_Nine &gas = m.Points.Gas;
    // From the right edge the call ignores a: it lifts point 8 to the top and clears the flag. A
    // caller that wants a place on the top edge therefore calls twice, as Last_Point_Key does.
    if (m.Diagram.Last_Point_On_Right) {
        m.Diagram.Last_Point_On_Right = false;
        CLB_Gas_Respread(m, m.Scale.Max, 8, p, p + 1, 8);
        CLB_Curve_Accept(m);
        return;
    }
    if (a < CLB_Petrol_Limit) {
        // Along the top edge the last point goes no further left than 10000; such a step changes
        // nothing.
        if (a < 10000)
            return;
        // Petrol moves only once the gas is at the top. Otherwise this call just brings the gas
        // there, and a later one moves the petrol.
        if (gas[8] == m.Scale.Max) {
            Petrol_Stretch(m, p, a);
            return;
        }
        CLB_Gas_Respread(m, m.Scale.Max, 8, p, p + 1, 8);
        CLB_Curve_Accept(m);
        return;
    }
    m.Diagram.Last_Point_On_Right = true;
    // Petrol goes first because CLB_Gas_Respread reads the petrol times when pivot and last point
    // are almost level.
    Petrol_Stretch(m, p, CLB_Petrol_Limit);
    CLB_Gas_Respread(m, m.Scale.Max + CLB_Petrol_Limit - a, 8, p, p + 1, 8);
    CLB_Curve_Accept(m);
}

// Carries out one step of a gas-view drag. Point 0 shifts or tilts the curve below its pivot,
// point 8 slides along its edge, and an inner point moves on its own within its neighbours.
void CLB_Gas_Drag(CLB_Model &m, std::int32_t x, std::int32_t y)
{
    const int n = m.Diagram.Gas_Selected;
    if (n < 0 || n > 8 || !m.Diagram.Drag_Active)
        return;
    x = Snap_Target(x, m.Diagram.Origin_Petrol);
    y = Snap_Target(y, m.Diagram.Origin_Value);
    CLB_Nine &gas = m.Points.Gas;
    CLB_Nine &petrol = m.Points.Petrol;
    // An accepted step becomes the saved gas, so each step builds on the last accepted one and u
    // below is the change since then, not since the press.
    gas = m.Points.Saved_Gas;
    const std::int32_t scale = m.Scale.Max;
    if (n == 0) {
        // The pivot of point 0. It may come out as 0 or, with no idle points, as -1; both mean
        // that there is no pivot.
        const int t = m.Env.Idle_Run_Checked ? m.Diagram.Idle_Points - 1 : m.Diagram.Fixed_Point;
        const std::int32_t u = y - gas[0];
        // Asks whether point 8 would stay under the top if it moved by the same amount as point 0.
        if (gas[8] + u < scale) {
            if (m.Diagram.Last_Point_On_Right) {
                // Without a pivot the whole curve shifts by u; with one, just the points below the
                // pivot tilt.
                if (t <= 0)
                    for (std::int32_t &g : gas)
                        g += u;
                else
                    CLB_Gas_Respread(m, y, 0, t, 0, t - 1);
            } else if (t > 0) {
                CLB_Gas_Respread(m, y, 0, t, 0, t - 1);
            } else {
                // Point 8 is on the top edge and cannot sink, so it slides sideways instead: with
                // u = -500 it goes from petrol 20000 to 20500. The points below are then spread
                // between it and point 0.
                CLB_Last_Point_Move(m, petrol[8] - u, 0);
                CLB_Gas_Respread(m, y, 0, 8, 0, 7);
            }
        } else if (m.Diagram.Last_Point_On_Right) {
            // The step that would carry point 8 over the top only puts it at the top and clears
            // the flag. Point 0 itself does not take y in this step.
            CLB_Last_Point_Move(m, CLB_Petrol_Limit, std::max(t, 0));
        } else if (t <= 0) {
            // Moving point 0 up slides point 8 to the left, which ends at petrol 10000.
            if (petrol[8] - u > 10000) {
                CLB_Last_Point_Move(m, petrol[8] - u, 0);
                CLB_Gas_Respread(m, y, 0, 8, 0, 7);
            }
        } else {
            CLB_Gas_Respread(m, y, 0, t, 0, t - 1);
        }
    } else if (n == 8) {
        const int t = Pivot_Of_Last(m);
        if (m.Diagram.Last_Point_On_Right) {
            if (y < scale)
                CLB_Gas_Respread(m, y, 8, t, t + 1, 8);
            else
                CLB_Last_Point_Move(m, CLB_Petrol_Limit, t);
        } else if (x > 10000 && x > petrol[size_t(t)] + 100) {
            // More than 100 must remain between pivot and last point, or the petrol times between
            // them would be squeezed together or turned round.
            CLB_Last_Point_Move(m, x, t);
        }
    } else if (petrol[size_t(n - 1)] < x && x < petrol[size_t(n + 1)]
               && (Newer_Neighbours(m) || (gas[size_t(n - 1)] < y && y < gas[size_t(n + 1)]))) {
        // Petrol strictly between the neighbours keeps the times rising and distinct. Gas between
        // the neighbours is asked for only when Newer_Neighbours is false. A step that fails
        // leaves the point at its last accepted place.
        petrol[size_t(n)] = x;
        gas[size_t(n)] = y;
    }
    CLB_Curve_Accept(m);
}

void CLB_Gas_Drag_Outside(CLB_Model &m, std::int32_t x, std::int32_t y)
{
    // Only point 8 can follow the pointer out of the plot, and only past the top or the right
    // edge.
    if (m.Diagram.Gas_Selected != 8 || !m.Diagram.Drag_Active || x < 0 || y < 0)
        return;
    // Comes to the same point as Pivot_Of_Last: the later of the two during an idle run.
    const int pivot = m.Env.Idle_Run_Checked && m.Diagram.Idle_Points >= m.Diagram.Fixed_Point ? m.Diagram.Idle_Points
                                                                                                : m.Diagram.Fixed_Point;
    m.Points.Gas = m.Points.Saved_Gas;
    if (y >= m.Scale.Max && x < CLB_Petrol_Limit) {
        // The first call leaves the right edge and the second applies the petrol time, as one call
        // cannot do both.
        if (m.Diagram.Last_Point_On_Right)
            CLB_Last_Point_Move(m, CLB_Petrol_Limit, pivot);
        CLB_Last_Point_Move(m, std::max(Snap_Target(x, m.Diagram.Origin_Petrol), 10000), pivot);
    } else if (x >= CLB_Petrol_Limit && y < m.Scale.Max) {
        // The coordinate is chosen so that the gas comes out as y: with limit, scale and gas at
        // 25000 and y = 23000 it is 27000, and 25000 + 25000 - 27000 = 23000.
        if (!m.Diagram.Last_Point_On_Right)
            CLB_Last_Point_Move(m, CLB_Petrol_Limit + m.Points.Gas[8] - std::max(Snap_Target(y, m.Diagram.Origin_Value), 0), pivot);
        else
            CLB_Gas_Respread(m, Snap_Target(y, m.Diagram.Origin_Value), 8, pivot, pivot + 1, 8);
    } else if (m.Diagram.Last_Point_On_Right) {
        // Past both edges at once: point 8 goes to the corner.
        CLB_Last_Point_Move(m, CLB_Petrol_Limit, pivot);
    }
    CLB_Curve_Accept(m);
}

// ---- Factor view ----------------------------------------------------------------------------------

void CLB_Factor_Respread(CLB_Model &m, std::int32_t a, int end, int p, int from, int to)
{
    // Does for factors what CLB_Gas_Respread does for gas, but the level case needs exact equality
    // with the pivot and not a difference under 40.
    CLB_Nine &f = m.Points.Factor;
    const CLB_Nine &petrol = m.Points.Petrol;
    if (p < 0 || p > 8 || from < 0 || to > 8 || from > to)
        return;
    const bool newer = Newer_Neighbours(m);
    const std::int32_t e = f[size_t(p)];
    // Here the factors have to rise along the curve, so the first may not go above the pivot nor
    // the last below it.
    if (!newer && ((end == 0 && a > e) || (end == 8 && a < e)))
        return;
    const auto put = [&](int i, double v) {
        // A value off the scale is dropped and not clamped: that point keeps its factor while the
        // others in the range move.
        if (!std::isfinite(v) || v < 0 || v > m.Scale.Max)
            return;
        f[size_t(i)] = std::int32_t(v);
    };
    const std::int32_t fe = f[size_t(end)];
    if (fe == e && newer) {
        if (a == 0)
            return;
        const double s = (double(e) - a) / a;
        for (int i = from; i <= to; ++i)
            if (f[size_t(i)] == e)
                put(i, Real_To_Int(s * petrol[size_t(i)] / 25 + e));
        return;
    }
    if (fe == e) {
        if (end == 0) {
            if (petrol[size_t(p)] == 0)
                return;
            // A line from a at petrol 0 to e at the pivot: with a = 10000, e = 12000 and the pivot
            // at petrol 10000 the slope is 0.2, so a point at petrol 5000 gets 11000.
            const double s = (double(e) - a) / petrol[size_t(p)];
            for (int i = from; i <= to; ++i)
                put(i, i == 0 ? a : a + Int_Half_Up(s * petrol[size_t(i)]));
        } else {
            const double run = double(CLB_Petrol_Limit) - petrol[size_t(p)];
            if (run == 0)
                return;
            // The line runs from the pivot and reaches a at the petrol limit, wherever point 8
            // lies.
            const double s = (double(a) - e) / run;
            for (int i = from; i <= to; ++i)
                put(i, e + Int_Half_Up(s * (double(petrol[size_t(i)]) - petrol[size_t(p)])));
        }
        return;
    }
    // The level cases have returned by now, so the divisor is not 0. With e = 10000, fe = 14000
    // and a = 12000 the ratio is 0.5, and a point at 12000 goes to 11000.
    const double s = (double(e) - a) / (double(e) - fe);
    for (int i = from; i <= to; ++i)
        put(i, e - Round_Away(s * (double(e) - f[size_t(i)])));
}

// Carries out one step of a factor-view drag. Unlike the gas drag it starts each time from the
// factors and gas saved by CLB_Save_Copies, so steps do not add up; the result is turned into gas
// at the end.
void CLB_Factor_Drag(CLB_Model &m, std::int32_t x, std::int32_t v)
{
    const int n = m.Diagram.Factor_Selected;
    if (n < 0 || n > 8 || !m.Diagram.Drag_Active)
        return;
    const auto step = [](std::int32_t origin, std::int32_t target) {
        const std::int32_t d = target - origin;
        // Moves the origin towards the pointer in whole fifties: from 10020 to a pointer at 10133
        // the distance 113 counts as 100, giving 10120. Less than 50 leaves it in place.
        if (std::abs(d) < 50)
            return origin;
        const std::int32_t whole = std::abs(d) - std::abs(d) % 50;
        return d > 0 ? origin + whole : origin - whole;
    };
    // The origin is written back, so the next step measures from the place reached and not from
    // the press.
    x = m.Diagram.Origin_Petrol = step(m.Diagram.Origin_Petrol, x);
    v = m.Diagram.Origin_Value = step(m.Diagram.Origin_Value, v);
    CLB_Nine &f = m.Points.Factor;
    CLB_Nine &petrol = m.Points.Petrol;
    f = m.Points.Saved_Factor;
    m.Points.Gas = m.Points.Saved_Factor_Gas; // the points this step leaves alone keep their gas
    const bool free = Free_Factors(m);
    // Where the factors have to rise, the first and the last are taken as the extremes; otherwise
    // all nine are searched.
    const std::int32_t lo = free ? *std::min_element(f.begin(), f.end()) : f[0];
    const std::int32_t hi = free ? *std::max_element(f.begin(), f.end()) : f[8];
    const int fixed = m.Diagram.Fixed_Point;
    const int idle = m.Diagram.Idle_Points;
    if (n == 0) {
        const std::int32_t w = v - f[0];
        // Tests the shift for the whole curve at once, in 64 bits so that the sums cannot
        // overflow.
        const bool fits = std::int64_t(lo) + w >= 0 && std::int64_t(hi) + w <= m.Scale.Max;
        if (fits && fixed == 0 && !m.Env.Idle_Run_Checked) {
            for (std::int32_t &k : f)
                k += w;
        } else if (fits && m.Env.Idle_Run_Checked) {
            // The idle point is the pivot when the fixed point lies at or beyond it, and the point
            // before it when none is fixed. With a fixed point inside the idle part nothing moves.
            if (fixed >= idle && idle > 0)
                CLB_Factor_Respread(m, v, 0, idle, 0, idle - 1);
            else if (fixed == 0 && idle > 1)
                CLB_Factor_Respread(m, v, 0, idle - 1, 0, idle - 2);
        } else if (fits && fixed > 0) {
            CLB_Factor_Respread(m, v, 0, fixed, 0, fixed - 1);
        }
    } else if (n == 8) {
        const int pivot = m.Env.Idle_Run_Checked && idle >= fixed ? idle : fixed;
        CLB_Factor_Respread(m, v, 8, pivot, pivot + 1, 8);
    } else if (petrol[size_t(n - 1)] < x && x < petrol[size_t(n + 1)] && v >= 0 && v <= m.Scale.Max
               && (free || (f[size_t(n - 1)] < v && v < f[size_t(n + 1)]))) {
        petrol[size_t(n)] = x;
        f[size_t(n)] = v;
    }
    // Also runs after a refused step: factors and gas are then the saved ones.
    CLB_Gas_From_Factors(m);
}

// ---- Drag by the pointer --------------------------------------------------------------------------

void CLB_Drag_Begin(CLB_Model &m)
{
    // Keeps the curve as the press finds it, for CLB_Drag_To to go back to and CLB_Drag_End to
    // compare with. It neither sets Drag_Active nor makes the saved copies, and the drag steps
    // rely on both.
    CLB_Drag_Start_Record &s = m.Drag_Start;
    s.Taken = true;
    s.Petrol = m.Points.Petrol;
    s.Gas = m.Points.Gas;
    s.Factor = m.Points.Factor;
    s.Last_Point_On_Right = m.Diagram.Last_Point_On_Right;
    s.Point = CLB_Selected(m);
    if (s.Point < 0 || s.Point > 8) {
        // Taken stays true with no point chosen: CLB_Drag_To then does nothing, while CLB_Drag_End
        // still closes the drag.
        s.Point = -1;
        return;
    }
    s.Point_Petrol = m.Points.Petrol[size_t(s.Point)];
    s.Point_Value = (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(s.Point)];
    m.Diagram.Origin_Petrol = s.Point_Petrol;
    m.Diagram.Origin_Value = s.Point_Value;
}

// Point 0 moves in value alone, an inner point both ways, and point 8 along the edge it is on; in
// the factor view point 8 moves in value alone.
CLB_Axes CLB_Drag_Axes(const CLB_Model &m, int n)
{
    if (n < 0 || n > 8)
        return {};
    if (n == 0)
        return {false, true};
    if (n == 8) {
        // During a drag the edge held at the press decides. Point 8 can change edges on the way,
        // and its free axis must not switch under the pointer.
        const bool on_right = m.Drag_Start.Taken ? m.Drag_Start.Last_Point_On_Right : m.Diagram.Last_Point_On_Right;
        if (m.Env.Factor_View || on_right)
            return {false, true};
        return {true, false};
    }
    return {true, true};
}

void CLB_Drag_To(CLB_Model &m, std::int32_t petrol, std::int32_t value, CLB_Axes moved)
{
    const CLB_Drag_Start_Record &s = m.Drag_Start;
    const int n = CLB_Selected(m);
    // A selection changed since the press ends the effect of the drag, as the recorded start
    // belongs to another point.
    if (!s.Taken || n < 0 || n != s.Point || !m.Diagram.Drag_Active)
        return;
    const CLB_Axes can = CLB_Drag_Axes(m, n);
    moved.Petrol = moved.Petrol && can.Petrol;
    moved.Value = moved.Value && can.Value;
    if (!moved.Petrol && !moved.Value) {
        // Back where the press found it, or moved only where it cannot go: the curve as it was.
        m.Points.Petrol = s.Petrol;
        m.Points.Gas = s.Gas;
        m.Points.Factor = s.Factor;
        m.Diagram.Last_Point_On_Right = s.Last_Point_On_Right;
        m.Diagram.Origin_Petrol = s.Point_Petrol;
        m.Diagram.Origin_Value = s.Point_Value;
        // The saved copies must go back too, or the next gas step would restore the last accepted
        // curve instead of this one.
        CLB_Save_Copies(m);
        return;
    }
    // An axis that was not moved takes the press's own value, which equals the origin and so
    // passes Snap_Target unchanged.
    const std::int32_t x = moved.Petrol ? petrol : s.Point_Petrol;
    const std::int32_t y = moved.Value ? value : s.Point_Value;
    const bool inside = x >= 0 && x <= CLB_Petrol_Limit && y >= 0 && y <= m.Scale.Max;
    if (m.Env.Factor_View) {
        // Outside the plot the factor view keeps its last step; only the gas view can follow the
        // pointer there.
        if (inside)
            CLB_Factor_Drag(m, x, y);
        return;
    }
    // The gas view snaps the pointer's coordinates and keeps the press's: its origin is the press's place.
    m.Diagram.Origin_Petrol = s.Point_Petrol;
    m.Diagram.Origin_Value = s.Point_Value;
    if (inside)
        CLB_Gas_Drag(m, x, y);
    else
        CLB_Gas_Drag_Outside(m, x, y);
}

// Tells whether the drag changed the curve. Factors are not compared, since their changes reach
// the gas; a second call without a new press returns false.
bool CLB_Drag_End(CLB_Model &m)
{
    CLB_Drag_Start_Record &s = m.Drag_Start;
    if (!s.Taken)
        return false;
    s.Taken = false;
    s.Point = -1;
    return m.Points.Petrol != s.Petrol || m.Points.Gas != s.Gas;
}

void CLB_Factor_Release_Scale(CLB_Model &m)
{
    // Point 0 is left out of the search. A largest factor of 31000, when above CLB_Factor_Scale,
    // sets the scale to 32000.
    const std::int32_t largest = *std::max_element(m.Points.Factor.begin() + 1, m.Points.Factor.end());
    CLB_Scale_Set(m, largest <= CLB_Factor_Scale ? CLB_Factor_Scale : largest + 1000);
}

// ---- Keys -----------------------------------------------------------------------------------------

void CLB_Key_Select(CLB_Model &m, std::uint16_t key)
{
    int digit = -1;
    // Takes the digits of the top row and of the number pad, whose key codes are 96 to 105. A 9 is
    // turned away below, as the points end at 8.
    if (key >= '0' && key <= '9')
        digit = key - '0';
    else if (key >= 96 && key <= 105)
        digit = key - 96;
    if (digit < 0 || digit > 8)
        return;
    std::int32_t &selected = CLB_Selected(m);
    // The same digit again lets the point go and ends keyboard mode.
    if (selected == digit) {
        selected = -1;
        m.Diagram.Keyboard_Mode = false;
        m.Diagram.Drag_Active = false;
        return;
    }
    selected = digit;
    m.Diagram.Keyboard_Mode = true;
    // Must come before the copies are saved, or they would hold factors from an older curve.
    if (m.Env.Factor_View)
        CLB_Factors_From_Gas(m);
    CLB_Save_Copies(m);
    m.Diagram.Origin_Petrol = m.Points.Petrol[size_t(digit)];
    m.Diagram.Origin_Value = (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(digit)];
}

namespace {

// Moves point 8 by one arrow key in the gas view. On the top or right edge all four keys slide it
// along that edge, round the corner where needed; elsewhere they move it in their own direction.
bool Last_Point_Key(CLB_Model &m, std::uint16_t key)
{
    CLB_Nine &gas = m.Points.Gas;
    CLB_Nine &petrol = m.Points.Petrol;
    const std::int32_t scale = m.Scale.Max;
    const int pivot = Pivot_Of_Last(m);
    const bool back = key == 37 || key == 38; // Left, Up
    if (gas[8] >= scale) {
        // Along the top edge: Left and Up go left, Right and Down right; past 25000 onto the right edge.
        m.Diagram.Last_Point_On_Right = false;
        // From 24980 a step right gives 25030, which CLB_Last_Point_Move reads as 30 below the top
        // on the right edge, with the limit at 25000.
        CLB_Last_Point_Move(m, petrol[8] + (back ? -50 : 50), pivot);
        return true;
    }
    if (petrol[8] >= CLB_Petrol_Limit) {
        // Along the right edge: Left and Up go up, Right and Down down; past the scale onto the top edge.
        m.Diagram.Last_Point_On_Right = true;
        const std::int32_t g = gas[8] + (back ? 50 : -50);
        if (g >= scale) {
            // Two calls are needed: the first takes point 8 to the corner and clears the flag, the
            // second moves it 50 to the left.
            CLB_Last_Point_Move(m, CLB_Petrol_Limit, pivot);
            CLB_Last_Point_Move(m, CLB_Petrol_Limit - 50, pivot);
        } else {
            CLB_Gas_Respread(m, std::max(g, 0), 8, pivot, pivot + 1, 8);
            CLB_Curve_Accept(m);
        }
        return true;
    }
    // Inside the plot: the move as any point, past an edge onto that edge.
    std::int32_t x = petrol[8], y = gas[8];
    switch (key) {
    case 37: x -= 50; break;
    case 39: x += 50; break;
    case 38: y += 50; break;
    default: y -= 50; break;
    }
    if (y >= scale) {
        m.Diagram.Last_Point_On_Right = false;
        CLB_Gas_Respread(m, scale, 8, pivot, pivot + 1, 8);
        // The step to the left follows only when the curve with its last point at the top is
        // accepted; if it is refused, the gas is back as it was and petrol is untouched.
        if (CLB_Curve_Accept(m))
            CLB_Last_Point_Move(m, petrol[8] - 50, pivot);
        return true;
    }
    if (x > CLB_Petrol_Limit) {
        m.Diagram.Last_Point_On_Right = false;
        gas[8] = scale; // momentarily on the corner
        // Only Right leads here. The coordinate makes the gas come out as y - 50, so from 15000
        // the point arrives on the right edge at 14950.
        CLB_Last_Point_Move(m, CLB_Petrol_Limit + scale - (y - 50), pivot);
        return true;
    }
    // Kept at least 1 to the right of point 7, so the petrol times go on rising.
    petrol[8] = std::max(x, petrol[7] + 1);
    CLB_Gas_Respread(m, std::max(y, 0), 8, pivot, pivot + 1, 8);
    CLB_Curve_Accept(m);
    return true;
}

} // namespace

// Moves the selected point by one arrow key, by way of the same steps as a pointer drag. It
// returns true once the key is taken, even when the curve refuses the move.
bool CLB_Key_Move(CLB_Model &m, std::uint16_t key)
{
    if (key < 37 || key > 40 || !m.Diagram.Keyboard_Mode)
        return false;
    const int n = CLB_Selected(m);
    if (n < 0 || n > 8)
        return false;
    // The drag steps do nothing without this flag.
    m.Diagram.Drag_Active = true;
    if (m.Env.Factor_View) {
        CLB_Factors_From_Gas(m);
        CLB_Save_Copies(m);
        std::int32_t x = m.Points.Petrol[size_t(n)], v = m.Points.Factor[size_t(n)];
        // With the origin on the point itself, a move of 50 is just enough to pass the threshold
        // in CLB_Factor_Drag.
        m.Diagram.Origin_Petrol = x;
        m.Diagram.Origin_Value = v;
        switch (key) {
        case 37: x -= 50; break;
        case 39: x += 50; break;
        case 38: v += 100; break;
        default: v -= 100; break;
        }
        CLB_Factor_Drag(m, x, v);
        return true;
    }
    CLB_Save_Copies(m);
    if (n == 8)
        return Last_Point_Key(m, key);
    std::int32_t x = m.Points.Petrol[size_t(n)], y = m.Points.Gas[size_t(n)];
    m.Diagram.Origin_Petrol = x; // each key moves the point from where it is, along one axis
    m.Diagram.Origin_Value = y;
    switch (key) {
    case 37: x -= 50; break;
    case 39: x += 50; break;
    case 38: y += 50; break;
    default: y -= 50; break;
    }
    // Snapping applies to the moved axis: Right at 12340 asks for 12390 and lands on 12350, and
    // the next press gives 12400.
    CLB_Gas_Drag(m, x, y);
    return true;
}

// A quick left click on the fixed point frees it, and another kind of click on one of the points 1
// to 7 fixes that one. Any other click just turns fixed mode on, so points 0 and 8 do not become
// fixed here.
void CLB_Fixed_Point_Click(CLB_Model &m, int p, bool quick_left)
{
    CLB_Diagram_State_Record &d = m.Diagram;
    if (quick_left && p == d.Fixed_Point && p > 0) {
        d.Fixed_Point = 0;
        d.Fixed_Mode = false;
    } else if (!quick_left && p >= 1 && p <= 7 && p != d.Fixed_Point) {
        d.Fixed_Point = p;
        d.Fixed_Mode = true;
    } else {
        d.Fixed_Mode = true;
    }
    // The pivot may have changed, so a selection or drag begun with the old one is dropped.
    d.Gas_Selected = -1;
    d.Factor_Selected = -1;
    d.Drag_Active = false;
    d.Right_Click = false;
}

// ---- Enrichment and readouts ----------------------------------------------------------------------

int CLB_Nearest_Point(const CLB_Model &m, std::int32_t mls)
{
    // mls counts in units of 100 microseconds: 85 stands for a petrol time of 8500.
    const std::int64_t target = std::int64_t(mls) * 100;
    int best = 0;
    std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 9; ++i) {
        const std::int64_t d = std::llabs(m.Points.Petrol[size_t(i)] - target);
        // Strictly less, so of two points equally near the lower one is taken.
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

bool CLB_Enrich_Point(CLB_Model &m, std::int32_t mls, bool enrichment_on, std::int32_t inject_range_ms)
{
    const int i = CLB_Nearest_Point(m, mls);
    // The first and last points cannot carry the enrichment; from here on i - 1 exists and 8 - i
    // is at least 1.
    if (i == 0 || i > 7)
        return false;
    CLB_Nine &petrol = m.Points.Petrol;
    CLB_Nine &gas = m.Points.Gas;
    // Done while Fixed_Point still names the earlier point, as the next line overwrites it.
    if (m.Diagram.Fixed_Point > 0)
        Curve_Rescale_From(petrol, gas, m.Diagram.Fixed_Point, 0, m.Scale.Max);
    m.Diagram.Fixed_Point = i;
    if (enrichment_on) {
        const std::int32_t old = petrol[size_t(i)];
        petrol[size_t(i)] = mls * 100;
        const std::int32_t g = Curve_Point_Map(petrol, gas, i);
        // The new point counts only if its gas stays more than 100 under the top and below the
        // injection range; otherwise the old petrol time comes back and the gas stays.
        if (g < m.Scale.Max - 100 && std::int64_t(g) < std::int64_t(inject_range_ms) * 1000)
            gas[size_t(i)] = g;
        else
            petrol[size_t(i)] = old;
        for (int k = i + 1; k < 9; ++k)
            gas[size_t(k)] = gas[size_t(i)];
        if (petrol[8] < CLB_Petrol_Limit)
            petrol[8] = CLB_Petrol_Limit;
        // Spaces the points after i evenly: with i = 5 at 10000 and the last at 25000 the step is
        // 5000, giving 15000 and 20000.
        const std::int32_t step = (petrol[8] - petrol[size_t(i)]) / (8 - i);
        for (int k = i + 1; k < 8; ++k)
            petrol[size_t(k)] = petrol[size_t(i)] + step * (k - i);
    } else {
        const std::int32_t base = petrol[size_t(i - 1)];
        // Point i itself is spread as well, hence 9 - i: with i = 5, point 4 at 9000 and the last
        // at 25000 the step is 4000, giving 13000, 17000 and 21000.
        const std::int32_t step = (petrol[8] - base) / (9 - i);
        for (int k = i; k < 8; ++k)
            petrol[size_t(k)] = base + step * (k - i + 1);
        for (int k = i; k < 8; ++k)
            gas[size_t(k)] = Curve_Point_Map(petrol, gas, k);
        m.Diagram.Fixed_Point = 0;
    }
    m.Points.Saved_Gas = gas;
    return true;
}

std::int32_t CLB_Max_RPM_Constant(int injection_kind, bool pair_gas)
{
    switch (injection_kind) {
    case 0: return 120000000;
    // Group injection without pair gas reads as any other kind: the larger constant would show
    // ten times the speed the engine can turn.
    case 1: return pair_gas ? 60000000 : 30000000;
    default: return 30000000;
    }
}

// To be called once the received curve is in the points: the edge flag, the fixed point, the saved
// gas and the factors are all derived from it.
void CLB_Curve_Received(CLB_Model &m, bool enrichment_on, std::int32_t mls)
{
    m.Diagram.Gas_Selected = -1;
    m.Diagram.Factor_Selected = -1;
    m.Drag_Start.Taken = false; // a held point is let go: the curve is the controller's now
    m.Drag_Start.Point = -1;
    m.Diagram.Last_Point_On_Right = m.Points.Petrol[8] >= CLB_Petrol_Limit;
    m.Diagram.Fixed_Point = enrichment_on ? CLB_Nearest_Point(m, mls) : 0;
    // CLB_Nearest_Point can return 8, which cannot be a fixed point; 0 stands for none.
    if (m.Diagram.Fixed_Point > 7)
        m.Diagram.Fixed_Point = 0;
    m.Points.Saved_Gas = m.Points.Gas;
    if (m.Env.Factor_View)
        CLB_Factors_From_Gas(m);
}

// ---- Car file -------------------------------------------------------------------------------------

namespace {

void Put(const QString &key, std::int32_t value)
{
    PRM_Delete(key);
    PRM_Set_Text(key, QString::number(value));
}

// A number counts only when it fits an unsigned 16-bit word; anything else reads as if the key
// were absent.
std::optional<std::int32_t> Count(const QString &key)
{
    const std::optional<qint32> v = PRM_Get_Integer(key);
    if (!v || *v < 0 || *v > 65535)
        return std::nullopt;
    return *v;
}

} // namespace

void CLB_Mass_Save(const CLB_Model &m, const std::int32_t *map_gas, const std::int32_t *map_petrol, int count)
{
    for (int n = 0; n < 9; ++n) {
        Put(QStringLiteral("CLB_GasP_Mass_") + QString::number(n), m.Points.Gas[size_t(n)]);
        Put(QStringLiteral("CLB_PetP_Mass_") + QString::number(n), m.Points.Petrol[size_t(n)]);
    }
    for (int n = 1; n <= count; ++n) {
        const QString gas_key = QStringLiteral("MAP_Gas_") + QString::number(n);
        const QString petrol_key = QStringLiteral("MAP_Petrol_") + QString::number(n);
        PRM_Delete(gas_key);
        // A map value of 0 is stored as no key at all, and CLB_Mass_Load reads a missing key back
        // as 0.
        if (map_gas[n - 1] != 0)
            PRM_Set_Text(gas_key, QString::number(map_gas[n - 1]));
        PRM_Delete(petrol_key);
        if (map_petrol[n - 1] != 0)
            PRM_Set_Text(petrol_key, QString::number(map_petrol[n - 1]));
    }
}

// A curve key that is missing or out of range leaves the model's value as it was, while a map key
// in that state sets the cell to 0. Both map arrays need room for count values when load_map is
// set.
void CLB_Mass_Load(CLB_Model &m, std::int32_t *map_gas, std::int32_t *map_petrol, int count, bool load_map)
{
    for (int n = 0; n < 9; ++n) {
        if (const auto v = Count(QStringLiteral("CLB_GasP_Mass_") + QString::number(n)))
            m.Points.Gas[size_t(n)] = *v;
        if (const auto v = Count(QStringLiteral("CLB_PetP_Mass_") + QString::number(n)))
            m.Points.Petrol[size_t(n)] = *v;
    }
    m.Points.Saved_Gas = m.Points.Gas;
    if (load_map)
        for (int n = 1; n <= count; ++n) {
            map_gas[n - 1] = Count(QStringLiteral("MAP_Gas_") + QString::number(n)).value_or(0);
            map_petrol[n - 1] = Count(QStringLiteral("MAP_Petrol_") + QString::number(n)).value_or(0);
        }
    if (m.Env.Factor_View)
        CLB_Factors_From_Gas(m);
}

QString CLB_Mass_Key_Not_Carried()
{
    // The mass as the load takes it, in the word of the frame that sends it (no point selected),
    // taken back as the controller's reply gives it.
    const Wire_Codec petrol{[](double v) {
                                const quint16 w = CLB_Petrol_Word(std::int32_t(v), false);
                                QByteArray b;
                                // High byte first; the decoder below joins the two in the same
                                // order.
                                b.append(char(w >> 8));
                                b.append(char(w & 0xFF));
                                return b;
                            },
                            [](const QByteArray &b) { return double(CLB_Petrol_Of_Word(quint16((quint8(b[0]) << 8) | quint8(b[1])))); }};
    // A number the load would pass over (below 0, beyond a word), or a value held that is no number,
    // would leave the mass held before to go out in its place: it damages the file as well.
    for (int n = 0; n < 9; ++n) {
        const QString gas = QStringLiteral("CLB_GasP_Mass_") + QString::number(n);
        if (PRM_Get_Text(gas) && !Count(gas))
            return gas;
        const QString key = QStringLiteral("CLB_PetP_Mass_") + QString::number(n);
        if (PRM_Get_Text(key) && !Count(key))
            return key;
        // Petrol is also sent through the word and back, since a number within range may still not
        // survive the coding. Gas is checked for range alone.
        if (const auto v = Count(key); v && !Wire_Value_Carried(*v, petrol))
            return key;
    }
    return {};
}

// ---- Counting the learned map -----------------------------------------------------------------------

bool CLB_Proposed_Record::Present() const
{
    // A proposal with all its gas at 0 is the same as none, which is the state Clear leaves.
    return std::any_of(Gas.begin(), Gas.end(), [](std::int32_t g) { return g != 0; });
}

void CLB_Proposed_Record::Clear()
{
    Gas.fill(0);
    Petrol.fill(0);
    Factor.fill(0);
}

std::int32_t CLB_Proposed_Factors(CLB_Model &m)
{
    CLB_Proposed_Record &q = m.Proposed;
    std::int32_t largest = 0;
    for (size_t i = 0; i < 9; ++i) {
        const std::int64_t p = q.Petrol[i];
        // Unlike the curve's own factors, a petrol time of 0 or below and a negative quotient both
        // give 0 here.
        const std::int64_t f = p <= 0 ? 0 : std::int64_t(q.Gas[i]) * 10000 / p;
        q.Factor[i] = std::int32_t(std::clamp<std::int64_t>(f, 0, std::numeric_limits<std::int32_t>::max()));
        largest = std::max(largest, q.Factor[i]);
    }
    q.Factor[0] = q.Factor[1];
    return largest;
}

// Collects, for each curve point, how far the learned cells around it differ from their petrol
// time. It changes nothing in the model; CLB_Map_Count_Apply turns the sums into a proposal.
CLB_Map_Count_Sums CLB_Map_Count_Calc(const CLB_Model &m, const std::int32_t *map_gas, const std::int32_t *map_petrol,
                                      int count)
{
    CLB_Map_Count_Sums s;
    if (!map_gas || !map_petrol)
        return s;
    const CLB_Nine &petrol = m.Points.Petrol;
    count = std::clamp(count, 0, 32);
    for (int n = 1; n <= count; ++n) {
        if (map_gas[n - 1] == 0 || map_petrol[n - 1] == 0)
            continue;
        ++s.Pairs;
        const std::int64_t P = std::int64_t(map_petrol[n - 1]) * 10;
        std::int64_t G = std::int64_t(map_gas[n - 1]) * 10;
        // Cells whose gas and petrol times differ by 1000 or less are passed over and do not count
        // towards the averages.
        if (std::llabs(P - G) <= 1000)
            continue;
        ++s.Passed;
        size_t u = 8; // the first point at or right of the petrol time, the last when none is
        for (size_t i = 0; i < 9; ++i)
            if (petrol[i] >= P) {
                u = i;
                break;
            }
        if (u == 0)
            continue; // at or left of the first point: no segment below it
        const std::int64_t lo = petrol[u - 1], hi = petrol[u];
        if (!(G > lo && G < hi)) {
            // Gas outside the segment is held to its nearer end: P = 12000 between points at 10000
            // and 15000 with G = 16500 counts as 15000, a difference of 3000. At P = 14500 the
            // same gas leaves only 500 and the cell is dropped.
            G = G <= lo ? lo : hi;
            if (std::llabs(P - G) <= 1000)
                continue;
        }
        // Both ends of the segment get the full difference, whatever the cell's distance from
        // each.
        s.Sum[u - 1] += G - P;
        s.Sum[u] += G - P;
        ++s.Count[u - 1];
        ++s.Count[u];
        ++s.Counted;
    }
    return s;
}

// Builds the proposal from the present curve in four stages: add the averaged differences, find
// the last point with support, extend the curve beyond it at a slope taken from below, and move
// the last point along its line. The curve itself stays untouched.
void CLB_Map_Count_Apply(CLB_Model &m, const CLB_Map_Count_Sums &sums, std::int32_t inject_range_ms)
{
    // Points are numbered 1..9 below (index k - 1).
    CLB_Proposed_Record &q = m.Proposed;
    q.Petrol = m.Points.Petrol;
    q.Gas = m.Points.Gas;
    const auto gas = [&](int k) -> std::int32_t & { return q.Gas[size_t(k - 1)]; };
    const auto pet = [&](int k) -> std::int32_t & { return q.Petrol[size_t(k - 1)]; };
    // A range of 0 (not set) would flatten the curve to nothing: the diagram's top caps it then.
    const std::int64_t cap = inject_range_ms > 0 ? std::int64_t(inject_range_ms) * 1000 : CLB_Gas_Scale;
    // The first point that may change. Point 1 stays as it is, and with two idle points in an idle
    // run a is 4, so points 1 to 3 stay.
    int a = 2;
    if (m.Env.Idle_Run_Checked)
        a = std::clamp(int(m.Diagram.Idle_Points) + 2, 2, 9);
    bool capped = false;
    for (int i = a; i <= 9; ++i) {
        const std::int32_t count = sums.Count[size_t(i - 1)];
        if (count == 0)
            continue;
        // Adds the mean difference: a sum of 6000 from 3 cells raises the gas by 2000.
        std::int64_t g = gas(i) + sums.Sum[size_t(i - 1)] / count;
        if (g > cap) {
            g = cap;
            capped = true;
        }
        // No point may ask for less gas than the first one.
        if (g < m.Points.Gas[0])
            g = gas(1);
        gas(i) = std::int32_t(g);
    }
    std::array<double, 10> slope{}; // [1..8]
    for (int j = 1; j <= 8; ++j) {
        const std::int32_t dp = pet(j + 1) - pet(j);
        // slope[j] belongs to the segment from point j to j + 1. Two points at the same petrol
        // time count as slope 1, and a falling segment counts as rising equally steeply.
        slope[size_t(j)] = dp == 0 ? 1.0 : float(std::abs(double(gas(j + 1)) - gas(j)) / dp);
    }
    // One below a means that no point has counted cells; unless the 12000 rule below raises it,
    // the extension is then skipped.
    int c = a - 1;
    for (int i = 9; i >= a; --i)
        if (sums.Count[size_t(i - 1)] > 0) {
            c = i;
            break;
        }
    for (int k = 1; k <= 9; ++k)
        if (pet(k) >= 12000) {
            // The extension starts no earlier than the first point at 12000 or more, even when the
            // counted cells end before it.
            c = std::max(c, k);
            break;
        }
    if (c >= a && c < 9 && pet(9) > pet(c)) {
        double d = 0;
        if (a < c) {
            // Takes the mean of the slopes from a - 1 to c, the segment just above c included: a =
            // 2 and c = 5 average five slopes.
            for (int j = a - 1; j <= c; ++j)
                d += slope[size_t(j)];
            d /= c - (a - 1) + 1;
        } else {
            d = slope[size_t(c - 1)];
        }
        const double span = pet(9) - pet(c);
        const std::int64_t f = std::int64_t(span * d);
        if (gas(c) + f > cap) {
            // Flattens the slope so that the last point lands on the cap: from gas 14000 at petrol
            // 12000 to a cap of 25000 at petrol 25000 it is 11000 / 13000, about 0.85.
            d = std::abs(double(cap) - gas(c)) / span;
            capped = true;
        } else if (gas(c) + f < 12000) {
            // Steepens the slope so that the last point reaches a gas of about 12000.
            d = std::abs(12000.0 - gas(c)) / span;
        }
        for (int k = c + 1; k <= 9; ++k)
            gas(k) = gas(k - 1) + std::int32_t(d * (pet(k) - pet(k - 1)));
    }
    // Uncapped, the last point goes along the line through the first and the last point up to the
    // top of the gas diagram. Where the line leaves through the right edge first, the point stays on
    // the line at that edge: put in the top corner it would ask for far more gas than the line does.
    // It never goes left of point 8.
    const std::int32_t top = CLB_Gas_Scale;
    // The two inequalities with point 1 keep the divisions below from dividing by zero.
    if (!capped && gas(9) != top && gas(9) != gas(1) && pet(9) != pet(1)) {
        // With the first point at petrol 2000, gas 3000, the last at 20000, 21000 and a top of
        // 25000, the line meets the top at 22000 / 18000 x 18000 + 2000 = 24000.
        const double p9 = double(top - gas(1)) / (gas(9) - gas(1)) * (pet(9) - pet(1)) + pet(1);
        std::int32_t petrol9 = std::int32_t(p9), gas9 = top;
        if (p9 > CLB_Petrol_Limit) {
            petrol9 = CLB_Petrol_Limit;
            gas9 = gas(1) + std::int32_t(double(gas(9) - gas(1)) / (pet(9) - pet(1)) * (CLB_Petrol_Limit - pet(1)));
        }
        if (petrol9 > pet(8)) {
            pet(9) = petrol9;
            gas(9) = gas9;
        }
    }
    // Comes last, because the factors depend on the final gas and petrol of all the points.
    CLB_Proposed_Factors(m);
}
