// Case mapping, the record collections, the growable stream and the index line format.
#include "library/dyn_ram_stream.h"
#include "library/index_format.h"
#include "library/simple_case.h"
#include "library/station_delete.h"
#include "library/station_file.h"
#include "library/station_record.h"

#include <gtest/gtest.h>

namespace {

// Each test that uses this fixture starts with no records. TearDown runs the same clearing, so
// records added here do not carry over into a later test in the same binary.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StationRecordArray.clear();
        trecord::Clear();
    }
    void TearDown() override { SetUp(); }
};

// Gives the file names in StationRecordMap's own iteration order. The ordering tests compare this
// list against the expected key order.
QStringList MapFiles()
{
    QStringList files;
    for (const auto& [key, record] : StationRecordMap)
        files << record->filename;
    return files;
}

// A simple mapping turns each code point into exactly one code point, so the length never changes.
// The last check uses a letter outside the BMP, which is stored as a surrogate pair and must map
// to another pair.
TEST(SimpleCase, MapsEachCodePointWithoutChangingLength)
{
    EXPECT_EQ(SimpleUpper(u"straße.vlm"), u"STRAßE.VLM");  // the full mapping would give "SS"
    EXPECT_EQ(SimpleLower(u"ÄÖÜ Rock"), u"äöü rock");
    EXPECT_EQ(SimpleUpper(QString::fromUcs4(U"\U00010428")), QString::fromUcs4(U"\U00010400"));
}

TEST(SimpleCase, LettersWhoseSimpleMappingQtLeavesOutAreMapped)
{
    struct Case {
        char32_t from;
        char32_t lower;
        char32_t upper;
    };
    // Each row gives the expected single code point for lowering and for upper-casing. For 0x0130,
    // lowering gives a plain 'i', while upper-casing leaves it as it is. The Greek rows upper-case
    // to the matching letter eight code points higher.
    const Case cases[] = {
        {0x0130, U'i', 0x0130},    // İ
        {0x1F80, 0x1F80, 0x1F88},  // ᾀ
        {0x1F97, 0x1F97, 0x1F9F},  // ᾗ
        {0x1FA7, 0x1FA7, 0x1FAF},  // ᾧ
        {0x1FB3, 0x1FB3, 0x1FBC},  // ᾳ
        {0x1FC3, 0x1FC3, 0x1FCC},  // ῃ
        {0x1FF3, 0x1FF3, 0x1FFC},  // ῳ
        {0x1F88, 0x1F80, 0x1F88},  // ᾈ keeps Qt's own mapping
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUcs4(&c.from, 1);
        EXPECT_EQ(SimpleLower(text), QString::fromUcs4(&c.lower, 1)) << std::hex << unsigned(c.from);
        EXPECT_EQ(SimpleUpper(text), QString::fromUcs4(&c.upper, 1)) << std::hex << unsigned(c.from);
    }
    // Lowering İ gives one 'i', so "istanbul" lines up with the text code unit for code unit.
    EXPECT_TRUE(ContainsLowered(u"\u0130STANBUL FM", u"istanbul"));
}

