/*
 * Builds and checks summed frames, tells which requests change the controller, works out what a
 * firmware version supports, and converts physical values to the raw numbers sent on the line.
 * Frame_Finish and Frame_Sum_Ok share Sum8, so built and checked frames agree on the sum.
 * Param_List and Param_Is_Pair rest on the level tests, some of which also need the firmware date.
 * Apart from the table held by a Temperature_Model, the functions depend on their arguments alone.
 */
#include "controller-sim/sim_protocol.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sim {

quint8 Sum8(const QByteArray &bytes, int count)
{
    quint32 s = 0;
    // The second bound lets a count larger than the array sum just the bytes that are there.
    for (int i = 0; i < count && i < bytes.size(); ++i)
        s += quint8(bytes[i]);
    return quint8(s & 0xFF);
}

QByteArray Frame_Finish(QByteArray body)
{
    // The sum is taken before the append, so it covers the body alone: 1A 24 becomes 1A 24 3E.
    body.append(char(Sum8(body, int(body.size()))));
    return body;
}

bool Frame_Sum_Ok(const QByteArray &frame)
{
    const int n = int(frame.size());
    return n >= 3 && quint8(frame[n - 1]) == Sum8(frame, n - 1);
}

int Change_Code(const QByteArray &frame)
{
    if (!Frame_Sum_Ok(frame))
        return -1;
    // Both indexes exist because Frame_Sum_Ok has already required three bytes.
    const quint8 address = quint8(frame[0]), command = quint8(frame[1]);
    // Adding Boot_Code keeps bootloader codes apart from application commands: 0x83 is returned as
    // 0x183.
    if (address == Address_Boot)
        return command == 0x83 || command == 0x86 ? Boot_Code + command : -1;
    if (address != Address_App)
        return -1;
    // Five bytes are address, command, two data bytes and sum. A frame of another length with such
    // a command is answered with -1 at once.
    if (command >= 65 && command <= 182)
        return frame.size() == 5 ? command : -1;
    switch (command) {
    case 34: case 38: case 45: case 46: case 50: case 51: case 52: case 53: case 54: case 56: case 58: case 60:
    case 192: case 195: case 200: case 201: case 204:
        return command;
    default:
        return -1;
    }
}

QByteArray Reply_Frame(quint8 address, quint8 command, const QByteArray &data)
{
    QByteArray body;
    body.reserve(data.size() + 3);
    body.append(char(address));
    body.append(char(command));
    body.append(data);
    return Frame_Finish(body);
}

QString Hex_Text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// ---- Firmware levels ---------------------------------------------------------------------------

bool Level(int version, int n)
{
    // For n = 87 and version 687, family 6 accepts 687 to 699. Versions of families not listed,
    // such as 787, fail at every level.
    for (int x : {1, 3, 5, 6, 8}) {
        if (version >= x * 100 + n && version <= x * 100 + 99)
            return true;
    }
    return false;
}

bool Big_Family(int version)
{
    return version >= 400;
}

namespace {

// "yyyy.mm.dd" -> yyyymmdd; -1 when not numeric.
int Date_Number(const QString &date)
{
    const QStringList parts = date.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return -1;
    bool ok_y = false, ok_m = false, ok_d = false;
    const int y = parts[0].toInt(&ok_y), m = parts[1].toInt(&ok_m), d = parts[2].toInt(&ok_d);
    if (!ok_y || !ok_m || !ok_d)
        return -1;
    // Year, month and day weigh in that order, so comparing the numbers compares the dates:
    // 2016.11.16 becomes 20161116. Month and day are not checked for range.
    return y * 10000 + m * 100 + d;
}

} // namespace

bool Date_Not_Before(const QString &date, const QString &ref)
{
    const int a = Date_Number(date), b = Date_Number(ref);
    // Both numbers must be valid, so a date that cannot be read fails the test rather than
    // counting as very old or very new.
    return a >= 0 && b >= 0 && a >= b;
}

