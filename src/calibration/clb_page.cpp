/*
 * Turns the calibration curve model into a live picture on a label, and turns pointer, key and
 * check box input into edits of that model. CLB_Page_Geometry_Init must run first: it sets the
 * sizes, connects the widgets and raises the flag without which the diagram is not drawn. Pointer
 * pixels pass through To_Plot and the model's converters to microseconds before an edit sees them.
 * Drawing is layered: a cached plot, a cached page with side bars around it, and the live markers
 * on top, each reused while the key built from its inputs is unchanged. Env_Refresh brings
 * settings into the model ahead of edits and drawing.
 */
#include "calibration/clb_page.h"
#include "core_ui/general_ui.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/calibration_routines.h"
#include "calibration/clb_model.h"
#include "calibration/dic_display.h"
#include "calibration/fac_numeric.h"
#include "config/config_types.h"
#include "config/cfg_group.h"
#include "config/cfg_handlers_rows.h"
#include "core/counted_arrays.h"
#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/sound_alerts.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "core_ui/on_screen_refresh.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "core/msg.h"
#include "mainwindow/dic_map_model.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_sound.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "mainwindow/calibration_window_interface.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Shared by the drawing, pointer and map routines: the cached pictures with their keys, the axis
// labels, the held point and the map cells last seen. A cached picture and its key belong
// together, so changing one without the other shows an old picture or forces a needless redraw.
CLB_Page_State_Record CLB_Page;

// True when the window the axis labels were made for is still the main window. The label lists
// hold plain pointers, so the routines that walk them ask this first; a new window fails the test
// until CLB_Page_Geometry_Init has made its labels.
bool CLB_Page_Current()
{
    return Form_Orvix && CLB_Page.Form && CLB_Page.Form.data() == static_cast<QObject *>(Form_Orvix);
}

namespace {

// The half is added on the side of the sign: 2.5 becomes 3.0 and -2.5 becomes -3.0 before the
// conversion. Adding 0.5 to both would turn -2.5 into -2.
int Round_Half_Away(double v)
{
    return Real_To_Int(v < 0 ? v - 0.5 : v + 0.5);
}

QColor Col(Color_Item_Id item)
{
    return TColor_To_QColor(::Color_Get(item));
}

TForm_Orvix *Main_Form()
{
    return Form_Orvix;
}

// A missing box counts as unticked, which spares the callers a null test of their own.
bool Checked(QCheckBox *box)
{
    return box && box->isChecked();
}

// The model takes the view, the idle box and the firmware data from Env, not from the widgets, so
// this comes before an edit or a draw. With an old Factor_View the model would work on the gas
// selection and gas values while the page shows factors, or the reverse.
void Env_Refresh()
{
    CLB_Model &m = CLB();
    m.Env.FW_Version_Number = FW_Ident.FW_Version_Number;
    m.Env.FW_Variant_Flag = FW_Ident.FW_Variant_Flag;
    m.Env.Factor_View = Settings.CLB_Diagram;
    m.Env.Idle_Run_Checked = Main_Form() && Checked(CLB_Diagram_Page().CheckBox_CLB_IdleRun);
}

// The learned map's column count from the controller, never beyond the cell arrays.
int DIC_Column_Count()
{
    // The lower bound matters too: a negative count becomes 0, and the column loops that start at
    // 1 then do nothing.
    return std::clamp(Decoders.CLB_Map_Cells, 0, 32);
}

// Finds the configured injector by name. Entry 0 is passed over because the default curve counts
// positions from 1, which leaves 0 free to mean that the name is not in the list. The loop ends at
// the shorter of the list and Injector_Type_Count.
int Injector_Position()
{
    for (int i = 1; i < Injector_Type_Names.size() && i <= Injector_Type_Count; ++i)
        if (Injector_Type_Names[i] == Config_Object.Inject_Type)
            return i;
    return 0;
}

QString Ms(std::int32_t us, int decimals)
{
    return QString::number(us / 1000.0, 'f', decimals);
}

// A pointer position in general format, up to four significant digits, from the value cut to 10 us.
QString Ms_General(std::int32_t us)
{
    // The whole-number division drops the last digit before formatting: 12347 becomes 12340 and
    // reads 12.34, where rounding to four digits alone would give 12.35. The general format also
    // omits trailing zeros, so 5000 reads 5.
    return QString::number((us / 10 * 10) / 1000.0, 'g', 4);
}

// An antialiased circle around (x, y), copied from the picture of its kind.
void Ellipse(QPainter &p, int x, int y, int r, const QColor &colour, int pen, bool filled)
{
    CLB_Page.Markers.Draw(p, x, y, r, colour, pen, filled);
}

std::int32_t Column_KPa(int n, int count)
{
    // The raw pressure is the column number times half the column count: column 3 of 32 gives 3 x
    // 16 = 48. The callers pass the reported column count, not their loop limit, because the
    // spacing depends on it.
    return DATA_MAP_From_Raw(n * (count / 2));
}

// The learned cells the controller reports: a new or changed cell sounds its alert (each reply, the
// diagram drawn or not).
void Map_Cells_Note(const CLB_Draw_Input &in, bool gas)
{
    const std::int32_t *cells = gas ? in.Map_Gas : in.Map_Petrol;
    if (!cells)
        return;
    // The remembered cells are indexed by column number from 1, the incoming cells from 0, hence
    // the n - 1 below.
    auto &previous = gas ? CLB_Page.Map_Gas_Previous : CLB_Page.Map_Petrol_Previous;
    const int count = std::min(in.Map_Columns, 32);
    for (int n = 1; n <= count; ++n) {
        const std::int32_t cell = cells[n - 1];
        // An emptied cell is forgotten without a sound, so that a value learned there later counts
        // as new (events 2 and 3) and not as changed (events 4 and 5).
        if (cell == 0) {
            previous[size_t(n)] = 0;
            continue;
        }
        if (cell != previous[size_t(n)]) {
            if (Settings.Sound_ON)
                Sound_Event(gas ? (previous[size_t(n)] == 0 ? 2 : 4) : (previous[size_t(n)] == 0 ? 3 : 5));
            // Stored even with the sound off. Otherwise switching the sound on later would sound
            // an alert for each cell learned in the meantime.
            previous[size_t(n)] = cell;
        }
    }
}

// Draws one kind of learned cell as markers joined by lines: injection time across, the column's
// pressure upwards. An empty cell is skipped without resetting the last place, so the line runs
// straight from the learned column before the gap to the one after it.
void Map_Cells_Draw(QPainter &p, const CLB_Draw_Input &in, bool gas)
{
    const CLB_Model &m = CLB();
    const std::int32_t *cells = gas ? in.Map_Gas : in.Map_Petrol;
    if (!cells)
        return;
    const int count = std::min(in.Map_Columns, 32);
    const int first = DIC_First_Column();
    QPoint last;
    bool have_last = false;
    for (int n = 1; n <= count; ++n) {
        const std::int32_t cell = cells[n - 1];
        if (cell == 0)
            continue;
        const int y = CLB_Pressure_To_Y(m, Column_KPa(n, in.Map_Columns));
        // Cells are in units of 10 us and the converter takes microseconds: a cell of 450 is
        // placed at 4500 us.
        const int x = CLB_Petrol_To_X(m, cell * 10);
        if (n == 1)
            Ellipse(p, x, y, 5, Col(Color_CLB_Map_Point_Line), 2, false);
        else
            Ellipse(p, x, y, 5, Qt::black, 1, false);
        QColor colour = Col(gas ? Color_CLB_Map_Point_Gas : Color_CLB_Map_Point_Pet);
        // The highlight needs automatic correction on, a valid column and a long enough time.
        // Dividing the cell by 10 gives units of 100 us, cutting the remainder: a cell of 457 is
        // compared with OBD_Idle_Run as 45.
        if (Config_Object.Auto_Corr_MAP && DIC_Column_Valid(n, first) && cell / 10 >= Config_Object.OBD_Idle_Run)
            colour = gas ? QColor(Qt::green) : QColor(179, 174, 0);
        // The pen is set per cell, so a joining line takes the colour of its later column, also
        // when the earlier one was coloured by the other rule.
        p.setPen(QPen(colour, 2));
        if (have_last)
            p.drawLine(last, QPoint(x, y));
        Ellipse(p, x, y, 2, colour, 4, true);
        // The cell the pointer reads in the DIC map window.
        if (in.Pointed_Kind == (gas ? DIC_Readout_Gas_Cell : DIC_Readout_Petrol_Cell) && in.Pointed_Column == n)
            Ellipse(p, x, y, 7, Qt::red, 2, false);
        last = QPoint(x, y);
        have_last = true;
    }
}

// Links the gas and petrol cells of one column with a horizontal line, which makes the gap between
// them visible at that pressure. A column with either cell empty has no gap to show.
void Map_Pairs_Draw(QPainter &p, const CLB_Draw_Input &in)
{
    if (!in.Map_Gas || !in.Map_Petrol)
        return;
    const CLB_Model &m = CLB();
    const int count = std::min(in.Map_Columns, 32);
    for (int n = 1; n <= count; ++n) {
        const std::int32_t g = in.Map_Gas[n - 1], pt = in.Map_Petrol[n - 1];
        if (g == 0 || pt == 0)
            continue;
        // The two tests use different units: g x 10 is in microseconds like the curve's petrol
        // values, while the difference stays in units of 10 us. Cells 500 and 390 differ by 110,
        // that is 1.1 ms, and are linked; a difference of exactly 100 is not.
        if (!(g * 10 > m.Points.Petrol[2] && std::abs(g - pt) > 100))
            continue;
        const int y = CLB_Pressure_To_Y(m, Column_KPa(n, in.Map_Columns));
        int x1 = CLB_Petrol_To_X(m, g * 10), x2 = CLB_Petrol_To_X(m, pt * 10);
        // Put in left-to-right order so that the 3-pixel insets shorten the line at both ends and
        // keep it off the dots. The gap is over 1 ms, about 22 pixels on a plot 568 wide, so the
        // insets cannot cross.
        if (x1 > x2)
            std::swap(x1, x2);
        p.setPen(QPen(Col(Color_CLB_Map_Point_Line), 2));
        p.drawLine(x1 + 3, y, x2 - 3, y);
    }
}

void Cursor_Set(Qt::CursorShape shape)
{
    if (CLB_Diagram_Page().Image_CLB)
        CLB_Diagram_Page().Image_CLB->setCursor(shape);
    // Hover reads this to tell whether the pointer has just come off a point.
    CLB_Page.Cursor_Default = shape == Qt::ArrowCursor;
}

// The point or the pointer in the readout above the diagram.
void Readout(int point, std::int32_t petrol, std::int32_t value)
{
    if (!CLB_Diagram_Page().Label_CLB_Diagram_Data)
        return;
    const bool factor = CLB().Env.Factor_View;
    const QString ms = LNG_Text(QStringLiteral("Dim_MS_Short"));
    QString text;
    if (point >= 0)
        text = LNG_Text(QStringLiteral("Point")) + QStringLiteral(" = ") + QString::number(point) + QStringLiteral("; ");
    // A curve point is given with two fixed decimals, a free pointer position in the shorter
    // general format.
    const auto time = [&](std::int32_t us) { return point >= 0 ? Ms(us, 2) : Ms_General(us); };
    text += LNG_Text(QStringLiteral("Petrol")) + QStringLiteral(" = ") + time(petrol) + u' ' + ms + QStringLiteral("; ");
    // Factors are held x 10000, so 12500 reads 1.25.
    if (factor)
        text += LNG_Text(QStringLiteral("Label_CLB_Factor")) + QStringLiteral(" = ")
                + QString::number(value / 10000.0, 'f', 2);
    else
        text += LNG_Text(QStringLiteral("Gas")) + QStringLiteral(" = ") + time(value) + u' ' + ms + u';';
    CLB_Diagram_Page().Label_CLB_Diagram_Data->setText(text);
}

// Serves a pointer that holds no point. Near a point it selects that point and stores its place as
// the drag origin, which is how CLB_Mouse_Down usually finds its point already chosen. Beside the
// curve it clears the selection; outside the diagram's ranges it clears the readout and returns
// before the selection is touched.
void Hover(std::int32_t petrol, std::int32_t value)
{
    CLB_Model &m = CLB();
    if (petrol < 0 || petrol > CLB_Petrol_Limit || value < 0 || value > m.Scale.Max) {
        if (CLB_Diagram_Page().Label_CLB_Diagram_Data)
            CLB_Diagram_Page().Label_CLB_Diagram_Data->clear();
        return;
    }
    const int n = CLB_Pick(m, petrol, value);
    std::int32_t &selected = CLB_Selected(m);
    if (n >= 0) {
        selected = n;
        m.Diagram.Origin_Petrol = m.Points.Petrol[size_t(n)];
        m.Diagram.Origin_Value = (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(n)];
        Readout(n, m.Points.Petrol[size_t(n)], m.Diagram.Origin_Value);
        Qt::CursorShape shape = Qt::SizeAllCursor;
        // The cursor shows the directions CLB_Drag_Axes allows, so the two rules have to agree:
        // point 0 and the factor view's point 8 move up and down, the gas view's point 8 moves
        // along the edge it lies on, and the others move both ways.
        if (n == 0 || (n == 8 && (m.Env.Factor_View || m.Diagram.Last_Point_On_Right)))
            shape = Qt::SizeVerCursor;
        else if (n == 8)
            shape = Qt::SizeHorCursor;
        Cursor_Set(shape);
        if (CLB_Diagram_Page().Image_CLB)
            CLB_Diagram_Page().Image_CLB->setToolTip(QString::number(n) + QStringLiteral(" point"));
        CLB_Page_Diagram_Draw();
        return;
    }
    selected = -1;
    Readout(-1, petrol, value);
    if (CLB_Diagram_Page().Image_CLB)
        CLB_Diagram_Page().Image_CLB->setToolTip(QString());
    // A cursor that still has a point's shape means the last position was on a point, whose
    // highlight must now go. Moves that stay beside the curve skip this and cost no redraw.
    if (!CLB_Page.Cursor_Default) {
        Cursor_Set(Qt::ArrowCursor);
        CLB_Page_Diagram_Draw();
    }
}

// Current pixels of Image_CLB to plot pixels at design size.
QPoint To_Plot(int x, int y)
{
    const QLabel *image = Main_Form() ? CLB_Diagram_Page().Image_CLB : nullptr;
    // A missing label, or one without a size yet, is treated as shown at design size; this also
    // keeps the divisions below away from zero.
    const int w = image && image->width() > 0 ? image->width() : CLB_Page.W0;
    const int h = image && image->height() > 0 ? image->height() : CLB_Page.H0;
    // Scales in thousandths, then takes off the margins of 30 and 20 pixels. With a design width
    // of 628 and a label 1256 wide the scale is 500, so x = 660 becomes 330 and lands at 300 in
    // the plot. Positions in the left or top margin come out negative.
    return {x * (CLB_Page.W0 * 1000 / w) / 1000 - 30, y * (CLB_Page.H0 * 1000 / h) / 1000 - 20};
}

// A pointer position: a hover while no point is held, else a step of the drag (Point_Hold: none
// before the drag distance, and the point keeps its value along an axis the pointer did not leave).
void Apply_Position(int x, int y)
{
    CLB_Model &m = CLB();
    const QPoint p = To_Plot(x, y);
    const std::int32_t petrol = CLB_X_To_Petrol(m, p.x());
    const std::int32_t value = CLB_Y_To_Value(m, p.y());
    // A drag step needs a held press, the left-button flag and a selected point. If one is
    // lacking, the position is treated as a hover, which may change the selection.
    if (!CLB_Page.Hold.Held() || !m.Diagram.Drag_Active || CLB_Selected(m) < 0) {
        Hover(petrol, value);
        return;
    }
    if (!CLB_Page.Hold.Follows({x, y}))
        return;
    // The drag distance was judged in label pixels, but the axes are judged in plot pixels.
    // CLB_Mouse_Down hands Hold.Press the press position in both forms for this reason.
    const Point_Hold::Axes moved = CLB_Page.Hold.Moved(p);
    CLB_Drag_To(m, petrol, value, {moved.X, moved.Y});
    const int n = CLB_Selected(m);
    if (n >= 0)
        Readout(n, m.Points.Petrol[size_t(n)], (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(n)]);
    CLB_Page_Diagram_Draw();
}

// Passes the picture label's mouse events on to the CLB_Mouse routines and consumes them. A button
// other than the right one is handled as the left, and event types not listed go on to the label.
class Image_Events final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            CLB_Mouse_Down(e->position().toPoint().x(), e->position().toPoint().y(), e->button() == Qt::RightButton);
            return true;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            CLB_Mouse_Move(e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            CLB_Mouse_Up(e->position().toPoint().x(), e->position().toPoint().y(), e->button() == Qt::RightButton);
            return true;
        }
        default:
            return false;
        }
    }
};

