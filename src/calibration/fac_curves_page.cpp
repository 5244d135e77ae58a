#include "calibration/fac_curves_page.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/fac_curves.h"
#include "calibration/fac_numeric.h"
#include "core/globals.h"
#include "core_ui/on_screen_refresh.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "link/calibration_data.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

FAC_Page_Controls FAC_Page;

namespace {

bool Page_Exists() { return FAC_Diagram_Page().Image_FAC; }
bool Extra_On() { return Config_Object.CFG_PI_Extra_ON; }

const char *const Box_Names[6] = {"", "CheckBox_CFG_Fac_DD_DiffPress", "CheckBox_CFG_Fac_DD_TempGas",
                                  "CheckBox_CFG_Fac_DD_Power", "CheckBox_CFG_Fac_DD_Vacuum", "CheckBox_CFG_Fac_DD_TempVap"};
const char *const Label_Names[6] = {"", "Label_CFG_Fac_DD_DiffPress", "Label_CFG_Fac_DD_TempGas",
                                    "Label_CFG_Fac_DD_Power", "Label_CFG_Fac_DD_Vacuum", "Label_CFG_Fac_DD_TempVap"};

// A caption that toggles its check box when clicked.
class Toggle_Label : public QLabel
{
public:
    Toggle_Label(QWidget *parent, const char *name, QCheckBox *box) : QLabel(parent), Box(box)
    {
        setObjectName(QLatin1String(name));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && Box && Box->isEnabled())
            Box->click();
    }

private:
    QCheckBox *Box;
};

