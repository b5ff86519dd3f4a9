#pragma once
// Deleting the station of the selected list row, with its rating file, after asking.
#include <QString>

void DeleteSelectedStation();

// A byte size as the delete question shows it: one "." before the last three digits
// when there are more than three (1234567 gives "1234.567").
QString SizeText(qint64 bytes);
