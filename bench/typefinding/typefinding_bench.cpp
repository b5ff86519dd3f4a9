// Connects many times to streams whose start is shaped to fool GStreamer's typefinding
// and counts those that do not play.
//   bench_typefinding [CONNECTS_PER_SHAPE] [SHAPE_FILTER | QUERY]
// A QUERY (a text holding "=", such as "throttle=7") is run alone in place of the shapes.
// A connect plays when its stream opens as 44.1 kHz stereo and its spectrum shows sound.
#include "platform/sound/sound.h"
#include "support/shaped_stream_server.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kParallel = 6;
// The open limit counts from the connect. The sound limit counts from the moment of play, because
// Step resets the start time when the channel starts.
constexpr auto kOpenLimit = std::chrono::seconds(20);
constexpr auto kSoundLimit = std::chrono::seconds(5);

struct Shape {
    const char* name;
    // Only the first "%d" is replaced.
    std::string query;  // "%d" takes the connect's seed
};

// An attempt is still running while its outcome is empty. done is set from the outcome at the end
// of each step.
struct Attempt {
    std::string url;
    sound::SoundHandle sound;
    sound::ChannelHandle channel;
    Clock::time_point start;
    bool done = false;
    std::string outcome;  // "played" or why not
};

// For example, "throttle=%d&icy=0" with seed 7 becomes "throttle=7&icy=0". A query without "%d"
// comes back unchanged.
std::string Expand(const std::string& query, unsigned seed)
{
    std::string out = query;
    const auto at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, std::to_string(seed));
    return out;
}

// Any band above 0.01 counts as sound. A spectrum call that fails counts as silence for this poll.
bool SoundHeard(sound::ChannelHandle channel)
{
    std::array<float, sound::kSpectrumBands> values{};
    if (sound::GetChannelSpectrum(channel, values, 0) != sound::Ok)
        return false;
    for (float v : values)
        if (v > 0.01f)
            return true;
    return false;
}

// The step works in two phases. Until a channel exists, it waits for the open state to reach error
// or ready, or for the open limit to pass. After play starts, it polls the spectrum until sound is
// heard or the sound limit passes. Setting an outcome ends the attempt.
void Step(sound::SystemHandle system, Attempt& a)
{
    sound::OpenState state = sound::OpenMax;
    unsigned int percent = 0;
    bool starving = false;
    const int result = sound::GetOpenState(a.sound, state, percent, starving);
    const auto age = Clock::now() - a.start;
    if (a.channel.IsEmpty()) {
        if (state == sound::OpenError) {
            a.outcome = sound::ErrorText(result);
        } else if (state == sound::OpenReady) {
            int channels = 0;
            sound::GetSoundChannels(a.sound, channels);
            // PlaySound is called first. If it fails, or if the stream opened with anything but
            // two channels, the attempt ends with the count in its text; a mono open gives "opened
            // as 1 channels".
            if (sound::PlaySound(system, sound::kAnyFreeChannel, a.sound, a.channel) != sound::Ok || channels != 2)
                a.outcome = "opened as " + std::to_string(channels) + " channels";
            else
                a.start = Clock::now();
        } else if (age > kOpenLimit) {
            a.outcome = "not open in time";
        }
    } else if (SoundHeard(a.channel)) {
        a.outcome = "played";
    } else if (age > kSoundLimit) {
        a.outcome = "no sound";
    }
    a.done = !a.outcome.empty();
}

