// The controller access password without a window: the 64-byte block, the owner record and its
// summary, the caption texts, and the list of remembered passwords with its salted keys.

#include "core/globals.h"
#include "core/program_version.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/password.h"
#include "support/fake_link_window.h"
#include "support/settings_file_scope.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write_All(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QDateTime When(QDate(2024, 3, 9), QTime(14, 5, 7));

// A temporary program folder with its settings file, a fresh salt and English texts.
class PasswordList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        scope = std::make_unique<Settings_File_Scope>(dir.filePath(QStringLiteral("ORVIX 5.ini")));
        Settings = Settings_Class{};
        saved_dir = Program_Dir;
        Program_Dir = dir.path();
        path = PSW_File_Path();
    }
    void TearDown() override
    {
        PRM_Free();
        Program_Dir = saved_dir;
        scope.reset();
        Settings = Settings_Class{};
    }
    QTemporaryDir dir;
    std::unique_ptr<Settings_File_Scope> scope;
    QString saved_dir;
    QString path;
};

} // namespace

// ---- Block --------------------------------------------------------------------------------------

TEST(PasswordBlock, EncodesPasswordAndRecordPaddedWithFFAndDecodesThemBack)
{
    struct Case
    {
        const char *what;
        QString password, record;
        QString password_back, record_back;
    };
    const QString long_record = QStringLiteral("2024.03.09/") + QString(60, QLatin1Char('x'));
    const Case cases[] = {
        {"short password and record", QStringLiteral("abc"), QStringLiteral("2024.03.09/Ivan"), QStringLiteral("abc"),
         QStringLiteral("2024.03.09/Ivan")},
        {"eight characters fill the password bytes", QStringLiteral("12345678"), QStringLiteral("2024.03.09"),
         QStringLiteral("12345678"), QStringLiteral("2024.03.09")},
        {"a longer password is cut, never shifting the record", QStringLiteral("123456789"),
         QStringLiteral("2024.03.09/A"), QStringLiteral("12345678"), QStringLiteral("2024.03.09/A")},
        {"a record beyond byte 63 is cut", QStringLiteral("p"), long_record, QStringLiteral("p"), long_record.left(56)},
        {"no password, no record", QString(), QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        const QByteArray block = PSW_Block_Encode(c.password, c.record);
        ASSERT_EQ(block.size(), PSW_Block_Size) << c.what;
        for (qsizetype i = qMin<qsizetype>(c.password.size(), 8); i < 8; ++i)
            EXPECT_EQ(quint8(block[i]), 0xFF) << c.what << " byte " << i;
        const PSW_Block_Texts back = PSW_Block_Decode(block);
        EXPECT_EQ(back.Password, c.password_back) << c.what;
        EXPECT_EQ(back.Record, c.record_back) << c.what;
    }
}

TEST(PasswordBlock, BytesOutsideThePrintableRangeShowAsReplacementCharacters)
{
    Settings = Settings_Class{};
    const QChar r(0xFFFD);
    EXPECT_EQ(PSW_Display(QStringLiteral("a\x01" "b\x7F" "c")), QStringLiteral("a") + r + QStringLiteral("b") + r + QStringLiteral("c"));
    EXPECT_EQ(PSW_Display(QString(QChar(0)) + QStringLiteral("\r\n")), QString(3, r));
    // Comment lines keep their line breaks.
    EXPECT_EQ(PSW_Display(QStringLiteral("one\r\ntwo\x02"), true), QStringLiteral("one\r\ntwo") + r);
    // Back to bytes: nothing below 32 (nor a replacement character) reaches a record.
    EXPECT_EQ(PSW_Bytes(QStringLiteral("a") + r + QStringLiteral("\t\x1B" "b")), QStringLiteral("a???b"));
    EXPECT_EQ(PSW_Bytes(QStringLiteral("x\ny"), true), QStringLiteral("x\ny"));
    EXPECT_EQ(PSW_Bytes(QStringLiteral("x\ny")), QStringLiteral("x?y"));
}

// ---- Owner record -------------------------------------------------------------------------------

TEST(OwnerRecord, DateOfTenCharactersThenTheGivenFieldsBehindTheirSlashes)
{
    struct Case
    {
        const char *what;
        QString date, name, phone, comments;
        bool one_line;
        QString record;
    };
    const Case cases[] = {
        {"all fields", QStringLiteral("2024.03.09"), QStringLiteral("Ivan"), QStringLiteral("+370"),
         QStringLiteral("  first\nsecond \n"), false, QStringLiteral("2024.03.09/Ivan//+370///first\r\nsecond")},
        {"remembered on one line", QStringLiteral("2024.03.09"), QStringLiteral("Ivan"), QString(),
         QStringLiteral("first\r\nsecond"), true, QStringLiteral("2024.03.09/Ivan///first second")},
        {"phone alone", QStringLiteral("2024.03.09"), QString(), QStringLiteral("112"), QString(), false,
         QStringLiteral("2024.03.09//112")},
        {"a short date is padded, so the fields stay where they are read",
         QStringLiteral("9.3.24"), QStringLiteral("A"), QString(), QString(), false, QStringLiteral("9.3.24    /A")},
        {"a long date is cut", QStringLiteral("Saturday, 9 March 2024"), QString(), QString(), QString(), false,
         QStringLiteral("Saturday, ")},
        {"blank comments are left out", QStringLiteral("2024.03.09"), QString(), QString(), QStringLiteral(" \n "),
         false, QStringLiteral("2024.03.09")},
    };
    for (const Case &c : cases) {
        const QString record = PSW_Owner_Record_Build(c.date, c.name, c.phone, c.comments, c.one_line);
        EXPECT_EQ(record, c.record) << c.what;
        if (!c.name.isEmpty() || !c.phone.isEmpty()) {
            const PSW_Owner_Class back = PSW_Owner_Parse(record);
            EXPECT_EQ(back.Name, c.name) << c.what;
            EXPECT_EQ(back.Phone, c.phone) << c.what;
        }
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$")).match(PSW_Today()).hasMatch());
}

TEST(OwnerRecord, RoomForNamePhoneAndComments)
{
    // Name of 20 characters, phone of 12, no comments: 46 - 21 - 14 = 11.
    EXPECT_EQ(PSW_Room(QString(20, QLatin1Char('n')), QString(12, QLatin1Char('p')), QString()), 11);
    EXPECT_EQ(PSW_Room(QString(), QString(), QString()), 46);
    EXPECT_EQ(PSW_Room(QStringLiteral("a"), QString(), QStringLiteral("  note  ")), 46 - 2 - 7);
    EXPECT_EQ(PSW_Room(QString(60, QLatin1Char('n')), QString(), QString()), 0);
    // The maximum a clicked field gets: an empty field keeps room for its own separator, so that
    // the record never passes its 56 bytes (where the controller's block would cut it).
    EXPECT_EQ(PSW_Field_Room(0, 7, 1), 7);
    EXPECT_EQ(PSW_Field_Room(11, 5, 2), 16);
    EXPECT_EQ(PSW_Field_Room(11, 0, 1), 10);
    EXPECT_EQ(PSW_Field_Room(11, 0, 2), 9);
    EXPECT_EQ(PSW_Field_Room(11, 0, 3), 8);
    EXPECT_EQ(PSW_Field_Room(2, 0, 3), 0);
    // Filled to its maximum, each field leaves the record at 56 bytes at most.
    for (int sep = 1; sep <= 3; ++sep) {
        const QString text(PSW_Field_Room(PSW_Room(QString(20, QLatin1Char('n')), QString(), QString()), 0, sep),
                           QLatin1Char('x'));
        const QString record = PSW_Owner_Record_Build(QStringLiteral("2024.03.09"), QString(20, QLatin1Char('n')),
                                                      sep == 2 ? text : QString(), sep == 3 ? text : QString(), false);
        EXPECT_LE(record.size(), 56) << "separator " << sep;
    }
}

TEST(OwnerSummary, FieldsAlignedOnOneColumnAndCommentsBelow)
{
    PSW_Summary_Input in;
    in.Caption_Name = QStringLiteral("By setting");    // 10
    in.Caption_Phone = QStringLiteral("Phone");
    in.Caption_Date = QStringLiteral("Setting date");  // 12 = c
    in.Caption_Comm = QStringLiteral("Comment");
    in.Name = QStringLiteral("Ivan Petrov");
    in.Phone = QStringLiteral("+37060012345");         // 12 = v
    in.Date = QStringLiteral("2024.03.09");
    // c + v + 3 = 27: column w = 12 + 3 + (42 - 24) / 2 = 24.
    const auto line = [](const char *head, const char *value) {
        return (QString::fromLatin1(head).rightJustified(24) + QString::fromLatin1(value)).leftJustified(45);
    };
    in.Comments = QStringLiteral("ok");
    EXPECT_EQ(PSW_Owner_Summary(in), (QStringList{line("By setting : ", "Ivan Petrov"), line("Phone : ", "+37060012345"),
                                                  line("Setting date : ", "2024.03.09"), line("Comment : ", "ok")}));

    // A long first comment line stands alone under its caption; further lines are centred.
    in.Comments = QStringLiteral("a first line far too long for the column\nshort");
    const QStringList lines = PSW_Owner_Summary(in);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3], line("Comment : ", ""));
    EXPECT_EQ(lines[4], QStringLiteral("a first line far too long for the column"));
    EXPECT_EQ(lines[5], QString(20, QLatin1Char(' ')) + QStringLiteral("short") + QString(20, QLatin1Char(' ')));

    // A first comment line that fits goes behind the caption.
    in.Comments = QStringLiteral("fits\nnext");
    EXPECT_EQ(PSW_Owner_Summary(in).at(3), line("Comment : ", "fits"));

    // Values too wide for a column follow their captions at once; empty ones are left out.
    in.Name = QString(40, QLatin1Char('N'));
    in.Phone.clear();
    in.Comments = QStringLiteral("wide");
    EXPECT_EQ(PSW_Owner_Summary(in), (QStringList{QStringLiteral("By setting : ") + in.Name,
                                                  QStringLiteral("Setting date : 2024.03.09"),
                                                  QStringLiteral("Comment : wide")}));

    // Without captions there is nothing to show.
    EXPECT_TRUE(PSW_Owner_Summary(PSW_Summary_Input{}).isEmpty());
}

