#include "platform/io/file_read.h"
#include "support/temp_program_folder.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A cap far beyond any memory: a small file is read as it is, nothing of the cap is
// allocated up front.
constexpr qint64 HugeCap = qint64(1) << 40;

TEST(ReadFileCapped, ReadsWhatTheFileHoldsUpToTheCap)
{
    testsupport::TempProgramFolder folder;
    ASSERT_TRUE(folder.WriteFile("five", "12345"));
    EXPECT_EQ(io::ReadFileCapped(folder.Path("five"), HugeCap), QByteArray("12345"));
    EXPECT_EQ(io::ReadFileCapped(folder.Path("five"), 5), QByteArray("12345")) << "exactly the cap";
    EXPECT_EQ(io::ReadFileCapped(folder.Path("five"), 4), std::nullopt) << "one byte over the cap";
    ASSERT_TRUE(folder.WriteFile("empty", ""));
    EXPECT_EQ(io::ReadFileCapped(folder.Path("empty"), HugeCap), QByteArray());
    EXPECT_EQ(io::ReadFileCapped(folder.Path("missing"), HugeCap), std::nullopt);
}

TEST(ReadUpTo, StopsAtTheLimitOrTheEndAcrossChunks)
{
    QByteArray big(200 * 1024, 'x');
    big[150 * 1024] = 'y';
    QBuffer buffer(&big);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(io::ReadUpTo(buffer, HugeCap), big);
    buffer.seek(0);
    EXPECT_EQ(io::ReadUpTo(buffer, 150 * 1024 + 1), big.first(150 * 1024 + 1));
}

}  // namespace
