// The link-fault window and its log, driven through the link's window routines as the reply check
// and the transmit timer call them; its timers are driven by calling their tick handlers.
#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/fault_trace.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link_ui/form_bv_error.h"
#include "link_ui/link_window.h"
#include "support/temp_program_dir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Taking int lets the tests write bytes from 0x80 up without a cast, which a braced list of signed
// char would reject as narrowing.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// The frame last written and the reply buffer as the reply check leaves them.
void Frames(const QByteArray &sent, const QByteArray &received)
{
    // The whole record is reset first, so no bytes of a longer earlier frame stay behind a shorter
    // one. Only the sent length is stored here; the number of received bytes reaches the window as
    // an argument of Fault. The copies check no bounds, so both frames must fit their buffers.
    Link_Frames = Link_Frames_Class{};
    std::memcpy(Link_Frames.Link_Sent_Frame, sent.constData(), size_t(sent.size()));
    Link_Frames.Link_Tx_Length = quint8(sent.size());
    std::memcpy(Link_Frames.Link_Rx_Frame, received.constData(), size_t(received.size()));
}

// The block write of the password "Secret1" and its owner record (command 56), or the reply that
// reads it back (command 57).
QByteArray Password_Frame(int command)
{
    // The frame has 67 bytes: 2 leading bytes, 8 for the password with its FF, 14 for the owner
    // text, 42 of FF filling up to 66, and the closing 0x77. The tests pass that 0x77 as the last
    // byte received.
    QByteArray frame = Bytes({0x1A, command}) + QByteArray("Secret1\xFF", 8) + QByteArray("2024.05.01/Ann");
    frame += QByteArray(66 - frame.size(), char(0xFF));
    frame.append(char(0x77));
    return frame;
}

const QByteArray Status_Request = Bytes({0x1A, 0x23, 0x23, 0x23, 0x83});

// Each test works on its own window and its own temporary program folder, so the log starts out
// absent. A fault goes in through the link's window routines, and the result is read from the
// edits, the memo, the log file and the shared RxTx_Fault state. Timer ticks are called directly,
// which keeps the results independent of real time.
class FaultWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a folder of its own.
        ASSERT_TRUE(dir.isValid());
        Settings = Settings_Class{};
        // The switch comes after the reset, which would otherwise clear it. Without it a fault
        // shows no window and writes no log.
        Settings.Fault_Trace = true;
        RxTx_Fault = RxTx_Fault_State_Class{};
        Link_Frames = Link_Frames_Class{};
        // Both timers belong to the link and are shared by the tests. They are stopped because the
        // window reads their state at a fault, and the interval of 300 turns up in the texts
        // expected below.
        Link_Timer_Transmit()->stop();
        Link_Timer_Transmit()->setInterval(300);
        Link_Timer_WatchTT()->stop();
        MSG_Text.clear();
        form = std::make_unique<TForm_Bv_Error>();
        Form_Bv_Error = form.get();
    }
    void TearDown() override
    {
        form.reset();
        Form_Bv_Error = nullptr;
        // Some tests end with the sending timer running. It outlives the window, so it is stopped
        // here before the next test.
        Link_Timer_Transmit()->stop();
        Link_Timer_WatchTT()->stop();
        Settings = Settings_Class{};
        RxTx_Fault = RxTx_Fault_State_Class{};
        Link_Frames = Link_Frames_Class{};
    }
    // The arguments after the code are the calculated sum, the last byte received, and the
    // expected and received byte counts. Codes that use none of them leave the zeros.
    static void Fault(int code, int sum = 0, int last = 0, int expected = 0, int received = 0)
    {
        Link_Window_Implementation().Fault_Show(code, sum, last, expected, received);
    }
    QString Log() const
    {
        // A missing log reads as an empty string, so a check that some text is absent also passes
        // without a file. The file is opened without text translation, so expected log texts must
        // spell out "\r\n", while the memo uses "\n".
        QFile f(RxTx_Fault_Log_Path());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    QString Memo() const { return form->Memo_BvErr_Msg->toPlainText(); }

    Temp_Program_Dir dir;
    std::unique_ptr<TForm_Bv_Error> form;
};

} // namespace

