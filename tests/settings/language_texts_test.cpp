// Loading the UI text tables from the built-in language files and the user translation.
#include "settings/embedded_files.h"
#include "settings/language_combo.h"
#include "settings/language_texts.h"

#include "support/temp_program_folder.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

constexpr int Dutch = 5;
constexpr int Hungarian = 11;

// Runs each test in an empty program folder; the tables start empty.
class LanguageTexts : public ::testing::Test {
protected:
    // The text tables are shared globals. They are emptied before and after each test so that no
    // test sees another's texts.
    void SetUp() override
    {
        RegisterEmbeddedFiles();
        ResetLanguageTexts();
    }
    void TearDown() override { ResetLanguageTexts(); }

    void WriteTranslation(const QByteArray& bytes)
    {
        ASSERT_TRUE(folder.WriteFile(TranslationFileName.toString(), bytes));
    }

    testsupport::TempProgramFolder folder;
};

struct GroupCount {
    const char* letter;
    const QStringList* table;
    qsizetype count;
};

// The group letter is the first character of a line. N holds the "NA=" name at element 0. The
// counts add up to 141, the total checked below.
const GroupCount BuiltInGroupCounts[] = {
    {"E", &ErrorTexts, 12}, {"L", &StatusTexts, 3},    {"O", &OptionTexts, 33}, {"A", &AboutTexts, 2},
    {"M", &MenuTexts, 11},  {"T", &TooltipTexts, 29},  {"B", &GenreTexts, 31},  {"N", &RatingTexts, 7},
    {"U", &UpdateTexts, 7}, {"R", &RecordingTexts, 6},
};

TEST_F(LanguageTexts, EveryBuiltInFileFillsAllGroupsAndDecodesCleanly)
{
    for (int language = 0; language < BuiltInLanguageCount; ++language) {
        SCOPED_TRACE(language);
        LoadLanguageTexts(language);
        qsizetype total = 0;
        for (const GroupCount& group : BuiltInGroupCounts) {
            SCOPED_TRACE(group.letter);
            EXPECT_EQ(group.table->size(), group.count);
            total += group.table->size();
            for (const QString& text : *group.table) {
                // A replacement character would show a decoding fault. Line ends must be stripped,
                // and a byte order mark must not stick to the first text.
                EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
                EXPECT_FALSE(text.contains(u'\r') || text.contains(u'\n'));
                EXPECT_FALSE(text.startsWith(QChar::ByteOrderMark));
            }
        }
        EXPECT_EQ(total, 141);
        // The "NA=" line is the language's name as the combo shows it.
        EXPECT_EQ(Txt(RatingTexts, 0), LanguageComboTexts()[language]);
    }
}

TEST_F(LanguageTexts, EnglishTextsLandByPosition)
{
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(Txt(ErrorTexts, 0), "Error: Soundcard couldn't be initialised!");
    EXPECT_EQ(Txt(ErrorTexts, 5), "File not found.");
    EXPECT_EQ(Txt(OptionTexts, 29), "Only one instance of VLM can be running at one time.");
    EXPECT_EQ(Txt(RatingTexts, 2), "Very Bad");  // rating 1 sits at element 2
    EXPECT_EQ(Txt(RatingTexts, 6), "Great");
    EXPECT_EQ(Txt(GenreTexts, 2), "(No Genre)");
    EXPECT_EQ(Txt(TooltipTexts, 28), "Delete Text");
    // The file's last line ends without CR LF.
    EXPECT_EQ(Txt(RecordingTexts, 5), "Connection failed");
}

TEST_F(LanguageTexts, MisspelledHungarianKeyStillLandsByPosition)
{
    LoadLanguageTexts(Hungarian);
    // Only a line's first letter picks its group, so the rest of a misspelled key does not matter.
    EXPECT_EQ(Txt(ErrorTexts, 5), QString::fromUtf8("A fájl nem található."));
}

TEST_F(LanguageTexts, NumbersOutsideTheBuiltInLanguagesFallBackToEnglish)
{
    // CustomTranslationLanguage with no user file counts as outside the built-in languages, just
    // like -1 and 99.
    for (int language : {-1, CustomTranslationLanguage, 99}) {
        SCOPED_TRACE(language);
        LoadLanguageTexts(language);
        EXPECT_EQ(Txt(RatingTexts, 0), "English (English)");
        EXPECT_EQ(ErrorTexts.size(), 12);
    }
}

