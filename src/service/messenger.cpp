#include "service/messenger.h"
#include "service/flag_file.h"
#include "service/service_implementation_class.h"

#include "core/file_routines.h"
#include "core/child_process.h"
#include "core/globals.h"
#include "core/ini_file.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "mainwindow/modal_box.h"
#include "mainwindow/system_sounds.h"
#include "service/ftp_services.h"
#include "service/usage_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The incoming file is a few messages: anything larger is not read.
constexpr qint64 Incoming_Limit = 1024 * 1024;

bool Exists(const QString &path)
{
    return QFileInfo(path).isFile();
}

void Changed()
{
    emit Messenger_Notifier().Changed();
}

void Chat_Open()
{
    if (!Messenger.Chat_Open)
        emit Messenger_Notifier().Chat_Open();
}

// A companion found not running: started when its file exists and fewer than Companion_Start_Tries
// starts in a row have failed.
bool Companion_Launch(const QString &file, const QString &argument)
{
    Messenger_Hooks &h = Messenger_Hooks_Instance();
    const QString path = Program_Dir + QLatin1Char('/') + file;
    if (!Exists(path))
        return false;
    Messenger_Companion &c = Messenger.Companions[file];
    if (c.Failed_Starts >= Companion_Start_Tries || !h.Start)
        return false;
    const Process_Handle started = h.Start(path, {argument, Program_Name + QLatin1String(".exe")});
    if (!started.Pid) {
        ++c.Failed_Starts;
        return false;
    }
    c.Process = started;
    c.Seen_Running = false;
    return true;
}

// Started unless the copy started before or any other copy of this user runs.
bool Companion_Start(const QString &file, const QString &argument)
{
    return !Messenger_Companion_Running(file) && Companion_Launch(file, argument);
}

bool Write_Atomic(const QString &path, const QByteArray &bytes, File_Links links = File_Links::Followed)
{
    return File_Write_Atomic(path, bytes, nullptr, File_Access::Owner_Only, links);
}

// The identity and the outgoing messages are the program's own files, which the companion sends
// on: a link standing at their names (to a file of the user's, say), or a second name of another
// file, is refused as a named pipe is, so that nothing of the user's is written over or sent
// through it.
constexpr File_Links Sent_Files = File_Links::Refused;

// The exchange folder is the program's own only as a folder standing at its name: a link there (to
// a folder of the user's, say) is not used, so that nothing is written, read or sent through it and
// no companion is started to use it. Said once on the error output while it lasts.
bool Folder_Own()
{
    static bool told = false;
    const File_Kind kind = File_Kind_At(QDir::cleanPath(Messenger_Dir), Sent_Files);
    if (kind == File_Kind::Folder) {
        told = false;
        return true;
    }
    if (!told && kind != File_Kind::Missing) {
        told = true;
        qWarning("The messenger's folder %s is no folder of the program's (a link or a file stands there): the "
                 "messenger does not use it",
                 qPrintable(QDir::cleanPath(Messenger_Dir)));
    }
    return false;
}

void Messenger_Client_Info()
{
    const QString identity = Messenger_File(QStringLiteral(".msg"));
    const QString ready = Messenger_File(QStringLiteral(".eok"));
    // A link or a second name of another file there is no identity of the program's: refused below,
    // and no flag raised for it.
    if (File_Kind_At(identity, Sent_Files) != File_Kind::Regular) {
        QByteArray text = Address_Log_Text(IP_Data);
        text += "Program Name: " + Program_Name.toUtf8() + "\r\n";
        text += QByteArray("Program Version: ") + Program_Version_Text + "\r\n";
        text += QByteArray("Program Date: ") + Program_Date_Text + "\r\n";
        // The controller's lines only while one is connected: what the link last read of a
        // controller that has gone is no controller of this installation now.
        if (Link_Connected) {
            text += "ECU Name: " + Config_Object.Program_Name.toUtf8() + "\r\n";
            text += "ECU Version: " + Config_Object.Program_Version.toUtf8() + "\r\n";
            text += "ECU Date: " + Config_Object.Program_Date.toUtf8() + "\r\n";
        }
        if (!Write_Atomic(identity, text, Sent_Files)) {
            // No identity of the program's stands there: a flag of an earlier run (the program's own
            // regular file) comes down, or the companion would send what stands at the name.
            File_Remove_Regular(ready, Sent_Files);
            return;
        }
    }
    if (!Exists(ready))
        Flag_File_Create(ready);
}

void Messenger_Master_Check()
{
    const bool online = Exists(Messenger_Dir + QLatin1String("Master.msg"));
    if (online != Messenger.Consultant_Online) {
        Messenger.Consultant_Online = online;
        Changed();
        // Once per arrival: only the change from offline to online chimes.
        if (online)
            System_Sound_Play(QStringLiteral("WindowsLogon"));
    }
}

