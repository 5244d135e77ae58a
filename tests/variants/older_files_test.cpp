// The folders of builds 5.12 and 5.14: the two folder keys of the settings file, the settings file
// named at each call, the OBD scanner's working file in the data folder, and the car file saved into
// the folder the settings name.
#include "variants/variants.h"

#include "calibration/fac_curves.h"
#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_registry.h"
#include "config/car_page_builder.h"
#include "config/cfg_car_page_controls.h"
#include "config/cfg_page_init.h"
#include "config/form_dtb.h"
#include "core/diagnostics_interface.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/decoders_state.h"
#include "link/model_test_util.h"
#include "link/wire_format.h"
#include "calibration/fac_curves.h"
#include "mainwindow/car_file_status.h"
#include "service/loader_exchange.h"
#include "service/loader_restore.h"
#include "core/lng.h"
#include "support/car_file_write_key.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "link/scripts.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

namespace {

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

// The settings' car-file folder of a test.
QString Cars_Folder(const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("my cars")); }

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
        // The correction curves the program holds from its start, which its car files carry.
        saved_curves = Calibration_Data.FAC_Curve_Table;
        FAC_Curves_Factory();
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
        Calibration_Data.FAC_Curve_Table = saved_curves;
        OlderFiles::TearDown();
    }
    std::array<FAC_Curve_Record, 6> saved_curves{};
    QString Data_Config() const { return Data_Dir + QStringLiteral("/Config"); }
    // A load of firmware `version` (`number`) into a big-family controller, with the settings'
    // car-file folder made: that folder.
    QString Loaded_Into_Car_Folder(const QString &version, int number)
    {
        const QString cars = Cars_Folder(dir);
        QDir().mkpath(cars);
        Settings.CFG_File_Path = cars;
        Loader_State = Loader_State_Class{};
        Loader_State.File_Info.Ok = true;
        Loader_State.File_Info.Info_Found = true;
        Loader_State.File_Info.Info = {QStringLiteral("BVflux6        "), QStringLiteral("2020.03.14"), version, number};
        FW_Ident.FW_Version_Number = number;
        FW_Ident.FW_Small_Family_Flag = false;
        FW_Ident.FW_Byte_Order_Flag = true;
        return cars;
    }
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

// ---- Every reader of car files takes the folder the build saves to ---------------------------------

// The open dialog, the apply, the car and owner read, the status beside the car number, the
// numbering and the register, and the firmware loader's restore source: all in "CFG_File_Path",
// none in the stock folder.
TEST_F(OlderCarSave, EveryReaderOfCarFilesTakesTheFolderTheBuildSavesTo)
{
    const QString cars = Cars_Folder(dir);
    QDir().mkpath(cars);
    for (Program_Build build : Older_Folders) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        QDir(cars).removeRecursively();
        QDir().mkpath(cars);
        Settings.CFG_File_Path = cars + QLatin1Char('/');
        Settings.CFG_File_Name = QStringLiteral("QV000012.cfg");
        EXPECT_EQ(Car_File_Dir(), cars);
        Config_Object.Car_Model = QStringLiteral("Saved model");
        Config_Object.PG_Temper = 41;
        CFG_Save();
        ASSERT_TRUE(QFileInfo::exists(cars + QStringLiteral("/QV000012.cfg"))) << qPrintable(MSG_Text);

        EXPECT_EQ(CFG_Open_Dialog_Preselect(), QStringLiteral("QV000012.cfg"));
        Config_Object.Car_Model = QStringLiteral("other");
        EXPECT_TRUE(CFG_Car_Owner_Read(QStringLiteral("QV000012.cfg")));
        EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("Saved model"));
        Config_Object.PG_Temper = 30;
        Car_Registry.CFG_File_Path.clear();
        MSG_Text.clear();
        CFG_Apply();
        EXPECT_EQ(Config_Object.PG_Temper, 41) << qPrintable(MSG_Text);

        // The status beside the car number: the file exists.
        if (CFG_Car_Page_Controls *page = CFG_Car_Page()) {
            page->Edit_Car_Data_Number->setText(QStringLiteral("QV000012"));
            Config_Object.Car_Number = QStringLiteral("QV000099");
            EXPECT_EQ(CFG_Car_File_Status(), LNG_Text(QStringLiteral("Error_ExistWrite")));
        }

        // Numbering after the register kept beside the files, skipping a number taken there.
        {
            QFile log(cars + QStringLiteral("/Config.log"));
            ASSERT_TRUE(log.open(QIODevice::WriteOnly));
            log.write("QV000012 01.02.2018 01.02.2018 10:00 \"ORVIX 5\" 5.12 2018.03.22 \"QV - KA\" 4.65 2017.11.02\r\n");
        }
        QFile::copy(cars + QStringLiteral("/QV000012.cfg"), cars + QStringLiteral("/QV000013.cfg"));
        EXPECT_EQ(CFG_Next_Car_File(QDate(2018, 3, 22)), QStringLiteral("QV000014.cfg"));

        // The firmware loader: the file saved before the load is the one restored.
        Loader_CFG_Name = QStringLiteral("QV000012.cfg");
        EXPECT_EQ(Loader_Restore_Source(), cars + QStringLiteral("/QV000012.cfg"));

        EXPECT_TRUE(QDir(Config_Dir).entryList({QStringLiteral("*.cfg")}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Data_Config()));
    }
    // The stock build reads its fixed folder whatever the settings hold.
    Variants_Select(Program_Build::B5_20);
    EXPECT_EQ(Car_File_Dir(), Config_Dir);
    EXPECT_TRUE(CFG_Open_Dialog_Preselect().isEmpty());
}

