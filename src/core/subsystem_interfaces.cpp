#include "core/calibration_interface.h"
#include "core/config_editor_interface.h"
#include "core/diagnostics_interface.h"
#include "core/globals.h"
#include "core/main_window_interface.h"
#include "core/service_functions_interface.h"

Interface_Slot<Config_Editor_Interface> Config_Editor("Config_Editor (configuration editor and car files)");
Interface_Slot<Calibration_Interface> Calibration("Calibration");
Interface_Slot<Diagnostics_Interface> Diagnostics("Diagnostics");
Interface_Slot<Service_Functions_Interface> Service_Functions("Service_Functions");
Interface_Slot<Main_Window_Interface> Main_Window("Main_Window (main window)");

namespace {

class OBD_Scan_File_Naming_Standard final : public OBD_Scan_File_Naming
{
public:
    QString OBD_Scan_File() override { return Oscilloscope_Dir + QLatin1String("Scan.tmp"); }
};
OBD_Scan_File_Naming_Standard OBD_Scan_File_Naming_Standard_Form;

} // namespace

Variant_Slot<OBD_Scan_File_Naming> OBD_Scan_File_Namer(&OBD_Scan_File_Naming_Standard_Form);

QString OBD_Scan_File()
{
    return OBD_Scan_File_Namer().OBD_Scan_File();
}
