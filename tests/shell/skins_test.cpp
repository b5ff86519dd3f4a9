// Skins: the list of skin archives, a skin fixture whose pictures are coloured apart
// so that each button shows which cell it got, the failure rules, and the colours.
#include "window_fixture.h"

#include "audio/playback.h"
#include "audio/recording.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/pick_requesters.h"
#include "platform/gui/system_colours.h"
#include "platform/io/zip_writer.h"
#include "settings/embedded_files.h"
#include "settings/settings.h"
#include "shell/event_dispatch.h"
#include "shell/skins.h"
#include "support/hostile_pictures.h"
#include "support/temp_program_folder.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A strip of square cells, cell k filled with colours[k].
QImage StripPicture(int side, const std::vector<QColor>& colours)
{
    // The strip is one cell high and colours.size() cells wide, with cell k filled from x = k *
    // side; three colours at side 30 give a 90 x 30 picture whose cell 2 starts at x = 60.
    QImage picture(side * int(colours.size()), side, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    for (size_t k = 0; k < colours.size(); ++k)
        painter.fillRect(int(k) * side, 0, side, side, colours[k]);
    return picture;
}

// A single picture of one colour, for the slider entries, which are not split into cells.
QImage Solid(int width, int height, const QColor& colour)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

// Encodes into memory through a QBuffer, and the format chooses the encoder, so a caller can store
// JPEG bytes under a ".png" entry name; the result of save is not checked, so a failed encode
// gives empty bytes.
QByteArray Encoded(const QImage& picture, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Red is n, green is 255 - n and blue is 7n mod 256, so each n from 0 to 255 gives its own colour;
// for example, Shade(40) is (40, 215, 24).
QColor Shade(int n)
{
    return QColor(n, 255 - n, (n * 7) % 256);
}

// The shades step n by ten, so Shades(40, 3) is Shade(40), Shade(50) and Shade(60), which the
// tests read back as cells 0, 1 and 2 of the mute and stop strip.
std::vector<QColor> Shades(int first, int count)
{
    std::vector<QColor> colours;
    colours.reserve(count);
    for (int k = 0; k < count; ++k)
        colours.push_back(Shade(first + 10 * k));
    return colours;
}

// The centre pixel stays clear of cell edges; a null picture gives an invalid QColor, which equals
// no real shade, so a button without a picture fails the comparison instead of being read.
QColor Centre(const QImage& picture)
{
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// The button's name goes into the failure message so that a failing check among the many in a test
// can be told apart.
void ExpectShows(const gui::ImageButton* button, const QColor& colour)
{
    EXPECT_EQ(Centre(button->Picture()), colour) << button->Name().toStdString();
}

// Every entry of a skin, in distinct colours; one entry named in capitals and one a
// JPEG under a ".png" name.
void WriteBlueSkin(const testsupport::TempProgramFolder& folder, bool withDownloadPicture = true)
{
    // The archive goes into the temporary folder's "skins" directory, which is where ListSkins
    // later finds it.
    ASSERT_TRUE(QDir().mkpath(folder.Path("skins")));
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(folder.Path("skins/Blue.skn")), io::ZipStatus::Ok);
    // An ASSERT_EQ inside the lambda returns only from the lambda on failure; the test is still
    // marked as failed.
    auto add = [&zip](const char* name, const QByteArray& bytes) {
        ASSERT_EQ(zip.Add(QString::fromLatin1(name), bytes), io::ZipStatus::Ok);
    };
    add("vlm_back_forw.png", Encoded(StripPicture(30, Shades(10, 2))));
    add("vlm_mute_stop.png", Encoded(StripPicture(30, Shades(40, 3))));
    // Four 8-pixel cells, shades 80 to 110: the pane toggle uses cells 0 and 1 and the record
    // button uses cells 2 and 3.
    add("vlm_hist_rec.png", Encoded(StripPicture(8, Shades(80, 4))));
    // The capitals check that the entry is found without regard to case, because ProxyLoginButton
    // must still show Shade(130).
    add("VLM_LOGIN.PNG", Encoded(StripPicture(30, Shades(130, 1))));
    // Passing false leaves this entry out, so the new-version button has nothing to load.
    if (withDownloadPicture)
        add("vlm_dl_update.png", Encoded(StripPicture(30, Shades(140, 1))));
    // Cells 150, 160 and 170 go to the new-station button, all four back buttons and the
    // database-update button.
    add("vlm_c_b_u.png", Encoded(StripPicture(30, Shades(150, 3))));
    add("vlm_s_o_a.png", Encoded(StripPicture(30, Shades(190, 3))));
    add("vlm_fav_list.png", Encoded(StripPicture(30, Shades(5, 2))));
    // JPEG is lossy, so the test checks this solid blue only within ranges.
    add("vlm_save.png", Encoded(StripPicture(30, {QColor(0, 0, 255)}), "JPG"));
    add("vlm_load_all.png", Encoded(StripPicture(16, Shades(25, 3))));
    // Twelve cells, shades 1 to 111; cell 11 is Shade(1 + 10 * 11) = Shade(111).
    add("vlm_favstation_listbox.png", Encoded(StripPicture(20, Shades(1, 12))));
    // The left and right meters start at different shades, so a mix-up between them would show.
    add("vlm_spec_left.png", Encoded(StripPicture(15, Shades(2, 15))));
    add("vlm_spec_right.png", Encoded(StripPicture(15, Shades(3, 15))));
    add("vlm_volumeslider.png", Encoded(Solid(5, 22, Shade(222))));
    add("vlm_volumeslider_bg.png", Encoded(Solid(55, 30, Shade(233))));
    // Close must succeed before ListSkins reads the file, or the archive is incomplete.
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
}

// The row is found by its text and selected, and then the combo's GadgetAction is dispatched with
// the row as data, as a user's pick would be; FAIL() ends only this helper, and the test is still
// marked as failed.
void SelectSkinRow(const QString& name)
{
    for (int row = 0; row < SkinCombo->RowCount(); ++row)
        if (SkinCombo->RowText(row) == name) {
            SkinCombo->Select(row);
            DispatchToHandler(gui::EventKind::GadgetAction, SkinCombo, row);
            return;
        }
    FAIL() << "no skin row " << name.toStdString();
}

QStringList SkinRows()
{
    QStringList rows;
    for (int row = 0; row < SkinCombo->RowCount(); ++row)
        rows << SkinCombo->RowText(row);
    return rows;
}

class Skins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is shared by the tests, so its rows are cleared; the rows then come only from
        // this test's own ListSkins call.
        UseBuiltWindow();
        SkinCombo->ClearRows();
    }
    // The states the tests set go back, for the tests after these in the process.
    void TearDown() override
    {
        PlaybackMuted = savedMuted;
        RecordingActive = savedRecording;
        SettingsPaneTab = savedPaneTab;
        SettingsListMode = savedListMode;
        SettingsSkin = savedSkin;
        // Removes the colour-dialog fake, whose lambda holds references to a finished test's
        // locals.
        gui::SetColourRequesterFake(nullptr);
    }
    // The members are initialised when the fixture is constructed, before SetUp, so they hold the
    // states from before the test changes them.
    const int savedMuted = PlaybackMuted;
    const int savedRecording = RecordingActive;
    const int savedPaneTab = SettingsPaneTab;
    const int savedListMode = SettingsListMode;
    const QString savedSkin = SettingsSkin;
    // Each test gets its own program folder, so the skin archives of one test never appear in
    // another.
    testsupport::TempProgramFolder folder;
};

