/*
 * Shows the start-up picture and the seasonal greeting as borderless windows over the main window
 * and times their coming and going. Logo_Load loads the picture and shows the splash; its show
 * event sizes and centres it and starts one timer that drives first the fade, then the hold. Its
 * close event gives the main window's panel back, may arm the greeting and asks for the Bluetooth
 * check. NY_Arm starts the greeting's timer, whose first tick shows the picture and whose second
 * closes it. The two flags in Splash keep the closing steps and the greeting from running twice.
 */
#include "mainwindow/form_logo.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "mainwindow/design_geometry.h"
#include "core/msg.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/sound_alerts.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

#if QT_CONFIG(xcb) && defined(ORVIX_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

Splash_State_Class Splash;
TForm_Logo *Form_Logo = nullptr;
TForm_NY *Form_NY = nullptr;

namespace {

// Pictures larger than this on either side are refused (a private label's file is not ours).
constexpr int Picture_Side_Limit = 8192;

// The size a picture of a private label is shown at: its own, or the settings where above 0.
QSize Private_Size(QSize own, int width, int height)
{
    // The size settings count only in a private-label build. Each side is replaced on its own, so
    // a width of 600 with a height of 0 turns a 500 x 250 picture into 600 x 250.
    if (!Private_Label_Build())
        return own;
    return QSize(width > 0 ? width : own.width(), height > 0 ? height : own.height());
}

// The main window's place and size: its frame while it shows; before that the place the settings
// give it (the work area when it opens maximised).
QRect Main_Window_Frame()
{
    if (Form_Orvix && Form_Orvix->isVisible())
        return Form_Orvix->frameGeometry();
    if (Settings.Full_Screen)
        return Main_Work_Area();
    // A stored size of 0 or less falls back to 816 x 598, side by side, so there is a usable area
    // to centre on before the main window shows.
    const QSize size(Settings.Position_Width > 0 ? Settings.Position_Width : 816,
                     Settings.Position_Height > 0 ? Settings.Position_Height : 598);
    return QRect(QPoint(Settings.Position_Left, Settings.Position_Top), size);
}

void Root_Panel_Show(bool visible)
{
    if (Form_Orvix && Form_Orvix->Panel_Orvix)
        Form_Orvix->Panel_Orvix->setVisible(visible);
}

// A borderless picture window: a panel filling the window with the picture stretched over it.
void Picture_Window_Build(QWidget *window, QFrame *&panel, QLabel *&image, const char *panel_name,
                          const char *image_name, QSize design)
{
    window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->resize(design);
    panel = new QFrame(window);
    panel->setObjectName(QLatin1String(panel_name));
    panel->setGeometry(QRect(QPoint(0, 0), design));
    image = new QLabel(panel);
    image->setObjectName(QLatin1String(image_name));
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignCenter);
    image->setGeometry(panel->rect());
}

void Picture_Window_Size(QWidget *window, QFrame *panel, QLabel *image, QSize size)
{
    window->resize(size);
    panel->setGeometry(QRect(QPoint(0, 0), size));
    image->setGeometry(panel->rect());
}

void Picture_Window_Set(QWidget *window, QFrame *panel, QLabel *image, QImage &held, const QImage &picture,
                        QSize size)
{
    // The picture is kept even when it is null, because the callers test the held copy to decide
    // whether to show the window. A null picture clears the label and leaves the window's size
    // alone.
    held = picture;
    image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    if (!picture.isNull() && size.width() > 0 && size.height() > 0)
        Picture_Window_Size(window, panel, image, size);
}

} // namespace

// ---- Pure routines -------------------------------------------------------------------------------

QSize Logo_Fit_Size(QSize picture, QSize main_window)
{
    const qint64 w = picture.width(), h = picture.height();
    const qint64 mw = main_window.width(), mh = main_window.height();
    if (w <= 0 || h <= 0 || mw <= 0 || mh <= 0)
        return picture;
    // A 1000 x 400 picture on an 800 x 600 window becomes 800 x 320. A 1000 x 2000 one becomes 800
    // x 1600 and stays taller than the window, since the height is not looked at after the width
    // was fitted.
    if (w > mw)
        return QSize(int(mw), int(h * mw / w));
    if (h > mh)
        return QSize(int(mh * w / h), int(mh));
    return picture;
}

QSize NY_Fit_Size(QSize picture, QSize main_window)
{
    const qint64 mw = main_window.width(), mh = main_window.height();
    if (picture.width() <= 0 || picture.height() <= 0 || mw <= 0 || mh <= 0)
        return picture;
    // The second test works on the result of the first: 1000 x 2000 on 800 x 600 becomes 800 x
    // 1600 and then 300 x 600.
    QSize size = picture;
    if (size.width() > mw)
        size = QSize(int(mw), int(qint64(size.height()) * mw / size.width()));
    if (size.height() > mh && size.height() > 0)
        size = QSize(int(mh * size.width() / size.height()), int(mh));
    return size;
}

