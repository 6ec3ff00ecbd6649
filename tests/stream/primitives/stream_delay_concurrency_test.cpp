// A delay line's length changed from another thread while blocks render, in the main
// process and in a poly section: every sample is silence or the line's input, and
// nothing races (run under TSan).
#include "stream/primitives/CInstStreamDelay.h"
#include "tests/stream/primitives/DelayVoiceBench.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Lengths inside and outside the voice blocks' rings of 16 slots.
constexpr int kLengths[] = {3, 15, 0, 700, 1, 262200, 9};

template <class SetLength> std::thread Changer(std::atomic<bool>& done, SetLength setLength)
{
    return std::thread([&done, setLength] {
        for (size_t i = 0; !done.load(); ++i)
            setLength(kLengths[i % std::size(kLengths)]);
    });
}

TEST(StreamDelayConcurrency, LengthChangesWhileTheMainProcessRenders)
{
    ScopedEngineSettings settings;
    PrimitiveBench bench;
    auto* line = bench.Primitive<CInstStreamDelay>(77, {ctStream, ctInt}, {ctStream});
    CLaneSource* source = bench.Source(false);
    auto* length = bench.Value(PolyBench::kIntType);
    Connect(source, 0, line, 0);
    Connect(length, 0, line, 1);
    Connect(line, 0, bench.output, 0);
    bench.Recompile();
    bench.SetFloats(source, {1.0f, 1.0f, 1.0f, 1.0f});
    std::atomic<bool> done{false};
    std::thread changer = Changer(done, [line, length](int samples) {
        length->intValue = samples;
        line->L2R_TriggerId(line->NextTriggerId(), 1);
    });
    for (int block = 0; block < 1000; ++block) {
        for (float sample : bench.Run(bench.output, 64))
            ASSERT_TRUE(sample == 0.0f || sample == 1.0f) << sample;
    }
    done = true;
    changer.join();
}

TEST(StreamDelayConcurrency, LengthChangesWhileVoicesRender)
{
    DelayVoiceBench bench(10);
    std::atomic<bool> done{false};
    CValueInst* length = bench.lengthValue;
    CInstStreamDelay* line = bench.line;
    std::thread changer = Changer(done, [line, length](int samples) {
        length->intValue = samples;
        line->L2R_TriggerId(line->NextTriggerId(), 1);
    });
    for (int n = 0; n < 3000; ++n) {
        if (n % 500 == 0)
            bench.Send(0x90, 60 + n / 500, 127);
        bench.RenderSample();
        for (int lane = 0; lane < 4; ++lane) {
            const float out = bench.LaneOutput(0, lane);
            // Lanes no note took carry the default velocity of 100.
            ASSERT_TRUE(out == 0.0f || out == 1.0f || out == 100.0f / 127.0f) << out;
        }
    }
    done = true;
    changer.join();
}

} // namespace
