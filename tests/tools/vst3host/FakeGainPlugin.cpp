// A small VST 3 plug-in of the tests, written against our own declarations: one class,
// a gain processor with one stereo input and output bus, one event input, one parameter
// and a state. So that the output shows what the host delivered, each note-on adds its
// velocity to the left channel at its sample and each note-off to the right one, and each
// note-on is echoed to the host an octave higher.
#include "FakeGainPlugin.h"

#include "platform/vst3/ComObject.h"
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/Vst3Strings.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

// Exports C functions through which a host enters and leaves the module and takes a factory, whose
// gain objects are component, processor and controller in one. A loaded state sets both gains an
// object keeps, while parameter queues change the one used for audio and controller calls the
// other. Object count, entry depth, last process context and host name are library-wide variables
// that further exports read back, so they speak for all instances together.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace vst3;

namespace {

std::atomic<int> g_liveObjects{0};
// Goes up with each ModuleEntry and down with each ModuleExit, so balanced calls bring it back to
// 0.
std::atomic<int> g_entryDepth{0};
// Guards g_lastContext and g_hostName, which plugin objects write and the report exports read,
// possibly on different threads.
std::mutex g_reportMutex;
ProcessContext g_lastContext{};
std::string g_hostName;

// Counts itself among the library's live objects.
struct LiveCount {
    LiveCount() { ++g_liveObjects; }
    ~LiveCount() { --g_liveObjects; }
    // A copy would skip the counting constructor yet still count down when destroyed, so copying
    // is ruled out.
    LiveCount(const LiveCount&) = delete;
    LiveCount& operator=(const LiveCount&) = delete;
};

constexpr int32 kChannels = 2;

BusInfo MakeBus(MediaType type, BusDirection dir, int32 channels, const char16* name)
{
    BusInfo bus{};
    bus.mediaType = type;
    bus.direction = dir;
    bus.channelCount = channels;
    CopyText(bus.name, name);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return bus;
}

// No media type and direction pair occurs twice. getBusCount therefore gives 0 or 1, and the
// methods that take a bus index accept only 0.
const BusInfo kBuses[] = {
    MakeBus(kAudio, kInput, kChannels, u"Stereo In"),
    MakeBus(kAudio, kOutput, kChannels, u"Stereo Out"),
    MakeBus(kEvent, kInput, 16, u"Notes"),
};

// One object serves all three interfaces but keeps two gains: m_gain is what process multiplies by
// and getState saves, m_controllerGain is what the controller methods show and set.
class GainPlugin : public ComObject<IComponent, IAudioProcessor, IEditController> {
public:
    // IPluginBase
    tresult initialize(FUnknown* context) override
    {
        // A held context marks the object as initialised, so another initialize is refused until
        // terminate lets the context go.
        if (m_context)
            return kResultFalse;
        m_context = ComPtr<FUnknown>::Share(context);
        if (const ComPtr<IHostApplication> host = m_context.As<IHostApplication>()) {
            String128 name{};
            host->getName(name);
            // Taken only after getName has returned, so the mutex is never held while the host's
            // code runs.
            std::lock_guard lock(g_reportMutex);
            g_hostName = Utf16ToUtf8(FieldText(name, 128));
        }
        return kResultOk;
    }
    tresult terminate() override
    {
        m_context.reset();
        m_handler.reset();
        return kResultOk;
    }

