#pragma once
// A module of the bench with a front panel (10 x 6) and a properties panel (20 x 12) of
// its own, as the editor's tests make one to switch between the two.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "tests/support/ModuleBench.h"

inline CInstCustom* MakeModuleWithPanels(ModuleBench& bench)
{
    CInstCustom* module = bench.MakeModule();
    auto* front = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
    auto* sheet = bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
    front->SetFaceSize(10, 6);
    sheet->SetFaceSize(20, 12);
    module->ArrangeConnectors();
    return module;
}
