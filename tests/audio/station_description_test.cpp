// Reading a station's description: homepage, URL count and the URL rows.
#include "audio/station_description.h"

#include <gtest/gtest.h>

namespace {

TEST(StationDescription, TakesHomepageCountAndAsManyUrlsAsTheCountSays)
{
    const struct {
        const char* name;
        QByteArray text;
        const char* homepage;
        int count;
        QStringList urls;
    } cases[] = {
        {"plain", "Radio\r\nhttp://radio.example\r\n3\r\n2\r\nhttp://a/1\r\nhttp://a/2", "http://radio.example", 2,
         {"http://a/1", "http://a/2"}},
        {"more URLs than counted", "R\r\nh\r\n1\r\n1\r\nhttp://a/1\r\nhttp://a/2", "h", 1, {"http://a/1"}},
        {"fewer URLs than counted", "R\r\nh\r\n1\r\n3\r\nhttp://a/1", "h", 3, {"http://a/1"}},
        {"empty lines between URLs", "R\r\nh\r\n1\r\n2\r\n\r\nhttp://a/1\r\n\r\nhttp://a/2\r\n", "h", 2,
         {"http://a/1", "http://a/2"}},
        // An empty homepage keeps the first URL (the lines after the count line are URLs).
        {"empty homepage", "R\r\n\r\n1\r\n2\r\nhttp://a/1\r\nhttp://a/2", "", 2, {"http://a/1", "http://a/2"}},
        {"count after blanks, then text", "R\r\nh\r\n1\r\n  2 streams\r\nhttp://a/1\r\nhttp://a/2", "h", 2,
         {"http://a/1", "http://a/2"}},
        {"no count line", "R\r\nh\r\n1", "h", 0, {}},
        {"count line without digits", "R\r\nh\r\n1\r\nmany\r\nhttp://a/1", "h", 0, {}},
        {"nothing", "", "", 0, {}},
        {"count beyond the bound", "R\r\nh\r\n1\r\n999999\r\n" + QByteArray("x\r\n").repeated(100), "h",
         MaxStationUrls, QStringList(MaxStationUrls, "x")},
        // Lines end at CR LF only: a bare LF stays inside the line.
        {"bare LF", "R\r\nh\nx\r\n1\r\n1\r\nhttp://a/1", "h\nx", 1, {"http://a/1"}},
    };
    for (const auto& c : cases) {
        const StationDescription d = ParseStationDescription(c.text);
        EXPECT_EQ(d.homepage, QString::fromLatin1(c.homepage)) << c.name;
        EXPECT_EQ(d.urlCount, c.count) << c.name;
        EXPECT_EQ(d.urls, c.urls) << c.name;
    }
}

TEST(StationDescription, TextIsDecodedByItsByteOrderMark)
{
    const QString text = QString::fromUtf8("Ra\xC3\xAF\x64io\r\nhttp://h\xC3\xA9.example\r\n1\r\n1\r\nhttp://a/1");
    QByteArray utf16 = "\xFF\xFE";
    for (const QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    const QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
    for (const QByteArray& bytes : {utf16, utf8}) {
        const StationDescription d = ParseStationDescription(bytes);
        EXPECT_EQ(d.homepage, QString::fromUtf8("http://h\xC3\xA9.example"));
        EXPECT_EQ(d.urls, QStringList{"http://a/1"});
    }
    // Without a mark, one byte per character.
    EXPECT_EQ(ParseStationDescription("R\r\nhttp://h\xE9\r\n").homepage, QString::fromUtf8("http://h\xC3\xA9"));
}

}  // namespace
