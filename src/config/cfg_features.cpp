#include "config/cfg_handlers.h"
#include "config/cfg_features.h"

#include "config/cfg_control_ops.h"
#include "config/cfg_control_table.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/injector_ratios_locks.h"

#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

bool Enabled(QWidget *w)
{
    return w && w->isEnabled();
}

// Each row with a feature: control and caption enabled by it; a box of a pair left greyed is
// unticked and its field cleared.
void Rows_Features_Apply()
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Feature_Rule == CFG_Feature_Rule::None || !row.Feature)
            continue;
        if (row.Feature_Rule == CFG_Feature_Rule::Enable_When && !row.Feature())
            continue;
        if (row.Feature_Rule == CFG_Feature_Rule::Grey_Without) {
            if (row.Feature())
                continue;
            CFG_Enable_List({CFG_Row_Widget(row), CFG_Row_Caption(row)}, false);
            if (auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row))) {
                const QSignalBlocker quiet(list);
                list->clear();
            }
            continue;
        }
        QLabel *caption = CFG_Row_Caption(row);
        CFG_Enable_List({CFG_Row_Widget(row), caption}, row.Feature());
        if (row.Feature_Rule == CFG_Feature_Rule::Pair && !Enabled(caption)) {
            CFG_Untick(qobject_cast<QCheckBox *>(CFG_Row_Widget(row)));
            CFG_Row_Set_Value(row, 0);
        }
    }
}

} // namespace

QStringList CFG_LS_Types_For_Firmware()
{
    QStringList names = LS_Type_Names.mid(1, FW_Ident.FW_OBD_Module_Flag ? 4 : 3);
    const int model = FW_Ident.FW_Model_Index;
    if (FW_Level_73() && model != 9 && model != 10 && model != 11 && LS_Type_Names.size() > 5)
        names << LS_Type_Names.value(5);
    return names;
}

CFG_Edit_Range CFG_Rich_Count_Range()
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(&Config_Class::Inject_Corr_Count);
    if (row && (FW_Level_63() || FW_Ident.FW_Version_Number == 0))
        return {row->Min, row->Max, row->Step};
    return {1, 255, 1};
}

