#include "config/cfg_page_link.h"

#include "config/cfg_control_table.h"
#include "config/cfg_handlers.h"
#include "config/cfg_page_controls.h"
#include "config/gls_group_controls.h"
#include "config/param_controls_enable.h"
#include "config/cfg_rpm_source.h"
#include "config/config_types.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

template <class W>
void Enable(W *control, bool on)
{
    if (control)
        control->setEnabled(on);
}

// The two switching groups of their sub-page: side by side 4 pixels apart and centred while the
// petrol-inject group is shown, the gas group centred alone when it is not.
void GPG_Groups_Place(QWidget *panel, CFG_Page_Controls &f, bool both)
{
    QWidget *gas = f.GroupBox_CFG_GPG, *petrol = f.GroupBox_CFG_GPG_PI;
    if (!panel || !gas || !petrol)
        return;
    if (!both) {
        GEN_Center_Group(panel, gas);
        return;
    }
    const QRect p = GEN_Design_Rect(panel), a = GEN_Design_Rect(gas), b = GEN_Design_Rect(petrol);
    const int left = (p.width() - (a.width() + 4 + b.width())) / 2;
    const int top = (p.height() - std::max(a.height(), b.height())) / 2;
    GEN_Set_Design_Rect(gas, left, top, a.width(), a.height());
    GEN_Set_Design_Rect(petrol, left + a.width() + 4, top, b.width(), b.height());
}

// The feature switches of the last identification (or of the start), as the pages show them.
FW_Feature_Switches Switches_Shown;
bool Switches_Known = false;