QCheckBox *Box(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The image's mouse events go to the page's handlers at widget positions.
class Image_Mouse : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            FAC_Mouse_Down(e->button() == Qt::RightButton, e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            FAC_Mouse_Move(e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            FAC_Mouse_Up(e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }
};

// A position of the widget at the image's design size.
QPoint Design_Point(int x, int y)
{
    const QLabel *image = FAC_Diagram_Page().Image_FAC;
    const int w = std::max(1, image->width()), h = std::max(1, image->height());
    return {x * FAC_Diagram.W0 / w, y * FAC_Diagram.H0 / h};
}

// Places a label right of and below a design point of the image, flipped near the edges.
void Place_Label(QLabel *label, QPoint design, int dx, int dy)
{
    const QLabel *image = FAC_Diagram_Page().Image_FAC;
    label->adjustSize();
    const int w = std::max(1, image->width()), h = std::max(1, image->height());
    int x = design.x() * w / FAC_Diagram.W0 + dx, y = design.y() * h / FAC_Diagram.H0 + dy;
    if (x + label->width() > w)
        x -= label->width() + 2 * dx;
    if (y + label->height() > h)
        y -= label->height() + 2 * dy;
    label->move(std::max(0, x), std::max(0, y));
    label->raise();
    label->show();
}

QLabel *Info_Label(QWidget *parent, const char *name, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setFrameShape(QFrame::Box);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

void Point_Label_Refresh()
{
    QLabel *label = FAC_Page.Label_FAC_Point;
    if (!label)
        return;
    const int c = FAC_Diagram.Current_Curve, p = FAC_Diagram.Selected_Point;
    if (p < 0 || !FAC_Diagram.Shown[size_t(c)]) {
        label->hide();
        return;
    }
    label->setText(FAC_Point_Text(c, FAC_Axis(c, p), FAC_Factor(c, p)));
    const QPoint at(FAC_Diagram.Left_Margin + FAC_X(c, FAC_Axis(c, p)), FAC_Diagram.Top_Margin + FAC_Y(FAC_Factor(c, p)));
    Place_Label(label, at, 8, 8);
}

void Hover(QPoint design)
{
    QLabel *label = FAC_Page.Label_FAC_Hover;
    if (!label)
        return;
    const QRgb pixel = FAC_Page.Image.valid(design) ? FAC_Page.Image.pixel(design) & 0xFFFFFF : 0;
    const int c = FAC_Diagram.Dragging ? FAC_Diagram.Current_Curve : FAC_Curve_At(FAC_Page.Image, design.x(), design.y(), Extra_On());
    if (c == 0 || (!FAC_Diagram.Dragging && pixel == (QColor(Qt::red).rgb() & 0xFFFFFF))) {
        label->hide();
        return;
    }
    const int p = FAC_Diagram.Dragging ? FAC_Diagram.Selected_Point : FAC_Point_At(c, design.x(), design.y());
    if (p < 0) {
        label->hide();
        return;
    }
    label->setText(FAC_Point_Text(c, FAC_Axis(c, p), FAC_Factor(c, p)));
    Place_Label(label, design, 12, 17);
}

bool Same_Curves(const std::array<FAC_Curve_Record, 6> &a, const std::array<FAC_Curve_Record, 6> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const FAC_Curve_Record &x, const FAC_Curve_Record &y) {
        return x.Axis == y.Axis && x.Correction == y.Correction;
    });
}

// Moves the held point toward a design position. Along the axis the pointer has left the press's
// pixel on it takes the value under the pointer; along the other it keeps the value it had at the
// press. The end points move only vertically. Moved along no axis it can take, the curves are the
// ones the press found.
void Drag_To(QPoint design)
{
    const int c = FAC_Diagram.Current_Curve, p = FAC_Diagram.Selected_Point;
    if (p < 0 || !FAC_Page.Before_Press)
        return;
    const FAC_Curve_Record &start = (*FAC_Page.Before_Press)[size_t(c)];
    Point_Hold::Axes moved = FAC_Page.Hold.Moved(design);
    moved.X = moved.X && p != 0 && p != 7;
    if (!moved.Any()) {
        // Back where it started: what the pointer moved goes back (a read since the press stays).
        if (FAC_Page.Moved_By_Pointer && !Same_Curves(*FAC_Page.Before_Press, Calibration_Data.FAC_Curve_Table)) {
            Calibration_Data.FAC_Curve_Table = *FAC_Page.Before_Press;
            FAC_Page.Moved_By_Pointer = false;
            FAC_Diagram_Draw();
        }
        return;
    }
    const std::int32_t axis = moved.X ? FAC_Axis_At(c, design.x()) : start.Axis[size_t(p)];
    const std::int32_t factor = moved.Y ? FAC_Factor_At(design.y()) : start.Correction[size_t(p)];
    const std::int32_t d_axis = axis - FAC_Axis(c, p), d_factor = factor - FAC_Factor(c, p);
    if ((d_axis != 0 || d_factor != 0) && FAC_Point_Move(c, p, d_axis, d_factor)) {
        FAC_Page.Moved_By_Pointer = true;
        FAC_Diagram_Draw();
    }
}

// The picked point follows the pointer while the left button holds it (Point_Hold: not before the
// desktop's drag distance; a click a pixel beside the point, or a hand that shakes, leaves it).
void Drag_Follow(int x, int y)
{
    if (!FAC_Diagram.Dragging || !FAC_Page.Hold.Follows({x, y}))
        return;
    Drag_To(Design_Point(x, y));
}

} // namespace

namespace {
void View_Apply(bool on);
}

// ---- Start-up and layout ----------------------------------------------------------------------

