// The FFT routine at small, middle and large sizes, beside a textbook radix-2 transform
// over std::complex with std::polar twiddles, and beside FFTW's split-array execution of a
// plan made beforehand as a tuned reference. Every iteration starts from the same input
// (a copy, in every variant alike), so repeated scaling never drives the values towards
// denormals.
#include "components/shared/fft/FFTInPlace.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <numbers>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Split {
    std::vector<double> re;
    std::vector<double> im;
};

Split RandomSplit(size_t n)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Split s{std::vector<double>(n), std::vector<double>(n)};
    for (size_t i = 0; i < n; ++i) {
        s.re[i] = dist(gen);
        s.im[i] = dist(gen);
    }
    return s;
}

void TextbookFft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / double(len);
        for (size_t i = 0; i < n; i += len) {
            for (size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> w = std::polar(1.0, angle * double(j));
                const std::complex<double> u = a[i + j];
                const std::complex<double> v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
        }
    }
    const double scale = 1.0 / double(n);
    for (auto& x : a)
        x *= scale;
}

// The routine by its own choice of loop order, or in the order given.
void RunFFTInPlace(benchmark::State& state, std::optional<FftLoopOrder> order)
{
    const auto n = int32_t(state.range(0));
    const Split input = RandomSplit(size_t(n));
    Split s = input;
    for (auto _ : state) {
        std::copy(input.re.begin(), input.re.end(), s.re.begin());
        std::copy(input.im.begin(), input.im.end(), s.im.begin());
        if (order)
            FFTInPlace(1, n, s.re.data(), s.im.data(), *order);
        else
            FFTInPlace(1, n, s.re.data(), s.im.data());
        benchmark::DoNotOptimize(s.re.data());
    }
}

void BM_FFTInPlace(benchmark::State& state)
{
    RunFFTInPlace(state, std::nullopt);
}

void BM_FFTInPlaceByTwiddle(benchmark::State& state)
{
    RunFFTInPlace(state, FftLoopOrder::ByTwiddle);
}

void BM_FFTInPlaceByBlock(benchmark::State& state)
{
    RunFFTInPlace(state, FftLoopOrder::ByBlock);
}

void BM_TextbookComplex(benchmark::State& state)
{
    const auto n = size_t(state.range(0));
    const Split s = RandomSplit(n);
    std::vector<std::complex<double>> input(n);
    for (size_t i = 0; i < n; ++i)
        input[i] = {s.re[i], s.im[i]};
    std::vector<std::complex<double>> a = input;
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), a.begin());
        TextbookFft(a);
        benchmark::DoNotOptimize(a.data());
    }
}

void BM_FftwSplitPlanned(benchmark::State& state)
{
    const int n = int(state.range(0));
    double* re = fftw_alloc_real(size_t(n));
    double* im = fftw_alloc_real(size_t(n));
    fftw_iodim dim{n, 1, 1};
    fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, FFTW_MEASURE);
    const Split s = RandomSplit(size_t(n));
    for (auto _ : state) {
        std::copy(s.re.begin(), s.re.end(), re);
        std::copy(s.im.begin(), s.im.end(), im);
        fftw_execute_split_dft(plan, re, im, re, im);
        benchmark::DoNotOptimize(re);
    }
    fftw_destroy_plan(plan);
    fftw_free(re);
    fftw_free(im);
}

} // namespace

BENCHMARK(BM_FFTInPlace)->Arg(64)->Arg(1024)->Arg(16384);
// The two loop orders around the size where the routine switches between them.
BENCHMARK(BM_FFTInPlaceByTwiddle)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Arg(16384);
BENCHMARK(BM_FFTInPlaceByBlock)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Arg(16384);
BENCHMARK(BM_TextbookComplex)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_FftwSplitPlanned)->Arg(64)->Arg(1024)->Arg(16384);
