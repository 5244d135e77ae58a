// Frame receiver: the link's receive path (Rx_Char -> ComPortRxChar -> read of Link_Rx_Expected
// bytes -> reply check of length, address, command and sum -> script step) fed arbitrary chunks
// of bytes, with the transmit timer's ticks and the read time-outs as events of the input.
//
// The serial port is replaced by an in-memory line: this file defines every member function of
// TComPort except its signals (and the port's error state and ComPort), so the linker takes these
// definitions and never the port's own object file from the link library. The signals and the
// meta-object stay those that moc generated for the link library (its moc object is linked as
// usual), so the engine connects to them as in the program. A member the link starts to call that
// is not defined here pulls the port's object file in, and the link fails on the members defined
// twice: define it here too. Nothing waits in real time; the engine's timers never fire (no event
// loop runs), each tick is an event of the input.
//
// Input: [scenario][version] then events, each [kind|flags][length][bytes...]:
//   kind 0 bytes arrive (flags: copy address and command of the request, cut or pad to the
//          expected length, put the right sum last)
//   kind 1 the line stays silent (a read in progress ends with what has come)
//   kind 2 a transmit-timer tick (sends the finished frame, or counts a missing reply)
//   kind 3 a window closes while a reply is awaited (Close_Pending)
// Checked for every reply the engine judges: a reply that fails the check raises fault 2 or 3 and
// neither moves the script nor builds a frame; a reply that passes raises neither. Bytes before the
// awaited reply's own address and command answer an earlier request: they are dropped, and when
// the read that brought them was whole the engine reads on, judging nothing (no fault, the script
// where it was) until the rest has come.
#include "fuzz_support.h"

#include "link/engine_test_util.h"
#include "link/frames.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"

#include <QSignalBlocker>

#include <cstring>
#include <vector>

// ---- The in-memory line ------------------------------------------------------------------------

Com_Port_State_Class Com_Port_State;
TComPort *ComPort = nullptr;

namespace {

QByteArray line_bytes;              // received, not yet read
int read_count = 0;                 // the read in progress
TComPort::TReadDone read_done;
int frames_written = 0;

void Arm(const QByteArray &bytes, bool whole_read);
void Check();

// Every completed read goes through the reply check's expectation.
TComPort::TReadDone Checked(TComPort::TReadDone inner, int wanted)
{
    return [inner = std::move(inner), wanted](const QByteArray &bytes) {
        Arm(bytes, bytes.size() == wanted);
        if (inner)
            inner(bytes);
        Check();
    };
}

}   // namespace

TComPort::TComPort(QObject *parent) : QObject(parent) {}
TComPort::~TComPort() = default;
void TComPort::Set_Port(const QString &name) { port_ = name; }
bool TComPort::Com_Open()
{
    if (connected_)
        return true;
    emit Before_Open(this);
    connected_ = handle_valid_ = true;
    emit After_Open(this);
    return true;
}
void TComPort::Com_Close()
{
    if (!connected_)
        return;
    emit Before_Close(this);
    Com_Read_Cancel();
    connected_ = handle_valid_ = false;
    emit After_Close(this);
}
int TComPort::Com_Input_Count() { return int(line_bytes.size()); }
void TComPort::Com_Clear_Buffer(bool input, bool)
{
    if (!Com_Port_State.Com_Error_Flag && input)
        line_bytes.clear();
}
int TComPort::Com_Write(const char *, int count)
{
    if (Com_Port_State.Com_Error_Flag || count <= 0)
        return 0;
    ++frames_written;
    return count;
}
void TComPort::Com_Read(int count, TReadDone done, int)
{
    Com_Read_Cancel();
    done = Checked(std::move(done), count);
    if (Com_Port_State.Com_Error_Flag || count <= 0 || !handle_valid_) {
        done(QByteArray());
        return;
    }
    read_pending_ = true;
    read_count = count;
    read_done = std::move(done);
    if (line_bytes.size() >= count)
        Read_Finish();
}
// The in-memory line has no speed: a reply is read as soon as its bytes are there.
void TComPort::Com_Rest_For_Reply(int, int) {}
void TComPort::Com_Read_Cancel()
{
    read_pending_ = false;
    read_done = nullptr;
}
void TComPort::Read_Finish()
{
    if (!read_pending_)
        return;
    const QByteArray bytes = line_bytes.left(read_count);
    line_bytes.remove(0, bytes.size());
    TReadDone done = std::move(read_done);
    read_pending_ = false;
    read_done = nullptr;
    if (done)
        done(bytes);
}
void TComPort::Port_Ready_Read()
{
    if (read_pending_) {
        if (line_bytes.size() >= read_count)
            Read_Finish();
        return;
    }
    if (!line_bytes.isEmpty())
        emit Rx_Char(this, int(line_bytes.size()));
}

