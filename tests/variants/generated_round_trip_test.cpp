// Generated round trips of the whole configuration on the line, for every firmware level whose
// parameter list the program tells apart, in the stock build and in 5.12. A controller is made up
// from a seeded generator (every parameter at random bytes or at an end of its form, unused bits
// set, flags on and off, curves of every shape, factors over their limits), read by the connect,
// saved (S) and its car file opened again (L) on the same controller: what the controller holds
// afterwards is what it held, but for the send rules listed once below. The same file opened (L) on
// a second controller of the same firmware: its values decode to those of the first, and what the
// file cannot carry (a field without a key of the build, a byte the program does not fill) stays the
// second controller's own.
//
// A failure prints the seed, the build and the firmware; ORVIX_ROUND_TRIP_SEED=<number> runs
// another seed.
#include "calibration/calibration_implementation.h"
#include "calibration/tab_rpm.h"
#include "calibration/tab_rpm_line_fixture.h"
#include "controller-sim/sim_tables.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/car_page_builder.h"
#include "config/cfg_page_init.h"
#include "core/counted_arrays.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/ident.h"
#include "link/model_test_util.h"
#include "link/wire_format.h"
#include "support/fake_calibration.h"
#include "support/main_window_test.h"
#include "support/firmware_levels.h"
#include "support/send_rules.h"
#include "variants/variants.h"
#include "variants/car_file_line_fixture.h"
#include "variants/round_trip_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "support/file_bytes.h"
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace round_trip;

std::string Hex4(quint16 w)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", w >> 8, w & 0xFF);
    return text;
}


// The parameters of the level's list (not the car identity) as the generator makes them.
void Parameter_Generate(sim::Sim_Controller &c, Generator &g, int id)
{
    c.set_param(id, Parameter_Word(g, c.firmware().version, id));
}

void Frame_Write(sim::Sim_Controller &c, int command, const QByteArray &data)
{
    QByteArray frame;
    frame.append(char(0x1A)).append(char(command)).append(data);
    quint8 sum = 0;
    for (const char b : frame)
        sum = quint8(sum + quint8(b));
    frame.append(char(sum));
    c.handle(frame, 0);
}

// The length of command 193's reply and 192's data the program sends.
int Curve5_Length(int version)
{
    const int level = version % 100;
    return level >= 86 ? 56 : 24;
}

void Controller_Generate(sim::Sim_Controller &c, Generator &g)
{
    for (const quint8 id : c.param_list())
        if (id != 95)
            Parameter_Generate(c, g, id);
    // A value two parameters carry is one value in the controller too: the injector ratios of 146
    // and 149 again in the second bytes of 147, 148, 150 and 151, the injector lock of 174 in 153's
    // (level 87); with the automatic map correction (92's bit 7, from level 80) the adaptation and
    // idle-run switches of 85 in 174's OBD correction bits.
    const auto list = c.param_list();
    auto has = [&](int id) { return list.contains(quint8(id)); };
    auto set_byte = [&](int id, bool second, quint8 b) {
        const quint16 w = c.param(id);
        c.set_param(id, second ? quint16((w & 0xFF00) | b) : quint16((w & 0x00FF) | b << 8));
    };
    const int level = c.firmware().version % 100;
    if (level >= 87 && has(146) && has(149)) {
        set_byte(147, true, quint8(c.param(146) >> 8));
        set_byte(148, true, quint8(c.param(146)));
        set_byte(150, true, quint8(c.param(149) >> 8));
        set_byte(151, true, quint8(c.param(149)));
        set_byte(153, true, quint8(c.param(174) >> 8));
    }
    if (level >= 80 && has(174) && (c.param(92) & 0x80)) {
        const quint8 obd = quint8(c.param(174));
        const quint16 w85 = quint16(c.param(85) & ~0x1800);
        c.set_param(85, quint16(w85 | (obd & 0x02 ? 0x0800 : 0) | (obd & 0x20 ? 0x1000 : 0)));
    }
    // The calibration curve's triples and the cylinders' factors.
    for (int id = 96; id <= 127; ++id)
        c.set_param(id, g.Word_Or_End());
    // Correction curves of every shape: factors and axis bytes at random or at their ends, in any
    // order, equal neighbours too.
    sim::Sim_Tables t;
    for (int k = 1; k <= 5; ++k) {
        QByteArray factors, axis;
        for (int i = 0; i < 8; ++i) {
            factors.append(char(g.Byte_Or_End()));
            axis.append(char(g.Coin() && i > 0 ? quint8(axis[i - 1]) : g.Byte_Or_End()));
        }
        t.curve[size_t(k)] = factors;
        t.curve_axis[size_t(k)] = axis;
    }
    // The RPM table: periods falling along the columns (the longest and the shortest among them),
    // rows rising, cells at random or at their ends.
    const int cols = c.table_columns(), rows = c.table_rows();
    QVector<int> periods;
    for (int i = 0; i < cols; ++i)
        periods << g.Word_Or_End();
    std::sort(periods.begin(), periods.end(), std::greater<int>());
    t.col_period = periods;
    QVector<int> tenths;
    for (int i = 0; i < rows; ++i)
        tenths << g.Byte();
    std::sort(tenths.begin(), tenths.end());
    t.row_tenths = tenths;
    for (int i = 0; i < cols * rows; ++i)
        t.cells << g.Byte_Or_End();
    sim::Sim_Tables_Apply(t, c);
    // Command 193's tail after the fifth curve (the small family's RPM points, and what else the
    // firmware keeps there): bytes at random.
    QByteArray curve5 = c.curve5();
    const int from = c.firmware().version % 100 >= 86 ? 32 : 0;
    for (int i = from; i < Curve5_Length(c.firmware().version); ++i)
        curve5[i] = char(g.Byte_Or_End());
    Frame_Write(c, 192, curve5.left(Curve5_Length(c.firmware().version)));
}

