#pragma once
// A front-panel item's alignment to one edge of its panel (1 left, 2 top, 4 right,
// 8 bottom) on or off; Undo gives back the alignment it had when the action was made,
// and the margins to its parent's view it held before (setting an alignment stores them).
#include "editor/CAction.h"
#include "editor/CGuiItemMarginRecord.h"
#include "editor/CGuiItemRef.h"

class CActionToggleGuiItemEdgeAlignement final : public CAction {
public:
    CActionToggleGuiItemEdgeAlignement(CSchematicModifier* modifier, const CGuiItemRef& item, int edge, bool on);

    const char* GetName() const override { return "CActionToggleGuiItemEdgeAlignement"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool IsGuiAction() const override { return true; }

private:
    CActionToggleGuiItemEdgeAlignement(CSchematicModifier* modifier, const CGuiItemRef& item, int edge, bool on,
                                       bool was);
    void Apply(bool on) const;

    CGuiItemRef m_item;
    int m_edge;
    bool m_newState;
    bool m_oldState;
    CGuiItemMarginRecord m_margins;
};
