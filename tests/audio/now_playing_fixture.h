#pragma once
// The real main window, built offscreen once per test process, and a stream of the
// test's own in place of the station's stream, so that tags and buffer states can be
// scripted second by second.
#include "audio/now_playing_stream.h"

#include <map>
#include <string>

namespace nowplayingtest {

class ScriptedStream final : public NowPlayingStream {
public:
    bool channel = true;
    bool sound = true;
    bool queryFails = false;
    unsigned int percent = 0;
    bool starving = false;
    std::map<std::string, std::string> tags;

    bool HasChannel() const override { return channel; }
    bool Exists() const override { return sound; }
    std::optional<std::string> Tag(std::string_view name) const override
    {
        const auto it = tags.find(std::string(name));
        if (it == tags.end())
            return std::nullopt;
        return it->second;
    }
    bool BufferState(unsigned int& p, bool& s) const override
    {
        if (queryFails)
            return false;
        p = percent;
        s = starving;
        return true;
    }
};

// Builds the window when no test of this process has; puts the player page up with
// an empty song history, the song-state variables cleared, a station "Radio One" of
// genre text "Rock" and bit rate " - 128 kb/s", and a scripted stream that the test
// owns through the returned pointer (valid until the next call).
ScriptedStream* UsePlayerWithScriptedStream();
// Runs the update n times, as n seconds of the slow timer.
void RunSeconds(int n);

}  // namespace nowplayingtest
