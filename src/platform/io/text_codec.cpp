/*
 * Decodes the bytes of a whole file by their byte-order mark, or as Latin-1 when there is none,
 * and encodes text back in a form that DecodeText restores unchanged. The three mark checks share
 * StartsWith. UTF-16 is assembled one code unit at a time, after which unpaired surrogates are
 * replaced. EncodeLatin1OrMarkedUtf8 writes Latin-1 only when every character fits and the bytes
 * would not read back as a mark.
 */
#include "platform/io/text_codec.h"

namespace io {
namespace {

constexpr char16_t Latin1Last = 0xff;
constexpr unsigned char Windows1252First = 0x80;
constexpr unsigned char Windows1252Last = 0x9f;
// The characters of 0x80-0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D have none.
constexpr char16_t Windows1252High[] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

bool StartsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark) {
        // Compares as unsigned so that bytes such as 0xEF match whether char is signed or not.
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

bool StartsWithUtf8Mark(QByteArrayView bytes)
{
    return StartsWith(bytes, {0xef, 0xbb, 0xbf});
}

bool StartsWithUtf16Mark(QByteArrayView bytes, bool bigEndian)
{
    return bigEndian ? StartsWith(bytes, {0xfe, 0xff}) : StartsWith(bytes, {0xff, 0xfe});
}

// An unpaired surrogate reads as U+FFFD, as a bad UTF-8 sequence does: the text is
// then always one that UTF-8 can hold, so a value saved and read back stays the same.
void ReplaceUnpairedSurrogates(QString& text)
{
    // A valid pair is passed over whole by the extra ++i: D83D DE00 stays as it is, while a lone
    // DE00 becomes U+FFFD.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// A trailing odd byte is not a code unit and is dropped.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Dividing by two rounds down: five bytes give two units, and the fifth byte is never read.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // In little-endian order the bytes 0x41 0x00 give U+0041.
        text[i] = QChar(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    ReplaceUnpairedSurrogates(text);
    return text;
}

bool FitsLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > Latin1Last)
            return false;
    return true;
}

}  // namespace

bool StartsWithByteOrderMark(QByteArrayView bytes)
{
    return StartsWithUtf8Mark(bytes) || StartsWithUtf16Mark(bytes, false) || StartsWithUtf16Mark(bytes, true);
}

QString DecodeText(QByteArrayView bytes)
{
    if (StartsWithUtf8Mark(bytes))
        return QString::fromUtf8(bytes.sliced(3));
    if (StartsWithUtf16Mark(bytes, false))
        return DecodeUtf16(bytes.sliced(2), false);
    if (StartsWithUtf16Mark(bytes, true))
        return DecodeUtf16(bytes.sliced(2), true);
    // Without a mark, each byte becomes the character of the same value.
    return QString::fromLatin1(bytes);
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // After fromLatin1 each character equals its byte, so 0x80-0x9F index the table directly:
        // byte 0x80 is entry 0.
        const char16_t u = text[i].unicode();
        if (u >= Windows1252First && u <= Windows1252Last)
            text[i] = QChar(Windows1252High[u - Windows1252First]);
    }
    return text;
}

QByteArray EncodeLatin1(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xff);
    return bytes;
}

QByteArray EncodeLatin1OrMarkedUtf8(QStringView text)
{
    if (FitsLatin1(text)) {
        QByteArray bytes = EncodeLatin1(text);
        // Text starting with U+00FF U+00FE would encode as FF FE, which DecodeText would take for
        // a UTF-16 LE mark, so such text goes the UTF-8 way.
        if (!StartsWithByteOrderMark(bytes))
            return bytes;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace io
