// Generated car files on every firmware level the program tells apart, in the stock build and in
// 5.12: a configuration decoded from a generated parameter block is saved; each number that a
// parameter of the level carries, set one past an end of its form, makes the file refused at its key
// while the end itself is read; and the file of each level opened with a controller of each other
// level changes only what both levels carry, or tells that the target cannot take its cylinders.
#include "variants/variants.h"
#include "variants/round_trip_generator.h"

#include "config/car_file.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/model_test_util.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "support/car_file_write_key.h"
#include "support/firmware_levels.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <sstream>

namespace {

using namespace round_trip;

const Program_Build Builds[] = {Program_Build::B5_20, Program_Build::B5_12};

// The build a version runs in where one is enough, drawn with the versions (another seed, the other).
Program_Build Build_Of(int version)
{
    return ((version / 100 + version) ^ firmware_levels::Draw_Seed()) & 1 ? Program_Build::B5_12 : Program_Build::B5_20;
}

std::string Hex4(quint16 w)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", w >> 8, w & 0xFF);
    return text;
}

class GeneratedCarFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        saved_connected = Link_Connected;
        Link_Connected = false;
    }
    void TearDown() override
    {
        PRM_Free();
        Variants_Select(Program_Build::B5_20);
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Link_Connected = saved_connected;
        Param_List_Build();
    }

    // The fields in which two words of a parameter read differently that are not among `carried`
    // ("bytes only" when they read alike).
    static std::string Fields_Apart(int id, quint16 w1, quint16 w2, const std::set<std::string> &carried)
    {
        const Config_Class a = Decoded_Word(id, w1), b = Decoded_Word(id, w2);
        std::string apart;
        bool any = false;
        for (const Config_Field &f : CFG_Field_Table())
            std::visit([&](auto m) {
                if (a.*m == b.*m)
                    return;
                any = true;
                if (!carried.count(f.name))
                    apart += std::string(" ") + f.name;
            }, f.member);
        return any ? apart : std::string(" bytes only");
    }
    QString Save(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        Car_File_Data data;
        EXPECT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done) << Car_File_Error.toStdString();
        return path;
    }

    // The bytes of a file the program saved (none when it cannot be opened).
    static QByteArray Saved_Bytes(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    QTemporaryDir dir;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
    bool saved_connected = false;
};

// A number of the file, the parameter that carries it and the ends of its form; one past an end is
// one step of the form's grid beyond it.
struct Form_End {
    const char *key;
    int id;
    qint64 lo, hi;
    qint64 step = 1;
};

const Form_End Forms[] = {
    {"GP_Time", 69, 0, 255},
    {"Inject_Range", 71, 0, 65},
    {"Level1", 84, 0, 1023},
    {"Level2", 85, 0, 1023},
    {"Level3", 86, 0, 1023},
    {"Level4", 87, 0, 1023},
    {"Level5", 88, 0, 1023},
    {"Level_Sensitiv", 83, 0, 255},
    {"Petrol_Filter", 89, 0, 65535},
    {"PG_RPM", 67, 0, 8000},
    {"GP_RPM_Petrol", 130, 0, 8000},
    {"GP_RPM_Gas", 131, 0, 8000},
    {"SaveMap_RPM_From", 132, 0, 8000},
    {"SaveMap_RPM_To", 133, 0, 8000},
    {"GP_RPM_Petrol_Idle", 166, 0, 8000},
    {"GLS_CNP_RPM", 182, 0, 8000},
    {"PG_Yellow_Wire", 134, 0, 255},
    {"PG_YW_Delay", 135, 0, 255},
    {"PG_YW_Impulse", 135, 0, 255},
    {"Infl_DiffPress_S", 147, -99, 99},
    {"Infl_DiffPress_B", 148, -99, 99},
    {"Infl_TempGas_S", 150, -99, 99},
    {"Infl_TempGas_B", 151, -99, 99},
    {"Infl_Power", 153, 0, 199},
    {"Software_ETALON", 154, 0, 65535},
    {"PG_Preheating_ms", 155, 0, 65},
    {"GAS_Accident_Count", 164, 0, 255},
    {"GP_Cut_Off_Mode_Time", 167, 0, 255},
    {"Blow_Off_Gas_Pulse", 172, 0, 510, 2},
    {"OBD_Range", 175, 0, 199},
    {"OBD_Sensitiv", 175, 0, 255},
    {"OBD_Idle_Run", 176, 0, 655},
    {"Inject_Min", 177, 0, 65535},
    {"PS_Press_Type", 179, 0, 15},
    {"PS_PressOffset", 179, 0, 4095},
    {"TS_Type", 180, 0, 255},
    {"GLS_CNP_Show_Level", 180, 0, 255},
    {"GLS_CNP_Liters", 181, 0, 255},
    {"GLS_CNP_Timer", 181, 0, 255},
    {"Inject_Num", 70, -1, -1},   // the ends the level's cylinder edit takes
};

// The ends of a form on the connected level: the cylinder edit's, the temperature factors in the
// direct form (127 steps of 1.31072 % read as 97 %), else the form's own.
std::pair<qint64, qint64> Ends_Of(const Form_End &form)
{
    if (form.id == 70)
        return {FW_Ident.FW_Cylinders_Min, FW_Ident.FW_Cylinders_Max};
    if ((form.id == 150 || form.id == 151) && FW_Ident.FW_Factor_Direct_Flag)
        return {-97, 97};
    return {form.lo, form.hi};
}

// Whether the connected level's parameter `id` carries `value` in the field `member` of the
// configuration held (the file's `extra` switch of the enrichment by pressure in force, and the
// one-bar reading the pressures go by where `one_bar` gives one: a file's, which goes out with its
// pressures): encoded and decoded by the wire forms, it reads back as that value.
bool Carried_By_Level(int id, qint32 Config_Class::*member, qint64 value, bool extra,
                      std::optional<qint64> one_bar = std::nullopt)
{
    Config_Class c = Config_Object;
    c.Wire_Read = {};
    c.CFG_PI_Extra_ON = extra;
    if (one_bar)
        c.Pressure_1_Bar = qint32(*one_bar);
    c.*member = qint32(value);
    quint8 b1 = 0, b2 = 0;
    Param_Encode_Bytes_Of(c, id, b1, b2);
    Config_Class d = c;
    const bool low_first = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
    Param_Decode_Bytes_Into(d, id, low_first ? b2 : b1, low_first ? b1 : b2);
    return d.*member == value;
}

