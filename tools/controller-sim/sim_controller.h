#pragma once
// The simulated gas-injection controller without any input or output: it takes one request frame
// and gives the reply frame (or none), keeping the controller's configuration, tables, memory and
// work mode between requests. Controller_Sim (controller_sim.h) puts it on a serial line.
//
// Not thread-safe by itself; Controller_Sim guards it with a mutex.

#include "controller-sim/sim_engine.h"
#include "controller-sim/sim_obd.h"
#include "controller-sim/sim_obd_clear.h"
#include "controller-sim/sim_protocol.h"
#include "controller-sim/sim_stand.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <array>
#include <map>
#include <vector>

namespace sim {

// What the controller says about itself in its identification block, and a few choices of how it
// answers where the protocol leaves room.
struct Sim_Firmware
{
    int version = 687;              // x.yy as x * 100 + yy; below 400 the small family
    QString name;                   // firmware name (16 characters); empty: "BVflux6" (big) or "BVfluxKC" (small)
    QString date = QStringLiteral("2020.01.15");
    quint8 ident_level = 0;         // 64 or more: the program asks for a firmware update
    quint32 work_gas = 73512;       // work counters (24 bits)
    quint32 work_petrol = 20417;
    int cylinders = 0;              // cylinders in the factory configuration; 0: 4 (small) or 6 (big)
    quint8 boot_version = 12;       // bootloader version byte of its connect reply
    char boot_family = 'B';         // bootloader family letter
    bool service_block = true;      // the service timer carries speed and block flag (until a write says otherwise)
    bool answer_wake = false;       // answer the wake frame with four bytes (the program does not wait for it)
    // Bootloader mode: the controller starts in its bootloader (the application address is silent)
    // until a complete load of boot_file, whose records it compares as they arrive; afterwards it
    // answers as the firmware the file's information record names.
    bool boot_mode = false;
    QByteArray boot_file;           // the firmware file expected (empty: records are only counted)
    QList<int> boot_withhold;       // data frames (counted from 1) whose reply is left out
    int boot_power_loss = 0;        // the data frame (from 1) at which power is lost; 0: never
    int boot_power_off = 8;         // bootloader frames left unanswered while the power is off
};

// Data lengths of the reply blocks, announced in the identification block.
struct Sim_Reply_Lengths
{
    int ident = 46;     // identification block (command 48), announced by the identify reply
    int live = 98;      // status block (35)
    int p36 = 0;        // parameter block: two bytes per parameter of the family's list
    int p37 = 56;       // calibration curve
    int p43 = 8;        // cylinder data
    int p39 = 32;       // map tables 39 .. 42
    int p62 = 36;       // OBD status block
    int p64 = 96;       // OBD answer text: room for four frames of trouble codes
};

// The service timer as the controller keeps it.
struct Sim_Service_Timer
{
    int hours = 0;              // service interval, hours
    quint32 minutes_left = 0;   // remaining minutes (31 bits)
    bool block = false;         // block work on gas when the time has run out
    int speed = 20;             // average speed, km/h
    int frame_length = 0;       // length of the last write frame (9, 10 or 11); 0: none yet
};

// What the bootloader has seen since the start.
struct Sim_Boot_State
{
    int connects = 0;
    int headers = 0;
    int records = 0;            // data frames accepted
    qint64 data_bytes = 0;      // record bytes received (without frame overhead)
    quint8 last_kind = 0;       // record kind of the last header (64, 128 or 192, key nibble removed)
    int expected_length = 0;    // length of the data frame the last header announced
    // Bootloader mode: the comparison with the expected file.
    bool in_boot = false;       // the bootloader runs: no valid application
    QByteArray image;           // the file as it arrived in order: family byte and matching records
    qint64 file_pos = 1;        // position of the next record expected in the file
    qint64 last_record = -1;    // position of the last record accepted (a repeat of it is accepted again)
    int header_kind = 0, header_n = 0;
    int mismatches = 0;         // records that did not match the file
    int data_frames = 0;        // data frames received, counted from 1
    int loads_complete = 0;
    int power_losses = 0;
    bool awaiting_connect = false; // after a power loss records are ignored until a connect frame
    int off_frames_left = 0;       // the power is off: frames left unanswered
    QByteArray info;            // data of the information record received (kind 64, first byte 0)
};

// A fault the status block can report: a bit of fault byte 36 or 37.
struct Sim_Fault
{
    const char *name;   // as given on the command line: "temp-vap", "press-coll", ...
    int byte;           // 36 or 37
    quint8 bit;         // the bit's mask
    const char *what;   // for the usage text
};
const std::vector<Sim_Fault> &Sim_Faults();

// The petrol injection an injection-type detection finds (Keep: the configuration stays as it is).
enum class Sim_Inject_Type { Keep, Sequential, Group, Mono };
const Sim_Fault *Sim_Fault_Find(const QString &name);   // nullptr for an unknown name

class Sim_Controller
{
public:
    explicit Sim_Controller(const Sim_Firmware &fw = Sim_Firmware());

