/*
 * Parses a leading decimal int the way atoi reads its input, but saturates instead of overflowing.
 */
#include "platform/io/text_number.h"

#include <algorithm>
#include <limits>

namespace io {
namespace {

// The C library's white space: blank, tab, LF, VT, FF, CR.
bool IsSpace(QChar c)
{
    const char16_t u = c.unicode();
    // '\t' to '\r' covers tab, LF, VT, FF and CR.
    return u == ' ' || (u >= '\t' && u <= '\r');
}

}  // namespace

int ReadLeadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The limit is one above INT_MAX, so that "-2147483648" reaches INT_MIN. Clamping inside the
    // loop keeps `value` from overflowing: "-99999999999" gives INT_MIN, and its positive twin
    // gives INT_MAX.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

}  // namespace io