// A label click toggles its box.
class Label_Toggle final : public QObject
{
public:
    Label_Toggle(QObject *parent, QCheckBox *box) : QObject(parent), box_(box) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && box_ && box_->isEnabled()) {
            // A click and not setChecked: the page's handlers are connected to the clicked signal,
            // which setChecked does not emit. A disabled box lets the event pass on.
            box_->click();
            return true;
        }
        return false;
    }

private:
    QCheckBox *box_;
};

// A right click on the map box or its label opens the quick configuration of the DIC group.
class Map_Group_Click final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            CFG_Group_Show(7);
            return true;
        }
        return false;
    }
};

// Makes a see-through label so that the picture beneath stays visible; the caller gives it its
// place and text. The explicit show is needed because a child created after its parent is on the
// screen stays hidden otherwise.
QLabel *Axis_Label(QWidget *parent, int w, int h, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignCenter);
    GEN_Set_Design_Rect(label, 0, 0, w, h);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->show();
    return label;
}

void Label_Colour(QLabel *label, const QColor &text, const QColor *background = nullptr)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    // Background filling is switched on only when a colour is given, so the axis labels stay
    // see-through and just the two readout boxes become solid.
    if (background) {
        palette.setColor(QPalette::Window, *background);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
}

void Axis_Labels_Create()
{
    TForm_Orvix *f = Main_Form();
    // A filled petrol list means the labels exist already. CLB_Page_Geometry_Init empties the
    // lists before it calls this for a new window; without that the new window would get no
    // labels.
    if (!f || !f->Panel_CLB || !CLB_Page.Petrol_Labels.empty())
        return;
    const int plot_h = CLB().Scale.Plot_Height;
    const int plot_w = CLB().Scale.Plot_Width;
    for (int v = 0; v <= 25000; v += 5000) {
        QLabel *l = Axis_Label(f->Panel_CLB, 20, 16, Col(Color_Pet_Text));
        l->setText(QString::number(v / 1000));
        // With a plot 568 wide the left edges run from 24 for 0 ms to 592 for 25 ms.
        GEN_Set_Design_Rect(l, 2 + Real_To_Int(double(v) * plot_w / 25000) + 22 - 10 + 10, 2 + CLB_Page.H0 - 18, 20, 16);
        CLB_Page.Petrol_Labels.push_back(l);
    }
    const auto place = [&](std::vector<QLabel *> &left, std::vector<QLabel *> &right, int step, int last, double full) {
        for (int v = step; v <= last; v += step) {
            // Measured down from the top, so larger values get smaller positions. On a plot 330
            // high the 5000 label of the 32000 scale lies 52 pixels above the bottom line, which
            // gives 2 + 330 - 52 + 12 = 292.
            const int top = 2 + plot_h - Round_Half_Away(plot_h / full * v) + 12;
            QLabel *l = Axis_Label(f->Panel_CLB, 26, 16, Col(Color_Gas_Text));
            GEN_Set_Design_Rect(l, 2 + 2, top, 26, 16);
            QLabel *r = Axis_Label(f->Panel_CLB, 26, 16, Col(Color_Gas_Text));
            GEN_Set_Design_Rect(r, 2 + plot_w + 32, top, 26, 16);
            // Both sets start hidden; CLB_Axis_Captions shows the one that belongs to the view in
            // use.
            l->hide();
            r->hide();
            left.push_back(l);
            right.push_back(r);
        }
    };
    place(CLB_Page.A_Left, CLB_Page.A_Right, 5000, 30000, 32000.0);
    // These twelve pairs are placed once for a scale of 25000. They still fit a larger scale
    // because the label step is always 2/25 of the scale, the same share as 2000 of 25000: the
    // places stay and CLB_Axis_Captions changes the texts.
    place(CLB_Page.B_Left, CLB_Page.B_Right, 2000, 24000, 25000.0);
}

