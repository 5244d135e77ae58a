/*
 * Checks how controller frames become files and how those files are passed on. The decoding tests
 * are pure calls on hex text and parameter numbers. The capture tests work on disk: saved replies
 * and sent frames become one file per code in the data folder, and Viewer_Data_Write gathers these
 * into Data.ini with Data.ok beside it as a flag. The tests share the globals Program_Dir,
 * Master_Mode and FW_Ident, so the fixture sets them before each capture test.
 */
#include "service/master_data.h"

#include "core/globals.h"
#include "link/ident.h"
#include "service/service_implementation_class.h"
#include "support/hard_link.h"
#include "support/warnings_capture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that can't be opened gives "<missing>", so it can be told from an empty one, which gives
// an empty array.
QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(MasterFrameDecode, OnlyWellFormedReplies)
{
    // The text begins 1A24, the address and the command, and ends with two digits of sum; the rows
    // below cut or overwrite these places.
    const QByteArray good = Master_Frame_Hex(Viewer_Frame_Make(0x24, QByteArray::fromHex("0102A0FF")));
    struct Row
    {
        const char *name;
        QByteArray hex;
        quint8 code;
        bool ok;
    };
    // The "not hex" and "blank inside" rows keep the length even, so a length check alone can't
    // reject them. QByteArray::fromHex skips such characters instead of failing, so the decoder
    // has to look at the digits itself.
    const Row rows[] = {
        {"a reply", good, 0x24, true},
        {"lower-case digits", good.toLower(), 0x24, true},
        {"another command", good, 0x25, false},
        {"odd length", good.left(good.size() - 1), 0x24, false},
        {"not hex", QByteArray(good).replace(2, 2, "ZZ"), 0x24, false},
        {"blank inside", QByteArray(good).replace(2, 1, " "), 0x24, false},
        {"bad sum", good.left(good.size() - 2) + "00", 0x24, false},
        {"wrong address", "1B24" + good.mid(4), 0x24, false},
        {"too short", "1A24", 0x24, false},
        {"empty", "", 0x24, false},
        {"longer than a reply buffer", Master_Frame_Hex(Viewer_Frame_Make(0x24, QByteArray(300, 1))), 0x24, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Filled beforehand to show that a refused reply leaves the caller's frame untouched.
        QByteArray frame = "kept";
        EXPECT_EQ(Master_Frame_Decode(row.hex, row.code, frame), row.ok);
        if (row.ok)
            EXPECT_EQ(frame, Viewer_Frame_Make(0x24, QByteArray::fromHex("0102A0FF")));
        else
            EXPECT_EQ(frame, QByteArray("kept"));
    }
}

TEST(MasterFrameDecode, ByteSwapExceptions)
{
    EXPECT_FALSE(Viewer_Swap_Parameter(10, false, true)) << "only the byte-order family swaps";
    EXPECT_TRUE(Viewer_Swap_Parameter(10, true, true));
    // These keep their byte order even with both flags true. 69 is 0x45, the exception used in the
    // parameter block test below.
    for (const int id : {69, 70, 79, 82, 83, 92, 134, 135, 147, 148, 150, 151, 153, 159, 164, 167, 172, 174, 175}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Viewer_Swap_Parameter(quint8(id), true, true));
    }
    EXPECT_TRUE(Viewer_Swap_Parameter(163, true, true));
    EXPECT_FALSE(Viewer_Swap_Parameter(163, true, false)) << "163 below firmware level 63";
}

class ViewerCapture : public ::testing::Test
{
protected:
    QTemporaryDir program;
    void SetUp() override
    {
        Program_Dir = program.path();
        // Set before each test because a failed ASSERT in the link test returns before that test's
        // own reset.
        Master_Mode = false;
        FW_Ident = FW_Ident_Class{};
    }
    // The byte-order flag set by a test is global and would otherwise change how later tests see
    // parameter values.
    void TearDown() override { FW_Ident = FW_Ident_Class{}; }
    QString Data(const char *name) const { return Viewer_Data_Dir() + QLatin1String(name); }
};

