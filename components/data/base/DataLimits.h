#pragma once
// The most elements a data component gives an array whose length comes from a number
// (a set or insert index, a size input, a point count). Growth beyond it is refused as a
// negative index or size is, so that a schematic cannot ask for gigabytes; copies of
// arrays that already exist are not limited.
#include <cstdint>

inline constexpr int64_t kMaxArrayElements = int64_t(1) << 24;

// A length asked for, computed in 64 bits, that a component may allocate.
inline constexpr bool IsAllowedElementCount(int64_t count)
{
    return count >= 0 && count <= kMaxArrayElements;
}
