/*
 * Checks the index logic that decides which server entries may enter the local index, which
 * downloaded files stay, and which entry is fetched or offered next. Index text is built in memory
 * and parsed into Ini_File objects. The merge tests pass a server index and a local one to
 * FTP_Index_Merge, then read the result back through the local object and the files on disk.
 * FtpIndexMerge gives its tests a temporary program folder with an UpDate folder inside, which
 * must exist before files are written there.
 */
#include "service/ftp_index.h"

#include "core/file_routines.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

// Fails on a short write as well as on a failed open. The file closes on return, so later checks
// by path see the whole content.
bool Write_All(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TEST(FtpIndexCheckValue, SumsInThirtyTwoBits)
{
    struct Row
    {
        QByteArray name;
        qint32 age, size, expected;
    };
    // The rows follow age - size - (s + a), where s sums the name's bytes and a adds and subtracts
    // them in turn. Bytes at even places cancel, so "ABC" gives 2 * (65 + 67) = 264. In the last
    // row the maximum plus 200 wraps to the minimum plus 199, and taking off 130 leaves the
    // minimum plus 69.
    const Row rows[] = {
        {"", 1000, 10, 990},
        // "AB": s = 65 + 66 = 131, a = 65 - 66 = -1
        {"AB", 1000, 0, 1000 - 130},
        // "ABC": s = 198, a = 65 - 66 + 67 = 66
        {"ABC", 0, 0, -264},
        // bytes above 127 count as 0..255
        {QByteArray("\xff", 1), 0, 0, -510},
        // wrap-around both ways
        {"", std::numeric_limits<qint32>::min(), 1, std::numeric_limits<qint32>::max()},
        {"A", std::numeric_limits<qint32>::max(), -200, std::numeric_limits<qint32>::min() + 199 - 130 + 1 - 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name.toStdString() + " " + std::to_string(row.age));
        EXPECT_EQ(FTP_Entry_Check_Value(row.name, row.age, row.size), row.expected);
    }
}

TEST(FtpIndexNames, HostileNamesAndFolders)
{
    for (const char *name : {"news.pdf", "UpDate.exe", "a b.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FTP_Name_Safe(name));
    }
    for (const char *name : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/etc/passwd", "x\ny", "\x01"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FTP_Name_Safe(name));
    }
    // Unlike a name, a folder may be empty and may hold either kind of slash between its parts. A
    // leading slash, a drive or a ".." part at any depth is still refused.
    for (const char *dir : {"", "Language", "Design/Skins", "Design\\Skins"}) {
        SCOPED_TRACE(dir);
        EXPECT_TRUE(FTP_Dir_Safe(dir));
    }
    for (const char *dir : {"/etc", "\\x", "..", "a/../..", "a\\..\\b", "C:\\Windows", "a\tb"}) {
        SCOPED_TRACE(dir);
        EXPECT_FALSE(FTP_Dir_Safe(dir));
    }
}

// Without an explicit type the entry carries the matching check value, so a test can spoil the
// name or folder and know that Type is not the reason for a refusal. Passing a type forges that
// field alone.
QByteArray Entry(int n, const QByteArray &name, qint32 age, qint32 size, const QByteArray &dir = {},
                 std::optional<qint32> type = {}, const QByteArray &crc = "1")
{
    return "[File_" + QByteArray::number(n) + "]\r\nDir=" + dir + "\r\nName=" + name + "\r\nVer=1.0\r\nDate=2020.05.25\r\nAge=" +
           QByteArray::number(age) + "\r\nSize=" + QByteArray::number(size) + "\r\nType=" +
           QByteArray::number(type.value_or(FTP_Entry_Check_Value(name, age, size))) + "\r\nCRC=" + crc + "\r\n";
}

class FtpIndexMerge : public ::testing::Test
{
protected:
    QTemporaryDir program;
    FTP_Mode_Values mode = FTP_Mode_Of(false);
    QString Folder() const { return program.path() + "/UpDate"; }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Folder())); }
};

