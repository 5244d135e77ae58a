#pragma once
// The status line: the short messages about the car and the link, shown one after another on a
// label, each for one timer period, followed after every pass by one blank turn that writes the
// default info line.

#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QTimer;
class TForm_Orvix;

// The status flags at creation: engine running, pressure normal.
constexpr quint8 IND_Status_Flags_Initial = 192;
// The colour item of one-off confirmations.
constexpr int IND_Confirmation_Item = 60;

class QvIND_Class
{
public:
    // One message: the colour-scheme item of its background (the text takes item + 1) and its text.
    struct Message
    {
        int Color_Item = 0;
        QString Text;
    };

    // `label` shows the messages; `timer` turns them over and is only started and stopped here
    // (its owner connects its timeout to IND_Next_Message); `info_line` writes the default info
    // line (empty: the main window's). Any of them may be absent.
    QvIND_Class(QLabel *label, QTimer *timer, std::function<void()> info_line = {});

    // Shows `text` at once in the colours of `colour_item` without keeping it; starts the timer
    // unless it runs already (a running timer keeps its phase).
    void IND_Show_Message(const QString &text, int colour_item);
    // Adds `text` unless it is on the line already and shows it at once.
    void IND_Add_Message(const QString &text, int colour_item);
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
    void Show(const QString &text, int colour_item);
    void Blank();

    // The messages in the order they were added. The list has no fixed size: every message raised
    // takes part in the rotation.
    QList<Message> Messages;
    QPointer<QLabel> Label;
    QPointer<QTimer> Timer;
    std::function<void()> Info_Line;
};

// The program's one status line; null until Status_Line_Create.
QvIND_Class *QvIND();
// Creates the one status line on the main window (its Label_INF_Error, turned over by its
// Timer_ViewMSG), status flags 192 and no messages. A second call replaces the first.
void Status_Line_Create(TForm_Orvix *form);