// The number a file holds at a key (none: false).
bool File_Value(const QByteArray &file, const char *key, qint64 &value)
{
    for (const QByteArray &line : file.split('\n'))
        if (line.left(29).trimmed() == key) {
            QByteArray rest = line.mid(29).trimmed();
            const int brace = rest.indexOf('{');
            if (brace >= 0)
                rest = rest.left(brace).trimmed();
            bool ok = false;
            value = rest.toLongLong(&ok);
            return ok;
        }
    return false;
}


// Whether a file holds a flag set at a key.
bool File_Flag(const QByteArray &file, const char *key)
{
    for (const QByteArray &line : file.split('\n'))
        if (line.left(29).trimmed() == key)
            return line.mid(29).trimmed().startsWith("True");
    return false;
}

// The one-bar reading of the MAP sensor a file holds, which goes out with its pressures (none: none).
std::optional<qint64> File_One_Bar(const QByteArray &file)
{
    qint64 value = 0;
    if (File_Value(file, "Pressure_1_Bar", value))
        return value;
    return std::nullopt;
}

QByteArray Replace_Value(const QByteArray &file, const QByteArray &key, const QByteArray &value)
{
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray &line : lines)
        if (line.left(29).trimmed() == key) {
            QByteArray l = key;
            while (l.size() < 29)
                l += ' ';
            l += value + " {}\r";
            line = l;
        }
    return lines.join('\n');
}

// The file with each number of a form that the connected level's block reads (`read_here`) but the
// file's level's did not (`read_there`) put one step past the connected level's end; empty when the
// file holds none.
QByteArray Unread_Numbers_Beyond(const QByteArray &file, const std::set<std::string> &read_here,
                                 const std::set<std::string> &read_there)
{
    QByteArray moved = file;
    bool any = false;
    for (const Form_End &form : Forms) {
        qint64 value = 0;
        if (form.id == 70 || !read_here.count(form.key) || read_there.count(form.key) || !File_Value(file, form.key, value))
            continue;
        moved = Replace_Value(moved, form.key, QByteArray::number(Ends_Of(form).second + form.step));
        any = true;
    }
    return any ? moved : QByteArray();
}

// Every number one past an end of its form is refused at its key, on every level whose list carries
// its parameter; the end itself is read. The rest of the file is the generated controller's.
// (A suite for each family group, so that the groups run side by side.)
// The parameter is the family group times ten and the part of the group's firmware (one of three).
class GeneratedCarFileEnds : public GeneratedCarFiles, public ::testing::WithParamInterface<int>
{
protected:
    int Group() const { return GetParam() / 10; }
    std::vector<firmware_levels::Firmware> Drawn() const { return firmware_levels::Versions_Of(GetParam() / 10, GetParam() % 10, 3); }
};

TEST_P(GeneratedCarFileEnds, AValueOnePastAnEndOfItsFormIsRefusedNamingTheKey)
{
    const model_test::Shipped_Temp_Tables tables;
    firmware_levels::Walked().clear();
    for (const firmware_levels::Firmware &version : Drawn()) {
        {
            const Program_Build build = Build_Of(version);
            Variants_Select(build);
            const quint32 seed = Base_Seed() ^ quint32(version * 104729) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
            SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware "
                                            << version << ", seed " << seed);
            Controller_Read(version, seed);
            std::set<int> carried(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
            const QString path = Save(QStringLiteral("generated.cfg"));
            const QByteArray file = Saved_Bytes(path);
            ASSERT_FALSE(file.isEmpty());
            const Config_Class read_config = Config_Object;
            // The file the program wrote opens again; the ends are tried on it.
            {
                Car_File_Data data;
                const Car_File_Result result = CFG_File_Read_All(path, data, {true, false});
                Config_Object = read_config;
                if (result != Car_File_Result::Done) {
                    ADD_FAILURE() << "the file the program wrote is refused: " << Car_File_Error.toStdString();
                    continue;
                }
            }
            for (const Form_End &form : Forms) {
                if (!carried.count(form.id))
                    continue;
                // The file of a build holds only that build's keys.
                if (!file.contains(QByteArray(form.key) + ' '))
                    continue;
                const auto [lo, hi] = Ends_Of(form);
                for (const auto &[value, refused] :
                     {std::pair{lo, false}, std::pair{hi, false}, std::pair{lo - form.step, true}, std::pair{hi + form.step, true}}) {
                    SCOPED_TRACE(testing::Message() << form.key << ' ' << value);
                    const QString one = dir.filePath(QStringLiteral("one.cfg"));
                    QFile::remove(one);
                    QFile out(one);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    QByteArray changed = Replace_Value(file, form.key, QByteArray::number(value));
                    // Without the group switch the blow-off period goes per cylinder: another count
                    // keeps the file's byte per cylinder (1080 of eight cylinders is 270 a cylinder of
                    // four, past its byte: the file is then rightly refused at the period).
                    if (form.id == 70 && !read_config.Blow_Off_Full_Group_ON && read_config.Inject_Num > 0)
                        changed = Replace_Value(changed, "Blow_Off_Gas_Period",
                                                QByteArray::number(read_config.Blow_Off_Gas_Period / read_config.Inject_Num
                                                                   * qMax<qint64>(value, 0)));
                    out.write(changed);
                    out.close();
                    Config_Object = read_config;
                    Car_File_Data data;
                    const Car_File_Result result = CFG_File_Read_All(one, data, {true, false});
                    if (refused) {
                        EXPECT_NE(result, Car_File_Result::Done) << "one past an end was read";
                        EXPECT_TRUE(Car_File_Error.contains(QLatin1String(form.key) + QLatin1Char(' ')))
                            << Car_File_Error.toStdString();
                    } else {
                        EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
                    }
                }
            }
            Config_Object = read_config;
        }
    }
    EXPECT_TRUE(firmware_levels::Walked_Every_Class(Group(), Drawn()));
}

namespace {

// A numeric field of the configuration as a number, and set from one (a byte or word field its low bits).
std::optional<qint64> Field_Number(const Config_Class &c, const Config_Field &f)
{
    return std::visit(
        [&c](auto m) -> std::optional<qint64> {
            using V = std::remove_cvref_t<decltype(c.*m)>;
            if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, QString>)
                return std::nullopt;
            else
                return qint64(c.*m);
        },
        f.member);
}

void Field_Set(Config_Class &c, const Config_Field &f, qint64 value)
{
    std::visit(
        [&c, value](auto m) {
            using V = std::remove_cvref_t<decltype(c.*m)>;
            if constexpr (!std::is_same_v<V, bool> && !std::is_same_v<V, QString>)
                c.*m = V(value);
        },
        f.member);
}

