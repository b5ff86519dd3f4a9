/*
 * Drives the station editor through its global widgets and functions, with no user at the screen.
 * Each test builds the main window once, creates a temporary program folder holding stations/ and
 * db/, and swaps the shell's page, play and file-pick requests for recorders that fill pagesShown
 * and played. A test opens a playlist or station archive with OpenEditorFile, edits the field
 * widgets and calls Save. It then reads back the zip entries, the station records or the requester
 * text. TearDown restores the program's own requests before the folder goes, and a last test
 * checks TDynRamStream2's growth on its own.
 */
#include "shell/shell_requests_install.h"
#include "support/window/built_window.h"

#include "library/dyn_ram_stream.h"
#include "library/shell_requests.h"
#include "library/station_editor.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "platform/io/zip_reader.h"
#include "platform/io/zip_writer.h"
#include "settings/settings.h"
#include "support/file_size_limit.h"
#include "support/temp_program_folder.h"
#include "ui/editor_page.h"
#include "ui/pages.h"
#include "ui/station_list_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A vector, not a QList: Qt's comparison of two empty lists hands memcmp a null pointer.
std::vector<int> pagesShown;
// Files the shell was asked to play, in order; each test expects a save that succeeds to add the
// saved file's name and a failed save to add nothing.
QStringList played;

// If VELMORA_SOURCE_DIR is unset, the result is an absolute path starting at /tests/fixtures.
QString Fixture(const QString& name)
{
    return qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/tests/fixtures/playlists/" + name;
}

// Each test starts from cleared records, empty recorders and yes-answering requesters, but the
// editor widgets are shared and keep whatever the last test left in them.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMainWindowOnce();
        folder = std::make_unique<testsupport::TempProgramFolder>();
        // Relative paths are used everywhere below. creator/ is not made here:
        // ANewStationStartsFromTheDefaults checks that opening the editor makes it.
        ASSERT_TRUE(QDir().mkpath("stations"));
        ASSERT_TRUE(QDir().mkpath("db"));
        // The window outlives each test, so records and recorders from an earlier test are cleared
        // by hand.
        trecord::Clear();
        StationRecordArray.clear();
        pagesShown.clear();
        played.clear();
        ShellRequests shell;
        // Records each page shown instead of showing it; a test compares the whole vector, so a
        // second show of the same page also fails.
        shell.showPage = [](int page) {
            pagesShown.push_back(page);
            return 0;
        };
        shell.playStation = [](const QString& file, int) {
            played << file;
            return 0;
        };
        // With no file given and a row selected in the station list, the pick falls back to that
        // row's extra value; otherwise the given file comes back unchanged, so an empty file with
        // no selection stays empty.
        shell.pickStationFile = [](const QString& file) {
            return file.isEmpty() && StationListBox->SelectedRow() >= 0
                ? StationListBox->Row(StationListBox->SelectedRow()).extra
                : file;
        };
        SetShellRequests(shell);
        // Requesters answer themselves and keep their text, which
        // AFailedArchiveWriteWarnsAndPlaysNothing reads through LastRequesterText.
        gui::SetRequesterAutoAnswer(true);
    }
    void TearDown() override
    {
        InstallShellRequests();  // the program's own, as the window build left them
        gui::SetRequesterAutoAnswer(false);
        gui::SetOpenFileAutoAnswer(false);
        folder.reset();
    }
    // Writes station_id.txt first and then each extra entry in the given order. An ASSERT_EQ here
    // only leaves this helper, so a failed write is reported while the calling test keeps running.
    static void WriteStation(const QString& path, const QByteArray& id,
                             const QList<std::pair<QString, QByteArray>>& more)
    {
        io::ZipWriter zip;
        ASSERT_EQ(zip.Create(path), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Add(u"station_id.txt", id), io::ZipStatus::Ok);
        for (const auto& [name, bytes] : more)
            ASSERT_EQ(zip.Add(name, bytes), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    }
    // The two marker texts keep a missing archive, a missing entry and an empty entry apart: an
    // empty custom entry reads as "" and an absent one as "(no entry)".
    static QByteArray Entry(const QString& path, const QString& name)
    {
        io::ZipReader zip;
        if (zip.Open(path) != io::ZipStatus::Ok)
            return "(no archive)";
        const io::ZipData data = zip.Extract(name);
        return data.ok() ? data.data : QByteArray("(no entry)");
    }
    // Clearing the tooltip first keeps one left by an earlier open from passing a later tooltip
    // check. Opening a file sets EditorCustomStation to 1 or 0, and that value goes to the save.
    void Save()
    {
        EditorSaveButton->SetTooltip(QString());
        SaveEditorStation(EditorCustomStation);
    }

    std::unique_ptr<testsupport::TempProgramFolder> folder;
};

