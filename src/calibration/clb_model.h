#pragma once

// The calibration curve as numbers: nine points of gas against petrol injection time, the factor
// view of the same curve, the diagram's scale and its pointer state, and every edit the diagram
// makes (drags, keys, the fixed point, the enrichment point, the default curve). No widgets: the
// page (clb_page.h) converts pixels and events and calls these routines.
//
// The petrol and gas values are the ones the link sends and receives (Calibration_State's
// CLB_Points), and the selections, fixed point and pointer flags are the fields of
// Calibration_State that the hot keys and the link read; the records below are bound to them.

#include "link/calibration_data.h"

#include <QString>

#include <array>
#include <cstdint>

using CLB_Nine = std::array<std::int32_t, 9>;

// The petrol axis of the default curve, milliseconds.
inline constexpr CLB_Nine CLB_Default_Petrol_Table = {0, 2, 4, 6, 9, 12, 16, 20, 25};
// The diagram's horizontal limit and the gas view's vertical limit (microseconds).
inline constexpr std::int32_t CLB_Petrol_Limit = 25000;
inline constexpr std::int32_t CLB_Gas_Scale = 32000;
inline constexpr std::int32_t CLB_Factor_Scale = 25000;

// CLB_Points: the curve and the copies the edits fall back on.
struct CLB_Points_Record
{
    CLB_Nine &Petrol; // microseconds, point 0 first
    CLB_Nine &Gas;    // microseconds
    CLB_Nine Saved_Gas{};   // the last accepted gas curve
    CLB_Nine Factor{};      // gas x 10000 div petrol; factor 0 = factor 1
    CLB_Nine Saved_Factor{};
    CLB_Nine Saved_Factor_Gas{}; // the gas the saved factor copy was computed from
    explicit CLB_Points_Record(CLB_Points_Class &curve) : Petrol(curve.Petrol), Gas(curve.Gas) {}
};

// CLB_Scale_Max: the vertical limit of the diagram and what is derived from it.
struct CLB_Scale_Record
{
    std::int32_t &Max;         // 32000 (gas view) or 25000 and up (factor view)
    std::int32_t Step = 0;     // label step: Max x 2 div 25
    std::int32_t Plot_Width = 568, Plot_Height = 330; // the plot at design size
    std::int32_t Image_Width = 628, Image_Height = 370; // W0, H0
    explicit CLB_Scale_Record(std::int32_t &max) : Max(max) {}
};

// CLB_Diagram_State: selections, fixed point, idle points and the pointer's state.
struct CLB_Diagram_State_Record
{
    std::int32_t &Gas_Selected;    // -1 or 0..8 (gas view)
    std::int32_t &Factor_Selected; // -1 or 0..8 (factor view)
    std::int32_t &Fixed_Point;     // 0 none, 1..7
    bool &Last_Point_On_Right;     // point 8 lies on the right edge (else on the top edge)
    bool &Drag_Active;
    bool &Right_Click;
    bool &Fixed_Mode;
    bool &Fixed_Toggle;
    bool &Keyboard_Mode;
    std::uint8_t Idle_Points = 2;
    std::int32_t Origin_Petrol = 0, Origin_Value = 0; // the picked point's place
    std::int32_t Min_Petrol_Pixel = 0;
    std::int32_t Max_RPM_Pixel = 0;
    explicit CLB_Diagram_State_Record(Calibration_State &s)
        : Gas_Selected(s.CLB_Map_Point_Selected), Factor_Selected(s.CLB_Point_Selected), Fixed_Point(s.CLB_Knik_Number),
          Last_Point_On_Right(s.CLB_Last_Point_Flag), Drag_Active(s.CLB_Left_Action), Right_Click(s.CLB_Right_Action),
          Fixed_Mode(s.CLB_Knik_On), Fixed_Toggle(s.CLB_Knik_Pick), Keyboard_Mode(s.CLB_Point_Marked)
    {
    }
};

// What the edits read of the rest of the program, filled by the page before each edit.
struct CLB_Environment
{
    std::int32_t FW_Version_Number = 0;
    bool FW_Variant_Flag = false;
    bool Idle_Run_Checked = false; // CheckBox_CLB_IdleRun
    bool Factor_View = false;      // the "CLB_Diagram" setting
};

// CLB_Proposed_Points: a curve proposed by counting the learned map, drawn over the curve while any
// of its gas values is non-zero.
struct CLB_Proposed_Record
{
    CLB_Nine Gas{}, Petrol{}, Factor{};
    bool Present() const;
    void Clear();
};

