// The folders of builds 5.12 and 5.14: the two folder keys of the settings file, the settings file
// named at each call, the OBD scanner's working file in the data folder, and the car file saved into
// the folder the settings name.
#include "variants/variants.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/cfg_car_page_controls.h"
#include "config/cfg_page_init.h"
#include "core/diagnostics_interface.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Read_Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Line(const QByteArray &key, const QByteArray &value)
{
    return key.leftJustified(29, ' ') + value + " {}\r\n";
}

const Program_Build Older_Folders[] = {Program_Build::B5_14, Program_Build::B5_14_0529, Program_Build::B5_12};

class OlderFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString saved_data, saved_settings_file, saved_name, saved_osc;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_data = Data_Dir;
        saved_settings_file = Settings_File;
        saved_name = Program_Name;
        saved_osc = Oscilloscope_Dir;
        Program_Name = Stock_Program_Name;
        Data_Dir = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(Data_Dir);
        Settings_File = Data_Dir + QLatin1Char('/') + Program_Name + QStringLiteral(".ini");
        Oscilloscope_Dir = dir.filePath(QStringLiteral("chosen/"));
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    void TearDown() override
    {
        PRM_Free();
        Variants_Select(Program_Build::B5_20);
        Data_Dir = saved_data;
        Settings_File = saved_settings_file;
        Program_Name = saved_name;
        Oscilloscope_Dir = saved_osc;
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    // The file Settings_Write makes of the settings in force.
    QByteArray Written()
    {
        QFile::remove(Settings_File);
        PRM_Load_Or_New(Settings_File);
        Settings_Write();
        EXPECT_TRUE(PRM_Save(Settings_File));
        PRM_Free();
        return Read_Bytes(Settings_File);
    }
};

} // namespace

TEST_F(OlderFiles, SettingsFileOfTheOlderBuildsAddsOnlyTheTwoFoldersAfterSearchPort)
{
    const auto with_folders = [] {
        Settings = Settings_Class{};
        Settings.CFG_File_Path = QStringLiteral("/cars/here");
        Settings.OSC_File_Path = QStringLiteral("/scope/there");
    };
    with_folders();
    Variants_Select(Program_Build::B5_20);
    const QByteArray stock = Written();
    ASSERT_FALSE(stock.isEmpty());
    EXPECT_FALSE(stock.contains("CFG_File_Path"));
    EXPECT_FALSE(stock.contains("OSC_File_Path"));
    const QByteArray search = Line("Search_Port", "False");
    const QByteArray folders = Line("CFG_File_Path", "/cars/here") + Line("OSC_File_Path", "/scope/there");
    ASSERT_TRUE(stock.contains(search));
    for (Program_Build build : Older_Folders) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        with_folders();
        const QByteArray older = Written();
        EXPECT_TRUE(older.contains(search + folders));
        QByteArray without = older;
        without.replace(folders, "");
        EXPECT_EQ(without, stock);

        // Read back by the older build; the stock build leaves them alone.
        Settings = Settings_Class{};
        ASSERT_TRUE(Settings_Read());
        EXPECT_EQ(Settings.CFG_File_Path, QStringLiteral("/cars/here"));
        EXPECT_EQ(Settings.OSC_File_Path, QStringLiteral("/scope/there"));
        Variants_Select(Program_Build::B5_20);
        Settings = Settings_Class{};
        ASSERT_TRUE(Settings_Read());
        EXPECT_TRUE(Settings.CFG_File_Path.isEmpty());
        EXPECT_TRUE(Settings.OSC_File_Path.isEmpty());
    }
    for (Program_Build build : {Program_Build::B5_17, Program_Build::B5_20}) {
        Variants_Select(build);
        with_folders();
        EXPECT_EQ(Written(), stock) << Program_Build_Identity_Of(build).Option;
    }
}

