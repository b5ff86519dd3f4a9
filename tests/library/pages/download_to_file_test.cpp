#include "shell/shell_requests_install.h"
#include "support/window/built_window.h"

#include "library/server_update.h"
#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "support/log_capture.h"
#include "support/server_process.h"
#include "support/station_server.h"
#include "support/temp_program_folder.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/update_page.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One connection on a loopback port of its own: it takes what the client sends up to the
// empty line, calls onRequest, then answers; an empty answer keeps the connection open
// and silent until the end.
class OneRequestServer {
public:
    explicit OneRequestServer(QByteArray answer, std::function<void()> onRequest = {})
        : answer_(std::move(answer))
        , onRequest_(std::move(onRequest))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { Serve(); });
    }
    ~OneRequestServer()
    {
        stop_ = true;
        if (worker_.joinable())
            worker_.join();
        ::close(listener_);
    }
    int Port() const { return port_; }
    QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }
    QByteArray Request() const
    {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    bool Ready(int fd) const
    {
        while (!stop_) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }
    void Serve()
    {
        if (!Ready(listener_))
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        QByteArray got;
        char block[4096];
        while (!got.contains("\r\n\r\n") && Ready(client)) {
            const ssize_t n = ::recv(client, block, sizeof block, 0);
            if (n <= 0)
                break;
            got.append(block, n);
        }
        {
            std::lock_guard lock(mutex_);
            request_ = got;
        }
        if (onRequest_)
            onRequest_();
        if (!answer_.isEmpty())
            ::send(client, answer_.constData(), size_t(answer_.size()), MSG_NOSIGNAL);
        else
            while (Ready(client) && ::recv(client, block, sizeof block, 0) > 0) { }
        ::close(client);
    }

    QByteArray answer_;
    std::function<void()> onRequest_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QByteArray request_;
    std::thread worker_;
};

int exitRequests = 0;

class DownloadToFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMainWindowOnce();
        ASSERT_TRUE(server.Ok());
        folder.WriteFile("saved.txt", "old");
        exitRequests = 0;
        ShellRequests shell = Shell();
        shell.exitApplication = [] { ++exitRequests; };
        SetShellRequests(shell);
    }
    void TearDown() override
    {
        DownloadToFileLimitMs = 30000;
        InstallShellRequests();
        gui::ClearEventQueue();
    }

    testsupport::TempProgramFolder folder;
    testsupport::StationServer server;
};

TEST_F(DownloadToFileTest, SavesTheBodyFromAServerOnItsOwnPort)
{
    server.WriteFile("vlm_win.txt", "131\r\n1.31\r\nhttp://example.org/\r\n");
    EXPECT_EQ(DownloadToFile(server.BaseUrl() + "vlm_win.txt", "saved.txt"), 1);
    EXPECT_EQ(folder.ReadFile("saved.txt"), "131\r\n1.31\r\nhttp://example.org/\r\n");
    EXPECT_FALSE(folder.Exists("saved.txt.part"));
}

