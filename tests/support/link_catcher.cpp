/*
 * Registers this object as the desktop URL handler for each listed scheme while it lives, so every
 * link opened through QDesktopServices lands in opened instead.
 */
#include "support/link_catcher.h"

#include <QDesktopServices>

namespace testsupport {
namespace {
const char* const schemes[] = {"http", "https", "file", "mailto"};
}

LinkCatcher::LinkCatcher()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "Catch");
}

LinkCatcher::~LinkCatcher()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void LinkCatcher::Catch(const QUrl& url)
{
    opened.append(url.toString(QUrl::FullyEncoded));
}

}  // namespace testsupport
