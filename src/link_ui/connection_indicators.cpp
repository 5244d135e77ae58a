/*
 * Paints the link's state on the info bar and keeps the short-pulse warning on the status line.
 * The link's events arrive as separate calls, each of which looks up its labels anew and skips
 * those that are not there, so they may come before a window exists or after it has gone. Lamp and
 * Connect_Label choose between the loader window and the main window. The warning's state is
 * shared by Short_Pulse_Check and Timer_ExtraInj_Tick: a running Timer_ExtraInj means that it is
 * showing, and Connection_Indicators holds its text for the later removal.
 */
#include "link_ui/connection_indicators.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/link_engine.h"
#include "link/link_window_interface.h"
#include "link_ui/link_main_window.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/status_line.h"
#include "link/service_functions_data.h"

#include "core_ui/named_widgets.h"

#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// Kept for the whole run: the longest pulse outlives the warning that reported it.
Connection_Indicators_State Connection_Indicators;

namespace {

// Colour-scheme items of the info bar.
constexpr Color_Item_Id Item_Transmit = Color_Port_Transmit;         // traffic lamp: a frame is out
constexpr Color_Item_Id Item_Receive = Color_Port_Receive;           // traffic lamp: a reply came
constexpr Color_Item_Id Item_Connected_Back = Color_Connect_BG;      // info line while connected
constexpr Color_Item_Id Item_Connected_Text = Color_Connect_TXT;
constexpr Color_Item_Id Item_Disconnected_Back = Color_DisConnect_BG; // and while not
constexpr Color_Item_Id Item_Disconnected_Text = Color_DisConnect_TXT;
constexpr Color_Item_Id Item_Short_Pulse = Color_MSG_Error_BG;
constexpr Color_Item_Id Item_Receive_On = Color_MSG_Transmit_BG;
constexpr Color_Item_Id Item_Receive_Off = Color_MSG_Complete_BG;

constexpr int Sound_Short_Pulse = 14;
constexpr int Wait_Ticks = 50;
constexpr int Short_Pulse_Limit_Us = 1200;

TForm_Orvix *Form()
{
    return Link_Main_Window();
}

bool Loader_Showing()
{
    return Service_Functions_Data.Loader_Shown;
}

// A link label of the firmware loader window, found by its name.
QLabel *Loader_Label(const char *name)
{
    QWidget *loader = Top_Window("Form_Loader");
    return loader ? loader->findChild<QLabel *>(QLatin1String(name)) : nullptr;
}

QLabel *Main_Label(QLabel *TForm_Orvix::*label)
{
    TForm_Orvix *form = Form();
    return form ? form->*label : nullptr;
}

// The traffic lamp and the connection label: the loader window's while it shows, else the main
// window's.
QLabel *Lamp()
{
    // There is no falling back to the main window: when the loader shows but its label is not
    // found, the result is null and the lamp is left alone.
    return Loader_Showing() ? Loader_Label("Label_Connect_Loader_Protokol") : Main_Label(&TForm_Orvix::Label_INF_Status);
}

QLabel *Connect_Label()
{
    return Loader_Showing() ? Loader_Label("Label_Connect_Loader_Status") : Main_Label(&TForm_Orvix::Label_INF_Connect);
}

void Back_Colour(QLabel *label, TColor colour)
{
    // Works on a copy of the label's palette, so the other colour roles, such as the text colour,
    // keep their values.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, TColor_To_QColor(colour));
    label->setPalette(palette);
}

void Text_Colour(QLabel *label, TColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TColor_To_QColor(colour));
    label->setPalette(palette);
}

// The main window's info-bar labels are transparent while a skin paints them (Color_Apply_Main);
// the loader window's are always filled.
void Fill(QLabel *label)
{
    const bool on_main = Form() && label->window() == Form();
    label->setAutoFillBackground(on_main ? !Color_Is_Skinned() : true);
}

// The connection label in a fixed colour: `colour` in colour mode, `plain` otherwise.
void Connect_Colour(QLabel *label, TColor colour, TColor plain)
{
    // Null is accepted here, so a label that was not found needs no test of its own.
    if (!label)
        return;
    Back_Colour(label, Settings.Colors_ON ? colour : plain);
    Fill(label);
}

// The decimal text of `value` with `decimals` decimals and the system's decimal separator.
QString Fixed_Text(double value, int decimals)
{
    // QString::number writes a point whatever the locale, so it is replaced: 1.25 reads "1,25" on
    // a system with a decimal comma.
    QString text = QString::number(value, 'f', decimals);
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

QvIND_Class *Status_Line()
{
    return QvIND();
}

void Sound_Raise()
{
    if (Settings.Sound_ON)
        Sound_Event(Sound_Short_Pulse);
}

void Sound_Release()
{
    if (Settings.Sound_ON)
        Sound_Release_Event(Sound_Short_Pulse);
}

QTimer *Timer_ExtraInj()
{
    TForm_Orvix *form = Form();
    return form ? form->Timer_ExtraInj : nullptr;
}

} // namespace

