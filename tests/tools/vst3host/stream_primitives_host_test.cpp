// Stream primitives in a product of the real deliverable, rendered by the test host: a
// multiplier made under its retired id and a negation between the plug-in's inputs and
// outputs give exact samples.
#include "ProductBundle.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// L out = L in x R in (type 78, the retired multiplier); R out = 0 - R in (type 1135).
std::string WriteMathsBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* const* in = product.in;
    CInst* const* out = product.out;
    CInst* multiply = product.Make(root, 78, 20, 1);
    EXPECT_EQ(multiply->GetTypeId(), 20);
    CInst* negate = product.Make(root, 1135, 20, 3);
    root->AddLink(in[0], 0, multiply, 0);
    root->AddLink(in[1], 0, multiply, 1);
    root->AddLink(multiply, 0, out[0], 0);
    root->AddLink(in[1], 0, negate, 0);
    root->AddLink(negate, 0, out[1], 0);
    root->ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Maths";
    settings.vendor = "Plexa Vendor";
    settings.version = 1;
    settings.classId.Data1 = 0x2345678a;
    return WriteProductBundle(folder, "Maths", *root, settings);
}

TEST(StreamPrimitivesHost, MathsPrimitivesRenderExactSamples)
{
    TempFolder folder;
    const std::string bundle = WriteMathsBundle(folder);
    Vst3Module module(bundle);
    Vst3Instance instance(module, 0);
    RenderSettings settings;
    settings.frames = 1200;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const std::string path = folder / "out.wav";
    {
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render({}, &input, writer);
        writer.Close();
    }
    const WavAudio output = ReadWav(path);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(settings.frames));
    for (size_t i = 0; i < size_t(settings.frames); ++i) {
        ASSERT_EQ(output.channels[0][i], input.channels[0][i] * input.channels[1][i]) << i;
        ASSERT_EQ(output.channels[1][i], 0.0f - input.channels[1][i]) << i;
    }
}

#endif

} // namespace
