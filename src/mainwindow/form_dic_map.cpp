/*
 * Shows live readings, the map drawing and two blocks of condition cells on a picture that scales
 * with its window, and opens, places, fits and closes that window. Values from Live,
 * Config_Object, Calibration_Data and Diagnostics_Data are gathered into input structures,
 * evaluated and drawn from those, and put on the labels, arrows and gauges by DIC_Map_Redraw.
 * DIC_Map_State ties the parts together: it holds the open flag, the size ratios, the last drawing
 * and the readout now shown. A resize only starts a 200 ms timer; its handler fits the panel,
 * recomputes the ratios and scales the controls from their design places. Closing runs through the
 * same timer, because the window goes back to its design size before it is let go.
 */
#include "mainwindow/form_dic_map.h"
#include "mainwindow/page_builders.h"

#include "mainwindow/calibration_window_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/startup_deferral.h"
#include "link/calibration_data.h"
#include "link/diagnostics_data.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

// Shared by the window's handlers and the free routines. Ratio_W and Ratio_H have to match the
// panel's current size, since both the placing of controls and the reading of mouse positions
// depend on them.
DIC_Map_State_Class DIC_Map_State;
// The free routines below test this pointer and do nothing while it is null, so they can be called
// before the window exists.
TForm_DIC_MAP *Form_DIC_MAP = nullptr;

namespace {

// The calibration page's dashboard switch of the main window now open; nullptr when there is none.
QPushButton *DIC_Switch()
{
    // Page_Builders is looked at only once the main window exists. Callers must be ready for
    // nullptr, which also comes back when the calibration pages are not there.
    Calibration_Pages_Builder *pages = Form_Orvix ? Page_Builders.CLB_Pages : nullptr;
    return pages ? pages->Dashboard_Button() : nullptr;
}

// Design places of the arrows (20 x 18): vaporizer temperature, gas temperature, differential
// pressure, petrol time, gas time.
constexpr int Arrow_Width = 20, Arrow_Height = 18;
// The y values equal the upper ends of the scales listed in DIC_Map_Redraw, so a change to one
// table has to be made in the other too.
constexpr QPoint Arrow_Place[5] = {{500, 20}, {500, 223}, {8, 20}, {8, 233}, {66, 233}};

// The block layout: title 146 wide ending at 314, mode field from 319 down to the factor label
// (bottom 403), four cells in two rows inside the mode field.
constexpr int Block_Width = 146, Title_Height = 20, Title_Bottom = 314;
constexpr int Mode_Top = 319, Factor_Height = 20, Factor_Bottom = 403;
// 403 - 20 - 319 leaves a mode field 64 high.
constexpr int Mode_Height = Factor_Bottom - Factor_Height - Mode_Top;
// The 12 is two outer margins and one gap of 4 each: (146 - 12) / 2 gives cells 67 wide and (64 -
// 12) / 2 gives cells 26 high.
constexpr int Cell_Width = (Block_Width - 12) / 2, Cell_Height = (Mode_Height - 12) / 2;
constexpr int IR_Left = 117, PW_Right = 409;

// The colours of a label; an invisible background leaves the picture under it.
void Paint_Label(QLabel *label, const QColor &back, const QColor &text, bool opaque)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    // The drawing routines call this for the same labels over and over, so a label that already
    // has these colours is left alone and causes no repaint. A new visible property set here must
    // join this comparison, or a change to it alone would be skipped.
    const bool changed = palette.color(QPalette::Window) != back || palette.color(QPalette::WindowText) != text
                         || label->autoFillBackground() != opaque;
    if (!changed)
        return;
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setAutoFillBackground(opaque);
    label->update();
}

void Paint_Gauge(QProgressBar *gauge, QRgb fore)
{
    // The last colour is remembered in the widget's own "fore" property, because setting a style
    // sheet makes Qt work out the style again and is too costly to repeat at each drawing. An
    // unset property reads as 0, so the first call with a non-zero colour goes through.
    if (!gauge || gauge->property("fore").toUInt() == fore)
        return;
    gauge->setProperty("fore", fore);
    gauge->setStyleSheet(QStringLiteral("QProgressBar { background: #000000; border: 1px solid #4A525C; }"
                                        "QProgressBar::chunk { background: %1; }")
                             .arg(QColor::fromRgb(fore).name()));
}

