/*
 * Tests the scanner recording from its bytes up to its buttons. A recording is a run of 16-bit
 * little-endian records: the channel count, one command per channel, then samples of one record
 * per channel. The format and trace tests pass paths, buffers and values straight to the
 * functions, while the tests on the OBD_Recording fixture work through program-wide state: the
 * settings, the scan rows, the playback flag and the recording folder. The fixture points that
 * folder at a temporary one and replaces the dialogs with lambdas that note their text and give
 * prepared answers. A typical test writes a file or sets the rows, calls the recording or playback
 * function, then compares the file's bytes, the rows and the noted messages.
 */
#include "core/globals.h"
#include "core/diagnostics_interface.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_scan_file.h"
#include "link/diagnostics_data.h"
#include "link/ident.h"
#include "link/port_search.h"
#include "core_ui/lng_apply.h"
#include "mainwindow/form_orvix.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_exchange.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/page_builders.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "support/named_pipe.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each value is cut to its low eight bits, so 0xF8 can be written as it stands although char may
// be signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v));
    return bytes;
}

// Builds the expected bytes by hand, low byte first, rather than with the functions under test:
// 0x1AF8 becomes F8 1A. A value above 0xFFFF would lose its upper bits.
QByteArray Records(std::initializer_list<int> records)
{
    QByteArray bytes;
    for (const int r : records) {
        bytes.append(char(r & 0xFF));
        bytes.append(char((r >> 8) & 0xFF));
    }
    return bytes;
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that must
// tell the two apart ask QFile::exists as well.
QByteArray Read_All(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The ASSERT macros need a void function and leave only this
// helper, so a caller that depends on the file has to check for it itself.
void Write_All(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// ---- The file format -------------------------------------------------------------------------------

TEST(OBD_Scan_File_Format, HeadAndSampleBytesAreLittleEndianRecords)
{
    // Two channels (engine speed, oxygen sensor 1 ... here commands 6 and 12), one sample.
    EXPECT_EQ(OBD_Scan_Header_Bytes({6, 12}) + OBD_Scan_Sample_Bytes({0x80, 0x1AF8}),
              Bytes({0x02, 0x00, 0x06, 0x00, 0x0C, 0x00, 0x80, 0x00, 0xF8, 0x1A}));
}

TEST(OBD_Scan_File_Format, HeadIsReadBack)
{
    // Ten bytes are five records. The count takes in the whole file, head included: one for the
    // channel count, two commands and one sample of two values.
    const auto header = OBD_Scan_Header_Parse(Bytes({0x02, 0x00, 0x06, 0x00, 0x0C, 0x00, 0x80, 0x00, 0xF8, 0x1A}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Commands, (QList<int>{6, 12}));
    EXPECT_EQ(header->Records, 5);
}

TEST(OBD_Scan_File_Format, CorruptHeadsAreRefused)
{
    // Each row breaks one rule of the head. The nine-channel row carries all nine commands and a
    // value more, so only the count can be at fault; the last row has five bytes, two and a half
    // records, where a head for two channels needs three.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"empty", QByteArray()},
        {"one byte", Bytes({0x02})},
        {"no channels", Records({0, 6, 12})},
        {"nine channels", Records({9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0})},
        {"huge channel count", Records({0xFFFF, 1, 2})},
        {"command 99", Records({2, 6, 99, 0, 0})},
        {"command 0xFFFF", Records({1, 0xFFFF, 5})},
        {"head longer than the file", Records({3, 6, 12})},
        {"head cut in a record", Records({2, 6}) + Bytes({0x0C})},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(OBD_Scan_Header_Parse(row.bytes));
    }
    // Eight channels and command 98 are the largest the format allows.
    EXPECT_TRUE(OBD_Scan_Header_Parse(Records({8, 98, 1, 2, 3, 4, 5, 6, 7})));
}

TEST(OBD_Scan_File_Format, PositionMaximum)
{
    // The maximum is the number of whole samples after the head, (records - 1 - channels) /
    // channels. For 23 records and 2 channels that is 20 / 2 = 10; for 2009 records and 8 channels
    // it is 2000 / 8 = 250. A file shorter than its head gives 0, not a negative position.
    const struct
    {
        qint64 records;
        int channels;
        qint64 maximum;
    } rows[] = {
        {23, 2, 10},  // ten samples: positions 0..10, the last one empty
        {3, 2, 0},    // a head only
        {5, 2, 1},
        {1 + 8 + 8 * 250, 8, 250},
        {2, 1, 0},
        {1, 1, 0},    // shorter than the head
        {OBD_Scan_Records_Max, 1, OBD_Scan_Records_Max - 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.records << " records, " << row.channels << " channels");
        EXPECT_EQ(OBD_Scan_Position_Max(row.records, row.channels), row.maximum);
    }
}

TEST(OBD_Scan_File_Format, SamplesFromAPositionAreWholeAndAtMostAHundred)
{
    // Sample k holds k and 1000 + k, so a value read back tells which sample it came from.
    QByteArray bytes = Records({2, 6, 12});
    for (int k = 0; k < 150; ++k)
        bytes += Records({k, 1000 + k});
    bytes += Records({7}); // a cut-off sample
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const auto header = OBD_Scan_Header_Read(buffer);
    ASSERT_TRUE(header);

    // One read gives at most OBD_Scan_View_Samples samples, here numbers 0 to 99 of the 150.
    auto samples = OBD_Scan_Samples_Read(buffer, *header, 0);
    ASSERT_EQ(samples.size(), OBD_Scan_View_Samples);
    EXPECT_EQ(samples.front(), (QList<std::uint16_t>{0, 1000}));
    EXPECT_EQ(samples.back(), (QList<std::uint16_t>{99, 1099}));

    // From 120 there are the whole samples 120 to 149 left, which makes 30.
    samples = OBD_Scan_Samples_Read(buffer, *header, 120);
    ASSERT_EQ(samples.size(), 30); // the cut-off sample is left out
    EXPECT_EQ(samples.front(), (QList<std::uint16_t>{120, 1120}));

    // 150 is the first position past the last whole sample. The positions after it try the far
    // ends: with two channels, a thousand million samples lie four thousand million bytes into the
    // file, more than a signed 32-bit offset can hold, and a negative position must give nothing
    // as well.
    EXPECT_TRUE(OBD_Scan_Samples_Read(buffer, *header, 150).isEmpty());
    EXPECT_TRUE(OBD_Scan_Samples_Read(buffer, *header, 1'000'000'000).isEmpty());
    EXPECT_TRUE(OBD_Scan_Samples_Read(buffer, *header, -1).isEmpty());
}

TEST(OBD_Scan_File_Format, AppendStartsAMissingFileThenWritesSamples)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scan.tmp"));
    // The call that finds no file writes the head alone and drops its own sample. The values 1 and
    // 2 passed here are therefore absent from the bytes compared at the end, where the first
    // sample is 1, 10.
    EXPECT_EQ(OBD_Scan_File_Append_Sample(path, {6, 12}, {1, 2}), OBD_Scan_Append_Result::Started);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(OBD_Scan_File_Append_Sample(path, {6, 12}, {std::uint16_t(k), std::uint16_t(10 * k)}),
                  OBD_Scan_Append_Result::Written);
    // Two ticked rows and three samples: 1 + 2 + 6 records.
    EXPECT_EQ(Read_All(path), Records({2, 6, 12, 1, 10, 2, 20, 3, 30}));
}

TEST(OBD_Scan_File_Format, AFullFileIsNotExtended)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scan.tmp"));
    // The head takes two records. With a limit of three, the first sample just fits; the second
    // would make four, so it is refused and the file keeps its length.
    ASSERT_TRUE(OBD_Scan_File_Start(path, {6}));
    EXPECT_EQ(OBD_Scan_File_Append_Sample(path, {6}, {5}, 3), OBD_Scan_Append_Result::Written);
    EXPECT_EQ(OBD_Scan_File_Append_Sample(path, {6}, {6}, 3), OBD_Scan_Append_Result::Too_Big);
    EXPECT_EQ(Read_All(path), Records({1, 6, 5}));
}

TEST(OBD_Scan_File_Format, StartReplacesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scan.tmp"));
    // The old file has seven records and the new head four, so a start that overwrote without
    // truncating would leave three old records behind.
    Write_All(path, Records({1, 6, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(OBD_Scan_File_Start(path, {4, 5, 12}));
    EXPECT_EQ(Read_All(path), Records({3, 4, 5, 12}));
}

// ---- Traces ----------------------------------------------------------------------------------------

TEST(OBD_Trace, PointsFollowTheScaleAndTheOldestDropsAfterAHundred)
{
    OBD_Trace_Class trace;
    // A point's y is height - 2 - value * scale, which leaves a margin of two pixels at the top
    // and the bottom: 0 gives 52 and 100 gives 52 - 50 = 2. The x step is the width over a hundred
    // points, 200 / 100 = 2.
    trace.Reset(200, 54, 100); // y scale (54 - 4) / 100 = 0.5
    EXPECT_EQ(trace.Newest, -1);
    EXPECT_FLOAT_EQ(trace.X_Step, 2.0f);
    trace.Add(0);
    trace.Add(100);
    EXPECT_EQ(trace.Newest, 1);
    EXPECT_EQ(trace.Points[0], 52);
    EXPECT_EQ(trace.Points[1], 2);
    // Fills the trace to its hundred points. Even values of v add 0 and odd ones 100, going on
    // with the pattern of the first two.
    for (int v = 2; v < 100; ++v)
        trace.Add(std::uint16_t(v % 2 ? 100 : 0));
    EXPECT_EQ(trace.Newest, 99);
    // With the trace full, the points move down one place and Newest stays at 99. Point 0 then
    // holds the second value added, 100, at y 2, and the new value 50 lands at 52 - 25 = 27.
    trace.Add(50); // the 101st value
    EXPECT_EQ(trace.Newest, 99);
    EXPECT_EQ(trace.Points[0], 2);   // the first value left
    EXPECT_EQ(trace.Points[99], 27);
}

TEST(OBD_Trace, ACommandWithoutMaximumDrawsAFlatLine)
{
    OBD_Trace_Class trace;
    // A maximum of 0 cannot serve as a divisor, so the scale has to become 0. Even 0xFFFF then
    // stays on the base line, 40 - 2 = 38.
    trace.Reset(100, 40, 0);
    trace.Add(0xFFFF);
    EXPECT_EQ(trace.Points[0], 38);
    // Drawing has to cope with a single point, which makes no line yet, and still gives an image
    // of the full trace size.
    const QImage image = trace.Draw();
    EXPECT_EQ(image.size(), QSize(100, 40));
}

// ---- The page's recording ---------------------------------------------------------------------------

class OBD_Recording : public ::testing::Test
{
protected:
    // Puts the program-wide state into one known form before each test: four rows, recording on,
    // no playback, the program not closing.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Kept so that TearDown can put it back; the temporary folder is gone once the fixture is
        // destroyed.
        saved_dir = Oscilloscope_Dir;
        Oscilloscope_Dir = dir.path() + QLatin1Char('/');
        Settings = Settings_Class{};
        Settings.OBD_Max_Types = 4;
        Settings.OBD_Write_File = true;
        FW_Ident = FW_Ident_Class{};
        Close_Pending = false;
        Diagnostics_Data.OBD_Playback = false;
        Diagnostics_Settings().OBD_Page_Reset();
        // Unticked after the page reset, which would otherwise have the last word on the rows. The
        // expected heads in the tests below rest on just rows 1 and 3 being ticked.
        OBD_Scan_Rows[2].On = false;
        OBD_Scan_Rows[4].On = false; // rows 1 and 3 ticked: commands 6 and 12
        saved_prompts = OBD_Recording_Prompts;
        OBD_Recording_Prompts.Warning = [this](const QString &text) { warnings << text; };
        // Notices go into the same list as warnings, so a check that the list is empty also says
        // that no notice was shown.
        OBD_Recording_Prompts.Notice = [this](const QString &text) { warnings << text; };
        OBD_Recording_Prompts.Ask_Yes_No = [this](const QString &text) {
            questions << text;
            return answer_yes;
        };
        // An empty name is what a cancelled dialog gives, and both names start out empty: a test
        // that sets neither cancels whichever dialog comes up.
        OBD_Recording_Prompts.Choose_File = [this](bool save) { return save ? save_name : open_name; };
    }
    void TearDown() override
    {
        // The lambdas set in SetUp hold this fixture's address, so they must be gone before it is
        // destroyed. Settings and FW_Ident are left as they are, since SetUp builds them anew.
        OBD_Recording_Prompts = saved_prompts;
        Oscilloscope_Dir = saved_dir;
        Diagnostics_Data.OBD_Playback = false;
        Close_Pending = false;
    }

    QTemporaryDir dir;
    QString saved_dir;
    OBD_Recording_Prompts_Class saved_prompts;
    QStringList warnings, questions;
    // Answers the question whether to save the data; false drops the working file.
    bool answer_yes = false;
    QString save_name, open_name;
};

TEST_F(OBD_Recording, TickedRowsAreRecordedAfterEachStatus)
{
    // Writes the head first, so that the append below has a file to add its sample to.
    OBD_Scan_File_Create();
    OBD_PID_Raw_Store(1, 0x80);
    OBD_PID_Raw_Store(2, 0x1111); // not ticked
    OBD_PID_Raw_Store(3, 0x1AF8);
    OBD_Scan_File_Append();
    // Row 2's 0x1111 is absent: a sample holds the ticked rows only, in row order, to match the
    // commands in the head.
    EXPECT_EQ(Read_All(OBD_Scan_File()), Bytes({0x02, 0x00, 0x06, 0x00, 0x0C, 0x00, 0x80, 0x00, 0xF8, 0x1A}));
    EXPECT_TRUE(warnings.isEmpty());
    // Nothing while a recording plays back or with the recording switched off.
    Diagnostics_Data.OBD_Playback = true;
    OBD_Scan_File_Append();
    Diagnostics_Data.OBD_Playback = false;
    Settings.OBD_Write_File = false;
    OBD_Scan_File_Append();
    // Still the five records of the first append. Either condition alone, playback or recording
    // switched off, has to stop the writing.
    EXPECT_EQ(Read_All(OBD_Scan_File()).size(), 10);
}

TEST_F(OBD_Recording, TheModuleRecordsItsOneRowOnly)
{
    // Row 3 is ticked as well, yet with the module flag set only row 1's command 6 makes a
    // channel.
    FW_Ident.FW_OBD_Module_Flag = true;
    EXPECT_EQ(OBD_Scan_Channel_Commands(), (QList<int>{6}));
}

TEST_F(OBD_Recording, NothingIsStartedWhileTheProgramCloses)
{
    Close_Pending = true;
    // Recording is switched on and the folder can be written, so Close_Pending alone keeps both
    // calls from making a file.
    OBD_Scan_File_Create();
    OBD_Scan_File_Append();
    EXPECT_FALSE(QFile::exists(OBD_Scan_File()));
}

TEST_F(OBD_Recording, ResettingTheTracesRestartsTheFileUnlessAFilePlays)
{
    Write_All(OBD_Scan_File(), Records({1, 6, 1, 2, 3}));
    // The traces and the working file start over together: the old samples go and a head for the
    // rows now ticked, 6 and 12, takes their place. In the second half the playback flag leaves
    // the same old file untouched.
    OBD_Traces_Reset_All();
    EXPECT_EQ(Read_All(OBD_Scan_File()), Records({2, 6, 12}));
    Write_All(OBD_Scan_File(), Records({1, 6, 1, 2, 3}));
    Diagnostics_Data.OBD_Playback = true;
    OBD_Traces_Reset_All();
    EXPECT_EQ(Read_All(OBD_Scan_File()), Records({1, 6, 1, 2, 3}));
}

TEST_F(OBD_Recording, AnUnwritableFolderIsToldOnce)
{
    // A folder under a plain file cannot be written, not even by root.
    Write_All(dir.filePath(QStringLiteral("blocker")), QByteArray("x"));
    Oscilloscope_Dir = dir.filePath(QStringLiteral("blocker/Oscilloscope/"));
    OBD_Scan_File_Create();
    // With the create above, that makes six failed attempts in a row and one message. An append
    // follows each status, so a message per failure would never let the user go.
    for (int k = 0; k < 5; ++k)
        OBD_Scan_File_Append();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QDir::toNativeSeparators(Oscilloscope_Dir))) << warnings.front().toStdString();
    EXPECT_FALSE(QFile::exists(OBD_Scan_File()));
}

// What stands at the working file's name when it cannot be written is what the message names, in
// the language table's words; the folder is named only when it cannot be written itself.
TEST_F(OBD_Recording, TheMessageSaysWhatStandsAtTheWorkingFilesName)
{
    // Taken while the recording folder is still the temporary one. The last table row moves
    // Oscilloscope_Dir, but this path stays and serves the clean-up after each row.
    const QString scan = OBD_Scan_File();
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    // Leaves a socket's entry in the file system at the given path. bind makes the entry, and
    // closing the descriptor does not remove it.
    const auto socket_make = [](const QString &p) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(p);
        // The name must leave room for a closing zero, which the zeroed address supplies; hence >=
        // and not >. A path that is too long returns false and fails the test at the assertion on
        // make, rather than being cut short.
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    };
    const struct
    {
        const char *name;
        // Puts the obstacle in place and says whether it is there, so a row whose set-up failed is
        // not taken for a wrong message.
        std::function<bool()> make;
        const char *says; // the English table's words
        // The path the message has to end with: the working file itself when something stands at
        // its name, the folder when the folder is at fault.
        QString where;
    } rows[] = {
        {"folder", [&] { return QDir().mkdir(scan); }, "a folder stands at its name", scan},
        {"named pipe", [&] { return Named_Pipe_Make(scan); }, "a named pipe stands at its name", scan},
        {"link to /dev/null", [&] { return QFile::link(QStringLiteral("/dev/null"), scan); },
         "a link stands at its name", scan},
        {"link to a folder", [&] { return QFile::link(elsewhere, scan); }, "a link stands at its name", scan},
        {"socket", [&] { return socket_make(scan); }, "another kind of file stands at its name", scan},
        {"nothing, the folder cannot be written",
         [&] {
             // A folder under a plain file cannot be written, not even by root.
             Oscilloscope_Dir = dir.filePath(QStringLiteral("blocker/Oscilloscope/"));
             Write_All(dir.filePath(QStringLiteral("blocker")), QByteArray("x"));
             // Write_All returns nothing, so the row checks for itself that the blocking file
             // exists.
             return QFileInfo(dir.filePath(QStringLiteral("blocker"))).isFile();
         },
         "cannot be written to the folder", dir.filePath(QStringLiteral("blocker/Oscilloscope/"))},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Set anew for each row, because a row's make may point it elsewhere.
        Oscilloscope_Dir = dir.path() + QLatin1Char('/');
        OBD_Scan_File_Create(); // written: the next failure is told
        // Frees the name for the obstacle, and proves that the create just before did write a
        // file.
        ASSERT_TRUE(QFile::remove(scan));
        warnings.clear();
        ASSERT_TRUE(r.make());
        // Both the create and the append meet the obstacle, but the pair gives a single message.
        OBD_Scan_File_Create();
        OBD_Scan_File_Append();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The scanner recording cannot be written"))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QLatin1String(r.says))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].endsWith(QStringLiteral(":\n") + QDir::toNativeSeparators(r.where)))
            << warnings[0].toStdString();
        // One of the two calls fits what the row made: remove takes a pipe, a socket or a link,
        // without touching the link's target, and rmdir takes the folder. The one that does not
        // fit merely returns false.
        QFile::remove(scan);
        QDir().rmdir(scan);
    }
}

TEST_F(OBD_Recording, SaveMovesTheWorkingFile)
{
    Write_All(OBD_Scan_File(), Records({1, 6, 7}));
    save_name = dir.filePath(QStringLiteral("Saved.obd"));
    // A file already under the chosen name is replaced, so its old content must not survive the
    // move.
    Write_All(save_name, QByteArray("old"));
    EXPECT_TRUE(OBD_Scan_File_Save());
    EXPECT_EQ(Read_All(save_name), Records({1, 6, 7}));
    EXPECT_FALSE(QFile::exists(OBD_Scan_File()));
    EXPECT_FALSE(OBD_Scan_File_Save()); // nothing left to save
}

// Saving never opens a named pipe: neither one chosen as the recording's name (refused, the working
// file kept) nor one standing where the working file is.
TEST_F(OBD_Recording, SavingNeverWaitsOnANamedPipe)
{
    Write_All(OBD_Scan_File(), Records({1, 6, 7}));
    save_name = dir.filePath(QStringLiteral("pipe.obd"));
    ASSERT_TRUE(Named_Pipe_Make(save_name));
    // Starts as true, so the false expected below can only come from the save having run and
    // returned.
    bool saved = true;
    EXPECT_TRUE(Returns_At_Once(save_name, [&] { saved = OBD_Scan_File_Save(); }));
    EXPECT_FALSE(saved);
    // The refusal must leave the pipe in place, although a regular file under the chosen name
    // would be replaced.
    EXPECT_TRUE(Named_Pipe_Is(save_name));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(save_name)) << warnings.front().toStdString();
    EXPECT_EQ(Read_All(OBD_Scan_File()), Records({1, 6, 7}));

    // Now the other way round: the pipe stands at the working file's name and the target is an
    // ordinary new name. The save must fail without making the target.
    ASSERT_TRUE(QFile::remove(OBD_Scan_File()));
    ASSERT_TRUE(Named_Pipe_Make(OBD_Scan_File()));
    save_name = dir.filePath(QStringLiteral("Saved.obd"));
    EXPECT_TRUE(Returns_At_Once(OBD_Scan_File(), [&] { saved = OBD_Scan_File_Save(); }));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QFileInfo::exists(save_name));
}

