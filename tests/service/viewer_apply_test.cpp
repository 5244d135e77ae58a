// The remote view on the main window: the master's captures and window writes, a peer's file
// carried out on either side, and the installer's data file with the master's file taken in.

#include "service/service_implementation_class.h"
#include "service/viewer_apply.h"

#include "core/globals.h"
#include "core/lng.h"
#include "link/viewer_capture_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/config_class.h"
#include "link/config_editor_data.h"
#include "config/master_captures_interface.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "service/ftp_services.h"
#include "service/master_data.h"
#include "service/master_exchange.h"
#include "service/master_window.h"
#include "service/internet_menus.h"
#include "service/messenger.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The globals used here outlive a test, so SetUp gives them known values before the window opens
// and TearDown puts them back after it closes. Each test gets its own empty program directory,
// which lets a check on whether Data.ini or Data.ok exists show whether this test wrote it.
class ViewerApply : public Main_Window_Test<>
{
protected:
    QTemporaryDir program;
    // Copied while the fixture object is being built, before SetUp puts in defaults. Taken any
    // later, the copy would hold the test's own values and TearDown would restore those.
    Settings_Class saved_settings = Settings;
    QString saved_dir = Program_Dir;

    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        Program_Dir = program.path();
        Settings = Settings_Class{};
        Master_Mode = false;
        Master_Argument.clear();
        Link_Connected = false;
        FW_Ident = FW_Ident_Class{};
        Config_Object = Config_Class{};
        Action_Queue_Clear();
        Master_Exchange::Instance().Master_Sending = false;
        Master_Exchange::Instance().Master_Sent_Waiting = false;
        Master_Exchange::Instance().Status.clear();
        // The test that lays out a delivered file names its .ini and .ok after this same address.
        // The two must stay equal, or that file is not found as the client's.
        FTP_Services.Client_IP = QStringLiteral("192.0.2.7");
        Viewer_Apply_State = Viewer_Apply_State_Class{};
        // Comes last, so that the window is built on the state set above and not on what an
        // earlier test left.
        Open_Main_Window();
    }
    void TearDown() override
    {
        // The window goes first, while the directory and settings it was opened with still hold.
        Close_Main_Window();
        Action_Queue_Clear();
        Master_Mode = false;
        Master_Argument.clear();
        Link_Connected = false;
        FW_Ident = FW_Ident_Class{};
        Config_Object = Config_Class{};
        FTP_Services.Client_IP.clear();
        Master_Exchange::Instance().Master_Sending = false;
        Settings = saved_settings;
        Program_Dir = saved_dir;
    }
    QString Viewer(const QString &name) const { return Viewer_Dir() + name; }
    // Reads the file anew at each call, so a result kept in a variable is a snapshot and can be
    // compared with a later one. Callers should choose a default that differs from the value they
    // expect, such as -1 for a page, so that a missing key fails the check.
    Ini_File Passed() const
    {
        Ini_File ini;
        ini.Load(Viewer(QStringLiteral("Data.ini")));
        return ini;
    }
    // The queue's slots count from 1, so the loop runs from 1 up to and including Count. Slots
    // beyond Count are not looked at, and an empty queue gives false.
    bool Queued(quint8 code) const
    {
        for (int i = 1; i <= Action_Queue.Count; ++i)
            if (Action_Queue.Slot[i] == code)
                return true;
        return false;
    }
};

// A capture has to end in the file and not on the link. The first checks look for the blocks, the
// flag and the sending state, the last two for an untouched queue and no frame made ready.
TEST_F(ViewerApply, MasterCapturesTheTablesItWouldHaveSent)
{
    Master_Mode = true;
    FW_Ident.FW_Version_Number = 180;
    Config_Object.Inject_Num = 4;
    Viewer_Capture().Viewer_Capture_Tables();
    const Ini_File ini = Passed();
    // The keys are frame codes written as two hex digits: code 0x21 has the key 21 in the caption
    // test below.
    for (const char *key : {"24", "25", "2B"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ini.Value("Data", key, {}).isEmpty());
    }
    EXPECT_FALSE(ini.Value("Data", "24_CMD", {}).isEmpty()) << "the parameter IDs go with the block";
    EXPECT_FALSE(ini.Has_Section("Windows")) << "the master writes its windows only when they change";
    EXPECT_TRUE(QFileInfo::exists(Viewer(QStringLiteral("Data.ok"))));
    EXPECT_TRUE(Master_Exchange::Instance().Master_Sending) << "a captured change waits to be sent";
    EXPECT_EQ(Action_Queue.Count, 0) << "nothing queued for a controller the master does not have";
    EXPECT_FALSE(Link_Frames.Link_Frame_Ready);
}

