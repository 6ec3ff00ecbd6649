#pragma once
// Images drawn by a view chain. The chain on the View output (1) draws into the image at
// the zoom, from the origin; outputs 0 Bitmap and 2 Trigger fire after each drawing.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"

#include <memory>

// Inputs: 0 Int width, 1 Int height, 2 Float zoom, 3 Trigger create, 4 Trigger redraw.
// Create makes a new transparent image (a failed one for a side not in 1..32767) and has
// it drawn; redraw draws again over what is there. The View's area is the image in grid
// units (width / zoom by height / zoom), none unless all three are above 0.
class CInstBitmapCreate : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;

private:
    void DrawAndFire(float zoom);

    std::unique_ptr<Gdiplus::Bitmap> m_image;
    Gdiplus::RectF m_area;
};

// Inputs: 0 Bitmap, 1 Float zoom (8 while unlinked), 2 Trigger. A trigger on any input
// draws the chain over a premultiplied copy of the input's bitmap; nothing without one.
class CInstBitmapToView : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_image;
};
