#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QSerialPort;
class QSocketNotifier;
class QTimer;

// The port-error flag, shared by every port: 0 or 1. A failure of opening, purging, reading
// or writing sets it; the port never clears it, the program does (start-up, Port_Ensure_Open,
// a port picked by the user). While it is set, line settings are not applied and purge,
// read and write transfer nothing.
// The program's serial port and its error flag.
struct Com_Port_State_Class
{
    quint8 Com_Error_Flag = 0;
};
extern Com_Port_State_Class Com_Port_State;

enum class TComParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class TComStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TComDataBits { dbFive, dbSix, dbSeven, dbEight };

// Time-outs of the port, milliseconds. ReadInterval is the silence that ends a read;
// the write values bound how long a frame may take to leave (multiplier per byte + constant).
struct TComTimeouts
{
    int ReadInterval = 300;
    int ReadTotalMultiplier = 0;
    int ReadTotalConstant = 0;
    int WriteTotalMultiplier = 100;
    int WriteTotalConstant = 1000;
};

// Driver queue sizes; a positive odd size is stored one less.
struct TComBuffer
{
    int InputSize = 1024;
    int OutputSize = 1024;
    void Set_Input_Size(int size) { InputSize = size > 0 && (size & 1) ? size - 1 : size; }
    void Set_Output_Size(int size) { OutputSize = size > 0 && (size & 1) ? size - 1 : size; }
};

// The program's serial port component over QSerialPort: one instance (ComPort) is the only
// road to the controller, wired port or the serial port of a paired Bluetooth device.
//
// Semantics kept from the component the link was written for:
// - an open whose device cannot be opened still ends connected, with Com_Error_Flag set
//   and After_Open run; the next transmit tick finds the flag (the port search reopens);
// - closing a port whose device never opened sets the flag again;
// - every other failure sets the flag and returns; nothing is thrown.
//
// Reading is event-driven: bytes are gathered as they arrive and a read ends when the
// expected count has come or the line has been silent for Timeouts.ReadInterval (300 ms);
// the event loop keeps running meanwhile. While a read waits for more bytes, the port is not
// listened to for the time the missing bytes take at the line's speed (at most half the read
// interval); what has come by then is taken in one go, not a few bytes at a time. Rx_Char is
// emitted when bytes arrive and no read is in progress; the handler then starts Com_Read with the
// count it expects.
// The device a port name leads to, through any links (a bare name under /dev): the name the port
// opens, and so the name of its lock file. A name that leads nowhere comes back as it is.
QString Com_Device_Path(const QString &name);

class TComPort : public QObject
{
    Q_OBJECT
public:
    using TReadDone = std::function<void(const QByteArray &bytes)>;

    explicit TComPort(QObject *parent = nullptr);
    ~TComPort() override;
    TComPort(const TComPort &) = delete;
    TComPort &operator=(const TComPort &) = delete;

    // --- properties (the program's values are the defaults, except Port) ---
    QString Port() const { return port_; }
    void Set_Port(const QString &name); // Com_Set_Port: reopens when connected and the name changed
    bool Connected() const { return connected_; }

    int BaudRate = 9600;
    TComDataBits DataBits = TComDataBits::dbEight;
    TComParityBits Parity = TComParityBits::prNone;
    TComStopBits StopBits = TComStopBits::sbOneStopBit;
    bool ControlDTR = false; // dtrDisable
    bool ControlRTS = false; // rtsDisable
    TComTimeouts Timeouts;
    TComBuffer Buffer;


    // --- operations ---
    // Opens the port (nothing when already connected). Returns false only when the line
    // settings were refused by an opened device: the port is then closed again and
    // Com_Last_Error says why. A device that cannot be opened returns true with the flag set.
    bool Com_Open();
    void Com_Close();

    int Com_Input_Count();                  // bytes waiting to be read
    void Com_Clear_Buffer(bool input, bool output);
    int Com_Write(const char *data, int count); // bytes queued for the line; 0 while the flag is set
    int Com_Write(const QByteArray &bytes) { return Com_Write(bytes.constData(), int(bytes.size())); }

    // Starts a read of up to count bytes; done gets the bytes when the count is complete or
    // the line has stayed silent for the read interval after a byte (a read started before
    // any byte has come waits for the first one). While the flag is set, done runs at once
    // with nothing. done may run before Com_Read returns (the count was already waiting).
    // limit_ms > 0 bounds the whole read: it ends then with what has come, however busy the line.
    void Com_Read(int count, TReadDone done, int limit_ms = 0);
    bool Com_Read_Pending() const { return read_pending_; }
    void Com_Read_Cancel(); // drops a read in progress; its done never runs
    // A frame of sent bytes has just been written and a reply of expected bytes is awaited: the
    // reply cannot be complete before both have crossed the line and the peer has turned round,
    // so the port is not listened to until then (at most half the read interval). What has come
    // by then is taken in one go. The turn-round allowed for is learnt (none at first, at most
    // Turnaround_Max_Ms): a reply that was not whole when the rest ended shows the peer's
    // turn-round, and each reply that was whole lowers it a little, so that it stays close to the
    // peer's. Nothing while a read is in progress; a read started meanwhile listens at once.
    void Com_Rest_For_Reply(int sent, int expected);

    QString Com_Last_Error() const { return last_error_; } // text of the last refused setting

    // The device under the component (tests and diagnostics only).
    QSerialPort *Device() const { return serial_; }
    // How long the port is not listened to while a reply or its rest is on its way, 0 while it
    // is listened to (tests and diagnostics only).
    int Gather_Wait_Ms() const;
    int Turnaround_Us() const { return turnaround_us_; } // tests and diagnostics only
    static constexpr int Turnaround_Max_Ms = 20;
    static constexpr int Turnaround_Step_Us = 50; // lowered by this after a reply whole at once

signals:
    // The events of the port: the program connects to After_Open, After_Close and Rx_Char.
    void Before_Open(TComPort *sender);
    void After_Open(TComPort *sender);
    void Before_Close(TComPort *sender);
    void After_Close(TComPort *sender);
    void Rx_Char(TComPort *sender, int count);

private:
    void Com_Create_Handle();
    void Com_Destroy_Handle();
    bool Com_Apply_All();
    bool Com_Apply_Buffer();
    bool Com_Apply_Line();
    void Com_Abort_All();
    void Port_Ready_Read();
    void Port_Error(int error);
    void Read_Finish();
    void Gather_Start();
    // Not listened to for the time these bytes take on the line, and extra_ms more.
    void Rest_Start(qint64 bytes, int extra_ms = 0);
    void Gather_End();
    QSocketNotifier *Read_Notifier() const;
    int Byte_Time_Us() const; // one byte on the line with its start, parity and stop bits

    QSerialPort *serial_ = nullptr;
    QTimer *silence_ = nullptr;
    QTimer *limit_ = nullptr;
    QTimer *gather_ = nullptr;
    QPointer<QSocketNotifier> gathering_; // the device's read notifier, off while gathering
    QString port_ = QStringLiteral("COM15");
    QString last_error_;
    bool connected_ = false;
    bool handle_valid_ = false;
    bool read_pending_ = false;
    int read_count_ = 0;
    // The rest after the last frame sent: when it began and the bytes it allowed for (none: no
    // rest, or its reply already judged), whether its reply had to be waited for after it, and
    // the turn-round of the peer allowed for.
    QElapsedTimer rest_clock_;
    qint64 rest_bytes_ = 0;
    bool rest_short_ = false;
    int turnaround_us_ = 0;
    TReadDone read_done_;
};

// The program's one port (created with the main window, kept for the whole run); null until then.
extern TComPort *ComPort;
