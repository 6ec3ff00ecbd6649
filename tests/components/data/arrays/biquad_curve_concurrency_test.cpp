// The magnitude curve is computed without the engine lock and installed under it: code
// that reads the curve under the lock on another thread (as the audio thread would) sees
// one whole curve or the other, never a half-built one.
#include "components/data/arrays/CInstBiquadCurves.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

constexpr int kShort = 64;
constexpr int kLong = 4096;

TEST(BiquadCurveConcurrency, ReadersUnderTheEngineLockSeeWholeCurves)
{
    ArrayBench bench;
    auto* curve = bench.Make<CInstBiquadFreq>(356);
    std::vector<CValueInst*> sources;
    for (int i = 0; i < 10; ++i) {
        sources.push_back(bench.Feed(curve, i, curve->GetInputConnector(int16_t(i))->GetType()));
        sources.back()->recordPullIds = false;
    }
    sources[0]->floatValue = sources[3]->floatValue = 1; // the identity filter: every point 1
    sources[7]->floatValue = 20000;
    sources[9]->floatValue = 44100;
    std::atomic<bool> done{false};
    std::atomic<int> halfBuilt{0};
    std::thread reader([&] {
        while (!done) {
            EngineLockScope lock;
            const std::vector<float>& values = curve->Values();
            const size_t size = values.size();
            if (size != 0 && size != size_t(kShort) && size != size_t(kLong))
                ++halfBuilt;
            for (float v : values)
                if (v != 1.0f)
                    ++halfBuilt;
        }
    });
    for (int round = 0; round < 200; ++round) {
        sources[8]->intValue = round % 2 ? kShort : kLong;
        curve->L2R_TriggerId(bench.NewId(), 8);
    }
    done = true;
    reader.join();
    EXPECT_EQ(halfBuilt, 0);
}

} // namespace
