// The plug-in object's control side: what the host sees after initialize (buses, the
// unit and its program list, the parameters), host parameter and program changes, the
// state, and the engine's edits carried to the host's UI thread.
#include "shell/plugin/CVst3Synth.h"

#include "engine/CInstCustom.h"
#include "platform/mfc/Cp1252.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/Vst3Strings.h"
#include "platform/win/UiLock.h"
#include "shell/PluginStartup.h"
#include "shell/StringUtils.h"
#include "shell/plugin/Vst3EngineServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace vst3;

namespace {

// Our 8-bit texts are Windows-1252; the host's are UTF-16.
std::u16string Wide(const ::CString& text)
{
    return CStringToUtf16(text);
}

::CString Narrow(std::u16string_view text)
{
    return Utf16ToCString(text);
}

// What the host is shown of a schematic value: a normalized value is 0 to 1, whatever
// the schematic holds.
double HostNormalized(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

bool ParseDouble(const ::CString& text, double& value)
{
    const char* begin = text.GetString();
    const char* end = begin + text.GetLength();
    while (begin < end && *begin == ' ')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr != begin;
}

// A host entry point of the UI thread: the UI lock for its length, and what the engine
// queued for the host handed over first.
class UiEntry {
public:
    explicit UiEntry(CVst3Synth& synth) { synth.DeliverHostRequests(); }

private:
    UiLockGuard m_lock;
};

} // namespace

// ---- IPluginBase --------------------------------------------------------------------------

tresult CVst3Synth::initialize(FUnknown* context)
{
    try {
        m_hostThread.store(std::this_thread::get_id());
        UiLockGuard lock;
        m_audioIn.clear();
        m_audioOut.clear();
        m_eventIn.clear();
        m_eventOut.clear();
        DeclareParameters();
        DeclareBuses();
        if (context) {
            ComPtr<IHostApplication> host =
                ComPtr<FUnknown>::Share(context).As<IHostApplication>();
            String128 name = {};
            if (host && host->getName(name) == kResultOk)
                Vst3Engine().HostSync_SetHostInfo(Narrow(FieldText(name)), ::CString(), 0);
        }
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::terminate()
{
    try {
        UiLockGuard lock;
        m_handler.reset();
        m_parameters.clear();
        m_programNames.clear();
        m_hasProgramList = false;
        m_audioIn.clear();
        m_audioOut.clear();
        m_eventIn.clear();
        m_eventOut.clear();
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

// ---- Buses ----------------------------------------------------------------------------------

void CVst3Synth::DeclareAudioBuses(std::vector<Bus>& buses, int channels, bool input)
{
    IVst3EngineServices& engine = Vst3Engine();
    for (int i = 0; i < channels; i += 2) {
        ::CString name = input ? engine.GetInputBusName(m_synth.get(), i)
                             : engine.GetOutputBusName(m_synth.get(), i);
        Bus bus = {};
        if (channels - i >= 2) {
            name += "+";
            name += input ? engine.GetInputBusName(m_synth.get(), i + 1)
                          : engine.GetOutputBusName(m_synth.get(), i + 1);
            bus.channels = 2;
            bus.arrangement = speaker::kStereo;
        } else {
            bus.channels = 1;
            bus.arrangement = speaker::kMono;
        }
        CopyText(bus.name, Wide(name));
        bus.active = true;
        buses.push_back(bus);
    }
}

void CVst3Synth::DeclareBuses()
{
    DeclareAudioBuses(m_audioIn, m_inputChannels, true);
    DeclareAudioBuses(m_audioOut, m_outputChannels, false);
    IVst3EngineServices& engine = Vst3Engine();
    const auto eventBus = [](const ::CString& name) {
        Bus bus = {};
        CopyText(bus.name, Wide(name));
        bus.channels = 1;
        bus.active = true;
        return bus;
    };
    if (engine.HasHostMidiInput(m_synth.get()))
        m_eventIn.push_back(eventBus(engine.GetMidiInName(m_synth.get())));
    if (engine.HasHostMidiOutput(m_synth.get()))
        m_eventOut.push_back(eventBus(engine.GetMidiOutName(m_synth.get())));
}

int32 CVst3Synth::getBusCount(MediaType type, BusDirection dir)
{
    const bool in = dir == kInput;
    if (type == kAudio)
        return int32((in ? m_audioIn : m_audioOut).size());
    if (type == kEvent)
        return int32((in ? m_eventIn : m_eventOut).size());
    return 0;
}

tresult CVst3Synth::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info)
{
    if (type != kAudio && type != kEvent)
        return kInvalidArgument;
    const bool in = dir == kInput;
    const std::vector<Bus>& buses =
        type == kAudio ? (in ? m_audioIn : m_audioOut) : (in ? m_eventIn : m_eventOut);
    if (index < 0 || size_t(index) >= buses.size())
        return kInvalidArgument;
    const Bus& bus = buses[size_t(index)];
    info = BusInfo();
    info.mediaType = type;
    info.direction = dir;
    info.channelCount = bus.channels;
    std::memcpy(info.name, bus.name, sizeof info.name);
    info.busType = kMain;
    info.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult CVst3Synth::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    if (type != kAudio && type != kEvent)
        return kInvalidArgument;
    const bool in = dir == kInput;
    std::vector<Bus>& buses =
        type == kAudio ? (in ? m_audioIn : m_audioOut) : (in ? m_eventIn : m_eventOut);
    if (index < 0 || size_t(index) >= buses.size())
        return kInvalidArgument;
    buses[size_t(index)].active = state != 0;
    return kResultOk;
}

tresult CVst3Synth::getControllerClassId(TUID)
{
    // Component and controller are one object.
    return kNotImplemented;
}

tresult CVst3Synth::setIoMode(IoMode)
{
    return kNotImplemented;
}

tresult CVst3Synth::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult CVst3Synth::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                       SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != int32(m_audioIn.size()) || numOuts != int32(m_audioOut.size()))
        return kResultFalse;
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kResultFalse;
    for (int32 i = 0; i < numIns; ++i)
        if (inputs[i] != m_audioIn[size_t(i)].arrangement)
            return kResultFalse;
    for (int32 i = 0; i < numOuts; ++i)
        if (outputs[i] != m_audioOut[size_t(i)].arrangement)
            return kResultFalse;
    return kResultOk;
}

tresult CVst3Synth::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement)
{
    const std::vector<Bus>& buses = dir == kInput ? m_audioIn : m_audioOut;
    if (index < 0 || size_t(index) >= buses.size())
        return kInvalidArgument;
    arrangement = buses[size_t(index)].arrangement;
    return kResultOk;
}

// ---- Parameters -----------------------------------------------------------------------------

void CVst3Synth::DeclareParameters()
{
    m_parameters.clear();
    m_programNames.clear();
    m_hasProgramList = true;
    CInstPresetManager* manager = PresetManager();
    IVst3EngineServices& engine = Vst3Engine();
    const int programs = manager ? engine.GetProgramCount(manager) : 0;
    m_programNames.resize(size_t(std::max(programs, 0)));
    for (int p = 0; p < programs; ++p)
        CopyText(m_programNames[size_t(p)].text, Wide(engine.GetProgramName(manager, p)));
    if (!manager)
        return;
    if (programs > 0) {
        Parameter program;
        program.info = ParameterInfo();
        program.info.id = kProgramParameterId;
        CopyText(program.info.title, u"Program");
        program.info.stepCount = programs - 1;
        program.info.unitId = kRootUnitId;
        program.info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList |
                             ParameterInfo::kIsProgramChange;
        program.value = plainParamToNormalized(kProgramParameterId,
                                               engine.GetCurrentProgram(manager));
        m_parameters.push_back(program);
    }
    // Ids are index | 0x8000: indexes from 0x8000 on would come back onto smaller ones.
    const int count = std::min(engine.GetParameterCount(manager), int(kHostParameterBit));
    for (int i = 0; i < count; ++i) {
        Parameter parameter;
        parameter.info = ParameterInfo();
        parameter.info.id = ParamID(i) | kHostParameterBit;
        CopyText(parameter.info.title, Wide(engine.GetParameterTitle(manager, i)));
        CopyText(parameter.info.units, Wide(engine.GetParameterUnits(manager, i)));
        parameter.info.stepCount = 0;
        parameter.value = HostNormalized(engine.GetParameterValue(manager, i));
        parameter.info.defaultNormalizedValue = parameter.value;
        parameter.info.unitId = kRootUnitId;
        parameter.info.flags = ParameterInfo::kCanAutomate;
        m_parameters.push_back(parameter);
    }
    // The audio thread's table of automated values, one slot per host parameter, and room
    // for one point queue per parameter in a block.
    m_automation = std::make_unique<AutomationSlot[]>(size_t(count));
    m_automationCount = size_t(count);
    m_pointQueues = std::make_unique<PointQueue[]>(m_parameters.size());
    m_pointQueueCapacity = m_parameters.size();
}

CVst3Synth::Parameter* CVst3Synth::FindParameter(ParamID id)
{
    for (Parameter& parameter : m_parameters)
        if (parameter.info.id == id)
            return &parameter;
    return nullptr;
}

int32 CVst3Synth::getParameterCount()
{
    UiEntry entry(*this);
    return int32(m_parameters.size());
}

tresult CVst3Synth::getParameterInfo(int32 index, ParameterInfo& info)
{
    UiEntry entry(*this);
    if (index < 0 || size_t(index) >= m_parameters.size())
        return kInvalidArgument;
    info = m_parameters[size_t(index)].info;
    return kResultOk;
}

tresult CVst3Synth::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
    try {
        UiEntry entry(*this);
        Parameter* parameter = FindParameter(id);
        if (!parameter || !string)
            return kInvalidArgument;
        if (id == kProgramParameterId) {
            const size_t program = size_t(normalizedParamToPlain(id, value));
            if (program >= m_programNames.size())
                return kInvalidArgument;
            std::memcpy(string, m_programNames[program].text, sizeof(String128));
            return kResultOk;
        }
        CopyText(string, 128, Wide(FormatString("%.2f", value)));
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::getParamValueByString(ParamID id, TChar* string, ParamValue& value)
{
    try {
        UiEntry entry(*this);
        Parameter* parameter = FindParameter(id);
        if (!parameter || !string)
            return kInvalidArgument;
        const std::u16string_view text = FieldText(string, 128);
        if (id == kProgramParameterId) {
            for (size_t p = 0; p < m_programNames.size(); ++p)
                if (FieldText(m_programNames[p].text) == text) {
                    value = plainParamToNormalized(id, double(p));
                    return kResultOk;
                }
            return kResultFalse;
        }
        double parsed = 0;
        if (!ParseDouble(Narrow(text), parsed))
            return kResultFalse;
        value = std::clamp(parsed, 0.0, 1.0);
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

ParamValue CVst3Synth::normalizedParamToPlain(ParamID id, ParamValue value)
{
    if (id != kProgramParameterId || m_programNames.empty())
        return value;
    const double steps = double(m_programNames.size() - 1);
    return std::floor(std::min(steps, std::max(0.0, value) * (steps + 1)));
}

ParamValue CVst3Synth::plainParamToNormalized(ParamID id, ParamValue value)
{
    if (id != kProgramParameterId || m_programNames.size() < 2)
        return id == kProgramParameterId ? 0.0 : value;
    return std::clamp(value / double(m_programNames.size() - 1), 0.0, 1.0);
}

ParamValue CVst3Synth::getParamNormalized(ParamID id)
{
    UiEntry entry(*this);
    Parameter* parameter = FindParameter(id);
    return parameter ? parameter->value : 0.0;
}

tresult CVst3Synth::setParamNormalized(ParamID id, ParamValue value)
{
    try {
        UiEntry entry(*this);
        Parameter* parameter = FindParameter(id);
        CInstPresetManager* manager = PresetManager();
        if (!parameter || !manager || m_hostEditGuard || std::isnan(value))
            return kResultFalse;
        value = std::clamp(value, 0.0, 1.0);
        m_hostEditGuard = true;
        parameter->value = value;
        if (id != kProgramParameterId)
            Vst3Engine().SetParameter(manager, int(id & ~kHostParameterBit), float(value));
        else
            ApplyProgram(int(normalizedParamToPlain(id, value)));
        m_hostEditGuard = false;
        return kResultOk;
    } catch (...) {
        m_hostEditGuard = false;
        return kInternalError;
    }
}

// A program the host chose: when it is another one, the manager switches and the host
// hears that every value may have changed.
void CVst3Synth::ApplyProgram(int program)
{
    CInstPresetManager* manager = PresetManager();
    IVst3EngineServices& engine = Vst3Engine();
    if (!manager || program == engine.GetCurrentProgram(manager))
        return;
    engine.SelectProgram(manager, program);
    RefreshParameterObjects();
    RepaintAll();
    Restart(kParamValuesChanged);
}

void CVst3Synth::RefreshParameterObjects()
{
    CInstPresetManager* manager = PresetManager();
    if (!manager)
        return;
    IVst3EngineServices& engine = Vst3Engine();
    for (Parameter& parameter : m_parameters) {
        if (parameter.info.id == kProgramParameterId)
            parameter.value = plainParamToNormalized(kProgramParameterId,
                                                     engine.GetCurrentProgram(manager));
        else
            parameter.value = HostNormalized(
                engine.GetParameterValue(manager, int(parameter.info.id & ~kHostParameterBit)));
    }
}

void CVst3Synth::RepaintAll()
{
    if (!m_synth || !m_root)
        return;
    m_synth->InvalidateComponent(m_root, Gdiplus::RectF(), false);
    m_synth->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

tresult CVst3Synth::setComponentHandler(IComponentHandler* handler)
{
    UiEntry entry(*this);
    m_handler = ComPtr<IComponentHandler>::Share(handler);
    return kResultOk;
}

IPlugView* CVst3Synth::createView(FIDString)
{
    // The editor view comes with the view layer; until then the host shows its own.
    return nullptr;
}

tresult CVst3Synth::setComponentState(IBStream*)
{
    return kNotImplemented;
}

tresult CVst3Synth::setKnobMode(KnobMode mode)
{
    return mode >= kCircularMode && mode <= kLinearMode ? kResultOk : kResultFalse;
}

tresult CVst3Synth::openHelp(TBool)
{
    return kResultFalse;
}

tresult CVst3Synth::openAboutBox(TBool)
{
    return kResultFalse;
}

// ---- State ------------------------------------------------------------------------------------

tresult CVst3Synth::getState(IBStream* stream)
{
    try {
        UiEntry entry(*this);
        CInstPresetManager* manager = PresetManager();
        IVst3EngineServices& engine = Vst3Engine();
        if (!stream || !manager || engine.GetProgramCount(manager) < 1)
            return kResultFalse;
        std::vector<BYTE> chunk;
        if (!engine.GetChunk(manager, chunk) || chunk.empty() || chunk.size() > 0x7FFFFFFF)
            return kResultFalse;
        BYTE length[4];
        const uint32 size = uint32(chunk.size());
        for (int b = 0; b < 4; ++b)
            length[b] = BYTE(size >> (8 * b));
        int32 written = 0;
        if (stream->write(length, 4, &written) != kResultOk || written != 4)
            return kResultFalse;
        if (stream->write(chunk.data(), int32(size), &written) != kResultOk ||
            written != int32(size))
            return kResultFalse;
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::setState(IBStream* stream)
{
    try {
        UiEntry entry(*this);
        CInstPresetManager* manager = PresetManager();
        IVst3EngineServices& engine = Vst3Engine();
        if (!stream || !manager || engine.GetProgramCount(manager) < 1)
            return kResultFalse;
        BYTE length[4] = {};
        int32 read = 0;
        if (stream->read(length, 4, &read) != kResultOk || read != 4)
            return kResultFalse;
        const int32 size = int32(uint32(length[0]) | uint32(length[1]) << 8 |
                                 uint32(length[2]) << 16 | uint32(length[3]) << 24);
        if (size < 0)
            return kResultFalse;
        // Read in steps, so that a length larger than the stream fails at its end
        // instead of being allocated first.
        std::vector<BYTE> chunk;
        constexpr int32 kStep = 65536;
        while (int32(chunk.size()) < size) {
            const int32 step = std::min(kStep, size - int32(chunk.size()));
            const size_t at = chunk.size();
            chunk.resize(at + size_t(step));
            if (stream->read(chunk.data() + at, step, &read) != kResultOk || read != step)
                return kResultFalse;
        }
        if (!engine.SetChunk(manager, chunk.data(), chunk.size()))
            return kResultFalse;
        RefreshParameterObjects();
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

// ---- Units ------------------------------------------------------------------------------------

int32 CVst3Synth::getUnitCount()
{
    return 1;
}

tresult CVst3Synth::getUnitInfo(int32 index, UnitInfo& info)
{
    if (index != 0)
        return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    CopyText(info.name, u"Root");
    info.programListId = m_hasProgramList ? 0 : kNoProgramListId;
    return kResultOk;
}

int32 CVst3Synth::getProgramListCount()
{
    return m_hasProgramList ? 1 : 0;
}

tresult CVst3Synth::getProgramListInfo(int32 index, ProgramListInfo& info)
{
    if (index != 0 || !m_hasProgramList)
        return kInvalidArgument;
    info.id = 0;
    CopyText(info.name, u"Programs");
    info.programCount = int32(m_programNames.size());
    return kResultOk;
}

tresult CVst3Synth::getProgramName(ProgramListID listId, int32 program, String128 name)
{
    if (listId != 0 || !name || program < 0 || size_t(program) >= m_programNames.size())
        return kInvalidArgument;
    std::memcpy(name, m_programNames[size_t(program)].text, sizeof(String128));
    return kResultOk;
}

tresult CVst3Synth::getProgramInfo(ProgramListID, int32, vst3::CString, String128)
{
    return kResultFalse;
}

tresult CVst3Synth::hasProgramPitchNames(ProgramListID, int32)
{
    return kResultFalse;
}

tresult CVst3Synth::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kResultFalse;
}

UnitID CVst3Synth::getSelectedUnit()
{
    return kRootUnitId;
}

tresult CVst3Synth::selectUnit(UnitID unitId)
{
    return unitId == kRootUnitId ? kResultOk : kResultFalse;
}

tresult CVst3Synth::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kResultFalse;
}

tresult CVst3Synth::setUnitProgramData(int32, int32, IBStream*)
{
    return kResultFalse;
}

// ---- The engine's calls for the host ----------------------------------------------------

bool CVst3Synth::OnHostUiThread() const
{
    return std::this_thread::get_id() == m_hostThread.load(std::memory_order_relaxed);
}

void CVst3Synth::Request(const HostRequest& request)
{
    if (OnHostUiThread()) {
        UiLockGuard lock;
        Deliver(request);
        return;
    }
    m_hostRequests.Push(request);
}

void CVst3Synth::DeliverHostRequests()
{
    if (!OnHostUiThread())
        return;
    HostRequest request;
    while (m_hostRequests.Pop(request))
        Deliver(request);
}

void CVst3Synth::Restart(int32 flags)
{
    if (m_handler)
        m_handler->restartComponent(flags);
}

void CVst3Synth::Deliver(const HostRequest& request)
{
    switch (request.kind) {
    case HostRequest::beginEdit:
        if (m_handler)
            m_handler->beginEdit(request.id);
        break;
    case HostRequest::endEdit:
        if (m_handler)
            m_handler->endEdit(request.id);
        break;
    case HostRequest::performEdit:
        if (m_handler) {
            m_hostEditGuard = true;
            m_handler->performEdit(request.id, request.value);
            m_hostEditGuard = false;
        }
        break;
    case HostRequest::restart:
        Restart(request.flags);
        break;
    case HostRequest::programChanged:
        ProgramChanged();
        break;
    case HostRequest::automatedParameter:
        DeliverAutomation(request.id);
        break;
    case HostRequest::automatedProgram:
        if (Parameter* parameter = FindParameter(kProgramParameterId)) {
            parameter->value = request.value;
            m_hostEditGuard = true;
            ApplyProgram(int(normalizedParamToPlain(kProgramParameterId, request.value)));
            m_hostEditGuard = false;
        }
        break;
    }
}

// The UI half of a parameter the host automated: the schematic heard the value inside the
// block; the parameter object takes the latest value.
void CVst3Synth::DeliverAutomation(ParamID id)
{
    const size_t index = size_t(id & ~kHostParameterBit);
    if (index >= m_automationCount)
        return;
    AutomationSlot& slot = m_automation[index];
    // Cleared first: a value the audio thread stores from here on posts a new request.
    slot.posted.store(false, std::memory_order_seq_cst);
    const ParamValue value = slot.latest.load(std::memory_order_seq_cst);
    if (Parameter* parameter = FindParameter(id))
        parameter->value = value;
}

void CVst3Synth::ProgramChanged()
{
    if (!OnHostUiThread()) {
        m_hostRequests.Push({HostRequest::programChanged, 0, 0, 0});
        return;
    }
    UiLockGuard lock;
    if (!m_root || !PresetManager() || m_hostEditGuard)
        return;
    m_hostEditGuard = true;
    RefreshParameterObjects();
    RepaintAll();
    Restart(kParamValuesChanged);
    m_hostEditGuard = false;
}

void CVst3Synth::SetEditing(int index, bool begin)
{
    if (index < 0 || index >= int(kHostParameterBit))
        return;
    Request({begin ? HostRequest::beginEdit : HostRequest::endEdit,
             ParamID(index) | kHostParameterBit, 0, 0});
}

void CVst3Synth::PerformEdit(int index, float value)
{
    // The echo guard holds when the edit is made: a change the host is applying is not
    // sent back to it, however late the edit would be delivered.
    if (m_hostEditGuard || index < 0 || index >= int(kHostParameterBit))
        return;
    Request({HostRequest::performEdit, ParamID(index) | kHostParameterBit, double(value), 0});
}

void CVst3Synth::SetLatency(int samples)
{
    m_latency.store(samples, std::memory_order_relaxed);
    Request({HostRequest::restart, 0, 0, kLatencyChanged});
}
