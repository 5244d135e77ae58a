#include "service/usage_log.h"
#include "service/ftp_peer.h"
#include "service/ftp_services.h"

#include "core/globals.h"
#include "core/settings.h"
#include "support/warnings_capture.h"
#include "support/hard_link.h"
#include "support/named_pipe.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write_All(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

const QDateTime When(QDate(2020, 5, 25), QTime(10, 0, 0));

TEST(UsageLogLine, KindsLabelsAndEmptyValues)
{
    struct Row
    {
        int kind;
        Log_Values values;
        const char *line;
    };
    const Row rows[] = {
        {1, {}, "D=2020.05.25; T=10:00:00; S=Install;"},
        {2, {"ORVIX 5", "5.20", "2020.05.25", "Golf", "", "", "", ""},
         "D=2020.05.25; T=10:00:00; S=Open; Ns=ORVIX 5; Vs=5.20; Ds=2020.05.25; Fn=Golf;"},
        {4, {"", "", "", "", "", "", "12.50", "3.00"}, "D=2020.05.25; T=10:00:00; S=Connect; Tg=12.50; Tp= 3.00;"},
        {9, {"", "", "", "", "Visit", "Forum", "", ""}, "D=2020.05.25; T=10:00:00; S=Internet; Av=Visit; As=Forum;"},
        {10, {"", "", "", "", "", "", "123456", "2019.01.02"},
         "D=2020.05.25; T=10:00:00; S=GeneralNum; Gn=123456; Gd= 2019.01.02;"},
        {6, {"", "", "", "", "", "", "", "1.25"}, "D=2020.05.25; T=10:00:00; S=AutoCalibr; Ip= 1.25;"},
        // A line end inside a value cannot forge a second line.
        {3, {"", "", "", "a\r\nD=x", "", "", "", ""}, "D=2020.05.25; T=10:00:00; S=Close; Fn=a  D=x;"},
        {0, {}, ""},
        {11, {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(Log_Line(row.kind, row.values, When), QByteArray(row.line));
    }
}

TEST(UsageLogLine, ProgramEventsRecordTheBuild)
{
    Program_Name = QStringLiteral("ORVIX 5");
    Settings.CFG_File_Name = QStringLiteral("/home/x/Golf.2.cfg");
    const Log_Values open = Log_Values_Of(2, QString());
    EXPECT_EQ(open[0], QStringLiteral("ORVIX 5"));
    EXPECT_EQ(open[1], QStringLiteral("5.20"));
    EXPECT_EQ(open[2], QStringLiteral("2020.05.25"));
    EXPECT_EQ(open[3], QStringLiteral("Golf"));
    const Log_Values link = Log_Values_Of(9, QStringLiteral("Shop"));
    EXPECT_EQ(link[4], QStringLiteral("Visit"));
    EXPECT_EQ(link[5], QStringLiteral("Shop"));
    Settings = Settings_Class{};
}

TEST(UsageLogIdentity, BothSourcesAndHostileAnswers)
{
    struct Row
    {
        const char *name;
        int source;
        QByteArray answer;
        bool ok;
        const char *ip, *city, *region, *country;
    };
    const Row rows[] = {
        {"marked fields", 1, "IP:10.1.2.3;City:Vilnius;Region:Vilniaus;Country:Lithuania;", true, "10.1.2.3", "Vilnius",
         "Vilniaus", "Lithuania"},
        {"a marker without its end", 1, "IP:10.1.2.3;City:Vilnius", true, "10.1.2.3", "", "", ""},
        {"IPv6", 1, "IP:2001:db8::1;", true, "2001:db8::1", "", "", ""},
        {"no address", 1, "City:Vilnius;", false, "", "", "", ""},
        {"address without end", 1, "IP:10.1.2.3", false, "", "", "", ""},
        {"a path for an address", 1, "IP:../../etc;", false, "", "", "", ""},
        {"a name for an address", 1, "IP:evil.example;", false, "", "", "", ""},
        {"control characters", 1, "IP:10.1.2.3;City:Vil\r\nIP: 6.6.6.6\nnius;", true, "10.1.2.3", "VilIP: 6.6.6.6nius", "",
         ""},
        {"table cells", 2,
         "<tr><td>Your IP Address:</td><td> 192.0.2.7 </td></tr><tr><td>City:</td><td>Kaunas</td></tr>"
         "<tr><td>Region:</td><td>Kauno</td></tr><tr><td>Country:</td><td><img src=\"lt.png\">  Lithuania </td></tr>",
         true, "192.0.2.7", "Kaunas", "Kauno", "Lithuania"},
        {"a table without the address", 2, "<td>City:</td><td>Kaunas</td>", false, "", "", "", ""},
        {"a cell never closed", 2, "<td>Your IP Address:</td><td>192.0.2.7", false, "", "", "", ""},
        {"markup for an address", 2, "<td>Your IP Address:</td><td><b>x</b></td>", false, "", "", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        IP_Data_Record identity;
        identity.Computer = QStringLiteral("kept");
        const bool ok = row.source == 1 ? Identity_From_Source_1(row.answer, identity)
                                        : Identity_From_Source_2(row.answer, identity);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(identity.IP, QString::fromLatin1(row.ip));
        EXPECT_EQ(identity.City, QString::fromLatin1(row.city));
        EXPECT_EQ(identity.Region, QString::fromLatin1(row.region));
        EXPECT_EQ(identity.Country, QString::fromLatin1(row.country));
        EXPECT_EQ(identity.Computer, QStringLiteral("kept"));
    }
    IP_Data_Record identity;
    EXPECT_FALSE(Identity_From_Source_1("IP:" + QByteArray(1 << 20, '1') + ";", identity));
}

TEST(UsageLogIdentity, AddressFileHasTenLines)
{
    IP_Data_Record r{"10.1.2.3", "Vilnius", "Vilniaus", "LT", "bench", "ann", "Unknown OS", "2020.05.25", "10:00:00",
                     "0.412 sec"};
    EXPECT_EQ(Address_Log_Text(r), QByteArray("IP: 10.1.2.3\r\nCity: Vilnius\r\nRegion: Vilniaus\r\nCountry: LT\r\n"
                                              "Computer: bench\r\nUser: ann\r\nOS: Unknown OS\r\nDate: 2020.05.25\r\n"
                                              "Time: 10:00:00\r\nTimer: 0.412 sec\r\n"));
}

// The usage log against a web source and the FTP server on loopback.
class UsageLogUpload : public ::testing::Test
{
protected:
    QTemporaryDir program;
    QTemporaryDir web_dir;
    std::optional<Test_Peer> web;
    Ftp_Peer server;
    QTimer retry;
    std::optional<bool> done;
    QMetaObject::Connection connection;

    void SetUp() override
    {
        Program_Dir = program.path();
        Program_Name = QStringLiteral("ORVIX 5");
        Settings = Settings_Class{};
        Usage_Log::Instance().Reset();
        Usage_Log::Instance().Timer_Use(&retry);
        connection = QObject::connect(&retry, &QTimer::timeout, [] { Usage_Log::Instance().Log_Upload_Timer(); });
        QObject::connect(&Usage_Log::Instance(), &Usage_Log::Upload_Done, &retry, [this](bool ok) { done = ok; });
        ASSERT_TRUE(Write_All(web_dir.path() + "/answer", "IP:10.1.2.3;City:Vilnius;Region:Vilniaus;Country:LT;"));
        web.emplace(QStringList{QStringLiteral("http"), web_dir.path() + "/answer"});
        Settings.Internet_On = true;
        Settings.IP_Source_1 = QStringLiteral("127.0.0.1:%1").arg(web->Port());
        Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
        Settings.FTP_Log_User = QStringLiteral("orvix");
        Settings.FTP_Server_Password = QStringLiteral("secret-word");
    }
    void TearDown() override
    {
        Usage_Log::Instance().Log_FTP_Close();
        Usage_Log::Instance().Reset();
        Usage_Log::Instance().Timer_Use(nullptr);
        QObject::disconnect(connection);
        Settings = Settings_Class{};
    }
    QString Local_Log() const { return program.path() + "/ORVIX 5.log"; }
    QString Server_Log() const { return server.Root() + "/10.1.2.3.log"; }
    bool Wait_Done()
    {
        return Wait_Until([this] { return done.has_value(); }, Link_Timeout, "the upload's end");
    }
};

TEST_F(UsageLogUpload, FirstUploadSendsTheIdentityThenTheLines)
{
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
    ASSERT_TRUE(Wait_Done());
    EXPECT_TRUE(*done);
    EXPECT_EQ(FTP_Services.Client_IP, QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(FTP_Services.FTP_Services_Enabled);
    const QByteArray sent = Read_All(Server_Log());
    EXPECT_TRUE(sent.startsWith("IP: 10.1.2.3\r\nCity: Vilnius\r\nRegion: Vilniaus\r\nCountry: LT\r\n")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("\r\nOS: Unknown OS\r\n"));
    EXPECT_TRUE(sent.contains(" S=Open; Ns=ORVIX 5; Vs=5.20; Ds=2020.05.25;\r\n")) << sent.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
    EXPECT_FALSE(QFileInfo::exists(program.path() + "/Address.log"));

    // The next event appends its line only.
    done.reset();
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(9, QStringLiteral("Forum")));
    ASSERT_TRUE(Wait_Done());
    EXPECT_TRUE(*done);
    const QByteArray both = Read_All(Server_Log());
    EXPECT_EQ(both.count("IP: "), 1);
    EXPECT_TRUE(both.endsWith(" S=Internet; Nf=ORVIX 5; Vf=5.20; Df=2020.05.25; Av=Visit; As=Forum;\r\n"))
        << both.toStdString();
}

TEST_F(UsageLogUpload, AnAddressTheServerKnowsIsNotSentAgain)
{
    ASSERT_TRUE(Write_All(Server_Log(), "IP: 10.1.2.3\r\n"));
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
    ASSERT_TRUE(Wait_Done());
    EXPECT_TRUE(*done);
    const QByteArray sent = Read_All(Server_Log());
    EXPECT_EQ(sent.count("IP: "), 1);
    EXPECT_TRUE(sent.contains("S=Open;"));
}

TEST_F(UsageLogUpload, TheSecondSourceAnswersWhenTheFirstFails)
{
    Settings.IP_Source_1 = QStringLiteral("127.0.0.1:1");
    ASSERT_TRUE(Write_All(web_dir.path() + "/answer", "<td>Your IP Address:</td><td>10.1.2.3</td>"));
    Settings.IP_Source_2 = QStringLiteral("http://127.0.0.1:%1/lookup").arg(web->Port());
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
    ASSERT_TRUE(Wait_Done());
    EXPECT_TRUE(*done);
    EXPECT_TRUE(Read_All(Server_Log()).contains("S=Open;"));
}

TEST_F(UsageLogUpload, QuietWithoutInternetOrAddress)
{
    Settings.Internet_On = false;
    EXPECT_FALSE(Usage_Log::Instance().Log_Event(2, QString()));
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
    Settings.Internet_On = true;
    EXPECT_FALSE(Usage_Log::Instance().Log_Event(3, QString())) << "no closing line before the address is known";
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
    // No server or no address source set: quiet.
    for (QString *setting : {&Settings.FTP_Server_Address, &Settings.FTP_Log_User}) {
        const QString kept = *setting;
        setting->clear();
        EXPECT_FALSE(Usage_Log::Instance().Log_Event(2, QString()));
        EXPECT_FALSE(QFileInfo::exists(Local_Log()));
        EXPECT_FALSE(retry.isActive());
        *setting = kept;
    }
    Settings.IP_Source_1.clear();
    EXPECT_FALSE(Usage_Log::Instance().Log_Event(2, QString()));
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
}

// A named pipe where the usage log or the address file should be: the event comes back at once, the
// pipe stays as it was and no event line reaches the server.
TEST_F(UsageLogUpload, ANamedPipeAsALogIsNeverWaitedOn)
{
    for (const QString &name : {Local_Log(), program.path() + "/Address.log"}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Named_Pipe_Make(name));
        done.reset();
        bool started = false;
        EXPECT_TRUE(Returns_At_Once(name, [&] { started = Usage_Log::Instance().Log_Event(2, QString()); }));
        if (started) {
            ASSERT_TRUE(Wait_Done());
        }
        EXPECT_TRUE(Named_Pipe_Is(name));
        EXPECT_FALSE(Read_All(Server_Log()).contains("S=Open;")) << Read_All(Server_Log()).toStdString();
        Usage_Log::Instance().Log_FTP_Close();
        Usage_Log::Instance().Reset();
        QFile::remove(name);
        QFile::remove(Local_Log());
        QFile::remove(Server_Log());
    }
}

// A line that cannot be written to the log (a named pipe stands there) is kept, and said once on the
// error output; once the log can be written it goes there and to the server with the next event's.
TEST_F(UsageLogUpload, ALineThatCannotBeWrittenIsKeptUntilItCanBe)
{
    const Warnings_Capture capture;
    QStringList &warnings = capture.Warnings();
    ASSERT_TRUE(Named_Pipe_Make(Local_Log()));
    bool started = false;
    EXPECT_TRUE(Returns_At_Once(Local_Log(), [&] { started = Usage_Log::Instance().Log_Event(2, QString()); }));
    if (started) {
        ASSERT_TRUE(Wait_Done());
    }
    EXPECT_TRUE(Named_Pipe_Is(Local_Log()));
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(Local_Log())) << warnings[0].toStdString();
    EXPECT_FALSE(Read_All(Server_Log()).contains("S=Open;"));

    ASSERT_TRUE(QFile::remove(Local_Log()));
    done.reset();
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(9, QStringLiteral("Forum")));
    ASSERT_TRUE(Wait_Done());
    EXPECT_TRUE(*done);
    const QByteArray sent = Read_All(Server_Log());
    const qsizetype open = sent.indexOf(" S=Open; Ns=ORVIX 5;"), visit = sent.indexOf(" S=Internet; Nf=ORVIX 5;");
    EXPECT_GE(open, 0) << sent.toStdString();
    EXPECT_GT(visit, open) << sent.toStdString();
    EXPECT_EQ(sent.count("S=Open;"), 1);
    EXPECT_EQ(warnings.size(), 1) << "said once";
}

