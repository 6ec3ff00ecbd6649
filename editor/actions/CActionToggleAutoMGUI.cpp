#include "editor/actions/CActionToggleAutoMGUI.h"

#include "editor/actions/WirelessSteps.h"

CActionToggleAutoMGUI::CActionToggleAutoMGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState,
                                             bool newState)
    : CAction(modifier, false), m_handle(module), m_oldState(oldState), m_newState(newState)
{
}

void CActionToggleAutoMGUI::Do()
{
    m_handle.ToggleGuiPrefab();
}

void CActionToggleAutoMGUI::Undo()
{
    m_handle.ToggleGuiPrefab();
}

std::unique_ptr<CAction> CActionToggleAutoMGUI::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionToggleAutoMGUI>(m_pModifier, m_handle.MapToModule(from, to), m_oldState,
                                                   m_newState);
}

// The prefab's wireless parts came or went.
bool CActionToggleAutoMGUI::UpdateWireless(bool, bool, bool)
{
    RelinkComponentWireless(m_handle);
    return true;
}
