// The options page: a scroll panel over the page's upper part whose client holds
// every option gadget, fitted to them at the end of the build.
#include "shell/window_build.h"

#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/label.h"
#include "platform/gui/list_box.h"
#include "platform/gui/scroll_panel.h"
#include "settings/apply_language.h"
#include "settings/gadget_texts.h"
#include "settings/language_combo.h"
#include "settings/settings.h"
#include "shell/encoder_rows.h"
#include "ui/encoder_options.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "visualiser/visualiser.h"

namespace {

// Gadgets in the first rows of the client mostly use TopLocked, and most gadgets below them use
// TopBottomLocked.
constexpr Locks TopLocked{0, 0, 1, 0};
constexpr Locks TopBottomLocked{0, 0, 1, 1};
// The quality combo's row count: a stored quality of 0 to 10 selects its row, and anything else
// selects -1.
constexpr int QualityRowCount = 11;
// The rows of BufferSizeCombo. SettingsBufferSize is used as the index of the selected row, so 0
// to 2 selects one of them.
const QStringList BufferSizeRows = {"  16 kb", "  32 kb", "  64 kb"};

// Every option gadget is made as a child of OptionsClient, so it scrolls with the client rather
// than staying fixed on the page.
gui::Label* OptionLabel(const QString& name, const QRect& rect, Locks locks, const QString& text)
{
    auto* label = Locked(new gui::Label(OptionsClient, name, rect), locks);
    label->SetText(text);
    return label;
}

gui::ComboBox* OptionCombo(const QString& name, const QRect& rect, Locks locks, const QStringList& rows, int selected)
{
    auto* combo = Locked(new gui::ComboBox(OptionsClient, name, rect), locks);
    for (const QString& row : rows)
        combo->AddRow(row);
    combo->Select(selected);
    return combo;
}

// A check box without text at x 3 with its caption in a label beside it.
struct OptionCheck {
    // box and label receive the made gadgets. A null label means no caption is made, and
    // labelName, labelX and labelHeight then go unused.
    gui::CheckBox** box;
    const char* boxName;
    gui::Label** label;
    const char* labelName;
    int y;
    int labelX;
    int labelHeight;
    // The box is ticked only when this setting holds exactly 1.
    const int* setting;
};

// The box is 16 square at (3, y) and its caption is 227 wide at (labelX, y). For example, the
// spectrum row gives a box at (3, 206) and a label at (21, 206, 227, 22).
gui::CheckBox* MakeCheck(const OptionCheck& c)
{
    auto* box = Locked(new gui::CheckBox(OptionsClient, c.boxName, QRect(3, c.y, 16, 16)), TopBottomLocked);
    box->SetChecked(*c.setting == 1);
    *c.box = box;
    if (c.label)
        *c.label
            = OptionLabel(c.labelName, QRect(c.labelX, c.y, 227, c.labelHeight), TopBottomLocked, GadgetText(c.label));
    return box;
}

void BuildRecordingOptions()
{
    RecordingsOpenIcon
        = MakeIcon(OptionsClient, "RecordingsOpenIcon", QRect(2, 85, 16, 16), NoLocks, GadgetText(&RecordingsOpenIcon));
    RecordingsLabel
        = OptionLabel("RecordingsLabel", QRect(21, 85, 223, 22), TopBottomLocked, GadgetText(&RecordingsLabel));

    // Mp3EncoderAvailable is set here and decides which format rows exist. The stored format is
    // overwritten with the choice's format, so the setting matches the row the combo selects.
    Mp3EncoderAvailable = Mp3LibraryPresent();
    const EncoderFormatChoice formats = ChooseEncoderFormatRows(Mp3EncoderAvailable == 1, SettingsEncoderFormat);
    SettingsEncoderFormat = formats.format;
    EncoderFormatCombo
        = Locked(new gui::ComboBox(OptionsClient, "EncoderFormatCombo", QRect(3, 107, 80, 28)), TopLocked);
    EncoderFormatCombo->SetIconStrip(LoadBuiltInStrip("vlm_enc_formats.png"));
    for (const EncoderFormatRow& row : formats.rows)
        EncoderFormatCombo->AddRow(row.text, row.icon);
    EncoderFormatCombo->Select(formats.selected);
    EncoderFormatLabel
        = OptionLabel("EncoderFormatLabel", QRect(90, 111, 140, 22), TopBottomLocked, GadgetText(&EncoderFormatLabel));

    // Qualities outside 0 to 10 select -1 instead of an index past the last row.
    const bool qualityInRange = SettingsEncoderQuality >= 0 && SettingsEncoderQuality < QualityRowCount;
    EncoderQualityCombo = OptionCombo("EncoderQualityCombo", QRect(3, 133, 80, 28), TopLocked, EncoderQualityRowTexts(),
                                      qualityInRange ? SettingsEncoderQuality : -1);
    // The quality combo is enabled for every format except wav.
    EncoderQualityCombo->SetEnabled(SettingsEncoderFormat != "wav");
    EncoderQualityLabel = OptionLabel("EncoderQualityLabel", QRect(90, 137, 140, 22), TopBottomLocked,
                                      GadgetText(&EncoderQualityLabel));

    RecordingsFolderIcon = MakeIcon(OptionsClient, "RecordingsFolderIcon", QRect(2, 163, 16, 16), NoLocks,
                                    GadgetText(&RecordingsFolderIcon));
    RecordingsFolderLabel
        = OptionLabel("RecordingsFolderLabel", QRect(21, 163, 233, 44), TopBottomLocked, SettingsRecordingsFolder);
    // The folder path is shown as text, so its label is 44 high and wraps.
    RecordingsFolderLabel->SetWordWrap(true);
}

void BuildBehaviourOptions()
{
    // Each combo sits 22 below its check box: spectrum at 206 with its style combo at 228, and
    // auto update at 259 with its mode combo at 281.
    const OptionCheck spectrum{&SpectrumCheckBox,  "SpectrumCheckBox", &SpectrumLabel, "SpectrumLabel", 206, 21, 22,
                               &SettingsSpectrumOn};
    MakeCheck(spectrum);
    SpectrumStyleCombo = OptionCombo("SpectrumStyleCombo", QRect(20, 228, 180, 28), NoLocks, SpectrumStyleRowTexts(),
                                     SettingsSpectrumStyle);
    MakeCheck({&AutoUpdateCheckBox, "AutoUpdateCheckBox", &AutoUpdateLabel, "AutoUpdateLabel", 259, 21, 22,
               &SettingsAutoUpdateCheck});
    UpdateModeCombo = OptionCombo("UpdateModeCombo", QRect(20, 281, 180, 28), TopBottomLocked, UpdateModeRowTexts(),
                                  SettingsUpdateMode);

    // The colours box has no caption label. Its row at y 312 holds the two colour swatches to its
    // right instead.
    MakeCheck({&ColoursCheckBox, "ColoursCheckBox", nullptr, nullptr, 312, 0, 0, &SettingsUseColours});
    TextColourSwatch
        = Locked(new gui::Panel(OptionsClient, "TextColourSwatch", QRect(20, 312, 100, 18), gui::PanelKind::Sunken),
                 TopBottomLocked);
    WindowColourSwatch
        = Locked(new gui::Panel(OptionsClient, "WindowColourSwatch", QRect(125, 312, 100, 18), gui::PanelKind::Sunken),
                 TopBottomLocked);
    // The wheel over a swatch still scrolls the options.
    TextColourSwatch->SetMouseReport(gui::MouseReport::Buttons);
    WindowColourSwatch->SetMouseReport(gui::MouseReport::Buttons);

    ProxyOptionIcon = MakeIcon(OptionsClient, "ProxyOptionIcon", QRect(1, 330, 16, 16), TopBottomLocked,
                               GadgetText(&ProxyOptionIcon));
    ProxyOptionLabel
        = OptionLabel("ProxyOptionLabel", QRect(21, 332, 223, 22), TopBottomLocked, GadgetText(&ProxyOptionLabel));

    // The rows step by 21 from 353 to 500. The hotkeys, always-on-top and start-minimized labels
    // are 18 high and the rest 22, and the single-instance label starts at x 20 instead of 21.
    const OptionCheck checks[] = {
        {&QuickstartCheckBox, "QuickstartCheckBox", &QuickstartLabel, "QuickstartLabel", 353, 21, 22,
         &SettingsQuickstart},
        {&TipsDisabledCheckBox, "TipsDisabledCheckBox", &TipsDisabledLabel, "TipsDisabledLabel", 374, 21, 22,
         &SettingsTipsDisabled},
        {&HotkeysDisabledCheckBox, "HotkeysDisabledCheckBox", &HotkeysDisabledLabel, "HotkeysDisabledLabel", 395, 21,
         18, &SettingsHotkeysDisabled},
        {&AlwaysOnTopCheckBox, "AlwaysOnTopCheckBox", &AlwaysOnTopLabel, "AlwaysOnTopLabel", 416, 21, 18,
         &SettingsAlwaysOnTop},
        {&StartMinimizedCheckBox, "StartMinimizedCheckBox", &StartMinimizedLabel, "StartMinimizedLabel", 437, 21, 18,
         &SettingsStartMinimized},
        {&SingleInstanceCheckBox, "SingleInstanceCheckBox", &SingleInstanceLabel, "SingleInstanceLabel", 458, 20, 22,
         &SettingsSingleInstance},
        {&SavePositionCheckBox, "SavePositionCheckBox", &SavePositionLabel, "SavePositionLabel", 479, 21, 22,
         &SettingsSavePosition},
        {&SaveLastStationCheckBox, "SaveLastStationCheckBox", &SaveLastStationLabel, "SaveLastStationLabel", 500, 21,
         22, &SettingsSaveLastStation},
    };
    for (const OptionCheck& c : checks)
        MakeCheck(c);
    // Any value but 0 keeps the hotkeys off (the file may hold more than 1): show it so.
    HotkeysDisabledCheckBox->SetChecked(SettingsHotkeysDisabled != 0);
}

void BuildSearchOptions()
{
    // The search section starts below the last check row. Its two lists sit side by side, 126 wide
    // at x 3 and x 132, and reach down to y 666.
    SearchIcon = Locked(new gui::Panel(OptionsClient, "SearchIcon", QRect(2, 523, 16, 16)), TopBottomLocked);
    SearchIcon->SetPicture(SearchPixmap, gui::PictureMode::Fit);
    SearchLabel = OptionLabel("SearchLabel", QRect(20, 524, 227, 22), TopBottomLocked, GadgetText(&SearchLabel));
    SearchEngineList
        = Locked(new gui::ListBox(OptionsClient, "SearchEngineList", QRect(3, 546, 126, 120)), Locks{0, 1, 1, 1});
    SearchEngineList->SetIconStrip(SearchIconStrip);
    ChosenEngineList
        = Locked(new gui::ListBox(OptionsClient, "ChosenEngineList", QRect(132, 546, 126, 120)), Locks{1, 0, 1, 1});
    ChosenEngineList->SetIconStrip(SearchIconStrip);
}

}  // namespace

