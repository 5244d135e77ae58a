/*
 * Lays down the exchanges with the controller as scripts, which are lists of small integers, and
 * binds those integers to the routines and tests that carry them out. Link_Words_Register fills
 * four tables: action words, conditions from 201 up, numbered script builders and action codes. An
 * action code or script number then picks a builder, which rewinds the shared cursor
 * Script_State.Script_PC and emits its words. Choices made with an if in a builder are settled
 * while the script is built; conditions are asked when the script reaches them. Scripts_State
 * carries the progress of connecting and reading from one word to the next.
 */
#include "link/scripts.h"

#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine_state.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "link/sequencer.h"
#include "link/calibration_data.h"
#include "link/diagnostics_data.h"
#include "link/service_functions_data.h"

#include <QTimer>

#include <initializer_list>

// Words 18, 21, 22 and 117 move these flags together with Connect_Script_Build. Word 18 clears
// Config_Read_Whole and word 117, at the end of the connect script, sets it, so a connect that
// stops halfway leaves the configuration marked as not wholly read.
Scripts_State_Class Scripts_State;

namespace {

// Appends at the cursor, so several calls in a row extend one script. A condition is followed by a
// distance, counted from the distance's own position and taken when the test is false: in 221, 3,
// 62, 63, 37 a false 221 lands on 37. A negative distance loops: in 57, 58, 208, -3, 59 a false
// 208 goes back to 57. Whoever adds or removes words between a condition and its target must
// adjust the distance.
void words(std::initializer_list<int32_t> list)
{
    for (int32_t w : list)
        Script_Emit(w);
}

// Must precede the first words() of a builder, or the new words would follow those of the previous
// script. It moves only the cursor and erases nothing, so a shorter script still has old words
// behind it and needs an ending of its own.
void begin()
{
    Script_State.Script_PC = 0;
}

// ---- The scripts of the action codes ------------------------------------------------------------

void script_work_mode_next() // 0, code 1
{
    begin();
    // The mode is looked at while the script is built, not when it runs. In mode 2 the control
    // word 8 goes out (113) before the mode request (24); in the other modes the script holds 24
    // alone and the control word stays as it was.
    if (Live.Live_Work_Mode == 2) {
        Link_Frames.Link_Control_Word = 8;
        words({113});
    }
    words({24});
    Script_End_Poll();
}

// Sends the control word 8 ahead of the switch request in every mode, unlike script 0, which does
// so only in mode 2.
void script_cylinder_switch() // 1, code 2
{
    begin();
    Link_Frames.Link_Control_Word = 8;
    words({113, 25});
    Script_End_Poll();
}

void script_petrol_mode() // 2, code 3
{
    begin();
    words({26});
    Script_End_Poll();
}

void script_auto_mode() // 3, code 4
{
    begin();
    words({27});
    Script_End_Poll();
}

// The closing pair 8, 10 hands over to script 10, script_receive_all, so no ending of its own is
// added here.
void script_car_id_then_all() // 5, code 8
{
    begin();
    words({21, 33, 34, 8, 10});
}

// Words come in pairs of a read request and the decoder of its reply, such as 37 and 38, and the
// order within a pair must hold. Condition 221 guards the fifth injector table (62, 63) and 227
// the curves (67, 68), so a controller that fails either test is not asked for that frame.
void script_receive_params() // 6, code 12
{
    begin();
    words({21, 221, 3, 62, 63, 37, 38, 227, 3, 67, 68});
    Script_End_Receive();
}

// 53 and 54 fetch the table's size, then 57 and 58 repeat for each chunk until condition 208 finds
// the offset at or past the total. Word 59 follows the loop, so the table is handed on once, after
// its last chunk.
void script_receive_rpm_table() // 7, code 19
{
    begin();
    words({21, 53, 54, 57, 58, 208, -3, 59});
    Script_End_Receive();
}

void script_receive_injector_table() // 8, code 14
{
    begin();
    words({21, 41, 42});
    Script_End_Receive();
}

void script_receive_cylinder_data() // 9, code 17
{
    begin();
    words({21, 45, 46});
    Script_End_Receive();
}

// Joins the single receive scripts into one read between 21 and its end, and adds the service
// timer (81, 82) where condition 210 holds. A new block of the configuration has to be added here
// as well as in Connect_Script_Build, which keeps a list of its own.
void script_receive_all() // 10, code 6
{
    begin();
    words({21, 33, 34, 221, 3, 62, 63, 37, 38, 227, 3, 67, 68, 53, 54, 57, 58, 208, -3, 59, 41, 42, 45, 46, 210, 3,
          81, 82});
    Script_End_Receive();
}

// The pattern of the write scripts: one word sets the length of the coming frame (31), 23
// announces it, and the next sends the frame (32). Word 23 has to stand between them, since it
// announces the length that was set last.
void script_send_car_id() // 11, code 7
{
    begin();
    words({31, 23, 32});
    Script_End_Status();
}

// Each optional frame is guarded by a condition with distance 4, which steps over its three words:
// length, announcement and frame. For example, a false 221 passes 60, 23, 61 and goes on with 225.
void script_send_params() // 12, code 11
{
    begin();
    words({35, 23, 36, 221, 4, 60, 23, 61, 225, 4, 122, 23, 123, 228, 4, 65, 23, 66});
    Script_End_Status();
}

// When 209 finds no table to transmit, the distance 10 passes over everything up to the script's
// ending. Otherwise the parameter block goes first with the length set by 111, then the table size
// (52), then the chunks: 208, -4 returns to 55, so each chunk gets its own length and announcement
// while the size is sent once.
void script_send_rpm_table() // 13, code 18
{
    begin();
    words({209, 10, 111, 23, 36, 52, 55, 23, 56, 208, -4});
    Script_End_Status();
}

void script_send_injector_table() // 14, code 13
{
    begin();
    words({39, 23, 40});
    Script_End_Status();
}

void script_send_cylinder_data() // 15, code 16
{
    begin();
    words({43, 23, 44});
    Script_End_Status();
}

// Word 88 sets the announced length to 19 and 83 announces it in place of 23, because the OBD
// exchange has its own announcement.
void script_send_obd_scan() // 16, code 40
{
    begin();
    words({88, 83, 89});
    Script_End_Poll();
}

// The table part has distance 7 after 209, not the 10 of script 13: the parameter block has
// already gone out at the start, so 111, 23, 36 are left out here.
void script_send_all() // 17, code 5
{
    begin();
    words({35, 23, 36, 221, 4, 60, 23, 61, 228, 4, 65, 23, 66, 225, 4, 122, 23, 123, 209, 7, 52, 55, 23, 56, 208, -4,
          39, 23, 40, 43, 23, 44});
    Script_End_Status();
}

void script_clear_errors() // 18, code 15
{
    begin();
    words({114});
    Script_End_Poll();
}

// Each table passes through a read, a decoder and a calibration step: 69, 70, 71 copy table 39 in,
// and 73, 74, 75 then keep table 40. The calibration step must come after its decoder, which
// delivers the values.
void script_maps_39_40() // 19, code 28
{
    begin();
    words({69, 70, 71, 73, 74, 75});
    Script_End_Poll();
}

// Reads table 41 through the decoder of table 39 but leaves out the copy step 71, then writes the
// injector table with the usual three words.
void script_map_41_then_curve() // 20, code 29
{
    begin();
    words({28, 72, 70, 39, 23, 40});
    Script_End_Status();
}

// Table 41 shares decoder 70 and copy step 71 with table 39, so a change to either word affects
// both tables.
void script_map_41() // 21, code 30
{
    begin();
    words({72, 70, 71});
    Script_End_Poll();
}

// Table 42 likewise shares 74 and 75 with table 40; only the read request differs.
void script_map_42() // 22, code 31
{
    begin();
    words({76, 74, 75});
    Script_End_Poll();
}

// No ending is appended: word 112 raises Script_Stop_Flag itself before it shows the loader.
void script_bootloader() // 23, code 37: petrol mode, eight status polls, then the loader
{
    begin();
    words({28, 26, 29, 30, 2, 2, 7, 0, 112});
}

void script_param_128() // 25, code 35
{
    begin();
    words({120, 119, 121});
    Script_End_Poll();
}

// Switches to petrol, writes the parameter block and closes that write with 20, then sends the
// control word. Status polls 29, 30 repeat through 207, -3 until Inject_Detect_Flag is set. After
// that, 115 drops bit 0 of the control word and 113 sends it again, which must happen in this
// order for the controller to get the cleared bit.
void script_inject_detect() // code 22
{
    begin();
    words({28, 26, 35, 23, 36, 20, 28, 113, 29, 30, 207, -3, 115, 113});
    // The parameter block and the calibration curve read back with the detected type are a read of
    // the configuration (21 to 22): a save waits for both, and for the result applied after them.
    words({21, 37, 38, 41, 42, 116});
    // Word 116 is the last one before this ending, so the detection result is applied after both
    // read-backs and still inside the configuration read.
    Script_End_Receive();
}

void script_service_timer_write() // code 23
{
    begin();
    words({79, 23, 80});
    Script_End_Poll();
}

void script_service_timer_read() // code 24
{
    // The service timer's fields travel in the car file: a read of the configuration, as every
    // receive script's.
    begin();
    words({21, 81, 82});
    Script_End_Receive();
}

void script_direct_control() // code 25
{
    begin();
    words({101, 23, 102});
    Script_End_Status();
}

void script_serial_block() // code 27
{
    begin();
    words({106, 107, 108});
    Script_End_Receive();
}

void script_param_85_curves() // code 32: parameter 85 with its follow-ups, then the correction curves
{
    CFG_Pending_ID = 85;
    Param_Followups();
    // Takes the place of word 35, so the script can start directly with 23. The length is three
    // bytes for each listed parameter plus three: 4 parameters give 15. It must come after
    // Param_Followups, which fills the list, and the cast holds up to 84 entries (255); 85 would
    // wrap to 2.
    Link_Frames.Link_Next_Length = quint8(3 * Param_ID_List.Count + 3);
    begin();
    words({23, 36});
    // A controller with the fifth curve keeps it in a frame of its own (192): a moved point of it
    // goes with the others. Below level 86 that frame holds only the small family's RPM points,
    // which a curve's point does not change and which their own edit sends (code 34).
    if (FW_Level_86())
        words({60, 23, 61});
    words({65, 23, 66});
    Script_End_Status();
}

void script_control_word() // code 33
{
    begin();
    words({28, 113});
    Script_End_Poll();
}

void script_curve_5() // code 34
{
    begin();
    words({60, 23, 61});
    Script_End_Status();
}

void script_obd_then_174() // code 41
{
    begin();
    words({88, 83, 89, 3, 174});
}

// Action code 47 passes 158 and code 48 passes 159; the list is filled by 160 in both cases, so
// only the read request differs.
void script_temper_map(int32_t read_word) // codes 47, 48
{
    begin();
    words({read_word, 160});
    Script_End_Receive();
}

void script_obd_err_settings_read() // code 50
{
    begin();
    words({21, 96, 97});
    Script_End_Receive();
}

void script_obd_err_settings_write() // code 51
{
    begin();
    words({94, 23, 95});
    Script_End_Status();
}

// Marks the viewer as running before the connect script is laid down; word 117 calls Viewer_Check
// at the end of that script. Unlike Connect_Script_Start, it does not take the first step itself.
void script_reconnect() // code 52
{
    Service_Functions_Data.Viewer_Running = true;
    Connect_Script_Build();
}

// ---- Words that are not frame builders or decoders -------------------------------------------------

// Word 20, the end of every write script.
void CFG_Write_Done()
{
    // Cleared before the info line is refreshed, so that the line is drawn from the finished
    // state.
    CFG_Transfer.CFG_Write_Pending = false;
    Link_Indicators().Info_Line_Update();
    // The request is dropped before the buttons are enabled, so one write releases them once. With
    // MonoInject set they are disabled instead.
    if (CFG_Transfer.Gas_Buttons_Pending) {
        CFG_Transfer.Gas_Buttons_Pending = false;
        Gas_Button_Column().Gas_Buttons_Enable(!Config_Object.MonoInject);
    }
    // A write during auto-calibration or injector adjustment puts the run into its pause phase and
    // restarts its wait, so measuring does not go on directly after a change of settings.
    if (Calibration_Run_State().ACB_Begin_Down() || Script_Displays().ADJ_Running()) {
        Calibration_Data.ACB_Pause_Phase = true;
        Script_Displays().ACB_Wait_Restart();
    }
    // Starts the cut-off interval afresh from the end of the write, whatever time had already run.
    Link_Timer_CutOff()->stop();
    Link_Timer_CutOff()->start();
    Transmission_Message_Remove();
}

// Condition 206: below level 78 a new map waits to be read; every test below level 78 clears
// the waiting flag.
bool new_map_test()
{
    if (FW_Level_78())
        return false;
    // The answer has to be taken before the flag is cleared. With Auto_Corr_MAP off the result is
    // false and the waiting map is dropped all the same, so switching the option on later does not
    // bring it back.
    const bool result = Config_Object.Auto_Corr_MAP && Live.New_Map_Waiting;
    Live.New_Map_Waiting = false;
    return result;
}

// An action word that runs one step of the auto-calibration or injector adjustment.
template <void (Calibration_Script_Words_Interface::*Step)()>
void calibration_step()
{
    (Calibration_Script_Words().*Step)();
}

// The lambdas fetch their interface object when the word runs, not here, so registering does not
// depend on which implementation is in use at this moment. A word's number is its identity in all
// scripts: renumbering one means changing every list that contains it.
void register_words()
{
    const auto word = [](int w, Script_Routine fn) { Script_Word_Set(w, fn); };
    word(13, Hello_Send);
    word(14, Ident_Block_Read);
    word(16, [] { Live.Link_Initial_Read = true; });
    word(17, [] { Live.Link_Initial_Read = false; });
    // The connect script can pass here twice, since condition 201 may repeat the identification.
    // Every flag is therefore set outright, and the second pass starts again with nothing read.
    word(18, [] {
        Ident_Decode(Link_Frames.Link_Rx_Frame, Link_Frames.Link_Rx_Expected);
        Scripts_State.Config_Read_Running = true; // the whole configuration follows
        Scripts_State.Config_Read_Whole = false;  // nothing of this controller is read yet
        Scripts_State.Controller_Identified = true;
        Scripts_State.Controller_Read_Shown = false;
    });
    word(20, CFG_Write_Done);
    word(21, [] {
        Scripts_State.Config_Read_Running = true;
        Link_Indicators().Status_Receive_Begin();
    });
    // In the connect script 22 comes before the OBD words and the error settings (96, 97), which
    // is why the read must not be reported as over here.
    word(22, [] {
        // The connect script reads on after it: its read ends with the script (word 117).
        if (!Scripts_State.Connect_Script_Running)
            Scripts_State.Config_Read_Running = false;
        Link_Indicators().Status_Receive_End();
    });
    word(23, Param_Length_Announce);
    word(24, Work_Mode_Next_Send);
    word(25, Cylinder_Switch_Send);
    word(26, Petrol_Mode_Send);
    word(27, Auto_Mode_Send);
    word(28, [] { Link_Frames.Link_Tx_Length = 5; });
    word(29, Status_Read_Request);
    word(30, DATA_Live_Decode);
    word(31, Write_Len_Car_ID);
    word(32, Car_ID_Send);
    word(33, Car_ID_Read);
    word(34, Reply_Car_ID);
    word(35, Write_Len_Param_Block);
    word(36, Param_Block_Send);
    word(37, Param_Block_Read);
    word(38, Reply_Param_Block);
    word(39, Write_Len_Injector_Table);
    word(40, Injector_Table_Send);
    word(41, Injector_Table_Read);
    word(42, Reply_Injector_Table);
    word(43, Write_Len_Cylinder_Data);
    word(44, Cylinder_Data_Send);
    word(45, Cylinder_Data_Read);
    word(46, Reply_Cylinder_Data);
    word(47, Write_Len_Password_Owner);
    word(48, Password_Owner_Send);
    word(49, Password_Owner_Read);
    word(50, Reply_Password_Owner);
    word(51, [] {
        Reply_Displays().PSW_Remember();
        // The password block is written: its length announcement's "Data transmission" goes.
        Transmission_Message_Remove();
    });
    word(52, RPM_Table_Size_Send);
    word(53, RPM_Table_Size_Read);
    word(54, Reply_RPM_Table_Size);
    word(55, Write_Len_RPM_Table_Chunk);
    word(56, RPM_Table_Send);
    word(57, RPM_Table_Chunk_Read);
    word(58, Reply_RPM_Table_Chunk);
    word(59, [] { Calibration_Script_Words().TAB_Received(); });
    word(60, Write_Len_Injector_Table_5);
    word(61, Injector_Table_5_Send);
    word(62, Injector_Table_5_Read);
    word(63, Reply_Injector_Table_5);
    word(64, [] { Calibration_Script_Words().FAC_Curves_Default(); });
    word(65, Write_Len_Injector_Tables);
    word(66, Injector_Tables_Send);
    word(67, Injector_Tables_Read);
    word(68, Reply_Injector_Tables);
    word(69, Table_39_Read);
    word(70, Reply_Table_39);
    word(71, [] { Calibration_Script_Words().CLB_Map_Copy_In(); });
    word(72, Table_41_Read);
    word(73, Table_40_Read);
    word(74, Reply_Table_40);
    word(75, [] { Calibration_Script_Words().CLB_Map_Keep(); });
    word(76, Table_42_Read);
    word(77, Table_Work_Mode_Read);
    word(78, Reply_Table_By_Mode);
    word(79, Write_Len_Service_Timer);
    word(80, Service_Timer_Send);
    word(81, Service_Timer_Read);
    word(82, Reply_Service_Timer);
    // The OBD exchange: the diagnostics' own builders and decoders.
    word(83, [] { Diagnostics_Script_Steps().OBD_Request_Announce(); });
    word(84, [] { Link_Frames.Link_Next_Length = 7; });
    word(85, [] { Diagnostics_Script_Steps().OBD_Request_Send(); });
    word(86, [] { Diagnostics_Script_Steps().OBD_Answer_Read(); });
    word(87, [] { Diagnostics_Script_Steps().OBD_Answer_Decode(Link_Frames.Rx_Reply()); });
    word(88, [] { Link_Frames.Link_Next_Length = 19; });
    word(89, [] { Diagnostics_Script_Steps().OBD_Scan_Config_Send(); });
    word(90, [] { Diagnostics_Script_Steps().OBD_Status_Read(); });
    word(91, [] { Diagnostics_Script_Steps().OBD_Status_Update(Link_Frames.Rx_Reply()); });
    word(92, [] { Diagnostics_Script_Steps().OBD_Hold_Resume(false); });
    word(93, [] { Diagnostics_Script_Steps().OBD_Hold_Resume(true); });
    word(94, Write_Len_OBD_Err_Settings);
    word(95, OBD_Err_Settings_Send);
    word(96, OBD_Err_Settings_Read);
    word(97, Reply_OBD_Err_Settings);
    word(98, [] { Diagnostics_Script_Steps().OBD_Err_Clear_Defaults(); });
    word(99, OBD_Err_Counter_Read);
    word(100, Reply_OBD_Err_Counter);
    word(101, Write_Len_Direct_Control);
    word(102, Direct_Control_Send);
    word(103, ADJ_Sample_Read);
    word(104, Reply_ADJ_Sample);
    word(105, Serial_Block_Address);
    word(106, Memory_Address_Send);
    word(107, Memory_Block_Read);
    word(108, Reply_Memory_Block);
    word(109, Write_Len_Memory_Block);
    word(111, Write_Len_Car_ID_Param);
    word(112, [] {
        Link_Frames.Script_Stop_Flag = true;
        Loader_Link().Loader_Show();
    });
    word(113, Control_Word_Send);
    word(114, Error_Memory_Clear_Read);
    // Clears bit 0 and keeps the others: 9 becomes 8. Nothing is sent until a following 113.
    word(115, [] { Link_Frames.Link_Control_Word &= ~1; });
    word(116, [] { Diagnostics_Script_Steps().Inject_Detect_Result(); });
    // Config_Read_Whole is set here and not at 22, so it vouches for a connect script that ran to
    // its end. Clearing Connect_Script_Running lets the 22 of later receive scripts end their read
    // again.
    word(117, [] {
        Viewer_Capture().Viewer_Check();
        Scripts_State.Connect_Script_Running = false;
        Scripts_State.Config_Read_Running = false;
        Scripts_State.Config_Read_Whole = true;
        Scripts_State.Controller_Read_Shown = true;
    });
    // The counter stops in any case; the prompt is shown only while auto-calibration is switched
    // on.
    word(118, [] {
        Script_Counter_Stop();
        if (Calibration_Run_State().ACB_Begin_Down())
            Script_Displays().ACB_Message_Show(Script_State.Script_Prompt);
    });
    word(119, [] { Param_Single_Send(128); });
    word(122, Write_Len_Soft_Level);
    word(123, Soft_Level_Send);
    // Auto-calibration and injector adjustment steps.
    const std::pair<int, Script_Routine> steps[] = {
        {124, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Vacuum_Resume>}, {125, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Gas_On>},
        {126, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Reset>},          {127, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Support_Sample>},
        {128, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Petrol_Sample>},  {129, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Compare_Sample>},
        {130, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Stage_Init>},     {131, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Offset_Step>},
        {132, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Calc>},           {133, calibration_step<&Calibration_Script_Words_Interface::ACB_Load_Sample_Reset>},
        {134, calibration_step<&Calibration_Script_Words_Interface::ACB_Load_Sample_Add>},      {135, calibration_step<&Calibration_Script_Words_Interface::ACB_Load_Sample_Store>},
        {136, calibration_step<&Calibration_Script_Words_Interface::ACB_Innov_Finish>},         {137, calibration_step<&Calibration_Script_Words_Interface::ACB_Group_First_Gas>},
        {143, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Clear_Factors>},   {144, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Loop_Count>},
        {145, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Group_All>},       {146, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Control_Clear>},
        {147, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Control_Set>},     {148, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Cylinder>},
        {149, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Factors>},         {150, calibration_step<&Calibration_Script_Words_Interface::ADJ_Step_Completion>},
        {151, calibration_step<&Calibration_Script_Words_Interface::ADJ_Finish>},               {152, calibration_step<&Calibration_Script_Words_Interface::ADJ_Mark_Gas_On>},
        {153, calibration_step<&Calibration_Script_Words_Interface::ADJ_Mark_Gas_Off>},         {154, calibration_step<&Calibration_Script_Words_Interface::ADJ_Mark_Petrol_On>},
        {155, calibration_step<&Calibration_Script_Words_Interface::ADJ_Mark_Petrol_Off>},      {156, calibration_step<&Calibration_Script_Words_Interface::ADJ_Marks_Clear>},
        {157, calibration_step<&Calibration_Script_Words_Interface::ADJ_Progress>},
    };
    for (const auto &[w, routine] : steps)
        word(w, routine);
    word(138, [] { Calibration_Data.ACB_Pause_Phase = false; });
    word(139, [] { Calibration_Data.ACB_Pause_Phase = true; });
    word(140, [] { Calibration_Data.ACB_Petrol_Phase = false; });
    word(141, [] { Calibration_Data.ACB_Petrol_Phase = true; });
    // Empties sum and count of both phases together, because an average of a new sum over an old
    // count would be wrong.
    word(142, [] {
        for (int phase = 0; phase < 2; ++phase) {
            Calibration_Data.ACB_Avg_Sum[phase] = 0;
            Calibration_Data.ACB_Avg_Count[phase] = 0;
        }
    });
    word(158, MAP_Temper_Read_204);
    word(159, MAP_Temper_Read_205);
    word(160, [] { Diagnostics_Script_Steps().MAP_Temper_List_Fill(); });
}

// A true test goes on with the next words, a false one takes the distance. Tests that end a loop
// are therefore phrased as "finished": 202 and 203 are true once the wait or the counter is no
// longer running.
void register_conditions()
{
    const auto cond = [](int w, Script_Test fn) { Script_Condition_Set(w, fn); };
    cond(201, [] { return FW_Update_Check(Link_Engine.App_Answering); });
    cond(202, [] { return !Script_Wait_Running(); });
    cond(203, [] { return !Script_Counter_Running(); });
    cond(204, [] { return Settings.CLB_Map_Points; });
    // True while bit 4 of byte 6 of the received frame is clear: 0x0F passes, 0x10 does not.
    cond(205, [] { return (Link_Frames.Link_Rx_Frame[6] & 0x10) == 0; });
    cond(206, new_map_test);
    cond(207, [] { return Diagnostics_Data.Inject_Detect_Flag; });
    // Reaching the total counts as finished, so an empty table (0 of 0) passes at once, though the
    // chunk words before it have run once by then.
    cond(208, [] { return Calibration_Data.RPM_Table_Offset >= Calibration_Data.RPM_Table_Total; });
    cond(209, [] { return Calibration_Script_Conditions().TAB_Transmit_Next(); });
    cond(210, FW_Tools_TS);
    cond(211, [] { return !Calibration_Run_State().ACB_Begin_Down(); });
    cond(212, [] { return Calibration_Script_Conditions().ACB_Innov_Converged(); });
    cond(213, [] { return Calibration_Script_Conditions().ACB_Innov_Next_Stage(); });
    cond(214, [] { return !Calibration_Script_Conditions().ACB_Innov_Petrol_Seen(); });
    cond(215, [] { return !Calibration_Script_Conditions().ACB_Innov_Vacuum_Ok(); });
    cond(216, [] { return FW_Level_70() && !FW_Ident.FW_OBD_Module_Flag && Diagnostics_Script_Steps().OBD_On_Checked(); });
    cond(217, [] { return Diagnostics_Data.OBD_Send_Pending; });
    cond(218, [] { return Diagnostics_Data.OBD_Answer_Ready; });
    cond(219, FW_Level_82_Big);
    cond(220, [] { return Config_Object.OBD_ERR_Clear_ON; });
    cond(221, [] { return FW_Level_71_Small() || FW_Level_86(); });
    cond(222, [] { return Calibration_Script_Conditions().ACB_Group_Next(); });
    cond(223, [] { return !Calibration_Script_Conditions().ADJ_Cylinder_Sample(); });
    cond(224, [] { return !Calibration_Script_Conditions().ADJ_Loop_Active(); });
    cond(225, [] { return FW_Level_73() && Link_Frames.Soft_Level_Pending; });
    cond(226, FW_Level_76);
    cond(227, [] { return FW_Ident.FW_Diagram_Flag; });
    // The curves go out only to a controller whose curves the connect reads (227): the variant family
    // at level 85 has the diagram's view on, but its curves are never read, and the program's own
    // would be written over them.
    cond(228, [] { return FW_Ident.FW_Diagram_Flag && Calibration_Script_Conditions().FAC_Diagram_Active(); });
    cond(229, [] { return Diagnostics_Script_Steps().MapT_Refresh_Checked(); });
    // Holds back the acknowledgement while auto-calibration is switched on, even when one is
    // requested.
    cond(230, [] { return !Calibration_Run_State().ACB_Begin_Down() && Live.DIC_Ack_Request; });
}

using Builder = void (*)();
// The position is the script's number, used by the script builders, the action codes and the word
// pair 8, n, so entries may not be reordered or inserted in the middle. Script_Send_Params at 24
// and script_send_params at 12 are different routines whose names differ only in case.
const Builder link_scripts[26] = {
    script_work_mode_next,      script_cylinder_switch,     script_petrol_mode,          script_auto_mode,
    Script_Status_Polling,      script_car_id_then_all,     script_receive_params,       script_receive_rpm_table,
    script_receive_injector_table, script_receive_cylinder_data, script_receive_all,    script_send_car_id,
    script_send_params,         script_send_rpm_table,      script_send_injector_table,  script_send_cylinder_data,
    script_send_obd_scan,       script_send_all,            script_clear_errors,         script_maps_39_40,
    script_map_41_then_curve,   script_map_41,              script_map_42,               script_bootloader,
    Script_Send_Params,         script_param_128,
};

void register_scripts()
{
    // The bound repeats the size of link_scripts; a longer table needs a higher bound, and numbers
    // 26 and 27 below are already taken.
    for (int n = 0; n <= 25; ++n)
        Script_Builder_Set(n, link_scripts[n]);
    Script_Builder_Set(26, [] { Calibration_Script_Builders().ACB_Innov_Script(); });
    Script_Builder_Set(27, [] { Calibration_Script_Builders().ACB_Innov_Script_End(); });
}

// Codes that build a script are registered with true; 9, 10, 46 and 49, which call a routine of
// the configuration hooks or the loader, with false.
void register_action_codes()
{
    // Codes whose script is one of the numbered scripts.
    const std::pair<int, int> numbered[] = {{1, 0},   {2, 1},   {3, 2},   {4, 3},   {5, 17},  {6, 10},  {7, 11},
                                            {8, 5},   {11, 12}, {12, 6},  {13, 14}, {14, 8},  {15, 18}, {16, 15},
                                            {17, 9},  {18, 13}, {19, 7},  {28, 19}, {29, 20}, {30, 21}, {31, 22},
                                            {35, 25}, {36, 24}, {37, 23}, {40, 16}};
    // The pairs are action code, then script number: code 5 runs script 17, script_send_all, and
    // code 17 runs script 9. Mixing up the two numberings would start another exchange.
    for (const auto &[code, n] : numbered)
        Action_Code_Set(code, link_scripts[n], true);
    // These 118 codes share one builder, so the builder has to learn from elsewhere which of them
    // was asked for.
    for (int code = 65; code <= 182; ++code)
        Action_Code_Set(code, Script_Send_Params, true);
    Action_Code_Set(81, Script_Send_Params, true);
    Action_Code_Set(22, script_inject_detect, true);
    Action_Code_Set(23, script_service_timer_write, true);
    Action_Code_Set(24, script_service_timer_read, true);
    Action_Code_Set(25, script_direct_control, true);
    Action_Code_Set(27, script_serial_block, true);
    Action_Code_Set(32, script_param_85_curves, true);
    Action_Code_Set(33, script_control_word, true);
    Action_Code_Set(34, script_curve_5, true);
    Action_Code_Set(41, script_obd_then_174, true);
    Action_Code_Set(47, [] { script_temper_map(158); }, true);
    Action_Code_Set(48, [] { script_temper_map(159); }, true);
    Action_Code_Set(50, script_obd_err_settings_read, true);
    Action_Code_Set(51, script_obd_err_settings_write, true);
    Action_Code_Set(52, script_reconnect, true);
    // Scripts and routines of the other subsystems.
    Action_Code_Set(9, [] { Config_Hooks().CFG_Apply(); }, false);
    Action_Code_Set(10, [] { Config_Hooks().CFG_Save_Waited(); }, false);
    Action_Code_Set(38, [] { Calibration_Script_Builders().ACB_Innov_Script(); }, true);
    Action_Code_Set(39, [] { Calibration_Script_Builders().ACB_Innov_Script_End(); }, true);
    Action_Code_Set(42, [] { Calibration_Script_Builders().ADJ_Script_Consumption(); }, true);
    Action_Code_Set(43, [] { Calibration_Script_Builders().ADJ_Script_End(); }, true);
    Action_Code_Set(44, [] { Calibration_Script_Builders().ADJ_Script_Stand(); }, true);
    Action_Code_Set(45, [] { Calibration_Script_Builders().ADJ_Script_Stand_End(); }, true);
    Action_Code_Set(46, [] { Loader_Link().Loader_Config_Restore_Done(); }, false);
    Action_Code_Set(49, [] { Loader_Link().Loader_Config_Restore(); }, false);
    // Codes 20 and 21 (the password window's scripts) are registered by the main window.
}

} // namespace

