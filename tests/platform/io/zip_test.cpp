/*
 * Tests ZipReader and ZipWriter. Archives are built through ZipWriter inside a QTemporaryDir and
 * read back from a path or from bytes; some are patched byte by byte to fake damaged, oversized or
 * lying entries, and one encrypted archive is made with minizip directly. The writer works on a
 * ".part" file beside the target and replaces the target only on a successful Close. ExtractToFile
 * leaves no ".part" behind and keeps an existing target when extraction fails. Every failure comes
 * back as an io::ZipStatus, and the tests check which one.
 */
#include "platform/io/zip_reader.h"
#include "platform/io/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unopenable file reads as empty bytes, which the checks compare like any content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ZipTest : public testing::Test {
protected:
    // Every path lives inside dir_, so the test stops if the directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Writes an archive through ZipWriter and hands back its bytes.
    QByteArray Build(const QString& name, const QList<std::pair<QString, QByteArray>>& entries)
    {
        // EXPECT instead of ASSERT lets a value-returning helper record failures; the bytes are
        // read from disk after Close.
        io::ZipWriter writer;
        EXPECT_EQ(writer.Create(Path(name)), io::ZipStatus::Ok);
        for (const auto& [entry, data] : entries)
            EXPECT_EQ(writer.Add(entry, data), io::ZipStatus::Ok);
        EXPECT_EQ(writer.Close(), io::ZipStatus::Ok);
        return ReadAll(Path(name));
    }

    QTemporaryDir dir_;
};

const QByteArray kStationId = "Radio One\r\nhttp://www.example.org\r\n5\r\n1\r\nhttp://stream.example.org/live";

TEST_F(ZipTest, StationFileRoundTripsInWriteOrder)
{
    const QByteArray logo(5000, 'L');
    Build("a.vlm", {{"station_id.txt", kStationId}, {"station_ico.png", logo}, {"custom", {}}});

    io::ZipReader reader;
    ASSERT_EQ(reader.Open(Path("a.vlm")), io::ZipStatus::Ok);
    ASSERT_EQ(reader.EntryCount(), 3);
    EXPECT_EQ(reader.Entries()[0].name, "station_id.txt");
    EXPECT_EQ(reader.Entries()[1].name, "station_ico.png");
    EXPECT_EQ(reader.Entries()[2].name, "custom");
    // 5000 identical bytes deflate to far fewer, showing the writer compresses.
    EXPECT_LT(reader.Entries()[1].compressedSize, logo.size());  // deflated
    EXPECT_EQ(reader.Extract(u"station_id.txt").data, kStationId);
    EXPECT_EQ(reader.Extract(u"station_ico.png").data, logo);
    const io::ZipData custom = reader.Extract(u"custom");
    EXPECT_TRUE(custom.ok());
    EXPECT_TRUE(custom.data.isEmpty());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // After Close the reader reports NotOpen rather than NotFound.
    EXPECT_EQ(reader.Extract(u"custom").status, io::ZipStatus::NotOpen);
}

TEST_F(ZipTest, LookupIgnoresCaseButTheCustomMarkDoesNot)
{
    const QByteArray bytes = Build("list.zip", {{"VLM_Stations.TXT", "a=1\nb=2"}, {"Custom", {}}});
    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(bytes), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Extract(u"vlm_stations.txt").data, "a=1\nb=2");
    ASSERT_NE(reader.Find(u"CUSTOM"), nullptr);
    // Find matches case-insensitively, while ContainsExactly compares the exact spelling.
    EXPECT_FALSE(reader.ContainsExactly(u"custom"));
    EXPECT_TRUE(reader.ContainsExactly(u"Custom"));
    EXPECT_EQ(reader.Extract(u"station_id.txt").status, io::ZipStatus::NotFound);
}

TEST_F(ZipTest, NonAsciiEntryNamesSurviveTheRoundTrip)
{
    const QString name = QString::fromUtf8("Ärger_Радио.png");
    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(Build("u.zip", {{name, "x"}})), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Entries()[0].name, name);
    // The upper-cased non-ASCII name still finds the entry, so case folding reaches beyond ASCII.
    EXPECT_EQ(reader.Extract(name.toUpper()).data, "x");
}

