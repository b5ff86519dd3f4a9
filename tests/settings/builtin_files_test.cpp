// The built-in file registry and the files the program carries inside itself.
#include "data/blobs.h"
#include "platform/io/builtin_files.h"
#include "settings/embedded_files.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

class BuiltInFiles : public ::testing::Test {
protected:
    // The built-in files are registered before each test. Registering twice changes nothing, as
    // the last test shows.
    void SetUp() override { RegisterEmbeddedFiles(); }

    void WriteDiskFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(folder.WriteFile(path, bytes)); }

    // The disk files that tests write go into this folder.
    testsupport::TempProgramFolder folder;
};

TEST_F(BuiltInFiles, EveryEmbeddedFileOpensUnderItsDataNameWithoutACopy)
{
    for (const char* name : EmbeddedFileNames) {
        SCOPED_TRACE(name);
        const data::BlobEntry* blob = data::FindBlob(name);
        ASSERT_NE(blob, nullptr);
        // Each embedded name must open with the "./data/" prefix prepended to it.
        const auto bytes = io::OpenBuiltInFile(QStringLiteral("./data/") + QLatin1String(name));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_GT(bytes->size(), 0);
        EXPECT_EQ(bytes->size(), blob->end - blob->begin);
        // Equal pointers show that the returned bytes are the blob's own memory, not a copy.
        EXPECT_EQ(reinterpret_cast<const uchar*>(bytes->constData()), blob->begin);
    }
}

TEST_F(BuiltInFiles, EnglishLanguageFileOpensByItsExactNameOnly)
{
    const auto english = io::OpenBuiltInFile(QStringLiteral("./data/vlm_lang6.txt"));
    ASSERT_TRUE(english.has_value());
    EXPECT_TRUE(english->startsWith("_L=6\r\nNA=English (English)\r\n"));

    // Lookup is exact. A different case in the name, folder or extension, a missing "./" and a
    // trailing blank all fail.
    for (const char* other : {"./data/VLM_LANG6.txt", "./data/vlm_lang6.TXT", "./Data/vlm_lang6.txt", "vlm_lang6.txt",
                              "data/vlm_lang6.txt", "./data/vlm_lang6.txt "}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(io::OpenBuiltInFile(QString::fromLatin1(other)).has_value());
    }
}

TEST_F(BuiltInFiles, DataPathsNeverFallBackToTheDisk)
{
    // Files with the same names are put on disk to show that "./data/" paths ignore them.
    WriteDiskFile(QStringLiteral("data/vlm_extra.txt"), "on disk");
    WriteDiskFile(QStringLiteral("data/VLM_LANG6.txt"), "on disk");
    WriteDiskFile(QStringLiteral("data/vlm_lang6.txt"), "on disk");

    EXPECT_FALSE(io::ReadFileOrBuiltIn(QStringLiteral("./data/vlm_extra.txt")).has_value());
    EXPECT_FALSE(io::ReadFileOrBuiltIn(QStringLiteral("./data/VLM_LANG6.txt")).has_value());
    // A registered name is served from the program even when the disk has the file.
    EXPECT_TRUE(io::ReadFileOrBuiltIn(QStringLiteral("./data/vlm_lang6.txt"))->startsWith("_L=6"));
    // Other paths are plain disk files.
    EXPECT_EQ(io::ReadFileOrBuiltIn(QStringLiteral("data/vlm_extra.txt")), QByteArray("on disk"));
    EXPECT_FALSE(io::ReadFileOrBuiltIn(QStringLiteral("missing.txt")).has_value());
}

TEST_F(BuiltInFiles, FirstRegistrationOfANameStays)
{
    // The bytes have static storage so that they stay valid after the test returns, in case the
    // registration keeps pointing at them.
    static const uchar first[] = {'1'};
    static const uchar second[] = {'2', '2'};
    io::RegisterBuiltInFile(QStringLiteral("./test/twice.bin"), first, sizeof first);
    io::RegisterBuiltInFile(QStringLiteral("./test/twice.bin"), second, sizeof second);
    // The second registration is ignored, so the first bytes are still served.
    EXPECT_EQ(io::OpenBuiltInFile(QStringLiteral("./test/twice.bin")), QByteArray("1"));

    // Registering the embedded files again changes nothing either.
    const auto before = io::OpenBuiltInFile(QStringLiteral("./data/vlm_lang0.txt"));
    RegisterEmbeddedFiles();
    // The data pointer is compared, not the content, to show that the same bytes are still served.
    EXPECT_EQ(io::OpenBuiltInFile(QStringLiteral("./data/vlm_lang0.txt"))->constData(), before->constData());
}

}  // namespace
