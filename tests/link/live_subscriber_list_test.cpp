// The ordered list of the displays refreshed after each status reply.
#include "link/live_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;
Live_Subscriber_List list;

void First() { ran += "1"; }
void Second() { ran += "2"; }
void Adds_Second()
{
    ran += "+";
    list.Add(Second);
}

} // namespace

TEST(LiveSubscriberList, RunsItsSubscribersInTheOrderTheyWereAdded)
{
    list = Live_Subscriber_List{};
    ran.clear();
    list.Run(); // nobody subscribed: nothing runs
    EXPECT_EQ(ran, "");
    list.Add(Second);
    list.Add(nullptr); // not a subscriber
    list.Add(First);
    list.Add(Second);
    list.Run();
    EXPECT_EQ(ran, "212");
}

TEST(LiveSubscriberList, SubscriberMayAddToItsOwnListWhileItRuns)
{
    // Many additions move the list in memory while the adding subscriber runs; the added ones run
    // in the same pass, after those already there.
    list = Live_Subscriber_List{};
    ran.clear();
    list.Add(Adds_Second);
    list.Add(First);
    for (int i = 0; i < 64; ++i)
        list.Add(First);
    list.Run();
    EXPECT_EQ(ran, "+" + std::string(65, '1') + "2");
}
