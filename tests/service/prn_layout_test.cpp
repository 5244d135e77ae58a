// The print layout file and the service-time cells of a car file.

#include "service/prn_layout.h"

#include "core/globals.h"
#include "core/prm_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "support/prm_car_file_key.h"

#include <gtest/gtest.h>

namespace {

// Every test here runs against its own temporary folder. Print_Dir and the PRM key store are
// global, so the fixture redirects the one and empties the other to keep tests from seeing each
// other's state.
class PRN_Layout_Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        old_print_dir_ = Print_Dir;
        // The trailing slash belongs to the value: the expected paths in File_Name_Defaults are
        // built as Print_Dir + file name with nothing in between.
        Print_Dir = dir_.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // Some tests leave keys loaded when they end, or leave early through a failed ASSERT.
        // Freeing the store here covers both.
        PRM_Free();
        Print_Dir = old_print_dir_;
    }

    QString File(const QString &name) const { return dir_.path() + QLatin1Char('/') + name; }
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        // A file that can't be opened and an empty file both come back as an empty array, so a
        // test comparing two results should first make sure that one of them isn't empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The function returns void because ASSERT_TRUE needs that. A failed open leaves only this
    // helper, not the calling test. Truncate matters where table rows reuse one file name: a
    // shorter file must not keep the tail of a longer one.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A line as the store writes it: key in 29 columns, value, " {}", CR LF.
    static QByteArray Line(const char *key, const char *value)
    {
        // leftJustified pads but doesn't cut. PRN_GroupBox_AlignCap_1 has 23 characters and so
        // gets 6 blanks before its value; a key longer than 29 would run straight into it.
        return QByteArray(key).leftJustified(29, ' ') + value + " {}\r\n";
    }
    // Drops the load result, so a test that cares whether the file was read, missing or not
    // understood has to call PRN_Layout_Load itself. The main window's fields are passed empty.
    static PRN_Page Loaded(const QString &path)
    {
        PRN_Page page;
        PRN_Layout_Load(page, path, {});
        return page;
    }

    QTemporaryDir dir_;
    QString old_print_dir_;
};

} // namespace

