/*
 * Runs the parameter store against real files in temporary folders: a test writes bytes, loads
 * them, changes the held entries, saves, and compares look-ups, error text and the resulting
 * bytes. The store is global state, the parallel lists PRM_Keys and PRM_Values with PRM_Held and
 * PRM_Error, so tests release it before the next one relies on it. A save is expected to release
 * the store as well, even when it fails, which is why a further change needs a new load first. The
 * last parts of the state under test are the scoped private store and the look-up after direct
 * edits of the lists. Path splitting, padding and hint wrapping are checked alongside, without any
 * file.
 */
#include "core/file_routines.h"
#include "core/general.h"
#include "core/prm_file.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include "support/prm_car_file_key.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, which gives an empty
// array. The empty store case depends on that difference.
QByteArray Read_Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file is closed when f goes out of scope, so the bytes are on disk before the caller loads
// them. A failed ASSERT leaves only this helper; the calling test continues.
void Write_Bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One line as the writer forms it: key column of 29 characters, value, " {}", CR LF.
QByteArray Line(const char *key, const QByteArray &value)
{
    // leftJustified does not cut here, so a key of 29 characters or more would run straight into
    // the value. Everything but the value takes 34 bytes for a key that fits: 29 for the column, 3
    // for the braces with their blank, 2 for the line end.
    return QByteArray(key).leftJustified(29, ' ') + value + " {}\r\n";
}

struct Case {
    const char *name;
    QByteArray file;   // contents before the check; "<none>" for no file
    // Called with the store already released. An ASSERT that fails inside the function returns
    // from it alone, and the table goes on with its next row.
    std::function<void(const QString &path)> check;
};