TEST_F(OBD_Recording, ACancelledSaveKeepsTheWorkingFile)
{
    Write_All(OBD_Scan_File(), Records({1, 6, 7}));
    // save_name is still empty, so the dialog counts as cancelled.
    EXPECT_FALSE(OBD_Scan_File_Save());
    EXPECT_TRUE(QFile::exists(OBD_Scan_File()));
}

TEST_F(OBD_Recording, OpeningPlaysTheFileBackFromTheFirstSample)
{
    open_name = dir.filePath(QStringLiteral("Drive.obd"));
    QByteArray bytes = Records({2, 6, 12});
    // Sample k is 100 + k and 2000 + k, so the raw values of the rows show which sample is at the
    // front of the view.
    for (int k = 0; k < 10; ++k)
        bytes += Records({100 + k, 2000 + k});
    Write_All(open_name, bytes);
    Write_All(OBD_Scan_File(), Records({1, 6, 7}));
    answer_yes = false; // the working file is dropped
    // true is the pressed state of the button, which opens a file; false, used further down,
    // closes it. The question comes up first because a working file exists.
    Button_OBD_File_OpenClick(true);
    EXPECT_EQ(questions, QStringList{QStringLiteral("save the data?")});
    EXPECT_FALSE(QFile::exists(OBD_Scan_File()));
    ASSERT_TRUE(Diagnostics_Data.OBD_Playback) << warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(OBD_Playback_File, open_name);
    // The file's head takes over the rows: their number drops from four to its two channels, and
    // row 2, unticked in SetUp, gets command 12 and a tick.
    EXPECT_EQ(Settings.OBD_Max_Types, 2);
    EXPECT_EQ(OBD_Scan_Rows[1].Num, 6);
    EXPECT_EQ(OBD_Scan_Rows[2].Num, 12);
    EXPECT_TRUE(OBD_Scan_Rows[2].On);
    EXPECT_EQ(OBD_PID_Raw_Value(1), 100);
    EXPECT_EQ(OBD_PID_Raw_Value(2), 2000);
    // Newest is an index, so ten samples end at 9.
    EXPECT_EQ(OBD_Traces[1].Newest, 9);

    // From position 4 the samples 4 to 9 are shown: the rows take the first of them, 104, and the
    // traces hold six points, the last at index 5.
    OBD_Scan_File_Show(4);
    EXPECT_EQ(OBD_PID_Raw_Value(1), 104);
    EXPECT_EQ(OBD_Traces[2].Newest, 5);

    // No samples are written while a file plays; closing it ends playback.
    Settings.OBD_Write_File = true;
    // With recording set on, playback is the one thing that keeps this reset from starting a
    // working file.
    OBD_Traces_Reset_All();
    EXPECT_FALSE(QFile::exists(OBD_Scan_File()));
    Button_OBD_File_OpenClick(false);
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
}

