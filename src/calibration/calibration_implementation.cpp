// The calibration as the layers below it see it: one implementation of every interface they declare
// for it, registered in each slot. Its members are defined in the units that own the work; here are
// only those of no single unit: a window shown, a routine of a window guarded by its being there,
// the end of a write that both runs wait for.

#include "calibration/calibration_implementation.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_run.h"
#include "calibration/adj_run.h"
#include "calibration/rpm_tools_ui.h"

#include "config/calibration_car_file_interface.h"
#include "core/calibration_interface.h"
#include "core_ui/calibration_language_interface.h"
#include "link/calibration_link_interface.h"
#include "link_ui/adj_script_display_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "mainwindow/calibration_window_interface.h"

#include "core/general.h"
#include "calibration/calibration_forms.h"
#include "calibration/fac_curves_page.h"
#include "calibration/tab_rpm_page.h"
#include "mainwindow/injector_controls.h"
#include "calibration/dic_display.h"
#include "calibration/fac_numeric.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/calibration_data.h"
#include "mainwindow/calibration_window_interface.h"

#include <QComboBox>
#include <QPushButton>

namespace {

void Factors_Reset()
{
    for (int c = 1; c <= 8; ++c)
        Calibration_Data.Inject_Factors[c] = 128; // 1.00
}

} // namespace

void Calibration_Implementation::ADJ_Show() { Show_Centred(Form_ADJ); }

void Calibration_Implementation::Dashboard_Show() { DIC_Map_Open_As_Set(); }

void Calibration_Implementation::Timer_Injection_DiagramTimer() { Injection_Diagram_Timer_Run(); }

void Calibration_Implementation::Write_Done()
{
    ACB_Run_Write_Done();
    ADJ_Run_Write_Done();
}

void Calibration_Implementation::RPM_Reference_Colour_Remember() {}

void Calibration_Implementation::ACB_Monitor_Close()
{
    if (Form_ACB_Monitor)
        Form_ACB_Monitor->close();
}

void Calibration_Implementation::ACB_Compare_Live()
{
    if (Form_ACB && Calibration_Data.ACB_Compare_Open)
        ACB_Compare_Live_Show(*Form_ACB);
}

void Calibration_Implementation::IC_Percent_Show()
{
    if (Form_CTRL && Calibration_Data.IC_Values.CTRL_Open)
        CTRL_Percent_Show(*Form_CTRL);
}

void Calibration_Implementation::ACB_Measure_Start()
{
    if (Form_ACB && Calibration_Data.ACB_Compare_Open)
        ACB_Compare_Measure_Start(*Form_ACB);
}

void Calibration_Implementation::ACB_Measure_Stop()
{
    if (Form_ACB)
        ACB_Compare_Measure_Stop(*Form_ACB);
}

void ACB_Init()
{
    // The page shows the stored program and options from the start: they are what a run takes.
    ACB_Run_Settings_Apply();
    Factors_Reset();
    RPM_Tools_Connect();
}

Calibration_Implementation &Calibration_Implementation::Instance()
{
    static Calibration_Implementation implementation;
    return implementation;
}

void Calibration_Register_All()
{
    Calibration_Implementation &implementation = Calibration_Implementation::Instance();
    Calibration_Settings.Register(&implementation);
    Calibration_Prompt_Answers.Register(&implementation);
    Calibration_UI_Actions.Register(&implementation);
    Calibration_Run_State.Register(&implementation);
    Calibration_Script_Words.Register(&implementation);
    Calibration_Script_Conditions.Register(&implementation);
    Calibration_Script_Builders.Register(&implementation);
    Calibration_Link_Events.Register(&implementation);
    Calibration_Reply_Views.Register(&implementation);
    Calibration_Frame_Inputs.Register(&implementation);
    Calibration_Language.Register(&implementation);
    Calibration_Fonts.Register(&implementation);
    Calibration_Layout.Register(&implementation);
    Calibration_Hot_Keys.Register(&implementation);
    Calibration_Work_Mode.Register(&implementation);
    Calibration_Main_Window.Register(&implementation);
    Dashboard_Map.Register(&implementation);
    Calibration_Live_Views.Register(&implementation);
    Calibration_Live_Actions.Register(&implementation);
    Calibration_Car_File.Register(&implementation);
    Calibration_Config_Fill.Register(&implementation);
    Calibration_Program_Choice.Register(&implementation);
    ADJ_Script_Display.Register(&ADJ_Script_Display_Instance());
}
