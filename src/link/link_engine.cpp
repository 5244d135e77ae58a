#include "link/link_engine.h"

#include "core/globals.h"
#include "core/msg.h"
#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link/config_hooks_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/comport.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/decoders.h"
#include "link/live_data.h"
#include "link/port_search.h"
#include "link/scripts.h"
#include "link/sequencer.h"
#include "link/calibration_data.h"
#include "link/service_functions_data.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

constexpr int Reply_Window_Ms = 300;
constexpr int Identify_Try_Limit = 5;

QTimer *timer_transmit = nullptr;
QTimer *timer_watch = nullptr;

// A block write that had to be rebuilt from its length word: the announcement may be answered
// while the block itself never is. Until the word that built the unanswered frame has had a valid
// reply, the frames of the rebuilt exchange do not reset Link_Try_Count, so the misses of the
// block count toward the limit and a controller that acknowledges only the announcement ends as a
// lost link instead of an endless resend.
bool step_back_pending = false;
int32_t step_back_pc = 0;
// A chunk of the RPM table, written or read, is rebuilt from the table's size frame, so the chunks
// before it are answered again: the rebuilt exchange has got past the unanswered frame only when
// the table has got further than it had then (-1: not a table chunk).
int32_t step_back_table_offset = -1;

void step_back_clear()
{
    step_back_pending = false;
    step_back_table_offset = -1;
}

// Whether a valid reply ends the counting of a rebuilt exchange: the word that built the
// unanswered frame (or one after it) has been answered, or polling has resumed.
bool step_back_answered()
{
    return Link_Frames.Link_Rx_Frame[1] == 35 || (Script_State.Script_PC >= step_back_pc && Calibration_Data.RPM_Table_Offset > step_back_table_offset);
}

// How long a reply that began within its window may take beyond it: its bytes at the line's
// speed (10 bits a byte) and one read interval of silence inside it.
int reply_overrun_ms(const TComPort &port)
{
    const int baud = port.BaudRate > 0 ? port.BaudRate : 9600;
    return port.Timeouts.ReadInterval + (int(Link_Frames.Link_Rx_Expected) * 10000 + baud - 1) / baud;
}

bool diagnostic_switch_on()
{
    return Settings.Service_Mode || Settings.Fault_Trace;
}

QByteArray bytes_of(const quint8 *frame, int length)
{
    return QByteArray(reinterpret_cast<const char *>(frame), length);
}

void fault(int code, int sum = 0, int last = 0, int expected = 0, int received = 0)
{
    Frame_Monitor().Fault_Show(code, sum, last, expected, received);
}

QTimer *make_timer(int interval)
{
    auto *t = new QTimer(QCoreApplication::instance());
    t->setInterval(interval);
    return t;
}

void ensure_timers()
{
    if (timer_transmit) {
        Timer_Transmit = timer_transmit;
        return;
    }
    // The reply delay paces the whole link: a coarse timer would add its slack to every exchange.
    timer_transmit = make_timer(100);
    timer_transmit->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_transmit, &QTimer::timeout, timer_transmit, [] { Timer_TransmitTimer(); });
    Timer_Transmit = timer_transmit;
    timer_watch = make_timer(500);
    QObject::connect(timer_watch, &QTimer::timeout, timer_watch, [] { Timer_WatchTTTimer(); });
    // The injection stop watch runs from the start.
    Link_Timer_CutOff();
}

bool sent_is(quint8 address, quint8 command)
{
    return Link_Frames.Link_Sent_Frame[0] == address && Link_Frames.Link_Sent_Frame[1] == command;
}

// A chunk of the RPM table goes again only with the table from its size frame: the controller keeps
// its own place in the table, moved on by the chunk whose reply was lost, and the size frame sets it
// back to the table's start. n: the script words back to that frame.
void table_chunk_step_back(uint8_t n)
{
    if (!step_back_pending)
        step_back_table_offset = Calibration_Data.RPM_Table_Offset;
    RxTx_Step_Back_Resend(n);
}

