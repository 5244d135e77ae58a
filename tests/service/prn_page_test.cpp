// The service report page without widgets: box geometry, clamping, picture heights, the mirror
// with the main window's fields, the second service date and the live values.

#include "service/prn_page.h"
#include "core/program_version.h"

#include <gtest/gtest.h>

namespace {

// Default sizes without any box: 790 wide, 1120 high, margin 100. The expected numbers in the
// tests below rest on these.
PRN_Page Fresh_Page()
{
    PRN_Page page;
    PRN_Defaults(page);
    return page;
}

// Sets Building_Default for one scope and clears it on every way out, a failed ASSERT included.
// While it is set, new boxes take their built-in places; otherwise they go to the top right of the
// margin. It keeps a reference, so the page must outlive it, and it ends with false rather than
// the earlier value.
struct Building_Default
{
    PRN_Page &page;
    explicit Building_Default(PRN_Page &p) : page(p) { page.Building_Default = true; }
    ~Building_Default() { page.Building_Default = false; }
};

// A fixed locale keeps the expected day.month.year texts independent of the settings of the
// machine running the tests.
const QLocale Dotted(QLocale::German, QLocale::Germany);

} // namespace

TEST(PRN_Page, Edits_Stack_In_Their_Group_Box)
{
    PRN_Page page = Fresh_Page();
    PRN_Main_Fields main;
    {
        Building_Default b(page);
        PRN_Item_Add(page, 4, main);
        PRN_Item_Add(page, 5, main);
    }
    const int box = PRN_Group_Box_Find(page, 3);
    // Stops here if there is no box, since slot 0 would turn into index -1 in the next line.
    ASSERT_NE(box, 0);
    const PRN_Group_Slot &g = page.Group_Boxes[box - 1];
    // Two edits at 28 each plus 16 make the height of 72. The rectangle reads top, left, width,
    // height.
    EXPECT_EQ(g.Place, (PRN_Rect{80, 120, 380, 72}));
    EXPECT_EQ(g.Hint, 2);
    // data width 35 % of 380 = 133, left 380 - 133 - 4
    const PRN_Item_Slot &e4 = page.Edits[PRN_Edit_Find(page, 4) - 1];
    const PRN_Item_Slot &e5 = page.Edits[PRN_Edit_Find(page, 5) - 1];
    EXPECT_EQ(e4.Place, (PRN_Rect{16, 243, 133, 24}));
    // The second edit stands one step of 28 lower, 16 + 28 = 44, and its label shares that top.
    EXPECT_EQ(e5.Place, (PRN_Rect{44, 243, 133, 24}));
    // caption labels beside them: width 380 - 133 - 12
    EXPECT_EQ(page.Labels[PRN_Label_Find(page, 4) - 1].Place, (PRN_Rect{16, 4, 235, 24}));
    EXPECT_EQ(page.Labels[PRN_Label_Find(page, 5) - 1].Place, (PRN_Rect{44, 4, 235, 24}));
    // Adding an item also selects its group; both items belong to group 3.
    EXPECT_EQ(page.Selected_Group, 3);
}

