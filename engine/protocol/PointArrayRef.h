#pragma once
// The point array: the value of "PointArray" connectors. It owns nothing: the two
// vectors belong to the component that holds the record. Either all three fields are
// zero or null, or both vectors are set and each holds at least count values.
#include <cstdint>
#include <vector>

struct PointArrayRef {
    int32_t count;
    std::vector<float>* x;
    std::vector<float>* y;
};

// count := the argument, both vectors := null; returns the record.
PointArrayRef* PointArrayRef_Init(PointArrayRef* record, int32_t count);