// A link to a file of the user's, or a second name of one (a hard link), where the usage log or the
// address file should be: the program's own files are never written or read through a link. The
// user's file is neither written over nor appended to nor sent, its mode stays, and the link stays.
TEST_F(UsageLogUpload, ALinkAtTheLogFilesNamesIsNeverFollowed)
{
    const QString users = web_dir.path() + "/notes.txt";
    const QByteArray own = "the user's own lines\r\n";
    for (const Link_Kind &link : Link_Kinds)
        for (const QString &name : {Local_Log(), program.path() + "/Address.log"}) {
            SCOPED_TRACE(link.Kind + (" at " + name.toStdString()));
            Usage_Log::Instance().Log_FTP_Close();
            Usage_Log::Instance().Reset();
            retry.stop();
            QFile::remove(Server_Log());
            QFile::remove(users);
            ASSERT_TRUE(Write_All(users, own));
            ASSERT_TRUE(QFile::setPermissions(users, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther));
            ASSERT_TRUE(link.Make(users, name));
            done.reset();
            if (Usage_Log::Instance().Log_Event(2, QString())) {
                ASSERT_TRUE(Wait_Done());
            }
            EXPECT_EQ(Read_All(users), own) << "the user's file is not written over";
            EXPECT_EQ(File_Mode(users), 0644);
            EXPECT_FALSE(Read_All(Server_Log()).contains("the user's own")) << Read_All(Server_Log()).toStdString();
            EXPECT_TRUE(QFileInfo(name).isSymLink() || QFileInfo(name).isFile()) << "the link stays";
            QFile::remove(name);
            QFile::remove(Local_Log());
        }
}

