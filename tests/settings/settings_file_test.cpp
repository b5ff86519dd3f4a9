// vlm.ini as written and read: the exact default bytes, a full round trip, the
// clamps and key rules of the reader, the Build check, and files that are damaged,
// odd or unreadable.
#include "settings_fixture.h"
#include "support/fake_secret_store.h"

#include "settings/settings_fields.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace settingstest;

namespace {

// Exact bytes the writer produces from the defaults, one line per key in the order it writes them.
// DefaultsAreWrittenByteForByte compares the saved file with this whole.
const QByteArray DefaultIni = IniLines({
    "Build\t\t=230701 (Quellmark)",
    "List/Lang/Skn\t=0;6;;",
    "Buff/Vol/Stat\t=0;75;0;",
    "Station\t\t=0;;",
    "Position\t=0;0;0;278;154;0;",
    "SMin/Instance\t=0;1;",
    "Spectrum\t=1;0;",
    "Server\t\t=http://stations.velmora.example/",
    "Homepage\t=https://www.velmora.example/",
    "Auto/Last/UpdM\t=1;;0;",
    "Colors\t\t=0;212;208;200;-1;-1;-1;",
    "Index/Tab\t=1;0;",
    "Tips/Hotkeys\t=0;0;",
    "Proxy\t\t=0;proxy.example.com:8888;user;password;",
    "Encoder\t\t=ogg;10;recordings/;",
    "Search\t\t=Dis;Goo;Sta;You;",
});

// Every variable away from its default (texts without ";").
void SetEveryVariable(const QString& stationName, const QString& folder)
{
    // Both SaveLastStation and SavePosition are 1, so a save with a running-program source
    // replaces the station and window values given here.
    SettingsListMode = 1;
    SettingsLanguage = 25;
    SettingsSkin = QStringLiteral("Dark Night.skn");
    SettingsBufferSize = 2;
    SettingsVolume = 33;
    SettingsBufferStatus = 1;
    SettingsSaveLastStation = 1;
    SettingsLastStation = stationName;
    SettingsSavePosition = 1;
    SettingsAlwaysOnTop = 1;
    SettingsStartMinimized = 1;
    SettingsSingleInstance = 0;
    SettingsSpectrumOn = 0;
    SettingsSpectrumStyle = 7;
    SettingsServerUrl = QStringLiteral("http://127.0.0.1:8080/vlm/");
    SettingsHomepageUrl = QStringLiteral("https://example.org/home");
    SettingsAutoUpdateCheck = 0;
    SettingsLastUpdateCheck = QStringLiteral("2023/07");
    SettingsUpdateMode = 1;
    SettingsUseColours = 1;
    SettingsWindowRed = 1;
    SettingsWindowGreen = 2;
    SettingsWindowBlue = 3;
    SettingsTextRed = 250;
    SettingsTextGreen = 0;
    SettingsTextBlue = 128;
    SettingsQuickstart = 0;
    SettingsPaneTab = 1;
    SettingsTipsDisabled = 1;
    SettingsHotkeysDisabled = 4;
    SettingsSaveProxyPassword = 0;
    SettingsProxyServer = QStringLiteral("10.0.0.1:3128");
    SettingsProxyUser = QStringLiteral("bob");
    // With flag 0 the placeholder goes into the Proxy field itself, so the round trip needs no
    // secret store.
    SettingsProxyPassword = ProxyPasswordPlaceholder;
    SettingsEncoderFormat = QStringLiteral("mp3");
    SettingsEncoderQuality = 3;
    // Callers pass a folder ending in "/". The reader appends one to a folder without it, so any
    // other value would not read back equal.
    SettingsRecordingsFolder = folder;
}

// Station the fake running program reports as playing. It is a global so that the plain function
// below can return it.
QString stationFromPlayer;

// Values a save takes from the running program: the station, the window rectangle (x -20, y 40,
// width 300, height 400) and the engines "Goo;Wik;". The station and window are used only when
// their save flags are set; the engines are always taken.
SaveSettingsInputs RunningProgram()
{
    return {stationFromPlayer, QRect(-20, 40, 300, 400), QStringLiteral("Goo;Wik;")};
}

// Resets to start values, then moves a few texts and the volume away from them. A line the load
// failed to read then shows as a difference instead of matching by chance.
void Scramble()
{
    RestoreStartValues();
    SettingsSkin = QStringLiteral("x");
    SettingsVolume = 1;
    SettingsLastStation = QStringLiteral("other");
    SettingsRecordingsFolder = QStringLiteral("else/");
}

}  // namespace

