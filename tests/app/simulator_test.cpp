// The main road from outside: the built program, started offscreen in a temporary home with the
// settings' Port_Name pointing at the controller simulator's pseudo-terminal, finds the controller,
// wakes and identifies it, reads its configuration and then polls its live data for as long as it
// runs. What the program did is read from the simulator's frame log and from the settings file it
// leaves at shutdown.

#include "controller-sim/controller_sim.h"
#include "controller-sim/sim_protocol.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include "support/sim_writes.h"
#include "support/wait_until.h"
#include "program_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr quint8 Address_App = 0x1A;
constexpr quint8 Cmd_Ident_Block = 48;
constexpr quint8 Cmd_Status = 35;
constexpr quint8 Cmd_Service_Timer_Read = 59;
constexpr quint8 Cmd_Param_Block_Read = 36;
constexpr quint8 Cmd_Car_ID_Write = 45;
constexpr quint8 Cmd_Length_Announce = 49;
constexpr quint8 Cmd_Params_Write = 50;

struct Road_Case
{
    const char *name;
    int version;
    bool reads_service_timer; // the small family from 3.60 has the service timer
};

class Program_On_Simulator : public ::testing::TestWithParam<Road_Case>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build the program first: " << program.toStdString();

        ASSERT_TRUE(sim.start(GetParam().version)) << sim.error().toStdString();
        // The simulated sensors read in the program's own temperature scale.
        QVector<qint16> table;
        if (sim::Temperature_Model::Load_Table(QStringLiteral(ORVIX_PROGRAM_DIR) + QStringLiteral("/ORVIX 5.dat"), table))
            sim.with_controller([&](sim::Sim_Controller &c) {
                for (auto &t : c.temperature)
                    t.set_table(table);
                c.reset(c.firmware());
            });

        // The settings file as tools/simulate leaves it: only Port_Name, the key padded to 29.
        ASSERT_TRUE(QDir().mkpath(data_dir));
        QSaveFile f(settings_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1%2 {}\r\n").arg(QStringLiteral("Port_Name"), -29).arg(sim.slave_path()).toLatin1());
        ASSERT_TRUE(f.commit());
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        // Nobody used the program: every write it sent is the car ID of a new car, or there is none.
        EXPECT_TRUE(sim_writes::Ledger(sim, 0).All_Accounted_For());
        sim.stop();
    }

    void Start() { Start_Program(process, home); }

    // Positions in the log of valid application requests of a command.
    QList<int> Requests(const QList<Sim_Frame> &log, quint8 command, int from = 0) const
    {
        QList<int> at;
        for (int i = from; i < log.size(); ++i)
            if (log[i].sum_ok && log[i].address() == Address_App && log[i].command() == command)
                at << i;
        return at;
    }

    Temp_Home home;
    const QString program = Program_Path();
    const QString data_dir = Program_Data_Dir(home);
    const QString settings_file = Program_Settings_File(home);
    Controller_Sim sim;
    QProcess process;
};

