/*
 * Builds and feeds the per-cylinder rows in three places: the petrol and gas panels of the
 * indicator column, the ratio and lock panels of the configuration page, and the boxes laid over
 * two widgets of the interactive view. A full rebuild stores the cylinder count in Injector_Panels
 * before it makes the view's rows; the live update and the timing bars read that count and reach
 * the widgets through the pointers kept in Form_Orvix. View boxes take their properties from the
 * shared F1_View.Design.Box, which is filled just before a widget is made. The manual-injection
 * panel and the injector type picture are handled here as well.
 */
#include "config/injector_panels.h"
#include "config/config_implementation_class.h"

#include "config/cfg_control_table.h"
#include "config/cfg_page_controls.h"
#include "config/gas_buttons.h"
#include "config/injector_ratios_locks.h"

#include "link/calibration_link_interface.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/f1_artwork.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/injector_controls.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "link/calibration_data.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

Injector_Panels_Class Injector_Panels;

namespace {

// The value of Live_Work_Mode at which the petrol times go to the second petrol label instead of
// the first.
constexpr int Gas_Mode = 4;

// TColor (0x00BBGGRR) of an RGB triple.
constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r | (g << 8) | (b << 16));
}
constexpr TColor White = 0x00FFFFFF;
constexpr TColor Green = 0x00008000;

// ---- Mouse routes of the rows -------------------------------------------------------------------

enum class Route { Petrol_Label = 1, Gas_Label, F1_Petrol_Picture, F1_Gas_Picture, F1_Cylinder_Label, F1_Master_Label };
// A control carries its route and cylinder as dynamic properties, so one filter object can serve
// all rows. Routes start at 1: a control without the property reads as 0 and matches no case of
// the filter.
const char *const Route_Property = "Injector_Route";
const char *const Cylinder_Property = "Injector_Cylinder";

// Turns mouse presses on labels and pictures, which have no click signal, into the row actions. A
// routed press is consumed and does not travel on to the parent widget.
class Injector_Mouse_Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (Route(watched->property(Route_Property).toInt())) {
        case Route::Petrol_Label: GEN_Petrol_Cylinder_MouseDown(mouse->button()); return true;
        case Route::Gas_Label: GEN_Gas_Cylinder_MouseDown(mouse->button()); return true;
        case Route::F1_Petrol_Picture: F1_Widget_Mouse_Down(7, mouse); return true;
        case Route::F1_Gas_Picture: F1_Widget_Mouse_Down(6, mouse); return true;
        // The cylinder and master labels act on the left button alone, but they consume the other
        // buttons too, so a right click here does not reach the widget below.
        case Route::F1_Cylinder_Label:
            if (mouse->button() == Qt::LeftButton)
                GEN_Gas_Label_Click(watched->property(Cylinder_Property).toInt());
            return true;
        case Route::F1_Master_Label:
            if (mouse->button() == Qt::LeftButton)
                GEN_Gas_Master_Toggle();
            return true;
        }
        return false;
    }
};

Injector_Mouse_Filter *Mouse_Filter()
{
    // The filter belongs to the form and dies with it. The QPointer then turns null, and the next
    // call makes a new filter for the new form instead of using a dangling one.
    static QPointer<Injector_Mouse_Filter> filter;
    if (!filter)
        filter = new Injector_Mouse_Filter(Form_Orvix);
    return filter;
}

void Route_Mouse(QWidget *control, Route route, int cylinder = 0)
{
    // Null is accepted because callers pass pictures straight from the box builders, which may
    // have made none.
    if (!control)
        return;
    control->setProperty(Route_Property, int(route));
    control->setProperty(Cylinder_Property, cylinder);
    control->installEventFilter(Mouse_Filter());
}

// ---- Small helpers --------------------------------------------------------------------------------

QColor Item_Colour(Color_Item_Id item)
{
    return TColor_To_QColor(Color_Get(item));
}

void Font_Colour(QWidget *w, int size, const QColor &colour)
{
    // A size of 0 or less leaves the font as it is. That matters for Injector_Widgets_Recolor,
    // which passes pointSize() back in: Qt returns -1 there for a font sized in pixels.
    if (size > 0) {
        QFont font = w->font();
        font.setPointSize(size);
        w->setFont(font);
    }
    QPalette palette = w->palette();
    // Labels draw with WindowText and buttons with ButtonText; setting both roles lets one helper
    // serve both kinds of control.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    w->setPalette(palette);
}

QLabel *Row_Label(QWidget *parent, const QString &name, const QRect &design, int background_item, Color_Item_Id font_item)
{
    auto *label = new QLabel(QStringLiteral("0.00"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    Font_Colour(label, 10, Item_Colour(font_item));
    // Ten points at design size, as the cylinder buttons beside them, whenever the rows are made.
    GEN_Set_Design_Font(label, label->font());
    // A background item of -1 means none. Otherwise the colour is only stored in the palette,
    // since automatic filling is switched off below; it shows once filling is switched on for the
    // label.
    if (background_item >= 0) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Item_Colour(Color_Item_Id(background_item)));
        label->setPalette(palette);
    }
    label->setAutoFillBackground(false); // transparent
    GEN_Set_Design_Rect(label, design);
    label->show();
    return label;
}

QProgressBar *Row_Gauge(QWidget *parent, const QString &name, const QRect &design, Color_Item_Id bar_item)
{
    auto *gauge = new QProgressBar(parent);
    gauge->setObjectName(name);
    gauge->setTextVisible(false);
    gauge->setRange(0, Injector_Gauge_Max);
    gauge->setValue(0);
    Injector_Gauge_Colours(gauge, Color_Get(bar_item), 0xFF00000F);
    GEN_Set_Design_Rect(gauge, design);
    gauge->show();
    return gauge;
}

// Hides the widget at once and leaves its destruction to the event loop, so an old row does not
// show through the new one and a widget whose own signal is still running is not destroyed under
// it. The pointer is cleared straight away, which lets the caller store a replacement in the same
// slot.
template <class T>
void Delete_Later(QPointer<T> &p)
{
    if (p) {
        p->hide();
        p->deleteLater();
    }
    p = nullptr;
}

// QProgressBar ignores a value outside its range and would keep the old bar, so a time beyond the
// maximum is clamped and shown as a full bar. A missing gauge is accepted.
void Set_Gauge(QProgressBar *gauge, std::int32_t value)
{
    if (gauge)
        gauge->setValue(std::clamp<std::int32_t>(value, gauge->minimum(), gauge->maximum()));
}

// Live updates call this for the rows on each pass; a label whose text has not changed is left
// alone.
void Set_Text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

bool Checked(QAbstractButton *button)
{
    return button && button->isChecked();
}

// ---- Panels of the indicator column and the page ------------------------------------------------