TEST_F(ZipTest, WhatIsNoArchiveFailsToOpen)
{
    const QByteArray good = Build("good.zip", {{"vlm.dat", QByteArray(3000, 'x')}});
    WriteRaw(Path("page.zip"), "<html>Not Found</html>");
    WriteRaw(Path("empty.zip"), {});
    WriteRaw(Path("cut.zip"), good.first(good.size() - 10));
    QDir(dir_.path()).mkdir("folder.zip");
    io::ZipReader reader;
    // One reader is reused; each failed Open must leave it closed with no entries.
    for (const char* name : {"missing.zip", "page.zip", "empty.zip", "cut.zip", "folder.zip"}) {
        EXPECT_EQ(reader.Open(Path(name)), io::ZipStatus::OpenFailed) << name;
        EXPECT_FALSE(reader.IsOpen()) << name;
        EXPECT_EQ(reader.EntryCount(), 0) << name;
    }
    EXPECT_EQ(reader.OpenBytes({}), io::ZipStatus::OpenFailed);
    // "PK\x05\x06" is the end-of-central-directory signature, here followed by junk instead of a
    // valid record.
    EXPECT_EQ(reader.OpenBytes("PK\x05\x06 garbage"), io::ZipStatus::OpenFailed);
}

// Sets the uncompressed size in both the local and the central header.
QByteArray WithDeclaredSize(QByteArray zip, quint32 size)
{
    // The size is written little-endian: 1000 (0x3E8) becomes E8 03 00 00. indexOf finds only the
    // first entry's headers.
    auto put = [&zip, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<char>(size >> (8 * i));
    };
    // Offset 22 of a local file header and offset 24 of a central directory header hold the
    // uncompressed size.
    put(zip.indexOf("PK\x03\x04") + 22);
    put(zip.indexOf("PK\x01\x02") + 24);
    return zip;
}

TEST_F(ZipTest, EntriesBeyondTheCapAreRefused)
{
    // 2 MiB of zeros against a 1 MiB cap.
    const QByteArray zeros(2 * 1024 * 1024, '\0');
    const QByteArray bytes = Build("big.zip", {{"vlm.dat", zeros}});
    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(bytes), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Extract(u"vlm.dat", 1024 * 1024).status, io::ZipStatus::TooLarge);
    EXPECT_EQ(reader.ExtractToFile(u"vlm.dat", Path("out"), 1024 * 1024), io::ZipStatus::TooLarge);
    // A refused entry leaves neither the target nor its ".part" behind.
    EXPECT_FALSE(QFile::exists(Path("out")));
    EXPECT_FALSE(QFile::exists(Path("out.part")));
    // The cap is inclusive: a cap equal to the size passes.
    EXPECT_EQ(reader.Extract(u"vlm.dat", zeros.size()).data, zeros);  // exactly the cap is allowed

    // A header claiming 2 GB is refused by its declared size alone.
    ASSERT_EQ(reader.OpenBytes(WithDeclaredSize(bytes, 0x7fffffffu)), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Extract(u"vlm.dat").status, io::ZipStatus::TooLarge);
}

TEST_F(ZipTest, DataThatOutgrowsItsDeclaredSizeStopsThere)
{
    // A bomb: 2 MB of zeros behind a header that claims 1000 bytes.
    const QByteArray bytes = WithDeclaredSize(Build("bomb.zip", {{"a", QByteArray(2 * 1024 * 1024, '\0')}}), 1000);
    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(bytes), io::ZipStatus::Ok);
    const io::ZipData data = reader.Extract(u"a", 4096);
    EXPECT_EQ(data.status, io::ZipStatus::Corrupt);
    EXPECT_TRUE(data.data.isEmpty());
}

TEST_F(ZipTest, DamagedDataIsCorruptAndLeavesTheOldFileInPlace)
{
    const QByteArray text = QByteArray("Radio Two\r\n").repeated(200);
    QByteArray bytes = Build("d.zip", {{"station_id.txt", text}});
    // The compressed data begins after the 30-byte fixed local header and the name; this offset
    // assumes no extra field. Flipping bits 20 bytes in damages the deflate stream.
    const qsizetype data = bytes.indexOf("PK\x03\x04") + 30 + int(strlen("station_id.txt"));
    bytes[data + 20] = static_cast<char>(bytes[data + 20] ^ 0x55);
    WriteRaw(Path("creator_logo.png"), "old");

    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(bytes), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Extract(u"station_id.txt").status, io::ZipStatus::Corrupt);
    EXPECT_EQ(reader.ExtractToFile(u"station_id.txt", Path("creator_logo.png")), io::ZipStatus::Corrupt);
    // The failed extraction left the old target untouched and removed its ".part".
    EXPECT_EQ(ReadAll(Path("creator_logo.png")), "old");
    EXPECT_FALSE(QFile::exists(Path("creator_logo.png.part")));
}