// Closing a played-back file reads the settings file again: the rows, their commands and the
// working file come back as stored, and the working file records again after every status.
TEST_F(OBD_Recording, ClosingAPlayedBackFileRecordsAgainAsTheSettingsFileSays)
{
    const QString saved_file = Settings_File;
    const bool saved_loaded = Settings_Loaded;
    Settings_File = dir.filePath(QStringLiteral("Orvix.ini"));
    // Row 3 is stored with command 13, where SetUp left it at 12. Finding 13 after closing shows
    // that the settings file was read, not that the earlier rows were merely put back.
    Write_All(Settings_File, "OBD_Max_Types 4\r\nOBD_Write_File True\r\n"
                             "OBD_Scan_CMD_On_3 True\r\nOBD_Scan_CMD_Num_3 13\r\n"
                             "OBD_Scan_CMD_On_4 False\r\nOBD_Scan_CMD_Num_4 12\r\n");
    Settings_Loaded = true;
    PRM_Free();
    open_name = dir.filePath(QStringLiteral("Drive.obd"));
    // One channel with command 16, unlike the stored four rows, so what is checked after closing
    // cannot be left over from playback.
    Write_All(open_name, Records({1, 16, 700, 701, 702}));
    Button_OBD_File_OpenClick(true);
    ASSERT_TRUE(Diagnostics_Data.OBD_Playback) << warnings.join(QLatin1Char('|')).toStdString();

    Button_OBD_File_OpenClick(false);
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
    EXPECT_FALSE(PRM_Held);
    EXPECT_TRUE(Settings.OBD_Write_File);
    EXPECT_EQ(Settings.OBD_Max_Types, 4);
    EXPECT_EQ(OBD_Scan_Rows[3].Num, 13);
    EXPECT_FALSE(OBD_Scan_Rows[4].On);
    // Rows 1 and 2 (the trims, 6 and 7) and row 3 ticked.
    const QByteArray head = Records({3, 6, 7, 13});
    // Closing the file has already started the working file, before any status arrives.
    EXPECT_EQ(Read_All(OBD_Scan_File()), head);
    OBD_PID_Raw_Store(1, 0x80);
    OBD_PID_Raw_Store(2, 0x81);
    OBD_PID_Raw_Store(3, 0x82);
    // The samples follow the restored rows: three ticked rows give three records, in the order of
    // the commands in the head.
    OBD_Scan_File_Append();
    EXPECT_EQ(Read_All(OBD_Scan_File()), head + Records({0x80, 0x81, 0x82}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();
    Settings_File = saved_file;
    Settings_Loaded = saved_loaded;
}

TEST_F(OBD_Recording, OpeningAskedToSaveSavesFirst)
{
    Write_All(OBD_Scan_File(), Records({1, 6, 7}));
    answer_yes = true;
    save_name = dir.filePath(QStringLiteral("Before.obd"));
    // open_name is empty, so nothing plays. The save has to be complete by then, as the question
    // comes before the choice of file.
    Button_OBD_File_OpenClick(true); // the open dialog is then cancelled
    EXPECT_EQ(Read_All(save_name), Records({1, 6, 7}));
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(OBD_Recording, CorruptFilesAreNotPlayed)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"empty", QByteArray()},
        {"no channels", Records({0, 6, 1})},
        {"nine channels", Records({9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1})},
        {"command 99", Records({2, 6, 99, 1, 2})},
        {"head longer than the file", Records({4, 6, 12})},
    };
    // A copy to compare with: a refused file must leave the rows and their number as they were, so
    // the head has to be judged before anything is taken from it. Rows are counted from 1, which
    // is why eight channels need nine elements.
    const std::array<OBD_Scan_Row, 9> rows_before = OBD_Scan_Rows;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        warnings.clear();
        const QString path = dir.filePath(QStringLiteral("bad.obd"));
        Write_All(path, row.bytes);
        EXPECT_FALSE(OBD_Scan_File_Open(path));
        EXPECT_EQ(warnings, QStringList{QStringLiteral("File is corrupt")});
        EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
        EXPECT_EQ(Settings.OBD_Max_Types, 4);
        EXPECT_EQ(OBD_Scan_Rows[3].Num, rows_before[3].Num);
    }
    warnings.clear();
    // A missing file gets the same message as a corrupt one, not silence.
    EXPECT_FALSE(OBD_Scan_File_Open(dir.filePath(QStringLiteral("absent.obd"))));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("File is corrupt")});
}