// What stands at "Address.log" and is no file of the program's (a link to a file of the user's, a
// second name of one, a named pipe) keeps the identity from going, and with it the log: that is
// said once on the error output, naming the file and what stands there, not at every retry. It is
// no failure of the server: the FTP services stay open for the update and newsletter checks. Once
// the name is free again the retry sends the identity and the lines.
TEST_F(UsageLogUpload, WhatStandsAtTheAddressFileIsSaidOnceAndTheServicesStayOpen)
{
    const QString users = web_dir.path() + "/notes.txt";
    const QString address = program.path() + "/Address.log";
    struct Standing
    {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *said;
    };
    const Standing standing[] = {
        {"symbolic link", [&](const QString &p) { return QFile::link(users, p); }, "a symbolic link stands at its name"},
        {"second name of a file", [&](const QString &p) { return Hard_Link(users, p); },
         "a file of more than one name (a hard link) stands at its name"},
        {"named pipe", [](const QString &p) { return Named_Pipe_Make(p); }, "a named pipe stands at its name"},
    };
    for (const Standing &at : standing) {
        SCOPED_TRACE(at.name);
        Usage_Log::Instance().Log_FTP_Close();
        Usage_Log::Instance().Reset();
        retry.stop();
        QFile::remove(Server_Log());
        QFile::remove(Local_Log());
        QFile::remove(users);
        ASSERT_TRUE(Write_All(users, "the user's own lines\r\n"));
        ASSERT_TRUE(at.make(address));
        const Warnings_Capture capture;
        QStringList &warnings = capture.Warnings();
        done.reset();
        ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
        ASSERT_TRUE(Wait_Done());
        EXPECT_FALSE(*done);
        ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(warnings[0].contains(address)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QLatin1String(at.said))) << warnings[0].toStdString();
        EXPECT_TRUE(FTP_Services.FTP_Services_Enabled) << "the update check is not closed";
        EXPECT_EQ(FTP_Services.Client_IP, QStringLiteral("10.1.2.3"));
        EXPECT_TRUE(retry.isActive());
        EXPECT_FALSE(Read_All(Server_Log()).contains("S=Open;"));
        EXPECT_EQ(Read_All(users), QByteArray("the user's own lines\r\n"));

        // The retry meets it again: nothing more is said.
        done.reset();
        Usage_Log::Instance().Log_Upload_Timer();
        ASSERT_TRUE(Wait_Done());
        EXPECT_FALSE(*done);
        EXPECT_EQ(warnings.size(), 1) << "said once: " << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(FTP_Services.FTP_Services_Enabled);

        // The name free again: the next retry sends the identity and the lines.
        ASSERT_TRUE(QFile::remove(address));
        done.reset();
        Usage_Log::Instance().Log_Upload_Timer();
        ASSERT_TRUE(Wait_Done());
        EXPECT_TRUE(*done);
        const QByteArray sent = Read_All(Server_Log());
        EXPECT_TRUE(sent.startsWith("IP: 10.1.2.3\r\n")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("S=Open;")) << sent.toStdString();
        EXPECT_FALSE(sent.contains("the user's own")) << sent.toStdString();
        EXPECT_EQ(warnings.size(), 1);
    }
}

