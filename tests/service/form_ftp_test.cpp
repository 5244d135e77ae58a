/*
 * Drives the update pop-up TForm_FTP against a local FTP peer and a temporary program folder. A
 * test lays out a server tree, writes an index with Server_Entry, points
 * Settings.FTP_Server_Address at the peer's port and starts a check; it then waits on the form's
 * public state (FTP_Popup_Type, the timers, the failure count) and looks at what reached the local
 * folder. Other tests leave the network out and step the pop-up's timers by hand. The form reads
 * its setup from globals such as Settings and FTP_Services, so a test sets them before it builds
 * the form or starts the check.
 */
#include "service/form_ftp.h"
#include "service/ftp_peer.h"
#include "service/ftp_services.h"
#include "service/usage_log.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/service_functions_data.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// Makes the missing parent folders first, so a test can name a deep server path at once. False
// means a failed open or a short write. The file is closed on return, so a later size or CRC reads
// the whole content.
bool Write_All(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// One server entry over a file of the server's tree (its CRC and size unless told otherwise).
QByteArray Server_Entry(int n, const QString &path, const QByteArray &name, qint32 age, std::optional<QByteArray> crc = {})
{
    // The file must be written before its entry is made, since size and CRC are read from the disk
    // here. For a path that does not exist the entry takes size 10 and CRC 1: still well formed,
    // but for a file the server cannot deliver.
    const qint32 size = static_cast<qint32>(QFileInfo(path).exists() ? QFileInfo(path).size() : 10);
    const QByteArray real_crc = QFileInfo(path).exists() ? QByteArray::number(CRC32_Of_File(path)) : "1";
    // Type is worked out from name, age and size, so it agrees with the entry whatever file stands
    // behind it. The CRC has no part in it: an entry given a false CRC still carries a matching
    // Type, and the falsehood can only show once the bytes are there.
    return "[File_" + QByteArray::number(n) + "]\r\nName=" + name + "\r\nVer=5.21\r\nAge=" + QByteArray::number(age) +
           "\r\nSize=" + QByteArray::number(size) + "\r\nType=" +
           QByteArray::number(FTP_Entry_Check_Value(name, age, size)) + "\r\nCRC=" + crc.value_or(real_crc) + "\r\n";
}

// Takes the links the program hands to the desktop, in place of the desktop.
class Opened_Urls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl &url) { urls << url; }
};

// Sets up a check that may go ahead at once: services on, an address known, updates wanted and
// newsletters not. Tests change single values from there.
class FormFtpTest : public ::testing::Test
{
protected:
    QTemporaryDir program;
    void SetUp() override
    {
        Program_Dir = program.path();
        // The name is part of the server path the tests build ("/UpDate/ORVIX 5/5.20") and is what
        // the updater script gets as its argument in UpdateNowTest, so the three must change
        // together.
        Program_Name = QStringLiteral("ORVIX 5");
        Settings = Settings_Class{};
        Settings.Receive_UpDate = true;
        Settings.Receive_News = false;
        Settings.FTP_Server_User = QStringLiteral("orvix");
        Settings.FTP_Server_Password = QStringLiteral("secret-word");
        FTP_Services.FTP_Services_Enabled = true;
        FTP_Services.Client_IP = QStringLiteral("10.1.2.3");
        Service_Functions_Data.FTP_Step = 0; // no start-up check asked for
    }
    void TearDown() override
    {
        // These globals outlive the fixture; without the reset the peer's address and the enabled
        // services would reach whatever test runs next in the same process.
        Settings = Settings_Class{};
        FTP_Services = {};
    }
};