void FAC_Diagram_Init()
{
    if (!Page_Exists() || FAC_Page.Owner == FAC_Diagram_Page().Image_FAC)
        return;
    TForm_Orvix &f = *Form_Orvix;
    FAC_Page = FAC_Page_Controls{};
    FAC_Page.Owner = FAC_Diagram_Page().Image_FAC;
    QWidget *side = FAC_Diagram_Page().Panel_CFG_Fac_Diagram;
    FAC_Page.Curve_Boxes[1] = FAC_Diagram_Page().CheckBox_CFG_Fac_DD_DiffPress;
    FAC_Page.Curve_Labels[1] = FAC_Diagram_Page().Label_CFG_Fac_DD_DiffPress;
    for (int c = 2; c <= 5; ++c) {
        FAC_Page.Curve_Boxes[size_t(c)] = Box(side, Box_Names[c]);
        FAC_Page.Curve_Labels[size_t(c)] = new Toggle_Label(side, Label_Names[c], FAC_Page.Curve_Boxes[size_t(c)]);
    }
    // The main window's first caption is a plain label: it toggles through a filter-free click.
    FAC_Page.Label_CFG_Fac_Diagram = new Toggle_Label(side, "Label_CFG_Fac_Diagram", FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram);
    FAC_Page.Label_CFG_Fac_DD_Grid = new Toggle_Label(side, "Label_CFG_Fac_DD_Grid", FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid);
    FAC_Page.Label_CFG_Fac_DD_Support = new Toggle_Label(side, "Label_CFG_Fac_DD_Support", FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Support);
    FAC_Page.Label_CFG_Fac_Diagram->setText(LNG_Text(QStringLiteral("CheckBox_CFG_Infl_Diagram")));
    FAC_Page.Label_CFG_Fac_DD_Grid->setText(LNG_Text(QStringLiteral("Label_CLB_Grid")));
    FAC_Page.Label_CFG_Fac_DD_Support->setText(LNG_Text(QStringLiteral("Label_CFG_Support")));
    const char *const names[6] = {"", "Press_Diff", "Label_GEN_TempGas", "Label_GEN_Power", "Label_CLB_Vacuum", "Label_GEN_TempVap"};
    for (int c = 1; c <= 5; ++c) {
        QLabel *label = FAC_Page.Curve_Labels[size_t(c)];
        if (label->text().isEmpty())
            label->setText(LNG_Text(QLatin1String(names[c])));
        // Toggled, not clicked: the firmware's features tick the vaporiser curve's box by program.
        QObject::connect(FAC_Page.Curve_Boxes[size_t(c)], &QCheckBox::toggled, side, [] {
            FAC_Shown_From_Boxes();
            FAC_Diagram_Draw();
        });
    }
    // Label_CFG_Fac_DD_DiffPress is the main window's: it toggles through this filter.
    struct Click_Filter : QObject
    {
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress && FAC_Page.Curve_Boxes[1]->isEnabled())
                FAC_Page.Curve_Boxes[1]->click();
            return false;
        }
    };
    FAC_Diagram_Page().Label_CFG_Fac_DD_DiffPress->installEventFilter(new Click_Filter(FAC_Diagram_Page().Label_CFG_Fac_DD_DiffPress));

    FAC_Page.Label_FAC_Hover = Info_Label(FAC_Diagram_Page().Image_FAC, "Label_FAC_Hover", Qt::yellow);
    FAC_Page.Label_FAC_Point = Info_Label(FAC_Diagram_Page().Image_FAC, "Label_FAC_Point", QColor(0xFF, 0xB9, 0xB9));
    FAC_Diagram_Page().Image_FAC->setScaledContents(true);
    FAC_Diagram_Page().Image_FAC->setMouseTracking(true);
    FAC_Diagram_Page().Image_FAC->installEventFilter(new Image_Mouse(FAC_Diagram_Page().Image_FAC));

    FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid->setChecked(Settings.FAC_Infl_Grid);
    QObject::connect(FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid, &QCheckBox::clicked, side, [](bool checked) {
        Settings.FAC_Infl_Grid = checked;
        FAC_Diagram_Draw();
    });
    QObject::connect(FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Support, &QCheckBox::clicked, side, [](bool checked) {
        FAC_Diagram.Support_Shown = checked;
        FAC_Diagram_Draw();
    });
    // The view is sent also while changes wait for the transmit button.
    QObject::connect(FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram, &QCheckBox::clicked, side, [] {
        FAC_View_Switch();
        CFG_Param_Changed_Group(85);
    });
    // The default button serves both views (it stays on the side panel the view switch lives on).
    QObject::connect(FAC_Diagram_Page().Button_CFG_Fac_Default, &QPushButton::clicked, side, [] {
        if (!Config_Object.FAC_Diagram_ON) {
            FAC_Numeric_Default();
            return;
        }
        FAC_Shown_From_Boxes();
        FAC_Support_From_Config();
        FAC_Diagram_Draw();
        CFG_Param_Changed(32);
    });
    // The numeric view's clear button clears the shown curves in diagram mode.
    if (auto *clear = f.findChild<QPushButton *>(QStringLiteral("Button_CFG_Fac_Clear")))
        QObject::connect(clear, &QPushButton::clicked, side, [] {
            if (!Config_Object.FAC_Diagram_ON)
                return;
            FAC_Shown_From_Boxes();
            FAC_Curves_Neutral_Shown();
            FAC_Diagram_Draw();
            CFG_Param_Changed(32);
        });

    // Geometry from the image's design size, curve 1 current, the factory curves.
    const QRect design = GEN_Design_Rect(FAC_Diagram_Page().Image_FAC);
    FAC_Geometry_Init(design.width(), design.height());
    FAC_Diagram.Current_Curve = 1;
    FAC_Diagram.Selected_Point = -1;
    FAC_Diagram.Support_Shown = FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Support->isChecked();
    FAC_Shown_From_Boxes();
    FAC_Curves_Default();
    FAC_Page_Layout();
}

