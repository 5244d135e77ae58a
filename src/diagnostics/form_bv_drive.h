#pragma once

// The acceleration timer for test drives. Drive_Test_Model is its whole behaviour without widgets
// (the four edits, the two modes, the speed calibration, the run started and stopped by the engine
// speed of each status reply); TForm_Bv_Drive shows the model and hands it the user's changes.

#include "core/settings.h"
#include "core_ui/form_base.h"

#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QFrame;

// Panel colours (Windows colour values 0x00BBGGRR).
constexpr TColor Drive_Panel_Ready = 0x80FFFF;    // light yellow: waiting for the start speed
constexpr TColor Drive_Panel_Running = 0x01FE9F;  // light green: the run is timed
constexpr TColor Drive_Panel_Stopped = 0x8C8CFF;  // light red: the run ended (or calibrated)

struct Drive_Edit
{
    int Value = 0, Min = 0, Max = 0, Step = 1;
};

class Drive_Test_Model
{
public:
    Drive_Test_Model();

    // ---- The edits (each setter runs the edit's change handler when the value changes) ----------
    Drive_Edit Speed_From{60, 20, 200, 1}, Speed_To{100, 20, 200, 1};
    Drive_Edit RPM_From{2000, 800, 8000, 100}, RPM_To{4000, 800, 8000, 100};
    void Set_Speed_From(int value);
    void Set_Speed_To(int value);
    void Set_RPM_From(int value);
    void Set_RPM_To(int value);

    // ---- Mode and calibration ---------------------------------------------------------------------
    bool Speed_Mode = false;        // RPM mode at design
    bool Calibrated = false;        // speed mode: "Set" pressed once this run of the program
    int Set_RPM = 0, Set_Speed = 0; // captured by "Set"
    // Enabling as Drive_Mode_Apply leaves it.
    bool Speed_From_Enabled = false, Speed_To_Enabled = false, RPM_Edits_Enabled = true;
    bool Set_Enabled = false, Time_Enabled = true;

    // ---- The run -----------------------------------------------------------------------------------
    bool Active = false;            // the window is active: replies are fed to it
    bool Armed = true;
    bool Timer_On = false;          // the 100 ms timer that counts tenths
    int Counter = 0;                // tenths of a second
    int RPM_Shown = 0;              // Label_Drive_RPM_Current
    std::optional<TColor> Panel_Colour;   // none: the window's own colour
    std::optional<TColor> Time_Colour;
    QString Time_Text = QStringLiteral("0.0");

    void Activate();                // armed and active; the enabling of the mode
    void Close();                   // inactive, timer off
    void Mode_Click(bool speed_mode);
    void Set_Click();               // speed-mode calibration at the speed of the "from" edit
    void Timer_Tick();              // one tenth of a second
    void Update(int rpm);           // one status reply
    void Mode_Apply();

private:
    void Set(Drive_Edit &edit, int value, void (Drive_Test_Model::*handler)());
    void Speed_From_Change();
    void Speed_To_Change();
    void RPM_From_Change();
    void RPM_To_Change();
};

// test drive
class TForm_Bv_Drive : public TForm_Base
{
public:
    explicit TForm_Bv_Drive(QWidget *parent = nullptr);

    Drive_Test_Model Model;

    QFrame *Panel_Bv_Drive = nullptr;
    QRadioButton *RadioButton_Drive_Speed = nullptr, *RadioButton_Drive_RPM = nullptr;
    QLabel *Label_Drive_Speed = nullptr, *Label_Drive_RPM = nullptr;
    QLabel *Label_Drive_From = nullptr, *Label_Drive_To = nullptr;
    QSpinBox *SpinEdit_Drive_Speed_From = nullptr, *SpinEdit_Drive_Speed_To = nullptr;
    QSpinBox *SpinEdit_Drive_RPM_From = nullptr, *SpinEdit_Drive_RPM_To = nullptr;
    QPushButton *Button_Drive_Set = nullptr;
    QLabel *Label_Drive_Set_Right = nullptr, *Label_Drive_Set_Up1 = nullptr, *Label_Drive_Set_Up2 = nullptr;
    QFrame *Panel_Drive_Time = nullptr;
    QLabel *Label_Drive_Time = nullptr, *Label_Drive_Current_Time = nullptr;
    QLabel *Label_Drive_RPM_Current = nullptr;
    QTimer *Timer_Bv_Drive = nullptr;

    void FormActivate();
    void Timer_Bv_DriveTimer(); // one tenth of a second
    // Drive_Test_Update: one status reply (Live_RPM) while the window is active.
    void Drive_Test_Update();
    // The model onto the controls.
    void Show_Model();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Edit_Changed(QSpinBox *edit);
};
extern TForm_Bv_Drive *Form_Bv_Drive;
