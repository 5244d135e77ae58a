#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Work that only shows on pages not yet on the screen (the interactive view's design and pictures,
// the drawings of the calibration pages) waits while the program starts, until the main window has
// painted once; then it runs, from the event loop, in the order it was asked for. Work for what the
// start does not show at all (the other windows, the pages of another page button) waits a step
// longer: what the first step drew is painted first, so the main window shows its content before
// the rest is built. Outside the program's start (tests, a window built without Program_Main)
// nothing waits.
class Startup_Deferral : public QObject
{
    Q_OBJECT

public:
    static Startup_Deferral &Instance();

    // From here on work waits, until the main window given to Watch has painted once.
    void Begin();
    // The first expose of `main_window` ends the wait: the expose paints the window, then a
    // zero-time call runs what waited. Without a window the wait ends at once.
    void Watch(QWidget *main_window);
    // Work is waiting for the first paint.
    bool Waiting() const { return waiting_; }
    // Work for what is not on the screen is waiting for the paint that shows the content.
    bool Offscreen_Waiting() const { return offscreen_waiting_; }
    // Ends the wait at once and runs what waited (also when the window never shows): what the
    // first paint waited for, then the paint of what it drew, then the work off the screen.
    void Release();

signals:
    // The main window has painted once; whatever waited builds now.
    void First_Painted();
    // The main window's content is painted; what is not on the screen builds now.
    void Content_Painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Startup_Deferral() = default;
    void Watch_Window();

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

// True while the program starts and its main window has not painted yet.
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

// While the program starts, `draw` runs once after the main window's first paint instead of now
// (`pending` holds that it is asked for; more requests before then come to one run) and the call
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