void Messenger_Delivery_Check()
{
    const bool flag = Exists(Messenger_File(QStringLiteral(".nok")));
    if (flag && !Messenger.Message_Pending && Messenger.Consultant_Online) {
        Messenger_Incoming_Mark();
        if (!Messenger.Chat_Open) {
            Messenger_History_Load();
            Chat_Open();
        }
    } else if (!flag && Messenger.Message_Pending) {
        Messenger.Message_Pending = false;
        Messenger.State_Key = QStringLiteral("MSG_Send_And_Receive");
        Changed();
        System_Sound_Play(QStringLiteral("SystemAsterisk"));
        if (!Messenger.Chat_Open && Messenger.Consultant_Online) {
            Messenger_History_Load();
            Chat_Open();
        }
    }
}

// A history key not yet used on that day: a second message in one second gets "_2", and so on.
QByteArray Free_Key(const Ini_File &history, const QByteArray &section, const QByteArray &key)
{
    if (!history.Value(section, key))
        return key;
    for (int n = 2;; ++n) {
        const QByteArray next = key + '_' + QByteArray::number(n);
        if (!history.Value(section, next))
            return next;
    }
}

Ini_File History_Read()
{
    Ini_File history;
    if (Exists(Messenger_History_Path()))
        history.Load(Messenger_History_Path());
    return history;
}

void Messenger_Receive()
{
    Chat_Open();
    const QString path = Messenger_File(QStringLiteral(".msm"));
    QStringList lines;
    if (QByteArray bytes; File_Read_Regular(path, Incoming_Limit, bytes) == File_Read_Result::Read) {
        for (QByteArray line : bytes.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            lines << QString::fromUtf8(line);
        }
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    File_Remove_Regular(path);
    if (lines.size() <= 2)
        return;
    QList<std::pair<QString, QString>> extra;
    const QList<Messenger_Message> messages = Messenger_Parse(lines, &extra);
    Ini_File history = History_Read();
    for (const Messenger_Message &m : messages) {
        Messenger.Chat.append(m);
        history.Set_Value(m.Date.toUtf8(), Free_Key(history, m.Date.toUtf8(), "Consultant_" + m.Time.toUtf8()),
                          m.Text.toUtf8());
    }
    for (const auto &[date_key, text] : extra) {
        const QByteArray section = date_key.section(QLatin1Char('|'), 0, 0).toUtf8();
        const QByteArray key = date_key.section(QLatin1Char('|'), 1).toUtf8();
        history.Set_Value(section, key, text.toUtf8());
    }
    history.Save(Messenger_History_Path(), File_Access::Owner_Only);
    Messenger.State_Key = QStringLiteral("MSG_New_From_Consultant");
    Changed();
    System_Sound_Play(QStringLiteral("MailBeep"));
}

void Messenger_Incoming_Check()
{
    if (Exists(Messenger_File(QStringLiteral(".mok"))) && Exists(Messenger_File(QStringLiteral(".msm")))) {
        File_Remove_Regular(Messenger_File(QStringLiteral(".mok")));
        Messenger_Receive();
    }
}

void Messenger_Viewer_Check()
{
    Messenger_Hooks &h = Messenger_Hooks_Instance();
    const QString flag = Messenger_File(QStringLiteral(".elv"));
    if (Exists(flag)) {
        File_Remove_Regular(flag);
        // The viewer publishes the link and takes remote configuration: the installer says yes first.
        if (!Settings.CMD_Automat && !(h.Ask && h.Ask(QStringLiteral("Viewer"))))
            return;
        if (Companion_Start(QStringLiteral("Viewer.exe"), FTP_Services.Client_IP)) {
            Messenger.Viewer_Running = true;
            // The link reads every configuration block again (action 52), so that the viewer's
            // data folder holds the whole configuration, not only the live values.
            Action_Queue_Add(52);
            Changed();
        }
        return;
    }
    if (Messenger.Viewer_Running && !Messenger_Companion_Running(QStringLiteral("Viewer.exe"))) {
        Messenger.Viewer_Running = false;
        if (Messenger_Companion_Running(QStringLiteral("Messanger.exe")))
            Flag_File_Create(Messenger_File(QStringLiteral(".ccv")));
        Changed();
    }
}

void Commander_Check()
{
    Messenger_Hooks &h = Messenger_Hooks_Instance();
    const QString flag = Messenger_File(QStringLiteral(".elc"));
    const bool asked = Exists(flag);
    if (asked)
        Messenger.Commander_Started = false;
    if (!Settings.CMD_Automat && !asked)
        return;
    if (Messenger.Commander_Started)
        return;
    File_Remove_Regular(flag);
    if (Messenger_Companion_Running(QStringLiteral("Commander.exe")))
        return;
    // Only the program folder's own tool; the current folder stays as it is.
    const QString tool = Program_Dir + QLatin1String("/Commander.exe");
    if (!Exists(tool))
        return;
    if (!Settings.CMD_Automat && !(h.Ask && h.Ask(QStringLiteral("Commander"))))
        return;
    Ini_File cmd;
    const QString ini = Program_Dir + QLatin1String("/cmd.ini");
    if (Exists(ini))
        cmd.Load(ini);
    cmd.Set_Value("0", "1", (Program_Dir + QLatin1Char('/')).toUtf8());
    cmd.Set_Value("0", "2", (Program_Name + QLatin1String(".exe")).toUtf8());
    cmd.Save(ini);
    if (Companion_Start(QStringLiteral("Commander.exe"), QStringLiteral("IP")))
        Messenger.Commander_Started = true;
}

} // namespace

