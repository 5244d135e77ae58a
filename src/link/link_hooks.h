#pragma once

// What the link asks of the main window and of its own window routines (connection indicators,
// fault window, status line, sounds, indicators, work-mode display, floating windows, dashboard,
// interactive view). Those lie above the link library, so they subscribe here at start-up; a hook
// nobody subscribed does nothing and a query answers false / 0 / empty. The configuration editor,
// calibration, diagnostics and service functions are reached through their own interfaces instead.
//
// Texts are passed as display text (already looked up by key); colours as colour-scheme item
// numbers.

#include "link/link_hook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Link_Hooks_Class
{
    // ---- Connection indicators and info line ----------------------------------------------------
    Link_Hook<void(bool transmitting)> Indicator_Set;
    Link_Hook<void()> Indicator_Timeout;       // shows Link_Try_Count
    Link_Hook<void()> Indicator_Reset;
    Link_Hook<void()> Connect_Label_Clear;     // a new frame leaves after a valid reply
    Link_Hook<void()> Info_Line_Update;
    Link_Hook<void()> Status_Receive_Begin;    // word 21: "Error_Receiv_Data_On" on the status line
    Link_Hook<void()> Status_Receive_End;      // word 22: it becomes "Error_Receiv_Data_Off"
    Link_Hook<void(int petrol_us)> Short_Pulse_Check;

    // ---- Communication trace and frame monitor ----------------------------------------------------
    // Fault code, computed sum, received last byte, expected and received length; recorded by the
    // subscriber while the fault-trace switch is on.
    Link_Hook<void(int code, int sum, int last, int expected, int received)> Fault_Show;
    // Only called while a hidden diagnostic switch is on: bytes written, bytes read, bytes of a
    // reply whose sum differs.
    Link_Hook<void(const QByteArray &bytes)> Monitor_Tx;
    Link_Hook<void(const QByteArray &bytes)> Monitor_Rx;
    Link_Hook<void(const QByteArray &bytes)> Monitor_Rx_Error;

    // ---- Connection changes -----------------------------------------------------------------------
    // The windows' part of RxTx_On_Connected (after Link_Connected is set: port search window
    // closed, Label_INF_Error with the program name, connected controls enabled, a running
    // auto-calibration or adjustment stopped, status label shown, loader menu item, OSC measure
    // off, trouble-code window reopened) and of RxTx_On_Disconnected (calibration idle-run box,
    // selected point, CPU frequency label, connected controls disabled, cylinder edit maximum,
    // select-port button, pop-up, averaging timer, injector labels, OBD windows, auto-calibration
    // stop, monitor and divider windows).
    Link_Hook<void()> Connected;
    Link_Hook<void()> Disconnected;
    Link_Hook<void(bool on)> Sound_Timer;      // Timer_Sound on / off
    // After a port opened: the status line's message count := 0 and one IND_Next_Message.
    Link_Hook<void()> Status_Line_Restart;
    // Close the main window (a close request waited for the next valid reply).
    Link_Hook<void()> Main_Window_Close;

    // ---- After every reply that reached the reply check, in this order -----------------------------
    Link_Hook<void()> Reply_Gauges;            // GEN_Update_Jets, Range_Gauge_Update, Load_Gauge_Draw
    Link_Hook<bool()> OSC_Begin_Down;          // Button_OSC_Begin is down
    Link_Hook<bool()> TAB_Panel_Visible;       // Panel_TAB is visible
    Link_Hook<bool()> Inject_Detect_Animating; // the injection-type detection window animates

    // ---- Firmware loader -------------------------------------------------------------------------
    // An unanswered frame of the bootloader address: the loader resends, reconnects or moves its
    // record back.
    Link_Hook<void()> Loader_Retry;
    Link_Hook<void()> Loader_Window_Show;      // word 112

    // ---- Port search (filled by Port_Search_Init) --------------------------------------------------
    Link_Hook<bool()> Port_Is_Bluetooth;       // BT_Find_Device of the settings' port name
    Link_Hook<bool()> Port_Auto_Search;        // automatic port search is on
    Link_Hook<bool()> Port_Search_Running;     // the port search window is showing
    Link_Hook<void()> Port_Scan_Next;
    Link_Hook<void(bool on)> Port_BLE_Wait_Message;
    Link_Hook<void(bool on)> Port_Auto_Search_Set;

    // ---- Status line, sounds ------------------------------------------------------------------------
    Link_Hook<void(const QString &text, int colour_item)> IND_Add_Message;
    Link_Hook<void(const QString &text, int colour_item)> IND_Show_Message;
    Link_Hook<void(const QString &text)> IND_Remove_Message;
    Link_Hook<void()> IND_Clear_Messages;
    Link_Hook<void()> IND_Update_Error_Messages;
    Link_Hook<void(int event)> Sound_Event;
    Link_Hook<void(int event)> Sound_Cancel_Event;
    Link_Hook<void()> Sound_Fault_Reset;       // the raised states of the fault sound events
    Link_Hook<void()> Sound_Lambda_Watch;
    Link_Hook<void()> Sound_Live_Events;       // sound events 9 .. 12 of a status reply

    // ---- Live data: the displays of the main window, in the order of the status decoding ------------
    Link_Hook<void()> GEN_Update_Work_Mode;
    Link_Hook<void(const QString &mhz, bool quartz_error)> CPU_Frequency_Show;
    Link_Hook<bool()> Stroke_Checked;          // Menu_Tools_Stroke is checked
    Link_Hook<void(bool checked)> Stroke_Check;
    Link_Hook<void(bool enabled)> ACB_Begin_Enable;
    Link_Hook<void(const QStringList &lines)> Error_Details_Show; // Memo_ERR_Detals
    Link_Hook<bool()> Open_Injector_Check;     // Label_CFG_OpenInjGP is enabled
    Link_Hook<bool()> Gas_Indicators_Enabled;  // Button_GEN_GI is enabled
    Link_Hook<void()> Gas_Indicators_Follow;   // each cylinder's gas indicator follows its button
    Link_Hook<void(const QString &text)> GLS_Software_Show;   // Label_CFG_GLS_SW_Curr
    Link_Hook<void(const QString &text)> GLS_Volt_Show;       // Edit_CFG_GLS_CurrVolt
    Link_Hook<void(bool visible)> GLS_Volt_Image_Show;        // Image_CFG_GLS_CurrVolt
    Link_Hook<void(quint32 counter)> F1_Din1_Show_Percent;
    Link_Hook<void()> Main_Indicators_Show;    // step 22: Data_GEN_* labels
    Link_Hook<void()> Config_Live_Show;        // step 24: live edits of the configuration page
    Link_Hook<void()> ACB_Monitor_Show;        // step 25 while the auto-calibration monitor is open
    Link_Hook<void()> ADJ_Live_Show;           // step 25 while injector adjustment runs
    Link_Hook<void()> ICO_Update_All;          // step 26, in this order ...
    Link_Hook<void()> ERR_Range_Color_Indicators;
    Link_Hook<void()> F1_Refresh_Data;
    Link_Hook<void()> Corrections_Readout;
    Link_Hook<void()> DIC_Map_Redraw;
    Link_Hook<void()> RPM_Diagnostics_Show;    // step 19: the RPM label of the diagnostics
    Link_Hook<void()> Live_Refreshed;          // after the last refresh of a status reply
    Link_Hook<bool()> GEN_ID_Down;             // Button_GEN_ID is down: injector timing bars
    Link_Hook<bool()> ADJ_Running;             // the injector adjustment runs
    Link_Hook<bool()> ADJ_Measures_Pressure;   // its script kind measures the collector pressure
    Link_Hook<void()> ACB_Wait_Restart;        // a write ended: the running tool's wait restarts
    Link_Hook<void(const QString &prompt)> ACB_Message_Show; // Label_ACB_Message (word 118)
    // Averaging of the shown injection times; without a subscriber the shown times are the
    // received ones.
    Link_Hook<void()> DATA_Avg_Step;
    Link_Hook<void()> DATA_Avg_Clear_Gas;
    Link_Hook<void()> DATA_Avg_Clear_Petrol;

    // ---- Decoders ------------------------------------------------------------------------------------
    Link_Hook<void()> Model_Names_Set;         // the identify reply set the stock model names
    Link_Hook<void()> Port_BLE_Connected;
    Link_Hook<void()> Car_ID_Check_Controls;   // Options dialog car ID edit: see Car_ID_Check_State
    Link_Hook<void()> PSW_Show;                // TForm_PSW from the password reply
    Link_Hook<void()> PSW_Show_Owner;
    Link_Hook<void()> PSW_Remember;            // word 51
    Link_Hook<void()> NUM_Block_Received;      // the serial-number block arrived (word 108)
    Link_Hook<void()> Menu_Number_Visible;     // hidden diagnostic mode: Menu_Number by level 76
    Link_Hook<void()> CLB_Idle_Run_Check;      // CheckBox_CLB_IdleRun checked (selected point)
    Link_Hook<void()> CLB_Diagram_Reset;       // drag and highlight states, last-point flag
    Link_Hook<void()> OBD_Err_Counter_Show;    // Label_OBD_Err_CNT_Data while its window is open

    // ---- Configuration change glue ---------------------------------------------------------------------
    // Param_Controls_Enable_Only(id), Param_Controls_Enable(id, false), Param_Controls_Enable_All.
    Link_Hook<void(int id)> Param_Controls_Enable_Only;
    Link_Hook<void(int id, bool enabled)> Param_Controls_Enable;
    Link_Hook<void()> Param_Controls_Enable_All;
    Link_Hook<bool()> CFG_Group_Open;          // the quick-configuration pop-up is open
    Link_Hook<bool()> Main_Window_Enabled;     // the main window is enabled (unset: true)
};
extern Link_Hooks_Class Link_Hooks;
