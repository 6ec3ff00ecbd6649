#pragma once
// A module's front-panel prefab switched to its other state; undone, switched back. The
// two states only document the change: each step toggles.
#include "editor/CAction.h"

class CActionToggleAutoMGUI final : public CAction {
public:
    CActionToggleAutoMGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState, bool newState);

    const char* GetName() const override { return "CActionToggleAutoMGUI"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    // With one module selected, its own synchronised copies get the change.
    bool UsesSelectionLocation() const override { return true; }
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_handle;
    bool m_oldState, m_newState;
};
