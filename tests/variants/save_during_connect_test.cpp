// Every route to a save fired while the connect script reads the controller, on the line against the
// simulator: the controller answers a given number of requests of the connect script and then falls
// silent, the save is fired while the program waits for the next reply, and the controller answers
// again. Whatever is written as the car file is the file of the controller's values that a save
// after the read writes, or the user is told that the save was not made; a save made before the
// controller's first answer (no controller answering yet) is made at once.
#include "config/car_files_ui.h"
#include "config/config_implementation_class.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/ident.h"
#include "link/cfg_transfer.h"
#include "link/link_engine.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"
#include "service/loader_restore.h"
#include "service/prn_report.h"
#include "variants/car_file_line_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace {

// A car file's lines but the dates the save itself sets (of the save; the mounting date of a car
// given its number by the save).
QStringList Car_File_Lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().startsWith("Date_Save") && !line.trimmed().startsWith("Date_Mounting"))
            lines << QString::fromLatin1(line.trimmed());
    return lines;
}

// The first line where two car files differ, for the failure message.
std::string First_Difference(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString y = i < b.size() ? b[i] : QStringLiteral("<end>");
        if (x != y)
            return "line " + std::to_string(i + 1) + ": " + x.toStdString() + " where the read gave " + y.toStdString();
    }
    return {};
}

struct Save_Route
{
    const char *name;
    std::function<void(const QString &folder)> fire;
};

const Save_Route Save_Routes[] = {
    {"S, the Save As dialog cancelled", [](const QString &) { CFG_Save_Dialog_Answer(false, {}); }},
    {"S, a name given in the Save As dialog",
     [](const QString &folder) { CFG_Save_Dialog_Answer(true, folder + QStringLiteral("/Named.cfg")); }},
    {"the print page",
     [](const QString &) {
         Service_Functions_Data.PRN_Window_Open = true;
         PRN_Page_Save();
         Service_Functions_Data.PRN_Window_Open = false;
     }},
    {"the gas-level window", [](const QString &) { Config_Editor_Implementation::Instance().CFG_Save(); }},
    {"the loader's Load", [](const QString &) { Loader_Configuration_Save(); }},
    {"S, then the program closed",
     [](const QString &) {
         CFG_Save_Dialog_Answer(false, {});
         CFG_Save_Waiting_End(!Scripts_State.Config_Read_Running); // as the main window's end does
     }},
};
constexpr int Route_Count = int(std::size(Save_Routes));

// Which route a stop fires: each stop one, in turn; ORVIX_SAVE_ROUTES_ALL=1 fires every route at
// every stop, ORVIX_SAVE_ROUTES_SEED shifts the turn.
int Route_Shift()
{
    const char *text = std::getenv("ORVIX_SAVE_ROUTES_SEED");
    return text ? std::atoi(text) : 0;
}
bool Every_Route_At_Every_Stop()
{
    const char *text = std::getenv("ORVIX_SAVE_ROUTES_ALL");
    return text && std::atoi(text) != 0;
}

