#pragma once
// Layout engine of the main window: the indicator column left or right, the info bar, the page bar,
// the auto-calibration bar, the six page panels and the frames inside the pages, the classic,
// extended and interactive views, and the page switch.
//
// Everything is placed in design pixels on the 800 x 540 root panel Panel_Orvix; each control keeps
// its design geometry and design font size, and the whole root panel is shown at Scale_Percent of
// them (Timer_ScaleTimer). "div" below is integer division truncated toward zero.

#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// ---- Design geometry and scaling ---------------------------------------------------------------
// The percent at which Panel_Orvix is shown (100 at design size).
extern int Scale_Percent;

// Design geometry of a control on Panel_Orvix. A control that was never given one (made at run
// time by another part) reads its current geometry taken back to design pixels.
QRect GEN_Design_Rect(const QWidget *control);
// Stores the design geometry and shows the control at Scale_Percent of it.
void GEN_Set_Design_Rect(QWidget *control, const QRect &design);
void GEN_Set_Design_Rect(QWidget *control, int left, int top, int width, int height);
// Design font size in pixels; the control's own font is shown at Scale_Percent of it.
void GEN_Set_Design_Font_Size(QWidget *control, int pixel_size);
int GEN_Design_Font_Size(const QWidget *control); // 0 when the control has no font size of its own
// Design geometry in short for the page builders (every value in design pixels).
namespace Design_Geometry {
inline int L(const QWidget *w) { return GEN_Design_Rect(w).left(); }
inline int T(const QWidget *w) { return GEN_Design_Rect(w).top(); }
inline int W(const QWidget *w) { return GEN_Design_Rect(w).width(); }
inline int H(const QWidget *w) { return GEN_Design_Rect(w).height(); }
inline int R(const QWidget *w) { return L(w) + W(w); } // the left of what lies right after it
inline int B(const QWidget *w) { return T(w) + H(w); } // the top of what lies right under it
inline void Set(QWidget *w, int left, int top, int width, int height) { GEN_Set_Design_Rect(w, left, top, width, height); }
inline void Set_Left(QWidget *w, int left) { Set(w, left, T(w), W(w), H(w)); }
inline void Set_Top(QWidget *w, int top) { Set(w, L(w), top, W(w), H(w)); }
inline void Set_Width(QWidget *w, int width) { Set(w, L(w), T(w), width, H(w)); }
inline void Set_Height(QWidget *w, int height) { Set(w, L(w), T(w), W(w), height); }
inline void Set_Size(QWidget *w, int width, int height) { Set(w, L(w), T(w), width, height); }
} // namespace Design_Geometry
// A design rectangle at percent: the edges are scaled (rounded), so neighbours stay neighbours.
QRect GEN_Scaled_Rect(const QRect &design, int percent);
int GEN_Scaled(int design_value, int percent);
// Shows root and every control below it at percent of their design geometry and fonts. Controls
// that another part moved or resized since the last scaling keep that place as their new design.
// Children of a widget with a Qt layout and the inner parts of compound widgets are left alone.
void GEN_Scale_Panel(QWidget *root, int percent);

// The platform's multiply-divide: a * b / c rounded to the nearest integer, halves away from zero.
int Mul_Div(int a, int b, int c);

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

// The work area of the screen that shows `window` (the primary screen's when it has none).
QRect Screen_Work_Area(const QWidget *window);
// The work area of the main window's screen; an area fixed by Main_Work_Area_Fix (tests that lay the
// window out on a screen of known size) stands in for it until it is fixed to an empty one again.
QRect Main_Work_Area();
void Main_Work_Area_Fix(const QRect &area);

// ---- Layout ---------------------------------------------------------------------------------------
// The full layout, once at creation; stores right in Settings.IND_Location.
void GEN_Layout_Main_Window(bool right);
// Moves the column to the side Settings.IND_Location names and every panel beside it.
void GEN_Place_Indicator_Column();
// Lays the pages out again after the view changed.
void GEN_Relayout();
// The page layouts, in order: page area, CLB, CFG, TAB, OSC, ERR, OBD.
void GEN_Layout_Pages();
void GEN_Layout_Page_Area();
void GEN_Layout_CLB_Page();
void GEN_Layout_CFG_Page();
void GEN_Layout_TAB_Page();
void GEN_Layout_OSC_Page();
void GEN_Layout_ERR_Page();
void GEN_Layout_OBD_Page();
// Makes Panel_GEN_Inject_Set (once): red, hidden, with its centred bold label.
void GEN_Inject_Set_Overlay_Create();
// A box centred in a panel: left = (panel width - box width) div 2, top likewise.
void GEN_Center_Group(QWidget *panel, QWidget *box);
// A configuration sub-page panel fitted into the configuration page.
void GEN_CFG_Subpage_Fill(QWidget *panel);

// ---- Page switch ----------------------------------------------------------------------------------
// The page switch of every page button, menu item, hot key and remote command. A page above 5 or
// not available shows the first available page.
void GEN_Select_Page(std::uint8_t n);
void GEN_Page_Show(std::uint8_t n);
void GEN_Page_Panels_Show(std::uint8_t n);
std::uint8_t GEN_First_Available_Page();
void GEN_Page_Buttons_Color();
void GEN_Next_Page();
// Page panel k (0..5) of the main window.
QWidget *GEN_Page_Panel(int k);
QWidget *GEN_Page_Button(int k);