// ---- What the controller holds --------------------------------------------------------------------

struct Image {
    std::map<int, quint16> params;   // the block's parameters, the calibration curve, the cylinders
    QByteArray curves, curve5, rpm_table;
    int cols = 0, rows = 0;          // of the RPM table
};

Image Image_Of(sim::Sim_Controller &c)
{
    Image image;
    for (const quint8 id : c.param_list())
        image.params[id] = c.param(id);
    for (int id = 96; id <= 127; ++id)
        image.params[id] = c.param(id);
    image.curves = c.curves();
    image.curve5 = c.curve5().left(Curve5_Length(c.firmware().version));
    image.rpm_table = c.rpm_table();
    image.cols = c.table_columns();
    image.rows = c.table_rows();
    return image;
}

std::string Image_Text(const Image &image)
{
    std::ostringstream out;
    out << "controller read:";
    int n = 0;
    for (const auto &[id, w] : image.params)
        out << (n++ % 8 == 0 ? "\n  " : "  ") << id << '=' << Hex4(w);
    out << "\n  curves 1-4: " << image.curves.toHex(' ').toStdString() << "\n  193: "
        << image.curve5.toHex(' ').toStdString() << "\n  RPM table: " << image.rpm_table.toHex(' ').toStdString()
        << '\n';
    return out.str();
}

// ---- The send rules -------------------------------------------------------------------------------
// What the program sends on purpose otherwise than it read, each rule once: the parameter, and the
// word it sends for the word read (the image read gives the other parameters a rule looks at).
// A rule whose `sent` is empty leaves the parameter out of the comparison.

bool Slope_Of_The_Calibration_Curve(int id)
{
    return id == 96 || (id >= 97 && id <= 114 && (id - 97) % 3 == 0) || id == 118 || id == 121 || id == 124;
}
bool Petrol_Time_Of_The_Calibration_Curve(int id)
{
    return (id >= 99 && id <= 114 && (id - 99) % 3 == 0) || id == 120 || id == 123 || id == 126;
}
// Below level 72 the RPM source's threshold of a virtual source (and of the variant firmware) is fixed.
bool Threshold_Fixed(const Image &image)
{
    const auto f = image.params.find(159);
    return send_rules::RPM_Threshold_Fixed(128, f != image.params.end() && (f->second & 0x0200));
}

// Where the threshold is fixed, what a controller holds in 128 after a send: the word read where it
// reads as the fixed threshold, else the fixed threshold's bytes. Empty when it holds that.
std::string Threshold_Differs(quint16 read, quint16 held)
{
    const qint32 fixed = send_rules::RPM_Threshold_Fixed_Value();
    quint8 hi = 0, lo = 0;
    DATA_Sens_To_Bytes(fixed, hi, lo);
    const quint16 bytes = quint16(hi << 8 | lo);
    const bool read_as_fixed = Decoded_Word(128, read).RPM_Sensitiv == fixed;
    if (held == (read_as_fixed ? read : bytes))
        return "";
    std::ostringstream out;
    out << "parameter 128: read " << Hex4(read) << ", expected the fixed threshold " << fixed << " ("
        << Hex4(read_as_fixed ? read : bytes) << "), holds " << Hex4(held) << '\n';
    return out.str();
}

