/*
 * Turns a peer's data file into decoder calls and window changes on this side, and turns this
 * side's window state, gas buttons and transmissions into data for the peer. Viewer_Data_Apply is
 * the centre: frames go through the reply decoders first, then the planned window steps run, then
 * the caption and gauges on the master or the gas buttons on the client. While it runs,
 * Viewer_Apply_State.Applying is set, and the master's write and capture functions return at once,
 * so a change taken from the peer is not written back to it. Master_Poll starts the master's
 * exchanges, and the handlers it connects apply what arrives and start the timer for the next one.
 */
#include "service/viewer_apply.h"
#include "service/service_implementation_class.h"

#include "config/cfg_navigator.h"
#include "config/gas_buttons.h"
#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/config_class.h"
#include "link/config_editor_data.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/menu_handlers.h"
#include "mainwindow/menus.h"
#include "service/ftp_services.h"
#include "service/master_data.h"
#include "service/master_exchange.h"
#include "service/master_window.h"

#include "core_ui/named_widgets.h"
#include "core/file_routines.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QPointer>
#include <QEvent>

#include <cstring>

// Shared by decoding, caption and write functions alike. A decoded 0x21 reply sets
// Viewer_Program_Pending, and the master clears it at the end of the same apply, after taking the
// caption.
Viewer_Apply_State_Class Viewer_Apply_State;

