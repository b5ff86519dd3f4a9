/*
 * Tests the station-server update end to end against the fixture's loopback server. First the list
 * helpers are checked directly: splitting lines into names and sizes, deciding whether a name is
 * usable, and detecting the coding. Then whole runs of UpdateStationsFromServer are checked
 * through the tree's four groups, the station folder, the records and ratings, the status and
 * detail labels, and the number of requests the server answered. Tests that need to act during a
 * run, such as cancelling through the back button or dropping the server, schedule a step on a
 * fast tick with OnTick.
 */
#include "server_update_fixture.h"

#include "library/server_list.h"
#include "library/server_update.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "support/file_size_limit.h"
#include "support/server_process.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/update_page.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace updatetest {
namespace {

// Top-level order of the update tree, used as an index into GroupTexts and Children.
enum Group { New, Updated, Current, Deleted };

// Without QDir::Hidden, names starting with a dot are left out on Unix-like systems; tests that
// need temporary files list them with Hidden.
QStringList StationFolder()
{
    QStringList files = QDir("stations").entryList(QDir::Files);
    files.sort();
    return files;
}

// GetListLineFileName takes the text before '=' and adds ".vlm", so a line without '=' gives
// ".vlm". The size keeps a trailing CR, and without '=' the size is the whole line.
// GroupedSizeText puts a dot every three digits from the right: "12345" becomes "12.345".
TEST(ServerListTest, EntriesAndNames)
{
    EXPECT_EQ(GetListLineFileName("abc=12345"), "abc.vlm");
    EXPECT_EQ(GetListLineSize("abc=12345\r"), "12345\r");
    EXPECT_EQ(GetListLineFileName("abc"), ".vlm");
    EXPECT_EQ(GetListLineSize("abc"), "abc");
    EXPECT_EQ(GroupedSizeText("12345"), "12.345");
    EXPECT_EQ(GroupedSizeText("123"), "123");
    // Only names that could reach another folder (or are none) are refused: two dots
    // inside a name climb nowhere.
    const struct {
        // The name is given as Latin-1 bytes.
        const char* name;
        // Whether IsUsableListName should accept the name.
        bool usable;
    } names[] = {
        {"jazz & blues#1.vlm", true},
        {"a..b.vlm", true},
        {"dots...x.vlm", true},
        {"..vlm", true},
        {"x...vlm", true},
        {".vlm", false},
        {"...vlm", false},
        {"../x.vlm", false},
        {"a/b.vlm", false},
        {"a\\b.vlm", false},
        {"c:x.vlm", false},
        {"a\tb.vlm", false},
    };
    // Each failure prints the name that failed.
    for (const auto& n : names)
        EXPECT_EQ(IsUsableListName(QString::fromLatin1(n.name)), n.usable) << n.name;
    // None of these three names a usable station: an empty line, a name that climbs a folder, and
    // an empty stem.
    EXPECT_FALSE(ListNamesAStation({"", "../x=1", "=3"}));
}

// Without a byte-order mark a list is UTF-8 only when all of it is valid UTF-8.
TEST(ServerListTest, ListsAreReadAsTheirNamesWereWritten)
{
    // Raw list bytes, the first entry expected after decoding, and the coding the split should
    // report.
    const struct {
        QByteArray bytes;
        QString first;
        ListCoding coding;
    } cases[] = {
        {"Caf\303\251=1\nb=2", "Café=1", ListCoding::Utf8},
        {"Caf\351=1\nb=2", "Café=1", ListCoding::OneBytePerChar},
        {"a=1\nCaf\303", "a=1", ListCoding::OneBytePerChar},  // cut off inside a character
        {"\357\273\277Caf\303\251=1", "Café=1", ListCoding::Utf8},
        {QByteArray("\377\376C\0\351\0=\0001\0", 10), "Cé=1", ListCoding::Utf8},  // UTF-16 LE
    };
    // "Caf\351" isn't valid UTF-8, so the whole list is read one byte per character. A lone lead
    // byte at the end does the same, even though the first line is plain ASCII. A byte-order mark,
    // for UTF-8 or for UTF-16 LE, is removed and reported as Utf8.
    for (const auto& c : cases) {
        const ServerList list = SplitServerList(c.bytes);
        // value(0) gives an empty string when the split yields no entries, so that case fails as a
        // mismatch instead of crashing.
        EXPECT_EQ(list.entries.value(0), c.first) << c.bytes.toHex().constData();
        EXPECT_EQ(list.coding, c.coding) << c.bytes.toHex().constData();
    }
    // This is the reverse of the split: é becomes one byte one-byte-per-character and two in
    // UTF-8, so a file is requested by the same bytes the list used.
    EXPECT_EQ(ListNameBytes("Café.vlm", ListCoding::OneBytePerChar), "Caf\351.vlm");
    EXPECT_EQ(ListNameBytes("Café.vlm", ListCoding::Utf8), "Caf\303\251.vlm");
}

// The parameter is SettingsUpdateMode.
class LibraryUpdateTest : public UpdateTest, public ::testing::WithParamInterface<int> { };

// The list: new, changed-size, current, unlisted, unlisted-but-custom, a name that differs
// only in letter case, one that needs percent-encoding, three that are no plain names and
// the empty piece after a last LF.
TEST_P(LibraryUpdateTest, BringsTheLibraryToTheList)
{
    const int mode = GetParam();
    SettingsUpdateMode = mode;
    // Rock.vlm on the server differs only in letter case from the local rock.vlm.
    const QByteArray fresh = StationBytes("Fresh"), changed = StationBytes("Changed, now longer"),
                     current = StationBytes("Current"), rock = StationBytes("Rock"), jazz = StationBytes("Jazz");
    for (const auto& [file, bytes] : {std::pair{"fresh.vlm", fresh},
                                      {"changed.vlm", changed},
                                      {"current.vlm", current},
                                      {"Rock.vlm", rock},
                                      {"jazz & blues#1.vlm", jazz}})
        ASSERT_TRUE(server->WriteFile(QString("stations/") + file, bytes));
    // evil.vlm lies at the server's root, beside stations/, so only the list line "../evil" could
    // reach it.
    ASSERT_TRUE(server->WriteFile("evil.vlm", fresh));
    // Line ends mix LF and CRLF. The list ends with LF, so the last piece is empty, and the three
    // unsafe names carry size 5.
    const QByteArray list = ListLine("fresh", fresh) + "\n" + ListLine("changed", changed) + "\r\n"
        + ListLine("current", current) + "\n" + ListLine("Rock", rock) + "\n" + ListLine("jazz & blues#1", jazz)
        + "\n../evil=5\nsub/x=5\na:b=5\n";
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    // Local files: changed has old bytes and rating 4, current matches its listed size, gone is
    // unlisted, mine is custom and unlisted, and rock differs only by case from a listed name.
    AddLocal("changed.vlm", StationBytes("Changed"), 4);
    AddLocal("current.vlm", current, 2);
    AddLocal("gone.vlm", StationBytes("Gone"), 3);
    AddLocal("mine.vlm", StationBytes("Mine", true));
    AddLocal("rock.vlm", StationBytes("rock"));
    // Records are rebuilt from the local files so the run starts from what is on disk.
    RebuildStationIndex();

    UpdateStationsFromServer();

    // Mode 1 fetches no new stations but still updates changed ones and removes unlisted ones.
    const QStringList fetchedNew
        = mode == 0 ? QStringList{"Rock.vlm", "fresh.vlm", "jazz & blues#1.vlm"} : QStringList{};
    EXPECT_EQ(Children(New), fetchedNew);
    EXPECT_EQ(Children(Updated), QStringList{"changed.vlm"});
    EXPECT_EQ(Children(Current), QStringList{"current.vlm"});
    // mine.vlm is unlisted yet absent here because it is custom.
    EXPECT_EQ(Children(Deleted), (QStringList{"gone.vlm", "rock.vlm"}));
    EXPECT_EQ(GroupTexts(),
              (QStringList{QString("New Stations (%1)").arg(fetchedNew.size()), "Updated Stations (1)",
                           "Current Stations (1)", "Deleted Stations (2)"}));
    // mine.vlm stays on disk although the list doesn't name it.
    QStringList onDisk = QStringList{"changed.vlm", "current.vlm", "mine.vlm"} + fetchedNew;
    onDisk.sort();
    EXPECT_EQ(StationFolder(), onDisk);
    EXPECT_EQ(folder->ReadFile("stations/changed.vlm"), changed);
    if (mode == 0) {
        EXPECT_EQ(folder->ReadFile("stations/jazz & blues#1.vlm"), jazz);
    }
    // Neither the unsafe names nor the list archive leave anything outside stations/ or in the
    // program folder.
    EXPECT_FALSE(QFileInfo::exists(folder->Path("../evil.vlm")));
    EXPECT_FALSE(QFileInfo::exists("evil.vlm"));
    EXPECT_FALSE(QFileInfo::exists("stations/sub"));
    EXPECT_FALSE(QFileInfo::exists("vlm_stations.zip"));
    // The records follow the disk; ratings stay with the files that stayed.
    ASSERT_TRUE(FindStationRecord(u"changed.vlm"));
    // The name comes from the fetched file, so the record was refreshed while the rating was kept.
    EXPECT_EQ(FindStationRecord(u"changed.vlm")->name, "Changed, now longer");
    EXPECT_EQ(FindStationRecord(u"changed.vlm")->rating, 4);
    EXPECT_EQ(FindStationRecord(u"current.vlm")->rating, 2);
    EXPECT_FALSE(FindStationRecord(u"gone.vlm"));
    // A removed station loses its rating file too.
    EXPECT_FALSE(QFileInfo::exists("db/gone.db"));
    EXPECT_EQ(SettingsListMode, 0);
    EXPECT_FALSE(UpdateTreeView->IsHidden());
    EXPECT_TRUE(UpdateProgressBar->IsHidden());
    EXPECT_TRUE(UpdateStatusLabel->IsHidden());
    // After a clean run the tree sits above the status line, and the back button reads "Back"
    // instead of the failure's "Disconnect".
    EXPECT_LT(UpdateTreeView->Rect().top(), UpdateStatusLabel->Rect().top()) << "the tree lies over the status line";
    EXPECT_EQ(UpdateBackButton->Tooltip(), "Back");
}

// Runs the library test once for each update mode, 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothModes, LibraryUpdateTest, ::testing::Values(0, 1));

// Names with dots inside are fetched and kept like any other; the unsafe ones beside
// them reach nothing.
TEST_F(UpdateTest, NamesWithDotsInsideAreFetched)
{
    // The four unsafe names come first and have no trailing LF; each station line below adds its
    // own.
    QByteArray list = "..=5\n../up=5\nsub/..=5\nc:..=5";
    QStringList files;
    // "end.." gives the file "end...vlm", whose stem still isn't "..".
    for (const QString stem : {"dots...x", "a..b", "end.."}) {
        const QByteArray bytes = StationBytes("Dotted " + stem);
        ASSERT_TRUE(server->WriteFile("stations/" + stem + ".vlm", bytes));
        list += "\n" + ListLine(stem, bytes);
        files << stem + ".vlm";
    }
    files.sort();
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New), files);
    EXPECT_EQ(StationFolder(), files);
    for (const QString& file : files)
        EXPECT_TRUE(FindStationRecord(file)) << file.toStdString();
    // "../up" would have produced up.vlm in the program folder.
    EXPECT_FALSE(QFileInfo::exists("up.vlm"));
}

