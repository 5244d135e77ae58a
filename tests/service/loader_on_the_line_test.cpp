// The firmware loader on the line: the program's link and port on a pseudo-terminal against the
// simulator in its bootloader mode, with the real loader behind the service interface.
#include "service/loader_exchange.h"
#include "service/loader_restore.h"
#include "service/service_implementation.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "core/lng.h"
#include "core/msg.h"
#include "link/link_engine.h"
#include "link/scripts.h"
#include "firmware_fixture.h"
#include "link/engine_test_util.h"
#include "support/car_file_write_key.h"
#include "support/fake_link_window.h"
#include "support/pty_pair.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class Loader_On_The_Line : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    int family = 0;
    QByteArray file;
    int file_records = 0;
    QString path;
    QString old_config_dir;

    void SetUp() override
    {
        engine_test::Line_Reset();
        Service_Register_All();
                ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        Loader_Family_Table();
        for (int i = 1; i <= Loader_Family_Count; ++i)
            if (Loader_Family[size_t(i)].Cylinder_Variants)
                family = i;
        file = fixture::Family_Byte(family) + fixture::Info(family, "BVflux6", "2020.03.14", "5.80");
        for (int i = 0; i < 6; ++i)
            file += fixture::Plain(fixture::Bytes(40, i)) + fixture::Scrambled(family, fixture::Bytes(30, 2 * i))
                    + fixture::Short(fixture::Bytes(i));
        file_records = 1 + 6 * 3;
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("flux6_580.hex"));
        ASSERT_TRUE(fixture::Write(path, file));
        old_config_dir = Config_Dir;
        Config_Dir = dir.path();
        Loader_State = Loader_State_Class{};
        Loader_View_Set(nullptr);
    }
    void TearDown() override
    {
        writes.Check_And_Restart();
        line.Close();
        Loader_Window_Open_Set(false);
        Config_Dir = old_config_dir;
        engine_test::Engine_Reset();
    }

    sim::Sim_Firmware Boot_Firmware() const
    {
        sim::Sim_Firmware fw;
        fw.version = 578;
        fw.name = QStringLiteral("BVflux6");
        fw.boot_mode = true;
        fw.boot_file = file;
        fw.boot_family = char(Loader_Family[size_t(family)].Letter);
        fw.boot_version = 12;
        return fw;
    }

    // The window is open: the link's port opens and the loader connects.
    void Open(const sim::Sim_Firmware &fw)
    {
        Loader_Window_Open_Set(true);
        writes.Check_And_Restart();
        ASSERT_TRUE(line.Open(fw)) << sim.error().toStdString();
        ASSERT_TRUE(Wait_Until([] { return Loader_State.Loader_Connected; }, Link_Timeout, "bootloader connected"));
    }


    Sim_Line line;
    Controller_Sim &sim = line.sim;
    // Every write frame the simulator received falls under a user action the test marked (the Load)
    // or is the car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
};

sim::Sim_Boot_State Boot_State(Controller_Sim &sim)
{
    sim::Sim_Boot_State state;
    sim.with_controller([&state](sim::Sim_Controller &c) { state = c.boot_state(); });
    return state;
}

TEST_F(Loader_On_The_Line, LoadsTheFileAndTheControllerReturnsWithItsVersionAndConfiguration)
{
    // The car file saved before the load.
    Config_Object.Inject_Num = 6;
    Loader_CFG_Name = QStringLiteral("car.cfg");
    ASSERT_EQ(CFG_File_Write_All(Config_Dir + QStringLiteral("/car.cfg"), Car_Files.Data, {}), Car_File_Result::Done);
    Open(Boot_Firmware());
    // The application is silent while the bootloader runs.
    EXPECT_FALSE(Link_Connected);
    writes.Action("Load", sim_writes::Boot_Writes());
    ASSERT_TRUE(Loader_Load_Start(path));
    ASSERT_TRUE(Wait_Until([] { return Loader_State.Transfer_Complete; }, Link_Timeout * 2, "transfer complete"));
    const sim::Sim_Boot_State boot = Boot_State(sim);
    EXPECT_EQ(boot.image, file);
    EXPECT_EQ(boot.mismatches, 0);
    EXPECT_EQ(boot.loads_complete, 1);
    EXPECT_EQ(boot.info.mid(30, 4), QByteArray("5.80")) << boot.info.toHex().toStdString();
    // The controller runs the file's firmware; the link connects to it.
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                           "connected to the new firmware"));
    EXPECT_EQ(FW_Ident.FW_Version_Number, 580);
    EXPECT_EQ(sim.firmware().version, 580);
    // The restore: the saved configuration is written back to the controller.
    const int from = sim.frame_count();
    writes.Action("the configuration restored", sim_writes::Configuration_Writes());
    Loader_Restore_Queue();
    ASSERT_GE(sim.wait_for_command(50, 8000, from), 0) << "no parameter block written";
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("car.cfg"));
}

