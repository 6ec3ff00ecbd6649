#include "engine/wireless/WirelessSearch.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/modules/ModuleContents.h"

#include <algorithm>

namespace {

CInstWirelessOut* AsWirelessOut(CInst* component)
{
    return component && component->IsWirelessOut() ? dynamic_cast<CInstWirelessOut*>(component) : nullptr;
}

CInstWirelessIn* AsWirelessIn(CInst* component)
{
    return component && component->IsWirelessIn() ? dynamic_cast<CInstWirelessIn*>(component) : nullptr;
}

CInstCustom* AsModule(CInst* component)
{
    return component && component->IsModule() ? static_cast<CInstCustom*>(component) : nullptr;
}

// Alike: the same input type and the same name.
bool Alike(CInstWirelessOut* output, CInstWirelessOut* other)
{
    return output && other && output->MatchesByInput(other);
}

// The Wireless Outs of the module's switched-on prefabs.
void CollectPrefabOutputs(CInstCustom* module, std::vector<CInstWirelessOut*>& list)
{
    if (module->IsGuiPrefabOn())
        list.push_back(module->GetGuiPrefabWirelessOut());
    if (module->IsPropertiesPrefabOn())
        list.push_back(module->GetPropertiesPrefabWirelessOut());
}

bool IsShadowed(CInstCustom* module, CInstWirelessOut* output)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        CInstWirelessOut* other = AsWirelessOut(component);
        if (other && !other->ReachesUp() && Alike(output, other))
            return true;
    }
    std::vector<CInstWirelessOut*> prefabs;
    CollectPrefabOutputs(module, prefabs);
    return std::any_of(prefabs.begin(), prefabs.end(),
                       [&](CInstWirelessOut* other) { return Alike(output, other); });
}

bool HoldsAlike419Below(CInstCustom* module, CInstWirelessOut* output)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        if (CInstCustom* child = AsModule(component); child && ContainsWirelessOut419(child, output))
            return true;
    }
    return false;
}

// The candidates of one level of the searches: the outputs directly in the module (not
// of type 419), the type-419 outputs of the modules directly inside it, and those of the
// module's switched-on prefabs.
template <class Test>
void CollectLevel(CInstCustom* module, Test test, std::vector<CInstWirelessOut*>& result)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        if (CInstWirelessOut* output = AsWirelessOut(component)) {
            if (!output->ReachesUp() && test(output))
                result.push_back(output);
        } else if (CInstCustom* child = AsModule(component)) {
            std::vector<CInstWirelessOut*> reachingUp;
            CollectWirelessOuts419(child, reachingUp);
            for (CInstWirelessOut* output419 : reachingUp) {
                if (test(output419))
                    result.push_back(output419);
            }
        }
    }
    std::vector<CInstWirelessOut*> prefabs;
    CollectPrefabOutputs(module, prefabs);
    for (CInstWirelessOut* output : prefabs) {
        if (test(output))
            result.push_back(output);
    }
}

void RelinkTree(CInstCustom* module)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        if (CInstWirelessOut* output = AsWirelessOut(component))
            output->Relink();
        else if (CInstCustom* child = AsModule(component))
            RelinkTree(child);
    }
    std::vector<CInstWirelessOut*> prefabs;
    CollectPrefabOutputs(module, prefabs);
    for (CInstWirelessOut* output : prefabs)
        output->Relink();
}

void RelinkAll(const std::vector<CInstWirelessOut*>& outputs)
{
    for (CInstWirelessOut* output : outputs)
        output->Relink();
}

void CollectUnlinked(CInstCustom* module, std::vector<CInstWirelessIn*>& list)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        if (CInstWirelessIn* input = AsWirelessIn(component)) {
            if (input->GetSources().empty())
                list.push_back(input);
        } else if (CInstCustom* child = AsModule(component)) {
            CollectUnlinked(child, list);
        }
    }
    CInstWirelessIn* prefabInput = module->GetGuiPrefabWirelessIn();
    if (prefabInput && module->IsGuiPrefabOn() && prefabInput->GetSources().empty())
        list.push_back(prefabInput);
}

} // namespace

void CollectWirelessOuts419(CInstCustom* module, std::vector<CInstWirelessOut*>& list)
{
    for (CInst* component : module->GetContents().GetComponents()) {
        CInstWirelessOut* output = AsWirelessOut(component);
        if (output && output->ReachesUp())
            list.push_back(output);
    }
}

bool ContainsWirelessOut419(CInstCustom* module, CInstWirelessOut* like)
{
    std::vector<CInstWirelessOut*> list;
    CollectWirelessOuts419(module, list);
    return std::any_of(list.begin(), list.end(),
                       [&](CInstWirelessOut* output) { return !like || Alike(like, output); });
}

