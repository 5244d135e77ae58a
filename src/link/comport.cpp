#include "link/comport.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

Com_Port_State_Class Com_Port_State;
TComPort *ComPort = nullptr;

namespace {

QSerialPort::DataBits data_bits(TComDataBits bits)
{
    switch (bits) {
    case TComDataBits::dbFive: return QSerialPort::Data5;
    case TComDataBits::dbSix: return QSerialPort::Data6;
    case TComDataBits::dbSeven: return QSerialPort::Data7;
    case TComDataBits::dbEight: break;
    }
    return QSerialPort::Data8;
}

QSerialPort::Parity parity(TComParityBits bits)
{
    switch (bits) {
    case TComParityBits::prOdd: return QSerialPort::OddParity;
    case TComParityBits::prEven: return QSerialPort::EvenParity;
    case TComParityBits::prMark: return QSerialPort::MarkParity;
    case TComParityBits::prSpace: return QSerialPort::SpaceParity;
    case TComParityBits::prNone: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits stop_bits(TComStopBits bits)
{
    switch (bits) {
    case TComStopBits::sbOne5StopBits: return QSerialPort::OneAndHalfStop;
    case TComStopBits::sbTwoStopBits: return QSerialPort::TwoStop;
    case TComStopBits::sbOneStopBit: break;
    }
    return QSerialPort::OneStop;
}

} // namespace

TComPort::TComPort(QObject *parent) : QObject(parent)
{
    serial_ = new QSerialPort(this);
    silence_ = new QTimer(this);
    silence_->setSingleShot(true);
    silence_->setTimerType(Qt::PreciseTimer); // the 300 ms gap is part of the protocol
    connect(silence_, &QTimer::timeout, this, [this] { Read_Finish(); });
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    limit_->setTimerType(Qt::PreciseTimer);
    connect(limit_, &QTimer::timeout, this, [this] { Read_Finish(); });
    gather_ = new QTimer(this);
    gather_->setSingleShot(true);
    gather_->setTimerType(Qt::PreciseTimer);
    connect(gather_, &QTimer::timeout, this, [this] { Gather_End(); });
    connect(serial_, &QSerialPort::readyRead, this, [this] { Port_Ready_Read(); });
    connect(serial_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { Port_Error(int(error)); });
}

TComPort::~TComPort()
{
    // Destruction closes the port; the program's handlers are not run any more.
    blockSignals(true);
    Com_Close();
}

void TComPort::Set_Port(const QString &name)
{
    if (name == port_)
        return;
    port_ = name;
    if (connected_) {
        Com_Close();
        Com_Open();
    }
}

bool TComPort::Com_Open()
{
    if (connected_)
        return true;
    emit Before_Open(this);
    Com_Create_Handle();
    connected_ = true;
    if (!Com_Apply_All()) {
        // The device refused the line settings: it is not left half set up.
        Com_Destroy_Handle();
        connected_ = false;
        return false;
    }
    emit After_Open(this);
    return true;
}

void TComPort::Com_Close()
{
    if (!connected_)
        return;
    emit Before_Close(this);
    Com_Abort_All();
    Com_Destroy_Handle();
    connected_ = false;
    emit After_Close(this);
}

// The device a port name leads to: a name that is a link (a /dev/serial/by-id name, a link of the
// user's) opens the device behind it, so that the port's lock file is named after the device and
// a second opener through another name finds the port taken. A bare name is looked up under /dev;
// a name that leads nowhere stays as it is (the open then fails as for any missing device).
QString Com_Device_Path(const QString &name)
{
    if (name.isEmpty())
        return name;
    const bool path = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./")) ||
                      name.startsWith(QLatin1String("../"));
    const QString device = QFileInfo(path ? name : QStringLiteral("/dev/") + name).canonicalFilePath();
    return device.isEmpty() ? name : device;
}

void TComPort::Com_Create_Handle()
{
    // The device the name leads to: a port reached through two names is one port, locked once.
    serial_->setPortName(Com_Device_Path(port_));
    serial_->setBaudRate(BaudRate);
    serial_->setDataBits(data_bits(DataBits));
    serial_->setParity(parity(Parity));
    serial_->setStopBits(stop_bits(StopBits));
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    handle_valid_ = serial_->open(QIODevice::ReadWrite);
    if (!handle_valid_)
        Com_Port_State.Com_Error_Flag = 1;
}

void TComPort::Com_Destroy_Handle()
{
    Com_Read_Cancel();
    if (handle_valid_ || serial_->isOpen())
        serial_->close();
    handle_valid_ = false;
}

bool TComPort::Com_Apply_All()
{
    last_error_.clear();
    if (!connected_ || !handle_valid_)
        return true;
    return Com_Apply_Buffer() && Com_Apply_Line();
}

bool TComPort::Com_Apply_Buffer()
{
    // Qt keeps its own input queue; bounding it keeps the driver-side size meaningful.
    serial_->setReadBufferSize(Buffer.InputSize > 0 ? Buffer.InputSize : 0);
    return true;
}

bool TComPort::Com_Apply_Line()
{
    if (Com_Port_State.Com_Error_Flag)
        return true; // the driver keeps its settings while the flag is set
    const bool ok = serial_->setBaudRate(BaudRate) && serial_->setDataBits(data_bits(DataBits))
                    && serial_->setParity(parity(Parity)) && serial_->setStopBits(stop_bits(StopBits))
                    && serial_->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        last_error_ = QStringLiteral("SetCommState function failed (%1)").arg(serial_->errorString());
        return false;
    }
    // Modem lines: a device without them (a pseudo-terminal) answers "unsupported",
    // which is no port fault.
    serial_->setDataTerminalReady(ControlDTR);
    serial_->setRequestToSend(ControlRTS);
    serial_->clearError();
    return true;
}

void TComPort::Com_Abort_All()
{
    // Runs whatever the flag: a port whose device never opened fails here and sets it again.
    if (!handle_valid_) {
        Com_Port_State.Com_Error_Flag = 1;
        return;
    }
    if (!serial_->clear(QSerialPort::AllDirections))
        Com_Port_State.Com_Error_Flag = 1;
}

int TComPort::Com_Input_Count()
{
    if (!handle_valid_) {
        if (connected_)
            Com_Port_State.Com_Error_Flag = 1;
        return 0;
    }
    return int(serial_->bytesAvailable());
}

void TComPort::Com_Clear_Buffer(bool input, bool output)
{
    if (Com_Port_State.Com_Error_Flag)
        return;
    if (!handle_valid_) {
        Com_Port_State.Com_Error_Flag = 1;
        return;
    }
    QSerialPort::Directions dirs;
    if (input)
        dirs |= QSerialPort::Input;
    if (output)
        dirs |= QSerialPort::Output;
    if (dirs && !serial_->clear(dirs))
        Com_Port_State.Com_Error_Flag = 1;
}

int TComPort::Com_Write(const char *data, int count)
{
    if (Com_Port_State.Com_Error_Flag || count <= 0)
        return 0;
    if (!handle_valid_) {
        Com_Port_State.Com_Error_Flag = 1;
        return 0;
    }
    const qint64 n = serial_->write(data, count);
    if (n < 0) {
        Com_Port_State.Com_Error_Flag = 1;
        return 0;
    }
    return int(n);
}

void TComPort::Com_Read(int count, TReadDone done, int limit_ms)
{
    Com_Read_Cancel();
    if (Com_Port_State.Com_Error_Flag || count <= 0 || !handle_valid_) {
        if (!handle_valid_ && connected_)
            Com_Port_State.Com_Error_Flag = 1;
        if (done)
            done(QByteArray());
        return;
    }
    read_pending_ = true;
    read_count_ = count;
    read_done_ = std::move(done);
    if (limit_ms > 0)
        limit_->start(limit_ms);
    if (serial_->bytesAvailable() >= count) {
        Read_Finish();
        return;
    }
    // Bytes already waiting count as the last ones heard; with none, wait for the first.
    if (serial_->bytesAvailable() > 0) {
        silence_->start(Timeouts.ReadInterval);
        Gather_Start();
    }
}

void TComPort::Com_Read_Cancel()
{
    silence_->stop();
    limit_->stop();
    Gather_End();
    read_pending_ = false;
    read_done_ = nullptr;
}

QSocketNotifier *TComPort::Read_Notifier() const
{
    const auto notifiers = serial_->findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly);
    for (QSocketNotifier *n : notifiers)
        if (n->type() == QSocketNotifier::Read)
            return n;
    return nullptr;
}