// Two bytes of a parameter as the encoder gives them (a word high byte first) decoded into c.
void Decode_Sent(Config_Class &c, int id, quint8 b1, quint8 b2)
{
    const bool low_first = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
    Param_Decode_Bytes_Into(c, id, low_first ? b2 : b1, low_first ? b1 : b2);
}

// The number of field f that a value is sent as by parameter id, read back; the other fields as
// `base` holds them.
std::optional<qint64> Sent_As(const Config_Class &base, Config_Class &sent, Config_Class &back, const Config_Field &f,
                              int id, qint64 value)
{
    (void)base;   // `sent` holds base's other fields (an encoder's side effects on them aside)
    Field_Set(sent, f, value);
    quint8 b1 = 0, b2 = 0;
    if (!Param_Encode_Bytes_Of(sent, id, b1, b2))
        return std::nullopt;
    Decode_Sent(back, id, b1, b2);
    return Field_Number(back, f);
}

// The numbers of field f that parameter id carries: the readings of its codes (each byte swept
// whole beside the other's ends and its byte of `base`) that its encoder sends as themselves, the
// other fields as `base` holds them. Sorted.
std::vector<qint64> Carried_Numbers(const Config_Class &base, const Config_Field &f, int id, quint16 base_word)
{
    std::set<qint64> readings;
    Config_Class scratch = base;
    const quint8 fixed[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, quint8(base_word >> 8), quint8(base_word)};
    for (int swept = 0; swept < 2; ++swept)
        for (const quint8 other : fixed)
            for (int b = 0; b < 256; ++b) {
                Decode_Sent(scratch, id, swept == 0 ? quint8(b) : other, swept == 0 ? other : quint8(b));
                if (const auto v = Field_Number(scratch, f))
                    readings.insert(*v);
            }
    std::vector<qint64> carried;
    Config_Class sent = base, back = base;
    for (const qint64 r : readings)
        if (Sent_As(base, sent, back, f, id, r) == r)
            carried.push_back(r);
    return carried;
}

// The ends of a form's numbers: its lowest and highest, and the two sides of a gap that no number
// sent lands in (the RPMs between 0, the period of none, and 457, the longest period's: 1 .. 456 go
// as 457). Each with the number one past it, outside the form. `sent_as` gives the number a value
// is sent as (read back); `numbers` are sorted readings of the form, maybe not all of them.
std::vector<std::pair<qint64, qint64>> Form_Ends(const std::vector<qint64> &n,
                                                 const std::function<std::optional<qint64>(qint64)> &sent_as)
{
    std::vector<std::pair<qint64, qint64>> ends;
    if (n.empty())
        return ends;
    // The outer ends as far as the encoder sends numbers as themselves (the sweep may miss codes).
    qint64 lo = n.front(), hi = n.back();
    for (int k = 0; k < 4096 && sent_as(lo - 1) == lo - 1; ++k)
        --lo;
    for (int k = 0; k < 4096 && sent_as(hi + 1) == hi + 1; ++k)
        ++hi;
    ends.push_back({lo, lo - 1});
    ends.push_back({hi, hi + 1});
    for (size_t i = 0; i + 1 < n.size(); ++i) {
        const qint64 a = n[i], b = n[i + 1];
        // A gap many times wider than the grid's steps beside it.
        const qint64 before = i > 0 ? a - n[i - 1] : 1, after = i + 2 < n.size() ? n[i + 2] - b : 1;
        if (b - a < 3 || b - a <= 4 * std::max(before, after))
            continue;
        bool gap = true;
        for (const qint64 v : {a + 1, (a + b) / 2, b - 1}) {
            const std::optional<qint64> r = sent_as(v);
            gap = gap && r && (*r <= a || *r >= b);
        }
        if (gap) {
            ends.push_back({a, a + 1});
            ends.push_back({b, b - 1});
        }
    }
    return ends;
}

} // namespace

// Every number of the file that one parameter of the level reads from its bytes, one past an end of
// what its wire form carries, found from the form itself (its codes read back and sent again): the
// file is refused naming the key, also one past either side of a gap in the form (456 rpm, which
// went out as 457). The rest of the file is the generated controller's. Each run tries every
// level of the family group in one build and half the fields on each (ORVIX_ROUND_TRIP_SEED draws
// others).
TEST_P(GeneratedCarFileEnds, EveryNumberOnePastAnEndOfItsWireFormIsRefusedNamingTheKey)
{
    const model_test::Shipped_Temp_Tables tables;
    firmware_levels::Walked().clear();
    int tried = 0;
    for (const Program_Build build : Builds) {
        Variants_Select(build);
        for (const firmware_levels::Firmware &version : Drawn()) {
            // Each level in one build a run, the build by the seed (the keys of the two differ little).
            if ((Base_Seed() + quint32(version)) % 2 != (build == Program_Build::B5_12 ? 1u : 0u))
                continue;
            const quint32 seed = Base_Seed() ^ quint32(version * 7727) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
            SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware "
                                            << version << ", seed " << seed);
            const std::map<int, quint16> words = Controller_Read(version, seed);
            const QString path = Save(QStringLiteral("generated.cfg"));
            const QByteArray file = Saved_Bytes(path);
            ASSERT_FALSE(file.isEmpty());
            const Config_Class read_config = Config_Object;
            // The parameters of the level's block that read each field.
            std::map<std::string, std::vector<int>> readers;
            for (int i = 0; i < Param_ID_List.Count; ++i) {
                const int id = Param_ID_List.Ids[i + 1];
                const Config_Class first = Decoded_Word(id, 0x0000);
                std::set<std::string> read;
                for (const quint16 w : {0xFFFF, 0x1234, 0xA55A, 0x5AA5, 0x0001, 0x0100}) {
                    const Config_Class other = Decoded_Word(id, w);
                    for (const Config_Field &field : CFG_Field_Table())
                        std::visit([&](auto m) { if (!(first.*m == other.*m)) read.insert(field.name); }, field.member);
                }
                for (const std::string &name : read)
                    readers[name].push_back(id);
            }
            int index = 0;
            for (const Config_Field &field : CFG_Field_Table()) {
                // Every other field a level, which half by the seed: each field meets half the levels.
                if ((Base_Seed() / 2 + quint32(version) + quint32(index++)) % 2 != 0)
                    continue;
                const auto it = readers.find(field.name);
                // The cylinder count has ends of its own (the level's edit), tried above.
                const std::string name = field.name;
                if (!field.has_key || it == readers.end() || it->second.size() != 1 || !Field_Number(read_config, field)
                    || name == "Inject_Num")
                    continue;
                if (!file.contains(QByteArray("\n") + field.name + ' ') && !file.startsWith(QByteArray(field.name) + ' '))
                    continue;
                const int id = it->second.front();
                const std::vector<qint64> numbers = Carried_Numbers(read_config, field, id, words.count(id) ? words.at(id) : 0);
                // A field its encoder sets whatever the file holds (one number only) has no ends.
                if (numbers.size() < 2)
                    continue;
                Config_Class sent = read_config, back = read_config;
                const auto sent_as = [&](qint64 v) { return Sent_As(read_config, sent, back, field, id, v); };
                // (The ends themselves are read in the test above for the keys it lists, and in the round
                // trips wherever a controller holds them.)
                for (const auto &end : Form_Ends(numbers, sent_as)) {
                    const qint64 past = end.second;
                    SCOPED_TRACE(testing::Message() << field.name << ' ' << past << ", one past " << end.first
                                                    << " (parameter " << id << ")");
                    ++tried;
                    const QString one = dir.filePath(QStringLiteral("one.cfg"));
                    QFile::remove(one);
                    QFile out(one);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(Replace_Value(file, field.name, QByteArray::number(past)));
                    out.close();
                    Config_Object = read_config;
                    Car_File_Data data;
                    const Car_File_Result result = CFG_File_Read_All(one, data, {true, false});
                    EXPECT_NE(result, Car_File_Result::Done) << "one past an end was read";
                    // A field other values' forms follow (the pressures the 1-bar reading, the
                    // accelerator the injection period) may damage one of those first.
                    const bool followed = name == "Pressure_1_Bar" || name == "Inject_Period";
                    EXPECT_TRUE(followed || Car_File_Error.contains(QLatin1String(field.name) + QLatin1Char(' ')))
                        << Car_File_Error.toStdString();
                }
            }
            Config_Object = read_config;
        }
    }
    EXPECT_GT(tried, 0);
    EXPECT_TRUE(firmware_levels::Walked_Every_Class(Group(), Drawn()));
}

