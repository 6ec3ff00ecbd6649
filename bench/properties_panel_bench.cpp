// A module of N flagged property controls (Float and Boolean edits, colours and buttons in
// turn) switched to its properties panel and back: every control's properties module is
// loaded from its built-in body, bound to the control, sent its value, captured and deleted.
// Against it, in the same run, the same N bodies loaded with LoadFromModuleResource alone,
// the floor of any switch.
#include "base/COptions.h"
#include "components/gui/colour/CInstColour.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstButtonTrigger.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "tests/components/gui/controls/PropertiesBench.h"
#include "tests/support/ModuleBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

template <class T, int typeId> void AddFlagged(ModuleBench& bench, CInstCustom* module, int place)
{
    auto* control = bench.Make<CFlagged<T>>(typeId, module, int16_t(place % 20 * 6), int16_t(place / 20 * 3));
    control->TurnOn();
}

// The controls in turn, each with the body it is shown with.
struct Kind {
    void (*add)(ModuleBench&, CInstCustom*, int place);
    uint16_t body;
};
constexpr Kind kKinds[] = {
    {&AddFlagged<CInstAllEdit, kFloatEdit>, 4000},
    {&AddFlagged<CInstAllEdit, kBooleanEdit>, 4003},
    {&AddFlagged<CInstColour, kColour>, 4001},
    {&AddFlagged<CInstButtonTrigger, kPushButton>, 4002},
};
constexpr int kKindCount = int(std::size(kKinds));

class PanelBench {
public:
    explicit PanelBench(int64_t count)
    {
        GetOptions().animateModules = false;
        UseBuildClasses(bench.Catalogue());
        module = bench.MakeModule();
        bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
        for (int place = 0; place < int(count); ++place)
            kKinds[place % kKindCount].add(bench, module, place);
    }

    BuildClasses classes;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

void SwitchToPropertiesPanelAndBack(benchmark::State& state)
{
    PanelBench panel(state.range(0));
    for (auto _ : state) {
        panel.module->ShowPropertiesPanel();
        panel.module->ShowFrontPanel();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SwitchToPropertiesPanelAndBack)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void LoadTheSameBodiesAlone(benchmark::State& state)
{
    PanelBench panel(0);
    for (auto _ : state) {
        for (int place = 0; place < int(state.range(0)); ++place) {
            CInstCustom body(1, &panel.bench.Synth(), nullptr, 0, 0);
            body.LoadFromModuleResource(kKinds[place % kKindCount].body);
            benchmark::DoNotOptimize(body.GetContents().GetComponents().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadTheSameBodiesAlone)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
