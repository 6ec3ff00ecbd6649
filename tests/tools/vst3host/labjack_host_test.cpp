// The U3 components in a product of the real deliverable, on a machine without the UD
// driver: an after-load component triggers their connect inputs as the product loads; the
// driver check fails, both stay disconnected and the product plays through unchanged.
#include "ProductBundle.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr int kAfterLoad = 258, kLabJackHv = 1013, kLabJackLv = 1014;

TEST(LabJackHost, WithoutTheDriverAProductConnectsNothingAndPlaysOn)
{
    TempFolder folder;
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* afterLoad = product.Make(root, kAfterLoad, 10, 20);
    for (int typeId : {kLabJackHv, kLabJackLv}) {
        CInst* labJack = product.Make(root, typeId, typeId == kLabJackHv ? 20 : 40, 20);
        ASSERT_NE(labJack, nullptr);
        Connect(root, afterLoad, 0, labJack, 0);
    }
    for (int c = 0; c < 2; ++c)
        Connect(root, product.in[c], 0, product.out[c], 0);
    const std::string bundle = WriteNamedBundle(folder, "LabJacks", 0x234567b3, *root);

    RenderSettings settings;
    settings.frames = 1200;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output = RenderBundle(folder, bundle, input, settings);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(settings.frames));
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < size_t(settings.frames); ++i)
            ASSERT_EQ(output.channels[size_t(c)][i], input.channels[size_t(c)][i]) << c << " " << i;
}

#endif

} // namespace
