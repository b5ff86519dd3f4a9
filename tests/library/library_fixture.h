#pragma once
// Test helpers for the station library: a fresh program folder with stations/ and db/,
// real station files written with the zip writer, the list gadgets, and a clean slate
// of the library's run-wide state.
#include "library/station_index.h"
#include "library/station_list.h"
#include "library/station_record.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/image_button.h"
#include "platform/gui/list_box.h"
#include "platform/gui/menu.h"
#include "platform/io/zip_writer.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "support/temp_program_folder.h"
#include "ui/menus.h"
#include "ui/station_list_page.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace libtest {

inline QByteArray StationIdText(const QByteArray& name, int genre, const QByteArray& url = "http://127.0.0.1:1/s")
{
    return name + "\r\nhttp://www.example.org\r\n" + QByteArray::number(genre) + "\r\n1\r\n" + url;
}

// A real station file stations/<file> holding station_id.txt and any further entries.
inline void WriteStation(const QString& file, const QByteArray& stationId,
                         const QList<std::pair<QString, QByteArray>>& more = {})
{
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create("stations/" + file), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", stationId), io::ZipStatus::Ok);
    for (const auto& [name, bytes] : more)
        ASSERT_EQ(zip.Add(name, bytes), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
}

inline void WriteStation(const QString& file, const QByteArray& name, int genre)
{
    WriteStation(file, StationIdText(name, genre));
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void SetModified(const QString& path, qint64 secondsSince1970)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSince1970), QFileDevice::FileModificationTime));
}

inline void ResetLibraryState()
{
    StationRecordArray.clear();
    trecord::Clear();
    RecentlyPlayedList.clear();
    StationDataDirty = 0;
    DbRating = 0;
    DbFavourite = 0;
    ContextStationFile.clear();
    SettingsListMode = 0;
}

// Files of the list's rows, top to bottom.
inline QStringList RowFiles()
{
    QStringList files;
    for (int i = 0; i < StationListBox->RowCount(); ++i)
        files << StationListBox->Row(i).extra;
    return files;
}

inline constexpr qint64 Day = 86400;
inline constexpr qint64 HalfDay = Day / 2;  // noon: the same date in every time zone

// A program folder with stations/ and db/, English texts and no library state, with no
// gadget: for what the library computes alone.
class LibraryFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEmbeddedFiles();
        LoadLanguageTexts(EnglishLanguage);
        ResetLibraryState();
        QDir().mkpath("stations");
        QDir().mkpath("db");
    }

    void TearDown() override { ResetLibraryState(); }

    testsupport::TempProgramFolder folder;
};

// The same with the station list's gadgets (list box, the 29-row filter combo, both
// buttons, the station menu).
class LibraryTest : public LibraryFolderTest {
protected:
    void SetUp() override
    {
        saved = Handles::Current();
        LibraryFolderTest::SetUp();
        list = std::make_unique<gui::ListBox>(nullptr, "StationListBox", QRect(0, 0, 278, 100));
        combo = std::make_unique<gui::ComboBox>(nullptr, "GenreFilterCombo", QRect(0, 0, 200, 22), true);
        for (int row = 0; row < 29; ++row)
            combo->AddRow(QString::number(row));
        listMode = std::make_unique<gui::ImageButton>(nullptr, "ListModeButton", QRect(0, 0, 20, 20));
        nowPlaying = std::make_unique<gui::ImageButton>(nullptr, "NowPlayingButton", QRect(0, 0, 20, 20));
        menu = std::make_unique<gui::Menu>("StationMenu");
        for (int k = 0; k < 5; ++k)
            RatingMenuItems[k] = menu->AddItem(801 + k, "rating " + QString::number(k + 1));
        FavouriteMenuItem = menu->AddItem(806, "favourite");
        StationListBox = list.get();
        GenreFilterCombo = combo.get();
        ListModeButton = listMode.get();
        NowPlayingButton = nowPlaying.get();
    }

    // The tests after this one in the process may use the built window: its gadgets
    // come back in place of this fixture's own.
    void TearDown() override
    {
        saved.Restore();
        LibraryFolderTest::TearDown();
    }

    struct Handles {
        gui::ListBox* list;
        gui::ComboBox* combo;
        gui::ImageButton* listMode;
        gui::ImageButton* nowPlaying;
        gui::Menu* menu;
        gui::MenuItem* favourite;
        std::array<gui::MenuItem*, 5> ratings;

        static Handles Current()
        {
            Handles h{
                StationListBox, GenreFilterCombo, ListModeButton, NowPlayingButton, StationMenu, FavouriteMenuItem, {}};
            std::copy(std::begin(RatingMenuItems), std::end(RatingMenuItems), h.ratings.begin());
            return h;
        }
        void Restore() const
        {
            StationListBox = list;
            GenreFilterCombo = combo;
            ListModeButton = listMode;
            NowPlayingButton = nowPlaying;
            StationMenu = menu;
            FavouriteMenuItem = favourite;
            std::copy(ratings.begin(), ratings.end(), std::begin(RatingMenuItems));
        }
    };

    Handles saved{};

    std::unique_ptr<gui::ListBox> list;
    std::unique_ptr<gui::ComboBox> combo;
    std::unique_ptr<gui::ImageButton> listMode;
    std::unique_ptr<gui::ImageButton> nowPlaying;
    std::unique_ptr<gui::Menu> menu;
};

}  // namespace libtest
