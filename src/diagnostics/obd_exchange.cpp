/*
 * Turns queued OBD command numbers into requests for the controller, and the car's text answers
 * into data bytes, texts, supported flags and trouble-code records. OBD_Request_Send sends the
 * head of the queue, OBD_Answer_Ready_Check notices the answer in a status reply, OBD_Answer_Read
 * fetches it, and OBD_Answer_Decode decodes it and removes the head. Decoding can queue follow-up
 * commands, which keeps the supported-PID scan and the composite loop going. OBD_Exchange carries
 * the state between these steps. The head must stay queued until its answer is decoded, because
 * the text decoders take the command from there.
 */
#include "diagnostics/obd_exchange.h"
#include "diagnostics/diagnostics_implementation_class.h"
#include "diagnostics/obd_recording.h"

#include "core/lng.h"
#include "core/settings.h"
#include "diagnostics/obd_scan_rows.h"
#include "diagnostics/obd_status_image.h"
#include "diagnostics/dtc_text.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "diagnostics/obd_page_model.h"
#include "mainwindow/form_orvix.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

OBD_Exchange_State OBD_Exchange;

namespace {

constexpr std::uint8_t CR = 13;

QList<std::int32_t> &Queue() { return Diagnostics_Data.OBD_Command_Queue; }

// The byte of the two hex digits at position pos (1-based); false when they are not hex digits or
// lie beyond the reply.
bool Hex_Byte_At(std::span<const std::uint8_t> reply, int pos, std::uint8_t &value)
{
    // The second digit sits at index pos, so pos itself must be below the size, not just equal to
    // it.
    if (pos < 1 || std::size_t(pos) >= reply.size())
        return false;
    const int high = OBD_Hex_Digit(reply[std::size_t(pos - 1)]);
    const int low = OBD_Hex_Digit(reply[std::size_t(pos)]);
    if (high < 0 || low < 0)
        return false;
    value = std::uint8_t(high * 16 + low);
    return true;
}

// The positions of the reply the parser may read: the announced answer and its frame, never more
// than was received.
std::span<const std::uint8_t> Answer_Part(std::span<const std::uint8_t> reply)
{
    // The 3 covers the address, the command and the sum around the text; a negative sum of the two
    // counts as 0, giving an empty span.
    const int announced = std::max(0, Link_Frames.Reply_Length_64 + 3);
    return reply.first(std::min(std::size_t(announced), reply.size()));
}

void Queue_Pop()
{
    if (!Queue().isEmpty())
        Queue().removeFirst();
    OBD_Detals_Queue_View();
}

bool Is_Composite(int command)
{
    // These PIDs also have a text decoder in Answer_Dispatch. One added there but not here would
    // be missing from Composite_List, and its text would appear without a name.
    return command == 0x01 || command == 0x03 || command == 0x12 || command == 0x1C || command == 0x41
        || command == 0x51;
}

bool Left_Out_Of_Command_List(int command)
{
    // Holds the supported-PID requests, the composite PIDs, which have their own list, and 98, so
    // that clearing the codes is not offered among the ordinary commands. 97 stays in.
    static const int left_out[] = {0x00, 0x01, 0x02, 0x03, 0x12, 0x13, 0x1C, 0x1D, 0x1E,
                                   0x20, 0x40, 0x41, 0x51, 0x4F, 0x5F, 0x60, 98};
    return std::find(std::begin(left_out), std::end(left_out), command) != std::end(left_out);
}

// The supported flags of the 32 commands after a supported-PID request (0, 32 or 64).
void Supported_From(int base)
{
    const std::uint8_t bytes[4] = {OBD_Exchange.Answer_Bytes.A, OBD_Exchange.Answer_Bytes.B,
                                   OBD_Exchange.Answer_Bytes.C, OBD_Exchange.Answer_Bytes.D};
    // Base 64 ends at 96, so commands 97 and 98 keep the flag they had. A Map_Byte of 0 gives
    // false; the mask test alone would pass for an empty mask.
    for (int k = base + 1; k <= base + 32; ++k) {
        const OBD_Command_Record &r = OBD_Command(k);
        const bool set = r.Map_Byte >= 1 && r.Map_Byte <= 4 && (bytes[r.Map_Byte - 1] & r.Map_Mask) == r.Map_Mask;
        OBD_Exchange.Supported[std::size_t(k)] = set;
    }
}

void Supported_Scan_Done()
{
    // The lists are built from the flags just decoded, so this comes after the last bitmap. The
    // timer then starts the composite loop one interval later.
    OBD_Command_Lists_Build();
    OBD_Command_Queue_Push(OBD_Command_Read_DTC);
    OBD_Composite_Timer()->start();
}

// Walks the bitmaps as a chain: the answer to 0 queues 32 if the car supports it, and 32 queues 64
// the same way. 64 ends the scan, as does a clear flag for the next request.
void Supported_Decode(int head)
{
    Supported_From(head);
    const int next = head + 32;
    if (head < 64 && OBD_Exchange.Supported[std::size_t(next)])
        OBD_Command_Queue_Push(next);
    else
        Supported_Scan_Done();
}

void DTC_Decode(std::span<const std::uint8_t> reply, int end)
{
    QTimer *timer = OBD_Composite_Timer();
    timer->stop();
    // Must come before parsing, since OBD_DTC_Parse adds its records one by one; codes from an
    // earlier reading would otherwise remain.
    DTC_Records_Clear();
    QString lines;
    int codes = 0;
    // Position 6 is the first place a frame can start, so a shorter answer is not parsed and
    // counts as having no codes.
    if (end - 2 > 6) {
        lines = LNG_Text(QStringLiteral("ERR_Code_Error")) + QStringLiteral(" :\n\r");
        codes = OBD_DTC_Parse(reply, end, lines);
    }
    if (codes == 0)
        lines = QStringLiteral("DTC : ") + LNG_Text(QStringLiteral("MSG_Not_Error"));
    OBD_Info_Show(lines);
    OBD_Err_Set_Memo_Refill();
    timer->start();
}

void Answer_Dispatch(int head, std::span<const std::uint8_t> reply, int end)
{
    // Other PIDs need no step here: their bytes simply stay in OBD_Exchange.Answer_Bytes.
    switch (head) {
    case 0: case 32: case 64: Supported_Decode(head); break;
    case 0x01: case 0x41: OBD_Monitor_Status_Text(); break;
    case 0x03: OBD_Fuel_System_Text(); break;
    case 0x12: OBD_Secondary_Air_Text(); break;
    case 0x1C: OBD_Standard_Text(); break;
    case 0x51: OBD_Fuel_Type_Text(); break;
    case OBD_Command_Read_DTC: DTC_Decode(reply, end); break;
    default: break;
    }
}

QString Decoded(QString (*decode)(const OBD_Data_Bytes &))
{
    const QString text = decode(OBD_Exchange.Answer_Bytes);
    OBD_Decoded_Text_Show(OBD_Queue_Head(), text);
    return text;
}

// Typed requests of nothing but blanks send nothing of their own: the head's request goes instead.
bool Manual_Usable()
{
    return OBD_Exchange.Manual_Request && !OBD_Exchange.Manual_Bytes.trimmed().isEmpty();
}

void Composite_Timer_Connect(QTimer *timer)
{
    // The mark is kept on the timer itself, so repeated calls connect it only once, while a
    // different timer gets its own connection. Without it one timeout would run the handler
    // several times.
    static const char *const connected = "OBD_Composite_Connected";
    if (timer->property(connected).toBool())
        return;
    timer->setProperty(connected, true);
    timer->setSingleShot(true);
    timer->setInterval(OBD_Composite_Interval_Ms);
    QObject::connect(timer, &QTimer::timeout, timer, [] { OBD_Composite_Timer_Fire(); });
}

} // namespace