TEST_F(FtpIndexMerge, ValidEntriesMergeAndTheRestIsSkipped)
{
    const qint32 age = 0x50B95000;
    // Five of the seven entries must fall out: one for its Type, two for their names and two for
    // their folders. The survivors are numbered afresh without gaps, so the server's File_5
    // becomes the local File_2.
    const Ini_File server = Ini_File::Parse("[UpDate]\r\nCountner=7\r\n" + Entry(1, "new.dll", age, 100) +
                                            Entry(2, "forged.dll", age, 100, {}, 12345) +
                                            Entry(3, "../evil.exe", age, 100) + Entry(4, "a/b.dll", age, 100) +
                                            Entry(5, "lang.lng", age, 50, "Language") +
                                            Entry(6, "x.dll", age, 50, "../..") + Entry(7, "c.dll", age, 50, "/etc"));
    Ini_File local;
    FTP_Index_Merge(local, server, mode, Folder(), program.path());
    ASSERT_EQ(FTP_Countner(local, mode), 2);
    EXPECT_EQ(local.Value("File_1", "Name", {}), QByteArray("new.dll"));
    EXPECT_EQ(local.Value("File_1", "Dir", {}), program.path().toUtf8()) << "the program folder for an empty Dir";
    EXPECT_EQ(local.Value("File_2", "Name", {}), QByteArray("lang.lng"));
    EXPECT_EQ(local.Value("File_2", "Dir", {}), program.path().toUtf8() + "/Language");
    // Each default is the opposite of the expected flag, so a key the merge failed to write would
    // fail the check instead of passing through its default.
    EXPECT_FALSE(local.Flag("File_1", "Download", true));
    EXPECT_TRUE(local.Flag("File_1", "Check", false));
    EXPECT_FALSE(local.Flag("File_1", "Show", true));
    EXPECT_EQ(FTP_Download_Next_Entry(local, mode), 1);
}

TEST_F(FtpIndexMerge, LocalFilesByAgeAndState)
{
    ASSERT_TRUE(Write_All(Folder() + "/fresh.dll", "x"));
    ASSERT_TRUE(Write_All(Folder() + "/old.dll", "x"));
    ASSERT_TRUE(Write_All(Folder() + "/unlisted.dll", "x"));
    const qint32 now = FTP_File_Age(Folder() + "/fresh.dll");
    ASSERT_GT(now, 0);
    // FRESH.dll differs from the server's fresh.dll only in case and must still match it; a
    // case-sensitive comparison would add a fourth entry to the expected three.
    Ini_File local = Ini_File::Parse("[UpDate]\r\nCountner=2\r\n[File_1]\r\nName=FRESH.dll\r\nDownload=1\r\nCheck=1\r\n"
                                     "Show=1\r\n[File_2]\r\nName=old.dll\r\nDownload=1\r\nCheck=1\r\nShow=1\r\n");
    const Ini_File server = Ini_File::Parse("[UpDate]\r\nCountner=3\r\n" + Entry(1, "fresh.dll", now, 1) +
                                            Entry(2, "old.dll", now + (1 << 16), 1) + Entry(3, "unlisted.dll", now, 1));
    FTP_Index_Merge(local, server, mode, Folder(), program.path());
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/fresh.dll"));
    EXPECT_TRUE(local.Flag("File_1", "Download", false)) << "a current download is kept";
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/old.dll")) << "an older file goes";
    EXPECT_FALSE(local.Flag("File_2", "Download", true));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/unlisted.dll")) << "a file no entry names is kept until its download";
    EXPECT_EQ(FTP_Countner(local, mode), 3);
    EXPECT_EQ(FTP_Download_Next_Entry(local, mode), 2);
}

