/*
 * Turns a print page into PRN_ keys of the shared parameter store and back. A load runs PRM_Load,
 * PRN_File_Read and PRM_Free, then takes the item texts from the main fields, because the layout
 * keys carry numbers, places, alignments and colours but no texts. A save lets the store take up
 * the existing file first and then writes over its layout keys. Numbered keys follow the page's
 * slots, so the order of the items survives the round trip. The service-time functions at the end
 * work on whatever the store holds at that moment, so the car file must be held before they are
 * called.
 */
#include "service/prn_layout.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/text_routines.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// With n = 0 the key is the bare name, otherwise the number is appended: "PRN_Edit_Num_" with 3
// gives "PRN_Edit_Num_3". Numbered keys therefore have to count from 1.
QString Key(const char *name, int n = 0)
{
    return n ? QLatin1String(name) + QString::number(n) : QString::fromLatin1(name);
}

std::optional<int> Integer(const char *name, int n = 0) { return PRM_Get_Integer(Key(name, n)); }

// A present whole number brought into [low, high]; absent or not a number keeps `value`.
void Read_Clamped(int &value, const char *name, int n, int low, int high)
{
    // std::clamp needs low <= high, so callers whose lower bound could exceed the page size cap
    // that bound first.
    if (const auto v = Integer(name, n))
        value = std::clamp<int>(*v, low, high);
}

void Set(const char *name, int n, const QString &value) { PRM_Set_Text(Key(name, n), value); }
void Set(const char *name, int n, int value) { Set(name, n, QString::number(value)); }
// Every entry of the key: a file that carries a key twice must not bring the second one to light.
void Delete_All(const QString &key)
{
    while (PRM_Delete(key)) {
    }
}
void Drop(const char *name, int n) { Delete_All(Key(name, n)); }

// The plain cast holds as long as PRN_Align numbers its values as Text_To_Alignment and
// Alignment_To_Text do.
PRN_Align Align_Of(const QString &text) { return static_cast<PRN_Align>(Text_To_Alignment(text)); }
QString Align_Text(PRN_Align a) { return Alignment_To_Text(static_cast<int>(a)); }

// Place keys of a group record from slot n.
void Read_Place(PRN_Page &page, PRN_Group_Record &r, const char *top, const char *left, const char *width, int n,
                int width_min)
{
    // The limits are the page's own sizes, so PRN_General_Width and PRN_General_Height must have
    // been read before a place is.
    Read_Clamped(r.Top, top, n, 0, page.Height);
    Read_Clamped(r.Left, left, n, 0, page.Width);
    Read_Clamped(r.Width, width, n, width_min, page.Width);
}

template <std::size_t N> void Write_Items(const std::array<PRN_Item_Slot, N> &pool, const char *name)
{
    // Slot i goes to key i + 1. The key of an empty slot is dropped, or the next read would bring
    // back an item that has been taken off the page.
    for (std::size_t i = 0; i < N; ++i) {
        if (pool[i].Item)
            Set(name, int(i) + 1, pool[i].Item);
        else
            Drop(name, int(i) + 1);
    }
}

} // namespace

QString PRN_Layout_Name_Or_Default(const QString &name)
{
    // A name from the settings or a dialog stays a file of the Print folder.
    const bool outside = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                         name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")) ||
                         name.contains(QChar(0));
    // The test for ".." looks anywhere in the name, so "a..b" becomes the default name too.
    return name.isEmpty() || outside ? QStringLiteral("QV_Default") : name;
}

QString PRN_Layout_File(const QString &name)
{
    return Print_Dir + PRN_Layout_Name_Or_Default(name) + QLatin1String(".prn");
}

