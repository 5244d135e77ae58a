// The configuration restore after a firmware load: which file is read, what the new firmware's
// defaults change, and that nothing is sent when no file can be read.
#include "service/loader_restore.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "config/car_files_state.h"
#include "link/calibration_data.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "link/config_editor_data.h"
#include "link/decoders.h"
#include "support/car_file_write_key.h"
#include "support/connect_script_scope.h"
#include "support/script_walk.h"
#include "support/fake_calibration.h"
#include "support/file_size_limit.h"
#include "support/named_pipe.h"
#include "core/colour.h"
#include "core/lng.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/engine_test_util.h"
#include "link/ident.h"
#include "link/scripts.h"
#include "core/settings.h"
#include "service/loader_exchange.h"
#include "service/service_implementation_class.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {

class LoaderRestore : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString old_config_dir;

    void SetUp() override
    {
        engine_test::Engine_Reset();
        // The connected controller's configuration read whole: what a load saves and restores.
        Scripts_State.Config_Read_Whole = true;
        ASSERT_TRUE(dir.isValid());
        old_config_dir = Config_Dir;
        Config_Dir = dir.path();
        Action_Queue_Clear();
        Loader_State = Loader_State_Class{};
        Loader_State.File_Info.Ok = true;
        Loader_State.File_Info.Info_Found = true;
        Loader_State.File_Info.Info = {QStringLiteral("BVflux6        "), QStringLiteral("2020.03.14"), QStringLiteral("6.80"), 680};
        Loader_CFG_Name = QStringLiteral("car.cfg");
        // The car file and "Temp.cfg" as saved before the load: they differ in the cylinder count.
        ASSERT_TRUE(Write(QStringLiteral("car.cfg"), 6, 17));
        ASSERT_TRUE(Write(QStringLiteral("Temp.cfg"), 4, 17));
        CFG_Defaults();
    }
    void TearDown() override
    {
        Config_Dir = old_config_dir;
        MSG_Close();
        engine_test::Engine_Reset();
    }
    bool Write(const QString &name, int cylinders, int obd_range)
    {
        CFG_Defaults();
        Config_Object.Inject_Num = cylinders;
        Config_Object.OBD_Range = obd_range;
        return CFG_File_Write_All(dir.filePath(name), Car_Files.Data, {}) == Car_File_Result::Done;
    }
    QList<int> Queued() const
    {
        QList<int> codes;
        for (int i = 1; i <= Action_Queue.Count; ++i)
            codes << Action_Queue.Slot[i];
        return codes;
    }
};

TEST_F(LoaderRestore, Cases)
{
    struct Row { const char *name; int saved_version; bool car_file; bool temp_file; bool restored; int cylinders; int obd_range; };
    const QList<Row> rows = {
        {"678 to 680: the new firmware's defaults", 678, true, true, true, 6, 5},
        {"680 over 680: none", 680, true, true, true, 6, 17},
        {"car file gone: Temp.cfg", 680, false, true, true, 4, 17},
        {"both gone: nothing sent", 680, false, false, false, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (!row.car_file)
            QFile::remove(dir.filePath(QStringLiteral("car.cfg")));
        if (!row.temp_file)
            QFile::remove(dir.filePath(QStringLiteral("Temp.cfg")));
        Loader_State.Loader_Saved_Version = row.saved_version;
        FW_Ident.FW_Version_Number = 680; // the controller runs the new firmware
        FW_Ident.FW_Small_Family_Flag = false;
        FW_Ident.FW_Byte_Order_Flag = true;
        Config_Object.Inject_Num = 5;
        Config_Object.OBD_Range = 33;
        MSG_Close();
        EXPECT_EQ(Loader_Config_Restore(), row.restored);
        if (!row.restored) {
            EXPECT_TRUE(Queued().isEmpty()) << "no transmission without a file";
            EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
            EXPECT_TRUE(MSG_Text.contains(QStringLiteral("car.cfg")));
            EXPECT_EQ(Config_Object.Inject_Num, 5) << "the configuration stays as it was";
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("car.cfg"))));
            continue;
        }
        EXPECT_EQ(Queued(), QList<int>({46, 5}));
        EXPECT_EQ(Config_Object.Inject_Num, row.cylinders);
        EXPECT_EQ(Config_Object.OBD_Range, row.obd_range);
        EXPECT_EQ(Config_Object.Program_Version, QStringLiteral("6.80"));
        EXPECT_EQ(FW_Ident.FW_Version_Number, 680);
        EXPECT_TRUE(Config_Object.Car_Number.isEmpty());
        EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("car.cfg"));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("car.cfg")))) << "the car file is written back";
    }
}

