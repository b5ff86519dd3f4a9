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
    EXPECT_TRUE(QFileInfo(file.WrittenPath()).fileName().startsWith(".part|"));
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

// Only the program's own temporary names go: no station file can have one (a station's
// name ends with ".vlm" and never holds a "|"), so a station named like one stays.
TEST_F(AtomicFileTest, TheCleanUpsTakeOnlyTheLeftTemporaryFiles)
{
    for (const char* name :
         {".part|a1B2c3D4", ".part|zzzzzzzz", ".part-abcd.vlm", ".part-a1B2c3D4", "a.vlm", "a.vlm.part", ".part|short",
          ".part|a1B2c3D4x", ".part|abcd.vlm", "x.db.part", "x.db", ".db.part", "y.dbx.part"}) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    io::RemoveShortParts(dir.path());
    EXPECT_EQ(Entries(),
              (QStringList{".db.part", ".part-a1B2c3D4", ".part-abcd.vlm", ".part|a1B2c3D4x", ".part|abcd.vlm",
                           ".part|short", "a.vlm", "a.vlm.part", "x.db", "x.db.part", "y.dbx.part"}));
    io::RemoveSuffixedParts(dir.path(), u".db");
    EXPECT_EQ(Entries(),
              (QStringList{".db.part", ".part-a1B2c3D4", ".part-abcd.vlm", ".part|a1B2c3D4x", ".part|abcd.vlm",
                           ".part|short", "a.vlm", "a.vlm.part", "x.db", "y.dbx.part"}));
}

// A batch: finished files wait under their temporary names, unseen under their own,
// until they are renamed; one abandoned in between leaves nothing.
TEST_F(AtomicFileTest, FinishedFilesTakeTheirNamesOnlyWhenRenamed)
{
    io::AtomicFile first, second;
    ASSERT_TRUE(first.Open(Path("one.vlm"), io::PartName::Short));
    ASSERT_TRUE(second.Open(Path("two.vlm"), io::PartName::Short));
    ASSERT_TRUE(first.Write("one") && second.Write("two"));
    ASSERT_TRUE(first.Finish() && second.Finish());
    const QStringList waiting = Entries();
    ASSERT_EQ(waiting.size(), 2);
    for (const QString& name : waiting)
        EXPECT_TRUE(name.startsWith(".part|")) << name.toStdString();
    EXPECT_TRUE(io::SyncFolder(dir.path()));
    EXPECT_TRUE(first.Rename());
    second.Abandon();
    EXPECT_FALSE(second.Rename());
    EXPECT_EQ(Entries(), QStringList{"one.vlm"});
    EXPECT_EQ(ReadAll(Path("one.vlm")), "one");
    EXPECT_TRUE(io::FlushFolder(dir.path()));
    EXPECT_FALSE(io::FlushFolder(Path("no such folder")));
    EXPECT_TRUE(io::RemoveDurably(Path("one.vlm")));
    EXPECT_TRUE(io::RemoveDurably(Path("one.vlm"))) << "a file that is not there is gone";
    EXPECT_EQ(Entries(), QStringList{});
}

}  // namespace