namespace {

constexpr int CFG_Main_Page = 1; // the configuration page holds the sub-pages
// Upper bound on the RPM table frames built in one capture, so that the loop in
// Viewer_Capture_Tables ends even if the offset never reaches the total.
constexpr int Capture_Chunks_Max = 1024;


// The controls are found by name, wherever their page keeps them.
template <class T> T *Control(QWidget *window, const char *name)
{
    // findChild searches the whole tree below the window and also checks the type, so a missing
    // name or a control of another class gives null. Callers must test the result.
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

QWidget *ADJ_Window()
{
    return Top_Window("Form_ADJ");
}

bool ADJ_Open()
{
    QWidget *w = ADJ_Window();
    return w && w->isVisible();
}

// The controls of one run, either the auto-calibration's or the adjustment's, so that Gauge_Read
// and Gauge_Show serve both. Each pointer may be null, for instance when the adjustment window
// does not exist.
struct Gauge_Controls
{
    QPushButton *Button = nullptr;
    QComboBox *Script = nullptr;
    QLabel *Prompt = nullptr;
    QProgressBar *Gauge = nullptr;
};

Gauge_Controls ACB_Controls()
{
    return {Control<QPushButton>(Form_Orvix, "Button_ACB_Begin"), Control<QComboBox>(Form_Orvix, "ComboBox_ACB_Type"),
            Control<QLabel>(Form_Orvix, "Label_ACB_Message"), Control<QProgressBar>(Form_Orvix, "Gauge_ACB_Indic")};
}

Gauge_Controls ADJ_Controls()
{
    QWidget *w = ADJ_Window();
    return {Control<QPushButton>(w, "Button_ADJ_StartStop"), Control<QComboBox>(w, "ComboBox_ADJ_Script"),
            Control<QLabel>(w, "Label_ADJ_Prompt"), Control<QProgressBar>(w, "Gauge_ADJ_Process")};
}

Viewer_Gauge_State Gauge_Read(const Gauge_Controls &c)
{
    Viewer_Gauge_State g;
    g.Button = c.Button && c.Button->isChecked();
    g.Script = c.Script ? c.Script->currentText() : QString();
    g.Prompt = c.Prompt ? c.Prompt->text() : QString();
    // A progress of -1 stands for "no gauge here"; Gauge_Show leaves the peer's gauge alone when
    // it meets this value.
    g.Progress = c.Gauge ? c.Gauge->value() : -1;
    g.Progress_Max = c.Gauge ? c.Gauge->maximum() : 0;
    return g;
}

// The master shows the client's run: its prompt (or the running script), and its gauge.
void Gauge_Show(const Gauge_Controls &c, const Viewer_Gauge_State &g, const char *run_key, const char *script_label)
{
    // With the button down, the label is composed here from this side's own language text plus the
    // client's script name, and the client's prompt is not used. With the button up, the client's
    // prompt is shown as it came, and an empty one leaves the label as it was.
    if (g.Button) {
        if (c.Prompt) {
            QString text = LNG_Text(QLatin1String(run_key));
            if (!g.Script.isEmpty())
                text += QLatin1String(script_label) + g.Script;
            c.Prompt->setText(text);
        }
        if (c.Gauge && g.Progress != -1) {
            // The maximum is set before the value because QProgressBar ignores a value outside its
            // range. It is at least 1, since a range of 0 to 0 would turn the bar into a busy
            // indicator. For example, progress 7 with maximum 0 gives maximum 1 and value 1.
            c.Gauge->setMaximum(std::max(1, g.Progress_Max));
            c.Gauge->setValue(std::clamp(g.Progress, 0, c.Gauge->maximum()));
        }
    } else if (!g.Prompt.isEmpty() && c.Prompt) {
        c.Prompt->setText(g.Prompt);
    }
}

// The receive buffer as the port would have left it with this reply.
void Rx_Fill(const QByteArray &frame)
{
    // A longer frame is cut to the buffer's size. The rest of the buffer is zeroed, so no bytes of
    // the previous reply remain behind a shorter one.
    const int n = std::min<int>(int(frame.size()), Link_Buffer_Size);
    std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
    std::memcpy(Link_Frames.Link_Rx_Frame, frame.constData(), size_t(n));
    // The length field is one byte wide, so it stops at 255; without the bound, a length of 256
    // would be stored as 0.
    Link_Frames.Link_Rx_Expected = quint8(std::min(n, 255));
}

// Hands one frame to the decoder for its reply code, in the state the decoder expects: the frame
// in the receive buffer and, for 0x24, the parameter list set first. Frames come in the file's
// order, so an earlier one can decide what a later one does. Codes without a case are ignored.
void Reply_Decode(const Viewer_Data_Frame &f, const QByteArray &ids)
{
    if (f.Code == 0x37) {
        // The whole table in one frame: its data bytes go on where the table being received stands.
        const QByteArray data = f.Frame.mid(2, f.Frame.size() - 3);
        // This code returns before Rx_Fill because its frame may be larger than the receive
        // buffer. The first two bytes and the final sum are dropped: a 13-byte frame arriving at
        // offset 20 has 10 data bytes, so the table grows to at least 30 bytes, bytes 20 to 29 are
        // written and the offset becomes 30.
        Calibration_State &s = Calibration_Data;
        // The offset is brought back into range before it is used as a copy position; a negative
        // one would write ahead of the table.
        if (s.RPM_Table_Offset < 0 || s.RPM_Table_Offset > Viewer_RPM_Frame_Max)
            s.RPM_Table_Offset = 0;
        if (s.RPM_Table_Packed.size() < s.RPM_Table_Offset + data.size())
            s.RPM_Table_Packed.resize(s.RPM_Table_Offset + data.size());
        std::memcpy(s.RPM_Table_Packed.data() + s.RPM_Table_Offset, data.constData(), size_t(data.size()));
        s.RPM_Table_Offset += int(data.size());
        Calibration_Script_Words().TAB_Received();
        return;
    }
    Rx_Fill(f.Frame);
    switch (f.Code) {
    case 0x21:
        // Only the first identification counts. Once connected, a repeated 0x21 neither identifies
        // the controller again nor asks for a new client caption.
        if (!Link_Connected) {
            Reply_Identify();
            Viewer_Apply_State.Viewer_Program_Pending = true;
        }
        return;
    case 0x23:
        DATA_Live_Decode();
        return;
    case 0x24:
        // The parameter list has to be in place before Reply_Param_Block runs. IDs sent by the
        // peer replace the list, so the bytes 01 05 leave two entries in that order; without them
        // the list is built on this side.
        if (!ids.isEmpty()) {
            Param_ID_List.Count = 0;
            for (const char id : ids)
                Param_ID_Add(quint8(id));
        } else {
            Param_List_Build();
        }
        Reply_Param_Block();
        Link_Indicators().Info_Line_Update();
        return;
    case 0x25:
        Reply_Injector_Table();
        return;
    case 0x27:
        Reply_Table_39();
        return;
    case 0x28:
        Reply_Table_40();
        return;
    case 0x2B:
        Reply_Cylinder_Data();
        return;
    case 0x2C:
        Reply_Car_ID();
        return;
    case 0x2F:
        Reply_RPM_Table_Size();
        return;
    case 0x30:
        if (!Link_Connected) {
            Ident_Decode(Link_Frames.Link_Rx_Frame, Link_Frames.Link_Rx_Expected);
            RxTx_On_Connected();
            // Stopped after the connection handler, so the timer is at rest whatever that handler
            // did with it.
            if (Timer_Transmit)
                Timer_Transmit->stop();
        }
        return;
    case 0x39:
        // Decoded only when a 0x21 reply has set the flag beforehand, so the order of the frames
        // matters here.
        if (Viewer_Apply_State.Viewer_Program_Pending)
            Reply_Password_Owner();
        return;
    case 0x3B:
        Reply_Service_Timer();
        return;
    case 0x3E:
        Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply());
        return;
    case 0xC1:
        Reply_Injector_Table_5();
        return;
    case 0xC5:
        Reply_Memory_Block();
        return;
    case 0xC7:
        Reply_Injector_Tables();
        return;
    case 0xCA:
        Reply_OBD_Err_Settings();
        return;
    default:
        return;
    }
}

void Window_Step(const Viewer_Window_Step &step)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    switch (step.Op) {
    case Viewer_Window_Op::Interactive:
        if (f->Menu_View_Interactive) {
            // Setting the check mark would otherwise emit the menu item's signals. With them
            // blocked, the click handler runs exactly once, through the direct call below.
            const QSignalBlocker block(f->Menu_View_Interactive);
            f->Menu_View_Interactive->setChecked(step.Value != 0);
        }
        Menu_View_InteractiveClick();
        return;
    case Viewer_Window_Op::Select_Page:
        GEN_Select_Page(std::uint8_t(step.Value));
        return;
    case Viewer_Window_Op::Show_GEN:
        // The page is selected first and the panel shown last, so the panel ends up visible
        // whatever the page switch did to it.
        GEN_Select_Page(0);
        if (f->Panel_GEN)
            f->Panel_GEN->setVisible(true);
        return;
    case Viewer_Window_Op::CFG_Page:
        CFG_Page_Click(step.Value);
        return;
    case Viewer_Window_Op::Extended:
        // The menu function toggles, so it is called only when the current setting differs;
        // calling it regardless would switch a correct view the wrong way.
        if (Settings.GEN_Extended != (step.Value != 0))
            Menu_Toggle_Extended();
        return;
    case Viewer_Window_Op::ADJ_Window:
        if (step.Value)
            Calibration_Main_Window().ADJ_Show();
        else if (QWidget *w = ADJ_Window())
            w->close();
        return;
    }
}

