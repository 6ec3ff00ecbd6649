#pragma once
// The last link of one input moved to end at another input, perhaps of another component
// in another module; Undo moves it back. Where Do moved nothing, Undo moves nothing, so
// the other input's own links stay where they are.
#include "editor/CAction.h"

class CActionMoveLink final : public CAction {
public:
    CActionMoveLink(CSchematicModifier* modifier, const CInstHandle& from, int fromInput, const CInstHandle& to,
                    int toInput);

    const char* GetName() const override { return "CActionMoveLink"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_from, m_to;
    int m_fromIndex, m_toIndex;
    bool m_moved = false;
};
