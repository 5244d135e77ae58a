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
    writes.Action("a point of curve 3 moved by keys", curve_writes);
    FAC_Diagram.Current_Curve = 3;
    Calibration_Hot_Keys().FAC_Point_Key_Select('2');
    Calibration_Hot_Keys().FAC_Point_Key_Move(38); // up
    Calibration_Hot_Keys().FAC_Point_Key_Move(38);
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(2);
    writes.Idle("after the curves sent");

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

// The reported controller: curve 2 ends at CA and 0A (about 11 and 150 degrees), curve 3 at 66 and
// C0, curve 4 at 03 and 80. A key on curve 1 sends the curves: the controller holds every factor
// and axis byte of curves 2-4 as before, their ends too, and of curve 1 all but the moved factor.
// The diagram draws the ends where it held them. Before, the ends went out as the program's own
// axis ends (E9 / 10, 64 / C8, 00 / 89).
using CurveEndsOnTheLine = Calibration_On_The_Line;

TEST_P(CurveEndsOnTheLine, AKeyOnOneCurveSendsTheEndsOfEveryCurveAsRead)
{
    const model_test::Shipped_Temp_Tables tables;
    line.prepare = [](sim::Sim_Controller &c) {
        sim::Sim_Tables t;
        t.curve_axis[1] = QByteArray::fromHex("0510203040506070");
        t.curve_axis[2] = QByteArray::fromHex("CAB4A08C7864500A");
        t.curve_axis[3] = QByteArray::fromHex("66707A848E98A2C0");
        t.curve_axis[4] = QByteArray::fromHex("0310203040506080");
        sim::Sim_Tables_Apply(t, c);
    };
    FAC_Curves_Factory(); // the curves the program starts with
    Connect();
    QByteArray before;
    sim.with_controller([&](sim::Sim_Controller &c) { before = c.curves(); });
    ASSERT_EQ(before.size(), 128);
    const auto held = Calibration_Data.FAC_Curve_Table;

    const int from = sim.frame_count();
    writes.Action("a point of curve 1 moved by keys", curve_writes);
    FAC_Diagram.Current_Curve = 1;
    Calibration_Hot_Keys().FAC_Point_Key_Select('2');
    Calibration_Hot_Keys().FAC_Point_Key_Move(38); // up
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(2);
    writes.Idle("after the curves sent");

    QByteArray after;
    sim.with_controller([&](sim::Sim_Controller &c) { after = c.curves(); });
    for (int curve = 1; curve <= 4; ++curve)
        for (int p = 0; p < 8; ++p)
            for (const int at : {32 * (curve - 1) + 4 * p + 2, 32 * (curve - 1) + 4 * p + 3})
                if (!(curve == 1 && p == 2 && at % 4 == 2))
                    EXPECT_EQ(quint8(after[at]), quint8(before[at])) << "curve " << curve << " point " << p << " byte " << at % 4;
    EXPECT_EQ(quint8(after[4 * 2 + 2]), quint8(before[4 * 2 + 2]) + 1);
    for (int curve = 2; curve <= 4; ++curve) {
        EXPECT_EQ(FAC_Axis(curve, 0), held[size_t(curve)].Axis[0]) << "curve " << curve;
        EXPECT_EQ(FAC_Axis(curve, 7), held[size_t(curve)].Axis[7]) << "curve " << curve;
    }
    EXPECT_EQ(FAC_Axis(2, 0), FAC_Curve_Infos[2].Start) << "drawn at the start of its axis";
    EXPECT_EQ(FAC_Axis(2, 7), FAC_Curve_Infos[2].End()) << "drawn at the end of its axis";
}

INSTANTIATE_TEST_SUITE_P(Families, CurveEndsOnTheLine, ::testing::Values(387, 687));

// The first point moved by keys, supports hidden and no point marked, moves the whole curve: the
// controller gets every factor of the curve one byte lower after Down, and after moves that cancel
// the factors it held. The other curves' factors go back as they were.
using WholeCurveOnTheLine = Calibration_On_The_Line;

