// The VST 3 plug-in object's control side: what the host sees after initialize (buses,
// the unit and its program list, the parameters) in VST 3's types, the host's parameter
// calls and the state through its streams, each handed to the core.
#include "shell/plugin/CVst3Synth.h"
#include "platform/window/WindowLayer.h"
#include "shell/plugin/CVst3Editor.h"

#include "platform/mfc/Cp1252.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/Vst3Strings.h"
#include "platform/win/UiLock.h"
#include "shell/plugin/PluginEngineServices.h"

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

// A host entry point of the UI thread: the UI lock for its length, and what the engine
// queued for the host handed over first.
class UiEntry {
public:
    // m_lock is a member, so it is taken before this body runs: the delivery already happens under
    // the UI lock, which then stays held until the entry object leaves its scope.
    explicit UiEntry(CPluginCore& core) { core.DeliverHostRequests(); }

private:
    UiLockGuard m_lock;
};

} // namespace

// ---- IPluginBase --------------------------------------------------------------------------

tresult CVst3Synth::initialize(FUnknown* context)
{
    try {
        UiLockGuard lock;
        // DeclareBuses() only appends, so the lists are emptied first; a second initialize would
        // otherwise declare every bus twice.
        m_audioIn.clear();
        m_audioOut.clear();
        m_eventIn.clear();
        m_eventOut.clear();
        Initialize();
        // Follows Initialize() because the bus layout is made from the core's channel counts,
        // names and MIDI flags.
        DeclareBuses();
        if (context) {
            // The host's name is optional: with no context, no IHostApplication or a failing
            // getName(), the step is skipped and initialize still succeeds.
            ComPtr<IHostApplication> host =
                ComPtr<FUnknown>::Share(context).As<IHostApplication>();
            String128 name = {};
            if (host && host->getName(name) == kResultOk)
                PluginEngine().HostSync_SetHostInfo(Narrow(FieldText(name)), ::CString(), 0);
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
        // Dropped before the core shuts down: the Host... callbacks test m_handler, so an edit or
        // restart raised during Terminate() no longer reaches the host.
        m_handler.reset();
        Terminate();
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
    // Channels are paired in order, and an odd last one gets a mono bus. With 5 channels, i runs
    // 0, 2, 4: two stereo buses for channels 0+1 and 2+3, then a mono bus for channel 4. With 0
    // channels no bus is declared.
    for (int i = 0; i < channels; i += 2) {
        ::CString name = input ? InputChannelName(i) : OutputChannelName(i);
        Bus bus = {};
        if (channels - i >= 2) {
            // A stereo bus carries both channel names joined by a plus sign, so "L" and "R" would
            // show as "L+R".
            name += "+";
            name += input ? InputChannelName(i + 1) : OutputChannelName(i + 1);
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
    DeclareAudioBuses(m_audioIn, InputChannelCount(), true);
    DeclareAudioBuses(m_audioOut, OutputChannelCount(), false);
    // An event bus has one channel, and its arrangement stays zero from the initialiser;
    // getBusArrangement() looks only at the audio lists, so that value is not reported.
    const auto eventBus = [](const ::CString& name) {
        Bus bus = {};
        CopyText(bus.name, Wide(name));
        bus.channels = 1;
        bus.active = true;
        return bus;
    };
    if (HasMidiInput())
        m_eventIn.push_back(eventBus(MidiInputName()));
    if (HasMidiOutput())
        m_eventOut.push_back(eventBus(MidiOutputName()));
}

int32 CVst3Synth::getBusCount(MediaType type, BusDirection dir)
{
    // Any direction other than kInput is treated as output, here and in the other bus calls.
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
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= buses.size())
        return kInvalidArgument;
    const Bus& bus = buses[size_t(index)];
    info = BusInfo();
    info.mediaType = type;
    info.direction = dir;
    info.channelCount = bus.channels;
    std::memcpy(info.name, bus.name, sizeof info.name);
    info.busType = kMain;
    // Tells the host the starting state, matching the active = true of the declaration; it does
    // not follow later activateBus() calls.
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
    // Any nonzero state counts as active. The bus stays in its list, so counts and indexes do not
    // change.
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
    // The layout is fixed by the schematic, so this only compares and stores nothing: the host's
    // proposal must have the same number of buses and the same arrangement for each. For one
    // stereo output, a proposal of one mono output gives kResultFalse.
    if (numIns != int32(m_audioIn.size()) || numOuts != int32(m_audioOut.size()))
        return kResultFalse;
    // A null array is accepted only for a direction without buses, where the loops below do not
    // read it.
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

int32 CVst3Synth::getParameterCount()
{
    UiEntry entry(*this);
    return int32(HostParameters().size());
}

tresult CVst3Synth::getParameterInfo(int32 index, ParameterInfo& info)
{
    try {
        // The lock lasts to the end of the call, so it covers reading the list as well as the
        // index test.
        UiEntry entry(*this);
        const std::vector<HostParameter>& parameters = HostParameters();
        if (index < 0 || size_t(index) >= parameters.size())
            return kInvalidArgument;
        const HostParameter& parameter = parameters[size_t(index)];
        info = ParameterInfo();
        info.id = parameter.id;
        CopyText(info.title, Wide(parameter.title));
        CopyText(info.units, Wide(parameter.units));
        info.stepCount = parameter.stepCount;
        info.defaultNormalizedValue = parameter.defaultValue;
        info.unitId = kRootUnitId;
        // A program change parameter is also marked as a list, so that the host offers its steps
        // as entries; the others can only be automated.
        info.flags = parameter.programChange ? ParameterInfo::kCanAutomate | ParameterInfo::kIsList |
                                                   ParameterInfo::kIsProgramChange
                                             : ParameterInfo::kCanAutomate;
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
    try {
        UiEntry entry(*this);
        ::CString text;
        // The order matters: the id and the buffer are checked first, so ValueText() runs only for
        // a known parameter with somewhere to put the text.
        if (!FindParameter(id) || !string || !ValueText(id, value, text))
            return kInvalidArgument;
        // A String128 parameter is only a pointer in here, so the array size has to be given
        // explicitly, unlike for the info fields above.
        CopyText(string, 128, Wide(text));
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::getParamValueByString(ParamID id, TChar* string, ParamValue& value)
{
    try {
        UiEntry entry(*this);
        if (!FindParameter(id) || !string)
            return kInvalidArgument;
        // Text that cannot be turned into a value gives kResultFalse, while an unknown id or a
        // null string gives kInvalidArgument.
        return TextValue(id, Narrow(FieldText(string, 128)), value) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

ParamValue CVst3Synth::normalizedParamToPlain(ParamID id, ParamValue value)
{
    // Both conversions go straight to the core, without the UI lock and without delivering queued
    // requests.
    return NormalizedToPlain(id, value);
}

ParamValue CVst3Synth::plainParamToNormalized(ParamID id, ParamValue value)
{
    return PlainToNormalized(id, value);
}

ParamValue CVst3Synth::getParamNormalized(ParamID id)
{
    UiEntry entry(*this);
    return ParameterValue(id);
}

tresult CVst3Synth::setParamNormalized(ParamID id, ParamValue value)
{
    try {
        UiEntry entry(*this);
        return SetParameterValue(id, value) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::setComponentHandler(IComponentHandler* handler)
{
    UiEntry entry(*this);
    // The entry above has already run its delivery, so requests queued until now go out before the
    // handler changes. While m_handler is empty, the Host... callbacks drop what they are given.
    m_handler = ComPtr<IComponentHandler>::Share(handler);
    return kResultOk;
}

IPlugView* CVst3Synth::createView(FIDString name)
{
    try {
        // Exactly "editor"; without a display (or once the server is lost) there is none.
        if (!name || std::strcmp(name, "editor") != 0 || !GetSynth() || !WindowLayer::Get())
            return nullptr;
        // Several of the interface bases bring their own FUnknown, so the cast picks one of them;
        // a direct conversion would be ambiguous. The view takes a reference through it, which
        // keeps this object, and so the core it refers to, alive as long as the view.
        return new CVst3Editor(static_cast<IEditController*>(this), *this);
    } catch (...) {
        return nullptr;
    }
}

tresult CVst3Synth::setComponentState(IBStream*)
{
    // Component and controller share one state, which setState() loads, so there is nothing to
    // pass from one to the other.
    return kNotImplemented;
}

tresult CVst3Synth::setKnobMode(KnobMode mode)
{
    // The mode is only checked against the known range and not stored.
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
        if (!stream)
            return kResultFalse;
        // Adapts the host's stream to the core's writer. A short write counts as a failure even if
        // the stream reports success: 3 of 4 bytes written gives false. The const_cast is there
        // because IBStream::write takes a non-const pointer.
        const auto write = [stream](const void* bytes, int32_t length) {
            int32 written = 0;
            return stream->write(const_cast<void*>(bytes), length, &written) == kResultOk &&
                   written == length;
        };
        return SaveState(write) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

tresult CVst3Synth::setState(IBStream* stream)
{
    try {
        UiEntry entry(*this);
        if (!stream)
            return kResultFalse;
        // The reading counterpart, with the same rule: a stream that ends early gives false, so
        // the core does not take a partly filled buffer for data.
        const auto read = [stream](void* bytes, int32_t length) {
            int32 done = 0;
            return stream->read(bytes, length, &done) == kResultOk && done == length;
        };
        return LoadState(read) ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

// ---- Units ------------------------------------------------------------------------------------

int32 CVst3Synth::getUnitCount()
{
    // There is just the root unit; the parameters and the program list, if there is one, belong to
    // it.
    return 1;
}

tresult CVst3Synth::getUnitInfo(int32 index, UnitInfo& info)
{
    if (index != 0)
        return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    CopyText(info.name, u"Root");
    // List id 0 ties three calls together: getProgramListInfo() reports it and getProgramName()
    // accepts no other, so a change has to be made in all of them.
    info.programListId = HasProgramList() ? 0 : kNoProgramListId;
    return kResultOk;
}

int32 CVst3Synth::getProgramListCount()
{
    return HasProgramList() ? 1 : 0;
}

tresult CVst3Synth::getProgramListInfo(int32 index, ProgramListInfo& info)
{
    // The same condition as in getProgramListCount(), so a host asking for list 0 when the count
    // is 0 is refused.
    if (index != 0 || !HasProgramList())
        return kInvalidArgument;
    info.id = 0;
    CopyText(info.name, u"Programs");
    info.programCount = ProgramCount();
    return kResultOk;
}

tresult CVst3Synth::getProgramName(ProgramListID listId, int32 program, String128 name)
{
    // Programs are counted from 0: with a ProgramCount() of 16, 0 to 15 are valid and 16 is
    // refused.
    if (listId != 0 || !name || program < 0 || program >= ProgramCount())
        return kInvalidArgument;
    CopyText(name, 128, Wide(ProgramName(program)));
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
    // Selecting the root unit succeeds without doing anything, as it is the one getSelectedUnit()
    // always returns.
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
