#pragma once
// Handlers of the indicator column: a left click on an indicator opens its floating window, a right
// click the quick-configuration group that matters for it; the mode button, the gas master button,
// the correction button (the averaging switch is averaging_switch.h); the preheating edit of the
// configuration page and the hover hook of the gas-injector type list, which live with them.

#include <QString>
#include <Qt>

#include <array>
#include <span>

class QComboBox;

// One click route: the controls that share a handler, the floating window of a left click and the
// quick-configuration group of a right click (0: nothing for that button; Group_By_Work_Mode: the
// group follows the work mode).
struct Column_Click_Route
{
    const char *Handler;
    std::array<const char *, 5> Controls; // unused entries are nullptr
    int Quantity;
    int Group;
};
constexpr int Group_By_Work_Mode = -1;

// The routes of the column's own controls, and those of the per-cylinder labels that the
// configuration editor makes at run time (the interactive view's injector pictures share them).
std::span<const Column_Click_Route> Column_Click_Routes();
const Column_Click_Route *Column_Click_Route_Of(const QString &control_name);
extern const Column_Click_Route Petrol_Cylinder_Route;
extern const Column_Click_Route Gas_Cylinder_Route;

// The group of the mode label's right click: 6 in petrol mode, 2 in automatic mode, 19 in gas mode,
// 0 (none) before the first reply.
int Status_Label_Group(int work_mode);

// A mouse button pressed on a control of a route; buttons other than left and right do nothing.
void Column_Mouse_Down(const Column_Click_Route &route, Qt::MouseButton button);
void GEN_Petrol_Cylinder_MouseDown(Qt::MouseButton button);
void GEN_Gas_Cylinder_MouseDown(Qt::MouseButton button);

// Buttons of the column.
void Button_GEN_StatusClick(); // the controller is asked to change its work mode
void Button_GEN_GIClick();     // gas master "*"
void GEN_Gas_Master_Toggle();  // "*" of the interactive view's gas widget
void GEN_Gas_Cylinder_Click(); // a per-cylinder gas button
void GEN_Gas_Label_Click(int cylinder); // a cylinder label (1..8) of the interactive view's gas widget
void Button_GEN_IRCClick();    // correction "="

// The preheating temperature edit of the configuration page changed to `position` degrees.
void EditFloat_CFG_PrechTempPGChange(int position);

// The gas-injector type list shows the injector's picture while the mouse moves over it: hooked
// when the list drops down, unhooked when it closes.
void GEN_GI_Type_List_Hook(QComboBox *combo);
void GEN_GI_Type_List_Unhook(QComboBox *combo);
