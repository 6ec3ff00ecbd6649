#include "shell/presets/CInstPresetManager.h"

#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CInstCustom.h"
#include "engine/CSynth.h"
#include "engine/EngineLock.h"
#include "platform/mfc/CMemFile.h"
#include "shell/RunMode.h"
#include "shell/StringUtils.h"
#include "shell/plugin/IVstPlugin.h"
#include "shell/presets/CInstPresetBase.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kOwnerPresetsChanged = 3;
constexpr size_t kNameInputLength = 24;
constexpr int kOptionKeepDevices = 1;
constexpr int kOptionKeepVoices = 2;
constexpr int kOptionNoRecompile = 4;

} // namespace

CInstPresetManager::CInstPresetManager(int typeId, CSynth* synth, CInstCustom* parent,
                                       int16_t x, int16_t y)
    : CInstPresetStorage(typeId, synth, parent, x, y)
{
    Join();
    RegisterForActivation();
    TrackNewInstance();
}

CInstPresetManager::~CInstPresetManager()
{
    Leave();
    UnregisterForActivation();
}

void CInstPresetManager::Join()
{
    if (CInstCustom* module = GetParent())
        module->SetPresetManager(this);
    if (CSynth* synth = GetSynth())
        synth->AddPresetManager(this);
    NotifyOwner();
}

void CInstPresetManager::Leave()
{
    if (CInstCustom* module = GetParent(); module && module->GetPresetManager() == this)
        module->SetPresetManager(nullptr);
    if (CSynth* synth = GetSynth())
        synth->RemovePresetManager(this);
    NotifyOwner();
}

void CInstPresetManager::Unregister()
{
    CInstPresetStorage::Unregister();
    Leave();
}

void CInstPresetManager::Register()
{
    CInstPresetStorage::Register();
    Join();
}

void CInstPresetManager::NotifyOwner()
{
    CSynth* synth = GetSynth();
    if (!IsFLStudioRunMode() || !synth || synth->IsLoading() || !synth->m_hostCallback)
        return;
    synth->m_hostCallback(synth->m_hostCallbackData, kOwnerPresetsChanged, nullptr);
}