class SaveDuringTheConnectOnTheLine : public Car_File_On_The_Line
{
protected:
    QString saved_print_dir;
    // What the program holds before any controller answered (as started).
    Config_Class start_config;
    FW_Ident_Class start_ident;
    Calibration_State start_calibration;
    Config_Editor_State start_editor;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Car_File_On_The_Line::SetUp());
        saved_print_dir = Print_Dir;
        Print_Dir = dir.filePath(QStringLiteral("print"));
        QDir().mkpath(Print_Dir);
        Settings.CFG_File_Path = Config_Dir;
        Settings.Send_Immediately = false;
        start_config = Config_Object;
        start_ident = FW_Ident;
        start_calibration = Calibration_Data;
        start_editor = Config_Editor_Data;
    }
    // The program as started, before any controller answered.
    void As_Started()
    {
        Config_Object = start_config;
        FW_Ident = start_ident;
        Calibration_Data = start_calibration;
        Config_Editor_Data = start_editor;
    }
    void TearDown() override
    {
        Print_Dir = saved_print_dir;
        Car_File_On_The_Line::TearDown();
    }

    // The car files under the configuration folder (not their history copies), by name.
    std::map<QString, QStringList> Car_Files_Written() const
    {
        std::map<QString, QStringList> out;
        for (const QFileInfo &f : QDir(Config_Dir).entryInfoList({QStringLiteral("*.cfg")}, QDir::Files))
            out[f.fileName()] = Car_File_Lines(f.absoluteFilePath());
        return out;
    }
    // No save waits for a read.
    static bool Waiting_Save_Gone() { return !Action_Queue_Holds(10); }
    void Config_Folder_Empty()
    {
        QDir(Config_Dir).removeRecursively();
        QDir().mkpath(Config_Dir);
    }
    // The link up, the connect script at its end and the queue empty (the idle word has taken a save
    // that waited).
    void Read_Ended()
    {
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                               "connect script done"));
        ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0 && !CFG_Transfer.CFG_Write_Pending; }, Link_Timeout,
                               "queue empty"));
    }
    // A fresh start of the program's state against a fresh controller of this firmware.
    void Start(int answered_before_silence, int version = 0)
    {
        line.Close();
        Link_State_Reset();
        Line_Open(answered_before_silence, version);
    }
    // The port closed and opened on a controller of `version` (this test's firmware for 0), answering
    // that many requests before it falls silent (-1: all), with nothing of the program reset: the
    // controller swapped on the same port.
    void Line_Open(int answered_before_silence, int version = 0)
    {
        line.Close();
        MSG_Close();
        Settings.CFG_File_Name = QStringLiteral("Default");
        line.prepare_line = [answered_before_silence](Controller_Sim &s) { s.set_silent_after(answered_before_silence); };
        sim::Sim_Firmware fw;
        fw.version = version ? version : GetParam();
        writes.Check_And_Restart();
        ASSERT_TRUE(line.Open(fw)) << sim.error().toStdString();
        line.prepare_line = {};
    }
    // The car file S writes after a whole read, as the stops' saves must write it.
    std::map<QString, QStringList> Reference()
    {
        Config_Folder_Empty();
        Start(-1);
        Read_Ended();
        CFG_Save_Dialog_Answer(false, {});
        Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "save taken");
        std::map<QString, QStringList> files = Car_Files_Written();
        return files;
    }

    // Fires `route` once the controller has answered `answered` requests (and no more), lets it
    // answer again, and judges what was written.
    void Stop_And_Save(const Save_Route &route, int answered, int requests, bool relink, const QStringList &reference,
                       const QStringList &before_any_answer)
    {
        const QString told_not_made = LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made"));
        const QString told_not_read = LNG_Text(QStringLiteral("MSG_Loader_CFG_Not_Read"));
        Config_Folder_Empty();
        testing::internal::CaptureStderr();
        if (relink) {
            // A whole read, then the controller silent until the link is lost.
            Start(-1);
            Read_Ended();
            sim.set_silent(true);
            Settings.Reply_Number = 1; // lost at the first reply missed
            ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "link lost"));
            Settings.Reply_Number = 3;
            MSG_Close();
            sim.set_silent_after(answered);
        } else {
            As_Started();
            Start(answered);
        }
        // The stop: the controller has answered and waits silent.
        ASSERT_TRUE(Wait_Until([&] { return sim.silent(); }, Link_Timeout, "the controller silent"));
        const bool reading = Scripts_State.Config_Read_Running;
        route.fire(Config_Dir);
        const auto message_tells = [&] {
            const QString shown = MSG_Text_Fill();
            return (!told_not_made.isEmpty() && shown.contains(told_not_made))
                   || (!told_not_read.isEmpty() && shown.contains(told_not_read));
        };
        bool told = message_tells();
        const std::map<QString, QStringList> at_once = Car_Files_Written();
        sim.set_silent(false);
        Read_Ended();
        const std::string error_output = testing::internal::GetCapturedStderr();
        told = told || message_tells() || error_output.find(told_not_made.toStdString()) != std::string::npos;
        const std::map<QString, QStringList> written = Car_Files_Written();
        SCOPED_TRACE(std::string("reading when fired: ") + (reading ? "yes" : "no") + ", told: " + (told ? "yes" : "no")
                     + ", files written: " + std::to_string(written.size()));
        if (answered == 0 && !relink) {
            // No controller has answered yet: what S writes at once is what the program holds.
            for (const auto &[name, lines] : at_once)
                EXPECT_EQ(First_Difference(lines, before_any_answer), "") << name.toStdString();
            return;
        }
        if (answered > 0 && answered < requests)
            EXPECT_TRUE(at_once.empty()) << "saved at once after the controller's first answer: "
                                         << at_once.begin()->first.toStdString();
        for (const auto &[name, lines] : written)
            EXPECT_EQ(First_Difference(lines, reference), "") << name.toStdString() << " is not the controller's file";
        EXPECT_TRUE(!written.empty() || told || (std::string(route.name) == "the print page" && answered == 0))
            << "the save was neither made nor told";
    }
};

