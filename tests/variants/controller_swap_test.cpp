// A controller swapped without a restart, in the stock build and in 5.12: the port's name leads to a
// new device (a symbolic link, as the name the system gives the next adapter plugged in) with
// another controller behind it. The program's port and link against two simulator programs started
// in turn under that name, the second before or after the first ends: the second controller is
// identified and its configuration read.
#include "link/engine_test_util.h"

#include "support/fake_link_window.h"
#include "support/sim_program.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"
#include "variants/variants.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#ifdef CONTROLLER_SIM_PROGRAM
namespace {

// The built controller-sim at a fast line under the link `link`, holding firmware `version`.
std::unique_ptr<Sim_Program> Sim_Started(int version, const QString &link)
{
    return std::make_unique<Sim_Program>(QStringList{QStringLiteral("--baud"), QStringLiteral("115200"),
                                                     QStringLiteral("--version"), QString::number(version),
                                                     QStringLiteral("--link"), link});
}

struct Swap
{
    Program_Build build;
    int first, second;  // firmware versions
    bool second_first;  // the second simulator starts before the first ends
};

void PrintTo(const Swap &swap, std::ostream *out)
{
    *out << Program_Build_Identity_Of(swap.build).Option << ": " << swap.first << " to " << swap.second
         << (swap.second_first ? ", the second started first" : ", the second started after");
}

class ControllerSwapOnTheLine : public ::testing::TestWithParam<Swap>
{
protected:
    void SetUp() override
    {
        Variants_Select(GetParam().build);
        engine_test::Line_Reset();
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
        ASSERT_TRUE(dir.isValid());
        link = dir.filePath(QStringLiteral("ttyController"));
    }
    void TearDown() override
    {
        if (port) {
            port->Com_Close();
            ComPort = nullptr;
            port.reset();
        }
        Variants_Select(Program_Build::B5_20);
        engine_test::Engine_Reset();
    }

    // Connected to the controller of `version`, the connect script's reading done.
    static bool Read_From(int version)
    {
        return Wait_Until([version] { return Link_Connected && !Scripts_State.Connect_Script_Running
                                             && FW_Ident.FW_Version_Number == version; },
                          2 * Link_Timeout, "the controller identified and its configuration read");
    }

    QTemporaryDir dir;
    QString link;
    std::unique_ptr<TComPort> port;
};

} // namespace

TEST_P(ControllerSwapOnTheLine, TheControllerSwappedInIsIdentifiedAndRead)
{
    const Swap swap = GetParam();
    auto first = Sim_Started(swap.first, link);
    ASSERT_TRUE(first->device.startsWith(QLatin1String("/dev/"))) << first->Log().toStdString();
    Settings.Port_Name = link;
    port = std::make_unique<TComPort>();
    port->BaudRate = 115200;
    port->Set_Port(link);
    Link_Engine_Init(port.get());
    port->Com_Open();
    ASSERT_TRUE(Read_From(swap.first)) << first->Log().toStdString();

    std::unique_ptr<Sim_Program> second;
    if (swap.second_first)
        second = Sim_Started(swap.second, link);
    first->Stop();
    if (!swap.second_first) {
        ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Reply_Timeout, "the link lost"));
        second = Sim_Started(swap.second, link);
    }
    ASSERT_TRUE(second->device.startsWith(QLatin1String("/dev/"))) << second->Log().toStdString();
    const QString target = QFile::symLinkTarget(link);
    EXPECT_TRUE(Read_From(swap.second)) << "the port's name leads to " << (target.isEmpty() ? std::string("nothing") : target.toStdString())
                                        << ", the second controller on " << second->device.toStdString()
                                        << " was asked:\n" << second->Log().toStdString();
    EXPECT_TRUE(second->Log().contains("parameter block")) << second->Log().toStdString();
    // Nobody asked either controller to change anything: the first read, lost, the second read.
    second->Stop();
    EXPECT_TRUE(sim_writes::Ledger::Idle_Accounted_For(sim_writes::Frames_Of_Log(first->Log()))) << "the first controller";
    EXPECT_TRUE(sim_writes::Ledger::Idle_Accounted_For(sim_writes::Frames_Of_Log(second->Log()))) << "the second controller";
}

INSTANTIATE_TEST_SUITE_P(
    Builds, ControllerSwapOnTheLine,
    ::testing::Values(Swap{Program_Build::B5_20, 362, 387, true}, Swap{Program_Build::B5_20, 387, 362, false},
                      Swap{Program_Build::B5_12, 387, 362, true}, Swap{Program_Build::B5_12, 362, 387, false}),
    [](const ::testing::TestParamInfo<Swap> &info) {
        std::string name = Program_Build_Identity_Of(info.param.build).Option;
        for (char &c : name)
            if (c == '.' || c == '-')
                c = '_';
        return "Build_" + name + "_" + std::to_string(info.param.first) + "_to_" + std::to_string(info.param.second)
               + (info.param.second_first ? "_StartedFirst" : "_StartedAfter");
    });
#endif
