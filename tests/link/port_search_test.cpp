#include "core/globals.h"
#include "link/port_search.h"

#include "core/msg.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/scripts.h"
#include "support/pty_pair.h"
#include "support/fake_link_window.h"
#include "link/service_functions_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A Bluetooth system of our own: radios with paired devices, ports bound to device addresses,
// and which devices are connected right now.
class Fake_Bluetooth : public TBluetooth_System
{
public:
    // Must point at a list before either port method runs, since both dereference it. SetUp aims
    // it at the fixture's system_ports, so a test that edits that list changes the reported ports
    // at once.
    const QStringList *ports = nullptr; // the serial ports the system reports
    int enumerations = 0; // Serial_Ports calls
    int radio_calls = 0;  // Radios calls
    QStringList Serial_Ports() override
    {
        // Counted so that a test can tell a real enumeration from a check answered by an unchanged
        // stamp.
        ++enumerations;
        return *ports;
    }
    // The device folders change exactly when the reported ports do.
    QString Serial_Ports_Stamp() override { return QStringLiteral("ports:") + ports->join(QLatin1Char('\n')); }
    bool available = true;
    QList<Radio> radios;
    // Addresses stay here in the notation a test gives them, while the map below is looked up by
    // the normalised form: a port bound to 20:16:04:18:52:61 is asked after as 201604185261.
    std::map<QString, QString> port_address; // port -> raw address as the system gives it
    std::map<QString, bool> connected;       // device address (normalised) -> connected
    int select_calls = 0;
    QStringList removed;

    bool Available() const override { return available; }
    QList<Radio> Radios() override
    {
        ++radio_calls;
        return radios;
    }
    // The radio argument is ignored, so a device has the same state on whichever radio lists it. A
    // device without an entry counts as not connected.
    bool Device_Connected(const QString &, const QString &device) override
    {
        auto it = connected.find(device);
        return it != connected.end() && it->second;
    }
    QString Port_Device_Address(const QString &port) override
    {
        // A port without an entry yields an empty string, which is how an ordinary serial port
        // with no Bluetooth device behind it looks.
        auto it = port_address.find(port);
        return it == port_address.end() ? QString() : it->second;
    }
    bool Select_Devices() override
    {
        ++select_calls;
        return available;
    }
    bool Remove_Device(const QString &, const QString &device) override
    {
        // Records the address and reports success, but leaves radios as it is, so a removed device
        // still shows as paired in a later scan.
        removed << device;
        return true;
    }
};

// Fixture that owns what the globals point at during a test. ComPort, Timer_Transmit and the
// fake's ports pointer all lead to its members, so they must not be used once the fixture is gone.
class PortSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before reset(), which stops the six search timers through their global
        // pointers.
        Port_Search_Init();
        reset();
        ComPort = nullptr;
        Link_Engine_Init(nullptr); // the link's scripts, for the connect script the search starts
        auto bt = std::make_unique<Fake_Bluetooth>();
        // The raw pointer is taken before ownership moves into BT_System_Set. It may be used until
        // another system is set, as TearDown and the last test do.
        fake = bt.get();
        BT_System_Set(std::move(bt));
        fake->ports = &system_ports;
        port = std::make_unique<TComPort>();
        // After_Open reports attempts, not successes: a path such as /dev/orvix-fails-a lands in
        // opened although no such device exists. Check ComPort or the error flag to learn whether
        // an open worked.
        QObject::connect(port.get(), &TComPort::After_Open, port.get(), [this](TComPort *p) { opened << p->Port(); });
        ComPort = port.get();
        Timer_Transmit = &transmit;
        // A reconnect of the link is seen as the loss of the link it announces.
        QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, &listener,
                         [this] { ++reconnects; });
        // These defaults count calls without demanding them. They are installed after reset(),
        // because that also resets the fake window.
        ON_CALL(Fake_Link_Window().Port_Search_Window, Menu_Connect_Build).WillByDefault([this] { ++menu_builds; });
        ON_CALL(Fake_Link_Window().Port_Search_Window, Menu_Connect_Check).WillByDefault([this] { ++menu_checks; });
        ON_CALL(Fake_Link_Window().Port_Search_Window, Select_Port_Button_Show).WillByDefault([this] { ++select_button_shown; });
        ON_CALL(Fake_Link_Window().Link_Indicators, Indicator_Letter).WillByDefault([this](QChar c) { letters += c; });
    }
    void TearDown() override
    {
        // Timers are stopped and state cleared while the port and the fake still exist; the
        // globals that point into the fixture are dropped after that.
        reset();
        BT_System_Set(nullptr);
        ComPort = nullptr;
        Timer_Transmit = nullptr;
    }
    // Static, so it touches globals and leaves system_ports, opened and the counters alone. A test
    // that calls it halfway has to clear those itself.
    static void reset()
    {
        Fake_Link_Window_Reset();
        for (QTimer *t : {Timer_Get_List, Timer_Wait_Port, Timer_BLE, Timer_Show, Timer_BLE_Ctrl, Timer_BLE_Wait})
            t->stop();
        MSG_Close();
        // Whole state objects are replaced by fresh ones, so a field added to them later is reset
        // without a change here.
        Port_Form = Port_Form_State{};
        Port_Search = Port_Search_State_Class{};
        Link_Engine = Link_Engine_State_Class{};
        Scripts_State = Scripts_State_Class{};
        // Settings is reset field by field, so a test that changes a further setting needs a line
        // for it here.
        Settings.Port_Name = QStringLiteral("COM1");
        Settings.Search_Port = false;
        Settings.BLE_Search_Ports = true;
        Settings.BLE_All_Ports = false;
        Service_Functions_Data.Loader_Shown = false;
        Com_Port_State = Com_Port_State_Class{};
    }

    // A paired device on the first radio, bound to a port.
    void pair(const QString &port_name, const QString &device_name, const QString &address)
    {
        if (fake->radios.isEmpty())
            fake->radios.append({QStringLiteral("hci0"), QStringLiteral("00:1A:7D:DA:71:13"), {}});
        // The address goes to two places because a port is listed as a Bluetooth port when its own
        // address matches a paired device. Tests for the mismatch fill port_address alone. The
        // port must still be put into system_ports by the caller.
        fake->radios[0].Paired.append({device_name, address});
        fake->port_address[port_name] = address;
    }

    Fake_Bluetooth *fake = nullptr;
    QStringList system_ports;
    std::unique_ptr<TComPort> port;
    QTimer transmit;
    QStringList opened;
    QObject listener;
    int reconnects = 0, menu_builds = 0, menu_checks = 0, select_button_shown = 0;
    QString letters;
};

