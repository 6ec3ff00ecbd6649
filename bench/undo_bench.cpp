// Undoable edits of a selection of 1,000 components, each feeding the next: copied (cloned
// with their links and dropped), moved a square and deleted, each pushed onto the undo
// stack and taken back; against a plain baseline of the engine's own calls in the same
// run (each component cloned and the clones deleted, moved there and back one by one,
// taken out of the module and put back as a batch).
#include "editor/CSchematicModifier.h"
#include "editor/CUndoStack.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionDropItems.h"
#include "editor/actions/CActionOffsetSelected.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLinked = 990; // in: Float; out: Float
constexpr int kCount = 1000;

class UndoBench {
public:
    UndoBench() : module(bench.MakeModule())
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kLinked, {ctFloat}, {ctFloat});
        for (int i = 0; i < kCount; ++i) {
            CInst* c = bench.Make<CInst>(kLinked, module, int16_t(4 + 6 * (i % 40)), int16_t(4 + 4 * (i / 40)));
            components.push_back(c);
            handles.emplace_back(c);
        }
        for (size_t i = 0; i + 1 < handles.size(); ++i)
            handles[i].CreateLink(1, handles[i + 1], 0, false, -1, -1);
        bench.Synth().SetViewedModule(module);
        modifier.AttachSynth(&bench.Synth());
        SelectAll();
    }
    ~UndoBench() { stack.Clear(); }
    void SelectAll()
    {
        modifier.ClearSelection(false);
        modifier.ToggleInSelection(handles, true);
    }
    // Pushed, taken back, and dropped from the redo list (what it holds deleted).
    void PushAndUndo(std::unique_ptr<CAction> action)
    {
        stack.Push(std::move(action));
        stack.UndoLast();
        stack.ClearRedo();
    }

    ScopedRunMode runMode{0};
    ScopedEngineSettings settings;
    EngineBench bench;
    CInstCustom* module;
    std::vector<CInst*> components;
    std::vector<CInstHandle> handles;
    CSchematicModifier modifier{nullptr};
    CUndoStack stack;
};

void CopyByDropAndUndo(benchmark::State& state)
{
    UndoBench b;
    const CInstHandle target(b.module);
    for (auto _ : state) {
        std::vector<CInstHandle> clones = CInstHandle::CloneAllInto(b.handles, target);
        b.PushAndUndo(std::make_unique<CActionDropItems>(&b.modifier, 0, 0, clones));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(CopyByDropAndUndo)->Unit(benchmark::kMillisecond);

void CopyPlain(benchmark::State& state)
{
    UndoBench b;
    std::vector<CInst*> clones(kCount);
    for (auto _ : state) {
        for (size_t i = 0; i < clones.size(); ++i)
            clones[i] = b.components[i]->Clone(b.module);
        b.module->GetContents().RemoveComponents(clones);
        for (CInst* c : clones)
            delete c;
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(CopyPlain)->Unit(benchmark::kMillisecond);

void MoveAndUndo(benchmark::State& state)
{
    UndoBench b;
    const float z = b.modifier.GetCurrentZoom();
    for (auto _ : state)
        b.PushAndUndo(std::make_unique<CActionOffsetSelected>(&b.modifier, z, 0.0f));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MoveAndUndo)->Unit(benchmark::kMillisecond);

void MovePlain(benchmark::State& state)
{
    UndoBench b;
    for (auto _ : state) {
        for (CInst* c : b.components)
            c->MoveBy(1, 0);
        for (CInst* c : b.components)
            c->MoveBy(-1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(MovePlain)->Unit(benchmark::kMillisecond);

void DeleteAndUndo(benchmark::State& state)
{
    UndoBench b;
    for (auto _ : state) {
        b.PushAndUndo(std::make_unique<CActionDeleteSelected>(&b.modifier));
        // The deletion let go of the selection; selecting again is no part of the edit.
        state.PauseTiming();
        b.SelectAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(DeleteAndUndo)->Unit(benchmark::kMillisecond);

void DeletePlain(benchmark::State& state)
{
    UndoBench b;
    for (auto _ : state) {
        b.module->GetContents().RemoveComponents(b.components);
        b.module->GetContents().InsertComponents(b.components);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(DeletePlain)->Unit(benchmark::kMillisecond);

} // namespace
