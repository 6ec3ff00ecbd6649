/*
 * Sends name and value pairs as an HTTP form and waits for the reply within the trigger call. Post
 * reads the inputs, BuildUrl checks and assembles the address, BuildBody encodes the pairs, and
 * Exchange performs the transfer while Collect gathers the reply. The result stays in m_success
 * and m_response until the next post. An empty URL from BuildUrl means the input was refused, and
 * then nothing is sent.
 */
#include "components/system/net/CInstHttpPost.h"

#include "components/system/net/CurlTransfer.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

enum Input : int16_t { inServer, inPath, inNames, inValues, inPost };
enum Output : int16_t { outSuccess, outResponse };

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlFreeDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFreeDeleter>;

bool IsControlOrSpace(char ch)
{
    // Without the cast, a byte above 0x7F would be negative where char is signed, and would pass
    // for a control character.
    const auto byte = static_cast<unsigned char>(ch);
    return byte <= 0x20 || byte == 0x7F;
}

bool HostIsPlain(const CString& host)
{
    if (host.IsEmpty())
        return false;
    // In a URL these characters end the host or set off a user name, so the host would no longer
    // be the text that was given. A colon cannot occur here, because BuildUrl cuts at the first
    // one.
    for (int i = 0; i < host.GetLength(); ++i)
        if (IsControlOrSpace(host[i]) || CString("/@?#").Find(host[i]) >= 0)
            return false;
    return true;
}

bool PathIsPlain(const CString& path)
{
    for (int i = 0; i < path.GetLength(); ++i)
        if (IsControlOrSpace(path[i]))
            return false;
    return true;
}

// 1 to 65535 in decimal digits only; 0 for anything else.
long PortNumber(const CString& text)
{
    // At most five digits keep strtol far from overflow. "080" gives 80; "65536", "+80" and an
    // empty text give 0.
    if (text.IsEmpty() || text.GetLength() > 5 || text.SpanIncluding("0123456789") != text)
        return 0;
    const long port = std::strtol(text, nullptr, 10);
    return port >= 1 && port <= 65535 ? port : 0;
}

CString Escape(const CString& text)
{
    // For a length of 0 curl measures the text itself, so an empty text gives an empty result. An
    // empty result also stands for a failed allocation.
    CurlText escaped(curl_easy_escape(nullptr, text.GetString(), text.GetLength()));
    return escaped ? CString(escaped.get()) : CString();
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    auto* response = static_cast<CString*>(out);
    const size_t length = size * count;
    // The response never grows past the cap, so this subtraction cannot wrap. With room for 10
    // bytes and a chunk of 30, 10 are kept and 0 is returned; curl takes a count other than the
    // chunk's length as a write error. The kept part remains readable though the post has failed.
    const size_t room = CInstHttpPost::kMaxResponseBytes - size_t(response->GetLength());
    *response += CString(data, int(std::min(length, room)));
    return length <= room ? length : 0; // beyond the cap the transfer fails
}

} // namespace

void CInstHttpPost::SetTimeouts(std::chrono::milliseconds connect, std::chrono::seconds idle)
{
    m_connectTimeout = connect;
    m_idleTimeout = idle;
}

void CInstHttpPost::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inPost)
        Post(id);
}

bool CInstHttpPost::R2L_GetBoolean(CallId, int16_t output)
{
    return output == outSuccess && m_success;
}

CString CInstHttpPost::R2L_GetString(CallId, int16_t output)
{
    return output == outResponse ? m_response : CString();
}

CString CInstHttpPost::BuildUrl(const CString& serverText, const CString& pathText)
{
    CString server = serverText;
    if (server.Left(7) == "http://")
        server = server.Mid(7);
    const int colon = server.Find(':');
    const CString host = colon >= 0 ? server.Left(colon) : server;
    const long port = colon >= 0 ? PortNumber(server.Mid(colon + 1)) : 80;
    CString path = pathText;
    if (path.Left(1) != "/")
        path.Insert(0, '/');
    if (!HostIsPlain(host) || port == 0 || !PathIsPlain(path))
        return CString();
    std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    CString portText;
    portText.Format("%ld", port);
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "http", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, host, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, portText, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path, 0) != CURLUE_OK)
        return CString();
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        return CString();
    // curl allocated this text, so it has to be freed with curl_free, after the CString has been
    // made from it.
    CurlText owned(text);
    return CString(owned.get());
}

CString CInstHttpPost::BuildBody(const std::vector<CString>* names, const std::vector<CString>* values)
{
    CString body;
    if (!names || !values)
        return body;
    // Surplus entries of the longer list are dropped: three names and two values give two pairs.
    const size_t pairs = std::min(names->size(), values->size());
    for (size_t i = 0; i < pairs; ++i) {
        if (i > 0)
            body += "&";
        // Escaping keeps a "&" or "=" inside a value from splitting the pair: "a&b" becomes
        // "a%26b".
        body += Escape((*names)[i]) + "=" + Escape((*values)[i]);
    }
    return body;
}

void CInstHttpPost::Post(CallId id)
{
    // Reset first, so that a refused or failed post does not show the previous reply.
    m_success = false;
    m_response.Empty();
    CConnectorIn* server = GetInputConnector(inServer);
    CConnectorIn* path = GetInputConnector(inPath);
    CConnectorIn* names = GetInputConnector(inNames);
    CConnectorIn* values = GetInputConnector(inValues);
    const CString serverText = server ? server->R2L_GetString(id) : CString();
    const CString pathText = path ? path->R2L_GetString(id) : CString();
    // Without a server or a path no request is made, but the outputs below still fire, with
    // success false and an empty response.
    if (!serverText.IsEmpty() && !pathText.IsEmpty()) {
        const CString url = BuildUrl(serverText, pathText);
        // A missing list gives an empty body, and the request is sent all the same.
        if (!url.IsEmpty())
            m_success = Exchange(url, BuildBody(names ? names->R2L_GetStringArray(id) : nullptr,
                                                values ? values->R2L_GetStringArray(id) : nullptr));
    }
    const CallId fired = NextTriggerId();
    for (int16_t output : {outSuccess, outResponse})
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(fired);
}

bool CInstHttpPost::Exchange(const CString& url, const CString& body)
{
    CurlEasy curl = MakeCurlTransfer();
    if (!curl)
        return false;
    CURL* c = curl.get();
    // curl does not copy this list, so it must live until the transfer has ended.
    CurlHeaders headers(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    curl_easy_setopt(c, CURLOPT_URL, url.GetString());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Posting");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // The size has to be set before COPYPOSTFIELDS, which uses it to know how many bytes to copy.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.GetLength()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.GetString());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeout.count()));
    // Together with the next option this aborts a transfer that stays below 1 byte per second for
    // the idle time. It bounds stalls, not the total duration.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_idleTimeout.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_response);
    return curl_easy_perform(c) == CURLE_OK;
}