TEST_P(SaveDuringTheConnectOnTheLine, EveryRouteAtEveryRequestOfTheConnectAndOfAReidentificationWritesTheControllersFileOrTells)
{
    ASSERT_FALSE(LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made")).isEmpty());
    // What the program holds before any controller answered: a save then writes that.
    Config_Folder_Empty();
    CFG_Save_Dialog_Answer(false, {});
    const std::map<QString, QStringList> offline = Car_Files_Written();
    ASSERT_EQ(offline.size(), 1u);
    const QStringList before_any_answer = offline.begin()->second;

    const std::map<QString, QStringList> reference_files = Reference();
    ASSERT_EQ(reference_files.size(), 1u);
    const QStringList reference = reference_files.begin()->second;
    ASSERT_NE(First_Difference(before_any_answer, reference), "") << "the controller holds the program's defaults";
    // The requests of the connect script, as the controller answered them: up to the first status
    // request after the RPM table's size (47), where the poll begins.
    int requests = 0;
    bool table_read = false;
    for (const Sim_Frame &f : sim.frames_received()) {
        if (table_read && f.address() == 0x1A && f.command() == 35)
            break;
        table_read = table_read || (f.address() == 0x1A && f.command() == 47);
        if (f.address() != 0x17)
            ++requests;
    }
    ASSERT_GT(requests, 5);

    const int shift = Route_Shift();
    for (const bool relink : {false, true}) {
        for (int answered = 0; answered <= requests; ++answered) {
            for (int r = 0; r < Route_Count; ++r) {
                // Every stop of the first connect; of the re-identification its first three and a
                // turn of the others.
                const bool stop = !relink || answered < 3 || (answered + shift) % 4 == 0 || Every_Route_At_Every_Stop();
                const bool fired = stop && (Every_Route_At_Every_Stop() || r == (answered + shift + (relink ? 3 : 0)) % Route_Count);
                if (!fired)
                    continue;
                const Save_Route &route = Save_Routes[r];
                SCOPED_TRACE(std::string(relink ? "re-identification after a lost link" : "first connect") + ", "
                             + route.name + ", after " + std::to_string(answered) + " answers");
                Stop_And_Save(route, answered, requests, relink, reference, before_any_answer);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// The requests of the connect script the controller answered: up to the first status request after
// the RPM table's size (47), where the poll begins.
int Connect_Requests(const Controller_Sim &sim)
{
    int requests = 0;
    bool table_read = false;
    for (const Sim_Frame &f : sim.frames_received()) {
        if (table_read && f.address() == 0x1A && f.command() == 35)
            break;
        table_read = table_read || (f.address() == 0x1A && f.command() == 47);
        if (f.address() != 0x17)
            ++requests;
    }
    return requests;
}

// The car files and their bytes, history copies too.
std::map<QString, QByteArray> Files_Under(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, {QStringLiteral("*.cfg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out[f.fileName()] = f.readAll();
    }
    return out;
}

// The car files written or changed from `before` to `after`, by name.
std::string Files_Changed(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after)
{
    std::string out;
    for (const auto &[name, bytes] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != bytes)
            out += (it == before.end() ? " written: " : " changed: ") + QFileInfo(name).fileName().toStdString();
    }
    return out;
}

// The link lost for good in the middle of a read: the controller answers some requests of the first
// read, or of a re-identification after a whole read, and then nothing more; the program ends the
// link. A save fired then is not made (the car's file, there before, keeps its bytes, and no other
// file is written) and the user is told: the screen holds half a read.
TEST_P(SaveDuringTheConnectOnTheLine, EveryRouteAfterTheLinkIsLostInTheMiddleOfAReadTellsAndWritesNothing)
{
    const QString told_not_made = LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made"));
    const QString told_not_read = LNG_Text(QStringLiteral("MSG_Loader_CFG_Not_Read"));
    ASSERT_FALSE(told_not_made.isEmpty());
    Config_Folder_Empty();
    Start(-1);
    Read_Ended();
    const int requests = Connect_Requests(sim);
    ASSERT_GT(requests, 5);

    const int shift = Route_Shift();
    int fired = 0;
    for (const bool relink : {false, true}) {
        // Every third stop of the first read and every fifth of the re-identification, turned by the
        // seed; all with ORVIX_SAVE_ROUTES_ALL.
        for (int answered = 1; answered < requests; ++answered) {
            const int stride = relink ? 5 : 3;
            if (!Every_Route_At_Every_Stop() && (answered + shift) % stride != 0 && answered != 1)
                continue;
            const Save_Route &route = Save_Routes[(answered + shift + fired) % Route_Count];
            ++fired;
            SCOPED_TRACE(std::string(relink ? "re-identification after a lost link" : "first read") + ", " + route.name
                         + ", the link lost after " + std::to_string(answered) + " answers");
            Config_Folder_Empty();
            if (relink) {
                Start(-1);
                Read_Ended();
                sim.set_silent(true);
                Settings.Reply_Number = 1;
                ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "link lost"));
                sim.set_silent_after(answered);
            } else {
                As_Started();
                Settings.Reply_Number = 1;
                Start(answered);
            }
            // The read begun, then cut short by the link's end.
            ASSERT_TRUE(Wait_Until([&] { return sim.silent() && Scripts_State.Controller_Identified
                                                && !Scripts_State.Config_Read_Running; },
                                   Link_Timeout, "the read cut short"));
            Settings.Reply_Number = 3;
            MSG_Close();
            // The car's file as it was before (named after the car ID read, or the file of the start).
            const QString name = Settings.CFG_File_Name;
            if (!name.isEmpty()) {
                QFile car(Config_Dir + QLatin1Char('/') + name);
                ASSERT_TRUE(car.open(QIODevice::WriteOnly));
                car.write("Car_Model before {}\r\n");
            }
            const std::map<QString, QByteArray> before = Files_Under(Config_Dir);
            testing::internal::CaptureStderr();
            route.fire(Config_Dir);
            const std::string error_output = testing::internal::GetCapturedStderr();
            const QString shown = MSG_Text_Fill();
            const bool told = shown.contains(told_not_made) || shown.contains(told_not_read)
                              || error_output.find(told_not_made.toStdString()) != std::string::npos;
            EXPECT_EQ(Files_Changed(before, Files_Under(Config_Dir)), "") << "a car file was written of half a read";
            // The print page saves only a car with a file name (none: nothing asked, nothing to tell).
            EXPECT_TRUE(told || (std::string(route.name) == "the print page" && name.isEmpty()))
                << "the save was not told; shown: " << shown.toStdString();
            EXPECT_TRUE(Waiting_Save_Gone());
            if (HasFatalFailure())
                return;
        }
    }
    Settings.Reply_Number = 3;

    // R, the read again (action 12), cut short: the screen holds part of a re-read over the read
    // before. Its requests counted once, read whole.
    As_Started();
    Config_Folder_Empty();
    Start(-1);
    Read_Ended();
    Action_Queue_Add(12);
    ASSERT_TRUE(Wait_Until([] { return Scripts_State.Config_Read_Running; }, Link_Timeout, "R begun"));
    const int r_from = sim.frame_count();
    ASSERT_TRUE(Wait_Until([] { return !Scripts_State.Config_Read_Running; }, Link_Timeout, "R ended"));
    const int r_requests = sim.frame_count() - r_from;
    ASSERT_GT(r_requests, 0);
    // Each stop before its last request (its answers counted from its first word on).
    for (int answered = 0; answered < std::max(1, r_requests - 1); ++answered) {
        const Save_Route &route = Save_Routes[(answered + shift + fired++) % Route_Count];
        SCOPED_TRACE(std::string("R, ") + route.name + ", the link lost after " + std::to_string(answered) + " of its answers");
        Read_Ended();
        Config_Folder_Empty();
        MSG_Close();
        Action_Queue_Add(12);
        ASSERT_TRUE(Wait_Until([] { return Scripts_State.Config_Read_Running; }, Link_Timeout, "R begun"));
        sim.set_silent_after(answered);
        Settings.Reply_Number = 1;
        ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "link lost"));
        Settings.Reply_Number = 3;
        MSG_Close();
        const std::map<QString, QByteArray> before = Files_Under(Config_Dir);
        testing::internal::CaptureStderr();
        route.fire(Config_Dir);
        const std::string error_output = testing::internal::GetCapturedStderr();
        const QString shown = MSG_Text_Fill();
        EXPECT_TRUE(shown.contains(told_not_made) || shown.contains(told_not_read)
                    || error_output.find(told_not_made.toStdString()) != std::string::npos
                    || (std::string(route.name) == "the print page" && Settings.CFG_File_Name.isEmpty()))
            << "the save was not told; shown: " << shown.toStdString();
        EXPECT_EQ(Files_Changed(before, Files_Under(Config_Dir)), "") << "a car file was written of half a re-read";
        sim.set_silent(false); // the controller back: the program reads it whole again
        if (HasFatalFailure())
            return;
    }

    // A car file opened after that is saved, and so is a whole read of the controller that answers next.
    As_Started();
    Config_Folder_Empty();
    Start(-1);
    Read_Ended();
    CFG_Save_Dialog_Answer(false, {});
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "save taken"));
    EXPECT_TRUE(CFG_Last_Save_Written());
}

