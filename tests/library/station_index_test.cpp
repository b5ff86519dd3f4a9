// Loading, rebuilding and saving the station index, with real station files on disk.
#include "library_fixture.h"

#include "library/current_station.h"
#include "library/index_format.h"
#include "library/station_file.h"
#include "platform/gui/requesters.h"
#include "platform/io/zip_reader.h"

#include <cstdio>

namespace {

using namespace libtest;

class StationIndexTest : public LibraryTest { };

// Returns the data of the "vlm.dat" entry inside the vlm.dat archive, or an empty array when the
// archive cannot be opened.
QByteArray IndexEntry()
{
    io::ZipReader zip;
    if (zip.Open("vlm.dat") != io::ZipStatus::Ok)
        return {};
    return zip.Extract(u"vlm.dat").data;
}

// Writes vlm.dat in the current folder as an archive with the single entry "vlm.dat". A fatal
// assertion ends only this helper.
void WriteIndex(const QByteArray& text)
{
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create("vlm.dat"), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"vlm.dat", text), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
}

// Gives record names in map order, which follows the upper-cased file names.
QStringList RecordNames()
{
    QStringList names;
    for (const auto& [key, record] : StationRecordMap)
        names << record->name;
    return names;
}

// Lines follow the keys ALPHA.VLM, MID.DOT.VLM and ZEBRA.VLM. The bar in "Mid|Bar" is written as
// it is, since the reader takes fields from the right. " Zebra Radio " loses its outer blanks.
// Rating 3 with favourite 1 becomes "31".
TEST_F(StationIndexTest, SavedIndexHoldsOneExactLinePerRecordInMapOrder)
{
    trecord::Add("  Zebra Radio ", "zebra.vlm", 3, 3, 1);
    trecord::Add("Alpha", "alpha.vlm", 0, 0, 0);
    trecord::Add("Mid|Bar", "Mid.Dot.vlm", 24, 5, 0);
    ASSERT_EQ(SaveStationIndex(), 1);
    EXPECT_EQ(IndexEntry(),
              QByteArray("Alpha|alpha|0|00\r\n"
                         "Mid|Bar|Mid.Dot|24|50\r\n"
                         "Zebra Radio|zebra|3|31\r\n"));
    io::ZipReader zip;
    ASSERT_EQ(zip.Open("vlm.dat"), io::ZipStatus::Ok);
    EXPECT_EQ(zip.EntryCount(), 1);
    EXPECT_TRUE(zip.ContainsExactly(u"vlm.dat"));
}

TEST_F(StationIndexTest, MatchingLineCountLoadsTheIndexWithoutOpeningAnyStationFile)
{
    // The station files are not archives at all: had they been opened, nothing would load.
    for (const char* file : {"stations/a.vlm", "stations/b.vlm"})
        WriteBytes(file, "not a zip");
    WriteIndex("Station A|a|5|51\r\nStation B|b|0|00\r\n");
    // "51" gives rating 5 and favourite 1. StationDataDirty stays 0 because nothing had to be
    // rebuilt.
    EXPECT_EQ(LoadStationIndex(), 1);
    EXPECT_EQ(RecordNames(), (QStringList{"Station A", "Station B"}));
    EXPECT_EQ(FindStationRecord(u"a.vlm")->rating, 5);
    EXPECT_EQ(FindStationRecord(u"a.vlm")->fav, 1);
    EXPECT_EQ(StationDataDirty, 0);
}

TEST_F(StationIndexTest, AnIndexOfNoLinesIsUsedWithNoStationFilesOnly)
{
    // Zero lines match zero station files, so the empty index is used. After one file is added,
    // the counts differ and the next load rebuilds from the file.
    WriteIndex("");
    EXPECT_EQ(LoadStationIndex(), 1);  // no lines, no station files: nothing to rebuild
    EXPECT_TRUE(StationRecordMap.empty());
    EXPECT_EQ(StationDataDirty, 0);
    WriteStation("a.vlm", "Fresh A", 1);
    EXPECT_EQ(LoadStationIndex(), 0);
    EXPECT_EQ(RecordNames(), QStringList{"Fresh A"});
}