namespace {

// A read completes: the check the reply must pass, decided before the engine sees it.
struct Expectation
{
    bool armed = false;
    bool valid = false;
    int32_t pc = 0;
    bool frame_ready = false;
    bool reads_on = false;   // the engine drops what came and reads on for the reply's rest
    QByteArray tx;
    QByteArray bytes;
};
Expectation expect;
std::vector<int> faults;

// Bytes of an earlier read kept as the beginning of the awaited reply.
QByteArray carried;

// Where the awaited reply begins in bytes: its address followed by its command, or its address as
// the last byte; -1 when nowhere.
int Reply_Head(const QByteArray &bytes)
{
    const auto *sent = Link_Frames.Link_Sent_Frame;
    for (int i = 0; i < bytes.size(); ++i)
        if (quint8(bytes[i]) == sent[0] && (i + 1 == bytes.size() || quint8(bytes[i + 1]) == sent[1]))
            return i;
    return -1;
}

// A read completes: what the engine is to judge of it, and the check that must hold then.
void Arm(const QByteArray &read, bool whole_read)
{
    expect = Expectation{};
    faults.clear();
    QByteArray bytes = carried + read;
    carried.clear();
    bool reads_on = false;
    if (!bytes.isEmpty()) {
        const int head = Reply_Head(bytes);
        if (head != 0 || bytes.size() < 2) {
            bytes = head < 0 ? QByteArray() : bytes.mid(head);
            reads_on = whole_read;
        }
    }
    expect.armed = !Com_Port_State.Com_Error_Flag;
    expect.reads_on = reads_on;
    if (reads_on)
        carried = bytes;   // the read on may finish at once, before this read's check
    const int n = int(bytes.size());
    const auto *b = reinterpret_cast<const quint8 *>(bytes.constData());
    const Link_Frames_Class &f = Link_Frames;
    expect.valid = n == f.Link_Rx_Expected && n >= 2 && b[0] == f.Link_Sent_Frame[0]
                   && b[1] == f.Link_Sent_Frame[1] && b[n - 1] == Link_Sum(b, n - 1);
    expect.pc = Script_State.Script_PC;
    expect.frame_ready = f.Link_Frame_Ready;
    expect.tx = QByteArray(reinterpret_cast<const char *>(f.Link_Tx_Frame), Link_Buffer_Size);
    expect.bytes = bytes;
}

void Check()
{
    if (!expect.armed)
        return;
    expect.armed = false;
    const Link_Frames_Class &f = Link_Frames;
    const QByteArray what = "reply [" + fuzz::Hex(expect.bytes) + "] to request ["
                            + fuzz::Hex(QByteArray(reinterpret_cast<const char *>(f.Link_Sent_Frame), 2))
                            + "], expected length " + QByteArray::number(f.Link_Rx_Expected);
    const bool moved = Script_State.Script_PC != expect.pc || f.Link_Frame_Ready != expect.frame_ready
                       || expect.tx != QByteArray(reinterpret_cast<const char *>(f.Link_Tx_Frame), Link_Buffer_Size);
    if (expect.reads_on && ComPort->Com_Read_Pending()) {
        // Not judged yet: the rest of the reply is read on.
        if (!faults.empty() || moved)
            fuzz::Finding("reply check", "bytes before the reply's head were judged: " + what);
        return;
    }
    carried.clear();
    bool check_fault = false;
    for (int code : faults)
        check_fault |= code == Fault_Echo_Or_Sum || code == Fault_Length;
    if (expect.valid) {
        if (check_fault)
            fuzz::Finding("reply check", "a valid reply raised a check fault: " + what);
        return;
    }
    if (!check_fault)
        fuzz::Finding("reply check", "an invalid reply raised no check fault: " + what);
    if (moved)
        fuzz::Finding("reply check", "an invalid reply moved the script or built a frame: " + what);
}

const int Versions[] = {0, 170, 180, 365, 373, 377, 380, 385, 387, 480, 564, 570, 577, 582, 585, 587, 687, 887};

std::unique_ptr<TComPort> &Port()
{
    static std::unique_ptr<TComPort> port;
    return port;
}

// The link, the line and the fake subsystems as at start, with the port of this file. The engine
// reset assigns fresh records to the link's frames, the sequencer, the scripts, the decoders, the
// configuration transfer, the live values and the fakes, and clears the port's error flag.
void Link_Reset()
{
    if (Port()) {
        const QSignalBlocker quiet(Port().get());   // the engine is not told of this close
        Port()->Com_Close();
    }
    engine_test::Engine_Reset();
    Com_Port_State = Com_Port_State_Class{};
    line_bytes.clear();
    read_count = 0;
    read_done = nullptr;
    frames_written = 0;
    expect = Expectation{};
    carried.clear();
    faults.clear();
    Settings.Delay_Answer = 5;
    Settings.Reply_Number = 3;
    Settings.Search_Port = false;
    Program_Dir = fuzz::Env().dir;
    ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
    ON_CALL(Fake_Link_Window().Frame_Monitor, Fault_Show).WillByDefault([](int code, int, int, int, int) { faults.push_back(code); });
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    if (!Port())
        Port() = std::make_unique<TComPort>();
    Link_Engine_Init(Port().get());
    Link_Timer_CutOff()->stop();
}

void Timers_Stop()
{
    Link_Transmit_Stop();
    Link_Timer_WatchTT()->stop();
    Link_Timer_CutOff()->stop();
    CFG_Timer_Transmit()->stop();
    CFG_Timer_Enabled()->stop();
    Script_Counter_Stop();
}

void Arrive(QByteArray chunk)
{
    line_bytes += chunk;
    if (ComPort->Com_Read_Pending()) {
        if (line_bytes.size() >= read_count) {
            TComPort::TReadDone done = std::move(read_done);
            const QByteArray bytes = line_bytes.left(read_count);
            line_bytes.remove(0, bytes.size());
            ComPort->Com_Read_Cancel();
            if (done)
                done(bytes);
        }
        return;
    }
    if (!line_bytes.isEmpty())
        emit ComPort->Rx_Char(ComPort, int(line_bytes.size()));
}

void Silence()
{
    if (!ComPort->Com_Read_Pending() || line_bytes.isEmpty())
        return;
    TComPort::TReadDone done = std::move(read_done);
    const QByteArray bytes = line_bytes.left(read_count);
    line_bytes.remove(0, bytes.size());
    ComPort->Com_Read_Cancel();
    if (done)
        done(bytes);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        fuzz::Env();
        Fakes_Register();
        return true;
    }();
    (void)once;
    Link_Reset();
    fuzz::Input in{data, size};
    const unsigned char scenario = in.byte();
    const int version = Versions[in.byte() % (sizeof Versions / sizeof Versions[0])];
    if (scenario & 1) {
        // Connected to an identified controller, the status poll running.
        if (version)
            model_test::Identify_Version(version);
        Port()->Com_Open();   // runs the connect script
        Link_Connected = true;
        Script_Status_Polling();
        Script_Step();
    } else {
        Port()->Com_Open();   // the connect script builds the wake frame
    }
    Settings.Service_Mode = scenario & 2;
    Timer_TransmitTimer();   // sends the first frame

    int events = 0;
    while (!in.empty() && ++events <= 64) {
        const unsigned char c = in.byte();
        switch (c & 3) {
        case 0: {
            QByteArray chunk = in.take(in.byte() % 80);
            if ((c & 4) && chunk.size() >= 2) {
                chunk[0] = char(Link_Frames.Link_Sent_Frame[0]);
                chunk[1] = char(Link_Frames.Link_Sent_Frame[1]);
            }
            if ((c & 8) && Link_Frames.Link_Rx_Expected > 0)
                chunk = chunk.leftJustified(Link_Frames.Link_Rx_Expected, '\0', true);
            if ((c & 16) && !chunk.isEmpty())
                chunk[chunk.size() - 1] =
                    char(Link_Sum(reinterpret_cast<const quint8 *>(chunk.constData()), int(chunk.size()) - 1));
            Arrive(chunk);
            break;
        }
        case 1:
            Silence();
            break;
        case 2:
            Timer_TransmitTimer();
            break;
        case 3:
            Close_Pending = c & 4;
            break;
        }
        Timers_Stop();
    }
    Timers_Stop();
    QCoreApplication::sendPostedEvents();
    return 0;   // the next run starts with Link_Reset
}
