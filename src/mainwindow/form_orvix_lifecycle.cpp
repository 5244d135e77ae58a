// Start-up, showing, activation and the two-stage shutdown of the main window, and the main
// window's small routines that other parts call.

#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/main_window_implementation_class.h"
#include "mainwindow/page_builders.h"

#include "core/general.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/diagnostics_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "mainwindow/form_tools.h"
#include "link/gas_button_column_interface.h"
#include "core/diagnostics_interface.h"
#include "link/connection_services_interface.h"
#include "mainwindow/messenger_views_interface.h"
#include "mainwindow/service_shutdown_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/spin_edit_float.h"
#include "core/ui_action.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/skin_manager.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/modal_box.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/program_interface.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_hooks_interface.h"
#include "link/scripts.h"
#include "link/comport.h"
#include "link/port_search.h"
#include "link/service_functions_data.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_logo.h"
#include "core/file_routines.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <cmath>

Interface_Slot<Program_Interface> Program("Program");
Data_Folder_State Data_Folder;
QString Application_Title;

namespace {


template <class W>
W *Main_Control(const char *name)
{
    return Form_Orvix ? Form_Orvix->findChild<W *>(QLatin1String(name)) : nullptr;
}

void Check(const char *name, bool on)
{
    if (auto *box = Main_Control<QAbstractButton>(name))
        box->setChecked(on);
}

void Show_Control(const char *name, bool visible)
{
    if (auto *control = Main_Control<QWidget>(name))
        control->setVisible(visible);
}

void Close_Window(const char *name)
{
    if (QWidget *window = Window_By_Name(QLatin1String(name)); window && window->isVisible())
        window->close();
}

// Seconds the last step of a close may wait on for a save that waits for the read of the
// configuration to end (it is made at the poll's idle word after it).
constexpr int Close_Save_Wait_Seconds = 4;
int Close_Save_Wait_Left = 0;

// A save that waits (action 10), the read still running or not yet past the idle word.
bool Close_Save_Waiting() { return Action_Queue_Holds(10); }

} // namespace

// The settings pushed into the main window (the part of applying the settings that concerns it).
void Main_Window_Implementation::Main_Window_Apply()
{
    if (!Form_Orvix)
        return;
    const Settings_Class &s = Settings;
    if (Form_Orvix->Button_GEN_AVR)
        Form_Orvix->Button_GEN_AVR->setChecked(s.AVR_Inject_On);
    Calibration_Main_Window().RPM_Timer_Set(s.RPM_Change_Time);

    Check("CheckBox_CLB_Grid", s.CLB_View_Grid);
    Check("CheckBox_CLB_AltDiagram", s.CLB_Diagram);
    // The skin itself is switched by the deferred skin action once the window shows.
    Show_Control("Image_Gen_F1_Btn_A_Down", s.AVR_Inject_On);
    Show_Control("Image_Gen_F1_Btn_A_Up", !s.AVR_Inject_On);

    Check("CheckBox_CLB_Cartogram", s.CLB_Map_Points);
    Calibration_Main_Window().CLB_Map_Tools_Enable();
    Check("CheckBox_CLB_Min_Petrol", s.CLB_Min_Petrol);
    Check("CheckBox_CLB_Max_RPM", s.CLB_Max_RPM);

    if (s.F1_Design && s.Page_Number == 0 && Form_Orvix->Panel_GEN)
        Form_Orvix->Panel_GEN->hide();
    GEN_Select_Page(std::uint8_t(s.Page_Number));
    Diagnostics_Layout().OBD_Page_Refresh();

    Calibration_Main_Window().CLB_Legend_Buttons_Apply();

    const auto memo = [](const char *name, const QString &line) {
        if (auto *edit = Main_Control<QPlainTextEdit>(name))
            edit->setPlainText(Line_To_Memo(line));
        else if (auto *text = Main_Control<QTextEdit>(name))
            text->setPlainText(Line_To_Memo(line));
    };
    memo("Memo_Car_Service", s.GEN_Service);
    memo("Memo_Car_Guarantee", s.GEN_Guarantee);
}

