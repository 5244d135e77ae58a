/*
 * Defines the state that car-file saves and loads share.
 */
#include "config/car_files_state.h"

// Clock_Fixed starts invalid, so Car_Files_Now takes the system time.
Car_Files_Class Car_Files;
