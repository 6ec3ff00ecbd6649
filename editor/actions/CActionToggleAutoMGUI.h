#pragma once
// A module's front-panel prefab switched to its other state; undone, switched back.
#include "editor/actions/CActionTogglePrefab.h"

class CActionToggleAutoMGUI final : public CActionTogglePrefab {
public:
    CActionToggleAutoMGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState, bool newState)
        : CActionTogglePrefab(modifier, module, oldState, newState)
    {
    }

    const char* GetName() const override { return "CActionToggleAutoMGUI"; }
    void Do() override { m_handle.ToggleGuiPrefab(); }
    void Undo() override { m_handle.ToggleGuiPrefab(); }
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override
    {
        return CloneAs<CActionToggleAutoMGUI>(from, to);
    }
    // The prefab's wireless parts came or went.
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;
};
