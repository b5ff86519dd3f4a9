// Systems, sounds and channels as handles: start-up, misuse and release.
#include "platform/sound/sound.h"
#include "platform/sound/sound_test_helpers.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using namespace sound;
using soundtest::TestSystem;

// Builds a loopback URL on the silent listener's port; the listener accepts connections but never
// answers, so an open against it stays in its connecting state.
std::string SilentUrl(const testsupport::SilentListener& listener)
{
    return "http://127.0.0.1:" + std::to_string(listener.Port()) + "/live";
}

TEST(SoundSystem, StartsWithSixteenChannelsOnceOnly)
{
    SystemHandle system;
    // Init rejects a channel count of zero, succeeds with 16 and refuses a second init of the same
    // system; the release then empties the handle.
    ASSERT_EQ(CreateSystem(system), Ok);
    EXPECT_EQ(InitSystem(system, 0), ErrInvalidParam);
    EXPECT_EQ(InitSystem(system, 16), Ok);
    EXPECT_EQ(InitSystem(system, 16), ErrAlreadyInitialised);
    EXPECT_EQ(UpdateSystem(system), Ok);
    EXPECT_EQ(ReleaseSystem(system), Ok);
    EXPECT_TRUE(system.IsEmpty());
}

TEST(SoundSystem, AnOutputThatCannotBeMadeFailsInitWithItsText)
{
    // The sink variable's value is saved so it can be put back after init; getenv is called twice
    // because a null result cannot build a std::string.
    const std::string saved = std::getenv("VELMORA_AUDIO_SINK") ? std::getenv("VELMORA_AUDIO_SINK") : "";
    // A sink name that names no element makes the output impossible to create, so init has to fail
    // with ErrOutput.
    setenv("VELMORA_AUDIO_SINK", "nosuchsinkelement", 1);
    SystemHandle system;
    CreateSystem(system);
    const Result result = InitSystem(system, 16);
    // The variable is restored right after init and before any check runs, so later tests in the
    // process see the saved value.
    setenv("VELMORA_AUDIO_SINK", saved.c_str(), 1);
    EXPECT_EQ(result, ErrOutput);
    EXPECT_STREQ(ErrorText(result), "The audio output could not be opened.");
    SoundHandle sound;
    // A system whose init failed stays uninitialised, so opening a stream on it reports
    // ErrNotInitialised without trying the address.
    EXPECT_EQ(CreateStream(system, "http://127.0.0.1:1/", sound), ErrNotInitialised);
    ReleaseSystem(system);
}

TEST(SoundHandles, ReleasedHandlesFailCleanlyAndReleasingTwiceDoesNothing)
{
    SystemHandle first;
    CreateSystem(first);
    // This copy is kept because releasing through first empties first but leaves the copy holding
    // the old value.
    const SystemHandle stale = first;
    EXPECT_EQ(ReleaseSystem(first), Ok);
    EXPECT_EQ(ReleaseSystem(first), ErrBadHandle);  // already empty

    SystemHandle second;  // takes the freed slot
    CreateSystem(second);
    // The new handle must differ from the stale copy even though the slot is reused, so a stale
    // handle can be told apart from its successor.
    EXPECT_NE(second, stale);
    SystemHandle copy = stale;
    EXPECT_EQ(InitSystem(stale, 16), ErrBadHandle);
    EXPECT_EQ(ReleaseSystem(copy), ErrBadHandle);
    EXPECT_EQ(InitSystem(second, 16), Ok) << "the stale release must not touch the new system";
    ReleaseSystem(second);

    // These handle values were never created, and each call on them must return ErrBadHandle.
    SoundHandle sound{12345};
    EXPECT_EQ(ReleaseSound(sound), ErrBadHandle);
    ChannelHandle channel{777};
    std::array<float, kSpectrumBands> values;
    values.fill(1.0f);
    EXPECT_EQ(GetChannelSpectrum(channel, values, 0), ErrBadHandle);
    EXPECT_EQ(values[0], 0.0f) << "a failed read leaves zeros";
    bool playing = true;
    EXPECT_EQ(IsChannelPlaying(channel, playing), ErrBadHandle);
    EXPECT_FALSE(playing);
}

TEST(SoundStreams, OnlyHttpAndHttpsAreOpened)
{
    TestSystem system;
    // No URL here has an http or https scheme (the last has none at all), so each open fails at
    // once and empties the handle that was preset to 99.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "rtsp://127.0.0.1/x", "/etc/passwd"}) {
        SoundHandle sound{99};
        EXPECT_EQ(CreateStream(system.handle, url, sound), ErrUnsupportedUrl) << url;
        EXPECT_TRUE(sound.IsEmpty());
    }
}

TEST(SoundStreams, OpeningDoesNotBlockAndASoundNotReadyGivesNoChannel)
{
    // A blocking open would sit out the silent server's whole time-out; half of it is
    // room enough for a loaded machine.
    constexpr int kTimeoutMs = 20000;
    testsupport::SilentListener listener;
    TestSystem system(kTimeoutMs);
    SoundHandle sound;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(CreateStream(system.handle, SilentUrl(listener), sound), Ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kTimeoutMs / 2));
    // One update later the stream is still connecting, because the listener stays silent well
    // within the 20 s limit.
    UpdateSystem(system.handle);
    EXPECT_EQ(soundtest::StatusOf(sound).state, OpenConnecting);

    // The handle is preset to 5 so the test can see that a failed PlaySound empties it.
    ChannelHandle channel{5};
    EXPECT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), ErrNotReady);
    EXPECT_TRUE(channel.IsEmpty());
    // The sound is also not ready, yet the test needs ErrInvalidParam, so the index check has to
    // come first.
    EXPECT_EQ(PlaySound(system.handle, 16, sound, channel), ErrInvalidParam);
    std::string tag;
    EXPECT_EQ(GetSoundTag(sound, "icy-br", tag), ErrTagNotFound);

    const SoundHandle stale = sound;
    EXPECT_EQ(ReleaseSound(sound), Ok);
    EXPECT_TRUE(sound.IsEmpty());
    EXPECT_EQ(ReleaseSound(sound), ErrBadHandle);
    // A status read through the stale copy after the release reports ErrBadHandle as its result.
    EXPECT_EQ(soundtest::StatusOf(stale).result, ErrBadHandle);
}

}  // namespace
