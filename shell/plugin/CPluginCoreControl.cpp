// The plug-in core's control side: the host parameters and programs of the preset
// manager, host parameter and program changes, the state, and the engine's edits carried
// to the host's UI thread.
#include "shell/plugin/CPluginCore.h"

#include "engine/modules/CInstCustom.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/DebugLog.h"
#include "platform/win/UiLock.h"
#include "base/StringUtils.h"
#include "shell/plugin/PluginEngineServices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace {

// What the host is shown of a schematic value: a normalized value is 0 to 1, whatever
// the schematic holds.
double HostNormalized(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

bool ParseDouble(const CString& text, double& value)
{
    const char* begin = text.GetString();
    const char* end = begin + text.GetLength();
    while (begin < end && *begin == ' ')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr != begin;
}

constexpr int32_t kMaxStateLength = 0x7FFFFFFF;

} // namespace

// A state or program from the host being applied; nested scopes leave the flag to the
// outermost.
class CPluginCore::RestoreScope {
public:
    explicit RestoreScope(CPluginCore& core) : m_flag(core.m_hostRestoring), m_outer(!m_flag.exchange(true)) {}
    ~RestoreScope()
    {
        if (m_outer)
            m_flag.store(false);
    }
    RestoreScope(const RestoreScope&) = delete;
    RestoreScope& operator=(const RestoreScope&) = delete;

private:
    std::atomic<bool>& m_flag;
    bool m_outer;
};

// ---- Parameters and programs ---------------------------------------------------------------

void CPluginCore::Initialize()
{
    m_hostThread.store(std::this_thread::get_id());
    DeclareParameters();
}

void CPluginCore::Terminate()
{
    m_parameters.clear();
    m_programNames.clear();
    m_hasProgramList = false;
}

void CPluginCore::DeclareParameters()
{
    m_parameters.clear();
    m_programNames.clear();
    m_hasProgramList = true;
    CInstPresetManager* manager = m_presetManager;
    IPluginEngineServices& engine = PluginEngine();
    const int programs = manager ? engine.GetProgramCount(manager) : 0;
    for (int p = 0; p < programs; ++p)
        m_programNames.push_back(engine.GetProgramName(manager, p));
    if (!manager)
        return;
    if (programs > 0) {
        HostParameter program;
        program.id = kProgramParameterId;
        program.title = "Program";
        program.stepCount = programs - 1;
        program.programChange = true;
        program.value = PlainToNormalized(kProgramParameterId, engine.GetCurrentProgram(manager));
        m_parameters.push_back(program);
    }
    // Ids are index | 0x8000: indexes from 0x8000 on would come back onto smaller ones.
    const int count = std::min(engine.GetParameterCount(manager), int(kHostParameterBit));
    for (int i = 0; i < count; ++i) {
        HostParameter parameter;
        parameter.id = uint32_t(i) | kHostParameterBit;
        parameter.title = engine.GetParameterTitle(manager, i);
        parameter.units = engine.GetParameterUnits(manager, i);
        parameter.value = HostNormalized(engine.GetParameterValue(manager, i));
        parameter.defaultValue = parameter.value;
        m_parameters.push_back(parameter);
    }
    // The audio thread's table of automated values, one slot per host parameter, and room
    // for one point queue per parameter in a block.
    m_automation = std::make_unique<AutomationSlot[]>(size_t(count));
    m_automationCount = size_t(count);
    m_pointQueues = std::make_unique<PointQueue[]>(m_parameters.size());
    m_pointQueueCapacity = m_parameters.size();
}

CPluginCore::HostParameter* CPluginCore::FindParameter(uint32_t id)
{
    for (HostParameter& parameter : m_parameters)
        if (parameter.id == id)
            return &parameter;
    return nullptr;
}

CString CPluginCore::ProgramName(int32_t program) const
{
    return program >= 0 && size_t(program) < m_programNames.size() ? m_programNames[size_t(program)]
                                                                   : CString();
}

int32_t CPluginCore::CurrentProgram()
{
    return m_presetManager ? PluginEngine().GetCurrentProgram(m_presetManager) : 0;
}

CString CPluginCore::PresetProgramName(int32_t program)
{
    return m_presetManager ? PluginEngine().GetProgramName(m_presetManager, program) : CString();
}

void CPluginCore::SelectProgram(int32_t program)
{
    RestoreScope restoring(*this);
    ApplyProgram(program);
}

