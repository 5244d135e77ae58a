#include "service/messenger.h"
#include "service/flag_file.h"
#include "messenger_fixture.h"
#include "service/ftp_services.h"
#include "service/service_implementation_class.h"
#include "service/usage_log.h"
#include "service/master_window.h"
#include "service/messenger_window.h"
#include "mainwindow/design_geometry.h"
#include "support/warnings_capture.h"
#include "support/main_window_test.h"
#include "support/hard_link.h"
#include "support/named_pipe.h"

#include "core/globals.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/service_functions_data.h"
#include "mainwindow/sound_player.h"
#include "support/recording_player.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

namespace {

QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write_All(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The test plays the companion: it answers which programs run and records what is started.
class MessengerTest : public ::testing::Test
{
protected:
    QTemporaryDir program;
    Messenger_Hooks saved = Messenger_Hooks_Instance();
    QStringList running{QStringLiteral("Messanger.exe")}; // found by name among the processes
    QList<std::pair<QString, QStringList>> started;
    QStringList asked;
    bool allow = false;
    // How a start goes: refused, or a process that ends at once, or one that keeps running.
    enum class Start_Outcome { Refused, Ends, Stays } outcome = Start_Outcome::Ends;
    QList<qint64> alive; // the started processes still running
    qint64 next_pid = 100;

    void SetUp() override
    {
        Messenger_Test_State_Reset(program.path());
        Messenger_Hooks &h = Messenger_Hooks_Instance();
        h.Running = [this](const QString &name) { return running.contains(name); };
        h.Start = [this](const QString &path, const QStringList &args) {
            started.append({path, args});
            if (outcome == Start_Outcome::Refused)
                return Process_Handle{};
            const Process_Handle p{next_pid++, 7};
            if (outcome == Start_Outcome::Stays)
                alive << p.Pid;
            return p;
        };
        h.Alive = [this](const Process_Handle &p) { return p.Start_Ticks == 7 && alive.contains(p.Pid); };
        h.Ask = [this](const QString &what) {
            asked << what;
            return allow;
        };
    }
    void TearDown() override
    {
        Action_Queue_Clear(); // what a viewer's start queued
        Messenger_Hooks_Instance() = saved;
        FTP_Services = {};
        Settings = Settings_Class{};
        Messenger = Messenger_State{};
    }
    QString File(const char *suffix) const { return Messenger_Dir + QStringLiteral("10.1.2.3") + QLatin1String(suffix); }
};

TEST_F(MessengerTest, QuietWithoutAnAddress)
{
    for (const char *ip : {"", "../../x", "evil.example"}) {
        SCOPED_TRACE(ip);
        FTP_Services.Client_IP = QString::fromLatin1(ip);
        running.clear();
        ASSERT_TRUE(Write_All(program.path() + "/Messanger.exe", "x"));
        Messenger_Poll(true);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_TRUE(QDir(Messenger_Dir).isEmpty());
        EXPECT_FALSE(Messenger_Send(QStringLiteral("hello")));
    }
}

TEST_F(MessengerTest, IdentityOnceAndTheCompanionStartedWithItsArguments)
{
    running.clear();
    Messenger_Poll(false);
    EXPECT_TRUE(started.isEmpty()) << "no companion file: nothing started";
    const QByteArray identity = Read_All(File(".msg"));
    EXPECT_TRUE(identity.startsWith("IP: 10.1.2.3\r\n"));
    EXPECT_TRUE(identity.contains("Program Name: ORVIX 5\r\nProgram Version: 5.20\r\nProgram Date: 2020.05.25\r\n"));
    EXPECT_EQ(Read_All(File(".eok")), QByteArray("\xF1"));

    ASSERT_TRUE(Write_All(program.path() + "/Messanger.exe", "x"));
    ASSERT_TRUE(Write_All(File(".msg"), "kept"));
    Messenger_Poll(true);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, program.path() + "/Messanger.exe");
    EXPECT_EQ(started[0].second, (QStringList{QStringLiteral("10.1.2.3"), QStringLiteral("ORVIX 5.exe")}));
    EXPECT_EQ(Read_All(File(".msg")), QByteArray("kept")) << "an identity file present is not rewritten";
}

// The identity file names a controller only while one is connected: without one it ends with the
// program's lines, whatever the link last knew of a controller.
TEST_F(MessengerTest, TheIdentityNamesTheControllerOnlyWhileOneIsConnected)
{
    const Config_Class saved = Config_Object;
    const auto restore = qScopeGuard([&] {
        Config_Object = saved;
        Link_Connected = false;
    });
    const QByteArray program = "Program Name: ORVIX 5\r\nProgram Version: 5.20\r\nProgram Date: 2020.05.25\r\n";
    const struct
    {
        const char *name;
        bool connected;
        const char *ecu_name, *ecu_version, *ecu_date;
        QByteArray ending;
    } cases[] = {
        {"connected", true, "OGI-6", "6.87", "2019.11.05",
         program + "ECU Name: OGI-6\r\nECU Version: 6.87\r\nECU Date: 2019.11.05\r\n"},
        {"none connected", false, "Unknow", "", "", program},
        {"the controller gone", false, "OGI-6", "6.87", "2019.11.05", program},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(File(".msg")) || !QFileInfo::exists(File(".msg")));
        Link_Connected = c.connected;
        Config_Object.Program_Name = QString::fromLatin1(c.ecu_name);
        Config_Object.Program_Version = QString::fromLatin1(c.ecu_version);
        Config_Object.Program_Date = QString::fromLatin1(c.ecu_date);
        Messenger_Poll(true);
        const QByteArray identity = Read_All(File(".msg"));
        EXPECT_TRUE(identity.endsWith(c.ending)) << identity.toStdString();
        EXPECT_EQ(identity.contains("ECU"), c.connected) << identity.toStdString();
    }
}