void Petrol_Panel_Build(TForm_Orvix &f, int n)
{
    // All eight slots are emptied, not just the first n, because the previous build may have had
    // more cylinders. This comes before the panel check, so no old row survives when the panel is
    // missing.
    for (int k = 0; k < 8; ++k) {
        Delete_Later(f.GEN_PI_Label_1[k]);
        Delete_Later(f.GEN_PI_Label_2[k]);
        Delete_Later(f.GEN_PI_Gauge[k]);
    }
    if (!f.Panel_GEN_PI)
        return;
    const QRect panel = GEN_Design_Rect(f.Panel_GEN_PI);
    const Injector_Row_Geometry g = Injector_Row_Geometry_Of(panel.height(), panel.width(), n);
    for (int k = 1; k <= n; ++k) {
        // A row is two labels and a bar with gaps of 4 between them; the bar is inset by 2 above
        // and below, so that bars of neighbouring rows do not touch.
        const int y = g.Top_Margin + (k - 1) * g.Row_Height;
        const QRect first(g.Left_Margin, y, g.Label_Width, g.Row_Height);
        const QRect second(first.x() + first.width() + 4, y, g.Label_Width, g.Row_Height);
        const QRect bar(second.x() + second.width() + 4, y + 2, g.Gauge_Width, g.Row_Height - 4);
        QLabel *l1 = Row_Label(f.Panel_GEN_PI, QStringLiteral("Label_GEN_PI_1_%1").arg(k), first, Color_Pet_Background,
                               Color_Pet_Pet);
        QLabel *l2 = Row_Label(f.Panel_GEN_PI, QStringLiteral("Label_GEN_PI_2_%1").arg(k), second, Color_Pet_Background,
                               Color_Pet_Gas);
        Route_Mouse(l1, Route::Petrol_Label);
        Route_Mouse(l2, Route::Petrol_Label);
        f.GEN_PI_Label_1[k - 1] = l1;
        f.GEN_PI_Label_2[k - 1] = l2;
        f.GEN_PI_Gauge[k - 1] = Row_Gauge(f.Panel_GEN_PI, QStringLiteral("sGauge_GEN_PI_%1").arg(k), bar,
                                          Color_Pet_ProgressBar);
    }
    Injector_Panels.Layout = g;
    // The timing display moves and resizes these bars, so their built place is kept here:
    // Injector_Timing_Bars_Update draws inside it and Injector_Gauges_Layout restores the width.
    // Reading the first gauge needs at least one row, which the rebuild ensures by returning when
    // n is 0 or less.
    Injector_Panels.Kept_Gauge_Width = g.Gauge_Width;
    Injector_Panels.Kept_Gauge_Left = GEN_Design_Rect(f.GEN_PI_Gauge[0]).x();
    Injector_Gauges_Style_1();
}

void Gas_Panel_Build(TForm_Orvix &f, int n)
{
    // As in the petrol panel, all eight slots are cleared first, so going from eight cylinders to
    // four leaves no stale buttons behind.
    for (int k = 0; k < 8; ++k) {
        Delete_Later(f.GEN_GI_Button[k]);
        Delete_Later(f.GEN_GI_Label[k]);
        Delete_Later(f.GEN_GI_Gauge[k]);
    }
    if (!f.Panel_GEN_GI)
        return;
    const QRect panel = GEN_Design_Rect(f.Panel_GEN_GI);
    const Injector_Row_Geometry g = Injector_Row_Geometry_Of(panel.height(), panel.width(), n);
    for (int k = 1; k <= n; ++k) {
        const int y = g.Top_Margin + (k - 1) * g.Row_Height;
        const QRect button_rect(g.Left_Margin, y, g.Label_Width, g.Row_Height);
        const QRect label_rect(button_rect.x() + button_rect.width() + 4, y, g.Label_Width, g.Row_Height);
        const QRect bar(label_rect.x() + label_rect.width() + 4, y + 2, g.Gauge_Width, g.Row_Height - 4);
        auto *button = new QPushButton(QString::number(k), f.Panel_GEN_GI);
        button->setObjectName(QStringLiteral("Button_GEN_GI_%1").arg(k));
        button->setCheckable(true);
        button->setChecked(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // The click handler is called without an argument; the button carries its one-based
        // cylinder number in this property.
        button->setProperty("Tag", k);
        Font_Colour(button, 10, Item_Colour(Color_Gas_Gas));
        // Ten points at design size, whenever the buttons are made: the window's scale shows them.
        GEN_Set_Design_Font(button, button->font());
        GEN_Set_Design_Rect(button, button_rect);
        QObject::connect(button, &QPushButton::clicked, button, [] { GEN_Gas_Cylinder_Click(); });
        button->show();
        f.GEN_GI_Button[k - 1] = button;
        QLabel *label = Row_Label(f.Panel_GEN_GI, QStringLiteral("Label_GEN_GI_%1").arg(k), label_rect, -1, Color_Gas_Gas);
        Route_Mouse(label, Route::Gas_Label);
        f.GEN_GI_Label[k - 1] = label;
        f.GEN_GI_Gauge[k - 1] = Row_Gauge(f.Panel_GEN_GI, QStringLiteral("sGauge_GEN_GI_%1").arg(k), bar,
                                          Color_Gas_ProgressBar);
    }
    Injector_Gauges_Style_2();
}

// The panel that holds the rows inside a group box of the page (made once).
QFrame *Page_Panel(QGroupBox *group, QPointer<QFrame> &panel, const char *name)
{
    if (!group)
        return nullptr;
    // The frame is made once per group box and reused, but its place is worked out on each call,
    // so it follows a group box whose size has changed. The margins are 16 above and 2 on the
    // other sides, and a box too small for them gives a size of 0, not a negative one.
    if (!panel) {
        panel = new QFrame(group);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameShape(QFrame::NoFrame);
    }
    const QRect box = GEN_Design_Rect(group);
    GEN_Set_Design_Rect(panel, 2, 16, std::max(box.width() - 4, 0), std::max(box.height() - 18, 0));
    panel->show();
    return panel;
}

// The first cylinder row inside a ratio or lock panel: right below the ratio box's column heads, so
// that both boxes' rows stand level under their captions; centred when the heads leave no room.
int Rows_Top(const CFG_Page_Controls &f, const QRect &panel, int n)
{
    if (f.Label_CFG_GI_Ratio_Gas) {
        // Subtracting the panel's top turns the head's position into one inside the panel.
        // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves 2 free: a head
        // at 20 with height 16 has its bottom at 35, and with the panel at 16 the rows start at
        // 22.
        const int top = GEN_Design_Rect(f.Label_CFG_GI_Ratio_Gas).bottom() + 3 - panel.top();
        if (top >= 0 && top + n * 24 <= panel.height())
            return top;
    }
    return (panel.height() - n * 24) / 2;
}

void Ratio_Panel_Build(int n)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return;
    CFG_Page_Controls &f = *pages;
    for (int k = 0; k < 8; ++k) {
        Delete_Later(f.CFG_GI_Ratio_Label[k]);
        Delete_Later(f.CFG_GI_Ratio_Combo[k]);
    }
    QFrame *panel = Page_Panel(pages->GroupBox_CFG_GI_Ratio, f.Panel_CFG_GI_Ratio, "Panel_CFG_GI_Ratio");
    if (!panel)
        return;
    const QRect p = GEN_Design_Rect(panel);
    const int h = 24, t = Rows_Top(*pages, p, n);
    // The 24 are three margins of 8: left, between label and list, and right. A panel 200 wide
    // gives a label of 70 and a list of 106, and 8 + 70 + 8 + 106 + 8 is 200 again.
    const int label_width = p.width() * 35 / 100, combo_width = p.width() - label_width - 24;
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items << QString::number(i);
    for (int k = 1; k <= n; ++k) {
        const int y = t + (k - 1) * h;
        auto *label = new QLabel(QString::number(k), panel);
        label->setObjectName(QStringLiteral("Label_CFG_GI_Ratio_%1").arg(k));
        label->setAlignment(Qt::AlignCenter);
        GEN_Set_Design_Rect(label, 8, y, label_width, h);
        label->show();
        auto *combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("ComboBox_CFG_GI_Ratio_%1").arg(k));
        combo->setCursor(Qt::PointingHandCursor);
        combo->setProperty("Tag", k);
        combo->addItems(items);
        // Each cylinder starts out paired with itself. The index is set before the signal is
        // connected, because currentIndexChanged also fires for changes made in code and would
        // otherwise store this starting value in the configuration.
        combo->setCurrentIndex(k - 1);
        GEN_Set_Design_Rect(combo, 8 + label_width + 8, y, combo_width, h);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [k] { GI_Ratio_Store(k); });
        combo->show();
        f.CFG_GI_Ratio_Label[k - 1] = label;
        f.CFG_GI_Ratio_Combo[k - 1] = combo;
    }
    // These run after the loop because they need the lists of all rows in their slots.
    GI_Ratios_Enable();
    GI_Ratios_Show();
}

