/*
 * Runs the oscilloscope page: it draws live or recorded samples as traces, writes recordings to
 * disk and plays up to two of them back. The shared state sits in OSC_Page, and OSC_Page_Init has
 * to run first, because it creates the geometry, axes and labels the other routines work with.
 * Live samples enter through OSC_Sample_Append, recorded ones through OSC_Play_Files, and both
 * fill OSC_Page.Traces. OSC_Image_Redraw then draws the traces in design pixels, where the pointer
 * reads values by colour, and Picture_Show draws them again at the label's size. Starting a
 * recording closes both screens; ending it opens the written file on screen 1.
 */
#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "config/config_types.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/general_ui.h"
#include "core_ui/on_screen_refresh.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

OSC_Page_Class OSC_Page;

namespace {

// An empty name means the dialog was cancelled; OSC_Playback_Open then leaves the loaded
// recordings as they are.
QString Chosen_Recording(const QString &folder)
{
    TFileDialog dialog(nullptr, QStringLiteral("OpenDialog_OSC"), TFileDialog::Open,
                       QStringLiteral("oscilloscope files (*.osc)|*.osc"), QStringLiteral("osc"));
    dialog.InitialDir = folder;
    return dialog.Execute(Form_Orvix) ? dialog.FileName : QString();
}

} // namespace

// What the page takes from outside, replaceable as a set: the clock that dates a new recording's
// name, the chooser behind the load buttons, and the length at which OSC_Record_Append reports a
// full file.
OSC_Page_Hooks_Class OSC_Page_Hooks{[] { return QDateTime::currentDateTime(); }, Chosen_Recording, OSC_File_Max_Words};

// Indexed by quantity code, not by slot: a slot's code comes from OSC_Slot_Map_Code first. Codes
// start at 1, so entry 0 is a null filler.
const std::array<QLabel *TForm_Orvix::*, OSC_Quantity_Count + 1> OSC_Indicators = {
    nullptr,
    &TForm_Orvix::Data_GEN_RPM,
    &TForm_Orvix::Data_GEN_GI,
    &TForm_Orvix::Data_GEN_PI,
    &TForm_Orvix::Data_GEN_TVap,
    &TForm_Orvix::Data_GEN_TGas,
    &TForm_Orvix::Data_GEN_PDiff,
    &TForm_Orvix::Data_GEN_LS,
    &TForm_Orvix::Data_GEN_PColl,
    &TForm_Orvix::Data_GEN_TIn,
    &TForm_Orvix::Data_GEN_PVap,
    &TForm_Orvix::Data_GEN_Power,
};

namespace {

// The main window: its root panel's colour and its indicator column.
TForm_Orvix *Window() { return Form_Orvix; }

// The page the routines below work on; nullptr before OSC_Page_Init, or once it is gone.
OSC_Page_Controls *Page() { return OSC_Page.Controls.data(); }

// The colour-mode set, whatever the colour mode.
QColor Item_Colour(int item)
{
    // Colours_ON is forced here so that traces, legend and scale labels keep distinct colours;
    // OSC_Cursor_Move tells the traces apart by colour alone.
    Color_Mode mode;
    mode.Colors_ON = true;
    mode.Skin_On = false;
    return Color_To_QColor(Color_Get(Color_Item_Id(item), mode));
}

// Falls back to a light grey while there is no window or root panel. The colour is part of
// Drawing_Key, so a changed palette leads to a whole drawing instead of a strip.
QColor Panel_Colour()
{
    TForm_Orvix *f = Window();
    return f && f->Panel_Orvix ? f->Panel_Orvix->palette().color(QPalette::Window) : QColor(240, 240, 240);
}

const char *const View_Names[9] = {"", "RPM", "Gas", "Petrol", "TempVap", "TempGas", "PressDiff", "Lambda", "PressColl"};

// Hands out a reference, so the same lookup serves reading and writing the settings. Slot 8 is the
// default branch, which also catches numbers outside 1..8; callers keep to 1..8.
bool &Setting_View(int slot)
{
    Settings_Class &s = Settings;
    switch (slot) {
    case 1: return s.OSC_View_RPM;
    case 2: return s.OSC_View_Gas;
    case 3: return s.OSC_View_Petrol;
    case 4: return s.OSC_View_DegVap;
    case 5: return s.OSC_View_DegGas;
    case 6: return s.OSC_View_PressDiff;
    case 7: return s.OSC_View_Liamb;
    default: return s.OSC_View_PressColl;
    }
}

// Screen 1's flags are the settings keys.
void Screen_1_From_Settings()
{
    for (int slot = 1; slot <= 8; ++slot)
        OSC_Page.View.Flags[1][size_t(slot)] = Setting_View(slot);
}
void Screen_1_To_Settings()
{
    // Screen 2's flags have no settings of their own: they start as a copy of screen 1's in
    // OSC_View_Init and last as long as the page.
    for (int slot = 1; slot <= 8; ++slot)
        Setting_View(slot) = OSC_Page.View.Flags[1][size_t(slot)];
}

// The full-scale values as the settings hold them; the volt maximum alone passes through
// OSC_Max_Volt_Valid first.
OSC_Scales Scales()
{
    const Settings_Class &s = Settings;
    return OSC_Scales{s.OSC_Max_mls, s.OSC_Max_RPM, s.OSC_Max_Deg, s.OSC_Max_Bar, OSC_Max_Volt_Valid(s.OSC_Max_Volt)};
}

// Gives null for a code outside the table, before the window exists, or when the window lacks that
// label, so callers test the result instead of the code.
QLabel *Indicator_Of_Code(int code)
{
    TForm_Orvix *f = Window();
    QLabel *TForm_Orvix::*label = code >= 1 && code <= OSC_Quantity_Count ? OSC_Indicators[size_t(code)] : nullptr;
    return f && label ? f->*label : nullptr;
}

void Set_Enabled(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

void Both_Enable(bool on)
{
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    Set_Enabled(f->CheckBox_OSC_Both, on);
    Set_Enabled(f->Label_OSC_Both, on);
}

// One message per recording when its file fails; the recording stops.
void Record_Failed(const QString &why)
{
    // The flag is cleared by OSC_Record_Start, so a new recording can report again.
    // OSC_Record_New_File also reads it to learn that a step it called has failed.
    if (!OSC_Page.Record_Failed_Told) {
        OSC_Page.Record_Failed_Told = true;
        MSG_Show(MSG_Kinds::Text, LNG_Text_Or_Key(QStringLiteral("OSC_Record_Not_Written")) + QStringLiteral(":\n") + why, 255);
    }
    // The file takes nothing more; the button's handler ends the recording and opens what was written.
    OSC_Page.Recording = false;
    // Unchecking the button emits toggled, which runs OSC_Begin_Click(false). Recording has to be
    // false by then, or that handler would call OSC_Record_Append on the failing file once more.
    // The isChecked test leaves the button alone when the failure came while it was already being
    // released.
    if (OSC_Page_Controls *f = Page(); f && f->Button_OSC_Begin && f->Button_OSC_Begin->isChecked())
        f->Button_OSC_Begin->setChecked(false);
}

QString Record_Folder() { return OSC_Page_Former().Record_Folder(); }
// Folder and name are joined without a separator, so the folder has to end with one;
// OSC_Playback_Open adds it when it changes the folder.
QString Record_Path() { return Record_Folder() + Settings.OSC_File_Name; }

// A recording's name on its load button: shortened in the middle when the button is too narrow,
// whole in the button's hint.
void Load_Caption(QPushButton *button, const QString &name)
{
    // Ten pixels are kept free for the button's frame: a button 120 wide leaves 110 for the name.
    // The lower bound of 8 keeps the width given to elidedText positive on a very narrow button.
    const int room = std::max(8, button->width() - 10);
    button->setText(button->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    button->setToolTip(name);
}

// Mouse clicks on the page's labels and moves over the picture.
class Page_Events final : public QObject
{
public:
    using QObject::QObject;
    // Returns false on every path, so the watched widgets still get their events; the filter
    // listens and does not consume.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        OSC_Page_Controls *f = Page();
        if (!f)
            return false;
        // Moves arrive without a pressed button because View_Controls_Create turns mouse tracking
        // on for the image. The position is in image pixels; OSC_Cursor_Move converts it to design
        // pixels.
        if (event->type() == QEvent::MouseMove && watched == f->Image_OSC) {
            const auto *move = static_cast<QMouseEvent *>(event);
            OSC_Cursor_Move(int(move->position().x()), int(move->position().y()));
            return false;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        // Uses click() and not setChecked(), so that the box emits clicked just as if the user had
        // hit the box itself. A disabled box ignores clicks on its label too.
        auto toggle = [](QCheckBox *box) {
            if (box && box->isEnabled())
                box->click();
        };
        if (watched == f->Label_OSC_Both)
            toggle(f->CheckBox_OSC_Both);
        else if (watched == f->Label_OSC_Measure)
            toggle(f->CheckBox_OSC_Measure);
        // Goes through the page's current form, which decides what a click on a slot's label does;
        // the standard form ends in OSC_View_Label_Click.
        for (int slot = 1; slot <= 8; ++slot)
            if (watched == OSC_Page.View_Labels[size_t(slot)])
                OSC_Page_Former().View_Label_Click(slot);
        return false;
    }
};

// A view label whose caption always shows whole: a caption wider or taller than the label (a long
// quantity name, a large user font) is drawn in the largest smaller font that fits.
class View_Label final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QFont fitted = OSC_View_Label_Font(this);
        // When the label's own font already fits, the normal QLabel painting stays in charge; the
        // manual drawing below handles only the plain text, alignment and text colour.
        if (fitted == font()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setFont(fitted);
        // The colour group is chosen by hand because the text is drawn without the style, which
        // would otherwise grey a disabled label.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        p.drawText(contentsRect(), int(alignment()), text());
    }
};

// Creates the boxes and labels of the eight slots, attaches the event filter and makes the
// floating value label. OSC_Page_Init calls it before OSC_View_Init, which sets the boxes created
// here.
void View_Controls_Create()
{
    OSC_Page_Controls *f = Page();
    QWidget *panel = f->Panel_OSC_View;
    // A child of the panel, so the filter goes when the panel does.
    auto *events = new Page_Events(panel);
    // Two columns of four: the fixed channels and the lambda slot left, the other slots right.
    const int order[8] = {1, 2, 3, 7, 4, 5, 6, 8};
    // Walks in screen order, not slot order: i = 3 creates slot 7 at the foot of the left column,
    // i = 4 creates slot 4 at the top of the right one. View_Controls_Place uses the same order,
    // and the two lists have to stay alike.
    for (int i = 0; i < 8; ++i) {
        const int slot = order[i];
        auto *box = new QCheckBox(panel);
        box->setObjectName(QStringLiteral("CheckBox_OSC_View_") + QLatin1String(View_Names[slot]));
        auto *label = new View_Label(panel);
        label->setObjectName(QStringLiteral("Label_OSC_View_") + QLatin1String(View_Names[slot]));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setProperty("Tag", slot);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(events);
        // Connected to clicked, which setChecked does not emit, so OSC_View_Load can set the boxes
        // without storing the flags back.
        QObject::connect(box, &QCheckBox::clicked, [slot] { OSC_Page_Former().View_Box_Click(slot); });
        OSC_Page.View_Boxes[size_t(slot)] = box;
        OSC_Page.View_Labels[size_t(slot)] = label;
        // Slots 1..3 have fixed captions of their own; the captions of slots 4..8 follow the
        // quantity the channel map gives them.
        label->setText(slot <= 3 ? LNG_Text(QStringLiteral("CheckBox_OSC_") + QLatin1String(slot == 1 ? "RPM" : slot == 2 ? "Gas" : "Petrol"))
                                 : OSC_Slot_Caption(slot));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, OSC_Slot_Colour(slot));
        label->setPalette(palette);
    }
    for (QWidget *w : {(QWidget *)f->Label_OSC_Both, (QWidget *)f->Label_OSC_Measure, (QWidget *)f->Image_OSC})
        if (w)
            w->installEventFilter(events);
    // Without tracking Qt sends move events only while a button is held, and the value under the
    // pointer would not follow it.
    if (f->Image_OSC)
        f->Image_OSC->setMouseTracking(true);
    auto *current = new QLabel(f->Panel_OSC_Display);
    current->setObjectName(QStringLiteral("Label_OSC_Current"));
    // A plain label does not paint its palette's Window colour unless told to fill its background,
    // and the yellow would not show.
    current->setAutoFillBackground(true);
    QPalette palette = current->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    current->setPalette(palette);
    current->hide();
    OSC_Page.Label_Current = current;
}

// The view controls in the view panel's current size.
void View_Controls_Place()
{
    OSC_Page_Controls *f = Page();
    // Slot 1's box stands for the whole set: View_Controls_Create makes the eight together.
    if (!f || !OSC_Page.View_Boxes[1])
        return;
    const int w = f->Panel_OSC_View->width(), h = f->Panel_OSC_View->height();
    // Four rows and two columns inside a margin of 2 pixels. A panel of 204 by 84 gives rows of 20
    // and columns of 100; slot 5 (i = 5) then lies at x = 102, y = 22, its box 15 wide and its
    // label from 119, 81 wide.
    const int row = std::max(1, (h - 4) / 4), column = (w - 4) / 2;
    const int order[8] = {1, 2, 3, 7, 4, 5, 6, 8};
    QFont font = OSC_Page.View_Labels[1]->font();
    // The text fills the row less two pixels, but is not set below 8; View_Label shrinks a caption
    // that is still too wide when it paints.
    font.setPixelSize(std::max(8, row - 2));
    for (int i = 0; i < 8; ++i) {
        const int slot = order[i];
        const int x = 2 + (i / 4) * column, y = 2 + (i % 4) * row;
        // The box's square drawn whole within its row, however low the row is.
        const int side = std::clamp(row - 2, 7, 13);
        QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)];
        box->setGeometry(x, y, side + 2, row);
        const QString sheet = QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side);
        // Set only when it differs, since a new style sheet makes Qt restyle the box, and this
        // routine runs again with each placing of the scale labels.
        if (box->styleSheet() != sheet)
            box->setStyleSheet(sheet);
        OSC_Page.View_Labels[size_t(slot)]->setGeometry(x + side + 4, y, column - side - 6, row);
        OSC_Page.View_Labels[size_t(slot)]->setFont(font);
    }
}

