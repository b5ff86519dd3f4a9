// Filling, searching and editing the station list over a small library on disk.
#include "library_fixture.h"

#include "library/current_station.h"
#include "library/station_menu.h"
#include "library/station_rows.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "support/file_size_limit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// A choice in the genre combo (-1: text typed into it).
gui::Event ComboChoice(int row)
{
    // A GadgetAction from the genre combo carrying the chosen row, as HandleStationListEvent
    // receives it.
    gui::Event e;
    e.kind = gui::EventKind::GadgetAction;
    e.source = GenreFilterCombo;
    e.data = row;
    return e;
}

using namespace libtest;

// Six stations: ratings 5/4/3, favourites, three genres, file times a day apart.
class StationListTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        struct Station {
            const char* file;
            const char* name;
            int genre;
            // Rating file text is the rating line, then the favourite flag, each ending in CRLF.
            // The writes later in this file show the same layout.
            const char* rating;  // rating file text, nullptr for none
            qint64 modified;
        };
        const Station stations[] = {
            {"alpha.vlm", "Alpha Rock", 1, "5\r\n1\r\n", 3 * Day},
            {"bravo.vlm", "Bravo Jazz", 2, "4\r\n0\r\n", 5 * Day},
            {"charlie.vlm", "Charlie ROCK", 1, "3\r\n1\r\n", 1 * Day},
            {"delta.vlm", "Delta", 0, nullptr, 6 * Day},
            {"echo.vlm", "Echo Pop", 24, "5\r\n0\r\n", 2 * Day},
            {"foxtrot.vlm", "Foxtrot", 2, "4\r\n1\r\n", 4 * Day},
        };
        for (const Station& s : stations) {
            WriteStation(s.file, s.name, s.genre);
            SetModified(QString("stations/") + s.file, s.modified + HalfDay);
            if (s.rating)
                WriteBytes(QString("db/") + QString(s.file).replace(".vlm", ".db"), s.rating);
        }
        // Records are built from the files just written. Dirty is reset afterwards so tests can
        // see a change set it, and no current station means no row starts selected.
        RebuildStationIndex();
        StationDataDirty = 0;
        CurrentStationName.clear();
        CurrentStationFile.clear();
    }
};

TEST_F(StationListTest, FillShowsTheFilterRowsInTheListAndShowsTheList)
{
    StationListBox->Show(false);
    // A first argument of 1 lists favourites only. The highest-rated favourites are alpha and
    // foxtrot, and alpha's icon is 5 + 6.
    FillStationList(1, FilterHighestRated);
    EXPECT_EQ(RowFiles(), (QStringList{"alpha.vlm", "foxtrot.vlm"}));
    EXPECT_EQ(StationListBox->Row(0).icon, 5 + 6);
    EXPECT_TRUE(StationListBox->Widget()->isVisible());
    // Listing all stations again shows four rows, not six, so the earlier rows were not kept.
    FillStationList(0, FilterHighestRated);  // the list is emptied first
    EXPECT_EQ(RowFiles(), (QStringList{"alpha.vlm", "echo.vlm", "bravo.vlm", "foxtrot.vlm"}));
}

TEST_F(StationListTest, FillSelectsThePlayingStationAndSetsTheNowPlayingButton)
{
    // With no current station nothing is selected, and the now-playing button shows "*" and is
    // disabled.
    FillStationList(0, 0);
    EXPECT_EQ(StationListBox->SelectedRow(), -1);
    EXPECT_EQ(NowPlayingButton->Tooltip(), "*");
    EXPECT_FALSE(NowPlayingButton->Widget()->isEnabled());

    CurrentStationName = "Charlie ROCK";
    FillStationList(0, 0);
    // Charlie is the third row under filter 0, so it is selected at index 2. The button's tooltip
    // becomes the station name.
    EXPECT_EQ(StationListBox->SelectedRow(), 2);
    EXPECT_EQ(NowPlayingButton->Tooltip(), "Charlie ROCK");
    EXPECT_TRUE(NowPlayingButton->Widget()->isEnabled());
    FillStationList(0, 6);  // not in this genre: no selection
    EXPECT_EQ(StationListBox->SelectedRow(), -1);
    CurrentStationName.clear();
}