void Calibration_Implementation::FAC_Page_Layout()
{
    if (!Page_Exists())
        return;
    FAC_Diagram_Init();
    QWidget *boxes[] = {FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram, FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid, FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Support};
    QLabel *captions[] = {FAC_Page.Label_CFG_Fac_Diagram, FAC_Page.Label_CFG_Fac_DD_Grid, FAC_Page.Label_CFG_Fac_DD_Support};
    int y = 4;
    const int width = GEN_Design_Rect(FAC_Diagram_Page().Panel_CFG_Fac_Diagram).width();
    for (int i = 0; i < 3; ++i, y += 20) {
        GEN_Set_Design_Rect(boxes[i], 4, y, 17, 17);
        GEN_Set_Design_Rect(captions[i], 24, y, width - 28, 17);
    }
    y += 8;
    for (int c = 1; c <= 5; ++c, y += 20) {
        GEN_Set_Design_Rect(FAC_Page.Curve_Boxes[size_t(c)], 4, y, 17, 17);
        GEN_Set_Design_Rect(FAC_Page.Curve_Labels[size_t(c)], 24, y, width - 28, 17);
    }
    FAC_Diagram.Page_Laid_Out = true;
    View_Apply(FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->isChecked());
}

void FAC_Page_Layout() { Calibration_Implementation::Instance().FAC_Page_Layout(); }

namespace {

// Diagram or numeric view.
void View_Apply(bool on)
{
    TForm_Orvix &f = *Form_Orvix;
    QWidget *diagram[] = {FAC_Diagram_Page().Image_FAC, FAC_Diagram_Page().Panel_CFG_Fac_Diagram_Data, FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Support,
                          FAC_Page.Label_CFG_Fac_DD_Support, FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid, FAC_Page.Label_CFG_Fac_DD_Grid};
    for (QWidget *w : diagram)
        w->setVisible(on);
    FAC_Diagram_Page().Button_CFG_Fac_Default->setVisible(true);
    for (int c = 1; c <= 5; ++c) {
        FAC_Page.Curve_Boxes[size_t(c)]->setVisible(on);
        FAC_Page.Curve_Labels[size_t(c)]->setVisible(on);
    }
    // The numeric view (its panel, or its groups while they have none).
    if (auto *numeric = f.findChild<QWidget *>(QStringLiteral("Panel_CFG_Fac_Numeric")))
        numeric->setVisible(!on);
    else if (auto *group = f.findChild<QWidget *>(QStringLiteral("GroupBox_CFG_Fac_Numeric")))
        group->setVisible(!on);
    if (on)
        FAC_Diagram_Draw();
}

} // namespace

