// The delays rendered through the engine.
#include "stream/primitives/CInstStreamDelay.h"
#include "stream/primitives/CInstStreamDelaySample.h"
#include "codegen/asm/text/SnippetCache.h"
#include "stream/primitives/CInstStreamMath.h"
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A delay line on a lane source with its length from an Int value, in one bench.
struct LineBench {
    // Linking the length sends its value at once; an unlinked line keeps the initial one.
    LineBench(bool isDouble, bool linkLength = true) : isDouble(isDouble)
    {
        const int stream = isDouble ? ctStreamDouble : ctStream;
        if (isDouble)
            line = bench.Primitive<CInstStreamDelayDouble>(1141, {stream, ctInt}, {stream});
        else
            line = bench.Primitive<CInstStreamDelay>(77, {stream, ctInt}, {stream});
        source = bench.Source(isDouble);
        length = bench.Value(PolyBench::kIntType);
        Connect(source, 0, line, 0);
        if (linkLength)
            Connect(length, 0, line, 1);
        Connect(line, 0, bench.output, 0);
    }
    void SetLength(int samples)
    {
        length->intValue = samples;
        line->L2R_TriggerId(line->NextTriggerId(), 1);
    }
    void SetInput(const std::array<double, 4>& lanes)
    {
        if (isDouble)
            bench.SetDoubles(source, lanes);
        else
            bench.SetFloats(source, ToFloats(lanes));
    }
    // The line's output after one more sample, as doubles.
    std::array<double, 4> Step()
    {
        bench.Step();
        std::array<double, 4> lanes{};
        if (isDouble) {
            std::memcpy(lanes.data(), bench.Slot(line, 0), sizeof lanes);
        } else {
            std::array<float, 4> floats;
            std::memcpy(floats.data(), bench.Slot(line, 0), sizeof floats);
            std::copy(floats.begin(), floats.end(), lanes.begin());
        }
        return lanes;
    }

    bool isDouble;
    PrimitiveBench bench;
    CInstStreamDelayLine* line = nullptr;
    CLaneSource* source = nullptr;
    CValueInst* length = nullptr;
};

constexpr std::array<double, 4> kImpulse{1.0, -2.0, 0.5, 3.0};
constexpr std::array<double, 4> kSilence{};

// The sample after the first at which the impulse of sample 0 comes out, checking that
// every other sample up to `limit` is silent; -1 when it never comes.
int ImpulseDelay(LineBench& b, int limit)
{
    b.SetInput(kImpulse);
    int at = -1;
    for (int n = 0; n <= limit; ++n) {
        const std::array<double, 4> out = b.Step();
        if (n == 0)
            b.SetInput(kSilence);
        if (out == kImpulse && at < 0)
            at = n;
        else if (out != kSilence)
            return -2;
    }
    return at;
}

TEST(StreamDelayTest, LengthTableByImpulse)
{
    ScopedEngineSettings settings;
    struct Case {
        int length; // 0x7fffffff: never set
        int delay;
    };
    const Case cases[] = {{0x7fffffff, 41}, {-5, 2}, {0, 2},          {1, 2},
                          {40, 41},         {2, 3},  {262143, 262144}, {262144, 262144},
                          {1 << 30, 262144}};
    for (bool isDouble : {false, true}) {
        for (const Case& c : cases) {
            LineBench b(isDouble, c.length != 0x7fffffff);
            if (c.length != 0x7fffffff) {
                b.length->intValue = c.length;
                b.line->OnAttach();
            }
            b.bench.Recompile();
            EXPECT_EQ(ImpulseDelay(b, c.delay + 2), c.delay)
                << "length " << c.length << (isDouble ? " double" : " float");
        }
    }
}

// Every change of length, shorter, longer or the same, silences the line until the new
// delay has passed.
TEST(StreamDelayTest, AChangeOfLengthSilencesTheLine)
{
    ScopedEngineSettings settings;
    const std::array<double, 4> level{0.25, -1.0, 2.0, 0.125};
    const std::pair<int, int> changes[] = {{10, 20}, {20, 5}, {7, 7}, {300, 1}};
    for (bool isDouble : {false, true}) {
        for (auto [from, to] : changes) {
            LineBench b(isDouble);
            b.length->intValue = from;
            b.line->OnAttach();
            b.bench.Recompile();
            b.SetInput(level);
            for (int n = 0; n < from + 5; ++n)
                b.Step();
            ASSERT_EQ(b.Step(), level);
            b.SetLength(to);
            for (int n = 0; n <= to; ++n)
                ASSERT_EQ(b.Step(), kSilence) << from << " to " << to << " sample " << n;
            EXPECT_EQ(b.Step(), level) << from << " to " << to;
        }
    }
}