TEST_F(UsageLogUpload, ThreeFailedRetriesDeleteTheLog)
{
    Settings.IP_Source_1 = QStringLiteral("127.0.0.1:1"); // nothing answers: the address stays unknown
    EXPECT_FALSE(Usage_Log::Instance().Log_Event(2, QString()) && Wait_Done() && *done);
    EXPECT_TRUE(QFileInfo::exists(Local_Log()));
    EXPECT_TRUE(retry.isActive());
    EXPECT_EQ(retry.interval(), 10000);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_TRUE(QFileInfo::exists(Local_Log()));
        done.reset();
        Usage_Log::Instance().Log_Upload_Timer();
        ASSERT_TRUE(Wait_Done());
        EXPECT_FALSE(*done);
        EXPECT_EQ(Usage_Log::Instance().Log_Failure_Count, attempt);
    }
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
    EXPECT_FALSE(retry.isActive());
}

// What stands at the log files' names and is no regular file (a named pipe, a link to one, a link
// to a device) is not the program's: neither the third failed retry nor a failed closing upload
// removes it, as they remove the program's own files.
TEST_F(UsageLogUpload, FailuresRemoveOnlyRegularFiles)
{
    const QString pipe = web_dir.path() + "/elsewhere";
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    const QString address_log = program.path() + "/Address.log";
    struct Kind
    {
        const char *name;
        std::function<bool(const QString &)> make;
    };
    const Kind kinds[] = {
        {"named pipe", [](const QString &p) { return Named_Pipe_Make(p); }},
        {"link to a named pipe", [&](const QString &p) { return QFile::link(pipe, p); }},
        {"link to /dev/null", [](const QString &p) { return QFile::link(QStringLiteral("/dev/null"), p); }},
    };
    const Settings_Class stock = Settings;
    for (const bool closing : {false, true})
        for (const Kind &kind : kinds)
            for (const QString &name : {Local_Log(), address_log}) {
                SCOPED_TRACE(std::string(closing ? "closing upload, " : "third retry, ") + kind.name + ", " +
                             name.toStdString());
                Usage_Log::Instance().Log_FTP_Close();
                Usage_Log::Instance().Reset();
                Settings = stock;
                retry.stop();
                QFile::remove(Server_Log());
                ASSERT_TRUE(kind.make(name));
                done.reset();
                if (!closing) {
                    Settings.IP_Source_1 = QStringLiteral("127.0.0.1:1"); // the address stays unknown
                    if (Usage_Log::Instance().Log_Event(2, QString())) {
                        ASSERT_TRUE(Wait_Done());
                    }
                    for (int attempt = 1; attempt <= 3; ++attempt) {
                        done.reset();
                        Usage_Log::Instance().Log_Upload_Timer();
                        ASSERT_TRUE(Wait_Done());
                    }
                    EXPECT_EQ(Usage_Log::Instance().Log_Failure_Count, 3);
                    EXPECT_FALSE(retry.isActive()) << "the retries have ended";
                } else {
                    // The address is known; at the close the server is gone.
                    if (Usage_Log::Instance().Log_Event(2, QString())) {
                        ASSERT_TRUE(Wait_Done());
                    }
                    ASSERT_FALSE(FTP_Services.Client_IP.isEmpty());
                    retry.stop(); // as the main window stops it before the closing line
                    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:1");
                    done.reset();
                    Usage_Log::Instance().Log_Event(3, QString());
                    if (!done.has_value()) {
                        ASSERT_TRUE(Wait_Done());
                    }
                }
                ASSERT_TRUE(done.has_value());
                EXPECT_FALSE(*done);
                const QFileInfo there(name);
                if (QLatin1String(kind.name) == QLatin1String("named pipe")) {
                    EXPECT_TRUE(Named_Pipe_Is(name));
                } else {
                    EXPECT_TRUE(there.isSymLink());
                }
                QFile::remove(name);
                QFile::remove(Local_Log());
                QFile::remove(address_log);
            }
    EXPECT_TRUE(Named_Pipe_Is(pipe));
}

