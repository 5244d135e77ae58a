#pragma once
// The few row routines that the enabling of dependent controls (config/cfg_dependencies.h) and the
// firmware variant (config/cfg_variant.h) run on rows of another group. They are row handlers and
// live with them in cfg_handlers_rows.cpp; declaring them here keeps those two units below the
// handlers, which call into both.

// The adaptation's factor clearing usable with the adaptation.
void CFG_DIC_Factors_Clear_Enable(bool on);
// The map adaptation's box unticked (its handler runs) where the adaptation must go off.
void CFG_Map_Adaptation_Off();
// The same box set as asked (its handler runs when it changes), and its state.
void CFG_Map_Adaptation_Tick(bool on);
bool CFG_Map_Adaptation_Ticked();
// The preheating's time edit shows its field, the temperature edit its field without its event.
void EditFloat_CFG_PrechTimePGFill();
void EditFloat_CFG_PrechTempPGFill();