// The menu items that depend on the settings.
void Main_Window_Implementation::Menus_Setup()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    const Settings_Class &s = Settings;
    const auto enable = [](QAction *item, bool on) {
        if (item)
            item->setEnabled(on);
    };
    enable(f->Menu_View_Interactive, s.View_Interactive);
    enable(f->Menu_About_Support, s.Tech_Box_Show);
    enable(f->Menu_About_Firm, s.Firm_Box_Show);
    QAction *const links[] = {f->Menu_Internet_Website, f->Menu_Internet_Forum, f->Menu_Internet_Blog,
                              f->Menu_Internet_Shop, f->Menu_Internet_Download, f->Menu_Internet_Email};
    const QString *const targets[] = {&s.Internet_Website, &s.Internet_Forum, &s.Internet_Blog,
                                      &s.Internet_Shop, &s.Internet_Download, &s.Internet_Mail};
    for (int i = 0; i < 6; ++i)
        enable(links[i], !targets[i]->trimmed().isEmpty());
    // The manager program is a companion executable in its own folder beside the program folder.
    if (f->Menu_Manager) {
        const QFileInfo manager(Manager_Program_Path());
        f->Menu_Manager->setVisible(!s.Manager_Name.trimmed().isEmpty() && manager.isFile()
                                    && manager.isExecutable());
    }
}

namespace {

// The fault's key when something other than a folder stands where the data folder (part: a folder in
// it) should be; null when nothing does.
const char *Data_Folder_Standing_Key(bool part, File_Kind standing)
{
    switch (standing) {
    case File_Kind::Regular:
    case File_Kind::Named_Twice: return part ? "Data_Folder_Part_Not_Made_File" : "Data_Folder_Not_Made_File";
    case File_Kind::Pipe: return part ? "Data_Folder_Part_Not_Made_Pipe" : "Data_Folder_Not_Made_Pipe";
    case File_Kind::Link: return part ? "Data_Folder_Part_Not_Made_Link" : "Data_Folder_Not_Made_Link";
    case File_Kind::Other: return part ? "Data_Folder_Part_Not_Made_Other" : "Data_Folder_Not_Made_Other";
    case File_Kind::Missing:
    case File_Kind::Folder: return nullptr;
    }
    return nullptr;
}

void Data_Folder_Message()
{
    const QString text = Data_Folder_Message_Text(Data_Folder);
    if (text.isEmpty() || !Form_Orvix)
        return;
    // Shown once the main window shows, and kept centred on it while a window manager places it.
    Modal_Tell_Later(Application_Title, text, QStringLiteral("Data_Folder_Message"));
}

// Hints of float spin edits sit below the control and are as wide as it.
class Hint_Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *edit = dynamic_cast<TSpinEditFloat *>(watched);
        if (!edit || edit->toolTip().isEmpty())
            return false;
        const double scale = F1_Scale_Factors.X;
        const int target = int(std::lround(edit->width() * scale));
        const QString text = Main_Hint_Text(edit->toolTip(), edit->font(), target);
        const int tag = edit->property("Tag").toInt();
        QToolTip::showText(edit->mapToGlobal(QPoint(-2, tag + edit->height())), text, edit);
        return true;
    }
};

} // namespace

QString Data_Folder_Message_Text(const Data_Folder_State &state)
{
    if (state.Problem.isEmpty())
        return QString();
    // The data folder missing: nothing was read from it, and nothing can be saved in it. There but
    // unwritable: the settings file in it was read when there was one; the settings are written
    // through a new file beside it, so no change reaches it. Writable, with a folder in it that
    // could not be made: the settings come and go as ever, only that folder's files cannot.
    const char *fault = "Data_Folder_Not_Made", *outcome = "Data_Folder_Defaults_Used";
    if (state.Made && !state.Writable) {
        fault = "Data_Folder_Not_Writable";
        outcome = state.Settings_Read ? "Data_Folder_Settings_Read" : "Data_Folder_Defaults_Not_Saved";
    } else if (state.Made) {
        fault = "Data_Folder_Part_Not_Made";
        outcome = "Data_Folder_Part_Not_Saved";
    }
    // A folder not made because something else stands where it should be: the fault says what.
    if (const char *standing = Data_Folder_Standing_Key(state.Made, state.Standing))
        fault = standing;
    return LNG_Text_Or_Key(fault) + QLatin1Char('\n') + QDir::toNativeSeparators(state.Problem) + QStringLiteral("\n\n")
           + LNG_Text_Or_Key(outcome);
}