void Set_Text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// The dashboard's panel paints the background picture at its current size.
class Dashboard_Panel : public QFrame
{
public:
    // The picture is held by address, so an image put into the same object later reaches the panel
    // without telling it anything but to repaint.
    Dashboard_Panel(QWidget *parent, const QImage *picture) : QFrame(parent), Picture(picture)
    {
        setFrameStyle(QFrame::NoFrame);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The scaled copy is kept until the panel's size changes. While the picture is still a
        // null image the copy stays null too, its size never matches, and the next paint tries
        // again; that is how a background made late gets onto the panel.
        if (Scaled.size() != size())
            Scaled = QPixmap::fromImage(
                Picture->size() == size() ? *Picture
                                          : Picture->scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter p(this);
        p.drawPixmap(0, 0, Scaled);
    }

private:
    // Not owned. It points at the window's Background_ member, which must stay at its address as
    // long as the panel can paint.
    const QImage *Picture;
    QPixmap Scaled;
};

using Design_Place = TForm_DIC_MAP::Design_Place;

// Besides making the label, this records its design rectangle and font size in Design_Places.
// Controls_Scale works through that list, so a label made without it would keep its place and size
// when the window is scaled.
QLabel *Make_Label(std::vector<Design_Place> &Design_Places, QWidget *parent, const char *name, const QRect &place, int font_pixels, bool bold,
                   Qt::Alignment align = Qt::AlignCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    // Size and weight of its own; the face follows the window (the user font).
    QFont font;
    font.setPixelSize(font_pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(place);
    Design_Places.push_back({label, place, font_pixels});
    return label;
}

// The font size is recorded as 0, which tells Controls_Scale to set the geometry and leave the
// font as it is.
QProgressBar *Make_Gauge(std::vector<Design_Place> &Design_Places, QWidget *parent, const char *name, const QRect &place, QRgb fore)
{
    auto *gauge = new QProgressBar(parent);
    gauge->setObjectName(QString::fromLatin1(name));
    // The same range as the value clamped in DIC_Map_Redraw, where reaching the maximum also
    // switches the gauge's colour.
    gauge->setRange(0, 15);
    gauge->setTextVisible(false);
    gauge->setGeometry(place);
    Paint_Gauge(gauge, fore);
    Design_Places.push_back({gauge, place, 0});
    return gauge;
}

const QColor Cell_Off(0xC0, 0xC0, 0xC0);

// The factor label and the gauge of a block are shown as the configuration's learning switches say.
bool IR_Factor_Shown()
{
    const Config_Class &c = Config_Object;
    // Auto_Corr_MAP decides which switches count. With it on, DIC_Idle_Run_ON alone is asked and
    // the OBD settings have no say; with it off, both OBD switches must be on.
    return c.Auto_Corr_MAP ? c.DIC_Idle_Run_ON : (c.OBD_ON && c.OBD_Corr_IR_ON);
}

bool PW_Factor_Shown()
{
    const Config_Class &c = Config_Object;
    // The same choice as for the IR block, with the power switches in place of the idle ones.
    return c.Auto_Corr_MAP ? c.DIC_Power_ON : (c.OBD_ON && c.OBD_Corr_PW_ON);
}

QString Ms_Text(double microseconds)
{
    // 4520 microseconds become "4.52" and the unit text from the language tables.
    return QString::number(microseconds / 1000.0, 'f', 2) + QLatin1Char(' ') + LNG_Text_Or_Key(QStringLiteral("Dim_MS_Short"));
}

QString Bar_Text(std::int32_t hundredths)
{
    // 125 becomes "1.25" and the unit text.
    return QString::number(hundredths / 100.0, 'f', 2) + QLatin1Char(' ') + LNG_Text_Or_Key(QStringLiteral("Dim_Bar_Long"));
}

QString Degree_Text(std::int32_t tenths)
{
    // 453 becomes "45.3" followed by the degree sign and C.
    return QString::number(tenths / 10.0, 'f', 1) + QStringLiteral(" \u00B0C");
}

// The quantity that an arrow shows (readout kinds 5..9), in the order of Arrow_Place.
constexpr int Arrow_Kind[5] = {DIC_Readout_Temp_Vap, DIC_Readout_Temp_Gas, DIC_Readout_Press_Diff,
                               DIC_Readout_Petrol_Time, DIC_Readout_Gas_Time};

// Places the readout at `at` (panel pixels) plus 20 down, kept 2 pixels inside the panel.
void Readout_Place(TForm_DIC_MAP *f, QPoint at)
{
    QLabel *label = f->Label_DIC_Curr;
    // The label must already hold its new text: its size is taken from the text here, and the
    // limits below depend on that size.
    label->adjustSize();
    const QSize panel = f->Panel_DIC_MAP->size();
    // With a panel 500 wide and a label 60 wide, x may go up to 438, so a pointer at 480 gives
    // 438. The inner max keeps the upper limit from falling below 2 on a very small panel, since
    // std::clamp requires its limits in order.
    int x = std::clamp(at.x(), 2, std::max(2, panel.width() - label->width() - 2));
    int y = std::clamp(at.y() + 20, 2, std::max(2, panel.height() - label->height() - 2));
    label->move(x, y);
    label->raise();
}

void Readout_Hide()
{
    // The kind is reset together with hiding the label, so that DIC_Map_Update_Conditions stops
    // refreshing the text.
    DIC_Map_State.Readout_Kind = DIC_Readout_None;
    DIC_Map_State.Hover_Column = 0;
    if (Form_DIC_MAP)
        Form_DIC_MAP->Label_DIC_Curr->hide();
}

// The settings file's place keys (client sizes); false when the file is not there.
struct Saved_Place
{
    std::optional<std::int32_t> Top, Left, Width, Height;
};

Saved_Place Saved_Place_Read()
{
    // An early return hands back four empty values, and FormShow then uses its own defaults. The
    // same happens for a single key that has no value.
    Saved_Place place;
    // The store holds one file at a time: nothing is read while another file is held.
    if (!Settings.Dashboard_On || PRM_Held || !PRM_Load(Settings_File))
        return place;
    place.Top = PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Top"));
    place.Left = PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Left"));
    place.Height = PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Height"));
    place.Width = PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Width"));
    // Gives the store back for the next user. A return put in before this call would leave the
    // file held, and later reads and writes of the place would then be skipped.
    PRM_Free();
    return place;
}

void Saved_Place_Write(const TForm_DIC_MAP *f)
{
    // The place is simply not saved when the store is busy with another file or no settings file
    // is named; closing goes on regardless.
    if (PRM_Held || Settings_File.isEmpty())
        return;
    PRM_Load_Or_New(Settings_File);
    PRM_Set_Text(QStringLiteral("Dashboard_On"), Bool_To_Text(Settings.Dashboard_On));
    // y() and x() are the corner of the window's frame, which is also what move() takes in
    // FormShow. The width and height below are those of the client area, matching resize(). Mixing
    // the two would make the window creep at each opening.
    PRM_Set_Text(QStringLiteral("Form_DIC_MAP_Top"), QString::number(f->y()));
    PRM_Set_Text(QStringLiteral("Form_DIC_MAP_Left"), QString::number(f->x()));
    PRM_Set_Text(QStringLiteral("Form_DIC_MAP_Width"), QString::number(f->width()));
    PRM_Set_Text(QStringLiteral("Form_DIC_MAP_Height"), QString::number(f->height()));
    PRM_Save(Settings_File);
}

// Height of the window's frame above and below its client area.
int Frame_Extra_Height(const QWidget *w)
{
    // A frame 540 high around a client area of 509 gives 31. Without a frame, or before the
    // platform reports one, the result is 0.
    return std::max(0, w->frameGeometry().height() - w->geometry().height());
}

} // namespace

// ---- The window ---------------------------------------------------------------------------------

TForm_DIC_MAP::TForm_DIC_MAP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DIC_MAP"), QStringLiteral("Form_DIC_MAP"), QString(), parent)
{
    Design_Places.clear();
    // While the program starts the window is not shown: its background is drawn after the first paint.
    if (Startup_Waiting())
        connect(&Startup_Deferral::Instance(), &Startup_Deferral::First_Paint_Due, this, [this] {
            Background_ = DIC_Map_Background();
            if (Panel_DIC_MAP)
                Panel_DIC_MAP->update();
        }, Qt::SingleShotConnection);
    else
        Background_ = DIC_Map_Background();
    Arrow_Left_ = DIC_Map_Arrow_Picture(true);
    Arrow_Right_ = DIC_Map_Arrow_Picture(false);
    resize(Design_Client_Size());

    // The panel gets the address of Background_ and not a copy, so it makes no difference whether
    // the image is filled before or after this.
    Panel_DIC_MAP = new Dashboard_Panel(this, &Background_);
    Panel_DIC_MAP->setObjectName(QStringLiteral("Panel_DIC_MAP"));
    Panel_DIC_MAP->setGeometry(0, 0, DIC_Map_Design_Width, DIC_Map_Design_Height);
    // The picture covers the panel from edge to edge, so Qt need not clear the area before each
    // paint.
    Panel_DIC_MAP->setAttribute(Qt::WA_OpaquePaintEvent);

    Image_DIC_Map = new QLabel(Panel_DIC_MAP);
    Image_DIC_Map->setObjectName(QStringLiteral("Image_DIC_Map"));
    // The drawing stays at its own pixel size and the label stretches it. Image_DIC_MapMouseMove
    // undoes this stretch with the ratios before it reads a pixel.
    Image_DIC_Map->setScaledContents(true);
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow the pointer.
    Image_DIC_Map->setMouseTracking(true);
    Image_DIC_Map->installEventFilter(this);
    Image_DIC_Map->setGeometry(0, 0, DIC_Map_Design_Width, DIC_Map_Design_Height);
    // Entered by hand because the label is not made through Make_Label. The arrows are left out of
    // the list on purpose of their own scaling in Controls_Scale.
    Design_Places.push_back({Image_DIC_Map, Image_DIC_Map->geometry(), 0});

    // The order is shared with Arrow_Place, Arrow_Kind and the arrow lists in the methods below;
    // the index links an arrow to its place and to the quantity it shows.
    QLabel **arrows[5] = {&Image_DIC_TempVap, &Image_DIC_TempGas, &Image_DIC_PressDiff, &Image_DIC_Petrol,
                          &Image_DIC_Gas};
    const char *arrow_names[5] = {"Image_DIC_TempVap", "Image_DIC_TempGas", "Image_DIC_PressDiff",
                                  "Image_DIC_Petrol", "Image_DIC_Gas"};
    for (int i = 0; i < 5; ++i) {
        auto *arrow = new QLabel(Panel_DIC_MAP);
        arrow->setObjectName(QString::fromLatin1(arrow_names[i]));
        // Right-hand arrows and the gas time point left at their scale, the others right.
        const bool left = i == 0 || i == 1 || i == 4;
        arrow->setPixmap(QPixmap::fromImage(left ? Arrow_Left_ : Arrow_Right_));
        arrow->setScaledContents(true);
        arrow->setMouseTracking(true);
        arrow->installEventFilter(this);
        arrow->setGeometry(QRect(Arrow_Place[i], QSize(Arrow_Width, Arrow_Height)));
        *arrows[i] = arrow;
    }

    Label_DIC_RPM = Make_Label(Design_Places, Panel_DIC_MAP, "Label_DIC_RPM", QRect(222, 190, 80, 24), 18, true);
    Paint_Label(Label_DIC_RPM, Qt::transparent, QColor(0xF2, 0xF5, 0xF8), false);

    // The two blocks: IR at the left, PW mirrored to the right edge at 409.
    for (int b = 0; b < 2; ++b) {
        DIC_Map_Block &block = b == 0 ? IR : PW;
        // The IR block starts at 117, and the PW block at 409 - 146 = 263.
        const int left = b == 0 ? IR_Left : PW_Right - Block_Width;
        const char *const names[2][8] = {
            {"Label_DIC_IR", "Label_DIC_IR_Mode", "Label_DIC_IR_RPM", "Label_DIC_IR_Vacuum", "Label_DIC_IR_Petrol",
             "Label_DIC_IR_Temp", "Label_DIC_IR_Factor", "sGauge_DIC_IR"},
            {"Label_DIC_PW", "Label_DIC_PW_Mode", "Label_DIC_PW_RPM", "Label_DIC_PW_Vacuum", "Label_DIC_PW_Petrol",
             "Label_DIC_PW_Temp", "Label_DIC_PW_Factor", "sGauge_DIC_PW"}};
        block.Title = Make_Label(Design_Places, Panel_DIC_MAP, names[b][0],
                                 QRect(left, Title_Bottom - Title_Height, Block_Width, Title_Height), 12, true);
        block.Mode = Make_Label(Design_Places, Panel_DIC_MAP, names[b][1], QRect(left, Mode_Top, Block_Width, Mode_Height), 10, false);
        // For IR the columns start at 117 + 4 = 121 and 117 + 146 - 4 - 67 = 192. The first cell
        // ends at 188, which leaves a gap of 4.
        const int inner_left = left + 4, inner_right = left + Block_Width - 4 - Cell_Width;
        // The rows start at 323 and at 319 + 64 - 4 - 26 = 353, again with 4 pixels between them.
        const int upper = Mode_Top + 4, lower = Mode_Top + Mode_Height - 4 - Cell_Height;
        // Rows: speed, vacuum / petrol, temperature.
        const QPoint cells[4] = {{inner_left, upper}, {inner_right, upper}, {inner_left, lower}, {inner_right, lower}};
        for (int c = 0; c < 4; ++c) {
            block.Cells[c] = Make_Label(Design_Places, Panel_DIC_MAP, names[b][2 + c], QRect(cells[c], QSize(Cell_Width, Cell_Height)),
                                        10, true);
            Paint_Label(block.Cells[c], Cell_Off, Qt::black, true);
        }
        const QRect factor(left, Factor_Bottom - Factor_Height, Block_Width, Factor_Height);
        block.Factor = Make_Label(Design_Places, Panel_DIC_MAP, names[b][6], factor.adjusted(b == 0 ? 2 : 0, 0, b == 0 ? 0 : -2, 0),
                                  11, true, (b == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        Paint_Label(block.Factor, Qt::transparent, QColor(0xE4, 0xE9, 0xEF), false);
        // The gauge under the cells at the outer side, mirrored for PW.
        const int gauge_left = b == 0 ? inner_right : inner_left;
        // The bar is 12 high and sits 4 pixels below the top of the factor row, in line with one
        // of the two cell columns above.
        block.Gauge = Make_Gauge(Design_Places, Panel_DIC_MAP, names[b][7],
                                 QRect(gauge_left, factor.top() + 4, Cell_Width, Factor_Height - 8),
                                 b == 0 ? DIC_Map_Colors::IR : DIC_Map_Colors::PW);
        Paint_Label(block.Title, Qt::transparent, QColor(0xE4, 0xE9, 0xEF), false);
        Paint_Label(block.Mode, Qt::transparent, Qt::white, false);
    }
    Label_DIC_IR = IR.Title, Label_DIC_IR_Mode = IR.Mode, Label_DIC_IR_Factor = IR.Factor, sGauge_DIC_IR = IR.Gauge;
    Label_DIC_PW = PW.Title, Label_DIC_PW_Mode = PW.Mode, Label_DIC_PW_Factor = PW.Factor, sGauge_DIC_PW = PW.Gauge;
    // The mode fields lie under their cells.
    for (const DIC_Map_Block *block : {&IR, &PW}) {
        // lower() sends a widget to the very bottom, so the map picture has to be lowered after
        // the mode field. In the opposite order the picture would cover the field.
        block->Mode->lower();
        Image_DIC_Map->lower();
    }

    // Also entered in Design_Places, for the sake of its font: the size and place set from there
    // are replaced by Readout_Place when the readout is next shown.
    Label_DIC_Curr = Make_Label(Design_Places, Panel_DIC_MAP, "Label_DIC_Curr", QRect(0, 0, 80, 18), 11, true);
    Label_DIC_Curr->setMargin(2);
    Paint_Label(Label_DIC_Curr, QColor(0xFF, 0xF9, 0xCE), Qt::black, true);
    Label_DIC_Curr->hide();

    Timer_DIC_Resize = new QTimer(this);
    Timer_DIC_Resize->setObjectName(QStringLiteral("Timer_DIC_Resize"));
    // The timer repeats until its handler stops it. FormCloseQuery takes a running timer as the
    // sign that a resize is still to be handled.
    Timer_DIC_Resize->setSingleShot(false);
    Timer_DIC_Resize->setInterval(200);
    connect(Timer_DIC_Resize, &QTimer::timeout, this, [this] { Timer_DIC_ResizeTimer(); });

    DIC_Map_State.Last_Width = DIC_Map_Design_Width;
    DIC_Map_State.Last_Height = DIC_Map_Design_Height;
    DIC_Map_State.Ratio_W = DIC_Map_State.Ratio_H = 1.0;
}

void TForm_DIC_MAP::Controls_Scale()
{
    const double rw = DIC_Map_State.Ratio_W, rh = DIC_Map_State.Ratio_H;
    // The scaling starts from the design values each time and not from the current geometry, so
    // rounding errors do not build up over many resizes.
    const auto sx = [rw](int v) { return Real_To_Int(v * rw); };
    const auto sy = [rh](int v) { return Real_To_Int(v * rh); };
    for (const Design_Place &d : Design_Places) {
        const QRect &r = d.Place;
        // The two edges are scaled, not the width, so that neighbours which touch in the design
        // still touch afterwards. QRect's right() is the last pixel inside, hence the + 1 and - 1:
        // at ratio 2 a place from 117 with width 146 goes to 234 up to 263 * 2 - 1 = 525, which is
        // 292 wide.
        d.Control->setGeometry(QRect(QPoint(sx(r.left()), sy(r.top())), QPoint(sx(r.right() + 1) - 1, sy(r.bottom() + 1) - 1)));
        if (d.Font_Pixels > 0) {
            QFont font = d.Control->font();
            // The smaller ratio decides, so the text fits in both directions: 12 pixels at ratios
            // 1.5 and 1.25 become 15. A pixel size must be above zero, which the max ensures.
            font.setPixelSize(std::max(1, Real_To_Int(d.Font_Pixels * std::min(rw, rh))));
            d.Control->setFont(font);
        }
    }
    QLabel *arrows[5] = {Image_DIC_TempVap, Image_DIC_TempGas, Image_DIC_PressDiff, Image_DIC_Petrol, Image_DIC_Gas};
    // The arrows go to the upper end of their scales here. DIC_Map_Redraw then moves them to the
    // height of their values and keeps this x.
    for (int i = 0; i < 5; ++i)
        arrows[i]->setGeometry(sx(Arrow_Place[i].x()), sy(Arrow_Place[i].y()), std::max(1, sx(Arrow_Width)),
                               std::max(1, sy(Arrow_Height)));
}

void TForm_DIC_MAP::FormShow()
{
    // Must come before the drawing below: DIC_Map_Redraw returns while the flag is false, and the
    // timer's handler would take the window as one that is closing.
    DIC_Map_State.Dashboard_Open = true;
    // Placement: the saved keys where present, else beside the main window's indicator column at
    // the design size.
    const Saved_Place saved = Saved_Place_Read();
    QPoint place(100, 100);
    if (Form_Orvix && Form_Orvix->Panel_GEN_Ind) {
        const QWidget *column = Form_Orvix->Panel_GEN_Ind;
        const QPoint at = column->mapToGlobal(QPoint(0, 0));
        place = QPoint(at.x() + column->width() + 15, at.y() + 33);
    }
    const QRect area = Screen_Work_Area(Form_Orvix ? static_cast<const QWidget *>(Form_Orvix) : this);
    // Each coordinate falls back by itself, so a file with only one of the keys still has that one
    // used.
    int top = saved.Top.value_or(place.y()), left = saved.Left.value_or(place.x());
    // A saved size is taken when it lies between a tenth of the design size and the work area;
    // anything else (a damaged or hand-made file) gives the design size.
    int width = saved.Width.value_or(DIC_Map_Design_Width);
    int height = saved.Height.value_or(DIC_Map_Design_Height);
    // One bad dimension discards both. The upper limit is never below the design size, so the
    // fallback size stays acceptable on a work area smaller than that.
    if (width < DIC_Map_Design_Width / 10 || width > std::max(DIC_Map_Design_Width, area.width())
        || height < DIC_Map_Design_Height / 10 || height > std::max(DIC_Map_Design_Height, area.height())) {
        width = DIC_Map_Design_Width;
        height = DIC_Map_Design_Height;
    }
    // A place on no screen (a screen since removed, a damaged file) gives the place beside the
    // indicator column.
    const QRect wanted(left, top, width, height);
    bool on_a_screen = false;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(wanted);
        // At least 40 by 40 pixels must show on one screen, or the whole side where it is shorter.
        // A window with just 30 pixels left at a screen's edge therefore counts as lost.
        on_a_screen = on_a_screen || (seen.width() >= std::min(width, 40) && seen.height() >= std::min(height, 40));
    }
    if (!on_a_screen) {
        left = place.x();
        top = place.y();
    }
    // The window lies whole on the work area where it fits.
    if (!on_a_screen || !area.intersects(wanted)) {
        // In a work area from 0 to 1920, a window 500 wide can start at 1420 at most. If it is
        // wider than the area, the inner max makes both limits equal and the window starts at the
        // left edge. A window partly on this area does not come here and keeps its saved place.
        left = std::clamp(left, area.left(), std::max(area.left(), area.left() + area.width() - width));
        top = std::clamp(top, area.top(), std::max(area.top(), area.top() + area.height() - height));
    }
    move(left, top);
    // The flag makes resizeEvent ignore the change of height, so that only the second resize
    // counts as a change of size to be fitted.
    DIC_Map_State.Resize_Suppressed = true;
    resize(this->width(), height);
    DIC_Map_State.Resize_Suppressed = false;
    resize(width, height);
    // The pending resize is fitted by the timer, even where the platform sends no resize event.
    Timer_DIC_Resize->start(200);
    // Places and draws with the ratios in force so far, so that the window is not empty for the
    // 200 ms until the timer fits it to its new size.
    DIC_Map_Geometry();
    DIC_Map_Redraw();
}

void TForm_DIC_MAP::FormActivate()
{
    // This runs on showing and on each activation, which brings a changed user font or language
    // into the window without a message of its own.
    Apply_User_Font_Face(this);
    Apply_Caption();
    Set_Text(IR.Title, LNG_Text_Or_Key(QStringLiteral("DIC_Msg_1")));
    Set_Text(PW.Title, LNG_Text_Or_Key(QStringLiteral("DIC_Msg_2")));
    const QString texts[4] = {LNG_Text_Or_Key(QStringLiteral("RPM")), LNG_Text_Or_Key(QStringLiteral("Label_CLB_Vacuum")),
                              LNG_Text_Or_Key(QStringLiteral("Petrol")),
                              QStringLiteral("T.") + LNG_Text_Or_Key(QStringLiteral("Label_GEN_TempVap"))};
    for (int c = 0; c < 4; ++c) {
        Set_Text(IR.Cells[c], texts[c]);
        Set_Text(PW.Cells[c], IR.Cells[c]->text());
    }
}

bool TForm_DIC_MAP::FormCloseQuery()
{
    // A close is refused while a resize waits for the timer. The timer's handler stops the timer
    // before it calls close() itself, so its own request is not caught here.
    if (Timer_DIC_Resize->isActive())
        return false;
    if (DIC_Map_State.Dashboard_Open) {
        // The block runs once for each showing, however many rounds the closing takes. From here
        // on the timer's handler closes the window where it would otherwise fit it.
        DIC_Map_State.Dashboard_Open = false;
        QPushButton *button = DIC_Switch();
        // Read before the switch is released below. A close that came from switching it off stores
        // false; one that finds it still on stores true, and the dashboard can be opened again
        // from that setting.
        Settings.Dashboard_On = button && button->isChecked();
        if (button)
            button->setChecked(false);
        // Saved before the window is brought back to the design size further down, or the user's
        // own size would be lost.
        Saved_Place_Write(this);
        Readout_Hide();
    }
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Back to normal first; the resize that follows closes it.
        showNormal();
        Timer_DIC_Resize->start(200);
        return false;
    }
    // The close goes through only at the design size. Otherwise the window is resized, this
    // request is refused, and the timer's handler asks again.
    if (size() == Design_Client_Size())
        return true;
    resize(Design_Client_Size());
    Timer_DIC_Resize->start(200);
    return false;
}

void TForm_DIC_MAP::Timer_DIC_ResizeTimer()
{
    // Stopped first for two reasons: the timer would otherwise fire again every 200 ms, and
    // FormCloseQuery refuses to close while it runs.
    Timer_DIC_Resize->stop();
    DIC_Map_State_Class &s = DIC_Map_State;
    if (!s.Dashboard_Open) {
        // Closing: back to the design size, then closed.
        s.Ratio_W = s.Ratio_H = 1.0;
        Panel_DIC_MAP->resize(DIC_Map_Design_Width, DIC_Map_Design_Height);
        Controls_Scale();
        // Where this still changes the size, resizeEvent can start the timer again. The close()
        // below is then refused and the next run finishes the job.
        resize(Design_Client_Size());
        s.Last_Width = width(), s.Last_Height = height();
        close();
        return;
    }
    const QRect area = Screen_Work_Area(this);
    // The percentage is relative to the size after the last fit, not to the design size. The
    // frame's height is taken off because the work area has to hold the whole window, while the
    // sizes here are those of the client area.
    const int p = DIC_Map_Fit_Percent(width(), s.Last_Width, s.Last_Height, area.height() - Frame_Extra_Height(this));
    // The same percentage for both sides keeps the proportions: 500 x 400 at 120 becomes 600 x
    // 480. The product is formed in 64 bits so that it cannot overflow, and a side does not shrink
    // below 1.
    const QSize panel(std::max(1, int(std::int64_t(Panel_DIC_MAP->width()) * p / 100)),
                      std::max(1, int(std::int64_t(Panel_DIC_MAP->height()) * p / 100)));
    Panel_DIC_MAP->resize(panel);
    // Taken from the panel's real size after truncation and not from the percentage, so that
    // controls, drawing and mouse positions agree to the pixel.
    s.Ratio_W = double(panel.width()) / DIC_Map_Design_Width;
    s.Ratio_H = double(panel.height()) / DIC_Map_Design_Height;
    Controls_Scale();
    // Without the flag this resize would start the timer again and cause another fit.
    DIC_Map_State.Resize_Suppressed = true;
    resize(panel);
    DIC_Map_State.Resize_Suppressed = false;
    // Read back from the window, since the platform may have granted a different size than the one
    // asked for. The next fit starts from these values.
    s.Last_Width = width(), s.Last_Height = height();
    DIC_Map_Redraw();
}

void TForm_DIC_MAP::Image_DIC_MapMouseMove(const QPoint &at)
{
    DIC_Map_State_Class &s = DIC_Map_State;
    // Turns label pixels into drawing pixels: at ratio 1.5 the position 300 becomes 200.
    const int x = Real_To_Int(at.x() / s.Ratio_W), y = Real_To_Int(at.y() / s.Ratio_H);
    QRgb color = 0;
    // Before the first drawing the image is null and no position is valid, so the colour stays 0.
    if (s.Drawing.valid(x, y))
        color = s.Drawing.pixel(x, y);
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    // The colour under the pointer decides what is shown, so the drawing doubles as the map of its
    // sensitive areas. Changing a colour in it, or using one twice, changes the readout as well.
    int kind = DIC_Map_Readout_Kind_Of(color);
    // Dots and segments lie on the ring; the lime threshold bar has a dot's colour but no column.
    const double from_centre = std::hypot(x - g.cx, y - g.cy);
    if ((kind == DIC_Readout_Petrol_Cell || kind == DIC_Readout_Gas_Cell)
        && std::fabs(from_centre - g.r3) > g.h + g.Dot_Limit + g.Dot_Radius + 1)
        kind = DIC_Readout_None;
    const int column = DIC_Map_Hover_Column(g, x, y);
    const QString text = DIC_Map_Readout_Text(kind, column);
    // A cell colour found outside the columns gives an empty text, and the readout is then hidden
    // as it is for a plain background.
    if (kind == DIC_Readout_None || text.isEmpty()) {
        Readout_Hide();
        return;
    }
    s.Readout_Kind = kind;
    // Kept along with the kind so that DIC_Map_Update_Conditions can renew the text while the
    // pointer rests.
    s.Hover_Column = column;
    Label_DIC_Curr->setText(text);
    Readout_Place(this, Image_DIC_Map->mapTo(Panel_DIC_MAP, at));
    Label_DIC_Curr->show();
}

void TForm_DIC_MAP::Arrow_MouseMove(QLabel *arrow, const QPoint &at)
{
    QLabel *arrows[5] = {Image_DIC_TempVap, Image_DIC_TempGas, Image_DIC_PressDiff, Image_DIC_Petrol, Image_DIC_Gas};
    const auto found = std::find(std::begin(arrows), std::end(arrows), arrow);
    // Also the way out for a null pointer, which eventFilter passes when the watched object is not
    // a label.
    if (found == std::end(arrows))
        return;
    DIC_Map_State.Readout_Kind = Arrow_Kind[found - std::begin(arrows)];
    // The quantities of the arrows do not depend on a column, and 0 lies outside the valid range,
    // which starts at 1.
    DIC_Map_State.Hover_Column = 0;
    Label_DIC_Curr->setText(DIC_Map_Readout_Text(DIC_Map_State.Readout_Kind, 0));
    Readout_Place(this, arrow->mapTo(Panel_DIC_MAP, at));
    Label_DIC_Curr->show();
}

void TForm_DIC_MAP::showEvent(QShowEvent *event)
{
    // Placement and the first drawing when the window comes up, not when it is restored from the
    // task bar.
    const bool first = !Shown && !event->spontaneous();
    TForm_Base::showEvent(event);
    FormActivate();
    if (first)
        FormShow();
}

void TForm_DIC_MAP::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm_DIC_MAP::resizeEvent(QResizeEvent *event)
{
    TForm_Base::resizeEvent(event);
    // Each further resize event starts the 200 ms anew, so during a drag the costly fit waits
    // until the window has been still for that long.
    if (!DIC_Map_State.Resize_Suppressed && isVisible())
        Timer_DIC_Resize->start(200);
}

void TForm_DIC_MAP::changeEvent(QEvent *event)
{
    // Qt sends this event on losing the activation too, which the second test filters out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    TForm_Base::changeEvent(event);
}

bool TForm_DIC_MAP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == Image_DIC_Map)
            Image_DIC_MapMouseMove(at);
        else
            Arrow_MouseMove(qobject_cast<QLabel *>(watched), at);
    } else if (event->type() == QEvent::Leave && watched == Image_DIC_Map) {
        // Clears the readout when the pointer leaves the picture, including when it moves onto an
        // arrow; the arrow's own move event then shows a new one.
        Readout_Hide();
    }
    return TForm_Base::eventFilter(watched, event);
}

