/*
 * Walks the module tree in two directions to keep wireless links up to date. The downward walk
 * starts at an output's scope and adds matching inputs to that output, ending where an alike
 * output takes over. The upward searches start at a module and gather, level by level, the outputs
 * that could reach into it. The relink functions pick outputs, partly through these searches, and
 * call Relink, which replaces their targets by the reach walk. After an edit the old type and name
 * count as well as the new ones, since both can change how far another output reaches.
 */
#include "engine/wireless/WirelessSearch.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"

#include <algorithm>

namespace {

// Gives null for null and for other components, so the walks can hand over whatever a module
// contains.
CInstWirelessOut* AsWirelessOut(CInst* component)
{
    return component && component->IsWirelessOut() ? dynamic_cast<CInstWirelessOut*>(component) : nullptr;
}

CInstWirelessIn* AsWirelessIn(CInst* component)
{
    return component && component->IsWirelessIn() ? dynamic_cast<CInstWirelessIn*>(component) : nullptr;
}

IParentModule* AsModule(CInst* component)
{
    return component ? AsParentModule(component) : nullptr;
}

// The module that holds this one; null at the top.
IParentModule* OuterOf(IParentModule* module)
{
    return ParentModuleOf(module->AsComponent()->GetParent());
}

// The module whose contents a component in property mode stands for; else null.
IParentModule* PropertyPrefabOf(CInst* component)
{
    if (!component->IsInPropertyMode())
        return nullptr;
    CInstCustom* module = PropertiesModuleOf(component->GetPropertyPrefab());
    return module ? ParentModuleOf(module) : nullptr;
}

// Alike: the same input type and the same name.
bool Alike(CInstWirelessOut* output, CInstWirelessOut* other)
{
    // Null on either side is never alike, so callers need not test for it first.
    return output && other && output->MatchesByInput(other);
}

// The Wireless Outs of the module's switched-on prefabs.
void CollectPrefabOutputs(IParentModule* module, std::vector<CInstWirelessOut*>& list)
{
    if (module->IsGuiPrefabOn())
        list.push_back(module->GetGuiPrefabWirelessOut());
    if (module->IsPropertiesPrefabOn())
        list.push_back(module->GetPropertiesPrefabWirelessOut());
}

// Tells whether an alike output takes over below this module. Type-419 outputs lying directly here
// do not count, because they serve the modules beside this one, not those inside it.
bool IsShadowed(IParentModule* module, CInstWirelessOut* output)
{
    for (CInst* component : module->GetContainedComponents()) {
        CInstWirelessOut* other = AsWirelessOut(component);
        if (other && !other->ReachesUp() && Alike(output, other))
            return true;
    }
    std::vector<CInstWirelessOut*> prefabs;
    CollectPrefabOutputs(module, prefabs);
    return std::any_of(prefabs.begin(), prefabs.end(),
                       [&](CInstWirelessOut* other) { return Alike(output, other); });
}

bool HoldsAlike419Below(IParentModule* module, CInstWirelessOut* output)
{
    for (CInst* component : module->GetContainedComponents()) {
        if (IParentModule* child = AsModule(component); child && ContainsWirelessOut419(child, output))
            return true;
    }
    return false;
}

// The candidates of one level of the searches: the outputs directly in the module (not
// of type 419), the type-419 outputs of the modules directly inside it, and those of the
// module's switched-on prefabs.
template <class Test>
void CollectLevel(IParentModule* module, Test test, std::vector<CInstWirelessOut*>& result)
{
    for (CInst* component : module->GetContainedComponents()) {
        if (CInstWirelessOut* output = AsWirelessOut(component)) {
            if (!output->ReachesUp() && test(output))
                result.push_back(output);
        } else if (IParentModule* child = AsModule(component)) {
            // A type-419 output inside a child has this module as its scope, so it competes on the
            // same level as the ordinary outputs lying directly here.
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

// Contained modules are finished before the prefab outputs of the module that holds them. Unlike
// the reach walk, this one does not follow components in property mode.
void RelinkTree(IParentModule* module)
{
    for (CInst* component : module->GetContainedComponents()) {
        if (CInstWirelessOut* output = AsWirelessOut(component))
            output->Relink();
        else if (IParentModule* child = AsModule(component))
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

void CollectUnlinked(IParentModule* module, std::vector<CInstWirelessIn*>& list)
{
    for (CInst* component : module->GetContainedComponents()) {
        if (CInstWirelessIn* input = AsWirelessIn(component)) {
            if (input->GetSources().empty())
                list.push_back(input);
        } else if (IParentModule* child = AsModule(component)) {
            CollectUnlinked(child, list);
        }
    }
    CInstWirelessIn* prefabInput = module->GetGuiPrefabWirelessIn();
    if (prefabInput && module->IsGuiPrefabOn() && prefabInput->GetSources().empty())
        list.push_back(prefabInput);
}

} // namespace

// Looks at one level only: an output nested deeper would have a scope below the level its caller
// is asking about.
void CollectWirelessOuts419(IParentModule* module, std::vector<CInstWirelessOut*>& list)
{
    for (CInst* component : module->GetContainedComponents()) {
        CInstWirelessOut* output = AsWirelessOut(component);
        if (output && output->ReachesUp())
            list.push_back(output);
    }
}

bool ContainsWirelessOut419(IParentModule* module, CInstWirelessOut* like)
{
    std::vector<CInstWirelessOut*> list;
    CollectWirelessOuts419(module, list);
    return std::any_of(list.begin(), list.end(),
                       [&](CInstWirelessOut* output) { return !like || Alike(like, output); });
}

void RelinkWirelessBelow(IParentModule* module, CInstWirelessOut* output)
{
    if (!module || !output)
        return;
    // The scope of a type-419 output is the module around its own, so the walk meets its own
    // module as a child. Returning here keeps that module's inputs, and all below it, out of the
    // targets.
    if (output->ReachesUp() && module == ParentModuleOf(output->GetParent()))
        return;
    const bool isScope = module == ParentModuleOf(output->GetScopeModule());
    // Three cases follow: both flags set enters every child, descend alone enters only children
    // that hold an alike type-419 output, and neither enters none. The scope keeps both set.
    bool descend = true;
    bool fully = true;
    if (!isScope) {
        descend = !IsShadowed(module, output);
        // A matching front-panel input becomes a target and also ends the descent, yet the loop
        // below still adds the matching inputs lying directly in this module.
        if (module->IsGuiPrefabOn() && output->AddTargetIfMatching(module->GetGuiPrefabWirelessIn()))
            descend = false;
        fully = descend && !HoldsAlike419Below(module, output);
    }
    for (CInst* component : module->GetContainedComponents()) {
        if (!isScope) {
            // Direct inputs are added even when an alike output lies in this module, because that
            // output reaches only the modules below. For the same reason the scope's own inputs
            // are passed over.
            if (CInstWirelessIn* input = AsWirelessIn(component)) {
                output->AddTargetIfMatching(input);
                continue;
            }
        }
        if (fully) {
            if (IParentModule* child = AsModule(component))
                RelinkWirelessBelow(child, output);
            else if (IParentModule* prefab = PropertyPrefabOf(component))
                RelinkWirelessBelow(prefab, output);
        } else if (descend) {
            // Example: this module holds A and B, and A holds an alike type-419 output. That
            // output serves B but never its own module, so the walk from above enters A and leaves
            // B alone.
            IParentModule* child = AsModule(component);
            if (child && ContainsWirelessOut419(child, output))
                RelinkWirelessBelow(child, output);
        }
    }
}

void FindMatchingWirelessOuts(IParentModule* start, CInstWirelessOut* like, int type,
                              const CString& name, std::vector<CInstWirelessOut*>& result)
{
    // A negative type switches off the comparison by type and name, leaving only likeness to the
    // given output.
    const auto test = [&](CInstWirelessOut* output) {
        return Alike(like, output) || (type >= 0 && output->Matches(type, name));
    };
    for (IParentModule* level = start; level; level = OuterOf(level)) {
        CollectLevel(level, test, result);
        if (!result.empty())
            return;
    }
}

void FindAllMatchingWirelessOuts(IParentModule* start, CInstWirelessIn* input, int type,
                                 const CString& name, std::vector<CInstWirelessOut*>& result)
{
    const auto test = [&](CInstWirelessOut* output) {
        return (input && output->MatchesByOutput(input)) || (type >= 0 && output->Matches(type, name));
    };
    // Does not stop at the first hit: outputs from several levels are gathered, nearest level
    // first, and each one's own relink then settles whether it still reaches the input.
    for (IParentModule* level = start; level; level = OuterOf(level))
        CollectLevel(level, test, result);
}

void RelinkWirelessRecursive(IParentModule* module)
{
    if (module)
        RelinkTree(module);
}

void RelinkPropertiesWireless(IParentModule* module)
{
    if (!module)
        return;
    for (CInst* component : module->GetContainedComponents()) {
        CInstWirelessOut* output = AsWirelessOut(component);
        // Only outputs lying directly in the module are compared; nested modules are not searched.
        if (output && output->GetName() == "Properties")
            output->Relink();
    }
    if (module->IsPropertiesPrefabOn())
        module->GetPropertiesPrefabWirelessOut()->Relink();
}

void RelinkWirelessComponent(IParentModule* module, CInst* edited, int previousType,
                             const CString& previousName)
{
    if (!module || !edited)
        return;
    if (CInstWirelessOut* output = AsWirelessOut(edited)) {
        // The search starts one level above the edited output's scope, where outputs whose reach
        // it may cut off begin. For type 419 the scope is already one level out, hence the second
        // step.
        IParentModule* start = OuterOf(module);
        if (start && output->ReachesUp())
            start = OuterOf(start);
        std::vector<CInstWirelessOut*> found;
        // On a rename from A to B, an upper output A may reach below again and is found by the
        // previous name, while an upper output B must now give way and is found by likeness.
        if (start)
            FindMatchingWirelessOuts(start, output, previousType, previousName, found);
        // The edited output relinks by itself below, so it is taken out here to avoid doing it
        // twice.
        found.erase(std::remove(found.begin(), found.end(), output), found.end());
        RelinkAll(found);
        output->Relink();
        return;
    }
    if (CInstWirelessIn* input = AsWirelessIn(edited)) {
        std::vector<CInstWirelessOut*> found;
        // Starts outside the holding module, since an output lying directly in it does not reach
        // inputs beside it.
        if (OuterOf(module))
            FindAllMatchingWirelessOuts(OuterOf(module), input, previousType, previousName, found);
        // Iterates over a copy, so that removing sources from the input cannot disturb the loop.
        const std::vector<CInstWirelessOut*> sources = input->GetSources();
        for (CInstWirelessOut* source : sources) {
            if (std::find(found.begin(), found.end(), source) == found.end()) {
                // A link is recorded at both ends, so both entries go. Sources that were found are
                // left alone here, as their own relink rebuilds them.
                source->RemoveTarget(input);
                input->RemoveSource(source);
            }
        }
        RelinkAll(found);
        return;
    }
    IParentModule* edit = AsModule(edited);
    if (!edit)
        return;
    // For an edited module, only inputs in its tree that have no source start a search, and that
    // search begins in the module holding the edited one.
    std::vector<CInstWirelessIn*> unlinked;
    CollectUnlinked(edit, unlinked);
    for (CInstWirelessIn* input : unlinked) {
        std::vector<CInstWirelessOut*> found;
        FindAllMatchingWirelessOuts(module, input, 0, CString(), found);
        RelinkAll(found);
    }
    std::vector<CInstWirelessOut*> reachingUp;
    CollectWirelessOuts419(edit, reachingUp);
    // These outputs reach out of the edited module into the modules beside it. Passing the edited
    // module as their holder gives the right scope, and -1 says there is no earlier type or name
    // to match. The recursion ends after one step, in the branch for outputs.
    for (CInstWirelessOut* output : reachingUp)
        RelinkWirelessComponent(edit, output, -1, CString());
}

void CollectUnlinkedWirelessIns(IParentModule* module, std::vector<CInstWirelessIn*>& list)
{
    if (module)
        CollectUnlinked(module, list);
}