TEST_F(OlderFiles, SettingsWithAbsurdFoldersOrNoLanguageReadWithoutHarm)
{
    Variants_Select(Program_Build::B5_12);
    QFile f(Settings_File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Line("Search_Port", "True") + Line("CFG_File_Path", QByteArray(3000, '/') + "\x01..") + Line("OSC_File_Path", ""));
    f.close();
    ASSERT_TRUE(Settings_Read());
    EXPECT_EQ(Settings.Language, QStringLiteral("English"));
    EXPECT_TRUE(Settings.Search_Port);
    EXPECT_TRUE(Settings.OSC_File_Path.isEmpty());
    EXPECT_FALSE(CFG_Path_Folder_Usable(Settings.CFG_File_Path));
}

// The older open and close name the file from the data folder at each call: a data folder changed
// since the start is followed; the stock pair keeps the name set at the start.
TEST_F(OlderFiles, OlderSettingsFileOpenAndCloseNameTheFileAtEachCall)
{
    const QString started = Settings_File;
    Settings.Language = QStringLiteral("Deutsch");
    for (Program_Build build : {Program_Build::B5_20, Program_Build::B5_14, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        Data_Dir = dir.filePath(QStringLiteral("moved_%1").arg(int(build)));
        QDir().mkpath(Data_Dir);
        const QString now = Data_Dir + QLatin1Char('/') + Program_Name + QStringLiteral(".ini");
        QFile::remove(started);
        EXPECT_FALSE(Settings_File_Open());
        PRM_Set_Text(QStringLiteral("Single_Key"), QStringLiteral("1"));
        EXPECT_TRUE(Settings_File_Close());
        const QString written = build == Program_Build::B5_20 ? started : now;
        const QString untouched = build == Program_Build::B5_20 ? now : started;
        EXPECT_EQ(PRM_Read_Key_Of_File(written, QStringLiteral("Single_Key")).value_or(QString()), QStringLiteral("1"));
        EXPECT_EQ(PRM_Read_Key_Of_File(written, QStringLiteral("Language")).value_or(QString()), QStringLiteral("Deutsch"));
        EXPECT_FALSE(QFileInfo::exists(untouched));
        EXPECT_TRUE(Settings_Loaded);
        // Open again: the file is there now.
        EXPECT_TRUE(Settings_File_Open());
        PRM_Free();
    }
}

TEST_F(OlderFiles, ScanFileOfTheOlderBuildsLivesInTheDataFoldersOscilloscope)
{
    Variants_Select(Program_Build::B5_20);
    EXPECT_EQ(OBD_Scan_File(), Oscilloscope_Dir + QStringLiteral("Scan.tmp"));
    for (Program_Build build : Older_Folders) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        QDir(Data_Dir + QStringLiteral("/Oscilloscope")).removeRecursively();
        Variants_Select(build);
        EXPECT_EQ(OBD_Scan_File(), Data_Dir + QStringLiteral("/Oscilloscope/Scan.tmp"));
        EXPECT_TRUE(QFileInfo(Data_Dir + QStringLiteral("/Oscilloscope")).isDir()) << "made when missing";
    }
    Variants_Select(Program_Build::B5_17);
    EXPECT_EQ(OBD_Scan_File(), Oscilloscope_Dir + QStringLiteral("Scan.tmp"));
}

// ---- The car file into the folder of the settings ----------------------------------------------------

namespace {

class OlderCarSave : public Main_Window_Test<OlderFiles>
{
protected:
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
    QString saved_config_dir;
    void SetUp() override
    {
        OlderFiles::SetUp();
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        saved_config_dir = Config_Dir;
        Config_Dir = dir.filePath(QStringLiteral("stock_config"));
        QDir().mkpath(Config_Dir);
        Link_Connected = false;
        Master_Mode = false;
        Action_Queue_Clear();
        Car_Files = Car_Files_Class{};
        Car_Files.Clock_Fixed = QDateTime(QDate(2018, 3, 22), QTime(10, 15, 2));
        Car_Page = Car_Page_Class{};
        Car_Registry = Car_Registry_Class{};
        MSG_Text.clear();
        MSG_Kind = MSG_Kinds::None;
        CFG_Page_Init();
        CFG_Car_Page_Register();
        Open_Main_Window();
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
    }
    void TearDown() override
    {
        Close_Main_Window();
        Link_Connected = false;
        Action_Queue_Clear();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Config_Dir = saved_config_dir;
        Car_Files = Car_Files_Class{};
        OlderFiles::TearDown();
    }
    QString Data_Config() const { return Data_Dir + QStringLiteral("/Config"); }
};

} // namespace

