#pragma once
// A file-size limit on this process for a scope, as a full disk stops a write: a write
// past the limit fails (EFBIG) and, as SIGXFSZ is caught, does not end the test. The
// first such write also notes whether a watched file existed at that very moment, so a
// test sees what a write path had done to the folder before its first write.
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
public:
    // watched: a path (relative to the current directory) to test at the first failing
    // write, or nullptr. Only one limit may be in force at a time.
    explicit FileSizeLimit(rlim_t bytes, const char* watched = nullptr);
    ~FileSizeLimit();  // the old limit and signal action come back
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether a write went past the limit, and whether the watched file existed at the first.
    bool Reached() const;
    bool WatchedExistedWhenReached() const;

private:
    rlimit saved_{};
    struct sigaction savedAction_ { };
};

}  // namespace testsupport
