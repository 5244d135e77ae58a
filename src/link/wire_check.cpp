#include "link/wire_check.h"

#include "link/config_class.h"
#include "link/frame_fields.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One step of a field's grid. The values a wire form carries are the readings of its codes; a value
// between two readings goes as the code of one of them. So a value is taken when its code reads back
// as itself, or when it lies within one step of that reading, on a side where the form still has
// readings: the step is the distance from that reading to the nearest other reading of the codes
// around its code (stepping a byte the value moves up or down), the smaller of the two sides. For a
// field whose decoding divides, the step is what one unit of its code is worth: Inject_Range is read
// as w / 1000 and sent as value * 1000, so whole numbers come back exactly and need no step;
// Blow_Off_Gas_Period goes per cylinder, so with six cylinders 301 goes as 50 and reads 300, within
// the step of 6; an RPM goes as its period 30,000,000 / rpm, so 7999 goes as the period of 8000,
// within the step of 3 to 7997; a temperature goes as the reading of its sensor's table nearest to
// it among those that read back as its whole degree. Not taken: a value beyond the last reading (9
// cylinders where the form reads at most 8, a temperature past the flat end of its table, 9000 rpm
// where a period reads at most 8000), one past a code that reads as something else than its
// neighbours (the period 65535 reads as no RPM, whose number goes as the period 0: 100 rpm and 456
// rpm go as the longest period and read 457, whose only reading around is 458, above it), one wrapped into other bits (a level of 1024 reads 0 and a flag) or
// clamped (a byte's 300 goes as 255).
namespace {

// Whether the readings of the 256 codes of byte p (the other bytes as in `bytes`) are evenly spaced
// more than 1 apart.
bool Byte_Grid_Even(const QByteArray &bytes, int p, const Wire_Codec &codec)
{
    QByteArray next = bytes;
    next[p] = char(0);
    const double first = codec.Decode(next);
    next[p] = char(1);
    const double spacing = codec.Decode(next) - first;
    if (std::fabs(spacing) <= 1)
        return false;
    for (int b = 2; b <= 255; ++b) {
        next[p] = char(b);
        if (codec.Decode(next) != first + spacing * b)
            return false;
    }
    return true;
}

} // namespace

bool Wire_Value_Carried(double value, const Wire_Codec &codec, bool even_grid_exact)
{
    const QByteArray bytes = codec.Encode(value);
    const double back = codec.Decode(bytes);
    if (back == value)
        return true;
    // The bytes the value moves: those in which its code is not the code of 0 and of 1.
    const QByteArray zero = codec.Encode(0);
    const QByteArray one = codec.Encode(1);
    double step = -1;
    bool readings_beyond = false;   // a reading on the value's side of `back`
    for (int p = 0; p < bytes.size(); ++p) {
        if (p < zero.size() && p < one.size() && bytes[p] == zero[p] && bytes[p] == one[p])
            continue;
        if (even_grid_exact && Byte_Grid_Even(bytes, p, codec))
            return false;
        for (const int direction : {-1, 1}) {
            QByteArray next = bytes;
            for (int b = int(quint8(bytes[p])) + direction; b >= 0 && b <= 255; b += direction) {
                next[p] = char(b);
                const double reading = codec.Decode(next);
                if (reading == back)
                    continue;
                // A code whose reading the encoder does not send as itself on that side (the period
                // 65535 reads as no RPM, which goes as the period 0; a reading past what a switch's
                // form holds wraps) is no reading of the grid around `back`.
                const QByteArray again = codec.Encode(reading);
                if (p >= again.size() || (int(quint8(again[p])) - int(quint8(bytes[p]))) * direction <= 0
                    || codec.Decode(again) != reading)
                    continue;
                const double distance = std::fabs(reading - back);
                step = step < 0 ? distance : std::min(step, distance);
                readings_beyond = readings_beyond || (reading - back) * (value - back) > 0;
                break;
            }
        }
    }
    return readings_beyond && std::fabs(value - back) <= step;
}

