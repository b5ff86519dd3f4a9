/*
 * Arms a one-shot start-up stopwatch when the probe environment variable holds a non-empty path.
 * An application-wide event filter notes the first Paint event, and the dispatcher's aboutToBlock
 * signal drives AboutToBlock. On the first block after a paint, AboutToBlock writes the monotonic
 * time to the file and raises SIGTERM.
 */
#include "platform/gui/startup_probe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace gui {
namespace {

constexpr const char* kProbeVariable = "VELMORA_STARTUP_PROBE";

class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(const char* path)
        : path_(path)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any paint of any object in the application counts; the event is always passed on
        // unchanged.
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

    void AboutToBlock()
    {
        // stamped_ makes the stamp and the signal happen once, even though aboutToBlock keeps
        // firing.
        if (!painted_ || stamped_)
            return;
        stamped_ = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (FILE* file = std::fopen(path_, "w")) {
            // Seconds times 1e9 plus nanoseconds, in 64 bits, as one decimal line; a file that
            // cannot be opened is skipped, but the signal is still raised.
            std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(file);
        }
        std::raise(SIGTERM);
    }

private:
    const char* path_;
    bool painted_ = false;
    bool stamped_ = false;
};

}  // namespace

void ArmStartupProbe()
{
    const char* path = std::getenv(kProbeVariable);
    auto* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Without the variable, an application or a dispatcher, nothing is installed.
    if (!path || !*path || !app || !dispatcher)
        return;
    auto* watch = new FirstPaintWatch(path);
    // Owned by the application object and deleted with it.
    watch->setParent(app);
    app->installEventFilter(watch);
    // With watch as the context object, the connection ends when the watch is destroyed.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch, [watch] { watch->AboutToBlock(); });
}

}  // namespace gui
