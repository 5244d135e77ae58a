// The display connection's send buffer: raised to what a whole window picture needs where the
// system allows it, never lowered.

#include "app/program_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int System_Send_Buffer_Maximum()
{
    std::ifstream limit("/proc/sys/net/core/wmem_max");
    int bytes = 0;
    limit >> bytes;
    return bytes;
}

TEST(Display_Connection, TheSendBufferIsRaisedAsFarAsTheSystemAllowsAndNeverLowered)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    int before = 0;
    socklen_t length = sizeof before;
    ASSERT_EQ(::getsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &before, &length), 0);

    const int wanted = 2 << 20;
    const int after = Socket_Send_Buffer_Raise(ends[0], wanted);
    EXPECT_GE(after, before);
    // The system caps the size asked at its maximum (and keeps twice that for its book-keeping).
    const int maximum = System_Send_Buffer_Maximum();
    ASSERT_GT(maximum, 0);
    EXPECT_GE(after, std::min(wanted, maximum));
    // Asking for less than it has leaves it as it is.
    EXPECT_EQ(Socket_Send_Buffer_Raise(ends[0], 4096), after);
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
