/*
 * Checks the frame builders byte by byte: each test puts the shared link, calibration,
 * configuration and firmware globals into a chosen state, calls a builder and compares the
 * transmit buffer with literal hex. A block write takes two steps, a length word that stores
 * Link_Next_Length and then the builder that uses it, so setups call the length word last, once
 * the firmware, cylinder count or offsets it depends on are in place. Values that come from
 * windows or hooks are supplied by fakes. Requests, length words and writes run from case tables,
 * while side effects and rounding have tests of their own.
 */
#include "link/frames.h"
#include "support/fake_subsystems.h"

#include "support/fake_config_editor.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "link/live_data.h"
#include "support/fake_link_window.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"
#include "link/decoders.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The frame as built: Link_Tx_Length bytes of the transmit buffer, in hex.
std::string tx_hex()
{
    // The length comes from Link_Tx_Length, not from the buffer's size, so a builder that leaves
    // the length of an earlier, longer frame in place fails the comparison through the extra
    // bytes.
    return QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame), Link_Frames.Link_Tx_Length).toHex().toStdString();
}

// Appends the 8-bit sum to a frame given in hex.
std::string with_sum(const std::string &hex)
{
    // The sum is worked out here without Link_Sum, so a mistake in the builders' own sum cannot
    // cancel out in the expected text. Example: "1a232323" adds up to 0x83 and comes back as
    // "1a23232383".
    QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    bytes.append(char(sum));
    return bytes.toHex().toStdString();
}

// Everything a builder reads, back to a known state: the application address in the last sent
// frame, a small-family controller without a version, an empty configuration and no hooks.
void reset_link_state()
{
    // The order matters: the fresh object comes first, because assigning it after the fill would
    // wipe out the 0xAA bytes and the address set below. With the fill in place, a position that a
    // builder forgets to write shows up as "aa" in the hex.
    Link_Frames = Link_Frames_Class{};
    std::memset(Link_Frames.Link_Tx_Frame, 0xAA, sizeof Link_Frames.Link_Tx_Frame); // stale bytes must never go out
    Link_Frames.Link_Sent_Frame[0] = Link_Address_App;
    Calibration_Data.RPM_Table_Total = Calibration_Data.RPM_Table_Offset = 0;
    // These are the data sizes of the replies named by command number. The read builders add three
    // bytes for address, command and sum, so 130 here becomes the 133 expected for command 36
    // (0x24), and 56 becomes 59 for command 37.
    Link_Frames.Reply_Length_36 = 130;
    Link_Frames.Reply_Length_37 = 56;
    Link_Frames.Reply_Length_39 = 32;
    Link_Frames.Reply_Length_43 = 8;
    Link_Frames.Reply_Length_62 = 20;
    Link_Frames.Reply_Length_64 = 40;
    Calibration_Data.CLB_Points = CLB_Points_Class{};
    // -1 means that no calibration point is selected. 0 would not do, since the index counts from
    // 0 and would mark the first point in the frame.
    Calibration_Data.CLB_Point_Selected = -1;
    for (auto &curve : Calibration_Data.FAC_Curve_Table)
        curve = FAC_Curve_Record{};
    // Inject_Factors is used from index 1 to 8, one entry per cylinder.
    for (int i = 1; i <= 8; ++i)
        Calibration_Data.Inject_Factors[i] = 128;
    Config_Editor_Data.GPG_PET_RPM_Table = GPG_PET_RPM_Table_Class{};
    Calibration_Data.IC_Forced_Gas = false;
    Calibration_Data.ACB_Measure_Armed = false;
    Calibration_Data.ADJ_Active = false;
    Calibration_Data.ADJ_Stand = {};
    Diagnostics_Data.Inject_Detect_Flag = false;
    Fakes_Reset();
    Live_Data_Reset();
    Timer_Transmit = nullptr;
    Config_Object = Config_Class{};
    FW_Ident = FW_Ident_Class{};
    Settings.Delay_Answer = 60;
}

// Sets the three identity fields together so that they agree. Versions from 400 up belong to the
// byte-order family and lower ones to the small family; the last two digits are the level named in
// the case tables, so 386 and 586 are both level 86 but of different families.
void set_firmware(int version)
{
    FW_Ident.FW_Version_Number = version;
    FW_Ident.FW_Byte_Order_Flag = version >= 400;
    FW_Ident.FW_Small_Family_Flag = !FW_Ident.FW_Byte_Order_Flag;
}

// Resets before and after each test, because the builders work on globals that outlive a test: a
// firmware version or fake left behind would change the frames of whichever test runs next.
class FramesTest : public ::testing::Test
{
protected:
    void SetUp() override { reset_link_state(); }
    void TearDown() override { reset_link_state(); }
};

// ---- The sum and the frame finish -------------------------------------------------------------------

TEST_F(FramesTest, SumIsTheEightBitSumOfEveryByteBeforeIt)
{
    // 0x1A + 3 x 0x23 = 0x83. (A worked example once gave 0x89 here; the rule is what the
    // controller checks, and the rule gives 0x83.)
    const quint8 status_read[] = {0x1A, 0x23, 0x23, 0x23};
    // The count leaves out the sum byte itself: four bytes go in, and the result becomes the fifth
    // byte of the frame.
    EXPECT_EQ(Link_Sum(status_read, 4), 0x83);
    Status_Read_Request();
    EXPECT_EQ(tx_hex(), "1a23232383");

    // 0xFF + 0xFF + 0x03 = 0x201, and the carry above eight bits is dropped, which leaves 0x01.
    const quint8 wraps[] = {0xFF, 0xFF, 0x03};
    EXPECT_EQ(Link_Sum(wraps, 3), 0x01);
}

TEST_F(FramesTest, FinishStopsTheScriptAndArmsTheTransmitTimerWithTheReplyDelay)
{
    // The interval starts at 300 and the setting is 25, which also differs from the 60 given by
    // the reset, so the value read back at the end can only have come from Delay_Answer.
    QTimer timer;
    timer.setInterval(300);
    Timer_Transmit = &timer;
    Settings.Delay_Answer = 25;
    Hello_Send();
    EXPECT_TRUE(Link_Frames.Script_Stop_Flag);
    EXPECT_TRUE(Link_Frames.Link_Frame_Ready);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 25);
    // The timer is a local object and is destroyed before TearDown runs, so the global pointer is
    // cleared here and does not dangle in between.
    Timer_Transmit = nullptr;
}