// The retry of an unanswered frame of the application address, by its command.
void retry_application(quint8 command)
{
    switch (command) {
    case 33:
        Hello_Send();
        if (!BT_Find_Device(Settings.Port_Name) && Port_Search.Port_Auto_Search)
            Port_Scan_Next();
        else
            Link_Frame_Send();
        break;
    case 49: {
        const int32_t next = Script_State.Script_PC + 1 <= Script_Size ? Script_State.Script_Program[Script_State.Script_PC + 1] : 0;
        if (next == 56)
            table_chunk_step_back(2);
        else
            RxTx_Step_Back_Resend(1);
        break;
    }
    case 45: case 50: case 51: case 52: case 56: case 58: case 60: case 61: case 63:
    case 192: case 195: case 200: case 201:
        RxTx_Step_Back_Resend(2);
        break;
    case 54:
        table_chunk_step_back(3);
        break;
    case 55:
        table_chunk_step_back(2);
        break;
    default:
        Link_Frame_Send();
        break;
    }
}

// The link to the application is lost (its replies missed, its port failed): whatever answers next
// may be another controller, and a configuration read before is not its. The loader's own link, lost
// while the bootloader runs (a power loss in a load), keeps it: the load that follows restores it.
void read_forget_on_lost_link()
{
    if (!Service_Functions_Data.Loader_Active)
        Scripts_State.Config_Read_Whole = false;
}

void link_lost()
{
    read_forget_on_lost_link();
    if (BT_Find_Device(Settings.Port_Name)) {
        if (Link_Engine.Link_Port_Open && ComPort)
            ComPort->Com_Close();
        Link_Transmit_Stop();
        Link_Engine.Link_Try_Count = 0;
        if (!Port_Search.Port_Form_Shown)
            Port_BLE_Wait_Message(true);
    } else if (Service_Functions_Data.Loader_Active) {
        Loader_Link().Loader_Link_Lost();
        Loader_Link().Loader_Connect();
    } else {
        RxTx_Transmit_Error_Message();
        RxTx_On_Disconnected();
        Connect_Script_Start();
    }
}

void reply_read(TComPort &port, const QByteArray &taken, bool first);

// The end of a read started by the receive handler: the reply check and what follows it.
void reply_arrived(const QByteArray &bytes)
{
    bool valid_reply = false;
    const int n = std::min<int>(int(bytes.size()), Link_Buffer_Size);
    std::memcpy(Link_Frames.Link_Rx_Frame, bytes.constData(), size_t(n));
    if (Com_Port_State.Com_Error_Flag) {
        RxTx_Reconnect();
        return;
    }
    if (diagnostic_switch_on())
        Frame_Monitor().Monitor_Rx(bytes_of(Link_Frames.Link_Rx_Frame, n));
    if (n == Link_Frames.Link_Rx_Expected && n > 0) {
        const quint8 sum = Link_Sum(Link_Frames.Link_Rx_Frame, n - 1);
        const quint8 last = Link_Frames.Link_Rx_Frame[n - 1];
        const bool valid = n >= 2 && Link_Frames.Link_Rx_Frame[0] == Link_Frames.Link_Sent_Frame[0] && Link_Frames.Link_Rx_Frame[1] == Link_Frames.Link_Sent_Frame[1]
                           && last == sum;
        if (valid) {
            valid_reply = true;
            if (!Master_Mode && Service_Functions_Data.Viewer_Running)
                Viewer_Capture().Viewer_Reply_Save(bytes_of(Link_Frames.Link_Rx_Frame, n));
            const quint8 address = Link_Frames.Link_Rx_Frame[0];
            if (address == Link_Address_App || address == Link_Address_Loader)
                Link_Indicators().Indicator_Set(false);
            if (address == Link_Address_App) {
                if (step_back_pending && step_back_answered())
                    step_back_clear(); // the rebuilt block has been answered
                Script_Step();
            } else if (address == Link_Address_Loader) {
                Loader_Link().Loader_Reply();
            } else {
                fault(Fault_Foreign_Address, sum, last, Link_Frames.Link_Rx_Expected, n);
            }
        } else {
            fault(Fault_Echo_Or_Sum, sum, last, Link_Frames.Link_Rx_Expected, n);
            if (last != sum && diagnostic_switch_on())
                Frame_Monitor().Monitor_Rx_Error(bytes_of(Link_Frames.Link_Rx_Frame, n));
        }
        if (Com_Port_State.Com_Error_Flag) {
            RxTx_Reconnect();
            return;
        }
        if (Close_Pending)
            Reply_Window().Main_Window_Close();
    } else {
        fault(Fault_Length, 0, n > 0 ? Link_Frames.Link_Rx_Frame[n - 1] : 0, Link_Frames.Link_Rx_Expected, n);
    }
    if (Script_Innovational_Running()) {
        Calibration_Link_Events().ACB_Innov_Trace_Add();
        Calibration_Link_Events().ACB_Innov_Trace_Draw();
    }
    if (ComPort)
        ComPort->Com_Clear_Buffer(true, true);
    if (Config_Object.Liambda_Sensor) {
        Lambda_Trace_Views().LS_F1_Trace_Add();
        Lambda_Trace_Views().LS_F1_Trace_Draw();
        Lambda_Trace_Views().LS_Trace_Add();
        Lambda_Trace_Views().LS_Trace_Draw();
    }
    if (Reply_Window().OSC_Begin_Down()) {
        Diagnostics_Link_Events().OSC_Sample_Append();
        Diagnostics_Link_Events().OSC_Image_Redraw();
    }
    Calibration_Link_Events().ACB_Reply_Tick();
    Calibration_Link_Events().ADJ_Reply_Tick();
    Calibration_Link_Events().RPM_Diagnostics_Reply();
    if (Reply_Window().Inject_Detect_Animating())
        Diagnostics_Link_Events().Inject_Detect_Animate();
    if (Reply_Window().TAB_Panel_Visible())
        Calibration_Link_Events().TAB_Reply_Refresh();
    Reply_Window().Reply_Gauges();
    if (Timer_Transmit && !Timer_Transmit->isActive()) {
        // A reply that failed the check is a miss at the end of its window, not a window later.
        if (!valid_reply)
            Timer_Transmit->setInterval(int(std::max<qint64>(0, Link_Engine.Reply_Due_Ms - Link_Clock_Ms())));
        Timer_Transmit->start();
    }
}