// Connects the page's controls. The handlers of the scales, the boxes and the rewind bars do
// nothing while Boxes_Setting is up, so that code setting a control does not set off redraws or
// write settings back half way through.
void Handlers_Connect()
{
    OSC_Page_Controls *f = Page();
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls) {
        QScrollBar *bar = f->*scale.Control;
        // The lambda keeps the pointer to the settings field by value; one handler thus serves the
        // scale bars in the table, whatever field each drives.
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [field = scale.Field](int value) {
            if (OSC_Page.Boxes_Setting)
                return;
            Settings.*field = value;
            OSC_Rescale();
        });
    }
    QObject::connect(f->TrackBar_OSC_Scan_Step, &QSlider::valueChanged, f, [] {
        if (OSC_Page.Boxes_Setting)
            return;
        // The step has to reach the settings and the traces' capacity first, because OSC_Rescale
        // resets the traces from Settings.OSC_Step_Grid.
        OSC_Scan_Step_Apply();
        OSC_Rescale();
    });
    QObject::connect(f->CheckBox_OSC_Grid, &QCheckBox::toggled, f, [](bool on) {
        if (OSC_Page.Boxes_Setting)
            return;
        Settings.OSC_View_Grid = on;
        OSC_Image_Redraw();
    });
    QObject::connect(f->CheckBox_OSC_Measure, &QCheckBox::toggled, f, [](bool on) {
        if (OSC_Page.Boxes_Setting)
            return;
        Settings.OSC_Measure = on;
        // Forgets the old line by painting over it and setting Measure_X to 0. That also wipes the
        // traces' pixels in its column, so the redraw after it is needed to bring them back.
        OSC_Measure_Line(false);
        OSC_Image_Redraw();
        if (on) {
            const OSC_Geometry &g = OSC_Page.Geometry;
            // The line starts in the middle of the trace area; the move that follows reads the
            // values there and draws it.
            OSC_Page.Measure_X = g.Left + g.Wt / 2;
            const QLabel *image = Page()->Image_OSC;
            // With a design width of 600 and an image 800 wide, design pixel 200 becomes (200 *
            // 800 + 599) / 600 = 267, and 267 * 600 / 800 gives 200 again; rounding down would
            // give 266 and then 199. This holds while the image is at least as large as the
            // design.
            const int w = std::max(1, image->width()), h = std::max(1, image->height());
            // Rounded up, so that the image pixel maps back onto the same design pixel.
            OSC_Cursor_Move((OSC_Page.Measure_X * w + g.W - 1) / g.W, (5 * h + g.H - 1) / g.H);
        } else if (TForm_Orvix *form = Window(); form && form->Label_GEN_LS) {
            // When measuring ends, the lambda indicator's caption is written again from the sensor
            // type; a type without a quantity text leaves the caption as it stands.
            const QString type = Config_Object.Liambda_Type;
            if (!LS_Quantity_Text(type).isEmpty())
                form->Label_GEN_LS->setText(LS_Quantity_Text(type) + QStringLiteral(", ") + LS_Unit_Text(type));
        }
    });
    // Connected to toggled, not clicked: OSC_Begin_Click and Record_Failed release the button from
    // code and rely on this handler to run the end of the recording.
    QObject::connect(f->Button_OSC_Begin, &QPushButton::toggled, f, [](bool down) { OSC_Begin_Click(down); });
    QObject::connect(f->Button_OSC_File_Load_1, &QPushButton::clicked, f, [] { OSC_Playback_Open(1); });
    QObject::connect(f->Button_OSC_File_Load_2, &QPushButton::clicked, f, [] { OSC_Playback_Open(2); });
    QObject::connect(f->Button_OSC_File_Close_1, &QPushButton::clicked, f, [] { OSC_Playback_Close(1); });
    QObject::connect(f->Button_OSC_File_Close_2, &QPushButton::clicked, f, [] { OSC_Playback_Close(2); });
    // OSC_Playback_Load and OSC_Playback_Close set the bar with the guard up; without it they
    // would re-enter here and load the channel map and the file a second time.
    QObject::connect(f->TrackBar_OSC_File_Rewind_1, &QSlider::valueChanged, f, [] {
        if (!OSC_Page.Boxes_Setting)
            OSC_Rewind_Changed(1);
    });
    QObject::connect(f->TrackBar_OSC_File_Rewind_2, &QSlider::valueChanged, f, [] {
        if (!OSC_Page.Boxes_Setting)
            OSC_Rewind_Changed(2);
    });
}

// What Image_OSC shows: the axes scaled to its size once for each size (and each new drawing of
// the axes), and the trace area drawn at that size over them.
struct OSC_Shown_Picture
{
    QImage Axes;            // OSC_Page.Axes scaled to Size
    qint64 Axes_Key = 0;    // the cache key of the axes it was scaled from
    QSize Size;
    bool Area_Drawn = false; // OSC_Page.Picture holds a trace area (else the axes alone)
    bool Grid = false;       // Axes holds the grid of the trace area
    int Scalings = 0;
};
// Describes the scaled background in use; Picture_Show compares it with the current size, axes and
// grid setting to see whether scaling is due.
OSC_Shown_Picture Shown;

// Draws the background in design pixels: one axis left of the trace area and two right of it. The
// result starts out as the whole picture until OSC_Image_Redraw puts a trace area into it.
void Axes_Draw()
{
    const OSC_Geometry &g = OSC_Page.Geometry;
    QImage image(g.W, g.H, QImage::Format_RGB32);
    image.fill(Panel_Colour());
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    for (int x : {25, g.Right + 32, g.Right + 62})
        p.drawLine(x, 0, x, g.Ht);
    p.setPen(QPen(Qt::black, 1));
    // Eleven ticks bound ten rows, counted from the bottom: k = 0 lies at y = Ht, and k = 10 ten
    // rows higher. The scale labels count k the same way.
    for (int k = 0; k <= 10; ++k) {
        const int y = g.Ht - k * g.Row;
        p.drawLine(22, y, 28, y);
        p.drawLine(g.Right + 29, y, g.Right + 35, y);
        p.drawLine(g.Right + 59, y, g.Right + 65, y);
    }
    p.end();
    // The new image has a new cache key. Both the scaled axes in Shown and Drawing_Key follow that
    // key, so they go stale by themselves.
    OSC_Page.Axes = image;
    OSC_Page.Picture = image;
    Shown.Area_Drawn = false;
}

void Grid_Paint(QPainter &p);
void Traces_Paint(QPainter &p, int from, int to);
void Picture_Show();

On_Screen_Refresh &Picture_Refresh()
{
    // Created at first use and kept until the program ends, so it cannot be destroyed while a
    // refresh may still call it.
    static auto *refresh = new On_Screen_Refresh(&Picture_Show);
    return *refresh;
}

// A picture of the traces kept between replies, so that a reply draws only the strip its sample
// changed: what lies under the traces (axes, empty area, grid), the traces alone on a clear layer,
// and how the traces' design pixels map onto the picture's pixels. While the traces scroll, the
// layer is moved by whole pixels: it then lies up to a pixel right of where a whole drawing would
// put it, until the traces are drawn whole again.
struct Trace_Canvas
{
    QImage Ground;             // RGB32
    QImage Layer;              // ARGB32_Premultiplied: the traces, clear elsewhere
    QRect Clip;                // the traces are drawn within it
    double Sx = 1, Sy = 1;     // picture pixels per design pixel
    int Shift = 0;             // design pixels scrolled since the traces were drawn whole
    int Shift_Px = 0;          // of it, the whole picture pixels the layer was moved by
    std::uint64_t Serial = 0;  // the traces' serial drawn
    int Count = -1;            // the traces' last point drawn
    QByteArray Key;            // everything else the drawing followed
    qint64 Pixmap_Key = 0;     // the image's pixmap as this canvas left it
    bool Valid = false;
};
// The same traces on two scales: the design canvas at 1:1 feeds OSC_Page.Picture, the shown one
// feeds the label. Each keeps its own serial and key, so one may follow by a strip while the other
// has to be drawn whole.
Trace_Canvas Design_Canvas, Shown_Canvas;
// Adds up the polyline points drawn on both canvases; OSC_Trace_Points_Drawn reports it.
std::int64_t Points_Drawn = 0;