// The library keeps one station of names that differ only in letter case, so one of
// them is fetched: the one the library holds while its file is there (a custom station
// too), else the first listed. A second update finds them all as they are.
TEST_F(UpdateTest, NamesThatDifferOnlyInLetterCaseAreFetchedOnce)
{
    QByteArray list;
    QMap<QString, QByteArray> served;
    // None of the Abc spellings is local, so the first listed, "Abc", is fetched. Local rock.vlm
    // picks "rock" from Rock/rock, and local custom Mine.vlm keeps "mine" from being fetched or
    // deleted.
    for (const QString stem : {"Abc", "abc", "ABC", "Rock", "rock", "mine"}) {
        served[stem] = StationBytes("Served " + stem);
        ASSERT_TRUE(server->WriteFile("stations/" + stem + ".vlm", served[stem]));
        list += (list.isEmpty() ? "" : "\n") + ListLine(stem, served[stem]);
    }
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    AddLocal("rock.vlm", StationBytes("Local rock"), 4);
    AddLocal("Mine.vlm", StationBytes("My own", true), 2);
    RebuildStationIndex();

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New), QStringList{"Abc.vlm"});
    EXPECT_EQ(Children(Updated), QStringList{"rock.vlm"});
    EXPECT_EQ(Children(Deleted), QStringList());
    EXPECT_EQ(StationFolder(), (QStringList{"Abc.vlm", "Mine.vlm", "rock.vlm"}));
    EXPECT_EQ(folder->ReadFile("stations/Abc.vlm"), served["Abc"]);
    EXPECT_EQ(folder->ReadFile("stations/rock.vlm"), served["rock"]);
    ASSERT_TRUE(FindStationRecord(u"rock.vlm"));
    EXPECT_EQ(FindStationRecord(u"rock.vlm")->rating, 4);
    // Looking up the lowercase name finds the record, whose filename keeps the local case.
    EXPECT_EQ(FindStationRecord(u"mine.vlm")->filename, "Mine.vlm");

    // Counted before the second run, so the check below sees only that run's requests.
    const int requests = server->RequestsServed();
    UpdateTreeView->Clear();
    UpdateStationsFromServer();

    EXPECT_EQ(Children(Current), (QStringList{"Abc.vlm", "rock.vlm"}));
    EXPECT_EQ(GroupTexts().value(New), "New Stations (0)");
    EXPECT_EQ(GroupTexts().value(Deleted), "Deleted Stations (0)");
    // Every kept file now matches its listed size, so the second run asks only for the list.
    EXPECT_EQ(server->RequestsServed(), requests + 1) << "only the list";
    EXPECT_EQ(StationFolder(), (QStringList{"Abc.vlm", "Mine.vlm", "rock.vlm"}));
}

