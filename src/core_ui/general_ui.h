#pragma once
// General routines that measure texts, fit fonts and move widgets.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QComboBox;
class QImage;
class QLabel;
class QWidget;

int Text_Width(const QString &text, const QFont &font);
int Text_Height(const QString &text, const QFont &font);
// Height of the trimmed text word-wrapped at width, in the font of parent (the root panel).
int Wrapped_Text_Height(const QString &text, int width, const QWidget *parent);
// Width of an auto-sized label with the text on parent (Panel_CLB / Panel_Orvix).
int Label_Text_Width(const QString &text, const QWidget *parent);
int Text_Width_Pixels(const QString &text, const QWidget *parent);
// Font size at which text fits a box of width by height, starting from base's family and style.
int Font_Size_To_Fit(int min, int width, int height, const QString &text, const QFont &base);
// The pixel size at which a walk from `start` down to `min`, one pixel at a time, first finds
// `text` in `font` no wider than `width` (`min` when none is; `start` when it is `min` or less).
int Pixel_Size_To_Fit_Width(const QFont &font, int start, int min, int width, const QString &text);
// The same rules applied to the label in place, starting from its current font size.
void Label_Font_Fit(int min, const QString &text, QLabel *label);
// Shows image on the label unless the label already shows that very picture (put there by this
// routine and not replaced since): drawings made again for every reply mostly come out the same,
// and handing them over anyway repaints the label and whatever lies over it. A picture that differs
// from the last one in a part only repaints that part (and what lies over that part). A null image
// is ignored.
void Label_Picture_Set(QLabel *label, const QImage &image);
// The same for a drawing that knows where it changed: the new picture differs from the last one
// handed to this label at most inside changed (picture coordinates), so the two are not compared
// pixel by pixel; that part is repainted. Without such a last picture the whole label is.
void Label_Picture_Set(QLabel *label, const QImage &image, const QRect &changed);
// The smallest rectangle of `after` holding every pixel that differs from `before` with after's
// top-left at `at`; null when they are equal there. Both of one format, before holding the whole of
// after at that place (pictures of pixels smaller than a byte only at 0, 0).
QRect Picture_Change(const QImage &before, const QImage &after, QPoint at = {});
// The text split at blanks into lines ("\n\r" between them) that fit width - 20 pixels in font.
// A word wider than the limit stands on a line of its own.
QString Text_Wrap_Width(int width, const QString &text, const QFont &font);

// Mouse dragging of controls inside their parent (one drag at a time). mouse is the mouse position
// in the control's coordinates (as a mouse event gives it); the forms without it read the cursor.
// Drag_Move does nothing unless a drag has begun; Drag_End ends it.
void Drag_Begin(QWidget *control, QPoint mouse);
void Drag_Move(QWidget *control, int min_left, QPoint mouse);
void Drag_Begin(QWidget *control);
void Drag_Move(QWidget *control, int min_left);
void Control_Drag_Begin(QWidget *control);
bool Drag_Active();
void Drag_End();

// Mutes (flag true) or restores the signals of every float spin edit (class TSpinEditFloat, found
// through its meta-object) under root, so changes made by the program raise no change event.
void Spin_Edits_Mute(QWidget *root, bool flag);
QWidget *Combo_List_Handle(QComboBox *combo);
int Combo_Text_Index(const QComboBox *combo);   // last item equal to the text, -1 when none
// An entry chosen for a list as a click would choose it (its handlers run): the item when the list
// has it, else the typed text of an editable list; a list that is neither keeps what it shows.
void Combo_Entry_Pick(QComboBox *combo, const QString &entry);

// A colour value 0x00BBGGRR as a QColor (system colours, high byte FF, are resolved by the caller).
QColor Color_Value_To_QColor(quint32 value);
