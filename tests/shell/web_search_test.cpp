// The search links of the engines, the problem-report mail link, the two engine lists
// and the search menu.
#include "window_fixture.h"

#include "audio/playback.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "shell/search_links.h"
#include "shell/web_search.h"
#include "shell/web_search_config.h"
#include "support/link_catcher.h"
#include "ui/menus.h"
#include "ui/options_page.h"
#include "ui/player_page.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Each case holds an engine tag, the song text, a three-letter language code and the exact link
// expected.
struct LinkCase {
    int tag;
    const char* song;
    const char* language;
    const char* link;
};

class SearchLinkTable : public ::testing::TestWithParam<LinkCase> { };

// The engine is looked up by tag and the built link is compared exactly, and then QUrl in strict
// mode checks that the link parses.
TEST_P(SearchLinkTable, BuildsTheEnginesLink)
{
    const LinkCase& c = GetParam();
    const SearchEngine* engine = SearchEngineByTag(c.tag);
    ASSERT_NE(engine, nullptr);
    const QString link = SearchLink(*engine, QString::fromUtf8(c.song), c.language);
    EXPECT_EQ(link, QString::fromUtf8(c.link));
    EXPECT_TRUE(QUrl(link, QUrl::StrictMode).isValid()) << link.toStdString();
}

// "&" becomes "+%26+", blanks become %20, and codes below 33 are trimmed from both ends. Discogs
// searches what follows "- " only when the text is over 30 characters: "Some Long Artist Name - A
// Title" has 31 and "Short Artist Name - The Title" has 29. Amazon maps Cat and Spa to .es, and
// unlisted codes go to .com. "#", "%", "?", newline, "|" and quotes are escaped, while non-ASCII
// letters stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Engines, SearchLinkTable,
    ::testing::Values(
        // "&" and blanks, and the trim of codes below 33 at both ends
        LinkCase{703, "AC&DC - Live", "Eng", "https://www.google.com/search?q=AC+%26+DC%20-%20Live"},
        LinkCase{703, "\t Song \r", "Eng", "https://www.google.com/search?q=Song"},
        // Discogs: a text over 30 characters with a "-" searches what follows the "- "
        LinkCase{701, "Some Long Artist Name - A Title", "Eng", "https://www.discogs.com/search/?q=A%20Title&type=all"},
        LinkCase{701, "Short Artist Name - The Title", "Eng",
                 "https://www.discogs.com/search/?q=Short%20Artist%20Name%20-%20The%20Title&type=all"},
        LinkCase{701, "A text that is much longer than thirty", "Eng",
                 "https://www.discogs.com/search/?q=A%20text%20that%20is%20much%20longer%20than%20thirty&type=all"},
        // Qwant: its ending is added before the blank escaping
        LinkCase{716, "Air - Moon", "Eng", "https://www.qwant.com/?q=Air%20-%20Moon&t=videos"},
        // Dailymotion: the text is the last path segment, so a "/" stays inside it
        LinkCase{710, "AC/DC", "Eng", "https://www.dailymotion.com/search/AC%2FDC"},
        LinkCase{707, "Nena - 99", "Eng", "https://www.youtube.com/results?search_query=Nena%20-%2099"},
        // Amazon: the shop by the language code
        LinkCase{713, "X", "Ger", "https://www.amazon.de/s?k=X"},
        LinkCase{713, "X", "Cat", "https://www.amazon.es/s?k=X"},
        LinkCase{713, "X", "Spa", "https://www.amazon.es/s?k=X"},
        LinkCase{713, "X", "Dut", "https://www.amazon.nl/s?k=X"},
        LinkCase{713, "X", "Eng", "https://www.amazon.co.uk/s?k=X"},
        LinkCase{713, "X", "Fre", "https://www.amazon.fr/s?k=X"},
        LinkCase{713, "X", "Ita", "https://www.amazon.it/s?k=X"},
        LinkCase{713, "X", "Tur", "https://www.amazon.com.tr/s?k=X"},
        LinkCase{713, "X", "Cus", "https://www.amazon.com/s?k=X"},
        LinkCase{713, "X", "Pol", "https://www.amazon.com/s?k=X"},
        // A stream's title may hold what would end or change the query
        LinkCase{703, "Track #1", "Eng", "https://www.google.com/search?q=Track%20%231"},
        LinkCase{703, "100% Pure?", "Eng", "https://www.google.com/search?q=100%25%20Pure%3F"},
        LinkCase{703, "A\nB|C\"D", "Eng", "https://www.google.com/search?q=A%0AB%7CC%22D"},
        LinkCase{703, "Björk", "Eng", "https://www.google.com/search?q=Björk"}));