TEST_F(Loader_On_The_Line, WithheldReplyRestartsTheTransferFromTheStart)
{
    sim::Sim_Firmware fw = Boot_Firmware();
    fw.boot_withhold = {3};
    Open(fw);
    const int connects = Boot_State(sim).connects;
    writes.Action("Load", sim_writes::Boot_Writes());
    ASSERT_TRUE(Loader_Load_Start(path));
    ASSERT_TRUE(Wait_Until([] { return Loader_State.Transfer_Complete || Loader_State.Transfer_Abandoned; },
                           Link_Timeout * 2, "transfer ended"));
    EXPECT_TRUE(Loader_State.Transfer_Complete);
    const sim::Sim_Boot_State boot = Boot_State(sim);
    EXPECT_EQ(boot.connects, connects + 2) << "the connect that starts the load and the one that restarts it";
    EXPECT_EQ(boot.data_frames, 3 + file_records);
    EXPECT_EQ(boot.image, file);
    EXPECT_EQ(boot.loads_complete, 1);
}

TEST_F(Loader_On_The_Line, PowerLossAbandonsTheTransferUntilAGoodLoad)
{
    sim::Sim_Firmware fw = Boot_Firmware();
    fw.boot_power_loss = 5;
    Open(fw);
    writes.Action("Load", sim_writes::Boot_Writes());
    ASSERT_TRUE(Loader_Load_Start(path));
    ASSERT_TRUE(Wait_Until([] { return Loader_State.Transfer_Abandoned || Loader_State.Transfer_Complete; },
                           Link_Timeout * 2, "transfer ended"));
    EXPECT_TRUE(Loader_State.Transfer_Abandoned);
    EXPECT_FALSE(Loader_State.Transfer_Complete);
    EXPECT_FALSE(Loader_State.Loader_File_Open);
    EXPECT_EQ(Boot_State(sim).loads_complete, 0);
    EXPECT_EQ(sim.firmware().version, 578) << "no valid application";
    // The bootloader answers the next connect frame; a second load runs to its end.
    ASSERT_TRUE(Wait_Until([] { return Loader_State.Loader_Connected; }, Link_Timeout, "bootloader connected again"));
    writes.Action("Load", sim_writes::Boot_Writes());
    ASSERT_TRUE(Loader_Load_Start(path));
    ASSERT_TRUE(Wait_Until([] { return Loader_State.Transfer_Complete; }, Link_Timeout * 2, "transfer complete"));
    EXPECT_FALSE(Loader_State.Transfer_Abandoned);
    EXPECT_EQ(Boot_State(sim).image, file);
    EXPECT_EQ(Boot_State(sim).loads_complete, 1);
    EXPECT_EQ(Boot_State(sim).power_losses, 1);
}

// The configuration a Load saves and restores is the one read from the controller being loaded, in
// this link: one read before the link to it was lost belongs to no controller that answers after.
// A controller read whole, then switched to its bootloader with the link up, is saved and restored;
// read whole, then silent until the link is lost, and another answering only its bootloader on the
// same line: Load saves nothing, says that no configuration was read, and no restore follows.
TEST_F(Loader_On_The_Line, ALoadAfterTheLinkWasLostSavesAndRestoresNothingOfTheControllerReadBefore)
{
    const QString not_read = LNG_Text(QStringLiteral("MSG_Loader_CFG_Not_Read"));
    ASSERT_FALSE(not_read.isEmpty());
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the link lost, another controller's bootloader" : "the controller read switched to its bootloader");
        line.Close();
        Link_State_Reset();
        Loader_Window_Open_Set(false);
        QDir(Car_File_Dir()).removeRecursively();
        QDir().mkpath(Car_File_Dir());
        Settings.CFG_File_Name = QStringLiteral("car.cfg");
        sim::Sim_Firmware application;
        application.version = 687;
        writes.Check_And_Restart();
        ASSERT_TRUE(line.Open(application)) << sim.error().toStdString();
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                               "the controller read"));
        ASSERT_TRUE(Scripts_State.Config_Read_Whole);
        if (lost) {
            sim.set_silent(true);
            ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "the link lost"));
        }
        sim.reset(Boot_Firmware());
        sim.set_silent(false);
        // The loader window shows.
        Loader_Window_Open_Set(true);
        RxTx_On_Disconnected();
        Loader_Link_Lost();
        ASSERT_TRUE(Wait_Until([] { return Loader_State.Loader_Connected; }, Link_Timeout, "bootloader connected"));
        MSG_Close();
        writes.Action("Load: the configuration saved before the firmware goes", {});
        Loader_Configuration_Save();
        const QStringList written = QDir(Car_File_Dir()).entryList({QStringLiteral("*.cfg")}, QDir::Files);
        if (lost) {
            EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(Loader_Restore_Due()) << "the earlier car would be restored into this controller";
            EXPECT_TRUE(MSG_Text_Fill().contains(not_read)) << MSG_Text_Fill().toStdString();
        } else {
            EXPECT_TRUE(written.contains(QStringLiteral("Temp.cfg"))) << written.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(Loader_Restore_Due());
        }
    }
}

} // namespace
