/*
 * Carries RPM settings between the configuration page and a separate tools window. Values go to
 * the window from Config_Object and the page's threshold edit, and the window can read and set
 * that edit in turn. Controls are written under a QSignalBlocker, so one side's update does not
 * start the other's handlers. Open means that the page's button is down, not that the window is
 * visible, so closing deals with both.
 */
#include "config/cfg_rpm_mirror.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"

#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QWidget *RPM_Window()
{
    return Top_Window("Form_RPM");
}

template <typename T>
T *RPM_Control(QWidget *window, const char *name)
{
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

} // namespace

bool RPM_Form_Open()
{
    // Pages not yet built have no button down.
    const CFG_Page_Controls *pages = CFG_Pages_Built();
    const QPushButton *set = pages ? pages->RPM_Signal_Tool_Button() : nullptr;
    return set && set->isChecked();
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
        // A box still empty gets its entries here, without the list's first name; later calls find
        // them in place.
        if (source->count() == 0)
            source->addItems(RPM_Divider_Names.mid(1));
        // A text the box does not list gives -1, which leaves nothing selected.
        source->setCurrentIndex(source->findText(c.RPM_Source, Qt::MatchExactly));
    }
    if (auto *sensitivity = RPM_Control<TSpinEditFloat>(window, "UpDown_RPM_Sensitiv")) {
        const QSignalBlocker quiet(sensitivity);
        // Step and position come from the page together; without its edit only the position is
        // set, from the configuration.
        if (int position = 0, step = 0; RPM_Page_Sensitivity(position, step)) {
            sensitivity->Increment = step;
            sensitivity->Set_Position(position);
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
    // Hidden before the button is tested, so a visible window goes away even when the button is
    // already up.
    if (QWidget *window = RPM_Window(); window && window->isVisible())
        window->hide();
    if (!RPM_Form_Open())
        return;
    RPM_Page_Set_Release();
}

void RPM_Page_Set_Release()
{
    if (QPushButton *set = Form_Orvix && CFG_Pages() ? CFG_Pages()->RPM_Signal_Tool_Button() : nullptr) {
        const QSignalBlocker quiet(set);
        set->setChecked(false);
    }
}

bool RPM_Page_Sensitivity(int &position, int &step)
{
    CFG_Page_Controls *pages = Form_Orvix ? CFG_Pages() : nullptr;
    const TSpinEditFloat *page = pages ? pages->EditFloat_CFG_SourceRPM : nullptr;
    if (!page)
        return false;
    // Both outputs are written only on success; on false the caller's values stand.
    position = page->Position();
    step = page->Increment;
    return true;
}

void RPM_Page_Sensitivity_Show(int position, int step)
{
    CFG_Page_Controls *pages = Form_Orvix ? CFG_Pages() : nullptr;
    if (TSpinEditFloat *page = pages ? pages->EditFloat_CFG_SourceRPM : nullptr) {
        const QSignalBlocker quiet(page);
        page->Increment = step;
        page->Set_Position(position);
    }
}
