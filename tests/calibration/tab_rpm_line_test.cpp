// The RPM table on the line: the connect script fills the table from the controller, a cell edit
// sends the size and the image in chunks after the quiet time, an unchanged table is not sent.
#include "tab_rpm_line_fixture.h"

#include "calibration/tab_rpm_page.h"

namespace {

using TabRpmOnTheLine = Calibration_On_The_Line;

TEST_P(TabRpmOnTheLine, CellEditSendsSizeAndChunksOnceAndNotAgainUnchanged)
{
    Connect();
    // The connect script's read filled the table from the controller (word 59).
    int cols = 0, rows = 0;
    QByteArray controller_image;
    sim.with_controller([&](sim::Sim_Controller &c) {
        cols = c.table_columns();
        rows = c.table_rows();
        controller_image = c.rpm_table();
    });
    ASSERT_EQ(TAB.Cols, cols);
    ASSERT_EQ(TAB.Rows, rows);
    EXPECT_EQ(TAB.Cells[0][0], QStringLiteral("1.00"));

    // A cell edit: the cell and the parameter-changed report of the range edit's Enter.
    int from = sim.frame_count();
    writes.Action("a cell edit", {46, 50, 54});
    TAB.Cells[2][3] = QStringLiteral("1.37");
    CFG_Param_Changed(18);
    ASSERT_GE(sim.wait_for_command(54, 4000, from), 0) << "the table was not sent";
    Wait_Polls(2);
    writes.Idle("after the table sent");
    const int length = cols * rows + 2 * cols + rows + 2;
    EXPECT_EQ(Requests(46, from).size(), 1u);
    const std::vector<QByteArray> chunks = Requests(54, from);
    EXPECT_EQ(int(chunks.size()), (length + 63) / 64);
    QByteArray sent;
    for (const QByteArray &chunk : chunks)
        sent.append(chunk.mid(2, chunk.size() - 3));
    ASSERT_EQ(sent.size(), length);
    EXPECT_EQ(quint8(sent[0]), cols);
    EXPECT_EQ(quint8(sent[1]), rows);
    QByteArray held;
    sim.with_controller([&](sim::Sim_Controller &c) { held = c.rpm_table(); });
    EXPECT_EQ(held, sent.mid(2));
    // Only the edited cell differs from what the controller had before.
    const int cell = 2 * cols + rows + 2 * rows + 3;
    for (int i = 0; i < held.size(); ++i)
        if (i != cell) {
            EXPECT_EQ(held[i], controller_image[i]) << "byte " << i;
        }
    EXPECT_EQ(quint8(held[cell]), 175); // 1.37 x 128

    // A second transmit of the same table sends nothing.
    from = sim.frame_count();
    CFG_Transmit(18);
    Wait_Polls(4);
    EXPECT_TRUE(Requests(46, from).empty());
    EXPECT_TRUE(Requests(54, from).empty());
}

TEST_P(TabRpmOnTheLine, ReceiveReadsTheControllersTableBack)
{
    Connect();
    sim.with_controller([](sim::Sim_Controller &c) {
        QByteArray image = c.rpm_table();
        image[image.size() - 1] = char(64); // the last cell 0.50
        const int cols = c.table_columns(), rows = c.table_rows();
        QByteArray frame;
        frame.append(char(0x1A)).append(char(46)).append(char(cols)).append(char(rows));
        c.handle(sim::Frame_Finish(frame), 0);
        const QByteArray whole = QByteArray(1, char(cols)) + QByteArray(1, char(rows)) + image;
        for (int at = 0; at < whole.size(); at += 64) {
            QByteArray chunk;
            chunk.append(char(0x1A)).append(char(54)).append(whole.mid(at, 64));
            c.handle(sim::Frame_Finish(chunk), 0);
        }
    });
    const int from = sim.frame_count();
    Controller_Command_Request(19);
    ASSERT_TRUE(Wait_Until([] { return TAB.Cells[size_t(TAB.Cols - 1)][size_t(TAB.Rows - 1)] == QLatin1String("0.50"); },
                           Link_Timeout, "the table read back"));
    EXPECT_EQ(Requests(47, from).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, TabRpmOnTheLine, ::testing::Values(385, 687));

} // namespace
