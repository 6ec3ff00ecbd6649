#pragma once
// MP3 files for the tests, encoded by libsndfile through LAME: a sine of a given
// frequency, rate and channel count.
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

inline bool WriteSineMp3(const std::string& path, int rate, int channels, double seconds,
                         double frequency = 440.0)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(rate * seconds);
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                float(0.5 * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}
