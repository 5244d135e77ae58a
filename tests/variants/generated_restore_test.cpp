// The loader's restore on every firmware level the program tells apart, beside L of the same file: a
// car file saved from a controller of one level, restored after a load into a controller of
// another, keeps what the target's parameters do not carry as the file held it, the pages show it,
// the car file written back and the next save keep it, and L of the same file on the same controller
// holds, shows and sends the same.
#include "variants/variants.h"
#include "variants/round_trip_generator.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_page_builder.h"
#include "config/car_registry.h"
#include "config/cfg_control_table.h"
#include "config/cfg_page_init.h"
#include "config/cfg_car_page_controls.h"
#include "calibration/fac_curves.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/model_test_util.h"
#include "link/param_lists.h"
#include "link/scripts.h"
#include "link/wire_format.h"
#include "service/loader_exchange.h"
#include "service/loader_restore.h"
#include "support/car_file_write_key.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/firmware_levels.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace round_trip;

// The value a car file holds at a key, as written ("-" when the file lacks the key).
std::string Key_Text(const QString &path, const char *key)
{
    return PRM_Read_Key_Of_File(path, QString::fromLatin1(key)).value_or(QStringLiteral("-")).toStdString();
}

// The build a pair runs in, drawn with the versions (another seed, the other).
Program_Build Build_Of(int from, int to)
{
    return ((from + to) ^ firmware_levels::Draw_Seed()) & 1 ? Program_Build::B5_12 : Program_Build::B5_20;
}

// The fields named (blank-separated) as c holds them.
std::string Held_Text(const Config_Class &c, const std::string &names)
{
    std::string out;
    std::istringstream in(names);
    for (std::string name; in >> name;)
        if (const Config_Field *f = CFG_Field_Find(name.c_str()))
            std::visit([&](auto m) {
                if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<decltype(c.*m)>>, QString>)
                    out += ' ' + (c.*m).toStdString();
                else
                    out += ' ' + std::to_string(qint64(c.*m));
            }, f->member);
    return out;
}

std::string Hex_Word(quint16 w)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", w >> 8, w & 0xFF);
    return text;
}