// Before a first save with the settings' folder missing, the readers look where that save will go.
TEST_F(OlderCarSave, AMissingFolderIsReadWhereTheSaveWillGo)
{
    Variants_Select(Program_Build::B5_12);
    Settings.CFG_File_Path = dir.filePath(QStringLiteral("gone/cars"));
    EXPECT_EQ(Car_File_Dir(), Data_Config());
    EXPECT_FALSE(QFileInfo::exists(Data_Config())) << "reading makes no folder";
    CFG_Save();
    EXPECT_EQ(Car_File_Dir(), Data_Config());
    EXPECT_EQ(CFG_Open_Dialog_Preselect(), QStringLiteral("QV000012.cfg"));
}

// After a firmware load the restore reads the car file saved before it and writes it back into the
// same folder: no second car file of that name in the stock folder, no fall-back to "Temp.cfg".
TEST_F(OlderCarSave, TheLoadersRestoreReadsAndWritesTheCarFileInTheSettingsFolder)
{
    Variants_Select(Program_Build::B5_14);
    // The controller runs the new firmware (a family of up to eight cylinders).
    const QString cars = Loaded_Into_Car_Folder(QStringLiteral("6.80"), 680);
    Config_Object.Inject_Num = 6;
    Scripts_State.Config_Read_Whole = true; // the controller's configuration was read
    ASSERT_TRUE(Loader_Configuration_Save());
    ASSERT_TRUE(QFileInfo::exists(cars + QStringLiteral("/QV000012.cfg")));
    ASSERT_TRUE(QFileInfo::exists(cars + QStringLiteral("/Temp.cfg")));
    // "Temp.cfg" told apart from the car file: a restore from it would give four cylinders.
    {
        const Config_Class kept = Config_Object;
        Config_Object.Inject_Num = 4;
        ASSERT_EQ(CFG_File_Write_All(cars + QStringLiteral("/Temp.cfg"), Car_Files.Data, {}), Car_File_Result::Done);
        Config_Object = kept;
    }
    Config_Object.Inject_Num = 3;
    Action_Queue_Clear();
    MSG_Text.clear();
    ASSERT_TRUE(Loader_Config_Restore()) << qPrintable(MSG_Text);
    EXPECT_EQ(Config_Object.Inject_Num, 6);
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000012.cfg"));
    EXPECT_FALSE(QFileInfo::exists(Config_Dir + QStringLiteral("/QV000012.cfg")));
    EXPECT_FALSE(QFileInfo::exists(Data_Config() + QStringLiteral("/QV000012.cfg")));
    EXPECT_TRUE(Read_Bytes(cars + QStringLiteral("/QV000012.cfg")).contains(Line("Program_Version", "6.80")));
    Loader_State = Loader_State_Class{};
    Loader_CFG_Name.clear();
}