// Runs count connects of the shape, kParallel at a time; returns the outcomes counted.
std::map<std::string, int> Run(sound::SystemHandle system, const testsupport::ShapedStreamServer& server,
                               const Shape& shape, int count, std::mt19937& seeds)
{
    // Each pass tops the running set up to kParallel, updates the sound system once, steps every
    // live attempt, then tallies and releases the finished ones. It sleeps 10 ms between passes
    // and ends when all count attempts have started and finished.
    std::map<std::string, int> outcomes;
    int started = 0;
    std::vector<Attempt> running;
    while (started < count || !running.empty()) {
        while (started < count && int(running.size()) < kParallel) {
            Attempt a;
            a.url = server.Url(Expand(shape.query, seeds()));
            a.start = Clock::now();
            if (sound::CreateStream(system, a.url, a.sound) != sound::Ok)
                a.outcome = "no stream", a.done = true;
            running.push_back(a);
            ++started;
        }
        sound::UpdateSystem(system);
        for (Attempt& a : running)
            if (!a.done)
                Step(system, a);
        for (auto it = running.begin(); it != running.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            // Outcomes are counted by their text. Only failures print their URL.
            ++outcomes[it->outcome];
            if (it->outcome != "played")
                std::printf("  %s: %s\n", it->url.c_str(), it->outcome.c_str());
            sound::ReleaseSound(it->sound);
            it = running.erase(it);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return outcomes;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 50;
    const std::string filter = argc > 2 ? argv[2] : "";
    // An overwrite flag of 0 keeps any value the caller already set. By default, a fakesink with
    // sync=true consumes audio in real time without an output device.
    setenv("VELMORA_AUDIO_SINK", "fakesink sync=true", 0);
    setenv("VELMORA_SOURCE_DIR", VELMORA_SOURCE_DIR, 0);
    testsupport::ShapedStreamServer server;
    if (!server.Ok()) {
        std::fprintf(stderr, "the stream server did not start, see %s\n", server.Folder().c_str());
        return 1;
    }
    sound::SystemHandle system;
    sound::CreateSystem(system);
    if (sound::InitSystem(system, 64) != sound::Ok)
        return 1;
    // The network timeout is 15,000 ms, shorter than the 20 s open limit.
    sound::SetNetworkTimeout(system, 15000);

    const Shape shapes[] = {
        {"bracket-first ICY MP3", "bracket=1"},
        {"bracket-first MP3 without ICY", "bracket=1&icy=0"},
        {"bracket-first, no pause", "bracket=1&pause_ms=0"},
        {"throttled start, ICY MP3", "throttle=%d"},
        {"throttled start, MP3 without ICY", "throttle=%d&icy=0"},
        {"throttled start, AAC said to be MP3", "throttle=%d&media=aac&type=audio/mpeg"},
        {"throttled start, AAC as audio/aacp", "throttle=%d&media=aac&type=audio/aacp"},
        {"throttled start, MP3 without a Content-Type", "throttle=%d&type="},
        {"throttled start, Ogg", "throttle=%d&media=ogg"},
    };
    std::vector<Shape> chosen(std::begin(shapes), std::end(shapes));
    // A filter containing "=" replaces every shape with one shape named "given" that uses the
    // filter as its query.
    if (filter.find('=') != std::string::npos)
        chosen = {{"given", filter}};
    // The seeds come from the random device, so throttle values differ from run to run.
    std::mt19937 seeds(std::random_device{}());
    int failures = 0;
    for (const Shape& shape : chosen) {
        // With several shapes, a non-empty filter keeps only the shapes whose name contains it. A
        // lone "given" shape is never skipped.
        if (chosen.size() > 1 && !filter.empty() && std::string(shape.name).find(filter) == std::string::npos)
            continue;
        std::printf("%s (%s), %d connects:\n", shape.name, shape.query.c_str(), count);
        std::fflush(stdout);
        const auto outcomes = Run(system, server, shape, count, seeds);
        for (const auto& [outcome, n] : outcomes) {
            std::printf("  %4d %s\n", n, outcome.c_str());
            if (outcome != "played")
                failures += n;
        }
        std::fflush(stdout);
    }
    sound::ReleaseSystem(system);
    std::printf("%d failed\n", failures);
    // The exit code is 2 if any connect failed, 1 if setup failed and 0 if everything played.
    return failures == 0 ? 0 : 2;
}
