#pragma once
// How long a call took, for tests that bound a wait.
#include <chrono>

namespace testsupport {

template <typename F> std::chrono::milliseconds Elapsed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace testsupport
