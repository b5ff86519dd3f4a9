/*
 * Loads libcurl at run time and puts the calls the downloader uses into one static table. Curl()
 * keeps the result of a single Open in a function-local static. The load, the lookups and
 * curl_global_init therefore happen once, on the first call, and a failure stays null for the run.
 */
#include "library/curl_calls.h"

#include "library/library_logging.h"
#include "platform/desktop/library_calls.h"

namespace {

using desktop::FindCall;

constexpr const char* CurlLibrary = "libcurl.so.4";

const CurlCalls* Open()
{
    // RTLD_NOW binds every symbol at load; RTLD_LOCAL keeps them out of the global symbol
    // namespace.
    void* library = dlopen(CurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCDebug(lcLibrary, "libcurl not loaded: %s", dlerror());
        return nullptr;
    }
    static CurlCalls calls;
    // The && chain stops at the first missing call and leaves the later pointers unset; in that
    // case calls is never handed out.
    const bool found = FindCall(library, "curl_global_init", calls.globalInit)
        && FindCall(library, "curl_easy_init", calls.easyInit)
        && FindCall(library, "curl_easy_setopt", calls.easySetopt)
        && FindCall(library, "curl_easy_getinfo", calls.easyGetinfo)
        && FindCall(library, "curl_easy_cleanup", calls.easyCleanup)
        && FindCall(library, "curl_easy_strerror", calls.easyStrerror)
        && FindCall(library, "curl_multi_init", calls.multiInit)
        && FindCall(library, "curl_multi_add_handle", calls.multiAddHandle)
        && FindCall(library, "curl_multi_remove_handle", calls.multiRemoveHandle)
        && FindCall(library, "curl_multi_perform", calls.multiPerform)
        && FindCall(library, "curl_multi_wait", calls.multiWait)
        && FindCall(library, "curl_multi_info_read", calls.multiInfoRead)
        && FindCall(library, "curl_multi_cleanup", calls.multiCleanup);
    // The library stays open for the run: curl_global_cleanup is never called either.
    if (!found || calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        qCDebug(lcLibrary, "libcurl not used: a call is missing or curl_global_init failed");
        return nullptr;
    }
    return &calls;
}

}  // namespace

const CurlCalls* Curl()
{
    static const CurlCalls* const calls = Open();
    return calls;
}