void Calibration_Implementation::FAC_View_Switch()
{
    if (!Page_Exists())
        return;
    FAC_Diagram_Init();
    Config_Object.FAC_Diagram_ON = FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->isChecked();
    View_Apply(Config_Object.FAC_Diagram_ON);
}

void FAC_View_Switch() { Calibration_Implementation::Instance().FAC_View_Switch(); }

// ---- Curves ---------------------------------------------------------------------------------------

void FAC_Shown_From_Boxes()
{
    for (int c = 1; c <= 5; ++c)
        if (QCheckBox *box = FAC_Page.Curve_Boxes[size_t(c)])
            FAC_Diagram.Shown[size_t(c)] = box->isChecked();
}

void FAC_Boxes_From_Shown()
{
    for (int c = 1; c <= 5; ++c)
        if (QCheckBox *box = FAC_Page.Curve_Boxes[size_t(c)]) {
            const QSignalBlocker quiet(box); // the boxes follow the curves, not the other way round
            box->setChecked(FAC_Diagram.Shown[size_t(c)]);
        }
}

void Calibration_Implementation::FAC_Curves_Default()
{
    FAC_Diagram_Init();
    FAC_Shown_From_Boxes();
    FAC_Curves_Select_Default(FW_Level_86(), Config_Object.CFG_PI_Valvetronic_ON);
    FAC_Boxes_From_Shown();
    FAC_Diagram_Draw();
}

void FAC_Curves_Default() { Calibration_Implementation::Instance().FAC_Curves_Default(); }

namespace {

bool Picture_Pending = false;

void Diagram_Picture_Draw()
{
    if (!Page_Exists() || FAC_Page.Owner != FAC_Diagram_Page().Image_FAC)
        return;
    FAC_Page.Image = FAC_Diagram_Image(Extra_On());
    FAC_Diagram_Page().Image_FAC->setPixmap(QPixmap::fromImage(FAC_Page.Image));
}

} // namespace

void Calibration_Implementation::FAC_Diagram_Draw()
{
    if (!Page_Exists() || FAC_Page.Owner != FAC_Diagram_Page().Image_FAC)
        return;
    // While the program starts the page is not on the screen: its picture waits until the window
    // shows its content. After that it is drawn while the page shows (the live markers of every status reply included),
    // and afresh when the page comes up.
    static auto *refresh = new On_Screen_Refresh(&Diagram_Picture_Draw);
    if (!Startup_Build_Later(Picture_Pending, &Diagram_Picture_Draw) && refresh->Due(FAC_Diagram_Page().Image_FAC))
        Diagram_Picture_Draw();
    // The captions in their curve's colour (the colour scheme may have changed since).
    for (int c = 1; c <= 5; ++c) {
        QLabel *label = FAC_Page.Curve_Labels[size_t(c)];
        const QColor colour = FAC_Curve_Color(c);
        if (label && label->palette().color(QPalette::WindowText) != colour) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour);
            label->setPalette(palette);
        }
    }
    Point_Label_Refresh();
}

void FAC_Diagram_Draw() { Calibration_Implementation::Instance().FAC_Diagram_Draw(); }

bool Calibration_Implementation::FAC_Diagram_Active()
{
    return FAC_Diagram.Page_Laid_Out && Config_Object.FAC_Diagram_ON;
}