// The curve as the left button found it when it went down: a drag starts from it, a drag that has
// moved its point along no axis the point can take puts it back exactly, and the release sends the
// curve only when it differs from it.
struct CLB_Drag_Start_Record
{
    bool Taken = false; // a press took it and no release or curve reply has ended it
    CLB_Nine Petrol{}, Gas{}, Factor{};
    bool Last_Point_On_Right = true;
    int Point = -1;                                 // the held point, -1 none
    std::int32_t Point_Petrol = 0, Point_Value = 0; // its place (value: gas, or factor in the factor view)
};

struct CLB_Model
{
    CLB_Points_Record Points;
    CLB_Scale_Record Scale;
    CLB_Diagram_State_Record Diagram;
    CLB_Environment Env;
    CLB_Proposed_Record Proposed;
    CLB_Drag_Start_Record Drag_Start;
    explicit CLB_Model(Calibration_State &s) : Points(s.CLB_Points), Scale(s.CLB_Point_Maximum), Diagram(s) {}
};

// The model of the running program, bound to Calibration_Data.
CLB_Model &CLB();

// ---- Curve and scale ------------------------------------------------------------------------------
// Offset of the default curve (ms x 1000) by the injector type's 1-based position in the type list.
std::int32_t CLB_Default_Offset(int type_position);
// The default curve: idle points 2, point 8 on the right edge; factors recomputed in the factor view.
void CLB_Default_Points(CLB_Model &m, int type_position, bool lpg_on, bool inject_pmc);
// factor[i] := gas x 10000 div petrol (0 for petrol 0), factor[0] := factor[1]; the largest.
std::int32_t CLB_Factors_From_Gas(CLB_Model &m);
// gas[i] := petrol x factor div 10000, capped at 32000 (the factor lowered to match), for the points
// whose factor is not the one their gas gives: a point the factor view did not move keeps its gas
// exactly (the integer factor would lose up to a microsecond, and a point at petrol 0 all of it);
// saved gas copy.
void CLB_Gas_From_Factors(CLB_Model &m);
// Scale and label step (the scale factors follow from Max).
void CLB_Scale_Set(CLB_Model &m, std::int32_t max);
// The factor view's rule: 25000 up to a largest factor of 25000, else the largest + 2000.
std::int32_t CLB_Factor_Scale_For(std::int32_t largest);
// The selection of the view in use.
std::int32_t &CLB_Selected(CLB_Model &m);
// Takes the saved gas and factor copies (and the gas the factors came from).
void CLB_Save_Copies(CLB_Model &m);
// Accepted when every gas value is >= 0 and points 0..7 are below the scale: the curve becomes the
// saved copy; otherwise the saved copy is put back. True when accepted.
bool CLB_Curve_Accept(CLB_Model &m);

// ---- Coordinates ----------------------------------------------------------------------------------
std::int32_t CLB_Petrol_To_X(const CLB_Model &m, std::int32_t petrol);
std::int32_t CLB_Value_To_Y(const CLB_Model &m, std::int32_t value);
std::int32_t CLB_Pressure_To_Y(const CLB_Model &m, std::int32_t kpa);
std::int32_t CLB_X_To_Petrol(const CLB_Model &m, std::int32_t x);
std::int32_t CLB_Y_To_Value(const CLB_Model &m, std::int32_t y);
// The first point within 6 pixels of (petrol, value) in the view in use, -1 none (idle points
// cannot be picked while the idle box is ticked).
int CLB_Pick(const CLB_Model &m, std::int32_t petrol, std::int32_t value);

// ---- Drag by the pointer --------------------------------------------------------------------------
// The left button went down (on the selected point, or anywhere): the curve as it stands and the
// selected point's place are what the drag starts from; the drag origin is that place.
void CLB_Drag_Begin(CLB_Model &m);
struct CLB_Axes
{
    bool Petrol = false, Value = false;
};
// The axes along which point n can be dragged, as the drag found it: point 0 and the factor view's
// point 8 up and down only, the gas view's point 8 along the edge it lay on, the others both.
CLB_Axes CLB_Drag_Axes(const CLB_Model &m, int n);
// One step of the drag of the held point: petrol and value under the pointer, and the axes along
// which the pointer has left the pixel of the press. Along an axis the pointer has not left, or one
// the point cannot take, the point keeps the place it had at the press, exactly; moved along none,
// the curve is the one the press found. The target goes to the drag routine of the view in use.
void CLB_Drag_To(CLB_Model &m, std::int32_t petrol, std::int32_t value, CLB_Axes moved);
// The button let go: whether the curve differs from the one the press found (false without a press).
bool CLB_Drag_End(CLB_Model &m);

