// The built program from outside: started offscreen in a temporary home with a copy of the program
// folder as its working directory, closed by SIGTERM or by a newer copy, it leaves its settings file.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <unistd.h>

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

    QProcess *Start(const QString &executable = Program_Path(), const QString &working_dir = Program_Folder(),
                    const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        auto *p = new QProcess;
        started << p;
        Start_Program(*p, home, executable, working_dir, adjust);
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
        const QString server = Socket_Path(name);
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

    // The path of the program's single-instance socket under the test's home and runtime folder.
    QString Socket_Path(const QString &name = QStringLiteral("ORVIX 5")) const
    {
        const QByteArray own_home = qgetenv("HOME");
        const QByteArray own_runtime = qgetenv("XDG_RUNTIME_DIR");
        const bool had_runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Program_Runtime_Dir(home)));
        const QString path = Instance_Socket_Path(Instance_Server_Name(name));
        qputenv("HOME", own_home);
        if (had_runtime)
            qputenv("XDG_RUNTIME_DIR", own_runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        return path;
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

// What the program sets in its environment for itself (the display's transport, the session bus
// named as off where none runs) it sets while it has one thread: the C library's readers on other
// threads (the font configuration's at start, the toolkit's) never meet an environment changing
// under them. Every change of the whole run, the toolkit's own included, is recorded with the
// threads running at that moment.
TEST_F(Program_From_Outside, TheEnvironmentChangesOnlyWhileTheProgramHasOneThread)
{
    const QString log = home.path() + QStringLiteral("/environment.log");
    QProcess *p = Start(Program_Path(), Program_Folder(), [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ENV_CHANGE_WATCH));
        env.insert(QStringLiteral("ORVIX_ENV_WATCH_LOG"), log);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // no bus: named as off
        env.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
    });
    ASSERT_TRUE(Wait_Running(p));
    p->terminate();
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 0);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    EXPECT_TRUE(lines.contains("setenv QT_XCB_NO_MITSHM threads=1")) << f.fileName().toStdString();
    EXPECT_TRUE(lines.contains("setenv DBUS_SESSION_BUS_ADDRESS threads=1"));
    for (const QByteArray &line : lines)
        EXPECT_TRUE(line.endsWith(" threads=1")) << line.constData();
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

    // The first copy's end left the name to the second, which still answers on it.
    EXPECT_TRUE(Wait_Running(second));

    QFile::remove(settings_file);
    second->terminate();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(settings_file));
    // The last copy took its socket with it.
    ASSERT_TRUE(Socket_Path().startsWith(Program_Runtime_Dir(home) + QLatin1Char('/')));
    EXPECT_FALSE(QFileInfo::exists(Socket_Path()));
}

TEST_F(Program_From_Outside, AStartThatCannotListenSaysSoAndRuns)
{
    // Neither a runtime folder nor a folder of the user's own can be had: the name of the latter
    // is taken by a file.
    const QString tmp = home.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));
    {
        QFile taken(tmp + QStringLiteral("/orvix-") + QString::number(::geteuid()));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    auto *p = new QProcess;
    started << p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(Program_Folder());
    QByteArray errors;
    p->start(program, QStringList());
    ASSERT_TRUE(p->waitForStarted(5000));
    ASSERT_TRUE(Wait_Until([&] {
        errors += p->readAllStandardError();
        return errors.contains("single-instance socket") || p->state() != QProcess::Running;
    }, Process_Timeout, "the report of the failed listen")) << errors.constData();
    EXPECT_TRUE(errors.contains(QFile::encodeName(tmp))) << errors.constData();
    // It starts all the same.
    ASSERT_TRUE(Wait_Until([&] { return QFileInfo(data_dir + QStringLiteral("/Config")).isDir() || p->state() != QProcess::Running; },
                           Process_Timeout, "data folder"));
    ASSERT_EQ(p->state(), QProcess::Running);
    p->terminate();
    ASSERT_TRUE(p->waitForFinished(10000));
    EXPECT_EQ(p->exitCode(), 0);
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
