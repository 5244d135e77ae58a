#pragma once
// The injector adjustment window's and its settings window's controls, and the per-cylinder
// panels built on Panel_ADJ when the window is shown. The run behind them is calibration/adj_run.h.

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

struct ADJ_Cylinder_Panel
{
    QLabel *Number_Petrol = nullptr, *Number_Gas = nullptr;
    QWidget *Petrol_Panel = nullptr, *Gas_Panel = nullptr, *Factor_Panel = nullptr;
    QLabel *Petrol = nullptr, *Gas = nullptr, *Factor = nullptr;
    QProgressBar *Pressure = nullptr; // 5-pixel gauge along the petrol panel's bottom
    QSpinBox *UpDown = nullptr;       // 80..120 %
    QPushButton *Clear = nullptr;     // "C"
};

struct ADJ_Form_Controls
{
    QLabel *Label_ADJ_Script_Mode = nullptr;
    QComboBox *ComboBox_ADJ_Script = nullptr;
    QPushButton *Button_ADJ_Setting = nullptr, *Button_ADJ_StartStop = nullptr;
    QLabel *Label_ADJ_Prompt = nullptr;
    QProgressBar *Gauge_ADJ_Process = nullptr;
    QLabel *Label_ACB_Test_Petrol = nullptr, *Label_ACB_Test_Gas = nullptr, *Label_ACB_Test_Inject_Factor = nullptr;
    QWidget *Panel_ADJ = nullptr;
    QPushButton *Button_ACB_Test_Clear = nullptr, *Button_ACB_Test_Receiv = nullptr, *Button_ACB_Test_Transmitt = nullptr;
    QCheckBox *CheckBox_ADJ_Stand_Loop = nullptr;
    QLabel *Label_ADJ_Stand_Loop = nullptr;
    QPushButton *Button_ADJ_Injector_Loop = nullptr;
    QPushButton *Button_ADJ_Valve_ON = nullptr, *Button_ADJ_Valve_OFF = nullptr;
    std::array<ADJ_Cylinder_Panel, 9> Cylinders{}; // [1..8]
    int Panel_Count = 0;                           // cylinder panels built
    int Fitted_Mode = -1, Fitted_Count = -1;       // what the value fonts were fitted for
    std::array<int, 3> Value_Points{};             // the fitted sizes of the petrol, gas and factor rows
};

struct ADJ_Set_Controls
{
    QComboBox *ComboBox_ADJ_Script = nullptr;
    QLabel *Label_ADJ_Pause = nullptr, *Label_ADJ_Stabil = nullptr, *Label_ADJ_Compar = nullptr,
           *Label_ADJ_Period = nullptr, *Label_ADJ_Time = nullptr;
    QSpinBox *UpDown_ADJ_Pause = nullptr, *UpDown_ADJ_Stabil = nullptr, *UpDown_ADJ_Compar = nullptr,
             *UpDown_ADJ_Period = nullptr, *UpDown_ADJ_Time = nullptr;
    QPushButton *Button_ADJ_Default = nullptr, *Button_ADJ_Load = nullptr, *Button_ADJ_Save = nullptr,
                *Button_ADJ_Show = nullptr;
};

// The controls of the windows and their handlers; each window paints the run's state
// (calibration/adj_run.h) whenever the run tells of a change.
void Create_ADJ_Form_Controls(QWidget &window, ADJ_Form_Controls &c);
void Create_ADJ_Set_Controls(QWidget &window, ADJ_Set_Controls &c);

// The adjustment window shown and closed, the settings window shown.
void ADJ_Window_Show(QWidget &window, ADJ_Form_Controls &c);
void ADJ_Window_Close();
void ADJ_Set_Window_Show(QWidget &window, ADJ_Set_Controls &c);
