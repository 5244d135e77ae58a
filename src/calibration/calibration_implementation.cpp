// The calibration as the layers below it see it: one implementation of every interface they declare
// for it (their part of the start-up and settings, the sequencer's steps, the views they refresh, the
// car-file hooks), registered in each slot.

#include "calibration/calibration_implementation.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_innov.h"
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
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "calibration/calibration_forms.h"
#include "calibration/fac_curves_page.h"
#include "calibration/tab_rpm_page.h"
#include "mainwindow/injector_controls.h"
#include "calibration/clb_page.h"
#include "calibration/dic_display.h"
#include "calibration/fac_numeric.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/calibration_data.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "mainwindow/calibration_window_interface.h"

#include <QComboBox>
#include <QPushButton>

namespace {


// Writes a script of the sequencer from its first word.
void Innov_Words_Emit(const std::vector<std::int32_t> &words)
{
    Script_State.Script_PC = 0;
    for (const std::int32_t w : words)
        Script_Emit(w);
    Script_State.Script_PC = 1;
}

void Factors_Reset()
{
    for (int c = 1; c <= 8; ++c)
        Calibration_Data.Inject_Factors[c] = 128; // 1.00
}

} // namespace

void Calibration_Implementation::ACB_Settings_Save()
{
    const Settings_Class &s = Settings;
    Settings_Write_Rows(Settings_Write_Group::Auto_Calibration_Head);
    switch (s.ACB_Cylinders) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        Settings_Key_Write(QStringLiteral("ACB_Script_") + QString::number(s.ACB_Cylinders), s.ACB_Script);
        break;
    default:
        break;
    }
    for (int n = 1; n <= 6; ++n) {
        const ACB_Step_Record &step = s.ACB_Steps[n];
        Settings_Key_Write(QStringLiteral("ACB_Pause_Step_") + QString::number(n), step.Pause / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Stabil_Step_") + QString::number(n), step.Stabil / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Compar_Step_") + QString::number(n), step.Compar);
    }
    Settings_Write_Rows(Settings_Write_Group::Auto_Calibration_Tail);
}

void ACB_Settings_Save() { Calibration_Implementation::Instance().ACB_Settings_Save(); }

void Calibration_Implementation::ADJ_Script_End() { ::ADJ_Script_End(); }

void Calibration_Implementation::ADJ_Script_Stand_End() { ::ADJ_Script_End(); }

void Calibration_Implementation::ADJ_Mark_Gas_On() { ::ADJ_Mark(0, true); }

void Calibration_Implementation::ADJ_Mark_Gas_Off() { ::ADJ_Mark(0, false); }

void Calibration_Implementation::ADJ_Mark_Petrol_On() { ::ADJ_Mark(1, true); }

void Calibration_Implementation::ADJ_Mark_Petrol_Off() { ::ADJ_Mark(1, false); }

void Calibration_Implementation::ADJ_Script_Names_Load()
{
    for (ADJ_SCR_Record &row : Calibration_Data.ADJ_SCR_Table)
        row.Name = LNG_Text(QLatin1String("ADJ_SCR_") + QLatin1String(row.Key));
}

void Calibration_Implementation::CLB_Legend_Show(bool v) { ::CLB_Legend_Show(v); }

void Calibration_Implementation::CLB_Map_Key_Move(std::uint16_t key) { CLB_Page_Point_Key_Move(key); }

void Calibration_Implementation::CLB_Map_Key_Select(std::uint16_t key) { CLB_Page_Point_Key_Select(key); }

void Calibration_Implementation::CLB_Point_Key_Move(std::uint16_t key) { CLB_Page_Point_Key_Move(key); }

void Calibration_Implementation::CLB_Point_Key_Select(std::uint16_t key) { CLB_Page_Point_Key_Select(key); }

void Calibration_Implementation::ADJ_Show() { Show_Centred(Form_ADJ); }

void Calibration_Implementation::Dashboard_Show() { DIC_Map_Open_As_Set(); }

