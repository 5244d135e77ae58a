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
    int OBD_Types_Width = 0, OBD_Types_Height = 0; // Panel_OBD_Types
};
extern GEN_Recorded_Sizes GEN_Sizes;

// ---- Routines of other parts that the engine calls ----------------------------------------------
// The scale labels of the calibration diagram and the numbers they are placed by.
struct CLB_Scale_Label_Set
{
    std::vector<QWidget *> Petrol;                 // for v = 0, 5000, 10000, ...
    std::vector<QWidget *> Gas_32_Left, Gas_32_Right; // 32000 us scale, v = 5000, 10000, ...
    std::vector<QWidget *> Gas_25_Left, Gas_25_Right; // 25000 us scale, v = s, 2s, 3s, ...
    double Petrol_Range = 0;                        // petrol range of the diagram
    int Margin = 0;                                 // design margin of the gas labels
    int Step_25 = 0;                                // s
};

// One row of the range check on the errors page.
struct ERR_Range_Row_Controls
{
    QWidget *Check = nullptr;
    QWidget *Label = nullptr;
    std::array<QWidget *, 4> Edit{};
};

// Each library fills its members at start-up; an empty member is skipped (or, where noted, the
// stated default is used).
struct GEN_Layout_Hooks_Class
{
    // Configuration pages.
    std::function<void()> CFG_Navigator_Build;
    std::function<void()> CFG_Navigator_Frame_Place;
    // The ten small navigator icons in Panel_CFG_Small_ICO, nullptr for a disabled sub-page.
    std::function<std::array<QWidget *, 10>()> CFG_Navigator_Icons;
    // Sub-page k (1..10) enabled; all enabled when empty.
    std::function<bool(int k)> CFG_Page_Enabled;
    std::function<void()> Inject_Set_Panel_Build;
    // Calibration.
    std::function<void()> FAC_Page_Layout;
    std::function<void()> TAB_Layout;
    std::function<void(bool on_page_2)> TAB_Show;
    // Caption colour of Button_TAB; when empty: red on page 2, else the user font colour.
    std::function<void()> TAB_Color;
    std::function<void()> CLB_Legend_Place;
    std::function<void()> CLB_Diagram_Draw;
    // Design distance to pixels of the current diagram image; the distance itself when empty.
    std::function<int(int)> CLB_Scale_X;
    std::function<int(int)> CLB_Scale_Y;
    std::function<CLB_Scale_Label_Set()> CLB_Scale_Labels;
    // Diagnostics.
    std::function<void(int row_height, int full_height)> OSC_Scale_Labels_Place; // only when they exist
    std::function<void(std::uint8_t rows)> OBD_Types_Build;
    std::function<void()> OBD_Page_Refresh;
    // Range check.
    std::function<void()> ERR_Range_Create_Rows;
    std::function<void()> ERR_Range_Captions;
    std::function<void()> ERR_Range_Show;
    std::function<bool(int row, ERR_Range_Row_Controls &controls)> ERR_Range_Row; // rows 1..6
    std::function<QWidget *()> ERR_Range_Legend;
    // Tool window: shows F1_Design in its interactive check box when it is open.
    std::function<void(bool f1_design)> Tools_Interactive_Show;
    // Master mode: the window state for the remote side, after a page or view change by hand.
    std::function<void()> Viewer_Windows_Write;

    // After each scaling of the window.
    std::function<void()> F1_Scale_Update;      // F1_Scale_X, F1_Scale_Y from Panel_GEN
    std::function<void()> F1_Apply_Conditions;  // interactive view (no controller, F1_Design on)
    std::function<void()> Splash_Fit;           // Logo_Fit and centring while the splash shows
    // Moves the tool window to the right edge of the work area at the given top (maximised window).
    std::function<void(const QRect &work_area, int top)> Tools_Window_Dock;
    // The screen's work area; the main window's screen when empty.
    std::function<QRect()> Work_Area;
};
extern GEN_Layout_Hooks_Class GEN_Layout_Hooks;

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
