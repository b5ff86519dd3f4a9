// The once-a-second now-playing update: the ten-second cycle, the song text and the
// song history, the buffer display, and what goes to the notification-area icon.
#include "now_playing_fixture.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "settings/settings.h"
#include "shell/tray_record.h"
#include "support/fake_tray_icon.h"
#include "ui/main_window.h"
#include "ui/player_page.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using nowplayingtest::RunSeconds;
using nowplayingtest::ScriptedStream;

namespace {

class NowPlaying : public ::testing::Test {
protected:
    void SetUp() override { stream = nowplayingtest::UsePlayerWithScriptedStream(); }
    void TearDown() override
    {
        SetNowPlayingStream(nullptr);
        SetTrayIconBackend(nullptr);
    }
    void Song(const std::string& artist, const std::string& title)
    {
        stream->tags["ARTIST"] = artist;
        stream->tags["TITLE"] = title;
    }
    QStringList HistoryRows() const
    {
        QStringList rows;
        for (int i = 0; i < SongHistoryBox->RowCount(); ++i)
            rows << SongHistoryBox->RowText(i);
        return rows;
    }
    // Puts the program in the notification area with a recording fake icon.
    void InTray()
    {
        SetTrayIconBackend(std::make_unique<testsupport::FakeTrayIcon>(tray));
        AddTrayIcon(TrayOwnerPanel, TrayTipText());
        tray.balloons.clear();
    }

