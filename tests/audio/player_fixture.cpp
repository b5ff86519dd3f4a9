/*
 * Gives each player test a shared main window and audio system, built once per process, plus a
 * fresh program folder and reset globals. SetUp rebuilds the fast timer, makes the stations and db
 * folders and resets every setting a test may change. It then installs a label watcher that
 * appends each label write to the status or title list. AddStation writes a station zip and files
 * its record, and InOrder checks those lists for an ordered subsequence. TearDown stops playback
 * and drains events before the folder is removed.
 */
#include "player_fixture.h"

#include "audio/audio_system.h"
#include "audio/now_playing_stream.h"
#include "audio/playback.h"
#include "audio/player_looks.h"
#include "audio/redirect_probe.h"
#include "library/recently_played.h"
#include "library/station_record.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "platform/io/zip_writer.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "shell/tray_record.h"
#include "support/server_process.h"
#include "support/window/built_window.h"
#include "ui/main_window.h"
#include "ui/player_page.h"
#include "ui/program_timers.h"
#include "ui/station_list_page.h"

#include <QDir>

namespace playertest {

namespace {

// Filled by the captureless watcher lambda from SetUp, so they live at namespace scope and outlast
// each test until ClearWrites empties them.
QStringList statusWrites;
QStringList titleWrites;

void BuildOnce()
{
    BuildMainWindowOnce();
    // Creation is tried only while the system is empty and its error text is dropped; a failure
    // shows up as SetUp's ASSERT_FALSE below.
    if (AudioSystem.IsEmpty()) {
        QString error;
        CreateAudioSystem(error);
    }
}

QByteArray StationIdText(const TestStation& s)
{
    // A negative count means the real URL count: two URLs with count -1 give "2", while count 5
    // writes "5" above just two URLs, so a test can give a mismatched count.
    const int count = s.count >= 0 ? s.count : int(s.urls.size());
    QStringList lines{s.name, s.homepage, QString::number(s.genre), QString::number(count)};
    lines += s.urls;
    // Lines are joined with CRLF and none follows the last URL; toLatin1 turns characters outside
    // Latin-1 into '?'.
    return lines.join("\r\n").toLatin1();
}

}  // namespace

void PlayerTest::SetUp()
{
    BuildOnce();
    // A fresh timer each test: a tick that some test dropped with ClearEventQueue leaves
    // its timer waiting for ever for that tick to be taken.
    delete TimerFast;
    TimerFast = new gui::Timer(TimerFastPeriodMs);
    ASSERT_FALSE(AudioSystem.IsEmpty());
    folder = std::make_unique<testsupport::TempProgramFolder>();
    // Relative paths, so both folders are made under the current directory once the temporary
    // folder object exists.
    ASSERT_TRUE(QDir().mkpath("stations"));
    ASSERT_TRUE(QDir().mkpath("db"));
    SetNowPlayingStream(nullptr);
    SetTrayIconBackend(nullptr);
    trecord::Clear();
    StationRecordArray.clear();
    RecentlyPlayedList.clear();
    StationListBox->Clear();
    GenreFilterCombo->Select(0);
    SettingsVolume = 100;
    SettingsTipsDisabled = 0;
    CurrentStationName.clear();
    CurrentGenreText.clear();
    PlaybackMuted = 0;
    RedirectProbePortInUse = RedirectProbePort;
    ApplyStreamBufferSize(0);
    SetAudioSystemProxy(QString());
    ShowPage(PageStationList);
    ClearWrites();
    // Any label other than StatusLabel is counted as a title write.
    SetPlayerLabelWatcher([](const gui::Label* label, const QString& text) {
        (label == StatusLabel ? statusWrites : titleWrites).append(text);
    });
    // Drops the events queued by the resets above so a test starts with an empty queue.
    DrainEvents();
}

void PlayerTest::TearDown()
{
    // The watcher goes first, so the label writes caused by stopping are not recorded.
    SetPlayerLabelWatcher({});
    StopPlayback();
    DropStreamAndChannel();
    UpdateAudioSystem();
    DrainEvents();
    // The folder is removed last, after playback has stopped and the stream has been dropped.
    folder.reset();
}

void PlayerTest::AddStation(const TestStation& station)
{
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create("stations/" + station.file), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", StationIdText(station)), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    // Genre is narrowed to uint8_t, so 300 would be filed as 44.
    trecord::Add(station.name, station.file, uint8_t(station.genre), 0, 0);
}

const QStringList& PlayerTest::StatusWrites() const
{
    return statusWrites;
}

const QStringList& PlayerTest::TitleWrites() const
{
    return titleWrites;
}

void PlayerTest::ClearWrites()
{
    statusWrites.clear();
    titleWrites.clear();
}

// Each match searches from one past the previous one. Writes {A,X,B} with wanted {A,B} finds A at
// 0 and B at 2, giving true. With wanted {B,A}, B is found at 2 and the search for A then starts
// at 3 and fails. An empty wanted list gives true.
bool PlayerTest::InOrder(const QStringList& writes, const QStringList& wanted)
{
    qsizetype at = 0;
    for (const QString& w : wanted) {
        at = writes.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

void DrainEvents()
{
    gui::Event event;
    while (gui::PollEvent(event)) { }
}

int RefusedPort()
{
    // Built on the first call only, so every test in the process gets the same port.
    static const testsupport::RefusingPort refusing;
    return refusing.Port();
}

}  // namespace playertest
