#include "config/car_files_ui.h"
#include "config/config_implementation_class.h"
#include "mainwindow/page_builders.h"

#include "config/car_registry.h"
#include "config/cfg_car_page_controls.h"
#include "config/calibration_car_file_interface.h"
#include "link/calibration_link_interface.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core_ui/desktop_open.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/cfg_transfer.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "link/connection_services_interface.h"
#include "link/link_window_interface.h"
#include "link/scripts.h"
#include "link/live_data.h"
#include "mainwindow/car_file_status.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/form_orvix.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "config/cfg_fill.h"
#include "mainwindow/link_forms_interface.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A car file of the folder the build keeps its car files in.
QString Config_Path(const QString &name) { return Car_File_Dir() + QLatin1Char('/') + name; }

bool Same_Folder(const QString &a, const QString &b)
{
    return QDir(a).canonicalPath() == QDir(b).canonicalPath() || QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The live texts at save time, as the indicator column shows them.
void Live_Texts_Take(Car_File_Data &data)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    QLabel *const labels[10] = {f->Data_GEN_RPM,  f->Data_GEN_PVap, f->Data_GEN_PColl, f->Data_GEN_PDiff,
                                f->Data_GEN_TVap, f->Data_GEN_TGas, f->Data_GEN_TIn,   f->Data_GEN_Power,
                                f->Data_GEN_GI,   f->Data_GEN_PI};
    for (int i = 0; i < 10; ++i)
        if (labels[i])
            data.GEN_Texts[size_t(i)] = LNG_Display_To_Bytes(labels[i]->text());
}

void Live_Texts_Show(const Car_File_Data &data)
{
    TForm_Orvix *f = Form_Orvix;
    if (!f)
        return;
    QLabel *const labels[10] = {f->Data_GEN_RPM,  f->Data_GEN_PVap, f->Data_GEN_PColl, f->Data_GEN_PDiff,
                                f->Data_GEN_TVap, f->Data_GEN_TGas, f->Data_GEN_TIn,   f->Data_GEN_Power,
                                f->Data_GEN_GI,   f->Data_GEN_PI};
    for (int i = 0; i < 10; ++i)
        if (labels[i] && !data.GEN_Texts[size_t(i)].isEmpty())
            labels[i]->setText(LNG_Bytes_To_Display(data.GEN_Texts[size_t(i)]));
}

// The tables of other parts that travel in the file, as they stand now.
Car_File_Data Data_Now()
{
    Car_File_Data data = Car_Files.Data;
    Live_Texts_Take(data);
    data.GPG_PET_RPM_Table = Config_Editor_Data.GPG_PET_RPM_Table;
    data.FAC_Curve_Table = Calibration_Data.FAC_Curve_Table;
    for (int n = 1; n <= CFG_OBD_Error_Max; ++n)
        data.OBD_ERR_Codes[size_t(n)] = Decoders.OBD_ERR_Codes[n];
    return data;
}

void Data_Apply(const Car_File_Data &data)
{
    Car_Files.Data = data;
    Config_Editor_Data.GPG_PET_RPM_Table = data.GPG_PET_RPM_Table;
    Calibration_Data.FAC_Curve_Table = data.FAC_Curve_Table;
    for (int n = 1; n <= CFG_OBD_Error_Max; ++n)
        Decoders.OBD_ERR_Codes[n] = data.OBD_ERR_Codes[size_t(n)];
    Live_Texts_Show(data);
}

void Failure_Message(const QString &text) { MSG_Show(MSG_Kinds::Key_Text, text, clRed); }

// The summary a save writes: what the controller reported last, when one is connected.
Car_File_Summary Summary_Now()
{
    Car_File_Summary summary;
    summary.Connected = Link_Connected;
    summary.Sensor_Flags = Live.Fault_Byte_36;
    summary.Error_Flags = Live.Fault_Byte_37;
    summary.Open_Injector_Check = Link_Connected && Fault_Check_Inputs().Open_Injector_Check();
    return summary;
}

