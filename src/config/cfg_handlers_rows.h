#pragma once
#include <functional>

class QWidget;
#include "config/cfg_page_controls.h"
#include "config/cfg_row_refresh.h"
// The change handlers of the configuration controls of pages 1..8 that are not yet, or cannot be,
// ordinary rows of the control table (config/cfg_control_table.h), one per control, and their
// connection to the controls' change and click events; CFG_Rows_Connect connects the table's rows
// too.

class CFG_Page_Controls;

void CFG_Rows_Connect(CFG_Page_Controls &f);

// The switching edits' stores shared by their handlers: each stores its field(s), reports the
// parameter to the link and recolours the pages.
void CFG_PG_RPM_Store();            // switch RPM and idle petrol RPM, 159 or 67
void CFG_GP_Pressure_Store();       // gas-to-petrol pressure (keeps the petrol-to-gas one above), 66
void CFG_PG_Pressure_Store();       // petrol-to-gas pressure (sets the paging lock), 66
void CFG_GPG_PW_Store();            // petrol-by-RPM switch points, 130

// Page buttons of the frame.
void Button_CFG_TransmitClick();
void Button_CFG_ReceiveClick();

// The gas kind chosen by another window: the button of that kind ticked (the kind stored while the
// pages are not built), then its handler.
void CFG_Handler_Gas_Kind(bool lpg_button);
// The correction's box ticked with its field, the acceleration cycles greyed with it.
void CheckBox_CFG_GI_Corr_OnFill();
// The emergency switch's fill: its box ticked as the configuration says, the count's edit usable
// with it, as its click leaves them.
void CheckBox_CFG_EmerGasOnPGFill();
// The gas-kind pair's fill: liquefied gas while the natural-gas button is greyed, the LPG button
// ticked as the kind says (the CNG row shows the opposite).
void RadioButton_CFG_GI_LPGFill();

// The injector timing's start and duty cycle painted against their defaults while the modulation's
// caption is enabled.
void EditFloat_CFG_GI_ImpStartPaint();
void EditFloat_CFG_GI_ImpDCPaint();

// The Mazda and Lanos factor's edit and caption enabled while either box is ticked.
void CFG_PI_ML_Factor_Follow();

// The fills of the rows that fill themselves: the blow-off box greys its settings as it is ticked
// (the blow-off edits' fills: config/cfg_blow_off.h).
void CheckBox_CFG_GPG_BO_OnFill();
void EditFloat_CFG_PI_FilterFill();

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
// The injection kind the page's buttons show: Other with neither the sequential nor the group
// button ticked (mono injection), Unknown without the pages.
enum class CFG_Injection_Kind { Unknown, Sequential, Group, Other };
CFG_Injection_Kind CFG_Injection_Kind_Shown();
// The sequential and group buttons ticked as the configuration says (neither with mono injection).
void RadioButton_CFG_PI_Inj_GroupFill();
void RadioButton_CFG_PI_Inj_SeqFill();
void RadioButton_CFG_PI_Inj_MonoFollow(bool on);
// The map recording box greyed with parameter 82 with sequential injection.
void CheckBox_CFG_Map_Record_OnFollow(bool on);
// The filter box greyed with parameter 82 while its caption is enabled (else greyed).
void CheckBox_CFG_PI_Filter_OnFollow(bool on);
void CheckBox_CFG_PI_Enrich_Press_OnFill();

// The preheating's box greys the time and temperature as it is ticked (the edits' fills are in
// config/cfg_row_refresh.h).
void CheckBox_CFG_PrechOnPGFill();
// The pointer over the preheating's captions and edits shows the time label's hint marking both
// labels; entering the box shows the time label. on_over connects a widget's pointer routine.
void CheckBox_CFG_PrechOnPGPointer(void (*on_over)(QWidget *, std::function<void()>));
// The high differential pressure's box ticked with its field only while it is enabled, greying
// the edit by its tick; its caption toggles it only while it is enabled (on_click connects a
// widget's click routine).
void CheckBox_CFG_PDiffHighOnGPFill();
// The petrol-by-RPM box ticked with its field (cleared while the box is greyed), greying its
// points; greyed with parameter 92 while its petrol point is usable; the gas point greyed with
// parameter 130 while the box is ticked. The idle petrol RPM's box ticked with its field, greying
// its edit.
void CheckBox_CFG_GPG_RPM_PW_OnFill();
void CheckBox_CFG_GPG_RPM_PW_OnFollow(bool on);
void EditFloat_CFG_GPG_RPM_PW_GasFollow(bool on);
// The season switch and its caption with parameter 92, while its temperature is usable.
void CheckBox_CFG_GI_Season_OnFollow(bool on);
void CheckBox_CFG_GPG_RPM_IR_OnFill();
// The paired gas's box: filled where group injection allows it (else unticked and its field
// cleared), greyed with parameter 82 while its caption is enabled (else greyed); whether it is
// ticked (the calibration's maximum RPM reads it).
void CheckBox_CFG_PI_PairGas_OnFill();
void CheckBox_CFG_PI_PairGas_OnFollow(bool on);
bool CFG_Pair_Gas_Ticked();
// The enrichment by RPM's box ticked with its field, greying its settings; its RPM edit showing
// 1000 while it is off; its settings usable while the box is usable and ticked.
void CheckBox_CFG_PI_Enrich_Power_OnFill();
void EditFloat_CFG_PI_Enrich_Power_RPMFill();
void CheckBox_CFG_PI_Enrich_Power_OnFollow();
// The map adaptation's switch: usable with its firmware (else unticked, its field cleared), usable
// with its caption, greyed with parameter 92 while its caption is enabled (else greyed), and
// unticked (its handler runs) where the adaptation must go off.
void CheckBox_CFG_DIC_TurnOnFeature(bool on);
void CheckBox_CFG_DIC_TurnOnEnable(bool on);
void CheckBox_CFG_DIC_TurnOnFollow(bool on);
void CheckBox_CFG_PDiffHighOnGPPointer(void (*on_click)(QWidget *, std::function<void()>));
void EditFloat_CFG_PDiffHighGPPaint();

// The highlight of the rows whose painting is their own (CFG_Defaults_Highlight runs them).
void EditFloat_CFG_PrechTempPGPaint();
void CheckBox_CFG_PI_Mazda_OnPaint();
void CheckBox_CFG_PI_Lanos_OnPaint();
void EditFloat_CFG_PI_ML_FacPaint();
void EditFloat_CFG_Map_PressAdjPaint();
void EditFloat_CFG_EmerGasNumPGPaint();
void CheckBox_CFG_PI_Enrich_Press_OnPaint();
