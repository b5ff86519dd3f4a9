#pragma once
// The user's protected secret store, seen by the program as three calls on named
// secrets. Every call answers within a bounded time: a store that does not answer
// (no session, no service, a keyring waiting on an unlock prompt) reports
// Unavailable instead of blocking start-up or exit.
#include <QString>

namespace desktop {

enum class SecretResult {
    Ok,           // done (stored, found, or removed)
    NotFound,     // the store answered and holds no secret of that name
    Unavailable,  // no store answered in time, or it refused
};

class ISecretStore {
public:
    virtual ~ISecretStore() = default;

    virtual SecretResult Store(const QString& name, const QString& secret) = 0;
    // Fills secret only with Ok.
    virtual SecretResult Lookup(const QString& name, QString& secret) = 0;
    // NotFound when there was nothing to remove.
    virtual SecretResult Remove(const QString& name) = 0;
};

}  // namespace desktop