int TComPort::Byte_Time_Us() const
{
    const int data = 5 + int(DataBits);
    const int parity = Parity == TComParityBits::prNone ? 0 : 1;
    const int stop = StopBits == TComStopBits::sbOneStopBit ? 1 : 2;
    return BaudRate > 0 ? (1 + data + parity + stop) * 1000000 / BaudRate : 0;
}

void TComPort::Gather_Start()
{
    // The rest of the reply cannot be on the line before the time its bytes take at the line's
    // speed: the port is not listened to for that time, and what has come by then is read at
    // once, so a reply wakes the program about twice (its first bytes, then the rest) however
    // the driver cuts it up. On a line at its baud rate the last byte comes no sooner, so the
    // reply is taken no later than before.
    if (!read_pending_)
        return;
    rest_short_ = true; // the reply was not whole yet
    Rest_Start(qint64(read_count_) - serial_->bytesAvailable());
}

void TComPort::Com_Rest_For_Reply(int sent, int expected)
{
    rest_bytes_ = 0;
    if (read_pending_ || Com_Port_State.Com_Error_Flag || expected <= 0 || !handle_valid_)
        return;
    rest_bytes_ = qint64(std::max(sent, 0)) + expected;
    rest_short_ = false;
    rest_clock_.start();
    Rest_Start(rest_bytes_, turnaround_us_ / 1000);
}