TEST(Caption, PlainAndOwnerCaptionsWithTheMasterMark)
{
    const QString plain = QStringLiteral("ORVIX 5 Bluetooth Version 5.20  Date 2020.05.25");
    EXPECT_EQ(PSW_Caption_Plain(QStringLiteral("ORVIX 5"), QStringLiteral("Version"), QStringLiteral("Date"), false), plain);
    EXPECT_EQ(PSW_Caption_Plain(QStringLiteral("ORVIX 5"), QStringLiteral("Version"), QStringLiteral("Date"), true),
              plain + QStringLiteral(" MASTER"));
    const QString owner = plain + QString(15, QLatin1Char(' ')) + QStringLiteral("By setting - Ivan");
    EXPECT_EQ(PSW_Caption_Owner(QStringLiteral("ORVIX 5"), QStringLiteral("Version"), QStringLiteral("Date"),
                                QStringLiteral("By setting"), QStringLiteral("Ivan"), false),
              owner);
    // One master mark, at the end.
    EXPECT_EQ(PSW_Caption_Owner(QStringLiteral("ORVIX 5"), QStringLiteral("Version"), QStringLiteral("Date"),
                                QStringLiteral("By setting"), QStringLiteral("Ivan"), true),
              owner + QStringLiteral(" MASTER"));
}

