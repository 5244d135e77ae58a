#pragma once
// The change handlers of the configuration controls, one per control (pages 1..8), and their
// connection to the controls' change and click events.

class TForm_Orvix;

void CFG_Rows_Connect(TForm_Orvix &f);

// Page buttons of the frame.
void Button_CFG_TransmitClick();
void Button_CFG_ReceiveClick();

// The injector-type box's and the gas-kind buttons' handlers, for windows that set those controls
// themselves.
void CFG_Handler_GI_Type();
void CFG_Handler_Gas_Kind(bool lpg_button);
