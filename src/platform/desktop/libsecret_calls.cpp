/*
 * Loads libsecret at run time and resolves the calls the secret store needs. Libsecret keeps
 * Open's result in a function-local static, so only the first caller loads anything, and every
 * caller gets the same table, or null.
 */
#include "platform/desktop/libsecret_calls.h"

#include "platform/desktop/desktop_logging.h"
#include "platform/desktop/library_calls.h"

namespace desktop {
namespace {

constexpr const char* LibsecretLibrary = "libsecret-1.so.0";

const LibsecretCalls* Open()
{
    void* library = dlopen(LibsecretLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCDebug(lcDesktop, "libsecret not loaded: %s", dlerror());
        return nullptr;
    }
    // Static, so the returned pointer stays valid after Open returns.
    static LibsecretCalls calls;
    // GCancellable is GIO's, which libsecret brings in: dlsym looks there too.
    const bool found = FindCall(library, "secret_password_storev", calls.passwordStorev)
        && FindCall(library, "secret_password_store_finish", calls.passwordStoreFinish)
        && FindCall(library, "secret_password_lookupv", calls.passwordLookupv)
        && FindCall(library, "secret_password_lookup_finish", calls.passwordLookupFinish)
        && FindCall(library, "secret_password_clearv", calls.passwordClearv)
        && FindCall(library, "secret_password_clear_finish", calls.passwordClearFinish)
        && FindCall(library, "secret_password_free", calls.passwordFree)
        && FindCall(library, "g_cancellable_new", calls.cancellableNew)
        && FindCall(library, "g_cancellable_cancel", calls.cancellableCancel);
    // The && chain stops at the first missing name, so the table is returned only when every call
    // resolved.
    if (!found)
        qCDebug(lcDesktop, "libsecret not used: a call it should have is missing");
    // The library stays open for the run.
    return found ? &calls : nullptr;
}

}  // namespace

const LibsecretCalls* Libsecret()
{
    // Initialised once, on the first call; a failed load is never retried.
    static const LibsecretCalls* const calls = Open();
    return calls;
}

}  // namespace desktop
