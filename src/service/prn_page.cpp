/*
 * Holds the model of the printed page: fixed pools of slots for boxes, labels and pictures, with
 * the arithmetic that places them. An item number leads through Item_Groups to its group, and the
 * group's kind decides which pool takes the item. PRN_Item_Add creates the group box when needed,
 * then the data box, then the label and button that lean on it; PRN_Item_Remove takes them off
 * again. A group's record in page.Groups keeps the wanted place and settings, while the slot's
 * Place is what stands on the page. Slots are found by numbers counted from 1, with 0 for none.
 */
#include "service/prn_page.h"

#include "core/program_version.h"
#include "core/lng.h"
#include "core/text_routines.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor Color_Btn_Face = 0xFF00000F;

struct Group_Row
{
    // Width_Data has two meanings. In a group box it is the share of the width given to the data,
    // in percent; in a picture it is ten times width over height, so 152 wide at 31 gives 49 high.
    PRN_Group_Record Record;
    PRN_Box_Kind Kind;
};

using A = PRN_Align;
// Indexed by group number, with a blank row 0 so that no offset is needed. Item_Groups and
// Group_Captions use the same numbers, so a row cannot be moved here alone.
const Group_Row Group_Table[PRN_Groups + 1] = {
    {{}, PRN_Box_Kind::None},
    {{11, 120, 152, 49, A::Left, A::Center, 31}, PRN_Box_Kind::Picture},
    {{8, 290, 450, 36, A::Left, A::Center, 75}, PRN_Box_Kind::Value},
    {{80, 120, 380, 44, A::Right, A::Left, 35}, PRN_Box_Kind::Edit},
    {{260, 120, 380, 44, A::Right, A::Left, 50}, PRN_Box_Kind::Edit},
    {{365, 120, 380, 44, A::Right, A::Left, 25}, PRN_Box_Kind::Edit},
    {{845, 290, 480, 44, A::Right, A::Left, 98}, PRN_Box_Kind::Edit},
    {{260, 550, 220, 150, A::Right, A::Left, 98}, PRN_Box_Kind::Memo},
    {{650, 200, 220, 150, A::Right, A::Left, 98}, PRN_Box_Kind::Memo},
    {{650, 500, 220, 150, A::Right, A::Left, 98}, PRN_Box_Kind::Memo},
    {{450, 120, 650, 150, A::Left, A::Right, 70}, PRN_Box_Kind::Table},
    {{80, 550, 220, 36, A::Left, A::Right, 20}, PRN_Box_Kind::Value},
    {{190, 550, 220, 36, A::Left, A::Right, 30}, PRN_Box_Kind::Value},
    {{960, 345, 150, 80, A::Right, A::Left, 98}, PRN_Box_Kind::Memo},
    {{930, 565, 200, 150, A::Right, A::Left, 98}, PRN_Box_Kind::Memo},
    {{11, 120, 180, 49, A::Left, A::Center, 80}, PRN_Box_Kind::Picture},
};

// Indexed by item number: item 14 belongs to group 5, items 20 to 29 to group 11. Code below uses
// these numbers literally, as the live values do with 20 + i, so renumbering an item reaches well
// beyond this table.
const int Item_Groups[PRN_Items + 1] = {0, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 7, 8, 9, 10,
                                        11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 13, 14, 15};

// Caption parts: a key is a language text, a part in quotes a literal separator.
const std::vector<const char *> Item_Captions[PRN_Items + 1] = {
    {},
    {"Logo"},
    {"Menu_About_Software"},
    {"Menu_About_Firmware"},
    {"Label_Car_Num"},
    {"Label_Car_Model"},
    {"Label_Car_Engine"},
    {"Label_Car_Jet"},
    {"Mileage", "' ('", "Dim_Km_Short", "')'"},
    {"Label_User_Name"},
    {"Label_User_Phone"},
    {"Label_User_Address"},
    {"Label_User_eMail"},
    {"Date", "' '", "Label_Date_Save"},
    {"Date", "' '", "Label_Date_Mounting"},
    {"Installer"},
    {"GroupBox_IN_Comments"},
    {"Guarantee"},
    {"Service_Address"},
    {"Service_Time"},
    {"Label_GEN_RPM"},
    {"Label_GEN_Pressure", "' '", "Label_GEN_PressureVap", "', '", "Dim_Bar_Long"},
    {"F1_DSG_PressColl", "', '", "Dim_Bar_Long"},
    {"Label_GEN_PressureDifferent", "' '", "Label_GEN_Pressure", "', '", "Dim_Bar_Long"},
    {"Label_GEN_Temp", "' '", "Label_GEN_TempVap", "', '", "Dim_Degree_Short"},
    {"Label_GEN_Temp", "' '", "Label_GEN_TempGas", "', '", "Dim_Degree_Short"},
    {"Label_GEN_Temp", "' '", "Label_GEN_TempInside", "', '", "Dim_Degree_Short"},
    {"Injection", "'. '", "Gas", "', '", "Dim_MS_Short"},
    {"Injection", "'. '", "Petrol", "', '", "Dim_MS_Short"},
    {"Label_GEN_Voltage", "' '", "Label_GEN_Power", "', '", "Dim_Volt_Short"},
    {"Gas"},
    {"Petrol"},
    {"Signature"},
    {"Seal"},
    {"Service_Logo"},
};