namespace {

// The file with the value of `key` replaced, written to `path`.
void Write_Changed(const QString &path, const QByteArray &file, const char *key, const QByteArray &value)
{
    QFile::remove(path);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Replace_Value(file, key, value));
}

// The keys of a file's lines whose values are whole decimal numbers, in the file's order.
std::vector<QByteArray> Number_Keys(const QByteArray &file)
{
    std::vector<QByteArray> keys;
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray key = line.left(29).trimmed();
        qint64 value = 0;
        if (!key.isEmpty() && File_Value(line + '\n', key.constData(), value))
            keys.push_back(key);
    }
    return keys;
}

} // namespace

// Every number of a file the program wrote, set to a value that does not parse (another form, a
// fraction, an exponent, beyond 32 bits, empty), refuses the file naming its key: nothing of it is
// read, where before the field kept what it held (another car's value went out, the file reported
// as opened). The keys the reader does not take here keep their own rules: the work counters and the
// car ID (set before they are read), the software sensor's bytes (read only on a switch to it), the
// curve points (no diagram here).
TEST_P(GeneratedCarFileEnds, EveryNumberThatDoesNotParseRefusesTheFileNamingItsKey)
{
    const QByteArray bad[] = {"abc", "1500abc", "1e3", "", "99999999999", "4.5", "$1F", "0x10", "--1", "1 2", "+", "-4294967296"};
    int tried = 0;
    for (const firmware_levels::Firmware &version : Drawn()) {
        const Program_Build build = Build_Of(version);
        Variants_Select(build);
        const quint32 seed = Base_Seed() ^ quint32(version * 6151) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
        SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware " << version
                                        << ", seed " << seed);
        Controller_Read(version, seed);
        const QString path = Save(QStringLiteral("generated.cfg"));
        const QByteArray file = Saved_Bytes(path);
        ASSERT_FALSE(file.isEmpty());
        const Config_Class read_config = Config_Object;
        Generator pick(seed);
        for (const QByteArray &key : Number_Keys(file)) {
            if (key == "Car_ID" || key.startsWith("Work_") || key.startsWith("SoftWare_") || key.startsWith("FAC_"))
                continue;
            const QByteArray value = bad[pick.Below(int(std::size(bad)))];
            SCOPED_TRACE(testing::Message() << key.constData() << " \"" << value.constData() << '"');
            ++tried;
            const QString one = dir.filePath(QStringLiteral("one.cfg"));
            Write_Changed(one, file, key.constData(), value);
            Config_Object = read_config;
            Car_File_Data data;
            const Car_File_Result result = CFG_File_Read_All(one, data, {true, false});
            EXPECT_EQ(result, Car_File_Result::Damaged);
            EXPECT_TRUE(Car_File_Error.contains(QLatin1String(key) + QLatin1Char(' '))) << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.Inject_Num, read_config.Inject_Num);
        }
        Config_Object = read_config;
    }
    EXPECT_GT(tried, 0);
}

