#include "config/cfg_rpm_source.h"

#include "config/cfg_dependencies.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"

#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace {

QString Kind_Name(int kind)
{
    return LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Name_%1").arg(kind));
}

QString Kind_Data(int kind)
{
    return LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Data_%1").arg(kind));
}

void Edit_Range(TSpinEditFloat *edit, int lo, int hi, int step)
{
    if (!edit)
        return;
    edit->MinValue = lo;
    edit->MaxValue = hi;
    edit->Increment = step;
}

} // namespace

QList<int> RPM_Source_Kinds()
{
    if (!FW_Ident.FW_Byte_Order_Flag || FW_Ident.FW_Variant_Flag) {
        if (FW_Level_72())
            return {3, 2};
        return FW_Ident.FW_Variant_Flag ? QList<int>{3} : QList<int>{2};
    }
    if (FW_Level_72())
        return {1, 2, 3};
    return {1, 2};
}

int RPM_Source_Index_From_Config()
{
    // The source the configuration names, as RPM_Source_Ranges_Apply picks it.
    const Config_Class &c = Config_Object;
    const bool variant_low = !FW_Level_72() && FW_Ident.FW_Variant_Flag;
    const bool virtual_low = !FW_Level_72() && !FW_Ident.FW_Variant_Flag && c.RPM_Virtual;
    const bool virtual_source = c.RPM_Virtual || variant_low;
    const bool volt = variant_low || (!virtual_low && c.RPM_Engine_OFF_VOLT);
    const bool vac = virtual_low || (!variant_low && c.RPM_Engine_OFF_VAC);
    int kind = 1;
    if (virtual_source && volt)
        kind = 3;
    else if (virtual_source && vac)
        kind = 2;
    // Its place in the firmware's list; a source the list lacks is put first.
    const int index = std::max<int>(0, int(RPM_Source_Kinds().indexOf(kind)));
    return index <= 2 ? index : -1;
}

void RPM_Source_List_Build()
{
    // Controls that wait get their list when they are built.
    CFG_Page_Controls *pages = CFG_Pages_Built();
    if (!pages || !pages->ComboBox_CFG_SourceRPM)
        return;
    QComboBox *box = pages->ComboBox_CFG_SourceRPM;
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    box->clear();
    for (int kind : RPM_Source_Kinds())
        box->addItem(Kind_Name(kind), kind);
    box->setCurrentIndex(box->findText(shown));
}

void RPM_Source_Ranges_Apply()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    if (!FW_Level_72()) {
        if (FW_Ident.FW_Variant_Flag) {
            c.RPM_Sensitiv = DATA_Raw10_Double(660);
            c.RPM_Engine_OFF_VOLT = true;
            c.RPM_Engine_OFF_VAC = false;
        } else if (c.RPM_Virtual) {
            c.RPM_Sensitiv = DATA_MAP_From_Raw(205);
            c.RPM_Engine_OFF_VAC = true;
            c.RPM_Engine_OFF_VOLT = false;
        }
    }
    CFG_Enable_RPM_Source(FW_Level_72());
    // The variant firmware below level 72 has only the voltage source.
    const bool virtual_source = c.RPM_Virtual || (!FW_Level_72() && FW_Ident.FW_Variant_Flag);
    int kind = 1;
    if (virtual_source && c.RPM_Engine_OFF_VOLT) {
        Edit_Range(f.EditFloat_CFG_SourceRPM, 10, 2046, 5);
        kind = 3;
    } else if (virtual_source && c.RPM_Engine_OFF_VAC) {
        Edit_Range(f.EditFloat_CFG_SourceRPM, 2, 200, 1);
        kind = 2;
    } else {
        const int step = c.RPM_Sensitiv < 10 ? 1 : c.RPM_Sensitiv < 300 ? 10 : 50;
        Edit_Range(f.EditFloat_CFG_SourceRPM, 5, 2000, step);
        CFG_Enable_RPM_Source(true);
    }
    if (QComboBox *box = f.ComboBox_CFG_SourceRPM) {
        const QSignalBlocker quiet(box);
        // A source the firmware's list does not offer (the small family's physical signal) still
        // shows its caption, as an entry of the list rather than a blank box.
        if (box->findText(Kind_Name(kind)) < 0)
            box->insertItem(0, Kind_Name(kind), kind);
        box->setCurrentIndex(box->findText(Kind_Name(kind)));
    }
    if (f.Label_CFG_SourceRPM_Data)
        f.Label_CFG_SourceRPM_Data->setText(Kind_Data(kind));
    if (f.EditFloat_CFG_SourceRPM) {
        const QSignalBlocker quiet(f.EditFloat_CFG_SourceRPM);
        f.EditFloat_CFG_SourceRPM->Set_Position(c.RPM_Sensitiv);
    }
    CFG_Enable_Diagnostics_RPM(kind == 1);
    // The sensitivity sweep needs the physical signal.
    if (kind != 1)
        RPM_Form_Close();
}

void RPM_Source_Changed()
{
    if (!Form_Orvix || !CFG_Pages()->ComboBox_CFG_SourceRPM)
        return;
    QComboBox *box = CFG_Pages()->ComboBox_CFG_SourceRPM;
    const int i = box->findText(box->currentText(), Qt::MatchExactly);
    if (i < 0)
        return;
    const int kind = box->itemData(i).toInt();
    if (kind < 1 || kind > 3)
        return;
    Config_Class &c = Config_Object;
    c.RPM_Virtual = kind >= 2;
    c.RPM_Engine_OFF_VAC = kind == 2;
    c.RPM_Engine_OFF_VOLT = kind == 3;
    c.RPM_Sensitiv = kind == 1 ? 250 : kind == 2 ? DATA_MAP_From_Raw(205) : DATA_Raw10_Double(660);
    RPM_Source_Ranges_Apply();
}

void RPM_Sensitivity_Changed()
{
    if (!Form_Orvix || !CFG_Pages()->EditFloat_CFG_SourceRPM)
        return;
    TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_SourceRPM;
    Config_Object.RPM_Sensitiv = edit->Position();
    if (Config_Object.RPM_Virtual)
        return;
    const int level = Config_Object.RPM_Sensitiv;
    edit->Increment = level < 10 ? 1 : level < 300 ? 10 : 50;
    RPM_Form_Mirror();
}
