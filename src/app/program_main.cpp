#include "app/program_main.h"

#include "app/program_implementation.h"
#include "app/close_deadline.h"
#include "app/close_signals.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/startup_heap.h"
#include "app/startup_preload.h"
#include "app/startup_wiring.h"
#include "calibration/calibration_forms.h"
#include "config/config_forms.h"
#include "core/child_process.h"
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
#include "service/network_state.h"
#include "service/service_forms.h"

#include <QApplication>
#include <QPointer>

#if QT_CONFIG(xcb) && defined(ORVIX_HAVE_XCB)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include <cstdio>

#include <sys/socket.h>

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

// The secondary windows in the order of the window table. Those that can show while the program
// starts (the port search's, the message window, the splash and its holiday picture, the tool window,
// the floating indicators) are built with the main window; while the program starts the others are
// built once the main window shows its content.
struct Window_Entry
{
    void (*create)(QList<QWidget *> &windows);
    bool at_start;
};

const Window_Entry Window_Table[] = {
    {[](QList<QWidget *> &w) { Create(Form_DTB, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Loader, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_RPM, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Bv_Error, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Bv_Drive, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Inject_Detect, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Port, w); }, true},
    {[](QList<QWidget *> &w) { Create(Form_PSW, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Min_Max, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Sound, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ICO, w); }, true},
    {[](QList<QWidget *> &w) { Create(Form_CFG_Group, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_MSG, w)->Main_Window = Form_Orvix; }, true},
    {[](QList<QWidget *> &w) { Create(Form_NY, w); }, true},
    {[](QList<QWidget *> &w) { Create(Form_Color, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Edit, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_CTRL, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ACB, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_DC, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_OBD_Detals, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_OBD_SET, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_TS, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_SET, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_HOT_Key, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Firm, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Support, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Firmware, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Software, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ACB_Set, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ADJ, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ACB_Monitor, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Tools, w); }, true},
    {[](QList<QWidget *> &w) { Create(Form_RxTx_Data, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_ADJ_Set, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Tools_Valve, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Logo, w); }, true},
    {[](QList<QWidget *> &w) { Create(Form_History, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_FTP, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_NUM, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_PV, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_MAP_Temper, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_FTP_Messenger, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Master, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_DIC, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_OBD_Err_Set, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_OBD_Err_Show, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_DIV, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_DIC_MAP, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_GLS, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_PRN, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_PRN_View, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_Progress, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_PRN_Set, w); }, false},
    {[](QList<QWidget *> &w) { Create(Form_CNP, w); }, false},
};

// The windows built after the main window's content is painted, last destroyed first.
QList<QWidget *> Later_Windows;
bool Later_Pending = false;
// Cleared when the windows are destroyed before the paint came.
bool Later_Wanted = false;

void Later_Windows_Create()
{
    if (!Later_Wanted || !Form_Orvix)
        return;
    Later_Wanted = false;
    for (const Window_Entry &entry : Window_Table)
        if (!entry.at_start)
            entry.create(Later_Windows);
    Startup_Trace("other windows built");
}

} // namespace

QList<QWidget *> Windows_Create()
{
    QList<QWidget *> windows;
    // Asked for before anything else that waits for the content (the main window's building asks
    // too), so that what runs after it finds the windows.
    const bool later = Startup_Build_Later(Later_Pending, &Later_Windows_Create);
    Later_Wanted = later;
    // The main window; its creation step runs before any other window exists.
    Create(Form_Orvix, windows);
    Close_Deadline_Watch(Form_Orvix);
    Startup_Trace("main window built");
    UI_Action_Attach_Timer(Form_Orvix->Timer_Event);
    Form_Orvix->FormCreate();
    Program_Start_Subsystems();
    Startup_Trace("subsystems started");
    // The other windows, in the order of the window table.
    for (const Window_Entry &entry : Window_Table)
        if (entry.at_start || !later)
            entry.create(windows);
    Startup_Trace(later ? "windows of the start built" : "other windows built");
    return windows;
}

void Windows_Destroy(QList<QWidget *> &windows)
{
    if (Form_Orvix)
        Form_Orvix->FormDestroy();
    Later_Wanted = false;
    while (!Later_Windows.isEmpty()) {
        QPointer<QWidget> w = Later_Windows.takeLast();
        delete w.data();
    }
    while (!windows.isEmpty()) {
        QPointer<QWidget> w = windows.takeLast();
        delete w.data();
    }
}

void Display_Transport_Choose()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        Environment_Set("QT_XCB_NO_MITSHM", "1");
}

int Socket_Send_Buffer_Raise(int fd, int bytes)
{
    int size = 0;
    socklen_t length = sizeof size;
    if (::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0)
        return 0;
    if (size < bytes)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    length = sizeof size;
    return ::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, &length) == 0 ? size : 0;
}

void Display_Connection_Tune()
{
#if QT_CONFIG(xcb) && defined(ORVIX_HAVE_XCB)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // A maximised window on a large screen: 8 MB holds its picture at 1920 x 1080 and more.
    Socket_Send_Buffer_Raise(xcb_get_file_descriptor(connection), 8 << 20);
#endif
}

int Program_Main(int argc, char **argv)
{
    Startup_Trace("entry");
    // Before anything else allocates much: the start touches thousands of fresh pages.
    Startup_Heap_Prepare();
    // The environment, while this is the process's one thread (core/child_process.h): never changed
    // after the first thread starts.
    Display_Transport_Choose();
    Session_Bus_Autolaunch_Prevent();
    // What needs no display starts at once, beside the toolkit's own start.
    Startup_Preload preload;
    QApplication app(argc, argv);
    Display_Connection_Tune();
    Startup_Style_Install();
    Startup_Trace("application");
    // Command line (what the toolkit takes for itself is not part of it).
    Command_Line_Read(QApplication::arguments().mid(1));
    // The program ends when its main window closes, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    // A running copy is asked to close; this one does not wait for it.
    Single_Instance instance(Instance_Server_Name(Program_Name_Of(Program_Started_As())));
    QObject::connect(&instance, &Single_Instance::Close_Requested, &Main_Close_Request);
    const bool asked = instance.Ask_Running_Copy_To_Close();
    const QString ask_error = instance.Error();
    if (!instance.Listen())
        std::fprintf(stderr, "Orvix: the single-instance socket cannot be made (%s); a later start will not close this one\n",
                     qPrintable(instance.Error()));
    else if (!asked && !ask_error.isEmpty())
        std::fprintf(stderr, "Orvix: no running copy was asked to close (%s)\n", qPrintable(ask_error));
    std::fflush(stderr);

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

    // The communication-fault window at start, with an empty record (and every window built).
    if (Command_Arg_1 == QLatin1String(Hidden_Word_Trace_Show)) {
        Startup_Deferral::Instance().Release();
        Frame_Monitor().Fault_Show(0, 0, 0, 0, 0);
    }

    // After-create step, then the message loop.
    Main_After_Create();
    Startup_Trace("after-create step");
    // A close request served while a message of the start waited has closed the main window for good.
    if (!Program_Main_Closed()) {
        Form_Orvix->show();
        Startup_Trace("main window shown");
    }
    const int code = Program_Main_Loop();
    Windows_Destroy(windows);
    Close_Signals_Remove();
    return code;
}
