// Which rows the station list shows under each filter and each search, from the
// records alone: no list gadget.
#include "library_fixture.h"

#include "library/recently_played.h"
#include "library/station_list_rows.h"
#include "library/station_rows.h"
#include "ui/station_filters.h"

#include <set>

namespace {

using namespace libtest;
using Rows = std::vector<gui::ListRow>;

// Maps each row to its station file name through `extra`, so a whole list compares as one file
// list and a mismatch prints readably.
QStringList Files(const Rows& rows)
{
    QStringList files;
    for (const gui::ListRow& row : rows)
        files << row.extra;
    return files;
}

// Same file list built from records through their filename field, keeping the vector's order.
QStringList Files(const std::vector<StationRecord>& records)
{
    QStringList files;
    for (const StationRecord& record : records)
        files << record->filename;
    return files;
}

// Everything a row shows, in one text that prints when it differs.
QString Shown(const gui::ListRow& row)
{
    // The two-string arg() call fills %4 and %5 at once, so the tooltip and the file name both
    // land in the text.
    return QString("%1 | %2 | %3 | %4 | %5").arg(row.text).arg(row.flags).arg(row.icon).arg(row.tooltip, row.extra);
}

// All six files in name order, which is what FilterAll and the empty search are expected to list.
const QStringList Every{"alpha.vlm", "bravo.vlm", "charlie.vlm", "delta.vlm", "echo.vlm", "foxtrot.vlm"};

// Six records: ratings 5/4/3/none, favourites, three genres, station files a day apart.
class StationListRowsTest : public LibraryFolderTest {
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        struct Station {
            const char* file;
            const char* name;
            int genre;
            int rating;
            int fav;
            qint64 modified;
        };
        // Newest file first gives delta (6), bravo (5), foxtrot (4), alpha (3), echo (2), charlie
        // (1), which is the FilterRecentlyAdded order below. Echo's genre 24 is the one
        // FilterLastGenre expects.
        const Station stations[] = {
            {"alpha.vlm", "Alpha Rock", 1, 5, 1, 3 * Day},     {"bravo.vlm", "Bravo Jazz", 2, 4, 0, 5 * Day},
            {"charlie.vlm", "Charlie ROCK", 1, 3, 1, 1 * Day}, {"delta.vlm", "Delta", 0, 0, 0, 6 * Day},
            {"echo.vlm", "Écho Pop", 24, 5, 0, 2 * Day},       {"foxtrot.vlm", "Foxtrot", 2, 4, 1, 4 * Day},
        };
        for (const Station& s : stations) {
            trecord::Add(QString::fromUtf8(s.name), s.file, s.genre, s.rating, s.fav);
            const QString path = QString("stations/") + s.file;
            // The contents are never read, so any bytes will do.
            WriteBytes(path, "a station");  // only its time is read
            SetModified(path, s.modified + HalfDay);
        }
    }
};

TEST_F(StationListRowsTest, EveryFilterListsItsStationsInItsOrder)
{
    // Upper-case names match the lower-case files in any letter case. GONE.VLM has no record, so
    // "(My Playlist)" lists echo, alpha, bravo in this list's order.
    RecentlyPlayedList = {"ECHO.VLM", "GONE.VLM", "ALPHA.VLM", "BRAVO.VLM"};
    struct Case {
        int filter;
        QStringList all;
        QStringList favourites;
    };
    // Highest rated keeps only ratings 5 and 4: alpha and echo, then bravo and foxtrot, each pair
    // in name order. Charlie's 3 and delta's missing rating drop out. Filters past the last genre
    // and NoFilterRow list nothing.
    const Case cases[] = {
        {FilterAll, Every, {"alpha.vlm", "charlie.vlm", "foxtrot.vlm"}},
        {FilterRecentlyAdded,
         {"delta.vlm", "bravo.vlm", "foxtrot.vlm", "alpha.vlm", "echo.vlm", "charlie.vlm"},
         {"foxtrot.vlm", "alpha.vlm", "charlie.vlm"}},
        {FilterHighestRated, {"alpha.vlm", "echo.vlm", "bravo.vlm", "foxtrot.vlm"}, {"alpha.vlm", "foxtrot.vlm"}},
        {FilterMyPlaylist, {"echo.vlm", "alpha.vlm", "bravo.vlm"}, {"alpha.vlm"}},
        {FilterFirstGenre, {"alpha.vlm", "charlie.vlm"}, {"alpha.vlm", "charlie.vlm"}},  // genre 1
        {FilterFirstGenre + 1, {"bravo.vlm", "foxtrot.vlm"}, {"foxtrot.vlm"}},           // genre 2
        {FilterLastGenre, {"echo.vlm"}, {}},                                             // genre 24
        {FilterLastGenre + 1, {}, {}},
        {NoFilterRow, {}, {}},
    };
    for (const Case& c : cases) {
        for (bool favouritesOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << "filter " << c.filter << " favourites only " << favouritesOnly);
            // The first argument true keeps only favourites (alpha, charlie, foxtrot) within the
            // same filter and order.
            const Rows rows = StationListRows(favouritesOnly, c.filter);
            EXPECT_EQ(Files(rows), favouritesOnly ? c.favourites : c.all);
            // Every filter shows a station the same way, whichever way it walks.
            for (const gui::ListRow& row : rows)
                EXPECT_EQ(Shown(row), Shown(StationRow(*FindStationRecord(row.extra))));
        }
    }
    // "(My Playlist)" dropped the name whose station is gone, and nothing else.
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"ECHO.VLM", "ALPHA.VLM", "BRAVO.VLM"}));
}

