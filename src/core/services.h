#pragma once

// What the core, the link and the main window need of the configuration editor, the calibration,
// the diagnostics and the service functions.
//
// Those libraries lie below the callers, so they are reached through one table of hooks
// (`Services`) that each of them fills at start-up (`Config_Services_Register`,
// `Calibration_Services_Register`, `Diagnostics_Services_Register`, `Service_Services_Register`).
// A hook nobody filled does nothing when called and answers the neutral value of its result
// (false, 0, empty text), so callers never test for it.
//
// The shared state of those libraries that the link and the main window read or write (the
// calibration curve, the correction curves, the OBD flags, the loader and messenger flags, ...)
// is kept here as plain globals, and a few pure routines that the frame builders need are
// defined here.

#include "core/settings.h" // TColor

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

class QObject;

// A std::function that does nothing (and answers R{}) while empty.
template <class Sig>
class Service_Hook;

template <class R, class... A>
class Service_Hook<R(A...)> : public std::function<R(A...)>
{
public:
    using Base = std::function<R(A...)>;
    using Base::Base;
    using Base::operator=;

    R operator()(A... args) const
    {
        if (!static_cast<const Base &>(*this)) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return Base::operator()(std::forward<A>(args)...);
    }
};

struct Services_Class
{
    // ---- Configuration editor and car files ------------------------------------------------------
    Service_Hook<void()> CFG_Page_Init;         // start-up: Config_Object, reply lengths, type lists, defaults
    Service_Hook<void(std::int16_t)> CFG_Page_Show;
    Service_Hook<void()> CFG_Apply;             // loaded car file -> Config_Object and the window (action 9)
    Service_Hook<void()> CFG_Save;              // current configuration -> car file (action 10)
    Service_Hook<void()> CFG_Open_Dialog;
    Service_Hook<void()> CFG_Save_Dialog;
    Service_Hook<void()> CFG_To_Controls;       // every configuration control from Config_Object, nothing sent
    Service_Hook<void()> CFG_Defaults_Highlight;
    Service_Hook<bool()> CFG_Edit_Focused;      // an edit field of the main window has the focus
    Service_Hook<void(std::uint8_t)> CFG_Group_Show; // quick-configuration pop-up for a group
    Service_Hook<void()> CFG_Group_Live_RPM_Show;    // the pop-up's RPM edit after a status reply
    Service_Hook<void()> CFG_Group_Close;            // closes the pop-up (disconnect)
    Service_Hook<void()> CFG_Log_Update;
    Service_Hook<void()> CFG_LS_Type_Apply;
    Service_Hook<void()> CFG_Navigator_Build;
    Service_Hook<void()> CFG_Navigator_Frame_Place;
    Service_Hook<void()> CFG_Navigator_Hints;
    Service_Hook<bool()> CFG_Number_Changed;
    Service_Hook<void()> CFG_Car_ID_New;
    Service_Hook<void(const QString &)> CFG_Car_Owner_Read;
    Service_Hook<void()> CFG_Variant_Apply;
    Service_Hook<void()> CFG_Variant_Preheating_Label;
    Service_Hook<void()> Car_Data_To_Controls;
    Service_Hook<void()> CheckBox_ERR_Indic_GENClick;
    Service_Hook<void()> Label_ERR_Indic_GENClick;
    Service_Hook<void()> Label_ERR_Indic_GENMouseEnter;
    Service_Hook<void()> Label_ERR_Indic_GENMouseLeave;
    Service_Hook<void()> CNP_Live_Show;
    Service_Hook<void(bool)> CNP_Show_Level_Mode;
    Service_Hook<void()> CNP_Show_Level_Start;
    Service_Hook<void()> CNP_Close;             // consumption window closed (firmware below level 87)
    Service_Hook<void()> Injector_Widgets_Recolor; // per-cylinder labels and bars, in the colour scheme
    Service_Hook<void()> ComboBox_CFG_GI_TypeDropDown;
    Service_Hook<void()> ComboBox_CFG_GI_TypeCloseUp;
    Service_Hook<void()> ComboBox_CFG_GI_TypeChange;
    Service_Hook<void()> ComboBox_CFG_GLS_TypeChange;
    Service_Hook<void()> ComboBox_CFG_LS_TypeChange;
    Service_Hook<void()> RadioButton_CFG_GI_LPGClick;
    Service_Hook<void()> RadioButton_CFG_GI_CNGClick;
    Service_Hook<bool(int cylinder)> Cylinder_Gas_Button_Down;        // 1..8; false without a button
    Service_Hook<void(int cylinder, bool down)> Cylinder_Gas_Button_Set;
    Service_Hook<QString(int row, int cylinder)> IRC_Label_Text;       // row 1 or 2, cylinder 1..8
    Service_Hook<void(int row, int cylinder, const QString &)> IRC_Label_Set_Text;
    Service_Hook<void()> IRC_Labels_Transparent;
    Service_Hook<void()> F1_Gas_Injectors_Build;
    Service_Hook<void()> F1_Gas_Injectors_Free;
    Service_Hook<void()> F1_Petrol_Injectors_Build;
    Service_Hook<void()> F1_Petrol_Injectors_Free;
    Service_Hook<void()> Gas_Button_Master_Click;
    Service_Hook<bool()> Gas_Buttons_Any_Down;
    Service_Hook<void()> Gas_Buttons_Commit;
    Service_Hook<void(bool)> Gas_Buttons_Enable;
    Service_Hook<void(bool)> Gas_Buttons_Set_Down;
    Service_Hook<void()> Gas_Buttons_Visibility_Refresh;
    Service_Hook<void()> Gas_Cylinder_Controls_Refresh;
    Service_Hook<void()> GLS_Calibration_Step;
    Service_Hook<void()> GLS_Controls_Fill;
    Service_Hook<void(QObject *picture, TColor color, int led)> GLS_Led_Draw;
    Service_Hook<void()> GLS_Leds_Refresh;
    Service_Hook<void(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow)> GLS_Leds_Set;
    Service_Hook<void()> GLS_Leds_Cache_Clear;
    Service_Hook<void()> GLS_Types_Build;
    Service_Hook<void(int full_scale)> GLS_Voltage_Marker_Draw;
    Service_Hook<void()> Inject_Set_Panel_Build;
    Service_Hook<void()> Injector_Gauges_Layout;
    Service_Hook<void(bool alarm)> Injector_Gauges_Update;
    Service_Hook<void()> Injector_Panels_Rebuild;
    Service_Hook<void()> Injector_Picture_Show;
    Service_Hook<void()> Injector_Timing_Bars_Update;
    Service_Hook<void(int type)> Injector_Type_Defaults;
    Service_Hook<void()> LS_Trace_Add;
    Service_Hook<void()> LS_Trace_Draw;
    Service_Hook<void()> LS_Trace_Reset;
    Service_Hook<void()> LS_F1_Trace_Add;
    Service_Hook<void()> LS_F1_Trace_Draw;
    Service_Hook<void()> LS_F1_Trace_Reset;
    Service_Hook<int(const QString &name)> MAP_Type_Select;
    Service_Hook<void()> MAP_Types_Build_For_Model;
    Service_Hook<void(TColor)> PI_Polarity_Pos_Draw;
    Service_Hook<void()> RPM_Source_List_Build;
    Service_Hook<void()> RPM_Source_Ranges_Apply;
    Service_Hook<void()> ST_Reminder_Messages;
    Service_Hook<void()> TS_Form_Fill;
    Service_Hook<void()> YW_Functions_Build;
    // False (after the one warning) when a temperature table of the program is missing.
    Service_Hook<bool()> TMP_Table_Files_Check_All;
    Service_Hook<bool(int sensor)> TMP_Table_File_Check;
    // Main-window handlers that belong to the configuration editor.
    Service_Hook<void()> Button_GEN_IDClick;
    Service_Hook<void()> Button_GEN_MTClick;
    Service_Hook<void()> SpeedButton_GEN_LS_FacClick;
    Service_Hook<void()> Data_GEN_LoadMouseDown;
    Service_Hook<void()> Data_GEN_RangeMouseDown;
    Service_Hook<void()> Menu_File_Prn_ManualClick;
    Service_Hook<void()> Timer_TransmitCFGTimer;
    Service_Hook<void()> Timer_EnabledCFGTimer;
    Service_Hook<void()> Timer_WaitGENTimer;
    Service_Hook<void()> Timer_WatchTTTimer;
    Service_Hook<void()> Timer_ExtraInjTimer;
    Service_Hook<void()> Timer_SoundTimer;
    Service_Hook<void()> Timer_MAP_WaitTimer;
    Service_Hook<void()> Timer_INJ_LoadTimer;

