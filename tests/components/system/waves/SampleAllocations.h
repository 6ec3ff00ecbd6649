#pragma once
// Watches the aligned allocations that sample buffers go through (the global aligned
// operators are replaced in this test executable): the largest request since Reset, and
// on request a fill pattern written into every buffer as it is freed, so that a reader
// of freed samples sees the pattern instead of plausible audio.
#include <cstddef>

namespace SampleAllocations {

inline constexpr float kFreedPattern = -12345.0f;

void Reset();
size_t Largest();
void FillFreedBuffers(bool on);

} // namespace SampleAllocations
