#pragma once
// The support messenger's exchange with its companion program through the folder Messenger_Dir:
// the installer's identity and outgoing messages as files, one-byte 0xF1 flag files made afresh,
// the consultant's messages and requests picked up by a poll every second, and the chat history
// "Messanger.ini" (one section per day). No window here: the chat window shows Chat_Rows.

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct Messenger_Message
{
    QString Date; // yyyy.mm.dd
    QString Time; // hh:mm:ss
    QString Text;
    bool Client = false; // the installer's own
};

struct Messenger_State
{
    bool Consultant_Online = false;
    bool Message_Pending = false;
    bool Commander_Started = false;
    bool Viewer_Running = false;
    bool Chat_Open = false;
    QString State_Key; // the state line's language key
    QList<Messenger_Message> Chat; // what the chat list shows, oldest first
};
extern Messenger_State Messenger;

// What the messenger asks of the program around it; each has a working default.
struct Messenger_Hooks
{
    // Asks the installer before a peer's request starts a tool (text: what is asked).
    std::function<bool(const QString &)> Ask;
    // Starts a companion program with an argument list; false when it could not.
    std::function<bool(const QString &, const QStringList &)> Start;
    // Whether a process of that executable name runs.
    std::function<bool(const QString &)> Running;
    // The viewer's start: the link reads every configuration block again.
    std::function<void()> Viewer_Started;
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

// One flag file, made afresh with the single byte 0xF1; false when it could not be written.
bool Flag_File_Create(const QString &path);

void Messenger_Poll(bool write_identity);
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
