#pragma once
#include <QString>

// The text with every blank replaced by "%20" and nothing else changed, for URLs and
// mail links handed to the desktop's default opener.
QString EscapeUrlSpaces(const QString& text);
