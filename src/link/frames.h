#pragma once
// Controller frames: the frame finish and the builders of the application protocol's command table.
//
// A frame, both directions: byte 0 the address (0x1A application, 0x17 wake-up, 0xF1 bootloader),
// byte 1 the command, data from byte 2, and last the 8-bit sum of every byte before it. A request
// takes its address from byte 0 of Link_Sent_Frame (only the wake and identify frames set it).
// A read request is the five bytes [address][command][p][p][sum]; writes of more than five bytes
// are block writes announced by command 49. Values the program writes go high byte first (the
// trouble-code settings of command 201 and the correction-curve slopes of the byte-order family
// excepted). Every builder sets Link_Rx_Expected and ends with Link_Frame_Finish.
//
// Bytes of a frame that a builder has nothing for are sent as 0, never as whatever an earlier
// frame left in the buffer. All of this runs on the main thread only.

#include "link/frame_buffers.h"

#include <QString>
#include <QtGlobal>

class QTimer;

// The transmit timer of the main window; set at start-up. Link_Frame_Finish restarts it with the
// reply delay (Settings.Delay_Answer). Without a timer a frame is only marked ready.
extern QTimer *Timer_Transmit;
// Stops the transmit timer (when there is one).
void Link_Transmit_Stop();

// ---- Frame finishing and generic requests ---------------------------------------------------------
// 8-bit sum of bytes 0 .. length-1.
quint8 Link_Sum(const quint8 *bytes, int length);
// Sets Script_Stop_Flag, writes the sum into byte Link_Tx_Length-1, restarts Timer_Transmit with
// the reply delay and sets Link_Frame_Ready.
void Link_Frame_Finish();
// The read request [address][command][command][command][sum]; the address from Link_Sent_Frame.
void Link_Read_Request(quint8 command);
// Clears the buffer and lays out a block write of Link_Next_Length bytes: address and command.
void Link_Block_Begin(quint8 command);
// Five-byte write [address][command][b2][b3][sum] expecting the three-byte acknowledgement.
void Link_Write5(quint8 command, quint8 b2, quint8 b3);

// The data-transmission message of the status line (text of "Error_Transmission", colour item 64):
// put there by the length announcement, removed by the end of a write script (CFG_Write_Done) and
// by the service-timer builder.
void Transmission_Message_Show();
void Transmission_Message_Remove();

// ---- Connect -------------------------------------------------------------------------------------
void Hello_Send();        // word 13: wake frame [0x17][0x21][0x21][0x21][sum], expects 4
void Identify_Send();     // after the wake frame: [0x1A][0x21][0x21][0x21][sum], expects 5
void Ident_Block_Read();  // word 14: command 48, expects byte 2 of the identify reply + 3

// ---- Reads ---------------------------------------------------------------------------------------
// The OBD words 84 .. 91 (commands 49, 61, 62, 63, 64) are the diagnostics' own builders; they
// use Link_Read_Request, Link_Block_Begin, Link_Write5 and Link_Frame_Finish.
void Status_Read_Request();      // word 29: command 35
void Param_Block_Read();         // word 37: command 36
void Injector_Table_Read();      // word 41: command 37
void Error_Memory_Clear_Read();  // word 114: command 38 (clears the error memory), expects 3
void Table_39_Read();            // word 69
void Table_40_Read();            // word 73
void Table_41_Read();            // word 72
void Table_42_Read();            // word 76
void Table_Work_Mode_Read();     // word 77: command 39 in gas mode, else 40
void Cylinder_Data_Read();       // word 45: command 43
void Car_ID_Read();              // word 33: command 44, p = 8, expects 11
void RPM_Table_Size_Read();      // word 53: command 47, expects 5
void RPM_Table_Chunk_Read();     // word 57: command 55, n = the rest of the table, at most 64
void Password_Owner_Read();      // word 49: command 57, p = 64, expects 67
void Service_Timer_Read();       // word 81: command 59
void Injector_Table_5_Read();    // word 62: command 193
void ADJ_Sample_Read();          // word 103: command 194, expects 13
void Memory_Block_Read();        // word 107: command 197, [0][Memory_Count]
void Injector_Tables_Read();     // word 67: command 199, expects 131
void OBD_Err_Settings_Read();    // word 96: command 202, expects 67
void OBD_Err_Counter_Read();     // word 99: command 203, expects 7
void MAP_Temper_Read_204();      // word 158
void MAP_Temper_Read_205();      // word 159

// ---- Length words (set Link_Next_Length; build nothing) -------------------------------------------
void Write_Len_Car_ID();           // word 31: 11 (after renaming Car_Number to a changed car file)
void Write_Len_Param_Block();      // word 35: Param_List_Build, then 3 x IDs + 3
void Write_Len_Injector_Table();   // word 39: 87, 90 from level 80
void Write_Len_Cylinder_Data();    // word 43: 3 x groups + 6
void Write_Len_Password_Owner();   // word 47: 67
void Write_Len_RPM_Table_Chunk();  // word 55: 67, or the rest + 3
void Write_Len_Injector_Table_5(); // word 60: 27, 59 from level 86
void Write_Len_Injector_Tables();  // word 65: 131
void Write_Len_Service_Timer();    // word 79: 9, 10 or 11
void Write_Len_OBD_Err_Settings(); // word 94: 67
void Write_Len_Direct_Control();   // word 101: 11
void Write_Len_Memory_Block();     // word 109: Memory_Count + 3
void Write_Len_Car_ID_Param();     // word 111: 6, and the parameter-ID list := 95 alone
void Write_Len_Soft_Level();       // word 122: 8
void Serial_Block_Address();       // word 105: address 64 (64608 for the byte-order family), 16 bytes

// Groups of two cylinders sent by command 52: 1 + (n > 2) + (n > 4) + (n > 6), n = Inject_Num.
int Cylinder_Group_Count();
// Length of the service-timer block (words 79 and 81): 9; 10 with the block switch; 11 with the
// switch and the byte-order family.
int Service_Timer_Length();

// ---- Writes ----------------------------------------------------------------------------------------
void Work_Mode_Next_Send();    // word 24: command 34, the next work mode
void Cylinder_Switch_Send();   // word 25: command 34, cylinder switching
void Petrol_Mode_Send();       // word 26: command 34, petrol mode
void Auto_Mode_Send();         // word 27: command 34, automatic mode
void Car_ID_Send();            // word 32: command 45
void RPM_Table_Size_Send();    // word 52: command 46 (RPM_Table_Offset := 0)
void Param_Length_Announce();  // word 23: command 49 with Link_Next_Length
void Param_Block_Send();       // word 36: command 50
void Injector_Table_Send();    // word 40: command 51
void Cylinder_Data_Send();     // word 44: command 52
void Control_Word_Send();      // word 113: command 53
void RPM_Table_Send();         // word 56: command 54
void Password_Owner_Send();    // word 48: command 56
void Service_Timer_Send();     // word 80: command 58
void Direct_Control_Send();    // word 102: command 60
void Param_Single_Send(quint8 id); // one parameter alone: [address][ID][b1][b2][sum], IDs 65..182
void Injector_Table_5_Send();  // word 61: command 192
void Soft_Level_Send();        // word 123: command 195
void Memory_Address_Send();    // word 106: command 196
void Injector_Tables_Send();   // word 66: command 200
void OBD_Err_Settings_Send();  // word 95: command 201
