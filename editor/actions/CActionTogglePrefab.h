#pragma once
// The base of the two module prefab toggles: the module, and whether its prefab was on and
// is to be on. Each step switches the prefab to its other state, so the two states only
// document the change. With one module selected, that module's own synchronised copies
// get the change.
#include "editor/CAction.h"

class CActionTogglePrefab : public CAction {
public:
    bool UsesSelectionLocation() const override { return true; }

protected:
    CActionTogglePrefab(CSchematicModifier* modifier, const CInstHandle& module, bool oldState, bool newState)
        : CAction(modifier, false), m_handle(module), m_oldState(oldState), m_newState(newState)
    {
    }
    // The same toggle for the module that stands in `to` where this one stands in `from`.
    template <class Kind> std::unique_ptr<CAction> CloneAs(const CInstHandle& from, const CInstHandle& to) const
    {
        return std::make_unique<Kind>(m_pModifier, m_handle.MapToModule(from, to), m_oldState, m_newState);
    }

    CInstHandle m_handle;
    bool m_oldState, m_newState;
};
