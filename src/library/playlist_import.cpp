/*
 * Turns playlist bytes into a station name, a homepage and URLs for the editor. Every reader
 * decodes through DecodePlaylistText and walks the lines with ForEachLine, picking fields by plain
 * substring tests. needsGenericImport tells the caller when the format reader got too little, so
 * the URLs must come from ImportUrls instead.
 */
#include "library/playlist_import.h"

#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString HttpScheme = QStringLiteral("http://");
const QString ExtInf = QStringLiteral("#EXTINF:");
// The first .pls pass stops once it has counted this many matches.
constexpr int PlsMatchesWanted = 2;

// Calls visit(line) for every line of the text (the rules of io::SplitLines: a line ends
// at LF or NUL, CR is dropped) until it returns false. Lines are views into the text;
// only a line with a CR before its end is copied, so a file of line ends costs no copy
// per line.
template <typename Visit> void ForEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    QString withoutCr;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\0')
            ++end;
        QStringView line = text.sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a line with an inner CR is copied, into withoutCr, which the next such line
        // overwrites; a view handed to visit must not outlive the call.
        if (line.contains(u'\r')) {
            withoutCr = line.toString();
            withoutCr.remove(u'\r');
            line = withoutCr;
        }
        if (!visit(line))
            return;
        // Skips the LF or NUL that ended the line; text after the last LF still forms a line, and
        // a text ending in LF gives no empty line after it.
        start = end + 1;
    }
}

QStringView AfterFirst(QStringView line, QChar c)
{
    const qsizetype at = line.indexOf(c);
    return at < 0 ? line : line.sliced(at + 1);
}

bool HoldsEntryCount(QStringView line)
{
    // Only these three spellings match; a mixed form such as "Numberofentries=" does not.
    return line.contains(u"numberofentries=") || line.contains(u"NumberOfEntries=")
        || line.contains(u"NUMBEROFENTRIES=");
}

// The text between an opening and a closing tag found without regard to letter case.
QString Between(QStringView line, QLatin1StringView open, QLatin1StringView close)
{
    const qsizetype start = line.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = line.indexOf(close, from, Qt::CaseInsensitive);
    // "<Title> Radio </title>" gives "Radio"; a missing closing tag gives "".
    return end < 0 ? QString() : line.sliced(from, end - from).trimmed().toString();
}

// The five entities of XML and numeric character references.
QString DecodeEntities(const QString& text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString digits = m.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        out += text.mid(last, m.capturedStart() - last);
        // Only a code from 1 to 0x10FFFF is turned into its character; any other reference stays
        // as written.
        out += ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                                  : m.captured(0);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
        out.replace(QLatin1String(entity), QLatin1String(character));
    // "&amp;" goes last, so "&amp;lt;" becomes the text "&lt;" and not "<".
    return out.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QString DecodePlaylistText(const QByteArray& bytes)
{
    if (io::StartsWithByteOrderMark(bytes))
        return io::DecodeText(bytes);
    // Stateless strict UTF-8: any invalid byte sets the error, and the original bytes are then
    // decoded as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? io::DecodeWindows1252(bytes) : text;
}

}  // namespace

EditorFileType EditorFileTypeOf(const QString& path)
{
    EditorFileType type = EditorFileType::Text;
    // The search starts at index 1, so a name that starts with ".pls" is plain text. Later tests
    // override earlier ones: "a.pls.m3u" and "a.m3u.pls" both give M3u.
    const auto holds = [&](const char* ext) { return path.indexOf(QLatin1String(ext), 1, Qt::CaseInsensitive) >= 1; };
    if (holds(".pls"))
        type = EditorFileType::Pls;
    if (holds(".m3u"))
        type = EditorFileType::M3u;
    if (holds(".asx"))
        type = EditorFileType::Asx;
    if (holds(".vlm"))
        type = EditorFileType::Vlm;
    return type;
}

