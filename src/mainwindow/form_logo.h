#pragma once
// The start-up splash and the seasonal greeting.
//
// At the end of start-up the splash (TForm_Logo) fades in over the main window, holds for a second
// and closes; closing it asks the message window for the Bluetooth check message, which starts the
// port search. While it shows, the main window's root panel is hidden. Around the turn of the year
// (20 December to 14 January) the greeting (TForm_NY) shows for three seconds with the "New_Year"
// sound, at most once per run.
//
// The pictures are files of the program folder named after the program: Program_Name + "_logo.jpg"
// and Program_Name + "_NY.jpg". The stock build carries its own (drawn by tools/make-splash-art at
// build time); a private-label build uses those named after its own executable, sized by the
// settings Logo_Width / Logo_Height and NY_Width / NY_Height where they are above 0. Without its
// picture the splash is not shown (the main window's first showing then starts the port search)
// and the greeting plays its sound only.
//
// User-interface thread only.

#include "core_ui/form_base.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QTimer;

// ---- State ---------------------------------------------------------------------------------------
struct Splash_State_Class
{
    bool Splash_Showing = false; // the splash is on screen
    bool NY_Started = false;     // the greeting has been shown in this run
};
extern Splash_State_Class Splash;

// ---- Pure routines -------------------------------------------------------------------------------
// The size of a picture fitted over the main window: wider than it, the width becomes the main
// window's and the height follows the picture's proportion (truncated); otherwise, taller than
// it, the height becomes the main window's and the width follows. Only one of the two is made.
QSize Logo_Fit_Size(QSize picture, QSize main_window);
// The greeting's fit: the width as above when wider, then, independently, the height when taller.
QSize NY_Fit_Size(QSize picture, QSize main_window);
// True from 20 December to 31 December and from 1 January to 14 January.
bool NY_Period(const QDate &today);
// The top-left corner that centres `size` on `area` (offsets truncated toward zero).
QPoint Centred_On(const QRect &area, QSize size);
// The next blend value of the fade and whether the fade is complete: below 253 it rises by 2,
// else it becomes 255 and the fade is done.
int Logo_Blend_Step(int blend, bool &done);

// The stock pictures, built into the program.
inline const QString Stock_Logo_Resource = QStringLiteral(":/orvix/splash/logo.jpg");
inline const QString Stock_NY_Resource = QStringLiteral(":/orvix/splash/NY.jpg");
// The picture files: the built-in ones of the stock program; a private label's own
// <Program_Name>_logo.jpg and _NY.jpg of the program folder (empty path when its name cannot
// name a file there).
QString Logo_File();
QString NY_File();
// Loads a picture (a file or a built-in one); a null image when it is missing, unreadable or
// unreasonably large.
QImage Splash_Picture_Load(const QString &path);
// True when the window system shows window opacity (a compositing manager runs).
bool Window_Opacity_Supported();

// ---- Windows -------------------------------------------------------------------------------------
class TForm_Logo : public TForm_Base
{
public:
    explicit TForm_Logo(QWidget *parent = nullptr);

    QFrame *Panel_Logo = nullptr; // 500 x 250 at design
    QLabel *Image_Logo = nullptr; // stretched over the panel
    QTimer *Timer_Logo = nullptr; // 10 ms while fading, 1000 ms while holding

    // The fade's blend value: 0 transparent .. 255 opaque.
    int Logo_Blend = 0;
    // The picture shown; null when none.
    QImage Picture;

    void Picture_Set(const QImage &picture, QSize panel);
    void Blend_Set(int blend);

    void FormShow();
    void FormClose();
    void Timer_LogoTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
extern TForm_Logo *Form_Logo;

class TForm_NY : public TForm_Base
{
public:
    explicit TForm_NY(QWidget *parent = nullptr);

    QFrame *Panel_NY = nullptr;   // 800 x 300 at design
    QLabel *Image_NY = nullptr;   // stretched over the panel
    QTimer *Timer_NY = nullptr;   // 3000 ms

    QImage Picture;

    void Picture_Set(const QImage &picture, QSize panel);
    void Timer_NYTimer();
};
extern TForm_NY *Form_NY;

// ---- Routines ------------------------------------------------------------------------------------
// The last start-up step's first part: the picture loaded and, when there is one, the splash shown.
void Logo_Load();
// The splash fitted over the main window (Logo_Fit_Size).
void Logo_Fit();
// While the splash shows: fitted and centred on the main window (the main window's resize).
void Splash_Fit();
// Arms the greeting to show after `ms`, unless it has been shown in this run or `today` lies
// outside the greeting period; the timer stays off while NY_On is off.
void NY_Arm(int ms, const QDate &today = QDate::currentDate());
