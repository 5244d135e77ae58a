/*
 * Makes the page's controls at their design geometry and later refits them to the size the panel
 * really has. The constructor creates them and gives the scale up-downs their ranges from the
 * table below. Fixed_Sizes has to run before Layout, because Layout reads the heights of the file
 * bar and its controls rather than choosing them. Layout in turn works from one control to the
 * next, each taking its place from edges already set, so its statements cannot be reordered
 * freely. Picture_Row reads the image's height and so follows Layout.
 */
#include "diagnostics/osc_page_controls.h"

#include "calibration/clb_page.h"
#include "core/settings.h"
#include "core_ui/up_down_scale.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

// The numbers of a row are minimum, maximum, step and default. Temperature stands before pressure
// here but after it on the right panel, so a row's index does not tell the control's place.
const std::array<OSC_Scale_Control, 5> OSC_Scale_Controls = {{
    {&OSC_Page_Controls::UpDown_OSC_Scale_Left_Time, &Settings_Class::OSC_Max_mls, 1, 32, 1, 32},
    {&OSC_Page_Controls::UpDown_OSC_Scale_Left_RPM, &Settings_Class::OSC_Max_RPM, 500, 8000, 100, 8000},
    {&OSC_Page_Controls::UpDown_OSC_Scale_Right_Temp, &Settings_Class::OSC_Max_Deg, 1, 1540, 10, 1000},
    {&OSC_Page_Controls::UpDown_OSC_Scale_Right_Press, &Settings_Class::OSC_Max_Bar, 1, 400, 10, 200},
    {&OSC_Page_Controls::UpDown_OSC_Scale_Right_Volt, &Settings_Class::OSC_Max_Volt, 1, 2000, 10, 500},
}};

namespace {

using Design_Controls::Button;
using Design_Controls::Check;
using Design_Controls::Image;
using Design_Controls::Label;
using Design_Controls::Make;
using Design_Controls::Panel;
using Design_Controls::Track;

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

// The oscilloscope's scales: arrows up and down with the scale's value between them.
QScrollBar *Up_Down(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    return Make<TUpDown_Scale>(parent, name, left, top, width, height);
}

// The picture's margins follow the calibration diagram's scale.
int Scale_X(int v) { return int(CLB_Page_Scale_X(v)); }
int Scale_Y(int v) { return int(CLB_Page_Scale_Y(v)); }

} // namespace

OSC_Page_Controls::OSC_Page_Controls(QWidget *panel)
    : QObject(panel), Panel(panel)
{
    // Inside this class the plain name Panel means the QWidget member, so the function that makes
    // panels needs its namespace.
    Panel_OSC_Display = Design_Controls::Panel(panel, "Panel_OSC_Display", 2, 2, 628, 370);
    Image_OSC = Image(Panel_OSC_Display, "Image_OSC", 2, 20, 624, 348);
    TrackBar_OSC_Scan_Step = Track(Panel_OSC_Display, "TrackBar_OSC_Scan_Step", 150, 5, 300, 13);
    Label_OSC_Scan_Step = Label(Panel_OSC_Display, "Label_OSC_Scan_Step", 454, 2, 80, 16);

    Panel_OSC_Scale_Left = Design_Controls::Panel(panel, "Panel_OSC_Scale_Left", 2, 374, 128, 48);
    UpDown_OSC_Scale_Left_Time = Up_Down(Panel_OSC_Scale_Left, "UpDown_OSC_Scale_Left_Time", 2, 2, 61, 44);
    UpDown_OSC_Scale_Left_RPM = Up_Down(Panel_OSC_Scale_Left, "UpDown_OSC_Scale_Left_RPM", 65, 2, 61, 44);
    Panel_OSC_View = Design_Controls::Panel(panel, "Panel_OSC_View", 132, 374, 300, 48);
    Panel_OSC_Scale_Right = Design_Controls::Panel(panel, "Panel_OSC_Scale_Right", 434, 374, 192, 48);
    UpDown_OSC_Scale_Right_Press = Up_Down(Panel_OSC_Scale_Right, "UpDown_OSC_Scale_Right_Press", 2, 2, 61, 44);
    UpDown_OSC_Scale_Right_Temp = Up_Down(Panel_OSC_Scale_Right, "UpDown_OSC_Scale_Right_Temp", 65, 2, 61, 44);
    UpDown_OSC_Scale_Right_Volt = Up_Down(Panel_OSC_Scale_Right, "UpDown_OSC_Scale_Right_Volt", 129, 2, 61, 44);
    // The settings reader keeps a stored scale only inside these ranges.
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls)
        (this->*scale.Control)->setRange(scale.Min, scale.Max);

    Panel_OSC_File = Design_Controls::Panel(panel, "Panel_OSC_File", 2, 424, 628, 70);
    QWidget *bar = Panel_OSC_File;
    Button_OSC_Begin = Button(bar, "Button_OSC_Begin", 523, 45, 100, 20, nullptr, true);
    CheckBox_OSC_Grid = Check(bar, "CheckBox_OSC_Grid", 523, 3, 15, 14);
    CheckBox_OSC_Measure = Check(bar, "CheckBox_OSC_Measure", 523, 17, 15, 14);
    CheckBox_OSC_Both = Check(bar, "CheckBox_OSC_Both", 523, 31, 15, 14);
    Label_OSC_Grid = Label(bar, "Label_OSC_Grid", 540, 3, 83, 14);
    Label_OSC_Measure = Label(bar, "Label_OSC_Measure", 540, 17, 83, 14);
    Label_OSC_Both = Label(bar, "Label_OSC_Both", 540, 31, 83, 14);
    Button_OSC_File_Load_1 = Button(bar, "Button_OSC_File_Load_1", 418, 38, 100, 27);
    Button_OSC_File_Load_2 = Button(bar, "Button_OSC_File_Load_2", 418, 5, 100, 27);
    // The close buttons are made after the load buttons and therefore lie on top of them, in the
    // top right corner: 506 + 12 is the same right edge as 418 + 100.
    Button_OSC_File_Close_1 = Button(bar, "Button_OSC_File_Close_1", 506, 38, 12, 12, "x");
    Button_OSC_File_Close_2 = Button(bar, "Button_OSC_File_Close_2", 506, 5, 12, 12, "x");
    TrackBar_OSC_File_Rewind_1 = Track(bar, "TrackBar_OSC_File_Rewind_1", 5, 38, 408, 27);
    TrackBar_OSC_File_Rewind_2 = Track(bar, "TrackBar_OSC_File_Rewind_2", 5, 5, 408, 27);
}

