/*
 * Tests the text helpers through tables of cases. DecodeText chooses UTF-8 or UTF-16 by byte-order
 * mark and otherwise maps each byte to one character. EncodeLatin1 keeps only the low byte. In the
 * cases shown, EncodeLatin1OrMarkedUtf8 emits unmarked Latin-1, but switches to marked UTF-8 when
 * a character lies above U+00FF or the bytes would begin like a mark. SplitLines and
 * ReadLeadingInt parse lines and a leading integer.
 */
#include "platform/io/text_codec.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"

#include <gtest/gtest.h>

namespace {

// Building from values lets bytes above 0x7f and NUL be written without escapes or early string
// termination.
QByteArray Bytes(std::initializer_list<unsigned char> values)
{
    QByteArray bytes;
    for (unsigned char v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

TEST(DecodeText, FollowsTheByteOrderMarkElseOneBytePerCharacter)
{
    const QString expected = QString::fromUtf8("Ä€");
    // These are the same two characters, U+00C4 and U+20AC, as UTF-8 after EF BB BF, UTF-16LE
    // after FF FE and UTF-16BE after FE FF; each mark is dropped.
    EXPECT_EQ(io::DecodeText(Bytes({0xef, 0xbb, 0xbf, 0xc3, 0x84, 0xe2, 0x82, 0xac})), expected);
    EXPECT_EQ(io::DecodeText(Bytes({0xff, 0xfe, 0xc4, 0x00, 0xac, 0x20})), expected);
    EXPECT_EQ(io::DecodeText(Bytes({0xfe, 0xff, 0x00, 0xc4, 0x20, 0xac})), expected);
    // Without a mark, UTF-8 bytes are read one byte per character.
    EXPECT_EQ(io::DecodeText(Bytes({0xc3, 0x84})), QString::fromLatin1("\xc3\x84"));
    EXPECT_EQ(io::DecodeText(Bytes({0xff})), QString(QChar(0xff)));
    EXPECT_EQ(io::DecodeText({}), QString());
    // Unpaired surrogates read as U+FFFD; a pair stays whole.
    EXPECT_EQ(io::DecodeText(Bytes({0xff, 0xfe, 0x74, 0xdc, 'a', 0x00, 0x3d, 0xd8, 0x3d, 0xd8, 0x00, 0xde})),
              QString::fromUtf16(u"\ufffda\ufffd\U0001f600"));
    // A UTF-16 text with an odd byte at the end loses only that byte.
    EXPECT_EQ(io::DecodeText(Bytes({0xff, 0xfe, 'a', 0x00, 'b'})), "a");
    // Only the mark is dropped; NUL and CR inside stay for the reader to split.
    EXPECT_EQ(io::DecodeText(Bytes({0xef, 0xbb, 0xbf, 'a', '\r', '\n', 0x00})), QString::fromLatin1("a\r\n\0", 4));
}

TEST(EncodeLatin1, KeepsTheLowByteOfEveryCharacter)
{
    // U+00F6 and U+00DF fit in one byte and survive, while U+20AC becomes 0xAC and U+0141 becomes
    // 0x41 as the high byte is lost.
    EXPECT_EQ(io::EncodeLatin1(u"Größe"), Bytes({'G', 'r', 0xf6, 0xdf, 'e'}));
    EXPECT_EQ(io::EncodeLatin1(QString(QChar(0x20ac))), Bytes({0xac}));
    EXPECT_EQ(io::EncodeLatin1(QString(QChar(0x0141))), Bytes({0x41}));
    EXPECT_EQ(io::DecodeText(io::EncodeLatin1(u"caf\u00e9")), u"caf\u00e9");
}

TEST(SplitLines, EndsLinesAtLfAndNulAndDropsEveryCr)
{
    struct Case {
        QByteArray text;
        QList<QByteArray> lines;
    };
    // Empty input gives no lines, but "\r" gives one empty line. A terminator at the end closes
    // the last line without adding an empty one, and a CR anywhere is dropped: "a\r\r\nb\rc" gives
    // "a" and "bc".
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n3", {"one", "two", "3"}},
        {"a\nb\n", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb\rc", {"a", "bc"}},
        {QByteArray("name\0rest\nnext", 14), {"name", "rest", "next"}},
        {QByteArray("x\0", 2), {"x"}},
        {"\r", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(io::SplitLines(c.text), c.lines) << c.text.toStdString();
        // Decoded text follows the same rules.
        QStringList lines;
        for (const QByteArray& line : c.lines)
            lines << QString::fromLatin1(line);
        // The QString overload gets the same text through fromLatin1, so both overloads are held
        // to one table.
        EXPECT_EQ(io::SplitLines(QString::fromLatin1(c.text)), lines) << c.text.toStdString();
    }
}

TEST(EncodeLatin1OrMarkedUtf8, DecodesBackWhole)
{
    struct Case {
        QString text;
        bool marked;
    };
    const Case cases[] = {
        {QStringLiteral("Radio Été"), false},
        {QString(), false},
        {QStringLiteral("Радио"), true},
        {QStringLiteral("Radio \u017Cak"), true},
        {QStringLiteral("\U0001F3B5 FM"), true},
        // Latin-1 whose first bytes would read as a byte-order mark.
        {QStringLiteral("\u00EF\u00BB\u00BFx"), true},
        {QStringLiteral("\u00FF\u00FEx"), true},
        {QStringLiteral("\u00FE\u00FFx"), true},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = io::EncodeLatin1OrMarkedUtf8(c.text);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.marked) << c.text.toStdString();
        EXPECT_EQ(io::DecodeText(bytes), c.text) << c.text.toStdString();
    }
}

TEST(ReadLeadingInt, ReadsSignAndDigitsAfterWhiteSpace)
{
    struct Case {
        const char16_t* text;
        int value;
    };
    // The cases show that C white space is skipped, one sign must touch the digits, parsing stops
    // at the first non-digit, no digits give 0, and overflow clamps to the int range.
    const Case cases[] = {
        {u"42", 42},
        {u"  \t\r\n17abc", 17},
        {u"-5", -5},
        {u"+8", 8},
        {u"007", 7},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"- 5", 0},
        {u"--5", 0},
        {u"3.9", 3},
        {u"31|x", 31},
        {u"2147483647", 2147483647},
        {u"99999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999999999999", -2147483647 - 1},
        {u"\u00a012", 0},  // only the C library's white space is skipped
        {u"\u0661", 0},    // only ASCII digits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(io::ReadLeadingInt(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
