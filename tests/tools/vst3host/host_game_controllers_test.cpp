// Products of the real deliverable holding a game pad or a Wii remote, run by the test
// host: once loaded the product connects its controller, and the controller's connected
// output sets a parameter the host reads. The pad is a virtual one of the SDL the product
// loads (one library in the process); the remote a simulated one of the fake remote
// library placed beside the product under the real library's name. Without a controller
// the parameter stays at 0, as it does for the telemetry, which finds no simulator here.
#include "HostTestSupport.h"

#include "tests/components/hardware/wii/FakeXwiimote.h"
#include "tools/vst3host/HostProgram.h"

#include <SDL2/SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ProductBundle.h"

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FAKE_XWIIMOTE)

using namespace host_test;
using ::testing::HasSubstr;

constexpr int kAfterLoad = 258, kNot = 256, kPad = 1093, kWiimote = 583, kRacing = 1090;

// after load -> (pad, telemetry: not ->) controller -> connected -> preset float "Connected".
std::string WriteControllerBundle(const TempFolder& folder, int controllerType)
{
    return WriteDeviceProduct(folder, "Controller", 0x3456789e, CORVANE_FAKE_XWIIMOTE, "libxwiimote.so.2",
                              [&](StereoProduct& product) {
                                  CInstCustom* root = product.root;
                                  CInst* loaded = product.Make(root, kAfterLoad, 10, 30);
                                  CInst* controller = product.Make(root, controllerType, 30, 30);
                                  if (controllerType == kWiimote) {
                                      root->AddLink(loaded, 0, controller, 0);
                                      return controller;
                                  }
                                  // The pad and the telemetry start on a trigger that carries
                                  // true; an unlinked not gives it.
                                  CInst* truth = product.Make(root, kNot, 20, 30);
                                  root->AddLink(loaded, 0, truth, 0);
                                  root->AddLink(truth, 0, controller, controllerType == kPad ? 1 : 0);
                                  return controller;
                              });
}

// A virtual game pad attached to the process's SDL while it lives.
class PluggedPad {
public:
    PluggedPad()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Host pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~PluggedPad()
    {
        if (m_index >= 0)
            SDL_JoystickDetachVirtual(m_index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }
    bool Valid() const { return m_index >= 0; }

private:
    int m_index = -1;
};

TEST(HostGameControllers, TheProductsControllerConnectsAndTheHostSeesItAsAParameter)
{
    for (const int type : {kPad, kWiimote})
        for (const bool plugged : {true, false}) {
            SCOPED_TRACE(std::string(type == kPad ? "pad" : "remote") + (plugged ? " plugged" : " absent"));
            fake_xwii_reset();
            std::unique_ptr<PluggedPad> pad;
            if (plugged && type == kPad) {
                pad = std::make_unique<PluggedPad>();
                ASSERT_TRUE(pad->Valid()) << SDL_GetError();
            }
            if (plugged && type == kWiimote)
                fake_xwii_add("/sys/host/wii0", XWII_IFACE_CORE | XWII_IFACE_ACCEL);
            TempFolder folder;
            const std::string bundle = WriteControllerBundle(folder, type);
            std::ostringstream out;
            RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
            EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Connected\""));
            EXPECT_THAT(out.str(), HasSubstr(plugged ? "value of parameter 32768: 1\n" : "value of parameter 32768: 0\n"));
            EXPECT_EQ(fake_xwii_open_handles("/sys/host/wii0"), 0); // closed when the product went
        }
    fake_xwii_reset();
}

TEST(HostGameControllers, TheTelemetryOfAProductFindsNoSimulatorAndNeverReceives)
{
    TempFolder folder;
    const std::string bundle = WriteControllerBundle(folder, kRacing);
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.05", "--set", "0=0"}), out);
    EXPECT_THAT(out.str(), HasSubstr("value of parameter 32768: 0\n"));
}

#endif

} // namespace