TEST_F(FramesTest, RequestsTakeTheirAddressFromTheLastSentFrame)
{
    // The loader address replaces the application address that the reset put there. The parameter
    // read picks it up as 0xF1, while the wake frame keeps its own 0x17 and the identify frame its
    // own 0x1A.
    Link_Frames.Link_Sent_Frame[0] = Link_Address_Loader;
    Param_Block_Read();
    EXPECT_EQ(tx_hex(), with_sum("f1242424"));
    // The wake and identify frames name their address themselves.
    Hello_Send();
    EXPECT_EQ(tx_hex(), with_sum("17212121"));
    Identify_Send();
    EXPECT_EQ(tx_hex(), with_sum("1a212121"));
}

TEST_F(FramesTest, ReadAfterABlockWriteIsFiveBytesLong)
{
    // Makes the previous frame an 87-byte block. If the following read did not set the length back
    // to 5, it would go out with 82 leftover bytes behind its sum.
    Link_Frames.Link_Next_Length = 87;
    Link_Block_Begin(51);
    Link_Frame_Finish();
    ASSERT_EQ(Link_Frames.Link_Tx_Length, 87);
    Injector_Table_Read();
    EXPECT_EQ(Link_Frames.Link_Tx_Length, 5);
    EXPECT_EQ(tx_hex(), with_sum("1a252525"));
}

// ---- Reads: bytes and expected reply lengths ------------------------------------------------------------

struct Read_Case
{
    const char *name;
    // The setup is stored as a function and run inside the test body. The case tables are built
    // before any test starts, so state set at that time would be wiped by the fixture's reset.
    std::function<void()> setup;
    std::function<void()> build;
    const char *frame; // without the sum
    int expected;
};

class ReadFrames : public FramesTest, public ::testing::WithParamInterface<Read_Case>
{
};

TEST_P(ReadFrames, BuildsTheRequestAndSetsTheReplyLength)
{
    // Both steps run after SetUp has cleared the globals. A case without preparation holds
    // nullptr, and calling an empty std::function would throw, hence the check.
    const Read_Case &c = GetParam();
    if (c.setup)
        c.setup();
    c.build();
    EXPECT_EQ(tx_hex(), with_sum(c.frame));
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, c.expected);
    EXPECT_TRUE(Link_Frames.Link_Frame_Ready);
}

// The expected length is the data plus three bytes for address, command and sum. The identify
// reply's byte 2 gives 45 + 3 = 48, while 254 + 3 = 257 is held at 255. A table chunk asks for at
// most 64 bytes: with 200 in total, offset 64 leaves 136 and asks for 0x40, and offset 192 leaves
// 8 and asks for 0x08. The service timer reply grows from 9 to 10 with the service block and to 11
// in the byte-order family, matching the frames written by Service_Timer_Send.
const Read_Case read_cases[] = {
    {"Wake", nullptr, Hello_Send, "17212121", 4},
    {"Identify", nullptr, Identify_Send, "1a212121", 5},
    {"IdentBlockFromTheIdentifyReply", [] { Link_Frames.Link_Rx_Frame[2] = 45; }, Ident_Block_Read, "1a303030", 48},
    {"IdentBlockLengthStopsAt255", [] { Link_Frames.Link_Rx_Frame[2] = 254; }, Ident_Block_Read, "1a303030", 255},
    {"Status", [] { Link_Frames.Live_Length = 99; }, Status_Read_Request, "1a232323", 102},
    {"ParamBlock", nullptr, Param_Block_Read, "1a242424", 133},
    {"InjectorTable", nullptr, Injector_Table_Read, "1a252525", 59},
    {"ErrorMemoryClear", nullptr, Error_Memory_Clear_Read, "1a262626", 3},
    {"Table39", nullptr, Table_39_Read, "1a272727", 35},
    {"Table40", nullptr, Table_40_Read, "1a282828", 35},
    {"Table41", nullptr, Table_41_Read, "1a292929", 35},
    {"Table42", nullptr, Table_42_Read, "1a2a2a2a", 35},
    {"WorkModeTableInGas", [] { Live.Live_Work_Mode = uint8_t(4); }, Table_Work_Mode_Read, "1a272727", 35},
    {"WorkModeTableInPetrol", [] { Live.Live_Work_Mode = uint8_t(1); }, Table_Work_Mode_Read, "1a282828", 35},
    {"CylinderData", nullptr, Cylinder_Data_Read, "1a2b2b2b", 11},
    {"CarIdAsksForEight", nullptr, Car_ID_Read, "1a2c0808", 11},
    {"RpmTableSize", nullptr, RPM_Table_Size_Read, "1a2f2f2f", 5},
    {"RpmChunkFull", [] { Calibration_Data.RPM_Table_Total = 200; Calibration_Data.RPM_Table_Offset = 64; }, RPM_Table_Chunk_Read, "1a374040", 67},
    {"RpmChunkRest", [] { Calibration_Data.RPM_Table_Total = 200; Calibration_Data.RPM_Table_Offset = 192; }, RPM_Table_Chunk_Read, "1a370808", 11},
    {"PasswordOwner", nullptr, Password_Owner_Read, "1a394040", 67},
    {"ServiceTimerPlain", nullptr, Service_Timer_Read, "1a3b3b3b", 9},
    {"ServiceTimerWithBlock", [] { ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; }); },
     Service_Timer_Read, "1a3b3b3b", 10},
    {"ServiceTimerWithBlockBigFamily",
     [] {
         // The version decides the extra byte: the same block availability gives 10 bytes without
         // it and 11 with 582.
         set_firmware(582);
         ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
     },
     Service_Timer_Read, "1a3b3b3b", 11},
    {"Curve5BelowLevel86", [] { set_firmware(375); }, Injector_Table_5_Read, "1ac1c1c1", 27},
    {"Curve5Level86", [] { set_firmware(386); }, Injector_Table_5_Read, "1ac1c1c1", 59},
    {"Curve5Level87", [] { set_firmware(587); }, Injector_Table_5_Read, "1ac1c1c1", 67},
    {"AdjustmentSample", nullptr, ADJ_Sample_Read, "1ac2c2c2", 13},
    {"MemoryBlock", [] { Link_Frames.Memory_Count = 16; }, Memory_Block_Read, "1ac50010", 19},
    {"CorrectionCurves", nullptr, Injector_Tables_Read, "1ac7c7c7", 131},
    {"TroubleCodeSettings", nullptr, OBD_Err_Settings_Read, "1acacaca", 67},
    {"TroubleCodeCounter", nullptr, OBD_Err_Counter_Read, "1acbcbcb", 7},
    {"MapTemper204", nullptr, MAP_Temper_Read_204, "1acccccc", 67},
    {"MapTemper205", nullptr, MAP_Temper_Read_205, "1acdcdcd", 67},
};