TEST_F(LoaderRestore, SourceAndDoneMessage)
{
    EXPECT_EQ(Loader_Restore_Source(), dir.filePath(QStringLiteral("car.cfg")));
    QFile::remove(dir.filePath(QStringLiteral("car.cfg")));
    EXPECT_EQ(Loader_Restore_Source(), dir.filePath(QStringLiteral("Temp.cfg")));
    QFile::remove(dir.filePath(QStringLiteral("Temp.cfg")));
    EXPECT_TRUE(Loader_Restore_Source().isEmpty());
    Config_Object.Car_Number = QStringLiteral("X1");
    Settings.CFG_File_Name = QStringLiteral("other.cfg");
    Service_Implementation::Instance().Loader_Config_Restore_Done();
    EXPECT_TRUE(Config_Object.Car_Number.isEmpty());
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("car.cfg"));
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Loader_Restore_CFG);
    // After the load, once connected, the restore is queued with the saved name.
    Loader_Restore_Queue();
    EXPECT_EQ(Queued(), QList<int>({49}));
}

// The calibration's curve as the calibration keeps it: its defaults, and its car-file keys read
// from and written into the file the parameter store holds.
struct Curve_Double
{
    using Nine = std::array<int, 9>;
    static constexpr Nine Default_Gas{2000, 3840, 5680, 7520, 10280, 13040, 15200, 16640, 18440};
    Nine Gas{};
    Nine Petrol{};
    Curve_Double()
    {
        Mock_Calibration_Car_File &file = Fake_Calibration().Calibration_Car_File;
        ON_CALL(file, CLB_Car_File_Write).WillByDefault([this] {
            for (int n = 0; n < 9; ++n) {
                PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_%1").arg(n), QString::number(Gas[size_t(n)]));
                PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_%1").arg(n), QString::number(Petrol[size_t(n)]));
            }
        });
        ON_CALL(file, CLB_Car_File_Read).WillByDefault([this] {
            for (int n = 0; n < 9; ++n) {
                if (const auto v = PRM_Get_Integer(QStringLiteral("CLB_GasP_Mass_%1").arg(n)))
                    Gas[size_t(n)] = *v;
                if (const auto v = PRM_Get_Integer(QStringLiteral("CLB_PetP_Mass_%1").arg(n)))
                    Petrol[size_t(n)] = *v;
            }
        });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, CLB_Default_Diagram).WillByDefault([this] {
            Gas = Default_Gas;
            Petrol = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        });
    }
    ~Curve_Double() { Fake_Calibration_Reset(); }
};

std::array<int, 9> Curve_In(const QString &path)
{
    std::array<int, 9> gas{};
    if (!PRM_Load(path))
        return gas;
    for (int n = 0; n < 9; ++n)
        gas[size_t(n)] = PRM_Get_Integer(QStringLiteral("CLB_GasP_Mass_%1").arg(n)).value_or(-1);
    PRM_Free();
    return gas;
}

