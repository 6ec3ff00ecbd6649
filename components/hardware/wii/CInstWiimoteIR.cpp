/*
 * Copies the four dots of the remote numbered on input 0 at each trigger there, and answers the
 * getters from that copy. Output numbers are turned into a dot and one of its three fields by
 * arithmetic. A missing remote counts as four cleared dots.
 */
#include "components/hardware/wii/CInstWiimoteIR.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/wii/WiiRemoteList.h"

namespace {

constexpr int kDots = 4;
constexpr int kOutputs = 1 + 3 * kDots;

} // namespace

CInstWiimoteIR::CInstWiimoteIR(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstWiimoteIR::GetTypeName() { return LoadStringResource(26165); }
CString CInstWiimoteIR::GetTypeDescription() { return LoadStringResource(26164); }

void CInstWiimoteIR::OnAttach()
{
    FireOutputRange(*this, 0, kOutputs - 1, NextTriggerId());
}

void CInstWiimoteIR::UpdateInputProperties(int16_t)
{
    m_found = FindWiiRemote(InputInt(*this, 0)) != nullptr;
    FireOutputWithId(*this, 0, NextTriggerId());
}

bool CInstWiimoteIR::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == 0)
        return m_found;
    // Output 7 gives (7 - 1) / 3 = 2 with remainder 0, so it is dot 2's visible flag; 8 and 9 are
    // its X and Y.
    return output < kOutputs && (output - 1) % 3 == 0 && m_dots[(output - 1) / 3].visible;
}

float CInstWiimoteIR::R2L_GetFloat(CallId, int16_t output)
{
    if (output < 1 || output >= kOutputs || (output - 1) % 3 == 0)
        return 0.0f;
    const WiiDot& dot = m_dots[(output - 1) / 3];
    return (output - 1) % 3 == 1 ? dot.x : dot.y;
}

void CInstWiimoteIR::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    const CWiiRemote* remote = FindWiiRemote(InputInt(*this, 0));
    m_found = remote != nullptr;
    bool wasVisible[kDots];
    // The dots are all stored before the first output fires, so a receiver that reads back sees
    // one set.
    for (int d = 0; d < kDots; ++d) {
        wasVisible[d] = m_dots[d].visible;
        m_dots[d] = remote ? remote->State().dots[d] : WiiDot{};
    }
    FireOutputWithId(*this, 0, id);
    // A dot that vanishes fires once more with its cleared values, then stays silent until it is
    // seen again.
    for (int d = 0; d < kDots; ++d)
        if (m_dots[d].visible || m_dots[d].visible != wasVisible[d])
            FireOutputRange(*this, 1 + 3 * d, 3 + 3 * d, id);
}