TEST_F(StationIndexTest, AReadBegunInTheBackgroundLoadsAsTheStartUpsOwnWould)
{
    WriteStation("a.vlm", "Fresh A", 1);
    WriteStation("b.vlm", "Fresh B", 2);
    WriteIndex("Indexed A|a|5|51\r\nIndexed B|b|0|00\r\n");
    trecord::Add("Old", "old.vlm", 0, 0, 0);
    // The read runs ahead but leaves the live collections alone. The next LoadStationIndex takes
    // its result, so the indexed names win over the headers of the station files.
    StartStationIndexReadInBackground();
    FinishStationIndexRead();
    EXPECT_EQ(RecordNames(), QStringList{"Old"}) << "the read fills the collections only when taken";
    EXPECT_EQ(LoadStationIndex(), 1);
    EXPECT_EQ(RecordNames(), (QStringList{"Indexed A", "Indexed B"}));
    ASSERT_EQ(StationRecordArray.size(), 2u);
    // The array keeps the order of the index lines.
    EXPECT_EQ(StationRecordArray[1]->filename, "b.vlm");
    // Taken once: the next load reads again and finds the station added since.
    WriteStation("c.vlm", "Fresh C", 3);
    EXPECT_EQ(LoadStationIndex(), 0);
    EXPECT_EQ(RecordNames(), (QStringList{"Fresh A", "Fresh B", "Fresh C"}));
}