// A program made as an earlier build puts its identity in force after the static objects were made:
// the caption shows the build in force when it is formed.
TEST(Caption, ShowsTheBuildInForceWhenFormed)
{
    for (Program_Build build : {Program_Build::B5_12, Program_Build::B5_17, Program_Build::B5_20}) {
        const Program_Build_Identity &id = Program_Build_Identity_Of(build);
        SCOPED_TRACE(id.Option);
        Program_Build_Select(build);
        EXPECT_EQ(PSW_Caption_Plain(QStringLiteral("ORVIX 5"), QStringLiteral("Version"), QStringLiteral("Date"), false),
                  QStringLiteral("ORVIX 5 Bluetooth Version %1  Date %2").arg(QLatin1String(id.Version), QLatin1String(id.Date)));
    }
    Program_Build_Select(Program_Build::B5_20);
}

// ---- Passwords.txt --------------------------------------------------------------------------------

TEST_F(PasswordList, RememberedPasswordsAreKeptAsSaltedHashesNeverInTheClear)
{
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("abc"), When, path));
    const QByteArray bytes = Read_All(path);
    EXPECT_FALSE(bytes.toUpper().contains("ABC "));
    const QString key = PSW_Hash_Key(QStringLiteral("abc"), Settings.PSW_Salt);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{28}$")).match(key).hasMatch()) << qPrintable(key);
    EXPECT_EQ(PRM_Read_Key_Of_File(path, key), QStringLiteral("2024.03.09 14:05:07"));

    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc"), path));
    EXPECT_FALSE(PSW_Password_Known(QStringLiteral("ABC"), path)) << "another letter case is another password";
    EXPECT_FALSE(PSW_Password_Known(QStringLiteral("abd"), path));
    EXPECT_FALSE(PSW_Password_Known(QString(), path));

    // The salt was made once and went into the settings file at once.
    ASSERT_EQ(Settings.PSW_Salt.size(), 32);
    EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("PSW_Salt")), Settings.PSW_Salt);
    const QString salt = Settings.PSW_Salt;
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("second"), When, path));
    EXPECT_EQ(Settings.PSW_Salt, salt);
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc"), path));
    // Another computer's salt knows none of them.
    Settings.PSW_Salt = QStringLiteral("another salt");
    EXPECT_FALSE(PSW_Password_Known(QStringLiteral("abc"), path));
}

