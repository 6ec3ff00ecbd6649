/*
 * Copies the Nunchuk part of a listed remote's state on a trigger at input 0, then fires the
 * outputs. The getters answer from that copy and never touch the remote, so the readings stand
 * still between triggers. The remote is looked up by its number each time, and no pointer to it is
 * kept.
 */
#include "components/hardware/wii/CInstWiiNunchuck.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/wii/WiiRemoteList.h"

#include <utility>

namespace {

enum Output { outFound = 0, outC = 1, outZ = 2, outFirstFloat = 3, outLast = 9 };

} // namespace

CInstWiiNunchuck::CInstWiiNunchuck(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstWiiNunchuck::GetTypeName() { return LoadStringResource(26195); }
CString CInstWiiNunchuck::GetTypeDescription() { return LoadStringResource(26194); }

void CInstWiiNunchuck::OnAttach()
{
    FireOutputRange(*this, outFound, outLast, NextTriggerId());
}

// Refreshes the found flag alone; buttons and values wait for the next trigger.
void CInstWiiNunchuck::UpdateInputProperties(int16_t)
{
    m_found = FindWiiRemote(InputInt(*this, 0)) != nullptr;
    FireOutputWithId(*this, outFound, NextTriggerId());
}

bool CInstWiiNunchuck::R2L_GetBoolean(CallId, int16_t output)
{
    switch (output) {
    case outFound: return m_found;
    case outC: return m_state.c;
    case outZ: return m_state.z;
    default: return false;
    }
}

float CInstWiiNunchuck::R2L_GetFloat(CallId, int16_t output)
{
    // The order is that of outputs 3 to 9: output 5 reads index 2, the pitch.
    const float values[] = {m_state.joystickX, m_state.joystickY, m_state.pitch, m_state.roll,
                            m_state.accelX,    m_state.accelY,    m_state.accelZ};
    return output >= outFirstFloat && output <= outLast ? values[output - outFirstFloat] : 0.0f;
}

void CInstWiiNunchuck::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    const CWiiRemote* remote = FindWiiRemote(InputInt(*this, 0));
    m_found = remote != nullptr;
    FireOutputWithId(*this, outFound, id);
    if (!remote) {
        // With no remote, the old readings are cleared first, so the outputs fired next deliver
        // rest values.
        m_state = WiiNunchukState{};
        FireOutputRange(*this, outC, outLast, id);
        return;
    }
    // Stored before any trigger, so that what a trigger reaches reads the new values.
    const WiiNunchukState previous = std::exchange(m_state, remote->State().nunchuk);
    // Buttons fire on a change only, the floats below on each trigger.
    if (m_state.c != previous.c)
        FireOutputWithId(*this, outC, id);
    if (m_state.z != previous.z)
        FireOutputWithId(*this, outZ, id);
    FireOutputRange(*this, outFirstFloat, outLast, id);
}