TEST_P(Program_On_Simulator, IdentifiesReadsTheConfigurationAndPollsTheStatusSteadily)
{
    Start();
    ASSERT_TRUE(process.waitForStarted(5000));

    // Identification: the identify frame, then the identification block.
    const int ident = sim.wait_for_command(Cmd_Ident_Block, 8000);
    ASSERT_GE(ident, 0) << "the program never asked for the identification block";
    // The configuration is read and the link settles into polling: status requests in a steady
    // stream, each answered, without a new identification.
    const auto status_after_ident = [&] { return Requests(sim.frames_received(), Cmd_Status, ident + 1).size(); };
    ASSERT_TRUE(Wait_Until([&] { return status_after_ident() >= 10; }, 10000ms, "ten status requests"))
        << "the link did not settle into polling: " << status_after_ident() << " status requests";
    const QList<Sim_Frame> log = sim.frames_received();
    ASSERT_EQ(process.state(), QProcess::Running);

    EXPECT_EQ(Requests(log, Cmd_Ident_Block).size(), 1) << "the controller was identified more than once: the link was lost";
    // The configuration was read after the identification: several other answered requests.
    QSet<quint8> config_commands;
    for (int i = ident + 1; i < log.size(); ++i)
        if (log[i].sum_ok && log[i].address() == Address_App && log[i].command() != Cmd_Status && !log[i].reply.isEmpty())
            config_commands.insert(log[i].command());
    EXPECT_GE(config_commands.size(), 5);
    if (GetParam().reads_service_timer) {
        EXPECT_TRUE(config_commands.contains(Cmd_Service_Timer_Read));
    }

    // Steady polling: five status requests before the last (whose reply may still be on the line)
    // each answered, none more than 600 ms after the one before (the status block takes about
    // 140 ms at 9600 baud).
    const QList<int> status = Requests(log, Cmd_Status, ident + 1);
    for (int k = status.size() - 6; k < status.size() - 1; ++k) {
        EXPECT_FALSE(log[status[k]].reply.isEmpty()) << "status request " << status[k] << " went unanswered";
        EXPECT_LT(log[status[k]].time_us - log[status[k - 1]].time_us, 600000) << "a gap in the polling";
    }
    // Nothing but well-formed frames reached the controller.
    for (const Sim_Frame &f : log)
        EXPECT_TRUE(f.sum_ok && !f.fragment) << "bad frame " << f.request.toHex().constData();

    // Shutdown by SIGTERM while connected: the close waits for the next valid reply, the settings
    // file is written with the port that was used.
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(8000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    QFile f(settings_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Keys are read without regard to letter case.
    const QRegularExpression port_line(QStringLiteral("^Port_Name +(\\S+) \\{\\}\\r?$"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = port_line.match(QString::fromLatin1(text));
    ASSERT_TRUE(m.hasMatch()) << text.left(400).constData();
    EXPECT_EQ(m.captured(1), sim.slave_path());
}

INSTANTIATE_TEST_SUITE_P(Families, Program_On_Simulator,
                         ::testing::Values(Road_Case{"ByteOrderFamily687", 687, false},
                                           Road_Case{"SmallFamily387", 387, true}),
                         [](const ::testing::TestParamInfo<Road_Case> &info) { return std::string(info.param.name); });

// The controller stops answering while connected (a pulled cable): a SIGTERM that comes while the
// link still waits for a reply ends the program within a few seconds, with the settings written.
class Program_Silenced : public Program_On_Simulator
{
};

TEST_P(Program_Silenced, SigtermWhileTheControllerIsSilentEndsTheProgram)
{
    Start();
    ASSERT_TRUE(process.waitForStarted(5000));
    const int ident = sim.wait_for_command(Cmd_Ident_Block, 15000);
    ASSERT_GE(ident, 0) << "the program never asked for the identification block";
    const auto status_after_ident = [&] { return Requests(sim.frames_received(), Cmd_Status, ident + 1).size(); };
    ASSERT_TRUE(Wait_Until([&] { return status_after_ident() >= 3; }, 15000ms, "three status requests"));

    sim.set_silent(true);
    // The first request the controller leaves unanswered: the link now waits for its reply.
    const int heard = int(sim.frames_received().size());
    ASSERT_TRUE(sim.wait_for_frames(heard + 1, 3000)) << "no request after the controller went silent";
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000)) << "the program still runs after SIGTERM";
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    QFile f(settings_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\r\nGEN_Expert ")) << "the settings file is not whole: " << text.right(200).constData();
}

INSTANTIATE_TEST_SUITE_P(Families, Program_Silenced,
                         ::testing::Values(Road_Case{"ByteOrderFamily687", 687, false}),
                         [](const ::testing::TestParamInfo<Road_Case> &info) { return std::string(info.param.name); });

// Left alone after it connects, with "Send_Immediately" on, the program only reads: showing what
// the controller holds (the cylinder count among it) sends nothing back, neither a parameter nor
// the car number.
class Program_Left_Alone : public Program_On_Simulator
{
protected:
    void SetUp() override
    {
        Program_On_Simulator::SetUp();
        QFile f(settings_file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QStringLiteral("%1%2 {}\r\n").arg(QStringLiteral("Send_Immediately"), -29).arg(QStringLiteral("True")).toLatin1());
    }
};

TEST_P(Program_Left_Alone, WritesNothingToTheController)
{
    Start();
    ASSERT_TRUE(process.waitForStarted(5000));
    // Start-up, splash and the connect script come first: slow on a busy machine.
    const int block = sim.wait_for_command(Cmd_Param_Block_Read, 30000);
    ASSERT_GE(block, 0) << "the program never read the parameter block";
    // The connect script ends and the poll runs long enough for a change sent 0.7 s after the fill
    // to have gone out at the poll's idle word.
    const auto status_after_block = [&] { return Requests(sim.frames_received(), Cmd_Status, block + 1).size(); };
    ASSERT_TRUE(Wait_Until([&] { return status_after_block() >= 12; }, 15000ms, "twelve status requests"))
        << status_after_block() << " status requests";
    const QList<Sim_Frame> log = sim.frames_received();
    for (const quint8 write : {Cmd_Length_Announce, Cmd_Params_Write, Cmd_Car_ID_Write})
        EXPECT_TRUE(Requests(log, write).isEmpty()) << "command " << int(write) << " reached the controller";
}

INSTANTIATE_TEST_SUITE_P(Families, Program_Left_Alone,
                         ::testing::Values(Road_Case{"ByteOrderFamily680", 680, false},
                                           Road_Case{"ByteOrderFamily687", 687, false},
                                           Road_Case{"SmallFamily387", 387, true}),
                         [](const ::testing::TestParamInfo<Road_Case> &info) { return std::string(info.param.name); });

} // namespace
