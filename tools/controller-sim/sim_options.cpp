/*
 * Turns the command line into a Sim_Options, puts those options onto a controller, and carries out
 * orders that arrive as signals. Parsing checks the values and stores them; Sim_Options_Apply
 * later writes them to the controller, where marks such as -1, 0 or an empty text mean "not given"
 * and leave its state alone. The two stages therefore have to agree on these marks. While the
 * simulator runs, Sim_Order_Of_Signal turns a signal number into an order and Sim_Order_Run acts
 * on the server, returning a line for the log.
 */
#include "controller-sim/sim_options.h"
#include "controller-sim/sim_password.h"
#include "controller-sim/sim_tables.h"

#include <QFile>
#include <QtCore/qalgorithms.h>

#include <csignal>

namespace {

// Pressures the 10-bit reading can carry with the factory MAP sensor: up to about 4.4 bar.
constexpr int Press_Max = 440;

// Reads the number after option i. With no argument left it returns false and leaves i and out
// alone; with text that is not a number it returns false too, but i has moved on and out is 0.
bool Take_Int(const QStringList &args, int &i, int &out)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    // Stepping i here moves the parser's own loop index, so the value is not taken for the next
    // option.
    out = args[++i].toInt(&ok);
    return ok;
}

// Modes 1 and 2 have names of their own; the remaining values, 4 among them, read as gas.
QString Work_Mode_Name(int mode)
{
    return mode == 1 ? QStringLiteral("petrol") : mode == 2 ? QStringLiteral("automatic") : QStringLiteral("gas");
}

} // namespace

