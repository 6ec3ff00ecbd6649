// The oscillators and table functions rendered through the engine: pitch by zero
// crossings, the table entries each reads, phase hold and advance, the sync edge, the
// wave the frequency chooses, long runs of the double sine.
#include "codegen/asm/image/WaveTables.h"
#include "stream/primitives/CInstStreamOsc.h"
#include "stream/primitives/CInstStreamTableFunction.h"
#include "tests/stream/primitives/PrimitiveRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Lanes = std::array<double, 4>;

// Builds oscillator T under typeId: frequency, phase offset, sync inputs.
template <class T>
T* Oscillator(PrimitiveRig& rig, int typeId, bool isDouble)
{
    const int stream = isDouble ? ctStreamDouble : ctStream;
    return rig.Build<T>(typeId, {stream, stream, ctStreamBoolean}, {stream});
}

// Rising zero crossings of each lane over `samples` samples.
std::array<int, 4> RisingCrossings(PrimitiveRig& rig, int samples)
{
    std::array<int, 4> count{};
    Lanes previous = rig.Step();
    for (int n = 1; n < samples; ++n) {
        const Lanes now = rig.Step();
        for (size_t i = 0; i < 4; ++i)
            if (previous[i] < 0 && now[i] >= 0)
                ++count[i];
        previous = now;
    }
    return count;
}

template <class T>
void CheckPitch(int typeId, bool isDouble)
{
    SCOPED_TRACE(typeId);
    constexpr int kRate = 44100;
    PrimitiveRig rig;
    Oscillator<T>(rig, typeId, isDouble);
    // f gives f x rate / 2 Hz: 441, 882, 2205 and 4410 periods in one second.
    rig.Set(0, {0.02, 0.04, 0.1, 0.2});
    rig.SetAll(1, 0.333); // no sample falls on a crossing or the ends of the second
    EXPECT_EQ(RisingCrossings(rig, kRate), (std::array<int, 4>{441, 882, 2205, 4410}));
}

TEST(StreamOscillatorTest, EachOscillatorGivesItsFrequencyByZeroCrossings)
{
    ScopedEngineSettings settings;
    CheckPitch<CInstStreamOscSaw>(27, false);
    CheckPitch<CInstStreamOscSawDouble>(1149, true);
    CheckPitch<CInstStreamOscTriangle>(165, false);
    CheckPitch<CInstStreamOscTriangleDouble>(1150, true);
    CheckPitch<CInstStreamOscSine>(33, false);
    CheckPitch<CInstStreamOscSineDouble>(1148, true);
}

// A table function of one phase input.
template <class T>
Lanes TableFunction(int typeId, bool isDouble, const Lanes& phase)
{
    PrimitiveRig rig;
    const int stream = isDouble ? ctStreamDouble : ctStream;
    rig.Build<T>(typeId, {stream}, {stream});
    rig.Set(0, phase);
    return rig.Step();
}

template <class Table>
Lanes Entries(const Table* table, const std::array<int, 4>& index)
{
    return {double(table[index[0]]), double(table[index[1]]), double(table[index[2]]),
            double(table[index[3]])};
}

TEST(StreamOscillatorTest, TableFunctionsReadTheRoundedWrappedEntry)
{
    ScopedEngineSettings settings;
    // 0.25, 0, -0.25 (entry 49152), beyond the int range (entry 0).
    const Lanes phases{0.25, 0.0, -0.25, 4e5};
    const std::array<int, 4> entries{16384, 0, 49152, 0};
    const float* sine = GetSineTableFloat();
    const double* dsine = GetSineTableDouble();
    const std::array<int, 4> cosEntries{16384 + 16384, 16384, 49152 + 16384, 16384};
    EXPECT_EQ(TableFunction<CInstStreamSin1>(42, false, phases), Entries(sine, entries));
    EXPECT_EQ(TableFunction<CInstStreamSin1Double>(1145, true, phases), Entries(dsine, entries));
    EXPECT_EQ(TableFunction<CInstStreamCos1>(43, false, phases), Entries(sine, cosEntries));
    EXPECT_EQ(TableFunction<CInstStreamCos1Double>(1146, true, phases), Entries(dsine, cosEntries));
    EXPECT_EQ(TableFunction<CInstStreamSin1>(42, false, phases)[0], 1.0);
    EXPECT_EQ(TableFunction<CInstStreamCos1>(43, false, phases)[1], 1.0);
    EXPECT_EQ(TableFunction<CInstStreamCos1Double>(1146, true, phases)[1], 1.0);

    const Lanes tanPhases{0.0, 0.125, -0.125, 0.1};
    const Lanes tan = TableFunction<CInstStreamTan1>(44, false, tanPhases);
    const Lanes dtan = TableFunction<CInstStreamTan1Double>(1147, true, tanPhases);
    EXPECT_EQ(tan[0], 0.0);
    EXPECT_EQ(dtan[0], 0.0);
    // The x87 quotient rounded once into the output.
    const int tenth = int(std::nearbyint(0.1f * 65536.0f));
    EXPECT_EQ(tan[3], double(float(double(sine[tenth]) / double(sine[tenth + 16384]))));
    EXPECT_EQ(dtan[3], dsine[6554] / dsine[6554 + 16384]);
    for (const Lanes& t : {tan, dtan}) {
        EXPECT_NEAR(t[1], 1.0, 1e-6);
        EXPECT_NEAR(t[2], -1.0, 1e-6);
    }
}

