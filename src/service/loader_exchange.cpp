/*
 * Carries a verified firmware file to the bootloader one frame at a time, driven by the link's
 * replies. Starting a load fills Loader_State and queues an action; the next reply takes it and
 * sends the first header, a header's reply brings the data, and a data reply brings the next
 * header until the gauge reaches the file's size. Misses and link loss come in by their own
 * routines, which repeat a record, restart the file or abandon it. File_Pos and Gauge_Progress
 * move in step during a transfer, and both must be changed together.
 */
#include "service/loader_exchange.h"
#include "core/file_routines.h"
#include "service/service_implementation_class.h"

#include "link/action_queue.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"

#include <QFile>
#include <QLocale>

Loader_State_Class Loader_State;

namespace {

Loader_View Default_View;
Loader_View *View = nullptr;

constexpr std::uint8_t Command_Connect = 0x81;
constexpr std::uint8_t Command_Header = 0x83;
constexpr std::uint8_t Command_Data = 0x86;
constexpr std::uint8_t Action_Load = 33;
constexpr std::uint8_t Action_Exit = 81;
constexpr int Fail_Limit = 5;

// The length counts the whole frame, the sum included: a connect frame is the address, three
// command bytes and the sum, 5 in all. Both lengths are stored in one byte, so neither may exceed
// 255.
void Frame_Begin(std::uint8_t command, int length, int reply)
{
    std::fill(std::begin(Link_Frames.Link_Tx_Frame), std::end(Link_Frames.Link_Tx_Frame), 0);
    Link_Frames.Link_Tx_Frame[0] = Link_Address_Loader;
    Link_Frames.Link_Tx_Frame[1] = command;
    Link_Frames.Link_Tx_Length = quint8(length);
    Link_Frames.Link_Rx_Expected = quint8(reply);
}

int Family_Nibble()
{
    return Loader_State.Loader_Family_Letter & 0x0F;
}

// The file (its bytes as verified at Load) from its start again: family byte passed, gauge at 1.
bool File_Rewind()
{
    Loader_State_Class &s = Loader_State;
    if (s.File_Bytes.isEmpty())
        return false;
    s.Loader_File_Open = true;
    // The file's first byte gives the family letter, from its low seven bits. Reading starts
    // behind it, so position and gauge both begin at 1.
    s.Loader_Family_Letter = std::uint8_t(s.File_Bytes.at(0)) & 0x7F;
    s.File_Pos = 1;
    s.Gauge_Progress = 1;
    s.Gauge_Max = s.File_Bytes.size();
    s.Gauge_Colour = Loader_Gauge_Colour::Blue;
    return true;
}

// A transfer that cannot go on: nothing completes, nothing is restored.
void Transfer_Abandon()
{
    Loader_State_Class &s = Loader_State;
    s.Transfer_Abandoned = true;
    s.Loader_Restart = false;
    Loader_Close_File();
    s.Gauge_Colour = Loader_Gauge_Colour::Red;
    Loader_View_Get().Transfer_Abandoned();
}

void Transfer_Complete()
{
    Loader_State_Class &s = Loader_State;
    // Closing zeroes the gauge, so it comes before the gauge is set to full. The close inside
    // Loader_Finish then finds no open file and leaves the full gauge alone.
    Loader_Close_File();
    s.Loader_Restart = false;
    s.Transfer_Complete = true;
    s.Gauge_Progress = s.Gauge_Max;
    s.Gauge_Colour = Loader_Gauge_Colour::Lime;
    Loader_View_Get().Transfer_Completed();
    Loader_Finish();
}

} // namespace

void Loader_View_Set(Loader_View *view)
{
    View = view;
}

Loader_View &Loader_View_Get()
{
    return View ? *View : Default_View;
}

bool Loader_Window_Open()
{
    return Service_Functions_Data.Loader_Shown;
}

void Loader_Window_Open_Set(bool open)
{
    Service_Functions_Data.Loader_Active = open;
    Service_Functions_Data.Loader_Shown = open;
}

// ---- Frames ----------------------------------------------------------------------------------------

void Service_Implementation::Loader_Connect()
{
    Frame_Begin(Command_Connect, 5, 5);
    Link_Frames.Link_Tx_Frame[2] = Command_Connect;
    Link_Frames.Link_Tx_Frame[3] = Command_Connect;
    Loader_State.Last_Frame = Loader_Frame::Connect;
    Link_Frame_Finish();
}

void Loader_Connect() { Service_Implementation::Instance().Loader_Connect(); }

