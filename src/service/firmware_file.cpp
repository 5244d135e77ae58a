/*
 * Recognises firmware files, checks them record by record and picks those that fit a controller.
 * Walk takes the family from the first byte, then steps from record to record, using
 * Firmware_Record_Kind for the lengths and the scrambler or Firmware_Info_Read for the contents.
 * Its result carries the name and version code that Firmware_Update_Best and Firmware_File_Match
 * compare with the connected controller. Family lookups read the shared table Loader_Family, so
 * Loader_Family_Table must have filled it before a file is walked or a boot letter is looked up.
 */
#include "service/firmware_file.h"

#include "core/file_routines.h"

#include <QFile>

#include <algorithm>

// ---- Controller models ---------------------------------------------------------------------------

const std::array<const char *, Firmware_Model_Count + 1> Model_Name_Table = {
    "",       " ",         " ",         "QV - KA",      "QVflux 4",     "QVflux 6",     "QVflux 8",
    "QV - KB", "QV - KC", "QVflux 4 OBD", "QVflux 6 OBD", "QVflux 8 OBD", "QV - KD"};
// Names as the firmware files carry them, in the same row order as the other two tables. The blank
// rows 1 and 2 only hold places; row 3 is treated specially by Firmware_File_Match, so rows must
// not be moved.
const std::array<const char *, Firmware_Model_Count + 1> Firmware_Name_Table = {
    "Orvix 5",  " ",        " ",          "VarnelKA",   "BVflux4",    "BVflux6",   "BVflux8",
    "BVfluxKB", "BVfluxKC", "BVflux4OBD", "BVflux6OBD", "BVflux8OBD", "BVfluxKD"};
// Not unique: "BVf4" stands in rows 4 and 9, so a short name cannot be turned back into a row.
const std::array<const char *, Firmware_Model_Count + 1> Model_Short_Table = {
    "", " ", " ", "KA", "BVf4", "BVf6", "BVf8", "KB", "KC", "BVf4", "BVf6", "BVf8", "KD"};

int Firmware_Model_Index(const QString &name)
{
    // Spaces and case are ignored, which also takes away padding in a file's name field: "bvflux 4
    // obd" becomes "BVFLUX4OBD" and finds row 9.
    QString key = name;
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    if (key.isEmpty())
        return 0;
    // Row 0 is left out of the search because 0 is the answer for "not found".
    for (int row = 1; row <= Firmware_Model_Count; ++row) {
        QString entry = QString::fromLatin1(Firmware_Name_Table[size_t(row)]);
        entry.remove(QLatin1Char(' '));
        if (!entry.isEmpty() && entry.toUpper() == key)
            return row;
    }
    return 0;
}

// ---- Controller families -------------------------------------------------------------------------

std::array<Loader_Family_Entry, Loader_Family_Count + 1> Loader_Family{};

// The family table. Its letters, long-record lengths and information markers are this program's
// own choice and must agree with the firmware files it loads and the bootloaders it talks to (the
// simulator and the test fixtures build theirs from this table); they are kept here and nowhere
// else. Three families have firmware in variants by cylinder count; the two value sets share the
// plain long length and differ in the scrambled long length and the marker.
void Loader_Family_Table()
{
    // The letters and flags count from 0, the families from 1; the flagged families 3, 4 and 5 are
    // therefore L, M and N.
    static const char Letters[Loader_Family_Count + 1] = "HJKLMNP";
    static const bool Flagged[Loader_Family_Count] = {false, false, true, true, true, false, false};
    for (int i = 1; i <= Loader_Family_Count; ++i) {
        Loader_Family_Entry &e = Loader_Family[size_t(i)];
        e.Letter = std::uint8_t(Letters[i - 1]);
        e.Cylinder_Variants = Flagged[i - 1];
        // Firmware_Record_Kind adds 2 to both long lengths, so long records hold 128 or 120
        // scrambled bytes and 112 plain ones.
        e.Long_Scrambled = e.Cylinder_Variants ? 126 : 118;
        e.Long_Plain = 110;
        e.Info_Marker = e.Cylinder_Variants ? 0xC7 : 0xB3;
    }
}

