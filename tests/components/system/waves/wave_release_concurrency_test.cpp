// A render thread that reads a wave block's samples never sees a freed buffer while the
// component replaces the block again and again: the old buffer is freed only after the
// handshake with the engine lock.
#include "engine/protocol/services/EngineLock.h"
#include "tests/components/system/waves/SampleAllocations.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kConsumerId = 9400;
constexpr int kSamples = 64;

// Stands for stream code: on each new block it takes the data pointer (no lock, as a
// sound process's data is updated); the render thread reads through it under the lock.
class BlockConsumer : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override
    {
        CConnectorIn* in = GetInputConnector(input);
        CMemBlock* block = in ? in->R2L_GetMem(id) : nullptr;
        data.store(block ? reinterpret_cast<const float*>(block->GetData()) : nullptr);
    }
    std::atomic<const float*> data{nullptr};
};

} // namespace

TEST(WaveRelease, ARenderThreadNeverReadsAReplacedBuffer)
{
    TempAudioFolder folder;
    const std::vector<int16_t> one(kSamples, 1000), two(kSamples, -2000);
    using namespace WaveBytes;
    const auto write = [&](const char* name, const std::vector<int16_t>& v) {
        Bytes data;
        for (int16_t s : v)
            Le16(data, uint16_t(s));
        return folder.Write(name, Riff({Chunk("fmt ", FormatBody(Format{})), Chunk("data", data)}));
    };
    const std::string files[2] = {write("one.wav", one), write("two.wav", two)};

    WaveBench bench;
    bench.Bench().Catalogue().Define(kConsumerId, {ctMem}, {});
    auto* load = bench.Make<CInstWaveLoad>(kWaveLoadId);
    CValueInst* name = bench.Feed(load, 0, ctString);
    auto* consumer = bench.Make<BlockConsumer>(kConsumerId);
    bench.Connect(load, 0, consumer, 0);

    SampleAllocations::FillFreedBuffers(true);
    std::atomic<bool> done{false};
    std::atomic<int> freedSeen{0}, reads{0};
    std::thread render([&] {
        while (!done.load()) {
            EngineLockScope block;
            if (const float* samples = consumer->data.load()) {
                // A block's worth of work between taking the pointer and reading it.
                std::atomic<int> spin{0};
                while (spin.fetch_add(1, std::memory_order_relaxed) < 2000) {
                }
                const float first = samples[0], last = samples[kSamples - 1];
                if (first == SampleAllocations::kFreedPattern || last == SampleAllocations::kFreedPattern)
                    ++freedSeen;
                ++reads;
            }
        }
    });
    for (int i = 0; i < 1000; ++i) {
        name->stringValue = CString(files[i % 2].c_str());
        bench.Trigger(load, 1);
    }
    done = true;
    render.join();
    SampleAllocations::FillFreedBuffers(false);
    EXPECT_EQ(freedSeen.load(), 0);
    EXPECT_GT(reads.load(), 0);
}