// Works from left to right and stops at the first bad argument, so on Error the options before it,
// and perhaps the bad value itself, are already in o. Use o after Run alone. A repeated option
// replaces its earlier value, except for --fault, --boot-withhold and --param, which add up. The
// caller passes error in empty, because text already in it would be appended to the message.
Sim_Parse_Result Sim_Options_Parse(const QStringList &args, Sim_Options &o, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        int value = 0;
        bool ok = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Arguments after the help option are not looked at, but a bad one before it has
            // already ended the parse with Error.
            return Sim_Parse_Result::Help;
        } else if (a == QLatin1String("--family") && i + 1 < args.size()) {
            // Options with a text value test for a following argument in their condition. Without
            // one, the option matches no branch here and goes on to the tests at the end of the
            // chain.
            const QString f = args[++i];
            if (f == QLatin1String("small"))
                o.firmware.version = 387;
            else if (f == QLatin1String("big"))
                o.firmware.version = 687;
            else
                ok = false;
        } else if (a == QLatin1String("--version")) {
            // Take_Int stores straight into the option and the range is tested afterwards; the
            // number is x.yy without the point, so 387 stands for 3.87.
            ok = Take_Int(args, i, o.firmware.version) && o.firmware.version > 0 && o.firmware.version < 1000;
        } else if (a == QLatin1String("--name") && i + 1 < args.size()) {
            o.firmware.name = args[++i];
        } else if (a == QLatin1String("--obd-codes") && i + 1 < args.size()) {
            // Clearing first makes a second --obd-codes replace the first list instead of
            // extending it.
            o.obd_codes.clear();
            for (const QString &text : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                quint16 code = 0;
                // Once one text fails, ok stays false and the later ones are no longer converted.
                // Empty items are skipped: "P0133,,C0300" gives two codes.
                ok = ok && sim::OBD_Code_From_Text(text, code);
                o.obd_codes.append(code);
            }
        } else if (a == QLatin1String("--obd-answers") && i + 1 < args.size()) {
            const QString kind = args[++i];
            // An unknown word becomes -1, which the next test turns into an error.
            o.obd_answers = kind == QLatin1String("normal") ? 0 : kind == QLatin1String("no-data") ? 1
                          : kind == QLatin1String("garbled") ? 2 : -1;
            ok = o.obd_answers >= 0;
        } else if (a == QLatin1String("--date") && i + 1 < args.size()) {
            o.firmware.date = args[++i];
        } else if (a == QLatin1String("--ident-level")) {
            // Goes through an int so that the range test sees the whole number: 300 cast to the
            // byte first would be 44 and pass.
            ok = Take_Int(args, i, value) && value >= 0 && value <= 255;
            o.firmware.ident_level = quint8(value);
        } else if (a == QLatin1String("--cylinders")) {
            ok = Take_Int(args, i, o.firmware.cylinders) && o.firmware.cylinders >= 1 && o.firmware.cylinders <= 8;
        } else if (a == QLatin1String("--rpm")) {
            // 0 is a valid speed here, which is why "not given" is -1 and not 0.
            ok = Take_Int(args, i, o.rpm) && o.rpm >= 0;
        } else if (a == QLatin1String("--mode") && i + 1 < args.size()) {
            const QString m = args[++i];
            // 0 marks an unknown word and is also the field's "not given" value, so it must not
            // become the number of a real mode.
            o.mode = m == QLatin1String("petrol") ? 1 : m == QLatin1String("auto") ? 2 : m == QLatin1String("gas") ? 4 : 0;
            ok = o.mode != 0;
        } else if (a == QLatin1String("--press-vap")) {
            // The lower limit is 1 because Sim_Options_Apply takes a pressure as given when it is
            // above 0.
            ok = Take_Int(args, i, o.press_vap) && o.press_vap >= 1 && o.press_vap <= Press_Max;
        } else if (a == QLatin1String("--press-drop")) {
            ok = Take_Int(args, i, o.press_drop) && o.press_drop >= 1 && o.press_drop <= Press_Max;
        } else if (a == QLatin1String("--level")) {
            ok = Take_Int(args, i, o.level) && o.level >= 0 && o.level <= 1023;
        } else if (a == QLatin1String("--level-low")) {
            ok = Take_Int(args, i, o.level_low) && o.level_low >= 0 && o.level_low <= 1023;
        } else if (a == QLatin1String("--press-low")) {
            o.press_low = true;
        } else if (a == QLatin1String("--fault") && i + 1 < args.size()) {
            const sim::Sim_Fault *f = sim::Sim_Fault_Find(args[++i]);
            // An unknown fault name comes back as a null pointer and is reported as a bad option.
            ok = f != nullptr;
            // The conditional picks the field to change: byte 36 goes to fault_36, any other to
            // fault_37. Or-ing the bit in lets several --fault options raise faults together.
            if (f)
                (f->byte == 36 ? o.fault_36 : o.fault_37) |= f->bit;
        } else if (a == QLatin1String("--engine-off")) {
            o.engine_off = true;
        } else if (a == QLatin1String("--steady")) {
            o.steady = true;
        } else if (a == QLatin1String("--answer-wake")) {
            o.firmware.answer_wake = true;
        } else if (a == QLatin1String("--boot-version")) {
            ok = Take_Int(args, i, value) && value >= 0 && value <= 255;
            o.firmware.boot_version = quint8(value);
        } else if (a == QLatin1String("--boot-family") && i + 1 < args.size()) {
            const QByteArray letter = args[++i].toLatin1();
            // Exactly one byte is accepted, so an empty text is refused before letter[0] is read.
            ok = letter.size() == 1;
            if (ok)
                o.firmware.boot_family = letter[0];
        } else if (a == QLatin1String("--boot-mode")) {
            o.firmware.boot_mode = true;
        } else if (a == QLatin1String("--boot-file") && i + 1 < args.size()) {
            QFile file(args[++i]);
            // The size is tested before readAll, so a file above 16 MiB (16777216 bytes) is
            // refused without being loaded. Opening comes first, and a failed open skips the size
            // test.
            ok = file.open(QIODevice::ReadOnly) && file.size() <= 16 * 1024 * 1024;
            if (ok)
                o.firmware.boot_file = file.readAll();
        } else if (a == QLatin1String("--boot-withhold")) {
            // Data frames are counted from 1, so 0 is refused. Each use adds one more frame number
            // to the list.
            ok = Take_Int(args, i, value) && value >= 1;
            o.firmware.boot_withhold.append(value);
        } else if (a == QLatin1String("--boot-power-loss")) {
            ok = Take_Int(args, i, value) && value >= 1;
            o.firmware.boot_power_loss = value;
        } else if (a == QLatin1String("--boot-power-off")) {
            // Unlike the frame numbers above, this is a count of frames, so 0 is allowed.
            ok = Take_Int(args, i, value) && value >= 0;
            o.firmware.boot_power_off = value;
        } else if (a == QLatin1String("--temp-table") && i + 1 < args.size()) {
            o.temp_table = args[++i];
        } else if (a == QLatin1String("--baud")) {
            ok = Take_Int(args, i, o.line.baud) && o.line.baud >= 0;
        } else if (a == QLatin1String("--delay")) {
            ok = Take_Int(args, i, o.delay_ms) && o.delay_ms >= 0;
        } else if (a == QLatin1String("--link") && i + 1 < args.size()) {
            o.link = args[++i];
        } else if ((a == QLatin1String("--password") || a == QLatin1String("--owner")) && i + 1 < args.size()) {
            (a == QLatin1String("--password") ? o.password : o.owner) = args[++i];
            // The branch serves both options. For --owner it tests the password held so far, which
            // is either empty or was accepted by an earlier --password.
            ok = o.password.size() <= sim::Password_Length;
        } else if (a == QLatin1String("--serial") && i + 1 < args.size()) {
            const QString v = args[++i];
            // The word "none" skips the conversion and leaves ok true. A 64-bit field holds all
            // 32-bit serial numbers and still has -1 free for "not given"; 4294967295 typed as a
            // number means the same as "none".
            o.serial = v == QLatin1String("none") ? qint64(0xFFFFFFFF) : v.toLongLong(&ok);
            ok = ok && o.serial >= 0 && o.serial <= qint64(0xFFFFFFFF);
        } else if (a == QLatin1String("--serial-date") && i + 1 < args.size()) {
            o.serial_date = args[++i];
            ok = o.serial_date.size() <= 10 && o.serial_date.toLatin1().size() == o.serial_date.size();
        } else if (a == QLatin1String("--run-time") && i + 1 < args.size()) {
            const QString v = args[++i];
            // 0xFFFF is both the mark for "none" and the largest value the block's two bytes can
            // hold, so times up to 65534 minutes count as real ones.
            o.run_time = v == QLatin1String("none") ? 0xFFFF : v.toInt(&ok);
            ok = ok && o.run_time >= 0 && o.run_time <= 0xFFFF;
        } else if (a == QLatin1String("--tables") && i + 1 < args.size()) {
            o.tables = args[++i];
            // These tables are thrown away at the end of the branch: the read is a check, so that
            // a bad file is reported while parsing. Sim_Options_Apply takes the path and loads the
            // file itself.
            sim::Sim_Tables tables;
            ok = sim::Sim_Tables_Read(o.tables, tables, error);
        } else if (a == QLatin1String("--detect") && i + 1 < args.size()) {
            const QString type = args[++i];
            if (type == QLatin1String("sequential"))
                o.detect = sim::Sim_Inject_Type::Sequential;
            else if (type == QLatin1String("group"))
                o.detect = sim::Sim_Inject_Type::Group;
            else if (type == QLatin1String("mono"))
                o.detect = sim::Sim_Inject_Type::Mono;
            else
                ok = false;
        } else if (a == QLatin1String("--param") && i + 1 < args.size()) {
            // ID=VALUE or ID|=BITS; the value decimal or 0x hexadecimal.
            const QString v = args[++i];
            // The longer mark is looked for first because "82|=4" contains "=" as well; split at
            // "=" alone it would give "82|", which is not a number.
            const bool bits = v.contains(QLatin1String("|="));
            const QStringList parts = v.split(bits ? QStringLiteral("|=") : QStringLiteral("="));
            bool id_ok = false, value_ok = false;
            Sim_Options::Param_Change change;
            // Any other number of parts, as in "5" or "5=1=2", leaves both flags false and is
            // refused below.
            if (parts.size() == 2) {
                change.id = parts[0].toInt(&id_ok);
                // Base 0 lets the prefix choose the number system: "16" and "0x10" both give 16.
                const uint value = parts[1].toUInt(&value_ok, 0);
                // Tested before the cast to 16 bits, which would turn 65536 into 0.
                value_ok = value_ok && value <= 0xFFFF;
                change.value = quint16(value);
            }
            change.bits = bits;
            ok = id_ok && value_ok && change.id >= 0 && change.id <= 255;
            if (ok)
                o.params.append(change);
        } else if (a == QLatin1String("--quiet")) {
            o.quiet = true;
        } else if (Sim_Stand_Option(args, i, o.stand, ok)) {
        } else if (Sim_Calibration_Option(args, i, o.calibration, ok)) {
        } else {
            // Reached when neither the stand nor the calibration options claimed the argument: an
            // unknown option, a stray value, or a text option left at the end of the line without
            // its value. The two empty branches above do their work in their conditions, which are
            // handed i and ok.
            ok = false;
        }
        if (!ok) {
            // a still refers to the option itself although i may have moved on to its value, so
            // "--rpm fast" is reported near "--rpm". Text the tables reader left in error follows
            // in brackets.
            error = QStringLiteral("bad option or value near \"%1\"").arg(a) + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')'));
            return Sim_Parse_Result::Error;
        }
    }
    return Sim_Parse_Result::Run;
}

