#include "library/curl_calls.h"

#include <dlfcn.h>

namespace {

constexpr const char* CurlLibrary = "libcurl.so.4";

template <typename Call> bool Find(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

const CurlCalls* Open()
{
    void* library = dlopen(CurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CurlCalls calls;
    const bool found = Find(library, "curl_global_init", calls.globalInit)
        && Find(library, "curl_easy_init", calls.easyInit) && Find(library, "curl_easy_setopt", calls.easySetopt)
        && Find(library, "curl_easy_getinfo", calls.easyGetinfo)
        && Find(library, "curl_easy_cleanup", calls.easyCleanup) && Find(library, "curl_multi_init", calls.multiInit)
        && Find(library, "curl_multi_add_handle", calls.multiAddHandle)
        && Find(library, "curl_multi_remove_handle", calls.multiRemoveHandle)
        && Find(library, "curl_multi_perform", calls.multiPerform) && Find(library, "curl_multi_wait", calls.multiWait)
        && Find(library, "curl_multi_info_read", calls.multiInfoRead)
        && Find(library, "curl_multi_cleanup", calls.multiCleanup);
    // The library stays open for the run: curl_global_cleanup is never called either.
    if (!found || calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &calls;
}

}  // namespace

const CurlCalls* Curl()
{
    static const CurlCalls* const calls = Open();
    return calls;
}
