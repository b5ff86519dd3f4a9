#pragma once
// The rows of the credits page, made on its first showing.
#include <QString>

enum CreditsRowKind {
    CreditsNameRow = 0,     // 260 wide, the normal font
    CreditsHeadingRow = 1,  // 193 wide, bold
};

// The number of rows made so far; 0 until the first showing.
extern int CreditsRowCount;

// One row in CreditsClient at x 0, y 16 x row + 2, in the next free label slot.
int AddCreditsRow(const QString& text, int kind, int row);
// Makes every row and the maker's logo on the first call; later calls do nothing.
int BuildCreditsPage();