// The chosen name into the settings and the settings file at once.
void File_Name_Store(const QString &name)
{
    Settings.CFG_File_Name = name;
    if (!Settings_File.isEmpty() && !PRM_Held)
        PRM_Write_Key(Settings_File, QStringLiteral("CFG_File_Name"), name);
}

// The current name on page 10 (number edit and file status) and in the status line.
void File_Name_Show()
{
    if (CFG_Car_Page_Controls *f = CFG_Car_Page()) {
        f->Edit_Car_Data_Number->setText(LNG_Bytes_To_Display(File_Base_Name(Settings.CFG_File_Name)));
        f->Label_Car_Data_File->setText(CFG_Car_File_Status());
    }
    Link_Indicators().Info_Line_Update();
}

const QString Temp_Name = QStringLiteral("Temp.cfg");
// The usage log's record of the link's end ("S=Disconnect;").
constexpr std::uint8_t Link_End_Log_Event = 5;

bool Last_Save_Written = false;
bool Temp_Copy_Written = false;

// The save that waits for the read of the configuration to end (action 10).
struct Waiting_Save_State
{
    bool Waiting = false;
    bool Temp_Copy = false;                       // Temp.cfg follows the car file
    QString Name_Before;                          // the car file's name when the save was asked for
    std::vector<std::function<void()>> Followers; // what the callers do after it, in the order asked
};
Waiting_Save_State Waiting_Save;

} // namespace

// Every write of a car file: the only maker of the writer's key.
class Car_File_Saves
{
public:
    // One complete write of one file; a failure is told in red, with what went wrong when that is
    // known. False when the file was not written.
    static bool Write(const QString &path, const Car_File_Data &data, const Car_File_Summary &summary,
                      Car_File_Factor_Keys factor_keys = Car_File_Factor_Keys::Others_Kept)
    {
        if (CFG_File_Write_All(Car_File_Write_Key{}, path, data, summary, factor_keys) == Car_File_Result::Done)
            return true;
        Failure_Message(Car_File_Error.isEmpty() ? path : Car_File_Error);
        return false;
    }

    // The save itself, by the build's saver, then Temp.cfg when asked, then the followers.
    static void Run(bool temp_copy, const std::vector<std::function<void()>> &followers)
    {
        Last_Save_Written = false;
        CFG_Saver().CFG_Save(CFG_Save_Step{});
        if (temp_copy)
            Temp_Copy_Written = Temp_Copy_Write();
        for (const std::function<void()> &then : followers)
            if (then)
                then();
    }

private:
    // Temp.cfg anew with the content of the car file (the tables as their pages hold them now),
    // and its history copy. A failure is not told here: the caller's message says what was saved.
    static bool Temp_Copy_Write()
    {
        const QString temp = Car_File_Dir() + QLatin1Char('/') + Temp_Name;
        File_Remove_Regular(temp);
        Car_File_Summary summary;
        summary.Connected = Link_Connected;
        if (CFG_File_Write_All(Car_File_Write_Key{}, temp, Data_Now(), summary) != Car_File_Result::Done)
            return false;
        CFG_History_Copy(Car_File_Dir(), Temp_Name, Car_Files_Now());
        return true;
    }
};

QDateTime Car_Files_Now() { return Car_Files.Clock_Fixed.isValid() ? Car_Files.Clock_Fixed : QDateTime::currentDateTime(); }

// ---- Saving -------------------------------------------------------------------------------------------
bool CFG_Last_Save_Written() { return Last_Save_Written; }

bool CFG_Temp_Copy_Written() { return Temp_Copy_Written; }

