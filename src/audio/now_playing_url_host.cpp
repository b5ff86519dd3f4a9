#include "audio/now_playing.h"

QString GetUrlHost(const QString& url)
{
    static const QString schemeEnd = QStringLiteral("://");
    const qsizetype scheme = url.indexOf(schemeEnd);
    QString rest = scheme >= 0 ? url.mid(scheme + schemeEnd.size()) : url;
    // A second "://" ends the piece that follows the first one.
    const qsizetype next = rest.indexOf(schemeEnd);
    if (next >= 0)
        rest.truncate(next);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        rest.truncate(slash);
    const qsizetype query = rest.indexOf(u'?');
    if (query >= 0)
        rest.truncate(query);
    return rest;
}