TEST_F(UpdateTest, FailedTransfersKeepTheOldStationAndItsRating)
{
    const QByteArray cut = StationBytes("Cut off, longer than before");
    ASSERT_TRUE(server->WriteFile("stations/cut.vlm", cut));
    // cut.vlm goes in SetBehaviour's second list, and missing.vlm is listed but never written to
    // the server; both transfers must fail.
    server->SetBehaviour({}, {"stations/cut.vlm"});
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive("missing=99999\n" + ListLine("cut", cut))));
    const QByteArray oldMissing = StationBytes("Missing"), oldCut = StationBytes("Cut");
    AddLocal("missing.vlm", oldMissing, 5);
    AddLocal("cut.vlm", oldCut, 1);
    RebuildStationIndex();

    UpdateStationsFromServer();

    EXPECT_EQ(folder->ReadFile("stations/missing.vlm"), oldMissing);
    EXPECT_EQ(folder->ReadFile("stations/cut.vlm"), oldCut);
    EXPECT_EQ(StationFolder(), (QStringList{"cut.vlm", "missing.vlm"}));
    EXPECT_EQ(FindStationRecord(u"missing.vlm")->rating, 5);
    EXPECT_EQ(FindStationRecord(u"cut.vlm")->rating, 1);
    EXPECT_EQ(GroupTexts().value(Updated), "Updated Stations (0)");
    // The detail label gives missing stations over queued ones: both queued stations are missing,
    // so "2/2".
    EXPECT_EQ(UpdateStatusLabel->Text(), "File not found. - Server down?!");
    EXPECT_EQ(UpdateDetailLabel->Text(), "2/2");
}