INSTANTIATE_TEST_SUITE_P(Firmware, SaveDuringTheConnectOnTheLine, ::testing::Values(687, 362));

// A controller swapped for another on the same port, no restart: the save question asked of the
// first and answered after the second was read, and the second's own file.
class SaveAcrossASwapOnTheLine : public SaveDuringTheConnectOnTheLine
{
protected:
    int First() const { return GetParam() / 1000; }
    int Second() const { return GetParam() % 1000; }
};

TEST_P(SaveAcrossASwapOnTheLine, ASaveQuestionOpenAcrossTheSwapSavesNothingAndWritesNothingIntoTheNewController)
{
    const QString told_changed = LNG_Text(QStringLiteral("Error_CFG_Save_Source_Changed"));
    ASSERT_FALSE(told_changed.isEmpty());
    // The first controller read, S asked (the dialog's question "Create first.cfg?" open), the
    // second controller plugged in on the same port and read, then Yes.
    As_Started();
    Config_Folder_Empty();
    Start(-1, First());
    Read_Ended();
    const unsigned asked = CFG_Save_Asked();
    Line_Open(-1, Second());
    Read_Ended();
    const QByteArray second_car_id = Held_By([](sim::Sim_Controller &c) { return c.car_id(); });
    const QString second_name = Settings.CFG_File_Name;
    const int from = sim.frame_count();
    CFG_Save_Dialog_Answer(true, Config_Dir + QStringLiteral("/first.cfg"), asked);
    EXPECT_TRUE(MSG_Text_Fill().contains(told_changed)) << MSG_Text_Fill().toStdString();
    Wait_Polls(3);
    EXPECT_TRUE(Car_Files_Written().empty()) << "saved: " << Car_Files_Written().begin()->first.toStdString();
    const QList<Sim_Frame> frames = sim.frames_received();
    for (int i = from; i < frames.size(); ++i)
        EXPECT_FALSE(sim_writes::Is_Write(frames[i])) << "the save asked for the first controller wrote into the second: "
                                                      << frames[i].request.toHex(' ').toStdString();
    EXPECT_EQ(Held_By([](sim::Sim_Controller &c) { return c.car_id(); }), second_car_id);
    EXPECT_EQ(Settings.CFG_File_Name, second_name);

    // A save asked for now is made.
    MSG_Close();
    CFG_Save_Dialog_Answer(true, Config_Dir + QStringLiteral("/second.cfg"), CFG_Save_Asked());
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "save taken"));
    EXPECT_EQ(Car_Files_Written().count(QStringLiteral("second.cfg")), 1u);
}