struct Send_Rule {
    const char *rule;
    std::function<bool(int id)> applies;
    std::function<quint16(quint16 read, const Image &image)> sent;   // empty: not compared
    std::function<bool(const Image &image)> when = {};               // empty: on every image
};

const std::vector<Send_Rule> &Send_Rules()
{
    static const std::vector<Send_Rule> rules = {
        {"the car identity is drawn anew at every send", [](int id) { return id == 95; }, {}},
        {"the map-saving period (first byte of 79) always goes out as 242", [](int id) { return id == 79; },
         [](quint16 w, const Image &) { return quint16(0xF200 | (w & 0xFF)); }},
        {"the calibration curve's slopes are computed from its points", Slope_Of_The_Calibration_Curve, {}},
        {"the petrol time's top bit marks the point selected on the calibration diagram",
         Petrol_Time_Of_The_Calibration_Curve, [](quint16 w, const Image &) { return w; }},   // Compared_Bits
        {"the correction curves' slopes are computed from their points (curves 1-4 and, from level 86, curve 5)",
         [](int) { return false; }, {}},   // Curve_Slope_Byte
        {"below level 72 a virtual RPM source's threshold is fixed: 128 goes out as that threshold (or as read, "
         "where what was read reads as it)",
         [](int id) { return id == 128; }, {}, Threshold_Fixed},   // Threshold_Differs
    };
    return rules;
}

// The bits of a parameter that are compared: all but the selected-point mark of a petrol time.
quint16 Compared_Bits(int id, const Image &)
{
    return Petrol_Time_Of_The_Calibration_Curve(id) ? 0x7FFF : 0xFFFF;
}

// The word the rules send for the word read; nothing where the rules leave it out.
std::optional<quint16> Expected(int id, quint16 read, const Image &image)
{
    quint16 w = quint16(read & Compared_Bits(id, image));
    for (const Send_Rule &r : Send_Rules())
        if (r.applies(id) && (!r.when || r.when(image))) {
            if (!r.sent)
                return std::nullopt;
            w = r.sent(w, image);
        }
    return w;
}

// Slope bytes of a curve block (two of every four) are computed.
bool Curve_Slope_Byte(int i) { return i % 4 < 2; }
// The axis bytes of points 0 and 7 of curves 1-4 (bytes 3 and 31 of each curve's 32): the program
// does not decode them, so no car file carries them.
bool Curve_End_Axis_Byte(int i) { return i % 32 == 3 || i % 32 == 31; }

// The RPM words a car file holds the key of (the file's bytes `file`), whose period read lies beyond
// 8000 rpm (below 3750, shown as 8000): the file's 8000 goes out as its own period, 0E A6.
std::optional<quint16> File_Rpm_Period(int id, quint16 read, const QByteArray &file)
{
    static const std::map<int, const char *> keys = {{67, "PG_RPM"},           {130, "GP_RPM_Petrol"},
                                                     {131, "GP_RPM_Gas"},      {132, "SaveMap_RPM_From"},
                                                     {133, "SaveMap_RPM_To"},  {166, "GP_RPM_Petrol_Idle"},
                                                     {168, "Enrichment_Petrol_RPM"}, {182, "GLS_CNP_RPM"}};
    const auto key = keys.find(id);
    if (file.isEmpty() || key == keys.end() || read == 0 || read >= 3750
        || (id == 168 && FW_Level_80() && Config_Object.CFG_PI_Extra_ON)
        || !file.contains(QByteArray("\n") + key->second + ' '))
        return std::nullopt;
    return quint16(0x0EA6);
}

