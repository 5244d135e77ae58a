/*
 * Answers where the OBD scan file and the car-file folder are by asking the form held in a slot,
 * which starts as the standard form defined here.
 */
#include "core/diagnostics_interface.h"
#include "core/globals.h"

namespace {

class OBD_Scan_File_Naming_Standard final : public OBD_Scan_File_Naming
{
public:
    // No separator is added, so Oscilloscope_Dir must already end with one.
    QString OBD_Scan_File() override { return Oscilloscope_Dir + QLatin1String("Scan.tmp"); }
};
OBD_Scan_File_Naming_Standard OBD_Scan_File_Naming_Standard_Form;

class Car_File_Folder_Naming_Standard final : public Car_File_Folder_Naming
{
public:
    QString Car_File_Dir() override { return Config_Dir; }
};
Car_File_Folder_Naming_Standard Car_File_Folder_Naming_Standard_Form;

} // namespace

Variant_Slot<OBD_Scan_File_Naming> OBD_Scan_File_Namer(&OBD_Scan_File_Naming_Standard_Form);

QString OBD_Scan_File()
{
    return OBD_Scan_File_Namer().OBD_Scan_File();
}

Variant_Slot<Car_File_Folder_Naming> Car_File_Folder_Namer(&Car_File_Folder_Naming_Standard_Form);

QString Car_File_Dir()
{
    return Car_File_Folder_Namer().Car_File_Dir();
}
