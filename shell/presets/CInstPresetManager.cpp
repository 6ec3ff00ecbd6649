/*
 * Keeps a schematic's program count, current index and names, and answers the host for parameters,
 * program switches and state chunks. Host parameter calls find their component through a flat
 * table that NumberParameters fills. Program switches and chunk loads meet in SwitchProgram, which
 * expects an open ProgramChangeScope and the engine lock taken after it. A chunk is first staged
 * and checked by ReadChunk and then put in place by ApplyChunk, so a refusal comes before the
 * first change. Join and Leave keep the parent module's and the engine's record of the manager in
 * step with its lifetime and registration.
 */
#include "shell/presets/CInstPresetManager.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/synth/ProgramChangeScope.h"
#include "engine/synth/RepaintSuspension.h"
#include "platform/mfc/CMemFile.h"
#include "base/RunMode.h"
#include "base/StringUtils.h"
#include "engine/synth/IVstPlugin.h"
#include "shell/presets/CInstPresetBase.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int kOwnerPresetsChanged = 3;
constexpr size_t kNameInputLength = 24;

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
    // Unregister may have left already; the pointer comparison in Leave keeps this second pass
    // from clearing a manager that joined since.
    Leave();
    UnregisterForActivation();
}

void CInstPresetManager::Join()
{
    if (CInstCustom* module = GetParent())
        module->SetPresetManager(this);
    if (IEngineServices* synth = Engine())
        synth->AddPresetManager(this);
    NotifyOwner();
}

void CInstPresetManager::Leave()
{
    // The host's own run modes store the manager in the top module as well: no module
    // above keeps it once it is gone.
    for (CInstCustom* module = GetParent(); module; module = module->GetParent())
        if (module->GetPresetManager() == this)
            module->SetPresetManager(nullptr);
    if (IEngineServices* synth = Engine())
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
    IEngineServices* synth = Engine();
    // Constructors, registration and inputs all end up here, so calls made while the engine loads
    // are dropped, as are those outside FL Studio mode.
    if (!IsFLStudioRunMode() || !synth || synth->IsLoading() || !synth->GetHostCallback())
        return;
    synth->GetHostCallback()(synth->GetHostCallbackData(), kOwnerPresetsChanged, nullptr);
}

void CInstPresetManager::FireFresh(int output, bool remember)
{
    const CallId id = NextTriggerId();
    // Stored before the trigger leaves, because it can come back to an input before the call below
    // returns.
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
    // Indices run over all components, but the count covers automatable ones alone, so those have
    // to come first in the list. With automatable components of 2 and 1 values and then another of
    // 3, the first indices are 0, 2 and 3, the table has six entries and the count is 3.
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
    // Until NumberParameters has run the count is -1, and the answer is worked out afresh without
    // being stored.
    return m_parameterCount >= 0 ? m_parameterCount : CountParameters();
}

CInstPresetBase* CInstPresetManager::ParameterOwner(int32_t index)
{
    // With the initial count of -1 no index passes. The table's size is tested as well because
    // NumberParameters empties the table first and replaces the count last.
    if (index < 0 || index >= m_parameterCount || size_t(index) >= m_parameterTable.size())
        return nullptr;
    return m_parameterTable[size_t(index)];
}

CString CInstPresetManager::GetParameterTitle(int32_t index)
{
    CInstPresetBase* owner = ParameterOwner(index);
    // The index goes on as the host gave it; the component learned its first host index from
    // NumberParameters.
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
    // The call id carries a host index here, not a trigger's id. Values numbered past the
    // automatable range are dropped.
    const int32_t index = int32_t(hostIndex);
    if (index >= 0 && index < m_parameterCount)
        if (IEngineServices* synth = Engine())
            synth->AutomateHostParameter(index, value);
}

void CInstPresetManager::R2L_PresetFloatAutomationRecording(CallId hostIndex, int begin, int16_t)
{
    const int32_t index = int32_t(hostIndex);
    if (index >= 0 && index < m_parameterCount)
        if (IEngineServices* synth = Engine())
            synth->SetAutomationRecording(index, begin != 0);
}

// ---- Programs ---------------------------------------------------------------------------

CString CInstPresetManager::GetProgramName(int32_t index)
{
    // A missing or empty name reads as a numbered default counted from one, so index 4 gives
    // "Program 5".
    if (index >= 0 && size_t(index) < m_names.size() && !m_names[size_t(index)].IsEmpty())
        return m_names[size_t(index)];
    return FormatString("Program %d", index + 1);
}

void CInstPresetManager::SetProgramNameAt(int32_t index, const CString& name)
{
    if (index < 0)
        return;
    // Naming index 4 when one name is stored leaves indices 1 to 3 empty, and GetProgramName shows
    // those as defaults.
    if (m_names.size() <= size_t(index))
        m_names.resize(size_t(index) + 1);
    m_names[size_t(index)] = name;
}