TEST_P(WholeCurveOnTheLine, EveryPointMovesAByteAndMovesThatCancelGiveBackTheBytesRead)
{
    line.prepare = [](sim::Sim_Controller &c) {
        sim::Sim_Tables t;
        t.curve[1] = QByteArray::fromHex("6465666768696A6B");
        sim::Sim_Tables_Apply(t, c);
    };
    Connect();
    QByteArray read;
    sim.with_controller([&](sim::Sim_Controller &c) { read = c.curves(); });
    ASSERT_EQ(read.size(), 128);
    auto factors = [](const QByteArray &curves, int curve) {
        QByteArray out;
        for (int p = 0; p < 8; ++p)
            out.append(curves[32 * (curve - 1) + 4 * p + 2]);
        return out.toHex(' ').toStdString();
    };
    ASSERT_EQ(factors(read, 1), "64 65 66 67 68 69 6a 6b");

    writes.Action("the whole curve moved by keys", curve_writes);
    FAC_Diagram.Current_Curve = 1;
    FAC_Diagram.Support_Shown = false;
    Calibration_Hot_Keys().FAC_Point_Key_Select('0');
    int from = sim.frame_count();
    Calibration_Hot_Keys().FAC_Point_Key_Move(40); // down
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(1);
    QByteArray held;
    sim.with_controller([&](sim::Sim_Controller &c) { held = c.curves(); });
    EXPECT_EQ(factors(held, 1), "63 64 65 66 67 68 69 6a");

    // Up brings it back to what was read; then Down, Up, Down, Down, Up, Up.
    from = sim.frame_count();
    for (const std::uint16_t key : {38, 40, 38, 40, 40, 38, 38})
        Calibration_Hot_Keys().FAC_Point_Key_Move(key);
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(1);
    writes.Idle("after the curves sent");
    sim.with_controller([&](sim::Sim_Controller &c) { held = c.curves(); });
    for (int curve = 1; curve <= 4; ++curve)
        EXPECT_EQ(factors(held, curve), factors(read, curve)) << "curve " << curve;
}

INSTANTIATE_TEST_SUITE_P(Families, WholeCurveOnTheLine, ::testing::Values(387, 687));

// With Send_Immediately, a moved point of the fifth curve reaches the controller with the move: its
// frame (192) goes with the parameter block and curves 1-4, carrying the new factor. A controller
// without the fifth curve (below level 86, where that frame holds only the small family's RPM
// points) gets no 192 for a moved point. What 192 carries after the curve goes back as the
// controller held it: the small family's petrol-RPM points, from level 87 too (a 3.87 got 00 there).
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
    writes.Action("a point moved by keys", curve_writes);
    FAC_Diagram.Current_Curve = curve;
    Calibration_Hot_Keys().FAC_Point_Key_Select('0' + point);
    Calibration_Hot_Keys().FAC_Point_Key_Move(38); // up
    Calibration_Hot_Keys().FAC_Point_Key_Move(38);
    const quint8 moved = DATA_Factor_To_Raw(FAC_Factor(curve, point));
    ASSERT_GT(moved, quint8(before[at]));
    ASSERT_GE(sim.wait_for_command(200, 4000, from), 0) << "the curves were not sent";
    Wait_Polls(2);
    writes.Idle("after the curves sent");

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

INSTANTIATE_TEST_SUITE_P(Families, CurveMoveOnTheLine, ::testing::Values(385, 386, 387, 687));

// The connect script reads the fifth curve (193) before the parameter block (36) that brings the
// controller's sensor types. A controller whose vaporiser sensor is of type 1 (parameter 180 = 6):
// the program, which held type 0, holds its curve in type-1 temperatures and sends it back byte
// for byte. Then, without a restart, controllers of other types: each curve back byte for byte,
// the gas-temperature curve (its ends too, which the program does not decode) too, also where a byte
// lies in the run of bytes at a table's end that all read the same temperature (type 0: 250..255,
// type 1: 237..255, type 2: 0..16).
using FifthCurveOnTheLine = Calibration_On_The_Line;