// ---- Queue ---------------------------------------------------------------------------------------------

void OBD_Command_Queue_Push(int command)
{
    // OBD_Command reads an unknown number as command 0, so without this check a wrong number would
    // go out as a supported-PID request.
    if (command < 0 || command >= OBD_Command_Count)
        return;
    if (Queue().size() >= OBD_Queue_Max)
        return;
    Diagnostics_Data.OBD_Command_Queue_Push(command);
    OBD_Detals_Queue_View();
}

int OBD_Queue_Head() { return Queue().isEmpty() ? -1 : Queue().first(); }

// ---- Action words -----------------------------------------------------------------------------------------

// 83: command 49 with the length of the next write
void Diagnostics_Implementation::OBD_Request_Announce()
{
    // High byte first: a length of 7 goes out as 0, 7 and one of 300 as 1, 44.
    const int length = Link_Frames.Link_Next_Length;
    Link_Write5(49, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF));
}

// 85: command 63 with the request text
void Diagnostics_Implementation::OBD_Request_Send()
{
    // Both flags are cleared before the frame goes out, so this request is not repeated while its
    // answer is awaited and an earlier ready flag is not taken for the new answer.
    Diagnostics_Data.OBD_Send_Pending = false;
    Diagnostics_Data.OBD_Answer_Ready = false;
    // Seven bytes: address, command, four request characters and the sum.
    Link_Frames.Link_Next_Length = 7;
    Link_Block_Begin(63);
    Link_Frames.Link_Tx_Length = 7;
    std::uint8_t *r = Link_Frames.Link_Tx_Frame + 2;
    // A usable typed request takes precedence over the head. At most its first four characters are
    // sent, just as typed.
    if (Manual_Usable()) {
        const QByteArray &typed = OBD_Exchange.Manual_Bytes;
        for (int i = 0; i < 4 && i < typed.size(); ++i)
            r[i] = std::uint8_t(typed[i]);
    } else {
        OBD_Exchange.Manual_Request = false;
        const int head = OBD_Queue_Head();
        if (head >= 0) {
            const OBD_Command_Record &rec = OBD_Command(head);
            for (int i = 0; i < rec.Request_Length && i < 4; ++i)
                r[i] = std::uint8_t(rec.Request[i]);
        }
    }
    Link_Frames.Link_Rx_Expected = 3;
    Link_Frame_Finish();
    OBD_Detals_Request_View();
}

