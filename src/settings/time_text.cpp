/*
 * Turns calendar times, file modification times and durations into text. FormatCalendarTime
 * converts a time_t to local time and runs strftime_l in one shared C locale. FormatNow,
 * FormatCurrentTime and FormatFileTime each find a time_t and pass it on to it.
 * FormatMinutesSeconds does its own arithmetic.
 */
#include "settings/time_text.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <locale.h>
#include <time.h>

namespace {

// strftime's buffer: results of up to 255 bytes and the terminating zero.
constexpr std::size_t TimeTextBufferSize = 256;
constexpr double SecondsPerMinute = 60.0;
// Far beyond any duration the program shows; keeps the minutes inside a 64-bit integer.
constexpr double LongestDuration = 1e15;

// Made on first use and kept for the whole process, so every strftime_l call reuses the same
// locale.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Pads only up to two digits: 5 gives "05" and 125 gives "125".
QString TwoDigits(long long value)
{
    return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
}

}  // namespace

QString FormatCalendarTime(std::time_t t, const QString& pattern)
{
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    char buffer[TimeTextBufferSize];
    const std::size_t length = strftime_l(buffer, sizeof buffer, pattern.toUtf8().constData(), &local, CLocale());
    return QString::fromUtf8(buffer, qsizetype(length));
}

QString FormatNow(const QString& pattern)
{
    return FormatCalendarTime(std::time(nullptr), pattern);
}

QString FormatCurrentTime(const QString& pattern)
{
    return FormatNow(pattern);
}

QString FormatFileTime(const QString& path, const QString& pattern)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!modified.isValid())
        return {};
    // Any fraction of a second in the file time is dropped.
    return FormatCalendarTime(std::time_t(modified.toSecsSinceEpoch()), pattern);
}

QString FormatMinutesSeconds(float seconds)
{
    // A negative (or not-a-number) duration would otherwise print ", 00:0-5".
    double x = seconds > 0 ? std::min(double(seconds), LongestDuration) : 0.0;
    // For example, 125.7 s gives 2 minutes, which leaves 5.7 and is cut to 5: ", 02:05".
    const long long minutes = static_cast<long long>(x / SecondsPerMinute);
    if (minutes > 0)
        x -= double(minutes) * SecondsPerMinute;
    const long long wholeSeconds = static_cast<long long>(x);
    return QStringLiteral(", ") + TwoDigits(minutes) + u':' + TwoDigits(wholeSeconds);
}