    // ---- Calibration ----------------------------------------------------------------------------
    Service_Hook<void()> ACB_Init;              // start-up of the calibration tools
    Service_Hook<void()> ACB_Innov_Set_3;
    Service_Hook<void()> ACB_Type_List_Build;
    Service_Hook<void()> ACB_Settings_Apply;
    Service_Hook<void()> ACB_Settings_Save;     // ACB_* keys into the held settings file
    Service_Hook<void()> ADJ_Settings_Load;     // ADJ_* keys from the held settings file
    Service_Hook<void()> ADJ_Settings_Save;     // ADJ_* keys into the held settings file
    Service_Hook<void()> ACB_Start_Stop;
    Service_Hook<void()> ADJ_Start_Stop;
    Service_Hook<void()> ACB_Compare_Live;
    Service_Hook<void()> IC_Percent_Show;
    Service_Hook<bool()> ACB_Innov_Converged;
    Service_Hook<bool()> ACB_Innov_Next_Stage;
    Service_Hook<bool()> ACB_Innov_Petrol_Seen;
    Service_Hook<bool()> ACB_Innov_Vacuum_Ok;
    Service_Hook<bool()> ACB_Group_Next;
    Service_Hook<void()> ACB_Innov_Script;
    Service_Hook<void()> ACB_Innov_Script_End;
    Service_Hook<void()> ACB_Innov_Trace_Add;
    Service_Hook<void()> ACB_Innov_Trace_Draw;
    Service_Hook<void()> ACB_Innov_Vacuum_Draw;
    // Steps of the auto-calibration run by action words 130 .. 137.
    Service_Hook<void()> ACB_Load_Sample_Reset, ACB_Load_Sample_Add, ACB_Load_Sample_Store, ACB_Innov_Reset,
        ACB_Innov_Support_Sample, ACB_Innov_Petrol_Sample, ACB_Innov_Compare_Sample, ACB_Innov_Stage_Init,
        ACB_Innov_Gas_On, ACB_Innov_Offset_Step, ACB_Innov_Calc, ACB_Innov_Finish, ACB_Innov_Vacuum_Resume,
        ACB_Group_First_Gas;
    Service_Hook<void()> ACB_Measure_Start;
    Service_Hook<void()> ACB_Measure_Stop;
    Service_Hook<void()> ACB_Prompt_Color_Fail;
    Service_Hook<void()> ACB_Prompt_Color_Ok;
    Service_Hook<void()> ACB_Prompt_Color_Normal;
    Service_Hook<QString(int number)> ACB_Prompt_Text;
    Service_Hook<void()> ACB_Reply_Tick;
    Service_Hook<void()> ADJ_Reply_Tick;
    Service_Hook<void()> RPM_Diagnostics_Reply;
    Service_Hook<bool()> ACB_Begin_Down;        // Button_ACB_Begin is down (a run is on)
    Service_Hook<bool()> ADJ_Cylinder_Sample;
    Service_Hook<bool()> ADJ_Loop_Active;
    Service_Hook<void()> ADJ_Factors_Reset;
    Service_Hook<void(int cylinder, int value)> ADJ_Petrol_Value;
    Service_Hook<void(int cylinder, int value)> ADJ_Gas_Value;
    Service_Hook<void(int cylinder, int percent)> ADJ_Factor_Set;
    Service_Hook<int(int v1, int v2, int v3, int v4)> ADJ_Factor_From_Ratio;
    Service_Hook<void()> ADJ_Script_Consumption, ADJ_Script_End, ADJ_Script_Stand, ADJ_Script_Stand_End;
    Service_Hook<void()> ADJ_Script_List_Build;
    Service_Hook<void()> ADJ_Script_Names_Load;
    // Steps of the injector adjustment run by action words 143 .. 157.
    Service_Hook<void()> ADJ_Step_Clear_Factors, ADJ_Step_Loop_Count, ADJ_Step_Group_All, ADJ_Step_Control_Clear,
        ADJ_Step_Control_Set, ADJ_Step_Cylinder, ADJ_Step_Factors, ADJ_Step_Completion, ADJ_Finish,
        ADJ_Mark_Gas_On, ADJ_Mark_Gas_Off, ADJ_Mark_Petrol_On, ADJ_Mark_Petrol_Off, ADJ_Marks_Clear,
        ADJ_Progress;
    Service_Hook<void()> Button_CLB_DICClick;
    Service_Hook<bool()> RPM_Start_Down;        // Button_RPM_StartStop is down
    Service_Hook<bool()> MapT_Refresh_Checked;  // CheckBox_MapT_Refresh ticked
    Service_Hook<void()> MAP_Temper_List_Fill;
    Service_Hook<void()> CLB_Axis_Captions;
    Service_Hook<void()> CLB_Background_Draw;
    Service_Hook<void()> CLB_Colors_Apply;      // side bars and axis labels in the colour scheme
    Service_Hook<void()> CLB_Diagram_Draw;
    Service_Hook<void()> CLB_Default_Diagram;
    Service_Hook<void()> CLB_Default_Points;
    Service_Hook<void()> CLB_Geometry_Init;
    Service_Hook<void()> CLB_Legend_Create;
    Service_Hook<void()> CLB_Legend_Buttons_Apply; // legend buttons down as their show flags say
    Service_Hook<void()> CLB_Legend_Fonts;
    Service_Hook<void(int line, bool enabled)> CLB_Legend_Item_Text;
    Service_Hook<void()> CLB_Legend_Place;
    Service_Hook<void(bool)> CLB_Legend_Show;
    Service_Hook<void()> CLB_Map_Copy_In;
    Service_Hook<void()> CLB_Map_Keep;
    Service_Hook<void()> CLB_Map_Count;
    Service_Hook<void()> CLB_Map_Received;
    Service_Hook<void()> CLB_Map_Tools_Enable;
    Service_Hook<int()> CLB_Nearest_Point;
    Service_Hook<void(std::uint16_t key)> CLB_Map_Key_Move;
    Service_Hook<void(std::uint16_t key)> CLB_Map_Key_Select;
    Service_Hook<void(std::uint16_t key)> CLB_Point_Key_Move;
    Service_Hook<void(std::uint16_t key)> CLB_Point_Key_Select;
    Service_Hook<std::int32_t(std::int32_t)> CLB_Scale_X;
    Service_Hook<std::int32_t(std::int32_t)> CLB_Scale_Y;
    Service_Hook<bool(int kind, int column)> DIC_Cell_Learned;
    Service_Hook<void(bool)> DIC_Counters_Show;
    Service_Hook<int()> DIC_First_Column;
    Service_Hook<void(bool)> DIC_Message_Place;
    Service_Hook<void()> DIC_Texts_Load;
    Service_Hook<void()> DIC_Wait_Arm;
    // The byte under which axis point `point` of correction curve `curve` travels; interior points
    // are snapped to it in the curve.
    Service_Hook<std::uint8_t(int curve, int point)> FAC_Axis_Quantise;
    Service_Hook<void()> FAC_Curves_Default;
    Service_Hook<bool()> FAC_Diagram_Active;
    Service_Hook<void()> FAC_Diagram_Draw;
    Service_Hook<void()> FAC_DiffPressS_Limits, FAC_DiffPressB_Limits, FAC_TempGasS_Limits, FAC_TempGasB_Limits,
        FAC_Power_Limits;
    Service_Hook<void()> FAC_Live_Markers;
    Service_Hook<void()> FAC_Page_Layout;
    Service_Hook<void(std::uint16_t key)> FAC_Point_Key_Move;
    Service_Hook<void(std::uint16_t key)> FAC_Point_Key_Select;
    Service_Hook<void()> FAC_Point_Unselect;
    Service_Hook<void()> FAC_View_Switch;
    Service_Hook<void()> Inject_Factor_Show;
    Service_Hook<void()> RPM_Divider_Changed;
    Service_Hook<void()> RPM_Form_Translate;
    Service_Hook<int(int sensitivity)> RPM_Level_Index;
    Service_Hook<void()> RPM_Histogram_Draw;
    Service_Hook<void()> RPM_Div_Live;
    Service_Hook<void()> RPM_Div_Close;         // the RPM divider window (disconnect)
    Service_Hook<void(int ms)> RPM_Timer_Set;   // UpDown_RPM_Timer of the prepared RPM settings window
    Service_Hook<void()> TAB_Color;
    Service_Hook<void()> TAB_Default;
    Service_Hook<void()> TAB_Layout;
    Service_Hook<void()> TAB_Pack_Chunk;
    Service_Hook<void()> TAB_Received;
    Service_Hook<void()> TAB_Reply_Refresh;
    Service_Hook<void(bool)> TAB_Show;
    Service_Hook<void()> TAB_Size_Set;
    Service_Hook<void()> TAB_Tail_Tick;
    Service_Hook<void()> TAB_Trail_Clear;
    Service_Hook<bool()> TAB_Transmit_Next;
    Service_Hook<void()> Timer_CountnerTimer;
    Service_Hook<void()> Timer_Injection_DiagramTimer;
    Service_Hook<void()> Timer_EBTimer;

