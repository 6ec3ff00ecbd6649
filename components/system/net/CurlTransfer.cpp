#include "components/system/net/CurlTransfer.h"

#include <mutex>

namespace {

bool StartCurl()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return started;
}

} // namespace

CurlEasy MakeCurlTransfer()
{
    if (!StartCurl())
        return nullptr;
    CurlEasy curl(curl_easy_init());
    if (!curl)
        return nullptr;
    CURL* c = curl.get();
    // The resolver's time-outs would otherwise raise SIGALRM, a signal the host owns.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    return curl;
}