void SineOscillator(PrimitiveRig& rig, bool isDouble)
{
    if (isDouble)
        Oscillator<CInstStreamOscSineDouble>(rig, 1148, true);
    else
        Oscillator<CInstStreamOscSine>(rig, 33, false);
}

double SineEntry(bool isDouble, int index)
{
    return isDouble ? GetSineTableDouble()[index] : double(GetSineTableFloat()[index]);
}

TEST(StreamOscillatorTest, FrequencyZeroHoldsAndOneAdvancesHalfACycle)
{
    ScopedEngineSettings settings;
    for (bool isDouble : {false, true}) {
        SCOPED_TRACE(isDouble);
        PrimitiveRig rig;
        SineOscillator(rig, isDouble);
        auto entry = [&](int index) { return SineEntry(isDouble, index); };
        rig.Set(0, {0.0, 1.0, 0.0, 1.0});
        rig.Set(1, {0.25, 0.25, 0.125, 0.0});
        for (int n = 0; n < 6; ++n) {
            const Lanes out = rig.Step();
            EXPECT_EQ(out[0], 1.0);
            EXPECT_EQ(out[1], n % 2 ? -1.0 : 1.0);
            EXPECT_EQ(out[2], entry(8192));
            EXPECT_EQ(out[3], entry(n % 2 ? 32768 : 0));
        }
    }
}

TEST(StreamOscillatorTest, SyncRestartsOnlyOnItsRisingSample)
{
    ScopedEngineSettings settings;
    for (bool isDouble : {false, true}) {
        SCOPED_TRACE(isDouble);
        PrimitiveRig rig;
        SineOscillator(rig, isDouble);
        rig.SetAll(0, 0.125); // 1/16 cycle a sample
        rig.Set(1, {0.0, 0.0, 0.25, 0.0});
        for (int n = 0; n < 5; ++n)
            rig.Step();
        // Lanes 0 and 2 rise; lane 1 never syncs; sync stays high from here on.
        rig.SetMask(2, {true, false, true, false});
        auto entry = [&](int index) { return SineEntry(isDouble, index); };
        Lanes out = rig.Step();
        EXPECT_EQ(out[0], 0.0);               // r = 0 at the edge, offset 0
        EXPECT_EQ(out[1], entry(5 * 4096));   // unsynced lane runs on
        EXPECT_EQ(out[2], entry(16384));      // r = 0, offset 0.25
        out = rig.Step();                     // the phase after the edge is frac(in0 x 0.5)
        EXPECT_EQ(out[0], entry(4096));
        EXPECT_EQ(out[2], entry(16384 + 4096));
        out = rig.Step();                     // held high: no second restart
        EXPECT_EQ(out[0], entry(8192));
        rig.SetMask(2, {false, false, false, false});
        rig.Step();
        rig.SetMask(2, {true, false, false, false});
        EXPECT_EQ(rig.Step()[0], 0.0); // rises again
    }
}

// Sample 0 of a saw or triangle at frequency f and phase offset p, each lane its own.
template <class T>
Lanes FirstSample(int typeId, bool isDouble, const Lanes& f, const Lanes& p)
{
    PrimitiveRig rig;
    Oscillator<T>(rig, typeId, isDouble);
    rig.Set(0, f);
    rig.Set(1, p);
    return rig.Step();
}

