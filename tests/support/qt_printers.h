#pragma once
// Failed comparisons of Qt texts print the text itself rather than the bytes of each
// character. GoogleTest finds these through the argument's namespace (the global one
// for QString), and only where they are declared: every program built on the test
// support has this header built in ahead of its own (tests/CMakeLists.txt).
#include <QString>
#include <QStringList>

#include <iosfwd>

// As a std::string of the UTF-8 text prints: quoted, with escapes.
void PrintTo(const QString& text, std::ostream* out);
// { "first", "second" }
void PrintTo(const QStringList& texts, std::ostream* out);