int Firmware_Family_Of_Letter(std::uint8_t letter)
{
    // The table's letters have the top bit clear, so a letter is found with or without it: 0xC8
    // and 0x48 both give family 1 ("H").
    letter &= 0x7F;
    for (int i = 1; i <= Loader_Family_Count; ++i)
        if (Loader_Family[size_t(i)].Letter != 0 && Loader_Family[size_t(i)].Letter == letter)
            return i;
    return 0;
}

int Firmware_Family_Find(std::uint8_t byte)
{
    // Stricter than the letter lookup: a file's family byte must have its top bit set, so 0xC8 is
    // family 1 but a plain "H" (0x48) is refused.
    return (byte & 0x80) ? Firmware_Family_Of_Letter(byte & 0x7F) : 0;
}

// ---- Record scrambling ---------------------------------------------------------------------------
// The file's scrambling: each byte is mixed with a running key stream that starts from the key and
// the record's length; the older bootloaders' scrambling adds a rotating key. Neither needs a
// table, both depend only on the key and n.

namespace {

std::uint8_t File_Stream_Next(std::uint8_t x, int n)
{
    // Computed as int and cut to the low eight bits. With x = 0 and n = 10 the stream runs 0x35,
    // then 0xE6 (53 * 13 + 53 = 742, less 512).
    return std::uint8_t(x * 13 + 0x2B + n);
}

class Scrambler final : public Firmware_Scrambling
{
public:
    void Unscramble(std::uint8_t key, std::uint8_t *bytes, int n) const override
    {
        std::uint8_t x = std::uint8_t(key ^ 0xA7);
        for (int i = 0; i < n; ++i) {
            x = File_Stream_Next(x, n);
            // Undoes Firmware_Scramble in reverse order: the position's offset comes off first,
            // then the stream byte. Swapping the two gives wrong bytes from the second byte on.
            bytes[i] = std::uint8_t(std::uint8_t(bytes[i] - std::uint8_t(i * 7)) ^ x);
        }
    }
    void Scramble_For_Old_Boot(std::uint8_t key, std::uint8_t *bytes, int n) const override
    {
        std::uint8_t y = key;
        for (int i = 0; i < n; ++i) {
            // Rotates the key left by one bit and mixes in the position. Key 0x80 gives 0x01 after
            // the rotation and 0x5D after the mixing; that value is the start for the next byte.
            y = std::uint8_t(((y << 1) | (y >> 7)) ^ std::uint8_t(i + 0x5C));
            bytes[i] = std::uint8_t(bytes[i] + y);
        }
    }
};

} // namespace

const Firmware_Scrambling &Firmware_Scrambler()
{
    // The scrambler holds no state, so one constant object serves all callers.
    static const Scrambler scrambler;
    return scrambler;
}

void Firmware_Scramble(std::uint8_t key, std::uint8_t *bytes, int n)
{
    // The key must be the one Walk will use: the sum of the plain bytes, which is also stored as
    // the record's key byte, plus the low four bits of the family letter.
    std::uint8_t x = std::uint8_t(key ^ 0xA7);
    for (int i = 0; i < n; ++i) {
        x = File_Stream_Next(x, n);
        bytes[i] = std::uint8_t(std::uint8_t(bytes[i] ^ x) + std::uint8_t(i * 7));
    }
}

void Firmware_Unscramble_Old_Boot(std::uint8_t key, std::uint8_t *bytes, int n)
{
    std::uint8_t y = key;
    for (int i = 0; i < n; ++i) {
        // The key sequence depends on key and position, not on the data, so the same steps with a
        // subtraction restore the bytes.
        y = std::uint8_t(((y << 1) | (y >> 7)) ^ std::uint8_t(i + 0x5C));
        bytes[i] = std::uint8_t(bytes[i] - y);
    }
}

