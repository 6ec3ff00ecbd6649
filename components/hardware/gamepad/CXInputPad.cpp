/*
 * Opens the index-th game pad through SDL and translates each poll into a PadState. Open keeps the
 * pad only if a first Poll succeeds, so State() holds a reading of this pad once Open has returned
 * true. Poll builds the new state aside and stores it at the end, so a failed poll leaves the
 * previous one in place. Open and the destructor both go through Close, which stops running motors
 * before it gives up the handle.
 */
#include "components/hardware/gamepad/CXInputPad.h"

#include "components/hardware/gamepad/GamepadValues.h"
#include "components/hardware/gamepad/SdlApi.h"

namespace {

// Pairs an SDL button with its bit in PadState::buttons; A and Start held together give 0x1000 |
// 0x0010 = 0x1010.
struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
};

constexpr ButtonBit kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
    {SDL_CONTROLLER_BUTTON_START, 0x0010},      {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
    {SDL_CONTROLLER_BUTTON_A, 0x1000},          {SDL_CONTROLLER_BUTTON_B, 0x2000},
    {SDL_CONTROLLER_BUTTON_X, 0x4000},          {SDL_CONTROLLER_BUTTON_Y, 0x8000},
};

// SDL stops a rumble after its duration unless the duration is 0: the speeds hold until
// the next change, as the pad's motors do.
constexpr Uint32 kUntilChanged = 0;

// The SDL device index of the index-th attached game pad, or -1.
int DeviceOfPad(const SdlApi& api, int index)
{
    // Lets SDL take in pads plugged in or removed since the last update before they are counted.
    api.joystickUpdate();
    const int count = api.numJoysticks();
    // The index counts down on game pads only. With a plain joystick as device 0 and pads as 1 and
    // 2, index 1 passes over device 0, drops to 0 at device 1 and matches at device 2.
    for (int device = 0; device < count; ++device)
        if (api.isGameController(device) && index-- == 0)
            return device;
    return -1;
}

} // namespace

CXInputPad::~CXInputPad()
{
    Close();
}

bool CXInputPad::Open(int index)
{
    Close();
    if (index < 0)
        return false;
    m_api = StartedSdl();
    if (!m_api)
        return false;
    const int device = DeviceOfPad(*m_api, index);
    m_controller = device >= 0 ? m_api->gameControllerOpen(device) : nullptr;
    if (!m_controller)
        return false;
    m_index = index;
    // A pad that opens but cannot be read is given up again, which also sets the index back to -1.
    if (!Poll()) {
        Close();
        return false;
    }
    return true;
}

void CXInputPad::Close()
{
    // A non-null m_controller implies a non-null m_api, as Open sets the controller only after SDL
    // was found. With nothing open, only the fields are reset.
    if (m_controller) {
        if (m_motorsRunning)
            m_api->gameControllerRumble(m_controller, 0, 0, kUntilChanged);
        // Has to follow the rumble stop, which still needs the handle.
        m_api->gameControllerClose(m_controller);
    }
    m_controller = nullptr;
    m_motorsRunning = false;
    // m_state is not cleared, so State() still gives the last reading after a close.
    m_index = -1;
}

bool CXInputPad::Poll()
{
    if (!m_controller)
        return false;
    m_api->joystickUpdate(); // also updates the game controllers over the joysticks
    if (!m_api->gameControllerGetAttached(m_controller))
        return false;
    PadState state;
    for (const ButtonBit& entry : kButtonBits)
        if (m_api->gameControllerGetButton(m_controller, entry.button))
            state.buttons = uint16_t(state.buttons | entry.bit);
    auto axis = [&](SDL_GameControllerAxis which) { return m_api->gameControllerGetAxis(m_controller, which); };
    state.leftTrigger = PadTrigger(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = PadTrigger(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = PadStickY(axis(SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = PadStickY(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    m_state = state;
    return true;
}

void CXInputPad::SetVibration(uint16_t left, uint16_t right)
{
    if (!m_controller)
        return;
    m_api->gameControllerRumble(m_controller, left, right, kUntilChanged);
    // Remembered for Close, which sends a stop only if at least one motor was last given a speed
    // above 0.
    m_motorsRunning = left != 0 || right != 0;
}
