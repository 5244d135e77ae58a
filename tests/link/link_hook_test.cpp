#include "link/link_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LinkHook, SubscribersRunInOrderAndAQueryAnswersTheLast)
{
    Link_Hook<int(int)> hook;
    EXPECT_EQ(hook(5), 0); // nobody subscribed: the neutral value
    std::vector<int> seen;
    hook.Add([&](int v) { seen.push_back(v); return v + 1; });
    hook.Add([&](int v) { seen.push_back(v * 10); return v + 2; });
    EXPECT_EQ(hook(5), 7);
    EXPECT_EQ(seen, (std::vector<int>{5, 50}));
    hook.Set(nullptr);
    EXPECT_TRUE(hook.Empty());
}

namespace {

// Counts its live copies, so a test can see whether a running subscriber was destroyed under it.
struct Live_Count
{
    static inline int live = 0;
    Live_Count() { ++live; }
    Live_Count(const Live_Count &) { ++live; }
    Live_Count(Live_Count &&) noexcept { ++live; }
    ~Live_Count() { --live; }
};

} // namespace

TEST(LinkHook, SubscriberMayChangeItsOwnListWhileItRuns)
{
    // A subscriber that adds many subscribers (the list moves in memory) and then replaces them
    // all: it must stay alive until it returns.
    Link_Hook<void()> hook;
    std::string log;
    int added_runs = 0;
    int live_after_set = -1;
    ASSERT_EQ(Live_Count::live, 0);
    {
        Live_Count counted;
        hook.Add([&hook, &log, &added_runs, &live_after_set, counted] {
            for (int i = 0; i < 64; ++i)
                hook.Add([&added_runs] { ++added_runs; });
            hook.Set([&log] { log += "|set"; });
            live_after_set = Live_Count::live;
            log += "run";
        });
    }
    ASSERT_EQ(Live_Count::live, 1); // the one copy the list holds
    hook();
    EXPECT_EQ(live_after_set, 1);   // the running subscriber was not destroyed by the Set
    EXPECT_EQ(Live_Count::live, 0); // and is let go once it has returned
    EXPECT_EQ(log, "run");
    EXPECT_EQ(added_runs, 0); // the list was replaced before the added ones ran
    hook();
    EXPECT_EQ(log, "run|set");
}
