// The calibration as the layers below it see it: one implementation of every interface they declare
// for it (their part of the start-up and settings, the sequencer's steps, the views they refresh, the
// car-file hooks), registered in each slot.

#include "calibration/calibration_implementation.h"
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

void ACB_Settings_Save()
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

namespace {

// The implementation registered at start-up.
class Calibration_Implementation final : public Calibration_Settings_Interface,
                                         public Calibration_Prompt_Answers_Interface,
                                         public Calibration_UI_Actions_Interface,
                                         public Calibration_Run_State_Interface,
                                         public Calibration_Script_Words_Interface,
                                         public Calibration_Script_Conditions_Interface,
                                         public Calibration_Script_Builders_Interface,
                                         public Calibration_Link_Events_Interface,
                                         public Calibration_Reply_Views_Interface,
                                         public Calibration_Frame_Inputs_Interface,
                                         public Calibration_Language_Interface,
                                         public Calibration_Fonts_Interface,
                                         public Calibration_Layout_Interface,
                                         public Calibration_Hot_Keys_Interface,
                                         public Calibration_Work_Mode_Interface,
                                         public Calibration_Main_Window_Interface,
                                         public Dashboard_Map_Interface,
                                         public Calibration_Live_Views_Interface,
                                         public Calibration_Live_Actions_Interface,
                                         public Calibration_Car_File_Interface,
                                         public Calibration_Config_Fill_Interface,
                                         public Calibration_Program_Choice_Interface
{
public:
    void ACB_Settings_Save() override { ::ACB_Settings_Save(); }
    void ADJ_Settings_Load() override { ::ADJ_Settings_Load(); }
    void ADJ_Settings_Save() override { ::ADJ_Settings_Save(); }
    // The injector adjustment and its per-cylinder factors.
    void ADJ_Begin() override { ::ADJ_Begin(); }
    void ADJ_Start_Stop() override { ::ADJ_Start_Stop(); }
    void ADJ_Stop() override { ::ADJ_Stop(); }
    void Runs_Link_Lost() override { ::Runs_Link_Lost(); }
    void ADJ_Reply_Tick() override { ::ADJ_Reply_Tick(); }
    void ADJ_Live_Sample() override { ::ADJ_Live_Sample(); }
    bool ADJ_Cylinder_Sample() override { return ::ADJ_Cylinder_Sample(); }
    bool ADJ_Loop_Active() override { return ::ADJ_Loop_Active(); }
    bool ACB_Group_Next() override { return ::ADJ_Group_Next(); }
    void ACB_Group_First_Gas() override { ::ADJ_Group_First_Gas(); }
    void ADJ_Script_Consumption() override { ::ADJ_Script_Consumption(); }
    void ADJ_Script_End() override { ::ADJ_Script_End(); }
    void ADJ_Script_Stand() override { ::ADJ_Script_Stand(); }
    void ADJ_Script_Stand_End() override { ::ADJ_Script_End(); }
    void ADJ_Script_List_Build() override { ::ADJ_Script_List_Build(); }
    void ADJ_Step_Clear_Factors() override { ::ADJ_Step_Clear_Factors(); }
    void ADJ_Step_Loop_Count() override { ::ADJ_Step_Loop_Count(); }
    void ADJ_Step_Group_All() override { ::ADJ_Step_Group_All(); }
    void ADJ_Step_Control_Clear() override { ::ADJ_Step_Control_Clear(); }
    void ADJ_Step_Control_Set() override { ::ADJ_Step_Control_Set(); }
    void ADJ_Step_Cylinder() override { ::ADJ_Step_Cylinder(); }
    void ADJ_Step_Factors() override { ::ADJ_Step_Factors(); }
    void ADJ_Step_Completion() override { ::ADJ_Step_Completion(); }
    void ADJ_Finish() override { ::ADJ_Finish(); }
    void ADJ_Mark_Gas_On() override { ::ADJ_Mark(0, true); }
    void ADJ_Mark_Gas_Off() override { ::ADJ_Mark(0, false); }
    void ADJ_Mark_Petrol_On() override { ::ADJ_Mark(1, true); }
    void ADJ_Mark_Petrol_Off() override { ::ADJ_Mark(1, false); }
    void ADJ_Marks_Clear() override { ::ADJ_Marks_Off(); }
    void ADJ_Progress() override { ::ADJ_Progress(); }
    void Inject_Factor_Show() override { ::Inject_Factor_Show(); }
    // A car file holds the factors of cylinders 1..Inject_Num, whether or not the adjustment window
    // was ever shown.
    void ADJ_Factors_Car_File_Write() override { ::Inject_Factor_Save(); }
    void ADJ_Factors_Car_File_Read() override { ::Inject_Factor_Load(); }
    bool ACB_Begin_Down() override { return ::ACB_Begin_Down(); }
    void ADJ_Factors_Reset() override { ::ADJ_Factors_Reset(); }
    void ADJ_Script_Names_Load() override
    {
        for (ADJ_SCR_Record &row : Calibration_Data.ADJ_SCR_Table)
            row.Name = LNG_Text(QLatin1String("ADJ_SCR_") + QLatin1String(row.Key));
    }
    void CLB_Axis_Captions() override { CLB_Page_Axis_Captions(); }
    void CLB_Diagram_Draw() override { CLB_Page_Diagram_Draw(); }
    void CLB_Default_Diagram() override { CLB_Page_Default_Diagram(); }
    void CLB_Default_Points() override { CLB_Page_Default_Points(); }
    void CLB_Legend_Create() override { ::CLB_Legend_Create(); }
    void CLB_Legend_Buttons_Apply() override { ::CLB_Legend_Buttons_Apply(); }
    void CLB_Legend_Fonts() override { ::CLB_Legend_Fonts(); }
    void CLB_Legend_Item_Text(int n, bool enabled) override { ::CLB_Legend_Item_Text(n, enabled); }
    void CLB_Legend_Show(bool v) override { ::CLB_Legend_Show(v); }
    void CLB_Map_Copy_In() override { CLB_Page_Map_Copy_In(); }
    void CLB_Map_Keep() override { CLB_Page_Map_Keep(); }
    void CLB_Map_Received() override { CLB_Page_Map_Received(); }
    void CLB_Map_Tools_Enable() override { CLB_Page_Map_Tools_Enable(); }
    int CLB_Nearest_Point() override { return CLB_Page_Nearest_Point(); }
    void CLB_Map_Key_Move(std::uint16_t key) override { CLB_Page_Point_Key_Move(key); }
    void CLB_Map_Key_Select(std::uint16_t key) override { CLB_Page_Point_Key_Select(key); }
    void CLB_Point_Key_Move(std::uint16_t key) override { CLB_Page_Point_Key_Move(key); }
    void CLB_Point_Key_Select(std::uint16_t key) override { CLB_Page_Point_Key_Select(key); }
    // Without a diagram image of known size a design distance is used as it is.
    std::int32_t CLB_Scale_X(std::int32_t d) override
    { return CLB_Page_Scale_X(d); }
    std::int32_t CLB_Scale_Y(std::int32_t d) override
    { return CLB_Page_Scale_Y(d); }
    void DIC_Counters_Show(bool v) override { CLB_DIC_Counters_Show(v); }
    bool DIC_Cell_Learned(int kind, int column) override { return ::DIC_Cell_Learned(kind, column); }
    int DIC_First_Column() override { return ::DIC_First_Column(); }
    void DIC_Message_Place(bool on) override { ::DIC_Message_Place(on); }
    void DIC_Texts_Load() override { ::DIC_Texts_Load(); }
    void DIC_Wait_Arm() override { ::DIC_Wait_Arm(); }
    std::uint8_t FAC_Axis_Quantise(int curve, int point) override { return ::FAC_Axis_Quantise(curve, point); }
    void FAC_Curves_Default() override { ::FAC_Curves_Default(); }
    bool FAC_Diagram_Active() override { return ::FAC_Diagram_Active(); }
    void FAC_Diagram_Draw() override { ::FAC_Diagram_Draw(); }
    void FAC_DiffPressS_Limits() override { ::FAC_DiffPressS_Limits(); }
    void FAC_DiffPressB_Limits() override { ::FAC_DiffPressB_Limits(); }
    void FAC_TempGasS_Limits() override { ::FAC_TempGasS_Limits(); }
    void FAC_TempGasB_Limits() override { ::FAC_TempGasB_Limits(); }
    void FAC_Power_Limits() override { ::FAC_Power_Limits(); }
    void FAC_Live_Markers() override { ::FAC_Live_Markers(); }
    void FAC_Page_Layout() override { ::FAC_Page_Layout(); }
    void FAC_Point_Key_Move(std::uint16_t key) override { ::FAC_Point_Key_Move(key); }
    void FAC_Point_Key_Select(std::uint16_t key) override { ::FAC_Point_Key_Select(key); }
    void FAC_Point_Unselect() override { ::FAC_Point_Unselect(); }
    void FAC_View_Switch() override { ::FAC_View_Switch(); }
    void ADJ_Show() override { Show_Centred(Form_ADJ); }
    void TAB_Color() override { ::TAB_Color(); }
    void TAB_Default() override { ::TAB_Default(); }
    void Dashboard_Show() override { DIC_Map_Open_As_Set(); }
    void TAB_Layout() override { ::TAB_Layout(); }
    QList<std::array<QLabel *, 2>> CLB_Axis_Labels(int axis) override { return CLB_Page_Axis_Labels(axis); }
    void TAB_Pack_Chunk() override { ::TAB_Pack_Chunk(); }
    void TAB_Received() override { ::TAB_Received(); }
    void TAB_Reply_Refresh() override { ::TAB_Reply_Refresh(); }
    void TAB_Show(bool shown) override { ::TAB_Show(shown); }
    void TAB_Size_Set() override { ::TAB_Size_Set(); }
    void TAB_Tail_Tick() override { ::TAB_Tail_Tick(); }
    void TAB_Trail_Clear() override { ::TAB_Trail_Clear(); }
    bool TAB_Transmit_Next() override { return ::TAB_Transmit_Next(); }
    void Timer_Injection_DiagramTimer() override { Injection_Diagram_Timer_Run(); }
    void CLB_Car_File_Write() override { CLB_Page_Car_File_Write(); }
    void CLB_Car_File_Read() override { CLB_Page_Car_File_Read(); }
    void TAB_Car_File_Write() override { ::TAB_Car_File_Write(); }
    void TAB_Car_File_Read() override { ::TAB_Car_File_Read(); }
    void CLB_Curve_Received() override { CLB_Page_Curve_Received(); }
    // The numeric view fills its supports, then its factors and their limits, in one pass.
    void FAC_Supports_To_Controls() override { ::FAC_Numeric_Fill(); }

    // The auto-calibration run of the calibration page and its program box.
    void ACB_Type_List_Build() override { ACB_Run_Type_List_Build(); }
    void ACB_Settings_Apply() override { ACB_Run_Settings_Apply(); }
    void ACB_Start_Stop() override { ACB_Run_Start_Stop(); }
    void ACB_Begin() override { ACB_Run_Begin(); }
    QString ACB_Prompt_Text(int n) override { return ACB_Run_Prompt_Text(n); }
    void ACB_Reply_Tick() override { ACB_Run_Reply_Tick(); }
    // A configuration write ended: each running program restarts the wait of its step.
    void Write_Done() override
    {
        ACB_Run_Write_Done();
        ADJ_Run_Write_Done();
    }

    // The RPM signal tools.
    void RPM_Diagnostics_Reply() override { RPM_Tools_Diagnostics_Reply(); }
    bool RPM_Start_Down() override { return RPM_Tools_Start_Down(); }
    void RPM_Divider_Changed() override { ::RPM_Divider_Changed(); }
    void RPM_Form_Translate() override { RPM_Tools_Form_Translate(); }
    int RPM_Level_Index(int level) override { return RPM_Tools_Level_Index(level); }
    void RPM_Histogram_Draw() override { RPM_Tools_Histogram_Draw(); }
    void RPM_Div_Live() override { RPM_Tools_Div_Live(); }
    void RPM_Diagnostics_Live() override { RPM_Tools_Diagnostics_Live(); }
    void RPM_Div_Close() override { RPM_Tools_Div_Close(); }
    void RPM_Timer_Set(int ms) override { RPM_Tools_Timer_Set(ms); }
    // The plot is drawn on an image of its own in a fixed colour: a skin changes nothing the
    // pointer compares with.
    void RPM_Reference_Colour_Remember() override {}

    // The innovational auto-calibration: its scripts, the steps and conditions its words call.
    void ACB_Innov_Set_3() override { ACB_Innov().Type = 3; }
    void ACB_Innov_Script() override
    {
        ::CLB_Legend_Show(false);
        Innov_Words_Emit(ACB_Innov_Script_Words(FW_Level_70()));
    }
    void ACB_Innov_Script_End() override { Innov_Words_Emit(ACB_Innov_Script_End_Words(FW_Level_70())); }
    void ACB_Innov_Reset() override { ACB_Innov().Reset(); }
    void ACB_Innov_Support_Sample() override { ACB_Innov().Support_Sample(); }
    void ACB_Innov_Petrol_Sample() override { ACB_Innov().Petrol_Sample(); }
    void ACB_Innov_Compare_Sample() override { ACB_Innov().Compare_Sample(); }
    void ACB_Innov_Stage_Init() override { ACB_Innov().Stage_Init(); }
    void ACB_Innov_Gas_On() override { ACB_Innov().Gas_On(); }
    void ACB_Innov_Offset_Step() override { ACB_Innov().Offset_Step(); }
    void ACB_Innov_Calc() override { ACB_Innov().Calc(); }
    void ACB_Innov_Finish() override { ACB_Innov().Finish(); }
    void ACB_Innov_Vacuum_Resume() override { ACB_Innov().Vacuum_Resume(); }
    void ACB_Load_Sample_Reset() override { ACB_Innov().Load_Sample_Reset(); }
    void ACB_Load_Sample_Add() override { ACB_Innov().Load_Sample_Add(); }
    void ACB_Load_Sample_Store() override { ACB_Innov().Load_Sample_Store(); }
    bool ACB_Innov_Converged() override { return ACB_Innov().Converged(); }
    bool ACB_Innov_Next_Stage() override { return ACB_Innov().Next_Stage(); }
    bool ACB_Innov_Petrol_Seen() override { return ACB_Innov().Petrol_Seen(); }
    bool ACB_Innov_Vacuum_Ok() override { return ACB_Innov().Vacuum_Ok(); }
    void ACB_Innov_Trace_Add() override { ACB_Innov().Trace_Add(); }
    void ACB_Innov_Trace_Draw() override
    {
        if (Form_ACB_Monitor && Form_ACB_Monitor->isVisible())
            ACB_Monitor_Trace_Draw(*Form_ACB_Monitor, ACB_Innov().Trace);
    }
    void ACB_Innov_Vacuum_Draw() override { ::ACB_Innov_Vacuum_Draw(); }
    void ACB_Monitor_Close() override
    {
        if (Form_ACB_Monitor)
            Form_ACB_Monitor->close();
    }

    // Direct injection control and the comparison window.
    void ACB_Compare_Live() override
    {
        if (Form_ACB && Calibration_Data.ACB_Compare_Open)
            ACB_Compare_Live_Show(*Form_ACB);
    }
    void IC_Percent_Show() override
    {
        if (Form_CTRL && Calibration_Data.IC_Values.CTRL_Open)
            CTRL_Percent_Show(*Form_CTRL);
    }
    void ACB_Measure_Start() override
    {
        if (Form_ACB && Calibration_Data.ACB_Compare_Open)
            ACB_Compare_Measure_Start(*Form_ACB);
    }
    void ACB_Measure_Stop() override
    {
        if (Form_ACB)
            ACB_Compare_Measure_Stop(*Form_ACB);
    }
    void FAC_Factors_To_Controls() override { ::FAC_Factors_Fill(); }

    // The program box, as the configuration's Valvetronic switch sets it.
    void ACB_Type_Select(const QString &name) override { ACB_Run_Type_Select(name); }
    QString ACB_Script_Name(const QString &key) override { return ::ACB_Script_Name(key); }
    QString ACB_Type_Shown() override
    {
        return ACB_Bar().ComboBox_ACB_Type ? ACB_Bar().ComboBox_ACB_Type->currentText() : QString();
    }
};

} // namespace

void ACB_Init()
{
    // The page shows the stored program and options from the start: they are what a run takes.
    ACB_Run_Settings_Apply();
    Factors_Reset();
    RPM_Tools_Connect();
}

bool ACB_Begin_Down()
{
    return ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked();
}

void ACB_Innov_Vacuum_Draw()
{
    if (!Form_ACB_Monitor || !Form_ACB_Monitor->isVisible())
        return;
    ACB_Monitor_Live(*Form_ACB_Monitor, Live.Live_Petrol_Avg20.Mean, Live.Live_Press_Coll);
    ACB_Monitor_Vacuum_Draw(*Form_ACB_Monitor, ACB_Innov().Vacuum_Support, Settings.ACB_Vacuum_Diff,
                            Live.Live_Press_Coll);
}

void Calibration_Register_All()
{
    static Calibration_Implementation implementation;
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
