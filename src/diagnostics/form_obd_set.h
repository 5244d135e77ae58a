#pragma once
// The OBD settings window: the controller's OBD correction settings (Config_Object, sent as
// parameters 174, 176, 178 and 85) and the program's own OBD page settings (Settings, acting on
// the page at once). Gated by the firmware: the factor mode from level 75, the trim inversion from
// level 76 without the module, the vacuum threshold from level 80 dated 2016.11.16.

#include "core_ui/form_base.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TSpinEditFloat;

class TForm_OBD_SET : public TForm_Base
{
public:
    explicit TForm_OBD_SET(QWidget *parent = nullptr);

    QGroupBox *GroupBox_OBD_SET_Factors = nullptr;
    QRadioButton *RadioButton_OBD_Short_ON = nullptr, *RadioButton_OBD_Long_ON = nullptr,
                 *RadioButton_OBD_Short_Long_ON = nullptr;
    QLabel *Label_OBD_Short_ON = nullptr, *Label_OBD_Long_ON = nullptr, *Label_OBD_Short_Long_ON = nullptr;
    QLabel *Label_OBD_Invert = nullptr;
    QCheckBox *CheckBox_OBD_Invert_Short_ON = nullptr, *CheckBox_OBD_Invert_Long_ON = nullptr;
    QLabel *Label_OBD_Invert_Short_ON = nullptr, *Label_OBD_Invert_Long_ON = nullptr;
    TSpinEditFloat *UpDown_OBD_Range = nullptr, *UpDown_OBD_Sensitivity = nullptr, *UpDown_OBD_Idle_Run = nullptr,
                   *UpDown_OBD_Vacuum = nullptr;
    QLabel *Label_OBD_Range = nullptr, *Label_OBD_Sensitivity = nullptr, *Label_OBD_Idle_Run = nullptr,
           *Label_OBD_Vacuum = nullptr;
    QGroupBox *GroupBox_OBD_SET_Mode = nullptr;
    QRadioButton *RadioButton_OBD_Mode_Adaptive = nullptr, *RadioButton_OBD_Mode_Separated = nullptr;
    QLabel *Label_OBD_Mode_Adaptive = nullptr, *Label_OBD_Mode_Separated = nullptr;
    QCheckBox *CheckBox_OBD_Mode_Factor_IR = nullptr, *CheckBox_OBD_Mode_Factor_PW = nullptr;
    QLabel *Label_OBD_Mode_Factor_IR = nullptr, *Label_OBD_Mode_Factor_PW = nullptr;

    QGroupBox *GroupBox_OBD_SET_Data = nullptr;
    QLabel *Label_OBD_Max_Types = nullptr, *Label_OBD_SET_FobtSize = nullptr, *Label_OBD_Data_Percent = nullptr;
    TSpinEditFloat *UpDown_OBD_Max_Types = nullptr, *UpDown_OBD_SET_FobtSize = nullptr;
    QSlider *TrackBar_OBD_Data_Percent = nullptr;
    QGroupBox *GroupBox_OBD_SET_Complex = nullptr;
    QCheckBox *CheckBox_OBD_SET_Complex_Loop = nullptr;
    QLabel *Label_OBD_SET_Complex_Loop = nullptr;
    QFrame *Panel_OBD_SET_Complex = nullptr;
    QComboBox *ComboBox_OBD_SET_Complex = nullptr;
    QGroupBox *GroupBox_OBD_SET_File = nullptr;
    QCheckBox *CheckBox_OBD_SET_Write_Always = nullptr;
    QLabel *Label_OBD_SET_Write_Always = nullptr;
    QPushButton *Button_OBD_Detals = nullptr;

    // OBD_Set_Shown: the controller handlers act only while it is set.
    bool Set_Shown = false;

    // Fills every control and applies the firmware gates.
    void Form_Fill();
    void Texts_Apply();

    // Handlers.
    void Trim_Source_Click();
    void Invert_Short_Click();
    void Invert_Long_Click();
    void Range_Change();
    void Sensitivity_Change();
    void Idle_Run_Change();
    void Vacuum_Change();
    void Mode_Click();
    void Factor_Click();
    void Max_Types_Change();
    void Font_Size_Change();
    void Data_Percent_Change(int value);
    void Write_Always_Click();
    void Complex_Loop_Click();
    void Complex_Choose(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Invert_Enable();
    bool Filling = false;
};
extern TForm_OBD_SET *Form_OBD_SET;
