// The options page's handlers: what each option stores, what takes effect at once,
// the folder requester (faked), the recordings folder link and the wheel; and that
// every value reaches vlm.ini when the settings are saved at exit.
#include "window_fixture.h"

#include "platform/gui/event_queue.h"
#include "platform/gui/pick_requesters.h"
#include "platform/gui/scroll_panel.h"
#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/event_dispatch.h"
#include "shell/page_switch.h"
#include "support/link_catcher.h"
#include "support/temp_program_folder.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"

#include <QDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Sets the box's state first and only then sends the action event carrying 1 or 0, so the handler
// finds the gadget already in its new state, as after a real click.
void Click(gui::CheckBox* box, bool checked)
{
    box->SetChecked(checked);
    DispatchToHandler(gui::EventKind::GadgetAction, box, checked ? 1 : 0);
}

// Selects the row before sending the action event with the row number, so a handler reading the
// combo's selection sees the new row.
void Choose(gui::ComboBox* combo, int row)
{
    combo->Select(row);
    DispatchToHandler(gui::EventKind::GadgetAction, combo, row);
}

// Chooses the first row whose text matches exactly; when no row matches, FAIL records a fatal
// failure and returns from this helper only, so the calling test goes on.
void ChooseText(gui::ComboBox* combo, const QString& text)
{
    for (int row = 0; row < combo->RowCount(); ++row)
        if (combo->RowText(row) == text)
            return Choose(combo, row);
    FAIL() << "no row " << text.toStdString();
}

// True when the window's focus widget is the gadget's own widget or lies inside it, so focus on a
// child of a scroll panel counts; no focus widget at all gives false.
bool HasFocus(const gui::Gadget* g)
{
    const QWidget* focus = g->Widget()->window()->focusWidget();
    return focus && (focus == g->Widget() || g->Widget()->isAncestorOf(focus));
}

// Each test starts on the options page, and TearDown puts back the settings and gadget states that
// SetUp recorded, because the handlers under test write to shared globals.
class OptionsHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        // The order here must match the pointer array in TearDown, which writes the values back by
        // index.
        saved = {SettingsAutoUpdateCheck, SettingsQuickstart,   SettingsTipsDisabled,    SettingsStartMinimized,
                 SettingsSingleInstance,  SettingsSavePosition, SettingsSaveLastStation, SettingsAlwaysOnTop,
                 SettingsHotkeysDisabled, SettingsBufferSize,   SettingsUpdateMode,      SettingsEncoderQuality};
        savedFormat = SettingsEncoderFormat;
        savedFolder = SettingsRecordingsFolder;
        // The rows and check states are kept in the order of Combos() and CheckBoxes(), which
        // TearDown walks again to restore them by index.
        for (gui::ComboBox* combo : Combos())
            savedRows.push_back(combo->Selected());
        for (gui::CheckBox* box : CheckBoxes())
            savedChecks.push_back(box->IsChecked());
        ShowPage(PageOptions);
    }
    void TearDown() override
    {
        // Clears the fake so that no later test gets a canned folder answer.
        gui::SetFolderRequesterFake(nullptr);
        int* settings[]
            = {&SettingsAutoUpdateCheck, &SettingsQuickstart,   &SettingsTipsDisabled,    &SettingsStartMinimized,
               &SettingsSingleInstance,  &SettingsSavePosition, &SettingsSaveLastStation, &SettingsAlwaysOnTop,
               &SettingsHotkeysDisabled, &SettingsBufferSize,   &SettingsUpdateMode,      &SettingsEncoderQuality};
        for (size_t i = 0; i < saved.size(); ++i)
            *settings[i] = saved[i];
        SettingsEncoderFormat = savedFormat;
        SettingsRecordingsFolder = savedFolder;
        // Writing the setting back does not touch the window, so the stay-on-top state left by the
        // always-on-top tests is cleared here directly.
        SetAlwaysOnTop(0);
        // Choosing wav greys the quality combo; it is enabled again for the tests that follow.
        EncoderQualityCombo->SetEnabled(true);
        // The gadgets go back with the settings, for the tests after this one.
        const std::vector<gui::ComboBox*> combos = Combos();
        // Select and SetChecked send no action event, so the settings just restored are not
        // overwritten by the handlers.
        for (size_t i = 0; i < combos.size(); ++i)
            combos[i]->Select(savedRows[i]);
        const std::vector<gui::CheckBox*> boxes = CheckBoxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->SetChecked(savedChecks[i]);
    }
    static std::vector<gui::ComboBox*> Combos()
    {
        return {BufferSizeCombo, UpdateModeCombo, EncoderQualityCombo, EncoderFormatCombo, LanguageCombo};
    }
    static std::vector<gui::CheckBox*> CheckBoxes()
    {
        return {AutoUpdateCheckBox,      QuickstartCheckBox,     TipsDisabledCheckBox,
                StartMinimizedCheckBox,  SingleInstanceCheckBox, SavePositionCheckBox,
                SaveLastStationCheckBox, AlwaysOnTopCheckBox,    HotkeysDisabledCheckBox};
    }
    std::vector<int> savedRows;
    std::vector<bool> savedChecks;
    std::vector<int> saved;
    QString savedFormat, savedFolder;
    // The settings file written by SaveSettings is read back from this folder.
    testsupport::TempProgramFolder folder;
};