TEST_F(Skins, ListHoldsDefaultThenTheArchivesAndSelectsTheStoredOne)
{
    // The expected rows show that ".skn" and "notes.txt" are not listed, that "a.skn.bak" appears
    // as "a", and that a file named Default.skn adds a second "Default" row after the built-in
    // first one; the other rows are alphabetical without regard to case.
    for (const char* name : {"Blue.skn", "Red.skn", ".skn", "a.skn.bak", "Default.skn", "notes.txt"})
        ASSERT_TRUE(folder.WriteFile(QString("skins/") + name, "x"));
    // The stored name keeps its ".skn" extension, while the combo shows the name without it.
    SettingsSkin = "Red.skn";
    ListSkins();
    EXPECT_EQ(SkinRows(), QStringList({"Default", "a", "Blue", "Default", "Red"}));
    EXPECT_EQ(SkinCombo->Text(), "Red");
}

TEST_F(Skins, WithoutTheFolderOnlyDefaultAndAStoredSkinThatIsGoneLeavesItSelected)
{
    // No skins folder exists here, so the built-in row is the only one, and a stored name that
    // matches no row leaves row 0 selected.
    SettingsSkin = "Gone.skn";
    ListSkins();
    EXPECT_EQ(SkinRows(), QStringList({"Default"}));
    EXPECT_EQ(SkinCombo->Selected(), 0);
}