void Lock_Panel_Build(int n)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return;
    CFG_Page_Controls &f = *pages;
    for (int k = 0; k < 8; ++k) {
        Delete_Later(f.CFG_GI_Block_Box[k]);
        Delete_Later(f.CFG_GI_Block_Label[k]);
    }
    QFrame *panel = Page_Panel(pages->GroupBox_CFG_GI_Block, f.Panel_CFG_GI_Block, "Panel_CFG_GI_Block");
    if (!panel)
        return;
    const QRect p = GEN_Design_Rect(panel);
    const int h = 24, t = Rows_Top(*pages, p, n);
    // The width is split into two equal columns after 24 of margins, and the box is centred in the
    // first. A panel 200 wide gives columns of 88, a box at 43 and its label from 68.
    const int lw = (p.width() - 24) * 50 / 100;
    // Without this firmware level the rows are still built and shown, but box and label are
    // disabled.
    const bool enabled = FW_Level_72();
    for (int k = 1; k <= n; ++k) {
        const int y = t + (k - 1) * h;
        const int box_left = (lw - 17) / 2 + 8;
        auto *box = new QCheckBox(panel);
        box->setObjectName(QStringLiteral("CheckBox_CFG_GI_Block_%1").arg(k));
        box->setCursor(Qt::PointingHandCursor);
        box->setProperty("Tag", k);
        GEN_Set_Design_Rect(box, box_left, y, 17, h);
        box->setEnabled(enabled);
        // clicked comes from the user's action and not from setChecked, so showing the stored
        // locks does not write them back.
        QObject::connect(box, &QCheckBox::clicked, box, [k] { GI_Lock_Store(k); });
        box->show();
        auto *label = new QLabel(QString::number(k), panel);
        label->setObjectName(QStringLiteral("Label_CFG_GI_Block_%1").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("Tag", k);
        GEN_Set_Design_Rect(label, box_left + 17 + 8, y, lw, h);
        label->setEnabled(enabled);
        label->show();
        f.CFG_GI_Block_Box[k - 1] = box;
        f.CFG_GI_Block_Label[k - 1] = label;
    }
    GI_Lock_Show();
}

// ---- Interactive-view widgets ---------------------------------------------------------------------

// The shared box properties of the view, kept while our boxes borrow them.
class Box_Properties_Scope
{
public:
    // The builders below overwrite the shared box for each widget they make. The scope takes a
    // full copy and puts it back on leaving, early returns included, so the design's own values
    // are not lost.
    Box_Properties_Scope() : Saved(F1_View.Design.Box) {}
    ~Box_Properties_Scope() { F1_View.Design.Box = Saved; }

private:
    F1_Design_Page_Class Saved;
};

void Box_Set(int top, int left, int width, int height, const QString &picture, TColor font, TColor ground,
             int frame = 1, int maximum = 0)
{
    F1_Design_Page_Class &box = F1_View.Design.Box;
    // Starting from a fresh object keeps settings of the previous box, such as its gauge maximum,
    // from leaking into the next one. Positions are relative to the parent that the widget is then
    // created in.
    box = F1_Design_Page_Class{};
    box.Top = top;
    box.Left = left;
    box.Width = width;
    box.Height = height;
    box.Image = picture;
    box.Color_Font = font;
    box.Color_Ground = ground;
    box.Frame = frame;
    box.Transparent = true;
    box.Data_GEN = maximum;
}

bool Picture_File_Exists(const QString &name)
{
    return QFileInfo(Config_F1_Dir + name).isFile();
}

// The face of a data box without its picture file: a dark display for the bright digits.
constexpr QRgb Data_Face = qRgb(0x26, 0x32, 0x38);

enum class Fallback { None, Data_Face, Art };

// A data box gets its dark face only where a row is high enough to read its digits; thinner rows
// leave the widget's picture to show through.
constexpr int Readable_Row_Height = 14;
Fallback Data_Fallback(int row_height)
{
    return row_height >= Readable_Row_Height ? Fallback::Data_Face : Fallback::None;
}

// A box: its panel and picture; without the picture file, our own drawing, a dark data face, or
// nothing (the widget's picture shows through).
Injector_F1_Box New_Box(QWidget *parent, Fallback fallback, F1_Art art = F1_Art::Button_Up)
{
    // Box_Set has to run before this call: panel and picture are both made from the shared box as
    // it stands, and the picture name is read from there too.
    Injector_F1_Box b;
    b.Panel = F1_New_Panel(parent, 0);
    const QString picture = F1_View.Design.Box.Image;
    b.Image = F1_New_Image(b.Panel, 0);
    if (b.Image && !Picture_File_Exists(picture)) {
        switch (fallback) {
        case Fallback::Art: b.Image->setPixmap(QPixmap::fromImage(F1_Art_Draw(art, b.Image->size()))); break;
        case Fallback::Data_Face: {
            // The size is kept at 1 x 1 or more, because a QImage with a zero side is null and
            // could not be filled.
            QImage face(std::max(b.Image->width(), 1), std::max(b.Image->height(), 1), QImage::Format_RGB32);
            face.fill(Data_Face);
            b.Image->setPixmap(QPixmap::fromImage(face));
            break;
        }
        case Fallback::None: b.Image->hide(); break;
        }
    }
    return b;
}

QLabel *New_Value_Label(QFrame *panel, int sample_item)
{
    QLabel *label = F1_New_Label(panel, 0);
    if (!label)
        return nullptr;
    // The font is fitted to a sample text and not to the first value, so that later readings of
    // that length fit without a new fitting on each update. Items without a sample are fitted to
    // 0.00.
    QString sample;
    if (!F1_Sample_Text(sample_item, sample))
        sample = QStringLiteral("0.00");
    Label_Font_Fit(6, sample, label);
    label->setText(QStringLiteral("0.00"));
    return label;
}

int Percent(int value, int percent)
{
    return value * percent / 100;
}

// The place of a petrol row's gauge box: top 5, two right of the second data box, 17 % wide.
QRect F1_Petrol_Gauge_Box_Rect(const Injector_F1_Petrol_Row &row)
{
    // Worked out from the real panels, so it serves both the build and the return from the timing
    // display. The second data box must exist first. A row 300 wide and 30 high, with that box at
    // 54 and 51 wide, gives left 107, width 51 and height 20.
    if (!row.Row.Panel || !row.Data_2.Panel)
        return {};
    const int r = row.Row.Panel->height();
    const QRect d2 = row.Data_2.Panel->geometry();
    return {d2.x() + d2.width() + 2, 5, Percent(row.Row.Panel->width(), 17), std::max(r - 10, 1)};
}

int F1_Row_Height(QWidget *widget, int n)
{
    // Two units per row are set aside for the gaps, so n must not be 0. A widget 100 high with
    // four rows gives 23 per row; F1_Row_Rect then starts them at 1, 26, 51 and 76, and the last
    // ends at 99.
    return (widget->height() - 2 * n) / n;
}

QRect F1_Row_Rect(QWidget *widget, int n, int k)
{
    const int r = F1_Row_Height(widget, n);
    return {1, r * (k - 1) + 2 * k - 1, widget->width() - 2, r};
}