    // ---- Diagnostics ----------------------------------------------------------------------------
    Service_Hook<bool()> OBD_On_Checked;        // CheckBox_OBD_On ticked
    Service_Hook<void()> OSC_Measure_Uncheck;   // unticks CheckBox_OSC_Measure (ends measure mode)
    Service_Hook<void()> Drive_Test_Update;
    Service_Hook<void()> Inject_Detect_Animate;
    Service_Hook<void()> Inject_Detect_Result;
    Service_Hook<void()> OBD_Command_Mask_Update;
    Service_Hook<void()> OBD_Err_Clear_Defaults;
    Service_Hook<void()> OBD_Err_Clear_Form_Fill;
    Service_Hook<void(bool resume)> OBD_Hold_Resume;
    Service_Hook<void(bool on)> OBD_Link_State_Show;
    Service_Hook<void(bool connected)> OBD_Link_Changed;
    Service_Hook<void()> OBD_Page_Refresh;
    Service_Hook<void()> OBD_Page_Reset;
    Service_Hook<void()> OBD_Page_Start;
    Service_Hook<void()> OBD_Page_Translate;
    // Action words 84 .. 91 of the OBD exchange.
    Service_Hook<void()> OBD_Request_Announce, OBD_Request_Send, OBD_Answer_Read, OBD_Answer_Decode,
        OBD_Scan_Config_Send, OBD_Status_Read, OBD_Status_Update;
    Service_Hook<void()> OBD_Settings_Load;     // OBD_* keys from the held settings file
    Service_Hook<void()> OBD_Settings_Save;     // OBD_* keys into the held settings file
    Service_Hook<void()> OBD_Trace_Size_Init;
    Service_Hook<void(bool)> OBD_Trim_Row_Setup;
    Service_Hook<void(std::uint8_t rows)> OBD_Types_Build;
    Service_Hook<void(bool)> OBD_SET_Mode_Controls_Show;
    Service_Hook<void()> OSC_Channel_Map_Default;
    Service_Hook<void()> OSC_Channel_Pick_Apply;
    Service_Hook<void()> OSC_Image_Redraw;
    Service_Hook<void()> OSC_Page_Init;
    Service_Hook<void()> OSC_Sample_Append;
    Service_Hook<void(bool)> OSC_Measure_Enable;
    Service_Hook<void()> OSC_Record_Append;
    Service_Hook<std::int32_t()> OSC_Slot_Value_TempVap, OSC_Slot_Value_TempGas, OSC_Slot_Value_PressDiff,
        OSC_Slot_Value_Lambda, OSC_Slot_Value_PressColl;
    Service_Hook<QString()> OSC_Slot_Caption_TempVap, OSC_Slot_Caption_TempGas, OSC_Slot_Caption_PressDiff,
        OSC_Slot_Caption_Lambda, OSC_Slot_Caption_PressColl;
    Service_Hook<void(int row_height, int full_height)> OSC_Scale_Labels_Place;
    Service_Hook<void()> OSC_Scale_Labels_Text;
    Service_Hook<void()> OSC_Settings_Save;     // OSC_* keys into the held settings file
    // Range of the oscilloscope scale control of that name (UpDown_OSC_Scale_Left_Time, ..._Left_RPM,
    // ..._Right_Temp, ..._Right_Press); false while the oscilloscope page has not set it (the
    // stored maximum is then kept).
    Service_Hook<bool(const QString &control_name, int &min, int &max)> OSC_Scale_Range;
    Service_Hook<void()> PV_Ratio_Update;
    Service_Hook<void(const QString &line)> RxTx_Data_Add_Line; // frame monitor: a diagnostic line
    Service_Hook<void()> RxTx_Eeprom_Show;
    Service_Hook<void()> Timer_RightBtnTimer;
    Service_Hook<void()> Timer_CutOffTimer;
    Service_Hook<void()> Timer_OBD_CompositeTimer;

