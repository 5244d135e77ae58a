// A correction-curve key move on the line: after the quiet time one parameter block with ID 85 and
// one injector-tables write (command 200), in which only the moved point's factor changed; with the
// fifth curve, its own write (command 192).
#include "tab_rpm_line_fixture.h"

#include "calibration/fac_curves_page.h"
#include "controller-sim/sim_tables.h"
#include "link/codec.h"
#include "link/model_test_util.h"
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

// With Send_Immediately, a moved point of the fifth curve reaches the controller with the move: its
// frame (192) goes with the parameter block and curves 1-4, carrying the new factor. A controller
// without the fifth curve (below level 86, where that frame holds only the small family's RPM
// points) gets no 192 for a moved point.
using CurveMoveOnTheLine = Calibration_On_The_Line;

TEST_P(CurveMoveOnTheLine, SendsTheFifthCurveWhenTheControllerHasOne)
{
    const bool fifth = GetParam() % 100 >= 86;
    const model_test::Shipped_Temp_Tables tables;
    // A fifth curve the diagram holds as the controller gives it: temperatures rising point by point.
    line.prepare = [](sim::Sim_Controller &c) {
        sim::Sim_Tables t;
        t.curve_axis[5] = QByteArray::fromHex("ECE6DCD2C8BEB4AA");
        t.curve[5] = QByteArray::fromHex("868482817F7E7D7C");
        sim::Sim_Tables_Apply(t, c);
    };
    Connect();
    ASSERT_EQ(FW_Level_86(), fifth);
    const int curve = fifth ? 5 : 3, point = 2;
    QByteArray before;
    sim.with_controller([&](sim::Sim_Controller &c) { before = fifth ? c.curve5() : c.curves(); });
    const int at = (fifth ? 0 : 64) + 4 * point + 2; // the point's factor byte in its block
    ASSERT_EQ(DATA_Factor_To_Raw(FAC_Factor(curve, point)), quint8(before[at]));

    const int from = sim.frame_count();
    FAC_Diagram.Current_Curve = curve;
    Calibration_Hot_Keys().FAC_Point_Key_Select('0' + point);
    Calibration_Hot_Keys().FAC_Point_Key_Move(38); // up
    Calibration_Hot_Keys().FAC_Point_Key_Move(38);
    const quint8 moved = DATA_Factor_To_Raw(FAC_Factor(curve, point));
    ASSERT_GT(moved, quint8(before[at]));
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(2);

    EXPECT_EQ(Requests(200, from).size(), 1u);
    const std::vector<QByteArray> sent = Requests(192, from);
    if (!fifth) {
        EXPECT_TRUE(sent.empty()) << "no fifth curve to send";
        return;
    }
    ASSERT_EQ(sent.size(), 1u) << "the fifth curve was not sent with the move";
    EXPECT_EQ(quint8(sent[0][2 + at]), moved);
    QByteArray after;
    sim.with_controller([&](sim::Sim_Controller &c) { after = c.curve5(); });
    EXPECT_EQ(quint8(after[at]), moved);
    // The other points' factors and axis bytes, and the small family's RPM points after the curve,
    // as the controller held them (the slope words are the program's own).
    for (int p = 0; p < 8; ++p)
        for (const int i : {4 * p + 2, 4 * p + 3})
            if (i != at)
                EXPECT_EQ(after[i], before[i]) << "point " << p << ", byte " << i;
    for (int i = 32; i < sent[0].size() - 3; ++i)
        EXPECT_EQ(after[i], before[i]) << "byte " << i << " after the curve";
}

INSTANTIATE_TEST_SUITE_P(Families, CurveMoveOnTheLine, ::testing::Values(385, 386, 687));

// The connect script reads the fifth curve (193) before the parameter block (36) that brings the
// controller's sensor types. A controller whose vaporiser sensor is of type 1 (parameter 180 = 6):
// the program, which held type 0, holds its curve in type-1 temperatures and sends it back byte
// for byte. Then, without a restart, a controller of type 0 with the same bytes: its curve in
// type-0 temperatures, back byte for byte.
using FifthCurveOnTheLine = Calibration_On_The_Line;

TEST_P(FifthCurveOnTheLine, GoesBackByteForByteWhateverTheSensorTypes)
{
    const model_test::Shipped_Temp_Tables tables;
    const QByteArray axis = QByteArray::fromHex("ECE6DCD2C8BEB4AA");
    const QByteArray factors = QByteArray::fromHex("868482817F7E7D7C");
    Config_Object.TS_Type = 0;
    for (const int types : {6, 0}) {
        SCOPED_TRACE(testing::Message() << "parameter 180 = " << types);
        line.Close();
        line.prepare = [&](sim::Sim_Controller &c) {
            c.set_param(180, quint16(types << 8));
            sim::Sim_Tables t;
            t.curve_axis[5] = axis;
            t.curve[5] = factors;
            sim::Sim_Tables_Apply(t, c);
        };
        Connect();
        QByteArray held;
        sim.with_controller([&](sim::Sim_Controller &c) { held = c.curve5(); });
        ASSERT_EQ(held.mid(3, 1), axis.left(1));
        ASSERT_EQ(Config_Object.TS_Type, types);
        const int vaporiser = (types >> 2) & 3;
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(FAC_Axis(5, p), DATA_Temp_Type_From_Table(vaporiser, 4 * quint8(axis[p]))) << "point " << p;

        const int from = sim.frame_count();
        CFG_Transmit(5);
        ASSERT_GE(sim.wait_for_command(192, 4000, from), 0) << "the fifth curve was not sent";
        Wait_Polls(1);
        const std::vector<QByteArray> sent = Requests(192, from);
        ASSERT_EQ(sent.size(), 1u);
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(quint8(sent[0][2 + 4 * p + 2]), quint8(factors[p])) << "point " << p;
            EXPECT_EQ(quint8(sent[0][2 + 4 * p + 3]), quint8(axis[p])) << "point " << p;
        }
        QByteArray after;
        sim.with_controller([&](sim::Sim_Controller &c) { after = c.curve5(); });
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(after.mid(4 * p + 2, 2), held.mid(4 * p + 2, 2)) << "the controller's point " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FifthCurveOnTheLine, ::testing::Values(387, 687));

} // namespace
