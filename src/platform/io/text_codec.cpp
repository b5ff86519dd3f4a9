#include "platform/io/text_codec.h"

namespace io {
namespace {

bool StartsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

// A trailing odd byte is not a code unit and is dropped.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return text;
}

} // namespace

QString DecodeText(QByteArrayView bytes)
{
    if (StartsWith(bytes, {0xef, 0xbb, 0xbf}))
        return QString::fromUtf8(bytes.sliced(3));
    if (StartsWith(bytes, {0xff, 0xfe}))
        return DecodeUtf16(bytes.sliced(2), false);
    if (StartsWith(bytes, {0xfe, 0xff}))
        return DecodeUtf16(bytes.sliced(2), true);
    return QString::fromLatin1(bytes);
}

QByteArray EncodeLatin1(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xff);
    return bytes;
}

} // namespace io
