/*
 * Runs each look-up on a detached thread and waits for it on a condition variable, serving the
 * wait hook between slices of the wait. The shared Lookup lets whichever side finishes last
 * release the answer. The caller takes the answer when it comes in time; otherwise the thread
 * frees it and lowers the abandoned count. A resolver set through SetResolver replaces getaddrinfo
 * for look-ups started after it.
 */
#include "platform/io/host_lookup.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace io {
namespace {

// Look-ups still running after their caller gave up; beyond this many, a resolver that
// hangs would only collect threads.
constexpr int kMaxAbandonedLookups = 4;

std::atomic<Resolver> currentResolver{nullptr};
std::atomic<int> abandonedLookups{0};

// What the look-up thread and its caller share; whoever comes last frees the answer.
struct Lookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    int result = EAI_FAIL;
    addrinfo* found = nullptr;
};

void Run(const std::shared_ptr<Lookup>& lookup, Resolver resolver, const std::string& name, const std::string& service,
         addrinfo hints)
{
    addrinfo* found = nullptr;
    const int result = resolver(name.c_str(), service.c_str(), &hints, &found);
    std::lock_guard lock(lookup->mutex);
    // The caller has already returned, so nobody will read found: the thread frees it and gives
    // back its abandoned slot.
    if (lookup->abandoned) {
        if (found)
            ::freeaddrinfo(found);
        --abandonedLookups;
        return;
    }
    lookup->result = result;
    lookup->found = found;
    lookup->done = true;
    lookup->answered.notify_one();
}

}  // namespace

void AddressListDeleter::operator()(addrinfo* list) const
{
    if (list)
        ::freeaddrinfo(list);
}

void SetResolver(Resolver resolver)
{
    currentResolver = resolver;
}

LookupStatus LookUpHost(const QByteArray& name, const QByteArray& service, const addrinfo& hints,
                        std::chrono::milliseconds limit, AddressList& addresses, const WaitHook& hook)
{
    addresses.reset();
    if (abandonedLookups.load() >= kMaxAbandonedLookups)
        return LookupStatus::TimedOut;
    const Resolver chosen = currentResolver.load();
    const Resolver resolver = chosen ? chosen : &::getaddrinfo;
    auto lookup = std::make_shared<Lookup>();
    // Only these four fields are copied, and the rest stays zero, because the caller's hints may
    // carry pointers that need not outlive this call on the detached thread.
    addrinfo plainHints{};
    plainHints.ai_family = hints.ai_family;
    plainHints.ai_socktype = hints.ai_socktype;
    plainHints.ai_protocol = hints.ai_protocol;
    plainHints.ai_flags = hints.ai_flags;
    try {
        // The thread gets std::string copies of name and service, since the QByteArrays may be
        // gone while it runs. std::thread throws system_error when no thread can be started.
        std::thread(Run, lookup, resolver, name.toStdString(), service.toStdString(), plainHints).detach();
    } catch (const std::system_error&) {
        return LookupStatus::Failed;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    WaitServing serving(hook);
    std::unique_lock lock(lookup->mutex);
    LookupStatus ended = LookupStatus::TimedOut;
    for (;;) {
        // Rounded up so the wait reaches the deadline rather than ending just short of it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (lookup->answered.wait_for(lock, serving.Slice(std::max(left, std::chrono::milliseconds(0))),
                                      [&] { return lookup->done; }))
            break;
        if (Clock::now() >= deadline)
            break;
        // The hook may serve events for a while: the look-up's thread must not wait for it.
        lock.unlock();
        const bool goOn = serving.ServeWhenDue();
        lock.lock();
        if (!goOn) {
            ended = LookupStatus::Cancelled;
            break;
        }
    }
    // A cancelled look-up whose answer arrived anyway frees that answer here. One still running is
    // marked abandoned under the lock, so its thread frees the answer later.
    if (ended == LookupStatus::Cancelled || !lookup->done) {
        if (lookup->done) {
            AddressList dropped(lookup->found);
            lookup->found = nullptr;
        } else {
            lookup->abandoned = true;
            ++abandonedLookups;
        }
        return ended;
    }
    addresses.reset(lookup->found);
    lookup->found = nullptr;
    return lookup->result == 0 && addresses ? LookupStatus::Ok : LookupStatus::Failed;
}

}  // namespace io