// ---- Routines -------------------------------------------------------------------------------------

void DIC_Map_Geometry()
{
    TForm_DIC_MAP *f = Form_DIC_MAP;
    if (!f)
        return;
    // Leaves the arrows at the upper ends of their scales, so a DIC_Map_Redraw should follow to
    // set them to their values.
    f->Controls_Scale();
    for (QLabel *arrow : {f->Image_DIC_TempVap, f->Image_DIC_TempGas, f->Image_DIC_PressDiff, f->Image_DIC_Petrol,
                          f->Image_DIC_Gas})
        arrow->show();
}

DIC_Map_Condition_Input DIC_Map_Condition_Input_Now()
{
    // Used both for the blocks and, through DIC_Map_Draw_Input_Now, for the drawing, so the two
    // judge by the same quantities and limits.
    DIC_Map_Condition_Input in;
    in.RPM = Live.Live_RPM;
    in.Press_Coll = Live.Live_Press_Coll;
    in.Temp_Vap = Live.Live_Temp[1];
    in.Petrol_Avg = Live.Live_Petrol_Avg;
    in.SaveMap_TempVap = Config_Object.SaveMap_TempVap;
    in.SaveMap_RPM_From = Config_Object.SaveMap_RPM_From;
    in.SaveMap_RPM_To = Config_Object.SaveMap_RPM_To;
    in.OBD_Idle_Run = Config_Object.OBD_Idle_Run;
    in.Vacuum_Limit = DIC_Map_Vacuum_Limit();
    return in;
}

