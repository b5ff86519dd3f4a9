#include "library/index_format.h"

#include "library/station_file.h"
#include "library/station_record.h"
#include "settings/settings_text.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"

namespace {

constexpr char16_t FieldSeparator = u'|';
constexpr int MarkDigits = 2;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

QByteArray FormatIndexLine(const trecord& record)
{
    QByteArray line = io::EncodeLatin1(TrimLowCodes(record.name));
    line += '|';
    const QStringView file(record.filename);
    const qsizetype dot = file.lastIndexOf(u'.');
    line += io::EncodeLatin1(dot >= 0 ? file.first(dot) : file);
    line += '|';
    line += QByteArray::number(record.genre);
    line += '|';
    line += QByteArray::number(record.rating);
    line += QByteArray::number(record.fav);
    line += "\r\n";
    return line;
}

std::optional<IndexLine> ParseIndexLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    const qsizetype marks = line.lastIndexOf(FieldSeparator);
    const qsizetype genre = marks > 0 ? line.lastIndexOf(FieldSeparator, marks - 1) : -1;
    const qsizetype stem = genre > 0 ? line.lastIndexOf(FieldSeparator, genre - 1) : -1;
    if (stem < 0)
        return std::nullopt;
    const QStringView digits = line.sliced(marks + 1);
    if (digits.size() != MarkDigits || !IsDigit(digits[0]) || !IsDigit(digits[1]))
        return std::nullopt;
    IndexLine parsed;
    parsed.filename = line.sliced(stem + 1, genre - stem - 1).toString() + u'.' + StationExtension;
    if (!IsPlainFileName(parsed.filename))
        return std::nullopt;
    parsed.name = line.first(stem).toString();
    parsed.genre = ClampGenre(LowByte(io::ReadLeadingInt(line.sliced(genre + 1, marks - genre - 1))));
    parsed.rating = ClampRating(digits[0].unicode() - u'0');
    parsed.fav = ClampFavourite(digits[1].unicode() - u'0');
    return parsed;
}

std::optional<std::vector<IndexLine>> ParseIndexText(QStringView text)
{
    std::vector<IndexLine> lines;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; end = text.indexOf(u'\n', start)) {
        std::optional<IndexLine> line = ParseIndexLine(text.sliced(start, end - start));
        if (!line)
            return std::nullopt;
        lines.push_back(std::move(*line));
        start = end + 1;
    }
    return lines;
}