// ---- Records ---------------------------------------------------------------------------------------

Firmware_Record_Head Firmware_Record_Kind(std::uint8_t h, int family)
{
    Firmware_Record_Head r;
    // Must be tested first, since these heads also have the top bit and the long-length bits set.
    // The low four bits are the whole length, without the 2 added below: 0xF3 gives 3.
    if (h >= 240) {
        r.Kind = 128;
        r.N = h & 15;
        return r;
    }
    r.Kind = (h & 0x80) ? 192 : 64;
    int base = h & 127;
    // Both bits 5 and 6 set mean a long record, whose length comes from the family: 0xE0 in family
    // 3 gives 126 + 2 = 128. Otherwise the low seven bits count: 0x10 gives a plain record of 18
    // bytes, 0x90 a scrambled one of 18.
    if ((h & 96) == 96 && family >= 1 && family <= Loader_Family_Count) {
        const Loader_Family_Entry &e = Loader_Family[size_t(family)];
        base = r.Kind == 192 ? e.Long_Scrambled : e.Long_Plain;
    }
    r.N = base + 2;
    return r;
}

// ---- Information ---------------------------------------------------------------------------------

Firmware_Info Firmware_Info_Last;

int Firmware_Version_Code(const QString &version)
{
    // Digits are expected at positions 0, 2 and 3; the separator may be any character and later
    // text is ignored. "3.61" gives 361, while "3.6" is too short and gives 0.
    if (version.size() < 4)
        return 0;
    const QChar a = version.at(0), b = version.at(2), c = version.at(3);
    auto digit = [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); };
    if (!digit(a) || !digit(b) || !digit(c))
        return 0;
    return 100 * (a.unicode() - '0') + 10 * (b.unicode() - '0') + (c.unicode() - '0');
}

std::uint8_t Firmware_Info_Read(const std::uint8_t *data, int n, std::uint8_t marker, std::uint8_t start_sum,
                                Firmware_Info &info, bool &found)
{
    // The sum covers all n bytes whether or not they are information, so the caller can use it as
    // the record's check sum; start_sum lets it continue an earlier one.
    std::uint8_t sum = start_sum;
    for (int i = 0; i < n; ++i)
        sum = std::uint8_t(sum + data[i]);
    // The length test comes first because data[1] is read here. Without a match, info and found
    // stay as the caller left them.
    if (n < 2 || data[0] != 0 || data[1] != marker)
        return sum;
    found = true;
    // The fields are filled by appending, so text from an earlier record must be cleared.
    info = Firmware_Info{};
    // Field layout after the first two bytes: name 15, skip 1, date 10, skip 2, version 4.
    for (int i = 2; i < n; ++i) {
        // Counted from the first name byte: the name is in data[2..16], the date in data[18..27],
        // the version in data[30..33].
        const int f = i - 2;
        const QChar ch = QChar(QLatin1Char(char(data[i])));
        if (f < 15)
            info.Name += ch;
        else if (f >= 16 && f < 26)
            info.Date += ch;
        else if (f >= 28 && f < 32)
            info.Version += ch;
        // The version is complete only here, so a record of fewer than 34 bytes leaves Code at its
        // initial value.
        if (f == 31)
            info.Code = Firmware_Version_Code(info.Version);
    }
    return sum;
}

