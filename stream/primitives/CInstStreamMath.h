#pragma once
// CInstStreamMath and CInstStreamMathDouble: lane-wise arithmetic on streams (add,
// subtract, multiply, divide, minimum, maximum, reciprocal, absolute value, negation,
// square root). The type id chooses the operation; retired ids build the operation of the
// id they are stored as. Stateless: nothing carries from one sample to the next.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamMath : public CInstStreamPrimitive {
public:
    CInstStreamMath(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamMathDouble : public CInstStreamPrimitive {
public:
    CInstStreamMathDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
