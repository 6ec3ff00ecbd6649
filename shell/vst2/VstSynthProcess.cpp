// The VST 2 plug-in object's audio side: the host's blocks with their transport and MIDI
// events into the core's blocks, MIDI for the host as one event list per block, and the
// host's suspend, resume and close. The process calls and processEvents run on the
// host's audio thread: nothing allocated, no lock beyond the engine lock, and no host
// call while it is held.
#include "shell/vst2/VstSynth.h"

#include "engine/protocol/CMidiMessage.h"

#include <algorithm>
#include <cstring>

namespace {

// What a block asks of the host's transport.
constexpr int32_t kTimeFilter = vst2::kVstTransportChanged | vst2::kVstTransportPlaying |
                                vst2::kVstPpqPosValid | vst2::kVstTempoValid |
                                vst2::kVstBarsValid | vst2::kVstTimeSigValid;
static_assert(kTimeFilter == 0x2E03);

constexpr int32_t kMidiEventBytes = 24; // of the record behind its type and size fields

} // namespace

// The pending events whose offset falls in the block, in arrival order, up to the first
// that lies beyond it.
class VstSynth::PendingSource final : public IPluginEventSource {
public:
    PendingSource(const PendingEvent* events, size_t count, int32_t frames)
        : m_events(events), m_count(count), m_frames(frames)
    {
    }
    bool Next(int32_t& sampleOffset, CMidiMessage& message) override
    {
        if (m_next >= m_count || m_events[m_next].offset >= m_frames)
            return false;
        sampleOffset = m_events[m_next].offset;
        ToMessage(m_events[m_next].bytes, message);
        ++m_next;
        return true;
    }
    size_t Delivered() const { return m_next; }

private:
    const PendingEvent* m_events;
    size_t m_count;
    int32_t m_frames;
    size_t m_next = 0;
};

void VstSynth::ToMessage(const unsigned char* bytes, CMidiMessage& message)
{
    message.InitFields(bytes[0] & 0xF0, (bytes[0] & 0x0F) + 1, bytes[1] & 0x7F, bytes[2] & 0x7F);
    message.m_port = -1;
}

int32_t VstSynth::ProcessEvents(vst2::Events* events)
{
    if (!GetSynth())
        return 1;
    // The host's time first, so that the events meet the transport they belong to.
    PluginTransport transport;
    if (ReadHostTime(transport))
        TakeTransport(transport, GetCurrentProcessLevel() == vst2::kVstProcessLevelOffline);
    vst2::ForEachMidiEvent(events, [this](const vst2::MidiEvent& midi) {
        PendingEvent pending;
        pending.offset = midi.deltaFrames;
        std::memcpy(pending.bytes, midi.midiData, sizeof pending.bytes);
        // An event now, or one the full list has no room for, goes to the engine at once.
        if (pending.offset <= 0 || m_pendingCount >= kPendingCapacity) {
            CMidiMessage message;
            ToMessage(pending.bytes, message);
            DeliverHostMidi(message);
            return;
        }
        m_pending[m_pendingCount++] = pending;
    });
    return 1;
}

void VstSynth::ProcessReplacing(float** inputs, float** outputs, int32_t frames)
{
    ProcessPart(inputs, outputs, std::max(frames, 0));
    FlushMidiOut();
}

// Rendered into scratch runs and added to the host's buffers, in parts of the size the
// host announced; the pending events fall where they belong whatever the parts.
void VstSynth::ProcessAccumulating(float** inputs, float** outputs, int32_t frames)
{
    const int channels = OutputChannelCount();
    if (!outputs || m_accumulateFrames <= 0) {
        FlushMidiOut();
        return;
    }
    for (int32_t done = 0; done < frames;) {
        const int32_t part = std::min(frames - done, m_accumulateFrames);
        float* in[kMaxChannels];
        for (int c = 0; c < InputChannelCount(); ++c)
            in[c] = inputs && inputs[c] ? inputs[c] + done : nullptr;
        ProcessPart(inputs ? in : nullptr, m_accumulateSlots, part);
        for (int c = 0; c < channels; ++c) {
            if (!outputs[c])
                continue;
            const float* rendered = m_accumulateSlots[c];
            float* out = outputs[c] + done;
            for (int32_t s = 0; s < part; ++s)
                out[s] += rendered[s];
        }
        done += part;
    }
    FlushMidiOut();
}

void VstSynth::SetBlockSize(int32_t size)
{
    EffectBase::SetBlockSize(size);
    const int32_t frames = std::max(size, 0);
    m_accumulateScratch.assign(size_t(frames) * kMaxChannels, 0.0f);
    m_accumulateFrames = frames;
    for (int c = 0; c < kMaxChannels; ++c)
        m_accumulateSlots[c] = m_accumulateScratch.data() + size_t(c) * size_t(frames);
}

