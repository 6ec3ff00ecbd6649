/*
 * Owns one remote and turns its state into outputs. A trigger on input 0 connects the remote and
 * lists it under a number, by which the Nunchuk and infra-red components find it. Tick then takes
 * the waiting events and copies the state into the members that the getters read. A lost
 * connection clears the connected flag but leaves the remote listed until Unregister or the
 * destructor.
 */
#include "components/hardware/wii/CInstWiimote.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/wii/WiiRemoteList.h"

#include <iterator>

namespace {

enum Input { inConnect = 0, inFirstLed = 1, inRumble = 5 };
// outFirstValue and outNumber also end the ranges before them: buttons are outputs 1 to 11, values
// 12 to 16.
enum Output { outConnected = 0, outFirstButton = 1, outFirstValue = 12, outNumber = 17 };

// The remote's button bits in the order of outputs 1 to 11.
constexpr uint16_t kButtonBits[] = {0x0800, 0x0400, 0x0008, 0x0004, 0x0001, 0x0002,
                                    0x1000, 0x0010, 0x8000, 0x0200, 0x0100};
constexpr unsigned kAllLeds = 15;

} // namespace

CInstWiimote::CInstWiimote(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y)
{
    static_assert(std::size(kButtonBits) == std::size(decltype(m_buttons){}));
    TrackNewInstance();
}

CInstWiimote::~CInstWiimote()
{
    // The list holds a bare pointer to m_remote, so the entry goes before the member does.
    RemoveWiiRemote(&m_remote); // the remote disconnects itself
}

CString CInstWiimote::GetTypeName() { return LoadStringResource(26114); }
CString CInstWiimote::GetTypeDescription() { return LoadStringResource(26113); }

void CInstWiimote::Unregister()
{
    CInstIOComponentTickerBase::Unregister();
    m_remote.Disconnect();
    m_connected = false;
    m_number = 0;
    RemoveWiiRemote(&m_remote);
    FireOutputWithId(*this, outNumber, NextTriggerId());
}

void CInstWiimote::OnAttach()
{
    FireOutputRange(*this, outConnected, outNumber, NextTriggerId());
}

bool CInstWiimote::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == outConnected)
        return m_connected;
    return output >= outFirstButton && output < outFirstValue && m_buttons[output - outFirstButton];
}

float CInstWiimote::R2L_GetFloat(CallId, int16_t output)
{
    return output >= outFirstValue && output < outNumber ? m_values[output - outFirstValue] : 0.0f;
}

int CInstWiimote::R2L_GetInt(CallId, int16_t output)
{
    return output == outNumber ? m_number : 0;
}

void CInstWiimote::L2R_TriggerId(CallId, int16_t input)
{
    if (input == inConnect)
        Connect();
    else if (input < inRumble)
        ApplyLeds();
    else if (input == inRumble)
        ApplyRumble();
}

void CInstWiimote::Connect()
{
    // A live remote ignores the trigger; a lost one no longer counts as connected and is connected
    // anew.
    if (m_remote.IsConnected() || !m_remote.Connect())
        return;
    m_remote.SetLeds(kAllLeds);
    m_connected = true;
    // A remote connected again after its connection was lost keeps its place.
    if (m_number == 0)
        m_number = AddWiiRemote(&m_remote);
    if (IsInputLinked(*this, inFirstLed))
        ApplyLeds();
    if (IsInputLinked(*this, inRumble))
        ApplyRumble();
    FireOutputWithId(*this, outConnected, NextTriggerId());
}

void CInstWiimote::ApplyLeds()
{
    // The four LEDs are sent together: inputs 1 and 3 true give 1 | 4 = 5, and the other two go
    // dark.
    unsigned bits = 0;
    for (int led = 0; led < 4; ++led)
        if (InputBoolean(*this, inFirstLed + led))
            bits |= 1u << led;
    m_remote.SetLeds(bits);
}

void CInstWiimote::ApplyRumble()
{
    m_remote.SetRumble(InputBoolean(*this, inRumble));
}

void CInstWiimote::Tick()
{
    if (m_remote.ConnectionLost()) {
        // The flag makes a loss fire once, not on each tick.
        if (m_connected) {
            m_connected = false;
            FireOutputWithId(*this, outConnected, NextTriggerId());
        }
        return;
    }
    // RefreshState can take events and meet the loss in one call, so the connection is checked
    // again after it; the next tick reports the loss.
    if (!m_remote.RefreshState() || !m_remote.IsConnected())
        return;
    const WiiRemoteState& state = m_remote.State();
    const CallId buttonsId = NextTriggerId();
    FireChangedBits(*this, state.buttons, kButtonBits, m_buttons, outFirstButton, buttonsId);
    const float values[] = {state.pitch, state.roll, state.accelX, state.accelY, state.accelZ};
    std::copy(std::begin(values), std::end(values), m_values);
    FireOutputRange(*this, outFirstValue, outNumber - 1, NextTriggerId());
    // Connect itself fires output 0 alone, so the number is announced here.
    FireOutputWithId(*this, outNumber, NextTriggerId());
}