// Follows the points the whole way: no write on the installer's side, a write on the master's, a
// rewrite after a change, then decoding into an emptied table.
TEST_F(ViewerApply, MasterCapturesTheRPMPointsAndTheClientTakesThem)
{
    FW_Ident.FW_Version_Number = 180;
    // A reference to the global table, so each assignment below changes what the capture reads and
    // what the apply fills.
    auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
    const int rpm[8] = {1500, 2000, 2500, 3000, 3750, 4000, 5000, 6000};
    // The table counts from 1 and the array from 0. Cyc runs the other way from RPM: k = 1 gives
    // 1500 and 8, k = 8 gives 6000 and 1. Swapped columns or an entry moved by one would therefore
    // show in the final comparison.
    for (int k = 1; k <= 8; ++k) {
        table.RPM[k] = rpm[k - 1];
        table.Cyc[k] = 9 - k;
    }

    // On the installer's side the capture writes nothing: its changes go to its own controller.
    Master_Captures().Viewer_Capture_RPM();
    EXPECT_FALSE(QFileInfo::exists(Viewer(QStringLiteral("Data.ini"))));
    EXPECT_FALSE(Master_Exchange::Instance().Master_Sending);

    Master_Mode = true;
    Master_Captures().Viewer_Capture_RPM();
    const Ini_File master_file = Passed();
    EXPECT_FALSE(master_file.Value("Data", "C1", {}).isEmpty()) << "injector table 5, which carries the points";
    EXPECT_TRUE(QFileInfo::exists(Viewer(QStringLiteral("Data.ok"))));
    EXPECT_TRUE(Master_Exchange::Instance().Master_Sending) << "a captured change waits to be sent";
    EXPECT_EQ(Action_Queue.Count, 0) << "nothing queued for a controller the master does not have";
    EXPECT_FALSE(Link_Frames.Link_Frame_Ready) << "no frame left to go out";

    // A second store rewrites the file with the new points.
    table.RPM[8] = 5000;
    // Points 7 and 8 go from 5000 and 6000 to 4000 and 5000. Point 6 is already 4000, so the table
    // now holds two equal neighbours, and both have to survive the trip.
    table.RPM[7] = 4000;
    // Leaves Data.ini without its flag, so this store does not meet a file marked as waiting. The
    // next test covers the case where the flag is still there.
    QFile::remove(Viewer(QStringLiteral("Data.ok")));
    Master_Captures().Viewer_Capture_RPM();
    const Ini_File rewritten = Passed();
    EXPECT_NE(rewritten.Value("Data", "C1", {}), master_file.Value("Data", "C1", {}));

    // The client decodes the points as if its controller had sent them.
    Master_Mode = false;
    // Emptied so that the values checked below can come from nowhere but the decoded file.
    table = GPG_PET_RPM_Table_Class{};
    EXPECT_TRUE(Viewer_Data_Apply(rewritten));
    // The points after the change, with 4000 at both 6 and 7. Cyc was not touched, so it still
    // reads 9 - k.
    const int taken[8] = {1500, 2000, 2500, 3000, 3750, 4000, 4000, 5000};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(table.RPM[k], taken[k - 1]);
        EXPECT_EQ(table.Cyc[k], 9 - k);
    }
    // The fixture does not reset this table, so the test clears it for those that follow.
    table = GPG_PET_RPM_Table_Class{};
}