TEST_F(StationListTest, RecentlyPlayedKeepsTwentySixNewestFirst)
{
    // Names are stored upper-cased and the newest goes to the front. At 26 the oldest, S0, goes to
    // make room.
    for (int i = 0; i < 26; ++i)
        PushRecentlyPlayed(QString("s%1.vlm").arg(i));
    ASSERT_EQ(RecentlyPlayedList.size(), 26);
    EXPECT_EQ(RecentlyPlayedList.front(), "S25.VLM");
    PushRecentlyPlayed("new.vlm");  // full: the 26th goes
    EXPECT_EQ(RecentlyPlayedList.size(), 26);
    EXPECT_EQ(RecentlyPlayedList.front(), "NEW.VLM");
    EXPECT_FALSE(RecentlyPlayedList.contains("S0.VLM"));
    // A name already present moves to the front instead of being added, so S1, the oldest left,
    // stays.
    PushRecentlyPlayed("S10.vlm");  // already there: moves to the front, nothing else goes
    EXPECT_EQ(RecentlyPlayedList.size(), 26);
    EXPECT_EQ(RecentlyPlayedList.front(), "S10.VLM");
    EXPECT_EQ(RecentlyPlayedList.count("S10.VLM"), 1);
    EXPECT_TRUE(RecentlyPlayedList.contains("S1.VLM"));
}

TEST_F(StationListTest, PlayingFromMyPlaylistLeavesItsOrderAlone)
{
    RecentlyPlayedList = {"ALPHA.VLM", "BRAVO.VLM"};
    // With the combo on row 3, playing bravo leaves the order alone. Back on row 0, the same play
    // moves bravo to the front.
    GenreFilterCombo->Select(3);
    NoteStationPlayed("bravo.vlm");
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"ALPHA.VLM", "BRAVO.VLM"}));
    GenreFilterCombo->Select(0);
    NoteStationPlayed("bravo.vlm");
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"BRAVO.VLM", "ALPHA.VLM"}));
}

TEST_F(StationListTest, SearchShowsItsRowsInTheListAndSwitchesToAllStations)
{
    SettingsListMode = 1;
    FillStationList(1, 0);
    // A search always lists all stations, so favourites-only mode is switched off and the mode
    // button takes tooltip 6.
    SearchStations("rOcK");
    EXPECT_EQ(RowFiles(), (QStringList{"alpha.vlm", "charlie.vlm"}));
    EXPECT_EQ(SettingsListMode, 0);
    EXPECT_EQ(ListModeButton->Tooltip(), Txt(TooltipTexts, 6));
    SearchStations("no such station");
    EXPECT_EQ(StationListBox->RowCount(), 0);
}

TEST_F(StationListTest, TypedFilterTextSearchesAndAChosenRowFilters)
{
    GenreFilterCombo->SetText("jazz");
    // Row -1 means text was typed, so the text is searched. A real row, 2, applies that filter,
    // here the highest-rated list.
    HandleStationListEvent(ComboChoice(-1));
    EXPECT_EQ(RowFiles(), QStringList{"bravo.vlm"});
    HandleStationListEvent(ComboChoice(2));
    EXPECT_EQ(RowFiles(), (QStringList{"alpha.vlm", "echo.vlm", "bravo.vlm", "foxtrot.vlm"}));
}

TEST_F(StationListTest, ListModeButtonTogglesFavouritesOnlyKeepingTheFilter)
{
    GenreFilterCombo->Select(6);
    // Row 6 lists bravo and foxtrot, and only foxtrot is a favourite. With no row chosen (-1),
    // switching back lists all six and resets the combo to row 0.
    ToggleListMode();
    EXPECT_EQ(SettingsListMode, 1);
    EXPECT_EQ(RowFiles(), QStringList{"foxtrot.vlm"});
    EXPECT_EQ(ListModeButton->Tooltip(), Txt(TooltipTexts, 7));
    GenreFilterCombo->Select(-1);
    ToggleListMode();
    EXPECT_EQ(SettingsListMode, 0);
    EXPECT_EQ(StationListBox->RowCount(), 6);
    EXPECT_EQ(GenreFilterCombo->Selected(), 0);
}

