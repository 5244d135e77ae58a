#pragma once
// The configuration's defaults and the rules that fix related fields when one changes. They read
// the connected firmware (link/ident.h), so they sit above the configuration record
// (link/config_class.h).

#include <QtGlobal>

struct Config_Class;

// Default routines (restoring them and sending them to the controller: CFG_Reset_Defaults,
// link/cfg_transfer.h).
void CFG_Defaults();            // factory defaults, then CFG_Inject_Defaults
void CFG_Inject_Defaults();     // injector timing defaults by injector type
void CFG_Adaptation_Defaults(); // the adaptation switches and the OBD correction's limits at their factory values
void CFG_Type_Defaults();       // default injector, lambda and level-sensor types, 6 cylinders
void CFG_DIC_Flags_From_OBD();  // OBD correction flags -> DIC flags (parameter 174)
void CFG_DIC_Flags_From_OBD(Config_Class &c);  // the same on a configuration of a check

// Sets Inject_Num within the limits of the connected family: at most 4 for the small family and for
// versions 500..599, at most the cylinder edit's maximum (FW_Cylinders_Max, 8), at least its minimum
// (FW_Cylinders_Min); then runs
// the window's Cylinders_Set (the page's edit and CFG_Cylinders_Changed).
void CFG_Cylinders_Set(qint32 n);
// The count CFG_Cylinders_Set would set for n: what the user may set on the connected family.
qint32 CFG_Cylinders_Allowed(qint32 n);
// The count a controller's block or a car file gives, as the program holds it: the count itself, one
// beyond the family's range too (it is shown, saved and goes back as read; what works per cylinder
// takes at most 8), the byte it travels in.
qint32 CFG_Cylinders_Held(qint32 n);
// Sets Inject_Num to CFG_Cylinders_Held(n), then runs the window's Cylinders_Set.
void CFG_Cylinders_Hold(qint32 n);
