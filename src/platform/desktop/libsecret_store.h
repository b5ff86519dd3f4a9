#pragma once
// The secret store of the desktop session (the Secret Service over D-Bus, through
// libsecret). Each call runs libsecret's asynchronous form on a private main context
// and waits for it at most the deadline; then the call is cancelled and reported as
// Unavailable, so a locked keyring's unlock prompt never holds the program up.
#include "platform/desktop/secret_store.h"

namespace desktop {

class LibsecretStore final : public ISecretStore {
public:
    static constexpr int DefaultDeadlineMs = 3000;

    explicit LibsecretStore(int deadlineMs = DefaultDeadlineMs);

    SecretResult Store(const QString& name, const QString& secret) override;
    SecretResult Lookup(const QString& name, QString& secret) override;
    SecretResult Remove(const QString& name) override;

private:
    int deadlineMs_;
};

// The schema under which the program's secrets are filed; the name is the value of
// its one attribute "setting".
extern const char* const LibsecretSchemaName;

}  // namespace desktop
