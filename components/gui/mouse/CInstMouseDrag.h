#pragma once
// CInstMouseDrag reports the point of a drag it captured; CInstMouseDragAbs follows a
// drag another component captured, and arms only while nothing holds the capture.
#include "components/gui/mouse/CInstMouseDragBase.h"
#include "components/gui/mouse/CInstMousePointReport.h"

class CInstMouseDrag : public CInstMouseDragBase {
public:
    using CInstMouseDragBase::CInstMouseDragBase;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override { return int(R2L_GetFloat(id, output)); }

private:
    float m_x = 0;
    float m_y = 0;
};

class CInstMouseDragAbs : public CInstMousePointReport {
public:
    using CInstMousePointReport::CInstMousePointReport;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;

private:
    bool m_armed = false;
};