TEST(PRN_Page, Box_Geometry_Per_Kind)
{
    PRN_Page page = Fresh_Page();
    PRN_Main_Fields main;
    {
        Building_Default b(page);
        // Items 2 and 3 share a box, and so do 27 and 28, which gives the tables below a second
        // line to check. Item 19 brings the whole service table.
        for (int item : {2, 3, 16, 19, 27, 28, 30})
            PRN_Item_Add(page, item, main);
    }
    struct Row
    {
        const char *name;
        PRN_Rect got, want;
    };
    const auto box = [&](int g) { return page.Group_Boxes[PRN_Group_Box_Find(page, g) - 1].Place; };
    // The place is relative to the group box, not to the page: the program value starts at 450 -
    // 337 - 4 = 109 inside a box that itself stands at left 290.
    const auto value = [&](int item) { return page.Values[PRN_Panel_Find(page, item) - 1].Place; };
    // The table's columns are 4 apart: 4 + 17 + 4 = 25, 25 + 455 + 4 = 484, 484 + 46 + 4 = 534,
    // and 534 + 112 leaves 4 up to the box width of 650. Rows start at 36 and step by 28, so row 5
    // is at 36 + 4 x 28 = 148.
    const Row rows[] = {
        // values: n x 19 + 16 high, tops n x 19 - 3, width 75 % of 450 = 337
        {"program box", box(2), {8, 290, 450, 54}},
        {"program value", value(2), {16, 109, 337, 16}},
        {"firmware value", value(3), {35, 109, 337, 16}},
        {"firmware label", page.Labels[PRN_Label_Find(page, 3) - 1].Place, {35, 4, 101, 16}},
        {"idle values", value(28), {35, 172, 44, 16}},
        {"work hours box", box(12), {190, 550, 220, 35}},
        // memo: top 16, left 4, width - 8, height - 20
        {"comment memo", page.Memos[PRN_Memo_Find(page, 16) - 1].Place, {16, 4, 212, 130}},
        // table: headers N 17, Data 70 % of 650 = 455, Date (650 - (17 + 455 + 65) - 20) / 2 = 46,
        // Signature 650 - (17 + 455 + 46) - 20 = 112
        {"table box", box(10), {450, 120, 650, 5 * 28 + 36}},
        {"header N", page.Header_Place[0], {16, 4, 17, 16}},
        {"header Data", page.Header_Place[1], {16, 25, 455, 16}},
        {"header Date", page.Header_Place[2], {16, 484, 46, 16}},
        {"header Signature", page.Header_Place[3], {16, 534, 112, 16}},
        {"row 1 number", page.Rows[0].Number, {36, 4, 17, 24}},
        {"row 2 date", page.Rows[1].Cell_Place[1], {64, 484, 46, 24}},
        {"row 5 signature", page.Rows[4].Cell_Place[2], {148, 534, 112, 24}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got, r.want);
    }
    EXPECT_EQ(page.Rows.size(), 5u);
}

TEST(PRN_Page, Group_Clamp)
{
    struct Row
    {
        const char *name;
        PRN_Group_Record in;
        PRN_Rect want;
    };
    // The page ends at 1120 and 790, so a box 44 high can start at 1076 at most and one 380 wide
    // at 410. A width of 750 is first cut to 790 - 100 = 690, after which only the margin itself
    // is left as a place.
    const Row rows[] = {
        {"inside stays", {80, 120, 380, 44}, {80, 120, 380, 44}},
        {"below the page goes up", {1100, 120, 380, 44}, {1076, 120, 380, 44}},
        {"negative top", {-5, 120, 380, 44}, {0, 120, 380, 44}},
        {"left of the margin", {80, 20, 380, 44}, {80, 100, 380, 44}},
        {"past the right edge", {80, 600, 380, 44}, {80, 410, 380, 44}},
        {"wider than the page right of the margin", {80, 300, 750, 44}, {80, 100, 690, 44}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PRN_Page page = Fresh_Page();
        page.Groups[3] = r.in;
        EXPECT_EQ(PRN_Group_Clamp(page, 3), r.want);
        // The limited width is also stored in the group's record, not just returned, so later
        // layout steps work with the width that fits.
        EXPECT_EQ(page.Groups[3].Width, r.want.Width);
    }
}

TEST(PRN_Page, Picture_Height_Rounds_Halves_To_Even)
{
    struct Row
    {
        int width, ratio, group, want;
    };
    // The height is width x 10 / ratio. Plain rounding up of halves would give 23 for 22.5 and 11
    // for 10.5. A ratio of 0 or less is replaced by the group's own, 31 for group 1 and 80 for
    // group 15, which also avoids a division by zero.
    const Row rows[] = {
        {152, 31, 1, 49},   // 49.03
        {180, 80, 15, 22},  // 22.5 -> 22
        {270, 20, 15, 135}, // exact
        {21, 20, 15, 10},   // 10.5 -> 10
        {23, 20, 15, 12},   // 11.5 -> 12
        {152, 0, 1, 49},    // no ratio: the logo's own
        {180, -3, 15, 22},  // no ratio: the service logo's own
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " / " << r.ratio);
        EXPECT_EQ(PRN_Image_Height(r.width, r.ratio, r.group), r.want);
    }
    PRN_Page page = Fresh_Page();
    PRN_Item_Add(page, 1, {});
    EXPECT_EQ(page.Pictures[0].Place, (PRN_Rect{11, 120, 152, 49}));
}

