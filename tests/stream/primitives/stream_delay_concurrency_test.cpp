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

// The changer sets one length per rendered step and then waits for the next step: left
// to itself it takes the engine lock back to back (each change clears a ring of
// megabytes under it) and the render thread can wait on the lock for good.
class Changer {
public:
    template <class SetLength> explicit Changer(SetLength setLength)
        : m_thread([this, setLength] {
              for (size_t i = 0; !m_done.load(); ++i) {
                  const unsigned seen = m_steps.load();
                  setLength(kLengths[i % std::size(kLengths)]);
                  m_steps.wait(seen);
              }
          })
    {
    }
    ~Changer() { Stop(); }

    void Stepped()
    {
        m_steps.fetch_add(1);
        m_steps.notify_one();
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_done = true;
        Stepped();
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<unsigned> m_steps{0};
    std::thread m_thread;
};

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
    Changer changer([line, length](int samples) {
        length->intValue = samples;
        line->L2R_TriggerId(line->NextTriggerId(), 1);
    });
    for (int block = 0; block < 1000; ++block) {
        for (float sample : bench.Run(bench.output, 64))
            ASSERT_TRUE(sample == 0.0f || sample == 1.0f) << sample;
        changer.Stepped();
    }
}

TEST(StreamDelayConcurrency, LengthChangesWhileVoicesRender)
{
    DelayVoiceBench bench(10);
    CValueInst* length = bench.lengthValue;
    CInstStreamDelay* line = bench.line;
    Changer changer([line, length](int samples) {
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
        changer.Stepped();
    }
}

} // namespace
