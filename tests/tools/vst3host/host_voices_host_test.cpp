// The host voice components in a product of the real deliverable, seen by the test host.
// A VST 3 host has no voice interface of their kind: loading swaps each for its MIDI
// counterpart, fed by a MIDI input selector of its own. The voices then play what the
// selector's ports give, not the host's notes: on a machine without MIDI ports the poly
// section stays silent while the rest of the product renders.
#include "ProductBundle.h"

#include "stream/voices/CInstFPMultiVoices.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "tools/vst3host/RenderSession.h"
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

TEST(HostVoicesHost, SwappedVoicesIgnoreTheHostsNotesWhileTheProductRenders)
{
    TempFolder folder;
    RenderSettings settings;
    settings.frames = 2048;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output =
        RenderBundle(folder, WriteHostVoicesBundle(folder), input, settings, AlternatingNotes(4, 400));
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[0], std::vector<float>(size_t(settings.frames), 0.0f));
    EXPECT_EQ(output.channels[1], input.channels[1]);
}

#endif

} // namespace
