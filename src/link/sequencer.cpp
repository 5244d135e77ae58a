#include "link/sequencer.h"

#include "core/msg.h"
#include "link/calibration_link_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/frames.h"
#include "link/param_lists.h"
#include "link/link_window_interface.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>

Script_State_Class Script_State;

namespace {

// A pass that runs this many words without finishing a frame is a program that loops on
// itself (a jump onto its own start, a wait that no frame interrupts): it is ended as a script
// error instead of freezing the program.
constexpr int Step_Budget = 5000;

struct Action_Code_Entry
{
    Script_Routine routine = nullptr;
    bool builds_script = false;
};

std::array<Script_Routine, 200> word_routines;     // 12..199
std::array<Script_Test, 256> condition_tests;   // 201..230
std::array<Script_Routine, 28> script_builders;    // 0..27
std::array<Action_Code_Entry, 256> action_codes;            // 0..255

QTimer *wait_timer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true); // turns itself off at its first tick
        t->setTimerType(Qt::PreciseTimer); // never early (a coarse timer may be 5 % early)
        return t;
    }();
    return timer;
}

void counter_tick();

QTimer *counter_timer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setInterval(100);
        t->setTimerType(Qt::PreciseTimer); // never early (a coarse timer may be 5 % early)
        QObject::connect(t, &QTimer::timeout, t, [] { counter_tick(); });
        return t;
    }();
    return timer;
}

void counter_tick()
{
    if (Script_State.Script_Count_Up) {
        ++Script_State.Script_Counter;
    } else if (Script_State.Script_Counter > 0) {
        --Script_State.Script_Counter;
    } else {
        counter_timer()->stop();
    }
    Script_Displays().Counter_Tick();
}

int32_t word_at(int32_t pc)
{
    return pc >= 1 && pc <= Script_Size ? Script_State.Script_Program[pc] : 0;
}

// Runs the control word at p; leaves Script_PC on the word that runs next.
void run_control(int32_t w, int32_t p)
{
    const int32_t a = word_at(p + 1);
    switch (w) {
    case 0:
        Script_State.Script_PC = a;
        break;
    case 1:
        Script_State.Script_PC = p + a;
        break;
    case 2: {
        const int32_t back = a, limit = word_at(p + 2), counter = word_at(p + 3);
        if (counter < limit) {
            if (p + 3 <= Script_Size)
                Script_State.Script_Program[p + 3] = counter + 1;
            Script_State.Script_PC = p - back;
        } else {
            if (p + 3 <= Script_Size)
                Script_State.Script_Program[p + 3] = 0;
            Script_State.Script_PC = p + 4;
        }
        break;
    }
    case 3:
        CFG_Pending_ID = uint8_t(a & 0xFF);
        Script_Send_Params(); // a new program; its first word runs
        break;
    case 4:
        CFG_Pending_ID = uint8_t(a & 0xFF);
        Param_Followups();
        Link_Frames.Link_Next_Length = uint8_t(3 * Param_ID_List.Count + 3);
        Script_State.Script_PC = p + 2;
        break;
    case 5:
        wait_timer()->start(a > 0 ? a : 0);
        Script_State.Script_PC = p + 2;
        break;
    case 6:
        Script_State.Script_Counter = 0;
        Script_State.Script_Count_Up = true;
        counter_timer()->start();
        Script_State.Script_PC = p + 1;
        break;
    case 7:
        Script_State.Script_Counter = a / counter_timer()->interval();
        Script_State.Script_Count_Up = false;
        counter_timer()->start();
        Script_State.Script_PC = p + 2;
        Script_Displays().Countdown_Started(Script_State.Script_Counter);
        break;
    case 8:
        Script_State.Script_PC = p + 1; // an unknown script leaves the pass on its operand (an error word)
        Script_Call(a);
        break;
    case 9:
        Script_State.Script_Prompt = Calibration_Script_Builders().ACB_Prompt_Text(a);
        Script_Displays().Prompt_Show(Script_State.Script_Prompt);
        Script_State.Script_PC = p + 2;
        break;
    case 10:
        Link_Frames.Link_Control_Word = a;
        Script_State.Script_PC = p + 2;
        break;
    case 11:
        Script_Displays().Progress_Set(a);
        Script_State.Script_PC = p + 2;
        break;
    default:
        break;
    }
}

} // namespace

void Script_Emit(int32_t word)
{
    // The link's longest script is 80 words; a builder that would write past the program's end
    // loses the extra words, and running off the end is a script error.
    if (Script_State.Script_PC >= Script_Size)
        return;
    ++Script_State.Script_PC;
    Script_State.Script_Program[Script_State.Script_PC] = word;
}

void Script_Call_Emit(uint8_t n)
{
    Script_Emit(8);
    Script_Emit(n);
    Script_State.Script_PC = 1;
}

void Script_End_Status()
{
    Script_Emit(20);
    Script_Call_Emit(4);
}

