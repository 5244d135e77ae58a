/*
 * Checks which parameter IDs belong in a controller's list and how that list turns into frames and
 * back. A test usually feeds a made-up identification reply through Identify_Version, which sets
 * the firmware state, then fills the global Param_ID_List by Param_List_Build, Param_Followups or
 * Param_ID_Add. Packing, decoding and Param_Reply_Index all work from that list, so its order is
 * the byte order of the block. Identification therefore has to come before building, and the list
 * has to be in place before a reply is decoded.
 */
#include "model_test_util.h"

#include "link/action_queue.h"
#include "link/wire_format.h"
#include "support/fake_link_window.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// The lists, the configuration object and the action queue are globals, so both ends of a test
// reset them; a queued action or hook left behind would show up in the next test.
class ParamLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model_Reset();
        Action_Queue_Clear();
    }
    void TearDown() override
    {
        Action_Queue_Clear();
        Model_Reset();
    }
};

// Entries are counted from 1: the IDs lie in Ids[1] to Ids[Count], and slot 0 is not read.
std::vector<int> List()
{
    std::vector<int> ids;
    for (int i = 1; i <= Param_ID_List.Count; ++i)
        ids.push_back(Param_ID_List.Ids[i]);
    return std::vector<int>(ids);
}

// n must not exceed ids.size(), or the start iterator would lie before the beginning.
std::vector<int> Tail(const std::vector<int> &ids, size_t n)
{
    return std::vector<int>(ids.end() - std::ptrdiff_t(n), ids.end());
}

// Nothing is cleared here between calls: Param_Followups starts the list anew with the pending ID,
// which is why successive calls below each give a whole list.
std::vector<int> Followups(int id)
{
    CFG_Pending_ID = quint8(id);
    Param_Followups();
    return List();
}

}   // namespace

TEST_F(ParamLists, ExistingIds)
{
    int count = 0;
    for (int id = 0; id <= 255; ++id)
        count += Param_ID_Exists(id);
    EXPECT_EQ(count, 79);
    for (int id : {76, 77, 78, 80, 81, 93, 94, 96, 127, 183})
        EXPECT_FALSE(Param_ID_Exists(id)) << id;
}

TEST_F(ParamLists, BaseListsOfTheFamilies)
{
    struct Case { int version; size_t count; };
    // The version is an integer of hundredths: 387 is sent as "3.87".
    const Case cases[] = {{387, 56}, {587, 58}, {160, 53}, {560, 68}, {887, 58}, {199, 56}};
    for (const Case &c : cases) {
        Identify_Version(c.version);
        Param_List_Build();
        const std::vector<int> ids = List();
        EXPECT_EQ(ids.size(), c.count) << c.version;
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.front(), 95);
        // A new set for each version, since the same ID may stand in the lists of several
        // families.
        QSet<int> seen;
        for (int id : ids) {
            EXPECT_TRUE(Param_ID_Exists(id)) << id;
            EXPECT_FALSE(seen.contains(id)) << c.version << " repeats " << id;
            seen.insert(id);
        }
    }
}

TEST_F(ParamLists, SmallFamilyBelowLevel87AppendsExtras)
{
    Identify_Version(185);
    Param_List_Build();
    const std::vector<int> ids = List();
    EXPECT_EQ(ids.size(), 61u);
    // The extras follow the base list: 53 IDs, as for version 160 above, and these 8 make 61.
    EXPECT_EQ(Tail(ids, 8), (std::vector<int>{174, 175, 176, 128, 177, 178, 179, 180}));
    // 180 is the last of 61 IDs, so its value starts at 2 + 2 * 60 = 122, behind the address and
    // command bytes. TS_Type_Position is one higher than this index.
    EXPECT_EQ(Param_Reply_Index(180), 122);
    EXPECT_EQ(Param_Reply_Index(180), FW_Ident.TS_Type_Position - 1);
}

TEST_F(ParamLists, BigFamilyBelowLevel87AppendsExtras)
{
    Identify_Version(585);
    Param_List_Build();
    const std::vector<int> ids = List();
    EXPECT_EQ(ids.size(), 75u);
    // Here 68 base IDs, as for version 560, and 7 extras make 75, which puts 180 at 2 + 2 * 74 =
    // 150.
    EXPECT_EQ(Tail(ids, 7), (std::vector<int>{174, 175, 176, 177, 178, 179, 180}));
    EXPECT_EQ(Param_Reply_Index(180), 150);
    EXPECT_EQ(Param_Reply_Index(180), FW_Ident.TS_Type_Position - 1);
}