TEST_F(UsageLogUpload, AWrongPasswordClosesTheServicesAndArmsTheRetry)
{
    Settings.FTP_Server_Password = QStringLiteral("wrong");
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
    ASSERT_TRUE(Wait_Done());
    EXPECT_FALSE(*done);
    EXPECT_FALSE(FTP_Services.FTP_Services_Enabled);
    EXPECT_TRUE(retry.isActive());
    EXPECT_TRUE(QFileInfo::exists(Local_Log())) << "kept for the retry";
}

TEST_F(UsageLogUpload, AClosingUploadCutOffDeletesTheFiles)
{
    // The address is known from an earlier upload; the server then falls silent.
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
    ASSERT_TRUE(Wait_Done());
    Test_Peer silent({QStringLiteral("silent")});
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(silent.Port());
    done.reset();
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(3, QString()));
    EXPECT_TRUE(QFileInfo::exists(Local_Log()));
    EXPECT_TRUE(Usage_Log::Instance().Log_FTP_Exists());
    Usage_Log::Instance().Log_FTP_Close();
    EXPECT_FALSE(Usage_Log::Instance().Log_FTP_Exists());
    EXPECT_FALSE(QFileInfo::exists(Local_Log()));
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(*done);
}

// A second name of another file, a link or a named pipe where the usage log should be: the error
// output says what stands there, and at the close it says once how many lines were never written,
// whether the closing upload goes through, is refused or is cut off.
TEST_F(UsageLogUpload, TheErrorOutputSaysWhatStandsAtTheLogAndOnceWhatIsLost)
{
    const QString users = web_dir.path() + "/notes.txt";
    struct Standing
    {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *said;
    };
    const Standing standing[] = {
        {"second name of a file", [&](const QString &p) { return Hard_Link(users, p); },
         "a file of more than one name (a hard link) stands at its name"},
        {"symbolic link", [&](const QString &p) { return QFile::link(users, p); }, "a symbolic link stands at its name"},
        {"named pipe", [](const QString &p) { return Named_Pipe_Make(p); }, "a named pipe stands at its name"},
    };
    enum class Close { Sent, Refused, Cut_Off };
    const std::pair<Close, const char *> closes[] = {
        {Close::Sent, "the closing upload goes through"},
        {Close::Refused, "no server answers the closing upload"},
        {Close::Cut_Off, "the closing upload is cut off"},
    };
    const Settings_Class stock = Settings;
    for (const Standing &at : standing)
        for (const auto &[close, close_name] : closes) {
            SCOPED_TRACE(std::string(at.name) + ", " + close_name);
            Usage_Log::Instance().Log_FTP_Close();
            Usage_Log::Instance().Reset();
            Settings = stock;
            retry.stop();
            QFile::remove(Local_Log());
            // The address is known from an earlier upload.
            done.reset();
            ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));
            ASSERT_TRUE(Wait_Done());
            ASSERT_FALSE(FTP_Services.Client_IP.isEmpty());
            QFile::remove(users);
            ASSERT_TRUE(Write_All(users, "the user's own lines\r\n"));
            ASSERT_TRUE(at.make(Local_Log()));
            std::optional<Test_Peer> silent;
            if (close == Close::Refused)
                Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:1");
            if (close == Close::Cut_Off) {
                silent.emplace(QStringList{QStringLiteral("silent")});
                Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(silent->Port());
            }
            const Warnings_Capture capture;
            QStringList &warnings = capture.Warnings();
            // As the main window closes: its retry timer stopped, the closing line, the files
            // deleted when no upload starts, and the wait cut short.
            retry.stop();
            done.reset();
            if (!Usage_Log::Instance().Log_Event(3, QString())) {
                Usage_Log::Instance().Log_Files_Remove();
            } else if (close == Close::Cut_Off) {
                Usage_Log::Instance().Log_FTP_Close();
            } else {
                ASSERT_TRUE(Wait_Done());
            }
            Usage_Log::Instance().Log_FTP_Close();
            Usage_Log::Instance().Log_Files_Remove();
            QCoreApplication::processEvents();
            const QString all = warnings.join(QLatin1Char('\n'));
            EXPECT_TRUE(all.contains(QLatin1String(at.said))) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("not a regular file"))) << all.toStdString();
            EXPECT_EQ(all.count(QStringLiteral("never written")), 1) << all.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("1 line of the usage log was never written to ") + Local_Log()))
                << all.toStdString();
            QFile::remove(Local_Log());
        }
}

