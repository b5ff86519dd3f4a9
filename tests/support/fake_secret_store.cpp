/*
 * Implements the secret-store interface over an in-memory map. Each call first counts itself, then
 * answers Unavailable while available is false, without touching the map; otherwise it stores,
 * reads or removes by name and reports NotFound for absent names.
 */
#include "support/fake_secret_store.h"

using desktop::SecretResult;

namespace testsupport {

SecretResult FakeSecretStore::Store(const QString& name, const QString& secret)
{
    // Counted even when the store is unavailable, so tests see attempts as well as successes.
    ++calls;
    if (!available)
        return SecretResult::Unavailable;
    secrets[name] = secret;
    return SecretResult::Ok;
}

SecretResult FakeSecretStore::Lookup(const QString& name, QString& secret)
{
    ++calls;
    if (!available)
        return SecretResult::Unavailable;
    if (!secrets.contains(name))
        return SecretResult::NotFound;
    // The out parameter is only written on Ok.
    secret = secrets.value(name);
    return SecretResult::Ok;
}

SecretResult FakeSecretStore::Remove(const QString& name)
{
    ++calls;
    if (!available)
        return SecretResult::Unavailable;
    // QMap::remove returns how many entries went; zero means NotFound.
    return secrets.remove(name) ? SecretResult::Ok : SecretResult::NotFound;
}

}  // namespace testsupport