// Three captures in a row share one file. If a later one started the file afresh, the page written
// first would be gone, and the master's window state would not reach the client.
TEST_F(ViewerApply, MastersChangesJoinTheFileStillWaitingToBeSent)
{
    Master_Mode = true;
    FW_Ident.FW_Version_Number = 180;
    GEN_Select_Page(2);
    Viewer_Window_Capture().Viewer_Windows_Write();
    // The flag marks the file as waiting. Without it the rest of the test would be about another
    // case, hence the assertion that stops here.
    ASSERT_TRUE(QFileInfo::exists(Viewer(QStringLiteral("Data.ok"))));

    // Not sent yet: a configuration change and a car number follow before the next exchange.
    Config_Editor_Data.GPG_PET_RPM_Table.RPM[1] = 1500;
    Master_Captures().Viewer_Capture_RPM();
    Config_Object.Car_Number = QStringLiteral("AB123");
    Viewer_Capture().Viewer_Capture_Car_ID();
    const Ini_File waiting = Passed();
    EXPECT_EQ(waiting.Integer("Windows", "Page", -1), 2) << "the window state stays";
    EXPECT_FALSE(waiting.Value("Data", "C1", {}).isEmpty()) << "the RPM points join it";
    EXPECT_FALSE(waiting.Value("Data", "2C", {}).isEmpty()) << "the car number joins it";
    Config_Editor_Data.GPG_PET_RPM_Table = GPG_PET_RPM_Table_Class{};

    // On the installer's side the live data is written again with the next reply: the waiting file
    // is left as it is.
    Master_Mode = false;
    // TearDown does not reset this flag, so it is put back by hand at the end of the test.
    Messenger.Viewer_Running = true;
    // The comparison is on raw bytes, so a rewrite that kept the values but changed their order or
    // layout would fail too.
    const QByteArray before = Passed().Bytes();
    Viewer_Client_Data_Write();
    EXPECT_EQ(Passed().Bytes(), before);
    Messenger.Viewer_Running = false;
}

TEST_F(ViewerApply, CarIdentityCapturedOnTheMasterArrivesOnTheClient)
{
    Master_Mode = true;
    Config_Object.Car_Number = QStringLiteral("AB123");
    Viewer_Capture().Viewer_Capture_Car_ID();
    const Ini_File master_file = Passed();
    ASSERT_FALSE(master_file.Value("Data", "2C", {}).isEmpty());

    // The client takes the master's file: the car number is decoded as if the controller had sent it.
    Master_Mode = false;
    // Cleared after the capture, so the number found at the end must have come out of the master's
    // file.
    Config_Object.Car_Number.clear();
    EXPECT_TRUE(Viewer_Data_Apply(master_file));
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("AB123"));
}

// Two conditions hold back a write: the mode for both calls, and a cylinder count of zero for the
// gas buttons. The checks for a missing file come before the first successful write, since
// afterwards Data.ini exists and they could not tell anything.
TEST_F(ViewerApply, WindowsAndGasButtonsWrittenOnlyInMasterMode)
{
    Viewer_Window_Capture().Viewer_Windows_Write();
    Viewer_Window_Capture().Viewer_GAS_Write(false);
    EXPECT_FALSE(QFileInfo::exists(Viewer(QStringLiteral("Data.ini")))) << "the installer's side writes no master file";

    Master_Mode = true;
    Config_Object.Inject_Num = 0;
    Viewer_Window_Capture().Viewer_GAS_Write(true);
    EXPECT_FALSE(QFileInfo::exists(Viewer(QStringLiteral("Data.ini")))) << "no cylinders, nothing to write";
    GEN_Select_Page(2);
    Viewer_Window_Capture().Viewer_Windows_Write();
    EXPECT_EQ(Passed().Integer("Windows", "Page", -1), 2);
    EXPECT_TRUE(Master_Exchange::Instance().Master_Sending);
    // With four injectors the section carries Number=4, and the true argument becomes the Mode
    // flag.
    Config_Object.Inject_Num = 4;
    Viewer_Window_Capture().Viewer_GAS_Write(true);
    EXPECT_TRUE(Passed().Flag("GAS", "Mode", false));
    EXPECT_EQ(Passed().Integer("GAS", "Number", 0), 4);
}

