/*
 * Builds the options language combo's rows: the built-in texts in language-number order, with each
 * row's icon equal to its index, then the custom translation row when the user file exists. It
 * also picks the row to select and takes a row's language code.
 */
#include "settings/language_combo.h"

#include "settings/language_texts.h"

namespace {

constexpr qsizetype LanguageCodeLength = 3;

}  // namespace

const QStringList& LanguageComboTexts()
{
    static const QStringList texts = {
        QStringLiteral("عربي (Arabic)"),          QStringLiteral("Bulgarian (Български)"),
        QStringLiteral("Catalan (Catalan)"),      QStringLiteral("Czech (Čech)"),
        QStringLiteral("Danish (Dansk)"),         QStringLiteral("Dutch (Nederlands)"),
        QStringLiteral("English (English)"),      QStringLiteral("Finnish (Suomi)"),
        QStringLiteral("French (Français)"),      QStringLiteral("German (Deutsch)"),
        QStringLiteral("Greek (Ελληνικα)"),       QStringLiteral("Hungarian (Magyar)"),
        QStringLiteral("Italian (Italiano)"),     QStringLiteral("Korean (한국어)"),
        QStringLiteral("Lithuanian (Lietuvių)"),  QStringLiteral("Norwegian (Norsk)"),
        QStringLiteral("Polish (Polski)"),        QStringLiteral("Romanian (Română)"),
        QStringLiteral("Russian (Pусский)"),      QStringLiteral("Serbian (Српски)"),
        QStringLiteral("Slovak (Slovenský)"),     QStringLiteral("Spanish (Castellano)"),
        QStringLiteral("Swedish (Svenska)"),      QStringLiteral("Turkish (Türkçe)"),
        QStringLiteral("Ukrainian (Українська)"),
    };
    return texts;
}

LanguageComboContents LanguageComboRows(int language)
{
    LanguageComboContents combo;
    const QStringList& texts = LanguageComboTexts();
    for (int i = 0; i < texts.size(); ++i)
        combo.rows.push_back({texts[i], i});
    // The custom row's icon is CustomTranslationLanguage (25), the row right after the 25 built-in
    // ones.
    if (TranslationFileExists())
        combo.rows.push_back({CustomTranslationText.toString(), CustomTranslationLanguage});

    // Example: language 25 without the user file finds only 25 rows, so row 6 (English) is
    // selected; with the file present, the custom row is selected.
    if (language < 0)
        combo.selected = -1;
    else if (language < int(combo.rows.size()))
        combo.selected = language;
    else
        combo.selected = EnglishLanguage;
    return combo;
}

QString LanguageCodeOf(const QString& rowText)
{
    // left() gives the whole text when it is shorter than three characters, so "German (Deutsch)"
    // gives "Ger".
    return rowText.left(LanguageCodeLength);
}
