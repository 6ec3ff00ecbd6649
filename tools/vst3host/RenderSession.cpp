/*
 * Drives a plug-in instance through a fixed number of frames, one block at a time. The constructor
 * sizes the buffers and starts processing; Render then points one ProcessData at those buffers and
 * lists and refills them in place before each call to the plug-in. This relies on the buffers
 * keeping their addresses, so they must not be resized after construction. Events sent by the
 * plug-in pile up in m_received across blocks, and across Render calls too.
 */
#include "tools/vst3host/RenderSession.h"

#include "tools/hostcommon/HostError.h"
#include "tools/vst3host/Vst3Instance.h"

#include <algorithm>
#include <cmath>

using namespace vst3;

RenderSession::RenderSession(Vst3Instance& instance, const RenderSettings& settings)
    : m_instance(instance),
      m_settings(settings),
      m_hasEventInput(!instance.Buses(kEvent, kInput).empty()),
      m_inputList(ComPtr<EventList>::Adopt(new EventList)),
      m_outputList(ComPtr<EventList>::Adopt(new EventList)),
      m_inputChanges(ComPtr<ParameterChanges>::Adopt(new ParameterChanges)),
      m_outputChanges(ComPtr<ParameterChanges>::Adopt(new ParameterChanges))
{
    // Tested before MakeBuffers, which turns blockSize into a size_t: a negative value would
    // become a huge allocation. Zero frames are accepted and render no block.
    if (settings.sampleRate <= 0 || settings.blockSize <= 0 || settings.frames < 0)
        throw Vst3HostError("the sample rate and block size must be positive");
    MakeBuffers(kInput, m_inputs);
    MakeBuffers(kOutput, m_outputs);
    ProcessSetup setup{};
    setup.processMode = settings.offline ? kOffline : kRealtime;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = settings.blockSize;
    setup.sampleRate = settings.sampleRate;
    m_instance.Start(setup);
}

RenderSession::~RenderSession()
{
    m_instance.Stop();
}

void RenderSession::MakeBuffers(BusDirection dir, BusBuffers& buffers)
{
    const std::vector<BusInfo>& buses = m_instance.Buses(kAudio, dir);
    const int32 channelCount = m_instance.AudioChannelCount(dir);
    buffers.channels.assign(size_t(channelCount), std::vector<float>(size_t(m_settings.blockSize)));
    for (std::vector<float>& channel : buffers.channels)
        buffers.pointers.push_back(channel.data());
    // All pointers are in place before a bus takes an address into that array, since a push_back
    // that reallocates would leave earlier buses dangling. With a stereo bus followed by a mono
    // one, first is 0 and then 2, so the buses start at pointers[0] and pointers[2].
    size_t first = 0;
    for (const BusInfo& bus : buses) {
        AudioBusBuffers busBuffers{};
        busBuffers.numChannels = bus.channelCount;
        busBuffers.channelBuffers32 = buffers.pointers.data() + first;
        buffers.buses.push_back(busBuffers);
        first += size_t(bus.channelCount);
    }
}

void RenderSession::Render(const std::vector<TimedEvent>& timeline, const WavAudio* input,
                           WavWriter& output)
{
    // Write is given no channel count, so the writer's own count has to match the pointer array.
    if (output.ChannelCount() != int32(m_outputs.channels.size()))
        throw Vst3HostError("the output file has " + std::to_string(output.ChannelCount()) +
                            " channels, the plug-in " + std::to_string(m_outputs.channels.size()));
    ProcessData data{};
    data.processMode = m_settings.offline ? kOffline : kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = int32(m_inputs.buses.size());
    data.numOutputs = int32(m_outputs.buses.size());
    data.inputs = m_inputs.buses.data();
    data.outputs = m_outputs.buses.data();
    data.inputParameterChanges = m_inputChanges.get();
    data.outputParameterChanges = m_outputChanges.get();
    data.inputEvents = m_inputList.get();
    data.outputEvents = m_outputList.get();
    data.processContext = &m_context;

    size_t next = 0;
    for (int64 start = 0; start < m_settings.frames; start += m_settings.blockSize) {
        // The last block may be short: 48000 frames in blocks of 512 make 93 full blocks (47616
        // frames) and one of 384.
        const auto frames = int32(std::min<int64>(m_settings.blockSize, m_settings.frames - start));
        next = CollectEvents(timeline, next, start, frames);
        FillContext(start);
        FillInput(input, start, frames);
        // A channel the plug-in leaves unwritten would otherwise carry the previous block's audio
        // into the file.
        for (std::vector<float>& channel : m_outputs.channels)
            std::fill(channel.begin(), channel.end(), 0.0f);
        data.numSamples = frames;
        m_instance.Process(data, m_settings.misalignedStack);
        // Copied out now because CollectEvents empties the list before the next block. Offsets
        // count from the block's start, so an event at offset 10 in the block that starts at 512
        // is kept as sample 522.
        for (const Event& event : m_outputList->Events())
            m_received.push_back({start + event.sampleOffset, event});
        output.Write(m_outputs.pointers.data(), frames);
        if (m_settings.afterBlock)
            m_settings.afterBlock(start + frames);
    }
}

