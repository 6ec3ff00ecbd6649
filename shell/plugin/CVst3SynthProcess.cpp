// The VST 3 plug-in object's audio side: the host's process data translated into the
// core's block (channel slots, events, parameter points, transport) and the core's MIDI
// for the host handed back as VST 3 events. Runs on the host's audio thread: no lock of
// ours, nothing allocated.
#include "shell/plugin/CVst3Synth.h"

#include "engine/protocol/CMidiMessage.h"

#include <algorithm>
#include <cstring>

using namespace vst3;

namespace {

BYTE VelocityByte(float velocity)
{
    // Single precision, as the host's value arrives.
    const float scaled = velocity * 127.0f + 0.4999999f;
    if (!(scaled > 0.0f))
        return 0;
    return BYTE(std::min(scaled, 127.0f)) & 0x7F;
}

// The block's event list as the core reads it: host notes as MIDI messages.
class HostEvents final : public IPluginEventSource {
public:
    explicit HostEvents(IEventList* list) : m_list(list), m_count(list ? list->getEventCount() : 0) {}
    bool Next(int32_t& sampleOffset, CMidiMessage& message) override
    {
        while (m_next < m_count) {
            Event event = {};
            if (m_list->getEvent(m_next++, event) != kResultOk)
                continue;
            sampleOffset = event.sampleOffset;
            CVst3Synth::ConvertHostNoteEvent(event, message);
            return true;
        }
        return false;
    }

private:
    IEventList* m_list;
    int32 m_count;
    int32 m_next = 0;
};

// The block's parameter changes as the core reads them.
class HostParameterChanges final : public IPluginParameterSource {
public:
    explicit HostParameterChanges(IParameterChanges* changes) : m_changes(changes) {}
    int32_t QueueCount() override { return m_changes ? m_changes->getParameterCount() : 0; }
    bool Queue(int32_t index, uint32_t& id, int32_t& points) override
    {
        IParamValueQueue* queue = m_changes->getParameterData(index);
        if (!queue)
            return false;
        id = queue->getParameterId();
        points = queue->getPointCount();
        return true;
    }
    bool Point(int32_t index, int32_t point, int32_t& sampleOffset, double& value) override
    {
        IParamValueQueue* queue = m_changes->getParameterData(index);
        int32 offset = 0;
        ParamValue read = 0;
        if (!queue || queue->getPoint(point, offset, read) != kResultOk)
            return false;
        sampleOffset = offset;
        value = read;
        return true;
    }

private:
    IParameterChanges* m_changes;
};

} // namespace

