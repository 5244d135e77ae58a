#include "config/cfg_store.h"
#include "config/cfg_control_table.h"

#include "config/cfg_control_table.h"
#include "config/cfg_highlight.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "config/cfg_types_ui.h"
#include "config/config_types.h"
#include "config/master_captures_interface.h"
#include "core/globals.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"

#include <QCheckBox>

#include <array>

namespace {

using CFG_Control_Values::V;

// What a store takes for field: the field as held where its edit shows it cut by the edit's range
// (nobody changed it), else what the control shows (the field as held without the pages).
int Shown_Or_Held(CFG_Control_Row::Field field, int held)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field);
    return row ? CFG_Row_Store_Value(*row) : held;
}

void Send_And_Highlight(std::uint8_t id)
{
    CFG_Param_Changed(id);
    CFG_Defaults_Highlight();
}

std::array<TSpinEditFloat *, 9> RPM_Edits(CFG_Page_Controls &f)
{
    return f.GPG_RPM_Edits();
}

std::array<TSpinEditFloat *, 8> PI_Edits(CFG_Page_Controls &f)
{
    return f.GPG_PI_Edits();
}

} // namespace

void CFG_Map_RPM_Store()
{
    if (!Form_Orvix)
        return;
    Config_Object.SaveMap_RPM_From = Shown_Or_Held(&Config_Class::SaveMap_RPM_From, Config_Object.SaveMap_RPM_From);
    Config_Object.SaveMap_RPM_To = Shown_Or_Held(&Config_Class::SaveMap_RPM_To, Config_Object.SaveMap_RPM_To);
    Send_And_Highlight(132);
}

void CFG_Pressure_1_Bar_Store()
{
    if (!Form_Orvix)
        return;
    // The one-bar reading scales the pressures the controller holds as sensor readings: they keep
    // their bytes, and the pages show what those read as now.
    const CFG_Moved_Params_Keep kept({90}, CFG_Edits_Show_Held);
    Config_Object.Pressure_1_Bar = Shown_Or_Held(&Config_Class::Pressure_1_Bar, Config_Object.Pressure_1_Bar);
    // The list and the picture follow: a controller without the type codes knows the type by
    // this reading.
    CFG_MAP_Type_Show();
    Send_And_Highlight(90);
}

void CFG_RPM_Filter_Store()
{
    if (!Form_Orvix)
        return;
    Config_Object.RPM_Filter = Shown_Or_Held(&Config_Class::RPM_Filter, Config_Object.RPM_Filter);
    RPM_Form_Mirror();
    CFG_Param_Changed(129);
}


void GPG_Table_Store()
{
    if (!CFG_Pages())
        return;
    auto &table = Config_Editor_Data.GPG_PET_RPM_Table;
    const auto rpm = RPM_Edits(*CFG_Pages());
    const auto pi = PI_Edits(*CFG_Pages());
    // Each point as its edit shows it: a point read beyond the range the technician may set stays as
    // read until it is changed, and a change lands within that range. The last point's cycle count
    // has no edit: it goes back as it is held (1 unless the controller holds another).
    for (int k = 1; k <= 8; ++k)
        table.RPM[k] = CFG_Control_Values::V_Sent(rpm[k], table.RPM[k], 0, nullptr);
    for (int k = 1; k <= 7; ++k)
        table.Cyc[k] = CFG_Control_Values::V_Sent(pi[k], table.Cyc[k], 0, nullptr);
    CFG_Param_Changed(34);
    // The master has no controller: the points go to the client in its data file.
    if (Master_Mode)
        Master_Captures().Viewer_Capture_RPM();
}

void GPG_RPM_Points_Raise(int k)
{
    if (!CFG_Pages())
        return;
    const auto rpm = RPM_Edits(*CFG_Pages());
    if (k >= 1 && k <= 7 && rpm[k] && rpm[k + 1])
        // Each raise runs the next point's own change, which pushes the points after it; an edit at
        // the end of its range moves no further.
        while (V(rpm[k]) >= V(rpm[k + 1])) {
            const int before = V(rpm[k + 1]);
            rpm[k + 1]->Set_Position(before + 100);
            if (V(rpm[k + 1]) == before)
                break;
        }
    GPG_Table_Store();
}

void GPG_RPM_Points_Lower(int k)
{
    if (!CFG_Pages())
        return;
    const auto rpm = RPM_Edits(*CFG_Pages());
    if (k >= 2 && k <= 8 && rpm[k - 1] && rpm[k])
        while (V(rpm[k - 1]) >= V(rpm[k])) {
            const int before = V(rpm[k - 1]);
            rpm[k - 1]->Set_Position(before - 100);
            if (V(rpm[k - 1]) == before)
                break;
        }
    GPG_Table_Store();
}