// A link to a file of the user's, or a second name of one (a hard link), where the identity or the
// outgoing messages go: the companion sends these files on, so they are never written through a
// link. The user's file stays as it was (its lines and its mode), the identity is not flagged ready,
// the message is not taken as sent, and the link stays.
TEST_F(MessengerTest, ALinkWhereTheSentFilesGoIsNeverFollowed)
{
    const QString users = program.path() + "/notes.txt";
    const QByteArray own = "the user's own lines\r\n";
    for (const Link_Kind &link : Link_Kinds)
        for (const char *suffix : {".msg", ".csm"}) {
            SCOPED_TRACE(std::string(link.Kind) + " at " + suffix);
            QFile::remove(users);
            ASSERT_TRUE(Write_All(users, own));
            ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther));
            ASSERT_TRUE(link.Make(users, File(suffix)));
            const bool identity = QByteArray(suffix) == ".msg";
            Messenger_Poll(true);
            EXPECT_EQ(QFileInfo::exists(File(".eok")), !identity) << "an identity is flagged ready only when written";
            EXPECT_EQ(Messenger_Send(QStringLiteral("hello")), identity) << "a message is sent only when written";
            EXPECT_EQ(QFileInfo::exists(File(".nok")), identity);
            EXPECT_EQ(Read_All(users), own) << "the user's file is not written";
            EXPECT_EQ(File_Mode(users), 0644) << "nor its mode changed";
            EXPECT_NE(File_Mode(File(suffix)), -1) << "the link stays";
            for (const char *made : {".msg", ".eok", ".csm", ".cok", ".nok"})
                QFile::remove(File(made));
            Messenger = Messenger_State{};
        }
}

// A link to a file of the user's, or a second name of one, where the identity goes, beside the ready
// flag of an earlier run: the flag comes down, so the companion is not told to send what stands at the
// identity's name. Only the program's own flag goes: a link standing at the flag's name stays, and so
// does the file it names.
TEST_F(MessengerTest, AFlagBesideARefusedIdentityComesDown)
{
    const QString users = program.path() + "/notes.txt", users_flag = program.path() + "/flag.txt";
    const QByteArray own = "the user's own lines\r\n";
    struct Row
    {
        const char *name;
        bool flag_is_link; // the flag's name holds a link to a file of the user's
        bool flag_stays;
    };
    const Row rows[] = {
        {"the program's flag", false, false},
        {"a link at the flag's name", true, true},
    };
    for (const Link_Kind &link : Link_Kinds)
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(link.Kind) + " at .msg, " + row.name);
            for (const QString &path : {users, users_flag, File(".msg"), File(".eok")})
                QFile::remove(path);
            ASSERT_TRUE(Write_All(users, own));
            ASSERT_TRUE(Write_All(users_flag, own));
            ASSERT_TRUE(link.Make(users, File(".msg")));
            if (row.flag_is_link) {
                ASSERT_TRUE(QFile::link(users_flag, File(".eok")));
            } else {
                ASSERT_TRUE(Write_All(File(".eok"), "\xF1"));
            }
            Messenger_Poll(true);
            EXPECT_EQ(File_Mode(File(".eok")) != -1, row.flag_stays) << "the flag beside the refused identity";
            EXPECT_EQ(Read_All(users), own) << "the user's file is not written";
            EXPECT_EQ(Read_All(users_flag), own) << "nor the file a link at the flag's name names";
            EXPECT_NE(File_Mode(File(".msg")), -1) << "the link at the identity's name stays";
            EXPECT_EQ(QFileInfo(File(".eok")).isSymLink(), row.flag_is_link);
        }
}