// The FTP server down while a link stands at the usage log: the retries give up and their lines go
// with the log files, then the close loses its own line. How many lines were never written is said
// once for the run, at the close, not once at each loss.
TEST_F(UsageLogUpload, LinesLostByAGivenUpUploadAndByTheCloseAreSaidOnce)
{
    ASSERT_TRUE(Usage_Log::Instance().Log_Event(2, QString()));   // the address is known
    ASSERT_TRUE(Wait_Done());
    ASSERT_TRUE(*done);
    const QString users = web_dir.path() + "/notes.txt";
    ASSERT_TRUE(Write_All(users, "the user's own lines\r\n"));
    ASSERT_TRUE(QFile::link(users, Local_Log()));
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:1");   // nothing answers
    const Warnings_Capture capture;
    QStringList &warnings = capture.Warnings();
    done.reset();
    if (Usage_Log::Instance().Log_Event(9, QStringLiteral("Forum"))) {
        ASSERT_TRUE(Wait_Done());
    }
    ASSERT_TRUE(retry.isActive());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        done.reset();
        Usage_Log::Instance().Log_Upload_Timer();
        ASSERT_TRUE(Wait_Done());
        EXPECT_FALSE(*done);
    }
    EXPECT_FALSE(retry.isActive()) << "the upload gave up";
    // The close, as the main window makes it.
    done.reset();
    if (!Usage_Log::Instance().Log_Event(3, QString())) {
        Usage_Log::Instance().Log_Files_Remove();
    } else {
        ASSERT_TRUE(Wait_Done());
    }
    Usage_Log::Instance().Log_FTP_Close();
    Usage_Log::Instance().Log_Files_Remove();
    QCoreApplication::processEvents();
    const QString all = warnings.join(QLatin1Char('\n'));
    EXPECT_EQ(all.count(QStringLiteral("never written")), 1) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("2 lines of the usage log were never written to ") + Local_Log()))
        << all.toStdString();
    EXPECT_EQ(Read_All(users), QByteArray("the user's own lines\r\n"));
    QFile::remove(Local_Log());
}

} // namespace
