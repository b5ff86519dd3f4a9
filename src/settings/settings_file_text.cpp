#include "settings/settings_file_text.h"

#include "platform/io/text_codec.h"

namespace {

constexpr char16_t Latin1Last = 0xFF;
const QByteArray Utf8Mark("\xEF\xBB\xBF");

bool FitsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > Latin1Last)
            return false;
    return true;
}

} // namespace

QByteArray EncodeSettingsText(const QString& text)
{
    if (FitsLatin1(text))
        return io::EncodeLatin1(text);
    return Utf8Mark + text.toUtf8();
}

QString DecodeSettingsText(const QByteArray& bytes)
{
    return io::DecodeText(bytes);
}
