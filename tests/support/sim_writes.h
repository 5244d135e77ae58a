#pragma once
// The writes a controller simulator received, and what the test did to cause them. A test that
// drives a whole session marks each user action before it (an edit, T, S, L, a Load) with the
// commands its routine sends, and marks the stretches where nobody asks for anything; at the end
// every frame of the log that changes the controller (sim::Change_Code) must fall under an action
// that sends it. The log is the simulator's own (Controller_Sim::frames_received), so the check holds for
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

// The code of a frame that changes the controller (its command, or sim::Boot_Code + the command of
// a bootloader frame), -1 for any other: one list, the simulator's own (sim::Change_Code), which
// marks such frames in its log too.
inline int Write_Code(const Sim_Frame &f)
{
    return f.fragment || !f.sum_ok ? -1 : sim::Change_Code(f.request);
}
inline bool Is_Write(const Sim_Frame &f)
{
    return Write_Code(f) >= 0;
}

// What each kind of user action sends, as the marks name it.
// A send of the whole configuration (T, S with "Send_Immediately", L, the loader's restore): the car
// ID, the parameter block, the calibration curve, the cylinder data, the fifth curve or RPM points
// and the correction curves, the RPM table (its size and chunks).
inline const std::set<int> &Configuration_Writes()
{
    static const std::set<int> writes = {45, 46, 50, 51, 52, 54, 192, 200};
    return writes;
}
// A firmware load: the bootloader's record headers and data.
inline const std::set<int> &Boot_Writes()
{
    static const std::set<int> writes = {sim::Boot_Code + 0x83, sim::Boot_Code + 0x86};
    return writes;
}
inline std::set<int> Joined(std::initializer_list<std::set<int>> sets)
{
    std::set<int> out;
    for (const std::set<int> &s : sets)
        out.insert(s.begin(), s.end());
    return out;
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

    // From the log's current end on, writes of these commands (Write_Code) come from the user action
    // named: exactly what its routine sends.
    void Action(const std::string &name, const std::set<int> &commands)
    {
        marks_.push_back({sim_.frame_count(), name, commands});
    }
    // From the log's current end on, nobody asks for a write.
    void Idle(const std::string &what) { marks_.push_back({sim_.frame_count(), "idle: " + what, {}}); }

    // Every write frame since the ledger began, accounted for by the mark in force when it came: a
    // car ID too goes out only as a save or a send names it.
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
        size_t mark = 0;
        for (int i = 0; i < log.size(); ++i) {
            const Sim_Frame &f = log[i];
            while (mark + 1 < marks.size() && marks[mark + 1].from <= i)
                ++mark;
            if (i < marks.front().from || !Is_Write(f) || marks[mark].commands.count(Write_Code(f)))
                continue;
            unaccounted += "\n  frame " + std::to_string(i) + " (" + f.request.toHex(' ').left(48).toStdString()
                           + (f.request.size() > 16 ? " ..." : "") + ", " + f.note.toStdString() + ") during " + marks[mark].name;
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
