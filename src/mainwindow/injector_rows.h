#pragma once
// The per-cylinder controls of the main window that the configuration editor makes at run time:
// the petrol and gas rows of the indicator column and the rows of the interactive view's two
// injector widgets with the master "*" widget (the rows of the injector page belong to the
// configuration pages, config/cfg_page_controls.h). Slot c - 1 holds cylinder c; an empty slot is
// a row not built. The pointers clear themselves when their control is destroyed with its parent.
// The main window holds them (form_orvix.h); the routines on them are in injector_controls.h.

#include <QPointer>

#include <array>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// One box of an interactive-view injector row: a panel with a stretched picture and a label.
struct Injector_F1_Box
{
    QPointer<QFrame> Panel;
    QPointer<QLabel> Image;
    QPointer<QLabel> Label;
};

// One row of the interactive view's petrol widget.
struct Injector_F1_Petrol_Row
{
    Injector_F1_Box Row;
    Injector_F1_Box Data_1; // petrol time while on petrol
    Injector_F1_Box Data_2; // petrol time while on gas
    QPointer<QFrame> Gauge_Box;
    QPointer<QProgressBar> Gauge;
};

// One row of the interactive view's gas widget.
struct Injector_F1_Gas_Row
{
    Injector_F1_Box Row;
    QPointer<QFrame> Gauge_Box;
    QPointer<QProgressBar> Gauge;
    Injector_F1_Box Data;
    QPointer<QFrame> Button_Box;
    QPointer<QLabel> Button_Down, Button_Up, Button_Label;
};

struct Injector_Controls
{
    // Panel_GEN_PI: two value labels and a bar per cylinder.
    std::array<QPointer<QLabel>, 8> GEN_PI_Label_1{}, GEN_PI_Label_2{};
    std::array<QPointer<QProgressBar>, 8> GEN_PI_Gauge{};
    // Panel_GEN_GI: a gas button, a value label and a bar per cylinder.
    std::array<QPointer<QPushButton>, 8> GEN_GI_Button{};
    std::array<QPointer<QLabel>, 8> GEN_GI_Label{};
    std::array<QPointer<QProgressBar>, 8> GEN_GI_Gauge{};

    // Interactive view: the rows of the petrol and gas widgets and the master "*" widget.
    std::array<Injector_F1_Petrol_Row, 8> F1_Petrol_Rows{};
    std::array<Injector_F1_Gas_Row, 8> F1_Gas_Rows{};
    QPointer<QFrame> Panel_Gen_F1_Gas_Master;
    QPointer<QLabel> Image_Gen_F1_Gas_Master_Down, Image_Gen_F1_Gas_Master_Up, Label_Gen_F1_Gas_Master;
};
