#pragma once

// Configuration page 9 in diagram mode: Image_FAC with the correction-factor curves, the curve,
// grid and support check boxes beside it, the hover and point labels, the mouse handlers and the
// numeric/diagram switch. The curves themselves are fac_curves.h.

#include "core_ui/point_hold.h"
#include "link/calibration_data.h"

#include <QImage>
#include <QPoint>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;

struct FAC_Page_Controls
{
    // The check boxes and captions of curves 1..5 ([0] unused); the first ones are the main window's.
    std::array<QCheckBox *, 6> Curve_Boxes{};
    std::array<QLabel *, 6> Curve_Labels{};
    QLabel *Label_CFG_Fac_Diagram = nullptr, *Label_CFG_Fac_DD_Grid = nullptr, *Label_CFG_Fac_DD_Support = nullptr;
    QLabel *Label_FAC_Hover = nullptr, *Label_FAC_Point = nullptr;
    QImage Image; // the picture as last drawn, at design size: picking reads it
    // The left button's hold of a picked point, the curves as they were when it went down, and
    // whether the pointer has moved the point since (a read that lands during the hold changes the
    // curves too, and is no move of the user's).
    Point_Hold Hold;
    std::optional<std::array<FAC_Curve_Record, 6>> Before_Press;
    bool Moved_By_Pointer = false;
    QPointer<QLabel> Owner; // Image_FAC of the window the controls were made for
};
extern FAC_Page_Controls FAC_Page;

// Creates the missing controls and their handlers once, the geometry, the factory table and the
// default curves (the main window must exist; nothing happens without it).
void FAC_Diagram_Init();
void FAC_Diagram_Draw();
void FAC_Page_Layout();
void FAC_View_Switch();
void FAC_Curves_Default();
// The handlers of Image_FAC with widget positions.
void FAC_Mouse_Down(bool right, int x, int y);
void FAC_Mouse_Move(int x, int y);
void FAC_Mouse_Up(int x, int y);
// The shown curves follow their check boxes, and back.
void FAC_Shown_From_Boxes();
void FAC_Boxes_From_Shown();
