#pragma once

// The injection-type detection window. Inject_Detect_Model is its behaviour without widgets: the
// highlight that runs while the controller detects, the detected type lit at the result and the
// count-down after which the window closes; TForm_Inject_Detect shows it and talks to the link.

#include "core/settings.h"
#include "core_ui/form_base.h"

#include <array>

class QFrame;
class QLabel;
class QTimer;

enum class Inject_Type { Sequential = 1, Group = 2, Mono = 3 };

enum class Detect_Panel_Colour { Face, Yellow, Red, Lime };

class Inject_Detect_Model
{
public:
    bool Running = false;             // Inject_Detect_Running: the link animates the window
    int Highlight = -1;               // -1 after activation, then 0 .. 3
    int Countdown = 0;                // 3 .. 0 after the result
    bool Timer_On = false;
    int Timer_Interval = 1000;        // ms; 500 for the last half second before closing
    bool Countdown_Visible = false;
    bool Waiting_Visible = true;      // the spinner and the three panels
    std::array<Detect_Panel_Colour, 3> Panels{}; // sequential, group, mono

    // Activation: everything back to the start, then the detection runs.
    void Activate();
    // One reply while running: the highlight moves on (all yellow first, then 1, 2, 3, 1 ... red);
    // while the count-down runs nothing moves.
    void Animate();
    // The detection ended with this type: its panel is lit and the count-down starts.
    void Result(Inject_Type type);
    // The timer fired; true when the window is to close.
    bool Timer_Tick();
    void Close();
};

// injection-type detection; closing it makes the next activation of the main window read the controller's
// parameters again (Inject_Detect_Closed).
class TForm_Inject_Detect : public TForm_Base
{
public:
    explicit TForm_Inject_Detect(QWidget *parent = nullptr);

    Inject_Detect_Model Model;
    bool Opened_From_Button = false;
    int Spinner_Index = -1;

    QLabel *Image_Wait_Inject_Detect = nullptr;
    QFrame *Panel_WID_Sequent = nullptr, *Panel_WID_NoSequent = nullptr, *Panel_WID_Mono = nullptr;
    QLabel *Label_WID_Sequent = nullptr, *Label_WID_NoSequent = nullptr, *Label_WID_Mono = nullptr;
    QLabel *Label_Wait_Inject_Detect = nullptr, *Label_Inject_Detect = nullptr;
    QTimer *Timer_Inject_Detect = nullptr;

    void FormActivate();
    void Inject_Detect_Animate();
    // The result as the configuration page's radio buttons show it after the parameters were read back.
    void Inject_Detect_Result();
    // The detection button of page 4: down shows the window, up closes it.
    static void Button_Click(bool down);
    void Show_Model();
    void Timer_Inject_DetectTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool deactivated_ = false;
};
extern TForm_Inject_Detect *Form_Inject_Detect;
