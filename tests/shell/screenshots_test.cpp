// Pictures of every page at the window's three usual shapes, and in Arabic (right to
// left) at the normal shape, saved into the build folder (screenshots/) for a look by eye.
#include "window_fixture.h"

#include "platform/gui/combo_box.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/tree_view.h"
#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "shell/page_switch.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Indexed by page number 0 to 8; each name starts the picture's file name.
const char* const PageNames[] = {"0-station-list", "1-player", "2-options",    "3-update", "4-about",
                                 "5-credits",      "6-editor", "7-connecting", "8-proxy"};

// Rows and texts a running program would show, so the pictures look like one.
void FillSampleContent()
{
    std::vector<gui::ListRow> stations;
    const char* names[] = {"Alpine Jazz Lounge", "Big City Hits", "Classic Rock Radio", "Deep Ambient",
                           "Electro Club 24",    "Folk & Roots",  "Golden Oldies",      "Hard Rock Nation"};
    int icon = 0;
    // The icon numbers count up from 0 and wrap at 12, so these eight stations get 0 to 7.
    for (const char* name : names)
        stations.push_back({name, 0, icon++ % 12, "Rock & Metal", QString(name) + ".vlm"});
    StationListBox->Clear();
    StationListBox->AddRows(std::move(stations));
    // Row 2 is "Classic Rock Radio", the station named in the title label.
    StationListBox->Select(2);
    SongHistoryBox->Clear();
    for (const char* song : {"The Band - First Song", "Another Artist - Second Song"}) {
        gui::ListRow row;
        row.text = song;
        SongHistoryBox->AddRow(row);
    }
    TitleLabel->SetText("Classic Rock Radio");
    StatusLabel->SetText("Rock & Metal - 128 kbit/s");
    for (gui::Panel* dot : {ConnectDot1, ConnectDot2, ConnectDot3, ConnectDot4})
        dot->SetPicture(ConnectDotsStrip.Cell(dot == ConnectDot4 ? 0 : 1), gui::PictureMode::Centred);
    // Fixed cells give the meters a visible level.
    MeterLeft->SetPicture(MeterLeftStrip.Cell(9), gui::PictureMode::TopLeft);
    MeterRight->SetPicture(MeterRightStrip.Cell(7), gui::PictureMode::TopLeft);
    UpdateTreeView->Clear();
    // One expanded group holds two stations; the second group is left empty.
    const int group = UpdateTreeView->AddNode(gui::TreeView::Root, "New Stations (2)");
    UpdateTreeView->AddNode(group, "Alpine Jazz Lounge.vlm", "12.345 Bytes");
    UpdateTreeView->AddNode(group, "Big City Hits.vlm", "9.876 Bytes");
    UpdateTreeView->Expand(group, true);
    UpdateTreeView->AddNode(gui::TreeView::Root, "Updated Stations (0)");
    EditorNameField->SetText("Classic Rock Radio");
    EditorHomepageField->SetText("http://www.example.org");
    EditorFileNameField->SetText("Classic Rock Radio.vlm");
    EditorUrlCombo->AddRow("http://stream.example.org:8000/rock");
    EditorUrlCombo->Select(0);
}

// The scroll panels' whole clients, beyond what the viewport shows.
void SaveScrollClients(const QString& folder, const QString& prefix)
{
    // A whole client widget is grabbed, so rows scrolled out of the viewport show too.
    const std::pair<const char*, gui::Panel*> clients[]
        = {{"2-options-client", OptionsClient}, {"5-credits-client", CreditsClient}, {"6-editor-client", EditorClient}};
    for (const auto& [name, client] : clients)
        EXPECT_TRUE(client->Widget()->grab().save(QString("%1/%2%3.png").arg(folder, prefix, name)));
}

TEST(Screenshots, EveryPageAtTheThreeWindowShapes)
{
    UseBuiltWindow();
    FillSampleContent();
    // The pictures go to the folder named by the environment variable, or to the current folder
    // when it is not set.
    const QString folder = qEnvironmentVariable("VELMORA_BINARY_DIR", ".") + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each shape is placed at 100, 300; the grab of the window must come out at exactly that size.
    const QSize shapes[] = {{278, 154}, {278, 231}, {600, 231}};
    for (const QSize& shape : shapes) {
        SetWindowShape(QRect(QPoint(100, 300), shape));
        for (int page = 0; page <= 8; ++page) {
            ShowPage(page);
            // Lets the queued window events run before the grab, so each picture shows the page
            // just switched to.
            gui::ProcessPendingSystemMessages();
            const QPixmap picture = MainWindow->Widget()->grab();
            EXPECT_EQ(picture.size(), shape);
            const QString file
                = QString("%1/%2-%3x%4.png").arg(folder, PageNames[page]).arg(shape.width()).arg(shape.height());
            EXPECT_TRUE(picture.save(file)) << file.toStdString();
        }
    }
    SaveScrollClients(folder, "");
}

TEST(Screenshots, EveryPageInArabic)
{
    UseBuiltWindow();
    FillSampleContent();
    const QString folder = qEnvironmentVariable("VELMORA_BINARY_DIR", ".") + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Language number 0 is Arabic, which is right to left.
    constexpr int Arabic = 0;
    LoadLanguageTexts(Arabic);
    ApplyLanguage(Arabic);
    for (int page = 0; page <= 8; ++page) {
        ShowPage(page);
        gui::ProcessPendingSystemMessages();
        // The pictures are taken at whatever shape the window has at this point, and each is named
        // with the "ar-" prefix.
        EXPECT_TRUE(MainWindow->Widget()->grab().save(QString("%1/ar-%2.png").arg(folder, PageNames[page])));
    }
    SaveScrollClients(folder, "ar-");
    // English is loaded and applied again, so the tests after this one see English texts.
    LoadLanguageTexts(EnglishLanguage);
    ApplyLanguage(EnglishLanguage);
}

}  // namespace