void VstSynth::ProcessPart(float** inputs, float** outputs, int32_t frames)
{
    if (!GetSynth())
        return;
    PluginTransport transport;
    const bool timed = ReadHostTime(transport);
    PluginBlock block;
    block.samples = frames;
    block.offline = GetCurrentProcessLevel() == vst2::kVstProcessLevelOffline;
    block.inputs = inputs;
    block.outputs = outputs;
    block.channelsReady = ChannelsReady(inputs, outputs);
    block.transport = timed ? &transport : nullptr;
    PendingSource events(m_pending.get(), m_pendingCount, frames);
    block.events = &events;
    ProcessBlock(block);
    ShiftPending(int32_t(events.Delivered()), frames);
}

// The host's transport, asked before the engine lock is taken. A host that never says
// the transport changed leaves the play state where it was.
bool VstSynth::ReadHostTime(PluginTransport& transport)
{
    if (!m_hostSendsTime)
        return false;
    const vst2::TimeInfo* time = GetTimeInfo(kTimeFilter);
    if (!time)
        return false;
    if (time->flags & vst2::kVstTransportChanged)
        m_lastPlaying = (time->flags & vst2::kVstTransportPlaying) != 0;
    transport.sampleRate = time->sampleRate;
    transport.projectTimeSamples = int64_t(time->samplePos);
    transport.playing = m_lastPlaying;
    transport.tempoValid = (time->flags & vst2::kVstTempoValid) != 0;
    transport.tempo = time->tempo;
    transport.ppqValid = (time->flags & vst2::kVstPpqPosValid) != 0;
    transport.ppqPosition = time->ppqPos;
    transport.barValid = (time->flags & vst2::kVstBarsValid) != 0;
    transport.barStart = time->barStartPos;
    transport.timeSigValid = (time->flags & vst2::kVstTimeSigValid) != 0;
    transport.timeSigNumerator = time->timeSigNumerator;
    transport.timeSigDenominator = time->timeSigDenominator;
    return true;
}

// Every event still pending moves closer by the block's length; one whose offset falls
// before the next block's start is delivered at its start.
void VstSynth::ShiftPending(int32_t delivered, int32_t frames)
{
    const size_t left = m_pendingCount - size_t(delivered);
    for (size_t i = 0; i < left; ++i) {
        PendingEvent event = m_pending[size_t(delivered) + i];
        event.offset -= frames;
        m_pending[i] = event;
    }
    m_pendingCount = left;
}

bool VstSynth::HostMidiFrom(const CMidiMessage& message, PluginMidiEvent& event)
{
    // A host that said it takes no MIDI events gets none.
    if (m_hostMidiAnswer == -1)
        return false;
    // The engine keeps the low four bits of the status byte as the channel (1 to 16), for
    // system messages too; a channel of 0 leaves the status alone.
    const int status = message.m_status & 0xF0;
    event.status = uint8_t(message.m_channel > 0 ? status | ((message.m_channel - 1) & 0x0F) : status);
    event.channel = 0;
    event.data1 = uint8_t(message.m_data1);
    event.data2 = uint8_t(message.m_data2);
    return true;
}

vst2::MidiEvent VstSynth::ToHostMidiEvent(const PluginMidiEvent& midi)
{
    vst2::MidiEvent event{};
    event.type = vst2::kVstMidiType;
    event.byteSize = kMidiEventBytes;
    event.midiData[0] = char(midi.status);
    event.midiData[1] = char(midi.data1);
    event.midiData[2] = char(midi.data2);
    return event;
}

// Everything the engine queued for the host so far, as one list that stays valid until
// the next flush with events.
void VstSynth::FlushMidiOut()
{
    PluginMidiEvent midi;
    size_t count = 0;
    while (count < kMidiOutCapacity && PopMidiOut(midi))
        m_sentEvents[count++] = ToHostMidiEvent(midi);
    if (count == 0)
        return;
    m_sentList->numEvents = int32_t(count);
    m_sentList->reserved = 0;
    vst2::Event** pointers = m_sentList->events;
    for (size_t i = 0; i < count; ++i)
        pointers[i] = reinterpret_cast<vst2::Event*>(&m_sentEvents[i]);
    SendEventsToHost(m_sentList);
}

// ---- Suspend, resume, close ---------------------------------------------------------------

void VstSynth::Suspend()
{
    m_suspended = true;
    SetActive(false);
}

void VstSynth::Resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    SetupProcessing(double(SampleRate()));
    // Arms the all-sound-off of the first stopped block.
    SetActive(true);
}

void VstSynth::Close()
{
    NotifyAboutToClose();
}
