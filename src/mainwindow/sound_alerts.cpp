// Sound alerts: the events, their limits with hysteresis, the queue with its timers, the lambda
// watch, the sound files and the settings keys.

#include "mainwindow/sound_alerts.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/sound_player.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <variant>

// The position is the event number and the text is both the .wav file name and the middle of the
// settings keys. Reordering breaks the loops over 9 to 12 and 17 to 22; renaming an entry loses
// its sound file and its stored values.
const std::array<const char *, Sound_Event_Count> Sound_Event_Names = {
    "Welcome",           "New_Year",           "New_Gas_Point_MAP",  "New_Pet_Point_MAP",
    "Corr_Gas_Point_MAP", "Corr_Pet_Point_MAP", "DIC_made",           "NotSave_Data",
    "Save_Data",         "Low_DiffPress",      "High_DiffPress",     "Low_TempVap",
    "Low_TempGas",       "Double_Injection",   "Short_Petrol_Pulse", "Rich_Mixture",
    "Lean_Mixture",      "Err_Leakage_Gas",    "Err_Link_Injectors", "Err_TempVap_Sensor",
    "Err_TempGas_Sensor", "Err_PressVap_Sensor", "Err_PressCol_Sensor", "Blow_Off_Gas",
};

Sound_State_Record Sound = [] {
    Sound_State_Record s;
    s.Sound_Enabled.fill(true);
    s.Sound_Enabled[Sound_Save_Data_Event] = false;
    // The factory gas kind is LPG: its limits stand until the settings or the configuration say
    // otherwise.
    s.Sound_Param[Sound_Low_DiffPress_Event] = 70;
    // Pressure limits are in hundredths and temperature limits in tenths, so 200 reads 2.00 and
    // 400 reads 40.00; the two mixture values are delays in seconds.
    s.Sound_Param[Sound_High_DiffPress_Event] = 200;
    s.Sound_Param[Sound_Low_TempVap_Event] = 400;
    s.Sound_Param[Sound_Low_TempGas_Event] = 100;
    s.Sound_Param[Sound_Rich_Mixture_Event] = 10;
    s.Sound_Param[Sound_Lean_Mixture_Event] = 10;
    return s;
}();