void CInstPresetManager::FireFresh(int output, bool remember)
{
    const CallId id = NextTriggerId();
    if (remember)
        m_lastCallId = id;
    if (CConnectorOut* out = GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

// ---- Host parameters ------------------------------------------------------------------

void CInstPresetManager::NumberParameters()
{
    PresetList list;
    CollectInHostOrder(list);
    int32_t next = 0;
    int32_t automatable = 0;
    m_parameterTable.clear();
    for (CInstPresetBase* component : list) {
        component->SetFirstHostIndex(next);
        const int32_t count = std::max(component->GetValueCount(), 0);
        next += count;
        if (component->IsAutomatable())
            automatable += count;
        m_parameterTable.insert(m_parameterTable.end(), size_t(count), component);
    }
    m_parameterCount = automatable;
}

int32_t CInstPresetManager::CountParameters()
{
    PresetList list;
    CollectPresetComponents(list);
    int32_t count = 0;
    for (CInstPresetBase* component : list)
        if (component->IsAutomatable())
            count += std::max(component->GetValueCount(), 0);
    return count;
}

int32_t CInstPresetManager::GetParameterCount()
{
    return m_parameterCount >= 0 ? m_parameterCount : CountParameters();
}

CInstPresetBase* CInstPresetManager::ParameterOwner(int32_t index)
{
    if (index < 0 || index >= m_parameterCount || size_t(index) >= m_parameterTable.size())
        return nullptr;
    return m_parameterTable[size_t(index)];
}

CString CInstPresetManager::GetParameterTitle(int32_t index)
{
    CInstPresetBase* owner = ParameterOwner(index);
    return owner ? owner->GetParameterTitle(index) : CString();
}

CString CInstPresetManager::GetParameterUnits(int32_t index)
{
    CInstPresetBase* owner = ParameterOwner(index);
    return owner ? owner->GetParameterUnits(index) : CString();
}

float CInstPresetManager::GetParameterValue(int32_t index)
{
    CInstPresetBase* owner = ParameterOwner(index);
    return owner ? owner->GetParameterValue(index) : 0.0f;
}

void CInstPresetManager::SetParameter(int32_t index, float value)
{
    if (CInstPresetBase* owner = ParameterOwner(index))
        owner->SetFromHost(index, value);
}

void CInstPresetManager::StoreParameter(int32_t index, float value)
{
    if (CInstPresetBase* owner = ParameterOwner(index))
        owner->StoreFromHost(index, value);
}

void CInstPresetManager::AnnounceParameter(int32_t index)
{
    if (CInstPresetBase* owner = ParameterOwner(index))
        owner->AnnounceFromHost(index);
}

void CInstPresetManager::R2L_PresetFloatAutomation(CallId hostIndex, float value, int16_t)
{
    const int32_t index = int32_t(hostIndex);
    if (index >= 0 && index < m_parameterCount)
        if (CSynth* synth = GetSynth())
            synth->AutomateHostParameter(index, value);
}

void CInstPresetManager::R2L_PresetFloatAutomationRecording(CallId hostIndex, int begin, int16_t)
{
    const int32_t index = int32_t(hostIndex);
    if (index >= 0 && index < m_parameterCount)
        if (CSynth* synth = GetSynth())
            synth->SetAutomationRecording(index, begin != 0);
}

// ---- Programs ---------------------------------------------------------------------------

CString CInstPresetManager::GetProgramName(int32_t index)
{
    if (index >= 0 && size_t(index) < m_names.size() && !m_names[size_t(index)].IsEmpty())
        return m_names[size_t(index)];
    return FormatString("Program %d", index + 1);
}

void CInstPresetManager::SetProgramNameAt(int32_t index, const CString& name)
{
    if (index < 0)
        return;
    if (m_names.size() <= size_t(index))
        m_names.resize(size_t(index) + 1);
    m_names[size_t(index)] = name;
}

CString CInstPresetManager::AllNames(const char* separator)
{
    CString all;
    for (int32_t i = 0; i < m_programCount; ++i) {
        if (i > 0)
            all += separator;
        all += GetProgramName(i);
    }
    return all;
}

int CInstPresetManager::ProgramOptions()
{
    CConnectorIn* in = GetInputConnector(6);
    return in ? in->R2L_GetInt(NextTriggerId()) : 0;
}

void CInstPresetManager::BeginChange(bool notify, int options)
{
    if (CSynth* synth = GetSynth())
        synth->BeginProgramChange(notify, !(options & kOptionKeepDevices),
                                  !(options & kOptionKeepVoices));
}

void CInstPresetManager::SelectProgram(int32_t index, bool notify, bool repaint)
{
    if (m_programCount < 1)
        return;
    index = std::clamp(index, 0, m_programCount - 1);
    CSynth* synth = GetSynth();
    const int options = synth ? ProgramOptions() : 0;
    BeginChange(notify, options);
    m_currentProgram = index;
    if (notify)
        FireFresh(4, true);
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_SetCurrentProg(CallId(index), 1);
    if (notify) {
        FireFresh(1, true);
        FireFresh(2, true);
        if (!synth) {
            FireFresh(5, true);
            return;
        }
        EngineLockScope lock;
        FireFresh(5, true);
    }
    if (synth)
        synth->EndProgramChange(notify, repaint, !(options & kOptionNoRecompile));
}

void CInstPresetManager::ApplyProgramInputs(bool fromAttach)
{
    if (!GetSynth())
        return;
    CConnectorIn* countInput = GetInputConnector(0);
    CConnectorIn* currentInput = GetInputConnector(1);
    const int count = std::max(countInput ? countInput->R2L_GetInt(NextTriggerId()) : 0, 1);
    m_programCount = count;
    if (count > kMaxPrograms)
        return;
    CConnectorOut* preset = GetOutputConnector(0);
    if (preset)
        preset->L2R_SetNProgs(CallId(count), false);
    const int current = currentInput ? currentInput->R2L_GetInt(NextTriggerId()) : 0;
    if (current >= 0 && current < count) {
        m_currentProgram = current;
        if (preset)
            preset->L2R_SetCurrentProg(CallId(current), fromAttach ? 0 : 1);
    }
}

void CInstPresetManager::OnAttach()
{
    CInstPresetStorage::OnAttach();
    ApplyProgramInputs(true);
}

// ---- Inputs -----------------------------------------------------------------------------

void CInstPresetManager::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckNewCallId(id, input == 4 ? &m_lastStoreCallId : &m_lastCallId))
        return;
    CConnectorIn* lockInput = GetInputConnector(3);
    const bool lock = lockInput && lockInput->R2L_GetBoolean(NextTriggerId());
    CConnectorIn* in = GetInputConnector(input);
    const bool linked = in && in->GetLinkCount() > 0;
    switch (input) {
    case 0:
        if (linked)
            OnCountInput();
        break;
    case 1:
        if (linked) {
            const int value = in->R2L_GetInt(NextTriggerId());
            if (value >= 0 && value < m_programCount && value != m_currentProgram)
                SelectProgram(value, true, true);
            NotifyOwner();
        }
        break;
    case 2:
        if (linked)
            OnNameInput();
        break;
    case 3:
        OnLockInput(lock);
        break;
    case 4:
        OnStoreInput();
        break;
    case 5:
        if (linked) {
            m_names.clear();
            SplitString(in->R2L_GetString(NextTriggerId()), m_names, ",", true, true);
            FireFresh(2);
            FireFresh(3);
            NotifyOwner();
        }
        break;
    case 9:
        OnResetCurrentInput();
        break;
    case 10:
        if (CConnectorOut* preset = GetOutputConnector(0))
            preset->L2R_SetNProgs(CallId(m_programCount), true);
        SelectProgram(m_currentProgram, true, true);
        NotifyOwner();
        break;
    default:
        break;
    }
}

