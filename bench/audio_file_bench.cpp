// Reading whole audio files through our readers (OpenReader and ReadAll) against
// libsndfile's sf_readf_float of the same files, in the same run: a 60 s stereo
// 44.1 kHz WAV of 16-bit and of float samples, and a 60 s MP3.
#include "components/system/waves/OpenReader.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kSeconds = 60;

struct BenchFile {
    const char* name;
    int format;
};
const BenchFile kFiles[] = {
    {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    {"sine.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

std::string FilePath(int index)
{
    static const std::string folder = [] {
        const std::string path =
            (std::filesystem::temp_directory_path() / "corvane-audio-bench").string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder + "/" + kFiles[index].name;
}

// Made once per process: a chord of sines, so the MP3 encoder has work to do.
void EnsureFile(int index)
{
    const std::string path = FilePath(index);
    if (std::filesystem::exists(path))
        return;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = kFiles[index].format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return;
    std::vector<float> frames(size_t(kRate) * kChannels);
    for (int second = 0; second < kSeconds; ++second) {
        for (int i = 0; i < kRate; ++i) {
            const double t = double(second * kRate + i) / kRate;
            frames[size_t(i) * 2] = float(0.3 * std::sin(2 * M_PI * 440 * t));
            frames[size_t(i) * 2 + 1] = float(0.3 * std::sin(2 * M_PI * 660 * t));
        }
        sf_writef_float(file, frames.data(), kRate);
    }
    sf_close(file);
}

void OursReadAll(benchmark::State& state)
{
    const int index = int(state.range(0));
    EnsureFile(index);
    const CString path(FilePath(index).c_str());
    uint64_t samples = 0;
    for (auto _ : state) {
        auto reader = AudioFile::OpenReader(path);
        SampleBuffer buffer;
        samples = reader ? reader->ReadAll(buffer, 0xFFFFFFFF) : 0;
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetLabel(kFiles[index].name);
    state.counters["samples"] = double(samples);
    if (samples == 0)
        state.SkipWithError("nothing read");
}

void SndfileReadAll(benchmark::State& state)
{
    const int index = int(state.range(0));
    EnsureFile(index);
    const std::string path = FilePath(index);
    uint64_t samples = 0;
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) {
            state.SkipWithError("sf_open failed");
            break;
        }
        // MP3 lengths are estimates: read in blocks until the end, as a caller must.
        std::vector<float> all;
        all.reserve(size_t(info.frames) * size_t(info.channels));
        std::vector<float> block(size_t(65536) * size_t(info.channels));
        sf_count_t got = 0;
        while ((got = sf_readf_float(file, block.data(), 65536)) > 0)
            all.insert(all.end(), block.begin(), block.begin() + got * info.channels);
        sf_close(file);
        samples = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.SetLabel(kFiles[index].name);
    state.counters["samples"] = double(samples);
}

} // namespace

BENCHMARK(OursReadAll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(SndfileReadAll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
