// Module numbers, the sync groups they form, the renumbering of dropped modules and the
// structural comparison the sync actions rely on.
#include "engine/handle/CInstHandle.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"

#include <algorithm>

int CInstHandle::GetModuleNumber() const
{
    // A null module, a missing number and a negative one all read as 0, so callers need only test
    // for a number above 0.
    const CInstCustom* module = Module();
    return module && module->GetModuleNumber() > 0 ? module->GetModuleNumber() : 0;
}

void CInstHandle::SetModuleNumber(int number) const
{
    // The number is narrowed to 16 bits on the way in, so it has to fit an int16_t. Writing 0
    // takes the module out of its group, as ClearUnsharedNumbers does.
    if (CInstCustom* module = Module())
        module->SetModuleNumber(int16_t(number));
}

void CInstHandle::EnsureModuleNumber() const
{
    CInstCustom* module = Module();
    // A number already given is kept, since replacing it would cut this module off from the copies
    // that share it. Without a synth no number can be drawn and the module stays unnumbered.
    if (!module || module->GetModuleNumber() > 0)
        return;
    if (CSynth* synth = module->GetSynth())
        module->SetModuleNumber(synth->NewModuleNumber());
}

int CInstHandle::CountSyncedCopies() const
{
    CInstCustom* module = Module();
    return module ? module->CountModulesWithNumber() : 0;
}

bool CInstHandle::IsModuleNumberTaken() const
{
    CInstCustom* module = Module();
    return module && module->IsModuleNumberTaken();
}

bool CInstHandle::IsSameSyncGroup(const CInstHandle& other) const
{
    const int number = GetModuleNumber();
    // Two modules without a number both read as 0, and the test for more than 0 keeps them from
    // counting as a group.
    return number > 0 && number == other.GetModuleNumber();
}

CInstHandle CInstHandle::GetSyncRoot() const
{
    // The climb starts at the component itself only if it is a module, otherwise at its parent,
    // and stops at the nearest module whose number is taken. Running out of parents gives an empty
    // handle.
    for (CInstHandle at = IsModule() ? *this : GetParent(); !at.IsEmpty(); at = at.GetParent()) {
        if (at.IsModuleNumberTaken())
            return at;
    }
    return CInstHandle();
}

void CInstHandle::RenumberModuleTree(std::map<int, int>& renumbered) const
{
    CInstCustom* module = Module();
    // A component that is no module ends the recursion here.
    if (!module)
        return;
    // The map is shared by the whole set, so modules with equal old numbers get equal new ones:
    // with 5, 5 and 9 the first 5 draws, say, 20, the second finds 20 in the map, and 9 draws
    // another. Without a synth the old number maps to itself.
    if (const int old = module->GetModuleNumber(); old > 0) {
        auto found = renumbered.find(old);
        if (found == renumbered.end()) {
            CSynth* synth = module->GetSynth();
            found = renumbered.emplace(old, synth ? synth->NewModuleNumber() : old).first;
        }
        module->SetModuleNumber(int16_t(found->second));
    }
    // Contents are visited even when this module has no number, because modules nested in it may
    // have one.
    for (CInst* component : module->GetContents().GetComponents())
        CInstHandle(component).RenumberModuleTree(renumbered);
}

// A number stays when another module anywhere in the set carries it: two dropped copies of
// one module keep sharing theirs, while a lone copy loses its link to the module it was
// copied from.
void CInstHandle::ClearUnsharedNumbers(const std::vector<CInstHandle>& handles) const
{
    CInstCustom* module = Module();
    if (!module)
        return;
    if (module->GetModuleNumber() > 0) {
        const bool shared = std::any_of(handles.begin(), handles.end(), [&](const CInstHandle& h) {
            CInstCustom* tree = h.Module();
            return tree && module->IsModuleNumberUsedUnder(tree);
        });
        // Clearing during the scan cannot change a later answer, as a number is cleared only when
        // no other module in the set carries it.
        if (!shared)
            module->SetModuleNumber(0);
    }
    for (CInst* component : module->GetContents().GetComponents())
        CInstHandle(component).ClearUnsharedNumbers(handles);
}

void CInstHandle::RenumberPastedModules(std::vector<CInstHandle>& handles)
{
    // The clearing pass must finish over all handles before any number changes. If the first of
    // two copies numbered 5 were renumbered at once, the second would find no partner and lose its
    // number. Lone numbers are 0 after this pass, so the next one skips them.
    for (const CInstHandle& handle : handles)
        handle.ClearUnsharedNumbers(handles);
    std::map<int, int> renumbered;
    for (const CInstHandle& handle : handles)
        handle.RenumberModuleTree(renumbered);
    // The caller's list is emptied too, so it must not be relied on after the call.
    handles.clear();
}

void CInstHandle::CollectSameNumberModules(const CInstHandle& target, std::vector<CInstHandle>& out,
                                           bool includeTarget) const
{
    const CInstCustom* module = Module();
    if (!module)
        return;
    for (CInst* component : module->GetContents().GetComponents()) {
        const CInstHandle child(component);
        // Skipping the target also skips everything inside it. The module the search starts from
        // is not tested itself, only what it contains.
        if (!child.IsModule() || (child == target && !includeTarget))
            continue;
        // A match is not searched further; only modules outside the group are descended into.
        if (child.IsSameSyncGroup(target))
            out.push_back(child);
        else
            child.CollectSameNumberModules(target, out, includeTarget);
    }
}

namespace {

bool SameLinkCounts(CInst* a, CInst* b)
{
    // Equal connector counts come first because the loops below index both components by the
    // counts of the first.
    if (a->GetInputCount() != b->GetInputCount() || a->GetOutputCount() != b->GetOutputCount())
        return false;
    for (int i = 0; i < a->GetInputCount(); ++i) {
        if (a->GetInputConnector(int16_t(i))->GetLinkCount() != b->GetInputConnector(int16_t(i))->GetLinkCount())
            return false;
    }
    for (int j = 0; j < a->GetOutputCount(); ++j) {
        if (a->GetOutputConnector(int16_t(j))->GetLinkCount() != b->GetOutputConnector(int16_t(j))->GetLinkCount())
            return false;
    }
    return true;
}

} // namespace

bool CInstHandle::MatchesStructure(const CInstHandle& other) const
{
    const CInstCustom* mine = Module();
    const CInstCustom* theirs = other.Module();
    if (!mine || !theirs)
        return false;
    const std::vector<CInst*>& a = mine->GetContents().GetComponents();
    const std::vector<CInst*>& b = theirs->GetContents().GetComponents();
    // Cheap size checks come first, and the loop below relies on equal sizes to index both lists
    // with one i.
    if (a.size() != b.size() || mine->GetContents().GetLinks().size() != theirs->GetContents().GetLinks().size())
        return false;
    // Components are paired by their place in the lists, so the same components in another order
    // do not match.
    for (size_t i = 0; i < a.size(); ++i) {
        if (b[i]->IsModule()) {
            // If the partner is not a module, its Module() is null and the nested call returns
            // false. For a nested module the contents decide, not its position.
            if (!CInstHandle(a[i]).MatchesStructure(CInstHandle(b[i])))
                return false;
            continue;
        }
        // A missing type record on either side counts as a difference. Link counts are compared
        // per connector, not which components the links lead to.
        if (!b[i]->GetTypeRecord() || !a[i]->GetTypeRecord() || a[i]->GetTypeId() != b[i]->GetTypeId() ||
            a[i]->GetX() != b[i]->GetX() || a[i]->GetY() != b[i]->GetY() || !SameLinkCounts(a[i], b[i]))
            return false;
    }
    return true;
}
