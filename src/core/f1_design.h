#pragma once
// The interactive view's design: the in-memory model of one design file and its reading and
// writing. Widget-free: every place is kept in design units of the 772 x 450 canvas; the view
// turns them into pixels with the scale factors and back (F1_To_Pixels, F1_To_Design).
//
// A design file is a parameter file (core/prm_file.h): keys "Design_Panel_Color",
// "Design_Creator_Grid", "Design_Creator_Grid_On", the place of each standard widget
// ("Standart_<n>_Top" ...), the four box counts and fifteen keys per box.

#include "core/settings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// ---- Canvas and scale -------------------------------------------------------------------------
constexpr int F1_Canvas_Width = 772;
constexpr int F1_Canvas_Height = 450;
constexpr int F1_Box_Max = 100;         // records per box table
constexpr int F1_Widget_Count = 8;      // standard widgets, numbered 1..8 in the file

constexpr TColor F1_Color_Btn_Face = 0xFF00000F;     // clBtnFace
constexpr TColor F1_Panel_Color_Default = 0x00F0F0F0;

// Pixels per design unit: panel width / 772 and panel height / 450.
struct F1_Scale
{
    float X = 1.0f;
    float Y = 1.0f;
};
extern F1_Scale F1_Scale_Factors;

// Sets both factors from the panel size in pixels (a non-positive size leaves that factor at 1).
void F1_Set_Scale(F1_Scale &scale, int panel_width, int panel_height);
// Design units to pixels: value x factor, truncated toward zero.
qint32 F1_To_Pixels(qint32 design, float factor);
// Pixels to design units: value / factor + 0.5, truncated toward zero. A factor that is not above
// 0 (or not a number) gives the value unchanged.
qint32 F1_To_Design(qint32 pixels, float factor);
// Pixels across to design units with the current F1_Scale_Factors.X.
qint32 F1_Design_X(qint32 x);
// The design value that shows at the pixel value: kept when it already maps to it; otherwise the
// value nearest pixels / factor that F1_To_Pixels turns into exactly pixels, or, where no value
// does (factors above 1 skip pixels), F1_To_Design. A factor that is not above 0 gives the pixels.
qint32 F1_Design_Of_Pixels(qint32 pixels, float factor, qint32 kept);

// ---- Box properties ---------------------------------------------------------------------------
// The properties of the one box being read, written, created or edited.
class F1_Design_Page_Class
{
public:
    QString Caption;                 // language key of a caption box's text
    QString Image;                   // file name of the box's picture
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Width = 50;
    qint32 Height = 18;
    TColor Color_Font = clBlack;     // text colour; line colour of a draw box
    TColor Color_Ground = F1_Color_Btn_Face;
    qint32 Frame = 2;                // inner margin in design units
    quint8 Dimension = 0;            // 0 none, 1 RPM, 2 ms, 3 volt, 4 bar, 5 degrees Celsius
    bool Transparent = true;
    quint8 Assign_CFG = 0;           // visibility condition 0..16 (0 = always shown)
    bool Logic_CFG = false;          // shown when the condition's value equals this
    qint32 Data_GEN = 0;             // data item of a data box, shape of a draw box
    bool BringToFront = false;

    void F1_Box_Defaults();
    bool operator==(const F1_Design_Page_Class &) const = default;
};

// ---- Box tables -------------------------------------------------------------------------------
enum class F1_Box_Kind { Caption, Data, Picture, Draw };
constexpr std::array<F1_Box_Kind, 4> F1_Box_Kinds{F1_Box_Kind::Caption, F1_Box_Kind::Data,
                                                   F1_Box_Kind::Picture, F1_Box_Kind::Draw};
// "Caption_", "Data_", "Image_", "Draw_".
QString F1_Box_Prefix(F1_Box_Kind kind);