// 86: read request 64
void Diagnostics_Implementation::OBD_Answer_Read()
{
    // The expected length is a single byte; without the cap, 300 + 3 would wrap round to 47.
    Link_Frames.Link_Rx_Expected = std::uint8_t(std::min(Link_Frames.Reply_Length_64 + 3, 255));
    Link_Read_Request(64);
}

int OBD_Answer_End(std::span<const std::uint8_t> reply)
{
    const int limit = int(reply.size());
    // The prompt is sought only from the first carriage return on, so a ">" before it does not end
    // the answer.
    int pos = 1;
    while (pos <= limit && reply[pos - 1] != CR)
        ++pos;
    if (pos > limit)
        return 0;
    while (pos <= limit && reply[pos - 1] != '>')
        ++pos;
    return pos;
}

bool OBD_Answer_Data(std::span<const std::uint8_t> reply, int end, int count, OBD_Data_Bytes &bytes)
{
    bytes = {};
    // Services 03 and 04 carry no fixed data bytes, so they pass here even for "NO DATA"; for 03
    // the frame parser then judges the text.
    if (count <= 0)
        return true;
    // Counting back from the end makes the length of the echo and the header irrelevant. In
    // "010d\r41 0D 32 \r\r>" the prompt is at position 19, so one byte starts at 19 - 5 = 14 and
    // reads 0x32. The 2 stands for the two carriage returns.
    int pos = end - (3 * count + 2);
    // Positions 1 and 2 are the address and command bytes, not text.
    if (pos <= 2)
        return false;
    std::uint8_t values[4] = {};
    for (int i = 0; i < count && i < 4; ++i, pos += 3) {
        if (pos + 1 >= end || !Hex_Byte_At(reply, pos, values[i]))
            return false;
    }
    bytes = {values[0], values[1], values[2], values[3]};
    return true;
}

