/*
 * Drives m_pad from the connect and motor inputs and turns each tick's poll into output firings.
 * Connect opens the pad and may apply the motor speeds at once; from then on Tick refreshes
 * m_buttons and m_analog, from which the getters answer. Disconnect is reached from the connect
 * input and from a failed poll, and it clears the stored values before it fires, so that the
 * outputs read as at rest.
 */
#include "components/hardware/gamepad/CInstXBox360.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/gamepad/GamepadValues.h"

#include <algorithm>
#include <iterator>

namespace {

enum Input { inIndex = 0, inConnect = 1, inLeftMotor = 2, inRightMotor = 3 };
enum Output { outConnected = 0, outFirstButton = 1, outFirstAnalog = 15, outLast = 20 };

// The pad's button bits in the order of outputs 1 to 14.
constexpr uint16_t kButtonBits[] = {
    0x1000, 0x2000, 0x4000, 0x8000, 0x0001, 0x0002, 0x0004,
    0x0008, 0x0100, 0x0200, 0x0010, 0x0020, 0x0040, 0x0080,
};

} // namespace

CInstXBox360::CInstXBox360(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y)
{
    // Entry i of the bit table belongs to m_buttons[i] and to output 1 + i, so a table of another
    // length must not build.
    static_assert(std::size(kButtonBits) == std::size(decltype(m_buttons){}));
    TrackNewInstance();
}

CString CInstXBox360::GetTypeName() { return LoadStringResource(26262); }
CString CInstXBox360::GetTypeDescription() { return LoadStringResource(26263); }

void CInstXBox360::OnAttach()
{
    FireOutputRange(*this, outConnected, outLast, NextTriggerId());
}

bool CInstXBox360::WantsValueOnLink(int16_t input)
{
    // The index is read only while connecting, so a new link there has nothing to apply.
    return input != inIndex; // a new link at connect or a motor applies it
}

bool CInstXBox360::R2L_GetBoolean(CallId, int16_t output)
{
    if (!m_connected)
        return false;
    if (output == outConnected)
        return true;
    // The two limits keep the array index within 0 to 13: output 14 reads m_buttons[13], and
    // output 15 is already an analog one.
    return output >= outFirstButton && output < outFirstAnalog && m_buttons[output - outFirstButton];
}

float CInstXBox360::R2L_GetFloat(CallId, int16_t output)
{
    if (!m_connected || output < outFirstAnalog || output > outLast)
        return 0.0f;
    return m_analog[output - outFirstAnalog];
}

void CInstXBox360::L2R_TriggerId(CallId, int16_t input)
{
    switch (input) {
    case inConnect:
        if (InputBoolean(*this, inConnect))
            Connect();
        else
            Disconnect();
        break;
    case inLeftMotor:
    case inRightMotor: ApplyMotors(); break;
    default: break;
    }
}

void CInstXBox360::Connect()
{
    // A pad that is connected stays open, so a changed index takes effect only after a disconnect.
    if (!CheckXInputDll(true, true) || m_connected)
        return;
    const CallId id = NextTriggerId();
    m_connected = m_pad.Open(InputInt(*this, inIndex));
    // One linked motor input is enough, and ApplyMotors then sends both speeds. With neither
    // linked, connecting sends the pad no speeds.
    if (m_connected && (IsInputLinked(*this, inLeftMotor) || IsInputLinked(*this, inRightMotor)))
        ApplyMotors();
    // Only the connected flag goes out here, after a failed open too; buttons, sticks and triggers
    // follow with the ticks.
    FireOutputWithId(*this, outConnected, id);
}

void CInstXBox360::Disconnect()
{
    if (!m_connected)
        return;
    // Cleared before the firing below, so the getters already answer false and 0, and a disconnect
    // trigger arriving meanwhile returns at once.
    m_connected = false;
    m_pad.Close();
    std::fill(std::begin(m_buttons), std::end(m_buttons), false);
    std::fill(std::begin(m_analog), std::end(m_analog), 0.0f);
    FireOutputRange(*this, outConnected, outLast, NextTriggerId());
}

void CInstXBox360::ApplyMotors()
{
    // Both inputs are read whichever one triggered, because the pad takes the two speeds together.
    // With no pad open the call does nothing.
    m_pad.SetVibration(MotorSpeed(InputFloat(*this, inLeftMotor)), MotorSpeed(InputFloat(*this, inRightMotor)));
}

void CInstXBox360::Tick()
{
    if (!m_connected)
        return;
    if (!m_pad.Poll()) {
        Disconnect();
        return;
    }
    const PadState& state = m_pad.State();
    const CallId buttonsId = NextTriggerId();
    FireChangedBits(*this, state.buttons, kButtonBits, m_buttons, outFirstButton, buttonsId);
    // The order must be that of outputs 15 to 20, since R2L_GetFloat reads m_analog[output - 15]:
    // output 17 is entry 2, the right stick's X.
    const float analog[] = {
        PadStickOutput(state.thumbLX),         PadStickOutput(state.thumbLY),
        PadStickOutput(state.thumbRX),         PadStickOutput(state.thumbRY),
        PadTriggerOutput(state.leftTrigger), PadTriggerOutput(state.rightTrigger),
    };
    std::copy(std::begin(analog), std::end(analog), m_analog);
    FireOutputRange(*this, outFirstAnalog, outLast, NextTriggerId());
}
