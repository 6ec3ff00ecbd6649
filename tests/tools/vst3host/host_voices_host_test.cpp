// The host voice components in a product of the real deliverable, seen by the test host.
// A VST 3 host has no voice interface of their kind: loading swaps each for its MIDI
// counterpart, which takes a MIDI input selector. Until that selector is built the
// product is refused cleanly (the factory makes no instance; nothing is thrown into the
// host) and the plug-in library goes on serving other products.
#include "ProductBundle.h"

#include "stream/CInstFPMultiVoices.h"
#include "stream/CInstStreamPolyToMono.h"
#include "stream/CInstVoicesToPoly.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3HostError.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// Both host voice components into one poly section summed into L out; R out = R in.
std::string WriteHostVoicesBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* voices = product.Make(root, CInstFPVoices::kTypeId, 20, 1);
    CInst* layered = product.Make(root, CInstFPMultiVoices::kTypeId, 20, 5);
    EXPECT_NE(dynamic_cast<CInstFPVoices*>(voices), nullptr);
    EXPECT_NE(dynamic_cast<CInstFPMultiVoices*>(layered), nullptr);
    CInst* toPoly = product.Make(root, CInstVoicesToPoly::kTypeId, 30, 1);
    CInst* sum = product.Make(root, CInstStreamPolyToMono::kTypeId, 40, 1);
    root->AddLink(voices, 0, toPoly, 0);
    root->AddLink(layered, 0, toPoly, 0);
    root->AddLink(toPoly, 0, sum, 0);
    root->AddLink(sum, 0, product.out[0], 0);
    root->AddLink(product.in[1], 0, product.out[1], 0);
    return WriteNamedBundle(folder, "HostVoices", 0x2345679a, *root);
}

TEST(HostVoicesHost, AProductWithHostVoiceComponentsIsRefusedCleanly)
{
    TempFolder folder;
    const std::string bundle = WriteHostVoicesBundle(folder);
    {
        Vst3Module module(bundle);
        EXPECT_THROW({ Vst3Instance refused(module, 0); }, Vst3HostError);
    }
    Vst3Module example(WriteExampleBundle(folder));
    Vst3Instance instance(example, 0);
    RenderSettings settings;
    settings.frames = 600;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    WavWriter writer(folder / "out.wav", 2, settings.sampleRate, WavSampleFormat::Float32);
    RenderSession session(instance, settings);
    session.Render({}, &input, writer);
    writer.Close();
    EXPECT_EQ(ReadWav(folder / "out.wav").channels.at(0).size(), size_t(settings.frames));
}

#endif

} // namespace