Messenger_Events &Messenger_Notifier()
{
    static Messenger_Events events;
    return events;
}

Messenger_Hooks &Messenger_Hooks_Instance()
{
    static Messenger_Hooks hooks{
        // Above the chat and password windows, and No takes Enter: the question comes by itself,
        // maybe while the installer types in the chat.
        [](const QString &what) {
            return Modal_Ask(what, QStringLiteral("The consultant asks to start %1 on this computer. Allow?").arg(what),
                             QStringLiteral("Messenger_Ask"), QMessageBox::No, QMessageBox::Question);
        },
        [](const QString &program, const QStringList &arguments) {
            qint64 pid = 0;
            if (!Child_Start_Detached(program, arguments, Program_Dir, &pid))
                return Process_Handle{};
            // Known by its start time too: a later process given the same id is not this one. One
            // that has already ended keeps its id with no start time, and never counts as running.
            const Process_Handle started = Process_Handle_Of(pid);
            return started.Pid ? started : Process_Handle{pid, 0};
        },
        [](const Process_Handle &process) { return Process_Alive(process); },
        // The program folder's own file running, whatever name a process gives itself.
        [](const QString &name) { return Process_Running_File(Program_Dir + QLatin1Char('/') + name, false); }};
    return hooks;
}

QString Messenger_File(const QString &suffix)
{
    return Messenger_Dir + FTP_Services.Client_IP + suffix;
}

QString Messenger_History_Path()
{
    return Messenger_Dir + QLatin1String("Messanger.ini");
}

bool Messenger_Companion_Running(const QString &file)
{
    Messenger_Hooks &h = Messenger_Hooks_Instance();
    Messenger_Companion &c = Messenger.Companions[file];
    if (c.Process.Pid) {
        if (h.Alive && h.Alive(c.Process)) {
            c.Seen_Running = true;
            c.Failed_Starts = 0;
            return true;
        }
        // Gone before any poll found it running: that start failed.
        if (!c.Seen_Running)
            ++c.Failed_Starts;
        c.Process = {};
        c.Seen_Running = false;
    }
    return h.Running && h.Running(file);
}

void Service_Implementation::Messenger_Companion_Retry()
{
    for (Messenger_Companion &c : Messenger.Companions)
        c.Failed_Starts = 0;
}

void Messenger_Companion_Retry() { Service_Implementation::Instance().Messenger_Companion_Retry(); }

void Messenger_Poll(bool write_identity)
{
    if (Master_Mode || !Folder_Own())
        return;
    // The address keys every file name: only a literal address ever becomes part of a path.
    if (IP_Literal(FTP_Services.Client_IP)) {
        if (Messenger_Companion_Running(QStringLiteral("Messanger.exe"))) {
            if (write_identity)
                Messenger_Client_Info();
            Messenger_Master_Check();
            Messenger_Delivery_Check();
            Messenger_Incoming_Check();
            Messenger_Viewer_Check();
            Commander_Check();
        } else {
            Messenger_Client_Info();
            Companion_Launch(QStringLiteral("Messanger.exe"), FTP_Services.Client_IP);
        }
    }
}