void BuildOptionsPageStart()
{
    // The scroll panel covers the page's upper 121 rows, above y 123, where the page's image
    // buttons sit.
    OptionsPage = MakePage("OptionsPage", false);
    OptionsScrollPanel = Locked(new gui::ScrollPanel(OptionsPage, "OptionsScrollPanel", QRect(0, 0, 278, 121),
                                                     "OptionsClient", gui::ScrollBars::VerticalOnly),
                                AllLocks);
    // Every option gadget is a child of this client, not of the page, so BuildOptionsPageRest must
    // run after this function.
    OptionsClient = OptionsScrollPanel->Client();
    OptionsClient->SetMouseReport(gui::MouseReport::Buttons);
    OptionsPage->Show(false);

    LanguageCombo = Locked(new gui::ComboBox(OptionsClient, "LanguageCombo", QRect(3, 3, 180, 28)), TopLocked);
    LanguageCombo->SetIconStrip(LoadBuiltInStrip("lang_flags.png"));
    // LanguageComboRows gives the rows with their flag icons and the index that SettingsLanguage
    // selects among them.
    const LanguageComboContents languages = LanguageComboRows(SettingsLanguage);
    for (const LanguageComboRow& row : languages.rows)
        LanguageCombo->AddRow(row.text, row.icon);
    LanguageCombo->Select(languages.selected);

    // The skin combo gets no rows here.
    SkinCombo = Locked(new gui::ComboBox(OptionsClient, "SkinCombo", QRect(3, 29, 80, 28)), TopLocked);
    BufferSizeCombo
        = OptionCombo("BufferSizeCombo", QRect(3, 55, 80, 28), TopLocked, BufferSizeRows, SettingsBufferSize);
}

void BuildOptionsPageRest()
{
    LanguageLabel = OptionLabel("LanguageLabel", QRect(190, 6, 68, 22), TopLocked, GadgetText(&LanguageLabel));
    SkinLabel = OptionLabel("SkinLabel", QRect(90, 33, 158, 22), TopLocked, GadgetText(&SkinLabel));
    BufferSizeLabel = OptionLabel("BufferSizeLabel", QRect(90, 59, 158, 22), TopLocked, GadgetText(&BufferSizeLabel));
    BuildRecordingOptions();
    BuildBehaviourOptions();
    BuildSearchOptions();
    // Runs last, so the client is sized to take in every gadget made above, down to the search
    // lists' bottom at 666, and the panel can scroll to all of them.
    OptionsScrollPanel->FitClientToContents();
}