TEST_F(PRN_Layout_Test, File_Name_Defaults)
{
    // An empty name and a refused one end at the same default file, so the caller gets a path
    // inside the folder either way.
    EXPECT_EQ(PRN_Layout_File(QString()), Print_Dir + QStringLiteral("QV_Default.prn"));
    EXPECT_EQ(PRN_Layout_File(QStringLiteral("Shop")), Print_Dir + QStringLiteral("Shop.prn"));
    // A dot inside the name doesn't count as an extension: .prn is appended after ".v1" rather
    // than replacing it.
    EXPECT_EQ(PRN_Layout_File(QStringLiteral("Shop 2.v1")), Print_Dir + QStringLiteral("Shop 2.v1.prn"));
    // A name that would lead out of the Print folder is refused.
    for (const char *name : {"../Config/000042", "..", "/etc/passwd", "sub/Shop", "..\\..\\Shop", "C:Shop",
                             "Shop/../../x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PRN_Layout_File(QString::fromLatin1(name)), Print_Dir + QStringLiteral("QV_Default.prn"));
    }
}

// A file that does not read as a layout is left as it is: the default layout shows, and neither a
// save of the page nor a second load changes a byte of it.
TEST_F(PRN_Layout_Test, A_File_That_Is_No_Layout_Is_Left_As_It_Is)
{
    // The two bytes are the UTF-16 little-endian byte order mark. The loop below follows each
    // character with a zero byte, so 'P' becomes 50 00. The text is a valid layout in the wrong
    // encoding.
    QByteArray utf16("\xff\xfe", 2);
    for (const char c : Line("PRN_General_Width", "500") + Line("PRN_GroupBox_Num_1", "3"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // The junk row passes its length, 36, because the literal holds zero bytes that would end it
    // early. The last row has one line in the store's own form, GEN_Expert 1 {}, so a well-formed
    // key line alone doesn't make a file a layout.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"UTF-16", utf16},
        {"junk", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x01 random\nbytes 17\n", 36)},
        {"another kind of file", "[Section]\r\nKey=Value\r\nGEN_Expert 1 {}\r\n"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Write(File("Shop.prn"), r.bytes);
        PRN_Page page;
        EXPECT_EQ(PRN_Layout_Load(page, File("Shop.prn"), {}), PRN_Layout_Result::Not_Understood);
        // The UTF-16 row spells out a width of 500. Finding 790 shows that nothing was taken from
        // the file before it was rejected.
        EXPECT_EQ(page.Width, 790);
        EXPECT_NE(PRN_Group_Box_Find(page, 3), 0) << "the default layout";
        // The page itself is a sound default layout; the refusal comes from what is in the target
        // file. The same call succeeds further down once the file has been replaced.
        EXPECT_FALSE(PRN_Layout_Save(page, File("Shop.prn")));
        EXPECT_EQ(Bytes(File("Shop.prn")), r.bytes);
        EXPECT_EQ(PRN_Layout_Load(page, File("Shop.prn"), {}), PRN_Layout_Result::Not_Understood);
    }
    // Put right meanwhile: read and written again.
    Write(File("Shop.prn"), Line("PRN_General_Width", "500"));
    PRN_Page page;
    // The path was rejected several times above, but that doesn't stick to it: with readable
    // content it loads, and the save after it goes through.
    EXPECT_EQ(PRN_Layout_Load(page, File("Shop.prn"), {}), PRN_Layout_Result::Read);
    EXPECT_EQ(page.Width, 500);
    EXPECT_TRUE(PRN_Layout_Save(page, File("Shop.prn")));
    EXPECT_EQ(PRN_Layout_Load(page, File("missing.prn"), {}), PRN_Layout_Result::Missing);
}

// The rebuild without a file gives the page a save and a load would.
TEST_F(PRN_Layout_Test, A_Rebuild_Gives_The_Page_Of_A_Save_And_A_Load)
{
    PRN_Page page;
    PRN_Page_Default(page, {});
    // Only the number changes here; the rows built for the default table stay as they are until a
    // rebuild or a load builds them anew.
    page.ST_Rows = 8;
    PRN_Item_Remove(page, 9);
    // The copy is taken before the save, so the rebuild starts from a page that hasn't been
    // through a file.
    PRN_Page rebuilt = page;
    ASSERT_TRUE(PRN_Layout_Save(page, File("a.prn")));
    const PRN_Page loaded = Loaded(File("a.prn"));
    PRN_Page_Rebuild(rebuilt, {});
    // The rebuild must not leave the global key store held, or a car file loaded next would meet a
    // store already in use.
    EXPECT_FALSE(PRM_Held);
    EXPECT_EQ(rebuilt.Rows.size(), 8u);
    EXPECT_EQ(rebuilt.Rows.size(), loaded.Rows.size());
    EXPECT_EQ(PRN_Edit_Find(rebuilt, 9), 0);
    for (int g = 1; g <= PRN_Groups; ++g) {
        SCOPED_TRACE(g);
        // Compares slot numbers, not just presence: a group has to land in the same slot on both
        // ways. 0 on both sides means that neither page has the box.
        EXPECT_EQ(PRN_Group_Box_Find(rebuilt, g), PRN_Group_Box_Find(loaded, g));
        // Find returns a slot counted from 1, with 0 for none. Without this test a missing box
        // would index the array at -1.
        if (const int n = PRN_Group_Box_Find(rebuilt, g)) {
            EXPECT_EQ(rebuilt.Group_Boxes[n - 1].Place, loaded.Group_Boxes[n - 1].Place);
        }
    }
}

TEST_F(PRN_Layout_Test, Default_Layout_Round_Trips_Byte_For_Byte)
{
    PRN_Page page;
    // A missing file gives the full built-in layout with its boxes. That differs from an empty
    // file, which gives default sizes and no boxes (see Bad_Files_Still_Build_A_Page).
    EXPECT_EQ(PRN_Layout_Load(page, File("missing.prn"), {}), PRN_Layout_Result::Missing) << "no file: the built-in layout";
    for (int item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 22, 23, 27, 28, 30, 31, 32, 33}) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(PRN_Item_Present(page, item));
    }
    EXPECT_FALSE(PRN_Item_Present(page, 11));
    ASSERT_TRUE(PRN_Layout_Save(page, File("a.prn")));
    const QByteArray first = Bytes(File("a.prn"));
    // Stops the test if the file is empty or unreadable, since the byte comparisons below would
    // then compare nothing with nothing.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.contains("PRN_Color_BG_Found           clBtnFace {}\r\n"));
    EXPECT_TRUE(first.contains("PRN_GroupBox_AlignCap_1      taLeftJustify {}\r\n"));

    const PRN_Page again = Loaded(File("a.prn"));
    // Saving over an existing file and creating a new one are checked apart, because a save into
    // an existing file keeps keys already in it, as Logo_Keys shows for the older logo keys. Both
    // have to end in the same bytes.
    ASSERT_TRUE(PRN_Layout_Save(again, File("a.prn")));
    EXPECT_EQ(Bytes(File("a.prn")), first) << "read and written into the same file";
    ASSERT_TRUE(PRN_Layout_Save(again, File("b.prn")));
    EXPECT_EQ(Bytes(File("b.prn")), first) << "written into a new file";
    for (int item = 1; item <= PRN_Items; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(PRN_Item_Present(again, item), PRN_Item_Present(page, item));
    }
    EXPECT_EQ(again.Group_Boxes[PRN_Group_Box_Find(again, 3) - 1].Place,
              page.Group_Boxes[PRN_Group_Box_Find(page, 3) - 1].Place);
}

TEST_F(PRN_Layout_Test, Hand_Made_Windows_File_Is_Written_Back_Unchanged)
{
    // The slots are deliberately not in item order: label 9 comes before 10 but edit 10 before 9,
    // and group 8 sits in box slot 2. A save that sorted items, or added keys for absent ones,
    // would change the bytes compared at the end.
    const QByteArray file = Line("PRN_General_Width", "700") + Line("PRN_General_Height", "1000") +
                            Line("PRN_General_Field", "80") + Line("PRN_General_ST_Number", "3") +
                            Line("PRN_General_ST_Second", "30") + Line("PRN_Color_BG_Found", "clWhite") +
                            Line("PRN_Color_BG_Text", "clNavy") + Line("PRN_Color_Data_Found", "$00C0FFEE") +
                            Line("PRN_Color_Data_Text", "clBlack") + Line("PRN_Color_SelectBox", "clRed") +
                            Line("PRN_Color_FieldBox", "$00102030") + Line("PRN_Image_Num_1", "15") +
                            Line("PRN_Image_Top_1", "20") + Line("PRN_Image_Left_1", "500") +
                            Line("PRN_Image_Width_1", "150") + Line("PRN_Image_WidthData_1", "25") +
                            Line("PRN_Label_Num_1", "9") + Line("PRN_Label_Num_2", "10") +
                            Line("PRN_Edit_Num_1", "10") + Line("PRN_Edit_Num_2", "9") +
                            Line("PRN_Memo_Num_1", "17") + Line("PRN_GroupBox_Num_1", "4") +
                            Line("PRN_GroupBox_Top_1", "100") + Line("PRN_GroupBox_Left_1", "90") +
                            Line("PRN_GroupBox_Width_1", "400") + Line("PRN_GroupBox_Height_1", "72") +
                            Line("PRN_GroupBox_AlignCap_1", "taCenter") +
                            Line("PRN_GroupBox_AlignData_1", "taRightJustify") +
                            Line("PRN_GroupBox_WidthData_1", "40") + Line("PRN_GroupBox_Num_2", "8") +
                            Line("PRN_GroupBox_Top_2", "300") + Line("PRN_GroupBox_Left_2", "200") +
                            Line("PRN_GroupBox_Width_2", "220") + Line("PRN_GroupBox_Height_2", "150") +
                            Line("PRN_GroupBox_AlignCap_2", "taRightJustify") +
                            Line("PRN_GroupBox_AlignData_2", "taLeftJustify") +
                            Line("PRN_GroupBox_WidthData_2", "98");
    Write(File("shop.prn"), file);
    const PRN_Page page = Loaded(File("shop.prn"));
    EXPECT_EQ(page.Width, 700);
    EXPECT_EQ(page.Margin, 80);
    EXPECT_EQ(page.ST_Rows, 3);
    EXPECT_EQ(page.Colors[PRN_Color_Page], clWhite);
    EXPECT_EQ(page.Colors[PRN_Color_Data_BG], TColor(0x00C0FFEE));
    // The height isn't stored but worked out from width and ratio: 150 x 10 / 25 = 60. The
    // rectangle's order is top, left, width, height.
    EXPECT_EQ(page.Pictures[0].Place, (PRN_Rect{20, 500, 150, 60}));
    // the stacking order follows the edit slots: item 10 first
    EXPECT_EQ(page.Edits[PRN_Edit_Find(page, 10) - 1].Place.Top, 16);
    // Each edit takes 28 pixels, so the second slot starts at 16 + 28 = 44, although item 9 has
    // the lower number.
    EXPECT_EQ(page.Edits[PRN_Edit_Find(page, 9) - 1].Place.Top, 44);
    // Groups is indexed by the group number itself, while Edits, Pictures and Group_Boxes are
    // indexed by slot less one.
    EXPECT_EQ(page.Groups[4].Align_Caption, PRN_Align::Center);
    ASSERT_TRUE(PRN_Layout_Save(page, File("shop.prn")));
    EXPECT_EQ(Bytes(File("shop.prn")), file);
}

TEST_F(PRN_Layout_Test, Logo_Keys)
{
    struct Row
    {
        const char *name;
        QByteArray file;
        PRN_Rect want;
    };
    // Heights are width x 10 / 31, rounded: 100 gives 32, 152 gives 49, 310 gives 100. In the
    // third row the width 729 is cut to 790 - 100 = 690, which gives 223, and the left edge goes
    // back from 120 to the margin at 100 because 120 + 690 would pass the page's edge.
    const Row rows[] = {
        {"older files' logo keys",
         Line("PRN_Logo_On", "True") + Line("PRN_Logo_Top", "20") + Line("PRN_Logo_Left", "130") +
             Line("PRN_Logo_Width", "100"),
         {20, 130, 100, 32}},
        {"the logo's ratio is always 31",
         Line("PRN_Image_Num_1", "1") + Line("PRN_Image_Top_1", "11") + Line("PRN_Image_Left_1", "120") +
             Line("PRN_Image_Width_1", "152") + Line("PRN_Image_WidthData_1", "50"),
         {11, 120, 152, 49}},
        {"a logo wider than the page right of the margin", Line("PRN_Logo_On", "True") + Line("PRN_Logo_Width", "729"),
         {11, 100, 690, 223}},
        {"a picture slot wins over the older keys",
         Line("PRN_Image_Num_2", "1") + Line("PRN_Image_Width_2", "310") + Line("PRN_Logo_On", "True") +
             Line("PRN_Logo_Width", "100"),
         {11, 120, 310, 100}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Write(File("logo.prn"), r.file);
        const PRN_Page page = Loaded(File("logo.prn"));
        // The slot is looked up rather than assumed, as the last row names slot 2 in its file. The
        // same number then forms the key read back from the saved file.
        const int p = PRN_Image_Find(page, 1);
        ASSERT_NE(p, 0);
        EXPECT_EQ(page.Pictures[p - 1].Place, r.want);
        EXPECT_EQ(page.Groups[1].Width_Data, 31);
        ASSERT_TRUE(PRN_Layout_Save(page, File("logo.prn")));
        // Reads the saved file as plain keys, past the layout code, to see what was really
        // written: a ratio of 50 in the file has been replaced by 31.
        ASSERT_TRUE(PRM_Load(File("logo.prn")));
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("PRN_Image_WidthData_") + QString::number(p)), 31);
        if (r.file.contains("PRN_Logo_On")) {
            EXPECT_EQ(PRM_Get_Boolean(QStringLiteral("PRN_Logo_On")), true) << "older keys stay";
        }
        // PRM_Load left this file's keys in the global store; they are dropped before the next row
        // loads its own file.
        PRM_Free();
    }
}

TEST_F(PRN_Layout_Test, Bad_Files_Still_Build_A_Page)
{
    struct Row
    {
        const char *name;
        QByteArray file;
        std::function<void(const PRN_Page &)> check;
    };
    // Each row carries its own check because each file goes wrong in a different way. The binary
    // row passes a length of 26 to keep its zero bytes. In the low-page row two edits make the box
    // 2 x 28 + 16 = 72 high; from top 6 it would end at 78, so it moves to top 0 and keeps its
    // full height.
    const Row rows[] = {
        {"empty file: defaults, no boxes", "",
         [](const PRN_Page &p) {
             EXPECT_EQ(p.Width, 790);
             EXPECT_EQ(PRN_Group_Box_Find(p, 3), 0);
         }},
        {"binary", QByteArray("\x00\x01\xff\xfe PRN_General_Width \x00 9", 26),
         [](const PRN_Page &p) { EXPECT_EQ(p.Width, 790); }},
        {"sizes out of range",
         Line("PRN_General_Width", "-5") + Line("PRN_General_Height", "99999999") + Line("PRN_General_Field", "5000") +
             Line("PRN_General_ST_Number", "400") + Line("PRN_General_ST_Second", "0"),
         [](const PRN_Page &p) {
             EXPECT_EQ(p.Width, PRN_Page_Width_Min);
             EXPECT_EQ(p.Height, PRN_Page_Height_Max);
             // The margin of 5000 has to be judged against the width after that was raised to its
             // minimum, not against the -5 in the file.
             EXPECT_LT(p.Margin, p.Width);
             EXPECT_EQ(p.ST_Rows, PRN_ST_Rows_Max);
             EXPECT_EQ(p.ST_Days, 1);
         }},
        {"a box grown past a low page moves up",
         Line("PRN_General_Height", "50") + Line("PRN_GroupBox_Num_1", "3") + Line("PRN_GroupBox_Top_1", "6") +
             Line("PRN_Edit_Num_1", "4") + Line("PRN_Edit_Num_2", "5"),
         [](const PRN_Page &p) { EXPECT_EQ(p.Group_Boxes[0].Place, (PRN_Rect{0, 120, 380, 72})); }},
        {"a page narrower than the default margin", Line("PRN_General_Width", "100") + Line("PRN_Image_Num_1", "15"),
         [](const PRN_Page &p) {
             // The default margin of 100 is as wide as this whole page. It has to shrink, or no
             // width would be left for a picture.
             EXPECT_LT(p.Margin, p.Width);
             EXPECT_GE(p.Pictures[0].Place.Width, 1);
         }},
        {"unknown colours keep their defaults",
         Line("PRN_Color_BG_Text", "clNoSuchColour") + Line("PRN_Color_Data_Found", "$ZZ") +
             Line("PRN_Color_FieldBox", "clRed"),
         [](const PRN_Page &p) {
             EXPECT_EQ(p.Colors[PRN_Color_Caption], clBlack);
             EXPECT_EQ(p.Colors[PRN_Color_Data_BG], clWhite);
             // One bad colour doesn't stop the others: the valid clRed is still taken after two
             // entries that can't be read.
             EXPECT_EQ(p.Colors[PRN_Color_Field], clRed);
         }},
        {"unknown numbers and second boxes are ignored",
         Line("PRN_GroupBox_Num_1", "3") + Line("PRN_GroupBox_Num_2", "3") + Line("PRN_GroupBox_Num_3", "99") +
             Line("PRN_GroupBox_Num_4", "-1") + Line("PRN_Edit_Num_1", "4") + Line("PRN_Edit_Num_2", "4") +
             Line("PRN_Edit_Num_3", "99") + Line("PRN_Edit_Num_4", "16") + Line("PRN_Memo_Num_1", "4") +
             Line("PRN_Image_Num_1", "7") + Line("PRN_Button_Num_1", "14"),
         [](const PRN_Page &p) {
             // The first box for group 3 wins and its repeat leaves slot 2 empty; 99 and -1 are no
             // groups. Items are also checked for kind: 16 is a memo and is refused as an edit, 4
             // is an edit and is refused as a memo.
             EXPECT_EQ(p.Group_Boxes[0].Group, 3);
             EXPECT_EQ(p.Group_Boxes[1].Group, 0);
             EXPECT_EQ(p.Group_Boxes[2].Group, 0);
             EXPECT_EQ(p.Edits[0].Item, 4);
             EXPECT_EQ(p.Edits[1].Item, 0);
             // Hint holds the number of edits in the box. It stays at 1, so the refused second
             // edit 4 wasn't counted.
             EXPECT_EQ(p.Group_Boxes[0].Hint, 1);
             EXPECT_EQ(p.Memos[0].Item, 0);
             EXPECT_EQ(p.Pictures[0].Group, 0);
             EXPECT_EQ(p.Buttons[0].Item, 0) << "no Today button without its edit";
         }},
        {"hostile places stay on the page",
         Line("PRN_GroupBox_Num_1", "7") + Line("PRN_GroupBox_Top_1", "2147483647") +
             Line("PRN_GroupBox_Left_1", "-2147483648") + Line("PRN_GroupBox_Width_1", "2147483647") +
             Line("PRN_GroupBox_Height_1", "-7") + Line("PRN_GroupBox_WidthData_1", "300") +
             Line("PRN_GroupBox_AlignCap_1", "sideways") + Line("PRN_Image_Num_1", "15") +
             Line("PRN_Image_WidthData_1", "0") + Line("PRN_Image_Width_1", "0"),
         [](const PRN_Page &p) {
             // Top and width are the largest int and left is the smallest, so the sums checked
             // below would overflow if the raw values were added before being limited.
             const PRN_Rect b = p.Group_Boxes[0].Place;
             EXPECT_GE(b.Top, 0);
             EXPECT_LE(b.Top + b.Height, p.Height);
             EXPECT_GE(b.Left, p.Margin);
             EXPECT_LE(b.Left + b.Width, p.Width);
             EXPECT_GT(b.Height, 0);
             EXPECT_LE(p.Groups[7].Width_Data, 100);
             // An alignment word that isn't known falls back to the right-hand default instead of
             // failing the load.
             EXPECT_EQ(p.Groups[7].Align_Caption, PRN_Align::Right);
             EXPECT_EQ(p.Groups[15].Width_Data, 80) << "a ratio of 0 reads as the default";
             EXPECT_GE(p.Pictures[0].Place.Width, 1);
             // With the default ratio of 80 a width of 1 gives 1 x 10 / 80 = 0.125, which rounds
             // to 0; the height therefore needs a lower limit of its own.
             EXPECT_GE(p.Pictures[0].Place.Height, 1) << "a picture one pixel wide is still one pixel high";
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Write(File("bad.prn"), r.file);
        const PRN_Page page = Loaded(File("bad.prn"));
        r.check(page);
    }
}

// ---- Car-file keys ------------------------------------------------------------------------------
namespace {

PRN_Page Page_With_Table(int rows)
{
    PRN_Page page;
    PRN_Defaults(page);
    // Has to come before item 19 is added, since adding the table builds as many rows as ST_Rows
    // says at that moment.
    page.ST_Rows = rows;
    PRN_Item_Add(page, 19, {});
    return page;
}

} // namespace

TEST_F(PRN_Layout_Test, Service_Time_Cells_Through_The_Car_File)
{
    PRN_Page page = Page_With_Table(3);
    // The three cells are Data, Date and Sign in that order. Rows count from 0 here and from 1 in
    // the keys, so Rows[0] is written as PRN_ST_Data_1 and so on.
    page.Rows[0].Cell = {QStringLiteral("oil"), QStringLiteral("21.03.2020"), QStringLiteral("JB")};
    page.Rows[2].Cell[0] = QStringLiteral("filter");
    const QString car = File("car.cfg");
    PRM_Load_Or_New(car);
    // Row 2 of the page is left empty and row 7 doesn't exist, so these two entries can only
    // vanish if the write deletes keys as well as setting them.
    PRM_Set_Text(QStringLiteral("PRN_ST_Data_2"), QStringLiteral("stale"));
    PRM_Set_Text(QStringLiteral("PRN_ST_Data_7"), QStringLiteral("beyond the table"));
    const PRN_Printed_Values printed{QStringLiteral("0.45"), QStringLiteral("1.10"), QStringLiteral("4.2"),
                                     QStringLiteral("3.9")};
    // Changes only the keys in memory; the file gets them with the save that follows.
    PRN_Service_Time_Write(page, &printed);
    ASSERT_TRUE(PRM_Car_File_Key_For_Tests::Save(car));

    // Loads from disk again, so that the checks see what the file holds and not what was still in
    // memory.
    ASSERT_TRUE(PRM_Load(car));
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("PRN_ST_Number")), 3);
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Data_1")), QStringLiteral("oil"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Sign_1")), QStringLiteral("JB"));
    EXPECT_FALSE(PRM_Get_Text(QStringLiteral("PRN_ST_Data_2"))) << "an empty cell of a row deletes its key";
    EXPECT_FALSE(PRM_Get_Text(QStringLiteral("PRN_ST_Data_7"))) << "rows past the table are deleted";
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("GEN_PressColl")), QStringLiteral("0.45"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("GEN_PetInject")), QStringLiteral("3.9"));

    // A new page with empty cells, so any text found in it below must have come from the car file.
    PRN_Page back = Page_With_Table(3);
    PRN_Service_Time_Read(back);
    PRM_Free();
    EXPECT_EQ(back.Rows[0].Cell, page.Rows[0].Cell);
    EXPECT_EQ(back.Rows[2].Cell[0], QStringLiteral("filter"));
    EXPECT_TRUE(back.Rows[1].Cell[0].isEmpty());
}

