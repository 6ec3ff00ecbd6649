// The full-screen and focus-mode components in a product of the real deliverable: fired by
// an after-load component and linked at load, they change nothing the host hears and
// raise no error (a plug-in has no application window to ask).
#include "ProductBundle.h"


#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr int kAfterLoad = 258, kFullScreen = 485, kFocusMode = 1067;

TEST(ApplicationWindowRequestsHost, TriggeredInAPlugInTheyChangeNothing)
{
    TempFolder folder;
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* afterLoad = product.Make(root, kAfterLoad, 10, 20);
    for (int typeId : {kFullScreen, kFocusMode}) {
        CInst* request = product.Make(root, typeId, 20, typeId == kFullScreen ? 20 : 24);
        ASSERT_NE(request, nullptr);
        Connect(root, afterLoad, 0, request, 0);
    }
    for (int c = 0; c < 2; ++c)
        Connect(root, product.in[c], 0, product.out[c], 0);
    const std::string bundle = WriteNamedBundle(folder, "Requests", 0x234567a1, *root);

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