namespace {

using Codes = std::array<std::uint16_t, 26>;

bool Numeric(const Config_Field &f)
{
    return std::visit(
        [](auto member) {
            using V = std::remove_cvref_t<decltype(Config_Class{}.*member)>;
            return !std::is_same_v<V, bool> && !std::is_same_v<V, QString>;
        },
        f.member);
}

double Get(const Config_Class &c, const Config_Field &f)
{
    return std::visit(
        [&c](auto member) -> double {
            using V = std::remove_cvref_t<decltype(c.*member)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, QString>)
                return 0;
            else
                return double(c.*member);
        },
        f.member);
}

// The value as the car-file reader keeps it in the field (a byte or word field its low bits).
void Set(Config_Class &c, const Config_Field &f, qint64 value)
{
    std::visit(
        [&c, value](auto member) {
            using V = std::remove_cvref_t<decltype(c.*member)>;
            if constexpr (!std::is_same_v<V, bool> && !std::is_same_v<V, QString>)
                c.*member = V(value);
        },
        f.member);
}

QByteArray Bytes(std::initializer_list<quint8> list)
{
    QByteArray b;
    for (const quint8 x : list)
        b.append(char(x));
    return b;
}

// Bytes as the encoder gives them (a word high byte first) into the order a reply holds them in.
void Received_Order(int id, quint8 &b1, quint8 &b2)
{
    if (Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag)
        std::swap(b1, b2);
}