void PRN_File_Read(PRN_Page &page, const PRN_Main_Fields &main)
{
    // PRN_Page_Clear empties the slots and PRN_Defaults resets sizes, colours and group records.
    // Both come first, so that an absent key means the default and not what the page showed
    // before.
    PRN_Page_Clear(page);
    PRN_Defaults(page);
    // 1. General.
    Read_Clamped(page.Width, "PRN_General_Width", 0, PRN_Page_Width_Min, PRN_Page_Width_Max);
    Read_Clamped(page.Height, "PRN_General_Height", 0, PRN_Page_Height_Min, PRN_Page_Height_Max);
    Read_Clamped(page.Margin, "PRN_General_Field", 0, 0, PRN_Margin_Max);
    page.Margin = std::min(page.Margin, page.Width - 1); // a narrow page keeps room right of its margin
    Read_Clamped(page.ST_Rows, "PRN_General_ST_Number", 0, 1, PRN_ST_Rows_Max);
    Read_Clamped(page.ST_Days, "PRN_General_ST_Second", 0, 1, PRN_ST_Days_Max);
    // 2. Colours.
    for (int i = 0; i < 6; ++i)
        if (const auto text = PRM_Get_Text(QLatin1String(PRN_Color_Key(i))))
            Text_To_Color(text->trimmed(), page.Colors[i]);
    // 3. Pictures.
    for (int n = 1; n <= 2; ++n) {
        // Just the groups 1 and 15 are pictures. An unknown number or a group already placed is
        // passed over, so the first entry of a group wins.
        const auto g = Integer("PRN_Image_Num_", n);
        if (!g || (*g != 1 && *g != 15) || PRN_Image_Find(page, *g))
            continue;
        PRN_Group_Record &r = page.Groups[*g];
        // The group record is filled before PRN_Image_Add, which works out the height and the
        // final place from it.
        Read_Place(page, r, "PRN_Image_Top_", "PRN_Image_Left_", "PRN_Image_Width_", n, 1);
        // The lower bound is left open so that a zero or negative value arrives as it is and is
        // replaced by the group's default below. Clamped to 1 it would pass as a real ratio: -5
        // for group 15 ends as 80, not as 1.
        Read_Clamped(r.Width_Data, "PRN_Image_WidthData_", n, std::numeric_limits<int>::min(), 255);
        if (*g == 1)
            r.Width_Data = 31;
        if (r.Width_Data < 1)
            r.Width_Data = PRN_Group_Default(*g).Width_Data;
        PRN_Image_Add(page, *g);
    }
    // 4. The logo of older files.
    if (!PRN_Image_Find(page, 1) && PRM_Get_Boolean(QStringLiteral("PRN_Logo_On")).value_or(false)) {
        // These keys carry no number, hence n = 0. They count only when neither numbered picture
        // was group 1, so a newer entry in the same file wins. The ratio has no key here and is
        // set to 31.
        PRN_Group_Record &r = page.Groups[1];
        Read_Place(page, r, "PRN_Logo_Top", "PRN_Logo_Left", "PRN_Logo_Width", 0, 1);
        r.Width_Data = 31;
        PRN_Image_Add(page, 1);
    }
    // 5. Group boxes.
    for (int n = 1; n <= 15; ++n) {
        const auto g = Integer("PRN_GroupBox_Num_", n);
        if (!g || *g < 2 || *g > 14 || PRN_Group_Box_Find(page, *g))
            continue;
        PRN_Group_Record &r = page.Groups[*g];
        // The minimum is cut down to the page width, which keeps the lower bound of the clamp from
        // passing the upper one on a narrow page.
        Read_Place(page, r, "PRN_GroupBox_Top_", "PRN_GroupBox_Left_", "PRN_GroupBox_Width_", n,
                   std::min(PRN_Box_Width_Min, page.Width));
        // The height from the file lasts for memo boxes. Edit, value and table boxes get theirs
        // from their rows as soon as these are added.
        Read_Clamped(r.Height, "PRN_GroupBox_Height_", n, std::min(PRN_Box_Height_Min, page.Height), page.Height);
        if (const auto a = PRM_Get_Text(Key("PRN_GroupBox_AlignCap_", n)))
            r.Align_Caption = Align_Of(a->trimmed());
        if (const auto a = PRM_Get_Text(Key("PRN_GroupBox_AlignData_", n)))
            r.Align_Data = Align_Of(a->trimmed());
        Read_Clamped(r.Width_Data, "PRN_GroupBox_WidthData_", n, 0, 100);
        // Called after the whole record is read, because the box takes its place from the record
        // at this moment.
        PRN_Group_Box_Add(page, *g);
    }
    // 6. Boxes in their stacking order.
    for (int n = 1; n <= 15; ++n)
        if (const auto item = Integer("PRN_Edit_Num_", n))
            PRN_Edit_Add(page, *item);
    // The key number gives the stacking order, not the row itself: each accepted item goes into
    // the next row of its group box, so a gap in the numbers closes up. Items whose group box was
    // not read above are refused.
    for (int n = 1; n <= 15; ++n)
        if (const auto item = Integer("PRN_Panel_Num_", n))
            PRN_Panel_Add(page, *item);
    // Labels follow the edits and panels because PRN_Label_Add copies the row of the box it stands
    // beside and refuses when there is none.
    for (int n = 1; n <= 25; ++n)
        if (const auto item = Integer("PRN_Label_Num_", n))
            PRN_Label_Add(page, *item);
    for (int n = 1; n <= 5; ++n)
        if (const auto item = Integer("PRN_Memo_Num_", n))
            PRN_Memo_Add(page, *item);
    // The button needs the edit of item 14, so it is read after the edits.
    for (int n = 1; n <= 2; ++n)
        if (const auto item = Integer("PRN_Button_Num_", n))
            PRN_Button_Add(page, *item, main);
    // 7. The service-time table.
    if (PRN_Group_Box_Find(page, 10)) {
        // Headers first: PRN_ST_Rows_Create takes its columns from them and clears the rows when
        // they are missing.
        PRN_ST_Headers_Create(page);
        PRN_ST_Rows_Create(page);
    }
    page.Selected_Group = 0;
}

