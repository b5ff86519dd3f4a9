/*
 * Builds the escaped copy one character at a time, after reserving the input's length.
 */
#include "settings/url_text.h"

QString EscapeUrlSpaces(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u' ')
            escaped += u"%20";
        else
            escaped += c;
    }
    return escaped;
}
