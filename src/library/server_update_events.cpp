// The update page's gadgets while no update runs, and the about page's update button.
#include "library/server_update.h"

#include "library/current_station.h"
#include "library/shell_requests.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "ui/about_page.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

#include <QFileInfo>

namespace {

void StartUpdate()
{
    UpdateStatusLabel->SetText(QString());
    UpdateDetailLabel->SetText(QString());
    UpdateProgressBar->SetFraction(0);
    UpdateTreeView->Clear();
    Shell().showPage(PageUpdate);
    UpdateStationsFromServer();
}

// Only from the update page: a click that waited in the queue through the first run's
// download would otherwise show the about page beside the page that run left up.
void BackToAbout()
{
    if (UpdatePage->IsHidden())
        return;
    UpdatePage->Show(false);
    AboutPage->Show(true);
    MainWindow->Redraw();
}

// The station file a node names, when it is one that exists; "" for group nodes and
// deleted stations.
QString ExistingStationOfNode(int node)
{
    if (node < 0)
        return QString();
    const QString text = UpdateTreeView->NodeText(node);
    if (!HasExtension(text, StationExtension))
        return QString();
    const QString path = StationFilePath(text);
    return !path.isEmpty() && QFileInfo(path).isFile() ? text : QString();
}

void ShowNodeDetails()
{
    const int node = UpdateTreeView->SelectedNode();
    const QString file = ExistingStationOfNode(node);
    if (file.isEmpty() || UpdateTreeView->ChildCount(node) > 0)
        return;
    const StationRecord record = FindStationRecord(file);
    if (!record)
        return;
    const QString extra = UpdateTreeView->NodeExtra(node);
    UpdateTreeView->AddNode(node, record->name);
    UpdateTreeView->AddNode(node, GenreText(record->genre));
    UpdateTreeView->AddNode(node, extra);
}

void PlayNode()
{
    const QString file = ExistingStationOfNode(UpdateTreeView->SelectedNode());
    if (file.isEmpty())
        return;
    CurrentStationName.clear();
    Shell().showPage(PageStationList);
    if (StationListBox && StationListBox->SelectedRow() >= 0)
        StationListBox->Select(-1);
    Shell().playStation(Shell().pickStationFile(file), 0);
}

}  // namespace

void HandleServerUpdateEvent(const gui::Event& event)
{
    using K = gui::EventKind;
    if (event.source == DatabaseUpdateButton && event.kind == K::GadgetAction)
        StartUpdate();
    else if (event.source == UpdateBackButton && event.kind == K::GadgetAction)
        BackToAbout();
    else if (event.source == UpdateTreeView && event.kind == K::GadgetSelect)
        ShowNodeDetails();
    else if (event.source == UpdateTreeView && event.kind == K::GadgetAction)
        PlayNode();
}
