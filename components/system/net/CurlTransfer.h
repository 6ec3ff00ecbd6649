#pragma once
// What every HTTP transfer of the components shares: libcurl started once, lazily, and
// one easy handle with the safe options set (no signals, certificates verified, http and
// https only, at most ten redirects, proxies from the environment).
#include <curl/curl.h>

#include <memory>

struct CurlEasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlHeadersDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHeaders = std::unique_ptr<curl_slist, CurlHeadersDeleter>;

// Null when libcurl cannot start or give a handle.
CurlEasy MakeCurlTransfer();