// One index with an entry for each outcome: 1 is good, 2 has a false CRC, 3 names a file the
// server lacks, 4 has a name that climbs out of the folder, 5 has a Type that does not match.
TEST_F(FormFtpTest, CheckMergesFetchesVerifiesAndOffers)
{
    Ftp_Peer server;
    // The peer has to exist before the address is made, because its port is known only then.
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    const QString dir = server.Root() + "/UpDate/ORVIX 5/5.20";
    ASSERT_TRUE(Write_All(dir + "/good.dll", "good bytes"));
    ASSERT_TRUE(Write_All(dir + "/broken.dll", "broken bytes"));
    ASSERT_TRUE(Write_All(dir + "/evil.exe", "never"));
    const qint32 age = 0x51000000;
    // The literal 5 counts the server's sections, the forged one included. Entry 4 has a matching
    // Type, so only its name can get it refused; entry 5 has a plain name, so only its Type can.
    ASSERT_TRUE(Write_All(dir + "/UpDate.ini",
                          "[UpDate]\r\nCountner=5\r\n" + Server_Entry(1, dir + "/good.dll", "good.dll", age) +
                              Server_Entry(2, dir + "/broken.dll", "broken.dll", age, QByteArray("12345")) +
                              Server_Entry(3, dir + "/vanished.dll", "vanished.dll", age) +
                              Server_Entry(4, dir + "/evil.exe", "../evil.exe", age) +
                              "[File_5]\r\nName=forged.dll\r\nAge=1\r\nSize=1\r\nType=7\r\n"));

    TForm_FTP form;
    form.FTP_Check_Start();
    // Ends on the offer (5) or on a failure message (6 or 7), so a check that goes wrong is
    // reported by the next expectation and not by a long time-out.
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 5 || form.FTP_Popup_Type >= 6; }, Link_Timeout * 2,
                           "the offer"));
    EXPECT_EQ(form.FTP_Popup_Type, 5);
    EXPECT_TRUE(form.Button_FTP_Yes->isVisible());
    // Of the five entries only File_1 was both fetched and verified, so the offer is number 1.
    EXPECT_EQ(form.FTP_Offer_Number, 1);

    const QString local = program.path() + "/UpDate";
    EXPECT_EQ(QFile(local + "/good.dll").size(), 10);
    EXPECT_FALSE(QFileInfo::exists(local + "/broken.dll")) << "a failed verification deletes the file";
    // The local folder is "UpDate" below the program folder, so "../evil.exe" would land right
    // here, one level up.
    EXPECT_FALSE(QFileInfo::exists(program.path() + "/evil.exe"));
    EXPECT_FALSE(QFileInfo::exists(local + "/UpDate.ftp"));
    Ini_File index;
    ASSERT_TRUE(index.Load(local + "/UpDate.ini"));
    const FTP_Mode_Values mode = FTP_Mode_Of(false);
    // Three of the server's five entries are counted, and the count stays 3 although section
    // File_3 is gone: the sections left are not renumbered, so whoever walks them must expect
    // gaps.
    EXPECT_EQ(FTP_Countner(index, mode), 3);
    // The fallback given to Flag is the opposite of what is expected, here and for File_2's Check
    // below, so a key that was never written fails the test as a wrong one would.
    EXPECT_TRUE(index.Flag("File_1", "Download", false));
    EXPECT_TRUE(index.Flag("File_1", "Check", false));
    EXPECT_EQ(index.Value("File_1", "Dir", {}), program.path().toUtf8());
    // Fetched but not verified: Download is set and Check is not. This pair keeps the failed file
    // apart from File_1, where both are set.
    EXPECT_TRUE(index.Flag("File_2", "Download", false));
    EXPECT_FALSE(index.Flag("File_2", "Check", true));
    EXPECT_FALSE(index.Has_Section("File_3")) << "gone from the server: the section goes";
    // A false CRC or a missing file spoils its own entry only; it is not counted as a failure of
    // the whole check.
    EXPECT_EQ(form.FTP_Failure_Count, 0);
    form.FTP_Close();
}

