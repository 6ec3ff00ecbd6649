// The routing components in a schematic built in code, from the host's inputs to its
// outputs through the engine's render path: the matrix's compiled mix, the multiplexer's
// and selector's choice of stream path, and the engine's zero vector left as it was.
#include "components/logic/CInstModMatrix.h"
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstSelector.h"
#include "engine/sound/CSoundProcess.h"
#include "tests/components/logic/RoutingRenderBench.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RoutingRenderTest : public ::testing::Test, protected RoutingRenderBench {
protected:
    // The host's output after one block, both channels.
    void RenderBlock()
    {
        for (std::vector<float>& channel : out)
            channel.assign(kBlock, -1.0f);
        Render(0, kBlock);
    }
    void ExpectZeroVectorUntouched()
    {
        CSoundProcess* process = hostOut->GetSoundProcess();
        ASSERT_NE(process, nullptr);
        const BYTE zeros[16] = {};
        EXPECT_EQ(std::memcmp(process->GetData() + CSoundProcess::kZeroVectorOffset, zeros, 16), 0);
    }
};

TEST_F(RoutingRenderTest, TheMatrixAddsItsRoutedSourcesAndZeroesTheUnrouted)
{
    auto* text = bench.Make<CValueInst>(kTextSource);
    text->stringValue = "0,0,1,0,1,1";
    CInstModMatrix* matrix = StereoMatrix(text);
    ASSERT_TRUE(hostOut->IsCompiled());
    RenderBlock();
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
        ASSERT_EQ(out[1][size_t(i)], in[1][size_t(i)]) << i;
    }

    text->stringValue = "0,0";

    // The trigger relinks the end point itself, under the engine lock: the next block
    // runs the new mix.
    matrix->L2R_TriggerId(matrix->NextTriggerId(), 0);
    RenderBlock();
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)]) << i;
        ASSERT_EQ(out[1][size_t(i)], 0.0f) << i;
    }
    ExpectZeroVectorUntouched();
}

TEST_F(RoutingRenderTest, TheMultiplexerSendsTheStreamDownTheChosenOutput)
{
    auto* mux = bench.Make<CInstMultiplexer>(kMultiplexer);
    auto* index = bench.Make<CValueInst>(kIntSource);
    Connect(index, 0, mux, 0);
    Connect(hostIn, 0, mux, 1);
    Connect(mux, 0, hostOut, 0);
    Connect(mux, 1, hostOut, 1);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    struct Case {
        int index;
        int live; // the output channel that carries the input
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{-3, 0}, Case{9, 1}}) {
        index->intValue = c.index;
        mux->L2R_TriggerId(mux->NextTriggerId(), 0);
        RenderBlock();
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[c.live][size_t(i)], in[0][size_t(i)]) << c.index << " " << i;
            ASSERT_EQ(out[1 - c.live][size_t(i)], 0.0f) << c.index << " " << i;
        }
    }
    ExpectZeroVectorUntouched();
}

TEST_F(RoutingRenderTest, TheSelectorPassesTheChosenInputsStream)
{
    auto* selector = bench.Make<CInstSelector>(kSelector);
    auto* index = bench.Make<CValueInst>(kIntSource);
    Connect(index, 0, selector, 0);
    Connect(hostIn, 0, selector, 1);
    Connect(hostIn, 1, selector, 2);
    Connect(selector, 0, hostOut, 0);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    for (int choice : {0, 1, 0}) {
        index->intValue = choice;
        selector->L2R_TriggerId(selector->NextTriggerId(), 0);
        RenderBlock();
        for (int i = 0; i < kBlock; ++i)
            ASSERT_EQ(out[0][size_t(i)], in[choice][size_t(i)]) << choice << " " << i;
    }
}

} // namespace
