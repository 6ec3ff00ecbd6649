/*
 * Checks the in-place transform against a slow reference, a result worked by hand and properties
 * that hold for any input, and then checks the power-of-two rounding with a table. Signals are
 * generated from fixed seeds, and since the transform overwrites its arrays, each test works on a
 * copy and keeps the input or a second result to compare with. Forward divides by n and inverse
 * does not, and the reference and the error bounds follow that convention. Counts that the
 * transform does not handle must leave the arrays as they were.
 */
#include "components/shared/fft/FFTInPlace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Signal {
    std::vector<double> re;
    std::vector<double> im;
};

Signal RandomSignal(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Signal s{std::vector<double>(n), std::vector<double>(n)};
    for (size_t i = 0; i < n; ++i) {
        s.re[i] = dist(gen);
        s.im[i] = dist(gen);
    }
    return s;
}

// The transform by its definition, in long double: forward scaled by 1/n, sign -1.
std::vector<std::complex<long double>> NaiveDft(const Signal& s, bool forward)
{
    const size_t n = s.re.size();
    const long double sign = forward ? -1.0L : 1.0L;
    std::vector<std::complex<long double>> turn(n);
    // Only n different angles occur, so they are worked out once. The sum below picks one by (k *
    // t) % n, since whole turns change nothing: for n = 8, k = 3 and t = 5 the product 15 becomes
    // 7. This also keeps every angle below one turn, where sine and cosine lose less precision.
    for (size_t m = 0; m < n; ++m) {
        const long double angle = sign * 2.0L * std::numbers::pi_v<long double> * (long double)m / (long double)n;
        turn[m] = std::complex<long double>(std::cos(angle), std::sin(angle));
    }
    std::vector<std::complex<long double>> out(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<long double> sum = 0;
        for (size_t t = 0; t < n; ++t)
            sum += std::complex<long double>(s.re[t], s.im[t]) * turn[(k * t) % n];
        out[k] = forward ? sum / (long double)n : sum;
    }
    return out;
}

// Real and imaginary parts are compared separately, so the result is the largest error in any
// single number and not the length of a complex difference.
double MaxError(const Signal& got, const std::vector<std::complex<long double>>& want)
{
    long double worst = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        worst = std::max(worst, std::abs((long double)got.re[k] - want[k].real()));
        worst = std::max(worst, std::abs((long double)got.im[k] - want[k].imag()));
    }
    return double(worst);
}

TEST(FFTInPlace, MatchesTheDefinitionAtEveryPowerOfTwo)
{
    for (int32_t n = 1; n <= 4096; n *= 2) {
        SCOPED_TRACE(n);
        const Signal input = RandomSignal(size_t(n), unsigned(n));
        Signal forward = input;
        FFTInPlace(1, n, forward.re.data(), forward.im.data());
        // Forward results are divided by n and stay small, so one bound serves every size. The
        // inverse sums n terms undivided, so its bound below grows with n, to about 4e-9 at 4096.
        EXPECT_LE(MaxError(forward, NaiveDft(input, true)), 1e-10);
        Signal inverse = input;
        FFTInPlace(-1, n, inverse.re.data(), inverse.im.data());
        EXPECT_LE(MaxError(inverse, NaiveDft(input, false)), 1e-12 * n);
    }
}

TEST(FFTInPlace, ForwardThenInverseGivesTheInputBack)
{
    const int32_t n = 16384;
    const Signal input = RandomSignal(size_t(n), 7);
    Signal s = input;
    FFTInPlace(1, n, s.re.data(), s.im.data());
    FFTInPlace(-1, n, s.re.data(), s.im.data());
    double worst = 0;
    for (size_t i = 0; i < size_t(n); ++i)
        worst = std::max({worst, std::abs(s.re[i] - input.re[i]), std::abs(s.im[i] - input.im[i])});
    // No division is needed between the two calls, because the forward one has already scaled by
    // 1/n.
    EXPECT_LE(worst, 1e-9);
}

TEST(FFTInPlace, ImpulseAtOneForFourPoints)
{
    Signal s{{0, 1, 0, 0}, {0, 0, 0, 0}};
    FFTInPlace(1, 4, s.re.data(), s.im.data());
    // An impulse at index 1 gives exp(-2πik/4)/4, a quarter turn for each k: 1/4, -i/4, -1/4, i/4.
    // The sign at k = 1 tells forward from inverse.
    const double wantRe[] = {0.25, 0, -0.25, 0};
    const double wantIm[] = {0, -0.25, 0, 0.25};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(s.re[size_t(k)], wantRe[k], 1e-15) << k;
        EXPECT_NEAR(s.im[size_t(k)], wantIm[k], 1e-15) << k;
    }
}