void Calibration_Implementation::Timer_Injection_DiagramTimer() { Injection_Diagram_Timer_Run(); }

void Calibration_Implementation::Write_Done()
{
    ACB_Run_Write_Done();
    ADJ_Run_Write_Done();
}

void Calibration_Implementation::RPM_Reference_Colour_Remember() {}

void Calibration_Implementation::ACB_Innov_Set_3() { ACB_Innov().Type = 3; }

void Calibration_Implementation::ACB_Innov_Script()
{
    ::CLB_Legend_Show(false);
    Innov_Words_Emit(ACB_Innov_Script_Words(FW_Level_70()));
}

void Calibration_Implementation::ACB_Innov_Script_End() { Innov_Words_Emit(ACB_Innov_Script_End_Words(FW_Level_70())); }

void Calibration_Implementation::ACB_Innov_Reset() { ACB_Innov().Reset(); }

void Calibration_Implementation::ACB_Innov_Support_Sample() { ACB_Innov().Support_Sample(); }

void Calibration_Implementation::ACB_Innov_Petrol_Sample() { ACB_Innov().Petrol_Sample(); }

void Calibration_Implementation::ACB_Innov_Compare_Sample() { ACB_Innov().Compare_Sample(); }

void Calibration_Implementation::ACB_Innov_Stage_Init() { ACB_Innov().Stage_Init(); }

void Calibration_Implementation::ACB_Innov_Gas_On() { ACB_Innov().Gas_On(); }

void Calibration_Implementation::ACB_Innov_Offset_Step() { ACB_Innov().Offset_Step(); }

void Calibration_Implementation::ACB_Innov_Calc() { ACB_Innov().Calc(); }

void Calibration_Implementation::ACB_Innov_Finish() { ACB_Innov().Finish(); }

void Calibration_Implementation::ACB_Innov_Vacuum_Resume() { ACB_Innov().Vacuum_Resume(); }

void Calibration_Implementation::ACB_Load_Sample_Reset() { ACB_Innov().Load_Sample_Reset(); }

void Calibration_Implementation::ACB_Load_Sample_Add() { ACB_Innov().Load_Sample_Add(); }

void Calibration_Implementation::ACB_Load_Sample_Store() { ACB_Innov().Load_Sample_Store(); }

bool Calibration_Implementation::ACB_Innov_Converged() { return ACB_Innov().Converged(); }

bool Calibration_Implementation::ACB_Innov_Next_Stage() { return ACB_Innov().Next_Stage(); }

bool Calibration_Implementation::ACB_Innov_Petrol_Seen() { return ACB_Innov().Petrol_Seen(); }

bool Calibration_Implementation::ACB_Innov_Vacuum_Ok() { return ACB_Innov().Vacuum_Ok(); }

void Calibration_Implementation::ACB_Innov_Trace_Add() { ACB_Innov().Trace_Add(); }

void Calibration_Implementation::ACB_Innov_Trace_Draw()
{
    if (Form_ACB_Monitor && Form_ACB_Monitor->isVisible())
        ACB_Monitor_Trace_Draw(*Form_ACB_Monitor, ACB_Innov().Trace);
}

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

bool Calibration_Implementation::ACB_Begin_Down() { return ::ACB_Begin_Down(); }

void Calibration_Implementation::ACB_Innov_Vacuum_Draw()
{
    if (!Form_ACB_Monitor || !Form_ACB_Monitor->isVisible())
        return;
    ACB_Monitor_Live(*Form_ACB_Monitor, Live.Live_Petrol_Avg20.Mean, Live.Live_Press_Coll);
    ACB_Monitor_Vacuum_Draw(*Form_ACB_Monitor, ACB_Innov().Vacuum_Support, Settings.ACB_Vacuum_Diff,
                            Live.Live_Press_Coll);
}

void ACB_Innov_Vacuum_Draw() { Calibration_Implementation::Instance().ACB_Innov_Vacuum_Draw(); }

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