// input + line output into the line: the impulse comes round every L + 1 samples.
TEST(StreamDelayTest, AFeedbackLoopRecirculatesEveryLengthPlusOneSamples)
{
    ScopedEngineSettings settings;
    for (int length : {1, 7, 40}) {
        PrimitiveBench bench;
        auto* line = bench.Primitive<CInstStreamDelay>(77, {ctStream, ctInt}, {ctStream});
        auto* add = bench.Primitive<CInstStreamMath>(15, {ctStream, ctStream}, {ctStream});
        auto* value = bench.Value(PolyBench::kIntType);
        value->intValue = length;
        CLaneSource* source = bench.Source(false);
        Connect(source, 0, add, 0);
        Connect(line, 0, add, 1);
        Connect(add, 0, line, 0);
        Connect(value, 0, line, 1);
        Connect(add, 0, bench.output, 0);
        line->OnAttach();
        bench.Recompile();
        bench.SetFloats(source, {1.0f, 2.0f, -3.0f, 0.5f});
        for (int n = 0; n < 5 * (length + 1); ++n) {
            bench.Step();
            if (n == 0)
                bench.SetFloats(source, {});
            const bool round = n % (length + 1) == 0;
            ASSERT_EQ(bench.Bits32(add), FloatBits(round ? std::array<double, 4>{1.0, 2.0, -3.0, 0.5}
                                                         : std::array<double, 4>{}))
                << "length " << length << " sample " << n;
        }
    }
}

// Two lines of one engine and one of another share one assembled image, and each keeps
// its own ring and length: an impulse comes out of each after its own delay only.
TEST(StreamDelayTest, LinesShareTheirCodeAndKeepTheirOwnRings)
{
    ScopedEngineSettings settings;
    PrimitiveBench first;
    auto* a = first.Primitive<CInstStreamDelay>(77, {ctStream, ctInt}, {ctStream});
    const CCodeImage* cached = FindCachedCodeImage("CInstStreamDelay");
    ASSERT_NE(cached, nullptr);
    auto* b = first.Create<CInstStreamDelay>(77);
    PrimitiveBench second;
    auto* c = second.Primitive<CInstStreamDelay>(77, {ctStream, ctInt}, {ctStream});
    EXPECT_EQ(FindCachedCodeImage("CInstStreamDelay"), cached);
    EXPECT_NE(a->GetRing(), b->GetRing());
    EXPECT_NE(a->GetRing(), c->GetRing());

    CLaneSource* source = first.Source(false);
    CInstStreamDelay* lines[] = {a, b};
    const int lengths[] = {3, 6};
    for (int i = 0; i < 2; ++i) {
        auto* value = first.Value(PolyBench::kIntType);
        value->intValue = lengths[i];
        Connect(source, 0, lines[i], 0);
        Connect(value, 0, lines[i], 1);
        Connect(lines[i], 0, first.output, int16_t(i));
    }
    first.Recompile();
    first.SetFloats(source, {1, 2, 3, 4});
    for (int n = 0; n < 12; ++n) {
        first.Step();
        if (n == 0)
            first.SetFloats(source, {});
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(first.Bits32(lines[i]),
                      FloatBits(n == lengths[i] + 1 ? std::array<double, 4>{1, 2, 3, 4}
                                                    : std::array<double, 4>{}))
                << "line " << i << " sample " << n;
    }
}

// Made outside a running schematic, the line has no code but its own silent ring, and
// keeps the initial length, as nothing can set it.
TEST(StreamDelayTest, ALineMadeWithoutAnEngineKeepsItsRing)
{
    CInstStreamDelay line(77, nullptr, nullptr, 0, 0);
    CInstStreamDelayDouble lineDouble(1141, nullptr, nullptr, 0, 0);
    for (CInstStreamDelayLine* l : {static_cast<CInstStreamDelayLine*>(&line),
                                    static_cast<CInstStreamDelayLine*>(&lineDouble)}) {
        EXPECT_EQ(l->GetCodeImage(), nullptr);
        ASSERT_NE(l->GetRing(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(l->GetRing()) % 16, 0u);
        EXPECT_TRUE(std::all_of(l->GetRing(), l->GetRing() + l->GetRingBytes(),
                                [](BYTE b) { return b == 0; }));
        l->OnAttach();
        l->L2R_TriggerId(CallId(5), 1);
        EXPECT_EQ(l->GetLength(), CInstStreamDelayLine::kInitialLength);
    }
    EXPECT_EQ(line.GetRingBytes(), size_t(4194304));
    EXPECT_EQ(lineDouble.GetRingBytes(), size_t(8388608));
}

} // namespace
