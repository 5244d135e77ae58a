// The gas-level sensor types the configuration editor fills at start-up, and the status reply's
// level as each type decodes it.
#include "config/cfg_page_init.h"
#include "config/config_implementation.h"
#include "link/config_class.h"
#include "link/engine_test_util.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

const QStringList Type_Names = {"DISABLED", "RESERVE", "AEB 1050", "HANA", "90 - 0 Om", "SOFTWARE",
                                "AEB 806", "0 - 90 Om", "AEB 806 KC KA", "WPGH-1", "ANOTHER"};

TEST(GasLevelTypes, StartUpFillsTheElevenTypesInOrder)
{
    GLS_Types.clear();
    CFG_Page_Init();
    ASSERT_EQ(GLS_Types.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(GLS_Type_Name(i), Type_Names[i]);
        EXPECT_EQ(GLS_Type_Index(Type_Names[i]), i);
    }
    EXPECT_EQ(GLS_Type_Name(11), QStringLiteral("Error"));
    const GLS_Type_Record &hana = GLS_Types[3];
    EXPECT_TRUE(hana.Invert);
    EXPECT_TRUE(hana.Low_Ohm);
    EXPECT_EQ(std::vector<qint32>(hana.Level, hana.Level + 5), (std::vector<qint32>{295, 238, 183, 148, 42}));
    const GLS_Type_Record &software = GLS_Types[5];
    EXPECT_TRUE(software.Invert);
    EXPECT_FALSE(software.Low_Ohm);
    EXPECT_EQ(std::vector<qint32>(software.Level, software.Level + 5), (std::vector<qint32>{850, 680, 510, 340, 170}));
    // The car defaults take the first type.
    EXPECT_EQ(Config_Object.Level_Type, QStringLiteral("DISABLED"));
    // Built again on identification: still the same eleven.
    Identification_Views_Instance().GLS_Types_Build();
    EXPECT_EQ(GLS_Types.size(), 11);
}

TEST(GasLevelTypes, LevelWordOfTheStatusReplyIsTheLevelOfEveryVoltageSensor)
{
    CFG_Page_Init();
    for (const QString &type : Type_Names) {
        if (type == QLatin1String("SOFTWARE"))
            continue;   // counts time, not a voltage
        SCOPED_TRACE(type.toStdString());
        Engine_Reset();
        Config_Object.Inject_Num = 4;
        Config_Object.Level_Type = type;
        Link_Frames.Live_Length = 98;
        Link_Connected = true;
        QByteArray d(98, '\0');
        d[2] = char(0x40);   // byte 4: gas mode
        d[4] = char(0xC0);   // byte 6: engine running, pressure normal
        d[6] = char(512 >> 8);   // bytes 8, 9: the level word
        d[7] = char(512 & 0xFF);
        Reply_Set(35, d);
        DATA_Live_Decode();
        EXPECT_EQ(Live.Live_Level, 512);
        EXPECT_EQ(Live.Live_Level_Full_Scale, 1023);
    }
    Engine_Reset();
}

} // namespace