TEST_F(FaultWindow, StartsWithTheControlsAsTheServiceToolExpects)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("Form_Bv_Error"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("BrelvaneGas Rx Tx Errors"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Button_BvErr_Save->isChecked());
    EXPECT_TRUE(form->Button_BvErr_Apply->isChecked());
    EXPECT_TRUE(form->CheckBox_BvErr_TxRx->isChecked());
    EXPECT_EQ(form->Edit_BvErr_Save->minimum(), 1);
    EXPECT_EQ(form->Edit_BvErr_Save->value(), 10);
    EXPECT_EQ(form->Timer_BvErr_Apply->interval(), 1);
    EXPECT_EQ(form->Timer_BvErr_Save->interval(), 10);
    // "Apply" starts in the down position, yet its timer stands still until a fault shows the
    // window.
    EXPECT_FALSE(form->Timer_BvErr_Apply->isActive());
    EXPECT_FALSE(form->Timer_BvErr_Save->isActive());
    EXPECT_TRUE(form->Memo_BvErr_Msg->isReadOnly());
    EXPECT_EQ(form->Memo_BvErr_Msg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(FaultWindow, NothingIsTracedWithoutTheSwitch)
{
    Settings.Fault_Trace = false;
    Settings.Service_Mode = true; // the service mode alone does not trace
    // These are the same frames and the same fault as in the next test, so the switch alone
    // accounts for the missing window and log.
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(RxTx_Fault_Log_Path()));
}

TEST_F(FaultWindow, AFaultShowsTheWindowItsDumpsItsLinesAndItsLogEntry)
{
    // The watchdog must run before the fault, because its tick box takes over the state when the
    // window is first shown.
    Link_Timer_WatchTT()->start();
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(RxTx_Fault.RxTx_Fault_Shown);
    EXPECT_TRUE(form->CheckBox_BvErr_CheckTx->isChecked()); // follows the watchdog at the first showing
    EXPECT_EQ(form->Edit_Tx_byte->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Edit_Tx_buf->text(), QStringLiteral(" 1A 23 23 23 83"));
    EXPECT_EQ(form->Edit_Rx_byte->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Edit_Rx_buf->text(), QStringLiteral(" 1A 23 5B"));
    EXPECT_EQ(RxTx_Fault.Record.Sum_Calc_Text, QStringLiteral(" = 5A h"));
    EXPECT_EQ(RxTx_Fault.Record.RxTx_Fault_Rx_Count, 3);
    const QString lines = QStringLiteral("Not equally KS\nCalc KS = 5A h <> Receive KS = 5B h\n"
                                         "Tx quantity : 5; Data :  1A 23 23 23 83\nRx quantity : 3; Data :  1A 23 5B\n");
    EXPECT_EQ(Memo(), lines);
    // "Save" is up: the entry starts with the date line.
    const QString entry = QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                          + QStringLiteral("Tx = 5 -  1A 23 23 23 83\r\nRx = 3 -  1A 23 5B\r\n\r\n");
    const QString log = Log();
    EXPECT_TRUE(log.endsWith(entry)) << qPrintable(log);
    // The date line is only counted, as its text depends on the locale and the clock. The entry
    // has 7 line ends, 4 from the lines and 3 from the dumps with their closing blank line, so the
    // log has 8.
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), entry.count(QStringLiteral("\r\n")) + 1);
    // Lines wait in a list until they are written; a successful write empties it.
    EXPECT_EQ(RxTx_Fault_Line_Count(), 0);
    EXPECT_TRUE(form->Timer_BvErr_Apply->isActive()); // "Apply" is down
}

