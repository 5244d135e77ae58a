#pragma once
// The link's scripts walked word by word without a controller, for the tests of what a save does
// at each word of a read of the configuration.

#include "core/globals.h"
#include "link/action_queue.h"
#include "link/frame_buffers.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/model_test_util.h"
#include "link/scripts.h"
#include "link/sequencer.h"

#include <QByteArray>

#include <array>
#include <cstring>
#include <functional>
#include <utility>

namespace script_walk {

// The link's scripts word by word: the words that bound a read of the configuration (18, the
// identification decoded; 21 and 22, a reading script's first and last; 117, the connect
// script's end) run as the link has them; every other word is a stand-in that finishes a frame,
// so that each pass of the sequencer stops after one word, and word 19 (the controller
// identified) sets the link connected. `At` runs once, when word `Word` comes.
struct Script_Walk
{
    int Word = 0;
    std::function<void()> At;
    bool Ran = false;

    static Script_Walk *&Current()
    {
        static Script_Walk *walk = nullptr;
        return walk;
    }
    template <int W>
    static void Stand_In()
    {
        if (W == 19)
            Link_Connected = true;
        Script_Walk *walk = Current();
        if (walk && W == walk->Word && !walk->Ran) {
            walk->Ran = true;
            walk->At();
        }
        Link_Frames.Script_Stop_Flag = true;
    }
    template <int... W>
    static constexpr std::array<Script_Routine, sizeof...(W)> Stand_Ins(std::integer_sequence<int, W...>)
    {
        return {Stand_In<W>...};
    }

    Script_Walk(int word, std::function<void()> at) : Word(word), At(std::move(at))
    {
        static constexpr auto stand_ins = Stand_Ins(std::make_integer_sequence<int, 200>{});
        Current() = this;
        Link_Words_Register();
        for (int w = 13; w < 200; ++w)
            if (w != 18 && w != 21 && w != 22 && w != 117)
                Script_Word_Set(w, stand_ins[size_t(w)]);
        // The identification of a controller that reads the fifth curve (193) and the parameter
        // block (36) in its connect and read-again scripts.
        model_test::Ident_Fields f;
        f.version = "5.87";
        const QByteArray reply = model_test::Ident_Reply(f);
        std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
        Link_Frames.Link_Rx_Expected = quint8(reply.size());
    }
    ~Script_Walk()
    {
        Current() = nullptr;
        Link_Engine_Init(nullptr); // every word as the link has it
        Link_Transmit_Stop();
        Scripts_State = Scripts_State_Class{};
    }
    // Passes until the status poll begins (its first word, 28, heads the program).
    bool Until_Poll()
    {
        for (int pass = 0; pass < 300; ++pass) {
            if (Script_State.Script_Program[1] == 28)
                return true;
            Script_Step();
        }
        return false;
    }
};

// The scripts that read the configuration: the connect script and the read-again ones (R is
// action 12; action 6 reads everything, action 8 the car ID and then everything).
struct Reading_Script
{
    const char *name;
    std::function<void()> start;
};
inline const Reading_Script Reading_Scripts[] = {
    {"the connect script", [] { Connect_Script_Build(); Script_State.Script_PC = 0; }},
    {"R (action 12)", [] { Action_Queue_Add(12); Script_Idle_Dispatch(); }},
    {"action 6", [] { Action_Queue_Add(6); Script_Idle_Dispatch(); }},
    {"action 8", [] { Action_Queue_Add(8); Script_Idle_Dispatch(); }},
};

} // namespace script_walk

using script_walk::Reading_Script;
using script_walk::Reading_Scripts;
using script_walk::Script_Walk;
