/*
 * Connects the libraries when the program starts. Startup_Wiring hands page builders and
 * implementations to the registries through which the libraries reach one another, so it has to
 * run before a window or the link calls through them. Link_Start and Link_Windows_Attach are each
 * guarded by a static flag, the first for use before the windows exist and the second after.
 * Main_Close_Request goes through the global Form_Orvix.
 */
#include "variants/variants.h"
#include "app/startup_wiring.h"

#include "app/link_wiring.h"
#include "app/program_implementation.h"
#include "calibration/adj_run.h"
#include "calibration/calibration_implementation.h"
#include "calibration/fac_nd_controls.h"
#include "calibration/clb_pages_builder.h"
#include "config/car_page_builder.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_page_link.h"
#include "config/cfg_control_table.h"
#include "config/config_implementation.h"
#include "core/message_window_interface.h"
#include "core/settings.h"
#include "core_ui/form_msg.h"
#include "core/ui_action.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/osc_page_builder.h"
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
#include "mainwindow/main_window_implementation.h"
#include "service/master_captures.h"
#include "service/service_implementation.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

void Main_Close_Request()
{
    // The close is queued, so the caller returns first and the window closes later from its own
    // event loop. The pointer is tested again inside the queued call because it may have been
    // cleared between posting and running.
    if (Form_Orvix)
        QMetaObject::invokeMethod(Form_Orvix, [] {
            if (Form_Orvix)
                Form_Orvix->close();
        }, Qt::QueuedConnection);
}

void Startup_Wiring()
{
    // The pages' controls, built by their owners when the main window makes its pages.
    CFG_Pages_Register();
    FAC_ND_Page_Register();
    CLB_Pages_Register();
    CFG_Car_Page_Register();
    CFG_Control_Table_Register();
    OSC_Page_Register();
    OBD_Page_Register();
    Config_Editor_Register();
    Calibration_Register_All();
    Diagnostics_Register_All();
    Service_Register_All();
    Main_Window_Register();
    Message_Window.Register(&Message_Window_Implementation());
    Port_Window.Register(&Port_Window_Implementation());
    Port_Window_Frame.Register(&Port_Window_Frame_Implementation());
    CFG_Page_Link.Register(&CFG_Page_Link_Instance());
    Master_Captures.Register(&Master_Captures_Instance());
    Link_Wiring();
    Program.Register(&Program_Implementation());
    // The build this program was made as: its version and date and the routines that differ.
    Variants_Select(Program_Build_Default());
}

void Link_Start()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work, so a call made from inside the initialisation returns at once.
    started = true;
    Link_Engine_Init(new TComPort(qApp));
    Port_Search_Init();
}

void Link_Windows_Attach()
{
    static bool attached = false;
    if (attached)
        return;
    // The flag is set even when Form_Port is still null, and later calls then return early. Both
    // forms must therefore exist before the first call.
    attached = true;
    if (Form_Port && !Port_Form_Controls())
        Port_Form_Attach(Form_Port);
    // The main window that the link's window routines and connection changes act on.
    Link_Window_Attach(Form_Orvix);
}
