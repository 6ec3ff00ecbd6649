// Host audio through modules: the stream walks cross every module boundary on their way
// from the plug-in output up to the plug-in input, so what a module passes straight
// through renders exactly, and what it sums renders as the sum.
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMonoInput = 75;
constexpr int kMonoOutput = 9;

class ModuleRenderTest : public ::testing::Test, protected RenderBench {
protected:
    ModuleRenderTest() { DefineEngineTypes(bench.Catalogue()); }

    CInstAllIn* MonoIn(CInstCustom* module)
    {
        auto* component = static_cast<CInstAllIn*>(CInstAllIn::Create(kMonoInput, &Synth(), module, 0, 0));
        module->GetContents().AddComponent(component);
        return component;
    }
    CInstAllOut* MonoOut(CInstCustom* module)
    {
        auto* component = static_cast<CInstAllOut*>(CInstAllOut::Create(kMonoOutput, &Synth(), module, 0, 0));
        module->GetContents().AddComponent(component);
        return component;
    }

    // A module with two Mono inputs passed straight to two Mono outputs, through
    // `depth - 1` such modules nested inside it.
    CInstCustom* PassThrough(CInstCustom* parent, int depth)
    {
        CInstCustom* module = bench.MakeModule(parent);
        CInstAllIn* ins[2] = {MonoIn(module), MonoIn(module)};
        CInstAllOut* outs[2] = {MonoOut(module), MonoOut(module)};
        CInstCustom* inner = depth > 1 ? PassThrough(module, depth - 1) : nullptr;
        for (int c = 0; c < 2; ++c) {
            if (inner) {
                Link(ins[c], 0, inner, c);
                Link(inner, c, outs[c], 0);
            } else {
                Link(ins[c], 0, outs[c], 0);
            }
        }
        return module;
    }

    void Compile()
    {
        Synth().Recompile(true);
        ASSERT_TRUE(hostOut->IsCompiled());
    }

    ScopedRunMode mode{kRunModeVst3};
};

// The depth of the nesting: the product's root module alone, and a module inside it.
class ModulePassThroughTest : public ModuleRenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModulePassThroughTest, RendersTheHostInputExactly)
{
    MakeEndPoints(2, 2);
    CInstCustom* root = PassThrough(bench.Top(), GetParam());
    for (int c = 0; c < 2; ++c) {
        Link(hostIn, c, root, c);
        Link(root, c, hostOut, c);
    }
    Compile();
    for (int block = 0; block < 2; ++block) {
        Render(0, kBlock);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ(out[c][size_t(i)], in[c][size_t(i)]) << "block " << block << " channel " << c << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ModulePassThroughTest, ::testing::Values(1, 2));

TEST_F(ModuleRenderTest, TwoInputsSummedInsideAModuleRenderTheirSum)
{
    MakeEndPoints(2, 1);
    CInstCustom* module = bench.MakeModule();
    CInstAllIn* ins[2] = {MonoIn(module), MonoIn(module)};
    CInstAllOut* sum = MonoOut(module);
    for (int c = 0; c < 2; ++c) {
        Link(hostIn, c, module, c);
        Link(ins[c], 0, sum, 0);
    }
    Link(module, 0, hostOut, 0);
    Compile();
    Render(0, kBlock, 1);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
}

// Nothing on a loop of links and boundaries makes a stream: the walks end, and it
// renders silence.
TEST_F(ModuleRenderTest, AModuleOutputLinkedBackToItsOwnInputRendersSilence)
{
    MakeEndPoints(2, 1);
    CInstCustom* module = bench.MakeModule();
    Link(MonoIn(module), 0, MonoOut(module), 0);
    Link(module, 0, module, 0);
    Link(module, 0, hostOut, 0);
    Compile();
    Render(0, kBlock, 1);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ(out[0][size_t(i)], 0.0f) << i;
}

} // namespace