void Link_Indicator_Set(bool transmitting)
{
    if (transmitting) {
        // With a skin or in plain mode a sent frame is shown by taking the lamp's fill away rather
        // than by a colour; the next reply fills it again.
        if (Settings.Skin_On || !Settings.Colors_ON) {
            if (QLabel *lamp = Main_Label(&TForm_Orvix::Label_INF_Status))
                lamp->setAutoFillBackground(false);
        } else if (QLabel *lamp = Lamp()) {
            Back_Colour(lamp, Color_Get(Item_Transmit));
        }
        return;
    }
    if (QLabel *label = Connect_Label()) {
        Connect_Colour(label, clGreen, clWhite);
        if (!label->text().isEmpty())
            label->clear(); // clearing an empty label would still repaint it on every reply
    }
    if (QLabel *lamp = Lamp()) {
        Back_Colour(lamp, Color_Get(Item_Receive));
        // Undoes the transparency that a sent frame may have left on the main window's lamp;
        // without it the receive colour would not show.
        if (!Loader_Showing())
            lamp->setAutoFillBackground(true);
    }
}

void Link_Indicator_Timeout()
{
    if (QLabel *label = Connect_Label()) {
        Connect_Colour(label, clRed, clBlack);
        label->setText(QString::number(Link_Engine.Link_Try_Count));
    }
}

void Link_Connect_Label_Clear()
{
    if (QLabel *label = Connect_Label(); label && !label->text().isEmpty())
        label->clear();
}

