#pragma once
// While it lives, every write of this process past `bytes` bytes of a file fails (EFBIG) as on a
// full disk, also for the superuser, whom file permissions do not stop. The signal such a write
// raises is ignored meanwhile; both are put back at the end.

#include <sys/resource.h>

#include <csignal>

class File_Size_Limit
{
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        ok_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        if (!ok_)
            return;
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~File_Size_Limit()
    {
        if (old_handler_ != SIG_ERR) {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, old_handler_);
        }
    }
    File_Size_Limit(const File_Size_Limit &) = delete;
    File_Size_Limit &operator=(const File_Size_Limit &) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    void (*old_handler_)(int) = SIG_ERR;
    bool ok_ = false;
};