bool CFG_Save_Step::In(const QString &folder, const QDateTime &now) const
{
    Last_Save_Written = false;
    CFG_Car_File_Register();
    if (Settings.CFG_File_Name.isEmpty()) {
        Settings.CFG_File_Name = CFG_Next_Car_File(now.date());
        Config_Editor_Implementation::Instance().Car_Data_To_Controls();
    }
    const QString name = Settings.CFG_File_Name;
    if (name.isEmpty())
        return false; // no number left: the numbering said so
    if (!CFG_Car_File_Name_Plain(name)) {
        Failure_Message(QStringLiteral("Error_CFG_File_Name"));
        return false;
    }
    if (!Car_File_Saves::Write(folder + QLatin1Char('/') + name, Data_Now(), Summary_Now()))
        return false;
    Last_Save_Written = true;
    // Only a car file that was written is registered.
    if (Link_Connected)
        CFG_Log_Update(now);
    CFG_History_Copy(folder, name, now); // a failed copy is ignored
    return true;
}

bool CFG_Save_Step::Copy_To(const QString &folder) const
{
    return Car_File_Saves::Write(folder + QLatin1Char('/') + Settings.CFG_File_Name, Data_Now(), Summary_Now());
}

bool CFG_Save_Restored(const QString &name, const Car_File_Data &data)
{
    Car_File_Summary summary;
    summary.Connected = Link_Connected;
    return Car_File_Saves::Write(Car_File_Dir() + QLatin1Char('/') + name, data, summary, Car_File_Factor_Keys::Own_Only);
}

namespace {

class CFG_Saving_Standard final : public CFG_Saving
{
public:
    void CFG_Save(const CFG_Save_Step &step) override
    {
        const QString second = Car_Files.Second_Folder;
        Car_Files.Second_Folder.clear();
        if (!step.In(Config_Dir, Car_Files_Now()) || second.isEmpty())
            return;
        if (!QDir().mkpath(second))
            Failure_Message(QStringLiteral("Folder \"%1\" cannot be created").arg(second));
        else
            step.Copy_To(second);
    }
};
CFG_Saving_Standard CFG_Saving_Standard_Form;

} // namespace

Variant_Slot<CFG_Saving> CFG_Saver(&CFG_Saving_Standard_Form);

namespace {

// A save taken on and not made: the user is told why (`reason`, a text key), a name given for it
// whose file was never written gives way to `name_before`, and what was to follow the save runs,
// finding nothing written.
// With `link_ended`, the link ended (or the program closes) before the save could be made: that is
// also written on the error output and, as the end of the link, into the usage log, which outlast a
// closing program's windows.
void Save_Not_Made(const char *reason, const QString &name_before, const std::vector<std::function<void()>> &followers,
                   bool link_ended = false)
{
    Last_Save_Written = false;
    Temp_Copy_Written = false;
    const QString name = Settings.CFG_File_Name;
    if (name != name_before && !(CFG_Car_File_Name_Plain(name) && QFileInfo::exists(Config_Path(name)))) {
        File_Name_Store(name_before);
        File_Name_Show();
    }
    const QString path = name.isEmpty() ? Car_File_Dir() : Config_Path(name);
    MSG_Show(MSG_Kinds::Text, LNG_Text(QLatin1String(reason)) + QStringLiteral("\n\r") + path, clRed);
    if (link_ended) {
        const QString told = LNG_Text(QLatin1String(reason)) + QLatin1Char(' ') + path;
        std::fprintf(stderr, "Orvix: %s\n", qPrintable(told));
        std::fflush(stderr);
        Connection_Services().Log_Event(Link_End_Log_Event, told);
    }
    for (const std::function<void()> &then : followers)
        if (then)
            then();
}

// The save as action 10, once however often it is asked before it runs. `name_before` is the car
// file's name when the caller asked (the save dialog names the file before it asks).
void Save_Queue(std::function<void()> then, CFG_Save_Also also, const QString &name_before)
{
    Action_Queue_Add(10);
    if (!Action_Queue_Holds(10)) {
        Save_Not_Made("Error_CFG_Save_Not_Queued", name_before, {std::move(then)}); // the queue is full
        return;
    }
    Waiting_Save_State &w = Waiting_Save;
    if (!w.Waiting)
        w.Name_Before = name_before;
    w.Waiting = true;
    w.Temp_Copy = w.Temp_Copy || also == CFG_Save_Also::Temp_Copy;
    if (then)
        w.Followers.push_back(std::move(then));
}

// Whether a save now would come between two replies of a read of the configuration.
bool Save_Must_Wait() { return Scripts_State.Config_Read_Running; }

// The save that waited, or one asked for now with it: made when the screen holds what a car file
// is made of, else told.
void Save_Made_Or_Told(const Waiting_Save_State &w, bool temp_copy, const QString &name_before, bool link_ended)
{
    if (CFG_Save_Allowed())
        Car_File_Saves::Run(temp_copy, w.Followers);
    else
        Save_Not_Made("Error_CFG_Save_Not_Made", name_before, w.Followers, link_ended);
}

} // namespace

