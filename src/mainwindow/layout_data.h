#pragma once
// What the layout engine (layout.h) records for the pages and the drawing routines: the pages
// available, the page area and the sizes of the indicator pictures, in design pixels.

#include <array>
#include <cstdint>

// ---- Data ---------------------------------------------------------------------------------------
// One flag per page (0 calibration diagram, 1 configuration, 2 RPM table, 3 oscilloscope, 4 errors,
// OBD). A page whose flag is clear gets no page-bar button and is never shown.
extern std::array<std::uint8_t, 6> Page_Available;

// The page area, kept between calls.
extern std::int32_t Pages_Top, Pages_Left, Pages_Width, Pages_Height;
// Legend swatch width of the range check (Panel_ERR_Check width * 5 div 100).
extern std::int32_t Range_Swatch_Width;

// Sizes recorded for the drawing routines after the layout (design pixels).
struct GEN_Recorded_Sizes
{
    int LS_Width = 0, LS_Height = 0;           // Image_GEN_LS
    int JET_Width = 0, JET_Height = 0;         // Image_GEN_JET
    int Range_Width = 0, Range_Height = 0;     // Image_GEN_Range
    int Load_Width = 0, Load_Height = 0;       // Image_GEN_Load
};
extern GEN_Recorded_Sizes GEN_Sizes;