// At start-up the check and the usage log's first contact, which looks the address up, are due at
// about the same time: a check that comes first waits for the contact's end.
TEST_F(FormFtpTest, CheckWaitsForTheAddressLookupInsteadOfGoingWithout)
{
    Ftp_Peer server;
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    const QString dir = server.Root() + "/UpDate/ORVIX 5/5.20";
    ASSERT_TRUE(Write_All(dir + "/good.dll", "good bytes"));
    ASSERT_TRUE(Write_All(dir + "/UpDate.ini",
                          "[UpDate]\r\nCountner=1\r\n" + Server_Entry(1, dir + "/good.dll", "good.dll", 0x51000000)));
    Usage_Log &log = Usage_Log::Instance();
    // The log is a single instance that outlives this test, so its own timer is kept here and
    // given back at the end.
    QTimer *const previous = log.Timer();
    QTimer first_contact; // the log's start-up wait, before its first contact
    // A minute is far longer than the test runs, so the timer never fires by itself; what matters
    // is whether it is active.
    first_contact.setInterval(60000);
    log.Timer_Use(&first_contact);
    struct Row
    {
        const char *name;
        bool internet_on, found;
        bool offered;
    };
    // The third row ends with an address and the services enabled and still expects no offer, so
    // Internet_On alone decides there.
    const Row rows[] = {
        {"address found", true, true, true},
        {"no address found", true, false, false},
        {"no lookup without Internet_On", false, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // An index or file left by the row before would otherwise pass for this row's result.
        QDir(program.path() + "/UpDate").removeRecursively();
        // Takes away the address SetUp gave, so that the check has something to wait for.
        FTP_Services = {};
        Settings.Internet_On = row.internet_on;
        first_contact.start();
        TForm_FTP form;
        form.FTP_Check_Start();
        EXPECT_FALSE(form.FTP_Exists()) << "no connection without an address";
        // The stopped timer and the signal below stand in for the end of the contact. The address
        // is filled in between them, because whoever hears Upload_Done may read it at once.
        first_contact.stop();
        if (row.found) {
            FTP_Services.Client_IP = QStringLiteral("10.1.2.3");
            FTP_Services.FTP_Services_Enabled = true;
        }
        emit log.Upload_Done(row.found);
        if (row.offered) {
            ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 5 || form.FTP_Popup_Type >= 6; },
                                   Link_Timeout * 2, "the offer"));
            EXPECT_EQ(form.FTP_Popup_Type, 5);
            EXPECT_EQ(QFile(program.path() + "/UpDate/good.dll").size(), 10);
        } else {
            EXPECT_FALSE(form.FTP_Exists());
            EXPECT_FALSE(QFileInfo::exists(program.path() + "/UpDate/UpDate.ini")) << "the server was not asked";
            EXPECT_EQ(form.FTP_Failure_Count, 0) << "quiet: no failure message";
        }
        form.FTP_Close();
    }
    // first_contact is a local; the log must let go of it before it is destroyed at the end of
    // this function.
    log.Timer_Use(previous);
}