// Looks for "43 " to open a frame, then joins the hex bytes into high and low halves of codes. In
// "03\r43 01 33 00 00 00 00 \r\r>" the end is 29 and last is 27; the frame data starts at 9, 01 33
// becomes one code and the two 00 00 pairs are dropped as padding.
int OBD_DTC_Parse(std::span<const std::uint8_t> reply, int end, QString &lines)
{
    const int last = end - 2; // the carriage return in front of the closing one
    int codes = 0;
    bool in_frame = false;
    bool have_high = false;
    std::uint8_t high = 0;
    const auto pair = [&](std::uint8_t low) {
        if (high != 0 || low != 0) {
            lines += DTC_Record_Add(high, low);
            ++codes;
        }
        have_high = false;
    };
    // Positions 3 to 5 hold the echoed "03" and its carriage return.
    for (int pos = 6; pos <= last && std::size_t(pos) <= reply.size();) {
        const std::uint8_t c = reply[std::size_t(pos - 1)];
        // Tested ahead of the frame handling because this is the last position the loop visits: a
        // lone 01 there becomes the code 01 00.
        if (c == CR && pos == last && have_high)
            pair(0); // a byte left at the end: the low byte is 0
        if (!in_frame) {
            if (pos + 2 <= last && std::size_t(pos + 2) <= reply.size() && c == '4' && reply[std::size_t(pos)] == '3'
                && reply[std::size_t(pos + 1)] == ' ') {
                in_frame = true;
                pos += 3;
            } else {
                ++pos;
            }
            continue;
        }
        // Closes the frame but keeps a waiting high byte, so a code split between two frames is
        // completed by the first byte of the next one.
        if (c == CR) {
            in_frame = false;
            ++pos;
            continue;
        }
        std::uint8_t value = 0;
        if (pos + 1 > last || !Hex_Byte_At(reply, pos, value)) {
            ++pos; // anything but a hex pair inside a frame is stepped over
            continue;
        }
        if (have_high) {
            pair(value);
        } else {
            high = value;
            have_high = true;
        }
        // Two digits and the blank after them.
        pos += 3;
    }
    return codes;
}

// 87: checks and decodes the answer, pops the queue
void Diagnostics_Implementation::OBD_Answer_Decode(std::span<const std::uint8_t> received)
{
    // Answer_Ready is dropped whatever the outcome, so the same answer is not decoded twice.
    // Send_Pending is settled at each exit by whether commands remain queued.
    Diagnostics_Data.OBD_Answer_Ready = false;
    Diagnostics_Data.OBD_Send_Pending = true;
    const std::span<const std::uint8_t> reply = Answer_Part(received);
    const int end = OBD_Answer_End(reply);
    OBD_Exchange.Last_Answer_Refused = end == 0;
    if (end == 0) {
        // No carriage return: the head is asked for again in the next poll cycle.
        Diagnostics_Data.OBD_Send_Pending = !Queue().isEmpty();
        return;
    }
    OBD_Detals_Answer_View(received);
    // Cleared only for an accepted answer; after a refused one the next request sends the typed
    // text again.
    OBD_Exchange.Manual_Request = false;
    const int head = OBD_Queue_Head();
    OBD_Exchange.Last_Head = head;
    const int count = head >= 0 ? OBD_Command(head).Answer_Bytes : 0;
    // An answer without data ("NO DATA", garbled bytes) decodes nothing but still leaves the queue,
    // or the same command would be asked for ever.
    if (head >= 0 && OBD_Answer_Data(reply, end, count, OBD_Exchange.Answer_Bytes))
        Answer_Dispatch(head, reply, end);
    // Comes after the dispatch, which needs the head in place. Commands queued by the decoders
    // stand behind it and move up now.
    Queue_Pop();
    // Only an empty queue is refilled, so a running supported-PID scan or other waiting commands
    // are finished first. The composite command goes ahead of the trouble-code reading.
    if (Queue().isEmpty()) {
        if (Settings.OBD_Complex_Loop)
            OBD_Command_Queue_Push(OBD_Command_Limit(Settings.OBD_Complex_Data, 3));
        if (Config_Object.OBD_ERR_Clear_ON)
            OBD_Command_Queue_Push(OBD_Command_Read_DTC);
    }
    Diagnostics_Data.OBD_Send_Pending = !Queue().isEmpty();
}

