// The correction curves sent again and again after a read, with nothing changed on the way.
#include "calibration/fac_curves.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/engine_test_util.h"
#include "link/frame_buffers.h"
#include "link/model_test_util.h"
#include "link/param_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

using namespace engine_test;

namespace {

class FacCurvesResend : public ::testing::Test
{
protected:
    void SetUp() override { Engine_Reset(); }
    void TearDown() override
    {
        Engine_Reset();
        Calibration_Data.FAC_Curve_Table = {};
    }
};

// Eight axis bytes in the order an axis runs: rising, or falling for a temperature. Round 0 and 1
// take the ends of the byte range, later rounds random bytes.
std::array<int, 8> Axis_Bytes(std::mt19937 &random, bool temperature, int round)
{
    std::array<int, 8> b{};
    if (round == 0) {
        for (int i = 0; i < 8; ++i)
            b[size_t(i)] = i == 7 ? 255 : i;
    } else if (round == 1) {
        for (int i = 0; i < 8; ++i)
            b[size_t(i)] = i == 0 ? 0 : 248 + i;
    } else {
        std::vector<int> all(256);
        for (int i = 0; i < 256; ++i)
            all[size_t(i)] = i;
        std::shuffle(all.begin(), all.end(), random);
        std::sort(all.begin(), all.begin() + 8);
        std::copy(all.begin(), all.begin() + 8, b.begin());
    }
    if (temperature)
        std::reverse(b.begin(), b.end());
    return b;
}

// A curve's reply bytes: each point [slope][slope][factor 1.00][axis byte].
QByteArray Curve_Data(const std::array<int, 8> &bytes)
{
    QByteArray data;
    for (const int b : bytes)
        data.append(Bytes({1, 0, 128, b}));
    return data;
}

// Reply 36: every value 0 but the sensor types (the first byte of parameter 180).
void Param_Block_Received(int types)
{
    Param_List_Build();
    QByteArray data(2 * Param_ID_List.Count, '\0');
    data[Param_Reply_Index(180) - 2] = char(types);
    Reply_Set(36, data);
    Reply_Param_Block();
}

int Seed()
{
    const char *text = std::getenv("ORVIX_ROUND_TRIP_SEED");
    return text ? std::atoi(text) : 3232;
}

} // namespace

// Curves read and sent again and again with nothing changed: every send carries the axis bytes the
// controller gave, the same each time, and the held curves stay as read. Every firmware level, the
// sensor types the temperature axes are read with (also one without a table), random bytes and the ends of the byte range.
TEST_F(FacCurvesResend, CurvesSentAgainWithoutAChangeCarryTheAxisBytesRead)
{
    const model_test::Shipped_Temp_Tables tables;
    std::mt19937 random(Seed());
    for (const int version : {365, 375, 385, 386, 387, 584, 585, 586, 687}) {
        for (const int types : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0C, 0x0F}) {
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE(testing::Message() << "firmware " << version << ", sensor types " << types << ", round " << round);
                Engine_Reset();
                ASSERT_TRUE(model_test::Identify_Version(version));
                Param_Block_Received(types);
                std::array<std::array<int, 8>, 6> read{};
                QByteArray tables_1_4;
                for (int c = 1; c <= 4; ++c) {
                    read[size_t(c)] = Axis_Bytes(random, c == 2, round);
                    tables_1_4 += Curve_Data(read[size_t(c)]);
                }
                Reply_Set(199, tables_1_4);
                Reply_Injector_Tables();
                const bool fifth = FW_Level_86();
                if (fifth) {
                    read[5] = Axis_Bytes(random, true, round);
                    Injector_Table_5_Read();
                    QByteArray data = Curve_Data(read[5]);
                    data.append(QByteArray(std::max(0, Link_Frames.Link_Rx_Expected - 3 - int(data.size())), '\0'));
                    Reply_Set(193, data);
                    Reply_Injector_Table_5();
                }
                const auto held = Calibration_Data.FAC_Curve_Table;
                for (int send = 1; send <= 4; ++send) {
                    SCOPED_TRACE(testing::Message() << "send " << send);
                    Write_Len_Injector_Tables();
                    Injector_Tables_Send();
                    // Curves 1..4: points 1..6 (the ends are the program's own).
                    for (int c = 1; c <= 4; ++c)
                        for (int p = 1; p <= 6; ++p)
                            EXPECT_EQ(Link_Frames.Link_Tx_Frame[2 + 32 * (c - 1) + 4 * p + 3], read[size_t(c)][size_t(p)])
                                << "curve " << c << " point " << p;
                    if (fifth) {
                        Write_Len_Injector_Table_5();
                        Injector_Table_5_Send();
                        for (int p = 0; p < 8; ++p)
                            EXPECT_EQ(Link_Frames.Link_Tx_Frame[2 + 4 * p + 3], read[5][size_t(p)]) << "curve 5 point " << p;
                    }
                    for (int c = 1; c <= 5; ++c)
                        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[size_t(c)].Axis, held[size_t(c)].Axis) << "curve " << c;
                }
            }
        }
    }
}
