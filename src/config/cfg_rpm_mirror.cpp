#include "config/cfg_rpm_mirror.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QWidget *RPM_Window()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Form_RPM"))
            return top;
    return nullptr;
}

template <typename T>
T *RPM_Control(QWidget *window, const char *name)
{
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

} // namespace

bool RPM_Form_Open()
{
    return Form_Orvix && CFG_Pages()->Button_CFG_DiagnosticsRPM && CFG_Pages()->Button_CFG_DiagnosticsRPM->isChecked();
}

void RPM_Form_Mirror()
{
    if (!RPM_Form_Open())
        return;
    QWidget *window = RPM_Window();
    if (!window)
        return;
    const Config_Class &c = Config_Object;
    if (auto *source = RPM_Control<QComboBox>(window, "ComboBox_RPM_Source")) {
        const QSignalBlocker quiet(source);
        if (source->count() == 0)
            source->addItems(RPM_Divider_Names.mid(1));
        source->setCurrentIndex(source->findText(c.RPM_Source, Qt::MatchExactly));
    }
    if (auto *sensitivity = RPM_Control<TSpinEditFloat>(window, "UpDown_RPM_Sensitiv")) {
        const QSignalBlocker quiet(sensitivity);
        if (const TSpinEditFloat *page = CFG_Pages()->EditFloat_CFG_SourceRPM) {
            sensitivity->Increment = page->Increment;
            sensitivity->Set_Position(page->Position());
        } else {
            sensitivity->Set_Position(c.RPM_Sensitiv);
        }
    }
    if (auto *filter = RPM_Control<TSpinEditFloat>(window, "UpDown_RPM_Filter")) {
        const QSignalBlocker quiet(filter);
        filter->Set_Position(c.RPM_Filter);
        filter->setEnabled(!c.RPM_AutoFilter);
    }
    if (auto *label = RPM_Control<QLabel>(window, "Label_RPM_Filter"))
        label->setEnabled(!c.RPM_AutoFilter);
    if (auto *auto_filter = RPM_Control<QCheckBox>(window, "CheckBox_RPM_AutoFilter")) {
        const QSignalBlocker quiet(auto_filter);
        auto_filter->setChecked(c.RPM_AutoFilter);
    }
}

void RPM_Form_Close()
{
    if (QWidget *window = RPM_Window(); window && window->isVisible())
        window->hide();
    if (!RPM_Form_Open())
        return;
    RPM_Page_Set_Release();
}

bool RPM_Page_Sensitivity(int &position, int &step)
{
    const TSpinEditFloat *page = Form_Orvix && CFG_Pages() ? CFG_Pages()->EditFloat_CFG_SourceRPM : nullptr;
    if (!page)
        return false;
    position = page->Position();
    step = page->Increment;
    return true;
}

void RPM_Page_Sensitivity_Show(int position, int step)
{
    if (TSpinEditFloat *page = Form_Orvix && CFG_Pages() ? CFG_Pages()->EditFloat_CFG_SourceRPM : nullptr) {
        const QSignalBlocker quiet(page);
        page->Increment = step;
        page->Set_Position(position);
    }
}

void RPM_Page_Filter_Show()
{
    if (TSpinEditFloat *page = Form_Orvix && CFG_Pages() ? CFG_Pages()->EditFloat_CFG_FilterRPM : nullptr) {
        const QSignalBlocker quiet(page);
        page->Set_Position(Config_Object.RPM_Filter);
    }
}

void RPM_Page_Auto_Filter_Show()
{
    if (QCheckBox *box = Form_Orvix && CFG_Pages() ? CFG_Pages()->CheckBox_CFG_AFilterRPM : nullptr) {
        const QSignalBlocker quiet(box);
        box->setChecked(Config_Object.RPM_AutoFilter);
    }
}

void RPM_Page_Set_Release()
{
    if (QPushButton *set = Form_Orvix && CFG_Pages() ? CFG_Pages()->Button_CFG_DiagnosticsRPM : nullptr) {
        const QSignalBlocker quiet(set);
        set->setChecked(false);
    }
}
