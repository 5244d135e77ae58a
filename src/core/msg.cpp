/*
 * Runs one user message at a time through two timers and a handful of globals. MSG_Show only
 * records the kind, text and colour and starts the 100 ms timer; its tick calls Form_Show, which
 * looks up the kind's form, loads the texts, arms any countdown and tells the window to show. A
 * button click runs the kind's action and re-arms the second timer, whose tick ends in MSG_Close.
 * MSG_Close resets the shared state, so whatever depends on MSG_Kind has to be read before it
 * runs.
 */
#include "core/msg.h"

#include "core/calibration_interface.h"
#include "core/config_answers_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/message_window_interface.h"
#include "core/service_answers_interface.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

MSG_Kinds MSG_Kind = MSG_Kinds::None;
QString Loader_CFG_Name;
QString MSG_Text;
TColor MSG_Colour = clBlack;
bool MSG_Open = false;
// Feeds the countdown label only; MSG_Countdown_Ticks decides when the window closes.
std::int32_t MSG_Countdown_Ms = 0;
std::int32_t MSG_Countdown_Ticks = 0;
std::uint8_t Default_Kind = 0;
MSG_Texts_Class MSG_Texts;
Interface_Slot<Message_Window_Interface> Message_Window("Message_Window (message window)");
Interface_Slot<Port_Window_Interface> Port_Window("Port_Window (port search window)");

namespace {

int Timer_Interval = 100;    // Timer_MSG: 100 ms, 200 ms after the first button click
unsigned Generation = 0;     // counts messages, so a button action that shows a new message keeps it

const QString LF_CR = QStringLiteral("\n\r");

// Declared ahead because the timer makers below take the tick functions, which in turn use those
// timers.
void Timer_Run_Tick();
void Timer_MSG_Tick();

// Timer_MSG_run (100 ms, single shot) and Timer_MSG (the countdown); made on first use and owned
// by the application object.
QTimer *Make_Timer(QPointer<QTimer> &timer, void (*tick)())
{
    // The QPointer turns null when the application object deletes the timer, so a later call makes
    // a new one instead of using a dangling pointer.
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        // Qt's default coarse timers may be off by 5 per cent; the countdown label counts on even
        // steps.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, tick);
    }
    return timer;
}

QTimer *Timer_Run()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        // The interval is set once: setting it again would restart a message that waits to show.
        Make_Timer(timer, &Timer_Run_Tick)->setInterval(100);
    }
    return timer;
}

QTimer *Timer_MSG()
{
    static QPointer<QTimer> timer;
    return Make_Timer(timer, &Timer_MSG_Tick);
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Showing (the first tick of Timer_MSG_run).
void Form_Show()
{
    MSG_Kind_Form form;
    // MSG_Open is still false here, so MSG_Close resets the state without asking the window to
    // hide.
    if (!MSG_Kind_Form_Of(MSG_Kind, form)) {
        MSG_Close();
        return;
    }
    // Set before Window_Show, because MSG_Button_Click ignores clicks while it is false.
    MSG_Open = true;
    MSG_Texts_Load();
    // The path is formed when the message shows, so it takes the Loader_CFG_Name of that moment,
    // not the one at the MSG_Show call.
    if (MSG_Kind == MSG_Kinds::Loader_Prompt)
        Service_Answers().Loader_Restore_Path_Set(Car_File_Dir() + QLatin1Char('/') + Loader_CFG_Name);
    if (form.Auto_Ms != 0) {
        MSG_Countdown_Ms = form.Auto_Ms;
        // Dividing by the current interval keeps the duration the same: 3000 ms is 30 ticks of 100
        // ms, or 15 ticks of 200 ms once a button has been clicked.
        MSG_Countdown_Ticks = form.Auto_Ms / Timer_Interval;
        Timer_MSG()->start(Timer_Interval);
    } else {
        // A countdown still running from before must not close a message that waits for a button.
        Timer_MSG()->stop();
    }
    Message_Window().Window_Show();
    if (MSG_Kind == MSG_Kinds::Bluetooth_Check)
        Port_Window().Port_Search_Timer_Start();
}

void Timer_Run_Tick()
{
    // The QTimer repeats by itself, so this stop is what makes it fire once. It comes before
    // Form_Show so that a message requested while showing can start the timer again and not lose
    // it.
    Timer_Run()->stop();
    Form_Show();
}

void Timer_MSG_Tick()
{
    // Tested before counting down, so the window stays for one tick after the label reaches zero:
    // with 30 ticks of 100 ms the 30th shows 0.0 and the 31st closes. MSG_Close_Soon relies on
    // this test too, by setting the ticks to 0.
    if (MSG_Countdown_Ticks <= 0) {
        Timer_MSG()->stop();
        MSG_Close();
        return;
    }
    MSG_Countdown_Ms -= Timer_Interval;
    --MSG_Countdown_Ticks;
    Message_Window().Window_Countdown(MSG_Countdown_Text(MSG_Countdown_Ms));
}

} // namespace