void Calibration_Implementation::FAC_Live_Markers()
{
    // The status block as the decoder reads it: the big family's byte pairs exchanged back.
    std::array<std::uint8_t, Link_Buffer_Size> b{};
    std::copy(std::begin(Link_Frames.Link_Rx_Frame), std::end(Link_Frames.Link_Rx_Frame), b.begin());
    const int end = std::min(int(Link_Frames.Live_Length) + 2, Link_Buffer_Size);
    if (FW_Ident.FW_Byte_Order_Flag)
        for (int i = 3; i < end; i += 2)
            std::swap(b[size_t(i - 1)], b[size_t(i)]);
    FAC_Live_From_Reply(b.data(), end, FW_Ident.FW_Byte_Order_Flag, FW_Level_87());
    auto &reported = Calibration_Data.FAC_Reported_Factors;
    for (int c = 1; c <= 5; ++c)
        reported[size_t(c - 1)] = FAC_Diagram.Live_Factor[size_t(c)];
    if (Config_Object.FAC_Diagram_ON)
        FAC_Diagram_Draw();
}

std::uint8_t Calibration_Implementation::FAC_Axis_Quantise(int curve, int point)
{
    return FAC_Quantise_Point(curve, point);
}

// ---- Keys and mouse ----------------------------------------------------------------------------

void Calibration_Implementation::FAC_Point_Key_Select(std::uint16_t key)
{
    if (Page_Exists() && FAC_Diagram_Page().Edit_FAC_Key)
        FAC_Diagram_Page().Edit_FAC_Key->setFocus();
    if (FAC_Key_Select(key))
        FAC_Diagram_Draw();
}

void Calibration_Implementation::FAC_Point_Key_Move(std::uint16_t key)
{
    if (FAC_Diagram.Selected_Point < 0)
        return;
    // A key that moves nothing sends nothing.
    if (!FAC_Key_Move(key))
        return;
    FAC_Diagram_Draw();
    CFG_Param_Changed(32);
}

void Calibration_Implementation::FAC_Point_Unselect()
{
    FAC_Diagram.Selected_Point = -1;
    FAC_Diagram.Dragging = false;
    if (FAC_Page.Label_FAC_Point)
        FAC_Page.Label_FAC_Point->hide();
}

void FAC_Mouse_Down(bool right, int x, int y)
{
    if (!Page_Exists())
        return;
    if (FAC_Diagram_Page().Edit_FAC_Key)
        FAC_Diagram_Page().Edit_FAC_Key->setFocus();
    const QPoint design = Design_Point(x, y);
    if (!right && FAC_Page.Label_FAC_Hover)
        FAC_Page.Label_FAC_Hover->hide();
    if (!FAC_Pick(FAC_Page.Image, right, design.x(), design.y(), Extra_On()))
        return;
    FAC_Page.Hold.Let_Go();
    if (FAC_Diagram.Dragging) {
        FAC_Page.Hold.Press({x, y}, design);
        FAC_Page.Before_Press = Calibration_Data.FAC_Curve_Table;
        FAC_Page.Moved_By_Pointer = false;
    }
    FAC_Diagram_Draw();
}

void FAC_Mouse_Move(int x, int y)
{
    if (!Page_Exists())
        return;
    Drag_Follow(x, y);
    Hover(Design_Point(x, y));
}

void FAC_Mouse_Up(int x, int y)
{
    if (!Page_Exists())
        return;
    Drag_Follow(x, y);
    FAC_Diagram.Dragging = false;
    FAC_Page.Hold.Let_Go();
    // Only a point the pointer moved goes to the controller: a click that picked it changed nothing,
    // and curves a read brought in while the button was down are the controller's own.
    const bool moved = FAC_Page.Before_Press && FAC_Page.Moved_By_Pointer
                       && !Same_Curves(*FAC_Page.Before_Press, Calibration_Data.FAC_Curve_Table);
    FAC_Page.Before_Press.reset();
    FAC_Page.Moved_By_Pointer = false;
    if (FAC_Page.Label_FAC_Hover)
        FAC_Page.Label_FAC_Hover->hide();
    if (moved && CFG_Transfer.CFG_Controls_Ready && Settings.Send_Immediately && Link_Connected)
        CFG_Request(32);
}
