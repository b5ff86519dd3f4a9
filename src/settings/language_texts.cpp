/*
 * Fills the ten text tables from a language file: each line goes to the table chosen by its first
 * letter, and its text after the first "=" is appended in file order. The user translation file is
 * tried first, section by section. When that file has no section for the language, the tables are
 * emptied again and the built-in file is read instead.
 */
#include "settings/language_texts.h"

#include "platform/io/builtin_files.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"
#include "ui/genres.h"

#include <QFileInfo>
#include <array>

QStringList ErrorTexts;
QStringList StatusTexts;
QStringList OptionTexts;
QStringList AboutTexts;
QStringList MenuTexts;
QStringList RatingTexts;
QStringList UpdateTexts;
QStringList RecordingTexts;
QStringList TooltipTexts;
QStringList GenreTexts;

namespace {

struct TextGroup {
    char16_t letter;
    QStringList* table;
};

// A line whose first character matches none of these letters, including an empty line, is dropped.
const std::array<TextGroup, 10> TextGroups = {{
    {u'E', &ErrorTexts},
    {u'L', &StatusTexts},
    {u'O', &OptionTexts},
    {u'A', &AboutTexts},
    {u'M', &MenuTexts},
    {u'N', &RatingTexts},
    {u'U', &UpdateTexts},
    {u'R', &RecordingTexts},
    {u'T', &TooltipTexts},
    {u'B', &GenreTexts},
}};

// A line holding this starts a section of the user file; the number after the line's
// first "=" is the section's language.
constexpr QStringView SectionMarker = u"_LA=";

QStringList* TableOfLine(QStringView line)
{
    if (line.isEmpty())
        return nullptr;
    for (const TextGroup& group : TextGroups)
        if (line.front() == group.letter)
            return group.table;
    return nullptr;
}

void AppendToItsTable(const QString& line)
{
    if (QStringList* table = TableOfLine(line))
        *table = AppendLanguageText(line.front(), line, std::move(*table));
}

// A file that neither exists nor is built in reads as one empty line, which no table takes.
QStringList LinesOf(const QString& path)
{
    // Decoded whole before the split, so UTF-16 text splits at its own line feeds.
    return io::DecodeText(io::ReadFileOrBuiltIn(path).value_or(QByteArray())).split(u'\n');
}

// Loads the user file's lines up to the first section marked above the language;
// true when a section marked with the language was met.
bool LoadUserSections(int language)
{
    bool matched = false;
    for (const QString& line : LinesOf(TranslationFileName.toString())) {
        if (line.contains(SectionMarker)) {
            // Lines of every section up to the first one numbered above the language are loaded.
            // With markers 0, 1, 2, 3 and language 2, every line before marker 3 loads and matched
            // is true; with markers 0, 1, 3, reading stops at 3 and matched stays false.
            const int section = io::ReadLeadingInt(QStringView(line).mid(line.indexOf(u'=') + 1));
            if (section > language)
                break;
            if (section == language)
                matched = true;
        }
        AppendToItsTable(line);
    }
    return matched;
}

}  // namespace

QString Txt(const QStringList& table, qsizetype index)
{
    return index >= 0 && index < table.size() ? table[index] : QString();
}

QString GenreText(int genre)
{
    return genre > 0 ? Txt(GenreTexts, GenreElement(genre)) : Txt(GenreTexts, NoGenreElement);
}

void ResetLanguageTexts()
{
    for (const TextGroup& group : TextGroups)
        group.table->clear();
}

QStringList AppendLanguageText(QChar groupLetter, const QString& line, QStringList table)
{
    if (line.isEmpty() || line.front() != groupLetter)
        return table;
    QStringView text(line);
    // Example: "E3=Cannot connect\r" gives "Cannot connect"; the CR is cut before the "=" is
    // looked for.
    if (const qsizetype cr = text.indexOf(u'\r'); cr >= 0)
        text = text.left(cr);
    if (const qsizetype equals = text.indexOf(u'='); equals >= 0)
        text = text.mid(equals + 1);
    table.append(text.toString());
    return table;
}

QString BuiltInLanguageFileName(int language)
{
    if (language < 0 || language >= BuiltInLanguageCount)
        language = EnglishLanguage;
    return io::BuiltInFolder.toString() + QStringLiteral("vlm_lang%1.txt").arg(language);
}

bool TranslationFileExists()
{
    return QFileInfo(TranslationFileName.toString()).isFile();
}

void LoadLanguageTexts(int language)
{
    ResetLanguageTexts();
    if (TranslationFileExists() && LoadUserSections(language))
        return;
    // Needed because a user file without the language's section may already have partly filled the
    // tables.
    ResetLanguageTexts();
    for (const QString& line : LinesOf(BuiltInLanguageFileName(language)))
        AppendToItsTable(line);
}