// `file`: the bytes of the car file opened, where one was (its RPM at the end of the range goes out
// as its own period).
std::string Differences(const Image &read, const Image &held, const QByteArray &file = {})
{
    std::ostringstream out;
    for (const auto &[id, value] : read.params) {
        if (id == 128 && Threshold_Fixed(read) && held.params.count(id)) {
            out << Threshold_Differs(value, held.params.at(id));
            continue;
        }
        auto e = Expected(id, value, read);
        if (!e || !held.params.count(id))
            continue;
        if (const auto own = File_Rpm_Period(id, quint16(value), file))
            e = *own;
        const quint16 got = quint16(held.params.at(id) & Compared_Bits(id, read));
        if (*e != got)
            out << "parameter " << id << ": read " << Hex4(value) << ", expected " << Hex4(*e) << ", sent "
                << Hex4(held.params.at(id)) << '\n';
    }
    auto blocks = [&](const char *name, const QByteArray &a, const QByteArray &b, int slopes_up_to) {
        for (int i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i] && !(i < slopes_up_to && Curve_Slope_Byte(i)))
                out << name << " byte " << i << ": read " << std::hex << int(quint8(a[i])) << ", sent "
                    << int(quint8(b[i])) << std::dec << '\n';
    };
    blocks("curves 1-4", read.curves, held.curves, 128);
    // A petrol-by-RPM point whose period read lies beyond 8000 rpm goes out as the file's 8000, 0E A6,
    // where the program sends the points (the small family from level 71 below 87).
    QByteArray curve5 = read.curve5;
    const bool points_sent = !FW_Ident.FW_Byte_Order_Flag && FW_Level_71_Small() && !FW_Level_87();
    for (int k = 0, at = FW_Level(86) ? 32 : 0; points_sent && k < 8 && at + 3 * k + 1 < curve5.size() && !file.isEmpty(); ++k) {
        const int period = quint8(curve5[at + 3 * k]) << 8 | quint8(curve5[at + 3 * k + 1]);
        if (period > 0 && period < 3750 && file.contains("\nGPG_PET_RPM_RPM_" + QByteArray::number(k + 1) + ' ')) {
            curve5[at + 3 * k] = char(0x0E);
            curve5[at + 3 * k + 1] = char(0xA6);
        }
    }
    blocks("command 193", curve5, held.curve5, FW_Level(86) ? 32 : 0);
    blocks("RPM table", read.rpm_table, held.rpm_table, 0);
    return out.str();
}

bool Temperature_Axis_Byte(const char *block, int i)
{
    return i % 4 == 3 && ((std::string(block) == "curves 1-4" && i / 32 == 1) || std::string(block) == "curve 5");
}

// The readings, in tenths of a degree, of a sensor of that table type (its table's entries).
std::set<qint32> Tenths_Read(int type)
{
    std::set<qint32> tenths;
    for (qint32 raw = 0; raw < 1024; ++raw)
        tenths.insert(DATA_Temp_Type_From_Table(type, raw));
    return tenths;
}

// The tenths of a degree a temperature parameter's word (as the controller holds it, high byte
// first) reads through a sensor of that type.
qint32 Tenths_Of(quint16 w, int type)
{
    return DATA_Temp_Type_From_Table(type, w & 1023);
}

// The sensor a temperature parameter reads through (1 gas, 2 vaporiser).
int Temperature_Sensor(int id) { return id == 149 || id == 158 || id == 173 ? 1 : 2; }