TEST_F(PasswordList, ClearKeyOfAnOlderListIsAcceptedOnceAndWrittenBackHashed)
{
    Write_All(path, "abc                          2019.11.02 08:00:00 {}\r\n"
                    "other                        2018.01.01 00:00:00 {}\r\n");
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc"), path));
    const QString key = PSW_Hash_Key(QStringLiteral("abc"), Settings.PSW_Salt);
    EXPECT_FALSE(PRM_Read_Key_Of_File(path, QStringLiteral("abc")).has_value());
    EXPECT_EQ(PRM_Read_Key_Of_File(path, key), QStringLiteral("2019.11.02 08:00:00"));
    // Another controller's entry stays as it was until that controller comes.
    EXPECT_EQ(PRM_Read_Key_Of_File(path, QStringLiteral("other")), QStringLiteral("2018.01.01 00:00:00"));
    // Known from now on by its hash.
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc"), path));
    // Remembering a password drops its clear key as well.
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("other"), When, path));
    EXPECT_FALSE(PRM_Read_Key_Of_File(path, QStringLiteral("other")).has_value());
}

TEST_F(PasswordList, DamagedListOrAHeldFileLosesNothing)
{
    // A list too large to be a password list is left as it is.
    const QByteArray big(int(PRM_File_Max_Bytes) + 10, 'z');
    Write_All(path, big);
    EXPECT_FALSE(PSW_Password_Store(QStringLiteral("abc"), When, path));
    EXPECT_FALSE(PSW_Password_Known(QStringLiteral("abc"), path));
    EXPECT_EQ(Read_All(path), big);

    // A folder in its place stays a folder.
    QFile::remove(path);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Passwords.txt")));
    EXPECT_FALSE(PSW_Password_Store(QStringLiteral("abc"), When, path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(dir.path()).rmdir(QStringLiteral("Passwords.txt"));

    // Lines the list cannot read as entries are written back as they stood.
    Write_All(path, "\x01\x02 junk\r\n= no key {}\r\n");
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("abc"), When, path));
    EXPECT_TRUE(Read_All(path).startsWith("\x01\x02 junk\r\n= no key {}\r\n"));
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("abc"), path));

    // Another parameter file held by its caller is not thrown away for the list.
    PRM_Free();
    PRM_Set_Text(QStringLiteral("Car_Key"), QStringLiteral("kept"));
    EXPECT_FALSE(PSW_Password_Store(QStringLiteral("xyz"), When, path));
    EXPECT_FALSE(PSW_Password_Known(QStringLiteral("abc"), path));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Car_Key")), QStringLiteral("kept"));
    PRM_Free();
}

