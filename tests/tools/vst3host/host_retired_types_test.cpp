// Old products whose schematics still hold retired component types: the real deliverable
// loads them, each retired record built from its stand-in module, and renders with them.
#include "HostTestSupport.h"

#include "ProductBundle.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CLink.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/RetiredRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

// A stereo pass-through product holding one record of each retired id, unlinked.
std::vector<BYTE> RetiredStream(const std::vector<int>& retiredIds)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    const RetiredStandIns standIns = AddRetiredStandIns(product.synth, *root, retiredIds);
    root->ArrangeConnectors();
    std::vector<BYTE> stream =
        WithRetiredRecords(Vst3StreamBytes(*root, ProductSettings("Retired", 0x52455431)), standIns);
    EXPECT_FALSE(stream.empty());
    return stream;
}

TEST(HostRetiredTypes, AProductHoldingEveryRetiredRecordLoadsAndRendersTwoSeconds)
{
    TempFolder folder;
    const std::vector<int> ids(kRetiredTypeIds.begin(), kRetiredTypeIds.end());
    const std::string bundle = WriteStreamBundle(folder, "Retired", RetiredStream(ids));
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.frames = 2 * 44100;
    WavAudio input{44100, {std::vector<float>(size_t(settings.frames)), std::vector<float>(size_t(settings.frames))}};
    for (size_t i = 0; i < input.channels[0].size(); ++i) {
        input.channels[0][i] = 0.5f * float(std::sin(double(i) * 0.01));
        input.channels[1][i] = 0.25f * float(std::cos(double(i) * 0.02));
    }
    const WavAudio audio = RenderBundle(folder, bundle, input, settings);
    ASSERT_EQ(audio.channels.size(), 2u);
    EXPECT_EQ(audio.channels[0], input.channels[0]);
    EXPECT_EQ(audio.channels[1], input.channels[1]);
}

constexpr int kBiquad = 40;
constexpr int kBiquadCoefs = 41;
constexpr int kRetiredBiquad = 47;

// The example synth with a filter between its voice code and the voices' sum: a biquad
// (type 40) fed by a coefficient component, or the retired 47 in its place. The retired
// one is written as its stand-in module (which saves as a plain module), whose record the
// retired record then replaces.
std::vector<BYTE> FilteredSynthStream(const TempFolder& folder, int filterType)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    CInstCustom* module = example.module;
    CInst* sum = nullptr;
    for (CInst* component : module->GetContents().GetComponents())
        if (component->GetTypeId() == CInstStreamPolyToMono::kTypeId)
            sum = component;
    CConnectorIn* sumInput = sum ? sum->GetInputConnector(0) : nullptr;
    CLink* voiceToSum = sumInput && sumInput->GetLinkCount() == 1 ? sumInput->GetLink(0) : nullptr;
    EXPECT_TRUE(voiceToSum);
    if (!voiceToSum)
        return {};
    CInst* voice = voiceToSum->GetStart()->GetOwner();
    Disconnect(voiceToSum);
    CInst* filter = CreateInExample(example, filterType, 20, 30);
    CInst* coefs = CreateInExample(example, kBiquadCoefs, 14, 30);
    EXPECT_TRUE(filter && coefs);
    module->AddLink(voice, 1, filter, 0);
    for (int k = 0; k < 5; ++k)
        module->AddLink(coefs, k, filter, k + 1);
    // Cutoff and Q from the notes' velocity.
    for (CInst* component : module->GetContents().GetComponents())
        if (component->GetTypeId() == CInstVoicesToPoly::kTypeId)
            for (int k = 0; k < 2; ++k)
                module->AddLink(component, kVoiceVelocityOutput, coefs, k);
    module->AddLink(filter, 0, sum, 0);
    module->ArrangeConnectors();
    const std::vector<BYTE> stream = Vst3StreamBytes(*module, example.settings);
    if (filterType == kBiquad)
        return stream;
    return Spliced(stream, SaveToBytes(*filter), RetiredRecord(kRetiredBiquad, "", 20, 30, {}));
}

TEST(HostRetiredTypes, VoicesThroughRetired47RenderWhatTheyRenderThrough40)
{
    TempFolder folder;
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.frames = 8192;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const std::vector<BYTE> direct = FilteredSynthStream(folder, kBiquad);
    const std::vector<BYTE> retired = FilteredSynthStream(folder, kRetiredBiquad);
    ASSERT_FALSE(direct.empty());
    ASSERT_FALSE(retired.empty());
    const WavAudio throughDirect =
        RenderBundle(folder, WriteStreamBundle(folder, "Direct", direct), input, settings, AlternatingNotes(6, 1200));
    const WavAudio throughRetired =
        RenderBundle(folder, WriteStreamBundle(folder, "Retired47", retired), input, settings, AlternatingNotes(6, 1200));
    ASSERT_EQ(throughDirect.channels.size(), 2u);
    EXPECT_NE(throughDirect.channels[0], std::vector<float>(size_t(settings.frames), 0.0f)) << "the voices sound";
    for (float sample : throughDirect.channels[0])
        ASSERT_TRUE(std::isfinite(sample));
    EXPECT_EQ(throughRetired.channels, throughDirect.channels);
}

#endif

} // namespace
