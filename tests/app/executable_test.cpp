// The built program from outside: started offscreen in a temporary home with a copy of the program
// folder as its working directory, closed by SIGTERM or by a newer copy, it leaves its settings file.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include "app/single_instance.h"
#include "program_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

class Program_From_Outside : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the program first: " << program.toStdString();
    }
    void TearDown() override
    {
        for (QProcess *p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
            delete p;
        }
    }

    QProcess *Start(const QString &executable = Program_Path(), const QString &working_dir = Program_Folder())
    {
        auto *p = new QProcess;
        started << p;
        Start_Program(*p, home, executable, working_dir);
        return p;
    }
    // Running with its start-up done: its data folder exists and its message loop, entered after
    // the main window is shown, serves the single-instance name (a line longer than any command
    // is dropped with the connection).
    bool Wait_Running(QProcess *p, const QString &data = QString(), const QString &name = QStringLiteral("ORVIX 5"))
    {
        if (!p->waitForStarted(5000))
            return false;
        const QString config = (data.isEmpty() ? data_dir : data) + QStringLiteral("/Config");
        if (!Wait_Until([&] { return QFileInfo(config).isDir() || p->state() != QProcess::Running; }, Process_Timeout,
                        "data folder"))
            return false;
        const QByteArray own_home = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const QString server = Instance_Server_Name(name);
        qputenv("HOME", own_home);
        QLocalSocket socket;
        bool sent = false;
        const bool served = Wait_Until([&] {
            if (p->state() != QProcess::Running)
                return true;
            if (!sent) {
                socket.connectToServer(server);
                if (!socket.waitForConnected(100))
                    return false;
                socket.write(QByteArray(65, 'x'));
                sent = socket.waitForBytesWritten(1000);
                return false;
            }
            return socket.state() == QLocalSocket::UnconnectedState;
        }, Process_Timeout, "program's message loop");
        return served && p->state() == QProcess::Running;
    }

    Temp_Home home;
    const QString program = Program_Path();
    const QString data_dir = Program_Data_Dir(home);
    const QString settings_file = Program_Settings_File(home);
    QList<QProcess *> started;
};

TEST_F(Program_From_Outside, SigtermWritesTheSettingsFileInTheParameterFileFormat)
{
    QProcess *p = Start();
    ASSERT_TRUE(Wait_Running(p));
    EXPECT_FALSE(QFileInfo::exists(settings_file));
    QElapsedTimer t;
    t.start();
    p->terminate(); // SIGTERM
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_GE(t.elapsed(), 1000); // the shutdown wait ran

    QFile f(settings_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << settings_file.toStdString();
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    ASSERT_GT(lines.size(), 80);
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        ASSERT_TRUE(line.endsWith(" {}")) << line.constData();
        ASSERT_GE(line.size(), 29 + 3) << line.constData();
        EXPECT_EQ(line.at(28), ' ') << line.constData(); // the key column is 29 characters
    }
    EXPECT_EQ(lines.first(), QByteArray("LOGO_ON                      True {}\r"));
    EXPECT_TRUE(bytes.contains("\r\nDELAY_ANSWER                 60 {}\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nFULL_SCREEN                  True {}\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nLANGUAGE                     English {}\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nGEN_Expert                    {}\r\n"));
}

TEST_F(Program_From_Outside, SecondCopyClosesTheFirstAndRunsOn)
{
    QProcess *first = Start();
    ASSERT_TRUE(Wait_Running(first));
    QProcess *second = Start();
    ASSERT_TRUE(second->waitForStarted(5000));
    // The first copy runs its own close request (about 1.1 s of shutdown).
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(settings_file));
    EXPECT_EQ(second->state(), QProcess::Running) << "the second copy runs on";

    QFile::remove(settings_file);
    second->terminate();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(settings_file));
}

TEST_F(Program_From_Outside, CopyUnderAnotherNameKeepsItsOwnDataFolderAndInstance)
{
    // A private label: the program started by another name ("Acme.5" gives the name Acme) from a
    // program folder of its own, beside a running stock copy that it leaves alone.
    QProcess *stock = Start();
    ASSERT_TRUE(Wait_Running(stock));
    const QString folder = home.path() + QStringLiteral("/Labels/Acme");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(program, folder + QStringLiteral("/Acme.5")));
    QProcess *label = Start(folder + QStringLiteral("/Acme.5"), folder);
    const QString label_data = home.documents() + QStringLiteral("/Labels/Acme");
    ASSERT_TRUE(Wait_Running(label, label_data, QStringLiteral("Acme")));
    EXPECT_EQ(stock->state(), QProcess::Running);
    label->terminate();
    ASSERT_TRUE(label->waitForFinished(10000));
    EXPECT_EQ(label->exitCode(), 0);
    EXPECT_TRUE(QFileInfo(label_data + QStringLiteral("/Acme.ini")).isFile());
    EXPECT_FALSE(QFileInfo::exists(settings_file)); // the stock copy still runs
    stock->terminate();
    ASSERT_TRUE(stock->waitForFinished(10000));
    EXPECT_TRUE(QFileInfo::exists(settings_file));
}

} // namespace
