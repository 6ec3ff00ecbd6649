#pragma once
// The complex FFT over two parallel arrays of doubles (real parts, imaginary parts), in
// place: radix 2, decimation in time, twiddles by recurrence. Direction 1 is forward and
// divides by N; every other direction is the inverse and does not scale, so a forward
// transform followed by an inverse one gives the input back. Results are in natural
// order. Nothing is allocated, kept or locked: any thread may call it.
#include <cstdint>

// Both arrays are left as they are when n is below 2 or not a power of two.
void FFTInPlace(int16_t direction, int32_t n, double* real, double* imaginary);

// n for 0 and 1, else the largest power of two not above n (2^31 for the largest counts).
uint32_t PowerOfTwoFloor(uint32_t n);

// The two orders of the butterfly loops. Both compute every butterfly with the same
// twiddle from the same recurrence, so their outputs are equal bit for bit; the one by
// block walks memory in order and stays in the cache for large n.
enum class FftLoopOrder {
    ByTwiddle, // twiddle index outside, butterflies a half-span apart inside
    ByBlock,   // block outside, the recurrence restarted for each block
};
void FFTInPlace(int16_t direction, int32_t n, double* real, double* imaginary, FftLoopOrder order);
