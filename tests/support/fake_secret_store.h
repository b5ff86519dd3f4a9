#pragma once
// An in-memory secret store for tests: it answers like a real one, or, with
// available set to false, like a store that never answers.
#include "platform/desktop/secret_store.h"

#include <QMap>

namespace testsupport {

class FakeSecretStore final : public desktop::ISecretStore {
public:
    bool available = true;
    QMap<QString, QString> secrets;
    int calls = 0;

    desktop::SecretResult Store(const QString& name, const QString& secret) override;
    desktop::SecretResult Lookup(const QString& name, QString& secret) override;
    desktop::SecretResult Remove(const QString& name) override;
};

}  // namespace testsupport