// A file opened for playback reaches the page that lives, also one made on a bare panel: its rows
// are rebuilt for the file's channels and captioned with their commands, the played-back values
// and the file's info text show on it; a page gone is left alone.
TEST_F(OBD_Recording, APlayedBackFileRebuildsTheRowsOfThePageThatLives)
{
    open_name = dir.filePath(QStringLiteral("Drive.obd"));
    QByteArray bytes = Records({3, 12, 13, 5});
    // Four samples of three values each, with a distinct range per channel.
    for (int k = 0; k < 4; ++k)
        bytes += Records({900 + k, 40 + k, 90 + k});
    Write_All(open_name, bytes);
    {
        // Lives only in this block. Its destruction takes the page with it, which the second half
        // of the test depends on.
        QWidget panel;
        GEN_Set_Design_Rect(&panel, 168, 0, 632, 496);
        OBD_Page_Controls *page = OBD_Page_Make(&panel);
        OBD_Page_Layout(*page);
        // Four rows come from the settings. The file has three channels, so the count checked
        // after opening proves that the rows were rebuilt.
        ASSERT_EQ(OBD_Page.Row_Count, 4);
        ASSERT_TRUE(OBD_Scan_File_Open(open_name)) << warnings.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(OBD_Page.Row_Count, 3);
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(row);
            ASSERT_NE(OBD_Page.Rows[size_t(row)].Box, nullptr);
            EXPECT_EQ(OBD_Page.Rows[size_t(row)].Box->parentWidget(), page->Panel_OBD_Types);
            EXPECT_EQ(OBD_Page.Rows[size_t(row)].Box->title(), OBD_Row_Caption(row));
            EXPECT_FALSE(OBD_Page.Rows[size_t(row)].Value->text().isEmpty());
            // The shown text must be the model's, so the page only mirrors the values and does not
            // work them out itself.
            EXPECT_EQ(OBD_Page.Rows[size_t(row)].Value->text(), OBD_Model().Rows[size_t(row)].Text);
        }
        EXPECT_TRUE(page->Label_OBD_Info->text().contains(open_name));
        // Ends playback while the page still exists, so the second open below starts from the live
        // state.
        OBD_Playback_Mode(false);
    }
    // The page went with its panel: a file opened now still fills the model's info text.
    OBD_Exchange.Info_Text.clear();
    // The info text was emptied just before, so the file name found in it must come from this
    // open, made with no page to show it.
    ASSERT_TRUE(OBD_Scan_File_Open(open_name));
    EXPECT_EQ(OBD_Page_Controls_Get(), nullptr);
    EXPECT_TRUE(OBD_Exchange.Info_Text.contains(open_name));
    EXPECT_EQ(OBD_PID_Raw_Value(1), 900);
    OBD_Playback_Mode(false);
}