TEST_F(ViewerApply, MastersAdjustmentWindowOpeningAndClosingWritten)
{
    Master_Mode = true;
    QWidget adj;
    // The watch is handed no pointer, so a plain widget can play the adjustment window through its
    // object name. The name is set before the watch starts.
    adj.setObjectName(QStringLiteral("Form_ADJ"));
    Viewer_ADJ_Watch();
    adj.show();
    // The write may come after the event, so the file is polled for up to two seconds. The default
    // is false here and true for the closing below: a missing file or key then counts as not yet
    // written in both cases.
    ASSERT_TRUE(Wait_Until([&] { return Passed().Flag("Windows", "ADJ", false); }, std::chrono::milliseconds(2000), "ADJ=1 written"));
    adj.hide();
    ASSERT_TRUE(Wait_Until([&] { return !Passed().Flag("Windows", "ADJ", true); }, std::chrono::milliseconds(2000), "ADJ=0 written"));

    // The client's state opening it is not sent back: receiving goes on.
    QFile::remove(Viewer(QStringLiteral("Data.ini")));
    QFile::remove(Viewer(QStringLiteral("Data.ok")));
    // The first half left the file, its flag and the sending state behind. They are cleared so
    // that anything found afterwards comes from the show below.
    Master_Exchange::Instance().Master_Sending = false;
    // Applying is true just around show() and false again before the events are processed. A write
    // put off to the event loop therefore has to be ruled out when the window is shown, not when
    // the event is handled.
    Viewer_Apply_State.Applying = true;
    adj.show();
    Viewer_Apply_State.Applying = false;
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(Viewer(QStringLiteral("Data.ini"))));
    EXPECT_FALSE(Master_Exchange::Instance().Master_Sending);
}

// The return value tells about the Data section, not about whether something was taken. This file
// has none, so the result is false although the page and the extended view are applied.
TEST_F(ViewerApply, PeerWindowStateTakenWithoutEcho)
{
    Master_Mode = true;
    // Starts from another page, so that arriving at 3 is a real change, one that would be sent
    // back if the apply did not hold the echo down.
    GEN_Select_Page(0);
    const Ini_File peer = Ini_File::Parse("[Windows]\r\nPage=3\r\nEXT=1\r\n");
    EXPECT_FALSE(Viewer_Data_Apply(peer)) << "no Data section";
    EXPECT_EQ(Settings.Page_Number, 3);
    EXPECT_TRUE(Settings.GEN_Extended);
    EXPECT_FALSE(QFileInfo::exists(Viewer(QStringLiteral("Data.ini")))) << "the peer's state is not sent back";
    EXPECT_FALSE(Master_Exchange::Instance().Master_Sending);
}

TEST_F(ViewerApply, MasterShowsTheClientsProgramOnceAndItsRun)
{
    Master_Mode = true;
    form->setWindowTitle(QStringLiteral("ORVIX 5"));
    Ini_File peer;
    // Gives the Data section one key with a well-formed frame, which makes the apply return true.
    peer.Set_Value("Data", "21", Master_Frame_Hex(Viewer_Frame_Make(0x21, QByteArray::fromHex("0102"))));
    peer.Set_Value("Program", "Name", "ORVIX 5");
    peer.Set_Value("Program", "Ver", "5.20");
    peer.Set_Value("Program", "Date", "2020.05.25");
    peer.Set_Value("ACB", "Button", "0");
    peer.Set_Value("ACB", "Prompt", "Warm the engine up");
    // The auto-calibration bar's prompt, which the calibration builds on its panel.
    auto *prompt = new QLabel(form->Panel_GEN_ACB);
    prompt->setObjectName(QStringLiteral("Label_ACB_Message"));
    EXPECT_TRUE(Viewer_Data_Apply(peer));
    // The caption is the old title, then "Client:", then name, version and date from the Program
    // section.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ORVIX 5 Client: ORVIX 5 5.20 2020.05.25"));
    EXPECT_FALSE(Viewer_Apply_State.Viewer_Program_Pending);
    EXPECT_EQ(prompt->text(), QStringLiteral("Warm the engine up"));
    // The same file again must not lengthen the caption, as the client's file arrives over and
    // over during a session.
    Viewer_Data_Apply(peer);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ORVIX 5 Client: ORVIX 5 5.20 2020.05.25")) << "added once";
    form->setWindowTitle(QStringLiteral("ORVIX 5 MASTER")); // the main window wrote its caption anew
    // A caption written anew loses the client's part. This call adds it again from what the last
    // apply remembered, without needing the file.
    Viewer_Caption_Keep();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ORVIX 5 MASTER Client: ORVIX 5 5.20 2020.05.25"));
}