// Frames built by the link's frame builders are kept by the capture; none leaves.
void Capture_End()
{
    // Called after the frame builders: it stops the transmit timer and clears the ready flag, so a
    // built frame does not stay marked for sending.
    if (Timer_Transmit)
        Timer_Transmit->stop();
    Link_Frames.Link_Frame_Ready = false;
}

void Master_Note_Sending()
{
    // From here on, Viewer_Master_Received drops the client's files instead of applying them, and
    // the master window's status text says so.
    Master_Exchange::Instance().Master_Sending = true;
    if (Form_Master && Form_Master->isVisible())
        Form_Master->Status_Refresh();
}

// The adjustment window opening or closing on the master is written for the client.
class ADJ_Watch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Not when the client's own state opened or closed it: that goes back to no one.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !Viewer_Apply_State.Applying)
            QTimer::singleShot(0, this, [] { Viewer_Windows_Write(); }); // once the window's state is its new one
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void Viewer_ADJ_Watch()
{
    // A QPointer becomes null when its window is destroyed, so a new adjustment window gets its
    // own watch while the same window never gets a second one. The filter is a child of the window
    // and is deleted with it.
    static QPointer<QObject> watched;
    QWidget *w = ADJ_Window();
    if (!w || watched == w)
        return;
    watched = w;
    w->installEventFilter(new ADJ_Watch(w));
}

