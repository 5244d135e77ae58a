#pragma once
// The firmware variant without pressure and temperature sensors (FW_Variant_Flag): the controls
// that need those sensors are greyed and their boxes unticked, and the preheating row of page 2
// speaks of the vaporiser temperature.

void CFG_Variant_Preheating_Label();
