// The station downloads against names in other encodings and servers that answer with
// something other than a station file, or never finish.
#include "server_update_fixture.h"

#include "library/data_fetcher.h"
#include "library/server_list.h"
#include "library/server_update.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "support/case_name.h"
#include "ui/update_page.h"

#include <QDir>

#include <memory>

namespace updatetest {
namespace {

enum Group { New, Updated, Current, Deleted };

// Every entry of stations/, temporary files (hidden) too.
QStringList StationFolderWithHidden()
{
    QStringList files = QDir("stations").entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

// Disarmed when it goes: while armed, the tick it was set for cancels the update, so a
// transfer that is never given up shows as a cancel instead of a test that hangs.
struct Watchdog {
    std::shared_ptr<bool> armed = std::make_shared<bool>(true);
    ~Watchdog() { *armed = false; }
    // Whether the update ended before the watchdog had to cancel it.
    bool EndedByItself() const { return *armed; }
};

class HostileUpdateTest : public UpdateTest {
protected:
    void TearDown() override
    {
        StationTransferLimits = {};
        UpdateTest::TearDown();
    }
    // A watchdog for about 30 s of fast ticks.
    std::unique_ptr<Watchdog> Guard()
    {
        constexpr int TicksInThirtySeconds = 900;
        auto guard = std::make_unique<Watchdog>();
        OnTick(TicksInThirtySeconds, [armed = guard->armed] {
            if (*armed) {
                *armed = false;
                gui::PostEvent(gui::EventKind::GadgetAction, UpdateBackButton);
            }
        });
        return guard;
    }
};

struct NameCase {
    const char* what;
    QByteArrayList serverNames;  // the stems as the list and the server's files hold them
    QStringList localFiles;      // what they are called here
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.what;
}

class ListNameTest : public HostileUpdateTest, public ::testing::WithParamInterface<NameCase> { };

// A list without a byte-order mark names the files by the server's own bytes (octal
// below): each is requested by exactly those bytes and saved under the name they mean.
// "Ü" and "ß" in UTF-8 have a second byte that one byte per character reads as a control.
TEST_P(ListNameTest, NamesBeyondAsciiAreRequestedByTheListsBytes)
{
    const NameCase& c = GetParam();
    QByteArray list;
    for (const QByteArray& stem : c.serverNames) {
        const QByteArray bytes = StationBytes("Station " + QString::fromLatin1(stem.toHex()));
        ASSERT_TRUE(server->WriteRawNamedFile("stations/" + stem + ".vlm", bytes));
        list += (list.isEmpty() ? "" : "\n") + stem + "=" + QByteArray::number(bytes.size());
    }
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));

    UpdateStationsFromServer();

    QStringList expected = c.localFiles;
    expected.sort();
    EXPECT_EQ(Children(New), expected);
    EXPECT_EQ(StationFolderWithHidden(), expected);
    for (const QString& file : c.localFiles)
        EXPECT_TRUE(FindStationRecord(file)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListNameTest,
    ::testing::Values(NameCase{"Latin1", {"Caf\351", "M\374nchen", "plain"}, {"Café.vlm", "München.vlm", "plain.vlm"}},
                      NameCase{"Utf8",
                               {"Caf\303\251", "\303\234ber", "Stra\303\237e", "plain"},
                               {"Café.vlm", "Über.vlm", "Straße.vlm", "plain.vlm"}}),
    [](const auto& testCase) { return testsupport::CaseName(testCase.param.what); });

// The longest names a folder holds (255 bytes with ".vlm") are written like any other,
// new or replacing an older file, and no temporary file is left beside them.
TEST_F(HostileUpdateTest, NamesOfUpTo255BytesAreWritten)
{
    const QString ascii = QString(251, u'a');
    const QString accented = QString(125, QChar(0xE9)) + u'x';  // 251 bytes in UTF-8
    ASSERT_EQ(accented.toUtf8().size(), 251);
    const QByteArray first = StationBytes("Long one"), second = StationBytes("Long two, newer");
    ASSERT_TRUE(server->WriteFile("stations/" + ascii + ".vlm", first));
    ASSERT_TRUE(server->WriteFile("stations/" + accented + ".vlm", second));
    ASSERT_TRUE(
        server->WriteFile("vlm_stations.zip", ListArchive(ListLine(ascii, first) + "\n" + ListLine(accented, second))));
    AddLocal(accented + ".vlm", StationBytes("Long two"), 4);
    RebuildStationIndex();

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New), QStringList{ascii + ".vlm"});
    EXPECT_EQ(Children(Updated), QStringList{accented + ".vlm"});
    EXPECT_EQ(folder->ReadFile("stations/" + ascii + ".vlm"), first);
    EXPECT_EQ(folder->ReadFile("stations/" + accented + ".vlm"), second);
    EXPECT_EQ(StationFolderWithHidden().size(), 2);
    ASSERT_TRUE(FindStationRecord(accented + ".vlm"));
    EXPECT_EQ(FindStationRecord(accented + ".vlm")->rating, 4);
}