TEST_F(FtpIndexMerge, VerificationAndOffer)
{
    const QByteArray bytes = "newsletter body";
    ASSERT_TRUE(Write_All(Folder() + "/good.pdf", bytes));
    const QByteArray crc = QByteArray::number(CRC32_Of_File(Folder() + "/good.pdf"));
    FTP_Entry good{{}, "good.pdf", {}, {}, crc, 7, qint32(bytes.size()), FTP_Entry_Check_Value("good.pdf", 7, bytes.size())};
    EXPECT_TRUE(FTP_Download_Verify(Folder() + "/good.pdf", good));
    FTP_Entry bad_crc = good;
    bad_crc.CRC = "1";
    FTP_Entry bad_size = good;
    bad_size.Size += 1;
    // Type is computed again for the new size, 16 against the file's 15 bytes, so the entry agrees
    // with itself and only the comparison with the file can refuse it.
    bad_size.Type = FTP_Entry_Check_Value("good.pdf", 7, bad_size.Size);
    FTP_Entry bad_type = good;
    bad_type.Type += 1;
    for (const FTP_Entry *e : {&bad_crc, &bad_size, &bad_type}) {
        SCOPED_TRACE(e->Type);
        EXPECT_FALSE(FTP_Download_Verify(Folder() + "/good.pdf", *e));
    }
    EXPECT_FALSE(FTP_Download_Verify(Folder() + "/vanished.pdf", good));

    // The offer: the first downloaded, wanted, unshown entry, only when its file is there; a
    // missing Show counts as shown.
    Ini_File local = Ini_File::Parse("[UpDate]\r\nCountner=4\r\n[File_1]\r\nName=seen.pdf\r\nDownload=1\r\nCheck=1\r\n"
                                     "[File_2]\r\nName=gone.pdf\r\nDownload=1\r\nCheck=1\r\nShow=0\r\n"
                                     "[File_3]\r\nName=good.pdf\r\nDownload=1\r\nCheck=1\r\nShow=0\r\n");
    EXPECT_EQ(FTP_Offer_Entry(local, mode, Folder()), 0) << "stops at the first missing file";
    local.Set_Flag("File_2", "Check", false);
    EXPECT_EQ(FTP_Offer_Entry(local, mode, Folder()), 3);
    EXPECT_EQ(FTP_Newest_Unshown(local, mode), 2);
}

TEST(FtpIndexHostile, HugeCountsAndGarbageStayBounded)
{
    const FTP_Mode_Values mode = FTP_Mode_Of(true);
    QTemporaryDir dir;
    // The count is the largest 32-bit value while only one entry exists. Code that trusted it
    // would make over two thousand million lookups, and an int counter running up to and including
    // it would overflow.
    const Ini_File server = Ini_File::Parse("[Newsletter]\r\nCountner=2147483647\r\n[News_1]\r\nName=" +
                                            QByteArray(100000, 'x') + "\r\nSize=-5\r\nAge=zz\r\n");
    Ini_File local;
    FTP_Index_Merge(local, server, mode, dir.path(), dir.path());
    EXPECT_EQ(FTP_Countner(local, mode), 0);
    EXPECT_EQ(FTP_Download_Next_Entry(server, mode), 0);
}

TEST(FtpLanguages, TableAndLookups)
{
    EXPECT_STREQ(FTP_Languages[0].Code, "en");
    // "cz" and "ua" are the table's own codes, not the ISO 639 codes "cs" and "uk"; replacing them
    // with the standard ones breaks these checks.
    EXPECT_STREQ(FTP_Languages[8].Code, "cz");
    EXPECT_STREQ(FTP_Languages[35].Code, "ua");
    EXPECT_EQ(FTP_Languages[36].Id, 0x042A);
    EXPECT_EQ(FTP_Language_Row_By_Name(QStringLiteral("lithuanian")), 3);
    EXPECT_EQ(FTP_Language_Row_By_Name(QStringLiteral("Deutsch")), 5);
    EXPECT_EQ(FTP_Language_Row_By_Name(QStringLiteral("Klingon")), 0);
    // The row depends on the machine's settings, so only its range can be checked. An unknown name
    // gives row 0, so 0 does not tell a match from a fallback.
    const int row = FTP_Language_Row_From_System();
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 37);
}

} // namespace