// The pop-up may be built after the main window asked for the start-up's first check.
TEST_F(FormFtpTest, FirstCheckAskedForBeforeThePopUpExistedBeginsWithIt)
{
    struct Row
    {
        const char *name;
        std::uint8_t step;
        bool update, news;
        bool waits;
    };
    const Row rows[] = {
        {"asked for, updates wanted", 1, true, false, true},
        {"asked for, newsletters wanted", 1, false, true, true},
        {"asked for, neither wanted", 1, false, false, false},
        {"not asked for", 0, true, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Step and settings go in before the form is built, because the constructor itself begins
        // the wait: the timer is looked at below without any call in between.
        Service_Functions_Data.FTP_Step = row.step;
        Settings.Receive_UpDate = row.update;
        Settings.Receive_News = row.news;
        TForm_FTP form;
        EXPECT_EQ(form.Timer_FTP_Close->isActive(), row.waits);
        if (row.waits) {
            EXPECT_EQ(form.FTP_Popup_Type, 1);
            // The wait covers the counts 50 down to 0, that is 51 ticks of 100 ms, which gives the
            // 5100 ms expected below.
            EXPECT_EQ(form.FTP_Close_Count, 50) << "five seconds before the check";
            // Nothing shows the count: one wake-up when the 51 ticks are over, not one per tick.
            EXPECT_TRUE(form.Timer_FTP_Close->isSingleShot());
            EXPECT_EQ(form.Timer_FTP_Close->interval(), 5100);
            // The request is used up by the pop-up that takes it; left at 1, a pop-up built later
            // would begin the same check again.
            EXPECT_EQ(Service_Functions_Data.FTP_Step, 0) << "begun once";
            EXPECT_FALSE(form.isVisible()) << "the wait shows nothing";
        }
        form.FTP_Close();
    }
    // TearDown does not touch this field, so the value of the last row is cleared here.
    Service_Functions_Data.FTP_Step = 0;
}

TEST_F(FormFtpTest, TheCloseDelayTicksOnlyWhileItsCountShows)
{
    Service_Functions_Data.FTP_Step = 0;
    TForm_FTP form;
    form.FTP_Popup_Type = 3; // "no news": closes after 21 ticks, nothing counts on the screen
    form.FTP_Close_Timer_Start();
    EXPECT_TRUE(form.Timer_FTP_Close->isSingleShot());
    // The same sum as for the start-up wait: a count of 20 means 21 ticks of 100 ms, 2100 ms in
    // one go.
    EXPECT_EQ(form.Timer_FTP_Close->interval(), 2100);
    // An offer shown at once waits as type 6, whose count shows: from then on a tick every 100 ms,
    // the count taken from the time left.
    form.FTP_Popup_Show(0, QStringLiteral("An offer"), false);
    EXPECT_EQ(form.FTP_Popup_Type, 6);
    EXPECT_FALSE(form.Timer_FTP_Close->isSingleShot());
    EXPECT_EQ(form.Timer_FTP_Close->interval(), 100);
    // The count goes on from the time left and does not start again. At most 20 remain, and the
    // lower bound of 15 leaves about half a second for a slow machine between the two calls.
    EXPECT_GE(form.FTP_Close_Count, 15);
    EXPECT_LE(form.FTP_Close_Count, 20);
    const int count = form.FTP_Close_Count;
    // Waits for a lower count and not for a certain one, since a late tick may skip values when
    // the count comes from the clock.
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Close_Count < count; }, std::chrono::milliseconds(3000), "a tick"));
    EXPECT_TRUE(form.Label_FTP_MSG->text().startsWith(QStringLiteral("An offer"))) << form.Label_FTP_MSG->text().toStdString();
    EXPECT_TRUE(form.Label_FTP_MSG->text().endsWith(QStringLiteral(" sec."))) << form.Label_FTP_MSG->text().toStdString();
    form.FTP_Close();
    form.Timer_FTP_Close->stop();
}

TEST_F(FormFtpTest, FirstFailureRetriesLaterOnesGiveUp)
{
    // A connection refused on the local machine fails quickly, so no peer and no long time-out are
    // needed.
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:1"); // nothing listens there
    TForm_FTP form;
    form.FTP_Check_Start();
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 6; }, Link_Timeout, "the retry message"));
    EXPECT_EQ(form.FTP_Close_Count, 300);
    // The failure also switches the services off. That is why the flag is set again below: with it
    // off, a second start would end quietly, as WithoutServicesNothingConnects shows, and never
    // reach type 7.
    EXPECT_FALSE(FTP_Services.FTP_Services_Enabled);
    EXPECT_FALSE(form.FTP_Exists());

    FTP_Services.FTP_Services_Enabled = true;
    form.FTP_Check_Start();
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 7; }, Link_Timeout, "the failure message"));
    // The final message closes after a tenth of the retry message's count, 30 against 300, since
    // nothing is to follow it.
    EXPECT_EQ(form.FTP_Close_Count, 30);
    EXPECT_EQ(form.FTP_Popup_Text, LNG_Text_Or_Key(QStringLiteral("FTP_Faild")));
    // The count runs on over both checks of the same form; it is what tells the first failure
    // (type 6, retry) from a later one (type 7).
    EXPECT_EQ(form.FTP_Failure_Count, 2);
}

TEST_F(FormFtpTest, WithoutServicesNothingConnects)
{
    FTP_Services.FTP_Services_Enabled = false;
    // An address that would fail if tried: an attempt would leave a connection object or a failure
    // behind, and both are ruled out below.
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:1");
    TForm_FTP form;
    form.FTP_Check_Start();
    EXPECT_FALSE(form.FTP_Exists());
    EXPECT_EQ(form.FTP_Failure_Count, 0) << "quiet: no failure message";
}