// A link to a folder of the user's where the messenger's folder should be: the messenger does not
// use it. Nothing of the program's is written, read or removed there (no identity, no flag, no
// message, no history), no companion is started, a message is not sent, the folder keeps its mode,
// and the error output says so once.
TEST_F(MessengerTest, ALinkAsTheMessengerFolderIsNotUsed)
{
    const Warnings_Capture capture;
    QStringList &warnings = capture.Warnings();
    QTemporaryDir users;
    ASSERT_TRUE(users.isValid());
    const QByteArray history = "[2020.05.25]\r\nConsultant_10:00:01=the user's own\r\n";
    ASSERT_TRUE(Write_All(users.path() + "/Messanger.ini", history));
    ASSERT_TRUE(Write_All(users.path() + "/10.1.2.3.msm", "D=2020.05.25\r\nT=10:00:01\r\nHello\r\n"));
    ASSERT_TRUE(Write_All(users.path() + "/10.1.2.3.mok", "\xF1"));
    ASSERT_TRUE(QFile::setPermissions(users.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    const QStringList before = QDir(users.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_TRUE(QDir(Messenger_Dir).removeRecursively());
    ASSERT_TRUE(QFile::link(users.path(), QDir::cleanPath(Messenger_Dir)));
    ASSERT_TRUE(Write_All(program.path() + "/Messanger.exe", "x"));

    EXPECT_FALSE(Messenger_Folder_Make(Messenger_Dir));
    for (const bool companion : {false, true}) {
        SCOPED_TRACE(companion ? "the companion runs" : "no companion");
        running.clear();
        if (companion)
            running << QStringLiteral("Messanger.exe");
        Messenger_Poll(true);
        Messenger_Poll(false);
        EXPECT_FALSE(Messenger_Send(QStringLiteral("hello")));
        Messenger_History_Load();
        Service_Implementation::Instance().Messenger_History_Clear();
    }
    EXPECT_TRUE(started.isEmpty()) << "no companion started to use the folder";
    EXPECT_TRUE(Messenger.Chat.isEmpty()) << "nothing read there";
    EXPECT_EQ(QDir(users.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(Read_All(users.path() + "/Messanger.ini"), history);
    EXPECT_EQ(File_Mode(users.path()), 0755);
    EXPECT_TRUE(QFileInfo(QDir::cleanPath(Messenger_Dir)).isSymLink());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QDir::cleanPath(Messenger_Dir))) << warnings[0].toStdString();

    // A folder of the program's own there again: the messenger uses it.
    ASSERT_TRUE(QFile::remove(QDir::cleanPath(Messenger_Dir)));
    EXPECT_TRUE(Messenger_Folder_Make(Messenger_Dir));
    EXPECT_TRUE(Messenger_Send(QStringLiteral("hello")));
}

// The installer's identity and chats are for the owner's eyes only, whatever the umask.
TEST_F(MessengerTest, EveryExchangeFileIsTheOwnersAlone)
{
    ASSERT_TRUE(QFile::setPermissions(Messenger_Dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Messenger_Poll(true);
    ASSERT_TRUE(Messenger_Send(QStringLiteral("hello")));
    Messenger.Viewer_Running = true; // the viewer has ended: ".ccv"
    ASSERT_TRUE(Write_All(File(".msm"), "D=2020.05.25\r\nT=10:00:01\r\nHello\r\n"));
    ASSERT_TRUE(Flag_File_Create(File(".mok")));
    Messenger_Poll(false);
    const QStringList files = QDir(Messenger_Dir).entryList(QDir::Files);
    for (const char *name : {".msg", ".eok", ".csm", ".cok", ".nok", ".ccv"})
        EXPECT_TRUE(files.contains(QStringLiteral("10.1.2.3") + QLatin1String(name))) << name;
    EXPECT_TRUE(files.contains(QStringLiteral("Messanger.ini")));
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(Messenger_Dir + name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

TEST_F(MessengerTest, SendingAppendsMessagesRaisesFlagsAndMarksPending)
{
    ASSERT_TRUE(Messenger_Send(QStringLiteral("first")));
    ASSERT_TRUE(Messenger_Send(QStringLiteral("second\nline")));
    const QByteArray sent = Read_All(File(".csm"));
    EXPECT_EQ(sent.count("D="), 2);
    EXPECT_TRUE(sent.contains("\r\nfirst\r\nD="));
    EXPECT_TRUE(sent.endsWith("\r\nsecond line\r\n"));
    EXPECT_EQ(Read_All(File(".cok")), QByteArray("\xF1"));
    EXPECT_EQ(Read_All(File(".nok")), QByteArray("\xF1"));
    EXPECT_TRUE(Messenger.Message_Pending);
    EXPECT_EQ(Messenger.State_Key, QStringLiteral("MSG_Send_Not_Receive"));
    Ini_File history;
    ASSERT_TRUE(history.Load(Messenger_History_Path()));
    ASSERT_EQ(history.Sections().size(), 1);
    EXPECT_EQ(history.Keys(history.Sections()[0]).size(), 2) << "two messages keep two keys, even in one second";

    // The companion delivers: the flag goes, the mark with it.
    Messenger.Consultant_Online = true;
    QFile::remove(File(".nok"));
    Messenger_Poll(false);
    EXPECT_FALSE(Messenger.Message_Pending);
    EXPECT_EQ(Messenger.State_Key, QStringLiteral("MSG_Send_And_Receive"));
}

TEST_F(MessengerTest, IncomingMessagesReachTheChatAndTheHistory)
{
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    ASSERT_TRUE(Write_All(File(".msm"), "D=2020.05.25\r\nT=10:00:01\r\nHello\r\nmore text\r\nD=2020.05.25\r\n"
                                        "T=10:00:09\r\nBye\r\n"));
    ASSERT_TRUE(Flag_File_Create(File(".mok")));
    Messenger_Poll(false);
    EXPECT_TRUE(Messenger.Consultant_Online);
    ASSERT_EQ(Messenger.Chat.size(), 2);
    EXPECT_EQ(Messenger.Chat[0].Text, QStringLiteral("Hello"));
    EXPECT_EQ(Messenger.Chat[0].Time, QStringLiteral("10:00:01"));
    EXPECT_FALSE(Messenger.Chat[0].Client);
    EXPECT_EQ(Messenger.Chat[1].Text, QStringLiteral("Bye"));
    EXPECT_FALSE(QFileInfo::exists(File(".msm")));
    EXPECT_FALSE(QFileInfo::exists(File(".mok")));
    Ini_File history;
    ASSERT_TRUE(history.Load(Messenger_History_Path()));
    EXPECT_EQ(history.Value("2020.05.25", "Consultant_10:00:01", {}), QByteArray("Hello"));
    EXPECT_EQ(history.Value("2020.05.25", "Consultant_10:00:01_3", {}), QByteArray("more text"));
    EXPECT_EQ(Messenger.State_Key, QStringLiteral("MSG_New_From_Consultant"));

    // Two lines or fewer: deleted, nothing added.
    ASSERT_TRUE(Write_All(File(".msm"), "D=2020.05.25\r\nT=10:00:01\r\n"));
    ASSERT_TRUE(Flag_File_Create(File(".mok")));
    Messenger_Poll(false);
    EXPECT_EQ(Messenger.Chat.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(File(".msm")));

    // The consultant leaves.
    QFile::remove(Messenger_Dir + "Master.msg");
    Messenger_Poll(false);
    EXPECT_FALSE(Messenger.Consultant_Online);

    Messenger_History_Load();
    EXPECT_EQ(Messenger.Chat.size(), 3) << "both messages and the further line";
    // Clearing removes the program's own files only: a named pipe at the outgoing file's name stays.
    ASSERT_TRUE(Named_Pipe_Make(File(".csm")));
    ASSERT_TRUE(Flag_File_Create(File(".cok")));
    EXPECT_TRUE(Returns_At_Once(File(".csm"), [] { Service_Implementation::Instance().Messenger_History_Clear(); }));
    EXPECT_TRUE(Messenger.Chat.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Messenger_History_Path()));
    EXPECT_FALSE(QFileInfo::exists(File(".cok")));
    EXPECT_TRUE(Named_Pipe_Is(File(".csm")));
}

TEST_F(MessengerTest, ToolsStartOnlyWhenTheInstallerAgrees)
{
    ASSERT_TRUE(Write_All(program.path() + "/Viewer.exe", "x"));
    ASSERT_TRUE(Write_All(program.path() + "/Commander.exe", "x"));
    struct Row
    {
        bool automat, allow;
        bool starts;
    };
    const Row rows[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.automat) + std::to_string(row.allow));
        Settings.CMD_Automat = row.automat;
        allow = row.allow;
        started.clear();
        asked.clear();
        Messenger.Commander_Started = false;
        Messenger.Viewer_Running = false;
        ASSERT_TRUE(Flag_File_Create(File(".elv")));
        ASSERT_TRUE(Flag_File_Create(File(".elc")));
        Messenger_Poll(false);
        EXPECT_FALSE(QFileInfo::exists(File(".elv")));
        EXPECT_FALSE(QFileInfo::exists(File(".elc")));
        EXPECT_EQ(asked.size(), row.automat ? 0 : 2);
        EXPECT_EQ(started.size(), row.starts ? 2 : 0);
        EXPECT_EQ(Messenger.Viewer_Running, row.starts);
        if (row.starts) {
            EXPECT_EQ(started[0].second, (QStringList{QStringLiteral("10.1.2.3"), QStringLiteral("ORVIX 5.exe")}));
            EXPECT_EQ(started[1].first, program.path() + "/Commander.exe");
            EXPECT_EQ(started[1].second, (QStringList{QStringLiteral("IP"), QStringLiteral("ORVIX 5.exe")}));
            Ini_File cmd;
            ASSERT_TRUE(cmd.Load(program.path() + "/cmd.ini"));
            EXPECT_EQ(cmd.Value("0", "2", {}), QByteArray("ORVIX 5.exe"));
        }
    }
    // The viewer ends: ".ccv" once, while the companion runs.
    Settings.CMD_Automat = false;
    ASSERT_TRUE(Messenger.Viewer_Running);
    Messenger_Poll(false);
    EXPECT_EQ(Read_All(File(".ccv")), QByteArray("\xF1"));
    QFile::remove(File(".ccv"));
    Messenger_Poll(false);
    EXPECT_FALSE(QFileInfo::exists(File(".ccv")));
}

// The companion's executable names an interpreter, so no process is found by its name: the copy
// started is asked, and the folder's files are served while it runs.
TEST_F(MessengerTest, TheCopyStartedIsAskedFirstAndNeverStartedTwice)
{
    running.clear();
    outcome = Start_Outcome::Stays;
    ASSERT_TRUE(Write_All(program.path() + "/Messanger.exe", "x"));
    Messenger_Poll(false);
    ASSERT_EQ(started.size(), 1);
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    ASSERT_TRUE(Write_All(File(".msm"), "D=2020.05.25\r\nT=10:00:01\r\nHello\r\n"));
    ASSERT_TRUE(Flag_File_Create(File(".mok")));
    for (int i = 0; i < 10; ++i)
        Messenger_Poll(false);
    EXPECT_EQ(started.size(), 1) << "no second copy while the first runs";
    EXPECT_TRUE(Messenger.Consultant_Online);
    EXPECT_FALSE(QFileInfo::exists(File(".msm"))) << "the incoming messages are taken in";
    ASSERT_EQ(Messenger.Chat.size(), 1);

    // The viewer the consultant asks for: started once, running while its copy runs.
    Settings.CMD_Automat = true;
    ASSERT_TRUE(Write_All(program.path() + "/Viewer.exe", "x"));
    ASSERT_TRUE(Flag_File_Create(File(".elv")));
    Messenger_Poll(false);
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1].first, program.path() + "/Viewer.exe");
    ASSERT_TRUE(Flag_File_Create(File(".elv")));
    Messenger_Poll(false);
    EXPECT_EQ(started.size(), 2) << "asked again while it runs: not a second viewer";
    EXPECT_TRUE(Messenger.Viewer_Running);
    EXPECT_TRUE(Messenger_Companion_Running(QStringLiteral("Viewer.exe")));

    // The messenger's copy ends after it ran: one new copy, and only one.
    ASSERT_EQ(started[0].first, program.path() + "/Messanger.exe");
    alive.removeAll(100); // the messenger's copy, the first started
    Messenger_Poll(false);
    Messenger_Poll(false);
    EXPECT_EQ(started.size(), 3);
    EXPECT_EQ(started[2].first, program.path() + "/Messanger.exe");
}

TEST_F(MessengerTest, ThreeFailedStartsThenNoneUntilTheMenuIsUsed)
{
    running.clear();
    ASSERT_TRUE(Write_All(program.path() + "/Messanger.exe", "x"));
    for (const Start_Outcome how : {Start_Outcome::Refused, Start_Outcome::Ends}) {
        SCOPED_TRACE(how == Start_Outcome::Refused ? "the start is refused" : "the copy ends at once");
        Messenger_Companion_Retry();
        outcome = how;
        started.clear();
        for (int i = 0; i < 20; ++i)
            Messenger_Poll(false);
        EXPECT_EQ(started.size(), Companion_Start_Tries);
        Messenger_Companion_Retry();
        Messenger_Poll(false);
        EXPECT_EQ(started.size(), Companion_Start_Tries + 1) << "the menu gives it another try";
    }
    // A copy that keeps running makes the count start again.
    outcome = Start_Outcome::Stays;
    Messenger_Companion_Retry();
    started.clear();
    Messenger_Poll(false);
    Messenger_Poll(false);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(Messenger.Companions[QStringLiteral("Messanger.exe")].Failed_Starts, 0);
}

// The messenger's events chime through the system sounds the program carries.
class MessengerSoundTest : public MessengerTest
{
protected:
    Recording_Player player;

    void SetUp() override
    {
        MessengerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(program.path() + "/Sound/System"));
        for (const char *name : {"WindowsLogon", "SystemAsterisk", "MailBeep"})
            ASSERT_TRUE(Write_All(program.path() + "/Sound/System/" + name + ".wav", "RIFF"));
        Sound_Player_Set(&player);
    }
    void TearDown() override
    {
        Sound_Player_Set(nullptr);
        MessengerTest::TearDown();
    }
    // What the polls played, and forgets it.
    QStringList Played()
    {
        return std::exchange(player.Played, {});
    }
};

TEST_F(MessengerSoundTest, ConsultantArrivingChimesOnceEachTime)
{
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{}) << "offline: silence";
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    Messenger_Poll(false);
    EXPECT_EQ(player.Paths, QStringList{program.path() + "/Sound/System/WindowsLogon.wav"});
    EXPECT_EQ(Played(), QStringList{QStringLiteral("WindowsLogon")});
    Messenger_Poll(false);
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{}) << "still online: no second chime";
    QFile::remove(Messenger_Dir + "Master.msg");
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{}) << "leaving is silent";
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{QStringLiteral("WindowsLogon")}) << "back online: once more";

    // Without the companion running the folder is not looked at: no chime either.
    QFile::remove(Messenger_Dir + "Master.msg");
    Messenger_Poll(false);
    running.clear();
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{});
}