namespace {

// The hysteresis of the limits, 1.15, as the fraction 115 / 100 so that the comparisons are exact.
constexpr std::int64_t Hysteresis_Num = 115;
// 64-bit on purpose: a 32-bit reading times 100 or 115 is then worked out in 64 bits and cannot
// overflow.
constexpr std::int64_t Hysteresis_Den = 100;

// Must come before an event number is cast to an array index, since a negative one would turn into
// a huge std::size_t.
bool Valid(int e)
{
    return e >= 0 && e < Sound_Event_Count;
}

// A configuration of which every field still holds its blank value has not been made yet.
bool Config_Blank()
{
    static const Config_Class blank{};
    for (const Config_Field &field : CFG_Field_Table()) {
        // The field table holds pointers to members of several types; the visit compares the same
        // member in both objects, whichever type it has.
        const bool same = std::visit([](auto member) { return Config_Object.*member == blank.*member; },
                                     field.member);
        if (!same)
            return false;
    }
    return true;
}

// The pointers turn null by themselves when a timer is destroyed, so each use tests them first.
struct Sound_Timers_Record
{
    QPointer<QTimer> Spacing;
    QPointer<QTimer> Lambda;
    QPointer<QTimer> Quiet;
    // The oldest entry is the one the spacing timer is spacing (it has had its turn to sound).
    bool Head_Sounded = false;
};
Sound_Timers_Record Timers;

// Creates the timer at the first request and hands the same one out later. Without an application
// object the result is null, which callers have to expect. The timer is returned stopped and
// belongs to the application.
QTimer *Make_Timer(QPointer<QTimer> &slot, const char *name, void (*tick)())
{
    if (!slot && QCoreApplication::instance()) {
        slot = new QTimer(QCoreApplication::instance());
        slot->setObjectName(QString::fromLatin1(name));
        slot->setInterval(10000);
        QObject::connect(slot, &QTimer::timeout, slot, tick);
    }
    return slot;
}

void Pending_Changed()
{
    emit Sound_Notifier().Pending_Changed(Sound_Pending_Text());
}

// The flag keeps a lasting condition from being queued again with each new reading. It is set even
// when the event is already waiting and Sound_Queue adds nothing.
void Raise_And_Queue(int e)
{
    Sound.Sound_Raised[e] = true;
    Sound_Queue(e);
}

// v lies above limit x 1.15.
bool Above_Hysteresis(std::int32_t v, std::int32_t limit)
{
    // With limit 70 the bound is 8050: a reading of 80 gives 8000 and holds the event, 81 gives
    // 8100 and releases it.
    return v * Hysteresis_Den > limit * Hysteresis_Num;
}

// v lies below limit / 1.15.
bool Below_Hysteresis(std::int32_t v, std::int32_t limit)
{
    // With limit 200 the bound is 20000: 174 gives 20010 and holds the event, 173 gives 19895 and
    // releases it.
    return v * Hysteresis_Num < limit * Hysteresis_Den;
}

// v lies above the release of a lower limit: 15 % of the limit's size above it, so that a limit
// below zero keeps its hysteresis on the warm side (limit x 1.15 for a limit above zero).
bool Above_Release(std::int32_t v, std::int32_t limit)
{
    // Limit 400 gives the bound 46000, so 461 releases and 460 does not. Limit -100 gives -8500,
    // so -84 releases and -85 does not. Widening before std::abs keeps the lowest 32-bit value in
    // range.
    return v * Hysteresis_Den > limit * Hysteresis_Den + std::abs(std::int64_t(limit)) * (Hysteresis_Num - Hysteresis_Den);
}

bool Spacing_Running()
{
    return Timers.Spacing && Timers.Spacing->isActive();
}

void Play_Oldest()
{
    if (Sound.Sound_Pending.isEmpty())
        return;
    // Set whether or not Sound_Play accepts the event. An entry that is switched off or has no
    // file still uses up its turn and leaves at the next tick, so it cannot block the queue.
    Timers.Head_Sounded = true;
    Sound_Play(Sound.Sound_Pending.first());
}

void Spacing_Start()
{
    if (QTimer *timer = Sound_Timer())
        timer->start(10000);
}

QString Sound_Folder()
{
    return Program_Dir + QStringLiteral("/Sound");
}

} // namespace

QString Sound_Event_Name(int e)
{
    return Valid(e) ? QString::fromLatin1(Sound_Event_Names[std::size_t(e)]) : QString();
}

// ---- Parameters ---------------------------------------------------------------------------------

Sound_Param_Editor Sound_Param_Editor_Of(int e)
{
    Sound_Param_Editor p;
    switch (e) {
    case Sound_Low_DiffPress_Event:
        // The lower bound follows the configuration, scaled by ten to the unit of the limit: a
        // GP_Pressure of 5 gives 50, shown as 0.50.
        p = {true, Config_Object.GP_Pressure * 10, 200, 1, 100, 2, "Dim_Bar_Long"};
        break;
    case Sound_High_DiffPress_Event:
        p = {true, Config_Object.PG_Pressure * 10, 400, 1, 100, 2, "Dim_Bar_Long"};
        break;
    case Sound_Low_TempVap_Event:
        p = {true, Config_Object.GP_TempVap * 10, 1000, 5, 10, 2, "Dim_Degree_Short"};
        break;
    case Sound_Low_TempGas_Event:
        p = {true, -400, 1000, 5, 10, 2, "Dim_Degree_Short"};
        break;
    case Sound_Rich_Mixture_Event:
    case Sound_Lean_Mixture_Event:
        p = {true, 1, 100, 1, 1, 0, "Dim_Sec_Long"};
        break;
    default:
        return p;
    }
    // A large configuration value could put the lower bound above the upper one: a GP_Pressure of
    // 25 gives 250 against 200, and Min then becomes 200.
    p.Min = std::min(p.Min, p.Max);
    return p;
}

QString Sound_Param_Text(int e, std::int32_t value)
{
    const Sound_Param_Editor p = Sound_Param_Editor_Of(e);
    // Also keeps events without a parameter away from a division by zero.
    if (p.Divider <= 1)
        return QString::number(value);
    return QString::number(double(value) / p.Divider, 'f', p.Decimals);
}