void Master_Widget_Free(TForm_Orvix &f)
{
    // Only the panel is deleted, as the pictures and the label are its children and go with it;
    // their pointers are just cleared.
    Delete_Later(f.Panel_Gen_F1_Gas_Master);
    f.Image_Gen_F1_Gas_Master_Down = nullptr;
    f.Image_Gen_F1_Gas_Master_Up = nullptr;
    f.Label_Gen_F1_Gas_Master = nullptr;
}

// "*" above the column of cylinder buttons of the gas widget.
void Master_Widget_Build(TForm_Orvix &f, QWidget *gas_widget)
{
    Master_Widget_Free(f);
    // The master button is placed by the first row's button, so the gas rows have to be built
    // before this runs. Without that row no master button is made.
    const Injector_F1_Gas_Row &first = f.F1_Gas_Rows[0];
    if (!f.Panel_GEN || !gas_widget || !first.Button_Box || !first.Row.Panel)
        return;
    F1_Read_Widget_Place(gas_widget);
    // The place is copied out because Box_Set reuses the same shared box a few lines further down.
    const F1_Design_Page_Class widget = F1_View.Design.Box;
    const QRect button = first.Button_Box->geometry();
    // The button's position inside the widget is measured on the live panels, so it is converted
    // to design units before it is added to the widget's own design position.
    const int left = widget.Left + F1_Design_X(first.Row.Panel->x() + button.x()) + 1;
    const int height = Real_To_Int(20 * F1_Scale_Factors.Y);
    // Sets the button on the widget's upper edge, overlapping it by 2.
    const int top = widget.Top - height + 2;
    Box_Set(top, left, F1_Design_X(button.width()), height, QStringLiteral("F1_Btn_Down.jpg"), clBlack,
            F1_View.Design.Creator.Panel_Color);
    Injector_F1_Box down = New_Box(f.Panel_GEN, Fallback::Art, F1_Art::Button_Down);
    if (!down.Panel)
        return;
    f.Panel_Gen_F1_Gas_Master = down.Panel;
    down.Panel->setObjectName(QStringLiteral("Panel_Gen_F1_Gas_Master"));
    F1_Fit_Image(down.Image, down.Panel, 2);
    f.Image_Gen_F1_Gas_Master_Down = down.Image;
    // Only the picture name changes, so the second picture takes over the place of the first. Made
    // later, it lies on top of it.
    F1_View.Design.Box.Image = QStringLiteral("F1_Btn_Up.jpg");
    QLabel *up = F1_New_Image(down.Panel, 0);
    if (up && !Picture_File_Exists(QStringLiteral("F1_Btn_Up.jpg")))
        up->setPixmap(QPixmap::fromImage(F1_Art_Draw(F1_Art::Button_Up, up->size())));
    F1_Fit_Image(up, down.Panel, 2);
    f.Image_Gen_F1_Gas_Master_Up = up;
    QLabel *label = F1_New_Label(down.Panel, 0);
    if (label) {
        label->setText(QStringLiteral("*"));
        label->setCursor(Qt::PointingHandCursor);
        // The label is raised above both pictures so that it receives the press whichever of them
        // is shown.
        label->raise();
        Route_Mouse(label, Route::F1_Master_Label);
    }
    f.Label_Gen_F1_Gas_Master = label;
    // Above the pictures, but under the design's drawn lines, which it would otherwise cut.
    down.Panel->raise();
    const auto &draw = F1_View.Controls[std::size_t(F1_Kind_Index(F1_Box_Kind::Draw))];
    for (const F1_Box_Controls &box : draw)
        if (box.Panel && box.Panel->parentWidget() == f.Panel_GEN) {
            down.Panel->stackUnder(box.Panel);
            break;
        }
    Gas_Buttons_Visibility_Refresh();
}

} // namespace

// ---- Geometry --------------------------------------------------------------------------------------

Injector_Row_Geometry Injector_Row_Geometry_Of(int height, int width, int n)
{
    Injector_Row_Geometry g;
    // No cylinders gives the default geometry and avoids a division by zero.
    if (n <= 0)
        return g;
    // A panel 204 high and 200 wide with four rows gives row height 50, top margin 2, labels of
    // 48, a bar of 88 and left margin 4. Labels, bar and the two gaps of 4 take 192, which leaves
    // 4 on the right as well.
    g.Row_Height = (height - 4) / n;
    g.Top_Margin = (height - n * g.Row_Height) / 2;
    g.Label_Width = width * 24 / 100;
    g.Gauge_Width = width - 2 * g.Label_Width - 16;
    g.Left_Margin = (width - 2 * g.Label_Width - g.Gauge_Width - 8) / 2;
    return g;
}

std::array<std::optional<Injector_Timing_Bar>, 8> Injector_Timing_Bars(int left, int width, std::int32_t cycle,
                                                                       const std::int32_t duration[9],
                                                                       const std::int32_t offset[9], int cylinders)
{
    std::array<std::optional<Injector_Timing_Bar>, 8> bars;
    // The cycle is spread over the width less 10. With width 210 and cycle 100000 the scale is
    // 0.002, so an offset of 50000 starts 100 right of left and a duration of 5000 is 10 wide.
    // Without a cycle the scale is 0, and the bars stand at left with the least width of 5.
    const double scale = cycle > 0 ? double(width - 10) / double(cycle) : 0.0;
    const auto narrow = [](int w) { return w <= 5 ? 5 : w; };
    for (int c = 1; c <= 8; ++c) {
        // Bars 1 and 2 are given for any count, 3 to 6 when the engine has that cylinder, and 7
        // and 8 only with eight cylinders. The others stay empty, and the caller leaves their
        // gauges where they are.
        bool follows = c <= 2;
        if (c >= 3 && c <= 6)
            follows = cylinders > c - 1;
        if (c >= 7)
            follows = cylinders == 8;
        if (!follows)
            continue;
        Injector_Timing_Bar bar;
        // Cylinder 1 is the origin of the picture and takes no offset. The caller passes the
        // timing array whose element 1 is the cycle itself, so reading it as an offset would put
        // the first bar at the far end.
        bar.Left = c == 1 ? left : Real_To_Int(offset[c] * scale) + left;
        bar.Width = narrow(Real_To_Int(duration[c] * scale));
        bars[std::size_t(c - 1)] = bar;
    }
    return bars;
}

// ---- Rebuild and free ------------------------------------------------------------------------------

void Config_Editor_Implementation::Injector_Panels_Rebuild()
{
    TForm_Orvix *f = Form_Orvix;
    // The row arrays have eight slots, so a larger configured count is cut to 8. A count of 0
    // returns without touching the rows that exist.
    const int n = std::min<int>(Config_Object.Inject_Num, 8);
    if (!f || n <= 0)
        return;
    // Set before the view's rows are built, since those builders take their number of rows from
    // here and not from an argument.
    Injector_Panels.Injector_Panel_Count = n;
    Petrol_Panel_Build(*f, n);
    Gas_Panel_Build(*f, n);
    Ratio_Panel_Build(n);
    Lock_Panel_Build(n);
    // The presence flags count from 0 and F1_Widget_Panel from 1: flag 1 goes with panel 2 for
    // petrol, flag 0 with panel 1 for gas.
    if (F1_View.Design.F1_Widget_Present[1])
        F1_Petrol_Injectors_Build();
    if (F1_View.Design.F1_Widget_Present[0])
        F1_Gas_Injectors_Build();
    Injector_Type_Preview_Install();
}

void Injector_Panels_Rebuild() { Config_Editor_Implementation::Instance().Injector_Panels_Rebuild(); }

void Injector_Page_Panels_Build()
{
    // Makes the rows of the configuration page alone. The stored count and the rows of the column
    // and the view are left as they are.
    const int n = std::min<int>(Config_Object.Inject_Num, 8);
    if (!Form_Orvix || n <= 0)
        return;
    Ratio_Panel_Build(n);
    Lock_Panel_Build(n);
    Injector_Type_Preview_Install();
}

