// The car behind the simulated controller's OBD link: supported PIDs, values, trouble codes and the
// OBD status block, frame by frame.

#include "controller-sim/sim_controller.h"
#include "controller-sim/sim_obd.h"
#include "sim_port.h"

#include <gtest/gtest.h>

using namespace sim;

namespace {

// A big-family OBD model whose readings stay on their targets, OBD switched on.
Sim_Controller Obd_Controller(const char *name = "BVflux6OBD")
{
    Sim_Firmware fw;
    fw.version = 687;
    fw.name = QString::fromLatin1(name);
    Sim_Controller c(fw);
    c.engine.moving = false;
    c.set_param(174, 0x0001);
    c.status_frame(1.0); // readings taken
    return c;
}

// Request and answer as the program exchanges them: command 63 with the request, then read 64.
QByteArray Ask(Sim_Controller &c, const QByteArray &request)
{
    QByteArray body = QByteArray::fromHex("1A3F") + request.leftJustified(4, char(0));
    EXPECT_TRUE(Reply_Ok(c.handle(Frame(body), 1.0), 0x1A, 63));
    const QByteArray reply = c.handle(Read_Request(64), 1.0);
    EXPECT_EQ(reply.size(), c.lengths().p64 + 3);
    EXPECT_TRUE(Reply_Ok(reply, 0x1A, 64));
    QByteArray text = reply.mid(2, c.lengths().p64);
    return text.left(text.indexOf('>') + 1);
}

// The status word of the status reply, in the family's byte order.
int Status_Word(const Sim_Controller &c, const QByteArray &reply)
{
    const int b2 = quint8(reply[2]), b3 = quint8(reply[3]);
    return c.big_family() ? (b3 << 8 | b2) : (b2 << 8 | b3);
}

TEST(SimObd, SupportedPidMapsAndValuesFollowTheEngine)
{
    Sim_Controller c = Obd_Controller();
    const QByteArray pid00 = Ask(c, "0100");
    EXPECT_TRUE(pid00.startsWith("0100\r41 00 ")) << pid00.constData();
    EXPECT_TRUE(pid00.endsWith(" \r\r>"));
    // 0x01 (A bit 7), 0x0C (B bit 4) and 0x20 (D bit 0) among them.
    const quint32 map = c.obd.supported_map(0);
    EXPECT_TRUE(map & 0x80000000u);
    EXPECT_TRUE(map & (1u << (31 - 11)));
    EXPECT_TRUE(map & 1u);
    EXPECT_FALSE(map & 0x40000000u); // 0x02 not supported
    // 0x21 (A bit 7), 0x2F (B bit 1), 0x33 (C bit 5) and 0x40 (D bit 0).
    EXPECT_EQ(Ask(c, "0120"), QByteArray("0120\r41 20 80 02 20 01 \r\r>"));
    EXPECT_TRUE(Ask(c, "0140").startsWith("0140\r41 40 "));

    c.engine.rpm = 800;
    c.status_frame(2.0);
    EXPECT_EQ(Ask(c, "010C"), QByteArray("010C\r41 0C 0C 80 \r\r>")); // 800 rpm x 4 = 0x0C80
    c.engine.rpm = 2500;
    c.status_frame(3.0);
    EXPECT_EQ(Ask(c, "010C"), QByteArray("010C\r41 0C 27 10 \r\r>"));
    EXPECT_EQ(Ask(c, "0151"), QByteArray("0151\r41 51 0C \r\r>")); // on gas: bi-fuel running LPG
    EXPECT_EQ(Ask(c, "0102"), QByteArray("0102\rNO DATA\r\r>"));   // not supported
}

TEST(SimObd, TroubleCodesAreReadInFramesAndCleared)
{
    Sim_Controller c = Obd_Controller();
    EXPECT_EQ(Ask(c, "03"), QByteArray("03\r43 00 00 00 00 00 00 \r\r>"));
    c.obd.codes = {0x0133, 0x4300, 0x0001, 0xC100};
    EXPECT_EQ(Ask(c, "03"), QByteArray("03\r43 01 33 43 00 00 01 \r43 C1 00 00 00 00 00 \r\r>"));
    EXPECT_EQ(Ask(c, "0101").mid(5, 6), QByteArray("41 01 "));
    EXPECT_TRUE(Ask(c, "0101").startsWith("0101\r41 01 84 ")); // lamp on, four codes
    EXPECT_EQ(Ask(c, "04"), QByteArray("04\r44 \r\r>"));
    EXPECT_TRUE(c.obd.codes.isEmpty());
    EXPECT_EQ(c.obd.clear_count, 1);
    EXPECT_EQ(Ask(c, "03"), QByteArray("03\r43 00 00 00 00 00 00 \r\r>"));
    // Twelve codes still fit in the announced answer.
    c.obd.codes.fill(0x0300, 12);
    const QByteArray twelve = Ask(c, "03");
    EXPECT_EQ(twelve.count("43 03 00 03 00 03 00 \r"), 4) << twelve.constData();
    EXPECT_TRUE(twelve.endsWith("\r\r>"));
}

TEST(SimObd, NoDataAndGarbledAnswers)
{
    Sim_Controller c = Obd_Controller();
    c.obd.answers = Sim_OBD_Answers::No_Data;
    EXPECT_EQ(Ask(c, "010C"), QByteArray("010C\rNO DATA\r\r>"));
    EXPECT_EQ(Ask(c, "03"), QByteArray("03\rNO DATA\r\r>"));
    c.obd.answers = Sim_OBD_Answers::Garbled;
    EXPECT_EQ(Ask(c, "010C"), QByteArray("010C\r41 0C Z? Z? \r\r>"));
}

TEST(SimObd, StatusBlockCarriesTheScanSlotsWithTheirValidBits)
{
    const struct
    {
        const char *name;
        const char *model;
        bool obd_on;
        int word;
        const char *pids;  // rows 3..8, four digits each
    } rows[] = {
        {"own OBD link", "BVflux6OBD", true, 0x0004 | 0x0020 | 0x0040 | 0x0080 | 0x0200,
         "0C80" "0000" "005E" "0000" "0000" "0000"},
        {"lambda module", "BVflux6", true, 0x0004 | 0x0020 | 0x0040, "000000000000000000000000"},
        {"OBD off", "BVflux4OBD", false, 0x0000, "000000000000000000000000"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Sim_Controller c = Obd_Controller(row.model);
        if (!row.obd_on)
            c.set_param(174, 0);
        c.engine.temp_vap_c = 54.0;
        c.status_frame(1.0);
        // Rows 3 (0x0C), 4 (0x04, off), 5 (0x05) and 6 (0x02, not supported) enabled.
        QByteArray scan = QByteArray::fromHex("1A3D") + QByteArray(1, char(0x0D)) + QByteArray(1, char(0))
                          + "0c0405020b0a" + QByteArray(2, char(0));
        ASSERT_TRUE(Reply_Ok(c.handle(Frame(QByteArray::fromHex("1A31") + QByteArray::fromHex("0013")), 1.0), 0x1A, 49));
        ASSERT_TRUE(Reply_Ok(c.handle(Frame(scan), 1.0), 0x1A, 61));
        const QByteArray reply = c.handle(Read_Request(62), 1.0);
        ASSERT_EQ(reply.size(), c.lengths().p62 + 3);
        EXPECT_EQ(Status_Word(c, reply), row.word);
        EXPECT_EQ(reply.mid(12, 24), QByteArray(row.pids));
    }
    // An answer waits: bit 0x2000 until it is read.
    Sim_Controller c = Obd_Controller();
    Ask(c, "010C");
    EXPECT_FALSE(Status_Word(c, c.handle(Read_Request(62), 1.0)) & 0x2000);
    const QByteArray body = QByteArray::fromHex("1A3F") + QByteArray("010C");
    c.handle(Frame(body), 1.0);
    EXPECT_TRUE(Status_Word(c, c.handle(Read_Request(62), 1.0)) & 0x2000);
}

TEST(SimObd, CodesFromText)
{
    const struct
    {
        const char *text;
        bool ok;
        quint16 code;
    } rows[] = {{"P0133", true, 0x0133}, {"C0300", true, 0x4300}, {"B1234", true, 0x9234}, {"U0100", true, 0xC100},
                {"p0a0f", true, 0x0A0F}, {"X0100", false, 0}, {"P4100", false, 0}, {"P01", false, 0}, {"P01G0", false, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        quint16 code = 0;
        EXPECT_EQ(OBD_Code_From_Text(QString::fromLatin1(row.text), code), row.ok);
        if (row.ok) {
            EXPECT_EQ(code, row.code);
        }
    }
}

} // namespace

#include "controller-sim/sim_options.h"

namespace {

TEST(SimObd, OptionsGiveTheCarItsCodesAndAnswers)
{
    Sim_Options o;
    QString error;
    ASSERT_EQ(Sim_Options_Parse(QStringList{"--obd-codes", "P0133,C0300", "--obd-answers", "garbled"}, o, error),
              Sim_Parse_Result::Run)
        << qPrintable(error);
    Sim_Controller c = Obd_Controller();
    Sim_Options_Apply(o, c);
    EXPECT_EQ(c.obd.codes, QVector<quint16>({0x0133, 0x4300}));
    EXPECT_EQ(c.obd.answers, Sim_OBD_Answers::Garbled);
    for (const char *bad : {"X0133", "P01", "P0133,,Q"}) {
        SCOPED_TRACE(bad);
        Sim_Options wrong;
        EXPECT_EQ(Sim_Options_Parse(QStringList{"--obd-codes", QString::fromLatin1(bad)}, wrong, error),
                  Sim_Parse_Result::Error);
    }
    Sim_Options wrong;
    EXPECT_EQ(Sim_Options_Parse(QStringList{"--obd-answers", "sometimes"}, wrong, error), Sim_Parse_Result::Error);
    EXPECT_TRUE(Sim_Usage().contains(QLatin1String("--obd-codes")));
    EXPECT_TRUE(Sim_Usage().contains(QLatin1String("--obd-answers")));
}

} // namespace