// Everything besides the points that the pictures' pixels follow.
QByteArray Drawing_Key()
{
    // Whatever changes the pixels without adding a sample has to be in this key. A setting left
    // out would leave old pixels beside the new strip until the next whole drawing.
    QByteArray key;
    const OSC_Trace_Sets &t = OSC_Page.Traces;
    // Values are stored as eight raw bytes apiece, so neighbours cannot run together and a plain
    // byte comparison is enough.
    auto add = [&key](qint64 v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    add(OSC_Page.Recording);
    add(OSC_Page.Open[1]);
    add(OSC_Page.Open[2]);
    for (int screen = 1; screen <= 2; ++screen)
        for (int slot = 1; slot <= 8; ++slot)
            add(OSC_Page.View.Flags[size_t(screen)][size_t(slot)]);
    for (int slot = 1; slot <= 8; ++slot)
        add(OSC_Slot_Colour(slot).rgba());
    add(t.Capacity);
    // Kept to six decimals as a whole number, because the key holds integers.
    add(qint64(t.Pixels_Per_Sample * 1e6));
    add(OSC_Page.Axes.cacheKey());
    add(Settings.OSC_View_Grid);
    add(Panel_Colour().rgba());
    // The measuring line is painted into the pictures but is not on the trace layer. Counting its
    // position here makes a moved or removed line bring a whole drawing, which wipes it.
    add(OSC_Page.Measure_X > 0 && Settings.OSC_Measure ? OSC_Page.Measure_X : 0);
    return key;
}

QTransform Canvas_Transform(const Trace_Canvas &c)
{
    // QTransform applies the last call first: a point is moved by Left + Shift, then scaled, then
    // moved back by Shift_Px. This has to agree with Canvas_X, which picks the strip to clear and
    // the points to draw.
    QTransform t;
    t.translate(-c.Shift_Px, 0);
    t.scale(c.Sx, c.Sy);
    t.translate(OSC_Page.Geometry.Left + c.Shift, 0);
    return t;
}

// The picture x of point i.
double Canvas_X(const Trace_Canvas &c, int i)
{
    // With Sx = 1.5, X = 10, Left = 30, Shift = 3 and Shift_Px = 4 the point lies at 1.5 * 43 - 4
    // = 60.5, where a whole drawing would put it at 60: the half pixel is what the whole-pixel
    // move could not take along.
    return c.Sx * (OSC_Page.Traces.X[size_t(i)] + OSC_Page.Geometry.Left + c.Shift) - c.Shift_Px;
}

// How far a trace's pixels reach from its points, in picture pixels (a 2-pixel pen, its caps and
// joins), and a little more: a strip is drawn again with the points this far around it.
int Canvas_Reach(const Trace_Canvas &c) { return int(std::ceil(2 * c.Sx)) + 2; }
// The first and last picture column a trace's pixels can take around points at x0 and x1: half
// the pen. What a strip changed lies within them, so the scale labels beside the area are not
// painted again.
QRect Canvas_Ink(const Trace_Canvas &c, double x0, double x1)
{
    // Half of the 2-pixel pen is one design pixel, thus Sx picture pixels. With Sx = 1 and points
    // at 100 and 102 the columns are 98 to 103.
    const int left = int(std::floor(x0 - c.Sx)) - 1, right = int(std::ceil(x1 + c.Sx));
    return QRect(left, 0, right - left + 1, c.Layer.height());
}

// The traces' pixels within the columns of `part` drawn again on the layer: everything there
// cleared, and the traces drawn through the points that can reach it.
void Canvas_Draw(Trace_Canvas &c, QRect part)
{
    // A strip takes the layer's whole height, so that what a trace left there at another height is
    // cleared as well.
    part = QRect(part.left(), 0, part.width(), c.Layer.height()) & c.Layer.rect();
    if (part.isEmpty())
        return;
    // Traces.Count is the index of the last point, not a number of points; it is held within the
    // arrays here and may be below zero when there are none.
    const int count = std::min(OSC_Page.Traces.Count, OSC_Points - 1);
    const int reach = Canvas_Reach(c);
    // The loops keep their last match: `from` ends as the rightmost point beyond the strip's left
    // side, `to` as the leftmost point beyond its right side. Lines that enter or leave the strip
    // are thus drawn from their outer ends, and join the pixels already there.
    int from = 0, to = std::max(count, 0);
    for (int i = 0; i <= count; ++i)
        if (Canvas_X(c, i) < part.left() - reach)
            from = i;
    for (int i = count; i >= 0; --i)
        if (Canvas_X(c, i) > part.right() + reach)
            to = i;
    // When the search finds no sensible range, the whole trace is drawn; the clip still keeps the
    // pixels within the strip.
    if (from > to)
        from = 0, to = std::max(count, 0);
    QPainter p(&c.Layer);
    // Source mode writes the transparent colour itself; the normal mode would blend it in and
    // leave the old pixels standing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(part, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Smoothed edges would give half-transparent pixels, which Compose_Row cannot blend: it takes
    // a pixel from the layer or from the ground.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The clip is set before the transform, so it counts in layer pixels and not in design pixels.
    p.setClipRect(part & c.Clip);
    p.setTransform(Canvas_Transform(c));
    Traces_Paint(p, from, to);
}

// The ground with the layer over it, in `part`, into `into` at `part`'s place less `origin`. The
// traces' pens are opaque and not smoothed, so a layer pixel is either clear or opaque: it is taken
// whole where its alpha says opaque, else the ground (a select without branches, four pixels at a
// time where the processor has the instructions).
void Compose_Row(quint32 *out, const quint32 *layer, const quint32 *ground, int count)
{
    // Needs layer pixels that are either clear or fully opaque. The three rows have to hold at
    // least `count` pixels; none of them needs to be aligned.
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(layer + x));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ground + x));
        // The arithmetic shift copies the alpha's top bit through the pixel: 0xFFFF0000 gives a
        // mask of ones and picks the layer, 0x00000000 gives zeros and picks the ground.
        const __m128i opaque = _mm_srai_epi32(l, 31);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_or_si128(_mm_and_si128(opaque, l), _mm_andnot_si128(opaque, g)));
    }
#endif
    // Takes what the groups of four left over: of 10 pixels the last 2. Without the instructions
    // it does the whole row.
    for (; x < count; ++x) {
        const quint32 l = layer[x];
        const quint32 opaque = quint32(qint32(l) >> 31);
        out[x] = (l & opaque) | (ground[x] & ~opaque);
    }
}

void Canvas_Compose(const Trace_Canvas &c, QRect part, QImage &into, QPoint origin)
{
    // The part is cut to the layer and to the target, so a strip that reaches past an edge is
    // harmless; an empty remainder has no rows and the loop does not run. The ground has to be as
    // large as the layer, which Canvas_Draw_Whole sees to.
    part &= c.Layer.rect();
    part &= into.rect().translated(origin);
    const int from = part.left(), count = part.width();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto *ground = reinterpret_cast<const quint32 *>(c.Ground.constScanLine(y)) + from;
        const auto *layer = reinterpret_cast<const quint32 *>(c.Layer.constScanLine(y)) + from;
        // `origin` is the layer pixel that falls on the target's top-left corner: with origin x =
        // 50, layer column 50 goes to column 0 of a strip image. For a full-size target it is 0,
        // 0.
        auto *out = reinterpret_cast<quint32 *>(into.scanLine(y - origin.y())) + (from - origin.x());
        Compose_Row(out, layer, ground, count);
    }
}

// The traces drawn whole on the canvas's layer, over `ground`.
void Canvas_Draw_Whole(Trace_Canvas &c, const QImage &ground, QRect clip, double sx, double sy)
{
    // The starting point of a canvas: it gets a fresh layer, the scroll shift goes back to zero,
    // and thus the rounding left over from earlier scrolling is gone.
    c.Ground = ground;
    c.Layer = QImage(ground.size(), QImage::Format_ARGB32_Premultiplied);
    c.Layer.fill(Qt::transparent);
    c.Clip = clip;
    c.Sx = sx;
    c.Sy = sy;
    c.Shift = c.Shift_Px = 0;
    Canvas_Draw(c, c.Layer.rect());
    // Remembers what was drawn; Canvas_Follow compares these three to see whether exactly one
    // sample came since. Pixmap_Key is not set here, as the label gets its pixmap later, in
    // Picture_Show.
    c.Serial = OSC_Page.Traces.Serial;
    c.Count = OSC_Page.Traces.Count;
    c.Key = Drawing_Key();
    c.Valid = true;
}

// The canvas follows the one sample the traces took since it was drawn, when that is all that
// changed: only the strip of the new sample is drawn (and, while the traces scroll, the layer moved
// and its two ends drawn). The columns of the picture that changed; empty when the canvas cannot
// follow (it is drawn whole then).
std::optional<QRect> Canvas_Follow(Trace_Canvas &c)
{
    const OSC_Trace_Sets &t = OSC_Page.Traces;
    // The last change to the traces has to be an append, and the one append this canvas has not
    // seen: a canvas at serial 41 follows traces at 42, but not at 43. An Append_Shift of -2 rules
    // following out, -1 means a point was added without scrolling, and other values are the design
    // pixels scrolled.
    if (!c.Valid || !OSC_Page.Recording || t.Append_Serial != t.Serial || c.Serial + 1 != t.Serial
        || t.Append_Shift == -2 || c.Key != Drawing_Key())
        return std::nullopt;
    const int reach = Canvas_Reach(c);
    const int width = c.Layer.width();
    QRect changed;
    if (t.Append_Shift == -1) {
        if (t.Count != c.Count + 1)
            return std::nullopt;
        // A first point alone makes no line, so nothing is drawn and `changed` stays empty, yet
        // the serial below still moves on.
        if (t.Count >= 1) {
            const int left = int(std::floor(Canvas_X(c, t.Count - 1))), right = int(std::ceil(Canvas_X(c, t.Count)));
            // From the reach left of the previous point to the reach right of the new one. Points
            // at 100 and 102 with a reach of 4 give columns 96 to 106, thus 2 + 8 + 1 = 11.
            Canvas_Draw(c, QRect(left - reach, 0, right - left + 2 * reach + 1, c.Layer.height()));
            changed = Canvas_Ink(c, Canvas_X(c, t.Count - 1), Canvas_X(c, t.Count));
        }
    } else {
        // While scrolling, the number of points stays the same and their places move; another
        // count means more has changed than one step.
        if (t.Count != c.Count || t.Count < 1)
            return std::nullopt;
        const int shift = c.Shift + t.Append_Shift;
        // The total shift is rounded, not the single step, so the error does not add up. With Sx =
        // 1.5, going from shift 3 to 4 to 5 gives 4, 6 and 7 whole pixels: the layer moves by 2,
        // then by 1.
        const int shift_px = int(std::floor(shift * c.Sx));
        const int move = shift_px - c.Shift_Px;
        c.Shift = shift;
        c.Shift_Px = shift_px;
        // The move may be 0 when the picture is narrower than the design; then the two ends are
        // drawn again and the rest stays put.
        if (move > 0) {
            const int bytes = int(sizeof(QRgb));
            // Source and target overlap within the row, hence memmove. The columns freed at the
            // right are zeroed, which is transparent in this format; a move wider than the layer
            // clears the row.
            for (int y = 0; y < c.Layer.height(); ++y) {
                uchar *row = c.Layer.scanLine(y);
                if (move < width)
                    std::memmove(row, row + move * bytes, size_t(width - move) * bytes);
                std::memset(row + std::max(0, width - move) * bytes, 0, size_t(std::min(move, width)) * bytes);
            }
        }
        // The oldest point has dropped out, so the columns up to the new first point are cleared
        // and drawn anew; otherwise the tail of the line to the dropped point would stay.
        const int left_end = int(std::ceil(Canvas_X(c, 0))) + reach;
        Canvas_Draw(c, QRect(0, 0, left_end + 1, c.Layer.height()));
        // From the last but one point to the edge, which takes in the line to the new sample.
        const int right_start = int(std::floor(Canvas_X(c, t.Count - 1))) - reach;
        Canvas_Draw(c, QRect(right_start, 0, width - right_start, c.Layer.height()));
        // From where the first point lay and lies (within a pixel of each other, as the layer
        // moved by the step's whole pixels) to the new one.
        changed = Canvas_Ink(c, Canvas_X(c, 0) - 1, Canvas_X(c, t.Count));
    }
    // Moved on only once the layer is up to date. The refusals above come before the canvas is
    // changed, so the caller can draw it whole from a consistent state.
    c.Serial = t.Serial;
    c.Count = t.Count;
    return changed & c.Layer.rect();
}

// Where a new part differs from what the label's pixmap shows at `at`: the bounding rectangle in
// the part's pixels (null when nothing differs). A steady trace that scrolls changes little.
QRect Part_Change(const QPixmap &pixmap, const QImage &part, QPoint at)
{
    // The comparison saves repainting: while a steady trace scrolls, few of the strip's pixels
    // take another colour.
    const QImage shown = pixmap.toImage(); // shares the pixmap's pixels: only read here
    // Pixels can be compared only in the same format and within the shown picture; otherwise the
    // whole part counts as changed.
    if (shown.format() != part.format() || !shown.rect().contains(QRect(at, part.size())))
        return part.rect();
    return Picture_Change(shown, part, at);
}

// The `source` rectangle of a part of the image's picture painted in place at `at` + its corner:
// the label lets go of its pixmap while it is painted, so that nothing is copied, and only that
// rectangle is shown again.
void Label_Part_Paint(QLabel *label, const QImage &part, QPoint at, const QRect &source)
{
    QPixmap pixmap = label->pixmap();
    const bool disabled = label->testAttribute(Qt::WA_UpdatesDisabled);
    // Holds back the repaint that setPixmap would ask for, so that the label is not painted while
    // it is empty. The attribute is set directly because setUpdatesEnabled(true) would itself
    // repaint the whole label.
    label->setAttribute(Qt::WA_UpdatesDisabled, true);
    // Drops the label's share of the pixels. With two owners the painter would first copy the
    // whole pixmap.
    label->setPixmap(QPixmap());
    {
        // The inner block ends the painter before the pixmap goes back to the label.
        QPainter p(&pixmap);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(at + source.topLeft(), part, source);
    }
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_UpdatesDisabled, disabled);
    // The label's contents may start away from its corner, so the changed rectangle is moved by
    // that offset too.
    label->update(source.translated(at + label->contentsRect().topLeft()));
}

