// A correction-curve key move on the line: after the quiet time one parameter block with ID 85 and
// one injector-tables write (command 200), in which only the moved point's factor changed.
#include "tab_rpm_line_fixture.h"

#include "calibration/fac_curves_page.h"
#include "mainwindow/calibration_window_interface.h"

namespace {

using FacCurvesOnTheLine = Calibration_On_The_Line;

TEST_P(FacCurvesOnTheLine, KeyMoveSendsParameter85AndTheCurvesOnce)
{
    Connect();
    QByteArray before;
    sim.with_controller([&](sim::Sim_Controller &c) { before = c.curves(); });
    ASSERT_EQ(before.size(), 128);
    // The connect script read the curves: curve 3's point 2 holds the controller's factor.
    ASSERT_EQ(DATA_Factor_To_Raw(FAC_Factor(3, 2)), quint8(before[64 + 4 * 2 + 2]));

    const int from = sim.frame_count();
    FAC_Diagram.Current_Curve = 3;
    Calibration_Hot_Keys().FAC_Point_Key_Select('2');
    Calibration_Hot_Keys().FAC_Point_Key_Move(38); // up
    Calibration_Hot_Keys().FAC_Point_Key_Move(38);
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(2);

    const std::vector<QByteArray> blocks = Requests(50, from);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(quint8(blocks[0][2]), 85);
    EXPECT_EQ(Requests(200, from).size(), 1u);
    QByteArray after;
    sim.with_controller([&](sim::Sim_Controller &c) { after = c.curves(); });
    for (int curve = 0; curve < 4; ++curve)
        for (int p = 0; p < 8; ++p) {
            const int at = 32 * curve + 4 * p + 2;
            if (curve == 2 && p == 2)
                EXPECT_EQ(quint8(after[at]), DATA_Factor_To_Raw(FAC_Factor(3, 2)));
            else
                EXPECT_EQ(after[at], before[at]) << "curve " << curve + 1 << " point " << p;
        }
    EXPECT_GT(quint8(after[64 + 4 * 2 + 2]), quint8(before[64 + 4 * 2 + 2]));
}

INSTANTIATE_TEST_SUITE_P(Families, FacCurvesOnTheLine, ::testing::Values(385, 687));

} // namespace