// Stations that could not be saved (a full disk: a file-size limit that only the small
// ones fit under) or fetched (the server gone after it sent the list): the status line
// says why and how many of those queued are missing, above the tree of what arrived.
TEST_F(UpdateTest, AnUpdateThatMissesStationsSaysSoAndHowMany)
{
    QByteArray list;
    // s0 and s1 are small archives; s2 to s4 carry 20000 random bytes each, so they stay large.
    for (int i = 0; i < 5; ++i) {
        const QString stem = QString("s%1").arg(i);
        const QByteArray bytes = i < 2 ? StationBytes("Small " + stem) : LargeStationBytes("Large " + stem, 20000);
        ASSERT_TRUE(server->WriteFile("stations/" + stem + ".vlm", bytes));
        list += (i ? "\n" : "") + ListLine(stem, bytes);
    }
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    {
        // The limit lives only for this block, so the second run below writes without it.
        const testsupport::FileSizeLimit full(8000);
        UpdateStationsFromServer();
    }
    EXPECT_EQ(Children(New), (QStringList{"s0.vlm", "s1.vlm"}));
    // Hidden is included so that a leftover temporary file would show.
    EXPECT_EQ(QDir("stations").entryList(QDir::Files | QDir::Hidden), (QStringList{"s0.vlm", "s1.vlm"}));
    EXPECT_EQ(UpdateStatusLabel->Text(), "Couldn't write to stations!");
    // Three of the five queued stations couldn't be written: "3/5".
    EXPECT_EQ(UpdateDetailLabel->Text(), "3/5");
    EXPECT_FALSE(UpdateStatusLabel->IsHidden());
    EXPECT_FALSE(UpdateDetailLabel->IsHidden());
    EXPECT_FALSE(UpdateTreeView->IsHidden());
    // While the status line shows, the tree sits below it instead of covering it.
    EXPECT_GT(UpdateTreeView->Rect().top(), UpdateStatusLabel->Rect().bottom()) << "the status line is not covered";

    UpdateTreeView->Clear();
    // The server is dropped on the first tick after the list arrived. s0 and s1 are now current,
    // so the three large ones are queued and all fail: "3/3".
    OnTick(1, [this] { server.reset(); });
    UpdateStationsFromServer();
    EXPECT_EQ(Children(New), QStringList{});
    EXPECT_EQ(GroupTexts().value(Current), "Current Stations (2)");
    EXPECT_EQ(UpdateStatusLabel->Text(), "File not found. - Server down?!");
    EXPECT_EQ(UpdateDetailLabel->Text(), "3/3");
    EXPECT_FALSE(UpdateStatusLabel->IsHidden());
}