TEST_F(MessengerSoundTest, DeliveryAndArrivalEachChimeOnce)
{
    ASSERT_TRUE(Write_All(Messenger_Dir + "Master.msg", "x"));
    Messenger_Poll(false);
    Played();
    ASSERT_TRUE(Messenger_Send(QStringLiteral("hello")));
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{}) << "not delivered yet";
    QFile::remove(File(".nok"));
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{QStringLiteral("SystemAsterisk")});
    Messenger_Poll(false);
    EXPECT_EQ(Played(), QStringList{});

    struct Row
    {
        const char *incoming;
        QStringList played;
    };
    const Row rows[] = {
        {"D=2020.05.25\r\nT=10:00:01\r\nHello\r\n", {QStringLiteral("MailBeep")}},
        {"D=2020.05.25\r\nT=10:00:01\r\n", {}}, // too short: deleted unread
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.incoming);
        ASSERT_TRUE(Write_All(File(".msm"), row.incoming));
        ASSERT_TRUE(Flag_File_Create(File(".mok")));
        Messenger_Poll(false);
        EXPECT_EQ(Played(), row.played);
        Messenger_Poll(false);
        EXPECT_EQ(Played(), QStringList{}) << "taken in once";
    }
}

TEST_F(MessengerTest, ViewerRequestReadsTheWholeConfigurationAgain)
{
    // The hooks are only the desktop's part (the processes): with every hook a double, the
    // messenger still asks the link itself.
    const Messenger_Hooks doubles = Messenger_Hooks_Instance();
    Messenger_Hooks_Instance() = Messenger_Hooks{doubles.Ask, doubles.Start, doubles.Alive, doubles.Running};
    ASSERT_TRUE(Write_All(program.path() + "/Viewer.exe", "x"));
    Settings.CMD_Automat = true;
    Action_Queue_Clear();
    ASSERT_TRUE(Flag_File_Create(File(".elv")));
    Messenger_Poll(false);
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(Messenger.Viewer_Running);
    ASSERT_EQ(Action_Queue.Count, 1);
    EXPECT_EQ(Action_Queue.Slot[1], 52);
    Action_Queue_Clear();
}