TEST(SimpleCase, ContainsLoweredFindsNeedleInAnyLetterCase)
{
    struct Case {
        const char16_t* text;
        const char16_t* needle;
        bool found;
    };
    // The edge rows show the rules. An empty needle is always found. Nothing is found in empty
    // text. A needle longer than the text is never found. A surrogate pair matches in either case.
    const Case cases[] = {
        {u"Radio ROCK", u"ro", true},
        {u"Radio ROCK", u"dior", false},
        {u"ÄRA", u"är", true},
        {u"abc", u"", true},
        {u"", u"a", false},
        {u"ab", u"abc", false},
        {u"x\U00010400y", u"\U00010428y", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsLowered(c.text, c.needle), c.found) << QString::fromUtf16(c.text).toStdString();
}

// Keys ignore letter case. The second Add returns nullptr and adds nothing to the array either,
// and a lookup in any case finds the first record.
TEST_F(RecordsTest, FirstRecordOfAFileNameWinsWhateverItsLetterCase)
{
    ASSERT_TRUE(trecord::Add("One", "Rock.vlm", 1, 2, 0));
    EXPECT_EQ(trecord::Add("Two", "ROCK.vlm", 3, 4, 1), nullptr);
    ASSERT_EQ(StationRecordMap.size(), 1u);
    EXPECT_EQ(StationRecordArray.size(), 1u);
    EXPECT_EQ(FindStationRecord(u"rock.VLM")->name, "One");
}

TEST_F(RecordsTest, MapOrderIsTheCodeUnitOrderOfUpperCasedNames)
{
    // Each record's name is its file name. The accented name is passed as UTF-8 bytes and decoded
    // with fromUtf8.
    for (const char* file : {"zed.vlm", "a_b.vlm", "ab.vlm", "\xc3\x89t\xc3\xa9.vlm", "Abc.vlm"})
        trecord::Add(file, QString::fromUtf8(file), 0, 0, 0);
    // "AB." < "ABC" < "A_B" ('.' 0x2E < 'C' 0x43 < '_' 0x5F), "É" (0xC9) after "Z".
    EXPECT_EQ(MapFiles(), (QStringList{"ab.vlm", "Abc.vlm", "a_b.vlm", "zed.vlm", "Été.vlm"}));
    EXPECT_EQ(StationRecordArray.front()->filename, "zed.vlm");  // the array keeps the order of adding
}

// Walks RecordsInMapOrder instead of the map. Equality with the map's order shows that the ordered
// array is kept in step with the map.
QStringList ArrayFiles()
{
    QStringList files;
    for (const trecord* record : RecordsInMapOrder())
        files << record->filename;
    return files;
}

// The array the list's filters walk follows every change of the map.
TEST_F(RecordsTest, RecordsInMapOrderFollowEveryChangeOfTheMap)
{
    trecord::Add("Zed", "zed.vlm", 0, 0, 0);
    trecord::Add("Alpha", "alpha.vlm", 0, 0, 0);
    EXPECT_EQ(ArrayFiles(), (QStringList{"alpha.vlm", "zed.vlm"}));
    trecord::Add("Mid", "mid.vlm", 0, 0, 0);
    EXPECT_EQ(ArrayFiles(), (QStringList{"alpha.vlm", "mid.vlm", "zed.vlm"}));
    // The removal finds the record even though the key is given in another letter case.
    RemoveStationRecord(u"MID.vlm");
    trecord::Add("Beta", "beta.vlm", 0, 0, 0);  // the same size as before, other records
    EXPECT_EQ(ArrayFiles(), (QStringList{"alpha.vlm", "beta.vlm", "zed.vlm"}));
    // Collections built apart with AddRecordTo stay invisible until TakeStationCollections. After
    // that, they replace the library's records as a whole, so alpha, beta and zed are gone.
    StationCollections other;
    StationRecordBlock block(1);
    AddRecordTo(other, block, "Other", "other.vlm", 0, 0, 0);
    EXPECT_EQ(ArrayFiles().size(), 3);  // collections apart are not the library's
    TakeStationCollections(std::move(other));
    EXPECT_EQ(ArrayFiles(), QStringList{"other.vlm"});
    trecord::Clear();
    EXPECT_TRUE(RecordsInMapOrder().empty());
}

TEST_F(RecordsTest, RecordsFromOneBlockAreFiledAsSingleOnesAndOutliveTheCollections)
{
    trecord::Add("Replaced", "replaced.vlm", 0, 0, 0);
    // The handles are declared outside the block, so they outlive the collections made inside it.
    StationRecord first;
    StationRecord second;
    {
        StationCollections made;
        // The block holds two records. Zed takes one slot. The refused duplicate takes none, Alpha
        // takes the second slot, and More finds no slot left.
        StationRecordBlock block{2};
        first = AddRecordTo(made, block, "Zed", "zed.vlm", 30, 2, 1);
        EXPECT_EQ(AddRecordTo(made, block, "Again", "ZED.vlm", 0, 0, 0), nullptr);  // the first of a name wins
        second = AddRecordTo(made, block, "Alpha", "alpha.vlm", 3, 0, 0);
        EXPECT_EQ(AddRecordTo(made, block, "More", "more.vlm", 0, 0, 0), nullptr);  // used up: nothing filed
        EXPECT_EQ(MapFiles(), QStringList{"replaced.vlm"});  // the library's own are untouched until taken
        TakeStationCollections(std::move(made));
    }
    ASSERT_TRUE(first && second);
    EXPECT_EQ(MapFiles(), (QStringList{"alpha.vlm", "zed.vlm"}));
    ASSERT_EQ(StationRecordArray.size(), 2u);
    EXPECT_EQ(StationRecordArray[0], first);
    // Genre 30 is past the top of the range, so it becomes 0.
    EXPECT_EQ(first->genre, 0);  // clamped as every record is
    EXPECT_EQ(first->fav, 1);
    RemoveStationRecord(u"zed.vlm");
    EXPECT_EQ(MapFiles(), QStringList{"alpha.vlm"});
    StationRecordArray.clear();
    trecord::Clear();
    // Held records keep their block: nothing read here has been freed.
    EXPECT_EQ(first->name, "Zed");
    EXPECT_EQ(second->filename, "alpha.vlm");
}

// Genre accepts 0 to 24 and rating 0 to 5, and anything higher becomes 0. A favourite value above
// 1 becomes 1 rather than 0.
TEST_F(RecordsTest, OutOfRangeValuesAreClampedBeforeTheyIndexTables)
{
    const StationRecord r = trecord::Add("x", "x.vlm", 25, 6, 2);
    EXPECT_EQ(r->genre, 0);
    EXPECT_EQ(r->rating, 0);
    EXPECT_EQ(r->fav, 1);
    const StationRecord ok = trecord::Add("y", "y.vlm", 24, 5, 1);
    EXPECT_EQ(ok->genre, 24);
    EXPECT_EQ(ok->rating, 5);
}

// Length is counted in UTF-8 bytes, capped at 255. For example, 127 copies of é take 254 bytes,
// plus one ASCII byte makes 255, which passes. The names empty, "." and ".." are refused, while
// other runs of dots pass. Separators, the bar, and C0, DEL and C1 control characters are also
// refused.
TEST(StationFileNames, PlainNamesStayInsideTheirFolderAndFitALinuxName)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");  // 4 bytes in UTF-8
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {"rock.vlm", true},
        {".hidden.vlm", true},
        {"a.b.vlm", true},
        {QStringLiteral("Радио.vlm"), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b.vlm", true},
        {"dots...x.vlm", true},
        {"...", true},
        {"../x.vlm", false},
        {"a/b.vlm", false},
        {"a\\b.vlm", false},
        {"a|b.vlm", false},
        {"tab\t.vlm", false},
        {"del\x7f.vlm", false},
        {QStringLiteral("c1\u0085.vlm"), false},
        {QString(255, 'a'), true},
        {QString(256, 'a'), false},
        {QString(127, QChar(0xe9)) + "a", true},  // 254 + 1 bytes
        {QString(128, QChar(0xe9)), false},       // 256 bytes
        {emoji.repeated(63) + "abc", true},       // 252 + 3 bytes
        {emoji.repeated(64), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name.toStdString();
}

// Growth is to one and a half times the size needed. Ten bytes give a capacity of 15. Filling it
// to exactly 15 keeps 15. One more byte needs 16, and 16 × 1.5 gives 24.
TEST(DynRamStream, GrowsToOneAndAHalfTimesWhatItMustHold)
{
    auto stream = TDynRamStream::Create(nullptr, 0, 1, 1);
    EXPECT_EQ(stream->Write("0123456789", 10), 10);
    EXPECT_EQ(stream->Capacity(), 15);
    EXPECT_EQ(stream->Write("abcde", 5), 5);
    EXPECT_EQ(stream->Capacity(), 15);  // exactly filling the block does not grow it
    EXPECT_EQ(stream->Write("!", 1), 1);
    EXPECT_EQ(stream->Capacity(), 24);
    EXPECT_EQ(stream->Bytes(), QByteArrayView("0123456789abcde!"));
    EXPECT_EQ(stream->Write("x", 0), 0);
    // Closing drops both the data and the block, so size and capacity both read 0.
    stream->Close();
    EXPECT_EQ(stream->Size(), 0);
    EXPECT_EQ(stream->Capacity(), 0);
    EXPECT_EQ(TDynRamStream::Create(nullptr, 0, 1, 0)->Write("x", 1), 0);  // not writeable
}

// Only the last ".vlm" becomes ".db", and the result goes under "db/". StationFileForRating
// reverses this. An upper-case extension, or a name that could leave the folder or break a line,
// gives an empty path.
TEST(FileNames, RatingFileReplacesOnlyTheStationExtension)
{
    EXPECT_EQ(RatingFilePath(u"my.vlm"), "db/my.db");
    EXPECT_EQ(RatingFilePath(u"a.vlm.vlm"), "db/a.vlm.db");
    EXPECT_EQ(StationFileForRating(u"a.vlm.db"), "a.vlm.vlm");
    EXPECT_EQ(RatingFilePath(u"x.VLM"), "");
    for (const char16_t* hostile : {u"../vlm.vlm", u"a/b.vlm", u"a\\b.vlm", u"a\nb.vlm", u"a|b.vlm", u""})
        EXPECT_EQ(StationFilePath(hostile), "") << QString::fromUtf16(hostile).toStdString();
}

// Only one dot is put in, so 12345678 gives "12345.678", not a dot for every group of three
// digits.
TEST(SizeText, PutsOneDotBeforeTheLastThreeDigits)
{
    EXPECT_EQ(SizeText(999), "999");
    EXPECT_EQ(SizeText(1000), "1.000");
    EXPECT_EQ(SizeText(12345678), "12345.678");
}

// The line is split from the right, and the trailing CR is dropped. The last field is two digits,
// rating then favourite, so "31" means rating 3 and favourite 1. The field before it is the genre,
// and the one before that is the stem, which gets ".vlm" added. Everything left, bars included, is
// the name.
TEST(IndexLine, ReadsFieldsFromTheRightSoANameMayHoldBars)
{
    const std::optional<IndexLine> line = ParseIndexLine(u"Rock | Pop|rockpop|7|31\r");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name, "Rock | Pop");
    EXPECT_EQ(line->filename, "rockpop.vlm");
    EXPECT_EQ(line->genre, 7);
    EXPECT_EQ(line->rating, 3);
    EXPECT_EQ(line->fav, 1);

    // "97" gives rating 9, which becomes 0, and favourite 7, which becomes 1. Genre 99 becomes 0.
    const std::optional<IndexLine> clamped = ParseIndexLine(u"x|y|99|97");
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->genre, 0);
    EXPECT_EQ(clamped->rating, 0);
    EXPECT_EQ(clamped->fav, 1);
}

TEST(IndexLine, RefusesLinesThatCouldSteerAPathOrLackTheirFields)
{
    // The refused lines have fewer than four fields, a last field that is not exactly two digits,
    // a stem with "..", a slash, a backslash or a control byte, or no bars at all.
    for (const char16_t* bad : {u"a|b|1", u"a|b|1|5", u"a|b|1|5x", u"a|b|1|", u"a|../x|1|00", u"a|b/c|1|00",
                                u"a|b\\c|1|00", u"a|b\x01|1|00", u"", u"plain text"})
        EXPECT_FALSE(ParseIndexLine(bad)) << QString::fromUtf16(bad).toStdString();
}

// The outer blanks of the name are trimmed. Only the final ".vlm" is cut from the file name, so
// "jazz.fm" keeps its inner dot. Rating and favourite are written as two digits, and the line ends
// in CR LF.
TEST(IndexLine, WritesTrimmedNameStemGenreAndBothDigits)
{
    trecord r;
    r.name = "  Jazz FM \t";
    r.filename = "jazz.fm.vlm";
    r.genre = 12;
    EXPECT_EQ(FormatIndexLine(r), "Jazz FM|jazz.fm|12|00\r\n");
}

}  // namespace