void Connect_Script_Build()
{
    // Has to be set before the script runs, since word 22 looks at it; word 117 takes it back.
    Scripts_State.Connect_Script_Running = true;
    begin();
    // Identifies the controller (13, 15, 14, 18), and does so a second time when 201 holds; a
    // false 201 jumps its 5 to 226. The configuration is then read between 21 and 22 with the same
    // guards as in script 10. The last pair, 216 with 6, reaches into the words emitted below: it
    // passes 90, 91, 88, 83, 89 and lands on 98, so the two lists must be changed together.
    words({13, 15, 14, 18, 201, 5, 13, 15, 14, 18, 226, 4, 105, 106, 107, 108, 49, 50, 21, 19, 29, 16, 30, 210, 3, 81,
          82, 33, 34, 221, 3, 62, 63, 37, 38, 227, 3, 67, 68, 41, 42, 69, 70, 73, 74, 45, 46, 53, 54, 57, 58, 208, -3,
          59, 17, 22, 216, 6});
    // Runs while the script is built, so the command is already queued when the OBD words are
    // reached.
    Diagnostics_Data.OBD_Command_Queue_Push(0);
    // 98 runs with or without the OBD scan before it. 117 closes the connect, and 8, 4 then hands
    // over to script 4, the status polling.
    words({90, 91, 88, 83, 89, 98, 219, 3, 96, 97, 117, 8, 4});
}