void Config_Editor_Implementation::Injector_Panels_Free()
{
    // Cleared first, and even without a form: the live update and the timing bars return at once
    // on a count of 0.
    Injector_Panels.Injector_Panel_Count = 0;
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    for (int k = 0; k < 8; ++k) {
        Delete_Later(f->GEN_PI_Label_1[k]);
        Delete_Later(f->GEN_PI_Label_2[k]);
        Delete_Later(f->GEN_PI_Gauge[k]);
        Delete_Later(f->GEN_GI_Button[k]);
        Delete_Later(f->GEN_GI_Label[k]);
        Delete_Later(f->GEN_GI_Gauge[k]);
    }
    // The configuration page is freed only if it exists; the view's rows are freed afterwards in
    // either case.
    if (CFG_Page_Controls *pages = CFG_Pages())
        for (int k = 0; k < 8; ++k) {
            Delete_Later(pages->CFG_GI_Ratio_Label[k]);
            Delete_Later(pages->CFG_GI_Ratio_Combo[k]);
            Delete_Later(pages->CFG_GI_Block_Box[k]);
            Delete_Later(pages->CFG_GI_Block_Label[k]);
        }
    F1_Petrol_Injectors_Free();
    F1_Gas_Injectors_Free();
}

void Injector_Panels_Free() { Config_Editor_Implementation::Instance().Injector_Panels_Free(); }

void Config_Editor_Implementation::F1_Petrol_Injectors_Free()
{
    if (!Form_Orvix)
        return;
    for (Injector_F1_Petrol_Row &row : Form_Orvix->F1_Petrol_Rows) {
        // The boxes, labels and gauge of a row are children of its panel and are deleted with it.
        // Assigning an empty row then drops the remaining pointers to them.
        Delete_Later(row.Row.Panel);
        row = Injector_F1_Petrol_Row{};
    }
}

void F1_Petrol_Injectors_Free() { Config_Editor_Implementation::Instance().F1_Petrol_Injectors_Free(); }

void Config_Editor_Implementation::F1_Gas_Injectors_Free()
{
    if (!Form_Orvix)
        return;
    for (Injector_F1_Gas_Row &row : Form_Orvix->F1_Gas_Rows) {
        Delete_Later(row.Row.Panel);
        row = Injector_F1_Gas_Row{};
    }
    // The master button stands on another panel than the rows, so it is not deleted with them and
    // needs its own step.
    Master_Widget_Free(*Form_Orvix);
}

void F1_Gas_Injectors_Free() { Config_Editor_Implementation::Instance().F1_Gas_Injectors_Free(); }

void Config_Editor_Implementation::F1_Petrol_Injectors_Build()
{
    TForm_Orvix *f = Form_Orvix;
    const int n = Injector_Panels.Injector_Panel_Count;
    QWidget *widget = F1_Widget_Panel(2);
    // The old rows go before the checks, so a widget that is missing or too low for its rows ends
    // up empty and not with outdated ones.
    F1_Petrol_Injectors_Free();
    if (!f || !widget || n <= 0 || F1_Row_Height(widget, n) < 1)
        return;
    Box_Properties_Scope scope;
    for (int k = 1; k <= n; ++k) {
        Injector_F1_Petrol_Row &row = f->F1_Petrol_Rows[std::size_t(k - 1)];
        const QRect place = F1_Row_Rect(widget, n, k);
        const int r = place.height();
        Box_Set(place.y(), place.x(), place.width(), r, QStringLiteral("F1_Petrol_Injectors.jpg"), clBlack,
                F1_View.Design.Creator.Panel_Color);
        row.Row = New_Box(widget, Fallback::None);
        // A row whose panel could not be made stays empty. The live update passes its null
        // pointers on to helpers that accept them.
        if (!row.Row.Panel)
            continue;
        Route_Mouse(row.Row.Image, Route::F1_Petrol_Picture);
        const int data_width = Percent(place.width(), 17);
        // From here on the places are relative to the row's panel, no longer to the widget.
        Box_Set(1, 1, data_width, std::max(r - 2, 1), QStringLiteral("F1_Data_Background.jpg"), RGB(248, 195, 0),
                clBlack);
        row.Data_1 = New_Box(row.Row.Panel, Data_Fallback(r));
        row.Data_1.Label = New_Value_Label(row.Data_1.Panel, 3);
        Box_Set(1, 1 + data_width + 2, data_width, std::max(r - 2, 1), QStringLiteral("F1_Data_Background.jpg"),
                RGB(184, 219, 124), clBlack);
        row.Data_2 = New_Box(row.Row.Panel, Data_Fallback(r));
        row.Data_2.Label = New_Value_Label(row.Data_2.Panel, 3);
        // Depends on the second data box just made: the gauge is placed to the right of its actual
        // geometry.
        const QRect gauge = F1_Petrol_Gauge_Box_Rect(row);
        // One setting serves two widgets, the frame and the gauge inside it; the last argument is
        // the gauge's maximum.
        Box_Set(gauge.y(), gauge.x(), gauge.width(), gauge.height(), QString(), RGB(248, 195, 0), White, 1,
                Injector_Gauge_Max);
        row.Gauge_Box = F1_New_Panel(row.Row.Panel, 0);
        row.Gauge = qobject_cast<QProgressBar *>(F1_New_Gauge(row.Gauge_Box));
    }
}

void F1_Petrol_Injectors_Build() { Config_Editor_Implementation::Instance().F1_Petrol_Injectors_Build(); }

void Config_Editor_Implementation::F1_Gas_Injectors_Build()
{
    TForm_Orvix *f = Form_Orvix;
    const int n = Injector_Panels.Injector_Panel_Count;
    QWidget *widget = F1_Widget_Panel(1);
    F1_Gas_Injectors_Free();
    if (!f || !widget || n <= 0 || F1_Row_Height(widget, n) < 1)
        return;
    {
        Box_Properties_Scope scope;
        for (int k = 1; k <= n; ++k) {
            Injector_F1_Gas_Row &row = f->F1_Gas_Rows[std::size_t(k - 1)];
            const QRect place = F1_Row_Rect(widget, n, k);
            const int r = place.height();
            Box_Set(place.y(), place.x(), place.width(), r, QStringLiteral("F1_Gas_Injectors.jpg"), clBlack, Green);
            row.Row = New_Box(widget, Fallback::None);
            if (!row.Row.Panel)
                continue;
            Route_Mouse(row.Row.Image, Route::F1_Gas_Picture);
            // The columns run from left to right with gaps of 2. A row 300 wide gives a gauge at
            // 180 with width 45, data at 227 with width 51, and a button at 280 that takes the
            // remaining 18.
            const int gauge_left = Percent(place.width(), 60), gauge_width = Percent(place.width(), 15);
            Box_Set(5, gauge_left, gauge_width, std::max(r - 10, 1), QStringLiteral("F1_Data_Background.jpg"),
                    RGB(132, 194, 37), White, 1, Injector_Gauge_Max);
            row.Gauge_Box = F1_New_Panel(row.Row.Panel, 0);
            row.Gauge = qobject_cast<QProgressBar *>(F1_New_Gauge(row.Gauge_Box));
            const int data_left = gauge_left + gauge_width + 2, data_width = Percent(place.width(), 17);
            Box_Set(1, data_left, data_width, std::max(r - 2, 1), QStringLiteral("F1_Data_Background.jpg"),
                    RGB(184, 219, 124), clBlack);
            row.Data = New_Box(row.Row.Panel, Data_Fallback(r));
            row.Data.Label = New_Value_Label(row.Data.Panel, 2);
            const int button_left = data_left + data_width + 2;
            Box_Set(1, button_left, std::max(place.width() - button_left - 2, 1), std::max(r - 2, 1),
                    QStringLiteral("F1_Btn_Down.jpg"), RGB(55, 71, 79), F1_View.Design.Creator.Panel_Color, 2);
            // The button is a pair of pictures on one panel with the number label above them. The
            // second picture reuses the shared box with only its file name changed, so both share
            // one place.
            Injector_F1_Box down = New_Box(row.Row.Panel, Fallback::Art, F1_Art::Button_Down);
            row.Button_Box = down.Panel;
            row.Button_Down = down.Image;
            F1_Fit_Image(row.Button_Down, row.Button_Box, 2);
            F1_View.Design.Box.Image = QStringLiteral("F1_Btn_Up.jpg");
            row.Button_Up = F1_New_Image(row.Button_Box, 0);
            F1_Fit_Image(row.Button_Up, row.Button_Box, 2);
            if (row.Button_Up && !Picture_File_Exists(QStringLiteral("F1_Btn_Up.jpg")))
                row.Button_Up->setPixmap(QPixmap::fromImage(F1_Art_Draw(F1_Art::Button_Up, row.Button_Up->size())));
            row.Button_Label = F1_New_Label(row.Button_Box, 0);
            if (row.Button_Label) {
                row.Button_Label->setText(QString::number(k));
                row.Button_Label->setCursor(Qt::PointingHandCursor);
                row.Button_Label->raise();
                Route_Mouse(row.Button_Label, Route::F1_Cylinder_Label, k);
            }
        }
        // Called inside the scope, because it overwrites the shared box as well.
        Master_Widget_Build(*f, widget);
    }
    // Repeated here because Master_Widget_Build may return before its own call, and the new
    // cylinder buttons need the refresh either way.
    Gas_Buttons_Visibility_Refresh();
}