// The picture onto Image_OSC, stretched to its size: only the axes are scaled (once for each size);
// the grid, the traces and the measuring line are drawn at the shown size. While a recording runs,
// a reply draws only the strip of its sample. Nothing while the page is not on the screen: the
// picture is shown when it comes up.
void Picture_Show()
{
    // Picks the cheapest way to bring the label up to date: scale the background only when it
    // changed, show it alone before the first trace area, paint one strip if the canvas can
    // follow, else compose the whole picture.
    OSC_Page_Controls *f = Page();
    if (!f || !f->Image_OSC || f->Image_OSC->width() <= 0 || f->Image_OSC->height() <= 0 || OSC_Page.Axes.isNull())
        return;
    // When the refresh is not due, nothing is drawn or recorded, so the canvas falls behind the
    // traces; if several samples came meanwhile, the next call draws it whole.
    if (!Picture_Refresh().Due(f->Image_OSC))
        return;
    const OSC_Geometry &g = OSC_Page.Geometry;
    QLabel *image = f->Image_OSC;
    const QSize size = image->size();
    // The grid counts only along with a trace area; the bare axes are shown without it.
    const bool grid = Shown.Area_Drawn && Settings.OSC_View_Grid;
    bool ground_new = false;
    if (Shown.Size != size || Shown.Axes_Key != OSC_Page.Axes.cacheKey() || Shown.Grid != grid) {
        // The axes with the empty trace area (and its grid), scaled to the image.
        QImage ground = OSC_Page.Axes;
        // Painting on the copy detaches it from OSC_Page.Axes, which keeps its pixels and its
        // cache key.
        if (Shown.Area_Drawn) {
            QPainter p(&ground);
            p.fillRect(QRect(g.Left, 0, g.Wt, g.Ht + 1), Panel_Colour());
            p.translate(g.Left, 0);
            Grid_Paint(p);
        }
        Shown.Axes = ground.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Shown.Axes_Key = OSC_Page.Axes.cacheKey();
        Shown.Size = size;
        Shown.Grid = grid;
        ++Shown.Scalings;
        ground_new = true;
    }
    if (!Shown.Area_Drawn) {
        // The label is about to get the bare axes, so strips of an earlier trace drawing must not
        // be painted onto it.
        Shown_Canvas.Valid = false;
        Label_Picture_Set(image, Shown.Axes);
        return;
    }
    Trace_Canvas &c = Shown_Canvas;
    // Painting in place needs the very pixmap this canvas left in the label, shown without margins
    // and at one image pixel per screen pixel. A pixmap set by someone else has another cache key
    // and leads to a whole drawing.
    if (!ground_new && c.Valid && c.Layer.size() == size && image->pixmap().cacheKey() == c.Pixmap_Key
        && image->contentsRect() == image->rect() && image->devicePixelRatioF() == 1.0) {
        if (const auto changed = Canvas_Follow(c)) {
            // The canvas has taken the sample in even when no column changed or no pixel differs;
            // the label then stays as it is and nothing is repainted.
            if (!changed->isEmpty()) {
                QImage part(changed->size(), QImage::Format_RGB32);
                Canvas_Compose(c, *changed, part, changed->topLeft());
                const QRect differs = Part_Change(image->pixmap(), part, changed->topLeft());
                if (!differs.isNull()) {
                    Label_Part_Paint(image, part, changed->topLeft(), differs);
                    // Painting on the pixmap gives it a new cache key; without noting it the next
                    // sample would be taken for a foreign pixmap and drawn whole.
                    c.Pixmap_Key = image->pixmap().cacheKey();
                }
            }
            return;
        }
    }
    // Also the way out when Canvas_Follow refuses: the traces are drawn anew at the label's size,
    // each axis with its own scale, since the label need not keep the design's proportions.
    Canvas_Draw_Whole(c, Shown.Axes, QRect(QPoint(0, 0), size), double(size.width()) / g.W, double(size.height()) / g.H);
    QImage shown(size, QImage::Format_RGB32);
    Canvas_Compose(c, shown.rect(), shown, QPoint(0, 0));
    // Painted on the finished picture and not on the layer, so that the layer holds traces alone.
    // Measure_X counts from the picture's left edge, not from the trace area's.
    if (OSC_Page.Measure_X > 0 && Settings.OSC_Measure) {
        QPainter p(&shown);
        p.scale(c.Sx, c.Sy);
        p.translate(g.Left, 0);
        p.setPen(QPen(QColor(Qt::red), 1));
        p.drawLine(OSC_Page.Measure_X - g.Left, 0, OSC_Page.Measure_X - g.Left, g.Ht);
    }
    Label_Picture_Set(image, shown);
    c.Pixmap_Key = image->pixmap().cacheKey();
}

void Trace_Draw(QPainter &p, const OSC_Class &trace, const QColor &colour, bool solid, int from, int to)
{
    // A line needs two points: Count is the last index, so 0 means a single point and nothing to
    // draw.
    const int count = OSC_Page.Traces.Count;
    if (count <= 0)
        return;
    // Cut to the existing points, because Canvas_Draw may ask for a range while there are none.
    to = std::min({to, count, OSC_Points - 1});
    from = std::max(from, 0);
    if (to <= from)
        return;
    // The thin dash-dot pen marks the second of two recordings shown together. Strips are drawn
    // only while recording, with the solid pen; a dash pattern begun in the middle of a trace
    // would not meet the one already drawn.
    QPen pen(colour, solid ? 2 : 1, solid ? Qt::SolidLine : Qt::DashDotLine);
    p.setPen(pen);
    QPolygon line;
    line.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        line << QPoint(OSC_Page.Traces.X[size_t(i)], trace.Points[size_t(i)]);
    Points_Drawn += line.size();
    p.drawPolyline(line);
}

// The indicator column: a sample as the recording holds it.
void Indicators_Show(const OSC_Sample &sample, int screen)
{
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    // The flags are those of the screen the sample came from. A hidden slot gets an empty text, so
    // its indicator does not keep an old value.
    const auto &flags = OSC_Page.View.Flags[size_t(std::clamp(screen, 1, 2))];
    auto text = [&](int slot) -> QString {
        if (!flags[size_t(slot)])
            return {};
        const double v = sample[size_t(slot - 1)];
        // The recording holds whole numbers in fixed steps: 1234 in slot 2 shows as 12.34, 853 in
        // slot 4 as 85.3, while slot 1 shows unchanged.
        switch (slot) {
        case 1: return QString::number(sample[0]);
        case 2: case 3: return QString::number(v / 100.0, 'f', 2);
        case 4: case 5: return QString::number(v / 10.0, 'f', 1);
        default: return QString::number(v / 100.0, 'f', 2);
        }
    };
    for (int slot = 1; slot <= 8; ++slot)
        OSC_Slot_Indicator_Show(slot, text(slot));
}

// A value read off the picture, in its indicator's form.
QString Indicator_Text(int slot, double value)
{
    // Differs from Indicators_Show in slots 4 and 5: a value read off the picture has 550 taken
    // away before the division, so 1400 gives 85.0.
    switch (slot) {
    case 1: return QString::number(qint64(value));
    case 2: case 3: return QString::number(value / 100.0, 'f', 2);
    case 4: case 5: return QString::number((value - 550) / 10.0, 'f', 1);
    default: return QString::number(value / 100.0, 'f', 2);
    }
}

std::array<std::uint32_t, 9> Slot_Colours()
{
    // The slot colours are cut to 24 bits, like the pixels they are compared with. Entry 0 keeps
    // bits above them and so cannot match.
    std::array<std::uint32_t, 9> colours{};
    colours[0] = 0xFF000000u; // never a pixel's colour
    for (int slot = 1; slot <= 8; ++slot)
        colours[size_t(slot)] = OSC_Slot_Colour(slot).rgb() & 0xFFFFFF;
    return colours;
}

} // namespace

QFont OSC_View_Label_Font(const QLabel *label)
{
    // Shrinks the label's font one pixel at a time until text and height fit, one pixel of extra
    // height being allowed. It stops at 6 pixels even if the caption is still too wide; an empty
    // text keeps the font.
    QFont font = label->font();
    const QRect room = label->contentsRect();
    const auto fits = [&](const QFont &f) {
        const QFontMetrics m(f);
        return m.horizontalAdvance(label->text()) <= room.width() && m.height() <= room.height() + 1;
    };
    if (label->text().isEmpty() || fits(font))
        return font;
    // A font set in points has no pixel size (Qt gives -1), so the size really in use is asked for
    // instead.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (pixels > 6) {
        font.setPixelSize(--pixels);
        if (fits(font))
            break;
    }
    return font;
}

bool OSC_Page_Built() { return Page() != nullptr; }

void OSC_Legend_Colors_Apply(OSC_Page_Controls &page)
{
    // The labels belong to the page OSC_Page holds; a call for another page would recolour the
    // wrong ones.
    if (Page() != &page)
        return;
    Color_Mode colour_mode = Color_Mode_Current();
    colour_mode.Colors_ON = true;
    static const Color_Item_Id items[9] = {Color_RPM,     Color_RPM,     Color_Gas_Gas,   Color_Pet_Pet,  Color_TempVap,
                                           Color_TempGas, Color_PressDiff, Color_Lambda, Color_PressColl};
    for (int slot = 1; slot <= 8; ++slot)
        if (QLabel *label = OSC_Page.View_Labels[size_t(slot)])
            Color_Font_Set(label, Color_Get(items[slot], colour_mode));
}

void OSC_View_Store_Redraw()
{
    // Stored first, because the redraw picks the traces to paint from the flags and not from the
    // boxes.
    OSC_View_Store();
    OSC_Image_Redraw();
}

void OSC_View_Box_Click(int)
{
    OSC_View_Store_Redraw();
    OSC_Channel_Pick_Close();
}

void OSC_View_Label_Click(int slot)
{
    // Slots 1..3 carry fixed quantities, so their label just works the box, which stores the flags
    // through its clicked signal. The labels of slots 4..8 open the list of quantities.
    if (slot <= 3) {
        if (QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)]; box && box->isEnabled())
            box->click();
        OSC_Channel_Pick_Close();
    } else {
        OSC_Channel_Pick_Show(slot);
    }
}

namespace {

void Channel_Map_Load_Stock(const QString &base);
void Channel_Map_Save_Stock();

// The page's standard behaviour. The page code asks through OSC_Page_Former for a slot's code, the
// clicks, the channel map and the recording folder, so that another form can take its place.
class OSC_Page_Forms_Standard final : public OSC_Page_Forms
{
public:
    // The stored tag is passed through OSC_Slot_Code, which has the last word on the code the slot
    // uses.
    int Slot_Code(int slot) override { return OSC_Slot_Code(slot, Settings.OSC_Tag[size_t(slot)]); }
    void View_Box_Click(int slot) override { OSC_View_Box_Click(slot); }
    void View_Label_Click(int slot) override { OSC_View_Label_Click(slot); }
    void Channel_Map_Load(const QString &base) override { Channel_Map_Load_Stock(base); }
    void Channel_Map_Save() override { Channel_Map_Save_Stock(); }
    void Scale_Labels_Done() override {}
    void Lambda_Type_Follow() override {} // the lambda slot shares the common volt axis
    QString Record_Folder() override { return Oscilloscope_Dir; }
};
OSC_Page_Forms_Standard OSC_Page_Forms_Standard_Form;

} // namespace

Variant_Slot<OSC_Page_Forms> OSC_Page_Former(&OSC_Page_Forms_Standard_Form);

// ---- Channels ------------------------------------------------------------------------------------

bool OSC_Lambda_Available()
{
    // A sensor has to be switched on and its type number has to be 1, 2 or 3; the result decides
    // which quantities the pick list offers.
    const int n = LS_Type_Number(Config_Object.Liambda_Type);
    return Config_Object.Liambda_Sensor && n >= 1 && n <= 3;
}

int OSC_Slot_Map_Code(int slot)
{
    // Code 0 stands for no quantity: the value is then 0, and the caption and the indicator's
    // label come out empty.
    if (slot < 1 || slot > 8)
        return 0;
    return OSC_Page_Former().Slot_Code(slot);
}

QString OSC_Slot_Caption(int slot)
{
    const OSC_Quantity *q = OSC_Quantity_Of(OSC_Slot_Map_Code(slot));
    return q && *q->Text_Key ? LNG_Text(QLatin1String(q->Text_Key)) : QString();
}

