/*
 * Lays out the configuration controls of the signal window as label and control pairs on a fixed
 * row grid, then fills in the captions. The row helpers turn a row number into a position, and the
 * window passed in becomes the parent that owns the widgets. A label's object name doubles as the
 * key of its caption, so it has to be set before translating.
 */
#include "calibration/rpm_form_controls.h"

#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace {

constexpr int Margin = 8;
constexpr int Row_Pitch = 28;
constexpr int Label_Width = 160;
constexpr int Control_Width = 90;
constexpr int Row_Height = 22;

QLabel *Row_Label(QWidget *parent, const char *name, int row)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(Margin, Margin + row * Row_Pitch, Label_Width, Row_Height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

template <typename T>
T *Row_Control(QWidget *parent, const char *name, int row, int width = Control_Width)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    // Right edges line up whatever the width: 90 starts at x = 172 and 16 at x = 246, both ending
    // at 262.
    control->setGeometry(Margin + Label_Width + 4 + Control_Width - width, Margin + row * Row_Pitch, width, Row_Height);
    return control;
}

TSpinEditFloat *Row_Spin(QWidget *parent, const char *name, int row, int lo, int hi, int decimals)
{
    auto *spin = Row_Control<TSpinEditFloat>(parent, name, row);
    spin->MinValue = lo;
    spin->MaxValue = hi;
    spin->Increment = 1;
    spin->Precision = decimals;
    spin->Set_Position(lo);
    return spin;
}

} // namespace

void Create_RPM_Form_Controls(QWidget &window, RPM_Form_Controls &c)
{
    c.Label_RPM_Prescaler = Row_Label(&window, "Label_RPM_Prescaler", 0);
    c.ComboBox_RPM_Source = Row_Control<QComboBox>(&window, "ComboBox_RPM_Source", 0);
    // The first divider name is left out, so index 0 of the box is entry 1 of RPM_Divider_Names.
    c.ComboBox_RPM_Source->addItems(RPM_Divider_Names.mid(1));
    c.Label_RPM_Sensitiv = Row_Label(&window, "Label_RPM_Sensitiv", 1);
    c.UpDown_RPM_Sensitiv = Row_Spin(&window, "UpDown_RPM_Sensitiv", 1, 1, 2000, 2);
    c.Label_RPM_Filter = Row_Label(&window, "Label_RPM_Filter", 2);
    c.UpDown_RPM_Filter = Row_Spin(&window, "UpDown_RPM_Filter", 2, 1, 100, 1);
    c.Label_RPM_AutoFilter = Row_Label(&window, "Label_RPM_AutoFilter", 3);
    c.CheckBox_RPM_AutoFilter = Row_Control<QCheckBox>(&window, "CheckBox_RPM_AutoFilter", 3, 16);
    // The last row is row 3, which gives 270 by 122; another row has to raise that 3.
    window.resize(2 * Margin + Label_Width + 4 + Control_Width, 2 * Margin + 3 * Row_Pitch + Row_Height);
    RPM_Form_Controls_Translate(c);
}

void RPM_Form_Controls_Translate(RPM_Form_Controls &c)
{
    // The null check allows a call before the controls are created.
    for (QLabel *label : {c.Label_RPM_Prescaler, c.Label_RPM_Sensitiv, c.Label_RPM_Filter, c.Label_RPM_AutoFilter})
        if (label)
            label->setText(LNG_Text_Or_Key(label->objectName()));
}