// 89: command 61 with the scan configuration
void Diagnostics_Implementation::OBD_Scan_Config_Send()
{
    // The new configuration may assign other PIDs to the rows, so the traces begin afresh.
    OBD_Traces_Reset_All();
    Link_Frames.Link_Next_Length = 19;
    Link_Block_Begin(61);
    Link_Frames.Link_Tx_Length = 19;
    std::uint8_t *f = Link_Frames.Link_Tx_Frame;
    f[2] = OBD_Exchange.Scan_Mask;
    f[3] = 0;
    // Each of the six rows fills its slot with the two PID digits, "0d" for "010d", whether it is
    // enabled or not. Row 3 goes to bytes 4 and 5, row 8 to bytes 14 and 15.
    for (int row = 3; row <= 8; ++row) {
        const OBD_Command_Record &rec = OBD_Command(OBD_Scan_Rows[std::size_t(row)].Num);
        f[4 + 2 * (row - 3)] = std::uint8_t(rec.Request[2]);
        f[5 + 2 * (row - 3)] = std::uint8_t(rec.Request[3]);
    }
    if (OBD_Exchange.Scan_Mask == 0 && !FW_Level_72()) {
        // Older firmware wants one slot at least: vehicle speed in the first.
        OBD_Exchange.Scan_Mask = 1;
        f[4] = '0';
        f[5] = 'd';
    }
    Link_Frames.Link_Rx_Expected = 3;
    Link_Frame_Finish();
    OBD_Detals_Scan_View();
}

// 90: read request 62
void Diagnostics_Implementation::OBD_Status_Read()
{
    // Capped for the same reason as in OBD_Answer_Read.
    Link_Frames.Link_Rx_Expected = std::uint8_t(std::min(Link_Frames.Reply_Length_62 + 3, 255));
    Link_Read_Request(62);
}

void OBD_Answer_Ready_Check(std::span<const std::uint8_t> r)
{
    if (r.size() < 5 || r[1] != 62)
        return;
    // The firmware flag selects low byte first: 0x2000 arrives as 00 20 with it and as 20 00
    // without.
    const int word = FW_Ident.FW_Byte_Order_Flag ? (r[3] << 8 | r[2]) : (r[2] << 8 | r[3]);
    // Only ever sets the flag; OBD_Request_Send and OBD_Answer_Decode clear it.
    if (word & 0x2000)
        Diagnostics_Data.OBD_Answer_Ready = true;
}

// ---- Text-decoded answers ----------------------------------------------------------------------------------

QString OBD_Monitor_Status_Text()
{
    // Two PIDs share this decoder, so it needs the command number, which the decoders run through
    // Decoded do not.
    const int head = OBD_Queue_Head();
    const QString text = OBD_Monitor_Status_Lines(head, OBD_Exchange.Answer_Bytes);
    OBD_Decoded_Text_Show(head, text);
    return text;
}