std::int32_t OSC_Slot_Value(int slot)
{
    // Chosen by the quantity the slot holds, not by the slot number: when slot 8 holds code 9, it
    // gives the third temperature.
    const Live_Values_Record &l = Live;
    std::int32_t v = 0;
    switch (OSC_Slot_Map_Code(slot)) {
    case 1: v = l.Live_RPM; break;
    case 2: v = l.Live_Gas_Avg / 10; break;
    case 3: v = l.Live_Petrol_Avg / 10; break;
    case 4: v = l.Live_Temp[1]; break;
    case 5: v = l.Live_Temp[2]; break;
    case 6: v = l.Live_Press_Diff; break;
    case 7: v = l.Live_Lambda; break;
    case 8: v = l.Live_Press_Coll; break;
    case 9: v = l.Live_Temp[3]; break;
    case 10: v = l.Live_Press_Vap; break;
    case 11: v = l.Live_Power; break;
    default: break;
    }
    // Keeps the low 16 bits as a signed number, as a recording stores them: 40000 comes out as
    // -25536, and not as the largest value.
    return std::int16_t(std::uint16_t(v & 0xFFFF));
}

QColor OSC_Slot_Colour(int slot)
{
    const OSC_Quantity *q = OSC_Quantity_Of(OSC_Slot_Map_Code(slot));
    return Item_Colour(q ? q->Color_Item : 0);
}

void OSC_Slot_Indicator_Show(int slot, const QString &text)
{
    if (QLabel *label = Indicator_Of_Code(OSC_Slot_Map_Code(slot)))
        label->setText(text);
}

// Closing twice is harmless: the pointers are null after the first time, and the boxes are simply
// shown again.
void OSC_Channel_Pick_Close()
{
    if (!OSC_Page_Built())
        return;
    if (OSC_Page.Pick) {
        OSC_Page.Pick->hide();
        OSC_Page.Pick->setObjectName(QString()); // gone for good, whenever the deletion comes
        // Deleted later and not at once, since events for the widget may still be under way; the
        // pointer is cleared here, so the page no longer reaches it.
        OSC_Page.Pick->deleteLater();
        OSC_Page.Pick = nullptr;
    }
    if (OSC_Page.Pick_Close) {
        OSC_Page.Pick_Close->hide();
        OSC_Page.Pick_Close->setObjectName(QString());
        OSC_Page.Pick_Close->deleteLater();
        OSC_Page.Pick_Close = nullptr;
    }
    OSC_Page.Pick_Slot = 0;
    // The open list had hidden its slot's box; showing slots 4..8 brings it back without needing
    // to know which one it was.
    for (int slot = 4; slot <= 8; ++slot)
        if (QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)])
            box->show();
}

void OSC_Channel_Pick_Show(int slot)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    if (!f || slot < 4 || slot > 8)
        return;
    QLabel *label = OSC_Page.View_Labels[size_t(slot)];
    QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)];
    // An enabled rewind bar means a recording is open on that screen.
    const bool playback = (f->TrackBar_OSC_File_Rewind_1->isEnabled() || f->TrackBar_OSC_File_Rewind_2->isEnabled());
    if (playback && !OSC_Page.Recording) {
        // During playback the map belongs to the file, so the label does no more than switch the
        // trace on or off.
        box->click();
        return;
    }
    // Closes a list still open on another slot, which keeps it to one list at a time and shows
    // that slot's box before this one's is hidden.
    OSC_Channel_Pick_Close();
    box->hide();
    QWidget *panel = f->Panel_OSC_View;
    auto *combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("ComboBox_OSC_Pick"));
    combo->setCursor(Qt::PointingHandCursor);
    // The quantity code travels as the item's data; OSC_Channel_Pick_Apply reads it from there, so
    // the order and the wording of the items do not matter.
    for (const OSC_Pick_Item &item : OSC_Pick_Items(slot, OSC_Lambda_Available()))
        combo->addItem(LNG_Text(QLatin1String(item.Text_Key)), item.Code);
    // With no current item the combo shows the present caption as a placeholder, and an index
    // still at -1 later tells that nothing was picked.
    combo->setCurrentIndex(-1);
    combo->setPlaceholderText(label->text());
    const int width = std::max(label->width(), 140);
    QRect r(label->x(), label->y() - 2, width, 24);
    auto *button = new QPushButton(QStringLiteral("X"), panel);
    button->setObjectName(QStringLiteral("Button_OSC_Pick_Close"));
    // The X button takes the place of the hidden box: with the box at 102 and the label at 119 it
    // is 16 wide.
    int button_width = std::max(8, label->x() - box->x() - 1);
    int button_left = box->x() - 2;
    // A list that would stick out is moved left and the button goes with it. In a panel 204 wide a
    // list of 140 starting at 119 moves to 60, and the 16 wide button to 43.
    if (r.right() + 1 > panel->width()) {
        r.moveLeft(panel->width() - r.width() - 4);
        button_left = r.left() - button_width - 1;
    }
    combo->setGeometry(r);
    button->setGeometry(button_left, r.top() + 1, button_width, r.height() - 4);
    OSC_Page.Pick = combo;
    OSC_Page.Pick_Close = button;
    OSC_Page.Pick_Slot = slot;
    // The choice and the X button post the same action instead of working on the widgets within
    // their own signal; whether something was picked shows in the combo's current index.
    QObject::connect(combo, &QComboBox::activated, combo, [] { UI_Action_Post(15, 100); });
    QObject::connect(button, &QPushButton::clicked, button, [] { UI_Action_Post(15, 100); });
    combo->show();
    button->show();
    combo->raise();
    button->raise();
}

void Diagnostics_Implementation::OSC_Channel_Pick_Apply()
{
    if (!OSC_Page_Built())
        return;
    QComboBox *combo = OSC_Page.Pick;
    const int slot = OSC_Page.Pick_Slot;
    // Without a picked item the method goes straight on to closing the list, and the slot keeps
    // its quantity.
    if (combo && slot >= 4 && slot <= 8 && combo->currentIndex() >= 0) {
        const int code = combo->currentData().toInt();
        // Set before the new recording starts below, because the companion file of that recording
        // is written from these tags.
        Settings.OSC_Tag[size_t(slot)] = std::uint8_t(code);
        if (QLabel *label = OSC_Page.View_Labels[size_t(slot)]) {
            label->setText(OSC_Slot_Caption(slot));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, OSC_Slot_Colour(slot));
            label->setPalette(palette);
        }
        if (OSC_Page.Recording) {
            // The order matters: the list is closed, the buffered samples go to the old file while
            // Recording is still true and the name still points to it, and then OSC_Record_Start
            // creates the next file with the new map.
            OSC_Channel_Pick_Close();
            // The running file keeps its assignment: the rest goes into a new file.
            OSC_Record_Append();
            OSC_Record_Start();
            OSC_Image_Redraw();
        }
    }
    OSC_Channel_Pick_Close();
}

void OSC_Channel_Map_Load(const QString &base) { OSC_Page_Former().Channel_Map_Load(base); }
void OSC_Channel_Map_Save() { OSC_Page_Former().Channel_Map_Save(); }

namespace {

void Channel_Map_Load_Stock(const QString &base)
{
    // The indicators of codes 4..11, the ones a changeable slot can drive. They are emptied before
    // the map changes, or an indicator no slot feeds any longer would keep its last value.
    static constexpr QLabel *TForm_Orvix::*indicators[] = {&TForm_Orvix::Data_GEN_PVap, &TForm_Orvix::Data_GEN_PColl,
                                                            &TForm_Orvix::Data_GEN_PDiff, &TForm_Orvix::Data_GEN_TVap,
                                                            &TForm_Orvix::Data_GEN_TGas, &TForm_Orvix::Data_GEN_TIn,
                                                            &TForm_Orvix::Data_GEN_LS, &TForm_Orvix::Data_GEN_Power};
    if (TForm_Orvix *f = Window())
        for (QLabel *TForm_Orvix::*indicator : indicators)
            if (QLabel *label = f->*indicator)
                label->clear();
    // Read from the folder in Oscilloscope_Dir, so OSC_Playback_Open sets that folder before it
    // asks for the map.
    const OSC_Channel_Map map = OSC_Channel_Map_Read(Oscilloscope_Dir + base + QLatin1String(".cp"));
    for (int n = 1; n <= 8; ++n)
        Settings.OSC_Tag[size_t(n)] = map[size_t(n)];
    // Caption and colour follow the quantity, so they are set anew for the changeable slots; slots
    // 1..3 keep theirs.
    for (int slot : {4, 5, 6, 8, 7})
        if (QLabel *label = OSC_Page_Built() ? OSC_Page.View_Labels[size_t(slot)] : nullptr) {
            label->setText(OSC_Slot_Caption(slot));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, OSC_Slot_Colour(slot));
            label->setPalette(palette);
        }
}

void Channel_Map_Save_Stock()
{
    OSC_Channel_Map map{};
    for (int n = 1; n <= 8; ++n)
        map[size_t(n)] = Settings.OSC_Tag[size_t(n)];
    QString error;
    // Same folder and base name as the recording, which is how the map is found again when the
    // file is played.
    const QString path = Oscilloscope_Dir + OSC_Base_Of(Settings.OSC_File_Name) + QLatin1String(".cp");
    // A recording without its map could not be read back with the right quantities, so this
    // failure ends the recording like a failed data file.
    if (!OSC_Channel_Map_Write(path, map, &error))
        Record_Failed(error);
}

} // namespace

// ---- Page ----------------------------------------------------------------------------------------

void OSC_Page_Init()
{
    // Does nothing while the window has no oscilloscope page yet.
    if (OSC_Page_Controls *page = OSC_Window_Page())
        OSC_Page_Init(*page);
}

void OSC_Page_Init(OSC_Page_Controls &page)
{
    // The same page is set up once: a second pass would create its labels and connect its handlers
    // again.
    if (Page() == &page)
        return;
    // Starts from a fresh state, so that no pointer to the widgets of an earlier page is left
    // over.
    OSC_Page = OSC_Page_Class{};
    OSC_Page.Controls = &page;
    OSC_Page_Controls *f = &page;
    OSC_Page.Geometry = OSC_Geometry::From_Design(557, 121);
    OSC_Page.Traces.Geometry = OSC_Page.Geometry;
    OSC_Page.Screen = 1;
    OSC_Page.Open = {};
    View_Controls_Create();
    // The scale labels: a header and eleven values per column.
    static const struct { int width, item; } columns[5] = {{19, 21}, {29, 0}, {26, 4}, {24, 8}, {29, 1}};
    for (int c = 0; c < 5; ++c) {
        auto make = [&](const QString &name) {
            auto *label = new QLabel(f->Panel_OSC_Display);
            label->setObjectName(name);
            label->setAlignment(Qt::AlignCenter);
            // In design pixels, so the window's scale shows it as wide as its font.
            GEN_Set_Design_Rect(label, 0, 0, columns[c].width, 16);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Item_Colour(columns[c].item));
            label->setPalette(palette);
            // The labels lie close to the picture; letting the mouse through keeps them from
            // cutting off the moves the picture follows.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            return label;
        };
        OSC_Page.Scale_Headers[size_t(c)] = make(QStringLiteral("Label_OSC_Scale_%1").arg(c + 1));
        // The header's text at its top, clear of the top value beneath it.
        OSC_Page.Scale_Headers[size_t(c)]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        for (int k = 0; k <= 10; ++k)
            OSC_Page.Scale_Labels[size_t(c)][size_t(k)] = make(QStringLiteral("Label_OSC_Scale_%1_%2").arg(c + 1).arg(k));
    }
    // Both screens closed.
    for (QWidget *w : {(QWidget *)f->TrackBar_OSC_File_Rewind_1, (QWidget *)f->TrackBar_OSC_File_Rewind_2,
                       (QWidget *)f->Button_OSC_File_Close_1, (QWidget *)f->Button_OSC_File_Close_2})
        w->setEnabled(false);
    Both_Enable(false);
    // The axes have to exist before OSC_View_Init, since its redraw returns at once while they are
    // null.
    Axes_Draw();
    Handlers_Connect();
    OSC_View_Init();
    OSC_View_Load(1);
    const int r = (f->Image_OSC->height() - 4) / 10;
    OSC_Scale_Labels_Place(r, 10 * r);
}

