#include "toolbox/ModuleTree.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/modules/ModuleContents.h"
#include "base/RunMode.h"

namespace {

const CInstCustom* AsModule(const CInst* component)
{
    // IsModule is not const, but asking it changes nothing.
    return component && const_cast<CInst*>(component)->IsModule()
               ? static_cast<const CInstCustom*>(component)
               : nullptr;
}

// The module whose own preset manager FindPresetStorage answers.
const CInstCustom* PresetStorageModule(const CInstCustom* module)
{
    if (!module)
        return nullptr;
    if (module->GetPresetManager())
        return module;
    for (CInst* component : module->GetContents().GetComponents()) {
        if (const CInstCustom* found = PresetStorageModule(AsModule(component)))
            return found;
    }
    return nullptr;
}

} // namespace

CInstPresetManager* FindPresetStorage(const CInstCustom* module)
{
    const CInstCustom* holder = PresetStorageModule(module);
    return holder ? holder->GetPresetManager() : nullptr;
}

CInst* FindPresetStorageComponent(const CInstCustom* module)
{
    const CInstCustom* holder = PresetStorageModule(module);
    if (!holder)
        return nullptr;
    for (CInst* component : holder->GetContents().GetComponents()) {
        if (component && component->GetTypeId() == kPresetManagerTypeId)
            return component;
    }
    return nullptr;
}

CInst* CreateToolboxComponent(int typeId)
{
    const ITypeRecord* record = GetTypeRecord(typeId);
    if (!record)
        return nullptr;
    const DWORD flags = record->GetFlags();
    const bool hostSpecific = IsFLStudioRunMode();
    if (hostSpecific && (flags & 0x80))
        return nullptr;
    const bool offered = (flags & 0x01) || (flags & 0x20) || (hostSpecific && (flags & 0x40));
    return offered ? CreateInstanceOfType(nullptr, typeId, nullptr, 0, 0) : nullptr;
}
