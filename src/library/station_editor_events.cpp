// The station editor page's gadgets.
#include "library/station_editor.h"

#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "ui/editor_page.h"
#include "ui/options_page.h"
#include "ui/pages.h"

#include <algorithm>

namespace {

// Pixels moved per wheel event: a negative wheel value adds 25 to the vertical offset, a positive
// one takes 25 away.
constexpr int WheelStep = 25;
constexpr int LeftButton = 1;

void Scroll(int wheel)
{
    const int step = wheel < 0 ? WheelStep : -WheelStep;
    // The vertical offset is clamped at 0, so scrolling up past the top stops there; the
    // horizontal offset is left as it is.
    EditorScrollPanel->ScrollTo(EditorScrollPanel->ScrollX(), std::max(0, EditorScrollPanel->ScrollY() + step));
}

// Blanks become "_" as they are typed; the trimming waits for the save, or no blank
// could be typed at all.
void FileNameTyped()
{
    EditorFileName = TypedStationFileName(EditorFileNameField->Text());
    // The text is written back only when the conversion changed it, so "My Station" shows as
    // "my_station".
    if (EditorFileNameField->Text() != EditorFileName)
        EditorFileNameField->SetText(EditorFileName);
    ShowEditorSaveTip();
}

// The clear, URL and logo icons act when the left button is released over them.
bool IconClicked(const gui::Event& e, const gui::Panel* icon)
{
    // For these events data holds the mouse button; a press, a wheel or another button does
    // nothing.
    return e.source == icon && e.kind == gui::EventKind::MouseUp && e.data == LeftButton;
}

void FocusPanel()
{
    // Called after each URL and logo action, so that focus returns to the editor's scroll panel.
    EditorScrollPanel->SetFocus();
}

void Cancel()
{
    EditorPage->Show(false);
    // Cancel only swaps the pages; the editor's fields and any extracted logo stay as they are
    // until the next OpenEditorFile resets them.
    StationListPage->Show(true);
}

}  // namespace

void HandleStationEditorEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    // The page is shown before OpenEditorFile, which shows it again through OpenNewStation for a
    // new station.
    if (e.source == NewStationButton && e.kind == K::GadgetAction) {
        Shell().showPage(PageEditor);
        OpenEditorFile(QString());
    } else if (e.source == EditorScrollPanel && e.kind == K::MouseWheel) {
        Scroll(e.data);
    } else if (e.source == EditorFileNameField) {
        FileNameTyped();
    } else if (IconClicked(e, EditorNameClearIcon)) {
        EditorName.clear();
        EditorNameField->SetText(QString());
    } else if (IconClicked(e, EditorHomepageClearIcon)) {
        EditorHomepage.clear();
        EditorHomepageField->SetText(QString());
    } else if (IconClicked(e, EditorFileNameClearIcon)) {
        EditorFileName.clear();
        EditorFileNameField->SetText(QString());
        // With the name cleared, the tooltip ends in " ()" until something is typed.
        ShowEditorSaveTip();
    } else if (IconClicked(e, EditorUrlAddIcon)) {
        AddEditorUrl();
        FocusPanel();
    } else if (IconClicked(e, EditorUrlRemoveIcon)) {
        RemoveEditorUrl();
        FocusPanel();
    } else if (IconClicked(e, EditorLogoSelectIcon)) {
        ChooseEditorLogo();
        FocusPanel();
    } else if (e.source == EditorLogoCombo && e.kind == K::GadgetAction) {
        ShowChosenLogoRow(EditorLogoCombo->Selected());
        FocusPanel();
    } else if (e.source == EditorSaveButton && e.kind == K::GadgetAction) {
        // Passes the custom mark that opening set: 1 after the reset, for a new station or a
        // playlist, and 0 or 1 as read from a station archive.
        SaveEditorStation(EditorCustomStation);
    } else if (e.source == EditorCancelButton && e.kind == K::GadgetAction) {
        Cancel();
    }
}
