#pragma once
// A module's properties prefab switched to its other state; undone, switched back. Doing
// it first unlinks the module's "Properties" outputs and afterwards refreshes the module's
// properties; the undo only toggles.
#include "editor/CAction.h"

class CActionToggleAutoPGUI final : public CAction {
public:
    CActionToggleAutoPGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState, bool newState);

    const char* GetName() const override { return "CActionToggleAutoPGUI"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool UsesSelectionLocation() const override { return true; }
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_handle;
    bool m_oldState, m_newState;
};