    ScriptedStream* stream = nullptr;
    testsupport::TrayLog tray;
};

TEST_F(NowPlaying, LabelsShowTheStationForThreeSecondsAndTheSongForSevenWhileTheHistoryIsHidden)
{
    SettingsPaneTab = 1;  // the server list is the pane shown
    Song("Artist 1", "Tone 1");
    QStringList titles;
    QStringList statuses;
    for (int second = 0; second < 10; ++second) {
        RunSeconds(1);
        titles << TitleLabel->Text();
        statuses << StatusLabel->Text();
    }
    for (int second = 0; second < 3; ++second) {
        EXPECT_EQ(titles[second], "Radio One") << second;
        EXPECT_EQ(statuses[second], "Rock - 128 kb/s") << second;
    }
    for (int second = 3; second < 10; ++second) {
        EXPECT_EQ(titles[second], "Artist 1") << second;
        EXPECT_EQ(statuses[second], "Tone 1") << second;
    }
    EXPECT_EQ(StatusCycle, 0);
    RunSeconds(1);
    EXPECT_EQ(TitleLabel->Text(), "Radio One") << "the next cycle begins with the station";
}

TEST_F(NowPlaying, LabelsKeepTheStationWhileTheHistoryShowsAndTheSongGoesInTheList)
{
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    EXPECT_EQ(TitleLabel->Text(), "Radio One");
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s");
    EXPECT_EQ(HistoryRows(), QStringList{"Artist 1 - Tone 1"});
}

TEST_F(NowPlaying, NothingHappensWithoutAChannel)
{
    stream->channel = false;
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    EXPECT_EQ(TitleLabel->Text(), "");
    EXPECT_EQ(SongHistoryBox->RowCount(), 0);
    EXPECT_EQ(StatusCycle, 0);
}

TEST_F(NowPlaying, TheStationNameIsShownCutTo45CharactersAndKeptWhole)
{
    // The whole name is what the saved last station and the list look for.
    const QString name = QString(45, u'n') + QString(15, u'w');
    CurrentStationName = name;
    RunSeconds(1);
    EXPECT_EQ(CurrentStationName, name);
    EXPECT_EQ(TitleLabel->Text(), QString(45, u'n'));
    EXPECT_EQ(ShownTitle, QString(45, u'n'));

    SettingsBufferStatus = 1;
    stream->starving = true;
    StatusCycle = 0;
    TitleLabel->SetText(QString());
    RunSeconds(1);
    SettingsBufferStatus = 0;
    EXPECT_EQ(CurrentStationName, name);
    EXPECT_EQ(TitleLabel->Text(), QString(45, u'n')) << "the buffer display shows the same cut";
}

struct SongCase {
    const char* name;
    std::optional<std::string> artist;
    std::optional<std::string> title;
    QString row;  // "" for no row
};

class SongText : public NowPlaying, public ::testing::WithParamInterface<SongCase> { };

TEST_P(SongText, MakesTheHistoryRow)
{
    const SongCase& c = GetParam();
    if (c.artist)
        stream->tags["ARTIST"] = *c.artist;
    if (c.title)
        stream->tags["TITLE"] = *c.title;
    RunSeconds(4);
    EXPECT_EQ(HistoryRows(), c.row.isEmpty() ? QStringList() : QStringList{c.row});
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SongText,
    ::testing::Values(SongCase{"ArtistAndTitle", "Artist", "Title", "Artist - Title"},
                      SongCase{"TitleOnly", std::nullopt, "Artist - Title", "Artist - Title"},
                      SongCase{"ArtistOnly", "Artist", std::nullopt, "Artist"},
                      SongCase{"ArtistTrimmedOfBlanksAndControls", "\t Artist \r\n", "Title", "Artist - Title"},
                      SongCase{"BlankArtistEmptiesTheSong", "  ", "Title", ""},
                      SongCase{"BlankTitleAlone", std::nullopt, " \t ", ""},
                      SongCase{"CharacterAboveFFFFInTitleCountsAsEmpty", "Artist", "Ti\xF0\x9F\x8E\xB5tle", "Artist"},
                      SongCase{"CharacterAboveFFFFInArtistEmptiesTheSong", "\xF0\x9F\x8E\xB5", "Title", ""},
                      SongCase{"TagEndsAtItsFirstNul", std::nullopt, std::string("Title\0junk", 10), "Title"},
                      SongCase{"NoTags", std::nullopt, std::nullopt, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NowPlaying, LongTitleAndArtistAreCutOnTheLabelsButWholeInTheRowAndBalloon)
{
    SettingsPaneTab = 1;
    InTray();
    const std::string artist(50, 'a');
    const std::string title(60, 't');
    Song(artist, title);
    RunSeconds(4);
    EXPECT_EQ(TitleLabel->Text(), QString(46, u'a'));
    EXPECT_EQ(StatusLabel->Text(), QString(52, u't'));
    EXPECT_EQ(SongHistoryBox->RowText(0), QString::fromStdString(artist + " - " + title));
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].title, QString(50, u'a'));
    EXPECT_EQ(tray.balloons[0].text, QString(60, u't'));
}

TEST_F(NowPlaying, ANewSongGoesOnTopSelectedWithTheTimeAndTheSameSongAddsNoRow)
{
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    Song("Artist 2", "Tone 2");
    RunSeconds(10);
    EXPECT_EQ(HistoryRows(), (QStringList{"Artist 2 - Tone 2", "Artist 1 - Tone 1"}));
    EXPECT_EQ(SongHistoryBox->SelectedRow(), 0);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(SongHistoryBox->Row(0).tooltip).hasMatch())
        << SongHistoryBox->Row(0).tooltip.toStdString();
}

TEST_F(NowPlaying, TheHistoryKeeps25SongsAndDropsTheOldest)
{
    for (int song = 1; song <= 26; ++song) {
        Song("Artist", "Tone " + std::to_string(song));
        StatusCycle = 3;
        RunSeconds(1);
    }
    ASSERT_EQ(SongHistoryBox->RowCount(), SongHistoryRows);
    EXPECT_EQ(SongHistoryBox->RowText(0), "Artist - Tone 26");
    EXPECT_EQ(SongHistoryBox->RowText(24), "Artist - Tone 2");
}

// The buffer display: a station second shows the fill, or " @ --%" and one more
// starving second for the watchdog.
struct BufferSecond {
    bool starving;
    unsigned int percent;
};

int StarveCountAfter(ScriptedStream* stream, std::initializer_list<BufferSecond> seconds)
{
    for (const BufferSecond& s : seconds) {
        stream->starving = s.starving;
        stream->percent = s.percent;
        StatusCycle = 0;
        UpdateNowPlaying();
    }
    return StreamStarveCount;
}

