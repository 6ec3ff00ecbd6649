#include "engine/protocol/ComponentPaths.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ParentModule.h"

namespace {

bool IsLeftOutOfExport(CInst* component)
{
    IParentModule* module = AsParentModule(component);
    return module && module->IsExcludedFromExport();
}

// The position of a child in its parent: its place among the counted components of the
// list, or the number of counted components plus its prefab part. -1 when it stands
// nowhere in the parent or is itself left out.
int32_t PositionInParent(const CInst* child, IParentModule* parent, bool leaveOut)
{
    int32_t counted = 0;
    for (CInst* component : parent->GetContainedComponents()) {
        const bool skipped = leaveOut && IsLeftOutOfExport(component);
        if (component == child)
            return skipped ? -1 : counted;
        if (!skipped)
            ++counted;
    }
    for (int part = 0; part < kModulePrefabPartCount; ++part) {
        if (ModulePrefabPartOf(parent->AsComponent(), ModulePrefabPart(part)) == child)
            return counted + part;
    }
    return -1;
}

// A property control's hidden module, built (and kept) when it was not yet; any other
// component as it is.
CInst* EnterPropertyModule(CInst* node)
{
    if (!node || AsParentModule(node) || !node->IsPropertyControl())
        return node;
    const auto module = [node] {
        CInstCustom* inner = PropertiesModuleOf(node->GetPropertyPrefab());
        return inner ? ParentModuleOf(inner)->AsComponent() : nullptr;
    };
    if (!module()) {
        node->CreatePropertyPrefab();
        node->KeepPropertyModule();
    }
    return module();
}

// Above a module that stands in no other: the property control whose hidden module it is,
// found through the first property proxy inside (and kept); null for any other module.
CInst* OwnerOfPropertyModule(const CInst* module)
{
    IParentModule* inner = AsParentModule(const_cast<CInst*>(module));
    if (!inner || module->GetParent())
        return nullptr;
    for (CInst* component : inner->GetContainedComponents()) {
        if (CInst* owner = component->GetPropertyOwner()) {
            owner->KeepPropertyModule();
            return owner;
        }
    }
    return nullptr;
}

// One step down from a module; null when the position names nothing.
CInst* ChildAt(CInst* node, int32_t position)
{
    IParentModule* module = AsParentModule(node);
    if (!module)
        return nullptr;
    const std::vector<CInst*>& components = module->GetContainedComponents();
    const int32_t count = int32_t(components.size());
    if (position >= 0 && position < count)
        return components[size_t(position)];
    if (position >= count && position - count < kModulePrefabPartCount)
        return ModulePrefabPartOf(node, ModulePrefabPart(position - count));
    return nullptr;
}

} // namespace

CInst* ModulePrefabPartOf(CInst* module, ModulePrefabPart part)
{
    IParentModule* parent = AsParentModule(module);
    return parent ? parent->GetPrefabPart(part) : nullptr;
}

bool MakeComponentPath(const CInst* component, const CInst* start, bool leaveOut,
                       std::vector<int32_t>& path)
{
    path.clear();
    if (!component)
        return false;
    for (const CInst* current = component; current != start;) {
        IParentModule* parent = ParentModuleOf(current->GetParent());
        const int32_t position = parent ? PositionInParent(current, parent, leaveOut) : -1;
        if (position < 0) {
            path.clear();
            return false;
        }
        path.push_back(position);
        current = parent->AsComponent();
        if (current != start) {
            if (const CInst* owner = OwnerOfPropertyModule(current))
                current = owner;
        }
    }
    return true;
}

bool MakeStoredComponentPath(const CInst* component, CInst* start, std::vector<int32_t>& path)
{
    IEngineServices* engine = start ? start->Engine() : nullptr;
    return MakeComponentPath(component, start, engine && engine->IsExportSave(), path);
}

CInst* ResolveComponentPath(CInst* start, const int32_t* path)
{
    if (!path || path[0] < 0)
        return nullptr;
    CInst* reached = start;
    for (int32_t i = path[0]; i >= 1 && reached; --i)
        reached = ChildAt(EnterPropertyModule(reached), path[i]);
    return reached;
}