TEST_P(SaveAcrossASwapOnTheLine, TheNewCarsFileIsTheFileAFreshStartOnItWrites)
{
    // The file S writes of the second controller after a fresh start.
    As_Started();
    Config_Folder_Empty();
    Start(-1, Second());
    Read_Ended();
    CFG_Save_Dialog_Answer(false, {});
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "save taken"));
    const std::map<QString, QStringList> fresh = Car_Files_Written();
    ASSERT_EQ(fresh.size(), 1u);

    // The first controller read (its parameters random words), the second plugged in on the same
    // port and read, S.
    As_Started();
    Config_Folder_Empty();
    line.prepare = [seed = quint32(GetParam())](sim::Sim_Controller &c) {
        QRandomGenerator random(seed);
        for (int id = 65; id <= 182; ++id)
            c.set_param(id, quint16(random.bounded(0x10000)));
    };
    Start(-1, First());
    line.prepare = {};
    Read_Ended();
    Line_Open(-1, Second());
    Read_Ended();
    CFG_Save_Dialog_Answer(false, {});
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "save taken"));
    const std::map<QString, QStringList> after_swap = Car_Files_Written();
    ASSERT_EQ(after_swap.size(), 1u);
    EXPECT_EQ(after_swap.begin()->first, fresh.begin()->first);
    const QStringList &a = after_swap.begin()->second, &b = fresh.begin()->second;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        EXPECT_EQ((i < a.size() ? a[i] : QStringLiteral("<end>")).toStdString(),
                  (i < b.size() ? b[i] : QStringLiteral("<end>")).toStdString())
            << "line " << i + 1 << ": after the swap, after a fresh start";
}

INSTANTIATE_TEST_SUITE_P(Firmwares, SaveAcrossASwapOnTheLine, ::testing::Values(362387, 387687, 687387),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "From_" + std::to_string(info.param / 1000) + "_to_" + std::to_string(info.param % 1000);
                         });

} // namespace