void Loader_Send_Header()
{
    Loader_State_Class &s = Loader_State;
    if (!s.Loader_File_Open)
        return;
    // The end of the file is noticed here, after the last data frame was answered, so completion
    // means that the last record was acknowledged too.
    if (s.Gauge_Progress >= s.Gauge_Max) {
        Transfer_Complete();
        return;
    }
    const auto *b = reinterpret_cast<const std::uint8_t *>(s.File_Bytes.constData());
    const qint64 size = s.File_Bytes.size();
    if (s.File_Pos >= size) {
        Transfer_Abandon();
        return;
    }
    ++s.Gauge_Progress;
    s.Loader_Record_Start = s.File_Pos;
    const std::uint8_t h = b[s.File_Pos++];
    s.Record = Firmware_Record_Kind(h, Firmware_Family_Of_Letter(s.Loader_Family_Letter));
    // A record takes its head byte, N data bytes and one more byte, the key or the stored sum.
    // With a start of 1 and N of 16, a file of 19 bytes just holds it, and the next call finds the
    // gauge at 19 and completes.
    if (s.Loader_Record_Start + s.Record.N + 2 > size) {
        // The record runs past the end of the file: the transfer stops here.
        Transfer_Abandon();
        return;
    }
    Frame_Begin(Command_Header, 5, 3);
    Link_Frames.Link_Tx_Frame[2] = std::uint8_t(s.Record.Kind | Family_Nibble());
    // This announces the full length of the data frame to follow: for N of 16 it is 19, or 20 for
    // kind 192, whose frame also carries the key.
    Link_Frames.Link_Tx_Frame[3] = std::uint8_t(s.Record.N + (s.Record.Kind == 192 ? 4 : 3));
    s.Last_Frame = Loader_Frame::Header;
    Loader_View_Get().Gauge_Show();
    Link_Frame_Finish();
}

void Loader_Send_Data()
{
    Loader_State_Class &s = Loader_State;
    if (!s.Loader_File_Open)
        return;
    const auto *b = reinterpret_cast<const std::uint8_t *>(s.File_Bytes.constData());
    const int n = s.Record.N;
    if (s.File_Pos + n + 1 > s.File_Bytes.size()) {
        Transfer_Abandon();
        return;
    }
    s.Gauge_Progress += n + 1;
    if (s.Record.Kind == 192) {
        Frame_Begin(Command_Data, n + 4, 3);
        // The key stands before the data in the file but goes after them in the frame.
        const std::uint8_t key = b[s.File_Pos++];
        std::uint8_t *d = Link_Frames.Link_Tx_Frame + 2;
        std::copy(b + s.File_Pos, b + s.File_Pos + n, d);
        s.File_Pos += n;
        if (s.Loader_Boot_Version < 10) {
            // The first key is the stored one plus the family nibble, wrapped to a byte: 250 and 7
            // give 1. The second scrambling uses the stored key alone, which is also the one sent.
            Firmware_Scrambler().Unscramble(std::uint8_t(key + Family_Nibble()), d, n);
            Firmware_Scrambler().Scramble_For_Old_Boot(key, d, n);
        }
        d[n] = key;
    } else {
        Frame_Begin(Command_Data, n + 3, 3);
        std::copy(b + s.File_Pos, b + s.File_Pos + n, Link_Frames.Link_Tx_Frame + 2);
        s.File_Pos += n + 1; // the stored sum is passed: the frame has its own
    }
    s.Last_Frame = Loader_Frame::Data;
    Loader_View_Get().Gauge_Show();
    Link_Frame_Finish();
}

// ---- Replies and misses -------------------------------------------------------------------------

void Service_Implementation::Loader_Reply()
{
    Loader_State_Class &s = Loader_State;
    Link_Transmit_Stop();
    // A queued action goes before the normal answer to a reply. A load or an exit thus begins
    // between two frames, and the reply it replaces is not evaluated.
    const std::uint8_t code = Action_Queue_Take();
    if (code == Action_Load) {
        Loader_Send_Header();
        return;
    }
    if (code == Action_Exit) {
        Loader_Finish();
        return;
    }
    // The frame that was sent, not the reply, decides what comes next.
    switch (Link_Frames.Link_Sent_Frame[1]) {
    case Command_Connect:
        s.Loader_Boot_Version = Link_Frames.Link_Rx_Frame[2];
        s.Loader_Boot_Version_Text = Loader_Boot_Version_Text(s.Loader_Boot_Version, QLocale::system().decimalPoint().at(0));
        s.Loader_Family_Letter = Link_Frames.Link_Rx_Frame[3] & 0x7F;
        if (!s.Loader_Connected) {
            s.Loader_Connected = true;
            Loader_View_Get().Connected_Show();
        }
        // The connect reply has just overwritten the family letter, and the rewind puts the file's
        // back before a header is built. Loader_Restart stays set afterwards, so later misses in
        // this transfer repeat a record first instead of reconnecting at once.
        if (s.Loader_Restart) {
            if (!File_Rewind()) {
                Transfer_Abandon();
                Loader_Connect();
                return;
            }
            Loader_View_Get().Gauge_Show();
            Loader_Send_Header();
        } else {
            // With no restart pending, connect frames follow one another; their replies are what
            // lets a queued load or exit begin.
            Loader_Connect();
        }
        break;
    case Command_Header:
        Loader_Send_Data();
        break;
    case Command_Data:
        Loader_Send_Header();
        // Only an answered data frame clears the count. An answered header does not, so a record
        // whose data keep failing still reaches the limit.
        s.Loader_Fail_Count = 0;
        break;
    default:
        break;
    }
}