// Groups 1 and 15 are pictures and have no caption.
const std::vector<const char *> Group_Captions[PRN_Groups + 1] = {
    {}, {}, {"Programs"}, {"GroupBox_IN_Car"}, {"GroupBox_IN_User"}, {"GroupBox_IN_Car_Date"}, {"Installer"},
    {"GroupBox_IN_Comments"}, {"Guarantee"}, {"Service_Address"}, {"Service_Time"},
    {"Idle_Run", "'. '", "Parameters"}, {"Work_Time", "', '", "Dim_Hour_Short"}, {"Signature"}, {"Seal"}, {},
};

// Puts a caption together from its parts. For item 8 this is the text of Mileage, then " (", the
// unit and ")", the quotes marking the two literals being cut off. The size test keeps a part that
// is one lone quote from counting as both its opening and closing quote.
QString Joined(const std::vector<const char *> &parts)
{
    QString text;
    for (const char *p : parts) {
        const QString part = QString::fromLatin1(p);
        if (part.size() >= 2 && part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\'')))
            text += part.mid(1, part.size() - 2);
        else
            text += LNG_Text(part);
    }
    return text;
}

bool Item_In_Range(int item) { return item >= 1 && item <= PRN_Items; }

// Gives the slot number counted from 1, or 0 when the item is not there. Item 0 marks an empty
// slot and must not be searched for, or the first empty slot would pass as a match.
template <std::size_t N> int Find(const std::array<PRN_Item_Slot, N> &pool, int item)
{
    for (std::size_t i = 0; i < N; ++i)
        if (pool[i].Item == item && item != 0)
            return int(i) + 1;
    return 0;
}

// 0 means that the pool is full; callers test for it before they take 1 off for the index.
template <std::size_t N> int First_Free(const std::array<PRN_Item_Slot, N> &pool)
{
    for (std::size_t i = 0; i < N; ++i)
        if (pool[i].Item == 0)
            return int(i) + 1;
    return 0;
}

// Points into the page itself, so a change of Place or Hint through it takes effect at once. Null
// when the group has no box on the page, group 0 included.
PRN_Group_Slot *Group_Box_Of(PRN_Page &page, int group)
{
    const int i = PRN_Group_Box_Find(page, group);
    return i ? &page.Group_Boxes[i - 1] : nullptr;
}

// Whole-number percent, rounded down: a box 380 wide with Width_Data 35 gives its data 133.
int Data_Width_Of(const PRN_Page &page, int group, int box_width)
{
    return box_width * page.Groups[group].Width_Data / 100;
}

bool In(int g, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), g) != set.end(); }

} // namespace

// ---- Tables -------------------------------------------------------------------------------------
int PRN_Item_Group(int item) { return Item_In_Range(item) ? Item_Groups[item] : 0; }

// Group 0, which PRN_Item_Group returns for an unknown item, has the kind None, so a wrong item
// number ends as "not present" without a test of its own.
PRN_Box_Kind PRN_Group_Kind(int group)
{
    return group >= 1 && group <= PRN_Groups ? Group_Table[group].Kind : PRN_Box_Kind::None;
}

QString PRN_Group_Caption(int group)
{
    return group >= 1 && group <= PRN_Groups ? Joined(Group_Captions[group]) : QString();
}

QString PRN_Item_Caption(int item) { return Item_In_Range(item) ? Joined(Item_Captions[item]) : QString(); }

PRN_Group_Record PRN_Group_Default(int group)
{
    return group >= 1 && group <= PRN_Groups ? Group_Table[group].Record : PRN_Group_Record{};
}

TColor PRN_Color_Default(int index)
{
    static const TColor defaults[6] = {Color_Btn_Face, clBlack, clWhite, clBlack, clLime, clBlue};
    return index >= 0 && index < 6 ? defaults[index] : clBlack;
}