void Viewer_Caption_Keep()
{
    const QString &client = Viewer_Apply_State.Client_Caption;
    if (!Master_Mode || !Form_Orvix || client.isEmpty())
        return;
    const QString title = Form_Orvix->windowTitle();
    // Any client part already present is cut off before the current one is added, so repeated
    // calls do not pile them up. With the title "T Client: A 1 d" and the stored " Client: B 2 e",
    // the base is "T" and the result "T Client: B 2 e".
    const int at = title.indexOf(QLatin1String(" Client: "));
    const QString base = at >= 0 ? title.left(at) : title;
    if (title != base + client)
        Form_Orvix->setWindowTitle(base + client);
}

Viewer_Windows_State Viewer_Windows_Current()
{
    Viewer_Windows_State s;
    s.Page = Settings.Page_Number;
    s.CFG = Config_Editor_Data.CFG_Page_Current;
    s.ADJ = ADJ_Open();
    s.ECU = Link_Connected;
    s.INT = Settings.F1_Design;
    // isHidden looks at the panel's own setting, whereas isVisible would also be false while a
    // parent window is hidden.
    s.GEN = Form_Orvix && Form_Orvix->Panel_GEN && !Form_Orvix->Panel_GEN->isHidden();
    s.EXT = Settings.GEN_Extended;
    return s;
}

Ini_File Viewer_Own_Sections()
{
    Ini_File ini;
    const Viewer_Windows_State s = Viewer_Windows_Current();
    Viewer_Windows_Put(ini, s, true);
    ini.Set_Value("Program", "Name", Program_Name.toUtf8());
    ini.Set_Value("Program", "Ver", Program_Version_Text);
    ini.Set_Value("Program", "Date", Program_Date_Text);
    Viewer_Gauge_Put(ini, "ACB", Gauge_Read(ACB_Controls()));
    if (s.ADJ)
        Viewer_Gauge_Put(ini, "ADJ", Gauge_Read(ADJ_Controls()));
    return ini;
}

