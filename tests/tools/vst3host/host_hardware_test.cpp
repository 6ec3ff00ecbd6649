// A product of the real deliverable holding a serial port component, loaded and rendered
// by the test host on a machine without serial devices or vendor libraries: it loads,
// passes its audio through and unloads, its port left closed.
#include "HostTestSupport.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

std::string WriteSerialBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    EXPECT_NE(product.Make(root, 586, 20, 20), nullptr);
    root->ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Serial";
    settings.vendor = "Plexa Vendor";
    settings.version = 1;
    settings.classId.Data1 = 0x3456789c;
    return WriteProductBundle(folder, "Serial", *root, settings);
}

TEST(HostHardware, AProductWithASerialPortComponentLoadsAndPassesItsAudio)
{
    TempFolder folder;
    Vst3Module module(WriteSerialBundle(folder));
    Vst3Instance instance(module, module.AudioModuleClass());
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = 256;
    settings.frames = 1024;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const std::string path = folder / "out.wav";
    {
        RenderSession session(instance, settings);
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        session.Render({}, &input, writer);
        writer.Close();
    }
    const WavAudio output = ReadWav(path);
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[0], input.channels[0]);
    EXPECT_EQ(output.channels[1], input.channels[1]);
}

#endif

} // namespace