// ---- The port list ------------------------------------------------------------------------------------

TEST_F(PortSearchTest, PortNameMatchesTheListWithoutRegardToCase)
{
    system_ports = {QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0")};
    Settings.Port_Name = QStringLiteral("com3");
    EXPECT_TRUE(Port_Is_Present());
    Settings.Port_Name = QStringLiteral("COM4");
    EXPECT_FALSE(Port_Is_Present());
    // Two checks, one build: changing the wanted name from com3 to COM4 leaves the reported ports
    // as they were.
    EXPECT_EQ(menu_builds, 1); // the Connection menu is rebuilt only when the list changes
    // Dropping COM3 changes the stamp, so the next check scans again and builds the menu a second
    // time.
    system_ports.removeFirst();
    EXPECT_FALSE(Port_Is_Present());
    EXPECT_EQ(menu_builds, 2);
}

// Only a character device counts as a port given by its path; anything else is a name that is not
// a port, and the search runs.
TEST_F(PortSearchTest, PortNameThatIsNoCharacterDeviceIsNotPresentAndTheSearchRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // All three paths exist, so a check for mere existence would accept them; the kind of file has
    // to decide.
    for (const QString &name : {file, folder, pipe}) {
        SCOPED_TRACE(name.toStdString());
        // Port_Start leaves the search flag, the waiting form and the list timer set. Without a
        // reset, the second and third names would pass on what the first one left behind.
        reset();
        opened.clear();
        Settings.Port_Name = name;
        EXPECT_FALSE(Port_Is_Present());
        EXPECT_EQ(Port_Search.Port_Count, 0);
        Port_Start();
        EXPECT_TRUE(Port_Search.Port_Auto_Search);
        EXPECT_TRUE(Port_Form.Waiting);
        EXPECT_TRUE(Timer_Get_List->isActive());
        EXPECT_TRUE(opened.isEmpty());
    }
}

// The consultant's copy has no controller of its own: the transmit timer neither opens a port nor
// starts the search, whatever the settings name.
TEST_F(PortSearchTest, MasterModeOpensAndSearchesNoPort)
{
    Settings.Port_Name = QStringLiteral("COM15"); // not there: outside master mode the link reconnects
    Master_Mode = true;
    Timer_TransmitTimer();
    Master_Mode = false;
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(reconnects, 0);
    EXPECT_FALSE(Port_Form.Waiting);
    EXPECT_FALSE(Timer_Get_List->isActive());
    // The control run: without it, the checks above would also pass if the tick did not look for a
    // port at all.
    Timer_TransmitTimer();
    EXPECT_EQ(reconnects, 1) << "the same tick outside master mode goes for the port";
}

TEST_F(PortSearchTest, PortListIsNotEnumeratedAgainWhileNothingChanged)
{
    Settings.Port_Name = QStringLiteral("COM15");
    Port_Start();
    ASSERT_TRUE(Port_Form.Waiting);
    for (int i = 0; i < 5; ++i) {
        Timer_Get_List_Tick();
        EXPECT_FALSE(Port_Is_Present());
    }
    // One enumeration serves Port_Start, five list ticks and five presence checks, because the
    // stamp stays the same throughout.
    EXPECT_EQ(fake->enumerations, 1);
    EXPECT_TRUE(Port_Form.Waiting);

    // A port appears: the system is asked again and the search tries it.
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {pty.slave_path()};
    Timer_Get_List_Tick();
    // The new path changes the stamp, which brings the second enumeration, and the same tick goes
    // on to open the port.
    EXPECT_EQ(fake->enumerations, 2);
    EXPECT_EQ(opened, QStringList{pty.slave_path()});
}

// Guards against a storm of opens and Bluetooth queries when no listed port works. A pass tries a
// port once, and after the last one it pauses until the list timer ticks.
TEST_F(PortSearchTest, PortThatFailsToOpenIsTriedOncePerPassAndBluetoothAskedOnce)
{
    const QString a = QStringLiteral("/dev/orvix-fails-a"), b = QStringLiteral("/dev/orvix-fails-b");
    system_ports = {a, b};
    Settings.Port_Name = QStringLiteral("COM15");
    Port_List_Scan();
    // Switching the search on tries the first port at once, so a is already in opened before the
    // first transmit tick.
    Port_Auto_Search_Set(true);
    ASSERT_EQ(Port_Search.Port_Count, 2);
    ASSERT_EQ(opened, QStringList{a});
    const int radio_calls = fake->radio_calls;
    EXPECT_LE(radio_calls, 1);
    // Transmit ticks: every send on a port that did not open sets the error flag again.
    for (int tick = 0; tick < 20; ++tick) {
        Com_Port_State.Com_Error_Flag = 1;
        EXPECT_FALSE(Port_Ensure_Open());
    }
    // Twenty failing ticks add a single attempt: the search moves from a to b, and with no port
    // left in this pass the remaining ticks open nothing.
    EXPECT_EQ(opened, (QStringList{a, b}));
    EXPECT_EQ(fake->radio_calls, radio_calls);
    EXPECT_EQ(fake->enumerations, 1);
    EXPECT_TRUE(Timer_Get_List->isActive()); // the next pass waits for the list timer

    // The next pass tries them again, asking Bluetooth once more.
    Timer_Get_List_Tick();
    for (int tick = 0; tick < 20; ++tick) {
        Com_Port_State.Com_Error_Flag = 1;
        Port_Ensure_Open();
    }
    // The list tick starts a new pass although the ports have not changed, so a and b get one more
    // attempt and the radios one more query.
    EXPECT_EQ(opened, (QStringList{a, b, a, b}));
    EXPECT_EQ(fake->radio_calls, radio_calls + 1);
}

TEST_F(PortSearchTest, WaitingAnimationRunsOnlyWhileTheWaitingFormShows)
{
    Settings.Port_Name = QStringLiteral("COM15");
    Port_Start();
    ASSERT_TRUE(Timer_Wait_Port->isActive());
    Timer_Wait_Port_Tick();
    EXPECT_EQ(Port_Search.Port_Spinner_Step, 1);
    Port_Form.Waiting = false; // the list form shows instead
    // The tick itself notices that the form no longer waits: it stops its own timer and leaves the
    // spinner step at 1.
    Timer_Wait_Port_Tick();
    EXPECT_EQ(Port_Search.Port_Spinner_Step, 1);
    EXPECT_FALSE(Timer_Wait_Port->isActive());
}

TEST_F(PortSearchTest, DevicePathPortNameIsListedAsItStands)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {QStringLiteral("/dev/ttyS0")};
    Settings.Port_Name = pty.slave_path();
    EXPECT_TRUE(Port_Is_Present());
    ASSERT_EQ(Port_Search.Port_Count, 2);
    // Port_List counts from 1. The configured path takes the first entry, ahead of the port the
    // system reported.
    EXPECT_EQ(Port_Search.Port_List[1], pty.slave_path());
    // A name that is no existing device is not added.
    Settings.Port_Name = QStringLiteral("/dev/orvix-no-such-port");
    EXPECT_FALSE(Port_Is_Present());
    // The reported ports are the same as before, yet the pseudo-terminal added for the earlier
    // name must go. The list therefore depends on Port_Name as well as on what the system reports.
    EXPECT_EQ(Port_Search.Port_Count, 1);
}