bool Viewer_Data_Apply(const Ini_File &ini)
{
    Viewer_Apply_State.Applying = true;
    const Viewer_Data_Content data = Viewer_Data_Read(ini);
    // The peer's frames pass through the receive buffer; the link finds its own reply there after.
    quint8 rx[sizeof Link_Frames.Link_Rx_Frame];
    // The whole buffer and its length are saved here and put back after the last frame, because
    // Rx_Fill overwrites both.
    std::memcpy(rx, Link_Frames.Link_Rx_Frame, sizeof rx);
    const quint8 rx_expected = Link_Frames.Link_Rx_Expected;
    for (const Viewer_Data_Frame &frame : data.Frames)
        Reply_Decode(frame, data.Ids_24);
    std::memcpy(Link_Frames.Link_Rx_Frame, rx, sizeof rx);
    Link_Frames.Link_Rx_Expected = rx_expected;
    // The current state is read after the frames were decoded, since decoding may already have
    // changed it, for instance whether the link is connected.
    for (const Viewer_Window_Step &step : Viewer_Windows_Plan(ini, Viewer_Windows_Current(), CFG_Main_Page))
        Window_Step(step);
    bool gas_applied = false;
    if (Master_Mode) {
        if (Viewer_Apply_State.Viewer_Program_Pending) {
            // An empty caption means the file named no program; the caption known so far is then
            // kept.
            const QString caption = Viewer_Client_Caption(ini);
            if (!caption.isEmpty())
                Viewer_Apply_State.Client_Caption = caption;
            Viewer_Apply_State.Viewer_Program_Pending = false;
        }
        Viewer_Caption_Keep();
        if (const auto acb = Viewer_Gauge_Get(ini, "ACB"))
            Gauge_Show(ACB_Controls(), *acb, "ACB_Prompt_Run_AutoCalibration", "  Script : ");
        if (ADJ_Open())
            if (const auto adj = Viewer_Gauge_Get(ini, "ADJ"))
                Gauge_Show(ADJ_Controls(), *adj, "ACB_Prompt_Run_Adjustment", " Script: ");
        // The client's controller has gone: the link is lost here too (once).
        if (ini.Value("Windows", "ECU") && !ini.Flag("Windows", "ECU", true) && Link_Connected)
            RxTx_On_Disconnected();
    } else if (const auto gas = Viewer_GAS_Get(ini)) {
        gas_applied = true;
        // A mode change is queued as an action and leaves the cylinder buttons alone. Otherwise
        // each listed button is set first, counting cylinders from 1, and the commit follows once
        // for the whole set.
        if (gas->Mode) {
            Action_Queue_Add(1);
        } else {
            for (int c = 1; c <= gas->Down.size(); ++c)
                Cylinder_Gas_Button_Set(c, gas->Down[c - 1]);
            Gas_Buttons_Commit();
        }
    }
    Viewer_Apply_State.Applying = false;
    return data.Any_Key && !gas_applied;
}

void Viewer_Client_Data_Write()
{
    // An address that is not an IP literal is replaced by an empty string, and the same value is
    // used for writing the file and for taking the master's.
    const QString ip = IP_Literal(FTP_Services.Client_IP) ? FTP_Services.Client_IP : QString();
    if (!::Viewer_Data_Write(Viewer_Own_Sections(), ip))
        return;
    // Reached only after this side's own file was written. Action 5 is queued only if the master's
    // file held a "Data" key and no gas request was applied.
    if (const auto master = Viewer_Master_File_Take(ip))
        if (Viewer_Data_Apply(*master))
            Action_Queue_Add(5);
}

void Viewer_Master_Received(const QString &path)
{
    Ini_File ini;
    const bool read = ini.Load(path);
    // The file is removed before its content is applied, and also when it could not be read, so it
    // does not stay behind.
    File_Remove_Regular(path);
    if (read && !Master_Exchange::Instance().Master_Sending)
        Viewer_Data_Apply(ini);
}

// The master-mode tick: one exchange with the client named on the command line, the timer
// started again when it ends; without a client address the master-mode window is shown.
void Service_Implementation::Master_Poll()
{
    if (!Form_Orvix)
        return;
    QTimer *timer = Form_Orvix->Timer_View_FTP;
    // The timer stays stopped during an exchange, so ticks cannot overlap. The interval is set
    // anew each time, which makes a changed delay count from the next start.
    timer->stop();
    timer->setInterval(Settings.FTP_View_Dalay);
    Master_Exchange &exchange = Master_Exchange::Instance();
    // The static initialiser runs once, so later ticks do not connect the same handlers again and
    // each file is applied a single time.
    static const bool wired = [&] {
        QObject::connect(&exchange, &Master_Exchange::Received, Form_Orvix, &Viewer_Master_Received);
        QObject::connect(&exchange, &Master_Exchange::Finished, Form_Orvix, [] {
            if (Master_Exchange::Instance().Closing)
                return;
            if (Form_Orvix && Master_Mode)
                Form_Orvix->Timer_View_FTP->start();
            Viewer_Caption_Keep();
            if (Form_Master && Master_Exchange::Instance().Master_Sending && !Form_Master->isVisible())
                Form_Master->show();
            if (Form_Master && Form_Master->isVisible())
                Form_Master->Status_Refresh();
        });
        return true;
    }();
    (void)wired;
    Viewer_ADJ_Watch();
    if (!Master_Argument.isEmpty()) {
        // A started exchange restarts the timer through Finished. If Start refuses, no such signal
        // can be relied on, so the timer is restarted here; otherwise polling would end.
        if (!exchange.Start(Master_Argument))
            timer->start();
        return;
    }
    // The window is built after the main window's first paint: until it exists, ask again.
    if (!Form_Master) {
        timer->start();
        return;
    }
    if (!Form_Master->isVisible())
        Form_Master->show();
}