// Looks the key up and expects the value (or expects it absent when value is null).
void Expect_Text(const char *key, const char *value)
{
    // Null and "" are different expectations: null wants no entry at all, "" wants an entry that
    // is present and empty. The early return matters because fromLatin1 of null yields a string
    // equal to "", which an absent entry would not match.
    if (!value) {
        EXPECT_FALSE(PRM_Get_Text(QString::fromLatin1(key)).has_value()) << key;
        return;
    }
    EXPECT_EQ(PRM_Get_Text(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
}

} // namespace

// Table of load, look-up, change and save behaviour. Each row gets a folder of its own, so bytes
// left by one row cannot reach another.
TEST(ParameterFile, StoreCases)
{
    // The length is given explicitly. The bytes do not form valid UTF-8, so a store that decoded
    // or encoded them as UTF-8 could not give them back unchanged.
    const QByteArray high_bytes("\xE9t\xE9 \xFF\x80\xC0\xE0", 8);
    // In the brace row the value ends one character before its first brace, which takes away the
    // blank the writer puts before "{}". Without that blank a real character goes: "a{b} {}" has
    // its brace at index 1 and leaves "", "xy{z {}" has it at index 2 and leaves "x".
    const Case cases[] = {
        {"key, value and the closing braces", "NAME value {}\r\n",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); Expect_Text("NAME", "value"); }},
        {"key = value without blanks", "Name=value\r\n",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); Expect_Text("NAME", "value"); EXPECT_EQ(PRM_Keys, QStringList{"NAME"}); }},
        {"a blank ends the key before =", "NAME = value\r\n",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); Expect_Text("NAME", "= value"); }},
        {"blanks and braces only give an empty value", "NAME      {}\r\n",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); Expect_Text("NAME", ""); }},
        {"key alone, key with blanks, key= all read as one blank", "ALONE\r\nBLANKS    \r\nEQUALS=\r\n",
         [](const QString &p) {
             // A line with nothing after the key yields " ", not "". An empty value comes only
             // from a line that has braces, as in the row "NAME      {}", so the two states stay
             // distinguishable after a load.
             ASSERT_TRUE(PRM_Load(p));
             Expect_Text("ALONE", " ");
             Expect_Text("BLANKS", " ");
             Expect_Text("EQUALS", " ");
         }},
        {"the character before the first brace is dropped", "NAME a{b} {}\r\nOTHER xy{z {}\r\n",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); Expect_Text("NAME", ""); Expect_Text("OTHER", "x"); }},
        {"comment, section and blank lines are skipped; leading blanks and tabs removed",
         "{ comment }\r\n[Section]\r\n    \r\n\t  {indented comment}\r\n  \tKEY v {}\r\n\r\n",
         [](const QString &p) {
             // Both lists are compared whole, so a skipped line that still left an entry in either
             // of them would show.
             ASSERT_TRUE(PRM_Load(p));
             EXPECT_EQ(PRM_Keys, QStringList{"KEY"});
             EXPECT_EQ(PRM_Values, QStringList{"v"});
         }},
        {"lines ended by LF alone or CR alone", "A 1 {}\nB 2 {}\rC 3 {}",
         [](const QString &p) { ASSERT_TRUE(PRM_Load(p)); EXPECT_EQ(PRM_Keys, (QStringList{"A", "B", "C"})); Expect_Text("C", "3"); }},
        {"keys are read case-blind and a set key keeps its spelling", "Port_Name           COM3 {}\r\nLanguage English {}\r\n",
         [](const QString &p) {
             // Loading turns keys to upper case, while PRM_Set_Text puts the caller's spelling in
             // place of the stored one. After the save the file therefore holds "Port_Name" as
             // set, but "LANGUAGE" instead of the original "Language".
             ASSERT_TRUE(PRM_Load(p));
             EXPECT_EQ(PRM_Keys, (QStringList{"PORT_NAME", "LANGUAGE"}));
             Expect_Text("port_name", "COM3");
             ASSERT_TRUE(PRM_Set_Text("Port_Name", "COM4"));
             ASSERT_TRUE(PRM_Save(p));
             EXPECT_EQ(Read_Bytes(p), Line("Port_Name", "COM4") + Line("LANGUAGE", "English"));
         }},
        {"the first of two equal keys is found, replaced and deleted", "A first {}\r\na second {}\r\n",
         [](const QString &p) {
             // Loading keeps both entries, and look-up, replacement and deletion all act on the
             // first match. Deleting "A" once uncovers "second"; the second deletion empties the
             // store and the third has nothing to remove, hence false.
             ASSERT_TRUE(PRM_Load(p));
             Expect_Text("A", "first");
             ASSERT_TRUE(PRM_Set_Text("a", "changed"));
             EXPECT_EQ(PRM_Values, (QStringList{"changed", "second"}));
             ASSERT_TRUE(PRM_Delete("A"));
             Expect_Text("A", "second");
             ASSERT_TRUE(PRM_Delete("A"));
             EXPECT_FALSE(PRM_Delete("A"));
             Expect_Text("A", nullptr);
         }},
        {"booleans in any letter case; other words are no flag", "B1 true {}\r\nB2 FALSE {}\r\nB3 TrUe {}\r\nB4 yes {}\r\n",
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             // The result is an optional, so comparing with false also demands that a value is
             // present. An absent key or a word such as "yes" gives no value, which is not the
             // same as false.
             EXPECT_EQ(PRM_Get_Boolean("B1"), true);
             EXPECT_EQ(PRM_Get_Boolean("b2"), false);
             EXPECT_EQ(PRM_Get_Boolean("B3"), true);
             Expect_Text("B3", "TrUe");   // the stored value is not changed by the lookup
             EXPECT_FALSE(PRM_Get_Boolean("B4").has_value());
             EXPECT_FALSE(PRM_Get_Boolean("B5").has_value());
         }},
        {"integers: decimal, sign, $ and 0x hexadecimal; the whole value must convert",
         "I1 42 {}\r\nI2 -7 {}\r\nI3 $1F {}\r\nI4 0x10 {}\r\nI5 12abc {}\r\nI6\r\nI7 {}\r\nI8 99999999999 {}\r\n",
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             // "$1F" is 1 * 16 + 15 = 31 and "0x10" is 16.
             const std::pair<const char *, int> good[] = {{"I1", 42}, {"I2", -7}, {"I3", 31}, {"I4", 16}};
             for (auto [key, v] : good)
                 EXPECT_EQ(PRM_Get_Integer(key), v) << key;
             // The ways to get no integer: trailing letters in I5, the single blank of a key
             // without value in I6, an empty value in I7, a number beyond 32 bits in I8, and I9,
             // which is not in the file.
             for (const char *key : {"I5", "I6", "I7", "I8", "I9"})
                 EXPECT_FALSE(PRM_Get_Integer(key).has_value()) << key;
         }},
        {"the longest key of the program is written with one blank and reads back", "<none>",
         [](const QString &p) {
             // No file exists yet, so this starts an empty held store. Its result is ignored
             // because it reports false in that situation.
             PRM_Load_Or_New(p);
             const QString key = QStringLiteral("Color_MapRPM_Select_Cell") + "_OFF";
             // 28 is the longest length that leaves one blank in the 29 character column. One
             // character more and the reader could no longer tell where the key ends.
             ASSERT_EQ(key.size(), 28);
             ASSERT_TRUE(PRM_Set_Text(key, "$00FF00FF"));
             ASSERT_TRUE(PRM_Save(p));
             EXPECT_EQ(Read_Bytes(p), "Color_MapRPM_Select_Cell_OFF $00FF00FF {}\r\n");
             EXPECT_EQ(PRM_Read_Key_Of_File(p, key), QString("$00FF00FF"));
         }},
        {"short keys are padded so the value starts in column 30", "<none>",
         [](const QString &p) {
             PRM_Load_Or_New(p);
             ASSERT_TRUE(PRM_Set_Text("K", "v"));
             ASSERT_TRUE(PRM_Save(p));
             const QByteArray bytes = Read_Bytes(p);
             // indexOf counts from 0, so index 29 is column 30: one "K", 28 blanks, then the
             // value.
             EXPECT_EQ(bytes.indexOf('v'), 29);
             EXPECT_EQ(bytes, "K                            v {}\r\n");
         }},
        {"multi-line texts travel as characters 29 and 26 and come back", "<none>",
         [](const QString &p) {
             PRM_Load_Or_New(p);
             ASSERT_TRUE(PRM_Set_Text("Memo", Memo_To_Line("line one\r\nline two")));
             // A real line break inside a value would end the line in the file, and "b" would be
             // read back as a key of its own. The store replaces the break itself, so "After" is
             // still found below.
             ASSERT_TRUE(PRM_Set_Text("Raw", "a\r\nb"));   // a caller that forgot: the line still holds
             ASSERT_TRUE(PRM_Set_Text("After", "kept"));
             ASSERT_TRUE(PRM_Save(p));
             // The literal is split before "b" because b is a hexadecimal digit and would
             // otherwise be taken into the \x1A escape.
             EXPECT_EQ(Read_Bytes(p), Line("Memo", "line one\x1D\x1Aline two") + Line("Raw", "a\x1D\x1A" "b") + Line("After", "kept"));
             ASSERT_TRUE(PRM_Load(p));
             EXPECT_EQ(Line_To_Memo(PRM_Get_Text("MEMO").value_or("<absent>")), "line one\r\nline two");
             Expect_Text("RAW", "a\x1D\x1A" "b");
             Expect_Text("AFTER", "kept");
         }},
        {"bytes above 127 round-trip unchanged", Line("TEXT", high_bytes) + Line("OTHER", "x"),
         [high_bytes](const QString &p) {
             const QByteArray before = Read_Bytes(p);
             ASSERT_TRUE(PRM_Load(p));
             // In memory each byte is one character with the same code, so toLatin1 restores the
             // original bytes.
             EXPECT_EQ(PRM_Values[0].toLatin1(), high_bytes);
             ASSERT_TRUE(PRM_Save(p));
             EXPECT_EQ(Read_Bytes(p), before);
         }},
        {"save then load then save gives the same bytes", "Zeta=1\r\n{c}\r\n  beta   two words {}\r\nFlag TRUE\r\nEmpty {}\r\n",
         [](const QString &p) {
             // The first save rewrites the file in the store's own form: the comment is gone, keys
             // are upper case and padded, and "=" has become blanks. Only from then on must a load
             // and save leave the bytes as they are, so the second round is compared with the
             // first result, not with the input.
             ASSERT_TRUE(PRM_Load(p));
             ASSERT_TRUE(PRM_Save(p));
             const QByteArray first = Read_Bytes(p);
             EXPECT_EQ(first, Line("ZETA", "1") + Line("BETA", "two words") + Line("FLAG", "TRUE") + Line("EMPTY", ""));
             ASSERT_TRUE(PRM_Load(p));
             ASSERT_TRUE(PRM_Save(p));
             EXPECT_EQ(Read_Bytes(p), first);
         }},
        {"the cut load keeps the first n characters and ignores braces", "CAR   Abcdefgh {}\r\nB  x{y} {}\r\nC\r\n",
         [](const QString &p) {
             // Here the value is counted from its first character and braces are ordinary text:
             // "Abcdefgh {}" gives "Abc" and "x{y} {}" gives "x{y". A key alone gives "", unlike
             // the " " of PRM_Load.
             ASSERT_TRUE(PRM_Load_Cut(p, 3));
             EXPECT_EQ(PRM_Values, (QStringList{"Abc", "x{y", ""}));
         }},
        {"an empty file is an empty store and an empty store saves an empty file", "",
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             // Held with no keys is a valid state: PRM_Held tells a loaded empty file from nothing
             // loaded, which the length of the lists cannot do.
             EXPECT_TRUE(PRM_Held);
             EXPECT_TRUE(PRM_Keys.isEmpty());
             ASSERT_TRUE(PRM_Save(p));
             EXPECT_EQ(Read_Bytes(p), QByteArray());
             EXPECT_FALSE(PRM_Held);
         }},
        {"a missing file loads nothing and leaves the held store", "<none>",
         [](const QString &p) {
             // A failed PRM_Load or PRM_Load_Cut must not touch what is held, so "KEEP" survives
             // both. PRM_Load_Or_New differs: it also returns false for a missing file, but
             // replaces the held entries with an empty store.
             PRM_Load_Or_New(p);
             ASSERT_TRUE(PRM_Set_Text("KEEP", "me"));
             EXPECT_FALSE(PRM_Load(p + ".missing"));
             EXPECT_FALSE(PRM_Load_Cut(p + ".missing", 4));
             Expect_Text("KEEP", "me");
             EXPECT_FALSE(PRM_Load_Or_New(p + ".missing"));
             EXPECT_TRUE(PRM_Held);
             EXPECT_TRUE(PRM_Keys.isEmpty());
             EXPECT_FALSE(PRM_Read_Key_Of_File(p + ".missing", "KEEP").has_value());
         }},
        {"a missing key gives no value of any type", "A 5 {}\r\n",
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             EXPECT_EQ(PRM_Get_Integer("A"), 5);
             EXPECT_FALSE(PRM_Get_Text("B").has_value());
             EXPECT_FALSE(PRM_Get_Integer("B").has_value());
             EXPECT_FALSE(PRM_Get_Boolean("B").has_value());
         }},
        {"value search is case-blind", "A Alpha {}\r\nB Beta {}\r\n",
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             // The result is the position of the entry, so 0 is a match. Callers have to ask
             // has_value and must not use the number as a truth value.
             EXPECT_EQ(PRM_Has_Value("BETA"), 1);
             EXPECT_EQ(PRM_Has_Value("alpha"), 0);
             EXPECT_FALSE(PRM_Has_Value("Gamma").has_value());
         }},
        {"writing one key keeps every other entry", Line("FIRST", "1") + Line("SECOND", "2"),
         [](const QString &p) {
             // PRM_Write_Key does load, change and save in one call and holds nothing afterwards.
             // The first call writes "Second" as spelled; the second call loads that key as
             // "SECOND" and writes it back so, while its own "Third" keeps its spelling. Replaced
             // entries stay in their place and new ones go to the end.
             ASSERT_TRUE(PRM_Write_Key(p, "Second", "22"));
             EXPECT_FALSE(PRM_Held);
             ASSERT_TRUE(PRM_Write_Key(p, "Third", "3"));
             // a key written by an earlier cycle is loaded upper-cased like any other
             EXPECT_EQ(Read_Bytes(p), Line("FIRST", "1") + Line("SECOND", "22") + Line("Third", "3"));
             EXPECT_EQ(PRM_Read_Key_Of_File(p, "second"), QString("22"));
             EXPECT_FALSE(PRM_Read_Key_Of_File(p, "Fourth").has_value());
         }},
        {"keys that would not read back are refused", Line("A", "1"),
         [](const QString &p) {
             ASSERT_TRUE(PRM_Load(p));
             // An empty key has nothing to look up, 29 characters fill the column and leave no
             // blank before the value, and a blank, a tab or "=" would end the key early on the
             // next load.
             for (const QString &key : {QString(), QString(29, 'K'), QString(40, 'K'), QString("with blank"), QString("a=b"), QString("tab\tkey")}) {
                 EXPECT_FALSE(PRM_Set_Text(key, "x")) << key.toStdString();
                 EXPECT_FALSE(PRM_Error.isEmpty());
             }
             EXPECT_EQ(PRM_Keys, QStringList{"A"});
         }},
        {"a key longer than 28 characters, set rather than loaded, stops the save and keeps the file",
         "B 1 {}\r\n",
         [](const QString &p) {
             const QByteArray before = Read_Bytes(p);
             ASSERT_TRUE(PRM_Load(p));
             // Appending to the lists directly goes around the length check of PRM_Set_Text, so
             // the save itself has to stop. Both lists must grow together, since an entry is the
             // same index in each.
             PRM_Keys.append("A_KEY_OF_TWENTY_NINE_CHARACTE");
             PRM_Values.append("value");
             EXPECT_FALSE(PRM_Save(p));
             EXPECT_TRUE(PRM_Error.contains("A_KEY_OF_TWENTY_NINE_CHARACTE"));
             // The failed save has released the store too; the added entry is lost and only the
             // old file remains.
             EXPECT_FALSE(PRM_Held);
             EXPECT_EQ(Read_Bytes(p), before);
         }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("file.prm");
        if (c.file != "<none>") Write_Bytes(path, c.file);
        // Frees whatever an earlier test or a check that returned early may have left held.
        PRM_Free();
        c.check(path);
        PRM_Free();
    }
}