// No list: the server cannot be reached, answers with an error page, or sends a list
// that names no station. Nothing changes and the status says so.
TEST_F(UpdateTest, WithoutAUsableListNothingChanges)
{
    // A free port with nothing listening, so the connection is refused.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(testsupport::FreeLoopbackPort());
    struct Case {
        const char* what;
        QString url;
        QByteArray archive;
    } cases[] = {
        {"unreachable", refused, {}},
        {"error page", server->BaseUrl(), {}},
        {"names nothing", server->BaseUrl(), ListArchive("../x=1\n\n")},
        {"not a zip", server->BaseUrl(), "<html>oops</html>"},
    };
    AddLocal("kept.vlm", StationBytes("Kept"), 3);
    RebuildStationIndex();
    for (const Case& c : cases) {
        SettingsServerUrl = c.url;
        if (!c.archive.isEmpty()) {
            ASSERT_TRUE(server->WriteFile("vlm_stations.zip", c.archive));
        }
        UpdateTreeView->Clear();
        UpdateStationsFromServer();
        EXPECT_EQ(UpdateStatusLabel->Text(), "File not found. - Server down?!") << c.what;
        EXPECT_TRUE(UpdateTreeView->IsHidden()) << c.what;
        // After a failed list the tree stays hidden, and the back button reads "Disconnect".
        EXPECT_EQ(UpdateBackButton->Tooltip(), "Disconnect") << c.what;
        EXPECT_EQ(StationFolder(), QStringList{"kept.vlm"}) << c.what;
        // The rating file of the kept station survives every failed run.
        EXPECT_TRUE(QFileInfo::exists("db/kept.db")) << c.what;
    }
}

TEST_F(UpdateTest, TwelveFilesRunAtMostEightAtOnce)
{
    QByteArray list;
    for (int i = 0; i < 12; ++i) {
        const QByteArray bytes = StationBytes("Station " + QString::number(i));
        ASSERT_TRUE(server->WriteFile(QString("stations/s%1.vlm").arg(i), bytes));
        list += (i ? "\n" : "") + ListLine(QString("s%1").arg(i), bytes);
    }
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    // With this behaviour set, the twelve downloads overlap enough that the server's peak
    // concurrency reaches the limit of eight.
    server->SetBehaviour({}, {}, 400);

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New).size(), 12);
    EXPECT_EQ(StationFolder().size(), 12);
    EXPECT_EQ(server->PeakConcurrency(), 8);
    // 13 requests: the list plus twelve stations.
    EXPECT_EQ(server->RequestsServed(), 13);
    // The tick after the first shows the eight started of twelve.
    ASSERT_GE(FractionsAtTicks().size(), 2u);
    // At the second counted tick eight of twelve are started, so the bar shows 8/12, about 0.667.
    EXPECT_NEAR(FractionsAtTicks()[1], 8.0 / 12.0, 1e-3);
}