bool Level_80_Date(int version, const QString &date, const QString &ref)
{
    // The date matters just for these five versions: 181 passes whatever its date, and 179 fails
    // whatever its date.
    if (version == 180 || version == 380 || version == 580 || version == 680 || version == 880)
        return Date_Not_Before(date, ref);
    return Level(version, 80);
}

QString Version_Text(int version)
{
    return QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
}

// ---- Parameters --------------------------------------------------------------------------------

bool Param_Exists(int id)
{
    return (id >= 65 && id <= 75) || id == 79 || (id >= 82 && id <= 92) || id == 95
        || (id >= 128 && id <= 182);
}

namespace {

void Add_Range(QVector<quint8> &list, int from, int to)
{
    for (int id = from; id <= to; ++id)
        list.append(quint8(id));
}

void Add(QVector<quint8> &list, std::initializer_list<int> ids)
{
    for (int id : ids)
        list.append(quint8(id));
}

// The first 29 IDs of the big family's lists.
void Add_Big_Head(QVector<quint8> &list)
{
    Add(list, {95, 90, 65, 66, 67, 82, 92, 68, 69, 130, 131, 128, 129, 79, 91, 132, 133, 83, 84, 85, 86, 87,
               88, 70, 71, 89, 72, 73, 74});
}

// The first 38 IDs of the small family's lists.
void Add_Small_Head(QVector<quint8> &list)
{
    Add(list, {95, 90, 65, 66, 67, 155, 82, 92, 159, 68, 165, 156, 69, 130, 131, 166, 167, 129, 79, 91, 132,
               133, 83, 84, 85, 86, 87, 88, 70, 71, 157, 158, 72, 73, 74, 89, 164, 163});
}

} // namespace

QVector<quint8> Param_List(int version, const QString &date)
{
    QVector<quint8> list;
    const bool big = Big_Family(version);
    // From level 87 on the list has an order of its own, so it is built whole and returned before
    // the step-by-step additions below.
    if (Level(version, 87)) {
        if (big) {
            Add_Big_Head(list);
            Add(list, {134, 135, 146, 149, 154, 155, 156, 157, 158, 159, 75, 163, 164, 165, 166, 167});
            Add_Range(list, 170, 182);
        } else {
            Add_Small_Head(list);
            Add(list, {146, 154});
            Add_Range(list, 168, 176);
            Add(list, {128});
            Add_Range(list, 177, 182);
        }
        return list;
    }
    // A version outside the ranges of both branches, such as 150, also fails every later test and
    // gets an empty list. Version 172 gets 38 head IDs, 9 and 6 from the ranges, then 174, 175,
    // 176 and 128: 57 in all.
    if ((version >= 160 && version <= 199) || (version >= 360 && version <= 399)) {
        Add_Small_Head(list);
        Add_Range(list, 146, 154);
        Add_Range(list, 168, 173);
    } else if ((version >= 560 && version <= 599) || (version >= 660 && version <= 699)
               || (version >= 860 && version <= 899)) {
        Add_Big_Head(list);
        Add_Range(list, 134, 159);
        Add(list, {75});
        Add_Range(list, 160, 167);
        Add_Range(list, 170, 173);
    }
    if (Level(version, 64))
        Add(list, {174});
    if (Level(version, 70))
        Add(list, {175, 176});
    // The small family gets 128 here, after 175 and 176; in the big family it is already among the
    // head IDs.
    if ((version >= 172 && version <= 199) || (version >= 372 && version <= 399))
        Add(list, {128});
    if (Level(version, 78))
        Add(list, {177});
    if (Level_80_Date(version, date, QStringLiteral("2016.11.16")))
        Add(list, {178});
    if (Level(version, 84))
        Add(list, {179});
    if (Level(version, 85))
        Add(list, {180});
    return list;
}

bool Param_Is_Pair(int id, int version)
{
    switch (id) {
    case 69: case 70: case 79: case 82: case 83: case 92: case 134: case 135: case 147: case 148:
    case 150: case 151: case 153: case 159: case 164: case 167: case 172: case 174: case 175:
    case 180: case 181:
        return true;
    // The kind of these two changes with the firmware: at version 686 they are words, at 687
    // pairs.
    case 146: case 149:
        return Level(version, 87);
    // This one changes the other way: a pair below level 63, a word from there on.
    case 163:
        return !Level(version, 63);
    default:
        return false;
    }
}

