#pragma once
// The common road of the drawing primitives of front panels: a draw call that reaches
// the View input draws the component's own shape first and is then passed on unchanged
// down the View output, so components linked later lie on top. A missing value skips
// only the component's own drawing. Areas are grid squares relative to the view's
// origin; pixel = grid x zoom - offset, size = grid x zoom, nothing rounded. Nothing
// is cached between paints: pens are cloned and brushes made for each draw.
#include "engine/modules/CInstViewBase.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <memory>

class CInstDrawPrimitive : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;

    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;

protected:
    // What the draw call gives every primitive.
    struct DrawCall {
        CallId id;
        Gdiplus::Graphics* graphics;
        float zoom;
        Gdiplus::PointF offset; // pixels
    };

    virtual void DrawSelf(const DrawCall& call) = 0;

    // Values of inputs; null (or 0) when the input has no link or no value.
    const Gdiplus::RectF* PullArea(CallId id, int input);
    const Gdiplus::ARGB* PullColour(CallId id, int input);
    const Gdiplus::Pen* PullPen(CallId id, int input);
    float PullFloat(CallId id, int input);
    // The value while the input has a link, else unlinked.
    float PullFloatOr(CallId id, int input, float unlinked);

    static Gdiplus::RectF ToPixels(const Gdiplus::RectF& area, const DrawCall& call);
    // A copy of the pen whose width is the source's times zoom.
    static std::unique_ptr<Gdiplus::Pen> ZoomedPen(const Gdiplus::Pen& pen, float zoom);
};
