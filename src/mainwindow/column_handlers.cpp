/*
 * Turns presses, clicks and edits around the indicator column into calls on the floating windows,
 * the configuration editor and the gas button column. For a press, Column_Click_Route_Of finds a
 * route by control name and Column_Mouse_Down acts on its two numbers; the cylinder handlers pass
 * fixed routes instead. The only state held here is the hover filter of the type list; work mode,
 * link state and configuration live in shared globals.
 */
#include "mainwindow/column_handlers.h"

#include "mainwindow/config_indicators_interface.h"
#include "link/gas_button_column_interface.h"
#include "core/globals.h"
#include "mainwindow/injector_controls.h"
#include "mainwindow/viewer_window_capture_interface.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/averaging.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/link_forms_interface.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// A control name must stand in one row only, because the lookup stops at the first match.
// Data_GEN_PI sits in the Label_GEN_LS row, so a left click on it opens 15, while Label_GEN_PI
// opens 8.
const Column_Click_Route Routes[] = {
    {"Label_GEN_RPMMouseDown", {"Label_GEN_RPM", "Data_GEN_RPM"}, 7, 11},
    {"Label_GEN_PVapMouseDown", {"Label_GEN_PVap", "Data_GEN_PVap"}, 1, 0},
    {"Label_GEN_PCollMouseDown", {"Label_GEN_PColl", "Data_GEN_PColl"}, 2, 0},
    {"Label_GEN_PDiffMouseDown", {"Label_GEN_PDiff", "Data_GEN_PDiff"}, 3, 13},
    {"Label_GEN_TVapMouseDown", {"Label_GEN_TVap", "Data_GEN_TVap"}, 4, 15},
    {"Label_GEN_TGasMouseDown", {"Label_GEN_TGas", "Data_GEN_TGas"}, 5, 14},
    {"Label_GEN_TInMouseDown", {"Label_GEN_TIn", "Data_GEN_TIn"}, 6, 0},
    {"Label_GEN_PowerMouseDown", {"Label_GEN_Power", "Data_GEN_Power"}, 14, 16},
    {"Label_GEN_LSMouseDown", {"Label_GEN_LS", "Data_GEN_LS", "Image_GEN_LS", "Data_GEN_PI", "Data_GEN_GI"}, 15, 0},
    {"Label_GEN_PIMouseDown", {"Label_GEN_PI"}, 8, 6},
    {"Label_GEN_GIMouseDown", {"Label_GEN_GI"}, 9, 19},
    {"Button_GEN_GIMouseDown", {"Button_GEN_GI"}, 0, 5},
    {"Label_GEN_StatusMouseDown", {"Label_GEN_Status"}, 0, Group_By_Work_Mode},
    {"Data_GEN_LoadMouseDown", {"Label_GEN_Load", "Data_GEN_Load", "Image_GEN_Load"}, 16, 0},
    {"Data_GEN_RangeMouseDown", {"Label_GEN_Range", "Data_GEN_Range", "Image_GEN_Range"}, 17, 0},
};

// Shows the injector's picture while the mouse moves over the drop-down list, and lets the list
// handle every event as it would.
class GI_Type_List_Hover final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            Config_Indicators().Injector_Picture_Show();
        return QObject::eventFilter(watched, event);
    }
};

// The filter is a child of the list's viewport and dies with it; the QPointer then reads null
// instead of dangling.
QPointer<GI_Type_List_Hover> GI_Hover;

} // namespace

const Column_Click_Route Petrol_Cylinder_Route = {"GEN_Petrol_Cylinder_MouseDown", {}, 8, 6};
const Column_Click_Route Gas_Cylinder_Route = {"GEN_Gas_Cylinder_MouseDown", {}, 9, 5};

std::span<const Column_Click_Route> Column_Click_Routes()
{
    return Routes;
}