TEST_P(FifthCurveOnTheLine, GoesBackByteForByteWhateverTheSensorTypes)
{
    const model_test::Shipped_Temp_Tables tables;
    const QByteArray factors = QByteArray::fromHex("868482817F7E7D7C");
    struct Row { int types; const char *curve5, *curve2; };
    const Row rows[] = {
        {6, "ECE6DCD2C8BEB4AA", "FFC8B4A08C786400"}, // vaporiser type 1, gas type 2
        {0, "ECE6DCD2C8BEB4AA", "FFC8B4A08C786400"},
        {6, "F4E6DCD2C8BEB4AA", "FFC8B4A08C780C00"}, // F4 in type 1's cold run, 0C in type 2's hot run
        {1, "F4E6DCD2C8BEB4AA", "FFC8B4A08C786400"}, // gas type 1, vaporiser type 0
        {8, "FBE6DCD2C8BEB4AA", "FFFCB4A08C780300"}, // vaporiser type 2, gas type 0: both runs
    };
    Config_Object.TS_Type = 0;
    for (const Row &row : rows) {
        const QByteArray axis5 = QByteArray::fromHex(row.curve5), axis2 = QByteArray::fromHex(row.curve2);
        SCOPED_TRACE(testing::Message() << "parameter 180 = " << row.types << ", curve 5 " << row.curve5
                                        << ", curve 2 " << row.curve2);
        line.Close();
        line.prepare = [&](sim::Sim_Controller &c) {
            c.set_param(180, quint16(row.types << 8));
            sim::Sim_Tables t;
            t.curve_axis[5] = axis5;
            t.curve[5] = factors;
            t.curve_axis[2] = axis2;
            sim::Sim_Tables_Apply(t, c);
        };
        Connect();
        QByteArray held5, held;
        sim.with_controller([&](sim::Sim_Controller &c) {
            held5 = c.curve5();
            held = c.curves();
        });
        ASSERT_EQ(held5.mid(3, 1), axis5.left(1));
        ASSERT_EQ(Config_Object.TS_Type, row.types);
        const int gas = row.types & 3, vaporiser = (row.types >> 2) & 3;
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(FAC_Axis(5, p), DATA_Temp_Type_From_Table(vaporiser, 4 * quint8(axis5[p]))) << "point " << p;
        for (int p = 1; p < 7; ++p)
            EXPECT_EQ(FAC_Axis(2, p), DATA_Temp_Type_From_Table(gas, 4 * quint8(axis2[p]))) << "point " << p;

        const int from = sim.frame_count();
        FAC_Diagram.Page_Laid_Out = true; // the curves' page was shown: S sends curves 1..4 too
        writes.Action("T, the configuration sent", sim_writes::Configuration_Writes());
        CFG_Transmit(5);
        ASSERT_GE(sim.wait_for_command(192, 4000, from), 0) << "the fifth curve was not sent";
        Wait_Polls(1);
        writes.Idle("after the curves sent");
        const std::vector<QByteArray> sent = Requests(192, from);
        ASSERT_EQ(sent.size(), 1u);
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(quint8(sent[0][2 + 4 * p + 2]), quint8(factors[p])) << "point " << p;
            EXPECT_EQ(quint8(sent[0][2 + 4 * p + 3]), quint8(axis5[p])) << "point " << p;
        }
        const std::vector<QByteArray> curves = Requests(200, from);
        ASSERT_EQ(curves.size(), 1u) << "the curves were not sent";
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(quint8(curves[0][2 + 32 + 4 * p + 3]), quint8(axis2[p])) << "curve 2 point " << p;
        QByteArray after5, after;
        sim.with_controller([&](sim::Sim_Controller &c) {
            after5 = c.curve5();
            after = c.curves();
        });
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(after5.mid(4 * p + 2, 2), held5.mid(4 * p + 2, 2)) << "the controller's point " << p;
        EXPECT_EQ(after5.mid(32, 24).toHex().toStdString(), held5.mid(32, 24).toHex().toStdString())
            << "the bytes after the curve";
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(after.mid(32 + 4 * p + 3, 1), held.mid(32 + 4 * p + 3, 1)) << "the controller's curve 2 point " << p;
    }
    FAC_Diagram.Page_Laid_Out = false;
}

INSTANTIATE_TEST_SUITE_P(Families, FifthCurveOnTheLine, ::testing::Values(387, 687));

} // namespace