QSize Window_Size_From_Stored(int stored_width, int stored_height, int menu_bar_height)
{
    return QSize(stored_width - Stored_Extra_Width, stored_height - Stored_Extra_Height + menu_bar_height);
}

QSize Stored_Size_Of_Panel(QSize panel)
{
    return QSize(panel.width() + Stored_Extra_Width, panel.height() + Stored_Extra_Height);
}

QString Main_Hint_Text(const QString &hint, const QFont &font, int target_width)
{
    QString text = hint;
    while (Text_Width(text, font) < target_width)
        text.prepend(QLatin1Char(' '));
    return text.mid(3);
}

void Main_Show_Hint_Install()
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(Qt::yellow));
    palette.setColor(QPalette::ToolTipText, QColor(Qt::black));
    QToolTip::setPalette(palette);
    static Hint_Filter *filter = nullptr;
    if (!filter && qApp) {
        filter = new Hint_Filter(qApp);
        qApp->installEventFilter(filter);
    }
}

void Connected_Controls_Enable(bool on)
{
    if (TForm_Orvix *f = Form_Orvix) {
        QWidget *const controls[] = {f->Button_GEN_Status, f->Button_ERR_Erase};
        if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages)
            pages->Connected_Controls_Enable(on);
        for (QWidget *c : controls)
            if (c)
                c->setEnabled(on);
        QAction *const items[] = {f->Menu_File_Transmit_CFG, f->Menu_File_Receive_CFG, f->Menu_Tools_Password};
        for (QAction *a : items)
            if (a)
                a->setEnabled(on);
    }
    Gas_Button_Column().Gas_Buttons_Enable(on);
}

// ---- Creation --------------------------------------------------------------------------------------

void TForm_Orvix::FormCreate()
{
    // Hints; the window has not been shown.
    Main_Show_Hint_Install();
    Main_Shown = false;

    // The handlers of the main window that start-up and shutdown own.
    connect(Timer_Close, &QTimer::timeout, this, &TForm_Orvix::Timer_CloseTimer, Qt::UniqueConnection);
    connect(Timer_MSG_FTP, &QTimer::timeout, this, &TForm_Orvix::Timer_MSG_FTPTimer, Qt::UniqueConnection);
    connect(Timer_View_FTP, &QTimer::timeout, this, &TForm_Orvix::Timer_View_FTPTimer, Qt::UniqueConnection);
    connect(Timer_Log_FTP, &QTimer::timeout, this, [] { Service_Timers().Log_Upload_Timer(); });
    if (Menu_Messenger)
        connect(Menu_Messenger, &QAction::triggered, this, &TForm_Orvix::Menu_MessengerClick, Qt::UniqueConnection);
    // While the program starts, the rescale that the window's showing asked for is made as the
    // window is first exposed, before it paints: the first picture shows the pages at the window's
    // scale with the indicators filled from the current values, not the picture of a moment before
    // the rescale's timer fires.
    connect(&Startup_Deferral::Instance(), &Startup_Deferral::Size_Due, this, [this] {
        if (Timer_Scale->isActive())
            Timer_ScaleTimer();
    });

    // Painting is double-buffered by the toolkit. The design size is the scaling reference.
    Main_Design_Width = width();
    Main_Design_Height = height();
}

