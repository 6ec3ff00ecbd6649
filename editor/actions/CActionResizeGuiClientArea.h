#pragma once
// The area of a module's current panel from one rectangle to another, both in window
// pixels at the shown zoom. The pixels become grid units at the zoom of the first Do, and
// the undo and every later Do use that zoom too, so a zoom changed meanwhile takes the
// area back to exactly where it was.
#include "editor/CAction.h"

class CActionResizeGuiClientArea final : public CAction {
public:
    CActionResizeGuiClientArea(CSchematicModifier* modifier, const CInstHandle& module, const Gdiplus::RectF& oldRect,
                               const Gdiplus::RectF& newRect);

    const char* GetName() const override { return "CActionResizeGuiClientArea"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    void SetArea(const Gdiplus::RectF& rect);

    CInstHandle m_handle;
    Gdiplus::RectF m_oldRect, m_newRect;
    // Pixels per grid unit the rectangles are read at; 0 until the first Do.
    float m_zoom = 0;
};