// A load that resets the controller, in 5.12 on a controller with sensor types of its own: the
// build's car file carries no sensor types, so the restore gives back those the controller had when
// the load began, and its fifth curve goes back with the bytes it held (before: parameter 180 as
// (0, 0) and the curve through the type-0 table, F9 F6 F2 ED E8 E2 DC D5). The car file keeps the
// build's form: no "TS_Type" key.
TEST_F(OlderCarSave, TheLoadersRestoreGivesBackTheSensorTypesTheBuildsCarFileCannotCarry)
{
    const model_test::Shipped_Temp_Tables tables;
    Variants_Select(Program_Build::B5_12);
    const QString cars = Loaded_Into_Car_Folder(QStringLiteral("6.87"), 687);
    const std::uint8_t bytes[8] = {0xEC, 0xE6, 0xDC, 0xD2, 0xC8, 0xBE, 0xB4, 0xAA};
    for (const int types : {6, 8}) { // vaporiser type 1, type 2
        SCOPED_TRACE(testing::Message() << "parameter 180 = " << types);
        Config_Object.TS_Type = quint8(types);
        Config_Object.FAC_Diagram_ON = true;
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        for (int p = 0; p < 8; ++p)
            FAC_Axis(5, p) = DATA_Temp_Type_From_Table(types >> 2, 4 * bytes[p]);
        Scripts_State.Config_Read_Whole = true; // the controller's configuration was read
        ASSERT_TRUE(Loader_Configuration_Save());
        ASSERT_FALSE(Read_Bytes(cars + QStringLiteral("/QV000012.cfg")).contains("TS_Type"));
        // The load resets the controller, and the connection after it reads its reset form.
        Config_Object.TS_Type = 0;
        FAC_Curve_Factory(5);
        Action_Queue_Clear();
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Config_Restore()) << qPrintable(MSG_Text);
        EXPECT_EQ(Config_Object.TS_Type, types);
        QByteArray sent;
        for (int p = 0; p < 8; ++p)
            sent.append(char(FAC_Quantise_Point(5, p)));
        EXPECT_EQ(sent.toHex(' ').toStdString(), QByteArray(reinterpret_cast<const char *>(bytes), 8).toHex(' ').toStdString());
        EXPECT_FALSE(Read_Bytes(cars + QStringLiteral("/QV000012.cfg")).contains("TS_Type"));
    }
    Loader_State = Loader_State_Class{};
    Loader_CFG_Name.clear();
    Calibration_Data.FAC_Curve_Table = {};
}

// A load that resets the controller, in both builds: the identification after it forgets the bytes
// the values came in, and the restore gives them back with the configuration kept at the save
// before the load, so that what was read goes back as it came. Before, curve 2's 0C (in the
// type-2 hot run) went back as 10, parameter 65's 00 00 as 00 14 and 91's 03 FF as 03 FE.
TEST_F(OlderCarSave, TheLoadersRestoreGivesBackTheBytesTheValuesCameIn)
{
    const model_test::Shipped_Temp_Tables tables;
    const std::uint8_t axis2[8] = {0xFF, 0xC8, 0xB4, 0xA0, 0x8C, 0x78, 0x0C, 0x00};
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        Loaded_Into_Car_Folder(QStringLiteral("6.87"), 687);
        Config_Object.TS_Type = 2; // the gas sensor of type 2: the bytes 00 .. 10 read its hottest temperature
        Config_Object.FAC_Diagram_ON = true;
        // What the controller gave (the byte-order family: a word low byte first on the line).
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        for (int p = 1; p < 7; ++p) {
            Config_Object.Wire_Read.Curve_Axis[2][size_t(p)] = axis2[p];
            FAC_Axis(2, p) = DATA_Temp_Type_From_Table(2, 4 * axis2[p]);
        }
        ASSERT_TRUE(Param_Decode_Bytes(65, 0x00, 0x00));
        ASSERT_TRUE(Param_Decode_Bytes(91, 0xFF, 0x03));
        ASSERT_EQ(FAC_Quantise_Point(2, 6), 0x0C);
        Scripts_State.Config_Read_Whole = true; // the controller's configuration was read
        ASSERT_TRUE(Loader_Configuration_Save());
        // The load resets the controller, and the identification after it forgets every byte.
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        FAC_Curve_Factory(2);
        Config_Object.PG_Temper = 50;
        Action_Queue_Clear();
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Config_Restore()) << qPrintable(MSG_Text);
        QByteArray sent;
        for (int p = 1; p < 7; ++p)
            sent.append(char(FAC_Quantise_Point(2, p)));
        EXPECT_EQ(sent.toHex(' ').toStdString(), QByteArray(reinterpret_cast<const char *>(axis2) + 1, 6).toHex(' ').toStdString());
        quint8 b1 = 0, b2 = 0;
        ASSERT_TRUE(Param_Encode_Bytes(65, b1, b2));
        EXPECT_EQ((b1 << 8) | b2, 0x0000);
        ASSERT_TRUE(Param_Encode_Bytes(91, b1, b2));
        EXPECT_EQ((b1 << 8) | b2, 0x03FF);
    }
    Loader_State = Loader_State_Class{};
    Loader_CFG_Name.clear();
    Calibration_Data.FAC_Curve_Table = {};
}