TEST(StreamOscillatorTest, TheFrequencyChoosesTheWave)
{
    ScopedEngineSettings settings;
    constexpr double kOffset = 0.125; // entry 256 of the row, no interpolation
    const double* dsaw = GetSawTableDouble();
    const double* dtri = GetTriangleTableDouble();
    const float* saw = GetSawTableFloat();
    auto at = [](int wave) { return wave * 2048 + 256; };
    // Double: the exact reciprocal, masked: 0.01 wave 100, -0.01 wave 924; 0 the last wave,
    // above 1.0 wave 0.
    const Lanes f{0.01, -0.01, 0.0, 1.5};
    const Lanes expectedSaw{dsaw[at(100)], dsaw[at(924)], dsaw[at(1023)], dsaw[at(0)]};
    const Lanes expectedTri{dtri[at(100)], dtri[at(924)], dtri[at(1023)], dtri[at(0)]};
    const Lanes offsets{kOffset, kOffset, kOffset, kOffset};
    EXPECT_EQ(FirstSample<CInstStreamOscSawDouble>(1149, true, f, offsets), expectedSaw);
    EXPECT_EQ(FirstSample<CInstStreamOscTriangleDouble>(1150, true, f, offsets), expectedTri);
    // Float: 0 reads the last wave, above 1.0 wave 0.
    const Lanes floatSaw = FirstSample<CInstStreamOscSaw>(27, false, {0.0, 1.5, 0.0, 0.0},
                                                          offsets);
    EXPECT_EQ(floatSaw[0], double(saw[at(1023)]));
    EXPECT_EQ(floatSaw[1], double(saw[at(0)]));
}

TEST(StreamOscillatorTest, TheReadPositionInterpolatesFromTheRoundedEntry)
{
    ScopedEngineSettings settings;
    const float* saw = GetSawTableFloat() + 1023 * 2048;
    // pos 256.25: i = 256, d = -0.25; pos 256.75: i = 257, d = 0.25 (extrapolated from
    // 257 and 258).
    const Lanes p{256.25 / 2048, 256.75 / 2048, 0.0, 2047.5 / 2048};
    const Lanes out = FirstSample<CInstStreamOscSaw>(27, false, {0, 0, 0, 0}, p);
    auto model = [&](int i, float d) {
        const float s1 = saw[i & 2047], s2 = saw[(i + 1) & 2047];
        return double(d * (s1 - s2) + s1);
    };
    EXPECT_EQ(out[0], model(256, -0.25f));
    EXPECT_EQ(out[1], model(257, 0.25f));
    EXPECT_EQ(out[2], double(saw[0]));
    EXPECT_EQ(out[3], model(2048, 0.5f)); // ties round to even; the pair wraps
}

// Each lane reads entries i and i + 1 of its row as one pair; only i = 2047 wraps to entry
// 0, which the read finds after the row's end. Mixes of lanes on and off the last entry,
// on the table's first row and on its last, whose last pair ends in the guard entry.
TEST(StreamOscillatorTest, EveryMixOfLanesOnTheRowsLastEntryReadsTheWrappedPair)
{
    ScopedEngineSettings settings;
    using Entries4 = std::array<int, 4>;
    const Entries4 cases[] = {
        {2046, 0, 1000, 2045},    {2047, 2046, 0, 1},       {2046, 2047, 3, 1500},
        {0, 2046, 2047, 2046},    {1, 2, 2046, 2047},       {2047, 2047, 2047, 2047},
        {2047, 0, 2047, 2046},
    };
    struct Shape {
        const char* name;
        const float* table;
        int typeId;
    };
    const Shape shapes[] = {{"saw", GetSawTableFloat(), 27},
                            {"triangle", GetTriangleTableFloat(), 165}};
    // f = 0 reads the last wave, f above 1.0 the first.
    const std::pair<double, int> waves[] = {{0.0, 1023}, {1.5, 0}};
    for (const Shape& shape : shapes) {
        for (const auto& [f, wave] : waves) {
            const float* row = shape.table + wave * 2048;
            for (const Entries4& entries : cases) {
                SCOPED_TRACE(testing::Message() << shape.name << " wave " << wave << " entries "
                                                << entries[0] << " " << entries[1] << " "
                                                << entries[2] << " " << entries[3]);
                Lanes p{};
                Lanes expected{};
                for (size_t k = 0; k < 4; ++k) {
                    // Position i + 0.25 rounds to i and interpolates with -0.25.
                    p[k] = (entries[k] + 0.25) / 2048;
                    const float s1 = row[entries[k]], s2 = row[(entries[k] + 1) & 2047];
                    expected[k] = double(-0.25f * (s1 - s2) + s1);
                }
                const Lanes out = shape.typeId == 27
                                      ? FirstSample<CInstStreamOscSaw>(27, false, {f, f, f, f}, p)
                                      : FirstSample<CInstStreamOscTriangle>(165, false,
                                                                            {f, f, f, f}, p);
                EXPECT_EQ(out, expected);
            }
        }
    }
}

