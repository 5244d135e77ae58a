#pragma once

// The service report page without widgets: the 34 report items in 15 groups, the group records,
// the pools of boxes that show the items and their geometry, the mirroring with the car and owner
// fields of the main window and the live values. The print window (form_prn.h) shows and prints
// this model; the layout file (prn_layout.h) stores it.

#include "core/settings.h" // TColor

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>
#include <vector>

constexpr int PRN_Items = 34;
constexpr int PRN_Groups = 15;
constexpr int PRN_ST_Rows_Max = 20;
constexpr int PRN_Edit_Overlays_Max = 75;

// Page limits the layout window offers; values read from a layout file are brought into them.
constexpr int PRN_Page_Width_Min = 100, PRN_Page_Width_Max = 790;
constexpr int PRN_Page_Height_Min = 50, PRN_Page_Height_Max = 1120;
constexpr int PRN_Margin_Max = 700;
constexpr int PRN_ST_Days_Max = 100;
constexpr int PRN_Box_Width_Min = 70, PRN_Box_Height_Min = 36;

enum class PRN_Align { Left, Right, Center };

enum class PRN_Box_Kind { None, Picture, Value, Edit, Memo, Table };

// The six page colours in their stored order.
enum PRN_Color_Index { PRN_Color_Page, PRN_Color_Caption, PRN_Color_Data_BG, PRN_Color_Data_Text, PRN_Color_Select, PRN_Color_Field };

struct PRN_Rect
{
    int Top = 0, Left = 0, Width = 0, Height = 0;
    bool operator==(const PRN_Rect &) const = default;
};

struct PRN_Group_Record
{
    int Top = 0, Left = 0, Width = 0, Height = 0;
    PRN_Align Align_Caption = PRN_Align::Left, Align_Data = PRN_Align::Left;
    int Width_Data = 0; // percent of the group width; for pictures width / height x 10
    bool operator==(const PRN_Group_Record &) const = default;
};

// A group box or picture slot: Group 0 when free. Hint counts the edits and values in a group box.
struct PRN_Group_Slot
{
    int Group = 0;
    PRN_Rect Place;
    int Hint = 0;
};

// An item box slot (caption label, edit, value, memo, Today button): Item 0 when free.
struct PRN_Item_Slot
{
    int Item = 0;
    PRN_Rect Place; // inside its group box
    QString Text;
    bool Read_Only = false;
    bool Visible = true;
};

struct PRN_ST_Row
{
    PRN_Rect Number;
    std::array<PRN_Rect, 3> Cell_Place;
    std::array<QString, 3> Cell; // data, date, signature
};

struct PRN_Page
{
    int Width = 790, Height = 1120, Margin = 100;
    int ST_Rows = 5, ST_Days = 20;
    std::array<TColor, 6> Colors{};
    std::array<PRN_Group_Record, PRN_Groups + 1> Groups{}; // 1..15
    std::array<PRN_Group_Slot, 15> Group_Boxes{};
    std::array<PRN_Group_Slot, 2> Pictures{};
    std::array<PRN_Item_Slot, 25> Labels{};
    std::array<PRN_Item_Slot, 15> Edits{};
    std::array<PRN_Item_Slot, 15> Values{};
    std::array<PRN_Item_Slot, 5> Memos{};
    std::array<PRN_Item_Slot, 2> Buttons{};
    bool Headers = false;
    std::array<PRN_Rect, 4> Header_Place{};
    std::vector<PRN_ST_Row> Rows;
    int Selected_Group = 0;
    bool Building_Default = false;
    bool Service_Logo_Cleared = false; // set when the service-logo picture was added anew
};

// The car and owner fields of the main window the page mirrors, indexed by item (4..18).
struct PRN_Main_Fields
{
    std::array<QString, 19> Text;
};

// ---- Tables -------------------------------------------------------------------------------------
int PRN_Item_Group(int item);           // 0 for a number outside 1..34
PRN_Box_Kind PRN_Group_Kind(int group); // the kind of box a group shows
QString PRN_Group_Caption(int group);
QString PRN_Item_Caption(int item);
PRN_Group_Record PRN_Group_Default(int group);
TColor PRN_Color_Default(int index);
const char *PRN_Color_Key(int index); // "PRN_Color_BG_Found", ...

