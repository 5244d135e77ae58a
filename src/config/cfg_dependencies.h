#pragma once
// Enabling of the configuration controls that depend on another setting, on the sensors or on
// the firmware. Each routine takes the state of the governing setting (true = enable), narrows it
// by the conditions it knows of and enables or disables its group; none sends anything or writes
// the configuration.

void CFG_Enable_Preheating(bool a); // the sensor-dependent controls, with the sensors in use
void CFG_Enable_DiffPress_Factor(bool a); // the differential-pressure correction factor group
void CFG_Enable_Turbo_Factor(bool a); // the turbo correction factor group
void CFG_Enable_Diagnostics_RPM(bool a); // the RPM signal tools button
void CFG_Enable_Preheating_Time(bool a); // the preheating time and temperature
void CFG_Enable_GPG_PW(bool a); // the petrol-by-RPM switch points
void CFG_Enable_GPG_IR(bool a); // the idle petrol RPM
void CFG_Enable_GPG_CutOff(bool a); // the cut-off time
void CFG_Enable_Petrol_Filter(bool a); // the short-impulse petrol filter box
void CFG_Enable_Petrol_Filter_Factor(bool a); // the petrol filter factor
void CFG_Enable_Pair_Gas(bool a); // the paired-gas box
void CFG_Enable_Enrich_Power(bool a); // the enrichment-by-RPM edits (the RPM greyed while 168 carries the drop)
void CFG_Enable_GPG_Table(bool a); // the cyclic petrol-injection table
void CFG_Enable_DIC(bool a); // the automatic map correction group
void CFG_Enable_DiffPress_High(bool a); // the high differential pressure
void CFG_Enable_Blow_Off(bool a); // the blow-off controls
void CFG_Enable_Enrich_Press_Flag(bool a); // the enrichment-by-pressure box
bool CFG_Enrich_Press_Offered(); // whether the level offers the enrichment by pressure drop
void CFG_Enable_Enrich_Press(bool a); // the enrichment pressure drop
void CFG_Enable_Season(bool a); // the season temperature
void CFG_Enable_Season_Auto(bool a); // the season switch
void CFG_Enable_TempVapBreak(bool a); // the vaporiser temperature break box
void CFG_Enable_Injector_Timing(bool a); // the user injector timing
void CFG_Enable_Rich_Count(bool a); // the acceleration correction cycles