DIC_Map_Draw_Input DIC_Map_Draw_Input_Now()
{
    DIC_Map_Draw_Input in;
    // Has to be filled before Column_V below, which is computed from its vacuum limit.
    in.Conditions = DIC_Map_Condition_Input_Now();
    in.Press_Coll_Raw = Live.Live_Press_Coll_Raw;
    in.Cells = Calibration_Data.DIC_Map_Cells;
    // Columns count from 1 and index 0 is not set here. In the calls below the first argument is 1
    // for gas and 0 for petrol.
    for (int column = 1; column <= DIC_Map_Columns; ++column) {
        in.Gas_Learned[column] = Dashboard_Map().DIC_Cell_Learned(1, column);
        in.Petrol_Learned[column] = Dashboard_Map().DIC_Cell_Learned(0, column);
    }
    in.First_Column = Dashboard_Map().DIC_First_Column();
    // The three positions are raw map values divided by 16, so a raw value of 64 gives 4. Column_V
    // follows the current limit, while the other two come from fixed values.
    in.Column_25 = DATA_MAP_To_Raw(1, 25) / 16;
    in.Column_V = DATA_MAP_To_Raw(1, in.Conditions.Vacuum_Limit) / 16;
    in.Column_95 = DATA_MAP_To_Raw(1, 95) / 16;
    return in;
}