// ---- Settings -----------------------------------------------------------------------------------

void Main_Window_Implementation::Sound_Defaults()
{
    Sound.Sound_Enabled.fill(true);
    Sound.Sound_Enabled[Sound_Save_Data_Event] = false;
    // A blank configuration says nothing about the gas kind, so the pressure limits stay as they
    // are; the other limits do not depend on it.
    if (!Config_Blank()) {
        const bool lpg = Config_Object.LPG_on;
        Sound.Sound_Param[Sound_Low_DiffPress_Event] = lpg ? 70 : 100;
        Sound.Sound_Param[Sound_High_DiffPress_Event] = lpg ? 200 : 300;
    }
    Sound.Sound_Param[Sound_Low_TempVap_Event] = 400;
    Sound.Sound_Param[Sound_Low_TempGas_Event] = 100;
    Sound.Sound_Param[Sound_Rich_Mixture_Event] = 10;
    Sound.Sound_Param[Sound_Lean_Mixture_Event] = 10;
    // Events held under the old limits must be free to be judged against the new ones. Entries
    // already waiting stay in the queue.
    Sound_Release_All();
    Settings.Sound_ON = true;
}

void Sound_Defaults() { Main_Window_Implementation::Instance().Sound_Defaults(); }

namespace {

const QString On_Key = QStringLiteral("Sound_ON");

QString Switch_Key(int e)
{
    return QStringLiteral("Sound_") + Sound_Event_Name(e);
}

// Event 9 has the switch key "Sound_Low_DiffPress" and the parameter key "Sound_Low_DiffPress_AP".
// Events without a parameter get an "_AP" key as well.
QString Param_Key(int e)
{
    return Switch_Key(e) + QStringLiteral("_AP");
}

} // namespace

QStringList Sound_Keys()
{
    QStringList keys{On_Key};
    for (int e = 0; e < Sound_Event_Count; ++e)
        keys << Switch_Key(e) << Param_Key(e);
    return keys;
}

// Reads the keys present in the held settings file; missing or unreadable keys keep their values.
void Main_Window_Implementation::Sound_Load()
{
    // Loading leaves the raised flags and the queue alone; an event already raised is measured
    // against the loaded limit at its next reading.
    Settings_Key_Read(On_Key, Settings.Sound_ON);
    for (int e = 0; e < Sound_Event_Count; ++e) {
        Settings_Key_Read(Switch_Key(e), Sound.Sound_Enabled[std::size_t(e)]);
        Settings_Key_Read(Param_Key(e), Sound.Sound_Param[std::size_t(e)]);
    }
}

// Writes every key in the order of Sound_Keys into the held settings file.
void Main_Window_Implementation::Sound_Save()
{
    Settings_Key_Write(On_Key, Settings.Sound_ON);
    for (int e = 0; e < Sound_Event_Count; ++e) {
        Settings_Key_Write(Switch_Key(e), Sound.Sound_Enabled[std::size_t(e)]);
        Settings_Key_Write(Param_Key(e), Sound.Sound_Param[std::size_t(e)]);
    }
}

// ---- Files and playing --------------------------------------------------------------------------

QString Sound_File(int e)
{
    if (!Valid(e))
        return {};
    const QString file = Sound_Event_Name(e) + QStringLiteral(".wav");
    const QString &language = Settings.Language;
    // The language names a folder only when it is a plain name with a language file of its own.
    if (language != QLatin1String("English") && LNG_Language_Name_Valid(language)
        && !language.contains(QLatin1String("..")) && !LNG_File_Path(language).isEmpty()) {
        // The language's own recording wins when it exists, otherwise the common one serves:
        // "Russian" tries Sound/Russian/Welcome.wav, then Sound/Welcome.wav. The path returned at
        // the end is not checked for existence.
        const QString own = Sound_Folder() + QLatin1Char('/') + language + QLatin1Char('/') + file;
        if (QFileInfo(own).isFile())
            return own;
    }
    return Sound_Folder() + QLatin1Char('/') + file;
}

bool Sound_File_Exists(int e)
{
    return Valid(e) && QFileInfo(Sound_File(e)).isFile();
}

