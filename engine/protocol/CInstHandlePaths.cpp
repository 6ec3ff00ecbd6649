// Component paths: how the editor, the undo actions and the loader find "the same"
// component again in a tree that was rebuilt, cloned or saved.
#include "engine/protocol/CInstHandle.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/modules/ModuleContents.h"

namespace {

bool IsLeftOutOfExport(CInst* component)
{
    return component && component->IsModule() &&
           static_cast<CInstCustom*>(component)->IsExcludedFromExport();
}

// The position of a child in its parent: its place among the counted components of the
// list, or the number of counted components plus its prefab part. -1 when it stands
// nowhere in the parent or is itself left out.
int32_t PositionInParent(CInst* child, CInstCustom* parent, bool leaveOut)
{
    int32_t counted = 0;
    for (CInst* component : parent->GetContents().GetComponents()) {
        const bool skipped = leaveOut && IsLeftOutOfExport(component);
        if (component == child)
            return skipped ? -1 : counted;
        if (!skipped)
            ++counted;
    }
    CInstHandle module(parent);
    for (int part = 0; part < kModulePrefabPartCount; ++part) {
        if (module.GetPrefabPart(ModulePrefabPart(part)).Get() == child)
            return counted + part;
    }
    return -1;
}

// One step down from a module; null when the position names nothing.
CInst* ChildAt(CInst* node, int32_t position)
{
    if (!node || !node->IsModule())
        return nullptr;
    const std::vector<CInst*>& components =
        static_cast<CInstCustom*>(node)->GetContents().GetComponents();
    const int32_t count = int32_t(components.size());
    if (position >= 0 && position < count)
        return components[size_t(position)];
    if (position >= count && position - count < kModulePrefabPartCount)
        return CInstHandle(node).GetPrefabPart(ModulePrefabPart(position - count)).Get();
    return nullptr;
}

} // namespace

bool CInstHandle::MakePath(const CInstHandle& start, bool leaveOut, std::vector<int32_t>& path) const
{
    path.clear();
    if (!inst)
        return false;
    if (inst == start.inst)
        return true;
    for (CInst* current = inst; current != start.inst; current = current->GetParent()) {
        CInstCustom* parent = current->GetParent();
        if (!parent)
            return false;
        const int32_t position = PositionInParent(current, parent, leaveOut);
        if (position < 0)
            return false;
        path.push_back(position);
    }
    return true;
}

bool CInstHandle::MakePathFrom(const CInstHandle& start, std::vector<int32_t>& path) const
{
    IEngineServices* engine = start.inst ? start.inst->Engine() : nullptr;
    const bool ok = MakePath(start, engine && engine->IsExportSave(), path);
    if (!ok)
        path.clear();
    return ok;
}

bool CInstHandle::ResolvePath(CInstHandle& result, const CInstHandle& start, const int32_t* path)
{
    if (!path || path[0] < 0)
        return false;
    CInst* reached = start.inst;
    for (int32_t i = path[0]; i >= 1 && reached; --i)
        reached = ChildAt(reached, path[i]);
    if (!reached)
        return false;
    result = CInstHandle(reached);
    return true;
}

CInstHandle CInstHandle::MapToModule(const CInstHandle& from, const CInstHandle& to) const
{
    std::vector<int32_t> path;
    if (!MakePath(from, false, path))
        return CInstHandle();
    std::vector<int32_t> counted;
    counted.reserve(path.size() + 1);
    counted.push_back(int32_t(path.size()));
    counted.insert(counted.end(), path.begin(), path.end());
    CInstHandle result;
    ResolvePath(result, to, counted.data());
    return result;
}
