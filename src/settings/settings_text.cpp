/*
 * Cuts blanks and control characters, which are all the codes below 33, from both ends of a view.
 */
#include "settings/settings_text.h"

namespace {
constexpr char16_t FirstPrintableCode = 33;
}

QStringView TrimLowCodes(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() < FirstPrintableCode)
        ++begin;
    while (end > begin && text[end - 1].unicode() < FirstPrintableCode)
        --end;
    // Text made only of low codes gives an empty view.
    return text.sliced(begin, end - begin);
}
