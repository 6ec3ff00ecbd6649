// The delays rendered through the engine.
#include "stream/CInstStreamDelaySample.h"
#include "stream/CInstStreamMath.h"
#include "tests/stream/PrimitiveBench.h"

#include <gtest/gtest.h>

namespace {

// y[n] = x[n] + y[n-1] through a one-sample delay in the loop: the running sum, exactly,
// with the first sample after the recompilation reading 0 from the delay.
template <class Delay, class Add>
void CheckRunningSum(bool isDouble)
{
    PrimitiveBench bench;
    const int stream = isDouble ? ctStreamDouble : ctStream;
    auto* delay = bench.Primitive<Delay>(isDouble ? 1143 : 30, {stream}, {stream});
    auto* add = bench.Primitive<Add>(isDouble ? 522 : 15, {stream, stream}, {stream});
    CLaneSource* source = bench.Source(isDouble);
    Connect(source, 0, add, 0);
    Connect(delay, 0, add, 1);
    Connect(add, 0, delay, 0);
    Connect(add, 0, bench.output, 0);
    bench.Recompile();
    std::array<double, 4> sum{};
    for (int n = 0; n < 50; ++n) {
        const std::array<double, 4> x{1.0 + n, 0.5 * n, -0.25, n % 3 ? 1e-3 : 7.0};
        if (isDouble)
            bench.SetDoubles(source, x);
        else
            bench.SetFloats(source, ToFloats(x));
        bench.Step();
        for (size_t lane = 0; lane < 4; ++lane)
            sum[lane] = isDouble ? sum[lane] + x[lane] : double(float(sum[lane]) + float(x[lane]));
        if (isDouble)
            ASSERT_EQ(bench.Bits64(add), DoubleBits(sum)) << n;
        else
            ASSERT_EQ(bench.Bits32(add), FloatBits(sum)) << n;
    }
}

TEST(StreamDelayTest, OneSampleDelayInALoopGivesTheRunningSum)
{
    ScopedEngineSettings settings;
    CheckRunningSum<CInstStreamDelaySample, CInstStreamMath>(false);
    CheckRunningSum<CInstStreamDelaySampleDouble, CInstStreamMathDouble>(true);
}

} // namespace