tresult CVst3Synth::setupProcessing(ProcessSetup& setup)
{
    try {
        // A block of no samples at most leaves nothing to render into; refused before
        // anything changes.
        if (setup.symbolicSampleSize != kSample32 || setup.maxSamplesPerBlock <= 0 ||
            !SetupProcessing(setup.sampleRate))
            return kResultFalse;
        PrepareScratch(setup.maxSamplesPerBlock);
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

void CVst3Synth::PrepareScratch(int maxSamples)
{
    const int samples = std::max(maxSamples, 0);
    m_inputScratch.assign(size_t(samples), 0.0f);
    m_outputScratch.assign(size_t(samples) * kMaxChannels, 0.0f);
    m_scratchSamples = samples;
}

tresult CVst3Synth::setActive(TBool state)
{
    SetActive(state != 0);
    return kResultOk;
}

tresult CVst3Synth::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

uint32 CVst3Synth::getLatencySamples()
{
    return uint32(LatencySamples());
}

uint32 CVst3Synth::getTailSamples()
{
    return kNoTail;
}

tresult CVst3Synth::setProcessing(TBool)
{
    return kNotImplemented;
}

tresult CVst3Synth::process(ProcessData& data)
{
    try {
        if (!GetSynth())
            return kResultOk;
        const int samples = std::max(data.numSamples, 0);
        PluginBlock block;
        block.samples = samples;
        block.offline = data.processMode == kOffline;
        block.inputs = m_inputs;
        block.outputs = m_outputs;
        block.channelsReady =
            CollectChannels(data.inputs, data.numInputs, InputChannelCount(), m_inputs,
                            m_inputScratch, true, samples) &&
            CollectChannels(data.outputs, data.numOutputs, OutputChannelCount(), m_outputs,
                            m_outputScratch, false, samples);
        PluginTransport transport;
        if (data.processContext) {
            transport = Transport(*data.processContext);
            block.transport = &transport;
        }
        HostEvents events(data.inputEvents);
        block.events = data.inputEvents ? &events : nullptr;
        HostParameterChanges parameters(data.inputParameterChanges);
        block.parameters = data.inputParameterChanges ? &parameters : nullptr;
        ProcessBlock(block);
        HandOverMidiOut(data.outputEvents);
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

void CVst3Synth::ConvertHostNoteEvent(const Event& event, CMidiMessage& message)
{
    switch (event.type) {
    case Event::kNoteOnEvent: {
        const BYTE velocity = VelocityByte(event.noteOn.velocity);
        message.InitFields(velocity ? 144 : 128, (event.noteOn.channel & 0x0F) + 1,
                           event.noteOn.pitch & 0x7F, velocity);
        break;
    }
    case Event::kNoteOffEvent:
        message.InitFields(128, (event.noteOff.channel & 0x0F) + 1, event.noteOff.pitch & 0x7F,
                           VelocityByte(event.noteOff.velocity));
        break;
    default:
        message.InitFields(0, 1, 0, 0);
        break;
    }
    message.m_port = -1;
}

PluginTransport CVst3Synth::Transport(const ProcessContext& context)
{
    PluginTransport transport;
    transport.sampleRate = context.sampleRate;
    transport.projectTimeSamples = context.projectTimeSamples;
    transport.playing = (context.state & ProcessContext::kPlaying) != 0;
    transport.tempoValid = (context.state & ProcessContext::kTempoValid) != 0;
    transport.tempo = context.tempo;
    transport.ppqValid = (context.state & ProcessContext::kProjectTimeMusicValid) != 0;
    transport.ppqPosition = context.projectTimeMusic;
    transport.barValid = (context.state & ProcessContext::kBarPositionValid) != 0;
    transport.barStart = context.barPositionMusic;
    transport.timeSigValid = (context.state & ProcessContext::kTimeSigValid) != 0;
    transport.timeSigNumerator = context.timeSigNumerator;
    transport.timeSigDenominator = context.timeSigDenominator;
    return transport;
}

// The channel slots of one block: the host's channel buffers bus by bus. A channel the
// host does not give gets a zeroed scratch run (one shared run for inputs, one run each
// for outputs, whose writes are never heard); false when the block is longer than the
// runs the set-up prepared and such a run is needed.
bool CVst3Synth::CollectChannels(AudioBusBuffers* buses, int busCount, int wanted, float** slots,
                                 std::vector<float>& scratch, bool shared, int numSamples)
{
    int stored = 0;
    for (int b = 0; buses && b < busCount && stored < wanted; ++b) {
        Sample32** channels = buses[b].channelBuffers32;
        for (int c = 0; channels && c < buses[b].numChannels && stored < wanted; ++c)
            if (channels[c])
                slots[stored++] = channels[c];
    }
    if (stored == wanted)
        return true;
    if (numSamples > m_scratchSamples)
        return false;
    for (int s = stored; s < wanted; ++s) {
        float* run = scratch.data() + (shared ? 0 : size_t(s - stored) * size_t(m_scratchSamples));
        if (!shared || s == stored)
            std::memset(run, 0, size_t(numSamples) * sizeof(float));
        slots[s] = run;
    }
    return true;
}

void CVst3Synth::HandOverMidiOut(IEventList* outputs)
{
    // Without a list the events wait for the next block that has one.
    if (!outputs)
        return;
    PluginMidiEvent midi;
    while (PopMidiOut(midi)) {
        Event event = ToHostEvent(midi);
        outputs->addEvent(event);
    }
}