// When shown is false the editor page must stay closed, and the remaining fields go unchecked.
struct ImportCase {
    const char* file;
    bool shown;
    const char* name;
    const char* homepage;
    QStringList urls;
};

TEST_F(EditorTest, PlaylistsOpenWithTheirNameAndUrls)
{
    const ImportCase cases[] = {
        {"two_entries.pls",
         true,
         "(#1 - 1/2) Radio Eins",
         "http://www.",
         {"http://a.example:8000/stream", "http://b.example/live?sid=1"}},
        {"count_mismatch.pls", true, "Three Claimed", "http://www.", {"http://a.example/one", "http://a.example/two"}},
        {"no_title.pls", true, "Unknown Station", "http://www.", {"http://n.example/stream"}},
        {"CAPITALS.PLS", true, "Caps FM", "http://www.", {"http://c.example/Caps.MP3"}},
        {"mixed_tags.pls", true, "Mixed Tags", "http://www.", {"http://m.example/Mixed"}},
        {"https_only.pls", true, "Secure Only", "http://www.", {"https://secure.example/stream"}},
        {"https_only.m3u", false, "", "", {}},
        {"jazz.m3u", true, "Jazz Radio", "http://www.", {"http://j.example/jazz.mp3", "http://j2.example/jazz.aac"}},
        {"late_title.m3u", true, "Unknown Station", "http://www.", {"http://late.example/stream"}},
        {"talk.asx",
         true,
         "Talk & News",
         "http://talk.example",
         {"http://t.example/live?a=1&b=2", "http://T2.example/Live"}},
        {"no_refs.asx", true, "No Refs", "http://www.", {"http://noref.example/x"}},
        {"links.txt", true, "Unknown Station", "http://www.", {"http://p.example/listen?sid=1", "http://q.example/q"}},
    };
    for (const ImportCase& c : cases) {
        pagesShown.clear();
        OpenEditorFile(Fixture(c.file));
        // Opening shows page 6 exactly once, and a file that is not imported shows no page at all.
        EXPECT_EQ(pagesShown, c.shown ? std::vector<int>{6} : std::vector<int>{}) << c.file;
        if (!c.shown)
            continue;
        EXPECT_EQ(EditorNameField->Text(), c.name) << c.file;
        EXPECT_EQ(EditorHomepageField->Text(), c.homepage) << c.file;
        EXPECT_EQ(EditorUrls(), c.urls) << c.file;
        // Row 0 of the URL combo holds the URL count and stays selected; EditorUrls returns the
        // rows after it.
        EXPECT_EQ(EditorUrlCombo->RowText(0), QString::number(c.urls.size())) << c.file;
        EXPECT_EQ(EditorUrlCombo->Selected(), 0) << c.file;
        // An import is not named after its playlist file: it takes the placeholder file name, and
        // EditorCustomStation is 1.
        EXPECT_EQ(EditorFileNameField->Text(), EditorPlaceholderFile) << c.file;
        EXPECT_EQ(EditorCustomStation, 1) << c.file;
    }
}