// Shows which values a load without a file resets. Volume 75 and the empty skin come from the
// reader. Buffer status, server URL and proxy user keep what was set here. The load returns 0 in
// this case.
TEST_F(SettingsTest, NoFileGivesDefaultsAndKeepsStartValues)
{
    SettingsVolume = 3;
    SettingsSkin = QStringLiteral("old.skn");
    SettingsBufferStatus = 1;
    SettingsServerUrl = QStringLiteral("http://start/");
    SettingsProxyUser = QStringLiteral("start-user");
    ASSERT_EQ(LoadSettings(), 0);
    EXPECT_EQ(SettingsVolume, 75);
    EXPECT_EQ(SettingsSkin, QString());
    EXPECT_EQ(SettingsBufferStatus, 1);
    EXPECT_EQ(SettingsServerUrl, QStringLiteral("http://start/"));
    EXPECT_EQ(SettingsProxyUser, QStringLiteral("start-user"));
    EXPECT_FALSE(folder.Exists("vlm.ini")) << "reading must not create the file";
}

TEST_F(SettingsTest, DefaultsAreWrittenByteForByte)
{
    // Set to the window colours DefaultIni holds, so the comparison does not depend on the values
    // these variables start with.
    SettingsWindowRed = 212;
    SettingsWindowGreen = 208;
    SettingsWindowBlue = 200;
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(Ini(), DefaultIni);
}

// Written by hand from the file's layout, with a value in every field that no other
// field of its line holds and that no variable starts with: a field read into the wrong
// variable, or written in the wrong place, shows.
const QByteArray DistinctIni = IniLines({
    "Build\t\t=230701 (Quellmark)",
    "List/Lang/Skn\t=11;12;Dark Night.skn;",
    "Buff/Vol/Stat\t=13;14;15;",
    "Station\t\t=16;Radio Eins;",
    "Position\t=17;-18;19;320;321;22;",
    "SMin/Instance\t=23;24;",
    "Spectrum\t=25;7;",
    "Server\t\t=http://127.0.0.1:8080/vlm/",
    "Homepage\t=https://example.org/home",
    "Auto/Last/UpdM\t=26;2023/07;27;",
    "Colors\t\t=28;29;30;31;32;33;34;",
    "Index/Tab\t=35;1;",
    "Tips/Hotkeys\t=1;36;",
    "Proxy\t\t=1;10.0.0.1:3128;bob;;",
    "Encoder\t\t=mp3;9;my recordings/;",
    "Search\t\t=Goo;Wik;",
});