void Link_Indicator_Reset()
{
    // The loader's labels are reset in addition to the main window's, not instead of them, so the
    // main window is already right when the loader closes.
    if (Loader_Showing()) {
        if (QLabel *label = Loader_Label("Label_Connect_Loader_Status")) {
            Connect_Colour(label, clRed, clBlack);
            label->clear();
        }
        if (QLabel *panel = Loader_Label("Label_Connect_Loader_Panel")) {
            Back_Colour(panel, Color_Get(Item_Disconnected_Back));
            Text_Colour(panel, Color_Get(Item_Disconnected_Text));
            Fill(panel);
            panel->setText(LNG_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect")));
        }
    }
    if (QLabel *label = Main_Label(&TForm_Orvix::Label_INF_Connect)) {
        Connect_Colour(label, clRed, clBlack);
        label->clear();
    }
    if (QLabel *line = Main_Label(&TForm_Orvix::Label_INF_Error)) {
        Back_Colour(line, Color_Get(Item_Disconnected_Back));
        Text_Colour(line, Color_Get(Item_Disconnected_Text));
        Fill(line);
    }
    // Writes the text and sets the line's colours again by Link_Connected, so that flag has to be
    // down by now for the not-connected colours to stay.
    Info_Line_Update();
}

void Link_Wait_Countdown()
{
    // The same counter that Link_Indicator_Timeout shows as failed tries; during the Bluetooth
    // wait it counts ticks.
    uint8_t &count = Link_Engine.Link_Try_Count;
    // The sum is made as int and capped before it is narrowed, so the byte cannot wrap. A count of
    // 48 becomes 49 and the label shows "1"; the next tick gives 50 and "W", and it stays there.
    count = uint8_t(std::min(int(count) + 1, Wait_Ticks));
    if (QLabel *label = Connect_Label()) {
        Connect_Colour(label, clBlue, clGray);
        label->setText(count < Wait_Ticks ? QString::number(Wait_Ticks - count) : QStringLiteral("W"));
    }
}

void Link_Indicator_Ready()
{
    if (QLabel *label = Connect_Label()) {
        Connect_Colour(label, clBlue, clGray);
        label->clear();
    }
}

void Link_Indicator_Letter(QChar letter)
{
    if (QLabel *label = Connect_Label())
        label->setText(QString(letter));
}

QString Info_Line_Text()
{
    QString file_part;
    // The file part is left out altogether when there is no name, so no empty brackets appear.
    if (!Settings.CFG_File_Name.isEmpty()) {
        const QString base = File_Base_Name(Settings.CFG_File_Name);
        if (!base.isEmpty())
            file_part = QStringLiteral(" [") + LNG_Text(QStringLiteral("File")) + QStringLiteral(" : ") + base + QStringLiteral("]");
    }
    const Config_Class &cfg = Config_Object;
    // The work times are divided by 60 to give hours with two decimals: a stored 90 reads 1.50.
    return QStringLiteral("[") + cfg.Program_Name + QStringLiteral("]") + QStringLiteral(" [") + cfg.Program_Version
           + QStringLiteral("]") + file_part + QStringLiteral(" [") + LNG_Text(QStringLiteral("Work_Time"))
           + QStringLiteral(", ") + LNG_Text(QStringLiteral("Dim_Hour_Short")) + QStringLiteral(" : ")
           + LNG_Text(QStringLiteral("Gas")) + QStringLiteral(" = ") + Fixed_Text(cfg.Work_Gas / 60.0, 2)
           + QStringLiteral("; ") + LNG_Text(QStringLiteral("Petrol")) + QStringLiteral(" = ")
           + Fixed_Text(cfg.Work_Petrol / 60.0, 2) + QStringLiteral("]");
}

void Info_Line_Update()
{
    QLabel *line = Main_Label(&TForm_Orvix::Label_INF_Error);
    if (!line)
        return;
    QString text = Info_Line_Text();
    if (Link_Connected) {
        Back_Colour(line, Color_Get(Item_Connected_Back));
        Text_Colour(line, Color_Get(Item_Connected_Text));
    } else {
        Back_Colour(line, Color_Get(Item_Disconnected_Back));
        Text_Colour(line, Color_Get(Item_Disconnected_Text));
        // With a car file loaded the full line stays even without a link; only its colours tell
        // that the controller is not connected.
        if (Settings.CFG_File_Name.isEmpty())
            text = LNG_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect"));
    }
    Fill(line);
    line->setText(text);
}

void Status_Receive_Begin()
{
    if (QvIND_Class *status = Status_Line())
        status->IND_Add_Message(LNG_Text(QStringLiteral("Error_Receiv_Data_On")), Item_Receive_On);
}

void Status_Receive_End()
{
    if (QvIND_Class *status = Status_Line()) {
        // Messages are taken off by their text, so this has to be the same text that
        // Status_Receive_Begin added.
        status->IND_Remove_Message(LNG_Text(QStringLiteral("Error_Receiv_Data_On")));
        status->IND_Show_Message(LNG_Text(QStringLiteral("Error_Receiv_Data_Off")), Item_Receive_Off);
    }
}

void Short_Pulse_Check(int t)
{
    // Zero and negative times do not count as pulses, and 1200 itself is already long enough.
    if (t <= 0 || t >= Short_Pulse_Limit_Us)
        return;
    Connection_Indicators_State &state = Connection_Indicators;
    QTimer *timer = Timer_ExtraInj();
    QvIND_Class *status = Status_Line();
    // A pulse equal to the filter value counts as suppressed: with a filter of 800, a time of 800
    // takes the warning off and 900 raises it.
    if (Config_Object.Petrol_Filter_ON && Config_Object.Petrol_Filter >= t) {
        // The controller suppresses such pulses.
        if (timer && timer->isActive()) {
            timer->stop();
            if (status)
                status->IND_Remove_Message(state.Short_Pulse_Text);
            Sound_Release();
        }
        return;
    }
    // Starts from the stored text, so a pulse that sets no new record leaves the wording as it
    // was.
    QString text = state.Short_Pulse_Text;
    // Whole tenths are compared: 950 gives 9 and shows 0.9, a following 980 also gives 9 and
    // changes nothing, and 1150 gives 11 and shows 1.1.
    if (t / 100 > state.Short_Pulse_Max) {
        state.Short_Pulse_Max = t / 100;
        text = LNG_Text(QStringLiteral("Error_Short_Pulse_ON")) + QLatin1Char(' ') + Fixed_Text(state.Short_Pulse_Max / 10.0, 1)
               + QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_MS_Short"));
    }
    // The warning is already showing: its time starts over, and the sound is not raised a second
    // time.
    if (timer && timer->isActive()) {
        timer->stop();
        // The old message has to go before Short_Pulse_Text is overwritten, because the stored
        // text is the key to removing it. An unchanged text is left in place.
        if (text != state.Short_Pulse_Text) {
            if (status)
                status->IND_Remove_Message(state.Short_Pulse_Text);
            state.Short_Pulse_Text = text;
            if (status)
                status->IND_Add_Message(text, Item_Short_Pulse);
        }
        timer->start();
        return;
    }
    if (timer)
        timer->start();
    // Stored before it is shown, for the removal by the timer or by a filtered pulse.
    state.Short_Pulse_Text = text;
    if (status)
        status->IND_Add_Message(text, Item_Short_Pulse);
    Sound_Raise();
}

void Timer_ExtraInj_Tick()
{
    // Stopped first because an active timer stands for a showing warning; left running, it would
    // make the next short pulse look like a repeat.
    if (QTimer *timer = Timer_ExtraInj())
        timer->stop();
    if (QvIND_Class *status = Status_Line())
        status->IND_Remove_Message(Connection_Indicators.Short_Pulse_Text);
    Sound_Release();
}

void Connection_Indicators_Attach(TForm_Orvix *form)
{
    if (!form || !form->Timer_ExtraInj)
        return;
    QTimer *timer = form->Timer_ExtraInj;
    // One connection per window: the timer is its context, so it ends with the window.
    QObject::disconnect(timer, &QTimer::timeout, timer, nullptr);
    // With the old connection removed above, a repeated call for the same window replaces it;
    // otherwise one timeout would run the tick twice.
    QObject::connect(timer, &QTimer::timeout, timer, [] { Timer_ExtraInj_Tick(); });
}
