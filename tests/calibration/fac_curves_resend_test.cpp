// The correction curves sent after a read: again and again with nothing changed on the way, and
// after an edit of one curve.
#include "calibration/fac_curves.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/engine_test_util.h"
#include "link/frame_buffers.h"
#include "link/model_test_util.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "support/firmware_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

class FacCurvesResend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine_Reset();
        FAC_Diagram = FAC_Diagram_State_Class{};
        FAC_Geometry_Init(440, 320);
        MAP_Sensor_Scale = 0.8479;
    }
    void TearDown() override
    {
        Engine_Reset();
        Calibration_Data.FAC_Curve_Table = {};
        FAC_Diagram = FAC_Diagram_State_Class{};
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
                    // Curves 1..4: every point, the ends too (their axis values are the program's
                    // own, their bytes the controller's).
                    for (int c = 1; c <= 4; ++c)
                        for (int p = 0; p <= 7; ++p)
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

namespace {

// One curve as a controller holds it: per point its factor byte and its axis byte.
struct Curve_Bytes
{
    std::array<int, 8> Factor{}, Axis{};
};

// The slope word of point i of a curve from its factor and axis bytes: 128 at the first point and
// across a flat axis, else the factor bytes' rise over the axis bytes' run times 128 (temperature
// axes run down their bytes), held inside 16 bits.
int Slope(int c, const Curve_Bytes &b, int i)
{
    if (i == 0)
        return 128;
    const int run = (c == 2 || c == 5) ? b.Axis[size_t(i - 1)] - b.Axis[size_t(i)] : b.Axis[size_t(i)] - b.Axis[size_t(i - 1)];
    if (run == 0)
        return 128;
    const double v = std::trunc(double(std::abs(b.Factor[size_t(i)] - b.Factor[size_t(i - 1)])) / run * 128.0);
    return v < 0 ? 0 : v >= 65535.0 ? 65535 : int(v);
}

// A curve's 32 bytes as a controller keeps them: per point the slope word (in the family's order),
// the factor byte and the axis byte. The slopes are those the points give, as a controller that
// computed them holds them, so that every byte of a curve sent back can be compared.
QByteArray Block_Of(int c, const Curve_Bytes &b, bool low_first)
{
    QByteArray data;
    for (int i = 0; i < 8; ++i) {
        const int s = Slope(c, b, i);
        data.append(char(low_first ? s & 0xFF : s >> 8));
        data.append(char(low_first ? s >> 8 : s & 0xFF));
        data.append(char(b.Factor[size_t(i)]));
        data.append(char(b.Axis[size_t(i)]));
    }
    return data;
}

// The axis value byte n of curve c reads as (the sensor's table in force for a temperature).
std::optional<std::int32_t> Axis_Read_As(int c, int n)
{
    switch (c) {
    case 1:
    case 4: return DATA_MAP_From_Raw(4 * n);
    case 3: return DATA_Raw10_Double(4 * n);
    default:
        if (!DATA_Temp_Table_Exists(c == 2 ? 1 : 2))
            return std::nullopt;
        return DATA_Temp_From_Table(c == 2 ? 1 : 2, 4 * n);
    }
}

// The points an edit of point p of curve c may move: an interior point alone; the last point, or the
// first with the supports shown or a point marked, the range from the pivot to it; the first point
// otherwise moves the whole curve.
std::array<bool, 8> Points_An_Edit_Moves(int c, int p)
{
    std::array<bool, 8> moved{};
    if (p >= 1 && p <= 6) {
        moved[size_t(p)] = true;
    } else if (p == 7 || FAC_Diagram.Support_Shown || FAC_Diagram.Marked_Point[size_t(c)] != 0) {
        const int pivot = FAC_Shown_Support(c) >= 0 ? FAC_Shown_Support(c) : FAC_Diagram.Marked_Point[size_t(c)];
        for (int i = std::min(pivot, p); i <= std::max(pivot, p); ++i)
            moved[size_t(i)] = true;
    } else {
        moved.fill(true);
    }
    return moved;
}

std::string Hex(const QByteArray &bytes) { return bytes.toHex(' ').toStdString(); }

bool Same_Curves(const std::array<FAC_Curve_Record, 6> &a, const std::array<FAC_Curve_Record, 6> &b)
{
    for (size_t c = 0; c < a.size(); ++c)
        if (a[c].Axis != b[c].Axis || a[c].Correction != b[c].Correction)
            return false;
    return true;
}

} // namespace

// Every firmware level class whose curves the program reads: curves of random factor and axis bytes
// (the first and last axis bytes of curves 1-4 anywhere in the byte, at 00 and FF in some rounds),
// read, then one edit on each curve in turn (a key on a random point, a drag of a random point, a
// Clear and a Default of the curves shown), and the curves sent: every byte of every curve goes out
// as read but those of the points the edit moved, whose factor bytes carry the factors now held and
// whose axis bytes read as the axis values now held, and the slope words the points give. A curve the
// edit did not reach is sent and held as read, its ends too. Before, every write sent the ends of
// curves 1-4 as the program's own axis ends (curve 2's CA / 0A went out as E9 / 10).
TEST_F(FacCurvesResend, AnEditSendsEveryByteOfEveryCurveAsReadButThePointsItMoved)
{
    const model_test::Shipped_Temp_Tables tables;
    std::mt19937 random(Seed());
    auto in = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char *edit_names[] = {"key", "drag", "Clear", "Default"};
    int classes_walked = 0;
    for (const int version : firmware_levels::Versions()) {
        Engine_Reset();
        ASSERT_TRUE(model_test::Identify_Version(version)) << version;
        if (!FW_Ident.FW_Diagram_Flag)
            continue; // no curves read nor sent
        ++classes_walked;
        const bool fifth = FW_Level_86(), low_first = FW_Ident.FW_Byte_Order_Flag;
        const int curves = fifth ? 5 : 4;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << "firmware " << version << ", round " << round);
            const int types = in(0, 15);
            Param_Block_Received(types);
            // What the default curves are laid out from, and the program's own curves before the read.
            Config_Object.Pressure_1_Bar = 1316;
            Config_Object.Supp_DiffPress = 100;
            Config_Object.Supp_TempGas = 40;
            Config_Object.Supp_Power = 1400;
            Config_Object.Supp_TempVap = 70;
            FAC_Curves_Factory();
            std::array<Curve_Bytes, 6> read{};
            for (int c = 1; c <= curves; ++c) {
                const std::array<int, 8> axis = Axis_Bytes(random, c == 2 || c == 5, round + 2);
                read[size_t(c)].Axis = axis;
                for (int i = 0; i < 8; ++i)
                    read[size_t(c)].Factor[size_t(i)] = in(0, 255);
                if (c <= 4) {
                    // The ends anywhere, at the ends of the byte in some rounds.
                    read[size_t(c)].Axis[0] = round == 0 ? 0 : round == 1 ? 255 : in(0, 255);
                    read[size_t(c)].Axis[7] = round == 0 ? 255 : round == 1 ? 0 : in(0, 255);
                }
            }
            QByteArray reply;
            for (int c = 1; c <= 4; ++c)
                reply += Block_Of(c, read[size_t(c)], low_first);
            Injector_Tables_Read();
            Reply_Set(199, reply);
            Reply_Injector_Tables();
            QByteArray reply_5;
            if (fifth) {
                Injector_Table_5_Read();
                reply_5 = Block_Of(5, read[5], low_first);
                while (reply_5.size() < Link_Frames.Link_Rx_Expected - 3)
                    reply_5.append(char(in(0, 255)));
                Reply_Set(193, reply_5);
                Reply_Injector_Table_5();
            }
            const auto as_read = Calibration_Data.FAC_Curve_Table;
            for (int e = 1; e <= curves; ++e) {
                for (int kind = 0; kind < 4; ++kind) {
                    SCOPED_TRACE(testing::Message() << "curve " << e << ", " << edit_names[kind]);
                    Calibration_Data.FAC_Curve_Table = as_read;
                    FAC_Diagram.Support_Shown = in(0, 1) == 1;
                    FAC_Diagram.Current_Curve = e;
                    std::array<std::array<bool, 8>, 6> may_move{};
                    std::string edit;
                    if (kind <= 1) {
                        // Tries until the edit moves something (a key at 00 or FF, a drag out of the
                        // plot or past a neighbour moves nothing).
                        for (int attempt = 0; attempt < 50 && Same_Curves(Calibration_Data.FAC_Curve_Table, as_read); ++attempt) {
                            int p = in(0, 7);
                            if (p == FAC_Shown_Support(e))
                                continue;
                            std::ostringstream what;
                            if (kind == 0) {
                                const std::uint16_t key = std::uint16_t(in(37, 40));
                                FAC_Diagram.Selected_Point = p;
                                FAC_Key_Move(key);
                                what << "key " << key << " on point " << p;
                            } else {
                                const std::int32_t d_axis = p == 0 || p == 7 ? 0 : in(-2, 2) * FAC_Curve_Infos[size_t(e)].Step / 2;
                                const std::int32_t d_factor = in(-30, 30) * 100;
                                FAC_Point_Move(e, p, d_axis, d_factor);
                                what << "point " << p << " dragged by " << d_axis << ", " << d_factor;
                            }
                            edit = what.str();
                            may_move[size_t(e)] = Points_An_Edit_Moves(e, p);
                        }
                        ASSERT_FALSE(Same_Curves(Calibration_Data.FAC_Curve_Table, as_read)) << "no edit moved curve " << e;
                    } else {
                        // The curves shown: the edited one and others at random.
                        for (int c = 1; c <= 5; ++c)
                            FAC_Diagram.Shown[size_t(c)] = c == e || in(0, 2) == 0;
                        if (kind == 2)
                            FAC_Curves_Neutral_Shown();
                        else
                            FAC_Support_From_Config();
                        for (int c = 1; c <= 5; ++c)
                            if (FAC_Diagram.Shown[size_t(c)])
                                may_move[size_t(c)].fill(true);
                    }
                    SCOPED_TRACE(edit);
                    Write_Len_Injector_Tables();
                    Injector_Tables_Send();
                    const QByteArray sent(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame) + 2, 128);
                    QByteArray sent_5;
                    if (fifth) {
                        Write_Len_Injector_Table_5();
                        Injector_Table_5_Send();
                        // The frame's data (it may carry fewer bytes than the reply).
                        sent_5 = QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame) + 2,
                                            std::min(int(reply_5.size()), Link_Frames.Link_Tx_Length - 3));
                    }
                    // What is to go out: the bytes read, the moved points' as they now stand.
                    QByteArray want = reply, want_5 = reply_5;
                    for (int c = 1; c <= curves; ++c) {
                        const QByteArray &got = c == 5 ? sent_5 : sent;
                        const int at = c == 5 ? 0 : 32 * (c - 1);
                        Curve_Bytes b = read[size_t(c)];
                        const FAC_Curve_Record &held = Calibration_Data.FAC_Curve_Table[size_t(c)];
                        const FAC_Curve_Record &was = as_read[size_t(c)];
                        for (int i = 0; i < 8; ++i) {
                            if (!may_move[size_t(c)][size_t(i)]) {
                                EXPECT_EQ(held.Axis[size_t(i)], was.Axis[size_t(i)]) << "curve " << c << " point " << i << " held";
                                EXPECT_EQ(held.Correction[size_t(i)], was.Correction[size_t(i)]) << "curve " << c << " point " << i << " held";
                                continue;
                            }
                            b.Factor[size_t(i)] = DATA_Factor_To_Raw(held.Correction[size_t(i)]);
                            if (held.Axis[size_t(i)] != was.Axis[size_t(i)] && kind != 3) {
                                // A moved axis value goes out as a byte that reads as it (as 0 where
                                // no table reads the sensor).
                                const int n = quint8(got[at + 4 * i + 3]);
                                const std::optional<std::int32_t> reads = Axis_Read_As(c, n);
                                EXPECT_EQ(reads.value_or(held.Axis[size_t(i)]), held.Axis[size_t(i)])
                                    << "curve " << c << " point " << i << " sent as " << n;
                                if (!reads) {
                                    EXPECT_EQ(n, 0) << "a temperature moved without its sensor's table";
                                }
                                b.Axis[size_t(i)] = n;
                            }
                            if (kind == 3)
                                b.Axis[size_t(i)] = quint8(got[at + 4 * i + 3]); // the default curve's own axis
                        }
                        const QByteArray block = Block_Of(c, b, low_first);
                        (c == 5 ? want_5 : want).replace(at, 32, block);
                    }
                    EXPECT_EQ(Hex(sent), Hex(want)) << "curves 1-4, read " << Hex(reply);
                    if (fifth) {
                        EXPECT_EQ(Hex(sent_5), Hex(want_5.left(sent_5.size()))) << "command 192, read " << Hex(reply_5);
                    }
                }
            }
        }
    }
    int with_curves = 0;
    for (const int version : firmware_levels::Versions()) {
        ASSERT_TRUE(model_test::Identify_Version(version));
        with_curves += FW_Ident.FW_Diagram_Flag;
    }
    EXPECT_EQ(classes_walked, with_curves);
    EXPECT_GT(classes_walked, 4);
}
