#pragma once

// What the language pass and the user font ask of the calibration. The calibration implements them
// and src/app registers it in each slot at start-up.

#include "core/interface_slot.h"

#include <QList>

#include <array>

class QLabel;

// What the language pass asks of the calibration.
class Calibration_Language_Interface
{
public:
    virtual ~Calibration_Language_Interface() = default;

    virtual void ADJ_Script_Names_Load() = 0;
    virtual void CLB_Axis_Captions() = 0;
    virtual void DIC_Texts_Load() = 0;
    virtual void RPM_Form_Translate() = 0;
    virtual bool ACB_Begin_Down() = 0; // Button_ACB_Begin is down (a run is on)
};

extern Interface_Slot<Calibration_Language_Interface> Calibration_Language;

// The calibration's labels that the user font sizes.
class Calibration_Fonts_Interface
{
public:
    virtual ~Calibration_Fonts_Interface() = default;

    // Diagram axis labels with their partners: axis 1 (fitted to "32"), axis 2 ("2.40").
    virtual QList<std::array<QLabel *, 2>> CLB_Axis_Labels(int axis) = 0;
    virtual void CLB_Legend_Fonts() = 0;
};

extern Interface_Slot<Calibration_Fonts_Interface> Calibration_Fonts;