namespace {

// One walk over the records; `check` verifies each, otherwise the records are only passed.
Firmware_File_Result Walk(const QByteArray &bytes, bool check)
{
    Firmware_File_Result r;
    const auto *b = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 1) {
        r.Error = QStringLiteral("empty file");
        return r;
    }
    if (size > Firmware_File_Max_Size) {
        r.Error = QStringLiteral("file too large");
        return r;
    }
    r.Family = Firmware_Family_Find(b[0]);
    if (r.Family == 0) {
        r.Error = QStringLiteral("unknown family byte");
        return r;
    }
    const std::uint8_t marker = Loader_Family[size_t(r.Family)].Info_Marker;
    // Added to a scrambled record's key byte, which ties the record to its family: letter "H"
    // (0x48) adds 8.
    const std::uint8_t nibble = Loader_Family[size_t(r.Family)].Letter & 0x0F;
    qint64 pos = 1;
    bool held = false;
    // Large enough for any record: with a known family the longest is 128 bytes.
    std::uint8_t buffer[256];
    // The body runs at least once so that a file holding nothing but its family byte is reported
    // as having no record.
    do {
        if (pos >= size) {
            r.Error = QStringLiteral("no record");
            held = false;
            break;
        }
        const Firmware_Record_Head head = Firmware_Record_Kind(b[pos], r.Family);
        // A record takes N + 2 bytes: its head, N bytes of content and one check byte, which
        // stands before scrambled content and after the other kinds. Head 0x10 has N = 18 and
        // takes 20 bytes. This test must precede any access to the body.
        if (pos + head.N + 2 > size) {
            r.Error = QStringLiteral("record at %1 runs past the end").arg(pos);
            held = false;
            break;
        }
        const std::uint8_t *body = b + pos + 1;
        if (head.Kind == 192) {
            const std::uint8_t key = body[0];
            // Unscrambling works in place, so it needs a copy; the caller's bytes stay unchanged.
            std::copy(body + 1, body + 1 + head.N, buffer);
            Firmware_Scrambler().Unscramble(std::uint8_t(key + nibble), buffer, head.N);
            std::uint8_t sum = 0;
            for (int i = 0; i < head.N; ++i)
                sum = std::uint8_t(sum + buffer[i]);
            // The key byte does double duty: it starts the key stream and is the sum of the plain
            // bytes.
            held = sum == key;
            if (!held)
                r.Error = QStringLiteral("key mismatch in the record at %1").arg(pos);
        } else {
            std::uint8_t sum = 0;
            if (head.Kind == 64) {
                Firmware_Info info;
                bool found = false;
                sum = Firmware_Info_Read(body, head.N, marker, 0, info, found);
                if (found) {
                    // If several records carry information, the last one found counts.
                    r.Info_Found = true;
                    r.Info = info;
                }
            } else {
                for (int i = 0; i < head.N; ++i)
                    sum = std::uint8_t(sum + body[i]);
            }
            held = sum == body[head.N];
            if (!held)
                r.Error = QStringLiteral("bad sum in the record at %1").arg(pos);
        }
        // When only information is wanted, a failed sum does not stop the walk.
        if (!check)
            held = true;
        pos += head.N + 2;
    } while (held && pos < size);
    r.Ok = held;
    // Without checking, Ok says only that the family was recognised; a problem met on the way is
    // still in Error.
    if (!check)
        r.Ok = true;
    else if (held)
        r.Error.clear();
    // Set also when a later check failed; a file without information leaves the previous value
    // standing.
    if (r.Info_Found)
        Firmware_Info_Last = r.Info;
    return r;
}

QByteArray File_Bytes(const QString &path, QString &error)
{
    QFile file;
    if (File_Open_Regular(path, file, QIODevice::ReadOnly, &error) != File_Read_Result::Read)
        return {};
    // Tested before reading, so an oversized file is not loaded into memory.
    if (file.size() > Firmware_File_Max_Size) {
        error = QStringLiteral("file too large");
        return {};
    }
    return file.readAll();
}

} // namespace

Firmware_File_Result Firmware_Bytes_Verify(const QByteArray &bytes)
{
    return Walk(bytes, true);
}

Firmware_File_Result Firmware_Bytes_Read_Info(const QByteArray &bytes)
{
    return Walk(bytes, false);
}

Firmware_File_Result Loader_File_Verify(const QString &path)
{
    QString error;
    // An empty array is no sign of failure, because an empty file gives one too; the error text
    // decides, and Walk reports the empty file.
    const QByteArray bytes = File_Bytes(path, error);
    if (!error.isEmpty()) {
        Firmware_File_Result r;
        r.Error = error;
        return r;
    }
    return Firmware_Bytes_Verify(bytes);
}

