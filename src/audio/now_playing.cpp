/*
 * Runs the once-a-second now-playing update off StatusCycle: while a channel exists, cycle values
 * 0 to 2 show the station and 3 to 9 read the song tags. A song second clears CurrentSongText,
 * lets ReadTitle fill it and ReadArtist put the artist in front, so the title is read first. A
 * changed, non-blank result becomes a history row and, with the icon shown, reaches the tray.
 * State lives in the globals of now_playing.h.
 */
#include "audio/now_playing.h"

#include "audio/now_playing_stream.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "library/shell_requests.h"
#include "settings/settings.h"
#include "settings/settings_text.h"
#include "ui/player_page.h"

int StatusCycle = 0;
int StreamStarveCount = 0;
int ShownBufferPercent = 0;
QString ShownTitle;
QString CurrentSongText;
QString LastHistorySong;
QString BalloonSongTitle;
QString BalloonSongArtist;

namespace {

constexpr int StationPhaseSeconds = 3;
constexpr int CycleSeconds = 10;
constexpr int StationNameChars = 45;
constexpr int StatusTitleChars = 52;
constexpr int TitleArtistChars = 46;
const QString ProductName = QStringLiteral("Velmora");
const QString SongJoin = QStringLiteral(" - ");

QString StationLine()
{
    // CurrentBitrateText carries its own leading separator or is empty, so this joins, for
    // example, a genre with " - 128 kb/s".
    return CurrentGenreText + CurrentBitrateText;
}

// The station's name as the title label shows it. Only what is shown is cut: the name
// itself stays whole for the saved last station, the list and the tray.
QString ShownStationName()
{
    return CurrentStationName.left(StationNameChars);
}

void ShowBufferState()
{
    unsigned int percent = 0;
    bool starving = false;
    PlayingStream().BufferState(percent, starving);  // a failed query reads as 0 %, not starving
    if (starving) {
        TitleLabel->SetText(ShownStationName());
        StatusLabel->SetText(StationLine() + " @ --%");
        ++StreamStarveCount;
    } else if (int(percent) != ShownBufferPercent) {
        TitleLabel->SetText(ShownStationName());
        StatusLabel->SetText(StationLine() + " @ " + QString::number(percent) + "%");
        ShownBufferPercent = int(percent);
        StreamStarveCount = 0;
    }
}

void StationSecond()
{
    if (PlayingStream().Exists() && SettingsBufferStatus == 1) {
        ShowBufferState();
    } else if (ShownTitle != ShownStationName()) {
        ShownTitle = ShownStationName();
        TitleLabel->SetText(ShownTitle);
        StatusLabel->SetText(StationLine());
    }
    // No wrap is needed here: the count only climbs from 2 to 3, which hands the next second to
    // SongSecond.
    ++StatusCycle;
}

// While the song history is not the pane shown, the song goes on the two labels.
bool HistoryPaneHidden()
{
    return SettingsPaneTab == 1 || RecordPaneShown == 1;
}

QString ReadTitle()
{
    QString title = ReadSongTag("TITLE").value_or(QString());
    if (title.isEmpty())
        return title;
    CurrentSongText = title;
    const QString shown = title.left(StatusTitleChars);
    if (!shown.isEmpty() && HistoryPaneHidden())
        StatusLabel->SetText(TitleLabel->Text() != shown ? shown : CurrentStationName);
    return title;
}

QString ReadArtist()
{
    const std::optional<QString> tag = ReadSongTag("ARTIST");
    // A missing tag leaves the title alone as the song text; only a present but blank one empties
    // it.
    if (!tag)
        return QString();
    QString artist = TrimLowCodes(*tag).toString();
    // A blank artist empties the song text, title or not.
    CurrentSongText = !artist.isEmpty() && !CurrentSongText.isEmpty() ? artist + SongJoin + CurrentSongText : artist;
    if (!artist.isEmpty() && HistoryPaneHidden()) {
        ShownTitle = artist.left(TitleArtistChars);
        TitleLabel->SetText(ShownTitle);
    }
    return artist;
}

void UpdateTray(const QString& artist, const QString& title)
{
    if (SettingsTipsDisabled != 0) {
        Shell().setTrayTip(ProductName);
        return;
    }
    if (!artist.isEmpty() && !title.isEmpty()) {
        Shell().setTrayBalloon(title, artist, TrayBalloonUserIcon);
        Shell().setTrayTip(artist + SongJoin + title);
    } else {
        Shell().setTrayTip(CurrentStationName);
    }
    // Only a new song reaches the desktop, so each song shows one balloon.
    if (artist != BalloonSongArtist || title != BalloonSongTitle) {
        Shell().updateTrayIcon();
        BalloonSongArtist = artist;
        BalloonSongTitle = title;
    }
}

void SongSecond()
{
    CurrentSongText.clear();
    const QString title = ReadTitle();
    const QString artist = ReadArtist();
    if (CurrentSongText != LastHistorySong && !TrimLowCodes(CurrentSongText).isEmpty()) {
        AddSongHistoryRow(CurrentSongText);
        LastHistorySong = CurrentSongText;
    }
    // 9 becomes 10 and wraps to 0, so seven song seconds follow three station seconds.
    if (++StatusCycle >= CycleSeconds)
        StatusCycle = 0;
    if (Shell().trayIconShown() == 1)
        UpdateTray(artist, title);
}

}  // namespace

void UpdateNowPlaying()
{
    if (!PlayingStream().HasChannel())
        return;
    if (StatusCycle < StationPhaseSeconds)
        StationSecond();
    else
        SongSecond();
}
