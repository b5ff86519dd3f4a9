#pragma once
// Small helpers for driving the sound library from tests, as the program's loop does.
#include "platform/sound/sound.h"

#include <chrono>
#include <string>
#include <thread>

namespace soundtest {

constexpr int kPumpStepMs = 10;

// A system initialised with 16 channels; released at the end of the scope.
struct TestSystem {
    explicit TestSystem(int timeoutMs = sound::kDefaultNetworkTimeoutMs)
    {
        sound::CreateSystem(handle);
        initResult = sound::InitSystem(handle, 16);
        sound::SetNetworkTimeout(handle, timeoutMs);
    }
    ~TestSystem() { sound::ReleaseSystem(handle); }
    sound::SystemHandle handle;
    sound::Result initResult = sound::Ok;
};

struct Status {
    int result = -1;
    sound::OpenState state = sound::OpenMax;
    unsigned int percent = 0;
    bool starving = false;
};

inline Status StatusOf(sound::SoundHandle sound)
{
    Status status;
    status.result = sound::GetOpenState(sound, status.state, status.percent, status.starving);
    return status;
}

// Updates the system every few ms until done() holds (true) or timeoutMs passed (false).
template <typename Done> bool Pump(sound::SystemHandle system, int timeoutMs, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        sound::UpdateSystem(system);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPumpStepMs));
    }
}

// Waits for the open to end: returns the final status (ready, error, or still open at the limit).
inline Status WaitOpen(sound::SystemHandle system, sound::SoundHandle sound, int timeoutMs)
{
    Status status;
    Pump(system, timeoutMs, [&] {
        status = StatusOf(sound);
        return status.state == sound::OpenReady || status.state == sound::OpenError;
    });
    return status;
}

inline std::string TagOf(sound::SoundHandle sound, const char* name)
{
    std::string value;
    return sound::GetSoundTag(sound, name, value) == sound::Ok ? value : "<none>";
}

}  // namespace soundtest
