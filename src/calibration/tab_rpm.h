#pragma once

// The RPM by injection-time correction table of page 2: gas correction factors over engine speed
// (columns) and petrol injection time (rows). The table is kept as the grid shows it, as texts:
// column bounds in rpm, row bounds in ms with one decimal, cells as factors with two decimals
// ("1,00" and "1.00" both neutral). This unit packs it into the image the controller holds, fills
// it from a read image, keeps the live cell and its trail, the edit modes of the range edit and
// the car-file keys. No widgets here; the page (tab_rpm_page.h) shows and edits it.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

constexpr int TAB_Max_Cols = 13, TAB_Max_Rows = 24;
constexpr int TAB_Small_Cols = 8, TAB_Small_Rows = 12;
constexpr int TAB_Trail_Max = 15;
extern const QString TAB_Neutral_Text; // "1,00"

enum class TAB_Edit_Mode
{
    None,
    Column, // a column bound (Edit_Index 1-based)
    Row,    // a row bound
    Cells,  // the selected rectangle
};

struct TAB_State_Class
{
    int Cols = TAB_Max_Cols, Rows = TAB_Max_Rows;
    std::array<QString, TAB_Max_Cols + 1> Col_Header{}; // [1..Cols], rpm
    std::array<QString, TAB_Max_Rows + 1> Row_Header{}; // [1..Rows], ms with one decimal
    std::array<std::array<QString, TAB_Max_Rows>, TAB_Max_Cols> Cells{}; // [col][row], 0-based
    TAB_Edit_Mode Edit_Mode = TAB_Edit_Mode::None;
    int Edit_Index = 0;
    QRect Selection{0, 0, 1, 1};                // columns x, rows y, 0-based
    std::deque<QPoint> Trail;                   // (column, row), 1-based, oldest first
    QPoint Live_Cell{0, 0};                     // 1-based, 0 none
    QString Range_Text_Before;                  // the range edit's text before the last key
};
extern TAB_State_Class TAB;

struct CFG_Wire_Bytes;

// ---- Size and defaults -----------------------------------------------------------------------------
// The default bounds of a size: rpm of each column, 0.1 ms of each row.
std::vector<std::int32_t> TAB_Default_Cols(int cols);
std::vector<std::int32_t> TAB_Default_Rows(int rows);
// The counts bounded to the family: 8 x 12 for the small family, else 2..13 x 2..24 (rows even).
QPoint TAB_Bound_Size(int cols, int rows, bool small_family);
// New size, default headers, neutral cells, no edit mode.
void TAB_Set_Size(int cols, int rows);
void TAB_Default_Headers();
void TAB_Clear_Cells();
// Header texts.
QString TAB_Col_Text(std::int32_t rpm);
QString TAB_Row_Text(std::int32_t tenths);

// ---- Values of texts ---------------------------------------------------------------------------------
// A number with either decimal separator; nothing for a text that is none.
std::optional<double> TAB_Number(const QString &text);
std::int32_t TAB_Col_Rpm(int col);    // 1-based; 0 for an empty or bad header
std::int32_t TAB_Row_Tenths(int row); // 1-based
std::int32_t TAB_Rpm_Of(double number);    // a column bound's rpm of its number
std::int32_t TAB_Tenths_Of(double number);  // a row bound's 0.1 ms of its number
bool TAB_Cell_Neutral(int col, int row); // 0-based
bool TAB_Any_Not_Neutral();

// ---- Packing ---------------------------------------------------------------------------------------
int TAB_Image_Length(int cols, int rows); // C x R + 2C + R (without the two count bytes)
// Packs the table into image (with the counts first); true when any byte differs from before. A
// column's RPM and a cell's factor that still read as their bytes in the image `read` kept (the
// controller's table, CFG_Wire_Bytes) go as those bytes: many periods read as one RPM, and two
// bytes can show as one factor.
bool TAB_Pack(QByteArray &image, bool big_family, const CFG_Wire_Bytes *read = nullptr);
// Fills the table of the current size from a read image (no counts). False, table unchanged, when
// the image is shorter than the table.
bool TAB_Fill(const QByteArray &image, bool big_family);
std::uint8_t TAB_Cell_Byte(const QString &text);
QString TAB_Cell_From_Byte(std::uint8_t byte);
std::uint8_t TAB_Cell_Byte_Of(double factor);
// A column bound's bytes (its period, high byte first; FF FF for none) and a row bound's byte.
void TAB_Col_Bytes(std::int32_t rpm, quint8 &hi, quint8 &lo);
std::uint8_t TAB_Row_Byte(std::int32_t tenths);

// ---- Live cell and trail -------------------------------------------------------------------------
// The 1-based cell of an engine speed and petrol time (us); 0 in a coordinate that has none.
QPoint TAB_Cell_Of(std::int32_t rpm, std::int32_t petrol_us);
// Takes the new live cell: returns the cells to repaint (the old live cell, the trail).
void TAB_Live_Take(QPoint cell);
// The oldest trail entry leaves; returns it (0,0 when the trail was empty).
QPoint TAB_Trail_Fade();

// ---- Edit modes ------------------------------------------------------------------------------------
// The range of the current edit mode: lo and hi in the mode's unit (rpm, 0.1 ms, 0.01).
struct TAB_Range
{
    std::int32_t Lo = 0, Hi = 0;
    int Decimals = 0;
    std::int32_t Step = 1;  // Up / Down
    std::int32_t Scale = 1; // units per 1 of the text (1, 10, 100)
};
TAB_Range TAB_Edit_Range();
QString TAB_Range_Label_Text();
// The validation of the range edit: true when text is acceptable for the mode.
bool TAB_Range_Text_Valid(const QString &text);
// Applies text to the header or the selected cells (clamped); false when it is no number.
bool TAB_Apply(const QString &text);
// The text after Up (+1) or Down (-1) from text.
QString TAB_Step_Text(const QString &text, int direction);
// The text of the edit mode's object (header or the selection's first cell).
QString TAB_Mode_Text();

// ---- Car file --------------------------------------------------------------------------------------
// Into and out of the held parameter-file store.
void TAB_Save_Keys();
void TAB_Load_Keys(bool small_family);
// The table's size a load takes from the held file's keys.
QPoint TAB_File_Size(bool small_family);
// The first column bound, row bound or cell key of the held file that the load would take and whose
// number would not reach the controller as it stands (empty when none).
QString TAB_Key_Not_Carried(bool small_family);