TEST(PRN_Page, Removing_Items_Frees_Boxes)
{
    PRN_Page page = Fresh_Page();
    PRN_Main_Fields main;
    // Covers the three kinds that are removed differently: two edits sharing group 3, a memo with
    // group 7 to itself, and a picture.
    for (int item : {4, 5, 16, 1})
        PRN_Item_Add(page, item, main);
    PRN_Item_Remove(page, 4);
    EXPECT_NE(PRN_Group_Box_Find(page, 3), 0) << "one edit is left";
    // The caption label goes together with its edit, even though the box stays for item 5.
    EXPECT_EQ(PRN_Label_Find(page, 4), 0);
    PRN_Item_Remove(page, 5);
    EXPECT_EQ(PRN_Group_Box_Find(page, 3), 0) << "the last edit frees the box";
    PRN_Item_Remove(page, 16);
    EXPECT_EQ(PRN_Group_Box_Find(page, 7), 0) << "a memo frees its box";
    PRN_Item_Remove(page, 1);
    EXPECT_EQ(PRN_Image_Find(page, 1), 0);
    // second boxes of an item and numbers out of range are refused
    PRN_Item_Add(page, 9, main);
    EXPECT_FALSE(PRN_Edit_Add(page, 9));
    // Items run from 1 to 34 and groups from 1 to 15, so 35, 0 and group 16 lie just outside.
    EXPECT_FALSE(PRN_Edit_Add(page, 35));
    EXPECT_FALSE(PRN_Edit_Add(page, 0));
    EXPECT_FALSE(PRN_Group_Box_Add(page, 16));
    // A refused edit must not raise the count in Hint, which the box's height follows.
    EXPECT_EQ(page.Group_Boxes[PRN_Group_Box_Find(page, 4) - 1].Hint, 1);
}

TEST(PRN_Page, A_New_Box_Goes_To_The_Top_Right_Of_The_Margin)
{
    PRN_Page page = Fresh_Page();
    // A margin other than the default shows that the place is worked out from the page: 150 + 4 =
    // 154. Building_Default isn't set here, so the built-in place isn't used.
    page.Margin = 150;
    PRN_Item_Add(page, 9, {});
    EXPECT_EQ(page.Group_Boxes[PRN_Group_Box_Find(page, 4) - 1].Place.Top, 4);
    EXPECT_EQ(page.Group_Boxes[PRN_Group_Box_Find(page, 4) - 1].Place.Left, 154);
}

