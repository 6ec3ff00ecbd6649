// The audio device end points in a product of the real deliverable, seen by the test
// host: a plug-in never opens a device, so a product holding the ASIO end points and the
// host-fed input (which the plug-in loads as the ASIO input) loads and passes its audio
// unchanged, on a machine without audio devices; and so does one holding the selection
// components beside the end points they list and select.
#include "ProductBundle.h"

#include "components/shared/selector/CInstOptionSelector.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "devices/host/CInstStreamFruityIn.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// The bundle's product renders its input unchanged.
void ExpectAudioPassesThrough(const TempFolder& folder, const std::string& bundle)
{
    RenderSettings settings;
    settings.frames = 2048;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output = RenderBundle(folder, bundle, input, settings, {});
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[0], input.channels[0]);
    EXPECT_EQ(output.channels[1], input.channels[1]);
}

// A product holding the device end points (with each device row stored as selected when
// selected is set): it loads, the plug-in's device paths refuse to open the stored
// selections, and its audio passes unchanged.
void ExpectDeviceProductPassesItsAudio(const char* name, int32_t id, bool selected)
{
    TempFolder folder;
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int typeId : {CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId, CInstStreamDirectSoundIn::kTypeId,
                       CInstStreamDirectSoundOut::kTypeId, CInstStreamFruityIn::kTypeId}) {
        CInst* endPoint = product.Make(root, typeId, 20, 20);
        ASSERT_NE(endPoint, nullptr) << typeId;
        if (auto* selector = dynamic_cast<CInstOptionSelector*>(endPoint); selector && selected)
            selector->SetOptionSelected(0);
    }
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    const std::string bundle = WriteNamedBundle(folder, name, id, *root);

    ExpectAudioPassesThrough(folder, bundle);
}

TEST(AudioDeviceEndPointsHost, AProductWithTheSelectionComponentsLoadsAndPassesItsAudio)
{
    TempFolder folder;
    StereoProduct product;
    CInstCustom* root = product.root;
    const int types[] = {CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId, CInstStreamDirectSoundIn::kTypeId,
                         CInstStreamDirectSoundOut::kTypeId, 545, 546, 1162, 1061, 1062, 1004, 501};
    int y = 10;
    for (int typeId : types) {
        ASSERT_NE(product.Make(root, typeId, 20, int16_t(y)), nullptr) << typeId;
        y += 12;
    }
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    const std::string bundle = WriteNamedBundle(folder, "AudioSelection", 0x234567a1, *root);

    ExpectAudioPassesThrough(folder, bundle);
}

TEST(AudioDeviceEndPointsHost, AProductWithTheDeviceEndPointsLoadsAndPassesItsAudio)
{
    ExpectDeviceProductPassesItsAudio("AudioDevices", 0x2345679d, false);
}

TEST(AudioDeviceEndPointsHost, StoredDeviceSelectionsLeaveThePluginsAudioAsItIs)
{
    ExpectDeviceProductPassesItsAudio("AudioDevicesSelected", 0x2345679e, true);
}

#endif

} // namespace
