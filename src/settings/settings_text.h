#pragma once
// Small text rules shared by the program's text files.
#include <QStringView>

// The text without the characters of code below 33 at either end.
QStringView TrimLowCodes(QStringView text);
