/*
 * Rate-limits the wait hook: ServeWhenDue runs it at most once per slice, and Slice caps each
 * blocking wait at that slice.
 */
#include "platform/io/wait_hook.h"

#include <algorithm>

namespace io {

bool WaitServing::ServeWhenDue()
{
    if (!hook_.serve)
        return true;
    const Clock::time_point now = Clock::now();
    if (now - lastServed_ < hook_.slice)
        return true;
    lastServed_ = now;
    return hook_.serve();
}

std::chrono::milliseconds WaitServing::Slice(std::chrono::milliseconds left) const
{
    return hook_.serve ? std::min(left, hook_.slice) : left;
}

}  // namespace io