bool MSG_Kind_Form_Of(MSG_Kinds kind, MSG_Kind_Form &form)
{
    // Per kind: buttons, width per cent, automatic close, font size, layout. Kind 0, 15 (no text,
    // no button: nothing to show) and kinds above 17 have no form.
    constexpr int OK = MSG_Button_OK, Yes = MSG_Button_Yes, No = MSG_Button_No, Cancel = MSG_Button_Cancel;
    // A kind missing from this table is closed by Form_Show when it is due, so a new kind needs a
    // row here as well as its text in MSG_Text_Fill.
    static const struct {
        MSG_Kinds kind;
        int b1, b2, percent, auto_ms, size;
        MSG_Layout layout;
    } forms[] = {
        {MSG_Kinds::Text, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Loader_CFG_Saved, OK, 0, 30, 3000, 16, MSG_Layout::Normal},
        {MSG_Kinds::Key_Text, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::New_Version, Yes, No, 40, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Version_Error, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Text_Auto_Close, OK, 0, 30, 3000, 16, MSG_Layout::Normal},
        {MSG_Kinds::Incompatible, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::ACB_Prompt, OK, Cancel, 30, 0, 14, MSG_Layout::Normal},
        {MSG_Kinds::Restore_Defaults, Yes, No, 40, 0, 40, MSG_Layout::Normal},
        {MSG_Kinds::Loader_Prompt, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Loader_Restore_CFG, OK, 0, 30, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Loader_Exit, Yes, No, 40, 0, 16, MSG_Layout::Normal},
        {MSG_Kinds::Chat_History_Clear, Yes, No, 40, 0, 40, MSG_Layout::Normal},
        {MSG_Kinds::Closing, 0, 0, 0, 0, 24, MSG_Layout::Large},
        {MSG_Kinds::Bluetooth_Check, 0, 0, 0, 0, 24, MSG_Layout::Large},
        {MSG_Kinds::Port_Strip, 0, 0, 0, 0, 12, MSG_Layout::Strip},
    };
    for (const auto &f : forms)
        if (f.kind == kind) {
            // The table has no third button; starting from a default form clears a B3 left over
            // from the caller.
            form = MSG_Kind_Form();
            form.B1 = f.b1;
            form.B2 = f.b2;
            form.Percent = f.percent;
            form.Auto_Ms = f.auto_ms;
            form.Font_Size = f.size;
            form.Layout = f.layout;
            return true;
        }
    form = MSG_Kind_Form();
    return false;
}

void MSG_Show(MSG_Kinds kind, const QString &text, TColor colour)
{
    // Must come before the new values are stored, since MSG_Close empties MSG_Kind and MSG_Text. A
    // replaced Version_Error or Incompatible message still sets Close_Pending, even if it was only
    // waiting to show.
    if (MSG_Open || MSG_Pending())
        MSG_Close();
    // Lets MSG_Button_Click notice that its action put up another message.
    ++Generation;
    MSG_Kind = kind;
    MSG_Text = text;
    MSG_Colour = colour;
    Timer_Run()->start();
}

