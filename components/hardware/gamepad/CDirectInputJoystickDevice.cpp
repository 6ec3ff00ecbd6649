#include "components/hardware/gamepad/CDirectInputJoystickDevice.h"

#include "base/StringUtils.h"
#include "components/hardware/gamepad/GamepadValues.h"
#include "components/hardware/gamepad/NameGuid.h"
#include "components/hardware/gamepad/SdlApi.h"

#include <algorithm>
#include <string>

namespace {

// The name space of our controllers' instance GUIDs.
constexpr GUID kInstanceSpace = {0x6F1C2A57, 0x93D4, 0x4B8E, {0xA1, 0x2F, 0x5C, 0x70, 0xE4, 0x19, 0xB3, 0x6D}};

constexpr int kAxes = 8;
constexpr int kHats = 4;
constexpr int kButtons = 32;
constexpr uint8_t kButtonDown = 0x80;

// The device's system path names the socket it is plugged into; a device without one
// (a virtual device) is named by SDL's instance id for this session.
std::string DeviceName(const SdlApi& api, int index)
{
    const char* path = api.joystickPathForIndex(index);
    // Appended, not "#" + std::to_string(...): GCC's optimiser takes that front insert for
    // an overlapping copy (-Wrestrict).
    std::string name = path ? std::string(path) : std::string("#");
    if (!path)
        name.append(std::to_string(api.joystickGetDeviceInstanceId(index)));
    const SDL_JoystickGUID product = api.joystickGetDeviceGuid(index);
    static constexpr char kHex[] = "0123456789abcdef";
    name += '\n';
    for (uint8_t byte : product.data) {
        name += kHex[byte >> 4];
        name += kHex[byte & 0x0F];
    }
    return name;
}

GUID InstanceGuid(const SdlApi& api, int index)
{
    return NameBasedGuid(kInstanceSpace, DeviceName(api, index));
}

} // namespace

CDirectInputJoystickDevice::~CDirectInputJoystickDevice()
{
    Close();
}

bool CDirectInputJoystickDevice::Open(const std::optional<GUID>& instance)
{
    Close();
    m_api = StartedSdl();
    if (!m_api)
        return false;
    m_api->joystickUpdate(); // finds controllers plugged in since the last poll
    const int count = m_api->numJoysticks();
    for (int index = 0; index < count && !m_joystick; ++index) {
        if (instance && InstanceGuid(*m_api, index) != *instance)
            continue;
        m_joystick = m_api->joystickOpen(index);
        if (instance)
            break;
    }
    return m_joystick != nullptr;
}

void CDirectInputJoystickDevice::Close()
{
    if (m_joystick)
        m_api->joystickClose(m_joystick);
    m_joystick = nullptr;
}

std::optional<JoystickState> CDirectInputJoystickDevice::Poll()
{
    if (!m_joystick)
        return std::nullopt;
    m_api->joystickUpdate();
    if (!m_api->joystickGetAttached(m_joystick))
        return std::nullopt;
    JoystickState state;
    // An axis, hat or button the controller lacks reads as centred or up.
    const int axes = std::min(m_api->joystickNumAxes(m_joystick), kAxes);
    for (int i = 0; i < kAxes; ++i)
        state.axes[i] = JoystickAxisValue(i < axes ? m_api->joystickGetAxis(m_joystick, i) : 0);
    const int hats = std::min(m_api->joystickNumHats(m_joystick), kHats);
    for (int i = 0; i < kHats; ++i)
        state.hats[i] = HatHundredths(i < hats ? m_api->joystickGetHat(m_joystick, i) : SDL_HAT_CENTERED);
    const int buttons = std::min(m_api->joystickNumButtons(m_joystick), kButtons);
    for (int i = 0; i < buttons; ++i)
        state.buttons[i] = m_api->joystickGetButton(m_joystick, i) ? kButtonDown : 0;
    return state;
}

bool CDirectInputJoystickDevice::EnumerateJoysticks(std::vector<JoystickListing>& listings)
{
    listings.clear();
    const SdlApi* api = StartedSdl();
    if (!api)
        return false;
    api->joystickUpdate();
    const int count = api->numJoysticks();
    for (int index = 0; index < count; ++index) {
        const char* name = api->joystickNameForIndex(index);
        listings.push_back({CString(name ? name : ""), GuidToString(InstanceGuid(*api, index))});
    }
    return true;
}
