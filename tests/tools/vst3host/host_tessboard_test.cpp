// A product of the real deliverable holding an I/O board, run by the test host against a
// simulated board: the fake HID library stands beside the product's library under the
// system library's name, so the product binds it as it would the real one. Once loaded
// the product connects its board, and the board's connected output sets a parameter the
// host reads; without a board plugged in the parameter stays at 0.
#include "HostTestSupport.h"

#include "tests/components/hardware/TessboardSimulator.h"
#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "ProductBundle.h"

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FAKE_HIDAPI)

using namespace host_test;
using ::testing::HasSubstr;

constexpr int kAfterLoad = 258, kBoard = 1074, kManager = 190, kFloat = 189, kString = 536;

// after load -> board (connect) -> connected -> preset float "Connected".
std::string WriteBoardBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* loaded = product.Make(root, kAfterLoad, 10, 30);
    CInst* board = product.Make(root, kBoard, 20, 30);
    root->AddLink(loaded, 0, board, 0);
    CInst* manager = product.Make(root, kManager, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, kString, 20, 10));
    name->AdoptValues({"Connected", {"Connected"}});
    CInst* connected = product.Make(root, kFloat, 40, 20);
    root->AddLink(name, 0, connected, 2);
    root->AddLink(manager, 0, connected, 0);
    root->AddLink(board, 0, connected, 1);
    const std::string bundle = WriteNamedBundle(folder, "Board", 0x3456789d, *root);
    // Where the product looks first for the system's HID library.
    const fs::path beside = fs::path(bundle) / "Contents" / Vst3Module::MachineFolder() / "libhidapi-hidraw.so.0";
    fs::create_symlink(CORVANE_FAKE_HIDAPI, beside);
    return bundle;
}

TEST(HostTessboard, TheProductsBoardConnectsToTheSimulatorAndTheHostSeesItAsAParameter)
{
    struct Case {
        bool plugged;
        const char* value;
    };
    for (const Case& c : {Case{true, "value of parameter 32768: 1\n"}, Case{false, "value of parameter 32768: 0\n"}}) {
        SCOPED_TRACE(c.plugged);
        fake_hid_reset();
        std::unique_ptr<TessboardSimulator> simulator;
        if (c.plugged) {
            simulator = std::make_unique<TessboardSimulator>("/dev/hidraw7");
            simulator->Plug();
        }
        TempFolder folder;
        const std::string bundle = WriteBoardBundle(folder);
        std::ostringstream out;
        RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
        EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Connected\""));
        EXPECT_THAT(out.str(), HasSubstr(c.value));
        EXPECT_EQ(fake_hid_open_handles("/dev/hidraw7"), 0); // closed when the product went
    }
    fake_hid_reset();
}

#endif

} // namespace