TEST_F(SettingsTest, EachFieldOfAHandWrittenFileReachesItsOwnVariableAndIsWrittenBackInPlace)
{
    // The Proxy line of DistinctIni has flag 1 and an empty field, so the password "s3cret" can
    // only come from this store.
    testsupport::FakeSecretStore store;
    store.secrets = {{ProxyPasswordSecretName.toString(), QStringLiteral("s3cret")}};
    SetProxyPasswordStore(&store);
    WriteIni(DistinctIni);
    LoadSettings();

    // References to the globals, so the values compared are the ones the load left. Each expected
    // number is the one DistinctIni puts in that variable's field.
    const struct {
        const char* name;
        const int& variable;
        int value;
    } numbers[] = {
        {"SettingsListMode", SettingsListMode, 11},
        {"SettingsLanguage", SettingsLanguage, 12},
        {"SettingsBufferSize", SettingsBufferSize, 13},
        {"SettingsVolume", SettingsVolume, 14},
        {"SettingsBufferStatus", SettingsBufferStatus, 15},
        {"SettingsSaveLastStation", SettingsSaveLastStation, 16},
        {"SettingsSavePosition", SettingsSavePosition, 17},
        {"SettingsWindowX", SettingsWindowX, -18},
        {"SettingsWindowY", SettingsWindowY, 19},
        {"SettingsWindowWidth", SettingsWindowWidth, 320},
        {"SettingsWindowHeight", SettingsWindowHeight, 321},
        {"SettingsAlwaysOnTop", SettingsAlwaysOnTop, 22},
        {"SettingsStartMinimized", SettingsStartMinimized, 23},
        {"SettingsSingleInstance", SettingsSingleInstance, 24},
        {"SettingsSpectrumOn", SettingsSpectrumOn, 25},
        {"SettingsSpectrumStyle", SettingsSpectrumStyle, 7},
        {"SettingsAutoUpdateCheck", SettingsAutoUpdateCheck, 26},
        {"SettingsUpdateMode", SettingsUpdateMode, 27},
        {"SettingsUseColours", SettingsUseColours, 28},
        {"SettingsWindowRed", SettingsWindowRed, 29},
        {"SettingsWindowGreen", SettingsWindowGreen, 30},
        {"SettingsWindowBlue", SettingsWindowBlue, 31},
        {"SettingsTextRed", SettingsTextRed, 32},
        {"SettingsTextGreen", SettingsTextGreen, 33},
        {"SettingsTextBlue", SettingsTextBlue, 34},
        {"SettingsQuickstart", SettingsQuickstart, 35},
        {"SettingsPaneTab", SettingsPaneTab, 1},
        {"SettingsTipsDisabled", SettingsTipsDisabled, 1},
        {"SettingsHotkeysDisabled", SettingsHotkeysDisabled, 36},
        {"SettingsSaveProxyPassword", SettingsSaveProxyPassword, 1},
        {"SettingsEncoderQuality", SettingsEncoderQuality, 9},
    };
    const struct {
        const char* name;
        const QString& variable;
        const char* value;
    } texts[] = {
        {"SettingsSkin", SettingsSkin, "Dark Night.skn"},
        {"SettingsLastStation", SettingsLastStation, "Radio Eins"},
        {"SettingsServerUrl", SettingsServerUrl, "http://127.0.0.1:8080/vlm/"},
        {"SettingsHomepageUrl", SettingsHomepageUrl, "https://example.org/home"},
        {"SettingsLastUpdateCheck", SettingsLastUpdateCheck, "2023/07"},
        {"SettingsProxyServer", SettingsProxyServer, "10.0.0.1:3128"},
        {"SettingsProxyUser", SettingsProxyUser, "bob"},
        {"SettingsProxyPassword", SettingsProxyPassword, "s3cret"},
        {"SettingsEncoderFormat", SettingsEncoderFormat, "mp3"},
        {"SettingsRecordingsFolder", SettingsRecordingsFolder, "my recordings/"},
        {"SettingsSearchEngines", SettingsSearchEngines, "Goo;Wik;"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.variable, n.value) << n.name;
    for (const auto& t : texts)
        EXPECT_EQ(t.variable, QString::fromLatin1(t.value)) << t.name;
    // Every variable DescribeSettings lists must have a row, so a new setting left out of these
    // tables fails here.
    ASSERT_EQ(std::size(numbers) + std::size(texts), size_t(DescribeSettings().size())) << "a variable is unchecked";

    // With the file gone, the bytes compared below can only come from the variables the load
    // filled.
    ASSERT_TRUE(QFile::remove("vlm.ini"));
    SaveSettings();
    EXPECT_EQ(Ini(), DistinctIni);
}

TEST_F(SettingsTest, SavedFileReadsBackEveryValue)
{
    // The Latin-1 letters É and é keep the file single-byte.
    stationFromPlayer = QStringLiteral("Radio Été 80s");
    SetSaveSettingsInputsSource(RunningProgram);
    // The station passed here is replaced, since SaveLastStation is 1 and the save takes the
    // station from the running program.
    SetEveryVariable(QStringLiteral("ignored"), QStringLiteral("my recordings/"));
    SaveSettings();
    EXPECT_EQ(SettingsLastStation, stationFromPlayer);
    // The values -20 and 400 come from the rectangle of RunningProgram, because SavePosition is 1.
    EXPECT_EQ(SettingsWindowX, -20);
    EXPECT_EQ(SettingsWindowHeight, 400);
    EXPECT_EQ(SettingsSearchEngines, QStringLiteral("Goo;Wik;"));
    const QStringList saved = DescribeSettings();

    // Scrambling first means equal descriptions after the load prove each value was read from the
    // file.
    Scramble();
    LoadSettings();
    EXPECT_EQ(DescribeSettings(), saved);
    // Latin-1 text stays one byte per character, with no byte-order mark.
    const QByteArray bytes = Ini();
    EXPECT_TRUE(bytes.startsWith("Build\t\t="));
    // In Latin-1, É is byte C9 and é is E9, one byte each.
    EXPECT_TRUE(bytes.contains("Station\t\t=1;Radio \xC9t\xE9 80s;\r\n"));
}

// Driven by the field table, so that a new setting is covered by its row alone: each
// field away from its start value is written and read back as it was.
TEST_F(SettingsTest, EveryFieldOfTheTableReadsBackWhatWasWritten)
{
    // Counter giving each unbounded field its own value: the first field gets 101, the next 102,
    // and so on, so a value read into a neighbouring variable shows.
    int distinct = 100;
    for (const SettingsField& field : SettingsFields) {
        ++distinct;
        const FieldRead& read = field.read;
        // Numbers with the full int range take the counter. Bounded ones move one step inside
        // their range, up when below the upper limit and down otherwise: 10 with high 10 becomes
        // 9, so no clamp alters it. Folders end in "/" because the reader appends one.
        if (field.number && read.low == INT_MIN && read.high == INT_MAX)
            *field.number = distinct;
        else if (field.number)
            *field.number = *field.number < read.high ? *field.number + 1 : *field.number - 1;
        else if (read.kind == FieldKind::Folder)
            *field.text = QStringLiteral("folder %1/").arg(distinct);
        else if (read.kind != FieldKind::ProxyPassword)  // the placeholder: a password goes to the store
            *field.text = QStringLiteral("text %1").arg(distinct);
    }
    SaveSettings();
    const QStringList saved = DescribeSettings();
    // Sixteen CRLF endings mean none of the new values added or removed a line.
    ASSERT_EQ(Ini().count("\r\n"), 16);

    // Start values first, so every value after the load must have come from the file.
    RestoreStartValues();
    LoadSettings();
    EXPECT_EQ(DescribeSettings(), saved);
}

TEST_F(SettingsTest, RunningValuesAreTakenOnlyWhenTheirFlagIsSet)
{
    // The save flags are 0 by default. The station stays "Kept" and the window keeps x 0 and width
    // 278 instead of -20 and 300, while the engines are taken anyway.
    stationFromPlayer = QStringLiteral("Playing Now");
    SetSaveSettingsInputsSource(RunningProgram);
    SettingsLastStation = QStringLiteral("Kept");
    SaveSettings();
    EXPECT_EQ(SettingsLastStation, QStringLiteral("Kept"));
    EXPECT_EQ(SettingsWindowX, 0);
    EXPECT_EQ(SettingsWindowWidth, 278);
    EXPECT_EQ(SettingsSearchEngines, QStringLiteral("Goo;Wik;"));
}

TEST_F(SettingsTest, TextBeyondLatin1SurvivesThroughUtf8WithMark)
{
    // Greek and Cyrillic have no Latin-1 form, so the whole file is written as UTF-8 behind the
    // mark EF BB BF.
    SetEveryVariable(QStringLiteral("Ράδιο Αθήνα"), QStringLiteral("/home/Иван/Музыка/"));
    SaveSettings();
    const QStringList saved = DescribeSettings();
    const QByteArray bytes = Ini();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Build\t\t=230701 (Quellmark)\r\n"));
    // Still sixteen lines, the same as the Latin-1 file.
    EXPECT_EQ(bytes.count("\r\n"), 16);

    Scramble();
    LoadSettings();
    EXPECT_EQ(DescribeSettings(), saved);
}

TEST_F(SettingsTest, MarkedFilesReadLikeTheLatin1File)
{
    // Two lines holding é as Latin-1 byte E9, written four ways: Latin-1, UTF-8 with its mark, and
    // UTF-16 in both byte orders behind the marks FF FE and FE FF.
    const QString text = QString::fromLatin1(IniLines({"Station\t\t=1;Caf\xE9;", "Buff/Vol/Stat\t=1;42;1;"}));
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : text) {
        // Each character here is one UTF-16 unit, split into its low and high byte: é, U+00E9,
        // gives E9 00 little-endian and 00 E9 big-endian.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        utf16le += lo, utf16le += hi;
        utf16be += hi, utf16be += lo;
    }
    const QByteArray files[] = {text.toLatin1(), "\xEF\xBB\xBF" + text.toUtf8(), utf16le, utf16be};
    for (const QByteArray& bytes : files) {
        RestoreStartValues();
        WriteIni(bytes);
        LoadSettings();
        // The first four bytes in hex name the encoding of a failing case.
        EXPECT_EQ(SettingsLastStation, QStringLiteral("Café")) << bytes.toHex().left(8).constData();
        EXPECT_EQ(SettingsVolume, 42) << bytes.toHex().left(8).constData();
    }
}

