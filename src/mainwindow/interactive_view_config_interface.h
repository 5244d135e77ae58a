#pragma once

// What the interactive view and its designer ask of the configuration editor: the handlers of the
// configuration controls the view's quick lists set, and its injector widgets.
// The configuration editor registers its implementation in `Interactive_View_Config` at start-up.

#include "core/interface_slot.h"
#include "link/config_class.h"

#include <QString>

class Interactive_View_Config_Interface
{
public:
    virtual ~Interactive_View_Config_Interface() = default;

    virtual void ComboBox_CFG_GI_TypeChange() = 0;
    virtual void ComboBox_CFG_LS_TypeChange() = 0;
    virtual void ComboBox_CFG_GLS_TypeChange() = 0;
    // The gas kind chosen: the button of that kind ticked (the kind stored while the pages are not
    // built), then its handler.
    virtual void RadioButton_CFG_GI_LPGClick() = 0;
    virtual void RadioButton_CFG_GI_CNGClick() = 0;
    virtual int MAP_Type_Select(const QString &name) = 0;
    virtual void F1_Gas_Injectors_Build() = 0;
    virtual void F1_Gas_Injectors_Free() = 0;
    virtual void F1_Petrol_Injectors_Build() = 0;
    virtual void F1_Petrol_Injectors_Free() = 0;
    // The MAP sensor type the configuration page shows (empty when it shows none).
    virtual QString MAP_Type_Shown() = 0;
    // The RPM divider the configuration page shows (empty when it shows none), and an entry chosen:
    // the page shows it (the configuration takes it while the pages are not built).
    virtual QString RPM_Divider_Shown() = 0;
    virtual void RPM_Divider_Select(const QString &entry) = 0;
    // The text the configuration page's list of a text field shows (empty when it shows none or the
    // pages are not built), and that list set to an entry (typed into it when it is editable and
    // has no such item); false when the pages have no such list.
    virtual QString Field_List_Text(QString Config_Class::*field) = 0;
    virtual bool Field_List_Show(QString Config_Class::*field, const QString &entry) = 0;
};

extern Interface_Slot<Interactive_View_Config_Interface> Interactive_View_Config;