// A car file is written only by the car file's writer: the store refuses one (any letter case of
// its ".cfg") without that writer's key, also a single key written into it, and leaves the file as
// it was; with the key it writes it. Every other file it writes as before.
TEST(ParameterFile, ACarFileIsWrittenOnlyWithTheCarFileWritersKey)
{
    QTemporaryDir dir;
    // The names vary the letter case of the ending and put one file in a subfolder, because the
    // rule goes by the end of the name and not by the place.
    for (const char *name : {"car.cfg", "QV000001.CFG", "Temp.cfg", "History/QV000001.Cfg"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).path());
        Write_Bytes(path, Line("OLD", "1"));
        // Loading and changing a car file in memory need no key; only writing it does.
        ASSERT_TRUE(PRM_Load(path));
        ASSERT_TRUE(PRM_Set_Text("NEW", "2"));
        EXPECT_FALSE(PRM_Save(path)) << "a car file written without the key";
        EXPECT_TRUE(PRM_Error.contains(path)) << PRM_Error.toStdString();
        PRM_Free();
        EXPECT_FALSE(PRM_Write_Key(path, "NEW", "2")) << "a key written into a car file";
        EXPECT_EQ(Read_Bytes(path), Line("OLD", "1"));
        // Loaded anew because the refused save and the PRM_Free after it dropped the change. The
        // same change now goes through with the key, which shows that the refusal above came from
        // the missing key and not from the contents.
        ASSERT_TRUE(PRM_Load(path));
        ASSERT_TRUE(PRM_Set_Text("NEW", "2"));
        EXPECT_TRUE(PRM_Car_File_Key_For_Tests::Save(path)) << PRM_Error.toStdString();
        PRM_Free();
        EXPECT_EQ(Read_Bytes(path), Line("OLD", "1") + Line("NEW", "2"));
    }
    // Names close to the rule but outside it: "car.cfg.bak" ends in something else and "cfg" has
    // no dot. None of these files exists beforehand, so PRM_Write_Key also has to create them with
    // the one entry.
    for (const char *name : {"store.prm", "settings.ini", "car.cfg.bak", "cfg"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(PRM_Write_Key(path, "NEW", "2")) << PRM_Error.toStdString();
        EXPECT_EQ(Read_Bytes(path), Line("NEW", "2"));
    }
}