// Brings the stored settings onto the controls. Values out of range are corrected first, so that
// settings and controls agree from the start.
void OSC_View_Init()
{
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    Settings_Class &s = Settings;
    // A stored scale outside its control's range gives the default.
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls)
        if (s.*scale.Field < scale.Min || s.*scale.Field > scale.Max)
            s.*scale.Field = scale.Default;
    s.OSC_Step_Grid = std::clamp(s.OSC_Step_Grid, 1, 7);
    // Raised while the controls are filled: each change would otherwise run a handler that writes
    // settings and rescales. One scan-step apply and one rescale after the loop do the work once.
    OSC_Page.Boxes_Setting = true;
    Screen_1_From_Settings();
    OSC_Page.View.Flags[2] = OSC_Page.View.Flags[1];
    for (int slot = 1; slot <= 8; ++slot)
        if (QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)])
            box->setChecked(OSC_Page.View.Flags[1][size_t(slot)]);
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls) {
        QScrollBar *bar = f->*scale.Control;
        // The range goes before the value, because a scroll bar cuts a value to the range it has
        // at that moment.
        bar->setRange(scale.Min, scale.Max);
        bar->setSingleStep(scale.Step);
        bar->setValue(s.*scale.Field);
    }
    f->CheckBox_OSC_Grid->setChecked(s.OSC_View_Grid);
    f->TrackBar_OSC_Scan_Step->setRange(1, 7);
    f->TrackBar_OSC_Scan_Step->setValue(s.OSC_Step_Grid);
    f->CheckBox_OSC_Measure->setChecked(s.OSC_Measure);
    OSC_Page.Boxes_Setting = false;
    OSC_Scan_Step_Apply();
    OSC_Rescale();
    if (s.OSC_Measure) {
        OSC_Page.Measure_X = OSC_Page.Geometry.Left + OSC_Page.Geometry.Wt / 2;
        OSC_Measure_Line(true);
    }
}

// Takes the bar's position into the settings and sets how many samples the traces hold and how far
// apart they lie. It redraws nothing; callers go on to OSC_Rescale.
void OSC_Scan_Step_Apply()
{
    OSC_Page_Controls *f = Page();
    if (f && f->TrackBar_OSC_Scan_Step)
        Settings.OSC_Step_Grid = std::clamp(f->TrackBar_OSC_Scan_Step->value(), 1, 7);
    const int position = Settings.OSC_Step_Grid;
    OSC_Page.Traces.Capacity = OSC_Capacity_Of(position);
    OSC_Page.Traces.Pixels_Per_Sample = OSC_Pixels_Per_Sample(OSC_Page.Geometry, position);
    if (f && f->Label_OSC_Scan_Step)
        f->Label_OSC_Scan_Step->setText(OSC_Column_Seconds(position) + u' ' + LNG_Text(QStringLiteral("Dim_Sec_Long")));
}

// Starts the traces anew with the current scales, so points drawn so far are dropped. An open
// recording is read again from its file; during a live recording the traces begin again with the
// next sample, while the file is not touched.
void OSC_Rescale()
{
    OSC_Page.Traces.Geometry = OSC_Page.Geometry;
    OSC_Page.Traces.Reset(Scales(), Settings.OSC_Step_Grid);
    OSC_Scale_Labels_Text();
    OSC_Page_Controls *f = Page();
    if (f && (f->TrackBar_OSC_File_Rewind_1->isEnabled() || f->TrackBar_OSC_File_Rewind_2->isEnabled()))
        OSC_Play_Files();
    OSC_Image_Redraw();
}

void Diagnostics_Implementation::OSC_Lambda_Type_Follow()
{
    OSC_Page_Former().Lambda_Type_Follow();
}

void OSC_Lambda_Type_Follow() { Diagnostics_Implementation::Instance().OSC_Lambda_Type_Follow(); }

// Adds the current live values to the traces. The file does not come from here: OSC_Record_Append
// writes Live.OSC_Sample_Buffer.
void Diagnostics_Implementation::OSC_Sample_Append()
{
    // Slots 1..3 are fixed and taken straight from the live values, with the same division by 10
    // as in OSC_Slot_Value; slots 4..8 go through the channel map.
    const OSC_Sample sample = {std::int16_t(Live.Live_RPM), std::int16_t(Live.Live_Gas_Avg / 10),
                               std::int16_t(Live.Live_Petrol_Avg / 10), std::int16_t(OSC_Slot_Value(4)),
                               std::int16_t(OSC_Slot_Value(5)), std::int16_t(OSC_Slot_Value(6)),
                               std::int16_t(OSC_Slot_Value(7)), std::int16_t(OSC_Slot_Value(8))};
    OSC_Page.Traces.Append(sample);
}

namespace {

// The trace area's grid, in design pixels from the area's top-left corner.
void Grid_Paint(QPainter &p)
{
    const OSC_Geometry &g = OSC_Page.Geometry;
    if (!Settings.OSC_View_Grid)
        return;
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int k = 0; k <= 10; ++k)
        p.drawLine(0, g.Ht - k * g.Row, g.Wt, g.Ht - k * g.Row);
    p.drawLine(0, 0, 0, g.Ht);
    for (int x : OSC_Grid_Columns(g))
        p.drawLine(x, 0, x, g.Ht);
    // The right border lies on the area's last column; at x = Wt it would fall just outside it.
    p.drawLine(g.Wt - 1, 0, g.Wt - 1, g.Ht);
}

// The traces through points from..to, in design pixels from the area's top-left corner.
void Traces_Paint(QPainter &p, int from, int to)
{
    // Traces are painted in the order of OSC_Slot_Order, so where two cross, the later one covers
    // the earlier, and the pointer reads the one on top.
    auto draw_set = [&](int screen, bool solid) {
        for (int slot : OSC_Slot_Order)
            if (OSC_Page.View.Flags[size_t(screen)][size_t(slot)])
                Trace_Draw(p, OSC_Page.Traces.Set[size_t(screen)][size_t(slot)], OSC_Slot_Colour(slot), solid, from, to);
    };
    // A recording is drawn from set 1. With both screens open, set 1 is solid and set 2
    // dash-dotted; a single open screen is solid whichever it is.
    if (OSC_Page.Recording) {
        draw_set(1, true);
    } else if (OSC_Page.Open[1] && OSC_Page.Open[2]) {
        draw_set(1, true);
        draw_set(2, false);
    } else {
        for (int screen = 1; screen <= 2; ++screen)
            if (OSC_Page.Open[size_t(screen)])
                draw_set(screen, true);
    }
}

} // namespace

int OSC_Axes_Scalings()
{
    return Shown.Scalings;
}

std::int64_t OSC_Trace_Points_Drawn()
{
    return Points_Drawn;
}

QImage OSC_Picture_Drawn_Whole(bool shown)
{
    // Works on a copy, so the live canvas keeps its layer and serial. The copy keeps the scroll
    // shift as well, so the points fall where the strips put them.
    Trace_Canvas c = shown ? Shown_Canvas : Design_Canvas;
    if (!c.Valid)
        return {};
    c.Layer = QImage(c.Ground.size(), QImage::Format_ARGB32_Premultiplied);
    c.Layer.fill(Qt::transparent);
    const std::int64_t points = Points_Drawn;
    Canvas_Draw(c, c.Layer.rect());
    // The counter is put back: this drawing is not to show up in OSC_Trace_Points_Drawn.
    Points_Drawn = points;
    QImage picture = c.Ground.copy();
    Canvas_Compose(c, c.Clip, picture, QPoint(0, 0));
    return picture;
}

void Diagnostics_Implementation::OSC_Image_Redraw()
{
    const OSC_Geometry &g = OSC_Page.Geometry;
    if (OSC_Page.Axes.isNull())
        return;
    Shown.Area_Drawn = true;
    // The picture in design pixels (the pointer reads the traces off it): a reply's strip, or whole.
    Trace_Canvas &c = Design_Canvas;
    const QRect area(g.Left, 0, g.Wt, g.Ht + 1);
    // The canvas may follow only if the picture still has the size of its ground; a first call, or
    // a picture of another size, is drawn whole.
    const auto changed = c.Valid && c.Ground.size() == QSize(g.W, g.H) && OSC_Page.Picture.size() == c.Ground.size()
                             ? Canvas_Follow(c) : std::nullopt;
    if (changed) {
        // Cut to the trace area, so that the axes beside it stay as they were drawn.
        Canvas_Compose(c, *changed & area, OSC_Page.Picture, QPoint(0, 0));
    } else {
        QImage ground = OSC_Page.Axes.copy();
        {
            QPainter p(&ground);
            p.fillRect(area, Panel_Colour());
            p.translate(g.Left, 0);
            Grid_Paint(p);
        }
        // Scale 1: one design pixel is one picture pixel, which lets OSC_Cursor_Move look up a
        // design position directly.
        Canvas_Draw_Whole(c, ground, area, 1, 1);
        OSC_Page.Picture = QImage(ground.size(), QImage::Format_RGB32);
        Canvas_Compose(c, OSC_Page.Picture.rect(), OSC_Page.Picture, QPoint(0, 0));
    }
    // OSC_Measure_Line calls Picture_Show itself, so either branch brings the picture to the label
    // once.
    if (OSC_Page.Measure_X > 0 && Settings.OSC_Measure)
        OSC_Measure_Line(true);
    else
        Picture_Show();
}

void OSC_Image_Redraw() { Diagnostics_Implementation::Instance().OSC_Image_Redraw(); }

// With `show` false it paints over the line in the panel's colour and forgets its position; the
// traces under it are gone until the next OSC_Image_Redraw. Without a position or a picture it
// does nothing.
void OSC_Measure_Line(bool show)
{
    const OSC_Geometry &g = OSC_Page.Geometry;
    if (OSC_Page.Measure_X == 0 || OSC_Page.Picture.isNull())
        return;
    QPainter p(&OSC_Page.Picture);
    p.setPen(QPen(show ? QColor(Qt::red) : Panel_Colour(), 1));
    p.drawLine(OSC_Page.Measure_X, 0, OSC_Page.Measure_X, g.Ht);
    p.end();
    if (!show)
        OSC_Page.Measure_X = 0;
    Picture_Show();
}

// Fills the traces from the open recordings at their rewind positions. The files are opened anew
// on each call and not held open between moves of the bar.
void OSC_Play_Files()
{
    OSC_Page.Traces.Geometry = OSC_Page.Geometry;
    OSC_Page.Traces.Reset(Scales(), Settings.OSC_Step_Grid);
    OSC_Scale_Labels_Text();
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    std::array<std::vector<OSC_Sample>, 3> read;
    // A null entry marks a closed screen. The other entries point into `read`, which therefore has
    // to live until the fill is done.
    std::array<const std::vector<OSC_Sample> *, 3> lists{};
    QSlider *rewind[3] = {nullptr, f->TrackBar_OSC_File_Rewind_1, f->TrackBar_OSC_File_Rewind_2};
    const int selected = OSC_Page.Screen == 2 ? 2 : 1;
    for (int s = 1; s <= 2; ++s) {
        if (!OSC_Page.Open[size_t(s)])
            continue;
        // Set before the file is opened: a file that fails counts as an open screen without
        // samples, and not as a closed one.
        lists[size_t(s)] = &read[size_t(s)];
        const QString path = OSC_Page.Folder[size_t(s)] + OSC_Page.Name[size_t(s)];
        QFile file;
        if (File_Open_Regular(path, file) != File_Read_Result::Read) {
            // Gone since it was opened (or no regular file any more): said once, what was read stays.
            MSG_Show(MSG_Kinds::Text, LNG_Text_Or_Key(QStringLiteral("OSC_Record_Not_Read")) + QStringLiteral(":\n")
                                          + QDir::toNativeSeparators(path), 255);
            continue;
        }
        // Two more than the capacity, because the selected screen's first sample goes to the
        // indicators and its trace starts with the next.
        read[size_t(s)] = OSC_Samples_Read(file, rewind[s]->value(), OSC_Page.Traces.Capacity + 2);
    }
    const auto shown = OSC_Playback_Fill(OSC_Page.Traces, selected, lists);
    // The indicators show the sample at the bar, or nothing where the recording has none (an
    // empty file, the bar at its end): never the values of another file or position.
    if (Settings.OSC_Measure)
        return;
    if (shown)
        Indicators_Show(*shown, selected);
    else
        for (int slot = 1; slot <= 8; ++slot)
            OSC_Slot_Indicator_Show(slot, QString());
}