TEST_F(NowPlaying, BufferDisplayCountsStarvingSecondsUntilANewPercentage)
{
    SettingsBufferStatus = 1;
    EXPECT_EQ(StarveCountAfter(stream, {{true, 0}, {true, 0}, {true, 0}, {true, 0}, {true, 0}}), 5);
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s @ --%");
    EXPECT_EQ(TitleLabel->Text(), "Radio One");

    StreamStarveCount = 0;
    ShownBufferPercent = 40;
    EXPECT_EQ(StarveCountAfter(stream, {{true, 40}, {false, 57}}), 0) << "a new percentage starts the count again";
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s @ 57%");

    EXPECT_EQ(StarveCountAfter(stream, {{true, 57}, {false, 57}, {true, 57}}), 2)
        << "a second at the same percentage neither shows nor resets anything";
}

TEST_F(NowPlaying, StarvingCountsOnlyInStationSeconds)
{
    SettingsBufferStatus = 1;
    stream->starving = true;
    RunSeconds(10);
    EXPECT_EQ(StreamStarveCount, 3);
    RunSeconds(2);
    EXPECT_EQ(StreamStarveCount, 5) << "the watchdog's count is reached in the second cycle";
}

TEST_F(NowPlaying, AFailedBufferQueryReadsAsZeroPercentShownOnce)
{
    SettingsBufferStatus = 1;
    ShownBufferPercent = 30;
    stream->queryFails = true;
    StreamStarveCount = 2;
    RunSeconds(1);
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s @ 0%");
    EXPECT_EQ(StreamStarveCount, 0);
}

TEST_F(NowPlaying, WithoutTheBufferDisplayNoPercentageShowsAndNothingCounts)
{
    stream->starving = true;
    stream->percent = 50;
    RunSeconds(30);
    EXPECT_EQ(StreamStarveCount, 0);
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s");
}

TEST_F(NowPlaying, ANewSongInTheTrayShowsOneBalloonAndTheSongAsTip)
{
    InTray();
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0], (testsupport::Balloon{"Artist 1", "Tone 1", true}));
    EXPECT_EQ(tray.tip, "Artist 1 - Tone 1");
    EXPECT_EQ(tray.tip, SongHistoryBox->RowText(0));

    Song("Artist 2", "Tone 2");
    RunSeconds(10);
    ASSERT_EQ(tray.balloons.size(), 2u);
    EXPECT_EQ(tray.balloons[1], (testsupport::Balloon{"Artist 2", "Tone 2", true}));
}

TEST_F(NowPlaying, ATitleOnlySongKeepsTheStationAsTipAndShowsTheStagedStationBalloon)
{
    InTray();
    // What playing the station staged while in the notification area.
    SetTrayBalloon(CurrentGenreText, CurrentStationName, TrayBalloonUserIcon);
    SetTrayTip(CurrentStationName);
    EXPECT_TRUE(tray.balloons.empty()) << "a station change shows no balloon by itself";
    stream->tags["TITLE"] = "Artist - Title";
    RunSeconds(10);
    EXPECT_EQ(tray.tip, "Radio One");
    ASSERT_EQ(tray.balloons.size(), 1u) << "the song change sends the staged texts once";
    EXPECT_EQ(tray.balloons[0], (testsupport::Balloon{"Radio One", "Rock", true}));
}

TEST_F(NowPlaying, WithTipsOffTheTipIsTheProductNameAndNoBalloonShows)
{
    InTray();
    SettingsTipsDisabled = 1;
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    EXPECT_TRUE(tray.balloons.empty());
    RemoveTrayIcon();
    AddTrayIcon(TrayOwnerPanel, "");
    EXPECT_EQ(tray.tip, "Velmora") << "the staged tip";
    EXPECT_TRUE(tray.balloons.empty());
}

TEST_F(NowPlaying, OutsideTheTrayNothingGoesToTheIcon)
{
    SetTrayIconBackend(std::make_unique<testsupport::FakeTrayIcon>(tray));
    Song("Artist 1", "Tone 1");
    RunSeconds(10);
    EXPECT_TRUE(tray.tips.empty());
    EXPECT_TRUE(tray.balloons.empty());
    EXPECT_EQ(BalloonSongArtist, "");
}

}  // namespace