// The one place where the master switch silences an event; queueing does not look at it. True
// means the file was handed to the player. The queue and the raised flags are not touched.
bool Sound_Play(int e)
{
    if (!Settings.Sound_ON || !Valid(e) || !Sound.Sound_Enabled[std::size_t(e)])
        return false;
    const QString file = Sound_File(e);
    if (!QFileInfo(file).isFile())
        return false;
    Sound_Player_Current().Play(file);
    return true;
}

// ---- Events -------------------------------------------------------------------------------------

void Main_Window_Implementation::Sound_Event(int e)
{
    Sound_Event_On(e, Live.Live_Press_Diff, Live.Live_Temp[1], Live.Live_Temp[2]);
}

void Sound_Event(int e) { Main_Window_Implementation::Instance().Sound_Event(e); }

void Sound_Live_Events(std::int32_t press_diff, std::int32_t temp_vap, std::int32_t temp_gas)
{
    // Relies on the four limit events having consecutive numbers; each picks its own reading out
    // of the three.
    for (int e = Sound_Low_DiffPress_Event; e <= Sound_Low_TempGas_Event; ++e)
        Sound_Event_On(e, press_diff, temp_vap, temp_gas);
}

void Sound_Event_On(int e, std::int32_t P, std::int32_t V, std::int32_t G)
{
    if (!Valid(e))
        return;
    const std::size_t i = std::size_t(e);
    const std::int32_t limit = Sound.Sound_Param[i];
    // Pressure events are both raised and released only in work mode 4, so one that is raised when
    // the mode changes stays raised until the mode returns.
    const bool gas = Live.Live_Work_Mode == 4;

    // One call either raises or releases, never both. The enable switch is tested only on the
    // raising side, so a raised event can still be released after it was switched off.
    if (!Sound.Sound_Raised[i]) {
        if (!Sound.Sound_Enabled[i])
            return;
        switch (e) {
        // Not queued from here: Sound_Welcome plays it directly.
        case Sound_Welcome_Event:
            break;
        case Sound_Low_DiffPress_Event:
            // The limit itself counts as low: with limit 70 a reading of 70 raises, and the
            // release needs 81.
            if (P <= limit && gas)
                Raise_And_Queue(e);
            break;
        case Sound_High_DiffPress_Event:
            if (P > limit && gas)
                Raise_And_Queue(e);
            break;
        case Sound_Low_TempVap_Event:
            if (V < limit)
                Raise_And_Queue(e);
            break;
        case Sound_Low_TempGas_Event:
            if (G < limit)
                Raise_And_Queue(e);
            break;
        case Sound_Double_Injection_Event:
        case Sound_Short_Petrol_Pulse_Event:
        case Sound_Rich_Mixture_Event:
        case Sound_Lean_Mixture_Event:
            // No reading is compared here; the call itself reports the condition.
            Raise_And_Queue(e);
            break;
        default: // 1..8 and 17..23: queued, not held
            Sound_Queue(e);
            break;
        }
        return;
    }

    switch (e) {
    case Sound_Low_DiffPress_Event:
        if (Above_Hysteresis(P, limit) && gas)
            Sound.Sound_Raised[i] = false;
        break;
    case Sound_High_DiffPress_Event:
        if (Below_Hysteresis(P, limit) && gas)
            Sound.Sound_Raised[i] = false;
        break;
    case Sound_Low_TempVap_Event:
        if (Above_Release(V, limit))
            Sound.Sound_Raised[i] = false;
        break;
    case Sound_Low_TempGas_Event:
        if (Above_Release(G, limit))
            Sound.Sound_Raised[i] = false;
        break;
    case Sound_Double_Injection_Event:
        // A call while raised only clears the flag. Of three reports in a row the first queues,
        // the second clears and the third queues again, unless the first entry is still waiting.
        Sound.Sound_Raised[i] = false;
        break;
    default: // 14 until the short-pulse warning ends, 15 and 16 until the mixture changes side
        break;
    }
}

// An event waits in the queue at most once. It starts playback only when no spacing is running,
// the link is up and the quiet time is over; otherwise it waits for a timer tick or a later call.
void Sound_Queue(int e)
{
    if (!Valid(e) || Sound.Sound_Pending.contains(e))
        return;
    Sound.Sound_Pending.append(e);
    if (!Spacing_Running() && Link_Connected && !Sound_Quiet_Time_Running()) {
        Spacing_Start();
        // Plays the head, which need not be e: if 9 was held back and 11 is queued now, 9 sounds
        // first.
        Play_Oldest();
    }
    Pending_Changed();
}

