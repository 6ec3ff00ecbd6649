// DSP code in a product of the real deliverable, rendered by the test host: an exported
// product holds its code components' compiled images and no texts, and a feed-forward
// chain from a host input to a host output still runs four consecutive samples a pass,
// to the same bits as the schematic rendered from its texts.
#include "ProductBundle.h"

#include "engine/protocol/CMultiLineStateData.h"
#include "shell/plugin/PluginTestHook.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/FourSampleChains.h"
#include "toolbox/export/ProductExport.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

#if defined(CORVANE_PLEXA3_TEST_LIBRARY) && defined(__x86_64__)

using namespace host_test;
using namespace vst3;

constexpr int kFrames = 1203; // whole blocks and a remainder that is not a group of four

// L: the host input through three components of one step each; R: through one component
// of 100 steps written as statements. Every text is feed-forward.
class ChainProduct {
public:
    ChainProduct()
    {
        CInst* left = product.in[0];
        for (int n = 0; n < 3; ++n)
            left = Step(left, n == 0 ? 0 : 1, four_sample_chains::kStep, 10 + 4 * n, 1);
        product.root->AddLink(left, 1, product.out[0], 0);
        CInst* right = Step(product.in[1], 0, four_sample_chains::BenchTexts()[0].c_str(), 10, 5);
        product.root->AddLink(right, 1, product.out[1], 0);
    }

    // The bundle of the test build; `exported`: written as the export writes it, the
    // code components' texts left out.
    std::string Write(const TempFolder& folder, const std::string& name, uint32_t classId, bool exported)
    {
        std::optional<ExportingScope> exporting;
        if (exported)
            exporting.emplace(&product.synth);
        product.root->ArrangeConnectors();
        m_stream = Vst3StreamBytes(*product.root, ProductSettings(name, classId));
        return WriteProductBundle(folder, name, *product.root, ProductSettings(name, classId), false,
                                  CORVANE_PLEXA3_TEST_LIBRARY);
    }
    // Whether the last stream written holds the statements' text.
    bool StreamHoldsText() const
    {
        const std::string text = "x = x * 0.999 + 0.0001;";
        return std::search(m_stream.begin(), m_stream.end(), text.begin(), text.end()) != m_stream.end();
    }

    StereoProduct product;

private:
    // A code component fed from output `output` of `from` (a code component's output 0
    // is its text, 1 its stream).
    CInst* Step(CInst* from, int output, const char* text, int x, int y)
    {
        auto* code = static_cast<CInstStreamCode*>(product.Make(product.root, CInstStreamCode::kDspTypeId, x, y));
        CMultiLineStateData state;
        state.text = text;
        code->ApplyEditState(state);
        EXPECT_FALSE(code->IsErrorMarked()) << text;
        product.root->AddLink(from, int16_t(output), code, 0);
        return code;
    }

    std::vector<BYTE> m_stream;
};

// The test build's answer for the instance: whether it runs four samples a pass.
int FourSamplePasses(Vst3Module& module, Vst3Instance& instance)
{
    void* library = dlopen(module.Library().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return -1;
    auto* ask = reinterpret_cast<CorvaneTestFourSamplePassesFunction*>(dlsym(library, "CorvaneTestFourSamplePasses"));
    const int answer = ask ? ask(instance.Component()) : -1;
    dlclose(library);
    return answer;
}

struct Rendered {
    RenderedBundle audio;
    int fourSamplePasses = -1;
};

Rendered Render(const TempFolder& folder, const std::string& bundle)
{
    Rendered rendered;
    rendered.audio = RenderBundle(folder, bundle, kFrames, [&](Vst3Module& module, Vst3Instance& instance) {
        rendered.fourSamplePasses = FourSamplePasses(module, instance);
    });
    return rendered;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(DspCodeProductHost, AnExportedFeedForwardChainRunsFourSamplesAPassToTheTextsBits)
{
    TempFolder folder;
    ChainProduct chain;
    const std::string fromTexts = chain.Write(folder, "ChainTexts", 0x3456e5b1, false);
    ASSERT_TRUE(chain.StreamHoldsText());
    const std::string exported = chain.Write(folder, "ChainExported", 0x3456e5b2, true);
    ASSERT_FALSE(chain.StreamHoldsText()) << "an export stores the images alone";

    const Rendered texts = Render(folder, fromTexts);
    const Rendered images = Render(folder, exported);
    EXPECT_EQ(texts.fourSamplePasses, 1);
    EXPECT_EQ(images.fourSamplePasses, 1) << "the stored images run four samples a pass";
    ASSERT_EQ(images.audio.output.channels.size(), 2u);
    ASSERT_EQ(texts.audio.output.channels.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        ASSERT_EQ(images.audio.output.channels[c].size(), size_t(kFrames));
        EXPECT_TRUE(SameBits(images.audio.output.channels[c], texts.audio.output.channels[c]));
        EXPECT_FALSE(SameBits(images.audio.output.channels[c], images.audio.input.channels[c])) << "the steps ran";
    }
    // The steps' own arithmetic, one sample at a time: x * 0.999 + 0.0001 three times on
    // the left.
    for (int i = 0; i < kFrames; ++i) {
        float x = images.audio.input.channels[0][size_t(i)];
        for (int n = 0; n < 3; ++n)
            x = x * 0.999f + 0.0001f;
        ASSERT_EQ(std::memcmp(&x, &images.audio.output.channels[0][size_t(i)], sizeof x), 0) << "frame " << i;
    }
}

#endif

} // namespace
