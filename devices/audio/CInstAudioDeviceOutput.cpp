/*
 * Connects a device output end point to the schematic: it rebuilds the audio code on a relink,
 * finds the addresses of the channel inputs in the sound process's data block, and answers with a
 * listing or a report. Compiling and releasing code happen under the engine lock, while messages
 * and triggers go out after it is released.
 */
#include "devices/audio/CInstAudioDeviceOutput.h"

#include "base/COptions.h"
#include "base/RunMode.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

CInstAudioDeviceOutput::~CInstAudioDeviceOutput()
{
    EngineLockScope lock;
    ReleaseCode();
}

void CInstAudioDeviceOutput::SendListingTrigger(CallId id)
{
    if (GetOutputCount() > 0)
        m_outputs[0]->L2R_TriggerId(id);
}

bool CInstAudioDeviceOutput::RefusesDeviceStart()
{
    const int mode = GetRunMode();
    if (mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt)
        return true;
    IEngineServices* engine = Engine();
    return engine && engine->IsLoadedByPluginShell() && !::GetOptions().allowStartAudio;
}

void CInstAudioDeviceOutput::BindChannelPointers(CallId id, std::span<const float*> pointers)
{
    // Cleared first, so that every early exit and skipped input leaves null instead of an address
    // from an earlier compile.
    std::fill(pointers.begin(), pointers.end(), nullptr);
    CSoundProcess* process = IAudioOutputProcessing::GetSoundProcess();
    if (!process)
        return;
    const int inputs = std::min(GetInputCount(), int(pointers.size()));
    for (int16_t c = 0; c < inputs; ++c) {
        CConnectorIn* input = GetInputConnector(c);
        if (input->GetType() == ctTemplate)
            continue;
        // In a block of 1024 bytes the last offset accepted is 1008, since four floats take 16
        // bytes.
        const int offset = input->R2L_GetOffset(id);
        // A pointer outside the data block must never be read: no offset, no value. A
        // four-sample pass reads the whole slot.
        if (offset >= 0 && offset <= process->GetDataSize() - int(4 * sizeof(float)))
            pointers[size_t(c)] = reinterpret_cast<const float*>(process->GetData() + offset);
    }
}

void CInstAudioDeviceOutput::OnAttach()
{
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstAudioDeviceOutput::L2R_ReLink(CallId id, int16_t)
{
    IEngineServices* engine = Engine();
    // The id is checked last, so a relink turned away for want of a row or during suspended
    // compiling does not use it up.
    if (!engine || GetSelectedIndex() == -1 || engine->IsCompileSuspended() || !CheckNewCallId(id, &m_lastRelinkId))
        return;
    {
        EngineLockScope lock;
        Compile(id);
        RunInitCode();
    }
    // Code that did not fit is reported only now, with the engine lock released.
    ReportCodeOverflow();
    SendListingTrigger(engine->GetCallId());
}

void CInstAudioDeviceOutput::L2R_ReLinkAll(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_reLinkAllId))
        return;
    // Each input gets a fresh id, so a source linked to two inputs does not take the second
    // announcement for a repeat.
    for (CConnectorIn* input : m_inputs)
        input->R2L_SetInOutType(NextTriggerId(), ctMono);
}

CString CInstAudioDeviceOutput::R2L_GetString(CallId id, int16_t)
{
    // A crash report comes before the selection check, so it shows even when no row is selected.
    if (IEngineServices* engine = Engine()) {
        const CString report = engine->GetCrashReport();
        if (!report.IsEmpty())
            return report;
    }
    if (GetSelectedIndex() == -1)
        return "No audio code compiled";
    return GetCodeListing(id, kListingLines);
}
