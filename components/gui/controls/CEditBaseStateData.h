#pragma once
// The state an edit component's undo step carries: its text.
#include "engine/protocol/CStateData.h"
#include "platform/mfc/CString.h"

class CEditBaseStateData : public CStateData {
public:
    explicit CEditBaseStateData(const CString& text) : m_text(text) {}
    std::unique_ptr<CStateData> Clone() const override { return std::make_unique<CEditBaseStateData>(m_text); }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
