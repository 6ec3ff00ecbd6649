#pragma once
// CInstStreamDelaySample and CInstStreamDelaySampleDouble: a delay of exactly one sample.
// The output is read before the ordinary code of any component runs (stage 1) and the
// input stored after all of it (stage 3), so the delay may sit in a feedback loop. The
// first sample after a recompilation reads 0.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamDelaySample : public CInstStreamPrimitive {
public:
    CInstStreamDelaySample(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamDelaySampleDouble : public CInstStreamPrimitive {
public:
    CInstStreamDelaySampleDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y);
    static const PrimitiveFamily& Family();
};