bool CFG_Save_Allowed() { return !Scripts_State.Controller_Identified || Scripts_State.Controller_Read_Shown; }

void CFG_Save(std::function<void()> then, CFG_Save_Also also)
{
    if (Save_Must_Wait()) {
        Save_Queue(std::move(then), also, Settings.CFG_File_Name);
        return;
    }
    // A save that still waits (the read has ended, action 10 has not run yet) is made by this one,
    // what was to follow it first; action 10 then finds nothing waiting.
    Waiting_Save_State w = std::exchange(Waiting_Save, {});
    const QString name_before = w.Waiting ? w.Name_Before : Settings.CFG_File_Name;
    w.Followers.push_back(std::move(then));
    Save_Made_Or_Told(w, w.Temp_Copy || also == CFG_Save_Also::Temp_Copy, name_before, false);
}

void CFG_Save_Waited()
{
    Waiting_Save_State w = std::exchange(Waiting_Save, {});
    if (!w.Waiting)
        return;
    Save_Made_Or_Told(w, w.Temp_Copy, w.Name_Before, false);
}

void CFG_Save_Waiting_End(bool whole)
{
    if (!Waiting_Save.Waiting)
        return;
    const Waiting_Save_State w = std::exchange(Waiting_Save, {});
    if (whole)
        Save_Made_Or_Told(w, w.Temp_Copy, w.Name_Before, true); // with what the program holds: the read had ended
    else
        Save_Not_Made("Error_CFG_Save_Not_Made", w.Name_Before, w.Followers, true);
}

unsigned CFG_Save_Asked() { return Scripts_State.Config_Source_Count; }

void Config_Editor_Implementation::CFG_Save() { ::CFG_Save(); }

void Config_Editor_Implementation::CFG_Save_Waited() { ::CFG_Save_Waited(); }

void Config_Editor_Implementation::CFG_Save_Waiting_End(bool whole) { ::CFG_Save_Waiting_End(whole); }

// Save command: the dialog, then Save_Dialog_Answer.
void Config_Editor_Implementation::CFG_Save_Dialog()
{
    Car_Files.Second_Folder.clear();
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->SaveDialog_CFG) {
        CFG_Save_Dialog_Answer(false, {});
        return;
    }
    TFileDialog *dialog = f->SaveDialog_CFG;
    dialog->InitialDir = Car_File_Dir();
    dialog->Hidden_Folders = QStringList{QStringLiteral("History")}; // the history copies stay out of sight
    const QString name = Settings.CFG_File_Name;
    dialog->FileName = name == QLatin1String("Default") ? QString() : name;
    // The dialog and its questions keep the link running: another controller may be read meanwhile.
    const unsigned asked = CFG_Save_Asked();
    const bool accepted = dialog->Execute(f);
    CFG_Save_Dialog_Answer(accepted, dialog->FileName, asked);
}

