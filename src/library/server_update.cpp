// UpdateStationsFromServer: the list, the deletions, the plan, the downloads in a nested
// wait, then the counts, the rebuild and the refill.
#include "library/server_update.h"

#include "library/data_fetcher.h"
#include "library/library_logging.h"
#include "library/server_list.h"
#include "library/shared_zip_reader.h"
#include "library/shell_requests.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_list.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "platform/io/atomic_file.h"
#include "platform/io/text_number.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/program_timers.h"
#include "ui/update_page.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <map>
#include <optional>

int AutoDownloadActive = 0;

namespace {

const QString ListArchive = QStringLiteral("vlm_stations.zip");
const QString ListEntry = QStringLiteral("vlm_stations.txt");
const QString CustomEntry = QStringLiteral("custom");
const QString ServerDownSuffix = QStringLiteral(" - Server down?!");
const QString StationsWriteFailedText = QStringLiteral("Couldn't write to stations!");
const QString BytesSuffix = QStringLiteral(" Bytes");
const QString Ellipsis = QStringLiteral("...");
constexpr int NewText = 1;           // U1 "New Stations"
constexpr int UpdatedText = 2;       // U2 "Updated Stations"
constexpr int CurrentText = 3;       // U3 "Current Stations"
constexpr int DeletedText = 4;       // U4 "Deleted Stations"
constexpr int DownloadingText = 5;   // U5 "Downloading"
constexpr int DisconnectText = 6;    // U6 "Disconnect"
constexpr int FileNotFoundText = 5;  // E5 "File not found."
constexpr int PleaseWaitText = 1;    // L1 "Please wait"
constexpr int BackTip = 0;           // T0 "Back"
constexpr qint64 ListEntryCap = 16 * 1024 * 1024;

struct GroupNodes {
    int fresh = -1;
    int updated = -1;
    int current = -1;
    int deleted = -1;
};

// What the downloads could not bring into the library.
struct Shortfall {
    int queued = 0;
    int notFetched = 0;
    int notSaved = 0;
    bool Any() const { return notFetched + notSaved > 0; }
};

void ShowRunning(bool running)
{
    UpdateTreeView->Show(!running);
    UpdateProgressBar->Show(running);
    UpdateStatusLabel->Show(running);
    UpdateDetailLabel->Show(running);
}

GroupNodes AddGroupNodes()
{
    GroupNodes g;
    g.fresh = UpdateTreeView->AddNode(gui::TreeView::Root, Txt(UpdateTexts, NewText));
    g.updated = UpdateTreeView->AddNode(gui::TreeView::Root, Txt(UpdateTexts, UpdatedText));
    g.current = UpdateTreeView->AddNode(gui::TreeView::Root, Txt(UpdateTexts, CurrentText));
    g.deleted = UpdateTreeView->AddNode(gui::TreeView::Root, Txt(UpdateTexts, DeletedText));
    return g;
}

// The list's entries, or nothing when the archive did not come, cannot be read, or names
// no station (a list that names nothing would delete the whole library).
std::optional<ServerList> FetchServerList()
{
    if (DownloadToFile(SettingsServerUrl + ListArchive, ListArchive) != 1)
        return std::nullopt;
    ZipEntryStream.clear();
    if (SharedZipReader.Open(ListArchive) == io::ZipStatus::Ok) {
        io::ZipData data = SharedZipReader.Extract(ListEntry, ListEntryCap);
        if (data.status == io::ZipStatus::Ok)
            ZipEntryStream = data.data;
    }
    SharedZipReader.Close();
    if (ZipEntryStream.isEmpty())
        return std::nullopt;
    ServerList list = SplitServerList(ZipEntryStream);
    if (!ListNamesAStation(list.entries)) {
        qCDebug(lcLibrary, "station list refused: it names no station");
        return std::nullopt;
    }
    return list;
}

bool IsCustomStation(const QString& path)
{
    const bool custom = SharedZipReader.Open(path) == io::ZipStatus::Ok && SharedZipReader.ContainsExactly(CustomEntry);
    SharedZipReader.Close();
    return custom;
}

// Local stations the list does not name (letter case counts) go, unless marked custom.
// Their records and rating files stay until the rebuild.
void DeleteUnlisted(const QStringList& entries, int deletedNode)
{
    QHash<QString, int> listed;
    for (const QString& entry : entries)
        ++listed[GetListLineFileName(entry)];
    for (const auto& [key, record] : StationRecordMap) {
        const auto it = listed.find(record->filename);
        if (it != listed.end()) {
            if (--it.value() == 0)
                listed.erase(it);
            continue;
        }
        const QString path = StationFilePath(record->filename);
        if (path.isEmpty() || IsCustomStation(path))
            continue;
        UpdateTreeView->AddNode(deletedNode, record->filename);
        QFile::remove(path);
    }
}

QString ShownSize(const QString& sizeText)
{
    return KeptSizeText(sizeText) + BytesSuffix;
}

// The library keeps one station of names that differ only in letter case, so of such
// listed names only one is kept and fetched: that of the station the library holds while
// its file is there (kept as listed, or custom), else the first listed. Keyed by any of
// the names; the value is the one to use.
using NamesByCase = std::map<QString, QString, UpperCaseLess>;
NamesByCase NameOfEachCase(const QStringList& entries)
{
    NamesByCase names;
    for (const QString& entry : entries) {
        const QString name = GetListLineFileName(entry);
        if (!IsUsableListName(name) || names.contains(name))
            continue;
        // Only a held station spelled otherwise needs its file looked at: the planning
        // looks at the listed name's own file anyway.
        const StationRecord held = FindStationRecord(name);
        const bool keptOtherSpelling
            = held && held->filename != name && QFileInfo(StationFilePath(held->filename)).isFile();
        names.emplace(name, keptOtherSpelling ? held->filename : name);
    }
    return names;
}

// Files to fetch, in list order: another size than listed, or (update mode 0) missing.
// Current ones go under their node; names that are not plain, repeated or that differ
// from the one kept only in letter case are passed over.
std::vector<TStationFile> PlanFetches(const ServerList& list, int currentNode)
{
    std::vector<TStationFile> queue;
    NamesByCase names = NameOfEachCase(list.entries);
    for (const QString& entry : list.entries) {
        const QString name = GetListLineFileName(entry);
        const auto it = names.find(name);
        if (it == names.end() || it->second != name) {
            qCDebug(lcLibrary, "list entry %s skipped: %s", qUtf8Printable(name),
                    IsUsableListName(name) ? "listed before, or in another letter case" : "not a plain file name");
            continue;
        }
        names.erase(it);  // planned once
        const QString size = GetListLineSize(entry);
        const QFileInfo local(StationFilePath(name));
        const bool exists = local.isFile();
        const int listedSize = io::ReadLeadingInt(size);
        if (exists && listedSize == local.size()) {
            UpdateTreeView->AddNode(currentNode, name, ShownSize(size));
            continue;
        }
        if (exists || SettingsUpdateMode == 0)
            queue.push_back({name, KeptSizeText(size), exists ? 1 : 0, ListNameBytes(name, list.coding)});
    }
    return queue;
}

void CancelledByUser()
{
    if (AutoDownloadActive == 0) {
        AboutPage->Show(true);
        UpdatePage->Show(false);
    }
    MainWindow->Redraw();
}

// The nested wait of the downloads: it serves the fast timer's ticks, the cancel, the
// window's close and the session's end; every other event is dropped.
Shortfall RunDownloads(const std::vector<TStationFile>& queue, const GroupNodes& nodes)
{
    TDataFetcher fetcher;
    fetcher.Load(queue, SettingsServerUrl);
    const double queued = double(queue.size());
    int lastPercent = 0;
    const FastTicksHold ticks;  // the loop works on them
    const auto arrived = [&](const TStationFile& f) {
        UpdateTreeView->AddNode(f.ft == 1 ? nodes.updated : nodes.fresh, f.name, f.size_str + BytesSuffix);
    };
    while (fetcher.isFinished() != 1) {
        const gui::Event e = gui::WaitEvent();
        using K = gui::EventKind;
        if (e.kind == K::TimerTick && e.source == TimerFast) {
            fetcher.process(arrived);
            const double f = (queued - fetcher.Remaining()) / queued;
            const int p = int(f * 100);
            if (p != lastPercent)
                UpdateProgressBar->SetFraction(f);
            lastPercent = p;
        } else if (e.kind == K::GadgetAction && e.source == UpdateBackButton) {
            CancelledByUser();
            break;
        } else if ((e.kind == K::WindowClose && e.source == MainWindow) || e.kind == K::AppTerminate) {
            MainWindow->Redraw();
            fetcher.Free(arrived);
            Shell().exitApplication();
        }
    }
    fetcher.Free(arrived);
    return {int(queue.size()), fetcher.NotFetched(), fetcher.NotSaved()};
}

void ShowCounts(const GroupNodes& nodes)
{
    for (const int node : {nodes.fresh, nodes.updated, nodes.current, nodes.deleted})
        UpdateTreeView->SetNodeText(node,
                                    UpdateTreeView->NodeText(node) + QStringLiteral(" (")
                                        + QString::number(UpdateTreeView->ChildCount(node)) + u')');
}

// The tree lies over the status line (the page's build puts it one pixel above); while
// the status tells of a failure, the tree starts below it.
void PlaceTree(bool belowStatus)
{
    const QRect status = UpdateStatusLabel->Rect();
    QRect tree = UpdateTreeView->Rect();
    tree.setTop(belowStatus ? status.bottom() + 1 : status.top() - 1);
    UpdateTreeView->SetRect(tree);
}

// A shortfall stays on the status line: why (a failed write first, as the user can act
// on it), and how many of the queued stations are missing.
void ShowIdle(const Shortfall& shortfall)
{
    const bool tell = shortfall.Any();
    UpdateProgressBar->Show(false);
    UpdateStatusLabel->Show(tell);
    UpdateDetailLabel->Show(tell);
    UpdateStatusLabel->SetText(!tell                        ? QString()
                                   : shortfall.notSaved > 0 ? StationsWriteFailedText
                                                            : Txt(ErrorTexts, FileNotFoundText) + ServerDownSuffix);
    UpdateDetailLabel->SetText(
        tell ? QStringLiteral("%1/%2").arg(shortfall.notFetched + shortfall.notSaved).arg(shortfall.queued)
             : QString());
    PlaceTree(tell);
    UpdateBackButton->SetTooltip(Txt(TooltipTexts, BackTip));
    UpdatePage->Redraw();
    ShowListModeButton(0);
    SettingsListMode = 0;
    UpdateTreeView->Show(true);
}

}  // namespace

