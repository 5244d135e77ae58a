/*
 * Finds the serial port the controller answers on and opens it, trying the listed ports one after
 * another, and steers the search window meanwhile. A scan gathers the system's ports, ties
 * Bluetooth ports to paired devices and fills a list counted from 1; Port_Scan_Next then takes the
 * next entry, writes it to Settings.Port_Name and opens it, a wired port at once and a Bluetooth
 * port through a procedure run by Timer_BLE. All steps share Port_Search (the search's state) and
 * Port_Form (what the window displays), and timers carry the search on between steps.
 * Port_Search_Init must run first, since it creates those timers. A pass begins with
 * Port_Pass_Start, which forgets failed ports and lets the next scan ask for Bluetooth devices
 * again.
 */
#include "link/port_search.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/frames.h"
#include "link/link_engine_state.h"
#include "link/link_window_interface.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QTimer>

#include <sys/stat.h>


Port_Search_State_Class Port_Search;

// The timers stay null until Port_Search_Init creates them; timer_on and timer_off accept null, so
// the routines here may run before that.
QTimer *Timer_Get_List = nullptr;
QTimer *Timer_Wait_Port = nullptr;
QTimer *Timer_BLE = nullptr;
QTimer *Timer_Show = nullptr;
QTimer *Timer_BLE_Ctrl = nullptr;
QTimer *Timer_BLE_Wait = nullptr;

// Values for the window to display. Code here changes them and then calls refresh(), without which
// the window is not told of the change.
Port_Form_State Port_Form;

namespace {

// Intervals of the Bluetooth connect procedure (Timer_BLE's interval is its state).
constexpr int BLE_Start_Ms = 200;
constexpr int BLE_Device_Wait_Ms = 100;
// Must differ from the device wait and from the start interval: Timer_BLE_Tick tells its phases
// apart by the interval alone, so two equal values would merge two phases.
constexpr int BLE_Port_Wait_Ms = 300;
constexpr int BLE_Device_Wait_Ticks = 50;
constexpr int BLE_Port_Wait_Ticks = 6;
// Compared with Link_Engine.Link_Try_Count and also stored in it as a uint8_t, so it must not
// exceed 255.
constexpr int BLE_Wait_Try_Limit = 50;

// ---- "Not available": the system offers no Bluetooth ------------------------------------------------
class Bluetooth_None : public TBluetooth_System
{
public:
    bool Available() const override { return false; }
    QList<Radio> Radios() override { return {}; }
    bool Device_Connected(const QString &, const QString &) override { return false; }
    bool Select_Devices() override { return false; }
    bool Remove_Device(const QString &, const QString &) override { return false; }
};

// Holds the one Bluetooth implementation in use. It is made on first use, so no start-up order
// matters, and BT_System_Set never leaves it null.
std::unique_ptr<TBluetooth_System> &bt_system()
{
    static std::unique_ptr<TBluetooth_System> system = std::make_unique<Bluetooth_None>();
    return system;
}

// A negative interval keeps the one the timer has. Starting a timer that already runs begins its
// interval anew.
void timer_on(QTimer *timer, int interval = -1)
{
    if (!timer)
        return;
    if (interval >= 0)
        timer->setInterval(interval);
    timer->start();
}

void timer_off(QTimer *timer)
{
    if (timer)
        timer->stop();
}

void transmit_off() { timer_off(Timer_Transmit); }

void refresh() { Port_Search_Window().Port_Window_Refresh(); }

void view_show()
{
    Port_Search_Window().Port_Window_Show();
}

// Does nothing when the window is not shown. Port_Form_On_Close, the window's closing event, ends
// the automatic search and stops the list timer, so callers that want either must set it after
// this call.
void view_close()
{
    if (!Port_Search.Port_Form_Shown)
        return;
    Port_Search_Window().Port_Window_Close();
}

TComPort *port() { return ComPort; }

QString bluetooth_text(const QString &key) { return QStringLiteral("BLUETOOTH ") + LNG_Text(key); }

// Opens the port; a port that fails to open is remembered for the rest of the pass.
void port_open(const QString &name)
{
    if (!port())
        return;
    Port_Search_Window().Port_Opening();
    // The flag is cleared so that an error found after Com_Open belongs to this port and not to an
    // earlier operation.
    const uint8_t earlier = Com_Port_State.Com_Error_Flag;
    Com_Port_State.Com_Error_Flag = 0;
    port()->Set_Port(name);
    port()->Com_Open();
    if (Com_Port_State.Com_Error_Flag && !Port_Search.Port_Failed.contains(name))
        Port_Search.Port_Failed << name;
    // An error that stood before the call is put back even when this port opened. A caller that
    // reads the flag as the result of this open must therefore clear it first, as Timer_BLE_Tick
    // does.
    if (earlier)
        Com_Port_State.Com_Error_Flag = earlier;
}

void port_close()
{
    if (port())
        port()->Com_Close();
}

// The search's own messages: the Bluetooth check, the strip below the window and the wait for a
// Bluetooth device.
bool message_is_own()
{
    if (MSG_Kind == MSG_Kinds::Bluetooth_Check || MSG_Kind == MSG_Kinds::Port_Strip)
        return true;
    // The Text kind is shared with other messages, so the wait message is recognised by its
    // wording. It must match what Port_BLE_Wait_Message shows, or message_close would leave it
    // standing.
    return MSG_Kind == MSG_Kinds::Text && MSG_Text == bluetooth_text(QStringLiteral("Connects")) + QStringLiteral(" ...");
}

// Closes the search's own message when it is the one showing; any other message, and one that
// waits to show, stays.
void message_close()
{
    if (MSG_Open && message_is_own())
        MSG_Close();
}

// The port wait of the connect procedure: the device is connected, the port must follow.
void ble_port_wait_enter()
{
    // Entered from the device wait once the device is connected, or straight from the start step
    // when BLE_All_Ports is set. Restarting with the 300 ms interval is what moves Timer_BLE_Tick
    // into its port phase.
    timer_off(Timer_BLE);
    BT_Progress_Start(BLE_Port_Wait_Ticks);
    Port_Form.Number_Text = LNG_Text(QStringLiteral("Connected"));
    refresh();
    Link_Indicators().Indicator_Ready();
    Link_Indicators().Indicator_Letter(QChar('R'));
    timer_on(Timer_BLE, BLE_Port_Wait_Ms);
}

// One step of ProgressBar_Port_BLE; true when it has reached its maximum.
bool ble_progress_step()
{
    // The tick that reaches the maximum already reports the end, and callers ask this before
    // testing the connection. With a maximum of 6, the port is tested on ticks 1 to 5 and the
    // sixth ends the wait.
    if (Port_Form.BLE_Progress < Port_Form.BLE_Progress_Max)
        ++Port_Form.BLE_Progress;
    refresh();
    return Port_Form.BLE_Progress >= Port_Form.BLE_Progress_Max;
}

// The end of the connect procedure when the device or the port did not come in time.
void ble_time_out()
{
    // The timer and the messages are cleared and the port closed before another attempt begins. An
    // automatic search goes on to the next port; otherwise the same port is tried again.
    Port_BLE_Connected();
    port_close();
    if (Port_Search.Port_Auto_Search)
        Port_Scan_Next();
    else
        BT_Connect_Start();
}

QString folder_stamp(const char *path)
{
    // Adding or removing an entry changes a folder's modification time, and a folder made anew
    // normally has another inode, so comparing stamps reveals changed ports without listing them.
    // A missing folder gives "-;", so its appearance changes the stamp too.
    struct stat st;
    if (::stat(path, &st) != 0)
        return QStringLiteral("-;");
    return QStringLiteral("%1.%2.%3;").arg(qint64(st.st_ino)).arg(qint64(st.st_mtim.tv_sec)).arg(qint64(st.st_mtim.tv_nsec));
}

// True when every listed port failed to open in this pass.
bool pass_all_failed()
{
    // An empty list does not count as failed; Port_Scan_Next handles it by scanning again and
    // waiting for a port.
    if (Port_Search.Port_Count <= 0)
        return false;
    for (int i = 1; i <= Port_Search.Port_Count; ++i)
        if (!Port_Search.Port_Failed.contains(Port_Search.Port_List[i]))
            return false;
    return true;
}

} // namespace

