#pragma once
// A timed event that carries a text, kept whole across the links of a connector with
// several links. The ZigBee device components post it without a connector as their
// one-second search retry, so it reaches the target's T_Event.
#include "engine/protocol/services/CTimedEventBase.h"
#include "platform/mfc/CString.h"

class CTimedEventString final : public CTimedEventBase {
public:
    static constexpr int kKindString = 4;

    // Time 0, no connector, port 0: the poster sets its time.
    explicit CTimedEventString(CInst* target) : CTimedEventBase(target, 0.0) {}

    int GetKind() override { return kKindString; }
    CString GetName() override { return CString("String"); }
    // Each link of a fan-out gets the text as it was before the first.
    void BeginFanOut() override { m_saved = m_value; }
    void NextFanOutLink() override { m_value = m_saved; }

    CString GetString() const { return m_value; }
    void SetString(const CString& text) { m_value = text; }

private:
    CString m_value;
    CString m_saved;
};
