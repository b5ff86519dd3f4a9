/*
 * Gives each test an empty temporary folder as its current directory, with file helpers that
 * resolve names against it. The previous directory is kept so the destructor can return to it
 * before the folder itself is removed.
 */
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

TempProgramFolder::TempProgramFolder()
    : previous_(QDir::currentPath())
{
    // EXPECT rather than ASSERT: a failure marks the test, and the constructor still goes on.
    EXPECT_TRUE(dir_.isValid()) << "no temporary folder";
    EXPECT_TRUE(QDir::setCurrent(dir_.path())) << "cannot enter " << dir_.path().toStdString();
}

TempProgramFolder::~TempProgramFolder()
{
    QDir::setCurrent(previous_);
}

QString TempProgramFolder::Path(const QString& relative) const
{
    // An empty name gives the folder's own path.
    return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

bool TempProgramFolder::WriteFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = Path(relative);
    // The file's absolutePath is its parent folder, so "a/b/c.txt" gets a and a/b made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray TempProgramFolder::ReadFile(const QString& relative) const
{
    QFile file(Path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempProgramFolder::Exists(const QString& relative) const
{
    return QFileInfo::exists(Path(relative));
}

}  // namespace testsupport