// The block the program reads from and sends a controller of the identification in force (none
// with no firmware known, version 0), in its order.
std::vector<int> Block_Ids()
{
    std::vector<int> block;
    if (FW_Ident.FW_Version_Number > 0) {
        const Param_ID_List_Class kept = Param_ID_List;
        Param_List_Build();
        block.assign(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
        Param_ID_List = kept;
    }
    return block;
}

// The parameters in the order in which a field's parameter is looked for from the end: those the
// program ever sends a controller of the identification in force (its block, and the parameters
// that follow one of the block's when it is sent on its own), the block's last, in the block's
// order. A parameter such a controller is never sent judges nothing: its fields go nowhere. With no
// firmware known (version 0, for which there is no block) every parameter in the order of their
// IDs, in the forms the encoders give without any firmware level.
std::vector<int> Parameter_Ids()
{
    std::vector<int> ids;
    if (FW_Ident.FW_Version_Number > 0) {
        const std::vector<int> block = Block_Ids();
        for (const quint8 id : Param_Ids_Sent())
            if (std::find(block.begin(), block.end(), int(id)) == block.end())
                ids.push_back(id);
        ids.insert(ids.end(), block.begin(), block.end());
        return ids;
    }
    for (int id = 0; id <= 255; ++id)
        if (Param_ID_Exists(id))
            ids.push_back(id);
    return ids;
}

Config_Class Decoded(const Config_Class &base, int id, quint8 b1, quint8 b2)
{
    Config_Class c = base;
    Received_Order(id, b1, b2);
    Param_Decode_Bytes_Into(c, id, b1, b2);
    return c;
}

Wire_Codec Param_Codec(const Config_Class &base, int id, const Config_Field &f)
{
    return {[&base, id, &f](double value) {
                Config_Class c = base;
                Set(c, f, qint64(value));
                quint8 b1 = 0, b2 = 0;
                Param_Encode_Bytes_Of(c, id, b1, b2);
                return Bytes({b1, b2});
            },
            [&base, id, &f](const QByteArray &b) { return Get(Decoded(base, id, quint8(b[0]), quint8(b[1])), f); }};
}

// Command 201: `set` puts a value where the reader keeps it, `get` takes it from what the reply gives.
Wire_Codec OBD_Err_Codec(const Config_Class &base, const Codes &codes,
                         std::function<void(Config_Class &, Codes &, qint64)> set,
                         std::function<double(const Config_Class &, const Codes &)> get)
{
    return {[&base, &codes, set](double value) {
                Config_Class c = base;
                Codes k = codes;
                set(c, k, qint64(value));
                QByteArray frame(OBD_Err_Frame_Length, '\0');
                OBD_Err_Settings_Encode(c, k.data(), reinterpret_cast<quint8 *>(frame.data()));
                return frame;
            },
            [&base, &codes, get](const QByteArray &frame) {
                Config_Class c = base;
                Codes k = codes;
                OBD_Err_Settings_Decode(c, k.data(), reinterpret_cast<const quint8 *>(frame.constData()));
                return get(c, k);
            }};
}

// The number at the end of a numbered key with `prefix`, or nullopt.
std::optional<int> Number_Of(const QString &key, const char *prefix)
{
    if (!key.startsWith(QLatin1String(prefix)))
        return std::nullopt;
    bool ok = false;
    const int n = key.mid(int(qstrlen(prefix))).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

namespace {

bool Field_Equal(const Config_Class &a, const Config_Class &b, const Config_Field &f)
{
    return std::visit([&](auto member) { return a.*member == b.*member; }, f.member);
}

// For each field of the table (in its order): whether one of the parameters `ids` reads it from its
// bytes, in the forms the identification in force gives them (its probes do not all agree). A small
// code is among the probes: a list's item (the RPM prescaler, the lambda type) is read from a code
// that no other probe names.
void Fields_Read_By(const Config_Class &base, const std::vector<int> &ids, std::vector<bool> &read)
{
    const std::vector<Config_Field> &fields = CFG_Field_Table();
    read.resize(fields.size(), false);
    for (const int id : ids) {
        std::vector<Config_Class> probes;
        for (const auto &[p1, p2] :
             {std::pair<quint8, quint8>{0x00, 0x00}, {0xFF, 0xFF}, {0x12, 0x34}, {0xA5, 0x5A}, {0x01, 0x01}})
            probes.push_back(Decoded(base, id, p1, p2));
        for (size_t k = 0; k < fields.size(); ++k)
            if (!read[k] && fields[k].has_key)
                for (size_t p = 1; p < probes.size() && !read[k]; ++p)
                    read[k] = !Field_Equal(probes[0], probes[p], fields[k]);
    }
}

// `base` with one field moved off its value: a flag turned, a text lengthened, a number stepped.
Config_Class Field_Moved(const Config_Class &base, const Config_Field &field, int step)
{
    Config_Class moved = base;
    std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(moved.*member)>;
            if constexpr (std::is_same_v<V, bool>)
                moved.*member = !(moved.*member);
            else if constexpr (std::is_same_v<V, QString>)
                moved.*member += QLatin1Char('?');
            else
                moved.*member = V(moved.*member + step);
        },
        field.member);
    return moved;
}

// `base` with a switch turned off.
Config_Class Field_Set_Off(const Config_Class &base, const Config_Field &field)
{
    Config_Class off = base;
    off.*std::get<bool Config_Class::*>(field.member) = false;
    return off;
}

// For each field of the table not marked in `read` nor in `skip`: whether one of the parameters `ids`
// sends it, its bytes following the field (one up or down) with the other fields as `base` holds
// them. A decoder can read a field at a fixed value while a switch is off (169's millilitres, 100
// while the enrichment is off) where its encoder still carries it.
void Fields_Sent_By(const Config_Class &base, const std::vector<int> &ids, const std::vector<bool> &skip, std::vector<bool> &read)
{
    const std::vector<Config_Field> &fields = CFG_Field_Table();
    read.resize(fields.size(), false);
    for (const int id : ids) {
        Config_Class as_is = base;
        quint8 a1 = 0, a2 = 0;
        Param_Encode_Bytes_Of(as_is, id, a1, a2);
        for (size_t k = 0; k < fields.size(); ++k) {
            if (read[k] || (k < skip.size() && skip[k]) || !fields[k].has_key)
                continue;
            for (const int step : {1, -1}) {
                Config_Class moved = Field_Moved(base, fields[k], step);
                quint8 b1 = 0, b2 = 0;
                Param_Encode_Bytes_Of(moved, id, b1, b2);
                if (b1 != a1 || b2 != a2) {
                    read[k] = true;
                    break;
                }
            }
        }
    }
}

} // namespace

