#pragma once
// CInstHttpPost: sends name and value pairs as a form POST and outputs whether the
// exchange succeeded and the server's answer; it works on the triggering thread. Inputs
// (from 0): server ("host" or "host:port", "http://" allowed in front), path, names,
// values, post. Outputs: success, response text.
//
// Names and values are percent-encoded; the URL is assembled by libcurl from a checked
// host, port and path, so no text can change which server is asked.
#include "engine/protocol/CInst.h"

#include <chrono>
#include <vector>

class CInstHttpPost : public CInst {
public:
    static constexpr size_t kMaxResponseBytes = size_t(16) << 20;

    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    // Connecting, and waiting for the next byte; 30 s unless a test says otherwise.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::seconds idle);

    // The pieces of a request, for the checks alone: the URL, or empty when the server
    // or path is refused.
    static CString BuildUrl(const CString& server, const CString& path);
    static CString BuildBody(const std::vector<CString>* names, const std::vector<CString>* values);

private:
    void Post(CallId id);
    bool Exchange(const CString& url, const CString& body);

    bool m_success = false;
    CString m_response;
    std::chrono::milliseconds m_connectTimeout{30000};
    std::chrono::seconds m_idleTimeout{30};
};