// Holds the address of the global gadget pointer, which is dereferenced only when the case is run.
struct CheckCase {
    gui::CheckBox* const* box;
    int* setting;
};

TEST_F(OptionsHandlers, EachCheckBoxStoresTheStateReadBackFromTheGadget)
{
    const CheckCase cases[] = {
        {&AutoUpdateCheckBox, &SettingsAutoUpdateCheck},      {&QuickstartCheckBox, &SettingsQuickstart},
        {&TipsDisabledCheckBox, &SettingsTipsDisabled},       {&StartMinimizedCheckBox, &SettingsStartMinimized},
        {&SingleInstanceCheckBox, &SettingsSingleInstance},   {&SavePositionCheckBox, &SettingsSavePosition},
        {&SaveLastStationCheckBox, &SettingsSaveLastStation}, {&AlwaysOnTopCheckBox, &SettingsAlwaysOnTop},
        {&HotkeysDisabledCheckBox, &SettingsHotkeysDisabled},
    };
    for (const CheckCase& c : cases) {
        const std::string name = (*c.box)->Name().toStdString();
        *c.setting = 7;  // whatever memory held, the gadget decides
        // Each box is checked and then unchecked; the stored value must be exactly 1 and then 0,
        // not merely nonzero.
        Click(*c.box, true);
        EXPECT_EQ(*c.setting, 1) << name;
        Click(*c.box, false);
        EXPECT_EQ(*c.setting, 0) << name;
    }
}

TEST_F(OptionsHandlers, AlwaysOnTopTakesEffectAtOnce)
{
    Click(AlwaysOnTopCheckBox, true);
    EXPECT_TRUE(MainWindow->StaysOnTop());
    Click(AlwaysOnTopCheckBox, false);
    EXPECT_FALSE(MainWindow->StaysOnTop());
}

TEST_F(OptionsHandlers, CombosStoreTheirRowAndOnlyTheBufferSizeMovesTheFocus)
{
    // The focus is first put elsewhere, so that its move to the options scroll panel can be seen.
    SpectrumStyleCombo->SetFocus();
    Choose(BufferSizeCombo, 2);
    EXPECT_EQ(SettingsBufferSize, 2);
    EXPECT_TRUE(HasFocus(OptionsScrollPanel));
    // From here on the focus sits on the format combo, and the other two combos must leave it
    // there.
    EncoderFormatCombo->SetFocus();
    Choose(UpdateModeCombo, 1);
    EXPECT_EQ(SettingsUpdateMode, 1);
    Choose(EncoderQualityCombo, 4);
    EXPECT_EQ(SettingsEncoderQuality, 4);
    EXPECT_TRUE(HasFocus(EncoderFormatCombo)) << "other combos leave the focus where it is";
}

