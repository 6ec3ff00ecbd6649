// The host-fed stereo input in a rendering engine: its outputs carry what its rings hold
// at a counter that runs on across blocks and wraps at the rings' end.
#include "devices/host/CInstStreamFruityIn.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HostFedInputTest : public ::testing::Test, protected RenderBench {
protected:
    HostFedInputTest()
    {
        bench.Catalogue().Define(CInstStreamFruityIn::kTypeId, {}, {ctMono, ctMono});
        bench.Catalogue().Register<CInstStreamFruityIn>(CInstStreamFruityIn::kTypeId);
        MakeEndPoints(0, 2);
        fed = bench.Make<CInstStreamFruityIn>(CInstStreamFruityIn::kTypeId);
        Link(fed, 0, hostOut, 0);
        Link(fed, 1, hostOut, 1);
    }

    // Left ring i, right ring -i: every sample tells which ring index it came from.
    void FillRings()
    {
        const auto left = fed->Ring(0);
        const auto right = fed->Ring(1);
        for (int i = 0; i < CInstStreamFruityIn::kRingLength; ++i) {
            left[size_t(i)] = float(i);
            right[size_t(i)] = -float(i);
        }
    }

    ScopedRunMode mode{kRunModeVst3};
    CInstStreamFruityIn* fed = nullptr;
};

TEST_F(HostFedInputTest, UnfedRingsGiveSilence)
{
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE(std::all_of(out[ch].begin(), out[ch].end(), [](float v) { return v == 0.0f; }))
            << ch;
}

TEST_F(HostFedInputTest, OutputsReadTheRingsAtACounterThatWrapsAtTheRingsEnd)
{
    FillRings();
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    // Past the end of the rings and on into them again.
    const int blocks = CInstStreamFruityIn::kRingLength / kBlock + 2;
    for (int b = 0; b < blocks; ++b) {
        Render(0, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const int index = (b * kBlock + i) % CInstStreamFruityIn::kRingLength;
            ASSERT_EQ(out[0][size_t(i)], float(index)) << b << " " << i;
            ASSERT_EQ(out[1][size_t(i)], -float(index)) << b << " " << i;
        }
    }
    EXPECT_EQ(fed->GetReadCounter(), (blocks * kBlock) % CInstStreamFruityIn::kRingLength);
}

TEST_F(HostFedInputTest, ChannelsBeyondTheTwoRingsHaveNoRing)
{
    for (int channel : {-1, 2, 500})
        EXPECT_TRUE(fed->Ring(channel).empty()) << channel;
    for (int channel : {0, 1})
        EXPECT_EQ(fed->Ring(channel).size(), size_t(CInstStreamFruityIn::kRingLength)) << channel;
}

} // namespace
