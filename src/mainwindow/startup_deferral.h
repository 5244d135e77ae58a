#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Drawings that the main window's building and the start's timers would make again and again (the
// calibration diagram, the interactive view's design and pictures) wait while the program starts,
// until the main window is exposed; then they run once each, in the order asked for, just before
// the window paints its first picture, so that picture is the content. Work for what the start does
// not show at all (the other windows, the pages of another page button) waits a step longer: it
// runs from the event loop once that picture is painted. Outside the program's start (tests, a
// window built without Program_Main) nothing waits.
class Startup_Deferral : public QObject
{
    Q_OBJECT

public:
    static Startup_Deferral &Instance();

    // From here on work waits, until the main window given to Watch is exposed.
    void Begin();
    // The first expose of `main_window` ends the first wait: the drawings run before the expose
    // paints the window, then a zero-time call runs the work off the screen. Without a window the
    // wait ends at once.
    void Watch(QWidget *main_window);
    // Drawings are waiting for the first paint.
    bool Waiting() const { return waiting_; }
    // Work for what is not on the screen is waiting for the paint that shows the content.
    bool Offscreen_Waiting() const { return offscreen_waiting_; }
    // Ends the wait at once and runs what waited (also when the window never shows): the drawings,
    // then the paint of what they drew, then the work off the screen.
    void Release();

signals:
    // The main window is about to paint its first picture at the size it has now: what follows
    // the window's size (the scale of its pages) is made first, so that the drawings after it are
    // made once, at that size.
    void Size_Due();
    // The main window is about to paint its first picture; the drawings it shows are made now.
    void First_Paint_Due();
    // The main window's content is painted; what is not on the screen builds now.
    void Content_Painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Startup_Deferral() = default;
    void Watch_Window();
    // Runs the drawings that wait (once).
    void Screen_Work_Run();

    // How long the shown main window may stay unexposed before what waits is built all the same:
    // a window that cannot come on the screen (minimised, not mapped) after Shown_Wait_Limit_ms, a
    // window on its way there (its expose late on a busy display) after Exposed_Wait_Limit_ms.
    static constexpr int Shown_Wait_Limit_ms = 400;
    static constexpr int Exposed_Wait_Limit_ms = 5000;
    void Fallback_Arm(int waited_ms);

    bool waiting_ = false;
    bool offscreen_waiting_ = false;
    bool release_posted_ = false;
    bool fallback_armed_ = false;
    int round_ = 0;
    QPointer<QWidget> main_;
    QPointer<QWindow> window_;
};

// True while the program starts and the drawings of its main window's first paint are not made.
inline bool Startup_Waiting()
{
    return Startup_Deferral::Instance().Waiting();
}

// True while the program starts and the main window's content is not painted yet: work for what
// is not on the screen waits.
inline bool Startup_Offscreen_Waiting()
{
    return Startup_Deferral::Instance().Offscreen_Waiting();
}

// While the program starts, `draw` runs once just before the main window's first paint instead of
// now (`pending` holds that it is asked for; more requests before then come to one run) and the call
// returns true; otherwise it returns false and the caller draws at once.
bool Startup_Draw_Later(bool &pending, void (*draw)());

// The same for work whose result is not on the screen at the start (a window not open, a page not
// shown): while the program starts it runs once after the paint that shows the main window's
// content, in the order asked for, and the call returns true; otherwise it returns false and the
// caller builds at once.
bool Startup_Build_Later(bool &pending, void (*build)());

// Before the first window: the application's style hands out the arrow of a menu bar's or tool
// bar's overflow button (a picture file of the toolkit's, whose reading loads every image plug-in)
// as an icon that reads the picture when it is first drawn; everything else is the style's own.
void Startup_Style_Install();

// With ORVIX_STARTUP_TRACE set in the environment, one line on the error output per step of the
// start: the wall time since the process began, the processor time used so far, and `what`.
// Without it the call costs one test of a flag.
void Startup_Trace(const char *what);