    // Back to the factory state for a firmware (configuration, tables, memory, work mode, engine).
    void reset(const Sim_Firmware &fw);
    const Sim_Firmware &firmware() const { return fw_; }
    bool big_family() const { return Big_Family(fw_.version); }
    const Sim_Reply_Lengths &lengths() const { return lengths_; }
    QVector<quint8> param_list() const { return list_; }

    // ---- Framing ------------------------------------------------------------------------------
    // Total length of the frame that begins with head (at least two bytes): 5 for a read or a
    // five-byte write, the announced length for the block after a length announcement (command 49),
    // the announced length of a bootloader data frame; -1 when only a quiet line can tell.
    int frame_length(const QByteArray &head) const;
    // A partial frame was dropped: the next frame is framed by its own command again.
    void forget_announcement() { announced_ = 0; }

    // ---- Requests -------------------------------------------------------------------------------
    // Handles one complete request frame received t seconds after the start; returns the reply
    // frame, or nothing when the controller does not answer (bad sum, unknown address or command,
    // wake frame). note (when given) gets a short description for the log.
    QByteArray handle(const QByteArray &frame, double t, QString *note = nullptr);

    // ---- Configuration image ------------------------------------------------------------------
    // A parameter as written: (byte 1 << 8) | byte 2 of its frame, whatever its kind. IDs 96 .. 127
    // hold the calibration-curve and cylinder-data triples.
    quint16 param(int id) const { return params_[id & 0xFF]; }
    void set_param(int id, quint16 value) { params_[id & 0xFF] = value; }
    int cylinders() const;                          // from parameter 70, 1 .. 8
    QByteArray car_id() const { return car_id_; }   // 8 bytes
    void set_car_id(const QByteArray &bytes);
    QByteArray password_block() const { return password_; }   // 64 bytes
    void set_password_block(const QByteArray &bytes);
    Sim_Service_Timer service_timer() const { return service_; }
    void set_service_timer(const Sim_Service_Timer &s) { service_ = s; }
    QByteArray memory(int address, int count) const;
    void set_memory(int address, const QByteArray &bytes);
    // The 16-byte serial-number block (date, serial, running time) at 64, or 64608 for the big family.
    int serial_block_address() const;
    QByteArray serial_block() const { return memory(serial_block_address(), 16); }
    void set_serial_block(const QByteArray &bytes) { set_memory(serial_block_address(), bytes.left(16)); }
    // The 32 bytes of settings memory at 0xFC20 (big family) or 0x00E0.
    int settings_memory_address() const;
    // The temperature-correction table of replies 204 and 205 (64 bytes: P/V 0 .. 23, idle run 32 .. 55).
    QByteArray temper_table() const { return temper_; }
    void set_temper_table(const QByteArray &bytes);
    // What the next injection-type detection (control word bit 0) finds.
    Sim_Inject_Type detect_result = Sim_Inject_Type::Keep;
    int table_columns() const { return table_cols_; }
    int table_rows() const { return table_rows_; }
    QByteArray rpm_table() const { return table_; }  // packed image without the two counts
    QByteArray curves() const { return curves_; }     // correction curves 1 .. 4, 128 bytes
    QByteArray curve5() const { return curve5_; }     // fifth curve and RPM points, 64 bytes
    QByteArray map_table(int command) const;          // 39 .. 42
    void set_map_table(int command, const QByteArray &bytes); // 39 .. 42 (the calibration options)
    QByteArray obd_err_settings() const { return obd_clear.settings(); }
    quint16 control_word() const { return control_word_; }
    QByteArray last_direct_control() const { return direct_control_; }
    QByteArray obd_scan_config() const { return obd_scan_; }

