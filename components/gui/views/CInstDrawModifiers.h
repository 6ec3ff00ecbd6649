#pragma once
// Components of a view chain that draw nothing themselves but change how everything
// behind them is drawn: clipped, rotated, scaled or drawn several times. Each change
// lasts only for its downstream call, so components linked later to the same View output
// are drawn as before. Rotation and scale also map hover and mouse points (and rotation
// repaint rectangles) so that what lies behind them is hit and repainted where it shows.
#include "engine/modules/CInstViewBase.h"

// Input 1 the Area, input 2 the combine mode: 0 and below intersect, 1 union,
// 2 complement, 3 exclude, 4 and above exclusive or. Only drawing is clipped.
class CInstDrawClip : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
};

// Inputs 1 and 2 the centre (grid squares), input 3 the angle in degrees, clockwise on
// the screen. A centre or angle that is not a number draws nothing behind it, and nothing
// behind it is hit.
class CInstDrawRotate : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;

private:
    struct Rotation {
        float cx, cy, degrees;
        bool Valid() const;
        // The point turned about the centre by the angle times sign.
        Gdiplus::PointF Turn(Gdiplus::PointF p, double sign) const;
    };
    Rotation Read();
};

// Inputs 1 and 2 the x and y factors, applied about the drawing surface's origin. A factor
// of 0 or one that is not a finite number draws nothing behind it, and nothing behind it
// is hit. A repaint request for an area behind it repaints the whole view, since the area
// it names is not where it shows.
class CInstDrawScale : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;

private:
    struct Factors {
        float x, y;
        bool Valid() const;
    };
    Factors Read();
};

// Inputs 1..3 start, step and end. Draws what lies behind it once for every value from
// start while below end, at most 1001 times; output 1 answers the value of the round
// being drawn (the last one after the loop) and fires before each round.
class CInstDrawLoop : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    static constexpr int kMaxRounds = 1000; // rounds after which the loop stops
    float m_value = 0.0f;
};