// The second controller: its parameters decode to the values the first one's decoded to (each
// parameter decoded, in list order, into a copy of the configuration and encoded from it without the
// bytes kept); the curves, the calibration curve and the cylinders' factors hold the first one's
// bytes; the RPM table's columns read as the same RPM and its cells as the same factor.
// A car file of a build before 5.20 has no key for some fields (the MAP type and offset, the sensor
// types, the level-sensor and consumption settings, the vaporiser-break flag): they cannot travel in
// it, so they keep what the second controller read (`second_read`).
std::string Decoded_Differences(const Image &first, const Image &second, const QVector<quint8> &list,
                                const Image &second_read)
{
    std::ostringstream out;
    Config_Class a = Config_Object, b = Config_Object, kept = Config_Object;
    a.Wire_Read = {};
    b.Wire_Read = {};
    kept.Wire_Read = {};
    auto decode = [](Config_Class &c, int id, quint16 w) {
        const bool word = Param_Wire_Kind(id) == Param_Kind::Word;
        if (word && FW_Ident.FW_Byte_Order_Flag)
            Param_Decode_Bytes_Into(c, id, quint8(w & 0xFF), quint8(w >> 8));
        else
            Param_Decode_Bytes_Into(c, id, quint8(w >> 8), quint8(w & 0xFF));
    };
    // The sensor types first, as the program reads a block: the temperatures decode through them.
    if (list.contains(quint8(180))) {
        decode(a, 180, first.params.at(180));
        decode(b, 180, second.params.at(180));
        decode(kept, 180, second_read.params.at(180));
    }
    for (const quint8 id : list) {
        decode(a, id, first.params.at(id));
        decode(b, id, second.params.at(id));
        decode(kept, id, second_read.params.at(id));
    }
    const QStringList keys = Car_File_Key_Order(false, false, false, 0) + Car_File_Key_Order(true, true, true, 25);
    for (const Config_Field &f : CFG_Field_Table())
        if (f.has_key && !keys.contains(QLatin1String(f.name)))
            std::visit([&](auto member) { a.*member = kept.*member; }, f.member);
    // A temperature travels as degrees: each controller holds it through its own sensor types
    // (a file without them leaves the second controller's), so the degrees are compared.
    const std::map<int, qint32 Config_Class::*> temperatures = {
        {65, &Config_Class::PG_Temper},           {91, &Config_Class::SaveMap_TempVap},
        {149, &Config_Class::Supp_TempGas},       {156, &Config_Class::GP_TempVap},
        {158, &Config_Class::Inject_AutoTempGas}, {173, &Config_Class::PG_Preheating_Temp}};
    for (const quint8 id : list) {
        // The file's threshold where it is fixed goes out as the fixed one.
        if (id == 128 && Threshold_Fixed(first)) {
            out << Threshold_Differs(second_read.params.at(id), second.params.at(id));
            continue;
        }
        if (!Expected(id, 0, first))
            continue;
        // The second start pulse has no key of the car file, nor have the raw words 136 .. 145 and
        // 160 .. 162 (words of the controller's own that the program reads into no value and sends
        // back as read): the second controller keeps its own.
        if (id == 157 || (id >= 136 && id <= 145) || (id >= 160 && id <= 162)) {
            if (second.params.at(id) != second_read.params.at(id))
                out << "parameter " << int(id) << ": second read " << Hex4(second_read.params.at(id)) << ", holds "
                    << Hex4(second.params.at(id)) << " (no key of the file carries it)\n";
            continue;
        }
        if (const auto t = temperatures.find(id); t != temperatures.end()) {
            // Degrees the second controller's sensor reads at no byte (a file without the sensor
            // types leaves it its own) go out as the byte whose reading is nearest: nearest in the
            // table's tenths, as the program picks it (142.6 is nearer 144 than 145.7, though shown
            // as 142 against 145).
            const qint32 want = a.*(t->second), got = b.*(t->second);
            const int type = FW_Level_85() ? TMP_Sensor_Type_Of(quint8(b.TS_Type), Temperature_Sensor(id)) : 0;
            const std::set<qint32> readings = Tenths_Read(type);
            const qint32 sent = Tenths_Of(second.params.at(id), type);
            const bool readable = std::any_of(readings.begin(), readings.end(), [&](qint32 r) { return r / 10 == want; });
            const bool nearest = !readable && std::none_of(readings.begin(), readings.end(), [&](qint32 r) {
                return std::abs(r - 10 * want) < std::abs(sent - 10 * want);
            });
            if (want != got && !nearest)
                out << "parameter " << int(id) << ": first controller read " << Hex4(first.params.at(id)) << " ("
                    << a.*(t->second) << " degrees), second holds " << Hex4(second.params.at(id)) << " ("
                    << b.*(t->second) << " degrees)\n";
            continue;
        }
        quint8 a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        Param_Encode_Bytes_Of(a, id, a1, a2);
        Param_Encode_Bytes_Of(b, id, b1, b2);
        // While 174 holds the adaptation's switches (the power-mode firmware, the adaptation on),
        // bits 3 and 4 of 85's high byte carry no value: each controller keeps its own.
        if (id == 85 && FW_Ident.FW_DIC_Power_Flag && a.Auto_Corr_MAP && b.Auto_Corr_MAP) {
            a1 &= quint8(~0x18);
            b1 &= quint8(~0x18);
        }
        if (a1 != b1 || a2 != b2)
            out << "parameter " << int(id) << ": first controller read " << Hex4(first.params.at(id)) << " ("
                << Hex4(quint16(a1 << 8 | a2)) << "), second holds " << Hex4(second.params.at(id)) << " ("
                << Hex4(quint16(b1 << 8 | b2)) << ")\n";
    }
    // The cylinders' factors travel for the file's cylinders only (groups of two: 115, 116, 117, 127).
    const int cylinders = first.params.at(70) & 0xFF;
    const int groups = 1 + (cylinders > 2) + (cylinders > 4) + (cylinders > 6);
    for (int id = 96; id <= 127; ++id) {
        if (Slope_Of_The_Calibration_Curve(id))
            continue;
        const int group = id == 127 ? 4 : id - 114;
        if (id >= 115 && id != 118 && id != 119 && id != 120 && id != 121 && id != 122 && id != 123 && id != 124
            && id != 125 && id != 126 && group > groups)
            continue;
        // An odd count's last pair holds a byte of no cylinder, which the file has no key for: it
        // stays the second controller's.
        const bool cylinder_pair = id == 115 || id == 116 || id == 117 || id == 127;
        const bool no_cylinder = cylinder_pair && 2 * group > cylinders;
        const quint16 mask = Petrol_Time_Of_The_Calibration_Curve(id) ? 0x7FFF : no_cylinder ? 0xFF00 : 0xFFFF;
        if ((first.params.at(id) & mask) != (second.params.at(id) & mask)
            || (no_cylinder && (second_read.params.at(id) & 0xFF) != (second.params.at(id) & 0xFF)))
            out << "calibration parameter " << id << ": first " << Hex4(first.params.at(id)) << ", second "
                << Hex4(second.params.at(id)) << '\n';
    }
    // The temperature curves' axes (curve 2, curve 5) travel as degrees: bytes at a flat end of the
    // sensor's table read alike, so their bytes are not compared here (the same controller's are).
    const bool temperature_axis = true;
    // The pressure curves' axes (curves 1 and 4) travel as kPa: a byte reads as the kPa of its raw
    // reading through the controller's one-bar value (90), and neighbouring bytes may read alike.
    auto same_pressure = [&](const char *name, int i, quint8 x, quint8 y) {
        return std::string(name) == "curves 1-4" && i % 4 == 3 && (i / 32 == 0 || i / 32 == 3)
               && DATA_MAP_From_Raw(4 * x, a.Pressure_1_Bar) == DATA_MAP_From_Raw(4 * y, b.Pressure_1_Bar);
    };
    auto bytes = [&](const char *name, const QByteArray &x, const QByteArray &y, int slopes_up_to) {
        for (int i = 0; i < x.size() && i < y.size(); ++i)
            if (x[i] != y[i] && !(i < slopes_up_to && Curve_Slope_Byte(i)) && !(slopes_up_to == 128 && Curve_End_Axis_Byte(i))
                && !(temperature_axis && Temperature_Axis_Byte(name, i)) && !same_pressure(name, i, quint8(x[i]), quint8(y[i])))
                out << name << " byte " << i << ": first " << std::hex << int(quint8(x[i])) << ", second "
                    << int(quint8(y[i])) << std::dec << '\n';
    };
    // The curves travel in the file only in the diagram's view (the numeric view names none), and
    // only where the connect reads them: elsewhere the second controller keeps its own.
    if (a.FAC_Diagram_ON && FW_Ident.FW_Diagram_Flag) {
        bytes("curves 1-4", first.curves, second.curves, 128);
        // The ends of curves 1-4, which no file carries, stay the second controller's own.
        for (int i = 0; i < second.curves.size() && i < second_read.curves.size(); ++i)
            if (Curve_End_Axis_Byte(i) && second.curves[i] != second_read.curves[i])
                out << "curves 1-4 byte " << i << ": second read " << std::hex << int(quint8(second_read.curves[i]))
                    << ", holds " << int(quint8(second.curves[i])) << std::dec << " (an end no file carries)\n";
        if (FW_Level(86))
            bytes("curve 5", first.curve5.left(32), second.curve5.left(32), 32);
    } else if (!FW_Ident.FW_Diagram_Flag) {
        for (int i = 0; i < second.curves.size() && i < second_read.curves.size(); ++i)
            if (second.curves[i] != second_read.curves[i])
                out << "curves 1-4 byte " << i << ": second read " << std::hex << int(quint8(second_read.curves[i]))
                    << ", holds " << int(quint8(second.curves[i])) << std::dec << '\n';
    }
    // The small family's eight RPM points after the fifth curve (the file holds them as RPM and cycles).
    // The program reads and sends them from level 71 (the connect's and the send's condition; the
    // table's page group is enabled from there) and below level 87, whose command 192 carries the
    // fifth curve alone (the group is hidden): elsewhere their bytes are the controller's own and go
    // back as read (compared on the same controller).
    if (!FW_Ident.FW_Byte_Order_Flag && FW_Level_71_Small() && !FW_Level_87()) {
        const int at = FW_Level(86) ? 32 : 0;
        for (int k = 0; k < 8 && at + 3 * k + 2 < first.curve5.size(); ++k) {
            const char *x = first.curve5.constData() + at + 3 * k, *y = second.curve5.constData() + at + 3 * k;
            const qint32 rx = DATA_RPM_From_Period(quint8(x[0]), quint8(x[1])), ry = DATA_RPM_From_Period(quint8(y[0]), quint8(y[1]));
            if (rx != ry || x[2] != y[2])
                out << "RPM point " << k + 1 << ": first " << rx << " rpm " << int(quint8(x[2])) << " cycles, second " << ry
                    << " rpm " << int(quint8(y[2])) << " cycles\n";
        }
    } else {
        // What the program does not fill after the curve stays the second controller's own.
        const int at = FW_Level(86) ? 32 : 0;
        for (int i = at; i < second.curve5.size() && i < second_read.curve5.size(); ++i)
            if (second.curve5[i] != second_read.curve5[i])
                out << "command 193 byte " << i << ": second read " << std::hex << int(quint8(second_read.curve5[i]))
                    << ", holds " << int(quint8(second.curve5[i])) << std::dec << '\n';
    }
    // The RPM table: columns (period words in the family's order), rows, cells.
    const int cols = first.cols, rows = first.rows;
    if (first.rpm_table.size() != second.rpm_table.size()) {
        out << "RPM table of " << first.rpm_table.size() << " bytes, second " << second.rpm_table.size() << '\n';
        return out.str();
    }
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    for (int i = 0; i < cols; ++i) {
        auto rpm = [&](const QByteArray &t) {
            const quint8 x = quint8(t[2 * i]), y = quint8(t[2 * i + 1]);
            return big ? DATA_RPM_From_Period(y, x) : DATA_RPM_From_Period(x, y);
        };
        if (rpm(first.rpm_table) != rpm(second.rpm_table))
            out << "RPM table column " << i << ": first " << rpm(first.rpm_table) << " rpm, second "
                << rpm(second.rpm_table) << " rpm\n";
    }
    for (int i = 2 * cols; i < 2 * cols + rows; ++i)
        if (first.rpm_table[i] != second.rpm_table[i])
            out << "RPM table row " << i - 2 * cols << ": first " << int(quint8(first.rpm_table[i])) << ", second "
                << int(quint8(second.rpm_table[i])) << '\n';
    for (int i = 2 * cols + rows; i < first.rpm_table.size(); ++i) {
        const QString x = TAB_Cell_From_Byte(quint8(first.rpm_table[i])), y = TAB_Cell_From_Byte(quint8(second.rpm_table[i]));
        if (x != y)
            out << "RPM table cell " << i - 2 * cols - rows << ": first " << x.toStdString() << ", second "
                << y.toStdString() << '\n';
    }
    return out.str();
}