TEST_F(OptionsHandlers, WavSelectsThe320RowAndGreysTheQualityUntilAnotherFormat)
{
    // Row 2 is picked first, so that the jump to row 9 on choosing wav is visible.
    Choose(EncoderQualityCombo, 2);
    ChooseText(EncoderFormatCombo, "wav");
    EXPECT_EQ(SettingsEncoderFormat, "wav");
    EXPECT_EQ(EncoderQualityCombo->Selected(), 9);
    EXPECT_EQ(EncoderQualityCombo->RowText(9), " 320 kb");
    EXPECT_EQ(SettingsEncoderQuality, 9);
    EXPECT_FALSE(EncoderQualityCombo->IsEnabled());
    ChooseText(EncoderFormatCombo, "ogg");
    EXPECT_EQ(SettingsEncoderFormat, "ogg");
    EXPECT_TRUE(EncoderQualityCombo->IsEnabled());
    // Going back to ogg only enables the combo again; the 320 row chosen for wav stays selected.
    EXPECT_EQ(EncoderQualityCombo->Selected(), 9);
}

TEST_F(OptionsHandlers, FolderRequesterAnswerGetsOneSlashAndACancelChangesNothing)
{
    QString askedTitle, askedStart;
    QString answer;
    // The fake records the title and the start folder it was asked with, and returns whatever
    // answer holds at the time.
    gui::SetFolderRequesterFake([&](const QString& title, const QString& start) {
        askedTitle = title;
        askedStart = start;
        return answer;
    });
    SettingsRecordingsFolder = "recordings/";
    struct Case {
        const char* answer;
        const char* stored;
    } cases[] = {{"/home/user/Music", "/home/user/Music/"}, {"/", "/"}, {"", "/"}, {"/srv/rec/", "/srv/rec/"}};
    for (const Case& c : cases) {
        answer = c.answer;
        DispatchToHandler(gui::EventKind::MouseUp, RecordingsFolderIcon, 1);
        EXPECT_EQ(SettingsRecordingsFolder, c.stored) << c.answer;
        EXPECT_EQ(RecordingsFolderLabel->Text(), c.stored) << c.answer;
    }
    EXPECT_EQ(askedTitle, "Select Folder");
    // The last ask came while "/" was stored, so the requester starts at the current folder.
    EXPECT_EQ(askedStart, "/");
    answer = "/elsewhere";
    DispatchToHandler(gui::EventKind::MouseUp, RecordingsFolderIcon, 2);  // right button: nothing
    EXPECT_EQ(SettingsRecordingsFolder, "/srv/rec/");
}

TEST_F(OptionsHandlers, RecordingsFolderIsOpenedOnlyWhenItIsAnExistingFolder)
{
    // The catcher records each link the handler opens instead of opening it.
    testsupport::LinkCatcher links;
    SettingsRecordingsFolder = "recordings/";
    // "recordings/" is relative and does not exist yet, so the click must open nothing.
    DispatchToHandler(gui::EventKind::MouseUp, RecordingsOpenIcon, 1);
    EXPECT_TRUE(links.opened.isEmpty());
    EXPECT_FALSE(QDir("recordings").exists()) << "nothing is created";
    ASSERT_TRUE(QDir().mkdir("recordings"));
    DispatchToHandler(gui::EventKind::MouseUp, RecordingsOpenIcon, 1);
    ASSERT_EQ(links.opened.size(), 1);
    // Once the folder exists, a single link is opened: the fully encoded file URL of its absolute
    // path with a trailing slash.
    EXPECT_EQ(links.opened[0].toStdString(),
              QUrl::fromLocalFile(QDir("recordings").absolutePath() + "/").toString(QUrl::FullyEncoded).toStdString());
}

TEST_F(OptionsHandlers, WheelScrollsBy25AndNeverAboveTheTop)
{
    ShowPage(PageOptions);
    // A positive delta of 120 at the top is held at 0; two notches of -120 scroll down 50, 25
    // each, and one notch of +120 comes back to 25.
    DispatchToHandler(gui::EventKind::MouseWheel, OptionsScrollPanel, 120);
    EXPECT_EQ(OptionsScrollPanel->ScrollY(), 0);
    DispatchToHandler(gui::EventKind::MouseWheel, OptionsScrollPanel, -120);
    DispatchToHandler(gui::EventKind::MouseWheel, OptionsScrollPanel, -120);
    EXPECT_EQ(OptionsScrollPanel->ScrollY(), 50);
    DispatchToHandler(gui::EventKind::MouseWheel, OptionsScrollPanel, 120);
    EXPECT_EQ(OptionsScrollPanel->ScrollY(), 25);
    ShowPage(PageOptions);
    EXPECT_EQ(OptionsScrollPanel->ScrollY(), 0) << "shown again, the page starts at the top";
}

