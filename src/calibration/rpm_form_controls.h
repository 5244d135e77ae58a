#pragma once
// The controls of the RPM signal tools window (Form_RPM) that mirror page 1 of the configuration:
// the divider ("source") box, the sensitivity level, the filter and the automatic filter. The
// configuration pages reach them by their object names while the window is open.

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TSpinEditFloat;

struct RPM_Form_Controls
{
    QLabel *Label_RPM_Prescaler = nullptr;
    QComboBox *ComboBox_RPM_Source = nullptr;
    QLabel *Label_RPM_Sensitiv = nullptr;
    TSpinEditFloat *UpDown_RPM_Sensitiv = nullptr;   // 0.01 .. 20.00 V
    QLabel *Label_RPM_Filter = nullptr;
    TSpinEditFloat *UpDown_RPM_Filter = nullptr;
    QCheckBox *CheckBox_RPM_AutoFilter = nullptr;
    QLabel *Label_RPM_AutoFilter = nullptr;
};

// Creates the controls in rows (labels left, controls right) with the divider list in the box.
void Create_RPM_Form_Controls(QWidget &window, RPM_Form_Controls &c);
// Their captions from the language keys of their own names.
void RPM_Form_Controls_Translate(RPM_Form_Controls &c);