void Side_Bars(QPainter &p, const QColor &left, const QColor &right)
{
    const int w = CLB_Page.W0, h = CLB_Page.H0;
    p.fillRect(0, 20, 30, h - 40, left);
    p.fillRect(w - 30, 20, 30, h - 40, right);
}

// A caption wider than its label in the current language is shown in a smaller font (not below
// 8 pixels) instead of being cut off.
void Fit_Caption(QLabel *label)
{
    if (!label || label->text().isEmpty())
        return;
    const int width = GEN_Design_Rect(label).width();
    const QFont font = label->font();
    // A label without a design font size of its own starts from the pixel size its font resolves
    // to. When the caption fits at that size nothing is set.
    const int start = GEN_Design_Font_Size(label) > 0 ? GEN_Design_Font_Size(label) : QFontInfo(font).pixelSize();
    const int px = Pixel_Size_To_Fit_Width(font, start, 8, width - 2, label->text());
    if (px != start)
        GEN_Set_Design_Font_Size(label, px);
}

// The condition for sending the curve straight after a mouse release. If one part is false, the
// edit stays in the model and nothing goes out from there.
bool Send_Allowed()
{
    return CFG_Transfer.CFG_Controls_Ready && Settings.Send_Immediately && Link_Connected;
}

} // namespace

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

// The injection kind the maximum-RPM readout divides by, as the configuration page shows it:
// (0 sequential, 1 group, 2 other) x 2 + the pair-gas box.
int Max_RPM_Kind()
{
    const CFG_Injection_Kind shown = CFG_Injection_Kind_Shown();
    const int kind = shown == CFG_Injection_Kind::Sequential ? 0 : shown == CFG_Injection_Kind::Group ? 1 : 2;
    // Packs two answers into one number so that a change of either shows in a single comparison:
    // group injection with the box ticked gives 1 x 2 + 1 = 3. Plot_Readouts takes it apart again
    // with / 2 and % 2.
    return kind * 2 + (CFG_Pair_Gas_Ticked() ? 1 : 0);
}

// Everything the plot's lasting layer is drawn from, as numbers.
std::vector<std::int32_t> Plot_Base_Key(const CLB_Draw_Input &in)
{
    // Whatever Plot_Base and its helpers read must also be added here; a value left out can change
    // while the old picture stays on the screen. Parts of varying length are preceded by a flag or
    // a count, so that different inputs do not run together into the same row of numbers.
    const CLB_Model &m = CLB();
    const bool factor = m.Env.Factor_View;
    std::vector<std::int32_t> key;
    key.reserve(160);
    const auto add = [&key](std::int32_t v) { key.push_back(v); };
    const auto nine = [&add](const CLB_Nine &v) {
        for (std::int32_t x : v)
            add(x);
    };
    add(m.Scale.Plot_Width);
    add(m.Scale.Plot_Height);
    add(m.Scale.Max);
    add(m.Scale.Step);
    add(factor);
    nine(m.Points.Petrol);
    nine(factor ? m.Points.Factor : m.Points.Gas);
    // Stands for the selection in both views: CLB_Diagram_Draw copies the factor view's selection
    // into it before the plot is drawn.
    add(m.Diagram.Gas_Selected);
    add(m.Diagram.Fixed_Point);
    add(m.Diagram.Idle_Points);
    add(Main_Form() && Checked(CLB_Diagram_Page().CheckBox_CLB_IdleRun));
    add(m.Proposed.Present());
    if (m.Proposed.Present()) {
        nine(m.Proposed.Petrol);
        nine(factor ? m.Proposed.Factor : m.Proposed.Gas);
    }
    add(in.Grid);
    add(in.Map_Points);
    // With the map hidden its cells stay out of the key, so replies that change them do not cause
    // a redraw.
    if (in.Map_Points) {
        const int count = std::min(in.Map_Columns, 32);
        add(in.Gas_Mode);
        add(count);
        for (const std::int32_t *cells : {in.Map_Gas, in.Map_Petrol}) {
            add(cells != nullptr);
            for (int n = 0; cells && n < count; ++n)
                add(cells[n]);
        }
        add(in.Pointed_Kind);
        add(in.Pointed_Column);
        add(Config_Object.Auto_Corr_MAP);
        add(Config_Object.OBD_Idle_Run);
        add(DIC_First_Column());
    }
    // The colours are part of the key, so a change of colour scheme redraws the plot without a
    // special call.
    for (Color_Item_Id item :
         {Color_CLB_Background, Color_CLB_Diagram_Grid, Color_CLB_Diagram_Mark, Color_CLB_Diagram_Calc,
          Color_CLB_Diagram_CalcA, Color_CLB_Diagram_Line, Color_CLB_Diagram_LineA, Color_CLB_Diagram_Fix,
          Color_CLB_Diagram_Idle, Color_CLB_Diagram_OutL, Color_CLB_Diagram_Point, Color_CLB_Diagram_PointA,
          Color_CLB_Map_Point_Line, Color_CLB_Map_Point_Gas, Color_CLB_Map_Point_Pet})
        add(std::int32_t(Col(item).rgba()));
    return key;
}

// The plot's lasting layer (plot width x height), back to front: grid, selection, proposed curve,
// curve, point markers, learned map. Drawn again only when what it is drawn from changed.
const QImage &Plot_Base(const CLB_Draw_Input &in)
{
    std::vector<std::int32_t> key = Plot_Base_Key(in);
    // The reference returned leads into CLB_Page, and a later call with other inputs replaces the
    // picture behind it. The null test covers a picture that has not been drawn yet.
    if (key == CLB_Page.Plot_Base_Key && !CLB_Page.Plot_Base.isNull())
        return CLB_Page.Plot_Base;
    ++CLB_Page.Plot_Base_Draws;
    CLB_Model &m = CLB();
    // At least one pixel each way, since an image without a size cannot be painted on.
    const int w = std::max(m.Scale.Plot_Width, 1), h = std::max(m.Scale.Plot_Height, 1);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Col(Color_CLB_Background));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool factor = m.Env.Factor_View;
    const CLB_Nine &values = factor ? m.Points.Factor : m.Points.Gas;
    // 1. Grid.
    if (in.Grid) {
        p.setPen(QPen(Col(Color_CLB_Diagram_Grid), 1, Qt::DotLine));
        for (int v = 1000; v < CLB_Petrol_Limit; v += 1000)
            p.drawLine(CLB_Petrol_To_X(m, v), 0, CLB_Petrol_To_X(m, v), h);
        // The factor view's lines follow the label step and so meet the captions at the sides. The
        // lower limit of 1 keeps the loop below from running forever on a step of 0.
        const int step = factor ? std::max(m.Scale.Step, 1) : 5000;
        for (int v = step; v < m.Scale.Max; v += step)
            p.drawLine(0, CLB_Value_To_Y(m, v), w, CLB_Value_To_Y(m, v));
    }
    std::array<QPoint, 9> pt;
    for (size_t i = 0; i < 9; ++i)
        pt[i] = {CLB_Petrol_To_X(m, m.Points.Petrol[i]), CLB_Value_To_Y(m, values[i])};
    // 2. Selection.
    const int selected = m.Diagram.Gas_Selected;
    if (selected >= 0 && selected <= 8) {
        p.setPen(QPen(Col(Color_CLB_Diagram_Mark), 2));
        p.setBrush(Qt::NoBrush);
        if (selected >= 1 && selected <= 7) {
            // An inner point is marked by the band between its two neighbours, the stretch of the
            // petrol axis around it.
            p.drawRect(QRect(QPoint(pt[size_t(selected - 1)].x(), 1), QPoint(pt[size_t(selected + 1)].x(), h - 2)));
        } else {
            // Points 0 and 8 have a neighbour on one side only, so the box around the whole curve
            // is drawn for them. It starts as a rectangle of one pixel and grows over the nine
            // points.
            QRect box(pt[0], pt[0]);
            for (const QPoint &q : pt)
                box = box.united(QRect(q, q));
            p.drawRect(box);
        }
    }
    // 3. The proposed curve.
    if (m.Proposed.Present()) {
        const CLB_Nine &proposed = factor ? m.Proposed.Factor : m.Proposed.Gas;
        std::array<QPoint, 9> q;
        for (size_t i = 0; i < 9; ++i)
            q[i] = {CLB_Petrol_To_X(m, m.Proposed.Petrol[i]), CLB_Value_To_Y(m, proposed[i])};
        const QColor calc = Col(factor ? Color_CLB_Diagram_CalcA : Color_CLB_Diagram_Calc);
        p.setPen(QPen(calc, 2));
        for (size_t i = 1; i < 9; ++i)
            p.drawLine(q[i - 1], q[i]);
        for (size_t i = 1; i < 9; ++i)
            Ellipse(p, q[i].x(), q[i].y(), 3, calc, 4, true);
    }
    // 4. The curve.
    p.setPen(QPen(Col(factor ? Color_CLB_Diagram_LineA : Color_CLB_Diagram_Line), 2));
    for (size_t i = 1; i < 9; ++i)
        p.drawLine(pt[i - 1], pt[i]);
    // 5. Point markers.
    const int r = factor ? 2 : 3;
    const int mark_pen = factor ? 12 : 15;
    // Point 0 gets its mark here because the loop gives coloured marks from point 1 on. It comes
    // first so that the ring and the dot are drawn over it.
    if (selected == 0)
        Ellipse(p, pt[0].x(), pt[0].y(), 3, Col(Color_CLB_Diagram_Mark), mark_pen, true);
    const bool idle = Main_Form() && Checked(CLB_Diagram_Page().CheckBox_CLB_IdleRun);
    const int idle_points = m.Diagram.Idle_Points;
    for (int i = 0; i < 9; ++i) {
        const QPoint q = pt[size_t(i)];
        if (i >= 1) {
            // One mark per point, by rank: the fixed point before the selected one, and that
            // before the idle points. With two idle points and the idle box ticked, points 1 and 2
            // qualify.
            int item = -1;
            if (i == m.Diagram.Fixed_Point)
                item = Color_CLB_Diagram_Fix;
            else if (i == selected)
                item = Color_CLB_Diagram_Mark;
            else if (idle && idle_points > 0 && (i == idle_points || i == idle_points - 1))
                item = Color_CLB_Diagram_Idle;
            if (item >= 0)
                Ellipse(p, q.x(), q.y(), r, Col(Color_Item_Id(item)), mark_pen, true);
        }
        Ellipse(p, q.x(), q.y(), factor ? 6 : 7, Col(Color_CLB_Diagram_OutL), 2, false);
        Ellipse(p, q.x(), q.y(), r, Col(factor ? Color_CLB_Diagram_PointA : Color_CLB_Diagram_Point), 6, true);
    }
    // 6. The learned map.
    if (in.Map_Points) {
        // The kind that is not in use goes first, so that in gas mode the gas cells lie on top and
        // otherwise the petrol cells.
        Map_Cells_Draw(p, in, !in.Gas_Mode);
        Map_Cells_Draw(p, in, in.Gas_Mode);
        Map_Pairs_Draw(p, in);
    }
    p.end();
    // The painter is ended before this assignment because QImage makes a full copy while one is
    // open on it; now the two share their pixels. The new picture also has a new cache key, which
    // CLB_Diagram_Draw uses to notice the change.
    CLB_Page.Plot_Base = image;
    CLB_Page.Plot_Base_Key = std::move(key);
    return CLB_Page.Plot_Base;
}

