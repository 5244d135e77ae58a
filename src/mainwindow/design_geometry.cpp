// Design geometry of the main window's controls: every control on the root panel keeps its design
// geometry and design font size, and is shown at Scale_Percent of them. Because each scaling starts
// again from the design values, a run of resizes never accumulates rounding.

#include "mainwindow/design_geometry.h"

#include "mainwindow/form_orvix.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>

#include <cmath>
#include <cstdlib>

int Scale_Percent = 100;

namespace {

// Dynamic properties that carry the design values and what was last shown.
constexpr const char *Design_Key = "orvix_design_rect";
constexpr const char *Shown_Key = "orvix_shown_rect";
constexpr const char *Font_Key = "orvix_design_font";
constexpr const char *Font_Shown_Key = "orvix_shown_font";
constexpr const char *Follows_Key = "orvix_font_follows"; // a font of its own with the parent's size

// Percent used when a control's place was last shown (its own record; Scale_Percent otherwise).
constexpr const char *Percent_Key = "orvix_shown_percent";

int Unscaled(int value, int percent)
{
    return percent == 100 ? value : Mul_Div(value, 100, percent);
}

// A rectangle whose four edges are mapped one by one, so neighbours stay neighbours.
template <class Map>
QRect Edges_Mapped(const QRect &r, Map map)
{
    const int left = map(r.left()), top = map(r.top());
    const int right = map(r.left() + r.width()), bottom = map(r.top() + r.height());
    return QRect(left, top, right - left, bottom - top);
}

QRect Unscaled_Rect(const QRect &shown, int percent)
{
    return Edges_Mapped(shown, [percent](int v) { return Unscaled(v, percent); });
}

int Shown_Percent(const QWidget *control)
{
    const QVariant p = control->property(Percent_Key);
    return p.isValid() ? p.toInt() : Scale_Percent;
}

// True when the control's geometry belongs to a Qt layout of its parent.
bool Laid_Out_By_Parent(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    return control->isWindow() || (parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(control)) >= 0);
}

// Compound widgets manage their inner parts themselves.
bool Compound(const QWidget *control)
{
    return qobject_cast<const QAbstractScrollArea *>(control) || qobject_cast<const QAbstractSpinBox *>(control)
           || qobject_cast<const QComboBox *>(control) || qobject_cast<const QAbstractSlider *>(control)
           || qobject_cast<const QProgressBar *>(control) || qobject_cast<const QAbstractButton *>(control)
           || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QLabel *>(control);
}

int Font_Pixels(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

void Font_Show(QWidget *control, int design_pixels, int percent)
{
    QFont font = control->font();
    font.setPixelSize(std::max(1, Mul_Div(design_pixels, percent, 100)));
    control->setFont(font);
    control->setProperty(Font_Shown_Key, Font_Pixels(control->font()));
}

void Geometry_Show(QWidget *control, const QRect &design, int percent)
{
    control->setGeometry(GEN_Scaled_Rect(design, percent));
    control->setProperty(Shown_Key, control->geometry());
    control->setProperty(Percent_Key, percent);
}

// The children that scaling walks into.
QList<QWidget *> Scaled_Children(const QWidget *control)
{
    QList<QWidget *> children;
    if (Compound(control))
        return children;
    for (QObject *child : control->children()) {
        QWidget *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && !widget->objectName().startsWith(QLatin1String("qt_")))
            children << widget;
    }
    return children;
}

// Before anything changes: the design font of every control that has a size of its own (ours, or
// one another part set since), taken back to design pixels. A control whose font only inherits its
// size keeps inheriting it.
void Fonts_Record(QWidget *control)
{
    if (control->property(Font_Key).isValid()) {
        control->setProperty(Font_Key, GEN_Design_Font_Size(control));
    } else if (control->testAttribute(Qt::WA_SetFont) && control->parentWidget()) {
        // A font set with the parent's size follows the parent, whether Qt keeps the size as set or not.
        const bool follows = Font_Pixels(control->font()) == Font_Pixels(control->parentWidget()->font());
        control->setProperty(Follows_Key, follows);
        if (!follows)
            control->setProperty(Font_Key, Unscaled(Font_Pixels(control->font()), Shown_Percent(control)));
    }
    for (QWidget *child : Scaled_Children(control))
        Fonts_Record(child);
}