namespace {

// A frame rebuilt for a missed reply goes out at once: the link's count of tries runs on until a
// reply comes, so that its try limit is reached while the bootloader stays silent.
void Send_Now()
{
    if (!Link_Frames.Link_Frame_Ready)
        return;
    Link_Frames.Link_Frame_Ready = false;
    Link_Frame_Send();
}

// The first miss in a transfer only marks the restart and reconnects. Later ones repeat the
// record, and the fifth without an answered data frame between reconnects, whose reply starts the
// file again.
void Retry()
{
    Loader_State_Class &s = Loader_State;
    const std::uint8_t command = Link_Frames.Link_Sent_Frame[1];
    if (command == Command_Connect || !s.Loader_File_Open) {
        Loader_Connect();
        return;
    }
    if (!s.Loader_Restart) {
        s.Loader_Restart = true;
        Loader_View_Get().Transfer_Restarting();
        Loader_Connect();
        return;
    }
    if (++s.Loader_Fail_Count >= Fail_Limit) {
        s.Loader_Fail_Count = 0;
        Loader_Connect();
        return;
    }
    // The gauge gives back what the record had added. With N of 16 and a start of 1, the data
    // frame left it at 19, and 19 less 18 is 1 again; a missed header had added only its head
    // byte.
    if (command == Command_Data)
        s.Gauge_Progress -= s.Record.N + 2;
    else
        s.Gauge_Progress -= 1;
    s.File_Pos = s.Loader_Record_Start;
    Loader_Send_Header();
}

} // namespace

// A frame of the bootloader address went unanswered (below the link's try limit).
void Service_Implementation::Loader_Retry()
{
    Retry();
    Send_Now();
}

void Service_Implementation::Loader_Link_Lost()
{
    Loader_State_Class &s = Loader_State;
    // This is taken before anything is closed, since abandoning closes the file. Without an
    // unfinished transfer, link loss is shown but nothing is reported as abandoned.
    const bool transferring = s.Loader_File_Open && !s.Transfer_Complete;
    s.Loader_Restart = false;
    s.Loader_Connected = false;
    if (transferring)
        Transfer_Abandon();
    Loader_Close_File();
    Loader_View_Get().Link_Lost_Show();
    Loader_Connect();
    s.Loader_Boot_Version_Text.clear();
    s.Loader_Boot_Version = 0;
}

void Loader_Link_Lost() { Service_Implementation::Instance().Loader_Link_Lost(); }

// ---- Window routines ----------------------------------------------------------------------------

bool Loader_Load_Start(const QString &path)
{
    Loader_State_Class &s = Loader_State;
    if (!QFile::exists(path))
        return false;
    // What is verified is what is sent: the bytes are read once, from a regular file only.
    QFile file;
    QString refused;
    QByteArray bytes;
    // A file that is refused or too large leaves the bytes empty, and the check below judges that
    // empty content.
    if (File_Open_Regular(path, file, QIODevice::ReadOnly, &refused) == File_Read_Result::Read
        && file.size() <= Firmware_File_Max_Size)
        bytes = file.readAll();
    const Firmware_File_Result check = Firmware_Bytes_Verify(bytes);
    if (!check.Ok) {
        Loader_View_Get().Load_Refused(!refused.isEmpty() ? refused : check.Error.isEmpty() ? file.errorString() : check.Error);
        return false;
    }
    s.Loader_Restart = false;
    s.Loader_Fail_Count = 0;
    s.Transfer_Abandoned = false;
    s.Transfer_Complete = false;
    s.File_Path = path;
    s.File_Bytes = bytes;
    s.File_Info = check;
    File_Rewind();
    Loader_View_Get().Transfer_Started();
    Loader_View_Get().Gauge_Show();
    // The action is queued last, when the file, flags and gauge are ready for the reply that takes
    // it.
    Action_Queue_Add(Action_Load);
    return true;
}

void Loader_Close_File()
{
    Loader_State_Class &s = Loader_State;
    // The bytes and path stay in Loader_State; Loader_File_Open alone stops further headers and
    // data.
    if (s.Loader_File_Open) {
        s.Loader_File_Open = false;
        s.Gauge_Progress = 0;
        Loader_View_Get().Gauge_Show();
    }
}

void Loader_Exit()
{
    // A queued exit needs a reply to be taken. When none can be counted on, the loader ends at
    // once.
    if (!Loader_State.Loader_Connected || Loader_State.Loader_Restart)
        Loader_Finish();
    else
        Action_Queue_Add(Action_Exit);
}

void Loader_Finish()
{
    Loader_State_Class &s = Loader_State;
    s.Loader_Connected = false;
    s.Loader_Restart = false;
    Loader_Close_File();
    // The window counts as closed before the connect script starts, so the link no longer routes
    // replies to the loader.
    Loader_Window_Open_Set(false);
    Loader_View_Get().Window_Close();
    Connect_Script_Start();
}

bool Loader_New_Firmware_Defaults_Due(int number_now, int number_saved)
{
    // A change from 376 to 380 is due; 380 loaded over 380, or a change from 380 to 381, is not.
    if (number_now == number_saved)
        return false;
    for (int v : {180, 380, 580, 680, 880})
        if (number_now == v)
            return true;
    return false;
}