QStringList Wire_Field_Keys_Not_Sent(const Config_Class &base, const Config_Class &file, const FW_Ident_Class &other,
                                     const QString &other_date)
{
    std::vector<bool> here, there;
    Fields_Read_By(base, Block_Ids(), here);
    Fields_Read_By(file, Block_Ids(), here);
    const FW_Ident_Class kept = FW_Ident;
    const QString kept_date = Config_Object.Program_Date;
    FW_Ident = other;
    Config_Object.Program_Date = other_date;
    Fields_Read_By(base, Block_Ids(), there);
    Fields_Read_By(file, Block_Ids(), there);
    const bool points_there = FW_Pet_RPM_Points_Carried();
    FW_Ident = kept;
    Config_Object.Program_Date = kept_date;
    // The same firmware reads and sends the same fields; so does the same version of another date
    // where no gate of that date changes what its block reads.
    if (other.FW_Version_Number == FW_Ident.FW_Version_Number && here == there)
        return {};
    // A field neither block reads as things stand but the block of the identification in force sends.
    std::vector<bool> neither = here;
    for (size_t k = 0; k < neither.size(); ++k)
        neither[k] = neither[k] || there[k];
    std::vector<bool> sent;
    Fields_Sent_By(base, Block_Ids(), neither, sent);
    Fields_Sent_By(file, Block_Ids(), neither, sent);
    for (size_t k = 0; k < sent.size(); ++k)
        here[k] = here[k] || sent[k];
    QStringList keys;
    const std::vector<Config_Field> &fields = CFG_Field_Table();
    // The factor view is the program's own choice, which every car file carries whatever its
    // firmware: a firmware that always shows the curves sets the field without reading a bit for it.
    for (size_t k = 0; k < fields.size(); ++k)
        if (here[k] && !there[k] && qstrcmp(fields[k].name, "FAC_Diagram_ON") != 0)
            keys << QLatin1String(fields[k].name);
    // The petrol-by-RPM points travel beside the block (193 / 192).
    if (FW_Pet_RPM_Points_Carried() && !points_there)
        for (int n = 1; n <= 8; ++n)
            keys << QStringLiteral("GPG_PET_RPM_RPM_%1").arg(n) << QStringLiteral("GPG_PET_RPM_Cyc_%1").arg(n);
    return keys;
}

QStringList Wire_Field_Keys_Fixed(const Config_Class &base, const QStringList &keys)
{
    const std::vector<int> block = Block_Ids();
    std::vector<bool> read;
    Fields_Read_By(base, block, read);
    const std::vector<Config_Field> &fields = CFG_Field_Table();
    QStringList fixed;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (!fields[k].has_key || (k < read.size() && read[k]) || !keys.contains(QLatin1String(fields[k].name)))
            continue;
        // The field moved off what `base` holds, one step up and one down: a decoder that sets it
        // leaves it other than moved at least once. A switch the block turns off whatever its bytes
        // is a feature its firmware lacks (the vaporiser-temperature break of an x.84 dated before
        // 2019.11.06, the consumption's switches below level 87), which such a controller holds in no
        // way: only a switch the block turns on is its own.
        bool written = false;
        const bool is_switch = std::holds_alternative<bool Config_Class::*>(fields[k].member);
        for (const int step : {1, -1}) {
            const Config_Class moved = is_switch ? Field_Set_Off(base, fields[k]) : Field_Moved(base, fields[k], step);
            for (size_t i = 0; i < block.size() && !written; ++i)
                written = !Field_Equal(Decoded(moved, block[i], 0x12, 0x34), moved, fields[k]);
        }
        if (written)
            fixed << QLatin1String(fields[k].name);
    }
    return fixed;
}