// Where the awaited reply begins in bytes: the first byte of the request's address followed by its
// command (or ending the bytes), else -1.
int reply_head_at(const QByteArray &bytes)
{
    const char address = char(Link_Frames.Link_Sent_Frame[0]);
    const char command = char(Link_Frames.Link_Sent_Frame[1]);
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == address && (i + 1 == bytes.size() || bytes[i + 1] == command))
            return i;
    }
    return -1;
}

// Whether bytes begin with the awaited reply's address and command.
bool reply_head_whole(const QByteArray &bytes)
{
    return bytes.size() >= 2 && quint8(bytes[0]) == Link_Frames.Link_Sent_Frame[0] && quint8(bytes[1]) == Link_Frames.Link_Sent_Frame[1];
}

// Reads the awaited reply, from the bytes of it already taken. A controller that answers late sends
// the replies of requests that were repeated or given up before the one awaited now, and the purge
// at the end of a reply may have cut one of them short: whatever comes before the reply's own
// address and command answers an earlier request and is dropped, and the read goes on. The reply
// must still begin within its window, however busy the line is with such bytes; once begun it is
// read whole, or until the line falls silent or the window and the reply's own time have passed.
void reply_read(TComPort &port, const QByteArray &taken, bool first)
{
    qint64 limit = Link_Engine.Reply_Due_Ms - Link_Clock_Ms();
    if (first || reply_head_whole(taken))
        limit += reply_overrun_ms(port);
    if (limit <= 0) {
        reply_arrived(taken);
        return;
    }
    const int wanted = int(Link_Frames.Link_Rx_Expected) - int(taken.size());
    port.Com_Read(wanted, [&port, taken, wanted](const QByteArray &read) {
        QByteArray bytes = taken + read;
        if (!bytes.isEmpty() && !reply_head_whole(bytes)) {
            const int head = reply_head_at(bytes);
            if (head != 0 || bytes.size() < 2) {
                if (head != 0 && diagnostic_switch_on())
                    Frame_Monitor().Monitor_Rx(head < 0 ? bytes : bytes.left(head));
                bytes = head < 0 ? QByteArray() : bytes.mid(head);
                // A read that ended on silence or its limit has nothing more to give.
                if (read.size() == wanted) {
                    reply_read(port, bytes, false);
                    return;
                }
            }
        }
        reply_arrived(bytes);
    }, int(limit));
}

} // namespace

