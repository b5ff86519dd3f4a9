// The song history's rows and the lower pane's toggle between it and the server list.
#include "audio/now_playing.h"

#include "audio/playback.h"
#include "audio/recording.h"
#include "library/shell_requests.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int ArrowWhileServerList = 0;
constexpr int ArrowWhileSongHistory = 1;
constexpr int TipSongHistory = 27;
constexpr int TipServerUrl = 22;

void SwitchPane(int hide, int show)
{
    PlayerPanes[hide]->Show(false);
    PlayerPanes[hide]->Redraw();
    PlayerPanes[show]->Show(true);
    PlayerPanes[show]->Redraw();
}

}  // namespace

void AddSongHistoryRow(const QString& song)
{
    // The list has no insertion in front; 25 rows are rebuilt in no time.
    std::vector<gui::ListRow> rows;
    rows.reserve(SongHistoryRows + 1);
    rows.push_back({song, 0, -1, FormatNow("%H:%M"), QString()});
    const int kept = std::min(SongHistoryBox->RowCount(), SongHistoryRows - 1);
    for (int i = 0; i < kept; ++i)
        rows.push_back(SongHistoryBox->Row(i));
    SongHistoryBox->Clear();
    SongHistoryBox->AddRows(std::move(rows));
    SongHistoryBox->Select(0);
}

void TogglePlayerPane()
{
    Shell().expandMainWindow();
    RecordPaneShown = 0;
    PlayerPanes[RecordLogPane]->Show(false);
    if (SettingsPaneTab == 1) {
        PaneToggleButton->SetStripCell(RecordIconStrip, ArrowWhileSongHistory);
        PaneToggleButton->SetTooltip(Txt(TooltipTexts, TipServerUrl));
        SwitchPane(ServerListPane, SongHistoryPane);
        SettingsPaneTab = 0;
        // The labels go back to the station; the song shows in the list.
        TitleLabel->SetText(CurrentStationName);
        StatusLabel->SetText(CurrentGenreText + CurrentBitrateText);
        ShownTitle = CurrentStationName;
        StatusCycle = 0;
    } else {
        PaneToggleButton->SetStripCell(RecordIconStrip, ArrowWhileServerList);
        PaneToggleButton->SetTooltip(Txt(TooltipTexts, TipSongHistory));
        SwitchPane(SongHistoryPane, ServerListPane);
        SettingsPaneTab = 1;
    }
}