// A recording opened while the port search shows closes the search through the link's window
// interface; no other window is looked up or closed, whatever its name.
TEST_F(OBD_Recording, OpeningClosesTheShownPortSearchThroughItsInterface)
{
    open_name = dir.filePath(QStringLiteral("Drive.obd"));
    Write_All(open_name, Records({1, 6, 100}));
    QWidget stand_in; // a window that merely has the search window's name
    stand_in.setObjectName(QStringLiteral("Form_Port"));
    // Shown, since the test ends each pass by checking that this window is still visible.
    stand_in.show();
    const bool saved_shown = Port_Search.Port_Form_Shown;
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        Port_Search.Port_Form_Shown = shown;
        // Set before the open, as a mock's expectations must be. Zero calls are expected while the
        // search is not shown and exactly one while it is; checking and clearing them in each pass
        // keeps the first pass from counting in the second.
        EXPECT_CALL(Fake_Link_Window().Port_Search_Window, Port_Window_Close).Times(shown ? 1 : 0);
        ASSERT_TRUE(OBD_Scan_File_Open(open_name)) << warnings.join(QLatin1Char('|')).toStdString();
        ::testing::Mock::VerifyAndClearExpectations(&Fake_Link_Window().Port_Search_Window);
        EXPECT_TRUE(stand_in.isVisible());
        // Back to the live state, so that the next pass opens the file under the same conditions.
        OBD_Playback_Mode(false);
    }
    Port_Search.Port_Form_Shown = saved_shown;
    Fake_Link_Window_Reset();
}