// A list whose line breaks were lost reads as one entry with the others behind its "{}" (or behind
// its time): written, it would keep only that one. It is not written; what it holds stays readable.
TEST_F(PasswordList, AListWithoutItsLineBreaksIsLeftAsItIs)
{
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("first"), When, path));
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("second"), When, path));
    QByteArray whole = Read_All(path);
    ASSERT_EQ(whole.count("\r\n"), 2);
    struct Case
    {
        const char *Name;
        QByteArray Content;
    };
    QByteArray no_braces = whole;
    no_braces.replace(" {}", "");
    const Case cases[] = {
        {"line breaks dropped", QByteArray(whole).replace("\r\n", "")},
        {"line breaks as blanks", QByteArray(whole).replace("\r\n", " ")},
        {"without braces, line breaks dropped", no_braces.replace("\r\n", "")},
        {"older list, line breaks dropped", "abc                          2019.11.02 08:00:00 {}"
                                            "other                        2018.01.01 00:00:00 {}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Write_All(path, c.Content);
        EXPECT_FALSE(PSW_Password_Store(QStringLiteral("third"), When, path));
        EXPECT_EQ(Read_All(path), c.Content);
        // Looking a password up writes nothing either, not even the hashed form of a clear key.
        PSW_Password_Known(QStringLiteral("abc"), path);
        PSW_Password_Known(QStringLiteral("first"), path);
        EXPECT_EQ(Read_All(path), c.Content);
    }
    // The first entry of such a list is still found; a whole list is written as usual.
    Write_All(path, QByteArray(whole).replace("\r\n", ""));
    EXPECT_TRUE(PSW_Password_Known(QStringLiteral("first"), path));
    Write_All(path, whole);
    EXPECT_TRUE(PSW_Password_Store(QStringLiteral("third"), When, path));
    for (const char *known : {"first", "second", "third"})
        EXPECT_TRUE(PSW_Password_Known(QLatin1String(known), path)) << known;
}

TEST_F(PasswordList, ControllerPasswordWithControlBytesIsStoredOnlyAsItsHash)
{
    const QString odd = QStringLiteral("a\x01\n b=\x1A");
    ASSERT_TRUE(PSW_Password_Store(odd, When, path));
    EXPECT_TRUE(PSW_Password_Known(odd, path));
    for (char c : Read_All(path))
        if (c != '\r' && c != '\n') {
            EXPECT_GE(quint8(c), 32) << "byte " << int(quint8(c));
        }
}

TEST_F(PasswordList, PasswordReplyLooksTheHashedKeyUp)
{
    Fake_Link_Window_Reset();
    int shown = 0;
    ON_CALL(Fake_Link_Window().Reply_Displays, PSW_Show).WillByDefault([&] { ++shown; });
    ASSERT_TRUE(PSW_Password_Store(QStringLiteral("PSW1"), When, path));
    const auto reply = [](const QByteArray &data) {
        Link_Frames.Link_Rx_Frame[0] = Link_Address_App;
        Link_Frames.Link_Rx_Frame[1] = 57;
        std::memcpy(Link_Frames.Link_Rx_Frame + 2, data.constData(), size_t(data.size()));
        Link_Frames.Link_Rx_Expected = quint8(data.size() + 3);
        Reply_Password_Owner();
    };
    reply(PSW_Block_Encode(QStringLiteral("PSW1"), QStringLiteral("2024.03.09/Ivan")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Decoders.PSW_Found_Password, QStringLiteral("PSW1"));
    reply(PSW_Block_Encode(QStringLiteral("PSW2"), QStringLiteral("2024.03.09/Ivan")));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Decoders.PSW_Found_Password.isEmpty());
    Decoders = Decoders_State_Class{};
    Fake_Link_Window_Reset();
}
