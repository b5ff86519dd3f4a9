/*
 * Routes each gadget event of the station list page to its handler by the gadget that sent it, and
 * gives other code small queries and actions on the list box. Every helper checks StationListBox
 * for null first, so while the page has no list box they do nothing or return an empty string or
 * false. Events from the two buttons are acted on only when they are actions.
 */
#include "library/station_list.h"

#include "library/shell_requests.h"
#include "library/station_menu.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

namespace {

void HandleListBoxEvent(const gui::Event& event)
{
    switch (event.kind) {
    case gui::EventKind::GadgetMenu:
        OpenStationMenu(event.x, event.y);
        break;
    case gui::EventKind::GadgetAction:
        Shell().playStation(Shell().pickStationFile(QString()), 0);
        break;
    // Every other kind of list-box event only redraws the box.
    default:
        StationListBox->Redraw();
        break;
    }
}

void HandleFilterComboEvent(const gui::Event& event)
{
    if (event.kind != gui::EventKind::GadgetAction)
        return;
    // NoFilterRow means the combo's text was typed rather than picked, so it searches; a picked
    // row becomes the filter under the current list mode.
    if (event.data == NoFilterRow)  // no row: text was typed
        SearchStations(GenreFilterCombo->Text());
    else
        FillStationList(SettingsListMode, event.data);
}

}  // namespace

void HandleStationListEvent(const gui::Event& event)
{
    if (!event.source)
        return;
    if (event.source == StationListBox)
        HandleListBoxEvent(event);
    else if (event.source == GenreFilterCombo)
        HandleFilterComboEvent(event);
    else if (event.source == ListModeButton && event.kind == gui::EventKind::GadgetAction)
        ToggleListMode();
    else if (event.source == NowPlayingButton && event.kind == gui::EventKind::GadgetAction)
        ShowNowPlaying();
}

QString SelectedStationRowFile()
{
    if (!StationListBox)
        return {};
    return StationListBox->Row(StationListBox->SelectedRow()).extra;
}

bool SelectStationRowByText(const QString& name)
{
    if (!StationListBox)
        return false;
    for (int i = 0; i < StationListBox->RowCount(); ++i) {
        if (StationListBox->RowText(i) == name) {
            StationListBox->Select(i);
            return true;
        }
    }
    return false;
}

bool HasSelectedStationRow()
{
    // A negative selected row means nothing is selected.
    return StationListBox && StationListBox->SelectedRow() >= 0;
}

void FocusStationList()
{
    if (StationListBox)
        StationListBox->SetFocus();
}
