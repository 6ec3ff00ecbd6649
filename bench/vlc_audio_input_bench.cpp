// The audio thread's share of the VLC audio input: one block preparation of 512 samples
// (the lock, the drift check, the copy of both channels out of the ring and the zeroing
// of what was read) against a plain copy of the same samples.
#include "bench/CheapDearComparison.h"
#include "components/x86/video/VlcAudioRing.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kBlock = 512;

void BM_VlcPrepareBlockAgainstACopy(benchmark::State& state)
{
    VlcAudioRing ring;
    ring.Resize(44100);
    std::vector<int16_t> sound(2 * 44100, 1000);
    ring.Write(sound.data(), 2, 44100); // what is read costs the same as silence
    std::array<float, 2 * kBlock> source{};
    std::array<float, 2 * kBlock> staging{};
    source.fill(0.5f);
    CompareCheapAndDear(
        state,
        [&] {
            std::copy(source.begin(), source.end(), staging.begin());
            benchmark::DoNotOptimize(staging.data());
        },
        [&] {
            ring.Read(staging.data(), staging.data() + kBlock, kBlock);
            benchmark::DoNotOptimize(staging.data());
        });
}
BENCHMARK(BM_VlcPrepareBlockAgainstACopy)->UseManualTime();

} // namespace
