/*
 * Checks a column number against an inclusive range; a first_column above 13 accepts nothing.
 */
#include "calibration/calibration_routines.h"

bool DIC_Column_Valid(int column, int first_column)
{
    return first_column <= column && column <= 13;
}

