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
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <cmath>
#include <optional>
#include <cstdlib>

int Scale_Percent = 100;

namespace {

// The design values of a control and what was last shown of them. They are kept beside the controls,
// not as properties of theirs: a control's named property is looked up through every property of
// its class first, and the start reads and writes these some thousands of times.
struct Design_Record
{
    QPointer<const QWidget> owner; // the record is the control's while this points to it
    std::optional<QRect> design, shown;
    std::optional<int> font, font_shown, percent;
    bool follows = false; // a font of its own with the parent's size
};

QHash<const QWidget *, Design_Record> &Records()
{
    static QHash<const QWidget *, Design_Record> records;
    return records;
}

// The control's record, or none (a record left by a destroyed control at the same address is not
// the control's).
const Design_Record *Record_Of(const QWidget *control)
{
    const auto it = Records().constFind(control);
    return it != Records().cend() && it->owner.data() == control ? &*it : nullptr;
}

// Records of destroyed controls are dropped whenever the table has grown well past its last sweep.
void Records_Sweep()
{
    static qsizetype swept_size = 0;
    QHash<const QWidget *, Design_Record> &records = Records();
    if (records.size() < 2 * swept_size + 512)
        return;
    records.removeIf([](const auto &entry) { return entry.value().owner.isNull(); });
    swept_size = records.size();
}

Design_Record &Record_For(const QWidget *control)
{
    if (!Records().contains(control))
        Records_Sweep();
    Design_Record &r = Records()[control];
    if (r.owner.data() != control) {
        r = Design_Record{};
        r.owner = control;
    }
    return r;
}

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
    const Design_Record *r = Record_Of(control);
    return r && r->percent ? *r->percent : Scale_Percent;
}

// True when the control's geometry belongs to a Qt layout of its parent.
bool Laid_Out_By_Parent(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    return control->isWindow() || (parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(control)) >= 0);
}

// Compound widgets manage their inner parts themselves. A button has no inner parts of its own:
// what lies on it (the OBD rows' value labels) was put there by the page and scales with it.
bool Compound(const QWidget *control)
{
    return qobject_cast<const QAbstractScrollArea *>(control) || qobject_cast<const QAbstractSpinBox *>(control)
           || qobject_cast<const QComboBox *>(control) || qobject_cast<const QAbstractSlider *>(control)
           || qobject_cast<const QProgressBar *>(control) || qobject_cast<const QLineEdit *>(control)
           || qobject_cast<const QLabel *>(control);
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
    Record_For(control).font_shown = Font_Pixels(control->font());
}

void Geometry_Show(QWidget *control, const QRect &design, int percent)
{
    control->setGeometry(GEN_Scaled_Rect(design, percent));
    Design_Record &r = Record_For(control);
    r.shown = control->geometry();
    r.percent = percent;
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
    const Design_Record *record = Record_Of(control);
    if (record && record->font) {
        const int design = GEN_Design_Font_Size(control);
        Record_For(control).font = design;
    } else if (control->testAttribute(Qt::WA_SetFont) && control->parentWidget()) {
        // A font set with the parent's size follows the parent, whether Qt keeps the size as set or not.
        const bool follows = Font_Pixels(control->font()) == Font_Pixels(control->parentWidget()->font());
        const int percent = Shown_Percent(control);
        Design_Record &r = Record_For(control);
        r.follows = follows;
        if (!follows)
            r.font = Unscaled(Font_Pixels(control->font()), percent);
    }
    for (QWidget *child : Scaled_Children(control))
        Fonts_Record(child);
}

// Before anything changes: the design place of every control, so a control that resizes itself
// when a font changes above it (a minimum height that follows the font) keeps its design.
void Designs_Record(QWidget *control)
{
    if (!Laid_Out_By_Parent(control)) {
        const QRect design = GEN_Design_Rect(control);
        Record_For(control).design = design;
    }
    for (QWidget *child : Scaled_Children(control))
        Designs_Record(child);
}

void Scale_Tree(QWidget *control, int percent)
{
    // The font goes first, so the place shown is the one recorded even when the control's
    // minimum size follows its font.
    const bool placed = !Laid_Out_By_Parent(control);
    const Design_Record *record = Record_Of(control);
    const QRect design = record && record->design ? *record->design : QRect();
    if (record && record->font) {
        Font_Show(control, *record->font, percent);
    } else if (record && record->follows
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
    const Design_Record *r = Record_Of(control);
    if (r && r->design && r->shown && *r->shown == control->geometry())
        return *r->design;
    // A control that its parent's Qt layout places (the root panel, which fills the window's client
    // area) keeps the design it was given: the room the layout gives it (a maximised window holds
    // more than the scaled panel) is not a design place, and the pages are laid out on the design.
    if (r && r->design && !control->isWindow() && Laid_Out_By_Parent(control))
        return *r->design;
    // Never given a design place, or moved by another part since: its place now, in design pixels.
    return Unscaled_Rect(control->geometry(), Shown_Percent(control));
}

void GEN_Set_Design_Rect(QWidget *control, const QRect &design)
{
    Record_For(control).design = design;
    Geometry_Show(control, design, Scale_Percent);
}

void GEN_Set_Design_Rect(QWidget *control, int left, int top, int width, int height)
{
    GEN_Set_Design_Rect(control, QRect(left, top, width, height));
}

void GEN_Set_Design_Font_Size(QWidget *control, int pixel_size)
{
    Record_For(control).font = pixel_size;
    Font_Show(control, pixel_size, Scale_Percent);
}

void GEN_Set_Design_Font(QWidget *control, const QFont &design_font)
{
    control->setFont(design_font);
    GEN_Set_Design_Font_Size(control, Font_Pixels(design_font));
}

int GEN_Design_Font_Size(const QWidget *control)
{
    const Design_Record *r = Record_Of(control);
    if (!r || !r->font)
        return 0;
    const int now = Font_Pixels(control->font());
    if (r->font_shown && *r->font_shown != now) // another part set the font since
        return Unscaled(now, Shown_Percent(control));
    return *r->font;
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
