#include "editor/actions/CActionToggleAutoPGUI.h"

CActionToggleAutoPGUI::CActionToggleAutoPGUI(CSchematicModifier* modifier, const CInstHandle& module, bool oldState,
                                             bool newState)
    : CAction(modifier, false), m_handle(module), m_oldState(oldState), m_newState(newState)
{
}

void CActionToggleAutoPGUI::Do()
{
    m_handle.UnlinkPropertiesWireless();
    m_handle.TogglePropertiesPrefab();
    m_handle.RefreshModuleProperties();
}

void CActionToggleAutoPGUI::Undo()
{
    m_handle.TogglePropertiesPrefab();
}

std::unique_ptr<CAction> CActionToggleAutoPGUI::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionToggleAutoPGUI>(m_pModifier, m_handle.MapToModule(from, to), m_oldState,
                                                   m_newState);
}

bool CActionToggleAutoPGUI::UpdateWireless(bool, bool, bool)
{
    m_handle.RelinkModuleWireless();
    return true;
}
