/*
 * Renames a component and then mends the wireless links that depend on its name. Do and Undo only
 * change the text; NotifyComponents and UpdateWireless follow up, and do nothing for a component
 * that is not wireless.
 */
#include "editor/actions/CActionRenameComponent.h"

#include "editor/actions/WirelessSteps.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/wireless/CInstWirelessIn.h"

// The old text is the one the editor edits, so that a module input's or output's label
// comes back with its name.
CActionRenameComponent::CActionRenameComponent(CSchematicModifier* modifier, const CInstHandle& handle,
                                               const CString& newName)
    : CAction(modifier, false), m_handle(handle), m_newName(newName), m_oldName(handle.GetBoundaryLabelText())
{
}

void CActionRenameComponent::Do()
{
    m_handle.Rename(m_newName);
}

void CActionRenameComponent::Undo()
{
    m_handle.Rename(m_oldName);
}

std::unique_ptr<CAction> CActionRenameComponent::CloneForContext(const CInstHandle& from,
                                                                 const CInstHandle& to) const
{
    // The copy reads its old text from the mapped component, which may differ from this one's.
    return std::make_unique<CActionRenameComponent>(m_pModifier, m_handle.MapToModule(from, to), m_newName);
}

void CActionRenameComponent::NotifyComponents(bool, bool, bool)
{
    if (m_handle.IsWireless())
        m_handle.ReattachWithoutRecompile();
}

bool CActionRenameComponent::UpdateWireless(bool, bool, bool afterUndo)
{
    if (!m_handle.IsWireless())
        return true;
    // This is the name just left: renaming A to B gives A here, and undoing that gives B.
    const CString& previous = afterUndo ? m_newName : m_oldName;
    m_handle.RelinkWirelessWithName(previous);
    if (!m_handle.IsWirelessOut401())
        return true;
    std::vector<CInst*> inputs;
    // Where the location is not a CInstCustom the list stays empty and nothing is triggered.
    // Collecting by the Wireless In type id is what the static_cast below relies on.
    if (auto* module = dynamic_cast<CInstCustom*>(m_location.Get()))
        module->GetContents().CollectComponentsOfType(inputs, CInstWirelessIn::kTypeId);
    std::vector<CInst*> listened;
    const int type = m_handle.GetInputType(0);
    // A listener has to match the connector type as well as the previous name.
    for (CInst* input : inputs)
        if (static_cast<CInstWirelessIn*>(input)->Matches(type, previous))
            listened.push_back(input);
    TriggerWirelessInputs(m_location, listened);
    return true;
}
