#pragma once
// How vlm.ini's text becomes bytes and back. Text that fits Latin-1 is written one
// byte per character with no mark; text holding any character above 255 is written
// as UTF-8 behind a byte-order mark, so a Cyrillic folder or a Greek station name
// survives. Reading decodes by the mark (UTF-8, UTF-16 LE or BE), else as Latin-1.
#include <QByteArray>
#include <QString>

QByteArray EncodeSettingsText(const QString& text);
QString DecodeSettingsText(const QByteArray& bytes);
