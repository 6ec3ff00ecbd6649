#pragma once
// Front-panel items moved by an offset in window pixels. The first Do turns the offset
// into grid units of the panel at the zoom shown then; Undo, and every later Do, move by
// that same amount, whatever the zoom has become since. Moving stores the items' margins
// to their parents' views: Undo gives back the margins from before the first Do, a later
// Do those the first left.
#include "editor/CAction.h"
#include "editor/CGuiItemMarginRecord.h"
#include "editor/CGuiItemRef.h"

#include <optional>
#include <vector>

class CActionOffsetGuiSelection final : public CAction {
public:
    // Takes the items over.
    CActionOffsetGuiSelection(CSchematicModifier* modifier, std::vector<CGuiItemRef> items,
                              const Gdiplus::PointF& offset);

    const char* GetName() const override { return "CActionOffsetGuiSelection"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool IsGuiAction() const override { return true; }

    Gdiplus::PointF GetDelta() const { return m_offset; }
    const std::vector<CGuiItemRef>& GetItems() const { return m_items; }

private:
    CActionOffsetGuiSelection(CSchematicModifier* modifier, std::vector<CGuiItemRef> items,
                              const Gdiplus::PointF& offset, std::optional<Gdiplus::PointF> grid);

    Gdiplus::PointF m_offset;
    std::vector<CGuiItemRef> m_items;
    std::optional<Gdiplus::PointF> m_grid;
    CGuiItemMarginRecord m_margins;
};
