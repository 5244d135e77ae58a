// A whole session on the line with nobody editing anything: the program's main window against the
// simulator with "Send_Immediately" on, connected, R, the link lost and the controller identified
// and read again, every main page and every configuration page visited. The controller is asked
// to change nothing: no write frame reaches the simulator.
#include "variants/car_file_line_fixture.h"

#include "config/cfg_control_table.h"
#include "config/cfg_handlers_connect.h"
#include "config/cfg_page_controls.h"
#include "config/config_implementation.h"
#include "core_ui/spin_edit_float.h"
#include "link/model_test_util.h"
#include "mainwindow/hot_keys.h"
#include "link/param_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <random>
#include <memory>
#include <set>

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

class ChangesOfALostLink : public IdleSessionOnTheLine
{
protected:
    // The link lost and the controller identified and read again; `lost` runs once the link is lost.
    void Lost_And_Read_Again(const std::function<void()> &lost = {})
    {
        sim.set_silent(true);
        ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "the link lost"));
        if (lost)
            lost();
        const int from = sim.frame_count();
        sim.set_silent(false);
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; },
                               2 * Link_Timeout, "identified and read again"));
        ASSERT_GE(sim.wait_for_command(36, 100, from), 0) << "the parameter block read again";
        Idle_Polls();
    }
    // The parameter IDs of the parameter writes from position `from` of the log.
    std::set<int> Params_Sent(int from) const
    {
        std::set<int> sent;
        for (const QByteArray &frame : Requests(50, from))
            for (int i = 2; i + 2 < frame.size(); i += 3)
                sent.insert(quint8(frame[i]));
        return sent;
    }
};