void Wire_Fields_From_Controller(Config_Class &c, const Config_Class &controller, const QStringList &keys)
{
    std::vector<const Config_Field *> fields;
    for (const QString &key : keys)
        if (const Config_Field *f = CFG_Field_Find(key.toLatin1().constData()))
            fields.push_back(f);
    if (fields.empty())
        return;
    Config_Class sent = controller;
    // Whether the parameter reads one of the fields, as `c` or `controller` decodes it (a switch of `c`
    // can leave a field the controller's bytes give at a fixed value: 169 with the enrichment off).
    const auto reads = [&fields](const Config_Class &base, int id) {
        std::vector<Config_Class> probes;
        for (const auto &[p1, p2] : {std::pair<quint8, quint8>{0x00, 0x00}, {0xFF, 0xFF}, {0x12, 0x34}, {0xA5, 0x5A}})
            probes.push_back(Decoded(base, id, p1, p2));
        return std::any_of(fields.begin(), fields.end(), [&probes](const Config_Field *f) {
            return std::any_of(probes.begin() + 1, probes.end(),
                               [&](const Config_Class &p) { return !Field_Equal(probes.front(), p, *f); });
        });
    };
    for (const int id : Block_Ids()) {
        if (!reads(c, id) && !reads(controller, id))
            continue;
        quint8 b1 = 0, b2 = 0;
        if (!Param_Sent_Bytes_Of(sent, id, b1, b2))
            continue;
        const Config_Class as_sent = Decoded(c, id, b1, b2);
        for (const Config_Field *f : fields)
            std::visit([&](auto member) { c.*member = as_sent.*member; }, f->member);
        if (controller.Wire_Read.Param[size_t(id)] != CFG_Wire_Bytes::None)
            c.Wire_Read.Param[size_t(id)] = controller.Wire_Read.Param[size_t(id)];
    }
}

struct Wire_File_Check::Probes
{
    Config_Class File;
    Codes Code_List{};
    std::vector<int> Ids;
    // For each parameter of the block, the numeric fields of the table (by their place) that read
    // otherwise from one of several byte patterns, or from the file's own bytes, decoded into the
    // file's configuration: a field that reads the same from all of them is not read from the
    // parameter's bytes.
    std::vector<std::vector<bool>> Fields_Read;
};

Wire_File_Check::Wire_File_Check(const Config_Class &file, const std::uint16_t codes[26]) : P(std::make_unique<Probes>())
{
    P->File = file;
    for (int i = 0; i < 26; ++i)
        P->Code_List[size_t(i)] = codes[i];
    P->Ids = Parameter_Ids();
    const std::vector<Config_Field> &fields = CFG_Field_Table();
    std::vector<size_t> numeric;
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k].has_key && Numeric(fields[k]))
            numeric.push_back(k);
    std::vector<double> first(fields.size());
    Config_Class probe;
    for (const int id : P->Ids) {
        std::vector<bool> read(fields.size(), false);
        quint8 b1 = 0, b2 = 0;
        {
            Config_Class sent = P->File;
            Param_Encode_Bytes_Of(sent, id, b1, b2);
        }
        const std::pair<quint8, quint8> patterns[] = {{b1, b2}, {0x00, 0x00}, {0xFF, 0xFF}, {0x12, 0x34}, {0xA5, 0x5A}};
        for (size_t n = 0; n < std::size(patterns); ++n) {
            quint8 p1 = patterns[n].first, p2 = patterns[n].second;
            probe = P->File;
            Received_Order(id, p1, p2);
            Param_Decode_Bytes_Into(probe, id, p1, p2);
            for (const size_t k : numeric) {
                const double v = Get(probe, fields[k]);
                if (n == 0)
                    first[k] = v;
                else if (v != first[k])
                    read[k] = true;
            }
        }
        P->Fields_Read.push_back(std::move(read));
    }
}

Wire_File_Check::~Wire_File_Check() = default;