TEST_F(PRN_Layout_Test, Stored_Row_Count_Rebuilds_The_Table)
{
    struct Row
    {
        const char *name;
        const char *number;
        int want_rows;
    };
    const Row rows[] = {{"8 rows over a 5-row table", "8", 8},
                        {"more than 20 reads as 20", "45", 20},
                        {"0 keeps the layout's rows", "0", 5},
                        {"not a number keeps them", "many", 5}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QString car = File("rows.cfg");
        QFile::remove(car);
        PRM_Load_Or_New(car);
        PRM_Set_Text(QStringLiteral("PRN_ST_Number"), QString::fromLatin1(r.number));
        // A date for row 8 is stored in every case, but it can only show up where the table really
        // grows to 8 rows or more.
        PRM_Set_Text(QStringLiteral("PRN_ST_Date_8"), QStringLiteral("08.08.2021"));
        PRN_Page page = Page_With_Table(5);
        PRN_Service_Time_Read(page);
        PRM_Free();
        EXPECT_EQ(int(page.Rows.size()), r.want_rows);
        // The box has to grow with the table: 28 per row plus 36, so 8 rows give 260, 20 rows give
        // 596 and 5 rows stay at 176.
        EXPECT_EQ(page.Group_Boxes[PRN_Group_Box_Find(page, 10) - 1].Place.Height, r.want_rows * 28 + 36);
        if (r.want_rows >= 8) {
            EXPECT_EQ(page.Rows[7].Cell[1], QStringLiteral("08.08.2021"));
        }
    }
}