// A named pipe chosen as a recording (or standing where one was) is refused at once: a blocking
// open would hold the window for good, closing included.
TEST_F(OBD_Recording, ANamedPipeIsRefusedAtOnce)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.obd"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    const std::array<OBD_Scan_Row, 9> rows_before = OBD_Scan_Rows;
    // Starts as true for the same reason as the save result in the pipe test above: only a
    // finished, refused open makes it false.
    bool opened = true;
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { opened = OBD_Scan_File_Open(pipe); }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("File is corrupt")});
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
    EXPECT_EQ(Settings.OBD_Max_Types, 4);
    EXPECT_EQ(OBD_Scan_Rows[3].Num, rows_before[3].Num);

    // The file being played turns into a pipe: the position bar's next step says so and goes on.
    const QString played = dir.filePath(QStringLiteral("played.obd"));
    Write_All(played, Records({2, 6, 12, 1, 2, 3, 4}));
    // Opened while it is still a regular file; only then is a pipe put at its name.
    ASSERT_TRUE(OBD_Scan_File_Open(played));
    ASSERT_TRUE(QFile::remove(played));
    ASSERT_TRUE(Named_Pipe_Make(played));
    warnings.clear();
    // Showing a position goes to the file by its name again, so it meets the pipe now standing
    // there and must refuse it as the open does.
    EXPECT_TRUE(Returns_At_Once(played, [] { OBD_Scan_File_Show(0); }));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("File is corrupt")});
}