void CInstPresetManager::OnCountInput()
{
    const int count = GetInputConnector(0)->R2L_GetInt(NextTriggerId());
    const int previous = m_programCount;
    m_programCount = count;
    if (count < 1 || count > kMaxPrograms || count == previous)
        return;
    const int32_t before = m_currentProgram;
    m_currentProgram = std::min(count - 1, std::max(m_currentProgram, 0));
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_SetNProgs(CallId(count), false);
    if (m_currentProgram != before)
        SelectProgram(m_currentProgram, true, true);
    FireFresh(1);
    FireFresh(2);
    FireFresh(3);
    NotifyOwner();
}

void CInstPresetManager::OnNameInput()
{
    CString name = GetInputConnector(2)->R2L_GetString(NextTriggerId());
    if (size_t(name.GetLength()) > kNameInputLength)
        name = name.Left(int(kNameInputLength));
    const CString previous = GetCurrentProgramName();
    SetProgramNameAt(m_currentProgram, name);
    if (name != previous) {
        FireFresh(2);
        FireFresh(3);
        NotifyOwner();
    }
}

void CInstPresetManager::OnLockInput(bool lock)
{
    CConnectorOut* preset = GetOutputConnector(0);
    if (!lock && m_lock) {
        if (preset)
            preset->L2R_SaveCurrentProg();
        CConnectorIn* name = GetInputConnector(2);
        if (name && name->GetLinkCount() > 0) {
            SetProgramNameAt(m_currentProgram, name->R2L_GetString(NextTriggerId()));
            FireFresh(2);
            FireFresh(3);
        }
    }
    if (preset)
        preset->L2R_SetLock(lock ? 1 : 0);
    m_lock = BYTE(lock);
}

void CInstPresetManager::OnStoreInput()
{
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_SaveCurrentProg();
    CConnectorIn* name = GetInputConnector(2);
    if (!name || name->GetLinkCount() == 0)
        return;
    const CString text = name->R2L_GetString(NextTriggerId());
    if (text != GetCurrentProgramName()) {
        SetProgramNameAt(m_currentProgram, text);
        FireFresh(2);
        FireFresh(3);
    }
}

void CInstPresetManager::OnResetCurrentInput()
{
    CSynth* synth = GetSynth();
    const int options = synth ? ProgramOptions() : 0;
    BeginChange(true, options);
    FireFresh(4);
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_ClearCurrentProg(1);
    if (synth) {
        {
            EngineLockScope lock;
            FireFresh(5);
        }
        synth->EndProgramChange(true, true, !(options & kOptionNoRecompile));
    } else {
        FireFresh(5);
    }
    NotifyOwner();
}

// ---- Values asked of the outputs ------------------------------------------------------

int CInstPresetManager::R2L_GetInt(CallId, int16_t output)
{
    if (output == 0 || output == 1)
        return m_currentProgram;
    return output == 8 ? int(m_loadedVersion) : 0;
}

CString CInstPresetManager::R2L_GetString(CallId, int16_t output)
{
    switch (output) {
    case 0:
        if (m_programCount < 1)
            return "PRESET no programs";
        return FormatString("PRESET prog=%d/%d total=%d", m_currentProgram, m_programCount - 1,
                            m_programCount);
    case 2:
        return GetCurrentProgramName();
    case 3:
        return AllNames("\r\n");
    default:
        return CString();
    }
}

