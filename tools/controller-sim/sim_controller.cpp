/*
 * Plays the controller's side of the serial protocol: handle() takes one request frame, passes it
 * to the application or the bootloader handler and returns the reply bytes, or none for silence.
 * Configuration sits in one array indexed by parameter ID, where single writes, triple writes and
 * the block replies meet. frame_length() depends on the frame handled before, since an
 * announcement or a record header sets the length of the next one. A status request also computes
 * the readings that later OBD and stand replies use, and it completes a running injection-type
 * detection. A reset rebuilds the state from a firmware description but keeps the temperature
 * tables.
 */
#include "controller-sim/sim_controller.h"

#include "controller-sim/sim_calibration.h"
#include "controller-sim/sim_level.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sim {

namespace {

// Has to stay a power of two, because memory() and set_memory() wrap addresses with Memory_Size -
// 1 as a bit mask.
constexpr int Memory_Size = 65536;
constexpr int Serial_Block_Small = 64;
constexpr int Serial_Block_Big = 64608;

quint8 Hi(quint32 v) { return quint8((v >> 8) & 0xFF); }
quint8 Lo(quint32 v) { return quint8(v & 0xFF); }

// Reads high byte first for both families, so 01 F4 gives 500, and returns 0 when the second byte
// lies beyond the frame. The sum byte counts as part of the frame here, so callers have to keep it
// out of the word themselves.
quint16 Word_At(const QByteArray &frame, int index)
{
    if (index + 1 >= frame.size())
        return 0;
    return quint16(quint8(frame[index]) << 8 | quint8(frame[index + 1]));
}

quint16 Pair(int d1, int d2)
{
    return quint16((d1 & 0xFF) << 8 | (d2 & 0xFF));
}

// IDs of the slope, gas and petrol triples of calibration point i (0 .. 8).
int Calibration_Id(int point, int part)
{
    // Part 0 is the slope, 1 the gas and 2 the petrol value. IDs 115 to 117 belong to the cylinder
    // data, so points 6 to 8 continue at 118: point 7, part 2 gives 118 + 3 + 2 = 123. Has to
    // agree with the two ID functions of the calibration options.
    return (point < 6 ? 97 + 3 * point : 118 + 3 * (point - 6)) + part;
}

// IDs of the cylinder-data triples: cylinders 1-2, 3-4, 5-6, 7-8.
constexpr std::array<int, 4> Cylinder_Ids{115, 116, 117, 127};

} // namespace

const std::vector<Sim_Fault> &Sim_Faults()
{
    // The byte of an entry has to be 36 or 37, since fault() and set_fault() take anything other
    // than 36 as 37. The list is built on the first call and lives until the program ends, so
    // pointers into it stay valid.
    static const std::vector<Sim_Fault> faults{
        {"temp-vap", 36, 0x01, "vaporizer temperature sensor"},
        {"temp-gas", 36, 0x10, "gas temperature sensor"},
        {"check-engine", 36, 0x40, "check engine (big family from level 82)"},
        {"press-vap", 37, 0x01, "vaporizer pressure sensor"},
        {"press-coll", 37, 0x10, "collector pressure sensor"},
        {"injector-link", 37, 0x02, "gas injector not connected"},
        {"gas-leak", 37, 0x04, "gas pressure leakage"},
        {"short-circuit", 37, 0x08, "short circuit"},
    };
    return faults;
}