TEST_F(PRN_Layout_Test, A_Layout_Without_Table_Keeps_The_Service_Book)
{
    const QString car = File("book.cfg");
    PRM_Load_Or_New(car);
    PRM_Set_Text(QStringLiteral("PRN_ST_Number"), QStringLiteral("2"));
    PRM_Set_Text(QStringLiteral("PRN_ST_Data_1"), QStringLiteral("first service"));
    PRM_Set_Text(QStringLiteral("PRN_ST_Sign_2"), QStringLiteral("JB"));
    ASSERT_TRUE(PRM_Car_File_Key_For_Tests::Save(car));

    PRN_Page page;
    PRN_Defaults(page);
    // Item 4 is an ordinary edit, so the page has something on it but no service table. An absent
    // table must not be taken for an empty one, which would delete the stored cells.
    PRN_Item_Add(page, 4, {});
    ASSERT_TRUE(PRM_Load(car));
    PRN_Service_Time_Write(page, nullptr);
    ASSERT_TRUE(PRM_Car_File_Key_For_Tests::Save(car));
    ASSERT_TRUE(PRM_Load(car));
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("PRN_ST_Number")), 2);
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Data_1")), QStringLiteral("first service"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Sign_2")), QStringLiteral("JB"));
    // The number and two cells are all the file had. A count of 3 shows that nothing was removed
    // and that passing no printed values adds no keys.
    EXPECT_EQ(PRM_Keys.size(), 3);
}

TEST_F(PRN_Layout_Test, A_Key_Given_Twice_Does_Not_Come_Back_After_A_Save)
{
    // The first entry counts; deleting an empty slot's key removes the second one as well, so the
    // page read back after a save is the page that was saved.
    Write(File("twice.prn"), Line("PRN_GroupBox_Num_1", "3") + Line("PRN_Edit_Num_1", "99") +
                                 Line("PRN_Edit_Num_1", "4"));
    const PRN_Page page = Loaded(File("twice.prn"));
    // Item 99 doesn't exist, so slot 1 stays empty. The second entry isn't used as a substitute
    // for the first.
    EXPECT_EQ(PRN_Edit_Find(page, 4), 0);
    ASSERT_TRUE(PRN_Layout_Save(page, File("twice.prn")));
    // Upper case on both sides finds the key in whatever case it might have been written.
    EXPECT_FALSE(Bytes(File("twice.prn")).toUpper().contains("PRN_EDIT_NUM_1"));
    const PRN_Page again = Loaded(File("twice.prn"));
    EXPECT_EQ(PRN_Edit_Find(again, 4), 0);
}
