#include "platform/sound/sound_logging.h"

#include <QUrl>

// Debug lines are off by default: only info and above pass unless a rule enables them.
Q_LOGGING_CATEGORY(lcSound, "velmora.sound", QtInfoMsg)

namespace sound {

std::string UrlForLog(const std::string& url)
{
    return QUrl(QString::fromStdString(url)).toString(QUrl::RemoveUserInfo).toStdString();
}

}  // namespace sound
