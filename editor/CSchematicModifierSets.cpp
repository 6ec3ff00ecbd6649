// Collections over the module tree: the synchronised copies of a module that an edit is
// replayed into, and the distinct kinds of a set of components.
#include "editor/CSchematicModifier.h"

#include "editor/CAction.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"

#include <algorithm>

namespace {

// Anything but a module yields the shared empty list, so callers can loop without a check; it is
// static because a reference is returned.
const std::vector<CInst*>& ContentsOf(const CInstHandle& module)
{
    static const std::vector<CInst*> none;
    const auto* custom = module.IsModule() ? static_cast<const CInstCustom*>(module.Get()) : nullptr;
    return custom ? custom->GetContents().GetComponents() : none;
}

// Depth first, a parent before its contents; the starting module itself is not tested.
void WalkSyncCopies(const CInstHandle& module, const CInstHandle& location, std::vector<CInstHandle>& out)
{
    for (CInst* component : ContentsOf(module)) {
        const CInstHandle q(component);
        // Skipping the edited module also skips everything inside it, so no copy nested in it is
        // reported.
        if (!q.IsModule() || q == location)
            continue;
        if (q.IsSameSyncGroup(location) && q.MatchesStructure(location))
            out.push_back(q);
        // The walk goes on below a match too, since copies may lie inside copies.
        WalkSyncCopies(q, location, out);
    }
}

// Depth first below the module, the modules whose names hold "(T)".
void CollectModulesMarkedT(const CInstHandle& module, std::vector<CInstHandle>& out)
{
    for (CInst* component : ContentsOf(module)) {
        const CInstHandle q(component);
        if (!q.IsModule())
            continue;
        if (q.GetName().Find("(T)") >= 0)
            out.push_back(q);
        CollectModulesMarkedT(q, out);
    }
}

// Type 1 is the modules' common type id and says nothing about their kind, so two modules need the
// same structure, while two components of type 7 match at once.
bool SameKind(const CInstHandle& kept, const CInstHandle& h)
{
    return kept == h || (kept.GetTypeId() != 1 && kept.GetTypeId() == h.GetTypeId()) || kept.MatchesStructure(h);
}

} // namespace

std::vector<CInstHandle> CSchematicModifier::CollectSyncCopyModules(const CInstHandle& location) const
{
    std::vector<CInstHandle> copies;
    if (!location.IsEmpty())
        WalkSyncCopies(GetTopModuleHandle(), location, copies);
    return copies;
}

// The copies are only built here, not applied, and belong to the caller. A module for which
// CloneForContext gives null is left out, so there may be fewer actions than modules.
std::vector<std::unique_ptr<CAction>> CSchematicModifier::CollectSyncCopies(const CAction& action,
                                                                           const CInstHandle& location) const
{
    std::vector<std::unique_ptr<CAction>> copies;
    for (const CInstHandle& module : CollectSyncCopyModules(location)) {
        std::unique_ptr<CAction> copy = action.CloneForContext(location, module);
        if (!copy)
            continue;
        copy->SetFlag(true);
        copies.push_back(std::move(copy));
    }
    return copies;
}

// The first of each kind stays, in the given order: types 5, 5, 9 keep the first and third. The
// registry's list receives the same components as plain pointers.
std::vector<CInstHandle> CSchematicModifier::CollectDistinctKinds(std::vector<CInstHandle> handles)
{
    CEngineRegistry* registry = m_engine ? m_engine->GetRegistry() : nullptr;
    if (registry)
        registry->distinctKinds.clear();
    // A lone module stands for the marked modules below it; if there are none, both the result and
    // the registry's list end up empty. The handle is copied first because clear destroys the
    // entry.
    if (handles.size() == 1 && handles.front().IsModule()) {
        const CInstHandle module = handles.front();
        handles.clear();
        CollectModulesMarkedT(module, handles);
    }
    std::vector<CInstHandle> kept;
    for (const CInstHandle& h : handles) {
        if (std::any_of(kept.begin(), kept.end(), [&](const CInstHandle& k) { return SameKind(k, h); }))
            continue;
        kept.push_back(h);
        if (registry)
            registry->distinctKinds.push_back(h.Get());
    }
    return kept;
}
