/*
 * Lowers this process's soft file-size limit for an object's lifetime and catches SIGXFSZ, so a
 * write past the limit fails instead of ending the process. The handler records the first overrun
 * and whether a watched path existed at that moment; the state it uses lives in file-scope
 * globals, reset by each constructor. The destructor puts back the saved limit and signal action.
 */
#include "support/file_size_limit.h"

#include <unistd.h>

#include <cstring>

namespace testsupport {
namespace {

// What the handler may touch: plain flags and a path copied in beforehand.
volatile sig_atomic_t reached = 0;
// Plain globals, because a signal handler may only touch such values.
volatile sig_atomic_t watchedExisted = 0;
char watchedPath[4096] = {};

// Only the first overrun is recorded; later ones return at once.
void OnFileTooLarge(int)
{
    if (reached)
        return;
    // access() is safe to call in a signal handler; an empty path counts as not existing.
    watchedExisted = watchedPath[0] != '\0' && ::access(watchedPath, F_OK) == 0 ? 1 : 0;
    reached = 1;
}

}  // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes, const char* watched)
{
    reached = 0;
    watchedExisted = 0;
    // The path is emptied first, so strncat below appends to an empty string and copies at most
    // 4095 characters, leaving the terminator.
    watchedPath[0] = '\0';
    if (watched)
        std::strncat(watchedPath, watched, sizeof watchedPath - 1);
    struct sigaction action { };
    action.sa_handler = OnFileTooLarge;
    sigemptyset(&action.sa_mask);
    // The old action is saved so the destructor can restore it.
    sigaction(SIGXFSZ, &action, &savedAction_);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    // Only the soft limit changes; the hard limit stays as it was.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    // The saved limit comes back before the saved signal action.
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

bool FileSizeLimit::Reached() const
{
    return reached != 0;
}

bool FileSizeLimit::WatchedExistedWhenReached() const
{
    return watchedExisted != 0;
}

}  // namespace testsupport