void Sound_Cancel_Event(int e)
{
    if (!Valid(e))
        return;
    // When the oldest entry goes, the next one still gets its own turn at the next tick.
    if (!Sound.Sound_Pending.isEmpty() && Sound.Sound_Pending.first() == e)
        Timers.Head_Sounded = false;
    const bool queued = Sound.Sound_Pending.removeAll(e) > 0;
    // Cleared even when nothing was waiting, so a condition that still stands can raise the event
    // again. A sound already playing is not stopped.
    Sound.Sound_Raised[std::size_t(e)] = false;
    if (queued)
        Pending_Changed();
}

void Sound_Release_Event(int e)
{
    if (Valid(e) && Settings.Sound_ON)
        Sound.Sound_Raised[std::size_t(e)] = false;
}

void Sound_Release_All()
{
    Sound.Sound_Raised.fill(false);
}

void Sound_Fault_Reset()
{
    // Covers the "Err_" events and leaves out 23. While such a flag is set, Sound_Event_On ignores
    // the event.
    for (int e = 17; e <= 22; ++e)
        Sound.Sound_Raised[std::size_t(e)] = false;
}

QString Sound_Pending_Text()
{
    QString text;
    // Each number has a blank in front, so a queue of 9 and 11 gives " 9 11" and an empty queue
    // gives an empty text.
    for (int e : Sound.Sound_Pending)
        text += QLatin1Char(' ') + QString::number(e);
    return text;
}

void Sound_Queue_Clear()
{
    Sound.Sound_Pending.clear();
    // The spacing timer may still be running. Without this reset its next tick would take a newly
    // queued entry for one that has sounded and drop it unheard.
    Timers.Head_Sounded = false;
    Pending_Changed();
}

// Bypasses the queue and its spacing. The result tells whether the event is enabled, not whether a
// sound was played: it is also true with the master switch off or the file missing.
bool Sound_Welcome()
{
    if (!Sound.Sound_Enabled[Sound_Welcome_Event])
        return false;
    Sound_Play(Sound_Welcome_Event);
    Sound.Sound_Raised[Sound_Welcome_Event] = true;
    return true;
}

void Sound_New_Year()
{
    if (!Sound.Sound_Enabled[Sound_New_Year_Event])
        return;
    Sound_Play(Sound_New_Year_Event);
    // While this flag is set, Sound_Event does not queue the event a second time.
    Sound.Sound_Raised[Sound_New_Year_Event] = true;
}

// ---- Window switches ----------------------------------------------------------------------------

void Sound_Master_Set(bool on)
{
    Settings.Sound_ON = on;
    if (!on)
        Sound_Player_Current().Stop();
    // Cleared in both directions: after switching on, old entries do not sound late, and
    // conditions that still stand are raised afresh.
    Sound_Queue_Clear();
    Sound_Release_All();
}

bool Sound_Enable_Set(int e, bool on)
{
    if (!Valid(e))
        return false;
    const std::size_t i = std::size_t(e);
    // An event without a sound file cannot be switched on; the returned state may therefore differ
    // from the one asked for.
    Sound.Sound_Enabled[i] = on && Sound_File_Exists(e);
    Sound.Sound_Raised[i] = false;
    return Sound.Sound_Enabled[i];
}

// ---- Lambda watch -------------------------------------------------------------------------------

int Sound_Lambda_Threshold()
{
    // An unknown sensor name gives -1 and, like index 0, ends in the default branch, which turns
    // the lambda watch off.
    const int type = int(LS_Type_Names.indexOf(Config_Object.Liambda_Type));
    switch (type) {
    case 1: return 40;  // "0 - 1 V"
    case 2: return 250; // "0 - 5 V +"
    case 3: return 120; // "0,8 - 1,6 V"
    default: return -1;
    }
}

