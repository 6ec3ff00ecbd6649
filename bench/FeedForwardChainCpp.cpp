#include "FeedForwardChainCpp.h"

void FeedForwardChainInCpp(const float* in, float* out, int count)
{
    for (int s = 0; s < count; ++s) {
        float x = in[s];
        // Unrolled, the sample loop is a plain loop that g++ vectorises.
#pragma GCC unroll 100
        for (int i = 0; i < kFeedForwardSteps; ++i)
            x = x * 0.999f + 0.0001f;
        out[s] = x;
    }
}
