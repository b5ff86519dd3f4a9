/*
 * Ties each gadget to the language element that gives its text or tooltip, in one table, Rows,
 * with fixed text allowed before or after the element. ApplyGadgetTexts walks the table and sets
 * the text or tooltip of each gadget that exists; GadgetText finds one handle's row and returns
 * the same string without touching a gadget. A row keeps the handle variable's address as its
 * identity and a function that reads the variable, because the table is built before the gadgets
 * are.
 */
#include "settings/gadget_texts.h"

#include "settings/language_texts.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

namespace {

enum class Place { Text, Tooltip };

// handle is the address of a global gadget pointer, compared by GadgetText; gadget reads that
// pointer when called, giving null while the gadget is not built.
struct GadgetTextRow {
    const void* handle;
    gui::Gadget* (*gadget)();
    Place place;
    const QStringList* table;
    int key;
    const char* before;  // written before the element
    const char* after;   // and after it
};

// One instance per handle variable; it returns the variable's current value, not its value when
// Rows was built.
template <auto& Handle> gui::Gadget* GadgetOf()
{
    return Handle;
}

// A text row may add fixed text on both sides of the element; a tooltip row, built by Tip, only
// after it.
template <auto& Handle>
constexpr GadgetTextRow Text(const QStringList& table, int key, const char* before = "", const char* after = "")
{
    return {&Handle, GadgetOf<Handle>, Place::Text, &table, key, before, after};
}

template <auto& Handle> constexpr GadgetTextRow Tip(const QStringList& table, int key, const char* after = "")
{
    return {&Handle, GadgetOf<Handle>, Place::Tooltip, &table, key, "", after};
}

// Rows are applied in this order, and GadgetText returns the first row whose handle matches.
// Several gadgets share an element: every back button takes TooltipTexts 0 and every clear icon
// TooltipTexts 28.
constexpr GadgetTextRow Rows[] = {
    // The options page.
    Text<LanguageLabel>(OptionTexts, 1),
    Text<BufferSizeLabel>(OptionTexts, 2),
    Text<SkinLabel>(OptionTexts, 6),
    Text<SavePositionLabel>(OptionTexts, 3),
    Text<SaveLastStationLabel>(OptionTexts, 4),
    Text<StartMinimizedLabel>(OptionTexts, 5),
    Text<SingleInstanceLabel>(OptionTexts, 28),
    Text<SpectrumLabel>(OptionTexts, 9),
    Text<QuickstartLabel>(OptionTexts, 12),
    Text<AlwaysOnTopLabel>(OptionTexts, 13),
    Text<TipsDisabledLabel>(OptionTexts, 14),
    Text<HotkeysDisabledLabel>(OptionTexts, 15),
    Text<RecordingsLabel>(OptionTexts, 25),
    Tip<RecordingsOpenIcon>(OptionTexts, 31),
    Tip<RecordingsFolderIcon>(OptionTexts, 32),
    Text<EncoderQualityLabel>(OptionTexts, 27),
    Text<EncoderFormatLabel>(OptionTexts, 26),
    Text<ProxyOptionLabel>(OptionTexts, 16),
    Tip<ProxyOptionIcon>(OptionTexts, 17),
    Text<AutoUpdateLabel>(MenuTexts, 4),
    Text<SearchLabel>(MenuTexts, 10),
    Tip<NewStationButton>(TooltipTexts, 21),
    Tip<OptionsBackButton>(TooltipTexts, 0),
    // The proxy page.
    Text<ProxyTitleLabel>(OptionTexts, 17, " "),
    Tip<ProxyUserField>(OptionTexts, 18),
    Tip<ProxyPasswordField>(OptionTexts, 19),
    Tip<ProxyServerField>(OptionTexts, 20),
    Tip<ProxySavePasswordCheckBox>(OptionTexts, 21),
    Tip<ProxyShowPasswordCheckBox>(OptionTexts, 22),
    Tip<ProxyUserClearIcon>(TooltipTexts, 28),
    Tip<ProxyPasswordClearIcon>(TooltipTexts, 28),
    Tip<ProxyServerClearIcon>(TooltipTexts, 28),
    Tip<ProxyBackButton>(TooltipTexts, 0),
    Tip<ProxyLoginButton>(OptionTexts, 24),
    // The about page.
    Text<AboutFreewareLabel>(AboutTexts, 0),
    Text<AboutRiskLabel>(AboutTexts, 1),
    Tip<AboutCreditsIcon>(MenuTexts, 7),
    Tip<AboutLogoIcon>(TooltipTexts, 3, ": Velmora"),
    Tip<AboutSocialIcon>(TooltipTexts, 3, ": VLM Facebook"),
    Tip<AboutBackButton>(TooltipTexts, 0),
    Tip<DatabaseUpdateButton>(MenuTexts, 4),
    // The player page.
    Text<WaitLabel>(StatusTexts, 1, "", "..."),
    Tip<PlayerBackButton>(TooltipTexts, 0),
    Tip<NextButton>(TooltipTexts, 15),
    Tip<StopButton>(TooltipTexts, 13),
    Tip<PreviousButton>(TooltipTexts, 16),
    Tip<ConnectCancelButton>(TooltipTexts, 0),
    // The station list page.
    Tip<OptionsButton>(MenuTexts, 1),
    Tip<AboutButton>(MenuTexts, 0),
    // The update and credits pages.
    Text<UpdateTitleLabel>(MenuTexts, 4),
    Tip<UpdateBackButton>(TooltipTexts, 0),
    Tip<CreditsBackButton>(TooltipTexts, 0),
    // The editor page.
    Text<EditorTitleLabel>(TooltipTexts, 21, " "),
    Tip<EditorSaveButton>(TooltipTexts, 14),
    Tip<EditorCancelButton>(TooltipTexts, 0),
    Tip<EditorNameField>(TooltipTexts, 17),
    Tip<EditorHomepageField>(TooltipTexts, 18),
    Tip<EditorLogoPreview>(TooltipTexts, 19),
    Tip<EditorFileNameField>(TooltipTexts, 20),
    Tip<EditorNewUrlField>(TooltipTexts, 22),
    Tip<EditorUrlAddIcon>(TooltipTexts, 23),
    Tip<EditorUrlRemoveIcon>(TooltipTexts, 24),
    Tip<EditorLogoSelectIcon>(TooltipTexts, 25),
    Tip<EditorNameClearIcon>(TooltipTexts, 28),
    Tip<EditorHomepageClearIcon>(TooltipTexts, 28),
    Tip<EditorFileNameClearIcon>(TooltipTexts, 28),
};

QString TextOf(const GadgetTextRow& row)
{
    // Fixed text, element, fixed text: the WaitLabel row gives StatusTexts element 1 followed by
    // "...", and the ProxyTitleLabel row a space followed by OptionTexts element 17.
    return QString::fromLatin1(row.before) + Txt(*row.table, row.key) + QString::fromLatin1(row.after);
}

}  // namespace

QString GadgetText(const void* handle)
{
    // A linear search over the table, compared by the address of the handle variable.
    for (const GadgetTextRow& row : Rows)
        if (row.handle == handle)
            return TextOf(row);
    // A handle with no row gets an empty string.
    return {};
}

void ApplyGadgetTexts()
{
    for (const GadgetTextRow& row : Rows) {
        // Each run reads the handle again, so a gadget built after an earlier run gets its text on
        // the next one.
        gui::Gadget* gadget = row.gadget();
        if (!gadget)
            continue;
        // The row's Place decides whether the string becomes the text or the tooltip.
        if (row.place == Place::Text)
            gadget->SetText(TextOf(row));
        else
            gadget->SetTooltip(TextOf(row));
    }
}
