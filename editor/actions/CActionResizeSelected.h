#pragma once
// The first selected component from the size it had when a resize drag began to the size
// it has at its end (grid units); sides below 2 become 2, in the stored rectangle too.
// Only the first component is resized, however many are selected.
#include "editor/CAction.h"

#include <vector>

class CActionResizeSelected final : public CAction {
public:
    CActionResizeSelected(CSchematicModifier* modifier, const Gdiplus::Rect& oldRect, const Gdiplus::Rect& newRect);

    const char* GetName() const override { return "CActionResizeSelected"; }
    void Do() override;
    void Undo() override;
    void Redo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    CActionResizeSelected(CSchematicModifier* modifier, const Gdiplus::Rect& oldRect, const Gdiplus::Rect& newRect,
                          std::vector<CInstHandle> handles);
    void ResizeTo(Gdiplus::Rect& rect) const;

    Gdiplus::Rect m_oldRect, m_newRect;
    std::vector<CInstHandle> m_handles;
};