// One call on the client has two jobs: it writes the client's own live data and takes in a
// delivered master's file. The test gets that file from a real capture, so both sides agree on the
// format.
TEST_F(ViewerApply, ClientTakesTheMastersFileOnceAndSendsTheConfiguration)
{
    Master_Mode = true;
    Config_Object.Car_Number = QStringLiteral("CAR7");
    Viewer_Capture().Viewer_Capture_Car_ID();
    const QByteArray master_bytes = Passed().Bytes();
    Master_Mode = false;
    // The capture wrote into the directory the client is about to use. Left there with its flag,
    // the file would count as waiting and the client would not write over it.
    QFile::remove(Viewer(QStringLiteral("Data.ini")));
    QFile::remove(Viewer(QStringLiteral("Data.ok")));
    Service_Implementation::Instance().Viewer_Data_Clear();
    // Opening a file for writing does not create its folder, so the path is made first. It does no
    // harm when the folder exists.
    QDir().mkpath(Viewer_Data_Dir());

    // The companion has delivered the master's file with its flag.
    const QString file = Viewer(QStringLiteral("192.0.2.7.ini")), flag = Viewer(QStringLiteral("192.0.2.7.ok"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(master_bytes);
    // Closed before the flag is created, so the data is complete on disk by the time the flag
    // announces it.
    f.close();
    QFile g(flag);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("\xF1");
    g.close();
    // Emptied so that CAR7 below can only come from the delivered file.
    Config_Object.Car_Number.clear();
    Viewer_Client_Data_Write();

    const Ini_File passed = Passed();
    // These sections are the client's own data; the car number further down comes from the master.
    // Finding both shows that the master's keys were merged in and did not replace the file.
    EXPECT_TRUE(passed.Has_Section("Windows"));
    EXPECT_FALSE(passed.Value("Windows", "ECU", {}).isEmpty());
    EXPECT_EQ(passed.Value("Program", "Ver", {}), QByteArray("5.20"));
    EXPECT_TRUE(passed.Has_Section("ACB"));
    EXPECT_FALSE(passed.Value("Data", "2C", {}).isEmpty()) << "the master's keys are copied in";
    // Both files are consumed. That is what keeps the next call from applying the same change
    // again.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(flag));
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("CAR7"));
    EXPECT_TRUE(Queued(5)) << "the whole configuration goes to the controller";

    // Removes the entry of the first call, so that code 5 found now would mean a second apply.
    Action_Queue_Clear();
    Viewer_Client_Data_Write();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(flag));
    EXPECT_FALSE(Queued(5)) << "applied once";
}

