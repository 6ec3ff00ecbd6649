#pragma once
// The second-order filter primitives. CInstStreamBiquad (and its Double variant) is a
// direct-form II section: input 0 the signal, inputs 1 to 3 the feed-forward coefficients
// c0, c1, c2, inputs 4 and 5 the feedback coefficients e1, e2, all streams, so they may
// change per sample and lane. The float section flushes tiny node values as they move
// into its second delay, so that it never holds a denormal.
// CInstStreamBiquadCoefs (and its Double variant) computes resonant low-pass coefficients
// from a cutoff (a fraction of half the sample rate, clamped to 0.01 .. 0.997) and Q on
// every fourth sample; its outputs keep their values in between. Output k linked to
// biquad input k + 1 makes the filter.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamBiquad : public CInstStreamPrimitive {
public:
    CInstStreamBiquad(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamBiquadDouble : public CInstStreamPrimitive {
public:
    CInstStreamBiquadDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamBiquadCoefs : public CInstStreamPrimitive {
public:
    CInstStreamBiquadCoefs(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamBiquadCoefsDouble : public CInstStreamPrimitive {
public:
    CInstStreamBiquadCoefsDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y);
    static const PrimitiveFamily& Family();
};