void CPluginCore::SetCurrentProgramName(const CString& name)
{
    if (m_presetManager)
        PluginEngine().SetCurrentProgramName(m_presetManager, name);
}

bool CPluginCore::SetParameterAwayFromUi(uint32_t id, double value)
{
    CInstPresetManager* manager = m_presetManager;
    const size_t index = size_t(id & ~kHostParameterBit);
    if (!manager || id < kHostParameterBit || index >= m_automationCount || std::isnan(value) ||
        m_hostEditGuard)
        return false;
    const double normalized = std::clamp(value, 0.0, 1.0);
    {
        // What the triggers ask of the window is recorded, as inside a block.
        const ThreadActivityScope activity(ThreadActivity::audioBlock);
        IPluginEngineServices& engine = PluginEngine();
        EngineLockScope lock;
        engine.SetParameterFromAudio(manager, int(index), float(normalized));
        engine.AnnounceParameterFromAudio(manager, int(index));
    }
    AutomationSlot& slot = m_automation[index];
    slot.latest.store(normalized, std::memory_order_seq_cst);
    if (!slot.posted.exchange(true, std::memory_order_seq_cst) &&
        !m_hostRequests.Push({HostRequest::automatedParameter, uint32_t(id), normalized,
                              Restart::parameterValues}))
        slot.posted.store(false, std::memory_order_seq_cst);
    return true;
}

double CPluginCore::ParameterValue(uint32_t id)
{
    HostParameter* parameter = FindParameter(id);
    return parameter ? double(parameter->value) : 0.0;
}

