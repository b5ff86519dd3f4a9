/*
 * Connects the options page's two engine lists, the song history's search menu and the server list
 * to the desktop's browser. Picking a row in SearchEngineList adds that engine to ChosenEngineList
 * unless a row with the same text is already there, and picking a row in ChosenEngineList removes
 * it. Either change stores the codes in SettingsSearchEngines and sets SearchMenuDirty, so that
 * the next RebuildSearchMenu makes the menu anew. Menu choices come back as tags, which
 * RunWebSearch turns into an engine and a search link for the selected history row, or for the
 * first row when none is selected.
 */
#include "shell/web_search.h"

#include "audio/playback.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/open_url.h"
#include "platform/gui/event_queue.h"
#include "settings/language_combo.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/search_links.h"
#include "ui/menus.h"
#include "ui/options_page.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

// RebuildSearchMenu does nothing while this is 0 and clears it when it builds;
// ChosenEnginesChanged sets it again.
int SearchMenuDirty = 1;

namespace {

constexpr int SearchMenuTitleText = 10;  // M10, "Search via"
// The menu has room for each engine once; a hand-edited setting may name more codes.
constexpr int SearchMenuCodes = 18;

// The codes text up to and with its count-th ";".
QString FirstCodes(const QString& codes, int count)
{
    // Each pass searches after the last ';' found. For "goo;bin;yah;" and a count of 2, end
    // becomes 3 and then 7, and the result is "goo;bin;". Fewer than count semicolons gives back
    // the whole text.
    qsizetype end = -1;
    for (int k = 0; k < count; ++k) {
        end = codes.indexOf(u';', end + 1);
        if (end < 0)
            return codes;
    }
    return codes.left(end + 1);
}

gui::ListRow EngineRow(const SearchEngine& engine)
{
    gui::ListRow row;
    row.text = engine.name.toString();
    row.icon = engine.iconCell;
    return row;
}

// The selected row, or the first when none is selected; -1 for an empty list.
int SelectedOrFirst(const gui::ListBox* box)
{
    if (box->RowCount() == 0)
        return -1;
    return box->SelectedRow() >= 0 ? box->SelectedRow() : 0;
}

// Matches whole row texts, so an engine counts as chosen when its displayed name is already in the
// list.
bool ChosenListHolds(const QString& text)
{
    for (int i = 0; i < ChosenEngineList->RowCount(); ++i)
        if (ChosenEngineList->RowText(i) == text)
            return true;
    return false;
}

void ChosenEnginesChanged()
{
    // The codes are read back from the list rows, so the setting follows the list's order.
    SettingsSearchEngines = CollectSearchCodes();
    SearchMenuDirty = 1;
}

void ChooseEngine()
{
    const int row = SelectedOrFirst(SearchEngineList);
    if (row < 0)
        return;
    const gui::ListRow picked = SearchEngineList->Row(row);
    if (ChosenListHolds(picked.text))
        return;
    // Copies only the picked row's text and icon; the other fields stay empty.
    ChosenEngineList->AddRow({picked.text, 0, picked.icon, QString(), QString()});
    ChosenEnginesChanged();
}

void DropChosenEngine()
{
    // With no selection, the first chosen engine is the one removed.
    const int row = SelectedOrFirst(ChosenEngineList);
    if (row < 0)
        return;
    ChosenEngineList->RemoveRow(row);
    ChosenEnginesChanged();
}

QString LanguageCode()
{
    // Before the options page's language combo exists, the link gets an empty language code.
    return LanguageCombo ? LanguageCodeOf(LanguageCombo->Text()) : QString();
}

}  // namespace

void FillSearchEngineList(const QString& codes)
{
    ChosenEngineList->Clear();
    for (const SearchEngine* engine : SearchEnginesOfCodes(codes))
        ChosenEngineList->AddRow(EngineRow(*engine));
}

QString CollectSearchCodes()
{
    // Before the options page exists, the stored setting is returned unchanged.
    if (!ChosenEngineList)
        return SettingsSearchEngines;
    QString codes;
    for (int i = 0; i < ChosenEngineList->RowCount(); ++i)
        codes += ChosenEngineList->RowText(i).left(3) + ";";
    return codes;
}

void RebuildSearchMenu(const QString& codes)
{
    if (SearchMenuDirty != 1)
        return;
    SearchMenuDirty = 0;
    // The old menu is deleted first; SearchMenuTitleItem then points into the new one.
    delete SearchMenu;
    SearchMenu = new gui::Menu("SearchMenu");
    SearchMenuTitleItem = SearchMenu->AddItem(0, Txt(MenuTexts, SearchMenuTitleText), SearchPixmap);
    // An item with tag 0 and no text follows the title.
    SearchMenu->AddItem(0, QString());
    // At most eighteen codes are used, as many as there are tags from 701 to 718.
    for (const SearchEngine* engine : SearchEnginesOfCodes(FirstCodes(codes, SearchMenuCodes)))
        SearchMenu->AddItem(engine->tag, engine->name.toString(), SearchIconStrip.Cell(engine->iconCell));
}

void PopUpSearchMenu(int globalX, int globalY)
{
    if (SearchMenu)
        SearchMenu->Popup(globalX, globalY);
}

void RunWebSearch(int tag)
{
    const SearchEngine* engine = SearchEngineByTag(tag);
    const int row = SelectedOrFirst(SongHistoryBox);
    // Nothing opens when the tag names no engine or when the song history is empty.
    if (!engine || row < 0)
        return;
    desktop::OpenUrl(SearchLink(*engine, SongHistoryBox->RowText(row), LanguageCode()));
}

void SendProblemReport()
{
    const int row = SelectedOrFirst(ServerListBox);
    if (row < 0)
        return;
    // The report carries the row number and the row's text along with the station's name, file and
    // URL count.
    desktop::OpenUrl(ProblemReportLink(CurrentStationName, CurrentStationFile, row, CurrentStationUrlCount,
                                       ServerListBox->RowText(row)));
}

void HandleWebSearchEvent(const gui::Event& event)
{
    // Only gadget actions count; other events from these lists are ignored.
    if (event.kind != gui::EventKind::GadgetAction)
        return;
    if (event.source == SearchEngineList)
        ChooseEngine();
    else if (event.source == ChosenEngineList)
        DropChosenEngine();
}

int SetClipboardText(const QString& text)
{
    return desktop::CopyToClipboard(text) ? 1 : 0;
}