TEST(ParameterFile, FailedSaveWhereTheFolderCannotExistKeepsOldFile)
{
    // The target's folder is a regular file: no folder can be there, not even for the superuser.
    QTemporaryDir dir;
    const QString path = dir.filePath("store.prm");
    const QString blocker = dir.filePath("Config");
    const QString target = blocker + QStringLiteral("/store.prm");
    Write_Bytes(path, Line("OLD", "1"));
    Write_Bytes(blocker, "not a folder");
    ASSERT_TRUE(PRM_Load(path));
    ASSERT_TRUE(PRM_Set_Text("NEW", "2"));
    EXPECT_FALSE(PRM_Save(target));
    EXPECT_TRUE(PRM_Error.contains(target)) << PRM_Error.toStdString();
    EXPECT_FALSE(PRM_Write_Key(target, "NEW", "2"));
    EXPECT_TRUE(PRM_Error.contains(target)) << PRM_Error.toStdString();
    EXPECT_EQ(Read_Bytes(path), Line("OLD", "1"));
    EXPECT_EQ(Read_Bytes(blocker), QByteArray("not a folder"));
    // The whole folder is listed, so a temporary file left by either failed attempt would show.
    // Sorting makes the comparison independent of the listing order.
    QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"Config", "store.prm"})) << "nothing left behind";
}

