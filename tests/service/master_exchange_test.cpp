#include "service/master_exchange.h"
#include "service/ftp_peer.h"
#include "service/ftp_services.h"
#include "service/master_data.h"
#include "service/viewer_windows.h"

#include "core/globals.h"
#include "core/settings.h"
#include "support/hard_link.h"
#include "support/warnings_capture.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

bool Write_All(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class MasterExchangeTest : public ::testing::Test
{
protected:
    QTemporaryDir program;
    Ftp_Peer server;
    Master_Exchange &x = Master_Exchange::Instance();
    int finished = 0;
    QString received;
    QMetaObject::Connection c1, c2;
    void SetUp() override
    {
        Program_Dir = program.path();
        Settings = Settings_Class{};
        Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
        Settings.FTP_Server_User = QStringLiteral("orvix");
        Settings.FTP_Server_Password = QStringLiteral("secret-word");
        x.Master_Sending = x.Master_Sent_Waiting = false;
        x.Closing = false;
        c1 = QObject::connect(&x, &Master_Exchange::Finished, [this] { ++finished; });
        c2 = QObject::connect(&x, &Master_Exchange::Received, [this](const QString &p) { received = p; });
    }
    void TearDown() override
    {
        x.Close();
        x.Closing = false;
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        Settings = Settings_Class{};
    }
    bool Run(const QString &ip = QStringLiteral("10.1.2.3"))
    {
        const int before = finished;
        return x.Start(ip) && Wait_Until([&] { return finished > before; }, Link_Timeout, "the exchange's end");
    }
    QString Server(const char *name) const { return server.Root() + "/Viewer/" + QLatin1String(name); }
};

TEST_F(MasterExchangeTest, RequestFetchSendAndTaken)
{
    // First poll: the folder is made and a request placed.
    ASSERT_TRUE(Run());
    EXPECT_TRUE(QFileInfo::exists(Server("10.1.2.3.get")));
    // Not served yet: nothing happens.
    ASSERT_TRUE(Run());
    EXPECT_TRUE(received.isEmpty());
    // The client's side served it: the data is fetched, deleted there, and a new request placed.
    QFile::remove(Server("10.1.2.3.get"));
    ASSERT_TRUE(Write_All(Server("10.1.2.3.ini"), "[Data]\r\n21=1A21A1\r\n"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(received, Viewer_Dir() + "10.1.2.3.ini");
    EXPECT_TRUE(QFile(received).exists());
    EXPECT_FALSE(QFileInfo::exists(Server("10.1.2.3.ini")));
    EXPECT_TRUE(QFileInfo::exists(Server("10.1.2.3.get")));

    // The master's change goes out as ".set" with ".ok"; receiving waits until the client takes it.
    ASSERT_TRUE(Write_All(Viewer_Dir() + "Data.ini", "[Windows]\r\nPage=2\r\n"));
    ASSERT_TRUE(Write_All(Viewer_Dir() + "Data.ok", "\xF1"));
    x.Master_Sending = true;
    ASSERT_TRUE(Run());
    EXPECT_TRUE(QFile(Server("10.1.2.3.set")).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(Server("10.1.2.3.ok")));
    EXPECT_FALSE(QFileInfo::exists(Viewer_Dir() + "Data.ini"));
    EXPECT_TRUE(x.Master_Sent_Waiting);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(x.Master_Sending) << "still waiting for the client";
    QFile::remove(Server("10.1.2.3.ok"));
    ASSERT_TRUE(Run());
    EXPECT_FALSE(x.Master_Sending);
    EXPECT_FALSE(x.Master_Sent_Waiting);

    // Shutdown cleanup removes the request and any data.
    // A poll still running when the window closes gives way to it, and no poll follows it.
    ASSERT_TRUE(Write_All(Server("10.1.2.3.ini"), "x"));
    ASSERT_TRUE(x.Start(QStringLiteral("10.1.2.3")));
    const int before = finished;
    ASSERT_TRUE(x.Cleanup(QStringLiteral("10.1.2.3")));
    ASSERT_TRUE(Wait_Until([&] { return finished > before; }, Link_Timeout, "the cleanup"));
    EXPECT_FALSE(QFileInfo::exists(Server("10.1.2.3.get")));
    EXPECT_FALSE(QFileInfo::exists(Server("10.1.2.3.ini")));
    EXPECT_FALSE(x.Start(QStringLiteral("10.1.2.3"))) << "no exchange after the clean-up";
}

// The consultant goes on changing things while the last change is on its way to the server.
TEST_F(MasterExchangeTest, ChangeMadeWhileTheFileIsSentWaitsForTheNextExchange)
{
    auto page_of = [](const QString &path) {
        Ini_File ini;
        return ini.Load(path) ? ini.Integer("Windows", "Page", -1) : -1;
    };
    Viewer_Windows_State state;
    state.Page = 2;
    ASSERT_TRUE(Viewer_Windows_File_Write(state));
    x.Master_Sending = true;
    const int before = finished;
    ASSERT_TRUE(x.Start(QStringLiteral("10.1.2.3")));
    // The moment the file has left its place, a window changes on the master.
    ASSERT_TRUE(Wait_Until([&] { return !QFileInfo::exists(Viewer_Dir() + "Data.ini") || finished > before; },
                           Link_Timeout, "the file on its way"));
    ASSERT_EQ(finished, before) << "the exchange is still sending";
    state.Page = 3;
    ASSERT_TRUE(Viewer_Windows_File_Write(state));
    ASSERT_TRUE(Wait_Until([&] { return finished > before; }, Link_Timeout, "the exchange's end"));
    EXPECT_EQ(page_of(Server("10.1.2.3.set")), 2) << "the first change reached the server";
    EXPECT_TRUE(QFileInfo::exists(Server("10.1.2.3.ok")));
    EXPECT_EQ(page_of(Viewer_Dir() + "Data.ini"), 3) << "the later change waits";
    EXPECT_TRUE(QFileInfo::exists(Viewer_Dir() + "Data.ok")) << "with its flag";
    EXPECT_FALSE(QFileInfo::exists(Viewer_Dir() + "Data.snd")) << "the file sent, flag and all, is gone";

    // The client takes the first: the second follows.
    QFile::remove(Server("10.1.2.3.ok"));
    QFile::remove(Server("10.1.2.3.set"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(page_of(Server("10.1.2.3.set")), 3);
    EXPECT_FALSE(QFileInfo::exists(Viewer_Dir() + "Data.ini"));
    EXPECT_FALSE(QFileInfo::exists(Viewer_Dir() + "Data.ok"));
}

// A file cut off on its way (the window closed mid-upload) goes out with the next exchange, the
// changes made since over it.
TEST_F(MasterExchangeTest, FileCutOffOnItsWayGoesOutWithTheLaterChanges)
{
    QDir().mkpath(Viewer_Data_Dir());
    ASSERT_TRUE(Write_All(Viewer_Dir() + "Data.snd", "[Windows]\r\nPage=2\r\n[Data]\r\n2C=1A2C00\r\n"));
    ASSERT_TRUE(Write_All(Viewer_Dir() + "Data.ini", "[Windows]\r\nPage=4\r\n"));
    x.Master_Sending = true;
    ASSERT_TRUE(Run());
    Ini_File sent;
    ASSERT_TRUE(sent.Load(Server("10.1.2.3.set")));
    EXPECT_EQ(sent.Integer("Windows", "Page", -1), 4) << "the later change wins";
    EXPECT_EQ(sent.Value("Data", "2C", {}), QByteArray("1A2C00")) << "what was cut off goes too";
    EXPECT_TRUE(QFileInfo::exists(Server("10.1.2.3.ok")));
    for (const char *name : {"Data.snd", "Data.ini", "Data.ok"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo::exists(Viewer_Dir() + name));
    }
}

// A link to a file of the user's, or a second name of one, where a file of the exchange lies: the
// master's change is never merged with it, written through it or sent through it. The user's file
// keeps its lines and its mode, and nothing of it reaches the server.
TEST_F(MasterExchangeTest, ALinkAtAnExchangeFileIsNeverFollowed)
{
    QTemporaryDir users_dir;
    const QString users = users_dir.filePath(QStringLiteral("notes.ini"));
    const QByteArray own = "[Windows]\r\nPage=7\r\n[Notes]\r\nText=the user's own\r\n";
    for (const Link_Kind &link : Link_Kinds)
        for (const char *name : {"Data.ini", "Data.snd", "Data.ok"}) {
            SCOPED_TRACE(std::string(link.Kind) + " at " + name);
            QDir(Viewer_Dir()).removeRecursively();
            QDir(server.Root() + "/Viewer").removeRecursively();
            QFile::remove(users);
            ASSERT_TRUE(Write_All(users, own));
            ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther));
            ASSERT_TRUE(QDir().mkpath(Viewer_Data_Dir()));
            const QString at = Viewer_Dir() + QLatin1String(name);
            const bool flag = QByteArray(name) == "Data.ok"; // a flag is made afresh: the link comes after
            if (!flag) {
                ASSERT_TRUE(link.Make(users, at));
            }
            Viewer_Windows_State state;
            state.Page = 2;
            Viewer_Windows_File_Write(state);
            if (flag) {
                ASSERT_TRUE(QFile::remove(at));
                ASSERT_TRUE(link.Make(users, at));
            }
            x.Master_Sending = true;
            x.Master_Sent_Waiting = false;
            ASSERT_TRUE(Run());
            QFile user_file(users);
            ASSERT_TRUE(user_file.open(QIODevice::ReadOnly));
            EXPECT_EQ(user_file.readAll(), own) << "the user's file is not written";
            EXPECT_EQ(File_Mode(users), 0644);
            for (const char *sent : {"10.1.2.3.set", "10.1.2.3.ok"}) {
                QFile on_server(Server(sent));
                if (on_server.open(QIODevice::ReadOnly)) {
                    EXPECT_FALSE(on_server.readAll().contains("the user's own")) << sent;
                }
            }
            Ini_File set;
            if (set.Load(Server("10.1.2.3.set"))) {
                EXPECT_EQ(set.Integer("Windows", "Page", -1), 2) << "only the master's change goes";
            }
        }
}

// A link to a file of the user's, or a second name of one, where the request or the client's data
// lands on the master: the link stays (it is not removed to make room), nothing is fetched or made
// through it, the user's file keeps its lines, and the error output says so once while it stands.
TEST_F(MasterExchangeTest, ALinkAtTheRequestOrTheClientsDataStays)
{
    const Warnings_Capture capture;
    QStringList &warnings = capture.Warnings();
    QTemporaryDir users_dir;
    const QString users = users_dir.filePath(QStringLiteral("notes.ini"));
    const QByteArray own = "[Notes]\r\nText=the user's own\r\n";
    int address = 10;
    for (const Link_Kind &link : Link_Kinds)
        for (const char *suffix : {".get", ".ini"}) {
            SCOPED_TRACE(std::string(link.Kind) + " at " + suffix);
            // An address of its own per case: what was said of one name is said again of another.
            const QString ip = QStringLiteral("10.1.2.%1").arg(address++);
            const QString at = Viewer_Dir() + ip + QLatin1String(suffix);
            const QString on_server = server.Root() + "/Viewer/" + ip + ".ini";
            const bool data = QByteArray(suffix) == ".ini";
            QFile::remove(users);
            ASSERT_TRUE(Write_All(users, own));
            ASSERT_TRUE(QDir().mkpath(Viewer_Data_Dir()));
            ASSERT_TRUE(link.Make(users, at));
            // The client's data waits on the server, or nothing does and a request is due.
            if (data) {
                ASSERT_TRUE(Write_All(on_server, "[Data]\r\n21=1A21A1\r\n"));
            }
            received.clear();
            warnings.clear();
            for (int poll = 0; poll < 2; ++poll) {
                ASSERT_TRUE(Run(ip));
            }
            EXPECT_NE(File_Mode(at), -1) << "the link stays";
            EXPECT_EQ(QFileInfo(at).isSymLink(), QByteArray(link.Kind) == "symbolic link");
            QFile user_file(users);
            ASSERT_TRUE(user_file.open(QIODevice::ReadOnly));
            EXPECT_EQ(user_file.readAll(), own) << "the user's file is not written";
            EXPECT_TRUE(received.isEmpty()) << "nothing fetched";
            EXPECT_EQ(QFileInfo::exists(on_server), data) << "the client's data waits on the server";
            EXPECT_FALSE(QFileInfo::exists(server.Root() + "/Viewer/" + ip + ".get")) << "no request placed";
            ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(warnings[0].contains(at)) << warnings[0].toStdString();
            ASSERT_TRUE(QFile::remove(at));
        }
}

// A link to a folder of the user's where the viewer's folder should be: nothing is made, written or
// read there, the folder keeps its mode, no exchange starts, and the link stays.
TEST_F(MasterExchangeTest, ALinkAsTheViewerFolderIsNotUsed)
{
    QTemporaryDir users;
    ASSERT_TRUE(QFile::setPermissions(users.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    for (const char *folder : {"Viewer", "Viewer/Data"}) {
        SCOPED_TRACE(folder);
        QDir(Viewer_Dir()).removeRecursively();
        QFile::remove(QDir::cleanPath(Viewer_Dir()));
        if (QByteArray(folder) == "Viewer/Data") {
            ASSERT_TRUE(QDir().mkpath(Viewer_Dir()));
        }
        const QString at = program.path() + QLatin1Char('/') + QLatin1String(folder);
        ASSERT_TRUE(QFile::link(users.path(), at));
        Viewer_Windows_State state;
        state.Page = 2;
        EXPECT_FALSE(Viewer_Windows_File_Write(state));
        EXPECT_FALSE(Viewer_Data_Write());
        Viewer_Reply_Save(Viewer_Frame_Make(0x21, QByteArray(4, '\x01')));
        x.Master_Sending = true;
        EXPECT_FALSE(x.Start(QStringLiteral("10.1.2.3")));
        EXPECT_TRUE(QDir(users.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(File_Mode(users.path()), 0755);
        EXPECT_TRUE(QFileInfo(at).isSymLink());
        ASSERT_TRUE(QFile::remove(at));
    }
}

TEST_F(MasterExchangeTest, OnlyAddressLiteralsAndAClosedExchangeEndsAtOnce)
{
    for (const char *ip : {"", "../x", "host.example", "10.1.2.3/..", "1.2.3.4;rm"}) {
        SCOPED_TRACE(ip);
        EXPECT_FALSE(x.Start(QString::fromLatin1(ip)));
        EXPECT_FALSE(x.Exists());
    }
    ASSERT_TRUE(x.Start(QStringLiteral("10.1.2.3")));
    EXPECT_TRUE(x.Exists());
    x.Close();
    EXPECT_FALSE(x.Exists());
}

} // namespace
