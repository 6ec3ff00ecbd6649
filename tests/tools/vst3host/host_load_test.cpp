// A product of the real deliverable whose audio runs over a wireless link: the product's
// load relinks its wireless outputs as the editor's does, so the link carries sound.
#include "ProductBundle.h"

#include "catalogue/types/ConnectorType.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// Left: host input -> wireless output "Carry" ... into the module below, wireless input
// "Carry" -> that module's output -> host output. Right: host input straight to host
// output.
std::string WriteWirelessBundle(const TempFolder& folder)
{
    PrepareExampleEngine();
    CSynth synth;
    const auto make = [&](CInstCustom* module, int typeId, int x, int y) {
        CInst* component = CreateInstByTypeId(uint32_t(typeId), &synth, module, x, y);
        module->GetContents().AddComponent(component);
        return component;
    };
    auto* root = static_cast<CInstCustom*>(make(synth.GetTopModule(), 1, 10, 10));
    CInst* inputs[2];
    CInst* outputs[2];
    for (int c = 0; c < 2; ++c) {
        inputs[c] = make(root, 75, 1, 1 + 2 * c);
        outputs[c] = make(root, 9, 40, 1 + 2 * c);
        inputs[c]->SetName(c ? "R" : "L");
        outputs[c]->SetName(c ? "R" : "L");
    }
    CInst* sender = make(root, 401, 10, 1);
    sender->SetInputType(0, ctMono);
    sender->SetName("Carry");
    auto* inner = static_cast<CInstCustom*>(make(root, 1, 20, 1));
    inner->SetName("Inner");
    CInst* receiver = make(inner, 402, 2, 2);
    receiver->SetOutputType(0, ctMono);
    receiver->SetName("Carry");
    CInst* innerOut = make(inner, 139, 10, 2);
    inner->AddLink(receiver, 0, innerOut, 0);
    inner->ArrangeConnectors();
    root->AddLink(inputs[0], 0, sender, 0);
    root->AddLink(inner, 0, outputs[0], 0);
    root->AddLink(inputs[1], 0, outputs[1], 0);
    root->ArrangeConnectors();
    // As the editor links them while the schematic is drawn; the product keeps the link
    // as the stored path to its target.
    synth.RelinkWirelessOutputs();
    return WriteProductBundle(folder, "Wireless", *root, ProductSettings("Wireless", 0x1234567A));
}

// Renders the bundle's product over a test input; both channels must come out as they went in.
void ExpectStereoPassThrough(const std::string& bundle, const char* leftFault)
{
    Vst3Module module(bundle);
    Vst3Instance instance(module, module.AudioModuleClass());
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = 256;
    settings.frames = 2048;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const std::string path = fs::path(bundle).parent_path() / "out.wav";
    {
        RenderSession session(instance, settings);
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        session.Render({}, &input, writer);
        writer.Close();
    }
    const WavAudio output = ReadWav(path);
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[1], input.channels[1]);
    EXPECT_EQ(output.channels[0], input.channels[0]) << leftFault;
}

TEST(HostLoad, AProductsWirelessLinkCarriesItsAudio)
{
    TempFolder folder;
    ExpectStereoPassThrough(WriteWirelessBundle(folder), "the wireless link carries nothing");
}

// A serial port component in a product, on a machine without serial devices or vendor
// libraries: the product loads, passes its audio through and unloads, its port closed.
std::string WriteSerialBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    EXPECT_NE(product.Make(root, 586, 20, 20), nullptr);
    return WriteNamedBundle(folder, "Serial", 0x3456789c, *root);
}

TEST(HostLoad, AProductWithASerialPortComponentLoadsAndPassesItsAudio)
{
    TempFolder folder;
    ExpectStereoPassThrough(WriteSerialBundle(folder), "");
}

// Device components on a machine without their devices: an after-load component
// triggers their connect inputs as the product loads (the U3 components find no UD
// driver, the DMX output no adapter, the energy monitor no libraries, the camera no
// camera library); each stays disconnected and the audio passes.
std::string WriteDevicesBundle(const TempFolder& folder)
{
    struct Device {
        int typeId;
        int connectInput;
    };
    constexpr Device kDevices[] = {{1013, 0}, {1014, 0}, {1064, 1}, {1032, 0}, {1024, 1}};
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* afterLoad = product.Make(root, 258, 10, 20);
    int16_t x = 20;
    for (const Device& device : kDevices) {
        CInst* component = product.Make(root, device.typeId, x, 20);
        EXPECT_NE(component, nullptr) << device.typeId;
        if (component)
            Connect(root, afterLoad, 0, component, device.connectInput);
        x = int16_t(x + 20);
    }
    return WriteNamedBundle(folder, "Devices", 0x3456789d, *root);
}

TEST(HostLoad, AProductConnectingDevicesThatAreAbsentPassesItsAudio)
{
    TempFolder folder;
    ExpectStereoPassThrough(WriteDevicesBundle(folder), "");
}

#endif

} // namespace
