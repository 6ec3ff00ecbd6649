#pragma once
// CInstStreamRound and CInstStreamRoundDouble: round each lane through a 32-bit integer.
// ":nearest" uses the processor's rounding (ties to even); ":floor" truncates toward zero
// (so -1.5 gives -1), which stored schematics rely on. Values outside the integer range
// give -2147483648.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamRound : public CInstStreamPrimitive {
public:
    CInstStreamRound(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamRoundDouble : public CInstStreamPrimitive {
public:
    CInstStreamRoundDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