// Every number of a field whose wire form is sent divided and read multiplied (its readings evenly
// spaced more than 1 apart: a halved threshold, pulse or support, a period per cylinder), set between
// two readings, refuses the file naming its key, and the readings themselves are read. Before, such
// a value opened and went out as the reading below it (RPM_Sensitiv 15 of the voltage source as 14,
// while 511 of the pulse, past its last reading, was refused). The forms are found from the level's
// codes read back and sent again; forms whose readings are uneven (an RPM's period, a temperature's
// table) take a value between two as the nearer and are left to the other checks.
TEST_P(GeneratedCarFileEnds, EveryNumberBetweenTwoReadingsOfAnEvenlySpacedFormIsRefusedNamingTheKey)
{
    const model_test::Shipped_Temp_Tables tables;
    int tried = 0;
    for (const firmware_levels::Firmware &version : Drawn()) {
        const Program_Build build = Build_Of(version);
        Variants_Select(build);
        const quint32 seed = Base_Seed() ^ quint32(version * 3571) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
        SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware " << version
                                        << ", seed " << seed);
        Generator pick(seed);
        // Where the level reads it, the threshold in the voltage source's form (its halved word), the
        // blow-off period per cylinder.
        std::map<int, quint16> kept;
        if (pick.Coin())
            kept[128] = quint16(0x2000 | pick.Below(1024));
        kept[170] = quint16(pick.Next() & ~0x4000u);   // the full group off
        const std::map<int, quint16> words = Controller_Read(version, seed, kept);
        const QString path = Save(QStringLiteral("generated.cfg"));
        const QByteArray file = Saved_Bytes(path);
        ASSERT_FALSE(file.isEmpty());
        const Config_Class read_config = Config_Object;
        std::map<std::string, std::vector<int>> readers;
        for (int i = 0; i < Param_ID_List.Count; ++i) {
            const int id = Param_ID_List.Ids[i + 1];
            const Config_Class first = Decoded_Word(id, 0x0000);
            for (const quint16 w : {0xFFFF, 0x1234, 0xA55A, 0x5AA5, 0x0001, 0x0100})
                for (const Config_Field &field : CFG_Field_Table())
                    std::visit([&](auto m) {
                        if (!(first.*m == Decoded_Word(id, w).*m) && std::find(readers[field.name].begin(), readers[field.name].end(), id) == readers[field.name].end())
                            readers[field.name].push_back(id);
                    }, field.member);
        }
        for (const Config_Field &field : CFG_Field_Table()) {
            const auto it = readers.find(field.name);
            if (!field.has_key || it == readers.end() || it->second.size() != 1 || !Field_Number(read_config, field))
                continue;
            if (!file.contains(QByteArray("\n") + field.name + ' '))
                continue;
            const int id = it->second.front();
            const std::vector<qint64> numbers = Carried_Numbers(read_config, field, id, words.count(id) ? words.at(id) : 0);
            if (numbers.size() < 3)
                continue;
            const qint64 spacing = numbers[1] - numbers[0];
            bool even = spacing > 1;
            for (size_t i = 1; even && i < numbers.size(); ++i)
                even = numbers[i] - numbers[i - 1] == spacing;
            if (!even)
                continue;
            const qint64 reading = numbers[size_t(pick.Below(int(numbers.size()) - 1))];
            for (const auto &[value, refused] : {std::pair{reading, false}, std::pair{reading + 1, true},
                                                 std::pair{reading + spacing - 1, true}}) {
                SCOPED_TRACE(testing::Message() << field.name << ' ' << value << " (readings " << spacing
                                                << " apart, parameter " << id << ")");
                ++tried;
                const QString one = dir.filePath(QStringLiteral("one.cfg"));
                Write_Changed(one, file, field.name, QByteArray::number(value));
                Config_Object = read_config;
                Car_File_Data data;
                const Car_File_Result result = CFG_File_Read_All(one, data, {true, false});
                if (refused) {
                    EXPECT_EQ(result, Car_File_Result::Damaged) << "a value between two readings was read";
                    EXPECT_TRUE(Car_File_Error.contains(QLatin1String(field.name) + QLatin1Char(' ')))
                        << Car_File_Error.toStdString();
                } else {
                    EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
                }
            }
        }
        Config_Object = read_config;
    }
    EXPECT_GT(tried, 0);
}

// A controller holding RPM periods beyond 8000 rpm (below 3750: every one reads as 8000, the end of
// every RPM range), the file the program saved of it, opened on it: each RPM word goes out as the
// period of 8000 (0E A6), the file's value, and every other parameter as read. Before, the
// controller's bytes went back (00 FF, 117,647 rpm, for "GP_RPM_Petrol 8000").
TEST_P(GeneratedCarFileEnds, AFilesRpmGoesOutAsItsOwnPeriodWhereTheControllerHoldsOneBeyondTheRange)
{
    const model_test::Shipped_Temp_Tables tables;
    int tried = 0;
    for (const firmware_levels::Firmware &version : Drawn()) {
        const Program_Build build = Build_Of(version);
        Variants_Select(build);
        const quint32 seed = Base_Seed() ^ quint32(version * 2741) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
        SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware " << version
                                        << ", seed " << seed);
        Generator pick(seed);
        const quint16 ends[] = {0x0001, 0x00FF, 0x01FF, 0x0EA5};
        std::map<int, quint16> kept;
        const std::map<int, QByteArray> keys = {{67, "PG_RPM"},           {130, "GP_RPM_Petrol"},
                                                {131, "GP_RPM_Gas"},      {132, "SaveMap_RPM_From"},
                                                {133, "SaveMap_RPM_To"},  {166, "GP_RPM_Petrol_Idle"},
                                                {168, "Enrichment_Petrol_RPM"}, {182, "GLS_CNP_RPM"}};
        for (const auto &[id, key] : keys)
            kept[id] = pick.Coin() ? ends[pick.Below(int(std::size(ends)))] : quint16(pick.In(1, 3749));
        Controller_Read(version, seed, kept);
        const std::map<int, quint16> before = Sent_Words();
        const QString path = Save(QStringLiteral("generated.cfg"));
        const Config_Class read_config = Config_Object;
        const QByteArray file = Saved_Bytes(path);
        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, {true, false}), Car_File_Result::Done) << Car_File_Error.toStdString();
        const std::map<int, quint16> after = Sent_Words();
        for (const auto &[id, w] : before) {
            // The enrichment's word holds a pressure drop while the enrichment by pressure is on; a key
            // the build's file does not carry (GLS_CNP_RPM before 5.20) leaves the controller's bytes.
            const bool rpm = keys.count(id) && !(id == 168 && FW_Level_80() && read_config.CFG_PI_Extra_ON)
                             && file.contains("\n" + keys.at(id) + ' ');
            ++tried;
            EXPECT_EQ(Hex4(after.at(id)), rpm ? Hex4(0x0EA6) : Hex4(w)) << "parameter " << id << ", read " << Hex4(w);
        }
        Config_Object = read_config;
    }
    EXPECT_GT(tried, 0);
}

// The fields the block of the identification in force reads from its bytes, a list's items too.
std::set<std::string> Fields_Read_With_Items()
{
    std::set<std::string> read = Fields_Read_By_Block();
    for (int i = 0; i < Param_ID_List.Count; ++i) {
        const int id = Param_ID_List.Ids[i + 1];
        const Config_Class first = Decoded_Word(id, 0x0000), item = Decoded_Word(id, 0x0101);
        for (const Config_Field &f : CFG_Field_Table())
            std::visit([&](auto m) { if (!(first.*m == item.*m)) read.insert(f.name); }, f.member);
    }
    return read;
}