TEST_F(FaultWindow, EveryCodeReachesTheMemoAndTheLogWithThePasswordMasked)
{
    struct Case
    {
        const char *what;
        int code, sum, last, expected;
        QByteArray sent, received;
        QStringList lines;
    };
    const Case cases[] = {
        {"code 1", 1, 0x44, 0x44, 3, Bytes({0x20, 0x22, 0x22, 0x22, 0x86}), Bytes({0x20, 0x22, 0x44}),
         {"First transmitt command dont exist", "Transmit_Mass[1] = 20 h"}},
        {"code 2 of the password reply", 2, 0x10, 0x77, 67, Bytes({0x1A, 0x39, 0x40, 0x40, 0xB3}), Password_Frame(57),
         {"Not equally KS", "Calc KS = 10 h <> Receive KS = 77 h", "Rx quantity : 67; Data :  1A 39 ** ** **..."}},
        {"code 3 of the password write", 3, 0, 0x38, 3, Password_Frame(56), Bytes({0x1A, 0x38}),
         {"The quantity of byte is not equal Rx & Tx", "Expected byte = 3 d <> Receive byte = 2 d",
          "Tx quantity : 67; Data :  1A 38 ** ** **..."}},
        {"code 10 of the password write", 10, 0, 0, 0, Password_Frame(56), {},
         {"Data are not transmission Tx", "Quantity : 67; Data :  1A 38 ** ** **..."}},
        {"code 11", 11, 0, 0, 0, Status_Request, {}, {"Repeated data transmission Tx", "Quantity : 5; Data :  1A 23 23 23 83"}},
    };
    // The log is not emptied between the cases, so the search for the password further down covers
    // the entries of all five.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Frames(c.sent, c.received);
        // The received count is the size of the reply itself. For code 3 that is 2 bytes against 3
        // expected, which gives "Expected byte = 3 d <> Receive byte = 2 d".
        Fault(c.code, c.sum, c.last, c.expected, int(c.received.size()));
        for (const QString &line : c.lines) {
            EXPECT_TRUE(Memo().contains(line)) << qPrintable(line);
            EXPECT_TRUE(Log().contains(line)) << qPrintable(line);
        }
    }
    // "Secret1" as text and as hex (53 65 63 72 65 74 31) is nowhere.
    for (const QString &text : {Memo(), Log(), form->Edit_Tx_buf->text() + form->Edit_Rx_buf->text()}) {
        EXPECT_FALSE(text.contains(QStringLiteral("53 65 63")));
        EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
    }
    Frames(Password_Frame(56), Password_Frame(57));
    Fault(RxTx_Fault_Echo_Or_Sum, 0x10, 0x77, 67, 67);
    // The mask covers the eight bytes of the password field, its FF included, so not even the
    // password's length shows. The 32 30 after it is the "20" that opens the owner's date, which
    // stays readable.
    EXPECT_TRUE(form->Edit_Tx_buf->text().startsWith(QStringLiteral(" 1A 38 ** ** ** ** ** ** ** ** 32 30")));
    EXPECT_TRUE(form->Edit_Rx_buf->text().startsWith(QStringLiteral(" 1A 39 ** ** ** ** ** ** ** ** 32 30")));
    EXPECT_TRUE(Log().contains(QStringLiteral("Tx = 67 -  1A 38 ** ** ** ** ** ** ** ** 32 30")));
}

TEST_F(FaultWindow, TheEmptyRecordAtStartShowsAnEmptyMemoAndLogsADateLine)
{
    // The old text is there to be removed; an empty memo would prove nothing if it had been empty
    // before.
    form->Memo_BvErr_Msg->setPlainText(QStringLiteral("old"));
    Fault(RxTx_Fault_None);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Memo().isEmpty());
    // One date-time line (today's date, a blank, the time) and an empty line.
    const QString log = Log();
    const QStringList parts = log.split(QStringLiteral("\r\n"));
    // A date line followed by an empty line is text with two line ends, and splitting it there
    // gives three parts, the last two empty.
    ASSERT_EQ(parts.size(), 3) << qPrintable(log);
    EXPECT_TRUE(parts[1].isEmpty() && parts[2].isEmpty());
    const QDate today = QDate::currentDate();
    const auto date_of = [](const QDate &d) { return QLocale::system().toString(d, QLocale::ShortFormat) + QLatin1Char(' '); };
    // Yesterday's date is accepted too, in case midnight passes between the write and this check.
    EXPECT_TRUE(parts[0].startsWith(date_of(today)) || parts[0].startsWith(date_of(today.addDays(-1)))) << qPrintable(parts[0]);
    // The line must be longer than the date and its blank, so a time has to follow.
    EXPECT_GT(parts[0].size(), date_of(today).size());
}

