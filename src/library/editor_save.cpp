// SaveEditorStation: station_id.txt built in memory, the archive written, the library
// rebuilt and the new station played.
#include "library/station_editor.h"

#include "library/dyn_ram_stream.h"
#include "library/shell_requests.h"
#include "library/simple_case.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_list.h"
#include "platform/gui/requesters.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_read.h"
#include "platform/io/text_codec.h"
#include "platform/io/zip_writer.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString StationEnding = QStringLiteral(".vlm");
const QString LogoEntry = QStringLiteral("station_ico.png");
const QString CustomEntry = QStringLiteral("custom");
const QByteArray Utf8Mark = "\xEF\xBB\xBF";
constexpr int PleaseWaitText = 1;     // L1 "Please wait"
constexpr int UnknownErrorText = 10;  // E10 "Unknown Error."
constexpr qint64 LogoCap = 16 * 1024 * 1024;

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

// The longest start of the text that takes at most `bytes` bytes as UTF-8, never
// splitting a surrogate pair.
QString CutToFileNameBytes(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype units = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = QStringView(text).sliced(end, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += units;
    }
    return text.left(end);
}

QString StationIdText()
{
    QStringList lines{EditorName, EditorHomepage, QString::number(EditorGenreCombo->Selected())};
    for (int row = 0; row < EditorUrlCombo->RowCount(); ++row)
        lines << EditorUrlCombo->RowText(row);
    return lines.join(LineEnd);
}

// A station file of the same name in other letters goes: on a file system that tells
// them apart, saving "rock.vlm" over "Rock.vlm" must not leave both.
void RemoveCaseTwins(const QString& file)
{
    const QString upper = SimpleUpper(file);
    for (const QString& entry : ListFolder(StationsFolder))
        if (entry != file && SimpleUpper(entry) == upper)
            QFile::remove(StationsFolder + entry);
}

// The chosen logo row's picture; with none chosen, the logo of the opened station that
// creator/ could not take, so that a save never drops what the station had.
std::optional<QByteArray> LogoBytes(const QString& logo)
{
    if (!logo.isEmpty())
        return io::ReadFileCapped(CreatorFolder + logo, LogoCap);
    if (!EditorUnshownLogo.isEmpty())
        return EditorUnshownLogo;
    return std::nullopt;
}

bool WriteStationArchive(const QString& logo, int custom)
{
    auto id = TDynRamStream2::Create(nullptr, 0, 1, 1);
    id->Write(EncodeStationId(StationIdText()));
    io::ZipWriter zip;
    // A temporary name of its own: "<name>.part" could not be made for a name of 251 bytes or more.
    if (zip.Create(StationsFolder + EditorFileName, io::PartName::Short) != io::ZipStatus::Ok)
        return false;
    bool ok = zip.Add(StationIdEntry, id->Bytes()) == io::ZipStatus::Ok;
    if (const std::optional<QByteArray> bytes = ok ? LogoBytes(logo) : std::nullopt)
        ok = zip.Add(LogoEntry, *bytes) == io::ZipStatus::Ok;
    if (ok && custom == 1) {
        auto empty = TDynRamStream2::Create(nullptr, 0, 1, 1);
        ok = zip.Add(CustomEntry, empty->Bytes()) == io::ZipStatus::Ok;
    }
    if (!ok || zip.Close() != io::ZipStatus::Ok) {
        zip.Abandon();
        return false;
    }
    RemoveCaseTwins(EditorFileName);
    return true;
}

}  // namespace

QString WithoutControlCharacters(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            kept += u' ';
        else if (!IsControl(c))
            kept += c;
    }
    return kept;
}

QString StripTrailingSlash(const QString& text)
{
    return text.endsWith(u'/') ? text.chopped(1) : text;
}

QString TypedStationFileName(const QString& typed)
{
    return SimpleLower(typed).replace(u' ', u'_');
}

QString SafeStationFileName(const QString& typed)
{
    QString name;
    const QString lowered = TypedStationFileName(typed.trimmed());
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        const QChar c = lowered[i];
        const bool pair = c.isHighSurrogate() && i + 1 < lowered.size() && lowered[i + 1].isLowSurrogate();
        if (pair) {
            name += c;
            name += lowered[++i];
        } else {
            // A lone surrogate has no UTF-8 form: the file could not be found again by its name.
            name += c == u'/' || c == u'\\' || c == u'|' || IsControl(c) || c.isSurrogate() ? QChar(u'_') : c;
        }
    }
    // Dots stay as typed ("x." gives "x..vlm"): a name without a folder separator
    // reaches no other folder, and a station is saved under the name the editor shows.
    if (!name.endsWith(StationEnding))
        name += StationEnding;
    if (name.toUtf8().size() > MaxFileNameBytes)
        name = CutToFileNameBytes(name.chopped(StationEnding.size()), MaxFileNameBytes - StationEnding.size())
            + StationEnding;
    return name == StationEnding || !IsPlainFileName(name) ? EditorPlaceholderFile : name;
}

QByteArray EncodeStationId(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return Utf8Mark + text.toUtf8();
    return io::EncodeLatin1(text);
}

void SaveEditorStation(int custom)
{
    EditorPage->Show(false);
    WaitLabel->SetText(Txt(StatusTexts, PleaseWaitText) + QStringLiteral("... Zipping..."));
    WaitLabel->Show(true);
    if (!QFileInfo(CreatorFolder).isDir()) {
        WaitLabel->Show(false);
        StationListPage->Show(true);
        return;
    }
    EditorName = WithoutControlCharacters(EditorNameField->Text()).trimmed();
    EditorHomepage = WithoutControlCharacters(EditorHomepageField->Text()).trimmed();
    if (EditorHomepage.isEmpty())
        EditorHomepage = EditorHomepageStart;
    EditorHomepage = StripTrailingSlash(EditorHomepage);
    const int logoRow = EditorLogoCombo->Selected();
    const QString logo = logoRow > 0 ? EditorLogoCombo->RowText(logoRow) : QString();
    EditorFileName = SafeStationFileName(EditorFileNameField->Text());
    // The index goes before the station files change: a save cut off by a kill must not
    // leave one that still counts right. A killed save's temporary files go here too.
    MarkStationDataChanged();
    io::RemoveShortParts(StationsFolder);
    const bool written = WriteStationArchive(logo, custom);
    if (written) {
        // Only now: a failed or cut-off write keeps the station saved under the placeholder.
        if (EditorFileName != EditorPlaceholderFile)
            QFile::remove(StationsFolder + EditorPlaceholderFile);
        StationListBox->SetFocus();
        ShowListModeButton(0);
        SettingsListMode = 0;
    }
    GenreFilterCombo->Select(FilterAll);
    RebuildStationIndex();
    FillStationList(0, FilterAll);
    SelectStationRowByText(EditorName);
    WaitLabel->Show(false);
    MainWindow->Redraw();
    if (!written) {
        // Playing whatever row the name selected would pass a failure off as the new station.
        StationListPage->Show(true);
        gui::MessageWarning(Txt(ErrorTexts, UnknownErrorText) + QStringLiteral(" (") + StationsFolder + EditorFileName
                            + u')');
        return;
    }
    Shell().playStation(Shell().pickStationFile(QString()), 0);
}