class GeneratedRestore : public Main_Window_Test<>, public ::testing::WithParamInterface<int>
{
protected:
    QTemporaryDir dir;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
    QString saved_config_dir, saved_data_dir;
    std::array<FAC_Curve_Record, 6> saved_curves{};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Fakes_Reset();
        Window_Fakes_Reset();
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        saved_config_dir = Config_Dir;
        saved_data_dir = Data_Dir;
        Data_Dir = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(Data_Dir);
        Config_Dir = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(Config_Dir);
        Settings = Settings_Class{};
        Settings.CFG_File_Path = dir.filePath(QStringLiteral("cars"));
        QDir().mkpath(Settings.CFG_File_Path);
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        Link_Connected = false;
        Master_Mode = false;
        Action_Queue_Clear();
        Car_Files = Car_Files_Class{};
        Car_Page = Car_Page_Class{};
        Car_Registry = Car_Registry_Class{};
        MSG_Text.clear();
        CFG_Page_Init();
        CFG_Car_Page_Register();
        Open_Main_Window();
        saved_curves = Calibration_Data.FAC_Curve_Table;
        FAC_Curves_Factory();
    }
    void TearDown() override
    {
        Close_Main_Window();
        PRM_Free();
        Variants_Select(Program_Build::B5_20);
        Link_Connected = false;
        Action_Queue_Clear();
        Scripts_State.Config_Read_Whole = false;
        Loader_State = Loader_State_Class{};
        Loader_CFG_Name.clear();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Config_Dir = saved_config_dir;
        Data_Dir = saved_data_dir;
        Settings = Settings_Class{};
        Car_Files = Car_Files_Class{};
        Calibration_Data.FAC_Curve_Table = saved_curves;
        Param_List_Build();
        Fakes_Reset();
        Window_Fakes_Reset();
    }

    // The firmware file the load put into the controller: the version `to`.
    static void Loaded(int from, const firmware_levels::Firmware &to)
    {
        Loader_State = Loader_State_Class{};
        Loader_State.File_Info.Ok = true;
        Loader_State.File_Info.Info_Found = true;
        const QString text = QString::number(to / 100) + QLatin1Char('.') + QString::number(to % 100);
        const QString name = QString::fromStdString(to.name).leftJustified(15);
        Loader_State.File_Info.Info = {name, QString::fromStdString(to.date), text, to.version};
        Loader_State.Loader_Saved_Version = from;
    }

    // Each field the car file keeps and a row of the pages shows, by name, with its rows.
    static std::map<std::string, std::vector<const CFG_Control_Row *>> Shown_Fields()
    {
        std::map<std::string, std::vector<const CFG_Control_Row *>> out;
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (row.Field_Name)
                if (const Config_Field *f = CFG_Field_Find(row.Field_Name); f && f->has_key)
                    out[row.Field_Name].push_back(&row);
        return out;
    }

    // The rows' values the configuration holds (a list's item, a box's tick).
    static std::string Held_Of(const std::vector<const CFG_Control_Row *> &rows)
    {
        std::string held;
        for (const CFG_Control_Row *row : rows)
            held += ' ' + std::to_string(CFG_Row_Value(*row));
        return held;
    }

    // The fields the block of the identification in force reads from its bytes: those that some
    // word of a parameter of its list (small numbers too, the items of a list) reads otherwise, over
    // each configuration of `bases` (a switch can make a parameter read a field), with the map
    // correction and the enrichment on and off (the one makes 174 read the adaptation's switches,
    // the other 169 its time: off, the time reads as 100 whatever the word).
    static std::set<std::string> Fields_Read(const std::vector<Config_Class> &bases)
    {
        std::set<std::string> read;
        const Config_Class held = Config_Object;
        for (const Config_Class &base : bases) {
            for (const bool switched : {false, true}) {
                Config_Object = base;
                Config_Object.Auto_Corr_MAP = switched;
                Config_Object.Enrichment_Petrol_ON = switched;
                const std::set<std::string> by_block = Fields_Read_By_Block();
                read.insert(by_block.begin(), by_block.end());
                for (int i = 0; i < Param_ID_List.Count; ++i) {
                    const int id = Param_ID_List.Ids[i + 1];
                    const Config_Class first = Decoded_Word(id, 0x0000);
                    for (const quint16 w : {0x0101, 0x0202, 0x0303, 0x0404, 0x1010, 0x2020, 0x0505, 0x4040, 0x8080}) {
                        const Config_Class other = Decoded_Word(id, w);
                        for (const Config_Field &f : CFG_Field_Table())
                            std::visit([&](auto m) { if (!(first.*m == other.*m)) read.insert(f.name); }, f.member);
                    }
                }
            }
        }
        Config_Object = held;
        return read;
    }
};

} // namespace