void Service_Implementation::Viewer_Windows_Write()
{
    if (!Master_Mode || Viewer_Apply_State.Applying)
        return;
    Master_Note_Sending();
    Viewer_Windows_File_Write(Viewer_Windows_Current());
}

void Viewer_Windows_Write() { Service_Implementation::Instance().Viewer_Windows_Write(); }

void Service_Implementation::Viewer_GAS_Write(bool mode)
{
    if (!Master_Mode || Viewer_Apply_State.Applying)
        return;
    // The cylinder count is limited to 0 to Viewer_Cylinders_Max, the most the reading side
    // accepts. With no cylinders nothing is written and the master does not switch to sending.
    const int n = std::clamp<int>(Config_Object.Inject_Num, 0, Viewer_Cylinders_Max);
    if (n <= 0)
        return;
    QList<bool> down;
    for (int c = 1; c <= n; ++c)
        down.append(Cylinder_Gas_Button_Down(c));
    Master_Note_Sending();
    Viewer_GAS_File_Write(mode, down, Viewer_Windows_Current());
}

void Service_Implementation::Viewer_Capture_Car_ID()
{
    if (!Master_Mode || Viewer_Apply_State.Applying)
        return;
    // The length step comes before its send step, as in the other captures, and Capture_End
    // follows before the data file is written.
    Write_Len_Car_ID();
    Car_ID_Send();
    Capture_End();
    ::Viewer_Data_Write();
    Master_Note_Sending();
}

void Viewer_Capture_RPM()
{
    if (!Master_Mode || Viewer_Apply_State.Applying)
        return;
    Write_Len_Injector_Table_5();
    Injector_Table_5_Send();
    Capture_End();
    ::Viewer_Data_Write();
    Master_Note_Sending();
}

void Service_Implementation::Viewer_Capture_Tables()
{
    if (!Master_Mode || Viewer_Apply_State.Applying)
        return;
    Write_Len_Param_Block();
    Param_Block_Send();
    Write_Len_Injector_Table();
    Injector_Table_Send();
    Write_Len_Cylinder_Data();
    Cylinder_Data_Send();
    // The optional parts depend on the same conditions the calibration script uses, so the capture
    // holds these tables only when they apply.
    if (Calibration_Script_Conditions().FAC_Diagram_Active()) {
        Write_Len_Injector_Tables();
        Injector_Tables_Send();
    }
    if (Calibration_Script_Conditions().TAB_Transmit_Next()) {
        RPM_Table_Size_Send();
        // One frame is built per pass until the offset reaches the total. The offset and total are
        // shared with the 0x37 decoder through Calibration_Data.
        for (int i = 0; i < Capture_Chunks_Max && Calibration_Data.RPM_Table_Offset < Calibration_Data.RPM_Table_Total;
             ++i) {
            Write_Len_RPM_Table_Chunk();
            RPM_Table_Send();
        }
        Capture_End();
        ::Viewer_Data_Write();
    }
    if (FW_Level_71_Small() || FW_Level_86()) {
        Write_Len_Injector_Table_5();
        Injector_Table_5_Send();
    }
    Capture_End();
    ::Viewer_Data_Write();
    Master_Note_Sending();
}
