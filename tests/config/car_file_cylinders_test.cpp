// A car file's cylinder count on a connected controller: a count the controller's firmware cannot
// take refuses the file, naming the key, unless the controller itself holds that count (its bytes
// of parameter 70 as read); offline the file's count is read as it stands.
#include "config/car_file.h"
#include "config/cfg_page_init.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "support/car_file_line.h"
#include "support/fake_subsystems.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The counts a firmware takes, by its family: the small family (3.xx) 2 to 4 from level 63 and 4
// before, the 5.xx models 4, the byte-order family's other models (6.xx) 4 to 8.
bool Taken(int version, int count)
{
    if (version < 400)
        return count >= (version % 100 >= 63 ? 2 : 4) && count <= 4;
    if (version < 600)
        return count == 4;
    return count >= 4 && count <= 8;
}

class CarFileCylinders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        saved_connected = Link_Connected;
        CFG_Page_Init();
        path = dir.filePath(QStringLiteral("QV000070.cfg"));
    }
    void TearDown() override
    {
        PRM_Free();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Link_Connected = saved_connected;
    }
    // A controller of that firmware identified; `held` its count as parameter 70 brought it
    // (01 nn), 0: the parameter not read.
    static void Controller(const QByteArray &version, int held)
    {
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = FW_Version_From_Text(QString::fromLatin1(version));
        FW_Family_Set(FW_Ident.FW_Version_Number);
        FW_Ident_Switches_Set();
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        if (held > 0) {
            Config_Object.Inject_Num = held;
            Config_Object.Wire_Read.Param[70] = 0x0100 | held;
        }
    }

    QTemporaryDir dir;
    QString path;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
    bool saved_connected = false;
};

} // namespace

TEST_F(CarFileCylinders, ACountTheControllerCannotTakeIsToldUnlessItHoldsThatCount)
{
    const QByteArray levels[] = {"3.62", "3.63", "3.86", "3.87", "5.80", "6.84", "6.87"};
    const int counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
    for (const QByteArray &level : levels) {
        const int version = FW_Version_From_Text(QString::fromLatin1(level));
        for (const int count : counts) {
            // The controller's own count: not read, another one, this one; and offline.
            const int other = count == 4 ? 3 : 4;
            struct Situation
            {
                const char *name;
                bool connected;
                int held;
            } situations[] = {{"count not read", true, 0}, {"holding another count", true, other},
                              {"holding this count", true, count}, {"offline", false, 0}};
            for (const Situation &s : situations) {
                SCOPED_TRACE(testing::Message() << level.constData() << ", " << count << " cylinders, " << s.name);
                Controller(level, s.held);
                if (!s.connected)
                    FW_Ident = FW_Ident_Class{};
                Config_Object.PG_Delay = 7;
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(Line("Program_Name", "QV - KA") + Line("Program_Version", level)
                           + Line("Inject_Num", QByteArray::number(count)) + Line("PG_Delay", "9"));
                file.close();
                Car_File_Read_Options options;
                options.Connected = s.connected;
                Car_File_Data data;
                const Car_File_Result result = CFG_File_Read_All(path, data, options);
                const bool refused = s.connected && !Taken(version, count) && s.held != count;
                if (refused) {
                    EXPECT_EQ(result, Car_File_Result::Damaged);
                    EXPECT_TRUE(Car_File_Error.endsWith(LNG_Text(QStringLiteral("Error_CFG_data_bad"))
                                                        + QStringLiteral(": Inject_Num ") + QString::number(count)))
                        << Car_File_Error.toStdString();
                    EXPECT_EQ(Config_Object.PG_Delay, 7) << "nothing of the file taken";
                } else {
                    EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
                    EXPECT_EQ(Config_Object.PG_Delay, 9);
                    EXPECT_EQ(Config_Object.Inject_Num, count) << "the file's count, as it stands";
                }
            }
        }
    }
}