// The case name becomes part of the test name, so it has to be unique within its table and made of
// letters and digits; GoogleTest rejects spaces and repeated names.
INSTANTIATE_TEST_SUITE_P(Frames, ReadFrames, ::testing::ValuesIn(read_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Length words ----------------------------------------------------------------------------------------

struct Length_Case
{
    const char *name;
    std::function<void()> setup;
    std::function<void()> word;
    int length;
};

class LengthWords : public FramesTest, public ::testing::WithParamInterface<Length_Case>
{
};

TEST_P(LengthWords, SetTheNextBlockLength)
{
    const Length_Case &c = GetParam();
    if (c.setup)
        c.setup();
    // A marker for the length of the frame in progress. The length word may change only the length
    // of the next block, because the five-byte announcement still has to be sent in between.
    Link_Frames.Link_Tx_Length = 5;
    c.word();
    EXPECT_EQ(Link_Frames.Link_Next_Length, c.length);
    EXPECT_FALSE(Link_Frames.Link_Frame_Ready); // a length word builds nothing
    EXPECT_EQ(Link_Frames.Link_Tx_Length, 5);
}

// Returns a setup that holds its own copy of the count, since it runs long after this call has
// ended.
auto cylinders(int n)
{
    return [n] { Config_Object.Inject_Num = n; };
}

// Lengths follow from the block layout. Cylinder factors travel in pairs of three bytes (ID and
// two values), with at least one pair, then three bytes of car ID and three of framing: five
// cylinders need three pairs, 9 + 3 + 3 = 15, and none still gives 9. The calibration table has
// nine points of nine bytes, so 2 + 81 + 3 + 1 = 87, and level 80 adds one three-byte entry for
// 90. For the RPM table, 130 - 66 = 64 fills a chunk, while 130 - 67 = 63 gives 66.
const Length_Case length_cases[] = {
    {"CarId", nullptr, Write_Len_Car_ID, 11},
    {"InjectorTable", nullptr, Write_Len_Injector_Table, 87},
    {"InjectorTableLevel80", [] { set_firmware(380); }, Write_Len_Injector_Table, 90},
    {"CylinderDataNoCylinders", cylinders(0), Write_Len_Cylinder_Data, 9},
    {"CylinderDataTwo", cylinders(2), Write_Len_Cylinder_Data, 9},
    {"CylinderDataThree", cylinders(3), Write_Len_Cylinder_Data, 12},
    {"CylinderDataFour", cylinders(4), Write_Len_Cylinder_Data, 12},
    {"CylinderDataFive", cylinders(5), Write_Len_Cylinder_Data, 15},
    {"CylinderDataSix", cylinders(6), Write_Len_Cylinder_Data, 15},
    {"CylinderDataSeven", cylinders(7), Write_Len_Cylinder_Data, 18},
    {"CylinderDataEight", cylinders(8), Write_Len_Cylinder_Data, 18},
    {"PasswordOwner", nullptr, Write_Len_Password_Owner, 67},
    {"RpmChunkFull", [] { Calibration_Data.RPM_Table_Total = 130; Calibration_Data.RPM_Table_Offset = 66; }, Write_Len_RPM_Table_Chunk, 67},
    {"RpmChunkRest", [] { Calibration_Data.RPM_Table_Total = 130; Calibration_Data.RPM_Table_Offset = 67; }, Write_Len_RPM_Table_Chunk, 66},
    {"Curve5", [] { set_firmware(385); }, Write_Len_Injector_Table_5, 27},
    {"Curve5Level86", [] { set_firmware(686); }, Write_Len_Injector_Table_5, 59},
    {"CorrectionCurves", nullptr, Write_Len_Injector_Tables, 131},
    {"ServiceTimer", nullptr, Write_Len_Service_Timer, 9},
    {"TroubleCodeSettings", nullptr, Write_Len_OBD_Err_Settings, 67},
    {"DirectControl", nullptr, Write_Len_Direct_Control, 11},
    {"MemoryBlock", [] { Link_Frames.Memory_Count = 16; }, Write_Len_Memory_Block, 19},
    {"SoftLevel", nullptr, Write_Len_Soft_Level, 8},
};

INSTANTIATE_TEST_SUITE_P(Frames, LengthWords, ::testing::ValuesIn(length_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FramesTest, CarIdLengthWordRenamesTheCarAfterAChangedCarFile)
{
    // The new number is the file name without folder and extension. The old number differs from
    // it, so a length word that skipped the renaming would be noticed.
    Settings.CFG_File_Name = QStringLiteral("/home/user/Config/AB1234.cfg");
    Config_Object.Car_Number = QStringLiteral("OLD");
    int shown = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Number_Changed).WillByDefault([] { return true; });
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Car_File_Status_Show).WillByDefault([&] { ++shown; });
    Write_Len_Car_ID();
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("AB1234"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Link_Frames.Link_Next_Length, 11);
    // The fixture's reset does not restore this setting, so the test clears it itself; otherwise
    // later tests would start with this file name.
    Settings.CFG_File_Name.clear();
}

TEST_F(FramesTest, CarIdParamWordLeavesCarIdAloneInTheList)
{
    // The list starts with a count of 40 to prove that it is replaced and not extended. Its
    // entries count from 1, and ID 95 is the 0x5F seen in the parameter frames. One entry of three
    // bytes plus three of framing gives the length 6.
    Param_ID_List.Count = 40;
    Write_Len_Car_ID_Param();
    EXPECT_EQ(Link_Frames.Link_Next_Length, 6);
    EXPECT_EQ(Param_ID_List.Count, 1);
    EXPECT_EQ(Param_ID_List.Ids[1], 95);
}

TEST_F(FramesTest, SerialBlockAddressFollowsTheFamily)
{
    Serial_Block_Address();
    EXPECT_EQ(Link_Frames.Memory_Address, 64);
    EXPECT_EQ(Link_Frames.Memory_Count, 16);
    // With the byte-order family the address becomes 64608, which is 0xFC60. It goes out high byte
    // first even for this family, unlike the curve slopes.
    set_firmware(584);
    Serial_Block_Address();
    EXPECT_EQ(Link_Frames.Memory_Address, 64608);
    Memory_Address_Send();
    EXPECT_EQ(tx_hex(), with_sum("1ac4fc60"));
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, 3);
}

