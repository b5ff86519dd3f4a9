#include "library/simple_case.h"

#include <QChar>

#include <optional>

namespace {

bool HasSurrogates(QStringView text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// Text without surrogate pairs maps unit by unit into a buffer of its own size;
// nothing when a unit would map outside the basic plane.
template <char32_t (*Map)(char32_t)> std::optional<QString> MapUnits(QStringView text)
{
    if (HasSurrogates(text))
        return std::nullopt;
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t mapped = Map(text[i].unicode());
        if (QChar::requiresSurrogates(mapped))
            return std::nullopt;
        out[i] = QChar(char16_t(mapped));
    }
    return result;
}

template <char32_t (*Map)(char32_t)> QString MapCodePoints(QStringView text)
{
    if (std::optional<QString> units = MapUnits<Map>(text))
        return *std::move(units);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t mapped = Map(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
            if (QChar::requiresSurrogates(mapped)) {
                result.append(QChar(QChar::highSurrogate(mapped)));
                result.append(QChar(QChar::lowSurrogate(mapped)));
            } else {
                result.append(QChar(char16_t(mapped)));
            }
            continue;
        }
        result.append(QChar(char16_t(Map(c.unicode()))));
    }
    return result;
}

// Qt's case tables leave a letter unchanged when its full mapping has more than one
// code point, even where Unicode gives it a simple mapping of its own: the dotted
// capital I, and the Greek small letters with ypogegrammeni, whose simple upper case
// is the capital with prosgegrammeni eight code points above.
constexpr char32_t DottedCapitalI = 0x0130;

bool IsGreekWithYpogegrammeni(char32_t c)
{
    return (c >= 0x1F80 && c <= 0x1F87) || (c >= 0x1F90 && c <= 0x1F97) || (c >= 0x1FA0 && c <= 0x1FA7);
}

char32_t UpperOf(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
    if (IsGreekWithYpogegrammeni(c))
        return c + 8;
    if (c == 0x1FB3 || c == 0x1FC3 || c == 0x1FF3)
        return c + 9;
    return QChar::toUpper(c);
}

char32_t LowerOf(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
    if (c == DottedCapitalI)
        return U'i';
    return QChar::toLower(c);
}

char16_t LowerUnit(char16_t c)
{
    return char16_t(LowerOf(c));
}

}  // namespace

QString SimpleUpper(QStringView text)
{
    return MapCodePoints<UpperOf>(text);
}

QString SimpleLower(QStringView text)
{
    return MapCodePoints<LowerOf>(text);
}

bool ContainsLowered(QStringView text, QStringView lowerNeedle)
{
    const qsizetype m = lowerNeedle.size();
    if (m == 0)
        return true;
    if (HasSurrogates(text))
        return SimpleLower(text).contains(lowerNeedle);
    const char16_t* needle = lowerNeedle.utf16();
    const char16_t* hay = text.utf16();
    for (qsizetype i = 0; i + m <= text.size(); ++i) {
        if (LowerUnit(hay[i]) != needle[0])
            continue;
        qsizetype k = 1;
        while (k < m && LowerUnit(hay[i + k]) == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}
