#include "platform/io/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Entries() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

// A name of 255 bytes leaves no room for "<name>.part"; a short temporary name of its
// own does, and the written bytes can be read back there before the commit.
TEST_F(AtomicFileTest, AShortTemporaryNameWritesTheLongestNames)
{
    const QString longest = QString(251, u'n') + ".vlm";
    EXPECT_FALSE(io::WriteFileAtomically(Path(longest), "x"));
    EXPECT_EQ(Entries(), QStringList{});

    io::AtomicFile file;
    ASSERT_TRUE(file.Open(Path(longest), io::PartName::Short));
    ASSERT_TRUE(file.Write("station"));
    EXPECT_EQ(ReadAll(file.WrittenPath()), "station");
    EXPECT_TRUE(QFileInfo(file.WrittenPath()).fileName().startsWith(".part-"));
    ASSERT_TRUE(file.Commit(io::Durability::Unsynced));
    EXPECT_EQ(Entries(), QStringList{longest});
    EXPECT_EQ(ReadAll(Path(longest)), "station");

    ASSERT_TRUE(file.Open(Path(longest), io::PartName::Short));
    ASSERT_TRUE(file.Write("cut off"));
    file.Abandon();
    EXPECT_EQ(Entries(), QStringList{longest});
    EXPECT_EQ(ReadAll(Path(longest)), "station");
    EXPECT_TRUE(io::SyncFolder(dir.path()));
    EXPECT_FALSE(io::SyncFolder(Path("no such folder")));
}

TEST_F(AtomicFileTest, RemoveShortPartsTakesOnlyTheLeftTemporaryFiles)
{
    for (const char* name :
         {".part-a1B2c3D4", ".part-zzzzzzzz", "a.vlm", "a.vlm.part", ".part-short", ".part-a1B2c3D4x"}) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    io::RemoveShortParts(dir.path());
    EXPECT_EQ(Entries(), (QStringList{".part-a1B2c3D4x", ".part-short", "a.vlm", "a.vlm.part"}));
}

}  // namespace
