#pragma once
// Takes the mouse on a trigger at input 1 and lets it go on one at input 2. While
// captured, captured moves and left-ups pass on as plain ones, so the components behind
// it follow a drag wherever the mouse goes.
#include "engine/protocol/CInst.h"

class CInstMouseCapture : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;

private:
    bool m_captured = false;
    CallId m_lastId = 0;
};