// The restore brings back what the open dialog brings back from the car file: the curve, the
// petrol-by-RPM table, the trouble codes to clear and the yellow-wire function; and the car file is
// written back with them, not with the defaults the controller's new firmware started from.
TEST_F(LoaderRestore, BringsBackTheCurveAndTheTablesOfTheFile)
{
    const std::array<int, 9> saved_gas{0, 2400, 3600, 4800, 6600, 8400, 10800, 13200, 16200};
    const std::array<int, 9> saved_petrol{0, 2000, 3000, 4000, 5500, 7000, 9000, 11000, 13500};
    for (const bool car_file : {true, false}) {
        SCOPED_TRACE(car_file ? "from the car file" : "from Temp.cfg");
        SetUp();
        Curve_Double curve;
        // The configuration as saved at Load, in both files.
        curve.Gas = saved_gas;
        curve.Petrol = saved_petrol;
        CFG_Defaults();
        Config_Object.Inject_Num = 6;
        Config_Object.PG_Yellow_Wire = 4;
        Config_Object.OBD_ERR_Error = 2;
        Config_Editor_Data.GPG_PET_RPM_Table.RPM = {0, 900, 1500, 2200, 3000, 3800, 4600, 5400, 6200};
        Config_Editor_Data.GPG_PET_RPM_Table.Cyc = {0, 3, 4, 5, 6, 7, 8, 9, 10};
        Decoders.OBD_ERR_Codes[1] = 0x0133;
        Decoders.OBD_ERR_Codes[2] = 0x0171;
        Settings.CFG_File_Name = QStringLiteral("car.cfg");
        ASSERT_TRUE(Loader_Configuration_Save());
        MSG_Close();
        if (!car_file)
            QFile::remove(dir.filePath(QStringLiteral("car.cfg")));
        // The controller came back with its new firmware's defaults, and the pages show them.
        curve.Gas = Curve_Double::Default_Gas;
        CFG_Defaults();
        Config_Editor_Data.GPG_PET_RPM_Table = {};
        Decoders.OBD_ERR_Codes[1] = Decoders.OBD_ERR_Codes[2] = 0;
        Loader_State.Loader_Saved_Version = 680;
        FW_Ident.FW_Version_Number = 680;
        FW_Ident.FW_Small_Family_Flag = false;
        FW_Ident.FW_Byte_Order_Flag = true;
        Action_Queue_Clear();

        ASSERT_TRUE(Loader_Config_Restore());
        EXPECT_EQ(curve.Gas, saved_gas) << "the curve sent is the file's";
        EXPECT_EQ(curve.Petrol, saved_petrol);
        EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.RPM[2], 1500);
        EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.Cyc[8], 10);
        EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x0133);
        EXPECT_EQ(Decoders.OBD_ERR_Codes[2], 0x0171);
        EXPECT_EQ(Config_Object.PG_Yellow_Wire, 4);
        EXPECT_EQ(Config_Object.Inject_Num, 6);
        EXPECT_EQ(Queued(), QList<int>({46, 5}));
        EXPECT_EQ(Curve_In(dir.filePath(QStringLiteral("car.cfg"))), saved_gas) << "the car file keeps the curve";
        EXPECT_EQ(Curve_In(dir.filePath(QStringLiteral("Temp.cfg"))), saved_gas);
        Config_Editor_Data.GPG_PET_RPM_Table = {};
        ASSERT_TRUE(PRM_Load(dir.filePath(QStringLiteral("car.cfg"))));
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("GPG_PET_RPM_RPM_2")).value_or(0), 1500) << "and the table";
        PRM_Free();
    }
}

