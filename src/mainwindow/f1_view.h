#pragma once
// The interactive view: the picture of the gas installation on Panel_GEN, built from the design
// file of the connected controller model (core/f1_design.h), with live values in its boxes.
//
// Three units share the state below:
//   f1_view.cpp      the view itself: scale, boxes (caption, data, picture, draw), shapes,
//                    visibility conditions, the live refresh, the quick selection list, loading
//                    and saving the design on the window;
//   f1_widgets.cpp   the eight standard widgets (injectors, lambda scope, remote control,
//                    buttons, jets, DIN1 display, tachometer), their layouts, LEDs and animation;
//   f1_designer.cpp  the designer's mode: selecting, dragging, resizing, deleting and copying,
//                    the edit panel and the save button; the box editor is form_edit.h.
//
// Object kinds (selection and the box editor's list): 1 caption, 2 data, 3 picture, 4 draw box,
// 5 lambda scope, 6 gas injectors, 7 petrol injectors, 8 remote control, 9 buttons, 10 jets,
// 11 DIN1, 12 tachometer. Standard widgets are numbered 1..8 as in the design file.

#include "core/f1_design.h"
#include "core/settings.h"
#include "core/variant_slot.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

class QFrame;
class QImage;
class QLabel;
class QListWidget;
class QMouseEvent;
class QWidget;

// The controls of one box: a borderless panel on Panel_GEN, a stretched picture on it and, for
// caption and data boxes, a centred label. Every control of box n carries n in its "Tag" property;
// the picture keeps its file name and the label its caption key as their hint (F1_Hint).
struct F1_Box_Controls
{
    QFrame *Panel = nullptr;
    QLabel *Image = nullptr;
    QLabel *Label = nullptr;
};

struct F1_View_State
{
    // Box properties (Design.Box), design settings (Design.Creator), the widget flags and places,
    // and the four box tables with the records of every box on the view.
    F1_Design_Model Design;
    // Controls of box n of a kind: Controls[kind index 0..3][n - 1].
    std::array<std::array<F1_Box_Controls, F1_Box_Max>, 4> Controls{};
    // "Dim_RPM_Short", "Dim_MS_Short", "Dim_Volt_Short", "Dim_Bar_Long", "F1_DSG_Sensor_ON",
    // "F1_DSG_Sensor_OFF", "F1_DSG_Function_Off" in the current language, refreshed by each load.
    QStringList F1_Unit_Texts;
    F1_Scale Start_Scale;             // the factors at page start-up (used by F1_Pult_Init only)
    int F1_Quick_Item = 0;            // data item whose quick list is open, 0 = closed

    // Designer and box editor.
    int F1_Selected_Kind = 0;         // 0..12
    int F1_Selected_Index = 0;        // box number within the kind, 0 = none
    bool F1_Editor_Open = false;
    bool F1_Editor_Edit_Mode = false;
    QPointer<QLabel> Editor_Example;  // the box editor's example label, given by the editor
    bool F1_Resize_Width = false;     // the last size step changed the width

    // Standard widgets.
    QSize Needle_Size;                // the tachometer's needle picture, remembered after a load
    QSize Lambda_Trace_Size;          // the lambda scope's picture, for its trace
    std::array<bool, 7> F1_Led_State{}; // 0 red, 1..5 green G1..G5, 6 yellow
    bool F1_Blink_Phase = false;
    int Running_Position = 6;         // the software level sensor's running light
    int Running_Count = 0;
};
extern F1_View_State F1_View;

// Index 0..3 of a box kind in F1_View.Controls and the object kind 1..4 it has in the editor.
int F1_Kind_Index(F1_Box_Kind kind);
F1_Box_Kind F1_Box_Kind_Of(int object_kind); // 1..4

// The hint (picture name, caption key) and tag of a control.
QString F1_Hint(const QWidget *control);
void F1_Set_Hint(QWidget *control, const QString &hint);
int F1_Tag(const QWidget *control);
void F1_Set_Tag(QWidget *control, int tag);