TEST(SearchEngines, TableHoldsEighteenEnginesWithCodesOfTheirNamesAndEveryIconCellOnce)
{
    const std::vector<SearchEngine>& table = SearchEngineTable();
    // Tags run from 701 in table order, and each code is the first three letters of the engine's
    // name.
    ASSERT_EQ(table.size(), 18u);
    std::vector<bool> cells(18, false);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].tag, 701 + int(i));
        EXPECT_EQ(table[i].code, table[i].name.left(3));
        // iconCell must be below 18 to index cells; a count of 18 marked cells then means each
        // cell is used exactly once.
        cells[table[i].iconCell] = true;
    }
    EXPECT_EQ(std::count(cells.begin(), cells.end(), true), 18);
    EXPECT_EQ(SearchEnginesByIconCell().front()->name, u"Amazon");
    EXPECT_EQ(SearchEnginesByIconCell().back()->name, u"YouTube");
}

TEST(SearchEngines, CodesNeedTheirSemicolonAndTheExactLetterCase)
{
    auto names = [](const QString& codes) {
        QStringList n;
        for (const SearchEngine* e : SearchEnginesOfCodes(codes))
            n << e->name.toString();
        return n;
    };
    EXPECT_EQ(names("Dis;Goo;Sta;You;"), QStringList({"Discogs", "Google", "StartPage", "YouTube"}));
    // Without its ";" the last code is not read, so "You" is dropped.
    EXPECT_EQ(names("Goo;You"), QStringList({"Google"}));
    // Lower-case "goo" and the unknown "Xyz" are skipped, and the codes that match keep their
    // order.
    EXPECT_EQ(names("goo;Xyz;Bin;"), QStringList({"Bing"}));
    EXPECT_TRUE(names("").isEmpty());
}

TEST(ProblemReport, TheMailLinkEncodesWhatTheStationGivesAndParsesStrictly)
{
    const QString link
        = ProblemReportLink("Rock & Roll = #1", "rock&roll.vlm", 1, 3, "http://host.example/a?b=1&c=2#x");
    const QString expected = "mailto:%20Velmora%20%3c" + ProblemReportAddress.toString()
        + "%3e?subject=[VLM]%20Update:%20Rock%20%26%20Roll%20%3D%20%231"
          "&body=Station%20name=Rock%20%26%20Roll%20%3D%20%231"
          "%0D%0A%0DFile%20name=rock%26roll.vlm"
          "%0D%0A%0DBroken%20server%20no.=2%7C3"
          "%0D%0A%0DBroken%20server%20url=http%3A%2F%2Fhost.example%2Fa%3Fb%3D1%26c%3D2%23x"
          "%0D%0A%0DNew%20server%20url=(insert%20here)"
          "%0D%0A%0DUser%20comment=(insert%20here)%0D%0A%0D";
    EXPECT_EQ(link, expected);
    const QUrl parsed(link, QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.scheme(), "mailto");
}

class WebSearchGadgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        // The options page fills the full engine list on its first showing; the chosen list is
        // then filled from the codes set here.
        ShowPage(PageOptions);  // fills the engine list on its first showing
        SettingsSearchEngines = "Dis;Goo;Sta;You;";
        FillSearchEngineList(SettingsSearchEngines);
        // Marking the menu dirty makes the next use rebuild it from the codes.
        SearchMenuDirty = 1;
    }
    void TearDown() override
    {
        // The window is shared, so the rows these tests add are cleared for the tests after them.
        SongHistoryBox->Clear();
        ServerListBox->Clear();
    }
    // The GadgetAction goes straight to HandleWebSearchEvent, without the event queue, with the
    // row as data.
    static void Activate(gui::ListBox* list, int row)
    {
        list->Select(row);
        gui::Event e;
        e.kind = gui::EventKind::GadgetAction;
        e.source = list;
        e.data = row;
        HandleWebSearchEvent(e);
    }
    static int RowOf(const gui::ListBox* list, const QString& text)
    {
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->RowText(i) == text)
                return i;
        return -1;
    }
    testsupport::LinkCatcher links;
};

TEST_F(WebSearchGadgets, DefaultsGiveTheChosenListAndTheMenuInSettingsOrder)
{
    ASSERT_EQ(ChosenEngineList->RowCount(), 4);
    EXPECT_EQ(ChosenEngineList->Row(0).text, "Discogs");
    // Icon 5 is Discogs's cell in the engine icon strip.
    EXPECT_EQ(ChosenEngineList->Row(0).icon, 5);
    EXPECT_EQ(ChosenEngineList->Row(3).text, "YouTube");
    RebuildSearchMenu(SettingsSearchEngines);
    ASSERT_NE(SearchMenu, nullptr);
    std::vector<int> tags;
    for (const gui::MenuItem* item : SearchMenu->Items())
        tags.push_back(item->Tag());
    // The two tag-0 items are the title and the separator; the engine items follow in settings
    // order: Discogs 701, Google 703, StartPage 717, YouTube 707.
    EXPECT_EQ(tags, (std::vector<int>{0, 0, 701, 703, 717, 707}));
    EXPECT_EQ(SearchMenuTitleItem->Text(), "Search via");
    EXPECT_EQ(SearchMenuDirty, 0);
}

