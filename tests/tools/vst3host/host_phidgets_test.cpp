// A product of the real deliverable holding a Phidgets interface kit that opens once the
// product has loaded, run by the test host. With the fake Phidgets library beside the
// product's library under the vendor library's name, the product makes its handle, opens
// the first device and deletes the handle when it goes; without it the product still
// loads and runs, and no call is made.
#include "HostTestSupport.h"

#include "tests/components/hardware/FakePhidget21.h"
#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "ProductBundle.h"

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FAKE_PHIDGET21)

using namespace host_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kAfterLoad = 258, kInterfaceKit = 566;

std::string WriteKitBundle(const TempFolder& folder, bool withLibrary)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* loaded = product.Make(root, kAfterLoad, 10, 30);
    CInst* kit = product.Make(root, kInterfaceKit, 20, 30);
    root->AddLink(loaded, 0, kit, 0);
    const std::string bundle = WriteNamedBundle(folder, "Kit", 0x3456789e, *root);
    if (withLibrary) // where the product looks first for the vendor's library
        fs::create_symlink(CORVANE_FAKE_PHIDGET21,
                           fs::path(bundle) / "Contents" / Vst3Module::MachineFolder() / "libphidget21.so.0");
    return bundle;
}

// The fake's calls of the product, handles left out.
std::vector<std::string> ProductCalls()
{
    std::vector<std::string> calls;
    for (const std::string& call : fake_phidget::Log())
        calls.push_back(std::regex_replace(call, std::regex("#[0-9]+(, )?"), ""));
    return calls;
}

TEST(HostPhidgets, TheProductsInterfaceKitOpensThroughTheLibraryBesideItAndDeletesItsHandle)
{
    for (bool withLibrary : {true, false}) {
        SCOPED_TRACE(withLibrary);
        fake_phidget::Reset();
        TempFolder folder;
        const std::string bundle = WriteKitBundle(folder, withLibrary);
        std::ostringstream out;
        RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01"}), out);
        EXPECT_THAT(out.str(), HasSubstr("wrote 480 frames"));
        if (!withLibrary) {
            EXPECT_TRUE(fake_phidget::Log().empty());
            continue;
        }
        EXPECT_THAT(ProductCalls(),
                    ElementsAre("CPhidgetInterfaceKit_create()", "CPhidgetInterfaceKit_set_OnSensorChange_Handler(handler, &)",
                                "CPhidgetInterfaceKit_set_OnInputChange_Handler(handler, &)",
                                "CPhidget_set_OnAttach_Handler(handler, &)", "CPhidget_set_OnDetach_Handler(handler, &)",
                                "CPhidget_close()", "CPhidget_open(-1)", "CPhidget_close()", "CPhidget_delete()"));
    }
}

#endif

} // namespace
