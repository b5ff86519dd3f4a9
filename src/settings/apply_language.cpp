#include "settings/apply_language.h"

#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/options_page.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

namespace {

constexpr int FirstGenreKey = 7;  // B7 is genre 1
constexpr int GenreCount = 24;
constexpr int UpdateModeUserRow = 1;

std::function<void()> stateStep;

QString E(const QStringList& table, int key)
{
    return Txt(table, key);
}

template <class G> void SetText(G* gadget, const QString& text)
{
    if (gadget)
        gadget->SetText(text);
}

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

void ApplyOptionsPage()
{
    SetText(LanguageLabel, E(OptionTexts, 1));
    SetText(BufferSizeLabel, E(OptionTexts, 2));
    SetText(SkinLabel, E(OptionTexts, 6));
    SetText(SavePositionLabel, E(OptionTexts, 3));
    SetText(SaveLastStationLabel, E(OptionTexts, 4));
    SetText(StartMinimizedLabel, E(OptionTexts, 5));
    SetText(SingleInstanceLabel, E(OptionTexts, 28));
    SetText(SpectrumLabel, E(OptionTexts, 9));
    SetText(QuickstartLabel, E(OptionTexts, 12));
    SetText(AlwaysOnTopLabel, E(OptionTexts, 13));
    SetText(TipsDisabledLabel, E(OptionTexts, 14));
    SetText(HotkeysDisabledLabel, E(OptionTexts, 15));
    SetText(RecordingsLabel, E(OptionTexts, 25));
    SetTip(RecordingsOpenIcon, E(OptionTexts, 31));
    SetTip(RecordingsFolderIcon, E(OptionTexts, 32));
    SetText(EncoderQualityLabel, E(OptionTexts, 27));
    SetText(EncoderFormatLabel, E(OptionTexts, 26));
    if (UpdateModeCombo) {
        // Row 0 keeps "Default", the same in every language.
        UpdateModeCombo->SetRow(UpdateModeUserRow, E(OptionTexts, 18));
        UpdateModeCombo->Select(SettingsUpdateMode);
    }
    SetText(ProxyOptionLabel, E(OptionTexts, 16));
    SetTip(ProxyOptionIcon, E(OptionTexts, 17));
    SetText(AutoUpdateLabel, E(MenuTexts, 4));
    SetText(SearchLabel, E(MenuTexts, 10));
    SetTip(NewStationButton, E(TooltipTexts, 21));
    SetTip(OptionsBackButton, E(TooltipTexts, 0));
}

void ApplyProxyPage()
{
    SetText(ProxyTitleLabel, " " + E(OptionTexts, 17));
    SetTip(ProxyUserField, E(OptionTexts, 18));
    SetTip(ProxySavePasswordCheckBox, E(OptionTexts, 21));
    SetTip(ProxyShowPasswordCheckBox, E(OptionTexts, 22));
    SetTip(ProxyPasswordField, E(OptionTexts, 19));
    SetTip(ProxyServerField, E(OptionTexts, 20));
    for (gui::Panel* icon : {ProxyUserClearIcon, ProxyPasswordClearIcon, ProxyServerClearIcon})
        SetTip(icon, E(TooltipTexts, 28));
    SetTip(ProxyBackButton, E(TooltipTexts, 0));
    SetTip(ProxyLoginButton, E(OptionTexts, 24));
}

void ApplyAboutPage()
{
    SetText(AboutFreewareLabel, E(AboutTexts, 0));
    SetText(AboutRiskLabel, E(AboutTexts, 1));
    SetTip(AboutCreditsIcon, E(MenuTexts, 7));
    SetTip(AboutLogoIcon, E(TooltipTexts, 3) + ": Velmora");
    SetTip(AboutSocialIcon, E(TooltipTexts, 3) + ": VLM Facebook");
    SetTip(AboutBackButton, E(TooltipTexts, 0));
    SetTip(DatabaseUpdateButton, E(MenuTexts, 4));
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
    SetItem(EditorMenuItem, E(TooltipTexts, 21));
    // Rating k is RatingTexts element k + 1 (element 0 is the language's name).
    for (int k = 1; k <= 5; ++k)
        SetItem(RatingMenuItems[k - 1], E(RatingTexts, k + 1));
    SetItem(ReportServerMenuItem, E(MenuTexts, 9));
    SetItem(SearchMenuTitleItem, E(MenuTexts, 10));
}

void ApplyPlayerPage()
{
    SetText(WaitLabel, E(StatusTexts, 1) + "...");
    SetTip(PlayerBackButton, E(TooltipTexts, 0));
    SetTip(NextButton, E(TooltipTexts, 15));
    SetTip(StopButton, E(TooltipTexts, 13));
    SetTip(PreviousButton, E(TooltipTexts, 16));
    SetTip(PaneToggleButton, E(TooltipTexts, SettingsPaneTab == 0 ? 22 : 27));
    SetTip(ConnectCancelButton, E(TooltipTexts, 0));
}

void ApplyStationListPage()
{
    SetTip(ListModeButton, E(TooltipTexts, SettingsListMode == 0 ? 6 : 7));
    SetTip(OptionsButton, E(MenuTexts, 1));
    SetTip(AboutButton, E(MenuTexts, 0));
}

void ApplyUpdateAndCreditsPages()
{
    SetText(UpdateTitleLabel, E(MenuTexts, 4));
    SetTip(UpdateBackButton, E(TooltipTexts, 0));
    SetTip(CreditsBackButton, E(TooltipTexts, 0));
}

void ApplyEditorPage()
{
    SetText(EditorTitleLabel, " " + E(TooltipTexts, 21));
    SetTip(EditorSaveButton, E(TooltipTexts, 14));
    SetTip(EditorCancelButton, E(TooltipTexts, 0));
    SetTip(EditorNameField, E(TooltipTexts, 17));
    SetTip(EditorHomepageField, E(TooltipTexts, 18));
    SetTip(EditorLogoPreview, E(TooltipTexts, 19));
    SetTip(EditorFileNameField, E(TooltipTexts, 20));
    SetTip(EditorNewUrlField, E(TooltipTexts, 22));
    SetTip(EditorUrlAddIcon, E(TooltipTexts, 23));
    SetTip(EditorUrlRemoveIcon, E(TooltipTexts, 24));
    SetTip(EditorLogoSelectIcon, E(TooltipTexts, 25));
    for (gui::Panel* icon : {EditorNameClearIcon, EditorHomepageClearIcon, EditorFileNameClearIcon})
        SetTip(icon, E(TooltipTexts, 28));
}

// The combos get no rows here: they were built with theirs, replaced in place.
void ApplyGenreCombos()
{
    if (EditorGenreCombo) {
        const auto rows = EditorGenreRows();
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

QStringList GenreFilterRowTexts()
{
    QStringList rows;
    for (const StationFilterRow& row : StationFilterRows)
        rows << Txt(GenreTexts, row.textKey);
    return rows;
}

std::vector<std::pair<QString, QString>> EditorGenreRows()
{
    std::vector<std::pair<QString, QString>> rows = {{Txt(GenreTexts, 2), QStringLiteral("0")}};
    for (int genre = 1; genre <= GenreCount; ++genre)
        rows.emplace_back(Txt(GenreTexts, FirstGenreKey + genre - 1), QString::number(genre));
    return rows;
}

void SetLanguageStateStep(std::function<void()> step)
{
    stateStep = std::move(step);
}

void ApplyLanguage(int)
{
    ApplyOptionsPage();
    ApplyProxyPage();
    ApplyAboutPage();
    ApplyMenus();
    ApplyPlayerPage();
    ApplyStationListPage();
    ApplyUpdateAndCreditsPages();
    ApplyEditorPage();
    ApplyGenreCombos();
    if (stateStep)
        stateStep();
}