CString CInstPresetManager::AllNames(const char* separator)
{
    CString all;
    // Counts programs rather than stored names: unnamed programs appear with their default, and
    // names kept beyond the count are left out.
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

// The program-change options input: keep the devices running, keep the voices, relink
// instead of rebuilding.
ProgramChangeScope::Options CInstPresetManager::ChangeOptions(bool notify, bool repaint)
{
    return ChangeOptionsFrom(GetSynth() ? ProgramOptions() : 0, notify, repaint);
}

namespace {

// Marks the engine as applying a program (what redraw limiters let through) and gives
// back what it was.
class ProgramLoadMark {
public:
    explicit ProgramLoadMark(IEngineServices* engine)
        : m_engine(engine), m_before(engine && engine->SetProgramLoad(true))
    {
    }
    ~ProgramLoadMark()
    {
        // A mark nested in another found the state set and sets it again, so the outer one is what
        // ends it.
        if (m_engine)
            m_engine->SetProgramLoad(m_before);
    }
    ProgramLoadMark(const ProgramLoadMark&) = delete;
    ProgramLoadMark& operator=(const ProgramLoadMark&) = delete;

private:
    IEngineServices* m_engine;
    bool m_before;
};

} // namespace

void CInstPresetManager::SelectProgram(int32_t index, bool notify, bool repaint)
{
    // SwitchProgram clamps to 0 up to count - 1, and std::clamp needs that range not to be
    // reversed.
    if (m_programCount < 1)
        return;
    ProgramChangeScope change(GetSynth(), ChangeOptions(notify, repaint));
    // The audio thread reads the values a program change writes, and the triggers reach
    // the constant slots of compiled code.
    EngineLockScope lock;
    // Locals end in reverse order: the mark goes first, then the lock, and the program change
    // closes last, without this function's lock.
    ProgramLoadMark mark(Engine());
    SwitchProgram(index, notify, change);
}

void CInstPresetManager::SwitchProgram(int32_t index, bool notify, ProgramChangeScope& change)
{
    // With 8 programs, 12 becomes 7 and -1 becomes 0. The index is set before output 4 fires, so a
    // component asking then already gets the new one.
    m_currentProgram = std::clamp(index, 0, m_programCount - 1);
    if (notify)
        FireFresh(4, true);
    if (CConnectorOut* preset = GetOutputConnector(0))
        preset->L2R_SetCurrentProg(CallId(m_currentProgram), 1);
    if (notify) {
        FireFresh(1, true);
        FireFresh(2, true);
        change.ClearCompileHold();
        FireFresh(5, true);
    }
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
    // The count goes out before the index, so the components have room for the program they are
    // told to select.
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
    // Input 4 remembers its ids apart. A trigger wired to the store input and another input
    // arrives twice with one id, and a shared field would drop the second arrival.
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
            // A value equal to the current index starts no change, which ends the loop when the
            // index output is wired back here.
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
            // The list replaces all names; programs beyond its end fall back to their default
            // name.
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
        // The index stays, but the stored values were reset above, so the program is selected
        // again for the live values to follow.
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
    // Going from 10 programs to 4 with index 7 current gives 3, and the program change below runs.
    // A larger count keeps the index and skips it.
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
    SetCurrentProgramName(GetInputConnector(2)->R2L_GetString(NextTriggerId()), true);
}

void CInstPresetManager::SetCurrentProgramName(const CString& name, bool fire)
{
    const CString cut = size_t(name.GetLength()) > kNameInputLength ? name.Left(int(kNameInputLength)) : name;
    // Read with its default filled in, so naming unnamed index 2 "Program 3" stores the name but
    // fires nothing.
    const CString previous = GetCurrentProgramName();
    SetProgramNameAt(m_currentProgram, cut);
    if (fire && cut != previous) {
        FireFresh(2);
        FireFresh(3);
        NotifyOwner();
    }
}

void CInstPresetManager::OnLockInput(bool lock)
{
    CConnectorOut* preset = GetOutputConnector(0);
    // Storing is tied to the step from locked to unlocked. m_lock is therefore updated last, and
    // repeated unlocked triggers store nothing.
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
    // The values are stored with or without a name; an unlinked name input leaves the program's
    // name alone.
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
    {
        ProgramChangeScope change(synth, ChangeOptions(true, true));
        EngineLockScope lock;
        FireFresh(4);
        if (CConnectorOut* preset = GetOutputConnector(0))
            preset->L2R_ClearCurrentProg(1);
        FireFresh(5);
    }
    // Called after the block, so the host hears of the reset once the program change has closed.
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
        // The two numbers before the total count from zero: the third of 8 programs reads "PRESET
        // prog=2/7 total=8".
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
    IEngineServices* synth = Engine();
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
    // Closing flushes the archive's 4096-byte buffer; measured earlier, the length would miss the
    // tail.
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
    IEngineServices* synth = Engine();
    {
        // Held back while the chunk applies; the whole view is repainted after it.
        RepaintSuspension suspend(synth);
        std::optional<LoadedChunk> loaded;
        try {
            loaded = ReadChunk(bytes, length, currentOnly);
        } catch (...) {
            loaded.reset();
        }
        if (!loaded) {
            // Nothing of the chunk is applied: values, program, names and version stay,
            // and the host hears of no change.
            try {
                FireFresh(7);
            } catch (...) {
            }
            return false;
        }
        try {
            ApplyChunk(*loaded, currentOnly);
        } catch (...) {
            // The values were applied and the bracket closed; a trigger that failed after
            // that does not make the chunk refused.
        }
    }
    // Asked once the suspension has ended, and also when a trigger failed in ApplyChunk, since the
    // values are in place by then.
    if (synth)
        synth->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
    return true;
}

// The chunk read and checked whole, under the engine lock: the values it is staged from
// are written on the audio thread by host automation.
std::optional<CInstPresetManager::LoadedChunk> CInstPresetManager::ReadChunk(const BYTE* bytes,
                                                                             int32_t length,
                                                                             bool currentOnly)
{
    const int32_t own = GetOwnVersion();
    CConnectorIn* lowInput = GetInputConnector(7);
    CConnectorIn* highInput = GetInputConnector(8);
    const int64_t low = std::max(lowInput ? lowInput->R2L_GetInt(NextTriggerId()) : 0, 0);
    // A linked upper limit below the lower one is raised to it, so the window never turns empty.
    const int64_t high = highInput && highInput->GetLinkCount() > 0
                             ? std::max<int64_t>(low, highInput->R2L_GetInt(NextTriggerId()))
                             : int64_t(INT_MAX);
    const size_t size = bytes && length > 0 ? size_t(length) : 0;
    LoadedChunk loaded;
    size_t header = 0;
    loaded.hasHeader = ReadChunkVersionHeader(bytes, size, loaded.version, header);
    // The plug-in's own version passes outside the window as well: with 5 to 9 accepted and 3 as
    // its own, 3 passes and 4 is refused. A chunk without a header skips this test.
    if (loaded.hasHeader && !(loaded.version >= low && loaded.version <= high) &&
        int64_t(loaded.version) != own)
        return std::nullopt;
    EngineLockScope lock;
    CMemFile file(const_cast<BYTE*>(bytes) + header, UINT(size - header));
    CArchive ar(&file, CArchive::load, 4096);
    const bool staged = StageChunk(ar, currentOnly, loaded.staged);
    ar.Abort();
    if (!staged)
        return std::nullopt;
    return loaded;
}

// One program change around the whole apply, so the engine is muted while the values
// change and rebuilt once they all have.
void CInstPresetManager::ApplyChunk(LoadedChunk& loaded, bool currentOnly)
{
    CSynth* synth = GetSynth();
    // A chunk for the current program keeps the current index; a full one brings its own, which
    // SwitchProgram clamps.
    const int32_t program = currentOnly ? m_currentProgram : loaded.staged.current;
    {
        ProgramChangeScope change(synth, ChangeOptions(true, true));
        EngineLockScope lock;
        // Values, names and version are in place before SwitchProgram fires, so components
        // answering its triggers read the new state throughout.
        loaded.staged.Apply();
        const std::vector<CString>& names = loaded.staged.names;
        if (currentOnly) {
            if (!names.empty())
                SetProgramNameAt(m_currentProgram, names[0]);
        } else {
            // The program count is not touched here. With 8 programs, ten names fill eight and the
            // rest are dropped, while three leave the other five as they were.
            for (size_t i = 0; i < names.size() && int32_t(i) < m_programCount; ++i)
                SetProgramNameAt(int32_t(i), names[i]);
        }
        // Zero keeps an earlier chunk's version from showing on output 8.
        m_loadedVersion = loaded.hasHeader ? loaded.version : 0;
        SwitchProgram(program, true, change);
    }
    // Fired after the block, with the program change closed. The chunk-loaded trigger, output 6,
    // comes last, so names and version have been announced by then.
    FireFresh(3);
    FireFresh(8);
    FireFresh(6);
}

// ---- Stored form ------------------------------------------------------------------------

void CInstPresetManager::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // A stored name takes at least one byte, so a count beyond the bytes left is refused before
    // the vector is sized by it.
    ar.CheckCountFits(ULONGLONG(count), 1);
    std::vector<CString> names(static_cast<size_t>(count));
    for (CString& name : names)
        ar >> name;
    // Older records lack these fields and leave the members as they are; newer ones follow
    // SaveBin's order.
    if (fileVersion > 23)
        ar >> m_lock;
    if (fileVersion >= 64) {
        INT programs = 0;
        ar >> programs;
        m_programCount = programs;
    }
    // Moved in after the whole record was read, so a throw midway leaves the earlier names.
    m_names = std::move(names);
}

void CInstPresetManager::SaveBin(CArchive& ar)
{
    // Names kept from a larger count are not stored; a negative count stores none.
    const size_t count = std::min(m_names.size(), size_t(std::max(m_programCount, 0)));
    ar << INT(count);
    for (size_t i = 0; i < count; ++i)
        ar << m_names[i];
    ar << m_lock << INT(m_programCount);
}
