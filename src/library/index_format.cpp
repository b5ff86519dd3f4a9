/*
 * Builds and reads the index lines. FormatIndexLine writes one record, and IndexEntryBytes joins
 * the lines of every record in StationRecordMap before encoding them. ParseIndexLine reads a line
 * back from its right end, since the name may hold separators. ForEachIndexLine splits the decoded
 * text at LF and parses each piece in order, stopping at the first piece refused.
 */
#include "library/index_format.h"

#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"
#include "settings/settings_text.h"

#include <algorithm>

namespace {

constexpr char16_t FieldSeparator = u'|';
constexpr int MarkDigits = 2;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

QString FormatIndexLine(const trecord& record)
{
    // The name goes in unescaped, so a "|" in it stays; parsing relies on the three fields after
    // it holding none.
    QString line = TrimLowCodes(record.name).toString();
    line += u'|';
    const QStringView file(record.filename);
    // Only the last extension is cut: "news.vlm" gives "news", and a file name without a dot goes
    // in whole.
    const qsizetype dot = file.lastIndexOf(u'.');
    line += dot >= 0 ? file.first(dot) : file;
    line += u'|';
    line += QString::number(record.genre);
    line += u'|';
    line += QString::number(record.rating);
    // Rating and favourite are written next to each other with no separator: rating 4 and
    // favourite 1 give "41", the two digits the parser demands.
    line += QString::number(record.fav);
    line += QStringLiteral("\r\n");
    return line;
}

QByteArray IndexEntryBytes()
{
    QString text;
    for (const auto& [key, record] : StationRecordMap)
        text += FormatIndexLine(*record);
    return io::EncodeLatin1OrMarkedUtf8(text);
}

std::optional<IndexLine> ParseIndexLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    // The last three separators, found from the right.
    qsizetype bars[3];
    int found = 0;
    // Scans leftwards and stops at the third bar. In "A|B|news|3|41" it finds bars[0]=10,
    // bars[1]=8, bars[2]=3, which gives the name "A|B", the stem "news", the genre "3" and the
    // digits "41".
    for (qsizetype i = line.size() - 1; i >= 0 && found < 3; --i) {
        if (line[i] == FieldSeparator)
            bars[found++] = i;
    }
    if (found < 3)
        return std::nullopt;
    const qsizetype marks = bars[0], genre = bars[1], stem = bars[2];
    const QStringView digits = line.sliced(marks + 1);
    if (digits.size() != MarkDigits || !IsDigit(digits[0]) || !IsDigit(digits[1]))
        return std::nullopt;
    const QStringView stemText = line.sliced(stem + 1, genre - stem - 1);
    // Every character is at least one byte of a file name: a longer stem is damage.
    if (stemText.size() > MaxFileNameBytes || stem > MaxStationNameChars)
        return std::nullopt;
    IndexLine parsed;
    // The file name is built in one allocation: the stem, a dot, then StationExtension.
    parsed.filename = QString(stemText.size() + 1 + StationExtension.size(), Qt::Uninitialized);
    QChar* out = std::copy(stemText.begin(), stemText.end(), parsed.filename.data());
    *out++ = u'.';
    std::copy(StationExtension.begin(), StationExtension.end(), out);
    if (!IsPlainFileName(parsed.filename))
        return std::nullopt;
    parsed.name = line.first(stem).toString();
    // Genre text is read as a leading number, cut to its low byte, then clamped to the genre
    // range.
    parsed.genre = ClampGenre(LowByte(io::ReadLeadingInt(line.sliced(genre + 1, marks - genre - 1))));
    parsed.rating = ClampRating(digits[0].unicode() - u'0');
    parsed.fav = ClampFavourite(digits[1].unicode() - u'0');
    return parsed;
}

qsizetype IndexLineCount(QStringView text)
{
    // Counts LF only; a trailing piece without LF is not a line, matching ForEachIndexLine, which
    // parses only pieces that end in LF.
    return text.count(u'\n');
}

bool ForEachIndexLine(QStringView text, const std::function<void(IndexLine&)>& take)
{
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; end = text.indexOf(u'\n', start)) {
        std::optional<IndexLine> line = ParseIndexLine(text.sliced(start, end - start));
        if (!line)
            return false;
        take(*line);
        start = end + 1;
    }
    return true;
}
