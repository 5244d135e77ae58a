/*
 * Plays the car behind the OBD link, once as text replies to requests and once as the binary
 * status block. Both take their values from pid_bytes, which works from the same engine readings,
 * so the two views agree. An empty result there means the car does not answer: the text becomes
 * "NO DATA", and a scan row stays "0000" with its valid bit clear. Clearing the trouble codes by
 * text request also changes what later replies report about them.
 */
#include "controller-sim/sim_obd.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Out-of-range values stick at 0 or 255 instead of wrapping to a plausible wrong reading.
quint8 Clamp_Byte(double v) { return quint8(std::clamp(int(std::lround(v)), 0, 255)); }

// High byte first: 800 rpm times 4 is 3200, sent as 0C 80.
QByteArray Word(int v)
{
    const int w = std::clamp(v, 0, 0xFFFF);
    return QByteArray(1, char(w >> 8)) + QByteArray(1, char(w & 0xFF));
}

QByteArray Byte(double v) { return QByteArray(1, char(Clamp_Byte(v))); }

// Every pair is followed by a space, the last one too, so callers add only the line end. Garbled
// output keeps the length but is no longer hex.
QByteArray Hex_Pairs(const QByteArray &bytes, bool garbled)
{
    QByteArray out;
    for (char b : bytes) {
        out += garbled ? QByteArray("Z?") : QByteArray::number(quint8(b), 16).rightJustified(2, '0').toUpper();
        out += ' ';
    }
    return out;
}

// Trouble codes are answered three to a frame.
constexpr int Codes_Per_Frame = 3;

} // namespace

Sim_OBD_Car::Sim_OBD_Car()
    : supported{0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x11, 0x14,
                0x1C, 0x20, 0x21, 0x2F, 0x33, 0x40, 0x42, 0x46, 0x51}
{
}

// Bit 31 stands for PID base + 1 and bit 0 for base + 32. With base 0, PID 0x0C sets bit 20, and
// PID 0x20 sets bit 0, which announces the next range.
quint32 Sim_OBD_Car::supported_map(int base) const
{
    quint32 map = 0;
    for (int pid : supported)
        if (pid > base && pid <= base + 32)
            map |= 1u << (31 - (pid - base - 1));
    return map;
}

// Returns the raw data bytes without mode or PID, or nothing when the PID is not supported. The
// range PIDs 0x20 and 0x40 must themselves be in the supported set; 0x00 always answers.
QByteArray Sim_OBD_Car::pid_bytes(int pid, const Sim_Readings &r, int work_mode) const
{
    if (pid == 0x00 || pid == 0x20 || pid == 0x40) {
        if (pid != 0x00 && !supported.count(pid))
            return {};
        const quint32 map = supported_map(pid);
        QByteArray out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((map >> shift) & 0xFF));
        return out;
    }
    if (!supported.count(pid))
        return {};
    const double load = r.press_coll_kpa / 100.0;
    const double trim = 128.0 + (r.lambda_v - 0.45) * 60.0; // rich reads as a negative trim
    const int n_codes = int(codes.size());
    switch (pid) {
    // The top bit is the warning lamp, the rest the number of codes, capped at 127: three codes
    // give 0x83.
    case 0x01:
        return QByteArray(1, char((n_codes ? 0x80 : 0) | std::min(n_codes, 0x7F))) + QByteArray("\x07\x65\x21", 3);
    case 0x03: return Byte(2) + Byte(0);                           // closed loop
    case 0x04: return Byte(load * 255.0);
    case 0x05: return Byte(r.temp_vap_c + 40.0);                  // the vaporizer sits in the coolant
    case 0x06: return Byte(trim);
    case 0x07: return Byte(130);
    case 0x0A: return Byte(100);                                   // 300 kPa
    case 0x0B: return Byte(r.press_coll_kpa);
    case 0x0C: return Word(r.rpm * 4);
    case 0x0D: return Byte(r.rpm > 1000 ? (r.rpm - 1000) / 30.0 : 0.0);
    // The scale is half degrees offset by 64, so this reads as 12 degrees of advance.
    case 0x0E: return Byte((12 + 64) * 2);
    case 0x0F: return Byte(r.temp_inside_c + 40.0);
    case 0x11: return Byte(load * 120.0);
    case 0x14: return Byte(r.lambda_v * 200.0) + Byte(trim);
    case 0x1C: return Byte(6);                                     // EOBD
    case 0x21: return Word(n_codes ? 12 : 0);
    case 0x2F: return Byte(128);
    case 0x33: return Byte(101);
    case 0x42: return Word(int(std::lround(r.supply_v * 1000.0)));
    case 0x46: return Byte(20 + 40);
    case 0x51: return Byte(work_mode == 4 ? 0x0C : 0x01);          // bi-fuel running LPG, or petrol
    default: break;
    }
    // A PID added to the supported set without a case above still answers, with one zero byte.
    return Byte(0);
}