// Without a byte-order mark a playlist is UTF-8 when its bytes are, else Windows-1252 as
// Windows programs write it; a TAB reads as a blank.
TEST_F(EditorTest, PlaylistTextsAreReadAsUtf8OrAsWindows1252)
{
    const ImportCase cases[] = {
        {"windows_1252.pls", true, "Rock Radio – Café €uro", "http://www.", {"http://w.example/rock"}},
        {"latin1.m3u", true, "Señal Fünf", "http://www.", {"http://l.example/s"}},
        {"utf8.m3u", true, "Ü-Welle Nord „live“", "http://www.", {"http://u.example/welle"}},
        {"utf8.asx", true, "Grüße aus Köln €", "http://köln.example/", {"http://k.example/stream"}},
        {"utf8_mark.pls", true, "Ærø Ω", "http://www.", {"http://m.example/s"}},
    };
    for (const ImportCase& c : cases) {
        pagesShown.clear();
        OpenEditorFile(Fixture(c.file));
        ASSERT_EQ(pagesShown, std::vector<int>{6}) << c.file;
        EXPECT_EQ(EditorNameField->Text(), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(EditorHomepageField->Text(), QString::fromUtf8(c.homepage)) << c.file;
        EXPECT_EQ(EditorUrls(), c.urls) << c.file;
    }
}

TEST_F(EditorTest, ANewStationStartsFromTheDefaults)
{
    // Genre 5 is chosen before opening to show that a new station resets the genre instead of
    // keeping the last choice.
    EditorGenreCombo->Select(5);
    OpenEditorFile(QString());
    EXPECT_EQ(EditorNameField->Text(), "Unknown Station");
    EXPECT_EQ(EditorHomepageField->Text(), "http://www.");
    EXPECT_EQ(EditorFileNameField->Text(), "!!!_vlm_station.vlm");
    // The save button's tooltip ends with the target file name in parentheses.
    EXPECT_EQ(EditorSaveButton->Tooltip().endsWith(" (!!!_vlm_station.vlm)"), true);
    EXPECT_EQ(EditorUrlCombo->RowCount(), 1);
    EXPECT_EQ(EditorUrlCombo->RowText(0), "0");
    EXPECT_EQ(EditorGenreCombo->Selected(), 0);
    EXPECT_EQ(EditorLogoCombo->Selected(), 0);
    EXPECT_EQ(EditorLogoCombo->RowText(0), "(No Logo)");
    EXPECT_TRUE(QFileInfo("creator").isDir());
    EXPECT_EQ(pagesShown, std::vector<int>{6});
}

TEST_F(EditorTest, UrlListKeepsItsCountRowFirst)
{
    OpenEditorFile(QString());
    for (const char* ignored : {"", "   ", "http://", " http:// "}) {
        EditorNewUrlField->SetText(ignored);
        AddEditorUrl();
    }
    EXPECT_EQ(EditorUrlCombo->RowCount(), 1);
    // Blanks around a URL are trimmed before it is stored, as the first expected URL shows.
    for (const char* url : {" http://a/1 ", "http://a/2", "http://a/3"}) {
        EditorNewUrlField->SetText(url);
        AddEditorUrl();
    }
    EXPECT_EQ(EditorUrls(), (QStringList{"http://a/1", "http://a/2", "http://a/3"}));
    EXPECT_EQ(EditorUrlCombo->RowText(0), "3");
    EXPECT_TRUE(EditorNewUrlField->Text().isEmpty());
    EditorUrlCombo->Select(2);
    RemoveEditorUrl();
    EXPECT_EQ(EditorUrls(), (QStringList{"http://a/1", "http://a/3"}));
    EXPECT_EQ(EditorUrlCombo->RowText(0), "2");
    // With no row selected, remove does nothing and both URLs stay.
    EditorUrlCombo->Select(-1);
    RemoveEditorUrl();
    EXPECT_EQ(EditorUrls().size(), 2);
    // Removing with the count row selected clears every URL, taking the list from 2 URLs back to
    // the lone row "0".
    EditorUrlCombo->Select(0);
    RemoveEditorUrl();
    EXPECT_EQ(EditorUrlCombo->RowCount(), 1);
    EXPECT_EQ(EditorUrlCombo->RowText(0), "0");
}

QString Repeat(const QString& text, int times)
{
    return text.repeated(times);
}

// What the file-name field may hold and the name it is saved under.
std::vector<std::pair<QString, QString>> FileNameCases()
{
    // Blanks, backslashes, bars, tabs and slashes become underscores, so no expected name holds a
    // slash. For length: 251 "a" plus ".vlm" is 255 bytes, and 300 "b" are cut to 251. An "é" is 2
    // UTF-8 bytes, so 125 of them plus ".vlm" make 254 and a 126th would pass 255. An emoji is 4
    // bytes, so 62 make 252. In the last case 250 "c" and "..d" are cut to 251 bytes, ending in
    // ".", and then take ".vlm".
    return {
        {"My Station", "my_station.vlm"},
        {"  rock.vlm ", "rock.vlm"},
        {"rock.VLM", "rock.vlm"},
        {"rock.vlm.txt", "rock.vlm.txt.vlm"},
        {"../../etc/passwd", ".._.._etc_passwd.vlm"},
        {"a\\b|c\td", "a_b_c_d.vlm"},
        {"", "!!!_vlm_station.vlm"},
        // Dots stay as typed; ".vlm" is added to whatever does not end in it.
        {"..", "...vlm"},
        {".", "..vlm"},
        {QString::fromUtf8("Ökö Радио"), QString::fromUtf8("ökö_радио.vlm")},
        {"x.", "x..vlm"},
        {"x..", "x...vlm"},
        {"a...b", "a...b.vlm"},
        {"a..b.vlm", "a..b.vlm"},
        {"x.vlm.", "x.vlm..vlm"},
        {".hidden", ".hidden.vlm"},
        {QString(QChar(0xD800)) + "x", "_x.vlm"},
        // At most 255 bytes, cut between characters.
        {Repeat("a", 251), Repeat("a", 251) + ".vlm"},
        {Repeat("b", 300), Repeat("b", 251) + ".vlm"},
        {Repeat(QString::fromUtf8("é"), 130), Repeat(QString::fromUtf8("é"), 125) + ".vlm"},
        {Repeat(QString::fromUtf8("😀"), 70), Repeat(QString::fromUtf8("😀"), 62) + ".vlm"},
        {Repeat("c", 250) + "..d", Repeat("c", 250) + "..vlm"},
    };
}

TEST_F(EditorTest, StationFileNamesAreSafe)
{
    for (const auto& [typed, saved] : FileNameCases())
        EXPECT_EQ(SafeStationFileName(typed), saved) << typed.toStdString();
    // Only one trailing slash is removed: two become one, and a string with none, or an empty one,
    // comes back unchanged.
    EXPECT_EQ(StripTrailingSlash("http://x//"), "http://x/");
    EXPECT_EQ(StripTrailingSlash("http://x"), "http://x");
    EXPECT_EQ(StripTrailingSlash(""), "");
}

TEST_F(EditorTest, EveryNameTheFieldCanGiveIsSavedAndListedByTheLibrary)
{
    int n = 0;
    for (const auto& [typed, saved] : FileNameCases()) {
        // A numbered name and URL per case give each saved station content of its own, so a record
        // found cannot belong to an earlier case.
        const QString name = "Round Trip " + QString::number(++n);
        OpenEditorFile(QString());
        EditorNameField->SetText(name);
        EditorNewUrlField->SetText("http://r.example/" + QString::number(n));
        AddEditorUrl();
        EditorFileNameField->SetText(typed);
        played.clear();
        Save();
        // The record is looked up under the expected safe name; the failure message prints
        // EditorFileName, the name this save actually used.
        const StationRecord record = FindStationRecord(saved);
        if (!record) {
            ADD_FAILURE() << typed.toStdString() << " saved as " << EditorFileName.toStdString() << ", not listed";
            continue;
        }
        EXPECT_EQ(record->name, name) << typed.toStdString();
        EXPECT_EQ(played, QStringList{saved}) << typed.toStdString();
    }
    // The writes went through temporary names of their own, none left behind.
    EXPECT_EQ(QDir("stations").entryList(QDir::Hidden | QDir::Files).filter(".part"), QStringList{});
}

TEST_F(EditorTest, TypingAFileNameTurnsBlanksIntoUnderscoresAtOnce)
{
    OpenEditorFile(QString());
    EditorFileNameField->SetText("My Sta ");
    // A GadgetAction on the file-name field cleans the name at once: lower case, with blanks, the
    // trailing one included, turned to underscores. No ".vlm" is added yet, as the tooltip shows.
    HandleStationEditorEvent({gui::EventKind::GadgetAction, EditorFileNameField, 0, 0, 0, {}});
    EXPECT_EQ(EditorFileNameField->Text(), "my_sta_");
    EXPECT_TRUE(EditorSaveButton->Tooltip().endsWith(" (my_sta_)"));
}

TEST_F(EditorTest, AStationFileOpensAndSavesUnderANewName)
{
    // Lines of station_id.txt, separated by CRLF: name, homepage, genre index, URL count, then the
    // URLs, as the checks below read them.
    const QByteArray id = "Rock One\r\nhttp://rock.example\r\n7\r\n2\r\nhttp://r.example/1\r\nhttp://r.example/2";
    // The empty custom entry goes with EditorCustomStation being 1;
    // AStationWithOnlyItsTextIsNoCustomStationAndSavesNone has no such entry and gets 0.
    WriteStation("stations/Rock.vlm", id, {{"station_ico.png", "logo bytes"}, {"custom", {}}});
    // The placeholder file is there beforehand so the save can be seen removing it.
    WriteStation("stations/!!!_vlm_station.vlm", "Old\r\nhttp://www.\r\n0\r\n0", {});
    OpenEditorFile("stations/Rock.vlm");
    EXPECT_EQ(EditorNameField->Text(), "Rock One");
    EXPECT_EQ(EditorHomepageField->Text(), "http://rock.example");
    EXPECT_EQ(EditorFileNameField->Text(), "Rock.vlm");
    EXPECT_EQ(EditorGenreCombo->Selected(), 7);
    EXPECT_EQ(EditorUrls(), (QStringList{"http://r.example/1", "http://r.example/2"}));
    EXPECT_EQ(EditorCustomStation, 1);
    // Opening copies the archive's logo into creator/ under a vlm_ prefix and selects it in the
    // logo combo.
    EXPECT_EQ(folder->ReadFile("creator/vlm_station_ico.png"), "logo bytes");
    EXPECT_EQ(EditorLogoCombo->RowText(EditorLogoCombo->Selected()), "vlm_station_ico.png");

    // Saving under the same name in other letters replaces the file; the placeholder goes.
    EditorFileNameField->SetText(" rock ");
    // Blanks around the homepage are trimmed, and its double trailing slash is saved as one.
    EditorHomepageField->SetText(" http://rock.example// ");
    Save();
    // Only rock.vlm is left: Rock.vlm was replaced, and the placeholder is gone.
    EXPECT_EQ(QDir("stations").entryList(QDir::Files), QStringList{"rock.vlm"});
    EXPECT_EQ(Entry("stations/rock.vlm", "station_id.txt"),
              "Rock One\r\nhttp://rock.example/\r\n7\r\n2\r\nhttp://r.example/1\r\nhttp://r.example/2");
    EXPECT_EQ(Entry("stations/rock.vlm", "station_ico.png"), "logo bytes");
    EXPECT_EQ(Entry("stations/rock.vlm", "custom"), "");
    EXPECT_EQ(played, QStringList{"rock.vlm"});
    EXPECT_EQ(StationDataDirty, 1);
    EXPECT_EQ(SettingsListMode, 0);
}

// A station is saved under the name the editor shows, so an edit replaces the station
// and leaves no second one beside it.
TEST_F(EditorTest, AStationWhoseNameHoldsARunOfDotsIsSavedOverItself)
{
    for (const QString file : {"a..b.vlm", "x..vlm", "...vlm"}) {
        // Each file starts in an empty stations/ folder, so the one-entry and one-record checks
        // see that file alone.
        ASSERT_TRUE(QDir("stations").removeRecursively() && QDir().mkpath("stations"));
        WriteStation("stations/" + file, "Dots\r\nhttp://d.example\r\n0\r\n1\r\nhttp://d.example/s", {});
        OpenEditorFile("stations/" + file);
        ASSERT_EQ(EditorFileNameField->Text(), file);
        EditorNameField->SetText("Dots, edited");
        Save();
        EXPECT_EQ(QDir("stations").entryList(QDir::Files | QDir::Hidden), QStringList{file});
        EXPECT_EQ(StationRecordArray.size(), 1u) << file.toStdString();
        const StationRecord record = FindStationRecord(file);
        ASSERT_TRUE(record) << file.toStdString();
        EXPECT_EQ(record->name, "Dots, edited");
    }
}

TEST_F(EditorTest, AStationWithOnlyItsTextIsNoCustomStationAndSavesNone)
{
    WriteStation("stations/plain.vlm", "Plain\r\nhttp://p.example\r\n0\r\n1\r\nhttp://p.example/s", {});
    OpenEditorFile("stations/plain.vlm");
    EXPECT_EQ(EditorCustomStation, 0);
    EXPECT_EQ(EditorLogoCombo->Selected(), 0);
    EditorHomepageField->SetText("");
    Save();
    EXPECT_EQ(Entry("stations/plain.vlm", "custom"), "(no entry)");
    EXPECT_EQ(Entry("stations/plain.vlm", "station_id.txt"), "Plain\r\nhttp://www.\r\n0\r\n1\r\nhttp://p.example/s");
}

TEST_F(EditorTest, NamesBeyondLatin1AreSavedAsUtf8WithAMark)
{
    OpenEditorFile(QString());
    const QString name = QString::fromUtf8("Радио Ελλάδα");
    EditorNameField->SetText(name);
    EditorNewUrlField->SetText("http://r.example/s");
    AddEditorUrl();
    EditorFileNameField->SetText("radio");
    Save();
    const QByteArray id = Entry("stations/radio.vlm", "station_id.txt");
    // A name beyond Latin-1 is written as UTF-8 behind the byte-order mark EF BB BF.
    EXPECT_TRUE(id.startsWith("\xEF\xBB\xBF" + name.toUtf8() + "\r\n")) << id.toStdString();
    ASSERT_TRUE(FindStationRecord(u"radio.vlm"));
    EXPECT_EQ(FindStationRecord(u"radio.vlm")->name, name);
    // A Latin-1 name stays one byte per character.
    OpenEditorFile(QString());
    EditorNameField->SetText(QString::fromUtf8("Café"));
    EditorFileNameField->SetText("cafe");
    Save();
    // "é" is written as the single Latin-1 byte E9, with no mark.
    EXPECT_TRUE(Entry("stations/cafe.vlm", "station_id.txt").startsWith("Caf\xE9\r\n"));
}

TEST_F(EditorTest, AFailedArchiveWriteWarnsAndPlaysNothing)
{
    WriteStation("stations/other.vlm", "Fail Me\r\nhttp://o.example\r\n0\r\n0", {});
    ASSERT_TRUE(QDir().mkpath("stations/fail.vlm/blocker"));  // a full folder cannot be replaced
    OpenEditorFile(QString());
    EditorNameField->SetText("Fail Me");
    EditorFileNameField->SetText("fail");
    Save();
    EXPECT_TRUE(played.isEmpty());
    // The warning names the file that could not be written.
    EXPECT_TRUE(gui::LastRequesterText().contains("fail.vlm")) << gui::LastRequesterText().toStdString();
    EXPECT_TRUE(QFileInfo("stations/fail.vlm").isDir());
    // The folder in the way stays, and neither a fail.vlm file nor a temporary file is left beside
    // other.vlm.
    EXPECT_EQ(QDir("stations").entryList(QDir::Hidden | QDir::Files), QStringList{"other.vlm"});
    EXPECT_FALSE(StationListPage->IsHidden());
}

// A full disk (here a file-size limit) keeps an opened station's logo out of creator/:
// saving keeps the logo all the same, whether the disk is still full or has room again.
TEST_F(EditorTest, ALogoThatCreatorCannotTakeIsKeptBySaving)
{
    // A fixed seed gives the same random logo bytes on every run.
    std::mt19937 random(28);
    QByteArray logo(8192, '\0');  // past the limit, and deflate cannot shrink it under it
    for (char& c : logo)
        c = char(random());
    const QByteArray id = "Logo FM\r\nhttp://logo.example\r\n2\r\n1\r\nhttp://l.example/s";
    // played is not cleared between the two rounds, so the check at the end holds only while the
    // full-disk round runs first.
    for (const bool stillFull : {true, false}) {
        SCOPED_TRACE(stillFull ? "the disk still full at the save" : "room again at the save");
        WriteStation("stations/logo.vlm", id, {{"station_ico.png", logo}});
        bool logoInCreator = true;
        {
            // Held in an optional so that reset can lift the 4096-byte limit after opening and
            // before saving, in the round where the disk has room again.
            std::optional<testsupport::FileSizeLimit> full(std::in_place, 4096);
            OpenEditorFile("stations/logo.vlm");
            logoInCreator = QFileInfo::exists("creator/vlm_station_ico.png");
            if (!stillFull)
                full.reset();
            Save();
        }
        EXPECT_FALSE(logoInCreator);
        // In both rounds the saved archive holds the original logo bytes and station text
        // unchanged.
        EXPECT_EQ(Entry("stations/logo.vlm", "station_ico.png"), logo);
        EXPECT_EQ(Entry("stations/logo.vlm", "station_id.txt"), id);
        // Only the save with room again plays the station.
        EXPECT_EQ(played.isEmpty(), stillFull);
    }
}

// Saving the station kept under the placeholder name under a real one: a save cut off
// at its first write finds the index gone already and keeps the placeholder station;
// the next save replaces it, and clears what a cut-off save left in stations/ (and no
// station named like it).
TEST_F(EditorTest, ThePlaceholderStationGoesOnlyOnceItsNewFileIsWritten)
{
    const QByteArray id = "Mine\r\nhttp://mine.example\r\n0\r\n1\r\nhttp://m.example/s";
    WriteStation("stations/!!!_vlm_station.vlm", id, {{"custom", {}}});
    // The index file is written first, so the test can see whether the save had already removed it
    // when its first write was cut off.
    RebuildStationIndex();
    ASSERT_EQ(SaveStationIndex(), 1);
    OpenEditorFile("stations/!!!_vlm_station.vlm");
    EditorFileNameField->SetText("mine");
    bool written = false;
    bool indexAtTheWrite = true;
    {
        // A zero-byte limit watched on vlm.dat cuts off the first write. The test reads that a
        // write was cut through Reached, and whether vlm.dat still existed at that moment through
        // WatchedExistedWhenReached.
        const testsupport::FileSizeLimit full(0, "vlm.dat");
        Save();
        written = full.Reached();
        indexAtTheWrite = full.WatchedExistedWhenReached();
    }
    EXPECT_TRUE(written);
    EXPECT_FALSE(indexAtTheWrite);
    // The cut-off save leaves the placeholder station intact and writes no mine.vlm.
    EXPECT_EQ(Entry("stations/!!!_vlm_station.vlm", "station_id.txt"), id);
    EXPECT_FALSE(QFileInfo::exists("stations/mine.vlm"));

    // A leftover of a save killed halfway, named with the .part prefix.
    ASSERT_TRUE(folder->WriteFile("stations/.part|0a1B2c3D", "a save killed halfway"));
    // A real station whose name only starts like a temporary file must survive the cleanup.
    WriteStation("stations/.part-abcd.vlm", "Named like a temporary file\r\nhttp://www.\r\n0\r\n0", {{"custom", {}}});
    EditorFileNameField->SetText("mine");
    Save();
    // The placeholder and the leftover are gone, and the look-alike station stays.
    EXPECT_EQ(QDir("stations").entryList(QDir::Files | QDir::Hidden), (QStringList{".part-abcd.vlm", "mine.vlm"}));
    EXPECT_EQ(Entry("stations/mine.vlm", "station_id.txt"), id);
    EXPECT_EQ(played, QStringList{"mine.vlm"});
}

TEST_F(EditorTest, AChosenLogoIsCopiedIntoCreatorAsPng)
{
    ASSERT_TRUE(folder->WriteFile("pictures/sun.jpg", "\xFF\xD8\xFF jpeg bytes"));
    OpenEditorFile(QString());
    gui::SetOpenFileAutoAnswer(true, folder->Path("pictures/sun.jpg"));
    ChooseEditorLogo();
    // The picture's bytes are copied unchanged; only the new name ends in .png.
    EXPECT_EQ(folder->ReadFile("creator/sun.png"), "\xFF\xD8\xFF jpeg bytes");
    EXPECT_EQ(EditorLogoCombo->RowText(EditorLogoCombo->Selected()), "sun.png");
    EXPECT_EQ(EditorLogoFile, "sun.png");
    // An empty answer, as when the dialog is cancelled, clears EditorLogoFile but leaves the combo
    // on sun.png.
    gui::SetOpenFileAutoAnswer(true, QString());
    ChooseEditorLogo();
    EXPECT_EQ(EditorLogoFile, "");
    EXPECT_EQ(EditorLogoCombo->RowText(EditorLogoCombo->Selected()), "sun.png");
}

// Counts the C0 range below 0x20, DEL 0x7F and the C1 range 0x80–0x9F as control characters.
bool HoldsControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return true;
    return false;
}