// Shows the value under the pointer. Without measuring, a small label names the trace hit; with
// measuring, the line moves to the pointer's column and the indicators take that column's values.
void OSC_Cursor_Move(int x, int y)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    QLabel *current = OSC_Page.Label_Current;
    if (!f || !current || !f->Image_OSC)
        return;
    // Hidden first, so that the early returns below leave no value standing once the pointer has
    // left the trace.
    current->hide();
    const OSC_Geometry &g = OSC_Page.Geometry;
    const int w = std::max(1, f->Image_OSC->width()), h = std::max(1, f->Image_OSC->height());
    // From image to design pixels: x = 400 in an image 800 wide is 300 in a design 600 wide.
    // Widths and heights of at least 1 keep the division defined.
    const int dx = x * g.W / w, dy = y * g.H / h;
    if (dx < g.Left || dx > g.Right || dy < 0 || dy > g.Ht || OSC_Page.Picture.isNull())
        return;
    const auto colours = Slot_Colours();
    auto value_of = [&](int slot, int row) {
        return OSC_Value_At(g, OSC_Page.Traces.Set[1][size_t(slot)].Scale, row);
    };
    if (!Settings.OSC_Measure) {
        // The trace is found by the colour of the pixel hit, not by distance; grid, background and
        // the measuring line match no slot unless they share its colour.
        const auto slot = OSC_Pixel_Slot(OSC_Page.Picture.pixel(dx, dy) & 0xFFFFFF, colours);
        if (!slot)
            return;
        const double v = value_of(*slot, dy);
        QString text;
        switch (*slot) {
        case 1: text = LNG_Text(QStringLiteral("Label_GEN_RPM")) + u' ' + QString::number(qint64(v)) + u' ' + LNG_Text(QStringLiteral("Dim_RPM_Short")); break;
        case 2: case 3:
            text = LNG_Text(QLatin1String(*slot == 2 ? "Gas" : "Petrol")) + u' ' + QString::number(v / 100.0, 'f', 2) + u' '
                   + LNG_Text(QStringLiteral("Dim_MS_Short"));
            break;
        case 4: case 5: text = OSC_Slot_Caption(*slot) + u' ' + QString::number((v - 550) / 10.0, 'f', 1) + QStringLiteral(" °C"); break;
        case 7: text = OSC_Slot_Caption(7) + u' ' + QString::number(v / 100.0, 'f', 2) + u' ' + LNG_Text(QStringLiteral("Dim_Volt_Short")); break;
        default: text = OSC_Slot_Caption(*slot) + u' ' + QString::number(v / 100.0, 'f', 2) + u' ' + LNG_Text(QStringLiteral("Dim_Bar_Long")); break;
        }
        current->setText(text);
        current->adjustSize();
        // The value label is a child of the display panel, so the position has to be turned into
        // that panel's coordinates.
        const QPoint at = f->Image_OSC->mapTo(f->Panel_OSC_Display, QPoint(x, y));
        const int image_right = f->Image_OSC->x() + g.Right * w / g.W;
        int left = at.x() + 12, top = at.y() + 17;
        // A label that would pass the trace area's right side goes to the left of the pointer: at
        // 300, with a width of 80 and the limit at 350, 392 is too far and it moves to 220. The
        // bottom is handled in the same way.
        if (left + current->width() > image_right)
            left = at.x() - current->width();
        if (top + current->height() > f->Image_OSC->y() + g.Ht * h / g.H)
            top = at.y() - current->height();
        current->move(left, top);
        current->show();
        current->raise();
        return;
    }
    // Measure: every channel's value in this column into its indicator.
    const int screen = OSC_Page.Screen == 2 ? 2 : 1;
    std::array<QString, 9> texts{};
    // Scans the whole column from top to bottom; where a trace covers several rows, its lowest one
    // decides.
    for (int row = 0; row <= g.Ht; ++row)
        if (const auto slot = OSC_Pixel_Slot(OSC_Page.Picture.pixel(dx, row) & 0xFFFFFF, colours))
            texts[size_t(*slot)] = Indicator_Text(*slot, value_of(*slot, row));
    // A hidden slot is emptied. A visible slot with no pixel in this column, such as one covered
    // by another trace, keeps the text it had.
    for (int slot = 1; slot <= 8; ++slot)
        if (!texts[size_t(slot)].isEmpty() || !OSC_Page.View.Flags[size_t(screen)][size_t(slot)])
            OSC_Slot_Indicator_Show(slot, OSC_Page.View.Flags[size_t(screen)][size_t(slot)] ? texts[size_t(slot)] : QString());
    // With the position at 0 the redraw gives a picture without the old line; the new one is drawn
    // on that afterwards.
    OSC_Page.Measure_X = 0;
    OSC_Image_Redraw();
    OSC_Page.Measure_X = dx;
    OSC_Measure_Line(true);
}

void Diagnostics_Implementation::OSC_Measure_Enable(bool on)
{
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    Set_Enabled(f->CheckBox_OSC_Measure, on);
    Set_Enabled(f->Label_OSC_Measure, on);
}

void OSC_Measure_Enable(bool on) { Diagnostics_Implementation::Instance().OSC_Measure_Enable(on); }

// Takes the boxes into the flags of the selected screen; the state of CheckBox_OSC_Both goes
// along, and View.Store decides what it means for the other screen.
void OSC_View_Store()
{
    if (!OSC_Page_Built())
        return;
    if (OSC_Page.Boxes_Setting)
        return;
    OSC_Page_Controls *f = Page();
    const int screen = OSC_Page.Screen == 2 ? 2 : 1;
    std::array<bool, 9> boxes{};
    for (int slot = 1; slot <= 8; ++slot)
        boxes[size_t(slot)] = OSC_Page.View_Boxes[size_t(slot)] && OSC_Page.View_Boxes[size_t(slot)]->isChecked();
    OSC_Page.View.Store(screen, boxes, f && f->CheckBox_OSC_Both && f->CheckBox_OSC_Both->isChecked());
    Screen_1_To_Settings();
    // An unchecked slot's indicator is emptied at once, so that it does not keep the last value
    // until the next sample.
    for (int slot = 1; slot <= 8; ++slot)
        if (!boxes[size_t(slot)])
            OSC_Slot_Indicator_Show(slot, QString());
}

// The opposite way to OSC_View_Store. The guard is up meanwhile, so a store set off by a changing
// box would return without overwriting flags not shown yet.
void OSC_View_Load(int screen)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page.Boxes_Setting = true;
    for (int slot = 1; slot <= 8; ++slot)
        if (QCheckBox *box = OSC_Page.View_Boxes[size_t(slot)])
            box->setChecked(OSC_Page.View.Flags[size_t(std::clamp(screen, 1, 2))][size_t(slot)]);
    OSC_Page.Boxes_Setting = false;
}

void OSC_Rewind_Changed(int screen)
{
    OSC_Page.Screen = screen;
    // Boxes first: the screen that was moved becomes the selected one, and its flags decide which
    // indicators are filled.
    OSC_View_Load(screen);
    // The channel map of that screen's recording first: it names the indicators the sample at the
    // bar goes to (and reading it empties the slot indicators).
    OSC_Channel_Map_Load(OSC_Base_Of(OSC_Page.Name[size_t(std::clamp(screen, 1, 2))]));
    OSC_Play_Files();
    OSC_Image_Redraw();
}

void Diagnostics_Implementation::OSC_Scale_Labels_Text()
{
    if (!OSC_Page_Built())
        return;
    if (OSC_Page_Controls *f = Page(); f->Label_OSC_Scan_Step)
        f->Label_OSC_Scan_Step->setText(OSC_Column_Seconds(Settings.OSC_Step_Grid) + u' ' + LNG_Text(QStringLiteral("Dim_Sec_Long")));
    static const char *const headers[5] = {"Dim_MS_Short", nullptr, "Dim_Bar_Long", nullptr, "Dim_Volt_Short"};
    static const OSC_Column columns[5] = {OSC_Column::Time, OSC_Column::RPM, OSC_Column::Pressure,
                                          OSC_Column::Temperature, OSC_Column::Volt};
    // The labels are made together in OSC_Page_Init, so the first header tells whether there is
    // something to write to.
    if (!OSC_Page.Scale_Headers[0])
        return;
    const OSC_Scales scales = Scales();
    for (int c = 0; c < 5; ++c) {
        OSC_Page.Scale_Headers[size_t(c)]->setText(
            headers[c] ? LNG_Text(QLatin1String(headers[c])) : QString::fromUtf8(c == 1 ? "RPM" : "°C"));
        // Eleven texts from the bottom up, as k counts grid lines from the lower edge.
        const auto texts = OSC_Scale_Texts(scales, columns[c]);
        for (int k = 0; k <= 10; ++k)
            OSC_Page.Scale_Labels[size_t(c)][size_t(k)]->setText(texts[size_t(k)]);
    }
    OSC_Page_Former().Scale_Labels_Done();
}

void OSC_Scale_Labels_Text() { Diagnostics_Implementation::Instance().OSC_Scale_Labels_Text(); }

void OSC_Scale_Labels_Place(int, int)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    // Done before the checks below, so the view controls are placed even when the picture cannot
    // be.
    View_Controls_Place();
    if (!f || !f->Image_OSC || !OSC_Page.Scale_Headers[0])
        return;
    const OSC_Geometry &g = OSC_Page.Geometry;
    // Placed in design pixels beside the picture's design place: the window's scale shows the
    // labels, their fonts and the picture alike.
    const QRect image = GEN_Design_Rect(f->Image_OSC);
    if (g.Wt <= 0 || image.width() <= 0)
        return;
    // Design x to the image's width, rounded: 28 at an image width of 800 for a design of 600
    // becomes 37.
    auto sx = [&](int x) { return int(std::lround(double(x) * image.width() / g.W)); };
    const double fy = double(image.height()) / g.H;
    const int lefts[5] = {sx(3), sx(28), sx(g.Right + 3), sx(g.Right + 35), sx(g.Right + 65)};
    for (int c = 0; c < 5; ++c) {
        QLabel *header = OSC_Page.Scale_Headers[size_t(c)];
        const QSize size = GEN_Design_Rect(header).size();
        GEN_Set_Design_Rect(header, QRect(QPoint(image.x() + lefts[c], image.y() - 19), size));
        for (int k = 0; k <= 10; ++k) {
            QLabel *label = OSC_Page.Scale_Labels[size_t(c)][size_t(k)];
            // Beside its grid line as the stretched picture shows it, centred on the line.
            const int line = int(std::lround((g.Ht - k * g.Row) * fy));
            // Half the label's height is taken off the grid line's place: a line at 40 puts a 16
            // high label at 32, relative to the image's top.
            GEN_Set_Design_Rect(label, QRect(QPoint(image.x() + lefts[c], image.y() + line - size.height() / 2), size));
            label->raise();
        }
    }
    // The image may have a new size by now, and this call scales the axes and draws the traces for
    // it.
    Picture_Show();
}


QList<std::array<QLabel *, 4>> Diagnostics_Implementation::OSC_Scale_Label_Groups()
{
    if (!OSC_Page_Built())
        return {};
    // Groups of four fitted to "32", "8000", "2.4", "153": time, RPM, pressure, temperature, by row.
    QList<std::array<QLabel *, 4>> groups;
    if (!OSC_Page.Scale_Headers[0])
        return groups;
    // Eleven rows and the headers give twelve groups; the volt column is not in them.
    for (int k = 0; k <= 10; ++k)
        groups.append({OSC_Page.Scale_Labels[0][size_t(k)], OSC_Page.Scale_Labels[1][size_t(k)],
                       OSC_Page.Scale_Labels[2][size_t(k)], OSC_Page.Scale_Labels[3][size_t(k)]});
    groups.append({OSC_Page.Scale_Headers[0], OSC_Page.Scale_Headers[1], OSC_Page.Scale_Headers[2], OSC_Page.Scale_Headers[3]});
    return groups;
}

// ---- Recording -----------------------------------------------------------------------------------

void OSC_Begin_Click(bool down)
{
    // Handles both ways of the record button, by the user or by code. Down starts a file; up
    // writes the rest of the buffer and loads the finished recording for playback.
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    if (!f)
        return;
    OSC_Channel_Pick_Close();
    f->CheckBox_OSC_Measure->setChecked(false);
    OSC_Measure_Enable(false);
    if (down) {
        // Already recording: the running file goes on and no second one is started.
        if (OSC_Page.Recording)
            return;
        f->Button_OSC_File_Load_1->setEnabled(false);
        f->Button_OSC_File_Load_2->setEnabled(false);
        if (!OSC_Record_Start()) {
            // Releasing the button comes back here with `down` false, which enables the load
            // buttons again. If Record_Failed has already released it, this changes nothing and
            // emits nothing.
            f->Button_OSC_Begin->setChecked(false);
            return;
        }
        return;
    }
    if (OSC_Page.Recording) {
        // Before Recording is cleared, because OSC_Record_Append throws the buffer away once it is
        // false.
        OSC_Record_Append();
        OSC_Page.Recording = false;
    }
    f->Button_OSC_Begin->setText(LNG_Text(QStringLiteral("Button_OSC_Start")));
    OSC_Page.Screen = 1;
    // After a failure part way the file may still exist and is opened with what was written; when
    // it was not created, nothing is loaded.
    if (Path_Split(Record_Path()) && QFileInfo::exists(Record_Path())) {
        OSC_Page.Folder[1] = Record_Folder();
        OSC_Page.Name[1] = Settings.OSC_File_Name;
        OSC_Playback_Load();
    }
    f->Button_OSC_File_Load_1->setEnabled(true);
    f->Button_OSC_File_Load_2->setEnabled(true);
}

