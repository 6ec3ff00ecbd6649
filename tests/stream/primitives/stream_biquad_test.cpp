// The biquad section and its low-pass coefficients rendered through the engine, each
// against a model of the same operations in the same order: impulse responses, the flush
// of tiny node values, coefficients held between updates, clamped cutoffs and Q = 0.
#include "codegen/asm/image/WaveTables.h"
#include "stream/primitives/CInstStreamBiquad.h"
#include "tests/stream/primitives/PrimitiveRig.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>

namespace {

using Lanes = std::array<double, 4>;

// Coefficients c0, c1, c2, e1, e2 of each lane.
struct Coefs {
    Lanes c0, c1, c2, e1, e2;
};

template <class T>
T* Section(PrimitiveRig& rig, bool isDouble, const Coefs& k)
{
    const int stream = isDouble ? ctStreamDouble : ctStream;
    T* section = rig.Build<T>(isDouble ? 1157 : 40, std::vector<int>(6, stream), {stream});
    int input = 1;
    for (const Lanes* lanes : {&k.c0, &k.c1, &k.c2, &k.e1, &k.e2})
        rig.Set(input++, *lanes);
    return section;
}

// The section's response to x (all lanes alike), lane by lane.
template <class T>
std::vector<Lanes> Response(bool isDouble, const Coefs& k, const std::vector<double>& x)
{
    PrimitiveRig rig;
    Section<T>(rig, isDouble, k);
    std::vector<Lanes> y;
    for (double value : x) {
        rig.SetAll(0, value);
        y.push_back(rig.Step());
    }
    return y;
}

// Direct form II in the order of the compiled text; Real float flushes d1 into d2.
template <class Real>
std::vector<Lanes> Model(const Coefs& k, const std::vector<double>& x)
{
    std::vector<Lanes> y(x.size());
    for (size_t lane = 0; lane < 4; ++lane) {
        const Real c0 = Real(k.c0[lane]), c1 = Real(k.c1[lane]), c2 = Real(k.c2[lane]);
        const Real e1 = Real(k.e1[lane]), e2 = Real(k.e2[lane]);
        Real d1 = 0, d2 = 0;
        for (size_t n = 0; n < x.size(); ++n) {
            Real w = Real(x[n]) - e1 * d1;
            w = w - e2 * d2;
            Real out = w * c0;
            out = out + c1 * d1;
            out = out + c2 * d2;
            y[n][lane] = double(out);
            if constexpr (sizeof(Real) == 4) {
                volatile Real lifted = d1 + Real(1e-18);
                d2 = lifted - Real(1e-18);
            } else
                d2 = d1;
            d1 = w;
        }
    }
    return y;
}

const Coefs kResonant = {{0.02, 0.1, 0.3, 1},
                         {0.04, 0.2, 0.6, 0},
                         {0.02, 0.1, 0.3, 0},
                         {-1.9, -1.2, 0.2, -1},
                         {0.95, 0.5, 0.3, 0}};

std::vector<double> Impulse(size_t length, double height = 1.0)
{
    std::vector<double> x(length, 0.0);
    x[0] = height;
    return x;
}

TEST(StreamBiquadTest, ImpulseResponsesEqualTheRecursionOfTheSameOperations)
{
    ScopedEngineSettings settings;
    const std::vector<double> x = Impulse(400);
    const std::vector<Lanes> precise = Response<CInstStreamBiquadDouble>(true, kResonant, x);
    const std::vector<Lanes> single = Response<CInstStreamBiquad>(false, kResonant, x);
    EXPECT_EQ(precise, Model<double>(kResonant, x));
    EXPECT_EQ(single, Model<float>(kResonant, x));
    for (size_t n = 0; n < x.size(); ++n)
        for (size_t lane = 0; lane < 4; ++lane)
            ASSERT_NEAR(single[n][lane], precise[n][lane], 1e-4) << n << " " << lane;
}

TEST(StreamBiquadTest, PassAndIntegrate)
{
    ScopedEngineSettings settings;
    // Lane 0 passes (c0 = 1); lane 1 integrates (c0 = 1, e1 = -1).
    const Coefs k = {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 0}};
    const std::vector<double> x = {0.5, -0.25, 2, 0, 0, 1.5};
    const std::vector<Lanes> y = Response<CInstStreamBiquad>(false, k, x);
    double sum = 0;
    for (size_t n = 0; n < x.size(); ++n) {
        sum += x[n];
        EXPECT_EQ(y[n][0], x[n]);
        EXPECT_EQ(y[n][1], sum);
    }
}

