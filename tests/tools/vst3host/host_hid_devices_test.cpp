// Products of the real deliverable holding a USB HID device component (the I/O board, the
// alarm box), run by the test host against a simulated device: the fake HID library
// stands beside the product's library under the system library's name, so the product
// binds it as it would the real one. Once loaded the product connects its device, and the
// device's connected output sets a parameter the host reads; without a device plugged in
// the parameter stays at 0.
#include "HostTestSupport.h"

#include "tests/components/hardware/AlarmBoxSimulator.h"
#include "tests/components/hardware/TessboardSimulator.h"
#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "ProductBundle.h"

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FAKE_HIDAPI)

using namespace host_test;
using ::testing::HasSubstr;

constexpr int kAfterLoad = 258, kBoard = 1074, kAlarmBox = 604;

// after load -> device (connect) -> connected -> preset float "Connected".
std::string WriteDeviceBundle(const TempFolder& folder, int deviceType)
{
    return WriteDeviceProduct(folder, "Device", 0x3456789d, CORVANE_FAKE_HIDAPI, "libhidapi-hidraw.so.0",
                              [&](StereoProduct& product) {
                                  CInst* loaded = product.Make(product.root, kAfterLoad, 10, 30);
                                  CInst* device = product.Make(product.root, deviceType, 20, 30);
                                  product.root->AddLink(loaded, 0, device, 0);
                                  return device;
                              });
}

// A simulated device plugged in at the path for as long as it lives.
using PlugDevice = std::function<std::shared_ptr<void>(const char* path)>;

TEST(HostHidDevices, TheProductsDeviceConnectsToTheSimulatorAndTheHostSeesItAsAParameter)
{
    struct Device {
        const char* name;
        int type;
        PlugDevice plug;
    };
    const Device devices[] = {
        {"board", kBoard,
         [](const char* path) {
             auto simulator = std::make_shared<TessboardSimulator>(path);
             simulator->Plug();
             return std::shared_ptr<void>(simulator);
         }},
        {"alarm box", kAlarmBox,
         [](const char* path) {
             auto simulator = std::make_shared<AlarmBoxSimulator>(path);
             simulator->Plug();
             return std::shared_ptr<void>(simulator);
         }},
    };
    for (const Device& device : devices)
        for (const bool plugged : {true, false}) {
            SCOPED_TRACE(std::string(device.name) + (plugged ? " plugged" : " absent"));
            fake_hid_reset();
            const std::shared_ptr<void> simulator = plugged ? device.plug("/dev/hidraw7") : nullptr;
            TempFolder folder;
            const std::string bundle = WriteDeviceBundle(folder, device.type);
            std::ostringstream out;
            RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
            EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Connected\""));
            EXPECT_THAT(out.str(), HasSubstr(plugged ? "value of parameter 32768: 1\n" : "value of parameter 32768: 0\n"));
            EXPECT_EQ(fake_hid_open_handles("/dev/hidraw7"), 0); // closed when the product went
        }
    fake_hid_reset();
}

#endif

} // namespace
