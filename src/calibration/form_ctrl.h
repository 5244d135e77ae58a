#pragma once
// "Direct injection control": the values command 60 carries, fixed gas and petrol times or gas as a
// percentage of the petrol time plus a gas offset.

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

struct CTRL_Controls
{
    QLabel *Label_CTRL_Gas = nullptr, *Label_CTRL_Pet = nullptr;
    QSpinBox *UpDown_CTRL_Gas = nullptr, *UpDown_CTRL_Pet = nullptr;
    QSpinBox *UpDown_CTRL_Gas_Step = nullptr, *UpDown_CTRL_Pet_Step = nullptr;
    QLabel *Label_CTRL_Gas_Step = nullptr, *Label_CTRL_Pet_Step = nullptr;
    QCheckBox *CheckBox_CTRL_PerCent = nullptr;
    QLabel *Label_CTRL_PerCent = nullptr, *Label_CTRL_Gas_Offset = nullptr;
    QSpinBox *UpDown_CTRL_PerCent = nullptr, *UpDown_CTRL_Gas_Offset = nullptr;
    QLabel *Label_CTRL_Pet_Percent = nullptr, *Label_CTRL_Pet_Percent_100 = nullptr;
    QPushButton *Button_WorkMode = nullptr;
};

void Create_CTRL_Controls(QWidget &window, CTRL_Controls &c);
// Shown: open flag, offset increment 50, the values from the controls, the percent box applied, "Send".
void CTRL_Show(CTRL_Controls &c);
void CTRL_Close(CTRL_Controls &c);
// The percent box: percent mode on or off and the controls of each mode enabled.
void CTRL_Percent_Mode_Apply(CTRL_Controls &c);
// "Send": work flag off, action 25 queued.
void CTRL_Send();
// The two percent labels for the smoothed petrol time.
void CTRL_Percent_Show(CTRL_Controls &c);