// Whether the block of the identification in force reads a list's item into the text field `f`.
bool Item_Read(const Config_Field &f)
{
    const auto m = std::get<QString Config_Class::*>(f.member);
    for (int i = 0; i < Param_ID_List.Count; ++i)
        if (const int id = Param_ID_List.Ids[i + 1]; Decoded_Word(id, 0x0000).*m != Decoded_Word(id, 0x0101).*m)
            return true;
    return false;
}

// The file of each level opened with a controller of each other level: the parameters the file's
// level does not carry keep the connected controller's values, and a cylinder count the target
// cannot take is told (the file is not read). A number the file's level never read, which the file
// holds only as the program held it, refuses nothing where the target reads it: put beyond the
// target's ends, the file opens and sends the same.
TEST_F(GeneratedCarFiles, AFileOfOneLevelOpenedOnAnotherChangesOnlyWhatBothCarry)
{
    const model_test::Shipped_Temp_Tables tables;
    const std::vector<firmware_levels::Firmware> versions = firmware_levels::Versions();
    for (const Program_Build build : Builds) {
        Variants_Select(build);
        for (std::size_t k = 0; k < versions.size(); ++k) {
            const firmware_levels::Firmware from = versions[k];
            const quint32 seed = Base_Seed() ^ quint32(from * 15485863) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
            // The targets: the next version of the table and three drawn by the seed (every version
            // is a target; another seed, other pairs).
            std::set<firmware_levels::Firmware> targets{versions[(k + 1) % versions.size()]};
            Generator pick(seed);
            while (targets.size() < 4)
                if (const firmware_levels::Firmware to = versions[size_t(pick.Below(int(versions.size())))]; !(to == from))
                    targets.insert(to);
            Controller_Read(from, seed);
            const std::set<int> from_list(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
            const std::set<std::string> from_fields = Fields_Read_By_Block();
            const Config_Field *const items[] = {CFG_Field_Find("RPM_Source"), CFG_Field_Find("Liambda_Type")};
            const std::array<bool, 2> from_items = {Item_Read(*items[0]), Item_Read(*items[1])};
            const int cylinders = Config_Object.Inject_Num;
            const QString path = Save(QStringLiteral("level%1.cfg").arg(from.version));
            const QByteArray file = Saved_Bytes(path);
            const Config_Class file_config = Config_Object;
            bool unread_tried = false;
            for (const firmware_levels::Firmware &to : targets) {
                SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", file of "
                                                << from << " (seed " << seed << ", " << cylinders
                                                << " cylinders) opened on " << to);
                Controller_Read(to, seed + quint32(to));
                const Config_Class controller = Config_Object;
                const std::set<std::string> to_fields = Fields_Read_By_Block();
                const std::array<bool, 2> to_items = {Item_Read(*items[0]), Item_Read(*items[1])};
                const std::map<int, quint16> before = Sent_Words();
                const bool takes = cylinders >= FW_Ident.FW_Cylinders_Min && cylinders <= FW_Ident.FW_Cylinders_Max;
                // The file as saved; where it was read, the file again with each number that the target
                // reads but the file's level never read put one step past the target's ends: the file
                // holds for it only what the program held, which keeps the controller's bytes, so the
                // file opens and sends what it sent before (on the first target that reads one).
                const QByteArray unread_beyond = unread_tried ? QByteArray() : Unread_Numbers_Beyond(file, to_fields, from_fields);
                std::optional<std::map<int, quint16>> sent;
                for (const bool moved : {false, true}) {
                    if (moved && (!sent || unread_beyond.isEmpty()))
                        break;
                    unread_tried = unread_tried || moved;
                    SCOPED_TRACE(moved ? "the numbers the file's level never read put beyond the target's ends"
                                       : "the file as saved");
                    const QByteArray &bytes = moved ? unread_beyond : file;
                    QString at = path;
                    if (moved) {
                        at = dir.filePath(QStringLiteral("unread_beyond.cfg"));
                        QFile out(at);
                        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        out.write(bytes);
                        out.close();
                        Config_Object = controller;
                    }
                    Car_File_Data data;
                    const Car_File_Result result = CFG_File_Read_All(at, data, {true, false});
                    if (!takes) {
                        EXPECT_NE(result, Car_File_Result::Done) << "a count the target cannot take was taken";
                        EXPECT_TRUE(Car_File_Error.contains(QLatin1String("Inject_Num"))) << Car_File_Error.toStdString();
                        continue;
                    }
                    // A value the target's wire form cannot carry is told, naming its key, and nothing is
                    // read: the keys expected are those of the file whose numbers lie beyond the target's
                    // ends. A number the file's level never read holds only what the program held: where
                    // the target reads it the reader leaves it (the controller's bytes stay, checked
                    // below); where neither level reads it, a parameter sent beside another may still
                    // carry it, and a refusal may name it.
                    std::set<std::string> beyond, named_too;
                    for (const Form_End &form : Forms) {
                        qint64 value = 0;
                        if (form.id == 70 || !File_Value(bytes, form.key, value))
                            continue;
                        const auto [lo, hi] = Ends_Of(form);
                        if (value >= lo && value <= hi)
                            continue;
                        if (from_fields.count(form.key))
                            beyond.insert(form.key);
                        else if (!to_fields.count(form.key))
                            named_too.insert(form.key);
                    }
                    // The numbers whose form the level or another key of the file chooses: the rich count
                    // (a byte below level 63), the enrichment's RPM (a pressure drop from level 80 while the
                    // enrichment by pressure is on).
                    // The count's form follows the level alone; which of the two enrichment keys the
                    // reader takes follows the switch the file and the target hold, so a refusal may name
                    // either where one of them is not carried.
                    qint64 value = 0;
                    if (Param_Reply_Index(163) >= 0 && File_Value(bytes, "Inject_Corr_Count", value)
                        && !Carried_By_Level(163, &Config_Class::Inject_Corr_Count, value, Config_Object.CFG_PI_Extra_ON))
                        beyond.insert("Inject_Corr_Count");
                    // (The drop goes by the file's one-bar reading, which goes out with it.)
                    for (const char *key : {"Enrichment_Petrol_RPM", "CFG_PI_Extra_Vacuum"})
                        for (const bool extra : {false, true})
                            if (Param_Reply_Index(168) >= 0 && File_Value(bytes, key, value)
                                && !Carried_By_Level(168, &Config_Class::Enrichment_Petrol_RPM, value, extra, File_One_Bar(bytes)))
                                named_too.insert({"Enrichment_Petrol_RPM", "CFG_PI_Extra_Vacuum"});
                    if (result == Car_File_Result::Damaged) {
                        EXPECT_TRUE(Car_File_Error.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")))) << Car_File_Error.toStdString();
                        std::set<std::string> expected = beyond;
                        expected.insert(named_too.begin(), named_too.end());
                        const bool named = std::any_of(expected.begin(), expected.end(), [](const std::string &key) {
                            return Car_File_Error.contains(QString::fromStdString(key) + QLatin1Char(' '));
                        });
                        EXPECT_TRUE(named)
                            << "refused without naming a key beyond the target's ends: "
                                           << Car_File_Error.toStdString();
                        continue;
                    }
                    EXPECT_TRUE(beyond.empty()) << "read, though it holds " << *beyond.begin() << " beyond the target's ends";
                    ASSERT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
                    const std::map<int, quint16> after = Sent_Words();
                    if (sent) {
                        std::ostringstream other;
                        for (const auto &[id, w] : after)
                            if (sent->at(id) != w)
                                other << "parameter " << id << ": " << Hex4(sent->at(id)) << " -> " << Hex4(w) << "\n";
                        EXPECT_EQ(other.str(), "") << "sent other than the file as saved";
                        continue;
                    }
                    sent = after;
                    std::ostringstream changed;
                    // A field the file's level carries in another parameter goes out as the file holds it: the
                    // injector ratios (146 and 149 from level 87, the second bytes of 147, 148, 150 and 151 from
                    // level 72 below it) and the injector lock (174 from level 87, 153 below it). Only the
                    // fields the file's level does not carry keep the controller's bytes.
                    for (const auto &[id, w] : before)
                        if (!from_list.count(id) && id != 95 && after.at(id) != w)
                            if (const std::string apart = Fields_Apart(id, w, after.at(id), from_fields); !apart.empty())
                                changed << "parameter " << id << ": " << Hex4(w) << " -> " << Hex4(after.at(id)) << " (" << apart
                                        << " )\n";
                    EXPECT_EQ(changed.str(), "") << "parameters the file's level does not carry";
                    // A list's item the file names where both levels read it goes out as named (the RPM
                    // prescaler, the lambda type); before, neither level was found to read it, and the
                    // controller's stayed.
                    for (std::size_t i = 0; i < 2; ++i) {
                        const auto m = std::get<QString Config_Class::*>(items[i]->member);
                        const QStringList &list = i == 0 ? RPM_Divider_Names : LS_Type_Names;
                        if (from_items[i] && to_items[i] && list.mid(1).contains(file_config.*m))
                            EXPECT_EQ((Config_Object.*m).toStdString(), (file_config.*m).toStdString()) << items[i]->name;
                    }
                }
            }
        }
    }
}

// The file of a firmware told apart by its date from the same version dated later (an x.80 dated
// before 2016.11.16, whose list has no 178; an x.84 before 2019.11.06, whose 87 carries no
// vaporiser-temperature break), opened on that later one: what the file's controller did not read holds in the file only what the program held (here a value beyond
// every end), which is not the file's value. It keeps the connected controller's bytes, and the file
// opens. Before, the file's firmware was judged with the connected controller's date: the same
// version read the same, the OBD vacuum went out in 178 or refused the file naming its key.
TEST_F(GeneratedCarFiles, WhatTheFilesFirmwareDidNotReadByItsDateKeepsTheControllersBytes)
{
    const model_test::Shipped_Temp_Tables tables;
    using firmware_levels::Firmware;
    int tried = 0;
    std::set<int> lacked_by_date;   // the parameters of the later date the file's list lacks
    for (const Firmware &from : firmware_levels::Versions()) {
        const Firmware to(from.version, from.name, firmware_levels::Date());
        if (firmware_levels::Class_Of(to) == firmware_levels::Class_Of(from))
            continue;
        const Program_Build build = Build_Of(from);
        Variants_Select(build);
        const quint32 seed =
            Base_Seed() ^ quint32(from * 7867) ^ QString::fromStdString(from.date).remove(QLatin1Char('.')).toUInt();
        SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", file of " << from
                                        << " opened on " << to << " (seed " << seed << ")");
        Controller_Read(to, seed + 1);
        const std::set<std::string> to_fields = Fields_Read_With_Items();
        const Config_Class to_config = Config_Object;
        Controller_Read(from, seed);
        const std::set<int> from_list(Param_ID_List.Ids + 1, Param_ID_List.Ids + 1 + Param_ID_List.Count);
        // What the file's firmware reads as its controller stands and as the target's does (a switch
        // can make a parameter read a field).
        std::set<std::string> from_fields = Fields_Read_With_Items();
        {
            const Config_Class own = Config_Object;
            Config_Object = to_config;
            Config_Object.Program_Date = own.Program_Date;
            const std::set<std::string> as_target = Fields_Read_With_Items();
            from_fields.insert(as_target.begin(), as_target.end());
            Config_Object = own;
        }
        // What the program held where the file's controller read nothing: a switch turned, a number
        // beyond every end.
        for (const Config_Field &f : CFG_Field_Table())
            if (f.has_key && to_fields.count(f.name) && !from_fields.count(f.name))
                std::visit([](auto m) {
                    using V = std::remove_cvref_t<decltype(Config_Object.*m)>;
                    if constexpr (std::is_same_v<V, bool>)
                        Config_Object.*m = !(Config_Object.*m);
                    else if constexpr (!std::is_same_v<V, QString>)
                        Config_Object.*m = V(29999);
                }, f.member);
        const QString path = Save(QStringLiteral("dated.cfg"));
        const Config_Class file_config = Config_Object;
        Controller_Read(to, seed + 1);
        const std::map<int, quint16> before = Sent_Words();
        Car_File_Data data;
        if (CFG_File_Read_All(path, data, {true, false}) != Car_File_Result::Done) {
            ADD_FAILURE() << "the file is refused: " << Car_File_Error.toStdString();
            continue;
        }
        ++tried;
        // What both read and the file carries holds the file's value.
        const QByteArray file = Saved_Bytes(path);
        for (const Config_Field &f : CFG_Field_Table())
            if (f.has_key && to_fields.count(f.name) && from_fields.count(f.name)
                && file.contains("\n" + QByteArray(f.name) + ' '))
                std::visit([&](auto m) {
                    if (!(Config_Object.*m == file_config.*m))
                        ADD_FAILURE() << f.name << " is not held as the file holds it";
                }, f.member);
        const std::map<int, quint16> after = Sent_Words();
        for (const auto &[id, w] : before) {
            if (!from_list.count(id))
                lacked_by_date.insert(id);
            // (A value the file's controller read goes out as the file's value: its own period for an
            // RPM read beyond the range, bytes only.)
            if (id != 95 && after.at(id) != w)
                if (const std::string apart = Fields_Apart(id, w, after.at(id), from_fields);
                    !apart.empty() && !(from_list.count(id) && apart == " bytes only"))
                    ADD_FAILURE() << "parameter " << id << ": " << Hex4(w) << " -> " << Hex4(after.at(id)) << " ("
                                  << apart << " )";
        }
    }
    EXPECT_GT(tried, 0);
    EXPECT_TRUE(lacked_by_date.count(178)) << "no file of a firmware dated without 178 was opened";
}

} // namespace

