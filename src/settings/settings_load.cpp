// LoadSettings: the defaults, then vlm.ini line by line. A line applies as soon as
// it is read, so a key given twice takes its last values; a line that is missing
// leaves its variables alone; nothing in the file can do more than set variables.
#include "platform/io/file_read.h"
#include "platform/io/text_number.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_text.h"
#include "settings/settings_start_values.h"
#include "settings/settings_text.h"

#include <QFile>
#include <optional>

namespace {

// A settings file is a few hundred bytes; reading stops here, as if the file ended.
constexpr qint64 MaxSettingsFileBytes = 4 * 1024 * 1024;
constexpr int SpectrumStyleCount = 8;
constexpr int MaxEncoderQuality = 10;
// The largest coordinate or size a screen can hold (X11 keeps them in 16 bits): the
// window's position and size stay inside it, so that x + width and the like never
// overflow however the file was edited.
constexpr int MaxScreenCoordinate = 32767;

const QString StationIndexFile = StationIndexFileName.toString();

// The fields of a list value: each is the text before the next ";". With no ";"
// left the field is empty and nothing is used up, so a missing field reads as ""
// or 0.
class FieldReader {
public:
    explicit FieldReader(QStringView value)
        : rest_(value)
    {
    }
    QString Text()
    {
        const qsizetype end = rest_.indexOf(u';');
        if (end < 0)
            return {};
        const QStringView field = rest_.first(end);
        rest_ = rest_.sliced(end + 1);
        return field.toString();
    }
    int Number() { return io::ReadLeadingInt(Text()); }

private:
    QStringView rest_;
};

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// Inside 0..count-1, or the fallback.
int InRangeOr(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

// A recordings folder always ends with "/"; a "\" at the end, from a file written
// on Windows, stands for it.
QString FolderWithSeparator(QString folder)
{
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void SetReaderDefaults()
{
    RestoreSettingsStartValues(false);
}

void ApplyListLine(SettingsLine line, QStringView value)
{
    FieldReader f(value);
    switch (line) {
    case SettingsLine::ListLangSkin:
        SettingsListMode = f.Number();
        SettingsLanguage = f.Number();
        SettingsSkin = f.Text();
        break;
    case SettingsLine::BufferVolumeStatus:
        SettingsBufferSize = f.Number();
        SettingsVolume = f.Number();
        SettingsBufferStatus = f.Number();
        break;
    case SettingsLine::Station:
        SettingsSaveLastStation = f.Number();
        SettingsLastStation = f.Text();
        break;
    case SettingsLine::Position:
        SettingsSavePosition = f.Number();
        SettingsWindowX = Clamp(f.Number(), -MaxScreenCoordinate, MaxScreenCoordinate);
        SettingsWindowY = Clamp(f.Number(), -MaxScreenCoordinate, MaxScreenCoordinate);
        SettingsWindowWidth = Clamp(f.Number(), 0, MaxScreenCoordinate);
        SettingsWindowHeight = Clamp(f.Number(), 0, MaxScreenCoordinate);
        SettingsAlwaysOnTop = f.Number();
        break;
    case SettingsLine::MinimisedInstance:
        SettingsStartMinimized = f.Number();
        SettingsSingleInstance = f.Number();
        break;
    case SettingsLine::Spectrum:
        SettingsSpectrumOn = f.Number();
        SettingsSpectrumStyle = InRangeOr(f.Number(), SpectrumStyleCount, 0);
        break;
    case SettingsLine::AutoLastUpdateMode:
        SettingsAutoUpdateCheck = f.Number();
        SettingsLastUpdateCheck = TrimLowCodes(f.Text()).toString();
        SettingsUpdateMode = f.Number();
        break;
    case SettingsLine::Colours:
        SettingsUseColours = f.Number();
        SettingsWindowRed = f.Number();
        SettingsWindowGreen = f.Number();
        SettingsWindowBlue = f.Number();
        SettingsTextRed = f.Number();
        SettingsTextGreen = f.Number();
        SettingsTextBlue = f.Number();
        break;
    case SettingsLine::IndexTab:
        SettingsQuickstart = f.Number();
        SettingsPaneTab = InRangeOr(f.Number(), 2, 1);
        break;
    case SettingsLine::TipsHotkeys:
        SettingsTipsDisabled = Clamp(f.Number(), 0, 1);
        SettingsHotkeysDisabled = qMax(f.Number(), 0);
        break;
    case SettingsLine::Proxy:
        SettingsSaveProxyPassword = Clamp(f.Number(), 0, 1);
        SettingsProxyServer = f.Text();
        SettingsProxyUser = f.Text();
        SettingsProxyPassword = ProxyPasswordFromFile(f.Text(), SettingsSaveProxyPassword);
        break;
    case SettingsLine::Encoder:
        SettingsEncoderFormat = f.Text();
        SettingsEncoderQuality = Clamp(f.Number(), 0, MaxEncoderQuality);
        SettingsRecordingsFolder = FolderWithSeparator(f.Text());
        break;
    default:
        break;
    }
}

void ApplyLine(SettingsLine line, QStringView value)
{
    switch (line) {
    case SettingsLine::Build:
        if (TrimLowCodes(value) != BuildText)
            QFile::remove(StationIndexFile);
        break;
    case SettingsLine::Server:
        if (const QStringView url = TrimLowCodes(value); !url.isEmpty())
            SettingsServerUrl = url.toString();
        break;
    case SettingsLine::Homepage:
        if (const QStringView url = TrimLowCodes(value); !url.isEmpty())
            SettingsHomepageUrl = url.toString();
        break;
    case SettingsLine::Search:
        SettingsSearchEngines = TrimLowCodes(value).toString();
        break;
    default:
        ApplyListLine(line, value);
        break;
    }
}

// The key is what stands before "=" less its last character (as written, a TAB), so
// "Build=" is no Build line while "Build\t\t=" and "Build =" are.
std::optional<SettingsLine> LineOfKey(QStringView trimmedLine, qsizetype equals)
{
    if (equals < 1)
        return std::nullopt;
    const QStringView key = TrimLowCodes(trimmedLine.first(equals - 1));
    for (const SettingsLineKey& k : SettingsLineKeys)
        if (key == k.key)
            return k.line;
    return std::nullopt;
}

void ApplyText(const QString& text)
{
    const QStringView all(text);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView line = TrimLowCodes(all.sliced(start, end - start));
        const qsizetype equals = line.indexOf(u'=');
        if (const auto which = LineOfKey(line, equals))
            ApplyLine(*which, line.sliced(equals + 1));
        start = end + 1;
    }
}

}  // namespace

int LoadSettings()
{
    SetReaderDefaults();
    BeginProxyPasswordLoad();
    // Opening for reading and writing is the test that the file is there: a file the
    // program could not write back is not read either. Only a plain file is read (a
    // pipe or device could block for ever).
    QFile file(SettingsFileName.toString());
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || file.isSequential())
        return 0;
    const QByteArray bytes = io::ReadUpTo(file, MaxSettingsFileBytes).value_or(QByteArray());
    file.close();
    ApplyText(DecodeSettingsText(bytes));
    return 0;
}
