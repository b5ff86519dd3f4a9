#include "stream_warm_up.h"

#include "audio/audio_system.h"
#include "platform/sound/sound.h"

#include <chrono>
#include <thread>

namespace audiotest {

bool WarmUpStreams(const std::string& url, int limitMs)
{
    static bool warm = false;
    if (warm)
        return true;
    sound::SoundHandle stream;
    if (sound::CreateStream(AudioSystem, url, stream) != sound::Ok)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    sound::OpenState state = sound::OpenConnecting;
    while (std::chrono::steady_clock::now() < end) {
        sound::UpdateSystem(AudioSystem);
        unsigned int percent = 0;
        bool starving = false;
        if (sound::GetOpenState(stream, state, percent, starving) != sound::Ok || state == sound::OpenReady)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    warm = state == sound::OpenReady;
    sound::ReleaseSound(stream);
    return warm;
}

}  // namespace audiotest