void F1_Gas_Injectors_Build() { Config_Editor_Implementation::Instance().F1_Gas_Injectors_Build(); }

// ---- Live update -----------------------------------------------------------------------------------

void Config_Editor_Implementation::Injector_Gauges_Update(bool preheat)
{
    TForm_Orvix *f = Form_Orvix;
    const int n = std::min(Injector_Panels.Injector_Panel_Count, 8);
    if (!f || n <= 0)
        return;
    // Every row follows each reply, whether or not the interactive view shows its master widget.
    const bool running = Page_Builders.OSC && Page_Builders.OSC->Begin_Enabled();
    const bool gas = Live.Live_Work_Mode == Gas_Mode;
    const bool acb = Calibration_Run_State().ACB_Begin_Down();
    const bool id_down = Checked(f->Button_GEN_ID);
    const TColor gas_bar = Color_Get(preheat ? Color_Gas_PreHeating : Color_Gas_ProgressBar);
    // With no samples yet the sum is returned undivided, which avoids a division by zero.
    const auto average = [](int phase) {
        const std::int32_t sum = Calibration_Data.ACB_Avg_Sum[phase];
        const std::int32_t count = Calibration_Data.ACB_Avg_Count[phase];
        return count < 1 ? sum : sum / count;
    };
    // The indicator column's rows lie under the interactive view while it shows: they are brought
    // up to date when it goes (each bar would otherwise repaint the window at once, for nothing).
    static bool last_preheat = false;
    last_preheat = preheat;
    static auto *column_refresh = new On_Screen_Refresh(+[] {
        Config_Editor_Implementation::Instance().Injector_Gauges_Update(last_preheat);
    });
    // The column counts as covered only if both of its panels lie under the view; if one is still
    // visible, the column is updated straight away.
    const bool covered = f->Panel_GEN && On_Screen(f->Panel_GEN) && Cover_Over(f->Panel_GEN_GI, f->Panel_GEN)
                         && Cover_Over(f->Panel_GEN_PI, f->Panel_GEN);
    if (covered)
        column_refresh->Due(f->Panel_GEN_GI, f->Panel_GEN); // owed until the view goes
    const bool column = !covered;
    for (int c = 1; c <= n; ++c) {
        const std::size_t k = std::size_t(c - 1);
        QLabel *gas_label = f->GEN_GI_Label[k];
        if (!gas_label)
            continue;
        const std::int32_t petrol_time = Live.Live_Petrol_Shown[c], gas_time = Live.Live_Gas_Shown[c];
        const QString petrol_text = DATA_Text_Ms_From_Us(petrol_time), gas_text = DATA_Text_Ms_From_Us(gas_time);
        const Injector_F1_Petrol_Row &pet = f->F1_Petrol_Rows[k];
        // The petrol time goes to the label of the current fuel and the other label keeps its last
        // value, so the times from petrol and gas running can be compared side by side.
        Set_Text(gas ? pet.Data_2.Label : pet.Data_1.Label, petrol_text);
        Set_Gauge(pet.Gauge, petrol_time);
        const Injector_F1_Gas_Row &row = f->F1_Gas_Rows[k];
        Set_Text(row.Data.Label, gas_text);
        Set_Gauge(row.Gauge, gas_time);
        if (row.Gauge)
            Injector_Gauge_Colours(row.Gauge, gas_bar, White);
        // The view's row above is up to date by now; only the column's part is put off.
        if (!column)
            continue;
        if (running) {
            Injector_Gauge_Colours(f->GEN_GI_Gauge[k], gas_bar, 0xFF00000F);
            Set_Text(gas_label, gas_text);
            Set_Gauge(f->GEN_GI_Gauge[k], gas_time);
        }
        // During this calibration both petrol labels show the phase averages, which are the same
        // for all rows, and the petrol gauge is left untouched.
        if (acb) {
            Set_Text(f->GEN_PI_Label_1[k], DATA_Text_Ms_From_Us(average(0)));
            Set_Text(f->GEN_PI_Label_2[k], DATA_Text_Ms_From_Us(average(1)));
        } else {
            Set_Text(gas ? f->GEN_PI_Label_2[k] : f->GEN_PI_Label_1[k], petrol_text);
            // While the button is down, a bar's place and length carry the timing, so it is filled
            // completely; a partly filled bar would look like a shorter injection.
            Set_Gauge(f->GEN_PI_Gauge[k], id_down ? Injector_Gauge_Max : petrol_time);
        }
        // Comes last so that it overrides the texts and bars set above, the averages included.
        if (!running) {
            Set_Text(gas_label, QString());
            Set_Text(f->GEN_PI_Label_1[k], QString());
            Set_Text(f->GEN_PI_Label_2[k], QString());
            Set_Gauge(f->GEN_GI_Gauge[k], 0);
            Set_Gauge(f->GEN_PI_Gauge[k], 0);
        }
    }
}

// ---- Timing bars -----------------------------------------------------------------------------------