// The suite's parameter is the place of the firmware among the drawn ones (one of each class).
class GeneratedRoundTrip : public Car_File_On_The_Line
{
protected:
    firmware_levels::Firmware Drawn() const { return firmware_levels::Versions()[size_t(GetParam())]; }
    void Firmware_Set(sim::Sim_Firmware &fw) override
    {
        const firmware_levels::Firmware f = Drawn();
        fw.version = f.version;
        fw.name = QString::fromStdString(f.name);
        fw.date = QString::fromStdString(f.date);
    }
    Image Held() { return Held_By(Image_Of); }
    QVector<quint8> List()
    {
        return Held_By([](sim::Sim_Controller &c) { return c.param_list(); });
    }
    void Connect_To(quint32 seed)
    {
        line.Close();
        line.prepare = [seed](sim::Sim_Controller &c) {
            Generator g(seed);
            Controller_Generate(c, g);
        };
        ASSERT_NO_FATAL_FAILURE(Connect());
        // The program identified the controller as the firmware of its class.
        EXPECT_TRUE(firmware_levels::Identified_As(Drawn()));
    }
};

TEST_P(GeneratedRoundTrip, WhatWasReadGoesBackAndDecodesAlikeOnASecondController)
{
    const model_test::Shipped_Temp_Tables tables;
    // Each version in one build, the build drawn with the versions (another seed, the other build).
    const firmware_levels::Firmware firmware = Drawn();
    const int version = firmware.version + 1000 * GetParam();   // the class's place tells a version's classes apart
    const bool older = ((version / 100 + version) ^ firmware_levels::Draw_Seed()) & 1;
    for (const Program_Build build : {older ? Program_Build::B5_12 : Program_Build::B5_20}) {
        const quint32 seed = Base_Seed() ^ quint32(version * 7919) ^ (build == Program_Build::B5_12 ? 0x5120000u : 0u);
        SCOPED_TRACE(testing::Message() << "build " << Program_Build_Identity_Of(build).Option << ", firmware "
                                        << firmware << ", seed " << seed << " (ORVIX_ROUND_TRIP_SEED="
                                        << Base_Seed() << ")");
        line.Close();
        Variants_Select(build);
        Settings.CFG_File_Path = Config_Dir;
        Settings.CFG_File_Name = QStringLiteral("QV000031.cfg");
        Config_Object.TS_Type = 0;
        Config_Object.FAC_Diagram_ON = true;
        ASSERT_NO_FATAL_FAILURE(Connect_To(seed));
        const Image read = Held();
        const QVector<quint8> list = List();
        const std::string shown = Image_Text(read);

        // S: the car file saved and the configuration sent.
        FAC_Diagram.Page_Laid_Out = true;
        int from = sim.frame_count();
        writes.Action("S", sim_writes::Configuration_Writes());
        CFG_Save_Dialog_Answer(false, {});
        ASSERT_NO_FATAL_FAILURE(Sent_After(from));
        writes.Idle("after S");
        ASSERT_TRUE(Wait_Until([&] { return QFileInfo::exists(Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name); },
                               Link_Timeout, "car file written"));
        EXPECT_EQ(Differences(read, Held()), "") << "after S\n" << shown;
        const QString copy = dir.filePath(QStringLiteral("first.cfg"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(Car_File_Dir() + QLatin1Char('/') + Settings.CFG_File_Name, copy));

        // L: the file the program wrote opens and is sent.
        MSG_Text.clear();
        from = sim.frame_count();
        writes.Action("L", sim_writes::Configuration_Writes());
        CFG_Apply();
        EXPECT_FALSE(MSG_Text.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")))) << qPrintable(MSG_Text);
        if (!MSG_Text.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")))) {
            ASSERT_NO_FATAL_FAILURE(Sent_After(from));
            EXPECT_EQ(Differences(read, Held(), Read_Bytes(copy)), "") << "after L\n" << shown;
        }
        writes.Idle("after L");

        // L of that file on a second controller of the same firmware.
        ASSERT_NO_FATAL_FAILURE(Connect_To(seed + 1));
        const Image second_read = Held();
        MSG_Text.clear();
        from = sim.frame_count();
        writes.Action("L on the second controller", sim_writes::Configuration_Writes());
        CFG_Open_Dialog_Answer(true, copy);
        ASSERT_TRUE(Wait_Until([&] { return sim.frame_count() > from + 3 || !MSG_Text.isEmpty(); }, Link_Timeout,
                               "the file opened or refused"));
        if (MSG_Text.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")))) {
            ADD_FAILURE() << "the first controller's file is refused on the second: " << qPrintable(MSG_Text) << '\n'
                          << shown;
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(Sent_After(from));
        EXPECT_EQ(Decoded_Differences(read, Held(), list, second_read), "") << "second controller after L\n" << shown;
    }
}

// One firmware of each class the program tells apart (version, model and date), a suite for each
// family group so that the groups run side by side: each names the firmware it runs.
// Each group's firmware in parts (the `part`th of every `parts`), each part a suite of its own, so
// that a run of round trips, which mostly waits on the line, takes a short while.
std::vector<int> Drawn_Of(int group, int part, int parts)
{
    std::vector<int> places;
    const std::vector<firmware_levels::Firmware> drawn = firmware_levels::Versions();
    int n = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (firmware_levels::Group_Of(drawn[i].version) == group && n++ % parts == part)
            places.push_back(int(i));
    return places;
}
std::string Version_Name(const ::testing::TestParamInfo<int> &info)
{
    return firmware_levels::Versions()[size_t(info.param)].Test_Name();
}
INSTANTIATE_TEST_SUITE_P(Family1a, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(1, 0, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family1b, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(1, 1, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family1c, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(1, 2, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family3a, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(3, 0, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family3b, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(3, 1, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family3c, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(3, 2, 3)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family5a, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(5, 0, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family5b, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(5, 1, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family5c, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(5, 2, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family5d, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(5, 3, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family6a, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(6, 0, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family6b, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(6, 1, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family6c, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(6, 2, 4)), Version_Name);
INSTANTIATE_TEST_SUITE_P(Family6d, GeneratedRoundTrip, ::testing::ValuesIn(Drawn_Of(6, 3, 4)), Version_Name);

} // namespace
