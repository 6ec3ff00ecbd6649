// Host audio carried by wireless links: two host inputs into one Wireless In below are
// summed by the Wireless In's own code and rendered.
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

class WirelessRenderTest : public ::testing::Test, protected RenderBench {
protected:
    WirelessRenderTest()
    {
        bench.Catalogue().Define(CInstWirelessOut::kTypeId, {ctTemplate}, {});
        bench.Catalogue().Define(CInstWirelessIn::kTypeId, {}, {ctTemplate});
    }
    ScopedRunMode mode{kRunModeVst3};
};

TEST_F(WirelessRenderTest, TwoHostInputsIntoOneWirelessInRenderTheirSum)
{
    MakeEndPoints(2, 1);
    CInstCustom* below = bench.MakeModule();
    for (int channel = 0; channel < 2; ++channel) {
        auto* output = bench.Make<CInstWirelessOut>(CInstWirelessOut::kTypeId);
        output->SetInputType(0, ctMono);
        output->SetName("Audio");
        Link(hostIn, channel, output, 0);
    }
    auto* input = bench.Make<CInstWirelessIn>(CInstWirelessIn::kTypeId, below);
    input->SetOutputType(0, ctMono);
    input->SetName("Audio");
    // The host output stands inside the module, fed by the Wireless In.
    bench.Top()->GetContents().RemoveComponent(hostOut);
    delete hostOut;
    hostOut = bench.Make<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId, below);
    hostOut->AddInput();
    Link(input, 0, hostOut, 0);
    for (CInstWirelessOut* output : Synth().GetWirelessOutputs())
        output->Relink();
    ASSERT_EQ(input->GetSources().size(), 2u);

    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock, 1);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
}

} // namespace
