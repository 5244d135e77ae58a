// Command 60 as the windows' values of direct injection control make it.
#include "link/calibration_data.h"
#include "link/frames.h"

#include <gtest/gtest.h>

namespace {
// Builds the frame from Calibration_Data.IC_Values, length first and then the send, and returns
// eight data bytes as hex. The copy starts at offset 2, behind the command byte at index 1.
QByteArray Frame_Data()
{
    Write_Len_Direct_Control();
    Direct_Control_Send();
    return QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame) + 2, 8).toHex(' ');
}
} // namespace

TEST(DirectControlFrame, CarriesFlagsPercentByteAndTheThreeTimes)
{
    const IC_Values_Record saved = Calibration_Data.IC_Values;
    struct Row
    {
        const char *name;
        void (*set)(IC_Values_Record &);
        const char *data;
    };
    const Row rows[] = {
        {"defaults in percent mode", [](IC_Values_Record &ic) { ic.Percent_Mode = true; }, "01 32 0f a0 0b b8 07 d0"},
        {"fixed times", [](IC_Values_Record &) {}, "00 32 0f a0 0b b8 07 d0"},
        {"a stage of the innovational run",
         [](IC_Values_Record &ic) {
             // Percent_Mode gives 01 and Work adds 02, hence 03. 99 is 63 hex, Petrol 3123 is 0C
             // 33 and Offset 2150 is 08 66, high byte first. The untouched 0F A0 is the default
             // 4000.
             ic.Percent_Mode = ic.Work = true;
             ic.Percent = 99;
             ic.Offset = 2150;
             ic.Petrol = 3123;
         },
         "03 63 0f a0 0c 33 08 66"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Calibration_Data.IC_Values = IC_Values_Record{};
        r.set(Calibration_Data.IC_Values);
        EXPECT_EQ(Frame_Data(), QByteArray(r.data));
        EXPECT_EQ(Link_Frames.Link_Tx_Frame[1], 60);
    }
    Calibration_Data.IC_Values = saved;
}
