#pragma once
// The per-cylinder displays: the petrol and gas rows of the indicator column, the ratio and lock
// rows of the injector page, the rows of the interactive view's injector widgets, their live
// update, the timing bars of "D", the manual injection panel and the injector type's picture.
// The controls themselves are members of the main window (mainwindow/injector_controls.h).

#include <array>
#include <cstdint>
#include <optional>

class QString;

// The rows of a panel of height H and width W for n cylinders (design pixels).
struct Injector_Row_Geometry
{
    int Row_Height = 0;
    int Top_Margin = 0;
    int Label_Width = 0;
    int Gauge_Width = 0;
    int Left_Margin = 0;
};
// Petrol and gas panels: h = (H - 4) div n, t = (H - n h) div 2, lw = W 24 div 100,
// gw = W - 2 lw - 16, left = (W - 2 lw - gw - 8) div 2. n must be above 0.
Injector_Row_Geometry Injector_Row_Geometry_Of(int height, int width, int n);

struct Injector_Panels_Class
{
    int Injector_Panel_Count = 0; // rows built; 0 while the panels are freed
    Injector_Row_Geometry Layout; // of the petrol panel last built
    int Kept_Gauge_Width = 0;     // the petrol bars' width and the first bar's left edge
    int Kept_Gauge_Left = 0;
};
extern Injector_Panels_Class Injector_Panels;

// One timing bar: left edge and width in pixels.
struct Injector_Timing_Bar
{
    int Left = 0;
    int Width = 0;
};
// The bars of cylinders 1..8 (slot c - 1; empty for a cylinder that does not follow): cycle
// length `cycle`, petrol durations duration[c] and start offsets offset[c] (c >= 2) in one time
// unit; scale = (width - 10) / cycle (0 for a cycle of 0), bar 1 at `left`, bar c at
// offset scale + left; widths truncated, at most 5 shown as 5. Cylinders 3..6 follow while the
// count exceeds 2..5, 7 and 8 only with 8 cylinders.
std::array<std::optional<Injector_Timing_Bar>, 8> Injector_Timing_Bars(int left, int width, std::int32_t cycle,
                                                                       const std::int32_t duration[9],
                                                                       const std::int32_t offset[9], int cylinders);

// The bar value of a full petrol bar (the petrol axis limit of the calibration diagram, us).
inline constexpr int Injector_Gauge_Max = 25000;

// Rebuilds every per-cylinder row (nothing without cylinders); frees them all.
void Injector_Panels_Rebuild();
// Page 5's per-cylinder rows alone (ratio and injector-block), for the cylinder count now.
void Injector_Page_Panels_Build();
void Injector_Panels_Free();
// The interactive view's widgets alone (when the loaded design has them).
void F1_Petrol_Injectors_Build();
void F1_Petrol_Injectors_Free();
void F1_Gas_Injectors_Build();
void F1_Gas_Injectors_Free();

void Injector_Timing_Bars_Update();
void Injector_Gauges_Layout();

// (The injector ratios and locks from and into the page's boxes: config/injector_ratios_locks.h.)

// The type picture: Program_Dir/Injectors/<selected name>.jpg over the six timing edits.
void Injector_Picture_Mode(bool on);
void ComboBox_CFG_GI_TypeDropDown();
void ComboBox_CFG_GI_TypeCloseUp();
// The type list's opening and closing run the two routines above (once per combo).
void Injector_Type_Preview_Install();
