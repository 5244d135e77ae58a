// The simulator's tables file: the RPM table, correction curves and current factors it starts from
// come back on the program's reads.

#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_options.h"
#include "controller-sim/sim_tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sim;

namespace {

// Builds a request of four bytes (address, command, b2, b3) and passes it to Frame_Finish. A
// command without arguments sends zeros for b2 and b3.
QByteArray Request(quint8 command, quint8 b2 = 0, quint8 b3 = 0)
{
    QByteArray f;
    f.append(char(Address_App)).append(char(command)).append(char(b2)).append(char(b3));
    return Frame_Finish(f);
}

// Drops two bytes in front and one at the end, so a 5-byte reply leaves 2 data bytes. A reply of
// fewer than 3 bytes gives an empty array.
QByteArray Data(const QByteArray &reply) { return reply.mid(2, reply.size() - 3); }

QString Write_File(const QTemporaryDir &dir, const char *text)
{
    // The name is fixed, so a second call with the same directory replaces the earlier text.
    // Leaving the function closes the file, which puts the text on disk before the caller reads
    // it.
    const QString path = dir.filePath(QStringLiteral("tables.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// The status block as the program reads it: the big family's pairs exchanged back.
QByteArray Logical_Status(const Sim_Controller &c, QByteArray frame)
{
    // Swaps the pairs (2,3), (4,5) and so on, in the function's own copy. With a live length of 4,
    // i takes 3 and 5, which covers bytes 2 to 5.
    if (c.big_family())
        for (int i = 3; i <= c.lengths().live + 1; i += 2)
            std::swap(frame[i - 1], frame[i]);
    return frame;
}

// Three columns by two rows need the six cells given. The fifth cell is written 1,25 on purpose: a
// decimal comma must read like a point.
const char Tables[] = "# a small table\n"
                      "rpm-size 3 2\n"
                      "rpm-cols 0 1500 3000\n"
                      "rpm-rows 2.5 5.0\n"
                      "rpm-cells 1.00 1.50 0.50 1.99 1,25 1.00\n"
                      "curve 3 1.27 1.2 1.1 1.05 1.0 0.9 0.8 0.73\n"
                      "curve-axis 3 100 110 120 130 150 170 180 200\n"
                      "factors 1.0 1.1 1.2 0.9 0.8\n";

TEST(SimTables, TheControllerAnswersWhatTheFileGives)
{
    QTemporaryDir dir;
    for (int version : {387, 687, 686}) {
        Sim_Firmware fw;
        fw.version = version;
        Sim_Controller c(fw);
        c.engine.moving = false;
        QString error;
        ASSERT_TRUE(Sim_Tables_Load(Write_File(dir, Tables), c, error)) << error.toStdString();
        const QByteArray size = Data(c.handle(Request(47), 0));
        EXPECT_EQ(size, QByteArray::fromHex("0302"));
        const QByteArray image = Data(c.handle(Request(55, 14, 14), 0));
        const bool big = c.big_family();
        // A column is sent as 30000000 / rpm: 1500 gives 20000 (4e20) and 3000 gives 10000 (2710),
        // while 0 rpm becomes ffff. The big family sends the low byte first.
        const QByteArray periods = big ? QByteArray::fromHex("ffff204e1027") : QByteArray::fromHex("ffff4e202710");
        EXPECT_EQ(image.left(6), periods) << version;
        EXPECT_EQ(image.mid(6, 2), QByteArray::fromHex("1932"));
        // Cells are in 1/128 steps, rounded down: 1.99 * 128 = 254.72 gives fe, and 1,25 gives a0.
        EXPECT_EQ(image.mid(8), QByteArray::fromHex("80c040fea080"));
        const QByteArray curves = Data(c.handle(Request(199), 0));
        ASSERT_EQ(curves.size(), 128);
        EXPECT_EQ(quint8(curves[64 + 2]), 162); // 1.27 * 128, rounded down
        EXPECT_EQ(quint8(curves[64 + 3]), 100);
        EXPECT_EQ(quint8(curves[64 + 4 * 7 + 2]), 93);
        EXPECT_EQ(quint8(curves[64 + 4 * 7 + 3]), 200);
        const QByteArray status = Logical_Status(c, c.status_frame(0));
        const int first = big ? 94 : 56;
        EXPECT_EQ(quint8(status[first + 1]), 140) << version;
        EXPECT_EQ(quint8(status[first + 2]), 153);
        // The fifth factor, 0.8 * 128 = 102.4, does not follow the others in a big-family version
        // ending below 87: it is at 99 instead of 98.
        EXPECT_EQ(quint8(status[big && version % 100 < 87 ? 99 : first + 4]), 102) << version;
    }
}

TEST(SimTables, BadLinesAreNamedAndRefused)
{
    QTemporaryDir dir;
    for (const char *bad : {"rpm-size 14 2\n", "curve 6 1 1 1 1 1 1 1 1\n", "curve 1 1 1 1\n", "rpm-rows 30\n",
                            "factors 1 x 1 1 1\n", "speed 3\n"}) {
        // A fresh object per text keeps one refused line from influencing the next.
        Sim_Tables tables;
        QString error;
        EXPECT_FALSE(Sim_Tables_Read(Write_File(dir, bad), tables, error)) << bad;
        EXPECT_TRUE(error.contains(QLatin1String("line 1"))) << error.toStdString();
    }
    Sim_Options options;
    QString error;
    EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--tables"), dir.filePath(QStringLiteral("none.txt"))}, options, error),
              Sim_Parse_Result::Error);
    EXPECT_EQ(Sim_Options_Parse({QStringLiteral("--tables"), Write_File(dir, Tables)}, options, error), Sim_Parse_Result::Run);
    EXPECT_TRUE(Sim_Usage().contains(QLatin1String("--tables FILE")));
}

} // namespace
