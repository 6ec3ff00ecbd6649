// A product of the 32-bit deliverable holding a ZigBee coordinator and a light sensor,
// run by the test host with the fake ZigBee network beside the product under the
// library's file name: after loading, the coordinator starts the network with its
// settings, its ready output drives a host parameter, and the sensor finds its device
// and registers for its reports, all through the cross-thread drain of the plug-in's UI
// thread as the product's clock moves.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace {

#if defined(CORVANE_FAKE_ZBDEVICE)

using namespace host_test;
using ::testing::ElementsAre;

constexpr int kAfterLoad = 258, kCoordinator = 1037, kLightSensor = 1041;
constexpr const char* kAddress = "00137A0000054321";

std::string WriteNetworkBundle(const TempFolder& folder)
{
    StereoProduct product;
    AddPassingPanel(product);
    CInstCustom* root = product.root;
    CInst* loaded = product.Make(root, kAfterLoad, 5, 30);
    CInst* coordinator = product.Make(root, kCoordinator, 15, 30);
    CInst* light = product.Make(root, kLightSensor, 15, 40);
    root->AddLink(loaded, 0, coordinator, 0);
    root->AddLink(AddPresetText(product, "3", 32), 0, coordinator, 2);
    root->AddLink(AddPresetText(product, kAddress, 40), 0, light, 0);
    root->AddLink(loaded, 0, light, 1);
    AddFollowingParameter(product, coordinator, "Ready");
    root->ArrangeConnectors();
    const std::string bundle = WriteProductBundle(folder, "Network", *root, ProductSettings("Network", 0x5A424E31),
                                                  false, CORVANE_PLEXA3_TEST_LIBRARY);
    std::filesystem::create_symlink(CORVANE_FAKE_ZBDEVICE, std::filesystem::path(bundle) / "Contents" /
                                                               Vst3Module::MachineFolder() / "libzbdevice.so.1");
    return bundle;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(HostZigBee, TheCoordinatorStartsTheNetworkAndTheSensorFindsItsDeviceAfterLoading)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string bundle = WriteNetworkBundle(folder);
    const std::string script = (folder.Path() / "script.txt").string();
    WriteText(script, "advance 20\nprint-clipboard\nadvance 20\n");
    const std::string log = (folder.Path() / "zigbee.txt").string();
    const std::string command = "FAKE_ZB_NODES='" + std::string(kAddress) + "' FAKE_ZB_LOG='" + log + "' " +
                                HostCommand(folder, bundle, "--seconds 0.05 --editor-script '" + script + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    const std::string host = ReadText(folder.Path() / "host.txt");
    EXPECT_THAT(host, ::testing::HasSubstr("perform edit 32768 1.0")) << host;
    EXPECT_THAT(Lines(ReadText(log)),
                ElementsAre("zb_dev_initialize 0 0 3 0", "zb_clear_node", std::string("zb_get_node_by_ieee ") + kAddress,
                            std::string("zb_node_get_count ") + kAddress,
                            std::string("zb_node_get_endpoint_by_index ") + kAddress + " 0",
                            std::string("zb_endpoint_add_callback ") + kAddress,
                            std::string("zb_endpoint_del_callback ") + kAddress));
}

#endif

} // namespace