// ---- Writes ------------------------------------------------------------------------------------------------

struct Write_Case
{
    const char *name;
    std::function<void()> setup;
    std::function<void()> build;
    const char *frame; // without the sum
};

class WriteFrames : public FramesTest, public ::testing::WithParamInterface<Write_Case>
{
};

// Each write expects a reply of three bytes, whatever the length of the frame it sends.
TEST_P(WriteFrames, BuildsTheFrameAndAwaitsTheAcknowledgement)
{
    const Write_Case &c = GetParam();
    if (c.setup)
        c.setup();
    c.build();
    EXPECT_EQ(tx_hex(), with_sum(c.frame));
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, 3);
    EXPECT_TRUE(Link_Frames.Link_Frame_Ready);
}

// Modes 1, 2 and 4 are petrol, automatic and gas. The next-mode frame steps 1 to 2, 2 to 4 and 4
// to 1; forced gas adds 0x08, so automatic then asks for 0x0C, and a mode outside the three asks
// for 0.
auto work_mode(int mode, bool forced_gas = false)
{
    return [mode, forced_gas] {
        Live.Live_Work_Mode = uint8_t(mode);
        Calibration_Data.IC_Forced_Gas = forced_gas;
    };
}

// Cylinders 1 to 4 take bits 4 to 7 of the low byte and 5 to 8 the same bits of the high byte, on
// top of 0x04. With five cylinders and requests 1, 3, 5 and 6, the low byte is 0x10 + 0x40 + 0x04
// = 0x54 and the high byte 0x10 + 0x04 = 0x14; cylinder 6 does not exist and is dropped. Up to
// four cylinders the high byte stays 0.
auto switch_requests(int cylinders, std::initializer_list<int> requested)
{
    // An initializer list does not own its elements past the call, so they are copied into a
    // vector. The fake's action takes a further copy, because it is asked later, while the frame
    // is being built.
    std::vector<int> req(requested);
    return [cylinders, req] {
        Config_Object.Inject_Num = cylinders;
        ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Get).WillByDefault([req](int c) {
            return std::find(req.begin(), req.end(), c) != req.end();
        });
    };
}

// The number is stored before the length word runs. The frame carries exactly eight characters:
// shorter numbers are filled up with 0xFF and longer ones are cut.
auto car_number(const char *number)
{
    return [number] {
        Config_Object.Car_Number = QString::fromLatin1(number);
        Write_Len_Car_ID();
    };
}

void car_id_1234()
{
    // The ID appears only when the hook is called, so 1234 in a frame proves that the builder
    // asked for a new ID before it read Car_ID.
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Car_ID_New).WillByDefault([] { Config_Object.Car_ID = 0x1234; });
}

// Without the block the data is the time in two bytes and the time x 60 in four. With the block,
// the speed value 7 goes in front and the top bit of the four-byte value carries
// Service_Time_Block, turning 00007530 into 80007530. The flag is set in all cases, so the plain
// row shows that it stays out while the block is unavailable.
void service_time(bool block_available, int firmware)
{
    set_firmware(firmware);
    Config_Object.Service_Time = 500; // 0x01F4; x 60 = 30000 = 0x00007530
    Config_Object.Service_Time_Speed = 7;
    Config_Object.Service_Time_Block = true;
    ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([block_available] { return block_available; });
    Write_Len_Service_Timer();
}

