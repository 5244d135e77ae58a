/*
 * Runs queued window actions one at a time from a single timer. The kind and delay arrays are
 * parallel, and entry 0 is the action being waited for or running; it stays there until
 * UI_Action_Next shifts the rest down. Timeouts enter at UI_Action_Run, and UI_Action_Next arms
 * the timer for whatever follows. With skins on, a skin switch chains through the queue: posting
 * kind 1 minimises the window, its timeout posts kind 2, which applies the skin at once, and that
 * timeout restores the window and posts the colour pass.
 */
#include "core/ui_action.h"

#include "core/calibration_interface.h"
#include "core/diagnostics_interface.h"
#include "core/lng.h"
#include "core/loader_captions_interface.h"
#include "core/ui_action_window_interface.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

std::array<std::uint8_t, UI_Action_Max> UI_Action_Kinds{};
std::array<std::int32_t, UI_Action_Max> UI_Action_Delays{};
int UI_Action_Count = 0;
int Skin_Window_State = UI_Window_Normal;

namespace {

// A QPointer, so when the attached timer is destroyed this turns null and Timer_Event falls back
// to the queue's own timer.
QPointer<QTimer> Attached;
QMetaObject::Connection Attached_Connection;

QTimer *Timer_Event()
{
    if (Attached)
        return Attached;
    static QPointer<QTimer> own;
    // The application object owns this timer; once it is destroyed the QPointer reads null and the
    // next call makes a new one.
    if (!own) {
        own = new QTimer(QCoreApplication::instance());
        QObject::connect(own, &QTimer::timeout, own, &UI_Action_Run);
    }
    return own;
}

int Main_State()
{
    return UI_Action_Window().Main_Window_State();
}

} // namespace

void UI_Action_Attach_Timer(QTimer *timer)
{
    // The old link goes first: the same timer attached twice would otherwise run two actions per
    // timeout.
    if (Attached_Connection)
        QObject::disconnect(Attached_Connection);
    Attached = timer;
    if (timer)
        Attached_Connection = QObject::connect(timer, &QTimer::timeout, timer, &UI_Action_Run);
}

void UI_Action_Post(int kind, int delay_ms)
{
    // A running action still holds entry 0, so it counts as pending too and a post of its own kind
    // is ignored.
    for (int i = 0; i < UI_Action_Count; ++i)
        if (UI_Action_Kinds[size_t(i)] == kind)
            return;
    if (UI_Action_Count >= UI_Action_Max)
        return;
    UI_Action_Kinds[size_t(UI_Action_Count)] = std::uint8_t(kind);
    UI_Action_Delays[size_t(UI_Action_Count)] = delay_ms < 0 ? 0 : delay_ms;
    ++UI_Action_Count;
    // These steps run before the timer is armed below, so on an idle queue the delay counts from
    // their return.
    if (kind == 1)
        Skin_Switch_Begin();
    else if (kind == 2)
        Skin_Switch_Apply();
    // An active timer is already waiting for entry 0. A post made by a running action finds the
    // timer stopped and arms it here, but UI_Action_Next then arms it afresh: kind 1 posts kind 2
    // with 500, and the 500 ms finally count from UI_Action_Next.
    if (!Timer_Event()->isActive())
        UI_Action_Arm(UI_Action_Delays[size_t(UI_Action_Count - 1)]);
}

void UI_Action_Arm(int delay_ms)
{
    QTimer *timer = Timer_Event();
    timer->setTimerType(Qt::PreciseTimer);   // a delay is a minimum: a coarse timer may fire 5 % early
    timer->setInterval(delay_ms < 0 ? 0 : delay_ms);
    timer->start();
}

void UI_Action_Run()
{
    Timer_Event()->stop();
    if (UI_Action_Count > 0)
        UI_Action_Do(UI_Action_Kinds[0]);
    UI_Action_Next();
}