// One row of the number rules: a one-line file, the variable it sets, and the value expected after
// loading it.
struct IntCase {
    const char* line;
    int* variable;
    int expected;
};

TEST_F(SettingsTest, ReaderClampsOnlyWhereItShould)
{
    // Out-of-range values fall back to a fixed value for some fields: spectrum style 9 or -1 gives
    // 0, and pane tab 5 or -1 gives 1. They clamp for others: quality 15 gives 10, and the flag 4
    // gives 1. Volume and list mode stay as read. Numbers past the int range saturate at INT_MAX
    // or INT_MIN, and window x of -2147483648 ends at -32767, not -32768.
    const IntCase cases[] = {
        {"Spectrum\t=1;9;", &SettingsSpectrumStyle, 0},
        {"Spectrum\t=1;-1;", &SettingsSpectrumStyle, 0},
        {"Spectrum\t=1;7;", &SettingsSpectrumStyle, 7},
        {"Index/Tab\t=1;5;", &SettingsPaneTab, 1},
        {"Index/Tab\t=1;-1;", &SettingsPaneTab, 1},
        {"Index/Tab\t=1;0;", &SettingsPaneTab, 0},
        {"Tips/Hotkeys\t=3;0;", &SettingsTipsDisabled, 1},
        {"Tips/Hotkeys\t=-4;0;", &SettingsTipsDisabled, 0},
        {"Tips/Hotkeys\t=0;-2;", &SettingsHotkeysDisabled, 0},
        {"Tips/Hotkeys\t=0;5;", &SettingsHotkeysDisabled, 5},
        {"Encoder\t\t=ogg;15;r/;", &SettingsEncoderQuality, 10},
        {"Encoder\t\t=ogg;-3;r/;", &SettingsEncoderQuality, 0},
        {"Proxy\t\t=4;h:1;u;password;", &SettingsSaveProxyPassword, 1},
        {"Proxy\t\t=-1;h:1;u;password;", &SettingsSaveProxyPassword, 0},
        {"Buff/Vol/Stat\t=0;500;0;", &SettingsVolume, 500},
        {"List/Lang/Skn\t=7;6;;", &SettingsListMode, 7},
        // Numbers: blanks skipped, a sign, digits up to the first other character.
        {"Buff/Vol/Stat\t=0;  42x;0;", &SettingsVolume, 42},
        {"Buff/Vol/Stat\t=0;abc;0;", &SettingsVolume, 0},
        {"Position\t=1;-17;0;0;0;0;", &SettingsWindowX, -17},
        {"Position\t=1;+8;0;0;0;0;", &SettingsWindowX, 8},
        {"Buff/Vol/Stat\t=0;99999999999999999999;0;", &SettingsVolume, 2147483647},
        {"Buff/Vol/Stat\t=0;-99999999999999999999;0;", &SettingsVolume, -2147483647 - 1},
        // The window's place and size stay inside what a screen can hold.
        {"Position\t=1;2147483647;0;0;0;0;", &SettingsWindowX, 32767},
        {"Position\t=1;-2147483648;0;0;0;0;", &SettingsWindowX, -32767},
        {"Position\t=1;0;-99999999999999999999;0;0;0;", &SettingsWindowY, -32767},
        {"Position\t=1;0;0;2147483647;0;0;", &SettingsWindowWidth, 32767},
        {"Position\t=1;0;0;-5;0;0;", &SettingsWindowWidth, 0},
        {"Position\t=1;0;0;0;2147483647;0;", &SettingsWindowHeight, 32767},
        {"Position\t=1;0;0;0;-2147483648;0;", &SettingsWindowHeight, 0},
        {"Position\t=1;-1200;1600;600;900;0;", &SettingsWindowX, -1200},
        // A key is what stands before "=" less one character.
        {"Buff/Vol/Stat=0;33;0;", &SettingsVolume, 75},
        {"Buff/Vol/Stat =0;33;0;", &SettingsVolume, 33},
        {"Buff/Vol/Stat\t\t\t=0;33;0;", &SettingsVolume, 33},
        {"buff/vol/stat\t=0;33;0;", &SettingsVolume, 75},
        {"  \tBuff/Vol/Stat\t=0;33;0;  \t", &SettingsVolume, 33},
        {"Buff/Vol/Stat\t0;33;0;", &SettingsVolume, 75},
        {"=Buff/Vol/Stat\t=0;33;0;", &SettingsVolume, 75},
        // A missing field reads as 0: width and height too.
        {"Position\t=1;5", &SettingsWindowWidth, 0},
        {"Position\t=1;5;6;", &SettingsWindowHeight, 0},
    };
    for (const IntCase& c : cases) {
        // Each row starts from start values with a single line, so a key that fails to match
        // leaves the reader's default volume of 75. For example, "Buff/Vol/Stat=" loses its last
        // letter and matches nothing.
        RestoreStartValues();
        WriteIni(IniLines({c.line}));
        LoadSettings();
        EXPECT_EQ(*c.variable, c.expected) << c.line;
    }
}

