#pragma once
// A module's properties prefab switched to its other state; undone, switched back. Doing
// it first unlinks the module's "Properties" outputs and afterwards refreshes the module's
// properties; the undo only toggles.
#include "editor/actions/CActionTogglePrefab.h"

class CActionToggleAutoPGUI final : public CActionTogglePrefab {
public:
    CActionToggleAutoPGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState, bool newState)
        : CActionTogglePrefab(modifier, module, oldState, newState)
    {
    }

    const char* GetName() const override { return "CActionToggleAutoPGUI"; }
    void Do() override;
    void Undo() override { m_handle.TogglePropertiesPrefab(); }
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override
    {
        return CloneAs<CActionToggleAutoPGUI>(from, to);
    }
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;
};
