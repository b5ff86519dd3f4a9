// The desktop secret store answers within its deadline whatever the session offers:
// no bus, a bus without a secret service, or a bus that never answers; and with a
// real keyring it stores, finds and removes. Each call runs in a forked child, since
// GLib keeps one session-bus connection per process.
#include "platform/desktop/libsecret_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using desktop::LibsecretStore;
using desktop::SecretResult;

namespace {

constexpr int TestDeadlineMs = 400;
// Deadline, the grace after the cancel, and room for a loaded machine.
constexpr qint64 LongestWaitMs = TestDeadlineMs + 250 + 1500;
constexpr int StartTimeoutMs = 5000;
const QString Name = QStringLiteral("proxy-password");

// Exit code 0 when all three calls report Unavailable, each within the longest wait.
[[noreturn]] void ExpectAllUnavailable()
{
    LibsecretStore store(TestDeadlineMs);
    QString secret;
    bool ok = true;
    QElapsedTimer clock;
    clock.start();
    ok &= store.Lookup(Name, secret) == SecretResult::Unavailable;
    ok &= clock.restart() < LongestWaitMs;
    ok &= store.Store(Name, "x") == SecretResult::Unavailable;
    ok &= clock.restart() < LongestWaitMs;
    ok &= store.Remove(Name) == SecretResult::Unavailable;
    ok &= clock.restart() < LongestWaitMs;
    std::_Exit(ok ? 0 : 1);
}

// Exit code: the number of the first step that went wrong, 0 when none did.
[[noreturn]] void ExpectRoundTrip()
{
    LibsecretStore store;
    const QString secret = QStringLiteral("pä55 wörd €");
    QString found;
    int step = 1;
    auto check = [&step](bool ok) {
        if (!ok)
            std::_Exit(step);
        ++step;
    };
    check(store.Lookup(Name, found) == SecretResult::NotFound);
    check(store.Store(Name, secret) == SecretResult::Ok);
    check(store.Store(Name, secret + "2") == SecretResult::Ok);  // replaces, never adds
    check(store.Lookup(Name, found) == SecretResult::Ok && found == secret + "2");
    check(store.Lookup("other", found) == SecretResult::NotFound);
    check(store.Remove(Name) == SecretResult::Ok);
    check(store.Lookup(Name, found) == SecretResult::NotFound);
    check(store.Remove(Name) == SecretResult::NotFound);
    std::_Exit(0);
}

// A session bus of the test's own that activates no services.
class PrivateBus {
public:
    bool Start(const QString& folder)
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return false;
        const QString config = folder + "/bus.conf";
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The usual session policy, one listening socket and no service folders.
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><auth>EXTERNAL</auth>\n");
        file.write("<listen>unix:path=" + folder.toUtf8() + "/bus</listen>\n");
        file.write("<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        address = "unix:path=" + folder + "/bus";
        process.start(daemon, {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address"});
        return process.waitForStarted() && process.waitForReadyRead(StartTimeoutMs);
    }
    ~PrivateBus()
    {
        process.kill();
        process.waitForFinished();
    }
    QString address;
    QProcess process;
};

class LibsecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No bus found through the runtime folder or an X display.
        saved_ = {qgetenv("XDG_RUNTIME_DIR"), qgetenv("DISPLAY"), qgetenv("DBUS_SESSION_BUS_ADDRESS")};
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
        qunsetenv("DISPLAY");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override
    {
        const char* names[] = {"XDG_RUNTIME_DIR", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
        for (int i = 0; i < 3; ++i)
            saved_[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved_[i]);
    }
    QTemporaryDir folder;

private:
    std::array<QByteArray, 3> saved_;
};

}  // namespace

TEST_F(LibsecretStoreTest, NoSessionBusIsUnavailable)
{
    EXPECT_EXIT(ExpectAllUnavailable(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LibsecretStoreTest, BusWithoutSecretServiceIsUnavailable)
{
    PrivateBus bus;
    if (!bus.Start(folder.path()))
        GTEST_SKIP() << "no dbus-daemon";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toLocal8Bit());
    EXPECT_EXIT(ExpectAllUnavailable(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LibsecretStoreTest, BusThatNeverAnswersIsCutOffAtTheDeadline)
{
    // A socket that takes connections and never says a word.
    const QByteArray path = folder.filePath("silent").toLocal8Bit();
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    EXPECT_EXIT(ExpectAllUnavailable(), ::testing::ExitedWithCode(0), "");
    close(listener);
}

TEST_F(LibsecretStoreTest, UnlockedKeyringStoresFindsAndRemoves)
{
    const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
    PrivateBus bus;
    if (keyring.isEmpty() || !bus.Start(folder.path()))
        GTEST_SKIP() << "no gnome-keyring-daemon or dbus-daemon";
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", folder.path());
    env.remove("DISPLAY");
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.start(keyring, {"--foreground", "--unlock", "--components=secrets"});
    ASSERT_TRUE(daemon.waitForStarted());
    // The keyring's password on standard input; nothing pumps this process's events,
    // so the write is waited for before the channel closes.
    daemon.write("keyring-password");
    daemon.waitForBytesWritten();
    daemon.closeWriteChannel();
    // Ready once it owns its name on the bus.
    bool ready = false;
    QElapsedTimer waited;
    waited.start();
    while (!ready && waited.elapsed() < StartTimeoutMs) {
        QProcess probe;
        probe.start("dbus-send",
                    {"--bus=" + bus.address, "--print-reply", "--reply-timeout=1000", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
        probe.waitForFinished();
        ready = probe.readAllStandardOutput().contains("boolean true");
        if (!ready)
            usleep(50000);
    }
    ASSERT_TRUE(ready) << "gnome-keyring-daemon did not come up: " << daemon.readAllStandardError().toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toLocal8Bit());
    EXPECT_EXIT(ExpectRoundTrip(), ::testing::ExitedWithCode(0), "");
    daemon.kill();
    daemon.waitForFinished();
}