// ---- Bluetooth interface defaults -------------------------------------------------------------------------

QString TBluetooth_System::Unavailable_Text() const
{
    return QStringLiteral("Bluetooth is not available on this computer.");
}

QString TBluetooth_System::Pairing_Unavailable_Text() const
{
    return QStringLiteral("Pairing is not available: no Bluetooth manager was found on this computer.");
}

QString TBluetooth_System::Port_Device_Address(const QString &port) { return Port_Rfcomm_Address(port); }

QStringList TBluetooth_System::Serial_Ports() { return Port_System_Ports(); }

QString TBluetooth_System::Serial_Ports_Stamp() { return Port_System_Stamp(); }

// The object stays owned here; the pointer is valid until BT_System_Set replaces the
// implementation, so it should not be kept.
TBluetooth_System *BT_System() { return bt_system().get(); }

void BT_System_Set(std::unique_ptr<TBluetooth_System> system)
{
    // Null brings back the implementation without Bluetooth, so BT_System() can be used without a
    // null check.
    bt_system() = system ? std::move(system) : std::make_unique<Bluetooth_None>();
}

QString Port_Rfcomm_Address(const QString &port)
{
    // Reads the remote device's address from sysfs. An empty result, for another kind of port or
    // an unreadable file, makes Port_List_Scan treat the port as wired.
    const QString name = QFileInfo(port).fileName();
    if (!name.startsWith(QLatin1String("rfcomm")))
        return QString();
    QFile file(QStringLiteral("/sys/class/tty/%1/address").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll()).trimmed();
}

