#include "platform/desktop/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {
namespace {

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters a strict parse refuses wherever they stand in a link.
bool IsRefused(QChar c)
{
    return c == u' ' || QStringView(u"\"<>\\^`{|}").contains(c);
}

// Links as people write them hold "|", "{" or a lone "%" ("...?genre=rock|pop",
// ".../100%"): each such character is written as "%" and its two hex digits, so the
// link opens as meant. A "%" that starts an escape is kept.
QString EncodeRefusedCharacters(const QString& url)
{
    QString out;
    out.reserve(url.size());
    for (qsizetype i = 0; i < url.size(); ++i) {
        const QChar c = url[i];
        const bool strayPercent
            = c == u'%' && !(i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]));
        if (strayPercent || IsRefused(c))
            out += u'%' + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            out += c;
    }
    return out;
}

}  // namespace

bool OpenUrl(const QString& url)
{
    // Strict parsing of what is left: the text opens as the caller built it, or not at all.
    const QUrl parsed(EncodeRefusedCharacters(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(parsed);
}

}  // namespace desktop