void PRN_File_Write(const PRN_Page &page)
{
    Set("PRN_General_Width", 0, page.Width);
    Set("PRN_General_Height", 0, page.Height);
    Set("PRN_General_Field", 0, page.Margin);
    Set("PRN_General_ST_Number", 0, page.ST_Rows);
    Set("PRN_General_ST_Second", 0, page.ST_Days);
    for (int i = 0; i < 6; ++i)
        Set(PRN_Color_Key(i), 0, Color_To_Text(page.Colors[i]));
    // Places are taken from the slot, which is what stands on the page, while Width_Data is kept
    // only in the group record.
    for (int n = 1; n <= 2; ++n) {
        const PRN_Group_Slot &p = page.Pictures[n - 1];
        if (p.Group) {
            Set("PRN_Image_Num_", n, p.Group);
            Set("PRN_Image_Top_", n, p.Place.Top);
            Set("PRN_Image_Left_", n, p.Place.Left);
            Set("PRN_Image_Width_", n, p.Place.Width);
            Set("PRN_Image_WidthData_", n, page.Groups[p.Group].Width_Data);
        } else {
            for (const char *k : {"PRN_Image_Num_", "PRN_Image_Top_", "PRN_Image_Left_", "PRN_Image_Width_"})
                Drop(k, n);
        }
    }
    Write_Items(page.Labels, "PRN_Label_Num_");
    Write_Items(page.Edits, "PRN_Edit_Num_");
    Write_Items(page.Values, "PRN_Panel_Num_");
    Write_Items(page.Memos, "PRN_Memo_Num_");
    Write_Items(page.Buttons, "PRN_Button_Num_");
    // The order is tied to the indices 0 to 7 used below. The same array drops a whole slot, so a
    // key added here needs its Set line as well.
    static const char *box_keys[8] = {"PRN_GroupBox_Num_",      "PRN_GroupBox_Top_",       "PRN_GroupBox_Left_",
                                      "PRN_GroupBox_Width_",    "PRN_GroupBox_Height_",    "PRN_GroupBox_AlignCap_",
                                      "PRN_GroupBox_AlignData_", "PRN_GroupBox_WidthData_"};
    for (int n = 1; n <= 15; ++n) {
        const PRN_Group_Slot &b = page.Group_Boxes[n - 1];
        if (!b.Group) {
            for (const char *k : box_keys)
                Drop(k, n);
            continue;
        }
        const PRN_Group_Record &r = page.Groups[b.Group];
        Set(box_keys[0], n, b.Group);
        Set(box_keys[1], n, b.Place.Top);
        Set(box_keys[2], n, b.Place.Left);
        Set(box_keys[3], n, b.Place.Width);
        Set(box_keys[4], n, b.Place.Height);
        Set(box_keys[5], n, Align_Text(r.Align_Caption));
        Set(box_keys[6], n, Align_Text(r.Align_Data));
        Set(box_keys[7], n, r.Width_Data);
    }
}

