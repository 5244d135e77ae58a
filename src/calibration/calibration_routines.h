#pragma once

// Pure routines of the calibration.

// True when first <= column <= 13.
bool DIC_Column_Valid(int column, int first_column);