size_t RenderSession::CollectEvents(const std::vector<TimedEvent>& timeline, size_t next,
                                    int64 start, int32 frames)
{
    m_inputList->Clear();
    m_outputList->Clear();
    m_inputChanges->Clear();
    m_outputChanges->Clear();
    // The scan resumes at next and stops at the first event of a later block, so one pass over a
    // sorted timeline serves the whole rendering. With start 1024 and 512 frames, an event at 1300
    // gets offset 276 and one at 1536 waits for the next block.
    for (; next < timeline.size() && timeline[next].sample < start + frames; ++next) {
        const TimedEvent& timed = timeline[next];
        // An event earlier than the block, such as one with a negative sample, is dropped: its
        // offset would be negative.
        if (timed.sample < start)
            continue;
        const auto offset = int32(timed.sample - start);
        if (timed.kind == TimedEvent::Kind::Parameter) {
            int32 index = 0;
            int32 point = 0;
            if (IParamValueQueue* queue = m_inputChanges->addParameterData(timed.id, index))
                queue->addPoint(offset, timed.value, point);
            continue;
        }
        if (!m_hasEventInput)
            continue;
        Event event{};
        event.sampleOffset = offset;
        event.flags = Event::kIsLive;
        if (timed.kind == TimedEvent::Kind::NoteOn) {
            event.type = Event::kNoteOnEvent;
            // This initializer and the note-off's are positional and differ in order: tuning comes
            // third in a note-on and last in a note-off. A note ID of -1 means none is given,
            // which leaves channel and pitch to pair the two.
            event.noteOn = {timed.channel, timed.pitch, 0.0f, timed.velocity, 0, -1};
        } else {
            event.type = Event::kNoteOffEvent;
            event.noteOff = {timed.channel, timed.pitch, timed.velocity, -1, 0.0f};
        }
        m_inputList->addEvent(event);
    }
    return next;
}

void RenderSession::FillContext(int64 start)
{
    // A stopped transport freezes the project position, while continousTimeSamples goes on
    // following start.
    const int64 position = m_settings.playing ? start : 0;
    // At 48000 Hz and 120 BPM, sample 84000 is 1.75 seconds or 3.5 quarter notes. A 6/8 bar lasts
    // 4 * 6 / 8 = 3 quarter notes, so the bar position below is floor(3.5 / 3) * 3 = 3.
    const double quarterNotes = double(position) / m_settings.sampleRate * m_settings.tempo / 60.0;
    const double barLength = 4.0 * m_settings.timeSigNumerator / m_settings.timeSigDenominator;
    m_context = {};
    m_context.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                      ProcessContext::kBarPositionValid | ProcessContext::kTimeSigValid |
                      ProcessContext::kContTimeValid;
    if (m_settings.playing)
        m_context.state |= ProcessContext::kPlaying;
    m_context.sampleRate = m_settings.sampleRate;
    m_context.projectTimeSamples = position;
    m_context.continousTimeSamples = start;
    m_context.projectTimeMusic = quarterNotes;
    m_context.barPositionMusic = std::floor(quarterNotes / barLength) * barLength;
    m_context.tempo = m_settings.tempo;
    m_context.timeSigNumerator = m_settings.timeSigNumerator;
    m_context.timeSigDenominator = m_settings.timeSigDenominator;
}

void RenderSession::FillInput(const WavAudio* input, int64 start, int32 frames)
{
    for (size_t c = 0; c < m_inputs.channels.size(); ++c) {
        std::vector<float>& channel = m_inputs.channels[c];
        // The whole buffer is cleared first, so a source that ends inside the block leaves silence
        // after its last sample instead of the previous block's audio.
        std::fill(channel.begin(), channel.end(), 0.0f);
        if (!input || c >= input->channels.size())
            continue;
        const std::vector<float>& source = input->channels[c];
        for (int32 i = 0; i < frames && size_t(start + i) < source.size(); ++i)
            channel[size_t(i)] = source[size_t(start + i)];
    }
}
