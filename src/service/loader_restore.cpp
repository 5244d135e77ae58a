#include "service/loader_restore.h"
#include "link/config_defaults.h"
#include "link/config_editor_data.h"
#include "service/service_implementation_class.h"

#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "core/calibration_interface.h"
#include "config/cfg_fill.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/wire_check.h"
#include "link/wire_format.h"
#include "link/live_data.h"
#include "link/scripts.h"
#include "service/loader_exchange.h"
#include "link/calibration_link_interface.h"
#include "core/file_routines.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

const QString Temp_Name = QStringLiteral("Temp.cfg");
// The configuration as the controller had it when the load began: a restore gives back from it what
// the car file of this build does not carry (a build before 5.20 writes no sensor types).
std::optional<Config_Class> Before_Load;
// The firmware that configuration was read from.
FW_Ident_Class Before_Load_Ident;
// The restore's car file that was not written (empty when it was): its end names it.
QString Restore_Write_Failure;

// A file of the folder the car files are saved into (and the save before the load went to).
QString In_Config(const QString &name)
{
    return Car_File_Dir() + QLatin1Char('/') + name;
}

// Whether the last save before a load wrote Temp.cfg (true while that save waits).
bool Temp_Written = false;

// Right after that save (CFG_Save wrote Temp.cfg beside the car file): its name kept as
// Loader_CFG_Name, message kind 2 once the file was written (a file that could not be written keeps
// the save's message; the restore then reads Temp.cfg).
void Loader_Configuration_Saved()
{
    Before_Load = Config_Object;
    Before_Load_Ident = FW_Ident;
    Loader_CFG_Name = Settings.CFG_File_Name;
    if (CFG_Last_Save_Written())
        MSG_Show(MSG_Kinds::Loader_CFG_Saved, QString(), clBlue);
    Temp_Written = CFG_Temp_Copy_Written();
}

} // namespace

// The save before a load: the car file's save may wait for a read of the configuration, and what
// reads beside it follows it.
bool Loader_Configuration_Save()
{
    // Defaults, or what the program held before the controller was read, are no car's
    // configuration: neither saved over its car file nor sent back after the load.
    Loader_State.Loader_Nothing_Saved = !Scripts_State.Config_Read_Whole;
    if (Loader_State.Loader_Nothing_Saved) {
        Temp_Written = false;
        MSG_Show(MSG_Kinds::Text, LNG_Text(QStringLiteral("MSG_Loader_CFG_Not_Read")), clRed);
        return false;
    }
    Temp_Written = true;
    CFG_Save(Loader_Configuration_Saved, CFG_Save_Also::Temp_Copy);
    return Temp_Written;
}

bool Loader_Restore_Due() { return !Loader_State.Loader_Nothing_Saved; }

void Loader_Restore_Queue()
{
    if (Loader_State.Loader_Nothing_Saved)
        return; // nothing was saved at Load: the car file named now stays the current one
    Settings.CFG_File_Name = Loader_CFG_Name;
    Action_Queue_Add(49);
}

QString Loader_Restore_Source()
{
    if (!Loader_CFG_Name.isEmpty() && QFileInfo(In_Config(Loader_CFG_Name)).isFile())
        return In_Config(Loader_CFG_Name);
    if (QFileInfo(In_Config(Temp_Name)).isFile())
        return In_Config(Temp_Name);
    return {};
}

namespace {

// The firmware the load put into the controller, as the restore sends to it: its texts, number,
// family and switches. The reader of a file read without a controller sets the file's.
void Loaded_Firmware_Identify()
{
    Config_Class &c = Config_Object;
    const Firmware_Info &info = Loader_State.File_Info.Info;
    c.Program_Name = info.Name.trimmed();
    c.Program_Date = info.Date;
    c.Program_Version = info.Version;
    FW_Version_Parse();
    if (FW_Ident.FW_Version_Number > 0)
        FW_Family_Set(FW_Ident.FW_Version_Number);
    FW_Ident_Switches_Set();
}

// Whether the firmware in force sends a parameter's word low byte first.
bool Low_Byte_First(int id)
{
    return Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
}

// The bytes the values restored go back in: those read before the load, and those the controller
// running the loaded firmware gave where the firmware before the load read none. The bytes are kept
// in the order the line carried them: a word read from a firmware that sends it the other way round
// than the loaded one (the small family high byte first, the others low byte first; some pairs are
// words below a level) is turned to the loaded firmware's order.
CFG_Wire_Bytes Before_Load_Wire_Read(const CFG_Wire_Bytes &read_since)
{
    CFG_Wire_Bytes out = Before_Load->Wire_Read;
    std::vector<bool> low_first_before(out.Param.size(), false);
    {
        const FW_Ident_Class in_force = FW_Ident;
        FW_Ident = Before_Load_Ident;
        for (size_t id = 0; id < out.Param.size(); ++id)
            low_first_before[id] = Low_Byte_First(int(id));
        FW_Ident = in_force;
    }
    const auto swapped = [](qint32 bytes) { return ((bytes & 0xFF) << 8) | ((bytes >> 8) & 0xFF); };
    for (size_t id = 0; id < out.Param.size(); ++id) {
        if (out.Param[id] == CFG_Wire_Bytes::None)
            out.Param[id] = read_since.Param[id];
        else if (low_first_before[id] != Low_Byte_First(int(id)))
            out.Param[id] = swapped(out.Param[id]);
    }
    return out;
}

} // namespace