TEST_F(PortSearchTest, BluetoothPortsAreListedOnlyForPairedDevices)
{
    system_ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm0"), QStringLiteral("/dev/rfcomm1"),
                    QStringLiteral("/dev/rfcomm2")};
    pair(QStringLiteral("/dev/rfcomm0"), QStringLiteral("QV-BT"), QStringLiteral("20:16:04:18:52:61"));
    fake->port_address[QStringLiteral("/dev/rfcomm1")] = QStringLiteral("00:00:00:00:00:00"); // incoming port
    fake->port_address[QStringLiteral("/dev/rfcomm2")] = QStringLiteral("11:22:33:44:55:66"); // not paired
    Port_List_Scan();
    // Four reported ports leave two. ttyUSB0 has no Bluetooth address and stays as a plain port,
    // and rfcomm0 matches the paired device; the zero address of rfcomm1 and the unpaired one of
    // rfcomm2 drop out.
    ASSERT_EQ(Port_Search.Port_Count, 2);
    EXPECT_EQ(Port_Search.Port_List[1], QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(Port_Search.Port_List[2], QStringLiteral("/dev/rfcomm0"));
    EXPECT_TRUE(BT_Find_Device(QStringLiteral("/dev/rfcomm0")));
    EXPECT_FALSE(BT_Find_Device(QStringLiteral("/dev/ttyUSB0")));
    // The caption is the port name, a space and the device name. Menu_Port_From_Caption undoes
    // this, so the two have to change together.
    EXPECT_EQ(Port_Display_Name(QStringLiteral("/dev/rfcomm0")), QStringLiteral("/dev/rfcomm0 QV-BT"));
    EXPECT_EQ(Port_Display_Name(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));

    // Without the Bluetooth search, paired-device ports are left out and a click does nothing.
    Settings.BLE_Search_Ports = false;
    Port_List_Scan();
    EXPECT_EQ(Port_Search.Port_Count, 1);
    Port_Form_List_Click(QStringLiteral("/dev/rfcomm0 QV-BT"));
    EXPECT_FALSE(Port_Form.BLE_Buttons);
}

