#pragma once
// A group of front-panel items to another place in the drawing order of the wireless
// output that feeds it; Undo gives it back the place it had when the action was made.
// Both steps redraw the schematic window and the path bar.
#include "editor/CAction.h"
#include "editor/CGuiGroupRef.h"

class CActionReorderGuiItem final : public CAction {
public:
    CActionReorderGuiItem(CSchematicModifier* modifier, const CGuiGroupRef& group, int newOrder);

    const char* GetName() const override { return "CActionReorderGuiItem"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool IsGuiAction() const override { return true; }

    int GetOrder() const { return m_newOrder; }

private:
    CActionReorderGuiItem(CSchematicModifier* modifier, const CGuiGroupRef& group, int newOrder, int oldOrder);
    void MoveTo(int order) const;

    int16_t m_newOrder;
    int16_t m_oldOrder;
    CGuiGroupRef m_group;
};