TEST_F(Skins, SkinPicturesReplaceEveryButtonsPictureWithTheStateDependentCells)
{
    WriteBlueSkin(folder);
    ListSkins();
    // The four states are set before the skin is applied, because the cell each button takes
    // depends on them.
    PlaybackMuted = 1;
    RecordingActive = 1;
    SettingsPaneTab = 1;
    SettingsListMode = 1;
    SelectSkinRow("Blue");
    EXPECT_EQ(SettingsSkin, "Blue.skn");
    // Previous takes cell 0 of the back and forward strip, Shade(10), and Next takes cell 1,
    // Shade(20).
    ExpectShows(PreviousButton, Shade(10));
    ExpectShows(NextButton, Shade(20));
    ExpectShows(MuteButton, Shade(50));  // muted: cell 1
    ExpectShows(StopButton, Shade(60));
    ExpectShows(RecordButton, Shade(110));      // recording: cell 3
    ExpectShows(PaneToggleButton, Shade(80));   // pane tab 1: cell 0
    ExpectShows(ProxyLoginButton, Shade(130));  // found without regard to case
    ExpectShows(NewVersionButton, Shade(140));
    ExpectShows(NewStationButton, Shade(150));
    // All four back buttons share cell 1 of the same strip.
    for (const gui::ImageButton* back : {OptionsBackButton, AboutBackButton, PlayerBackButton, CreditsBackButton})
        ExpectShows(back, Shade(160));
    ExpectShows(DatabaseUpdateButton, Shade(170));
    ExpectShows(NowPlayingButton, Shade(190));
    ExpectShows(OptionsButton, Shade(200));
    ExpectShows(AboutButton, Shade(210));
    ExpectShows(ListModeButton, Shade(15));                   // list mode 1: cell 1
    const QColor save = Centre(EditorSaveButton->Picture());  // JPEG bytes under a .png name
    EXPECT_LT(save.red(), 40);
    EXPECT_GT(save.blue(), 200);
    // The station list box shares the row icon strip, so the list's own strip shows the skin's
    // cell 11.
    EXPECT_EQ(StationRowIconStrip.CellCount(), 12);
    EXPECT_EQ(Centre(StationListBox->IconStrip().Cell(11)), Shade(111));
    EXPECT_EQ(Centre(MeterLeftStrip.Cell(0)), Shade(2));
    EXPECT_EQ(ConnectDotsStrip.CellCount(), 3);
    EXPECT_EQ(Centre(VolumeKnob->Picture()), Shade(222));
    EXPECT_EQ(Centre(VolumeTrack->Picture()), Shade(233));

    // With every state flipped, choosing the same skin again picks the other cells: mute cell 0 is
    // Shade(40), record cell 2 is Shade(100), pane tab 0 cell 1 is Shade(90) and list mode 0 cell
    // 0 is Shade(5).
    PlaybackMuted = 0;
    RecordingActive = 0;
    SettingsPaneTab = 0;
    SettingsListMode = 0;
    SelectSkinRow("Blue");
    ExpectShows(MuteButton, Shade(40));
    ExpectShows(RecordButton, Shade(100));
    ExpectShows(PaneToggleButton, Shade(90));
    ExpectShows(ListModeButton, Shade(5));

    // Default stores "Default.skn" and puts back the built-in strips, compared here cell for cell.
    SelectSkinRow("Default");
    EXPECT_EQ(SettingsSkin, "Default.skn");
    EXPECT_EQ(PreviousButton->Picture(), LoadBuiltInStrip("vlm_back_forw.png").Cell(0));
    EXPECT_EQ(MuteStopStrip.Cell(2), LoadBuiltInStrip("vlm_mute_stop.png").Cell(2));
}