TEST_F(FaultWindow, AFailedLogWriteIsShownOnceAndTheTraceGoesOn)
{
    // A folder with the log's name makes opening the file fail, without depending on file
    // permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bv_TxRx.err")));
    Frames(Status_Request, {});
    Fault(RxTx_Fault_Timeout);
    EXPECT_TRUE(MSG_Text.contains(QStringLiteral("Bv_TxRx.err"))) << qPrintable(MSG_Text);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
    // Cleared so that a second message would be noticed.
    MSG_Text.clear();
    Fault(RxTx_Fault_Retry_Done);
    EXPECT_TRUE(MSG_Text.isEmpty()) << qPrintable(MSG_Text); // not again
    EXPECT_TRUE(Memo().contains(QStringLiteral("Repeated data transmission Tx")));
    // Each of the two faults gives two lines, its title and the "Quantity" line, and neither could
    // be written.
    EXPECT_EQ(RxTx_Fault_Line_Count(), 4); // kept for a write that works
    EXPECT_TRUE(form->Timer_BvErr_Apply->isActive());

    // The folder goes: the next write carries the kept lines, and a later failure is shown again.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Bv_TxRx.err")));
    Fault(RxTx_Fault_Timeout);
    // One of the two comes from the first, failed write and one from the fault just reported, so
    // the kept lines were neither lost nor written twice.
    EXPECT_EQ(Log().count(QStringLiteral("Data are not transmission Tx")), 2);
    EXPECT_EQ(Log().count(QStringLiteral("Repeated data transmission Tx")), 1);
    EXPECT_EQ(RxTx_Fault_Line_Count(), 0);
    // The log is now a real file, and a folder of the same name can only be made once it is gone.
    // MSG_Text is still empty from the check above, so any text found afterwards belongs to the
    // new failure.
    ASSERT_TRUE(QFile::remove(RxTx_Fault_Log_Path()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bv_TxRx.err")));
    Fault(RxTx_Fault_Timeout);
    EXPECT_FALSE(MSG_Text.isEmpty());
}

TEST_F(FaultWindow, TwentyOnePendingLinesKeepTheNewestTwenty)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bv_TxRx.err")));
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    // Five faults of four lines and one more line: 21 lines wait for a write that never works.
    for (int i = 0; i < 5; ++i)
        Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    RxTx_Fault_Line_Add(QStringLiteral("the newest"));
    ASSERT_EQ(RxTx_Fault_Line_Count(), 20);
    // The list holds 20 lines. Five faults of four lines fill it, and the extra line pushes out
    // the oldest, the first fault's "Not equally KS", so that fault's second line now leads.
    EXPECT_EQ(RxTx_Fault.RxTx_Fault_Lines.first(), QStringLiteral("Calc KS = 5A h <> Receive KS = 5B h"));
    EXPECT_EQ(RxTx_Fault.RxTx_Fault_Lines.last(), QStringLiteral("the newest"));
}

TEST_F(FaultWindow, AStoppedSendingTimerIsAnEntryOfItsOwnOnTheNextTick)
{
    Frames(Status_Request, {});
    Link_Timer_Transmit()->start(300);
    Fault(RxTx_Fault_None); // the empty state edit learns the running timer without an entry
    // The tick compares the sending timer with the text in the edit. Here both say "True", so
    // nothing is logged.
    form->Timer_BvErr_ApplyTimer();
    EXPECT_EQ(form->Edit_BvErr_SendingTimer->text(), QStringLiteral("True"));
    EXPECT_EQ(form->Edit_BvErr_SendingTimerData->text(), QStringLiteral("300"));
    EXPECT_FALSE(Log().contains(QStringLiteral("SENDING")));

    form->Button_BvErr_Sf->click();
    // The button only stops the timer. The entry is written by the next tick, which finds "True"
    // in the edit and a stopped timer.
    EXPECT_FALSE(Link_Timer_Transmit()->isActive());
    form->Timer_BvErr_ApplyTimer();
    EXPECT_EQ(form->Edit_BvErr_SendingTimer->text(), QStringLiteral("False"));
    const QString log = Log();
    // The change is logged as one unbroken block: its title, the new state with the interval, then
    // the two lines of code 10, although no fault was reported. indexOf gives -1 if a part is
    // missing or out of place.
    const qsizetype change = log.indexOf(QStringLiteral("Changes of a condition of the SENDING timer\r\n"
                                                        "Sending Timer = False;  Intrval = 300\r\n"
                                                        "Data are not transmission Tx\r\n"
                                                        "Quantity : 5; Data :  1A 23 23 23 83\r\n"));
    EXPECT_GE(change, 0) << qPrintable(log);
    form->Timer_BvErr_ApplyTimer(); // no change, no entry
    EXPECT_EQ(Log(), log);

    // On and St both start the sending timer, Off and Sf both stop it. All four are tried here,
    // each from the opposite state.
    form->SpeedButton_BvErr_On->click();
    EXPECT_TRUE(Link_Timer_Transmit()->isActive());
    form->Timer_BvErr_ApplyTimer();
    EXPECT_TRUE(Log().contains(QStringLiteral("Sending Timer = True;  Intrval = 300\r\n")));
    form->SpeedButton_BvErr_Off->click();
    EXPECT_FALSE(Link_Timer_Transmit()->isActive());
    form->Button_BvErr_St->click();
    EXPECT_TRUE(Link_Timer_Transmit()->isActive());
}

TEST_F(FaultWindow, AFaultThatFindsTheTimerChangedIsStillDescribedFromItsOwnRecord)
{
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    Link_Timer_Transmit()->start(300);
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3); // learns "True"
    // The next fault now has two things to report. The timer change is written first with the
    // texts of code 10, and it must not leave its own code or empty sums in the record that the
    // fault is described from.
    Link_Timer_Transmit()->stop();
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    const QString log = Log();
    // The code-10 entry of the change first, then the sum fault with its own sums.
    const qsizetype change = log.indexOf(QStringLiteral("Sending Timer = False"));
    // The first fault wrote the same text, so the search runs from the end to find the entry of
    // the second. Only that one can lie behind the timer change.
    const qsizetype sums = log.lastIndexOf(QStringLiteral("Calc KS = 5A h <> Receive KS = 5B h\r\n"
                                                          "Tx quantity : 5; Data :  1A 23 23 23 83\r\n"
                                                          "Rx quantity : 3; Data :  1A 23 5B\r\n"
                                                          "Tx = 5 -  1A 23 23 23 83\r\n"
                                                          "Rx = 3 -  1A 23 5B\r\n"));
    EXPECT_GE(change, 0);
    EXPECT_GT(sums, change) << qPrintable(log);
    EXPECT_EQ(form->Edit_Rx_buf->text(), QStringLiteral(" 1A 23 5B"));
    EXPECT_EQ(RxTx_Fault.Record.RxTx_Fault_Code, RxTx_Fault_Echo_Or_Sum);
    EXPECT_EQ(RxTx_Fault.Record.Sum_Calc_Text, QStringLiteral(" = 5A h"));
}