// The markers in pixels, worked out once per draw and used for the change test, the areas to
// repaint, the painting and the readouts. Both markers stand at the same x, the live petrol time.
struct Live_Place
{
    int x = 0, y = 0;        // of the live gas marker in the plot
    bool gas = false;        // the gas marker shows
    bool press = false;      // the pressure marker shows
    int press_y = 0;
};

// Where the live markers stand in the plot.
Live_Place Live_Places(const CLB_Draw_Input &in)
{
    const CLB_Model &m = CLB();
    Live_Place live;
    live.x = CLB_Petrol_To_X(m, in.Live_Petrol);
    std::int32_t live_value = in.Live_Gas;
    live.gas = true;
    if (m.Env.Factor_View) {
        // Without a petrol time there is no factor to show and nothing to divide by, so the gas
        // marker is left out.
        live.gas = in.Live_Petrol != 0;
        // Widened to 64 bits because the product leaves the 32-bit range once the gas time passes
        // 214748 us. Gas 6000 over petrol 5000 gives 12000, a factor of 1.20.
        live_value = live.gas ? std::int32_t(std::int64_t(in.Live_Gas) * 10000 / in.Live_Petrol) : 0;
    }
    live.y = CLB_Value_To_Y(m, live_value);
    live.press = in.Map_Points;
    if (live.press)
        live.press_y = CLB_Pressure_To_Y(m, in.Live_Press_KPa);
    return live;
}

// The parts of the plot the live markers cover (their rings and the shading around them).
std::vector<QRect> Live_Marks(const Live_Place &live)
{
    std::vector<QRect> marks;
    // The ring has radius 7 and a pen of 2, so it reaches 8 pixels from the centre, and 10 leaves
    // room for the smoothed edge. A larger marker needs a larger square here, or traces of it stay
    // behind when it moves.
    const auto mark = [&marks](int x, int y) { marks.push_back(QRect(x - 10, y - 10, 21, 21)); };
    if (live.gas)
        mark(live.x, live.y);
    if (live.press)
        mark(live.x, live.press_y);
    return marks;
}