QString Sim_Usage()
{
    // The fault lines are built from the same table that --fault names belong to, so a fault added
    // there shows up in the help without a change here.
    QString faults;
    // The name is padded on the right to 13 characters to keep the column straight. The bit number
    // is the count of zeros below the set bit: 0x10 prints as bit 4.
    for (const sim::Sim_Fault &f : sim::Sim_Faults())
        faults += QStringLiteral("                         %1 (byte %2 bit %3): %4\n")
                      .arg(QLatin1String(f.name), -13)
                      .arg(f.byte)
                      .arg(qCountTrailingZeroBits(f.bit))
                      .arg(QLatin1String(f.what));
    // The text is cut after the --fault line so that the list of faults stands right beneath it; a
    // new option has to go before or after that joint, not into it.
    return QStringLiteral(
               "Usage: controller-sim [options]\n"
               "Serves a simulated controller on a pseudo-terminal and prints its device path.\n"
               "  --family small|big     firmware family (small: 3.87, big: 6.87); default big\n"
               "  --version N            firmware version number, x.yy as x*100+yy (e.g. 385, 587)\n"
               "  --name TEXT            firmware name in the identification (16 characters)\n"
               "  --date yyyy.mm.dd      firmware date\n"
               "  --obd-codes LIST       trouble codes of the car behind the OBD link (P0133,C0300,...);\n"
               "                         the models with an OBD link of their own are named BVflux4OBD,\n"
               "                         BVflux6OBD and BVflux8OBD (--name)\n"
               "  --obd-answers KIND     the car's OBD answers: normal, no-data or garbled\n"
               "  --ident-level N        identification level byte (64 or more asks for an update)\n"
               "  --level N              gas-level reading of the high-resistance input (0..1023)\n"
               "  --level-low N          gas-level reading of the 90-ohm input (0..1023)\n"
               "  --cylinders N          cylinders of the factory configuration\n"
               "  --rpm N                idle speed (default 800)\n"
               "  --mode petrol|auto|gas work mode at the start (default gas)\n"
               "  --press-vap N          vaporizer pressure, hundredths of a bar (default 133)\n"
               "  --press-drop N         vaporizer pressure while the pressure is dropped (default 95)\n"
               "  --press-low            start with the pressure dropped: the reading of --press-drop\n"
               "                         and the low-pressure status (status byte 6 bit 6 clear)\n"
               "  --fault NAME           raise a fault bit of the status block (may be repeated):\n")
        + faults
        + QStringLiteral(
               "  --engine-off           start with the engine stopped (status byte 6 bit 7 clear)\n"
               "  --steady               readings stay on their targets instead of moving\n"
               "  --answer-wake          answer the wake frame (four bytes) instead of waking silently\n"
               "  --boot-version N       bootloader version byte (default 12)\n"
               "  --boot-family L        bootloader family letter (default B)\n"
               "  --boot-mode            start in the bootloader: the application answers only after a\n"
               "                         complete load (of --boot-file when given)\n"
               "  --boot-file FILE       the firmware file the bootloader expects: records are compared as\n"
               "                         they arrive; after the last the controller runs the file's firmware\n"
               "                         from its factory configuration (sensor types 0, curves reset)\n"
               "  --boot-withhold N      leave out the reply to the N-th data frame (may be repeated)\n"
               "  --boot-power-loss N    lose power at the N-th data frame (back in the bootloader)\n"
               "  --boot-power-off N     bootloader frames left unanswered after the loss (default 8)\n"
               "  --temp-table FILE      temperature conversion file (1024 x int16) for all three sensors\n"
               "  --tables FILE          RPM table, correction curves and current factors to start from\n"
               "  --baud N               line speed used for pacing (0: no pacing); default 9600\n"
               "  --delay MS             extra delay before every reply\n"
               "  --link PATH            also make PATH a symbolic link to the device (removed at the\n"
               "                         end unless a simulator started later put its own there)\n"
               "  --password TEXT        access password held by the controller (8 characters at most)\n"
               "  --owner TEXT           owner record: a name, \"/name//phone///comment\", or a whole dated record\n"
               "  --serial N|none        serial number of the serial-number block (default 100001);\n"
               "                         none: four 0xFF bytes, a controller without a serial number\n"
               "  --serial-date TEXT     production date of the block, 10 characters (default 2019.05.14)\n"
               "  --run-time N|none      running time of the block in minutes (default 90); none: 0xFFFF\n"
               "  --detect TYPE          an injection-type detection finds sequential, group or mono\n"
               "                         injection (parameter 82); without it the configuration stays\n"
               "  --param ID=VALUE       configuration parameter ID as the controller holds it (byte 1 x 256\n"
               "                         + byte 2, decimal or 0x hexadecimal); ID|=BITS sets those bits only\n"
               "                         (may be repeated)\n"
               "  --quiet                do not log frames\n")
        + Sim_Calibration_Usage()
        + Sim_Stand_Usage()
        + QStringLiteral(
               "  --help                 this text\n"
               "While it runs (kill -s <signal> <pid>):\n"
               "  USR1                   go silent, or answer again\n"
               "  USR2                   the next reply carries a wrong sum\n"
               "  RTMIN                  the next reply is cut after 3 bytes\n"
               "  RTMIN+1                drop the vaporizer pressure (low-pressure status), or restore it\n"
               "  RTMIN+2                vaporizer temperature sensor fault on, or off again\n"
               "  RTMIN+3                next work mode: petrol -> auto -> gas -> petrol\n"
               "  RTMIN+4                stop the engine, or start it again\n");
}

