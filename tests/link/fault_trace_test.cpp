// The communication trace without its window: the lines of each fault code, the dumps with the
// access password masked, the pending-line limit and the log file.
#include "core/globals.h"
#include "link/fault_trace.h"
#include "support/named_pipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// A frame of the password block (command 56 written, 57 read back): "Secret1" padded with 0xFF,
// then the owner record.
QByteArray Password_Frame(int command)
{
    QByteArray frame = Bytes({0x1A, command});
    frame += QByteArray("Secret1\xFF", 8) + QByteArray("2024.05.01/Ann");
    frame += QByteArray(66 - frame.size(), char(0xFF));
    frame.append(char(0x77));
    return frame;
}

class FaultTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_program_dir = Program_Dir;
        Program_Dir = dir.path();
        RxTx_Fault = RxTx_Fault_State_Class{};
    }
    void TearDown() override
    {
        Program_Dir = saved_program_dir;
        RxTx_Fault = RxTx_Fault_State_Class{};
    }
    QString Log() const
    {
        QFile f(RxTx_Fault_Log_Path());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    QString saved_program_dir;
    const QDateTime when{QDate(2026, 12, 14), QTime(1, 2, 3)};
};

} // namespace

TEST_F(FaultTrace, EachCodeDescribesItsFaultInItsOwnLines)
{
    const QByteArray status_request = Bytes({0x1A, 0x23, 0x23, 0x23, 0x83});
    const QByteArray six = Bytes({0x1A, 0x31, 0x00, 0x0B, 0x00, 0x56});
    struct Case
    {
        const char *what;
        int code, sum, last, expected;
        QByteArray tx, rx;
        QStringList lines;
    };
    const Case cases[] = {
        {"code 0: none", 0, 0, 0, 0, status_request, {}, {}},
        {"code 1: a frame of a foreign address", 1, 0x44, 0x44, 3, Bytes({0x20, 0x22, 0x22, 0x22, 0x86}), Bytes({0x20, 0x22, 0x44}),
         {"First transmitt command dont exist", "Transmit_Mass[1] = 20 h",
          "Tx quantity : 5; Data :  20 22 22 22 86", "Rx quantity : 3; Data :  20 22 44"}},
        {"code 2: address differs", 2, 0x10, 0x3D, 3, status_request, Bytes({0x17, 0x23, 0x3D}),
         {"Not equally Rx & Tx buffers [1]", "Rx buf [1] = 17 h <> Tx buf [1] = 1A h",
          "Tx quantity : 5; Data :  1A 23 23 23 83", "Rx quantity : 3; Data :  17 23 3D"}},
        {"code 2: command differs", 2, 0x10, 0x3E, 3, status_request, Bytes({0x1A, 0x24, 0x3E}),
         {"Not equally Rx & Tx buffers [2]", "Rx buf [2] = 24 h <> Tx buf [2] = 23 h",
          "Tx quantity : 5; Data :  1A 23 23 23 83", "Rx quantity : 3; Data :  1A 24 3E"}},
        {"code 2: sum differs", 2, 0x5A, 0x5B, 3, status_request, Bytes({0x1A, 0x23, 0x5B}),
         {"Not equally KS", "Calc KS = 5A h <> Receive KS = 5B h",
          "Tx quantity : 5; Data :  1A 23 23 23 83", "Rx quantity : 3; Data :  1A 23 5B"}},
        {"code 3: length, six bytes are cut", 3, 0, 0x01, 3, six, Bytes({0x1A, 0x31, 0x00, 0x01, 0x02, 0x03, 0x04}),
         {"The quantity of byte is not equal Rx & Tx", "Expected byte = 3 d <> Receive byte = 7 d",
          "Tx quantity : 6; Data :  1A 31 00 0B 00...", "Rx quantity : 7; Data :  1A 31 00 01 02..."}},
        {"code 10: five bytes in full", 10, 0, 0, 0, status_request, {},
         {"Data are not transmission Tx", "Quantity : 5; Data :  1A 23 23 23 83"}},
        {"code 11: six bytes cut", 11, 0, 0, 0, six, {},
         {"Repeated data transmission Tx", "Quantity : 6; Data :  1A 31 00 0B 00..."}},
        {"code 10 of the password frame: masked", 10, 0, 0, 0, Password_Frame(56), {},
         {"Data are not transmission Tx", "Quantity : 67; Data :  1A 38 ** ** **..."}},
        {"code 3 of the password reply: masked", 3, 0, 0x77, 67, Bytes({0x1A, 0x39, 0x40, 0x40, 0xB3}), Password_Frame(57).left(12),
         {"The quantity of byte is not equal Rx & Tx", "Expected byte = 67 d <> Receive byte = 12 d",
          "Tx quantity : 5; Data :  1A 39 40 40 B3", "Rx quantity : 12; Data :  1A 39 ** ** **..."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RxTx_Fault_Record r = RxTx_Fault_Record_Make(c.code, c.sum, c.last, c.expected, int(c.rx.size()), c.tx, c.rx);
        EXPECT_EQ(r.RxTx_Fault_Code, c.code);
        EXPECT_EQ(r.RxTx_Fault_Rx_Count, quint8(c.rx.size()));
        EXPECT_EQ(RxTx_Fault_Lines_Of(r), c.lines);
    }
}

TEST_F(FaultTrace, PasswordBytesOfCommands56And57NeverShowInADump)
{
    struct Case
    {
        QByteArray frame;
        bool received;
        const char *start;
    };
    const Case cases[] = {
        {Password_Frame(56), false, " 1A 38 ** ** ** ** ** ** ** ** 32 30 32 34"}, // the block written
        {Password_Frame(57), true, " 1A 39 ** ** ** ** ** ** ** ** 32 30 32 34"},  // the block read back
        {Password_Frame(57).left(5), true, " 1A 39 ** ** **"},                      // a cut reply
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        const QString dump = RxTx_Hex_Dump(c.frame, c.received);
        EXPECT_TRUE(dump.startsWith(QLatin1String(c.start))) << qPrintable(dump);
        EXPECT_EQ(dump.size(), c.frame.size() * 3);
        // "Secret1" in hex: 53 65 63 72 65 74 31.
        EXPECT_FALSE(dump.contains(QStringLiteral("53 65 63"))) << qPrintable(dump);
    }
    // The read request of 57, the acknowledgement of 56 and other commands show every byte.
    EXPECT_EQ(RxTx_Hex_Dump(Bytes({0x1A, 57, 0x40, 0x40, 0xB3}), false), QStringLiteral(" 1A 39 40 40 B3"));
    EXPECT_EQ(RxTx_Hex_Dump(Bytes({0x1A, 56, 0x52}), true), QStringLiteral(" 1A 38 52"));
    EXPECT_EQ(RxTx_Hex_Dump(Bytes({0x1A, 58, 0x53, 0x65, 0x63}), false), QStringLiteral(" 1A 3A 53 65 63"));
    EXPECT_EQ(RxTx_Hex_Dump(Bytes({0x38}), true), QStringLiteral(" 38"));
    EXPECT_EQ(RxTx_Hex_Dump(QByteArray(), false), QString());
}

TEST_F(FaultTrace, TwentyOnePendingLinesKeepTheNewestTwenty)
{
    for (int i = 1; i <= 21; ++i)
        RxTx_Fault_Line_Add(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(RxTx_Fault_Line_Count(), RxTx_Fault_Line_Max);
    EXPECT_EQ(RxTx_Fault.RxTx_Fault_Lines.first(), QStringLiteral("line 2"));
    EXPECT_EQ(RxTx_Fault.RxTx_Fault_Lines.last(), QStringLiteral("line 21"));
}

TEST_F(FaultTrace, LogEntriesCarryTheDateLineAsSaveSays)
{
    const QString date_line = RxTx_Date_Time_Line(when);
    ASSERT_FALSE(date_line.isEmpty());
    const RxTx_Log_Dumps dumps{QStringLiteral("5"), QStringLiteral(" 1A 23 23 23 83"), QStringLiteral("0"), QString()};

    // A new file with "Save" down: the date line once, the fault lines, the Tx line, an empty line.
    RxTx_Fault_Line_Add(QStringLiteral("Data are not transmission Tx"));
    RxTx_Fault_Line_Add(QString()); // empty lines are left out
    ASSERT_TRUE(RxTx_Fault_Log_Write(true, dumps, when));
    EXPECT_EQ(RxTx_Fault_Line_Count(), 0);
    QString expected = date_line + "\r\nData are not transmission Tx\r\nTx = 5 -  1A 23 23 23 83\r\n\r\n";
    EXPECT_EQ(Log(), expected);

    // With "Save" down and the file present: no date line.
    RxTx_Fault_Line_Add(QStringLiteral("second"));
    ASSERT_TRUE(RxTx_Fault_Log_Write(true, {QStringLiteral("3"), QStringLiteral(" 1A 23 5B"), QStringLiteral("3"), QStringLiteral(" 1A 23 5B")}, when));
    expected += "second\r\nTx = 3 -  1A 23 5B\r\nRx = 3 -  1A 23 5B\r\n\r\n";
    EXPECT_EQ(Log(), expected);

    // With "Save" up every entry starts with it; nothing pending and no dumps: date line and an empty line.
    ASSERT_TRUE(RxTx_Fault_Log_Write(false, {}, when));
    expected += date_line + "\r\n\r\n";
    EXPECT_EQ(Log(), expected);

    // A new file with "Save" up: one date line, not two.
    ASSERT_TRUE(RxTx_Fault_Log_Delete());
    EXPECT_FALSE(QFile::exists(RxTx_Fault_Log_Path()));
    ASSERT_TRUE(RxTx_Fault_Log_Write(false, {}, when));
    EXPECT_EQ(Log(), date_line + "\r\n\r\n");
    EXPECT_EQ(RxTx_Fault_Log_Path(), dir.path() + QStringLiteral("/Bv_TxRx.err"));
}

// Clearing the trace removes only the program's own log: a named pipe or a link to a device at its
// name stays, never opened.
TEST_F(FaultTrace, ClearingLeavesWhatIsNoLogAtItsName)
{
    const QString path = RxTx_Fault_Log_Path();
    ASSERT_TRUE(Named_Pipe_Make(path));
    EXPECT_TRUE(Returns_At_Once(path, [] { EXPECT_FALSE(RxTx_Fault_Log_Delete()); }));
    EXPECT_TRUE(Named_Pipe_Is(path));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    EXPECT_FALSE(RxTx_Fault_Log_Delete());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

TEST_F(FaultTrace, AFailedWriteKeepsTheLinesAndTheOldLog)
{
    // The log's name is taken by a folder: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bv_TxRx.err")));
    RxTx_Fault_Line_Add(QStringLiteral("kept"));
    EXPECT_FALSE(RxTx_Fault_Log_Write(false, {}, when));
    EXPECT_EQ(RxTx_Fault.RxTx_Fault_Lines, QStringList{QStringLiteral("kept")});
    EXPECT_FALSE(RxTx_Fault.Log_Error.isEmpty());
    EXPECT_FALSE(RxTx_Fault_Log_Delete());
}
