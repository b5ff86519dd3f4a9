// What the window build leaves behind: the states of the gadgets, the rows of the
// combos, the fitted scroll clients and the texts of the language.
#include "window_fixture.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "library/station_record.h"
#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the build checks: each test starts from the window that UseBuiltWindow resets to 278
// x 154 with the station-list page up, since the window itself is shared by the whole process.
class WindowBuild : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltWindow(); }
};

TEST_F(WindowBuild, TheWindowHasItsTitleAndLimits)
{
    // The title is compared exactly, leading space included.
    EXPECT_EQ(MainWindow->Widget()->windowTitle(), " Velmora");
    EXPECT_EQ(MainWindow->Widget()->minimumSize(), QSize(278, 154));
    EXPECT_EQ(MainWindow->Widget()->maximumWidth(), 600);
    EXPECT_TRUE(MainWindow->Widget()->acceptDrops());
    // The panel that owns the tray icon takes no room in the window.
    EXPECT_EQ(TrayOwnerPanel->Rect(), QRect(0, 0, 0, 0));
}

// These checks read the snapshot taken inside the build, not the gadgets' present state, which the
// fixture changes afterwards by showing a page.
TEST_F(WindowBuild, GadgetsStartHiddenOrShownAsTheBuildLeavesThem)
{
    for (gui::Gadget* g : std::initializer_list<gui::Gadget*>{WaitLabel, PaneToggleButton, PlayerPanes[0],
                                                              PlayerPanes[1], PlayerPanes[2], ConnectCancelButton,
                                                              NewVersionButton, EditorSpareField, ProxyLoginButton})
        EXPECT_TRUE(HiddenAfterBuild(g->Name())) << g->Name().toStdString();
    // An EXPECT_FALSE here would also pass for a name that was never recorded, because the lookup
    // defaults to false.
    for (gui::Gadget* g :
         std::initializer_list<gui::Gadget*>{PlayerPage, ConnectDot1, MeterPanel, RecordButton, StopButton})
        EXPECT_FALSE(HiddenAfterBuild(g->Name())) << g->Name().toStdString();
    // The station-list page is hidden in the snapshot even though the fixture shows it afterwards;
    // only the player page is visible when the build ends.
    for (gui::Gadget* g : std::initializer_list<gui::Gadget*>{StationListPage, OptionsPage, UpdatePage, AboutPage,
                                                              CreditsPage, EditorPage, ProxyPage})
        EXPECT_TRUE(HiddenAfterBuild(g->Name())) << g->Name().toStdString();
    // Since an unknown name reads as false, this passing also proves the window itself was
    // recorded.
    EXPECT_TRUE(HiddenAfterBuild("MainWindow")) << "start-up decides when the window shows";
    EXPECT_TRUE(TitleLabel->Widget()->font().bold());
    // The knob's x is half the volume setting, so a volume of 100 puts it at x 50.
    EXPECT_EQ(VolumeKnob->Rect(), QRect(SettingsVolume / 2, 4, 5, 22));
    EXPECT_EQ(ProxyUserField->Text(), SettingsProxyUser);
    // The proxy password starts masked, with its show box unchecked.
    EXPECT_TRUE(ProxyPasswordField->IsPassword());
    EXPECT_FALSE(ProxyShowPasswordCheckBox->IsChecked());
}

// The canvas's front buffer is the size of the canvas gadget, 274 x 87, as the geometry tests
// place it.
TEST_F(WindowBuild, TheStartPictureIsOnTheCanvas)
{
    const QImage& shown = SpectrumCanvas->Surface().FrontBuffer();
    ASSERT_EQ(shown.size(), QSize(274, 87));
    int lit = 0;
    // Row 40 is sampled every 10 pixels, x 0 to 270, giving 28 samples; more than 10 must be
    // non-black for the picture to count as drawn.
    for (int x = 0; x < shown.width(); x += 10)
        lit += shown.pixelColor(x, 40) != QColor(0, 0, 0) ? 1 : 0;
    EXPECT_GT(lit, 10);
}

// Each client's height is the bottom of its lowest gadget: 546 + 120 = 666 for the engine list in
// the options, and 177 + 82 = 259 for the logo preview in the editor.
TEST_F(WindowBuild, ScrollClientsAreFittedToTheirLowestGadgetWithoutStretchingThem)
{
    EXPECT_EQ(OptionsClient->Rect().height(), 666);
    EXPECT_EQ(EditorClient->Rect().height(), 259);
    EXPECT_EQ(SpectrumCheckBox->Rect(), QRect(3, 206, 16, 16));
    EXPECT_EQ(SaveLastStationLabel->Rect(), QRect(21, 500, 227, 22));
    EXPECT_EQ(ChosenEngineList->Rect(), QRect(132, 546, 126, 120));
    EXPECT_EQ(EditorLogoPreview->Rect(), QRect(21, 177, 230, 82));
    EXPECT_EQ(EditorNameField->Rect().height(), 22);
    // The editor's client follows the viewport's width, beside its vertical bar.
    EXPECT_EQ(EditorClient->Rect().width(), EditorScrollPanel->ClientSize().width());
    // Narrower than the 278-wide window because the vertical scroll bar takes part of the
    // viewport.
    EXPECT_LT(EditorClient->Rect().width(), 278);
}

