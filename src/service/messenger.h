#pragma once
// The support messenger's exchange with its companion program through the folder Messenger_Dir:
// the installer's identity and outgoing messages as files, one-byte 0xF1 flag files made afresh,
// the consultant's messages and requests picked up by a poll every second, and the chat history
// "Messanger.ini" (one section per day), every one of them for the owner's eyes only. The companion
// programs are started detached; the copy started is remembered and asked first, so that a
// companion run by an interpreter is never started twice. A link (or anything but a folder) standing
// at the folder's name is not used: no file is written, read or removed through it, no companion is
// started, a message is not sent, and the error output says so once. No window here: the chat window
// shows Chat_Rows.

#include "service/messenger_state.h"

#include "core/file_routines.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What the messenger asks of the program around it; each has a working default.
struct Messenger_Hooks
{
    // Asks the installer before a peer's request starts a tool (text: what is asked).
    std::function<bool(const QString &)> Ask;
    // Starts a companion program with an argument list; the process started (Pid 0 when it could not).
    std::function<Process_Handle(const QString &, const QStringList &)> Start;
    // Whether the process started still runs.
    std::function<bool(const Process_Handle &)> Alive;
    // Whether a process of this user runs the program folder's file of that name (known by the file it
    // runs, Process_Running_File, never by the name it gives itself).
    std::function<bool(const QString &)> Running;
};
Messenger_Hooks &Messenger_Hooks_Instance();

// What the messenger tells its chat window, which connects to it while it exists.
class Messenger_Events : public QObject
{
    Q_OBJECT
signals:
    void Chat_Open(); // a message came while the chat is closed: open it (with the history)
    void Changed();   // the chat or the state line changed
};
Messenger_Events &Messenger_Notifier();

void Messenger_Poll(bool write_identity);
// Whether a companion runs: the copy this program started, else any process of this user that runs
// the program folder's file of that name.
bool Messenger_Companion_Running(const QString &file);
// The menu's Messenger item was used: a companion that failed to start is tried again.
void Messenger_Companion_Retry();
// Sends a message: its lines appended to ".csm", the flags ".cok" and ".nok", the history and the
// chat, the pending mark. False, with nothing recorded, when it could not be handed to the companion.
bool Messenger_Send(const QString &text);
void Messenger_Incoming_Mark();
void Messenger_History_Load();
// The incoming file's lines as messages (date, time, text) and the further lines of each.
QList<Messenger_Message> Messenger_Parse(const QStringList &lines, QList<std::pair<QString, QString>> *extra = nullptr);
// Breaks a message into rows that fit width pixels by the given width function.
QStringList Messenger_Wrap(const QString &text, int width, const std::function<int(const QString &)> &text_width);

QString Messenger_File(const QString &suffix); // Messenger_Dir + Client_IP + suffix
QString Messenger_History_Path();
