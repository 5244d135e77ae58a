#pragma once
// The gas consumption window: how and when the driver's switch and the DIN display show the
// consumption (parameter 181 and its companions), the live consumption per hour and per 100 km,
// previews of the switch and the DIN display as the car shows them, and the count-down of the
// tank level shown after switching to gas. Created once at start-up, shown and hidden.

#include "config/cnp_model.h"
#include "core/settings.h"
#include "core_ui/form_base.h"

#include <QString>

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TSpinEditFloat;

// What the window keeps besides its controls.
struct CNP_Window_State
{
    bool CNP_Form_Open = false;  // the window is showing
    bool CNP_Filling = false;    // the controls are being filled: their handlers store nothing
    int CNP_Running_Segment = 0; // the DIN preview's running outer segment (0: none lit yet)
    QString CNP_Show_Level_Text_1, CNP_Show_Level_Text_2; // the count-down label's two texts
    CNP_RC_Geometry RC;          // layouts of the two previews, made when the window is shown
    CNP_DIN_Geometry DIN;
    QString CNP_DIN_Text;        // what the DIN preview shows
};

class TForm_CNP : public TForm_Base
{
public:
    explicit TForm_CNP(QWidget *parent = nullptr);
    // Clears the global reference when it is this window, so nothing reaches a destroyed window.
    ~TForm_CNP() override;

    CNP_Window_State State;

    QFrame *Panel_CNP = nullptr;
    QCheckBox *CheckBox_CNP_On = nullptr;
    QLabel *Label_CNP_On = nullptr;
    QGroupBox *GroupBox_CNP_Show_Mode = nullptr;
    QRadioButton *RadioButton_CNP_Hours = nullptr;
    QRadioButton *RadioButton_CNP_Km = nullptr;
    QLabel *Label_CNP_Hours = nullptr;
    QLabel *Label_CNP_KM = nullptr;
    QLabel *Label_CNP_Hours_Data = nullptr;
    QLabel *Label_CNP_KM_Data = nullptr;
    QLabel *Label_CNP_RPM = nullptr;
    QLabel *Label_CNP_Liters = nullptr;
    QLabel *Label_CNP_Timer = nullptr;
    QLabel *Label_CNP_ShowLevel = nullptr;
    TSpinEditFloat *SpinEditFloat_CNP_RPM = nullptr;
    TSpinEditFloat *SpinEditFloat_CNP_Liters = nullptr;
    TSpinEditFloat *SpinEditFloat_CNP_Timer = nullptr;
    TSpinEditFloat *SpinEditFloat_CNP_ShowLevel = nullptr;
    QPushButton *Button_CNP_Set = nullptr;
    QGroupBox *GroupBox_CNP_Show_ON = nullptr;
    QCheckBox *CheckBox_CNP_RC = nullptr;
    QLabel *Label_CNP_RC = nullptr;
    QCheckBox *CheckBox_CNP_DIN = nullptr;
    QLabel *Label_CNP_DIN = nullptr;
    QLabel *Image_RC = nullptr;
    QLabel *Image_DIN = nullptr;
    QFrame *Panel_CNP_Show_Level = nullptr;
    QLabel *Label_CNP_Show_Level = nullptr;
    QProgressBar *Gauge_CNP_Show_Level = nullptr;
    // Counts tenths of a second in its "Tag" (Timer_Tag).
    QTimer *Timer_CNP_Show_Level = nullptr;
    int Timer_Tag = 0;

    // Window events.
    void FormActivate();
    void FormShow();
    void FormClose();

    // Handlers.
    void CheckBox_CNP_OnClick();
    void CheckBox_CNP_RCClick();
    void CheckBox_CNP_DINClick();
    void RadioButton_CNP_Click();
    void SpinEditFloat_CNP_Change();
    void Button_CNP_SetClick();
    void Image_RCClick();
    void Label_CNP_Hours_DataMouseDown();
    void Label_CNP_KM_DataMouseDown();
    void Timer_CNP_Show_LevelTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Label_CNP_RPM_Enable();
};
extern TForm_CNP *Form_CNP;

// ---- Routines of the window ------------------------------------------------------------------------
// Shows the window centred on the main window (the level group's consumption button).
void CNP_Show();
// The controls from Config_Object, nothing stored back or sent.
void CNP_Form_Fill();
// true: the options view (check boxes of the switch and the DIN display); false: the count-down.
void CNP_Show_Level_Mode(bool options);
// The geometry of both previews from their pictures' sizes.
void CNP_RC_Layout();
void CNP_DIN_Layout();
// The switch with its seven lamps in these colours: red, green 1..5, yellow.
void CNP_RC_Draw(const std::array<TColor, CNP_Lamps> &colours);
// The lamps as the switch of the interactive view shows them now.
void CNP_Preview_Lamps();
// The DIN preview from State.CNP_DIN_Text.
void CNP_DIN_Draw();
