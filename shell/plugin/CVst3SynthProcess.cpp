// The plug-in object's audio side: the host's blocks with their transport, events and
// automation, cut at each event and rendered through the engine. Runs on the host's
// audio thread: no lock of ours, nothing allocated.
#include "shell/plugin/CVst3Synth.h"

#include "devices/CMidiMessage.h"
#include "engine/CEngineRegistry.h"
#include "engine/EngineLock.h"
#include "engine/ThreadActivity.h"
#include "shell/plugin/Vst3EngineServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vst3;

namespace {

constexpr int kControlChange = 176;
constexpr int kAllSoundOff = 120;

BYTE VelocityByte(float velocity)
{
    // Single precision, as the host's value arrives.
    const float scaled = velocity * 127.0f + 0.4999999f;
    if (!(scaled > 0.0f))
        return 0;
    return BYTE(std::min(scaled, 127.0f)) & 0x7F;
}

} // namespace

tresult CVst3Synth::setupProcessing(ProcessSetup& setup)
{
    try {
        // A rate of 0, below or not a number would reach every frequency and time the
        // schematic computes.
        if (setup.symbolicSampleSize != kSample32 || !std::isfinite(setup.sampleRate) ||
            !(setup.sampleRate > 0))
            return kResultFalse;
        PrepareScratch(setup.maxSamplesPerBlock);
        m_processSampleRate = setup.sampleRate;
        if (m_synth && double(m_synth->GetSampleRate()) != setup.sampleRate) {
            Vst3Engine().SetSampleRate(m_synth.get(), float(setup.sampleRate));
            m_sampleRateChanged = true;
        }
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
    if (m_synth)
        Vst3Engine().SetAudioActive(m_synth.get(), state != 0);
    if (state)
        m_resetArmed = true;
    return kResultOk;
}

tresult CVst3Synth::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

uint32 CVst3Synth::getLatencySamples()
{
    return uint32(std::max(m_latency.load(std::memory_order_relaxed), 0));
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
        if (!m_synth)
            return kResultOk;
        // Everything the block runs, automation and timed events included, is on the
        // audio thread: what it asks of the window is recorded, not done.
        const ThreadActivityScope activity(ThreadActivity::audioBlock);
        IVst3EngineServices& engine = Vst3Engine();
        engine.HostSync_SetOffline(data.processMode == kOffline);
        ReadProcessContext(data.processContext);
        DeliverEvents(data);
        HandOverMidiOut(data.outputEvents);
        return kResultOk;
    } catch (...) {
        return kInternalError;
    }
}

// Events in list order and parameter points in time order, each after the part of the
// block before it, so both take effect from their own sample. Offsets are held within the
// block and never behind the position already rendered, so every event and point is
// delivered, also those at the block's end and those of an empty block. A point at the
// same offset as an event comes first, so a note starts with the new value.
void CVst3Synth::DeliverEvents(ProcessData& data)
{
    const int samples = std::max(data.numSamples, 0);
    IVst3EngineServices& engine = Vst3Engine();
    m_channelsReady =
        CollectChannels(data.inputs, data.numInputs, m_inputChannels, m_inputs, m_inputScratch,
                        true, samples) &&
        CollectChannels(data.outputs, data.numOutputs, m_outputChannels, m_outputs,
                        m_outputScratch, false, samples);
    const size_t queues = GatherParameterQueues(data.inputParameterChanges);
    int position = 0;
    IEventList* events = data.inputEvents;
    const int32 count = events ? events->getEventCount() : 0;
    int32 nextEvent = 0;
    Event event = {};
    bool haveEvent = NextHostEvent(events, count, nextEvent, event);
    for (;;) {
        const int eventAt =
            haveEvent ? std::clamp(int(event.sampleOffset), position, samples) : samples + 1;
        int pointAt = samples + 1;
        const size_t queue = NextParameterPoint(queues, position, samples, pointAt);
        if (queue < queues && pointAt <= eventAt) {
            if (pointAt > position)
                RenderSubBlock(position, pointAt - position);
            position = pointAt;
            ApplyParameterPoint(m_pointQueues[queue]);
            continue;
        }
        if (!haveEvent)
            break;
        RenderSubBlock(position, eventAt - position);
        position = eventAt;
        CMidiMessage message;
        ConvertHostNoteEvent(event, message);
        engine.ReceiveHostMidi(m_synth.get(), message);
        haveEvent = NextHostEvent(events, count, nextEvent, event);
    }
    RenderSubBlock(position, samples - position);
    PostAutomationToUi();
}