bool Wire_File_Check::Carried(const QString &key, qint64 value) const
{
    const Config_Class &file = P->File;
    const Codes &codes = P->Code_List;
    // The trouble-code clearing settings and list (command 201).
    if (key == QLatin1String("OBD_ERR_Number") || key == QLatin1String("OBD_ERR_RPM") || key == QLatin1String("OBD_ERR_Timer")) {
        const Config_Field &f = *CFG_Field_Find(key.toLatin1().constData());
        return Wire_Value_Carried(double(value), OBD_Err_Codec(
                                                     file, codes, [&f](Config_Class &c, Codes &, qint64 v) { Set(c, f, v); },
                                                     [&f](const Config_Class &c, const Codes &) { return Get(c, f); }));
    }
    if (const auto n = Number_Of(key, "OBD_ERR_Error_"); n && *n >= 1 && *n <= 25) {
        const size_t i = size_t(*n);
        return Wire_Value_Carried(double(value), OBD_Err_Codec(
                                                     file, codes, [i](Config_Class &, Codes &k, qint64 v) { k[i] = std::uint16_t(v); },
                                                     [i](const Config_Class &, const Codes &k) { return double(k[i]); }));
    }
    // A point of the petrol-by-RPM table (commands 192 / 193).
    const auto gpg_rpm = Number_Of(key, "GPG_PET_RPM_RPM_");
    const auto gpg_cyc = Number_Of(key, "GPG_PET_RPM_Cyc_");
    if (gpg_rpm || gpg_cyc) {
        const bool rpm = bool(gpg_rpm);
        return Wire_Value_Carried(double(value), {[rpm](double v) {
                                                      quint8 b[3] = {};
                                                      GPG_Point_Encode(rpm ? qint32(v) : 0, rpm ? 0 : qint32(v), b);
                                                      return Bytes({b[0], b[1], b[2]});
                                                  },
                                                  [rpm](const QByteArray &b) {
                                                      const quint8 bytes[3] = {quint8(b[0]), quint8(b[1]), quint8(b[2])};
                                                      qint32 r = 0, cycles = 0;
                                                      GPG_Point_Decode(bytes, r, cycles);
                                                      return double(rpm ? r : cycles);
                                                  }});
    }
    // The service timer (command 58).
    if (key == QLatin1String("Service_Time"))
        return Wire_Value_Carried(double(value), {[](double v) {
                                                      quint8 hi = 0, lo = 0;
                                                      Service_Time_Encode(qint32(v), hi, lo);
                                                      return Bytes({hi, lo});
                                                  },
                                                  [](const QByteArray &b) { return double(Service_Time_Decode(quint8(b[0]), quint8(b[1]))); }});
    if (key == QLatin1String("Service_Time_Speed"))
        return Wire_Value_Carried(double(value), {[](double v) { return Bytes({Service_Speed_Byte(qint32(v))}); },
                                                  [](const QByteArray &b) { return double(quint8(b[0])); }});
    // A field of the parameter block: the enrichment's vacuum is the field of its RPM.
    const QString name = key == QLatin1String("CFG_PI_Extra_Vacuum") ? QStringLiteral("Enrichment_Petrol_RPM") : key;
    const Config_Field *f = CFG_Field_Find(name.toLatin1().constData());
    if (!f || !f->has_key || !Numeric(*f))
        return true;
    // The last parameter that reads the field from its bytes and sends a number of it.
    const size_t place = size_t(f - CFG_Field_Table().data());
    for (size_t i = P->Ids.size(); i-- > 0;) {
        if (!P->Fields_Read[i][place])
            continue;
        const Wire_Codec codec = Param_Codec(file, P->Ids[i], *f);
        // A parameter whose bytes do not follow the field (it decodes the field but sends it not) is
        // passed over; one that sends the field may give 0, 1 and the value one code (a value divided
        // before its byte is taken, wrapped past it, or a value below 0 divided to 0), so half the
        // value and twice it are tried too, and for a value below 0 a word's top.
        const QByteArray sent = codec.Encode(double(value));
        const double tried[] = {0, 1, std::trunc(double(value) / 2), 2 * double(value), value < 0 ? 65535.0 : 0.0};
        if (std::all_of(std::begin(tried), std::end(tried), [&](double v) { return codec.Encode(v) == sent; }))
            continue;
        return Wire_Value_Carried(double(value), codec, true);
    }
    return true;
}
