#pragma once
// The writes a controller simulator received, and what the test did to cause them. A test that
// drives a whole session marks each user action before it (an edit, T, S, L, a Load) with the
// commands it may send, and marks the stretches where nobody asks for anything; at the end every
// write frame of the log must fall under an action that may send it, or be the car ID of a new
// car. The log is the simulator's own (Controller_Sim::frames_received), so the check holds for
// the program started from outside as well as for the link in the test's own process.

#include "controller-sim/controller_sim.h"
#include "controller-sim/sim_protocol.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sim_writes {

// Commands of the application address that change what the controller holds or does: the work
// mode and cylinder switches (34), the car ID (45), the RPM table (46, 54), the parameter block
// (50), the calibration curve (51), the cylinder data (52), the password record (56), the service
// timer (58), the direct control (60), the fifth curve or RPM points (192), the level sensor (195),
// the correction curves (200), the trouble-code clearing (201) and one parameter alone (65..182).
// Not counted: the length announcement (49), which only announces one of these; the memory
// address (196) that selects a read; the control word (53) the status poll sends when the
// controller asks for its acknowledgement; and the OBD link's frames (61, 63), which the connect
// sends by its own rule for a controller whose OBD link is on.
inline bool Is_Write(const Sim_Frame &f)
{
    if (f.fragment || !f.sum_ok || f.address() != 0x1A)
        return false;
    const int c = f.command();
    static const std::set<int> blocks = {34, 45, 46, 50, 51, 52, 54, 56, 58, 60, 192, 195, 200, 201};
    return blocks.count(c) || (c >= 65 && c <= 182);
}

// Any write: what S with "Send_Immediately" or T, or an L, may send.
inline const std::set<int> &Any_Write()
{
    static const std::set<int> all = [] {
        std::set<int> s = {34, 45, 46, 50, 51, 52, 54, 56, 58, 60, 192, 195, 200, 201};
        for (int c = 65; c <= 182; ++c)
            s.insert(c);
        return s;
    }();
    return all;
}

class Ledger
{
public:
    // Starts idle at position `from` of the log (-1: its current end): nothing before it is judged.
    // A simulator started again begins a new log: a ledger of it begins at 0 then.
    explicit Ledger(const Controller_Sim &sim, int from = -1) : sim_(sim)
    {
        marks_.push_back({from < 0 ? sim_.frame_count() : from, "idle: the start", {}});
    }

    // Every write of the log accounted for, as a test's end checks it; then the ledger begins again,
    // idle, at the start of the log of a simulator started anew. A fixture calls it before it starts
    // the simulator again (the log of the line before is still there) and when the test ends.
    void Check_And_Restart()
    {
        EXPECT_TRUE(All_Accounted_For());
        marks_.clear();
        marks_.push_back({0, "idle: the start", {}});
    }

    // From the log's current end on, writes of these commands come from the user action named.
    void Action(const std::string &name, const std::set<int> &commands = Any_Write())
    {
        marks_.push_back({sim_.frame_count(), name, commands});
    }
    // From the log's current end on, nobody asks for a write.
    void Idle(const std::string &what) { marks_.push_back({sim_.frame_count(), "idle: " + what, {}}); }

    // Every write frame since the ledger began, accounted for by the mark in force when it came or
    // the car ID of a new car (one that the controller did not hold: another than its last answer
    // to the car-ID read and than the last car ID written).
    testing::AssertionResult All_Accounted_For() const { return Judged(sim_.frames_received(), marks_); }

    // The same for a log with no user action in it: a simulator program's, read from its output.
    static testing::AssertionResult Idle_Accounted_For(const QList<Sim_Frame> &log)
    {
        return Judged(log, {{0, "idle: the session", {}}});
    }

private:
    struct Mark
    {
        int from;
        std::string name;
        std::set<int> commands;
    };

    static testing::AssertionResult Judged(const QList<Sim_Frame> &log, const std::vector<Mark> &marks)
    {
        std::string unaccounted;
        QByteArray held_id;
        size_t mark = 0;
        for (int i = 0; i < log.size(); ++i) {
            const Sim_Frame &f = log[i];
            while (mark + 1 < marks.size() && marks[mark + 1].from <= i)
                ++mark;
            if (f.address() == 0x1A && f.command() == 44 && f.reply.size() >= 11) {
                held_id = f.reply.mid(2, 8);
                continue;
            }
            if (i < marks.front().from || !Is_Write(f))
                continue;
            if (f.command() == 45 && f.request.size() >= 10) {
                const QByteArray id = f.request.mid(2, 8);
                const bool new_car = id != held_id;
                held_id = id;
                if (new_car)
                    continue;
            }
            if (marks[mark].commands.count(f.command()))
                continue;
            unaccounted += "\n  frame " + std::to_string(i) + " (" + f.request.toHex(' ').left(48).toStdString()
                           + (f.request.size() > 16 ? " ..." : "") + ") during " + marks[mark].name;
        }
        if (unaccounted.empty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "writes no user action of the test asked for:" << unaccounted;
    }
    const Controller_Sim &sim_;
    std::vector<Mark> marks_;
};

// The frames a simulator program logged (its output with --quiet left off): each "RX" line a
// request, the "TX" line after it its reply.
inline QList<Sim_Frame> Frames_Of_Log(const QByteArray &text)
{
    QList<Sim_Frame> frames;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() < 3 || (words[1] != "RX" && words[1] != "TX"))
            continue;
        // The hex bytes run to the two spaces before a note.
        const QByteArray rest = line.mid(line.indexOf(words[1]) + 3);
        const int note_at = rest.indexOf("  ");
        const QByteArray bytes = QByteArray::fromHex(note_at < 0 ? rest : rest.left(note_at));
        const QByteArray note = note_at < 0 ? QByteArray() : rest.mid(note_at + 2);
        if (words[1] == "RX") {
            Sim_Frame f;
            f.request = bytes;
            f.sum_ok = sim::Frame_Sum_Ok(bytes);
            f.fragment = note.startsWith("fragment");
            frames.append(f);
        } else if (!frames.isEmpty() && frames.back().reply.isEmpty() && !note.contains("held")
                   && !note.contains("not delivered")) {
            frames.back().reply = bytes;
        }
    }
    return frames;
}

} // namespace sim_writes