TEST(StreamBiquadTest, TheFloatSectionNeverKeepsADenormalInItsSecondDelay)
{
    ScopedEngineSettings settings;
    // y = d2: what the node two samples back became on its way into d2.
    const Coefs k = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (double height : {1e-30, 3e-19, 1e-40, 5e-26}) {
        SCOPED_TRACE(height);
        const std::vector<double> x = Impulse(3, height);
        const double single = Response<CInstStreamBiquad>(false, k, x)[2][0];
        volatile float lifted = float(height) + 1e-18f;
        EXPECT_EQ(single, double(lifted - 1e-18f));
        EXPECT_FALSE(std::fpclassify(single) == FP_SUBNORMAL);
        EXPECT_EQ(Response<CInstStreamBiquadDouble>(true, k, x)[2][0], height);
    }
    EXPECT_EQ(Response<CInstStreamBiquad>(false, k, Impulse(3, 1e-30))[2][0], 0.0);
}

// Coefficients of the low-pass at cutoff f and resonance q (one lane), as the text
// computes them: the quarter-table index, K from the tables, n exact (double) or the
// processor's reciprocal estimate (float).
template <class Real>
std::array<double, 5> CoefsModel(double f, double q)
{
    const Real cutoff = std::max(std::min(Real(f), Real(0.997)), Real(0.01));
    const int i = int(std::nearbyint(cutoff * Real(16384)));
    Real sine, cosine;
    if constexpr (sizeof(Real) == 4) {
        sine = GetSineTableFloat()[i];
        cosine = GetSineTableFloat()[i + 16384];
    } else {
        sine = GetSineTableDouble()[i];
        cosine = GetSineTableDouble()[i + 16384];
    }
    const Real K = sine / cosine;
    const Real qk = K / Real(q);
    const Real s = K * K;
    const Real sum = s + Real(1) + qk;
    Real n;
    if constexpr (sizeof(Real) == 4)
        n = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(sum)));
    else
        n = Real(1) / sum;
    const Real e2 = (s + Real(1) - qk) * n;
    const Real c0 = s * n;
    const Real c1 = c0 + c0;
    const Real e1 = (c1 - n) - n;
    return {double(c0), double(c1), double(c0), double(e1), double(e2)};
}

template <class T>
T* CoefsPrimitive(PrimitiveRig& rig, bool isDouble)
{
    const int stream = isDouble ? ctStreamDouble : ctStream;
    return rig.Build<T>(isDouble ? 1158 : 41, {stream, stream}, std::vector<int>(5, stream));
}

// Output k of lane `lane` after the last step.
std::array<double, 5> CoefsOut(PrimitiveRig& rig, size_t lane)
{
    std::array<double, 5> out;
    for (int k = 0; k < 5; ++k)
        out[size_t(k)] = rig.Out(k)[lane];
    return out;
}

template <class T, class Real>
void CheckCoefs(bool isDouble)
{
    SCOPED_TRACE(isDouble);
    PrimitiveRig rig;
    CoefsPrimitive<T>(rig, isDouble);
    // Cutoffs beyond both ends, two inside; the last lane with Q = 0.
    const Lanes cutoff{2.0, 0.001, 0.25, 0.5}, q{0.707, 2, 0.5, 0};
    rig.Set(0, cutoff);
    rig.Set(1, q);
    rig.Step();
    for (size_t lane = 0; lane < 3; ++lane)
        EXPECT_EQ(CoefsOut(rig, lane), CoefsModel<Real>(cutoff[lane], q[lane])) << lane;
    EXPECT_EQ(CoefsOut(rig, 0), CoefsModel<Real>(0.997, 0.707));
    EXPECT_EQ(CoefsOut(rig, 1), CoefsModel<Real>(0.01, 2));
    // Q = 0: n is 0, so are c0, c1, c2 and e1; e2 is NaN.
    const std::array<double, 5> zeroQ = CoefsOut(rig, 3);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(zeroQ[size_t(k)], 0.0);
    EXPECT_TRUE(std::isnan(zeroQ[4]));

    // The next three samples keep the values; the fourth after recomputes.
    const std::array<double, 5> held = CoefsOut(rig, 2);
    rig.Set(0, {0.1, 0.1, 0.1, 0.1});
    for (int n = 1; n < 4; ++n) {
        rig.Step();
        EXPECT_EQ(CoefsOut(rig, 2), held) << n;
    }
    rig.Step();
    EXPECT_EQ(CoefsOut(rig, 2), CoefsModel<Real>(0.1, q[2]));
}

TEST(StreamBiquadTest, LowPassCoefficientsClampHoldAndMatchTheModel)
{
    ScopedEngineSettings settings;
    CheckCoefs<CInstStreamBiquadCoefs, float>(false);
    CheckCoefs<CInstStreamBiquadCoefsDouble, double>(true);
}

} // namespace