// The index is that of page.Colors and PRN_Color_Default. These keys are written to layout files,
// so a changed name or order would make existing files lose or swap colours.
const char *PRN_Color_Key(int index)
{
    static const char *keys[6] = {"PRN_Color_BG_Found",   "PRN_Color_BG_Text",  "PRN_Color_Data_Found",
                                  "PRN_Color_Data_Text", "PRN_Color_SelectBox", "PRN_Color_FieldBox"};
    return index >= 0 && index < 6 ? keys[index] : "";
}

// ---- Geometry -----------------------------------------------------------------------------------
void PRN_Defaults(PRN_Page &page)
{
    page.Width = 790;
    page.Height = 1120;
    page.Margin = 100;
    page.ST_Rows = 5;
    page.ST_Days = 20;
    for (int i = 0; i < 6; ++i)
        page.Colors[i] = PRN_Color_Default(i);
    // Resets the places and settings of the groups as well, so a layout must be read after this
    // call and not before it.
    for (int g = 1; g <= PRN_Groups; ++g)
        page.Groups[g] = Group_Table[g].Record;
}

// Brings the group's record onto the page, changing it, and returns the resulting place. The
// slot's own Place is not touched; the caller stores the result there.
PRN_Rect PRN_Group_Clamp(PRN_Page &page, int group)
{
    if (group < 1 || group > PRN_Groups)
        return {};
    PRN_Group_Record &r = page.Groups[group];
    // The bottom edge is tested before the top, so a box taller than the page ends at Top 0 and
    // runs over the bottom; its height is not cut.
    if (r.Top + r.Height > page.Height)
        r.Top = page.Height - r.Height;
    if (r.Top < 0)
        r.Top = 0;
    if (r.Left < page.Margin)
        r.Left = page.Margin;
    // On a page 790 wide with margin 100, a box 380 wide at 500 moves to 410. One 700 wide would
    // have to start at 90, left of the margin, so it starts at 100 and is narrowed to 690.
    if (r.Left + r.Width > page.Width) {
        r.Left = page.Width - r.Width;
        if (r.Left < page.Margin) {
            r.Left = page.Margin;
            r.Width = page.Width - page.Margin;
        }
    }
    return {r.Top, r.Left, r.Width, r.Height};
}

