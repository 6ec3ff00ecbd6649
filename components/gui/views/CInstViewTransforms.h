#pragma once
// Components that work on the view itself: its size as two numbers, and sub-views whose
// grid squares are larger or smaller or whose origin lies elsewhere. The sub-views map
// what passes through them both ways, and tell the editor how nested front panels behind
// them are seen.
#include "engine/modules/CInstViewBase.h"
#include "engine/protocol/GuiItem.h"

// Outputs 0 and 1: the width and height of the view it hangs on (0 without one); both
// fire, width first, when the view's area changes. It ends the view chain.
class CInstViewSize : public CInst {
public:
    using CInst::CInst;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;
};

// A sub-view whose grid squares are s times larger: s = |input 1|, 1 when that is 0 or
// unlinked. A scale that is not a finite number shows nothing behind it.
class CInstViewScale : public CInstViewBase, public IGuiItemTransform {
public:
    using CInstViewBase::CInstViewBase;

    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t output) override;
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;

    void MapToParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) override;
    void MapFromParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) override;

private:
    float Scale();
    Gdiplus::RectF m_viewArea;
};

// A sub-view whose origin lies at (input 1, input 2) of the view, as wide and high as
// inputs 3 and 4 while they have links, else as the view. It does not clip what is drawn
// behind it; hover points outside its size hit nothing.
class CInstViewSection : public CInstViewBase, public IGuiItemTransform {
public:
    using CInstViewBase::CInstViewBase;

    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* visible) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t output) override;
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;

    void MapToParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) override;
    void MapFromParent(Gdiplus::RectF* out, const Gdiplus::RectF& in) override;

private:
    struct Section {
        float x, y;
        bool hasWidth, hasHeight;
        float width, height;
    };
    Section Read(CallId id);
    // The rectangle moved into the view and cut to the section's linked size.
    Gdiplus::RectF ToView(const Gdiplus::RectF& rect, const Section& s) const;
    Gdiplus::RectF m_viewArea;
};