// Like IntCase, but for the text fields.
struct TextCase {
    const char* line;
    QString* variable;
    const char* expected;
};

TEST_F(SettingsTest, ReaderTextRules)
{
    // A last field without its closing ";" is dropped, so the skin reads empty, while spaces
    // inside a closed field stay. URLs, engines and the update month are trimmed, and an empty URL
    // falls back to its default. Text keeps any "=" after the first one. A trailing backslash
    // becomes "/", so "C:\Music\" reads "C:\Music/", and a missing or empty folder reads "/".
    const TextCase cases[] = {
        {"List/Lang/Skn\t=1;3;Default.skn", &SettingsSkin, ""},
        {"List/Lang/Skn\t=1;3; Blue ;", &SettingsSkin, " Blue "},
        {"Encoder\t\t=mp3;5;music;", &SettingsRecordingsFolder, "music/"},
        {"Encoder\t\t=mp3;5;music/;", &SettingsRecordingsFolder, "music/"},
        {"Encoder\t\t=mp3;5;C:\\Music\\;", &SettingsRecordingsFolder, "C:\\Music/"},
        {"Encoder\t\t=mp3;5;;", &SettingsRecordingsFolder, "/"},
        {"Encoder\t\t=mp3;5", &SettingsRecordingsFolder, "/"},
        {"Encoder\t\t=wav;5;r/;", &SettingsEncoderFormat, "wav"},
        {"Server\t\t=", &SettingsServerUrl, "http://stations.velmora.example/"},
        {"Server\t\t=  \t ", &SettingsServerUrl, "http://stations.velmora.example/"},
        {"Server\t\t=  http://local/ ", &SettingsServerUrl, "http://local/"},
        {"Homepage\t=", &SettingsHomepageUrl, "https://www.velmora.example/"},
        {"Homepage\t=https://a/b=c", &SettingsHomepageUrl, "https://a/b=c"},
        {"Search\t\t=", &SettingsSearchEngines, ""},
        {"Search\t\t=  Goo;You;  ", &SettingsSearchEngines, "Goo;You;"},
        {"Auto/Last/UpdM\t=1; 2023/07 ;0;", &SettingsLastUpdateCheck, "2023/07"},
        {"Station\t\t=1;a=b;", &SettingsLastStation, "a=b"},
        {"Proxy\t\t=0;;;", &SettingsProxyServer, ""},
    };
    for (const TextCase& c : cases) {
        RestoreStartValues();
        WriteIni(IniLines({c.line}));
        LoadSettings();
        EXPECT_EQ(*c.variable, QString::fromLatin1(c.expected)) << c.line;
    }
}

