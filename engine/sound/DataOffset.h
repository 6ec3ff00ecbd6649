#pragma once
// The running offset of a data-block layout, shared by every component that places slots.
#include <climits>
#include <cstdint>

// Slots stay 16-byte aligned whatever a slot's size, and the running offset never wraps:
// a layout that would pass INT_MAX is held there, which no data block reaches.
inline void AdvanceOffset(int* offset, int64_t bytes)
{
    int64_t next = int64_t(*offset) + ((bytes + 15) & ~int64_t(15));
    *offset = next > INT_MAX - 15 ? INT_MAX - 15 : int(next);
}