namespace {
INSTANTIATE_TEST_SUITE_P(Family1a, GeneratedCarFileEnds, ::testing::Values(10));
INSTANTIATE_TEST_SUITE_P(Family1b, GeneratedCarFileEnds, ::testing::Values(11));
INSTANTIATE_TEST_SUITE_P(Family1c, GeneratedCarFileEnds, ::testing::Values(12));
INSTANTIATE_TEST_SUITE_P(Family3a, GeneratedCarFileEnds, ::testing::Values(30));
INSTANTIATE_TEST_SUITE_P(Family3b, GeneratedCarFileEnds, ::testing::Values(31));
INSTANTIATE_TEST_SUITE_P(Family3c, GeneratedCarFileEnds, ::testing::Values(32));
INSTANTIATE_TEST_SUITE_P(Family5a, GeneratedCarFileEnds, ::testing::Values(50));
INSTANTIATE_TEST_SUITE_P(Family5b, GeneratedCarFileEnds, ::testing::Values(51));
INSTANTIATE_TEST_SUITE_P(Family5c, GeneratedCarFileEnds, ::testing::Values(52));
INSTANTIATE_TEST_SUITE_P(Family6a, GeneratedCarFileEnds, ::testing::Values(60));
INSTANTIATE_TEST_SUITE_P(Family6b, GeneratedCarFileEnds, ::testing::Values(61));
INSTANTIATE_TEST_SUITE_P(Family6c, GeneratedCarFileEnds, ::testing::Values(62));
} // namespace

