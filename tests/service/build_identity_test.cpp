// The internet services name the program by the identity of the build in force: the usage log's
// program lines, the update folder on the server, the messenger's identity file and the viewer's
// "Program" section. Each build is put in force in-process.
#include "service/form_ftp.h"
#include "service/ftp_index.h"
#include "service/ftp_peer.h"
#include "service/ftp_services.h"
#include "service/master_data.h"
#include "service/messenger.h"
#include "messenger_fixture.h"
#include "service/usage_log.h"
#include "service/viewer_apply.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/ini_file.h"
#include "core/program_version.h"
#include "core/settings.h"
#include "link/ident.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write_All(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class BuildIdentity : public ::testing::Test
{
protected:
    QTemporaryDir program;
    Messenger_Hooks saved_hooks = Messenger_Hooks_Instance();
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        Messenger_Test_State_Reset(program.path());
        FW_Ident = FW_Ident_Class{};
        Messenger_Hooks &h = Messenger_Hooks_Instance();
        h.Running = [](const QString &) { return false; };
        h.Start = [](const QString &, const QStringList &) { return Process_Handle{4242, 1}; };
        h.Alive = [](const Process_Handle &) { return false; };
        h.Ask = [](const QString &) { return false; };
    }
    void TearDown() override
    {
        Program_Build_Select(Program_Build::B5_20);
        Messenger_Hooks_Instance() = saved_hooks;
        FTP_Services = {};
        Settings = Settings_Class{};
        Messenger = Messenger_State{};
    }
};

} // namespace

TEST_F(BuildIdentity, LogLinesMessengerAndViewerCarryTheBuildInForce)
{
    for (const Program_Build_Identity &id : Program_Builds) {
        SCOPED_TRACE(id.Option);
        Program_Build_Select(id.Build);
        const QString version = QString::fromLatin1(id.Version), date = QString::fromLatin1(id.Date);

        // Usage log: the program's own kinds.
        for (const int kind : {2, 3, 9}) {
            SCOPED_TRACE(kind);
            const Log_Values v = Log_Values_Of(kind, QStringLiteral("text"));
            EXPECT_EQ(v[0], QStringLiteral("ORVIX 5"));
            EXPECT_EQ(v[1], version);
            EXPECT_EQ(v[2], date);
            const QByteArray line = Log_Line(kind, v, QDateTime(QDate(2020, 5, 25), QTime(9, 0)));
            EXPECT_TRUE(line.contains(id.Version)) << line.constData();
            EXPECT_TRUE(line.contains(id.Date)) << line.constData();
        }

        // The messenger's identity file, written afresh.
        const QString identity = Messenger_Dir + QStringLiteral("10.1.2.3.msg");
        QFile::remove(identity);
        Messenger_Poll(false); // the companion is not running: the identity is written before it starts
        EXPECT_TRUE(Read_All(identity).contains(QByteArray("Program Name: ORVIX 5\r\nProgram Version: ") + id.Version
                                                + "\r\nProgram Date: " + id.Date + "\r\n"))
            << Read_All(identity).constData();

        // The viewer's data file.
        QFile::remove(Viewer_Dir() + QStringLiteral("Data.ini"));
        QFile::remove(Viewer_Dir() + QStringLiteral("Data.ok"));
        Viewer_Data_Write(Viewer_Own_Sections());   // the installer's own sections carry the identity
        Ini_File data;
        ASSERT_TRUE(data.Load(Viewer_Dir() + QStringLiteral("Data.ini")));
        EXPECT_EQ(data.Value("Program", "Name", {}), QByteArray("ORVIX 5"));
        EXPECT_EQ(data.Value("Program", "Ver", {}), QByteArray(id.Version));
        EXPECT_EQ(data.Value("Program", "Date", {}), QByteArray(id.Date));
    }
}

// The update check looks in the server's folder of the build's version (the stock one is the
// form's own test): a 5.12 finds what lies under "UpDate/ORVIX 5/5.12" and nothing under 5.20's.
TEST_F(BuildIdentity, UpdateCheckLooksInTheFolderOfTheBuildsVersion)
{
    Ftp_Peer server;
    Settings.Receive_UpDate = true;
    Settings.Receive_News = false;
    Settings.FTP_Server_User = QStringLiteral("orvix");
    Settings.FTP_Server_Password = QStringLiteral("secret-word");
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    FTP_Services.FTP_Services_Enabled = true;
    const QString dir = server.Root() + "/UpDate/ORVIX 5/5.12";
    ASSERT_TRUE(Write_All(dir + "/old.dll", "old bytes!"));
    const qint32 age = 0x51000000, size = 10;
    ASSERT_TRUE(Write_All(dir + "/UpDate.ini",
                          "[UpDate]\r\nCountner=1\r\n[File_1]\r\nName=old.dll\r\nVer=5.12\r\nAge=" + QByteArray::number(age)
                              + "\r\nSize=" + QByteArray::number(size) + "\r\nType="
                              + QByteArray::number(FTP_Entry_Check_Value("old.dll", age, size)) + "\r\nCRC="
                              + QByteArray::number(CRC32_Of_File(dir + "/old.dll")) + "\r\n"));
    Program_Build_Select(Program_Build::B5_12);
    TForm_FTP form;
    form.FTP_Check_Start();
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 5 || form.FTP_Popup_Type >= 6; }, Link_Timeout * 2,
                           "the offer"));
    EXPECT_EQ(form.FTP_Popup_Type, 5);
    EXPECT_EQ(Read_All(program.path() + "/UpDate/old.dll"), QByteArray("old bytes!"));
    form.FTP_Close();
}
