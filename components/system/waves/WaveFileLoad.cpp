/*
 * Reads an audio file into one interleaved float buffer and reshapes that buffer to mono or
 * stereo. LoadWaveFile supplies the channel count that both conversions divide by. Each conversion
 * fills a new buffer and swaps it in at the end, together with the matching count and channels.
 */
#include "components/system/waves/WaveFileLoad.h"

#include "components/system/waves/OpenReader.h"

#include <memory>
#include <utility>

bool LoadWaveFile(const CString& path, LoadedSamples& loaded, bool& opened)
{
    opened = false;
    std::unique_ptr<AudioFile::CAbstractAudioFileReader> reader = AudioFile::OpenReader(path);
    if (!reader)
        return false;
    opened = true;
    // Filled locally, so loaded keeps its earlier contents when no samples come.
    LoadedSamples read;
    read.sampleRate = reader->GetSampleRate();
    read.channels = reader->GetChannels();
    read.count = reader->ReadAll(read.samples, 0xFFFFFFFF);
    reader->Close();
    if (!read.samples || read.channels < 1)
        return false;
    loaded = std::move(read);
    return true;
}

bool TakeMonoChannel(LoadedSamples& loaded, int channel)
{
    const uint32_t channels = uint32_t(loaded.channels);
    // Whole frames only: 7 samples in 2 channels make 3 frames and the last sample is dropped. The
    // channel count must be at least 1, as LoadWaveFile ensures.
    const uint32_t frames = loaded.count / channels;
    SampleBuffer mono(AllocateSamples(frames));
    // A null buffer is a failure only when there are frames to hold; an empty file converts to an
    // empty result.
    if (!mono && frames > 0)
        return false;
    const float* in = loaded.samples.get();
    for (uint32_t f = 0; f < frames; ++f, in += channels) {
        if (channel > 0) {
            mono[f] = in[channel - 1];
        } else {
            float sum = 0.0f;
            for (uint32_t c = 0; c < channels; ++c)
                sum += in[c];
            mono[f] = sum / float(channels);
        }
    }
    loaded.samples = std::move(mono);
    loaded.count = frames;
    loaded.channels = 1;
    return true;
}

bool ConvertChannels(LoadedSamples& loaded, int32_t channels)
{
    if (loaded.channels == channels)
        return true;
    if (channels == 1)
        return TakeMonoChannel(loaded, -1);
    const uint32_t from = uint32_t(loaded.channels);
    const uint32_t frames = loaded.count / from;
    SampleBuffer stereo(AllocateSamples(uint64_t(frames) * 2));
    if (!stereo && frames > 0)
        return false;
    const float* in = loaded.samples.get();
    for (uint32_t f = 0; f < frames; ++f, in += from) {
        stereo[2 * f] = in[0];
        stereo[2 * f + 1] = from == 1 ? in[0] : in[1];
    }
    loaded.samples = std::move(stereo);
    loaded.count = frames * 2;
    loaded.channels = 2;
    return true;
}
