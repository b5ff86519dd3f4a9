// The station-list page: the list with a row of controls under it.
#include "shell/window_build.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"
#include "settings/apply_language.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

void BuildStationListPage()
{
    StationListPage = MakePage("StationListPage", true);
    StationListPage->Show(false);
    // One pixel beyond the page's left, right and top edges, so its border is not seen.
    StationListBox = Locked(new gui::ListBox(StationListPage, "StationListBox", QRect(-1, -1, 280, 123)), AllLocks);
    StationListBox->SetIconStrip(StationRowIconStrip);
    GenreFilterCombo = Locked(new gui::ComboBox(StationListPage, "GenreFilterCombo", QRect(33, 124, 152, 28), true),
                              Locks{1, 1, 0, 1});
    for (const QString& text : GenreFilterRowTexts())
        GenreFilterCombo->AddRow(text);
    GenreFilterCombo->Select(FilterAll);
}
