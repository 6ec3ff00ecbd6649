#pragma once
// What several action tests set up besides the bench: the wireless types with the engine's
// own classes, a probe type that records the triggers reaching it, and a module's
// components as handles.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <vector>

namespace action_helpers {

constexpr int kProbe = 981; // in: Trigger; made as CProbeInst through the bench's Make

template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// Wireless Out 401 (in: Template), Wireless In 402 (out: Template) and the probe.
inline void DefineWirelessTypes(TestCatalogue& catalogue)
{
    catalogue.Define(401, {ctTemplate}, {});
    catalogue.RegisterCreate(401, &CreateAs<CInstWirelessOut>);
    catalogue.Define(402, {}, {ctTemplate});
    catalogue.RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    catalogue.Define(kProbe, {ctTrigger}, {});
}

// The module's components in order; empty for a handle that is no module.
inline std::vector<CInstHandle> ModuleComponents(const CInstHandle& module)
{
    std::vector<CInstHandle> all;
    if (auto* m = dynamic_cast<CInstCustom*>(module.Get()))
        for (CInst* c : m->GetContents().GetComponents())
            all.emplace_back(c);
    return all;
}

} // namespace action_helpers
