// Station library timings over a generated library (tools/make_station_library.py).
// Each operation runs beside the bare work it is measured against:
//   LoadStationIndex            vs inflating the index entry alone (with the remembered
//                               station count, and without it: the folder listed)
//   RebuildStationIndex         vs opening every station file and extracting station_id.txt
//   FillStationList (all/genre) vs building the 20,000 row texts
//   SearchStations (two letters) vs a case-folded substring scan over the names
// and ResidentMemory reports what the loaded and listed library adds to the process.
//
//   VELMORA_BENCH_LIBRARY=/tmp/velmora-library bench_library
#include "library/list_batch.h"
#include "library/shared_zip_reader.h"
#include "library/station_count_file.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_list.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "platform/gui/list_box.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "ui/station_list_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const QString TwoLetters = QStringLiteral("ra");
constexpr int GenreFilter = 5 + 6;  // genre 7

void ResetLibrary()
{
    StationRecordArray.clear();
    trecord::Clear();
    StationRecordArray.shrink_to_fit();
}

// A record for every station file: the index and all later steps start from here.
void EnsureLoaded()
{
    if (StationRecordMap.empty())
        LoadStationIndex();
}

void BM_LoadStationIndex(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ResetLibrary();
        state.ResumeTiming();
        if (LoadStationIndex() != 1)
            state.SkipWithError("vlm.dat was not trusted");
    }
    state.counters["stations"] = double(StationRecordMap.size());
}

// The first start after names changed in stations/: the remembered count cannot be used,
// so the folder is listed (and its count remembered again).
void BM_LoadStationIndexListing(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ResetLibrary();
        QFile::remove(StationCountFileName);
        state.ResumeTiming();
        if (LoadStationIndex() != 1)
            state.SkipWithError("vlm.dat was not trusted");
    }
}

void BM_InflateIndexEntryAlone(benchmark::State& state)
{
    for (auto _ : state) {
        io::ZipReader zip;
        zip.Open(QStringLiteral("vlm.dat"));
        benchmark::DoNotOptimize(zip.Extract(u"vlm.dat").data.size());
    }
}

void BM_RebuildStationIndex(benchmark::State& state)
{
    for (auto _ : state)
        RebuildStationIndex();
    state.counters["stations"] = double(StationRecordMap.size());
}

void BM_OpenAndExtractStationIdsAlone(benchmark::State& state)
{
    const QStringList files = QDir(StationsFolder).entryList(QDir::Files);
    for (auto _ : state) {
        io::ZipReader zip;
        for (const QString& file : files) {
            zip.Open(StationsFolder + file);
            benchmark::DoNotOptimize(zip.Extract(StationIdEntry, StationIdEntryCap).data.size());
            zip.Close();
        }
    }
}

void BM_FillStationListAll(benchmark::State& state)
{
    EnsureLoaded();
    for (auto _ : state) {
        FillStationList(0, 0);
        QCoreApplication::processEvents();  // the view takes in its rows
    }
    state.counters["rows"] = StationListBox->RowCount();
}

void BM_FillStationListGenre(benchmark::State& state)
{
    EnsureLoaded();
    for (auto _ : state) {
        FillStationList(0, GenreFilter);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = StationListBox->RowCount();
}

void BM_BuildRowTextsAlone(benchmark::State& state)
{
    EnsureLoaded();
    for (auto _ : state) {
        std::vector<gui::ListRow> rows;
        rows.reserve(StationRecordMap.size());
        for (const auto& [key, record] : StationRecordMap)
            rows.push_back(StationRow(*record));
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_SearchTwoLetters(benchmark::State& state)
{
    EnsureLoaded();
    for (auto _ : state) {
        SearchStations(TwoLetters);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = StationListBox->RowCount();
}

void BM_CaseFoldedScanAlone(benchmark::State& state)
{
    EnsureLoaded();
    for (auto _ : state) {
        int found = 0;
        for (const auto& [key, record] : StationRecordMap)
            found += record->name.contains(TwoLetters, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    }
    return 0;
}

// What the library adds to a process that has not held a library before: records,
// map and array, and the 20,000 rows of the list. Measured once in main, before any
// other benchmark has allocated and freed memory the heap could reuse.
double AddedResidentMiB = 0;

void MeasureResidentMemory()
{
    const double before = ResidentMiB();
    LoadStationIndex();
    FillStationList(0, 0);
    QCoreApplication::processEvents();
    AddedResidentMiB = ResidentMiB() - before;
    StationListBox->Clear();
    ResetLibrary();
}

void BM_ResidentMemory(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AddedResidentMiB);
    state.counters["added_MiB"] = AddedResidentMiB;
}

BENCHMARK(BM_LoadStationIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStationIndexListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateIndexEntryAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildStationIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndExtractStationIdsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillStationListAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillStationListGenre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRowTextsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTwoLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseFoldedScanAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentMemory)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QByteArray folder = qgetenv("VELMORA_BENCH_LIBRARY");
    if (folder.isEmpty() || !QDir::setCurrent(QString::fromLocal8Bit(folder)) || !QDir(StationsFolder).exists()) {
        std::fprintf(stderr, "VELMORA_BENCH_LIBRARY must name a folder made by tools/make_station_library.py\n");
        return 1;
    }
    RegisterEmbeddedFiles();
    LoadLanguageTexts(EnglishLanguage);
    gui::ListBox list(nullptr, QStringLiteral("StationListBox"), QRect(0, 0, 278, 400));
    list.Widget()->show();
    StationListBox = &list;
    QCoreApplication::processEvents();
    MeasureResidentMemory();
    // A trusted index for the load benchmark, written from a full rebuild.
    RebuildStationIndex();
    if (SaveStationIndex() != 1)
        return 1;
    ResetLibrary();
    benchmark::RunSpecifiedBenchmarks();
    StationListBox = nullptr;
    benchmark::Shutdown();
    return 0;
}