    // IComponent
    tresult getControllerClassId(TUID) override { return kResultFalse; }
    tresult setIoMode(IoMode) override { return kResultOk; }
    int32 getBusCount(MediaType type, BusDirection dir) override
    {
        int32 count = 0;
        for (const BusInfo& bus : kBuses)
            count += bus.mediaType == type && bus.direction == dir;
        return count;
    }
    tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override
    {
        // The count check also turns down pairs without a bus: an event output at index 0 is an
        // invalid argument.
        if (index != 0 || getBusCount(type, dir) == 0)
            return kInvalidArgument;
        for (const BusInfo& bus : kBuses) {
            if (bus.mediaType == type && bus.direction == dir)
                info = bus;
        }
        return kResultOk;
    }
    tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
    tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool) override
    {
        return index == 0 && getBusCount(type, dir) == 1 ? kResultOk : kInvalidArgument;
    }
    tresult setActive(TBool) override { return kResultOk; }
    tresult setState(IBStream* state) override
    {
        double gain = 0;
        // The stream is read into a local first, so a bad one leaves both gains as they were.
        if (!ReadState(state, gain))
            return kResultFalse;
        m_gain = gain;
        m_controllerGain = gain;
        return kResultOk;
    }
    tresult getState(IBStream* state) override
    {
        if (!state)
            return kInvalidArgument;
        // The state is 12 bytes: a 4-byte mark, then the gain as a raw double in the machine's
        // byte order. ReadState expects the same layout.
        char bytes[12];
        std::memcpy(bytes, fake_gain::kStateMagic, 4);
        std::memcpy(bytes + 4, &m_gain, 8);
        int32 written = 0;
        // A short write counts as a failure even when the stream reports success.
        return state->write(bytes, 12, &written) == kResultOk && written == 12 ? kResultOk
                                                                               : kResultFalse;
    }

    // IAudioProcessor
    tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                               SpeakerArrangement* outputs, int32 numOuts) override
    {
        // The counts are tested first, so the arrays are read only when each has its one entry.
        return numIns == 1 && numOuts == 1 && inputs[0] == speaker::kStereo &&
                       outputs[0] == speaker::kStereo
                   ? kResultOk
                   : kResultFalse;
    }
    tresult getBusArrangement(BusDirection, int32 index, SpeakerArrangement& arr) override
    {
        if (index != 0)
            return kInvalidArgument;
        arr = speaker::kStereo;
        return kResultOk;
    }
    tresult canProcessSampleSize(int32 size) override
    {
        // Only 32-bit samples are accepted, which is why process uses channelBuffers32 without
        // looking at the sample size.
        return size == kSample32 ? kResultTrue : kResultFalse;
    }
    uint32 getLatencySamples() override { return 0; }
    tresult setupProcessing(ProcessSetup&) override { return kResultOk; }
    tresult setProcessing(TBool) override { return kResultOk; }
    tresult process(ProcessData& data) override;
    uint32 getTailSamples() override { return kNoTail; }

    // IEditController
    tresult setComponentState(IBStream* state) override
    {
        double gain = 0;
        if (!ReadState(state, gain))
            return kResultFalse;
        // Sets the controller's copy alone; the gain heard comes from setState or a parameter
        // queue.
        m_controllerGain = gain;
        return kResultOk;
    }
    // setState and getState of the controller are the component's: one object, one
    // function for both interfaces.
    int32 getParameterCount() override { return 1; }
    tresult getParameterInfo(int32 index, ParameterInfo& info) override
    {
        if (index != 0)
            return kInvalidArgument;
        info = {};
        info.id = fake_gain::kGainId;
        CopyText(info.title, u"Gain");
        CopyText(info.shortTitle, u"Gain");
        info.defaultNormalizedValue = 1.0;
        info.flags = ParameterInfo::kCanAutomate;
        return kResultOk;
    }
    tresult getParamStringByValue(ParamID id, ParamValue value, String128 string) override
    {
        if (id != fake_gain::kGainId)
            return kInvalidArgument;
        // std::to_string writes six decimals, so 0.5 is shown as 0.500000.
        CopyText(string, 128, Utf8ToUtf16(std::to_string(value)));
        return kResultOk;
    }
    tresult getParamValueByString(ParamID, TChar*, ParamValue&) override { return kNotImplemented; }
    // Plain and normalized values are the same number here, so both conversions return what they
    // are given.
    ParamValue normalizedParamToPlain(ParamID, ParamValue value) override { return value; }
    ParamValue plainParamToNormalized(ParamID, ParamValue value) override { return value; }
    ParamValue getParamNormalized(ParamID id) override
    {
        return id == fake_gain::kGainId ? m_controllerGain : 0.0;
    }
    tresult setParamNormalized(ParamID id, ParamValue value) override
    {
        if (id != fake_gain::kGainId)
            return kInvalidArgument;
        // Doesn't touch the audio: after a call with 0.5 on a new object, process still multiplies
        // by 1.0 until a queue brings the change.
        m_controllerGain = value;
        return kResultOk;
    }
    tresult setComponentHandler(IComponentHandler* handler) override
    {
        m_handler = ComPtr<IComponentHandler>::Share(handler);
        return kResultOk;
    }
    IPlugView* createView(FIDString) override { return nullptr; }