namespace {

// The file of each class of the variant family opened on each other class of it: the enrichment's
// word (168) carries the file's RPM, or its pressure drop from level 80 while the enrichment by
// pressure is on (the file's switch where its level has it, else the controller's), a drop by the
// file's one-bar reading, which goes out with it. The file is refused naming the enrichment's key
// only where that word cannot carry the file's value as itself (a value within a step of a coarse
// reading may go as that reading). The files hold an RPM and a high one-bar reading, the targets a
// low one and the enrichment by pressure on: an RPM of a file of a level below 80 becomes a drop the
// file's reading cannot give. (Each part of the variant family's suite opens its third of the files
// on every other class.)
TEST_P(GeneratedCarFileEnds, AVariantFileOnAnotherVariantLevelIsRefusedAtTheEnrichmentOnlyWhereItsWordCannotCarryIt)
{
    if (Group() != 1)
        GTEST_SKIP() << "the variant family's suite opens the variant's files";
    const model_test::Shipped_Temp_Tables tables;
    Variants_Select(Program_Build::B5_20);
    // (The word's forms follow the version alone: one class of each version.)
    std::vector<firmware_levels::Firmware> family;
    for (const firmware_levels::Firmware &f : firmware_levels::Versions())
        if (f.version / 100 == 1
            && std::none_of(family.begin(), family.end(), [&f](const firmware_levels::Firmware &g) { return g.version == f.version; }))
            family.push_back(f);
    ASSERT_GT(family.size(), 1u);
    // Each class's file, with the enrichment's value and switch it holds.
    struct Saved
    {
        QString path;
        QByteArray bytes;
        bool level_80 = false;
        quint32 seed = 0;
    };
    std::vector<Saved> files(family.size());
    for (std::size_t k = 0; k < family.size(); ++k) {
        // (This part's third of the files.)
        if (int(k % 3) != GetParam() % 10)
            continue;
        const quint32 seed = Base_Seed() ^ quint32(family[k] * 2654435761u);
        // A high one-bar reading (drops of at most 144 kPa) and an enrichment RPM of 1092.
        Controller_Read(family[k], seed, {{90, 0x0FFF}, {168, 0x6B50}});
        const QString path = Save(QStringLiteral("variant%1.cfg").arg(family[k].version));
        files[k] = {path, Saved_Bytes(path), FW_Level_80(), seed};
    }
    int pairs = 0, opened = 0, named_pairs = 0;
    for (std::size_t t = 0; t < family.size(); ++t) {
        const firmware_levels::Firmware &to = family[t];
        // A low one-bar reading (drops of up to 2312 kPa) and the enrichment by pressure on.
        Controller_Read(to, Base_Seed() + quint32(to), {{90, 0x00FF}, {86, 0x4000}});
        const Config_Class target = Config_Object;
        for (std::size_t k = 0; k < family.size(); ++k) {
            const Saved &file = files[k];
            if (k == t || file.path.isEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << "file of " << family[k] << " (seed " << file.seed << ") opened on " << to);
            Config_Object = target;
            qint64 rpm = 0;
            ASSERT_TRUE(File_Value(file.bytes, "Enrichment_Petrol_RPM", rpm));
            ASSERT_GE(Param_Reply_Index(168), 0);
            const bool extra = file.level_80 ? File_Flag(file.bytes, "CFG_PI_Extra_ON") : target.CFG_PI_Extra_ON;
            const bool carried = Carried_By_Level(168, &Config_Class::Enrichment_Petrol_RPM, rpm, extra, File_One_Bar(file.bytes));
            Car_File_Data data;
            const Car_File_Result result = CFG_File_Read_All(file.path, data, {true, false});
            ++pairs;
            const bool named = result == Car_File_Result::Damaged
                               && (Car_File_Error.contains(QStringLiteral("Enrichment_Petrol_RPM "))
                                   || Car_File_Error.contains(QStringLiteral("CFG_PI_Extra_Vacuum ")));
            named_pairs += named;
            if (named)
                EXPECT_FALSE(carried) << "refused at the enrichment's " << rpm << ", which 168 carries (by pressure "
                                      << extra << "): " << Car_File_Error.toStdString();
        }
    }
    for (const Saved &file : files)
        opened += !file.path.isEmpty();
    EXPECT_EQ(pairs, opened * int(family.size() - 1));
    EXPECT_GT(opened, 0);
    EXPECT_GT(named_pairs, 0);
}

} // namespace