// Before anything changes: the design place of every control, so a control that resizes itself
// when a font changes above it (a minimum height that follows the font) keeps its design.
void Designs_Record(QWidget *control)
{
    if (!Laid_Out_By_Parent(control))
        control->setProperty(Design_Key, GEN_Design_Rect(control));
    for (QWidget *child : Scaled_Children(control))
        Designs_Record(child);
}

void Scale_Tree(QWidget *control, int percent)
{
    // The font goes first, so the place shown is the one recorded even when the control's
    // minimum size follows its font.
    const bool placed = !Laid_Out_By_Parent(control);
    const QRect design = control->property(Design_Key).toRect();
    if (control->property(Font_Key).isValid()) {
        Font_Show(control, control->property(Font_Key).toInt(), percent);
    } else if (control->property(Follows_Key).toBool()
               && Font_Pixels(control->font()) != Font_Pixels(control->parentWidget()->font())) {
        QFont font = control->font();
        font.setPixelSize(Font_Pixels(control->parentWidget()->font()));
        control->setFont(font);
    }
    if (placed)
        Geometry_Show(control, design, percent);
    for (QWidget *child : Scaled_Children(control))
        Scale_Tree(child, percent);
}

} // namespace

int Mul_Div(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

int GEN_Scaled(int design_value, int percent)
{
    return percent == 100 ? design_value : Mul_Div(design_value, percent, 100);
}

QRect GEN_Scaled_Rect(const QRect &design, int percent)
{
    return Edges_Mapped(design, [percent](int v) { return GEN_Scaled(v, percent); });
}

QRect GEN_Design_Rect(const QWidget *control)
{
    const QVariant design = control->property(Design_Key);
    const QVariant shown = control->property(Shown_Key);
    if (design.isValid() && shown.isValid() && shown.toRect() == control->geometry())
        return design.toRect();
    // Never given a design place, or moved by another part since: its place now, in design pixels.
    return Unscaled_Rect(control->geometry(), Shown_Percent(control));
}

void GEN_Set_Design_Rect(QWidget *control, const QRect &design)
{
    control->setProperty(Design_Key, design);
    Geometry_Show(control, design, Scale_Percent);
}

void GEN_Set_Design_Rect(QWidget *control, int left, int top, int width, int height)
{
    GEN_Set_Design_Rect(control, QRect(left, top, width, height));
}

void GEN_Set_Design_Font_Size(QWidget *control, int pixel_size)
{
    control->setProperty(Font_Key, pixel_size);
    Font_Show(control, pixel_size, Scale_Percent);
}

int GEN_Design_Font_Size(const QWidget *control)
{
    const QVariant design = control->property(Font_Key);
    if (!design.isValid())
        return 0;
    const QVariant shown = control->property(Font_Shown_Key);
    const int now = Font_Pixels(control->font());
    if (shown.isValid() && shown.toInt() != now) // another part set the font since
        return Unscaled(now, Shown_Percent(control));
    return design.toInt();
}

void GEN_Scale_Panel(QWidget *root, int percent)
{
    if (!root || percent <= 0)
        return;
    // Controls that never had a design place are read at the percent they were made at.
    Designs_Record(root);
    Fonts_Record(root);
    Scale_Tree(root, percent);
    Scale_Percent = percent;
}

// ---- The window ---------------------------------------------------------------------------------

QRect Screen_Work_Area(const QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

namespace {
QRect Fixed_Work_Area;
} // namespace

QRect Main_Work_Area()
{
    if (!Fixed_Work_Area.isEmpty())
        return Fixed_Work_Area;
    if (Form_Orvix)
        return Screen_Work_Area(Form_Orvix);
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void Main_Work_Area_Fix(const QRect &area)
{
    Fixed_Work_Area = area;
}