Link_Connection_Signals &Link_Connection()
{
    static Link_Connection_Signals signals_object;
    return signals_object;
}

// ---- Set-up -----------------------------------------------------------------------------------------

void Link_Engine_Init(TComPort *port)
{
    ensure_timers();
    if (port)
        ComPort = port;
    if (ComPort) {
        // Once per port, whatever the number of calls.
        QObject::disconnect(ComPort, &TComPort::After_Open, nullptr, nullptr);
        QObject::disconnect(ComPort, &TComPort::After_Close, nullptr, nullptr);
        QObject::disconnect(ComPort, &TComPort::Rx_Char, nullptr, nullptr);
        QObject::connect(ComPort, &TComPort::After_Open, ComPort, ComPortAfterOpen);
        QObject::connect(ComPort, &TComPort::After_Close, ComPort, ComPortAfterClose);
        QObject::connect(ComPort, &TComPort::Rx_Char, ComPort, ComPortRxChar);
    }
    Link_Words_Register();
    // The engine's own words. 15, the identify reply: an answer of the application also ends the
    // wait of a Bluetooth connect. 19: the controller is identified.
    Script_Word_Set(15, [] {
        if (Link_Frames.Link_Rx_Frame[0] == Link_Address_App)
            Port_BLE_Connected();
        Reply_Identify();
    });
    Script_Word_Set(19, RxTx_On_Connected);
}

void Link_State_Reset()
{
    Com_Port_State.Com_Error_Flag = 0;
    Link_Engine.Link_Try_Count = 0;
    Link_Engine.Link_Port_Open = false;
    Link_Connected = false;
    Link_Engine.App_Answering = false;
    Link_Engine.Reply_Awaited = false;
    Link_Frames.Link_Frame_Ready = false;
    Link_Frames.Script_Stop_Flag = false;
    step_back_clear();
    step_back_pc = 0;
    Action_Queue_Clear();
    Scripts_State.Config_Read_Running = false;
    Scripts_State.Config_Read_Whole = false;
    Scripts_State.Controller_Identified = false;
    Scripts_State.Controller_Read_Shown = false;
    Config_Start_Forget();
    Live.Live_Work_Mode = 2;
}

QTimer *Link_Timer_Transmit()
{
    ensure_timers();
    return Timer_Transmit;
}

QTimer *Link_Timer_WatchTT()
{
    ensure_timers();
    return timer_watch;
}

void Link_Transmit_Start(int interval_ms)
{
    ensure_timers();
    Timer_Transmit->stop();
    Timer_Transmit->setInterval(interval_ms);
    Timer_Transmit->start();
}

// ---- Transmit ----------------------------------------------------------------------------------------

void Link_Frame_Send()
{
    Link_Frames.Link_Frame_Ready = false;
    std::memcpy(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Frame, Link_Frames.Link_Tx_Length);
    if (diagnostic_switch_on())
        Frame_Monitor().Monitor_Tx(bytes_of(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Length));
    if (ComPort)
        ComPort->Com_Write(reinterpret_cast<const char *>(Link_Frames.Link_Sent_Frame), Link_Frames.Link_Tx_Length);
    const bool wake = Link_Frames.Link_Sent_Frame[0] == Link_Address_Wake;
    Link_Engine.Reply_Awaited = !wake;
    // The reply's bytes cannot all be there before the frame and the reply have crossed the line:
    // the port takes them in one go then, instead of waking for the first and again for the rest.
    if (ComPort && !wake)
        ComPort->Com_Rest_For_Reply(Link_Frames.Link_Tx_Length, Link_Frames.Link_Rx_Expected);
    Link_Engine.Reply_Due_Ms = Link_Clock_Ms() + Reply_Window_Ms;
    if (wake)
        Identify_Send(); // the wake frame's answer is never awaited: the identify frame follows
    else if (Link_Engine.Link_Try_Count < 255)
        ++Link_Engine.Link_Try_Count;
    Link_Indicators().Indicator_Set(true);
    Link_Transmit_Start(Reply_Window_Ms);
    if (!Link_Connected && !Master_Mode && Service_Functions_Data.Viewer_Running && !Scripts_State.Connect_Script_Running)
        Viewer_Capture().Viewer_Data_Write();
}

