/*
 * Defines the slots the link calls its windows through, each constructed with its own variable
 * name as text. They are namespace-scope objects, built in the order written, so static
 * initialisers in other source files cannot count on them being ready.
 */
#include "link/link_window_interface.h"

Interface_Slot<Link_Indicators_Interface> Link_Indicators("Link_Indicators");
Interface_Slot<Link_Status_Line_Interface> Link_Status_Line("Link_Status_Line");
Interface_Slot<Frame_Monitor_Interface> Frame_Monitor("Frame_Monitor");
Interface_Slot<Reply_Window_Interface> Reply_Window("Reply_Window");
Interface_Slot<Port_Search_Window_Interface> Port_Search_Window("Port_Search_Window");
Interface_Slot<Reply_Displays_Interface> Reply_Displays("Reply_Displays");
Interface_Slot<Script_Displays_Interface> Script_Displays("Script_Displays");
Interface_Slot<Frame_Inputs_Interface> Frame_Inputs("Frame_Inputs");
Interface_Slot<Config_Transfer_Window_Interface> Config_Transfer_Window("Config_Transfer_Window");
Interface_Slot<Config_Page_Readers_Interface> Config_Page_Readers("Config_Page_Readers");
Interface_Slot<Firmware_Switch_Window_Interface> Firmware_Switch_Window("Firmware_Switch_Window");