    // ---- Service functions ----------------------------------------------------------------------
    Service_Hook<void()> FTP_Close_Timer_Start;
    Service_Hook<bool()> FTP_News_Show_Newest;
    Service_Hook<void()> LDR_Captions_Create;
    Service_Hook<void()> LDR_Captions_Free;
    Service_Hook<void()> LDR_Captions_Translate;
    Service_Hook<void()> LDR_Open;
    Service_Hook<void()> LDR_Update_Check;
    Service_Hook<void()> Loader_Config_Restore;
    Service_Hook<void()> Loader_Config_Restore_Skip;
    Service_Hook<void()> Loader_Exit;
    Service_Hook<void()> Loader_Family_Table;
    Service_Hook<void()> Loader_Reply;
    Service_Hook<void()> Loader_Link_Lost;
    Service_Hook<void()> Loader_Connect;
    Service_Hook<void()> Loader_Send_Header;
    Service_Hook<bool(std::uint8_t type, const QString &text)> Log_Event;
    Service_Hook<void()> Log_Files_Delete;
    Service_Hook<void()> Log_FTP_Close;         // the three FTP connections: close when open ...
    Service_Hook<void()> FTP_Close;
    Service_Hook<void()> Master_FTP_Close;
    Service_Hook<bool()> Log_FTP_Exists;        // ... and whether each one exists
    Service_Hook<bool()> FTP_Exists;
    Service_Hook<bool()> Master_FTP_Exists;
    Service_Hook<void(int ms)> Log_Timer_Set;
    Service_Hook<void()> Log_Upload_Timer;
    Service_Hook<void()> Master_Poll;
    Service_Hook<void()> Master_Server_Cleanup;
    Service_Hook<void()> Messenger_History_Clear;
    Service_Hook<void()> Messenger_History_Load;
    Service_Hook<void()> Messenger_Incoming_Mark;
    Service_Hook<void(bool now)> Messenger_Poll;
    Service_Hook<void(int ms)> Messenger_Timer_Set;
    Service_Hook<void()> PRN_Live_Values_Fill;
    Service_Hook<void()> Viewer_Capture_Car_ID;
    Service_Hook<void()> Viewer_Capture_Tables;
    Service_Hook<bool()> Viewer_Folders;        // false when a viewer folder cannot be created
    Service_Hook<void(const QByteArray &frame)> Viewer_Frame_Save;
    Service_Hook<void(const QByteArray &frame)> Viewer_Reply_Save;
    Service_Hook<void()> Viewer_Data_Write;
    Service_Hook<void()> Viewer_Data_Clear;
    Service_Hook<void()> Viewer_Check;
    Service_Hook<void(bool mode)> Viewer_GAS_Write;
    Service_Hook<void()> Viewer_Windows_Write;
};

