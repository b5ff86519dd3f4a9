#pragma once
// The ten UI text tables, one per key group of the language files, and their loading.
// Element i of a table is the (i+1)-th line of its group in the loaded file (the key
// numbers written in a file are not read). A user translation may hold fewer lines than
// the built-in files, so read the tables through Txt, which gives "" past the end.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

inline constexpr int BuiltInLanguageCount = 25;
inline constexpr int EnglishLanguage = 6;
// The combo row that stands for the user translation file.
inline constexpr int CustomTranslationLanguage = 25;
// The user translation file, in the program folder (the current directory).
inline constexpr QStringView TranslationFileName = u"vlm_translations.txt";

extern QStringList ErrorTexts;      // E: error messages
extern QStringList StatusTexts;     // L: status texts
extern QStringList OptionTexts;     // O: option labels, proxy texts, messages
extern QStringList AboutTexts;      // A: about page texts
extern QStringList MenuTexts;       // M: menu texts
extern QStringList RatingTexts;     // N: element 0 the "NA=" line (language name), rating k at k + 1
extern QStringList UpdateTexts;     // U: station update page texts
extern QStringList RecordingTexts;  // R: recording texts
extern QStringList TooltipTexts;    // T: tooltips and a few titles
extern QStringList GenreTexts;      // B: logo and filter entries 0..6, genres at k + 6

// Element index of a table, or "" when the table has no such element.
QString Txt(const QStringList& table, qsizetype index);

// How a station's genre is shown: genre k > 0 is GenreTexts element k + 6 ("" past the
// table's end), genre 0 (or below) element 2, "(No Genre)".
QString GenreText(int genre);

// Empties all ten tables.
void ResetLanguageTexts();

// The table grown by the line's text when the line starts with the group letter,
// otherwise the table unchanged. The text is what follows the first "=" (the whole line
// when there is none), ended by the line's first CR.
QStringList AppendLanguageText(QChar groupLetter, const QString& line, QStringList table);

// Fills the tables for language 0..24, or 25 for the user translation: the user file's
// sections up to and including the one marked with this number when it has such a
// marker, otherwise the built-in file of the language (English outside 0..24).
void LoadLanguageTexts(int language);

// The registered name of a built-in language file, "./data/vlm_lang" + number + ".txt";
// a number outside 0..24 names the English file.
QString BuiltInLanguageFileName(int language);

// Whether the user translation file is there.
bool TranslationFileExists();