TEST_F(ViewerApply, GasSectionOnTheClient)
{
    // The result is true when Data holds at least one key, and work_mode says whether action 1 is
    // queued. Row one has an empty Data section, so false, but Mode=1 queues the action. Row two
    // has Mode=0 and button states, so no action. Row three has a key in Data, so true, while
    // Number=0 leaves the gas section alone.
    struct Row
    {
        const char *name, *ini;
        bool result;
        bool work_mode;
    };
    const Row rows[] = {
        {"work mode", "[Data]\r\n[GAS]\r\nMode=1\r\nNumber=4\r\n", false, true},
        {"cylinder buttons", "[GAS]\r\nMode=0\r\nNumber=2\r\n1=1\r\n2=0\r\n", false, false},
        {"no cylinders: not applied", "[Data]\r\nXX=1\r\n[GAS]\r\nNumber=0\r\n", true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the action queued by the first row would still be found in the next ones.
        Action_Queue_Clear();
        EXPECT_EQ(Viewer_Data_Apply(Ini_File::Parse(row.ini)), row.result);
        EXPECT_EQ(Queued(1), row.work_mode);
    }
}

// ECU=1 is applied first to show that a window section by itself leaves the link up. The value 0
// is what ends it.
TEST_F(ViewerApply, ClientsControllerGoneEndsTheMastersLink)
{
    Master_Mode = true;
    Link_Connected = true;
    Viewer_Data_Apply(Ini_File::Parse("[Windows]\r\nECU=1\r\n"));
    EXPECT_TRUE(Link_Connected);
    Viewer_Data_Apply(Ini_File::Parse("[Windows]\r\nECU=0\r\n"));
    EXPECT_FALSE(Link_Connected);
}

// Needs no window: the status view is worked out from its three arguments alone.
TEST(MasterStatus, LabelIndicatorAndButton)
{
    struct Row
    {
        const char *name;
        bool sending, down;
        const char *status, *text;
        bool alert;
        Master_Indicator indicator;
    };
    // While sending, the fixed text replaces the exchange status, so the "x" must not appear. The
    // indicator changes when the button is down: to Receiving if not sending, to Reset if sending.
    // With the button up it is kept.
    const Row rows[] = {
        {"waiting", false, false, "", "Waiting ...", false, Master_Indicator::Keep},
        {"exchange status", false, false, "processing the input data", "processing the input data", false,
         Master_Indicator::Keep},
        {"receiving, button down", false, true, "", "Waiting ...", false, Master_Indicator::Receiving},
        {"sending", true, false, "x", "receiving data from client is stopped", true, Master_Indicator::Keep},
        {"sending, button down", true, true, "x", "receiving data from client is stopped", true,
         Master_Indicator::Reset},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Master_Status_View v = Master_Status(row.sending, row.down, QString::fromLatin1(row.status));
        EXPECT_EQ(v.Text, QString::fromLatin1(row.text));
        EXPECT_EQ(v.Alert, row.alert);
        EXPECT_EQ(v.Stop_Transmit, row.sending);
        EXPECT_EQ(v.Indicator, row.indicator);
        // The button follows the sending state, not its earlier position. In the row that receives
        // with the button down, the view asks for it to come up.
        EXPECT_EQ(v.Button_Down, row.sending);
    }
    // The delay is held between 100 and 10000 and brought to a whole hundred: 0 becomes 100, 349
    // becomes 300 and 99999 becomes 10000.
    EXPECT_EQ(Master_Delay_Bound(0), 100);
    EXPECT_EQ(Master_Delay_Bound(349), 300);
    EXPECT_EQ(Master_Delay_Bound(99999), 10000);
}

// Without a client the master shows its window to ask for one, also when the window is built only
// after the main window's first paint.
TEST_F(ViewerApply, MasterWithoutAClientShowsItsWindowOnceItIsBuilt)
{
    Master_Mode = true;
    // The global is pointed at a local window below, so the old pointer must be back before that
    // window goes out of scope.
    TForm_Master *const saved = Form_Master;
    Form_Master = nullptr;
    // With no window yet, the poll has to cope with the null pointer and leave its timer running,
    // or nothing would ask again.
    Service_Timers().Master_Poll();
    EXPECT_TRUE(form->Timer_View_FTP->isActive()) << "asked again at the next tick";
    TForm_Master window;
    Form_Master = &window;
    Service_Timers().Master_Poll();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(form->Timer_View_FTP->isActive()) << "then the polls wait for an address";
    Form_Master = saved;
}

TEST_F(ViewerApply, MasterWindowTakesAnAddressLiteralOnly)
{
    Master_Mode = true;
    // Set before the window is built, so that the spin box has a stored delay to show.
    Settings.FTP_View_Dalay = 700;
    TForm_Master window;
    window.show();
    EXPECT_EQ(window.SpinEdit_Freq->value(), 700);
    EXPECT_EQ(window.Label_Status->text(), QStringLiteral("Waiting ..."));
    window.Edit_IP->setText(QStringLiteral("../etc"));
    // Refused text changes nothing: the argument stays empty and the polling timer stays stopped.
    EXPECT_FALSE(window.Address_Apply());
    EXPECT_TRUE(Master_Argument.isEmpty());
    EXPECT_FALSE(form->Timer_View_FTP->isActive());
    // The blanks around the address are trimmed before it is stored, and accepting it starts the
    // polls.
    window.Edit_IP->setText(QStringLiteral(" 198.51.100.4 "));
    EXPECT_TRUE(window.Address_Apply());
    EXPECT_EQ(Master_Argument, QStringLiteral("198.51.100.4"));
    EXPECT_TRUE(form->Timer_View_FTP->isActive());
    // Stopped by hand so that no poll comes in between the remaining checks.
    form->Timer_View_FTP->stop();
    // A new value in the spin box goes straight to the settings, which TearDown restores.
    window.SpinEdit_Freq->setValue(2000);
    EXPECT_EQ(Settings.FTP_View_Dalay, 2000);
    window.Button_Stop_Receiver->setChecked(true);
    EXPECT_TRUE(Master_Exchange::Instance().Master_Sending);
    EXPECT_EQ(window.Label_Status->text(), QStringLiteral("receiving data from client is stopped"));
    // A picture of the window is saved when the variable names a folder. An ordinary run writes
    // none.
    if (!qEnvironmentVariableIsEmpty("ORVIX_SHOT_DIR"))
        window.grab().save(qEnvironmentVariable("ORVIX_SHOT_DIR") + QStringLiteral("/form_master.png"));
}

TEST(InternetMenus, FollowTheCheckAndTheConsultant)
{
    struct Row
    {
        const char *name;
        bool online, master, consultant;
        bool internet, touched, messenger;
        const char *caption;
    };
    // Being offline outweighs the consultant: the first row has one present and still gets the
    // offline caption. In master mode the messenger item stays enabled and is reported as
    // untouched, with an empty caption key, although the check says offline.
    const Row rows[] = {
        {"offline", false, false, true, false, true, false, "MSG_OffLine"},
        {"online, consultant away", true, false, false, true, true, true, "MSG_OffLine"},
        {"online, consultant there", true, false, true, true, true, true, "MSG_OnLine"},
        {"master mode keeps its item", false, true, false, false, false, true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Internet_Menu_View v = Internet_Menu_State(row.online, row.master, row.consultant);
        EXPECT_EQ(v.Internet_Enabled, row.internet);
        EXPECT_EQ(v.Messenger_Touched, row.touched);
        EXPECT_EQ(v.Messenger_Enabled, row.messenger);
        EXPECT_EQ(v.Messenger_Caption_Key, QString::fromLatin1(row.caption));
    }
}

TEST_F(ViewerApply, OfflineGreysTheMenusAndTheConsultantGoes)
{
    // Set to true beforehand, so that the check after going offline sees the call clear it.
    Messenger.Consultant_Online = true;
    Internet_Menus_Follow(false);
    EXPECT_FALSE(Messenger.Consultant_Online);
    EXPECT_FALSE(form->Menu_Internet->menuAction()->isEnabled());
    EXPECT_FALSE(form->Menu_Messenger->isEnabled());
    EXPECT_EQ(form->Menu_Messenger->text(), LNG_Text(QStringLiteral("MSG_OffLine")));
    // Set again because going offline cleared it; coming online does not bring the consultant back
    // by itself.
    Messenger.Consultant_Online = true;
    Internet_Menus_Follow(true);
    EXPECT_TRUE(form->Menu_Internet->menuAction()->isEnabled());
    EXPECT_TRUE(form->Menu_Messenger->isEnabled());
    EXPECT_EQ(form->Menu_Messenger->text(), LNG_Text(QStringLiteral("MSG_OnLine")));
    Messenger.Consultant_Online = false;
    // Updates the caption from the consultant flag alone, with no word on the connection.
    Messenger_Menu_Follow();
    EXPECT_EQ(form->Menu_Messenger->text(), LNG_Text(QStringLiteral("MSG_OffLine")));
}

TEST_F(ViewerApply, ViewerSessionNotedOnTheStatusLineWhileItLasts)
{
    using ::testing::_;
    // The expectations must be in place before the first call. They are verified and cleared at
    // the end of the test, so closing the window in TearDown is not counted against them.
    auto &line = Fake_Link_Window().Link_Status_Line;
    const QString text = LNG_Text(QStringLiteral("Viewer_Session"));
    EXPECT_FALSE(text.isEmpty());
    // Showing and ending differ on repeats. Two calls with true pass the message on twice, while
    // two calls with false remove it once, since after the first there is no session left to end.
    EXPECT_CALL(line, IND_Add_Message(text, _)).Times(2); // the line itself keeps one
    EXPECT_CALL(line, IND_Remove_Message(text)).Times(1);
    Viewer_Session_Show(true);
    Viewer_Session_Show(true);
    Viewer_Session_Show(false);
    Viewer_Session_Show(false);
    ::testing::Mock::VerifyAndClearExpectations(&line);
}

} // namespace
