#pragma once
// CInstStreamCompare and CInstStreamCompareDouble: lane-wise comparisons of two streams
// into a boolean stream (all bits set where the predicate holds). A NaN operand makes
// ":lt", ":lte" and ":eq" false and the negated predicates ":gt" and ":gte" true.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamCompare : public CInstStreamPrimitive {
public:
    CInstStreamCompare(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamCompareDouble : public CInstStreamPrimitive {
public:
    CInstStreamCompareDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