TEST_F(StationListTest, StationMenuTakesTheSelectedRowOrTheFirst)
{
    FillStationList(0, 0);
    // With no selection the menu selects row 0. The menu loads alpha's marks: rating 5 checks item
    // 4, so items are indexed by rating minus 1.
    OpenStationMenu(0, 0);
    EXPECT_EQ(StationListBox->SelectedRow(), 0);
    EXPECT_EQ(ContextStationFile, "alpha.vlm");
    EXPECT_EQ(DbRating, 5);
    EXPECT_EQ(DbFavourite, 1);
    EXPECT_TRUE(RatingMenuItems[4]->IsChecked());
    EXPECT_TRUE(FavouriteMenuItem->IsChecked());

    StationListBox->Select(3);  // Delta: unrated, no favourite
    OpenStationMenu(0, 0);
    EXPECT_EQ(ContextStationFile, "delta.vlm");
    for (gui::MenuItem* item : RatingMenuItems)
        EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(FavouriteMenuItem->IsChecked());

    // Filter 29 lists nothing here, and opening the menu then leaves ContextStationFile untouched.
    FillStationList(0, 29);
    ContextStationFile = "unchanged";
    OpenStationMenu(0, 0);  // an empty list opens no menu
    EXPECT_EQ(ContextStationFile, "unchanged");
}

TEST_F(StationListTest, ChoosingTheCurrentRatingAgainClearsItAndDeletesTheRatingFile)
{
    FillStationList(0, 0);
    StationListBox->Select(1);  // Bravo: rated 4, no favourite
    // The arguments are the file, the chosen rating and the favourite flag. The first call writes
    // 2. Choosing 2 again clears the rating, and with no favourite left the file is removed.
    SetStationRating("bravo.vlm", 2, 0);
    EXPECT_EQ(ReadBytes("db/bravo.db"), "2\r\n0\r\n");
    EXPECT_EQ(StationListBox->Row(1).icon, 2);
    EXPECT_EQ(StationDataDirty, 1);
    SetStationRating("bravo.vlm", 2, 0);
    EXPECT_EQ(FindStationRecord(u"bravo.vlm")->rating, 0);
    EXPECT_FALSE(QFile::exists("db/bravo.db"));
    EXPECT_EQ(StationListBox->Row(1).icon, 0);

    StationListBox->Select(0);  // Alpha: rated 5, favourite: the file keeps the mark
    // Choosing alpha's own 5 again clears the rating but keeps the favourite flag in the file. The
    // icon becomes 0 + 6.
    SetStationRating("alpha.vlm", 5, 1);
    EXPECT_EQ(ReadBytes("db/alpha.db"), "0\r\n1\r\n");
    EXPECT_EQ(StationListBox->Row(0).icon, 6);
}

TEST_F(StationListTest, RemovingAFavouriteMarkDropsTheRowOnlyWhenFavouritesAreShown)
{
    FillStationList(0, 0);
    StationListBox->Select(2);  // Charlie: rated 3, favourite
    // Showing all stations, the row stays and only its icon loses the 6.
    SetStationFavourite("charlie.vlm", 3, 0);
    EXPECT_EQ(StationListBox->RowCount(), 6);
    EXPECT_EQ(StationListBox->Row(2).icon, 3);
    EXPECT_EQ(ReadBytes("db/charlie.db"), "3\r\n0\r\n");

    SettingsListMode = 1;
    FillStationList(1, 0);
    ASSERT_EQ(RowFiles(), (QStringList{"alpha.vlm", "foxtrot.vlm"}));
    StationListBox->Select(1);
    // With favourites shown, losing the mark removes the row. The record keeps its rating of 4.
    SetStationFavourite("foxtrot.vlm", 4, 0);
    EXPECT_EQ(RowFiles(), QStringList{"alpha.vlm"});
    EXPECT_EQ(FindStationRecord(u"foxtrot.vlm")->fav, 0);
    EXPECT_EQ(FindStationRecord(u"foxtrot.vlm")->rating, 4);
}