TEST_F(FormFtpTest, AStalledDownloadIsAbortedAfterASecondWithoutProgress)
{
    Ftp_Peer server(true);
    Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    const QString dir = server.Root() + "/UpDate/ORVIX 5/5.20";
    // One mebibyte, so the download cannot be over before the peer stalls.
    ASSERT_TRUE(Write_All(dir + "/big.dll", QByteArray(1 << 20, 'b')));
    ASSERT_TRUE(Write_All(dir + "/UpDate.ini", "[UpDate]\r\nCountner=1\r\n" +
                                                   Server_Entry(1, dir + "/big.dll", "big.dll", 0x51000000)));
    TForm_FTP form;
    form.FTP_Check_Start();
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Download_Active; }, Link_Timeout, "the download"));
    // Started only once the download is under way, so the time measured is the stall itself,
    // without connecting.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Wait_Until([&] { return form.FTP_Popup_Type == 6; }, Link_Timeout, "the abort"));
    // One second is the aim; 900 ms allows for a coarse timer and 3500 ms for a slow machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3500);
    EXPECT_FALSE(form.FTP_Download_Active);
    EXPECT_FALSE(QFileInfo::exists(program.path() + "/UpDate/big.dll"));
}

// Any download that stops part way (the server sends the first 512 bytes and then nothing, holding
// the connection) is aborted after a second without progress and counts as failed: the server's
// index in either mode as a data file. A data file's gauge shows what came; the index has none.
TEST_F(FormFtpTest, AnyStalledDownloadIsAbortedAfterASecondWithoutProgress)
{
    struct Row
    {
        const char *name;
        bool news;
        bool data_file; // the index comes whole, the data file stalls
    };
    const Row rows[] = {
        {"the update index", false, false},
        {"the newsletter index", true, false},
        {"an update file", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new peer for each row. It cuts whatever passes 512 bytes, so the sizes chosen below
        // decide which download stalls.
        Ftp_Peer server(Ftp_Peer::Halting(512));
        Settings.FTP_Server_Address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
        // Exactly one of the two is wanted, and the form takes its mode from them when it is
        // built, which the assertion on FTP_News_Mode checks.
        Settings.Receive_UpDate = !row.news;
        Settings.Receive_News = row.news;
        const QString dir = server.Root() + (row.news ? "/Newsletter/ORVIX 5/EN" : "/UpDate/ORVIX 5/5.20");
        const QString folder = row.news ? "Newsletter" : "UpDate";
        const QByteArray section = row.news ? "News" : "File";
        const QString index_name = folder + ".ini";
        const QString file = row.news ? "letter.pdf" : "big.dll";
        // 881 bytes are more than the 512 the peer sends, so the data file cannot come whole.
        ASSERT_TRUE(Write_All(dir + "/" + file, QByteArray(881, 'b')));
        // Server_Entry writes "[File_1]"; the newsletter index needs "[News_1]", and for updates
        // the replacement changes nothing.
        QByteArray index = "[" + folder.toLatin1() + "]\r\nCountner=1\r\n" +
                           Server_Entry(1, dir + "/" + file, file.toLatin1(), 0x51000000).replace("[File_", "[" + section + "_");
        // For the index rows comment lines of 54 bytes are added until 881 is reached, so the
        // index ends between 881 and 934 bytes and stalls after 512. For the data file row it must
        // stay below 512 to come whole; the assertion below holds both.
        if (!row.data_file)
            while (index.size() < 881)
                index += "; the index goes on past what comes before the stall\r\n";
        ASSERT_LT(index.size(), row.data_file ? 512 : 1000);
        ASSERT_TRUE(Write_All(dir + "/" + index_name, index));

        // The rows share one program folder; emptied and made anew, it shows only what this row
        // left.
        QDir(program.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(program.path()));
        TForm_FTP form;
        ASSERT_EQ(form.FTP_News_Mode, row.news);
        QElapsedTimer clock;
        clock.start();
        form.FTP_Check_Start();
        bool watched = false;
        int gauge_shown = 0;
        ASSERT_TRUE(Wait_Until(
            [&] {
                // Both values are gathered while waiting, because the watch has stopped by the
                // time the message appears and can no longer be seen afterwards.
                watched = watched || form.Timer_FTP_Error->isActive();
                if (form.Gauge_FTP_Download->isVisibleTo(&form))
                    gauge_shown = std::max(gauge_shown, form.Gauge_FTP_Download->value());
                return form.FTP_Popup_Type >= 6;
            },
            Link_Timeout, "the abort"));
        EXPECT_TRUE(watched) << "no progress watch ran during the download";
        EXPECT_EQ(form.FTP_Popup_Type, 6) << "the first failure: the retry message";
        EXPECT_GE(clock.elapsed(), 900);
        EXPECT_LT(clock.elapsed(), 3500) << "aborted by the read time-out, not after a second without progress";
        EXPECT_FALSE(form.FTP_Download_Active);
        EXPECT_FALSE(form.Timer_FTP_Error->isActive());
        EXPECT_FALSE(form.FTP_Exists());
        // The gauge stops at the 512 bytes that came, not at the file's 881. For an index it was
        // never seen, so the largest value stays 0.
        EXPECT_EQ(gauge_shown, row.data_file ? 512 : 0) << "the gauge shows a data file's bytes, and only a data file's";
        EXPECT_FALSE(QFileInfo::exists(program.path() + "/" + folder + "/" + file));
        EXPECT_FALSE(QFileInfo::exists(program.path() + "/" + folder + "/" + folder + ".ftp"));
        form.FTP_Close();
    }
}

} // namespace