// 7. The live markers and the frame over the lasting layer; p's origin is the plot's top-left
// corner and the plot clips it.
void Plot_Live_Draw(QPainter &p, const Live_Place &live)
{
    const CLB_Model &m = CLB();
    const int w = std::max(m.Scale.Plot_Width, 1), h = std::max(m.Scale.Plot_Height, 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (live.gas) {
        Ellipse(p, live.x, live.y, 3, Col(Color_CLB_Diagram_Gas), 6, true);
        Ellipse(p, live.x, live.y, 7, Qt::white, 2, false);
    }
    if (live.press) {
        Ellipse(p, live.x, live.press_y, 3, Col(Color_CLB_Diagram_Press), 6, true);
        Ellipse(p, live.x, live.press_y, 7, Qt::white, 2, false);
    }
    // Frame.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Drawn last so that a marker at the border does not cover it, and without smoothing so that
    // the line stays one pixel wide and sharp.
    p.setPen(QPen(Col(Color_CLB_Diagram_OutL), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
}

// 8. Minimum petrol; 9. maximum RPM: the page's readouts follow the live values.
void Plot_Readouts(const CLB_Draw_Input &in, Live_Place live)
{
    CLB_Model &m = CLB();
    const int w = std::max(m.Scale.Plot_Width, 1);
    const int live_x = live.x, live_y = live.y;
    TForm_Orvix *f = Main_Form();
    if (f && CLB_Diagram_Page().Label_CLB_Min_Petrol_Data) {
        if (Settings.CLB_Min_Petrol) {
            // The smallest x seen is kept, and it starts at the plot width, which means nothing
            // found yet. A live petrol time of 0 is left out because it would fix the minimum at
            // the left edge.
            if (live_x < m.Diagram.Min_Petrol_Pixel && in.Live_Petrol != 0)
                m.Diagram.Min_Petrol_Pixel = live_x;
            if (m.Diagram.Min_Petrol_Pixel > 0 && m.Diagram.Min_Petrol_Pixel < w) {
                // The division gives tenths of a millisecond and cuts the rest: 3460 us becomes 34
                // and reads 3.4.
                const std::int32_t v = CLB_X_To_Petrol(m, m.Diagram.Min_Petrol_Pixel) / 100;
                CLB_Diagram_Page().Label_CLB_Min_Petrol_Data->setText(QString::number(v / 10.0, 'f', 1) + u' '
                                                      + LNG_Text(QStringLiteral("Dim_MS_Short")));
            }
        } else {
            CLB_Diagram_Page().Label_CLB_Min_Petrol_Data->clear();
        }
    }
    if (f && CLB_Diagram_Page().Label_CLB_Max_RPM_Data) {
        if (Settings.CLB_Max_RPM) {
            const int kind = Max_RPM_Kind();
            bool show = kind != CLB_Page.Max_RPM_Kind; // the configuration read or changed since
            // A smaller y is a higher gas value, so this keeps the highest one seen while petrol
            // is above 10 ms. The gas time is stored next to the pixel because the readout divides
            // by it.
            if (live_y < m.Diagram.Max_RPM_Pixel && in.Live_Gas != 0 && in.Live_Petrol > 10000) {
                m.Diagram.Max_RPM_Pixel = live_y;
                CLB_Page.Max_RPM_Gas = in.Live_Gas;
                show = true;
            }
            // The gas test keeps the division away from zero. The kind is recorded only here, so a
            // change of injection kind that comes before there is a gas value still counts as new
            // later.
            if (show && CLB_Page.Max_RPM_Gas != 0) {
                CLB_Page.Max_RPM_Kind = kind;
                CLB_Diagram_Page().Label_CLB_Max_RPM_Data->setText(QString::number(CLB_Max_RPM_Constant(kind / 2, kind % 2 != 0)
                                                                   / CLB_Page.Max_RPM_Gas)
                                                   + u' ' + LNG_Text(QStringLiteral("Dim_RPM_Short")));
            }
        } else {
            CLB_Diagram_Page().Label_CLB_Max_RPM_Data->clear();
        }
    }
    for (QLabel *l : {f ? CLB_Diagram_Page().Label_CLB_Min_Petrol_Data : nullptr, f ? CLB_Diagram_Page().Label_CLB_Max_RPM_Data : nullptr})
        if (l) {
            l->setVisible(!l->text().isEmpty()); // an empty readout leaves no box on the diagram
            // The box as wide as its text, so it hides no more of the diagram than it must.
            const QRect r = GEN_Design_Rect(l);
            // Converts the measured text width to design units, since the rectangle is set in
            // those. A label of design width 80 shown 160 wide has scale 2, so a text of 100
            // pixels needs 50 + 8 = 58.
            const double scale = r.width() > 0 && l->width() > 0 ? double(l->width()) / r.width() : 1.0;
            const int width = std::max(40, int(l->fontMetrics().horizontalAdvance(l->text()) / scale) + 8);
            if (!l->text().isEmpty() && r.width() != width)
                GEN_Set_Design_Rect(l, r.x(), r.y(), width, r.height());
        }
}

} // namespace

// Gives the plot by itself from the input handed in, with live markers, frame and readouts but
// without the side bars. The cells are noted first so that their alerts do not depend on whether
// the cached layer is drawn again.
QImage CLB_Plot_Draw(const CLB_Draw_Input &in)
{
    if (in.Map_Points) {
        Map_Cells_Note(in, !in.Gas_Mode);
        Map_Cells_Note(in, in.Gas_Mode);
    }
    QImage image = Plot_Base(in); // a copy of its own once painted on
    const Live_Place live = Live_Places(in);
    {
        QPainter p(&image);
        Plot_Live_Draw(p, live);
    }
    Plot_Readouts(in, live);
    return image;
}

namespace {
// Each flag goes to Startup_Draw_Later together with the routine it stands for.
// CLB_Page_Background_Draw also reads the diagram's flag, to learn that a full picture is on its
// way.
bool Background_Draw_Pending = false;
bool Diagram_Draw_Pending = false;

// The diagram is drawn while it is on the screen: not while another page shows or the interactive
// view covers it. It is drawn afresh when it shows again.
On_Screen_Refresh &Diagram_Refresh()
{
    // Made on first use and never deleted, so no destructor of it runs while the program shuts
    // down.
    static auto *refresh = new On_Screen_Refresh(&CLB_Page_Diagram_Draw);
    return *refresh;
}
} // namespace

void CLB_Page_Background_Draw()
{
    if (Startup_Draw_Later(Background_Draw_Pending, &CLB_Page_Background_Draw))
        return;
    // The diagram waiting for the same first paint takes the plain picture's place: it is not made,
    // only the picture shown is given up, so that the diagram is drawn whole.
    if (Diagram_Draw_Pending) {
        // The emptied image no longer has the cache key stored in Shown_Image, so the next
        // CLB_Diagram_Draw cannot pass its nothing-changed test.
        CLB_Page.Last_Image = QImage();
        return;
    }
    const bool colour = Settings.Colors_ON;
    QImage image(CLB_Page.W0, CLB_Page.H0, QImage::Format_RGB32);
    image.fill(Col(Color_CLB_Background));
    QPainter p(&image);
    p.fillRect(0, CLB_Page.H0 - 20, CLB_Page.W0, 20, colour ? Col(Color_Pet_Background) : Col(Color_CLB_Background));
    CLB_Page.Last_Image = image;
}

void Calibration_Implementation::CLB_Diagram_Draw()
{
    TForm_Orvix *f = Main_Form();
    if (!CLB_Page.Initialised || !f || !CLB_Diagram_Page().Image_CLB || !CLB_Page_Current())
        return;
    Env_Refresh();
    CLB_Model &m = CLB();
    // The factors are worked out again from the gas curve on each draw, so the gas values are what
    // has to be right. This comes before the tests that may put the drawing off, so factors and
    // scale are current even when no picture is made.
    if (m.Env.Factor_View) {
        m.Diagram.Gas_Selected = m.Diagram.Factor_Selected;
        std::int32_t largest = CLB_Factors_From_Gas(m);
        if (m.Proposed.Present())
            largest = std::max(largest, CLB_Proposed_Factors(m));
        // Covers the curve and the proposed curve together. A largest factor of 25000 keeps the
        // scale at 25000, while 25400 raises it to 27400.
        const std::int32_t scale = CLB_Factor_Scale_For(largest);
        if (scale != m.Scale.Max)
            CLB_Scale_Set(m, scale);
    }
    // While the program starts the picture is drawn once, just before the main window's first paint.
    if (Startup_Draw_Later(Diagram_Draw_Pending, &CLB_Page_Diagram_Draw))
        return;
    if (!Diagram_Refresh().Due(CLB_Diagram_Page().Image_CLB, f->Panel_GEN))
        return;
    CLB_Draw_Input in;
    in.Grid = Settings.CLB_View_Grid;
    in.Map_Points = Settings.CLB_Map_Points;
    in.Gas_Mode = Live.Live_Work_Mode == 4;
    in.Live_Petrol = Live.Live_Petrol_Avg;
    // Outside gas mode the live gas time counts as 0: the marker stands on the bottom line, and
    // the maximum-RPM readout takes no new value.
    in.Live_Gas = in.Gas_Mode ? Live.Live_Gas_Avg : 0;
    in.Live_Press_KPa = Live.Live_Press_Coll;
    in.Map_Gas = Decoders.CLB_Map_Gas;
    in.Map_Petrol = Decoders.CLB_Map_Petrol;
    in.Map_Columns = DIC_Column_Count();
    // With the map window closed the pointed cell is left at its default, and its red ring goes
    // away.
    if (Form_DIC_MAP && DIC_Map_State.Dashboard_Open) {
        in.Pointed_Kind = DIC_Map_State.Readout_Kind;
        in.Pointed_Column = DIC_Map_State.Hover_Column;
    }
    if (in.Map_Points) {
        Map_Cells_Note(in, !in.Gas_Mode);
        Map_Cells_Note(in, in.Gas_Mode);
    }
    const QImage &plot = Plot_Base(in);
    // The side bars and the plot's lasting layer, drawn again when one of them changed.
    const bool colour = Settings.Colors_ON;
    const QColor bg = Col(Color_CLB_Background);
    const QColor pet = colour ? Col(Color_Pet_Background) : bg;
    const QColor gas = colour ? Col(Color_Gas_Background) : bg;
    const QColor fac = colour ? Col(Color_CLB_Factor_BG) : bg;
    const QColor press = colour ? Col(Color_Press_Background) : bg;
    const QColor side = m.Env.Factor_View ? fac : gas;
    const QColor left = Settings.CLB_Map_Points ? press : side;
    // The cache key stands for the picture's content, so the pixels need not be compared. It is
    // split into two halves below because the key holds 32-bit numbers.
    const qint64 plot_key = plot.cacheKey();
    std::vector<std::int32_t> page_key = {CLB_Page.W0, CLB_Page.H0, std::int32_t(bg.rgba()), std::int32_t(pet.rgba()),
                                          std::int32_t(left.rgba()), std::int32_t(side.rgba()),
                                          std::int32_t(plot_key >> 32), std::int32_t(plot_key & 0xffffffff)};
    if (page_key != CLB_Page.Page_Base_Key || CLB_Page.Page_Base.isNull()) {
        QImage base(CLB_Page.W0, CLB_Page.H0, QImage::Format_RGB32);
        QPainter p(&base);
        p.fillRect(base.rect(), bg);
        p.fillRect(0, CLB_Page.H0 - 20, CLB_Page.W0, 20, pet);
        Side_Bars(p, left, side);
        p.drawImage(30, 20, plot);
        p.end();
        CLB_Page.Page_Base = base;
        CLB_Page.Page_Base_Key = std::move(page_key);
    }
    // The live markers over a copy of it, inside the plot; nothing when the picture would come out
    // as the label shows it.
    QLabel *label = CLB_Diagram_Page().Image_CLB;
    // Values that move the markers by less than a pixel leave the picture as it is.
    const Live_Place live = Live_Places(in);
    std::vector<std::int32_t> shown_key = CLB_Page.Page_Base_Key;
    for (std::int32_t v : {std::int32_t(live.gas), live.x, live.y, std::int32_t(live.press), live.press_y,
                           std::int32_t(Col(Color_CLB_Diagram_Gas).rgba()), std::int32_t(Col(Color_CLB_Diagram_Press).rgba())})
        shown_key.push_back(v);
    // The picture stands only if its inputs are the same, the label still shows the pixmap given
    // to it here, and Last_Image has not been replaced since. The readouts are still updated, as
    // they also depend on the raw live values and the injection kind.
    if (shown_key == CLB_Page.Shown_Key && label->pixmap().cacheKey() == CLB_Page.Shown_Pixmap
        && CLB_Page.Last_Image.cacheKey() == CLB_Page.Shown_Image) {
        Plot_Readouts(in, live);
    } else {
        // Two pictures are handed to the label in turn, each mended in place: the parts where its
        // own markers stood and where the new ones go are taken from the lasting layer again, the
        // markers and the frame drawn over them. The label is told which part differs from the
        // picture it shows.
        const QRect plot_rect(30, 20, plot.width(), plot.height());
        std::vector<QRect> marks;
        for (const QRect &r : Live_Marks(live))
            marks.push_back(r.translated(30, 20) & plot_rect);
        const int next = CLB_Page.Work_Next, other = 1 - next;
        const qint64 base_key = CLB_Page.Page_Base.cacheKey();
        QImage &work = CLB_Page.Work[size_t(next)];
        std::vector<QRect> restore;
        // A changed page layer differs everywhere, so the picture is copied whole. The copy has no
        // markers in it, which is why the list of parts to restore stays empty.
        if (work.isNull() || CLB_Page.Work_Base[size_t(next)] != base_key) {
            work = CLB_Page.Page_Base.copy();
            CLB_Page.Work_Base[size_t(next)] = base_key;
        } else {
            // This picture was last painted a turn earlier than the one on the label, so its own
            // old marks have to be wiped, not those now on the screen.
            restore = CLB_Page.Work_Marks[size_t(next)];
            restore.insert(restore.end(), marks.begin(), marks.end());
        }
        {
            QPainter p(&work);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect &r : restore)
                p.drawImage(r.topLeft(), CLB_Page.Page_Base, r);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // Moves the origin to the plot's corner and clips there, so a marker at the edge does
            // not spill into the side bars. The restored parts come from a layer without the
            // frame; Plot_Live_Draw puts the frame back.
            p.translate(30, 20);
            p.setClipRect(0, 0, plot.width(), plot.height());
            Plot_Live_Draw(p, live);
        }
        ++CLB_Page.Live_Draws;
        Plot_Readouts(in, live);
        // Shares the pixels and copies nothing. When this picture's turn comes again, Last_Image
        // normally holds the other one and does not stand in the way of painting in place.
        CLB_Page.Last_Image = work;
        // The label shows the other picture when nothing else came between: the two differ only
        // where the markers of either stand.
        const bool other_shown = CLB_Page.Work_Shown == other && CLB_Page.Work_Base[size_t(other)] == base_key
                                 && label->pixmap().cacheKey() == CLB_Page.Shown_Pixmap;
        // A partial update is right only if the label shows the other picture and both were made
        // from the same page layer. The changed part is then the area around that picture's marks
        // and the new ones; otherwise the whole label is updated.
        if (other_shown) {
            QRect changed;
            for (const auto *list : {&CLB_Page.Work_Marks[size_t(other)], &marks})
                for (const QRect &r : *list)
                    changed |= r;
            Label_Picture_Set(label, work, changed); // the axis labels over that part repaint with it
        } else {
            Label_Picture_Set(label, work);
        }
        // Kept for the next turn of this picture, when these are the places to wipe. The list is
        // moved away here, so it has to come after the changed area was worked out from it.
        CLB_Page.Work_Marks[size_t(next)] = std::move(marks);
        CLB_Page.Work_Shown = next;
        CLB_Page.Work_Next = other;
        CLB_Page.Shown_Key = std::move(shown_key);
        // Read back from the label after the picture is set, so that a pixmap set by other code is
        // recognised at the next draw.
        CLB_Page.Shown_Pixmap = label->pixmap().cacheKey();
        CLB_Page.Shown_Image = work.cacheKey();
    }
    // The DIC bars follow the map cells just drawn.
    if (in.Map_Points) {
        DIC_Bar_Draw(!in.Gas_Mode);
        DIC_Bar_Draw(in.Gas_Mode);
    }
}

void CLB_Page_Diagram_Draw() { Calibration_Implementation::Instance().CLB_Diagram_Draw(); }

// ---- Start-up, views, captions ---------------------------------------------------------------------

void Calibration_Implementation::CLB_Axis_Captions()
{
    TForm_Orvix *f = Main_Form();
    if (!f || !CLB_Diagram_Page().Label_CLB_Y_Left || !CLB_Page_Current())
        return;
    CLB_Model &m = CLB();
    const bool factor = Settings.CLB_Diagram;
    const bool pressure = Settings.CLB_Map_Points;
    const auto dot = [](QString s) { return s.replace(u',', u'.'); };
    for (size_t i = 0; i < CLB_Page.A_Left.size(); ++i) {
        CLB_Page.A_Left[i]->setVisible(!factor);
        CLB_Page.A_Right[i]->setVisible(!factor);
        CLB_Page.A_Right[i]->setText(QString::number(5 * (i + 1)));
        // The whole-number division gives 1000000 / 32000 = 31, so the six captions run 0.31, 0.62
        // and on to 1.86.
        const QString left = pressure ? dot(QString::number(double(i + 1) * (1000000 / CLB_Gas_Scale) / 100.0, 'f', 2))
                                      : QString::number(5 * (i + 1));
        CLB_Page.A_Left[i]->setText(left);
        Label_Colour(CLB_Page.A_Left[i], Col(pressure ? Color_Press_Text : Color_Gas_Text));
        Label_Colour(CLB_Page.A_Right[i], Col(Color_Gas_Text));
    }
    const std::int32_t step = m.Scale.Step > 0 ? m.Scale.Step : 2000;
    const std::int32_t scale = m.Scale.Max > 0 ? m.Scale.Max : 25000;
    for (size_t i = 0; i < CLB_Page.B_Left.size(); ++i) {
        CLB_Page.B_Left[i]->setVisible(factor);
        CLB_Page.B_Right[i]->setVisible(factor);
        // The step is in factor units x 10000, so a step of 2000 gives 0.20, 0.40 and on to 2.40.
        const QString text = dot(QString::number(double(i + 1) * step / 10000.0, 'f', 2));
        CLB_Page.B_Right[i]->setText(text);
        // At a scale of 25000 with a step of 2000 the pressure step is 2000 x 200 / 25000 = 16, so
        // the left captions read 0.16, 0.32 and on to 1.92.
        CLB_Page.B_Left[i]->setText(
            pressure ? dot(QString::number(double(i + 1) * (step * 200 / scale) / 100.0, 'f', 2)) : text);
        Label_Colour(CLB_Page.B_Left[i], Col(pressure ? Color_Press_Text : Color_CLB_Factor_TXT));
        Label_Colour(CLB_Page.B_Right[i], Col(Color_CLB_Factor_TXT));
    }
    const QString ms = LNG_Text(QStringLiteral("Dim_MS_Short"));
    if (factor) {
        CLB_Diagram_Page().Label_CLB_Y_Left->setText(LNG_Text(QStringLiteral("Label_CLB_Factor")));
        CLB_Diagram_Page().Label_CLB_Y_Right->setText(LNG_Text(QStringLiteral("Label_CLB_Factor")));
        Label_Colour(CLB_Diagram_Page().Label_CLB_Y_Left, Col(Color_CLB_Factor_BG));
        Label_Colour(CLB_Diagram_Page().Label_CLB_Y_Right, Col(Color_CLB_Factor_BG));
    } else {
        CLB_Diagram_Page().Label_CLB_Y_Left->setText(LNG_Text(QStringLiteral("Label_CLB_Gas_Point")) + QStringLiteral(", ") + ms);
        CLB_Diagram_Page().Label_CLB_Y_Right->setText(LNG_Text(QStringLiteral("Label_CLB_Gas_Point")) + QStringLiteral(", ") + ms);
        Label_Colour(CLB_Diagram_Page().Label_CLB_Y_Left, Col(Color_Gas_Gas));
        Label_Colour(CLB_Diagram_Page().Label_CLB_Y_Right, Col(Color_Gas_Gas));
    }
    // Comes after the view's captions because it replaces the left one in both views; the right
    // axis keeps gas or factor.
    if (pressure) {
        CLB_Diagram_Page().Label_CLB_Y_Left->setText(LNG_Text(QStringLiteral("Label_CLB_Vacuum")) + QStringLiteral(", ")
                                     + LNG_Text(QStringLiteral("Dim_Bar_Long")));
        Label_Colour(CLB_Diagram_Page().Label_CLB_Y_Left, Col(Color_Pressure));
    }
    Label_Colour(CLB_Diagram_Page().Label_CLB_X_Down, Col(Color_Pet_Text));
    Fit_Caption(ACB_Bar().Label_ACB_Default);
    Fit_Caption(ACB_Bar().Label_ACB_Load);
    for (QLabel *l : CLB_Page.Petrol_Labels)
        Label_Colour(l, Col(Color_Pet_Text));
    const QColor min_bg = Col(Color_CLB_Min_Petrol_BG), max_bg = Col(Color_CLB_Max_RPM_BG);
    Label_Colour(CLB_Diagram_Page().Label_CLB_Min_Petrol_Data, Col(Color_CLB_Min_Petrol_TXT), &min_bg);
    Label_Colour(CLB_Diagram_Page().Label_CLB_Max_RPM_Data, Col(Color_CLB_Max_RPM_TXT), &max_bg);
}

void CLB_Page_Axis_Captions() { Calibration_Implementation::Instance().CLB_Axis_Captions(); }

void CLB_Page_Colors_Apply()
{
    // The labels are recoloured directly. The picture needs no flag to follow, because its colours
    // are part of the keys it is compared by.
    CLB_Page_Axis_Captions();
    CLB_Page_Diagram_Draw();
}

void Calibration_Implementation::CLB_Default_Points()
{
    Env_Refresh();
    ::CLB_Default_Points(CLB(), Injector_Position(), Config_Object.LPG_on, Config_Object.Inject_PMC);
}

void CLB_Page_Default_Points() { Calibration_Implementation::Instance().CLB_Default_Points(); }

void Calibration_Implementation::CLB_Default_Diagram()
{
    // Both selections go first, so that the new curve is not drawn with the old highlight. The
    // curve is then transmitted without asking Send_Allowed, unlike after a drag.
    CLB().Diagram.Gas_Selected = -1;
    CLB().Diagram.Factor_Selected = -1;
    CLB_Page_Default_Points();
    CLB_Page_Diagram_Draw();
    CFG_Transmit(13);
}

void CLB_Page_Alt_Diagram_Switch()
{
    Env_Refresh();
    CLB_Model &m = CLB();
    if (m.Env.Factor_View) {
        // The draw copies Factor_Selected over Gas_Selected, so the selection has to be handed
        // over before it, or it would be lost.
        m.Diagram.Factor_Selected = m.Diagram.Gas_Selected;
        CLB_Page_Diagram_Draw();
        // Saved after the draw because that is where the factors are worked out from the gas
        // curve. The gas is saved with them as the values they came from.
        m.Points.Saved_Factor = m.Points.Factor;
        m.Points.Saved_Factor_Gas = m.Points.Gas;
    } else {
        // The factor view's limit is in factor units and may be above 25000, so the gas limit is
        // put back before the curve is shown in microseconds again.
        CLB_Scale_Set(m, CLB_Gas_Scale);
        CLB_Gas_From_Factors(m);
        m.Diagram.Gas_Selected = m.Diagram.Factor_Selected;
        CLB_Page_Diagram_Draw();
    }
    // After the draw, which may have changed the scale and step the factor captions are made from.
    CLB_Page_Axis_Captions();
    CLB_Legend_Place();
}

void Calibration_Implementation::CLB_Map_Tools_Enable()
{
    TForm_Orvix *f = Main_Form();
    if (!f)
        return;
    const bool on = Settings.CLB_Map_Points;
    for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().Button_CLB_CountMap), static_cast<QWidget *>(CLB_Diagram_Page().Label_CLB_ClearMAP),
                       static_cast<QWidget *>(CLB_Diagram_Page().Button_CLB_ClearGasMap), static_cast<QWidget *>(CLB_Diagram_Page().Button_CLB_ClearPetMap)})
        if (w)
            w->setEnabled(on);
    CLB_Page_Axis_Captions();
    // Drawn at once only without a connection; with one, no draw is made here.
    if (!Link_Connected)
        CLB_Page_Diagram_Draw();
}

