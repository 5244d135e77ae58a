#pragma once

// The main window's part of the status decoding: the link decodes each status reply into the
// live values and calls its display hooks in a fixed order; the subscribers here write the
// main indicator labels of the indicator column. The displays of the other subsystems attach
// to the same hooks as they are built.

class TForm_Orvix;

// The main indicator labels from the live values: engine speed, summed injection times
// (milliseconds, 2 decimals), pressures (2 decimals), temperatures (1 decimal), supply voltage,
// and the lambda reading while the lambda sensor is switched on (signed percent for the
// wide-band types, volts otherwise).
void Main_Indicators_Show(TForm_Orvix *form);

// Subscribes the window's indicator labels to the link's live-data hooks.
void Live_Refresh_Install(TForm_Orvix *form);