private:
    // Leaves gain alone unless all 12 bytes arrive and the mark matches. The double is copied out
    // with memcpy because its place in the byte array need not be aligned.
    static bool ReadState(IBStream* state, double& gain)
    {
        char bytes[12];
        int32 read = 0;
        if (!state || state->read(bytes, 12, &read) != kResultOk || read != 12 ||
            std::memcmp(bytes, fake_gain::kStateMagic, 4) != 0)
            return false;
        std::memcpy(&gain, bytes + 4, 8);
        return true;
    }

    LiveCount m_live;
    ComPtr<FUnknown> m_context;
    ComPtr<IComponentHandler> m_handler;
    double m_gain = 1.0;
    double m_controllerGain = 1.0;
};

// Applies the gain sample by sample, then adds the event marks on top. The gain reached at the end
// of a block carries over to the next.
tresult GainPlugin::process(ProcessData& data)
{
    // Comes before the bus check, so a call without samples succeeds whatever buses it brings.
    if (data.numSamples <= 0)
        return kResultOk;
    if (data.numInputs != 1 || data.numOutputs != 1 || data.inputs[0].numChannels != kChannels ||
        data.outputs[0].numChannels != kChannels)
        return kInvalidArgument;
    // A block without a context leaves the last reported one in place.
    if (data.processContext) {
        std::lock_guard lock(g_reportMutex);
        g_lastContext = *data.processContext;
    }
    // If several queues carry the gain's id, the last one is used.
    IParamValueQueue* gainQueue = nullptr;
    if (IParameterChanges* changes = data.inputParameterChanges) {
        for (int32 i = 0; i < changes->getParameterCount(); ++i) {
            IParamValueQueue* queue = changes->getParameterData(i);
            if (queue && queue->getParameterId() == fake_gain::kGainId)
                gainQueue = queue;
        }
    }
    const int32 points = gainQueue ? gainQueue->getPointCount() : 0;
    int32 point = 0;
    for (int32 i = 0; i < data.numSamples; ++i) {
        // Takes each point due by sample i, and leaves point on the first later one for the
        // samples to come. The gain steps without a ramp: with points 0.5 at offset 0 and 1.0 at
        // offset 64, samples 0 to 63 use 0.5 and the rest 1.0. Of two points at one offset the
        // later wins, and one past the block's end is not applied.
        for (int32 offset = 0; point < points; ++point) {
            ParamValue value = 0;
            if (gainQueue->getPoint(point, offset, value) != kResultOk || offset > i)
                break;
            m_gain = value;
        }
        for (int32 c = 0; c < kChannels; ++c)
            data.outputs[0].channelBuffers32[c][i] =
                float(data.inputs[0].channelBuffers32[c][i] * m_gain);
    }
    // Runs after the gain loop, which assigns every output sample and would wipe out marks added
    // earlier. The velocities are therefore not scaled by the gain.
    IEventList* events = data.inputEvents;
    for (int32 i = 0; events && i < events->getEventCount(); ++i) {
        Event e{};
        // The offset indexes the output buffers below, so an event outside this block is skipped.
        if (events->getEvent(i, e) != kResultOk || e.sampleOffset < 0 ||
            e.sampleOffset >= data.numSamples)
            continue;
        if (e.type == Event::kNoteOnEvent) {
            data.outputs[0].channelBuffers32[0][e.sampleOffset] += e.noteOn.velocity;
            if (data.outputEvents) {
                // The copy keeps the sample offset and velocity and changes only the pitch, so
                // note 60 comes back as 72.
                Event echo = e;
                echo.noteOn.pitch = int16(e.noteOn.pitch + 12);
                data.outputEvents->addEvent(echo);
            }
        } else if (e.type == Event::kNoteOffEvent) {
            data.outputs[0].channelBuffers32[1][e.sampleOffset] += e.noteOff.velocity;
        }
    }
    return kResultOk;
}

