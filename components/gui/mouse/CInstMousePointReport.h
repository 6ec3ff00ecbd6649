#pragma once
// A mouse component that reports the last point it kept: x on output 0, y on output 1,
// as Floats and, truncated toward zero, as Ints.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"

class CInstMousePointReport : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId, int16_t output) override { return output == 0 ? m_x : output == 1 ? m_y : 0.0f; }
    int R2L_GetInt(CallId id, int16_t output) override { return int(R2L_GetFloat(id, output)); }

protected:
    void KeepPoint(const CMouseEvent& event)
    {
        m_x = event.x;
        m_y = event.y;
    }

private:
    float m_x = 0;
    float m_y = 0;
};