TEST(ParameterFile, FailedWriteOnFullDiskKeepsOldFile)
{
    // A file-size limit makes every write past 64 bytes fail, as a full disk does (also for root).
    QTemporaryDir dir;
    const QString path = dir.filePath("store.prm");
    const QByteArray old = Line("OLD", "1");
    Write_Bytes(path, old);
    ASSERT_TRUE(PRM_Load(path));
    // Each of these lines takes 29 + 19 + 3 + 2 = 53 bytes, so the store needs 35 + 20 * 53 = 1095
    // bytes and is sure to pass the limit of 64.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(PRM_Set_Text(QStringLiteral("KEY_%1").arg(i), "a value long enough"));

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
    // PRM_Save can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so a process without special rights
    // may raise the soft one again.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after limit and handler are back. The limit holds for
    // the whole process, so a failure message written to a file under it could fail as well.
    const bool saved_ok = PRM_Save(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(PRM_Error.contains("could not be written"));
    EXPECT_TRUE(PRM_Error.contains(File_Disk_Full_Text())) << PRM_Error.toStdString();
    EXPECT_EQ(Read_Bytes(path), old);
    // The old file must be the only one left; a partly written temporary file would appear here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"store.prm"});
}

TEST(ParameterFile, UnreadableFileIsNotReplacedByAnEmptyStore)
{
    // A folder where the file should be cannot be read as a file; writing one key must not replace it.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // PRM_Write_Key starts a new store when the file is missing. It must tell that from a path
    // that exists but cannot be read, or the new store would be written over what is there.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(PRM_Write_Key(path, "KEY", "1"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(ParameterFile, ValuesOfAFewKeysReadAsTheStoreReadsThem)
{
    // Each file is read whole by the store and by the key reader; every key must give the same.
    const struct { const char *name; QByteArray bytes; } files[] = {
        {"writer form", "Car_Model                    Audi A4 {}\r\nUser_Name                    anna {}\r\n"},
        {"equals and case", "car_model=bmw 320\nUSER_NAME = Zoe  \n"},
        {"first occurrence wins", "Car_Model one {}\r\nCAR_MODEL two {}\r\n"},
        {"no value, blank value", "Car_Model\r\nUser_Name    {}\r\nDate_Save=\r\n"},
        {"brace right after the value", "Car_Model abc{def}\r\nUser_Name x {a} {b}\r\n"},
        {"comments and sections", "{Car_Model no}\r\n[Car_Model]\r\n  \tCar_Model\tyes {}\r"},
        {"lone CR and LF", "Car_Model a\rUser_Name b\nDate_Save c\r\n\r\nCar_Comments gas leak\x1D\x1A" "fixed {}"},
        {"control characters and Latin-1", "\x01" "Car_Model\x02 \xC4rger \x7F {}\r\nUser_Name\t=\t\xE9 {}"},
        {"key longer than the column", "Car_Model_Of_A_Very_Long_Key_Name x {}\r\nCar_Model y"},
        {"empty", ""},
    };
    // "Car_Engine" is in none of the files, so each of them also checks that both readers agree on
    // an absent key.
    const QStringList keys{"Car_Model", "User_Name", "Date_Save", "Car_Comments", "Car_Engine"};
    QTemporaryDir dir;
    const QString path = dir.filePath("car.cfg");
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        Write_Bytes(path, f.bytes);
        ASSERT_TRUE(PRM_Load(path));
        // PRM_Values_In works on the bytes alone and returns one optional per key, in the order of
        // keys. The loaded store is the measure for it. In the long key row, for instance,
        // "Car_Model_Of_A_Very_Long_Key_Name" must not count as "Car_Model", whose value is "y"
        // from the next line.
        const std::vector<std::optional<QString>> values = PRM_Values_In(f.bytes, keys);
        ASSERT_EQ(values.size(), std::size_t(keys.size()));
        for (qsizetype k = 0; k < keys.size(); ++k)
            EXPECT_EQ(values[std::size_t(k)], PRM_Get_Text(keys[k])) << keys[k].toStdString();
        PRM_Free();
    }
}

TEST(ParameterFile, PathRoutines)
{
    // The base name runs from the last separator to the first dot after it, so "car.new.cfg" gives
    // "car". Without a dot in the name the result is empty, and a dot in the folder, as in
    // "dir.x/name", does not count.
    struct {
        const char *path;
        const char *base;
    } bases[] = {{"C:\\cars\\car.new.cfg", "car"}, {"/home/u/cars/car.new.cfg", "car"}, {"README", ""},
                 {"dir.x/name", ""}, {"a.b", "a"}, {"", ""}};
    for (auto &b : bases) EXPECT_EQ(File_Base_Name(b.path), b.base) << b.path;

    // A path without a separator gives no result, not an empty folder. Both kinds of slash are
    // accepted, and the one at the split belongs to neither part.
    EXPECT_FALSE(Path_Split("").has_value());
    EXPECT_FALSE(Path_Split("name.cfg").has_value());
    EXPECT_FALSE(Path_Split("plain").has_value());
    const auto unix_path = Path_Split("/data/Config/car.cfg");
    ASSERT_TRUE(unix_path.has_value());
    EXPECT_EQ(unix_path->Folder, "/data/Config");
    EXPECT_EQ(unix_path->Name, "car.cfg");
    const auto windows_path = Path_Split("C:\\Config\\car.cfg");
    ASSERT_TRUE(windows_path.has_value());
    EXPECT_EQ(windows_path->Folder, "C:\\Config");
    EXPECT_EQ(windows_path->Name, "car.cfg");

    // Padding and cutting use different lengths: short text is filled to width - 1, long text is
    // cut to width. With 5, "ab" becomes 4 characters and "abcdefg" becomes 5, while "abcd" and
    // "abcde" stay as they are. Width 1 therefore leaves "" empty.
    struct {
        int width;
        const char *text;
        const char *result;
    } pads[] = {{5, "ab", "ab  "}, {5, "abcd", "abcd"}, {5, "abcde", "abcde"}, {5, "abcdefg", "abcde"}, {1, "", ""}};
    for (auto &p : pads) EXPECT_EQ(Text_Pad_Cut(p.width, p.text), p.result) << p.text;
    EXPECT_EQ(PRM_Key_Column("KEY").size(), 29);
}

TEST(ParameterFile, HintWrapping)
{
    // The line length is the text length divided by the number of lines needed, and a break
    // follows the first blank at or after it. For 23 characters and length 10 that is 3 lines of
    // 7: "one two" ends at 7, while "three" with 5 is too short and runs on to "three four". The
    // blank stays before the break. The last row has 39 characters, so 2 lines of 19.
    struct {
        const char *text;
        int length;
        const char *result;
    } rows[] = {
        {"short hint", 30, "short hint"},
        // 23 characters, length 10: three lines of about 7
        {"one two three four five", 10, "one two \nthree four \nfive"},
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghijklmnopqrstuvwxyz"},   // no blank after the line length
        {"", 10, ""},
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 0, "aaaa bbbb cccc dddd \neeee ffff gggg hhhh"},   // 0 counts as 30
    };
    for (auto &r : rows) EXPECT_EQ(Text_Wrap_Hint(r.text, r.length), r.result) << r.text;
}