bool Port_Ensure_Open()
{
    if (Com_Port_State.Com_Error_Flag) {
        Com_Port_State.Com_Error_Flag = 0;
        // A port that failed to open is not tried again in this pass: the search moves on.
        if (Port_Search.Port_Auto_Search && Port_Search.Port_Count > 0 && !Service_Functions_Data.Loader_Shown
            && Port_Search.Port_Failed.contains(Settings.Port_Name)) {
            Port_Scan_Next();
            return false;
        }
        if (Port_Is_Present())
            return Port_Reopen_Selected();
        RxTx_Reconnect();
        return false;
    }
    if (ComPort && ComPort->Connected())
        return true;
    if (Port_Is_Present())
        return Port_Reopen_Selected();
    RxTx_Reconnect();
    if (Port_Search.Port_Auto_Search && !Service_Functions_Data.Loader_Shown)
        Port_Scan_Next();
    return false;
}

void Timer_TransmitTimer()
{
    Link_Transmit_Stop();
    // A reply still arriving is never interrupted, whoever started the timer: the end of the
    // read restarts it.
    if (ComPort && ComPort->Com_Read_Pending())
        return;
    // The master has no controller of its own: it neither opens nor searches for a port.
    if (Master_Mode)
        return;
    if (!Port_Ensure_Open())
        return; // the port search or the reconnect it started takes over
    if (Link_Frames.Link_Frame_Ready) {
        if (Link_Frames.Link_Sent_Frame[0] != Link_Address_Wake) {
            if (!step_back_pending)
                Link_Engine.Link_Try_Count = 0;
            Link_Indicators().Connect_Label_Clear();
        }
        Link_Frame_Send();
        return;
    }
    // The reply is missing.
    Link_Indicators().Indicator_Timeout();
    fault(Fault_Timeout);
    const int limit = sent_is(Link_Address_App, 33) ? Identify_Try_Limit : Settings.Reply_Number;
    if (Link_Engine.Link_Try_Count < limit) {
        if (Link_Frames.Link_Sent_Frame[0] == Link_Address_App)
            retry_application(Link_Frames.Link_Sent_Frame[1]);
        else if (Link_Frames.Link_Sent_Frame[0] == Link_Address_Loader)
            Loader_Link().Loader_Retry();
    } else {
        step_back_clear();
        link_lost();
    }
    fault(Fault_Retry_Done);
}

void RxTx_Step_Back_Resend(uint8_t n)
{
    if (!step_back_pending) {
        step_back_pending = true;
        step_back_pc = Script_State.Script_PC;
    }
    Script_State.Script_PC -= n;
    if (Script_State.Script_PC > 0)
        --Script_State.Script_PC;
    Script_Step();
    Link_Frames.Link_Frame_Ready = false;
    Link_Frame_Send();
}

void RxTx_Transmit_Error_Message()
{
    if (Link_Frames.Link_Sent_Frame[0] != Link_Address_App)
        return;
    const quint8 c = Link_Frames.Link_Sent_Frame[1];
    if ((c >= 49 && c <= 52) || c == 54 || c == 56 || c == 58 || (c >= 65 && c <= 182) || c == 192)
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_Data_Transmitt"), clRed);
}

// ---- Receive ------------------------------------------------------------------------------------------

void ComPortRxChar(TComPort *sender, int)
{
    if (!Link_Engine.Link_Port_Open)
        return;
    TComPort *port = sender ? sender : ComPort;
    if (!port || port->Com_Read_Pending())
        return;
    if (!Link_Engine.Reply_Awaited) {
        // Nobody asked for these bytes (line noise, a stray device, the tail of a reply already
        // judged): dropped, the transmit timer keeps its schedule.
        port->Com_Clear_Buffer(true, false);
        return;
    }
    // The reply begins: a read, bounded by the window's end plus the reply's own time.
    Link_Engine.Reply_Awaited = false;
    Link_Transmit_Stop();
    reply_read(*port, QByteArray(), true);
}

