// The configuration restore after a firmware load: which file is read, what the new firmware's
// defaults change, and that nothing is sent when no file can be read.
#include "service/loader_restore.h"

#include "config/car_file.h"
#include "config/car_files_ui.h"
#include "core/globals.h"
#include "core/msg.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/engine_test_util.h"
#include "link/ident.h"
#include "service/loader_exchange.h"
#include "service/service_implementation_class.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class LoaderRestore : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString old_config_dir;

    void SetUp() override
    {
        engine_test::Engine_Reset();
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

} // namespace
