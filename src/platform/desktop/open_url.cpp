#include "platform/desktop/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {

bool OpenUrl(const QString& url)
{
    // Strict parsing: the text is opened as the caller built it, or not at all.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(parsed);
}

}  // namespace desktop