// Most settings are written when the option was given. The trouble codes, the kind of OBD answers
// and the detection result are written in any case, so their defaults replace what the controller
// held. The firmware has to be in place before the call, since its date is handed on with the
// password and owner record.
void Sim_Options_Apply(const Sim_Options &o, sim::Sim_Controller &c)
{
    // Readings and speeds test for >= 0, because 0 is a value one can ask for; the pressures below
    // test for > 0.
    if (o.rpm >= 0)
        c.engine.rpm = o.rpm;
    Sim_Calibration_Apply(o.calibration, c);
    Sim_Stand_Apply(o.stand, c);
    if (o.steady)
        c.engine.moving = false;
    if (o.mode)
        c.set_work_mode(o.mode);
    if (o.press_vap > 0)
        c.engine.press_vap_kpa = o.press_vap;
    if (o.press_drop > 0)
        c.engine.press_drop_kpa = o.press_drop;
    if (o.press_low)
        c.engine.pressure_dropped = true;
    if (o.engine_off)
        c.engine.running = false;
    if (o.level >= 0)
        c.engine.level_raw = o.level;
    if (o.level_low >= 0)
        c.engine.level_raw_low = o.level_low;
    // Without --obd-codes this list is empty, and the car ends up with no stored codes.
    c.obd.codes = o.obd_codes;
    c.obd.answers = o.obd_answers == 1   ? sim::Sim_OBD_Answers::No_Data
                    : o.obd_answers == 2 ? sim::Sim_OBD_Answers::Garbled
                                         : sim::Sim_OBD_Answers::Normal;
    c.detect_result = o.detect;
    // Runs in command-line order, so a later change builds on an earlier one. With bits set, the
    // current value is read first: a parameter holding 0x0101 changed by 2 becomes 0x0103, while a
    // plain change would leave 2.
    for (const Sim_Options::Param_Change &p : o.params)
        c.set_param(p.id, p.bits ? quint16(c.param(p.id) | p.value) : p.value);
    // Or-ed in, so fault bits the engine already has stay raised.
    c.engine.fault_36 |= o.fault_36;
    c.engine.fault_37 |= o.fault_37;
    // One of the two is enough for the call; the other then goes along as an empty text.
    if (!o.password.isEmpty() || !o.owner.isEmpty())
        sim::Password_Apply(c, o.password, o.owner, c.firmware().date);
    if (o.serial >= 0 || !o.serial_date.isEmpty() || o.run_time >= 0) {
        // The whole block is read, patched and written back, so parts without an option keep their
        // bytes. Bytes 0 to 9 hold the date, 10 to 13 the serial number, 14 and 15 the running
        // time.
        QByteArray block = c.serial_block();
        // Padding a short date with blanks to 10 bytes keeps the block's length, and with it the
        // offsets used below.
        if (!o.serial_date.isEmpty())
            block.replace(0, 10, o.serial_date.toLatin1().leftJustified(10, ' '));
        if (o.serial >= 0) {
            const quint32 n = quint32(o.serial);
            // High byte first: 100001 is 0x000186A1 and is stored as 00 01 86 A1. The mark for
            // "none" gives four 0xFF bytes.
            for (int i = 0; i < 4; ++i)
                block[10 + i] = char((n >> (24 - 8 * i)) & 0xFF);
        }
        if (o.run_time >= 0) {
            // High byte first as well: 90 minutes become 00 5A.
            block[14] = char((o.run_time >> 8) & 0xFF);
            block[15] = char(o.run_time & 0xFF);
        }
        c.set_serial_block(block);
    }
    QString error;
    // The tables go on last, after the calibration options and the parameters; the parser has
    // already read this file once and refused it if that failed.
    if (!o.tables.isEmpty())
        sim::Sim_Tables_Load(o.tables, c, error);
}

