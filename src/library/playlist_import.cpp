#include "library/playlist_import.h"

#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"

#include <QRegularExpression>

#include <utility>

namespace {

const QString HttpScheme = QStringLiteral("http://");
const QString ExtInf = QStringLiteral("#EXTINF:");
constexpr int PlsMatchesWanted = 2;

QStringList Lines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : io::SplitLines(bytes))
        lines << QString::fromLatin1(line);
    return lines;
}

QString AfterFirst(const QString& line, QChar c)
{
    const qsizetype at = line.indexOf(c);
    return at < 0 ? line : line.mid(at + 1);
}

bool HoldsEntryCount(const QString& line)
{
    return line.contains(u"numberofentries=") || line.contains(u"NumberOfEntries=")
        || line.contains(u"NUMBEROFENTRIES=");
}

// The text between an opening and a closing tag found without regard to letter case.
QString Between(const QString& line, const QString& open, const QString& close)
{
    const qsizetype start = line.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = line.indexOf(close, from, Qt::CaseInsensitive);
    return end < 0 ? QString() : line.mid(from, end - from).trimmed();
}

// The five entities of XML and numeric character references.
QString DecodeEntities(QString text)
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
        out += ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                                  : m.captured(0);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
        out.replace(QLatin1String(entity), QLatin1String(text));
    return out.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

}  // namespace

EditorFileType EditorFileTypeOf(const QString& path)
{
    EditorFileType type = EditorFileType::Text;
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
    const QStringList lines = Lines(bytes);
    int matches = 0;
    for (const QString& line : lines) {
        if (matches >= PlsMatchesWanted)
            break;
        if (HoldsEntryCount(line)) {
            entryCount = io::ReadLeadingInt(AfterFirst(line, u'='));
            ++matches;
        }
        if (line.contains(u"Title1")) {
            read.name = AfterFirst(line, u'=');
            ++matches;
        }
    }
    if (matches < PlsMatchesWanted) {
        read.needsGenericImport = true;
        return read;
    }
    for (const QString& line : lines)
        if (line.contains(u"file", Qt::CaseInsensitive))
            read.urls << AfterFirst(line, u'=').trimmed();
    read.needsGenericImport = read.urls.size() != entryCount;
    return read;
}

PlaylistRead ReadM3uPlaylist(const QByteArray& bytes)
{
    PlaylistRead read;
    const QStringList lines = Lines(bytes);
    if (lines.size() >= 2 && lines[0].toUpper().contains(u"#EXTM3U") && lines[1].contains(ExtInf))
        read.name = AfterFirst(lines[1], u',').trimmed();
    read.needsGenericImport = true;
    return read;
}

PlaylistRead ReadAsxPlaylist(const QByteArray& bytes)
{
    static const QRegularExpression href(QStringLiteral("<ref\\b[^>]*?\\bhref\\s*=\\s*(\"|')(.*?)\\1"),
                                         QRegularExpression::CaseInsensitiveOption);
    PlaylistRead read;
    for (const QString& line : Lines(bytes)) {
        if (read.name.isEmpty() && line.contains(u"<title>", Qt::CaseInsensitive))
            read.name = DecodeEntities(Between(line, QStringLiteral("<title>"), QStringLiteral("</title>")));
        if (read.homepage.isEmpty() && line.contains(u"<author>", Qt::CaseInsensitive))
            read.homepage = DecodeEntities(Between(line, QStringLiteral("<author>"), QStringLiteral("</author>")));
        for (auto it = href.globalMatch(line); it.hasNext();)
            read.urls << DecodeEntities(it.next().captured(2)).trimmed();
    }
    read.needsGenericImport = read.urls.isEmpty();
    return read;
}

QString UrlInLine(const QString& line)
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
    return line.mid(start, end - start);
}

QStringList ImportUrls(const QByteArray& bytes)
{
    QStringList urls;
    for (const QString& line : Lines(bytes))
        if (line.contains(HttpScheme) && !line.contains(ExtInf))
            urls << UrlInLine(line);
    return urls;
}
