// LoadSettings: the defaults, then vlm.ini line by line. A line applies as soon as
// it is read, so a key given twice takes its last values; a line that is missing
// leaves its variables alone; nothing in the file can do more than set variables.
#include "platform/io/file_read.h"
#include "platform/io/text_number.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_text.h"
#include "settings/settings_start_values.h"
#include "settings/settings_text.h"

#include <QFile>
#include <optional>

namespace {

// A settings file is a few hundred bytes; reading stops here, as if the file ended.
constexpr qint64 MaxSettingsFileBytes = 4 * 1024 * 1024;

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

int NumberInRange(int value, const FieldRead& read)
{
    if (value >= read.low && value <= read.high)
        return value;
    return read.outside.value_or(value < read.low ? read.low : read.high);
}

// Reads one field: the next of a list line's fields, or the whole of `value`.
void ReadField(const SettingsField& field, FieldReader& fields, QStringView value)
{
    switch (field.read.kind) {
    case FieldKind::Number:
        *field.number = NumberInRange(fields.Number(), field.read);
        break;
    case FieldKind::Text:
        *field.text = fields.Text();
        break;
    case FieldKind::TrimmedText:
        *field.text = TrimLowCodes(fields.Text()).toString();
        break;
    case FieldKind::Folder:
        *field.text = FolderWithSeparator(fields.Text());
        break;
    case FieldKind::ProxyPassword:
        // The save flag stands before the password on its line, so it is already read.
        *field.text = ProxyPasswordFromFile(fields.Text(), SettingsSaveProxyPassword);
        break;
    case FieldKind::Line:
        *field.text = TrimLowCodes(value).toString();
        break;
    case FieldKind::LineUnlessEmpty:
        if (const QStringView text = TrimLowCodes(value); !text.isEmpty())
            *field.text = text.toString();
        break;
    }
}

void ApplyLine(SettingsLine line, QStringView value)
{
    if (line == SettingsLine::Build) {
        if (TrimLowCodes(value) != BuildText)
            QFile::remove(StationIndexFile);
        return;
    }
    FieldReader fields(value);
    for (const SettingsField& field : SettingsFields)
        if (field.line == line)
            ReadField(field, fields, value);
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
