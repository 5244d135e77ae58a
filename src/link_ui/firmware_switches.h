#pragma once

// The main window's part of the firmware feature switches: after every identification (and at
// start-up, after a car file, after a firmware update, in master mode) the link decides which
// features the connected firmware has (FW_Features_Apply) and this part shows, hides, enables
// or disables the main window's own controls accordingly. It also carries out the firmware
// update check's message, download page and window lock, and the firmware menu item.

struct FW_Feature_Switches;

// The switches applied to Form_Orvix (nothing while it does not exist).
void FW_Switches_Show(const FW_Feature_Switches &sw);

// Subscribes the above and the update-check actions to the link's firmware hooks. Once, at
// start-up, before the configuration editor first runs the feature switches; the window is
// looked up at each call, so it may be created later.
void FW_Switches_Install();
