/*
 * Puts the current language's texts on the window. ApplyLanguage runs the table-driven gadget
 * texts first, then the update-mode combo's translated row, the menu items, the tooltips that
 * follow settings and the genre combo rows, and the installed state step last, so texts that
 * depend on run-time state are written after the fixed ones. Gadgets and menu items that do not
 * exist yet are null and are skipped. The row-text helpers here also give the builders of the
 * combos their rows, so built rows and relabelled rows come from the same texts.
 */
#include "settings/apply_language.h"

#include "settings/gadget_texts.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/genres.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/options_page.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

namespace {

// Row 0 of UpdateModeCombo reads "Default" in every language, so only this row is relabelled.
constexpr int UpdateModeUserRow = 1;

// Installed by SetLanguageStateStep; while it is empty, ApplyLanguage skips it.
std::function<void()> stateStep;

QString E(const QStringList& table, int key)
{
    return Txt(table, key);
}

// A gadget of a page not yet built is null and gets no tooltip.
template <class G> void SetTip(G* gadget, const QString& tip)
{
    if (gadget)
        gadget->SetTooltip(tip);
}

void SetItem(gui::MenuItem* item, const QString& text)
{
    if (item)
        item->SetText(text);
}

void ApplyUpdateModeRow()
{
    if (UpdateModeCombo) {
        UpdateModeCombo->SetRow(UpdateModeUserRow, UpdateModeRowTexts()[UpdateModeUserRow]);
        // After the row's text is replaced, the stored mode is selected again so the combo shows
        // the setting.
        UpdateModeCombo->Select(SettingsUpdateMode);
    }
}

void ApplyMenus()
{
    SetItem(AboutMenuItem, E(MenuTexts, 0));
    SetItem(OptionsMenuItem, E(MenuTexts, 1));
    SetItem(StationListMenuItem, E(MenuTexts, 2));
    SetItem(ExitMenuItem, E(MenuTexts, 5));
    SetItem(MuteMenuItem, E(MenuTexts, 8));
    SetItem(FavouriteMenuItem, E(MenuTexts, 6));
    SetItem(DeleteStationMenuItem, E(MenuTexts, 3));
    // The editor item uses the same tooltip element, 21, as NewStationButton's tooltip and the
    // editor page's title.
    SetItem(EditorMenuItem, E(TooltipTexts, 21));
    // Rating k is RatingTexts element k + 1 (element 0 is the language's name).
    for (int k = 1; k <= 5; ++k)
        SetItem(RatingMenuItems[k - 1], E(RatingTexts, k + 1));
    SetItem(ReportServerMenuItem, E(MenuTexts, 9));
    SetItem(SearchMenuTitleItem, E(MenuTexts, 10));
}

// The tooltips whose text follows a setting.
void ApplySettingTips()
{
    // Pane tab 0 gets tooltip element 22; any other tab gets 27.
    SetTip(PaneToggleButton, E(TooltipTexts, SettingsPaneTab == 0 ? 22 : 27));
    SetTip(ListModeButton, ListModeButtonTip(SettingsListMode));
}

// The combos get no rows here: they were built with theirs, replaced in place.
void ApplyGenreCombos()
{
    if (EditorGenreCombo) {
        const auto rows = EditorGenreRows();
        // Combo row i takes rows[i]: the genre's text, and as tooltip the genre number a station
        // file stores.
        for (int i = 0; i < int(rows.size()); ++i)
            EditorGenreCombo->SetRow(i, rows[i].first, -1, rows[i].second);
    }
    if (GenreFilterCombo) {
        const QStringList rows = GenreFilterRowTexts();
        for (int i = 0; i < rows.size(); ++i)
            GenreFilterCombo->SetRow(i, rows[i], -1, QString());
    }
}

}  // namespace

QString ListModeButtonTip(int mode)
{
    constexpr int AllStationsTip = 6;  // T6 "List Favourite Stations"
    constexpr int FavouritesTip = 7;   // T7 "List All Stations"
    // Mode 0 gets tooltip element 6; any other mode gets element 7.
    return Txt(TooltipTexts, mode == 0 ? AllStationsTip : FavouritesTip);
}

QStringList UpdateModeRowTexts()
{
    return {QStringLiteral("Default"), Txt(OptionTexts, 18)};
}

QStringList GenreFilterRowTexts()
{
    QStringList rows;
    // One text per StationFilterRows entry, in that order, taken from GenreTexts at the entry's
    // textKey.
    for (const StationFilterRow& row : StationFilterRows)
        rows << Txt(GenreTexts, row.textKey);
    return rows;
}

std::vector<std::pair<QString, QString>> EditorGenreRows()
{
    // The no-genre row comes first with "0"; then genre g gets GenreElement(g)'s text and its own
    // number, e.g. genre 3 gets "3".
    std::vector<std::pair<QString, QString>> rows = {{Txt(GenreTexts, NoGenreElement), QStringLiteral("0")}};
    for (int genre = 1; genre <= GenreCount; ++genre)
        rows.emplace_back(Txt(GenreTexts, GenreElement(genre)), QString::number(genre));
    return rows;
}

void SetLanguageStateStep(std::function<void()> step)
{
    stateStep = std::move(step);
}

// The language number is ignored: the text tables already hold the loaded language.
void ApplyLanguage(int)
{
    ApplyGadgetTexts();
    ApplyUpdateModeRow();
    ApplyMenus();
    ApplySettingTips();
    ApplyGenreCombos();
    if (stateStep)
        stateStep();
}