// ---- f1_view.cpp: page, scale, placing ------------------------------------------------------
// After every rescale of the main window: the factors from Panel_GEN's size.
void F1_Scale_Update();
// Design units to pixels on Panel_GEN (pixels on any other parent).
void F1_Place_Panel(QWidget *panel, int top, int left, int height, int width);
// A child fitted into its parent with margin m design units (negative: larger than the parent).
void F1_Fit_Image(QWidget *picture, QWidget *panel, int m);
void F1_Fit_Label(QLabel *label, QWidget *panel, int m);
void F1_Fit_Gauge(QWidget *gauge, QWidget *parent, int m);

// ---- f1_view.cpp: creators --------------------------------------------------------------------
QFrame *F1_New_Panel(QWidget *parent, int n);
QLabel *F1_New_Image(QFrame *panel, int n);
QLabel *F1_New_Label(QFrame *panel, int n);
QWidget *F1_New_Gauge(QWidget *parent);  // bar gauge of the injector widgets
bool F1_Load_Picture(QLabel *picture);   // from Config_F1_Dir + hint; else filled in the panel colour
void F1_Fill_Picture(QLabel *picture, TColor colour);
// Box n of the kind from the box properties (F1_View.Design.Box); the caller has made room (count).
void F1_New_Caption_Box(int n);
void F1_New_Data_Box(int n);
void F1_New_Picture_Box(int n);
void F1_New_Draw_Box(int n);
void F1_New_Box(F1_Box_Kind kind, int n);
// Removes box k: its controls are freed, the boxes above move down and are renumbered.
void F1_Remove_Caption_Box(int k);
void F1_Remove_Box(F1_Box_Kind kind, int k);
// Box n of the kind (and a widget's panel) into the box properties, in design units.
void F1_Get_Box(F1_Box_Kind kind, int n);
void F1_Read_Widget_Place(QWidget *panel);
// Raises the boxes that have BringToFront, in table order.
void F1_Front_Pass();

// ---- f1_view.cpp: texts, shapes, conditions, refresh -----------------------------------------
bool F1_Sample_Text(int item, QString &text);  // false (text unchanged) for items without one
QString F1_Unit_Text(int dimension);
QString F1_Item_Text(int item);                // the value text of data item 1..25 (no unit)
// Draws shape 1..7 into picture in the line colour (the caller fills the background first).
void F1_Draw_Shape(QImage &picture, int shape, const QColor &line);
bool F1_Condition_Visible(bool logic, int value);
// The value a condition 1..16 tests; -1 for 0 and for anything above 16 (no condition).
int F1_Condition_Value(int assign);
void F1_Apply_Conditions();
void F1_Refresh_Data();                        // after every status reply
void F1_Quick_List_Show(int item, QFrame *box_panel);
void ListBox_Gen_F1_CFGDblClick(int row);
// Mouse-down on a box's label or picture: the designer's handler in the designer's mode, the
// indicator and quick-list handlers otherwise.
void F1_Box_Mouse_Down(F1_Box_Kind kind, int n, QMouseEvent *event);

// ---- f1_view.cpp: the design on the window ------------------------------------------------------
QString F1_Design_Path();    // of the identified model and the MAP suffix
void F1_Design_Clear();
void F1_Design_Load();       // replaces the whole view; a missing file switches the view off
// Before the view is shown after being switched on: the design the start left unread while the
// view was off is read now.
void F1_Design_Before_Show();
bool F1_Design_Save(QString *error = nullptr);

