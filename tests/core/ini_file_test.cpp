/*
 * Pins down how Ini_File reads, edits and writes ini text. Parse takes bytes and Load takes a
 * file; the Set and Erase calls then change the content in memory, and Bytes or Save gives it out
 * with CR LF line ends. Values stay raw bytes, and a number that is missing or malformed comes
 * back as no value or as the caller's fallback.
 */
#include "core/ini_file.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(IniFile, ReadsValuesCaseBlindFirstWins)
{
    // LF, CR LF and a lone CR each end a line here, so "2=second" after the lone CR is an entry of
    // its own. Blanks around key and value are dropped: " 1 = 4 " reads as key "1" with value "4".
    const Ini_File ini = Ini_File::Parse("; comment\n[Tag]\r\n 1 = 4 \n2=\"quoted value\"\r"
                                         "2=second\n[tag]\n3=7\n[Other]\nKey=\xE4\xF6\n");
    struct Row { const char *section, *key; std::optional<QByteArray> value; } rows[] = {
        {"Tag", "1", QByteArray("4")},
        {"TAG", "1", QByteArray("4")},               // sections case-blind
        {"tag", "2", QByteArray("quoted value")},   // quotes taken off, the first key wins
        {"Tag", "3", std::nullopt},                 // the second section of a name is not read
        {"other", "KEY", QByteArray("\xE4\xF6")},   // raw bytes, keys case-blind
        {"Missing", "1", std::nullopt},
        {"Tag", "9", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE((QByteArray(row.section) + "/" + row.key).toStdString());
        EXPECT_EQ(ini.Value(row.section, row.key), row.value);
    }
    // The repeated section is listed once, in its first spelling, and key 3 is absent because it
    // stands only in the repeat.
    EXPECT_EQ(ini.Sections(), (QList<QByteArray>{"Tag", "Other"}));
    EXPECT_EQ(ini.Keys("TAG"), (QList<QByteArray>{"1", "2"}));
}

TEST(IniFile, IntegersAndFlags)
{
    // The whole value has to be a signed decimal number that fits qint32. "12x" is not cut to 12,
    // nor "0x10" to 0, and 99999999999 lies above 2147483647, so it gives nothing instead of a
    // wrapped number.
    const Ini_File ini = Ini_File::Parse("[S]\na=12\nb=-7\nc=+3\nd=12x\ne=\nf=99999999999\ng=0x10\n"
                                         "t=1\nu=0\nv=TRUE\nw=no\nx=maybe\n");
    struct Row { const char *key; std::optional<qint32> number; } numbers[] = {
        {"a", 12}, {"b", -7}, {"c", 3}, {"d", std::nullopt}, {"e", std::nullopt},
        {"f", std::nullopt}, {"g", std::nullopt}, {"none", std::nullopt},
    };
    for (const Row &row : numbers) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ini.Integer("S", row.key), row.number);
    }
    EXPECT_EQ(ini.Integer("S", "d", 5), 5);
    // "maybe" is tried with both fallbacks, since a single try could not tell the fallback from a
    // fixed answer.
    struct Flag_Row { const char *key; bool fallback, expected; } flags[] = {
        {"t", false, true}, {"u", true, false}, {"v", false, true}, {"w", true, false},
        {"x", true, true}, {"x", false, false}, {"none", true, true},
    };
    for (const Flag_Row &row : flags) {
        SCOPED_TRACE((QByteArray(row.key) + (row.fallback ? " fallback on" : " fallback off")).toStdString());
        EXPECT_EQ(ini.Flag("S", row.key, row.fallback), row.expected);
    }
}

TEST(IniFile, WritesCrLfAndKeepsOtherLines)
{
    Ini_File ini = Ini_File::Parse("; head\n[Tag]\n1=4\n\n[Keep]\nraw line\nx=1\n");
    ini.Set_Integer("tag", "1", 9);          // replaced in place, the name as it stood
    ini.Set_Integer("Tag", "2", -3);         // added after the section's last entry
    ini.Set_Flag("New", "On", true);         // a new section at the end
    ini.Set_Value("New", "Text", "a\r\nb");  // one line per key
    // Key 2 lands before the blank line that closes [Tag]. "Text" is cut at its first line break,
    // so "b" does not become a line of its own.
    EXPECT_EQ(ini.Bytes(), QByteArray("; head\r\n[Tag]\r\n1=9\r\n2=-3\r\n\r\n[Keep]\r\nraw line\r\nx=1\r\n"
                                      "[New]\r\nOn=1\r\nText=a\r\n"));
    EXPECT_TRUE(ini.Erase_Key("keep", "X"));
    EXPECT_FALSE(ini.Erase_Key("keep", "X"));
    EXPECT_TRUE(ini.Erase_Section("NEW"));
    EXPECT_FALSE(ini.Has_Section("New"));
    EXPECT_EQ(ini.Bytes(), QByteArray("; head\r\n[Tag]\r\n1=9\r\n2=-3\r\n\r\n[Keep]\r\nraw line\r\n"));
}

TEST(IniFile, LoadAndSaveFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    Ini_File ini;
    EXPECT_FALSE(ini.Load(path));             // missing
    EXPECT_FALSE(ini.Load(dir.path()));       // a folder
    ini.Set_Integer("Tag", "1", 4);
    ASSERT_TRUE(ini.Save(path)) << ini.Error().toStdString();
    EXPECT_EQ(Read_All(path), QByteArray("[Tag]\r\n1=4\r\n"));

    Ini_File again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Integer("TAG", "1"), 4);

    // A file too large is not read; a save into a folder that does not exist fails and says why.
    {
        QFile big(dir.filePath("big.ini"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit is enough. The block closes the file before Load opens it.
        ASSERT_TRUE(big.resize(Ini_File::Max_Bytes + 1));
    }
    EXPECT_FALSE(again.Load(dir.filePath("big.ini")));
    // A failed load empties the object, so the entries read before do not linger as if they came
    // from the new file.
    EXPECT_FALSE(again.Has_Section("Tag"));
    EXPECT_FALSE(ini.Save(dir.filePath("no/such/folder/a.ini")));
    EXPECT_FALSE(ini.Error().isEmpty());
    EXPECT_EQ(Read_All(path), QByteArray("[Tag]\r\n1=4\r\n"));
}
