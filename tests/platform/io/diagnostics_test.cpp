// The io layer's diagnostics: nothing without the logging rules; with them, each failure
// names its file and says why (errno's text, the library's words, the archive's status).
#include "picture_fixtures.h"
#include "platform/io/atomic_file.h"
#include "platform/io/picture.h"
#include "platform/io/zip_reader.h"
#include "platform/io/zip_writer.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// In this void helper, ASSERT_TRUE ends only the helper, not the test that called it.
void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An archive whose one entry fails its inflate.
void WriteDamagedArchive(const QString& path)
{
    io::ZipWriter writer;
    ASSERT_EQ(writer.Create(path), io::ZipStatus::Ok);
    ASSERT_EQ(writer.Add(u"station_id.txt", QByteArray("Radio Two\r\n").repeated(200)), io::ZipStatus::Ok);
    ASSERT_EQ(writer.Close(), io::ZipStatus::Ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // A local header is 30 fixed bytes plus the name of 14 bytes, assuming no extra field, so data
    // is the first byte of the entry's compressed stream, 44 bytes after "PK\x03\x04".
    const qsizetype data = bytes.indexOf("PK\x03\x04") + 30 + qsizetype(std::strlen("station_id.txt"));
    // Only entry data changes and the central directory is left whole, so Open succeeds and only
    // Extract meets the corrupt inflate.
    bytes[data + 20] = static_cast<char>(bytes[data + 20] ^ 0x55);
    WriteRaw(path, bytes);
}

TEST(IoDiagnostics, FailuresNameTheirFileAndReasonOnlyWhenSwitchedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString unwritable = dir.filePath("none/vlm.ini");
    const QString page = dir.filePath("page.vlm");
    const QString damaged = dir.filePath("damaged.vlm");
    WriteRaw(page, "<html>Not Found</html>");
    WriteDamagedArchive(damaged);
    const QByteArray png = io_test::EncodePng(io_test::MakePng(6, 6, 2, 8, std::vector<uint8_t>(6 * 6 * 3, 0x80)));
    io::PictureOptions narrow;
    narrow.maxWidth = 4;
    // Each call meets one failure. page.vlm is HTML, so it has no zip directory. The PNG is cut in
    // half. narrow allows width 4 against 6. "GIF89a" is 6 bytes of neither format, which matches
    // "6 bytes" in the expected lines.
    const auto failEach = [&] {
        io::WriteFileAtomically(unwritable, "x");
        io::ZipReader reader;
        reader.Open(page);
        reader.Open(damaged);
        reader.Extract(u"station_id.txt");
        reader.Extract(u"station_ico.png");  // no logo is an answer, not a failure
        io::DecodePicture(png.first(png.size() / 2));
        io::DecodePicture(png, narrow);
        io::DecodePicture("GIF89a");
    };

    {
        testsupport::LogCapture listening(false);
        failEach();
        EXPECT_EQ(listening.LinesWith("velmora."), "") << "off by default";
    }
    // This second capture has the logging rules on, so every failure in failEach must now be
    // logged.
    testsupport::LogCapture log;
    failEach();
    const QString expected[] = {
        "velmora.io: cannot create " + unwritable + ".part: No such file or directory",
        "velmora.io: archive " + page + " unreadable: no zip directory",
        "velmora.io: entry station_id.txt of " + damaged + " unreadable: Entry data is corrupt",
        "velmora.io: PNG refused: truncated data",
        "velmora.io: picture of 6 x 6 refused: beyond 4 x 4096",
        "velmora.io: picture of 6 bytes refused: neither PNG nor JPEG",
    };
    // LinesWith matches part of a line; on a miss, all captured lines are printed.
    for (const QString& line : expected)
        EXPECT_NE(log.LinesWith(line), "") << line.toStdString() << "\nin\n" << log.Lines().join('\n').toStdString();
    // The missing logo is an ordinary answer, so it must leave no line at all.
    EXPECT_EQ(log.LinesWith("station_ico.png"), "");
}

}  // namespace