// ---- Port events and connection state ----------------------------------------------------------------

void ComPortAfterOpen(TComPort *sender)
{
    TComPort *port = sender ? sender : ComPort;
    if (port && !port->Connected()) {
        ComPortAfterClose(sender);
        return;
    }
    RxTx_On_Disconnected();
    Link_Engine.Link_Port_Open = true;
    Link_Status_Line().Status_Line_Restart();
    if (Service_Functions_Data.Loader_Active) {
        Loader_Link().Loader_Link_Lost();
        Loader_Link().Loader_Connect();
    } else {
        Connect_Script_Start();
    }
}

void ComPortAfterClose(TComPort *)
{
    RxTx_Port_Closed();
}

void RxTx_Port_Closed()
{
    RxTx_On_Disconnected();
    Link_Engine.Link_Port_Open = false;
    if (timer_watch)
        timer_watch->stop();
    if (!Master_Mode && Timer_Transmit)
        Timer_Transmit->start(); // its next tick asks Port_Ensure_Open
}

void RxTx_Reconnect()
{
    read_forget_on_lost_link();
    RxTx_Port_Closed();
    if (Service_Functions_Data.Loader_Active) {
        Loader_Link().Loader_Link_Lost();
        Loader_Link().Loader_Connect();
        return;
    }
    if (!Port_Search.Port_Form_Shown)
        Connect_Script_Start();
    if (Settings.Search_Port)
        Port_Auto_Search_Set(true);
}

void RxTx_On_Connected()
{
    if (!Master_Mode) {
        Link_Status_Line().Sound_Timer(true);
        ensure_timers();
        timer_watch->start();
    }
    Link_Connected = true;
    emit Link_Connection().Connected();
    // An adjustment that a lost link interrupted ends now (its Start went up with the link; with
    // nothing running this does nothing). A lost link ended the auto-calibration already.
    Calibration_Link_Events().ADJ_Start_Stop();
    // A newer firmware is offered only to whom the controller's password let in: the password
    // reply came before this step of the connection.
    if (!Config_Transfer_Window().Controller_Locked())
        Loader_Link().LDR_Update_Check();
    if (FW_Level_70())
        Diagnostics_Link_Events().OBD_Link_Changed(true);
    Diagnostics_Link_Events().OSC_Measure_Uncheck();
    Diagnostics_Link_Events().OSC_Measure_Enable(false);
    Connection_Services().Messenger_Poll(true);
}

void RxTx_On_Disconnected()
{
    Link_Status_Line().Sound_Timer(false);
    if (Link_Connected) {
        Diagnostics_Link_Events().OBD_Link_Changed(false);
        Connection_Services().Messenger_Poll(true);
    }
    Link_Connected = false;
    if (timer_watch)
        timer_watch->stop();
    Live.Live_CPU_MHz = QStringLiteral("0");
    Live.Link_Initial_Read = false;
    // A save the queue held is not dropped with it: what a read cut short left is not whole.
    const bool read_whole = !Scripts_State.Config_Read_Running;
    Scripts_State.Config_Read_Running = false;
    if (!read_whole) {
        Scripts_State.Config_Read_Whole = false;
        Scripts_State.Controller_Read_Shown = false;
    }
    Action_Queue_Clear();
    CFG_Sends_Drop();
    Config_Hooks().CFG_Save_Waiting_End(read_whole);
    step_back_clear();
    emit Link_Connection().Disconnected();
    Config_Hooks().CFG_Group_Close();
    Viewer_Capture().Viewer_Data_Clear();
    Link_Status_Line().IND_Clear_Messages();
    Link_Indicators().Indicator_Reset();
    Calibration_Link_Events().RPM_Div_Close();
    Calibration_Link_Events().Runs_Link_Lost();
}

void Timer_WatchTTTimer()
{
    // A reply still arriving keeps the transmit timer off: its end restarts it.
    if (Timer_Transmit && !Timer_Transmit->isActive() && !(ComPort && ComPort->Com_Read_Pending()))
        Timer_Transmit->start();
}