TEST_F(StationListRowsTest, RowsShowRatingIconFavouriteOffsetAndGenreTip)
{
    const Rows rows = StationListRows(false, FilterAll);
    ASSERT_EQ(rows.size(), 6u);
    // The icon is the rating plus 6 for a favourite. Alpha is rated 5 and a favourite, so 5 + 6 =
    // 11. Bravo is unmarked, so its icon is its rating, 4. Delta's genre 0 shows "(No Genre)".
    EXPECT_EQ(Shown(rows[0]), Shown({"Alpha Rock", 0, 5 + 6, GenreText(1), "alpha.vlm"}));
    EXPECT_EQ(rows[1].icon, 4);
    EXPECT_EQ(rows[3].tooltip, "(No Genre)");
}

TEST_F(StationListRowsTest, MyPlaylistDropsNamesWithoutAStationAlsoWithFavouritesOnly)
{
    for (bool favouritesOnly : {false, true}) {
        SCOPED_TRACE(testing::Message() << "favourites only " << favouritesOnly);
        // The list is set anew on each pass, so each mode must prune it on its own. With
        // favourites only nothing is shown, because bravo is no favourite, yet both gone names
        // still leave.
        RecentlyPlayedList = {"GONE.VLM", "BRAVO.VLM", "ALSO-GONE.VLM"};
        EXPECT_EQ(Files(StationListRows(favouritesOnly, FilterMyPlaylist)),
                  favouritesOnly ? QStringList{} : QStringList{"bravo.vlm"});
        EXPECT_EQ(RecentlyPlayedList, QStringList{"BRAVO.VLM"});
    }
}

TEST_F(StationListRowsTest, RandomOrderListsTheArrayAsShuffledEachTime)
{
    for (int pass = 0; pass < 3; ++pass) {
        // The call reorders StationRecordArray and lists rows in that new order. Sorting against
        // Every shows no station is lost or repeated.
        const QStringList files = Files(StationListRows(false, FilterRandom));
        EXPECT_EQ(files, Files(StationRecordArray));
        QStringList sorted = files;
        sorted.sort();
        EXPECT_EQ(sorted, Every);
    }
    const QStringList shown = Files(StationListRows(true, FilterRandom));
    QStringList favourites = Files(StationRecordArray);
    // With favourites only, the array's order stays and non-favourites are removed, leaving alpha,
    // charlie and foxtrot.
    favourites.removeIf([](const QString& file) { return FindStationRecord(file)->fav == 0; });
    EXPECT_EQ(shown, favourites);
    EXPECT_EQ(shown.size(), 3);
}

TEST_F(StationListRowsTest, SearchMatchesNamesInAnyLetterCaseInMapOrder)
{
    const struct {
        const char* query;
        QStringList files;
    } cases[] = {
        {"rOcK", {"alpha.vlm", "charlie.vlm"}},
        {"", Every},
        {"JAZZ", {"bravo.vlm"}},  // not a favourite: a search lists all stations
        {"ÉCHO", {"echo.vlm"}},
        {"écho p", {"echo.vlm"}},
        {"no such station", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(Files(SearchRows(QString::fromUtf8(c.query))), c.files);
    }
}

TEST_F(StationListRowsTest, RandomPickListsOneStationAndReachesEveryOne)
{
    std::set<QString> picked;
    // Three hundred draws miss a given one of six stations with chance (5/6)^300, about 1.8e-24.
    // So a gap here points at the pick, not at luck.
    for (int draw = 0; draw < 300; ++draw) {
        const Rows rows = SearchRows(RandomPickQuery);
        ASSERT_EQ(rows.size(), 1u);
        picked.insert(rows[0].extra);
    }
    EXPECT_EQ(picked.size(), 6u) << "the first and the last station can be drawn";
}

TEST_F(StationListRowsTest, AnEmptyLibraryListsNothing)
{
    // ResetLibraryState leaves no records. The loop walks every filter from NoFilterRow to one
    // past the last genre, in both modes, and the "(My Playlist)" pass prunes ALPHA.VLM because
    // nothing matches it.
    ResetLibraryState();
    RecentlyPlayedList = {"ALPHA.VLM"};
    for (int filter = NoFilterRow; filter <= FilterLastGenre + 1; ++filter) {
        for (bool favouritesOnly : {false, true})
            EXPECT_TRUE(StationListRows(favouritesOnly, filter).empty()) << "filter " << filter;
    }
    EXPECT_TRUE(RecentlyPlayedList.isEmpty());
    EXPECT_TRUE(SearchRows("").empty());
    EXPECT_TRUE(SearchRows(RandomPickQuery).empty());
}

}  // namespace
