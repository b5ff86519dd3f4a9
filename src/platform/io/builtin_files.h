#pragma once
// The registry of files the program carries inside itself. Each entry is a name such
// as "./data/vlm_lang6.txt" and read-only bytes that live for the whole run; every
// loader reads through ReadFileOrBuiltIn, so a built-in name opens like a file.
// Entries are registered at start-up, before any reader runs; after that the registry
// is only read (the lock keeps a late registration safe all the same).
#include <QByteArray>
#include <QString>
#include <optional>

namespace io {

// The folder prefix of built-in names: such a path never falls back to the disk.
inline constexpr QStringView BuiltInFolder = u"./data/";

// Adds an entry; when the name is already registered the first entry stays.
void RegisterBuiltInFile(const QString& name, const uchar* bytes, qsizetype size);

// The bytes of a registered file by its exact, case-sensitive name, without a copy
// (the array refers to the program's own bytes); nothing when the name is unknown.
std::optional<QByteArray> OpenBuiltInFile(const QString& name);

// Disk files larger than this are not read whole unless the caller allows more.
inline constexpr qint64 DefaultReadCap = 64 * 1024 * 1024;

// A registered name gives its bytes; any other path beginning with "./data/" gives
// nothing; every other path reads the regular disk file whole, nothing when it cannot
// be read or is larger than cap bytes.
std::optional<QByteArray> ReadFileOrBuiltIn(const QString& path, qint64 cap = DefaultReadCap);

}  // namespace io