bool Messenger_Send(const QString &text)
{
    if (!IP_Literal(FTP_Services.Client_IP) || text.trimmed().isEmpty() || !Folder_Own())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    Messenger_Message m{now.toString(QStringLiteral("yyyy.MM.dd")), now.toString(QStringLiteral("hh:mm:ss")),
                        QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                        true};
    // The message goes out with the companion only with its lines and both flags: without them it
    // is not taken as sent (the lines written are taken back) and the installer keeps the text.
    // A named pipe, a device or a link where the outgoing file should be is refused, never waited on.
    // The lines are appended to the file itself, whole, to the file standing there or to a new one
    // when the companion has just taken it away: the companion may take it whenever it likes and
    // never meets a line twice. An append that opened the file before the companion renamed it
    // away writes into the renamed file, maybe after the companion's read: the companion meets
    // every line when it reads the renamed file (on from where it stopped) once such an append
    // has ended, and loses those written between a read and a removal.
    const QString outgoing = Messenger_File(QStringLiteral(".csm"));
    File_Append_Mark appended;
    const QByteArray lines = "D=" + m.Date.toUtf8() + "\r\nT=" + m.Time.toUtf8() + "\r\n" + m.Text.toUtf8() + "\r\n";
    if (!File_Append_Atomic(outgoing, lines, nullptr, File_Access::Owner_Only, &appended, File_Append_Max_Bytes, Sent_Files))
        return false;
    if (!Flag_File_Create(Messenger_File(QStringLiteral(".cok"))) ||
        !Flag_File_Create(Messenger_File(QStringLiteral(".nok")))) {
        File_Append_Undo(outgoing, appended);
        return false;
    }
    Ini_File history = History_Read();
    history.Set_Value(m.Date.toUtf8(), Free_Key(history, m.Date.toUtf8(), "Client_" + m.Time.toUtf8()), m.Text.toUtf8());
    history.Save(Messenger_History_Path(), File_Access::Owner_Only);
    Messenger.Chat.append(m);
    Messenger_Incoming_Mark();
    return true;
}

void Service_Implementation::Messenger_Incoming_Mark()
{
    Messenger.Message_Pending = true;
    Messenger.State_Key = QStringLiteral("MSG_Send_Not_Receive");
    Changed();
}

void Messenger_Incoming_Mark() { Service_Implementation::Instance().Messenger_Incoming_Mark(); }

void Service_Implementation::Messenger_History_Load()
{
    if (!Folder_Own() || !Exists(Messenger_History_Path()))
        return;
    Messenger.Chat.clear();
    const Ini_File history = History_Read();
    for (const QByteArray &section : history.Sections())
        for (const QByteArray &key : history.Keys(section)) {
            const QByteArray value = history.Value(section, key, {});
            if (value.isEmpty())
                continue;
            const bool client = key.contains("Client");
            const QString time = QString::fromUtf8(client ? key.mid(7, 5) : key.mid(11, 5));
            Messenger.Chat.append({QString::fromUtf8(section), time, QString::fromUtf8(value), client});
        }
    Changed();
}

void Messenger_History_Load() { Service_Implementation::Instance().Messenger_History_Load(); }

void Service_Implementation::Messenger_History_Clear()
{
    if (Folder_Own() && Exists(Messenger_History_Path())) {
        Messenger.Chat.clear();
        File_Remove_Regular(Messenger_History_Path());
        File_Remove_Regular(Messenger_File(QStringLiteral(".csm")), Sent_Files);
        File_Remove_Regular(Messenger_File(QStringLiteral(".cok")));
    }
    Messenger.Message_Pending = false;
    Messenger.State_Key = QStringLiteral("MSG_OnLine");
    Changed();
}

QList<Messenger_Message> Messenger_Parse(const QStringList &lines, QList<std::pair<QString, QString>> *extra)
{
    QList<Messenger_Message> messages;
    QString date, time;
    for (int i = 0; i < lines.size();) {
        const int d = lines[i].indexOf(QLatin1String("D="));
        const int t = i + 1 < lines.size() ? lines[i + 1].indexOf(QLatin1String("T=")) : -1;
        if (d >= 0 && t >= 0) {
            date = lines[i].mid(d + 2, 10);
            time = lines[i + 1].mid(t + 2, 8);
            const QString text = i + 2 < lines.size() ? lines[i + 2] : QString();
            messages.append({date, time, text, false});
            i += 3;
            continue;
        }
        if (extra && !date.isEmpty())
            extra->append({date + QLatin1Char('|') + QLatin1String("Consultant_") + time + QLatin1Char('_') +
                               QString::number(i),
                           lines[i]});
        ++i;
    }
    return messages;
}

QStringList Messenger_Wrap(const QString &text, int width, const std::function<int(const QString &)> &text_width)
{
    QStringList rows;
    QString rest = text;
    while (!rest.isEmpty()) {
        int fit = 0;
        while (fit < rest.size() && text_width(rest.left(fit + 1)) <= width)
            ++fit;
        if (fit >= rest.size()) {
            rows << rest;
            break;
        }
        fit = std::max(fit, 1);
        const int blank = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
        const int cut = blank > 0 ? blank : fit;
        QString row = rest.left(cut);
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        rows << row;
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    return rows;
}
