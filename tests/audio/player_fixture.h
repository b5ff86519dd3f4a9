#pragma once
// PlayStation in-process: the real main window built offscreen, TimerFast, the real
// AudioSystem over GStreamer, and station files written into a fresh program folder.
// Every write of the player's two status lines is recorded.
#include "support/temp_program_folder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace playertest {

struct TestStation {
    QString file;  // with ".vlm"
    QString name;
    int genre = 1;
    QString homepage = QStringLiteral("http://radio.example/");
    QStringList urls;
    int count = -1;  // the URL count line; -1: the number of URLs
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes stations/<file> and files its record, as the library would have.
    void AddStation(const TestStation& station);
    // The texts written to StatusLabel / TitleLabel since the last ClearWrites.
    const QStringList& StatusWrites() const;
    const QStringList& TitleWrites() const;
    void ClearWrites();
    // Whether `wanted` appears in `writes` in this order (other texts may lie between).
    static bool InOrder(const QStringList& writes, const QStringList& wanted);

    std::unique_ptr<testsupport::TempProgramFolder> folder;
};

// Takes every queued event without handling it (timer ticks are taken properly, so
// their timers tick on).
void DrainEvents();
// A loopback port that nothing listens on.
int RefusedPort();

}  // namespace playertest
