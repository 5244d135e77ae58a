#pragma once

// The gas-level sensor group of the sensors page (GroupBox_CFG_Gas_Level_Sensor): the type box,
// the five threshold bars with their voltage edits, the seven lamps, the voltage marker and its
// scale, the option panel and the panel of the SOFTWARE type, and the group's buttons. The group
// object holds every control as a typed member named as the control; its objectName is the same
// name and its caption key. It lives on the group box of the sensors page, so it goes with the
// page. The page builder connects its controls to the editor's handlers
// (config/gls_group_connect.h).

#include <QObject>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TSpinEditFloat;

class GLS_Group_Controls : public QObject
{
    Q_OBJECT
public:
    // Creates the group's controls inside group (GroupBox_CFG_Gas_Level_Sensor of the sensors page,
    // 300 x 220 once built).
    explicit GLS_Group_Controls(QGroupBox *group);

    QComboBox *ComboBox_CFG_GLS_Type = nullptr;
    // Threshold bars 1..5 (vertical, 0..1023 from the top) and the voltage each one stands for.
    QSlider *TrackBar_CFG_GLS_Pos1 = nullptr, *TrackBar_CFG_GLS_Pos2 = nullptr, *TrackBar_CFG_GLS_Pos3 = nullptr;
    QSlider *TrackBar_CFG_GLS_Pos4 = nullptr, *TrackBar_CFG_GLS_Pos5 = nullptr;
    QLineEdit *Edit_CFG_GLS_Pos1 = nullptr, *Edit_CFG_GLS_Pos2 = nullptr, *Edit_CFG_GLS_Pos3 = nullptr;
    QLineEdit *Edit_CFG_GLS_Pos4 = nullptr, *Edit_CFG_GLS_Pos5 = nullptr;
    // The scale beside the bars and the marker of the current reading.
    QLabel *Label_CFG_GLS_Level_Min = nullptr, *Label_CFG_GLS_Level_Half = nullptr, *Label_CFG_GLS_Level_Max = nullptr;
    QLabel *Image_CFG_GLS_CurrVolt = nullptr;
    // The seven lamps.
    QLabel *Image_CFG_GLS_Led_Red = nullptr, *Image_CFG_GLS_Led_Yellow = nullptr;
    QLabel *Image_CFG_GLS_Led_Green1 = nullptr, *Image_CFG_GLS_Led_Green2 = nullptr, *Image_CFG_GLS_Led_Green3 = nullptr;
    QLabel *Image_CFG_GLS_Led_Green4 = nullptr, *Image_CFG_GLS_Led_Green5 = nullptr;
    // The sensor voltage now.
    QLabel *Label_CFG_GLS_CurrFon = nullptr, *Label_CFG_GLS_CurrVolt = nullptr;
    QLineEdit *Edit_CFG_GLS_CurrVolt = nullptr;
    // Options (every type but SOFTWARE).
    QFrame *Panel_CFG_GLS_Option = nullptr;
    QCheckBox *CheckBox_CFG_GLS_Invert_On = nullptr, *CheckBox_CFG_GLS_Low_On = nullptr;
    QCheckBox *CheckBox_CFG_GLS_Sound_On = nullptr, *CheckBox_CFG_GLS_DIN_On = nullptr;
    QLabel *Label_CFG_GLS_Invert = nullptr, *Label_CFG_GLS_Low = nullptr;
    QLabel *Label_CFG_GLS_Sound = nullptr, *Label_CFG_GLS_DIN = nullptr;
    // The SOFTWARE type: measured time, reference time of a full tank.
    QFrame *Panel_CFG_GLS_SoftWare = nullptr;
    QLabel *Label_CFG_GLS_SW_Curr = nullptr, *Label_CFG_GLS_SW_Stand = nullptr;
    TSpinEditFloat *EditFloat_CFG_GLS_SW_Stand = nullptr;
    QPushButton *Button_CFG_GLS_SW_Clear = nullptr, *Button_CFG_GLS_SW_Stand = nullptr;
    // The mode of the SOFTWARE type (its label lies over the button), the calibration window and
    // the consumption window.
    QPushButton *Button_CFG_GLS_SW_Mode = nullptr, *Button_CFG_GLS_Set = nullptr, *Button_CFG_GLS_CNP = nullptr;
    QLabel *Label_CFG_GLS_SW_Mode = nullptr;

    // Bar, voltage edit and lamp of threshold n (1..5); nullptr outside.
    QSlider *GLS_Bar(int n) const;
    QLineEdit *GLS_Bar_Edit(int n) const;
    // The seven lamps in the order red, green 1..5, yellow.
    std::array<QLabel *, 7> GLS_Lamps() const;
};

// The level-sensor group of the pages of the main window now open (Form_Orvix); nullptr when there is
// none or its pages were made without the group.
GLS_Group_Controls *GLS_Group_Page();