TEST_F(PortSearchTest, AllPortsBluetoothListsEveryPortAndRemovesNothing)
{
    Settings.BLE_All_Ports = true;
    system_ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm1")};
    fake->port_address[QStringLiteral("/dev/rfcomm1")] = QStringLiteral("00:00:00:00:00:00");
    pair(QStringLiteral("/dev/rfcomm3"), QStringLiteral("X"), QStringLiteral("AA:BB:CC:DD:EE:FF"));
    Port_List_Scan();
    ASSERT_EQ(Port_Search.Port_Count, 2);
    // With this setting a listed port counts as a Bluetooth port even without an address or a
    // paired device, and its caption gets a general word instead of a device name.
    EXPECT_TRUE(BT_Find_Device(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(Port_Display_Name(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0 Bluetooth"));
    // The selection is made by hand so that the empty removed list below cannot be explained by
    // nothing having been selected.
    Port_Search.BT_Selected_Radio = Port_Search.BT_Selected_Device = 1;
    BT_Remove_Device();
    EXPECT_TRUE(fake->removed.isEmpty());
}

// One device is known to two radios, written once with colons and once without. Both notations
// normalise to 201604185261, so both entries receive the port name.
TEST_F(PortSearchTest, DeviceListedByTwoRadiosIsSelectedOnTheLaterRadio)
{
    system_ports = {QStringLiteral("/dev/rfcomm0")};
    pair(QStringLiteral("/dev/rfcomm0"), QStringLiteral("First"), QStringLiteral("20:16:04:18:52:61"));
    fake->radios.append({QStringLiteral("hci1"), QStringLiteral("00:1A:7D:DA:71:14"),
                         {{QStringLiteral("Second"), QStringLiteral("201604185261")}}});
    Port_List_Scan();
    ASSERT_EQ(Port_Search.Port_Count, 1);
    EXPECT_EQ(Port_Search.BT_Radio_List[1].Devices[1].Port_Name, QStringLiteral("/dev/rfcomm0"));
    EXPECT_EQ(Port_Search.BT_Radio_List[2].Devices[1].Port_Name, QStringLiteral("/dev/rfcomm0"));
    ASSERT_TRUE(BT_Find_Device(QStringLiteral("/dev/rfcomm0")));
    // BT_Find_Device leaves its result in these two one-based indexes. When several radios list
    // the device, the later match wins, here radio 2 rather than radio 1.
    EXPECT_EQ(Port_Search.BT_Selected_Radio, 2);
    EXPECT_EQ(Port_Search.BT_Selected_Device, 1);
}

// The list has room for entries 1 to 20. Of 25 reported ports, ttyUSB0 to ttyUSB19 fill it and the
// last five are left out.
TEST_F(PortSearchTest, ListHoldsTwentyPorts)
{
    for (int i = 0; i < 25; ++i)
        system_ports << QStringLiteral("/dev/ttyUSB%1").arg(i);
    Port_List_Scan();
    EXPECT_EQ(Port_Search.Port_Count, 20);
    EXPECT_EQ(Port_Search.Port_List[20], QStringLiteral("/dev/ttyUSB19"));
}

// These helpers work on plain strings, so no fixture is needed. The normal form is twelve
// upper-case hex digits without separators; text that is no address, and the all-zero address,
// give an empty string.
TEST(PortAddress, NormalisesCommonNotationsAndRejectsZeros)
{
    EXPECT_EQ(BT_Address_Normalise(QStringLiteral("20:16:04:18:52:6a")), QStringLiteral("20160418526A"));
    EXPECT_EQ(BT_Address_Normalise(QStringLiteral("20-16-04-18-52-6A")), QStringLiteral("20160418526A"));
    EXPECT_EQ(BT_Address_Normalise(QStringLiteral("00:00:00:00:00:00")), QString());
    EXPECT_EQ(BT_Address_Normalise(QStringLiteral("not an address")), QString());
    EXPECT_EQ(Port_Rfcomm_Address(QStringLiteral("/dev/ttyS0")), QString());
    EXPECT_EQ(Menu_Port_From_Caption(QStringLiteral("/dev/rfcomm0 QV-BT")), QStringLiteral("/dev/rfcomm0"));
    EXPECT_EQ(Menu_Port_From_Caption(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

// ---- Start, reopening, automatic search ------------------------------------------------------------------

TEST_F(PortSearchTest, StartOpensThePresentPortDirectly)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    // system_ports stays empty here: the pseudo-terminal counts as present through its path,
    // because it is a character device.
    Settings.Port_Name = pty.slave_path();
    Port_Start();
    EXPECT_EQ(opened, QStringList{pty.slave_path()});
    EXPECT_TRUE(ComPort->Connected());
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
}

TEST_F(PortSearchTest, StartWithoutAnyPortWaitsAndRescansEverySecond)
{
    Settings.Port_Name = QStringLiteral("COM15");
    Port_Start();
    EXPECT_TRUE(Scripts_State.Connect_Script_Running);
    EXPECT_TRUE(Port_Search.Port_Auto_Search);
    EXPECT_TRUE(Port_Search.Port_Form_Shown);
    EXPECT_TRUE(Port_Form.Waiting);
    EXPECT_TRUE(Timer_Get_List->isActive());
    EXPECT_TRUE(Timer_Wait_Port->isActive());
    EXPECT_EQ(select_button_shown, 1);
    // The search window opens with the wake frame already in the transmit buffer, although there
    // is no port yet to send it on.
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[0], Link_Address_Wake); // the wake frame waits
    EXPECT_TRUE(opened.isEmpty());

    // Still nothing: the window keeps waiting.
    Timer_Get_List_Tick();
    EXPECT_TRUE(Port_Form.Waiting);
    EXPECT_TRUE(Timer_Get_List->isActive());

    // A port appears: the search tries it.
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {pty.slave_path()};
    Timer_Get_List_Tick();
    // With a port to try, the tick stops both waiting timers. The window stays open and switches
    // from the waiting form to the list.
    EXPECT_FALSE(Timer_Get_List->isActive());
    EXPECT_FALSE(Timer_Wait_Port->isActive());
    EXPECT_TRUE(Port_Search.Port_Auto_Search);
    EXPECT_TRUE(Port_Search.Port_Form_Shown);
    EXPECT_FALSE(Port_Form.Waiting);
    // The search writes the port it tries into Settings.Port_Name, so COM15 is gone from here on.
    // Tests that need an absent name again have to set it again.
    EXPECT_EQ(Settings.Port_Name, pty.slave_path());
    EXPECT_EQ(opened, QStringList{pty.slave_path()});
    EXPECT_EQ(Port_Form.Number_Text, QStringLiteral("1"));
    EXPECT_EQ(Port_Form.List, QStringList{pty.slave_path()});
}

TEST_F(PortSearchTest, ScanGoesThroughThePortsAndStartsOverAfterTheLast)
{
    Pty_Pair a, b;
    ASSERT_TRUE(a.ok() && b.ok());
    system_ports = {a.slave_path(), b.slave_path()};
    Port_List_Scan();
    // The flag is set directly because Port_Auto_Search_Set would open the first port itself and
    // shift the count of steps.
    Port_Search.Port_Auto_Search = true;
    Link_Engine.Link_Port_Open = true;
    Port_Scan_Next();
    EXPECT_FALSE(Link_Engine.Link_Port_Open);
    Port_Scan_Next();
    Port_Scan_Next();
    EXPECT_EQ(opened, (QStringList{a.slave_path(), b.slave_path(), a.slave_path()}));
    // With two ports the index goes 1, 2 and back to 1. Called directly, the step wraps round at
    // once; under Port_Ensure_Open with failing ports, the next pass waits for the list timer.
    EXPECT_EQ(Port_Search.Port_Scan_Index, 1);
    EXPECT_EQ(menu_checks, 3);
    // Without automatic search nothing moves.
    Port_Search.Port_Auto_Search = false;
    Port_Scan_Next();
    EXPECT_EQ(opened.size(), 3);
}

// The windows above the link hear of every port about to open before it opens, a serial port and a
// Bluetooth connection alike, so that the controller's first replies find every window there.
TEST_F(PortSearchTest, WindowsHearOfAPortBeforeItOpens)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {pty.slave_path()};
    Settings.Port_Name = pty.slave_path();
    QStringList opened_when_told;
    // Copies the list at the moment of the call. WillOnce also demands exactly one call, so the
    // empty copy cannot pass because the window was not told.
    EXPECT_CALL(Fake_Link_Window().Port_Search_Window, Port_Opening).WillOnce([&] { opened_when_told = opened; });
    Port_Open_Selected();
    ASSERT_TRUE(ComPort->Connected());
    EXPECT_TRUE(opened_when_told.isEmpty()) << "told only after the port had opened";
    ::testing::Mock::VerifyAndClearExpectations(&Fake_Link_Window().Port_Search_Window);

    // A Bluetooth device: told when its connect procedure starts, before any port opens.
    ComPort->Com_Close();
    opened.clear();
    pair(pty.slave_path(), QStringLiteral("QV-BT"), QStringLiteral("20:16:04:18:52:61"));
    // The scan is explicit because the stamp is built from port names and does not show a new
    // pairing. After it, the same pseudo-terminal is a Bluetooth port.
    Port_List_Scan();
    // Starts as true so that the check below can pass only if the callback ran and saw the timer
    // stopped.
    bool timer_running_when_told = true;
    EXPECT_CALL(Fake_Link_Window().Port_Search_Window, Port_Opening).WillOnce([&] {
        timer_running_when_told = Timer_BLE->isActive();
    });
    Port_Open_Selected();
    EXPECT_TRUE(Timer_BLE->isActive());
    EXPECT_FALSE(timer_running_when_told);
    EXPECT_TRUE(opened.isEmpty());
}

// False means that the caller must not send on this tick, even if the call has just reopened the
// port; the next call then answers true.
TEST_F(PortSearchTest, EnsureOpenAnswersTrueOnlyForAnOpenPortWithoutError)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {pty.slave_path()};
    Settings.Port_Name = pty.slave_path();
    Port_Open_Selected();
    ASSERT_TRUE(ComPort->Connected());
    EXPECT_TRUE(Port_Ensure_Open());

    // A port error: cleared, and the present port reopened; nothing is sent on this tick.
    Com_Port_State.Com_Error_Flag = 1;
    EXPECT_FALSE(Port_Ensure_Open());
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(Port_Ensure_Open());

    // The port vanished: the link reconnects and the port is not reopened.
    Com_Port_State.Com_Error_Flag = 1;
    system_ports.clear();
    // Emptying the list is not enough to make the port vanish: the pseudo-terminal still exists,
    // and its path alone would make it present. The name has to change too.
    Settings.Port_Name = QStringLiteral("/dev/orvix-gone");
    EXPECT_FALSE(Port_Ensure_Open());
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(PortSearchTest, EnsureOpenOnAClosedAbsentPortMovesTheSearchOn)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok());
    system_ports = {pty.slave_path()};
    Settings.Port_Name = QStringLiteral("/dev/orvix-gone");
    Port_Search.Port_Auto_Search = true;
    EXPECT_FALSE(Port_Ensure_Open());
    EXPECT_EQ(reconnects, 1);
    // One call does both things: it announces the loss of the link and, as automatic search is on,
    // steps to the next listed port.
    EXPECT_EQ(opened, QStringList{pty.slave_path()});

    // While the firmware loader shows, the search does not step.
    ComPort->Com_Close();
    // The step above replaced the name with the pseudo-terminal's path, so the absent name is put
    // back to reach the same branch again.
    Settings.Port_Name = QStringLiteral("/dev/orvix-gone");
    Service_Functions_Data.Loader_Shown = true;
    EXPECT_FALSE(Port_Ensure_Open());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PortSearchTest, MissingDeviceAtOpenIsCaughtByTheNextEnsureOpen)
{
    system_ports = {QStringLiteral("/dev/orvix-listed-but-missing")};
    Settings.Port_Name = QStringLiteral("/dev/orvix-listed-but-missing");
    Port_Open_Selected();
    // Connected() is true even though the device does not exist; the failed open shows in
    // Com_Error_Flag alone. That is why Port_Ensure_Open has to look at the flag as well as at the
    // port.
    EXPECT_TRUE(ComPort->Connected());
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 1);
    EXPECT_FALSE(Port_Ensure_Open()); // flag cleared, port reopened (and failing again)
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 1);
}