extern Services_Class Services;

// ---- Shared state: configuration editor -------------------------------------------------------------
extern std::int16_t CFG_Page_Current;             // configuration page shown (1..10), 0 none
extern std::array<bool, 11> CFG_Page_Enabled;     // [1..10], all set
extern QString F1_Map_Suffix;                     // "Map10" or empty
extern std::int32_t CNP_Per_Hour;                 // consumption per hour, tenths
extern std::int32_t CNP_Per_Distance;             // consumption per distance, tenths
extern std::array<std::uint8_t, 3> Inject_Widget_Markers;
// RPM / petrol-inject switching table (car-file keys GPG_PET_RPM_RPM_n, GPG_PET_RPM_Cyc_n), [1..8].
struct GPG_PET_RPM_Table_Class
{
    std::array<std::int32_t, 9> RPM{};
    std::array<std::int32_t, 9> Cyc{};
};
extern GPG_PET_RPM_Table_Class GPG_PET_RPM_Table;

// ---- Shared state: calibration -------------------------------------------------------------------
extern std::int32_t ACB_Column_Count;             // 20 with ACB_Lambda, else 12
extern bool ACB_Compare_Open;                     // the comparison window is open
extern bool ACB_Monitor_Open;                     // the auto-calibration monitor is open
// Flags and sums of the auto-calibration that the link reads and sets.
extern bool ACB_Continue_Flag;                    // set by CFG_Write_Done and word 138, cleared by 139
extern bool ACB_Stage_Flag;                       // words 140, 141
extern std::int32_t ACB_Avg_Sum[2];               // cleared by word 142, fed by the status decoder
extern std::int32_t ACB_Avg_Count[2];
extern bool ACB_Measure_Armed;                    // command 53 builder
extern bool ACB_Compare_Stop[2];                  // stop the petrol-time comparison while a run measures
extern bool IC_Forced_Gas;                        // direct injection control: forced gas
extern std::int32_t Supp_DiffPress, Supp_TempGas, Supp_TempVap, Supp_Power; // support-point results
extern std::array<std::uint8_t, 10> ADJ_Sample_Buffer; // copied from the command-194 reply
// The injector-adjustment scripts: key, English name, translated name, timing values.
struct ADJ_SCR_Record
{
    const char *Key;
    const char *English;
    QString Name;
    std::int32_t Pause = 0, Stabil = 0, Compar = 0, Period = 0, Time = 0;
    bool Enabled = true;
};
extern std::array<ADJ_SCR_Record, 3> ADJ_SCR_Table; // By_Lambda, By_Consumption, By_Stand
// The nine-point calibration curve (microseconds).
struct CLB_Points_Class
{
    std::array<std::int32_t, 9> Petrol{};
    std::array<std::int32_t, 9> Gas{};
};
extern CLB_Points_Class CLB_Points;
extern std::int32_t CLB_Point_Maximum;
extern bool CLB_Last_Point_Flag;
extern std::int32_t CLB_Map_Point_Selected;       // -1 none
extern std::int32_t CLB_Point_Selected;           // -1 none
extern bool CLB_Point_Marked, CLB_Left_Action, CLB_Right_Action, CLB_Knik_On, CLB_Knik_Pick;
extern std::int32_t CLB_Knik_Number;              // 1..7, 0 none
// The learned map: per column 1..32 a petrol and a gas value (0 none).
struct DIC_Map_Cells_Class
{
    std::array<std::int32_t, 33> Petrol{};
    std::array<std::int32_t, 33> Gas{};
};
extern DIC_Map_Cells_Class DIC_Map_Cells;
// The five correction curves [1..5], eight axis points and corrections each [1..8].
struct FAC_Curve_Record
{
    std::array<std::int32_t, 9> Axis{};
    std::array<std::int32_t, 9> Correction{}; // 0 .. 19900
};
extern std::array<FAC_Curve_Record, 6> FAC_Curve_Table;
extern bool FAC_Point_Picked;
extern std::array<std::int32_t, 5> FAC_Reported_Factors; // factor x 10000: pressure, gas temp, supply, vacuum, vaporizer
extern std::array<std::int32_t, 9> Inject_Factors;      // [1..8], 128 = 1.00
extern std::array<std::uint16_t, 73> RPM_Histogram;
extern QByteArray RPM_Table_Packed;               // packed RPM correction table
extern std::int32_t RPM_Table_Offset;
extern std::int32_t RPM_Table_Total;

