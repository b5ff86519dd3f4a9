#pragma once
// A notification-area icon that only records what reached it, so that the staging of
// tips and balloons can be checked where there is no tray (offscreen).
#include "platform/desktop/tray_icon.h"

#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

struct Balloon {
    QString title;
    QString text;
    bool ownIcon = false;
    friend bool operator==(const Balloon&, const Balloon&) = default;
};

struct TrayLog {
    bool shown = false;
    int shows = 0;
    QString tip;
    std::vector<QString> tips;  // every tip that reached the icon, in order
    std::vector<Balloon> balloons;
    std::function<void(int)> click;
};

class FakeTrayIcon final : public desktop::ITrayIcon {
public:
    // The log outlives the icon, so a test may read it after the icon was replaced.
    explicit FakeTrayIcon(TrayLog& trayLog)
        : log(trayLog)
    {
    }

    void Show() override
    {
        log.shown = true;
        ++log.shows;
    }
    void Hide() override { log.shown = false; }
    void SetTip(const QString& tip) override
    {
        log.tip = tip;
        log.tips.push_back(tip);
    }
    void ShowBalloon(const QString& title, const QString& text, bool ownIcon) override
    {
        log.balloons.push_back({title, text, ownIcon});
    }
    void SetClickHandler(std::function<void(int)> handler) override { log.click = std::move(handler); }

private:
    TrayLog& log;
};

}  // namespace testsupport