struct ControlCase {
    const char* file;
    QByteArray bytes;  // for a .vlm: its station_id.txt
    const char* name;
    const char* homepage;
    QStringList urls;
    // Most cases keep genre 0; only ctrl.vlm carries a genre of its own.
    const char* genre = "0";
};

// Whatever a reader decoded (a numeric reference, a lone LF, a C1 byte), no control
// character reaches a field, and the saved station_id.txt keeps its lines.
TEST_F(EditorTest, ControlCharactersOfAFileReachNoFieldAndNoSavedLine)
{
    // In ctrl.pls the escape byte is dropped but the text "[31m" after it stays, giving "Pls
    // [31mOne". In ctrl.vlm the lone LF inside the first line joins "Vlm" and "Name" instead of
    // starting a new line.
    const ControlCase cases[] = {
        {"ctrl.pls",
         "[playlist]\nNumberOfEntries=1\nTitle1=Pls\x01 \x1b[31mOne\x81\nFile1=http://p.example/\x7fs\x0b\n",
         "Pls [31mOne",
         "http://www.",
         {"http://p.example/s"}},
        {"ctrl.m3u",
         "#EXTM3U\n#EXTINF:-1,M3u\x02Two\nhttp://m.example/\x03s\n",
         "M3uTwo",
         "http://www.",
         {"http://m.example/s"}},
        {"ctrl.asx",
         "<asx version=\"3.0\">\n<title>Line1&#13;&#10;http://evil.example/home</title>\n"
         "<author>http://h.example/&#10;x&#1;</author>\n"
         "<entry><ref href=\"http://a.example/&#1;s&#13;&#10;\" /></entry>\n"
         "<entry><ref href=\"&#13;&#10;http://b.example/\" /></entry>\n</asx>\n",
         "Line1http://evil.example/home",
         "http://h.example/x",
         {"http://a.example/s", "http://b.example/"}},
        {"ctrl.vlm",
         "Vlm\nName\x01\r\nhttp://v\x02.example\r\n3\r\n1\r\nhttp://v.example/\x85s",
         "VlmName",
         "http://v.example",
         {"http://v.example/s"},
         "3"},
        {"ctrl.txt",
         "listen at http://t.example/\x01x\x8d now\n",
         "Unknown Station",
         "http://www.",
         {"http://t.example/x"}},
    };
    for (const ControlCase& c : cases) {
        const QString path = QStringLiteral("stations/") + c.file;
        if (path.endsWith(".vlm"))
            WriteStation(path, c.bytes, {});
        else
            ASSERT_TRUE(folder->WriteFile(path, c.bytes));
        pagesShown.clear();
        OpenEditorFile(path);
        ASSERT_EQ(pagesShown, std::vector<int>{6}) << c.file;
        EXPECT_EQ(EditorNameField->Text(), c.name) << c.file;
        EXPECT_EQ(EditorHomepageField->Text(), c.homepage) << c.file;
        EXPECT_EQ(EditorUrls(), c.urls) << c.file;
        for (const QString& field : {EditorNameField->Text(), EditorHomepageField->Text(), EditorFileNameField->Text()})
            EXPECT_FALSE(HoldsControlCharacter(field)) << c.file;

        EditorFileNameField->SetText("saved");
        Save();
        // The saved names here are all Latin-1 with no mark, so reading the entry as Latin-1 gives
        // the typed text back.
        const QStringList lines = QString::fromLatin1(Entry("stations/saved.vlm", "station_id.txt")).split("\r\n");
        // A saved line holds exactly the cleaned field: name, homepage, genre and URL count,
        // followed by the URLs.
        EXPECT_EQ(lines, QStringList({c.name, c.homepage, c.genre, QString::number(c.urls.size())}) + c.urls) << c.file;
        for (const QString& line : lines)
            EXPECT_FALSE(HoldsControlCharacter(line)) << c.file;
    }
}

