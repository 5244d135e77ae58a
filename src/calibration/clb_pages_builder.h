#pragma once

// Registers the builder of the calibration's four pages (the diagram, the RPM table, the factor
// curves and the auto-calibration bar) with the main window, which calls it once while it creates
// its pages and again when it lays them out. Done at start-up, before the window is made.
void CLB_Pages_Register();