bool CVst3Synth::NextHostEvent(IEventList* events, int32 count, int32& next, Event& event)
{
    while (next < count) {
        event = Event();
        if (events->getEvent(next++, event) == kResultOk)
            return true;
    }
    return false;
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

void CVst3Synth::ReadProcessContext(const ProcessContext* context)
{
    if (!context)
        return;
    IVst3EngineServices& engine = Vst3Engine();
    CSynth* synth = m_synth.get();
    engine.SetSamplePosition(synth, int32_t(context->projectTimeSamples));
    const bool playing = (context->state & ProcessContext::kPlaying) != 0;
    bool changed = false;
    if (playing == m_lastPlaying) {
        if (!playing && m_resetArmed) {
            CMidiMessage reset;
            reset.InitFields(kControlChange, 1, kAllSoundOff, 0);
            engine.ReceiveHostMidi(synth, reset);
        }
    } else {
        {
            EngineLockScope lock;
            synth->GetRegistry()->SetPlaying(playing);
        }
        engine.HostSync_SetPlaying(playing);
        changed = true;
    }
    m_lastPlaying = playing;
    m_resetArmed = false;
    double tempo = m_lastTempo;
    if (context->state & ProcessContext::kTempoValid) {
        tempo = context->tempo;
        engine.HostSync_SetTempo(tempo);
        changed = true;
    }
    if (!(tempo == m_lastTempo) || m_sampleRateChanged) {
        const double rate = context->sampleRate > 0 ? context->sampleRate : m_processSampleRate;
        synth->m_beatsPerSample = tempo / (rate * 60.0);
        m_lastTempo = tempo;
    }
    if (context->state & ProcessContext::kProjectTimeMusicValid) {
        engine.HostSync_SetPpqPosition(context->projectTimeMusic);
        changed = true;
    }
    if (context->state & ProcessContext::kBarPositionValid) {
        engine.HostSync_SetBarStartPosition(context->barPositionMusic);
        changed = true;
    }
    if (context->state & ProcessContext::kTimeSigValid) {
        engine.HostSync_SetTimeSigDenominator(double(context->timeSigDenominator));
        engine.HostSync_SetTimeSigNumerator(double(context->timeSigNumerator));
        engine.HostSync_NotifyAll();
    } else if (changed) {
        engine.HostSync_NotifyAll();
    }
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

void CVst3Synth::RenderSubBlock(int first, int count)
{
    // A part of 0 samples still goes to the engine, which renders nothing for it.
    if (count < 0 || !m_channelsReady)
        return;
    if (IsMuted()) {
        for (int s = 0; s < m_outputChannels; ++s)
            std::memset(m_outputs[s] + first, 0, size_t(count) * sizeof(float));
        return;
    }
    Vst3Engine().Render(m_synth.get(), m_inputs, m_outputs, first, count, m_outputChannels);
}

// The block's parameter queues that name a parameter of ours, each with its first point;
// room for them was made when the parameters were declared.
size_t CVst3Synth::GatherParameterQueues(IParameterChanges* changes)
{
    const int32 count = changes ? changes->getParameterCount() : 0;
    size_t gathered = 0;
    for (int32 i = 0; i < count && gathered < m_pointQueueCapacity; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        const int32 points = queue ? queue->getPointCount() : 0;
        if (points <= 0)
            continue;
        const ParamID id = queue->getParameterId();
        if (id != kProgramParameterId &&
            (id < kHostParameterBit || id - kHostParameterBit >= m_automationCount))
            continue;
        m_pointQueues[gathered++] = {queue, id, 0, points};
    }
    return gathered;
}

// The queue whose next point comes first (offsets held within [position, samples]), or
// queues when every queue is done.
size_t CVst3Synth::NextParameterPoint(size_t queues, int position, int samples, int& at)
{
    size_t earliest = queues;
    for (size_t q = 0; q < queues; ++q) {
        PointQueue& queue = m_pointQueues[q];
        while (queue.next < queue.points) {
            int32 offset = 0;
            if (queue.queue->getPoint(queue.next, offset, queue.value) == kResultOk) {
                const int clamped = std::clamp(int(offset), position, samples);
                if (clamped < at) {
                    at = clamped;
                    earliest = q;
                }
                break;
            }
            ++queue.next;
        }
    }
    return earliest;
}

// One point of a host parameter, on the audio thread inside the block: the preset
// component takes the value and fires what it drives (the constant slots of compiled
// code among them) under the engine lock, as the block's rendering does. Only the
// controller's parameter object is left for the host's UI thread. A program change by
// parameter waits for the UI thread: it rebuilds the code.
void CVst3Synth::ApplyParameterPoint(PointQueue& queue)
{
    const ParamValue value = queue.value;
    ++queue.next;
    if (std::isnan(value))
        return;
    const ParamValue normalized = std::clamp(value, 0.0, 1.0);
    if (queue.id == kProgramParameterId) {
        m_hostRequests.Push({HostRequest::automatedProgram, queue.id, normalized, 0});
        return;
    }
    const size_t index = queue.id - kHostParameterBit;
    AutomationSlot& slot = m_automation[index];
    if (CInstPresetManager* manager = PresetManager()) {
        IVst3EngineServices& engine = Vst3Engine();
        EngineLockScope lock;
        engine.SetParameterFromAudio(manager, int(index), float(normalized));
        engine.AnnounceParameterFromAudio(manager, int(index));
    }
    slot.value = normalized;
    slot.pending = true;
}

// The controller's parameter objects follow on the host's UI thread, one waiting request
// per parameter however often the host moved it.
void CVst3Synth::PostAutomationToUi()
{
    for (size_t index = 0; index < m_automationCount; ++index) {
        AutomationSlot& slot = m_automation[index];
        if (!slot.pending)
            continue;
        slot.pending = false;
        slot.latest.store(slot.value, std::memory_order_seq_cst);
        // A request already waiting reads the latest value when it is delivered; one the
        // full queue refused is posted again with the next change.
        if (!slot.posted.exchange(true, std::memory_order_seq_cst) &&
            !m_hostRequests.Push({HostRequest::automatedParameter,
                                  ParamID(index) | kHostParameterBit, slot.value, 0}))
            slot.posted.store(false, std::memory_order_seq_cst);
    }
}

void CVst3Synth::HandOverMidiOut(IEventList* outputs)
{
    // Without a list the events wait for the next block that has one.
    if (!outputs)
        return;
    Event event;
    while (m_midiOut.Pop(event))
        outputs->addEvent(event);
}
