#pragma once

// The windows' part of the link's connection changes: what the main window and the port search
// window show when the controller has been identified and when the link is lost
// (Link_Window_Attach connects them to Link_Connection()).

class TForm_Orvix;

// After Link_Connected is set: the port search window closed, Label_INF_Error with the
// controller's program name, the connected controls enabled, Label_INF_Status shown in place of
// Button_INF_SelectPort, the loader menu item enabled exactly while the application answers.
void Link_Connected_Windows(TForm_Orvix *form);
// When the link is lost: the idle-run box unchecked, the CPU frequency label back to "0", the
// connected controls disabled, Button_INF_SelectPort shown in place of Label_INF_Status, the
// averaging timer off with "A" on its button.
void Link_Disconnected_Windows(TForm_Orvix *form);
// Button_INF_SelectPort shown and Label_INF_Status hidden (true), or the other way round.
void Select_Port_Button_Show(TForm_Orvix *form, bool show);