TEST_F(WindowBuild, CombosHoldTheirRowsAndSelections)
{
    // Rows 0 to 4 are special entries such as "(All Genre)" and "(Random)"; genre names begin at
    // row 5.
    ASSERT_EQ(GenreFilterCombo->RowCount(), 29);
    EXPECT_EQ(GenreFilterCombo->Selected(), 0);
    EXPECT_EQ(GenreFilterCombo->RowText(0), "(All Genre)");
    EXPECT_EQ(GenreFilterCombo->RowText(4), "(Random)");
    EXPECT_EQ(GenreFilterCombo->RowText(5), "50s, 60s & 70s");
    EXPECT_EQ(GenreFilterCombo->RowText(28), "Season");
    ASSERT_EQ(EditorGenreCombo->RowCount(), 25);
    EXPECT_EQ(EditorGenreCombo->RowText(0), "(No Genre)");
    // Each editor genre row carries its own index as its tooltip text.
    EXPECT_EQ(EditorGenreCombo->RowTooltip(0), "0");
    EXPECT_EQ(EditorGenreCombo->RowTooltip(24), "24");
    EXPECT_EQ(BufferSizeCombo->RowText(0), "  16 kb");
    // The buffer and quality combos select the row whose index equals their setting value.
    EXPECT_EQ(BufferSizeCombo->Selected(), SettingsBufferSize);
    EXPECT_EQ(SpectrumStyleCombo->RowText(7), "7 - Picket Fence");
    EXPECT_EQ(UpdateModeCombo->RowText(0), "Default");
    EXPECT_EQ(UpdateModeCombo->RowText(1), "User");
    EXPECT_EQ(LanguageCombo->RowCount(), 25);
    EXPECT_EQ(LanguageCombo->Selected(), SettingsLanguage);
    EXPECT_EQ(EncoderQualityCombo->RowCount(), 11);
    EXPECT_EQ(EncoderQualityCombo->RowText(10), " ~~ kb");
    EXPECT_EQ(EncoderQualityCombo->Selected(), SettingsEncoderQuality);
    // The skin combo has no rows after the build.
    EXPECT_EQ(SkinCombo->RowCount(), 0);
}

TEST_F(WindowBuild, ALanguageChangeReachesLabelsTipsAndRowsInPlace)
{
    // Texts are loaded first, then applied; ApplyLanguage reads whatever set is loaded.
    LoadLanguageTexts(9);  // German
    ApplyLanguage(9);
    EXPECT_EQ(LanguageLabel->Text(), Txt(OptionTexts, 1));
    // Guards against the German text matching the English one, which would let the line above pass
    // without any change.
    EXPECT_NE(LanguageLabel->Text(), "Language");
    // Title labels carry a leading space before the translated text.
    EXPECT_EQ(ProxyTitleLabel->Text(), " " + Txt(OptionTexts, 17));
    EXPECT_EQ(EditorTitleLabel->Text(), " " + Txt(TooltipTexts, 21));
    EXPECT_EQ(StopButton->Tooltip(), Txt(TooltipTexts, 13));
    EXPECT_EQ(RecordingsOpenIcon->Tooltip(), Txt(OptionTexts, 31));
    EXPECT_EQ(UpdateModeCombo->RowText(1), Txt(OptionTexts, 18));
    // Only row 1 is translated; row 0 keeps its fixed text.
    EXPECT_EQ(UpdateModeCombo->RowText(0), "Default");
    // Row counts stay the same, so rows are retexted where they are, not rebuilt.
    EXPECT_EQ(GenreFilterCombo->RowCount(), 29);
    EXPECT_EQ(GenreFilterCombo->RowText(0), Txt(GenreTexts, 1));
    EXPECT_EQ(EditorGenreCombo->RowCount(), 25);
    EXPECT_EQ(EditorGenreCombo->RowTooltip(3), "3");
    // The wait line appends "..." to its status text.
    EXPECT_EQ(WaitLabel->Text(), Txt(StatusTexts, 1) + "...");

    // English is restored because the window and its texts outlive this test and later tests
    // expect English.
    LoadLanguageTexts(EnglishLanguage);
    ApplyLanguage(EnglishLanguage);
    EXPECT_EQ(LanguageLabel->Text(), "Language");
    EXPECT_EQ(MuteButton->Tooltip(), "Mute");
    EXPECT_EQ(PaneToggleButton->Tooltip(), "Server URL");
    EXPECT_EQ(AboutSocialIcon->Tooltip(), "Visit: VLM Facebook");
    // The volume tooltip embeds the current setting value.
    EXPECT_EQ(VolumeKnob->Tooltip(), QString("Volume %1%").arg(SettingsVolume));
}

