/*
 * Keeps the last polled state of one controller and sends what changed in it, while the R2L
 * getters answer from that stored copy. A trigger on the connect input opens or closes m_device
 * through Connect, and Tick does nothing until that has succeeded. Each value is stored before the
 * output that carries it fires, so a getter called during the firing already answers the new one.
 * Disconnecting zeroes the float outputs through m_connected, but the button array is still
 * answered.
 */
#include "components/hardware/gamepad/CInstDirectInputJoystick.h"

#include "base/StringUtils.h"
#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/gamepad/GamepadValues.h"

namespace {

enum Input { inInstance = 0, inConnect = 1 };
enum Output { outConnected = 0, outButtons = 1, outFirstAxis = 2, outFirstHat = 10, outLast = 13 };

constexpr int kAxes = 8;
constexpr int kHats = 4;

} // namespace

CInstDirectInputJoystick::CInstDirectInputJoystick(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstDirectInputJoystick::~CInstDirectInputJoystick() = default; // the device closes itself

CString CInstDirectInputJoystick::GetTypeName() { return LoadStringResource(26430); }
CString CInstDirectInputJoystick::GetTypeDescription() { return LoadStringResource(26431); }

void CInstDirectInputJoystick::Unregister()
{
    CInstIOComponentTickerBase::Unregister();
    m_device.Close();
    m_connected = false;
}

void CInstDirectInputJoystick::OnAttach()
{
    FireOutputRange(*this, outConnected, outLast, NextTriggerId());
}

bool CInstDirectInputJoystick::WantsValueOnLink(int16_t)
{
    return false; // a new link neither connects nor disconnects
}

bool CInstDirectInputJoystick::R2L_GetBoolean(CallId, int16_t output)
{
    return output == outConnected && m_connected;
}

float CInstDirectInputJoystick::R2L_GetFloat(CallId, int16_t output)
{
    if (!m_connected)
        return 0.0f;
    // Outputs 2 to 9 are axes 0 to 7: output 8, the first slider, reads axes[6].
    if (output >= outFirstAxis && output < outFirstHat)
        return JoystickAxisOutput(m_state.axes[output - outFirstAxis]);
    if (output >= outFirstHat && output <= outLast)
        return HatOutput(m_state.hats[output - outFirstHat]);
    return 0.0f;
}

std::vector<int>* CInstDirectInputJoystick::R2L_GetIntArray(CallId, int16_t output)
{
    // Hands out the member itself, which Tick overwrites in place; it has 32 entries from
    // construction on.
    return output == outButtons ? &m_buttons : nullptr;
}

void CInstDirectInputJoystick::L2R_TriggerId(CallId, int16_t input)
{
    if (input == inConnect)
        Connect(InputBoolean(*this, inConnect));
}

void CInstDirectInputJoystick::Connect(bool connect)
{
    // A repeated trigger with the same value neither reopens nor fires. After a failed open
    // m_connected is still false, so another true tries again.
    if (connect == m_connected)
        return;
    if (connect) {
        const CString text = InputString(*this, inInstance);
        GUID instance;
        // Only empty text means the first controller that opens. Text that does not parse as a
        // GUID leaves the component disconnected and never reaches Open.
        if (text.IsEmpty())
            m_connected = m_device.Open(std::nullopt);
        else
            m_connected = StringToGuid(text, instance) && m_device.Open(instance);
    } else {
        m_connected = false;
        m_device.Close();
    }
    // Sent after a failed open as well, when the output reads false.
    FireOutputWithId(*this, outConnected, NextTriggerId());
}

void CInstDirectInputJoystick::Tick()
{
    if (!m_connected)
        return;
    const std::optional<JoystickState> state = m_device.Poll();
    // A poll without a state sends nothing and leaves the stored values as they were.
    if (!state)
        return;
    // The comparison needs the old values, because m_state is replaced in full before the first
    // axis fires.
    const JoystickState previous = m_state;
    m_state = *state;
    const CallId id = NextTriggerId();
    for (int i = 0; i < kAxes; ++i)
        if (m_state.axes[i] != previous.axes[i])
            FireOutputWithId(*this, outFirstAxis + i, id);
    for (int i = 0; i < kHats; ++i)
        if (m_state.hats[i] != previous.hats[i])
            FireOutputWithId(*this, outFirstHat + i, id);
    bool buttonsChanged = false;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Compared with m_buttons rather than the previous state. That array outlives a
        // disconnect, so the first tick after a reconnect sends it only if a button differs from
        // what it last held.
        const int down = (m_state.buttons[i] & 0x80) ? 1 : 0;
        buttonsChanged |= down != m_buttons[i];
        m_buttons[i] = down;
    }
    if (buttonsChanged)
        FireOutputWithId(*this, outButtons, id);
}