// A 200 answer that is no station archive is a failed transfer: an HTML page, random
// bytes, a zip without station_id.txt. The old file and its rating stay; nothing new
// appears and nothing is listed.
TEST_F(HostileUpdateTest, AnswersThatAreNoStationReplaceNothing)
{
    const QByteArray noise = RandomBytes(3000);
    const QByteArray html = "<html><body>Maintenance, back soon</body></html>";
    const QByteArray zipWithoutId = ListArchive("not a station");
    const struct {
        const char* stem;
        QByteArray answer;
        bool local;
    } cases[] = {{"s05", html, true}, {"noise", noise, true}, {"bare", zipWithoutId, true}, {"fresh", html, false}};
    QByteArray list;
    QMap<QString, QByteArray> kept;
    for (const auto& c : cases) {
        ASSERT_TRUE(server->WriteFile(QString("stations/%1.vlm").arg(c.stem), c.answer));
        list += (list.isEmpty() ? "" : "\n") + ListLine(c.stem, c.answer);
        if (c.local) {
            kept[QString(c.stem) + ".vlm"] = StationBytes(QString("Good %1").arg(c.stem));
            AddLocal(QString(c.stem) + ".vlm", kept[QString(c.stem) + ".vlm"], 5);
        }
    }
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));
    RebuildStationIndex();

    UpdateStationsFromServer();

    EXPECT_EQ(GroupTexts().value(New), "New Stations (0)");
    EXPECT_EQ(GroupTexts().value(Updated), "Updated Stations (0)");
    EXPECT_EQ(StationFolderWithHidden(), QStringList(kept.keys()));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        EXPECT_EQ(folder->ReadFile("stations/" + it.key()), it.value()) << it.key().toStdString();
        ASSERT_TRUE(FindStationRecord(it.key())) << it.key().toStdString();
        EXPECT_EQ(FindStationRecord(it.key())->rating, 5) << it.key().toStdString();
    }
}

// Answers that never end are given up, each by its own limit: a body past its cap
// (fast, with the cap shortened), a trickle below the low-speed limit, and a steady
// flow that outlasts the bound on the whole transfer. The station stays as it was.
TEST_F(HostileUpdateTest, EndlessAndSlowAnswersAreGivenUp)
{
    TransferLimits small;
    small.bodyCap = 256 * 1024;
    TransferLimits trickle;
    trickle.lowSpeedBytes = 100;
    trickle.lowSpeedSeconds = 2;
    TransferLimits steady = trickle;
    steady.wholeTransferMs = 3000;
    const struct {
        const char* what;
        int bytes, intervalMs;
        int listedSize;
        TransferLimits limits;
    } cases[] = {
        {"past the cap", 64 * 1024, 10, 1234, small},
        {"1 byte a second", 1, 1000, 1234, trickle},
        {"40 KB a second for ever", 2048, 50, 1000000, steady},
    };
    const QByteArray old = StationBytes("Slow");
    AddLocal("slow.vlm", old, 3);
    RebuildStationIndex();
    for (const auto& c : cases) {
        StationTransferLimits = c.limits;
        server->SetEndless("stations/slow.vlm", c.bytes, c.intervalMs);
        ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive("slow=" + QByteArray::number(c.listedSize))));
        UpdateTreeView->Clear();
        const auto guard = Guard();

        UpdateStationsFromServer();

        EXPECT_TRUE(guard->EndedByItself()) << c.what;
        EXPECT_EQ(GroupTexts().value(Updated), "Updated Stations (0)") << c.what;
        EXPECT_EQ(StationFolderWithHidden(), QStringList{"slow.vlm"}) << c.what;
        EXPECT_EQ(folder->ReadFile("stations/slow.vlm"), old) << c.what;
        ASSERT_TRUE(FindStationRecord(u"slow.vlm")) << c.what;
        EXPECT_EQ(FindStationRecord(u"slow.vlm")->rating, 3) << c.what;
    }
}

