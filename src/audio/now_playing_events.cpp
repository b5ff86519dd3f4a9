// The lower pane's gadgets: the pane toggle, the song history's search menu and the
// server list's menu and play action.
#include "audio/now_playing.h"

#include "audio/playback.h"
#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "ui/menus.h"
#include "ui/pages.h"
#include "ui/player_page.h"

namespace {

const QString CopyEnd = QStringLiteral("\r");

// The selected row's text (row 0 when none is selected) goes on the clipboard; an
// empty list copies nothing.
void CopySelectedRow(const gui::ListBox* box)
{
    if (box->RowCount() == 0)
        return;
    const int row = box->SelectedRow() >= 0 ? box->SelectedRow() : 0;
    Shell().setClipboardText(box->RowText(row) + CopyEnd);
}

void SongHistoryEvent(const gui::Event& event)
{
    Shell().rebuildSearchMenu(SettingsSearchEngines);
    if (event.kind != gui::EventKind::GadgetMenu)
        return;
    CopySelectedRow(SongHistoryBox);
    Shell().popUpSearchMenu(event.x, event.y);
}

void ServerListEvent(const gui::Event& event)
{
    if (event.kind == gui::EventKind::GadgetMenu) {
        CopySelectedRow(ServerListBox);
        ServerListMenu->Popup(event.x, event.y);
    } else if (event.kind == gui::EventKind::GadgetAction) {
        // Only that URL is tried.
        PlayerPage->Show(false);
        PlayStation(CurrentStationFile, ServerListBox->SelectedRow() + 1);
    }
}

}  // namespace

void HandleNowPlayingEvent(const gui::Event& event)
{
    if (event.source == PaneToggleButton) {
        if (event.kind == gui::EventKind::GadgetAction)
            TogglePlayerPane();
    } else if (event.source == SongHistoryBox) {
        SongHistoryEvent(event);
    } else if (event.source == ServerListBox) {
        ServerListEvent(event);
    }
}