// ---- Geometry -----------------------------------------------------------------------------------
// Page size, margin, rows, days, colours and group records back to their defaults (boxes stay).
void PRN_Defaults(PRN_Page &page);
// The group record brought onto the page right of the margin (the record is updated); its place.
PRN_Rect PRN_Group_Clamp(PRN_Page &page, int group);
// width / ratio x 10 rounded to the nearest integer, halves to the even neighbour; a ratio below 1
// reads as the default of the picture group.
int PRN_Image_Height(int width, int ratio, int group = 1);
// A box moved to (top, left) stays inside the page and right of the margin.
void PRN_Box_Keep_Inside(const PRN_Page &page, PRN_Rect &place);

// ---- Boxes --------------------------------------------------------------------------------------
// 1-based pool index of the box with the tag, 0 when absent.
int PRN_Group_Box_Find(const PRN_Page &page, int group);
int PRN_Image_Find(const PRN_Page &page, int group);
int PRN_Label_Find(const PRN_Page &page, int item);
int PRN_Edit_Find(const PRN_Page &page, int item);
int PRN_Panel_Find(const PRN_Page &page, int item);
int PRN_Memo_Find(const PRN_Page &page, int item);
int PRN_Button_Find(const PRN_Page &page, int item);
bool PRN_Item_Present(const PRN_Page &page, int item);

// Boxes made one at a time, as the layout file names them. Each refuses an item or group outside
// its range, a second box of one item and a full pool (false).
bool PRN_Group_Box_Add(PRN_Page &page, int group);
bool PRN_Image_Add(PRN_Page &page, int group);
bool PRN_Edit_Add(PRN_Page &page, int item);
bool PRN_Panel_Add(PRN_Page &page, int item);
bool PRN_Label_Add(PRN_Page &page, int item);
bool PRN_Memo_Add(PRN_Page &page, int item);
bool PRN_Button_Add(PRN_Page &page, int item, const PRN_Main_Fields &main);
void PRN_ST_Headers_Create(PRN_Page &page);
void PRN_ST_Rows_Create(PRN_Page &page); // keeps the cells of rows that stay

// Whole items, as the item list and the default layout add and remove them.
void PRN_Item_Add(PRN_Page &page, int item, const PRN_Main_Fields &main);
void PRN_Item_Remove(PRN_Page &page, int item);
void PRN_Group_Remove(PRN_Page &page); // every item of the selected group
void PRN_Page_Clear(PRN_Page &page);
// The default layout's items on default places (page values back to their defaults).
void PRN_Page_Default(PRN_Page &page, const PRN_Main_Fields &main);

// ---- Dates --------------------------------------------------------------------------------------
// The short date of the locale with a four-digit year, and its reading back (invalid when not a date).
QString PRN_Short_Date(const QDate &date, const QLocale &locale = QLocale::system());
QDate PRN_Date_Read(const QString &text, const QLocale &locale = QLocale::system());

enum class PRN_Date_Result { Unchanged, Set, Date_Error };
// The first service row's date: installation date + ST_Days when the first row exists, the date is
// not empty and either `always` or the row's date is empty.
PRN_Date_Result PRN_ST_Second_Date(PRN_Page &page, const QString &install_date, bool always,
                                   const QLocale &locale = QLocale::system());

// ---- Mirroring ----------------------------------------------------------------------------------
void PRN_Page_From_Main(PRN_Page &page, const PRN_Main_Fields &main);
// Page edit or memo text of an item to the main fields (item 13 stays one way). For item 14 the
// Today button shows when the date is empty, which also clears the first row's date.
void PRN_Edit_To_Main(PRN_Page &page, int item, PRN_Main_Fields &main);
void PRN_Memo_To_Main(const PRN_Page &page, int item, PRN_Main_Fields &main);
// One-line form of a memo text: CR becomes character 29, LF character 26.
QString PRN_Memo_To_Line(const QString &text);
QString PRN_Line_To_Memo(const QString &line);

// The sets a page box text takes: the edit, value or memo of the item.
void PRN_Item_Text_Set(PRN_Page &page, int item, const QString &text);
QString PRN_Item_Text(const PRN_Page &page, int item);

// ---- Live values --------------------------------------------------------------------------------
struct PRN_Live_Source
{
    QString Program_Name;                        // this program's name
    QString Firmware_Name, Firmware_Version, Firmware_Date;
    qint32 Work_Gas = 0, Work_Petrol = 0;        // minutes
    std::array<QString, 10> Indicators;          // the texts of items 20..29
};
void PRN_Live_Values_Fill(PRN_Page &page, const PRN_Live_Source &source);
// The program line of item 2 from the car file's APP_ keys.
void PRN_Program_Line_Set(PRN_Page &page, const QString &name, const QString &version, const QString &date);
