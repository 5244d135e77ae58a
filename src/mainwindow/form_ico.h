#pragma once
// Floating indicator windows: any of nineteen live quantities in a small always-on-top window of
// its own, with the value in large digits, a trace of its last fifty values and its unit.
//
// `Form_ICO` is the template made once at start-up with the other windows; it is never shown, and
// its timer rescales every restored window one tick after start-up. Each quantity gets its own
// window the first time it is opened; closing hides it, the next opening shows the same window with
// an empty trace. Which windows are open, with place and size, is kept in the settings file.
// User-interface thread only.

#include "core_ui/form_base.h"
#include "mainwindow/ico_model.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QTimer;

class TForm_ICO : public TForm_Base
{
public:
    // tag: the quantity (1..19); 0 for the start-up template.
    explicit TForm_ICO(int tag = 0, QWidget *parent = nullptr);
    ~TForm_ICO() override;

    int Tag = 0;
    int Stored_Client_Width = ICO_Design_Client_Width;   // the width the content was last laid out for

    QFrame *Panel_ICO = nullptr;
    QLabel *Panel_ICO_Dig = nullptr;
    QFrame *Panel_ICO_OSC = nullptr;
    QLabel *Image_ICO = nullptr;
    QLabel *Panel_ICO_Dim = nullptr;
    QTimer *Timer_ICO = nullptr;

    // Lays the panels out for a content width (the height keeps the design proportions) and fits
    // both fonts to their panels; the client height follows the content. A hidden window (the
    // template, a window not shown yet) has its fonts fitted when it is shown.
    void Rescale(int client_width);

    void Timer_ICOTimer();
    // Set for a window placed beside the main window (not at a stored place), whose frame is
    // guessed before a window manager draws it: once it is drawn, a frame that sticks out of the
    // work area is moved onto it.
    bool Frame_Check_Pending = false;
    // Frame_Check_Pending's check, once the frame is drawn (at once when it is).
    void Frame_Check();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Both fonts fitted to their panels as they are laid out now.
    void Fonts_Fit();
    bool fonts_pending_ = false;
};
extern TForm_ICO *Form_ICO;

struct ICO_State_Record
{
    std::array<QPointer<TForm_ICO>, ICO_Quantities + 1> ICO_Windows{};   // [1..19]
    std::array<bool, ICO_Quantities + 1> ICO_Open_Flags{};
    std::array<ICO_Trace_Record, ICO_Quantities + 1> ICO_Trace{};
    bool ICO_Any_Open = false;
    int ICO_Current = 0;   // the quantity being handled, 0 none
};
extern ICO_State_Record ICO_State;

// Opens q's window unless it is open (a left click on an indicator).
void ICO_Show(int q);
// ICO_Create, then captions, fonts, colours and unit of the current quantity's window.
void ICO_Open();
// Makes (first time) or shows the current quantity's window with an empty trace; nothing when open.
void ICO_Create();
// Every trace scale from the design picture height (Settings.ICO_AutoFormat_On: 2 units fill it).
void ICO_Set_Trace_Scales();
// After every decoded status reply: draws every open window (also 10 and 11, which only the saved
// window list opens).
void ICO_Update_All();
void ICO_Draw(int q);
QString ICO_Value_Text(int q);
std::int32_t ICO_Trace_Value(int q);
QString ICO_Caption_Text(int q);
QString ICO_Unit_Text(int q);
// The quantity of the lambda indicator.
constexpr int ICO_Lambda_Quantity = 15;
// Title and unit of q's window, when it is open (the OBD page names the lambda source).
void ICO_Captions_Set(int q, const QString &title, const QString &unit);

// Reopens the windows whose flag is stored, at their stored places; rescaled one tick later.
void ICO_Places_Restore();
// The window of q was closed by the user: flag cleared, its keys removed from the settings file.
void ICO_Close(int q);
// Value and unit fonts of every open window in the colour of its quantity (colour-scheme step).
void ICO_Colors_Apply();
// Hides every window and forgets every trace (the program's end, and the tests).
void ICO_Reset();