QString DIC_Map_Readout_Text(int kind, int column)
{
    // Guards the index into the cell arrays. Column 0, which stands for no column, yields an empty
    // text, and callers take that as nothing to show.
    const bool on_column = column >= 1 && column <= DIC_Map_Columns;
    const DIC_Map_Cells_Class &cells = Calibration_Data.DIC_Map_Cells;
    switch (kind) {
    case DIC_Readout_Petrol_Cell:
        // The cells count in steps of 10 microseconds: a stored 452 becomes 4520 and is shown as
        // 4.52. The live times further down are in microseconds already and are not multiplied.
        return on_column ? Ms_Text(double(cells.Petrol[column]) * 10) : QString();
    case DIC_Readout_Gas_Cell:
        return on_column ? Ms_Text(double(cells.Gas[column]) * 10) : QString();
    case DIC_Readout_Press_Coll:
        return Bar_Text(Live.Live_Press_Coll);
    case DIC_Readout_Press_Diff:
        return Bar_Text(Live.Live_Press_Diff);
    case DIC_Readout_Temp_Vap:
        return Degree_Text(Live.Live_Temp[1]);
    case DIC_Readout_Temp_Gas:
        return Degree_Text(Live.Live_Temp[2]);
    case DIC_Readout_Petrol_Time:
        return Ms_Text(Live.Live_Petrol_Avg);
    case DIC_Readout_Gas_Time:
        return Ms_Text(Live.Live_Gas_Avg);
    default:
        return QString();
    }
}