    // ---- Live data ----------------------------------------------------------------------------
    Sim_Engine engine;
    Sim_Gas_Demand demand;                            // the true gas demand (calibration runs)
    Sim_Direct_Control direct_control() const { return direct_; }
    Sim_Curve curve() const;                          // the nine-point curve of the configuration image
    bool stand_measuring(double t) const;             // a stand measurement runs at t seconds
    int stand_cylinder() const { return stand_cylinder_; }
    Sim_OBD_Car obd;                                  // the car behind the OBD link
    // One of the big family's models with an OBD link of its own ("BVflux4OBD", "BVflux6OBD",
    // "BVflux8OBD"); the others reach OBD only through the lambda module.
    bool obd_own_link() const;
    QByteArray obd_request() const { return obd_request_; }
    // Automatic trouble-code clearing: settings and counter.
    Sim_OBD_Clear obd_clear;
    std::array<Temperature_Model, 3> temperature;    // sensors 1 gas, 2 vaporizer, 3 inside
    int work_mode() const { return work_mode_; }      // 1 petrol, 2 automatic, 4 gas
    void set_work_mode(int mode);
    int step_work_mode();                             // petrol -> automatic -> gas -> petrol; the new mode
    bool fault(const Sim_Fault &f) const;             // the fault's bit is set in engine's fault bytes
    void set_fault(const Sim_Fault &f, bool on);
    quint8 gas_mask() const;                          // cylinders on gas now (bit k-1 = cylinder k)
    void set_gas_cylinders(quint8 mask) { gas_cylinders_ = mask; }
    bool stroke() const { return stroke_; }
    // Overrides one byte of the status block as the program reads it (before the family's byte
    // swap); the override stays until cleared.
    void patch_status(int index, int value) { patches_[index] = quint8(value); }
    void clear_status_patches() { patches_.clear(); }
    // The status reply frame at t seconds, as it goes on the wire.
    QByteArray status_frame(double t);
    Sim_Readings last_readings() const { return readings_; }

    // ---- Counters -----------------------------------------------------------------------------
    int wake_count() const { return wake_count_; }
    int identify_count() const { return identify_count_; }
    Sim_Boot_State boot_state() const { return boot_; }

private:
    QByteArray handle_app(quint8 command, const QByteArray &frame, double t, QString &note);
    QByteArray handle_boot(quint8 command, const QByteArray &frame, QString &note);
    bool boot_record_matches(const QByteArray &frame, qint64 pos) const;
    void boot_load_complete();
    QByteArray ack(quint8 command) const;
    QByteArray reply(quint8 command, const QByteArray &data) const;
    QByteArray ident_data() const;
    QByteArray param_block() const;
    QByteArray calibration_data() const;
    QByteArray cylinder_data() const;
    QByteArray service_data() const;
    QByteArray obd_status_data() const;
    QByteArray obd_answer_data() const;
    void store_triples(const QByteArray &frame);
    void store_service(const QByteArray &frame);
    void store_table_chunk(const QByteArray &data);
    void set_table_size(int cols, int rows);
    void word_out(QByteArray &out, quint16 value) const;   // two bytes in the family's reply order
    // The period word of the status block: the engine's RPM signal as divider (69), timer range
    // (86) and sensitivity (128) make the controller read it.
    quint16 rpm_period(int rpm, double t) const;
    void defaults();

    Sim_Firmware fw_;
    Sim_Reply_Lengths lengths_;
    QVector<quint8> list_;
    std::array<quint16, 256> params_{};
    QByteArray temper_;
    QByteArray car_id_, password_, memory_, table_, curves_, curve5_, obd_scan_, direct_control_;
    std::array<QByteArray, 4> maps_;
    QByteArray obd_request_, obd_answer_;
    bool obd_answer_ready_ = false;
    Sim_Service_Timer service_;
    int table_cols_ = 0, table_rows_ = 0, table_write_ = 0, table_read_ = 0;
    int announced_ = 0;
    quint16 memory_address_ = 0;
    quint16 control_word_ = 0;
    int work_mode_ = 4;
    quint8 gas_cylinders_ = 0xFF;
    bool stroke_ = false;
    double detect_since_ = -1;       // injection-type detection running since (seconds), -1: not running
    int saved_pulse_ = 0;            // status replies left that report "data saved"
    std::map<int, quint8> patches_;
    Sim_Direct_Control direct_;
    double stand_since_ = -1;        // the stand measurement started at (seconds), -1: none
    int stand_cylinder_ = 1;
    Sim_Readings readings_;
    int wake_count_ = 0, identify_count_ = 0;
    Sim_Boot_State boot_;
};

} // namespace sim