TEST_F(StationListTest, RatingsOfAHostileFileNameNeverLeaveTheRatingFolder)
{
    SetStationRating("../vlm.vlm", 3, 1);
    SetStationFavourite("../../escape.vlm", 2, 1);
    EXPECT_FALSE(QFile::exists("vlm.db"));
    EXPECT_FALSE(QFile::exists("../escape.db"));
    // The five rating files from SetUp are all that db holds, so neither hostile name wrote
    // anywhere.
    EXPECT_EQ(QDir("db").entryList({"*.db"}).size(), 5);
}

TEST_F(StationListTest, DeleteAsksThenRemovesFileRatingRecordAndRow)
{
    FillStationList(0, 0);
    StationListBox->Select(0);
    gui::SetRequesterAutoAnswer(true, false);
    // Answering no keeps the file, the row and the clean state. The question names the station,
    // its file and its size.
    DeleteSelectedStation();
    EXPECT_TRUE(QFile::exists("stations/alpha.vlm"));
    EXPECT_EQ(StationListBox->RowCount(), 6);
    EXPECT_EQ(StationDataDirty, 0);
    const QString size = SizeText(QFileInfo("stations/alpha.vlm").size());
    EXPECT_TRUE(gui::LastRequesterText().startsWith("Delete this station?\r\rAlpha Rock\r\ralpha.vlm (" + size
                                                    + " Bytes, 04/01/1970)"))
        << gui::LastRequesterText().toStdString();

    gui::SetRequesterAutoAnswer(true, true);
    // Answering yes removes the station file, its rating file, its record and its row. Bravo moves
    // up to the first row.
    DeleteSelectedStation();
    gui::SetRequesterAutoAnswer(false);
    EXPECT_FALSE(QFile::exists("stations/alpha.vlm"));
    EXPECT_FALSE(QFile::exists("db/alpha.db"));
    EXPECT_FALSE(FindStationRecord(u"alpha.vlm"));
    EXPECT_EQ(StationRecordArray.size(), 5u);
    EXPECT_EQ(RowFiles().front(), "bravo.vlm");
    EXPECT_EQ(StationDataDirty, 1);
}

// The question as the user sees it: a warning with OK and Cancel. Each pass of the
// timer answers the box shown with the next button, once it is up.
TEST_F(StationListTest, DeleteAsksWithAWarningAndOkAndCancel)
{
    FillStationList(0, 0);
    StationListBox->Select(0);
    gui::SetRequesterAutoAnswer(false);
    std::vector<QMessageBox::StandardButton> answers{QMessageBox::Cancel, QMessageBox::Ok};
    std::vector<std::pair<QMessageBox::Icon, QMessageBox::StandardButtons>> seen;
    QTimer answerer;
    // Every 20 ms the timer looks for a visible message box. It records the box's icon and
    // buttons, then clicks the next planned answer, or rejects the box if that button is missing.
    // DeleteSelectedStation only returns once the box is answered.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && !answers.empty()) {
                seen.emplace_back(box->icon(), box->standardButtons());
                if (QAbstractButton* button = box->button(answers.front()))
                    button->click();
                else
                    box->reject();
                answers.erase(answers.begin());
            }
    });
    answerer.start(20);
    DeleteSelectedStation();
    EXPECT_TRUE(QFile::exists("stations/alpha.vlm")) << "Cancel keeps the station";
    DeleteSelectedStation();
    EXPECT_FALSE(QFile::exists("stations/alpha.vlm")) << "OK deletes it";
    const std::pair<QMessageBox::Icon, QMessageBox::StandardButtons> question{QMessageBox::Warning,
                                                                              QMessageBox::Ok | QMessageBox::Cancel};
    EXPECT_EQ(seen, (std::vector{question, question}));
}