void UpdateStationsFromServer()
{
    ShowRunning(true);
    UpdateStatusLabel->SetText(Txt(UpdateTexts, DownloadingText) + Ellipsis);
    UpdateBackButton->SetTooltip(Txt(UpdateTexts, DisconnectText));
    const GroupNodes nodes = AddGroupNodes();
    UpdatePage->RedrawNow();  // the page shows before the list download

    const std::optional<ServerList> list = FetchServerList();
    if (!list) {
        UpdateStatusLabel->SetText(Txt(ErrorTexts, FileNotFoundText) + ServerDownSuffix);
        return;
    }
    QFile::remove(ListArchive);
    // From here the station files change: the index goes first, so that a run killed
    // among the deletions and downloads is rebuilt at the next start. Temporary files
    // of a cut-off earlier run go too, before this run makes its own.
    MarkStationDataChanged();
    io::RemoveShortParts(StationsFolder);
    DeleteUnlisted(list->entries, nodes.deleted);
    const std::vector<TStationFile> queue = PlanFetches(*list, nodes.current);
    Shortfall shortfall;
    if (!queue.empty()) {
        UpdateStatusLabel->SetText(Txt(UpdateTexts, DownloadingText) + Ellipsis);
        shortfall = RunDownloads(queue, nodes);
    }
    UpdateProgressBar->SetFraction(1.0);
    ShowCounts(nodes);
    UpdatePage->Redraw();
    UpdateStatusLabel->SetText(Txt(StatusTexts, PleaseWaitText) + Ellipsis);
    RebuildStationIndex();
    FillStationList(0, 0);
    ShowIdle(shortfall);
}