QByteArray Sim_OBD_Car::answer(const QByteArray &raw_request, const Sim_Readings &r, int work_mode)
{
    // Zero bytes and surrounding white space must go first, since the requests below are matched
    // by exact length and text.
    const QByteArray request = QByteArray(raw_request).replace(char(0), QByteArray()).trimmed();
    const QByteArray echo = request + '\r';
    const QByteArray end = "\r\r>";
    const QByteArray no_data = echo + "NO DATA" + end;
    const bool garbled = answers == Sim_OBD_Answers::Garbled;
    // Tested before any request is handled, so a disconnected car keeps its codes even when asked
    // to clear them.
    if (answers == Sim_OBD_Answers::No_Data || !connected)
        return no_data;
    if (request.size() == 4 && request.startsWith("01")) {
        bool ok = false;
        const int pid = request.mid(2, 2).toInt(&ok, 16);
        const QByteArray bytes = ok ? pid_bytes(pid, r, work_mode) : QByteArray();
        if (bytes.isEmpty())
            return no_data;
        // At 800 rpm "010C" gives the echo, then "41 0C 0C 80 " and the prompt. Garbling touches
        // only the data, not the "41" and PID.
        return echo + "41 " + request.mid(2, 2).toUpper() + ' ' + Hex_Pairs(bytes, garbled) + end;
    }
    if (request == "03") {
        QByteArray text = echo;
        // Rounds up, with at least one frame: four codes need two frames, and no codes still give
        // one frame of zeros.
        const int frames = std::max(1, int((codes.size() + Codes_Per_Frame - 1) / Codes_Per_Frame));
        for (int f = 0; f < frames; ++f) {
            QByteArray bytes;
            for (int i = 0; i < Codes_Per_Frame; ++i) {
                const int k = f * Codes_Per_Frame + i;
                const quint16 code = k < codes.size() ? codes[k] : 0;
                bytes += char(code >> 8);
                bytes += char(code & 0xFF);
            }
            text += "43 " + Hex_Pairs(bytes, garbled) + '\r';
        }
        // The last frame already ended with a carriage return, so one more completes the usual
        // ending.
        return text + "\r>";
    }
    if (request == "04") {
        codes.clear();
        ++clear_count;
        return echo + "44 " + end;
    }
    return no_data;
}

// Reads the car directly, so the garbled and no-data answer modes do not affect this block.
// own_link gates only the scan rows.
QByteArray OBD_Status_Data(const Sim_OBD_Car &car, const QByteArray &scan_config, const Sim_Readings &r,
                           int work_mode, bool obd_on, bool answer_ready, bool own_link, bool big, int length)
{
    QByteArray d(std::max(length, 0), char(0));
    // Writes past the announced length are dropped, so a shorter block is simply cut off.
    const auto put = [&d](int i, char v) {
        if (i < d.size())
            d[i] = v;
    };
    quint16 word = 0;
    const bool linked = obd_on && car.connected;
    if (linked)
        word |= 0x0004 | 0x0020 | 0x0040; // driver connected, rows 1 and 2 (the trims) valid
    if (answer_ready)
        word |= 0x2000;
    // Rows 3 to 8: the scan slots of the enabled rows whose PIDs the car answers, as four hex digits.
    const quint8 mask = scan_config.size() > 0 ? quint8(scan_config[0]) : 0;
    for (int slot = 0; slot < 6; ++slot) {
        QByteArray digits = "0000";
        // Byte 0 of the scan settings is the row mask, and each row's PID stands as two hex
        // characters from byte 2 on. Slot 2 reads characters 6 and 7, fills bytes 18 to 21 and
        // sets bit 0x0200.
        const int at = 2 + 2 * slot;
        if (linked && own_link && (mask & (1 << slot)) && scan_config.size() >= at + 2) {
            bool ok = false;
            const int pid = scan_config.mid(at, 2).toInt(&ok, 16);
            const QByteArray bytes = ok ? car.pid_bytes(pid, r, work_mode) : QByteArray();
            if (!bytes.isEmpty()) {
                // A row has room for two bytes: a single byte is padded in front (5A becomes
                // "005A"), and longer values keep their first two.
                const QByteArray two = bytes.size() == 1 ? QByteArray(1, char(0)) + bytes : bytes.left(2);
                digits = Hex_Pairs(two, false).replace(" ", "");
                // Set only with a real value, which tells a true reading of zero from an
                // unanswered row.
                word |= quint16(0x0080 << slot);
            }
        }
        for (int i = 0; i < 4; ++i)
            put(10 + 4 * slot + i, digits[i]);
    }
    // The two families expect the flag word in opposite byte orders.
    if (big) {
        put(0, char(word & 0xFF));
        put(1, char(word >> 8));
    } else {
        put(0, char(word >> 8));
        put(1, char(word & 0xFF));
    }
    for (int i = 2; i <= 5; ++i)
        put(i, char(128)); // averages and factors: neutral
    put(6, '6');           // protocol: CAN 11 bit, 500 kbaud
    put(7, char(8));
    const QByteArray short_trim = car.pid_bytes(0x06, r, work_mode);
    put(8, short_trim.isEmpty() ? char(128) : short_trim[0]);
    put(9, char(130));     // long trim +1.6 %
    put(34, char(8));
    put(35, char(8));
    return d;
}

// Packs the letter into bits 14 and 15, the first digit into 12 and 13, and three hex digits
// below: "C1234" becomes 0x5234. On failure code is left untouched.
bool OBD_Code_From_Text(const QString &text, quint16 &code)
{
    const QString t = text.trimmed().toUpper();
    if (t.size() != 5)
        return false;
    const int area = QStringLiteral("PCBU").indexOf(t[0]);
    const int digit = t[1].unicode() - '0';
    bool ok = false;
    const int rest = t.mid(2).toInt(&ok, 16);
    if (area < 0 || digit < 0 || digit > 3 || !ok)
        return false;
    code = quint16(area << 14 | digit << 12 | rest);
    return true;
}

} // namespace sim
