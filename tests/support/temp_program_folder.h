#pragma once
// A fresh, empty program folder for one test: the constructor makes a temporary
// folder and makes it the current directory (the program folder is the current
// directory); the destructor goes back and removes the folder with all in it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // Absolute path of the folder, or of a file inside it.
    QString Path(const QString& relative = QString()) const;

    // Whole-file helpers for fixtures (relative to the folder). WriteFile creates
    // missing parent folders.
    bool WriteFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& relative) const;
    bool Exists(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace testsupport