class Factory : public ComObject<IPluginFactory3> {
public:
    tresult getFactoryInfo(PFactoryInfo* info) override
    {
        if (!info)
            return kInvalidArgument;
        *info = {};
        CopyText(info->vendor, "Corvane Tests");
        CopyText(info->url, "https://example.invalid/fake-gain");
        CopyText(info->email, "tests@example.invalid");
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }
    int32 countClasses() override { return 1; }
    tresult getClassInfo(int32 index, PClassInfo* info) override
    {
        if (index != 0 || !info)
            return kInvalidArgument;
        // Filled from getClassInfo2, so the short and the long record can't disagree about the
        // fields they share.
        PClassInfo2 full{};
        getClassInfo2(0, &full);
        std::memcpy(info->cid, full.cid, sizeof info->cid);
        info->cardinality = full.cardinality;
        std::memcpy(info->category, full.category, sizeof info->category);
        std::memcpy(info->name, full.name, sizeof info->name);
        return kResultOk;
    }
    tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        // obj is already null here, so a caller asking for an unknown class gets no stale pointer.
        if (!SameUid(cid, fake_gain::kClassId.data()))
            return kNoInterface;
        // The local pointer gives up its reference on return. The object lives on through the one
        // queryInterface hands out, and goes away at once if the interface is not supported.
        const auto plugin = ComPtr<IComponent>::Adopt(new GainPlugin);
        return plugin->queryInterface(interfaceId, obj);
    }
    tresult getClassInfo2(int32 index, PClassInfo2* info) override
    {
        if (index != 0 || !info)
            return kInvalidArgument;
        *info = {};
        std::memcpy(info->cid, fake_gain::kClassId.bytes, sizeof info->cid);
        info->cardinality = PClassInfo::kManyInstances;
        CopyText(info->category, kVstAudioEffectClass);
        CopyText(info->name, "Fake Gain");
        CopyText(info->subCategories, "Fx");
        CopyText(info->version, "1.0.0.0");
        CopyText(info->sdkVersion, "VST 3.6.13");
        return kResultOk;
    }
    tresult getClassInfoUnicode(int32, PClassInfoW*) override { return kNotImplemented; }
    tresult setHostContext(FUnknown*) override { return kResultOk; }

private:
    // Factories are counted like plugins, so the live count reaches 0 only after the host has
    // released its factory too.
    LiveCount m_live;
};

} // namespace

FAKE_EXPORT bool ModuleEntry(void*)
{
    ++g_entryDepth;
    return true;
}

FAKE_EXPORT bool ModuleExit()
{
    --g_entryDepth;
    return true;
}

// A new factory for each call: the host holds the reference it is handed.
FAKE_EXPORT IPluginFactory* GetPluginFactory()
{
    return new Factory;
}

FAKE_EXPORT int FakeGainLiveObjects()
{
    return g_liveObjects;
}

FAKE_EXPORT int FakeGainEntryDepth()
{
    return g_entryDepth;
}

FAKE_EXPORT void FakeGainLastContext(ProcessContext* context)
{
    // Keeps a block processed at the same moment from changing the context halfway through the
    // copy.
    std::lock_guard lock(g_reportMutex);
    *context = g_lastContext;
}

FAKE_EXPORT const char* FakeGainHostName()
{
    std::lock_guard lock(g_reportMutex);
    // Empty until an initialize is given a context that offers IHostApplication; after that, the
    // name from the latest such call by any instance.
    return g_hostName.c_str();
}
