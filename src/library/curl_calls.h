#pragma once
// libcurl, opened when the first download starts rather than when the program starts:
// with its TLS, Kerberos and LDAP libraries it would add a quarter to the program's
// start-up, and most runs download nothing.
#include <curl/curl.h>

struct CurlCalls {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_wait) multiWait;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;
};

// The calls, with curl_global_init done; null when libcurl cannot be opened or started
// (every download then fails). The first call opens it; later calls return the same.
const CurlCalls* Curl();