// A car file without the fifth correction curve (as the four-curve builds write it, or saved from a
// controller that had none) restored onto a firmware that has one: the fifth curve keeps what the
// program holds, in what is sent and in the car file written back, whatever an older file read
// before left; never zeros.
TEST_F(LoaderRestore, AFifthCurveTheFileLacksKeepsWhatTheProgramHolds)
{
    FAC_Curve_Record held;
    for (int p = 0; p < 8; ++p) {
        held.Axis[size_t(p)] = -200 + 1200 * p / 7;
        held.Correction[size_t(p)] = 10000;
    }
    CFG_Defaults();
    Config_Object.FAC_Diagram_ON = true;
    const QString path = dir.filePath(QStringLiteral("car.cfg"));
    ASSERT_EQ(CFG_File_Write_All(path, Car_Files.Data, {}), Car_File_Result::Done);
    QByteArray four;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty() && !line.startsWith("FAC_5_"))
                four += line + '\n';
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(four);
    }
    ASSERT_TRUE(four.contains("FAC_4_Y_7"));
    Car_Files.Data = Car_File_Data{}; // what the car files last carried: no curves
    Calibration_Data.FAC_Curve_Table[5] = held;
    Loader_State.Loader_Saved_Version = 585;
    FW_Ident.FW_Version_Number = 590;

    ASSERT_TRUE(Loader_Config_Restore());
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Axis, held.Axis);
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Correction, held.Correction);
    ASSERT_TRUE(PRM_Load(path));
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("FAC_5_X_%1").arg(p)).value_or(0), held.Axis[size_t(p)]) << p;
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("FAC_5_Y_%1").arg(p)).value_or(0), 10000) << p;
    }
    PRM_Free();
}

