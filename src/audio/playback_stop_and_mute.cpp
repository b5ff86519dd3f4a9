// Stop, mute and unmute, next and previous station.
#include "audio/playback.h"

#include "audio/playback_hooks.h"
#include "audio/player_looks.h"
#include "audio/station_logo.h"
#include "library/station_list.h"
#include "settings/settings.h"
#include "ui/menus.h"
#include "ui/station_list_page.h"

void StopPlayback()
{
    ShowTitle(ShortStationName());
    if (PlaybackMuted == 0) {
        if (HaveStreamChannel())
            sound::SetChannelVolume(StreamChannel, 0.0f);
        ShowMuteButtonMuted();
        MuteMenuItem->SetEnabled(false);
        PlaybackMuted = 1;
    }
    ShowStatus(CurrentGenreText);
    ShowMetersAtRest();
    if (HaveStreamSound())
        ReleaseStreamSound();
    if (auto step = CurrentVisualiserSteps().emptyParticles)
        step();
    DrawStationLogo();
}

namespace {

// Unmuting with no channel left plays `file` again, or the selected row's station when
// `file` is empty.
void ToggleMuteOf(const QString& file)
{
    if (!HaveStreamSound())
        return;
    if (PlaybackMuted == 0) {
        if (HaveStreamChannel())
            sound::SetChannelVolume(StreamChannel, 0.0f);
        ShowMuteButtonMuted();
        MuteMenuItem->SetChecked(true);
        PlaybackMuted = 1;
        return;
    }
    ShowMuteButtonAudible();
    if (HaveStreamChannel())
        sound::SetChannelVolume(StreamChannel, VolumeToGain(SettingsVolume));
    else
        PlayStation(PickStationFile(file), 0);
    MuteMenuItem->SetEnabled(true);
    MuteMenuItem->SetChecked(false);
    PlaybackMuted = 0;
}

}  // namespace

void ToggleMute()
{
    ToggleMuteOf(QString());
}

void RestartStoppedStation()
{
    // Copied: PickStationFile sets CurrentStationFile while it is passed by reference.
    const QString file = CurrentStationFile;
    ToggleMuteOf(file);
}

namespace {

// The selected row of the station list; with none, the whole list is filled and asked
// again. -1 when there is still none.
int SelectedRowOrAll()
{
    int r = StationListBox->SelectedRow();
    if (r >= 0)
        return r;
    SettingsListMode = 0;
    FillStationList(0, FilterAll);
    return StationListBox->SelectedRow();
}

void PlayRowAfter(int step)
{
    const int r = SelectedRowOrAll();
    if (r < 0)
        return;
    const int last = StationListBox->RowCount() - 1;
    int next = r + step;
    if (next > last)
        next = 0;
    else if (next < 0)
        next = last;
    StationListBox->Select(next);
    PlayStation(PickStationFile(QString()), 0);
}

}  // namespace

void PlayNextStation()
{
    PlayRowAfter(1);
}

void PlayPreviousStation()
{
    PlayRowAfter(-1);
}