// ---- Shared state: diagnostics -------------------------------------------------------------------
extern bool OBD_Answer_Waiting;                   // condition 217
extern bool OBD_Status_Waiting;                   // condition 218
extern bool OBD_Playback;                         // a scanner file is played back
extern bool OBD_Err_Clear_Refresh;                // the clearing window asks to be refilled
extern bool Inject_Detect_Flag;                   // cleared by the command-53 builder
// OBD send queue: at most 20 commands, no duplicates.
extern QList<std::int32_t> OBD_Command_Queue;
bool OBD_Command_Queue_Push(std::int32_t command);
struct OBD_Status_Texts_Class
{
    QString Short_Trim, Long_Trim, IdleRun_Factor, Power_Factor;
    std::int32_t IdleRun_Counter = 0, Power_Counter = 0; // 0..15
};
extern OBD_Status_Texts_Class OBD_Status_Texts;
// The OBD scanner's working file: Oscilloscope_Dir + "Scan.tmp".
QString OBD_Scan_File();

// ---- Shared state: service functions -------------------------------------------------------------
extern std::uint8_t FTP_Step;                     // what the update pop-up does next (1: update check)
extern std::uint8_t LDR_Update_Flag;
extern std::int32_t LDR_Newer_Version;            // x * 100 + y
extern QString Loader_CFG_Name;                   // car file saved before a firmware update
extern bool Loader_Active;                        // replies of the bootloader address go to the loader
extern bool Loader_Shown;                         // the firmware loader window is showing
extern bool Messenger_Consultant_Online;
extern bool Messenger_Chat_Open;
extern bool Messenger_Not_Received;               // a sent message is still marked as not received
extern bool PRN_Window_Open;
extern bool Viewer_Running;

// ---- Pure routines the frame builders use ---------------------------------------------------------
// Factor byte pair of a signed percent factor (support: the support point, scale: the factor's scale).
void FAC_Encode_Percent(std::int32_t factor, std::int32_t support, std::int32_t scale, std::uint8_t &byte1,
                        std::uint8_t &byte2);
// byte 1 = abs(factor) x scale (1.28 or 1.31072) rounded half to even and kept to 127, bit 7 for a
// negative factor, 5 for 0; byte 2 = 0.
void FAC_Encode_Scaled(std::int32_t factor, double scale, std::uint8_t &byte1, std::uint8_t &byte2);
// One byte for a signed percent: 5 for 0, else the magnitude with bit 7 for a negative value.
std::uint8_t FAC_Encode_Signed(std::int32_t value);
// Consumption in tenths as text: one decimal below 10.0, a whole number from 10.0 on.
QString CNP_Value_Text(std::int32_t tenths);
// True when first <= column <= 13.
bool DIC_Column_Valid(int column, int first_column);
// Time window (microseconds) of an injector type for the jet indicator; false (outputs untouched)
// for a type without one.
bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi);
