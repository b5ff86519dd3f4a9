/*
 * Turns the options page's events into settings changes. HandleOptionsEvent sorts each event by
 * kind: wheel turns over the scroll panel scroll it, gadget actions go to OptionAction, and
 * left-button releases go to IconReleased. OptionAction first offers the source to the table of
 * check boxes that only store their state. Otherwise it picks the combo or check box whose change
 * needs more work: reloading the language, resizing the stream buffer, locking the quality for
 * wav, registering hotkeys or setting always-on-top. The icons open or choose the recordings
 * folder or switch to the proxy page. Settings are written straight into the shared Settings
 * globals, and nothing here saves them.
 */
#include "shell/options_page_events.h"

#include "audio/playback.h"
#include "platform/desktop/open_url.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/pick_requesters.h"
#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/hotkeys.h"
#include "shell/page_switch.h"
#include "shell/wheel_scroll.h"
#include "ui/options_page.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr int WavQualityRow = 9;  // " 320 kb"
constexpr int LeftButton = 1;
constexpr int FolderTitle = 32;  // O32, "Select Folder"
const QString FolderEnd = QStringLiteral("/");

// Stores the row, then loads that language's texts before ApplyLanguage puts them on the gadgets;
// focus goes back to the scroll panel afterwards.
void ChooseLanguage(int row)
{
    SettingsLanguage = row;
    LoadLanguageTexts(row);
    ApplyLanguage(row);
    OptionsScrollPanel->SetFocus();
}

void ChooseBufferSize(int row)
{
    SettingsBufferSize = row;
    OptionsScrollPanel->SetFocus();
    ApplyStreamBufferSize(row);
}

// The format is compared in lower case, so "WAV" and "wav" both lock the quality: row 9 is
// selected, stored and the combo disabled. Any other format only enables the combo again and
// leaves the last row in place.
void ChooseEncoderFormat()
{
    SettingsEncoderFormat = EncoderFormatCombo->Text().toLower();
    if (SettingsEncoderFormat == "wav") {
        EncoderQualityCombo->Select(WavQualityRow);
        SettingsEncoderQuality = WavQualityRow;
        EncoderQualityCombo->SetEnabled(false);
    } else {
        EncoderQualityCombo->SetEnabled(true);
    }
}

// An empty result from the picker means no folder was chosen, and nothing changes; otherwise a
// trailing slash is added, so "/home/a/rec" is stored and shown as "/home/a/rec/".
void ChooseRecordingsFolder()
{
    QString folder = gui::ChooseFolder(Txt(OptionTexts, FolderTitle), SettingsRecordingsFolder);
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(FolderEnd))
        folder += FolderEnd;
    SettingsRecordingsFolder = folder;
    RecordingsFolderLabel->SetText(folder);
}

// Only an existing folder goes to the desktop's opener; nothing is created here.
void OpenRecordingsFolder()
{
    const QFileInfo folder(SettingsRecordingsFolder);
    if (SettingsRecordingsFolder.isEmpty() || !folder.isDir())
        return;
    // The absolute path becomes a fully encoded file URL, so spaces and other special characters
    // reach the opener escaped.
    desktop::OpenUrl(QUrl::fromLocalFile(folder.absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// State 0 means hotkeys are enabled, so they are registered; any other state unregisters them.
void ChooseHotkeysDisabled(int state)
{
    SettingsHotkeysDisabled = state;
    if (state == 0)
        RegisterHotkeys();
    else
        UnregisterHotkeys();
}

int State(const gui::CheckBox* box)
{
    return box->IsChecked() ? 1 : 0;
}

// The check boxes that only store their state.
struct StoredCheck {
    // The address of each gadget pointer is kept, so the table, fixed at static initialisation,
    // compares against whatever gadget the pointer holds when an event arrives.
    gui::CheckBox* const* box;
    int* setting;
};
const StoredCheck storedChecks[] = {
    {&AutoUpdateCheckBox, &SettingsAutoUpdateCheck},      {&QuickstartCheckBox, &SettingsQuickstart},
    {&TipsDisabledCheckBox, &SettingsTipsDisabled},       {&StartMinimizedCheckBox, &SettingsStartMinimized},
    {&SingleInstanceCheckBox, &SettingsSingleInstance},   {&SavePositionCheckBox, &SettingsSavePosition},
    {&SaveLastStationCheckBox, &SettingsSaveLastStation},
};

// True when the source is one of the stored check boxes, after copying its 0 or 1 state into the
// setting; false leaves the event to OptionAction's own tests.
bool StoreCheck(const void* source)
{
    for (const StoredCheck& c : storedChecks) {
        if (source == *c.box) {
            *c.setting = State(*c.box);
            return true;
        }
    }
    return false;
}

void OptionAction(const gui::Event& e)
{
    const void* s = e.source;
    if (StoreCheck(s))
        return;
    if (s == LanguageCombo)
        ChooseLanguage(LanguageCombo->Selected());
    else if (s == BufferSizeCombo)
        ChooseBufferSize(BufferSizeCombo->Selected());
    else if (s == EncoderFormatCombo)
        ChooseEncoderFormat();
    else if (s == EncoderQualityCombo)
        SettingsEncoderQuality = EncoderQualityCombo->Selected();
    else if (s == UpdateModeCombo)
        SettingsUpdateMode = UpdateModeCombo->Selected();
    else if (s == HotkeysDisabledCheckBox)
        ChooseHotkeysDisabled(State(HotkeysDisabledCheckBox));
    else if (s == AlwaysOnTopCheckBox) {
        SettingsAlwaysOnTop = State(AlwaysOnTopCheckBox);
        SetAlwaysOnTop(SettingsAlwaysOnTop);
    }
}

void IconReleased(const void* s)
{
    if (s == RecordingsOpenIcon)
        OpenRecordingsFolder();
    else if (s == RecordingsFolderIcon)
        ChooseRecordingsFolder();
    else if (s == ProxyOptionIcon)
        ShowPage(PageProxy);
}

}  // namespace

void HandleOptionsEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    // Wheel turns count only over the options scroll panel, and mouse releases only for the left
    // button.
    if (e.kind == K::MouseWheel && e.source == OptionsScrollPanel)
        ScrollPanelByWheel(OptionsScrollPanel, e.data);
    else if (e.kind == K::GadgetAction)
        OptionAction(e);
    else if (e.kind == K::MouseUp && e.data == LeftButton)
        IconReleased(e.source);
}
