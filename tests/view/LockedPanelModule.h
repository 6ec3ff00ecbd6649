#pragma once
// A module of the top module whose front panel shows a nested module's panel as its one
// item, its lock on: a selected module in this state has its panel edited in the window.
// The wireless types the panels need are registered in the bench's catalogue.
#include "catalogue/types/ConnectorType.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/support/ModuleBench.h"

template <class T> CInst* CreateLockedPanelWireless(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

inline CInstCustom* MakeLockedPanelModule(ModuleBench& bench)
{
    bench.Catalogue().Define(401, {ctTemplate}, {});
    bench.Catalogue().RegisterCreate(401, &CreateLockedPanelWireless<CInstWirelessOut>);
    bench.Catalogue().Define(402, {}, {ctTemplate});
    bench.Catalogue().RegisterCreate(402, &CreateLockedPanelWireless<CInstWirelessIn>);
    CInstCustom* module = bench.MakeModule();
    CInstCustom* nested = bench.MakeModule(module);
    module->ShowGuiPrefab();
    nested->ShowGuiPrefab();
    for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
        output->Relink();
    nested->GetGuiPrefabGui()->SetViewPosition(Gdiplus::PointF(1, 1));
    nested->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 3, 1));
    const CInstHandle handle(module);
    if (handle.IsEditablePanelModule())
        handle.TogglePanelLock();
    return module;
}