// ---- Raw encodings -----------------------------------------------------------------------------

quint16 Rpm_To_Period(int rpm)
{
    if (rpm <= 0)
        return 0;
    const qint64 period = 30000000LL / rpm;
    // The cap keeps slow speeds from wrapping in 16 bits. 1000 rpm gives 30000, while 457 rpm
    // would give 65645 and is sent as 65534.
    return quint16(std::min<qint64>(period, 65534));
}

namespace {

double Map_Scale(int pressure_1_bar)
{
    return pressure_1_bar * 0.2046 * 0.8479;
}

} // namespace

int Kpa_To_Raw(double kpa, int pressure_1_bar)
{
    if (pressure_1_bar <= 0 || kpa <= 0)
        return 0;
    // The lower limit of 1 keeps a small positive pressure distinct from the 0 returned above.
    // With 400 as the reading at 1 bar, the scale is about 69.4 and 100 kPa becomes 69.
    return std::clamp(int(std::lround(kpa * Map_Scale(pressure_1_bar) / 100.0)), 1, 1023);
}

double Raw_To_Kpa(int raw, int pressure_1_bar)
{
    if (pressure_1_bar <= 0)
        return 0;
    // Bits above the ten of the reading are dropped before scaling.
    return (raw & 1023) * 100.0 / Map_Scale(pressure_1_bar);
}

int Volts_To_Supply_Raw(double volts)
{
    // 12 V becomes 600; the range ends at 1023, which is 20.46 V.
    return std::clamp(int(std::lround(volts * 50.0)), 0, 1023);
}

int Volts_To_Raw5(double volts)
{
    return std::clamp(int(std::lround(volts * 1023.0 / 5.0)), 0, 1023);
}

int Temperature_Model::raw(double celsius) const
{
    if (!table_.isEmpty()) {
        const double target = celsius * 10.0;
        int best = 0;
        double best_distance = std::abs(table_[0] - target);
        for (int i = 1; i < table_.size() && i < 1024; ++i) {
            const double d = std::abs(table_[i] - target);
            // The strict comparison keeps the lowest index when several entries are equally near.
            // The table need not be sorted, since the loop looks at each entry up to index 1023.
            if (d < best_distance) {
                best = i;
                best_distance = d;
            }
        }
        return best;
    }
    // The floor of -60 keeps kelvin well above zero, so the division below holds for absurdly low
    // input too.
    const double kelvin = std::max(celsius, -60.0) + 273.15;
    const double r = 10000.0 * std::exp(3950.0 * (1.0 / kelvin - 1.0 / 298.15));
    // The reading falls as the sensor warms. At 25 C both resistances are 10000 and the result is
    // 511.5, rounded to 512.
    return std::clamp(int(std::lround(1023.0 * r / (r + 10000.0))), 0, 1023);
}

void Temperature_Model::set_table(const QVector<qint16> &tenths)
{
    table_ = tenths;
}

bool Temperature_Model::Load_Table(const QString &path, QVector<qint16> &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // 2048 bytes are 1024 entries, as many as a 10-bit reading can address. A shorter file gives a
    // shorter table, and a single byte left at the end is ignored.
    const QByteArray bytes = f.read(2048);
    if (bytes.size() < 2)
        return false;
    QVector<qint16> table;
    table.reserve(int(bytes.size() / 2));
    // Each byte goes through quint8 first, so a low byte of 0x80 or more is not sign-extended into
    // the high one. 9C FF gives -100, which is -10.0 degrees.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        table.append(qint16(quint16(quint8(bytes[i])) | quint16(quint8(bytes[i + 1])) << 8));
    // The caller's table is replaced only here, so a failed load leaves it as it was.
    out = table;
    return true;
}

} // namespace sim