TEST_F(OlderCarSave, AMissingFolderBecomesTheDataFoldersConfigAndIsRemembered)
{
    Variants_Select(Program_Build::B5_12);
    const QString missing = dir.filePath(QStringLiteral("gone/cars"));
    Settings.CFG_File_Path = missing;
    CFG_Save();
    const QString file = Data_Config() + QStringLiteral("/QV000012.cfg");
    ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(MSG_Text);
    EXPECT_TRUE(Read_Bytes(file).contains(Line("APP_Version", "5.12")));
    EXPECT_TRUE(Read_Bytes(file).contains(Line("APP_Date", "2018.03.22")));
    EXPECT_EQ(Settings.CFG_File_Path, Data_Config());
    EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("CFG_File_Path")).value_or(QString()), Data_Config());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(Config_Dir + QStringLiteral("/QV000012.cfg"))) << "not in the stock folder";
    // The history copy under the same folder, in the stock scheme.
    EXPECT_EQ(Read_Bytes(Data_Config() + QStringLiteral("/History/QV000012/2018.03/22_10.15.cfg")), Read_Bytes(file));
}

TEST_F(OlderCarSave, AnExistingFolderIsUsedAsItStands)
{
    const QString cars = dir.filePath(QStringLiteral("my cars"));
    QDir().mkpath(cars);
    for (Program_Build build : Older_Folders) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        Settings.CFG_File_Path = cars + QLatin1Char('/');
        QFile::remove(cars + QStringLiteral("/QV000012.cfg"));
        CFG_Save();
        EXPECT_TRUE(Read_Bytes(cars + QStringLiteral("/QV000012.cfg"))
                        .contains(Line("APP_Version", Program_Build_Identity_Of(build).Version)));
        EXPECT_EQ(Settings.CFG_File_Path, cars + QLatin1Char('/')) << "kept as it was";
        EXPECT_TRUE(QFileInfo::exists(cars + QStringLiteral("/History/QV000012/2018.03/22_10.15.cfg")));
        EXPECT_FALSE(QFileInfo::exists(Data_Config()));
    }
    // The stock build writes into its fixed folder whatever the settings hold.
    Variants_Select(Program_Build::B5_20);
    CFG_Save();
    EXPECT_TRUE(Read_Bytes(Config_Dir + QStringLiteral("/QV000012.cfg")).contains(Line("APP_Version", "5.20")));
}

// A folder that is a file, cannot be written or is empty counts as missing; the file goes nowhere
// else than the data folder's "Config".
TEST_F(OlderCarSave, AFileOrAnEmptyNameCountsAsMissing)
{
    Variants_Select(Program_Build::B5_14);
    const QString plain = dir.filePath(QStringLiteral("plain_file"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    for (const QString &folder : {plain, QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(folder.toStdString());
        QDir(Data_Config()).removeRecursively();
        Settings.CFG_File_Path = folder;
        CFG_Save();
        EXPECT_TRUE(QFileInfo::exists(Data_Config() + QStringLiteral("/QV000012.cfg")));
        EXPECT_EQ(Settings.CFG_File_Path, Data_Config());
        EXPECT_EQ(Read_Bytes(plain), QByteArray("x"));
    }
    // No data folder to make "Config" in: a message, and nothing written anywhere.
    Settings.CFG_File_Path = plain;
    Data_Dir = plain + QStringLiteral("/below_a_file");
    MSG_Text.clear();
    CFG_Save();
    EXPECT_FALSE(MSG_Text.isEmpty());
    EXPECT_EQ(Settings.CFG_File_Path, plain);
    EXPECT_FALSE(QFileInfo::exists(Config_Dir + QStringLiteral("/QV000012.cfg")));
}
