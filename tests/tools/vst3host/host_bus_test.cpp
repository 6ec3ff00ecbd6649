// Buses in a product of the real deliverable, rendered by the test host: the left input
// travels as bus member "a" into a module's Bus input and out of a bus end inside it; the
// end's member "b", which the group lacks or holds without a source, renders silence on
// the right.
#include "ProductBundle.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr int kBusGroup = 134;
constexpr int kBusEnd = 200;
constexpr int kBusModuleInput = 135;
constexpr int kModuleOutput = 139;
constexpr int kPresetString = 536;
constexpr int kFrames = 1200;

// The bus component's names from a stored string; it makes its connectors at once.
void Name(StereoProduct& product, CInstCustom* module, CInst* bus, const char* names)
{
    auto* text = static_cast<CInstPresetString*>(product.Make(module, kPresetString, 2, 20));
    text->AdoptValues({names, {names}});
    Connect(module, text, 0, bus, 0);
    bus->L2R_TriggerId(bus->NextTriggerId(), 0);
}

// L in -> group "a" (and the group's other names) -> module (Bus input -> end "a,b" ->
// two outputs) -> L out, R out.
std::string WriteBusBundle(const TempFolder& folder, const char* groupNames)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* group = product.Make(root, kBusGroup, 10, 1);
    Name(product, root, group, groupNames);
    Connect(root, product.in[0], 0, group, 1);
    auto* module = static_cast<CInstCustom*>(product.Make(root, 1, 20, 1));
    CInst* busIn = product.Make(module, kBusModuleInput, 1, 1);
    CInst* end = product.Make(module, kBusEnd, 10, 1);
    Connect(root, group, 0, module, 0);
    Name(product, module, end, "a,b");
    EXPECT_EQ(end->GetOutputCount(), 2);
    Connect(module, busIn, 0, end, 1);
    for (int c = 0; c < 2; ++c) {
        CInst* moduleOut = product.Make(module, kModuleOutput, 30, 1 + 4 * c);
        Connect(module, end, c, moduleOut, 0);
    }
    module->ArrangeConnectors();
    for (int c = 0; c < 2; ++c)
        Connect(root, module, c, product.out[c], 0);
    return WriteNamedBundle(folder, "Buses", 0x3456789c, *root);
}

TEST(HostBus, AMemberThroughAModulesBusInputRendersExactlyAndOneWithoutSourceSilence)
{
    for (const char* groupNames : {"a", "a,b"}) {
        SCOPED_TRACE(groupNames);
        TempFolder folder;
        RenderSettings settings;
        settings.frames = kFrames;
        const WavAudio input = TestInput(settings.sampleRate, size_t(kFrames));
        const WavAudio output = RenderBundle(folder, WriteBusBundle(folder, groupNames), input, settings);
        ASSERT_EQ(output.channels.size(), 2u);
        ASSERT_EQ(output.channels[0].size(), size_t(kFrames));
        for (size_t i = 0; i < size_t(kFrames); ++i) {
            ASSERT_EQ(output.channels[0][i], input.channels[0][i]) << i;
            ASSERT_EQ(output.channels[1][i], 0.0f) << i;
        }
    }
}

#endif

} // namespace