Firmware_File_Result Firmware_File_Read_Info(const QString &path)
{
    QString error;
    const QByteArray bytes = File_Bytes(path, error);
    if (!error.isEmpty()) {
        Firmware_File_Result r;
        r.Error = error;
        return r;
    }
    return Firmware_Bytes_Read_Info(bytes);
}

// ---- Versions and families of firmware numbers ---------------------------------------------------

bool FW_Update_Check_Version(int number, const QString &short_code)
{
    // This model has a shorter list of its own: 560 passes for other short codes but not here.
    if (short_code == QLatin1String("KC"))
        return number == 360 || number == 361;
    for (int v : {160, 161, 360, 361, 560, 660, 860})
        if (number == v)
            return true;
    return false;
}

bool FW_Is_Level_78(int number)
{
    for (int v : {178, 378, 578, 678, 878})
        if (number == v)
            return true;
    return false;
}

std::optional<std::pair<int, int>> Firmware_Family_Range(int number)
{
    // Only the upper part of a hundred belongs to a family: 378 gives 360 to 399, while 350 and
    // 460 give nothing.
    for (int family : {1, 3, 5, 6, 8})
        if (number >= family * 100 + 60 && number <= family * 100 + 99)
            return std::make_pair(family * 100 + 60, family * 100 + 99);
    return std::nullopt;
}

bool Firmware_Cylinder_Match(int cylinder_filter, int code)
{
    auto in = [code](int family) { return code >= family * 100 + 60 && code <= family * 100 + 99; };
    switch (cylinder_filter) {
    case 4:
        // Firmware for more cylinders also fits fewer, so the accepted families shrink as the
        // filter grows: 661 passes for 4, 5 and 6 but not for 8.
        return in(1) || in(3) || in(5) || in(6) || in(8);
    case 5:
    case 6:
        return in(6) || in(8);
    case 8:
        return in(8);
    default:
        return false;
    }
}

int Firmware_Cylinder_From_Device(const QString &device_filter)
{
    if (device_filter.isEmpty())
        return 0;
    // Only the last character counts: "QVflux 6" gives 6, but "QVflux 6 OBD" gives 0. The test
    // above is needed because an empty text has no last character.
    const QChar last = device_filter.back();
    if (last == QLatin1Char('4') || last == QLatin1Char('5') || last == QLatin1Char('6') || last == QLatin1Char('8'))
        return last.unicode() - '0';
    return 0;
}

QString Loader_Boot_Version_Text(int version, QChar decimal_point)
{
    version = std::clamp(version, 0, 255);
    // The remainder is padded to two digits, so 105 reads 1.05 and not 1.5; values above 255 show
    // as 2.55.
    return QString::number(version / 100) + decimal_point + QStringLiteral("%1").arg(version % 100, 2, 10, QLatin1Char('0'));
}

// ---- Update check --------------------------------------------------------------------------------

int Firmware_Update_Best(int number, int model_index, const QString &short_code, bool loader_allowed, int low, int high,
                         const QList<Firmware_File_Result> &files)
{
    if (!loader_allowed || !(FW_Update_Check_Version(number, short_code) || FW_Is_Level_78(number)))
        return 0;
    if (model_index < 1 || model_index > Firmware_Model_Count)
        return 0;
    QString model = QString::fromLatin1(Firmware_Name_Table[size_t(model_index)]).toUpper();
    model.remove(QLatin1Char(' '));
    if (model.isEmpty())
        return 0;
    // Starting from the installed number lets only higher ones win: with 360 installed, limits 360
    // to 399 and matching files 361 and 378, the result is 378.
    int best = number;
    for (const Firmware_File_Result &f : files) {
        if (f.Family == 0 || !f.Info_Found)
            continue;
        const int code = f.Info.Code;
        QString name = f.Info.Name;
        name.remove(QLatin1Char(' '));
        // Only the beginning must agree, so the file's name field may go on after the model name.
        if (code >= low && code <= high && code > best && name.toUpper().startsWith(model))
            best = code;
    }
    return best > number ? best : 0;
}