TEST_F(DownloadToFileTest, TheHostHeaderNamesThePortOfTheUrl)
{
    OneRequestServer one("HTTP/1.0 200 OK\r\n\r\nbody");
    ASSERT_GT(one.Port(), 0);
    EXPECT_EQ(DownloadToFile(one.Url("vlm_win.txt"), "saved.txt"), 1);
    EXPECT_EQ(one.Request(),
              "GET /vlm_win.txt HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(one.Port()) + "\r\n\r\n");
    EXPECT_EQ(folder.ReadFile("saved.txt"), "body");
}

TEST_F(DownloadToFileTest, AnErrorPageIsAnAnswerAndIsSaved)
{
    EXPECT_EQ(DownloadToFile(server.BaseUrl() + "missing.zip", "saved.txt"), 1);
    EXPECT_TRUE(folder.ReadFile("saved.txt").contains("404"));
}

// Each failure also leaves its reason in the diagnostics, without the URL's password.
TEST_F(DownloadToFileTest, FailedTransfersKeepTheOldFileAndLogWhy)
{
    server.WriteFile("cut.zip", QByteArray(4000, 'x'));
    server.WriteFile("stall.zip", QByteArray(4000, 'y'));
    server.SetBehaviour({"stall.zip"}, {"cut.zip"});
    testsupport::SilentListener silent;
    const testsupport::RefusingPort refusing;
    DownloadToFileLimitMs = 1500;
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(refusing.Port());
    const QString silentUrl = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.Port());
    const QString withLogin = QStringLiteral("http://alice:s3cret@127.0.0.1:%1/x").arg(refusing.Port());
    const QString urls[] = {server.BaseUrl() + "cut.zip",
                            server.BaseUrl() + "stall.zip",
                            refused,
                            silentUrl,
                            QStringLiteral("ftp://127.0.0.1/x"),
                            server.BaseUrl() + "a\r\nX: y",
                            QStringLiteral("http://127.0.0.1:99999/x"),
                            withLogin};
    testsupport::LogCapture log;
    for (const QString& url : urls) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DownloadToFile(url, "saved.txt"), -1) << url.toStdString();
        EXPECT_LT(clock.elapsed(), 10000) << url.toStdString();
        EXPECT_EQ(folder.ReadFile("saved.txt"), "old") << url.toStdString();
        EXPECT_FALSE(folder.Exists("saved.txt.part"));
    }
    const QString lines = log.Lines().join('\n');
    EXPECT_EQ(log.Lines().filter("velmora.library: download of ").size(), std::size(urls)) << lines.toStdString();
    EXPECT_NE(log.LinesWith(refused + " failed at connect: Could not connect to the server"), "")
        << lines.toStdString();
    EXPECT_NE(log.LinesWith(silentUrl + " failed at the answer's headers"), "") << lines.toStdString();
    EXPECT_NE(log.LinesWith("ftp://127.0.0.1/x failed at the address"), "") << lines.toStdString();
    EXPECT_FALSE(lines.contains("s3cret") || lines.contains("alice")) << lines.toStdString();
}

// A server that takes the request and never answers: the window's close or the session's
// end, coming while the download waits, is served at once (well before the download's
// own limit) and the old file stays.
TEST_F(DownloadToFileTest, TheWindowsCloseAndTheSessionsEndAreServedWhileItWaits)
{
    for (const gui::EventKind kind : {gui::EventKind::AppTerminate, gui::EventKind::WindowClose}) {
        exitRequests = 0;
        const void* source = kind == gui::EventKind::WindowClose ? MainWindow : nullptr;
        OneRequestServer silent({}, [kind, source] {
            gui::PostEvent(gui::EventKind::GadgetAction, UpdateBackButton);  // for the wait that comes next
            gui::PostEvent(kind, source);
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DownloadToFile(silent.Url("vlm_stations.zip"), "saved.txt"), -1);
        EXPECT_LT(clock.elapsed(), 10000) << "the download's own limit is 30 s";
        EXPECT_EQ(exitRequests, 1);
        EXPECT_EQ(folder.ReadFile("saved.txt"), "old");
        gui::Event next;
        ASSERT_TRUE(gui::PollEvent(next));
        EXPECT_EQ(next.source, UpdateBackButton) << "other events stay queued, in order";
        gui::ClearEventQueue();
    }
}

class PaintCounter : public QObject {
public:
    std::atomic<int> paints{0};
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The update page shows before the list download holds the GUI thread.
TEST_F(DownloadToFileTest, TheUpdatePageIsPaintedBeforeTheListIsRequested)
{
    PaintCounter counter;
    MainWindow->Show(true);
    Shell().showPage(PageUpdate);
    for (int i = 0; i < 5; ++i)
        gui::ProcessPendingSystemMessages();
    UpdatePage->Widget()->installEventFilter(&counter);
    counter.paints = 0;
    int paintsAtRequest = -1;
    OneRequestServer silent({}, [&] {
        paintsAtRequest = counter.paints;
        gui::PostEvent(gui::EventKind::AppTerminate, nullptr);
    });
    SettingsServerUrl = silent.Url("");
    UpdateStationsFromServer();
    UpdatePage->Widget()->removeEventFilter(&counter);
    MainWindow->Show(false);
    EXPECT_GT(paintsAtRequest, 0);
    EXPECT_EQ(exitRequests, 1);
    EXPECT_EQ(UpdateStatusLabel->Text(), "File not found. - Server down?!");
}

}  // namespace