TEST_F(LanguageTexts, UserSectionOfTheChosenLanguageReplacesTheBuiltInTexts)
{
    // Section 6 matches English, so the user's texts replace whole groups rather than single
    // entries.
    WriteTranslation("_LA=6\r\nNA=Mine\r\nE0=first error\r\nE1=second error\r\n");
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(RatingTexts, QStringList{"Mine"});
    EXPECT_EQ(ErrorTexts, (QStringList{"first error", "second error"}));
    // Groups the file leaves out stay empty, and reading past them is safe.
    EXPECT_TRUE(GenreTexts.isEmpty());
    EXPECT_EQ(Txt(GenreTexts, 2), "");
    EXPECT_EQ(GenreText(3), "");
}

TEST_F(LanguageTexts, HigherSectionMarkerStopsTheScanAndFallsBackToBuiltIn)
{
    // Asking for Dutch (5) stops the scan at "_LA=6", so no user text loads and the built-in Dutch
    // texts are used.
    WriteTranslation("_LA=6\r\nE0=custom\r\n");
    LoadLanguageTexts(Dutch);
    EXPECT_EQ(Txt(RatingTexts, 0), "Dutch (Nederlands)");
    EXPECT_EQ(ErrorTexts.size(), 12);
}

TEST_F(LanguageTexts, LowerSectionsAndLinesBeforeTheFirstMarkerLoadInFileOrder)
{
    // The section 7 line comes after the chosen section and stops the scan. The earlier lines,
    // including those before any marker, are appended in order.
    WriteTranslation("E0=before any marker\n"
                     "_LA=3\nE0=section three\n"
                     "_LA=6\nE0=section six\n"
                     "_LA=7\nE0=section seven\n");
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(ErrorTexts, (QStringList{"before any marker", "section three", "section six"}));
}

TEST_F(LanguageTexts, MarkerLineStartingWithAGroupLetterIsATextLineToo)
{
    // The section number follows the line's first "="; the line also lands in group N.
    WriteTranslation("N_LA= 25 \r\nE0=x\r\n");
    LoadLanguageTexts(CustomTranslationLanguage);
    // The text starts after the first "=", with its blanks kept.
    EXPECT_EQ(RatingTexts, QStringList{" 25 "});
    EXPECT_EQ(ErrorTexts, QStringList{"x"});
}

TEST_F(LanguageTexts, CustomTranslationWithoutItsSectionLoadsEnglish)
{
    // The user file has no section for the custom number, so English built-in texts are used.
    WriteTranslation("_LA=3\r\nE0=three\r\n");
    LoadLanguageTexts(CustomTranslationLanguage);
    EXPECT_EQ(Txt(ErrorTexts, 5), "File not found.");
}

TEST_F(LanguageTexts, CommentAndLowerCaseLinesInTheUserFile)
{
    // A line whose first character is a group letter joins that group even if it is meant as a
    // comment. Lower-case lines, "#" lines and empty lines are skipped.
    WriteTranslation("_LA=6\r\n"
                     "T0=Back\r\n"
                     "This comment starts with T\r\n"  // joins group T as a text line
                     "t1=lower case is no group\r\n"
                     "# a comment\r\n"
                     "\r\n"
                     "T1=Mute\r\n");
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(TooltipTexts, (QStringList{"Back", "This comment starts with T", "Mute"}));
}

TEST_F(LanguageTexts, UserFilesDecodeByTheirByteOrderMark)
{
    // The last line has no CR LF and must still be read.
    const QString text = QString::fromUtf8("_LA=6\r\nNA=Ελληνικα ä\r\nE0=한국어\r\nR0=last line");
    const QStringList expectedRating{QString::fromUtf8("Ελληνικα ä")};
    const QStringList expectedErrors{QString::fromUtf8("한국어")};
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
    };
    for (const Case& c : {Case{"UTF-8", QStringConverter::Utf8}, Case{"UTF-16LE", QStringConverter::Utf16LE},
                          Case{"UTF-16BE", QStringConverter::Utf16BE}}) {
        SCOPED_TRACE(c.name);
        // WriteBom puts the mark first, and the mark decides how the file is decoded.
        QStringEncoder encoder(c.encoding, QStringConverter::Flag::WriteBom);
        WriteTranslation(encoder(text));
        LoadLanguageTexts(EnglishLanguage);
        EXPECT_EQ(RatingTexts, expectedRating);
        EXPECT_EQ(ErrorTexts, expectedErrors);
        EXPECT_EQ(RecordingTexts, QStringList{"last line"});
    }
}

