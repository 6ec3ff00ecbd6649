#pragma once
// Graphs of front panels: an array of values plotted across an area as a line (straight
// or curved, on a linear or logarithmic x axis, optionally filled down to its baseline)
// or as dots, and a point array plotted as a line. Values map to heights by the area:
// unipolar 1 is the top and 0 the bottom; bipolar 1 is the top, 0 the middle and -1 the
// bottom; nothing is clamped, but a line with a point that is not a finite number draws
// nothing of its own. Every draw builds its points and paths anew.
#include "components/gui/views/CInstDrawPrimitive.h"
#include "engine/protocol/PointArrayRef.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <memory>

#include <vector>

class CInstGraphPrimitive : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    // A value's height in the area (pixels) and the baseline the fill runs down to.
    static float ValueY(const Gdiplus::RectF& pixels, float value, bool bipolar);
    static float Baseline(const Gdiplus::RectF& pixels, bool bipolar);
    const std::vector<float>* PullValues(CallId id, int input);
    bool PullBooleanOr(CallId id, int input, bool unlinked);
};

// Inputs: 1 values, 2 Area, 3 Pen, 4 bipolar, 5 log x (ten octaves span the area), 6 curve,
// 7 fill mode (1 solid, 2 gradient, else none). The fill takes the pen's colour when the
// pen is a plain colour, else opaque black.
class CInstDrawGraphLines : public CInstGraphPrimitive {
public:
    using CInstGraphPrimitive::CInstGraphPrimitive;

    // The brush of fill mode 2: the colour at the region's edge, fading to nearly clear
    // (alpha 30) toward the centre point, focus scales 1 across and 0.2 up.
    static std::unique_ptr<Gdiplus::PathGradientBrush> GradientFill(const Gdiplus::GraphicsPath& region,
                                                                    const Gdiplus::Color& colour,
                                                                    const Gdiplus::PointF& centre);

protected:
    void DrawSelf(const DrawCall& call) override;
};

// Inputs: 1 values, 2 Area, 3 Colour, 4 dot radius (grid squares), 5 bipolar (bipolar
// while unlinked). Fewer than two values draw nothing.
class CInstDrawGraphDots : public CInstGraphPrimitive {
public:
    using CInstGraphPrimitive::CInstGraphPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};

// Inputs: 1 Area, 2 PointArray, 3 Pen, 4 bipolar, 5 curve. Unipolar points run 0..1 across
// and up the area, bipolar ones -1..1. It takes no more points than both arrays hold.
class CInstDrawPALines : public CInstGraphPrimitive {
public:
    using CInstGraphPrimitive::CInstGraphPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};

// Pairs the FloatArrays of inputs 0 (x) and 1 (y) into a point array of the shorter
// length, from copies it keeps until its next answer. It is pulled only: triggers and
// new links at its inputs go no further.
class CInstGraphToPA : public CInst {
public:
    using CInst::CInst;
    PointArrayRef* R2L_GetPointArray(CallId id, int16_t output) override;
    bool WantsValueOnLink(int16_t) override { return false; }

private:
    std::vector<float> m_x, m_y;
    PointArrayRef m_record{0, nullptr, nullptr};
};