PRN_Layout_Result PRN_Layout_Load(PRN_Page &page, const QString &path, const PRN_Main_Fields &main)
{
    // Takes back the mark set below for a file that was not understood, so that each load judges
    // the file afresh.
    PRM_Keep_File(path, false);
    if (!QFileInfo::exists(path)) {
        PRN_Page_Default(page, main);
        return PRN_Layout_Result::Missing;
    }
    // A file that reads as lines but holds not one layout key (UTF-16, junk, another kind of file) is
    // no layout: written back, it would become neither what it was nor a layout.
    const bool read = PRM_Load(path);
    // A file without a single key passes as a layout and gives a page of default size with no
    // boxes. One that has keys needs at least one beginning with PRN_, in upper or lower case.
    const bool layout = read && (PRM_Keys.isEmpty() || std::any_of(PRM_Keys.cbegin(), PRM_Keys.cend(), [](const QString &k) {
                                     return k.startsWith(QLatin1String("PRN_"), Qt::CaseInsensitive);
                                 }));
    if (!layout) {
        PRM_Free();
        PRM_Keep_File(path, true);
        PRN_Page_Default(page, main);
        return PRN_Layout_Result::Not_Understood;
    }
    PRN_File_Read(page, main);
    PRM_Free();
    // The boxes come out of the read without texts, so they are filled from the main fields here.
    PRN_Page_From_Main(page, main);
    return PRN_Layout_Result::Read;
}

void PRN_Page_Rebuild(PRN_Page &page, const PRN_Main_Fields &main)
{
    // The store is emptied before and after, so a caller cannot keep another file held across this
    // call. Service-time cells and live values have no layout key and come back empty; the texts
    // of items 4 to 18 return from the main fields.
    PRM_Free();
    PRN_File_Write(page); // into an empty store
    PRN_File_Read(page, main);
    PRM_Free();
    PRN_Page_From_Main(page, main);
}

bool PRN_Layout_Save(const PRN_Page &page, const QString &path)
{
    PRM_Load_Or_New(path);
    PRN_File_Write(page);
    return PRM_Save(path);
}

// ---- Car-file keys ------------------------------------------------------------------------------
namespace {

// In the order of the Cell index: Cell[1] is the date, the one PRN_ST_Second_Date fills.
const char *Cell_Keys[3] = {"PRN_ST_Data_", "PRN_ST_Date_", "PRN_ST_Sign_"};

} // namespace

void PRN_Service_Time_Write(const PRN_Page &page, const PRN_Printed_Values *printed)
{
    if (printed) {
        PRM_Set_Text(QStringLiteral("GEN_PressColl"), LNG_Display_To_Bytes(printed->Press_Coll));
        PRM_Set_Text(QStringLiteral("GEN_PressDiff"), LNG_Display_To_Bytes(printed->Press_Diff));
        PRM_Set_Text(QStringLiteral("GEN_GasInject"), LNG_Display_To_Bytes(printed->Gas_Inject));
        PRM_Set_Text(QStringLiteral("GEN_PetInject"), LNG_Display_To_Bytes(printed->Pet_Inject));
    }
    // Without the table on the page the car's service book stays as the file holds it.
    if (!page.Headers || !PRN_Group_Box_Find(page, 10))
        return;
    // Runs to the largest possible row count and not just to the page's, so that a table cut from
    // 8 rows to 5 also loses the keys of rows 6 to 8. Empty cells lose their key as well.
    for (int r = 1; r <= PRN_ST_Rows_Max; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString key = Key(Cell_Keys[c], r);
            if (r <= int(page.Rows.size()) && !page.Rows[r - 1].Cell[c].isEmpty())
                PRM_Set_Text(key, LNG_Display_To_Bytes(page.Rows[r - 1].Cell[c]));
            else
                Delete_All(key);
        }
    if (!page.Rows.empty())
        PRM_Set_Text(QStringLiteral("PRN_ST_Number"), QString::number(page.Rows.size()));
    else
        Delete_All(QStringLiteral("PRN_ST_Number"));
}

void PRN_Service_Time_Read(PRN_Page &page)
{
    // A missing, zero or negative count leaves the page as it is; one that is too large is cut to
    // the maximum.
    const int n = std::min(PRM_Get_Integer(QStringLiteral("PRN_ST_Number")).value_or(0), PRN_ST_Rows_Max);
    if (n <= 0 || !PRN_Group_Box_Find(page, 10) || !page.Headers)
        return;
    // The car file's row count replaces the one from the layout, and PRN_ST_Rows_Create fits the
    // height of the group box to it.
    if (n != page.ST_Rows || int(page.Rows.size()) != n) {
        page.ST_Rows = n;
        PRN_ST_Rows_Create(page);
    }
    for (int r = 1; r <= int(page.Rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            page.Rows[r - 1].Cell[c] = LNG_Bytes_To_Display(PRM_Get_Text(Key(Cell_Keys[c], r)).value_or(QString()));
}
