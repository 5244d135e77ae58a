#pragma once

// The calibration page (page 0): the diagram image `Image_CLB` drawn at design size, its axis
// labels, side bars and legend, the pointer and key handling, and the page's buttons and boxes.
// The numbers live in clb_model.h; this unit converts pixels and events and draws.

#include "calibration/clb_markers.h"
#include "core_ui/point_hold.h"
#include "mainwindow/calibration_window_interface.h"

#include <QImage>
#include <QPointer>
#include <QList>

#include <array>
#include <vector>

#include <cstdint>

class QWidget;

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

class QLabel;
class QProgressBar;
class QToolButton;

// What the drawing reads besides the curve: switches and live values.
struct CLB_Draw_Input
{
    bool Grid = true;
    bool Map_Points = true;
    bool Gas_Mode = false;       // the controller runs on gas
    std::int32_t Live_Petrol = 0; // us
    std::int32_t Live_Gas = 0;    // us
    std::int32_t Live_Press_KPa = 0;
    const std::int32_t *Map_Gas = nullptr, *Map_Petrol = nullptr; // columns 1..count at [n - 1], 10 us
    int Map_Columns = 0; // the learned map's column count
    int Pointed_Kind = 0, Pointed_Column = 0; // what the DIC map window's pointer reads (kind 10 gas, 3 petrol)
};

// The plot (plot width x height), drawn back to front: grid, selection, proposed curve, curve,
// point markers, learned map, live markers, the minimum petrol and maximum RPM lines.
QImage CLB_Plot_Draw(const CLB_Draw_Input &in);

// The legend of the correction factors: seven items (1-based), the header, the message button.
struct CLB_Legend_Record
{
    QLabel *Header = nullptr;
    std::array<QToolButton *, 8> Button{};
    std::array<QLabel *, 8> Text{};
    std::array<QProgressBar *, 8> Gauge{};
    QToolButton *Message_Button = nullptr;
    QLabel *Message = nullptr, *Small = nullptr;
    bool Shown = true;
};

struct CLB_Page_State_Record
{
    std::int32_t W0 = 628, H0 = 370; // the image's design size
    std::int32_t DIC_Gas_Cnt_W = 0, DIC_Gas_Cnt_H = 0, DIC_Pet_Cnt_W = 0, DIC_Pet_Cnt_H = 0;
    std::vector<QLabel *> Petrol_Labels, A_Left, A_Right, B_Left, B_Right;
    CLB_Legend_Record Legend;
    std::array<std::int32_t, 33> Map_Gas_Previous{}, Map_Petrol_Previous{};
    bool Cursor_Default = true;
    bool Initialised = false;
    std::int32_t Max_RPM_Gas = 0; // the live gas time of the maximum-RPM readout (0 none yet)
    int Max_RPM_Kind = -1;        // the injection kind its text was computed with
    QPointer<QObject> Form;        // the main window the page's labels and handlers belong to
    QPointer<QObject> Legend_Form; // the main window the legend belongs to
    QImage Last_Image; // the last drawn diagram at design size
    // The diagram is drawn in two layers. What changes only with the curve, the scale, the switches,
    // the colours or the learned map is drawn again only when one of them changes; each reply lays
    // the live markers over a copy of it.
    QImage Plot_Base;  // the plot up to the learned map
    QImage Page_Base;  // the whole diagram with Plot_Base in it
    std::vector<std::int32_t> Plot_Base_Key, Page_Base_Key; // what each was drawn from
    int Plot_Base_Draws = 0; // how often Plot_Base was drawn
    // What the picture on the diagram's label was drawn from (the lasting layer, where the live
    // markers stand) and the pictures it went to: a reply that moves nothing draws nothing.
    std::vector<std::int32_t> Shown_Key;
    qint64 Shown_Pixmap = 0, Shown_Image = 0; // the label's pixmap and Last_Image
    int Live_Draws = 0; // how often the live markers were laid over the lasting layer
    // The two pictures handed to the label in turn, the Page_Base each was taken from (its cache
    // key) and where its live markers stand; the one drawn next and the one shown last (-1 none).
    std::array<QImage, 2> Work;
    std::array<qint64, 2> Work_Base{};
    std::array<std::vector<QRect>, 2> Work_Marks;
    int Work_Next = 0, Work_Shown = -1;
    CLB_Marker_Cache Markers;
    Point_Hold Hold; // the left button's hold of a picked point
};
extern CLB_Page_State_Record CLB_Page;
// The page's labels and legend belong to the main window in use (not to one already gone).
bool CLB_Page_Current();

// Routines the calibration's interfaces answer with.
void CLB_Page_Geometry_Init();
void CLB_Page_Diagram_Draw();
void CLB_Page_Default_Points();
void CLB_Page_Axis_Captions();
void CLB_Page_Background_Draw();
void CLB_Page_Colors_Apply();
void CLB_Page_Alt_Diagram_Switch();
void CLB_Page_Point_Key_Select(std::uint16_t key);
void CLB_Page_Point_Key_Move(std::uint16_t key);
void CLB_Page_Enrich_Point();
void CLB_Page_Map_Tools_Enable();
// "To count": the curve proposed by the learned map, shown and, on the user's word, taken and sent.
void CLB_Page_Map_Count();
std::int32_t CLB_Page_Scale_X(std::int32_t v);
std::int32_t CLB_Page_Scale_Y(std::int32_t v);
CLB_Scale_Label_Set CLB_Page_Scale_Labels();
void CLB_Legend_Fonts();
void CLB_Legend_Place();
void CLB_Legend_Show(bool v);
void CLB_Legend_Hide_All();
void CLB_Legend_Item_Show(int n, bool v);
void CLB_Legend_Click(int n);
void CLB_Legend_Buttons_Apply();
// Both DIC counters hidden, both DIC bar images shown or hidden.
void CLB_DIC_Counters_Show(bool v);
// The link is lost: idle points 0, the idle box unticked.
void CLB_Page_Link_Lost();
// Pointer events on Image_CLB, in current pixels (the page's event filter calls them; tests too).
void CLB_Mouse_Down(int x, int y, bool right);
void CLB_Mouse_Move(int x, int y);
void CLB_Mouse_Up(int x, int y, bool right);
void CLB_Timer_RightBtn_Tick();