// The rebuild says "Please wait... " in the player's status line; the status update of a
// playing station rewrites the line only when the station changes, so the rebuild gives
// it back.
TEST_F(UpdateTest, ThePlayingStationsStatusLineComesBackAfterTheRebuild)
{
    const QByteArray bytes = StationBytes("Fresh");
    ASSERT_TRUE(server->WriteFile("stations/fresh.vlm", bytes));
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(ListLine("fresh", bytes))));
    const QString playing = QStringLiteral("Jazz & Soul 128 kbps");
    // Stands in for the playing station's text, which the rebuild overwrites and must restore.
    StatusLabel->SetText(playing);

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New), QStringList{"fresh.vlm"});
    EXPECT_EQ(StatusLabel->Text(), playing);
}

TEST_F(UpdateTest, CancelStopsTheDownloadsAndKeepsWhatWasThere)
{
    QByteArray list;
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = StationBytes("Stalled station " + QString::number(i));
        ASSERT_TRUE(server->WriteFile(QString("stations/s%1.vlm").arg(i), bytes));
        list += (i ? "\n" : "") + ListLine(QString("s%1").arg(i), bytes);
    }
    // Every station's transfer stalls, so only the cancel posted on the tenth tick ends the run.
    server->SetBehaviour({"stations/s0.vlm", "stations/s1.vlm", "stations/s2.vlm"}, {});
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    const QByteArray old = StationBytes("Old");
    AddLocal("s0.vlm", old, 2);
    RebuildStationIndex();
    // With auto-download on, the cancel leaves for the about page; without it, the update page
    // stays. ShowPage comes first in each pass because the previous pass may have switched pages.
    for (const int automatic : {0, 1}) {
        AutoDownloadActive = automatic;
        ShowPage(PageUpdate);
        UpdateTreeView->Clear();
        OnTick(10, [] { gui::PostEvent(gui::EventKind::GadgetAction, UpdateBackButton); });
        UpdateStationsFromServer();
        EXPECT_EQ(StationFolder(), QStringList{"s0.vlm"}) << automatic;
        EXPECT_EQ(folder->ReadFile("stations/s0.vlm"), old);
        EXPECT_EQ(FindStationRecord(u"s0.vlm")->rating, 2);
        EXPECT_EQ(GroupTexts().value(New), "New Stations (0)");
        EXPECT_EQ(UpdatePage->IsHidden(), automatic == 0);
        EXPECT_EQ(AboutPage->IsHidden(), automatic == 1);
    }
}

// The index goes before the first station file changes, so a run killed during its
// downloads is rebuilt at the next start; the run's own temporary files stay meanwhile.
TEST_F(UpdateTest, TheIndexIsGoneWhileTheDownloadsWrite)
{
    const QByteArray fresh = StationBytes("Stalled, and longer than the old one");
    ASSERT_TRUE(server->WriteFile("stations/s0.vlm", fresh));
    server->SetBehaviour({"stations/s0.vlm"}, {});
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(ListLine("s0", fresh))));
    AddLocal("s0.vlm", StationBytes("Old"), 2);
    RebuildStationIndex();
    // The saved index must exist before the run so that its removal during the downloads can be
    // seen.
    ASSERT_EQ(SaveStationIndex(), 1);
    bool indexWhileWriting = true;
    QStringList partsWhileWriting;
    // The step runs inside UpdateStationsFromServer, while the locals captured by reference are
    // still alive. It records the state mid-transfer and then cancels.
    OnTick(10, [&] {
        indexWhileWriting = QFileInfo::exists("vlm.dat");
        partsWhileWriting = QDir("stations").entryList({".part|*"}, QDir::Files | QDir::Hidden);
        gui::PostEvent(gui::EventKind::GadgetAction, UpdateBackButton);
    });
    UpdateStationsFromServer();
    EXPECT_FALSE(indexWhileWriting);
    // Exactly one temporary file exists while s0 is downloading, and the cancel removes it.
    EXPECT_EQ(partsWhileWriting.size(), 1);
    EXPECT_EQ(StationFolder(), QStringList{"s0.vlm"});
}