// A named pipe, or a link to a device, where the working file is: no file of the program's, so it is
// neither written into (a pipe fills and then waits) nor removed; the recording is refused at once.
// A link to a regular file goes as the program's file would (the file it names stays) and the
// recording starts anew in a file of its own.
TEST(OBD_Scan_File_Format, WhatIsNoRegularFileAtTheWorkingFilesNameStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Scan.tmp"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(Named_Pipe_Make(path));
    // Started is a result this call must not give, so Failed below shows that the append really
    // returned.
    OBD_Scan_Append_Result result = OBD_Scan_Append_Result::Started;
    EXPECT_TRUE(Returns_At_Once(path, [&] { result = OBD_Scan_File_Append_Sample(path, {6}, {0x80}); }));
    EXPECT_EQ(result, OBD_Scan_Append_Result::Failed);
    EXPECT_TRUE(Returns_At_Once(path, [&] { EXPECT_FALSE(OBD_Scan_File_Start(path, {6})); }));
    // Neither the append nor the start may have removed the pipe or put a file in its place.
    EXPECT_TRUE(Named_Pipe_Is(path));
    ASSERT_TRUE(QFile::remove(path));

    // The device takes any write, so a plain open would succeed and the samples would be lost
    // without a message. The link must be refused and must still be there afterwards.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    EXPECT_EQ(OBD_Scan_File_Append_Sample(path, {6}, {0x80}), OBD_Scan_Append_Result::Failed);
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/null"));
    ASSERT_TRUE(QFile::remove(path));

    Write_All(elsewhere, "kept");
    // A start that wrote through the link would put the head into the other file. The link has to
    // be replaced by a new regular file, with the text in the other file unchanged.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    EXPECT_TRUE(OBD_Scan_File_Start(path, {6}));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read_All(path), Records({1, 6}));
    EXPECT_EQ(Read_All(elsewhere), QByteArray("kept"));
}

