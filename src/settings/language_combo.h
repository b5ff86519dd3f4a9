#pragma once
// What the options page's language combo holds: the 25 built-in languages in number
// order, then "Custom Translation" when the user translation file is there. Each row's
// icon is its cell of the flag strip "lang_flags.png" (cell = row number).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

inline constexpr QStringView CustomTranslationText = u"Custom Translation";

struct LanguageComboRow {
    QString text;
    int icon = 0;
};

struct LanguageComboContents {
    std::vector<LanguageComboRow> rows;
    int selected = -1;  // -1: no row selected
};

// The combo texts of the built-in languages, by language number.
const QStringList& LanguageComboTexts();

// The rows for the combo and the row to select for language n: row n when there is
// such a row, no row for a negative n, otherwise row 6 (English).
LanguageComboContents LanguageComboRows(int language);

// The language code of a combo row: its first three characters ("Eng", "Ger").
QString LanguageCodeOf(const QString& rowText);