void Main_After_Create()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    // Splash.
    Logo_Load();
    // A private label's own icon.
    if (Private_Label_Build()) {
        const QString icon_file = Program_Dir + QLatin1Char('/') + Program_Name + QLatin1String(".ico");
        if (QFileInfo(icon_file).isFile()) {
            const QIcon icon(icon_file);
            if (!icon.isNull()) {
                QApplication::setWindowIcon(icon);
                f->setWindowIcon(icon);
            }
        }
    }
    // Welcome sound, colours.
    if (Settings.Sound_ON)
        Sound_Welcome_Play();
    Color_Editor_Select_First();
    Color_Apply_Main();
    Calibration_Main_Window().ACB_Innov_Set_3();
    // Tool window and floating indicators. While the program starts the tool window comes on the
    // screen right after the main window has painted its content.
    static bool tools_pending = false;
    if (Settings.GEN_Tools_Show && !Startup_Build_Later(tools_pending, &Tools_Window_Show))
        Tools_Window_Show();
    ICO_Places_Restore();
    // Usage log, update check.
    Connection_Services().Log_Event(2, QString());
    Service_Functions_Data.FTP_Step = 1;
    if (Settings.Receive_UpDate || Settings.Receive_News)
        Service_Timers().FTP_Close_Timer_Start();
    Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages;
    if (pages)
        pages->Sound_Button_Set(Settings.Sound_ON);
    if (Settings.Dashboard_On)
        UI_Action_Post(13, 1000);
    if (pages)
        pages->FAC_Diagram_Check(true);
    Data_Folder_Message();
}

// ---- Showing and activation -----------------------------------------------------------------------

void TForm_Orvix::FormShow()
{
    if (Main_Shown)
        return;
    Main_Shown = true;
    GEN_Update_Caption();
    UI_Action_Post(1, 500);
    // While the splash shows, it starts the port search itself when it closes.
    const QWidget *splash = Window_By_Name(QStringLiteral("Form_Logo"));
    if (!splash || !splash->isVisible())
        MSG_Show(MSG_Kinds::Bluetooth_Check, QString(), clBlue);
}

void TForm_Orvix::FormActivate()
{
    CFG_Transfer.CFG_Controls_Ready = true;
    if (Link_Is_Connected() && Inject_Detect_Closed) {
        Inject_Detect_Closed = false;
        Controller_Command_Request(12);
    }
    if (QWidget *group = Window_By_Name(QStringLiteral("Form_CFG_Group")); group && group->isVisible()) {
        auto *keep = group->findChild<QCheckBox *>(QStringLiteral("CheckBox_CFG_Group"));
        if (keep && keep->isChecked())
            group->close();
    }
}

void TForm_Orvix::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TForm_Orvix::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// ---- Shutdown ----------------------------------------------------------------------------------------

bool TForm_Orvix::FormClose()
{
    bool close_now = true;
    if (Main_Shown) {
        close_now = false;
        if (Close_Pending || !Link_Is_Connected() || Master_Mode)
            Main_Begin_Shutdown();
        else
            Close_Pending = true; // the link closes the window after the controller's next valid reply
    }
    if (Timer_Close->isActive())
        close_now = false;
    return close_now;
}

void TForm_Orvix::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    Program().Main_Closed();
}

void Main_Begin_Shutdown()
{
    TForm_Orvix *f = Form_Orvix;
    Main_Shown = false;
    // The open secondary windows; the learned-map window's state is kept for the settings.
    // The print window first: closing it saves its page and the car file while the link still runs,
    // so that a save waiting for the read of the configuration can be made within the close's time.
    for (const char *name : {"Form_PRN", "Form_CFG_Group", "Form_OBD_SET", "Form_OBD_Err_Set", "Form_OBD_Detals",
                             "Form_Tools", "Form_DIV", "Form_DIC_MAP"})
        Close_Window(name);
    Close_Save_Wait_Left = Close_Save_Wait_Seconds;
    const QWidget *dic = Window_By_Name(QStringLiteral("Form_DIC"));
    Settings.DIC_Display_On = dic && dic->isVisible();
    Close_Window("Form_DIC");
    // The OBD scanner's working file (only as the program's regular file: what else stands at its
    // name stays).
    File_Remove_Regular(OBD_Scan_File());
    // Usage log, serial-number window, FTP timers.
    if (f)
        f->Timer_Log_FTP->stop();
    if (!Connection_Services().Log_Event(3, QString()))
        Service_Shutdown().Log_Files_Delete();
    Close_Window("Form_NUM");
    if (f) {
        f->Timer_MSG_FTP->stop();
        f->Timer_View_FTP->stop();
    }
    // The closing message; the wait for the FTP connections.
    MSG_Show(MSG_Kinds::Closing, QString(), clRed);
    Close_Countdown = 20;
    if (f)
        f->Timer_Close->start(100);
    // Port search.
    // The port search, once the link has started it: its Bluetooth wait message and pairing timer.
    if (Timer_Get_List) {
        Port_BLE_Wait_Message(false);
        if (Port_Search.Port_Form_Shown && Timer_BLE_Ctrl)
            Timer_BLE_Ctrl->stop();
    }
}

