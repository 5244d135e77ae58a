/*
 * Runs small floating windows, each showing one live quantity as a number, a unit line and a
 * moving trace. The window class and the free functions share ICO_State, which holds the windows,
 * open flags and traces, and ICO_Current, the quantity that the next open or rescale is about.
 * ICO_Show sets ICO_Current and ICO_Open creates, labels and scales the window; ICO_Update_All
 * then redraws the open ones. Form_ICO, the instance with tag 0, belongs to no quantity: its timer
 * rescales restored windows together. Places go to the settings file, and closing a window deletes
 * its keys.
 */
#include "mainwindow/form_ico.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/gauge_values.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/small_dialogs.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

TForm_ICO *Form_ICO = nullptr;
// Indexed by quantity from 1. A window stays in ICO_Windows after it is closed, so a pointer there
// does not mean open: the open flag decides that.
ICO_State_Record ICO_State;

namespace {

// The interval of Form_ICO's timer doubles as a state: while it equals Interval_Startup, resize
// events are ignored and the next tick rescales the open windows together. The two values must
// therefore stay different.
constexpr int Interval_Startup = 500;
constexpr int Interval_Resize = 100;

// ICO_Places_Restore reads these by position (0 top, 1 left, 2 width, 3 height), so the order must
// not change.
const char *const Place_Keys[] = {"Form_ICO_Top_", "Form_ICO_Left_", "Form_ICO_Width_", "Form_ICO_Height_"};
// Every key of a quantity that closing its window removes.
const char *const Window_Keys[] = {"Form_ICO_Flag_",   "Form_ICO_Left_",     "Form_ICO_Top_",     "Form_ICO_Width_",
                                   "Form_ICO_Height_", "Form_ICO_Size_Dig_", "Form_ICO_Size_Dim_"};

QString Key(const char *stem, int q)
{
    return QLatin1String(stem) + QString::number(q);
}

// Index 0 is refused because tag 0 is the start-up template, which has no entry of its own among
// the quantities.
bool Valid(int q)
{
    return q >= 1 && q <= ICO_Quantities;
}

// Null for a quantity out of range or one whose window has not been made yet; a closed window is
// still returned.
TForm_ICO *Window_Of(int q)
{
    return Valid(q) ? ICO_State.ICO_Windows[q].data() : nullptr;
}

// Goes by the flag and not by visibility, so a minimised window still counts as open.
bool Is_Open(int q)
{
    return Valid(q) && ICO_State.ICO_Open_Flags[q] && Window_Of(q);
}

// The percent lambda types: the OBD lambda of the first, the manual correction of the second.
int Lambda_Percent_Type()
{
    // An empty type is turned away before the comparisons: value() gives an empty string for an
    // index past the end of a list, and the two would then match.
    const QString &type = Config_Object.Liambda_Type;
    if (type.isEmpty())
        return 0;
    if (type == LS_Type_Names.value(4))
        return 4;
    if (type == LS_Type_Names.value(5))
        return 5;
    return 0;
}

// The text the value font is fitted to. Lambda shown as a percentage carries a sign and needs more
// room than the table's sample allows for, so it has a sample of its own.
QString Sample_Text(int q)
{
    if (q == 15 && Lambda_Percent_Type())
        return QStringLiteral("-50.00");
    return QString::fromLatin1(ICO_Quantity(q).Sample);
}

// Consumption in tenths: one decimal below 10.0, the whole number from 10.0 on.
QString Consumption_Text(std::int32_t tenths)
{
    // 99 gives "9.9" and 100 gives "10"; the integer division drops the tenth, so 109 also gives
    // "10".
    if (tenths < 100)
        return QString::number(tenths / 10.0, 'f', 1);
    return QString::number(tenths / 10);
}

std::int32_t Percent_Trace(const QString &text)
{
    // Hundredths of a percent: a text read as 12.5 gives 1250. The clamp comes before the cast
    // because converting a double outside the 32-bit range is undefined.
    return std::int32_t(std::trunc(std::clamp(ICO_Text_Number(text) * 100.0, -2.0e9, 2.0e9)));
}

QColor Quantity_Colour(int q, const QWidget *window)
{
    // Colour_Item holds either one of the ICO_Colour_ constants, handled here, or an item of the
    // colour scheme, which the default branch looks up. ICO_Colour_Default reads the window's own
    // palette, which Font_Colour leaves alone because it changes the labels.
    const int item = ICO_Quantity(q).Colour_Item;
    switch (item) {
    case ICO_Colour_Black: return QColor(Qt::black);
    case ICO_Colour_Blue: return QColor(Qt::blue);
    case ICO_Colour_Red: return QColor(Qt::red);
    case ICO_Colour_Fuchsia: return QColor(255, 0, 255);
    case ICO_Colour_Default: return window ? window->palette().color(QPalette::WindowText) : QColor(Qt::black);
    default: return TColor_To_QColor(Color_Get(Color_Item_Id(item)));
    }
}

void Font_Colour(QWidget *control, const QColor &colour)
{
    // Trace_Show takes the trace colour from this same palette role of Panel_ICO_Dig, so a
    // recoloured value label needs a Trace_Show before the trace follows.
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

// The trace as it stands, drawn onto the window's picture.
void Trace_Show(int q)
{
    // Does nothing without a window, so callers may pass a quantity that was never opened. The
    // picture is built anew at the label's present size, which is why Rescale ends with this call.
    TForm_ICO *w = Window_Of(q);
    if (!w)
        return;
    const QImage image = ICO_Trace_Image(ICO_State.ICO_Trace[q], w->Image_ICO->size(),
                                         w->Panel_ICO->palette().color(QPalette::Window),
                                         w->Panel_ICO_Dig->palette().color(QPalette::WindowText));
    w->Image_ICO->setPixmap(QPixmap::fromImage(image));
}

QList<QRect> Screen_Areas()
{
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

QRect Work_Area_For(const QWidget *window)
{
    // The main window's screen comes first, even when the floating window stands on another one.
    // With no screen at all the result is an empty rectangle, which First_Place and Frame_Check
    // test for before they clamp.
    if (Form_Orvix)
        return Screen_Work_Area(Form_Orvix);
    if (window)
        return Screen_Work_Area(window);
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Makes q's window (not shown yet).
TForm_ICO *Window_Make(int q)
{
    // The window gets no parent, so no other widget deletes it: that is left to the template's
    // destructor and ICO_Reset, which find it through ICO_State.
    auto *w = new TForm_ICO(q);
    ICO_State.ICO_Windows[q] = w;
    return w;
}

// Where the frame of a window opened for the first time stands: beside the main window, below the
// ones opened before it (four to a column), on the work area. A stored place replaces this at
// start-up.
QPoint First_Place(const TForm_ICO *w)
{
    // Counts windows made so far, closed ones included, and leaves out w itself because
    // Window_Make has already registered it.
    int made = 0;
    for (int q = 1; q <= ICO_Quantities; ++q)
        made += Window_Of(q) && Window_Of(q) != w;
    const QRect main = Form_Orvix ? Form_Orvix->frameGeometry() : QRect(0, 0, 0, 0);
    // With five windows made before, 5 / 4 = 1 moves the place 24 pixels to the right and 5 % 4 =
    // 1 moves it one step down. The + 1 is there because QRect::right() is the last column inside
    // the rectangle.
    const QRect wanted(QPoint(main.right() + 1 + 8 + (made / 4) * 24, main.top() + (made % 4) * (ICO_Design_Client_Height + 36)),
                       Frame_Size_Of(w));
    const QRect area = Work_Area_For(w);
    if (area.isEmpty())
        return wanted.topLeft();
    // The inner max keeps the upper limit from falling below the lower one when the window is
    // larger than the work area, which std::clamp does not allow; such a window is put at the
    // area's top left corner.
    return QPoint(std::clamp(wanted.left(), area.left(), std::max(area.left(), area.right() + 1 - wanted.width())),
                  std::clamp(wanted.top(), area.top(), std::max(area.top(), area.bottom() + 1 - wanted.height())));
}

// Places a window before it shows with its frame's corner at `corner`, also when a window manager
// has not drawn the frame yet.
void Frame_Place(TForm_ICO *w, QPoint corner)
{
    w->move(Move_Point_Of_Frame(w, corner));
}

} // namespace

// ---- The window -------------------------------------------------------------------------------

TForm_ICO::TForm_ICO(int tag, QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ICO"), QString(), QString(), parent), Tag(tag)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    // No layout manager is used: the value, trace and unit panels lie in Panel_ICO and the picture
    // in the trace panel, and Rescale sets all their rectangles.
    Panel_ICO = new QFrame(this);
    Panel_ICO->setObjectName(QStringLiteral("Panel_ICO"));
    Panel_ICO_Dig = new QLabel(Panel_ICO);
    Panel_ICO_Dig->setObjectName(QStringLiteral("Panel_ICO_Dig"));
    Panel_ICO_OSC = new QFrame(Panel_ICO);
    Panel_ICO_OSC->setObjectName(QStringLiteral("Panel_ICO_OSC"));
    Panel_ICO_OSC->setFrameShape(QFrame::StyledPanel);
    Panel_ICO_OSC->setFrameShadow(QFrame::Sunken);
    Image_ICO = new QLabel(Panel_ICO_OSC);
    Image_ICO->setObjectName(QStringLiteral("Image_ICO"));
    Panel_ICO_Dim = new QLabel(Panel_ICO);
    Panel_ICO_Dim->setObjectName(QStringLiteral("Panel_ICO_Dim"));
    for (QLabel *panel : {Panel_ICO_Dig, Panel_ICO_Dim}) {
        panel->setAlignment(Qt::AlignCenter);
        Apply_User_Font(panel, UF_Face);
        // Bold is added to the font read back after Apply_User_Font, so the face chosen there is
        // kept.
        QFont f = panel->font();
        f.setBold(true);
        panel->setFont(f);
    }
    Panel_ICO_Dig->setText(QStringLiteral("0"));

    Timer_ICO = new QTimer(this);
    Timer_ICO->setObjectName(QStringLiteral("Timer_ICO"));
    Timer_ICO->setInterval(Interval_Resize);
    connect(Timer_ICO, &QTimer::timeout, this, [this] { Timer_ICOTimer(); });

    resize(ICO_Design_Client_Width, ICO_Design_Client_Height);
    // The trace is not drawn yet at this point, because Window_Make enters the window in ICO_State
    // only after the constructor returns.
    Rescale(ICO_Design_Client_Width);
}

TForm_ICO::~TForm_ICO()
{
    // The start-up template takes the quantities' windows with it at the program's end.
    if (Tag == 0 && Form_ICO == this) {
        // Deleting a quantity's window runs this destructor again with a tag above 0, which skips
        // this block, so the loop does not re-enter itself. The record is cleared last, since the
        // loop still needs its pointers.
        Timer_ICO->stop();
        for (int q = 1; q <= ICO_Quantities; ++q)
            delete ICO_State.ICO_Windows[q].data();
        ICO_State = ICO_State_Record{};
    }
}

// Brings the whole window to a client width. The height the user dragged is ignored: it is derived
// from the clamped width in the proportion of the design size, so half the design width, where the
// limits allow it, gives half the design height.
void TForm_ICO::Rescale(int client_width)
{
    const int w = std::clamp(client_width, ICO_Size_Min, ICO_Size_Max);
    const int h = int(std::lround(double(w) * ICO_Design_Client_Height / ICO_Design_Client_Width));
    Panel_ICO->setGeometry(0, 0, w, h);
    const ICO_Panel_Geometry g = ICO_Layout(w, h);
    Panel_ICO_Dig->setGeometry(g.Value);
    Panel_ICO_OSC->setGeometry(g.Trace);
    Image_ICO->setGeometry(g.Image);
    Panel_ICO_Dim->setGeometry(g.Unit);
    // Fitting tries the font at many sizes: a window nobody sees waits until it shows.
    if (isVisible())
        Fonts_Fit();
    else
        fonts_pending_ = true;

    Stored_Client_Width = w;
    // The resize leads to another resizeEvent and so to another Rescale. That one finds the size
    // already right and skips this call, which ends the chain.
    if (size() != QSize(w, h))
        resize(w, h);
    Trace_Show(Tag);
}

void TForm_ICO::Fonts_Fit()
{
    fonts_pending_ = false;
    QFont value = Panel_ICO_Dig->font();
    // The value is fitted to a fixed sample and not to the present reading, so the digits do not
    // change size as the reading changes.
    const QRect value_box = Panel_ICO_Dig->geometry();
    value.setPointSize(Font_Size_To_Fit(8, value_box.width(), value_box.height(), Sample_Text(Tag), value));
    Panel_ICO_Dig->setFont(value);
    QFont unit = Panel_ICO_Dim->font();
    const QRect unit_box = Panel_ICO_Dim->geometry();
    // An empty unit is measured as "0", so the fit has a text to work with.
    const QString unit_text = Panel_ICO_Dim->text().isEmpty() ? QStringLiteral("0") : Panel_ICO_Dim->text();
    unit.setPointSize(Font_Size_To_Fit(0, unit_box.width() - 4, unit_box.height(), unit_text, unit));
    Panel_ICO_Dim->setFont(unit);
}

void TForm_ICO::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    // Comes after a Rescale of the hidden window, which set the panels but put the fonts off.
    if (fonts_pending_)
        Fonts_Fit();
}

void TForm_ICO::moveEvent(QMoveEvent *event)
{
    TForm_Base::moveEvent(event);
    Frame_Check();
}

// Pulls a newly created window back onto the work area once its frame is known. ICO_Create sets
// the pending flag, and the move and resize events call this until it has run once; after that the
// user may place the window freely.
void TForm_ICO::Frame_Check()
{
    // A frame as large as the client area means that the window manager has not added its frame
    // yet, so the check stays pending.
    if (!Frame_Check_Pending || !isVisible() || frameGeometry().size() == size())
        return;
    // Cleared before the move below, because move() brings a moveEvent that calls this method
    // again.
    Frame_Check_Pending = false;
    const QRect frame = frameGeometry();
    const QRect area = Work_Area_For(this);
    if (area.isEmpty() || area.contains(frame))
        return;
    // With a work area from 0 to 1919 and a frame 200 wide, the largest left is 1919 + 1 - 200 =
    // 1720, so a window at 1800 moves to 1720.
    move(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
         std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
}

void TForm_ICO::resizeEvent(QResizeEvent *event)
{
    TForm_Base::resizeEvent(event);
    Frame_Check();
    // Restored windows are rescaled together one tick after start-up.
    if (Tag == 0 || (Form_ICO && Form_ICO->Timer_ICO->interval() == Interval_Startup))
        return;
    // The timer handler finds the window to rescale through ICO_Current, so it is set before the
    // start. Starting a running timer restarts it, so while the user drags, the rescale waits
    // until 100 ms have passed without a resize.
    ICO_State.ICO_Current = Tag;
    Timer_ICO->start();
}

void TForm_ICO::Timer_ICOTimer()
{
    // The timer is a repeating one and is stopped by hand, so each start gives one tick.
    Timer_ICO->stop();
    if (Timer_ICO->interval() == Interval_Startup) {
        for (int q = 1; q <= ICO_Quantities; ++q)
            if (Is_Open(q))
                Window_Of(q)->Rescale(Window_Of(q)->width());
        // Set back after the loop: resizes caused by the loop are still ignored under the start-up
        // interval, and later ones by the user are handled again.
        Timer_ICO->setInterval(Interval_Resize);
    } else if (ICO_State.ICO_Current > 0) {
        Timer_ICO->setInterval(Interval_Resize);
        if (TForm_ICO *w = Window_Of(ICO_State.ICO_Current))
            w->Rescale(w->width());
    } else {
        // With no current quantity the timer is armed once more with the start-up interval, so its
        // next tick rescales all open windows.
        Timer_ICO->setInterval(Interval_Startup);
        Timer_ICO->start();
    }
}

void TForm_ICO::closeEvent(QCloseEvent *event)
{
    TForm_Base::closeEvent(event);
    // When the program ends, the toolkit closes every window after the main one: those windows
    // stay open in the settings for the next start.
    const bool program_ending = Form_Orvix && !Form_Orvix->isVisible();
    // ICO_Close deletes the stored place, so it must not run for a close that was refused, nor for
    // the template, which has no keys.
    if (event->isAccepted() && Tag > 0 && !program_ending)
        ICO_Close(Tag);
}

// ---- Opening ------------------------------------------------------------------------------------

void ICO_Show(int q)
{
    if (!Valid(q))
        return;
    // ICO_Open takes no argument and reads the quantity from here. For a window that is already
    // open nothing else happens.
    ICO_State.ICO_Current = q;
    if (!Is_Open(q))
        ICO_Open();
}

void ICO_Create()
{
    const int q = ICO_State.ICO_Current;
    if (!Valid(q) || Is_Open(q))
        return;
    // One window per quantity for the whole run: made the first time (and placed before it shows),
    // shown again later.
    TForm_ICO *w = Window_Of(q);
    if (!w) {
        w = Window_Make(q);
        Frame_Place(w, First_Place(w));
        w->Frame_Check_Pending = true;
    }
    ICO_State.ICO_Open_Flags[q] = true;
    ICO_Trace_Record &trace = ICO_State.ICO_Trace[q];
    // The scale comes from the design height of the picture, not from the window's present size. A
    // reopened window starts with an empty trace.
    trace.Scale = ICO_Trace_Scale_For(q, ICO_Design_Image_Size().height(), Settings.ICO_AutoFormat_On);
    ICO_Trace_Clear(trace);
    w->show();
    // Needed when the frame is already known after show() and no further move or resize event
    // would bring the check.
    w->Frame_Check();
}

void ICO_Open()
{
    // Returns without effect for an open window, and the lines below then just renew its texts,
    // colours and fonts. ICO_Places_Restore relies on the same path to open a window it has
    // already made and placed.
    ICO_Create();
    const int q = ICO_State.ICO_Current;
    TForm_ICO *w = Window_Of(q);
    if (!w || !ICO_State.ICO_Open_Flags[q])
        return;
    ICO_State.ICO_Any_Open = true;
    w->setWindowTitle(ICO_Caption_Text(q));
    const QColor colour = Quantity_Colour(q, w);
    Font_Colour(w->Panel_ICO_Dig, colour);
    Font_Colour(w->Panel_ICO_Dim, colour);
    // Has to be set before Rescale, whose font fitting measures this text.
    w->Panel_ICO_Dim->setText(ICO_Unit_Text(q));
    w->Panel_ICO_Dig->setText(ICO_Value_Text(q));
    // Fonts fitted to the sample and the unit at the window's present width.
    w->Rescale(w->width());
}

void ICO_Set_Trace_Scales()
{
    // Covers closed quantities too, so their records match the present ICO_AutoFormat_On setting.
    // It has to be called after that setting changes, since the scale is otherwise computed only
    // when a window is created or shown again.
    const int image_height = ICO_Design_Image_Size().height();
    for (int q = 1; q <= ICO_Quantities; ++q) {
        ICO_Trace_Record &trace = ICO_State.ICO_Trace[q];
        trace.Scale = ICO_Trace_Scale_For(q, image_height, Settings.ICO_AutoFormat_On);
        // Points drawn at the old scale would not match the new one: the trace starts again.
        ICO_Trace_Clear(trace);
        Trace_Show(q);
    }
}

// ---- Texts and values ---------------------------------------------------------------------------

void ICO_Captions_Set(int q, const QString &title, const QString &unit)
{
    TForm_ICO *w = Window_Of(q);
    if (!w || !ICO_State.ICO_Open_Flags[q])
        return;
    w->setWindowTitle(title);
    // The font is not fitted again here: a longer or shorter unit keeps the size last fitted until
    // the next Rescale.
    w->Panel_ICO_Dim->setText(unit);
}

QString ICO_Caption_Text(int q)
{
    // Related quantities share a title, such as the three pressures or the two trims; the unit
    // line from ICO_Unit_Text tells them apart.
    const QString obd_correction = QLatin1String("OBD ") + LNG_Menu_Text_Or_Key("Correction");
    switch (q) {
    case 1:
    case 2:
    case 3: return LNG_Menu_Text_Or_Key("Label_GEN_Pressure");
    case 4:
    case 5:
    case 6: return LNG_Menu_Text_Or_Key("Label_GEN_Temp");
    case 7: return LNG_Menu_Text_Or_Key("Label_GEN_RPM");
    case 8: return LNG_Menu_Text_Or_Key("Label_GEN_PETROL");
    case 9: return LNG_Menu_Text_Or_Key("Label_GEN_GAS");
    case 10: return obd_correction + QLatin1Char(' ') + LNG_Menu_Text_Or_Key("OBD_Factor_IR");
    case 11: return obd_correction + QLatin1Char(' ') + LNG_Menu_Text_Or_Key("OBD_Factor_PW");
    case 12:
    case 13: return obd_correction;
    case 14: return LNG_Menu_Text_Or_Key("Label_GEN_Power");
    case 15:
        switch (Lambda_Percent_Type()) {
        case 4: return QLatin1String("OBD ") + Config_Object.Liambda_Type;
        case 5: return LNG_Menu_Text_Or_Key("CLB_Manual_Correction");
        default: return LNG_Menu_Text_Or_Key("Label_GEN_Liambda");
        }
    case 16: return LNG_Menu_Text_Or_Key("Value_Injectors");
    case 17: return LNG_Menu_Text_Or_Key("Instability_IR");
    case 18:
    case 19: return LNG_Menu_Text_Or_Key("Form_CNP");
    default: return QString();
    }
}

QString ICO_Unit_Text(int q)
{
    // Most lines name the quantity as well as its unit, joined by this separator, because the
    // window title may be common to several quantities.
    const QString sep = QStringLiteral(", ");
    const QString degrees = QStringLiteral(", \u00B0C");
    switch (q) {
    case 1: return LNG_Text_Or_Key("Label_GEN_PressureVap") + sep + LNG_Text_Or_Key("Dim_Bar_Long");
    case 2: return LNG_Text_Or_Key("Label_GEN_PressureCollector") + sep + LNG_Text_Or_Key("Dim_Bar_Long");
    case 3: return LNG_Text_Or_Key("Label_GEN_PressureDifferent") + sep + LNG_Text_Or_Key("Dim_Bar_Long");
    case 4: return LNG_Text_Or_Key("Label_GEN_TempVap") + degrees;
    case 5: return LNG_Text_Or_Key("Label_GEN_TempGas") + degrees;
    case 6: return LNG_Text_Or_Key("Label_GEN_TempInside") + degrees;
    case 7: return LNG_Text_Or_Key("Dim_RPM_Short");
    case 8:
    case 9: return LNG_Text_Or_Key("Dim_MS_Short");
    case 10:
    case 11: return QStringLiteral("%");
    case 12: return LNG_Text_Or_Key("OBD_Short_Trim") + QStringLiteral(", %");
    case 13: return LNG_Text_Or_Key("OBD_Long_Trim") + QStringLiteral(", %");
    case 14: return LNG_Text_Or_Key("Label_GEN_Voltage") + sep + LNG_Text_Or_Key("Dim_Volt_Long");
    case 15:
        switch (Lambda_Percent_Type()) {
        case 4: return QLatin1String("OBD ") + Config_Object.Liambda_Type + QStringLiteral(", %");
        case 5: return LNG_Text_Or_Key("CLB_Manual_Correction") + QStringLiteral(", %");
        default: return LNG_Text_Or_Key("Label_GEN_Liambda") + sep + LNG_Text_Or_Key("Dim_Volt_Long");
        }
    case 16: return LNG_Text_Or_Key("Value_Injectors") + QStringLiteral(", %");
    case 17: return LNG_Text_Or_Key("Instability_IR");
    case 18: return LNG_Text_Or_Key("Label_CNP_Hours");
    case 19: return LNG_Text_Or_Key("Label_CNP_KM");
    default: return QString();
    }
}

QString ICO_Value_Text(int q)
{
    // The OBD factors and trims arrive as finished texts and are shown unchanged; ICO_Trace_Value
    // has to turn the same texts back into numbers.
    const OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    switch (q) {
    case 1: return DATA_Text_Hundredths(Live.Live_Press_Vap);
    case 2: return DATA_Text_Hundredths(Live.Live_Press_Coll);
    case 3: return DATA_Text_Hundredths(Live.Live_Press_Diff);
    case 4: return DATA_Text_Tenths(Live.Live_Temp[1]);
    case 5: return DATA_Text_Tenths(Live.Live_Temp[2]);
    case 6: return DATA_Text_Tenths(Live.Live_Temp[3]);
    case 7: return QString::number(Live.Live_RPM);
    case 8: return DATA_Text_Ms_From_Us(Live.Live_Petrol_Avg20.Mean);
    case 9: return DATA_Text_Ms_From_Us(Live.Live_Gas_Avg20.Mean);
    case 10: return obd.IdleRun_Factor;
    case 11: return obd.Power_Factor;
    case 12: return obd.Short_Trim;
    case 13: return obd.Long_Trim;
    case 14: return DATA_Text_Hundredths(Live.Live_Power);
    case 15:
        // Clamped before the cast to eight bits, where 300 would otherwise wrap round to 44.
        if (Lambda_Percent_Type())
            return DATA_Text_Signed_Percent(quint8(std::clamp(Live.Live_Lambda_Percent, 0, 255)));
        return DATA_Text_Hundredths(Live.Live_Lambda);
    case 16: return QString::number(Load_Gauge_Value());
    case 17: return QString::number(Live.Live_Work_Mode == 4 ? Gauges.Spread_Gas : Gauges.Spread_Petrol);
    case 18: return Consumption_Text(Config_Editor_Data.CNP_Per_Hour);
    case 19: return Consumption_Text(Config_Editor_Data.CNP_Per_Distance);
    default: return QString();
    }
}

// The integer counterpart of ICO_Value_Text for the trace. A quantity added to one switch needs a
// case in the other, and its trace scale must suit the unit returned here.
std::int32_t ICO_Trace_Value(int q)
{
    const OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    switch (q) {
    case 1: return Live.Live_Press_Vap;
    case 2: return Live.Live_Press_Coll;
    case 3: return Live.Live_Press_Diff;
    case 4: return Live.Live_Temp[1];
    case 5: return Live.Live_Temp[2];
    case 6: return Live.Live_Temp[3];
    case 7: return Live.Live_RPM;
    case 8: return Live.Live_Petrol_Avg20.Mean;
    case 9: return Live.Live_Gas_Avg20.Mean;
    case 10: return Percent_Trace(obd.IdleRun_Factor);
    case 11: return Percent_Trace(obd.Power_Factor);
    // Trims can be negative, so they are shifted up by 100 percent: -12.5 becomes -1250 + 10000 =
    // 8750, and a trim of zero lies at 10000.
    case 12: return Percent_Trace(obd.Short_Trim) + 10000;
    case 13: return Percent_Trace(obd.Long_Trim) + 10000;
    case 14: return Live.Live_Power;
    case 15: return Live.Live_Lambda;
    case 16: return Load_Gauge_Value();
    case 17: return Live.Live_Work_Mode == 4 ? Gauges.Spread_Gas : Gauges.Spread_Petrol;
    case 18: return Config_Editor_Data.CNP_Per_Hour;
    case 19: return Config_Editor_Data.CNP_Per_Distance;
    default: return 0;
    }
}

// ---- Refresh ------------------------------------------------------------------------------------

void ICO_Draw(int q)
{
    TForm_ICO *w = Window_Of(q);
    if (!w)
        return;
    const QString text = ICO_Value_Text(q);
    // An unchanged text is not set again, which spares needless work on every refresh.
    if (w->Panel_ICO_Dig->text() != text)
        w->Panel_ICO_Dig->setText(text);
    ICO_Trace_Record &trace = ICO_State.ICO_Trace[q];
    // The trace moves on with each call even when the reading stands still, so its speed is that
    // of the calls. The step comes first, so that the new value goes into the new position.
    ICO_Trace_Advance(trace);
    ICO_Trace_Put(trace, ICO_Trace_Value(q), ICO_Design_Image_Size().height() - 4);
    Trace_Show(q);
}

void ICO_Update_All()
{
    // Spares the loop while nothing is open; ICO_Open and ICO_Close keep this flag in step with
    // the open flags.
    if (!ICO_State.ICO_Any_Open)
        return;
    for (int q = 1; q <= ICO_Quantities; ++q)
        if (Is_Open(q))
            ICO_Draw(q);
}

// ---- Places -------------------------------------------------------------------------------------

// Settings keys "Form_ICO_Flag_" + q ... of every open window, into the held settings file.
void Main_Window_Implementation::ICO_Places_Save()
{
    for (int q = 1; q <= ICO_Quantities; ++q) {
        // Closed windows are passed over and not written as false, because ICO_Close has already
        // removed their keys.
        if (!Is_Open(q))
            continue;
        const TForm_ICO *w = Window_Of(q);
        PRM_Set_Text(Key("Form_ICO_Flag_", q), Bool_To_Text(true));
        // The frame's corner (the client's size): restored as the frame's corner.
        PRM_Set_Text(Key("Form_ICO_Top_", q), QString::number(w->frameGeometry().top()));
        PRM_Set_Text(Key("Form_ICO_Left_", q), QString::number(w->frameGeometry().left()));
        PRM_Set_Text(Key("Form_ICO_Width_", q), QString::number(w->width()));
        PRM_Set_Text(Key("Form_ICO_Height_", q), QString::number(w->height()));
    }
}

void ICO_Places_Restore()
{
    // A store of its own keeps this load apart from settings another routine may hold. If the file
    // cannot be loaded, no window opens and the timer is left as it was.
    PRM_Own_Store store;
    if (!PRM_Load(Settings_File))
        return;
    // Must come before the first window shows: it makes resizeEvent ignore the resizes of the
    // restore, which the template's timer then settles in one pass.
    if (Form_ICO)
        Form_ICO->Timer_ICO->setInterval(Interval_Startup);
    for (int q = 1; q <= ICO_Quantities; ++q) {
        if (PRM_Get_Boolean(Key("Form_ICO_Flag_", q)) != true)
            continue;
        // Placed before it shows, as the frame was left (the frame's corner, the client's size),
        // also when a window manager has not drawn the frame yet.
        TForm_ICO *w = Window_Of(q);
        const bool made = !w;
        if (made)
            w = Window_Make(q);
        // Starts from a default place so that each missing key falls back on its own: with only
        // the left stored, top, width and height stay as they are here.
        QRect place(made ? First_Place(w) : w->frameGeometry().topLeft(), w->size());
        if (const auto top = PRM_Get_Integer(Key(Place_Keys[0], q)))
            place.moveTop(*top);
        if (const auto left = PRM_Get_Integer(Key(Place_Keys[1], q)))
            place.moveLeft(*left);
        if (const auto width = PRM_Get_Integer(Key(Place_Keys[2], q)))
            place.setWidth(*width);
        if (const auto height = PRM_Get_Integer(Key(Place_Keys[3], q)))
            place.setHeight(*height);
        // The place mixes the frame's corner with the client's size, so the last argument passes
        // on what the frame adds to the client area.
        place = ICO_Place_Check(place, Screen_Areas(), Work_Area_For(w), Frame_Size_Of(w) - w->size());
        Frame_Place(w, place.topLeft());
        ICO_State.ICO_Current = q;
        ICO_Open();
        // Comes after ICO_Open, which rescales the window to the width it had before; the stored
        // size is fitted by the timer's pass 500 ms later.
        w->resize(place.size());
    }
    PRM_Free();
    ICO_State.ICO_Current = 0;
    if (Form_ICO)
        Form_ICO->Timer_ICO->start();
}

void ICO_Close(int q)
{
    if (!Valid(q))
        return;
    ICO_State.ICO_Open_Flags[q] = false;
    ICO_State.ICO_Any_Open = false;
    // The flag for the whole set is worked out anew, so it turns false when the last open window
    // closes. The window object itself is kept for the next opening.
    for (int k = 1; k <= ICO_Quantities; ++k)
        ICO_State.ICO_Any_Open = ICO_State.ICO_Any_Open || Is_Open(k);
    // The keys go at once, in a store of its own: a file another routine holds is left alone.
    PRM_Own_Store store;
    PRM_Load_Or_New(Settings_File);
    for (const char *stem : Window_Keys)
        PRM_Delete(Key(stem, q));
    // A failed save gives just a warning: the window stays closed for this run.
    if (!PRM_Save(Settings_File))
        qWarning("The closed floating window could not be removed from %s: %s", qPrintable(Settings_File),
                 qPrintable(PRM_Error));
}

// Every open window minimised / back to normal (around a skin switch).
void Main_Window_Implementation::ICO_Minimise_All()
{
    // The open flags are left alone, so ICO_Restore_All later finds the same windows again.
    for (int q = 1; q <= ICO_Quantities; ++q)
        if (Is_Open(q))
            Window_Of(q)->showMinimized();
}

void Main_Window_Implementation::ICO_Restore_All()
{
    for (int q = 1; q <= ICO_Quantities; ++q)
        if (Is_Open(q))
            Window_Of(q)->showNormal();
}

void ICO_Colors_Apply()
{
    // The quantities with a colour item, and the two OBD trims in black; the others keep theirs.
    for (int q = 1; q <= 15; ++q) {
        if (!Is_Open(q))
            continue;
        TForm_ICO *w = Window_Of(q);
        // Unlike Quantity_Colour, this does not handle the ICO_Colour_ constants, so apart from 12
        // and 13 each quantity up to 15 must have a real item of the colour scheme.
        const QColor colour = q == 12 || q == 13 ? QColor(Qt::black) : TColor_To_QColor(Color_Get(Color_Item_Id(ICO_Quantity(q).Colour_Item)));
        Font_Colour(w->Panel_ICO_Dig, colour);
        Font_Colour(w->Panel_ICO_Dim, colour);
        // The trace takes its colour from the value label just changed, so it is redrawn after
        // both labels.
        Trace_Show(q);
    }
}

// Brings the floating windows back to the state before any was opened, while the template lives
// on. The stored places in the settings file are not touched.
void ICO_Reset()
{
    for (int q = 1; q <= ICO_Quantities; ++q)
        delete ICO_State.ICO_Windows[q].data();
    ICO_State = ICO_State_Record{};
    if (Form_ICO) {
        // A tick still pending from the old windows is dropped, and the normal interval is put
        // back so that resizes of windows opened later are not ignored.
        Form_ICO->Timer_ICO->stop();
        Form_ICO->Timer_ICO->setInterval(Interval_Resize);
    }
}
