// The calibration curve on the line: a digit and two arrows on page 0 give one curve write
// (command 51) when the quiet time after the last key is over, in which only the moved point's gas
// value differs from the controller's curve.
#include "tab_rpm_line_fixture.h"

#include "calibration/clb_model.h"
#include "calibration/clb_page.h"
#include "mainwindow/calibration_window_interface.h"

#include <QElapsedTimer>

#include <array>

namespace {

using CalibrationCurveOnTheLine = Calibration_On_The_Line;

// Parameter IDs of point i's gas and petrol in a curve write.
int Gas_ID(int i)
{
    return (i < 6 ? 97 + 3 * i : 118 + 3 * (i - 6)) + 1;
}

TEST_P(CalibrationCurveOnTheLine, DigitAndArrowsSendOneCurveWriteAfterTheQuietTime)
{
    Connect();
    Settings.Page_Number = 0;
    std::array<int, 9> gas{}, petrol{};
    sim.with_controller([&](sim::Sim_Controller &c) {
        for (int i = 0; i < 9; ++i) {
            gas[size_t(i)] = c.param(Gas_ID(i));
            petrol[size_t(i)] = c.param(Gas_ID(i) + 1) & 0x7FFF; // bit 7 of the high byte marks the idle point
        }
    });
    // The connect script read the controller's curve.
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(CLB().Points.Gas[size_t(i)], gas[size_t(i)]) << "point " << i;
        ASSERT_EQ(CLB().Points.Petrol[size_t(i)], petrol[size_t(i)]) << "point " << i;
    }

    const int from = sim.frame_count();
    writes.Action("a digit and two arrows on the calibration curve", {51});
    Calibration_Hot_Keys().CLB_Map_Key_Select('3');
    Calibration_Hot_Keys().CLB_Map_Key_Move(38); // up
    Calibration_Hot_Keys().CLB_Map_Key_Move(38);
    QElapsedTimer since_last_key;
    since_last_key.start();
    const std::int32_t moved = CLB().Points.Gas[3];
    EXPECT_GE(moved, gas[3] + 50);
    EXPECT_LE(moved, gas[3] + 150);
    // Nothing while the quiet time (700 ms) runs; the write comes after it.
    EXPECT_TRUE(Holds_For([&] { return Requests(51, from).empty(); }, std::chrono::milliseconds(600),
                          "no curve write within the quiet time"));
    ASSERT_GE(sim.wait_for_command(51, 4000, from), 0) << "the curve was not sent";
    EXPECT_GE(since_last_key.elapsed(), 700);
    Wait_Polls(3);
    writes.Idle("after the curve write");
    EXPECT_EQ(Requests(51, from).size(), 1u) << "one write for the three keys";

    sim.with_controller([&](sim::Sim_Controller &c) {
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(c.param(Gas_ID(i)), i == 3 ? moved : gas[size_t(i)]) << "gas of point " << i;
            EXPECT_EQ(c.param(Gas_ID(i) + 1) & 0x7FFF, petrol[size_t(i)]) << "petrol of point " << i;
        }
    });
    Calibration_Hot_Keys().CLB_Map_Key_Select('3'); // the same digit lets the point go
    EXPECT_EQ(CLB().Diagram.Gas_Selected, -1);
}

INSTANTIATE_TEST_SUITE_P(Families, CalibrationCurveOnTheLine, ::testing::Values(385, 687));

} // namespace