void Config_Editor_Implementation::Injector_Timing_Bars_Update()
{
    TForm_Orvix *f = Form_Orvix;
    // In manual injection mode the petrol panel is hidden, so its bars are not moved.
    if (!f || (f->Menu_Tools_Stroke && f->Menu_Tools_Stroke->isChecked()))
        return;
    const int n = std::min(Injector_Panels.Injector_Panel_Count, 8);
    if (n <= 0)
        return;
    // Element 1 of the timing array is the length of the cycle; the elements from 2 on are the
    // offsets of the other cylinders.
    const std::int32_t cycle = Live.Live_Timing[1];
    const auto bars = Injector_Timing_Bars(Injector_Panels.Kept_Gauge_Left, Injector_Panels.Kept_Gauge_Width, cycle,
                                           Live.Live_Petrol_Inject, Live.Live_Timing, Config_Object.Inject_Num);
    for (int c = 1; c <= n; ++c) {
        const auto &bar = bars[std::size_t(c - 1)];
        QProgressBar *gauge = f->GEN_PI_Gauge[std::size_t(c - 1)];
        if (!bar || !gauge)
            continue;
        // Only the horizontal place and the width change; row and height are read back from the
        // gauge.
        const QRect design = GEN_Design_Rect(gauge);
        GEN_Set_Design_Rect(gauge, bar->Left, design.y(), bar->Width, design.height());
    }
    if (!Settings.F1_Design)
        return;
    if (QWidget *widget = F1_Widget_Panel(2)) {
        // Starting at 5 with 10 taken off the width leaves a margin of 5 on both sides of the
        // widget for a full cycle.
        const auto view = Injector_Timing_Bars(5, widget->width(), cycle, Live.Live_Petrol_Inject, Live.Live_Timing,
                                               Config_Object.Inject_Num);
        for (int c = 1; c <= n; ++c) {
            const auto &bar = view[std::size_t(c - 1)];
            const Injector_F1_Petrol_Row &row = f->F1_Petrol_Rows[std::size_t(c - 1)];
            if (!bar || !row.Gauge_Box)
                continue;
            // The bar runs over the whole row: it leaves its box for the row's width.
            row.Gauge_Box->raise();
            row.Gauge_Box->setGeometry(bar->Left, row.Gauge_Box->y(), bar->Width, row.Gauge_Box->height());
            // The gauge is a child of the box and does not grow with it, so it is resized to fill
            // the box.
            if (row.Gauge)
                row.Gauge->setGeometry(0, 0, bar->Width, row.Gauge_Box->height());
        }
    }
}

void Injector_Timing_Bars_Update() { Config_Editor_Implementation::Instance().Injector_Timing_Bars_Update(); }

// Undoes the timing display. The left edge is taken from the second label plus 4, as when the row
// was built, and the width from the kept value, since the gauge's own geometry has been
// overwritten.
void Injector_Gauges_Layout()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    for (int k = 0; k < 8; ++k) {
        QProgressBar *gauge = f->GEN_PI_Gauge[std::size_t(k)];
        QLabel *second = f->GEN_PI_Label_2[std::size_t(k)];
        if (!gauge || !second)
            continue;
        const QRect label = GEN_Design_Rect(second);
        const QRect design = GEN_Design_Rect(gauge);
        GEN_Set_Design_Rect(gauge, label.x() + label.width() + 4, design.y(), Injector_Panels.Kept_Gauge_Width,
                            design.height());
        const Injector_F1_Petrol_Row &row = f->F1_Petrol_Rows[std::size_t(k)];
        if (row.Gauge_Box) {
            // The data boxes have not moved, so the rectangle used at build time can be worked out
            // again from them.
            row.Gauge_Box->setGeometry(F1_Petrol_Gauge_Box_Rect(row));
            F1_Fit_Gauge(row.Gauge, row.Gauge_Box, 1);
        }
    }
}

// "D": released, the bars go back; the view's two pictures follow it.
void Config_Editor_Implementation::Button_GEN_IDClick()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    if (!Checked(f->Button_GEN_ID))
        Injector_Gauges_Layout();
    // The interactive view's "D" pictures follow the button.
    F1_Buttons_Show_State();
}

void Config_Editor_Implementation::Injector_Widgets_Recolor()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    for (int k = 0; k < 8; ++k) {
        // Only colours change: passing the current point size back in keeps fonts that were set
        // for the scaled window.
        if (QLabel *l = f->GEN_PI_Label_1[std::size_t(k)])
            Font_Colour(l, l->font().pointSize(), Item_Colour(Color_Pet_Pet));
        if (QLabel *l = f->GEN_PI_Label_2[std::size_t(k)])
            Font_Colour(l, l->font().pointSize(), Item_Colour(Color_Pet_Gas));
        if (QLabel *l = f->GEN_GI_Label[std::size_t(k)])
            Font_Colour(l, l->font().pointSize(), Item_Colour(Color_Gas_Gas));
        if (QPushButton *b = f->GEN_GI_Button[std::size_t(k)])
            Font_Colour(b, b->font().pointSize(), Item_Colour(Color_Gas_Gas));
        Injector_Gauge_Colours(f->GEN_PI_Gauge[std::size_t(k)], Color_Get(Color_Pet_ProgressBar), 0xFF00000F);
        // This sets the normal gas colour even during preheating; the live update sets the preheat
        // colour again on its next pass over the visible rows.
        Injector_Gauge_Colours(f->GEN_GI_Gauge[std::size_t(k)], Color_Get(Color_Gas_ProgressBar), 0xFF00000F);
    }
    Injector_Type_Preview_Install();
}

// ---- Averaging labels ------------------------------------------------------------------------------

namespace {

QLabel *IRC_Label(int row, int cylinder)
{
    // Rows and cylinders count from 1 here. Anything out of range gives null, which the callers
    // treat as a label that is not there.
    if (!Form_Orvix || cylinder < 1 || cylinder > 8 || (row != 1 && row != 2))
        return nullptr;
    const std::size_t k = std::size_t(cylinder - 1);
    return row == 1 ? Form_Orvix->GEN_PI_Label_1[k].data() : Form_Orvix->GEN_PI_Label_2[k].data();
}

} // namespace

// The labels of the averaging correction: row 1 the first petrol labels, row 2 the second.
QString Config_Editor_Implementation::IRC_Label_Text(int row, int cylinder)
{
    const QLabel *label = IRC_Label(row, cylinder);
    return label ? label->text() : QString();
}

void Config_Editor_Implementation::IRC_Label_Set_Text(int row, int cylinder, const QString &text)
{
    Set_Text(IRC_Label(row, cylinder), text);
}

void Config_Editor_Implementation::IRC_Labels_Transparent()
{
    for (int row = 1; row <= 2; ++row)
        for (int c = 1; c <= 8; ++c)
            if (QLabel *label = IRC_Label(row, c))
                label->setAutoFillBackground(false);
}

// ---- Manual injection ------------------------------------------------------------------------------

