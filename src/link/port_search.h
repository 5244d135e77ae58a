#pragma once
// Port search: finds the serial port on which the controller answers and keeps the link's port
// open. It lists the present serial ports, tells which are the ports of paired Bluetooth devices,
// tries the ports one after another while automatic search is on, runs a timed connect procedure
// for Bluetooth ports, and offers pairing and unpairing of Bluetooth devices.
//
// The port list is every serial port the system reports (Bluetooth serial ports are the
// /dev/rfcomm* devices) plus Settings.Port_Name when it names an existing device path, so that a
// pseudo-terminal or an adapter given by its path is used as it stands.
//
// The search window (TForm_Port, link_ui) shows Port_Form and forwards its events to the
// Port_Form_* routines; everything else runs here, headless, from the timers below.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QTimer;

// ---- The port list and the search state -----------------------------------------------------------
constexpr int Port_List_Max = 20;

// ---- Bluetooth table --------------------------------------------------------------------------------
constexpr int BT_Radio_Max = 2;
constexpr int BT_Device_Max = 5;
struct BLE_Dev_Record
{
    QString Name;      // as the system reports it
    QString Address;   // 12 upper-case hex digits, most significant byte first
    QString Port_Name; // the serial port bound to this device; empty until a scan matches it
};
struct BLE_Record
{
    QString Name;
    QString Address;
    qint32 Device_Count = 0;                  // 0..5
    BLE_Dev_Record Devices[BT_Device_Max + 1]; // positions 1..Device_Count
};
// The port list, the search state and the Bluetooth table; a fresh record is the state before the first scan.
struct Port_Search_State_Class
{
    BLE_Record BT_Radio_List[BT_Radio_Max + 1] = {}; // positions 1..BT_Radio_Count
    QString Port_List[Port_List_Max + 1] = {}; // positions 1..Port_Count (device paths)
    qint32 Port_Count = 0;                    // 0..20
    qint32 Port_Scan_Index = 0;               // position being tried, 0 before the first
    bool Port_Auto_Search = false;                // automatic search running
    bool Port_Form_Shown = false;                 // the search window is showing
    bool BT_Add_Mode = false;                     // the pending Bluetooth step pairs (true) or unpairs
    qint32 Port_Spinner_Step = 0;             // frame of the waiting animation
    qint32 BT_Radio_Count = 0;
    qint32 BT_Selected_Radio = 0;  // 0 = none
    qint32 BT_Selected_Device = 0; // 0 = none
    // What the system reported at the last enumeration and the state of the device folders then;
    // the system is asked again only when that state changed.
    QStringList System_Ports = {};
    QString System_Ports_Stamp = {};
    bool System_Ports_Read = false;
    // The current pass over the list: Bluetooth has been asked, the ports that failed to open.
    bool BT_Asked = false;
    QStringList Port_Failed = {};
};
extern Port_Search_State_Class Port_Search;

// ---- The system's Bluetooth, behind an interface ---------------------------------------------------------
class TBluetooth_System
{
public:
    struct Device
    {
        QString Name;
        QString Address; // any common form ("AA:BB:CC:DD:EE:FF"); stored normalised
    };
    struct Radio
    {
        QString Name;
        QString Address;
        QList<Device> Paired; // remembered devices, no new inquiry
    };
    virtual ~TBluetooth_System() = default;
    // False where the system offers no Bluetooth; Unavailable_Text says why.
    virtual bool Available() const = 0;
    virtual QString Unavailable_Text() const;
    virtual QString Pairing_Unavailable_Text() const; // Bluetooth works, but nothing offers pairing
    virtual QList<Radio> Radios() = 0;
    // Whether the device currently has a connection to the computer.
    virtual bool Device_Connected(const QString &radio_address, const QString &device_address) = 0;
    // The address of the device a serial port is bound to: empty for a wired port; a port that
    // waits for incoming connections answers an address of zeros.
    virtual QString Port_Device_Address(const QString &port);
    // Opens the system's device selection with pairing; false when there is none.
    virtual bool Select_Devices() = 0;
    // Unpairs a device; false when that is not possible.
    virtual bool Remove_Device(const QString &radio_address, const QString &device_address) = 0;
    // The present serial ports as the system reports them (device paths), the rfcomm devices among
    // them: Port_System_Ports. Settings.Port_Name is added by the scan when it names a device path.
    virtual QStringList Serial_Ports();
    // A text that changes whenever the set of serial ports may have changed (Serial_Ports is asked
    // again only then); empty: unknown, the ports are asked at every scan.
    virtual QString Serial_Ports_Stamp();
};

