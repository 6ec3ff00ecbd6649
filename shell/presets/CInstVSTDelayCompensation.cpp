/*
 * Reads a latency from the triggered input and passes it to the host by a route that depends on
 * the run mode.
 */
#include "shell/presets/CInstVSTDelayCompensation.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "base/RunMode.h"

namespace {

constexpr int kOwnerLatencyChanged = 9;

} // namespace

int32_t CInstVSTDelayCompensation::GetLatency()
{
    if (m_setByTrigger)
        return m_latency;
    CConnectorIn* in = GetInputConnector(0);
    m_latency = in ? in->R2L_GetInt(NextTriggerId()) : 0;
    return m_latency;
}

void CInstVSTDelayCompensation::L2R_TriggerId(CallId, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    if (!in)
        return;
    m_latency = in->R2L_GetInt(NextTriggerId());
    // Set before the engine check, so GetLatency answers with this value from now on even when no
    // host could be told.
    m_setByTrigger = 1;
    IEngineServices* synth = Engine();
    if (!synth)
        return;
    // In other run modes nothing is sent and the value is only kept.
    const int32_t mode = GetRunMode();
    if (mode == kRunModeExecutable || mode == kRunModeVst2 || mode == kRunModeVst3)
        synth->SetHostLatency(m_latency);
    else if (IsFLStudioRunMode() && synth->GetHostCallback() && synth->GetHostCallbackData())
        synth->GetHostCallback()(synth->GetHostCallbackData(), kOwnerLatencyChanged, &m_latency);
}
