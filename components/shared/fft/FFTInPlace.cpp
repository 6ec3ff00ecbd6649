#include "components/shared/fft/FFTInPlace.h"

#include <cmath>
#include <utility>

namespace {

// Up to this many points (32 KiB of both arrays) the twiddle-outside order, which rotates
// the twiddle least, is the faster one; above it its strided passes leave the cache and
// the block order wins (by about 2 at 4096, 4 at 16384 as measured in bench/).
constexpr int64_t kLargestByTwiddle = 2048;

bool IsPowerOfTwo(int64_t n)
{
    return n >= 1 && (n & (n - 1)) == 0;
}

void BitReverse(int64_t n, double* re, double* im)
{
    int64_t j = 0;
    for (int64_t i = 0; i < n - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int64_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

struct Twiddle {
    double u1 = 1.0;
    double u2 = 0.0;
    void Rotate(double c1, double c2)
    {
        const double z = u1 * c1 - u2 * c2;
        u2 = u1 * c2 + u2 * c1;
        u1 = z;
    }
};

inline void Butterfly(const Twiddle& u, double* re, double* im, int64_t i, int64_t i1)
{
    const double t1 = u.u1 * re[i1] - u.u2 * im[i1];
    const double t2 = u.u1 * im[i1] + u.u2 * re[i1];
    re[i1] = re[i] - t1;
    im[i1] = im[i] - t2;
    re[i] = re[i] + t1;
    im[i] = im[i] + t2;
}

void StageByTwiddle(int64_t n, int64_t l1, double c1, double c2, double* re, double* im)
{
    const int64_t l2 = 2 * l1;
    Twiddle u;
    for (int64_t j = 0; j < l1; ++j) {
        for (int64_t i = j; i < n; i += l2)
            Butterfly(u, re, im, i, i + l1);
        u.Rotate(c1, c2);
    }
}

void StageByBlock(int64_t n, int64_t l1, double c1, double c2, double* re, double* im)
{
    const int64_t l2 = 2 * l1;
    for (int64_t block = 0; block < n; block += l2) {
        Twiddle u;
        for (int64_t j = 0; j < l1; ++j) {
            Butterfly(u, re, im, block + j, block + j + l1);
            u.Rotate(c1, c2);
        }
    }
}

} // namespace

void FFTInPlace(int16_t direction, int32_t n, double* real, double* imaginary, FftLoopOrder order)
{
    const int64_t count = n;
    if (count < 2 || !IsPowerOfTwo(count))
        return;
    BitReverse(count, real, imaginary);
    double c1 = -1.0;
    double c2 = 0.0;
    for (int64_t l1 = 1; l1 < count; l1 *= 2) {
        if (order == FftLoopOrder::ByTwiddle)
            StageByTwiddle(count, l1, c1, c2, real, imaginary);
        else
            StageByBlock(count, l1, c1, c2, real, imaginary);
        c2 = std::sqrt((1.0 - c1) * 0.5);
        if (direction == 1)
            c2 = -c2;
        c1 = std::sqrt((1.0 + c1) * 0.5);
    }
    if (direction != 1)
        return;
    const double divisor = double(count);
    for (int64_t i = 0; i < count; ++i) {
        real[i] /= divisor;
        imaginary[i] /= divisor;
    }
}

void FFTInPlace(int16_t direction, int32_t n, double* real, double* imaginary)
{
    const FftLoopOrder order = n <= kLargestByTwiddle ? FftLoopOrder::ByTwiddle : FftLoopOrder::ByBlock;
    FFTInPlace(direction, n, real, imaginary, order);
}

uint32_t PowerOfTwoFloor(uint32_t n)
{
    if (n < 2)
        return n;
    uint64_t b = 1;
    while (b <= n)
        b *= 2;
    return uint32_t(b / 2);
}