// Needs to stay in step with Sim_Order_Signals: a signal listed there but not matched here yields
// None, which does nothing.
Sim_Order Sim_Order_Of_Signal(int sig)
{
    if (sig == SIGUSR1)
        return Sim_Order::Silence;
    if (sig == SIGUSR2)
        return Sim_Order::Bad_Sum;
    // In glibc SIGRTMIN is a call and not a constant, so it could not be a case label; the
    // comparisons are made one by one at run time.
    if (sig == SIGRTMIN)
        return Sim_Order::Cut_Reply;
    if (sig == SIGRTMIN + 1)
        return Sim_Order::Pressure_Drop;
    if (sig == SIGRTMIN + 2)
        return Sim_Order::Vap_Temp_Fault;
    if (sig == SIGRTMIN + 3)
        return Sim_Order::Work_Mode_Step;
    if (sig == SIGRTMIN + 4)
        return Sim_Order::Engine_Stop_Start;
    return Sim_Order::None;
}

std::vector<int> Sim_Order_Signals()
{
    return {SIGUSR1, SIGUSR2, SIGRTMIN, SIGRTMIN + 1, SIGRTMIN + 2, SIGRTMIN + 3, SIGRTMIN + 4};
}

// Returns an empty text for None. The orders that change the controller do so inside
// with_controller, and their lambdas write to text by reference, so they have to finish before
// this function returns.
QString Sim_Order_Run(Controller_Sim &server, Sim_Order order)
{
    QString text;
    switch (order) {
    case Sim_Order::None:
        break;
    case Sim_Order::Silence: {
        // The new state is the opposite of the current one, so the same signal switches silence on
        // and off.
        const bool silent = !server.silent();
        server.set_silent(silent);
        text = silent ? QStringLiteral("silent") : QStringLiteral("answering again");
        break;
    }
    case Sim_Order::Bad_Sum:
        server.corrupt_next_sum(1);
        text = QStringLiteral("the next reply carries a wrong sum");
        break;
    case Sim_Order::Cut_Reply:
        // One reply is affected, and 3 bytes of it remain.
        server.truncate_next(1, 3);
        text = QStringLiteral("the next reply is cut after 3 bytes");
        break;
    case Sim_Order::Pressure_Drop:
        server.with_controller([&text](sim::Sim_Controller &c) {
            // Flipped first and read afterwards, so the log names the pressure that now applies.
            // The two pressure settings themselves are not changed.
            c.engine.pressure_dropped = !c.engine.pressure_dropped;
            text = c.engine.pressure_dropped
                ? QStringLiteral("vaporizer pressure dropped to %1 hundredths of a bar, low pressure")
                      .arg(c.engine.press_drop_kpa)
                : QStringLiteral("vaporizer pressure back to %1 hundredths of a bar").arg(c.engine.press_vap_kpa);
        });
        break;
    case Sim_Order::Vap_Temp_Fault:
        server.with_controller([&text](sim::Sim_Controller &c) {
            // The result is dereferenced directly, so the name "temp-vap" has to stay in the fault
            // table.
            const sim::Sim_Fault &f = *sim::Sim_Fault_Find(QStringLiteral("temp-vap"));
            // Sets the opposite of the present state; the log text then reads the fault back from
            // the controller.
            c.set_fault(f, !c.fault(f));
            text = c.fault(f) ? QStringLiteral("vaporizer temperature sensor fault")
                              : QStringLiteral("vaporizer temperature sensor working again");
        });
        break;
    case Sim_Order::Work_Mode_Step:
        server.with_controller([&text](sim::Sim_Controller &c) {
            // The log names the mode that step_work_mode returns.
            text = QStringLiteral("work mode %1").arg(Work_Mode_Name(c.step_work_mode()));
        });
        break;
    case Sim_Order::Engine_Stop_Start:
        server.with_controller([&text](sim::Sim_Controller &c) {
            // Flips the same flag that --engine-off clears, so an engine stopped at the start can
            // be started by this signal.
            c.engine.running = !c.engine.running;
            text = c.engine.running ? QStringLiteral("engine running") : QStringLiteral("engine stopped");
        });
        break;
    }
    return text;
}
