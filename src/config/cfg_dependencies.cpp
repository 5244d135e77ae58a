#include "config/cfg_dependencies.h"

// Enables the sensor-dependent controls, with the sensors in use (filled in with the dependency rules).
void CFG_Enable_Preheating(bool)
{
}

// Enables the differential-pressure correction factor group (filled in with the dependency rules).
void CFG_Enable_DiffPress_Factor(bool)
{
}

// Enables the turbo correction factor group (filled in with the dependency rules).
void CFG_Enable_Turbo_Factor(bool)
{
}

// Enables the RPM signal tools button (filled in with the dependency rules).
void CFG_Enable_Diagnostics_RPM(bool)
{
}

// Enables the preheating time and temperature (filled in with the dependency rules).
void CFG_Enable_Preheating_Time(bool)
{
}

// Enables the petrol-by-RPM switch points (filled in with the dependency rules).
void CFG_Enable_GPG_PW(bool)
{
}

// Enables the idle petrol RPM (filled in with the dependency rules).
void CFG_Enable_GPG_IR(bool)
{
}

// Enables the cut-off time (filled in with the dependency rules).
void CFG_Enable_GPG_CutOff(bool)
{
}

// Enables the short-impulse petrol filter box (filled in with the dependency rules).
void CFG_Enable_Petrol_Filter(bool)
{
}

// Enables the petrol filter factor (filled in with the dependency rules).
void CFG_Enable_Petrol_Filter_Factor(bool)
{
}

// Enables the paired-gas box (filled in with the dependency rules).
void CFG_Enable_Pair_Gas(bool)
{
}

// Enables the enrichment-by-RPM edits (filled in with the dependency rules).
void CFG_Enable_Enrich_Power(bool)
{
}

// Enables the cyclic petrol-injection table (filled in with the dependency rules).
void CFG_Enable_GPG_Table(bool)
{
}

// Enables the RPM source sensitivity (filled in with the dependency rules).
void CFG_Enable_RPM_Source(bool)
{
}

// Enables the automatic map correction group (filled in with the dependency rules).
void CFG_Enable_DIC(bool)
{
}

// Enables the high differential pressure (filled in with the dependency rules).
void CFG_Enable_DiffPress_High(bool)
{
}

// Enables the blow-off controls (filled in with the dependency rules).
void CFG_Enable_Blow_Off(bool)
{
}

// Enables the enrichment-by-pressure box (filled in with the dependency rules).
void CFG_Enable_Enrich_Press_Flag(bool)
{
}

// Enables the enrichment pressure drop (filled in with the dependency rules).
void CFG_Enable_Enrich_Press(bool)
{
}

// Enables the season temperature (filled in with the dependency rules).
void CFG_Enable_Season(bool)
{
}

// Enables the season switch (filled in with the dependency rules).
void CFG_Enable_Season_Auto(bool)
{
}

// Enables the vaporiser temperature break box (filled in with the dependency rules).
void CFG_Enable_TempVapBreak(bool)
{
}

// Enables the user injector timing (filled in with the dependency rules).
void CFG_Enable_Injector_Timing(bool)
{
}

// Enables the acceleration correction cycles (filled in with the dependency rules).
void CFG_Enable_Rich_Count(bool)
{
}