// For each level (the levels of one family group in each part, so that the parts run side by side),
// a file of another level (the richest of its family, and one drawn) restored after
// a load into a controller of the level, and the same file opened by L on the same controller.
// Where the target's block does not read a field of the file: the configuration holds the file's
// value, the pages show it, the car file the restore wrote back and a save after it keep it (a
// rule of the program's that sets such a value is listed below, with its reason). What the pages
// show and hold, and what goes out for each parameter of the target's list, is what L gives.
TEST_P(GeneratedRestore, AFieldTheTargetDoesNotCarryKeepsTheFilesValueAsAtL)
{
    const model_test::Shipped_Temp_Tables tables;
    firmware_levels::Walked().clear();
    using firmware_levels::Firmware;
    const std::vector<Firmware> versions = firmware_levels::Versions();
    const auto fields = Shown_Fields();
    // The richest version of each family drawn (the file's level carries most of what the others lack).
    std::map<int, Firmware> richest;
    for (const Firmware &v : versions)
        if (richest[v / 100].version < v.version)
            richest[v / 100] = v;
    std::set<std::pair<Firmware, Firmware>> pairs;
    if (GetParam() == 6)
        pairs.insert({687, 684});
    Generator pick(Base_Seed() ^ 0x7102u ^ quint32(GetParam()));
    for (const Firmware &to : firmware_levels::Versions_Of(GetParam())) {
        if (!(richest[to / 100] == to))
            pairs.insert({richest[to / 100], to});
        Firmware from = to;
        while (from == to)
            from = versions[size_t(pick.Below(int(versions.size())))];
        pairs.insert({from, to});
    }
    std::ostringstream faults;
    int tried = 0;
    for (const auto &[from, to] : pairs) {
        const Program_Build build = Build_Of(from, to);
        Variants_Select(build);
        const quint32 seed = Base_Seed() ^ quint32(from * 7919 + to * 104729);
        const std::string where = "build " + std::string(Program_Build_Identity_Of(build).Option) + ", file of "
                                  + std::to_string(from) + " restored into " + std::to_string(to) + " (seed "
                                  + std::to_string(seed) + ")";
        // The controller read before the load, and its configuration saved by Load.
        const int cylinders_to_lo = firmware_levels::Cylinders_Of(to).first;
        const int cylinders_to_hi = firmware_levels::Cylinders_Of(to).second;
        const QString cars = Car_File_Dir();
        QDir().mkpath(cars);
        std::map<int, quint16> words_before_load = Controller_Read(from, seed);
        words_before_load.erase(70);   // (the cylinders each level takes)
        if (Config_Object.Inject_Num < cylinders_to_lo || Config_Object.Inject_Num > cylinders_to_hi)
            Config_Object.Inject_Num = cylinders_to_lo;   // (a count the target cannot take is told elsewhere)
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        QFile::remove(cars + QStringLiteral("/QV000012.cfg"));
        Scripts_State.Config_Read_Whole = true;
        Loaded(from, to);
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Configuration_Save()) << where << ": " << MSG_Text.toStdString();
        const QString file = cars + QLatin1Char('/') + Loader_CFG_Name;
        const QByteArray saved = Read_Bytes(file);
        ASSERT_FALSE(saved.isEmpty()) << where;
        const Config_Class held_before_load = Config_Object;
        const std::set<std::string> before_load_read = Fields_Read({Config_Object});
        const QString saved_copy = dir.filePath(QStringLiteral("saved.cfg"));
        Write_Bytes(saved_copy, saved);

        // The controller running the loaded firmware, as the connect script read it.
        const quint32 seed_to = seed + quint32(to);
        // In one pair of two (by the seed) the load kept the controller's block: the words of the
        // parameters both lists have are those read before the load.
        const std::map<int, quint16> kept = (seed >> 5) & 1 ? words_before_load : std::map<int, quint16>{};
        Controller_Read(to, seed_to, kept);
        const std::set<std::string> read_by_target = Fields_Read({Config_Object, held_before_load});
        const Config_Class held_target = Config_Object;
        Action_Queue_Clear();
        MSG_Text.clear();
        if (!Loader_Config_Restore()) {
            // A file the target's forms cannot carry is refused, naming the key: not this check's.
            continue;
        }
        ++tried;
        std::map<std::string, std::string> restored;
        for (const auto &[name, rows] : fields)
            restored[name] = Held_Of(rows);
        const Config_Class held_restored = Config_Object;
        const std::map<int, quint16> sent_restored = Sent_Words();
        const QByteArray written = Read_Bytes(file);
        // A save after the restore.
        const QString after = dir.filePath(QStringLiteral("after.cfg"));
        QFile::remove(after);
        {
            Car_File_Data data;
            EXPECT_EQ(CFG_File_Write_All(after, data, {}), Car_File_Result::Done) << where;
        }
        Write_Bytes(dir.filePath(QStringLiteral("written.cfg")), written);
        Action_Queue_Clear();

        // L of the file saved before the load, on the same controller.
        Write_Bytes(file, saved);
        Controller_Read(to, seed_to, kept);
        Link_Connected = true;
        MSG_Text.clear();
        Car_Registry.CFG_File_Path.clear();
        Settings.CFG_File_Name = Loader_CFG_Name;
        CFG_Apply();
        Link_Connected = false;
        Action_Queue_Clear();
        std::map<std::string, std::string> opened;
        for (const auto &[name, rows] : fields)
            opened[name] = Held_Of(rows);

        // The program's own rules that set such a value: the new firmware's adaptation defaults of a
        // restore onto a level that begins them; below level 85 the sensor types are 0 once a
        // temperature is converted (the controller has no types; its tables are those of type 0); a
        // control whose firmware lacks its feature is greyed, a box unticked and its flag cleared.
        std::set<std::string> new_firmware_defaults;
        if (Loader_New_Firmware_Defaults_Due(to, from))
            new_firmware_defaults = {"Auto_Corr_MAP", "DIC_Adaptation_ON", "DIC_Power_ON", "DIC_Idle_Run_ON",
                                     "OBD_Range", "OBD_Sensitiv", "OBD_Idle_Run", "OBD_Vacuum"};
        std::set<std::string> set_by_rule = new_firmware_defaults;
        if (!FW_Level_85())
            set_by_rule.insert("TS_Type");
        for (const CFG_Control_Row &row : CFG_Control_Table())
            if (row.Field_Name && row.Feature && !row.Feature())
                set_by_rule.insert(row.Field_Name);
        // What goes out for each parameter of the target's list, where the controller kept its block
        // over the load (the restore sends the bytes read before the load where the values still read
        // as them, L those read since): what L sends, the new firmware's defaults set alike.
        if (!kept.empty()) {
            const Config_Class opened_config = Config_Object;
            for (const std::string &name : new_firmware_defaults)
                if (const Config_Field *f = CFG_Field_Find(name.c_str()))
                    std::visit([&](auto m) { Config_Object.*m = held_restored.*m; }, f->member);
            for (const auto &[id, word] : Sent_Words())
                if (sent_restored.at(id) != word)
                    faults << where << ": parameter " << id << " sends " << Hex_Word(sent_restored.at(id))
                           << " after the restore, " << Hex_Word(word) << " after L\n";
            Config_Object = opened_config;
        }
        // The fields the target reads and the file gives: held and shown after the restore as after L.
        for (const Config_Field &f : CFG_Field_Table()) {
            const std::string name = f.name;
            if (!read_by_target.count(name) || !before_load_read.count(name) || set_by_rule.count(name)
                || Key_Text(saved_copy, f.name) == "-" || name == "Car_Number")
                continue;
            const std::string r = Held_Text(held_restored, name);
            const std::string l = Held_Text(Config_Object, name);
            const auto shown = fields.find(name);
            if (r != l || (shown != fields.end() && restored[name] != opened[name]))
                faults << where << ": " << name << " held" << r << " after the restore," << l << " after L (the file "
                       << Key_Text(saved_copy, f.name) << ", the target read" << Held_Text(held_target, name) << ")\n";
        }
        for (const auto &[name, rows] : fields) {
            if (read_by_target.count(name))
                continue;
            const std::string in_file = Key_Text(saved_copy, name.c_str());
            if (in_file == "-")
                continue;   // a key this build's car file does not carry
            const std::string back = Key_Text(dir.filePath(QStringLiteral("written.cfg")), name.c_str());
            const std::string next = Key_Text(after, name.c_str());
            if (restored[name] != opened[name] && !set_by_rule.count(name))
                faults << where << ": " << name << " held" << restored[name] << " after the restore,"
                       << opened[name] << " after L\n";
            if (!set_by_rule.count(name) && (back != in_file || next != in_file))
                faults << where << ": " << name << " " << in_file << " in the file, " << back << " written back, "
                       << next << " saved after the restore (held" << Held_Text(held_restored, name) << ", the target read"
                       << Held_Text(held_target, name) << ", the file's controller" << Held_Text(held_before_load, name) << ")\n";
        }
        // The fields the target reads that the file cannot give (those without a key, the keys of later
        // builds, and what the controller the file was saved from did not read): as L keeps them, the
        // controller's; the keys of later builds as the controller had them before the load where its
        // firmware read them.
        for (const Config_Field &f : CFG_Field_Table()) {
            const std::string name = f.name;
            if (!read_by_target.count(name) || name == "Car_Number" || name == "Liambda_Scale" || set_by_rule.count(name))
                continue;
            if (f.has_key && Key_Text(saved_copy, f.name) != "-" && before_load_read.count(name))
                continue;
            const bool before_load = f.has_key && Key_Text(saved_copy, f.name) == "-" && before_load_read.count(name);
            const std::string r = Held_Text(held_restored, name);
            const std::string l = Held_Text(before_load ? held_before_load : Config_Object, name);
            if (r != l)
                faults << where << ": " << name << r << " after the restore," << l
                       << (before_load ? " before the load\n" : " after L\n");
        }
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(faults.str(), "") << tried << " of " << pairs.size() << " pairs restored";
    EXPECT_TRUE(firmware_levels::Walked_Every_Class(GetParam()));
}

