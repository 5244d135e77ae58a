#pragma once
// What the car-file commands keep between files: the car file's own data beside the configuration,
// a second save folder and the tests' fixed clock. The commands themselves: config/car_files_ui.h.

#include "config/car_file.h"

#include <QDateTime>
#include <QString>

struct Car_Files_Class
{
    // What the car file carries beside Config_Object: kept from the last file read, so that the
    // texts of pages this build does not fill (the OBD figures and factor texts) go back unchanged.
    Car_File_Data Data;
    // Folder other than Car_File_Dir() chosen in the save dialog: the next save writes there too, once.
    QString Second_Folder;
    // Set in the tests: the moment every routine here takes as now.
    QDateTime Clock_Fixed;
};
extern Car_Files_Class Car_Files;