void MSG_Texts_Load()
{
    // The look-ups stand between LNG_Load and LNG_Free; the results stay in MSG_Texts, where the
    // captions and the countdown label read them later.
    LNG_Load();
    MSG_Texts.Caption = LNG_Menu_Text(QStringLiteral("Error_Message"));
    MSG_Texts.Not_Show = LNG_Text(QStringLiteral("MSG_Not_Show_Message"));
    MSG_Texts.Countdown_Prefix = LNG_Text(QStringLiteral("URL_Msg_Loader_Close"));
    MSG_Texts.Seconds_Unit = LNG_Text(QStringLiteral("Dim_Sec_Long"));
    MSG_Texts.Yes = LNG_Text(QStringLiteral("Error_Yes"));
    MSG_Texts.No = LNG_Text(QStringLiteral("Error_No"));
    MSG_Texts.Cancel = LNG_Text(QStringLiteral("Error_Cancel"));
    MSG_Texts.Setting = LNG_Text(QStringLiteral("Error_Setting"));
    LNG_Free();
}

// Works from the current MSG_Kind, so it gives an empty text once MSG_Close has run. MSG_Text is
// used as it stands, as a language key or as an appended part, depending on the kind; the other
// kinds ignore it.
QString MSG_Text_Fill()
{
    auto T = [](const char *key) { return LNG_Text_Or_Key(QLatin1String(key)); };
    switch (MSG_Kind) {
    case MSG_Kinds::Text: case MSG_Kinds::Text_Auto_Close: case MSG_Kinds::Port_Strip:
        return MSG_Text;
    case MSG_Kinds::Loader_CFG_Saved:
        // With Loader_CFG_Name "a.cfg" the second line reads: "a.cfg", "Temp.cfg".
        return T("Loader_Save_CFG") + LF_CR + QLatin1Char(' ') + Quoted(Loader_CFG_Name)
               + QStringLiteral(", ") + Quoted(QStringLiteral("Temp.cfg"));
    case MSG_Kinds::Key_Text:
        // Here MSG_Text is a language key; an empty one gives an empty text without a look-up.
        return MSG_Text.isEmpty() ? QString() : LNG_Text_Or_Key(MSG_Text);
    case MSG_Kinds::New_Version:
        return T("New_HEX_Version") + QLatin1Char(' ') + MSG_Text;
    case MSG_Kinds::Version_Error:
        return T("Error_Version");
    case MSG_Kinds::Incompatible:
        return T("MSG_Incompatible") + LF_CR + QStringLiteral("<< ") + Program_Name + QStringLiteral(" >>");
    case MSG_Kinds::ACB_Prompt:
        return T("ACB_Prompt_General");
    case MSG_Kinds::Restore_Defaults: case MSG_Kinds::Chat_History_Clear:
        return T("Error_Sure");
    case MSG_Kinds::Loader_Prompt:
        return Service_Answers().Loader_Prompt() + LF_CR + Service_Answers().Loader_File_Name() + QLatin1Char(' ')
               + Service_Answers().Loader_File_Version() + QLatin1Char(' ') + Service_Answers().Loader_File_Date();
    case MSG_Kinds::Loader_Restore_CFG:
        return T("MSG_Loader_Restore_CFG") + LF_CR + QLatin1Char(' ') + Quoted(Loader_CFG_Name);
    case MSG_Kinds::Loader_Exit:
        return T("MSG_Loader_Exit") + QStringLiteral(" ?");
    case MSG_Kinds::Closing:
        return T("MSG_Close_Program");
    case MSG_Kinds::Bluetooth_Check:
        return T("MSG_Bluetooth_Check");
    default:
        break;
    }
    return {};
}

// Apart from the fixed "OK", captions come from MSG_Texts and are empty until MSG_Texts_Load has
// run. An unknown type gives an empty caption.
QString MSG_Button_Caption(int type)
{
    switch (type) {
    case MSG_Button_OK: return QStringLiteral("OK");
    case MSG_Button_Yes: return MSG_Texts.Yes;
    case MSG_Button_No: return MSG_Texts.No;
    case MSG_Button_Cancel: return MSG_Texts.Cancel;
    case MSG_Button_Setting: return MSG_Texts.Setting;
    default: break;
    }
    return {};
}

