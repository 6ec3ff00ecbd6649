// The search for a schematic's preset storage through the module tree.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"

// Depth first: a module's own manager wins over nested ones, and an earlier component's whole
// subtree is searched before the next component, even if that one holds a manager at a shallower
// level.
const CInstCustom* CInstCustom::FindPresetStorageHolder() const
{
    if (m_presetManager)
        return this;
    for (CInst* component : GetContents().GetComponents()) {
        if (!component || !component->IsModule())
            continue;
        // The cast relies on the IsModule check above.
        const auto* module = static_cast<const CInstCustom*>(component);
        if (const CInstCustom* holder = module->FindPresetStorageHolder())
            return holder;
    }
    return nullptr;
}

IPresetManager* CInstCustom::FindPresetStorage() const
{
    const CInstCustom* holder = FindPresetStorageHolder();
    return holder ? holder->m_presetManager : nullptr;
}
