#pragma once
// The car behind the controller's OBD link: which service 01 PIDs it supports, their values
// following the simulated engine, the trouble codes it keeps (service 03 reads them, service 04
// clears them), and the OBD status block the controller reports with the values of the PIDs the
// program asked it to scan.
//
// The answers come as the controller's OBD interface gives them: the request echoed, a carriage
// return, hex byte pairs each followed by a blank, two carriage returns and the prompt ">"
// ("010C\r41 0C 0C 80 \r\r>"); trouble codes three to a frame ("03\r43 01 33 43 00 00 00 \r\r>").

#include "controller-sim/sim_engine.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <set>

namespace sim {

// How the car answers.
enum class Sim_OBD_Answers
{
    Normal,
    No_Data, // every request: "NO DATA"
    Garbled, // data bytes that are not hex digits
};

struct Sim_OBD_Car
{
    Sim_OBD_Car();

    bool connected = true;                 // the controller's OBD driver reaches the car
    Sim_OBD_Answers answers = Sim_OBD_Answers::Normal;
    std::set<int> supported;               // service 01 PIDs 0x01..0x60 the car answers
    QVector<quint16> codes;                // stored trouble codes (words as service 03 gives them)
    int clear_count = 0;                   // service 04 requests served

    // The PID's data bytes for the engine's readings; empty for a PID the car does not answer.
    // work_mode: 4 on gas (the fuel type then reads "bi-fuel running LPG").
    QByteArray pid_bytes(int pid, const Sim_Readings &r, int work_mode) const;
    // The answer text to a request ("010C", "03", "04"; zero bytes ignored). Serving "04" clears the
    // codes.
    QByteArray answer(const QByteArray &request, const Sim_Readings &r, int work_mode);
    // The 32-bit supported-PID map of the answer to PID base (0x00, 0x20, 0x40): PID base + 1 is
    // bit 31.
    quint32 supported_map(int base) const;
};

// The data of the OBD status reply (62), `length` bytes: status word (in the family's byte order),
// factors, protocol, the two trims and the six scan slots of the rows enabled in scan_config (the
// data of the last command 61: mask, 0, six two-character PIDs). own_link: one of the big family's
// models with an OBD link of their own (else the lambda module reports only the trims).
QByteArray OBD_Status_Data(const Sim_OBD_Car &car, const QByteArray &scan_config, const Sim_Readings &r,
                           int work_mode, bool obd_on, bool answer_ready, bool own_link, bool big, int length);

// A trouble code from its text ("P0133", "C0300", "U0100"); false for anything else.
bool OBD_Code_From_Text(const QString &text, quint16 &code);

} // namespace sim