// Puts the page into recording state; false leaves it not recording and with both screens closed.
// OSC_Channel_Pick_Apply also calls it in the middle of a recording, to go on in a new file.
bool OSC_Record_Start()
{
    if (!OSC_Page_Built())
        return false;
    OSC_Page_Controls *f = Page();
    if (!f)
        return false;
    OSC_Page.Recording = false;
    for (int s = 1; s <= 2; ++s)
        if (OSC_Page.Open[size_t(s)])
            OSC_Playback_Close(s);
    OSC_Page.Screen = 0;
    OSC_Page.Boxes_Setting = true;
    for (QSlider *bar : {f->TrackBar_OSC_File_Rewind_1, f->TrackBar_OSC_File_Rewind_2}) {
        bar->setValue(0);
        bar->setEnabled(false);
    }
    OSC_Page.Boxes_Setting = false;
    if (OSC_Page.Label_Current)
        OSC_Page.Label_Current->hide();
    f->Button_OSC_File_Close_1->setEnabled(false);
    f->Button_OSC_File_Close_2->setEnabled(false);
    Both_Enable(false);
    // Runs while the rewind bars are disabled, so it only empties the traces and reads no file.
    OSC_Rescale();
    OSC_Page.Screen = 1;
    OSC_Page.Open = {};
    // Has to be cleared before OSC_Record_New_File, which judges its success by this flag.
    OSC_Page.Record_Failed_Told = false;
    Live.OSC_Sample_Count = 0;
    if (!OSC_Record_New_File())
        return false;
    // Set once the file exists, so that a failed start does not leave an open screen without a
    // file.
    OSC_Page.Open[1] = true;
    OSC_Page.Recording = true;
    Load_Caption(f->Button_OSC_File_Load_1, OSC_Base_Of(Settings.OSC_File_Name));
    f->Button_OSC_File_Load_2->setText(LNG_Text(QStringLiteral("Button_OSC_FromFile")) + QStringLiteral(" 2"));
    f->Button_OSC_Begin->setText(LNG_Text(QStringLiteral("Button_OSC_Stop")));
    return true;
}

bool OSC_Record_New_File()
{
    CFG_Car_File_Register();
    const QString folder = Record_Folder();
    // The result is not looked at here: if the folder cannot be made, creating the file fails just
    // below and that is reported.
    QDir().mkpath(folder);
    const QString base = OSC_Record_Base_Name(Settings.CFG_File_Name, OSC_Page_Hooks.Clock(),
                                              [&](const QString &b) { return OSC_Base_Name_Taken(folder, b); });
    Settings.OSC_File_Name = base + QLatin1String(".osc");
    QString error;
    // Samples left from before must not get into the new file's first block.
    std::fill(std::begin(Live.OSC_Sample_Buffer), std::end(Live.OSC_Sample_Buffer), 0);
    Live.OSC_Sample_Count = 0;
    if (!OSC_Record_Create(Record_Path(), &error)) {
        Record_Failed(QDir::toNativeSeparators(Record_Path()) + u'\n' + error);
        return false;
    }
    OSC_Channel_Map_Save();
    // Saving the map returns nothing; a failure there shows only in this flag.
    return !OSC_Page.Record_Failed_Told;
}

void Diagnostics_Implementation::OSC_Record_Append()
{
    OSC_Block block{};
    // A block goes out in full length even when the recording stops within it. After 37 samples
    // the words 0 to 295 hold data, and 296 to 799 are zero, since the buffer was cleared after
    // the block before.
    for (int i = 0; i < OSC_Block_Words; ++i)
        block[size_t(i)] = std::int16_t(std::uint16_t(Live.OSC_Sample_Buffer[i] & 0xFFFF));
    // The buffer is cleared as after every block, whatever the file did.
    std::fill(std::begin(Live.OSC_Sample_Buffer), std::end(Live.OSC_Sample_Buffer), 0);
    Live.OSC_Sample_Count = 0;
    // When no recording runs, the samples are dropped, but the buffer has been emptied and starts
    // again from 0.
    if (!OSC_Page.Recording)
        return;
    QString error;
    switch (OSC_Record_Append_Block(Record_Path(), block, &error, OSC_Page_Hooks.File_Max_Words)) {
    case OSC_Append_Result::Written:
        break;
    case OSC_Append_Result::Full:
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Text_Full_File"), 255);
        // The full file has had its own message; setting the flag first makes Record_Failed skip
        // its message and just end the recording.
        OSC_Page.Record_Failed_Told = true;
        Record_Failed(QString());
        break;
    case OSC_Append_Result::Failed:
        Record_Failed(QDir::toNativeSeparators(Record_Path()) + u'\n' + error);
        break;
    }
}

void OSC_Record_Append() { Diagnostics_Implementation::Instance().OSC_Record_Append(); }

// ---- Playback ------------------------------------------------------------------------------------

void OSC_Playback_Open(int screen)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page.Screen = screen;
    OSC_Channel_Pick_Close();
    // A missing chooser counts as a cancelled dialog.
    const QString chosen = OSC_Page_Hooks.Open_File ? OSC_Page_Hooks.Open_File(Record_Folder()) : QString();
    const auto split = chosen.isEmpty() ? std::nullopt : Path_Split(chosen);
    if (!split)
        return;
    // The slash is added because folder and name are later joined directly.
    const QString folder = split->Folder + u'/';
    Settings.OSC_File_Name = split->Name;
    // Becomes the folder for the map read below, and for the next recording in the standard form.
    Oscilloscope_Dir = folder;
    OSC_Page.Folder[size_t(screen)] = folder;
    OSC_Page.Name[size_t(screen)] = split->Name;
    OSC_Channel_Map_Load(OSC_Base_Of(split->Name));
    OSC_Playback_Load();
}

// Opens the file named for the selected screen and sets its controls. OSC_Begin_Click uses it as
// well, for the recording just made.
void OSC_Playback_Load()
{
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    const int screen = OSC_Page.Screen == 1 ? 1 : 2;
    if (!f)
        return;
    const QString path = OSC_Page.Folder[size_t(screen)] + OSC_Page.Name[size_t(screen)];
    const auto words = OSC_Record_Words(path);
    // A file that cannot be opened leaves the screen, its bar and its captions as they were.
    if (!words)
        return;
    OSC_Measure_Enable(true);
    OSC_Page.Open[size_t(screen)] = true;
    QPushButton *load = screen == 1 ? f->Button_OSC_File_Load_1 : f->Button_OSC_File_Load_2;
    QSlider *rewind = screen == 1 ? f->TrackBar_OSC_File_Rewind_1 : f->TrackBar_OSC_File_Rewind_2;
    QPushButton *close = screen == 1 ? f->Button_OSC_File_Close_1 : f->Button_OSC_File_Close_2;
    const QString name = OSC_Page.Name[size_t(screen)];
    // Takes the last four characters off, the length of ".osc"; a shorter name gives an empty
    // caption and no error.
    Load_Caption(load, name.left(std::max<qsizetype>(0, name.size() - 4)));
    OSC_Page.Boxes_Setting = true;
    rewind->setEnabled(true);
    // Counted in samples of eight words: one block of 800 words gives a maximum of 100.
    rewind->setRange(0, OSC_Rewind_Max(*words));
    rewind->setValue(0);
    OSC_Page.Boxes_Setting = false;
    close->setEnabled(true);
    // Two open recordings can share their view flags through the box, but measuring is switched
    // off; with one open it is the other way round.
    if (OSC_Page.Open[1] && OSC_Page.Open[2]) {
        Both_Enable(true);
        f->CheckBox_OSC_Measure->setChecked(false);
        OSC_Measure_Enable(false);
    } else {
        Both_Enable(false);
        OSC_Measure_Enable(true);
    }
    OSC_Play_Files();
    OSC_Image_Redraw();
}

void OSC_Playback_Close(int screen)
{
    if (!OSC_Page_Built())
        return;
    OSC_Page_Controls *f = Page();
    if (!f || screen < 1 || screen > 2)
        return;
    OSC_Page.Screen = screen;
    OSC_Channel_Pick_Close();
    if (OSC_Page.Label_Current)
        OSC_Page.Label_Current->hide();
    // Closed before OSC_Rescale runs, so that it reads again just the other screen's file, if one
    // is open.
    OSC_Page.Open[size_t(screen)] = false;
    QSlider *rewind = screen == 1 ? f->TrackBar_OSC_File_Rewind_1 : f->TrackBar_OSC_File_Rewind_2;
    OSC_Page.Boxes_Setting = true;
    rewind->setValue(0);
    rewind->setEnabled(false);
    OSC_Page.Boxes_Setting = false;
    Both_Enable(false);
    OSC_Rescale();
    QPushButton *load = screen == 1 ? f->Button_OSC_File_Load_1 : f->Button_OSC_File_Load_2;
    load->setText(LNG_Text(QStringLiteral("Button_OSC_FromFile")) + (screen == 1 ? QStringLiteral(" 1") : QStringLiteral(" 2")));
    load->setToolTip(QString());
    (screen == 1 ? f->Button_OSC_File_Close_1 : f->Button_OSC_File_Close_2)->setEnabled(false);
    OSC_Measure_Enable(true);
    // With the last screen closed, none is selected and measuring ends.
    if (!OSC_Page.Open[1] && !OSC_Page.Open[2]) {
        OSC_Page.Screen = 0;
        f->CheckBox_OSC_Measure->setChecked(false);
        OSC_Measure_Enable(true);
    }
}

// ---- Settings, the measure switch, the scales' ranges and the slots' values -------------------------

void Diagnostics_Implementation::OSC_Settings_Save()
{
    Settings_Write_Rows(Settings_Write_Group::Oscilloscope);
}

void Diagnostics_Implementation::OSC_Measure_Uncheck()
{
    // Goes by the window's page and not by OSC_Page, so it also works before OSC_Page_Init has
    // run.
    if (OSC_Page_Controls *page = OSC_Window_Page())
        page->CheckBox_OSC_Measure->setChecked(false);
}

void Diagnostics_Implementation::OSC_Channel_Map_Default()
{
    for (int n = 1; n <= 8; ++n)
        Settings.OSC_Tag[n] = std::uint8_t(n);
}

// Looks the scale up by its control's object name. On false, `min` and `max` are left as they
// were.
bool Diagnostics_Implementation::OSC_Scale_Range(const QString &control_name, int &min, int &max)
{
    const OSC_Page_Controls *page = OSC_Window_Page();
    if (!page)
        return false;
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls) {
        const QScrollBar *up_down = page->*scale.Control;
        if (up_down && up_down->objectName() == control_name) {
            min = up_down->minimum();
            max = up_down->maximum();
            return true;
        }
    }
    return false;
}

// This and the four after it are bound to slot numbers: the value is that of whatever quantity the
// slot holds now, which need not be the one in the method's name.
std::int32_t Diagnostics_Implementation::OSC_Slot_Value_TempVap() { return OSC_Slot_Value(4); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_TempGas() { return OSC_Slot_Value(5); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_PressDiff() { return OSC_Slot_Value(6); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_Lambda() { return OSC_Slot_Value(7); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_PressColl() { return OSC_Slot_Value(8); }

// As with the values, the caption follows the slot's present quantity, and is empty when the slot
// has none.
QString Diagnostics_Implementation::OSC_Slot_Caption_TempVap() { return OSC_Slot_Caption(4); }

QString Diagnostics_Implementation::OSC_Slot_Caption_TempGas() { return OSC_Slot_Caption(5); }

QString Diagnostics_Implementation::OSC_Slot_Caption_PressDiff() { return OSC_Slot_Caption(6); }

QString Diagnostics_Implementation::OSC_Slot_Caption_Lambda() { return OSC_Slot_Caption(7); }

QString Diagnostics_Implementation::OSC_Slot_Caption_PressColl() { return OSC_Slot_Caption(8); }