// Manual injection mode: shows or hides its panel after Menu_Tools_Stroke.
void Config_Editor_Implementation::Inject_Set_Panel_Build()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->Menu_Tools_Stroke)
        return;
    const bool on = f->Menu_Tools_Stroke->isChecked();
    QFrame *panel = f->Panel_GEN_Inject_Set;
    QLabel *label = f->Label_GEN_Inject_Set;
    if (on) {
        // The gas buttons are enabled in this mode whether or not the engine runs; on leaving,
        // they are disabled again unless it does.
        Gas_Buttons_Enable(true);
        // The call is a toggle, so it is made only while the extended state is on; otherwise it
        // would switch that state on.
        if (Settings.GEN_Extended)
            Menu_Toggle_Extended(f);
        if (label) {
            if (!Settings.Skin_On) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, Qt::white);
                label->setPalette(palette);
            }
            label->setText(LNG_Text(QStringLiteral("Panel_GEN_Inject_Set")));
            QFont font = label->font();
            font.setFamily(Settings.Font_Name);
            font.setBold(true);
            // With the interactive view the caption is a single line of 10 points at the panel's
            // lower edge, as high as the info panel less 4. Without it, the caption fills the
            // panel in 24 points and wraps.
            if (panel && Settings.F1_Design && f->Panel_GEN_Info) {
                const QRect info = GEN_Design_Rect(f->Panel_GEN_Info);
                const QRect p = GEN_Design_Rect(panel);
                const int height = std::max(info.height() - 4, 1);
                font.setPointSize(10);
                // A design size: the caption is made when the mode is switched on, often on a scaled window.
                GEN_Set_Design_Font(label, font);
                label->setWordWrap(false);
                GEN_Set_Design_Rect(label, 2, p.height() - height - 2, std::max(info.width() - 4, 1), height);
            } else if (panel) {
                const QRect p = GEN_Design_Rect(panel);
                font.setPointSize(24);
                GEN_Set_Design_Font(label, font);
                label->setWordWrap(true);
                GEN_Set_Design_Rect(label, 8, 8, std::max(p.width() - 16, 1), std::max(p.height() - 16, 1));
            }
        }
        if (panel && f->Panel_GEN_Ind) {
            const QRect p = GEN_Design_Rect(panel);
            const QRect column = GEN_Design_Rect(f->Panel_GEN_Ind);
            // The panel starts at the left edge or right of the indicator column, depending on the
            // side the column is set to.
            GEN_Set_Design_Rect(panel, Settings.IND_Location ? 0 : column.x() + column.width(), p.y(), p.width(),
                                p.height());
        }
    } else {
        // The buttons are released before they may be disabled, so none stays pressed after the
        // mode ends.
        Gas_Buttons_Set_Down(false);
        if (!(Live.Status_Flags & 0x80)) // the engine is not running
            Gas_Buttons_Enable(false);
    }
    if (panel) {
        panel->setVisible(on);
        if (on)
            panel->raise();
    }
    // The status button, the view menu and two panels are the reverse of the mode, so the same
    // lines serve switching on and off.
    if (f->Button_GEN_Status)
        f->Button_GEN_Status->setEnabled(!on);
    if (f->Panel_GEN_PB)
        f->Panel_GEN_PB->setVisible(!on);
    if (f->Panel_GEN_PI)
        f->Panel_GEN_PI->setVisible(!on);
    if (f->Menu_View)
        f->Menu_View->setEnabled(!on);
}

// ---- Type picture ----------------------------------------------------------------------------------

namespace {

QComboBox *Type_Combo()
{
    // The type list where the pages are built (they are not built for it).
    return CFG_Pages_Built() ? CFG_Field_List(&Config_Class::Inject_Type) : nullptr;
}

QList<QWidget *> Timing_Controls()
{
    // The page is asked for only while the form exists. Without it this part of the list stays
    // empty, and callers must expect an empty list.
    QList<QWidget *> controls;
    if (CFG_Page_Controls *f = Form_Orvix ? CFG_Pages() : nullptr)
        for (QWidget *w : f->Injector_Timing_Controls())
            controls << w;
    // The season temperature below them, by the field it shows.
    if (const CFG_Control_Row *season = CFG_Control_Row_Of(&Config_Class::Inject_AutoTempGas))
        if (QWidget *w = CFG_Row_Widget(*season))
            controls << w;
    return controls;
}

// The picture over the place of the timing edits (their common parent, their joint rectangle).
QLabel *Type_Picture()
{
    CFG_Page_Controls *f = CFG_Pages();
    const QList<QWidget *> edits = Timing_Controls();
    if (!f || edits.isEmpty())
        return nullptr;
    QWidget *parent = edits.first()->parentWidget();
    QRect place;
    // geometry() is relative to the parent, so a control with another parent is left out: its
    // coordinates would distort the joint rectangle.
    for (QWidget *w : edits)
        if (w->parentWidget() == parent)
            place = place.united(w->geometry());
    // When the timing edits have a new parent, the old label would sit in the wrong place, so it
    // is deleted and made again. It starts hidden; Injector_Picture_Mode shows it.
    if (!f->Image_CFG_GI_Type || f->Image_CFG_GI_Type->parentWidget() != parent) {
        delete f->Image_CFG_GI_Type.data();
        auto *image = new QLabel(parent);
        image->setObjectName(QStringLiteral("Image_CFG_GI_Type"));
        image->setAlignment(Qt::AlignCenter);
        image->hide();
        f->Image_CFG_GI_Type = image;
    }
    // Set on each call, so the picture follows the edits when the window has been scaled in
    // between.
    f->Image_CFG_GI_Type->setGeometry(place);
    return f->Image_CFG_GI_Type;
}

// The list's opening and closing (the combo has no signals of its own for them).
class Type_List_Watch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ComboBox_CFG_GI_TypeDropDown();
        else if (event->type() == QEvent::Hide)
            ComboBox_CFG_GI_TypeCloseUp();
        // The popup is only watched: its show and hide events still reach it.
        return false;
    }
};

} // namespace

void Injector_Picture_Mode(bool on)
{
    CFG_Page_Controls *f = CFG_Pages();
    if (!f)
        return;
    // Without a picture label the mode falls back to off, so the timing edits are not hidden with
    // nothing in their place.
    if (on && !f->Image_CFG_GI_Type)
        on = false;
    if (f->Image_CFG_GI_Type)
        f->Image_CFG_GI_Type->setVisible(on);
    for (QWidget *w : Timing_Controls())
        w->setVisible(!on);
    // A label made after or before the edits may lie under other controls of the same parent, so
    // it is brought to the front when shown.
    if (on)
        f->Image_CFG_GI_Type->raise();
}

// The type picture: Program_Dir/Injectors/<selected name>.jpg over the six timing edits.
void Config_Editor_Implementation::Injector_Picture_Show()
{
    QComboBox *combo = Type_Combo();
    QString name;
    if (combo && combo->view()) {
        // Taken from the list's view and not from the combo: while the list is open this is the
        // highlighted entry, so the picture changes before a type is chosen.
        const QModelIndex index = combo->view()->currentIndex();
        if (index.isValid())
            name = index.data().toString();
    }
    if (name.isEmpty()) {
        Injector_Picture_Mode(false);
        return;
    }
    const QString path = Program_Dir + QStringLiteral("/Injectors/") + name + QStringLiteral(".jpg");
    // Stays null when the file cannot be opened or decoded. That is an ordinary case, a type
    // without a picture, and the timing edits are shown instead.
    QImage image;
    if (QFile file; File_Open_Regular(path, file) == File_Read_Result::Read) {
        QImageReader reader(&file);
        // Applies the orientation stored in the image file; without it a turned photo would appear
        // on its side.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    // The label is placed only once an image has been read, and its size is needed for the scaling
    // below.
    QLabel *picture = image.isNull() ? nullptr : Type_Picture();
    if (!picture) {
        Injector_Picture_Mode(false);
        return;
    }
    picture->setPixmap(QPixmap::fromImage(image).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Injector_Picture_Mode(true);
}

// Pairs with ComboBox_CFG_GI_TypeCloseUp: Type_List_Watch calls one when the list appears and the
// other when it disappears, so the hook is held only while the list is open.
void ComboBox_CFG_GI_TypeDropDown()
{
    GEN_GI_Type_List_Hook(Type_Combo());
}

void ComboBox_CFG_GI_TypeCloseUp()
{
    GEN_GI_Type_List_Unhook(Type_Combo());
    // Closing the list brings the timing edits back, whether a type was chosen or not.
    Injector_Picture_Mode(false);
}

void Injector_Type_Preview_Install()
{
    QComboBox *combo = Type_Combo();
    // The property marks a combo that already has its watch. The rebuild and recolour routines
    // call this repeatedly, and a second filter would run the open and close handlers twice. A
    // newly made combo lacks the mark and gets its own.
    if (!combo || !combo->view() || combo->property("Injector_Preview").toBool())
        return;
    combo->setProperty("Injector_Preview", true);
    // The list sits in a popup window of its own, and that window receives the show and hide
    // events. The watch is a child of the combo and is deleted with it.
    QWidget *popup = combo->view()->window();
    popup->installEventFilter(new Type_List_Watch(combo));
}