// The new firmware's defaults switch Auto_Corr_MAP on: the car file written back holds the factor
// texts under the keys of that switch only, not the others' keys left as the store read them.
TEST_F(LoaderRestore, TheCarFileHoldsTheFactorTextsOnlyUnderTheKeysOfItsSwitch)
{
    CFG_Defaults();
    Config_Object.Auto_Corr_MAP = false;
    Car_File_Data data;
    data.OBD_Factor_IR_K = QStringLiteral("1.02");
    data.OBD_Factor_PW_K = QStringLiteral("0.98");
    ASSERT_EQ(CFG_File_Write_All(dir.filePath(QStringLiteral("car.cfg")), data, {}), Car_File_Result::Done);
    Loader_State.Loader_Saved_Version = 678;
    FW_Ident.FW_Version_Number = 680;
    FW_Ident.FW_Small_Family_Flag = false;
    FW_Ident.FW_Byte_Order_Flag = true;
    ASSERT_TRUE(Loader_Config_Restore());
    ASSERT_TRUE(Config_Object.Auto_Corr_MAP);
    QFile file(dir.filePath(QStringLiteral("car.cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll().toUpper();
    EXPECT_TRUE(written.contains("\nDIC_FACTOR_IR_K "));
    EXPECT_TRUE(written.contains("\nDIC_FACTOR_PW_K "));
    EXPECT_FALSE(written.contains("OBD_FACTOR_IR_K"));
    EXPECT_FALSE(written.contains("OBD_FACTOR_PW_K"));
}

// The save before a load: while the configuration is read (the connect script, R and the other
// read-again scripts) the car file's save waits for the read's end (action 10, ahead of the load
// queued after it), and "Temp.cfg" and the name the restore reads follow it. With no read running
// all of it is written at once.
TEST_F(LoaderRestore, TheSaveBeforeALoadWaitsForTheConnectScript)
{
    const Connect_Script_Scope link_back;
    const QString car = dir.filePath(QStringLiteral("car.cfg")), temp = dir.filePath(QStringLiteral("Temp.cfg"));
    for (const bool connecting : {true, false}) {
        SCOPED_TRACE(connecting ? "the configuration is read" : "no read");
        ASSERT_TRUE(QFile::remove(car));
        ASSERT_TRUE(QFile::remove(temp));
        Loader_CFG_Name.clear();
        Settings.CFG_File_Name = QStringLiteral("car.cfg");
        Config_Object.Inject_Num = 5;
        MSG_Close();
        Link_Connected = true;
        Scripts_State.Config_Read_Running = connecting;
        Action_Queue_Clear();
        EXPECT_TRUE(Loader_Configuration_Save());
        if (connecting) {
            EXPECT_FALSE(QFile::exists(car)) << "saved before the read ended";
            EXPECT_FALSE(QFile::exists(temp));
            EXPECT_TRUE(Loader_CFG_Name.isEmpty());
            EXPECT_EQ(Queued(), QList<int>{10});
            // The read ends; the poll's idle word takes action 10.
            Scripts_State.Config_Read_Running = false;
            CFG_Save_Waited();
        } else {
            EXPECT_FALSE(Queued().contains(10));
        }
        EXPECT_TRUE(QFile::exists(car));
        EXPECT_TRUE(QFile::exists(temp));
        EXPECT_EQ(Loader_CFG_Name, QStringLiteral("car.cfg"));
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Loader_CFG_Saved);
        PRM_Free();
        ASSERT_TRUE(PRM_Load(temp));
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Inject_Num")).value_or(0), 5);
        PRM_Free();
    }
}

// The save before a load that could not write its car file does not say the configuration was
// saved: its failure stays shown, and Temp.cfg holds the configuration for the restore.
TEST_F(LoaderRestore, ASaveBeforeTheLoadThatWroteNothingIsNotReportedAsSaved)
{
    const QString car = dir.filePath(QStringLiteral("car.cfg"));
    ASSERT_TRUE(QFile::remove(car));
    ASSERT_TRUE(Named_Pipe_Make(car));
    Settings.CFG_File_Name = QStringLiteral("car.cfg");
    Config_Object.Inject_Num = 6;
    MSG_Close();
    bool saved = false;
    EXPECT_TRUE(Returns_At_Once(car, [&] { saved = Loader_Configuration_Save(); }));
    EXPECT_TRUE(saved) << "Temp.cfg was written";
    EXPECT_NE(MSG_Kind, MSG_Kinds::Loader_CFG_Saved);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
    EXPECT_TRUE(MSG_Text_Fill().contains(LNG_Text(QStringLiteral("Error_CFG_File_Not_Written")))) << MSG_Text.toStdString();
    EXPECT_TRUE(Named_Pipe_Is(car));
    EXPECT_EQ(Loader_Restore_Source(), dir.filePath(QStringLiteral("Temp.cfg")));

    // A save that writes its file says so.
    ASSERT_TRUE(QFile::remove(car));
    MSG_Close();
    ASSERT_TRUE(Loader_Configuration_Save());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Loader_CFG_Saved);
}

// A car file that cannot be written back says so, as every save does; the restore goes on, and its
// end says both: the controller has its configuration, the car file was not written.
TEST_F(LoaderRestore, ACarFileThatCannotBeWrittenBackIsTold)
{
    const QString car = dir.filePath(QStringLiteral("car.cfg"));
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe as the car file" : "a full disk");
        SetUp();
        if (pipe) {
            ASSERT_TRUE(QFile::remove(car));
            ASSERT_TRUE(Named_Pipe_Make(car));
        }
        Loader_State.Loader_Saved_Version = 680;
        FW_Ident.FW_Version_Number = 680;
        MSG_Close();
        bool restored = false;
        if (pipe) {
            EXPECT_TRUE(Returns_At_Once(car, [&] { restored = Loader_Config_Restore(); }));
        } else {
            const File_Size_Limit full_disk(64);   // every write fails as on a full disk (also for root)
            restored = Loader_Config_Restore();
        }
        EXPECT_TRUE(restored);
        EXPECT_EQ(Queued(), QList<int>({46, 5})) << "the configuration is still sent";
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
        EXPECT_TRUE(MSG_Text.contains(car)) << MSG_Text.toStdString();
        EXPECT_FALSE(MSG_Text.contains(QStringLiteral("not a car file"))) << MSG_Text.toStdString();

        // Action 46, once the controller has taken the configuration.
        Service_Implementation::Instance().Loader_Config_Restore_Done();
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Text);
        EXPECT_EQ(MSG_Colour, clRed);
        const QString end = MSG_Text_Fill();
        EXPECT_TRUE(end.startsWith(LNG_Text(QStringLiteral("MSG_Loader_Restore_CFG")))) << end.toStdString();
        EXPECT_TRUE(end.contains(LNG_Text(QStringLiteral("MSG_Loader_Restore_CFG_Not_Written")))) << end.toStdString();
        EXPECT_TRUE(end.endsWith(car)) << end.toStdString();
        if (pipe) {
            EXPECT_TRUE(Named_Pipe_Is(car));
        }

        // The next restore that writes its file ends as ever.
        QFile::remove(car);
        ASSERT_TRUE(Write(QStringLiteral("car.cfg"), 6, 17));
        Action_Queue_Clear();
        ASSERT_TRUE(Loader_Config_Restore());
        Service_Implementation::Instance().Loader_Config_Restore_Done();
        EXPECT_EQ(MSG_Kind, MSG_Kinds::Loader_Restore_CFG);
        EXPECT_EQ(MSG_Colour, clGreen);
    }
}

} // namespace