TEST_F(SettingsTest, LaterLineOfTheSameKeyWins)
{
    // The second Buff/Vol/Stat line replaces the first as a whole: volume 20, buffer size 2, and
    // its missing third field reads as 0. The Spectrum line between them is unaffected.
    WriteIni(IniLines({"Buff/Vol/Stat\t=0;10;0;", "Spectrum\t=0;3;", "Buff/Vol/Stat\t=2;20;"}));
    LoadSettings();
    EXPECT_EQ(SettingsVolume, 20);
    EXPECT_EQ(SettingsBufferSize, 2);
    EXPECT_EQ(SettingsBufferStatus, 0);
    EXPECT_EQ(SettingsSpectrumStyle, 3);
}

TEST_F(SettingsTest, ForeignBuildDiscardsTheStationIndex)
{
    // The index vlm.dat survives only when the trimmed Build value matches this build or no Build
    // key is present. An empty value counts as foreign.
    const struct {
        const char* line;
        bool indexKept;
    } cases[] = {
        {"Build\t\t=230701 (Quellmark)", true},
        {"Build\t\t=   230701 (Quellmark)  ", true},
        {"Build\t\t=230630 (Older)", false},
        {"Build \t=", false},
        {"Build=230630 (Older)", true},  // no Build line: the key lost its last letter
        {"Station\t\t=0;;", true},
    };
    for (const auto& c : cases) {
        // Recreated each round, since a foreign Build deletes it.
        ASSERT_TRUE(folder.WriteFile("vlm.dat", "index"));
        WriteIni(IniLines({c.line}));
        LoadSettings();
        EXPECT_EQ(folder.Exists("vlm.dat"), c.indexKept) << c.line;
    }
}