TEST_F(ViewerCapture, RepliesAndSentFramesBecomeFrameFiles)
{
    Viewer_Reply_Save(Viewer_Frame_Make(0x21, "ident"));
    Viewer_Reply_Save(Viewer_Frame_Make(0x39, "secret"));
    EXPECT_EQ(Read_All(Data("Data.21")), Viewer_Frame_Make(0x21, "ident"));
    EXPECT_FALSE(QFileInfo::exists(Data("Data.39"))) << "the access password is never captured";

    // A parameter block sent: values kept, IDs listed, the family's bytes swapped but for the exceptions.
    FW_Ident.FW_Byte_Order_Flag = true;
    // Each entry is an ID and two value bytes. 0x0A is 10, which swaps, so 01 02 is stored as 02
    // 01; 0x45 is 69, an exception, so 03 04 stays. The block sent with command 50 is filed under
    // 24, the code of the reply that reads it.
    Viewer_Frame_Save(Viewer_Frame_Make(50, QByteArray::fromHex("0A0102" "450304")));
    EXPECT_EQ(Read_All(Data("Data.24")), Viewer_Frame_Make(0x24, QByteArray::fromHex("0201" "0304")));
    EXPECT_EQ(Read_All(Data("Data_CMD.24")), QByteArray::fromHex("0A45"));
    Viewer_Reply_Save(Viewer_Frame_Make(0x24, "xy"));
    EXPECT_FALSE(QFileInfo::exists(Data("Data_CMD.24"))) << "a read block carries no ID list";

    // The RPM table: size, then chunks appended over the last byte with the sum put right.
    Viewer_Frame_Save(Viewer_Frame_Make(46, "\x02"));
    // The first chunk's two leading zero bytes are not stored, while the second chunk is kept
    // whole, giving AABB and then CCDD under a single header and sum.
    Viewer_Frame_Save(Viewer_Frame_Make(54, QByteArray::fromHex("0000AABB")));
    Viewer_Frame_Save(Viewer_Frame_Make(54, QByteArray::fromHex("CCDD")));
    EXPECT_EQ(Read_All(Data("Data.37")), Viewer_Frame_Make(0x37, QByteArray::fromHex("AABBCCDD")));
    EXPECT_EQ(Read_All(Data("Data.2F")), Viewer_Frame_Make(0x2F, "\x02"));
}