// Compares the name with its case and returns null for an unknown one. The pointer leads into the
// static list, so the caller does not own it.
const Sim_Fault *Sim_Fault_Find(const QString &name)
{
    for (const Sim_Fault &f : Sim_Faults()) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

Sim_Controller::Sim_Controller(const Sim_Firmware &fw)
{
    reset(fw);
}

// Name, cylinder count, parameter list and reply lengths are settled first, because defaults() at
// the end builds the configuration from them. The temperature models are left alone, so a table
// loaded earlier shapes the new default values.
void Sim_Controller::reset(const Sim_Firmware &fw)
{
    fw_ = fw;
    const bool big = Big_Family(fw_.version);
    if (fw_.name.isEmpty())
        fw_.name = big ? QStringLiteral("BVflux6") : QStringLiteral("BVfluxKC");
    if (fw_.cylinders <= 0)
        fw_.cylinders = big ? 6 : 4;
    // Also bounds a count given by the caller: 6 cylinders asked of the small family become 4. The
    // lower bound of 1 protects the division by the cylinder count in defaults().
    fw_.cylinders = std::clamp(fw_.cylinders, 1, big ? 8 : 4);
    list_ = Param_List(fw_.version, fw_.date);
    lengths_ = Sim_Reply_Lengths();
    // These lengths count data bytes alone; address, command and sum add three, so a status frame
    // has 63 or 101 bytes.
    lengths_.live = big ? 98 : 60;
    lengths_.p36 = int(list_.size()) * 2;
    // Nine points of three words make 54 bytes; from level 80 one more word leads the block.
    lengths_.p37 = Level(fw_.version, 80) ? 56 : 54;
    lengths_.p43 = big ? 8 : 4;
    lengths_.p62 = big ? 38 : 36; // the big family's DIC bytes end at reply byte 39
    engine = Sim_Engine();
    demand = Sim_Gas_Demand();
    direct_ = Sim_Direct_Control();
    stand_since_ = -1;
    stand_cylinder_ = 1;
    work_mode_ = 4;
    // All eight bits stand for every cylinder; gas_mask() cuts them to the cylinders that exist.
    gas_cylinders_ = 0xFF;
    stroke_ = false;
    detect_since_ = -1;
    saved_pulse_ = 0;
    patches_.clear();
    announced_ = 0;
    memory_address_ = 0;
    control_word_ = 0;
    obd_answer_ready_ = false;
    obd_request_.clear();
    obd_answer_.clear();
    obd = Sim_OBD_Car();
    wake_count_ = identify_count_ = 0;
    boot_ = Sim_Boot_State();
    boot_.in_boot = fw_.boot_mode;
    boot_.image = fw_.boot_file.left(1);
    readings_ = Sim_Readings();
    defaults();
}

// The factory configuration: the program's own defaults, encoded as the controller holds them.
void Sim_Controller::defaults()
{
    // Values that depend on a sensor are computed through the temperature models and the pressure
    // conversion, so they match what the status block later reports for the same temperature or
    // pressure. Parameter 90 has to carry the same p1, since status_frame() converts pressures
    // with it.
    const int v = fw_.version;
    const bool big = Big_Family(v);
    const Temperature_Model &gas_t = temperature[0];
    const Temperature_Model &vap_t = temperature[1];
    constexpr int p1 = 1316;   // MAP-sensor reading at 1 bar
    params_.fill(0);
    auto map10 = [](int tenths_bar) { return quint16(Kpa_To_Raw(tenths_bar * 10.0, p1)); };
    params_[65] = quint16(vap_t.raw(30));
    params_[66] = map10(6);
    params_[67] = Rpm_To_Period(600);
    params_[68] = map10(5);
    params_[69] = Pair(10, 5);                          // gas-to-petrol time, divider "1:5"
    // The low byte is the count that cylinders() reads back, so a later write of parameter 70
    // changes how many cylinders the controller simulates.
    params_[70] = Pair(1, fw_.cylinders);               // first injector type
    params_[71] = 32000;
    params_[72] = 3000;
    params_[73] = big ? 560 : 280;
    params_[74] = big ? 1120 : 140;
    params_[75] = big ? 560 : 70;
    params_[79] = Pair(242, 1);
    params_[82] = Pair(20, 0x8B);                       // lambda sensor, map recording, sensor check, preheating
    params_[83] = Pair(1, 5);
    params_[84] = quint16(200 | 0x8000);                // GP_Buzzer
    // The low bits hold 350 (0x015E) and the level flags are added above them; with both
    // conditions met the word is 0x3D5E.
    quint16 level2 = 350;
    if ((Level(v, 77) && v >= 300) || Level(v, 85))
        level2 |= 0x0400;
    if (Level(v, 78))
        level2 |= 0x3800;
    params_[85] = level2;
    params_[86] = 500;
    params_[87] = 650;
    params_[88] = 800;
    params_[89] = 1200;
    params_[90] = quint16(p1);
    params_[91] = quint16(vap_t.raw(50));
    // Bit 7 of the low byte switches DIC on, and obd_status_data() then adds the learning bytes to
    // its reply.
    params_[92] = Pair(5, 0x50 | (Level_80_Date(v, fw_.date, QStringLiteral("2016.11.10")) ? 0x80 : 0));
    params_[95] = 0xFFFF;                               // no car registered yet
    params_[128] = 103;                                 // threshold 250
    params_[129] = 250;                                 // filter 10 ms
    params_[130] = Rpm_To_Period(5000);
    params_[131] = Rpm_To_Period(4500);
    params_[132] = Rpm_To_Period(1500);
    params_[133] = Rpm_To_Period(3500);
    params_[134] = Pair(1, 0);
    params_[135] = Pair(100, 100);
    const bool level72 = Level(v, 72);
    const int supp_raw = Kpa_To_Raw(100, p1);
    params_[146] = Level(v, 87) ? Pair(33, 67) : quint16(supp_raw);
    // Before level 72 the low byte is 13 divided by the raw pressure in steps of 1/256. The lower
    // bound of 1 keeps a raw reading of 0 from dividing by zero.
    params_[147] = Pair(13, level72 ? 33 : 13 * 256 / std::max(1, supp_raw));
    params_[148] = Pair(13, level72 ? 67 : 13 * 256 / std::max(1, supp_raw));
    params_[149] = Level(v, 87) ? Pair(101, 135) : quint16(gas_t.raw(40));
    params_[150] = Pair(13, level72 ? 101 : 13);
    params_[151] = Pair(13, level72 ? 135 : 13);
    params_[152] = 700;
    // Before level 72 the low byte relates 45 to the 700 of the parameter before, in steps of
    // 1/256: 45 * 256 / 700 = 16 without the fraction.
    params_[153] = Pair(45, level72 ? 0 : 45 * 256 / 700);
    params_[154] = 2000;
    params_[155] = 10000;
    params_[156] = quint16(vap_t.raw(20));
    params_[157] = 3000;
    params_[158] = quint16(gas_t.raw(20));
    params_[159] = Pair(0, 0x80);
    params_[163] = Level(v, 63) ? quint16(2000) : Pair(5, 128);
    params_[164] = Pair(0, 128);
    params_[165] = map10(30);
    params_[166] = Rpm_To_Period(1100);
    params_[167] = Pair(20, 64);
    params_[168] = Rpm_To_Period(1000);
    params_[169] = 10000;
    params_[170] = map10(35);
    params_[171] = map10(20);
    // The low byte shrinks with the cylinder count: 30 for four cylinders, 20 for six.
    params_[172] = Pair(50, 120 / fw_.cylinders);
    params_[173] = quint16(gas_t.raw(5));
    params_[174] = Level(v, 87) ? Pair(0, 0) : Pair(0x80 + 29, 0);
    params_[175] = Pair(7, 5);
    params_[176] = 5000;
    params_[177] = 2000;
    params_[178] = quint16(Kpa_To_Raw(50, p1));
    params_[179] = 0x1000;
    params_[180] = Pair(0, 0);
    params_[181] = Pair(50, 10);
    params_[182] = Rpm_To_Period(3000);

    // Calibration curve: petrol 0 .. 25 ms, gas 0.92 times petrol plus 2 ms.
    static constexpr std::array<int, 9> petrol_ms{0, 2, 4, 6, 9, 12, 16, 20, 25};
    std::array<int, 9> gas{};
    for (int i = 0; i < 9; ++i) {
        // Converts to whole microseconds: 2 ms of petrol gives 1.84 + 2 = 3.84 ms, stored as 3840.
        gas[size_t(i)] = int(std::lround((23.0 / 25.0 * petrol_ms[size_t(i)] + 2.0) * 1000.0));
        // 0.92 * 128 is 117.76, stored without its fraction.
        params_[size_t(Calibration_Id(i, 0))] = i == 0 ? 128 : 117;
        params_[size_t(Calibration_Id(i, 1))] = quint16(gas[size_t(i)]);
        // The longest petrol time, 25000 us, stays below 0x8000, so the top bit is free for the
        // mark on point 2: 4000 us becomes 0x8FA0. Readers of the value have to mask that bit out,
        // as curve() does.
        params_[size_t(Calibration_Id(i, 2))] = quint16(petrol_ms[size_t(i)] * 1000 | (i == 2 ? 0x8000 : 0));
    }
    params_[96] = 139;
    for (int id : Cylinder_Ids)
        params_[size_t(id)] = Pair(128, 128);

    car_id_ = QByteArray(8, char(0xFF));
    password_ = QByteArray(64, char(0xFF));
    service_ = Sim_Service_Timer();

    // Memory: erased, with the serial-number block (date, serial 100001, 90 minutes).
    memory_ = QByteArray(Memory_Size, char(0xFF));
    // Ten characters of date, four bytes of serial number (0x000186A1 is 100001) and two of
    // minutes (0x005A is 90), 16 bytes in all. The numbers stand high byte first for both
    // families.
    QByteArray serial = QByteArrayLiteral("2019.05.14");
    serial.append(char(0x00)).append(char(0x01)).append(char(0x86)).append(char(0xA1));
    serial.append(char(0x00)).append(char(0x5A));
    set_serial_block(serial);
    // The settings memory the frame monitor's "EE" button reads: 32 bytes at the family's address.
    QByteArray settings_memory = QByteArrayLiteral("EEPROM ");
    // The seven letters are followed by a rising pattern, 49 at byte 7 up to 217 at byte 31, so a
    // byte read from the wrong place shows.
    for (int i = settings_memory.size(); i < 32; ++i)
        settings_memory.append(char(i * 7));
    // The memory image has to have its full size before this call, because set_memory() overwrites
    // bytes in place and does not grow it.
    set_memory(settings_memory_address(), settings_memory);
    // Temperature-correction table: P/V bytes 0 .. 23, idle-run bytes 32 .. 55 (128: no correction).
    temper_ = QByteArray(64, char(0));
    // The two halves differ at each index: P/V runs from 100 to 123, idle run from 104 to 150 in
    // steps of two, passing the neutral 128 at i = 12.
    for (int i = 0; i < 24; ++i) {
        temper_[i] = char(100 + i);
        temper_[32 + i] = char(128 - 24 + 2 * i);
    }

    // RPM table: 8 x 12 (small) or 13 x 24 (big), neutral cells.
    set_table_size(big ? 13 : 8, big ? 24 : 12);

    // Correction curves: eight points of slope 1.0, correction 1.0 and axis bytes along the axis: rising
    // for the pressures and the voltage, falling for the temperatures (a temperature sensor's reading
    // falls as it warms), clear of the flat ends of every sensor's table.
    auto curve = [this](int first_axis, int step) {
        // A point takes four bytes: the slope as a word in the family's order, the correction and
        // the axis position. Eight points make 32 bytes, so the four curves below fill 128.
        QByteArray c;
        for (int i = 0; i < 8; ++i) {
            word_out(c, 128);
            c.append(char(128));
            c.append(char(first_axis + step * i));
        }
        return c;
    };
    // Seven steps of 28 keep each axis inside one byte: 20 to 216, 220 down to 24 and 30 to 226.
    curves_ = curve(20, 28) + curve(220, -28) + curve(30, 28) + curve(20, 28);
    // Fifth curve (from level 86) and, for the small family, eight RPM points of the switching table.
    curve5_.clear();
    // Read command 193 relies on this layout: the curve takes 32 bytes when present, the RPM
    // points add 8 * 3 = 24 for the small family, and zeros fill the rest up to 64.
    if (Level(v, 86))
        curve5_ = curve(226, -28);
    if (!big) {
        static constexpr std::array<int, 8> rpm{5300, 5400, 5500, 5600, 5700, 5800, 5900, 5000};
        for (int i = 0; i < 8; ++i) {
            const quint16 period = Rpm_To_Period(rpm[size_t(i)]);
            curve5_.append(char(Hi(period))).append(char(Lo(period))).append(char(8 - i));
        }
    }
    curve5_.append(QByteArray(64 - curve5_.size(), char(0)));
    for (QByteArray &m : maps_)
        m = QByteArray(256, char(80));
    obd_clear.defaults();
    obd_scan_.clear();
    direct_control_.clear();
}

int Sim_Controller::cylinders() const
{
    // Taken from parameter 70 and not from the firmware description, so the count follows what the
    // program under test writes. The clamp keeps a written 0 or 255 from breaking the loops over
    // cylinders.
    return std::clamp(int(params_[70] & 0xFF), 1, 8);
}

void Sim_Controller::set_car_id(const QByteArray &bytes)
{
    // Cutting to eight bytes first keeps the fill count from going negative. An ID of five bytes
    // ends in three bytes of 0xFF, the same value an unregistered car has throughout.
    car_id_ = bytes.left(8);
    car_id_.append(QByteArray(8 - car_id_.size(), char(0xFF)));
}

void Sim_Controller::set_password_block(const QByteArray &bytes)
{
    password_ = bytes.left(64);
    password_.append(QByteArray(64 - password_.size(), char(0xFF)));
}

int Sim_Controller::serial_block_address() const
{
    return big_family() ? Serial_Block_Big : Serial_Block_Small;
}

int Sim_Controller::settings_memory_address() const
{
    return big_family() ? 0xFC20 : 0x00E0;
}

void Sim_Controller::set_temper_table(const QByteArray &bytes)
{
    temper_ = bytes.left(64).leftJustified(64, char(0));
}

// Addresses wrap at the end of the memory: two bytes read from 65535 are the last byte and the
// first.
QByteArray Sim_Controller::memory(int address, int count) const
{
    QByteArray out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(memory_[(address + i) & (Memory_Size - 1)]);
    return out;
}

void Sim_Controller::set_memory(int address, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        memory_[(address + i) & (Memory_Size - 1)] = bytes[i];
}

QByteArray Sim_Controller::map_table(int command) const
{
    if (command < 39 || command > 42)
        return {};
    // The tables are held at 256 bytes, but a read gives no more than the length the
    // identification block announces for them.
    return maps_[size_t(command - 39)].left(lengths_.p39);
}

void Sim_Controller::set_map_table(int command, const QByteArray &bytes)
{
    // Pads a short table with zeros and cuts a long one, so a stored table has exactly 256 bytes.
    if (command >= 39 && command <= 42)
        maps_[size_t(command - 39)] = bytes.leftJustified(256, char(0), true);
}

// Modes are the single bits 1, 2 and 4; another value leaves the mode as it was. In mode 1
// gas_mask() reports no cylinder on gas.
void Sim_Controller::set_work_mode(int mode)
{
    if (mode == 1 || mode == 2 || mode == 4)
        work_mode_ = mode;
}

int Sim_Controller::step_work_mode()
{
    work_mode_ = work_mode_ == 1 ? 2 : work_mode_ == 2 ? 4 : 1;
    return work_mode_;
}

bool Sim_Controller::fault(const Sim_Fault &f) const
{
    return ((f.byte == 36 ? engine.fault_36 : engine.fault_37) & f.bit) != 0;
}

void Sim_Controller::set_fault(const Sim_Fault &f, bool on)
{
    quint8 &b = f.byte == 36 ? engine.fault_36 : engine.fault_37;
    // The cast is needed because the bit operations work on int, where the inverted mask has all
    // its upper bits set.
    b = quint8(on ? b | f.bit : b & ~f.bit);
}

// Bit k stands for cylinder k + 1. The result is the selection from command 34 cut to the
// cylinders present, so a selection of 0xFF with four cylinders gives 0x0F. A stopped engine or
// mode 1 gives 0.
quint8 Sim_Controller::gas_mask() const
{
    if (work_mode_ == 1 || !engine.running)
        return 0;
    const int n = cylinders();
    const quint8 all = quint8(n >= 8 ? 0xFF : (1u << n) - 1);
    return quint8(gas_cylinders_ & all);
}

// Writes a 16-bit value in the family's byte order: 500 (0x01F4) goes out as 01 F4 from the small
// family and as F4 01 from the big one. Parameters that are two separate bytes must not pass
// through here, or the big family would exchange them.
void Sim_Controller::word_out(QByteArray &out, quint16 value) const
{
    if (big_family())
        out.append(char(Lo(value))).append(char(Hi(value)));
    else
        out.append(char(Hi(value))).append(char(Lo(value)));
}

QByteArray Sim_Controller::ack(quint8 command) const
{
    return Reply_Frame(Address_App, command, QByteArray());
}

QByteArray Sim_Controller::reply(quint8 command, const QByteArray &data) const
{
    return Reply_Frame(Address_App, command, data);
}

// ---- Framing ------------------------------------------------------------------------------------

int Sim_Controller::frame_length(const QByteArray &head) const
{
    // Address and command together decide the length, so fewer than two bytes give 0. An address
    // that is not known gives -1.
    if (head.size() < 2)
        return 0;
    const quint8 address = quint8(head[0]), command = quint8(head[1]);
    switch (address) {
    case Address_Wake:
        return 5;
    case Address_App:
        // An announcing frame is itself five bytes long even while an announcement is pending, so
        // a second one can replace the first. An announced length outside 4 to 255 is passed over
        // and the usual five bytes apply.
        if (command != 49 && announced_ >= 4 && announced_ <= 255)
            return announced_;
        return 5;
    case Address_Boot:
        // A data frame has the length its record header gave. Without a header before it the
        // length is unknown, hence -1.
        if (command == 0x86)
            return boot_.expected_length >= 3 ? boot_.expected_length : -1;
        return 5;
    default:
        return -1;
    }
}

// ---- Requests -----------------------------------------------------------------------------------

QByteArray Sim_Controller::handle(const QByteArray &frame, double t, QString *note_out)
{
    // An empty result means that nothing is sent. The note is filled in either way, so a log can
    // tell why a request got no answer.
    QString note;
    QByteArray out;
    const quint8 address = frame.size() > 0 ? quint8(frame[0]) : 0;
    const quint8 command = frame.size() > 1 ? quint8(frame[1]) : 0;
    // Done before the sum is checked, so a damaged long frame uses up its announcement too and the
    // next request is measured as a usual five-byte frame.
    if (address == Address_App && command != 49)
        announced_ = 0;   // an announcement covers only the frame that follows it
    if (!Frame_Sum_Ok(frame)) {
        note = QStringLiteral("bad sum, ignored");
    } else if (address == Address_Wake) {
        ++wake_count_;
        note = QStringLiteral("wake");
        if (fw_.answer_wake)
            out = Reply_Frame(Address_Wake, command, QByteArray(1, char(0)));
    } else if (address == Address_App && boot_.in_boot) {
        note = QStringLiteral("bootloader running, application silent");
    } else if (address == Address_App) {
        out = handle_app(command, frame, t, note);
    } else if (address == Address_Boot) {
        // Bootloader frames are taken whether or not the application runs; in_boot silences the
        // application side alone.
        out = handle_boot(command, frame, note);
    } else {
        note = QStringLiteral("unknown address, ignored");
    }
    if (note_out)
        *note_out = note;
    return out;
}

QByteArray Sim_Controller::handle_app(quint8 command, const QByteArray &frame, double t, QString &note)
{
    const int n = int(frame.size());
    // Leaves out address, command and sum. The helper below reads 0 past the end, so a short frame
    // acts as if it were filled with zeros.
    const QByteArray data = frame.mid(2, n - 3);
    auto byte = [&data](int i) { return i < data.size() ? quint8(data[i]) : quint8(0); };

    // One configuration parameter alone.
    if (command >= 65 && command <= 182 && n == 5) {
        // Single writes come high byte first for both families; the big family's low-first order
        // applies to the words of the block replies. The value is stored without a range check.
        params_[command] = Word_At(frame, 2);
        note = QStringLiteral("parameter %1 := %2").arg(command).arg(params_[command]);
        return ack(command);
    }
    switch (command) {
    case 33:
        ++identify_count_;
        note = QStringLiteral("identify");
        // The first data byte tells how many data bytes command 48 will answer with.
        return reply(command, QByteArray(1, char(lengths_.ident)) + QByteArray(1, char(0)));
    case 34: {
        const quint8 b2 = byte(0), b3 = byte(1);
        // The bits rank 0x04 before 0x02 before 0x01, and with none of them set the mode stays
        // while the command is still acknowledged.
        if (b3 & 0x04) {
            quint8 mask = 0;
            // Cylinders 1 to 4 come from the upper half of the second data byte, 5 to 8 from that
            // of the first. Bytes 0x10 0x34 select cylinders 1, 2 and 5, a mask of 0x13.
            static constexpr std::array<quint8, 4> bits{0x10, 0x20, 0x40, 0x80};
            for (int k = 0; k < 4; ++k) {
                if (b3 & bits[size_t(k)])
                    mask |= quint8(1u << k);
                if (b2 & bits[size_t(k)])
                    mask |= quint8(1u << (k + 4));
            }
            // A gas order that names no cylinder means all of them.
            gas_cylinders_ = mask ? mask : 0xFF;
            work_mode_ = 4;
        } else if (b3 & 0x02) {
            work_mode_ = 2;
        } else if (b3 & 0x01) {
            work_mode_ = 1;
            // Bit 0x80 has this meaning in mode 1 alone; in a gas order the same bit selects
            // cylinder 4.
            stroke_ = (b3 & 0x80) != 0;
        }
        note = QStringLiteral("work mode %1").arg(work_mode_);
        return ack(command);
    }
    case 35:
        note = QStringLiteral("status");
        // status_frame() returns a finished frame with its header and sum, so it must not go
        // through reply().
        return status_frame(t);
    case 36:
        note = QStringLiteral("parameter block, %1 parameters").arg(list_.size());
        return reply(command, param_block());
    case 37:
        note = QStringLiteral("calibration curve");
        return reply(command, calibration_data());
    case 38:
        note = QStringLiteral("error memory cleared");
        return ack(command);
    case 39: case 40: case 41: case 42:
        note = QStringLiteral("map table %1").arg(command);
        return reply(command, map_table(command));
    case 43:
        note = QStringLiteral("cylinder data");
        return reply(command, cylinder_data());
    case 44:
        note = QStringLiteral("car ID");
        return reply(command, car_id_);
    case 45:
        set_car_id(data);
        // The car number as text (the 0xFF fill left out), so a log shows which car was registered.
        note = QStringLiteral("car ID written \"%1\"").arg(QString::fromLatin1(QByteArray(car_id_).replace(char(0xFF), "")));
        return ack(command);
    case 46:
        // Replaces the table by neutral cells and rewinds the read and write positions, so this
        // command has to come before the chunks of a new table.
        set_table_size(byte(0), byte(1));
        note = QStringLiteral("RPM table size %1 x %2").arg(table_cols_).arg(table_rows_);
        return ack(command);
    case 47:
        // Rewinds the read position, so the chunk reads that follow begin at the start of the
        // table.
        table_read_ = 0;
        note = QStringLiteral("RPM table size");
        return reply(command, QByteArray(1, char(table_cols_)) + QByteArray(1, char(table_rows_)));
    case 48:
        note = QStringLiteral("identification");
        return reply(command, ident_data());
    case 49:
        announced_ = Word_At(frame, 2);
        note = QStringLiteral("length %1 announced").arg(announced_);
        return ack(command);
    case 50: case 51: case 52:
        store_triples(frame);
        note = QStringLiteral("%1 triples written").arg((n - 3) / 3);
        return ack(command);
    case 53:
        control_word_ = Word_At(frame, 2);
        obd_clear.control_word(control_word_);
        if (control_word_ & 1) {
            // Starts the clock when no detection is running, so a repeated control word does not
            // lengthen the 1.5 seconds that status_frame() waits. A word without bit 0 cancels the
            // detection.
            if (detect_since_ < 0)
                detect_since_ = t;
        } else {
            detect_since_ = -1;
        }
        note = QStringLiteral("control word %1").arg(control_word_);
        return ack(command);
    case 54:
        store_table_chunk(data);
        note = QStringLiteral("RPM table chunk of %1").arg(data.size());
        return ack(command);
    case 55: {
        const int count = byte(0);
        // Each read goes on where the last one ended, and a chunk past the end is filled with
        // zeros. The small table of 124 bytes read in chunks of 64 gives 64, then 60 and four
        // zeros.
        QByteArray chunk = table_.mid(table_read_, count);
        chunk.append(QByteArray(count - chunk.size(), char(0)));
        table_read_ += count;
        note = QStringLiteral("RPM table chunk of %1").arg(count);
        return reply(command, chunk);
    }
    case 56:
        set_password_block(data);
        note = QStringLiteral("password record written");
        return ack(command);
    case 57:
        note = QStringLiteral("password record");
        return reply(command, password_);
    case 58:
        store_service(frame);
        note = QStringLiteral("service timer written");
        return ack(command);
    case 59:
        note = QStringLiteral("service timer");
        return reply(command, service_data());
    case 60:
        direct_control_ = data;
        direct_ = Direct_Control_From(data);
        if (direct_.Stand()) {
            // The stand pulses the first cylinder on gas and measures it.
            const quint8 mask = gas_mask();
            // Cylinder 1 is the fallback when no cylinder runs on gas; otherwise the lowest set
            // bit of the mask wins.
            stand_cylinder_ = 1;
            for (int k = 0; k < 8; ++k)
                if (mask & (1u << k)) {
                    stand_cylinder_ = k + 1;
                    break;
                }
            // Each stand order starts the measuring time anew.
            stand_since_ = t;
        }
        note = direct_.Stand() ? QStringLiteral("direct control, stand mode cylinder %1").arg(stand_cylinder_)
                               : QStringLiteral("direct control");
        return ack(command);
    case 61:
        obd_scan_ = data;
        note = QStringLiteral("OBD scan configuration");
        return ack(command);
    case 62:
        note = QStringLiteral("OBD status");
        return reply(command, obd_status_data());
    case 63:
        obd_request_ = data;
        // The answer is worked out now, with the readings of the last status request, and kept
        // until command 64 fetches it. The ready flag tells the program through the OBD status
        // when to do so.
        obd_answer_ = obd.answer(data, readings_, work_mode_);
        obd_answer_ready_ = true;
        note = QStringLiteral("OBD request \"%1\"").arg(QString::fromLatin1(data).remove(QChar(0)));
        return ack(command);
    case 64:
        note = QStringLiteral("OBD answer");
        // Lowers the flag but keeps the text, so a second read gets the same answer.
        obd_answer_ready_ = false;
        return reply(command, obd_answer_data());
    case 192:
        // Overwrites in place: surplus bytes are dropped, and bytes a short write leaves out keep
        // their old values.
        for (int i = 0; i < data.size() && i < curve5_.size(); ++i)
            curve5_[i] = data[i];
        note = QStringLiteral("fifth curve written");
        return ack(command);
    case 193: {
        // At level 86 the five-curve part and the RPM points make 32 + 24 = 56 bytes; below that
        // the 24 bytes of RPM points remain.
        const int len = Level(fw_.version, 87) ? 64 : Level(fw_.version, 86) ? 56 : 24;
        note = QStringLiteral("fifth curve");
        return reply(command, curve5_.left(len));
    }
    case 194: {
        note = QStringLiteral("adjustment sample");
        const int k = std::clamp(stand_cylinder_, 1, 8) - 1;
        // Nominal amount scaled by the flow of the cylinder under test, so a cylinder with a
        // different flow shows in the sample.
        const quint32 value = quint32(std::lround(demand.stand_base * demand.flow[size_t(k)]));
        // The reply carries its bytes as they stand: the family's word swap does not apply.
        return reply(command, Stand_Sample(stand_measuring(t), k + 1, value, readings_.petrol_us[size_t(k)],
                                           readings_.gas_us[size_t(k)], big_family()));
    }
    case 195:
        engine.level_mode = byte(0);
        // The counter follows the mode byte with its high byte first: 00 00 01 2C sets it to 300.
        engine.level_counter = quint32(byte(1)) << 24 | quint32(byte(2)) << 16 | quint32(byte(3)) << 8 | byte(4);
        note = QStringLiteral("software level sensor written");
        return ack(command);
    case 196:
        memory_address_ = Word_At(frame, 2);
        note = QStringLiteral("memory address %1").arg(memory_address_);
        return ack(command);
    case 197: {
        // The count stands in the second data byte. The address set by command 196 does not move
        // on, so repeating the read returns the same bytes.
        const int count = byte(1);
        note = QStringLiteral("memory %1 bytes at %2").arg(count).arg(memory_address_);
        return reply(command, memory(memory_address_, count));
    }
    case 199:
        note = QStringLiteral("correction curves");
        return reply(command, curves_);
    case 200:
        for (int i = 0; i < data.size() && i < curves_.size(); ++i)
            curves_[i] = data[i];
        note = QStringLiteral("correction curves written");
        return ack(command);
    case 201:
        obd_clear.write(data);
        note = QStringLiteral("trouble-code clearing written");
        return ack(command);
    case 202:
        note = QStringLiteral("trouble-code clearing");
        return reply(command, obd_clear.settings());
    case 203:
        note = QStringLiteral("clearing counter");
        return reply(command, obd_clear.counter_reply());
    case 204: case 205: {
        // 205 reads the table; 204 reads it and clears it (erased bytes: P/V 255, idle run 255).
        const QByteArray table = temper_;
        if (command == 204) {
            temper_.fill(char(0xFF));
            note = QStringLiteral("temperature-correction list read and cleared");
        } else {
            note = QStringLiteral("temperature-correction list");
        }
        return reply(command, table);
    }
    default:
        note = QStringLiteral("unknown command %1, ignored").arg(command);
        return {};
    }
}

QByteArray Sim_Controller::handle_boot(quint8 command, const QByteArray &frame, QString &note)
{
    // While the simulated power is off each bootloader frame uses up one count and gets no answer.
    // The header length is dropped as well, so a data frame cannot rely on a header sent before.
    if (boot_.off_frames_left > 0) {
        --boot_.off_frames_left;
        boot_.expected_length = 0;
        note = QStringLiteral("power off, nothing answered");
        return {};
    }
    switch (command) {
    case 0x81: {
        ++boot_.connects;
        boot_.expected_length = 0;
        // A connect starts every transfer from the file's start.
        boot_.file_pos = 1;
        boot_.last_record = -1;
        boot_.image = fw_.boot_file.left(1);
        boot_.awaiting_connect = false;
        note = QStringLiteral("bootloader connect");
        QByteArray d;
        d.append(char(fw_.boot_version)).append(fw_.boot_family);
        return Reply_Frame(Address_Boot, command, d);
    }
    case 0x83:
        if (frame.size() != 5)
            break;
        if (boot_.awaiting_connect) {
            note = QStringLiteral("record header before a connect, ignored");
            return {};
        }
        ++boot_.headers;
        // The upper half of the byte gives the record kind; the lower half is compared below with
        // that of the boot file's first byte. A difference is counted, but the header is still
        // acknowledged.
        boot_.last_kind = quint8(frame[2]) & 0xF0;
        boot_.expected_length = quint8(frame[3]);
        boot_.header_kind = boot_.last_kind;
        // The announced length covers the whole data frame. Address, command and sum take three
        // bytes and kind 192 one more for its key: length 35 of kind 64 and length 36 of kind 192
        // both mean 32 data bytes.
        boot_.header_n = boot_.expected_length - (boot_.last_kind == 192 ? 4 : 3);
        if (!fw_.boot_file.isEmpty() && (quint8(frame[2]) & 0x0F) != (quint8(fw_.boot_file[0]) & 0x0F))
            ++boot_.mismatches;
        note = QStringLiteral("record header, kind %1, frame %2").arg(boot_.last_kind).arg(boot_.expected_length);
        return Reply_Frame(Address_Boot, command, QByteArray());
    case 0x86: {
        if (boot_.awaiting_connect) {
            boot_.expected_length = 0;
            note = QStringLiteral("record data before a connect, ignored");
            return {};
        }
        ++boot_.records;
        ++boot_.data_frames;
        boot_.data_bytes += frame.size() - 3;
        // A header covers a single data frame; the next one needs a header of its own.
        boot_.expected_length = 0;
        note = QStringLiteral("record data, %1 bytes").arg(frame.size() - 3);
        if (fw_.boot_power_loss > 0 && boot_.data_frames == fw_.boot_power_loss) {
            // Power lost: back in the bootloader, no valid application, nothing answered.
            ++boot_.power_losses;
            boot_.in_boot = true;
            boot_.file_pos = 1;
            boot_.last_record = -1;
            boot_.image = fw_.boot_file.left(1);
            // From here headers and data are ignored until a connect, which starts the transfer
            // over from the beginning of the boot file.
            boot_.awaiting_connect = true;
            boot_.off_frames_left = std::max(0, fw_.boot_power_off);
            note += QStringLiteral(", power lost");
            return {};
        }
        if (!fw_.boot_file.isEmpty()) {
            const qint64 pos = boot_.file_pos;
            if (boot_record_matches(frame, pos)) {
                const int n = boot_.header_n;
                // A stored record takes n + 2 bytes: its header byte, the data, and a sum or key.
                // Its start is remembered so that the same record sent again can be recognised.
                boot_.image += fw_.boot_file.mid(pos, n + 2);
                boot_.last_record = pos;
                boot_.file_pos = pos + n + 2;
                // The information record: kind 64, first byte 0, a version "d.dd" at its place.
                const QByteArray v = frame.mid(2 + 30, 4);
                // The length test has to come before the digit tests: with fewer than 34 data
                // bytes the version field would be cut short and its characters could not be
                // indexed.
                if (boot_.header_kind == 64 && n >= 34 && quint8(frame[2]) == 0 && std::isdigit(uchar(v[0]))
                    && v[1] == '.' && std::isdigit(uchar(v[2])) && std::isdigit(uchar(v[3])))
                    boot_.info = frame.mid(2, n);
                if (boot_.file_pos >= fw_.boot_file.size()) {
                    boot_load_complete();
                    note += QStringLiteral(", load complete");
                }
            } else if (boot_.last_record >= 0 && boot_record_matches(frame, boot_.last_record)) {
                note += QStringLiteral(", repeated record");
            } else {
                ++boot_.mismatches;
                note += QStringLiteral(", does not match the file");
            }
        }
        // The record has been taken by now and only its reply is left out, so a repeat ends in the
        // branch above. The repeat has its own number in the count and is answered unless that
        // number is listed too.
        if (fw_.boot_withhold.contains(boot_.data_frames)) {
            note += QStringLiteral(", reply withheld");
            return {};
        }
        return Reply_Frame(Address_Boot, command, QByteArray());
    }
    default:
        break;
    }
    note = QStringLiteral("unknown bootloader frame, ignored");
    return {};
}

// The data frame against the file's record at pos: its header byte's kind, the length announced,
// the data (kinds 64 and 128 with the stored sum; kind 192 the key, and its bytes as stored from
// boot version 10).
bool Sim_Controller::boot_record_matches(const QByteArray &frame, qint64 pos) const
{
    const QByteArray &file = fw_.boot_file;
    const int n = boot_.header_n;
    // Position 0 is the boot file's leading byte and no record. A negative length comes from a
    // header that announced less than a frame's fixed bytes.
    if (pos < 1 || n < 0 || pos + n + 2 > file.size())
        return false;
    const quint8 h = quint8(file[pos]);
    // A header byte from 240 up means kind 128 with the data length in its low four bits, so 0xF8
    // announces eight bytes. Below that, bit 7 tells kind 192 from kind 64.
    const int kind = h >= 240 ? 128 : (h & 0x80) ? 192 : 64;
    if (kind != boot_.header_kind || (kind == 128 && (h & 15) != n))
        return false;
    if (kind == 192) {
        // The frame carries the key behind the data, the boot file has it in front of them.
        if (frame.size() != n + 4 || frame[2 + n] != file[pos + 1])
            return false;
        return fw_.boot_version < 10 || frame.mid(2, n) == file.mid(pos + 2, n);
    }
    if (frame.size() != n + 3 || frame.mid(2, n) != file.mid(pos + 1, n))
        return false;
    // Besides the frame, the stored record has to be sound itself: the sum over its data must
    // equal the byte that follows them.
    return Sum8(file.mid(pos + 1, n), n) == quint8(file[pos + 1 + n]);
}

// After the last record: the application runs as the firmware the information record names.
void Sim_Controller::boot_load_complete()
{
    // reset() replaces the whole bootloader state, so the counters and the received image are
    // saved here and put back at the end.
    Sim_Boot_State kept = boot_;
    Sim_Firmware fw = fw_;
    // Without an information record the old name, date and version stay.
    if (kept.info.size() >= 34) {
        fw.name = QString::fromLatin1(kept.info.mid(2, 15)).trimmed();
        fw.date = QString::fromLatin1(kept.info.mid(18, 10));
        const QByteArray v = kept.info.mid(30, 4);
        // Takes the digits around the point: "6.87" becomes 600 + 80 + 7 = 687.
        if (v.size() == 4 && std::isdigit(uchar(v[0])) && std::isdigit(uchar(v[2])) && std::isdigit(uchar(v[3])))
            fw.version = (v[0] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
    }
    fw.boot_mode = false;
    reset(fw);
    kept.in_boot = false;
    ++kept.loads_complete;
    boot_ = kept;
}

// ---- Blocks -------------------------------------------------------------------------------------

QByteArray Sim_Controller::ident_data() const
{
    QByteArray d(lengths_.ident, char(0));
    d[0] = char(fw_.ident_level);
    // Each text is cut and padded to its fixed width, so the fields behind it keep their places:
    // 16 + 10 + 4 = 30 characters.
    QByteArray text = fw_.name.toLatin1().left(16).leftJustified(16, ' ');
    text += fw_.date.toLatin1().left(10).leftJustified(10, ' ');
    text += Version_Text(fw_.version).toLatin1().left(4).leftJustified(4, ' ');
    for (int i = 0; i < 30; ++i)
        d[1 + i] = text[i];
    auto put24 = [&d](int at, quint32 v) {
        d[at] = char((v >> 16) & 0xFF);
        d[at + 1] = char((v >> 8) & 0xFF);
        d[at + 2] = char(v & 0xFF);
    };
    // Frame bytes 33 .. 47 are data bytes 31 .. 45.
    put24(31, fw_.work_gas);
    put24(34, fw_.work_petrol);
    // The program under test learns the sizes of the other replies from these bytes. Each length
    // goes out as one byte, so it must not exceed 255.
    d[37] = char(lengths_.live);
    d[38] = char(lengths_.p36);
    d[39] = char(lengths_.p37);
    d[40] = char(lengths_.p43);
    d[41] = char(lengths_.p39);
    d[42] = 0;   // emergency gas starts
    d[43] = 0;
    d[44] = char(lengths_.p62);
    d[45] = char(lengths_.p64);
    return d;
}

QByteArray Sim_Controller::param_block() const
{
    QByteArray d;
    d.reserve(int(list_.size()) * 2);
    for (quint8 id : list_) {
        const quint16 v = params_[id];
        // A pair is two separate byte values that share an ID, so it keeps its order in both
        // families; the other parameters are words in the family's order.
        if (Param_Is_Pair(id, fw_.version))
            d.append(char(Hi(v))).append(char(Lo(v)));
        else
            word_out(d, v);
    }
    return d;
}

QByteArray Sim_Controller::calibration_data() const
{
    QByteArray d;
    if (Level(fw_.version, 80))
        word_out(d, params_[96]);
    for (int i = 0; i < 9; ++i) {
        for (int part = 0; part < 3; ++part)
            word_out(d, params_[size_t(Calibration_Id(i, part))]);
    }
    d.append(QByteArray(std::max(0, lengths_.p37 - int(d.size())), char(0)));
    return d.left(lengths_.p37);
}

QByteArray Sim_Controller::cylinder_data() const
{
    QByteArray d;
    for (int id : Cylinder_Ids)
        d.append(char(Hi(params_[size_t(id)]))).append(char(Lo(params_[size_t(id)])));
    // The small family's four bytes come from the first two IDs, cylinders 1 to 4; the big family
    // sends all eight.
    return d.left(lengths_.p43);
}

void Sim_Controller::store_triples(const QByteArray &frame)
{
    // The bound keeps the sum byte out of the last triple: a frame of 12 bytes holds triples at 2,
    // 5 and 8. An ID may be any byte value here, unlike the single writes with their range of 65
    // to 182.
    for (int i = 2; i + 3 <= frame.size() - 1; i += 3)
        params_[quint8(frame[i])] = Word_At(frame, i + 1);
}

// The write carries [speed] T(16) count(32, bit 31 = block) in one of three layouts, told apart
// by its length: 9 without the speed and flag, 10 with them (small family), 11 with a leading byte
// that carries nothing (big family).
void Sim_Controller::store_service(const QByteArray &frame)
{
    const int n = int(frame.size());
    int p = 2;
    if (n >= 10) {
        if (n >= 11)
            ++p;
        service_.speed = quint8(frame[p]);
        ++p;
    }
    // Six bytes must remain between the position and the sum; a shorter frame changes none of
    // hours, count and block. The three full layouts fit exactly, with the hours at byte 2, 3 or
    // 4.
    if (p + 6 > n - 1)
        return;
    service_.hours = Word_At(frame, p);
    const quint32 count = quint32(quint8(frame[p + 2])) << 24 | quint32(quint8(frame[p + 3])) << 16
        | quint32(quint8(frame[p + 4])) << 8 | quint8(frame[p + 5]);
    // The nine-byte layout has no flag, so there all 32 bits count as minutes.
    service_.block = n >= 10 && (count & 0x80000000u);
    service_.minutes_left = n >= 10 ? (count & 0x7FFFFFFFu) : count;
    // Remembered so that service_data() answers in the layout the program wrote.
    service_.frame_length = n;
}

// The reply mirrors the write's layout; two-byte words come low byte first from the big family.
QByteArray Sim_Controller::service_data() const
{
    int length = service_.frame_length;
    // With no usable layout remembered, the firmware decides: 9 bytes without service blocking,
    // otherwise 11 for the big family and 10 for the small one.
    if (length < 9 || length > 11)
        length = !fw_.service_block ? 9 : big_family() ? 11 : 10;
    QByteArray d;
    if (length >= 10) {
        if (length == 11)
            d.append(char(0));
        d.append(char(service_.speed));
    }
    quint32 count = service_.minutes_left;
    if (length >= 10) {
        count &= 0x7FFFFFFFu;
        if (service_.block)
            count |= 0x80000000u;
    }
    // The upper word of the count goes first and each word has its low byte first, so 90 minutes
    // come out as 00 00 5A 00.
    if (big_family()) {
        word_out(d, quint16(service_.hours));
        word_out(d, quint16(count >> 16));
        word_out(d, quint16(count & 0xFFFF));
    } else {
        d.append(char(Hi(quint32(service_.hours)))).append(char(Lo(quint32(service_.hours))));
        d.append(char(count >> 24)).append(char((count >> 16) & 0xFF)).append(char((count >> 8) & 0xFF)).append(char(count & 0xFF));
    }
    return d;
}

void Sim_Controller::set_table_size(int cols, int rows)
{
    table_cols_ = cols;
    table_rows_ = rows;
    table_write_ = 0;
    table_read_ = 0;
    // Two bytes for each column bound, one for each row bound and one for each cell: 8 x 12 takes
    // 96 + 16 + 12 = 124 bytes.
    const int size = cols * rows + 2 * cols + rows;
    QByteArray image;
    // Column bounds (RPM as periods, in the family's order), row bounds (0.1 ms), neutral cells.
    for (int c = 0; c < cols; ++c) {
        // Spreads the bounds evenly from 800 to 6000 RPM. A single column stays at 800, which also
        // avoids a division by zero.
        const int rpm = 800 + (cols > 1 ? c * 5200 / (cols - 1) : 0);
        word_out(image, Rpm_To_Period(rpm));
    }
    for (int r = 0; r < rows; ++r)
        image.append(char(10 + (rows > 1 ? r * 190 / (rows - 1) : 0)));
    image.append(QByteArray(std::max(0, size - int(image.size())), char(128)));
    table_ = image.left(size);
}

// The written image starts with the column and row counts, then the image the reads return.
void Sim_Controller::store_table_chunk(const QByteArray &data)
{
    for (char c : data) {
        // The position runs on over all chunks of a transfer, so the two leading counts are looked
        // for once. Bytes beyond the size that these counts give are dropped.
        const int at = table_write_++;
        if (at == 0)
            table_cols_ = quint8(c);
        else if (at == 1) {
            table_rows_ = quint8(c);
            const int size = table_cols_ * table_rows_ + 2 * table_cols_ + table_rows_;
            table_.resize(size);
        } else if (at - 2 < table_.size()) {
            table_[at - 2] = c;
        }
    }
}

// ---- OBD ----------------------------------------------------------------------------------------

bool Sim_Controller::obd_own_link() const
{
    // Two conditions have to hold: the big family, and a firmware name that ends in OBD in either
    // case, with spaces around it ignored.
    return big_family() && fw_.name.trimmed().endsWith(QLatin1String("OBD"), Qt::CaseInsensitive);
}

QByteArray Sim_Controller::obd_status_data() const
{
    QByteArray d = OBD_Status_Data(obd, obd_scan_, readings_, work_mode_, (params_[174] & 0x01) != 0, obd_answer_ready_,
                                   obd_own_link(), big_family(), lengths_.p62);
    // With DIC on (parameter 92, bit 7 of its low byte) the learning state: idle-run and power
    // learning values, the counters (petrol 4 with the idle-run petrol points, gas 3 without the
    // idle-run gas points) and a ready point state. The big family has them 28 bytes later.
    const int dic = big_family() ? 34 : 6;
    // Needs four bytes from the offset on. The big family's 38 data bytes just suffice, as the
    // last one written is 34 + 3 = 37.
    if ((params_[92] & 0x80) && d.size() > dic + 3) {
        d[dic] = char(3);
        d[dic + 1] = char(5);
        d[dic + 2] = char(0x3C);
        d[dic + 3] = char(255);
    }
    return d;
}

// The answer text of the last request, cut to the announced length and padded with zeros.
QByteArray Sim_Controller::obd_answer_data() const
{
    QByteArray d = obd_answer_.left(lengths_.p64);
    d.append(QByteArray(lengths_.p64 - d.size(), char(0)));
    return d;
}

// ---- Status block -------------------------------------------------------------------------------

Sim_Curve Sim_Controller::curve() const
{
    Sim_Curve c{};
    // Masks out the mark in the petrol word, so point 2 of the default curve reads as 4000 us and
    // not 36768.
    for (int i = 0; i < 9; ++i)
        c[size_t(i)] = {params_[size_t(Sim_Curve_Petrol_Id(i))] & 0x7FFF, params_[size_t(Sim_Curve_Gas_Id(i))]};
    return c;
}

bool Sim_Controller::stand_measuring(double t) const
{
    // A stand order has to have been given, stand mode must still be on, and the measuring time
    // must not have run out. The time is compared when asked; nothing ends the measurement by
    // itself.
    return stand_since_ >= 0 && direct_.Stand() && t - stand_since_ < demand.stand_s;
}

quint16 Sim_Controller::rpm_period(int rpm, double t) const
{
    if (rpm <= 0)
        return 0;
    // Without a divider or a sense level set on the engine the period is exact. Either one brings
    // in the signal model, where wrong settings in the controller give a wrong reading.
    if (engine.rpm_divider <= 0 && engine.sense_high <= 0)
        return Rpm_To_Period(rpm);
    const quint16 sensitivity = params_[128];
    // A virtual source (bit 14 by pressure, bit 13 by voltage) has no threshold to miss pulses by.
    const int level = (sensitivity & 0x6000) ? 0 : (sensitivity & 1023) * 2500 / 1023;
    const double reading = Rpm_Signal_Reading(engine, rpm, Rpm_Formula_Of(fw_.version, fw_.date), params_[69] & 0xFF,
                                              params_[86] & 0x8000, level, t);
    return Rpm_Signal_Period(reading);
}

// Works in a fixed order: readings, detection, fields, patches, byte exchange, sum. The field
// positions below are those of the small family's order, so a patch must come before the exchange,
// and the sum has to cover the bytes as they are finally sent.
QByteArray Sim_Controller::status_frame(double t)
{
    const bool big = big_family();
    const int length = lengths_.live;
    const int n_cyl = cylinders();
    const quint8 mask = gas_mask();
    readings_ = Engine_Readings(engine, t, n_cyl, mask);
    if (demand.on) {
        // On gas the engine computer's petrol time answers the gas delivered.
        const Sim_Curve c = curve();
        for (int k = 0; k < n_cyl && k < 8; ++k) {
            // A cylinder still on petrol keeps the times the engine model gave it.
            if (!(mask & (1u << k)))
                continue;
            const auto [petrol, gas] = Ecu_On_Gas(demand, readings_.petrol_us[size_t(k)], demand.flow[size_t(k)], c, direct_);
            readings_.petrol_us[size_t(k)] = int(std::lround(petrol));
            // A negative gas time is raised to 0, since the unsigned field would show it as a
            // large value.
            readings_.gas_us[size_t(k)] = int(std::lround(std::max(0.0, gas)));
        }
    }
    const Sim_Readings &r = readings_;
    const int p1 = params_[90];

    // Injection-type detection finishes after a moment and is reported as "data saved".
    if (detect_since_ >= 0 && t - detect_since_ >= 1.5) {
        detect_since_ = -1;
        saved_pulse_ = 3;
        // The detected type goes into parameter 82's low byte: bit 2 mono, bit 5 group.
        if (detect_result != Sim_Inject_Type::Keep) {
            // Clears both type bits before setting one, so the types exclude each other: a low
            // byte of 0x8B becomes 0xAB for group and 0x8F for mono.
            quint16 p82 = params_[82] & ~quint16(0x24);
            if (detect_result == Sim_Inject_Type::Mono)
                p82 |= 0x04;
            else if (detect_result == Sim_Inject_Type::Group)
                p82 |= 0x20;
            params_[82] = p82;
        }
    }
    // Keeps the middle four bits; the upper two and lower two of this byte belong to the engine
    // flags and the gas temperature.
    quint8 status6 = engine.status_bits & 0x3C;
    // The count set to 3 above includes this reply, so the saved bit shows in three status replies
    // in a row.
    if (saved_pulse_ > 0) {
        status6 |= 0x10;
        --saved_pulse_;
    }

    QByteArray b(length + 3, char(0));
    // Fields are placed by their index in the frame, high byte first, and one that would run past
    // the end is left out whole.
    auto put16 = [&b](int at, quint32 v) {
        if (at + 1 < b.size()) {
            b[at] = char((v >> 8) & 0xFF);
            b[at + 1] = char(v & 0xFF);
        }
    };
    auto put24 = [&b](int at, quint32 v) {
        if (at + 2 < b.size()) {
            b[at] = char((v >> 16) & 0xFF);
            b[at + 1] = char((v >> 8) & 0xFF);
            b[at + 2] = char(v & 0xFF);
        }
    };
    auto put32 = [&b](int at, quint32 v) {
        if (at + 3 < b.size()) {
            b[at] = char(v >> 24);
            b[at + 1] = char((v >> 16) & 0xFF);
            b[at + 2] = char((v >> 8) & 0xFF);
            b[at + 3] = char(v & 0xFF);
        }
    };
    auto put_byte = [&b](int at, quint32 v) {
        if (at < b.size())
            b[at] = char(v & 0xFF);
    };
    b[0] = char(Address_App);
    b[1] = char(35);
    put16(2, rpm_period(r.rpm, t));

    const int mode_bits = work_mode_ == 1 ? 0x10 : work_mode_ == 2 ? 0x20 : 0x40;
    const int t_vap = temperature[1].raw(r.temp_vap_c);
    // Raw readings have ten bits: the upper two share this byte with the flags and the lower eight
    // fill the next. A reading of 600 (0x258) puts 2 here and 0x58 in byte 5.
    put_byte(4, quint32(mode_bits | (engine.quartz_fault ? 0x80 : 0) | (stroke_ ? 0x08 : 0) | ((t_vap >> 8) & 3)));
    put_byte(5, quint32(t_vap));
    const int t_gas = temperature[0].raw(r.temp_gas_c);
    put_byte(6, quint32((engine.running ? 0x80 : 0) | (engine.pressure_normal && !engine.pressure_dropped ? 0x40 : 0) | status6 | ((t_gas >> 8) & 3)));
    put_byte(7, quint32(t_gas));
    // Cylinders 1 to 4 use the upper half of byte 8, while 5 and 6 take bits 2 and 3 because the
    // level reading needs the lowest two. Cylinders 7 and 8 are reported in byte 16.
    static constexpr std::array<int, 6> gas_bit_8{0x10, 0x20, 0x40, 0x80, 0x04, 0x08};
    const int level = Sim_Level_Reading(r, params_[84]);
    int byte8 = (level >> 8) & 3;
    for (int k = 0; k < 6; ++k) {
        if (mask & (1u << k))
            byte8 |= gas_bit_8[size_t(k)];
    }
    put_byte(8, quint32(byte8));
    put_byte(9, quint32(level));
    put16(10, quint32(Kpa_To_Raw(r.press_vap_kpa, p1)));
    put16(12, quint32(Kpa_To_Raw(r.press_coll_kpa, p1)));
    put16(14, quint32(Volts_To_Raw5(r.lambda_v)));
    const int t_in = temperature[2].raw(r.temp_inside_c);
    put_byte(16, quint32(((t_in >> 8) & 3) | ((mask & 0x40) ? 0x40 : 0) | ((mask & 0x80) ? 0x80 : 0)));
    put_byte(17, quint32(t_in));
    put16(18, quint32(Volts_To_Supply_Raw(r.supply_v)));
    for (int k = 0; k < 4; ++k) {
        put16(20 + 2 * k, quint32(r.petrol_us[size_t(k)]));
        put16(28 + 2 * k, quint32(r.gas_us[size_t(k)]));
    }
    put_byte(36, engine.fault_36);
    put_byte(37, engine.fault_37);
    if (big) {
        // The block grew by appending, so the times of cylinders 5 and 6 stand here and those of 7
        // and 8 only after the second lambda value.
        put16(38, quint32(r.petrol_us[4]));
        put16(40, quint32(r.petrol_us[5]));
        put16(42, quint32(r.gas_us[4]));
        put16(44, quint32(r.gas_us[5]));
        put32(46, r.level_counter);
        put_byte(50, engine.level_mode);
        for (int k = 0; k < 4; ++k)
            put32(52 + 4 * k, r.timing[size_t(k)]);
        put32(68, r.timing[4]);
        put32(72, r.timing[5]);
        put16(76, quint32(Volts_To_Raw5(r.lambda2_v)));
        put16(78, quint32(r.petrol_us[6]));
        put16(80, quint32(r.petrol_us[7]));
        put16(82, quint32(r.gas_us[6]));
        put16(84, quint32(r.gas_us[7]));
        put32(86, r.timing[6]);
        put32(90, r.timing[7]);
        put_byte(99, engine.consumption_rate);
    } else {
        put_byte(39, engine.level_mode);
        put32(40, r.level_counter);
        for (int k = 0; k < 4; ++k)
            put24(44 + 3 * k, r.timing[size_t(k)]);
        put_byte(61, engine.consumption_rate);
    }
    for (const auto &[index, value] : patches_) {
        // The bounds keep address, command and sum out of reach of a patch, so a patched block is
        // still a valid frame.
        if (index >= 2 && index < b.size() - 1)
            b[index] = char(value);
    }
    // The big family sends every pair of the block low byte first: bytes 2-3, 4-5, ... exchanged.
    if (big) {
        // Pairs start behind the two header bytes and end before the sum: for the big block the
        // last exchange is bytes 98 and 99, and the sum stays at 100.
        for (int i = 3; i <= length + 1 && i < b.size() - 1; i += 2)
            std::swap(b[i - 1], b[i]);
    }
    b[b.size() - 1] = char(Sum8(b, int(b.size()) - 1));
    return b;
}

} // namespace sim