void OSC_Page_Controls::Fixed_Sizes()
{
    Set_Height(TrackBar_OSC_Scan_Step, 13);
    Set_Height(Button_OSC_Begin, 20);
    Set_Height(Panel_OSC_File, 70);
    // Two rows share the bar's 70 pixels with three gaps of 5, which leaves (70 - 15) / 2 = 27 for
    // each. A new bar height has to be changed here as well.
    for (QWidget *w : {(QWidget *)Button_OSC_File_Load_1, (QWidget *)Button_OSC_File_Load_2,
                       (QWidget *)TrackBar_OSC_File_Rewind_1, (QWidget *)TrackBar_OSC_File_Rewind_2})
        Set_Height(w, (70 - 15) / 2);
    Set_Size(Button_OSC_File_Close_1, 12, 12);
    Set_Size(Button_OSC_File_Close_2, 12, 12);
}

void OSC_Page_Controls::Layout()
{
    const int pw = W(Panel), ph = H(Panel);

    // View bar between the two scale panels.
    const int u = (pw - W(Panel_OSC_View) - 8) / 5;
    // The unit above is a fifth of what the view bar and four gaps of 2 leave over; the left panel
    // takes two units, the right one three. With a panel 632 wide and a view bar of 300, u is 324
    // / 5 = 64, the sides get 128 and 192, and the view bar takes the remaining 304, rounding
    // included.
    const int view_height = H(Panel_OSC_View);
    QWidget *left_panel = Panel_OSC_Scale_Left, *right_panel = Panel_OSC_Scale_Right;
    Set(left_panel, 2, T(left_panel), 2 * u, view_height);
    // Three gaps of 2 surround the two up-downs: a panel of 128 gives 61 each. The second is
    // placed from the right edge, so an odd pixel widens the gap between them and not the margin.
    const int left_w = (W(left_panel) - 6) / 2, left_h = H(left_panel) - 4;
    Set(UpDown_OSC_Scale_Left_Time, 2, 2, left_w, left_h);
    Set(UpDown_OSC_Scale_Left_RPM, W(left_panel) - 2 - left_w, 2, left_w, left_h);
    Set(Panel_OSC_View, R(left_panel) + 2, T(Panel_OSC_View), pw - 5 * u - 8, view_height);
    Set(right_panel, R(Panel_OSC_View) + 2, T(right_panel), 3 * u, view_height);
    const int right_w = (W(right_panel) - 8) / 3, right_h = H(right_panel) - 4;
    Set(UpDown_OSC_Scale_Right_Press, 2, 2, right_w, right_h);
    Set(UpDown_OSC_Scale_Right_Temp, R(UpDown_OSC_Scale_Right_Press) + 2, 2, right_w, right_h);
    // Placed from the right edge too, so the remainder of the division by 3 falls before it.
    Set(UpDown_OSC_Scale_Right_Volt, W(right_panel) - 2 - right_w, 2, right_w, right_h);

    // Display and its picture.
    QWidget *display = Panel_OSC_Display;
    // The 8 is four gaps of 2: above the display, under it, under the view bar and under the file
    // bar. A panel 496 high with bars of 48 and 70 leaves 370.
    Set(display, 2, 2, pw - 4, ph - view_height - H(Panel_OSC_File) - 8);
    Set(Image_OSC, Scale_X(2), Scale_Y(20), W(display) - Scale_X(4), H(display) - Scale_Y(22));

    // Scan step track bar and its caption, centred together.
    QWidget *track = TrackBar_OSC_Scan_Step, *caption = Label_OSC_Scan_Step;
    // Track, gap and caption together take 70 percent of the display. At a width of 628 and a
    // caption of 80 that is 439, so the track gets 355 and starts at (628 - 439) / 2 = 94.
    const int track_width = W(display) * 70 / 100 - W(caption) - 4;
    const int track_left = (W(display) - (track_width + 4 + W(caption))) / 2;
    Set(track, track_left, 5, track_width, H(track));
    Set(caption, R(track) + 4, 2, W(caption), H(caption));

    // View bar, scale panels and file bar under the display.
    for (QWidget *w : {left_panel, (QWidget *)Panel_OSC_View, right_panel})
        Set_Top(w, B(display) + 2);
    QWidget *bar = Panel_OSC_File;
    // Hangs on the view bar's new bottom edge, so it has to follow the loop that moved that bar
    // under the display.
    Set(bar, 2, B(Panel_OSC_View) + 2, pw - 4, H(bar));

    // File bar.
    const int bw = W(bar), bh = H(bar);
    QWidget *begin = Button_OSC_Begin;
    Set(begin, bw - 5 - W(begin), bh - 5 - H(begin), W(begin), H(begin));
    // The 8 is the 3 above the first box and the 5 below the begin button. For a bar of 70 and a
    // button of 20 each box gets 42 / 3 = 14, and the third ends at 45, just where the button
    // starts.
    const int check_height = (bh - H(begin) - 8) / 3;
    const struct { QWidget *check; QWidget *label; } checks[] = {{CheckBox_OSC_Grid, Label_OSC_Grid},
                                                                 {CheckBox_OSC_Measure, Label_OSC_Measure},
                                                                 {CheckBox_OSC_Both, Label_OSC_Both}};
    int top = 3;
    for (const auto &c : checks) {
        Set(c.check, L(begin), top, W(c.check), check_height);
        Set(c.label, R(c.check) + 2, top, R(begin) - (R(c.check) + 2), check_height);
        top += check_height;
    }
    QWidget *load_2 = Button_OSC_File_Load_2, *load_1 = Button_OSC_File_Load_1;
    // Screen 2 has the upper row and screen 1 the lower one. Both hang on the begin button's left
    // edge, and the close buttons and rewind bars below hang on them.
    Set(load_2, L(begin) - 5 - W(load_2), 5, W(load_2), H(load_2));
    Set(load_1, L(load_2), bh - 5 - H(load_1), W(load_1), H(load_1));
    Set(Button_OSC_File_Close_1, R(load_1) - W(Button_OSC_File_Close_1), T(load_1), W(Button_OSC_File_Close_1),
        H(Button_OSC_File_Close_1));
    Set(Button_OSC_File_Close_2, R(load_2) - W(Button_OSC_File_Close_2), T(load_2), W(Button_OSC_File_Close_2),
        H(Button_OSC_File_Close_2));
    // One 5 is the left margin, the other the gap before the load buttons: a load button at 418
    // leaves 408.
    const int rewind_width = L(load_2) - 5 - 5;
    Set(TrackBar_OSC_File_Rewind_2, 5, 5, rewind_width, H(TrackBar_OSC_File_Rewind_2));
    Set(TrackBar_OSC_File_Rewind_1, 5, T(load_1), rewind_width, H(TrackBar_OSC_File_Rewind_1));
}

int OSC_Page_Controls::Picture_Row() const
{
    // Takes the scaled margin of 4 off before dividing, as OSC_Geometry::From_Design does with its
    // height; the remainder of the division is dropped.
    return (H(Image_OSC) - Scale_Y(4)) / 10;
}

OSC_Page_Controls *OSC_Window_Page()
{
    return Form_Orvix ? Page_Object<OSC_Page_Controls>(Form_Orvix->Panel_OSC) : nullptr;
}
