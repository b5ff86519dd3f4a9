// What the MP3 codec asks of LAME, seen through a stand-in library: the settings of
// Begin, lame_init failing, and lame_close whenever a LAME handle was made.
#include "audio/recorder/codec_mp3.h"
#include "audio/recorder/encoder.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Mp3SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The codec looks for the MP3 library in the program folder under Mp3LibraryFileName, so
        // the library at FAKE_LAME_PATH is linked there; the ASSERT ends the test at once if the
        // link cannot be made.
        ASSERT_TRUE(QFile::link(FAKE_LAME_PATH, folder.Path(Mp3LibraryFileName)));
        // The library appends one line per call to the file named by FAKE_LAME_LOG, and Calls
        // reads that file back; the final 1 overwrites any value an earlier test left.
        setenv("FAKE_LAME_LOG", folder.Path("lame.log").toLocal8Bit().constData(), 1);
        // Each test starts with lame_init succeeding; only the second test sets this variable to
        // make it fail.
        unsetenv("FAKE_LAME_INIT_FAILS");
    }
    void TearDown() override
    {
        unsetenv("FAKE_LAME_LOG");
        unsetenv("FAKE_LAME_INIT_FAILS");
    }
    QString Calls() const { return QString::fromLatin1(folder.ReadFile("lame.log")); }
    std::string PathOf(const char* name) const { return folder.Path(name).toStdString(); }

    testsupport::TempProgramFolder folder;
};

TEST_F(Mp3SetupTest, BeginSetsChannelsRateBitRateAndModeAndTheStopClosesLame)
{
    // In the second case, one channel at 44100 is expected to reach LAME as 2 channels at 22050,
    // and the quality 96.5 as bit rate 96; the mode is 0 for two channels and 3 for one.
    struct Case {
        int channels;
        float frequency;
        float quality;
        const char* calls;
    } cases[] = {
        {2, 44100.0f, 128.0f, "init 0\nchannels 2\nrate 44100\nbrate 128\nmode 0\nclose 1\n"},
        {1, 44100.0f, 96.5f, "init 0\nchannels 1\nrate 22050\nbrate 96\nmode 3\nclose 1\n"},
    };
    for (const Case& c : cases) {
        // The log is removed before each case so that Calls compares only that case's own calls.
        QFile::remove(folder.Path("lame.log"));
        IFModEncoder* encoder = CreateFModEncoder();
        ASSERT_EQ(encoder->Init(EncoderTypeMp3, PathOf("a.mp3"), c.channels, c.frequency, c.quality), 1);
        encoder->Start();
        encoder->Stop();
        EXPECT_EQ(Calls(), c.calls);
        DeleteFModEncoder(encoder);
    }
}

TEST_F(Mp3SetupTest, FailedSetUpClosesWhatItMadeAndLeavesNoFile)
{
    IFModEncoder* encoder = CreateFModEncoder();
    // lame_init succeeded but the file in a missing folder cannot be opened, so Init returns 0 and
    // the handle it made is closed.
    EXPECT_EQ(encoder->Init(EncoderTypeMp3, PathOf("missing/a.mp3"), 2, 44100.0f, 128.0f), 0);
    EXPECT_EQ(Calls(), "init 0\nclose 1\n") << "a file that cannot be opened";
    DeleteFModEncoder(encoder);

    QFile::remove(folder.Path("lame.log"));
    // With init failing there is no handle, so the log must show no close and no file may appear.
    setenv("FAKE_LAME_INIT_FAILS", "1", 1);
    encoder = CreateFModEncoder();
    EXPECT_EQ(encoder->Init(EncoderTypeMp3, PathOf("b.mp3"), 2, 44100.0f, 128.0f), 0);
    EXPECT_EQ(Calls(), "init 0\n") << "no handle, nothing to close";
    EXPECT_FALSE(folder.Exists("b.mp3"));
    DeleteFModEncoder(encoder);
}

}  // namespace