// A text field held outside its list (the controller's prescaler code DC reads as no prescaler, its
// injector type code DC as no type): the car file holds "Error", which the reader does not take. L
// of the file keeps the controller's value, whose bytes go back as read; the restore after a load
// (the controller kept its block) gives back the same, the bytes read before the load. Before, the
// restore sent the defaults' prescaler 05 where L kept DC.
TEST_P(GeneratedRestore, AFieldHeldOutsideItsListGoesBackAsReadAfterTheRestoreAsAfterL)
{
    const model_test::Shipped_Temp_Tables tables;
    using firmware_levels::Firmware;
    const std::vector<Firmware> versions = firmware_levels::Versions();
    std::map<int, Firmware> richest;
    for (const Firmware &v : versions)
        if (richest[v / 100].version < v.version)
            richest[v / 100] = v;
    std::set<std::pair<Firmware, Firmware>> pairs;
    if (GetParam() == 6)
        pairs.insert({Firmware(687), Firmware(684)});
    for (const Firmware &to : firmware_levels::Versions_Of(GetParam()))
        pairs.insert({richest[to / 100], to});
    std::ostringstream faults;
    int tried = 0;
    for (const auto &[from, to] : pairs) {
        const Program_Build build = Build_Of(from, to);
        Variants_Select(build);
        const quint32 seed = Base_Seed() ^ quint32(from * 6007 + to * 7103);
        const std::string where = "build " + std::string(Program_Build_Identity_Of(build).Option) + ", file of "
                                  + std::to_string(from) + " restored into " + std::to_string(to) + " (seed "
                                  + std::to_string(seed) + ")";
        const std::optional<int> both = firmware_levels::Cylinders_Both(from, to);
        if (!both)
            continue;
        const int cylinders = *both;
        Generator pick(seed);
        const std::map<int, quint16> outside = {{69, quint16(pick.Byte() << 8 | 0xDC)}, {70, quint16(0xDC00 | cylinders)}};
        const QString cars = Car_File_Dir();
        QDir().mkpath(cars);
        const std::map<int, quint16> words_before_load = Controller_Read(from, seed, outside);
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        QFile::remove(cars + QStringLiteral("/QV000012.cfg"));
        Scripts_State.Config_Read_Whole = true;
        Loaded(from, to);
        ASSERT_TRUE(Loader_Configuration_Save()) << where << ": " << MSG_Text.toStdString();
        const QString file = cars + QLatin1Char('/') + Loader_CFG_Name;
        const QByteArray saved = Read_Bytes(file);
        ASSERT_FALSE(saved.isEmpty()) << where;
        // The controller running the loaded firmware kept its block.
        const quint32 seed_to = seed + quint32(to);
        Controller_Read(to, seed_to, words_before_load);
        Action_Queue_Clear();
        MSG_Text.clear();
        if (!Loader_Config_Restore())
            continue;   // a file the target's forms cannot carry is refused, naming the key: not this check's
        ++tried;
        const std::map<int, quint16> restored = Sent_Words();
        Action_Queue_Clear();
        // L of the file saved before the load, on the same controller.
        Write_Bytes(file, saved);
        Controller_Read(to, seed_to, words_before_load);
        Link_Connected = true;
        Car_Registry.CFG_File_Path.clear();
        Settings.CFG_File_Name = Loader_CFG_Name;
        CFG_Apply();
        Link_Connected = false;
        Action_Queue_Clear();
        const std::map<int, quint16> opened = Sent_Words();
        // The prescaler in 69's second byte, the injector type in 70's first.
        for (const auto &[id, read] : outside) {
            if (!restored.count(id))
                continue;
            const quint16 mask = id == 69 ? 0x00FF : 0xFF00;
            if ((restored.at(id) & mask) != (read & mask) || (opened.at(id) & mask) != (read & mask))
                faults << where << ": parameter " << id << " read " << Hex_Word(read) << ", sends "
                       << Hex_Word(restored.at(id)) << " after the restore, " << Hex_Word(opened.at(id)) << " after L\n";
        }
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(faults.str(), "") << tried << " of " << pairs.size() << " pairs restored";
}

// A switch of a key the build's car file does not carry (5.12 writes neither the vaporiser-temperature
// break nor the consumption's switches) that the controller held on before the load, restored into a
// firmware that lacks it (the same version dated before the gate: an x.84 before 2019.11.06; a level
// below 87): the controller holds nothing for it, so the restore keeps it on, as the file of a build
// that carries the key keeps the file's value. Before, the restore took it as the loaded firmware's
// decoding leaves it, off.
TEST_P(GeneratedRestore, ASwitchTheLoadedFirmwareLacksKeepsWhatTheControllerHadBeforeTheLoad)
{
    const model_test::Shipped_Temp_Tables tables;
    using firmware_levels::Firmware;
    Variants_Select(Program_Build::B5_12);
    const QStringList not_of_build = CFG_Keys_Not_Of_Build();
    std::set<std::string> switches;
    for (const Config_Field &f : CFG_Field_Table())
        if (f.has_key && std::holds_alternative<bool Config_Class::*>(f.member) && not_of_build.contains(QLatin1String(f.name)))
            switches.insert(f.name);
    ASSERT_TRUE(switches.count("PG_TempVapBreak_ON") && switches.count("GLS_Consumption_On"));
    // Each drawn firmware of the group after the same version and name dated where every gate is
    // passed, where the two are told apart; and the richest firmware drawn before the group's richest
    // below level 87.
    const std::vector<Firmware> versions = firmware_levels::Versions();
    const Firmware richest = *std::max_element(versions.begin(), versions.end());
    std::set<std::pair<Firmware, Firmware>> pairs;
    std::optional<Firmware> below_87;
    for (const Firmware &to : firmware_levels::Versions_Of(GetParam())) {
        const Firmware dated(to.version, to.name, firmware_levels::Date());
        if (firmware_levels::Class_Of(dated) != firmware_levels::Class_Of(to))
            pairs.insert({dated, to});
        if (to.version % 100 < 87 && (!below_87 || below_87->version < to.version))
            below_87 = to;
    }
    if (below_87)
        pairs.insert({richest, *below_87});
    std::ostringstream faults;
    int tried = 0;
    for (const auto &[from, to] : pairs) {
        const quint32 seed = Base_Seed() ^ quint32(from * 4099 + to * 6151);
        std::ostringstream where_text;
        where_text << "build 5.12, file of " << from << " restored into " << to << " (seed " << seed << ")";
        const std::string where = where_text.str();
        const std::optional<int> both = firmware_levels::Cylinders_Both(from, to);
        if (!both)
            continue;
        const int cylinders = *both;
        // The controller before the load: every switch of 87's high byte on.
        Generator pick(seed);
        const std::map<int, quint16> on = {{87, quint16(0x7C00 | ((pick.Byte() << 8 | pick.Byte()) & 0x03FF))}, {70, quint16(cylinders)}};
        const QString cars = Car_File_Dir();
        QDir().mkpath(cars);
        const std::map<int, quint16> words_before_load = Controller_Read(from, seed, on);
        const std::set<std::string> from_reads = Fields_Read({Config_Object});
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        QFile::remove(cars + QStringLiteral("/QV000012.cfg"));
        Scripts_State.Config_Read_Whole = true;
        Loaded(from, to);
        ASSERT_TRUE(Loader_Configuration_Save()) << where << ": " << MSG_Text.toStdString();
        const Config_Class held_before_load = Config_Object;
        Controller_Read(to, seed + quint32(to), (seed >> 5) & 1 ? words_before_load : std::map<int, quint16>{});
        const std::set<std::string> to_reads = Fields_Read({Config_Object});
        std::vector<std::string> lacked;
        for (const std::string &name : switches)
            if (from_reads.count(name) && !to_reads.count(name))
                lacked.push_back(name);
        Action_Queue_Clear();
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Config_Restore()) << where << ": " << MSG_Text.toStdString();
        Action_Queue_Clear();
        if (lacked.empty())
            continue;
        ++tried;
        for (const std::string &name : lacked)
            if (Held_Text(Config_Object, name) != Held_Text(held_before_load, name))
                faults << where << ": " << name << Held_Text(Config_Object, name) << " after the restore,"
                       << Held_Text(held_before_load, name) << " before the load\n";
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(faults.str(), "") << tried << " of " << pairs.size() << " pairs restored";
}

namespace {
INSTANTIATE_TEST_SUITE_P(Family1, GeneratedRestore, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Family3, GeneratedRestore, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Family5, GeneratedRestore, ::testing::Values(5));
INSTANTIATE_TEST_SUITE_P(Family6, GeneratedRestore, ::testing::Values(6));
} // namespace