bool CPluginCore::SetParameterValue(uint32_t id, double value)
{
    HostParameter* parameter = FindParameter(id);
    CInstPresetManager* manager = m_presetManager;
    if (!parameter || !manager || m_hostEditGuard || std::isnan(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    m_hostEditGuard = true;
    try {
        parameter->value = value;
        if (id != kProgramParameterId)
            PluginEngine().SetParameter(manager, int(id & ~kHostParameterBit), float(value));
        else
            ApplyProgram(int(NormalizedToPlain(id, value)));
    } catch (...) {
        m_hostEditGuard = false;
        throw;
    }
    m_hostEditGuard = false;
    return true;
}

double CPluginCore::NormalizedToPlain(uint32_t id, double value) const
{
    if (id != kProgramParameterId || m_programNames.empty())
        return value;
    const double steps = double(m_programNames.size() - 1);
    return std::floor(std::min(steps, std::max(0.0, value) * (steps + 1)));
}

double CPluginCore::PlainToNormalized(uint32_t id, double value) const
{
    if (id != kProgramParameterId || m_programNames.size() < 2)
        return id == kProgramParameterId ? 0.0 : value;
    return std::clamp(value / double(m_programNames.size() - 1), 0.0, 1.0);
}

bool CPluginCore::ValueText(uint32_t id, double value, CString& text) const
{
    if (id == kProgramParameterId) {
        const size_t program = size_t(NormalizedToPlain(id, value));
        if (program >= m_programNames.size())
            return false;
        text = m_programNames[program];
        return true;
    }
    text = FormatString("%.2f", value);
    return true;
}

bool CPluginCore::TextValue(uint32_t id, const CString& text, double& value) const
{
    if (id == kProgramParameterId) {
        for (size_t p = 0; p < m_programNames.size(); ++p)
            if (m_programNames[p] == text) {
                value = PlainToNormalized(id, double(p));
                return true;
            }
        return false;
    }
    double parsed = 0;
    if (!ParseDouble(text, parsed))
        return false;
    value = std::clamp(parsed, 0.0, 1.0);
    return true;
}

// A program the host chose: when it is another one, the manager switches and the host
// hears that every value may have changed.
void CPluginCore::ApplyProgram(int program)
{
    CInstPresetManager* manager = m_presetManager;
    IPluginEngineServices& engine = PluginEngine();
    if (!manager || program == engine.GetCurrentProgram(manager))
        return;
    engine.SelectProgram(manager, program);
    RefreshParameterObjects();
    RepaintAll();
    HostRestart(Restart::parameterValues);
}

// On our UI thread: the engine switches to the program the host automated; the host's
// parameter objects follow on the host's thread.
void CPluginCore::SwitchToAutomatedProgram(double normalized)
{
    HostParameter* parameter = FindParameter(kProgramParameterId);
    CInstPresetManager* manager = m_presetManager;
    if (!parameter || !manager)
        return;
    parameter->value = normalized;
    IPluginEngineServices& engine = PluginEngine();
    const int program = int(NormalizedToPlain(kProgramParameterId, normalized));
    if (program == engine.GetCurrentProgram(manager))
        return;
    // The host chose the program: nothing the switch sets is an edit to send back.
    RestoreScope restoring(*this);
    m_hostEditGuard = true;
    try {
        engine.SelectProgram(manager, program);
    } catch (...) {
        m_hostEditGuard = false;
        throw;
    }
    m_hostEditGuard = false;
    ProgramChanged();
}

void CPluginCore::ProgramSwitch::Ask(double normalized)
{
    m_value.store(normalized, std::memory_order_relaxed);
    m_asked.fetch_add(1, std::memory_order_release);
    m_request.Ask();
}

void CPluginCore::ProgramSwitch::WaitUntilMade()
{
    // Long enough for any rebuild; only a UI thread that never runs again reaches it.
    constexpr std::chrono::seconds kHungUiThread{30};
    const uint64_t asked = m_asked.load(std::memory_order_acquire);
    std::unique_lock lock(m_lock);
    if (m_made >= asked)
        return;
    m_madeSignal.wait_for(lock, kHungUiThread, [&] { return m_made >= asked; });
}

void CPluginCore::ProgramSwitch::RunUiRequest()
{
    const uint64_t asked = m_asked.load(std::memory_order_acquire);
    try {
        m_core.SwitchToAutomatedProgram(m_value.load(std::memory_order_relaxed));
    } catch (...) {
        // Nothing thrown reaches the UI thread's loop; the program stays what the engine has.
        OutputDebugStringA("The program the host automated could not be switched to\n");
    }
    {
        std::lock_guard lock(m_lock);
        m_made = std::max(m_made, asked);
    }
    m_madeSignal.notify_all();
}

void CPluginCore::RefreshParameterObjects()
{
    CInstPresetManager* manager = m_presetManager;
    if (!manager)
        return;
    IPluginEngineServices& engine = PluginEngine();
    for (HostParameter& parameter : m_parameters) {
        if (parameter.programChange)
            parameter.value =
                PlainToNormalized(kProgramParameterId, engine.GetCurrentProgram(manager));
        else
            parameter.value = HostNormalized(
                engine.GetParameterValue(manager, int(parameter.id & ~kHostParameterBit)));
    }
}

void CPluginCore::RepaintAll()
{
    if (!m_synth || !m_root)
        return;
    m_synth->InvalidateComponent(m_root, Gdiplus::RectF(), false);
    m_synth->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

// ---- State ------------------------------------------------------------------------------------

bool CPluginCore::GetPresetChunk(std::vector<BYTE>& chunk, bool currentOnly)
{
    CInstPresetManager* manager = m_presetManager;
    IPluginEngineServices& engine = PluginEngine();
    return manager && engine.GetProgramCount(manager) >= 1 && engine.GetChunk(manager, chunk, currentOnly) &&
           !chunk.empty() && chunk.size() <= size_t(kMaxStateLength);
}

bool CPluginCore::SetPresetChunk(const BYTE* bytes, size_t length, bool currentOnly)
{
    CInstPresetManager* manager = m_presetManager;
    if (!manager || !bytes || length == 0)
        return false;
    RestoreScope restoring(*this);
    if (!PluginEngine().SetChunk(manager, bytes, length, currentOnly))
        return false;
    RefreshParameterObjects();
    return true;
}

bool CPluginCore::SaveState(const std::function<bool(const void*, int32_t)>& write)
{
    std::vector<BYTE> chunk;
    if (!GetPresetChunk(chunk))
        return false;
    BYTE length[4];
    const uint32_t size = uint32_t(chunk.size());
    for (int b = 0; b < 4; ++b)
        length[b] = BYTE(size >> (8 * b));
    return write(length, 4) && write(chunk.data(), int32_t(size));
}

bool CPluginCore::LoadState(const std::function<bool(void*, int32_t)>& read)
{
    CInstPresetManager* manager = m_presetManager;
    IPluginEngineServices& engine = PluginEngine();
    if (!manager || engine.GetProgramCount(manager) < 1)
        return false;
    BYTE length[4] = {};
    if (!read(length, 4))
        return false;
    const int32_t size = int32_t(uint32_t(length[0]) | uint32_t(length[1]) << 8 |
                                 uint32_t(length[2]) << 16 | uint32_t(length[3]) << 24);
    if (size < 0)
        return false;
    // Read in steps, so that a length larger than the stream fails at its end instead of
    // being allocated first.
    std::vector<BYTE> chunk;
    constexpr int32_t kStep = 65536;
    while (int32_t(chunk.size()) < size) {
        const int32_t step = std::min(kStep, size - int32_t(chunk.size()));
        const size_t at = chunk.size();
        chunk.resize(at + size_t(step));
        if (!read(chunk.data() + at, step))
            return false;
    }
    RestoreScope restoring(*this);
    if (!engine.SetChunk(manager, chunk.data(), chunk.size(), false))
        return false;
    RefreshParameterObjects();
    return true;
}

// ---- The engine's calls for the host ----------------------------------------------------

bool CPluginCore::OnHostUiThread() const
{
    return std::this_thread::get_id() == m_hostThread.load(std::memory_order_relaxed);
}

void CPluginCore::Request(const HostRequest& request)
{
    if (OnHostUiThread()) {
        UiLockGuard lock;
        Deliver(request);
        return;
    }
    m_hostRequests.Push(request);
}

void CPluginCore::DeliverHostRequests()
{
    if (!OnHostUiThread())
        return;
    HostRequest request;
    while (m_hostRequests.Pop(request))
        Deliver(request);
}

void CPluginCore::Deliver(const HostRequest& request)
{
    switch (request.kind) {
    case HostRequest::beginEdit:
        HostBeginEdit(request.id);
        break;
    case HostRequest::endEdit:
        HostEndEdit(request.id);
        break;
    case HostRequest::performEdit:
        // The engine holds the value already: the host is shown it too, whether or not it
        // echoes the edit back (the echo changes nothing).
        if (HostParameter* parameter = FindParameter(request.id))
            parameter->value = std::clamp(request.value, 0.0, 1.0);
        m_hostEditGuard = true;
        HostPerformEdit(request.id, request.value);
        m_hostEditGuard = false;
        break;
    case HostRequest::restart:
        HostRestart(request.what);
        break;
    case HostRequest::programChanged:
        m_programChangePosted.store(false);
        ProgramChanged();
        break;
    case HostRequest::automatedParameter:
        DeliverAutomation(request.id);
        break;
    }
}

// The UI half of a parameter the host automated: the schematic heard the value inside the
// block; the parameter object takes the latest value.
void CPluginCore::DeliverAutomation(uint32_t id)
{
    const size_t index = size_t(id & ~kHostParameterBit);
    if (index >= m_automationCount)
        return;
    AutomationSlot& slot = m_automation[index];
    // Cleared first: a value the audio thread stores from here on posts a new request.
    slot.posted.store(false, std::memory_order_seq_cst);
    const double value = slot.latest.load(std::memory_order_seq_cst);
    if (HostParameter* parameter = FindParameter(id))
        parameter->value = value;
}

void CPluginCore::ProgramChanged()
{
    if (!OnHostUiThread()) {
        // One waiting request however many changes come before the host's next call.
        if (!m_programChangePosted.exchange(true) &&
            !m_hostRequests.Push({HostRequest::programChanged, 0, 0, Restart::parameterValues}))
            m_programChangePosted.store(false);
        return;
    }
    UiLockGuard lock;
    if (!m_root || !m_presetManager || m_hostEditGuard)
        return;
    m_hostEditGuard = true;
    RefreshParameterObjects();
    RepaintAll();
    HostRestart(Restart::parameterValues);
    m_hostEditGuard = false;
}

void CPluginCore::SetEditing(int index, bool begin)
{
    if (m_hostRestoring || index < 0 || index >= int(kHostParameterBit))
        return;
    Request({begin ? HostRequest::beginEdit : HostRequest::endEdit,
             uint32_t(index) | kHostParameterBit, 0, Restart::parameterValues});
}

void CPluginCore::PerformEdit(int index, float value)
{
    // The echo guard holds when the edit is made: a change the host is applying is not
    // sent back to it, however late the edit would be delivered.
    if (m_hostEditGuard || m_hostRestoring || index < 0 || index >= int(kHostParameterBit))
        return;
    Request({HostRequest::performEdit, uint32_t(index) | kHostParameterBit, double(value),
             Restart::parameterValues});
}

void CPluginCore::SetLatency(int samples)
{
    m_latency.store(samples, std::memory_order_relaxed);
    Request({HostRequest::restart, 0, 0, Restart::latency});
}