TEST_F(Skins, AMissingEntryLeavesItsButtonWithoutAPicture)
{
    WriteBlueSkin(folder, false);
    ListSkins();
    SelectSkinRow("Blue");
    // Only the button whose entry is missing loses its picture; the entries next to it still load.
    EXPECT_TRUE(NewVersionButton->Picture().isNull());
    ExpectShows(NewStationButton, Shade(150));
}

TEST_F(Skins, ASkinThatDoesNotOpenKeepsTheSharedStripsAndEmptiesTheRest)
{
    ASSERT_TRUE(folder.WriteFile("skins/Broken.skn", "not a zip archive"));
    ListSkins();
    // Muting is held fixed so that the stop picture copied before the skin change and the one read
    // after it come from the same state.
    PlaybackMuted = 0;
    // A copy: the button's picture changes with the skin.
    const QImage stop = StopButton->Picture();  // NOLINT(performance-unnecessary-copy-initialization)
    ASSERT_FALSE(stop.isNull());
    SelectSkinRow("Broken");
    EXPECT_EQ(SettingsSkin, "Broken.skn") << "the next start tries it again";
    // Stop, mute, record and the row icons keep their pictures, while the buttons and sliders that
    // take only skin pictures go null.
    EXPECT_EQ(StopButton->Picture(), stop);
    EXPECT_FALSE(MuteButton->Picture().isNull());
    EXPECT_FALSE(RecordButton->Picture().isNull());
    EXPECT_FALSE(StationRowIconStrip.IsEmpty());
    EXPECT_TRUE(PreviousButton->Picture().isNull());
    EXPECT_TRUE(OptionsButton->Picture().isNull());
    EXPECT_TRUE(VolumeKnob->Picture().isNull());
    EXPECT_TRUE(VolumeTrack->Picture().isNull());
}

// A skin of small files that would each decode to 64 MB: every entry a flat 4096 x 4096
// PNG, except the login picture at four times its built-in sides, the most a picture may
// have.
TEST_F(Skins, PicturesFarLargerThanTheBuiltInOnesCountAsEntriesThatDoNotLoad)
{
    QImage flat(4096, 4096, QImage::Format_Mono);  // a 1-bit PNG: quick to make, 64 MB decoded
    flat.fill(1);
    // The ASSERT_LT on the next line checks that the compressed entry stays small, so only its
    // decoded size can make it fail to load.
    const QByteArray huge = testsupport::PngOf(flat);
    ASSERT_LT(huge.size(), 200 * 1024);
    ASSERT_TRUE(QDir().mkpath(folder.Path("skins")));
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(folder.Path("skins/Huge.skn")), io::ZipStatus::Ok);
    for (const char* name :
         {"vlm_back_forw.png", "vlm_mute_stop.png", "vlm_hist_rec.png", "vlm_dl_update.png", "vlm_c_b_u.png",
          "vlm_s_o_a.png", "vlm_fav_list.png", "vlm_save.png", "vlm_load_all.png", "vlm_favstation_listbox.png",
          "vlm_spec_left.png", "vlm_spec_right.png", "vlm_volumeslider.png", "vlm_volumeslider_bg.png"})
        ASSERT_EQ(zip.Add(QString::fromLatin1(name), huge), io::ZipStatus::Ok);
    // At 120 x 120 the login picture is at the size limit described above, so it must still load
    // and show Shade(130).
    ASSERT_EQ(zip.Add(u"vlm_login.png", Encoded(Solid(120, 120, Shade(130)))), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    ListSkins();
    SelectSkinRow("Huge");
    EXPECT_EQ(SettingsSkin, "Huge.skn");
    ExpectShows(ProxyLoginButton, Shade(130));
    for (const gui::ImageButton* b : {PreviousButton, MuteButton, StopButton, RecordButton, NewVersionButton,
                                      NewStationButton, OptionsButton, ListModeButton, EditorSaveButton})
        EXPECT_TRUE(b->Picture().isNull()) << b->Name().toStdString();
    // The strips are emptied too, not only the button pictures.
    EXPECT_TRUE(ConnectDotsStrip.IsEmpty());
    EXPECT_TRUE(StationRowIconStrip.IsEmpty());
    EXPECT_TRUE(MeterLeftStrip.IsEmpty());
    EXPECT_TRUE(MeterRightStrip.IsEmpty());
    EXPECT_TRUE(VolumeKnob->Picture().isNull());
    EXPECT_TRUE(VolumeTrack->Picture().isNull());
    // Choosing Default loads the built-in strips again after a skin that emptied them.
    SelectSkinRow("Default");
    EXPECT_FALSE(StationRowIconStrip.IsEmpty());
}