TEST_F(OptionsHandlers, ProxyIconShowsTheProxyPage)
{
    DispatchToHandler(gui::EventKind::MouseUp, ProxyOptionIcon, 1);
    EXPECT_FALSE(ProxyPage->IsHidden());
    EXPECT_TRUE(OptionsPage->IsHidden());
}

TEST_F(OptionsHandlers, LanguageChangesEveryTextAtOnceAndMovesTheFocus)
{
    // The fixture does not keep the language, so it is saved and restored here by hand.
    const int savedLanguage = SettingsLanguage;
    SpectrumStyleCombo->SetFocus();
    // German is language 9, and its texts appear at once on the label and in the update mode
    // combo's rows.
    ChooseText(LanguageCombo, "German (Deutsch)");
    EXPECT_EQ(SettingsLanguage, 9);
    EXPECT_EQ(LanguageLabel->Text(), "Sprache");
    EXPECT_EQ(UpdateModeCombo->RowText(1), "Benutzer");
    EXPECT_TRUE(HasFocus(OptionsScrollPanel));
    // Row EnglishLanguage is chosen by number, which relies on the combo's rows being in
    // language-number order.
    Choose(LanguageCombo, EnglishLanguage);
    EXPECT_EQ(LanguageLabel->Text(), "Language");
    SettingsLanguage = savedLanguage;
}

TEST_F(OptionsHandlers, EveryChangedOptionReachesTheSettingsFile)
{
    // Every box is flipped, so each check box value in the file differs from its earlier one.
    for (gui::CheckBox* box :
         {AutoUpdateCheckBox, QuickstartCheckBox, TipsDisabledCheckBox, StartMinimizedCheckBox, SingleInstanceCheckBox,
          SavePositionCheckBox, SaveLastStationCheckBox, AlwaysOnTopCheckBox, HotkeysDisabledCheckBox})
        Click(box, !box->IsChecked());
    Choose(BufferSizeCombo, 1);
    Choose(UpdateModeCombo, 1);
    ChooseText(EncoderFormatCombo, "wav");
    gui::SetFolderRequesterFake([](const QString&, const QString&) { return QString("/data/rec"); });
    DispatchToHandler(gui::EventKind::MouseUp, RecordingsFolderIcon, 1);
    const int startMinimized = SettingsStartMinimized, singleInstance = SettingsSingleInstance;
    SaveSettings();
    const QByteArray ini = folder.ReadFile("vlm.ini");
    // The line must end with CRLF right after the given text, so it matches the whole tail of a
    // line; the contains checks below it match only a leading part.
    auto has = [&ini](const QByteArray& line) { return ini.contains(line + "\r\n"); };
    // Buffer size 1 was chosen, and the volume is taken from the setting, which this test leaves
    // unchanged.
    EXPECT_TRUE(has("Buff/Vol/Stat\t=1;" + QByteArray::number(SettingsVolume) + ";0;")) << ini.toStdString();
    EXPECT_TRUE(has("Auto/Last/UpdM\t=" + QByteArray::number(SettingsAutoUpdateCheck) + ";"
                    + SettingsLastUpdateCheck.toLatin1() + ";1;"));
    EXPECT_TRUE(
        has("SMin/Instance\t=" + QByteArray::number(startMinimized) + ";" + QByteArray::number(singleInstance) + ";"));
    EXPECT_TRUE(has("Tips/Hotkeys\t=" + QByteArray::number(SettingsTipsDisabled) + ";"
                    + QByteArray::number(SettingsHotkeysDisabled) + ";"));
    EXPECT_TRUE(ini.contains("Index/Tab\t=" + QByteArray::number(SettingsQuickstart) + ";"));
    EXPECT_TRUE(ini.contains("Position\t=" + QByteArray::number(SettingsSavePosition) + ";"));
    EXPECT_TRUE(ini.contains("Station\t\t=" + QByteArray::number(SettingsSaveLastStation) + ";"));
    // The always-on-top value must be the last field of the line just before the SMin/Instance
    // line.
    EXPECT_TRUE(ini.contains(";" + QByteArray::number(SettingsAlwaysOnTop) + ";\r\nSMin/Instance"));
    // wav forced the quality to 9, and the folder gained its slash.
    EXPECT_TRUE(has("Encoder\t\t=wav;9;/data/rec/;"));
}

}  // namespace