// ---- State chunks -------------------------------------------------------------------------

int32_t CInstPresetManager::GetOwnVersion()
{
    CSynth* synth = GetSynth();
    const int32_t mode = GetRunMode();
    if ((mode == kRunModeVst2 || mode == kRunModeVst3) && synth && synth->GetVstPlugin())
        return std::max(synth->GetVstPlugin()->GetPluginVersion(), 0);
    return 0;
}

int32_t CInstPresetManager::GetChunk(const BYTE** bytes, bool currentOnly)
{
    CMemFile file(1024);
    CArchive ar(&file, CArchive::store, 4096);
    WriteChunkVersionHeader(ar, GetOwnVersion());
    std::vector<CString> names;
    if (currentOnly) {
        names.push_back(GetCurrentProgramName());
    } else {
        for (int32_t i = 0; i < m_programCount; ++i)
            names.push_back(GetProgramName(i));
    }
    SaveChunk(ar, names, currentOnly, true);
    ar.Close();
    const size_t length = size_t(file.GetLength());
    BYTE* data = file.Detach();
    m_chunk.assign(data, data + length);
    free(data);
    if (bytes)
        *bytes = m_chunk.data();
    return int32_t(m_chunk.size());
}

bool CInstPresetManager::SetChunk(const BYTE* bytes, int32_t length, bool currentOnly)
{
    CSynth* synth = GetSynth();
    const int32_t previous = m_currentProgram;
    int32_t program = previous;
    bool accepted = false;
    try {
        const int32_t own = GetOwnVersion();
        CConnectorIn* lowInput = GetInputConnector(7);
        CConnectorIn* highInput = GetInputConnector(8);
        const int64_t low = std::max(lowInput ? lowInput->R2L_GetInt(NextTriggerId()) : 0, 0);
        const int64_t high = highInput && highInput->GetLinkCount() > 0
                                 ? std::max<int64_t>(low, highInput->R2L_GetInt(NextTriggerId()))
                                 : int64_t(INT_MAX);
        if (synth)
            ++synth->m_suspendCount;
        EngineLockScope lock;
        m_loadedVersion = 0;
        uint32_t version = 0;
        size_t header = 0;
        const size_t size = bytes && length > 0 ? size_t(length) : 0;
        const bool hasHeader = ReadChunkVersionHeader(bytes, size, version, header);
        if (!hasHeader || (version >= low && version <= high) || int64_t(version) == own) {
            CMemFile file(const_cast<BYTE*>(bytes) + header, UINT(size - header));
            CArchive ar(&file, CArchive::load, 4096);
            std::vector<CString> names;
            const int32_t loaded = LoadChunk(ar, names, currentOnly);
            ar.Abort();
            if (loaded >= 0) {
                if (currentOnly) {
                    if (!names.empty())
                        SetProgramNameAt(m_currentProgram, names[0]);
                } else {
                    for (size_t i = 0; i < names.size() && int32_t(i) < m_programCount; ++i)
                        SetProgramNameAt(int32_t(i), names[i]);
                }
                program = currentOnly ? previous : loaded;
                m_loadedVersion = hasHeader ? version : 0;
                accepted = true;
            }
        }
    } catch (...) {
        accepted = false;
        program = previous;
    }
    if (!synth)
        return accepted;
    try {
        SelectProgram(program, true, true);
        FireFresh(3);
        if (accepted) {
            FireFresh(8);
            FireFresh(6);
        } else {
            FireFresh(7);
        }
    } catch (...) {
    }
    if (synth->m_suspendCount > 0)
        --synth->m_suspendCount;
    synth->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
    return accepted;
}

// ---- Stored form ------------------------------------------------------------------------

void CInstPresetManager::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), 1);
    std::vector<CString> names(static_cast<size_t>(count));
    for (CString& name : names)
        ar >> name;
    if (fileVersion > 23)
        ar >> m_lock;
    if (fileVersion >= 64) {
        INT programs = 0;
        ar >> programs;
        m_programCount = programs;
    }
    m_names = std::move(names);
}

void CInstPresetManager::SaveBin(CArchive& ar)
{
    const size_t count = std::min(m_names.size(), size_t(std::max(m_programCount, 0)));
    ar << INT(count);
    for (size_t i = 0; i < count; ++i)
        ar << m_names[i];
    ar << m_lock << INT(m_programCount);
}
