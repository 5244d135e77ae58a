#include "app/startup_wiring.h"

#include "app/link_wiring.h"

#include "calibration/calibration_standins.h"
#include "config/config_standins.h"
#include "core/calibration_interface.h"
#include "core/config_editor_interface.h"
#include "core/diagnostics_interface.h"
#include "core/message_window_interface.h"
#include "core/service_functions_interface.h"
#include "core/settings.h"
#include "core_ui/form_msg.h"
#include "core_ui/lng_apply.h"
#include "core_ui/user_font.h"
#include "core/ui_action.h"
#include "diagnostics/diagnostics_standins.h"
#include "link/cfg_transfer.h"
#include "link/comport.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/port_search.h"
#include "link_ui/form_port.h"
#include "link_ui/link_forms.h"
#include "link_ui/link_window.h"
#include "link_ui/live_refresh.h"
#include "link_ui/port_window.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_standins.h"
#include "service/service_standins.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

void Main_Close_Request()
{
    if (Form_Orvix)
        QMetaObject::invokeMethod(Form_Orvix, [] {
            if (Form_Orvix)
                Form_Orvix->close();
        }, Qt::QueuedConnection);
}

void Startup_Wiring()
{
    Config_Editor.Register(&Config_Editor_Implementation());
    Calibration.Register(&Calibration_Implementation());
    Diagnostics.Register(&Diagnostics_Implementation());
    Service_Functions.Register(&Service_Functions_Implementation());
    Main_Window.Register(&Main_Window_Implementation());
    Message_Window.Register(&Message_Window_Implementation());
    Port_Window.Register(&Port_Window_Implementation());
    Link_Wiring();

    // The layout engine reaches the lower libraries through the services.
    GEN_Layout_Hooks_Class &layout = GEN_Layout_Hooks;
    layout.CFG_Navigator_Build = [] { Config_Editor().CFG_Navigator_Build(); };
    layout.CFG_Navigator_Frame_Place = [] { Config_Editor().CFG_Navigator_Frame_Place(); };
    layout.CFG_Page_Enabled = [](int k) { return k >= 1 && k <= 10 ? Config_Editor().State.CFG_Page_Enabled[k] : false; };
    layout.Inject_Set_Panel_Build = [] { Config_Editor().Inject_Set_Panel_Build(); };
    layout.FAC_Page_Layout = [] { Calibration().FAC_Page_Layout(); };
    layout.TAB_Layout = [] { Calibration().TAB_Layout(); };
    layout.TAB_Show = [](bool on) { Calibration().TAB_Show(on); };
    layout.CLB_Legend_Place = [] { Calibration().CLB_Legend_Place(); };
    layout.CLB_Diagram_Draw = [] { Calibration().CLB_Diagram_Draw(); };
    layout.CLB_Scale_X = [](int d) { return int(Calibration().CLB_Scale_X(d)); };
    layout.CLB_Scale_Y = [](int d) { return int(Calibration().CLB_Scale_Y(d)); };
    layout.OSC_Scale_Labels_Place = [](int row, int full) { Diagnostics().OSC_Scale_Labels_Place(row, full); };
    layout.OBD_Types_Build = [](std::uint8_t rows) { Diagnostics().OBD_Types_Build(rows); };
    layout.OBD_Page_Refresh = [] { Diagnostics().OBD_Page_Refresh(); };
    layout.Viewer_Windows_Write = [] { Service_Functions().Viewer_Windows_Write(); };

    // The link and the start-up and shutdown of the main window.
    Lifecycle_Hooks.Port_Close = [] {
        if (ComPort && ComPort->Connected())
            ComPort->Com_Close();
    };
    Lifecycle_Hooks.CFG_Controls_Ready_Set = [](bool on) { CFG_Transfer.CFG_Controls_Ready = on; };
    Lifecycle_Hooks.Controller_Command_Request = [](int code) { Controller_Command_Request(std::uint8_t(code)); };

    // Texts and fonts of the main window: applied by the settings start (before the window is first
    // shown) and again when the language, the font or the skin changes.
    LNG_Apply_Hooks.Main_Window = []() -> QWidget * { return Form_Orvix; };
    LNG_Apply_Hooks.Work_Mode = [] { return int(Live.Live_Work_Mode); };
    LNG_Apply_Hooks.Info_Line_Update = [] { Link_Window().Info_Line_Update(); };
}

void Link_Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Link_Engine_Init(new TComPort(qApp));
    Port_Search_Init();
    Lifecycle_Hooks.Port_Search_Shutdown = [] {
        Port_BLE_Wait_Message(false);
        if (Port_Search.Port_Form_Shown && Timer_BLE_Ctrl)
            Timer_BLE_Ctrl->stop();
    };
}

void Link_Windows_Attach()
{
    static bool attached = false;
    if (attached)
        return;
    attached = true;
    if (Form_Port && !Port_Form_Controls())
        Port_Form_Attach(Form_Port);
    // The main window that the link's window routines and connection changes act on.
    Link_Window_Attach(Form_Orvix);
}
