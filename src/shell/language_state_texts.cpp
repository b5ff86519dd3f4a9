// The language texts that follow the run-time state of playing, recording, the proxy
// and the station list; ApplyLanguage runs them after its fixed texts.
#include "shell/language_state_texts.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/proxy_login.h"
#include "audio/recording.h"
#include "library/station_rows.h"
#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"

namespace {

void ApplyProxyLoginButton()
{
    const bool accepted = CheckProxySettings(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer) == 1;
    ProxyLoginButton->Show(accepted && ProxyApplied == 0);
}

void ApplyPlayerTips()
{
    MuteButton->SetTooltip(Txt(TooltipTexts, PlaybackMuted == 1 ? 2 : 1));
    if (RecordingActive == 0)
        RecordButton->SetTooltip(Txt(RecordingTexts, 0) + " (" + CurrentStationName + ")");
    else
        RecordButton->SetTooltip(Txt(RecordingTexts, 1) + " (" + RecordingStationName + ")");
    SpectrumCanvas->SetTooltip(Txt(TooltipTexts, 3) + ": " + CurrentStationHost);
    VolumeKnob->SetTooltip(Txt(TooltipTexts, 11) + " " + QString::number(SettingsVolume) + "%");
}

void ApplyStateTexts()
{
    ApplyProxyLoginButton();
    ApplyPlayerTips();
    for (int row = 0; row < StationListBox->RowCount(); ++row)
        RefreshStationRowTip(StationListBox, row);
    CurrentGenreText = GenreText(CurrentGenre);
    StatusLabel->SetText(CurrentGenreText);
    // The next status update writes the title label again, in the new language's state.
    ShownTitle.clear();
}

}  // namespace

void InstallLanguageStateTexts()
{
    SetLanguageStateStep(ApplyStateTexts);
}
