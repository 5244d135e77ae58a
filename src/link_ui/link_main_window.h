#pragma once
// The main window that the link's window routines act on: none until Link_Window_Attach names one,
// and none again once it is gone; the routines then do nothing to it.

class TForm_Orvix;

TForm_Orvix *Link_Main_Window();
void Link_Main_Window_Set(TForm_Orvix *form);
