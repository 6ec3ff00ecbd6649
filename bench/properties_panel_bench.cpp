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
#include <vector>

namespace {

// The class of the control at each place, and the body it is shown with.
enum class Kind { FloatEdit, BooleanEdit, Colour, Button };
constexpr Kind kKinds[] = {Kind::FloatEdit, Kind::BooleanEdit, Kind::Colour, Kind::Button};
constexpr uint16_t kBodies[] = {4000, 4003, 4001, 4002};

template <class T> void AddFlagged(ModuleBench& bench, CInstCustom* module, int typeId, int place)
{
    auto* control = bench.Make<CFlagged<T>>(typeId, module, int16_t(place % 20 * 6), int16_t(place / 20 * 3));
    control->TurnOn();
}

class PanelBench {
public:
    explicit PanelBench(int64_t count)
    {
        GetOptions().animateModules = false;
        UseBuildClasses(bench.Catalogue());
        module = bench.MakeModule();
        bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
        for (int place = 0; place < int(count); ++place) {
            switch (kKinds[place % 4]) {
            case Kind::FloatEdit:
                AddFlagged<CInstAllEdit>(bench, module, kFloatEdit, place);
                break;
            case Kind::BooleanEdit:
                AddFlagged<CInstAllEdit>(bench, module, kBooleanEdit, place);
                break;
            case Kind::Colour:
                AddFlagged<CInstColour>(bench, module, kColour, place);
                break;
            case Kind::Button:
                AddFlagged<CInstButtonTrigger>(bench, module, kPushButton, place);
                break;
            }
        }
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
            body.LoadFromModuleResource(kBodies[place % 4]);
            benchmark::DoNotOptimize(body.GetContents().GetComponents().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadTheSameBodiesAlone)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