TEST_F(WebSearchGadgets, AnEngineIsChosenOnceAndRemovingTheLastLeavesNoCodes)
{
    const int bing = RowOf(SearchEngineList, "Bing");
    ASSERT_GE(bing, 0);
    Activate(SearchEngineList, bing);
    // A second activation of an engine that is already chosen adds nothing.
    Activate(SearchEngineList, bing);
    EXPECT_EQ(SettingsSearchEngines, "Dis;Goo;Sta;You;Bin;");
    EXPECT_EQ(SearchMenuDirty, 1);
    RebuildSearchMenu(SettingsSearchEngines);
    EXPECT_EQ(SearchMenu->Items().back()->Tag(), 708);

    ChosenEngineList->Select(-1);  // none selected: the first row goes
    // With no row selected, removing takes out the first chosen engine.
    Activate(ChosenEngineList, -1);
    EXPECT_EQ(SettingsSearchEngines, "Goo;Sta;You;Bin;");
    while (ChosenEngineList->RowCount() > 0)
        Activate(ChosenEngineList, 0);
    EXPECT_EQ(SettingsSearchEngines, "");
    Activate(ChosenEngineList, 0);  // an empty list stays as it is
    EXPECT_EQ(SettingsSearchEngines, "");
    RebuildSearchMenu(SettingsSearchEngines);
    EXPECT_EQ(SearchMenu->Items().size(), 2u) << "only the title and the separator";
}

TEST_F(WebSearchGadgets, CodesAfterTheEighteenthMakeNoMenuItem)
{
    // 17 codes (one of no engine), then the 18th, then 15 more.
    const QString codes = QString("Goo;").repeated(15) + "Xyz;Bin;" + "You;" + QString("Dis;").repeated(15);
    // 15 Goo codes, then Xyz (which has no engine) and Bin make 17 codes, and You is the 18th; Xyz
    // gives no item, You still gives one, and every Dis after it gives none.
    RebuildSearchMenu(codes);
    std::vector<int> tags;
    for (const gui::MenuItem* item : SearchMenu->Items())
        tags.push_back(item->Tag());
    std::vector<int> expected{0, 0};
    expected.insert(expected.end(), 15, 703);
    expected.insert(expected.end(), {708, 707});
    EXPECT_EQ(tags, expected);
}

TEST_F(WebSearchGadgets, SearchOpensTheSelectedSongOrTheFirstAndNothingForAnEmptyHistory)
{
    // With an empty history nothing opens; without a selection the first song is searched, and
    // with row 1 selected the second one is.
    RunWebSearch(703);
    EXPECT_TRUE(links.opened.isEmpty());
    SongHistoryBox->AddRow({"First - One", 0, -1, {}, {}});
    SongHistoryBox->AddRow({"Second - Two", 0, -1, {}, {}});
    RunWebSearch(703);
    SongHistoryBox->Select(1);
    RunWebSearch(707);
    ASSERT_EQ(links.opened.size(), 2);
    EXPECT_EQ(links.opened[0], "https://www.google.com/search?q=First%20-%20One");
    EXPECT_EQ(links.opened[1], "https://www.youtube.com/results?search_query=Second%20-%20Two");
}

TEST_F(WebSearchGadgets, ReportCarriesTheServerNumberAndCountAndIsOpened)
{
    // With no servers listed, no mail link opens.
    SendProblemReport();
    EXPECT_TRUE(links.opened.isEmpty()) << "an empty server list reports nothing";
    CurrentStationName = "Radio";
    CurrentStationFile = "radio.vlm";
    CurrentStationUrlCount = 3;
    for (const char* url : {"http://a.example/1", "http://a.example/2", "http://a.example/3"})
        ServerListBox->AddRow({url, 0, -1, {}, {}});
    ServerListBox->Select(1);
    SendProblemReport();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_TRUE(links.opened[0].startsWith("mailto:%20Velmora%20%3C")) << links.opened[0].toStdString();
    EXPECT_TRUE(links.opened[0].contains("%0D%0A%0DBroken%20server%20no.=2%7C3%0D%0A%0D"));
    EXPECT_TRUE(links.opened[0].contains("url=http%3A%2F%2Fa.example%2F2%0D"));
}

}  // namespace
