/*
 * Keeps the proxy password out of vlm.ini and in an installed secret store. Loading asks the store
 * when the file's field is empty and the save flag is 1. Saving stores, removes or leaves the
 * store's entry, using what the load learnt about whether the store answered and whether the user
 * was already warned in this run.
 */
#include "settings/proxy_password.h"

#include "platform/desktop/secret_store.h"
#include "platform/gui/requesters.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"

using desktop::SecretResult;

namespace {

desktop::ISecretStore* installedStore = nullptr;
// The load asked the store and got no answer: what it holds is unknown, so an empty
// password must not be taken as "remove it".
bool storeUnansweredAtLoad = false;
// The user has been told in this run that the password is not kept.
bool toldRunOnly = false;

void TellRunOnly()
{
    toldRunOnly = true;
    gui::MessageWarning(ProxyPasswordRunOnlyText.toString());
}

SecretResult StorePassword(const QString& password)
{
    return installedStore ? installedStore->Store(ProxyPasswordSecretName.toString(), password)
                          : SecretResult::Unavailable;
}

SecretResult LookupPassword(QString& password)
{
    return installedStore ? installedStore->Lookup(ProxyPasswordSecretName.toString(), password)
                          : SecretResult::Unavailable;
}

SecretResult RemovePassword()
{
    return installedStore ? installedStore->Remove(ProxyPasswordSecretName.toString()) : SecretResult::Unavailable;
}

}  // namespace

void SetProxyPasswordStore(desktop::ISecretStore* store)
{
    installedStore = store;
}

void BeginProxyPasswordLoad()
{
    storeUnansweredAtLoad = false;
    toldRunOnly = false;
}

// A filled field (an old plain password or the placeholder) or a flag other than 1 is returned as
// it stands; any lookup result but Ok gives an empty password.
QString ProxyPasswordFromFile(QStringView field, int saveFlag)
{
    if (!field.isEmpty() || saveFlag != 1)
        return field.toString();
    QString password;
    const SecretResult result = LookupPassword(password);
    storeUnansweredAtLoad = result == SecretResult::Unavailable;
    return result == SecretResult::Ok ? password : QString();
}

QString SaveProxyPasswordAndField()
{
    const QString& password = SettingsProxyPassword;
    const bool placeholder = password == ProxyPasswordPlaceholder;
    const bool keep = SettingsSaveProxyPassword == 1;
    // Example: flag 1, an empty password and a store that did not answer at load: the store is
    // neither written nor cleared, so a password kept from an earlier run survives.
    const bool storeContentUnknown = keep && password.isEmpty() && storeUnansweredAtLoad;
    if (keep && !placeholder && !password.isEmpty()) {
        if (StorePassword(password) == SecretResult::Unavailable && !toldRunOnly)
            TellRunOnly();
    } else if (!storeContentUnknown) {
        RemovePassword();
    }
    return placeholder ? ProxyPasswordPlaceholder : QString();
}

void TellWhenTheProxyPasswordCannotBeKept()
{
    QString unused;
    if (LookupPassword(unused) == SecretResult::Unavailable)
        TellRunOnly();
}
