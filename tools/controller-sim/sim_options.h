#pragma once
// What a technician tells controller-sim: the options of its command line, and the orders it
// takes by signal while it runs. Kept apart from main() so that both can be checked without
// starting the program.

#include "controller-sim/controller_sim.h"
#include "controller-sim/sim_calibration.h"
#include "controller-sim/sim_stand.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

struct Sim_Options
{
    sim::Sim_Firmware firmware;
    Sim_Line_Options line;
    int rpm = -1;               // idle speed; -1: the engine's own
    int mode = 0;               // work mode at the start: 1 petrol, 2 automatic, 4 gas; 0: the controller's own
    bool steady = false;        // readings stay on their targets
    bool quiet = false;         // no frame log
    int delay_ms = 0;           // extra delay before every reply
    QString link;               // also make this path a symbolic link to the device
    QString temp_table;         // temperature conversion file for the three sensors
    int press_vap = -1;         // vaporizer pressure, hundredths of a bar; -1: the engine's own
    int press_drop = -1;        // vaporizer pressure while dropped; -1: the engine's own
    bool press_low = false;     // start with the pressure dropped
    bool engine_off = false;    // start with the engine stopped
    quint8 fault_36 = 0;        // fault bits raised at the start
    quint8 fault_37 = 0;
    QString password;           // access password held by the controller (8 characters at most)
    QString owner;              // owner record held with it
    // Serial-number block; unset parts keep the factory block's (2019.05.14, 100001, 90 minutes).
    qint64 serial = -1;         // serial number; 0xFFFFFFFF: none (all four bytes 0xFF)
    QString serial_date;        // production date, 10 characters at most
    int run_time = -1;          // running time in minutes; 0xFFFF: none
    QString tables;             // file of RPM table, correction curves and current factors (sim_tables.h)
    Sim_Calibration_Options calibration; // curve and reported correction factors (sim_calibration.h)
    Sim_Stand_Options stand;             // RPM signal and gas demand of the engine (sim_stand.h)
    int level = -1;             // gas-level reading of the high-resistance input, 0..1023; -1: the engine's own
    int level_low = -1;         // the reading of the 90-ohm input; -1: the engine's own
    QVector<quint16> obd_codes;  // trouble codes the car behind the OBD link holds
    int obd_answers = 0;         // the car's answers: 0 normal, 1 "NO DATA", 2 garbled
    sim::Sim_Inject_Type detect = sim::Sim_Inject_Type::Keep; // what an injection-type detection finds
    // Configuration parameters changed from the factory image, in order: (id, value, bits only).
    struct Param_Change
    {
        int id = 0;
        quint16 value = 0;
        bool bits = false; // the value's bits are set, the others kept
    };
    QVector<Param_Change> params;
};

enum class Sim_Parse_Result { Run, Help, Error };

// Reads the arguments (without the program name). On an error, error names the option at fault.
Sim_Parse_Result Sim_Options_Parse(const QStringList &args, Sim_Options &out, QString &error);
// The text of --help: options, and the signals it takes while it runs.
QString Sim_Usage();
// Puts the options that concern the engine and the controller's state onto a controller (after
// its firmware and any temperature table are in place).
void Sim_Options_Apply(const Sim_Options &options, sim::Sim_Controller &controller);

// ---- Orders by signal ------------------------------------------------------------------------------
enum class Sim_Order
{
    None,
    Silence,            // SIGUSR1: go silent, or answer again
    Bad_Sum,            // SIGUSR2: the next reply carries a wrong sum
    Cut_Reply,          // SIGRTMIN: the next reply is cut after 3 bytes
    Pressure_Drop,      // SIGRTMIN+1: the vaporizer pressure drops (low-pressure bit clear), or comes back
    Vap_Temp_Fault,     // SIGRTMIN+2: the vaporizer temperature sensor fails, or works again
    Work_Mode_Step,     // SIGRTMIN+3: petrol -> automatic -> gas -> petrol
    Engine_Stop_Start,  // SIGRTMIN+4: the engine stops, or runs again
};

Sim_Order Sim_Order_Of_Signal(int sig);
// Every signal that carries an order.
std::vector<int> Sim_Order_Signals();
// Carries out an order on a running simulator; returns what happened, for its log.
QString Sim_Order_Run(Controller_Sim &server, Sim_Order order);
