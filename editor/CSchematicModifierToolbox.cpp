// What the toolbox's selection view shows of the schematic's selection.
#include "editor/CSchematicModifier.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"

#include <algorithm>

namespace {

constexpr int kModuleType = 1;

// One item stands for both: the same component, two of one type, or two modules with the
// same connectors.
bool StandsFor(const CInstHandle& kept, const CInstHandle& other)
{
    if (kept == other)
        return true;
    if (kept.GetTypeId() != other.GetTypeId())
        return false;
    return kept.GetTypeId() != kModuleType || kept.ConnectorsMatch(other);
}

} // namespace

std::vector<CInstHandle> CSchematicModifier::GetToolboxCandidates(const std::vector<CInstHandle>& selection) const
{
    std::vector<CInstHandle> from = selection;
    if (selection.size() == 1 && selection.front().IsModule()) {
        from.clear();
        for (CInst* c : static_cast<CInstCustom*>(selection.front().Get())->GetContents().GetComponents())
            from.emplace_back(c);
    }
    std::vector<CInstHandle> candidates;
    for (const CInstHandle& h : from)
        if (!h.IsEmpty() && std::none_of(candidates.begin(), candidates.end(),
                                         [&h](const CInstHandle& kept) { return StandsFor(kept, h); }))
            candidates.push_back(h);
    return candidates;
}
