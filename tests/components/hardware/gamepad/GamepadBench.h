#pragma once
// The game-controller components over SDL's virtual controllers: the catalogue rows of
// the three components, a probe wide enough for the pad's 21 outputs, and virtual
// joysticks and pads the tests plug in, move and unplug.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/gamepad/SdlApi.h"
#include "tests/components/hardware/ValueBench.h"

#include <SDL2/SDL.h>

#include <memory>

namespace gamepad_test {

constexpr int kJoystickType = 1091;
constexpr int kListType = 1092;
constexpr int kPadType = 1093;
constexpr int kWideProbeType = 946;
constexpr int kWideProbeInputs = 21;

// A controller SDL sees as attached until it is unplugged or destroyed. Pads have the
// game-controller layout (axes left X, Y, right X, Y, triggers; buttons in SDL's order);
// joysticks eight axes, four hats and 32 buttons.
class VirtualController {
public:
    enum class Kind { joystick, pad };

    VirtualController(Kind kind, const char* name)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.name = name;
        desc.userdata = this;
        if (kind == Kind::pad) {
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
                static_cast<VirtualController*>(self)->rumbles.push_back({low, high});
                return 0;
            };
        } else {
            desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
            desc.naxes = 8;
            desc.nhats = 4;
            desc.nbuttons = 32;
        }
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        m_instance = SDL_JoystickGetDeviceInstanceID(m_index);
        m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualController() { Unplug(); }

    bool Valid() const { return m_joystick != nullptr; }
    void Axis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void Hat(int hat, uint8_t value) { SDL_JoystickSetVirtualHat(m_joystick, hat, value); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0); }
    void Unplug()
    {
        if (!m_joystick)
            return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        // Device indices shift as controllers leave: find this one's now.
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == m_instance)
                SDL_JoystickDetachVirtual(index);
    }

    struct Rumble {
        Uint16 low, high;
        friend bool operator==(const Rumble&, const Rumble&) = default;
    };
    std::vector<Rumble> rumbles;

private:
    int m_index = -1;
    SDL_JoystickID m_instance = -1;
    SDL_Joystick* m_joystick = nullptr;
};

class GamepadBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        auto& catalogue = m_bench.Catalogue();
        std::vector<int> joystickOutputs = {ctBoolean, ctIntArray};
        joystickOutputs.resize(14, ctFloat);
        catalogue.Define(kJoystickType, ConnectorRows({ctString, ctBoolean}), ConnectorRows(joystickOutputs));
        catalogue.Define(kListType, {ctTrigger}, {ctStringArray, ctStringArray});
        std::vector<int> padOutputs(15, ctBoolean);
        padOutputs.resize(21, ctFloat);
        catalogue.Define(kPadType, ConnectorRows({ctInt, ctBoolean, ctFloat, ctFloat}), ConnectorRows(padOutputs));
        catalogue.Define(kWideProbeType, ConnectorRows(std::vector<int>(kWideProbeInputs, ctTrigger)), {});
        ResetVendorLibraryFiles(VendorFamily::xinput);
        ResetDriverProbeWarnings();
        ASSERT_NE(StartedSdl(), nullptr);
    }
    void TearDown() override
    {
        DestroyOwned();
        ResetVendorLibraryFiles(VendorFamily::xinput);
        ResetDriverProbeWarnings();
    }

    CProbeInst* WideProbe(CInst* component, int outputs)
    {
        auto* probe = m_bench.Make<CProbeInst>(kWideProbeType);
        for (int k = 0; k < outputs; ++k)
            Link(component, k, probe, k);
        return probe;
    }
    static std::unique_ptr<VirtualController> Plug(VirtualController::Kind kind, const char* name = "Virtual")
    {
        auto controller = std::make_unique<VirtualController>(kind, name);
        EXPECT_TRUE(controller->Valid()) << SDL_GetError();
        return controller;
    }

};

} // namespace gamepad_test
