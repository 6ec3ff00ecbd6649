/*
 * Cuts the requested length into blocks; for each one it applies the events that fall in it, sets
 * the transport, sends the notes, fills the input, has the plug-in process it and writes the
 * result. One index walks the timeline across all blocks, so the events must come sorted by
 * sample. The buffers are allocated once and reused, which is why the input is cleared for each
 * block.
 */
#include "tools/vst2host/Vst2Render.h"

#include "tools/vst2host/Vst2Instance.h"

#include <algorithm>

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;

// Scales 0..1 to a MIDI data byte, rounding to the nearest: 0.5 gives int(64.0) = 64. The clamp
// keeps values beyond that range within seven bits.
uint8_t VelocityByte(float velocity)
{
    return uint8_t(std::clamp(int(velocity * 127.0f + 0.5f), 0, 127));
}

// Owns one run of samples per channel and the table of channel pointers the process call takes.
// The pointers hold only while no run is resized, so callers may change samples but not a run's
// length.
class Buffers {
public:
    Buffers(int32_t channels, int32_t frames)
        : m_runs(size_t(channels), std::vector<float>(size_t(frames))), m_pointers(size_t(channels))
    {
        for (size_t c = 0; c < m_runs.size(); ++c)
            m_pointers[c] = m_runs[c].data();
    }
    float** Pointers() { return m_pointers.data(); }
    std::vector<float>& Run(size_t c) { return m_runs[c]; }
    size_t Count() const { return m_runs.size(); }

private:
    std::vector<std::vector<float>> m_runs;
    std::vector<float*> m_pointers;
};

void FillInput(Buffers& inputs, const WavAudio* input, int64_t start, int32_t frames)
{
    for (size_t c = 0; c < inputs.Count(); ++c) {
        std::vector<float>& run = inputs.Run(c);
        std::fill(run.begin(), run.end(), 0.0f);
        if (!input || c >= input->channels.size())
            continue;
        const std::vector<float>& source = input->channels[c];
        // Stops at the source's end, so a short file is followed by the zeros filled in above.
        for (int32_t s = 0; s < frames && size_t(start + s) < source.size(); ++s)
            run[size_t(s)] = source[size_t(start + s)];
    }
}

} // namespace

void RenderVst2(Vst2Instance& instance, const Vst2RenderSettings& settings,
                const std::vector<TimedEvent>& timeline, const WavAudio* input, WavWriter& output)
{
    vst2::Effect& effect = instance.Effect();
    Buffers inputs(effect.numInputs, settings.blockSize);
    Buffers outputs(effect.numOutputs, settings.blockSize);
    std::vector<const float*> written(size_t(output.ChannelCount()));
    const std::vector<float> silence(size_t(settings.blockSize), 0.0f);
    vst2::TimeInfo& time = instance.Time();
    time.sampleRate = settings.sampleRate;
    time.tempo = settings.tempo;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
    size_t next = 0;
    for (int64_t start = 0; start < settings.frames; start += settings.blockSize) {
        // The last block may be short: 48000 frames in blocks of 512 leave 384 for the 94th.
        const int32_t frames = int32_t(std::min<int64_t>(settings.blockSize, settings.frames - start));
        std::vector<Vst2Instance::Midi> midi;
        for (; next < timeline.size() && timeline[next].sample < start + frames; ++next) {
            const TimedEvent& event = timeline[next];
            const int32_t offset = int32_t(event.sample - start);
            if (event.kind == TimedEvent::Kind::Parameter) {
                instance.SetParameter(int32_t(event.id), float(event.value));
                continue;
            }
            const uint8_t status = event.kind == TimedEvent::Kind::NoteOn ? kNoteOn : kNoteOff;
            // The channel goes into the status byte's low four bits: a note-on for channel 3 is
            // 0x93.
            midi.push_back({offset, {uint8_t(status | (event.channel & 0x0F)), uint8_t(event.pitch & 0x7F),
                                     VelocityByte(event.velocity)}});
        }
        time.samplePos = double(settings.playing ? start : 0);
        // Quarter notes since the start: sample 48000 at 48000 Hz and tempo 120 is 1 s, so 2.0. A
        // stopped transport stays at 0.
        time.ppqPos = time.samplePos / settings.sampleRate * settings.tempo / 60.0;
        time.flags = vst2::kVstTempoValid | vst2::kVstPpqPosValid | vst2::kVstTimeSigValid |
                     vst2::kVstTransportChanged | (settings.playing ? vst2::kVstTransportPlaying : 0);
        if (!midi.empty())
            instance.SendMidi(midi);
        FillInput(inputs, input, start, frames);
        instance.ProcessReplacing(inputs.Pointers(), outputs.Pointers(), frames);
        // Output channels the plug-in lacks get silence; plug-in channels beyond the file's count
        // are dropped.
        for (size_t c = 0; c < written.size(); ++c)
            written[c] = c < outputs.Count() ? outputs.Run(c).data() : silence.data();
        output.Write(written.data(), frames);
    }
}