TEST_F(LanguageTexts, UserFileWithoutMarkIsOneBytePerCharacter)
{
    // Without a mark, each byte is read as one character, so the bytes 0xFC and 0xDF become the
    // two letters of the expected text.
    WriteTranslation("_LA=6\r\nE0=Gr\xfc\xdf Gott\r\n");
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(ErrorTexts, QStringList{QString::fromUtf8("Grüß Gott")});
}

TEST_F(LanguageTexts, LineTextRules)
{
    struct Case {
        char letter;
        const char* line;
        const char* appended;  // nullptr: table unchanged
    } cases[] = {
        {'E', "E5=File not found.", "File not found."},
        {'E', "ERR5=A=B", "A=B"},  // the first "=" starts the text
        {'E', "E5=text\r", "text"},
        {'E', "E5=text\rafter the CR", "text"},  // a CR ends the text
        {'E', "E5 without equals\r", "E5 without equals"},
        {'E', "E5=", ""},
        {'E', "e5=lower case", nullptr},
        {'E', "O5=other group", nullptr},
        {'E', " E5=leading blank", nullptr},
        {'E', "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line's text is appended to a copy of the given table only when its first character
        // is the letter. "kept" shows that existing entries stay.
        const QStringList table = AppendLanguageText(QChar(c.letter), QString::fromLatin1(c.line), {"kept"});
        const QStringList expected
            = c.appended ? QStringList{"kept", QString::fromLatin1(c.appended)} : QStringList{"kept"};
        EXPECT_EQ(table, expected);
    }
}

TEST_F(LanguageTexts, LookupsPastATableGiveEmptyText)
{
    LoadLanguageTexts(EnglishLanguage);
    EXPECT_EQ(Txt(ErrorTexts, -1), "");
    // Index 12 is one past the 12 English error texts.
    EXPECT_EQ(Txt(ErrorTexts, 12), "");
    // GenreText(0) and negative numbers both give "(No Genre)", and 25 already gives an empty text
    // even though the table holds 31 entries.
    EXPECT_EQ(GenreText(0), "(No Genre)");
    EXPECT_EQ(GenreText(-3), "(No Genre)");
    EXPECT_EQ(GenreText(1), "50s, 60s & 70s");
    EXPECT_EQ(GenreText(24), "Season");
    EXPECT_EQ(GenreText(25), "");
}

TEST_F(LanguageTexts, ComboRowsAndSelection)
{
    // There are 25 built-in rows. A user file adds a 26th row at index 25. A number with no row
    // selects English (6), and -1 stays unselected.
    struct Case {
        bool userFile;
        int language;
        std::size_t rows;
        int selected;
    } cases[] = {
        {false, 0, 25, 0},   {false, 24, 25, 24}, {false, 25, 25, 6}, {false, 99, 25, 6},
        {false, -1, 25, -1}, {true, 25, 26, 25},  {true, 26, 26, 6},  {true, 9, 26, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " user file " << c.userFile);
        // The folder persists across the loop, so the user file is removed before every case.
        QFile::remove(TranslationFileName.toString());
        if (c.userFile)
            WriteTranslation("");
        const LanguageComboContents combo = LanguageComboRows(c.language);
        ASSERT_EQ(combo.rows.size(), c.rows);
        EXPECT_EQ(combo.selected, c.selected);
        for (std::size_t i = 0; i < combo.rows.size(); ++i)
            EXPECT_EQ(combo.rows[i].icon, int(i));
        EXPECT_EQ(combo.rows[6].text, "English (English)");
        if (c.userFile) {
            EXPECT_EQ(combo.rows.back().text, "Custom Translation");
        }
    }
}

TEST_F(LanguageTexts, LanguageCodeIsTheRowsFirstThreeCharacters)
{
    // The code is simply the first three characters of the row, whatever the script, and an empty
    // row gives an empty code.
    EXPECT_EQ(LanguageCodeOf(LanguageComboTexts()[EnglishLanguage]), "Eng");
    EXPECT_EQ(LanguageCodeOf(LanguageComboTexts()[9]), "Ger");
    EXPECT_EQ(LanguageCodeOf(LanguageComboTexts()[0]), QString::fromUtf8("عرب"));
    EXPECT_EQ(LanguageCodeOf(""), "");
}

}  // namespace