bool Loader_Config_Restore()
{
    const Config_Class before = Config_Object;
    const GPG_PET_RPM_Table_Class points_before = Config_Editor_Data.GPG_PET_RPM_Table;
    Car_File_Data data;
    // Read as the open dialog reads a file, except the firmware's texts: those of the file loaded
    // replace them below. A curve the file does not hold keeps what the defaults left. The file's
    // values are judged with the firmware they go to, the one loaded, and a field the file's own
    // firmware does not carry keeps what the program read from the controller since the load.
    Car_File_Read_Options options = CFG_Car_File_Read_Options();
    options.Connected = false;
    options.Judged_With_Ident_In_Force = true;
    options.Fields_Kept_From = &before;
    options.Points_Kept_From = &points_before;
    options.Listed_Fields_Kept_From = Before_Load ? &*Before_Load : &before;
    QString source = Loader_Restore_Source();
    Car_File_Result result = Car_File_Result::Missing;
    CFG_Defaults();
    data = CFG_Car_File_Data_For_Read();
    Loaded_Firmware_Identify();
    if (!source.isEmpty())
        result = CFG_File_Read_All(source, data, options);
    if ((result != Car_File_Result::Done && result != Car_File_Result::Truncated) && source != In_Config(Temp_Name)
        && QFileInfo(In_Config(Temp_Name)).isFile()) {
        source = In_Config(Temp_Name);
        CFG_Defaults();
        data = CFG_Car_File_Data_For_Read();
        Loaded_Firmware_Identify();
        result = CFG_File_Read_All(source, data, options);
    }
    if (result != Car_File_Result::Done && result != Car_File_Result::Truncated) {
        Config_Object = before;
        const QString name = source.isEmpty() ? In_Config(Loader_CFG_Name) : source;
        // A damaged file names the key at which it is.
        MSG_Show(MSG_Kinds::Text,
                 result == Car_File_Result::Damaged
                     ? Car_File_Error
                     : name + QStringLiteral("\n\r") + LNG_Text(QStringLiteral("Error_File_not_found")),
                 clRed);
        return false;
    }
    // The calibration's defaults, then the file read again over them: its injection factors with
    // the configuration, its curve after it. A key the file lacks keeps its default.
    Calibration_Prompt_Answers().CLB_Default_Diagram();
    Calibration_Prompt_Answers().ADJ_Factors_Reset();
    Loaded_Firmware_Identify();
    // No car file carries the bytes the values came in: a value restored as it was read goes back to
    // the controller as it came before the load. The fields the file leaves as the controller running
    // the loaded firmware has them take its bytes in the read, as at L of the same file.
    // A field the loaded firmware sets whatever its bytes is its own, as L of the file keeps it: the
    // forms of the values sent follow it (the MAP sensor type of a level that lets none be chosen). A
    // switch it turns off for lacking its feature is not: the controller before the load had it.
    const QStringList before_load_lacks =
        Before_Load ? Wire_Field_Keys_Not_Sent(before, *Before_Load, Before_Load_Ident, Before_Load->Program_Date)
                          + Wire_Field_Keys_Fixed(before, CFG_Keys_Not_Of_Build())
                    : QStringList();
    if (Before_Load)
        Config_Object.Wire_Read = Before_Load_Wire_Read(before.Wire_Read);
    CFG_File_Read_All(source, data, options);
    CFG_Curve_Read(source);
    CFG_Car_File_Data_Apply(data);
    // What the car file does not carry: the keys of later builds as the controller had them when the
    // load began, where its firmware read them; the rest (and the fields no car file has a key for)
    // as the controller running the loaded firmware read it, as L of the file keeps it.
    CFG_Fields_Not_Of_Build_Copy(Before_Load ? *Before_Load : before, before_load_lacks, before);
    Calibration_Reply_Views().Inject_Factor_Show();
    Config_Class &c = Config_Object;
    c.Car_Number.clear();
    // The file was read as without a controller, its firmware's texts and family set; they are the
    // loaded firmware's.
    Loaded_Firmware_Identify();
    CFG_Features_Apply_Keeping_File();
    if (Loader_New_Firmware_Defaults_Due(FW_Ident.FW_Version_Number, Loader_State.Loader_Saved_Version)) {
        c.Auto_Corr_MAP = true;
        CFG_Adaptation_Defaults();
    }
    // The car file gets what was restored: the curve and tables above, not the defaults; the factor
    // texts only under the keys of the Auto_Corr_MAP the new firmware's defaults may have switched.
    // A write that fails is told, and the restore goes on: the controller still gets the configuration.
    Restore_Write_Failure.clear();
    if (!Loader_CFG_Name.isEmpty() && !CFG_Save_Restored(Loader_CFG_Name, data))
        Restore_Write_Failure = In_Config(Loader_CFG_Name);
    Settings.CFG_File_Name = Loader_CFG_Name;
    CFG_To_Controls();
    Car_Data_To_Controls();
    Calibration_Reply_Views().CLB_Diagram_Draw();
    c.Car_Number.clear();
    Action_Queue_Add(46);
    Action_Queue_Add(5);
    return true;
}

// Action 49: the car file saved before the load restored.
void Service_Implementation::Loader_Config_Restore() { ::Loader_Config_Restore(); }

// Action 46: car number cleared, the car file name back, message kind 11.
void Service_Implementation::Loader_Config_Restore_Done()
{
    Config_Object.Car_Number.clear();
    Settings.CFG_File_Name = Loader_CFG_Name;
    if (Restore_Write_Failure.isEmpty()) {
        MSG_Show(MSG_Kinds::Loader_Restore_CFG, QString(), clGreen);
        return;
    }
    // The controller has its configuration, the car file has not: the end says both.
    MSG_Show(MSG_Kinds::Text,
             LNG_Text(QStringLiteral("MSG_Loader_Restore_CFG")) + QStringLiteral("\n\r")
                 + LNG_Text(QStringLiteral("MSG_Loader_Restore_CFG_Not_Written")) + QStringLiteral("\n\r")
                 + Restore_Write_Failure,
             clRed);
    Restore_Write_Failure.clear();
}
