// The handle's side of the component paths (engine/protocol/ComponentPaths.h).
#include "engine/handle/CInstHandle.h"

bool CInstHandle::MakePathFrom(const CInstHandle& start, std::vector<int32_t>& path) const
{
    return MakeStoredComponentPath(inst, start.inst, path);
}

bool CInstHandle::ResolvePath(CInstHandle& result, const CInstHandle& start, const int32_t* path)
{
    CInst* reached = ResolveComponentPath(start.inst, path);
    if (!reached)
        return false;
    // The result is written only on success, so the caller's handle keeps its old value when the
    // path leads nowhere.
    result = CInstHandle(reached);
    return true;
}

CInstHandle CInstHandle::MapToModule(const CInstHandle& from, const CInstHandle& to) const
{
    // The path leading from one module to this component is replayed from the other, which finds
    // the counterpart at the same place.
    std::vector<int32_t> path;
    if (!MakeComponentPath(inst, from.inst, false, path))
        return CInstHandle();
    std::vector<int32_t> counted;
    counted.reserve(path.size() + 1);
    // A bare pointer carries no length, so the count goes in front: a path of 3, 1 is handed over
    // as 2, 3, 1.
    counted.push_back(int32_t(path.size()));
    counted.insert(counted.end(), path.begin(), path.end());
    return CInstHandle(ResolveComponentPath(to.inst, counted.data()));
}