// Chooses by MSG_Kind, so it has to run while the message is still current. For kinds not listed
// the button does nothing beyond the closing done by MSG_Button_Click.
void MSG_Button_Action(int type)
{
    switch (MSG_Kind) {
    case MSG_Kinds::ACB_Prompt:
        // Every type other than OK takes the cancel branch. On OK, Settings.ACB_Active selects
        // which of the two procedures begins, with the language texts loaded around the call.
        if (type == MSG_Button_OK) {
            LNG_Load();
            if (Settings.ACB_Active)
                Calibration_Prompt_Answers().ACB_Begin();
            else
                Calibration_Prompt_Answers().ADJ_Begin();
            LNG_Free();
        } else {
            Calibration_Prompt_Answers().ACB_Monitor_Close();
        }
        break;
    case MSG_Kinds::Restore_Defaults:
        if (type != MSG_Button_Yes)
            break;
        // Case 0 runs all the resets first and then makes a single CFG_Transmit call, where cases
        // 2 and 4 each make their own. Cases 1 and 3 make no such call here.
        switch (Default_Kind) {
        case 0:
            Config_Answers().CFG_Reset_Defaults();
            Calibration_Prompt_Answers().CLB_Default_Diagram();
            Calibration_Prompt_Answers().TAB_Default();
            Calibration_Prompt_Answers().ADJ_Factors_Reset();
            Config_Answers().CFG_Transmit(5);
            break;
        case 1:
            Config_Answers().CFG_Reset_Defaults();
            break;
        case 2:
            Calibration_Prompt_Answers().TAB_Default();
            Config_Answers().CFG_Transmit(18);
            Calibration_Prompt_Answers().TAB_Color();
            break;
        case 3:
            Calibration_Prompt_Answers().CLB_Default_Diagram();
            break;
        case 4:
            Calibration_Prompt_Answers().ADJ_Factors_Reset();
            Config_Answers().CFG_Transmit(16);
            break;
        default:
            break;
        }
        break;
    case MSG_Kinds::Loader_Exit:
        if (type == MSG_Button_Yes)
            Service_Answers().Loader_Exit();
        break;
    case MSG_Kinds::Chat_History_Clear:
        if (type == MSG_Button_Yes)
            Service_Answers().Messenger_History_Clear();
        break;
    default:
        break;
    }
}

void MSG_Button_Click(int type)
{
    if (!MSG_Open)
        return;
    // Stopped before the action, so that an automatic close cannot take the message away while the
    // action runs.
    Timer_MSG()->stop();
    Message_Window().Window_Button_Pressed();
    // If this holds 7 and the action calls MSG_Show, Generation becomes 8 and the delayed close
    // below is skipped.
    const unsigned shown = Generation;
    MSG_Button_Action(type);
    // An action that put up a message of its own keeps it; only this message closes.
    if (Generation == shown)
        MSG_Close_Soon();
}

void MSG_Close_Soon()
{
    // With no ticks left, the next tick of Timer_MSG goes straight to MSG_Close.
    MSG_Countdown_Ticks = 0;
    // Nothing sets this back to 100, so later countdowns also run in 200 ms steps.
    Timer_Interval = 200;
    Timer_MSG()->start(Timer_Interval);
}

void MSG_Close()
{
    // Kept because the flag is cleared at once, while the window is hidden last, after all state
    // is reset. A call back into MSG_Close from Window_Hide then finds nothing open and does not
    // hide again.
    const bool was_open = MSG_Open;
    MSG_Open = false;
    Timer_Run()->stop();
    Timer_MSG()->stop();
    // Has to read MSG_Kind before it is reset below. This also makes a second MSG_Close harmless,
    // as the kind is None by then.
    if (MSG_Kind == MSG_Kinds::Version_Error || MSG_Kind == MSG_Kinds::Incompatible)
        Close_Pending = true;
    MSG_Kind = MSG_Kinds::None;
    MSG_Text.clear();
    MSG_Countdown_Ticks = 0;
    if (was_open)
        Message_Window().Window_Hide();
}

bool MSG_Pending()
{
    return Timer_Run()->isActive();
}

int MSG_Timer_Interval()
{
    return Timer_Interval;
}

QString MSG_Countdown_Text(int ms_left)
{
    // 2900 ms gives "2.9" between prefix and unit; QString::number writes a point in every locale.
    // The texts must have been loaded by MSG_Texts_Load.
    return MSG_Texts.Countdown_Prefix + QLatin1Char(' ') + QString::number(ms_left / 1000.0, 'f', 1)
           + QLatin1Char(' ') + MSG_Texts.Seconds_Unit;
}