void Script_End_Receive()
{
    Script_Emit(22);
    Script_Call_Emit(4);
}

void Script_End_Poll()
{
    Script_Call_Emit(4);
}

void Script_Step()
{
    Link_Transmit_Stop();
    int budget = Step_Budget;
    do {
        // A jump or a step back before the first word, or a run past the last one, ends the
        // pass as a script error instead of reading outside the program.
        if (--budget < 0 || Script_State.Script_PC >= Script_Size || Script_State.Script_PC < 0) {
            Script_Error();
            break;
        }
        ++Script_State.Script_PC;
        // A control word leads straight on to the word it leaves the position on, which may be
        // another control word (a jump back to a script's first word, a called script's start).
        for (int32_t w = word_at(Script_State.Script_PC); w >= 0 && w <= 11 && --budget >= 0;
             w = word_at(Script_State.Script_PC)) {
            run_control(w, Script_State.Script_PC);
            if (Script_State.Script_PC < 1 || Script_State.Script_PC > Script_Size)
                break;
        }
        const int32_t now = word_at(Script_State.Script_PC);
        if (Script_State.Script_PC < 1 || Script_State.Script_PC > Script_Size)
            Script_Error();
        else if (now >= 12 && now <= 199)
            Script_Action();
        else if (now == 200)
            Script_Idle_Dispatch();
        else if (now >= 201 && now <= 255)
            Script_Condition();
        else
            Script_Error();
    } while (!Link_Frames.Script_Stop_Flag);
    Link_Frames.Script_Stop_Flag = false;
}

void Script_Action()
{
    const int32_t w = word_at(Script_State.Script_PC);
    if (w < 12 || w > 199)
        return;
    if (w == 12 || w >= 161) {
        Script_Error();
        return;
    }
    if (word_routines[w])
        word_routines[w]();
}

void Script_Idle_Dispatch()
{
    const bool innovational = Script_Innovational_Running();
    const uint8_t code = Action_Queue_Take();
    // While the innovational calibration runs only its own codes and applying/saving are taken.
    if (innovational && code != 9 && code != 10 && code != 38 && code != 39)
        return;
    const Action_Code_Entry &e = action_codes[code];
    if (!e.routine)
        return; // unknown code (0 among them): polling goes on after the idle word
    e.routine();
    if (e.builds_script) {
        Link_Frames.Script_Stop_Flag = false;
        Script_State.Script_PC = 0;
    }
}

void Script_Condition()
{
    const int32_t p = Script_State.Script_PC;
    const int32_t c = word_at(p);
    const int32_t k = word_at(p + 1);
    bool ok = true;
    if (c >= 231 && c <= 255) {
        Script_Error();
    } else if (c >= 201 && c <= 230) {
        ok = condition_tests[c] ? condition_tests[c]() : false;
    }
    Script_State.Script_PC = p + 1;
    if (!ok)
        Script_State.Script_PC = p + k;
    Link_Frames.Script_Stop_Flag = false;
}

void Script_Call(int n)
{
    if (n < 0 || n > 27 || !script_builders[n]) {
        Script_Error();
        return;
    }
    script_builders[n]();
}

void Script_Error()
{
    if (Script_State.Script_Error_Shown)
        return;
    Script_State.Script_Error_Shown = true;
    const QString text = QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2")
                             .arg(Script_State.Script_PC)
                             .arg(word_at(Script_State.Script_PC));
    MSG_Show(MSG_Kinds::Text, text, clRed);
}

void Script_Word_Set(int word, Script_Routine routine)
{
    if (word >= 12 && word <= 199)
        word_routines[word] = routine;
}

void Script_Condition_Set(int word, Script_Test test)
{
    if (word >= 201 && word <= 255)
        condition_tests[word] = test;
}

void Script_Builder_Set(int n, Script_Routine builder)
{
    if (n >= 0 && n <= 27)
        script_builders[n] = builder;
}

void Action_Code_Set(int code, Script_Routine routine, bool builds_script)
{
    if (code >= 0 && code <= 255)
        action_codes[code] = {routine, builds_script};
}

bool Script_Wait_Running()
{
    return wait_timer()->isActive();
}

bool Script_Counter_Running()
{
    return counter_timer()->isActive();
}

void Script_Counter_Stop()
{
    counter_timer()->stop();
}

void Script_Counter_Start_Down(int32_t ms)
{
    Script_State.Script_Counter = ms / counter_timer()->interval();
    Script_State.Script_Count_Up = false;
    counter_timer()->start();
}

bool Script_Innovational_Running()
{
    return Calibration_Run_State().ACB_Begin_Down() && Settings.ACB_SCR_Type == QLatin1String("Innovational");
}

void Script_Send_Params()
{
    Param_Followups();
    Link_Frames.Link_Next_Length = quint8(3 * Param_ID_List.Count + 3);
    Script_State.Script_PC = 0;
    Script_Emit(23);
    Script_Emit(36);
    Script_End_Status();
}
