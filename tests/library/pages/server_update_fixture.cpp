/*
 * Builds the shared harness for the update-page tests. SetUp builds the main window once, replaces
 * TimerFast, empties the event queue and the program folder, starts a station server, resets
 * settings, records and shell requests, then shows the update page. Free helpers turn entries into
 * zip bytes through a temporary file and write list lines of the form stem=size. An event hook
 * counts each fast tick once the progress bar exists, records the bar's fraction, and runs any
 * step OnTick scheduled for that tick number. ticksSeen, tickSteps and fractions are file-level
 * state that SetUp clears before every test.
 */
#include "server_update_fixture.h"

#include "shell/shell_requests_install.h"
#include "support/window/built_window.h"

#include "library/rating_files.h"
#include "library/server_update.h"
#include "library/shell_requests.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "platform/io/zip_writer.h"
#include "settings/apply_language.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "ui/main_window.h"
#include "ui/program_timers.h"
#include "ui/update_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace updatetest {

namespace {

// Fast ticks counted since SetUp; OnTick schedules relative to it, so the first counted tick is 1.
int ticksSeen = 0;
// Keyed by absolute tick number, so a second OnTick landing on the same tick replaces the first
// step.
std::map<int, std::function<void()>> tickSteps;
// One fraction per counted tick, in order: index 0 is tick 1.
std::vector<double> fractions;

// The path holds the process id, so parallel test processes don't share it; calls within one
// process reuse it and remove it after reading. If Create fails or the file can't be read back,
// the result is empty.
QByteArray ZipBytes(const QList<std::pair<QString, QByteArray>>& entries)
{
    const QString path
        = QDir::temp().filePath("velmora-update-test-" + QString::number(QCoreApplication::applicationPid()));
    io::ZipWriter zip;
    if (zip.Create(path) != io::ZipStatus::Ok)
        return {};
    for (const auto& [name, bytes] : entries)
        zip.Add(name, bytes);
    zip.Close();
    QFile f(path);
    QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.remove();
    return bytes;
}

// station_id.txt is CRLF-separated: the name, a web address, the genre, the digit 1 and a loopback
// URL ending in the name.
std::pair<QString, QByteArray> StationIdEntryOf(const QString& name, int genre)
{
    return {"station_id.txt",
            (name + "\r\nhttp://www.example.org\r\n" + QString::number(genre) + "\r\n1\r\nhttp://127.0.0.1:1/" + name)
                .toLatin1()};
}

// Only ticks of the current TimerFast count, and only while the progress bar exists. The fraction
// is recorded before the step runs, so fractions[k-1] shows the bar before step k acted.
void WatchTicks(const gui::Event& e)
{
    if (e.kind != gui::EventKind::TimerTick || e.source != TimerFast || !UpdateProgressBar)
        return;
    ++ticksSeen;
    fractions.push_back(UpdateProgressBar->Fraction());
    if (const auto it = tickSteps.find(ticksSeen); it != tickSteps.end())
        it->second();
}

// The window is built once per process, and so is the hook; adding it on every SetUp would count
// each tick several times.
void BuildOnce()
{
    static bool watching = false;
    BuildMainWindowOnce();
    if (!watching)
        gui::AddEventHook(WatchTicks);
    watching = true;
}

}  // namespace

QByteArray StationBytes(const QString& name, bool custom, int genre)
{
    QList<std::pair<QString, QByteArray>> entries{StationIdEntryOf(name, genre)};
    if (custom)
        entries.append({"custom", QByteArray()});
    return ZipBytes(entries);
}

// Each byte is uniform over 0..255, so the result differs between runs and zip can't shrink it.
QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Because the logo bytes don't compress, the archive is about size bytes plus the zip overhead.
QByteArray LargeStationBytes(const QString& name, int size)
{
    return ZipBytes({StationIdEntryOf(name, 3), {"station_ico.png", RandomBytes(size)}});
}

QByteArray ListArchive(const QByteArray& listText)
{
    return ZipBytes({{"vlm_stations.txt", listText}});
}

// The size is the byte count of the archive in decimal: a 412-byte archive named "rock" gives
// "rock=412". There is no line end; callers join lines themselves.
QByteArray ListLine(const QString& stem, const QByteArray& bytes)
{
    return stem.toUtf8() + "=" + QByteArray::number(bytes.size());
}

// BuildOnce comes first so TimerFast and the page widgets exist. A new timer and an empty queue
// keep ticks and posted events, such as a cancel, from leaking between tests. Update mode and
// auto-download start at 0, and the counters are reset last, after the shell is installed.
void UpdateTest::SetUp()
{
    BuildOnce();
    delete TimerFast;
    TimerFast = new gui::Timer(TimerFastPeriodMs);
    gui::ClearEventQueue();
    folder = std::make_unique<testsupport::TempProgramFolder>();
    ASSERT_TRUE(QDir().mkpath("stations"));
    ASSERT_TRUE(QDir().mkpath("db"));
    server = std::make_unique<testsupport::StationServer>();
    ASSERT_TRUE(server->Ok());
    SettingsServerUrl = server->BaseUrl();
    SettingsUpdateMode = 0;
    AutoDownloadActive = 0;
    trecord::Clear();
    StationRecordArray.clear();
    played.clear();
    ShellRequests shell;
    shell.showPage = ShowPage;
    shell.playStation = [](const QString& file, int) {
        played << file;
        return 0;
    };
    SetShellRequests(shell);
    ticksSeen = 0;
    tickSteps.clear();
    fractions.clear();
    UpdateTreeView->Clear();
    ShowPage(PageUpdate);
}

// The steps are dropped so that lambdas capturing the test or its locals don't outlive it; the
// server goes before the folder.
void UpdateTest::TearDown()
{
    InstallShellRequests();  // the program's own, as the window build left them
    tickSteps.clear();
    server.reset();
    folder.reset();
}

// The rating file holds the rating, CRLF, 0, CRLF; a rating of 0 or below writes no rating file.
void UpdateTest::AddLocal(const QString& file, const QByteArray& bytes, int rating)
{
    ASSERT_TRUE(folder->WriteFile("stations/" + file, bytes));
    if (rating > 0) {
        ASSERT_TRUE(folder->WriteFile(RatingFilePath(file), QByteArray::number(rating) + "\r\n0\r\n"));
    }
}

// These are the top-level nodes in tree order, which tests index by their Group enum.
QStringList UpdateTest::GroupTexts() const
{
    QStringList texts;
    for (int i = 0; i < UpdateTreeView->ChildCount(gui::TreeView::Root); ++i)
        texts << UpdateTreeView->NodeText(UpdateTreeView->Child(gui::TreeView::Root, i));
    return texts;
}

// The list is sorted, so comparisons don't depend on the order the update filled the group.
QStringList UpdateTest::Children(int group) const
{
    QStringList texts;
    const int node = UpdateTreeView->Child(gui::TreeView::Root, group);
    for (int i = 0; i < UpdateTreeView->ChildCount(node); ++i)
        texts << UpdateTreeView->NodeText(UpdateTreeView->Child(node, i));
    texts.sort();
    return texts;
}

// With 5 ticks counted, OnTick(1, s) runs s at tick 6.
void UpdateTest::OnTick(int n, std::function<void()> step)
{
    tickSteps[ticksSeen + n] = std::move(step);
}

// Returns a reference to file-level state that the next SetUp clears.
const std::vector<double>& UpdateTest::FractionsAtTicks() const
{
    return fractions;
}

}  // namespace updatetest
