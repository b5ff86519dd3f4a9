/*
 * Binds vlm.ini's bytes to the shared text codec, in both directions.
 */
#include "settings/settings_file_text.h"

#include "platform/io/text_codec.h"

QByteArray EncodeSettingsText(const QString& text)
{
    return io::EncodeLatin1OrMarkedUtf8(text);
}

QString DecodeSettingsText(const QByteArray& bytes)
{
    return io::DecodeText(bytes);
}