// The text colour is read from the WindowText role of the gadget's palette, and the background
// from the Window role.
QColor TextColourOf(const gui::Gadget* g)
{
    return g->Widget()->palette().color(QPalette::WindowText);
}

QColor BackgroundOf(const gui::Gadget* g)
{
    return g->Widget()->palette().color(QPalette::Window);
}

void PressSwatch(gui::Panel* swatch)
{
    DispatchToHandler(gui::EventKind::MouseDown, swatch, 2);  // any button
}

// The checkbox is set first and the dispatched action carries 1 or 0, so the handler sees both the
// state and the event.
void ClickColours(bool on)
{
    ColoursCheckBox->SetChecked(on);
    DispatchToHandler(gui::EventKind::GadgetAction, ColoursCheckBox, on ? 1 : 0);
}

TEST_F(Skins, TextColourGoesOnTheThirtyGadgetsOnlyAndMinusOneIsTheSystemsColour)
{
    const QColor before = TextColourOf(AboutTitleLabel);
    // The colour goes onto the listed labels and onto the swatch's background, while
    // AboutTitleLabel, which is not among them, keeps its colour.
    ApplyTextColour(10, 20, 30);
    for (const gui::Gadget* g : std::initializer_list<const gui::Gadget*>{
             TitleLabel, StatusLabel, LanguageLabel, SearchLabel, AboutRiskLabel, RecordingsFolderLabel})
        EXPECT_EQ(TextColourOf(g), QColor(10, 20, 30)) << g->Name().toStdString();
    EXPECT_EQ(BackgroundOf(TextColourSwatch), QColor(10, 20, 30));
    EXPECT_EQ(TextColourOf(AboutTitleLabel), before) << "no other gadget's colour is set";
    // A red of -1 chooses the system's text colour whatever the other two components are.
    ApplyTextColour(-1, 99, 99);
    EXPECT_EQ(TextColourOf(TitleLabel), gui::SystemTextColour());
}

