/*
 * Sets up the now-playing tests. UsePlayerWithScriptedStream builds the main window once and shows
 * the player page with fixed station texts and cleared song state. It then installs a
 * ScriptedStream, which the test scripts through the returned pointer. RunSeconds drives
 * UpdateNowPlaying once for each simulated second.
 */
#include "now_playing_fixture.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "shell/tray_record.h"
#include "support/window/built_window.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/player_page.h"

namespace nowplayingtest {

namespace {

void ClearSongState()
{
    // Resets the song-state globals, so values left by an earlier test in the same process do not
    // carry over.
    StatusCycle = 0;
    StreamStarveCount = 0;
    ShownBufferPercent = 0;
    ShownTitle.clear();
    CurrentSongText.clear();
    LastHistorySong.clear();
    BalloonSongTitle.clear();
    BalloonSongArtist.clear();
}

}  // namespace

ScriptedStream* UsePlayerWithScriptedStream()
{
    BuildMainWindowOnce();
    SetTrayIconBackend(nullptr);
    ShowPage(PagePlayer);
    SettingsBufferStatus = 0;
    SettingsPaneTab = 0;
    SettingsTipsDisabled = 0;
    RecordPaneShown = 0;
    CurrentStationName = "Radio One";
    CurrentGenreText = "Rock";
    CurrentBitrateText = " - 128 kb/s";
    TitleLabel->SetText(QString());
    StatusLabel->SetText(QString());
    SongHistoryBox->Clear();
    ClearSongState();
    auto stream = std::make_unique<ScriptedStream>();
    ScriptedStream* raw = stream.get();
    // The now-playing code takes ownership of the stream; raw stays valid only until another call
    // replaces it.
    SetNowPlayingStream(std::move(stream));
    gui::ClearEventQueue();
    return raw;
}

void RunSeconds(int n)
{
    for (int i = 0; i < n; ++i)
        UpdateNowPlaying();
}

}  // namespace nowplayingtest
