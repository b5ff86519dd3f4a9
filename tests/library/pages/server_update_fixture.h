#pragma once
// The station-server update in-process: the real main window built offscreen, a fresh
// TimerFast, a fresh program folder, and a real HTTP station server on a free loopback
// port whose base URL is the Server setting. Shell requests: pages switch for real, a
// play is only recorded.
#include "support/station_server.h"
#include "support/temp_program_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace updatetest {

// A real station file (station_id.txt, and an empty "custom" entry when asked), as bytes.
QByteArray StationBytes(const QString& name, bool custom = false, int genre = 3);
// Bytes that no compression shrinks.
QByteArray RandomBytes(int size);
// A station file of about `size` bytes: station_id.txt and a logo entry of random bytes.
QByteArray LargeStationBytes(const QString& name, int size);
// vlm_stations.zip holding vlm_stations.txt with this text.
QByteArray ListArchive(const QByteArray& listText);
// "stem=size" of a station's bytes.
QByteArray ListLine(const QString& stem, const QByteArray& bytes);

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes stations/<file> in the program folder and rates it (db/<stem>.db).
    void AddLocal(const QString& file, const QByteArray& bytes, int rating = 0);
    // The update page's tree: group texts, and the children of a group by text.
    QStringList GroupTexts() const;
    QStringList Children(int group) const;
    // Runs `step` on the n-th fast tick from now that a wait takes (1 = the next).
    void OnTick(int n, std::function<void()> step);
    // The progress bar's fraction at each fast tick, as the tick is handed out.
    const std::vector<double>& FractionsAtTicks() const;

    std::unique_ptr<testsupport::TempProgramFolder> folder;
    std::unique_ptr<testsupport::StationServer> server;
    static inline QStringList played;
};

}  // namespace updatetest
