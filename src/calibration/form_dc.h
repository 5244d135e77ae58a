#pragma once
// "Diagram control": the line of the innovational calibration computed by hand from two gas times
// and a petrol time, laid on the calibration curve.

#include <QString>

#include <cstdint>

class QLabel;
class QSpinBox;
class QWidget;

struct DC_Controls
{
    QSpinBox *UpDown_DC_G50 = nullptr, *UpDown_DC_G1 = nullptr, *UpDown_DC_Petrol = nullptr;
    QLabel *Label_DC_G50 = nullptr, *Label_DC_G1 = nullptr, *Label_DC_Petrol = nullptr;
    QLabel *Label_DC_Calc_a = nullptr, *Label_DC_Calc_F = nullptr;
};

// "Calc "a" = ..." and "Calc "F" = ..." of the three inputs (microseconds).
QString DC_Calc_a_Text(std::int32_t g50, std::int32_t g1, std::int32_t petrol);
QString DC_Calc_F_Text(std::int32_t g50, std::int32_t g1, std::int32_t petrol);

void Create_DC_Controls(QWidget &window, DC_Controls &c);
// On show and on every change: the run's values from the inputs, the labels, the line on the
// curve and the diagram redrawn.
void DC_Apply(DC_Controls &c);