void CFG_Save_Dialog_Answer(bool accepted, const QString &path, std::optional<unsigned> asked)
{
    const QString name_before = Settings.CFG_File_Name;
    if (asked && *asked != CFG_Save_Asked()) {
        // What the save was asked for is no longer on the screen: nothing is saved of what is, no
        // name is taken and nothing goes to the controller now connected.
        Last_Save_Written = false;
        const std::optional<Folder_And_Name> split = accepted ? Path_Split(path) : std::nullopt;
        const QString told = split ? split->Folder + QLatin1Char('/') + split->Name
                                   : (name_before.isEmpty() ? Car_File_Dir() : Config_Path(name_before));
        MSG_Show(MSG_Kinds::Text, LNG_Text(QStringLiteral("Error_CFG_Save_Source_Changed")) + QStringLiteral("\n\r") + told,
                 clRed);
        Link_Indicators().Info_Line_Update();
        return;
    }
    if (accepted) {
        const std::optional<Folder_And_Name> split = Path_Split(path);
        if (split && !CFG_Car_File_Name_Plain(split->Name)) {
            Failure_Message(QStringLiteral("Error_CFG_File_Name"));
        } else if (split) {
            Car_Files.Second_Folder = Same_Folder(split->Folder, Car_File_Dir()) ? QString() : split->Folder;
            File_Name_Store(split->Name);
            File_Name_Show();
        }
    }
    // Saved in every case, also when the dialog was cancelled.
    if (Link_Connected || Save_Must_Wait()) {
        Save_Queue({}, CFG_Save_Also::Nothing, name_before); // at the idle word, also after a read: its send follows it
        if (Link_Connected && Settings.Send_Immediately)
            CFG_Transmit(11);
    } else {
        CFG_Save();
    }
    Link_Indicators().Info_Line_Update();
}