const Write_Case write_cases[] = {
    {"NextModeFromPetrol", work_mode(1), Work_Mode_Next_Send, "1a220002"},
    {"NextModeFromAutomatic", work_mode(2), Work_Mode_Next_Send, "1a220004"},
    {"NextModeFromAutomaticForcedGas", work_mode(2, true), Work_Mode_Next_Send, "1a22000c"},
    {"NextModeFromGas", work_mode(4), Work_Mode_Next_Send, "1a220001"},
    {"NextModeFromUnknownAsksNothing", work_mode(3), Work_Mode_Next_Send, "1a220000"},
    {"CylindersEightAllRequested", switch_requests(8, {1, 2, 3, 4, 5, 6, 7, 8}), Cylinder_Switch_Send, "1a22f4f4"},
    {"CylindersFiveSixthIgnored", switch_requests(5, {1, 3, 5, 6}), Cylinder_Switch_Send, "1a221454"},
    {"CylindersSixSeventhIgnored", switch_requests(6, {6, 7, 8}), Cylinder_Switch_Send, "1a222404"},
    {"CylindersFourNoHighByte", switch_requests(4, {2, 4, 5}), Cylinder_Switch_Send, "1a2200a4"},
    {"CylindersTwoThirdFourthIgnored", switch_requests(2, {3, 4}), Cylinder_Switch_Send, "1a220004"},
    {"CylindersThreeThird", switch_requests(3, {3, 4}), Cylinder_Switch_Send, "1a220044"},
    {"CylindersForcedGas",
     [] {
         switch_requests(4, {1})();
         Calibration_Data.IC_Forced_Gas = true;
     },
     Cylinder_Switch_Send, "1a22001c"},
    {"PetrolMode", nullptr, Petrol_Mode_Send, "1a220001"},
    {"PetrolModeStrokeAndCalibration",
     [] {
         // The two conditions add 0x40 and 0x80 to the petrol request 0x01, which gives 0xC1.
         Live.Stroke_Flag = true;
         ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
     },
     Petrol_Mode_Send, "1a2200c1"},
    {"AutomaticMode", nullptr, Auto_Mode_Send, "1a220002"},
    {"CarIdEmpty", car_number(""), Car_ID_Send, "1a2dffffffffffffffff"},
    {"CarIdShortIsPadded", car_number("AB1"), Car_ID_Send, "1a2d414231ffffffffff"},
    {"CarIdEightExactly", car_number("12345678"), Car_ID_Send, "1a2d3132333435363738"},
    {"CarIdLongIsCut", car_number("123456789"), Car_ID_Send, "1a2d3132333435363738"},
    {"RpmTableSize",
     [] {
         Calibration_Data.RPM_Table_Offset = 99;
         ON_CALL(Fake_Link_Window().Frame_Inputs, RPM_Table_Size).WillByDefault([](quint8 &c, quint8 &r) { c = 16; r = 12; });
     },
     RPM_Table_Size_Send, "1a2e100c"},
    {"Announcement", [] { Link_Frames.Link_Next_Length = 87; }, Param_Length_Announce, "1a310057"},
    {"CarIdAloneAsParameterBlock",
     [] {
         car_id_1234();
         Write_Len_Car_ID_Param();
     },
     Param_Block_Send, "1a325f1234"},
    {"SingleParameter", car_id_1234, [] { Param_Single_Send(95); }, "1a5f1234"},
    {"CalibrationCurve",
     [] {
         // Each point travels as three entries of ID and 16-bit value: slope, gas time, petrol
         // time. The slope is 128 x the gas step over the petrol step from the point before, cut
         // to a whole number: (2300 - 1100) x 128 / 1000 = 153 = 0x99. The fourth point repeats
         // 3000 us of petrol, and a step of zero gives 128 instead of a division by zero.
         const qint32 petrol[9] = {1000, 2000, 3000, 3000, 5000, 6000, 7000, 8000, 9000};
         const qint32 gas[9] = {1100, 2300, 3300, 4500, 5400, 6500, 7500, 8500, 9600};
         std::copy(petrol, petrol + 9, Calibration_Data.CLB_Points.Petrol.begin());
         std::copy(gas, gas + 9, Calibration_Data.CLB_Points.Gas.begin());
         // The index counts from 0, so this is the fourth point. Its petrol value 3000 = 0x0BB8
         // goes out with the top bit set, as 8BB8; in the level 80 case nothing is selected and it
         // stays 0BB8.
         Calibration_Data.CLB_Point_Selected = 3;
         car_id_1234();
         Write_Len_Injector_Table();
     },
     Injector_Table_Send,
     "1a3361008062044c6303e86400996508fc6607d0670080680ce4690bb86a00806b11946c8bb86d00396e15186f1388"
     "70008c711964721770760080771d4c781b587900807a21347b1f407c008c7d25807e23285f1234"},
    {"CalibrationCurveLevel80",
     [] {
         // Level 80 puts entry 96 in front, the inverse slope between points 1 and 6: (7000 -
         // 2000) x 128 / (7500 - 2300) = 123 = 0x7B. The version is set before the length word,
         // which needs it to reserve the three extra bytes.
         set_firmware(380);
         const qint32 petrol[9] = {1000, 2000, 3000, 3000, 5000, 6000, 7000, 8000, 9000};
         const qint32 gas[9] = {1100, 2300, 3300, 4500, 5400, 6500, 7500, 8500, 9600};
         std::copy(petrol, petrol + 9, Calibration_Data.CLB_Points.Petrol.begin());
         std::copy(gas, gas + 9, Calibration_Data.CLB_Points.Gas.begin());
         car_id_1234();
         Write_Len_Injector_Table();
     },
     Injector_Table_Send,
     "1a3360007b61008062044c6303e86400996508fc6607d0670080680ce4690bb86a00806b11946c0bb86d00396e1518"
     "6f138870008c711964721770760080771d4c781b587900807a21347b1f407c008c7d25807e23285f1234"},
    {"CylinderDataFiveCylinders",
     [] {
         // Factors go out in pairs, so with five cylinders the sixth factor travels too, as 0x86.
         Config_Object.Inject_Num = 5;
         for (int i = 1; i <= 8; ++i)
             Calibration_Data.Inject_Factors[i] = 0x180 + i; // only the low byte goes out
         car_id_1234();
         Write_Len_Cylinder_Data();
     },
     Cylinder_Data_Send, "1a347381827483847585865f1234"},
    {"CylinderDataEightCylinders",
     [] {
         // The fourth pair has the ID 0x7F and does not continue the run 0x73, 0x74, 0x75. The
         // expected text is split in two just before it.
         Config_Object.Inject_Num = 8;
         for (int i = 1; i <= 8; ++i)
             Calibration_Data.Inject_Factors[i] = 0x80 + i;
         car_id_1234();
         Write_Len_Cylinder_Data();
     },
     Cylinder_Data_Send, "1a34738182748384758586" "7f87885f1234"},
    {"ControlWord", [] { Link_Frames.Link_Control_Word = 0x10108; }, Control_Word_Send, "1a350108"},
    {"PasswordAndOwner",
     [] {
         // The password fills eight bytes and the owner record follows at once. Data comes to 64
         // bytes, so the frame has the 67 given by the length word.
         ON_CALL(Fake_Link_Window().Frame_Inputs, PSW_Password).WillByDefault([] { return QStringLiteral("PASS"); });
         ON_CALL(Fake_Link_Window().Frame_Inputs, PSW_Owner_Record).WillByDefault([] { return QStringLiteral("2024.01.01/Ivan"); });
         Write_Len_Password_Owner();
     },
     Password_Owner_Send,
     // "PASS" padded to 8 with 0xFF, the owner record, then 0xFF up to 64 bytes.
     "1a3850415353ffffffff323032342e30312e30312f4976616e"
     "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
    {"ServiceTimerPlain", [] { service_time(false, 380); }, Service_Timer_Send, "1a3a01f400007530"},
    {"ServiceTimerSmallFamilyWithBlock", [] { service_time(true, 380); }, Service_Timer_Send,
     "1a3a0701f480007530"},
    // The byte-order family's first data byte carries nothing: it goes out as 0.
    {"ServiceTimerByteOrderFamilyWithBlock", [] { service_time(true, 580); }, Service_Timer_Send,
     "1a3a000701f480007530"},
    {"DirectControl",
     [] {
         // Direct_On and ACB_Stage make up the first byte, 0x03. The step follows in one byte,
         // then the three values with the high byte first.
         ON_CALL(Fake_Link_Window().Frame_Inputs, Direct_Control).WillByDefault([] {
             Direct_Control_State s;
             s.Direct_On = true;
             s.ACB_Stage = true;
             s.Step = 9;
             s.Value[0] = 0x0102;
             s.Value[1] = 0x0304;
             s.Value[2] = 0x0506;
             return s;
         });
         Write_Len_Direct_Control();
     },
     Direct_Control_Send, "1a3c0309010203040506"},
    {"DirectControlAdjustmentKind2",
     [] {
         // Kind 2 makes the first byte 0xC0, even though Direct_On is set as well: its bit does
         // not appear next to an adjustment.
         ON_CALL(Fake_Link_Window().Frame_Inputs, Direct_Control).WillByDefault([] {
             Direct_Control_State s;
             s.Direct_On = true;
             s.ADJ_Kind = 2;
             return s;
         });
         Write_Len_Direct_Control();
     },
     Direct_Control_Send, "1a3cc000000000000000"},
    {"AdjustmentStandWhileStartIsDown",
     [] {
         Calibration_Data.ADJ_Active = true;
         // The stand's own values replace those of the window: kind 2 gives 0xC0, then 100 = 0x64,
         // 5000 = 0x1388 and 0x0123, with the last value left at 0. Kind 1 in the next case gives
         // 0x80.
         Calibration_Data.ADJ_Stand = {true, 2, 100, 5000, 0x0123};
         Write_Len_Direct_Control();
     },
     Direct_Control_Send, "1a3cc064138801230000"},
    {"AdjustmentByConsumptionWhileStartIsDown",
     [] {
         Calibration_Data.ADJ_Active = true;
         Calibration_Data.ADJ_Stand = {true, 1, 0, 0, 0x0456};
         Write_Len_Direct_Control();
     },
     Direct_Control_Send, "1a3c8000000004560000"},
    {"AdjustmentStandWithStartUpSendsNoStandFlags",
     [] {
         // The same stand values as before, but without ADJ_Active they are ignored, so a stand
         // left over from an earlier adjustment adds nothing to an ordinary frame.
         Calibration_Data.ADJ_Active = false;
         Calibration_Data.ADJ_Stand = {true, 2, 100, 5000, 0x0123};
         Write_Len_Direct_Control();
     },
     Direct_Control_Send, "1a3c0000000000000000"},
    {"SoftLevel",
     [] {
         Link_Frames.Soft_Level_Mode = 3;
         Link_Frames.Soft_Level_Value = 0x01020304;
         Write_Len_Soft_Level();
     },
     Soft_Level_Send, "1ac30301020304"},
};

INSTANTIATE_TEST_SUITE_P(Frames, WriteFrames, ::testing::ValuesIn(write_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Correction curves ---------------------------------------------------------------------------------

void load_curves()
{
    // Row 0 is empty because curves count from 1. Curve 1 repeats the axis value 30 to reach the
    // case of a zero step, and curves 2 and 5 run downwards, which shows that slopes are sent
    // without a sign.
    const qint32 axis[6][8] = {{},
                               {10, 20, 30, 30, 50, 60, 70, 80},
                               {200, 180, 160, 140, 120, 100, 80, 60},
                               {0, 10, 20, 30, 40, 50, 60, 70},
                               {5, 10, 15, 20, 25, 30, 35, 40},
                               {100, 90, 80, 70, 60, 50, 40, 30}};
    const qint32 corr[6][8] = {{},
                               {10000, 12000, 9000, 10000, 15000, 19900, 5000, 10000},
                               {10000, 10500, 11000, 11500, 12000, 12500, 13000, 13500},
                               {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000},
                               {8000, 8000, 9000, 9000, 10000, 10000, 11000, 11000},
                               {10000, 11000, 12000, 13000, 14000, 15000, 16000, 17000}};
    for (int c = 1; c <= 5; ++c) {
        std::copy(axis[c], axis[c] + 8, Calibration_Data.FAC_Curve_Table[c].Axis.begin());
        std::copy(corr[c], corr[c] + 8, Calibration_Data.FAC_Curve_Table[c].Correction.begin());
    }
    // The axis byte is the plain stored value, so the expected hex can be worked out from the
    // table above without the real scaling.
    ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, FAC_Axis_Quantise).WillByDefault([](int curve, int point) {
        return std::uint8_t(Calibration_Data.FAC_Curve_Table[curve].Axis[point] & 0xFF);
    });
    for (int i = 1; i <= 8; ++i) {
        // The last speed breaks the rising order on purpose. Speeds travel as 30000000 / RPM: 5300
        // gives 5660 = 0x161C, and 5000 gives 6000 = 0x1770. Each is followed by its Cyc value,
        // from 8 down to 1.
        Config_Editor_Data.GPG_PET_RPM_Table.RPM[i] = i == 8 ? 5000 : 5200 + 100 * i;
        Config_Editor_Data.GPG_PET_RPM_Table.Cyc[i] = 9 - i;
    }
}

TEST_F(FramesTest, CorrectionCurvesOneToFourSmallFamily)
{
    // A point is a 16-bit slope, a correction byte and an axis byte. The correction is scaled by
    // 128 / 10000 and rounded up, so 12000 becomes 154 and 9000 becomes 116. The second slope is
    // 128 x (154 - 128) / (20 - 10) = 332 = 0x014C, worked out from the rounded bytes and not from
    // the table values.
    load_curves();
    Write_Len_Injector_Tables();
    Injector_Tables_Send();
    // Curve 1 points 2 and 3 share an axis byte: that point's slope is 128.
    EXPECT_EQ(tx_hex(),
              "1ac80080800a014c9a1401e6741e0080801e0199c0320326ff3c098c404603338050008080c8002c87b400268da0"
              "002c948c00269a780026a064002ca7500026ad3c008080000000800a000080140000801e00008028000080320000"
              "803c00008046008067050000670a014c740f00007414013380190000801e014c8d2300008d285b");
    EXPECT_EQ(Link_Frames.Link_Rx_Expected, 3);
    // Each curve now holds what the controller holds.
    const qint32 sent[8] = {10000, 12031, 9062, 10000, 15000, 19900, 5000, 10000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[1].Correction[size_t(i)], sent[i]) << i;
}

TEST_F(FramesTest, CorrectionCurveSlopesGoLowByteFirstForTheByteOrderFamily)
{
    // The version comes before the length word and the builder, since both depend on it. The
    // points equal those of the small family except for the slopes: 014C becomes 4C01.
    set_firmware(582);
    load_curves();
    Write_Len_Injector_Tables();
    Injector_Tables_Send();
    EXPECT_EQ(tx_hex(),
              "1ac88000800a4c019a14e601741e8000801e9901c0322603ff3c8c09404633038050800080c82c0087b426008da0"
              "2c00948c26009a782600a0642c00a7502600ad3c800080000000800a000080140000801e00008028000080320000"
              "803c00008046800067050000670a4c01740f00007414330180190000801e4c018d2300008d285b");
}

struct Curve5_Case
{
    const char *name;
    int firmware;
    // Holds the whole frame with its sum, unlike the frame texts of the read and write cases, so
    // it is compared as it stands.
    const char *frame;
};

class FifthCurve : public FramesTest, public ::testing::WithParamInterface<Curve5_Case>
{
};

TEST_P(FifthCurve, CarriesTheCurveAndOrTheRpmPointsByFirmware)
{
    // The version decides both the length and the content: 27 bytes hold eight speed entries of
    // three bytes, and 59 bytes hold eight curve points of four bytes followed by another 24.
    set_firmware(GetParam().firmware);
    load_curves();
    Write_Len_Injector_Table_5();
    Injector_Table_5_Send();
    EXPECT_EQ(tx_hex(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FifthCurve,
    ::testing::Values(
        // Below level 86 (small family from 71): the eight RPM points alone.
        Curve5_Case{"RpmPointsOnly", 375, "1ac0161c0815b307154e0614ed05148f0414340313dc02177001bd"},
        Curve5_Case{"CurveAndRpmPoints", 386,
                    "1ac00080806400a68d5a00a69a5000a6a74600a6b43c0099c03200a6cd2800a6da1e161c0815b307154e0614ed05"
                    "148f0414340313dc021770012b"},
        // The byte-order family has no RPM points: with no reply read, the rest of the 59 bytes go
        // out as zeros (a reply's bytes go back as read).
        Curve5_Case{"ByteOrderFamilyLevel86", 586,
                    "1ac080008064a6008d5aa6009a50a600a746a600b43c9900c032a600cd28a600da1e00000000000000000000000000"
                    "000000000000000000000048"},
        Curve5_Case{"Level87CurveAlone", 387,
                    "1ac00080806400a68d5a00a69a5000a6a74600a6b43c0099c03200a6cd2800a6da1e00000000000000000000000000"
                    "000000000000000000000048"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Trouble-code clearing settings -------------------------------------------------------------------

TEST_F(FramesTest, TroubleCodeSettingsGoLowByteFirst)
{
    // The two switches add up to the first data byte, 0x05; the counter switch, used in the next
    // test, adds 0x08 for 0x0D.
    Config_Object.OBD_ERR_Clear_ON = true;
    Config_Object.OBD_ERR_Clr_Sel_ON = true;
    Config_Object.OBD_ERR_Number = 3;
    Config_Object.OBD_ERR_RPM = 1000; // period 30000 = 0x7530
    Config_Object.OBD_ERR_Timer = 20;
    Config_Object.OBD_ERR_Error = 5;
    // The code table is not among the things the fixture resets, so it is cleared here. Codes are
    // used from index 1 to 25, and filling both ends shows that the first and the last are sent.
    std::fill(std::begin(Decoders.OBD_ERR_Codes), std::end(Decoders.OBD_ERR_Codes), quint16(0));
    Decoders.OBD_ERR_Codes[1] = 0x0171;
    Decoders.OBD_ERR_Codes[25] = 0xC123;
    Write_Len_OBD_Err_Settings();
    OBD_Err_Settings_Send();
    // The order is switches, number, period, timer and error count, then eight zero bytes and 25
    // codes of two bytes. With the framing that makes 3 + 6 + 8 + 50 = 67 bytes.
    std::string data = "1ac9" "05" "03" "3075" "14" "05" "0000000000000000" "7101";
    for (int i = 1; i < 24; ++i)
        data += "0000";
    data += "23c1";
    EXPECT_EQ(tx_hex(), with_sum(data));
}

TEST_F(FramesTest, TroubleCodeSettingsOfOneListedCode)
{
    struct Row
    {
        const char *name;
        qint32 rpm, timer;
        const char *speed_and_timer; // bytes 4..6
    };
    // The period is 30000000 / RPM with the low byte first: 1200 gives 25000 = 0x61A8, sent as
    // A861. Speed 0 must not reach that division. An interval of 6000 is held at 255; cutting it
    // to its low byte would give 0x70, a much shorter interval.
    const Row rows[] = {
        {"Defaults", 1200, 60, "a8613c"},         // period 25000 = 0x61A8
        {"NoSpeedLimit", 0, 60, "00003c"},        // speed 0 travels as period 0
        {"LongestInterval", 1200, 255, "a861ff"},
        {"IntervalBeyondOneByte", 1200, 6000, "a861ff"}, // held at the longest one byte carries
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one test body, so the fixture's reset does not run between them and each
        // row starts from a fresh configuration.
        Config_Object = Config_Class{};
        Config_Object.OBD_ERR_Clear_ON = true;
        Config_Object.OBD_ERR_Clr_Sel_ON = true;
        Config_Object.OBD_ERR_Counter_ON = true;
        Config_Object.OBD_ERR_Number = 3;
        Config_Object.OBD_ERR_RPM = row.rpm;
        Config_Object.OBD_ERR_Timer = row.timer;
        Config_Object.OBD_ERR_Error = 1;
        std::fill(std::begin(Decoders.OBD_ERR_Codes), std::end(Decoders.OBD_ERR_Codes), quint16(0));
        Decoders.OBD_ERR_Codes[1] = 0x0133; // P0133
        Write_Len_OBD_Err_Settings();
        OBD_Err_Settings_Send();
        std::string data = std::string("1ac9") + "0d" + "03" + row.speed_and_timer + "01" + "0000000000000000" + "3301";
        for (int i = 1; i < 25; ++i)
            data += "0000";
        EXPECT_EQ(tx_hex(), with_sum(data));
        EXPECT_EQ(tx_hex().size(), 2u * 67);
    }
}

// ---- Side effects -------------------------------------------------------------------------------------

TEST_F(FramesTest, CylinderSwitchingClearsTheRequestsAfterBuilding)
{
    // The fake only counts the call and leaves the requests as they are, so the test checks that
    // clearing happens once per frame, and separately that no button is set.
    int cleared = 0;
    bool buttons_touched = false;
    switch_requests(4, {1})();
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Clear).WillByDefault([&] { ++cleared; });
    // The buttons stay as the technician left them.
    ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Set).WillByDefault([&](int, bool) { buttons_touched = true; });
    Cylinder_Switch_Send();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(buttons_touched);
}

TEST_F(FramesTest, AnnouncementShowsAndServiceTimerRemovesTheTransmissionMessage)
{
    QStringList shown, removed;
    ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Add_Message).WillByDefault([&](const QString &text, int colour) {
        shown << text;
        EXPECT_EQ(colour, Color_MSG_Transmit_BG);
    });
    ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Remove_Message).WillByDefault([&](const QString &text) { removed << text; });
    Link_Frames.Link_Next_Length = 9;
    Param_Length_Announce();
    ASSERT_EQ(shown.size(), 1);
    Write_Len_Service_Timer();
    Service_Timer_Send();
    // Comparing the lists proves that exactly one message was removed and that its text is the one
    // shown; a differently worded text would not match.
    EXPECT_EQ(removed, shown);
}

TEST_F(FramesTest, WriteFramesOfTheViewerListAreHandedToTheViewer)
{
    std::vector<int> saved;
    ON_CALL(Service_Fakes().Viewer_Capture, Viewer_Frame_Save).WillByDefault([&](const QByteArray &frame) {
        const auto *bytes = reinterpret_cast<const quint8 *>(frame.constData());
        // The frame has to be complete when it is handed over, so the sum is checked inside the
        // callback, at the moment the viewer receives it.
        EXPECT_EQ(bytes[frame.size() - 1], Link_Sum(bytes, int(frame.size()) - 1));
        saved.push_back(bytes[1]);
    });
    Write_Len_Car_ID();
    Car_ID_Send();
    RPM_Table_Size_Send();
    Write_Len_Injector_Table();
    Injector_Table_Send();
    Write_Len_Password_Owner();
    Password_Owner_Send(); // not one of them
    Write_Len_Injector_Tables();
    Injector_Tables_Send();
    // The viewer gets commands 45, 46, 51 and 200 in the order of sending. The password block,
    // command 56, is built between the last two and must not appear.
    EXPECT_EQ(saved, (std::vector<int>{45, 46, 51, 200}));
}

TEST_F(FramesTest, RpmTableSizeRestartsTheTableOffset)
{
    Calibration_Data.RPM_Table_Offset = 40;
    RPM_Table_Size_Send();
    EXPECT_EQ(Calibration_Data.RPM_Table_Offset, 0);
}

TEST_F(FramesTest, RpmChunkIsPackedFromByteTwo)
{
    // 70 - 64 leaves six bytes, so the frame is 2 + 6 + 1 = 9 bytes long.
    Calibration_Data.RPM_Table_Total = 70;
    Calibration_Data.RPM_Table_Offset = 64;
    // The packer writes straight into the transmit buffer behind address and command. The builder
    // therefore has to form the sum after this call, or the sum would cover stale bytes.
    ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, TAB_Pack_Chunk).WillByDefault([] {
        for (int i = 0; i < 6; ++i)
            Link_Frames.Link_Tx_Frame[2 + i] = quint8(0x10 + i);
    });
    Write_Len_RPM_Table_Chunk();
    RPM_Table_Send();
    EXPECT_EQ(tx_hex(), with_sum("1a36101112131415"));
}

TEST_F(FramesTest, SoftLevelBuilderClearsThePendingFlag)
{
    Link_Frames.Soft_Level_Pending = true;
    Write_Len_Soft_Level();
    Soft_Level_Send();
    EXPECT_FALSE(Link_Frames.Soft_Level_Pending);
}

TEST_F(FramesTest, DirectControlStartsTheArmedMeasurementOnlyInGasMode)
{
    int started = 0;
    ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, ACB_Measure_Start).WillByDefault([&] { ++started; });
    // The measurement stays armed across the first frame: sending in petrol mode must not use it
    // up, or the second frame, in gas mode, could not start it.
    Calibration_Data.ACB_Measure_Armed = true;
    Write_Len_Direct_Control();
    Live.Live_Work_Mode = uint8_t(1);
    Direct_Control_Send();
    EXPECT_EQ(started, 0);
    Live.Live_Work_Mode = uint8_t(4);
    Direct_Control_Send();
    EXPECT_EQ(started, 1);
}

TEST_F(FramesTest, ControlWordClearsTheInjectionTypeDetection)
{
    Diagnostics_Data.Inject_Detect_Flag = true;
    Control_Word_Send();
    EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Flag);
}

