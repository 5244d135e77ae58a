#pragma once
// The auto-calibration settings window's controls: the group editor, the six step buttons, the
// lambda pair, the step times and the Load and Save buttons.

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

struct ACB_Set_Controls
{
    QGroupBox *GroupBox_ACB_SCR = nullptr;
    QLabel *Label_ACB_SCR = nullptr;
    QSpinBox *UpDown_ACB_SCR_Inject = nullptr;
    QLabel *Label_ACB_SCR_Add = nullptr, *Label_ACB_SCR_Clear = nullptr;
    QPushButton *Button_ACB_SCR_Plius = nullptr, *Button_ACB_SCR_Symbol = nullptr;
    QPushButton *Button_ACB_SCR_Clear_All = nullptr, *Button_ACB_SCR_Clear_Symbol = nullptr;
    QPushButton *Button_ACB_SCR_Default = nullptr;
    std::array<QLabel *, 7> Label_ACB_SCR_Step{};        // [1..6]
    std::array<QPushButton *, 7> Button_ACB_SCR_Step{};  // [1..6]
    QGroupBox *GroupBox_ACB_Lambda = nullptr;
    QRadioButton *RadioButton_ACB_Lambda_Normal = nullptr, *RadioButton_ACB_Lambda_Off = nullptr;
    QGroupBox *GroupBox_ACB_Settings = nullptr;
    QLabel *Label_ACB_Pause = nullptr, *Label_ACB_Stabil_Time = nullptr, *Label_ACB_Compar_Range = nullptr;
    QSpinBox *UpDown_ACB_Pause = nullptr, *UpDown_ACB_Stabil_Time = nullptr, *UpDown_ACB_Compar_Range = nullptr;
    QPushButton *Button_ACB_Load = nullptr, *Button_ACB_Save = nullptr, *Button_ACB_Default = nullptr;
    QPushButton *Button_ACB_Calibration = nullptr, *Button_ACB_DC = nullptr, *Button_ACB_Direct = nullptr;
    int Step_Selected = 1;
    bool Created = false; // set on the first show, never cleared
};

// Builds the controls on the window and connects them.
void Create_ACB_Set_Controls(QWidget &window, ACB_Set_Controls &c);
// What the window does when shown: the stored group text, the check, step 1 selected, the lambda pair.
void ACB_Set_Show(ACB_Set_Controls &c);
// The group editor check after an edit.
void ACB_Set_Script_Check(ACB_Set_Controls &c);
// Step n selected (its button's state enables the three time editors).
void ACB_Set_Step_Select(ACB_Set_Controls &c, int n);
// The group editor and its step buttons (enabled: those of the steps the group text has).
void ACB_Set_Editor_Enable(ACB_Set_Controls &c, bool on);
// The service-mode buttons ("Calibration", "DC", "Direct injection control").
void ACB_Set_Service_Buttons_Show(ACB_Set_Controls &c, bool on);
