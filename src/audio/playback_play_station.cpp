// PlayStation: from a station file to a playing stream, trying its URLs in turn.
#include "audio/playback.h"

#include "audio/audio_logging.h"
#include "audio/audio_system.h"
#include "audio/connect_failure_lines.h"
#include "audio/connect_wait.h"
#include "audio/now_playing.h"
#include "audio/now_playing_stream.h"
#include "audio/playback_hooks.h"
#include "audio/player_looks.h"
#include "audio/recording.h"
#include "audio/redirect_probe.h"
#include "audio/station_description.h"
#include "audio/station_logo.h"
#include "audio/stream_state.h"
#include "library/rating_files.h"
#include "library/recently_played.h"
#include "library/shared_zip_reader.h"
#include "library/shell_requests.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "settings/settings_text.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/station_list_page.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString ProductTip = QStringLiteral("Velmora");
const QString EmptyHomepage = QStringLiteral("http://www.");
constexpr int ConnectingText = 0;     // L0, "Connecting to radio station"
constexpr int WaitText = 1;           // L1, "Please wait"
constexpr int VisitTip = 3;           // T3
constexpr int StartRecordingTip = 0;  // R0
constexpr int StopRecordingTip = 1;   // R1

void Run(void (*step)())
{
    if (step)
        step();
}

// Step 1: what played stops, and the song state of the station before is forgotten.
void StopWhatPlays()
{
    if (HaveStreamSound() && HaveStreamChannel())
        ReleaseStreamSound();
    StopPlayback();
    UpdateAudioSystem();
    StreamStarveCount = 0;
    LastHistorySong.clear();
    BalloonSongTitle.clear();
    BalloonSongArtist.clear();
    Run(CurrentVisualiserSteps().forgetClockText);
}

void StageTrayForStation()
{
    if (Shell().trayIconShown() != 1)
        return;
    if (SettingsTipsDisabled == 0) {
        Shell().setTrayBalloon(CurrentGenreText, CurrentStationName, TrayBalloonUserIcon);
        Shell().setTrayTip(CurrentStationName);
    } else {
        Shell().setTrayTip(ProductTip);
    }
}

// Step 4: the station's record names it; without one the station before lends its name.
void TakeStationRecord(QString& file)
{
    const StationRecord record = FindStationRecord(file);
    if (!record)
        return;
    file = record->filename;
    CurrentStationName = record->name;
    CurrentGenre = record->genre;
    CurrentGenreText = GenreText(CurrentGenre);
    ShowTitle(Txt(StatusTexts, ConnectingText) + "...");
    ShowStatus(QString());
    NoteStationPlayed(file);
    StageTrayForStation();
}

void FillServerList(const StationDescription& d)
{
    ServerListBox->Clear();
    std::vector<gui::ListRow> rows;
    for (qsizetype i = 0; i < d.urls.size(); ++i)
        rows.push_back({d.urls[i], 0, -1, QString::number(i + 1) + "|" + QString::number(d.urlCount), QString()});
    ServerListBox->AddRows(std::move(rows));
}

void TakeDescription(const StationDescription& d)
{
    CurrentStationUrlCount = d.urlCount;
    CurrentStationHomepage = d.homepage;
    CurrentStationHost = GetUrlHost(d.homepage);
    const bool noHomepage = d.homepage.isEmpty() || d.homepage == EmptyHomepage;
    SpectrumCanvas->SetTooltip(noHomepage ? QString() : Txt(TooltipTexts, VisitTip) + ": " + CurrentStationHost);
    FillServerList(d);
}

// Steps 6 and 7: logo and description from the station file.
void ReadStation(const QString& path)
{
    const std::optional<StationFileContent> content = ReadStationFile(path);
    // A file that cannot be read lists no URLs of its own: it must not play the streams
    // of the station shown before under its name.
    TakeDescription(content && content->description ? *content->description : StationDescription{});
    StationLogoImage = StationLogoForCanvas(content ? content->logo : QImage());
    DrawStationLogo();
}

void ShowConnecting()
{
    Shell().showPage(PageConnecting);
    PlayerPage->Redraw();
    DarkenConnectDots();
    SongHistoryBox->Clear();
}

QString BitrateText()
{
    std::string data;
    if (sound::GetSoundTag(StreamSound, "icy-br", data) != sound::Ok) {
        LastStreamTag.clear();
        return QString();
    }
    LastStreamTag = DecodeTagText(data);
    const QString t = TrimLowCodes(LastStreamTag).toString() + " kb/s";
    if (t == QStringLiteral("0 kb/s") || CurrentGenreText.isEmpty())
        return QString();
    return " - " + t;
}

// Step 10.9: a stream that opened plays, silent until the end steps set the volume.
void StartStream(const ConnectWaitEnd& end, ConnectOutcome outcome)
{
    if (end.lastQueryResult != sound::Ok || outcome != ConnectOutcome::Connecting || !HaveStreamSound())
        return;
    if (sound::PlaySound(AudioSystem, sound::kAnyFreeChannel, StreamSound, StreamChannel) != sound::Ok)
        return;
    sound::SetChannelVolume(StreamChannel, 0.0f);
    bool playing = false;
    sound::IsChannelPlaying(StreamChannel, playing);
    StreamPlaying = playing ? 1 : 0;
    if (StreamPlaying == 0)
        return;
    CurrentBitrateText = BitrateText();
    ShowMuteButtonAudible();
    PlaybackMuted = 0;
    MuteMenuItem->SetEnabled(true);
}

