// The process's environment changes only while the process has one thread; a program started gets
// its environment handed to it.

#include "core/child_process.h"
#include "support/environment_snapshot.h"
#include "support/wait_until.h"

#include <QList>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// A thread that runs until the object ends.
class Second_Thread
{
public:
    Second_Thread() : thread_([ended = ended_.get_future()] { ended.wait(); }) {}
    ~Second_Thread()
    {
        ended_.set_value();
        thread_.join();
    }

private:
    std::promise<void> ended_;
    std::thread thread_;
};

TEST(Process_Environment, NothingChangesWhileASecondThreadRuns)
{
    ASSERT_EQ(Process_Thread_Count(), 1) << "the test needs a process of one thread";
    ASSERT_TRUE(Environment_Set("ORVIX_TEST_SHARED", "1"));
    ASSERT_TRUE(Environment_Set_Own("ORVIX_TEST_OWN", "1"));
    {
        const Second_Thread second;
        EXPECT_EQ(Process_Thread_Count(), 2);
        const Environment_Snapshot before;
        testing::internal::CaptureStderr();
        // A variable known and one new (which would move the array), for the process and its own.
        EXPECT_FALSE(Environment_Set("ORVIX_TEST_SHARED", "2"));
        EXPECT_FALSE(Environment_Set("ORVIX_TEST_NEW", "2"));
        EXPECT_FALSE(Environment_Set_Own("ORVIX_TEST_OWN", "2"));
        EXPECT_FALSE(Environment_Set_Own("ORVIX_TEST_OWN_NEW", "2"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Environment_Snapshot() == before);
        for (const char *name : {"ORVIX_TEST_SHARED", "ORVIX_TEST_NEW", "ORVIX_TEST_OWN", "ORVIX_TEST_OWN_NEW"})
            EXPECT_NE(said.find(std::string(name) + " is not set"), std::string::npos) << said;
        // What a program started gets stays as it was.
        EXPECT_EQ(Child_Environment().value(QStringLiteral("ORVIX_TEST_SHARED")), QStringLiteral("1"));
        EXPECT_FALSE(Child_Environment().contains(QStringLiteral("ORVIX_TEST_OWN")));
    }
    // The thread has gone once the system no longer lists it.
    ASSERT_TRUE(Wait_Until([] { return Process_Thread_Count() == 1; }, Event_Timeout, "the thread's end"));
    EXPECT_TRUE(Environment_Set("ORVIX_TEST_SHARED", "3"));
    EXPECT_EQ(qgetenv("ORVIX_TEST_SHARED"), QByteArray("3"));
    qunsetenv("ORVIX_TEST_SHARED");
    qunsetenv("ORVIX_TEST_OWN");
}

} // namespace
