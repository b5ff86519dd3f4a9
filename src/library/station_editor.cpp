// OpenEditorFile: the reset, the type's reader, the generic importer, the page.
#include "library/station_editor.h"

#include "library/playlist_import.h"
#include "library/shared_zip_reader.h"
#include "library/shell_requests.h"
#include "library/station_file.h"
#include "platform/io/file_read.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"
#include "settings/language_texts.h"
#include "ui/editor_page.h"
#include "ui/pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

QString EditorName;
QString EditorHomepage = EditorHomepageStart;
QString EditorFileName = EditorPlaceholderFile;
QString EditorLogoFile;
int EditorCustomStation = 1;
int EditorPlsEntryCount = 0;
QByteArray EditorUnshownLogo;

namespace {

const QString UnknownStation = QStringLiteral("Unknown Station");
const QString LogoEntry = QStringLiteral("station_ico.png");
const QString CustomEntry = QStringLiteral("custom");
constexpr int NameLine = 0, HomepageLine = 1, GenreLine = 2, CountLine = 3, FirstUrlLine = 4;
constexpr qint64 LogoCap = 16 * 1024 * 1024;

QString ExtractedLogoPath()
{
    return CreatorFolder + EditorStationLogo;
}

void Reset()
{
    QFile::remove(ExtractedLogoPath());
    EditorUnshownLogo.clear();
    EditorGenreCombo->Select(0);
    EditorUrlCombo->ClearRows();
    EditorName.clear();
    EditorHomepage = EditorHomepageStart;
    EditorNewUrlField->SetText(QString());
    EditorFileName = EditorPlaceholderFile;
    ShowEditorSaveTip();
    EditorCustomStation = 1;
}

void FillFields()
{
    EditorNameField->SetText(EditorName);
    EditorHomepageField->SetText(EditorHomepage);
    EditorFileNameField->SetText(EditorFileName);
    ShowEditorSaveTip();
    EditorNewUrlField->SetText(QString());
}

// Nothing for a file that cannot be read: a folder, a FIFO (never opened, as opening one
// blocks), no read right, or more than a playlist holds.
std::optional<QByteArray> ReadPlaylist(const QString& path)
{
    return io::ReadFileCapped(path, PlaylistReadCap);
}

// The station's logo into creator/ for the preview and the logo list; when it cannot be
// written there (a full disk), it is kept in memory for the save.
void ExtractStationLogo()
{
    QDir().mkpath(CreatorFolder);
    if (SharedZipReader.ExtractToFile(LogoEntry, ExtractedLogoPath(), LogoCap) == io::ZipStatus::Ok)
        return;
    if (const io::ZipData logo = SharedZipReader.Extract(LogoEntry, LogoCap); logo.ok())
        EditorUnshownLogo = logo.data;
}

// A station file of the library: its lines, its logo and its custom mark. Anything
// unreadable ends the reading with what was read.
void ReadStationFile(const QString& path)
{
    QStringList lines;
    if (SharedZipReader.Open(path) == io::ZipStatus::Ok) {
        EditorCustomStation = 0;
        const io::ZipData id = SharedZipReader.Extract(StationIdEntry, StationIdEntryCap);
        if (id.ok())
            lines = io::DecodeText(id.data).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const qsizetype entries = SharedZipReader.EntryCount();
        if (entries == 2 || entries == 3) {
            if (SharedZipReader.Find(LogoEntry))
                ExtractStationLogo();
            EditorCustomStation = SharedZipReader.ContainsExactly(CustomEntry) ? 1 : 0;
        }
    }
    SharedZipReader.Close();
    const int count = lines.size() > CountLine ? io::ReadLeadingInt(lines[CountLine]) : 0;
    QStringList urls;
    for (int k = FirstUrlLine; k < lines.size() && k - FirstUrlLine < count; ++k)
        urls << lines[k].trimmed();
    SetEditorUrls(urls);
    EditorName = WithoutControlCharacters(lines.value(NameLine));
    EditorHomepage = WithoutControlCharacters(lines.value(HomepageLine));
    EditorFileName = WithoutControlCharacters(QFileInfo(path).fileName());
    EditorGenreCombo->Select(lines.size() > GenreLine ? io::ReadLeadingInt(lines[GenreLine]) : -1);
}

// A playlist reader's result into the editor; whether the generic importer must follow.
// No control character of a file (a CR LF decoded from a playlist, say) enters a field,
// and through it a line of station_id.txt; the URL list drops them itself.
bool TakePlaylist(const PlaylistRead& read)
{
    if (const QString name = WithoutControlCharacters(read.name); !name.isEmpty())
        EditorName = name;
    if (const QString homepage = WithoutControlCharacters(read.homepage); !homepage.isEmpty())
        EditorHomepage = homepage;
    if (!read.urls.isEmpty() || !read.needsGenericImport)
        SetEditorUrls(read.urls);
    return read.needsGenericImport;
}

// The type's own reader; true when the generic importer must look for the URLs. A
// playlist that cannot be read gives nothing, so the editor opens with no URL.
bool ReadByType(const QString& path)
{
    const EditorFileType type = EditorFileTypeOf(path);
    if (type == EditorFileType::Text)
        return true;
    if (type == EditorFileType::Vlm) {
        ReadStationFile(path);
        return false;
    }
    const std::optional<QByteArray> bytes = ReadPlaylist(path);
    if (!bytes)
        return false;
    if (type == EditorFileType::Pls)
        return TakePlaylist(ReadPlsPlaylist(*bytes, EditorPlsEntryCount));
    if (type == EditorFileType::M3u)
        return TakePlaylist(ReadM3uPlaylist(*bytes));
    return TakePlaylist(ReadAsxPlaylist(*bytes));
}

void ShowEditorPage()
{
    Shell().showPage(PageEditor);
}

void OpenNewStation()
{
    EditorName = UnknownStation;
    EditorCustomStation = 1;
    FillFields();
    SetEditorUrls({});
    ListEditorLogos();
    ShowEditorLogo(QString());
    EditorLogoCombo->Select(0);
    EditorGenreCombo->Select(0);
    ShowEditorPage();
}

}  // namespace

void ShowEditorSaveTip()
{
    EditorSaveButton->SetTooltip(Txt(TooltipTexts, EditorSaveTip) + QStringLiteral(" (") + EditorFileName + u')');
}

int ImportPlaylistUrls(const QString& path)
{
    const QStringList urls = ImportUrls(ReadPlaylist(path).value_or(QByteArray()));
    EditorUrlCombo->ClearRows();
    if (urls.isEmpty())
        return 1;
    SetEditorUrls(urls);
    return 0;
}

void OpenEditorFile(const QString& path)
{
    Reset();
    if (path.isEmpty()) {
        OpenNewStation();
        return;
    }
    bool nothingFound = ReadByType(path);
    if (nothingFound)
        nothingFound = ImportPlaylistUrls(path) == 1;
    if (EditorUrlCombo->RowCount() == 0)
        SetEditorUrls({});
    if (nothingFound)
        return;
    if (EditorName.isEmpty())
        EditorName = UnknownStation;
    FillFields();
    EditorUrlCombo->Select(0);
    ListEditorLogos();
    if (QFileInfo::exists(ExtractedLogoPath())) {
        ShowEditorLogo(EditorStationLogo);
        SelectEditorLogoRow(EditorStationLogo);
    } else {
        ShowEditorLogo(QString());
        EditorLogoCombo->Select(0);
    }
    if (EditorGenreCombo->Selected() < 0)
        EditorGenreCombo->Select(0);
    ShowEditorPage();
}
