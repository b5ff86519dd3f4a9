// Name look-ups with a limit: a resolver that never answers cannot hold the caller, the
// late answer does not leak, and hanging look-ups do not pile up threads.
#include "platform/io/host_lookup.h"
#include "platform/io/tcp_client.h"
#include "support/elapsed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A resolver that answers only once released, then as getaddrinfo would.
struct HeldResolver {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool released = false;
    static inline int calls = 0;
    static inline int returned = 0;

    static int Resolve(const char* name, const char* service, const addrinfo* hints, addrinfo** found)
    {
        std::unique_lock lock(mutex);
        ++calls;
        changed.wait(lock, [] { return released; });
        const int result = ::getaddrinfo(name, service, hints, found);
        ++returned;
        changed.notify_all();
        return result;
    }
};

class HostLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeldResolver::released = false;
        HeldResolver::calls = HeldResolver::returned = 0;
    }
    // Lets every held look-up finish, so that none outlives the test.
    void TearDown() override
    {
        std::unique_lock lock(HeldResolver::mutex);
        HeldResolver::released = true;
        HeldResolver::changed.notify_all();
        HeldResolver::changed.wait_for(lock, 10s, [] { return HeldResolver::returned == HeldResolver::calls; });
        lock.unlock();
        io::SetResolver(nullptr);
        // Each abandoned thread leaves the count just after it returned: wait until new
        // look-ups run again, so the next test starts from none.
        io::AddressList found;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (io::LookUpHost("127.0.0.1", "80", StreamHints(), 1s, found) != io::LookupStatus::Ok
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    static addrinfo StreamHints()
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        return hints;
    }
};

using testsupport::Elapsed;

TEST_F(HostLookup, TheSystemResolverAnswersWithinTheLimit)
{
    io::AddressList found;
    EXPECT_EQ(io::LookUpHost("127.0.0.1", "80", StreamHints(), 5s, found), io::LookupStatus::Ok);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ai_family, AF_INET);
    EXPECT_EQ(io::LookUpHost("no-such-host.invalid", "80", StreamHints(), 5s, found), io::LookupStatus::Failed);
    EXPECT_FALSE(found);
}

TEST_F(HostLookup, AResolverThatDoesNotAnswerEndsTheLookupAndTheConnectAtTheLimit)
{
    io::SetResolver(&HeldResolver::Resolve);
    io::AddressList found;
    const auto lookupWait = Elapsed(
        [&] { EXPECT_EQ(io::LookUpHost("127.0.0.1", "80", StreamHints(), 200ms, found), io::LookupStatus::TimedOut); });
    EXPECT_FALSE(found);
    io::TcpClient client;
    const auto connectWait
        = Elapsed([&] { EXPECT_EQ(client.Connect("radio.example", 80, 300ms), io::TcpStatus::TimedOut); });
    EXPECT_FALSE(client.IsConnected());
    EXPECT_GE(lookupWait, 190ms);
    EXPECT_LT(lookupWait, 2000ms);
    EXPECT_LT(connectWait, 2000ms);
}

// A caller that serves its events while it waits (the GUI thread) is called in slices and
// ends the wait when it asks to, well before the limit.
TEST_F(HostLookup, TheWaitServesItsHookAndEndsWhenTheHookSaysSo)
{
    io::SetResolver(&HeldResolver::Resolve);
    int served = 0;
    const io::WaitHook hook{[&served] { return ++served < 3; }, 20ms};
    io::AddressList found;
    const auto lookupWait = Elapsed([&] {
        EXPECT_EQ(io::LookUpHost("127.0.0.1", "80", StreamHints(), 10s, found, hook), io::LookupStatus::Cancelled);
    });
    EXPECT_EQ(served, 3);
    EXPECT_FALSE(found);
    EXPECT_LT(lookupWait, 5000ms);
    served = 0;
    io::TcpClient client;
    client.SetWaitHook(hook);
    EXPECT_EQ(client.Connect("radio.example", 80, 10s), io::TcpStatus::Cancelled);
    EXPECT_EQ(served, 3);
}

TEST_F(HostLookup, HangingLookupsDoNotPileUpThreads)
{
    io::SetResolver(&HeldResolver::Resolve);
    io::AddressList found;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(io::LookUpHost("127.0.0.1", "80", StreamHints(), 10ms, found), io::LookupStatus::TimedOut);
    std::lock_guard lock(HeldResolver::mutex);
    EXPECT_LE(HeldResolver::calls, 5) << "a few look-ups may hang, not one per call";
}

}  // namespace
