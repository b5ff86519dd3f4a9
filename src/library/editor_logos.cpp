// The editor's logos: the pictures of creator/, the preview and choosing a new one.
#include "library/station_editor.h"

#include "library/station_file.h"
#include "platform/gui/requesters.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_read.h"
#include "platform/io/picture.h"
#include "settings/language_texts.h"
#include "ui/editor_page.h"
#include "ui/pictures.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString NoLogoPicture = QStringLiteral("vlm_noico.png");
const QString PngPart = QStringLiteral(".png");
const QString LogoFilter = QStringLiteral("All Logos (*.jpg *.png):png,jpg; Jpg (*.jpg):jpg; Png (*.png):png");
// Row 0 of the logo combo always holds this text, so file rows start at 1.
constexpr int NoLogoRowText = 0;     // B0 "(No Logo)"
constexpr int ChooseLogoTitle = 19;  // T19
constexpr qint64 LogoCap = 16 * 1024 * 1024;
const QSize ChosenLogoSize(253, 82);

// A file that cannot be loaded gives a null QImage, and each caller then falls back to the
// built-in picture.
QImage CreatorPicture(const QString& file)
{
    const std::optional<io::Picture> picture = io::LoadPictureFile(CreatorFolder + file);
    return picture ? io::ToQImage(*picture) : QImage();
}

}  // namespace

void ListEditorLogos()
{
    EditorLogoCombo->ClearRows();
    EditorLogoCombo->AddRow(Txt(GenreTexts, NoLogoRowText));
    // A missing creator/ is created and the list keeps only the "(No Logo)" row.
    if (!QFileInfo(CreatorFolder).isDir()) {
        QDir().mkpath(CreatorFolder);
        return;
    }
    // ".png" must occur after the first character, so "a.png" is listed but ".png" is not.
    for (const QString& entry : ListFolder(CreatorFolder))
        if (entry.indexOf(PngPart, 1) >= 1)
            EditorLogoCombo->AddRow(entry);
}

void ShowEditorLogo(const QString& file)
{
    const QImage picture = file.isEmpty() ? QImage() : CreatorPicture(file);
    EditorLogoPreview->SetPicture(picture.isNull() ? LoadBuiltInImage(NoLogoPicture) : picture, gui::PictureMode::Fit);
}

// A logo row chosen in the combo: resized to 253 x 82 and drawn from the preview's corner.
void ShowChosenLogoRow(int row)
{
    if (row <= 0) {
        ShowEditorLogo(QString());
        return;
    }
    // This is set even when the picture then fails to load.
    EditorLogoFile = EditorLogoCombo->RowText(row);
    const QImage picture = CreatorPicture(EditorLogoFile);
    if (picture.isNull()) {
        ShowEditorLogo(QString());
        return;
    }
    EditorLogoPreview->SetPicture(picture.scaled(ChosenLogoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                  gui::PictureMode::TopLeft);
}

void ChooseEditorLogo()
{
    // A cancelled dialog leaves EditorLogoFile empty.
    EditorLogoFile = gui::AskOpenFile(Txt(TooltipTexts, ChooseLogoTitle), LogoFilter);
    if (EditorLogoFile.isEmpty())
        return;
    const QString stem = QFileInfo(EditorLogoFile).completeBaseName();
    const std::optional<QByteArray> bytes = io::ReadFileCapped(EditorLogoFile, LogoCap);
    // The folder must exist before the copy can be written into it.
    QDir().mkpath(CreatorFolder);
    // A JPEG keeps its bytes under the ".png" name; the picture loader reads either.
    if (stem.isEmpty() || !bytes || !io::WriteFileAtomically(CreatorFolder + stem + PngPart, *bytes))
        return;
    // Relisting comes first so that SelectEditorLogoRow can find the new row.
    ListEditorLogos();
    EditorLogoFile = stem + PngPart;
    ShowEditorLogo(EditorLogoFile);
    SelectEditorLogoRow(EditorLogoFile);
}

void SelectEditorLogoRow(const QString& text)
{
    // The first row with the same text wins; with no match, the selection stays as it was.
    for (int row = 0; row < EditorLogoCombo->RowCount(); ++row) {
        if (EditorLogoCombo->RowText(row) == text) {
            EditorLogoCombo->Select(row);
            return;
        }
    }
}
