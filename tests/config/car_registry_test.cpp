/*
 * Checks how car files are numbered, how the register Config.log gets its lines, how dated history
 * copies are laid out, and how a chosen file leads back to a car's main file. The file tests build
 * their own QTemporaryDir, put a register and car files in it, call one function and compare the
 * result code together with the bytes left on disk. A few tests go through the program's globals
 * (Config_Dir, Settings, Config_Object, Link_Connected, Car_Registry) and must put back what they
 * change, since later tests in the same process see the same objects.
 */
#include "core/text_routines.h"
#include "config/car_registry.h"

#include "core/globals.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frame_buffers.h"
#include "support/named_pipe.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so a test that
// must tell the two apart also asks QFileInfo::exists.
QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write_All(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The one-digit day and month show whether zeros are padded, and the afternoon hour shows whether
// a 24-hour clock is used. The 31 seconds matter to the history test, which adds 20 and 40 seconds
// to get one time inside the minute and one past it.
const QDateTime March_7_2020_14_05(QDate(2020, 3, 7), QTime(14, 5, 31));

// ---- Numbering -------------------------------------------------------------------------------------

TEST(CarNumbering, SixDigitsWithLeadingZerosOnlyInRange)
{
    // Both ends of the range and the first value beyond each: a number outside 0 to 999999 gives
    // an empty text, not a longer or signed one.
    const std::pair<int, const char *> cases[] = {{0, "000000"}, {123, "000123"}, {999999, "999999"},
                                                  {-1, ""},      {1000000, ""}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(CFG_Number_Text(n), QString::fromLatin1(text)) << n;
}

TEST(CarNumbering, NextNameFromTheLastQvLineThenPastExistingFiles)
{
    struct Case
    {
        const char *what;
        const char *log; // nullptr: no Config.log
        std::vector<int> existing;
        const char *expected;
    };
    // The expected names follow two steps. The last line starting with a capital QV gives the
    // start: its six characters after QV plus one, or 0 if they are no number. From there names
    // already on disk are skipped: QV000041 gives 42, files 42 and 43 exist, so the result is
    // QV000044.cfg. In "QV12    x" the six characters include blanks, so counting starts at 0,
    // while QV00012345 is read as 000123 and gives 124.
    const Case cases[] = {
        {"no log, no files", nullptr, {}, "QV000000.cfg"},
        {"no log, files 0 and 1", nullptr, {0, 1}, "QV000002.cfg"},
        {"empty log", "", {}, "QV000000.cfg"},
        {"last line QV000041", "QV000007 a\r\nQV000041 01.02.2020\r\n", {}, "QV000042.cfg"},
        {"QV000042 exists", "QV000041 x\r\n", {42, 43}, "QV000044.cfg"},
        {"non-QV lines after it are ignored", "QV000041 x\r\nAB000099 y\r\nqv000077 z\r\n", {}, "QV000042.cfg"},
        {"the last QV line counts, not the largest", "QV000500 x\r\nQV000010 y\n", {}, "QV000011.cfg"},
        {"last line without line end", "QV000041 x\r\nQV000050 y", {}, "QV000051.cfg"},
        {"text after QV that is no number restarts at 0", "QV000041 x\r\nQVABCDEF y\r\n", {0}, "QV000001.cfg"},
        {"a cut-off number restarts at 0", "QV000041 x\r\nQV0004", {}, "QV000000.cfg"},
        {"a short padded number restarts at 0", "QV12    x\r\n", {}, "QV000000.cfg"},
        {"an eight-character number uses its six digits", "QV00012345 x\r\n", {}, "QV000124.cfg"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // A null log writes no file at all, while an empty string writes an empty Config.log; both
        // must start at 0.
        if (c.log)
            Write_All(dir.path() + "/Config.log", QByteArray(c.log));
        // Only the names of these files matter to the numbering, so one byte of content is enough.
        for (int n : c.existing)
            Write_All(dir.path() + "/QV" + CFG_Number_Text(n) + ".cfg", "x");
        const CFG_Next_Car next = CFG_Next_Car_File_In(dir.path());
        EXPECT_EQ(next.Result, CFG_Registry_Result::Done) << c.what;
        EXPECT_EQ(next.File_Name, QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(CarNumbering, PastQv999999GivesAMessageAndNoSevenDigitName)
{
    // The two logs reach the end by different ways. After QV999999 the next number, 1000000, is
    // already out of range; after QV999998 the next is 999999, whose file exists, so the search
    // itself has to stop at the end.
    for (const char *log : {"QV999999 x\r\n", "QV999998 x\r\n"}) {
        QTemporaryDir dir;
        Write_All(dir.path() + "/Config.log", log);
        Write_All(dir.path() + "/QV999999.cfg", "x");
        const CFG_Next_Car next = CFG_Next_Car_File_In(dir.path());
        EXPECT_EQ(next.Result, CFG_Registry_Result::Numbers_Exhausted) << log;
        EXPECT_TRUE(next.File_Name.isEmpty()) << log;
        // The result has to lead to a message for the user, since there is no file name to go on
        // with.
        EXPECT_FALSE(CFG_Registry_Message_Key(next.Result).isEmpty());
    }
}

TEST(CarNumbering, ALogThatCannotBeUsedIsReportedAndTheNameIsStillFree)
{
    QTemporaryDir dir;
    const QByteArray binary("QV000041\0\x01\xff garbage", 21);
    Write_All(dir.path() + "/Config.log", binary);
    // With the register unusable the count starts at 0, not at 42. This file occupies number 0, so
    // the expected QV000001.cfg proves that existing files are still skipped.
    Write_All(dir.path() + "/QV000000.cfg", "x");
    const CFG_Next_Car next = CFG_Next_Car_File_In(dir.path());
    EXPECT_EQ(next.Result, CFG_Registry_Result::Log_Not_Text);
    EXPECT_EQ(next.File_Name, "QV000001.cfg");
    // Looking for a name must not repair, shorten or replace a register it could not use.
    EXPECT_EQ(Read_All(dir.path() + "/Config.log"), binary);

    QTemporaryDir dir2;
    QDir().mkpath(dir2.path() + "/Config.log"); // a folder where the register should be
    const CFG_Next_Car next2 = CFG_Next_Car_File_In(dir2.path());
    // A register that is there but cannot be read has its own result, unlike a missing one, which
    // counts as Done in the table above. The name offered is still usable.
    EXPECT_EQ(next2.Result, CFG_Registry_Result::Log_Unreadable);
    EXPECT_EQ(next2.File_Name, "QV000000.cfg");
}

TEST(CarNumbering, ACarWithoutAFileNameGetsTheNextOneBeforeTheComparison)
{
    struct Case
    {
        const char *what, *file_name, *car_number, *log;
        bool changed;
        const char *file_name_after;
    };
    // In the first two cases the log gives QV000005.cfg, and only then is the car number compared
    // with it: QV000005 is unchanged, QV000001 is changed. Comparing before naming would set both
    // against an empty name. In the last case no name can be given, and the answer is false with
    // the name left empty.
    const Case cases[] = {
        {"named from the log, same number", "", "QV000005", "QV000004 x\r\n", false, "QV000005.cfg"},
        {"named from the log, other number", "", "QV000001", "QV000004 x\r\n", true, "QV000005.cfg"},
        {"a name present is kept", "QV000007.cfg", "QV000007", "QV000004 x\r\n", false, "QV000007.cfg"},
        {"letter case counts", "QV000007.cfg", "qv000007", "", true, "QV000007.cfg"},
        {"no number left", "", "QV000001", "QV999999 x\r\n", false, ""},
    };
    // CFG_Number_Changed works on these globals. The loop uses EXPECT for its own checks, so a
    // failed case still reaches the lines that restore them.
    const QString old_dir = Config_Dir, old_name = Settings.CFG_File_Name;
    const Config_Class old_config = Config_Object;
    for (const Case &c : cases) {
        QTemporaryDir dir;
        Write_All(dir.path() + "/Config.log", c.log);
        Config_Dir = dir.path();
        Settings.CFG_File_Name = c.file_name;
        Config_Object.Car_Number = c.car_number;
        // "old" is a marker no real date can equal, so any stamping of the dates shows up below.
        Config_Object.Date_Save = Config_Object.Date_Mounting = "old";
        EXPECT_EQ(CFG_Number_Changed(QDate(2020, 3, 7)), c.changed) << c.what;
        EXPECT_EQ(Settings.CFG_File_Name, QString::fromLatin1(c.file_name_after)) << c.what;
        // The dates may change only when a name was missing and one was found. A name already
        // present, or no number left, must leave both at "old".
        const bool named_now = QString::fromLatin1(c.file_name).isEmpty() && *c.file_name_after;
        EXPECT_EQ(Config_Object.Date_Save != "old", named_now) << c.what;
        // Holds in both outcomes: the two dates are either both untouched or both set to the same
        // day.
        EXPECT_EQ(Config_Object.Date_Mounting, Config_Object.Date_Save) << c.what;
    }
    Config_Dir = old_dir;
    Settings.CFG_File_Name = old_name;
    Config_Object = old_config;
}

// A car number as a controller may hold it (up to eight characters, dots, blanks, signs and
// characters no file name may hold among them), read: the car file in use is the number's own file,
// so the number counts as unchanged and nothing registers it again (no car ID goes to the controller
// that holds it). Generated numbers.
TEST(CarNumbering, ANumberReadFromTheControllerIsTheNumberOfItsOwnFile)
{
    const QString old_dir = Config_Dir, old_name = Settings.CFG_File_Name;
    const Config_Class old_config = Config_Object;
    QTemporaryDir dir;
    Config_Dir = dir.path();
    // Mixes letters of both cases, digits, blanks, dots, path separators, wildcards and two bytes
    // above 0x7F, so many generated numbers cannot serve as a file name as they stand.
    const QByteArray pool = "QVAZqz0189.. -_/\\:*?<>|+#\xC4\xE9";
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 random(20261218u);
    int walked = 0;
    for (int n = 0; n < 400; ++n) {
        QByteArray number;
        const int length = 1 + int(random() % 8);
        for (int i = 0; i < length; ++i)
            number += pool[int(random() % unsigned(pool.size()))];
        // Clears what the previous round left, so a short number is followed by 0xFF and not by
        // the tail of a longer one. Ten bytes cover the two leading bytes and a number of up to
        // eight.
        for (int i = 0; i < 10; ++i)
            Link_Frames.Link_Rx_Frame[i] = 0xFF;
        Link_Frames.Link_Rx_Frame[0] = Link_Address_App;
        Link_Frames.Link_Rx_Frame[1] = 44;
        std::memcpy(Link_Frames.Link_Rx_Frame + 2, number.constData(), size_t(number.size()));
        Reply_Car_ID();
        // A round that ends without a car number has nothing to compare and is not counted.
        if (Config_Object.Car_Number.isEmpty())
            continue;
        ++walked;
        const QString file = Settings.CFG_File_Name;
        // The message gives the raw bytes in hex, because the number may hold characters that do
        // not print.
        EXPECT_FALSE(CFG_Number_Changed(QDate(2020, 3, 7)))
            << "read " << number.toHex(' ').toStdString() << ", car number " << Config_Object.Car_Number.toStdString()
            << ", file " << file.toStdString();
        // The comparison must not assign another name either: the one set while reading the number
        // stays.
        EXPECT_EQ(Settings.CFG_File_Name, file);
    }
    // Guards against a test that passes by skipping: more than 300 of the 400 rounds must have
    // reached the comparison.
    EXPECT_GT(walked, 300);
    Config_Dir = old_dir;
    Settings.CFG_File_Name = old_name;
    Config_Object = old_config;
}

// ---- Register line -------------------------------------------------------------------------------

CFG_Log_Fields Sample_Fields()
{
    // Owner and Phone stay unset, so the line made from this sample ends with the program date;
    // tests fill in the two when they need them.
    CFG_Log_Fields f;
    f.Car_Number = "QV000123";
    f.Date_Mounting = "01.02.2020";
    f.Date_Save = "07.03.2020";
    f.Time = "14:05";
    f.Executable = "ORVIX 5";
    f.Program_Name = "GX-4";
    f.Program_Version = "1.84";
    f.Program_Date = "2019.11.02";
    return f;
}

TEST(CarRegisterLine, ElevenFieldsOwnerAndPhoneOnlyWhenGiven)
{
    // 5.20 and 2020.05.25 are not among the sample's fields, so CFG_Log_Line_Of supplies them
    // itself. The names in quotes may hold blanks, as "ORVIX 5" does.
    const QString base = "QV000123 01.02.2020 07.03.2020 14:05 \"ORVIX 5\" 5.20 2020.05.25 \"GX-4\" 1.84 2019.11.02";
    struct Case
    {
        const char *car, *owner, *phone;
        QString expected;
    };
    // base.mid(8) drops the eight characters of the number and begins with the blank after it.
    // QV12 is thus followed by three blanks of padding and then the separating one, and
    // QV0001234567 keeps only QV000123.
    const Case cases[] = {
        {"QV000123", "", "", base},
        {"QV000123", "J. Smith", "", base + " J. Smith"},
        {"QV000123", "J. Smith", "555 12", base + " J. Smith 555 12"},
        {"QV000123", "", "555 12", base}, // a phone without an owner is left out
        {"QV12", "", "", "QV12   " + base.mid(8)},                  // padded to 7
        {"QV0001234567", "", "", "QV000123" + base.mid(8)},         // cut to 8
    };
    for (const Case &c : cases) {
        CFG_Log_Fields f = Sample_Fields();
        f.Car_Number = c.car;
        f.Owner = c.owner;
        f.Phone = c.phone;
        EXPECT_EQ(CFG_Log_Line_Of(f), c.expected) << c.car << " " << c.owner << " " << c.phone;
    }
}

TEST(CarRegisterLine, ControllerTextsLoseControlCharacters)
{
    CFG_Log_Fields f = Sample_Fields();
    // The length is given so that the text is taken by count; the program date below needs this to
    // carry its zero character into the field.
    f.Program_Name = QString::fromLatin1("GX\r\n-4\x01", 7);
    f.Program_Version = QString("1.8\t4");
    f.Program_Date = QString::fromLatin1("2019.11.02\0", 11);
    // Control characters have to go before the number is cut to eight: cutting first would keep
    // the line feed as one of the eight and lose the final 3.
    f.Car_Number = QString("QV\n000123");
    f.Owner = QString::fromLatin1("J.\x1b Smith\xE9"); // Windows-1252 byte 0xE9 stays
    const QString line = CFG_Log_Line_Of(f);
    EXPECT_TRUE(line.startsWith("QV000123 "));
    EXPECT_TRUE(line.contains(QString::fromLatin1("\"GX-4\" 1.84 2019.11.02 J. Smith\xE9"))) << line.toStdString();
    // Checks the whole line, since a single CR or LF from the controller would split one car's
    // entry into two register lines.
    for (QChar ch : line)
        EXPECT_FALSE(ch.unicode() < 0x20 || ch.unicode() == 0x7F);
}

TEST(CarRegisterLine, DatesAndTimeHaveNoBlankUnderAnyLocale)
{
    // Short formats with blanks ("7. 3. 2020", "2020. 3. 7.", "2:05 PM", narrow no-break spaces)
    // lose them, so the register's fields stay apart.
    const QDate date(2020, 3, 7);
    const QTime time(14, 5);
    for (const char *name : {"cs_CZ", "hu_HU", "ko_KR", "sk_SK", "en_US", "de_DE", "fr_CA", "zh_CN", "ar_EG"}) {
        SCOPED_TRACE(name);
        const QLocale locale{QLatin1String(name)};
        const QString day = CFG_Short_Date(date, locale), clock = CFG_Short_Time(time, locale);
        EXPECT_FALSE(day.isEmpty());
        EXPECT_FALSE(clock.isEmpty());
        // isSpace also covers Unicode blanks such as the narrow no-break space, which a search for
        // a plain blank would miss.
        for (QChar c : day + clock)
            EXPECT_FALSE(c.isSpace()) << "in " << (day + QLatin1Char('|') + clock).toStdString();
        // Only the blanks went (and the year has four digits): the same text with its blanks taken out.
        QString plain = locale.toString(date, Short_Date_Format(locale));
        plain.removeIf([](QChar c) { return c.isSpace(); });
        EXPECT_EQ(day, plain);
    }

    // Here the blanks are put straight into the fields, past CFG_Short_Date and CFG_Short_Time, so
    // CFG_Log_Line_Of has to take them out itself.
    CFG_Log_Fields f = Sample_Fields();
    f.Date_Mounting = QStringLiteral("1. 2. 2020");
    f.Date_Save = QString::fromUtf8("2020. 03. 07.");
    f.Time = QString::fromUtf8("2:05\u202FPM");
    // The executable name has no blank here, so splitting at blanks gives exactly ten fields; the
    // sample's "ORVIX 5" would add an eleventh.
    f.Executable = QStringLiteral("ORVIX5");
    const QStringList fields = CFG_Log_Line_Of(f).split(QLatin1Char(' '));
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(fields.size(), 10) << CFG_Log_Line_Of(f).toStdString();
    EXPECT_EQ(fields[1], QStringLiteral("1.2.2020"));
    EXPECT_EQ(fields[2], QStringLiteral("2020.03.07."));
    EXPECT_EQ(fields[3], QStringLiteral("2:05PM"));
}

// ---- Register update -----------------------------------------------------------------------------

TEST(CarRegisterUpdate, ReplacesTheCarsLineByItsFirstFieldOrAddsIt)
{
    struct Case
    {
        const char *what, *car;
        QByteArray before;
        QByteArray after; // nullptr before: no Config.log
    };
    const QByteArray other = "AB001 kept as it is \xE9\r\n";
    // A line belongs to the car when its whole first field equals the number, letter case aside:
    // QV12 matches "QV12    old" but not QV120. A replaced line keeps its own ending, be it CRLF,
    // LF or none, while an added line ends with CRLF. If the last line has no ending, one is
    // written before the new line, or the two cars would share a line.
    const Case cases[] = {
        {"no log", "QV000123", QByteArray(), "NEW\r\n"},
        {"empty log", "QV000123", "", "NEW\r\n"},
        {"line replaced in place", "QV000123", other + "QV000123 old\r\nQV000124 x\r\n",
         other + "NEW\r\nQV000124 x\r\n"},
        {"letter case ignored", "qv000123", "QV000123 old\r\n", "NEW\r\n"},
        {"a short padded number matches", "QV12", "QV12    old\r\nQV120 y\r\n", "NEW\r\nQV120 y\r\n"},
        {"leading blanks before the number", "QV12", "  QV12 old\r\n", "NEW\r\n"},
        {"a longer number is another car", "QV000123", "QV0001234 old\r\n", "QV0001234 old\r\nNEW\r\n"},
        {"LF-only lines keep their ends", "QV000123", "X 1\nQV000123 old\nY 2\n", "X 1\nNEW\nY 2\n"},
        {"a truncated last line is ended first", "QV000123", "X 1\r\nY 2", "X 1\r\nY 2\r\nNEW\r\n"},
        {"a truncated last line that matches", "QV000123", "X 1\r\nQV000123 ol", "X 1\r\nNEW"},
        {"every matching line is replaced", "QV000123", "QV000123 a\r\nX\r\nQV000123 b\r\n", "NEW\r\nX\r\nNEW\r\n"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // A null array means no register, an empty one means a register of zero bytes; isNull
        // tells them apart where isEmpty would not.
        if (!c.before.isNull())
            Write_All(dir.path() + "/Config.log", c.before);
        EXPECT_EQ(CFG_Log_Update_In(dir.path(), c.car, "NEW"), CFG_Registry_Result::Done) << c.what;
        EXPECT_EQ(Read_All(dir.path() + "/Config.log"), c.after) << c.what;
        // Config_New.log is only there while the update runs; a finished update leaves none
        // behind.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Config_New.log")) << c.what;
    }
}

TEST(CarRegisterUpdate, ALogThatCannotBeUsedIsLeftWholeWithAClearResult)
{
    const QByteArray binary("QV000123\0\xff\xfe", 11);
    struct Case
    {
        const char *what, *car, *line, *log;
        CFG_Registry_Result expected;
    };
    // A null log stands for the binary one. The two cases with an unusable car number have that
    // binary log too and still expect No_Car_Number, so a bad number is reported ahead of a bad
    // register.
    const Case cases[] = {{"binary log", "QV000123", "NEW", nullptr, CFG_Registry_Result::Log_Not_Text},
                          {"no car number", "   ", "NEW", nullptr, CFG_Registry_Result::No_Car_Number},
                          {"car number of control characters", "\r\n", "NEW", nullptr, CFG_Registry_Result::No_Car_Number},
                          // An empty line would have taken the car's own line out of the register.
                          {"empty line for a registered car", "QV000123", "\x03", "QV000123 old\r\n", CFG_Registry_Result::No_Car_Number}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QByteArray log = c.log ? QByteArray(c.log) : binary;
        Write_All(dir.path() + "/Config.log", log);
        EXPECT_EQ(CFG_Log_Update_In(dir.path(), c.car, c.line), c.expected) << c.what;
        // Whatever the reason for refusing, the register must be the same byte for byte.
        EXPECT_EQ(Read_All(dir.path() + "/Config.log"), log) << c.what;
        EXPECT_FALSE(CFG_Registry_Message_Key(c.expected).isEmpty()) << c.what;
    }
}

TEST(CarRegisterUpdate, ARegisterThatCannotBeWrittenKeepsTheOldOne)
{
    // The new register does not fit under a file-size limit, as on a full disk; permissions
    // would not stop the superuser.
    QTemporaryDir dir;
    // Written before the limit is set, as these 12 bytes would not fit under it either. With "NEW"
    // and its line end the register would grow to 17.
    Write_All(dir.path() + "/Config.log", "QV000001 a\r\n");
    CFG_Registry_Result result;
    {
        // The limit object lives only in this block, which holds nothing but the update, so the
        // checks after it run without it.
        File_Size_Limit limit(8);
        ASSERT_TRUE(limit.ok());
        result = CFG_Log_Update_In(dir.path(), "QV000002", "NEW");
    }
    EXPECT_EQ(result, CFG_Registry_Result::Log_Write_Failed);
    EXPECT_EQ(Read_All(dir.path() + "/Config.log"), "QV000001 a\r\n");
    // The part that was written before the failure must not stay behind as a half register.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Config_New.log"));
}

// A named pipe where the new register is written: the update comes back at once, the old register
// stays and so does the pipe (no file of the program's).
TEST(CarRegisterUpdate, ANamedPipeForTheNewRegisterIsNeverWaitedOn)
{
    QTemporaryDir dir;
    Write_All(dir.path() + "/Config.log", "QV000001 a\r\n");
    const QString pipe = dir.path() + "/Config_New.log";
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    // Starts as Done, the one value the check below does not accept by mistake: if the update
    // never sets a result, the test fails.
    CFG_Registry_Result result = CFG_Registry_Result::Done;
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { result = CFG_Log_Update_In(dir.path(), "QV000002", "NEW"); }));
    EXPECT_EQ(result, CFG_Registry_Result::Log_Write_Failed);
    EXPECT_EQ(Read_All(dir.path() + "/Config.log"), "QV000001 a\r\n");
    // Unlike the half-written file in the test before, which is removed, this entry was there
    // first and is not the update's to delete.
    EXPECT_TRUE(Named_Pipe_Is(pipe));
}

TEST(CarRegisterUpdate, ANewRegisterThatCannotBeMadeKeepsTheOldOne)
{
    QTemporaryDir dir;
    Write_All(dir.path() + "/Config.log", "QV000001 a\r\n");
    // The file inside makes Config_New.log a folder that is not empty, so it can be neither opened
    // for writing nor removed as a simple leftover.
    Write_All(dir.path() + "/Config_New.log/inside", "a folder where the new register should go");
    EXPECT_EQ(CFG_Log_Update_In(dir.path(), "QV000002", "NEW"), CFG_Registry_Result::Log_Write_Failed);
    EXPECT_EQ(Read_All(dir.path() + "/Config.log"), "QV000001 a\r\n");
    EXPECT_EQ(Read_All(dir.path() + "/Config_New.log/inside"), "a folder where the new register should go");
}

TEST(CarRegisterUpdate, WrittenOnlyWhileConnected)
{
    QTemporaryDir dir;
    const QString old_dir = Config_Dir;
    const bool old_connected = Link_Connected;
    const QString old_number = Config_Object.Car_Number;
    Config_Dir = dir.path();
    Config_Object.Car_Number = "QV000123";
    // The unconnected round has to come first: both share one folder, and a register written by
    // the connected round would still be there.
    for (bool connected : {false, true}) {
        Link_Connected = connected;
        CFG_Log_Update(March_7_2020_14_05);
        EXPECT_EQ(QFileInfo::exists(dir.path() + "/Config.log"), connected) << connected;
    }
    // The car number comes from Config_Object and the folder from Config_Dir, as CFG_Log_Update is
    // given only the time.
    EXPECT_TRUE(Read_All(dir.path() + "/Config.log").startsWith("QV000123 "));
    Link_Connected = old_connected;
    Config_Dir = old_dir;
    Config_Object.Car_Number = old_number;
}

// ---- History ---------------------------------------------------------------------------------------

TEST(CarHistory, PathOfASaveByDateAndTwentyFourHourTime)
{
    struct Case
    {
        const char *name;
        QDateTime at;
        const char *expected; // below the folder; nullptr: no path
    };
    // The path is the car's name, then year and month, then day and time. The name loses .cfg and
    // its outer blanks, but a bare ".cfg" is kept whole, as nothing would be left for the folder.
    // A name with a path in it gives an empty path, so no copy can land outside History.
    const Case cases[] = {
        {"QV000123.cfg", March_7_2020_14_05, "/History/QV000123/2020.03/07_14.05.cfg"},
        {"QV000123.cfg", QDateTime(QDate(2021, 12, 31), QTime(0, 0)), "/History/QV000123/2021.12/31_00.00.cfg"},
        {"QV000123.cfg", QDateTime(QDate(2021, 1, 1), QTime(23, 59, 59)), "/History/QV000123/2021.01/01_23.59.cfg"},
        {" My car .cfg", March_7_2020_14_05, "/History/My car/2020.03/07_14.05.cfg"},
        {"../QV000123.cfg", March_7_2020_14_05, nullptr},
        {"sub/QV000123.cfg", March_7_2020_14_05, nullptr},
        {".cfg", March_7_2020_14_05, "/History/.cfg/2020.03/07_14.05.cfg"},
    };
    for (const Case &c : cases) {
        const QString path = CFG_History_Path("/cfg", c.name, c.at);
        EXPECT_EQ(path, c.expected ? "/cfg" + QString::fromLatin1(c.expected) : QString()) << c.name;
    }
}

TEST(CarHistory, OneCopyPerMinuteTheLaterOneKept)
{
    QTemporaryDir dir;
    Write_All(dir.path() + "/QV000123.cfg", "first");
    EXPECT_TRUE(CFG_History_Copy(dir.path(), "QV000123.cfg", March_7_2020_14_05));
    Write_All(dir.path() + "/QV000123.cfg", "second");
    // 14:05:31 plus 20 seconds is 14:05:51, the same minute, so this copy replaces the first. Plus
    // 40 seconds is 14:06:11, which gets a file of its own.
    EXPECT_TRUE(CFG_History_Copy(dir.path(), "QV000123.cfg", March_7_2020_14_05.addSecs(20)));
    Write_All(dir.path() + "/QV000123.cfg", "third");
    EXPECT_TRUE(CFG_History_Copy(dir.path(), "QV000123.cfg", March_7_2020_14_05.addSecs(40)));

    const QString month = dir.path() + "/History/QV000123/2020.03";
    // The exact list also shows that the copying leaves no other file in the month folder.
    EXPECT_EQ(QDir(month).entryList(QDir::Files), QStringList({"07_14.05.cfg", "07_14.06.cfg"}));
    EXPECT_EQ(Read_All(month + "/07_14.05.cfg"), "second");
    EXPECT_EQ(Read_All(month + "/07_14.06.cfg"), "third");
}

TEST(CarHistory, AFailedCopyIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(CFG_History_Copy(dir.path(), "QV000123.cfg", March_7_2020_14_05)); // no such file
    Write_All(dir.path() + "/QV000124.cfg", "x");
    // A plain file where the car's folder belongs keeps the month folder from being made below it,
    // so the copy fails although its source is there.
    Write_All(dir.path() + "/History/QV000124", "a file where the car's folder belongs");
    EXPECT_FALSE(CFG_History_Copy(dir.path(), "QV000124.cfg", March_7_2020_14_05));
    EXPECT_EQ(Read_All(dir.path() + "/QV000124.cfg"), "x");
    // The first call had no source file, and it must not leave an empty history folder for that
    // car.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/History/QV000123"));
}

// ---- Chosen files and names ----------------------------------------------------------------------

TEST(CarFileNames, PlainNamesOnly)
{
    for (const char *good : {"QV000123.cfg", "My car.cfg", "a.b.cfg", "QV000123"})
        EXPECT_TRUE(CFG_Car_File_Name_Plain(good)) << good;
    // Two dots in a row are refused anywhere, even in "x..cfg", while single dots as in "a.b.cfg"
    // pass. The backslash counts as a separator on this platform too.
    for (const char *bad : {"", "  ", "..", "../x.cfg", "a/b.cfg", "a\\b.cfg", "x..cfg", "a\tb.cfg", "a\nb.cfg",
                            "/etc/passwd"})
        EXPECT_FALSE(CFG_Car_File_Name_Plain(bad)) << bad;
}

TEST(CarFileNames, AHistoryCopyNamesTheCarsMainFile)
{
    struct Case
    {
        const char *folder, *name, *file_name;
    };
    // The component after the first History names the car, provided another folder follows it.
    // /d/Config/History/QV000123/2020.03 gives QV000123.cfg; without the month folder the file
    // keeps its own name. In the last case the first History is followed by A, so the result is
    // A.cfg and the later QV000126 plays no part.
    const Case cases[] = {
        {"/d/Config/History/QV000123/2020.03", "07_14.05.cfg", "QV000123.cfg"},
        {"C:\\d\\Config\\History\\QV000123\\2020.03", "07_14.05.cfg", "QV000123.cfg"},
        {"/d/Config/History/QV000123/2020.03/", "07_14.05.cfg", "QV000123.cfg"},
        {"/d/Config", "QV000124.cfg", "QV000124.cfg"},
        {"/d/Config/History/QV000123", "07_14.05.cfg", "07_14.05.cfg"},  // no month folder
        {"/d/Config/History", "QV000125.cfg", "QV000125.cfg"},
        {"/d/Config/History2/QV000123/2020.03", "x.cfg", "x.cfg"},        // only the whole component counts
        {"/d/Config/history/QV000123/2020.03", "x.cfg", "x.cfg"},         // letter case counts
        {"/d/Config/History/../2020.03", "x.cfg", "x.cfg"},               // ".." names no car
        {"/d/History/A/b/History/QV000126/2020.01", "x.cfg", "A.cfg"},    // the first occurrence
    };
    for (const Case &c : cases) {
        const CFG_Chosen_File chosen = CFG_Chosen_File_Of(c.folder, c.name);
        EXPECT_EQ(chosen.File_Name, QString::fromLatin1(c.file_name)) << c.folder;
        // The path is the folder exactly as given, backslashes or closing slash included, plus "/"
        // and the name. Only File_Name is worked out from the components.
        EXPECT_EQ(chosen.File_Path, QString::fromLatin1(c.folder) + "/" + c.name) << c.folder;
    }
    EXPECT_EQ(CFG_Chosen_File_Of("/d/Config", "../x.cfg").File_Name, QString());
}

// A chosen file is only chosen: the current file, its name and path, stay until it was read.
TEST(CarFileNames, NameFromPathChoosesTheFileAndRefusesAPathName)
{
    const QString old_name = Settings.CFG_File_Name, old_path = Car_Registry.CFG_File_Path;
    Settings.CFG_File_Name = "QV000001.cfg";
    Car_Registry.CFG_File_Path = "/d/Config/QV000001.cfg";
    EXPECT_TRUE(CFG_Name_From_Path("/d/Config/History/QV000123/2020.03", "07_14.05.cfg"));
    EXPECT_EQ(Car_Registry.Chosen.File_Name, "QV000123.cfg");
    EXPECT_EQ(Car_Registry.Chosen.File_Path, "/d/Config/History/QV000123/2020.03/07_14.05.cfg");
    EXPECT_FALSE(CFG_Name_From_Path("/d/Config", "../../etc/x.cfg"));
    // A refused name must leave the earlier choice alone, so Chosen still holds the history copy
    // from the first call.
    EXPECT_EQ(Car_Registry.Chosen.File_Path, "/d/Config/History/QV000123/2020.03/07_14.05.cfg");
    EXPECT_EQ(Settings.CFG_File_Name, "QV000001.cfg");
    EXPECT_EQ(Car_Registry.CFG_File_Path, "/d/Config/QV000001.cfg");
    Settings.CFG_File_Name = old_name;
    Car_Registry.CFG_File_Path = old_path;
    // Chosen is emptied, not restored, so no later test finds a choice made here.
    Car_Registry.Chosen = {};
}

} // namespace
