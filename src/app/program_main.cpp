#include "app/program_main.h"

#include "app/program_implementation.h"
#include "app/close_signals.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/startup_wiring.h"
#include "calibration/calibration_forms.h"
#include "config/config_forms.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/form_msg.h"
#include "core/ui_action.h"
#include "diagnostics/diagnostics_forms.h"
#include "link/link_window_interface.h"
#include "link_ui/link_forms.h"
#include "mainwindow/form_about.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/secondary_forms.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/startup_deferral.h"
#include "service/service_forms.h"

#include <QApplication>
#include <QPointer>

namespace {

template <class T>
T *Create(T *&reference, QList<QWidget *> &windows)
{
    reference = new T();
    windows << reference;
    // The window's pointer goes with the window: nothing reaches a destroyed window through it
    // (the windows are made again after Windows_Destroy).
    QObject::connect(reference, &QObject::destroyed, [&reference, made = static_cast<QObject *>(reference)] {
        if (reference == made)
            reference = nullptr;
    });
    return reference;
}

} // namespace

QList<QWidget *> Windows_Create()
{
    QList<QWidget *> windows;
    // The main window; its creation step runs before any other window exists.
    Create(Form_Orvix, windows);
    Startup_Trace("main window built");
    UI_Action_Attach_Timer(Form_Orvix->Timer_Event);
    Form_Orvix->FormCreate();
    Program_Start_Subsystems();
    Startup_Trace("subsystems started");
    // The other windows, in the order of the window table.
    Create(Form_DTB, windows);
    Create(Form_Loader, windows);
    Create(Form_RPM, windows);
    Create(Form_Bv_Error, windows);
    Create(Form_Bv_Drive, windows);
    Create(Form_Inject_Detect, windows);
    Create(Form_Port, windows);
    Create(Form_PSW, windows);
    Create(Form_Min_Max, windows);
    Create(Form_Sound, windows);
    Create(Form_ICO, windows);
    Create(Form_CFG_Group, windows);
    Create(Form_MSG, windows)->Main_Window = Form_Orvix;
    Create(Form_NY, windows);
    Create(Form_Color, windows);
    Create(Form_Edit, windows);
    Create(Form_CTRL, windows);
    Create(Form_ACB, windows);
    Create(Form_DC, windows);
    Create(Form_OBD_Detals, windows);
    Create(Form_OBD_SET, windows);
    Create(Form_TS, windows);
    Create(Form_SET, windows);
    Create(Form_HOT_Key, windows);
    Create(Form_Firm, windows);
    Create(Form_Support, windows);
    Create(Form_Firmware, windows);
    Create(Form_Software, windows);
    Create(Form_ACB_Set, windows);
    Create(Form_ADJ, windows);
    Create(Form_ACB_Monitor, windows);
    Create(Form_Tools, windows);
    Create(Form_RxTx_Data, windows);
    Create(Form_ADJ_Set, windows);
    Create(Form_Tools_Valve, windows);
    Create(Form_Logo, windows);
    Create(Form_History, windows);
    Create(Form_FTP, windows);
    Create(Form_NUM, windows);
    Create(Form_PV, windows);
    Create(Form_MAP_Temper, windows);
    Create(Form_FTP_Messenger, windows);
    Create(Form_Master, windows);
    Create(Form_DIC, windows);
    Create(Form_OBD_Err_Set, windows);
    Create(Form_OBD_Err_Show, windows);
    Create(Form_DIV, windows);
    Create(Form_DIC_MAP, windows);
    Create(Form_GLS, windows);
    Create(Form_PRN, windows);
    Create(Form_PRN_View, windows);
    Create(Form_Progress, windows);
    Create(Form_PRN_Set, windows);
    Create(Form_CNP, windows);
    Startup_Trace("other windows built");
    return windows;
}

void Windows_Destroy(QList<QWidget *> &windows)
{
    if (Form_Orvix)
        Form_Orvix->FormDestroy();
    while (!windows.isEmpty()) {
        QPointer<QWidget> w = windows.takeLast();
        delete w.data();
    }
}

int Program_Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Startup_Trace("application");
    // Command line (what the toolkit takes for itself is not part of it).
    Command_Line_Read(QApplication::arguments().mid(1));
    // The program ends when its main window closes, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    // A running copy is asked to close; this one does not wait for it.
    Single_Instance instance(Instance_Server_Name(Program_Name_Of(Program_Started_As())));
    QObject::connect(&instance, &Single_Instance::Close_Requested, &Main_Close_Request);
    instance.Ask_Running_Copy_To_Close();
    instance.Listen();

    // Title.
    QApplication::setApplicationName(QStringLiteral("ORVIX"));

    // Every window, in the order of the window table.
    Startup_Wiring();
    Program_Quit_When_Main_Closed(true);
    if (Close_Signals *receiver = Close_Signals_Install())
        QObject::connect(receiver, &Close_Signals::Close_Requested, &Main_Close_Request);
    Link_Start();
    Startup_Trace("wiring, link");
    // What only later pages show is built once the main window has painted.
    Startup_Deferral::Instance().Begin();
    QList<QWidget *> windows = Windows_Create();
    Startup_Deferral::Instance().Watch(Form_Orvix);
    Link_Windows_Attach();

    // The communication-fault window at start, with an empty record.
    if (Command_Arg_1 == QLatin1String(Hidden_Word_Trace_Show))
        Frame_Monitor().Fault_Show(0, 0, 0, 0, 0);

    // After-create step, then the message loop.
    Main_After_Create();
    Startup_Trace("after-create step");
    Form_Orvix->show();
    Startup_Trace("main window shown");
    const int code = QApplication::exec();
    Windows_Destroy(windows);
    Close_Signals_Remove();
    return code;
}
