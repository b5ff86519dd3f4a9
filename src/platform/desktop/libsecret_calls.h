#pragma once
// libsecret, opened at the first use of the secret store rather than when the program
// starts: with GIO and the libraries under it, it would add some 3 ms to every start,
// and only a saved proxy password uses it.
//
// libsecret's headers come first: GLib's D-Bus headers use the word "signals", which
// Qt's headers define as a macro.
#include <libsecret/secret.h>

namespace desktop {

struct LibsecretCalls {
    decltype(&secret_password_storev) passwordStorev;
    decltype(&secret_password_store_finish) passwordStoreFinish;
    decltype(&secret_password_lookupv) passwordLookupv;
    decltype(&secret_password_lookup_finish) passwordLookupFinish;
    decltype(&secret_password_clearv) passwordClearv;
    decltype(&secret_password_clear_finish) passwordClearFinish;
    decltype(&secret_password_free) passwordFree;
    decltype(&g_cancellable_new) cancellableNew;
    decltype(&g_cancellable_cancel) cancellableCancel;
};

// The calls; null when libsecret cannot be opened (the store is then unavailable). The
// first call opens it; later calls return the same.
const LibsecretCalls* Libsecret();

}  // namespace desktop
