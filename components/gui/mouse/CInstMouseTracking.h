#pragma once
// The front-panel components that follow the mouse without claiming it (the move and
// hover reports) and the wheel. The point (-999, -999) a window sends when the mouse
// leaves lies outside every area.
#include "components/gui/mouse/CInstMousePointReport.h"

class CInstMouseMove : public CInstMousePointReport {
public:
    using CInstMousePointReport::CInstMousePointReport;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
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