namespace {

// Each state of the pop-up at its full height: the message fits its label, the gauge and buttons
// show only in their states and lie inside the pop-up. ORVIX_SCREENSHOT_DIR keeps the pictures.
TEST_F(FormFtpTest, PopupStatesLayOutWithoutClipping)
{
    TForm_FTP form;
    struct Row
    {
        int type;
        QString text;
        const char *name;
    };
    // The offer's text has a line break and a long name, so that the label must grow beyond one
    // line.
    const Row rows[] = {
        {2, LNG_Text_Or_Key(QStringLiteral("FTP_CheckUpdate")), "checking"},
        {4, QStringLiteral("ORVIX 5 Language English.lng"), "gauge"},
        {5, LNG_Text_Or_Key(QStringLiteral("FTP_SetNews")) + QStringLiteral("\n\rNews 2020-05 with a long name.pdf"),
         "offer"},
        {6, LNG_Text_Or_Key(QStringLiteral("FTP_Error")), "retry"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form.FTP_Popup_Show(row.type, row.text, true);
        // The slide would raise the pop-up a pixel at a time; it is stopped and the full height
        // set at once, on the panel and the window alike.
        form.Timer_FTP_Show->stop();
        const int h = form.FTP_Popup_Target_Height;
        form.Panel_FTP->resize(form.Panel_FTP->width(), h);
        form.resize(form.width(), h);
        if (row.type == 4) {
            form.Gauge_FTP_Download->setMaximum(100);
            form.Gauge_FTP_Download->setValue(40);
        }
        const QImage picture = form.grab().toImage();
        EXPECT_EQ(picture.height(), h);
        const QRect label = form.Label_FTP_MSG->geometry();
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // lower label would cut its last line.
        EXPECT_GE(label.height(), form.Label_FTP_MSG->heightForWidth(label.width()));
        EXPECT_LE(label.bottom(), h);
        // isVisibleTo asks whether the widget would show if the form did, so the answer does not
        // hang on the window itself.
        EXPECT_EQ(form.Gauge_FTP_Download->isVisibleTo(&form), row.type == 4);
        EXPECT_EQ(form.Button_FTP_Yes->isVisibleTo(&form), row.type == 5);
        for (QWidget *w : {static_cast<QWidget *>(form.Gauge_FTP_Download), static_cast<QWidget *>(form.Button_FTP_Yes),
                           static_cast<QWidget *>(form.Button_FTP_No)})
            if (w->isVisibleTo(&form)) {
                // QRect::bottom is the last row inside the rectangle, so strictly greater means
                // not one shared pixel row.
                EXPECT_GT(w->geometry().top(), label.bottom());
                EXPECT_LE(w->geometry().bottom(), h);
                EXPECT_LE(w->geometry().right(), form.width());
            }
        const QString dir = qEnvironmentVariable("ORVIX_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            picture.save(dir + QStringLiteral("/ftp_popup_%1.png").arg(QLatin1String(row.name)));
    }
    form.Timer_FTP_Close->stop();
}

// Where the pop-up stands as it rises: at the work area's bottom right, the frame's border inside it.
TEST(FtpPopupPlace, StandsOnTheWorkAreasBottomRight)
{
    struct Row
    {
        const char *name;
        QRect area;
        QMargins frame;
        int shown;
        QRect place;
    };
    // The place is the area's right and bottom edge less the pop-up's size and the frame's right
    // and bottom margins. With the border: x = 1024 - 258 - 3 = 763 and y = 744 - 103 - 4 = 637;
    // the left and top margins (2 and 20) do not count. Sunk, with nothing shown, it keeps one
    // pixel of height just below the area, at y = 768.
    const Row rows[] = {
        {"first pixel", {0, 0, 1024, 768}, {}, 1, {766, 767, 258, 1}},
        {"whole offer", {0, 0, 1024, 768}, {}, 103, {766, 665, 258, 103}},
        {"sunk", {0, 0, 1024, 768}, {}, 0, {766, 768, 258, 1}},
        {"work area above a panel", {0, 0, 1024, 744}, {}, 103, {766, 641, 258, 103}},
        {"work area beside a left panel", {40, 20, 984, 748}, {}, 50, {766, 718, 258, 50}},
        {"a window manager's border", {0, 0, 1024, 744}, {2, 20, 3, 4}, 103, {763, 637, 258, 103}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FTP_Popup_Place(row.area, row.frame, row.shown), row.place);
    }
}

// The slide goes by its own count, one pixel a tick: a window manager that answers a move late
// (the pop-up put back where an earlier step had it, as a late answer does) changes neither the
// step after it nor the end, where the offer stands whole with its bottom on the work area's
// bottom. A late answer after the end is put right.
TEST_F(FormFtpTest, TheSlideKeepsToItsCountWhateverTheWindowManagerAnswers)
{
    TForm_FTP form;
    form.FTP_Mode_Set(false);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Calls the timer's signal by name, since QTimer::timeout cannot be emitted from outside.
    // Whatever is connected runs at once, so a step takes no waiting.
    const auto tick = [&form] { QMetaObject::invokeMethod(form.Timer_FTP_Show, "timeout"); };
    struct Row
    {
        const char *name;
        int type;
    };
    // The offer rises from the bottom edge; the same offer then sinks again (type 0).
    const Row rows[] = {{"rising", 5}, {"sinking", 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A hidden pop-up starts at one pixel; a visible one goes on from the height it has.
        const int from = form.isVisible() ? form.Panel_FTP->height() : 1;
        form.FTP_Popup_Show(row.type, QStringLiteral("ORVIX 5 5.21"), true);
        form.Timer_FTP_Show->stop(); // the test ticks
        const int target = form.FTP_Popup_Target_Height;
        // bottom() is the last pixel row of the button, so + 1 gives the height down to its edge
        // and + 4 the gap below it.
        ASSERT_EQ(target, row.type == 5 ? form.Button_FTP_No->geometry().bottom() + 1 + 4 : 0);
        int shown = from;
        QRect stale;
        // "shown" is the test's own count, moved one pixel a tick towards the target. At step 3
        // the place reached after step 2 is kept, and at steps 5, 10, 15 and so on the form is put
        // back there before the tick. A form that reckoned from its present geometry would fall
        // behind the count.
        for (int step = 1; shown != target; ++step) {
            if (step == 3)
                stale = form.geometry();
            if (step > 3 && step % 5 == 0)
                form.setGeometry(stale); // a late answer to an earlier step
            tick();
            shown += target > shown ? 1 : -1;
            ASSERT_EQ(form.geometry(), FTP_Popup_Place(area, QMargins(), shown)) << "step " << step;
            // The panel never gets lower than one pixel, even when the count reaches 0.
            ASSERT_EQ(form.Panel_FTP->height(), std::max(1, shown)) << "step " << step;
        }
        form.setGeometry(stale);
        // One tick more after the count has arrived: it must undo the false place set just before
        // and not move past the target.
        tick(); // the end of the slide
        const QRect whole = FTP_Popup_Place(area, QMargins(), target);
        EXPECT_EQ(form.geometry(), whole);
        EXPECT_EQ(form.Panel_FTP->height(), std::max(1, target));
        EXPECT_TRUE(form.isVisible());
        if (row.type == 5) {
            for (QWidget *b : {static_cast<QWidget *>(form.Button_FTP_Yes), static_cast<QWidget *>(form.Button_FTP_No)}) {
                EXPECT_TRUE(form.rect().contains(b->geometry())) << qPrintable(b->objectName());
                EXPECT_EQ(form.height() - b->geometry().bottom() - 1, 4) << "the gap under the buttons";
            }
            // A late answer of the window manager after the end: the offer stands whole again.
            form.setGeometry(QRect(whole.x(), area.bottom(), 258, 1));
            // The test does not tick here; the form has to notice the change and put itself right.
            EXPECT_TRUE(Wait_Until([&] { return form.geometry() == whole && form.Panel_FTP->height() == target; },
                                   Event_Timeout, "the offer whole again"));
        }
    }
    form.Timer_FTP_Close->stop();
}

// "Now" of the update offer, with the main window there: the program ends for the updater it started,
// and only then; without a running updater the update folder is shown and the session goes on.
class UpdateNowTest : public Main_Window_Test<FormFtpTest>
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the main window opens with the temporary program
        // folder and the test's settings in place.
        FormFtpTest::SetUp();
        Open_Main_Window();
        form->installEventFilter(&closes);
        // Folders are opened as "file" URLs, so this handler catches them. Qt calls the slot by
        // its name, which is why Opened_Urls needs Q_OBJECT and the moc include at the end.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The filter goes before the window is closed; still in place, it would refuse that close
        // too.
        form->removeEventFilter(&closes);
        Close_Main_Window();
        FormFtpTest::TearDown();
    }
    // Counts the main window's close requests and refuses them, so that the window stays for the test.
    class Close_Count : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            ++count;
            // Ignored and filtered out, the event never reaches the window, and a close() call
            // returns false with the window still open.
            event->ignore();
            return true;
        }
    } closes;
    Opened_Urls opened;
};