// The question about a consultant's request comes by itself, maybe while the chat window (which
// stays on top) has the keyboard: it belongs to that window, stays on top itself, is as wide as its
// text and buttons need, and Enter answers No.
TEST_F(MessengerTest, TheQuestionStandsAboveTheChatWindowAndEnterAnswersNo)
{
    QWidget chat;
    chat.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    chat.setWindowTitle(QStringLiteral("Consultation"));
    chat.resize(300, 200);
    chat.show();
    chat.activateWindow();
    ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == &chat; }, std::chrono::milliseconds(2000),
                           "the chat window active"));
    struct Seen
    {
        bool asked = false, on_top = false, no_by_default = false, wide_enough = false;
        QWidget *owner = nullptr;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen.asked = true;
        seen.on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.owner = box->parentWidget();
        seen.no_by_default = box->defaultButton() == box->button(QMessageBox::No);
        seen.wide_enough = box->width() >= box->layout()->totalSizeHint().width();
        box->button(QMessageBox::Yes)->click();
    });
    poll.start(5);
    EXPECT_TRUE(saved.Ask(QStringLiteral("Commander"))); // the program's own question
    EXPECT_TRUE(seen.asked);
    EXPECT_TRUE(seen.on_top);
    EXPECT_EQ(seen.owner, &chat);
    EXPECT_TRUE(seen.no_by_default);
    EXPECT_TRUE(seen.wide_enough);
}

