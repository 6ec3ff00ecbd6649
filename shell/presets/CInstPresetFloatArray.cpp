#include "shell/presets/CInstPresetFloatArray.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "base/RunMode.h"
#include "base/StringUtils.h"
#include "shell/presets/PresetEntries.h"
#include "shell/presets/PresetTextReader.h"

#include <algorithm>

using namespace preset_entries;

CInstPresetFloatArray::CInstPresetFloatArray(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstPresetBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

int32_t CInstPresetFloatArray::GetValueCount()
{
    return m_values.stored.empty() ? 0 : int32_t(m_values.stored[0].size());
}

float CInstPresetFloatArray::GetParameterValue(int32_t hostIndex)
{
    const int32_t element = GetElementIndex(hostIndex);
    if (element < 0 || size_t(element) >= m_values.live.size())
        return DefaultValue();
    return m_values.live[size_t(element)];
}

CString CInstPresetFloatArray::GetParameterTitle(int32_t hostIndex)
{
    const int32_t element = GetElementIndex(hostIndex);
    if (element < 0)
        return GetParameterName();
    return FormatString("%s-%d", GetParameterName().GetString(), element + 1);
}

void CInstPresetFloatArray::SetFromHost(int32_t hostIndex, float value)
{
    if (m_busy || m_recording)
        return;
    const int32_t element = HostElement(hostIndex);
    if (element >= 0 && m_values.live[size_t(element)] != value)
        FireHostChange(element, &value);
}

void CInstPresetFloatArray::StoreFromHost(int32_t hostIndex, float value)
{
    if (m_recording)
        return;
    const int32_t element = HostElement(hostIndex);
    if (element < 0 || m_values.live[size_t(element)] == value)
        return;
    StoreElement(element, value);
    m_hostChangePending = true;
}

void CInstPresetFloatArray::AnnounceFromHost(int32_t)
{
    if (!m_hostChangePending || m_busy)
        return;
    m_hostChangePending = false;
    FireHostChange(-1, nullptr);
}

int32_t CInstPresetFloatArray::HostElement(int32_t hostIndex)
{
    const int32_t element = GetElementIndex(hostIndex);
    return element >= 0 && size_t(element) < m_values.live.size() ? element : -1;
}

void CInstPresetFloatArray::StoreElement(int32_t element, float value)
{
    m_values.live[size_t(element)] = value;
    if (!m_lock && CurrentInside()) {
        std::vector<float>& stored = m_values.stored[size_t(m_currentProgram)];
        if (size_t(element) < stored.size())
            stored[size_t(element)] = value;
    }
}

void CInstPresetFloatArray::FireHostChange(int32_t element, const float* value)
{
    m_busy = 1;
    // Redraws the host's change triggers wait for the next tick, on the UI thread.
    DeferredRedrawScope deferRedraws;
    const CallId id = NextTriggerId();
    m_lastCallId = id;
    Fire(3, id);
    if (value)
        StoreElement(element, *value);
    FireArray(id);
    Fire(4, id);
    m_busy = 0;
}

void CInstPresetFloatArray::SaveChunkData(CArchive& ar, bool currentOnly, bool liveForCurrent)
{
    if (currentOnly)
        WriteEntry(ar, m_values.live);
    else
        WriteProgramEntries(ar, m_values.stored, m_values.live, m_currentProgram, liveForCurrent);
}

std::unique_ptr<PresetStage> CInstPresetFloatArray::StageChunkData(CArchive& ar, bool currentOnly)
{
    auto stage =
        std::make_unique<PresetValuesStage<CInstPresetFloatArray, Values>>(*this, m_values);
    std::vector<std::vector<float>>& stored = stage->values.stored;
    const float defaultValue = DefaultValue();
    if (currentOnly) {
        if (!CurrentInside())
            Refuse();
        ReadElements(ar, stored[size_t(m_currentProgram)], defaultValue);
    } else {
        const size_t length = stored.empty() ? 0 : stored[0].size();
        ReadProgramEntries(ar, stored, std::vector<float>(length, defaultValue), 4,
                           [&](std::vector<float>& entry) { ReadElements(ar, entry, defaultValue); });
    }
    return stage;
}

std::unique_ptr<PresetStage> CInstPresetFloatArray::StageReset(bool currentOnly)
{
    auto stage =
        std::make_unique<PresetValuesStage<CInstPresetFloatArray, Values>>(*this, m_values);
    const float value = DefaultValue();
    for (size_t p = 0; p < stage->values.stored.size(); ++p)
        if (!currentOnly || int32_t(p) == m_currentProgram)
            std::fill(stage->values.stored[p].begin(), stage->values.stored[p].end(), value);
    return stage;
}

void CInstPresetFloatArray::ResetToDefault(bool currentOnly)
{
    StageReset(currentOnly)->Apply();
}

void CInstPresetFloatArray::WriteTableText(CString& text, bool currentOnly)
{
    const float defaultValue = DefaultValue();
    const size_t count = currentOnly ? m_values.live.size() : size_t(GetValueCount());
    text.AppendFormat("(%d)", int(count));
    for (size_t n = 0; n < count; ++n) {
        if (currentOnly) {
            text.AppendFormat("\r\n%d\t\t%.6f", int(n + 1), double(m_values.live[n]));
            continue;
        }
        text.AppendFormat("\r\n%d\t", int(n + 1));
        for (const std::vector<float>& program : m_values.stored)
            text.AppendFormat("\t%.6f", double(n < program.size() ? program[n] : defaultValue));
    }
}

std::unique_ptr<PresetStage> CInstPresetFloatArray::ReadTableText(PresetTextReader& text,
                                                                  bool currentOnly)
{
    auto stage =
        std::make_unique<PresetValuesStage<CInstPresetFloatArray, Values>>(*this, m_values);
    std::vector<std::vector<float>>& stored = stage->values.stored;
    if (currentOnly && !CurrentInside())
        RefuseRow();
    const float defaultValue = DefaultValue();
    int32_t lines = text.ReadArrayMark();
    const size_t count = currentOnly ? stored[size_t(m_currentProgram)].size()
                                     : size_t(GetValueCount());
    // The programs whose element a line gives, in program order.
    const size_t first = currentOnly ? size_t(m_currentProgram) : 0;
    const size_t last = currentOnly ? first + 1 : stored.size();
    for (size_t i = 0; i < count; ++i) {
        const bool given = lines > 0;
        if (given) {
            text.SkipWhiteSpace();
            text.ReadTextInt(0);
            --lines;
        }
        for (size_t p = first; p < last; ++p) {
            const float value = given ? text.ReadTextFloat(defaultValue) : defaultValue;
            if (i < stored[p].size())
                stored[p][i] = value;
        }
        if (given)
            text.ReadTextLine();
    }
    return stage;
}

void CInstPresetFloatArray::FireArray(CallId id)
{
    if (GetSynth() && AnnouncesChanges()) {
        Fire(0, id);
        Fire(1, id);
    }
}

void CInstPresetFloatArray::SelectElement()
{
    const int32_t count = GetValueCount();
    m_selected = count < 1 ? 0 : std::clamp(InputInt(2), 0, count - 1);
}

void CInstPresetFloatArray::Automate(int32_t element, float value)
{
    if (CConnectorIn* preset = GetInputConnector(0))
        preset->R2L_PresetFloatAutomation(CallId(GetHostIndex(element)), value);
}

void CInstPresetFloatArray::TakeWholeArray(CallId id, const std::vector<float>& incoming)
{
    Fire(3, id);
    if (!incoming.empty()) {
        std::vector<float> live = incoming;
        live.resize(size_t(GetValueCount()), DefaultValue());
        m_values.live = std::move(live);
        if (!m_lock)
            m_values.stored[size_t(m_currentProgram)] = m_values.live;
    }
    FireArray(id);
    Fire(4, id);
    if (IsAutomatable() && !m_busy) {
        m_busy = 1;
        for (size_t i = 0; i < m_values.live.size(); ++i)
            Automate(int32_t(i), m_values.live[i]);
        m_busy = 0;
    }
}

void CInstPresetFloatArray::L2R_TriggerId(CallId id, int16_t input)
{
    // New values and selections, from a front panel or the schematic: their chains run
    // under the engine lock, as host automation's does on the audio thread.
    EngineLockScope lock;
    if (input == 2) {
        if (CheckNewCallId(id, &m_lastSelectionCallId)) {
            SelectElement();
            Fire(2, id);
        }
        return;
    }
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    const bool editable = CurrentInside() && GetValueCount() >= 1;
    switch (input) {
    case 1: {
        // An exported program or plug-in keeps its element count.
        const int32_t mode = GetRunMode();
        if (mode == kRunModeExecutable || mode == kRunModeVst2 || mode == kRunModeVst3)
            return;
        Fire(3, id);
        const size_t count = size_t(std::max(InputInt(1), 0));
        const float value = DefaultValue();
        for (std::vector<float>& stored : m_values.stored)
            stored.resize(count, value);
        m_values.live.resize(count, value);
        FireArray(id);
        Fire(4, id);
        break;
    }
    case 3: {
        if (!editable)
            return;
        const float value = InputFloat(3);
        Fire(3, id);
        if (size_t(m_selected) < m_values.live.size())
            m_values.live[size_t(m_selected)] = value;
        std::vector<float>& stored = m_values.stored[size_t(m_currentProgram)];
        if (!m_lock && size_t(m_selected) < stored.size())
            stored[size_t(m_selected)] = value;
        if (!m_busy) {
            m_busy = 1;
            FireArray(id);
            m_busy = 0;
        }
        Fire(4, id);
        if (IsAutomatable() && !m_busy) {
            m_busy = 1;
            Automate(m_selected, value);
            m_busy = 0;
        }
        break;
    }
    case 10:
        if (editable) {
            CConnectorIn* in = GetInputConnector(10);
            const std::vector<float>* incoming = in ? in->R2L_GetFloatArray(NextTriggerId()) : nullptr;
            TakeWholeArray(id, incoming ? *incoming : std::vector<float>());
        }
        break;
    case 11:
        if (editable)
            TakeWholeArray(id, std::vector<float>(m_values.live.size() < 1 ? 1 : m_values.live.size(),
                                                  DefaultValue()));
        break;
    case 12:
        m_recording = BYTE(InputBoolean(12));
        if (IsAutomatable())
            if (CConnectorIn* preset = GetInputConnector(0))
                preset->R2L_PresetFloatAutomationRecording(CallId(GetHostIndex(m_selected)),
                                                           m_recording);
        if (IEngineServices* synth = Engine())
            synth->RefreshPresetManagers();
        break;
    case 13:
        SetOrder(InputFloat(13));
        break;
    default:
        break;
    }
}

void CInstPresetFloatArray::L2R_SetNProgs(CallId count, int16_t, bool clear)
{
    const size_t programs = size_t(int32_t(count) < 1 ? 1 : int32_t(count));
    if (!clear && m_values.stored.size() >= programs) {
        m_values.stored.resize(programs);
        return;
    }
    const int32_t elements = GetValueCount();
    if (clear)
        m_values.stored.clear();
    const std::vector<float> fresh(size_t(std::max(elements, 0)), DefaultValue());
    m_values.stored.resize(programs, fresh);
}

void CInstPresetFloatArray::L2R_SetCurrentProg(CallId program, int16_t, int force)
{
    const int32_t index = int32_t(program);
    if (!IsInPreset() || index < 0 || size_t(index) >= m_values.stored.size())
        return;
    if (!force && index == m_currentProgram)
        return;
    m_currentProgram = index;
    m_values.live = m_values.stored[size_t(index)];
    FireArray(NextTriggerId());
}

void CInstPresetFloatArray::L2R_ClearCurrentProg(int16_t, int send)
{
    if (!CurrentInside())
        return;
    ResetToDefault(true);
    m_values.live = m_values.stored[size_t(m_currentProgram)];
    if (send && GetSynth() && AnnouncesChanges())
        Fire(0, NextTriggerId());
}

void CInstPresetFloatArray::L2R_SaveCurrentProg(int16_t)
{
    if (CurrentInside())
        m_values.stored[size_t(m_currentProgram)] = m_values.live;
}

std::vector<float>* CInstPresetFloatArray::R2L_GetFloatArray(CallId, int16_t output)
{
    return output == 0 ? &m_values.live : nullptr;
}

float CInstPresetFloatArray::R2L_GetFloat(CallId, int16_t output)
{
    EngineLockScope lock;
    if (output != 1 || m_selected < 0 || size_t(m_selected) >= m_values.live.size())
        return 0.0f;
    return m_values.live[size_t(m_selected)];
}

int CInstPresetFloatArray::R2L_GetInt(CallId, int16_t output)
{
    return output == 2 ? m_selected : 0;
}

void CInstPresetFloatArray::LoadBin(CArchive& ar, int16_t fileVersion)
{
    const INT programs = ReadCount(ar, 0);
    const INT elements = ReadCount(ar, 0);
    ar.CheckCountFits(ULONGLONG(programs) * ULONGLONG(elements), 4);
    Values values;
    values.stored.assign(size_t(programs), std::vector<float>(size_t(elements)));
    for (std::vector<float>& stored : values.stored)
        for (float& value : stored)
            ar >> value;
    ar >> m_lock;
    values.live = values.stored.empty() ? std::vector<float>() : values.stored[0];
    values.live.resize(size_t(elements), 0.0f);
    if (fileVersion >= 72)
        for (float& value : values.live)
            ar >> value;
    ReadOrder(ar, fileVersion);
    m_values = std::move(values);
}

void CInstPresetFloatArray::SaveBin(CArchive& ar)
{
    const size_t elements = size_t(GetValueCount());
    const float defaultValue = DefaultValue();
    const auto writeArray = [&](const std::vector<float>& array) {
        for (size_t i = 0; i < elements; ++i)
            ar << (i < array.size() ? array[i] : defaultValue);
    };
    ar << INT(m_values.stored.size()) << INT(elements);
    for (const std::vector<float>& stored : m_values.stored)
        writeArray(stored);
    ar << m_lock;
    writeArray(m_values.live);
    ar << m_order;
}

void CInstPresetFloatArray::OnAttach()
{
    CInstPresetBase::OnAttach();
    if (!GetSynth())
        return;
    m_recording = BYTE(InputBoolean(12));
    SelectElement();
    m_lastCallId = NextTriggerId();
    FireArray(m_lastCallId);
}