// The page's file panel: the open button opens and closes a recording, the position bar runs over
// its samples.
TEST_F(OBD_Recording, ThePageFileButtonsAndPositionBar)
{
    Fakes_Reset();
    // Comes before the window is opened, so that the OBD page is there when the test asks for its
    // controls.
    OBD_Page_Register();
    auto form = Main_Window_Open();
    form->resize(816, 598);
    LNG_Apply_Main();
    OBD_Trace_Size_Init();
    open_name = dir.filePath(QStringLiteral("Drive.obd"));
    QByteArray bytes = Records({2, 6, 12});
    for (int k = 0; k < 10; ++k) // 23 records
        bytes += Records({100 + k, 2000 + k});
    Write_All(open_name, bytes);
    // Pressing the real button runs the whole path: the chooser's prepared name, the file's head,
    // the rows, and then the page's caption, bar and info text.
    OBD_Page_Controls_Get()->Button_OBD_File_Open->click();
    EXPECT_TRUE(Diagnostics_Data.OBD_Playback);
    EXPECT_TRUE(OBD_Page_Controls_Get()->Button_OBD_File_Open->isChecked());
    EXPECT_EQ(OBD_Page_Controls_Get()->Button_OBD_File_Open->text(), QStringLiteral("Close file"));
    // (23 - 1 - 2) / 2 = 10, one past the last sample's number 9, so the bar can be drawn on to an
    // empty view.
    EXPECT_EQ(OBD_Page_Controls_Get()->TrackBar_OBD_OSC->maximum(), 10);
    EXPECT_TRUE(OBD_Page_Controls_Get()->TrackBar_OBD_OSC->isEnabled());
    EXPECT_TRUE(OBD_Page_Controls_Get()->Label_OBD_Info->text().contains(open_name));
    // Moving the bar shows sample 7, whose second value is 2000 + 7.
    OBD_Page_Controls_Get()->TrackBar_OBD_OSC->setValue(7);
    EXPECT_EQ(OBD_PID_Raw_Value(2), 2007);
    // An optional picture of the page, written only when the variable names a folder and the
    // program runs on xcb. Otherwise the step is skipped and the test goes on.
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (!out.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        form->show();
        QDir().mkpath(out);
        EXPECT_TRUE(form->Panel_OBD->grab().save(out + QStringLiteral("/obd_playback.png")));
    }
    OBD_Page_Controls_Get()->Button_OBD_File_Open->click(); // released: back to the live scanner
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
    EXPECT_EQ(OBD_Page_Controls_Get()->Button_OBD_File_Open->text(), QStringLiteral("Open file"));
    EXPECT_EQ(OBD_Page_Controls_Get()->TrackBar_OBD_OSC->value(), 0);
    EXPECT_FALSE(OBD_Page_Controls_Get()->TrackBar_OBD_OSC->isEnabled());
    // A cancelled open leaves the button up.
    open_name.clear();
    // The click itself presses the checkable button, so after a cancelled choice the handler has
    // to release it again.
    OBD_Page_Controls_Get()->Button_OBD_File_Open->click();
    EXPECT_FALSE(OBD_Page_Controls_Get()->Button_OBD_File_Open->isChecked());
    EXPECT_FALSE(Diagnostics_Data.OBD_Playback);
    // The window goes first, then the builder registered at the start is taken out, so later tests
    // do not get this page.
    Main_Window_Close(form);
    Page_Builders.OBD = nullptr;
}

} // namespace