void CFG_Features_Apply()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    Config_Class &c = Config_Object;
    const bool small = FW_Ident.FW_Small_Family_Flag;
    const bool variant = FW_Ident.FW_Variant_Flag;
    const int version = FW_Ident.FW_Version_Number;

    // Identification: the cylinder range of the family (mono injection, a row, only for the big family).
    if (auto *cylinders = qobject_cast<TSpinEditFloat *>(CFG_Field_Control(&Config_Class::Inject_Num))) {
        CFG_Cylinder_Range_Reaching(cylinders, c.Inject_Num);
        const QSignalBlocker quiet(cylinders);
        cylinders->Set_Position(c.Inject_Num);
    }

    // Level 63: the rich count is a word of its own (the row's range); below it the count is a byte
    // of a pair (its factor in the other), and the edit takes only what that byte holds (with no
    // firmware known, the row's range).
    const CFG_Control_Row *rich_count = CFG_Control_Row_Of(&Config_Class::Inject_Corr_Count);
    if (TSpinEditFloat *count = f.EditFloat_CFG_GI_CorrFac; count && rich_count) {
        const CFG_Edit_Range range = CFG_Rich_Count_Range();
        count->MinValue = range.Min;
        count->MaxValue = range.Max;
        count->Increment = range.Step;
        const QSignalBlocker quiet(count);
        count->Set_Position(c.Inject_Corr_Count);
    }

    // Base step.
    CFG_Enable_Season(!variant);
    CFG_Emergency_Count_Show();

    // Level 64: the turbo factor; model 12 of the small family has no enrichment by RPM.
    CFG_Enable_Named({"GroupBox_CFG_Fac_ND_Turbo", "EditFloat_CFG_Fac_ND_Turbo", "Label_CFG_Fac_ND_Turbo"}, FW_Level_64());
    // (the enrichment by RPM is a row with its feature, its settings follow it below)

    // Level 70: the OBD switch and the factor clearing of the OBD page (where the page has them).
    if (OBD_Page_Builder *obd = Page_Builders.OBD) {
        obd->Switch_Enable(FW_Level_70());
        obd->Factors_Clear_Enable(FW_Level_70());
        if (!FW_Level_70())
            obd->Switch_Untick();
    }

    // Level 70 and 73: the lambda list (a stored type stays shown even when it is no longer offered).
    if (QComboBox *box = CFG_Field_List(&Config_Class::Liambda_Type)) {
        {
            const QSignalBlocker quiet(box);
            box->clear();
            box->addItems(CFG_LS_Types_For_Firmware());
        }
        CFG_Row_List_Show(*CFG_Control_Row_Of(&Config_Class::Liambda_Type));
    }

    // Level 71 (small family): the switching table starts greyed until its box is ticked.
    CFG_Enable_List({f.GroupBox_CFG_GPG_PI}, FW_Level_71_Small());
    CFG_Enable_GPG_Table(false);

    // Level 72: ratio and lock groups, the RPM sources.
    CFG_Enable_List({f.GroupBox_CFG_GI_Ratio, f.Label_CFG_GI_Ratio, f.Label_CFG_GI_Ratio_Gas, f.Label_CFG_GI_Ratio_Pet,
                     f.GroupBox_CFG_GI_Block, f.Label_CFG_GI_Block},
                    FW_Level_72());
    GI_Ratios_Enable();
    RPM_Source_List_Build();
    CFG_Enable_RPM_Source(FW_Level_72());

    // Level 77 without family 1, and below 85: the correction diagram switch.
    const bool diagram = FW_Level_77_No_1() && !FW_Level_85();
    if (!FW_Level_77_No_1())
        CFG_Untick_Named("CheckBox_CFG_Fac_Diagram");
    CFG_Enable_Named({"CheckBox_CFG_Fac_Diagram", "Label_CFG_Fac_Diagram"}, diagram);

    // Level 78.
    CheckBox_CFG_DIC_TurnOnFeature(FW_Level_78() && !variant);
    CFG_Enable_DIC(false);

    // The table's rows with a feature (levels 78 to 80 among them).
    Rows_Features_Apply();

    // Level 80.
    CFG_Enable_Enrich_Press_Flag(FW_Level_80());
    // The box's own label tells whether the firmware has the feature (the pressure-drop label is
    // greyed whenever the box was off, which would clear a supported setting at every identification).
    CFG_Rows_Clear_Greyed(CFG_Enabling::Enrich_Press_Flag);
    CFG_Enable_Enrich_Press(false);

    // Version known: the temperature break.
    CFG_Enable_TempVapBreak(true);

    // Level 85: the temperature sensor types (their lists are the table's rows).
    CFG_Enable_List({f.GroupBox_CFG_Temp_Sensor}, FW_Level_85());

    // Level 86: the vaporiser temperature curve of the factor diagram.
    CFG_Enable_Named({"CheckBox_CFG_Fac_DD_TempVap", "Label_CFG_Fac_DD_TempVap"}, FW_Level_86());
    if (FW_Level_86())
        if (auto *box = qobject_cast<QCheckBox *>(CFG_Control("CheckBox_CFG_Fac_DD_TempVap")))
            box->setChecked(true);

    // Level 87: the consumption button.
    CFG_Enable_Named({"Button_CFG_GLS_CNP"}, FW_Level_87());

    // The yellow wire and the hot-engine start of the small family from 3.60 and the variant.
    if ((small && version >= 360) || variant) {
        if (QWidget *din = CFG_Control("CheckBox_CFG_GLS_DIN_On")) {
            din->hide();
            if (auto *box = qobject_cast<QCheckBox *>(din))
                c.Level_DIN1 = box->isChecked();
        }
    } else {
        if (QWidget *din = CFG_Control("CheckBox_CFG_GLS_DIN_On"))
            din->show();
    }
    // The enrichment by RPM's settings follow its box where its firmware has it.
    CheckBox_CFG_PI_Enrich_Power_OnFollow();
}