TEST_F(ViewerCapture, DataFileOrderPassOnAndClear)
{
    // Saved out of order on purpose: the keys must come out as 21, 30, C5 and then 23, which goes
    // last although its number is lower.
    for (const quint8 code : {0x23, 0xC5, 0x30, 0x21})
        Viewer_Reply_Save(Viewer_Frame_Make(code, "d"));
    const Ini_File data = Viewer_Data_Build();
    const QList<QByteArray> keys = data.Keys("Data");
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys.mid(0, 3), (QList<QByteArray>{"21", "30", "C5"}));
    EXPECT_EQ(keys[3], QByteArray("23"));
    EXPECT_EQ(data.Value("Data", "23", {}), Master_Frame_Hex(Viewer_Frame_Make(0x23, "d")));

    Viewer_Data_Write();
    const QString passed = Viewer_Dir() + "Data.ini";
    EXPECT_TRUE(Read_All(passed).contains("[Data]"));
    EXPECT_EQ(Read_All(Viewer_Dir() + "Data.ok"), QByteArray("\xF1"));
    // Not yet taken by the companion: the next file waits.
    QFile::remove(Data("Data.23"));
    // Data.ok still stands, so this call must leave Data.ini as it was, with the 23 entry whose
    // frame file is already gone. Once the flag is removed, the next call builds the file anew
    // from the frames that remain.
    Viewer_Data_Write();
    EXPECT_TRUE(Read_All(passed).contains("23="));
    QFile::remove(Viewer_Dir() + "Data.ok");
    Viewer_Data_Write();
    EXPECT_FALSE(Read_All(passed).contains("23="));

    Service_Implementation::Instance().Viewer_Data_Clear();
    EXPECT_TRUE(QDir(Viewer_Data_Dir()).entryList({"Data.*"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(passed));
}

// A link to a file of the user's, or a second name of one, at a frame file of the master (the
// parameter block it sent, the curves): the frame is neither written nor read through it, the user's
// file keeps its lines, the link stays, and the error output says so once while it stands, as for the
// request and the client's data.
TEST_F(ViewerCapture, ALinkAtAFrameFileIsSaidOnce)
{
    Master_Mode = true;
    const Warnings_Capture capture;
    QStringList &warnings = capture.Warnings();
    QTemporaryDir users_dir;
    const QString users = users_dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray own = "the user's own lines\r\n";
    const struct
    {
        const char *file;
        quint8 command;
        // Command 192 is filed under C1, as 50 is under 24, so the file names differ from the
        // commands sent.
        const char *key;
    } frames[] = {{"Data.24", 50, "24="}, {"Data.C1", 192, "C1="}};
    for (const Link_Kind &link : Link_Kinds)
        for (const auto &f : frames) {
            SCOPED_TRACE(std::string(link.Kind) + " at " + f.file);
            QDir(Viewer_Dir()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(Viewer_Data_Dir()));
            QFile::remove(users);
            {
                // The inner block closes the file, so its text is on disk before the link is made
                // and the frames are saved.
                QFile file(users);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(own) == own.size());
            }
            const QString at = Data(f.file);
            ASSERT_TRUE(link.Make(users, at));
            warnings.clear();
            // Two passes meet the same link twice, yet one warning is expected. Command 200 is
            // filed under C7, where no link stands; its entry proves that Data.ini was written and
            // that one blocked frame doesn't stop the others. Data.ok is removed each time so the
            // second write isn't held back.
            for (int pass = 0; pass < 2; ++pass) {
                Viewer_Frame_Save(Viewer_Frame_Make(f.command, QByteArray::fromHex("0A0102")));
                Viewer_Frame_Save(Viewer_Frame_Make(200, QByteArray(129, '\x05')));
                QFile::remove(Viewer_Dir() + "Data.ok");
                Viewer_Data_Write();
            }
            EXPECT_EQ(Read_All(users), own) << "the user's file is not written";
            // A hard link is an ordinary file to QFileInfo, so only the symbolic kind may answer
            // true here.
            EXPECT_EQ(QFileInfo(at).isSymLink(), QByteArray(link.Kind) == "symbolic link") << "the link stays";
            const QByteArray passed = Read_All(Viewer_Dir() + "Data.ini");
            EXPECT_TRUE(passed.contains("C7=")) << passed.toStdString();
            EXPECT_FALSE(passed.contains(f.key)) << passed.toStdString();
            EXPECT_FALSE(passed.contains("the user's own")) << passed.toStdString();
            ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(warnings[0].contains(at)) << warnings[0].toStdString();
            // Removing the link takes away only this name; the user's file stays for the second
            // link below.
            ASSERT_TRUE(QFile::remove(at));
            // Gone, then there again: said again.
            Viewer_Frame_Save(Viewer_Frame_Make(f.command, QByteArray::fromHex("0A0102")));
            EXPECT_NE(Read_All(at), QByteArray("<missing>"));
            ASSERT_TRUE(QFile::remove(at));
            ASSERT_TRUE(link.Make(users, at));
            Viewer_Frame_Save(Viewer_Frame_Make(f.command, QByteArray::fromHex("0A0102")));
            // The list was not cleared since the first warning, so the repeated one makes two.
            EXPECT_EQ(warnings.size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
            // The link taken away for the next case, and the name seen free by the program.
            ASSERT_TRUE(QFile::remove(at));
            // The same path comes back with the next kind of link, and its warning is due again
            // only if a save has found the name free in between.
            Viewer_Frame_Save(Viewer_Frame_Make(f.command, QByteArray::fromHex("0A0102")));
        }
    Master_Mode = false;
}

} // namespace