TEST_F(FramesTest, DegenerateCalibrationSlopesStayWithinSixteenBits)
{
    // A level 80 version is needed here, because the inverse slope in entry 96 is part of the
    // frame from that level on.
    set_firmware(380);
    // Points 1 and 6 share a gas time (the inverse slope is unbounded) and points 4, 5 climb
    // 60000 us of gas over 1 us of petrol.
    const qint32 petrol[9] = {1000, 2000, 3000, 4000, 5000, 5001, 7000, 8000, 9000};
    // Points count from 0. Entry 96 divides by gas[6] - gas[1] = 0, and the slope of point 5 would
    // be 60000 x 128 / 1 = 7680000. Both must be held at 0xFFFF, since keeping just the low 16
    // bits would send an unrelated slope.
    const qint32 gas[9] = {1000, 2000, 2500, 3000, 3500, 63500, 2000, 2000, 2000};
    std::copy(petrol, petrol + 9, Calibration_Data.CLB_Points.Petrol.begin());
    std::copy(gas, gas + 9, Calibration_Data.CLB_Points.Gas.begin());
    Write_Len_Injector_Table();
    Injector_Table_Send();
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[2], 96);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[3], 0xFF);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[4], 0xFF);
    // Slope triple of point 5 (ID 112).
    const int pos = 2 + 3 + 5 * 9;
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[pos], 112);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[pos + 1], 0xFF);
    EXPECT_EQ(Link_Frames.Link_Tx_Frame[pos + 2], 0xFF);
}

} // namespace