// A run that ends without the exit must not leave an index whose line count still
// matches while its records are old: each change removes it (the exit writes it anew).
TEST_F(StationListTest, EveryChangeOfTheRecordsRemovesTheIndexAndItsRememberedCountAtOnce)
{
    FillStationList(0, 0);
    StationListBox->Select(1);
    const auto deleteAnswering = [](bool yes) {
        return [yes] {
            gui::SetRequesterAutoAnswer(true, yes);
            DeleteSelectedStation();
            gui::SetRequesterAutoAnswer(false);
        };
    };
    const struct {
        const char* change;
        std::function<void()> make;
        bool removes;
    } cases[] = {
        {"the station menu opening", [] { UpdateStationMenuChecks(4); }, false},
        {"a delete answered no", deleteAnswering(false), false},
        {"a rating", [] { SetStationRating("bravo.vlm", 2, 0); }, true},
        {"a favourite mark", [] { SetStationFavourite("bravo.vlm", 2, 1); }, true},
        {"a delete", deleteAnswering(true), true},
        {"a rebuild (the editor's save, the server update)", [] { RebuildStationIndex(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each pass saves a fresh index and count file first, so each change is judged on its own.
        ASSERT_EQ(SaveStationIndex(), 1);
        WriteBytes("vlm_count.txt", "remembered");
        c.make();
        EXPECT_EQ(QFile::exists("vlm.dat"), !c.removes);
        EXPECT_EQ(QFile::exists("vlm_count.txt"), !c.removes);
    }
}

// The index is gone before the rating file is written: a kill at that write leaves none
// (here the write fails at once, and the moment of that failure is looked at).
TEST_F(StationListTest, RatingsRemoveTheIndexBeforeTheyWriteTheRatingFile)
{
    FillStationList(0, 0);
    StationListBox->Select(1);
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a rating", [] { SetStationRating("bravo.vlm", 2, 0); }},
        {"a favourite mark", [] { SetStationFavourite("bravo.vlm", 2, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_EQ(SaveStationIndex(), 1);
        bool written = false;
        bool indexAtTheWrite = true;
        gui::SetRequesterAutoAnswer(true);
        {
            // Writes fail at once, and FileSizeLimit notes whether vlm.dat existed at the moment
            // of failure. The auto-answer closes the warning that follows.
            const testsupport::FileSizeLimit full(0, "vlm.dat");
            c.make();
            written = full.Reached();
            indexAtTheWrite = full.WatchedExistedWhenReached();
        }
        gui::SetRequesterAutoAnswer(false);
        EXPECT_TRUE(written);
        EXPECT_FALSE(indexAtTheWrite);
    }
}

// A rating or favourite mark that cannot be saved (a full disk) is told in a warning box
// naming the file, and the station goes on showing what its rating file holds: in its
// row, its record and the menu's checks. The temporary files of cut-off writes in db/ go
// with the next write.
TEST_F(StationListTest, AMarkThatCannotBeSavedIsToldAndTheSavedOneStays)
{
    // Only the .db.part leftover is expected to be cleaned up; the .vlm.part file must stay.
    WriteBytes("db/gone.db.part", "cut off");
    WriteBytes("db/gone.vlm.part", "not a rating file's");
    const struct {
        const char* change;
        int listMode;
        int row;
        std::function<void()> make;
        const char* file;
        int icon;  // the row's icon, from the file's marks
    } cases[] = {
        {"a rating", 0, 1, [] { SetStationRating("bravo.vlm", 2, 0); }, "bravo", 4},
        {"a favourite mark", 0, 1, [] { SetStationFavourite("bravo.vlm", 4, 1); }, "bravo", 4},
        {"a favourite mark removed, favourites shown", 1, 2, [] { SetStationFavourite("foxtrot.vlm", 4, 0); },
         "foxtrot", 4 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // In favourites mode with filter 0 the rows are alpha, charlie and foxtrot, so row 2 is
        // foxtrot, with icon 4 + 6.
        FillStationList(c.listMode, 0);
        StationListBox->Select(c.row);
        const QString db = QString("db/") + c.file + ".db";
        const QByteArray held = ReadBytes(db);
        gui::SetRequesterAutoAnswer(true);
        {
            // Every write fails while this object lives.
            const testsupport::FileSizeLimit full(0);
            c.make();
        }
        gui::SetRequesterAutoAnswer(false);
        EXPECT_EQ(gui::LastRequesterText(), "Couldn't write to " + db + "!");
        EXPECT_EQ(ReadBytes(db), held);
        ASSERT_GT(StationListBox->RowCount(), c.row);
        EXPECT_EQ(StationListBox->Row(c.row).extra, QString(c.file) + ".vlm");
        EXPECT_EQ(StationListBox->Row(c.row).icon, c.icon);
        const StationRecord record = FindStationRecord(QString(c.file) + ".vlm");
        EXPECT_EQ(RowIcon(record->rating, record->fav), c.icon);
        OpenStationMenu(0, 0);
        // Each case's file holds rating 4, so item 3 stays checked. The favourite check follows
        // whether the icon carries the 6.
        EXPECT_TRUE(RatingMenuItems[3]->IsChecked());
        EXPECT_EQ(FavouriteMenuItem->IsChecked(), c.icon > 6);
    }
    EXPECT_FALSE(QFile::exists("db/gone.db.part"));
    EXPECT_TRUE(QFile::exists("db/gone.vlm.part"));
}

TEST_F(StationListTest, DeletingAStationGoneFromDiskDropsItWithoutAQuestion)
{
    FillStationList(0, 0);
    StationListBox->Select(1);
    QFile::remove("stations/bravo.vlm");
    // With the file already gone no question is asked, or it would have been answered no and the
    // record kept.
    gui::SetRequesterAutoAnswer(true, false);  // a question would be answered "no"
    DeleteSelectedStation();
    gui::SetRequesterAutoAnswer(false);
    EXPECT_FALSE(FindStationRecord(u"bravo.vlm"));
    EXPECT_EQ(StationListBox->RowCount(), 5);
    EXPECT_TRUE(QFile::exists("db/bravo.db"));  // the rating file stays
    EXPECT_EQ(StationDataDirty, 0);
}

TEST_F(StationListTest, DeleteIgnoresARowWhoseFileNameCouldEscape)
{
    WriteBytes("victim.vlm", "keep");
    StationListBox->Clear();
    StationListBox->AddRow(gui::ListRow{"Hostile", 0, 0, "", "../victim.vlm"});
    StationListBox->Select(0);
    gui::SetRequesterAutoAnswer(true, true);
    // Even with a yes ready, a row whose name climbs out of the folder is neither deleted nor
    // dropped.
    DeleteSelectedStation();
    gui::SetRequesterAutoAnswer(false);
    EXPECT_TRUE(QFile::exists("victim.vlm"));
    EXPECT_EQ(StationListBox->RowCount(), 1);
}

TEST_F(StationListTest, RowTipFollowsTheStationsGenreAndIsEmptyWithoutARecord)
{
    FillStationList(0, 0);
    StationListBox->SetRow(1, gui::ListRow{"Bravo Jazz", 0, 4, "stale", "bravo.vlm"});
    // The tooltip is rebuilt from bravo's genre, and the icon is left as it was.
    RefreshStationRowTip(StationListBox, 1);
    EXPECT_EQ(StationListBox->Row(1).tooltip, GenreText(2));
    EXPECT_EQ(StationListBox->Row(1).icon, 4);
    RemoveStationRecord(u"bravo.vlm");
    // Once the record is gone, the row's tooltip becomes empty.
    RefreshStationRowTip(StationListBox, 1);
    EXPECT_EQ(StationListBox->Row(1).tooltip, "");
}

}  // namespace
