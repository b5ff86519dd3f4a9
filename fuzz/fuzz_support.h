#pragma once
// What the fuzz targets share: the input as bytes or pieces, a scratch program folder,
// and station-file archives written from pieces of the input.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The input as bytes (a copy, so that readers may keep it).
QByteArray Bytes(const uint8_t* data, size_t size);
// The input cut at NUL bytes into at most `parts` pieces; the last keeps the rest.
QList<QByteArray> Pieces(const uint8_t* data, size_t size, int parts);
// Makes a fresh temporary folder the current directory, once per process: the
// program folder of the code under test. Removed at exit.
void EnterScratchFolder();
// Writes a zip archive with these entries at path (relative to the current folder);
// false when it cannot be written.
bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
// Writes the whole file; false when it cannot be written.
bool WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace fuzz