// Lane 0 of `samples` samples of sine oscillator T at frequency f (one bench at a time).
template <class T>
std::vector<double> SineRun(int typeId, bool isDouble, double f, int samples)
{
    PrimitiveRig rig;
    Oscillator<T>(rig, typeId, isDouble);
    rig.SetAll(0, f);
    std::vector<double> out;
    for (int n = 0; n < samples; ++n)
        out.push_back(rig.Step()[0]);
    return out;
}

TEST(StreamOscillatorTest, TheDoubleSineStaysInOneCycleAndFollowsTheFloatOne)
{
    ScopedEngineSettings settings;
    constexpr int kSamples = 40000; // 38000 cycles: beyond the int range unwrapped
    const double f = double(1.9f);
    const std::vector<double> single = SineRun<CInstStreamOscSine>(33, false, f, kSamples);
    const std::vector<double> precise = SineRun<CInstStreamOscSineDouble>(1148, true, f, kSamples);
    const double* dsine = GetSineTableDouble();
    double ramp = 0;
    for (int n = 0; n < kSamples; ++n) {
        const int index = int(std::nearbyint(ramp * 65536.0)) & 65535;
        const double x = ramp + f * 0.5;
        ramp = x - std::trunc(x);
        ASSERT_EQ(precise[size_t(n)], dsine[index]) << n;
        ASSERT_NEAR(single[size_t(n)], precise[size_t(n)], 0.02) << n;
    }
}

// With neither the phase offset nor the sync linked, the float oscillators run a text
// without them; every sample keeps its bits, from negative and huge frequencies too, and
// linking the sync later brings the whole text back, sync edge and all. The output bits
// of a rig with every input linked, or with the frequency only (one bench at a time).
template <class T>
std::vector<std::array<uint32_t, 4>> UnlinkedFormRun(int typeId, bool allLinked)
{
    PrimitiveRig rig;
    rig.Build<T>(typeId, {ctStream, ctStream, ctStreamBoolean}, {ctStream}, allLinked ? -1 : 1);
    EXPECT_EQ(static_cast<T*>(rig.under)->RunsUnlinkedForm(), !allLinked);
    std::vector<std::array<uint32_t, 4>> bits;
    for (const Lanes& f : {Lanes{0.013, -0.37, 0.9999, 2.5}, Lanes{1e-7, -1e-5, 0.5, 3e9}}) {
        rig.Set(0, f);
        for (int n = 0; n < 1000; ++n)
            bits.push_back(FloatBits(rig.Step()));
    }
    if (allLinked)
        rig.bench.Recompile();
    else
        rig.Link(2);
    EXPECT_FALSE(static_cast<T*>(rig.under)->RunsUnlinkedForm());
    rig.SetAll(0, 0.01);
    for (int n = 0; n < 40; ++n) {
        rig.SetMask(2, {n % 7 == 3, n % 5 == 1, false, n >= 20});
        bits.push_back(FloatBits(rig.Step()));
    }
    return bits;
}

template <class T>
void CheckUnlinkedForm(int typeId)
{
    SCOPED_TRACE(typeId);
    const auto linked = UnlinkedFormRun<T>(typeId, true);
    const auto unlinked = UnlinkedFormRun<T>(typeId, false);
    ASSERT_EQ(linked.size(), unlinked.size());
    for (size_t n = 0; n < linked.size(); ++n)
        ASSERT_EQ(linked[n], unlinked[n]) << "sample " << n;
}

TEST(StreamOscillatorTest, WithoutPhaseOffsetOrSyncLinkedTheFloatOscillatorsKeepEveryBit)
{
    ScopedEngineSettings settings;
    CheckUnlinkedForm<CInstStreamOscSaw>(27);
    CheckUnlinkedForm<CInstStreamOscTriangle>(165);
    CheckUnlinkedForm<CInstStreamOscSine>(33);
}

TEST(StreamOscillatorTest, RetiredSawIdsAreStoredAsTheSaw)
{
    ScopedEngineSettings settings;
    for (int id : {27, 72, 157, 196}) {
        PrimitiveRig rig;
        EXPECT_EQ(Oscillator<CInstStreamOscSaw>(rig, id, false)->GetTypeId(), 27);
    }
    for (int id : {1149, 9150}) {
        PrimitiveRig rig;
        EXPECT_EQ(Oscillator<CInstStreamOscSawDouble>(rig, id, true)->GetTypeId(), 1149);
    }
}

} // namespace