void CLB_Page_Map_Tools_Enable() { Calibration_Implementation::Instance().CLB_Map_Tools_Enable(); }

void CLB_Page_Link_Lost()
{
    // The box is unticked with setChecked, which does not emit clicked, so the handler that turns
    // 0 idle points back into 2 does not run.
    CLB().Diagram.Idle_Points = 0;
    if (CLB_Diagram_Page().CheckBox_CLB_IdleRun)
        CLB_Diagram_Page().CheckBox_CLB_IdleRun->setChecked(false);
}

void CLB_Page_Geometry_Init()
{
    TForm_Orvix *f = Main_Form();
    CLB_Model &m = CLB();
    if (f && CLB_Diagram_Page().Image_CLB) {
        const QRect design = GEN_Design_Rect(CLB_Diagram_Page().Image_CLB);
        // The margins take 60 by 40 pixels, so a smaller design size would leave no plot and the
        // previous size is kept. A picture of 628 x 370 gives a plot of 568 x 330.
        if (design.width() > 60 && design.height() > 40) {
            CLB_Page.W0 = design.width();
            CLB_Page.H0 = design.height();
        }
    }
    if (f && CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt) {
        CLB_Page.DIC_Gas_Cnt_W = CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->width();
        CLB_Page.DIC_Gas_Cnt_H = CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->height();
    }
    if (f && CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt) {
        CLB_Page.DIC_Pet_Cnt_W = CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->width();
        CLB_Page.DIC_Pet_Cnt_H = CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->height();
    }
    m.Scale.Image_Width = CLB_Page.W0;
    m.Scale.Image_Height = CLB_Page.H0;
    m.Scale.Plot_Width = CLB_Page.W0 - 60;
    m.Scale.Plot_Height = CLB_Page.H0 - 40;
    // Start values for the two extremes, chosen so that the first live marker inside the plot
    // beats them: the right edge for the minimum, and a y below the plot for the maximum.
    m.Diagram.Min_Petrol_Pixel = m.Scale.Plot_Width;
    m.Diagram.Max_RPM_Pixel = CLB_Page.H0;
    CLB_Page.Max_RPM_Gas = 0;
    m.Diagram.Gas_Selected = m.Diagram.Factor_Selected = -1;
    Env_Refresh();
    CLB_Scale_Set(m, m.Env.Factor_View ? CLB_Factor_Scale : CLB_Gas_Scale);
    CLB_Page_Default_Points();
    // Skipped when the routine runs again for the same window. Connecting a second time would make
    // each click act twice.
    if (f && !CLB_Page_Current()) {
        // A new main window (tests make several): its own labels, legend and handlers.
        CLB_Page.Form = f;
        CLB_Page.Petrol_Labels.clear();
        CLB_Page.A_Left.clear();
        CLB_Page.A_Right.clear();
        CLB_Page.B_Left.clear();
        CLB_Page.B_Right.clear();
        Axis_Labels_Create();
        if (CLB_Diagram_Page().Button_CLB_DIC && CLB_Diagram_Page().Button_CLB_DIC->text().isEmpty())
            CLB_Diagram_Page().Button_CLB_DIC->setText(LNG_Text(QStringLiteral("Label_CLB_DIC_Map")));
        // The filter is a child of the label and is deleted with it.
        auto *filter = new Image_Events(CLB_Diagram_Page().Image_CLB);
        CLB_Diagram_Page().Image_CLB->installEventFilter(filter);
        // Without tracking, Qt reports moves only while a button is down, and the hover readout
        // and point selection would not work.
        CLB_Diagram_Page().Image_CLB->setMouseTracking(true);
        const std::pair<QLabel *, QCheckBox *> toggles[] = {
            {CLB_Diagram_Page().Label_CLB_IdleRun, CLB_Diagram_Page().CheckBox_CLB_IdleRun},   {CLB_Diagram_Page().Label_CLB_Cartogram, CLB_Diagram_Page().CheckBox_CLB_Cartogram},
            {CLB_Diagram_Page().Label_CLB_Min_Petrol, CLB_Diagram_Page().CheckBox_CLB_Min_Petrol}, {CLB_Diagram_Page().Label_CLB_Max_RPM, CLB_Diagram_Page().CheckBox_CLB_Max_RPM},
            {CLB_Diagram_Page().Label_CLB_Grid, CLB_Diagram_Page().CheckBox_CLB_Grid},           {CLB_Diagram_Page().Label_CLB_AltDiagram, CLB_Diagram_Page().CheckBox_CLB_AltDiagram}};
        for (const auto &[label, box] : toggles)
            if (label && box)
                label->installEventFilter(new Label_Toggle(label, box));
        for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().CheckBox_CLB_Cartogram), static_cast<QWidget *>(CLB_Diagram_Page().Label_CLB_Cartogram)})
            if (w)
                w->installEventFilter(new Map_Group_Click(w));
        const auto set = [](QCheckBox *box, bool v) {
            if (box) {
                // Signals are blocked because this shows the stored settings; it is not a change
                // by the user.
                const QSignalBlocker block(box);
                box->setChecked(v);
            }
        };
        set(CLB_Diagram_Page().CheckBox_CLB_Grid, Settings.CLB_View_Grid);
        set(CLB_Diagram_Page().CheckBox_CLB_AltDiagram, Settings.CLB_Diagram);
        set(CLB_Diagram_Page().CheckBox_CLB_Cartogram, Settings.CLB_Map_Points);
        set(CLB_Diagram_Page().CheckBox_CLB_Min_Petrol, Settings.CLB_Min_Petrol);
        set(CLB_Diagram_Page().CheckBox_CLB_Max_RPM, Settings.CLB_Max_RPM);
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_IdleRun, &QCheckBox::clicked, f, [] {
            // Losing the link sets the count to 0, so ticking the box again has to bring back two
            // idle points for the marks to appear.
            if (CLB().Diagram.Idle_Points == 0)
                CLB().Diagram.Idle_Points = 2;
            CLB_Page_Diagram_Draw();
        });
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_Grid, &QCheckBox::clicked, f, [](bool on) {
            Settings.CLB_View_Grid = on;
            CLB_Page_Diagram_Draw();
        });
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_AltDiagram, &QCheckBox::clicked, f, [](bool on) {
            // The setting is stored before the switch, because the switch reads the new view from
            // it through Env_Refresh.
            Settings.CLB_Diagram = on;
            CLB_Page_Alt_Diagram_Switch();
            Controller_Command_Request(14);
        });
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_Cartogram, &QCheckBox::clicked, f, [](bool on) {
            Settings.CLB_Map_Points = on;
            CLB_Page_Map_Tools_Enable();
        });
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_Min_Petrol, &QCheckBox::clicked, f, [](bool on) {
            Settings.CLB_Min_Petrol = on;
            // Starts the search for the minimum afresh at each click on the box, so the readout
            // covers the time since then.
            CLB().Diagram.Min_Petrol_Pixel = CLB().Scale.Plot_Width;
            CLB_Page_Diagram_Draw();
        });
        QObject::connect(CLB_Diagram_Page().CheckBox_CLB_Max_RPM, &QCheckBox::clicked, f, [](bool on) {
            Settings.CLB_Max_RPM = on;
            CLB().Diagram.Max_RPM_Pixel = CLB_Page.H0;
            CLB_Page.Max_RPM_Gas = 0;
            CLB_Page_Diagram_Draw();
        });
        QObject::connect(CLB_Diagram_Page().Button_CLB_Transmit, &QPushButton::clicked, f, [] { CFG_Transmit(13); });
        QObject::connect(CLB_Diagram_Page().Button_CLB_Receive, &QPushButton::clicked, f, [] { Controller_Command_Request(14); });
        QObject::connect(CLB_Diagram_Page().Button_CLB_ClearGasMap, &QPushButton::clicked, f, [] {
            // Forgotten at once, connected or not, so that cells learned after the clearing sound
            // as new. CLB_Map_Received also finds no earlier gas cells then, unless a later reply
            // has filled them in again.
            CLB_Page.Map_Gas_Previous.fill(0);
            if (Link_Connected)
                Action_Queue_Add(30);
        });
        QObject::connect(CLB_Diagram_Page().Button_CLB_ClearPetMap, &QPushButton::clicked, f, [] {
            CLB_Page.Map_Petrol_Previous.fill(0);
            if (Link_Connected)
                Action_Queue_Add(31);
        });
        QObject::connect(CLB_Diagram_Page().Button_CLB_CountMap, &QPushButton::clicked, f, [] { CLB_Page_Map_Count(); });
        QObject::connect(CLB_Diagram_Page().Button_CLB_Sound, &QPushButton::clicked, f, [](bool down) {
            if (Form_Sound && Form_Sound->CheckBox_Sound) {
                Form_Sound->CheckBox_Sound->setChecked(down);
                Form_Sound->CheckBox_SoundClick();
            }
        });
        if (f->Timer_RightBtn) {
            f->Timer_RightBtn->setSingleShot(true); // one shot after each press
            QObject::connect(f->Timer_RightBtn, &QTimer::timeout, f, CLB_Timer_RightBtn_Tick);
        }
        QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, f, CLB_Page_Link_Lost);
        FAC_Numeric_Connect();
    }
    // Raised before the draws below, since CLB_Diagram_Draw returns at once without it.
    CLB_Page.Initialised = true;
    CLB_Page_Background_Draw();
    CLB_Page_Diagram_Draw();
    CLB_Page_Axis_Captions();
    CLB_Page_Map_Tools_Enable();
    CLB_Legend_Place();
}

