/*
 * Creates the Qt application once with a fixed style and font. It turns SIGTERM, SIGINT, SIGHUP
 * and the session manager's commit-data request into one AppTerminate event tagged with the
 * application source, and records that the system asked to end. Signals reach the GUI thread
 * through a non-blocking pipe: the handler writes one byte, and a socket notifier on the read end
 * drains it and posts the event.
 */
#include "platform/gui/application.h"

#include "platform/gui/event_queue.h"
#include "platform/gui/startup_probe.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace gui {
namespace {

QString applicationTitle;
int signalPipe[2] = {-1, -1};
// Only its address matters, as the identity of events the application itself posts.
const int applicationSourceTag = 0;
bool systemAskedToEnd = false;

void PostSystemEndRequest()
{
    // The flag is set before posting, so code reacting to the event already sees SystemAskedToEnd
    // true.
    systemAskedToEnd = true;
    PostEvent(EventKind::AppTerminate, ApplicationSource());
}

void OnSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here; the notifier posts the event on the GUI thread.
    [[maybe_unused]] auto n = write(signalPipe[1], &c, 1);
}

void InstallSignalRelay()
{
    // When the pipe cannot be made, no handler is installed and the signals keep their default
    // action.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        // Drains every pending byte, so several signals arriving before the notifier runs post a
        // single event.
        while (read(signalPipe[0], buffer, sizeof buffer) > 0) { }
        PostSystemEndRequest();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

}  // namespace

void InitGui(int& argc, char** argv)
{
    // A second call returns at once, leaving the existing application and its setup as they are.
    if (QCoreApplication::instance())
        return;
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    ApplyToolkitLook();
    InstallSignalRelay();
    ArmStartupProbe();
    QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { PostSystemEndRequest(); });
}

void ApplyToolkitLook()
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(GuiFontPointSize);
    QApplication::setFont(font);
}

void SetApplicationTitle(const QString& title)
{
    applicationTitle = title;
    // Qt's display name is cleared; the title lives only in applicationTitle.
    QGuiApplication::setApplicationDisplayName(QString());
}

QString ApplicationTitle()
{
    return applicationTitle;
}

const void* ApplicationSource()
{
    return &applicationSourceTag;
}

bool SystemAskedToEnd()
{
    return systemAskedToEnd;
}

}  // namespace gui