TEST_F(StationIndexTest, IndexIsDistrustedWhenItCannotBeUsed)
{
    struct Case {
        const char* what;
        QByteArray index;  // empty: no vlm.dat at all
        bool extraFile;
    };
    // Every case must end in a rebuild from the two or three files: a return of 0, fresh names,
    // and StationDataDirty set to 1. One index line that cannot be used spoils the whole index,
    // even when the line count matches.
    const Case cases[] = {
        {"no index", {}, false},
        {"one station file more than lines", "Old|a|0|00\r\nOld|b|0|00\r\n", true},
        {"hostile stem", "Old|a|0|00\r\nOld|../../vlm|0|00\r\n", false},
        {"short last field", "Old|a|0|00\r\nOld|b|0|5\r\n", false},
        {"three fields", "Old|a|0|00\r\nOld|b|0\r\n", false},
        {"name beyond any station's", "Old|a|0|00\r\n" + QByteArray(1025, 'n') + "|b|0|00\r\n", false},
        {"stem beyond a file name's", "Old|a|0|00\r\nOld|" + QByteArray(252, 'b') + "|0|00\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a bare state. The files from the previous case are removed, so no
        // earlier index or extra station is left behind.
        ResetLibraryState();
        QFile::remove("vlm.dat");
        QFile::remove("stations/c.vlm");
        WriteStation("a.vlm", "Fresh A", 1);
        WriteStation("b.vlm", "Fresh B", 2);
        if (c.extraFile)
            WriteStation("c.vlm", "Fresh C", 3);
        if (!c.index.isEmpty())
            WriteIndex(c.index);
        EXPECT_EQ(LoadStationIndex(), 0);
        QStringList expected{"Fresh A", "Fresh B"};
        if (c.extraFile)
            expected << "Fresh C";
        EXPECT_EQ(RecordNames(), expected);
        EXPECT_EQ(StationDataDirty, 1);
    }
}

TEST_F(StationIndexTest, CapitalExtensionIsNeitherCountedNorRead)
{
    WriteStation("a.vlm", "A", 1);
    WriteStation("ABC.VLM", "Capital", 1);
    WriteIndex("Indexed A|a|1|00\r\n");
    // "ABC.VLM" does not count, so the one line matches the one lower-case "vlm" file.
    EXPECT_EQ(LoadStationIndex(), 1);  // one "vlm" file, one line
    RebuildStationIndex();
    EXPECT_EQ(RecordNames(), QStringList{"A"});
}

TEST_F(StationIndexTest, FileNamesTheIndexCannotHoldAreLeftOutOfCountAndRebuild)
{
    WriteStation("a.vlm", "A", 1);
    WriteStation("bar|name.vlm", "Bar", 1);
    WriteStation("new\nline.vlm", "Newline", 1);
    // A name that is not UTF-8 could not be opened again by its decoded text.
    WriteStation("placeholder.vlm", "Not UTF-8", 1);
    // A raw rename puts bytes into the name that no QString path could name directly.
    ASSERT_EQ(::rename("stations/placeholder.vlm", "stations/bad\xff\xfe.vlm"), 0);
    // The files with a bar, a newline or bytes that are not UTF-8 are dropped. The one-line index
    // saved next then matches the one counted file.
    RebuildStationIndex();
    EXPECT_EQ(RecordNames(), QStringList{"A"});
    ASSERT_EQ(SaveStationIndex(), 1);
    ResetLibraryState();
    EXPECT_EQ(LoadStationIndex(), 1) << "the index was rebuilt again at the next start";
}

TEST_F(StationIndexTest, UnreadableStationFilesAreSkippedAndTheRestLoads)
{
    WriteStation("good.vlm", "Good", 4);
    WriteBytes("stations/empty.vlm", "");
    WriteBytes("stations/text.vlm", "hello");
    QByteArray truncated;
    {
        WriteStation("whole.vlm", "Whole", 1);
        truncated = ReadBytes("stations/whole.vlm");
        QFile::remove("stations/whole.vlm");
    }
    WriteBytes("stations/truncated.vlm", truncated.left(truncated.size() / 2));
    WriteStation("noid.vlm", "ignored", 0);
    {
        io::ZipWriter zip;  // an archive without station_id.txt
        ASSERT_EQ(zip.Create("stations/noid.vlm"), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Add(u"station_ico.png", "png"), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    }
    // A header that inflates far past any real one (a zip bomb in miniature).
    WriteStation("bomb.vlm", QByteArray("Bomb\r\n") + QByteArray(4 * 1024 * 1024, 'x'));
    // A name far longer than any station's.
    WriteStation("long.vlm", QByteArray(1025, 'n') + "\r\nhttp://www.\r\n1\r\n0");
    // A folder whose name ends in ".vlm" is neither counted as a station nor read.
    QDir().mkpath("stations/folder.vlm");
    EXPECT_EQ(LoadStationIndex(), 0);
    EXPECT_EQ(RecordNames(), QStringList{"Good"});
    EXPECT_EQ(FindStationRecord(u"good.vlm")->genre, 4);
}

TEST_F(StationIndexTest, HeaderLinesAreTakenAsBytesWithMissingOnesEmpty)
{
    // A lone CR does not end a line and does not appear in the name. Without a byte-order mark,
    // the bytes are taken as Latin-1, so 0xE9 becomes é.
    WriteStation("nul.vlm", QByteArray("Na\r\xe9me") + '\0' + "rest\r\nhome\r\n7");
    WriteStation("short.vlm", "Only a name");
    WriteStation("genre.vlm", "Big genre\r\nh\r\n300");  // low 8 bits: 44, beyond 24: none
    RebuildStationIndex();
    EXPECT_EQ(FindStationRecord(u"nul.vlm")->name, QString::fromLatin1("Na\xe9me"));
    EXPECT_EQ(FindStationRecord(u"nul.vlm")->genre, 0);  // the NUL ended line 1, so "rest" is line 2
    // A header with only a name has an empty genre line, which gives 0.
    EXPECT_EQ(FindStationRecord(u"short.vlm")->genre, 0);
    EXPECT_EQ(FindStationRecord(u"genre.vlm")->genre, 0);
}

TEST_F(StationIndexTest, NamesDifferingOnlyInCaseKeepTheFirstAndTrustTheNextIndex)
{
    // ROCK.vlm and rock.vlm collide. Only the record named "Capital rock" is kept.
    WriteStation("ROCK.vlm", "Capital rock", 1);
    WriteStation("rock.vlm", "Small rock", 2);
    WriteStation("jazz.vlm", "Jazz", 3);
    EXPECT_EQ(LoadStationIndex(), 0);
    EXPECT_EQ(RecordNames(), (QStringList{"Jazz", "Capital rock"}));
    ASSERT_EQ(SaveStationIndex(), 1);
    ResetLibraryState();
    // Two lines are trusted with three files present, so the file whose name collides in letter
    // case is left out of the count as well.
    EXPECT_EQ(LoadStationIndex(), 1) << "the index was rebuilt again at the next start";
    EXPECT_EQ(RecordNames(), (QStringList{"Jazz", "Capital rock"}));
}

TEST_F(StationIndexTest, NamesSurviveSaveAndReloadExceptTheirOuterBlanks)
{
    // A rebuilt name keeps its outer blanks. The saved line trims them, so they come back only as
    // "Blank" after reload. Bars, even in a text shaped like a whole index line, survive the round
    // trip.
    WriteStation("bars.vlm", "Rock|Pop|1|00", 5);
    WriteStation("blank.vlm", "  Blank  ", 6);
    RebuildStationIndex();
    EXPECT_EQ(FindStationRecord(u"blank.vlm")->name, "  Blank  ");
    ASSERT_EQ(SaveStationIndex(), 1);
    ResetLibraryState();
    ASSERT_EQ(LoadStationIndex(), 1);
    EXPECT_EQ(FindStationRecord(u"bars.vlm")->name, "Rock|Pop|1|00");
    EXPECT_EQ(FindStationRecord(u"bars.vlm")->genre, 5);
    EXPECT_EQ(FindStationRecord(u"blank.vlm")->name, "Blank");
}

// Writes the mark FF FE, then the string's UTF-16 code units as they lie in memory.
QByteArray Utf16LeWithMark(const QString& text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST_F(StationIndexTest, NamesBeyondLatin1SurviveTwoStartsWithTheirRatings)
{
    struct Station {
        QString file;
        QString name;
        QByteArray stationId;  // as the station file holds its name
        int rating;
        int fav;
    };
    const QString cyrillic = QStringLiteral("Радио Москва");
    const QString polish = QStringLiteral("Radio Żak");
    const QString greek = QStringLiteral("Ελληνικό Ράδιο");
    // The names come in three forms: UTF-8 with a mark, UTF-16 little-endian with a mark, and
    // plain text with no mark. Each file also gets a rating file of its own.
    const Station stations[] = {
        {QStringLiteral("Радио.vlm"), cyrillic, "\xEF\xBB\xBF" + StationIdText(cyrillic.toUtf8(), 3), 4, 1},
        {QStringLiteral("Radio żak.vlm"), polish, "\xEF\xBB\xBF" + StationIdText(polish.toUtf8(), 5), 2, 0},
        {QStringLiteral("Ελληνικό.vlm"), greek,
         Utf16LeWithMark(QString::fromLatin1(StationIdText("", 7)).prepend(greek)), 0, 1},
        {QStringLiteral("plain.vlm"), QStringLiteral("Plain"), StationIdText("Plain", 1), 5, 0},
    };
    for (const Station& st : stations) {
        WriteStation(st.file, st.stationId);
        WriteStationDb(RatingFilePath(st.file), uint8_t(st.rating), uint8_t(st.fav));
    }
    const auto expectStations = [&] {
        for (const Station& st : stations) {
            const StationRecord record = FindStationRecord(st.file);
            ASSERT_TRUE(record) << st.file.toStdString();
            EXPECT_EQ(record->name, st.name);
            EXPECT_EQ(record->filename, st.file);
            EXPECT_EQ(record->rating, st.rating) << st.file.toStdString();
            EXPECT_EQ(record->fav, st.fav) << st.file.toStdString();
            EXPECT_TRUE(QFile::exists(StationFilePath(record->filename))) << "the station can be played";
        }
    };
    EXPECT_EQ(LoadStationIndex(), 0);  // first start: rebuilt from the station files
    expectStations();
    ASSERT_EQ(SaveStationIndex(), 1);
    // The saved index starts with a UTF-8 mark, so names beyond Latin-1 can be read back.
    EXPECT_TRUE(IndexEntry().startsWith("\xEF\xBB\xBF"));

    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ResetLibraryState();
        EXPECT_EQ(LoadStationIndex(), 1) << "the index is trusted";
        expectStations();
        // Setting StationDataDirty forces a save at every start, so each rewrite of the index must
        // read back unchanged.
        StationDataDirty = 1;
        ASSERT_EQ(SaveStationIndex(), 1);
    }
}

// Rating files are matched to stations ignoring letter case. A file without a station is deleted.
// A name ending in ".DB" is not a rating file and is left alone. In pop.db, rating 9 becomes 0 and
// the 3 in the second line becomes favourite 1.
TEST_F(StationIndexTest, RebuildKeepsMatchedRatingFilesAndDeletesOrphans)
{
    WriteStation("rock.vlm", "Rock", 1);
    WriteStation("Jazz.vlm", "Jazz", 2);
    WriteStation("pop.vlm", "Pop", 3);
    WriteBytes("db/rock.db", "4\r\n1\r\n");
    WriteBytes("db/orphan.db", "5\r\n0\r\n");
    WriteBytes("db/other.DB", "5\r\n0\r\n");  // not a rating file: not touched
    WriteBytes("db/jazz.db", "2\r\n0\r\n");   // Jazz.vlm's, in other letter case
    WriteBytes("db/pop.db", "9\r\n3\r\n");    // out of range: rating 0, favourite
    RebuildStationIndex();
    EXPECT_EQ(FindStationRecord(u"rock.vlm")->rating, 4);
    EXPECT_EQ(FindStationRecord(u"rock.vlm")->fav, 1);
    EXPECT_EQ(FindStationRecord(u"jazz.vlm")->rating, 2);
    EXPECT_EQ(FindStationRecord(u"pop.vlm")->rating, 0);
    EXPECT_EQ(FindStationRecord(u"pop.vlm")->fav, 1);
    EXPECT_TRUE(QFile::exists("db/rock.db"));
    EXPECT_FALSE(QFile::exists("db/orphan.db"));
    EXPECT_TRUE(QFile::exists("db/other.DB"));
    // Taken over under the station's own name, so later writes and deletes find it.
    EXPECT_TRUE(QFile::exists("db/Jazz.db"));
    EXPECT_FALSE(QFile::exists("db/jazz.db"));
}

// With argument 0 nothing is read. With 1, the rating file of CurrentStationFile is read. A
// missing file sets both the rating and the favourite mark to 0.
TEST_F(StationIndexTest, PlayingStationsRatingFileLoadsTheMenuMarks)
{
    WriteBytes("db/rock.db", "3\r\n1\r\n");
    CurrentStationFile = "rock.vlm";
    LoadPlayingStationDb(0);  // changes nothing
    EXPECT_EQ(DbRating, 0);
    LoadPlayingStationDb(1);
    EXPECT_EQ(DbRating, 3);
    EXPECT_EQ(DbFavourite, 1);
    CurrentStationFile = "unrated.vlm";  // no rating file: unrated, no favourite
    LoadPlayingStationDb(1);
    EXPECT_EQ(DbRating, 0);
    EXPECT_EQ(DbFavourite, 0);
    CurrentStationFile.clear();
}

// Loading a trusted index does not walk db/, so no orphan is deleted.
TEST_F(StationIndexTest, LoadingAMatchingIndexLeavesOrphanRatingFilesAlone)
{
    WriteStation("a.vlm", "A", 1);
    WriteBytes("db/gone.db", "3\r\n0\r\n");
    WriteIndex("A|a|1|00\r\n");
    ASSERT_EQ(LoadStationIndex(), 1);
    EXPECT_TRUE(QFile::exists("db/gone.db"));
}

TEST_F(StationIndexTest, UnwritableIndexReportsAndKeepsTheOldFile)
{
    WriteIndex("Old|a|0|00\r\n");
    const QByteArray before = ReadBytes("vlm.dat");
    // A folder holding the temporary name makes the write fail before vlm.dat is touched.
    // Auto-answering keeps the error requester from waiting for a user.
    QDir().mkpath("vlm.dat.part");  // the writer's temporary name is taken by a folder
    gui::SetRequesterAutoAnswer(true);
    trecord::Add("New", "new.vlm", 0, 0, 0);
    EXPECT_EQ(SaveStationIndex(), 0);
    gui::SetRequesterAutoAnswer(false);
    EXPECT_EQ(gui::LastRequesterText(), "Couldn't write to vlm.dat!");
    EXPECT_EQ(ReadBytes("vlm.dat"), before);
}

}  // namespace