TEST(FFTInPlace, OnlyDirectionOneIsForward)
{
    const Signal input = RandomSignal(64, 3);
    Signal inverse = input;
    FFTInPlace(-1, 64, inverse.re.data(), inverse.im.data());
    for (int16_t direction : {int16_t(0), int16_t(2), int16_t(-7), int16_t(32767)}) {
        SCOPED_TRACE(direction);
        Signal s = input;
        FFTInPlace(direction, 64, s.re.data(), s.im.data());
        // The comparison is exact, without a tolerance, because every direction other than 1 must
        // do the very same arithmetic as -1.
        EXPECT_EQ(s.re, inverse.re);
        EXPECT_EQ(s.im, inverse.im);
    }
}

TEST(FFTInPlace, RealInputGivesAConjugateSymmetricSpectrumWithTheMeanFirst)
{
    const int32_t n = 32;
    Signal s = RandomSignal(size_t(n), 11);
    std::fill(s.im.begin(), s.im.end(), 0.0);
    double mean = 0;
    for (double v : s.re)
        mean += v / n;
    FFTInPlace(1, n, s.re.data(), s.im.data());
    EXPECT_NEAR(s.re[0], mean, 1e-15);
    EXPECT_NEAR(s.im[0], 0.0, 1e-15);
    // Bin k mirrors bin n - k. At k = 16 the bin is its own mirror, so the second check requires
    // its imaginary part to be practically zero.
    for (int k = 1; k < n; ++k) {
        EXPECT_NEAR(s.re[size_t(k)], s.re[size_t(n - k)], 1e-14) << k;
        EXPECT_NEAR(s.im[size_t(k)], -s.im[size_t(n - k)], 1e-14) << k;
    }
}

// Arrays of exactly n elements (so ASan sees any access past them) come back untouched.
TEST(FFTInPlace, CountsThatAreNotPowersOfTwoLeaveTheArraysAlone)
{
    for (int32_t n = -1; n <= 4096; ++n) {
        // Powers of two are skipped, except 1, whose transform changes nothing. For 12, 12 & 11 is
        // 8, so it is tested; 0 and -1 fail the first condition and are tested too.
        if (n >= 1 && (n & (n - 1)) == 0 && n != 1)
            continue;
        const size_t size = size_t(std::max(n, 0));
        // Adding 2 keeps the seed positive when n is -1.
        const Signal input = RandomSignal(size, unsigned(n + 2));
        Signal s = input;
        for (int16_t direction : {int16_t(1), int16_t(-1)})
            FFTInPlace(direction, n, s.re.empty() ? nullptr : s.re.data(),
                       s.im.empty() ? nullptr : s.im.data());
        ASSERT_EQ(s.re, input.re) << n;
        ASSERT_EQ(s.im, input.im) << n;
    }
}

// The cache-friendly order must not change a single bit of the result.
TEST(FFTInPlace, BothLoopOrdersAgreeBitForBit)
{
    for (int32_t n = 2; n <= 16384; n *= 2) {
        for (int16_t direction : {int16_t(1), int16_t(-1)}) {
            // The direction enters the seed, so the two directions get different signals: for n =
            // 8 the seeds are 26 and 24.
            Signal a = RandomSignal(size_t(n), unsigned(n) * 3u + unsigned(direction + 1));
            Signal b = a;
            FFTInPlace(direction, n, a.re.data(), a.im.data(), FftLoopOrder::ByTwiddle);
            FFTInPlace(direction, n, b.re.data(), b.im.data(), FftLoopOrder::ByBlock);
            // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 as equal.
            ASSERT_EQ(0, std::memcmp(a.re.data(), b.re.data(), a.re.size() * sizeof(double))) << n;
            ASSERT_EQ(0, std::memcmp(a.im.data(), b.im.data(), a.im.size() * sizeof(double))) << n;
        }
    }
}

TEST(PowerOfTwoFloor, Table)
{
    struct Case {
        uint32_t n;
        uint32_t want;
    };
    // 0 has no power of two below it and stays 0. The last rows show that the top bit survives:
    // 0xFFFFFFFF rounds down to 0x80000000 without overflowing 32 bits.
    const Case cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 2}, {1000, 512}, {1024, 1024},
        {0x80000000u, 0x80000000u}, {0xFFFFFFFFu, 0x80000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerOfTwoFloor(c.n), c.want) << c.n;
}

} // namespace