TEST(PRN_Page, Dragging_Keeps_The_Box_On_The_Page)
{
    PRN_Page page = Fresh_Page();
    struct Row
    {
        const char *name;
        PRN_Rect in, want;
    };
    const Row rows[] = {
        {"past the right edge", {80, 600, 380, 44}, {80, 410, 380, 44}},
        {"into the margin", {80, 40, 380, 44}, {80, 100, 380, 44}},
        {"below the bottom", {1110, 200, 380, 44}, {1076, 200, 380, 44}},
        {"above the top", {-20, 200, 380, 44}, {0, 200, 380, 44}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PRN_Rect p = r.in;
        // Works on the rectangle handed in and changes it in place; no group record is involved,
        // unlike with PRN_Group_Clamp. The limits are the same, for instance 1120 - 44 = 1076 at
        // the bottom.
        PRN_Box_Keep_Inside(page, p);
        EXPECT_EQ(p, r.want);
    }
}

TEST(PRN_Page, Mirror_With_The_Main_Window)
{
    PRN_Page page = Fresh_Page();
    PRN_Main_Fields main;
    for (int item = 4; item <= 18; ++item)
        main.Text[item] = QStringLiteral("main %1").arg(item);
    PRN_Page_Default(page, main);
    // The default page leaves out items 11 to 13. They are added by hand so that the loop below
    // finds a field for every item from 4 to 18.
    PRN_Item_Add(page, 11, main);
    PRN_Item_Add(page, 12, main);
    PRN_Item_Add(page, 13, main);
    PRN_Page_From_Main(page, main);
    for (int item = 4; item <= 18; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(PRN_Item_Text(page, item), main.Text[item]) << "main to page";
        PRN_Item_Text_Set(page, item, QStringLiteral("page %1").arg(item));
        // Both functions are called for every item, edit or memo. The one for the other kind must
        // leave the main field alone, or the comparison below would fail.
        PRN_Edit_To_Main(page, item, main);
        PRN_Memo_To_Main(page, item, main);
        // Item 13 is filled from the main window but never written back, so the main field keeps
        // its first text.
        const bool one_way = item == 13;
        EXPECT_EQ(main.Text[item], one_way ? QStringLiteral("main 13") : QStringLiteral("page %1").arg(item))
            << "page to main";
    }
}

TEST(PRN_Page, Today_Button_Follows_The_Installation_Date)
{
    PRN_Page page = Fresh_Page();
    PRN_Main_Fields main;
    PRN_Page_Default(page, main);
    const int b = PRN_Button_Find(page, 14);
    ASSERT_NE(b, 0);
    // The installation date is empty on a default page with empty main fields, and that is when
    // the button shows.
    EXPECT_TRUE(page.Buttons[b - 1].Visible);
    EXPECT_EQ(page.Buttons[b - 1].Place, (PRN_Rect{16, 4, 60, 24}));
    page.Rows[0].Cell[1] = QStringLiteral("21.03.2020");
    PRN_Item_Text_Set(page, 14, QStringLiteral("01.03.2020"));
    // Setting the text alone isn't what is tested: handing the edit to the main window is the step
    // that hides or shows the button and looks after the first service date.
    PRN_Edit_To_Main(page, 14, main);
    EXPECT_FALSE(page.Buttons[b - 1].Visible);
    // A new installation date leaves a service date already filled in as it was; only emptying the
    // field clears it.
    EXPECT_EQ(page.Rows[0].Cell[1], QStringLiteral("21.03.2020"));
    PRN_Item_Text_Set(page, 14, QString());
    PRN_Edit_To_Main(page, 14, main);
    EXPECT_TRUE(page.Buttons[b - 1].Visible);
    EXPECT_TRUE(page.Rows[0].Cell[1].isEmpty()) << "an emptied date clears the first service date";
}

TEST(PRN_Page, Second_Service_Date)
{
    struct Row
    {
        const char *name;
        QString install, cell;
        bool always;
        PRN_Date_Result result;
        QString want;
    };
    // The default distance is 20 days: 20.12.2020 has 11 days left in its month, which leads to
    // 09.01.2021. An empty installation date counts as nothing to do, while text that is no date
    // is an error; in both cases the cell keeps its content, even with always set.
    const Row rows[] = {
        {"twenty days on", "01.03.2020", "", false, PRN_Date_Result::Set, "21.03.2020"},
        {"across the year", "20.12.2020", "", false, PRN_Date_Result::Set, "09.01.2021"},
        {"a filled cell stays", "01.03.2020", "05.05.2020", false, PRN_Date_Result::Unchanged, "05.05.2020"},
        {"always replaces it", "01.03.2020", "05.05.2020", true, PRN_Date_Result::Set, "21.03.2020"},
        {"no installation date", "", "", true, PRN_Date_Result::Unchanged, ""},
        {"not a date", "soon", "x", true, PRN_Date_Result::Date_Error, "x"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PRN_Page page = Fresh_Page();
        // Adding item 19 creates the table rows; without it Rows[0] in the next line wouldn't
        // exist.
        PRN_Item_Add(page, 19, {});
        page.Rows[0].Cell[1] = r.cell;
        EXPECT_EQ(PRN_ST_Second_Date(page, r.install, r.always, Dotted), r.result);
        EXPECT_EQ(page.Rows[0].Cell[1], r.want);
    }
    EXPECT_EQ(PRN_Short_Date(QDate(2020, 3, 1), Dotted), QStringLiteral("01.03.2020"));
}

TEST(PRN_Page, Memo_Lines_And_Live_Values)
{
    // The line break becomes characters 29 and 26, so that a memo of several lines fits into a
    // single line of text. The next check turns it back without loss.
    EXPECT_EQ(PRN_Memo_To_Line(QStringLiteral("a\r\nb")), QStringLiteral("a") + QChar(29) + QChar(26) + "b");
    EXPECT_EQ(PRN_Line_To_Memo(PRN_Memo_To_Line(QStringLiteral("a\r\nb"))), QStringLiteral("a\r\nb"));

    PRN_Page page = Fresh_Page();
    for (int item : {2, 3, 20, 29, 30, 31})
        PRN_Item_Add(page, item, {});
    PRN_Live_Source s;
    s.Program_Name = QStringLiteral("Orvix");
    s.Firmware_Name = QStringLiteral("FW");
    s.Firmware_Version = QStringLiteral("1.84");
    s.Firmware_Date = QStringLiteral("2020.01.02");
    // Work times are given in minutes and shown as hours with two decimals: 125 / 60 = 2.08 and 1
    // / 60 = 0.02.
    s.Work_Gas = 125;
    s.Work_Petrol = 1;
    // Indicator i belongs to item 20 + i. The first and last, items 20 and 29, are checked below,
    // which would reveal a shift by one.
    for (int i = 0; i < 10; ++i)
        s.Indicators[i] = QStringLiteral("v%1").arg(20 + i);
    PRN_Live_Values_Fill(page, s);
    EXPECT_TRUE(PRN_Item_Text(page, 2).startsWith(QStringLiteral("Orvix Bluetooth ")));
    EXPECT_TRUE(PRN_Item_Text(page, 2).contains(QStringLiteral("5.20")));
    EXPECT_TRUE(PRN_Item_Text(page, 2).endsWith(QStringLiteral("  2020.05.25")));
    EXPECT_TRUE(PRN_Item_Text(page, 3).startsWith(QStringLiteral("FW ")));
    EXPECT_TRUE(PRN_Item_Text(page, 3).contains(QStringLiteral(" 1.84 ")));
    EXPECT_TRUE(PRN_Item_Text(page, 3).endsWith(QStringLiteral("  2020.01.02")));
    EXPECT_EQ(PRN_Item_Text(page, 30), QStringLiteral("2.08"));
    EXPECT_EQ(PRN_Item_Text(page, 31), QStringLiteral("0.02"));
    EXPECT_EQ(PRN_Item_Text(page, 20), QStringLiteral("v20"));
    EXPECT_EQ(PRN_Item_Text(page, 29), QStringLiteral("v29"));
    // The program line names the build in force.
    Program_Build_Select(Program_Build::B5_12);
    PRN_Live_Values_Fill(page, s);
    // The selected build is global, so it is put back before the checks; the page already holds
    // the text made with the other build.
    Program_Build_Select(Program_Build_Default());
    EXPECT_TRUE(PRN_Item_Text(page, 2).contains(QStringLiteral(" 5.12 ")));
    EXPECT_TRUE(PRN_Item_Text(page, 2).endsWith(QStringLiteral("  2018.03.22")));
    PRN_Program_Line_Set(page, QStringLiteral("Old"), QString(), QString());
    // Empty version and date parts add no blanks after the name.
    EXPECT_EQ(PRN_Item_Text(page, 2), QStringLiteral("Old"));
}

TEST(PRN_Page, Tables)
{
    // Numbers outside 1 to 34 give group 0, the same value that stands for "none" in the slots.
    EXPECT_EQ(PRN_Item_Group(1), 1);
    EXPECT_EQ(PRN_Item_Group(19), 10);
    EXPECT_EQ(PRN_Item_Group(34), 15);
    EXPECT_EQ(PRN_Item_Group(0), 0);
    EXPECT_EQ(PRN_Item_Group(35), 0);
    // joined captions keep their separators even without language texts
    EXPECT_TRUE(PRN_Item_Caption(8).contains(QStringLiteral(" (")));
    EXPECT_TRUE(PRN_Item_Caption(8).endsWith(QLatin1Char(')')));
    EXPECT_TRUE(PRN_Group_Caption(11).contains(QStringLiteral(". ")));
}