namespace {

QByteArray File_Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A load saves, and restores after it, only a configuration read whole from the controller. The
// loader window puts the link into the disconnected state when it shows: shown at any word of the
// connect script before its end (before the identification, after it, inside the read), or with
// no controller ever read, Load writes neither the car file (one of a real car is there) nor
// Temp.cfg nor their history copies, says that no configuration was read, and no restore follows
// the load. Shown after the script's end, Load saves and the restore follows.
TEST_F(LoaderRestore, ALoadBeforeTheConfigurationWasReadWholeSavesAndRestoresNothing)
{
    const QString car = dir.filePath(QStringLiteral("car.cfg")), temp = dir.filePath(QStringLiteral("Temp.cfg"));
    const QByteArray car_bytes = File_Bytes(car), temp_bytes = File_Bytes(temp);
    ASSERT_FALSE(car_bytes.isEmpty());
    const QString not_read = LNG_Text(QStringLiteral("MSG_Loader_CFG_Not_Read"));
    ASSERT_FALSE(not_read.isEmpty());
    // The words of the connect script up to the status poll.
    int words = 0;
    {
        Script_Walk walk(0, [] {});
        Connect_Script_Build();
        Script_State.Script_PC = 0;
        while (Script_State.Script_Program[1] != 28 && words < 300) {
            Script_Step();
            ++words;
        }
    }
    ASSERT_LT(words, 300) << "the connect script reached the poll";
    // -1: no controller ever answered the application's address.
    for (int steps = -1; steps <= words; ++steps) {
        SCOPED_TRACE(steps < 0 ? std::string("never connected") : "loader shown after word " + std::to_string(steps));
        const Connect_Script_Scope link_back;
        Scripts_State = Scripts_State_Class{};
        Loader_CFG_Name = QStringLiteral("car.cfg");
        Script_Walk walk(0, [] {});
        if (steps >= 0) {
            Connect_Script_Build();
            Script_State.Script_PC = 0;
            for (int i = 0; i < steps; ++i)
                Script_Step();
        }
        RxTx_On_Disconnected(); // the loader window shows
        const bool whole = steps == words;
        EXPECT_EQ(Scripts_State.Config_Read_Whole, whole);
        Settings.CFG_File_Name = QStringLiteral("car.cfg");
        MSG_Close();
        Action_Queue_Clear();
        Loader_Configuration_Save();
        Loader_Restore_Queue(); // the load completed, the controller connected
        if (whole) {
            EXPECT_EQ(Queued(), QList<int>{49}) << "the restore follows the load";
            EXPECT_EQ(MSG_Kind, MSG_Kinds::Loader_CFG_Saved);
            continue;
        }
        EXPECT_EQ(File_Bytes(car), car_bytes) << "the car file was written over";
        EXPECT_EQ(File_Bytes(temp), temp_bytes) << "Temp.cfg was written over";
        EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("History"))).exists()) << "a history copy was written";
        EXPECT_FALSE(Queued().contains(49)) << "a restore was queued";
        EXPECT_FALSE(Queued().contains(10)) << "a save waits";
        EXPECT_TRUE(MSG_Text_Fill().contains(not_read)) << MSG_Text_Fill().toStdString();
        EXPECT_FALSE(Loader_Restore_Due());
    }
}
