// Name look-ups with a time limit. getaddrinfo has none of its own: a resolver that
// does not answer would hold the caller (the GUI thread) for as long as it likes. The
// look-up runs on a thread of its own; the caller waits at most its limit, and an answer
// that comes later is freed by that thread. Only a few abandoned look-ups may be left
// running at once: past that, new ones fail at once instead of piling up threads.
#pragma once

#include "platform/io/wait_hook.h"

#include <QByteArray>

#include <chrono>
#include <memory>

#include <netdb.h>

namespace io {

enum class LookupStatus { Ok, Failed, TimedOut, Cancelled };

struct AddressListDeleter {
    void operator()(addrinfo* list) const;
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// Resolves name and service with the hints; on Ok `addresses` holds at least one entry.
// The hook is served while the caller waits (Cancelled when it asked to stop).
LookupStatus LookUpHost(const QByteArray& name, const QByteArray& service, const addrinfo& hints,
                        std::chrono::milliseconds limit, AddressList& addresses, const WaitHook& hook = WaitHook{});

// The function that answers look-ups, getaddrinfo unless replaced; its lists are freed
// with freeaddrinfo. Tests put in a resolver that does not answer; nullptr restores.
using Resolver = int (*)(const char* name, const char* service, const addrinfo* hints, addrinfo** found);
void SetResolver(Resolver resolver);

}  // namespace io
