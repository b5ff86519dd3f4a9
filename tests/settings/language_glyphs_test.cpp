// Every character of every built-in language has a glyph in the program's font or in a
// font that the toolkit falls back to, so no language shows empty boxes.
#include "platform/gui/application.h"
#include "settings/embedded_files.h"
#include "settings/language_combo.h"
#include "settings/language_texts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRawFont>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// For each language, all of these tables are joined into one text to be checked.
const QStringList* const Tables[] = {&ErrorTexts,  &StatusTexts, &OptionTexts,    &AboutTexts,   &MenuTexts,
                                     &RatingTexts, &UpdateTexts, &RecordingTexts, &TooltipTexts, &GenreTexts};

std::set<char32_t> CharactersOf(const QString& text)
{
    std::set<char32_t> characters;
    // toUcs4 joins surrogate pairs, so characters outside the Basic Multilingual Plane are checked
    // as single code points. The set counts each character once.
    for (const char32_t c : text.toUcs4())
        characters.insert(c);
    return characters;
}

// The program's own font first, then every installed family.
std::vector<QRawFont> ProgramFontAndFallbacks()
{
    // The program's look must be applied before QApplication::font() is read, so that the first
    // font is the program's own. The test checks that it is DejaVu Sans.
    gui::ApplyToolkitLook();
    std::vector<QRawFont> fonts{QRawFont::fromFont(QApplication::font())};
    for (const QString& family : QFontDatabase::families())
        fonts.push_back(QRawFont::fromFont(QFont(family)));
    return fonts;
}

bool HasGlyph(const std::vector<QRawFont>& fonts, char32_t c)
{
    // A family may fail to load as a raw font, so invalid fonts are skipped rather than asked
    // about characters.
    for (const QRawFont& font : fonts)
        if (font.isValid() && font.supportsCharacter(c))
            return true;
    return false;
}

TEST(LanguageGlyphs, EveryCharacterOfEveryLanguageHasAGlyph)
{
    const std::vector<QRawFont> fonts = ProgramFontAndFallbacks();
    ASSERT_EQ(fonts.front().familyName(), "DejaVu Sans");
    RegisterEmbeddedFiles();
    for (int language = 0; language < BuiltInLanguageCount; ++language) {
        LoadLanguageTexts(language);
        // The language's own combo text is checked too. value() gives an empty text if there is no
        // such row.
        QString all = LanguageComboTexts().value(language);
        for (const QStringList* table : Tables)
            all += table->join(QString());
        QString missing;
        // The characters that no font covers are collected so that the failure message names them.
        for (const char32_t c : CharactersOf(all))
            if (!HasGlyph(fonts, c))
                missing += QString::fromUcs4(&c, 1);
        EXPECT_TRUE(missing.isEmpty()) << "language " << language << ": " << missing.toStdString();
    }
    // The global tables are emptied so that later tests start from nothing.
    ResetLanguageTexts();
}

}  // namespace