// Closing the window cancels the search as a whole. The flag and both timers have to go together,
// since a list timer left running would keep rescanning with no window to show it.
TEST_F(PortSearchTest, ClosingTheWindowStopsAutomaticSearch)
{
    Port_Search.Port_Auto_Search = true;
    Port_Form_On_Show();
    ASSERT_TRUE(Port_Search.Port_Form_Shown);
    Timer_Get_List->start();
    Timer_Wait_Port->start();
    Port_Form_On_Close();
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
    EXPECT_FALSE(Timer_Get_List->isActive());
    EXPECT_FALSE(Timer_Wait_Port->isActive());
}

TEST_F(PortSearchTest, AutoSearchSetFollowsTheSettingAndTheWindow)
{
    // Switched on without ports: rescans every second, nothing is sent meanwhile.
    transmit.start(100);
    Port_Auto_Search_Set(true);
    EXPECT_TRUE(Settings.Search_Port);
    EXPECT_TRUE(Timer_Get_List->isActive());
    // The timer was started beforehand so that the stop can be seen. There is no port to send on,
    // so transmission rests until one is found.
    EXPECT_FALSE(transmit.isActive());

    // Switched off while the window shows: the window closes.
    Port_Form_On_Show();
    Port_Auto_Search_Set(false);
    EXPECT_FALSE(Settings.Search_Port);
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
}

