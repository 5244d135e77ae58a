#pragma once
// The range check on the errors page and on the indicator column: the six rows of Panel_ERR_Check
// (switch, caption and four threshold editors each, made at run time), the legend picture under
// the column caption, the Default button, and the colours of the six indicator labels after each
// status reply.

#include "core/settings.h"
#include "mainwindow/range_check.h"

#include <QImage>
#include <QPointer>

#include <array>

class QCheckBox;
class QColor;
class QLabel;
class QWidget;
class TForm_Orvix;
class TSpinEditFloat;

// The controls of one row; a row's controls carry their tag in the property "Tag": the switch and
// the caption the row number, an editor row times 10 plus its threshold number.
struct ERR_Range_Row_Widgets
{
    QPointer<QCheckBox> Row_Check;
    QPointer<QLabel> Row_Label;
    std::array<QPointer<TSpinEditFloat>, ERR_Range_Thresholds> Row_Edit;
};

struct ERR_Range_Page_Record
{
    // Rows 1..6 at indexes 0..5.
    std::array<ERR_Range_Row_Widgets, ERR_Range_Rows> Rows;
    // The legend picture, stretched over its place.
    QPointer<QLabel> ERR_Range_Legend;
    // The rows are being filled from the stored values: their change handlers stand still.
    bool Filling = false;
};
extern ERR_Range_Page_Record ERR_Range_Page;

// The property that carries a control's tag.
inline constexpr char ERR_Range_Tag[] = "Tag";

// Destroys the rows and the legend when they exist and makes them again on Panel_ERR_Check; the
// legend keeps the picture it had. Also connects the page's fixed controls (the fault switch and
// its label, the Default button) once. Nothing without the main window.
void ERR_Range_Create_Rows();
// The six row captions in the current language (nothing when the rows do not exist).
void ERR_Range_Captions();
// Each row's switch and editors from the stored values of the current gas kind, then the fault
// switch from Settings.ERR_Indic_GEN.
void ERR_Range_Show();
// One editor from the set of the current gas kind (row 1..6, threshold 1..4).
void ERR_Range_Show_Threshold(int row, int threshold);
// Handlers of the rows: the switch stored and shown; the caption toggles the switch; an editor's
// value stored into the set of the current gas kind.
void ERR_Range_Check_Click(int row);
void ERR_Range_Label_Click(int row);
void ERR_Range_Threshold_Change(int tag);
// The Default button: the factory values, shown.
void ERR_Range_Default();
// The row's controls for the layout engine (false: the row does not exist).
bool ERR_Range_Row_Get(int row, QWidget *&check, QWidget *&label, std::array<QWidget *, ERR_Range_Thresholds> &edits);

// The legend picture: filled with `ground`, then five swatches of `swatch` width over the full
// height at x = k * s (k = 0..4), s = swatch + (control_width - 5 * swatch) div 4, in the colours
// of items 30, 28, 26, 28, 30 (error, warning, normal, warning, error).
QImage ERR_Range_Legend_Draw(int width, int height, int swatch, int control_width, const QColor &ground);
// Draws the legend of the errors page at its design size with the root panel's colour.
void ERR_Range_Draw_Legend();

// Colours an indicator label by its class: normal in its own colour on a transparent label over
// the root panel's colour; warning and error opaque in items 28/29 and 30/31.
void ERR_Range_Color_Label(QLabel *label, TColor normal, ERR_Range_Class range_class);
// Classifies rows 6, 1, 2, 3, 4, 5 with the live values and colours the indicator labels of `form`.
void ERR_Range_Color_Indicators(TForm_Orvix *form);