TEST(MessengerWrap, RowsBreakAtBlanksOrInsideLongWords)
{
    const auto width = [](const QString &s) { return int(s.size()); }; // one pixel a character
    struct Row
    {
        const char *text;
        int width;
        QStringList rows;
    };
    const Row rows[] = {
        {"short", 10, {"short"}},
        {"one two three", 8, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a   b", 2, {"a", "b"}},
        {"", 5, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Messenger_Wrap(QString::fromLatin1(row.text), row.width, width), row.rows);
    }
}

// A message the companion cannot be given (its file or a flag cannot be written) is not taken as sent.
TEST_F(MessengerTest, MessageThatCannotBeHandedOverIsNotTakenAsSent)
{
    ASSERT_TRUE(Messenger_Send(QStringLiteral("first")));
    const QByteArray first = Read_All(File(".csm"));
    QFile::remove(File(".nok"));
    Messenger = Messenger_State{};
    struct Row
    {
        const char *blocked; // made a folder or a named pipe, so that it cannot be written
        bool pipe;
    };
    // A flag is made afresh, but only over a regular file: a pipe standing there is not the
    // program's, stays as it is, and the message is not taken as sent.
    for (const Row &row : {Row{".csm", false}, Row{".cok", false}, Row{".nok", false}, Row{".cok", true},
                           Row{".nok", true}}) {
        SCOPED_TRACE(std::string(row.blocked) + (row.pipe ? " pipe" : " folder"));
        const bool outgoing_blocked = QLatin1String(row.blocked) == QLatin1String(".csm");
        if (outgoing_blocked) {
            ASSERT_TRUE(QFile::rename(File(".csm"), File(".csm.kept")));
        }
        QFile::remove(File(row.blocked));
        if (row.pipe) {
            ASSERT_TRUE(Named_Pipe_Make(File(row.blocked)));
        } else {
            ASSERT_TRUE(QDir().mkpath(File(row.blocked)));
        }
        bool sent = true;
        EXPECT_TRUE(Returns_At_Once(File(row.blocked), [&] { sent = Messenger_Send(QStringLiteral("second")); }));
        EXPECT_FALSE(sent);
        if (row.pipe) {
            EXPECT_TRUE(Named_Pipe_Is(File(row.blocked)));
            ASSERT_TRUE(QFile::remove(File(row.blocked)));
        }
        EXPECT_TRUE(Messenger.Chat.isEmpty());
        EXPECT_FALSE(Messenger.Message_Pending);
        Ini_File history;
        ASSERT_TRUE(history.Load(Messenger_History_Path()));
        EXPECT_EQ(history.Keys(history.Sections().value(0)).size(), 1) << "only the first in the history";
        if (!row.pipe) {
            ASSERT_TRUE(QDir(File(row.blocked)).removeRecursively());
        }
        if (outgoing_blocked) {
            ASSERT_TRUE(QFile::rename(File(".csm.kept"), File(".csm")));
        }
        EXPECT_EQ(Read_All(File(".csm")), first) << "the lines written are taken back";
    }
    EXPECT_TRUE(Messenger_Send(QStringLiteral("second")));
    EXPECT_TRUE(Read_All(File(".csm")).endsWith("\r\nsecond\r\n"));
}

// The companions are the program folder's own programs: a process of another program that calls
// itself "Viewer.exe" is no viewer, and neither starts the remote view's session nor its files;
// the folder's file running is, under whatever name.
TEST(MessengerCompanions, KnownByTheProgramFoldersFileNotByAName)
{
    QTemporaryDir program;
    Messenger_Test_State_Reset(program.path());
    FTP_Services = {};   // no internet settings, no address
    const QString viewer_data = program.path() + QStringLiteral("/Viewer/Data.ini");
    QProcess named;
    named.setWorkingDirectory(program.path());
    named.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"),
                                              QStringLiteral("exec -a Viewer.exe /bin/sleep 30 & exec -a Messanger.exe /bin/sleep 30 "
                                                             "& exec -a Commander.exe /bin/sleep 30")});
    ASSERT_TRUE(named.waitForStarted(3000));
    ASSERT_TRUE(Wait_Until(
        [] {
            int found = 0;
            for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
                if (cmdline.open(QIODevice::ReadOnly)
                    && QList<QByteArray>{"Viewer.exe", "Messanger.exe", "Commander.exe"}.contains(
                        cmdline.readAll().split('\0').value(0)))
                    ++found;
            }
            return found >= 3;
        },
        Event_Timeout, "the processes named as the companions"));
    const auto stop = qScopeGuard([&] {
        // Its two children first, while they are still its own.
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
            if (status.open(QIODevice::ReadOnly)
                && status.readAll().contains("\nPPid:\t" + QByteArray::number(named.processId()) + "\n"))
                ::kill(pid.toInt(), SIGKILL);
        }
        named.kill();
        named.waitForFinished(3000);
    });
    for (const char *name : {"Viewer.exe", "Messanger.exe", "Commander.exe"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Messenger_Companion_Running(QLatin1String(name)));
    }
    Service_Implementation::Instance().Viewer_Check();
    EXPECT_FALSE(Messenger.Viewer_Running);
    EXPECT_FALSE(Service_Functions_Data.Viewer_Running);
    EXPECT_FALSE(QFileInfo::exists(viewer_data));

    // The folder's own file, a copy of a program, started under its name: that is the companion.
    const QString own = program.path() + QStringLiteral("/Viewer.exe");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), own));
    QFile::setPermissions(own, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Messenger_Companion_Running(QStringLiteral("Viewer.exe"))) << "there, not running";
    QProcess real;
    real.start(own, {QStringLiteral("30")});
    ASSERT_TRUE(real.waitForStarted(3000));
    EXPECT_TRUE(Messenger_Companion_Running(QStringLiteral("Viewer.exe")));
    EXPECT_FALSE(Messenger_Companion_Running(QStringLiteral("Messanger.exe")));
    real.kill();
    real.waitForFinished(3000);
    Messenger = Messenger_State{};
}

} // namespace