TEST_F(PortSearchTest, WhileConnectedTheListTimerOnlyRescans)
{
    system_ports = {QStringLiteral("/dev/ttyUSB0")};
    Link_Connected = true;
    // The tick refreshes the list and the menu marks, but opens nothing and starts no search, so a
    // live link keeps its port.
    Timer_Get_List_Tick();
    EXPECT_EQ(Port_Search.Port_Count, 1);
    EXPECT_EQ(menu_checks, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
}

// ---- Bluetooth connect procedure ---------------------------------------------------------------------------

class BluetoothConnect : public PortSearchTest
{
protected:
    // The base set-up must run first, since it resets the state that is filled in here. The result
    // is one pseudo-terminal that the search takes for the port of a paired device and that can
    // really be opened.
    void SetUp() override
    {
        PortSearchTest::SetUp();
        ASSERT_TRUE(pty.ok());
        bt_port = pty.slave_path();
        system_ports = {bt_port};
        pair(bt_port, QStringLiteral("QV-BT"), QStringLiteral("20:16:04:18:52:61"));
        Settings.Port_Name = bt_port;
        Port_List_Scan();
    }
    Pty_Pair pty;
    QString bt_port;
};

TEST_F(BluetoothConnect, DeviceThenPortThenTheLinkStarts)
{
    // Nothing opens yet: the call only arms the procedure's timer, and the steps below are driven
    // by calling its tick.
    Port_Open_Selected(); // a Bluetooth port goes through the connect procedure
    EXPECT_TRUE(Timer_BLE->isActive());
    EXPECT_EQ(Timer_BLE->interval(), 200);
    EXPECT_TRUE(opened.isEmpty());

    Timer_BLE_Tick(); // start: the port opens, the device wait begins
    EXPECT_EQ(opened, QStringList{bt_port});
    EXPECT_EQ(Timer_BLE->interval(), 100);
    EXPECT_TRUE(Port_Form.BLE_Progress_Visible);
    // The progress range is the number of ticks the device wait may take: 50 ticks of 100 ms give
    // the device five seconds to connect.
    EXPECT_EQ(Port_Form.BLE_Progress_Max, 50);

    Timer_BLE_Tick(); // the device is not connected yet
    EXPECT_EQ(letters, QStringLiteral("B"));
    // The fake is asked by the normalised address, so the key has no colons even though the
    // pairing was made with them.
    fake->connected[QStringLiteral("201604185261")] = true;
    Timer_BLE_Tick(); // now it is: the port wait
    EXPECT_EQ(Timer_BLE->interval(), 300);
    EXPECT_EQ(Port_Form.BLE_Progress_Max, 6);

    Timer_BLE_Tick(); // the port is open: the link proceeds
    // The letters accumulate over the whole procedure: B dates from the tick without a device,
    // while R and C were added by the two ticks after it connected.
    EXPECT_EQ(letters, QStringLiteral("BRC"));
    EXPECT_FALSE(Timer_BLE->isActive());
    EXPECT_FALSE(Port_Form.BLE_Progress_Visible);
    EXPECT_TRUE(transmit.isActive());
    EXPECT_EQ(transmit.interval(), 10);
}

TEST_F(BluetoothConnect, DeviceThatNeverConnectsEndsTheAttemptAfterFiftyTicks)
{
    Port_Open_Selected();
    Timer_BLE_Tick();
    // The tick above was the start step and does not count towards the wait. These 49 leave it
    // running, and the next one is the fiftieth.
    for (int i = 0; i < 49; ++i)
        Timer_BLE_Tick();
    EXPECT_EQ(Timer_BLE->interval(), 100);
    EXPECT_TRUE(ComPort->Connected());
    Timer_BLE_Tick(); // the 50th: time-out, the port closes and a new attempt starts
    EXPECT_FALSE(ComPort->Connected());
    EXPECT_TRUE(Timer_BLE->isActive());
    // An interval of 200 ms marks the start step, so the procedure has gone back to its beginning
    // instead of giving up.
    EXPECT_EQ(Timer_BLE->interval(), 200);
}

TEST_F(BluetoothConnect, PortThatFailsToOpenDuringSearchIsReportedAndSkipped)
{
    Pty_Pair wired;
    ASSERT_TRUE(wired.ok());
    const QString missing = QStringLiteral("/dev/rfcomm-orvix-missing");
    system_ports = {missing, wired.slave_path()};
    fake->port_address[missing] = QStringLiteral("20:16:04:18:52:61");
    // The paired device moves to the missing port. Without erasing its old entry, the same address
    // would still be bound to the fixture's pseudo-terminal as well.
    fake->port_address.erase(bt_port);
    Settings.Port_Name = missing;
    Port_List_Scan();
    ASSERT_EQ(Port_Search.Port_Count, 2);
    Port_Search.Port_Auto_Search = true;
    Port_Scan_Next(); // the Bluetooth port first
    EXPECT_EQ(Settings.Port_Name, missing);
    // The start step fails to open the missing port, reports E, stops its timer and steps the
    // search on. The wired port needs no connect procedure, so it opens within this same tick.
    Timer_BLE_Tick();
    EXPECT_EQ(letters, QStringLiteral("E"));
    EXPECT_FALSE(Timer_BLE->isActive());
    EXPECT_EQ(Settings.Port_Name, wired.slave_path()); // the search went on
    EXPECT_EQ(opened, (QStringList{missing, wired.slave_path()}));
    EXPECT_TRUE(ComPort->Connected());
}

TEST_F(BluetoothConnect, OpenPortAtStartIsClosedToWaitForTheDevice)
{
    Link_Engine.Link_Port_Open = true;
    // An arbitrary non-zero count, so that its reset to 0 at the start of the wait can be seen.
    Link_Engine.Link_Try_Count = 7;
    Port_Open_Selected();
    Timer_BLE_Tick();
    EXPECT_EQ(letters, QStringLiteral("B"));
    EXPECT_EQ(Link_Engine.Link_Try_Count, 0);
    EXPECT_TRUE(Timer_BLE_Wait->isActive());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);

    // The device keeps its link: the wait goes on. It drops it: a new attempt.
    BT_Find_Device(bt_port);
    // The wait tick asks about the device selected by the BT_Find_Device call above, so that
    // selection has to be in place before the tick runs.
    fake->connected[QStringLiteral("201604185261")] = true;
    Timer_BLE_Wait_Tick();
    EXPECT_TRUE(Timer_BLE_Wait->isActive());
    fake->connected[QStringLiteral("201604185261")] = false;
    Timer_BLE_Wait_Tick();
    EXPECT_FALSE(Timer_BLE_Wait->isActive());
    EXPECT_EQ(Link_Engine.Link_Try_Count, 50);
    EXPECT_EQ(Timer_BLE->interval(), 200);
}