void Connect_Script_Start()
{
    Connect_Script_Build();
    // Emitting left the cursor behind the last word; it goes back to 0 so that the first step
    // begins with the greeting, word 13.
    Script_State.Script_PC = 0;
    Script_Step();
}

// Level, module flag and lambda type choose the words while the script is built, so a change of
// one of them shows only after the script is built again. The conditions among the words are asked
// as the script runs.
void Script_Status_Polling()
{
    Diagnostics_Reply_Views().OBD_Link_State_Show(Diagnostics_Script_Steps().OBD_On_Checked());
    begin();
    // A false 230 passes over 10, 128 and 113, so no control word is sent when no acknowledgement
    // is due.
    words({28, 29, 30, 230, 4, 10, 128, 113});
    // Without the module flag the OBD exchange is part of the poll: 217 sends a pending request
    // with length 7 set by 84, and 218 decodes an answer that is ready. The following 28 sets the
    // transmit length back to 5 before the map and table reads.
    if (FW_Level_70() && !FW_Ident.FW_OBD_Module_Flag) {
        words({90, 91, 217, 4, 84, 83, 85, 218, 3, 86, 87, 28, 206, 3, 41, 42, 204, 3, 77, 78, 220, 3, 99, 100});
    } else if (FW_Level_70()) {
        words({90, 91, 28, 206, 3, 41, 42, 204, 3, 77, 78});
    } else {
        // Below level 70 the OBD status words 90 and 91 are polled only for this one lambda sensor
        // type.
        if (Config_Object.Liambda_Type == LS_Type_Names.value(5))
            words({90, 91});
        words({206, 3, 41, 42, 204, 3, 77, 78});
    }
    words({200, 0, 1});
    // Leaves the cursor at position 1, past the opening 28, and not at 0 as Connect_Script_Start
    // does.
    Script_State.Script_PC = 1;
}

// Has to run before the first script is started, since a script holds only numbers and finds its
// routines through these tables.
void Link_Words_Register()
{
    register_words();
    register_conditions();
    register_scripts();
    register_action_codes();
}
