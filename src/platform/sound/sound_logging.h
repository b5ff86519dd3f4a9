#pragma once
// The sound layer's diagnostics, under "velmora.sound": off unless the logging rules
// switch them on (QT_LOGGING_RULES="velmora.*.debug=true"). One debug line where a
// failure is found, saying what failed and why; never a password, a proxy login or any
// other secret.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSound)

#include <string>

namespace sound {

// A stream's URL as a diagnostic line shows it: without the user name and password it
// may hold.
std::string UrlForLog(const std::string& url);

}  // namespace sound