// ---- f1_widgets.cpp ---------------------------------------------------------------------------
void F1_Widgets_Create();              // the eight widget panels on Panel_GEN, hidden
QWidget *F1_Widget_Panel(int n);       // widget 1..8
int F1_Widget_Of_Kind(int kind);       // object kind 5..12 to widget 1..8, 0 otherwise
int F1_Kind_Of_Widget(int n);          // widget 1..8 to object kind 5..12
void F1_Place_Widget(int n);
void F1_Pult_Init();
void F1_Pult_Leds_All(bool value);
void F1_Pult_Leds_Show();
// How the remote control's seven LEDs are drawn from their states: each LED has an "off" and an
// "on" picture, and exactly one of them shows. The builds before 5.20 drew the "off" pictures
// first and then the "on" pictures from them, with the same result.
class QLabel;
using F1_Led_Pictures = std::array<QLabel *, 7>;
class F1_Pult_Leds_Drawing
{
public:
    virtual ~F1_Pult_Leds_Drawing() = default;
    virtual void Leds_Draw(const std::array<bool, 7> &state, const F1_Led_Pictures &off, const F1_Led_Pictures &on) = 0;
};
extern Variant_Slot<F1_Pult_Leds_Drawing> F1_Pult_Leds_Drawer;
void F1_Pult_Set_Led(int led, TColor colour);
void F1_Din1_Show_Level(int level_class);
int F1_Din1_Class();                   // the DIN1 class of the LED states
void F1_Din1_Show_Percent(quint32 counter);
QString F1_Din1_Percent_Text(quint32 counter, quint16 etalon);
void F1_Pult_Mode_Show();
void F1_Pult_Blink_Tick();             // each Timer_SoftWare tick
void F1_Pult_Layout();
void F1_Buttons_Layout();
void F1_Jets_Layout();
void F1_Din1_Layout();
void F1_Tachometer_Needle_Draw();
void F1_Buttons_Show_State();          // pressed or released D and A after a load
void F1_Widget_Mouse_Down(int kind, QMouseEvent *event);

// ---- f1_designer.cpp --------------------------------------------------------------------------
void F1_Designer_Create();             // Button_F1_Save and the edit panel on Panel_GEN
int F1_Snap(int x);
void F1_Drag_Start(QWidget *panel, int kind);
QWidget *F1_Selected_Panel();
void F1_Select_Show(bool show);
void F1_Edit_Panel_Show(QWidget *panel, bool show);
void F1_Resize_Selected(bool width, int step);
void F1_Frame_Step(int delta);
void F1_Refit_Selected();
void F1_Delete_Box();
void F1_Copy_Box();
void Panel_GENDblClick();
void Panel_GENMouseDown();
void F1_Box_Designer_Mouse_Down(F1_Box_Kind kind, int n, QMouseEvent *event);
void F1_Widget_Designer_Mouse_Down(int kind, QMouseEvent *event);
void Button_F1_SaveClick();
// The edit panel's handlers: right is the right arrow (+), else the left arrow (-).
void UpDown_Gen_F1_Edit_WidthClick(bool right);
void UpDown_Gen_F1_Edit_HeightClick(bool right);
void UpDown1Click(bool right);
void Button_Gen_F1_DeleteClick();
void Button_Gen_F1_CopyClick();
void Button_Gen_F1_EditClick();
// Room for one more box of the kind; a full table is refused with a message.
bool F1_Box_Room(F1_Box_Kind kind);
// Grid snapping is in force: grid on with a step of at least 1.
bool F1_Grid_Active();
// Opens the box editor for creating (edit false) or for changing the selected object; an open
// editor is closed first.
void F1_Editor_Show(bool edit);
void F1_Editor_Close();
// A drag started by F1_Drag_Start is under way (the button is still held).
bool F1_Drag_Active();
// Ends a drag under way at the panel's present place (snapped, selected).
void F1_Drag_Finish();

class QPushButton;
// A horizontal up-down: two small arrow buttons "<" and ">" that step Position within Min..Max.
class F1_UpDown;

// The designer's controls on Panel_GEN (made by F1_Designer_Create, owned by the panel).
struct F1_Designer_Controls
{
    QPushButton *Button_F1_Save = nullptr;
    QFrame *Panel_Gen_F1_Edit = nullptr;
    F1_UpDown *UpDown_Gen_F1_Edit_Width = nullptr;
    F1_UpDown *UpDown_Gen_F1_Edit_Height = nullptr;
    F1_UpDown *UpDown1 = nullptr;
    QPushButton *Button_Gen_F1_Delete = nullptr;
    QPushButton *Button_Gen_F1_Copy = nullptr;
    QPushButton *Button_Gen_F1_Edit = nullptr;
};
// The controls of the Panel_GEN now in use (all null while there is none).
F1_Designer_Controls F1_Designer_Parts();