// ---- Pointer ---------------------------------------------------------------------------------------

void CLB_Mouse_Down(int x, int y, bool right)
{
    TForm_Orvix *f = Main_Form();
    CLB_Model &m = CLB();
    Env_Refresh();
    // CLB_Mouse_Move ignores the pointer in keyboard mode, so a press has to end that mode before
    // a drag can follow.
    m.Diagram.Keyboard_Mode = false;
    if (f && CLB_Diagram_Page().Edit_CLB_Key)
        CLB_Diagram_Page().Edit_CLB_Key->setFocus();
    // The point is usually selected by the hover before the press. A press that comes without one,
    // as after a release that cleared the selection, looks for the point here.
    if (CLB_Selected(m) < 0) {
        const QPoint p = To_Plot(x, y);
        Hover(CLB_X_To_Petrol(m, p.x()), CLB_Y_To_Value(m, p.y()));
    }
    if (right) {
        // Right_Click ends with the release, but Fixed_Mode is not cleared there. Later left
        // presses therefore start the timer too, which is what makes a quick left click on a point
        // possible.
        m.Diagram.Right_Click = true;
        m.Diagram.Fixed_Mode = true;
    } else {
        m.Diagram.Drag_Active = true;
    }
    if (m.Diagram.Fixed_Mode && f && f->Timer_RightBtn)
        f->Timer_RightBtn->start();
    // The factors are brought in line with the gas curve before they are saved, so the copies and
    // the start of the drag describe the same curve.
    if (m.Env.Factor_View)
        CLB_Factors_From_Gas(m);
    CLB_Save_Copies(m);
    CLB_Drag_Begin(m);
    // A hold left over from an earlier press is dropped first. A new one is taken only for the
    // left button on a point; without it the moves that follow are hovers.
    CLB_Page.Hold.Let_Go();
    if (!right && CLB_Selected(m) >= 0)
        CLB_Page.Hold.Press({x, y}, To_Plot(x, y));
}

