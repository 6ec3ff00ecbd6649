#pragma once
// Converters between front-panel areas (grid squares) and numbers. They answer pulls
// and pass triggers on; none takes part in the view chain. Each answer that points into
// the component stays valid until its next pull.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

// Input 0 Area; outputs 0..3 its x, y, width and height. Without an area the last one
// read is answered (zeros before the first). Every trigger is passed on.
class CInstAreaToFloat : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void ReadArea(CallId id);
    Gdiplus::RectF m_area;
};

// Inputs 0..3 x, y, width and height; output 0 that area, always answered. Every trigger
// is passed on.
class CInstFloatToArea : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    Gdiplus::RectF m_area;
};

// The bounding area of inputs 0 and 1; either alone when the other gives none. Sizes are
// taken as they come, negative ones too. A trigger passes once per call id.
class CInstAreaUnion : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    Gdiplus::RectF m_area;
    CallId m_lastCallId = CallId(-1);
};

// Grid squares to pixels at the reference scale of 8 pixels per square. A trigger passes
// once per call id.
class CInstGridToPixel : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    CallId m_lastCallId = CallId(-2);
};

// The area of input 0 in pixels at 8 per grid square; (0, 0, 0, 0) without one.
class CInstGridToPixelArea : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    Gdiplus::RectF m_area;
    CallId m_lastCallId = CallId(-2);
};
