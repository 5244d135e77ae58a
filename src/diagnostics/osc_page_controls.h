#pragma once
// The controls of the oscilloscope page (page 3). The main window holds the page's panel
// (Panel_OSC); the page object holds the controls on it as typed members named as the controls
// (objectName = the same name, also the caption key), lives on that panel and goes with it. It can
// be made on any panel, so the page is built and tried without a main window.

#include <QObject>

#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;
class QWidget;
struct Settings_Class;

class OSC_Page_Controls : public QObject
{
    Q_OBJECT
public:
    // Makes the controls on `panel` at their design geometry.
    explicit OSC_Page_Controls(QWidget *panel);

    QWidget *Panel = nullptr; // the page's panel, which the owner of the page placed

    // The display: the picture, the scan step and its caption.
    QFrame *Panel_OSC_Display = nullptr;
    QLabel *Image_OSC = nullptr;
    QSlider *TrackBar_OSC_Scan_Step = nullptr;
    QLabel *Label_OSC_Scan_Step = nullptr;
    // The scales left and right of the view boxes' panel (Panel_OSC_View).
    QFrame *Panel_OSC_Scale_Left = nullptr, *Panel_OSC_View = nullptr, *Panel_OSC_Scale_Right = nullptr;
    QScrollBar *UpDown_OSC_Scale_Left_Time = nullptr, *UpDown_OSC_Scale_Left_RPM = nullptr;
    QScrollBar *UpDown_OSC_Scale_Right_Press = nullptr, *UpDown_OSC_Scale_Right_Temp = nullptr;
    QScrollBar *UpDown_OSC_Scale_Right_Volt = nullptr;
    // The file bar: recording, the two playback screens, the view switches.
    QFrame *Panel_OSC_File = nullptr;
    QPushButton *Button_OSC_Begin = nullptr;
    QCheckBox *CheckBox_OSC_Grid = nullptr, *CheckBox_OSC_Measure = nullptr, *CheckBox_OSC_Both = nullptr;
    QLabel *Label_OSC_Grid = nullptr, *Label_OSC_Measure = nullptr, *Label_OSC_Both = nullptr;
    QPushButton *Button_OSC_File_Load_1 = nullptr, *Button_OSC_File_Load_2 = nullptr;
    QPushButton *Button_OSC_File_Close_1 = nullptr, *Button_OSC_File_Close_2 = nullptr;
    QSlider *TrackBar_OSC_File_Rewind_1 = nullptr, *TrackBar_OSC_File_Rewind_2 = nullptr;

    // The fixed sizes of the file bar and its controls, before the page is placed.
    void Fixed_Sizes();
    // Places the controls in the panel's current design size (the scale labels and the view boxes
    // that OSC_Page_Init made follow with OSC_Scale_Labels_Place).
    void Layout();
    // The picture's row height in design pixels, as the scale labels are placed by.
    int Picture_Row() const;
};

// One scale up-down: the settings key it shows and the range and step it goes through: time in
// ms, RPM, temperature in tenths of a degree, pressure in hundredths of a bar, lambda/supply in
// hundredths of a volt. A stored scale outside the range gives the default.
struct OSC_Scale_Control
{
    QScrollBar *OSC_Page_Controls::*Control;
    std::int32_t Settings_Class::*Field;
    int Min, Max, Step, Default;
};
extern const std::array<OSC_Scale_Control, 5> OSC_Scale_Controls;

// The page on the main window now open; nullptr without one (or on a window made without it).
OSC_Page_Controls *OSC_Window_Page();
