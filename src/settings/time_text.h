#pragma once
// Times as text. The strftime patterns are formatted in the C locale whatever the
// process locale is (Qt sets it from the environment), so "%A" and "%b" always give
// English day and month names. A result that would not fit 255 bytes, or a file
// whose time cannot be read, gives "".
#include <QString>
#include <ctime>

// The calendar time t, as local time, formatted with the pattern.
QString FormatCalendarTime(std::time_t t, const QString& pattern);

// The current local time formatted with the pattern.
QString FormatNow(const QString& pattern);
QString FormatCurrentTime(const QString& pattern);

// The modification time of the file at path, as local time, formatted with the pattern.
QString FormatFileTime(const QString& path, const QString& pattern);

// A duration as ", " + minutes + ":" + seconds, each of at least two digits
// (", 01:01" for 61 s). A negative duration gives ", 00:00".
QString FormatMinutesSeconds(float seconds);
