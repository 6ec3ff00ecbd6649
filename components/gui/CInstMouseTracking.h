#pragma once
// The front-panel components that follow the mouse without claiming it (the move and
// hover reports) and the wheel. The point (-999, -999) a window sends when the mouse
// leaves lies outside every area.
#include "engine/protocol/CInst.h"

class CInstMouseMove : public CInst {
public:
    using CInst::CInst;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override { return int(R2L_GetFloat(id, output)); }

private:
    float m_x = 0;
    float m_y = 0;
};

// Input 1 is the area; without one the state stays as it is.
class CInstMouseOver : public CInst {
public:
    using CInst::CInst;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    bool R2L_GetBoolean(CallId, int16_t) override { return m_inside; }

private:
    bool m_inside = false;
};

// Notches, positive away from the user.
class CInstMouseWheel : public CInst {
public:
    using CInst::CInst;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    float R2L_GetFloat(CallId, int16_t) override { return m_notches; }
    int R2L_GetInt(CallId, int16_t) override { return int(m_notches); }

private:
    float m_notches = 0;
};
