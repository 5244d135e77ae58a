#pragma once
// Design geometry and scaling of the main window's controls: everything on the 800 x 540 root
// panel Panel_Orvix is placed in design pixels; each control keeps its design geometry and design
// font size, and the whole root panel is shown at Scale_Percent of them (Timer_ScaleTimer).

#include <QRect>

class QFont;
class QWidget;

// ---- Design geometry and scaling ---------------------------------------------------------------
// The percent at which Panel_Orvix is shown (100 at design size).
extern int Scale_Percent;

// Design geometry of a control on Panel_Orvix. A control that was never given one (made at run
// time by another part) reads its current geometry taken back to design pixels. One that its
// parent's Qt layout places (the root panel) reads the design it was given.
QRect GEN_Design_Rect(const QWidget *control);
// Stores the design geometry and shows the control at Scale_Percent of it.
void GEN_Set_Design_Rect(QWidget *control, const QRect &design);
void GEN_Set_Design_Rect(QWidget *control, int left, int top, int width, int height);
// Design font size in pixels; the control's own font is shown at Scale_Percent of it.
void GEN_Set_Design_Font_Size(QWidget *control, int pixel_size);
int GEN_Design_Font_Size(const QWidget *control); // 0 when the control has no font size of its own
// A font whose size is given at design size (a point size of the user's settings, a fixed caption
// size): set on the control and shown at Scale_Percent of it, whenever it is set.
void GEN_Set_Design_Font(QWidget *control, const QFont &design_font);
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

// The work area of the screen that shows `window` (the primary screen's when it has none).
QRect Screen_Work_Area(const QWidget *window);
// The work area of the main window's screen; an area fixed by Main_Work_Area_Fix (tests that lay the
// window out on a screen of known size) stands in for it until it is fixed to an empty one again.
QRect Main_Work_Area();
void Main_Work_Area_Fix(const QRect &area);