void DIC_Map_Update_Conditions()
{
    TForm_DIC_MAP *f = Form_DIC_MAP;
    if (!f)
        return;
    const DIC_Map_Conditions_Class c = DIC_Map_Conditions(DIC_Map_Condition_Input_Now());
    const QColor green = QColor::fromRgb(DIC_Map_Colors::Block_On);
    // One row for each block, so the same loop colours both and they differ only in their data.
    const struct
    {
        DIC_Map_Block *Block;
        const std::array<bool, 4> *Cells;
        bool All;
        QRgb Color;
        bool Factor_Shown;
    } blocks[2] = {{&f->IR, &c.IR, c.IR_All(), DIC_Map_Colors::IR, IR_Factor_Shown()},
                   {&f->PW, &c.PW, c.PW_All(), DIC_Map_Colors::PW, PW_Factor_Shown()}};
    for (const auto &b : blocks) {
        for (int i = 0; i < 4; ++i) {
            // Once the whole block is fulfilled its cells turn green together. Before that, a cell
            // whose own condition holds takes the block's colour and the others stay grey.
            if (b.All)
                Paint_Label(b.Block->Cells[i], green, Qt::white, true);
            else if ((*b.Cells)[i])
                Paint_Label(b.Block->Cells[i], QColor::fromRgb(b.Color), Qt::white, true);
            else
                Paint_Label(b.Block->Cells[i], Cell_Off, Qt::black, true);
        }
        const QColor text(0xE4, 0xE9, 0xEF);
        if (b.All) {
            Paint_Label(b.Block->Title, green, Qt::white, true);
            // The mode field blinks: opaque and transparent on alternate drawings.
            Paint_Label(b.Block->Mode, green, Qt::white, !b.Block->Mode->autoFillBackground());
        } else {
            Paint_Label(b.Block->Title, Qt::transparent, text, false);
            // Also ends the blinking: the field goes back to transparent whichever phase it was
            // in.
            Paint_Label(b.Block->Mode, Qt::transparent, Qt::white, false);
        }
        // DIC_Map_Redraw reads this visibility afterwards to decide whether the factor and gauge
        // need filling.
        b.Block->Factor->setVisible(b.Factor_Shown);
        b.Block->Gauge->setVisible(b.Factor_Shown);
    }
    // Renews the value under a resting pointer, for which no mouse event arrives. The label keeps
    // its place and its size.
    if (DIC_Map_State.Readout_Kind != DIC_Readout_None && f->Label_DIC_Curr->isVisible()) {
        const QString text = DIC_Map_Readout_Text(DIC_Map_State.Readout_Kind, DIC_Map_State.Hover_Column);
        if (!text.isEmpty())
            Set_Text(f->Label_DIC_Curr, text);
    }
}