QString OBD_Fuel_System_Text() { return Decoded(OBD_Fuel_System_Line); }
QString OBD_Secondary_Air_Text() { return Decoded(OBD_Secondary_Air_Line); }
QString OBD_Standard_Text() { return Decoded(OBD_Standard_Line); }
QString OBD_Fuel_Type_Text() { return Decoded(OBD_Fuel_Type_Line); }

// ---- Lists and the composite loop ---------------------------------------------------------------------

void OBD_Supported_Reset() { OBD_Exchange.Supported.fill(true); }

void OBD_Command_Lists_Build()
{
    OBD_Exchange.Command_List.clear();
    OBD_Exchange.Composite_List.clear();
    // Starts at 1 because command 0 belongs in neither list. The composite PIDs are all left out
    // of the command list, so no command appears in both.
    for (int n = 1; n <= OBD_Command_Clear_DTC; ++n) {
        if (!OBD_Exchange.Supported[std::size_t(n)])
            continue;
        if (!Left_Out_Of_Command_List(n))
            OBD_Exchange.Command_List.append(n);
        if (Is_Composite(n))
            OBD_Exchange.Composite_List.append(n);
    }
    OBD_Model().Lists_Changed();
}

void OBD_Composite_Timer_Fire()
{
    OBD_Composite_Timer()->stop();
    // An invalid number in the settings falls back to PID 0x03.
    if (Settings.OBD_Complex_Loop)
        OBD_Command_Queue_Push(OBD_Command_Limit(Settings.OBD_Complex_Data, 3));
}

QTimer *OBD_Composite_Timer()
{
    // Used while there is no main window. It has no parent, and the QPointer turns null if the
    // timer is deleted, so a new one is made then.
    static QPointer<QTimer> own;
    QTimer *timer = Form_Orvix ? Form_Orvix->Timer_OBD_Composite : nullptr;
    if (!timer) {
        if (!own)
            own = new QTimer;
        timer = own;
    }
    Composite_Timer_Connect(timer);
    return timer;
}

// ---- Scan configuration ---------------------------------------------------------------------------------

void OBD_Scan_Mask_Update()
{
    std::uint8_t mask = 0;
    // Rows beyond the number set for the page are not scanned even if their box is checked. With 5
    // rows and rows 3 and 5 on, the mask is 1 + 4 = 5; with 2 rows it is 0.
    const int rows = OBD_Max_Types_Limit(Settings.OBD_Max_Types);
    for (int row = 3; row <= rows; ++row)
        if (OBD_Scan_Rows[std::size_t(row)].On)
            mask |= std::uint8_t(1 << (row - 3));
    OBD_Exchange.Scan_Mask = mask;
}

// ---- Settings limits ------------------------------------------------------------------------------------

int OBD_Max_Types_Limit(int value) { return std::clamp(value, 2, 8); }

int OBD_Command_Limit(int value, int fallback)
{
    // The fallback is returned unchecked, so callers must pass a valid command.
    return value >= 0 && value < OBD_Command_Count ? value : fallback;
}

// ---- Views ----------------------------------------------------------------------------------------------

void OBD_Info_Show(const QString &text)
{
    // Stored before the model is told, so that the page finds the new text when it reacts.
    OBD_Exchange.Info_Text = text;
    OBD_Model().Info_Changed();
}

void OBD_Decoded_Text_Show(int command, const QString &text)
{
    QTimer *timer = OBD_Composite_Timer();
    // Stopping and restarting gives each text a full interval before the next composite command is
    // queued.
    timer->stop();
    QString info;
    const int index = int(OBD_Exchange.Composite_List.indexOf(command));
    // A command that is not in the composite list, or -1 for an empty queue, is shown without a
    // name.
    if (index >= 0)
        info = LNG_Text_Or_Key(OBD_Command_Key(command));
    info += QStringLiteral(" : \n\r") + text;
    OBD_Info_Show(info);
    timer->start();
}