void TForm_Orvix::Timer_CloseTimer()
{
    Timer_Log_FTP->stop();
    Timer_MSG_FTP->stop();
    Timer_View_FTP->stop();
    if (Service_Shutdown().Log_FTP_Exists() || Service_Shutdown().FTP_Exists() || Service_Shutdown().Master_FTP_Exists()) {
        --Close_Countdown;
        if (Close_Countdown <= 0) {
            Service_Shutdown().Log_FTP_Close();
            Service_Shutdown().FTP_Close();
            Service_Shutdown().Master_FTP_Close();
        }
        return;
    }
    Timer_Close->stop();
    if (Timer_Close->interval() == 1000) {
        if (Close_Save_Waiting() && Close_Save_Wait_Left > 0) {
            --Close_Save_Wait_Left; // the read may still end: its save is made at the idle word
            Timer_Close->start();
            return;
        }
        close(); // the final close
        return;
    }
    if (Master_Mode)
        Service_Shutdown().Master_Server_Cleanup();
    Timer_Close->setInterval(1000);
    Close_Countdown = 2;
    Timer_Close->start();
}

void TForm_Orvix::FormDestroy()
{
    if (Form_Destroyed)
        return;
    Form_Destroyed = true;
    Timer_ViewMSG->stop();
    // A save still waiting: made when the read has ended, else told on the error output and in the
    // usage log (no window is left to show it).
    if (Config_Hooks.Registered())
        Config_Hooks().CFG_Save_Waiting_End(!Scripts_State.Config_Read_Running);
    if (ComPort && ComPort->Connected())
        ComPort->Com_Close();
    Settings.Position_Top = y();
    Settings.Position_Left = x();
    const QSize stored = Stored_Size_Of_Panel(Panel_Orvix->size());
    Settings.Position_Width = stored.width();
    Settings.Position_Height = stored.height();
    if (!Settings_Save_At_Shutdown())
        qWarning("The settings could not be written to %s: %s", qPrintable(Settings_File), qPrintable(PRM_Error));
}

// ---- Service hand-over -----------------------------------------------------------------------------

void TForm_Orvix::Timer_MSG_FTPTimer()
{
    Connection_Services().Messenger_Poll(false);
}

void TForm_Orvix::Timer_View_FTPTimer()
{
    Service_Timers().Master_Poll();
}

void TForm_Orvix::Menu_MessengerClick()
{
    if (Master_Mode) {
        if (QWidget *master = Window_By_Name(QStringLiteral("Form_Master")))
            master->show();
        return;
    }
    // A companion that would not start is tried again from the next poll on.
    Messenger_Views().Messenger_Companion_Retry();
    if (!Service_Functions_Data.Messenger_Consultant_Online || Service_Functions_Data.Messenger_Chat_Open)
        return;
    if (QFileInfo::exists(Messenger_Dir + QLatin1String("Messanger") + QLatin1String(".ini")))
        Messenger_Views().Messenger_History_Load();
    QString label;
    if (Service_Functions_Data.Messenger_Not_Received) {
        Messenger_Views().Messenger_Incoming_Mark();
        label = LNG_Text(QStringLiteral("MSG_OnLine")) + QLatin1String(". ")
              + LNG_Text(QStringLiteral("MSG_Send_Not_Receive"));
    } else {
        label = LNG_Text(QStringLiteral("MSG_OnLine"));
    }
    Messenger_Views().Messenger_Chat_Label_Set(label);
    if (QWidget *chat = Window_By_Name(QStringLiteral("Form_FTP_Messenger")))
        chat->show();
}

void Sound_Welcome_Play()
{
    if (Sound_Welcome())
        NY_Arm(4000);
}
