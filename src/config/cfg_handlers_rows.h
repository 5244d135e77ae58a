#pragma once
#include "config/cfg_page_controls.h"
// The change handlers of the configuration controls of pages 1..8 that are not yet, or cannot be,
// ordinary rows of the control table (config/cfg_control_table.h), one per control, and their
// connection to the controls' change and click events; CFG_Rows_Connect connects the table's rows
// too.

class CFG_Page_Controls;

void CFG_Rows_Connect(CFG_Page_Controls &f);

// Page buttons of the frame.
void Button_CFG_TransmitClick();
void Button_CFG_ReceiveClick();

// The injector-type box's and the gas-kind buttons' handlers, for windows that set those controls
// themselves.
void CFG_Handler_GI_Type();
void CFG_Handler_Gas_Kind(bool lpg_button);

// The Mazda and Lanos factor's edit and caption enabled while either box is ticked.
void CFG_PI_ML_Factor_Follow();

// The fills of the rows that fill themselves: the blow-off box greys its settings as it is ticked,
// the period's minimum follows the pulse and the cylinder count.
void CheckBox_CFG_GPG_BO_OnFill();
void EditFloat_CFG_GPG_BO_PeriodFill();
void EditFloat_CFG_PI_FilterFill();

// The adaptation's factor clearing usable with the adaptation.
void CFG_DIC_Factors_Clear_Enable(bool on);
// The emergency start count as the controller reported it at identification.
void CFG_Emergency_Count_Show();
// The switching table's box ticked with its field (greying the table by it while it is usable).
void CheckBox_CFG_GPG_PIFill();
// The switching table's edits greyed with parameter 34 while the table's box is ticked.
void CFG_GPG_Table_Follow_Parameter(bool on);

// The filter factor's greying with the filter's parameter.
void EditFloat_CFG_PI_Filter_FacFollow(bool on);
// Whether mono injection is chosen on the page; its button greyed with parameter 82 while its
// caption is enabled.
bool CFG_Injection_Mono_Ticked();
void RadioButton_CFG_PI_Inj_MonoFollow(bool on);
// The map recording box greyed with parameter 82 with sequential injection.
void CheckBox_CFG_Map_Record_OnFollow(bool on);
// The filter box greyed with parameter 82 while its caption is enabled (else greyed).
void CheckBox_CFG_PI_Filter_OnFollow(bool on);
void CheckBox_CFG_PI_Enrich_Press_OnFill();

// The highlight of the rows whose painting is their own (CFG_Defaults_Highlight runs them).
void CheckBox_CFG_PI_Mazda_OnPaint();
void CheckBox_CFG_PI_Lanos_OnPaint();
void EditFloat_CFG_PI_ML_FacPaint();
void EditFloat_CFG_EmerGasNumPGPaint();
void CheckBox_CFG_PI_Enrich_Press_OnPaint();
