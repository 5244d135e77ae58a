/*
 * Checks Interface_Slot, through which code calls an interface whose implementation is registered
 * at run time, and the OBD command queue in the shared Diagnostics_Data. A slot has to be given an
 * implementation before it is called. The queue outlives a test, so the queue test empties it
 * before and after its work.
 */
#include "core/diagnostics_interface.h"
#include "core/globals.h"
#include "core/interface_slot.h"
#include "link/diagnostics_data.h"

#include <gtest/gtest.h>

namespace {

class Probe_Interface
{
public:
    virtual ~Probe_Interface() = default;
    virtual int Answer() = 0;
};

class Probe_Implementation : public Probe_Interface
{
public:
    explicit Probe_Implementation(int value) : value_(value) {}
    int Answer() override { return value_; }

private:
    int value_;
};

TEST(InterfaceSlot, CallReachesTheRegisteredImplementation)
{
    Interface_Slot<Probe_Interface> slot("Probe");
    Probe_Implementation first(1), second(2);
    EXPECT_FALSE(slot.Registered());
    // Nothing was registered before, so there is no replaced implementation to answer.
    EXPECT_EQ(slot.Register(&first), nullptr);
    EXPECT_TRUE(slot.Registered());
    EXPECT_EQ(slot().Answer(), 1);
    EXPECT_EQ(slot.Register(&second), &first) << "registering answers the implementation it replaces";
    EXPECT_EQ(slot().Answer(), 2);
}

TEST(InterfaceSlotDeathTest, CallWithoutARegisteredImplementationStopsNamingTheInterface)
{
    Interface_Slot<Probe_Interface> slot("Probe of the death test");
    // EXPECT_DEATH makes the call in a child process and looks for the text in its error output,
    // so the test program itself goes on.
    EXPECT_DEATH(slot().Answer(), "Probe of the death test was called before an implementation was registered");
}

TEST(ObdQueue, TwentyCommandsAtMostWithoutDuplicates)
{
    Diagnostics_Data.OBD_Command_Queue.clear();
    Diagnostics_Data.OBD_Send_Pending = false;
    EXPECT_TRUE(Diagnostics_Data.OBD_Command_Queue_Push(5));
    EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);
    // A command queued already is asked for again: the request is pending all the same.
    Diagnostics_Data.OBD_Send_Pending = false;
    EXPECT_FALSE(Diagnostics_Data.OBD_Command_Queue_Push(5));
    EXPECT_TRUE(Diagnostics_Data.OBD_Send_Pending);
    // Command 5 is in the queue already, so the nineteen commands 100 to 118 fill it to 20.
    for (int c = 100; Diagnostics_Data.OBD_Command_Queue.size() < 20; ++c)
        EXPECT_TRUE(Diagnostics_Data.OBD_Command_Queue_Push(c));
    // A full queue takes nothing and marks nothing.
    Diagnostics_Data.OBD_Send_Pending = false;
    // 7 is not in the queue, so the refusal comes from the limit and not from the check for
    // duplicates.
    EXPECT_FALSE(Diagnostics_Data.OBD_Command_Queue_Push(7));
    EXPECT_FALSE(Diagnostics_Data.OBD_Send_Pending);
    EXPECT_EQ(Diagnostics_Data.OBD_Command_Queue.size(), 20);
    Diagnostics_Data.OBD_Command_Queue.clear();
}

TEST(ObdQueue, ScannerWorkingFileLiesInTheOscilloscopeFolder)
{
    // The file name is appended directly, so the folder has to end in a slash.
    Oscilloscope_Dir = QStringLiteral("/data/ORVIX 5/Oscilloscope/");
    EXPECT_EQ(OBD_Scan_File(), QStringLiteral("/data/ORVIX 5/Oscilloscope/Scan.tmp"));
}

} // namespace
