// The station editor page: a white header and a scroll panel whose client follows the
// viewport's width, one row per field with a small icon on the left.
#include "shell/window_build.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/label.h"
#include "platform/gui/scroll_panel.h"
#include "platform/gui/text_field.h"
#include "settings/apply_language.h"
#include "settings/gadget_texts.h"
#include "ui/editor_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"

namespace {

// The name field is locked with AllLocks and the other text fields with Stretching. Icons, combos
// and the logo preview use LeftTop.
constexpr Locks LeftTop{1, 0, 1, 0};
constexpr Locks Stretching{1, 1, 1, 0};

// Icons are 16 square at x 3. An empty picture name leaves the icon without a picture, as for the
// add and logo-select icons.
gui::Panel* EditorIcon(const QString& name, int y, const QString& tip, const QString& picture)
{
    gui::Panel* icon = MakeIcon(EditorClient, name, QRect(3, y, 16, 16), LeftTop, tip);
    if (!picture.isEmpty())
        icon->SetPicture(LoadBuiltInImage(picture), gui::PictureMode::Fit);
    return icon;
}

// Fields start at x 21, two pixels right of the icons' right edge at 19, and are 22 high.
gui::TextField* EditorField(const QString& name, int y, Locks locks, const QString& tip)
{
    auto* field = Locked(new gui::TextField(EditorClient, name, QRect(21, y, 235, 22)), locks);
    field->SetTooltip(tip);
    return field;
}

// Combos take the same rectangle as the fields but are always locked LeftTop and get no tooltip
// here.
gui::ComboBox* EditorCombo(const QString& name, int y)
{
    return Locked(new gui::ComboBox(EditorClient, name, QRect(21, y, 235, 22)), LeftTop);
}

}  // namespace

void BuildEditorPage()
{
    // The three clear icons share this picture.
    const QString clearPicture = QStringLiteral("vlm_txtdel.png");
    EditorPage = MakePage("EditorPage", false);
    EditorHeader = MakeHeader(EditorPage, "EditorHeader", 22);
    EditorTitleLabel = Locked(
        new gui::Label(EditorHeader, "EditorTitleLabel", QRect(2, 3, 192, 16), gui::Align::Left, true), LeftTop);
    EditorTitleLabel->SetText(GadgetText(&EditorTitleLabel));
    // The panel sits directly under the 22-high header and scrolls only vertically.
    EditorScrollPanel = Locked(new gui::ScrollPanel(EditorPage, "EditorScrollPanel", QRect(0, 22, 278, 99),
                                                    "EditorClient", gui::ScrollBars::VerticalOnly, true),
                               AllLocks);
    EditorClient = EditorScrollPanel->Client();
    EditorClient->SetMouseReport(gui::MouseReport::Buttons);

    // Rows go down about 24 pixels at a time. Each icon has its row's y or sits a little lower: 77
    // against 75 for the URL combo, 103 against 101 and 155 against 151.
    EditorNameClearIcon = EditorIcon("EditorNameClearIcon", 3, GadgetText(&EditorNameClearIcon), clearPicture);
    EditorNameField = EditorField("EditorNameField", 3, AllLocks, GadgetText(&EditorNameField));
    EditorHomepageClearIcon
        = EditorIcon("EditorHomepageClearIcon", 27, GadgetText(&EditorHomepageClearIcon), clearPicture);
    EditorHomepageField = EditorField("EditorHomepageField", 27, Stretching, GadgetText(&EditorHomepageField));
    EditorFileNameClearIcon
        = EditorIcon("EditorFileNameClearIcon", 51, GadgetText(&EditorFileNameClearIcon), clearPicture);
    EditorFileNameField = EditorField("EditorFileNameField", 51, Stretching, GadgetText(&EditorFileNameField));
    EditorUrlRemoveIcon = EditorIcon("EditorUrlRemoveIcon", 77, GadgetText(&EditorUrlRemoveIcon), "vlm_del.png");
    EditorUrlCombo = EditorCombo("EditorUrlCombo", 75);
    EditorUrlAddIcon = EditorIcon("EditorUrlAddIcon", 103, GadgetText(&EditorUrlAddIcon), QString());
    EditorNewUrlField = EditorField("EditorNewUrlField", 101, Stretching, GadgetText(&EditorNewUrlField));
    EditorGenreCombo = EditorCombo("EditorGenreCombo", 125);
    // Each genre row from EditorGenreRows brings its text and its own tooltip, and the first row
    // is then selected.
    for (const auto& [text, tip] : EditorGenreRows())
        EditorGenreCombo->AddRow(text, -1, tip);
    EditorGenreCombo->Select(0);
    EditorLogoSelectIcon = EditorIcon("EditorLogoSelectIcon", 155, GadgetText(&EditorLogoSelectIcon), QString());
    EditorLogoCombo = EditorCombo("EditorLogoCombo", 151);
    // The preview spans y 177 to 259, so it overlaps the hidden spare field at y 189.
    EditorLogoPreview = Locked(new gui::Panel(EditorClient, "EditorLogoPreview", QRect(21, 177, 230, 82)), LeftTop);
    EditorLogoPreview->SetTooltip(GadgetText(&EditorLogoPreview));
    // The spare field is 253 wide, wider than the other fields, and is hidden as soon as it is
    // made.
    EditorSpareField
        = Locked(new gui::TextField(EditorClient, "EditorSpareField", QRect(21, 189, 253, 22)), Stretching);
    EditorSpareField->Show(false);

    // Runs after the last gadget is made, so the client's size takes in every row.
    EditorScrollPanel->FitClientToContents();
    // The editor page is hidden only once it is filled, whereas the about and credits pages are
    // hidden right after MakePage.
    EditorPage->Show(false);
}
