// The answers every action gives unless its kind says otherwise.
#include "editor/CAction.h"

#include "editor/CSchematicModifier.h"

// The location is read once, here, so the action keeps its module even if the window later shows
// another. A null modifier gives a default handle.
CAction::CAction(CSchematicModifier* modifier, bool flag)
    : m_pModifier(modifier), m_bFlag(flag), m_location(modifier ? modifier->GetCurrentModuleHandle() : CInstHandle())
{
}

std::unique_ptr<CAction> CAction::CloneForContext(const CInstHandle&, const CInstHandle&) const
{
    return nullptr;
}

void CAction::NotifyComponents(bool, bool, bool) {}

bool CAction::UpdateWireless(bool, bool, bool)
{
    return false;
}

std::vector<CInstHandle> CAction::MapHandles(const std::vector<CInstHandle>& handles, const CInstHandle& from,
                                             const CInstHandle& to)
{
    // No handle is filtered out, whatever the mapping gives, so entry i of the result belongs to
    // entry i of the input.
    std::vector<CInstHandle> mapped;
    mapped.reserve(handles.size());
    for (const CInstHandle& h : handles)
        mapped.push_back(h.MapToModule(from, to));
    return mapped;
}