int PRN_Image_Height(int width, int ratio, int group)
{
    // A ratio below 1 would divide by zero or turn the height negative, so the group's default
    // ratio stands in for it.
    if (ratio < 1)
        ratio = PRN_Group_Default(group == 15 ? 15 : 1).Width_Data;
    // Exact halves to the even neighbour: width * 10 / ratio in whole numbers.
    const long long num = static_cast<long long>(width) * 10;
    // Width 180 at ratio 80 is 22.5 and stays 22; width 220 is 27.5 and becomes 28. The product is
    // formed in long long so that a large width does not overflow.
    long long q = num / ratio;
    const long long rem = num % ratio;
    if (rem * 2 > ratio || (rem * 2 == ratio && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

// Moves a place onto the page without changing its size, unlike PRN_Group_Clamp. The margin and
// the top edge are tested last and win, so a box too large for the page starts there and sticks
// out on the right or at the bottom.
void PRN_Box_Keep_Inside(const PRN_Page &page, PRN_Rect &place)
{
    if (place.Left + place.Width > page.Width)
        place.Left = page.Width - place.Width;
    if (place.Left < page.Margin)
        place.Left = page.Margin;
    if (place.Top + place.Height > page.Height)
        place.Top = page.Height - place.Height;
    if (place.Top < 0)
        place.Top = 0;
}

// ---- Finding ------------------------------------------------------------------------------------
int PRN_Group_Box_Find(const PRN_Page &page, int group)
{
    for (std::size_t i = 0; i < page.Group_Boxes.size(); ++i)
        if (group != 0 && page.Group_Boxes[i].Group == group)
            return int(i) + 1;
    return 0;
}

int PRN_Image_Find(const PRN_Page &page, int group)
{
    for (std::size_t i = 0; i < page.Pictures.size(); ++i)
        if (group != 0 && page.Pictures[i].Group == group)
            return int(i) + 1;
    return 0;
}

int PRN_Label_Find(const PRN_Page &page, int item) { return Find(page.Labels, item); }
int PRN_Edit_Find(const PRN_Page &page, int item) { return Find(page.Edits, item); }
int PRN_Panel_Find(const PRN_Page &page, int item) { return Find(page.Values, item); }
int PRN_Memo_Find(const PRN_Page &page, int item) { return Find(page.Memos, item); }
int PRN_Button_Find(const PRN_Page &page, int item) { return Find(page.Buttons, item); }

bool PRN_Item_Present(const PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    switch (PRN_Group_Kind(g)) {
    case PRN_Box_Kind::Picture: return PRN_Image_Find(page, g) != 0;
    case PRN_Box_Kind::Value: return PRN_Panel_Find(page, item) != 0;
    case PRN_Box_Kind::Edit: return PRN_Edit_Find(page, item) != 0;
    case PRN_Box_Kind::Memo: return PRN_Memo_Find(page, item) != 0;
    // The table has no pool of its own: item 19 is present when its group box stands and the
    // headers have been made.
    case PRN_Box_Kind::Table: return PRN_Group_Box_Find(page, g) != 0 && page.Headers;
    case PRN_Box_Kind::None: return false;
    }
    return false;
}

// ---- Boxes --------------------------------------------------------------------------------------
bool PRN_Group_Box_Add(PRN_Page &page, int group)
{
    // Groups 1 and 15 are pictures and go through PRN_Image_Add. A group has at most one box.
    if (group < 2 || group > 14 || PRN_Group_Box_Find(page, group))
        return false;
    for (PRN_Group_Slot &slot : page.Group_Boxes)
        if (slot.Group == 0) {
            slot.Group = group;
            slot.Place = PRN_Group_Clamp(page, group);
            // Hint counts the rows stacked in the box, so a new box starts with none and the first
            // item added sets the height.
            slot.Hint = 0;
            return true;
        }
    return false;
}

bool PRN_Image_Add(PRN_Page &page, int group)
{
    if ((group != 1 && group != 15) || PRN_Image_Find(page, group))
        return false;
    for (PRN_Group_Slot &slot : page.Pictures)
        if (slot.Group == 0) {
            slot.Group = group;
            PRN_Group_Record &r = page.Groups[group];
            if (r.Width_Data < 1)
                r.Width_Data = PRN_Group_Default(group).Width_Data;
            // The height follows the width the page leaves it; a narrow picture keeps a pixel.
            r.Height = std::max(1, PRN_Image_Height(r.Width, r.Width_Data, group));
            // This clamp may narrow the picture, so the height is worked out again and the place
            // clamped once more. On a page 790 wide with margin 100, a logo 700 wide at ratio 31
            // is first 226 high, then is cut to 690 and becomes 223 high.
            PRN_Group_Clamp(page, group);
            r.Height = std::max(1, PRN_Image_Height(r.Width, r.Width_Data, group));
            slot.Place = PRN_Group_Clamp(page, group);
            return true;
        }
    return false;
}

namespace {

// A new edit (rows of 28) or value (rows of 19) in its group box.
// A group box grown by its contents is moved up so that it ends on the page where it can.
void Box_Fit(PRN_Page &page, PRN_Group_Slot &box)
{
    if (box.Place.Top + box.Place.Height > page.Height) {
        box.Place.Top = std::max(0, page.Height - box.Place.Height);
        // The record follows the slot, or a later PRN_Group_Clamp would put the box back where it
        // no longer fits.
        page.Groups[box.Group].Top = box.Place.Top;
    }
}

// Adds one row to a group box and returns false, with the page unchanged, when the box is missing,
// the item is already there or the pool is full. The height is set from the new row count, so
// whatever height the box had before is lost.
bool Stacked_Add(PRN_Page &page, std::array<PRN_Item_Slot, 15> &pool, int item, int step, int top_offset, int height,
                 int box_extra)
{
    const int g = PRN_Item_Group(item);
    PRN_Group_Slot *box = Group_Box_Of(page, g);
    if (!box || Find(pool, item))
        return false;
    const int slot = First_Free(pool);
    if (!slot)
        return false;
    const int n = box->Hint + 1;
    box->Place.Height = n * step + box_extra;
    PRN_Item_Slot &s = pool[slot - 1];
    s = PRN_Item_Slot{};
    s.Item = item;
    const int width = Data_Width_Of(page, g, box->Place.Width);
    // Places count from the corner of the group box. With the edits' values (step 28, offset 12)
    // the first row is at 16 in a box 44 high, the second at 44 in a box 72 high. The data sits at
    // the right with a gap of 4: in a box 380 wide, data 133 wide starts at 243.
    s.Place = {n * step - top_offset, box->Place.Width - width - 4, width, height};
    box->Hint = n;
    Box_Fit(page, *box);
    return true;
}

} // namespace

bool PRN_Edit_Add(PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    if (g < 3 || g > 6 || !Stacked_Add(page, page.Edits, item, 28, 12, 24, 16))
        return false;
    // The item has just been added, so the search cannot return 0. Item 13 is the one edit that
    // PRN_Edit_To_Main does not copy back, hence read-only.
    page.Edits[PRN_Edit_Find(page, item) - 1].Read_Only = item == 13;
    return true;
}

bool PRN_Panel_Add(PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    if (!In(g, {2, 11, 12}))
        return false;
    // Value rows are closer than edit rows: the first stands at 16 in a box 35 high, the second at
    // 35 in a box 54 high.
    return Stacked_Add(page, page.Values, item, 19, 3, 16, 16);
}

bool PRN_Label_Add(PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    // These are the groups with edits or values. Memos, the table and pictures have no labels
    // beside them.
    if (!In(g, {2, 3, 4, 5, 6, 11, 12}) || PRN_Label_Find(page, item))
        return false;
    const PRN_Group_Slot *box = Group_Box_Of(page, g);
    const int data = g <= 6 && g >= 3 ? PRN_Edit_Find(page, item) : PRN_Panel_Find(page, item);
    const int slot = First_Free(page.Labels);
    // The label takes its row from the data box, so that one has to be on the page already.
    if (!box || !data || !slot)
        return false;
    const PRN_Rect &beside = (g >= 3 && g <= 6 ? page.Edits : page.Values)[data - 1].Place;
    PRN_Item_Slot &s = page.Labels[slot - 1];
    s = PRN_Item_Slot{};
    s.Item = item;
    s.Text = PRN_Item_Caption(item);
    // Fills what the data leaves free: in a box 380 wide with data 133 wide the label is 235 wide
    // and ends at 239, 4 short of the data.
    s.Place = {beside.Top, 4, box->Place.Width - beside.Width - 12, beside.Height};
    return true;
}

bool PRN_Memo_Add(PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    const PRN_Group_Slot *box = Group_Box_Of(page, g);
    if (!In(g, {7, 8, 9, 13, 14}) || !box || PRN_Memo_Find(page, item))
        return false;
    const int slot = First_Free(page.Memos);
    if (!slot)
        return false;
    PRN_Item_Slot &s = page.Memos[slot - 1];
    s = PRN_Item_Slot{};
    s.Item = item;
    s.Read_Only = g == 13 || g == 14;
    // The memo fills its box: 212 by 130 in one of 220 by 150. Hint is not raised, which
    // PRN_Item_Remove relies on to take the box away together with its memo.
    s.Place = {16, 4, box->Place.Width - 8, box->Place.Height - 20};
    return true;
}

bool PRN_Button_Add(PRN_Page &page, int item, const PRN_Main_Fields &main)
{
    const int edit = PRN_Edit_Find(page, item);
    // Item 14 alone has a button, and its edit must exist first because the button stands in the
    // same row.
    if (item != 14 || !edit || PRN_Button_Find(page, item))
        return false;
    const int slot = First_Free(page.Buttons);
    if (!slot)
        return false;
    PRN_Item_Slot &s = page.Buttons[slot - 1];
    s = PRN_Item_Slot{};
    s.Item = item;
    s.Text = LNG_Text_Or_Key(QStringLiteral("Today"));
    const PRN_Rect &e = page.Edits[edit - 1].Place;
    s.Place = {e.Top, 4, 60, e.Height};
    // Offered only while the date is empty. PRN_Page_From_Main and PRN_Edit_To_Main keep this up
    // to date when the date changes.
    s.Visible = main.Text[14].isEmpty();
    return true;
}

void PRN_ST_Headers_Create(PRN_Page &page)
{
    const PRN_Group_Slot *box = Group_Box_Of(page, 10);
    if (!box)
        return;
    const int w = box->Place.Width;
    const int n = 17, data = Data_Width_Of(page, 10, w);
    // The 20 stands for five gaps of 4 around the four columns. With the default width 650 and 70
    // percent, data is 455, date 46 and sign 112; with the number column of 17 and the gaps this
    // makes 650 again. The sign column takes the rest, so an odd pixel from the halving is not
    // lost.
    const int date = (w - (n + data + 65) - 20) / 2;
    const int sign = w - (n + data + date) - 20;
    const int widths[4] = {n, data, date, sign};
    int left = 4;
    for (int i = 0; i < 4; ++i) {
        page.Header_Place[i] = {16, left, widths[i], 16};
        left += widths[i] + 4;
    }
    page.Headers = true;
}

void PRN_ST_Rows_Create(PRN_Page &page)
{
    PRN_Group_Slot *box = Group_Box_Of(page, 10);
    // Without a box or headers there is nothing to line the rows up with, so rows left from before
    // go, and the texts in their cells with them.
    if (!box || !page.Headers) {
        page.Rows.clear();
        return;
    }
    page.ST_Rows = std::clamp(page.ST_Rows, 1, PRN_ST_Rows_Max);
    // Rows that remain keep their texts; those beyond a smaller count are lost.
    page.Rows.resize(page.ST_Rows);
    // Five rows give 176. The first row starts at 36 and the fifth at 148; with its height of 24
    // that one ends at 172, 4 above the bottom edge.
    box->Place.Height = page.ST_Rows * 28 + 36;
    Box_Fit(page, *box);
    const PRN_Rect &h0 = page.Header_Place[0];
    for (int r = 1; r <= page.ST_Rows; ++r) {
        PRN_ST_Row &row = page.Rows[r - 1];
        const int top = h0.Top + h0.Height + r * 28 - 24;
        row.Number = {top, h0.Left, h0.Width, 24};
        for (int c = 0; c < 3; ++c)
            row.Cell_Place[c] = {top, page.Header_Place[c + 1].Left, page.Header_Place[c + 1].Width, 24};
    }
}

// Puts an item on the page together with what it needs, and does nothing for an unknown item or
// one already there. PRN_File_Read does not come this way: it adds the stored boxes, labels and
// buttons one by one.
void PRN_Item_Add(PRN_Page &page, int item, const PRN_Main_Fields &main)
{
    const int g = PRN_Item_Group(item);
    if (g == 0 || PRN_Item_Present(page, item))
        return;
    if (g >= 2 && g <= 14) {
        if (!PRN_Group_Box_Find(page, g)) {
            if (!PRN_Group_Box_Add(page, g))
                return;
            // A group box added to an existing page appears at the top left corner inside the
            // margin. While the default page is built it keeps its place from the table. The
            // record is set along with the slot so that the two agree.
            if (!page.Building_Default) {
                PRN_Group_Slot *box = Group_Box_Of(page, g);
                box->Place.Top = page.Groups[g].Top = 4;
                box->Place.Left = page.Groups[g].Left = page.Margin + 4;
            }
            page.Selected_Group = g;
        }
    } else {
        if (g == 15)
            page.Service_Logo_Cleared = true;
        if (!PRN_Image_Add(page, g))
            return;
        page.Selected_Group = g;
        // Pictures stand on the page by themselves, with no group box, label or rows to follow.
        return;
    }
    // The data box comes before the label and the button, since both look it up and refuse without
    // it.
    switch (PRN_Group_Kind(g)) {
    case PRN_Box_Kind::Value: PRN_Panel_Add(page, item); break;
    case PRN_Box_Kind::Edit: PRN_Edit_Add(page, item); break;
    case PRN_Box_Kind::Memo: PRN_Memo_Add(page, item); break;
    case PRN_Box_Kind::Table: PRN_ST_Headers_Create(page); break;
    default: break;
    }
    if (In(g, {2, 3, 4, 5, 11, 12}))
        PRN_Label_Add(page, item);
    if (g == 10)
        PRN_ST_Rows_Create(page);
    if (item == 14)
        PRN_Button_Add(page, item, main);
    // The date of the first service needs both the installation date and the table, and either may
    // be added last, so both items try. With false a date already in the cell stays.
    if (item == 14 || item == 19)
        PRN_ST_Second_Date(page, main.Text[14], false);
}

void PRN_Item_Remove(PRN_Page &page, int item)
{
    const int g = PRN_Item_Group(item);
    if (g == 0)
        return;
    if (item == 14)
        if (const int b = PRN_Button_Find(page, item))
            page.Buttons[b - 1] = {};
    if (In(g, {2, 3, 4, 5, 11, 12}))
        if (const int l = PRN_Label_Find(page, item))
            page.Labels[l - 1] = {};
    PRN_Group_Slot *box = Group_Box_Of(page, g);
    // Frees the slot and counts the row off, but only when the item was there, so that Hint stays
    // the number of stacked rows. The remaining rows keep their places and the box its height;
    // PRN_Page_Rebuild stacks them anew.
    auto drop = [&](auto &pool, int index) {
        if (!index)
            return;
        pool[index - 1] = {};
        if (box)
            --box->Hint;
    };
    if (In(g, {2, 11, 12}))
        drop(page.Values, PRN_Panel_Find(page, item));
    if (g >= 3 && g <= 6)
        drop(page.Edits, PRN_Edit_Find(page, item));
    if (In(g, {7, 8, 9, 13, 14}))
        if (const int m = PRN_Memo_Find(page, item))
            page.Memos[m - 1] = {};
    if (g == 10) {
        page.Rows.clear();
        page.Headers = false;
    }
    // Memo and table boxes have a Hint of 0 from the start and go with their one item. Edit and
    // value boxes go with their last row.
    if (box && box->Hint <= 0) {
        *box = {};
        if (page.Selected_Group == g)
            page.Selected_Group = 0;
    }
    if (g == 1 || g == 15)
        if (const int p = PRN_Image_Find(page, g)) {
            page.Pictures[p - 1] = {};
            if (page.Selected_Group == g)
                page.Selected_Group = 0;
        }
}

void PRN_Group_Remove(PRN_Page &page)
{
    // Copied first, because PRN_Item_Remove sets Selected_Group to 0 as soon as the box is gone,
    // while the loop still compares with the group.
    const int g = page.Selected_Group;
    if (g == 0)
        return;
    for (int item = 1; item <= PRN_Items; ++item)
        if (PRN_Item_Group(item) == g)
            PRN_Item_Remove(page, item);
    page.Selected_Group = 0;
}

void PRN_Page_Clear(PRN_Page &page)
{
    // Empties the slots and the table but leaves sizes, colours and group records, so callers that
    // want a fresh page call PRN_Defaults after it.
    page.Labels = {};
    page.Edits = {};
    page.Values = {};
    page.Memos = {};
    page.Buttons = {};
    page.Rows.clear();
    page.Headers = false;
    page.Pictures = {};
    page.Group_Boxes = {};
    page.Selected_Group = 0;
}

void PRN_Page_Default(PRN_Page &page, const PRN_Main_Fields &main)
{
    PRN_Page_Clear(page);
    PRN_Defaults(page);
    // Set for the whole loop, or PRN_Item_Add would move each new box to the top left corner, one
    // on top of the other.
    page.Building_Default = true;
    for (int item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 22, 23, 27, 28, 30, 31, 32, 33})
        PRN_Item_Add(page, item, main);
    page.Building_Default = false;
    PRN_Page_From_Main(page, main);
    // PRN_Item_Add selects each box it creates, so the last one would otherwise stay selected.
    page.Selected_Group = 0;
}

// ---- Dates --------------------------------------------------------------------------------------
QString PRN_Short_Date(const QDate &date, const QLocale &locale)
{
    return Short_Date_Text(date, locale);
}

QDate PRN_Date_Read(const QString &text, const QLocale &locale)
{
    const QString format = Short_Date_Format(locale);
    QDate d = locale.toDate(text.trimmed(), format);
    // Second try with the spaces taken out of the format: where the locale writes "d. M. yyyy", a
    // date typed as 1.3.2024 is still read. If this fails too, the invalid date goes back to the
    // caller.
    if (!d.isValid()) {
        QString compact = format;
        compact.remove(QLatin1Char(' '));
        d = locale.toDate(text.trimmed(), compact);
    }
    return d;
}

PRN_Date_Result PRN_ST_Second_Date(PRN_Page &page, const QString &install_date, bool always, const QLocale &locale)
{
    if (page.Rows.empty() || install_date.isEmpty())
        return PRN_Date_Result::Unchanged;
    // The date column of the first row, the only cell that is worked out and not typed. The
    // reference needs the test for empty rows above.
    QString &cell = page.Rows[0].Cell[1];
    if (!always && !cell.isEmpty())
        return PRN_Date_Result::Unchanged;
    const QDate d = PRN_Date_Read(install_date, locale);
    // A date that cannot be read leaves the cell as it was and is reported to the caller.
    if (!d.isValid())
        return PRN_Date_Result::Date_Error;
    // With ST_Days at its default of 20, an installation on 1 March gives 21 March.
    cell = PRN_Short_Date(d.addDays(page.ST_Days), locale);
    return PRN_Date_Result::Set;
}

// ---- Mirroring ----------------------------------------------------------------------------------
QString PRN_Memo_To_Line(const QString &text)
{
    // Swaps the line breaks for two control characters so that the text fits on one line;
    // PRN_Line_To_Memo turns them back. CR and LF have a character each, so both kinds of line
    // ending return unchanged.
    QString line = text;
    line.replace(QLatin1Char('\r'), QChar(29));
    line.replace(QLatin1Char('\n'), QChar(26));
    return line;
}

QString PRN_Line_To_Memo(const QString &line)
{
    QString text = line;
    text.replace(QChar(29), QLatin1Char('\r'));
    text.replace(QChar(26), QLatin1Char('\n'));
    return text;
}

void PRN_Item_Text_Set(PRN_Page &page, int item, const QString &text)
{
    // An item stands in at most one of these pools, and one that is not on the page is passed
    // over, so callers may set texts without asking first.
    if (const int e = PRN_Edit_Find(page, item))
        page.Edits[e - 1].Text = text;
    if (const int v = PRN_Panel_Find(page, item))
        page.Values[v - 1].Text = text;
    if (const int m = PRN_Memo_Find(page, item))
        page.Memos[m - 1].Text = text;
}

QString PRN_Item_Text(const PRN_Page &page, int item)
{
    if (const int e = PRN_Edit_Find(page, item))
        return page.Edits[e - 1].Text;
    if (const int v = PRN_Panel_Find(page, item))
        return page.Values[v - 1].Text;
    if (const int m = PRN_Memo_Find(page, item))
        return page.Memos[m - 1].Text;
    return {};
}

void PRN_Page_From_Main(PRN_Page &page, const PRN_Main_Fields &main)
{
    // Items 4 to 18 are those with a field in the main window, and main.Text is indexed by item
    // number. Live values, signature and seal are not touched.
    for (int item = 4; item <= 18; ++item)
        PRN_Item_Text_Set(page, item, main.Text[item]);
    if (const int b = PRN_Button_Find(page, 14))
        page.Buttons[b - 1].Visible = main.Text[14].isEmpty();
}

void PRN_Edit_To_Main(PRN_Page &page, int item, PRN_Main_Fields &main)
{
    // Leaves out item 13, which is read-only on the page, and the memos, which PRN_Memo_To_Main
    // handles.
    if (!((item >= 4 && item <= 12) || item == 14 || item == 15))
        return;
    const int e = PRN_Edit_Find(page, item);
    if (!e)
        return;
    main.Text[item] = page.Edits[e - 1].Text;
    if (item == 14)
        if (const int b = PRN_Button_Find(page, 14)) {
            const bool empty = main.Text[14].isEmpty();
            page.Buttons[b - 1].Visible = empty;
            // The first service date is derived from the installation date, so it goes when that
            // one is cleared. A new date does not fill the cell here; that takes
            // PRN_ST_Second_Date.
            if (empty && !page.Rows.empty())
                page.Rows[0].Cell[1].clear();
        }
}

void PRN_Memo_To_Main(const PRN_Page &page, int item, PRN_Main_Fields &main)
{
    // The memos of signature and seal (items 32 and 33) have no field to go back to.
    if (item < 16 || item > 18)
        return;
    if (const int m = PRN_Memo_Find(page, item))
        main.Text[item] = page.Memos[m - 1].Text;
}

// ---- Live values --------------------------------------------------------------------------------
void PRN_Live_Values_Fill(PRN_Page &page, const PRN_Live_Source &s)
{
    const QString version = LNG_Text(QStringLiteral("Version")), date = LNG_Text(QStringLiteral("Date"));
    // Writes the same item as PRN_Program_Line_Set, so the later of the two calls decides what the
    // page shows.
    PRN_Item_Text_Set(page, 2,
                      s.Program_Name + QLatin1String(" Bluetooth ") + version + QLatin1Char(' ') +
                          QLatin1String(Program_Version_Text) + QLatin1Char(' ') + date + QLatin1String("  ") +
                          QLatin1String(Program_Date_Text));
    PRN_Item_Text_Set(page, 3,
                      s.Firmware_Name + QLatin1Char(' ') + version + QLatin1Char(' ') + s.Firmware_Version +
                          QLatin1Char(' ') + date + QLatin1String("  ") + s.Firmware_Date);
    // Divided by 60.0 and not 60 to keep the fraction: 90 is shown as 1.50.
    PRN_Item_Text_Set(page, 30, QString::number(s.Work_Gas / 60.0, 'f', 2));
    PRN_Item_Text_Set(page, 31, QString::number(s.Work_Petrol / 60.0, 'f', 2));
    // Indicators[0] belongs to item 20 and Indicators[9] to item 29, so the array must keep the
    // order of the item captions.
    for (int i = 0; i < 10; ++i)
        PRN_Item_Text_Set(page, 20 + i, s.Indicators[i]);
}

void PRN_Program_Line_Set(PRN_Page &page, const QString &name, const QString &version, const QString &date)
{
    // An empty version or date is left out together with its word, so the line does not end in a
    // bare caption.
    QString line = name;
    if (!version.isEmpty())
        line += QLatin1Char(' ') + LNG_Text(QStringLiteral("Version")) + QLatin1Char(' ') + version;
    if (!date.isEmpty())
        line += QLatin1Char(' ') + LNG_Text(QStringLiteral("Date")) + QLatin1Char(' ') + date;
    PRN_Item_Text_Set(page, 2, line);
}