TEST_F(FaultWindow, SaveWritesTheDumpsPeriodicallyWithoutDateLines)
{
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    // The value is set before the click, because pressing "Save" takes it over as the timer's
    // interval in place of the initial 10.
    form->Edit_BvErr_Save->setValue(250);
    form->Button_BvErr_Save->click();
    EXPECT_TRUE(form->Button_BvErr_Save->isChecked());
    EXPECT_TRUE(form->Timer_BvErr_Save->isActive());
    EXPECT_EQ(form->Timer_BvErr_Save->interval(), 250);
    const QString before = Log();
    form->Timer_BvErr_SaveTimer();
    // Comparing the whole log shows that a tick adds just the two dumps and a blank line, with no
    // date and no fault lines.
    EXPECT_EQ(Log(), before + QStringLiteral("Tx = 5 -  1A 23 23 23 83\r\nRx = 3 -  1A 23 5B\r\n\r\n"));
    form->Button_BvErr_Save->click();
    EXPECT_FALSE(form->Timer_BvErr_Save->isActive());

    // A fault releases "Save" and stops its timer.
    form->Button_BvErr_Save->click();
    Fault(RxTx_Fault_Timeout);
    EXPECT_FALSE(form->Button_BvErr_Save->isChecked());
    EXPECT_FALSE(form->Timer_BvErr_Save->isActive());
}