// ---- Edits ----------------------------------------------------------------------------------------
// A target is snapped to the 50 inside its hundred (multiples of 100 stay).
std::int32_t CLB_Snap(std::int32_t v);
void CLB_Gas_Respread(CLB_Model &m, std::int32_t target, int end, int pivot, int from, int to);
void CLB_Last_Point_Move(CLB_Model &m, std::int32_t petrol, int pivot);
// The gas view's drag of the selected point to (petrol, gas); a target coordinate that is not the
// drag origin's is snapped, the origin's own stays exact.
void CLB_Gas_Drag(CLB_Model &m, std::int32_t petrol, std::int32_t gas);
// Point 8 dragged outside the plot (targets snapped as above).
void CLB_Gas_Drag_Outside(CLB_Model &m, std::int32_t petrol, std::int32_t gas);
void CLB_Factor_Respread(CLB_Model &m, std::int32_t target, int end, int pivot, int from, int to);
// The factor view's drag of the selected point to (petrol, factor), in whole steps of 50 from the origin.
void CLB_Factor_Drag(CLB_Model &m, std::int32_t petrol, std::int32_t factor);
// On release in the factor view: the scale from the largest of factors 1..8 (+ 1000 above 25000).
void CLB_Factor_Release_Scale(CLB_Model &m);

// Keys: digit key codes '0'..'8' select (the same digit deselects, '9' selects nothing); arrows
// 37..40 move the selected point in keyboard mode. True when the curve may have changed.
void CLB_Key_Select(CLB_Model &m, std::uint16_t key);
bool CLB_Key_Move(CLB_Model &m, std::uint16_t key);
// A right click (or a quick left click in fixed-point mode) on point p.
void CLB_Fixed_Point_Click(CLB_Model &m, int p, bool quick_left);

// ---- Enrichment and readouts ----------------------------------------------------------------------
// Index of the point nearest to mls x 100 us (the first of equal distances).
int CLB_Nearest_Point(const CLB_Model &m, std::int32_t enrichment_mls);
// The power-enrichment point (see the diagram's page); false when nothing changed.
bool CLB_Enrich_Point(CLB_Model &m, std::int32_t mls, bool enrichment_on, std::int32_t inject_range_ms);
// The maximum-RPM readout's numerator: injection kind 0 sequential, 1 group, 2 other.
std::int32_t CLB_Max_RPM_Constant(int injection_kind, bool pair_gas);
// After a curve reply: selections cleared, the edge flag from petrol[8], the fixed point.
void CLB_Curve_Received(CLB_Model &m, bool enrichment_on, std::int32_t enrichment_mls);

// ---- Counting the learned map ("To count") --------------------------------------------------------
// Per curve point (0..8) the summed corrections and their counts from the map columns in which
// both cells are learned and petrol and gas differ by more than 1 ms.
struct CLB_Map_Count_Sums
{
    int Pairs = 0;   // columns with both cells learned
    int Passed = 0;  // of those, columns whose petrol and gas differ by more than 1000 us
    int Counted = 0; // of those, columns that counted on a segment of the curve
    std::array<std::int64_t, 9> Sum{};
    std::array<std::int32_t, 9> Count{};
};
// Columns 1..count (cells in units of 10 us at [n - 1]).
CLB_Map_Count_Sums CLB_Map_Count_Calc(const CLB_Model &m, const std::int32_t *map_gas, const std::int32_t *map_petrol,
                                      int count);
// The proposed curve from the curve and the sums (idle points as the idle box says); the gas cap
// is inject_range_ms x 1000.
void CLB_Map_Count_Apply(CLB_Model &m, const CLB_Map_Count_Sums &sums, std::int32_t inject_range_ms);
// The factors of the proposed curve (factor 0 = factor 1); the largest.
std::int32_t CLB_Proposed_Factors(CLB_Model &m);

// ---- Car file (the store must hold the file) ------------------------------------------------------
// Map cells: columns 1..count of gas and petrol (units of 10 us), count bounded by the arrays.
void CLB_Mass_Save(const CLB_Model &m, const std::int32_t *map_gas, const std::int32_t *map_petrol, int count);
// The curve keys holding whole numbers 0..65535 replace their points; the map cells are read only
// when load_map (no controller connected): a missing or non-numeric key gives 0.
void CLB_Mass_Load(CLB_Model &m, std::int32_t *map_gas, std::int32_t *map_petrol, int count, bool load_map);
// The first key of the calibration curve in the loaded car file that the load would take but the
// frame sending the curve cannot carry (a petrol mass past the 15 bits of its word), else empty.
QString CLB_Mass_Key_Not_Carried();
