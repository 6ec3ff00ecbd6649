#include "shell/presets/CInstPresetFloat.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "shell/presets/PresetEntries.h"
#include "shell/presets/PresetTextReader.h"

using namespace preset_entries;

void CInstPresetFloat::SetFromHost(int32_t, float value)
{
    if (m_busy || m_recording || value == m_values.live)
        return;
    FireHostChange(&value);
}

void CInstPresetFloat::StoreFromHost(int32_t, float value)
{
    if (m_recording || value == m_values.live)
        return;
    StoreLive(value);
    m_hostChangePending = true;
}

void CInstPresetFloat::AnnounceFromHost(int32_t)
{
    if (!m_hostChangePending || m_busy)
        return;
    m_hostChangePending = false;
    FireHostChange(nullptr);
}

void CInstPresetFloat::StoreLive(float value)
{
    m_values.live = value;
    if (!m_lock && CurrentInside())
        m_values.stored[size_t(m_currentProgram)] = value;
}

void CInstPresetFloat::FireHostChange(const float* value)
{
    m_busy = 1;
    // Redraws the host's change triggers wait for the next tick, on the UI thread.
    DeferredRedrawScope deferRedraws;
    const CallId id = NextTriggerId();
    m_lastCallId = id;
    Fire(1, id);
    if (value)
        StoreLive(*value);
    Fire(0, id);
    Fire(2, id);
    m_busy = 0;
}

void CInstPresetFloat::SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent)
{
    SaveProgramValues(ar, m_values, currentOnly, liveForCurrent);
}

std::unique_ptr<PresetStage> CInstPresetFloat::StageChunkData(CArchive& ar, bool currentOnly)
{
    return StageProgramValues(*this, m_values, ar, currentOnly, DefaultValue(), 4);
}

std::unique_ptr<PresetStage> CInstPresetFloat::StageReset(bool currentOnly)
{
    return StageProgramReset(*this, m_values, currentOnly, DefaultValue());
}

void CInstPresetFloat::ResetToDefault(bool currentOnly)
{
    StageReset(currentOnly)->Apply();
}

void CInstPresetFloat::WriteTableText(CString& text, bool currentOnly)
{
    WriteProgramRow(text, m_values, currentOnly,
                    [](CString& out, float value) { out.AppendFormat("%.6f", double(value)); });
}

std::unique_ptr<PresetStage> CInstPresetFloat::ReadTableText(PresetTextReader& text,
                                                             bool currentOnly)
{
    const float defaultValue = DefaultValue();
    auto stage = ReadProgramRow(*this, m_values, currentOnly,
                                [&](float& value) { value = text.ReadTextFloat(defaultValue); });
    text.ReadTextLine();
    return stage;
}

void CInstPresetFloat::L2R_TriggerId(CallId id, int16_t input)
{
    switch (input) {
    case 1: {
        // A new value, from a front panel or the schematic: its chain runs under the engine
        // lock, as host automation's does on the audio thread, so the two never meet
        // halfway through this component or the ones it drives.
        EngineLockScope lock;
        if (!CheckNewCallId(id, &m_lastCallId) || !CurrentInside())
            return;
        Fire(1, id);
        const float value = InputFloat(1);
        m_values.live = value;
        if (!m_lock)
            m_values.stored[size_t(m_currentProgram)] = value;
        if (!m_busy) {
            m_busy = 1;
            Fire(0, id);
            m_busy = 0;
        }
        Fire(2, id);
        if (IsAutomatable() && !m_busy) {
            m_busy = 1;
            if (CConnectorIn* preset = GetInputConnector(0))
                preset->R2L_PresetFloatAutomation(CallId(GetHostIndex(0)), value);
            m_busy = 0;
        }
        break;
    }
    case 8:
        m_recording = BYTE(InputBoolean(8));
        if (IsAutomatable())
            if (CConnectorIn* preset = GetInputConnector(0))
                preset->R2L_PresetFloatAutomationRecording(CallId(GetHostIndex(0)), m_recording);
        if (IEngineServices* synth = Engine())
            synth->RefreshPresetManagers();
        break;
    case 9:
        SetOrder(InputFloat(9));
        break;
    default:
        break;
    }
}

void CInstPresetFloat::L2R_SetNProgs(CallId count, int16_t, bool clear)
{
    SetProgramValueCount(m_values, count, clear, DefaultValue());
}

void CInstPresetFloat::L2R_SetCurrentProg(CallId program, int16_t, int force)
{
    SelectProgramValue(m_values, program, force);
}

void CInstPresetFloat::L2R_ClearCurrentProg(int16_t, int send)
{
    ClearCurrentProgramValue(m_values, send);
}

void CInstPresetFloat::L2R_SaveCurrentProg(int16_t)
{
    SaveCurrentProgramValue(m_values);
}

float CInstPresetFloat::R2L_GetFloat(CallId, int16_t output)
{
    EngineLockScope lock;
    return output == 0 && CurrentInside() ? m_values.live : 0.0f;
}

void CInstPresetFloat::LoadBin(CArchive& ar, int16_t fileVersion)
{
    Values values;
    values.stored.assign(size_t(ReadCount(ar, 4)), 0.0f);
    for (float& value : values.stored)
        ar >> value;
    if (fileVersion > 22)
        ar >> m_lock;
    if (fileVersion >= 72)
        ar >> values.live;
    else
        values.live = m_currentProgram >= 0 && size_t(m_currentProgram) < values.stored.size()
                          ? values.stored[size_t(m_currentProgram)]
                          : 0.0f;
    ReadOrder(ar, fileVersion);
    if (fileVersion > 100) {
        ar >> m_recording;
    } else {
        m_recordingFromInput = 1;
        TrackNewInstance();
    }
    m_values = std::move(values);
}

void CInstPresetFloat::SaveBin(CArchive& ar)
{
    ar << INT(m_values.stored.size());
    for (float value : m_values.stored)
        ar << value;
    ar << m_lock << m_values.live << m_order << m_recording;
}

void CInstPresetFloat::OnAttach()
{
    CInstPresetBase::OnAttach();
    if (m_recordingFromInput)
        m_recording = BYTE(InputBoolean(8));
}