// The interface in use (never null): "not available" until the program installs another.
TBluetooth_System *BT_System();
void BT_System_Set(std::unique_ptr<TBluetooth_System> system);

// Device address of a Linux Bluetooth serial port (/dev/rfcommN) from the kernel's device
// attributes; empty for any other port or when unknown.
QString Port_Rfcomm_Address(const QString &port);
// 12 upper-case hex digits of an address in any common notation; empty for an address of zeros
// (a port that waits for incoming connections) or text that is no address.
QString BT_Address_Normalise(const QString &address);

// ---- Timers of the search window (created by Port_Search_Init; off at creation) -------------------------
extern QTimer *Timer_Get_List;  // 1000 ms: rescan while no port is present
extern QTimer *Timer_Wait_Port; // 100 ms: waiting animation
extern QTimer *Timer_BLE;       // the Bluetooth connect procedure; its interval is its state
extern QTimer *Timer_Show;      // 100 ms, one shot: Port_Start
extern QTimer *Timer_BLE_Ctrl;  // 500 ms, one shot: pairing or unpairing
extern QTimer *Timer_BLE_Wait;  // 500 ms: waiting for a Bluetooth device after a lost link

// ---- What the search window shows ---------------------------------------------------------------------------
struct Port_Form_State
{
    bool Waiting = false;          // the waiting form (Panel_Port_Search) instead of the list
    QString Waiting_Text;          // Label_Port_Search (shown in blue)
    QString Number_Text;           // Label_Port_Number
    QString Name_Text;             // Panel_Port_Name
    qint32 Progress = 0;           // ProgressBar_Port
    qint32 Progress_Max = 0;
    qint32 Quantity = 0;           // Panel_Port_Quantity
    QStringList List;              // Memo_Ports_Name: display names of positions 1..Port_Count
    bool List_Selection_Clear = false; // the list's selection is to be removed (consumed by the view)
    qint32 BLE_Progress = 0;       // ProgressBar_Port_BLE
    qint32 BLE_Progress_Max = 0;
    bool BLE_Progress_Visible = false;
    bool BLE_Buttons = false;      // Button_BLE_Del and Button_Continue_Scan enabled (list and Add disabled)
    bool Add_Enabled = true;       // Button_BLE_Add enabled
    bool Del_Enabled = true;       // Button_BLE_Del enabled (with BLE_Buttons)
    bool Search_BLE = true;        // CheckBox_Search_BLE
};
extern Port_Form_State Port_Form;



// The present serial ports as the system reports them (device paths), plus the rfcomm devices.
QStringList Port_System_Ports();
// The modification times of /dev and of /dev/serial with its by-id and by-path folders: a device
// node or link that comes or goes changes it.
QString Port_System_Stamp();
// True when name is a path to a character device (a port given by its path).
bool Port_Is_Device_Path(const QString &name);

// ---- Routines -----------------------------------------------------------------------------------------
// Creates the timers of the search. At start-up.
void Port_Search_Init();

void Port_Start();
bool Port_Is_Present();
void Port_Open_Selected();
bool Port_Reopen_Selected();
void Port_Auto_Search_Set(bool on);
// Lists the ports anew; asks Bluetooth once per pass and the system only when its ports may have changed.
void Port_List_Scan();
// A new pass over the port list begins: Bluetooth is asked again, failed ports are tried again.
void Port_Pass_Start();
void Port_Scan_Next();
void Port_Search_Wait();
void Port_List_Show();
QString Port_Display_Name(const QString &port);
// The port name of a list or menu caption: up to its first blank.
QString Menu_Port_From_Caption(const QString &caption);

void BT_Discover();
bool BT_Set_Port(const QString &address, const QString &port);
bool BT_Find_Device(const QString &port);
bool BT_Is_Connected();
bool BT_Select_Devices();
void BT_Remove_Device();

void BT_Connect_Start();
void BT_Progress_Start(int maximum);
void Port_BLE_Connected();
void Port_BLE_Wait_Message(bool on);
void BT_Wait_Expired();

// Timer ticks.
void Timer_Get_List_Tick();
void Timer_Wait_Port_Tick();
void Timer_BLE_Tick();
void Timer_BLE_Ctrl_Tick();
void Timer_BLE_Wait_Tick();

// Window events.
void Port_Form_On_Show();
void Port_Form_On_Close();
void Port_Form_List_Click(const QString &item); // empty: no item selected
void Port_Form_BLE_Buttons_Enable(bool on);
void Port_Form_BLE_Add();
void Port_Form_BLE_Del();
void Port_Form_Search_BLE_Click(bool checked);
void Port_Rescan_Restart();
