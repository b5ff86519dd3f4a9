// Recording names, the encoder choice and its label, and the texts the log takes in.
#include "audio/audio_logging.h"
#include "audio/recording_names.h"
#include "support/temp_program_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(RecordingNames, StationNameLosesTheCharactersAFileNameCannotHoldAndKeepsOthers)
{
    EXPECT_EQ(RecordingNameComponent("A\\B/C:D*E?F\"G<H>I|J\tK\x01L"), "ABCDEFGHIJKL");
    EXPECT_EQ(RecordingNameComponent("Ράδιο Москва 1.FM"), "Ράδιο Москва 1.FM");
    EXPECT_EQ(RecordingBase("recordings/", "261216", "Rock: Live", 255), "recordings/261216 Rock Live");
}

TEST(RecordingNames, LongNamesAreCutAtACharacterSoEveryFileNameFits)
{
    const QString greek(300, QChar(0x03B1));  // two UTF-8 bytes each
    const QString base = RecordingBase("r/", "261216", greek + "x", 255);
    const QString name = RecordingBasePathFor(base, 99).mid(2) + ".log";
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_GE(name.toUtf8().size(), 254) << "cut no shorter than needed";
    EXPECT_FALSE(name.contains(QChar(QChar::ReplacementCharacter)));
    // A character outside the basic plane is never split in two.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(100);
    const QString cut = RecordingBase("", "261216", emoji, 255);
    EXPECT_EQ((cut.size() - 7) % 2, 0);
    EXPECT_LE((cut + " [01].ogg").toUtf8().size(), 255);
}

TEST(RecordingNames, TheFirstNumberWhoseLogAndAudioFileAreBothFreeIsTaken)
{
    testsupport::TempProgramFolder folder;
    EXPECT_EQ(FirstFreeRecordingNumber("r", ".ogg"), 1);
    ASSERT_TRUE(folder.WriteFile("r [01].log", ""));
    ASSERT_TRUE(folder.WriteFile("r [02].ogg", ""));
    ASSERT_TRUE(QDir().mkdir("r [03].log"));          // a folder counts as taken
    ASSERT_TRUE(folder.WriteFile("r [04].mp3", ""));  // another format's file does not
    EXPECT_EQ(FirstFreeRecordingNumber("r", ".ogg"), 4);
    EXPECT_EQ(RecordingBasePathFor("r", 4), "r [04]");
    for (int n = 4; n <= 99; ++n)
        ASSERT_TRUE(folder.WriteFile(RecordingBasePathFor("r", n) + ".log", ""));
    EXPECT_EQ(FirstFreeRecordingNumber("r", ".ogg"), 0);
}

TEST(EncoderChoice, QualityIndexAndStationBitRateGiveTheSettingsAndLabel)
{
    struct Case {
        const char* format;
        int index;
        const char* bitrate;
        const char* row;
        int type;
        float quality;
        const char* labelRate;
    } cases[] = {
        {"ogg", 10, " - 192 kb/s", " ~~ kb", 2, 0.6f, "192 kb/s"},
        {"mp3", 10, " - 192 kb/s", " ~~ kb", 1, 192.0f, "192 kb/s"},
        {"ogg", 10, "", " ~~ kb", 2, 0.4f, "128 kb/s"},
        {"mp3", 10, "", " ~~ kb", 1, 128.0f, "128 kb/s"},
        {"mp3", 10, " - 32 kb/s", " ~~ kb", 1, 64.0f, "32 kb/s"},
        {"mp3", 10, " - 100 kb/s", " ~~ kb", 1, 128.0f, "128 kb/s"},
        {"ogg", 3, " - 192 kb/s", " 112 kb", 2, 0.3f, "112 kb/s"},
        {"mp3", 0, "", "  64 kb", 1, 64.0f, "64 kb/s"},
    };
    for (const Case& c : cases) {
        const EncoderChoice choice = ChooseEncoder(c.format, c.index, c.bitrate, c.row);
        EXPECT_EQ(choice.type, c.type) << c.format << c.index << c.bitrate;
        EXPECT_FLOAT_EQ(choice.quality, c.quality) << c.format << c.index << c.bitrate;
        EXPECT_TRUE(choice.label.endsWith(QString(") @ ") + c.labelRate)) << choice.label.toStdString();
    }
    EXPECT_TRUE(ChooseEncoder("ogg", 4, "", " 128 kb").label.startsWith("Ogg Vorbis ("));
    EXPECT_TRUE(ChooseEncoder("mp3", 4, "", " 128 kb").label.startsWith("Lame MP3 ("));
    const EncoderChoice wav = ChooseEncoder("wav", 7, " - 192 kb/s", " 224 kb");
    EXPECT_EQ(wav.type, 3);
    EXPECT_EQ(wav.quality, 320.0f);
    EXPECT_EQ(wav.label, "WAV-Audio @ uncompressed");
    EXPECT_EQ(wav.extension, ".wav");
    EXPECT_EQ(wav.failureLine, "Encoder WAV-Audio + Not Working!");
    EXPECT_EQ(ChooseEncoder("ogg", 0, "", "").failureLine, "Encoder OGG + Not Working!");
    EXPECT_EQ(ChooseEncoder("mp3", 0, "", "").failureLine, "Encoder MP3 + Not Working!");
    EXPECT_EQ(ChooseEncoder("flac", 0, "", "").type, 0);
}

TEST(RecordingLogText, OutsideTextCannotForgeLinesAndUrlsLoseTheirCredentials)
{
    EXPECT_EQ(LogSafeText("Song\r\n12:00:00 Stopped Recording!\x07\t"), "Song12:00:00 Stopped Recording!");
    EXPECT_EQ(LogSafeText(QString("a") + QChar(0x2028) + QChar(0x85) + "b"), "ab");
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://user:secret@radio.example:8000/live?x=1", "http://radio.example:8000/live?x=1"},
        {"https://user@radio.example/", "https://radio.example/"},
        {"http://radio.example/a@b", "http://radio.example/a@b"},
        {"http://radio.example:8000/live\r\nX", "http://radio.example:8000/liveX"},
        {"/path@x", "/path@x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlForLog(c.url), c.shown) << c.url;
}

}  // namespace