// A playlist that cannot be read (a folder, a FIFO, no read right) or is too large to be
// one opens the editor with no URL; a plain text that cannot be read leaves it closed.
TEST_F(EditorTest, UnreadableOrOversizedPlaylistsOpenTheEditorWithNoUrl)
{
    const QByteArray entries = "[playlist]\nNumberOfEntries=1\nTitle1=Big\nFile1=http://big.example/s\n";
    ASSERT_TRUE(QDir().mkpath("lists/folder.pls"));
    ASSERT_TRUE(QDir().mkpath("lists/folder.txt"));
    // A FIFO would block a plain read, so it has to count as unreadable.
    ASSERT_EQ(mkfifo("lists/fifo.m3u", 0644), 0);
    ASSERT_TRUE(folder->WriteFile("lists/noread.asx", "<title>T</title>\n<ref href=\"http://x.example/\" />\n"));
    // With only the owner's write right left, the file cannot be read.
    ASSERT_TRUE(QFile::setPermissions("lists/noread.asx", QFileDevice::WriteOwner));
    // 3 MiB of newlines put the entries past the size limit, so they are never read.
    ASSERT_TRUE(folder->WriteFile("lists/big.pls", QByteArray(3 * 1024 * 1024, '\n') + entries));
    QStringList unreadable{"lists/folder.pls", "lists/fifo.m3u", "lists/big.pls"};
    if (geteuid() != 0)  // the superuser reads every file
        unreadable << "lists/noread.asx";
    for (const QString& path : unreadable) {
        pagesShown.clear();
        OpenEditorFile(path);
        EXPECT_EQ(pagesShown, std::vector<int>{6}) << path.toStdString();
        EXPECT_EQ(EditorNameField->Text(), "Unknown Station") << path.toStdString();
        EXPECT_EQ(EditorUrlCombo->RowCount(), 1) << path.toStdString();
        EXPECT_EQ(EditorUrlCombo->RowText(0), "0") << path.toStdString();
    }
    pagesShown.clear();
    // A folder named like a plain text leaves the editor closed, unlike the folder named like a
    // .pls above.
    OpenEditorFile("lists/folder.txt");
    EXPECT_EQ(pagesShown, std::vector<int>{});

    // A playlist just within the size is read whole, line ends and all.
    ASSERT_TRUE(folder->WriteFile("lists/long.pls", QByteArray(2 * 1024 * 1024 - entries.size(), '\n') + entries));
    OpenEditorFile("lists/long.pls");
    EXPECT_EQ(EditorNameField->Text(), "Big");
    EXPECT_EQ(EditorUrls(), QStringList{"http://big.example/s"});
}

TEST(DynRamStream2, GrowsByHalfAgainWhatItMustHold)
{
    auto stream = TDynRamStream2::Create(nullptr, 0, 1, 1);
    const char bytes[10] = {};
    EXPECT_EQ(stream->Write(bytes, 10), 10);
    // Holding 10 bytes in an empty stream needs 10, grown by half again to 15; the next 10 need
    // 20, and 20 × 1.5 gives 30.
    EXPECT_EQ(stream->Capacity(), 15);
    EXPECT_EQ(stream->Write(bytes, 10), 10);
    EXPECT_EQ(stream->Capacity(), 30);
    EXPECT_EQ(stream->Size(), 20);
}

}  // namespace