#include "service/messenger_window.h"

#include "core/lng.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Opened from the Messenger item, the window shows the item's state line, not one left from earlier.
TEST_F(MessengerTest, ChatOpenedFromTheMenuShowsTheMenusStateLine)
{
    Messenger.State_Key = QStringLiteral("MSG_New_From_Consultant"); // a message that came in an hour ago
    TForm_FTP_Messenger chat;
    const QString online = LNG_Text_Or_Key(QStringLiteral("MSG_OnLine"));
    chat.Label_Set(online);
    chat.show();
    EXPECT_EQ(chat.Label_FTP_Messenger->text(), online);

    // The next change of state speaks again.
    ASSERT_TRUE(Messenger_Send(QStringLiteral("hello")));
    chat.Chat_Refresh();
    EXPECT_EQ(chat.Label_FTP_Messenger->text(), LNG_Text_Or_Key(QStringLiteral("MSG_Send_Not_Receive")));
    chat.hide();
}

// The chat window and the master's window open centred on the main window, each time they open, also
// after the main window moved; none stays in the screen's corner.
TEST_F(MessengerTest, ChatAndMasterWindowsOpenCentredOnTheMainWindow)
{
    auto main = Main_Window_Open();
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
    main->setGeometry(200, 150, 900, 640);
    main->show();
    TForm_FTP_Messenger chat;
    TForm_Master master;
    for (QWidget *window : {static_cast<QWidget *>(&chat), static_cast<QWidget *>(&master)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        for (const QPoint at : {QPoint(200, 150), QPoint(700, 300)}) {
            main->move(at);
            window->show();
            const QPoint off = window->frameGeometry().center() - main->frameGeometry().center();
            EXPECT_LE(std::abs(off.x()), 1) << "at " << window->x() << ", " << window->y();
            EXPECT_LE(std::abs(off.y()), 1) << "at " << window->x() << ", " << window->y();
            window->hide();
        }
    }
    Main_Window_Close(main);
}

// A named pipe where the outgoing messages go: the chat's Enter comes back at once, the message is not
// taken as sent (the installer keeps the text), no flag is raised and the pipe stays as it was.
TEST_F(MessengerTest, ANamedPipeAsTheOutgoingFileIsNeverWaitedOn)
{
    ASSERT_TRUE(Named_Pipe_Make(File(".csm")));
    TForm_FTP_Messenger chat;
    chat.show();
    chat.Edit_FTP_Messenger->setPlainText(QStringLiteral("The engine stalls at idle"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(Returns_At_Once(File(".csm"), [&] { QCoreApplication::sendEvent(chat.Edit_FTP_Messenger, &enter); }));
    EXPECT_EQ(chat.Edit_FTP_Messenger->toPlainText(), QStringLiteral("The engine stalls at idle"));
    EXPECT_EQ(Messenger.State_Key, QStringLiteral("Error_Data_Transmitt"));
    EXPECT_TRUE(Named_Pipe_Is(File(".csm")));
    EXPECT_FALSE(QFileInfo::exists(File(".cok")));
    EXPECT_FALSE(QFileInfo::exists(File(".nok")));
    EXPECT_FALSE(Messenger.Message_Pending);
    EXPECT_FALSE(QFileInfo::exists(Messenger_History_Path()));
}

TEST_F(MessengerTest, ChatWindowSendsOnEnterShowsColouredRowsAndBlinks)
{
    ASSERT_TRUE(Write_All(Messenger_Dir + "Messanger.ini",
                          "[2020.05.25]\r\nConsultant_10:00:01=Good morning, how can I help with the calibration "
                          "of this car today?\r\n"));
    TForm_FTP_Messenger chat;
    chat.show();
    EXPECT_TRUE(Messenger.Chat_Open);
    ASSERT_GE(chat.Memo_FTP_Messenger->count(), 4);
    EXPECT_EQ(chat.Memo_FTP_Messenger->item(0)->background().color(), QColor(179, 179, 255));
    EXPECT_TRUE(chat.Memo_FTP_Messenger->item(0)->text().contains(QStringLiteral("- 2020.05.25 -")));
    EXPECT_EQ(chat.Memo_FTP_Messenger->item(1)->text(), QStringLiteral("10:00"));
    EXPECT_EQ(chat.Memo_FTP_Messenger->item(1)->background().color(), QColor(255, 200, 200));

    chat.Edit_FTP_Messenger->setPlainText(QStringLiteral("The engine stalls at idle"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(chat.Edit_FTP_Messenger, &enter);
    EXPECT_TRUE(chat.Edit_FTP_Messenger->toPlainText().isEmpty());
    EXPECT_TRUE(Read_All(File(".csm")).contains("The engine stalls at idle"));
    EXPECT_EQ(chat.Memo_FTP_Messenger->item(chat.Memo_FTP_Messenger->count() - 2)->background().color(),
              QColor(174, 255, 194));

    // Blinking: 300 ms normal, then 301 ms red, and back.
    ASSERT_TRUE(chat.Timer_NotReceived->isActive());
    EXPECT_EQ(chat.Timer_NotReceived->interval(), 300);
    QMetaObject::invokeMethod(chat.Timer_NotReceived, "timeout", Qt::DirectConnection);
    EXPECT_EQ(chat.Timer_NotReceived->interval(), 301);
    EXPECT_EQ(chat.Label_FTP_Messenger->palette().color(QPalette::Window), QColor(Qt::red));
    QMetaObject::invokeMethod(chat.Timer_NotReceived, "timeout", Qt::DirectConnection);
    EXPECT_EQ(chat.Timer_NotReceived->interval(), 300);
    EXPECT_NE(chat.Label_FTP_Messenger->palette().color(QPalette::Window), QColor(Qt::red));

    const QString dir = qEnvironmentVariable("ORVIX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        chat.grab().save(dir + QStringLiteral("/messenger_chat.png"));

    // A message that cannot be handed over stays in the typing field, and the state line says so.
    const int rows = chat.Memo_FTP_Messenger->count();
    ASSERT_TRUE(QFile::rename(File(".csm"), File(".csm.kept")));
    ASSERT_TRUE(QDir().mkpath(File(".csm")));
    chat.Edit_FTP_Messenger->setPlainText(QStringLiteral("Is it the idle valve?"));
    QCoreApplication::sendEvent(chat.Edit_FTP_Messenger, &enter);
    EXPECT_EQ(chat.Edit_FTP_Messenger->toPlainText(), QStringLiteral("Is it the idle valve?"));
    EXPECT_EQ(chat.Memo_FTP_Messenger->count(), rows);
    EXPECT_EQ(chat.Label_FTP_Messenger->text(), LNG_Text_Or_Key(QStringLiteral("Error_Data_Transmitt")));
    if (!dir.isEmpty())
        chat.grab().save(dir + QStringLiteral("/messenger_chat_not_sent.png"));
    ASSERT_TRUE(QDir(File(".csm")).removeRecursively());
    ASSERT_TRUE(QFile::rename(File(".csm.kept"), File(".csm")));
    QCoreApplication::sendEvent(chat.Edit_FTP_Messenger, &enter);
    EXPECT_TRUE(chat.Edit_FTP_Messenger->toPlainText().isEmpty());
    EXPECT_TRUE(Read_All(File(".csm")).contains("Is it the idle valve?"));

    chat.hide();
    EXPECT_FALSE(Messenger.Chat_Open);
}

} // namespace