void CLB_Mouse_Move(int x, int y)
{
    TForm_Orvix *f = Main_Form();
    const CLB_Model &m = CLB();
    // Moves are ignored while the timer runs, so a small slip of the hand during a quick click
    // does not drag the point.
    if (m.Diagram.Keyboard_Mode || (f && f->Timer_RightBtn && f->Timer_RightBtn->isActive()))
        return;
    Env_Refresh();
    Apply_Position(x, y);
}

// Nothing to do here: what counts is whether the timer is still running when the button goes up.
void CLB_Timer_RightBtn_Tick() {}

void CLB_Mouse_Up(int x, int y, bool right)
{
    TForm_Orvix *f = Main_Form();
    CLB_Model &m = CLB();
    Env_Refresh();
    // Read before the timer is stopped just below; afterwards no click would count as quick.
    const bool quick = !right && f && f->Timer_RightBtn && f->Timer_RightBtn->isActive();
    if (f && f->Timer_RightBtn)
        f->Timer_RightBtn->stop();
    const int picked = CLB_Selected(m);
    // A right or quick click on a point goes to the fixed point. A right click beside the curve
    // does nothing, and an ordinary left release applies its own position as the last step of the
    // drag, so it must come before the hold is let go.
    if ((m.Diagram.Right_Click || quick) && picked >= 0) {
        CLB_Fixed_Point_Click(m, picked, quick);
    } else if (!m.Diagram.Right_Click) {
        Apply_Position(x, y);
    }
    CLB_Page.Hold.Let_Go();
    m.Diagram.Drag_Active = false;
    m.Diagram.Right_Click = false;
    m.Diagram.Gas_Selected = -1;
    m.Diagram.Factor_Selected = -1;
    // Compares the curve with the one the press found. It is asked before the factor scale is
    // worked on, and the answer decides at the end whether anything is sent.
    const bool changed = CLB_Drag_End(m);
    if (m.Env.Factor_View) {
        CLB_Factor_Release_Scale(m);
        CLB_Page_Axis_Captions();
    }
    CLB_Page_Diagram_Draw();
    // The release sends the curve when the press and the drag changed it (nothing without a
    // connection): a click, on a point or beside it, sends nothing.
    if (changed && Send_Allowed())
        CFG_Transmit(13);
}

// ---- Keys ------------------------------------------------------------------------------------------

void CLB_Page_Point_Key_Select(std::uint16_t key)
{
    TForm_Orvix *f = Main_Form();
    // The keys act only while Page_Number is 0, so that digits typed elsewhere do not change the
    // selection.
    if (Settings.Page_Number != 0)
        return;
    Env_Refresh();
    if (f && CLB_Diagram_Page().Edit_CLB_Key)
        CLB_Diagram_Page().Edit_CLB_Key->setFocus();
    CLB_Model &m = CLB();
    CLB_Key_Select(m, key);
    const int n = CLB_Selected(m);
    // The same digit again clears the selection; the readout then keeps its last text.
    if (n >= 0)
        Readout(n, m.Points.Petrol[size_t(n)], (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(n)]);
    CLB_Page_Diagram_Draw();
}

void CLB_Page_Point_Key_Move(std::uint16_t key)
{
    if (Settings.Page_Number != 0)
        return;
    Env_Refresh();
    CLB_Model &m = CLB();
    // A key that changes nothing ends here, so it neither redraws the diagram nor reports a
    // changed parameter.
    if (!CLB_Key_Move(m, key))
        return;
    const int n = CLB_Selected(m);
    if (n >= 0)
        Readout(n, m.Points.Petrol[size_t(n)], (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(n)]);
    CLB_Page_Diagram_Draw();
    CFG_Param_Changed(13);
}

// The map and point versions lead to the same routines, because the view in Env decides which
// selection is moved.
void Calibration_Implementation::CLB_Map_Key_Move(std::uint16_t key) { CLB_Page_Point_Key_Move(key); }

void Calibration_Implementation::CLB_Map_Key_Select(std::uint16_t key) { CLB_Page_Point_Key_Select(key); }

void Calibration_Implementation::CLB_Point_Key_Move(std::uint16_t key) { CLB_Page_Point_Key_Move(key); }

void Calibration_Implementation::CLB_Point_Key_Select(std::uint16_t key) { CLB_Page_Point_Key_Select(key); }

// ---- Curve replies, enrichment, map -----------------------------------------------------------------

int Calibration_Implementation::CLB_Nearest_Point()
{
    // The setting counts in units of 100 us: 85 means 8.5 ms, and with points at 6 and 9 ms the
    // one at 9 ms is returned.
    return ::CLB_Nearest_Point(CLB(), Config_Object.Enrichment_Petrol_mls);
}

void CLB_Page_Enrich_Point()
{
    // Waits until the controls are ready, so that the curve is not changed from a configuration
    // still being loaded. The redraw follows only if the point really changed.
    if (!CFG_Transfer.CFG_Controls_Ready)
        return;
    Env_Refresh();
    if (CLB_Enrich_Point(CLB(), Config_Object.Enrichment_Petrol_mls, Config_Object.Enrichment_Petrol_ON,
                         Config_Object.Inject_Range))
        CLB_Page_Diagram_Draw();
}

// After a curve reply (the link's decoder has written the points).
void Calibration_Implementation::CLB_Curve_Received()
{
    Env_Refresh();
    ::CLB_Curve_Received(CLB(), Config_Object.Enrichment_Petrol_ON, Config_Object.Enrichment_Petrol_mls);
    CLB_Page_Diagram_Draw();
}

void Calibration_Implementation::CLB_Map_Copy_In()
{
    // Records the 32 gas cells without a sound. For CLB_Map_Received to notice an emptied map,
    // this copy has to hold the cells from before the new ones were written.
    for (int n = 1; n <= 32; ++n)
        CLB_Page.Map_Gas_Previous[size_t(n)] = Decoders.CLB_Map_Gas[n - 1];
}

void Calibration_Implementation::CLB_Map_Keep()
{
    for (int n = 1; n <= 32; ++n)
        CLB_Page.Map_Petrol_Previous[size_t(n)] = Decoders.CLB_Map_Petrol[n - 1];
}

void Calibration_Implementation::CLB_Map_Received()
{
    const int count = DIC_Column_Count();
    // Sounds event 6 when a gas map that held cells comes back with none. It must run before the
    // diagram notes the new cells, since that sets the remembered ones to 0 and the difference
    // would be gone.
    bool any = false, any_previous = false;
    for (int n = 1; n <= count; ++n) {
        any = any || Decoders.CLB_Map_Gas[n - 1] != 0;
        any_previous = any_previous || CLB_Page.Map_Gas_Previous[size_t(n)] != 0;
    }
    if (!any && any_previous && Settings.Sound_ON && Config_Object.Auto_Corr_MAP) {
        Sound_Event(6);
    }
}

std::int32_t CLB_Page_Scale_X(std::int32_t v)
{
    const QLabel *image = Main_Form() ? CLB_Diagram_Page().Image_CLB : nullptr;
    // Before the page is set up the value is returned as it came. Afterwards a label 1256 wide
    // with a design width of 628 turns 30 into 60.
    if (!image || CLB_Page.W0 <= 0 || !CLB_Page.Initialised)
        return v;
    return Real_To_Int(double(image->width()) / CLB_Page.W0 * v);
}

std::int32_t CLB_Page_Scale_Y(std::int32_t v)
{
    const QLabel *image = Main_Form() ? CLB_Diagram_Page().Image_CLB : nullptr;
    if (!image || CLB_Page.H0 <= 0 || !CLB_Page.Initialised)
        return v;
    return Real_To_Int(double(image->height()) / CLB_Page.H0 * v);
}

void Calibration_Implementation::CLB_Car_File_Write()
{
    CLB_Mass_Save(CLB(), Decoders.CLB_Map_Gas, Decoders.CLB_Map_Petrol, DIC_Column_Count());
}

void Calibration_Implementation::CLB_Car_File_Read()
{
    Env_Refresh();
    // When connected, the map belongs to the controller and only the curve is taken from the file.
    // Without a connection the map is loaded too, over the full 32 columns.
    const int count = Link_Connected ? DIC_Column_Count() : 32;
    CLB_Mass_Load(CLB(), Decoders.CLB_Map_Gas, Decoders.CLB_Map_Petrol, count, !Link_Connected);
    // Raised so that the loaded columns are drawn: the diagram shows no more columns than this
    // count, which may be 0 when no controller has reported.
    if (!Link_Connected && count > Decoders.CLB_Map_Cells)
        Decoders.CLB_Map_Cells = count;
    CLB_Page_Diagram_Draw();
}

QList<std::array<QLabel *, 2>> Calibration_Implementation::CLB_Axis_Labels(int axis)
{
    QList<std::array<QLabel *, 2>> list;
    if (!CLB_Page_Current())
        return list;
    // Axis 1 gives the gas view's pairs and another number the factor view's. The list is empty
    // while the labels do not belong to the present window.
    const auto &left = axis == 1 ? CLB_Page.A_Left : CLB_Page.B_Left;
    const auto &right = axis == 1 ? CLB_Page.A_Right : CLB_Page.B_Right;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i)
        list.append(std::array<QLabel *, 2>{left[i], right[i]});
    return list;
}

CLB_Scale_Label_Set CLB_Page_Scale_Labels()
{
    CLB_Scale_Label_Set s;
    if (!CLB_Page_Current())
        return s;
    for (QLabel *l : CLB_Page.Petrol_Labels)
        s.Petrol.push_back(l);
    for (QLabel *l : CLB_Page.A_Left)
        s.Gas_32_Left.push_back(l);
    for (QLabel *l : CLB_Page.A_Right)
        s.Gas_32_Right.push_back(l);
    for (QLabel *l : CLB_Page.B_Left)
        s.Gas_25_Left.push_back(l);
    for (QLabel *l : CLB_Page.B_Right)
        s.Gas_25_Right.push_back(l);
    // A range of 0 tells the caller that there are no petrol labels to place, as happens when the
    // panel was missing at set-up.
    s.Petrol_Range = s.Petrol.empty() ? 0 : CLB_Petrol_Limit;
    s.Margin = 4;
    // The same step with which Axis_Labels_Create placed the factor view's labels, so the two have
    // to change together.
    s.Step_25 = 2000;
    return s;
}
