#pragma once
// The feed-forward chain of the DSP path benchmark as plain C++: every sample of `in`
// through kFeedForwardSteps steps x = x * 0.999 + 0.0001 into `out`. Built in its own
// translation unit with -O3, where g++ computes four consecutive samples per instruction.
constexpr int kFeedForwardSteps = 100;

void FeedForwardChainInCpp(const float* in, float* out, int count);
