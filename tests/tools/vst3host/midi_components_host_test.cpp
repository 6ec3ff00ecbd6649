// The MIDI components in a product of the real deliverable, seen by the test host: a
// product that holds every one of them (with the host's MIDI feeding the chain of
// filters) loads, takes the host's notes and renders its audio path unchanged, on a
// machine without MIDI ports.
#include "ProductBundle.h"

#include "devices/host/CInstMidiVstInput.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

std::string WriteMidiComponentsBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* hostMidi = product.Make(root, CInstMidiVstInput::kTypeId, 5, 20);
    int x = 10;
    CInst* previous = hostMidi;
    // The MIDI filters and values in a chain from the host's MIDI.
    for (int typeId : {367, 212, 516, 518, 517, 166, 234, 228, 235, 239, 339, 505}) {
        CInst* component = product.Make(root, typeId, x, 20);
        EXPECT_NE(component, nullptr) << typeId;
        root->AddLink(previous, 0, component, 0);
        if (typeId == 367 || typeId == 212 || typeId == 518 || typeId == 517)
            previous = component; // the ones with a MIDI output pass it on
        x += 4;
    }
    // The builders, the ports and the selections, unlinked.
    for (int typeId : {199, 263, 506, 512, 513, 514, 515, 144, 330})
        EXPECT_NE(product.Make(root, typeId, x += 4, 30), nullptr) << typeId;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    return WriteNamedBundle(folder, "MidiComponents", 0x2345679b, *root);
}

TEST(MidiComponentsHost, AProductWithTheMidiComponentsTakesNotesAndPassesItsAudio)
{
    TempFolder folder;
    RenderSettings settings;
    settings.frames = 2048;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output =
        RenderBundle(folder, WriteMidiComponentsBundle(folder), input, settings, AlternatingNotes(8, 200));
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[0], input.channels[0]);
    EXPECT_EQ(output.channels[1], input.channels[1]);
}

#endif

} // namespace