QString BT_Address_Normalise(const QString &address)
{
    // Brings addresses from different sources to one form, 12 upper-case digits without
    // separators, so that they can be compared as plain text. Anything that does not leave exactly
    // 12 hexadecimal digits gives an empty string.
    QString hex = address;
    hex.remove(QRegularExpression(QStringLiteral("[:\\-_ ]")));
    static const QRegularExpression twelve(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    if (!twelve.match(hex).hasMatch())
        return QString();
    hex = hex.toUpper();
    // All zeros names no device; returned as empty, it keeps such a port out of the list.
    if (hex == QLatin1String("000000000000"))
        return QString();
    return hex;
}

// ---- System ports ------------------------------------------------------------------------------------------

QStringList Port_System_Ports()
{
    // The two sources overlap, so each path is added just once. QDir::System is needed for the
    // second, as device nodes are not regular files.
    QStringList ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        if (!ports.contains(info.systemLocation()))
            ports << info.systemLocation();
    // Bound Bluetooth serial ports, whether the enumeration above lists them or not.
    const QStringList rfcomm = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("rfcomm*")}, QDir::System,
                                                                      QDir::Name);
    for (const QString &name : rfcomm) {
        const QString path = QStringLiteral("/dev/") + name;
        if (!ports.contains(path))
            ports << path;
    }
    return ports;
}

QString Port_System_Stamp()
{
    // The by-id and by-path folders are included beside /dev itself because a folder's
    // modification time does not follow changes inside its subfolders.
    return folder_stamp("/dev") + folder_stamp("/dev/serial") + folder_stamp("/dev/serial/by-id")
           + folder_stamp("/dev/serial/by-path");
}

