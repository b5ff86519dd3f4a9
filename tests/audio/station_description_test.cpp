// Reading a station's description: homepage, URL count and the URL rows.
#include "audio/station_description.h"

#include "platform/io/picture.h"
#include "platform/io/zip_writer.h"
#include "support/hostile_pictures.h"
#include "support/temp_program_folder.h"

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
        {"plain",
         "Radio\r\nhttp://radio.example\r\n3\r\n2\r\nhttp://a/1\r\nhttp://a/2",
         "http://radio.example",
         2,
         {"http://a/1", "http://a/2"}},
        {"more URLs than counted", "R\r\nh\r\n1\r\n1\r\nhttp://a/1\r\nhttp://a/2", "h", 1, {"http://a/1"}},
        {"fewer URLs than counted", "R\r\nh\r\n1\r\n3\r\nhttp://a/1", "h", 3, {"http://a/1"}},
        {"empty lines between URLs",
         "R\r\nh\r\n1\r\n2\r\n\r\nhttp://a/1\r\n\r\nhttp://a/2\r\n",
         "h",
         2,
         {"http://a/1", "http://a/2"}},
        // An empty homepage keeps the first URL (the lines after the count line are URLs).
        {"empty homepage", "R\r\n\r\n1\r\n2\r\nhttp://a/1\r\nhttp://a/2", "", 2, {"http://a/1", "http://a/2"}},
        {"count after blanks, then text",
         "R\r\nh\r\n1\r\n  2 streams\r\nhttp://a/1\r\nhttp://a/2",
         "h",
         2,
         {"http://a/1", "http://a/2"}},
        {"no count line", "R\r\nh\r\n1", "h", 0, {}},
        {"count line without digits", "R\r\nh\r\n1\r\nmany\r\nhttp://a/1", "h", 0, {}},
        {"nothing", "", "", 0, {}},
        {"count beyond the bound", "R\r\nh\r\n1\r\n999999\r\n" + QByteArray("x\r\n").repeated(100), "h", MaxStationUrls,
         QStringList(MaxStationUrls, "x")},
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

// The logo of a station file written with this picture as its logo entry.
QImage LogoOf(const QByteArray& picture)
{
    testsupport::TempProgramFolder folder;
    io::ZipWriter zip;
    EXPECT_EQ(zip.Create(folder.Path("x.vlm")), io::ZipStatus::Ok);
    EXPECT_EQ(zip.Add(u"station_ico.png", picture), io::ZipStatus::Ok);
    EXPECT_EQ(zip.Add(u"station_id.txt", "X\r\n\r\n1\r\n1\r\nhttp://a/1"), io::ZipStatus::Ok);
    EXPECT_EQ(zip.Close(), io::ZipStatus::Ok);
    const std::optional<StationFileContent> content = ReadStationFile(folder.Path("x.vlm"));
    EXPECT_TRUE(content && content->description);
    return content ? content->logo : QImage();
}

TEST(StationLogo, MagentaLoadsTransparentWhileLoadsAreMasked)
{
    QImage picture(274, 87, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixelColor(5, 5, QColor(20, 40, 60));
    io::SetMagentaMaskForLoads(true);
    const QImage logo = LogoOf(testsupport::PngOf(picture));
    io::SetMagentaMaskForLoads(false);
    ASSERT_EQ(logo.size(), picture.size());
    EXPECT_EQ(logo.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(logo.pixelColor(5, 5), QColor(20, 40, 60));
}

// A logo is drawn at 274 x 87: pictures far larger than any logo, or progressive
// files whose scans would walk a logo's blocks again and again, are no logo.
TEST(StationLogo, LargePicturesAndEndlessScansAreNoLogo)
{
    QImage wide(2048, 600, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    EXPECT_TRUE(LogoOf(testsupport::PngOf(wide)).isNull());
    EXPECT_FALSE(LogoOf(testsupport::PngOf(wide.copy(0, 0, 1024, 600))).isNull());

    EXPECT_FALSE(LogoOf(testsupport::ProgressiveJpegWithRepeatedScan(1000, 1000, 0)).isNull());
    EXPECT_TRUE(LogoOf(testsupport::ProgressiveJpegWithRepeatedScan(1000, 1000, 200)).isNull());
}

}  // namespace