TEST_F(ParamLists, Level87PositionsOfSensorTypes)
{
    Identify_Version(587);
    Param_List_Build();
    // 180 is no longer last here: (112 - 2) / 2 = 55 IDs stand before it, in a list of 58.
    EXPECT_EQ(Param_Reply_Index(180), 112);
    EXPECT_EQ(Param_Reply_Index(180), FW_Ident.TS_Type_Position - 1);
    Identify_Version(387);
    Param_List_Build();
    EXPECT_EQ(Param_Reply_Index(180), 108);
    EXPECT_EQ(Param_Reply_Index(180), FW_Ident.TS_Type_Position - 1);
    // An ID that is not in the list gives -1, not a position.
    EXPECT_EQ(Param_Reply_Index(99), -1);
}

TEST_F(ParamLists, DateGateLeavesOutDicVacuum)
{
    Identify_Version(580, "2016.11.15");
    Param_List_Build();
    std::vector<int> ids = List();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 178), 0);
    // The limit is inclusive: firmware of 2016.11.16 itself already has 178.
    Identify_Version(580, "2016.11.16");
    Param_List_Build();
    ids = List();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 178), 1);
}

TEST_F(ParamLists, UnknownFamiliesHaveNoList)
{
    for (int version : {450, 555, 0, 130}) {
        Identify_Version(version);
        Param_List_Build();
        EXPECT_EQ(Param_ID_List.Count, 0) << version;
    }
}

TEST_F(ParamLists, FollowUps)
{
    Identify_Version(585, "2017.01.01");
    // The closing 95 is added without a check for duplicates, so a pending 95 appears twice.
    EXPECT_EQ(Followups(95), (std::vector<int>{95, 95}));
    EXPECT_EQ(Followups(66), (std::vector<int>{66, 68, 95}));
    EXPECT_EQ(Followups(70), (std::vector<int>{70, 71, 72, 73, 74, 157, 172, 95}));
    EXPECT_EQ(Followups(92),
              (std::vector<int>{92, 85, 82, 89, 138, 139, 140, 141, 142, 143, 144, 145, 150, 151, 174, 153, 95}));
    EXPECT_EQ(Followups(128), (std::vector<int>{128, 159, 85, 86, 92, 174, 95}));
    EXPECT_EQ(Followups(174), (std::vector<int>{174, 92, 175, 176, 178, 95}));
    EXPECT_EQ(Followups(181), (std::vector<int>{181, 182, 180, 87, 95}));
    EXPECT_EQ(Followups(65), (std::vector<int>{65, 95}));
    EXPECT_EQ(Followups(159), (std::vector<int>{159, 92, 134, 135, 95}));
    // Both hooks answer true from here to the end of the test: 65 gains 156, and 159 gains 67 and
    // 166 in the middle of its list, before 134.
    ON_CALL(Fake_Link_Window().Config_Page_Readers, TVapGP_Label_Enabled).WillByDefault([] { return true; });
    ON_CALL(Fake_Link_Window().Config_Page_Readers, Idle_RPM_Box_Enabled).WillByDefault([] { return true; });
    EXPECT_EQ(Followups(65), (std::vector<int>{65, 156, 95}));
    EXPECT_EQ(Followups(159), (std::vector<int>{159, 92, 67, 166, 134, 135, 95}));

    // The older version gets shorter chains: 92 loses 174 and 153, 174 loses 175, 176 and 178, and
    // 128 loses 159.
    Identify_Version(363);
    EXPECT_EQ(Followups(79), (std::vector<int>{79, 95}));
    EXPECT_EQ(Followups(92),
              (std::vector<int>{92, 85, 82, 89, 138, 139, 140, 141, 142, 143, 144, 145, 150, 151, 95}));
    EXPECT_EQ(Followups(174), (std::vector<int>{174, 92, 95}));
    EXPECT_EQ(Followups(128), (std::vector<int>{128, 85, 86, 92, 174, 95}));
}

TEST_F(ParamLists, FollowUpsOf169QueueTheInjectorTable)
{
    EXPECT_EQ(Followups(169), (std::vector<int>{169, 159, 86, 169, 95}));
    EXPECT_EQ(Action_Queue_Take(), 13);
    // An empty queue gives 0, so 13 was the only action queued.
    EXPECT_EQ(Action_Queue_Take(), 0);
}

