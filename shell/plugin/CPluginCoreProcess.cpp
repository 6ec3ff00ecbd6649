// The plug-in core's audio side: the host's blocks with their transport, events and
// parameter points, cut at each of them and rendered through the engine. Runs on the
// host's audio thread: no lock of ours beyond the engine lock, nothing allocated.
#include "shell/plugin/CPluginCore.h"

#include "engine/protocol/CMidiMessage.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/events/ThreadActivity.h"
#include "shell/plugin/PluginEngineServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int kControlChange = 176;
constexpr int kAllSoundOff = 120;

} // namespace

bool CPluginCore::SetupProcessing(double sampleRate)
{
    // A rate of 0, below or not a number would reach every frequency and time the
    // schematic computes.
    if (!std::isfinite(sampleRate) || !(sampleRate > 0))
        return false;
    m_processSampleRate = sampleRate;
    if (m_synth && double(m_synth->GetSampleRate()) != sampleRate) {
        PluginEngine().SetSampleRate(m_synth.get(), float(sampleRate));
        m_sampleRateChanged = true;
    }
    return true;
}

void CPluginCore::SetActive(bool active)
{
    if (m_synth)
        PluginEngine().SetAudioActive(m_synth.get(), active);
    if (active)
        m_resetArmed = true;
}

// Events in list order and parameter points in time order, each after the part of the
// block before it, so both take effect from their own sample. Offsets are held within the
// block and never behind the position already rendered, so every event and point is
// delivered, also those at the block's end and those of an empty block. A point at the
// same offset as an event comes first, so a note starts with the new value.
void CPluginCore::ProcessBlock(const PluginBlock& block)
{
    if (!m_synth)
        return;
    if (block.offline)
        m_programSwitch.WaitUntilMade();
    // Everything the block runs, automation and timed events included, is on the audio
    // thread: what it asks of the window is recorded, not done.
    const ThreadActivityScope activity(ThreadActivity::audioBlock);
    IPluginEngineServices& engine = PluginEngine();
    engine.HostSync_SetOffline(block.offline);
    ReadTransport(block.transport);
    const int samples = std::max(block.samples, 0);
    m_inputs = block.inputs;
    m_outputs = block.outputs;
    m_channelsReady = block.channelsReady;
    const size_t queues = GatherParameterQueues(block.parameters);
    int position = 0;
    int32_t eventOffset = 0;
    CMidiMessage message;
    bool haveEvent = block.events && block.events->Next(eventOffset, message);
    for (;;) {
        const int eventAt = haveEvent ? std::clamp(int(eventOffset), position, samples) : INT_MAX;
        int pointAt = INT_MAX;
        const size_t queue = NextParameterPoint(block.parameters, queues, position, samples, pointAt);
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
        engine.ReceiveHostMidi(m_synth.get(), message);
        haveEvent = block.events->Next(eventOffset, message);
    }
    RenderSubBlock(position, samples - position);
    PostAutomationToUi();
    m_inputs = m_outputs = nullptr;
}

void CPluginCore::TakeTransport(const PluginTransport& transport, bool offline)
{
    if (!m_synth)
        return;
    const ThreadActivityScope activity(ThreadActivity::audioBlock);
    PluginEngine().HostSync_SetOffline(offline);
    ReadTransport(&transport);
}

void CPluginCore::ReadTransport(const PluginTransport* transport)
{
    if (!transport)
        return;
    IPluginEngineServices& engine = PluginEngine();
    CSynth* synth = m_synth.get();
    engine.SetSamplePosition(synth, int32_t(transport->projectTimeSamples));
    const bool playing = transport->playing;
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
    if (transport->tempoValid) {
        tempo = transport->tempo;
        engine.HostSync_SetTempo(tempo);
        changed = true;
    }
    if (!(tempo == m_lastTempo) || m_sampleRateChanged) {
        const double rate = transport->sampleRate > 0 ? transport->sampleRate : m_processSampleRate;
        synth->SetBeatsPerSample(tempo / (rate * 60.0));
        m_lastTempo = tempo;
    }
    if (transport->ppqValid) {
        engine.HostSync_SetPpqPosition(transport->ppqPosition);
        changed = true;
    }
    if (transport->barValid) {
        engine.HostSync_SetBarStartPosition(transport->barStart);
        changed = true;
    }
    if (transport->timeSigValid) {
        engine.HostSync_SetTimeSigDenominator(double(transport->timeSigDenominator));
        engine.HostSync_SetTimeSigNumerator(double(transport->timeSigNumerator));
        engine.HostSync_NotifyAll();
    } else if (changed) {
        engine.HostSync_NotifyAll();
    }
}

void CPluginCore::RenderSubBlock(int first, int count)
{
    // A part of 0 samples still goes to the engine, which renders nothing for it.
    if (count < 0 || !m_channelsReady)
        return;
    if (IsMuted()) {
        for (int s = 0; s < m_outputChannels; ++s)
            std::memset(m_outputs[s] + first, 0, size_t(count) * sizeof(float));
        return;
    }
    PluginEngine().Render(m_synth.get(), m_inputs, m_outputs, first, count, m_outputChannels);
}

// The block's parameter queues that name a parameter of ours; room for them was made
// when the parameters were declared.
size_t CPluginCore::GatherParameterQueues(IPluginParameterSource* source)
{
    const int32_t count = source ? source->QueueCount() : 0;
    size_t gathered = 0;
    for (int32_t i = 0; i < count && gathered < m_pointQueueCapacity; ++i) {
        uint32_t id = 0;
        int32_t points = 0;
        if (!source->Queue(i, id, points) || points <= 0)
            continue;
        if (id != kProgramParameterId &&
            (id < kHostParameterBit || id - kHostParameterBit >= m_automationCount))
            continue;
        m_pointQueues[gathered++] = {i, id, 0, points, 0};
    }
    return gathered;
}

// The queue whose next point comes first (offsets held within [position, samples]), or
// queues when every queue is done.
size_t CPluginCore::NextParameterPoint(IPluginParameterSource* source, size_t queues, int position,
                                       int samples, int& at)
{
    size_t earliest = queues;
    for (size_t q = 0; q < queues; ++q) {
        PointQueue& queue = m_pointQueues[q];
        while (queue.next < queue.points) {
            int32_t offset = 0;
            if (source->Point(queue.queue, queue.next, offset, queue.value)) {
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
// parameter rebuilds the code: it is handed to our UI thread (see ProgramSwitch).
void CPluginCore::ApplyParameterPoint(PointQueue& queue)
{
    const double value = queue.value;
    ++queue.next;
    if (std::isnan(value))
        return;
    const double normalized = std::clamp(value, 0.0, 1.0);
    if (queue.id == kProgramParameterId) {
        m_programSwitch.Ask(normalized);
        return;
    }
    const size_t index = queue.id - kHostParameterBit;
    AutomationSlot& slot = m_automation[index];
    if (CInstPresetManager* manager = m_presetManager) {
        IPluginEngineServices& engine = PluginEngine();
        EngineLockScope lock;
        engine.SetParameterFromAudio(manager, int(index), float(normalized));
        engine.AnnounceParameterFromAudio(manager, int(index));
    }
    slot.value = normalized;
    slot.pending = true;
}

// The parameter objects follow on the host's UI thread, one waiting request per
// parameter however often the host moved it.
void CPluginCore::PostAutomationToUi()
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
                                  uint32_t(index) | kHostParameterBit, slot.value,
                                  Restart::parameterValues}))
            slot.posted.store(false, std::memory_order_seq_cst);
    }
}