TEST_F(SettingsTest, DamagedFilesAreReadByTheRules)
{
    // A fixed seed keeps the random bytes, and so any failure, the same on every run.
    QRandomGenerator random(20230701);
    QByteArray binary(4096, '\0');
    for (char& b : binary)
        b = char(random.bounded(256));
    const QByteArray longName(1 << 20, 'n');
    // Empty; random bytes alone and behind each mark; an odd-length UTF-16 file whose last unit is
    // cut in half; a NUL inside a number; LF-only endings with an unterminated last line; a 1 MiB
    // station name; 5 MiB of "="; and long runs of separators.
    const QByteArray files[] = {
        "",
        binary,
        "\xFF\xFE" + binary,
        "\xFE\xFF" + binary.left(4095),
        "\xEF\xBB\xBF" + binary,
        QByteArray("Buff/Vol/Stat\t=0;4") + '\0' + "2;0;\r\n",
        "Spectrum\t=0;3;\nBuff/Vol/Stat\t=0;11;0;",
        "Station\t\t=1;" + longName + ";\r\nBuff/Vol/Stat\t=0;12;0;\r\n",
        QByteArray(5 * 1024 * 1024, '='),
        QByteArray(100000, ';') + "\r\n" + QByteArray(100000, '\n'),
    };
    for (const QByteArray& bytes : files) {
        RestoreStartValues();
        WriteIni(bytes);
        LoadSettings();
        // Each load must return and still leave an encoder format.
        EXPECT_EQ(SettingsEncoderFormat.isEmpty(), false);
    }
    // The plain-text ones read as written.
    WriteIni(files[6]);
    LoadSettings();
    EXPECT_EQ(SettingsSpectrumStyle, 3);
    EXPECT_EQ(SettingsVolume, 11);
    // The long name is read whole, and the line after it is still found.
    WriteIni(files[7]);
    LoadSettings();
    EXPECT_EQ(SettingsLastStation.size(), longName.size());
    EXPECT_EQ(SettingsVolume, 12);
}

