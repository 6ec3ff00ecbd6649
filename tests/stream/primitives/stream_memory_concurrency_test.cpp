// Memory the compiled code reads, changed from another thread while blocks render: a
// wave reader's memory swapped under sounding voices, and a counter reset. Every sample
// is one the code could give, and the refresh and reset paths race with nothing the
// engine does in C++ (run under TSan, which does not see the compiled code's own reads).
#include "engine/protocol/CMemBlock.h"
#include "stream/primitives/CInstStreamCounter.h"
#include "stream/primitives/CInstStreamWave.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kMemType = 9451;

// Two memories of 128 floats (all 1, all 2); answers the one chosen last.
class CSwappedMemory : public CInst {
public:
    using CInst::CInst;
    CMemBlock* R2L_GetMem(CallId, int16_t) override { return &blocks[chosen.load()]; }
    std::vector<float> ones = std::vector<float>(128, 1.0f);
    std::vector<float> twos = std::vector<float>(128, 2.0f);
    CMemBlock blocks[2] = {CMemBlock(reinterpret_cast<BYTE*>(ones.data()), 512, 1),
                           CMemBlock(reinterpret_cast<BYTE*>(twos.data()), 512, 1)};
    std::atomic<int> chosen{0};
};

TEST(StreamMemoryConcurrency, AMemorySwappedUnderSoundingVoices)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kMemType, {}, {ctMem});
    c.Register<CSwappedMemory>(kMemType);
    c.Define(451, {ctMem, ctStream}, {ctStream, ctStream});
    c.Register<CInstStreamWaveRead>(451);
    CInstVoicesToPoly* voices = bench.Voices();
    auto* memory = bench.Create<CSwappedMemory>(kMemType);
    auto* reader = bench.Create<CInstStreamWaveRead>(451);
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    Connect(memory, 0, reader, 0);
    Connect(voices, 1, reader, 1);
    Connect(reader, 0, sum, 0);
    Connect(sum, 0, bench.output, 0);
    bench.Recompile();
    for (int v = 0; v < 6; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, 10 * v, 100, 0, nullptr, 0);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (int i = 0; !done.load(); ++i) {
            memory->chosen = i % 2;
            reader->L2R_TriggerId(CallId(1000 + i), 0);
        }
    });
    for (int block = 0; block < 1000; ++block) {
        for (float sample : bench.Run(bench.output, 16))
            ASSERT_TRUE(sample >= 6.0f && sample <= 12.0f) << sample; // each voice 1 or 2
    }
    done = true;
    swapper.join();
}

TEST(StreamMemoryConcurrency, ACounterResetWhileBlocksRender)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* counter = bench.Primitive<CInstStreamCounter>(343, {ctTrigger}, {ctStream});
    Connect(counter, 0, bench.output, 0);
    bench.Recompile();
    std::atomic<bool> done{false};
    std::thread resetter([&] {
        for (int i = 0; !done.load(); ++i)
            counter->L2R_TriggerId(CallId(i), 0);
    });
    for (int block = 0; block < 1000; ++block) {
        for (float sample : bench.Run(bench.output, 16))
            ASSERT_TRUE(sample >= 0.0f && sample < 16000.0f) << sample;
    }
    done = true;
    resetter.join();
}

} // namespace