// Changes meant for the controller of a link that is lost are not sent to the controller identified
// and read after it: neither changes still waiting for their quiet time (the curves, a temperature)
// nor the parameters a send had queued when the link ended. A change on the new link goes alone.
TEST_P(ChangesOfALostLink, AreNotSentAfterTheNextRead)
{
    const model_test::Shipped_Temp_Tables tables;
    Settings.CFG_File_Path = Config_Dir;
    Settings.CFG_File_Name = QStringLiteral("QV000031.cfg");
    Settings.Send_Immediately = true;
    QTimer *quiet_time = CFG_Timer_Transmit();
    const int quiet_ms = quiet_time->interval();
    const std::unique_ptr<QTimer, void (*)(QTimer *)> restore(quiet_time, [](QTimer *t) { t->setInterval(700); });
    // The pages' change handlers, as the program's first page view connects them.
    CFG_Handlers_Connect();
    Connect();

    // The curves and a temperature changed; the line falls silent while they wait for their quiet
    // time, which is run out once the link is lost.
    writes.Action("the curves and a temperature changed on a link then lost", {50, 192, 200});
    quiet_time->setInterval(60000);
    sim.set_silent(true);
    CFG_Param_Changed(32);
    CFG_Param_Changed(65);
    ASSERT_TRUE(quiet_time->isActive());
    writes.Idle("the link lost and the controller read again");
    int from = sim.frame_count();
    ASSERT_NO_FATAL_FAILURE(Lost_And_Read_Again([&] {
        quiet_time->setInterval(quiet_ms);
        if (quiet_time->isActive())
            Timer_TransmitCFGTimer();
    }));
    EXPECT_EQ(Requests(200, from).size(), 0u) << "the curves changed on the lost link went to the controller read again";
    EXPECT_EQ(Params_Sent(from).count(65), 0u) << "a change of the lost link went to the controller read again";
    EXPECT_FALSE(CFG_Controls_Greyed_For_Sending() && !CFG_Timer_Enabled()->isActive());

    // A temperature changed and queued to go when the line falls silent: its send ends with the link.
    writes.Action("a temperature changed on a link then lost", {50});
    sim.set_silent(true);
    CFG_Param_Changed(65);
    Timer_TransmitCFGTimer();
    ASSERT_EQ(CFG_Send_Queue.Count, 1);
    writes.Idle("the link lost and the controller read again");
    from = sim.frame_count();
    ASSERT_NO_FATAL_FAILURE(Lost_And_Read_Again());

    // A change on the new link goes with what travels with it, and nothing of the lost link. The
    // controller holds no car number (the sends that would have given it one ended with the link):
    // the first write gives the car the number of its file, once, before the parameter.
    ASSERT_EQ(Held_By([](sim::Sim_Controller &c) { return c.car_id(); }), QByteArray(8, char(0xFF)));
    writes.Action("the RPM filter changed on the new link, the car without a number", {45, 50});
    const int edit_from = sim.frame_count();
    CFG_Param_Changed(129);
    ASSERT_GE(sim.wait_for_command(50, 6000, edit_from), 0) << "the change not sent";
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0 && CFG_Send_Queue.Count == 0; }, Link_Timeout, "sent"));
    Idle_Polls();
    EXPECT_EQ(Requests(45, edit_from).size(), 1u);
    const QByteArray number = Config_Object.Car_Number.toLatin1();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(Held_By([](sim::Sim_Controller &c) { return c.car_id(); }).left(number.size()), number);

    EXPECT_TRUE(writes.All_Accounted_For());
    const std::set<int> sent = Params_Sent(from);
    EXPECT_EQ(sent.count(65), 0u) << "a change queued on the lost link went to the controller read again";
    EXPECT_EQ(sent.count(129), 1u);

    // The link lost again and the car, which holds its number now, read again: each change of a
    // control (the RPM filter and others drawn among the level's edits, boxes and lists that send
    // their own parameter) writes its parameter alone, no car ID, and the car keeps its number. (On
    // one level the car holds a number with a dot, as another program may have written it.)
    if (GetParam() % 2)
        sim.with_controller([](sim::Sim_Controller &c) { c.set_car_id("AB.12"); });
    const QByteArray held = Held_By([](sim::Sim_Controller &c) { return c.car_id(); });
    writes.Idle("the link lost and the controller, holding its number, read again");
    const int replies = Settings.Reply_Number;
    Settings.Reply_Number = 1; // lost at the first reply missed
    ASSERT_NO_FATAL_FAILURE(Lost_And_Read_Again([replies] { Settings.Reply_Number = replies; }));
    // (The quiet time and the re-enabling after a send cut short: the walk waits for neither.)
    quiet_time->setInterval(100);
    QTimer *enabled_time = CFG_Timer_Enabled();
    const std::unique_ptr<QTimer, void (*)(QTimer *)> enabled_restore(enabled_time, [](QTimer *t) { t->setInterval(1000); });
    enabled_time->setInterval(100);
    // The rows whose change sends their own parameter, usable on this level: the RPM filter and a
    // few drawn among the others.
    std::vector<const CFG_Control_Row *> rows;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        QWidget *w = CFG_Row_Widget(row);
        const bool kind = qobject_cast<TSpinEditFloat *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w);
        // (The filter's handler of its own sends its parameter.)
        const bool own = std::string(row.Name) == "EditFloat_CFG_FilterRPM"
                         || (!row.Special_Handler && !row.Sent_By && row.Send == CFG_Send::Plain);
        if (!kind || !w->isEnabled() || !own || row.Param_ID < 65 || (row.Feature && !row.Feature()))
            continue;
        rows.push_back(&row);
    }
    std::mt19937 random(unsigned(GetParam()) * 7919u);
    std::shuffle(rows.begin(), rows.end(), random);
    const auto filter = std::find_if(rows.begin(), rows.end(),
                                     [](const CFG_Control_Row *r) { return std::string(r->Name) == "EditFloat_CFG_FilterRPM"; });
    ASSERT_NE(filter, rows.end());
    std::iter_swap(rows.begin(), filter);
    rows.resize(std::min<size_t>(rows.size(), 5));

    for (const CFG_Control_Row *row : rows) {
        SCOPED_TRACE(std::string("level ") + std::to_string(GetParam()) + ", " + row->Name);
        QWidget *w = CFG_Row_Widget(*row);
        // Not greyed by the send before it any more.
        ASSERT_TRUE(Wait_Until([w] { return w->isEnabled() && !CFG_Controls_Greyed_For_Sending(); }, Link_Timeout,
                               "the control usable again"));
        writes.Action(std::string("a change of ") + row->Name, {50});
        const int change_from = sim.frame_count();
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w)) {
            const int up = edit->SPF_Clamp_To_Set(edit->Position() + int(edit->Increment));
            edit->Set_Position(up != edit->Position() ? up : edit->SPF_Clamp_To_Set(edit->Position() - int(edit->Increment)));
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            box->click();
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            if (list->count() < 2)
                continue;
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
            emit list->textActivated(list->currentText());
        }
        ASSERT_GE(sim.wait_for_command(50, 6000, change_from), 0) << "the change not sent";
        ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0 && CFG_Send_Queue.Count == 0; }, Link_Timeout,
                               "sent"));
        ASSERT_NO_FATAL_FAILURE(Wait_Polls(1));
        writes.Idle(std::string("after the change of ") + row->Name);
        EXPECT_EQ(Requests(45, change_from).size(), 0u) << "a car ID written, the car holding its number";
        EXPECT_EQ(Params_Sent(change_from).count(row->Param_ID), 1u) << "the parameter not sent";
    }
    EXPECT_TRUE(writes.All_Accounted_For());
    EXPECT_EQ(Held_By([](sim::Sim_Controller &c) { return c.car_id(); }), held);
}

INSTANTIATE_TEST_SUITE_P(Firmware, IdleSessionOnTheLine, ::testing::Values(687, 686, 387, 362));
INSTANTIATE_TEST_SUITE_P(Firmware, ChangesOfALostLink, ::testing::Values(687, 362));

} // namespace