// A killed save or update leaves its temporary files behind: every update clears them,
// one with nothing to fetch too, and only them: a listed station and a custom one whose
// names look like such files stay as they are.
TEST_F(UpdateTest, EveryUpdateClearsTheTemporaryFilesOfACutOffRunAndNoStation)
{
    const QByteArray current = StationBytes("Current"), lookalike = StationBytes("Named like a temporary file");
    // A listed station whose name starts like a temporary file; the local copy has the same bytes,
    // so it stays current.
    ASSERT_TRUE(server->WriteFile("stations/.part-abcd.vlm", lookalike));
    ASSERT_TRUE(server->WriteFile(
        "vlm_stations.zip", ListArchive(ListLine("current", current) + "\n" + ListLine(".part-abcd", lookalike))));
    AddLocal("current.vlm", current);
    AddLocal(".part-abcd.vlm", lookalike, 2);
    AddLocal(".part-wxyz.vlm", StationBytes("My own", true));
    RebuildStationIndex();
    // A leftover from a killed save; the first run must remove it while keeping both lookalikes.
    ASSERT_TRUE(folder->WriteFile("stations/.part|0a1B2c3D", "a save killed halfway"));
    for (int run = 0; run < 2; ++run) {
        UpdateTreeView->Clear();
        UpdateStationsFromServer();
        EXPECT_EQ(Children(Current), (QStringList{".part-abcd.vlm", "current.vlm"})) << run;
        EXPECT_EQ(GroupTexts().value(New), "New Stations (0)") << run;
        EXPECT_EQ(QDir("stations").entryList(QDir::Files | QDir::Hidden),
                  (QStringList{".part-abcd.vlm", ".part-wxyz.vlm", "current.vlm"}))
            << run;
    }
    // Two runs with nothing to fetch means two requests, one list each.
    EXPECT_EQ(server->RequestsServed(), 2) << "only the lists";
    EXPECT_EQ(FindStationRecord(u".part-abcd.vlm")->rating, 2);
}

TEST_F(UpdateTest, StationNodesShowDetailsOnSelectAndPlayOnActivate)
{
    // Genre 1 instead of the default 3.
    const QByteArray bytes = StationBytes("Fresh FM", false, 1);
    ASSERT_TRUE(server->WriteFile("stations/fresh.vlm", bytes));
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(ListLine("fresh", bytes))));
    UpdateStationsFromServer();
    const int group = UpdateTreeView->Child(gui::TreeView::Root, New);
    const int node = UpdateTreeView->Child(group, 0);
    ASSERT_GE(node, 0);

    UpdateTreeView->SelectNode(node);
    HandleServerUpdateEvent({gui::EventKind::GadgetSelect, UpdateTreeView, node, 0, 0, {}});
    // Selecting twice still gives three children, so a repeated select adds no duplicates.
    HandleServerUpdateEvent({gui::EventKind::GadgetSelect, UpdateTreeView, node, 0, 0, {}});
    ASSERT_EQ(UpdateTreeView->ChildCount(node), 3);
    EXPECT_EQ(UpdateTreeView->NodeText(UpdateTreeView->Child(node, 0)), "Fresh FM");
    // The third child is the grouped size with " Bytes"; for example, 1234 bytes shows as "1.234
    // Bytes".
    EXPECT_EQ(UpdateTreeView->NodeText(UpdateTreeView->Child(node, 2)),
              GroupedSizeText(QString::number(bytes.size())) + " Bytes");

    UpdateTreeView->SelectNode(group);
    // Activating a group node plays nothing; only a station node plays.
    HandleServerUpdateEvent({gui::EventKind::GadgetAction, UpdateTreeView, group, 0, 0, {}});
    EXPECT_TRUE(played.isEmpty());
    UpdateTreeView->SelectNode(node);
    HandleServerUpdateEvent({gui::EventKind::GadgetAction, UpdateTreeView, node, 0, 0, {}});
    EXPECT_EQ(played, QStringList{"fresh.vlm"});
    // Playing goes through the real page switch, which shows the station list page.
    EXPECT_FALSE(StationListPage->IsHidden());
}

}  // namespace
}  // namespace updatetest
