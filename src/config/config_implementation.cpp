// The configuration editor as the layers below it see it: one implementation of every interface they
// declare for it, registered in each slot. Its members are defined in the units that own the work;
// here are only those of no single unit: a routine of the pages guarded by their being built, a
// list or the input focus read, a call passed to the link's transfer.

#include "config/config_implementation.h"
#include "config/config_implementation_class.h"
#include "config/cfg_control_table.h"

#include "config/cfg_dependencies.h"
#include "config/cfg_features.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_types_ui.h"
#include "config/cfg_variant.h"
#include "config/cfg_highlight.h"
#include "config/cfg_navigator.h"
#include "config/cfg_page_controls.h"
#include "config/config_routines.h"
#include "config/gls_group.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/general_ui.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "config/lambda_trace_ui.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/config_editor_data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

// An edit field of the main window (other than the two key-catching edits of the diagrams) has the
// input focus; a float spin edit is an edit field.
bool Config_Editor_Implementation::CFG_Edit_Focused()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !Form_Orvix || !Form_Orvix->isAncestorOf(focus))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(focus);
    if (!edit)
        return false;
    return edit->objectName() != QLatin1String("Edit_CLB_Key") && edit->objectName() != QLatin1String("Edit_FAC_Key");
}

int CFG_Page_Resolve(int requested, int current)
{
    if (requested < 1)
        return requested;
    const int target = std::min(requested, 10);
    const int step = target >= current ? 1 : -1;
    for (int p = target; p >= 1 && p <= 10; p += step)
        if (Config_Editor_Data.CFG_Page_Enabled[p])
            return p;
    for (int p = target; p >= 1 && p <= 10; p -= step)
        if (Config_Editor_Data.CFG_Page_Enabled[p])
            return p;
    return 0;
}

namespace {

// While the pages' controls wait for the main window's first paint, what only refreshes them is
// left to their build (CFG_Pages_Build), which gives them the lists, switches and texts as they are then.
bool Pages_Wait()
{
    return Form_Orvix && Form_Orvix->CFG_Controls_Later;
}

} // namespace

void Config_Editor_Implementation::CFG_Reset_Defaults() { ::CFG_Reset_Defaults(); }

void Config_Editor_Implementation::CFG_Transmit(int code) { ::CFG_Transmit(std::uint8_t(code)); }

void Config_Editor_Implementation::CFG_Defaults_Highlight() { if (!Pages_Wait()) ::CFG_Defaults_Highlight(); }

void Config_Editor_Implementation::CFG_Navigator_Hints() { if (!Pages_Wait()) ::CFG_Navigator_Hints(); }

void Config_Editor_Implementation::CFG_Variant_Preheating_Label() { if (!Pages_Wait()) ::CFG_Variant_Preheating_Label(); }

void Config_Editor_Implementation::GLS_Types_Build() { Pages_Wait() ? ::GLS_Types_Build() : ::GLS_Types_Build_Box(); }

QString Config_Editor_Implementation::MAP_Type_Shown()
{
    if (Pages_Wait())
        return {};
    QComboBox *types = CFG_Field_List(&Config_Class::PS_Press_Type);
    return types ? types->currentText() : QString();
}

QString Config_Editor_Implementation::Field_List_Text(QString Config_Class::*field)
{
    QComboBox *list = CFG_Pages_Built() ? CFG_Field_List(field) : nullptr;
    return list ? list->currentText() : QString();
}

bool Config_Editor_Implementation::Field_List_Show(QString Config_Class::*field, const QString &entry)
{
    QComboBox *list = CFG_Pages_Built() ? CFG_Field_List(field) : nullptr;
    if (!list)
        return false;
    Combo_Entry_Pick(list, entry);
    return true;
}

void Config_Editor_Implementation::RPM_Source_List_Build() { if (!Pages_Wait()) ::RPM_Source_List_Build(); }

void Config_Editor_Implementation::RPM_Source_Ranges_Apply() { if (!Pages_Wait()) ::RPM_Source_Ranges_Apply(); }

void Config_Editor_Implementation::YW_Functions_Build() { if (!Pages_Wait()) ::YW_Functions_Build(); }

void Config_Editor_Implementation::CFG_Enable_Season_Auto(bool a) { if (!Pages_Wait()) ::CFG_Enable_Season_Auto(a); }

void Config_Editor_Implementation::CFG_Features_Apply() { if (!Pages_Wait()) ::CFG_Features_Apply(); }

Config_Editor_Implementation &Config_Editor_Implementation::Instance()
{
    static Config_Editor_Implementation implementation;
    return implementation;
}

Config_Answers_Interface &Config_Answers_Instance() { return Config_Editor_Implementation::Instance(); }
Config_Texts_Interface &Config_Texts_Instance() { return Config_Editor_Implementation::Instance(); }
Config_Hooks_Interface &Config_Hooks_Instance() { return Config_Editor_Implementation::Instance(); }
Temp_Table_Check_Interface &Temp_Table_Check_Instance() { return Config_Editor_Implementation::Instance(); }
Identification_Views_Interface &Identification_Views_Instance() { return Config_Editor_Implementation::Instance(); }
Lambda_Trace_Views_Interface &Lambda_Trace_Views_Instance() { return Config_Editor_Implementation::Instance(); }
Gas_Button_Column_Interface &Gas_Button_Column_Instance() { return Config_Editor_Implementation::Instance(); }
Config_Commands_Interface &Config_Commands_Instance() { return Config_Editor_Implementation::Instance(); }
Config_Indicators_Interface &Config_Indicators_Instance() { return Config_Editor_Implementation::Instance(); }
Interactive_View_Config_Interface &Interactive_View_Config_Instance() { return Config_Editor_Implementation::Instance(); }
Live_Config_Views_Interface &Live_Config_Views_Instance() { return Config_Editor_Implementation::Instance(); }

void Config_Editor_Register()
{
    Config_Answers.Register(&Config_Answers_Instance());
    Config_Texts.Register(&Config_Texts_Instance());
    Config_Hooks.Register(&Config_Hooks_Instance());
    Temp_Table_Check.Register(&Temp_Table_Check_Instance());
    Identification_Views.Register(&Identification_Views_Instance());
    Lambda_Trace_Views.Register(&Lambda_Trace_Views_Instance());
    Gas_Button_Column.Register(&Gas_Button_Column_Instance());
    Config_Commands.Register(&Config_Commands_Instance());
    Config_Indicators.Register(&Config_Indicators_Instance());
    Interactive_View_Config.Register(&Interactive_View_Config_Instance());
    Live_Config_Views.Register(&Live_Config_Views_Instance());
}