TEST_F(Skins, ColourDialogsOpenOnTheStoredColoursAndTheLabelsFollowOnlyWhileTheOptionIsOn)
{
    SettingsUseColours = 0;
    SettingsTextRed = SettingsTextGreen = SettingsTextBlue = -1;
    // These window components are out of range on both sides, to show the modulo used when the
    // dialog opens.
    SettingsWindowRed = 300;
    SettingsWindowGreen = 20;
    SettingsWindowBlue = -2;
    std::vector<QColor> opened;
    gui::ColourChoice answer{true, QColor(1, 2, 3)};
    // The fake records each starting colour and returns answer, which it captures by reference, so
    // reassigning answer changes what the next dialog gives.
    gui::SetColourRequesterFake([&](const QColor& start) {
        opened.push_back(start);
        return answer;
    });
    const QColor labelBefore = TextColourOf(TitleLabel);
    PressSwatch(TextColourSwatch);
    EXPECT_EQ(opened.back(), QColor(255, 255, 255)) << "-1 taken modulo 256";
    EXPECT_EQ(SettingsTextRed, 1);
    EXPECT_EQ(SettingsTextBlue, 3);
    EXPECT_EQ(BackgroundOf(TextColourSwatch), QColor(1, 2, 3));
    EXPECT_EQ(TextColourOf(TitleLabel), labelBefore) << "the option is off";

    answer = {true, QColor(90, 80, 70)};
    PressSwatch(WindowColourSwatch);
    // The components are taken modulo 256: 300 becomes 44, 20 stays 20, and -2 becomes 254.
    EXPECT_EQ(opened.back(), QColor(44, 20, 254));
    EXPECT_EQ(BackgroundOf(WindowColourSwatch), QColor(90, 80, 70));
    EXPECT_EQ(SettingsWindowRed, 90);

    // An answer with false stands for a cancelled dialog.
    answer = {false, QColor()};
    PressSwatch(WindowColourSwatch);
    EXPECT_EQ(SettingsWindowRed, 90) << "a cancelled dialog changes nothing";

    // Turning the option on applies the stored text colour to the labels and the stored window
    // colour to the main window.
    ClickColours(true);
    EXPECT_EQ(SettingsUseColours, 1);
    EXPECT_EQ(TextColourOf(TitleLabel), QColor(1, 2, 3));
    EXPECT_EQ(BackgroundOf(MainWindow), QColor(90, 80, 70));

    // Turning the option off sets the text components back to -1 and the window components to the
    // system's window colour.
    ClickColours(false);
    EXPECT_EQ(SettingsUseColours, 0);
    EXPECT_EQ(SettingsTextRed, -1);
    EXPECT_EQ(QColor(SettingsWindowRed, SettingsWindowGreen, SettingsWindowBlue), gui::SystemWindowColour());
    EXPECT_EQ(TextColourOf(TitleLabel), gui::SystemTextColour());
    EXPECT_EQ(BackgroundOf(MainWindow), gui::SystemWindowColour());
}

// vlm.ini's "Colors=1;300;-5;1000;999;-2;256;": each component's low byte, the window
// colour as the text colour.
TEST_F(Skins, OutOfRangeColoursTakeEachComponentsLowByte)
{
    SettingsWindowRed = 300;
    SettingsWindowGreen = -5;
    SettingsWindowBlue = 1000;
    SettingsTextRed = 999;
    SettingsTextGreen = -2;
    SettingsTextBlue = 256;
    // The low bytes work out as 300 to 44, -5 to 251 and 1000 to 1000 - 768 = 232.
    EXPECT_EQ(SettingsWindowColour(), QColor(44, 251, 232)) << "the window's colour at start-up";
    ClickColours(true);
    EXPECT_EQ(BackgroundOf(MainWindow), QColor(44, 251, 232));
    // Likewise, 999 becomes 231, -2 becomes 254 and 256 becomes 0.
    EXPECT_EQ(TextColourOf(TitleLabel), QColor(231, 254, 0));
    // TearDown does not restore SettingsUseColours, so the option is turned back off here.
    ClickColours(false);
}

TEST(BuiltInPictures, EachIsDecodedOnceAndTheMaskIsPartOfWhatWasAskedFor)
{
    // This test does not use the fixture, so the embedded files are registered before they are
    // read.
    RegisterEmbeddedFiles();
    const QImage first = LoadBuiltInImage("vlm_save.png");
    ASSERT_FALSE(first.isNull());
    // An equal cacheKey means the same image data came back, not a second decode.
    EXPECT_EQ(LoadBuiltInImage("vlm_save.png").cacheKey(), first.cacheKey()) << "decoded again";
    const QImage masked = LoadBuiltInImage("vlm_save.png", draw::LoadMasked);
    // The masked variant is cached under its own key, apart from the plain one.
    EXPECT_NE(masked.cacheKey(), first.cacheKey());
    EXPECT_EQ(LoadBuiltInImage("vlm_save.png", draw::LoadMasked).cacheKey(), masked.cacheKey());
    EXPECT_TRUE(LoadBuiltInImage("no_such_picture.png").isNull());
}

}  // namespace
