// A whole session on the line with nobody editing anything: the program's main window against the
// simulator with "Send_Immediately" on, connected, R, the link lost and the controller identified
// and read again, every main page and every configuration page visited. The controller is asked
// to change nothing: no write frame reaches the simulator.
#include "variants/car_file_line_fixture.h"

#include "config/config_implementation.h"
#include "link/model_test_util.h"
#include "mainwindow/hot_keys.h"
#include "support/sim_writes.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class IdleSessionOnTheLine : public Car_File_On_The_Line
{
protected:
    // The row of a hot key run as a key press runs it.
    static void Key(std::uint16_t key)
    {
        const Hot_Key_Row *row = Hot_Key_Find(key);
        ASSERT_NE(row, nullptr) << key;
        row->Routine(key, row->Argument);
        QCoreApplication::processEvents();
    }
    // Long enough for anything a fill or a timer would have sent: the quiet time before a change
    // goes (0.7 s), the poll's idle word that takes it and the send.
    void Idle_Polls()
    {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 1500)
            ASSERT_NO_FATAL_FAILURE(Wait_Polls(1));
    }
};

TEST_P(IdleSessionOnTheLine, NothingIsWrittenWithoutAUserAction)
{
    const model_test::Shipped_Temp_Tables tables;
    Settings.CFG_File_Path = Config_Dir;
    Settings.CFG_File_Name = QStringLiteral("QV000031.cfg");
    Settings.Send_Immediately = true;
    Connect();
    sim_writes::Ledger writes(sim, 0);
    Idle_Polls();

    // R: the whole configuration read again.
    writes.Action("R", {});
    int from = sim.frame_count();
    Key(82);
    ASSERT_GE(sim.wait_for_command(36, 6000, from), 0) << "R read nothing";
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "the read done"));
    writes.Idle("after R");
    Idle_Polls();

    // The link lost and the controller identified and read again.
    writes.Idle("the link lost and the controller read again");
    sim.set_silent(true);
    ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "the link lost"));
    from = sim.frame_count();
    sim.set_silent(false);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, 2 * Link_Timeout,
                           "identified and read again"));
    ASSERT_GE(sim.wait_for_command(36, 100, from), 0) << "the parameter block read again";
    Idle_Polls();

    // Every main page (the menu's items F1..F6 trigger) and every configuration page.
    writes.Idle("the pages visited");
    for (QAction *view : {form->Menu_View_CLB, form->Menu_View_CFG, form->Menu_View_TAB, form->Menu_View_OSC,
                          form->Menu_View_ERR, form->Menu_View_OBD}) {
        view->trigger();
        QCoreApplication::processEvents();
    }
    form->Menu_View_CFG->trigger();
    for (std::int16_t page = 1; page <= 10; ++page) {
        Config_Commands_Instance().CFG_Page_Show(page);
        QCoreApplication::processEvents();
    }
    form->Menu_View_CLB->trigger();
    Idle_Polls();

    EXPECT_TRUE(writes.All_Accounted_For());
}

INSTANTIATE_TEST_SUITE_P(Firmware, IdleSessionOnTheLine, ::testing::Values(687, 686, 387, 362));

} // namespace