bool Port_Is_Device_Path(const QString &name)
{
    if (!name.startsWith(QLatin1Char('/')))
        return false;
    // stat follows symbolic links, so a link to a serial device is accepted as well. A regular
    // file, a folder or a path that does not exist is refused.
    struct stat st;
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// ---- Set-up -------------------------------------------------------------------------------------------------

void Port_Search_Init()
{
    // A null Timer_Get_List marks the first call; a repeated call leaves a running search's state
    // alone.
    if (!Timer_Get_List) {
        // The window's creation step.
        Port_Search.Port_Scan_Index = 0;
        Port_Search.Port_Count = 0;
        Port_Search.Port_Form_Shown = false;
    }
    // Takes the pointer by reference to fill the global timer, and skips one that exists, so a
    // second call neither replaces it nor connects its tick twice.
    auto make = [](QTimer *&timer, int ms, bool single, void (*tick)()) {
        if (timer)
            return;
        timer = new QTimer();
        timer->setInterval(ms);
        timer->setSingleShot(single);
        QObject::connect(timer, &QTimer::timeout, tick);
    };
    make(Timer_Get_List, 1000, false, Timer_Get_List_Tick);
    make(Timer_Wait_Port, 100, false, Timer_Wait_Port_Tick);
    make(Timer_BLE, 500, false, Timer_BLE_Tick);
    // Single shot: once started, it runs Port_Start one time after 100 ms. None of these timers is
    // started here.
    make(Timer_Show, 100, true, Port_Start);
    make(Timer_BLE_Ctrl, 500, true, Timer_BLE_Ctrl_Tick);
    make(Timer_BLE_Wait, 500, false, Timer_BLE_Wait_Tick);
}

// ---- Start and the port in use ------------------------------------------------------------------------------

void Port_Start()
{
    // Comes before the presence test so that the scan inside Port_Is_Present asks for the
    // Bluetooth devices anew; BT_Find_Device depends on their port names.
    Port_Pass_Start();
    if (Port_Is_Present()) {
        Port_Open_Selected();
    } else {
        Connect_Script_Start();
        // Set directly and not through Port_Auto_Search_Set, so the user's stored choice in
        // Settings.Search_Port stays as it is.
        Port_Search.Port_Auto_Search = true;
        if (Port_Search.Port_Count == 0)
            Port_Search_Wait();
        Hello_Send();
    }
    // For a Bluetooth port the message stays, since its connect procedure may still be running.
    if (!BT_Find_Device(Settings.Port_Name))
        message_close();
}

bool Port_Is_Present()
{
    // The list is built anew before the comparison, so the answer reflects the ports present now,
    // and callers may use Port_Search.Port_Count afterwards.
    Port_List_Scan();
    for (int i = 1; i <= Port_Search.Port_Count; ++i)
        if (Port_Search.Port_List[i].compare(Settings.Port_Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Port_Open_Selected()
{
    // The port open so far is closed before another one is opened on the same object.
    if (port() && !port()->Port().isEmpty() && port()->Connected())
        port()->Com_Close();
    // A wired port is opened before this returns. For a Bluetooth port only the procedure is
    // started, and the opening happens later in Timer_BLE_Tick.
    if (BT_Find_Device(Settings.Port_Name))
        BT_Connect_Start();
    else
        port_open(Settings.Port_Name);
    // A device wait left from before would otherwise expire and start another connect procedure
    // over this one.
    timer_off(Timer_BLE_Wait);
}

bool Port_Reopen_Selected()
{
    // A Bluetooth port is left to its own procedure. The result is false in either case, so it
    // does not tell whether a port was opened.
    if (!BT_Find_Device(Settings.Port_Name))
        Port_Open_Selected();
    return false;
}

void Port_Auto_Search_Set(bool on)
{
    Port_Search.Port_Auto_Search = on;
    Settings.Search_Port = on;
    Port_Search_Window().Menu_Connect_Auto_Check(on);
    if (!Settings.Search_Port && Port_Search.Port_Form_Shown)
        view_close();
    // Switching off ends here; a port already open is not closed.
    if (!on)
        return;
    if (Port_Search.Port_Count > 0) {
        // Port_Scan_Next advances before it reads, so 0 makes it begin with entry 1.
        Port_Search.Port_Scan_Index = 0;
        Port_Pass_Start();
        Port_Scan_Next();
    } else {
        // With nothing listed there is nothing to try; the list timer scans again and starts the
        // search once a port appears.
        timer_on(Timer_Get_List);
        transmit_off();
    }
}

// ---- Listing -------------------------------------------------------------------------------------------------

void Port_Pass_Start()
{
    Port_Search.BT_Asked = false;
    Port_Search.Port_Failed.clear();
}

void Port_List_Scan()
{
    // Entries count from 1, so the range runs from Port_List + 1 to just past entry Port_Count.
    // The copy is compared with the new list at the end.
    const QStringList before(Port_Search.Port_List + 1, Port_Search.Port_List + 1 + Port_Search.Port_Count);
    bool changed = !Port_Search.System_Ports_Read;
    // The devices are asked for once per pass. BT_Discover also wipes the port names of the
    // devices, which the loop below assigns again, and device names may have changed, so the
    // display is renewed even if the ports are the same.
    if (!Settings.BLE_All_Ports && !Port_Search.BT_Asked) {
        BT_Discover();
        Port_Search.BT_Asked = true;
        changed = true;
    }
    const QString stamp = BT_System()->Serial_Ports_Stamp();
    // The ports are enumerated again only on the first scan, after a change of stamp, or when the
    // stamp is empty, which means the implementation cannot tell whether anything changed.
    if (!Port_Search.System_Ports_Read || stamp.isEmpty() || stamp != Port_Search.System_Ports_Stamp) {
        Port_Search.System_Ports = BT_System()->Serial_Ports();
        Port_Search.System_Ports_Stamp = stamp;
        Port_Search.System_Ports_Read = true;
    }
    for (QString &name : Port_Search.Port_List)
        name.clear();
    Port_Search.Port_Count = 0;

    // A copy, so that the path prepended below does not enter the remembered system list.
    QStringList present = Port_Search.System_Ports;
    // A port named by its device path is used as it stands, listed or not (a pseudo-terminal,
    // an adapter the enumeration does not report). Only a character device counts.
    if (Port_Is_Device_Path(Settings.Port_Name) && !present.contains(Settings.Port_Name))
        present.prepend(Settings.Port_Name);

    for (const QString &name : present) {
        if (Port_Search.Port_Count >= Port_List_Max)
            break; // the list holds 20 ports; further ones are not tried
        bool add = false;
        // In this mode ports are not matched to paired devices, so no address is looked up.
        if (Settings.BLE_All_Ports) {
            add = true;
        } else {
            const QString raw = BT_System()->Port_Device_Address(name);
            if (raw.isEmpty()) {
                add = true; // a wired port
            } else {
                // A Bluetooth port: listed only when it belongs to a paired device (a port that
                // waits for incoming connections has an address of zeros and is never listed).
                const QString address = BT_Address_Normalise(raw);
                // BT_Set_Port stands last because it also records the port name with the device.
                // With the Bluetooth search off it is not reached: the port stays unlisted and
                // BT_Find_Device does not find it.
                add = !address.isEmpty() && Settings.BLE_Search_Ports && BT_Set_Port(address, name);
            }
        }
        if (add)
            Port_Search.Port_List[++Port_Search.Port_Count] = name;
    }
    const QStringList after(Port_Search.Port_List + 1, Port_Search.Port_List + 1 + Port_Search.Port_Count);
    if (!changed && after == before)
        return; // nothing to show anew
    Port_Search_Window().Menu_Connect_Build();
    if (Port_Search.Port_Form_Shown)
        Port_List_Show();
}

void Port_List_Show()
{
    Port_Form.List.clear();
    for (int i = 1; i <= Port_Search.Port_Count; ++i)
        Port_Form.List << Port_Display_Name(Port_Search.Port_List[i]);
    Port_Form.Progress_Max = Port_Search.Port_Count;
    Port_Form.Quantity = Port_Search.Port_Count;
    refresh();
}

// Adds a Bluetooth device's name to its port: "/dev/rfcomm0" with a device named "Car" shows as
// "/dev/rfcomm0 Car". Menu_Port_From_Caption takes the port back out, so the port must stay first,
// followed by a blank.
QString Port_Display_Name(const QString &name)
{
    if (!BT_Find_Device(name))
        return name;
    // Must precede the table access: in this mode BT_Find_Device returns true without selecting a
    // device.
    if (Settings.BLE_All_Ports)
        return name + QStringLiteral(" Bluetooth");
    // Relies on the BT_Find_Device call above having just selected the radio and device of this
    // port.
    return name + QLatin1Char(' ') + Port_Search.BT_Radio_List[Port_Search.BT_Selected_Radio].Devices[Port_Search.BT_Selected_Device].Name;
}

QString Menu_Port_From_Caption(const QString &caption)
{
    // Everything from the first blank on is dropped; a caption without a blank is returned whole.
    const int blank = caption.indexOf(QLatin1Char(' '));
    if (blank < 0 || blank >= caption.size() - 1)
        return blank < 0 ? caption : caption.left(blank);
    return caption.left(blank);
}

// ---- Searching -----------------------------------------------------------------------------------------------

void Port_Scan_Next()
{
    if (Port_Search.Port_Count <= 0 || !Port_Search.Port_Auto_Search)
        return;
    // Cleared so that the start step of Timer_BLE_Tick opens the new port; while the flag is set,
    // that step closes the port and waits for the device instead.
    Link_Engine.Link_Port_Open = false;
    // Ports that failed to open are skipped for the rest of the pass.
    do
        ++Port_Search.Port_Scan_Index;
    // The upper bound is tested first, so the list is not read past its count. With three ports of
    // which the second failed, the index goes 1, 3, then 4, which ends the pass.
    while (Port_Search.Port_Scan_Index <= Port_Search.Port_Count
           && Port_Search.Port_Failed.contains(Port_Search.Port_List[Port_Search.Port_Scan_Index]));
    if (Port_Search.Port_Scan_Index > Port_Search.Port_Count) {
        if (pass_all_failed()) {
            // Nothing opened in this pass: the next one begins at the pace of the list timer.
            Port_Search.Port_Scan_Index = Port_Search.Port_Count;
            transmit_off();
            // Without this pause, ports that all fail to open would be listed and tried again at
            // once. Timer_Get_List_Tick clears the failures and starts from the first port.
            if (Timer_Get_List && !Timer_Get_List->isActive())
                Timer_Get_List->start();
            return;
        }
        // At least one port opened in this pass, so the next follows without a pause: failures are
        // forgotten, the ports listed anew and the first one taken.
        Port_Pass_Start();
        Port_List_Scan();
        Port_Search.Port_Scan_Index = 1;
        if (Port_Search.Port_Count == 0) {
            Port_Search_Wait();
            return;
        }
    }
    // The setting follows the search, so the other routines, Timer_BLE_Tick among them, act on the
    // port being tried.
    Settings.Port_Name = Port_Search.Port_List[Port_Search.Port_Scan_Index];
    if (!Port_Search.Port_Form_Shown)
        view_show();
    Port_Form.Number_Text = QString::number(Port_Search.Port_Scan_Index);
    Port_Form.Name_Text = Port_Display_Name(Settings.Port_Name);
    Port_Form.Progress = Port_Search.Port_Scan_Index;
    refresh();
    if (BT_Find_Device(Settings.Port_Name)) {
        BT_Connect_Start();
    } else {
        // Ends what a Bluetooth attempt on the previous port may have left: its timers, progress
        // bar and messages.
        Port_BLE_Connected();
        if (port() && port()->Connected())
            port()->Com_Close();
        port_open(Settings.Port_Name);
    }
    Port_Search_Window().Menu_Connect_Check();
}

void Port_Search_Wait()
{
    // A window showing the port list is closed first and shown again below as the waiting form.
    if (Port_Search.Port_Form_Shown && !Port_Form.Waiting)
        view_close();
    if (!Port_Search.Port_Form_Shown) {
        view_show();
        // Set after view_show because Port_Form_On_Show resets it to false; in the other order the
        // waiting form would lose its mark and its animation would stop.
        Port_Form.Waiting = true;
        Port_Form.Waiting_Text = LNG_Text(QStringLiteral("Search_Port"));
        refresh();
        timer_on(Timer_Wait_Port);
    }
    // Started last, since closing the list window above stops this timer.
    timer_on(Timer_Get_List);
    Port_Search_Window().Select_Port_Button_Show();
}

void Timer_Get_List_Tick()
{
    // The timer repeats, so it is stopped here and started again only while no port is found.
    timer_off(Timer_Get_List);
    transmit_off();
    Port_Pass_Start();
    Port_List_Scan();
    // With the link up, the list and the menu are brought up to date but the search is not
    // started, so the port in use is not disturbed.
    if (Link_Connected) {
        Port_Search_Window().Menu_Connect_Check();
        return;
    }
    if (Port_Search.Port_Count == 0) {
        timer_on(Timer_Get_List);
        Port_Search_Wait();
        return;
    }
    if (Port_Form.Waiting)
        view_close(); // the waiting form gives way to the list
    timer_off(Timer_Wait_Port);
    Port_Search.Port_Scan_Index = 0;
    // Must follow view_close, whose closing event clears this flag; Port_Scan_Next does nothing
    // without it.
    Port_Search.Port_Auto_Search = true;
    Port_BLE_Connected();
    Port_Scan_Next();
}

void Timer_Wait_Port_Tick()
{
    if (!Port_Search.Port_Form_Shown || !Port_Form.Waiting) {
        timer_off(Timer_Wait_Port); // the animation runs only while the waiting form shows
        return;
    }
    ++Port_Search.Port_Spinner_Step;
    refresh();
}

// ---- Bluetooth devices ----------------------------------------------------------------------------------------

void BT_Discover()
{
    // Everything is cleared, including each device's port name and the selection, where 0 means
    // none. Until BT_Set_Port has assigned ports again, BT_Find_Device finds nothing unless
    // BLE_All_Ports is set.
    for (BLE_Record &radio : Port_Search.BT_Radio_List)
        radio = BLE_Record{};
    Port_Search.BT_Radio_Count = 0;
    Port_Search.BT_Selected_Radio = 0;
    Port_Search.BT_Selected_Device = 0;
    const QList<TBluetooth_System::Radio> radios = BT_System()->Radios();
    for (const auto &r : radios) {
        // Radios and devices beyond the table's size are left out. Both tables count from 1, hence
        // the increment before each entry is filled.
        if (Port_Search.BT_Radio_Count >= BT_Radio_Max)
            break;
        BLE_Record &radio = Port_Search.BT_Radio_List[++Port_Search.BT_Radio_Count];
        radio.Name = r.Name;
        radio.Address = BT_Address_Normalise(r.Address);
        for (const auto &d : r.Paired) {
            if (radio.Device_Count >= BT_Device_Max)
                break;
            BLE_Dev_Record &dev = radio.Devices[++radio.Device_Count];
            dev.Name = d.Name;
            // Stored in the same form that Port_List_Scan passes to BT_Set_Port, which compares
            // the texts exactly.
            dev.Address = BT_Address_Normalise(d.Address);
        }
    }
}

bool BT_Set_Port(const QString &address, const QString &port_name)
{
    // The loops do not stop at the first match: a device paired with two radios gets the port name
    // under both.
    bool found = false;
    for (int r = 1; r <= Port_Search.BT_Radio_Count; ++r)
        for (int d = 1; d <= Port_Search.BT_Radio_List[r].Device_Count; ++d)
            if (Port_Search.BT_Radio_List[r].Devices[d].Address == address) {
                Port_Search.BT_Radio_List[r].Devices[d].Port_Name = port_name;
                found = true;
            }
    return found;
}

bool BT_Find_Device(const QString &port_name)
{
    // Every port counts as Bluetooth here, and the selection is not touched, so callers must not
    // rely on it in this mode.
    if (Settings.BLE_All_Ports)
        return true;
    // A match also selects the radio and device for BT_Is_Connected and BT_Remove_Device; if
    // several entries match, the last one stays selected. Without a match the earlier selection
    // remains.
    bool found = false;
    for (int r = 1; r <= Port_Search.BT_Radio_Count; ++r)
        for (int d = 1; d <= Port_Search.BT_Radio_List[r].Device_Count; ++d)
            if (!port_name.isEmpty() && Port_Search.BT_Radio_List[r].Devices[d].Port_Name == port_name) {
                Port_Search.BT_Selected_Radio = r;
                Port_Search.BT_Selected_Device = d;
                found = true;
            }
    return found;
}

bool BT_Is_Connected()
{
    // No selection, or one outside the current table, counts as not connected.
    if (Port_Search.BT_Selected_Radio <= 0 || Port_Search.BT_Selected_Device <= 0 || Port_Search.BT_Selected_Radio > Port_Search.BT_Radio_Count)
        return false;
    const BLE_Record &radio = Port_Search.BT_Radio_List[Port_Search.BT_Selected_Radio];
    if (Port_Search.BT_Selected_Device > radio.Device_Count)
        return false;
    return BT_System()->Device_Connected(radio.Address, radio.Devices[Port_Search.BT_Selected_Device].Address);
}

bool BT_Select_Devices()
{
    TBluetooth_System *bt = BT_System();
    if (!bt->Available()) {
        MSG_Show(MSG_Kinds::Text, bt->Unavailable_Text(), clRed);
        return false;
    }
    if (!bt->Select_Devices()) {
        MSG_Show(MSG_Kinds::Text, bt->Pairing_Unavailable_Text(), clRed);
        return false;
    }
    return true;
}

void BT_Remove_Device()
{
    // Ports are not tied to devices in this mode, so there is no chosen device to remove.
    if (Settings.BLE_All_Ports)
        return;
    if (Port_Search.BT_Selected_Radio <= 0 || Port_Search.BT_Selected_Device <= 0)
        return;
    if (!BT_System()->Available()) {
        MSG_Show(MSG_Kinds::Text, BT_System()->Unavailable_Text(), clRed);
        return;
    }
    const BLE_Record &radio = Port_Search.BT_Radio_List[Port_Search.BT_Selected_Radio];
    BT_System()->Remove_Device(radio.Address, radio.Devices[Port_Search.BT_Selected_Device].Address);
}

// ---- Bluetooth connect procedure ---------------------------------------------------------------------------

void BT_Connect_Start()
{
    Port_Search_Window().Port_Opening();
    // Nothing is opened yet: sending stops and the start step follows after 200 ms from the event
    // loop. A failed attempt can therefore call this again without nesting calls.
    transmit_off();
    timer_on(Timer_BLE, BLE_Start_Ms);
    Port_Form.Number_Text = LNG_Text(QStringLiteral("Connects"));
    refresh();
    if (Port_Search.Port_Form_Shown)
        MSG_Show(MSG_Kinds::Port_Strip, bluetooth_text(QStringLiteral("Finds_Port")) + QStringLiteral(" ..."), clBlue);
}

void BT_Progress_Start(int maximum)
{
    Port_Form.BLE_Progress_Max = maximum;
    Port_Form.BLE_Progress = 0;
    Port_Form.BLE_Progress_Visible = true;
    refresh();
}

void Timer_BLE_Tick()
{
    if (!Timer_BLE)
        return;
    // The interval is the phase: 100 ms waits for the device, 300 ms waits for the port, and any
    // other, such as the 200 ms of BT_Connect_Start, is the start step.
    const int state = Timer_BLE->interval();
    if (state == BLE_Device_Wait_Ms) {
        if (ble_progress_step()) {
            ble_time_out();
            return;
        }
        // Once the device is connected, the port gets a wait of its own with the progress bar
        // starting again at 0.
        if (BT_Is_Connected()) {
            ble_port_wait_enter();
        } else {
            Port_Form.Number_Text = LNG_Text(QStringLiteral("Connects"));
            refresh();
            Link_Indicators().Indicator_Letter(QChar('B'));
        }
        return;
    }
    if (state == BLE_Port_Wait_Ms) {
        if (ble_progress_step()) {
            ble_time_out();
            return;
        }
        if (port() && port()->Connected()) {
            Link_Indicators().Indicator_Letter(QChar('C'));
            // Sending resumes with a first tick after 10 ms, and Port_BLE_Connected then stops
            // this timer and hides the progress bar.
            timer_on(Timer_Transmit, 10);
            Port_BLE_Connected();
        } else {
            Link_Indicators().Indicator_Letter(QChar('N'));
        }
        return;
    }

    // Start (any other interval): the timer switches itself off.
    timer_off(Timer_BLE);
    // A link was already open on the port: it is closed and the wait message shown. Timer_BLE_Wait
    // then watches the device and starts the connect procedure again when the wait expires; the
    // try count starts from 0 for that.
    if (Link_Engine.Link_Port_Open) {
        port_close();
        transmit_off();
        Link_Indicators().Indicator_Letter(QChar('B'));
        Link_Engine.Link_Try_Count = 0;
        Port_BLE_Wait_Message(true);
        return;
    }
    // port_open puts an earlier error back after opening, which the test below would mistake for a
    // failure of this port.
    Com_Port_State.Com_Error_Flag = 0;
    port_open(Settings.Port_Name);
    transmit_off();
    if (Com_Port_State.Com_Error_Flag) {
        port_close();
        transmit_off();
        Link_Indicators().Indicator_Letter(QChar('E'));
        // port_open has noted the port as failed, so the search skips it for the rest of the pass.
        // Without automatic search the same port is tried again after the start interval.
        if (Port_Search.Port_Auto_Search) {
            MSG_Show(MSG_Kinds::Port_Strip, bluetooth_text(QStringLiteral("Not_Connect")) + QStringLiteral(" - ") + Settings.Port_Name,
                     clRed);
            Port_Scan_Next();
        } else {
            BT_Connect_Start();
        }
        return;
    }
    // No device is selected in this mode, so the device wait could not succeed and is left out.
    if (Settings.BLE_All_Ports) {
        ble_port_wait_enter();
        return;
    }
    Timer_BLE->setInterval(BLE_Device_Wait_Ms);
    BT_Progress_Start(BLE_Device_Wait_Ticks);
    // Called without an interval, so the 100 ms set above, which marks the device wait, is kept.
    timer_on(Timer_BLE);
}

// Ends the connect procedure whatever its outcome: besides success, it serves as the clean-up
// after a time-out and before a wired port is opened.
void Port_BLE_Connected()
{
    timer_off(Timer_BLE);
    Port_Form.BLE_Progress_Visible = false;
    refresh();
    Port_BLE_Wait_Message(false);
    message_close();
}

void Port_BLE_Wait_Message(bool on)
{
    if (on) {
        timer_on(Timer_BLE_Wait);
        MSG_Show(MSG_Kinds::Text, bluetooth_text(QStringLiteral("Connects")) + QStringLiteral(" ..."), clBlue);
    } else {
        timer_off(Timer_BLE_Wait);
        message_close();
    }
}

void BT_Wait_Expired()
{
    Port_BLE_Wait_Message(false);
    // Sets the count to the limit even when the wait ended because the device was gone, so both
    // ways of expiring leave the same value.
    Link_Engine.Link_Try_Count = uint8_t(BLE_Wait_Try_Limit);
    BT_Connect_Start();
}

void Timer_BLE_Wait_Tick()
{
    transmit_off();
    // Without a selected device its state cannot be asked, so the number of tries decides;
    // otherwise the wait ends as soon as the device is no longer connected.
    const bool expired = Settings.BLE_All_Ports
                             ? int(Link_Engine.Link_Try_Count) >= BLE_Wait_Try_Limit
                             : !BT_Is_Connected();
    if (expired)
        BT_Wait_Expired();
    Link_Indicators().Wait_Countdown();
}

// ---- The window's events -------------------------------------------------------------------------------------

void Port_Form_On_Show()
{
    // Set before Port_List_Show and the rest, so that routines testing the flag already see the
    // window as open.
    Port_Search.Port_Form_Shown = true;
    Port_Form.Waiting = false;
    Port_Form.Search_BLE = Settings.BLE_Search_Ports;
    Port_Search_Window().Menu_Connect_Enable(false);
    Port_List_Show();
    Port_Form_BLE_Buttons_Enable(false);
}

void Port_Form_On_Close()
{
    Port_Search.Port_Form_Shown = false;
    // Closing the window ends the automatic search for now; Settings.Search_Port keeps the stored
    // choice. Timer_BLE is not stopped here.
    Port_Search.Port_Auto_Search = false;
    timer_off(Timer_Wait_Port);
    timer_off(Timer_Get_List);
    Port_Form.Waiting = false;
    Port_Search_Window().Menu_Connect_Enable(true);
    Port_Search_Window().Menu_Connect_Check();
}

void Port_Form_BLE_Buttons_Enable(bool on)
{
    // The add button is enabled while no Bluetooth port is chosen, and the remove button is
    // enabled again on each call, which undoes the lock set by Port_Form_BLE_Del.
    Port_Form.BLE_Buttons = on;
    Port_Form.Add_Enabled = !on;
    Port_Form.Del_Enabled = true;
    refresh();
}

void Port_Form_List_Click(const QString &item)
{
    bool bluetooth = false;
    if (!item.isEmpty() && Settings.BLE_Search_Ports) {
        const QString name = Menu_Port_From_Caption(item);
        // Besides testing the port, this selects its device, which is the one BT_Remove_Device
        // later removes.
        if (BT_Find_Device(name)) {
            bluetooth = true;
            // A connect procedure under way is stopped, so it does not go on to another port and
            // change the selection just made.
            timer_off(Timer_BLE);
            transmit_off();
            Port_Form.Name_Text = Port_Display_Name(name);
        } else {
            Port_Form.List_Selection_Clear = true;
        }
    }
    Port_Form_BLE_Buttons_Enable(bluetooth);
}

void Port_Form_BLE_Add()
{
    timer_off(Timer_BLE);
    transmit_off();
    // Without this setting, Port_List_Scan would leave out the port of the device about to be
    // added.
    Settings.BLE_Search_Ports = true;
    Port_Form.Search_BLE = true;
    Port_Form.Number_Text = LNG_Text(QStringLiteral("Addition"));
    Port_Form.Add_Enabled = false;
    refresh();
    Port_Search.BT_Add_Mode = true;
    // The work follows 500 ms later in Timer_BLE_Ctrl_Tick, which reads BT_Add_Mode to choose
    // between adding and removing.
    timer_on(Timer_BLE_Ctrl);
}

void Port_Form_BLE_Del()
{
    Port_Form.Number_Text = LNG_Text(QStringLiteral("Removal"));
    Port_Form.Del_Enabled = false; // the remove button alone, until the step has run
    refresh();
    Port_Search.BT_Add_Mode = false;
    timer_on(Timer_BLE_Ctrl);
}

void Timer_BLE_Ctrl_Tick()
{
    timer_off(Timer_BLE_Ctrl);
    if (Port_Search.BT_Add_Mode)
        BT_Select_Devices();
    else
        BT_Remove_Device();
    // Runs whether or not the step succeeded, which also brings the buttons back to their normal
    // state.
    Port_Rescan_Restart();
}

void Port_Form_Search_BLE_Click(bool checked)
{
    // Takes effect at the next scan; the list showing now is not rebuilt.
    Settings.BLE_Search_Ports = checked;
    Port_Form.Search_BLE = checked;
}

void Port_Rescan_Restart()
{
    Port_Form_BLE_Buttons_Enable(false);
    Port_Form.List_Selection_Clear = true;
    // Needed before the scan, which would otherwise keep the devices read earlier in the pass and
    // miss one just added or removed.
    Port_Pass_Start();
    Port_List_Scan();
    // The search begins again at entry 1. If the automatic search is off, Port_Scan_Next returns
    // at once and only the list is renewed.
    Port_Search.Port_Scan_Index = 0;
    if (Port_Search.Port_Count > 0)
        Port_Scan_Next();
    else
        Port_Search_Wait();
}
