// Connecting the configuration page handlers: the rows of the control table, the caption-label
// clicks, the mouse-over hints and the composed hints, once per main window.

#include "config/cfg_handlers_connect.h"

#include "config/cfg_control_table.h"
#include "config/cfg_handlers.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_hints.h"
#include "config/cfg_live.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/config_types.h"
#include "core/lng.h"
#include "core_ui/named_widgets.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QWidget *Named(const char *name)
{
    return Form_Orvix ? Named_Widget<QWidget>(Form_Orvix, name) : nullptr;
}

QLabel *Named_Label(const char *name)
{
    return Form_Orvix ? Named_Widget<QLabel>(Form_Orvix, name) : nullptr;
}

// A caption that toggles its check box (which runs the box's handler).
void Caption_Toggles(QLabel *label, QCheckBox *box)
{
    if (label && box)
        CFG_On_Click(label, [box] { box->setChecked(!box->isChecked()); });
}

// A caption that ticks its radio button when it is not ticked (the button's click handler runs).
void Caption_Ticks(QLabel *label, QRadioButton *button)
{
    if (label && button)
        CFG_On_Click(label, [button] {
            if (!button->isChecked() && button->isEnabled())
                button->click();
        });
}

} // namespace

// ---- Connection -----------------------------------------------------------------------------------

void CFG_Handlers_Connect()
{
    TForm_Orvix *fp = Form_Orvix;
    if (!fp || !CFG_Pages() || fp->property("CFG_Handlers_Connected").toBool())
        return;
    fp->setProperty("CFG_Handlers_Connected", true);
    CFG_Page_Controls &f = *CFG_Pages();
    CFG_Pointer_Hints_Begin(fp);

    CFG_Rows_Connect(f);
    CFG_PI_Detected_Connect(f, fp);

    // The captions of the control table's rows: the pointer over a caption or its control shows the
    // caption's hint; a click on a box's caption toggles the box, on a radio button's ticks it.
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        QLabel *caption = CFG_Row_Caption(row);
        QWidget *control = CFG_Row_Widget(row);
        if (!row.Caption_Passive) {
            Caption_Toggles(caption, qobject_cast<QCheckBox *>(control));
            Caption_Ticks(caption, qobject_cast<QRadioButton *>(control));
        }
        if (row.Pointer_Passive)
            continue;
        if (row.Pointer_Caption) {
            CFG_Over_Label(f.*row.Pointer_Caption, {control});
            continue;
        }
        CFG_Over_Label(caption, {row.Pointer_Own ? nullptr : control});
        if (row.Hint_Text)
            for (QWidget *w : {static_cast<QWidget *>(caption), control})
                CFG_On_Over(w, [&row, caption] { CFG_Hint_Mark_Text(row.Hint_Text(), caption); });
    }
    CheckBox_CFG_PDiffHighOnGPPointer(CFG_On_Click);

    // Mouse over a label or its control: that label's hint.
    CheckBox_CFG_PrechOnPGPointer(CFG_On_Over);
    CFG_Over_Label(f.Label_CFG_DividerRPM, {});
    CFG_Over_Label(f.Label_CFG_GI_Ratio, {});
    CFG_Over_Label(f.Label_CFG_GI_Block, {});
    CFG_Over_Label(f.Label_CFG_Map_RPM_Range, {});
    CFG_Live_Hints_Connect();
    // Labels of the level-sensor group and the correction factors, made by their own units.
    for (const char *name : {"Label_CFG_GLS_Sound", "Label_CFG_GLS_Invert", "Label_CFG_GLS_Low", "Label_CFG_GLS_DIN",
                             "Label_CFG_GLS_SW_Mode", "Label_CFG_GLS_SW_Curr", "Label_CFG_GLS_SW_Stand",
                             "Label_CFG_Fac_ND_Smaller", "Label_CFG_Fac_ND_Bigger", "Label_CFG_Fac_ND_Support",
                             "Label_CFG_Fac_ND_Turbo"})
        CFG_Over_Label(Named_Label(name), {});
    if (QLabel *volt = Named_Label("Label_CFG_GLS_CurrVolt")) {
        QLabel *fon = Named_Label("Label_CFG_GLS_CurrFon");
        CFG_On_Over(volt, [volt, fon] {
            CFG_Hint_Mark(volt);
            if (fon)
                CFG_Hint_Mark_Text(volt->toolTip(), volt, fon);
        });
    }
    for (const char *name : {"Label_CFG_Fac_ND_DiffPressSupp", "Label_CFG_Fac_ND_TempGasSupp", "Label_CFG_Fac_ND_PowerSupp"})
        if (QLabel *supp = Named_Label(name)) {
            QLabel *support = Named_Label("Label_CFG_Fac_ND_Support");
            CFG_On_Over(supp, [supp, support] { CFG_Hint_Mark_Text(supp->toolTip(), support); });
        }
    // Buttons that show their own hint.
    for (QWidget *b : {static_cast<QWidget *>(f.RPM_Signal_Tool_Button()), Named("Button_CFG_GLS_SW_Clear"),
                       Named("Button_CFG_GLS_SW_Stand"), Named("Button_CFG_Fac_Clear"), Named("Button_CFG_Fac_Default")})
        if (b)
            CFG_On_Over(b, [b] { Hint_Show_Text(b->toolTip()); });

    // Composed hints.
    CFG_On_Over(f.Button_CFG_DividerRPM, [] { Hint_Show_Text(LNG_Text(QStringLiteral("RPM_Scaler_V_Hint"))); });
    CFG_On_Over(f.Label_CFG_YWfuncPG, [&f] {
        CFG_Hint_Mark_Text(f.Label_CFG_YWfuncPG->toolTip() + QStringLiteral(". ")
                               + YW_Function_Hint(Config_Object.PG_Yellow_Wire),
                           f.Label_CFG_YWfuncPG);
    });
    // The RPM signal group: its handlers, and the source's composed hint.
    RPM_Source_Connect(CFG_On_Over);
    const auto rpm = f.GPG_RPM_Edits();
    const auto pi = f.GPG_PI_Edits();
    CFG_On_Over(rpm[1], [] { Hint_Show_Text(CFG_GPG_Hint_Long(1)); });
    CFG_On_Over(pi[1], [] { Hint_Show_Text(CFG_GPG_Hint_Long(1)); });
    for (int k = 2; k <= 7; ++k) {
        CFG_On_Over(rpm[k], [k] { Hint_Show_Text(CFG_GPG_Hint_Short(k)); });
        CFG_On_Over(pi[k], [k] { Hint_Show_Text(CFG_GPG_Hint_Short(k)); });
    }
    CFG_On_Over(rpm[8], [] { Hint_Show_Text(CFG_GPG_Hint_RPM_8()); });
    CFG_On_Over(f.Label_CFG_GPG_only_Petrol, [&f] { CFG_Hint_Mark_Text(CFG_GPG_Hint_RPM_8(), f.Label_CFG_GPG_only_Petrol); });
    CFG_On_Over(f.Label_CFG_GPG_only_Gas, [&f] { CFG_Hint_Mark_Text(CFG_GPG_Hint_RPM_1(), f.Label_CFG_GPG_only_Gas); });

    CFG_Labels_Colour();
    CFG_Labels_Transparent();
}
