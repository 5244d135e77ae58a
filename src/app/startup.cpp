#include "app/startup.h"

#include "config/cfg_page_init.h"
#include "config/lambda_trace_ui.h"
#include "calibration/calibration_implementation.h"
#include "calibration/clb_page.h"
#include "calibration/fac_curves.h"
#include "core/general.h"
#include "core/globals.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_status.h"
#include "diagnostics/osc_page.h"
#include "link/config_class.h"
#include "link/link_engine.h"
#include "link_ui/live_refresh.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "service/firmware_file.h"
#include "service/ftp_services.h"
#include "service/internet_menus.h"
#include "service/master_data.h"
#include "service/service_implementation.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/status_line.h"
#include "mainwindow/work_mode.h"
#include "link/calibration_data.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace {

// The errors page's fault list and range rows with their captions, placed as the page's layout
// places them, its legend drawn to their size, and the stored thresholds shown.
void ERR_Range_Rows_Start()
{
    if (Form_Orvix)
        Form_Orvix->Create_ERR_Details();
    ERR_Range_Create_Rows();
    ERR_Range_Captions();
    GEN_Layout_ERR_Page();
    ERR_Range_Draw_Legend();
    ERR_Range_Show();
}

// The data folder must take the settings and car files: a folder that cannot be made or written
// to is named once after creation, and the program runs on without saving there.
Data_Folder_State Data_Folder_Check(bool created, const QString &failed)
{
    Data_Folder_State state;
    state.Made = QFileInfo(Data_Dir).isDir();
    if (state.Made) {
        QTemporaryFile probe(Data_Dir + QLatin1String("/.write-check-XXXXXX"));
        state.Writable = probe.open() && probe.write("0", 1) == 1 && probe.flush();
    }
    if (!state.Made || !state.Writable)
        state.Problem = state.Made || failed.isEmpty() ? Data_Dir : failed;
    else if (!created)
        state.Problem = failed;
    // A folder not made because something else stands on its path: the message names that.
    if (!state.Problem.isEmpty() && !(state.Made && !state.Writable))
        if (const QString blocker = File_Folder_Blocker(state.Problem, &state.Standing); !blocker.isEmpty())
            state.Problem = blocker;
    return state;
}

} // namespace

void Program_Start_Subsystems()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    // Folders and names.
    QString documents = Special_Folder_Path(CSIDL_PERSONAL);
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const Folder_Names names = Folder_Names_Derive(QDir::currentPath(),
                                                   Program_Name_Of(Program_Started_As()),
                                                   documents);
    QString failed;
    const bool created = Folders_Apply(names, &failed);
    Data_Folder = Data_Folder_Check(created, failed);
    Application_Title = Program_Name + QLatin1String("  V") + QLatin1String(Program_Version_Text);
    Viewer_Folders();

    // Run state.
    Link_State_Reset();
    Close_Pending = false;
    Inject_Detect_Closed = false;

    // The settings, three layout keys read early, the window laid out.
    Settings = Settings_Class{};
    Settings.OBD_Data_Percent = std::uint8_t(Settings_Read_Integer(QStringLiteral("OBD_Data_Percent"), 16) & 0xFF);
    Settings.GEN_Extended = Settings_Read_Boolean(QStringLiteral("GEN_Extended"), false);
    Settings.Mode_Expert = true;
    GEN_Layout_Main_Window(Settings_Read_Boolean(QStringLiteral("IND_Location"), false));

    // OBD rows, then the settings. The page's layout has built the stock eight already: they stay
    // (while they wait for the page's layout, the model has them).
    if (OBD_Page.Row_Count != 8)
        OBD_Types_Build(8);
    OBD_Trace_Size_Init();
    Settings_Load();
    Data_Folder.Settings_Read = Settings_Loaded;

    // The correction curves in their factory form until the defaults, a car file or a controller
    // give them others.
    FAC_Curves_Factory();
    // The start of every subsystem, in this order.
    CFG_Page_Init();
    // Once, after the settings are read and the configuration has its defaults (the gas kind
    // chooses the thresholds shown): the errors page's range rows, placed in their page, its
    // legend, and the rows show what was read; right after the content is painted unless the
    // window opens on that page.
    static bool err_rows_pending = false;
    if (Settings.Page_Number == 4 || !Startup_Build_Later(err_rows_pending, &ERR_Range_Rows_Start))
        ERR_Range_Rows_Start();
    // The configuration pages' controls, when they wait, are built once the main window shows its
    // content, or now when the window opens on them.
    static bool cfg_pages_pending = false;
    if (f->CFG_Controls_Later
        && (Settings.Page_Number == 1 || !Startup_Build_Later(cfg_pages_pending, &CFG_Pages_Build_Of_Start)))
        CFG_Pages_Build_Of_Start();
    CLB_Page_Geometry_Init();
    // The oscilloscope page is built once the main window shows its content, unless the window opens
    // on it (and at once outside the start).
    static bool osc_page_pending = false;
    if (Settings.Page_Number == 3 || !Startup_Build_Later(osc_page_pending, &OSC_Page_Init))
        OSC_Page_Init();
    ACB_Init();
    Loader_Family_Table();
    // The internet menus show the connection's state from the first seconds on, not only from the
    // services' first timer. Asking the system's network manager (over the system bus) waits until
    // the main window shows its content; until then the menus show as offline.
    static bool internet_pending = false;
    if (Startup_Build_Later(internet_pending, &FTP_Internet_Watch))
        Internet_Menus_Unknown();
    else
        FTP_Internet_Watch();
    LS_Trace_Draw();
    if (Config_Object.Liambda_Sensor)
        LS_Trace_Reset();
    OBD_Page_Start();
    Calibration_Data.RPM_Histogram.fill(0);

    if (f->Button_GEN_AVR)
        f->Button_GEN_AVR->setChecked(Settings.AVR_Inject_On);
    Status_Line_Create(Form_Orvix);
    GEN_Update_Work_Mode();
    Connected_Controls_Enable(false);

    // Placement.
    if (Settings.Full_Screen) {
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
    } else {
        f->setWindowState(f->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        f->move(Settings.Position_Left, Settings.Position_Top);
        f->resize(Window_Size_From_Stored(Settings.Position_Width, Settings.Position_Height, f->menuBar()->sizeHint().height()));
    }

    if (f->Label_ERR_FrequencyCPU_Data)
        f->Label_ERR_FrequencyCPU_Data->setText(QStringLiteral("0"));
    if (f->Label_ERR_FrequencyCPU_Err)
        f->Label_ERR_FrequencyCPU_Err->hide();
    if (QvIND_Class *line = QvIND())
        line->Status_Flags = IND_Status_Flags_Initial;
    GEN_Update_Level_Mode();
    Log_Timer_Set(5000);
    if (Master_Mode) {
        f->Timer_View_FTP->setInterval(1000);
        f->Timer_View_FTP->start();
    } else {
        Messenger_Timer_Set(8000);
    }
    f->GEN_Show_Extended_Controls();
}
