#pragma once
// What the network client and server share: reading their inputs, firing their outputs
// and collecting report lines in their status text.
#include "engine/events/CSyncInst.h"

#include <cstdint>

class CInstNetworkBase : public CSyncInst {
public:
    using CSyncInst::CSyncInst;

    const CString& StatusText() const { return m_status; }

protected:
    CString InString(CallId id, int16_t input);
    int InInt(CallId id, int16_t input);
    bool InBool(CallId id, int16_t input);
    void Fire(int16_t output);
    // With report on, appends the line and "\r\n" and fires the status output.
    void Report(const CString& line);
    // The line for sent or received data: the count, then the text in quotation marks;
    // the text is appended, never used as a format.
    static CString DataLine(const char* prefix, int count, const CString& text);

    CString m_status;
    bool m_report = false;
    int16_t m_statusOutput = 0;
};