bool NY_Period(const QDate &today)
{
    if (!today.isValid())
        return false;
    return (today.month() == 12 && today.day() >= 20) || (today.month() == 1 && today.day() <= 14);
}

QPoint Centred_On(const QRect &area, QSize size)
{
    // A size larger than the area gives a negative offset, so the overhang is split between both
    // sides: 900 wide on an 800 wide area starts 50 to the left of it.
    return QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

int Logo_Blend_Step(int blend, bool &done)
{
    // From 0 the value climbs in twos to 254, and the next step jumps to 255 and reports the end.
    // That makes 128 steps, about 1.3 seconds at 10 ms each.
    done = blend >= 253;
    return done ? 255 : blend + 2;
}

QString Logo_File()
{
    if (!Private_Label_Build())
        return Stock_Logo_Resource;
    return Program_File_Path(Program_Dir, Program_Name + QStringLiteral("_logo.jpg"), true);
}

QString NY_File()
{
    if (!Private_Label_Build())
        return Stock_NY_Resource;
    return Program_File_Path(Program_Dir, Program_Name + QStringLiteral("_NY.jpg"), true);
}

QImage Splash_Picture_Load(const QString &path)
{
    QFile file;
    if (File_Open_Regular(path, file) != File_Read_Result::Read)
        return QImage();
    QImageReader reader(&file);
    // The size comes from the picture's header, so an oversized picture is refused before its
    // pixels are decoded. Some formats cannot tell their size in advance, which is why the limits
    // are tested again on the decoded image.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > Picture_Side_Limit || size.height() > Picture_Side_Limit))
        return QImage();
    QImage picture;
    if (!reader.read(&picture) || picture.width() <= 0 || picture.height() <= 0
        || picture.width() > Picture_Side_Limit || picture.height() > Picture_Side_Limit)
        return QImage();
    return picture;
}

bool Window_Opacity_Supported()
{
    const QString platform = QGuiApplication::platformName();
#if QT_CONFIG(xcb) && defined(ORVIX_HAVE_XCB)
    if (platform == QLatin1String("xcb")) {
        // Opacity shows only under a compositing manager, which owns the selection _NET_WM_CM_S<n>.
        const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()),
                                  nullptr);
        if (!atom)
            return false;
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        // Both replies are allocated by xcb and belong to the caller. The owner is read before the
        // replies are freed; a null reply counts as no compositing manager, and freeing null does
        // nothing.
        const bool composited = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
        return composited;
    }
#endif
    // Elsewhere the answer is no, and FormShow then shows the splash opaque at once instead of
    // fading it.
    return platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

// ---- Splash --------------------------------------------------------------------------------------