// One box of any kind, place in design units. The text fields stand for the hints of the box's
// controls (caption key on the label, picture name on the picture). Each kind keeps only what it
// uses: a picture box its picture name and the condition fields, a draw box line and background
// colour, shape and the condition fields; caption and data boxes the rest (Data_GEN only a data box).
struct F1_Box_Record
{
    qint32 Top = 0, Left = 0, Width = 50, Height = 18;
    QString Caption_Hint;
    QString Image_Hint;
    quint8 Dimension = 0;
    quint8 Transparent = 1;
    TColor Color_Ground = F1_Color_Btn_Face;
    TColor Color_Font = clBlack;
    qint16 Frame = 2;
    quint8 Assign_CFG = 0;
    quint8 Logic_CFG = 0;
    qint32 Data_GEN = 0;
    quint8 BringToFront = 0;
    bool operator==(const F1_Box_Record &) const = default;
};

struct F1_Box_Table
{
    qint16 Count = 0;                               // boxes 1..Count are in use
    std::array<F1_Box_Record, F1_Box_Max> Records;  // box n is Records[n - 1]
};

// ---- Design settings --------------------------------------------------------------------------
class F1_Design_Creator_Class
{
public:
    TColor Panel_Color = F1_Panel_Color_Default;
    bool Grid_On = false;
    qint16 Grid_Step = 0;
};

// ---- The whole design -------------------------------------------------------------------------
struct F1_Design_Model
{
    F1_Design_Page_Class Box;                                 // the shared box properties
    F1_Design_Creator_Class Creator;
    std::array<bool, F1_Widget_Count> F1_Widget_Present{};    // widget n is [n - 1]
    std::array<F1_Design_Page_Class, F1_Widget_Count> Widget_Place{};  // place of widget n (design units)
    F1_Box_Table Caption_Boxes, Data_Boxes, Picture_Boxes, Draw_Boxes;

    F1_Box_Table &Table(F1_Box_Kind kind);
    const F1_Box_Table &Table(F1_Box_Kind kind) const;

    // Clears the widget flags and empties the four tables.
    void F1_Design_Clear();
    // Box n (1..Count) of the kind into the box properties; fields the kind does not keep are left
    // as they were (picture and draw boxes), Caption/Image/Data_GEN written empty or 0 where the kind
    // has none.
    void F1_Get_Box(F1_Box_Kind kind, int n);
    // Appends a box of the kind from the box properties; false when the table is full.
    bool F1_New_Box(F1_Box_Kind kind);
};

// ---- The design file --------------------------------------------------------------------------
// program_dir + "/Design/F1_Design_" + model_short_code [+ "_" + map_suffix] + ".ini".
QString F1_Design_Path(const QString &program_dir, const QString &model_short_code, const QString &map_suffix);

// The picture file of a box: the name as a plain file name inside folder. Empty for an empty name,
// one holding "/", "\", ":" or a control character, and for "." and "..".
std::optional<QString> F1_Picture_File(const QString &folder, const QString &image_name);

// Reading keys of the held parameter file into the box properties.
bool F1_Read_Place(F1_Design_Page_Class &box, const QString &prefix, int n);
void F1_Read_Box(F1_Design_Page_Class &box, const QString &prefix, int n);
// Writing and removing keys of the held parameter file.
bool F1_Write_Place(const F1_Design_Page_Class &box, const QString &prefix, int n);
bool F1_Write_Box(const F1_Design_Page_Class &box, const QString &prefix, int n);
void F1_Delete_Place(const QString &prefix, int n);

// Loads the file into design. False when it does not exist or cannot be read: design is then left
// as it was (the view is switched off by the caller). The file itself is never written here.
// Counts above 100 are taken as 100 and below 0 as 0; sizes below 0 as 0; a Dimension or
// Assign_CFG outside 0..255 and a Frame outside the 16-bit range keep their defaults.
bool F1_Design_Load(const QString &path, F1_Design_Model &design);
// Writes design into the file, keeping keys the program does not write in their places and
// removing the box keys above each count. The Design folder is created when missing. False, with
// the reason in error, when the folder cannot be made or the file not written.
bool F1_Design_Save(const QString &path, F1_Design_Model &design, QString *error = nullptr);