// One pass of the URL loop for URL j.
void TryUrl(int j, int server, int lastUrl, ConnectOutcome& outcome)
{
    ServerListBox->Select(j - 1);
    CurrentStreamUrl = ServerListBox->RowText(j - 1);
    ShowTitle(Txt(StatusTexts, ConnectingText) + "...");
    ShowStatus(QString::number(j) + "|" + QString::number(CurrentStationUrlCount));
    NowPlayingButton->SetEnabled(true);
    NowPlayingButton->SetTooltip(CurrentStationName);
    const QString listedUrl = CurrentStreamUrl;
    const bool redirected = ResolveStreamRedirect(CurrentStreamUrl) == 1;
    if (server > 0 && j != server) {
        // A URL passed over is no attempt: the lines go back to the station, as after a
        // failed one, so that a connect that ends here does not say it is connecting.
        ShowTitle(CurrentStationName);
        ShowStatus(CurrentGenreText);
        return;
    }

    const QByteArray url = CurrentStreamUrl.toUtf8();
    const sound::Result created
        = sound::CreateStream(AudioSystem, std::string_view(url.constData(), size_t(url.size())), StreamSound);
    const bool opened = created == sound::Ok;
    SetStreamSoundExists(opened);
    if (!opened)
        LogStreamNotOpened(listedUrl, redirected, created);
    ConnectWaitEnd end;
    if (opened)
        end = RunConnectWait(j, lastUrl, outcome);
    if (end.lastState != sound::OpenReady || outcome == ConnectOutcome::Cancelled || !opened) {
        ShowTitle(CurrentStationName);
        ShowStatus(CurrentGenreText);
    }
    ConnectInProgress = 0;
    UpdateAudioSystem();
    StartStream(end, outcome);
    // An attempt that did not start is given up here, before the next URL opens, so
    // that no failed or timed-out stream keeps its pipeline and socket. A cancelled one
    // goes while the wait line shows (step 11).
    if (opened && StreamPlaying == 0 && outcome != ConnectOutcome::Cancelled)
        ReleaseStreamSound();
}

void EndCancelled()
{
    PlayerPage->Show(false);
    WaitLabel->SetText(Txt(StatusTexts, WaitText) + "...");
    WaitLabel->Show(true);
    MainWindow->Redraw();
    ReleaseStreamSound();
    WaitLabel->Show(false);
    Shell().showPage(PageStationList);
}

void UpdateRecordTip()
{
    if (RecordingActive == 0)
        RecordButton->SetTooltip(Txt(RecordingTexts, StartRecordingTip) + " (" + CurrentStationName + ")");
    else
        RecordButton->SetTooltip(Txt(RecordingTexts, StopRecordingTip) + " (" + RecordingStationName + ")");
}

// Steps 11 to 13: the page and the mute look the connect ended with.
void EndConnect(ConnectOutcome outcome)
{
    if (outcome == ConnectOutcome::Cancelled)
        EndCancelled();
    else
        Shell().showPage(PagePlayer);
    LoadPlayingStationDb(1);
    StatusCycle = 0;
    UpdateRecordTip();
    if (HaveStreamChannel()) {
        sound::SetChannelVolume(StreamChannel, 0.0f);
        ShowTitle(CurrentStationName);
        ShowStatus(CurrentGenreText);
        MuteMenuItem->SetChecked(false);
        PlaybackMuted = 0;
    } else {
        ShowMuteButtonMuted();
        MuteMenuItem->SetEnabled(false);
        PlaybackMuted = 1;
    }
}

// Step 14, which also ends a call for a station file that is not there.
void FinishPlayStation()
{
    if (Shell().trayIconShown() == 1)
        Shell().setTrayTip(CurrentStationName);
    UpdateAudioSystem();
    if (HaveStreamChannel())
        sound::SetChannelVolume(StreamChannel, VolumeToGain(SettingsVolume));
}

// The number of the last URL the loop may try: the count line may promise more URLs
// than the file holds, and rows that are not there are never read.
int LastUrlNumber()
{
    return std::min(CurrentStationUrlCount, ServerListBox->RowCount());
}

}  // namespace

int PlayStation(const QString& fileName, int server)
{
    QString file = fileName;
    StopWhatPlays();
    const QString path = StationFilePath(file);
    if (file.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
        FinishPlayStation();
        return 0;
    }
    Run(CurrentVisualiserSteps().prepareForStation);
    MuteMenuItem->SetEnabled(false);
    TakeStationRecord(file);
    ConnectCancelButton->Show(true);
    ClearMeters();
    ZipEntryStream.clear();
    ReadStation(path);
    ShowConnecting();

    ConnectOutcome outcome = ConnectOutcome::Connecting;
    StreamPlaying = 0;
    ShowTitle(ShortStationName());
    const int lastUrl = LastUrlNumber();
    for (int j = server > 0 ? server : 1; outcome == ConnectOutcome::Connecting && j <= lastUrl && StreamPlaying == 0;
         ++j) {
        TryUrl(j, server, lastUrl, outcome);
        if (StreamPlaying == 0)
            ServeEventsBetweenUrls(j, lastUrl, outcome);
    }
    EndConnect(outcome);
    FinishPlayStation();
    if (StreamPlaying != 0)
        qCDebug(lcAudio).noquote() << "playing" << UrlForLog(CurrentStreamUrl);
    return 0;
}