// The clients database lists the folder's car files and loads the chosen one from there.
TEST_F(OlderCarSave, TheClientsDatabaseListsAndLoadsFromTheSettingsFolder)
{
    const QString cars = Cars_Folder(dir);
    QDir().mkpath(cars);
    Variants_Select(Program_Build::B5_12);
    Settings.CFG_File_Path = cars;
    {
        QFile f(cars + QStringLiteral("/QV000007.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Line("Car_Model", "Folder car") + Line("PG_Temper", "44"));
    }
    TForm_DTB dtb;
    Form_DTB = &dtb;
    dtb.show();
    dtb.DTB_List_Fill();
    EXPECT_TRUE(Wait_Until([&] { return !dtb.DTB_Filling() && dtb.ListView_DTB->topLevelItemCount() == 1; },
                           Event_Timeout, "the row of the folder's car file"));
    if (dtb.ListView_DTB->topLevelItemCount() == 1) {
        EXPECT_EQ(dtb.ListView_DTB->topLevelItem(0)->text(1), QStringLiteral("Folder car"));
        dtb.ListView_DTB->topLevelItem(0)->setSelected(true);
        Config_Object.PG_Temper = 30;
        dtb.DTB_Load();
        EXPECT_EQ(Car_Registry.CFG_File_Path, cars + QStringLiteral("/QV000007.cfg"));
        EXPECT_EQ(Config_Object.PG_Temper, 44);
    }
    Form_DTB = nullptr;
}

// ---- The keys of the build made ------------------------------------------------------------------

// Each build writes the keys it had: the MAP types' keys came with 5.14 of 2019.05.29, the break of
// the vaporiser sensor with 5.17, the temperature types and the level sensor's keys with 5.20.
TEST_F(OlderCarSave, ACarFileHoldsOnlyTheKeysOfTheBuildMade)
{
    const QString cars = Cars_Folder(dir);
    QDir().mkpath(cars);
    Settings.CFG_File_Path = cars;
    struct Row { Program_Build build; bool map_types, vap_break, later; };
    const Row rows[] = {
        {Program_Build::B5_12, false, false, false},
        {Program_Build::B5_14_0529, true, false, false},
        {Program_Build::B5_14, true, false, false},
        {Program_Build::B5_17, true, true, false},
        {Program_Build::B5_20, true, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(Program_Build_Identity_Of(row.build).Option);
        Variants_Select(row.build);
        const QString file = Car_File_Dir() + QStringLiteral("/QV000012.cfg");
        QFile::remove(file);
        CFG_Save();
        const QByteArray bytes = Read_Bytes(file);
        ASSERT_FALSE(bytes.isEmpty()) << qPrintable(MSG_Text);
        const auto has = [&](const char *key) { return bytes.contains("\r\n" + QByteArray(key).leftJustified(29, ' ')); };
        EXPECT_EQ(has("PS_Press_Type"), row.map_types);
        EXPECT_EQ(has("PS_PressOffset"), row.map_types);
        EXPECT_EQ(has("PG_TempVapBreak_ON"), row.vap_break);
        EXPECT_EQ(has("TS_Type"), row.later);
        for (const char *key : {"GLS_Set_Empty_On", "GLS_Set_Full_High", "GLS_Consumption_On", "GLS_CNP_Show_Level"})
            EXPECT_EQ(has(key), row.later) << key;
        EXPECT_TRUE(has("RPM_TMR_Div_64")) << "the keys every build had stay";
        EXPECT_EQ(Car_File_Key_Order(false, false, false, 0).contains(QStringLiteral("TS_Type")), row.later);
    }
}

// The restore after a load and L of the same file send alike: a field the file's firmware lacks keeps
// the bytes the controller running the loaded firmware holds. A 6.87 (whose 149 is no gas temperature
// support) loaded with 6.84 firmware that reads 149 as 00 00: both send 00 00.
TEST_F(OlderCarSave, TheLoadersRestoreAndLOfTheSameFileSendAFieldTheFilesFirmwareLacksAlike)
{
    const model_test::Shipped_Temp_Tables tables;
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        Loaded_Into_Car_Folder(QStringLiteral("6.84"), 684);
        // The 6.87 as read before the load: no gas temperature support of its own.
        Config_Object.Program_Name = QStringLiteral("BVflux6");
        Config_Object.Program_Version = QStringLiteral("6.87");
        Config_Object.Supp_TempGas = 40;
        Config_Object.TS_Type = 6; // the sensor types the 6.87 gave
        Config_Object.PG_Delay = 9;
        Scripts_State.Config_Read_Whole = true; // the controller's configuration was read
        ASSERT_TRUE(Loader_Configuration_Save());
        const QString file = Car_File_Dir() + QLatin1Char('/') + Loader_CFG_Name;
        const QByteArray saved = Read_Bytes(file);
        // The 6.84 after the load, as the connect script read it.
        const auto read_684 = [] {
            Config_Object.Program_Version = QStringLiteral("6.84");
            Config_Object.PG_Delay = 3;
            Config_Object.TS_Type = 0; // below level 85 no types are read
            Config_Object.Wire_Read = CFG_Wire_Bytes{};
            ASSERT_TRUE(Param_Decode_Bytes(149, 0x00, 0x00));
        };
        const auto sent_149 = [] {
            quint8 b1 = 0xAA, b2 = 0xAA;
            EXPECT_TRUE(Param_Encode_Bytes(149, b1, b2));
            QByteArray sent;
            sent.append(char(b1)).append(char(b2));
            return sent.toHex(' ').toStdString();
        };
        read_684();
        Action_Queue_Clear();
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Config_Restore()) << qPrintable(MSG_Text);
        EXPECT_EQ(Config_Object.PG_Delay, 9);
        EXPECT_EQ(sent_149(), "00 00") << "the restore";

        // L of the file saved before the load, on the same controller.
        Write_Bytes(file, saved);
        read_684();
        Link_Connected = true;
        MSG_Text.clear();
        Car_Registry.CFG_File_Path.clear();
        Settings.CFG_File_Name = Loader_CFG_Name;
        CFG_Apply();
        Link_Connected = false;
        EXPECT_EQ(Config_Object.PG_Delay, 9) << qPrintable(MSG_Text);
        EXPECT_EQ(sent_149(), "00 00") << "L";
        Action_Queue_Clear();
    }
    Loader_State = Loader_State_Class{};
    Loader_CFG_Name.clear();
}

// The restore after a load judges the car file with the firmware its values go to, the one loaded:
// a 3.87's extra petrol injection (its pressure drop 1000, which parameter 168 of a 3.87 cannot
// carry) restores onto a 6.87, which is never sent 168. Before, the file was judged with the 3.87 it
// names: "wrong: Enrichment_Petrol_RPM 1000", nothing restored.
TEST_F(OlderCarSave, TheLoadersRestoreJudgesTheFileWithTheFirmwareLoaded)
{
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        Loaded_Into_Car_Folder(QStringLiteral("6.87"), 687);
        Config_Object.Program_Name = QStringLiteral("QV - KA");
        Config_Object.Program_Version = QStringLiteral("3.87");
        Config_Object.CFG_PI_Extra_ON = true;
        Config_Object.Enrichment_Petrol_RPM = 1000;
        Config_Object.PG_Delay = 9;
        ASSERT_TRUE(Loader_Configuration_Save());
        Config_Object.PG_Delay = 3;
        Action_Queue_Clear();
        MSG_Text.clear();
        ASSERT_TRUE(Loader_Config_Restore()) << qPrintable(MSG_Text);
        EXPECT_EQ(Config_Object.PG_Delay, 9);
        EXPECT_EQ(Config_Object.Program_Version, QStringLiteral("6.87"));
    }
    Loader_State = Loader_State_Class{};
    Loader_CFG_Name.clear();
}
