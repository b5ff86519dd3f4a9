#pragma once
// Reading a folder's entries straight from the directory, without a file-information
// lookup per entry: the index check at every start lists the whole stations/ folder,
// and QDir's listing costs several times the rest of that check.
#include <QByteArrayView>
#include <QString>

#include <functional>

// Calls `visit` with the name of each entry (of any kind) except "." and "..", in the
// directory's own order, as the bytes the file system holds. Nothing for a folder that
// cannot be read.
void VisitFolder(const QString& folder, const std::function<void(QByteArrayView name)>& visit);