TForm_Logo::TForm_Logo(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Logo"), QString(), QStringLiteral("Splash"), parent)
{
    Picture_Window_Build(this, Panel_Logo, Image_Logo, "Panel_Logo", "Image_Logo", QSize(500, 250));
    setWindowTitle(Fixed_Caption);
    Timer_Logo = new QTimer(this);
    Timer_Logo->setObjectName(QStringLiteral("Timer_Logo"));
    Timer_Logo->setInterval(10);
    // The hold is one second: a coarse timer may end it some tens of milliseconds late.
    Timer_Logo->setTimerType(Qt::PreciseTimer);
    connect(Timer_Logo, &QTimer::timeout, this, &TForm_Logo::Timer_LogoTimer);
}

void TForm_Logo::Picture_Set(const QImage &picture, QSize panel)
{
    Picture_Window_Set(this, Panel_Logo, Image_Logo, Picture, picture, panel);
}

void TForm_Logo::Blend_Set(int blend)
{
    Logo_Blend = std::clamp(blend, 0, 255);
    setWindowOpacity(Logo_Blend / 255.0);
}

void TForm_Logo::FormShow()
{
    // The fit comes before the move because centring uses the window's final size. The timer's
    // interval doubles as the phase: 10 ms means fading, 1000 ms means holding. Logo_ON chooses
    // here only between fading in and standing opaque from the start; both ways end with the
    // one-second hold.
    Splash.Splash_Showing = true;
    Root_Panel_Show(false);
    Logo_Fit();
    move(Centred_On(Main_Window_Frame(), size()));
    if (Settings.Logo_ON && Window_Opacity_Supported()) {
        Blend_Set(0);
        Timer_Logo->start(10);
    } else {
        Blend_Set(255);
        Timer_Logo->start(1000);
    }
}

void TForm_Logo::Timer_LogoTimer()
{
    // An interval of exactly 1000 marks the hold, so the fade must never run at that interval.
    // Closing goes through closeEvent to FormClose, which stops the timer.
    if (Timer_Logo->interval() == 1000) {
        close();
        return;
    }
    bool done = false;
    Blend_Set(Logo_Blend_Step(Logo_Blend, done));
    if (done)
        Timer_Logo->start(1000);
}

void TForm_Logo::FormClose()
{
    // A close event can also reach a window that is not showing. The flag lets the steps below run
    // once for each showing.
    if (!Splash.Splash_Showing)
        return;
    Splash.Splash_Showing = false;
    Timer_Logo->stop();
    Root_Panel_Show(true);
    // Without the welcome sound nothing has armed the greeting yet.
    if (!Settings.Sound_ON || !Sound.Sound_Enabled[Sound_Welcome_Event])
        NY_Arm(200);
    // The port search starts now; not once the main window is closing.
    if (Main_Shown)
        MSG_Show(MSG_Kinds::Bluetooth_Check, QString(), clBlue);
}

void TForm_Logo::showEvent(QShowEvent *event)
{
    FormShow();
    TForm_Base::showEvent(event);
}

void TForm_Logo::closeEvent(QCloseEvent *event)
{
    FormClose();
    TForm_Base::closeEvent(event);
}

// ---- Greeting ------------------------------------------------------------------------------------

TForm_NY::TForm_NY(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_NY"), QString(), QStringLiteral("Happy New Year"), parent)
{
    Picture_Window_Build(this, Panel_NY, Image_NY, "Panel_NY", "Image_NY", QSize(800, 300));
    setWindowTitle(Fixed_Caption);
    Timer_NY = new QTimer(this);
    Timer_NY->setObjectName(QStringLiteral("Timer_NY"));
    Timer_NY->setInterval(3000);
    connect(Timer_NY, &QTimer::timeout, this, &TForm_NY::Timer_NYTimer);
}

void TForm_NY::Picture_Set(const QImage &picture, QSize panel)
{
    Picture_Window_Set(this, Panel_NY, Image_NY, Picture, picture, panel);
}

void TForm_NY::Timer_NYTimer()
{
    // The same timer serves both ticks, told apart by NY_Started. The flag is set before the
    // picture is loaded, so a greeting without a picture also counts as given; it plays its sound
    // and the timer stays stopped.
    Timer_NY->stop();
    if (Splash.NY_Started) {
        close();
        return;
    }
    Splash.NY_Started = true;
    // NY_Arm left its own delay in the interval, for instance 200 ms; the showing time has to be
    // put back before the timer starts again.
    Timer_NY->setInterval(3000);
    const QImage picture = Splash_Picture_Load(NY_File());
    Picture_Set(picture, Private_Size(picture.size(), Settings.NY_Width, Settings.NY_Height));
    if (!Picture.isNull()) {
        const QRect main = Main_Window_Frame();
        Picture_Window_Size(this, Panel_NY, Image_NY, NY_Fit_Size(size(), main.size()));
        move(Centred_On(main, size()));
        Timer_NY->start();
        show();
    }
    if (Settings.Sound_ON)
        Sound_New_Year();
}

// ---- Routines ------------------------------------------------------------------------------------

void Logo_Load()
{
    if (!Form_Logo)
        return;
    const QImage picture = Splash_Picture_Load(Logo_File());
    // With a null picture the size passed here may be empty; Picture_Window_Set ignores it.
    // Showing the window runs FormShow through the show event.
    Form_Logo->Picture_Set(picture, Private_Size(picture.size(), Settings.Logo_Width, Settings.Logo_Height));
    if (!Form_Logo->Picture.isNull())
        Form_Logo->show();
}

void Logo_Fit()
{
    if (!Form_Logo)
        return;
    // The fit starts from the window's present size, not the picture's. Repeated fits can
    // therefore only shrink the splash; it does not grow back when the main window gets larger.
    Picture_Window_Size(Form_Logo, Form_Logo->Panel_Logo, Form_Logo->Image_Logo,
                        Logo_Fit_Size(Form_Logo->size(), Main_Window_Frame().size()));
}

void Splash_Fit()
{
    if (!Splash.Splash_Showing || !Form_Logo)
        return;
    Logo_Fit();
    Form_Logo->move(Centred_On(Main_Window_Frame(), Form_Logo->size()));
}

void NY_Arm(int ms, const QDate &today)
{
    if (!Form_NY)
        return;
    // Once the greeting has started, its interval is left alone so that the three seconds are not
    // changed. Before that, arming again restarts the wait with the new delay.
    if (!Splash.NY_Started) {
        Form_NY->Timer_NY->setInterval(ms);
        if (NY_Period(today))
            Form_NY->Timer_NY->start();
    }
    if (!Settings.NY_On)
        Form_NY->Timer_NY->stop();
}