// A size followed by megabytes of text: the size text that is kept, shown and selected
// is short, whether the station is current or fetched.
TEST_F(HostileUpdateTest, ASizeFollowedByMegabytesOfTextKeepsAShortSizeText)
{
    const QByteArray current = StationBytes("Current"), fresh = StationBytes("Fresh");
    const QByteArray text(8 * 1024 * 1024, 'x');
    ASSERT_TRUE(server->WriteFile("stations/fresh.vlm", fresh));
    ASSERT_TRUE(server->WriteFile(
        "vlm_stations.zip",
        ListArchive(ListLine("cur", current) + text + "\n" + ListLine("fresh", fresh) + text.left(text.size() / 2))));
    AddLocal("cur.vlm", current);
    RebuildStationIndex();

    UpdateStationsFromServer();

    ASSERT_EQ(Children(Current), QStringList{"cur.vlm"});
    ASSERT_EQ(Children(New), QStringList{"fresh.vlm"});
    for (const auto& [group, bytes] : {std::pair{Current, current}, {New, fresh}}) {
        const QString extra
            = UpdateTreeView->NodeExtra(UpdateTreeView->Child(UpdateTreeView->Child(gui::TreeView::Root, group), 0));
        ASSERT_LT(extra.size(), 64) << group;
        EXPECT_TRUE(extra.startsWith(QString::number(bytes.size()) + "xx")) << group;
    }
    const int node = UpdateTreeView->Child(UpdateTreeView->Child(gui::TreeView::Root, Current), 0);
    UpdateTreeView->SelectNode(node);
    HandleServerUpdateEvent({gui::EventKind::GadgetSelect, UpdateTreeView, node, 0, 0, {}});
    ASSERT_EQ(UpdateTreeView->ChildCount(node), 3);
    EXPECT_EQ(UpdateTreeView->NodeText(UpdateTreeView->Child(node, 2)), UpdateTreeView->NodeExtra(node));
}

// However long the size text, the number is read from all of it: a size padded past
// what the tree keeps of the text (by zeros or by blanks) still says the station is
// current, and only the kept part is shown.
TEST_F(HostileUpdateTest, ASizeIsReadFromItsWholeTextHoweverLong)
{
    const QByteArray zeros = StationBytes("Zeros"), blanks = StationBytes("Blanks");
    const QByteArray zeroSize = QByteArray::number(zeros.size()).rightJustified(MaxSizeTextChars + 1, '0');
    const QByteArray blankSize = QByteArray(MaxSizeTextChars + 1, ' ') + QByteArray::number(blanks.size());
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive("zeros=" + zeroSize + "\nblanks=" + blankSize)));
    AddLocal("zeros.vlm", zeros);
    AddLocal("blanks.vlm", blanks);
    RebuildStationIndex();

    UpdateStationsFromServer();

    EXPECT_EQ(Children(Current), (QStringList{"blanks.vlm", "zeros.vlm"}));
    EXPECT_EQ(Children(Updated), QStringList{});
    const int current = UpdateTreeView->Child(gui::TreeView::Root, Current);
    for (int i = 0; i < UpdateTreeView->ChildCount(current); ++i)
        EXPECT_LE(UpdateTreeView->NodeExtra(UpdateTreeView->Child(current, i)).size(),
                  MaxSizeTextChars + QStringLiteral(". Bytes").size());
}

// The list's size only says whether a file is current: a station it gives no size for,
// a size that is no number, or one under a quarter of the file's is fetched whole.
TEST_F(HostileUpdateTest, StationsLargerThanTheListSaysAreFetchedWhole)
{
    const QByteArray big = LargeStationBytes("Big", 300 * 1024);
    const QByteArray lines[] = {"empty=", "words=unknown", "quarter=" + QByteArray::number(big.size() / 4 - 1)};
    QByteArray list;
    QStringList files;
    for (const QByteArray& line : lines) {
        const QString file = QString::fromLatin1(line.left(line.indexOf('='))) + ".vlm";
        ASSERT_TRUE(server->WriteFile("stations/" + file, big));
        list += (list.isEmpty() ? "" : "\n") + line;
        files << file;
    }
    files.sort();
    ASSERT_TRUE(server->WriteFile("vlm_stations.zip", ListArchive(list)));

    UpdateStationsFromServer();

    EXPECT_EQ(Children(New), files);
    for (const QString& file : files)
        EXPECT_EQ(folder->ReadFile("stations/" + file), big) << file.toStdString();
}

}  // namespace
}  // namespace updatetest
