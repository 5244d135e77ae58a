/*
 * Defines the slots through which configuration and car-file code reaches the calibration.
 */
#include "config/calibration_car_file_interface.h"

Interface_Slot<Calibration_Car_File_Interface> Calibration_Car_File("Calibration_Car_File");
Interface_Slot<Calibration_Config_Fill_Interface> Calibration_Config_Fill("Calibration_Config_Fill");
