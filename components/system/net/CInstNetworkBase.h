#pragma once
// What the network client and server share: reading their inputs, firing their outputs
// and collecting report lines in their status text.
#include "engine/events/CSyncInst.h"

#include <cstdint>
#include <vector>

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
    // The data text of the input and its bytes; false (reported) when nothing can be sent.
    bool TakeData(CallId id, int16_t input, bool canSend, bool hex, CString* text,
                  std::vector<uint8_t>* bytes);
    // Received data: kept as the received text, reported, and the output fires.
    void Received(const CString& text, bool hex, int16_t output);
    // After a send of the data text: the sent output fires and the line is reported.
    void Sent(int16_t output, int count, const CString& text);

    CString m_received;
    CString m_status;
    bool m_report = false;
    int16_t m_statusOutput = 0;
};