void UI_Action_Next()
{
    // The action just run may have armed the timer through UI_Action_Post; that wait is dropped in
    // favour of the new first entry's delay.
    Timer_Event()->stop();
    // A count of 1 is just the action that has finished, so nothing is left to wait for.
    if (UI_Action_Count < 2) {
        UI_Action_Count = 0;
        return;
    }
    for (int i = 1; i < UI_Action_Count; ++i) {
        UI_Action_Kinds[size_t(i - 1)] = UI_Action_Kinds[size_t(i)];
        UI_Action_Delays[size_t(i - 1)] = UI_Action_Delays[size_t(i)];
    }
    --UI_Action_Count;
    UI_Action_Arm(UI_Action_Delays[0]);
}

void UI_Action_Do(int kind)
{
    switch (kind) {
    case 1:
        if (Settings.Skin_On)
            UI_Action_Post(2, 500);
        break;
    case 2:
        Skin_Switch_End();
        break;
    case 4:
        UI_Action_Window().Color_Apply_Main();
        break;
    case 5:
        UI_Action_Window().Main_Fonts_Refresh();
        break;
    case 6:
        UI_Action_Window().Main_Window_State_Set(int(UI_Window_Maximised));
        break;
    case 8:
        UI_Action_Window().OBD_Labels_Font(int(Settings.OBD_Max_Types));
        break;
    case 10:
        if (UI_Action_Count > 0)
            UI_Action_Kinds[0] = 0;   // so that kind 10 can be posted again while it runs
        Calibration_UI_Actions().ACB_Settings_Apply();
        break;
    case 11:
        UI_Action_Window().LNG_Apply_Pages();
        break;
    case 12:
        Not_Saved_Warning();
        break;
    case 13:
        Calibration_UI_Actions().Dashboard_Show();
        break;
    case 15:
        Diagnostics_UI_Actions().OSC_Channel_Pick_Apply();
        break;
    default:   // 0, 3 and kinds without an action
        break;
    }
}

bool UI_Action_Waiting_For(int kind)
{
    return Timer_Event()->isActive() && UI_Action_Count > 0 && UI_Action_Kinds[0] == kind;
}

bool UI_Action_Timer_Active()
{
    return Timer_Event()->isActive();
}

void UI_Action_Clear()
{
    Timer_Event()->stop();
    UI_Action_Count = 0;
    UI_Action_Kinds.fill(0);
    UI_Action_Delays.fill(0);
}

void Skin_Switch_Begin()
{
    if (!Settings.Skin_On) {
        UI_Action_Window().Skin_Manager_Active(false);
        return;
    }
    // Read before minimising, or Skin_Switch_End would bring back a minimised window.
    Skin_Window_State = Main_State();
    UI_Action_Window().Main_Window_State_Set(int(UI_Window_Minimised));
}

void Skin_Switch_Apply()
{
    // After Skin_Switch_Begin the window is normally minimised already and the remembered state
    // must survive: a maximised window is saved as 2, set to 1, skips this block and returns to 2.
    // In any other state it is saved and minimised here.
    if (Main_State() != UI_Window_Minimised) {
        Skin_Window_State = Main_State();
        UI_Action_Window().Main_Window_State_Set(int(UI_Window_Minimised));
        UI_Action_Window().ICO_Minimise_All();
    }
    if (Settings.Skin_On) {
        Loader_Captions().LDR_Captions_Create();
        UI_Action_Window().Skin_Manager_Skin(Settings.Skin_Data);
    }
    UI_Action_Window().Skin_Manager_Active(Settings.Skin_On);
}

void Skin_Switch_End()
{
    // The captions are freed at the end of the switch, after Skin_Switch_Apply has turned the skin
    // manager off.
    if (!Settings.Skin_On) {
        Loader_Captions().LDR_Captions_Free();
        UI_Action_Window().Main_Fonts_Refresh();
    }
    UI_Action_Window().Main_Window_State_Set(Skin_Window_State);
    UI_Action_Window().Options_Skin_Enable();
    UI_Action_Window().ICO_Restore_All();
    Calibration_UI_Actions().RPM_Reference_Colour_Remember();
    UI_Action_Post(4, 200);
}

void Not_Saved_Warning()
{
    UI_Action_Window().IND_Add_Message(LNG_Text(QStringLiteral("Error_Not_Save_Data")), Color_MSG_Error_BG);
    if (Settings.Sound_ON)
        UI_Action_Window().Sound_Event(7);
}