void TComPort::Rest_Start(qint64 bytes, int extra_ms)
{
    // The wait stays within half the read interval, so the silence that ends a read is still
    // seen after the last byte.
    if (bytes <= 1 || !handle_valid_)
        return;
    const qint64 wait_ms = std::min<qint64>(bytes * Byte_Time_Us() / 1000 + extra_ms, qint64(Timeouts.ReadInterval / 2));
    if (wait_ms < 5)
        return;
    QSocketNotifier *notifier = Read_Notifier();
    if (!notifier || !notifier->isEnabled())
        return;
    notifier->setEnabled(false);
    gathering_ = notifier;
    gather_->start(int(wait_ms));
}

int TComPort::Gather_Wait_Ms() const
{
    return gather_->isActive() ? gather_->interval() : 0;
}

void TComPort::Gather_End()
{
    gather_->stop();
    if (QSocketNotifier *notifier = gathering_.data())
        notifier->setEnabled(true);
    gathering_.clear();
}

void TComPort::Port_Ready_Read()
{
    if (read_pending_) {
        if (serial_->bytesAvailable() >= read_count_) {
            Read_Finish();
        } else {
            silence_->start(Timeouts.ReadInterval);
            Gather_Start();
        }
        return;
    }
    const int count = int(serial_->bytesAvailable());
    if (count > 0)
        emit Rx_Char(this, count);
}

void TComPort::Read_Finish()
{
    silence_->stop();
    limit_->stop();
    Gather_End();
    if (!read_pending_)
        return;
    const QByteArray bytes = handle_valid_ ? serial_->read(read_count_) : QByteArray();
    // A whole reply after a rest: when it had to be waited for, the time it took beyond its bytes
    // on the line is the peer's turn-round; when it was whole at once, the rest may have been
    // longer than needed, and the next is a little shorter.
    if (rest_bytes_ > 0 && bytes.size() == read_count_) {
        if (rest_short_) {
            const qint64 line_us = rest_bytes_ * Byte_Time_Us();
            turnaround_us_ = int(std::clamp<qint64>(rest_clock_.nsecsElapsed() / 1000 - line_us, 0,
                                                    qint64(Turnaround_Max_Ms) * 1000));
        } else {
            turnaround_us_ = std::max(0, turnaround_us_ - Turnaround_Step_Us);
        }
    }
    rest_bytes_ = 0;
    TReadDone done = std::move(read_done_);
    read_pending_ = false;
    read_done_ = nullptr;
    if (done)
        done(bytes);
}

void TComPort::Port_Error(int error)
{
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError: // modem lines of a pseudo-terminal
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        return;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
        Com_Port_State.Com_Error_Flag = 1; // the open itself reports this too
        return;
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        // The device went away (unplugged adapter, dropped Bluetooth link, hang-up).
        // The port keeps counting as connected with the flag set, as after a failed open;
        // the device is let go so that its dead descriptor does not wake the loop forever.
        Com_Port_State.Com_Error_Flag = 1;
        if (handle_valid_) {
            silence_->stop();
            limit_->stop();
            Gather_End();
            handle_valid_ = false;
            QMetaObject::invokeMethod(this, [this] {
                if (!handle_valid_ && serial_->isOpen())
                    serial_->close();
            }, Qt::QueuedConnection);
        }
        if (read_pending_)
            QMetaObject::invokeMethod(this, [this] { Read_Finish(); }, Qt::QueuedConnection);
        return;
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError:
        Com_Port_State.Com_Error_Flag = 1;
        return;
    }
    Com_Port_State.Com_Error_Flag = 1;
}