TEST_F(WindowBuild, TheLanguageReachesTheMenuItems)
{
    // Asserted first so the lines below never dereference a null item.
    ASSERT_NE(RatingMenuItems[0], nullptr);
    LoadLanguageTexts(9);
    ApplyLanguage(9);
    // Rating items are offset by one: item i takes element i + 2, so item 4 takes element 6.
    EXPECT_EQ(RatingMenuItems[0]->Text(), Txt(RatingTexts, 2)) << "rating 1 is element 2";
    EXPECT_EQ(RatingMenuItems[4]->Text(), Txt(RatingTexts, 6));
    EXPECT_EQ(EditorMenuItem->Text(), Txt(TooltipTexts, 21));
    EXPECT_EQ(ExitMenuItem->Text(), Txt(MenuTexts, 5));
    // Back to English for the tests that follow in the same process.
    LoadLanguageTexts(EnglishLanguage);
    ApplyLanguage(EnglishLanguage);
    EXPECT_EQ(MuteMenuItem->Text(), "Mute");
    EXPECT_EQ(ReportServerMenuItem->Text(), "Report Update");
}

TEST_F(WindowBuild, TheLanguageTextsFollowThePlayingAndRecordingState)
{
    // The record gives this station a genre, so its list row's tooltip becomes that genre's name.
    trecord::Add("Jazz Cafe", "jazz.vlm", 17, 0, 0);  // genre 17 is B23
    StationListBox->Clear();
    // Both rows start with a "stale" tooltip so the test can see ApplyLanguage rewrite it; the
    // second row's station has no record.
    StationListBox->AddRows({{"Jazz Cafe", 0, 0, "stale", "jazz.vlm"}, {"Gone", 0, 0, "stale", "gone.vlm"}});
    PlaybackMuted = 1;
    RecordingActive = 1;
    RecordingStationName = "Night Radio";
    CurrentStationHost = "stream.example.org";
    // Genre 0 gives "(No Genre)" on the status label and in CurrentGenreText.
    CurrentGenre = 0;
    ShownTitle = "Jazz Cafe";
    ApplyLanguage(EnglishLanguage);
    // Applying a language empties the shown title, so the next status update writes it again.
    EXPECT_EQ(ShownTitle, "") << "the next status update writes the title again";
    EXPECT_EQ(MuteButton->Tooltip(), "Unmute");
    EXPECT_EQ(RecordButton->Tooltip(), "Stop Recording (Night Radio)");
    EXPECT_EQ(SpectrumCanvas->Tooltip(), "Visit: stream.example.org");
    EXPECT_EQ(StationListBox->Row(0).tooltip, "Jazz & Soul");
    // The row's extra field, the station file, is left as it was.
    EXPECT_EQ(StationListBox->Row(0).extra, "jazz.vlm");
    EXPECT_EQ(StationListBox->Row(1).tooltip, "") << "a station without a record";
    EXPECT_EQ(StatusLabel->Text(), "(No Genre)");
    EXPECT_EQ(CurrentGenreText, "(No Genre)");

    // With recording off, the record tooltip names CurrentStationName instead of
    // RecordingStationName.
    PlaybackMuted = 0;
    RecordingActive = 0;
    CurrentStationName = "Jazz Cafe";
    ApplyLanguage(EnglishLanguage);
    EXPECT_EQ(RecordButton->Tooltip(), "Start Recording (Jazz Cafe)");
    // The globals and rows are cleared so the state set here does not reach later tests.
    CurrentStationName.clear();
    StationListBox->Clear();
}

// Among siblings, later children paint over earlier ones, so child order gives stacking order.
TEST_F(WindowBuild, LaterGadgetsLieOverEarlierOnesAndTheWaitLineOverAll)
{
    const QObjectList& update = UpdatePage->Widget()->children();
    EXPECT_GT(update.indexOf(UpdateTreeView->Widget()), update.indexOf(UpdateProgressBar->Widget()));
    EXPECT_GT(update.indexOf(UpdateTreeView->Widget()), update.indexOf(UpdateStatusLabel->Widget()));
    const QObjectList& window = MainWindow->Widget()->children();
    // The wait line is the main window's last child, which puts it above every page.
    EXPECT_EQ(window.indexOf(WaitLabel->Widget()), window.size() - 1);
    EXPECT_LT(window.indexOf(StationListPage->Widget()), window.indexOf(PlayerPage->Widget()));
}

}  // namespace