TEST_F(ZipTest, ExtractToFileReplacesTheTargetAndLeavesNoPart)
{
    io::ZipReader reader;
    ASSERT_EQ(reader.OpenBytes(Build("l.vlm", {{"station_ico.png", "PNGDATA"}})), io::ZipStatus::Ok);
    WriteRaw(Path("vlm_station_ico.png"), "previous logo");
    // A stale ".part" does not block extraction; it is replaced and then gone.
    WriteRaw(Path("vlm_station_ico.png.part"), "stale");
    // Entry lookup ignores case here as well.
    EXPECT_EQ(reader.ExtractToFile(u"Station_Ico.png", Path("vlm_station_ico.png")), io::ZipStatus::Ok);
    EXPECT_EQ(ReadAll(Path("vlm_station_ico.png")), "PNGDATA");
    EXPECT_FALSE(QFile::exists(Path("vlm_station_ico.png.part")));
    // A missing folder gives WriteFailed, and an unknown entry gives NotFound without creating a
    // ".part".
    EXPECT_EQ(reader.ExtractToFile(u"station_ico.png", Path("no/such/folder/x.png")), io::ZipStatus::WriteFailed);
    EXPECT_EQ(reader.ExtractToFile(u"other.png", Path("y.png")), io::ZipStatus::NotFound);
    EXPECT_FALSE(QFile::exists(Path("y.png.part")));
}

TEST_F(ZipTest, EncryptedEntriesAreRefused)
{
    const QString path = Path("locked.zip");
    const QByteArray encoded = QFile::encodeName(path);
    zipFile zip = zipOpen64(encoded.constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    const char secret[] = "secret text";
    // The "pw" password makes minizip encrypt the entry, which ZipWriter is not asked to do here.
    ASSERT_EQ(zipOpenNewFileInZip3_64(zip, "station_id.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, "pw", 0,
                                      0),
              ZIP_OK);
    // sizeof includes the trailing NUL, so 12 bytes are written.
    zipWriteInFileInZip(zip, secret, sizeof secret);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);

    io::ZipReader reader;
    ASSERT_EQ(reader.Open(path), io::ZipStatus::Ok);
    EXPECT_TRUE(reader.Entries()[0].encrypted);
    // The reader refuses with Encrypted rather than attempting to decrypt.
    EXPECT_EQ(reader.Extract(u"station_id.txt").status, io::ZipStatus::Encrypted);
}

TEST_F(ZipTest, WriterReplacesOnlyOnASuccessfulClose)
{
    Build("s.vlm", {{"station_id.txt", "first"}});
    {
        // Destroying the writer without Close removes its ".part" and leaves s.vlm with its first
        // contents.
        io::ZipWriter abandoned;
        ASSERT_EQ(abandoned.Create(Path("s.vlm")), io::ZipStatus::Ok);
        EXPECT_TRUE(QFile::exists(Path("s.vlm.part")));
        ASSERT_EQ(abandoned.Add(u"station_id.txt", "second"), io::ZipStatus::Ok);
    }
    EXPECT_FALSE(QFile::exists(Path("s.vlm.part")));
    io::ZipReader reader;
    ASSERT_EQ(reader.Open(Path("s.vlm")), io::ZipStatus::Ok);
    EXPECT_EQ(reader.Extract(u"station_id.txt").data, "first");
    reader.Close();

    // A completed write replaces the archive whole, so only the new single entry remains.
    Build("s.vlm", {{"station_id.txt", "third"}});
    ASSERT_EQ(reader.Open(Path("s.vlm")), io::ZipStatus::Ok);
    EXPECT_EQ(reader.EntryCount(), 1);
    EXPECT_EQ(reader.Extract(u"station_id.txt").data, "third");
}

TEST_F(ZipTest, WriterFailuresAreResults)
{
    io::ZipWriter writer;
    EXPECT_EQ(writer.Add(u"a", "x"), io::ZipStatus::NotOpen);
    EXPECT_EQ(writer.Close(), io::ZipStatus::NotOpen);
    EXPECT_EQ(writer.Create(Path("missing/folder/s.vlm")), io::ZipStatus::WriteFailed);
    EXPECT_EQ(writer.Create({}), io::ZipStatus::WriteFailed);
    ASSERT_EQ(writer.Create(Path("n.zip")), io::ZipStatus::Ok);
    EXPECT_EQ(writer.Add(u"", "x"), io::ZipStatus::BadName);
    // 70000 bytes cannot fit the 16-bit name length field of a zip header.
    EXPECT_EQ(writer.Add(QString(70000, 'n'), "x"), io::ZipStatus::BadName);
    EXPECT_EQ(writer.Close(), io::ZipStatus::Ok);  // a bad name spoils nothing else
    io::ZipReader reader;
    // An archive without entries (an index of no stations) opens and is empty.
    ASSERT_EQ(reader.Open(Path("n.zip")), io::ZipStatus::Ok);
    EXPECT_EQ(reader.EntryCount(), 0);
    EXPECT_EQ(reader.Extract(u"vlm.dat").status, io::ZipStatus::NotFound);
    // Opening the same bytes from memory gives the same empty archive.
    ASSERT_EQ(reader.OpenBytes(ReadAll(Path("n.zip"))), io::ZipStatus::Ok);
    EXPECT_EQ(reader.EntryCount(), 0);
}

}  // namespace