// Lines the writer cannot form so that they read back the same are written back as they stood;
// every save of such a file succeeds and reads back as it was loaded.
TEST(ParameterFile, LinesTheWriterCannotFormAreWrittenBackAsTheyStood)
{
    struct Kept {
        const char *name;
        // The line without its CR LF; the test adds that when it builds the file.
        QByteArray line;
        QString key, value;   // as loaded
    };
    // Each line would change if written in the usual form. The value " " would come back as ""
    // because blanks before braces read as empty. An empty key would leave only leading blanks,
    // which loading removes, so the value would be taken for the key. Keys of 29 characters or
    // more have no blank before their value. The row with an explicit length contains a zero byte
    // that would otherwise end the literal; its value is empty because "a" stands right before the
    // brace.
    const Kept cases[] = {
        {"a key without a value", "KEY", "KEY", " "},
        {"a lone comma", ",", ",", " "},
        {"an empty key", "=value", "", "value"},
        {"an empty key whose value would be too long a key", "=A_VALUE_OF_TWENTY_EIGHT_CHARS_", "", "A_VALUE_OF_TWENTY_EIGHT_CHARS_"},
        {"an empty key and value behind blanks", QByteArray("     =a{ \xDC        e  \x00\x0F", 23), "", ""},
        {"a key of 29 characters", "A_KEY_OF_TWENTY_NINE_CHARACTE value {}", "A_KEY_OF_TWENTY_NINE_CHARACTE", "value"},
        {"a key of 40 characters", "A_KEY_OF_FORTY_CHARACTERS_______________ 1", "A_KEY_OF_FORTY_CHARACTERS_______________", "1"},
    };
    for (const Kept &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("file.prm");
        // The line stands between two ordinary ones, so a change in order or damage to a neighbour
        // shows too.
        const QByteArray before = Line("FIRST", "1") + c.line + "\r\n" + Line("LAST", "2");
        Write_Bytes(path, before);
        ASSERT_TRUE(PRM_Load(path));
        const QStringList keys = PRM_Keys, values = PRM_Values;
        EXPECT_EQ(keys, (QStringList{"FIRST", c.key, "LAST"}));
        EXPECT_EQ(values, (QStringList{"1", c.value, "2"}));
        // The second round shows that the line is remembered again after being loaded from a file
        // the store itself has written.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(PRM_Save(path)) << PRM_Error.toStdString();
            EXPECT_EQ(Read_Bytes(path), before);
            ASSERT_TRUE(PRM_Load(path));
            EXPECT_EQ(PRM_Keys, keys);
            EXPECT_EQ(PRM_Values, values);
        }
        // The same value stored again under the key in another letter case (as a reader that
        // writes back what it read does) is no change: the line stays as it stood.
        if (PRM_Set_Text(c.key.toLower(), c.value)) {
            ASSERT_TRUE(PRM_Save(path)) << PRM_Error.toStdString();
            EXPECT_EQ(Read_Bytes(path), before);
            ASSERT_TRUE(PRM_Load(path));
        }
        // A changed value is the caller's: written in the store's own form.
        ASSERT_TRUE(PRM_Set_Text("FIRST", "3"));
        ASSERT_TRUE(PRM_Save(path));
        EXPECT_EQ(Read_Bytes(path), Line("FIRST", "3") + c.line + "\r\n" + Line("LAST", "2"));
        PRM_Free();
    }
}

