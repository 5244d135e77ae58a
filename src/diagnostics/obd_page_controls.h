#pragma once
// The controls of the OBD page (page 5). The main window holds the page's panel (Panel_OBD); the
// page object holds the controls on it as typed members named as the controls (objectName = the
// same name, also the caption key), lives on that panel and goes with it. It can be made on any
// panel, so the page is built and tried without a main window. The data rows are made at run time
// in Panel_OBD_Types (obd_page.h).

#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QWidget;

class OBD_Page_Controls : public QObject
{
public:
    // Makes the controls on `panel` at their design geometry (OBD_Page_Make in obd_page.h also
    // connects them to the page's routines).
    explicit OBD_Page_Controls(QWidget *panel);

    QWidget *Panel = nullptr; // the page's panel, which the owner of the page placed

    // The rows' panel, the command choice that lies over it while a row's command is being chosen,
    // and the file bar under it: open/close a recording, save the scan, the playback position and
    // the bus search in the same place.
    QFrame *Panel_OBD_Types = nullptr, *Panel_OBD_Commands = nullptr;
    QComboBox *ComboBox_OBD_Commands = nullptr;
    QFrame *Panel_OBD_File = nullptr;
    QPushButton *Button_OBD_File_Open = nullptr, *Button_OBD_File_Save = nullptr;
    QSlider *TrackBar_OBD_OSC = nullptr;
    QProgressBar *ProgressBar_OBD_Search = nullptr;

    // The control column: the decoded texts, the composite entries, the settings, the factors and
    // the trouble codes; over them the two switches and the link lines.
    QFrame *Panel_OBD_Control = nullptr;
    QLabel *Label_OBD_Info = nullptr;
    QComboBox *ComboBox_OBD_Composite = nullptr;
    QPushButton *Button_OBD_Setting = nullptr, *Button_OBD_Show_Composite = nullptr;
    QGroupBox *GroupBox_OBD_Factors = nullptr;
    QLabel *Label_OBD_Factors = nullptr;
    QPushButton *Button_OBD_Factors_Clear = nullptr;
    QProgressBar *sGauge_OBD_Factors_AVR_PW = nullptr, *sGauge_OBD_Factors_AVR_IR = nullptr;
    QGroupBox *GroupBox_OBD_Errors = nullptr;
    QLabel *Label_OBD_On = nullptr, *Label_OBD_Corr_On = nullptr;
    QCheckBox *CheckBox_OBD_On = nullptr, *CheckBox_OBD_Corr_On = nullptr;
    QLabel *Label_OBD_Connect_Driver = nullptr, *Label_OBD_Connect_Bus = nullptr;
    QPushButton *Button_OBD_Errors_Clear = nullptr, *Button_OBD_Errors_Read = nullptr,
                *Button_OBD_Errors_Detals = nullptr;

    // Places the controls in the panel's current design size (OBD_Page_Layout also fits the rows).
    void Layout();
};

// The page's controls (the newest page made); null before a page is made or after it went.
OBD_Page_Controls *OBD_Page_Controls_Get();
