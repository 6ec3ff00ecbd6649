#pragma once
// A front-panel item's rectangle (grid units of the edited panel) from the one it had
// when the action was made to a new one; the item is laid out again each time, and
// Undo gives back the margins to its parent's view it had before.
#include "editor/CAction.h"
#include "editor/CGuiItemMarginRecord.h"
#include "editor/CGuiItemRef.h"

class CActionChangeGuiItemArea final : public CAction {
public:
    CActionChangeGuiItemArea(CSchematicModifier* modifier, const CGuiItemRef& item, const Gdiplus::RectF& rect);

    const char* GetName() const override { return "CActionChangeGuiItemArea"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool IsGuiAction() const override { return true; }

private:
    CActionChangeGuiItemArea(CSchematicModifier* modifier, const CGuiItemRef& item, const Gdiplus::RectF& oldRect,
                             const Gdiplus::RectF& newRect);
    void Apply(const Gdiplus::RectF& rect) const;

    CGuiItemRef m_item;
    Gdiplus::RectF m_newRect;
    Gdiplus::RectF m_oldRect;
    CGuiItemMarginRecord m_margins;
};