void DIC_Map_Redraw()
{
    TForm_DIC_MAP *f = Form_DIC_MAP;
    if (!f || !DIC_Map_State.Dashboard_Open)
        return;
    // Comes first because it sets whether the factor labels are hidden, which is tested near the
    // end.
    DIC_Map_Update_Conditions();
    // The image is kept in the state and not just handed to the label, since the mouse handler
    // reads its pixels.
    DIC_Map_State.Drawing = DIC_Map_Draw(DIC_Map_Draw_Input_Now(), DIC_Map_State.Map_Blink_Phase);
    f->Image_DIC_Map->setPixmap(QPixmap::fromImage(DIC_Map_State.Drawing));

    // The arrows on their scales.
    const double rh = DIC_Map_State.Ratio_H;
    // Top and Bottom are the ends of a scale in design pixels, brought to the current size with
    // rh. The gas temperature goes in with 100 added, which is 10.0 degrees in its unit of tenths,
    // so a reading of -10.0 degrees counts as 0 on its scale.
    const struct
    {
        QLabel *Arrow;
        double Value, K;
        int Top, Bottom;
    } arrows[5] = {{f->Image_DIC_TempVap, double(Live.Live_Temp[1]), 0.13416667, 20, 181},
                   {f->Image_DIC_TempGas, double(Live.Live_Temp[2]) + 100, 0.13416667, 223, 384},
                   {f->Image_DIC_PressDiff, double(Live.Live_Press_Diff), 0.805, 20, 181},
                   {f->Image_DIC_Petrol, double(Live.Live_Petrol_Avg), 0.00604, 233, 384},
                   {f->Image_DIC_Gas, double(Live.Live_Gas_Avg), 0.00604, 233, 384}};
    for (const auto &a : arrows) {
        const int top = DIC_Map_Arrow_Top(a.Value, a.K, a.Top, a.Bottom, rh);
        if (a.Arrow->y() != top)
            a.Arrow->move(a.Arrow->x(), top);
    }

    Set_Text(f->Label_DIC_RPM, QString::number(Live.Live_RPM));
    const OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    const auto gauge = [](QProgressBar *g, std::int32_t counter) {
        // The gauge fills as the counter runs down: 16 or more shows 0, 6 shows 10, and 1 or less
        // shows the full 15.
        const int value = std::clamp(16 - counter, 0, 15);
        if (g->value() != value)
            g->setValue(value);
        Paint_Gauge(g, value < g->maximum() ? DIC_Map_Colors::IR : DIC_Map_Colors::Block_On);
    };
    // isHidden() tells what was set for the label itself. isVisible() would also be false whenever
    // the window is not on screen.
    if (!f->IR.Factor->isHidden()) {
        // The factor's unit depends on the firmware flag: the millisecond text when it is set, a
        // percent sign when it is not.
        Set_Text(f->IR.Factor, obd.IdleRun_Factor
                                   + (FW_Ident.FW_DIC_Power_Flag ? QLatin1Char(' ') + LNG_Text_Or_Key(QStringLiteral("Dim_MS_Short"))
                                                                 : QStringLiteral("%")));
        gauge(f->IR.Gauge, obd.IdleRun_Counter);
    }
    if (!f->PW.Factor->isHidden()) {
        // Shown as it comes, without a unit added here.
        Set_Text(f->PW.Factor, obd.Power_Factor);
        gauge(f->PW.Gauge, obd.Power_Counter);
    }
}

void DIC_Map_Button_Click()
{
    TForm_DIC_MAP *f = Form_DIC_MAP;
    QPushButton *button = DIC_Switch();
    if (!f || !button)
        return;
    // The switch must have its new state before this is called, since that state alone decides
    // between showing and closing.
    if (button->isChecked()) {
        f->show();
        f->raise();
    } else if (f->isVisible()) {
        // The window may stay up a little longer: when it is not at its design size the first
        // request is refused and the timer completes the close.
        f->close();
    }
}

void DIC_Map_Open_As_Set()
{
    // setChecked() does not emit clicked(), so the click routine is called directly below to bring
    // the window in line with the switch. Without a switch that routine returns at once and
    // nothing opens.
    if (QPushButton *button = DIC_Switch())
        button->setChecked(Settings.Dashboard_On);
    DIC_Map_Button_Click();
}