// ---- The list ----------------------------------------------------------------------------------

QString Text_Pad_Align(const QString &text, int width, bool right)
{
    if (text.isEmpty())
        return text;
    // Pads but never cuts: a longer text keeps its full length and pushes the following columns to
    // the right.
    return right ? text.rightJustified(width, QLatin1Char(' ')) : text.leftJustified(width, QLatin1Char(' '));
}

QString Firmware_List_Entry(const QString &file_name, const QString &label_name, const QString &model_name,
                            const QString &label_date, const QString &date, const QString &label_version,
                            const QString &version)
{
    return Text_Pad_Align(file_name, 25, true) + QStringLiteral("    ") + label_name + QStringLiteral(" : ")
           + Text_Pad_Align(model_name, 16, true) + QStringLiteral("   ") + label_date + QStringLiteral(" : ")
           + Text_Pad_Align(date, 10, false) + QStringLiteral("   ") + label_version + QStringLiteral(" : ")
           + Text_Pad_Align(version, 4, false);
}

Firmware_Filter_Result Firmware_File_Match(const Firmware_File_Result &file, const QString &model_name,
                                           const Firmware_Filter_Input &in)
{
    Firmware_Filter_Result r;
    // Set before the first return, so the caller learns whether the boot letter is known even when
    // the file is refused.
    r.Loader_Allowed = Firmware_Family_Of_Letter(in.Boot_Letter) != 0;
    if (!file.Ok || file.Family == 0 || !r.Loader_Allowed)
        return r;
    const Loader_Family_Entry &family = Loader_Family[size_t(file.Family)];
    const bool same_letter = family.Letter == (in.Boot_Letter & 0x7F);
    // Without information the code is 0, which keeps the file out of the same-letter branch below.
    const int code = file.Info_Found ? file.Info.Code : 0;
    const bool model_3 = file.Info_Found && Firmware_Model_Index(file.Info.Name) == 3;
    if (!in.Filter_On) {
        const QString quoted = QLatin1Char('"') + model_name + QLatin1Char('"');
        // Without the filter the file must fit the connected controller: version range, model name
        // in quotes, and the family letter, which model row 3 may lack.
        r.Accepted = code >= in.Family_Low && code <= in.Family_High && quoted == in.Connected_Model_Quoted
                     && (same_letter || model_3);
        return r;
    }
    if (same_letter && code > 0) {
        // The cylinder box stays off unless the family has variants and no device is chosen; a
        // chosen device settles the count by its name.
        r.Cylinder_Box_Enabled = false;
        if (!in.Device_Filter.isEmpty()) {
            if (model_name != in.Device_Filter)
                return r;
            if (family.Cylinder_Variants) {
                const int cylinders = Firmware_Cylinder_From_Device(in.Device_Filter);
                r.Cylinder_Shown = cylinders;
                // "QVflux 6" gives 6, so code 661 is accepted and 361 refused; a device name
                // without a final cylinder digit accepts nothing.
                r.Accepted = cylinders != 0 && Firmware_Cylinder_Match(cylinders, code);
            } else {
                r.Cylinder_Shown = 4;
                r.Accepted = true;
            }
        } else if (family.Cylinder_Variants) {
            r.Cylinder_Box_Enabled = true;
            r.Accepted = Firmware_Cylinder_Match(in.Cylinder_Filter, code);
        } else {
            r.Cylinder_Shown = 4;
            r.Accepted = true;
        }
        return r;
    }
    // Reached with another family letter or no usable version code; only model row 3 can still
    // pass, and only when it is the chosen device.
    r.Accepted = in.Device_Filter == model_name && model_3;
    if (r.Accepted)
        r.Cylinder_Shown = 4;
    return r;
}
