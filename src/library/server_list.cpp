/*
 * Decodes a server list into lines of the form name=size and remembers the coding found, so that
 * ListNameBytes can encode names back the same way. Each line gives a file name from the text
 * before "=" plus ".vlm", and a size text from the text after it. A name counts only if
 * IsUsableListName accepts it.
 */
#include "library/server_list.h"

#include "library/station_file.h"
#include "platform/io/text_codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace {
constexpr qsizetype GroupDigits = 3;
const QString Extension = QStringLiteral(".vlm");
}  // namespace

QString GetListLineFileName(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // "news=12345" gives "news.vlm"; a line without "=" gives ".vlm" alone.
    return (eq < 0 ? QString() : line.left(eq)) + Extension;
}

QString GetListLineSize(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // Without "=", eq is -1 and the whole line is returned.
    return line.mid(eq + 1);
}

bool IsUsableListName(const QString& fileName)
{
    // Cuts the extension's length off the end, at most the whole name, and then refuses an empty
    // stem, "..", any ":" and any name that IsPlainFileName rejects.
    const QStringView stem = QStringView(fileName).chopped(std::min(fileName.size(), Extension.size()));
    return !stem.isEmpty() && stem != u".." && !fileName.contains(u':') && IsPlainFileName(fileName);
}

ServerList SplitServerList(const QByteArray& listBytes)
{
    if (io::StartsWithByteOrderMark(listBytes))
        return {io::DecodeText(listBytes).split(u'\n'), ListCoding::Utf8};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(listBytes);
    if (!utf8.hasError())
        return {text.split(u'\n'), ListCoding::Utf8};
    // Bytes that are not valid UTF-8 go through DecodeText and are marked as one byte per
    // character, so names are written back as Latin-1.
    return {io::DecodeText(listBytes).split(u'\n'), ListCoding::OneBytePerChar};
}

QByteArray ListNameBytes(const QString& name, ListCoding coding)
{
    return coding == ListCoding::Utf8 ? name.toUtf8() : io::EncodeLatin1(name);
}

bool ListNamesAStation(const QStringList& entries)
{
    for (const QString& entry : entries)
        if (IsUsableListName(GetListLineFileName(entry)))
            return true;
    return false;
}

QString GroupedSizeText(const QString& sizeText)
{
    QString text = sizeText;
    // One dot before the last three digits: "12345" gives "12.345", "123" stays as it is, and
    // "1234567" gives "1234.567".
    if (text.size() > GroupDigits)
        text.insert(text.size() - GroupDigits, u'.');
    return text;
}

QString KeptSizeText(const QString& sizeText)
{
    // Cut to MaxSizeTextChars first, then grouped.
    return GroupedSizeText(sizeText.left(MaxSizeTextChars));
}