void Sound_Lambda_Watch()
{
    const int threshold = Sound_Lambda_Threshold();
    if (threshold < 0)
        return;
    const std::int32_t reading = Live.Live_Lambda;
    // A reading equal to the threshold never flips the side. With threshold 40 the change to rich
    // needs 41 and the change back needs 39.
    const bool flip = Sound.Lambda_Rich ? reading < threshold : reading > threshold;
    if (!flip)
        return;
    Sound.Lambda_Rich = !Sound.Lambda_Rich;
    // Both sides are released at a flip, since Sound_Event_On never releases them itself.
    Sound.Sound_Raised[Sound_Rich_Mixture_Event] = false;
    Sound.Sound_Raised[Sound_Lean_Mixture_Event] = false;
    const int side = Sound.Lambda_Rich ? Sound_Rich_Mixture_Event : Sound_Lean_Mixture_Event;
    // A delay below a second (a hand-edited settings file) counts as one second.
    const std::int32_t seconds = std::clamp<std::int32_t>(Sound.Sound_Param[std::size_t(side)], 1, 100000);
    // Starting a running timer restarts its count, so a mixture that swings back before the delay
    // ends gives no alert. The largest delay, 100000 s, is 100000000 ms and fits an int.
    if (QTimer *timer = Sound_Lambda_Timer())
        timer->start(int(seconds * 1000));
}

// ---- Timers -------------------------------------------------------------------------------------

QTimer *Sound_Timer()
{
    return Make_Timer(Timers.Spacing, "Timer_Sound", &Timer_SoundTimer);
}

QTimer *Sound_Lambda_Timer()
{
    return Make_Timer(Timers.Lambda, "Timer_Sound_Lambda", &Timer_Sound_LambdaTimer);
}

// Only observes a timer owned elsewhere and makes no connection; its timeout has to reach
// Sound_Quiet_Timer_Tick for waiting entries to start when the quiet time ends.
void Sound_Quiet_Timer_Attach(QTimer *timer)
{
    Timers.Quiet = timer;
}

void Sound_Quiet_Timer_Set(bool on)
{
    if (!Timers.Quiet)
        return;
    // Switching on again restarts the full 10 s. Switching off plays nothing by itself; waiting
    // entries need a later Sound_Queue call.
    if (on)
        Timers.Quiet->start(10000);
    else
        Timers.Quiet->stop();
}

bool Sound_Quiet_Time_Running()
{
    return Timers.Quiet && Timers.Quiet->isActive();
}

// Takes the queue one step on. With 9 and 11 waiting, 9 sounds at 0 s, the tick at 10 s removes it
// and plays 11, and the tick at 20 s removes 11 and leaves the timer stopped. The link and the
// quiet time are not tested here, so a run once begun goes on.
void Timer_SoundTimer()
{
    if (Timers.Spacing)
        Timers.Spacing->stop();
    if (Sound.Sound_Pending.isEmpty())
        return;
    // A head that has not sounded, after a cancel or a clear, stays and is played below.
    if (Timers.Head_Sounded)
        Sound.Sound_Pending.removeFirst();
    Timers.Head_Sounded = false;
    if (!Sound.Sound_Pending.isEmpty()) {
        Play_Oldest();
        Spacing_Start();
    }
    Pending_Changed();
}

void Timer_Sound_LambdaTimer()
{
    if (!Config_Object.Liambda_Sensor)
        return;
    // The timer is not stopped here and ticks again after each delay; once the event is raised,
    // further ticks do nothing until Sound_Lambda_Watch sees the side change.
    Sound_Event(Sound.Lambda_Rich ? Sound_Rich_Mixture_Event : Sound_Lean_Mixture_Event);
}

void Sound_Quiet_Timer_Tick()
{
    // A QTimer repeats by default; stopping it makes the quiet time end once and lets Sound_Queue
    // start playback again.
    if (Timers.Quiet)
        Timers.Quiet->stop();
    // A sound already under way keeps its 10 s; the oldest entry is not played twice.
    if (!Settings.Sound_ON || Sound.Sound_Pending.isEmpty() || Spacing_Running())
        return;
    Spacing_Start();
    Play_Oldest();
}

Sound_Signals &Sound_Notifier()
{
    // Built at the first call and shared by all callers, so it exists whenever a signal is emitted
    // or connected.
    static Sound_Signals notifier;
    return notifier;
}