TEST_F(UpdateNowTest, TheProgramEndsOnlyForAStartedUpdater)
{
    const QString updater = program.path() + QStringLiteral("/UpDate.exe");
    const QString ran = program.path() + QStringLiteral("/updater-ran");
    // A shell script under the updater's name. It writes its first argument without a line end, so
    // the file can be compared with the bare name.
    const QByteArray script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + ran.toUtf8() + "'\n";
    struct Row
    {
        const char *name;
        bool present, executable;
    };
    const Row rows[] = {
        {"no updater", false, false},
        {"an updater that cannot run", true, false},
        {"an updater that runs", true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(updater);
        QFile::remove(ran);
        if (row.present) {
            ASSERT_TRUE(Write_All(updater, script));
            // Without an execute bit the file is there but cannot be started, which keeps
            // "present" apart from "runs".
            QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
            if (row.executable)
                mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
            ASSERT_TRUE(QFile::setPermissions(updater, mode));
        }
        closes.count = 0;
        opened.urls.clear();
        TForm_FTP popup;
        popup.FTP_Mode_Set(false);
        popup.FTP_Popup_Show(5, QStringLiteral("ORVIX 5 5.21"), true);
        popup.Timer_FTP_Show->stop();
        ASSERT_TRUE(popup.isVisible());
        popup.Button_FTP_Yes->click();
        EXPECT_FALSE(popup.isVisible()) << "the offer goes in any case";
        if (row.executable) {
            // The updater is a process of its own, and the shell creates the file before printf
            // fills it; hence the wait for a size and not for existence.
            ASSERT_TRUE(Wait_Until([&] { return QFile(ran).size() > 0; }, std::chrono::milliseconds(5000), "the updater"));
            QFile f(ran);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("ORVIX 5")) << "the program's name for the updater";
            EXPECT_EQ(closes.count, 1) << "the program ends for the update";
            EXPECT_TRUE(opened.urls.isEmpty());
        } else {
            // A file that is there but cannot start must count as no updater: closing the program
            // then would leave the user with neither.
            EXPECT_EQ(closes.count, 0) << "no updater ran: the session goes on";
            EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(popup.FTP_Local_Dir)}) << "the update folder is shown";
        }
        popup.Timer_FTP_Close->stop();
    }
}

} // namespace

#include "form_ftp_test.moc"