TEST_F(ParamLists, PackWritesTriplesFromByte2)
{
    Identify_Version(585);
    Config_Object.PG_Time = 0;
    Config_Object.Car_ID = 0x1234;
    Param_ID_List.Count = 0;
    Param_ID_Add(82);
    Param_ID_Add(95);
    quint8 frame[16];
    // The filler makes bytes the packer did not write recognisable.
    std::fill(std::begin(frame), std::end(frame), quint8(0xEE));
    // The result counts only the triples, 2 * 3 = 6, without the two leading bytes.
    EXPECT_EQ(Param_Block_Pack(frame, int(sizeof frame)), 6);
    quint8 b1 = 0, b2 = 0;
    Param_Encode_Bytes(82, b1, b2);
    EXPECT_EQ(frame[2], 82);
    EXPECT_EQ(frame[3], 128);   // PG_Time 0 goes out as 128
    EXPECT_EQ(frame[4], b2);
    EXPECT_EQ(frame[5], 95);
    EXPECT_EQ(frame[6], 0x12);
    EXPECT_EQ(frame[7], 0x34);
    // Bytes 0 and 8, on either side of the triples, are left to the caller.
    EXPECT_EQ(frame[0], 0xEE);
    EXPECT_EQ(frame[8], 0xEE);

    // The triples and the sum byte must fit.
    EXPECT_EQ(Param_Block_Pack(frame, 8), -1);
    EXPECT_EQ(frame[2], 82);
    // 9 is the smallest size that fits: 2 leading bytes, 6 of triples and 1 for the sum.
    EXPECT_EQ(Param_Block_Pack(frame, 9), 6);
    Param_ID_List.Count = 0;
    // An empty list is no failure: it gives 0, while too little room gives -1.
    EXPECT_EQ(Param_Block_Pack(frame, 3), 0);

    // The longest list fits the 256-byte frame.
    Identify_Version(585);
    Param_List_Build();
    quint8 big[256];
    // 75 IDs * 3 bytes = 225; with the leading bytes and the sum that is 228 of 256.
    EXPECT_EQ(Param_Block_Pack(big, 256), 225);
}

TEST_F(ParamLists, AddStopsAtTheCapacity)
{
    Param_ID_List.Count = 0;
    // Repeats are accepted, so one ID is enough to fill the list; the last 20 calls add nothing.
    for (int i = 0; i < 120; ++i)
        Param_ID_Add(95);
    EXPECT_EQ(Param_ID_List.Count, 100);
}

TEST_F(ParamLists, BlockReplyNeedsTwoBytesPerId)
{
    Identify_Version(385);
    Param_ID_List.Count = 0;
    Param_ID_Add(72);
    Param_ID_Add(89);
    // Start values unlike those in the reply, to show that a refused block changes neither field.
    Config_Object.Inject_Start = 1;
    Config_Object.Petrol_Filter = 2;
    // Address, command, two bytes per parameter, sum: a block one byte short would put its sum
    // byte into the last parameter.
    quint8 reply[] = {0x1A, 36, 0x0B, 0xB8, 0x04, 0xB0, 0x00};
    reply[6] = Link_Sum(reply, 6);
    EXPECT_FALSE(Param_Block_Decode(reply, 5));
    EXPECT_FALSE(Param_Block_Decode(reply, 6)) << "one byte short";
    EXPECT_FALSE(Param_Block_Decode(nullptr, 7));
    EXPECT_EQ(Config_Object.Inject_Start, 1);
    EXPECT_EQ(Config_Object.Petrol_Filter, 2);
    EXPECT_TRUE(Param_Block_Decode(reply, 7));
    // Values come high byte first: 0x0BB8 = 3000 and 0x04B0 = 1200.
    EXPECT_EQ(Config_Object.Inject_Start, 3000);
    EXPECT_EQ(Config_Object.Petrol_Filter, 1200);
}

TEST_F(ParamLists, BlockReplyTakesSensorTypesFirst)
{
    Temp_Tables tables;
    // The two tables differ so that the result tells which one was read: entry 100 is 1400 in type
    // 0 and 900 in type 2.
    tables.Write_Linear(0, 1500);
    tables.Write_Linear(2, 1000);
    Identify_Version(385);
    Param_List_Build();
    // A reply whose every value is the raw reading 100, except the sensor types.
    QByteArray reply(2 + 2 * Param_ID_List.Count + 1, '\0');
    // Offset 3 + 2 * i is the low byte of value i; the high bytes stay 0.
    for (int i = 0; i < Param_ID_List.Count; ++i)
        reply[3 + 2 * i] = char(100);
    const int pos = Param_Reply_Index(180);
    reply[pos] = char(2 << 2);   // vaporizer sensor: type 2
    reply[pos + 1] = 0;
    ASSERT_TRUE(Param_Block_Decode(reinterpret_cast<const quint8 *>(reply.constData()), int(reply.size())));
    EXPECT_EQ(Config_Object.TS_Type, 2 << 2);
    // 900 tenths of a degree give 90; read through the type-0 table, the same reading would give
    // 140.
    EXPECT_EQ(Config_Object.PG_Temper, 90);   // 65 comes before 180 but reads the type-2 table
}