void Switches_Show(const FW_Feature_Switches &sw)
{
    CFG_Page_Controls *f = CFG_Pages_Built();
    if (!f)
        return;
    Enable(f->GroupBox_CFG_GI_Ratio, sw.GI_Ratio_Block);
    Enable(f->GroupBox_CFG_GI_Block, sw.GI_Ratio_Block);
    Enable(f->GroupBox_CFG_Temp_Sensor, sw.Temp_Sensor_Types);
    Enable(f->GroupBox_CFG_GPG_PI, sw.GPG_PI_Enabled);
    // The petrol-inject switching group is shown only below level 87, and the groups are centred.
    if (f->GroupBox_CFG_GPG_PI)
        f->GroupBox_CFG_GPG_PI->setVisible(sw.GPG_PI_Visible);
    GPG_Groups_Place(Form_Orvix->Panel_CFG_GPG, *f, sw.GPG_PI_Visible);
    // The level sensor's mode button of later firmware; its label over it answers clicks then.
    if (GLS_Group_Controls *g = GLS_Group_Page()) {
        g->Button_CFG_GLS_SW_Mode->setVisible(sw.GLS_SW_Mode);
        g->Label_CFG_GLS_SW_Mode->setCursor(sw.GLS_SW_Mode ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

class CFG_Page_Link_Implementation final : public CFG_Page_Link_Interface
{
public:
    void Param_Controls_Enable(int id, bool on) override { ::Param_Controls_Enable(id, on); }
    void Param_Controls_Enable_All(bool on) override { ::Param_Controls_Enable_All(on); }
    void Param_Controls_Enable_Only(int id, bool on_id, bool on_others) override
    {
        ::Param_Controls_Enable_Only(id, on_id, on_others);
    }

    void FW_Switches_Show(const FW_Feature_Switches &sw) override
    {
        // Kept for controls that wait: their build shows the switches as they are then.
        Switches_Shown = sw;
        Switches_Known = true;
        Switches_Show(sw);
    }

    bool Open_Injector_Check() override
    {
        // Controls that wait have not been reached since the start: no controller has been
        // connected to enable them, and asking does not build them.
        if (!CFG_Pages_Built() && Form_Orvix && Form_Orvix->CFG_Controls_Later)
            return false;
        CFG_Page_Controls *f = CFG_Pages();
        return f && f->Label_CFG_OpenInjGP && f->Label_CFG_OpenInjGP->isEnabled();
    }

    int RPM_Source_Kind() override
    {
        // Controls that wait answer from the configuration, as their box would show it.
        if (!CFG_Pages_Built() && Form_Orvix && Form_Orvix->CFG_Controls_Later)
            return RPM_Source_Index_From_Config();
        return RPM_Source_Index_Shown();
    }

    bool MAP_Type_Is_First() override
    {
        // Controls that wait answer from the configuration, as their box would show it.
        if (Form_Orvix && Form_Orvix->CFG_Controls_Later && !CFG_Pages_Built())
            return !MAP_Types.isEmpty() && MAP_Type_Show().Name == MAP_Types.first().Name;
        QComboBox *types = CFG_Field_List(&Config_Class::PS_Press_Type);
        return types && !MAP_Types.isEmpty() && types->currentText() == MAP_Types.first().Name;
    }

    void Cylinder_Count_Show(qint32 count) override
    {
        if (auto *cylinders = qobject_cast<TSpinEditFloat *>(CFG_Field_Control(&Config_Class::Inject_Num))) {
            cylinders->setEnabled(true);
            // The count read from the controller or a car file is shown, not typed: the edit's
            // handler stores it and sends nothing back.
            const bool ready = CFG_Transfer.CFG_Controls_Ready;
            CFG_Transfer.CFG_Controls_Ready = false;
            // A count beyond the family's range (the controller's own, or a car file's) is shown as held.
            // With a controller identified the range is its family's, the count held a step of it.
            if (FW_Ident.FW_Version_Number != 0) {
                CFG_Cylinder_Range_Reaching(cylinders, count);
            } else {
                cylinders->MinValue = std::min(cylinders->MinValue, int(count));
                cylinders->MaxValue = std::max(cylinders->MaxValue, int(count));
            }
            cylinders->Set_Position(count);
            CFG_Transfer.CFG_Controls_Ready = ready;
        }
    }

    void Cylinder_Range_Free() override
    {
        // Pages not built yet are built with the full range.
        const CFG_Control_Row *row = CFG_Control_Row_Of(&Config_Class::Inject_Num);
        auto *cylinders = CFG_Pages_Built() && row ? qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row)) : nullptr;
        if (cylinders)
            cylinders->MaxValue = row->Max;
    }

    bool TVapGP_Label_Enabled() override
    {
        CFG_Page_Controls *f = CFG_Pages();
        return f && f->Label_CFG_TVapGP && f->Label_CFG_TVapGP->isEnabled();
    }

    bool Idle_RPM_Box_Enabled() override
    {
        CFG_Page_Controls *f = CFG_Pages();
        return f && f->Idle_RPM_Box() && f->Idle_RPM_Box()->isEnabled();
    }

    void GLS_Software_Show(const QString &text) override
    {
        if (GLS_Group_Controls *g = GLS_Group_Page())
            g->Label_CFG_GLS_SW_Curr->setText(text);
    }

    void GLS_Volt_Show(const QString &text) override
    {
        if (GLS_Group_Controls *g = GLS_Group_Page())
            g->Edit_CFG_GLS_CurrVolt->setText(text);
    }

    void GLS_Volt_Image_Show(bool visible) override
    {
        if (GLS_Group_Controls *g = GLS_Group_Page())
            g->Image_CFG_GLS_CurrVolt->setVisible(visible);
    }

    QWidget *GLS_Readouts() override
    {
        CFG_Page_Controls *pages = GLS_Group_Page() ? CFG_Pages_Built() : nullptr;
        return pages ? pages->GroupBox_CFG_Gas_Level_Sensor : nullptr;
    }
};

} // namespace

CFG_Page_Link_Interface &CFG_Page_Link_Instance()
{
    static CFG_Page_Link_Implementation instance;
    return instance;
}

void CFG_FW_Switches_Show_Again()
{
    if (Switches_Known)
        Switches_Show(Switches_Shown);
}
