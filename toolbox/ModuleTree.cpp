/*
 * Finds a module's preset manager, as an object or as the component that stands for it, and
 * creates free components for the toolbox. Both searches leave the walk through sub-modules to
 * CInstCustom and give null for a null module.
 */
#include "toolbox/ModuleTree.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/modules/ModuleContents.h"
#include "base/RunMode.h"
#include "shell/presets/CInstPresetManager.h"

CInstPresetManager* FindPresetStorage(const CInstCustom* module)
{
    // The preset manager is the one class that fills a module's preset slot.
    return module ? static_cast<CInstPresetManager*>(module->FindPresetStorage()) : nullptr;
}

CInst* FindPresetStorageComponent(const CInstCustom* module)
{
    const CInstCustom* holder = module ? module->FindPresetStorageHolder() : nullptr;
    if (!holder)
        return nullptr;
    // Only the holder's direct components need a look, because the holder is already the module
    // that owns the preset manager.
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
    // Flags 0x40 alone are offered in host-specific mode only; 0x81 is offered elsewhere but
    // refused there.
    const bool offered = (flags & 0x01) || (flags & 0x20) || (hostSpecific && (flags & 0x40));
    return offered ? CreateInstanceOfType(nullptr, typeId, nullptr, 0, 0) : nullptr;
}