TEST_F(FaultWindow, ApplyTickCopiesTheMonitorDumpsAndShowsPendingLines)
{
    Fault(RxTx_Fault_None);
    // The monitor routines store dumps without any fault being reported. The password is masked on
    // this path as well.
    Link_Window_Implementation().Monitor_Tx(Password_Frame(56));
    Link_Window_Implementation().Monitor_Rx(Bytes({0x1A, 0x38, 0x52}));
    RxTx_Fault_Line_Add(QStringLiteral("waiting line"));
    // One tick does both jobs: it copies the stored dumps to the edits and moves the waiting line
    // to the memo and the log.
    form->Timer_BvErr_ApplyTimer();
    EXPECT_EQ(form->Edit_Tx_byte->text(), QStringLiteral("67"));
    EXPECT_TRUE(form->Edit_Tx_buf->text().startsWith(QStringLiteral(" 1A 38 ** ** **")));
    EXPECT_EQ(form->Edit_Rx_buf->text(), QStringLiteral(" 1A 38 52"));
    EXPECT_TRUE(Memo().contains(QStringLiteral("waiting line")));
    EXPECT_TRUE(Log().contains(QStringLiteral("waiting line")));

    // Unticked "TxRx": the edits keep what they show.
    form->CheckBox_BvErr_TxRx->setChecked(false);
    // The new frame differs from the one shown, so an edit that still followed the monitor would
    // read " 1A 23".
    Link_Window_Implementation().Monitor_Rx(Bytes({0x1A, 0x23}));
    form->Timer_BvErr_ApplyTimer();
    EXPECT_EQ(form->Edit_Rx_buf->text(), QStringLiteral(" 1A 38 52"));

    form->Button_BvErr_Apply->click(); // up: the tick stops
    EXPECT_FALSE(form->Timer_BvErr_Apply->isActive());
    form->Button_BvErr_Apply->click();
    EXPECT_TRUE(form->Timer_BvErr_Apply->isActive());
}

TEST_F(FaultWindow, CheckTxRunsTheWatchdogExactlyWhileTicked)
{
    // SetUp stopped the watchdog and no fault has been shown, so the first click ticks the box and
    // the second unticks it.
    form->CheckBox_BvErr_CheckTx->click();
    EXPECT_TRUE(Link_Timer_WatchTT()->isActive());
    form->CheckBox_BvErr_CheckTx->click();
    EXPECT_FALSE(Link_Timer_WatchTT()->isActive());
    // Ct and Cf do nothing.
    form->Button_BvErr_Ct->click();
    form->Button_BvErr_Cf->click();
    EXPECT_FALSE(Link_Timer_WatchTT()->isActive());
    EXPECT_TRUE(form->Edit_BvErr_ConnectTimer->text().isEmpty());
}

TEST_F(FaultWindow, ClearEmptiesTheWindowDeletesTheLogAndLetsTheNextFaultShowIt)
{
    Frames(Status_Request, Bytes({0x1A, 0x23, 0x5B}));
    // The sending timer runs during the fault, so the edit reads "True" before it is cleared. The
    // end of the test depends on that.
    Link_Timer_Transmit()->start(300);
    Fault(RxTx_Fault_Echo_Or_Sum, 0x5A, 0x5B, 3, 3);
    ASSERT_TRUE(QFile::exists(RxTx_Fault_Log_Path()));
    form->Button_BvErr_Clear->click();
    for (QLineEdit *e : {form->Edit_BvErr_SendingTimer, form->Edit_BvErr_SendingTimerData, form->Edit_Tx_byte,
                         form->Edit_Tx_buf, form->Edit_Rx_byte, form->Edit_Rx_buf})
        EXPECT_TRUE(e->text().isEmpty()) << qPrintable(e->objectName());
    EXPECT_TRUE(Memo().isEmpty());
    EXPECT_FALSE(QFile::exists(RxTx_Fault_Log_Path()));
    // With the flag down, the next fault counts as a first showing again.
    EXPECT_FALSE(RxTx_Fault.RxTx_Fault_Shown);

    // Closed, the next fault brings it up again; the emptied timer edit learns the state anew.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer_BvErr_Apply->isActive());
    // The timer goes from running to stopped while the edit is empty. An edit still holding "True"
    // would make the next fault log a change; the empty one just takes "False", so the new log has
    // no SENDING entry.
    Link_Timer_Transmit()->stop();
    Fault(RxTx_Fault_Timeout);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(RxTx_Fault.RxTx_Fault_Shown);
    EXPECT_EQ(form->Edit_BvErr_SendingTimer->text(), QStringLiteral("False"));
    EXPECT_FALSE(Log().contains(QStringLiteral("SENDING")));
}