PlaylistRead ReadPlsPlaylist(const QByteArray& bytes, int& entryCount)
{
    PlaylistRead read;
    const QString text = DecodePlaylistText(bytes);
    int matches = 0;
    // A line holding both the count and "Title1" counts twice. Two lines holding "Title1" also
    // reach two matches with no count line, and then entryCount keeps its earlier value.
    ForEachLine(text, [&](QStringView line) {
        if (HoldsEntryCount(line)) {
            entryCount = io::ReadLeadingInt(AfterFirst(line, u'='));
            ++matches;
        }
        if (line.contains(u"Title1")) {
            read.name = AfterFirst(line, u'=').toString();
            ++matches;
        }
        return matches < PlsMatchesWanted;
    });
    // Too few matches: nothing more is read, and urls stays empty.
    if (matches < PlsMatchesWanted) {
        read.needsGenericImport = true;
        return read;
    }
    ForEachLine(text, [&](QStringView line) {
        // Any line holding "file" in any letter case gives the text after its first "=".
        if (line.contains(u"file", Qt::CaseInsensitive))
            read.urls << AfterFirst(line, u'=').trimmed().toString();
        return true;
    });
    // With NumberOfEntries=2 and three file lines, this turns true.
    read.needsGenericImport = read.urls.size() != entryCount;
    return read;
}

PlaylistRead ReadM3uPlaylist(const QByteArray& bytes)
{
    PlaylistRead read;
    const QString text = DecodePlaylistText(bytes);
    int number = 0;
    bool extended = false;
    // The first line decides: without "#EXTM3U" the walk stops. Otherwise only the second line is
    // read, and only for a name after its first comma. The URLs always come from the generic
    // import.
    ForEachLine(text, [&](QStringView line) {
        if (number++ == 0) {
            extended = line.contains(u"#EXTM3U", Qt::CaseInsensitive);
            return extended;
        }
        if (line.contains(ExtInf))
            read.name = AfterFirst(line, u',').trimmed().toString();
        return false;
    });
    read.needsGenericImport = true;
    return read;
}

PlaylistRead ReadAsxPlaylist(const QByteArray& bytes)
{
    // Group 1 is the opening quote and \1 requires the same quote to close, so group 2 is the href
    // value in double or single quotes.
    static const QRegularExpression href(QStringLiteral("<ref\\b[^>]*?\\bhref\\s*=\\s*(\"|')(.*?)\\1"),
                                         QRegularExpression::CaseInsensitiveOption);
    PlaylistRead read;
    const QString text = DecodePlaylistText(bytes);
    ForEachLine(text, [&](QStringView line) {
        // Only the first title and author are kept, and each needs its closing tag on the same
        // line.
        if (read.name.isEmpty() && line.contains(u"<title>", Qt::CaseInsensitive))
            read.name = DecodeEntities(Between(line, "<title>"_L1, "</title>"_L1));
        if (read.homepage.isEmpty() && line.contains(u"<author>", Qt::CaseInsensitive))
            read.homepage = DecodeEntities(Between(line, "<author>"_L1, "</author>"_L1));
        // The pattern only where a reference can be: a file of line ends must not run it per line.
        if (line.contains(u"<ref", Qt::CaseInsensitive))
            for (auto it = href.globalMatch(line); it.hasNext();)
                read.urls << DecodeEntities(it.next().captured(2)).trimmed();
        return true;
    });
    read.needsGenericImport = read.urls.isEmpty();
    return read;
}

QString UrlInLine(QStringView line)
{
    const qsizetype start = line.indexOf(HttpScheme);
    if (start < 0)
        return QString();
    qsizetype end = start;
    while (end < line.size()) {
        const QChar c = line[end];
        if (c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u'<' || c == u'>')
            break;
        ++end;
    }
    return line.sliced(start, end - start).toString();
}

QStringList ImportUrls(const QByteArray& bytes)
{
    QStringList urls;
    ForEachLine(DecodePlaylistText(bytes), [&urls](QStringView line) {
        // Lines holding "#EXTINF:" are skipped even with a URL in them; each other line adds only
        // its first URL.
        if (line.contains(HttpScheme) && !line.contains(ExtInf))
            urls << UrlInLine(line);
        return true;
    });
    return urls;
}