void RelinkWirelessBelow(CInstCustom* module, CInstWirelessOut* output)
{
    if (!module || !output)
        return;
    if (output->ReachesUp() && module == output->GetParent())
        return;
    const bool isScope = module == output->GetScopeModule();
    bool descend = true;
    bool fully = true;
    if (!isScope) {
        descend = !IsShadowed(module, output);
        if (module->IsGuiPrefabOn() && output->AddTargetIfMatching(module->GetGuiPrefabWirelessIn()))
            descend = false;
        fully = descend && !HoldsAlike419Below(module, output);
    }
    for (CInst* component : module->GetContents().GetComponents()) {
        if (!isScope) {
            if (CInstWirelessIn* input = AsWirelessIn(component)) {
                output->AddTargetIfMatching(input);
                continue;
            }
        }
        if (fully) {
            if (CInstCustom* child = AsModule(component))
                RelinkWirelessBelow(child, output);
            else if (CInstCustom* prefab = PropertyPrefabModule(component))
                RelinkWirelessBelow(prefab, output);
        } else if (descend) {
            CInstCustom* child = AsModule(component);
            if (child && ContainsWirelessOut419(child, output))
                RelinkWirelessBelow(child, output);
        }
    }
}

void FindMatchingWirelessOuts(CInstCustom* start, CInstWirelessOut* like, int type,
                              const CString& name, std::vector<CInstWirelessOut*>& result)
{
    const auto test = [&](CInstWirelessOut* output) {
        return Alike(like, output) || (type >= 0 && output->Matches(type, name));
    };
    for (CInstCustom* level = start; level; level = level->GetParent()) {
        CollectLevel(level, test, result);
        if (!result.empty())
            return;
    }
}

void FindAllMatchingWirelessOuts(CInstCustom* start, CInstWirelessIn* input, int type,
                                 const CString& name, std::vector<CInstWirelessOut*>& result)
{
    const auto test = [&](CInstWirelessOut* output) {
        return (input && output->MatchesByOutput(input)) || (type >= 0 && output->Matches(type, name));
    };
    for (CInstCustom* level = start; level; level = level->GetParent())
        CollectLevel(level, test, result);
}

void RelinkWirelessRecursive(CInstCustom* module)
{
    if (module)
        RelinkTree(module);
}

void RelinkPropertiesWireless(CInstCustom* module)
{
    if (!module)
        return;
    for (CInst* component : module->GetContents().GetComponents()) {
        CInstWirelessOut* output = AsWirelessOut(component);
        if (output && output->GetName() == "Properties")
            output->Relink();
    }
    if (module->IsPropertiesPrefabOn())
        module->GetPropertiesPrefabWirelessOut()->Relink();
}

void RelinkWirelessComponent(CInstCustom* module, CInst* edited, int previousType,
                             const CString& previousName)
{
    if (!module || !edited)
        return;
    if (CInstWirelessOut* output = AsWirelessOut(edited)) {
        CInstCustom* start = module->GetParent();
        if (start && output->ReachesUp())
            start = start->GetParent();
        std::vector<CInstWirelessOut*> found;
        if (start)
            FindMatchingWirelessOuts(start, output, previousType, previousName, found);
        found.erase(std::remove(found.begin(), found.end(), output), found.end());
        RelinkAll(found);
        output->Relink();
        return;
    }
    if (CInstWirelessIn* input = AsWirelessIn(edited)) {
        std::vector<CInstWirelessOut*> found;
        if (module->GetParent())
            FindAllMatchingWirelessOuts(module->GetParent(), input, previousType, previousName, found);
        const std::vector<CInstWirelessOut*> sources = input->GetSources();
        for (CInstWirelessOut* source : sources) {
            if (std::find(found.begin(), found.end(), source) == found.end()) {
                source->RemoveTarget(input);
                input->RemoveSource(source);
            }
        }
        RelinkAll(found);
        return;
    }
    CInstCustom* edit = AsModule(edited);
    if (!edit)
        return;
    std::vector<CInstWirelessIn*> unlinked;
    CollectUnlinked(edit, unlinked);
    for (CInstWirelessIn* input : unlinked) {
        std::vector<CInstWirelessOut*> found;
        FindAllMatchingWirelessOuts(module, input, 0, CString(), found);
        RelinkAll(found);
    }
    std::vector<CInstWirelessOut*> reachingUp;
    CollectWirelessOuts419(edit, reachingUp);
    for (CInstWirelessOut* output : reachingUp)
        RelinkWirelessComponent(edit, output, -1, CString());
}

void CollectUnlinkedWirelessIns(CInstCustom* module, std::vector<CInstWirelessIn*>& list)
{
    if (module)
        CollectUnlinked(module, list);
}
