#pragma once
// The status line: the short messages about the car and the link, shown one after another on a
// label, each for one timer period, followed after every pass by one blank turn that writes the
// default info line.

#include "core/color_items.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QLabel;
class QTimer;
class TForm_Orvix;

// The status flags at creation: engine running, pressure normal.
constexpr quint8 IND_Status_Flags_Initial = 192;
// The colour item of one-off confirmations.
constexpr Color_Item_Id IND_Confirmation_Item = Color_MSG_Complete_BG;

class QvIND_Class
{
public:
    // One message: the colour-scheme item of its background (the text takes item + 1) and its text.
    struct Message
    {
        Color_Item_Id Color_Item = Color_Item_Id{};
        QString Text;
    };

    // `label` shows the messages; `timer` turns them over and is only started and stopped here
    // (its owner connects its timeout to IND_Next_Message); `info_line` writes the default info
    // line (empty: the main window's). Any of them may be absent.
    QvIND_Class(QLabel *label, QTimer *timer, std::function<void()> info_line = {});

    // Shows `text` at once in the colours of `colour_item` without keeping it; starts the timer
    // unless it runs already (a running timer keeps its phase).
    void IND_Show_Message(const QString &text, Color_Item_Id colour_item);
    // Adds `text` unless it is on the line already and shows it at once.
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item);
    // Takes `text` off the line when it is there and turns over at once.
    void IND_Remove_Message(const QString &text);
    // The timer's tick: the next message, or the blank turn after the last one.
    void IND_Next_Message();
    // Empties the line, clears the flags and the caption and writes the default info line.
    void IND_Clear_Messages();
    // After a port opened: the line is emptied and turned over once.
    void IND_Restart();

    int Count() const { return int(Messages.size()); }
    const QList<Message> &Message_List() const { return Messages; }

    // The controller status byte of the last decoded status reply.
    quint8 Status_Flags = IND_Status_Flags_Initial;
    // The message shown now, 1..Count; 0 is the blank turn.
    int Index = 0;

private:
    void Show(const QString &text, Color_Item_Id colour_item);
    void Blank();

    // The messages in the order they were added. The list has no fixed size: every message raised
    // takes part in the rotation.
    QList<Message> Messages;
    QPointer<QLabel> Label;
    QPointer<QTimer> Timer;
    std::function<void()> Info_Line;
};

// The two program-wide flags of the line.
struct IND_Flags_Record
{
    // The errors-page highlight of the line is on.
    bool IND_Highlight_On = false;
    // The user switched the fault messages off; the next fault update removes them.
    bool IND_Clear_Request = false;
};
extern IND_Flags_Record IND_Flags;

// The colour item of the controller fault messages (text in Color_MSG_Error_TXT).
constexpr Color_Item_Id IND_Fault_Item = Color_MSG_Error_BG;

// The texts of the controller fault messages in the current language.
struct IND_Fault_Texts
{
    QString TempVap;       // vaporizer temperature sensor
    QString TempVap_Break; // the same with the switch-over prohibition
    QString TempGas;
    QString PressVap;
    QString PressCol;
    QString Link_Inject;   // both lines joined by a blank
    QString Leakage;
    QString Short_Circuit;
    QString Check_Engine;
    // Every text of the table, both forms of the vaporizer-temperature row.
    QStringList All() const;
};

// What the fault update looks at: the two fault bytes of the status reply as the decoder keeps
// them, and the firmware and configuration switches that guard the rows.
struct IND_Fault_Inputs
{
    quint8 Fault_Byte_1 = 0;
    quint8 Fault_Byte_2 = 0;
    bool FW_Variant_Flag = false;     // no gas-temperature or pressure sensors
    bool Open_Injector_Check = false; // the firmware offers the gas-injector link check
    bool FW_Level_82_Big = false;     // the controller reports "check engine"
    bool PG_TempVapBreak_ON = false;  // switching to gas is prohibited on a vaporizer-sensor fault
};

// The texts of the current language, looked up again only when the language has changed since
// the last call. When they change, the messages in the former language leave `line` (the next
// update raises them again in the new one).
const IND_Fault_Texts &IND_Fault_Texts_Current(QvIND_Class *line);

// Adds each fault message whose condition holds and removes the one whose condition does not;
// a row whose guard is off is left as it stands. Then a pending switch-off request is carried
// out: the request is cleared, Settings.ERR_Indic_GEN goes off and every fault message leaves.
void IND_Update_Error_Messages(QvIND_Class &line, const IND_Fault_Inputs &in, const IND_Fault_Texts &texts);
// The same for the program's line, from the decoder's fault bytes, the firmware switches and the
// configuration; the errors-page switch follows a carried-out switch-off.
void IND_Update_Error_Messages();

// The errors-page highlight: the status line in the selection colour with a blue text, and the
// page's fault switch and its label in the selection colour.
void IND_Highlight_Errors();
// Back from the highlight: the switch and its label in the button-face colour, and the status
// line turns over to its next message.
void IND_Unhighlight_Errors();

// Handlers of the errors page's fault switch. A tick switches the fault messages on at once; an
// untick asks the next fault update to take them away and switch them off (at once when no
// controller is connected, since no update would follow).
void CheckBox_ERR_Indic_GEN_Click(bool ticked);
// A click on the switch's label toggles the switch.
void Label_ERR_Indic_GEN_Click();
// The pointer moves onto the label: the highlight, unless it is on.
void Label_ERR_Indic_GEN_Mouse_Move();
// The pointer leaves the label: the highlight goes, when it is on.
void Label_ERR_Indic_GEN_Mouse_Leave();

// The program's one status line; null until Status_Line_Create.
QvIND_Class *QvIND();
// Creates the one status line on the main window (its Label_INF_Error, turned over by its
// Timer_ViewMSG), status flags 192 and no messages. A second call replaces the first.
void Status_Line_Create(TForm_Orvix *form);