// ---- Loading ------------------------------------------------------------------------------------------
void Config_Editor_Implementation::CFG_Apply()
{
    // A file chosen becomes the current one only once it was read.
    const CFG_Chosen_File chosen = std::exchange(Car_Registry.Chosen, {});
    const bool choice = !chosen.File_Path.isEmpty();
    if (!choice && Car_Registry.CFG_File_Path.isEmpty() && !CFG_Car_File_Name_Plain(Settings.CFG_File_Name)) {
        Failure_Message(QStringLiteral("Error_CFG_File_Name")); // a settings name that leaves the car-file folder
        return;
    }
    const QString path = choice                                 ? chosen.File_Path
                         : Car_Registry.CFG_File_Path.isEmpty() ? Config_Path(Settings.CFG_File_Name)
                                                                : Car_Registry.CFG_File_Path;
    Car_File_Data data = CFG_Car_File_Data_For_Read();
    const Car_File_Read_Options options = CFG_Car_File_Read_Options();
    Config_Start_Keep(); // the first car file opened: what the program held before it is kept
    // Read into a copy first: a file that cannot be read changes nothing and sends nothing.
    const Config_Class before = Config_Object;
    const Car_File_Result result = CFG_File_Read_All(path, data, options);
    if (result == Car_File_Result::Missing) {
        Config_Object = before;
        Failure_Message(path + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_File_not_found")));
        return;
    }
    // A damaged file sends nothing either: the configuration before it stays, in the program and
    // in the controller.
    if (result == Car_File_Result::Empty || result == Car_File_Result::Binary || result == Car_File_Result::Damaged) {
        Config_Object = before;
        Failure_Message(Car_File_Error);
        return;
    }
    if (result == Car_File_Result::Truncated)
        Failure_Message(Car_File_Error); // the whole lines were read
    if (choice) {
        Car_Registry.CFG_File_Path = chosen.File_Path;
        File_Name_Store(chosen.File_Name);
    }
    // The screen holds the file now: a save is made of it until a controller is identified.
    Scripts_State.Controller_Identified = false;
    ++Scripts_State.Config_Source_Count;
    Data_Apply(data);
    // The feature switches follow the firmware (offline: the one the file names).
    CFG_Features_Apply_Keeping_File();
    CFG_To_Controls();
    Car_Data_To_Controls();
    CFG_Curve_Read(path);
    Calibration_Reply_Views().CLB_Diagram_Draw();
    Link_Indicators().Info_Line_Update();
    if (Link_Connected && Settings.Send_Immediately)
        CFG_Transmit(5);
}

void CFG_Apply() { Config_Editor_Implementation::Instance().CFG_Apply(); }

Car_File_Read_Options CFG_Car_File_Read_Options()
{
    Car_File_Read_Options options;
    options.Connected = Link_Connected;
    options.FAC_Diagram_Exists = Form_Orvix && Page_Builders.CLB_Pages && Page_Builders.CLB_Pages->FAC_Diagram_Exists();
    return options;
}

void CFG_Car_File_Data_Apply(const Car_File_Data &data) { Data_Apply(data); }

Car_File_Data CFG_Car_File_Data_Now() { return Data_Now(); }

Car_File_Data CFG_Car_File_Data_For_Read()
{
    Car_File_Data data = Car_Files.Data;
    data.FAC_Curve_Table = Calibration_Data.FAC_Curve_Table;
    return data;
}

void CFG_Features_Apply_Keeping_File()
{
    // The feature switches must not undo the file's values. At a connection they run at the
    // identification, before the values are read, so what they clear or set is given back by the
    // read; here the values came first. The configuration stands as the file gave it (the factor
    // view too, which their view switch copies from a box that still shows what was there before
    // the file), and what the firmware's controls force is forced by the fill that follows, as it
    // is after a read.
    // Nor may the boxes they untick send or store: their handlers find the controls not ready (the
    // fill after them sets them ready again), so nothing but the open's own send goes out.
    const Config_Class file = Config_Object;
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false;
    FW_Features_Apply();
    CFG_Transfer.CFG_Controls_Ready = ready;
    Config_Object = file;
}

bool CFG_Curve_Read(const QString &path)
{
    if (!PRM_Load(path))
        return false;
    Calibration_Car_File().CLB_Car_File_Read();
    PRM_Free();
    return true;
}

QString CFG_Open_Dialog_Preselect()
{
    const QString name = Settings.CFG_File_Name;
    if (name == QLatin1String("Default"))
        return {};
    const QString chosen = name.isEmpty() || name == QLatin1String(".cfg") ? QStringLiteral("Temp.cfg") : name;
    return CFG_Car_File_Name_Plain(chosen) && QFileInfo::exists(Config_Path(chosen)) ? chosen : QString();
}

// Load command: the dialog, then Open_Dialog_Answer.
void Config_Editor_Implementation::CFG_Open_Dialog()
{
    TForm_Orvix *f = Form_Orvix;
    if (!f || !f->OpenDialog_CFG)
        return;
    TFileDialog *dialog = f->OpenDialog_CFG;
    dialog->InitialDir = Car_File_Dir();
    dialog->Hidden_Folders.clear(); // the history copies can be opened
    dialog->FileName = CFG_Open_Dialog_Preselect();
    const bool accepted = dialog->Execute(f);
    CFG_Open_Dialog_Answer(accepted, dialog->FileName);
}

void CFG_Open_Dialog_Answer(bool accepted, const QString &path)
{
    if (!accepted)
        return;
    const std::optional<Folder_And_Name> split = Path_Split(path);
    if (!split)
        return;
    if (!CFG_Name_From_Path(split->Folder, split->Name))
        return;
    if (Link_Connected)
        Action_Queue_Add(9);
    else
        CFG_Apply();
}

// CFG_Number_Changed of the registry; a name given to a car without one shows on the car page.
bool Config_Editor_Implementation::CFG_Number_Changed()
{
    const bool named = !Settings.CFG_File_Name.isEmpty();
    const bool changed = ::CFG_Number_Changed(Car_Files_Now().date());
    if (!named && !Settings.CFG_File_Name.isEmpty())
        Car_Data_To_Controls(); // the new number and dates on the car page
    return changed;
}

bool CFG_Car_Owner_Read(const QString &name)
{
    CFG_Car_Owner_Clear();
    if (!CFG_Car_File_Name_Plain(name))
        return false;
    if (PRM_Held)
        return false; // the store is busy with another file
    if (!PRM_Load(Config_Path(name)))
        return false;
    CFG_Car_Owner_Keys_Read();
    PRM_Free();
    return true;
}

void Config_Editor_Implementation::CFG_Car_Owner_Read(const QString &name) { ::CFG_Car_Owner_Read(name); }

// The register line at this moment (connected only).
void Config_Editor_Implementation::CFG_Log_Update() { ::CFG_Log_Update(Car_Files_Now()); }

// ---- Car ID -------------------------------------------------------------------------------------------
std::int32_t CFG_Car_ID_Of(bool dynamic_id, std::int32_t word_id, bool master_mode, int r, const QTime &now)
{
    if (master_mode)
        return 0;
    if (!dynamic_id)
        return word_id;
    const std::int64_t id = r != 0 ? std::int64_t(r) * now.second() : std::int64_t(now.second()) * now.minute();
    return std::int32_t(id & 0xFFFF);
}

// Date_Save := today (shown on the car page) and Car_ID := CFG_Car_ID_Of(settings, a random r).
void Config_Editor_Implementation::CFG_Car_ID_New()
{
    const QDateTime now = Car_Files_Now();
    Config_Object.Date_Save = LNG_Display_To_Bytes(CFG_Short_Date(now.date(), QLocale::system()));
    if (CFG_Car_Page_Controls *page = CFG_Car_Page())
        page->Label_Car_Date_Last->setText(LNG_Bytes_To_Display(Config_Object.Date_Save));
    const int r = int(QRandomGenerator::global()->bounded(65535));
    Config_Object.Car_ID = CFG_Car_ID_Of(Settings.Dynamic_ID, Settings.Word_ID, Master_Mode, r, now.time());
}

// ---- Manual -------------------------------------------------------------------------------------------
QString Manual_Language_Code(const QString &language)
{
    static const char *const table[][2] = {
        {"English", "en"},    {"Russian", "ru"},   {"Lithuanian", "lt"}, {"Polish", "pl"},     {"Deutsch", "de"},
        {"Italian", "it"},    {"Bulgarian", "bg"}, {"Croatian", "hr"},   {"Czech", "cz"},      {"Danish", "da"},
        {"Dutch", "nl"},      {"Estonian", "ee"},  {"Finnish", "fi"},    {"French", "fr"},     {"Greek", "gr"},
        {"Hebrew", "he"},     {"Arab", "ar"},      {"Hindi", "hi"},      {"Hungarian", "hu"},  {"Indonesian", "id"},
        {"Japanese", "jp"},   {"Kazakh", "kh"},    {"Korean", "ko"},     {"Latvian", "lv"},    {"Malay", "my"},
        {"Norwegian", "no"},  {"Portuguese", "pt"}, {"Romanian", "ro"},  {"Serbian", "sr"},    {"Slovak", "sk"},
        {"Slovenian", "sl"},  {"Spanish", "es"},   {"Swedish", "sv"},    {"Thai", "th"},       {"Turkish", "tr"},
        {"Ukrainian", "ua"},  {"Vietnamese", "vi"},
    };
    for (const auto &row : table)
        if (language.compare(QLatin1String(row[0]), Qt::CaseInsensitive) == 0)
            return QLatin1String(row[1]);
    return QStringLiteral("en");
}

QString Manual_Path(const QString &language)
{
    QString folder = Print_Dir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("User manual ") + Manual_Language_Code(language) + QStringLiteral(".pdf");
}

void Config_Editor_Implementation::Menu_File_Prn_ManualClick()
{
    const QString path = Manual_Path(Settings.Language);
    if (!QFileInfo(path).isFile()) {
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_File_not_found"), clRed);
        return;
    }
    Desktop_Open_Url(QUrl::fromLocalFile(path));
}

void CFG_Manual_Open() { Config_Editor_Implementation::Instance().Menu_File_Prn_ManualClick(); }