TEST(ParameterFile, OnlyRegularFilesOfARealSizeAreLoaded)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.prm");
    // A plain open for reading would wait here until some writer opens the pipe, and the test
    // would hang. The folder and the endless device below are refused for the same reason: neither
    // is a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(PRM_Load(pipe));   // returns at once: no writer ever opens the pipe
    EXPECT_FALSE(PRM_Load(dir.path()));
    EXPECT_FALSE(PRM_Load("/dev/zero"));

    const QString big = dir.filePath("big.prm");
    // The value alone is already as long as the limit, so the file comes to 34 bytes more, the
    // fixed part of a line.
    Write_Bytes(big, Line("KEY", QByteArray(int(PRM_File_Max_Bytes), 'x')));
    EXPECT_FALSE(PRM_Load(big));
    // A file too big to load must not be treated as a missing one, or it would be replaced by a
    // file with a single key. The unchanged size below confirms that.
    EXPECT_FALSE(PRM_Write_Key(big, "KEY", "1"));
    EXPECT_EQ(QFileInfo(big).size(), PRM_File_Max_Bytes + 34);
    const QString fits = dir.filePath("fits.prm");
    // 34 bytes less for the value makes the file exactly PRM_File_Max_Bytes long: the limit itself
    // is still accepted.
    Write_Bytes(fits, Line("KEY", QByteArray(int(PRM_File_Max_Bytes) - 34, 'x')));
    EXPECT_TRUE(PRM_Load(fits));
    PRM_Free();
}

TEST(ParameterFile, AStoreOfItsOwnLeavesTheHeldFileAlone)
{
    QTemporaryDir dir;
    const QString held = dir.filePath("held.prm");
    const QString other = dir.filePath("other.prm");
    // A held file with a line the writer keeps as it stood, changed in memory.
    Write_Bytes(held, Line("A", "1") + "KEYWITHOUTVALUE\r\n");
    ASSERT_TRUE(PRM_Load(held));
    ASSERT_TRUE(PRM_Set_Text("B", "2"));
    Write_Bytes(other, Line("X", "9") + Line("Y", "8"));
    {
        // While this object lives, the calls work on an empty store of their own. The end of the
        // block brings the former one back, so the order of scopes decides which store the global
        // calls see.
        PRM_Own_Store store;
        EXPECT_FALSE(PRM_Held);
        ASSERT_TRUE(PRM_Load(other));
        EXPECT_FALSE(PRM_Get_Text("A"));
        ASSERT_TRUE(PRM_Delete("X"));
        ASSERT_TRUE(PRM_Save(other));
    }
    EXPECT_EQ(Read_Bytes(other), Line("Y", "8"));
    // The inner save released only the inner store. The outer one is held again with "B", which
    // was never written to disk.
    EXPECT_TRUE(PRM_Held);
    EXPECT_EQ(PRM_Get_Text("B"), QString("2"));
    ASSERT_TRUE(PRM_Save(held));
    // The line without a value comes out as it stood, so its original text was set aside and
    // restored along with keys and values.
    EXPECT_EQ(Read_Bytes(held), Line("A", "1") + "KEYWITHOUTVALUE\r\n" + Line("B", "2"));
}

