#pragma once
// The controls of the calibration's pages on the main window: the calibration diagram (page 0, on
// Panel_CLB), the RPM x injection-time table (page 2, on Panel_TAB), the diagram view of the
// correction factors (page 9 of the configuration, on Panel_CFG_Fac) and the auto-calibration bar
// (on Panel_GEN_ACB). The main window holds those panels; each page object holds its controls as
// typed members named as the controls (objectName = the same name, also the caption key) and
// lives on its panel, so it goes with the window.
//
// The accessors never answer null: without a main window, or on a window made without these pages,
// they answer a blank page whose controls are all null, so a routine that tests a control before it
// touches it works as before.

#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TForm_Orvix;
class TSpinEditFloat;

// Page 0: the calibration diagram with its tool bar.
class CLB_Page_Controls : public QObject
{
    Q_OBJECT
public:
    CLB_Page_Controls() = default; // blank
    explicit CLB_Page_Controls(TForm_Orvix &f); // on f.Panel_CLB, at design geometry

    QLabel *Image_CLB = nullptr;
    QFrame *Panel_CLB_Tools = nullptr;
    QPushButton *Button_CLB_Transmit = nullptr, *Button_CLB_Receive = nullptr;
    QPushButton *Button_CLB_ClearPetMap = nullptr, *Button_CLB_ClearGasMap = nullptr;
    QPushButton *Button_CLB_CountMap = nullptr, *Button_CLB_Sound = nullptr, *Button_CLB_DIC = nullptr;
    QLabel *Label_CLB_ClearMAP = nullptr, *Label_CLB_DIC_On_Off = nullptr;
    QLabel *Image_CLB_DIC_Gas_Cnt = nullptr, *Image_CLB_DIC_Pet_Cnt = nullptr;
    QProgressBar *sGauge_CLB_DIC_Gas_Cnt = nullptr, *sGauge_CLB_DIC_Pet_Cnt = nullptr;
    QCheckBox *CheckBox_CLB_IdleRun = nullptr, *CheckBox_CLB_AltDiagram = nullptr;
    QLabel *Label_CLB_IdleRun = nullptr, *Label_CLB_AltDiagram = nullptr;
    QLabel *Label_CLB_X_Down = nullptr, *Label_CLB_Y_Left = nullptr, *Label_CLB_Y_Right = nullptr;
    QLabel *Label_CLB_Diagram_Data = nullptr;
    QLineEdit *Edit_CLB_Key = nullptr;
    QCheckBox *CheckBox_CLB_Grid = nullptr, *CheckBox_CLB_Cartogram = nullptr;
    QCheckBox *CheckBox_CLB_Min_Petrol = nullptr, *CheckBox_CLB_Max_RPM = nullptr;
    QLabel *Label_CLB_Grid = nullptr, *Label_CLB_Cartogram = nullptr;
    QLabel *Label_CLB_Min_Petrol = nullptr, *Label_CLB_Max_RPM = nullptr;
    QLabel *Label_CLB_Min_Petrol_Data = nullptr, *Label_CLB_Max_RPM_Data = nullptr;
};

// Page 2: the RPM x injection-time table's panel and its control bar.
class TAB_RPM_Controls : public QObject
{
    Q_OBJECT
public:
    TAB_RPM_Controls() = default; // blank
    explicit TAB_RPM_Controls(TForm_Orvix &f); // on f.Panel_TAB

    QFrame *Panel_TAB_RPM = nullptr, *Panel_TAB_Control = nullptr;
    QPushButton *Button_TAB_RPM_Transmit = nullptr, *Button_TAB_RPM_Receive = nullptr;
    QPushButton *Button_TAB_RPM_Clear = nullptr;
    QLabel *Label_TAB_RPM_Cols = nullptr, *Label_TAB_RPM_Rows = nullptr, *Label_TAB_RPM_Range = nullptr;
    TSpinEditFloat *EditFloat_TAB_RPM_Cols = nullptr, *EditFloat_TAB_RPM_Rows = nullptr;
    QLineEdit *Edit_TAB_RPM_Range = nullptr;
};

// Page 9 of the configuration: the correction factors as curves, with the view switches beside.
class FAC_Diagram_Controls : public QObject
{
    Q_OBJECT
public:
    FAC_Diagram_Controls() = default; // blank
    explicit FAC_Diagram_Controls(TForm_Orvix &f); // on f.Panel_CFG_Fac

    QLabel *Image_FAC = nullptr;
    QLineEdit *Edit_FAC_Key = nullptr;
    QFrame *Panel_CFG_Fac_Diagram = nullptr, *Panel_CFG_Fac_Diagram_Data = nullptr;
    QPushButton *Button_CFG_Fac_Default = nullptr;
    QCheckBox *CheckBox_CFG_Fac_Diagram = nullptr, *CheckBox_CFG_Fac_DD_Grid = nullptr;
    QCheckBox *CheckBox_CFG_Fac_DD_Support = nullptr, *CheckBox_CFG_Fac_DD_DiffPress = nullptr;
    QLabel *Label_CFG_Fac_DD_DiffPress = nullptr;
};

// The auto-calibration bar above the page bar.
class ACB_Bar_Controls : public QObject
{
    Q_OBJECT
public:
    ACB_Bar_Controls() = default; // blank
    explicit ACB_Bar_Controls(TForm_Orvix &f); // on f.Panel_GEN_ACB

    QLabel *Label_ACB_Type = nullptr, *Label_ACB_Default = nullptr, *Label_ACB_Load = nullptr;
    QLabel *Label_ACB_Message = nullptr;
    QComboBox *ComboBox_ACB_Type = nullptr;
    QPushButton *Button_ACB_Begin = nullptr;
    QCheckBox *CheckBox_ACB_Default = nullptr, *CheckBox_ACB_Load = nullptr;
    QProgressBar *Gauge_ACB_Indic = nullptr;
    QFrame *Panel_ACB_Error = nullptr;
};

// The pages of the main window now open (Form_Orvix); a blank page when there is none.
CLB_Page_Controls &CLB_Diagram_Page();
TAB_RPM_Controls &TAB_RPM_Page();
FAC_Diagram_Controls &FAC_Diagram_Page();
ACB_Bar_Controls &ACB_Bar();