TEST_F(SettingsTest, LineBreakInAValueCannotAddALine)
{
    SettingsSaveLastStation = 1;
    // The station holds an LF and a CRLF, with a whole Proxy line placed after the first break.
    stationFromPlayer = QStringLiteral("Evil\nProxy\t\t=1;evil.example:1;me;;\r\nX");
    SetSaveSettingsInputsSource(RunningProgram);
    SaveSettings();
    // Still sixteen lines: the breaks were replaced inside the value, the LF by a space as the
    // station read back shows. So the Proxy line read is the one the save wrote.
    EXPECT_EQ(Ini().count('\n'), 16);
    RestoreStartValues();
    LoadSettings();
    EXPECT_EQ(SettingsProxyServer, ProxyServerPlaceholder);
    EXPECT_TRUE(SettingsLastStation.startsWith(QStringLiteral("Evil Proxy")));
}

TEST_F(SettingsTest, FolderOrPipeInThePlaceOfTheFileIsNeitherReadNorWritten)
{
    // A folder cannot be opened either way; a pipe would block a reader or a writer.
    const auto makeFolder = [](const QByteArray& path) { return mkdir(path.constData(), 0700) == 0; };
    const auto makePipe = [](const QByteArray& path) { return mkfifo(path.constData(), 0600) == 0; };
    // Unary + turns each capture-less lambda into a function pointer, so both have one type in the
    // initializer list.
    for (const auto& make : {+makeFolder, +makePipe}) {
        testsupport::TempProgramFolder place;
        ASSERT_TRUE(make(place.Path("vlm.ini").toLocal8Bit()));
        SettingsVolume = 5;
        LoadSettings();
        // Volume 75 is the reader's default, not the 5 set above, so nothing was read from the
        // folder or pipe.
        EXPECT_EQ(SettingsVolume, 75);
        // Clears the last message first, so the check sees the one this save raised.
        gui::MessageInfo(QString());
        SaveSettings();
        EXPECT_EQ(gui::LastRequesterText(), QStringLiteral("Couldn't write to vlm.ini!"));
    }
}

TEST_F(SettingsTest, WriteProtectedFileIsNotRead)
{
    WriteIni(IniLines({"Buff/Vol/Stat\t=0;42;0;"}));
    // The file is left read-only. The load must then ignore it, so volume ends at the default 75
    // rather than 42.
    QFile::setPermissions(folder.Path("vlm.ini"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile probe(folder.Path("vlm.ini"));
    // Opening for writing still succeeds for a user who bypasses permissions, and then there is
    // nothing to test.
    if (probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user may write any file (root)";
    LoadSettings();
    EXPECT_EQ(SettingsVolume, 75);
}

TEST_F(SettingsTest, ALinkAtTheSettingsFileIsReplacedNotFollowed)
{
    ASSERT_TRUE(folder.WriteFile("elsewhere.txt", "keep me"));
    ASSERT_TRUE(QFile::link(folder.Path("elsewhere.txt"), folder.Path("vlm.ini")));
    SettingsVolume = 42;
    SaveSettings();
    // The link's target keeps its bytes, vlm.ini becomes a plain file with the new content, and no
    // vlm.ini.part is left behind.
    EXPECT_EQ(folder.ReadFile("elsewhere.txt"), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(folder.Path("vlm.ini")).isSymLink());
    EXPECT_TRUE(Ini().contains("Buff/Vol/Stat\t=0;42;0;\r\n"));
    EXPECT_FALSE(folder.Exists("vlm.ini.part"));
}

TEST_F(SettingsTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    // A file-size limit below the new file's size stops the write part of the way, as a
    // full disk would.
    const QByteArray old = IniLines({"Buff/Vol/Stat\t=0;42;0;"});
    WriteIni(old);
    // The current file-size limit is kept so it can be put back right after the save.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 100 bytes holds the old one-line file but not the full sixteen-line file the save writes.
    small.rlim_cur = 100;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    gui::MessageInfo(QString());
    SaveSettings();
    // The limit and handler are restored before any check, so the file reads below and later tests
    // run without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(gui::LastRequesterText(), QStringLiteral("Couldn't write to vlm.ini!"));
    EXPECT_EQ(Ini(), old);
    EXPECT_FALSE(folder.Exists("vlm.ini.part"));
}