TEST_F(BluetoothConnect, PairingAndUnpairingGoToTheSystem)
{
    Port_Form_On_Show();
    // The click receives the full caption, port and device name together, and has to find the
    // device from it before the buttons can act on it.
    Port_Form_List_Click(Port_Display_Name(bt_port));
    EXPECT_TRUE(Port_Form.BLE_Buttons);
    Port_Form_BLE_Del();
    // The button hands the work to the control timer, whose tick is called here by hand. The
    // system then receives the normalised address, not the notation used for pairing.
    Timer_BLE_Ctrl_Tick();
    EXPECT_EQ(fake->removed, QStringList{QStringLiteral("201604185261")});

    Port_Form_BLE_Add();
    EXPECT_TRUE(Settings.BLE_Search_Ports);
    Timer_BLE_Ctrl_Tick();
    EXPECT_EQ(fake->select_calls, 1);
}

TEST_F(PortSearchTest, BluetoothPortAndAutomaticSearchAsTheEngineSeesThem)
{
    system_ports = {QStringLiteral("/dev/rfcomm0"), QStringLiteral("/dev/ttyUSB0")};
    pair(QStringLiteral("/dev/rfcomm0"), QStringLiteral("QV-BT"), QStringLiteral("20:16:04:18:52:61"));
    Port_List_Scan();
    EXPECT_TRUE(BT_Find_Device(QStringLiteral("/dev/rfcomm0")));
    EXPECT_FALSE(BT_Find_Device(QStringLiteral("/dev/ttyUSB0")));
    // Scanning and looking up devices leave the window closed; it is switching the search on that
    // shows it.
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
    Port_Auto_Search_Set(true);
    EXPECT_TRUE(Port_Search.Port_Auto_Search);
    EXPECT_TRUE(Port_Search.Port_Form_Shown); // the search shows its window while it tries ports
}

TEST_F(PortSearchTest, PairingWithoutBluetoothSaysItIsNotAvailable)
{
    // After this the fake pointer must not be used. BT_System() still returns an object, one that
    // reports itself as not available, so the calls below need no null check.
    BT_System_Set(nullptr); // the system offers none
    EXPECT_FALSE(BT_System()->Available());
    // The refusal comes back as false and also as a text message, so the user learns why no
    // pairing dialog appeared.
    EXPECT_FALSE(BT_Select_Devices());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    EXPECT_TRUE(MSG_Text.contains(QStringLiteral("not available")));
}

} // namespace
