/*
 * Checks which encoder format rows are offered with and without the mp3 library, which row a
 * stored format selects and which format results, the quality row texts, and the test for the
 * library file. The format table is parameterised, and each case is named after whether mp3 is
 * offered and after the stored text.
 */
#include "shell/encoder_rows.h"
#include "support/case_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// mp3 says whether the library is present, stored is the saved format text, rows are the expected
// row texts in order, selected is the expected row index, and format is the resulting format.
struct FormatCase {
    bool mp3;
    const char* stored;
    std::vector<const char*> rows;
    int selected;
    const char* format;
};

class EncoderFormatTable : public ::testing::TestWithParam<FormatCase> { };

TEST_P(EncoderFormatTable, OffersAndSelectsTheFormats)
{
    const FormatCase& c = GetParam();
    const EncoderFormatChoice choice = ChooseEncoderFormatRows(c.mp3, c.stored);
    ASSERT_EQ(choice.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(choice.rows[i].text, c.rows[i]);
    EXPECT_EQ(choice.selected, c.selected) << c.stored;
    EXPECT_EQ(choice.format, c.format);
}

// Matching ignores case, as with "WAV" and "OGG". With mp3, "flac" selects no row but is kept.
// Without mp3, a stored "mp3" falls back to the ogg row and format, while "flac" selects row 0 yet
// keeps "flac" as the format.
INSTANTIATE_TEST_SUITE_P(Formats, EncoderFormatTable,
                         ::testing::Values(FormatCase{true, "mp3", {"mp3", "ogg", "wav"}, 0, "mp3"},
                                           FormatCase{true, "ogg", {"mp3", "ogg", "wav"}, 1, "ogg"},
                                           FormatCase{true, "WAV", {"mp3", "ogg", "wav"}, 2, "wav"},
                                           FormatCase{true, "flac", {"mp3", "ogg", "wav"}, -1, "flac"},
                                           FormatCase{false, "mp3", {"ogg", "wav"}, 0, "ogg"},
                                           FormatCase{false, "OGG", {"ogg", "wav"}, 0, "ogg"},
                                           FormatCase{false, "wav", {"ogg", "wav"}, 1, "wav"},
                                           FormatCase{false, "flac", {"ogg", "wav"}, 0, "flac"}),
                         [](const auto& testCase) {
                             // The name joins the mp3 flag with the stored text, for example
                             // "with_mp3_WAV".
                             return testsupport::CaseName(std::string(testCase.param.mp3 ? "with_mp3_" : "without_mp3_")
                                                          + testCase.param.stored);
                         });

TEST(EncoderRows, EachFormatRowCarriesItsOwnIcon)
{
    const EncoderFormatChoice without = ChooseEncoderFormatRows(false, "ogg");
    EXPECT_EQ(without.rows[0].icon, OggFormatIcon);
    EXPECT_EQ(without.rows[1].icon, WavFormatIcon);
    EXPECT_EQ(ChooseEncoderFormatRows(true, "ogg").rows[0].icon, Mp3FormatIcon);
}

TEST(EncoderRows, QualityRowsAreTheTenRatesAndTheStationsOwn)
{
    const QStringList rows = EncoderQualityRowTexts();
    // Ten rate rows, with the numbers right-aligned to four characters, are followed by one " ~~
    // kb" row.
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], "  64 kb");
    EXPECT_EQ(rows[3], " 112 kb");
    EXPECT_EQ(rows[9], " 320 kb");
    EXPECT_EQ(rows[10], " ~~ kb");
}

TEST(EncoderRows, OnlyAFileNamedLikeTheLibraryOffersMp3)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(Mp3LibraryPresent(folder.path()), 0);
    QDir(folder.path()).mkdir(Mp3LibraryFileName);
    // Only a plain file of that name counts, and a folder that does not exist gives 0.
    EXPECT_EQ(Mp3LibraryPresent(folder.path()), 0) << "a folder of that name is no library";
    QDir(folder.path()).rmdir(Mp3LibraryFileName);
    QFile library(QDir(folder.path()).filePath(Mp3LibraryFileName));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    EXPECT_EQ(Mp3LibraryPresent(folder.path()), 1);
    EXPECT_EQ(Mp3LibraryPresent(folder.path() + "/nowhere"), 0);
}

}  // namespace