// Readers edit the key list directly (they remove entries they rewrite and append their own): a
// look-up after any such edit finds what a search from the top finds, in a list long enough to be
// indexed, letter case aside, the first of duplicate keys, keys of non-ASCII characters too.
TEST(ParameterFile, LookUpsFollowEditsOfTheKeyList)
{
    // The yardstick: a plain search from the top that takes the first match without regard to
    // case. It keeps no state between calls, so edits of the lists cannot mislead it.
    const auto reference = [](const QString &key) -> std::optional<QString> {
        for (int i = 0; i < PRM_Keys.size(); ++i)
            if (PRM_Keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
                return PRM_Values.at(i);
        return std::nullopt;
    };
    // Built once by calling the lambda on the spot. Numbers run to 117 while the file ends at
    // KEY_99, so absent keys are probed as well. The two accented strings are one word in upper
    // and lower case.
    const auto probes = [] {
        QStringList keys;
        for (int i = 0; i < 120; i += 3)
            keys << QStringLiteral("key_%1").arg(i) << QStringLiteral("KEY_%1").arg(i);
        keys << "NEW" << "new" << "DUP" << QString::fromLatin1("\xC9T\xC9") << QString::fromLatin1("\xE9t\xE9") << "MOVED";
        return keys;
    }();
    struct Edit {
        const char *name;
        std::function<void()> edit;
    };
    // Each edit changes both lists alike but tells the store nothing. Removing entry 4 moves all
    // later positions by one. Removing one and appending another keeps the length at 103, so a
    // comparison of lengths alone would not notice it. The "key_30" put at position 2 must win
    // over the older KEY_30.
    const Edit edits[] = {
        {"nothing", [] {}},
        {"an entry removed", [] { PRM_Keys.removeAt(4); PRM_Values.removeAt(4); }},
        {"an entry appended", [] { PRM_Keys.append("NEW"); PRM_Values.append("appended"); }},
        {"the last entry removed", [] { PRM_Keys.removeLast(); PRM_Values.removeLast(); }},
        {"one removed and another appended: the same length",
         [] { PRM_Keys.removeAt(0); PRM_Values.removeAt(0); PRM_Keys.append("MOVED"); PRM_Values.append("moved"); }},
        {"a key written over in place", [] { PRM_Keys[10] = "NEW"; PRM_Values[10] = "in place"; }},
        {"a duplicate put before the first", [] { PRM_Keys.insert(2, "key_30"); PRM_Values.insert(2, "earlier"); }},
        {"a non-ASCII key before an ASCII one",
         [] { PRM_Keys.insert(1, QString::fromLatin1("\xE9t\xE9")); PRM_Values.insert(1, "accented"); }},
        {"the list replaced", [] { PRM_Keys = QStringList(PRM_Keys.mid(20)); PRM_Values = QStringList(PRM_Values.mid(20)); }},
        {"the list emptied and filled through the store", [] {
             PRM_Keys.clear();
             PRM_Values.clear();
             // 60 calls over 40 keys: Key_0 to Key_19 are set twice and end with "set 40" to "set
             // 59". A look-up that missed an existing key would append a duplicate here.
             for (int i = 0; i < 60; ++i)
                 PRM_Set_Text(QStringLiteral("Key_%1").arg(i % 40), QStringLiteral("set %1").arg(i));
         }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("long.prm");
    QByteArray file;
    for (int i = 0; i < 100; ++i)
        file += Line(QByteArray("KEY_" + QByteArray::number(i)).constData(), "v" + QByteArray::number(i));
    // "DUP" and "dup" are equal keys to the store, so "first" must be found until an edit takes it
    // away.
    file += Line("DUP", "first") + Line("dup", "second") + Line("\xC9T\xC9", "high");
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.name);
        Write_Bytes(path, file);
        ASSERT_TRUE(PRM_Load(path));
        // These look-ups have to come before the edit: only an index already built can be out of
        // date afterwards.
        for (const QString &key : probes)   // the list indexed as loaded
            ASSERT_EQ(PRM_Get_Text(key), reference(key)) << key.toStdString();
        e.edit();
        for (const QString &key : probes)
            EXPECT_EQ(PRM_Get_Text(key), reference(key)) << key.toStdString();
        // The store's own changes after the edit.
        ASSERT_TRUE(PRM_Set_Text("key_60", "set"));
        ASSERT_TRUE(PRM_Set_Text("Later", "added"));
        for (const QString &key : probes + QStringList{"LATER"})
            EXPECT_EQ(PRM_Get_Text(key), reference(key)) << key.toStdString();
        PRM_Free();
    }
}
