#pragma once
// The blow-off settings of page 4 (parameters 170 .. 172): the pressures on and off, the gas pulse
// and the period. Each edit shows the value the configuration holds, reaching beyond the range the
// user may set for a value read or opened there; a value the user sets is bounded by that range and
// by what the wire carries (a pressure's 10-bit reading, the pulse's half, the period's byte per
// cylinder), so that what an edit shows is what goes out.
//
// The period goes per cylinder (the byte times the cylinder count) unless the full group is
// switched on. Its step is the cylinder count and its minimum follows the pulse and the cylinders
// (the pulse's tenth plus two per cylinder, raised to a whole number of cylinders). The period held
// (read or opened) stands while the pulse, the group switch and the cylinder count are those it came
// with: a change of them shows the period last set within the new limits, and setting them back
// shows, and sends, the period held again.

// The high or the low pressure's edit changed: both stored within their ranges, the high kept above
// the low (a pressure set onto the other moves the other a step away, or goes back a step where the
// other cannot go; the two as read stay, equal ones too), 170 sent.
void CFG_Blow_Off_Press_High_Store();
void CFG_Blow_Off_Press_Low_Store();
// The period's edit stored (the period the user set, within its limits and on its grid), 170 sent.
void CFG_Blow_Off_Period_Store();
// The pulse, the group switch or the cylinder count changed: the period's limits follow, the period
// last set shown and stored within them; 170 sent when send is true.
void CFG_Blow_Off_Period_Follow(bool send = true);
// The pulse's edit stored (within its range, even), 170 sent, the period following.
void CFG_Blow_Off_Pulse_Store();

// The fills of the four edits: the value held shown, the edit reaching it.
void EditFloat_CFG_GPG_BO_PressHFill();
void EditFloat_CFG_GPG_BO_PressLFill();
void EditFloat_CFG_GPG_BO_PulseFill();
void EditFloat_CFG_GPG_BO_PeriodFill();
