/*
 * Fits the controls to the kind of controller identified, going by the variant flag in FW_Ident.
 * One routine greys or enables the controls the flag governs, on the main window and on the
 * configuration pages, and clears ticks when the flag is set. The other gives the preheating
 * controls their variant wording. Both read the flag at the time of the call, so they have to run
 * after identification.
 */
#include "config/cfg_variant.h"
#include "config/cfg_control_ops.h"
#include "config/config_implementation_class.h"
#include "config/cfg_row_refresh.h"
#include "config/cfg_control_table.h"

#include "config/cfg_dependencies.h"

#include "config/cfg_page_controls.h"
#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"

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

void Config_Editor_Implementation::CFG_Variant_Apply()
{
    // Without the pages nothing is done, not even to the main window's readings, so a call made
    // too early has to be repeated.
    if (!Form_Orvix || !CFG_Pages())
        return;
    TForm_Orvix &f = *Form_Orvix;
    CFG_Page_Controls &pg = *CFG_Pages();
    const bool variant = FW_Ident.FW_Variant_Flag;
    // Works both ways: a set flag gives on = false and greys the lists below, a clear flag enables
    // them again.
    const bool on = !variant;
    CFG_Enable_List({f.Label_GEN_Press, f.Label_GEN_PVap, f.Data_GEN_PVap, f.Label_GEN_PColl, f.Data_GEN_PColl,
                     f.Label_GEN_PDiff, f.Data_GEN_PDiff, f.Label_GEN_TGas, f.Data_GEN_TGas, f.Label_GEN_TIn,
                     f.Data_GEN_TIn,
                     pg.GroupBox_CFG_Map, pg.Label_CFG_Map_RPM_Range,
                     pg.GroupBox_CFG_Sensor_MAP, pg.Label_CFG_Map_Type, pg.Label_CFG_Map_PressVap,
                     pg.Edit_CFG_Map_PressVap, pg.Label_CFG_Map_PressCol, pg.Edit_CFG_Map_PressCol},
                    on);
    CFG_Rows_Enable_Variant(on);
    // Looked up by strings, so the compiler does not catch a control renamed elsewhere.
    CFG_Enable_Named({"GroupBox_CFG_Fac_ND_TempGas", "EditFloat_CFG_Fac_ND_TempGasS", "EditFloat_CFG_Fac_ND_TempGasB",
                      "EditFloat_CFG_Fac_ND_TempGasSupp", "Label_CFG_Fac_ND_TempGasSupp", "CheckBox_CLB_Cartogram",
                      "Label_CLB_Cartogram", "Label_CLB_ClearMAP", "Button_CLB_ClearGasMap", "Button_CLB_ClearPetMap",
                      "Button_CLB_CountMap", "CheckBox_OSC_View_PressDiff", "Label_OSC_View_PressDiff",
                      "CheckBox_OSC_View_PressColl", "Label_OSC_View_PressColl", "CheckBox_OSC_View_TempGas",
                      "Label_OSC_View_TempGas"},
                     on);
    CFG_Enable_DiffPress_High(on);
    ::CFG_Enable_Season_Auto(on); // the season switch unticked with the variant
    CFG_Enable_DIC(on);
    CFG_Enable_DiffPress_Factor(on);
    CFG_Enable_Turbo_Factor(on);
    // Puts back the gas caption that CFG_Variant_Preheating_Label may have replaced, and returns
    // before the unticking.
    if (!variant) {
        if (pg.Label_CFG_PrechTempPG)
            pg.Label_CFG_PrechTempPG->setText(LNG_Text(QStringLiteral("Label_CFG_PG_Preheating_TempGas")));
        EditFloat_CFG_PrechTempPGFill();
        return;
    }
    // Disabling a check box leaves its tick, so the boxes greyed by name above are cleared
    // separately.
    for (const char *name : {"CheckBox_CLB_Cartogram", "CheckBox_OSC_View_PressDiff", "CheckBox_OSC_View_PressColl",
                             "CheckBox_OSC_View_TempGas"})
        CFG_Untick_Named(name);
    CFG_Rows_Untick_Variant();
    CFG_Map_Adaptation_Off();
}

void CFG_Variant_Preheating_Label()
{
    // Without the variant flag the caption is left to CFG_Variant_Apply.
    if (!Form_Orvix || !FW_Ident.FW_Variant_Flag)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    if (f.Label_CFG_PrechTempPG)
        f.Label_CFG_PrechTempPG->setText(LNG_Text(QStringLiteral("Label_CFG_PG_Preheating_TempVap")));
    if (f.Label_CFG_PrechTimePG)
        f.Label_CFG_PrechTimePG->setToolTip(LNG_Text(QStringLiteral("PG_Preheating_KA_Hint")));
    EditFloat_CFG_PrechTempPGFill();
}