const Column_Click_Route *Column_Click_Route_Of(const QString &control_name)
{
    for (const Column_Click_Route &route : Routes)
        for (const char *name : route.Controls)
            if (name && control_name == QLatin1String(name))
                return &route;
    return nullptr;
}

int Status_Label_Group(int work_mode)
{
    switch (work_mode) {
    case 1: return 6;
    case 2: return 2;
    case 4: return 19;
    default: return 0;
    }
}

void Column_Mouse_Down(const Column_Click_Route &route, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        if (route.Quantity > 0)
            ICO_Show(route.Quantity);
    } else if (button == Qt::RightButton) {
        // The marker -1 is replaced before the test below, which would otherwise drop it: work
        // mode 4 gives group 19, while an unlisted mode gives 0 and nothing opens.
        const int group = route.Group == Group_By_Work_Mode ? Status_Label_Group(Live.Live_Work_Mode) : route.Group;
        if (group > 0)
            Config_Indicators().CFG_Group_Show(std::uint8_t(group));
    }
}

void GEN_Petrol_Cylinder_MouseDown(Qt::MouseButton button)
{
    Column_Mouse_Down(Petrol_Cylinder_Route, button);
}

void GEN_Gas_Cylinder_MouseDown(Qt::MouseButton button)
{
    Column_Mouse_Down(Gas_Cylinder_Route, button);
}

void Button_GEN_StatusClick()
{
    // The two conditions are independent, so with both set the queue entry and the viewer write
    // both happen.
    if (Link_Connected)
        Action_Queue_Add(1);
    if (Master_Mode)
        Viewer_Window_Capture().Viewer_GAS_Write(true);
}

void Button_GEN_GIClick()
{
    Gas_Button_Column().Gas_Button_Master_Click();
}

void GEN_Gas_Master_Toggle()
{
    // setChecked emits toggled but not clicked, so the master click is called explicitly
    // afterwards. That call is made even when the form or its button does not exist.
    if (Form_Orvix && Form_Orvix->Button_GEN_GI)
        Form_Orvix->Button_GEN_GI->setChecked(!Form_Orvix->Button_GEN_GI->isChecked());
    Gas_Button_Column().Gas_Button_Master_Click();
}

void GEN_Gas_Cylinder_Click()
{
    Gas_Button_Column().Gas_Buttons_Commit();
}

void GEN_Gas_Label_Click(int cylinder)
{
    if (cylinder < 1 || cylinder > 8)
        return;
    // The state is inverted first and then committed, so the commit already covers the changed
    // cylinder.
    Gas_Button_Column().Cylinder_Gas_Button_Set(cylinder, !Gas_Button_Column().Cylinder_Gas_Button_Down(cylinder));
    Gas_Button_Column().Gas_Buttons_Commit();
}

void Button_GEN_IRCClick()
{
    Injector_Averaging().DATA_IRC_Apply();
    // Later deferred actions wait while the corrected curve goes out.
    UI_Action_Post(3, 3000);
}

void EditFloat_CFG_PrechTempPGChange(int position)
{
    Config_Object.PG_Preheating_Temp = position;
    CFG_Param_Changed(173);
    Config_Indicators().CFG_Defaults_Highlight();
}

void GEN_GI_Type_List_Hook(QComboBox *combo)
{
    if (!combo || !combo->view())
        return;
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the view.
    QWidget *list = combo->view()->viewport();
    // Deleting a QObject also removes it as an event filter, so hooking twice leaves one filter;
    // deleting null does nothing.
    delete GI_Hover.data();
    GI_Hover = new GI_Type_List_Hover(list);
    // Without tracking, a widget gets move events only while a mouse button is held.
    list->setMouseTracking(true);
    list->installEventFilter(GI_Hover);
}

void GEN_GI_Type_List_Unhook(QComboBox *combo)
{
    if (combo && combo->view() && GI_Hover)
        combo->view()->viewport()->removeEventFilter(GI_Hover);
    delete GI_Hover.data();
}
